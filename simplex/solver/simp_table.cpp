#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/tableau_texts.h"
#include "simplex/solver/text_grid.h"

namespace simplex {

const char* const kCyclingLine =
    "  Обнаружено зацикливание: при равных отношениях выбирается меньший номер базисной "
    "переменной ";

const char* const kStalledLine =
    "  Поиск остановлен: ошибки округления возвращают его к уже пройденному базису ";

const char* const kUnreliableLine =
    "  Внимание: из-за ошибок округления найденный план не удовлетворяет ограничениям задачи ";

const char* const kUnconfirmedLine =
    "  Внимание: из-за ошибок округления этот ответ не подтверждается проверкой ";

namespace {

using Wide = long double;  // every stored entry is evaluated in this type and rounded once

// Passes of geometric-mean scaling that find the units of the data (SetUnits). Each pass narrows
// the spread of the scaled entries; a few take equations and columns scaled by factors as far
// apart as 1e-12 and 1e12 back to the spread of the data before scaling.
constexpr int kScalingPasses = 8;

// The relative rounding allowed in the checks of a search's ending against the data (CheckPlan
// and the certificates) where a value must be zero or not negative: far above what rounding
// leaves on problems of the form's size, far below any genuine value.
constexpr Wide kCheckTolerance = 1e-7L;
// The part of its terms by which a value whose sign a certificate rests on must be negative or
// positive: a hundred times the rounding of the typed numbers into floats (some 1e-16 of each
// term) and far more than that of the check's own sums in extended precision, so that the sign is
// that of the problem as typed.
constexpr Wide kCertainSign = 1e-14L;

// Stores a value computed in extended precision as a 64-bit float: the one rounding.
double Store(Wide value) { return static_cast<double>(value); }

std::int32_t BasisNumber(const std::vector<double>& row) {
    return static_cast<std::int32_t>(row[0]);  // stored as a float, read back by truncation
}

}  // namespace

TMemoryError::TMemoryError() : std::runtime_error("Ошибка памяти") {}

void TSimpTable::AllocCosts() { Costs.assign(static_cast<std::size_t>(ColTotal), 0.0); }

bool TSimpTable::AddTable() {
    const auto m = static_cast<std::size_t>(EqCount);
    const auto n = static_cast<std::size_t>(ColTotal);
    const std::size_t floats = m * (n + 5) + n + 1;
    if (Settings.StorageLimit != 0 && m_storedFloats + floats > Settings.StorageLimit) throw TMemoryError();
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
    m_equations = kept;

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

void TSimpTable::TakeSolution(bool optimal) {
    (void)optimal;  // both objects hold the problem's C: Goal after the first search, Costs after
                    // the second
    const std::vector<double>& c = Goal.empty() ? Costs : Goal;
    Infeasible = false;
    X.assign(static_cast<std::size_t>(VarCount) + 1, 0.0);
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& row = Rows[FirstRow + i];
        const std::int32_t k = BasisNumber(row);
        if (k >= 1 && k <= VarCount) {
            X[k] = row[2];
        } else if (!Stalled && std::find(RedundantRows.begin(), RedundantRows.end(), i) ==
                                   RedundantRows.end()) {
            Infeasible = true;  // a stopped search has no answer, so not this one either
        }
    }
    X[0] = 0.0;
    for (std::int32_t k = 1; k <= VarCount; ++k) {
        X[0] = Store(static_cast<Wide>(X[k]) * c[k - 1] + X[0]);
    }
    if (std::fabs(X[0]) <= ValueZero()) X[0] = 0.0;  // a rounding residue
    Unreliable = Outcome() == TOutcome::Plan && !CheckPlan();
    // The ending as the tableau shows it, checked against the data by its certificate.
    Unconfirmed = false;
    if (!Unreliable) {
        switch (Outcome()) {
            case TOutcome::Infeasible: Unconfirmed = !ConfirmInfeasible(); break;
            case TOutcome::Unbounded: Unconfirmed = !ConfirmUnbounded(); break;
            case TOutcome::Plan: Unconfirmed = !IsFirstSearch() && !ConfirmOptimal(); break;
            default: break;
        }
    }
}

TOutcome TSimpTable::Outcome() const {
    if (Stalled) return TOutcome::Stalled;
    if (Infeasible) return TOutcome::Infeasible;
    if (Unsolvable) return TOutcome::Unbounded;
    return TOutcome::Plan;
}

bool TSimpTable::CheckPlan() const {
    const auto n = static_cast<std::size_t>(VarCount);
    if (X.size() != n + 1) return false;
    for (std::size_t k = 1; k <= n; ++k) {
        if (!std::isfinite(X[k])) return false;
    }
    // Each equation within its own scale: equations may be in very different units, and a plan
    // far out along an unbounded ray has entries of 1e19 in some equations and must still meet
    // the right-hand side of the others.
    std::vector<Wide> scales(m_loadedB.size());
    for (std::size_t i = 0; i < m_loadedB.size(); ++i) {
        Wide lhs = 0.0;
        Wide scale = std::fabs(static_cast<Wide>(m_loadedB[i]));
        for (std::size_t j = 0; j < n && j < m_loadedA[i].size(); ++j) {
            const Wide term = static_cast<Wide>(m_loadedA[i][j]) * X[j + 1];
            lhs += term;
            scale += std::fabs(term);
        }
        scales[i] = scale;
        // written so that a NaN or infinite residue fails
        if (!(std::fabs(lhs - m_loadedB[i]) <= kCheckTolerance * scale)) return false;
    }
    // A variable below zero by more than would show in the equations it is in.
    for (std::size_t k = 1; k <= n; ++k) {
        if (X[k] >= 0) continue;
        Wide size = 0.0;  // the value of x_k that would show in one of its equations
        for (std::size_t i = 0; i < m_loadedB.size(); ++i) {
            const double a = m_loadedA[i][k - 1];
            if (a != 0 && std::isfinite(a)) size = std::max(size, scales[i] / std::fabs(a));
        }
        if (X[k] < -kCheckTolerance * size) return false;
    }
    return true;
}

// "Задача не допустима" is confirmed by a certificate that no plan exists (Farkas), checked on
// the data: multipliers pi with pi . A_j >= 0 for every problem column and pi . B < 0. For any
// X >= 0, pi . (A X) >= 0 then, so A X = B cannot hold. The first within the rounding of its
// terms, the second beyond it.
// pi are the first search's last multipliers, c_B times the inverse basis that the artificial
// columns of the tableau hold: minus the sum of the inverse basis' rows of the artificial variables
// left basic. A row whose artificial variable is zero and which has no non-zero entry in the
// problem's columns is left out: it belongs to an equation that follows from others, its row of
// the inverse is a dependence among the equations, which adds nothing to pi . A or pi . B but,
// among equations of very different sizes, terms large enough to drown the certificate.
// The sums that make pi carry rounding of the size of their terms, and so do the sums pi . A_j
// and pi . B: each is measured against the terms of pi's sums times the data (a multiplier that
// is zero but for rounding makes no sign).
bool TSimpTable::ConfirmInfeasible() const {
    const std::int32_t n = VarCount;
    std::vector<Wide> pi(static_cast<std::size_t>(EqCount), 0.0);
    std::vector<Wide> size(static_cast<std::size_t>(EqCount), 0.0);  // the terms of each pi_i
    for (std::int32_t r = 0; r < EqCount; ++r) {
        const auto& row = Rows[FirstRow + r];
        const std::int32_t k = BasisNumber(row);
        if (k <= n) continue;
        bool dependence = std::fabs(row[2]) <= EntryZero(k, 0);
        for (std::int32_t j = 1; j <= n && dependence; ++j)
            dependence = std::fabs(row[j + 2]) <= EntryZero(k, j);
        if (dependence) continue;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const Wide term = static_cast<Wide>(row[1]) * row[n + i + 3];
            pi[i] += term;
            size[i] += std::fabs(term);
        }
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        Wide sum = 0.0;
        Wide terms = 0.0;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            sum += pi[i] * m_loadedA[i][j - 1];
            terms += size[i] * std::fabs(m_loadedA[i][j - 1]);
        }
        if (!(sum >= -kCheckTolerance * terms)) return false;
    }
    Wide value = 0.0;
    Wide terms = 0.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        value += pi[i] * m_loadedB[i];
        terms += size[i] * std::fabs(m_loadedB[i]);
    }
    return value < -kCertainSign * terms;
}

// Whether column j of the current tableau is what the data say: B t_j = A_j, with B the loaded
// columns of the basis variables, in every kept equation within the rounding of its terms.
bool TSimpTable::ColumnChecks(std::int32_t j) const {
    for (std::int32_t r = 0; r < EqCount; ++r) {
        const auto& equation = m_loadedA[static_cast<std::size_t>(m_equations[r])];
        Wide sum = -static_cast<Wide>(equation[j - 1]);
        Wide terms = std::fabs(sum);
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const auto& row = Rows[FirstRow + i];
            const Wide term = static_cast<Wide>(equation[BasisNumber(row) - 1]) * row[j + 2];
            sum += term;
            terms += std::fabs(term);
        }
        if (!(std::fabs(sum) <= kCheckTolerance * terms)) return false;
    }
    return true;
}

// An optimal plan is confirmed when every column of the last tableau checks on the data (so its
// deltas, computed from those columns, are the problem's), no delta is below zero beyond both the
// rounding of its terms and the tableau's tolerance, and no column without a positive entry has a
// delta below zero beyond the rounding of its terms: the objective would grow without bound along
// it, whatever the tableau's tolerance made of the delta.
bool TSimpTable::ConfirmOptimal() const {
    const std::vector<double> rowZeros = RowZeros();
    const std::vector<double> zeros = DeltaZeros();
    for (std::int32_t j = 1; j <= ColTotal; ++j) {
        if (!ColumnChecks(j)) return false;
        bool positive = false;
        Wide delta = -static_cast<Wide>(Costs[j - 1]);
        Wide terms = std::fabs(delta);
        for (std::int32_t i = 0; i < EqCount; ++i) {
            const auto& row = Rows[FirstRow + i];
            positive = positive || row[j + 2] > rowZeros[i] * m_units[j];
            const Wide term = static_cast<Wide>(row[1]) * row[j + 2];
            delta += term;
            terms += std::fabs(term);
        }
        if (delta >= -kCheckTolerance * terms) continue;
        if (!positive || delta < -zeros[j]) return false;
    }
    return true;
}

// "Задача не разрешима" is confirmed by the ray of the column that ended the search, checked on
// the data: x_K = 1 and each basis variable less its row's entry of column K. It must be a
// direction along which the equations hold (A d = 0 within the rounding of each equation's
// terms) and the objective grows (C . d > 0 beyond the rounding of its terms); the plan it starts
// from must check out.
bool TSimpTable::ConfirmUnbounded() const {
    // the first search's objective, minus a sum of non-negative variables, has no ray
    if (IsFirstSearch() || !CheckPlan()) return false;
    const auto& delta = Rows[LastRow];
    const std::vector<double> rowZeros = RowZeros();
    std::int32_t column = 0;
    for (std::int32_t j = 1; j <= ColTotal && column == 0; ++j) {
        if (!(delta[j] < 0)) continue;
        bool positive = false;
        for (std::int32_t i = 0; i < EqCount && !positive; ++i)
            positive = Rows[FirstRow + i][j + 2] > rowZeros[i] * m_units[j];
        if (!positive) column = j;
    }
    if (column == 0) return false;
    std::vector<Wide> ray(static_cast<std::size_t>(VarCount) + 1, 0.0);
    ray[column] = 1.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& row = Rows[FirstRow + i];
        ray[BasisNumber(row)] -= row[column + 2];
    }
    for (std::size_t i = 0; i < m_loadedA.size(); ++i) {
        Wide sum = 0.0;
        Wide terms = 0.0;
        for (std::int32_t j = 1; j <= VarCount; ++j) {
            const Wide term = ray[j] * m_loadedA[i][j - 1];
            sum += term;
            terms += std::fabs(term);
        }
        if (!(std::fabs(sum) <= kCheckTolerance * terms)) return false;
    }
    Wide gain = 0.0;
    Wide terms = 0.0;
    for (std::int32_t j = 1; j <= VarCount; ++j) {
        const Wide term = ray[j] * Costs[j - 1];
        gain += term;
        terms += std::fabs(term);
    }
    return gain > kCertainSign * terms;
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

std::size_t TSimpTable::StorageBytes() const {
    std::size_t bytes = Rows.capacity() * sizeof(std::vector<double>);
    for (const auto& row : Rows) bytes += row.capacity() * sizeof(double);
    return bytes;
}

void TSimpTable::ShowInGrid(TTextGrid& grid) const {
    const TTableauTexts texts = TTableauTexts::InPlace(*this);
    grid.Cells.clear();
    grid.ColWidths.assign(1, kResultColWidth);
    grid.RowHeights.assign(1, kResultRowHeight);
    grid.SetSize(texts.ColCount(), texts.RowCount());
    grid.FixedRows = texts.FixedRows();
    grid.FixedCols = 0;
    for (std::int32_t row = 0; row < grid.RowCount; ++row) {
        for (std::int32_t col = 0; col < grid.ColCount; ++col) {
            grid.SetCell(col, row, texts.Cell(col, row));
        }
    }
}

void TSimpTable::Report(std::vector<std::string>& log, std::string& panel, bool optimal) const {
    log.emplace_back(optimal ? " Поиск оптимального решения :" : " Поиск опорного решения :");
    if (BlandRule) log.emplace_back(kCyclingLine);
    if (Stalled) {
        log.emplace_back(kStalledLine);
        panel = kStalledLine;
        return;
    }
    if (Infeasible) {
        log.emplace_back("  Задача не допустима ");
        panel = "  Задача не допустима ";
        if (Unconfirmed) log.emplace_back(kUnconfirmedLine);
        return;
    }
    if (Unsolvable) {
        log.emplace_back("  Задача не разрешима ");
        panel = "  Задача не разрешима ";
        if (Unconfirmed) log.emplace_back(kUnconfirmedLine);
        return;
    }
    auto x = [this](std::int32_t k) {
        return FloatToStr(static_cast<std::size_t>(k) < X.size() ? X[k] : 0.0);
    };
    std::string line = " X°=(";
    for (std::int32_t k = 1; k <= VarCount - 1; ++k) line += " " + x(k) + " ; ";
    line += " " + x(VarCount) + " ) ";
    log.push_back(line);
    panel = line + "  ,  ";
    const std::string value = " F(X°)= " + x(0);
    log.push_back(value);
    panel += value;
    if (Unreliable) log.emplace_back(kUnreliableLine);
    if (Unconfirmed) log.emplace_back(kUnconfirmedLine);
}

}  // namespace simplex
