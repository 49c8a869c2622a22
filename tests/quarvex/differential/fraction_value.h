// The engine's exact texts as numbers, to compare with glpsol's answers.
#pragma once

#include <cstdlib>
#include <string>

// The value of an exact common-fraction text ("-406659/875", "5", or with all the digits of a
// value beyond 64 bits), near enough to compare with glpsol's 15 digits.
inline long double ApproximateValue(const std::string& text) {
    const std::size_t slash = text.find('/');
    const long double num = std::strtold(text.substr(0, slash).c_str(), nullptr);
    if (slash == std::string::npos) return num;
    return num / std::strtold(text.substr(slash + 1).c_str(), nullptr);
}
