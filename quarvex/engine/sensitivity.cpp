#include "quarvex/engine/sensitivity.h"

#include "quarvex/engine/key_element.h"

namespace {

const CFraction kZero{0};
const CFraction kMinusOne{-1};

bool IsNegative(const CFraction& value) { return value < kZero; }
bool IsPositive(const CFraction& value) { return value > kZero; }

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The store's row i as the build left it: the sense its slack column gives it (+1 for "<=",
// -1 for ">=", none for "=").
CRowSense StoreSense(const CProblemStore& start, int i) {
    const int n = start.m_nVariables;
    for (int k = n + 1; k <= n + start.m_nSlack; ++k) {
        const CFraction& entry = start.m_table[i][k + 1];
        if (IsPositive(entry)) return CRowSense::LessEqual;
        if (IsNegative(entry)) return CRowSense::GreaterEqual;
    }
    return CRowSense::Equal;
}

CRowSense Reversed(CRowSense sense) {
    switch (sense) {
        case CRowSense::LessEqual: return CRowSense::GreaterEqual;
        case CRowSense::GreaterEqual: return CRowSense::LessEqual;
        case CRowSense::Equal: break;
    }
    return CRowSense::Equal;
}

// The final table as the analysis reads it, on a copy that the exchange of artificial variables
// may step on. Costs are those of the problem in the table's maximisation form, 0 for artificial
// variables.
class CFinalBasis {
public:
    CFinalBasis(const CProblemStore& start, const CProblemStore& final)
        : m_start(start), m_table(final) {}

    const CProblemStore& Table() const { return m_table; }
    int Rows() const { return m_table.m_nEquations; }
    int Columns() const { return m_table.m_nColumns; }
    int Basic(int r) const { return m_table.m_basis[At(r)]; }
    const CFraction& Value(int r) const { return m_table.m_table[r][1]; }
    const CFraction& Entry(int r, int k) const { return m_table.m_table[r][k + 1]; }
    bool IsArtificial(int k) const { return m_table.IsArtificial(k); }

    CFraction Cost(int k) const { return IsArtificial(k) ? kZero : m_start.m_table[0][k + 1]; }

    // c_B B^-1 e_i: the dual value of the table's row i. Column i of B^-1 is the final column of
    // the variable that was basic in row i at the start.
    CFraction Dual(int i) const {
        const int unit = m_start.m_basis[At(i)];
        CFraction sum;
        for (int r = 1; r <= Rows(); ++r) sum = MultiplyAdd(sum, Cost(Basic(r)), Entry(r, unit));
        return sum;
    }

    // c_B B^-1 A_k - c_k, from the final column B^-1 A_k.
    CFraction Estimate(int k) const {
        CFraction sum;
        for (int r = 1; r <= Rows(); ++r) sum = MultiplyAdd(sum, Cost(Basic(r)), Entry(r, k));
        return sum - Cost(k);
    }

    // The first column of the problem (own or slack) with a negative estimate, or 0.
    int NegativeEstimate() const {
        for (int k = 1; k <= Columns(); ++k)
            if (!IsArtificial(k) && IsNegative(Estimate(k))) return k;
        return 0;
    }

    // Moves to a basis of the same plan whose estimates are all non-negative without M (see the
    // header). Returns false when no such basis could be reached, which an optimal plan rules out.
    bool ExchangeArtificials() {
        for (int r = 1; r <= Rows(); ++r) {
            if (!IsArtificial(Basic(r))) continue;
            for (int k = 1; k <= Columns(); ++k) {
                if (IsArtificial(k) || IsZero(Entry(r, k))) continue;
                Pivot(m_table, k, r);  // the row's value is 0: the plan stays as it is
                break;
            }
        }
        // Bland's rule cannot cycle, so this ends; every step has length 0, since a longer one
        // would raise the objective above the optimum.
        while (const int k = NegativeEstimate()) {
            int row = 0;
            CFraction best;
            for (int r = 1; r <= Rows(); ++r) {
                if (!IsPositive(Entry(r, k))) continue;
                const CFraction ratio = Value(r) / Entry(r, k);
                if (row == 0 || ratio < best || (ratio == best && Basic(r) < Basic(row))) {
                    row = r;
                    best = ratio;
                }
            }
            if (row == 0) return false;
            Pivot(m_table, k, row);
        }
        return true;
    }

private:
    const CProblemStore& m_start;
    CProblemStore m_table;
};

// The table holds an optimal plan of the problem: no basic variable negative, every artificial
// variable 0, no estimate negative.
bool IsOptimalPlan(const CProblemStore& final) {
    for (int r = 1; r <= final.m_nEquations; ++r) {
        const CFraction& value = final.m_table[r][1];
        if (IsNegative(value)) return false;
        if (final.IsArtificial(final.m_basis[At(r)]) && !IsZero(value)) return false;
    }
    for (int k = 1; k <= final.m_nColumns; ++k)
        if (IsNegative(final.Estimate(k))) return false;
    return true;
}

// Narrows [low, high] of a step t by the bound t * step >= -value (a basic value that has to stay
// non-negative), or t * step = 0 for an artificial variable, which has to stay 0.
void NarrowByRow(const CFraction& value, const CFraction& step, bool mustStayZero, CRangeBound& low,
                 CRangeBound& high) {
    if (IsZero(step)) return;
    const CFraction limit = mustStayZero ? kZero : (kMinusOne * value) / step;
    if (mustStayZero || IsPositive(step))
        if (!low || limit > *low) low = limit;
    if (mustStayZero || IsNegative(step))
        if (!high || limit < *high) high = limit;
}

// [low, high] of the table's form moved by `base` and, when the typed value is the negation of
// the table's, negated and swapped.
void TypedRange(const CFraction& base, const CRangeBound& low, const CRangeBound& high,
                bool negated, CRangeBound& typedLow, CRangeBound& typedHigh) {
    auto shift = [&base](const CRangeBound& t) -> CRangeBound {
        if (!t) return std::nullopt;
        return base + *t;
    };
    CRangeBound lo = shift(low), hi = shift(high);
    if (!negated) {
        typedLow = std::move(lo);
        typedHigh = std::move(hi);
        return;
    }
    typedLow = hi ? CRangeBound(kMinusOne * *hi) : std::nullopt;
    typedHigh = lo ? CRangeBound(kMinusOne * *lo) : std::nullopt;
}

}  // namespace

std::optional<CSensitivity> AnalyseSensitivity(const CProblemStore& start,
                                               const CProblemStore& final) {
    if (!IsOptimalPlan(final)) return std::nullopt;
    CFinalBasis basis(start, final);
    bool artificialBasic = false;
    for (int r = 1; r <= basis.Rows(); ++r)
        artificialBasic = artificialBasic || basis.IsArtificial(basis.Basic(r));
    if (artificialBasic && basis.NegativeEstimate() != 0 && !basis.ExchangeArtificials())
        return std::nullopt;

    const int m = basis.Rows();
    const int n = start.m_nVariables;
    const bool min = start.IsMin();
    CSensitivity report;
    for (int r = 1; r <= m; ++r)
        report.m_bDegenerate = report.m_bDegenerate || IsZero(basis.Value(r));

    // f* is F for Max and -F for Min; a negated row has b_i = -b'_i. So df*/db_i is the table's
    // dual value times both signs.
    for (int i = 1; i <= m; ++i) {
        const bool negated = start.m_negatedRows[At(i)];
        const CFraction rowSign = negated ? kMinusOne : CFraction(1);
        const CFraction goalSign = min ? kMinusOne : CFraction(1);
        CConstraintSensitivity row;
        row.m_nRow = i;
        const CRowSense sense = StoreSense(start, i);
        row.m_sense = negated ? Reversed(sense) : sense;
        row.m_shadowPrice = goalSign * rowSign * basis.Dual(i);
        const CFraction& rhs = start.m_table[i][1];
        row.m_rhs = rowSign * rhs;
        // b' + t e_i moves the basic values by t B^-1 e_i.
        const int unit = start.m_basis[At(i)];
        CRangeBound low, high;
        for (int r = 1; r <= m; ++r)
            NarrowByRow(basis.Value(r), basis.Entry(r, unit), basis.IsArtificial(basis.Basic(r)),
                        low, high);
        TypedRange(rhs, low, high, negated, row.m_rhsLow, row.m_rhsHigh);
        report.m_constraints.push_back(std::move(row));
    }

    std::vector<CFraction> estimates(At(basis.Columns() + 1));
    std::vector<bool> basic(At(basis.Columns() + 1), false);
    for (int r = 1; r <= m; ++r) basic[At(basis.Basic(r))] = true;
    for (int k = 1; k <= basis.Columns(); ++k)
        if (!basis.IsArtificial(k) && !basic[At(k)]) estimates[At(k)] = basis.Estimate(k);

    for (int j = 1; j <= n; ++j) {
        CVariableSensitivity variable;
        variable.m_nColumn = j;
        variable.m_bBasic = basic[At(j)];
        const CFraction& cost = start.m_table[0][j + 1];  // the maximisation form's c'_j
        variable.m_cost = min ? kMinusOne * cost : cost * CFraction(1);
        CRangeBound low, high;  // of the change of c'_j
        if (!variable.m_bBasic) {
            // Raising c'_j lowers its estimate; the basis stays optimal while it is >= 0.
            high = estimates[At(j)];
            variable.m_reducedCost = min ? estimates[At(j)] : kMinusOne * estimates[At(j)];
        } else {
            int row = 1;
            while (basis.Basic(row) != j) ++row;
            variable.m_value = basis.Value(row) * CFraction(1);  // in canonical form
            // A change d of c'_j moves the estimate of every non-basic column k by d * a_rk.
            for (int k = 1; k <= basis.Columns(); ++k) {
                if (basis.IsArtificial(k) || basic[At(k)]) continue;
                NarrowByRow(estimates[At(k)], basis.Entry(row, k), false, low, high);
            }
        }
        TypedRange(cost, low, high, min, variable.m_costLow, variable.m_costHigh);
        report.m_variables.push_back(std::move(variable));
    }
    return report;
}

std::optional<CSensitivity> SensitivityOf(const CBigMRun& run) {
    const CRunOutcome outcome = run.Outcome();
    if (outcome != CRunOutcome::Unique && outcome != CRunOutcome::Many) return std::nullopt;
    return AnalyseSensitivity(run.StartingTable(), run.Store());
}
