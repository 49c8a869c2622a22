// The buttons of the results window that the terminal programs press, as their --press option
// lists them: comma-separated "auto" ("Авто"), "result" ("Результат") and "manual:R:K"
// ("Вручную" on equation R and variable K).
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class PressKind { Auto, Result, Manual };

struct Press {
    PressKind kind = PressKind::Auto;
    int equation = 0;
    int variable = 0;
};

// Raises std::invalid_argument with the message for the user when the list is not one.
std::vector<Press> ParsePresses(const std::string& list);

// The parts of a comma-separated list; a trailing comma gives a last empty part.
std::vector<std::string> SplitCommas(const std::string& text);
// A whole decimal integer, optionally signed, that fits an int.
std::optional<int> WholeNumber(const std::string& text);
