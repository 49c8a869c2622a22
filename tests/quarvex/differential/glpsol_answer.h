// Reading glpsol's answers, and the engine's exact texts as numbers to compare them with.
#pragma once

#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <string>

// The line "s bas ROWS COLS PRIM DUAL OBJ" of a basic solution written by glpsol -w: PRIM and DUAL
// are f (feasible), i (infeasible), n (no feasible solution) or u (undefined); OBJ has 15
// significant digits.
struct CGlpsolBasic {
    std::string prim, dual;
    long double value = 0;
    std::string line;
};

inline std::optional<CGlpsolBasic> ReadBasicSolution(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("s bas ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        int rows = 0, cols = 0;
        CGlpsolBasic basic;
        words >> rows >> cols >> basic.prim >> basic.dual >> basic.value;
        basic.line = line;
        return basic;
    }
    return std::nullopt;
}

// The value of an exact common-fraction text ("-406659/875", "5", or with all the digits of a
// value beyond 64 bits), near enough to compare with glpsol's 15 digits.
inline long double ApproximateValue(const std::string& text) {
    const std::size_t slash = text.find('/');
    const long double num = std::strtold(text.substr(0, slash).c_str(), nullptr);
    if (slash == std::string::npos) return num;
    return num / std::strtold(text.substr(slash + 1).c_str(), nullptr);
}
