// Reading the text of one editor cell as an exact number.
#pragma once

#include <string>

#include "quarvex/numbers/fraction.h"

// The value ParseCell returns for a text it cannot read: (999, 999, 999). No readable text gives a
// value equal to it (its improper form 999000/999 is not reduced).
CFraction ParseFailure();

// Reads an integer ("-3"), a common fraction ("6/8", "3/-4"), a decimal ("-1.25", ".5") or a mixed
// number ("-1 1/2"). Returns the value in improper form and reduced, with the sign where it was
// written, or ParseFailure() when the text is not one of these forms.
CFraction ParseCell(std::string text);

// True when ParseCell could not read its text.
bool IsParseFailure(const CFraction& value);
