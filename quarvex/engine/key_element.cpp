#include "quarvex/engine/key_element.h"

#include <vector>

#include "quarvex/engine/choice_rules.h"
#include "quarvex/engine/store_table.h"

int ChooseKeyColumn(const CProblemStore& store) { return choice::KeyColumn(CStoreTable(store)); }

int ChooseKeyRow(const CProblemStore& store, int k) {
    return choice::KeyRow(CStoreTable(store), k);
}

int ChooseBlandColumn(const CProblemStore& store) {
    return choice::BlandColumn(CStoreTable(store));
}

int ChooseBlandRow(const CProblemStore& store, int k) {
    return choice::BlandRow(CStoreTable(store), k);
}

namespace {

const CFraction kMinusOne{-1};

}  // namespace

// The step computes every changed entry aside and then moves them in, so that a failure (memory)
// leaves the table as it was. Only what changes is computed: a row whose key-column entry is
// zero gets the factor zero and, by the zero rules of the arithmetic, stays exactly as it was
// (field for field); so does every entry whose column has a zero in the key row. The key row
// itself is divided whole, since dividing turns a zero of any form into the all-zero triple.
void Pivot(CProblemStore& store, int k, int r) {
    const int m = store.m_nEquations;
    const int width = store.m_nColumns + 1;  // columns 1..N+1
    const CFraction key = store.m_table[r][k + 1];
    if (IsZero(key)) throw CDivisionByZero();

    std::vector<CFraction> keyRow(store.m_table[r] + 1, store.m_table[r] + 1 + width);
    std::vector<int> columns;  // columns with a non-zero key-row entry
    for (int c = 1; c <= width; ++c)
        if (!IsZero(keyRow[static_cast<std::size_t>(c - 1)])) columns.push_back(c);
    std::vector<int> rows;  // rows 1..m+1 other than r with a non-zero key-column entry
    for (int i = 1; i <= m + 1; ++i)
        if (i != r && !IsZero(store.m_table[i][k + 1])) rows.push_back(i);

    std::vector<CFraction> changed;  // rows.size() x columns.size(), then the new key row
    changed.reserve(rows.size() * columns.size() + static_cast<std::size_t>(width));
    for (int i : rows) {
        CFraction factor = (kMinusOne * store.m_table[i][k + 1]) / key;
        for (int c : columns) {
            changed.push_back(
                MultiplyAdd(store.m_table[i][c], keyRow[static_cast<std::size_t>(c - 1)], factor));
        }
    }
    for (int c = 1; c <= width; ++c)
        changed.push_back(keyRow[static_cast<std::size_t>(c - 1)] / key);

    // Commit: moves only, which cannot fail.
    auto next = changed.begin();
    for (int i : rows)
        for (int c : columns) store.m_table[i][c] = std::move(*next++);
    for (int c = 1; c <= width; ++c) store.m_table[r][c] = std::move(*next++);
    store.m_basis[static_cast<std::size_t>(r)] = k;
}
