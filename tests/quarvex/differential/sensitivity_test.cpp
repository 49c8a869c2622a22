// The sensitivity report of the big-M run against two references that never look at the big-M
// table: the textbook computation from the optimal basis of the typed problem (B^-1 by exact
// Gauss-Jordan elimination of the typed matrix with one slack column per inequality), and the
// report of glpsol --ranges.
//
// On random problems (1500 of up to 4 x 4, 60 dense ones of 5 x 5 to 10 x 10) with a
// non-degenerate unique optimum every shadow price, reduced cost and
// range must equal the textbook's exactly, and glpsol's within its printed digits: the marginal of
// every row and column, the "Activity range" of every active row (the range of its right-hand side)
// and the "Obj coef range" of every column. On every other optimum (degenerate, many optimal plans)
// the report's y must still be an optimal dual solution of the typed problem: the right signs,
// complementary slackness and y·b = f*.
//
// Replay: QUARVEX_DIFFERENTIAL_SEED=<seed>; a failure prints the problem file and the LP file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/sensitivity.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/differential/fraction_value.h"
#include "tests/quarvex/differential/glpsol_ranges.h"
#include "tests/quarvex/differential/random_problem.h"
#include "tests/support/run_program.h"

namespace {

using CColumn = std::vector<CFraction>;

const CFraction kZero{0};

CFraction Exact(const CHalf& h) { return CFraction(h.halves) / CFraction(2); }
bool Negative(const CFraction& v) { return v < kZero; }
bool Positive(const CFraction& v) { return v > kZero; }
bool Zero(const CFraction& v) { return v == kZero; }
std::string Text(const CRangeBound& bound) { return bound ? bound->ToString() : "inf"; }

// The typed problem in exact numbers, with the columns of the textbook's standard form: the own
// variables 0..n-1, then one slack per inequality (+e_i for "<=", -e_i for ">=", cost 0).
struct CStandardForm {
    int m = 0, n = 0;
    bool max = true;
    std::vector<CColumn> columns;  // each of m entries
    std::vector<CFraction> costs;
    std::vector<int> slackRow;  // for each column: its row for a slack, -1 for an own variable
    CColumn b;

    explicit CStandardForm(const CRandomProblem& p) : m(p.m), n(p.n), max(p.max) {
        for (int j = 0; j < n; ++j) {
            CColumn column;
            for (int i = 0; i < m; ++i) column.push_back(Exact(p.a[i][j]));
            columns.push_back(column);
            costs.push_back(Exact(p.c[j]));
            slackRow.push_back(-1);
        }
        for (int i = 0; i < m; ++i) {
            b.push_back(Exact(p.b[i]));
            if (p.signs[i] == "=") continue;
            CColumn column(m, kZero);
            column[i] = CFraction(p.signs[i] == "<=" ? 1 : -1);
            columns.push_back(column);
            costs.push_back(kZero);
            slackRow.push_back(i);
        }
    }
    int Columns() const { return static_cast<int>(columns.size()); }
};

// Shadow prices, reduced costs and ranges of one basis of the standard form, by the textbook.
struct CTextbook {
    std::string fault;  // why the basis could not be used
    std::vector<int> basis;
    std::vector<CFraction> x;        // every column's value
    std::vector<CFraction> y;        // c_B B^-1
    std::vector<CFraction> reduced;  // every column's c_k - y A_k
    std::vector<CColumn> inverse;    // B^-1, row r for basis position r
    std::vector<CRangeBound> rhsLow, rhsHigh, costLow, costHigh;
};

// B^-1 by Gauss-Jordan elimination on [B | I]; empty for a singular B.
std::vector<CColumn> Invert(std::vector<CColumn> rows) {
    const std::size_t m = rows.size();
    std::vector<CColumn> inverse(m, CColumn(m, kZero));
    for (std::size_t i = 0; i < m; ++i) inverse[i][i] = CFraction(1);
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        while (pivot < m && Zero(rows[pivot][col])) ++pivot;
        if (pivot == m) return {};
        std::swap(rows[pivot], rows[col]);
        std::swap(inverse[pivot], inverse[col]);
        const CFraction key = rows[col][col];
        for (std::size_t c = 0; c < m; ++c) {
            rows[col][c] = rows[col][c] / key;
            inverse[col][c] = inverse[col][c] / key;
        }
        for (std::size_t r = 0; r < m; ++r) {
            if (r == col || Zero(rows[r][col])) continue;
            const CFraction factor = rows[r][col];
            for (std::size_t c = 0; c < m; ++c) {
                rows[r][c] = rows[r][c] - factor * rows[col][c];
                inverse[r][c] = inverse[r][c] - factor * inverse[col][c];
            }
        }
    }
    return inverse;
}

// Narrows [low, high] of t by value + t * step >= 0.
void Narrow(const CFraction& value, const CFraction& step, CRangeBound& low, CRangeBound& high) {
    if (Zero(step)) return;
    const CFraction limit = (CFraction(-1) * value) / step;
    if (Positive(step) && (!low || limit > *low)) low = limit;
    if (Negative(step) && (!high || limit < *high)) high = limit;
}

CRangeBound Shift(const CFraction& base, const CRangeBound& t) {
    if (!t) return std::nullopt;
    return base + *t;
}

CTextbook Textbook(const CStandardForm& form, const std::vector<int>& basis) {
    CTextbook out;
    out.basis = basis;
    const int m = form.m, columns = form.Columns();
    std::vector<CColumn> rows(static_cast<std::size_t>(m), CColumn(static_cast<std::size_t>(m)));
    for (int i = 0; i < m; ++i)
        for (int r = 0; r < m; ++r) rows[i][r] = form.columns[basis[r]][i];
    out.inverse = Invert(rows);
    if (out.inverse.empty()) {
        out.fault = "the basis matrix is singular";
        return out;
    }
    auto times = [&](const CColumn& v) {  // B^-1 v
        CColumn result(static_cast<std::size_t>(m), kZero);
        for (int r = 0; r < m; ++r)
            for (int i = 0; i < m; ++i) result[r] = result[r] + out.inverse[r][i] * v[i];
        return result;
    };
    const CColumn xB = times(form.b);
    out.x.assign(static_cast<std::size_t>(columns), kZero);
    for (int r = 0; r < m; ++r) out.x[basis[r]] = xB[r];
    out.y.assign(static_cast<std::size_t>(m), kZero);
    for (int i = 0; i < m; ++i)
        for (int r = 0; r < m; ++r) out.y[i] = out.y[i] + form.costs[basis[r]] * out.inverse[r][i];
    std::vector<bool> isBasic(static_cast<std::size_t>(columns), false);
    for (int k : basis) isBasic[k] = true;
    out.reduced.assign(static_cast<std::size_t>(columns), kZero);
    for (int k = 0; k < columns; ++k) {
        CFraction yA;
        for (int i = 0; i < m; ++i) yA = yA + out.y[i] * form.columns[k][i];
        out.reduced[k] = form.costs[k] - yA;
    }
    // b_i + t: x_B + t B^-1 e_i >= 0.
    for (int i = 0; i < m; ++i) {
        CRangeBound low, high;
        for (int r = 0; r < m; ++r) Narrow(xB[r], out.inverse[r][i], low, high);
        out.rhsLow.push_back(Shift(form.b[i], low));
        out.rhsHigh.push_back(Shift(form.b[i], high));
    }
    // c_j + t keeps every reduced cost on its side (<= 0 for Max, >= 0 for Min). Written with
    // g = +1 (Max) or -1 (Min): g * d_k <= 0 for every non-basic k.
    const CFraction g(form.max ? 1 : -1);
    for (int j = 0; j < form.n; ++j) {
        CRangeBound low, high;
        if (!isBasic[j]) {
            // d_j + t: g (d_j + t) <= 0, i.e. -g d_j - g t >= 0.
            Narrow(CFraction(-1) * g * out.reduced[j], CFraction(-1) * g, low, high);
        } else {
            int p = 0;
            while (basis[p] != j) ++p;
            // d_k - t alpha_pk for non-basic k: -g d_k + t g alpha_pk >= 0.
            for (int k = 0; k < columns; ++k) {
                if (isBasic[k]) continue;
                CFraction alpha;
                for (int i = 0; i < m; ++i) alpha = alpha + out.inverse[p][i] * form.columns[k][i];
                Narrow(CFraction(-1) * g * out.reduced[k], g * alpha, low, high);
            }
        }
        out.costLow.push_back(Shift(form.costs[j], low));
        out.costHigh.push_back(Shift(form.costs[j], high));
    }
    return out;
}

struct CEngineAnswer {
    CRunOutcome outcome = CRunOutcome::Open;
    CFraction value;  // f*
    std::optional<CSensitivity> report;
};

CEngineAnswer Engine(const CRandomProblem& random) {
    CTypedProblem problem = random.Typed();
    CProblemStore store;
    CEngineAnswer answer;
    if (store.Build(problem).m_refusal) return answer;
    CBigMRun run(store);
    run.Start();
    run.ToEnd();
    answer.outcome = run.Outcome();
    answer.value = store.m_table[store.IndexRow()][1];
    if (!random.max) answer.value = answer.value * CFraction(-1);
    answer.report = SensitivityOf(run);
    return answer;
}

// The values of every standard-form column at the report's plan: own variables as reported,
// slacks from the rows' activities.
std::vector<CFraction> ColumnValues(const CStandardForm& form, const CSensitivity& report) {
    std::vector<CFraction> values;
    for (const CVariableSensitivity& v : report.m_variables) values.push_back(v.m_value);
    for (int k = form.n; k < form.Columns(); ++k) {
        const int i = form.slackRow[k];
        CFraction activity;
        for (int j = 0; j < form.n; ++j) activity = activity + form.columns[j][i] * values[j];
        // slack * (+-1) = b - activity
        values.push_back((form.b[i] - activity) / form.columns[k][i]);
    }
    return values;
}

struct CFigures {
    int problems = 0, optima = 0, compared = 0, comparedDense = 0, degenerate = 0, many = 0;
    int otherOptima = 0;
    int glpsolRows = 0, glpsolActiveRows = 0, glpsolColumns = 0;
    int signs[3] = {0, 0, 0}, goals[2] = {0, 0}, negatedRows = 0;
};

// A report that belongs to some optimal basis: y is an optimal dual solution of the typed problem.
void CheckOptimalDual(const CStandardForm& form, const CEngineAnswer& engine,
                      const std::string& replay) {
    const CSensitivity& report = *engine.report;
    const std::vector<CFraction> values = ColumnValues(form, report);
    CFraction yb;
    for (int i = 0; i < form.m; ++i) yb = yb + report.m_constraints[i].m_shadowPrice * form.b[i];
    EXPECT_EQ(yb.ToString(), engine.value.ToString()) << "y·b = f*\n" << replay;
    for (int k = 0; k < form.Columns(); ++k) {
        CFraction yA;
        for (int i = 0; i < form.m; ++i)
            yA = yA + report.m_constraints[i].m_shadowPrice * form.columns[k][i];
        const CFraction d = form.costs[k] - yA;
        // Dual feasibility: no column could raise a Max (lower a Min) objective.
        EXPECT_FALSE(form.max ? Positive(d) : Negative(d)) << "column " << k << "\n" << replay;
        // Complementary slackness: a column with a value has reduced cost 0.
        if (!Zero(values[k])) {
            EXPECT_TRUE(Zero(d)) << "column " << k << "\n" << replay;
        }
        if (k < form.n) {
            EXPECT_EQ(report.m_variables[k].m_reducedCost.ToString(),
                      report.m_variables[k].m_bBasic ? "0" : d.ToString())
                << "column " << k << "\n"
                << replay;
            EXPECT_FALSE(report.m_variables[k].m_costLow &&
                         form.costs[k] < *report.m_variables[k].m_costLow)
                << replay;
            EXPECT_FALSE(report.m_variables[k].m_costHigh &&
                         form.costs[k] > *report.m_variables[k].m_costHigh)
                << replay;
        }
    }
    for (int i = 0; i < form.m; ++i) {
        const CConstraintSensitivity& row = report.m_constraints[i];
        EXPECT_EQ(row.m_rhs.ToString(), form.b[i].ToString()) << replay;
        EXPECT_FALSE(row.m_rhsLow && form.b[i] < *row.m_rhsLow) << replay;
        EXPECT_FALSE(row.m_rhsHigh && form.b[i] > *row.m_rhsHigh) << replay;
    }
}

bool Near(long double ours, long double glpk) {
    if (std::isinf(glpk)) return std::isinf(ours) && (ours > 0) == (glpk > 0);
    return std::fabs(ours - glpk) <= 1e-4L * std::max<long double>(1, std::fabs(glpk));
}

long double Approximate(const CRangeBound& bound, bool low) {
    if (!bound) return low ? -HUGE_VALL : HUGE_VALL;
    return ApproximateValue(bound->ToString());
}

void CompareWithGlpsol(const CRandomProblem& problem, const CSensitivity& report,
                       const std::filesystem::path& dir, const std::string& replay,
                       CFigures& figures) {
    const auto lp = dir / "problem.lp";
    const auto ranges = dir / "ranges.txt";
    std::filesystem::remove(ranges);
    std::ofstream(lp) << LpText(problem.Program());
    const CProgramRun run =
        RunProgram("glpsol", {"--lp", lp.string(), "--ranges", ranges.string()});
    std::ifstream in(ranges);
    const std::map<std::string, CGlpsolRange> glpk = ReadRangesReport(in);
    ASSERT_FALSE(glpk.empty()) << "glpsol wrote no ranges: " << run.m_strOut << run.m_strErr
                               << replay;
    for (const CConstraintSensitivity& row : report.m_constraints) {
        const std::string name = "c" + std::to_string(row.m_nRow);
        ASSERT_EQ(glpk.count(name), 1u) << name << "\n" << replay;
        const CGlpsolRange& g = glpk.at(name);
        ++figures.glpsolRows;
        EXPECT_TRUE(Near(ApproximateValue(row.m_shadowPrice.ToString()), g.marginal))
            << name << " marginal " << static_cast<double>(g.marginal) << "\n"
            << replay;
        if (g.status == "BS") continue;
        ++figures.glpsolActiveRows;
        EXPECT_TRUE(Near(Approximate(row.m_rhsLow, true), g.activityLow))
            << name << " activity range low " << static_cast<double>(g.activityLow) << "\n"
            << replay;
        EXPECT_TRUE(Near(Approximate(row.m_rhsHigh, false), g.activityHigh))
            << name << " activity range high " << static_cast<double>(g.activityHigh) << "\n"
            << replay;
    }
    for (const CVariableSensitivity& v : report.m_variables) {
        const std::string name = "x" + std::to_string(v.m_nColumn);
        ASSERT_EQ(glpk.count(name), 1u) << name << "\n" << replay;
        const CGlpsolRange& g = glpk.at(name);
        ++figures.glpsolColumns;
        EXPECT_EQ(v.m_bBasic, g.status == "BS") << name << "\n" << replay;
        EXPECT_TRUE(Near(ApproximateValue(v.m_value.ToString()), g.activity)) << name << replay;
        EXPECT_TRUE(Near(ApproximateValue(v.m_reducedCost.ToString()), g.marginal))
            << name << " marginal\n"
            << replay;
        EXPECT_TRUE(Near(Approximate(v.m_costLow, true), g.costLow))
            << name << " obj coef range low " << static_cast<double>(g.costLow) << "\n"
            << replay;
        EXPECT_TRUE(Near(Approximate(v.m_costHigh, false), g.costHigh))
            << name << " obj coef range high " << static_cast<double>(g.costHigh) << "\n"
            << replay;
    }
}

void CompareOne(const CRandomProblem& problem, const std::filesystem::path& dir,
                const std::string& where, CFigures& figures) {
    ++figures.problems;
    const CEngineAnswer engine = Engine(problem);
    const bool optimum =
        engine.outcome == CRunOutcome::Unique || engine.outcome == CRunOutcome::Many;
    const auto file = std::get<std::string>(ProblemToFileText(problem.Typed()));
    const std::string replay =
        where + "\nproblem file:\n" + file + "\nLP file:\n" + LpText(problem.Program());
    ASSERT_EQ(engine.report.has_value(), optimum) << OutcomeName(engine.outcome) << "\n" << replay;
    if (!optimum) return;
    ++figures.optima;
    const CSensitivity& report = *engine.report;
    const CStandardForm form(problem);
    ASSERT_EQ(static_cast<int>(report.m_constraints.size()), form.m) << replay;
    ASSERT_EQ(static_cast<int>(report.m_variables.size()), form.n) << replay;
    ASSERT_NO_FATAL_FAILURE(CheckOptimalDual(form, engine, replay));

    // The basis of a non-degenerate plan is the set of its non-zero columns.
    const std::vector<CFraction> values = ColumnValues(form, report);
    std::vector<int> basis;
    for (int k = 0; k < form.Columns(); ++k)
        if (!Zero(values[k])) basis.push_back(k);
    if (report.m_bDegenerate) {
        ++figures.degenerate;
        EXPECT_LT(static_cast<int>(basis.size()), form.m) << "said degenerate\n" << replay;
        return;
    }
    ASSERT_EQ(static_cast<int>(basis.size()), form.m) << "said not degenerate\n" << replay;
    const CTextbook book = Textbook(form, basis);
    ASSERT_TRUE(book.fault.empty()) << book.fault << "\n" << replay;
    for (int k = 0; k < form.Columns(); ++k)
        ASSERT_EQ(book.x[k].ToString(), values[k].ToString()) << "column " << k << "\n" << replay;
    bool unique = engine.outcome == CRunOutcome::Unique;
    for (int k = 0; k < form.Columns(); ++k)
        if (Zero(values[k]) && Zero(book.reduced[k])) unique = false;
    if (engine.outcome == CRunOutcome::Many) ++figures.many;
    if (!unique) {
        ++figures.otherOptima;
        return;
    }
    ++figures.compared;
    if (form.m >= 5) ++figures.comparedDense;
    for (const std::string& s : problem.signs) ++figures.signs[s == "<=" ? 0 : s == ">=" ? 1 : 2];
    ++figures.goals[problem.max ? 0 : 1];
    for (const CHalf& b : problem.b) figures.negatedRows += b.halves < 0;

    for (int i = 0; i < form.m; ++i) {
        const CConstraintSensitivity& row = report.m_constraints[i];
        EXPECT_EQ(row.m_shadowPrice.ToString(), book.y[i].ToString()) << "row " << i + 1 << replay;
        EXPECT_EQ(Text(row.m_rhsLow), Text(book.rhsLow[i])) << "row " << i + 1 << replay;
        EXPECT_EQ(Text(row.m_rhsHigh), Text(book.rhsHigh[i])) << "row " << i + 1 << replay;
    }
    for (int j = 0; j < form.n; ++j) {
        const CVariableSensitivity& v = report.m_variables[j];
        EXPECT_EQ(v.m_cost.ToString(), form.costs[j].ToString()) << replay;
        EXPECT_EQ(v.m_reducedCost.ToString(), book.reduced[j].ToString()) << "x" << j + 1 << replay;
        EXPECT_EQ(Text(v.m_costLow), Text(book.costLow[j])) << "x" << j + 1 << replay;
        EXPECT_EQ(Text(v.m_costHigh), Text(book.costHigh[j])) << "x" << j + 1 << replay;
    }
    ASSERT_NO_FATAL_FAILURE(CompareWithGlpsol(problem, report, dir, replay, figures));
}

TEST(SensitivityDifferential, ReportAgreesWithTheTextbookAndWithGlpsol) {
    ASSERT_EQ(RunProgram("glpsol", {"--version"}).m_nStatus, 0) << "glpsol (glpk-utils) is needed";
    const std::uint64_t seed = SeriesSeed();
    const CScratch scratch;
    constexpr int kProblems = 1500;
    CFigures figures;
    for (int index = 0; index < kProblems; ++index) {
        std::mt19937_64 random(seed * 7777u + static_cast<std::uint64_t>(index));
        const std::string where =
            "seed " + std::to_string(seed) + ", case " + std::to_string(index);
        ASSERT_NO_FATAL_FAILURE(CompareOne(MakeRandomProblem(random), scratch.dir, where, figures));
    }
    // Dense problems up to 10 x 10, whose exact values grow large.
    for (int size = 5; size <= 10; ++size) {
        for (int index = 0; index < 10; ++index) {
            std::mt19937_64 random(seed * 4409u + static_cast<std::uint64_t>(size * 100 + index));
            const std::string where = "seed " + std::to_string(seed) + ", size " +
                                      std::to_string(size) + ", case " + std::to_string(index);
            ASSERT_NO_FATAL_FAILURE(
                CompareOne(MakeDenseProblem(random, size), scratch.dir, where, figures));
        }
    }
    std::printf(
        "seed %llu: %d problems, %d optima: %d non-degenerate unique (%d of them dense) compared "
        "with the textbook and glpsol (%d rows, %d of them active, %d columns; %d typed with a "
        "negative right-hand "
        "side), %d degenerate, %d other (%d ended with many optima) checked as optimal duals\n",
        static_cast<unsigned long long>(seed), figures.problems, figures.optima, figures.compared,
        figures.comparedDense, figures.glpsolRows, figures.glpsolActiveRows, figures.glpsolColumns,
        figures.negatedRows, figures.degenerate, figures.otherOptima, figures.many);
    // The series must reach what it is meant to compare.
    EXPECT_GE(figures.compared, 100);
    EXPECT_GT(figures.comparedDense, 0);
    EXPECT_GT(figures.glpsolActiveRows, 0);
    EXPECT_GT(figures.degenerate, 0);
    EXPECT_GT(figures.negatedRows, 0);
    EXPECT_GT(figures.signs[0] * figures.signs[1] * figures.signs[2], 0);
    EXPECT_GT(figures.goals[0] * figures.goals[1], 0);
}

}  // namespace
