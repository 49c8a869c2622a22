#include "quarvex/engine/key_element.h"

#include <vector>

namespace {

const CFraction kZero{0};
const CFraction kMinusOne{-1};

// Rows 1..m with a positive entry in column k; the smallest ratio b_i / a_ik, the first row
// reaching it kept unless `better` prefers a later row with the same ratio.
template <typename TieBreak>
int SmallestRatioRow(const CProblemStore& store, int k, TieBreak better) {
    int result = 0;
    CFraction theta;
    for (int i = 1; i <= store.m_nEquations; ++i) {
        const CFraction& entry = store.m_table[i][k + 1];
        if (!(entry > kZero)) continue;
        const CFraction ratio = store.m_table[i][1] / entry;
        if (result == 0 || ratio < theta || (!(theta < ratio) && better(i, result))) {
            theta = ratio;
            result = i;
        }
    }
    return result;
}

}  // namespace

int ChooseKeyColumn(const CProblemStore& store) {
    int result = 0;
    CFraction minimum;
    for (int k = 1; k <= store.m_nColumns; ++k) {
        if (store.Estimate(k) < minimum) {
            minimum = store.Estimate(k);
            result = k;
        }
    }
    return result;
}

int ChooseKeyRow(const CProblemStore& store, int k) {
    return SmallestRatioRow(store, k, [](int, int) { return false; });
}

int ChooseBlandColumn(const CProblemStore& store) {
    for (int k = 1; k <= store.m_nColumns; ++k)
        if (store.Estimate(k) < kZero) return k;
    return 0;
}

int ChooseBlandRow(const CProblemStore& store, int k) {
    auto basic = [&store](int row) { return store.m_basis[static_cast<std::size_t>(row)]; };
    return SmallestRatioRow(store, k, [&](int row, int best) { return basic(row) < basic(best); });
}

void Pivot(CProblemStore& store, int k, int r) {
    const int m = store.m_nEquations;
    const int width = store.m_nColumns + 1;  // columns 1..N+1
    // Rows 1..m+1, columns 1..N+1 of the table, copied out; the step runs on the copy.
    std::vector<CFraction> work(static_cast<std::size_t>((m + 1) * width));
    auto at = [&work, width](int row, int col) -> CFraction& {
        return work[static_cast<std::size_t>((row - 1) * width + (col - 1))];
    };
    for (int i = 1; i <= m + 1; ++i)
        for (int c = 1; c <= width; ++c) at(i, c) = store.m_table[i][c];

    CFraction key = at(r, k + 1);
    auto eliminate = [&](int i) {
        CFraction factor = (kMinusOne * at(i, k + 1)) / key;
        for (int c = 1; c <= width; ++c) at(i, c) = at(i, c) + at(r, c) * factor;
    };
    for (int i = r + 1; i <= m + 1; ++i) eliminate(i);
    for (int i = r - 1; i >= 1; --i) eliminate(i);
    for (int c = 1; c <= width; ++c) at(r, c) = at(r, c) / key;

    for (int i = 1; i <= m + 1; ++i)
        for (int c = 1; c <= width; ++c) store.m_table[i][c] = at(i, c);
    store.m_basis[static_cast<std::size_t>(r)] = k;
}
