// Saves a picture of a window to the build's pictures folder, so that a person can look at what a
// window test opened.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

inline QString SaveWindowPicture(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(LP_PICTURE_DIR));
    const QString path =
        QStringLiteral(LP_PICTURE_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}
