// Reading rows of the store's table as common-fraction texts, to compare with worked examples.
#pragma once

#include <string>
#include <vector>

#include "quarvex/engine/problem_store.h"

using Row = std::vector<std::string>;

// Row r of the table, columns 1..N+1.
inline Row TableRowText(const CProblemStore& s, int r) {
    Row row;
    for (int c = 1; c <= s.m_nColumns + 1; ++c) row.push_back(s.m_table[r][c].ToString());
    return row;
}

// Objective coefficients of variables 1..N.
inline Row CostsText(const CProblemStore& s) {
    Row row;
    for (int k = 1; k <= s.m_nColumns; ++k) row.push_back(s.m_table[0][k + 1].ToString());
    return row;
}

inline std::vector<int> Basis(const CProblemStore& s) {
    return std::vector<int>(s.m_basis.begin() + 1, s.m_basis.begin() + 1 + s.m_nEquations);
}
