// Problem stores for engine tests: built from a typed problem, or written cell by cell.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quarvex/engine/key_element.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/typed_problem.h"

// A fraction's fields as stored (a large value by its text): two cells read the same only when
// they hold the same value in the same form.
inline std::string StoredForm(const CFraction& f) {
    if (f.IsLarge()) return "large " + f.ToString();
    return std::to_string(f.m_nWhole) + "," + std::to_string(f.m_nNum) + "," +
           std::to_string(f.m_nDen);
}

// The starting table of a typed problem, before its index row.
inline CProblemStore Built(CTypedProblem p) {
    CProblemStore s;
    auto refusal = s.Build(p).m_refusal;
    EXPECT_FALSE(refusal.has_value()) << refusal->m_strText;
    return s;
}

// The starting table with its index row, as the results window opens on it.
inline CProblemStore Started(CTypedProblem p) {
    CProblemStore s = Built(std::move(p));
    s.ComputeIndexRow();
    return s;
}

// The table after automatic steps from the start until no estimate is negative.
inline CProblemStore SteppedToOptimum(CTypedProblem p) {
    CProblemStore s = Started(std::move(p));
    for (int k = ChooseKeyColumn(s); k != 0; k = ChooseKeyColumn(s)) {
        const int r = ChooseKeyRow(s, k);
        EXPECT_NE(r, 0) << "a negative estimate in a column without a key row";
        if (r == 0) break;
        Pivot(s, k, r);
    }
    return s;
}

// What the columns of a written table are: the first `variables` the problem's own, the next
// `slack` slack ones, the rest artificial. By default every column is an own variable.
struct CColumnKinds {
    int variables = -1;  // -1: every column
    int slack = 0;
};

// A store with the given constraint rows ([b, a_1..a_N]) and index row ([F, d_1..d_N]) and
// basis; row 0 is left zero. For the choice rules and the stopping tests.
inline CProblemStore Table(const std::vector<std::vector<CFraction>>& rows,
                           const std::vector<CFraction>& index, const std::vector<int>& basis,
                           CColumnKinds kinds = {}) {
    CProblemStore s;
    s.m_nEquations = static_cast<int>(rows.size());
    s.m_nColumns = static_cast<int>(index.size()) - 1;
    s.m_nVariables = kinds.variables < 0 ? s.m_nColumns : kinds.variables;
    s.m_nSlack = kinds.slack;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < rows[i].size(); ++c)
            s.m_table[static_cast<int>(i + 1)][c + 1] = rows[i][c];
        s.m_basis[i + 1] = basis[i];
    }
    for (std::size_t c = 0; c < index.size(); ++c) s.m_table[s.m_nEquations + 1][c + 1] = index[c];
    return s;
}
