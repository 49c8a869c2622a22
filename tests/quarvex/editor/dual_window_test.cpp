// "Составить двойственную" in the windows: the bounds dialog (its grid, its refusal, Cancel), the
// dual written into the editor with y headers and the captions command greyed, and the dual used
// as an ordinary problem (computed, saved and opened, turned back).
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/problem/validation.h"
#include "support/event_wait.h"
#include "support/pictures.h"

using namespace platform;
using wt::CTypedRow;
using wt::Row;

namespace {

// Goal "Max", 5 x1 + 4 x2, rows x1 + 2 x2 <= 4 and 3 x1 + x2 >= 3.
void TypePrimal(CQuarvexDlg& e, CModalScript& script) {
    // The size comes first because the cells typed below must exist. Resizing goes through the
    // size dialog, so this helper adds one dialog to the records that later checks count.
    wt::ChangeSize(script, e, "2", "2");
    // The signs are mixed on purpose: in a Max problem the ">=" row has to be turned before the
    // dual is built, so the tests below see negated numbers coming from row 2.
    wt::TypeProblem(e, {CTypedRow{{"1", "2"}, "<=", "4"}, CTypedRow{{"3", "1"}, ">=", "3"}},
                    {"5", "4"}, "Max");
}

// Answers the bounds dialog with the given entries, one per variable (empty: keep ">= 0").
CModalScript::DialogAction AnswerBounds(std::vector<QString> entries, bool ok = true) {
    // The action runs later, when the dialog opens, so the entries are moved into the closure
    // instead of being referenced from a call that has already returned.
    return [entries = std::move(entries), ok](CDialog& d) {
        auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The index is both the variable and the grid row, since the bounds grid has no header
            // row. Column 1 holds the bound, column 0 the variable's name.
            if (entries[i].isEmpty()) continue;
            if (entries[i] == QStringLiteral("><") || entries[i] == QStringLiteral(">= 0"))
                wt::PickInCell(g, static_cast<int>(i), 1, entries[i]);
            else
                wt::TypeIntoCell(g, static_cast<int>(i), 1, entries[i]);
        }
        // With ok false the entries are still made and then dropped by Cancel, which lets a test
        // show that edits in the dialog do not leak into the problem.
        wt::ClickButton(d, ok ? kOk : kCancel);
    };
}

// Worked numbers: 3 x1 + x2 >= 3 is turned into -3 x1 - x2 <= -3. The dual is then Min 4 y1 - 3 y2
// with y1 - 3 y2 >= 5 and 2 y1 - y2 >= 4.
TEST(DualWindow, BuildsTheDualAndGreysTheCaptionsCommand) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        TypePrimal(e, script);
        // The answer is queued before the menu click because the dialog is modal: by the time the
        // click returns, the dialog has been answered and the editor rewritten.
        script.Dialog([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), QStringLiteral("Ввод ограничений"));
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            EXPECT_EQ(g.GetRowCount(), 2);
            EXPECT_EQ(g.GetFixedColumnCount(), 1);
            // With no fixed rows, variable 1 sits in row 0. AnswerBounds depends on this when it
            // uses its index as the row.
            EXPECT_EQ(g.GetFixedRowCount(), 0);
            EXPECT_EQ(Row(g, 0), (QStringList{"x1", ">= 0"}));
            EXPECT_EQ(Row(g, 1), (QStringList{"x2", ">= 0"}));
            EXPECT_EQ(g.GetCellOptions(0, 1), (QStringList{">= 0", "><"}));
            // The two columns must fill the grid's inner width exactly; the frame is subtracted
            // once for each side.
            EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), g.width() - 2 * g.frameWidth());
            SaveWindowPicture(&d, QStringLiteral("bounds_dialog"));
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        CGridCtrl& m = *e.MatrixGrid();
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Min"));
        EXPECT_EQ(Row(m, 0), (QStringList{"y1", "y2", "Знак", "b"}));
        // A dual row is a column of the turned primal: x1 has 1 and -3 there, and its objective
        // coefficient 5 becomes the right-hand side.
        EXPECT_EQ(Row(m, 1), (QStringList{"1", "-3", ">=", "5"}));
        EXPECT_EQ(Row(m, 2), (QStringList{"2", "-1", ">=", "4"}));
        EXPECT_EQ(Row(*e.FunctionGrid(), 0), (QStringList{"y1", "y2"}));
        // The dual objective takes the right-hand sides of the turned rows, 4 and -3, not the
        // typed 3.
        EXPECT_EQ(Row(*e.FunctionGrid(), 1), (QStringList{"4", "-3"}));
        // Column 2 is the sign column behind two y columns. It must still offer its choices after
        // the grid was rewritten, or the dual could not be edited like a typed problem.
        EXPECT_TRUE(m.IsComboCell(1, 2));
        EXPECT_FALSE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        EXPECT_TRUE(e.Problem().m_bDual);
        SaveWindowPicture(&e, QStringLiteral("editor_dual"));

        // A picture of the open menu, with the greyed item.
        {
            // The menu is found through the objects its action is attached to, so the test needs
            // no title or position. The cast gives null if the first of them is not a menu, and
            // the assertion below catches that.
            QMenu* settings =
                e.MenuAction(CQuarvexDlg::ID_COLUMN_CAPTIONS)->associatedObjects().isEmpty()
                    ? nullptr
                    : qobject_cast<QMenu*>(e.MenuAction(CQuarvexDlg::ID_COLUMN_CAPTIONS)
                                               ->associatedObjects()
                                               .front());
            ASSERT_NE(settings, nullptr);
            // A top-level menu opens from its title in the bar, so the click goes to the centre of
            // that title's rectangle.
            QTest::mouseClick(e.GetMenuBar(), Qt::LeftButton, {},
                              e.GetMenuBar()->actionGeometry(settings->menuAction()).center());
            // The popup need not be visible as soon as the click returns, so events are processed
            // until it is or the time runs out.
            ASSERT_TRUE(QTest::qWaitFor([settings]() { return settings->isVisible(); },
                                        lp_test::kEventWaitMs));
            SaveWindowPicture(settings, QStringLiteral("editor_dual_settings_menu"));
            // An open popup takes the mouse input, so it is closed before the next menu click.
            settings->hide();
        }
        // Greyed: picking it opens nothing.
        wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
        // The three are the editor, the size dialog and the bounds dialog. A fourth would mean
        // that the greyed command had opened its window.
        EXPECT_EQ(script.Records(CModalRecord::Kind::Dialog).size(), 3u);

        // The dual's bounds dialog names y variables; the dual of the dual is the aligned primal.
        script.Dialog([](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            EXPECT_EQ(g.GetItemText(0, 0), QStringLiteral("y1"));
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Max"));
        EXPECT_EQ(Row(m, 0), (QStringList{"x1", "x2", "Знак", "b"}));
        EXPECT_EQ(Row(m, 1), (QStringList{"1", "2", "<=", "4"}));
        // The second row returns in its turned form, -3 x1 - x2 <= -3, not as the typed 3 x1 + x2
        // >= 3: the same condition, but the typed sign is not restored.
        EXPECT_EQ(Row(m, 2), (QStringList{"-3", "-1", "<=", "-3"}));
        EXPECT_EQ(Row(*e.FunctionGrid(), 1), (QStringList{"5", "4"}));
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(DualWindow, AFreeVariableGivesAnEqualityAndCaptionsNameTheRows) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        TypePrimal(e, script);
        // One caption is given for two variables, so the dialog must use it for the first and fall
        // back to x2 for the second.
        e.Problem().m_columnCaptions = {"стулья"};
        script.Dialog([](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            EXPECT_EQ(g.GetItemText(0, 0), QStringLiteral("стулья"));
            EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("x2"));
            // Row 1 of the dialog is x2. A variable free in sign turns its dual row into an
            // equation, so the change is expected in dual row 2 alone.
            wt::PickInCell(g, 1, 1, QStringLiteral("><"));
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        EXPECT_EQ(wt::MatrixText(e, 1, 2), QStringLiteral(">="));
        EXPECT_EQ(wt::MatrixText(e, 2, 2), QStringLiteral("="));
        // The stored signs are indexed from 1, unlike the dialog's rows: the choice made in row 1
        // ends up at index 2.
        EXPECT_EQ(e.Problem().m_nVarSign[2], kVarSignFree);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// The dual variable of an "=" row is free: the editor shows it as two columns y1' and y1'', both
// >= 0, the bounds dialog of the dual names them so, and the dual of the dual is the "=" row
// again.
TEST(DualWindow, AnEquationGivesTwoDualColumnsThatMergeBack) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "1", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "1"}, "=", "1"}}, {"-1", "2"}, "Max");
        // An empty list touches no cell, so OK accepts ">= 0" for both variables.
        script.Dialog(AnswerBounds({}));
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        CGridCtrl& m = *e.MatrixGrid();
        EXPECT_EQ(Row(m, 0), (QStringList{"y1'", "y1''", "Знак", "b"}));
        // The free y1 is written as y1' - y1'', so the second column is the first one negated. The
        // right-hand side -1 is the objective coefficient of x1.
        EXPECT_EQ(Row(m, 1), (QStringList{"1", "-1", ">=", "-1"}));
        EXPECT_EQ(Row(m, 2), (QStringList{"1", "-1", ">=", "2"}));
        EXPECT_EQ(Row(*e.FunctionGrid(), 0), (QStringList{"y1'", "y1''"}));
        EXPECT_EQ(Row(*e.FunctionGrid(), 1), (QStringList{"1", "-1"}));
        script.Dialog([](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            EXPECT_EQ(Row(g, 0), (QStringList{"y1'", ">= 0"}));
            EXPECT_EQ(Row(g, 1), (QStringList{"y1''", ">= 0"}));
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        EXPECT_EQ(Row(m, 0), (QStringList{"x1", "x2", "Знак", "b"}));
        // Taken separately, the two columns would give x1 + x2 <= 1 and -x1 - x2 <= -1. The pair
        // is recognised and becomes one equation.
        EXPECT_EQ(Row(m, 1), (QStringList{"1", "1", "=", "1"}));
        EXPECT_EQ(Row(*e.FunctionGrid(), 1), (QStringList{"-1", "2"}));
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Max"));
        EXPECT_FALSE(e.Problem().m_bDual);
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(DualWindow, CancelAndRefusedEntriesChangeNothing) {
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_bounds"));
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        TypePrimal(e, script);
        // A sign other than the default is needed here: if a cancelled dialog reset the stored
        // signs, the check at the end would see it.
        e.Problem().m_nVarSign[1] = kVarSignFree;  // as left by an earlier dual build
        const QStringList row1 = Row(*e.MatrixGrid(), 1);
        const QStringList row2 = Row(*e.MatrixGrid(), 2);

        // Cancel after changing an entry.
        script.Dialog(AnswerBounds({"><", ""}, false));
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);

        // A refused entry: the message, its cell becomes the focus cell, the dialog stays open;
        // Cancel then leaves everything as it was.
        script.Dialog([&script](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            wt::PickInCell(g, 0, 1, QStringLiteral("><"));
            // The text lacks the space of the offered ">= 0", and that is enough for it to be
            // refused.
            wt::TypeIntoCell(g, 1, 1, QStringLiteral(">=0"));
            // The box opens on top of the running dialog during the click on OK, so its answer is
            // queued from inside the dialog's own action.
            script.Message();
            wt::ClickButton(d, kOk);
            EXPECT_TRUE(d.IsRunning());
            // The cell is counted from 0 and the message from 1: row 1 is the message's variable
            // 2, and column 1 is its bound.
            EXPECT_EQ(g.GetFocusCell(), (CCellID{1, 1}));
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text,
                      QStringLiteral("Введите корректное ограничение 2 переменной"));
            EXPECT_EQ(messages[0].caption, QStringLiteral("Ошибка ввода"));
            EXPECT_EQ(messages[0].icon, kExclamation);
            SaveWindowPicture(&d, QStringLiteral("bounds_dialog_refused"));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);

        EXPECT_EQ(Row(*e.MatrixGrid(), 1), row1);
        EXPECT_EQ(Row(*e.MatrixGrid(), 2), row2);
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Max"));
        EXPECT_FALSE(e.Problem().m_bDual);
        EXPECT_EQ(e.Problem().m_nVarSign[1], kVarSignFree);
        EXPECT_EQ(e.Problem().m_nVarSign[2], kVarSignNonnegative);
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(DualWindow, AFaultyCellIsReportedBeforeTheBoundsDialog) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        TypePrimal(e, script);
        // Row 0 of the function grid holds the names, so row 1, column 1 is the coefficient of x2.
        wt::TypeIntoCell(*e.FunctionGrid(), 1, 1, QString());
        // No dialog answer is queued, because the check of the cells has to stop the command
        // before the bounds are asked for.
        script.Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Введите значение для 2 коэффициента целевой функции"));
        EXPECT_EQ(e.FunctionGrid()->GetFocusCell(), (CCellID{1, 1}));
        EXPECT_EQ(script.Records(CModalRecord::Kind::Dialog).size(), 2u);  // editor, size dialog
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// The ">=" row of the Max problem is negated for the dual, and its -2147483648 would become
// 2147483648, which no cell holds: the box says so as a computation would, the cell becomes the
// focus cell, and the editor keeps the problem it had.
TEST(DualWindow, ANegatedCellBeyondACellIsRefusedAndTheGridsStay) {
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_dual_number_range"));
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(
            e, {CTypedRow{{"1", "2"}, "<=", "4"}, CTypedRow{{"3", "-2147483648"}, ">=", "3"}},
            {"5", "4"}, "Max");
        CGridCtrl& m = *e.MatrixGrid();
        CGridCtrl& f = *e.FunctionGrid();
        // The header rows are captured too, since a half-written dual would already show y names
        // there.
        const QStringList matrix[] = {Row(m, 0), Row(m, 1), Row(m, 2)};
        const QStringList function[] = {Row(f, 0), Row(f, 1)};
        // The focus starts away from the faulty cell, so finding it at row 2, column 1 later
        // proves that the refusal moved it.
        m.SetFocusCell(1, 0);
        // The order matters: the typed number itself fits a cell, so the bounds are asked first
        // and the message follows when the negated number does not fit.
        script.Dialog(AnswerBounds({})).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);

        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QString::fromStdString(CellLimitText("для 2 переменной 2 уравнения")));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Ошибка ввода"));
        EXPECT_EQ(messages[0].icon, kExclamation);
        EXPECT_EQ(m.GetFocusCell(), (CCellID{2, 1}));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(m, r), matrix[r]) << r;
        for (int r = 0; r < 2; ++r) EXPECT_EQ(Row(f, r), function[r]) << r;
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Max"));
        EXPECT_FALSE(e.Problem().m_bDual);
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        SaveWindowPicture(&e, QStringLiteral("editor_dual_refused"));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(DualWindow, ADualTooLargeForTheTableIsRefusedAndNothingChanges) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "1", "100");
        // Fill the cells directly: typing a hundred of them adds nothing here.
        for (int c = 0; c < 100; ++c) {
            e.MatrixGrid()->SetItemText(1, c, QStringLiteral("1"));
            e.FunctionGrid()->SetItemText(1, c, QStringLiteral("1"));
        }
        // With a hundred variables in columns 0 to 99, the sign is in column 100 and the
        // right-hand side in column 101.
        e.MatrixGrid()->SetItemText(1, 100, QStringLiteral("<="));
        e.MatrixGrid()->SetItemText(1, 101, QStringLiteral("5"));
        script.Dialog(AnswerBounds({})).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("100")))
            << messages[0].text.toStdString();
        // Two rows are the header and the single constraint. The dual would have needed a hundred
        // constraint rows and one variable column.
        EXPECT_EQ(e.MatrixGrid()->GetRowCount(), 2);
        EXPECT_EQ(e.MatrixGrid()->GetColumnCount(), 102);
        EXPECT_EQ(wt::MatrixText(e, 1, 100), QStringLiteral("<="));
        EXPECT_FALSE(e.Problem().m_bDual);
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        wt::ExitWithoutSaving(script, e);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(DualWindow, TheDualIsAnOrdinaryProblemToComputeSaveAndOpen) {
    int computed = 0;
    int builtRows = 0;
    // The runner takes the place of the results window, so the compute button can be checked by a
    // count and the number of rows built, with no second window to answer.
    CQuarvexDlg::SetResultsRunner([&](CQuarvexDlg&, CProblemStore& store) {
        ++computed;
        builtRows = store.m_nEquations;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dual.txt"));
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        TypePrimal(e, script);
        script.Dialog(AnswerBounds({}));
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        EXPECT_EQ(computed, 1);
        EXPECT_EQ(builtRows, 2);
        script.File(path);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        // Spoil a cell, then open the saved dual again: it comes back as an ordinary problem,
        // variables called x and the captions command offered again.
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, QStringLiteral("9"));
        // The answers are used in the order they are queued: No to the question about unsaved
        // changes, then the file to open.
        script.Message(kNo).File(path);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        EXPECT_EQ(Row(*e.MatrixGrid(), 0), (QStringList{"x1", "x2", "Знак", "b"}));
        EXPECT_FALSE(e.Problem().m_bDual);
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        // The first cell is 1 again and not the typed 9, so the numbers come from the file.
        EXPECT_EQ(Row(*e.MatrixGrid(), 1), (QStringList{"1", "-3", ">=", "5"}));
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Min"));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    // The runner is shared by the class and refers to this test's local variables, so it must be
    // removed before they go out of scope.
    CQuarvexDlg::SetResultsRunner(nullptr);
    // Only the question about the spoilt cell, before "Открыть".
    const auto messages = script.Records(CModalRecord::Kind::Message);
    // A single message also shows that leaving right after opening the file asks nothing, since
    // the problem is unchanged by then.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion));
}

}  // namespace
