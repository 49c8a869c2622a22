// The buttons of the results window that a terminal program presses, as its --press option
// lists them: comma-separated "auto" ("Авто"), "result" ("Результат") and "manual:R:K"
// ("Вручную" on equation R and variable K).
#pragma once

#include <string>
#include <vector>

enum class CPressKind { Auto, Result, Manual };

struct CPress {
    CPressKind m_kind = CPressKind::Auto;
    int m_nEquation = 0;
    int m_nVariable = 0;
};

// Raises std::invalid_argument with the message for the user when the list is not one.
std::vector<CPress> ParsePressList(const std::string& list);

// A whole decimal integer, optionally signed, that fits an int; false when the text is not one.
bool ParseWholeInt(const std::string& text, int& value);
