// Small typed problems written the way a user types them.
#pragma once

#include <string>
#include <vector>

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
