#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "quarvex/engine/stopping_tests.h"
#include "quarvex/run/results_run.h"
#include "quarvex/run/tableau_text.h"
#include "tests/support/address_space.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

using Row = CSnapshotRow;

const CRunMessage kUnbounded{"Ошибка", CMessageIcon::Warning,
                             "Нет оптимального плана\nФункция не ограничена на множестве планов"};
const CRunMessage kArtificial{
    "Ошибка", CMessageIcon::Warning,
    "Нет оптимального плана\nСреди базисов содержится искусственный базис"};

CRunMessage Result(const std::string& text) {
    return {"Результат", CMessageIcon::Information, text};
}

// A built store and a run opened on it.
struct OpenRun {
    explicit OpenRun(CTypedProblem p, bool excel = true, int mode = 0) {
        EXPECT_FALSE(store.Build(p).m_refusal.has_value());
        run = std::make_unique<CResultsRun>(
            store, CRunSettings{.m_nNumberMode = mode, .m_bExcelOutput = excel});
        run->SetShowListener(
            [this](const std::shared_ptr<const CSnapshot>& grid) { shown.push_back(*grid); });
        EXPECT_TRUE(run->Open().empty());
    }
    CProblemStore store;
    std::unique_ptr<CResultsRun> run;
    std::vector<CSnapshot> shown;
};

TEST(ResultsRun, OpeningShowsStartingTableauLogsAddedVariablesAndRecordsSnapshot) {
    OpenRun r(ArtificialExample());
    EXPECT_EQ(r.run->Actions(),
              "Добавлено 2 дополнительные переменные\r\nДобавлен 1 искусственный базис\r\n");
    EXPECT_EQ(r.run->Grid()[3], (Row{"ИС", "-4M", "-2M-1", "-M-1", "M", "0", "0"}));
    EXPECT_EQ(r.run->IndexTexts()[2], "-2M-1");
    EXPECT_EQ(r.run->ScrollLines(), 0);
    EXPECT_EQ(r.run->Tableaux(), 1);
    ASSERT_EQ(r.run->Snapshots().size(), 1u);
    EXPECT_EQ(r.run->Snapshots()[0], r.run->Grid());
    EXPECT_TRUE(r.run->IsAutoEnabled());
    EXPECT_TRUE(r.run->IsResultEnabled());
    EXPECT_TRUE(r.run->IsExcelEnabled());
    EXPECT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Open);
}

TEST(ResultsRun, SpreadsheetOutputOffDisablesExcelAndRecordsNothing) {
    OpenRun r(TwoSlackExample(), false);
    EXPECT_FALSE(r.run->IsExcelEnabled());
    r.run->OnAuto();
    EXPECT_TRUE(r.run->Snapshots().empty());
    EXPECT_EQ(r.run->Tableaux(), 2);
}

TEST(ResultsRun, TwoAutoClicksStepThenReportUniqueOptimum) {
    OpenRun r(TwoSlackExample());
    EXPECT_TRUE(r.run->OnAuto().empty());
    EXPECT_FALSE(r.run->IsResultEnabled());
    EXPECT_TRUE(r.run->IsAutoEnabled());
    EXPECT_EQ(r.run->Tableaux(), 2);
    EXPECT_EQ(r.run->Snapshots().size(), 2u);
    EXPECT_EQ(r.run->Grid()[1], (Row{"x1", "4", "1", "1", "1", "0"}));
    EXPECT_EQ(r.run->Grid()[3], (Row{"ИС", "12", "0", "1", "3", "0"}));
    EXPECT_EQ(r.run->ScrollLines(), 1);
    EXPECT_EQ(r.run->LogScroll(), 1);

    EXPECT_EQ(r.run->OnAuto(), (CRunMessages{Result("План оптимален x* = (4, 0)\r\nf(x*)= 12")}));
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unique);
    EXPECT_EQ(r.run->ScrollLines(), 2);
    EXPECT_EQ(r.run->LogScroll(), 0);  // the optimum line is not followed by a scroll
    EXPECT_EQ(r.run->Tableaux(), 2);
    EXPECT_EQ(r.run->Actions(),
              "Добавлено 2 дополнительные переменные\r\n"
              "Выбран ключевой элемент (1,1)\r\n"
              "Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n");
    // A disabled button does nothing.
    EXPECT_TRUE(r.run->OnAuto().empty());
    EXPECT_EQ(r.run->ScrollLines(), 2);
}

TEST(ResultsRun, DecimalModeAnswer) {
    OpenRun r(TwoSlackExample(), true, 1);
    r.run->OnAuto();
    EXPECT_EQ(r.run->OnAuto(),
              (CRunMessages{Result("План оптимален x* = (4.000, 0.000)\r\nf(x*)= 12.000")}));
}

TEST(ResultsRun, StartingTableauAlreadyOptimal) {
    OpenRun r(Typed("Max", {{"1", "1", "<=", "4"}}, {"-1", "-2"}));
    EXPECT_EQ(r.run->OnAuto(), (CRunMessages{Result("План оптимален x* = (0, 0)\r\nf(x*)= 0")}));
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_FALSE(r.run->IsResultEnabled());
    EXPECT_EQ(r.run->Actions(),
              "Добавленa 1 дополнительная переменная\r\nПолучен оптимальный план x* = (0, "
              "0)\r\nf(x*)= 0\r\n");
}

TEST(ResultsRun, ResultStepsToTheEndShowingOnlyTheFinalTableau) {
    OpenRun r(TwoSlackExample());
    EXPECT_EQ(r.run->OnResult(), (CRunMessages{Result("План оптимален x* = (4, 0)\r\nf(x*)= 12")}));
    EXPECT_EQ(r.run->Tableaux(), 2);
    EXPECT_FALSE(r.run->IsExcelEnabled());
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_FALSE(r.run->IsResultEnabled());
    EXPECT_EQ(r.run->Snapshots().size(), 1u);
    EXPECT_EQ(r.shown.size(), 2u);  // the opening and the end
    EXPECT_EQ(r.shown.back()[3], (Row{"ИС", "12", "0", "1", "3", "0"}));
    EXPECT_EQ(r.run->ScrollLines(), 2);
    EXPECT_EQ(r.run->Actions(),
              "Добавлено 2 дополнительные переменные\r\n"
              "Выбран ключевой элемент (1,1)\r\n"
              "Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n");
}

TEST(ResultsRun, ManyOptimaTakesTheExtraStepAndJoinsBothPlans) {
    OpenRun r(ManyOptimaExample());
    r.run->OnAuto();
    r.run->OnAuto();
    ASSERT_EQ(r.store.m_table[3][1].ToString(), "4");
    const CRunMessages messages = r.run->OnAuto();
    const std::string joined = "x* = k(3, 1) + (1-k) (0, 4)\r\nf(x*)= 4\r\n";
    EXPECT_EQ(messages,
              (CRunMessages{Result("Бесконечное множество оптимальных планов \n" + joined)}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Many);
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_EQ(r.run->Tableaux(), 3);           // the extra step is not counted ...
    EXPECT_EQ(r.run->Snapshots().size(), 3u);  // ... and not recorded
    EXPECT_EQ(r.shown.size(), 4u);             // but shown
    EXPECT_EQ(r.run->ScrollLines(), 4);
    EXPECT_EQ(r.run->LogScroll(), 4);
    EXPECT_TRUE(r.run->Actions().ends_with("Выбран ключевой элемент (2,4)\r\n" + joined));
}

TEST(ResultsRun, MinFormOfManyOptimaReportsNegatedValue) {
    OpenRun r(Typed("Min", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "3"}}, {"-1", "-1"}));
    const CRunMessages messages = r.run->OnResult();
    EXPECT_EQ(messages, (CRunMessages{Result("Бесконечное множество оптимальных планов \n"
                                             "x* = k(3, 1) + (1-k) (0, 4)\r\nf(x*)= -4\r\n")}));
    EXPECT_EQ(r.run->Tableaux(), 3);
}

TEST(ResultsRun, DualProblemNamesPlanY) {
    CTypedProblem p = ManyOptimaExample();
    p.m_bDual = true;
    OpenRun r(p);
    EXPECT_EQ(r.run->OnResult(),
              (CRunMessages{Result("Бесконечное множество оптимальных планов \n"
                                   "y* = k(3, 1) + (1-k) (0, 4)\r\nf(x*)= 4\r\n")}));
}

TEST(ResultsRun, InfeasibleProblemLeavesArtificialVariableWithValue) {
    OpenRun r(Typed("Max", {{"1", "1", "=", "2"}, {"1", "1", "<=", "1"}}, {"1", "1"}));
    EXPECT_EQ(r.run->OnResult(), (CRunMessages{kArtificial}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Artificial);
    // Nothing but the key element lines in the log.
    EXPECT_EQ(r.run->Actions().find("план"), std::string::npos);
}

TEST(ResultsRun, ArtificialLeftWithAValueWhilePlansExistIsNotCalledNoPlan) {
    // Max -20000 x1 with 2 x1 = 2 has the plan x1 = 1, but the penalty -10000 of the artificial
    // variable is cheaper than the objective: the big-M optimum keeps z1 = 1. "Нет оптимального
    // плана" would be false; the run says M is too small instead. Likewise with a Min goal.
    const CRunMessage smallM{"Ошибка", CMessageIcon::Warning, kSmallMText};
    for (const char* goal : {"Max", "Min"}) {
        OpenRun r(
            Typed(goal, {{"2", "=", "2"}}, {std::string(goal) == "Max" ? "-20000" : "20000"}));
        EXPECT_EQ(r.run->OnResult(), (CRunMessages{smallM})) << goal;
        EXPECT_TRUE(HasArtificialWithValue(r.store));
        EXPECT_EQ(r.run->Outcome(), CRunOutcome::SmallM);
        EXPECT_FALSE(r.run->IsAutoEnabled());
        EXPECT_EQ(r.run->Actions().find("план"), std::string::npos);
    }
    // With a smaller coefficient the same problem is solved.
    OpenRun fits(Typed("Max", {{"2", "=", "2"}}, {"-9999"}));
    EXPECT_EQ(fits.run->OnResult(),
              (CRunMessages{Result("План оптимален x* = (1)\r\nf(x*)= -9999")}));
}

TEST(ResultsRun, UnboundedRayThatMovesAnArtificialVariableIsNotCalledUnbounded) {
    // Max c x1 with -x1 + x2 = 1 and x2 <= 5: x1 <= 4, so the objective is bounded. For c = 20000
    // the estimate of x1 is M - 20000 < 0 over the column (-1, 0), but the ray along it raises z1
    // (basic in row 1): with z1 at 1 or, for the right-hand side 0, at 0. No "unbounded" box.
    const CRunMessage smallM{"Ошибка", CMessageIcon::Warning, kSmallMText};
    for (const char* rhs : {"1", "0"}) {
        for (const bool result : {false, true}) {
            OpenRun r(Typed("Max", {{"-1", "1", "=", rhs}, {"0", "1", "<=", "5"}}, {"20000", "0"}));
            EXPECT_EQ(result ? r.run->OnResult() : r.run->OnAuto(), (CRunMessages{smallM}))
                << rhs << result;
            EXPECT_EQ(r.run->Outcome(), CRunOutcome::SmallM);
            EXPECT_FALSE(r.run->IsAutoEnabled());
        }
    }
    // With c = 2 the run reaches the optimum (4, 5).
    OpenRun fits(Typed("Max", {{"-1", "1", "=", "1"}, {"0", "1", "<=", "5"}}, {"2", "0"}));
    EXPECT_EQ(fits.run->OnResult(),
              (CRunMessages{Result("План оптимален x* = (4, 5)\r\nf(x*)= 8")}));
    // A ray that leaves the artificial variables alone is unbounded: max x1 with x1 - x2 <= 1
    // and x2 - x3 = 0 grows along x2 = x3 once x1 is basic.
    OpenRun ray(
        Typed("Max", {{"1", "-1", "0", "<=", "1"}, {"0", "2", "-2", "=", "0"}}, {"1", "0", "0"}));
    ray.run->OnResult();
    EXPECT_EQ(ray.run->Outcome(), CRunOutcome::Unbounded);
}

TEST(ResultsRun, ArtificialVariableBasicAtZeroStillFindsTheSecondOptimum) {
    // The second row repeats the first: after the first step its artificial variable stays
    // basic with value 0. The plan (2, 0) is feasible and optimal, and x2 (non-basic, zero
    // estimate, a zero entry in the artificial row) leads to the second optimal vertex (0, 2),
    // as it does without the repeated row.
    OpenRun r(Typed("Max", {{"1", "1", "=", "2"}, {"2", "2", "=", "4"}}, {"1", "1"}));
    const std::string joined = "x* = k(2, 0) + (1-k) (0, 2)\r\nf(x*)= 2\r\n";
    EXPECT_EQ(r.run->OnResult(), (CRunMessages{Result(std::string(kManyOptimaText) + joined)}));
    EXPECT_TRUE(HasArtificialBasic(r.store));
    EXPECT_EQ(r.run->Tableaux(), 2);
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Many);
    EXPECT_TRUE(r.run->Actions().ends_with("Выбран ключевой элемент (1,2)\r\n" + joined));
}

TEST(ResultsRun, UnboundedColumnIsReportedOnceBeforeAnyStep) {
    OpenRun r(Typed("Max", {{"-1", "1", "<=", "1"}, {"-1", "0", "<=", "2"}}, {"1", "1"}));
    EXPECT_EQ(r.run->OnAuto(), (CRunMessages{kUnbounded}));
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_EQ(r.run->Tableaux(), 1);
    EXPECT_EQ(r.run->Actions(), "Добавлено 2 дополнительные переменные\r\n");
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unbounded);
}

TEST(ResultsRun, KeyColumnWithoutPositiveEntryIsUnbounded) {
    OpenRun r(Typed("Max", {{"-1", "1", "<=", "1"}, {"0", "1", "<=", "2"}}, {"1", "0"}));
    EXPECT_EQ(r.run->OnResult(), (CRunMessages{kUnbounded}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unbounded);
}

TEST(ResultsRun, UnboundedColumnOverAnEmptySetOfPlansIsNoPlan) {
    // 0 x1 >= 5 has no solution; the big-M table still finds x1's slack growing for ever while
    // the artificial variable of row 1 keeps its value 5. There is no plan, not an unbounded one.
    OpenRun r(Typed("Max", {{"0", ">=", "5"}, {"2", ">=", "2"}}, {"1"}));
    EXPECT_EQ(r.run->OnResult(), (CRunMessages{kArtificial}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Artificial);
    // The same under "Авто", where the test runs before the first step.
    OpenRun a(Typed("Max", {{"0", "-1", ">=", "5"}, {"1", "-1", ">=", "2"}}, {"1", "1"}));
    CRunMessages last;
    while (a.run->IsAutoEnabled()) last = a.run->OnAuto();
    EXPECT_EQ(last, (CRunMessages{kArtificial}));
}

TEST(ResultsRun, UnboundedColumnWithArtificialLeftIsUnboundedWhenPlansExist) {
    // x1 with cost 30000 outweighs the artificial column of 2 x2 = 2 (estimate -20000): the first
    // key column x1 has no positive entry while the artificial variable still has the value 1.
    // Plans exist (x2 = 1), so the objective really is unbounded.
    OpenRun r(Typed("Max", {{"0", "2", "=", "2"}, {"-1", "0", "<=", "1"}}, {"30000", "0"}));
    EXPECT_EQ(r.run->OnAuto(), (CRunMessages{kUnbounded}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unbounded);
    EXPECT_TRUE(HasArtificialWithValue(r.store));
}

TEST(ResultsRun, ZeroEstimateColumnWithoutPositiveEntryIsNoSecondOptimum) {
    // Max x1 with x1 <= 2 and x1 - x2 <= 2: at the optimum x2 is non-basic with estimate 0 and
    // a column of -1 and 0 entries; the optimum is reported as unique, never as unbounded.
    OpenRun r(Typed("Max", {{"1", "0", "<=", "2"}, {"1", "-1", "<=", "2"}}, {"1", "0"}));
    const CRunMessages messages = r.run->OnResult();
    EXPECT_EQ(messages, (CRunMessages{Result("План оптимален x* = (2, 0)\r\nf(x*)= 2")}));
}

TEST(ResultsRun, DegenerateStepOnAZeroEstimateIsNoSecondOptimum) {
    // Max x1 with x1 <= 1 and x1 + x2 <= 1 has the single optimal plan (1, 0). x2 ends non-basic
    // with estimate 0, but the step on it has ratio 0 and would give (1, 0) again: no box may
    // claim an infinite set of optimal plans joined from the same plan twice.
    OpenRun r(Typed("Max", {{"1", "0", "<=", "1"}, {"1", "1", "<=", "1"}}, {"1", "0"}));
    EXPECT_TRUE(r.run->OnAuto().empty());
    EXPECT_EQ(r.run->OnAuto(), (CRunMessages{Result("План оптимален x* = (1, 0)\r\nf(x*)= 1")}));
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unique);
    EXPECT_EQ(r.run->Actions(),
              "Добавлено 2 дополнительные переменные\r\nВыбран ключевой элемент (1,1)\r\n"
              "Получен оптимальный план x* = (1, 0)\r\nf(x*)= 1\r\n");
    EXPECT_EQ(r.run->Tableaux(), 2);
}

TEST(ResultsRun, ManualStepAfterTheEndPivotsAgain) {
    OpenRun r(TwoSlackExample());
    r.run->OnAuto();
    r.run->OnAuto();
    ASSERT_FALSE(r.run->IsAutoEnabled());
    EXPECT_TRUE(r.run->OnManual(2, 2).empty());
    EXPECT_EQ(r.run->Tableaux(), 3);
    EXPECT_EQ(r.run->Snapshots().size(), 3u);
    EXPECT_EQ(r.run->Grid()[2][0], "x2");
    EXPECT_FALSE(r.run->IsAutoEnabled());
    EXPECT_TRUE(r.run->IsManualEnabled());
    EXPECT_EQ(r.run->ScrollLines(), 3);
    EXPECT_TRUE(
        r.run->Actions().ends_with("Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n"
                                   "Выбран ключевой элемент (2,2)\r\n"));
}

TEST(ResultsRun, ManualStepOnNegativeElementAndThenResult) {
    // Steps by hand may make right-hand sides negative; "Результат" still runs from there.
    OpenRun r(TwoSlackExample());
    EXPECT_TRUE(r.run->OnManual(1, 2).empty());
    EXPECT_EQ(r.run->Grid()[2], (Row{"x4", "-6", "-2", "0", "-3", "1"}));
    EXPECT_TRUE(r.run->IsResultEnabled());
    r.run->OnResult();
    EXPECT_FALSE(r.run->IsResultEnabled());
    EXPECT_NE(r.run->Outcome(), CRunOutcome::Open);
}

TEST(ResultsRun, TableLeftWithoutAPlanByHandIsNoAnswer) {
    // On Max 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6 the key element (2,1) is in the wrong row:
    // x3 becomes -2, and the plan (6, 0) breaks x1 + x2 <= 4 although no estimate is negative.
    // The run must not call it optimal (with f = 18 above the true optimum 12).
    const CRunMessage notAPlan{
        "Ошибка", CMessageIcon::Warning,
        "Таблица не задаёт план: базисная переменная x3 в 1 уравнении равна -2\n"
        "Шаги, выбранные вручную, вывели таблицу за пределы множества планов, и "
        "оптимальный план по ней не определить"};
    for (const bool result : {false, true}) {
        OpenRun r(TwoSlackExample());
        EXPECT_TRUE(r.run->OnManual(2, 1).empty());
        EXPECT_EQ(r.run->Grid()[3], (Row{"ИС", "18", "0", "7", "0", "3"}));
        EXPECT_EQ(result ? r.run->OnResult() : r.run->OnAuto(), (CRunMessages{notAPlan})) << result;
        EXPECT_EQ(r.run->Outcome(), CRunOutcome::NotAPlan);
        EXPECT_FALSE(r.run->IsAutoEnabled());
        EXPECT_FALSE(r.run->IsResultEnabled());
        EXPECT_EQ(r.run->Actions(),
                  "Добавлено 2 дополнительные переменные\r\nВыбран ключевой элемент (2,1)\r\n");
        // A step by hand still works, as after any end of a run.
        EXPECT_TRUE(r.run->OnManual(1, 3).empty());
    }
    // In decimals the value is shown as the grid shows it.
    OpenRun d(TwoSlackExample(), true, 1);
    d.run->OnManual(2, 1);
    EXPECT_TRUE(
        NotAPlanText(d.store, 1, 1)
            .starts_with(
                "Таблица не задаёт план: базисная переменная x3 в 1 уравнении равна -2.000\n"));
}

TEST(ResultsRun, ManualKeyElementOutsideTheTableOrZeroIsRefused) {
    struct Case {
        int equation;
        int variable;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "Номер уравнения должен быть от 1 до 2"},
        {3, 1, "Номер уравнения должен быть от 1 до 2"},
        {-1, 1, "Номер уравнения должен быть от 1 до 2"},
        {1, 0, "Номер переменной должен быть от 1 до 4"},
        {1, 5, "Номер переменной должен быть от 1 до 4"},
        {1, 199, "Номер переменной должен быть от 1 до 4"},
        {1, 4, "Ключевой элемент (1,4) равен нулю: выберите другой элемент"},
    };
    for (const Case& c : cases) {
        OpenRun r(TwoSlackExample());
        const std::string log = r.run->Actions();
        const CSnapshot grid = r.run->Grid();
        EXPECT_EQ(r.run->OnManual(c.equation, c.variable),
                  (CRunMessages{{"Ошибка ввода", CMessageIcon::Exclamation, c.text}}))
            << c.equation << "," << c.variable;
        EXPECT_EQ(r.run->Actions(), log);
        EXPECT_EQ(r.run->Grid(), grid);
        EXPECT_EQ(TakeSnapshot(r.store, 0), grid);
        EXPECT_EQ(r.run->ScrollLines(), 0);
        EXPECT_EQ(r.run->Tableaux(), 1);
        EXPECT_EQ(r.run->Snapshots().size(), 1u);
        EXPECT_TRUE(r.run->IsResultEnabled());
    }
}

TEST(ResultsRun, ManualRefusesZeroInAnyStoredForm) {
    // A typed "0.0" is 0/10, not equal to the zero constant, but still no key element.
    OpenRun r(Typed("Max", {{"0.0", "1", "<=", "4"}}, {"1", "1"}));
    const CRunMessages messages = r.run->OnManual(1, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].m_strCaption, "Ошибка ввода");
    EXPECT_EQ(r.run->Tableaux(), 1);
}

// Max 3/4 x1 - 20 x2 + 1/2 x3 - 6 x4 under 1/4 x1 - 8 x2 - x3 + 9 x4 <= 0,
// 1/2 x1 - 12 x2 - 1/2 x3 + 3 x4 <= 0, x3 <= 1: the most-negative-estimate rule with lowest
// row ties returns to the slack basis after six steps.
CTypedProblem CyclingExample() {
    return Typed("Max",
                 {{"1/4", "-8", "-1", "9", "<=", "0"},
                  {"1/2", "-12", "-1/2", "3", "<=", "0"},
                  {"0", "0", "1", "0", "<=", "1"}},
                 {"3/4", "-20", "1/2", "-6"});
}

const char* const kCyclingSteps[] = {"(1,1)", "(2,2)", "(1,3)", "(2,4)", "(1,5)"};

TEST(ResultsRun, CyclingSwitchesToBlandsRuleAndReachesTheOptimum) {
    OpenRun r(CyclingExample());
    const CRunMessages messages = r.run->OnResult();
    EXPECT_EQ(messages, (CRunMessages{Result("План оптимален x* = (1, 0, 1, 0)\r\nf(x*)= 5/4")}));
    EXPECT_TRUE(r.run->IsBlandRule());
    std::string expected = "Добавлено 3 дополнительные переменные\r\n";
    for (const char* step : kCyclingSteps)
        expected += std::string("Выбран ключевой элемент ") + step + "\r\n";
    expected += kBlandRuleLine;
    expected += "Выбран ключевой элемент (2,1)\r\nВыбран ключевой элемент (3,3)\r\n";
    expected += "Получен оптимальный план x* = (1, 0, 1, 0)\r\nf(x*)= 5/4\r\n";
    EXPECT_EQ(r.run->Actions(), expected);
    EXPECT_EQ(r.run->Tableaux(), 8);
}

TEST(ResultsRun, CyclingUnderAutoClicksToo) {
    OpenRun r(CyclingExample());
    CRunMessages last;
    int clicks = 0;
    while (r.run->IsAutoEnabled() && clicks < 50) {
        last = r.run->OnAuto();
        ++clicks;
    }
    EXPECT_EQ(clicks, 8);  // seven steps and the end
    EXPECT_EQ(last, (CRunMessages{Result("План оптимален x* = (1, 0, 1, 0)\r\nf(x*)= 5/4")}));
    EXPECT_EQ(r.run->Snapshots().size(), 8u);
    // The switch line counts as one more line to scroll.
    EXPECT_EQ(r.run->ScrollLines(), 9);
}

// The example's table with entries near the 64-bit limit: the key element is [1][2] = 1/(2^61 - 1)
// and the step's products in row 1 and the index row leave 64 bits.
void MakeBeyond64Bits(CProblemStore& store) {
    const std::int64_t big = std::int64_t{1} << 61;
    store.m_table[1][1] = CFraction(1);
    store.m_table[1][2] = CFraction(0, 1, big - 1);
    store.m_table[1][3] = CFraction(big);
    store.m_table[2][2] = CFraction(0);
}

TEST(ResultsRun, StepsBeyond64BitsGoOnExactly) {
    for (bool byResult : {true, false}) {
        CProblemStore store;
        CTypedProblem p = TwoSlackExample();
        ASSERT_FALSE(store.Build(p).m_refusal.has_value());
        MakeBeyond64Bits(store);
        CResultsRun run(store);
        ASSERT_TRUE(run.Open().empty());
        CRunMessages last;
        if (byResult) {
            last = run.OnResult();
        } else {
            while (run.IsAutoEnabled()) last = run.OnAuto();
        }
        EXPECT_EQ(last,
                  (CRunMessages{Result("План оптимален x* = (2305843009213693951, 0)\r\nf(x*)= "
                                       "6917529027641081853")}))
            << byResult;
        EXPECT_EQ(run.Outcome(), CRunOutcome::Unique);
        // 2^61 (2^61 - 1), all its digits, in the grid as in the table.
        EXPECT_EQ(run.Grid()[1][3], "5316911983139663489309385231907684352");
        EXPECT_TRUE(store.m_table[1][3].IsLarge());
    }
}

using lp_test::LimitAddressSpace;

// In a child process: a step on values too large for the little address space left. Exits 0
// when the run ended with the memory box and the table and basis of before the step.
[[noreturn]] void StepWithoutMemoryAndExit() {
    OpenRun r(TwoSlackExample());
    CFraction huge(3);
    for (int i = 0; i < 23; ++i) huge = huge * huge;  // 3^(2^23): 1.6 MB of digits
    r.store.m_table[1][1] = huge;
    r.store.m_table[2][1] = huge;
    const CProblemStore before = r.store;
    LimitAddressSpace(std::size_t{1} << 20);
    const CRunMessages messages = r.run->OnAuto();
    bool same = r.store.m_basis == before.m_basis;
    for (int row = 0; row <= 3; ++row)
        for (int c = 0; c <= 5; ++c)
            same = same && r.store.m_table[row][c] == before.m_table[row][c];
    const CRunMessages expected{{"Ошибка", CMessageIcon::Warning, CFractionMemory().what()}};
    const bool ok = messages == expected && r.run->Outcome() == CRunOutcome::Fault &&
                    !r.run->IsAutoEnabled() && r.run->Tableaux() == 1 && same;
    if (!ok) std::fprintf(stderr, "%zu messages, same table %d\n", messages.size(), same);
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// A step whose exact values cannot get their memory ends the run with the memory box under
// "Ошибка", and the table and the basis are those before the step.
TEST(ResultsRunDeathTest, MemoryFailureEndsTheRunWithTheTableBeforeTheStep) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit a limited address space";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StepWithoutMemoryAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Everything a results window shows of its run.
struct CShownState {
    std::string actions;
    int scroll, lines, tableaux;
    std::size_t snapshots;
    CSnapshot grid;
    bool autoOn, resultOn, excelOn;
    CRunOutcome outcome;
    bool operator==(const CShownState&) const = default;
};

CShownState Shown(const CResultsRun& run) {
    return {run.Actions(),          run.LogScroll(), run.ScrollLines(),   run.Tableaux(),
            run.Snapshots().size(), run.Grid(),      run.IsAutoEnabled(), run.IsResultEnabled(),
            run.IsExcelEnabled(),   run.Outcome()};
}

// The same, apart from the lines a stop writes to the log and the scrolling that follows them.
CShownState ApartFromStops(const CResultsRun& run) {
    CShownState state = Shown(run);
    std::string kept;
    std::size_t at = 0;
    while (at < state.actions.size()) {
        std::size_t end = state.actions.find("\r\n", at);
        end = end == std::string::npos ? state.actions.size() : end + 2;
        const std::string line = state.actions.substr(at, end - at);
        if (line.rfind("Остановлено: ", 0) != 0) kept += line;
        at = end;
    }
    state.actions = kept;
    state.scroll = state.lines = 0;
    return state;
}

CRunControl StopAfterSteps(int steps) {
    return {[steps](int done) { return done < steps; }, {}};
}

}  // namespace

// "Результат" and "Авто" stopped by their control: the log gets one line that says so; the
// counters, the snapshots, the grid and the buttons stay as before the press, and the same press given again does exactly what it
// does in a run that was never stopped.
TEST(ResultsRun, StoppedCommandsChangeNothingAndThePressGoesOnAsUnstopped) {
    for (int stopAfter : {0, 1, 2}) {
        SCOPED_TRACE(stopAfter);
        OpenRun plain(ManyOptimaExample()), stopped(ManyOptimaExample());
        // One "Авто" first, stopped, then given; then "Авто" to the end.
        const CShownState before = ApartFromStops(*stopped.run);
        EXPECT_TRUE(stopped.run->OnAuto(StopAfterSteps(0)).empty());
        EXPECT_EQ(ApartFromStops(*stopped.run), before);
        EXPECT_EQ(stopped.run->Actions(),
                  Shown(*plain.run).actions + "Остановлено: «Авто», таблица 1 без изменений\r\n");
        for (int press = 0; press < 5; ++press) {
            const CRunMessages a = plain.run->OnAuto();
            EXPECT_TRUE(stopped.run->OnAuto(StopAfterSteps(0)).empty());
            const CRunMessages b = stopped.run->OnAuto(StopAfterSteps(1));
            EXPECT_EQ(a, b);
            EXPECT_EQ(ApartFromStops(*plain.run), ApartFromStops(*stopped.run));
        }
        EXPECT_EQ(plain.shown, stopped.shown);

        OpenRun whole(ManyOptimaExample()), again(ManyOptimaExample());
        const CShownState opened = ApartFromStops(*again.run);
        EXPECT_TRUE(again.run->OnResult(StopAfterSteps(stopAfter)).empty());
        EXPECT_EQ(ApartFromStops(*again.run), opened);
        EXPECT_NE(again.run->Actions().find("Остановлено: «Результат», таблица 1 без изменений"),
                  std::string::npos);
        EXPECT_EQ(again.shown.size(), 1u) << "a stopped Результат shows no table";
        EXPECT_EQ(whole.run->OnResult(), again.run->OnResult(StopAfterSteps(100)));
        EXPECT_EQ(ApartFromStops(*whole.run), ApartFromStops(*again.run));
        EXPECT_EQ(whole.shown, again.shown);
    }
}
