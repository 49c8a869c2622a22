#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>
#include <new>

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

// Stores a value computed in extended precision as a 64-bit float: the one rounding.
double Store(Wide value) { return static_cast<double>(value); }

std::int32_t BasisNumber(const std::vector<double>& row) {
    return static_cast<std::int32_t>(row[0]);  // stored as a float, read back by truncation
}

}  // namespace

TMemoryError::TMemoryError() : std::runtime_error("Ошибка памяти") {}

void TSimpTable::SetStorageLimit(std::size_t floats) { g_storageLimit = floats; }
std::size_t TSimpTable::StorageLimit() { return g_storageLimit; }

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

// Forgets every tableau and the outcome of an earlier search, so that an object can be loaded again.
void TSimpTable::ClearSearch() {
    Rows.clear();
    m_storedFloats = 0;
    m_seenBases.clear();
    m_blandBases.clear();
    Stalled = false;
    Unreliable = false;
    RedundantRows.clear();
    X.clear();
    BlandRule = false;
    BlandFrom = -1;
    KeyCol = 0;
    KeyRow = -1;
    Unsolvable = false;
    Infeasible = false;
}

void TSimpTable::LoadData(const TDataSource& form) {
    const std::int32_t m = form.RowCount();
    const std::int32_t n = form.ColCount();
    if (m < 1 || n < 1)
        throw std::invalid_argument("the problem needs at least one row and column");

    ClearSearch();

    LastRow = -1;
    FirstRow = 0;
    TableCount = 1;
    EqCount = m;
    VarCount = n;
    ColTotal = n + m;
    AllocCosts();

    Goal.assign(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t j = 1; j <= n; ++j) {
        Goal[j - 1] = StrToFloat(form.TextC(j - 1));
        Costs[j - 1] = 0.0;
    }
    for (std::int32_t j = n + 1; j <= n + m; ++j) Costs[j - 1] = -1.0;

    AddTable();
    double largest = 0.0;
    for (std::int32_t i = 1; i <= m; ++i) {
        auto& row = Rows[FirstRow + i - 1];
        row[2] = StrToFloat(form.TextB(i - 1));
        largest = std::max(largest, std::fabs(row[2]));
    }
    for (std::int32_t i = 1; i <= m; ++i) {
        auto& row = Rows[FirstRow + i - 1];
        row[0] = n + i;
        row[1] = Costs[n + i - 1];
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t i = 1; i <= m; ++i) {
            const double a = StrToFloat(form.TextA(j - 1, i - 1));
            Rows[FirstRow + i - 1][j + 2] = a;
            largest = std::max(largest, std::fabs(a));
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

    m_zeroEps = 1e-9 * (1.0 + largest);
    m_loadedA.assign(static_cast<std::size_t>(m), std::vector<double>(static_cast<std::size_t>(n)));
    m_loadedB.assign(static_cast<std::size_t>(m), 0.0);
    for (std::int32_t i = 0; i < m; ++i) {
        const auto& row = Rows[FirstRow + i];
        m_loadedB[i] = row[2];
        for (std::int32_t j = 1; j <= n; ++j) m_loadedA[i][j - 1] = row[j + 2];
    }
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

    ClearSearch();
    Goal.clear();
    m_zeroEps = basic.m_zeroEps;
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
}

void TSimpTable::ChooseColumn() {
    const auto& delta = Rows[LastRow];
    Unsolvable = false;
    for (std::int32_t j = 1; j <= ColTotal; ++j) {
        if (delta[j] < 0) Unsolvable = true;
    }
    KeyCol = 0;
    for (std::int32_t j = 1; j <= ColTotal && KeyCol == 0; ++j) {
        if (!(delta[j] < 0)) continue;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            if (Rows[FirstRow + i][j + 2] > 0) {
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
        if (BasisNumber(row) > VarCount && std::fabs(row[2]) > m_zeroEps) return;  // infeasible
    }
    for (std::int32_t i = 0; i < EqCount; ++i) {
        if (BasisNumber(Rows[FirstRow + i]) <= VarCount) continue;
        std::int32_t column = 0;
        for (std::int32_t j = 1; j <= VarCount && column == 0; ++j) {
            if (std::fabs(Rows[FirstRow + i][j + 2]) > m_zeroEps) column = j;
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
    auto pick = [&](bool lowestBasis) {
        std::int32_t best = -1;
        double bestTheta = 0.0;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            auto& row = Rows[FirstRow + i];
            const double a = row[K + 2];
            if (a > 0) {
                const double theta = Store(static_cast<Wide>(row[2]) / a);
                row[N + 3] = theta;
                row[N + 4] = 0.0;
                if (best < 0 || theta < bestTheta) {
                    best = i;
                    bestTheta = theta;
                } else if (lowestBasis && theta == bestTheta &&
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
    if (!m_blandBases.insert(nextBasis()).second) {
        Stalled = true;
        Unsolvable = true;
    }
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
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const auto& from = Rows[old + i];
        auto& row = Rows[FirstRow + i];
        if (i == p) {
            row[0] = K;
            row[1] = Costs[K - 1];
            for (std::int32_t e = 2; e <= N + 2; ++e)
                row[e] = Store(static_cast<Wide>(from[e]) / pivot);
        } else {
            row[0] = from[0];
            row[1] = from[1];
            for (std::int32_t e = 2; e <= N + 2; ++e) {
                row[e] = Store(static_cast<Wide>(from[e]) - (static_cast<Wide>(key[e]) / pivot) *
                                                                static_cast<Wide>(from[K + 2]));
            }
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
        } else if (std::find(RedundantRows.begin(), RedundantRows.end(), i) ==
                   RedundantRows.end()) {
            Infeasible = true;
        }
    }
    X[0] = 0.0;
    for (std::int32_t k = 1; k <= VarCount; ++k) {
        X[0] = Store(static_cast<Wide>(X[k]) * c[k - 1] + X[0]);
    }
    Unreliable = !Infeasible && !Unsolvable && !Stalled && !CheckPlan();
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
