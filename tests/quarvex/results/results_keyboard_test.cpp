// The results window's index row read whole at the default column width, the key-element dialog
// of "Вручную" answered from the keyboard beside the tableau it asks about, and every control of the
// results window and of "Анализ чувствительности" reached by Tab and Shift+Tab.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "quarvex/engine/problem_store.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "quarvex/results/results_dlg.h"
#include "quarvex/run/results_run.h"
#include "support/event_wait.h"
#include "support/languages.h"
#include "support/pictures.h"
#include "tests/quarvex/platform/focus_walk.h"
#include "tests/support/typed_problem_fixture.h"

using platform::CModalRecord;
using platform::CModalScript;

namespace {

// Runs the results dialog on the store with act inside its modal loop.
void RunResults(CModalScript& script, CProblemStore& store,
                const std::function<void(CResultsDlg&)>& act, const CRunSettings& settings = {}) {
    bool acted = false;
    script.Dialog([&](CDialog& dialog) {
        QApplication::processEvents();
        act(dynamic_cast<CResultsDlg&>(dialog));
        acted = true;
    });
    CResultsDlg dialog(store, settings);
    dialog.DoModal();
    EXPECT_TRUE(acted) << "the results dialog did not run";
}

// Every text of the index row (the last row) fits its column, with the cell's margins; no column
// is narrower than the output width.
void ExpectIndexRowWhole(const CGridCtrl& grid, int outputWidth) {
    const int row = grid.GetRowCount() - 1;
    const QFontMetrics metrics(grid.font());
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        SCOPED_TRACE(grid.GetItemString(row, c));
        EXPECT_LE(metrics.horizontalAdvance(grid.GetItemText(row, c)) + 8, grid.GetColumnWidth(c));
        EXPECT_GE(grid.GetColumnWidth(c), outputWidth);
    }
}

// At the default width 50 the index row of a problem with an artificial variable reads whole, in
// both number modes, at opening and after each step; a column whose texts fit keeps width 50.
TEST(ResultsKeyboard, IndexRowReadsWholeAtTheDefaultWidth) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CProblemStore store;
        CTypedProblem problem = ArtificialExample();
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        ASSERT_EQ(CResultsDlg::kDefaultColumnWidth, 50);
        CModalScript script;
        RunResults(
            script, store,
            [&](CResultsDlg& dialog) {
                CGridCtrl& grid = *dialog.Grid();
                ExpectIndexRowWhole(grid, 50);
                EXPECT_EQ(grid.GetColumnWidth(0), 50);  // "ИС"
                if (mode == 1) {
                    EXPECT_EQ(grid.GetItemString(grid.GetRowCount() - 1, 2), "-2.000M-1.000");
                    SaveWindowPicture(&dialog, QStringLiteral("results_index_row_decimals"));
                }
                for (int press = 0; press < 4 && dialog.IsItemEnabled(CResultsDlg::IDC_AUTO);
                     ++press) {
                    script.Message();  // the answer box at the end
                    QTest::mouseClick(dialog.GetDlgItem(CResultsDlg::IDC_AUTO), Qt::LeftButton);
                    ExpectIndexRowWhole(grid, 50);
                }
            },
            CRunSettings{.m_nNumberMode = mode});
    }
}

// "Вручную" opens "Ввод ключевого элемента" with the equation's number selected in its edit and
// the dialog beside the tableau; typing 1 over the selected 1, Tab to the variable's edit, Enter
// steps on that element.
TEST(ResultsKeyboard, KeyElementIsTypedBesideTheTableau) {
    CProblemStore store;
    CTypedProblem problem = TwoSlackExample();
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    CModalScript script;
    int tableaux = 0;
    RunResults(script, store, [&](CResultsDlg& results) {
        const CGridCtrl& grid = *results.Grid();
        const QRect tableau(grid.mapToGlobal(QPoint(0, 0)), grid.size());
        script.Dialog([&](CDialog& d) {
            auto* first = d.GetItem<QLineEdit>(1005);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(d.focusWidget(), first);
            EXPECT_EQ(first->selectedText(), QStringLiteral("1"));
            const QRect screen = d.screen()->availableGeometry();
            const QRect frame = d.frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << "the dialog leaves the screen";
            // Room beside the results window, or below or above its grid, on this screen.
            const QRect owner = results.frameGeometry();
            const bool room = owner.left() - screen.left() >= frame.width() ||
                              screen.right() - owner.right() >= frame.width() ||
                              screen.bottom() - tableau.bottom() >= frame.height() ||
                              tableau.top() - screen.top() >= frame.height();
            if (room) {
                EXPECT_FALSE(frame.intersects(tableau)) << "the dialog covers the tableau";
            }
            SaveWindowPicture(&d, QStringLiteral("results_key_element_focus"));
            QTest::keyClicks(first, QStringLiteral("1"));
            QTest::keyClick(first, Qt::Key_Tab);
            QWidget* second = d.focusWidget();
            EXPECT_EQ(second, d.GetDlgItem(1006));
            EXPECT_EQ(first->text(), QStringLiteral("1"));
            QTest::keyClick(second, Qt::Key_Return);
        });
        QTest::mouseClick(results.GetDlgItem(CResultsDlg::IDC_MANUAL), Qt::LeftButton);
        tableaux = results.Run().Tableaux();
    });
    EXPECT_EQ(tableaux, 2);
    const auto dialogs = script.Records(CModalRecord::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].caption, QStringLiteral("Ввод ключевого элемента"));
    EXPECT_EQ(dialogs[1].result, platform::kOk);
    EXPECT_EQ(script.Unscripted(), 0);
}

// Brings the window to the front and waits until the keys go to its focus widget: a window just
// opened over another may be active before the focus has moved to it, and a Tab sent then first
// activates it and lands elsewhere.
void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
    ASSERT_TRUE(
        QTest::qWaitFor([&window] { return QApplication::focusWidget() == window.focusWidget(); },
                        lp_test::kEventWaitMs))
        << "the keyboard focus did not move to the window";
}

// Tab and Shift+Tab walk every control of the results window and come back, at opening (the
// analysis button disabled) and at the optimum (enabled), and every control of the sensitivity
// window it opens; every button and labelled control of both has its own access key, in every
// language.
TEST(ResultsKeyboard, TabAndShiftTabReachEveryControlOfTheResultsAndSensitivityWindows) {
    lp_test::InEachLanguage([] {
        CProblemStore store;
        CTypedProblem problem = TwoSlackExample();
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        CModalScript script;
        bool analysed = false;
        RunResults(script, store, [&](CResultsDlg& results) {
            ASSERT_NO_FATAL_FAILURE(Activate(results));
            EXPECT_EQ(wt::AccessKeyFaults(results), "");
            wt::ExpectWalkReachesEveryControl(results);
            script.Message();  // the answer box at the optimum
            while (results.IsItemEnabled(CResultsDlg::IDC_AUTO))
                QTest::mouseClick(results.GetDlgItem(CResultsDlg::IDC_AUTO), Qt::LeftButton);
            ASSERT_TRUE(results.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
            ASSERT_NO_FATAL_FAILURE(Activate(results));
            const std::vector<QWidget*> controls = wt::TabControls(results);
            EXPECT_NE(std::find(controls.begin(), controls.end(),
                                results.GetDlgItem(CResultsDlg::IDC_ANALYSIS)),
                      controls.end());
            wt::ExpectWalkReachesEveryControl(results);
            SaveWindowPicture(&results, QStringLiteral("results_keyboard_walk"));
            script.Dialog([&](CDialog& sensitivity) {
                ASSERT_NO_FATAL_FAILURE(Activate(sensitivity));
                EXPECT_EQ(wt::AccessKeyFaults(sensitivity), "");
                wt::ExpectWalkReachesEveryControl(sensitivity);
                SaveWindowPicture(&sensitivity, QStringLiteral("sensitivity_keyboard_walk"));
                analysed = true;
                sensitivity.EndDialog(platform::kCancel);
            });
            QTest::mouseClick(results.GetDlgItem(CResultsDlg::IDC_ANALYSIS), Qt::LeftButton);
        });
        EXPECT_TRUE(analysed) << "the sensitivity window did not open";
        EXPECT_EQ(script.Unscripted(), 0);
    });
}

}  // namespace

// An access key presses its button and gives it the keyboard focus, in both keyboard layouts
// (Alt+В, and Alt+D on the same key of the Latin one), so that Enter afterwards presses it again:
// "Вручную" pressed so from "Excel" and refused, or cancelled, leaves the focus on "Вручную", not
// on "Excel" as before the key.
TEST(ResultsKeyboard, AccessKeyMovesTheFocusToItsButton) {
    for (const QChar letter : {QChar(0x0412), QChar(u'D')}) {
        SCOPED_TRACE(QString(letter).toStdString());
        CProblemStore store;
        CTypedProblem problem = TwoSlackExample();
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        CModalScript script;
        RunResults(script, store, [&](CResultsDlg& results) {
            ASSERT_NO_FATAL_FAILURE(Activate(results));
            results.GetDlgItem(CResultsDlg::IDC_EXCEL)->setFocus(Qt::TabFocusReason);
            script.Dialog([](CDialog& d) { d.EndDialog(platform::kCancel); });
            QWidget* from = QApplication::focusWidget();
            const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, from, key, QString(letter.toLower()),
                                Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, from, key, QString(letter.toLower()),
                                Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor(
                [&script] { return script.Records(CModalRecord::Kind::Dialog).size() == 2; },
                lp_test::kEventWaitMs))
                << "the key did not press \"Вручную\"";
            QApplication::processEvents();
            EXPECT_EQ(results.focusWidget(), results.GetDlgItem(CResultsDlg::IDC_MANUAL))
                << results.focusWidget()->metaObject()->className() << " "
                << results.focusWidget()->objectName().toStdString();
        });
        EXPECT_EQ(script.Unscripted(), 0);
    }
}

// The log of the actions, reached by Tab, shows where the keys are as a read-only edit of the
// desktop does: a caret that the arrow keys move from line to line. Without it the log had the
// keyboard focus and nothing on the window showed it.
TEST(ResultsKeyboard, TheLogReachedByTabShowsACaretTheArrowKeysMove) {
    CProblemStore store;
    CTypedProblem problem = TwoSlackExample();
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    CModalScript script;
    RunResults(script, store, [&](CResultsDlg& results) {
        script.Message();  // the answer box at the optimum
        QTest::mouseClick(results.GetDlgItem(CResultsDlg::IDC_RESULT), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(Activate(results));
        auto* log = results.GetItem<CMultiLineEdit>(CResultsDlg::IDC_ACTIONS);
        ASSERT_GE(log->document()->blockCount(), 2);
        log->setFocus(Qt::TabFocusReason);
        log->moveCursor(QTextCursor::Start);
        QTest::keyClick(log, Qt::Key_Down);
        EXPECT_EQ(log->textCursor().blockNumber(), 1);
        EXPECT_TRUE(log->isReadOnly());
        QTest::keyClick(log, Qt::Key_X);
        EXPECT_EQ(log->toPlainText().count(QLatin1Char('X')), 0) << "the log took a letter";
    });
    EXPECT_EQ(script.Unscripted(), 0);
}
