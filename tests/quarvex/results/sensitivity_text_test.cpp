// The sensitivity report as the results units show it: when "Анализ" is on over a run, and the
// texts of its two tables in both number modes, with captions, in dual mode, and as clipboard text.
#include "quarvex/outputs/sensitivity_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "quarvex/run/results_run.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

using Row = CSnapshotRow;

// Opens a run on a freshly built store, with the number mode as the only setting chosen. The run
// steps the tableau inside this store, so each instance owns its own pair and a test can hold
// several runs side by side. The checks here use EXPECT because gtest's ASSERT macros return from
// the function, which a constructor or a value-returning helper cannot do.
struct OpenedRun {
    explicit OpenedRun(CTypedProblem p, int mode = 0) {
        EXPECT_FALSE(store.Build(p).m_refusal.has_value());
        run = std::make_unique<CResultsRun>(store, CRunSettings{.m_nNumberMode = mode});
        run->Open();
    }
    // Presses "Авто" until the run switches the button off, whatever the ending, and drops the
    // messages. For TwoSlackExample that is two presses: the step on (1,1), then the report of the
    // optimum.
    void ToEnd() {
        while (run->IsAutoEnabled()) run->OnAuto();
    }
    // Reads the table as it stands now, so the run must already have ended at an optimum.
    CSensitivityTables Tables() const {
        EXPECT_TRUE(run->Sensitivity().has_value());
        return SensitivityTables(store, run->Settings().m_nNumberMode, *run->Sensitivity());
    }
    // Declared before run so that it is destroyed after the run that works on it.
    CProblemStore store;
    std::unique_ptr<CResultsRun> run;
};

TEST(SensitivityButton, OnOnlyWhileTheRunHasEndedWithAnOptimum) {
    OpenedRun r(TwoSlackExample());
    EXPECT_FALSE(r.run->IsAnalysisEnabled()) << "open";
    r.run->OnAuto();
    EXPECT_FALSE(r.run->IsAnalysisEnabled()) << "after a step, the optimum not yet seen";
    r.run->OnAuto();
    EXPECT_TRUE(r.run->IsAnalysisEnabled()) << "unique optimum";
    // The step lowers the objective 3x1 + 2x2 from 12 at (4, 0) to 11 at (3, 1).
    r.run->OnManual(2, 2);  // to the vertex (3, 1), which is no optimum
    EXPECT_FALSE(r.run->IsAnalysisEnabled()) << "a step by hand left the optimum";

    OpenedRun result(TwoSlackExample());
    result.run->OnResult();
    EXPECT_TRUE(result.run->IsAnalysisEnabled()) << "after Результат";

    OpenedRun many(ManyOptimaExample());
    many.ToEnd();
    EXPECT_EQ(many.run->Outcome(), CRunOutcome::Many);
    EXPECT_TRUE(many.run->IsAnalysisEnabled()) << "many optima";

    // The first problem grows for ever along x1 = x2 + 1; in the second, x1 + x2 cannot be both at
    // most 1 and at least 3.
    const struct {
        const char* name;
        CTypedProblem problem;
    } ends[] = {
        {"unbounded", Typed("Max", {{"1", "-1", "<=", "1"}}, {"1", "1"})},
        {"artificial", Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"})},
    };
    for (const auto& end : ends) {
        OpenedRun other(end.problem);
        other.ToEnd();
        EXPECT_FALSE(other.run->IsAnalysisEnabled()) << end.name;
    }
}

TEST(SensitivityTables, CommonFractionsWithCaptionsAndInfinities) {
    // Max 8 Столы + 6 Стулья, 4 Столы + 2 Стулья <= 60, 2 Столы + 4 Стулья <= 48: (12, 6).
    CTypedProblem p = Typed("Max", {{"4", "2", "<=", "60"}, {"2", "4", "<=", "48"}}, {"8", "6"});
    // The third caption shows up in neither expected table: the right-hand side header stays
    // "Правая часть".
    p.m_columnCaptions = {"Столы", "Стулья", "Запас"};
    OpenedRun r(p);
    r.ToEnd();
    const CSensitivityTables t = r.Tables();
    // With both rows tight, x1 = (b1 - 24)/3 and x2 = (96 - b1)/6, so the basis holds for b1 from
    // 24 to 96. The prices 5/3 and 2/3 give 60·5/3 + 48·2/3 = 132, the optimal value.
    EXPECT_EQ(t.m_constraints, (CSnapshot{{"Ограничение", "Знак", "Теневая цена", "Правая часть",
                                           "Нижняя граница", "Верхняя граница"},
                                          {"1", "<=", "5/3", "60", "24", "96"},
                                          {"2", "<=", "2/3", "48", "30", "120"}}));
    EXPECT_EQ(t.m_variables, (CSnapshot{{"Переменная", "Значение", "Приведённая стоимость",
                                         "Коэффициент", "Нижняя граница", "Верхняя граница"},
                                        {"Столы", "12", "0", "8", "3", "12"},
                                        {"Стулья", "6", "0", "6", "4", "16"}}));
    EXPECT_TRUE(t.m_strNote.empty());

    OpenedRun textbook(TwoSlackExample());
    textbook.ToEnd();
    const CSensitivityTables u = textbook.Tables();
    // Row 2 uses 4 of its 6 at (4, 0): its price is 0, and only a limit below 4 would matter. x2
    // stays at 0 until its coefficient reaches 3, the price of row 1.
    EXPECT_EQ(u.m_constraints[2], (Row{"2", "<=", "0", "6", "4", "+∞"}));
    EXPECT_EQ(u.m_variables[2], (Row{"x2", "0", "-1", "2", "−∞", "3"}));
}

TEST(SensitivityTables, DecimalsDualNamesTypedSignsAndTheDegenerateNote) {
    // A dual in the editor names its variables y; decimals show three places; the row typed with
    // -4 keeps its ">=".
    CTypedProblem p = Typed("Max", {{"-1", "-1", ">=", "-4"}, {"1", "3", "<=", "6"}}, {"3", "2"});
    p.m_bDual = true;
    OpenedRun r(p, 1);
    r.ToEnd();
    const CSensitivityTables t = r.Tables();
    // Raising the typed -4 to -3 tightens the row to x1 + x2 <= 3 and drops the optimum from 12 to
    // 9, hence the price -3. The range 0 to 6 of the "<=" form turns into -6 to 0.
    EXPECT_EQ(t.m_constraints[1], (Row{"1", ">=", "-3.000", "-4.000", "-6.000", "0.000"}));
    EXPECT_EQ(t.m_variables[1], (Row{"y1", "4.000", "0.000", "3.000", "2.000", "+∞"}));

    // All three rows are tight at (2, 2), so one basic variable is 0, which brings up the note.
    OpenedRun degenerate(Typed(
        "Max", {{"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}, {"1", "1", "<=", "4"}}, {"1", "1"}));
    degenerate.ToEnd();
    EXPECT_EQ(degenerate.Tables().m_strNote, kDegenerateOptimumText);
}

TEST(SensitivityTables, ClipboardTextIsTabSeparated) {
    OpenedRun r(TwoSlackExample());
    r.ToEnd();
    EXPECT_EQ(SensitivityTabText(r.Tables()),
              "По таблице 2, план x* = (4, 0)\n\n"
              "Ограничения\n"
              "Ограничение\tЗнак\tТеневая цена\tПравая часть\tНижняя граница\tВерхняя граница\n"
              "1\t<=\t3\t4\t0\t6\n"
              "2\t<=\t0\t6\t4\t+∞\n"
              "\n"
              "Переменные\n"
              "Переменная\tЗначение\tПриведённая стоимость\tКоэффициент\tНижняя граница\t"
              "Верхняя граница\n"
              "x1\t4\t0\t3\t2\t+∞\n"
              "x2\t0\t-1\t2\t−∞\t3\n");
    // This optimum is not degenerate, so the note is set by hand to check that it comes last,
    // after a blank line.
    CSensitivityTables noted = r.Tables();
    noted.m_strNote = kDegenerateOptimumText;
    EXPECT_TRUE(
        SensitivityTabText(noted).ends_with("\n\n" + std::string(kDegenerateOptimumText) + "\n"));
}

}  // namespace
