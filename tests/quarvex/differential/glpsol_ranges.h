// Reading the sensitivity report that glpsol --ranges writes.
#pragma once

#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// One row or column of the report glpsol --ranges writes, its two lines read by position:
//   line 1  No. name St Activity Slack|ObjCoef LowerBound ActivityRange ObjCoefRange ObjValue [var]
//   line 2  Marginal UpperBound ActivityRange ObjCoefRange ObjValue [var]
// "." stands for 0, "-Inf" and "+Inf" for the unbounded sides.
struct CGlpsolRange {
    std::string status;  // BS basic, NL/NU at a bound, NS fixed, NF free
    long double activity = 0, coefficient = 0, marginal = 0;
    long double activityLow = 0, activityHigh = 0, costLow = 0, costHigh = 0;
};

inline long double GlpsolNumber(const std::string& word) {
    if (word == ".") return 0;
    if (word == "-Inf") return -HUGE_VALL;
    if (word == "+Inf") return HUGE_VALL;
    return std::strtold(word.c_str(), nullptr);
}

// The rows ("c1", ...) and columns ("x1", ...) of a sensitivity report, by name.
inline std::map<std::string, CGlpsolRange> ReadRangesReport(std::istream& in) {
    std::map<std::string, CGlpsolRange> entries;
    std::string line;
    bool columns = false;
    auto words = [](const std::string& text) {
        std::istringstream stream(text);
        std::vector<std::string> out;
        for (std::string word; stream >> word;) out.push_back(word);
        return out;
    };
    while (std::getline(in, line)) {
        if (line.find("Column name") != std::string::npos) columns = true;
        const std::vector<std::string> first = words(line);
        if (first.size() < 9 || first[0].find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string next;
        if (!std::getline(in, next)) break;
        const std::vector<std::string> second = words(next);
        if (second.size() < 5) continue;
        CGlpsolRange entry;
        entry.status = first[2];
        entry.activity = GlpsolNumber(first[3]);
        if (columns) entry.coefficient = GlpsolNumber(first[4]);
        entry.activityLow = GlpsolNumber(first[6]);
        entry.costLow = GlpsolNumber(first[7]);
        entry.marginal = GlpsolNumber(second[0]);
        entry.activityHigh = GlpsolNumber(second[2]);
        entry.costHigh = GlpsolNumber(second[3]);
        entries[first[1]] = entry;
    }
    return entries;
}
