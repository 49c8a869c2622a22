// TSimpTable: the answer of a search and the checks of its ending against the data as loaded, in
// extended precision: the plan against the equations (CheckPlan) and the certificate of each
// ending (Unconfirmed). A check that fails says why in Doubt, the log line after the warning line.
#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "simplex/solver/float_text.h"
#include "simplex/solver/simp_table_internal.h"
#include "texts/texts.h"

namespace simplex {

using lp::texts::Fill;
using lp::texts::Tr;
using table_internal::BasisNumber;
using table_internal::Store;
using table_internal::Wide;

namespace {

// The part of its terms by which a value whose sign a certificate rests on must be negative or
// positive at the least: a hundred times the rounding of the typed numbers into floats (some
// 1e-16 of each term) and far more than that of the check's own sums in extended precision, so
// that the sign is that of the problem as typed.
constexpr Wide kCertainSign = 1e-14L;

// The relative tolerance of the checks of an ending, where a value must be zero or not negative:
// the search's own (kZeroTolerance by default), so that what the search called zero is what the
// check allows. The bare exact-zero tests (0) are checked at kZeroTolerance: a check at 0 would
// fail on every rounding residue.
Wide CheckTolerance(const TSearchSettings& settings) {
    return settings.ZeroTolerance > 0 ? settings.ZeroTolerance : kZeroTolerance;
}

// A figure of a log line that says why a check failed: two significant digits ("1.7E-7").
std::string Figure(Wide value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1e", static_cast<double>(value));
    return FloatToStr(std::strtod(buffer, nullptr));
}

std::string Variable(std::size_t k) { return "x" + std::to_string(k); }

// The residue of an equation that fails, in the equation's scale (a line says it with the
// tolerance it exceeds).
std::string Residue(Wide residue, Wide scale) {
    return Figure(scale > 0 ? residue / scale : residue);
}

}  // namespace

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
    Doubt.clear();
    if (Outcome() == TOutcome::Plan) Doubt = PlanFault();
    Unreliable = !Doubt.empty();
    // The ending as the tableau shows it, checked against the data by its certificate.
    if (!Unreliable) {
        switch (Outcome()) {
            case TOutcome::Infeasible: Doubt = InfeasibleDoubt(); break;
            case TOutcome::Unbounded: Doubt = UnboundedDoubt(); break;
            case TOutcome::Plan:
                if (!IsFirstSearch()) Doubt = OptimalDoubt();
                break;
            default: break;
        }
    }
    Unconfirmed = !Unreliable && !Doubt.empty();
}

TOutcome TSimpTable::Outcome() const {
    if (Stalled) return TOutcome::Stalled;
    if (Infeasible) return TOutcome::Infeasible;
    if (Unsolvable) return TOutcome::Unbounded;
    return TOutcome::Plan;
}

bool TSimpTable::CheckPlan() const { return PlanFault().empty(); }

// The size of multipliers y of the kept equations: the sum over them of |y_r| times the largest
// |a_rj| / u_j of the equation. y . A_j for a column of unit u_j is at most this times u_j, and
// this times u_j is what a sum is measured against where its own terms are residues of the solve
// (the multipliers of the equations it is in are zero but for rounding).
Wide TSimpTable::MultiplierScale(const std::vector<Wide>& y) const {
    Wide scale = 0.0;
    for (std::size_t r = 0; r < y.size(); ++r) {
        const auto& equation = m_loadedA[static_cast<std::size_t>(m_equations[r])];
        Wide unit = 0.0;
        for (std::int32_t j = 1; j <= VarCount; ++j) {
            const double a = equation[static_cast<std::size_t>(j - 1)];
            if (std::isfinite(a)) unit = std::max<Wide>(unit, std::fabs(a) / m_units[j]);
        }
        scale += std::fabs(y[r]) * unit;
    }
    return scale;
}

// The basis of the current tableau taken from the data: entry (r, i) is the loaded coefficient of
// the basis variable of row i in kept equation r. Each of `columns` is solved by Gaussian
// elimination with partial pivoting in extended precision, B x = column (or B^T x = column,
// `transposed`), independently of the tableau, whose entries carry the rounding of every step.
// With `condition`, also the condition ||S||_1 * ||S^-1||_1 of S, B in the units of the data (row r
// divided by the largest |a_rj| / u_j of its equation, column i by the unit u of its variable):
// the factor by which the rounding of the solve (some LDBL_EPSILON of the solution, in those
// units) can grow. In the units, equations and columns multiplied by powers of ten do not make a
// basis look ill-conditioned. False when a pivot is exactly zero.
bool TSimpTable::SolveWithBasis(bool transposed, std::vector<std::vector<Wide>>& columns,
                                Wide* condition) const {
    const auto m = static_cast<std::size_t>(EqCount);
    std::vector<std::vector<Wide>> basis(m, std::vector<Wide>(m));
    for (std::size_t r = 0; r < m; ++r) {
        const auto& equation = m_loadedA[static_cast<std::size_t>(m_equations[r])];
        for (std::size_t i = 0; i < m; ++i) {
            const std::int32_t k = BasisNumber(Rows[FirstRow + static_cast<std::int32_t>(i)]);
            if (k < 1 || k > ColTotal) return false;
            // an artificial variable (first search) has the unit column of its equation
            const Wide entry = k <= VarCount
                                   ? static_cast<Wide>(equation[static_cast<std::size_t>(k - 1)])
                                   : (m_equations[r] == k - VarCount - 1 ? 1.0 : 0.0);
            (transposed ? basis[i][r] : basis[r][i]) = entry;
        }
    }
    const std::size_t given = columns.size();
    Wide norm = 0.0;  // ||S||_1, the largest column sum
    std::vector<Wide> rowUnits(m, 1.0);
    std::vector<Wide> columnUnits(m, 1.0);
    if (condition != nullptr) {
        for (std::size_t r = 0; r < m; ++r) {
            const auto& equation = m_loadedA[static_cast<std::size_t>(m_equations[r])];
            Wide unit = 0.0;
            for (std::int32_t j = 1; j <= VarCount; ++j) {
                const double a = equation[static_cast<std::size_t>(j - 1)];
                if (std::isfinite(a)) unit = std::max<Wide>(unit, std::fabs(a) / m_units[j]);
            }
            rowUnits[r] = unit > 0 ? unit : 1.0;
        }
        for (std::size_t i = 0; i < m; ++i)
            columnUnits[i] = m_units[BasisNumber(Rows[FirstRow + static_cast<std::int32_t>(i)])];
        for (std::size_t c = 0; c < m; ++c) {
            Wide sum = 0.0;
            for (std::size_t r = 0; r < m; ++r)
                sum += std::fabs(basis[r][c]) / (rowUnits[r] * columnUnits[c]);
            norm = std::max(norm, sum);
            columns.emplace_back(m, 0.0);
            columns.back()[c] = 1.0;  // the columns of B^-1
        }
    }
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r) {
            if (std::fabs(basis[r][col]) > std::fabs(basis[pivot][col])) pivot = r;
        }
        if (!(std::fabs(basis[pivot][col]) > 0)) return false;
        std::swap(basis[pivot], basis[col]);
        for (auto& values : columns) std::swap(values[pivot], values[col]);
        for (std::size_t r = col + 1; r < m; ++r) {
            const Wide factor = basis[r][col] / basis[col][col];
            if (factor == 0) continue;
            for (std::size_t c = col; c < m; ++c) basis[r][c] -= factor * basis[col][c];
            for (auto& values : columns) values[r] -= factor * values[col];
        }
    }
    for (auto& values : columns) {
        for (std::size_t col = m; col-- > 0;) {
            Wide sum = values[col];
            for (std::size_t c = col + 1; c < m; ++c) sum -= basis[col][c] * values[c];
            values[col] = sum / basis[col][col];
        }
        for (const Wide v : values) {
            if (!std::isfinite(v)) return false;
        }
    }
    if (condition != nullptr) {
        Wide inverse = 0.0;  // ||S^-1||_1: S^-1 = (column units) B^-1 (row units)
        for (std::size_t c = 0; c < m; ++c) {
            Wide sum = 0.0;
            for (std::size_t i = 0; i < m; ++i)
                sum += std::fabs(columns[given + c][i]) * columnUnits[i] * rowUnits[c];
            inverse = std::max(inverse, sum);
        }
        columns.resize(given);
        *condition = norm * inverse;
    }
    return true;
}

std::string TSimpTable::PlanFault() const {
    const auto n = static_cast<std::size_t>(VarCount);
    if (X.size() != n + 1)
        return Tr("  Проверка плана: в плане не по одному значению на переменную ");
    for (std::size_t k = 1; k <= n; ++k) {
        if (!std::isfinite(X[k]))
            return Fill(Tr("  Проверка плана: значение %1 не является конечным числом "),
                        {Variable(k)});
    }
    const Wide tolerance = CheckTolerance(Settings);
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
        const Wide residue = std::fabs(lhs - m_loadedB[i]);
        // written so that a NaN or infinite residue fails
        if (!(residue <= tolerance * scale)) {
            return Fill(Tr("  Проверка плана: уравнение %1 не выполняется, невязка %2 от его "
                           "масштаба при допуске %3 "),
                        {std::to_string(i + 1), Residue(residue, scale), Figure(tolerance)});
        }
    }
    // A variable below zero by more than would show in the equations it is in.
    for (std::size_t k = 1; k <= n; ++k) {
        if (X[k] >= 0) continue;
        Wide size = 0.0;  // the value of x_k that would show in one of its equations
        for (std::size_t i = 0; i < m_loadedB.size(); ++i) {
            const double a = m_loadedA[i][k - 1];
            if (a != 0 && std::isfinite(a)) size = std::max(size, scales[i] / std::fabs(a));
        }
        if (X[k] < -tolerance * size) {
            return Fill(Tr("  Проверка плана: %1 = %2 меньше нуля сверх допуска "),
                        {Variable(k), Figure(X[k])});
        }
    }
    return {};
}

// "Задача не допустима" is confirmed by a certificate that no plan exists (Farkas), checked on
// the data: multipliers pi with pi . A_j >= 0 for every problem column and pi . B < 0. For any
// X >= 0, pi . (A X) >= 0 then, so A X = B cannot hold. The first to the rounding of its terms,
// the second beyond it (kCertainSign): within the tolerance, multipliers that miss by 1e-10 of
// their terms prove nothing, and ill-conditioned problems with plans were called infeasible.
// pi are the first search's last multipliers, c_B times the inverse basis, solved from the data:
// minus the sum of the inverse basis' rows of the artificial variables left basic. A row whose artificial variable is zero and which has no non-zero entry in the
// problem's columns is left out: it belongs to an equation that follows from others, its row of
// the inverse is a dependence among the equations, which adds nothing to pi . A or pi . B but,
// among equations of very different sizes, terms large enough to drown the certificate.
// The sums pi . A_j and pi . B are measured against their terms |pi_i| times the data.
std::string TSimpTable::InfeasibleDoubt() const {
    const std::int32_t n = VarCount;
    // The costs of the basis variables, those of the dependence rows left out, and pi solved from
    // them on the data: pi B = c_B, backward stable, so pi is exact for a basis within some 1e-19
    // of B, where the tableau's inverse basis carries the rounding of every step.
    std::vector<std::vector<Wide>> solved(1, std::vector<Wide>(static_cast<std::size_t>(EqCount)));
    for (std::int32_t r = 0; r < EqCount; ++r) {
        const auto& row = Rows[FirstRow + r];
        const std::int32_t k = BasisNumber(row);
        if (k <= n) continue;
        bool dependence = std::fabs(row[2]) <= EntryZero(k, 0);
        for (std::int32_t j = 1; j <= n && dependence; ++j)
            dependence = std::fabs(row[j + 2]) <= EntryZero(k, j);
        if (!dependence) solved.front()[r] = row[1];
    }
    if (!SolveWithBasis(true, solved, nullptr))
        return Tr("  Проверка недопустимости: базис по данным задачи вырожден ");
    const std::vector<Wide>& pi = solved.front();
    std::vector<Wide> size(static_cast<std::size_t>(EqCount));  // |pi_i|, the terms of pi . A_j
    for (std::int32_t i = 0; i < EqCount; ++i) size[i] = std::fabs(pi[i]);
    const Wide scale = MultiplierScale(pi);
    for (std::int32_t j = 1; j <= n; ++j) {
        Wide sum = 0.0;
        Wide terms = 0.0;
        for (std::int32_t i = 0; i < EqCount; ++i) {
            sum += pi[i] * m_loadedA[i][j - 1];
            terms += size[i] * std::fabs(m_loadedA[i][j - 1]);
        }
        if (!(sum >= -kCertainSign * std::max(terms, scale * m_units[j]))) {
            return Fill(
                Tr("  Проверка недопустимости: множители уравнений дают столбцу %1 отрицательную "
                   "сумму "),
                {Variable(static_cast<std::size_t>(j))});
        }
    }
    Wide value = 0.0;
    Wide terms = 0.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        value += pi[i] * m_loadedB[i];
        terms += size[i] * std::fabs(m_loadedB[i]);
    }
    if (value < -kCertainSign * terms) return {};
    return Tr(
        "  Проверка недопустимости: множители уравнений не дают противоречия с правыми "
        "частями ");
}

// Whether column j of the current tableau is what the data say: B t_j = A_j, with B the loaded
// columns of the basis variables, in every kept equation within the tolerance of the check.
bool TSimpTable::ColumnChecks(std::int32_t j) const {
    const Wide tolerance = CheckTolerance(Settings);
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
        if (!(std::fabs(sum) <= tolerance * terms)) return false;
    }
    return true;
}

// An optimal plan is confirmed when every column of the last tableau checks on the data (so its
// deltas, computed from those columns, are the problem's), no delta is below zero beyond both the
// tolerance of the check of its terms and the tableau's tolerance, and no column without a
// positive entry has a delta below zero beyond that of its terms: the objective would grow without
// bound along it, whatever the tableau's tolerance made of the delta.
std::string TSimpTable::OptimalDoubt() const {
    const Wide tolerance = CheckTolerance(Settings);
    const std::vector<double> rowZeros = RowZeros();
    const std::vector<double> zeros = DeltaZeros();
    // The multipliers of the basis from the data, y B = c_B: the deltas y A_j - c_j they give do
    // not inherit the rounding of the tableau's columns, which on an ill-conditioned basis can
    // pass ColumnChecks and still leave a delta with the wrong sign. The solve is backward
    // stable (y is exact for a basis within some 1e-19 of B), so these deltas must not be below
    // zero beyond the rounding of their terms (kCertainSign): one within the tolerance but beyond
    // that is a better plan the tableau's rounding hid.
    std::vector<std::vector<Wide>> solved(1, std::vector<Wide>(static_cast<std::size_t>(EqCount)));
    for (std::int32_t i = 0; i < EqCount; ++i) solved.front()[i] = Rows[FirstRow + i][1];
    const bool duals = SolveWithBasis(true, solved, nullptr);
    const std::vector<Wide>& y = solved.front();
    const Wide residue =
        duals ? 64 * EqCount * std::numeric_limits<Wide>::epsilon() * MultiplierScale(y) : 0.0;
    for (std::int32_t j = 1; j <= ColTotal; ++j) {
        const std::string column = Variable(static_cast<std::size_t>(j));
        if (!ColumnChecks(j)) {
            return Fill(Tr("  Проверка оптимальности: столбец %1 последней таблицы не "
                           "согласуется с данными задачи "),
                        {column});
        }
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
        if (delta < -tolerance * terms && (!positive || delta < -zeros[j])) {
            return Fill(Tr("  Проверка оптимальности: оценка столбца %1 отрицательна (%2) "),
                        {column, Figure(delta)});
        }
        if (!duals) continue;
        Wide fromData = -static_cast<Wide>(Costs[j - 1]);
        Wide dataTerms = std::fabs(fromData);
        for (std::int32_t r = 0; r < EqCount; ++r) {
            const Wide term = y[r] * m_loadedA[static_cast<std::size_t>(m_equations[r])]
                                              [static_cast<std::size_t>(j - 1)];
            fromData += term;
            dataTerms += std::fabs(term);
        }
        // Where the delta's terms are residues of the solve too (the multipliers of the equations
        // of the column are zero but for rounding, and so is a basic column's delta), a few
        // LDBL_EPSILON of the multipliers' size in the column's unit is no sign.
        if (fromData < -kCertainSign * dataTerms && fromData < -residue * m_units[j]) {
            return Fill(Tr("  Проверка оптимальности: оценка столбца %1 по данным задачи "
                           "отрицательна (%2) "),
                        {column, Figure(fromData)});
        }
    }
    if (!duals) {
        return Tr("  Проверка оптимальности: базис по данным задачи вырожден ");
    }
    return VertexDoubt();
}

// The plan read off the tableau meets the equations within the tolerance, but on an
// ill-conditioned basis that leaves room for a plan far from the basis' own vertex, which may
// not be a plan at all: the exact problem can be infeasible with a plan of ours that meets every
// equation to 1e-10. So the vertex is solved from the data, B x_B = b on the kept equations, and
// must be non-negative and meet the equations the first search dropped, both to the rounding of
// the typed numbers (kCertainSign). The solve is backward stable: its vertex is exact for a basis
// within some 1e-19 of B, so a vertex that passes is the plan of a problem within that rounding.
// One that fails on a basis so ill-conditioned that the solve's own rounding reaches kCertainSign
// fails for want of a certificate, which is what the warning says.
std::string TSimpTable::VertexDoubt() const {
    std::vector<std::vector<Wide>> solved(1, std::vector<Wide>(static_cast<std::size_t>(EqCount)));
    for (std::int32_t r = 0; r < EqCount; ++r)
        solved.front()[r] = m_loadedB[static_cast<std::size_t>(m_equations[r])];
    if (!SolveWithBasis(false, solved, nullptr))
        return Tr("  Проверка оптимальности: базис по данным задачи вырожден ");
    std::vector<Wide> x(static_cast<std::size_t>(VarCount) + 1, 0.0);
    // The vertex's largest entry in the units of the variables: an entry below zero that is a
    // residue of the solve (a zero of a degenerate vertex comes out as 1e-20, and so may the terms
    // of the equations it is in) is measured against it.
    Wide largest = 0.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        const std::int32_t k = BasisNumber(Rows[FirstRow + i]);
        x[k] = solved.front()[i];
        largest = std::max<Wide>(largest, std::fabs(x[k]) * m_units[k]);
    }
    std::vector<Wide> scales(m_loadedA.size());
    std::vector<bool> kept(m_loadedA.size(), false);
    for (const std::int32_t e : m_equations) kept[static_cast<std::size_t>(e)] = true;
    for (std::size_t i = 0; i < m_loadedA.size(); ++i) {
        Wide lhs = 0.0;
        Wide scale = std::fabs(static_cast<Wide>(m_loadedB[i]));
        Wide unit = 0.0;  // the equation's largest |a_ij| / u_j
        for (std::int32_t j = 1; j <= VarCount; ++j) {
            const double a = m_loadedA[i][j - 1];
            const Wide term = x[j] * a;
            lhs += term;
            scale += std::fabs(term);
            if (std::isfinite(a)) unit = std::max<Wide>(unit, std::fabs(a) / m_units[j]);
        }
        scales[i] = scale;
        const Wide residue = std::fabs(lhs - m_loadedB[i]);
        // where the equation's terms are residues of the solve too (its variables are zeros of
        // a degenerate vertex), a few LDBL_EPSILON per equation of the vertex's size is no miss
        const Wide solve = 64 * EqCount * std::numeric_limits<Wide>::epsilon() * unit * largest;
        if (!kept[i] && !(residue <= kCertainSign * scale) && !(residue <= solve)) {
            return Fill(Tr("  Проверка оптимальности: вершина базиса по данным задачи не "
                           "удовлетворяет уравнению %1, невязка %2 от его масштаба при допуске "
                           "%3 "),
                        {std::to_string(i + 1), Residue(residue, scale), Figure(kCertainSign)});
        }
    }
    for (std::int32_t k = 1; k <= VarCount; ++k) {
        if (x[k] >= 0) continue;
        Wide size = 0.0;  // the value of x_k that would show in one of its equations
        for (std::size_t i = 0; i < m_loadedA.size(); ++i) {
            const double a = m_loadedA[i][k - 1];
            if (a != 0 && std::isfinite(a)) size = std::max(size, scales[i] / std::fabs(a));
        }
        if (!(x[k] >= -kCertainSign * std::max(size, largest / m_units[k]))) {
            return Fill(Tr("  Проверка оптимальности: вершина базиса по данным задачи имеет "
                           "%1 = %2 "),
                        {Variable(static_cast<std::size_t>(k)), Figure(x[k])});
        }
    }
    return {};
}

// "Задача не разрешима" is confirmed by the ray of the column K that ended the search, checked on
// the data: d_K = 1 and the basis variables d_B that solve B d_B = -A_K on the data. It must be a
// direction along which the equations hold, no variable decreases (d >= 0 within the tolerance of
// the equations it is in) and the objective grows (C . d > 0 beyond the tolerance of its terms);
// the plan it starts from must check out. The kept equations hold along d_B to the rounding of
// the solve; an equation the first search dropped as redundant must hold to the rounding of the
// typed numbers (kCertainSign), not merely within the tolerance: what it misses by grows without
// bound along the ray, so one that follows from the others only within the tolerance (two
// equations that differ in the eleventh digit) bounds the objective after all.
std::string TSimpTable::UnboundedDoubt() const {
    // the first search's objective, minus a sum of non-negative variables, has no ray
    if (IsFirstSearch())
        return Tr("  Проверка луча: у первого этапа нет луча неограниченного роста ");
    if (std::string fault = PlanFault(); !fault.empty()) return fault;
    const Wide tolerance = CheckTolerance(Settings);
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
    if (column == 0) {
        return Tr(
            "  Проверка луча: нет столбца с отрицательной оценкой без положительных "
            "элементов ");
    }
    // The ray from the data, B d_B = -A_K: on an ill-conditioned basis the tableau's column can
    // meet A d = 0 within the tolerance and still point where the exact data have no ray.
    // The solve's own rounding, the condition of B times LDBL_EPSILON of the solution per
    // equation, bounds how far d_B may be from the exact ray: the ray is known when that bound is
    // within the tolerance of its largest entry, and the gain must exceed what the bound can take
    // off it. A basis so ill-conditioned that the bound is larger says nothing of the exact ray.
    std::vector<std::vector<Wide>> solved(1, std::vector<Wide>(static_cast<std::size_t>(EqCount)));
    for (std::int32_t r = 0; r < EqCount; ++r) {
        solved.front()[r] = -static_cast<Wide>(m_loadedA[static_cast<std::size_t>(m_equations[r])]
                                                        [static_cast<std::size_t>(column - 1)]);
    }
    Wide condition = 0.0;
    if (!SolveWithBasis(false, solved, &condition))
        return Tr("  Проверка луча: базис по данным задачи вырожден ");
    const std::vector<Wide>& fromData = solved.front();  // after the solve: it adds columns
    // in the units of the variables
    Wide largest = m_units[column];  // d_K
    for (std::int32_t i = 0; i < EqCount; ++i) {
        largest = std::max<Wide>(largest,
                                 std::fabs(fromData[i]) * m_units[BasisNumber(Rows[FirstRow + i])]);
    }
    const Wide uncertain = condition * EqCount * std::numeric_limits<Wide>::epsilon() * largest;
    if (!(uncertain <= tolerance * largest)) {
        return Fill(Tr("  Проверка луча: базис по данным задачи плохо обусловлен (%1) "),
                    {Figure(condition)});
    }
    std::vector<Wide> ray(static_cast<std::size_t>(VarCount) + 1, 0.0);
    std::vector<Wide> bound(static_cast<std::size_t>(VarCount) + 1, 0.0);
    ray[column] = 1.0;
    for (std::int32_t i = 0; i < EqCount; ++i) {
        ray[BasisNumber(Rows[FirstRow + i])] += fromData[i];
        bound[BasisNumber(Rows[FirstRow + i])] =
            uncertain / m_units[BasisNumber(Rows[FirstRow + i])];
    }
    std::vector<Wide> scales(m_loadedA.size());
    for (std::size_t i = 0; i < m_loadedA.size(); ++i) {
        Wide sum = 0.0;
        Wide terms = 0.0;
        Wide slack = 0.0;  // what the bound of d_B can take or add to the terms
        Wide size = 0.0;   // the equation's size along a ray of the ray's size in the units
        for (std::int32_t j = 1; j <= VarCount; ++j) {
            const double a = m_loadedA[i][j - 1];
            const Wide term = ray[j] * a;
            sum += term;
            terms += std::fabs(term);
            slack += bound[j] * std::fabs(a);
            if (std::isfinite(a)) size = std::max<Wide>(size, std::fabs(a) / m_units[j]);
        }
        size *= largest;
        scales[i] = terms + slack;
        // The kept equations hold to the rounding of the solve, whatever the condition of B; what
        // an equation that follows from them misses along the computed ray is what it misses as
        // typed, and is measured against the equation's size along the ray, not against the terms
        // alone, which are residues of the solve where the ray leaves the equation's variables.
        if (!(std::fabs(sum) <= kCertainSign * std::max(terms, size))) {
            return Fill(Tr("  Проверка луча: уравнение %1 нарушается вдоль луча, невязка %2 от "
                           "его масштаба при допуске %3 "),
                        {std::to_string(i + 1), Residue(std::fabs(sum), std::max(terms, size)),
                         Figure(kCertainSign)});
        }
    }
    // A variable that decreases along the ray: along it the variable goes below zero without
    // bound, however small its part of the ray in the units of the equations it is in. Only a
    // residue of the solve (within its bound) or of the typed numbers is no decrease.
    for (std::int32_t k = 1; k <= VarCount; ++k) {
        if (ray[k] + bound[k] >= 0) continue;
        Wide size = 0.0;
        for (std::size_t i = 0; i < m_loadedA.size(); ++i) {
            const double a = m_loadedA[i][k - 1];
            if (a != 0 && std::isfinite(a)) size = std::max(size, scales[i] / std::fabs(a));
        }
        if (!(ray[k] + bound[k] >= -kCertainSign * size)) {
            return Fill(Tr("  Проверка луча: %1 убывает вдоль луча "),
                        {Variable(static_cast<std::size_t>(k))});
        }
    }
    Wide gain = 0.0;
    Wide terms = 0.0;
    Wide unsure = 0.0;  // what the bound of d_B can take off the gain
    for (std::int32_t j = 1; j <= VarCount; ++j) {
        const Wide term = ray[j] * Costs[j - 1];
        gain += term;
        terms += std::fabs(term);
        unsure += bound[j] * std::fabs(Costs[j - 1]);
    }
    if (gain - unsure > tolerance * terms) return {};
    return Tr("  Проверка луча: целевая функция не растёт вдоль луча сверх допуска ");
}

}  // namespace simplex
