// Where the files the program ships are: beside the installed program, or in the source tree of a
// program run from its build.
#pragma once

#include <QString>

// PREFIX/share/INSTALLED beside the installed program (PREFIX/bin/quarvex), else SOURCE (a path in
// the source tree) for a program run from its build. Empty when neither is there.
QString ShippedPath(const QString& installed, const QString& source);
