// Random canonical problems solved by both searches and by glpsol --exact (a rational simplex):
// the status and the optimum must agree on every problem, every optimal plan must solve the
// equations, and no tableau after the first may hold a rounding residue (a non-zero entry many
// orders of magnitude below the data). Besides problems of every kind, most problems are the
// textbook case where exact zeros matter: small integers, a plan with many zero variables, and
// equations that are sums or multiples of others, a few with one right-hand side shifted so that
// no plan exists. The problems are drawn from a fixed seed; set SIMPLEX_DIFF_SEED to replay
// another run, and SIMPLEX_DIFF_DUMP to a folder to get each problem that ended elsewhere as a
// simplex-solve input file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/two_searches.h"
#include "tests/support/glpsol.h"

namespace simplex {
namespace {

using Status = CLpStatus;

struct Lp {
    std::string kind;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    std::vector<double> c;
    int Rows() const { return static_cast<int>(a.size()); }
    int Cols() const { return static_cast<int>(c.size()); }
    // Maximise C.X subject to A.X = B, X >= 0.
    CLinearProgram Program() const {
        return {.maximize = true,
                .objective = c,
                .rows = a,
                .relations = std::vector<std::string>(b.size(), "="),
                .rhs = b};
    }
};

struct Answer {
    Status status = Status::Other;
    double value = 0;
    std::vector<double> x;
    bool residue = false;    // a tableau after the first held a rounding residue
    bool redundant = false;  // the first search found a redundant equation
};

std::string Text(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// A non-zero magnitude far below the data's in a tableau after the first (the first holds the data
// as typed): a rounding residue, which sign tests may take for a sign and the texts show.
bool HasResidue(const TSimpTable& table, double scale) {
    const std::size_t first = static_cast<std::size_t>(table.EqCount) + 1;
    for (std::size_t r = first; r < table.Rows.size(); ++r) {
        const auto& row = table.Rows[r];
        for (std::size_t e = 1; e < row.size(); ++e) {
            if (row[e] != 0 && std::fabs(row[e]) <= 1e-12 * scale) return true;
        }
    }
    return false;
}

Answer SolveHere(const Lp& lp, TOutcome& outcome) {
    TDataTexts texts;
    texts.RowNum = lp.Rows();
    texts.ColNum = lp.Cols();
    double scale = 1;
    for (double v : lp.c) scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < lp.Rows(); ++i) {
        for (int j = 0; j < lp.Cols(); ++j) {
            texts.A[i][j] = Text(lp.a[i][j]);
            scale = std::max(scale, std::fabs(lp.a[i][j]));
        }
        texts.B[i] = Text(lp.b[i]);
        scale = std::max(scale, std::fabs(lp.b[i]));
    }
    for (int j = 0; j < lp.Cols(); ++j) texts.C[j] = Text(lp.c[j]);

    Answer answer;
    const TTwoSearches run = RunTwoSearches(texts);
    outcome = run.Outcome;
    answer.residue = HasResidue(run.Basic, scale);
    answer.redundant = !run.Basic.RedundantRows.empty();
    if (run.Optimal) answer.residue = answer.residue || HasResidue(*run.Optimal, scale);
    switch (run.Outcome) {
        case TOutcome::Infeasible: answer.status = Status::Infeasible; break;
        // the first search cannot be unbounded
        case TOutcome::Unbounded:
            if (run.Optimal) answer.status = Status::Unbounded;
            break;
        case TOutcome::Plan:
            answer.status = Status::Optimal;
            answer.value = run.Optimal->X[0];
            answer.x.assign(run.Optimal->X.begin() + 1, run.Optimal->X.end());
            break;
        default: break;
    }
    return answer;
}

// The problem in simplex-solve's file format: m n, A row by row, B, C.
void Dump(const Lp& lp, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << lp.Rows() << " " << lp.Cols() << "\n";
    for (const auto& row : lp.a) {
        for (double v : row) out << Text(v) << " ";
        out << "\n";
    }
    for (double v : lp.b) out << Text(v) << " ";
    out << "\n";
    for (double v : lp.c) out << Text(v) << " ";
    out << "\n";
}

// Every problem by glpsol, four processes at a time, each for `timeLimit` seconds at the most
// (0: no limit).
std::vector<Answer> SolveWithGlpsol(const std::vector<Lp>& problems, int timeLimit = 0) {
    std::vector<CLinearProgram> programs;
    for (const Lp& lp : problems) programs.push_back(lp.Program());
    std::vector<Answer> answers;
    for (const CGlpsolAnswer& glpsol : CGlpsol(timeLimit).SolveAll(programs, 4)) {
        Answer answer;
        answer.status = glpsol.status;
        answer.value = static_cast<double>(glpsol.value);
        answers.push_back(answer);
    }
    return answers;
}

int Draw(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A feasible problem made as B = A*x0 with x0 >= 0, then changed according to its kind.
Lp MakeProblem(std::mt19937_64& random, int index) {
    static const char* kinds[] = {"feasible",   "feasible",   "decimal",   "redundant",
                                  "negative B", "infeasible", "unbounded", "degenerate"};
    Lp lp;
    lp.kind = kinds[index % 8];
    const int m = Draw(random, 1, 6);
    const int n = Draw(random, 1, 8);
    const bool decimal = lp.kind == "decimal";
    auto entry = [&] {
        if (Draw(random, 0, 3) == 0) return 0.0;
        return decimal ? Draw(random, -40, 60) / 10.0 : static_cast<double>(Draw(random, -4, 6));
    };
    lp.a.assign(m, std::vector<double>(n));
    for (auto& row : lp.a) {
        for (auto& v : row) v = entry();
    }
    std::vector<double> x0(n);
    for (auto& v : x0)
        v = lp.kind == "degenerate" && Draw(random, 0, 1) == 0 ? 0 : Draw(random, 0, 4);
    if (lp.kind == "degenerate") std::fill(x0.begin(), x0.end(), 0.0);
    lp.c.resize(n);
    for (auto& v : lp.c) v = entry();

    if (lp.kind == "redundant" && m >= 2) {
        // the last equation is the sum of the first two
        for (int j = 0; j < n; ++j) lp.a[m - 1][j] = lp.a[0][j] + lp.a[1][j];
    }
    if (lp.kind == "unbounded") {
        // a variable that no equation limits and that pays
        for (int i = 0; i < m; ++i) lp.a[i].push_back(-Draw(random, 0, 3));
        lp.c.push_back(Draw(random, 1, 5));
        x0.push_back(0);
    }
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        long double sum = 0;
        for (std::size_t j = 0; j < x0.size(); ++j)
            sum += static_cast<long double>(lp.a[i][j]) * x0[j];
        lp.b[i] = static_cast<double>(sum);
    }
    if (lp.kind == "negative B") {
        for (int i = 0; i < m; ++i) {
            if (lp.b[i] > 0 || Draw(random, 0, 1) == 0) {
                for (auto& v : lp.a[i]) v = -v;
                lp.b[i] = -lp.b[i];
            }
        }
    }
    if (lp.kind == "infeasible") {
        // the first equation again with another right-hand side
        lp.a.push_back(lp.a[0]);
        lp.b.push_back(lp.b[0] + Draw(random, 1, 5));
    }
    return lp;
}

// The textbook case where exact zeros matter: small integers, a plan x0 with many zero variables
// and B = A * x0, and equations that repeat others, are multiples of one or sums of two. One
// problem in six has the right-hand side of such an equation shifted by 1, so no plan exists.
Lp MakeDegenerate(std::mt19937_64& random, int index) {
    Lp lp;
    const bool shifted = index % 6 == 5;
    lp.kind = shifted ? "dependent, shifted" : "degenerate";
    const int m = Draw(random, 2, 14);
    const int n = Draw(random, std::max(1, m - 4), m + 10);
    auto entry = [&] { return Draw(random, 0, 2) == 0 ? 0.0 : Draw(random, -3, 3) * 1.0; };
    lp.a.assign(m, std::vector<double>(n));
    for (auto& row : lp.a) {
        for (auto& v : row) v = entry();
    }
    // Up to a third of the equations follow from earlier ones.
    std::vector<int> dependent;
    const int follow = Draw(random, 1, std::max(1, m / 3));
    for (int k = 0; k < follow; ++k) {
        const int r = Draw(random, 1, m - 1);
        const int p = Draw(random, 0, r - 1);
        const int q = Draw(random, 0, r - 1);
        const int how = Draw(random, 0, 2);
        for (int j = 0; j < n; ++j) {
            lp.a[r][j] = how == 0   ? lp.a[p][j]
                         : how == 1 ? 2 * lp.a[p][j]
                                    : lp.a[p][j] + lp.a[q][j];
        }
        dependent.push_back(r);
    }
    std::vector<double> x0(n);
    for (auto& v : x0) v = Draw(random, 0, 2) == 0 ? Draw(random, 1, 3) : 0.0;
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) lp.b[i] += lp.a[i][j] * x0[j];
    }
    if (shifted) lp.b[dependent[Draw(random, 0, static_cast<int>(dependent.size()) - 1)]] += 1;
    lp.c.resize(n);
    for (auto& v : lp.c) v = Draw(random, -9, 9);
    return lp;
}

// A problem met by a user: row 5 is twice row 2, row 6 repeats row 4. Without tolerances the
// solver ended it at 6.99999999999999, below the optimum of about 20.66.
Lp ReportedProblem() {
    Lp lp;
    lp.kind = "reported";
    lp.a = {{2, -1, 1, 2, 3, 0, -2, 1, -1, 2, 0, 3},    {-1, 0, -3, -3, 3, 3, -2, 1, -2, 1, 3, -2},
            {3, -3, 2, 1, 1, 1, -3, -2, 2, 1, 3, 0},    {-1, 2, -3, -3, -2, 3, 2, 3, 0, 3, 0, 3},
            {-2, 0, -6, -6, 6, 6, -4, 2, -4, 2, 6, -4}, {-1, 2, -3, -3, -2, 3, 2, 3, 0, 3, 0, 3},
            {-3, 0, -3, -3, 2, 2, 0, -2, 1, -2, 2, -1}, {-2, 0, -1, 3, -1, 3, 0, 3, 0, 0, -2, -1}};
    lp.b = {10, 1, 9, 7, 2, 7, -12, -4};
    lp.c = {5, -5, 3, 4, -9, -4, -8, 9, 1, -1, -9, 1};
    return lp;
}

TEST(Differential, AgreesWithGlpsol) {
    if (!CGlpsol::Runs()) GTEST_SKIP() << "glpsol is missing";
    std::uint64_t seed = 20261222;
    if (const char* text = std::getenv("SIMPLEX_DIFF_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    std::mt19937_64 random(seed);

    std::vector<Lp> problems{ReportedProblem()};
    for (int k = 0; k < 240; ++k) problems.push_back(MakeProblem(random, k));
    for (int k = 0; k < 600; ++k) problems.push_back(MakeDegenerate(random, k));
    const std::vector<Answer> references = SolveWithGlpsol(problems);

    int byStatus[4] = {0, 0, 0, 0};
    int agreed = 0;
    int redundant = 0;
    int residueRuns = 0;
    std::map<std::string, int> disagreements;
    for (std::size_t k = 0; k < problems.size(); ++k) {
        const Lp& lp = problems[k];
        const Answer& reference = references[k];
        ASSERT_NE(reference.status, Status::Other) << "glpsol gave no answer for problem " << k;
        ++byStatus[static_cast<int>(reference.status)];
        TOutcome outcome = TOutcome::Plan;
        const Answer ours = SolveHere(lp, outcome);
        if (ours.redundant) ++redundant;
        if (ours.residue) ++residueRuns;
        std::string kind;
        if (ours.status != reference.status) {
            kind =
                std::string(outcome == TOutcome::Stalled ? "stalled" : LpStatusName(ours.status)) +
                " where glpsol finds " + LpStatusName(reference.status);
        } else if (ours.status == Status::Optimal &&
                   std::fabs(ours.value - reference.value) >
                       1e-9 * std::max(1.0, std::fabs(reference.value))) {
            kind =
                ours.value < reference.value ? "optimum below glpsol's" : "optimum above glpsol's";
        } else if (ours.status == Status::Optimal) {
            for (int i = 0; i < lp.Rows() && kind.empty(); ++i) {
                long double lhs = 0;
                for (int j = 0; j < lp.Cols(); ++j)
                    lhs += static_cast<long double>(lp.a[i][j]) * ours.x[j];
                if (std::fabs(static_cast<double>(lhs) - lp.b[i]) > 1e-9 * (1 + std::fabs(lp.b[i])))
                    kind = "plan breaks an equation";
            }
            for (double v : ours.x) {
                if (kind.empty() && v < 0) kind = "plan with a negative variable";
            }
        }
        if (kind.empty() && ours.residue) kind = "rounding residue in a tableau";
        if (kind.empty()) {
            ++agreed;
            continue;
        }
        ++disagreements[kind];
        if (const char* dump = std::getenv("SIMPLEX_DIFF_DUMP")) {
            Dump(lp, std::filesystem::path(dump) / ("problem_" + std::to_string(k) + ".txt"));
        }
        ADD_FAILURE() << "problem " << k << " (" << lp.kind << ", seed " << seed << "): " << kind
                      << "; ours " << LpStatusName(ours.status) << " " << Text(ours.value)
                      << ", glpsol " << LpStatusName(reference.status) << " "
                      << Text(reference.value);
    }
    auto reached = [&byStatus](Status s) { return byStatus[static_cast<int>(s)]; };
    std::cout << "seed " << seed << ": " << problems.size() << " problems ("
              << reached(Status::Optimal) << " optimal, " << reached(Status::Infeasible)
              << " infeasible, " << reached(Status::Unbounded) << " unbounded), " << agreed
              << " agree; " << redundant << " dropped a redundant equation; " << residueRuns
              << " met a rounding residue\n";
    for (const auto& [kind, count] : disagreements)
        std::cout << "  " << count << " " << kind << "\n";
}

// What a run decided: the basis of every tableau, which entries of every tableau are exactly zero
// (the rows left out of the ratio test among them), the redundant equations and the outcome.
struct Decisions {
    TOutcome outcome = TOutcome::Plan;
    std::vector<std::vector<double>> bases;
    std::vector<std::vector<bool>> zeros;
    std::vector<std::int32_t> redundant;
    bool operator==(const Decisions&) const = default;
};

void Record(const TSimpTable& table, Decisions& decisions) {
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto& row = table.Rows[r];
        const bool deltaRow = r % (table.EqCount + 1) == static_cast<std::size_t>(table.EqCount);
        if (!deltaRow) decisions.bases.push_back({row[0]});
        std::vector<bool> zero;
        for (double v : row) zero.push_back(v == 0);
        decisions.zeros.push_back(zero);
    }
}

struct Scaled {
    Decisions decisions;
    std::vector<std::string> log;
    std::vector<double> x;  // the plan of the last search, F first
};

// A scaling of a problem by powers of a base: all of A and B, all of C, one equation with its
// right-hand side, one column of A with its cost.
struct Scaling {
    double base = 10;
    int ab = 0;
    int c = 0;
    int row = -1;
    int rowPower = 0;
    int column = -1;
    int columnPower = 0;
    std::string Name() const {
        return "base " + Text(base) + ": A, B ^" + std::to_string(ab) + ", C ^" +
               std::to_string(c) + ", row " + std::to_string(row + 1) + " ^" +
               std::to_string(rowPower) + ", column " + std::to_string(column + 1) + " ^" +
               std::to_string(columnPower);
    }
};

// The problem scaled, powers of ten written as typed ("3e-12").
Scaled SolveScaled(const Lp& lp, const Scaling& scaling) {
    auto text = [&](double v, int k) {
        if (k == 0) return Text(v);
        return scaling.base == 10 ? Text(v) + "e" + std::to_string(k) : Text(std::ldexp(v, k));
    };
    auto columnPower = [&](int j) { return j == scaling.column ? scaling.columnPower : 0; };
    TDataTexts texts;
    texts.RowNum = lp.Rows();
    texts.ColNum = lp.Cols();
    for (int i = 0; i < lp.Rows(); ++i) {
        for (int j = 0; j < lp.Cols(); ++j)
            texts.A[i][j] = text(lp.a[i][j], scaling.ab + columnPower(j));
        texts.B[i] = text(lp.b[i], scaling.ab);
    }
    for (int j = 0; j < lp.Cols(); ++j) texts.C[j] = text(lp.c[j], scaling.c + columnPower(j));
    const TTwoSearches run = RunTwoSearches(texts);
    Scaled out;
    out.decisions.outcome = run.Outcome;
    out.decisions.redundant = run.Basic.RedundantRows;
    Record(run.Basic, out.decisions);
    std::string panel;
    run.Basic.Report(out.log, panel, false);
    out.x = run.Basic.X;
    if (run.Optimal) {
        Record(*run.Optimal, out.decisions);
        run.Optimal->Report(out.log, panel, true);
        out.x = run.Optimal->X;
    }
    return out;
}

// Multiplying all of A and B, all of C, or one column of A with its cost by a power of ten changes no decision of either search: the tolerance is taken in
// the units of the data. The plan stays (but for the scaled column's variable, and F scales with
// C), and a problem whose data are all around 1e-12 solves as the one around 1. A power of ten is
// not exact in binary, so the plan may differ in its last bits (and then in the fifteenth digit of
// its text); under a power of two the arithmetic scales exactly and so do the texts.
TEST(ScaleInvariance, PowersOfTenChangeNoDecision) {
    std::mt19937_64 random(20261223);
    std::vector<Lp> problems{ReportedProblem()};
    for (int k = 0; k < 200; ++k) problems.push_back(MakeDegenerate(random, k));
    int runs = 0;
    int lastDigits = 0;
    for (std::size_t p = 0; p < problems.size(); ++p) {
        const Lp& lp = problems[p];
        const Scaled plain = SolveScaled(lp, Scaling{});
        std::vector<Scaling> scalings;
        for (const auto& [base, k] : std::vector<std::pair<double, int>>{
                 {10, -12}, {10, -6}, {10, -1}, {10, 3}, {10, 8}, {2, -40}, {2, 30}}) {
            scalings.push_back({.base = base, .ab = k});
            scalings.push_back({.base = base, .c = k});
        }
        for (int k : {-7, 5})
            scalings.push_back({.column = static_cast<int>(p) % lp.Cols(), .columnPower = k});
        for (const Scaling& scaling : scalings) {
            const Scaled scaled = SolveScaled(lp, scaling);
            ++runs;
            const std::string what =
                "problem " + std::to_string(p) + " (" + lp.kind + "), " + scaling.Name();
            EXPECT_TRUE(scaled.decisions == plain.decisions) << what;
            ASSERT_EQ(scaled.x.size(), plain.x.size()) << what;
            const double relative = scaling.base == 2 ? 0.0 : 1e-12;
            for (std::size_t i = 0; i < plain.x.size(); ++i) {
                double expected = plain.x[i];
                if (i == 0) expected *= std::pow(scaling.base, scaling.c);
                if (static_cast<int>(i) == scaling.column + 1)
                    expected /= std::pow(scaling.base, scaling.columnPower);
                EXPECT_NEAR(scaled.x[i], expected, relative * std::fabs(expected))
                    << what << ", X[" << i << "]";
            }
            if (scaling.c != 0 || scaling.column >= 0) continue;
            if (scaling.base == 2)
                EXPECT_EQ(scaled.log, plain.log) << what;
            else if (scaled.log != plain.log)
                ++lastDigits;
        }
    }
    std::cout << runs << " scaled runs; " << lastDigits
              << " logs under a power of ten differ in a fifteenth digit\n";
}

// Problems whose rows and columns are in very different units: each equation with its right-hand
// side, each column of A with its cost multiplied by a power of ten from 1e-6 to 1e6, and the
// costs as a whole by one from 1e-3 to 1e3. Scaling changes neither the status nor the plan (up to
// the column factors) of the problem, so the answer must be that of glpsol --exact on the scaled
// numbers or on the problem before scaling (the two differ only where the rounding of the scaled
// data changes the exact problem, as for equations that were sums of others), with the optimum
// within the data's rounding. Any other answer must carry a warning line. The number of problems
// is SIMPLEX_DIFF_SCALED (default 300): run a few thousand by hand to measure. SIMPLEX_DIFF_SEED
// and SIMPLEX_DIFF_DUMP work as for the first test.
namespace scaled {

struct Warned {
    Answer answer;
    TOutcome outcome = TOutcome::Plan;
    bool warned = false;         // the log carries a line that doubts the answer
    std::string why;             // the line after the warning that says which check failed
    std::vector<int> basis;      // the optimal plan's basis variables (1..n), row by row
    std::vector<int> equations;  // the equations the second search kept, in the data's order
};

// The shortest text that reads back as the same double, then a power of ten as typed.
std::string Typed(double v, int power) {
    char buffer[64];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    std::string text = buffer;
    if (power != 0) text += "e" + std::to_string(power);
    return text;
}

struct Case {
    std::size_t base = 0;  // index of the unscaled problem
    int costPower = 0;     // C as a whole is multiplied by 10^costPower
    Lp lp;                 // the scaled problem, each number as the double its text reads as
};

// Equation i with b_i multiplied by 10^rows[i], column j of A with c_j by 10^columns[j], C by
// 10^cost.
Case Scale(const Lp& base, std::size_t index, const std::string& family,
           const std::vector<int>& rows, const std::vector<int>& columns, int cost) {
    Case k;
    k.base = index;
    k.costPower = cost;
    k.lp = base;
    k.lp.kind = base.kind + ", " + family;
    auto read = [](double v, int power) { return std::strtod(Typed(v, power).c_str(), nullptr); };
    for (int i = 0; i < base.Rows(); ++i) {
        for (int j = 0; j < base.Cols(); ++j)
            k.lp.a[i][j] = read(base.a[i][j], rows[i] + columns[j]);
        k.lp.b[i] = read(base.b[i], rows[i]);
    }
    for (int j = 0; j < base.Cols(); ++j) k.lp.c[j] = read(base.c[j], columns[j] + cost);
    return k;
}

// Rows, columns or both scaled, and always the costs.
Case DrawScaling(std::mt19937_64& random, const Lp& base, std::size_t index) {
    static const char* families[] = {"rows scaled", "columns scaled", "rows and columns scaled"};
    const int family = Draw(random, 0, 2);
    std::vector<int> rows(base.Rows(), 0);
    std::vector<int> columns(base.Cols(), 0);
    if (family != 1)
        for (int& p : rows) p = Draw(random, -6, 6);
    if (family != 0)
        for (int& p : columns) p = Draw(random, -6, 6);
    return Scale(base, index, families[family], rows, columns, Draw(random, -3, 3));
}

bool Warns(const std::vector<std::string>& log) {
    return std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line == kUnreliableLine || line == kUnconfirmedLine || line == kStalledLine;
    });
}

Warned SolveHereWithLog(const Lp& lp) {
    TDataTexts texts;
    texts.RowNum = lp.Rows();
    texts.ColNum = lp.Cols();
    for (int i = 0; i < lp.Rows(); ++i) {
        for (int j = 0; j < lp.Cols(); ++j) texts.A[i][j] = Text(lp.a[i][j]);
        texts.B[i] = Text(lp.b[i]);
    }
    for (int j = 0; j < lp.Cols(); ++j) texts.C[j] = Text(lp.c[j]);
    Warned out;
    const TTwoSearches run = RunTwoSearches(texts);
    out.outcome = run.Outcome;
    std::vector<std::string> log;
    std::string panel;
    run.Basic.Report(log, panel, false);
    if (run.Optimal) run.Optimal->Report(log, panel, true);
    out.warned = Warns(log);
    if (run.Optimal && !run.Optimal->Doubt.empty())
        out.why = run.Optimal->Doubt;
    else
        out.why = run.Basic.Doubt;
    switch (run.Outcome) {
        case TOutcome::Infeasible: out.answer.status = Status::Infeasible; break;
        case TOutcome::Unbounded: out.answer.status = Status::Unbounded; break;
        case TOutcome::Plan:
            out.answer.status = Status::Optimal;
            out.answer.value = run.Optimal->X[0];
            out.answer.x.assign(run.Optimal->X.begin() + 1, run.Optimal->X.end());
            for (std::int32_t i = 0; i < run.Optimal->EqCount; ++i)
                out.basis.push_back(
                    static_cast<int>(run.Optimal->Rows[run.Optimal->FirstRow + i][0]));
            // every equation but that of the artificial variable of each redundant row
            for (int i = 0; i < lp.Rows(); ++i) {
                const bool dropped = std::any_of(
                    run.Basic.RedundantRows.begin(), run.Basic.RedundantRows.end(),
                    [&](std::int32_t row) {
                        return static_cast<int>(run.Basic.Rows[run.Basic.FirstRow + row][0]) ==
                               lp.Cols() + i + 1;
                    });
                if (!dropped) out.equations.push_back(i);
            }
            break;
        default: break;
    }
    return out;
}

// What is wrong with a plan of the scaled problem, if anything: an equation it breaks beyond the
// rounding of its own terms, or a variable below zero beyond the rounding of the equations it is in.
std::string PlanFault(const Lp& lp, const std::vector<double>& x) {
    std::vector<double> rowScale(lp.Rows());
    for (int i = 0; i < lp.Rows(); ++i) {
        long double lhs = 0;
        long double scale = std::fabs(lp.b[i]);
        for (int j = 0; j < lp.Cols(); ++j) {
            const long double term = static_cast<long double>(lp.a[i][j]) * x[j];
            lhs += term;
            scale += std::fabs(term);
        }
        rowScale[i] = static_cast<double>(scale);
        if (!(std::fabs(lhs - lp.b[i]) <= 1e-9L * scale)) return "plan breaks an equation";
    }
    for (int j = 0; j < lp.Cols(); ++j) {
        double unit = 0;  // the size of x_j that would show in an equation it is in
        for (int i = 0; i < lp.Rows(); ++i)
            if (lp.a[i][j] != 0) unit = std::max(unit, rowScale[i] / std::fabs(lp.a[i][j]));
        if (!(x[j] >= -1e-9 * unit)) return "plan with a negative variable";
    }
    return "";
}

// The optimum within the data's rounding: the terms of C.X each carry a relative error of about
// 1e-16 times the condition of the problem.
bool SameOptimum(const Lp& lp, const std::vector<double>& x, double value, double reference) {
    double terms = std::fabs(reference);
    for (int j = 0; j < lp.Cols(); ++j) terms = std::max(terms, std::fabs(lp.c[j] * x[j]));
    return std::fabs(value - reference) <= 1e-9 * terms;
}

struct Tally {
    int problems = 0;
    int agreed = 0;
    int referencesDiffer = 0;  // glpsol on the scaled and on the unscaled problem disagree
    int unanswered = 0;        // glpsol ran out of time
    int needlessWarnings = 0;  // a warning line after an answer that agrees
    int needlessUnscaled = 0;  // the same on a problem before scaling
    std::map<std::string, int> warned;
    std::map<std::string, int> silent;
};

// The disagreement of our answer with both references, or "" when it agrees with one of them.
std::string Disagreement(const Case& k, const Warned& ours, const Answer& scaledRef,
                         const Answer& baseRef) {
    Answer unscaled = baseRef;
    unscaled.value = baseRef.value * std::pow(10.0, k.costPower);
    const Answer* references[] = {&scaledRef, &unscaled};
    std::string first;
    for (const Answer* reference : references) {
        std::string kind;
        if (ours.answer.status != reference->status) {
            kind =
                std::string(ours.outcome == TOutcome::Stalled ? "stalled"
                                                              : LpStatusName(ours.answer.status)) +
                " where glpsol finds " + LpStatusName(reference->status);
        } else if (ours.answer.status == Status::Optimal) {
            kind = PlanFault(k.lp, ours.answer.x);
            if (kind.empty() &&
                !SameOptimum(k.lp, ours.answer.x, ours.answer.value, reference->value)) {
                kind = ours.answer.value < reference->value ? "optimum below glpsol's"
                                                            : "optimum above glpsol's";
            }
        }
        if (kind.empty()) return "";
        if (first.empty()) first = kind;
    }
    return first;
}

// Every problem by glpsol as SolveWithGlpsol runs it, but each given at most a minute: on a few
// scaled problems with dependent equations the exact simplex works on numbers of thousands of
// digits for hours. Such a problem gets no reference (Status::Other) and is left out.
std::vector<Answer> SolveWithGlpsolInTime(const std::vector<Lp>& problems) {
    return SolveWithGlpsol(problems, 60);
}

Tally CompareScaled(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    std::vector<Lp> bases;
    std::vector<Case> cases;
    // three scalings of each problem: of the kinds of the first test, and the textbook case of
    // dependent equations and zero variables
    for (int p = 0; static_cast<int>(cases.size()) < count; ++p) {
        bases.push_back(p % 3 == 2 ? MakeDegenerate(random, p) : MakeProblem(random, p));
        for (int s = 0; s < 3 && static_cast<int>(cases.size()) < count; ++s)
            cases.push_back(DrawScaling(random, bases.back(), bases.size() - 1));
    }
    std::vector<Lp> all = bases;
    for (const Case& k : cases) all.push_back(k.lp);
    const std::vector<Answer> references = SolveWithGlpsolInTime(all);

    Tally tally;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        const Answer& baseRef = references[k.base];
        const Answer& scaledRef = references[bases.size() + c];
        if (baseRef.status == Status::Other || scaledRef.status == Status::Other) {
            ++tally.unanswered;
            continue;
        }
        ++tally.problems;
        if (baseRef.status != scaledRef.status) ++tally.referencesDiffer;
        const Warned ours = SolveHereWithLog(k.lp);
        const std::string kind = Disagreement(k, ours, scaledRef, baseRef);
        if (kind.empty()) {
            ++tally.agreed;
            if (ours.warned) ++tally.needlessWarnings;
            continue;
        }
        ++(ours.warned ? tally.warned : tally.silent)[kind];
        if (const char* dump = std::getenv("SIMPLEX_DIFF_DUMP")) {
            Dump(k.lp, std::filesystem::path(dump) / ("scaled_" + std::to_string(c) + ".txt"));
        }
        if (!ours.warned) {
            ADD_FAILURE() << "scaled problem " << c << " (" << k.lp.kind << ", seed " << seed
                          << "): " << kind << " with no warning; ours "
                          << LpStatusName(ours.answer.status) << " " << Text(ours.answer.value)
                          << ", glpsol " << LpStatusName(scaledRef.status) << " "
                          << Text(scaledRef.value) << " (unscaled " << LpStatusName(baseRef.status)
                          << " " << Text(baseRef.value) << ")";
        }
    }
    // The problems before scaling are of one size: a right answer gets no warning line there.
    for (std::size_t b = 0; b < bases.size(); ++b) {
        const Answer& reference = references[b];
        if (reference.status == Status::Other) continue;
        const Case k = Scale(bases[b], b, "as typed", std::vector<int>(bases[b].Rows(), 0),
                             std::vector<int>(bases[b].Cols(), 0), 0);
        const Warned ours = SolveHereWithLog(k.lp);
        if (ours.warned && Disagreement(k, ours, reference, reference).empty()) {
            ++tally.needlessUnscaled;
            ADD_FAILURE() << "problem " << b << " before scaling (" << bases[b].kind << ", seed "
                          << seed << "): a right answer with a warning line:" << ours.why;
        }
    }
    return tally;
}

}  // namespace scaled

TEST(ScaledDifferential, NoSilentWrongAnswerOnScaledData) {
    if (std::system("glpsol --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "glpsol is missing";
    std::uint64_t seed = 20270114;
    if (const char* text = std::getenv("SIMPLEX_DIFF_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    int count = 300;
    if (const char* text = std::getenv("SIMPLEX_DIFF_SCALED")) count = std::atoi(text);
    const scaled::Tally tally = scaled::CompareScaled(seed, count);
    std::cout << "seed " << seed << ": " << tally.problems << " scaled problems, " << tally.agreed
              << " agree with glpsol; on " << tally.referencesDiffer
              << " the rounding of the scaled data changes glpsol's answer; " << tally.unanswered
              << " left out, glpsol ran out of time; " << tally.needlessWarnings
              << " right answers carry a warning line (" << tally.needlessUnscaled
              << " before scaling)\n";
    // most problems must have a reference, or the test shows nothing
    EXPECT_GE(tally.problems, count * 9 / 10);
    for (const auto& [kind, n] : tally.warned)
        std::cout << "  " << n << " " << kind << ", warned\n";
    for (const auto& [kind, n] : tally.silent)
        std::cout << "  " << n << " " << kind << ", no warning\n";
}

// Ill-conditioned data: equations that are multiples of others but for a part in 1e4 to 1e12,
// some with ten-digit coefficients; and Hilbert rows, a_ij = 1 / (i + j + s - 1), whose bases
// are nearly singular. Either family also with its rows, columns and costs scaled by powers of
// ten. The right-hand sides are B = A * x0 rounded to doubles, so the exact problem may have lost
// its plans through the rounding alone; some have a right-hand side shifted a little, or a column
// that may pay without bound.
//
// The answer must agree with glpsol --exact, carry the warning mark, or disagree only at the limit
// of double precision: glpsol --exact gives our answer on the problem with its right-hand sides
// within a rounding unit of the typed ones. Without a plan of ours, that is asked of glpsol with each
// b_i moved by one rounding unit up or down, a few draws. With one, the exact problem's optimum may
// be far from ours although the data moved by a rounding unit have ours (a Hilbert basis turns
// 1e-16 of B into 1e-4 of the optimum) and glpsol reads the data as doubles, so the answer is
// checked instead to be the optimum of a problem within a few rounding units of the typed one
// (BasisAtTheLimit). Anything else is a silent wrong answer. SIMPLEX_DIFF_ILL sets the number of problems (default
// 300); SIMPLEX_DIFF_SEED and SIMPLEX_DIFF_DUMP work as for the first test.
namespace ill {

using scaled::Warned;

// B = A * x0 in extended precision, rounded once; sometimes shifted or given a paying column.
void Complete(std::mt19937_64& random, Lp& lp) {
    const int m = lp.Rows();
    const int n = static_cast<int>(lp.a.front().size());
    std::vector<double> x0(n);
    for (auto& v : x0) {
        const int pick = Draw(random, 0, 5);
        v = pick <= 1 ? 0.0 : pick <= 4 ? pick - 1.0 : Draw(random, 1, 1000);
    }
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        long double sum = 0;
        for (int j = 0; j < n; ++j) sum += static_cast<long double>(lp.a[i][j]) * x0[j];
        lp.b[i] = static_cast<double>(sum);
    }
    if (Draw(random, 0, 19) < 3) {
        const int i = Draw(random, 0, m - 1);
        lp.b[i] += (std::fabs(lp.b[i]) + 1) * std::pow(10.0, -Draw(random, 3, 9));
        lp.kind += ", shifted";
    }
    lp.c.resize(n);
    for (auto& v : lp.c) v = Draw(random, -9, 9);
    if (Draw(random, 0, 9) == 0) {
        for (auto& row : lp.a) row.push_back(-Draw(random, 0, 3));
        lp.c.push_back(Draw(random, 1, 5));
        lp.kind += ", paying column";
    }
}

Lp MakeIllConditioned(std::mt19937_64& random) {
    Lp lp;
    lp.kind = "ill-conditioned";
    const int m = Draw(random, 2, 6);
    const int n = Draw(random, m, m + 5);
    lp.a.assign(m, std::vector<double>(n));
    for (auto& row : lp.a) {
        for (auto& v : row) v = Draw(random, -9, 9);
    }
    const int near = Draw(random, 1, std::max(1, m - 1));
    for (int k = 0; k < near; ++k) {
        const int i = Draw(random, 1, m - 1);
        const int p = Draw(random, 0, i - 1);
        const double part = std::pow(10.0, -Draw(random, 4, 12));
        const int factor = std::vector<int>{1, 2, -1, 3}[Draw(random, 0, 3)];
        for (int j = 0; j < n; ++j) lp.a[i][j] = factor * lp.a[p][j] + part * Draw(random, -9, 9);
    }
    if (Draw(random, 0, 9) < 3) {
        lp.kind += ", ten digits";
        for (auto& row : lp.a) {
            for (auto& v : row) v *= 1 + Draw(random, 0, 1000000000) * 1e-10;
        }
    }
    Complete(random, lp);
    return lp;
}

Lp MakeHilbertRows(std::mt19937_64& random) {
    Lp lp;
    lp.kind = "Hilbert rows";
    const int m = Draw(random, 2, 7);
    const int n = Draw(random, m, m + 5);
    const int shift = Draw(random, 0, 3);
    lp.a.assign(m, std::vector<double>(n));
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) lp.a[i][j] = 1.0 / (i + j + shift + 1);
    }
    if (Draw(random, 0, 1) == 0) {
        for (auto& row : lp.a) {
            if (Draw(random, 0, 9) < 3)
                for (auto& v : row) v = -v;
        }
    }
    if (Draw(random, 0, 9) < 3) std::shuffle(lp.a.begin(), lp.a.end(), random);
    Complete(random, lp);
    return lp;
}

bool Agrees(const Lp& lp, const Warned& ours, const Answer& reference) {
    if (ours.answer.status != reference.status) return false;
    if (ours.answer.status != Status::Optimal) return true;
    return scaled::PlanFault(lp, ours.answer.x).empty() &&
           scaled::SameOptimum(lp, ours.answer.x, ours.answer.value, reference.value);
}

// The rounding units within which a disagreement is at the limit of double precision: 16 n of
// them, n the number of variables, for the terms of a sum of n products.
double RoundingUnits(const Lp& lp) {
    return 16 * lp.Cols() * std::numeric_limits<double>::epsilon();
}

// Solves M z = v (m x m) by Gaussian elimination with partial pivoting in extended precision;
// false when a pivot is exactly zero.
bool Solve(std::vector<std::vector<long double>> t, std::vector<long double>& v) {
    const std::size_t m = v.size();
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::fabs(t[r][col]) > std::fabs(t[pivot][col])) pivot = r;
        if (t[pivot][col] == 0) return false;
        std::swap(t[pivot], t[col]);
        std::swap(v[pivot], v[col]);
        for (std::size_t r = col + 1; r < m; ++r) {
            const long double f = t[r][col] / t[col][col];
            for (std::size_t c = col; c < m; ++c) t[r][c] -= f * t[col][c];
            v[r] -= f * v[col];
        }
    }
    for (std::size_t col = m; col-- > 0;) {
        long double sum = v[col];
        for (std::size_t c = col + 1; c < m; ++c) sum -= t[col][c] * v[c];
        v[col] = sum / t[col][col];
    }
    return true;
}

// Whether the optimal basis of ours, taken on the data, is the optimal basis of a problem within
// RoundingUnits of the typed one. Its vertex and its multipliers are solved from the data in
// extended precision, a backward stable solve: each is exact for a basis within some 1e-19 of
// B. Then the vertex must meet every equation (those the first search dropped too) within
// RoundingUnits of its terms and be non-negative within as much of what shows in its equations
// (or of its largest entry, column by column in the unit of the column's largest entry), and no
// c_j - y . A_j may exceed RoundingUnits of its terms. The plan printed is that vertex as
// the tableau computed it, which the solver checks against the equations at its tolerance; on an
// ill-conditioned basis it is only that close to the vertex, and so is its value.
bool BasisAtTheLimit(const Lp& lp, const Warned& ours) {
    const std::size_t m = ours.basis.size();
    if (m == 0 || ours.equations.size() != m) return false;
    const double units = RoundingUnits(lp);
    std::vector<std::vector<long double>> basis(m, std::vector<long double>(m));
    std::vector<std::vector<long double>> transposed(m, std::vector<long double>(m));
    std::vector<long double> vertex(m);
    std::vector<long double> y(m);
    for (std::size_t r = 0; r < m; ++r) {
        for (std::size_t i = 0; i < m; ++i) {
            basis[r][i] = lp.a[ours.equations[r]][ours.basis[i] - 1];
            transposed[i][r] = basis[r][i];
        }
        vertex[r] = lp.b[ours.equations[r]];
        y[r] = lp.c[ours.basis[r] - 1];
    }
    if (!Solve(basis, vertex) || !Solve(transposed, y)) return false;
    std::vector<long double> x(lp.Cols(), 0.0);
    for (std::size_t i = 0; i < m; ++i) x[ours.basis[i] - 1] = vertex[i];
    // Each column in the unit of its largest entry; the vertex's largest entry in those units is
    // what an entry below zero is measured against where it is a residue of the solve (the zero
    // entries of a degenerate vertex come out as 1e-20).
    std::vector<long double> columnUnits(lp.Cols(), 0.0);
    long double largest = 0;
    for (int j = 0; j < lp.Cols(); ++j) {
        for (int i = 0; i < lp.Rows(); ++i)
            columnUnits[j] = std::max<long double>(columnUnits[j], std::fabs(lp.a[i][j]));
        if (columnUnits[j] == 0) columnUnits[j] = 1;
        largest = std::max(largest, std::fabs(x[j]) * columnUnits[j]);
    }
    std::vector<long double> scales(lp.Rows());
    for (int i = 0; i < lp.Rows(); ++i) {
        long double lhs = 0;
        long double scale = std::fabs(lp.b[i]);
        for (int j = 0; j < lp.Cols(); ++j) {
            lhs += lp.a[i][j] * x[j];
            scale += std::fabs(lp.a[i][j] * x[j]);
        }
        scales[i] = scale;
        if (!(std::fabs(lhs - lp.b[i]) <= units * scale)) return false;
    }
    for (int j = 0; j < lp.Cols(); ++j) {
        long double size = 0;
        for (int i = 0; i < lp.Rows(); ++i)
            if (lp.a[i][j] != 0) size = std::max(size, scales[i] / std::fabs(lp.a[i][j]));
        if (!(x[j] >= -units * std::max(size, largest / columnUnits[j]))) return false;
        long double reduced = lp.c[j];
        long double terms = std::fabs(reduced);
        for (std::size_t r = 0; r < m; ++r) {
            const long double term = y[r] * lp.a[ours.equations[r]][j];
            reduced -= term;
            terms += std::fabs(term);
        }
        if (!(reduced <= units * terms)) return false;
    }
    return true;
}

// Problems with each b_i moved by one rounding unit up or down, on which glpsol is asked for our
// answer where we have no plan.
std::vector<Lp> Perturbed(std::mt19937_64& random, const Lp& lp) {
    std::vector<Lp> out;
    for (int draw = 0; draw < 4; ++draw) {
        Lp moved = lp;
        for (double& b : moved.b)
            b = std::nextafter(b, Draw(random, 0, 1) == 0 ? -HUGE_VAL : HUGE_VAL);
        out.push_back(moved);
    }
    return out;
}

struct Tally {
    int problems = 0;
    int agreed = 0;
    int unanswered = 0;
    int atTheLimit = 0;
    int needlessWarnings = 0;  // a warning line after an answer that agrees
    std::map<std::string, int> warned;
    std::map<std::string, int> silent;  // silent disagreements beyond the limit: failures
};

std::string Kind(const Lp& lp, const Warned& ours, const Answer& reference) {
    if (ours.answer.status == reference.status) {
        const std::string fault = scaled::PlanFault(lp, ours.answer.x);
        return fault.empty() ? "another optimum" : fault;
    }
    return std::string(ours.outcome == TOutcome::Stalled ? "stalled"
                                                         : LpStatusName(ours.answer.status)) +
           " where glpsol finds " + LpStatusName(reference.status);
}

Tally Compare(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    std::vector<Lp> problems;
    for (int p = 0; p < count; ++p) {
        Lp lp = p % 2 == 0 ? MakeIllConditioned(random) : MakeHilbertRows(random);
        if (p % 3 == 2) lp = scaled::DrawScaling(random, lp, 0).lp;
        problems.push_back(std::move(lp));
    }
    const std::vector<Answer> references = SolveWithGlpsol(problems, 60);

    Tally tally;
    std::vector<std::size_t> doubted;  // silent disagreements, for the second look
    std::vector<Warned> answers(problems.size());
    for (std::size_t k = 0; k < problems.size(); ++k) {
        if (references[k].status == Status::Other) {
            ++tally.unanswered;
            continue;
        }
        ++tally.problems;
        answers[k] = scaled::SolveHereWithLog(problems[k]);
        if (Agrees(problems[k], answers[k], references[k])) {
            ++tally.agreed;
            if (answers[k].warned) ++tally.needlessWarnings;
        } else if (answers[k].warned) {
            ++tally.warned[Kind(problems[k], answers[k], references[k])];
        } else {
            doubted.push_back(k);
        }
    }
    // The silent disagreements: an optimal basis of a problem within the rounding of the data,
    // or, without a plan, our answer from glpsol on the problem with B moved by a rounding unit.
    std::set<std::size_t> explained;
    std::vector<Lp> moved;
    std::vector<std::size_t> of;
    for (const std::size_t k : doubted) {
        if (answers[k].answer.status == Status::Optimal) {
            if (BasisAtTheLimit(problems[k], answers[k])) explained.insert(k);
            continue;
        }
        for (Lp& lp : Perturbed(random, problems[k])) {
            moved.push_back(std::move(lp));
            of.push_back(k);
        }
    }
    const std::vector<Answer> movedReferences = SolveWithGlpsol(moved, 60);
    for (std::size_t t = 0; t < moved.size(); ++t) {
        if (Agrees(problems[of[t]], answers[of[t]], movedReferences[t])) explained.insert(of[t]);
    }
    for (const std::size_t k : doubted) {
        if (explained.count(k) != 0) {
            ++tally.atTheLimit;
            continue;
        }
        const std::string kind = Kind(problems[k], answers[k], references[k]);
        ++tally.silent[kind];
        if (const char* dump = std::getenv("SIMPLEX_DIFF_DUMP"))
            Dump(problems[k], std::filesystem::path(dump) / ("ill_" + std::to_string(k) + ".txt"));
        ADD_FAILURE() << "problem " << k << " (" << problems[k].kind << ", seed " << seed
                      << "): " << kind
                      << " with no warning, and not at the rounding of the data; ours "
                      << LpStatusName(answers[k].answer.status) << " "
                      << Text(answers[k].answer.value) << ", glpsol "
                      << LpStatusName(references[k].status) << " " << Text(references[k].value);
    }
    return tally;
}

}  // namespace ill

TEST(IllConditionedDifferential, NoSilentDisagreementBeyondDoublePrecision) {
    if (!CGlpsol::Runs()) GTEST_SKIP() << "glpsol is missing";
    std::uint64_t seed = 20270104;
    if (const char* text = std::getenv("SIMPLEX_DIFF_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    int count = 300;
    if (const char* text = std::getenv("SIMPLEX_DIFF_ILL")) count = std::atoi(text);
    const ill::Tally tally = ill::Compare(seed, count);
    std::cout << "seed " << seed << ": " << tally.problems << " ill-conditioned and Hilbert-row "
              << "problems, " << tally.agreed << " agree with glpsol, " << tally.atTheLimit
              << " disagree only at the rounding of the data; " << tally.unanswered
              << " left out, glpsol ran out of time; " << tally.needlessWarnings
              << " right answers carry a warning line\n";
    EXPECT_GE(tally.problems, count * 9 / 10);
    for (const auto& [kind, n] : tally.warned)
        std::cout << "  " << n << " " << kind << ", warned\n";
    for (const auto& [kind, n] : tally.silent)
        std::cout << "  " << n << " " << kind << ", no warning\n";
}

}  // namespace
}  // namespace simplex
