// The buttons of the results window that the terminal programs press, as their --press option
// lists them: comma-separated "auto" ("Авто"), "result" ("Результат") and "manual:R:K"
// ("Вручную" on equation R and variable K).
#pragma once

#include <string>
#include <vector>

enum class PressKind { Auto, Result, Manual };

struct Press {
    PressKind kind = PressKind::Auto;
    int equation = 0;
    int variable = 0;
};

// The presses of a --press list; a list that is not one is refused input (Refused).
std::vector<Press> ParsePresses(const std::string& list);
