#include "quarvex/engine/dual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/validation.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

using Row = std::vector<std::string>;

// Every variable ">= 0" unless a test marks it free.
CTypedProblem MakeProblem(const std::vector<Row>& rows, const std::string& goal,
                          const Row& objective) {
    CTypedProblem p = Typed(goal, rows, objective);
    p.m_nVarSign.fill(kVarSignNonnegative);
    return p;
}

std::vector<Row> ConstraintRows(const CTypedProblem& p) {
    return {p.m_matrix.begin() + 1, p.m_matrix.end()};
}

// The problem with its inequalities brought into the direction of the goal.
CTypedProblem Aligned(CTypedProblem p) {
    std::variant<CParsedProblem, CInputFault> input = ReadInput(p);
    EXPECT_TRUE(std::holds_alternative<CParsedProblem>(input));
    if (auto* numbers = std::get_if<CParsedProblem>(&input)) {
        EXPECT_FALSE(AlignInequalities(p, *numbers).has_value());
    }
    return p;
}

CTypedProblem Dual(CTypedProblem p) {
    CProblemStore store;
    std::optional<CDualRefusal> refusal = MakeDual(p, store);
    EXPECT_FALSE(refusal.has_value()) << (refusal ? refusal->m_strText : "");
    return p;
}

// The dual of a problem with every variable ">= 0", as the terminal's --dual without --free.
CTypedProblem DualWithNonnegativeVariables(CTypedProblem p) {
    p.m_nVarSign.fill(kVarSignNonnegative);
    return Dual(p);
}

TEST(Dual, WorkedExampleCellByCell) {
    CTypedProblem primal =
        MakeProblem({{"1", "2", "<=", "4"}, {"3", "1", ">=", "3"}}, "Max", {"5", "4"});
    const CTypedProblem aligned = Aligned(primal);
    EXPECT_EQ(ConstraintRows(aligned),
              (std::vector<Row>{{"1", "2", "<=", "4"}, {"-3", "-1", "<=", "-3"}}));

    CProblemStore store;
    CTypedProblem dual = primal;
    ASSERT_FALSE(MakeDual(dual, store).has_value());
    EXPECT_EQ(dual.m_strGoal, "Min");
    EXPECT_EQ(dual.m_function[1], (Row{"4", "-3"}));
    EXPECT_EQ(ConstraintRows(dual),
              (std::vector<Row>{{"1", "-3", ">=", "5"}, {"2", "-1", ">=", "4"}}));
    EXPECT_EQ(dual.m_matrix[0], (Row{"y1", "y2", "Знак", "b"}));
    EXPECT_EQ(dual.m_function[0], (Row{"y1", "y2"}));
    EXPECT_TRUE(dual.m_bDual);
    // The working table holds the dual's numbers in the layout of a build.
    EXPECT_EQ(store.m_table[0][2].ToString(), "4");
    EXPECT_EQ(store.m_table[0][3].ToString(), "-3");
    EXPECT_EQ(store.m_table[2][1].ToString(), "4");
    EXPECT_EQ(store.m_table[1][3].ToString(), "-3");
}

// The editor's store keeps the table of its last build, whose rows are only as wide as that
// problem needed; the dual of a larger problem transposed into it must have rows of full width.
TEST(Dual, FollowsABuildOfASmallerProblemInTheSameStore) {
    CProblemStore store;
    CTypedProblem small = MakeProblem({{"1", "<=", "1"}}, "Max", {"1"});
    ASSERT_FALSE(store.Build(small).m_refusal.has_value());
    std::vector<Row> rows;
    for (int i = 1; i <= 12; ++i) rows.push_back({std::to_string(i), "1", "<=", "3"});
    CTypedProblem primal = MakeProblem(rows, "Max", {"1", "1"});
    ASSERT_FALSE(MakeDual(primal, store).has_value());
    // Dual row 1 (primal variable 1) holds the primal column: 1..12 in dual columns 1..12.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(store.m_table[1][k + 1].ToString(), std::to_string(k));
    EXPECT_EQ(store.m_table[0][13].ToString(), "3");
}

TEST(Dual, RelationsFollowTheSignConstraintsAndTheGoal) {
    struct Case {
        const char* goal;
        int freeVariable;  // 0 for none
        Row relations;
        const char* dualGoal;
    };
    for (const Case& c :
         {Case{"Max", 0, {">=", ">=", ">="}, "Min"}, Case{"Max", 2, {">=", "=", ">="}, "Min"},
          Case{"Min", 0, {"<=", "<=", "<="}, "Max"}, Case{"Min", 3, {"<=", "<=", "="}, "Max"}}) {
        CTypedProblem p = MakeProblem({{"1", "2", "3", "=", "6"}, {"1", "0", "1", "=", "1"}},
                                      c.goal, {"1", "1", "1"});
        if (c.freeVariable) p.m_nVarSign[static_cast<std::size_t>(c.freeVariable)] = kVarSignFree;
        CTypedProblem dual = Dual(p);
        // m != n: three dual constraints; the dual variable of each "=" row is free and goes in
        // as y' - y'', so four columns.
        ASSERT_EQ(dual.m_nEquations, 3);
        ASSERT_EQ(dual.m_nVariables, 4);
        EXPECT_EQ(dual.m_function[1].size(), 4u);
        EXPECT_EQ(dual.m_matrix[1].size(), 6u);
        Row relations;
        for (int i = 1; i <= 3; ++i) relations.push_back(dual.MatrixCell(i, dual.SignColumn()));
        EXPECT_EQ(relations, c.relations) << c.goal << " " << c.freeVariable;
        EXPECT_EQ(dual.m_strGoal, c.dualGoal);
        EXPECT_EQ(ConstraintRows(dual),
                  (std::vector<Row>{{"1", "-1", "1", "-1", relations[0], "1"},
                                    {"2", "-2", "0", "0", relations[1], "1"},
                                    {"3", "-3", "1", "-1", relations[2], "1"}}));
        EXPECT_EQ(dual.m_function[1], (Row{"6", "-6", "1", "-1"}));
        EXPECT_EQ(dual.m_matrix[0], (Row{"y1'", "y1''", "y2'", "y2''", "Знак", "b"}));
        EXPECT_EQ(dual.m_function[0], (Row{"y1'", "y1''", "y2'", "y2''"}));
    }
}

TEST(Dual, NumbersAreWrittenBackAsCommonFractions) {
    // Row 1 points against the goal Min and is negated; row 2 is only transposed.
    CTypedProblem p =
        MakeProblem({{"1/2", "0.25", "-2 1/2", "<=", "0.0"}, {"0.5", "2.50", "6/8", ">=", "-1.5"}},
                    "Min", {"1.25", "3/-4", "7"});
    const CTypedProblem aligned = Aligned(p);
    EXPECT_EQ(ConstraintRows(aligned)[0], (Row{"-1/2", "-1/4", "5/2", ">=", "0"}));
    CTypedProblem dual = Dual(p);
    EXPECT_EQ(ConstraintRows(dual), (std::vector<Row>{{"-1/2", "1/2", "<=", "5/4"},
                                                      {"-1/4", "5/2", "<=", "3/-4"},
                                                      {"5/2", "3/4", "<=", "7"}}));
    EXPECT_EQ(dual.m_function[1], (Row{"0", "-3/2"}));
    EXPECT_EQ(dual.m_strGoal, "Max");
}

// The dual of the dual is the aligned primal: the pair y' - y'' of an "=" row merges back into
// that row. A free primal variable gives an "=" dual row, and so comes back split, x' - x''.
TEST(Dual, DualOfTheDualIsTheAlignedPrimal) {
    std::mt19937 random(7);
    const Row numbers = {"0", "1", "-2", "3", "1/2", "-3/4", "0.25", "2.5", "-1 1/3", "5"};
    const Row signs = {"<=", ">=", "="};
    auto pick = [&random](const Row& v) { return v[random() % v.size()]; };
    int equations = 0, freeVariables = 0;
    for (int round = 0; round < 80; ++round) {
        const int m = 1 + static_cast<int>(random() % 4);
        const int n = 1 + static_cast<int>(random() % 4);
        std::vector<Row> rows(static_cast<std::size_t>(m));
        for (Row& row : rows) {
            for (int c = 0; c < n; ++c) row.push_back(pick(numbers));
            row.push_back(pick(signs));
            row.push_back(pick(numbers));
            equations += row[static_cast<std::size_t>(n)] == "=";
        }
        Row objective;
        for (int c = 0; c < n; ++c) objective.push_back(pick(numbers));
        CTypedProblem primal = MakeProblem(rows, random() % 2 ? "Max" : "Min", objective);
        primal.m_columnCaptions = {"a", "b"};
        primal.RefreshHeaders();
        std::vector<bool> free(static_cast<std::size_t>(n));
        for (int j = 1; j <= n; ++j) {
            free[static_cast<std::size_t>(j - 1)] = round % 2 == 1 && random() % 3 == 0;
            primal.m_nVarSign[static_cast<std::size_t>(j)] =
                free[static_cast<std::size_t>(j - 1)] ? kVarSignFree : kVarSignNonnegative;
        }

        // The second time every dual variable is >= 0, the split ones too.
        CTypedProblem back = DualWithNonnegativeVariables(Dual(primal));

        // The aligned primal, with each free column j as two columns, j and its negation.
        const CTypedProblem aligned = Aligned(primal);
        Row names, function;
        std::vector<Row> want(static_cast<std::size_t>(m));
        for (int c = 0; c < n; ++c) {
            const bool split = free[static_cast<std::size_t>(c)];
            freeVariables += split;
            const std::string name = primal.VariableHeader(c);
            names.push_back(split ? name + "'" : name);
            function.push_back(ParseCell(primal.FunctionCell(c)).ToString());
            for (int i = 1; i <= m; ++i)
                want[static_cast<std::size_t>(i - 1)].push_back(
                    ParseCell(aligned.MatrixCell(i, c)).ToString());
            if (!split) continue;
            names.push_back(name + "''");
            function.push_back((ParseCell(primal.FunctionCell(c)) * CFraction(-1)).ToString());
            for (int i = 1; i <= m; ++i)
                want[static_cast<std::size_t>(i - 1)].push_back(
                    (ParseCell(aligned.MatrixCell(i, c)) * CFraction(-1)).ToString());
        }
        for (int i = 1; i <= m; ++i) {
            want[static_cast<std::size_t>(i - 1)].push_back(aligned.MatrixCell(i, n));
            want[static_cast<std::size_t>(i - 1)].push_back(
                ParseCell(aligned.MatrixCell(i, n + 1)).ToString());
        }
        const bool anyFree = std::find(free.begin(), free.end(), true) != free.end();

        ASSERT_EQ(back.m_nEquations, m) << round;
        EXPECT_EQ(back.m_strGoal, primal.m_strGoal);
        EXPECT_FALSE(back.m_bDual);
        EXPECT_EQ(back.m_columnCaptions, primal.m_columnCaptions);
        EXPECT_EQ(ConstraintRows(back), want) << round;
        EXPECT_EQ(back.m_function[1], function) << round;
        if (anyFree) {
            EXPECT_EQ(back.m_function[0], names) << round;
        } else {
            EXPECT_TRUE(back.m_splitNames.empty());
            EXPECT_EQ(back.m_matrix[0], primal.m_matrix[0])
                << "captions show again once dual mode is off";
        }
    }
    EXPECT_GT(equations, 20);
    EXPECT_GT(freeVariables, 5);
}

// A pair is merged only while it is one: names y' and y'' and columns exact negatives. Once its
// numbers are edited, the two columns are two variables with a dual constraint each.
TEST(Dual, AnEditedPairIsNotMerged) {
    CTypedProblem dual = Dual(MakeProblem({{"1", "1", "=", "1"}}, "Max", {"-1", "2"}));
    ASSERT_EQ(dual.m_splitNames, (Row{"y1'", "y1''"}));
    EXPECT_EQ(ConstraintRows(DualWithNonnegativeVariables(dual)),
              (std::vector<Row>{{"1", "1", "=", "1"}}));
    dual.FunctionCell(1) = "-2";
    const CTypedProblem back = DualWithNonnegativeVariables(dual);
    EXPECT_EQ(ConstraintRows(back),
              (std::vector<Row>{{"1", "1", "<=", "1"}, {"-1", "-1", "<=", "-2"}}));
    EXPECT_TRUE(back.m_splitNames.empty());
}

TEST(Dual, RefusedProblemsChangeNothing) {
    CTypedProblem p =
        MakeProblem({{"1", "2", "<=", "4"}, {"3", "x", ">=", "3"}}, "Max", {"5", "4"});
    const CTypedProblem before = p;
    CProblemStore store;
    store.m_table[1][1] = CFraction(42);
    std::optional<CDualRefusal> refusal = MakeDual(p, store);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->m_strCaption, "Ошибка ввода");
    EXPECT_EQ(refusal->m_strText, "Неправильный формат данных для 2 переменной 2 уравнения");
    ASSERT_TRUE(refusal->m_fault.has_value());
    EXPECT_EQ(refusal->m_fault->m_nRow, 2);
    EXPECT_EQ(refusal->m_fault->m_nCol, 1);
    EXPECT_EQ(p.m_matrix, before.m_matrix);
    EXPECT_EQ(p.m_strGoal, "Max");
    EXPECT_FALSE(p.m_bDual);
    EXPECT_TRUE(store.m_table[1][1] == CFraction(42));

    // A hundred variables would make a hundred dual equations, one more than the table's rows.
    CTypedProblem wide;
    wide.SetSize(1, 100);
    for (int c = 0; c < 100; ++c) wide.MatrixCell(1, c) = wide.FunctionCell(c) = "1";
    wide.MatrixCell(1, 100) = "<=";
    wide.MatrixCell(1, 101) = "1";
    const CTypedProblem wideBefore = wide;
    std::optional<CDualRefusal> tooWide = MakeDual(wide, store);
    ASSERT_TRUE(tooWide.has_value());
    EXPECT_NE(tooWide->m_strText.find("не помещается"), std::string::npos);
    EXPECT_EQ(wide.m_matrix, wideBefore.m_matrix);
    // 99 variables still fit.
    CTypedProblem fits;
    fits.SetSize(1, 99);
    for (int c = 0; c < 99; ++c) fits.MatrixCell(1, c) = fits.FunctionCell(c) = "1";
    fits.MatrixCell(1, 99) = "<=";
    fits.MatrixCell(1, 100) = "1";
    EXPECT_EQ(Dual(fits).m_nEquations, 99);

    // Each "=" row gives two dual variables: 51 of them would make 102, beyond the editor's 100.
    const auto equations = [](int m) {
        CTypedProblem rows;
        rows.SetSize(m, 1);
        rows.m_nVarSign.fill(kVarSignNonnegative);
        rows.FunctionCell(0) = "1";
        for (int i = 1; i <= m; ++i) {
            rows.MatrixCell(i, 0) = rows.MatrixCell(i, 2) = "1";
            rows.MatrixCell(i, 1) = "=";
        }
        return rows;
    };
    CTypedProblem many = equations(51);
    const CTypedProblem manyBefore = many;
    std::optional<CDualRefusal> tooMany = MakeDual(many, store);
    ASSERT_TRUE(tooMany.has_value());
    EXPECT_NE(tooMany->m_strText.find("102 переменных"), std::string::npos) << tooMany->m_strText;
    EXPECT_EQ(many.m_matrix, manyBefore.m_matrix);
    EXPECT_EQ(Dual(equations(50)).m_nVariables, 100);
}

// The dual negates every row that points against the goal. A negated text that the cell reader
// cannot take (it leaves the range of a cell piece) is refused as the check and the build of the
// starting table refuse it: the first such cell in the check's order, with the check's message
// and that cell as the focus cell; the problem and the store stay as they were.
TEST(Dual, RefusesANegatedCellThatDoesNotRead) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        std::string text;
        int row;
        int col;
    };
    const Case cases[] = {
        {"coefficient with a fraction",  // reads; its negation -4294967295/2 does not
         MakeProblem({{"2147483647 1/2", "1", ">=", "3"}}, "Max", {"1", "1"}),
         CellLimitText("для 1 переменной 1 уравнения"), 1, 0},
        {"whole coefficient",  // -2147483648 negated is 2147483648
         MakeProblem({{"1", "1", "<=", "4"}, {"1", "-2147483648", ">=", "1"}}, "Max", {"1", "1"}),
         CellLimitText("для 2 переменной 2 уравнения"), 2, 1},
        {"right-hand side",
         MakeProblem({{"1", "1", ">=", "1"}, {"1", "1", "<=", "-2147483648"}}, "Min", {"1", "1"}),
         CellLimitText("для правой части 2 уравнения"), 2, 3},
        {"first of several, in the check's order",
         MakeProblem({{"-2147483648", "1", "=", "-2147483648"},
                      {"1", "1", "<=", "2"},
                      {"2147483647 1/2", "-2147483648", ">=", "-2147483648"},
                      {"-2147483648", "1", ">=", "1"}},
                     "Max", {"1", "1"}),
         CellLimitText("для 1 переменной 3 уравнения"), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTypedProblem p = c.problem;
        const CTypedProblem before = p;
        CProblemStore store;
        store.m_nEquations = 7;
        store.m_table[1][1] = CFraction(42);
        const std::optional<CDualRefusal> refusal = MakeDual(p, store);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->m_strCaption, "Ошибка ввода");
        EXPECT_EQ(refusal->m_strText, c.text);
        EXPECT_EQ(refusal->m_fault, (CInputFault{c.text, CInputGrid::Matrix, c.row, c.col}));
        EXPECT_EQ(p.m_matrix, before.m_matrix);
        EXPECT_EQ(p.m_function, before.m_function);
        EXPECT_EQ(p.m_strGoal, before.m_strGoal);
        EXPECT_FALSE(p.m_bDual);
        EXPECT_EQ(store.m_nEquations, 7);
        EXPECT_TRUE(store.m_table[1][1] == CFraction(42));
    }
}

// Only negated cells are read again: the ends of the range in an objective, an equation and a row
// that already points with the goal are transposed as they are.
TEST(Dual, CellsAtTheEndsOfTheRangeThatAreNotNegatedAreTransposed) {
    const CTypedProblem p = MakeProblem(
        {{"-2147483648", "2147483647", "<=", "-2147483648"}, {"2147483647 1/2", "1", "=", "1"}},
        "Max", {"-2147483648", "2147483647"});
    const CTypedProblem dual = Dual(p);
    EXPECT_EQ(
        ConstraintRows(dual),
        (std::vector<Row>{{"-2147483648", "4294967295/2", "-4294967295/2", ">=", "-2147483648"},
                          {"2147483647", "1", "-1", ">=", "2147483647"}}));
    EXPECT_EQ(dual.m_function[1], (Row{"-2147483648", "1", "-1"}));
}

// Runs the engine to the end ("Результат") on the problem.
struct CSolved {
    CRunOutcome m_outcome = CRunOutcome::Open;
    CFraction m_value;
};
CSolved Solve(CTypedProblem problem) {
    CProblemStore store;
    EXPECT_FALSE(store.Build(problem).m_refusal.has_value());
    CBigMRun run(store);
    run.Start();
    run.ToEnd();
    CFraction value = store.m_table[store.IndexRow()][1];
    if (problem.IsMin()) value = value * CFraction(-1);
    return {run.Outcome(), value};
}

// Strong duality on random problems with inequality rows and non-negative variables: each is made
// feasible by construction (its right-hand sides leave room around a chosen plan), so the engine
// either finds its optimum, which the dual's optimum must equal exactly, or reports it unbounded,
// and then the dual has no plan.
// The relations come from `relations`; with `withFree`, some variables are free, and the primal is
// solved as the dual of its dual, which writes each free variable x' - x''.
struct CDualityCounts {
    int m_nOptimal = 0, m_nUnbounded = 0, m_nDualArtificial = 0;
};
CDualityCounts CheckStrongDuality(unsigned seed, const Row& relations, bool withFree) {
    std::mt19937 random(seed);
    int optimal = 0, unbounded = 0, dualArtificial = 0;
    for (int round = 0; round < 150; ++round) {
        const int m = 1 + static_cast<int>(random() % 4);
        const int n = 1 + static_cast<int>(random() % 4);
        std::vector<int> plan(static_cast<std::size_t>(n));
        for (int& x : plan) x = static_cast<int>(random() % 4);
        std::vector<Row> rows;
        for (int i = 0; i < m; ++i) {
            Row row;
            int activity = 0;
            for (int j = 0; j < n; ++j) {
                const int a = static_cast<int>(random() % 7) - 3;
                activity += a * plan[static_cast<std::size_t>(j)];
                row.push_back(std::to_string(a));
            }
            const std::string& relation = relations[random() % relations.size()];
            const int room = relation == "=" ? 0 : static_cast<int>(random() % 3);
            row.push_back(relation);
            row.push_back(std::to_string(relation == "<=" ? activity + room : activity - room));
            rows.push_back(row);
        }
        Row objective;
        for (int j = 0; j < n; ++j)
            objective.push_back(std::to_string(static_cast<int>(random() % 7) - 3));
        CTypedProblem primal = MakeProblem(rows, random() % 2 ? "Max" : "Min", objective);
        bool anyFree = false;
        for (int j = 1; withFree && j <= n; ++j)
            if (random() % 3 == 0) {
                primal.m_nVarSign[static_cast<std::size_t>(j)] = kVarSignFree;
                anyFree = true;
            }
        const CTypedProblem dual = Dual(primal);
        const CSolved p = Solve(anyFree ? DualWithNonnegativeVariables(dual) : primal);
        const CSolved d = Solve(dual);
        if (p.m_outcome == CRunOutcome::Unique || p.m_outcome == CRunOutcome::Many) {
            ++optimal;
            EXPECT_TRUE(d.m_outcome == CRunOutcome::Unique || d.m_outcome == CRunOutcome::Many)
                << round;
            EXPECT_TRUE(d.m_value == p.m_value)
                << round << ": " << p.m_value.ToString() << " vs " << d.m_value.ToString();
        } else {
            EXPECT_EQ(p.m_outcome, CRunOutcome::Unbounded)
                << round << ": a feasible problem has a plan";
            ++unbounded;
            // The dual has no plan: the artificial variable stays, or (the one way big-M can put
            // it) the objective is called unbounded on an empty set of plans.
            EXPECT_TRUE(d.m_outcome == CRunOutcome::Artificial ||
                        d.m_outcome == CRunOutcome::Unbounded)
                << round;
            if (d.m_outcome == CRunOutcome::Artificial) ++dualArtificial;
        }
    }
    std::printf("optimal %d, unbounded %d (dual with an artificial variable left: %d)\n", optimal,
                unbounded, dualArtificial);
    return {optimal, unbounded, dualArtificial};
}

TEST(Dual, StrongDualityOnRandomInequalityProblems) {
    const CDualityCounts counts = CheckStrongDuality(424242, {"<=", ">="}, false);
    EXPECT_GT(counts.m_nOptimal, 30);
    EXPECT_GT(counts.m_nUnbounded, 10);
    EXPECT_GT(counts.m_nDualArtificial, 0);
}

// The dual variable of an "=" row is free: written y' - y'', the dual reaches the primal's
// optimum. A free primal variable gives an "=" dual row.
TEST(Dual, StrongDualityWithEquationsAndFreeVariables) {
    for (const bool withFree : {false, true}) {
        SCOPED_TRACE(withFree ? "free variables" : "all variables >= 0");
        const CDualityCounts counts = CheckStrongDuality(5150, {"<=", ">=", "="}, withFree);
        EXPECT_GT(counts.m_nOptimal, 30);
        EXPECT_GT(counts.m_nUnbounded, 5);
    }
}

// x1 = 1, max -x1: f = -1, and the dual min y1' - y1'' with y1' - y1'' >= -1 reaches it too
// (with y1 >= 0 instead it stopped at 0).
TEST(Dual, TheDualOfAnEquationReachesItsOptimum) {
    const CTypedProblem primal = MakeProblem({{"1", "=", "1"}}, "Max", {"-1"});
    const CTypedProblem dual = Dual(primal);
    EXPECT_EQ(dual.m_function[0], (Row{"y1'", "y1''"}));
    EXPECT_EQ(ConstraintRows(dual), (std::vector<Row>{{"1", "-1", ">=", "-1"}}));
    EXPECT_EQ(Solve(primal).m_value.ToString(), "-1");
    EXPECT_EQ(Solve(dual).m_value.ToString(), "-1");
}

}  // namespace
