// The store's table of fractions as the choice rules read it (choice_rules.h).
#pragma once

#include <cstddef>

#include "quarvex/engine/problem_store.h"
#include "quarvex/numbers/number_value.h"

// A read-only view that gives the choice rules signs and comparisons instead of raw fractions. It
// keeps a reference, so the store must outlive it, and later changes to the store show through.
class CStoreTable {
public:
    explicit CStoreTable(const CProblemStore& store) : m_store(store) {}

    int Equations() const { return m_store.m_nEquations; }
    int Columns() const { return m_store.m_nColumns; }
    int OwnAndSlack() const { return m_store.m_nVariables + m_store.m_nSlack; }
    int Basic(int row) const { return m_store.m_basis[static_cast<std::size_t>(row)]; }
    bool IsArtificial(int k) const { return m_store.IsArtificial(k); }
    int Sign(int row, int column) const { return SignOf(m_store.m_table[row][column]); }
    int CompareInRow(int row, int c1, int c2) const {
        return Order(m_store.m_table[row][c1], m_store.m_table[row][c2]);
    }
    // Compares the ratios of value to entry in rows i and j for variable k, not table column k;
    // both entries must be non-zero. Ratios 6/2 and 8/4 give 1, since 3 > 2.
    int CompareRatios(int i, int j, int k) const {
        const CTable& t = m_store.m_table;
        return Order(t[i][1] / t[i][k + 1], t[j][1] / t[j][k + 1]);
    }
    // The value of a cell in its stored form.
    const CFraction& Cell(int row, int column) const { return m_store.m_table[row][column]; }

private:
    static int Order(const CFraction& a, const CFraction& b) {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const CProblemStore& m_store;
};
