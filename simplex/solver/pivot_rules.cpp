// TSimpTable: the steps of a search, Z and the deltas, the choice of the key column and the key
// row (with the switch of its tie-break against cycling), the pivot, and the loop of RunSearch.
#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>

#include "simplex/solver/simp_table_internal.h"

namespace simplex {

using table_internal::BasisNumber;
using table_internal::Store;
using table_internal::Wide;

void TSimpTable::ComputeDeltas() {
    auto& delta = Rows[LastRow];
    delta[0] = 0.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& row = Rows[FirstRow + i];
        delta[0] = Store(static_cast<Wide>(row[2]) * row[1] + delta[0]);
    }
    for (std::int32_t j = 1; j <= ColTotal; ++j) {
        delta[j] = 0.0;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const auto& row = Rows[FirstRow + i];
            delta[j] = Store(static_cast<Wide>(row[j + 2]) * row[1] + delta[j]);
        }
        delta[j] = Store(static_cast<Wide>(delta[j]) - Costs[j - 1]);
    }
    const std::vector<double> zeros = DeltaZeros();
    for (std::int32_t j = 0; j <= ColTotal; ++j) {
        if (std::fabs(delta[j]) <= zeros[j]) delta[j] = 0.0;
    }
}

void TSimpTable::ChooseColumn() {
    const auto& delta = Rows[LastRow];
    // the deltas within their tolerance are stored as 0 (ComputeDeltas)
    auto negative = [&](std::int32_t j) { return delta[j] < 0; };
    Unsolvable = false;
    for (std::int32_t j = 1; j <= ColTotal; ++j) {
        if (negative(j)) Unsolvable = true;
    }
    KeyCol = 0;
    const std::vector<double> zeros = RowZeros();
    for (std::int32_t j = 1; j <= ColTotal && KeyCol == 0; ++j) {
        if (!negative(j)) continue;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const auto& row = Rows[FirstRow + i];
            if (row[j + 2] > zeros[i] * m_units[j]) {
                KeyCol = j;
                Unsolvable = false;
                break;
            }
        }
    }
}

void TSimpTable::Evaluate() {
    ComputeDeltas();
    ChooseColumn();
    if (KeyCol == 0 && !Unsolvable && IsFirstSearch()) DriveOutArtificials();
}

// At the end of a first search an artificial variable may stay basic with the value zero: the
// equations are then satisfied without it. Each one is exchanged for a problem variable of its
// row, or, when the row has no problem entry left, the row is a redundant equation.
void TSimpTable::DriveOutArtificials() {
    RedundantRows.clear();
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& row = Rows[FirstRow + i];
        const std::int32_t k = BasisNumber(row);
        if (k > VarCount && std::fabs(row[2]) > EntryZero(k, 0)) return;  // infeasible
    }
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const std::int32_t k = BasisNumber(Rows[FirstRow + i]);
        if (k <= VarCount) continue;
        std::int32_t column = 0;
        for (std::int32_t j = 1; j <= VarCount && column == 0; ++j) {
            if (std::fabs(Rows[FirstRow + i][j + 2]) > EntryZero(k, j)) column = j;
        }
        if (column == 0) {
            RedundantRows.push_back(i);
            continue;
        }
        KeyRow = i;
        KeyCol = column;
        Pivot(true);
        m_seenBases.insert(CurrentBasis());
        ComputeDeltas();
    }
    KeyCol = 0;
    Unsolvable = false;
}

void TSimpTable::ChooseRow() {
    const std::int32_t K = KeyCol;
    const std::int32_t N = ColTotal;
    const std::vector<double> zeros = RowZeros();
    auto pick = [&](bool lowestBasis) {
        std::int32_t best = -1;
        double bestTheta = 0.0;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            auto& row = Rows[FirstRow + i];
            const double a = row[K + 2];
            if (a > zeros[i] * m_units[K]) {
                const double theta = Store(static_cast<Wide>(row[2]) / a);
                row[N + 3] = theta;
                row[N + 4] = 0.0;
                // ratios within the tolerance of each other, relative to their size, tie
                const double tie = Settings.ZeroTolerance * std::fabs(bestTheta);
                if (best < 0 || theta < bestTheta - tie) {
                    best = i;
                    bestTheta = theta;
                } else if (lowestBasis && theta <= bestTheta + tie &&
                           BasisNumber(row) < BasisNumber(Rows[FirstRow + best])) {
                    best = i;
                }
            } else {
                row[N + 4] = 1.0;
            }
        }
        return best;
    };

    auto nextBasis = [&] {
        std::vector<std::int32_t> next;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            next.push_back(i == KeyRow ? K : BasisNumber(Rows[FirstRow + i]));
        }
        std::sort(next.begin(), next.end());
        return next;
    };

    KeyRow = pick(BlandRule);
    if (KeyRow < 0) return;
    if (!BlandRule) {
        // With the lowest-numbered entering column and the upper row on ties a degenerate problem can
        // cycle. A step back to a basis already seen switches the tie-break to the lowest basis
        // variable number, which together with the column rule cannot cycle in exact arithmetic.
        if (m_seenBases.count(nextBasis()) == 0) return;
        BlandRule = true;
        BlandFrom = TableCount - 1;
        m_blandBases.insert(CurrentBasis());
        KeyRow = pick(true);
        if (KeyRow < 0) return;
    }
    // Under that rule only rounding can bring a basis back; the search would then loop for ever.
    if (!m_blandBases.insert(nextBasis()).second) Stalled = true;
}

void TSimpTable::Pivot(bool zeroKeyValue) {
    const std::int32_t old = FirstRow;
    AddTable();
    TableCount += 1;
    const std::int32_t K = KeyCol;
    const std::int32_t p = KeyRow;
    const std::int32_t N = ColTotal;
    const auto& key = Rows[old + p];
    const double pivot = key[K + 2];
    // The key row divided by the key element, once for every row, in extended precision.
    std::vector<Wide> ratio(static_cast<std::size_t>(N) + 3);
    for (std::int32_t e = 2; e <= N + 2; ++e) ratio[e] = static_cast<Wide>(key[e]) / pivot;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& from = Rows[old + i];
        auto& row = Rows[FirstRow + i];
        row[0] = (i == p) ? K : from[0];
        row[1] = (i == p) ? Costs[K - 1] : from[1];
        // An entry within the tolerance of its column in this row is a rounding residue: 0. The
        // unit of b is that of the basis variable's block.
        const std::int32_t k = BasisNumber(row);
        const double zero = Settings.ZeroTolerance / m_units[k];
        auto keep = [&](std::int32_t e, double v) {
            const double unit = e == 2 ? UnitB(k) : m_units[e - 2];
            row[e] = std::fabs(v) <= zero * unit ? 0.0 : v;
        };
        if (i == p) {
            for (std::int32_t e = 2; e <= N + 2; ++e) keep(e, Store(ratio[e]));
        } else {
            const Wide factor = from[K + 2];
            for (std::int32_t e = 2; e <= N + 2; ++e) keep(e, Store(from[e] - ratio[e] * factor));
        }
        if (zeroKeyValue) row[2] = (i == p) ? 0.0 : from[2];  // the key row's value is zero
    }
}

void TSimpTable::NextTable() {
    Pivot(false);
    m_seenBases.insert(CurrentBasis());
}

void TSimpTable::RunSearch() { RunSearch({}); }

bool TSimpTable::RunSearch(const std::function<bool()>& goOn) {
    Evaluate();
    while (KeyCol != 0) {
        if (goOn && !goOn()) return false;
        ChooseRow();
        if (Stalled) return true;
        NextTable();
        Evaluate();
    }
    return true;
}

}  // namespace simplex
