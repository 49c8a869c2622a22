// The window "Графический метод" opened from the editor's menu as a user would, following the
// results window's buttons, saving its picture; a PNG of each state is saved for a person to see.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/graphical/graphical_dlg.h"
#include "quarvex/results/results_dlg.h"
#include "support/event_wait.h"
#include "tests/quarvex/editor/editor_fixture.h"
#include "tests/quarvex/platform/focus_walk.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

using platform::CModalRecord;
using platform::CModalScript;
using wt::CTypedRow;

// Opens the window from the menu and lets it lay out and paint.
CGraphicalDlg* OpenGraphical(CQuarvexDlg& editor) {
    wt::ClickMenu(editor, CQuarvexDlg::ID_GRAPHICAL);
    CGraphicalDlg* window = editor.GraphicalWindow();
    if (window != nullptr) QTest::qWait(20);
    return window;
}

// "Размер матрицы" on a problem holding typed work: OK in the size dialog, then "Нет" to
// "Сохранить изменения в задаче?".
void ResizeDroppingWork(CModalScript& script, CQuarvexDlg& editor, const QString& equations,
                        const QString& variables) {
    script.Dialog([equations, variables](CDialog& d) {
        wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, equations);
        wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, variables);
        wt::ClickButton(d, platform::kOk);
    });
    script.Message(platform::kNo);
    wt::ClickMenu(editor, CQuarvexDlg::ID_MATRIX_SIZE);
}

void Look(QWidget* window, const char* name) {
    QTest::qWait(10);
    SaveWindowPicture(window, QString::fromUtf8(name));
}

std::vector<std::string> PathTexts(const CGraphicalDlg& window) {
    std::vector<std::string> texts;
    for (const CPathPoint& p : window.Picture()->Path())
        texts.push_back(PlanePointText(p.m_point.m_x, p.m_point.m_y, 0));
    return texts;
}

TEST(GraphicalWindow, MenuItemIsEnabledForTwoVariablesOnly) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        QAction* item = e.MenuAction(CQuarvexDlg::ID_GRAPHICAL);
        ASSERT_NE(item, nullptr);
        // The menu texts carry their access keys ('&' before the letter).
        EXPECT_EQ(item->text().remove(QLatin1Char('&')), QStringLiteral("Графический метод"));
        // The last item of "Задача".
        QMenu* task = nullptr;
        for (QAction* top : e.GetMenuBar()->actions())
            if (top->text().remove(QLatin1Char('&')) == QStringLiteral("Задача"))
                task = top->menu();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->actions().back(), item);
        EXPECT_FALSE(e.IsMenuItemEnabled(CQuarvexDlg::ID_GRAPHICAL));  // 3 x 3 at start
        // A greyed item opens nothing.
        wt::ClickMenu(e, CQuarvexDlg::ID_GRAPHICAL);
        EXPECT_EQ(e.GraphicalWindow(), nullptr);
        wt::ChangeSize(script, e, "3", "2");
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_GRAPHICAL));
        // The dual of three equations in two variables has three variables.
        wt::TypeProblem(e,
                        {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "0"}, "<=", "3"},
                         CTypedRow{{"0", "1"}, "<=", "3"}},
                        {"1", "1"}, "Max");
        script.Dialog([](CDialog& d) { wt::ClickButton(d, platform::kOk); });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        EXPECT_EQ(e.Problem().m_nVariables, 3);
        EXPECT_FALSE(e.IsMenuItemEnabled(CQuarvexDlg::ID_GRAPHICAL));
        ResizeDroppingWork(script, e, "1", "2");
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_GRAPHICAL));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, ChecksTheGridsAsComputeDoes) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "3;5"}, "<=", "6"}},
                        {"3", "2"}, "Max");
        script.Message();
        EXPECT_EQ(OpenGraphical(e), nullptr);
        const auto boxes = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Ошибка ввода"));
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Неправильный формат данных для 2 переменной 2 уравнения"));
        EXPECT_EQ(e.MatrixGrid()->GetFocusCell(), (CCellID{2, 1}));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, FollowsEveryStepOfTheResultsWindow) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        // Max x1 + x2, 2x1 + x2 >= 4, x1 + x2 <= 6: an artificial start, then a segment of optima.
        wt::TypeProblem(e, {CTypedRow{{"2", "1"}, ">=", "4"}, CTypedRow{{"1", "1"}, "<=", "6"}},
                        {"1", "1"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Графический метод"));
        EXPECT_FALSE(window->isModal());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Picture()->Path().empty());
        // On the editor's screen (800 x 600 here, too small to leave the editor uncovered).
        EXPECT_TRUE(e.screen()->availableGeometry().contains(window->geometry()));
        window->resize(900, 640);
        Look(window, "graphical_before_run");

        script.Dialog([&](CDialog& d) {
            // Opening shows the starting table: the plan (0, 0) with an artificial value.
            EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)"}));
            EXPECT_TRUE(window->Picture()->Path()[0].m_bArtificial);
            wt::ClickButton(d, CResultsDlg::IDC_AUTO);
            EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)", "(2, 0)"}));
            Look(window, "graphical_after_first_auto");
            // "Вручную" on equation 1, variable 2 moves to the vertex (0, 4).
            script.Dialog([](CDialog& size) {
                wt::TypeIntoEdit(size, CSizeDlg::IDC_EQ_EDIT, QStringLiteral("1"));
                wt::TypeIntoEdit(size, CSizeDlg::IDC_VAR_EDIT, QStringLiteral("2"));
                wt::ClickButton(size, platform::kOk);
            });
            wt::ClickButton(d, CResultsDlg::IDC_MANUAL);
            EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)", "(2, 0)", "(0, 4)"}));
            // "Авто" until the answer's box has been shown (and answered).
            script.Message();
            for (int i = 0; i < 6 && script.Pending() > 0 && d.IsItemEnabled(CResultsDlg::IDC_AUTO);
                 ++i)
                wt::ClickButton(d, CResultsDlg::IDC_AUTO);
            EXPECT_EQ(script.Pending(), 0);
            Look(&d, "graphical_results_beside");
            Look(window, "graphical_bounded_path");
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        // The run has ended and its results window is closed; the path is still there to save.
        const std::vector<std::string> path = PathTexts(*window);
        ASSERT_GE(path.size(), 4u);
        EXPECT_EQ(path.front(), "(0, 0)");
        EXPECT_EQ(window->Picture()->Optimum().m_outcome, CPlaneOutcome::Many);
        // Resized to a tall narrow window, the picture is drawn again at that size.
        window->resize(560, 720);
        Look(window, "graphical_resized_tall");
        // Esc closes it; opening it again shows the problem without the old path.
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(OpenGraphical(e), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Picture()->Path().empty());
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// The results window takes its steps on a thread of its own while its own thread goes on
// painting; the path must still be read and changed on the window's thread only. Here runs step
// on a worker while the window repaints all the time: a path changed on the worker is read while
// it grows, which the sanitizer build reports.
TEST(GraphicalWindow, PathGrowsOnTheWindowsThreadWhileARunStepsOnAnother) {
    CGraphicalDlg window(nullptr);
    window.resize(600, 480);
    window.show();
    for (int run = 0; run < 60; ++run) {
        CTypedProblem typed = ManyOptimaExample();
        CProblemStore store;
        ASSERT_FALSE(store.Build(typed).m_refusal.has_value());
        ASSERT_TRUE(window.ShowProblem(*ReadPlaneProblem(typed).m_problem, 0).empty());
        CResultsRun results(store);
        window.FollowRun(results);
        results.Open();
        const std::size_t opened = window.Picture()->Path().size();
        std::atomic<bool> done = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            results.ResultSteps(CRunControl{});
            done = true;
        }));
        worker->start();
        while (!done) {
            QCoreApplication::processEvents();
            window.Canvas()->repaint();
        }
        worker->wait();
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, 1u);
        EXPECT_GT(window.Picture()->Path().size(), opened);
    }
}

TEST(GraphicalWindow, ResultFillsThePathAtOnce) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"2", "1"}, ">=", "4"}, CTypedRow{{"1", "1"}, "<=", "6"}},
                        {"1", "0"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        script.Dialog([&](CDialog& d) {
            script.Message();
            wt::ClickButton(d, CResultsDlg::IDC_RESULT);
            // Every table of the run, though the results window shows only the last one.
            EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)", "(2, 0)", "(6, 0)"}));
            Look(window, "graphical_after_result");
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// Says in the window why there is no picture, with "Сохранить рисунок" greyed.
void ExpectNoPicture(const CGraphicalDlg& window, const char* why) {
    EXPECT_EQ(window.Picture(), nullptr);
    EXPECT_EQ(window.NoPictureText(), why);
    EXPECT_FALSE(window.SaveButton()->isEnabled());
}

void ExpectPictureOf(const CGraphicalDlg& window, const char* objective) {
    ASSERT_NE(window.Picture(), nullptr);
    EXPECT_EQ("F(x) = " + PlaneObjectiveText(window.Picture()->Problem(), 0), objective);
    EXPECT_TRUE(window.NoPictureText().empty());
    EXPECT_TRUE(window.SaveButton()->isEnabled());
}

// "Файл" -> "Открыть" on a file of examples/.
void OpenExample(CModalScript& script, CQuarvexDlg& editor, const char* name) {
    script.File(QStringLiteral(LP_SOURCE_DIR "/examples/") + QString::fromUtf8(name));
    wt::ClickMenu(editor, CQuarvexDlg::ID_FILE_OPEN);
}

TEST(GraphicalWindow, ComputeOnAnotherSizeSaysWhyThereIsNoPicture) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "3"}, "<=", "6"}},
                        {"3", "2"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        script.Dialog([](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)"}));
        // Three variables: no old picture, no old path, but the line why.
        ResizeDroppingWork(script, e, "1", "3");
        wt::TypeProblem(e, {CTypedRow{{"1", "1", "1"}, "<=", "4"}}, {"1", "1", "1"}, "Max");
        script.Dialog([](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        ExpectNoPicture(*window, kPlaneTwoVariablesText);
        Look(window, "graphical_three_variables");
        // Saving is greyed: a click writes nothing and asks nothing.
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        EXPECT_TRUE(script.Records(CModalRecord::Kind::FileDialog).empty());
        // Two variables again: "Вычислить" draws the new problem and its run.
        ResizeDroppingWork(script, e, "1", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "2"}, "<=", "4"}}, {"1", "1"}, "Max");
        script.Dialog([](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        ExpectPictureOf(*window, "F(x) = x1 + x2 → max");
        EXPECT_EQ(PathTexts(*window), (std::vector<std::string>{"(0, 0)"}));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// "Размер матрицы" empties the grids: the window no longer draws the problem they held, but says
// why there is no picture (the empty cells, or not two variables).
TEST(GraphicalWindow, ASizeChangeLeavesNoPictureOfTheOldProblem) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "textbook_max.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->Picture(), nullptr);
        wt::ChangeSize(script, e, "3", "2");
        EXPECT_EQ(window->Picture(), nullptr);
        EXPECT_FALSE(window->NoPictureText().empty());
        EXPECT_FALSE(window->SaveButton()->isEnabled());
        Look(window, "graphical_after_size_change");
        wt::ChangeSize(script, e, "2", "3");
        ExpectNoPicture(*window, kPlaneTwoVariablesText);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, FollowsEveryFileOpenedAndEveryDual) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "textbook_max.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        ExpectPictureOf(*window, "F(x) = 3x1 + 2x2 → max");
        // Another file of two variables: its picture at once.
        OpenExample(script, e, "many_optima.txt");
        ExpectPictureOf(*window, "F(x) = x1 + x2 → max");
        // A file of three variables: the window says why it has no picture.
        OpenExample(script, e, "fractions_decimals.txt");
        QTest::qWait(10);
        ExpectNoPicture(*window, kPlaneTwoVariablesText);
        Look(window, "graphical_opened_three_variables");
        // The dual of two equations in two variables: drawn in y.
        OpenExample(script, e, "dual_primal.txt");
        ExpectPictureOf(*window, "F(x) = 5x1 + 4x2 → max");
        script.Dialog([](CDialog& d) { wt::ClickButton(d, platform::kOk); });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        ASSERT_TRUE(e.Problem().m_bDual);
        ASSERT_NE(window->Picture(), nullptr);
        EXPECT_EQ(window->Picture()->Problem().m_strAxis1, "y1");
        EXPECT_TRUE(window->Picture()->Problem().m_bDual);
        Look(window, "graphical_follows_dual");
        // Two equations in three variables: the dual has two variables and is drawn. (The dual
        // is typed work not saved: "Нет" to saving it.)
        script.Message(platform::kNo);
        OpenExample(script, e, "min_mixed_signs.txt");
        ExpectNoPicture(*window, kPlaneTwoVariablesText);
        script.Dialog([](CDialog& d) { wt::ClickButton(d, platform::kOk); });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        ASSERT_EQ(e.Problem().m_nVariables, 2);
        ASSERT_NE(window->Picture(), nullptr);
        EXPECT_EQ(window->Picture()->Problem().m_strAxis2, "y2");
        EXPECT_TRUE(window->SaveButton()->isEnabled());
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, ASmallWindowSaysTheLegendIsHidden) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "furniture_captions.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        window->resize(900, 660);
        QTest::qWait(20);
        EXPECT_TRUE(window->LegendNotice().isEmpty());
        window->resize(400, 300);
        QTest::qWait(20);
        EXPECT_EQ(window->LegendNotice(),
                  QStringLiteral("Легенда скрыта: окно мало для неё, увеличьте его"));
        Look(window, "graphical_small_legend_hidden");
        window->resize(900, 660);
        QTest::qWait(20);
        EXPECT_TRUE(window->LegendNotice().isEmpty());
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// The window by keyboard: opened, its keys go to "Сохранить рисунок", which Tab and Shift+Tab
// reach and come back to and whose access key is its own; the same after a run has drawn its
// path, and Esc closes the window.
TEST(GraphicalWindow, KeyboardReachesEveryControlAndEscCloses) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "furniture_captions.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        const auto activate = [window] {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            ASSERT_TRUE(QTest::qWaitFor(
                [window] {
                    return window->focusWidget() != nullptr &&
                           QApplication::focusWidget() == window->focusWidget();
                },
                lp_test::kEventWaitMs))
                << "no control of the window has the keyboard focus";
        };
        ASSERT_NO_FATAL_FAILURE(activate());
        EXPECT_EQ(window->focusWidget(), window->SaveButton());
        EXPECT_EQ(wt::AccessKeyFaults(*window), "");
        wt::ExpectWalkReachesEveryControl(*window);
        // A run's path drawn: still the same stops.
        script.Dialog([](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        ASSERT_FALSE(window->Picture()->Path().empty());
        ASSERT_NO_FATAL_FAILURE(activate());
        wt::ExpectWalkReachesEveryControl(*window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(
            QTest::qWaitFor([window] { return !window->isVisible(); }, lp_test::kEventWaitMs));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, OpensBesideTheEditorAndNeverOverCompute) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "textbook_max.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        QWidget* compute = e.GetDlgItem(CQuarvexDlg::IDC_COMPUTE);
        const QRect button(compute->mapToGlobal(QPoint(0, 0)), compute->size());
        EXPECT_FALSE(window->frameGeometry().intersects(button));
        EXPECT_TRUE(e.screen()->availableGeometry().contains(window->frameGeometry()));
        EXPECT_TRUE(e.screen()->availableGeometry().contains(e.frameGeometry()));
        Look(window, "graphical_placed");
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

struct CPictureCase {
    const char* picture;
    std::vector<CTypedRow> rows;
    std::vector<QString> objective;
    const char* goal;
    CPlaneOutcome outcome;
    const char* outcomeText;
};

class GraphicalPictures : public ::testing::TestWithParam<CPictureCase> {};

TEST_P(GraphicalPictures, ShowsTheSetAndItsOptimum) {
    const CPictureCase& c = GetParam();
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, QString::number(c.rows.size()), "2");
        wt::TypeProblem(e, c.rows, c.objective, QString::fromUtf8(c.goal));
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Picture()->Optimum().m_outcome, c.outcome);
        EXPECT_EQ(window->Picture()->OutcomeText(), c.outcomeText);
        Look(window, c.picture);
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, GraphicalPictures,
    ::testing::Values(
        CPictureCase{"graphical_unbounded",
                     {CTypedRow{{"1", "-1"}, "<=", "1"}, CTypedRow{{"-1", "1"}, "<=", "2"}},
                     {"1", "1"},
                     "Max",
                     CPlaneOutcome::Unbounded,
                     "Функция не ограничена на множестве планов"},
        CPictureCase{"graphical_empty",
                     {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "1"}, "=", "5"}},
                     {"1", "1"},
                     "Max",
                     CPlaneOutcome::Empty,
                     "Множество планов пусто: ограничения несовместны"},
        CPictureCase{"graphical_many_optima",
                     {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "0"}, "<=", "3"}},
                     {"1", "1"},
                     "Max",
                     CPlaneOutcome::Many,
                     "Бесконечное множество оптимальных планов: отрезок (0, 4) – (3, 1), "
                     "f(x*) = 4"},
        CPictureCase{"graphical_min_unbounded_set",
                     {CTypedRow{{"1", "2"}, ">=", "2"}, CTypedRow{{"2", "1"}, ">=", "2"}},
                     {"1", "1"},
                     "Min",
                     CPlaneOutcome::Unique,
                     "Оптимальный план x* = (2/3, 2/3), f(x*) = 4/3"}),
    [](const auto& param) { return std::string(param.param.picture); });

TEST(GraphicalWindow, ADualIsDrawnInY) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // Max 5x1 + 4x2, x1 + 2x2 <= 4, 3x1 + x2 <= 6: its dual has two variables y1, y2.
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "2"}, "<=", "4"}, CTypedRow{{"3", "1"}, "<=", "6"}},
                        {"5", "4"}, "Max");
        script.Dialog([](CDialog& d) { wt::ClickButton(d, platform::kOk); });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        ASSERT_TRUE(e.Problem().m_bDual);
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Picture()->Problem().m_strAxis1, "y1");
        EXPECT_EQ(window->Picture()->Problem().m_strAxis2, "y2");
        // Min 4y1 + 6y2 with y1 + 3y2 >= 5, 2y1 + y2 >= 4: the optimum (7/5, 6/5), the value
        // 64/5 of the primal's optimum (8/5, 6/5).
        EXPECT_EQ(window->Picture()->OutcomeText(),
                  "Оптимальный план y* = (7/5, 6/5), f(x*) = 64/5");
        Look(window, "graphical_dual");
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, DecimalsFollowTheSettings) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e,
                        {CTypedRow{{"1/2", "1"}, "<=", "3/2"}, CTypedRow{{"1", "1/3"}, "<=", "1"}},
                        {"1", "1"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Picture()->OutcomeText(),
                  "Оптимальный план x* = (3/5, 6/5), f(x*) = 9/5");
        // "Прочие": decimals; the open window writes its numbers so at once.
        script.Dialog([](CDialog& d) {
            QTest::mouseClick(d.GetDlgItem(CSettingsDlg::IDC_DECIMAL), Qt::LeftButton);
            wt::ClickButton(d, platform::kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_OTHER_SETTINGS);
        EXPECT_EQ(window->Picture()->OutcomeText(),
                  "Оптимальный план x* = (0.600, 1.200), f(x*) = 1.800");
        Look(window, "graphical_decimals");
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, SavesThePictureThroughTheSaveDialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "1"}, "<=", "4"}, CTypedRow{{"1", "0"}, "<=", "3"}},
                        {"1", "1"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        // A name without extension becomes a PNG; an SVG keeps its labels as text.
        script.File(dir.filePath(QStringLiteral("picture")));
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        EXPECT_TRUE(QImage(dir.filePath(QStringLiteral("picture.png"))).width() >= 800);
        script.File(dir.filePath(QStringLiteral("picture.svg")));
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        QFile svg(dir.filePath(QStringLiteral("picture.svg")));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        EXPECT_TRUE(svg.readAll().contains("(3, 1)"));
        // Cancel writes nothing; a file that cannot be written is said in a box.
        script.FileCancel();
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        script.File(dir.filePath(QStringLiteral("no/such/folder/p.png"))).Message();
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        const auto boxes = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Графический метод"));
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Не удалось записать рисунок")));
        const auto files = script.Records(CModalRecord::Kind::FileDialog);
        ASSERT_EQ(files.size(), 4u);
        EXPECT_EQ(files[0].caption, QStringLiteral("Сохранить как"));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

}  // namespace

// A dialog opened while the picture is shown (the results window) opens beside it, not over the
// path; a dialog placed off the screen comes back with its title bar on it.
// The results window placed beside a picture that leaves it less room than it needs is not
// squeezed until its controls are cut off at its edge: it keeps the size at which every control
// shows, and goes where that fits.
TEST(GraphicalWindow, ResultsBesideAWidePictureKeepsEveryControlInSight) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        OpenExample(script, e, "artificial_start.txt");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        const QRect room = e.screen()->availableGeometry();
        window->resize(room.width() - 420, room.height() - 80);
        window->move(room.right() - window->frameGeometry().width(), room.top());
        QTest::qWait(10);
        bool checked = false;
        script.Dialog([&](CDialog& d) {
            QApplication::processEvents();
            const QRect client = d.GetClientRect();
            for (const int id : d.ItemIds()) {
                if (d.GetDlgItem(id)->isHidden()) continue;
                EXPECT_TRUE(client.contains(d.ItemRect(id)))
                    << "control " << id << " cut off at the window's edge";
            }
            EXPECT_TRUE(room.contains(d.frameGeometry().topLeft())) << "title bar off screen";
            Look(&d, "graphical_results_beside_wide_picture");
            checked = true;
            d.EndDialog(platform::kCancel);
        });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        EXPECT_TRUE(checked);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(GraphicalWindow, DialogsOpenBesideThePictureWithTheirTitleBarOnScreen) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"2", "1"}, ">=", "4"}, CTypedRow{{"1", "1"}, "<=", "6"}},
                        {"1", "1"}, "Max");
        CGraphicalDlg* window = OpenGraphical(e);
        ASSERT_NE(window, nullptr);
        window->resize(window->minimumSizeHint());
        window->move(0, 0);
        QTest::qWait(10);
        const QRect room = e.screen()->availableGeometry();
        CDialogTemplate small;
        small.caption = QStringLiteral("Проба");
        small.cx = 120;
        small.cy = 60;
        small.style = kResizable;
        CDialog beside(small, &e);
        e.PlaceBesidePicture(beside);
        script.Dialog([&](CDialog& d) {
            EXPECT_FALSE(d.frameGeometry().intersects(window->frameGeometry()))
                << "the dialog covers the picture";
            EXPECT_TRUE(room.contains(d.frameGeometry().topLeft()));
        });
        beside.DoModal();
        CDialog offScreen(small, &e);
        offScreen.move(room.left() - 300, room.top() - 200);
        script.Dialog([&](CDialog& d) {
            EXPECT_TRUE(room.contains(d.frameGeometry().topLeft())) << "title bar off screen";
        });
        offScreen.DoModal();
        script.Message(platform::kNo);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}
