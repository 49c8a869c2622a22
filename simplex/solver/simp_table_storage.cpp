// TSimpTable: the storage of the tableaux, the loads of both searches, and the units of the data
// that the zero tests (zero_tests.cpp) are taken in.
#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/simp_table_internal.h"
#include "texts/texts.h"

namespace simplex {

using table_internal::BasisNumber;

namespace {

// Passes of geometric-mean scaling that find the units of the data (SetUnits). Each pass narrows
// the spread of the scaled entries; a few take equations and columns scaled by factors as far
// apart as 1e-12 and 1e12 back to the spread of the data before scaling.
constexpr int kScalingPasses = 8;

}  // namespace

TMemoryError::TMemoryError() : std::runtime_error(lp::texts::Tr("Ошибка памяти")) {}

void TSimpTable::AllocCosts() { Costs.assign(static_cast<std::size_t>(ColTotal), 0.0); }

bool TSimpTable::AddTable() {
    const auto m = static_cast<std::size_t>(EqCount);
    const auto n = static_cast<std::size_t>(ColTotal);
    const std::size_t floats = m * (n + 5) + n + 1;
    if (Settings.StorageLimit != 0 && m_storedFloats + floats > Settings.StorageLimit)
        throw TMemoryError();
    const std::size_t oldSize = Rows.size();
    try {
        // Grow by doubling: reserving only the new tableau would move every row at each step.
        if (Rows.capacity() < oldSize + m + 1)
            Rows.reserve(std::max(oldSize + m + 1, 2 * Rows.capacity()));
        for (std::size_t i = 0; i < m; ++i) Rows.emplace_back(n + 5, 0.0);
        Rows.emplace_back(n + 1, 0.0);
    } catch (const std::bad_alloc&) {
        Rows.resize(oldSize);  // shrinking allocates nothing; the earlier tableaux stay whole
        throw TMemoryError();
    }
    m_storedFloats += floats;
    FirstRow = LastRow + 1;
    LastRow = LastRow + EqCount + 1;
    return true;
}

std::vector<std::int32_t> TSimpTable::CurrentBasis() const {
    std::vector<std::int32_t> basis;
    for (std::int32_t i = 0; i < EqCount; ++i) basis.push_back(BasisNumber(Rows[FirstRow + i]));
    std::sort(basis.begin(), basis.end());
    return basis;
}

namespace {

// A cell's number; a text that is not one is refused with the cell it came from.
double ReadCell(const std::string& text, TCellPlace place) {
    try {
        return StrToFloat(text);
    } catch (const TConvertError&) {
        throw TConvertError(text, place);
    }
}

}  // namespace

void TSimpTable::LoadData(const TDataSource& form) {
    const std::int32_t m = form.RowCount();
    const std::int32_t n = form.ColCount();
    if (m < 1 || n < 1)
        throw std::invalid_argument("the problem needs at least one row and column");

    *this = TSimpTable(Settings);  // forget every tableau and the outcome of an earlier search

    LastRow = -1;
    FirstRow = 0;
    TableCount = 1;
    EqCount = m;
    VarCount = n;
    ColTotal = n + m;
    AllocCosts();

    Goal.assign(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t j = 1; j <= n; ++j) {
        Goal[j - 1] = ReadCell(form.TextC(j - 1), {'C', 1, j});
        Costs[j - 1] = 0.0;
    }
    for (std::int32_t j = n + 1; j <= n + m; ++j) Costs[j - 1] = -1.0;

    AddTable();
    for (std::int32_t i = 1; i <= m; ++i) {
        auto& row = Rows[FirstRow + i - 1];
        row[2] = ReadCell(form.TextB(i - 1), {'B', i, 1});
    }
    for (std::int32_t i = 1; i <= m; ++i) {
        auto& row = Rows[FirstRow + i - 1];
        row[0] = n + i;
        row[1] = Costs[n + i - 1];
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t i = 1; i <= m; ++i) {
            Rows[FirstRow + i - 1][j + 2] = ReadCell(form.TextA(j - 1, i - 1), {'A', i, j});
        }
    }
    for (std::int32_t l = 1; l <= m; ++l) {
        auto& row = Rows[FirstRow + l - 1];
        for (std::int32_t k = 1; k <= m; ++k) row[n + k + 2] = (k == l) ? 1.0 : 0.0;
    }

    // The artificial basis is a basic solution only when B >= 0: an equation with a negative
    // right-hand side is taken multiplied by -1 (its artificial column stays the unit column).
    for (std::int32_t i = 0; i < m; ++i) {
        auto& row = Rows[FirstRow + i];
        if (row[2] < 0) {
            for (std::int32_t e = 2; e <= n + 2; ++e)
                row[e] = -row[e] + 0.0;  // + 0.0: no negative zero
        }
    }

    m_loadedA.assign(static_cast<std::size_t>(m), std::vector<double>(static_cast<std::size_t>(n)));
    m_loadedB.assign(static_cast<std::size_t>(m), 0.0);
    for (std::int32_t i = 0; i < m; ++i) {
        const auto& row = Rows[FirstRow + i];
        m_loadedB[i] = row[2];
        for (std::int32_t j = 1; j <= n; ++j) m_loadedA[i][j - 1] = row[j + 2];
    }
    m_equations.resize(static_cast<std::size_t>(m));
    std::iota(m_equations.begin(), m_equations.end(), 0);
    SetUnits();
    m_seenBases.insert(CurrentBasis());
}

void TSimpTable::LoadFromBasic(const TSimpTable& basic) {
    const std::int32_t n = basic.VarCount;
    std::vector<std::int32_t> kept;
    for (std::int32_t i = 0; i < basic.EqCount; ++i) {
        if (std::find(basic.RedundantRows.begin(), basic.RedundantRows.end(), i) ==
            basic.RedundantRows.end()) {
            kept.push_back(i);
        }
    }

    *this = TSimpTable(Settings);  // forget every tableau and the outcome of an earlier search
    // the units of the right-hand sides and the problem columns; the artificial ones are dropped
    m_units.assign(basic.m_units.begin(), basic.m_units.begin() + n + 1);
    m_blocks.assign(basic.m_blocks.begin(), basic.m_blocks.begin() + n + 1);
    m_blockUnitsB = basic.m_blockUnitsB;
    m_valueScales = basic.m_valueScales;
    // Every equation, redundant ones too: they follow from the kept ones, so a sound plan solves
    // them as well.
    m_loadedA = basic.m_loadedA;
    m_loadedB = basic.m_loadedB;
    // The equations the second search keeps: all but the one of each redundant row, which is the
    // equation of the artificial variable basic there (not the row's position: pivots move
    // variables between rows).
    std::vector<bool> dropped(static_cast<std::size_t>(basic.EqCount), false);
    for (const std::int32_t row : basic.RedundantRows) {
        const std::int32_t k = BasisNumber(basic.Rows[basic.FirstRow + row]);
        if (k > n && k - n - 1 < basic.EqCount) dropped[static_cast<std::size_t>(k - n - 1)] = true;
    }
    for (std::int32_t i = 0; i < basic.EqCount; ++i) {
        if (!dropped[static_cast<std::size_t>(i)]) m_equations.push_back(i);
    }
    if (m_equations.size() != kept.size()) m_equations = kept;

    EqCount = static_cast<std::int32_t>(kept.size());
    ColTotal = n;
    VarCount = n;
    TableCount = 1;
    FirstRow = 0;
    LastRow = -1;
    AllocCosts();
    AddTable();
    Costs = basic.Goal;
    Costs.resize(static_cast<std::size_t>(n), 0.0);
    m_costScales = CostScales(Costs);

    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& from = basic.Rows[basic.FirstRow + kept[i]];
        auto& row = Rows[FirstRow + i];
        for (std::int32_t e = 0; e <= n + 2; ++e) row[e] = from[e];
        const std::int32_t k = BasisNumber(row);
        if (k < 1 || k > n) throw std::logic_error("an artificial variable is still basic");
        row[1] = Costs[k - 1];
    }
    m_seenBases.insert(CurrentBasis());
}

// The units of the data as loaded. Infinite values are left out, and a column, a row or B that is
// all zero takes a unit that changes no test (its values stay exactly 0).
//
// Equations and columns may be in very different units (an equation multiplied by 1e6, another by
// 1e-6). The largest entry of a column then belongs to one equation only, and the entries of the
// others would be judged against it: first a few passes of geometric-mean scaling find a factor
// R_i per equation and C_j per column that bring every non-zero |a_ij| / (R_i C_j) close to 1.
// The units are then taken from A divided by R: u_j the largest |a_ij| / R_i of the column, r_i
// the largest |a_ij| / u_j of the row. For data whose entries are of one size, R changes the units
// by small factors only.
//
// Groups of equations that share no variable with the others (a block of A) keep their own
// scale: the factors of one block say nothing about another's. Pivots never mix blocks, so each
// block has a unit of its right-hand sides of its own, the largest |b_i| / r_i over its equations,
// which its variables' values are judged in, and a cost scale of its own (CostScales).
void TSimpTable::SetUnits() {
    const std::int32_t m = EqCount;
    const std::int32_t n = VarCount;
    auto magnitude = [](double v) { return std::isfinite(v) ? std::fabs(v) : 0.0; };
    std::vector<double> rowFactor(static_cast<std::size_t>(m), 1.0);
    std::vector<double> columnFactor(static_cast<std::size_t>(n), 1.0);
    // The square root of the largest times the smallest non-zero of |a| / factor, taken as two
    // roots so that neither product can overflow; 1 for a line of zeros.
    auto middle = [](double low, double high) {
        return high > 0 ? std::sqrt(low) * std::sqrt(high) : 1.0;
    };
    // One pass over the rows (or the columns): each line's factor from its entries divided by the
    // factors of the other direction.
    auto scaleLines = [&](std::vector<double>& factors, const std::vector<double>& others,
                          bool rows) {
        for (std::size_t line = 0; line < factors.size(); ++line) {
            double low = HUGE_VAL, high = 0.0;
            for (std::size_t other = 0; other < others.size(); ++other) {
                const double a = rows ? m_loadedA[line][other] : m_loadedA[other][line];
                const double v = magnitude(a) / others[other];
                if (v > 0) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            factors[line] = middle(low, high);
        }
    };
    for (int pass = 0; pass < kScalingPasses; ++pass) {
        scaleLines(rowFactor, columnFactor, true);
        scaleLines(columnFactor, rowFactor, false);
    }
    m_units.assign(static_cast<std::size_t>(n + m) + 1, 1.0);
    double largest = 0.0;
    for (std::int32_t j = 1; j <= n; ++j) {
        double unit = 0.0;
        for (std::int32_t i = 0; i < m; ++i)
            unit = std::max(unit, magnitude(m_loadedA[i][j - 1]) / rowFactor[i]);
        m_units[j] = unit;
        largest = std::max(largest, unit);
    }
    if (largest == 0) largest = 1.0;
    for (std::int32_t j = 1; j <= n; ++j) {
        if (m_units[j] == 0) m_units[j] = largest;
    }
    // The blocks: equation i and column j are in one when a_ij is not zero (union-find over the
    // equations, each column joining those it is in).
    std::vector<std::int32_t> block(static_cast<std::size_t>(m));
    std::iota(block.begin(), block.end(), 0);
    auto root = [&block](std::int32_t i) {
        while (block[i] != i) i = block[i] = block[block[i]];
        return i;
    };
    std::vector<std::int32_t> columnBlock(static_cast<std::size_t>(n), -1);
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t i = 0; i < m; ++i) {
            if (magnitude(m_loadedA[i][j]) == 0) continue;
            if (columnBlock[j] < 0)
                columnBlock[j] = i;
            else
                block[root(i)] = root(columnBlock[j]);
        }
    }
    // blocks numbered 0, 1, ... by their first equation; each variable's block, -1 for a
    // column of zeros
    std::vector<std::int32_t> number(static_cast<std::size_t>(m), -1);
    std::int32_t blocks = 0;
    for (std::int32_t i = 0; i < m; ++i) {
        if (number[root(i)] < 0) number[root(i)] = blocks++;
    }
    m_blocks.assign(static_cast<std::size_t>(n + m) + 1, -1);
    for (std::int32_t j = 1; j <= n + m; ++j) {
        const std::int32_t i = j <= n ? columnBlock[j - 1] : j - n - 1;
        if (i >= 0) m_blocks[j] = number[root(i)];
    }
    m_blockUnitsB.assign(static_cast<std::size_t>(blocks), 0.0);
    double unitB = 0.0;
    for (std::int32_t i = 0; i < m; ++i) {
        double rowUnit = 0.0;  // the row's largest entry in the units of its columns
        for (std::int32_t j = 1; j <= n; ++j)
            rowUnit = std::max(rowUnit, magnitude(m_loadedA[i][j - 1]) / m_units[j]);
        if (rowUnit == 0) rowUnit = 1.0;
        m_units[n + i + 1] = 1.0 / rowUnit;  // the artificial column of the equation
        const double b = magnitude(m_loadedB[i]) / rowUnit;
        double& blockUnit = m_blockUnitsB[static_cast<std::size_t>(m_blocks[n + i + 1])];
        blockUnit = std::max(blockUnit, b);
        unitB = std::max(unitB, b);
    }
    m_units[0] = unitB > 0 ? unitB : 1.0;
    for (double& unit : m_blockUnitsB) {
        if (unit == 0) unit = m_units[0];
    }
    m_costScales = CostScales(Costs);
    m_valueScales = CostScales(Goal);
}

// The largest cost per unit of its column in each block: the unit of the deltas per unit of a
// column of the block. A variable that is in no equation belongs to no block: it never becomes
// basic, so its cost enters neither Z nor F(X°), and its delta is exact (DeltaZeros).
std::vector<double> TSimpTable::CostScales(const std::vector<double>& costs) const {
    std::vector<double> scales(m_blockUnitsB.size(), 0.0);
    for (std::size_t j = 0; j < costs.size() && j + 1 < m_units.size(); ++j) {
        const std::int32_t block = m_blocks[j + 1];
        if (block >= 0 && std::isfinite(costs[j])) {
            double& scale = scales[static_cast<std::size_t>(block)];
            scale = std::max(scale, std::fabs(costs[j]) / m_units[j + 1]);
        }
    }
    return scales;
}

double TSimpTable::UnitB(std::int32_t k) const {
    const std::int32_t block = m_blocks[k];
    return block >= 0 ? m_blockUnitsB[static_cast<std::size_t>(block)] : m_units[0];
}

// The largest of the blocks' units of B times their scales: the size of Z or of F(X°).
double TSimpTable::ValueSize(const std::vector<double>& scales) const {
    double size = 0.0;
    for (std::size_t b = 0; b < scales.size(); ++b)
        size = std::max(size, m_blockUnitsB[b] * scales[b]);
    return size;
}

std::size_t TSimpTable::StorageBytes() const {
    std::size_t bytes = Rows.capacity() * sizeof(std::vector<double>);
    for (const auto& row : Rows) bytes += row.capacity() * sizeof(double);
    return bytes;
}

}  // namespace simplex
