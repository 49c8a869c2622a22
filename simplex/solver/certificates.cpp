// TSimpTable: the answer of a search and the checks of its ending against the data as loaded, in
// extended precision: the plan against the equations (CheckPlan) and the certificate of each
// ending (Unconfirmed).
#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>

#include "simplex/solver/simp_table_internal.h"

namespace simplex {

using table_internal::BasisNumber;
using table_internal::Store;
using table_internal::Wide;

namespace {

// The relative rounding allowed in the checks of a search's ending against the data (CheckPlan
// and the certificates) where a value must be zero or not negative: far above what rounding
// leaves on problems of the form's size, far below any genuine value.
constexpr Wide kCheckTolerance = 1e-7L;
// The part of its terms by which a value whose sign a certificate rests on must be negative or
// positive: a hundred times the rounding of the typed numbers into floats (some 1e-16 of each
// term) and far more than that of the check's own sums in extended precision, so that the sign is
// that of the problem as typed.
constexpr Wide kCertainSign = 1e-14L;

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

}  // namespace simplex
