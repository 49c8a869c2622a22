// Typing a problem as a user does, key by key: Tab along a row from a selected cell, typing over a
// filled sign cell, the size dialog taking its numbers from the keyboard, the message about a
// decimal comma, and "Да" to the save question on a problem that is not finished yet.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/problem/validation.h"
#include "support/event_wait.h"
#include "support/pictures.h"

using namespace platform;
using wt::CTypedRow;

namespace {

using wt::Focused;
using wt::TypeKeys;
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
}

// Enter ends the edit; the grid closes its editor as soon as the event loop runs.
void Enter(CGridCtrl& grid) {
    Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&grid]() { return !grid.IsEditing(); }, lp_test::kEventWaitMs));
}

class TypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        CQuarvexDlg::SetResultsRunner([](CQuarvexDlg&, CProblemStore&) {});
    }
    void TearDown() override { CQuarvexDlg::SetResultsRunner(nullptr); }
};

// Tab (Shift+Tab) goes to the next (previous) cell of the row and opens it, whether the cell it
// leaves was being edited, only clicked, or had a sign just picked in it; what is typed next lands
// there, never in the objective.
TEST_F(TypingTest, TabFromASelectedCellOpensTheNextCellOfTheRow) {
    struct Case {
        const char* name;
        std::function<void(CGridCtrl&)> reach;  // leaves row 1 in the state the case names
        bool back;                              // Shift+Tab
        int expectedCol;
    };
    const std::vector<Case> cases = {
        {"clicked number cell", [](CGridCtrl& m) { wt::ClickCell(m, 1, 0); }, false, 1},
        {"clicked cell, Shift+Tab", [](CGridCtrl& m) { wt::ClickCell(m, 1, 2); }, true, 1},
        {"sign just picked", [](CGridCtrl& m) { wt::PickInCell(m, 1, 3, QStringLiteral("<=")); },
         false, 4},
        {"clicked sign cell", [](CGridCtrl& m) { wt::ClickCell(m, 1, 3); }, false, 4},
        {"open editor",
         [](CGridCtrl& m) {
             wt::ClickCell(m, 1, 0);
             QTest::keyClick(m.viewport(), Qt::Key_F2);
             ASSERT_TRUE(m.IsEditing());
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        wt::RunEditor(script, [&c, &script](CQuarvexDlg& e) {
            CGridCtrl& m = *e.MatrixGrid();
            // A click elsewhere first, so that the case's own click only selects its cell.
            wt::ClickCell(m, 2, 4);
            c.reach(m);
            Press(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_EQ(m.GetFocusCell(), (CCellID{1, c.expectedCol}));
            EXPECT_TRUE(m.IsEditing());
            TypeKeys(QStringLiteral("7"));
            if (c.expectedCol == 1) SaveWindowPicture(&e, QStringLiteral("editor_tab_along_row"));
            Enter(m);
            EXPECT_EQ(wt::MatrixText(e, 1, c.expectedCol), QStringLiteral("7"));
            EXPECT_EQ(wt::Row(*e.FunctionGrid(), 1), (QStringList{"", "", ""}));
            EXPECT_FALSE(e.FunctionGrid()->IsEditing());
            wt::ExitWithoutSaving(script, e);
        });
    }
}

// A sign cell that already holds a sign takes what is typed into it as its new text, as a number
// cell does, in the editor's constraint grid and in "Ввод ограничений".
TEST_F(TypingTest, TypingIntoAFilledComboCellReplacesItsText) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "1", "2");
        wt::TypeProblem(e, {CTypedRow{{"1", "2"}, "<=", "4"}}, {"3", "1"}, "Max");
        CGridCtrl& m = *e.MatrixGrid();
        // Select the filled cells (a click on another cell first), then type.
        wt::ClickCell(m, 1, 1);
        wt::ClickCell(m, 1, 0);
        TypeKeys(QStringLiteral("5"));
        Enter(m);
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("5"));
        wt::ClickCell(m, 1, 2);
        ASSERT_FALSE(m.IsEditing());
        TypeKeys(QStringLiteral(">="));
        SaveWindowPicture(&e, QStringLiteral("editor_sign_typed_over"));
        Enter(m);
        EXPECT_EQ(wt::MatrixText(e, 1, 2), QStringLiteral(">="));

        // The bounds dialog's cells start filled with ">= 0".
        QString typed;
        script.Dialog([&typed](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            wt::ClickCell(g, 1, 1);
            wt::ClickCell(g, 0, 1);
            ASSERT_FALSE(g.IsEditing());
            TypeKeys(QStringLiteral("><"));
            SaveWindowPicture(&d, QStringLiteral("bounds_typed_over"));
            Enter(g);
            typed = g.GetItemText(0, 1);
            wt::ClickButton(d, kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        EXPECT_EQ(typed, QStringLiteral("><"));
        wt::ExitWithoutSaving(script, e);
    });
}

// "Размер матрицы" opens with the number of equations selected in its edit: the user types it,
// Tab, the number of variables, Enter.
TEST_F(TypingTest, SizeDialogTakesItsNumbersFromTheKeyboard) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        script.Dialog([](CDialog& d) {
            // The dialog is the active window, as on a desktop: Tab into an edit selects its text.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* first = d.GetItem<QLineEdit>(CSizeDlg::IDC_EQ_EDIT);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(Focused(), first);
            EXPECT_EQ(first->selectedText(), QStringLiteral("3"));
            SaveWindowPicture(&d, QStringLiteral("size_dialog_focus"));
            TypeKeys(QStringLiteral("2"));
            Press(Qt::Key_Tab);
            EXPECT_EQ(Focused(), d.GetDlgItem(CSizeDlg::IDC_VAR_EDIT));
            TypeKeys(QStringLiteral("4"));
            Press(Qt::Key_Return);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        // The editor's own run, then the size dialog's.
        ASSERT_EQ(script.Records(CModalRecord::Kind::Dialog).size(), 2u);
        EXPECT_EQ(script.Records(CModalRecord::Kind::Dialog)[1].result, kOk);
        EXPECT_EQ(e.MatrixGrid()->GetRowCount(), 3);
        EXPECT_EQ(e.MatrixGrid()->GetColumnCount(), 6);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// A number written with a decimal comma is refused with the cell's message and a word that a point
// is wanted; any other unreadable text keeps the message it has.
TEST_F(TypingTest, DecimalCommaIsRefusedWithAHintToUseAPoint) {
    struct Case {
        const char* name;
        int row, col;  // the cell typed into, with the rest of the problem filled
        QString text;
        QString message;
    };
    const std::vector<Case> cases = {
        {"coefficient", 1, 0, QStringLiteral("0,5"),
         QStringLiteral("Неправильный формат данных для 1 переменной 1 уравнения: дробная часть "
                        "отделяется точкой, например 0.5")},
        {"right-hand side", 1, 2, QStringLiteral("-1,25"),
         QStringLiteral("Неправильный формат данных для правой части 1 уравнения: дробная часть "
                        "отделяется точкой, например -1.25")},
        {"objective", 0, 0, QStringLiteral("2,5"),
         QStringLiteral("Неправильный формат данных для 1 коэффициента целевой функции: дробная "
                        "часть отделяется точкой, например 2.5")},
        {"letters stay as they were", 1, 0, QStringLiteral("a,b"),
         QStringLiteral("Неправильный формат данных для 1 переменной 1 уравнения")},
        {"two commas stay as they were", 1, 0, QStringLiteral("1,2,3"),
         QStringLiteral("Неправильный формат данных для 1 переменной 1 уравнения")},
    };
    int picture = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        if (picture++ == 0)
            wt::SaveMessagePictures(script, QStringLiteral("decimal_comma_refused"));
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            wt::ChangeSize(script, e, "1", "1");
            wt::TypeProblem(e, {CTypedRow{{"1"}, "<=", "4"}}, {"3"}, "Max");
            CGridCtrl& grid = c.row == 0 ? *e.FunctionGrid() : *e.MatrixGrid();
            wt::TypeIntoCell(grid, c.row == 0 ? 1 : c.row, c.col, c.text);
            script.Message(kOk);
            wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, QString::fromUtf8(kInputFaultCaption));
            wt::ExitWithoutSaving(script, e);
        });
    }
}

// "Да" to "Сохранить изменения в задаче?" on a problem with a cell not filled in says which cell
// and asks again: "Нет" then goes on without saving, "Отмена" keeps the editor as it was, and a
// problem finished in between is saved.
TEST_F(TypingTest, YesOnAnUnfinishedProblemNamesTheCellAndAsksAgain) {
    struct Case {
        const char* name;
        int secondAnswer;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"then Нет", kNo, true},
        {"then Отмена", kCancel, false},
        {"then Да again", kYes, false},
    };
    int picture = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        if (picture++ == 0) wt::SaveMessagePictures(script, QStringLiteral("save_unfinished"));
        bool running = true;
        QString kept;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            wt::ChangeSize(script, e, "1", "2");
            wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, QStringLiteral("2"));
            script.Message(kYes).Message(kOk).Message(c.secondAnswer);
            if (c.secondAnswer == kYes) script.Message(kOk).Message(kCancel);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
            running = e.IsRunning();
            kept = wt::MatrixText(e, 1, 0);
            if (running) e.EndDialog(0);
        });
        EXPECT_EQ(!running, c.closes);
        EXPECT_EQ(kept, QStringLiteral("2"));
        const auto messages = script.Records(CModalRecord::Kind::Message);
        const QString question = QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion);
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages[0].text, question);
        EXPECT_EQ(messages[1].text,
                  QStringLiteral("Введите значение для 2 переменной 1 уравнения"));
        EXPECT_EQ(messages[1].caption, QString::fromUtf8(kInputFaultCaption));
        EXPECT_EQ(messages[1].icon, MsgIcon::Warning);
        EXPECT_EQ(messages[2].text, question);
        EXPECT_EQ(messages[2].buttons, MsgButtons::YesNoCancel);
        EXPECT_TRUE(script.Records(CModalRecord::Kind::FileDialog).empty());
        EXPECT_EQ(script.Unscripted(), 0);
        EXPECT_EQ(script.Pending(), 0);
    }
}

// A finished problem is still saved by "Да" as before.
TEST_F(TypingTest, YesOnAFinishedProblemStillSavesIt) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("finished.txt"));
    CModalScript script;
    bool running = true;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        wt::ChangeSize(script, e, "1", "1");
        wt::TypeProblem(e, {CTypedRow{{"2"}, "<=", "8"}}, {"3"}, "Max");
        script.Message(kYes).File(saved);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        running = e.IsRunning();
        if (running) e.EndDialog(0);
    });
    EXPECT_FALSE(running);
    EXPECT_GT(QFile(saved).size(), 0);
    EXPECT_EQ(script.Records(CModalRecord::Kind::Message).size(), 1u);
    EXPECT_EQ(script.Unscripted(), 0);
}

}  // namespace
