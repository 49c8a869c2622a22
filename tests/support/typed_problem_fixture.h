// Small typed problems written the way a user types them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"

// Rows are the constraint grid's cells: n coefficients, the sign, the right-hand side.
inline CTypedProblem Typed(const std::string& goal,
                           const std::vector<std::vector<std::string>>& rows,
                           const std::vector<std::string>& objective) {
    CTypedProblem p;
    p.SetSize(static_cast<int>(rows.size()), static_cast<int>(objective.size()));
    p.m_strGoal = goal;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t c = 0; c < rows[i].size(); ++c)
            p.MatrixCell(static_cast<int>(i + 1), static_cast<int>(c)) = rows[i][c];
    for (std::size_t c = 0; c < objective.size(); ++c)
        p.FunctionCell(static_cast<int>(c)) = objective[c];
    return p;
}

// Max 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6.
inline CTypedProblem TwoSlackExample() {
    return Typed("Max", {{"1", "1", "<=", "4"}, {"1", "3", "<=", "6"}}, {"3", "2"});
}

// Max x1 + x2, 2x1 + x2 >= 4, x1 + x2 <= 6: one artificial variable.
inline CTypedProblem ArtificialExample() {
    return Typed("Max", {{"2", "1", ">=", "4"}, {"1", "1", "<=", "6"}}, {"1", "1"});
}

// Max x1 + x2, x1 + x2 <= 4, x1 <= 3: a segment of optimal plans.
inline CTypedProblem ManyOptimaExample() {
    return Typed("Max", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "3"}}, {"1", "1"});
}

// `count` problems of 1..4 rows and variables from a fixed generator: integer coefficients -3..4,
// right-hand sides -2..6, every relation (<= twice as often), costs -5..5, Max or Min; degenerate
// ones among them.
inline std::vector<CTypedProblem> SmallRandomProblems(int count, std::uint32_t seed) {
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    std::vector<CTypedProblem> problems;
    for (int p = 0; p < count; ++p) {
        const int m = next(1, 4), n = next(1, 4);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < m; ++i) {
            std::vector<std::string> row;
            for (int j = 0; j < n; ++j) row.push_back(std::to_string(next(-3, 4)));
            const char* signs[] = {"<=", "<=", ">=", "="};
            row.push_back(signs[next(0, 3)]);
            row.push_back(std::to_string(next(-2, 6)));
            rows.push_back(row);
        }
        std::vector<std::string> costs;
        for (int j = 0; j < n; ++j) costs.push_back(std::to_string(next(-5, 5)));
        problems.push_back(Typed(next(0, 1) ? "Max" : "Min", rows, costs));
    }
    return problems;
}

// Small problems typed in every form the editor takes: integers, common and unreduced fractions,
// decimals with trailing zeros, mixed numbers, zeros typed as "0.0" or "0/5", values near the
// 32-bit edge; all signs and goals.
inline std::vector<CTypedProblem> RandomProblemsInEveryForm(int count, std::uint32_t seed) {
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    auto number = [&next]() -> std::string {
        const int whole = next(-6, 9);
        switch (next(0, 11)) {
            case 0: return std::to_string(whole) + "/" + std::to_string(next(1, 8));
            case 1: return std::to_string(2 * whole) + "/4";
            case 2: return std::to_string(whole) + "." + std::to_string(next(0, 9)) + "0";
            case 3: return std::to_string(next(1, 3)) + " " + std::to_string(next(1, 4)) + "/5";
            case 4: return next(0, 1) ? "0.0" : "0/5";
            case 5: return next(0, 1) ? "2147483647" : "1/2147483647";
            default: return std::to_string(whole);
        }
    };
    std::vector<CTypedProblem> problems;
    const char* signs[] = {"<=", "<=", ">=", "="};
    for (int p = 0; p < count; ++p) {
        const int m = next(1, 5), n = next(1, 5);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < m; ++i) {
            std::vector<std::string> row;
            for (int j = 0; j < n; ++j) row.push_back(number());
            row.push_back(signs[next(0, 3)]);
            row.push_back(number());
            rows.push_back(row);
        }
        // Now and then a row repeated as an equation, which leaves an artificial variable at 0.
        if (next(0, 4) == 0) {
            std::vector<std::string> copy = rows[0];
            copy[static_cast<std::size_t>(n)] = "=";
            rows.push_back(copy);
        }
        std::vector<std::string> costs;
        for (int j = 0; j < n; ++j) costs.push_back(number());
        problems.push_back(Typed(next(0, 1) ? "Max" : "Min", rows, costs));
    }
    return problems;
}

// A problem of the examples/ folder, read as "Открыть" reads it (an empty problem, and a failed
// check, when it does not read).
inline CTypedProblem ExampleFile(const char* file) {
    const std::filesystem::path source = std::filesystem::path(LP_SOURCE_DIR) / "examples" / file;
    std::variant<CTypedProblem, CProblemFileFault> read =
        ReadProblemFile(source.string(), CTypedProblem());
    EXPECT_TRUE(std::holds_alternative<CTypedProblem>(read)) << source;
    return std::holds_alternative<CTypedProblem>(read) ? std::get<CTypedProblem>(read)
                                                       : CTypedProblem();
}
