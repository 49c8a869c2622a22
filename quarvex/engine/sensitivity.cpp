#include "quarvex/engine/sensitivity.h"

#include <gmp.h>

#include <memory>

#include "quarvex/engine/integer_rows.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/numbers/fraction_gmp.h"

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

// A GMP integer of the report's own.
class CInteger {
public:
    CInteger() { mpz_init(z); }
    ~CInteger() { mpz_clear(z); }
    CInteger(const CInteger&) = delete;
    CInteger& operator=(const CInteger&) = delete;
    mpz_t z;
};

// A value as num / den with den > 0, not reduced.
struct CQuotient {
    CInteger num, den;
    void Set(const CFraction& value) {
        if (value.IsZeroTriple()) {  // the arithmetic's zero, which has no denominator
            mpz_set_ui(num.z, 0);
            mpz_set_ui(den.z, 1);
            return;
        }
        FractionToIntegers(value, num.z, den.z);
    }
};

// The final table as the analysis reads it, on a copy only when the exchange of artificial
// variables has to step. Costs are those of the problem in the table's maximisation form, 0 for
// artificial variables.
class CFinalBasis {
public:
    CFinalBasis(const CProblemStore& start, const CProblemStore& final)
        : m_start(start), m_final(&final) {
        FindArtificialRows();
    }

    int Rows() const { return m_final->m_nEquations; }
    int Columns() const { return m_final->m_nColumns; }
    int Basic(int r) const { return m_final->m_basis[At(r)]; }
    const CFraction& Value(int r) const { return m_final->m_table[r][1]; }
    const CFraction& Entry(int r, int k) const { return m_final->m_table[r][k + 1]; }
    bool IsArtificial(int k) const { return m_final->IsArtificial(k); }
    bool HasArtificialBasic() const { return !m_artificialRows.empty(); }

    CFraction Cost(int k) const { return IsArtificial(k) ? kZero : m_start.m_table[0][k + 1]; }

    // c_B B^-1 e_i: the dual value of the table's row i. Column i of B^-1 is the final column of
    // the variable u that was basic in row i at the start, whose estimate is y_i - c_u.
    CFraction Dual(int i) const {
        const int unit = m_start.m_basis[At(i)];
        return Estimate(unit) + Cost(unit);
    }

    // c_B B^-1 A_k - c_k with the costs M left out, in canonical form. The table's index row
    // takes the artificial variables at -M: those still basic add M times their row to it, and
    // an artificial column's own cost M.
    CFraction Estimate(int k) const {
        CFraction sum = m_final->Estimate(k) * CFraction(1);
        if (m_bIndexRowFree) return sum;
        for (int r : m_artificialRows) sum = MultiplyAdd(sum, BIG_M, Entry(r, k));
        if (IsArtificial(k)) sum = sum - BIG_M;
        return sum;
    }

    // The first column of the problem (own or slack) with a negative estimate, or 0.
    int NegativeEstimate() const {
        for (int k = 1; k <= Columns(); ++k)
            if (!IsArtificial(k) && IsNegative(Estimate(k))) return k;
        return 0;
    }

    // Moves to a basis of the same plan whose estimates are all non-negative without M (see the
    // header), on a copy of the table whose index row holds those estimates, stepped as integer
    // rows. Returns false when no such basis could be reached, which an optimal plan rules out.
    bool ExchangeArtificials(const std::function<bool()>& goOn) {
        m_copy = std::make_unique<CProblemStore>(*m_final);
        const int index = m_copy->IndexRow();
        for (int k = 1; k <= Columns(); ++k) m_copy->m_table[index][k + 1] = Estimate(k);
        bool reached = true;
        {
            CIntegerRows rows(*m_copy, CRowsForm::Tableau);
            if (goOn) rows.SetInterrupt(goOn);
            for (int r = 1; r <= Rows(); ++r) {
                if (!IsArtificial(rows.Basic(r))) continue;
                for (int k = 1; k <= Columns(); ++k) {
                    if (IsArtificial(k) || rows.Sign(r, k + 1) == 0) continue;
                    rows.Pivot(k, r);  // the row's value is 0: the plan stays as it is
                    break;
                }
            }
            // Bland's rule cannot cycle, so this ends; every step has length 0, since a longer
            // one would raise the objective above the optimum.
            for (;;) {
                int k = 1;
                while (k <= Columns() && (IsArtificial(k) || rows.Sign(index, k + 1) >= 0)) ++k;
                if (k > Columns()) break;
                int row = 0;
                for (int r = 1; r <= Rows(); ++r) {
                    if (rows.Sign(r, k + 1) <= 0) continue;
                    if (row != 0) {
                        const int order = rows.CompareRatios(r, row, k);
                        if (order > 0 || (order == 0 && rows.Basic(r) > rows.Basic(row))) continue;
                    }
                    row = r;
                }
                if (row == 0) {
                    reached = false;
                    break;
                }
                rows.Pivot(k, row);
            }
            if (reached) rows.WriteBack(*m_copy);
        }
        if (!reached) return false;
        m_final = m_copy.get();
        m_bIndexRowFree = true;
        FindArtificialRows();
        return true;
    }

private:
    void FindArtificialRows() {
        m_artificialRows.clear();
        for (int r = 1; r <= Rows(); ++r)
            if (IsArtificial(Basic(r))) m_artificialRows.push_back(r);
    }

    const CProblemStore& m_start;
    const CProblemStore* m_final;
    std::unique_ptr<CProblemStore> m_copy;  // the table the exchange stepped to
    bool m_bIndexRowFree = false;           // the index row is that of the costs M left out
    std::vector<int> m_artificialRows;      // rows whose basic variable is artificial
};

// One side of a range: the bound that the ratio tests keep, as they are offered. A test of a
// basic value v with step s (t * s >= -v) offers -v / s; an artificial variable, which has to
// stay 0, offers 0 to both sides. Offers are compared as cross products; only the one kept
// becomes a fraction, the same canonical one that the division -v / s gives.
class CRangeSide {
public:
    // `low`: the side keeps the largest offer, else the smallest.
    explicit CRangeSide(bool low) : m_bLow(low) {}

    // -value / step, for a step that is not zero.
    void Offer(const CQuotient& value, const CQuotient& step) {
        // -(v.num * s.den) / (v.den * s.num), the denominator made positive.
        mpz_mul(m_num.z, value.num.z, step.den.z);
        mpz_mul(m_den.z, value.den.z, step.num.z);
        if (mpz_sgn(m_den.z) > 0)
            mpz_neg(m_num.z, m_num.z);
        else
            mpz_neg(m_den.z, m_den.z);
        Keep();
    }
    void OfferZero() {
        mpz_set_ui(m_num.z, 0);
        mpz_set_ui(m_den.z, 1);
        Keep();
    }
    CRangeBound Bound() const {
        if (!m_bAny) return std::nullopt;
        return FractionFromIntegers(m_bestNum.z, m_bestDen.z);
    }

private:
    void Keep() {
        if (m_bAny) {
            mpz_mul(m_left.z, m_num.z, m_bestDen.z);
            mpz_mul(m_right.z, m_bestNum.z, m_den.z);
            const int order = mpz_cmp(m_left.z, m_right.z);
            if (m_bLow ? order <= 0 : order >= 0) return;
        }
        mpz_swap(m_bestNum.z, m_num.z);
        mpz_swap(m_bestDen.z, m_den.z);
        m_bAny = true;
    }

    const bool m_bLow;
    bool m_bAny = false;
    CInteger m_num, m_den, m_bestNum, m_bestDen, m_left, m_right;
};

// Narrows [low, high] of a step t by the bound t * step >= -value (a basic value that has to stay
// non-negative), or t * step = 0 for an artificial variable, which has to stay 0.
void NarrowByRow(const CQuotient& value, const CFraction& step, bool mustStayZero,
                 CQuotient& scratch, CRangeSide& low, CRangeSide& high) {
    const int sign = SignOf(step);
    if (sign == 0) return;
    if (mustStayZero) {
        low.OfferZero();
        high.OfferZero();
        return;
    }
    scratch.Set(step);
    (sign > 0 ? low : high).Offer(value, scratch);
}

void Check(const std::function<bool()>& goOn) {
    if (goOn && !goOn()) throw CStepInterrupted{};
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

std::optional<CSensitivity> AnalyseSensitivity(const CProblemStore& start,
                                               const CProblemStore& final,
                                               const std::function<bool()>& goOn) {
    UseFractionAllocation();
    if (!IsOptimalPlan(final)) return std::nullopt;
    CFinalBasis basis(start, final);
    if (basis.HasArtificialBasic() && basis.NegativeEstimate() != 0 &&
        !basis.ExchangeArtificials(goOn))
        return std::nullopt;

    const int m = basis.Rows();
    const int n = start.m_nVariables;
    const bool min = start.IsMin();
    CSensitivity report;
    std::vector<CQuotient> values(At(m + 1));
    for (int r = 1; r <= m; ++r) {
        report.m_bDegenerate = report.m_bDegenerate || IsZero(basis.Value(r));
        values[At(r)].Set(basis.Value(r));
    }
    CQuotient step;

    // f* is F for Max and -F for Min; a negated row has b_i = -b'_i. So df*/db_i is the table's
    // dual value times both signs.
    for (int i = 1; i <= m; ++i) {
        Check(goOn);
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
        CRangeSide low(true), high(false);
        for (int r = 1; r <= m; ++r)
            NarrowByRow(values[At(r)], basis.Entry(r, unit), basis.IsArtificial(basis.Basic(r)),
                        step, low, high);
        TypedRange(rhs, low.Bound(), high.Bound(), negated, row.m_rhsLow, row.m_rhsHigh);
        report.m_constraints.push_back(std::move(row));
    }

    // The estimates of the non-basic columns of the problem, as fractions and as quotients.
    std::vector<CFraction> estimates(At(basis.Columns() + 1));
    std::vector<CQuotient> estimateQuotients(At(basis.Columns() + 1));
    std::vector<bool> basic(At(basis.Columns() + 1), false);
    std::vector<int> rowOf(At(basis.Columns() + 1), 0);
    for (int r = 1; r <= m; ++r) {
        basic[At(basis.Basic(r))] = true;
        rowOf[At(basis.Basic(r))] = r;
    }
    std::vector<int> nonBasic;
    for (int k = 1; k <= basis.Columns(); ++k) {
        if (basis.IsArtificial(k) || basic[At(k)]) continue;
        estimates[At(k)] = basis.Estimate(k);
        estimateQuotients[At(k)].Set(estimates[At(k)]);
        nonBasic.push_back(k);
    }

    for (int j = 1; j <= n; ++j) {
        Check(goOn);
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
            const int row = rowOf[At(j)];
            variable.m_value = basis.Value(row) * CFraction(1);  // in canonical form
            // A change d of c'_j moves the estimate of every non-basic column k by d * a_rk.
            CRangeSide lowSide(true), highSide(false);
            for (int k : nonBasic)
                NarrowByRow(estimateQuotients[At(k)], basis.Entry(row, k), false, step, lowSide,
                            highSide);
            low = lowSide.Bound();
            high = highSide.Bound();
        }
        TypedRange(cost, low, high, min, variable.m_costLow, variable.m_costHigh);
        report.m_variables.push_back(std::move(variable));
    }
    return report;
}

bool HasSensitivity(const CBigMRun& run) {
    const CRunOutcome outcome = run.Outcome();
    return (outcome == CRunOutcome::Unique || outcome == CRunOutcome::Many) &&
           IsOptimalPlan(run.Store());
}

std::optional<CSensitivity> SensitivityOf(const CBigMRun& run, const std::function<bool()>& goOn) {
    if (!HasSensitivity(run)) return std::nullopt;
    return AnalyseSensitivity(run.StartingTable(), run.Store(), goOn);
}
