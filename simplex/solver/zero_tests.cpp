// TSimpTable: the zero tests of both searches, each the relative tolerance of the search's settings
// taken in the units of the data (SetUnits, simp_table_storage.cpp).
#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>

#include "simplex/solver/simp_table_internal.h"

namespace simplex {

using table_internal::BasisNumber;

std::vector<double> TSimpTable::RowZeros() const {
    std::vector<double> zeros(static_cast<std::size_t>(EqCount));
    for (std::int32_t i = 0; i < EqCount; ++i)
        zeros[i] = Settings.ZeroTolerance / m_units[BasisNumber(Rows[FirstRow + i])];
    return zeros;
}

double TSimpTable::EntryZero(std::int32_t basis, std::int32_t j) const {
    const double unit = j == 0 ? UnitB(basis) : m_units[j];
    return Settings.ZeroTolerance * (unit / m_units[basis]);
}

// The rounding a delta can carry comes from the entries of its column. A column whose entries are
// all exact zeros (a variable that is in no equation) has the exact delta -c_j: its sign is taken
// as it is, however small the cost.
//
// The first search's costs are not data but the method's weights: -1 for each artificial variable,
// which weighs each equation by the equation's own size. A delta of the first search is therefore
// judged against the equations that weigh in it, the rows whose basis variable has a cost and whose
// entry in the column is not zero: a small equation's part of a delta must not be taken for a
// rounding residue of a large equation that no longer takes part. A delta of the second search is
// judged against the problem's costs, in the units of its column.
std::vector<double> TSimpTable::DeltaZeros() const {
    std::vector<double> zeros(static_cast<std::size_t>(ColTotal) + 1, 0.0);
    const bool first = IsFirstSearch();
    for (std::int32_t j = 0; j <= ColTotal; ++j) {
        double size = 0.0;  // the largest size that a term of the delta has in its units
        bool entries = false;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const auto& row = Rows[FirstRow + i];
            if (row[j + 2] == 0) continue;
            entries = true;
            const std::int32_t k = BasisNumber(row);
            const double unit = j == 0 ? UnitB(k) : m_units[j];
            if (first && row[1] != 0) size = std::max(size, std::fabs(row[1]) * unit / m_units[k]);
        }
        if (!entries) continue;
        if (!first) {
            size = j == 0 ? ValueSize(m_costScales)
                          : m_units[j] * m_costScales[static_cast<std::size_t>(m_blocks[j])];
        }
        if (j >= 1) size = std::max(size, std::fabs(Costs[j - 1]));
        zeros[j] = Settings.ZeroTolerance * size;
    }
    return zeros;
}

// F(X°) = C.X, in the units of the right-hand sides times the problem's cost scale, block by block.
double TSimpTable::ValueZero() const { return Settings.ZeroTolerance * ValueSize(m_valueScales); }

}  // namespace simplex
