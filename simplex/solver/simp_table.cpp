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

namespace {

using Wide = long double;  // every stored entry is evaluated in this type and rounded once

// Tableau storage of one search is capped at 1 GiB of floats by default. A search that has not
// ended by then is one the anti-cycling rule could not stop (a repeat caused by rounding); it ends
// with the memory message instead of taking the machine's memory. A 50 x 50 problem needs a few
// megabytes.
constexpr std::size_t kDefaultStorageLimit = std::size_t{1} << 27;
std::size_t g_storageLimit = kDefaultStorageLimit;
double g_zeroTolerance = kZeroTolerance;

// Stores a value computed in extended precision as a 64-bit float: the one rounding.
double Store(Wide value) { return static_cast<double>(value); }

std::int32_t BasisNumber(const std::vector<double>& row) {
    return static_cast<std::int32_t>(row[0]);  // stored as a float, read back by truncation
}

}  // namespace

TMemoryError::TMemoryError() : std::runtime_error("Ошибка памяти") {}

void TSimpTable::SetStorageLimit(std::size_t floats) { g_storageLimit = floats; }
std::size_t TSimpTable::StorageLimit() { return g_storageLimit; }
void TSimpTable::SetZeroTolerance(double tolerance) { g_zeroTolerance = tolerance; }
double TSimpTable::ZeroTolerance() { return g_zeroTolerance; }

void TSimpTable::AllocCosts() { Costs.assign(static_cast<std::size_t>(ColTotal), 0.0); }

bool TSimpTable::AddTable() {
    const auto m = static_cast<std::size_t>(EqCount);
    const auto n = static_cast<std::size_t>(ColTotal);
    const std::size_t floats = m * (n + 5) + n + 1;
    if (g_storageLimit != 0 && m_storedFloats + floats > g_storageLimit) throw TMemoryError();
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

    *this = TSimpTable();  // forget every tableau and the outcome of an earlier search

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

    *this = TSimpTable();  // forget every tableau and the outcome of an earlier search
    // the units of the right-hand sides and the problem columns; the artificial ones are dropped
    m_units.assign(basic.m_units.begin(), basic.m_units.begin() + n + 1);
    m_valueScale = basic.m_valueScale;
    // Every equation, redundant ones too: they follow from the kept ones, so a sound plan solves
    // them as well.
    m_loadedA = basic.m_loadedA;
    m_loadedB = basic.m_loadedB;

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
    m_costScale = CostScale(Costs);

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
void TSimpTable::SetUnits() {
    const std::int32_t m = EqCount;
    const std::int32_t n = VarCount;
    auto magnitude = [](double v) { return std::isfinite(v) ? std::fabs(v) : 0.0; };
    double largest = 0.0;
    for (const auto& row : m_loadedA)
        for (double a : row) largest = std::max(largest, magnitude(a));
    if (largest == 0) largest = 1.0;
    m_units.assign(static_cast<std::size_t>(n + m) + 1, 1.0);
    for (std::int32_t j = 1; j <= n; ++j) {
        double unit = 0.0;
        for (const auto& row : m_loadedA) unit = std::max(unit, magnitude(row[j - 1]));
        m_units[j] = unit > 0 ? unit : largest;
    }
    double unitB = 0.0;
    for (std::int32_t i = 0; i < m; ++i) {
        double rowUnit = 0.0;  // at most 1: the row's largest entry in the units of its columns
        for (std::int32_t j = 1; j <= n; ++j)
            rowUnit = std::max(rowUnit, magnitude(m_loadedA[i][j - 1]) / m_units[j]);
        if (rowUnit == 0) rowUnit = 1.0;
        m_units[n + i + 1] = 1.0 / rowUnit;  // the artificial column of the equation
        unitB = std::max(unitB, magnitude(m_loadedB[i]) / rowUnit);
    }
    m_units[0] = unitB > 0 ? unitB : 1.0;
    m_costScale = CostScale(Costs);
    m_valueScale = CostScale(Goal);
}

// The largest cost per unit of its column: the unit of the deltas per unit of a column.
double TSimpTable::CostScale(const std::vector<double>& costs) const {
    double scale = 0.0;
    for (std::size_t j = 0; j < costs.size() && j + 1 < m_units.size(); ++j) {
        if (std::isfinite(costs[j])) scale = std::max(scale, std::fabs(costs[j]) / m_units[j + 1]);
    }
    return scale;
}

std::vector<double> TSimpTable::RowZeros() const {
    std::vector<double> zeros(static_cast<std::size_t>(EqCount));
    for (std::int32_t i = 0; i < EqCount; ++i)
        zeros[i] = g_zeroTolerance / m_units[BasisNumber(Rows[FirstRow + i])];
    return zeros;
}

double TSimpTable::EntryZero(std::int32_t basis, std::int32_t j) const {
    return g_zeroTolerance * (m_units[j] / m_units[basis]);
}

double TSimpTable::DeltaZero(std::int32_t j) const {
    return g_zeroTolerance * m_units[j] * m_costScale;
}

// F(X°) = C.X, in the units of the right-hand sides times the problem's cost scale.
double TSimpTable::ValueZero() const { return g_zeroTolerance * m_units[0] * m_valueScale; }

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
    for (std::int32_t j = 0; j <= ColTotal; ++j) {
        if (std::fabs(delta[j]) <= DeltaZero(j)) delta[j] = 0.0;
    }
}

void TSimpTable::ChooseColumn() {
    const auto& delta = Rows[LastRow];
    auto negative = [&](std::int32_t j) { return delta[j] < -DeltaZero(j); };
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
                const double tie = g_zeroTolerance * std::fabs(bestTheta);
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
        // An entry within the tolerance of its column in this row is a rounding residue: 0.
        const double zero = g_zeroTolerance / m_units[BasisNumber(row)];
        const double* unit = m_units.data() - 2;  // unit[e]: the unit of entry e's column
        auto keep = [&](std::int32_t e, double v) {
            row[e] = std::fabs(v) <= zero * unit[e] ? 0.0 : v;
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
    double largestX = 0.0;
    for (std::size_t k = 1; k <= n; ++k) {
        if (!std::isfinite(X[k])) return false;
        largestX = std::max(largestX, std::fabs(X[k]));
    }
    for (std::size_t k = 1; k <= n; ++k) {
        if (X[k] < -1e-7 * (1.0 + largestX)) return false;
    }
    // Each equation within its own scale: a plan far out along an unbounded ray has entries of
    // 1e19 in some equations and must still meet the right-hand side of the others.
    for (std::size_t i = 0; i < m_loadedB.size(); ++i) {
        Wide lhs = 0.0;
        Wide scale = 1.0 + std::fabs(static_cast<Wide>(m_loadedB[i]));
        for (std::size_t j = 0; j < n && j < m_loadedA[i].size(); ++j) {
            const Wide term = static_cast<Wide>(m_loadedA[i][j]) * X[j + 1];
            lhs += term;
            scale += std::fabs(term);
        }
        // written so that a NaN or infinite residue fails
        if (!(std::fabs(lhs - m_loadedB[i]) <= 1e-7L * scale)) return false;
    }
    return true;
}

void TSimpTable::RunSearch() {
    Evaluate();
    while (KeyCol != 0) {
        ChooseRow();
        if (Stalled) return;
        NextTable();
        Evaluate();
    }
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
        return;
    }
    if (Unsolvable) {
        log.emplace_back("  Задача не разрешима ");
        panel = "  Задача не разрешима ";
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
}

}  // namespace simplex
