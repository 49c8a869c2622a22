// The main dialog with real clicks and typing: start-up state, Enter/Esc/"Выход", "Вычислить" with
// its validation and the build it hands to the results window, and the three small dialogs
// changing the editor.
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/editor/quarvex_app.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/problem/validation.h"
#include "support/pictures.h"

using namespace platform;
using wt::CTypedRow;

namespace {

// Row 0 of a grid holds its captions, so comparing this list checks their text, their order and
// the number of columns at once. The rows of a problem start at 1.
QStringList Headers(CGridCtrl& grid) {
    QStringList out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out << grid.GetItemText(0, c);
    return out;
}

// Keeps the results window out of the way and remembers what the build left in the store.
class EditorTest : public ::testing::Test {
protected:
    // The runner is set on the class, not on one editor, because each test creates its editor
    // later, inside wt::RunEditor. It is called when "Вычислить" gets as far as a built table.
    void SetUp() override {
        CQuarvexDlg::SetResultsRunner([this](CQuarvexDlg&, CProblemStore& store) {
            // A count rather than a flag: 1 shows a single run of the results window for one
            // click, 0 shows that the click was refused before the build was handed over.
            ++m_nResults;
            m_nColumns = store.m_nColumns;
            m_nSlack = store.m_nSlack;
            m_basis1 = store.m_basis[1];
        });
    }
    // The runner holds this fixture's address and is stored on the class, so it would outlive the
    // fixture. Without this reset a later "Вычислить" would write into a destroyed object.
    void TearDown() override { CQuarvexDlg::SetResultsRunner(nullptr); }

    // Google Test makes a new fixture for each test, so these start at 0 in every test. They do
    // add up over several editors run in a loop within one test.
    int m_nResults = 0;
    int m_nColumns = 0;
    int m_nSlack = 0;
    int m_basis1 = 0;
};

TEST_F(EditorTest, StartsWithAnEmptyThreeByThreeProblem) {
    CModalScript script;
    wt::RunEditor(script, [](CQuarvexDlg& e) {
        EXPECT_EQ(e.GetWindowText(), QStringLiteral("Rovanta 3.1"));
        CGridCtrl& m = *e.MatrixGrid();
        // Four rows are the header and three equations; five columns are three variables, the sign
        // and the right-hand side.
        EXPECT_EQ(m.GetRowCount(), 4);
        EXPECT_EQ(m.GetColumnCount(), 5);
        EXPECT_EQ(Headers(m), (QStringList{"x1", "x2", "x3", "Знак", "b"}));
        EXPECT_EQ(Headers(*e.FunctionGrid()), (QStringList{"x1", "x2", "x3"}));
        // The sign column follows the variables, so its index equals their number, 3 here. It
        // offers three signs but starts blank, and a blank sign is one of the faults that
        // "Вычислить" reports.
        for (int r = 1; r <= 3; ++r) {
            EXPECT_TRUE(m.IsComboCell(r, 3));
            EXPECT_EQ(m.GetCellOptions(r, 3), (QStringList{">=", "=", "<="}));
            EXPECT_EQ(m.GetItemText(r, 3), QString());
        }
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Max"));
        EXPECT_EQ(e.GoalBox()->GetCount(), 2);
        EXPECT_EQ(m.GetColumnWidth(0), 50);
        EXPECT_EQ(m.GetNormalCellBackground(), QColor(255, 255, 224));
        EXPECT_FALSE(m.IsSelectionEnabled());
        EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        SaveWindowPicture(&e, QStringLiteral("editor_empty"));
        // Nothing has been typed, so leaving brings up no question and needs no queued answer.
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// The three ways out are told apart by the modal result: Esc and the close box give kCancel,
// "Выход" gives 0. Each block has its own script, so that Records()[0] is the editor of that
// block.
TEST_F(EditorTest, EnterDoesNothingEscAndExitEndTheRun) {
    {
        CModalScript script;
        bool openAfterEnter = false;
        const int result = wt::RunEditor(script, [&](CQuarvexDlg& e) {
            // The keys go to the goal box, a child control, and still have to act on the dialog:
            // Enter must not close it, Esc must. The state is kept in a local variable because the
            // editor is gone once RunEditor returns.
            QTest::keyClick(e.GoalBox(), Qt::Key_Return);
            openAfterEnter = e.IsRunning();
            QTest::keyClick(e.GoalBox(), Qt::Key_Escape);
        });
        EXPECT_TRUE(openAfterEnter);
        EXPECT_EQ(result, kCancel);
        EXPECT_FALSE(script.Records()[0].leftOpen);
    }
    {
        CModalScript script;
        EXPECT_EQ(wt::RunEditor(script, [](CQuarvexDlg& e) { e.close(); }), kCancel);
        EXPECT_FALSE(script.Records()[0].leftOpen);
    }
    {
        CModalScript script;
        EXPECT_EQ(
            wt::RunEditor(script, [](CQuarvexDlg& e) { wt::ClickMenu(e, CQuarvexDlg::ID_EXIT); }),
            0);
        EXPECT_FALSE(script.Records()[0].leftOpen);
    }
}

// InitInstance creates and runs the editor itself, so the body is queued on the script beforehand
// instead of going through wt::RunEditor. As in MFC, a false result means that no main message
// loop is to follow.
TEST_F(EditorTest, StartUpRunsTheEditorOnceAndEndsHoweverItCloses) {
    CModalScript script;
    script.Dialog([](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(theApp.InitInstance());
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(script.Records()[0].caption, QStringLiteral("Rovanta 3.1"));
    // The editor has ended by now, so a main window pointer still set here would point to a dialog
    // that is gone.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST_F(EditorTest, ComputeBuildsTheTableAndRewritesNegativeRows) {
    CModalScript script;
    wt::RunEditor(script, [this, &script](CQuarvexDlg& e) {
        // Three rows of three coefficients match the size the editor starts with, which
        // TypeProblem relies on: it puts the sign in column 3 and the right-hand side in column 4.
        // Row 2 mixes a common fraction, a decimal and a negative right-hand side, so that the
        // rewriting shows on each of them.
        wt::TypeProblem(
            e,
            {CTypedRow{{"2", "1", "0"}, ">=", "4"}, CTypedRow{{"1/2", "-1", "0.25"}, "<=", "-4"},
             CTypedRow{{"1", "1", "1"}, "<=", "6"}},
            {"1", "1", "0"}, "Max");
        SaveWindowPicture(&e, QStringLiteral("editor_typed_problem"));
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        // The count can be checked straight after the click because the runner is called before
        // the click returns.
        EXPECT_EQ(m_nResults, 1);
        // Row 2 had -4 on the right: it is negated in common fractions and its sign turned.
        EXPECT_EQ(wt::MatrixText(e, 2, 0), QStringLiteral("-1/2"));
        EXPECT_EQ(wt::MatrixText(e, 2, 1), QStringLiteral("1"));
        EXPECT_EQ(wt::MatrixText(e, 2, 2), QStringLiteral("-1/4"));
        EXPECT_EQ(wt::MatrixText(e, 2, 3), QStringLiteral(">="));
        EXPECT_EQ(wt::MatrixText(e, 2, 4), QStringLiteral("4"));
        // Row 1 has 4 on the right, which is not negative, so its cells stay as typed.
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("2"));
        // Three slack variables, two artificial ones (rows 1 and 2 are ">=").
        EXPECT_EQ(m_nSlack, 3);
        // 3 variables + 3 slack + 2 artificial = 8; the right-hand side is not part of this count.
        EXPECT_EQ(m_nColumns, 8);
        // Read before "Выход", so that a question about unsaved work cannot be counted as a
        // complaint of the build.
        EXPECT_TRUE(script.Records(CModalRecord::Kind::Message).empty());
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// Each case fills in the same complete problem, spoils it, presses "Вычислить" and expects one
// message, the focus on the faulty cell and no call of the results runner.
TEST_F(EditorTest, ValidationStopsAtTheFirstFaultAndMarksItsCell) {
    struct Case {
        const char* name;
        std::function<void(CQuarvexDlg&)> spoil;  // changes one cell of a complete problem
        QString message;
        // Tells which of the two grids must end up with the focus; a fault in the objective is
        // marked in the function grid.
        bool inMatrix;
        // Row and column as the grid counts them: row 0 is the header and columns start at 0,
        // while the messages count variables from 1. The cell {2, 2} is therefore "3 переменной 2
        // уравнения".
        CCellID focus;
    };
    // An empty cell and an unreadable one get different messages: {} on the right-hand side asks
    // for a value, while three blanks are a wrong format. A sign is not trimmed, so " >=" is
    // incorrect rather than missing. 2147483648 is one more than the largest signed 32-bit
    // integer, 2147483647; it reads as a number and is refused for its size, with the text from
    // CellLimitText.
    const std::vector<Case> cases = {
        {"empty sign",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 2, 3, {}); },
         "Введите знак для 2 уравнения",
         true,
         {2, 3}},
        {"sign after a blank",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 2, 3, " >="); },
         "Введите корректный знак для 2 уравнения",
         true,
         {2, 3}},
        {"unreadable coefficient before an objective fault",
         [](CQuarvexDlg& e) {
             // Two faults at once: the matrix is checked before the objective, so the empty
             // objective cell must go unreported. The check for a single message below relies on
             // this.
             wt::TypeIntoCell(*e.MatrixGrid(), 2, 2, "1/");
             wt::TypeIntoCell(*e.FunctionGrid(), 1, 0, {});
         },
         "Неправильный формат данных для 3 переменной 2 уравнения",
         true,
         {2, 2}},
        {"number beyond a cell",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 3, 1, "2147483648"); },
         QString::fromStdString(CellLimitText("для 2 переменной 3 уравнения")),
         true,
         {3, 1}},
        {"right-hand side of blanks",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 1, 4, "   "); },
         "Неправильный формат данных для правой части 1 уравнения",
         true,
         {1, 4}},
        {"empty right-hand side",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 3, 4, {}); },
         "Введите значение правой части для 3 уравнения",
         true,
         {3, 4}},
        {"empty coefficient",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.MatrixGrid(), 1, 1, {}); },
         "Введите значение для 2 переменной 1 уравнения",
         true,
         {1, 1}},
        {"objective coefficient 2",
         [](CQuarvexDlg& e) { wt::TypeIntoCell(*e.FunctionGrid(), 1, 1, "x"); },
         "Неправильный формат данных для 2 коэффициента целевой функции",
         false,
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case keeps the messages of earlier cases out of the count.
        CModalScript script;
        if (std::string(c.name) == "sign after a blank")
            wt::SaveMessagePictures(script, QStringLiteral("message_validation"));
        if (std::string(c.name) == "number beyond a cell")
            wt::SaveMessagePictures(script, QStringLiteral("message_number_range"));
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            wt::TypeProblem(
                e,
                {CTypedRow{{"1", "2", "3"}, "<=", "10"}, CTypedRow{{"4", "0", "1/2"}, ">=", "1"},
                 CTypedRow{{"1", "1", "1"}, "=", "3"}},
                {"5", "6", "7"}, "Min");
            c.spoil(e);
            // Both grids start with the focus on a cell that no case names as faulty, so the focus
            // expected below can only come from the validation.
            e.MatrixGrid()->SetFocusCell(1, 0);
            e.FunctionGrid()->SetFocusCell(1, 2);
            // Kept to show that a refused "Вычислить" leaves the captions of the matrix as they
            // were.
            const QStringList before = Headers(*e.MatrixGrid());
            wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
            // The counter belongs to the fixture and is not reset between cases, so 0 here also
            // covers the cases already run.
            EXPECT_EQ(m_nResults, 0);
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, QStringLiteral("Ошибка ввода"));
            EXPECT_EQ(messages[0].icon, kExclamation);
            EXPECT_EQ(messages[0].ownerCaption, QStringLiteral("Rovanta 3.1"));
            CGridCtrl& grid = c.inMatrix ? *e.MatrixGrid() : *e.FunctionGrid();
            EXPECT_EQ(grid.GetFocusCell(), c.focus);
            // A grid remembers its focus cell even while another control has the keyboard, so the
            // cell and the keyboard focus are checked separately. After the click the button could
            // still hold the focus.
            EXPECT_TRUE(grid.hasFocus()) << "the framed cell does not take what is typed next";
            EXPECT_EQ(Headers(*e.MatrixGrid()), before);
            if (std::string(c.name) == "unreadable coefficient before an objective fault")
                SaveWindowPicture(&e, QStringLiteral("editor_validation_fault"));
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
    }
}

// The size dialog accepts 99 equations, so this limit is met only at "Вычислить", after the cells
// have been filled.
TEST_F(EditorTest, AProblemTooLargeForTheTableIsRefusedAtCompute) {
    CModalScript script;
    wt::RunEditor(script, [this, &script](CQuarvexDlg& e) {
        // 99 equations: one more than the working table holds.
        script.Dialog([](CDialog& d) {
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, "99");
            wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, "1");
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        // 99 equations and the header row. The loop below writes to rows up to 99, so the body
        // stops here if the resize did not happen.
        ASSERT_EQ(e.MatrixGrid()->GetRowCount(), 100);
        // Fill the cells directly: typing ten thousand keys adds nothing to this test.
        for (int r = 1; r <= 99; ++r) {
            // With one variable the columns are 0 for the coefficient, 1 for the sign and 2 for
            // the right-hand side. The problem is complete, which leaves its size as the only
            // reason to refuse it.
            e.MatrixGrid()->SetItemText(r, 0, QStringLiteral("1"));
            e.MatrixGrid()->SetItemText(r, 1, QStringLiteral("<="));
            e.MatrixGrid()->SetItemText(r, 2, QStringLiteral("1"));
        }
        e.FunctionGrid()->SetItemText(1, 0, QStringLiteral("1"));
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        EXPECT_EQ(m_nResults, 0);
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromStdString(TableLimitText(99, 1)));
        // A refusal leaves the typed problem in place; row 5 stands for the rest.
        EXPECT_EQ(wt::MatrixText(e, 5, 1), QStringLiteral("<="));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// Opens the size dialog three times in one editor: OK with the sizes unchanged, OK after two
// refusals and a real change, then Cancel. Each step starts from the state the previous one left,
// so their order matters.
TEST_F(EditorTest, SizeDialogShowsTheSizesAndRebuildsTheGrids) {
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_size_range"));
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // The captions are one for each variable and then one for the right-hand side, four for
        // three variables. The sign column has no entry and keeps "Знак". The list is changed
        // directly in the problem, so WriteGrids has to bring it to the headers.
        e.Problem().m_columnCaptions = {"a", "b", "c", "rhs"};
        e.WriteGrids();
        // Typing into a cell makes the work unsaved, and that is what brings up the question when
        // OK is pressed in the size dialog.
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, "5");

        // Unchanged sizes: every cell emptied, captions kept.
        script.Dialog([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), QStringLiteral("Размер матрицы"));
            EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_EQ_EDIT), QStringLiteral("3"));
            EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_VAR_EDIT), QStringLiteral("3"));
            EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_EQ_LABEL),
                      QStringLiteral("Количество &уравнений"));
            EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_VAR_LABEL),
                      QStringLiteral("Количество &переменных"));
            SaveWindowPicture(&d, QStringLiteral("size_dialog"));
            wt::ClickButton(d, kOk);
        });
        // The typed 5 would be lost: the editor asks first, and the user gives it up.
        script.Message(kNo);
        // The click returns only after the modal size dialog and the question following its OK
        // have ended, so both answers have to be on the script before it.
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QString());
        EXPECT_EQ(Headers(*e.MatrixGrid()), (QStringList{"a", "b", "c", "Знак", "rhs"}));

        // Out of range: refused with a message, the dialog stays open; then 2 and 4 with the arrows.
        script.Dialog([&script](CDialog& d) {
            auto* spinEq = d.GetItem<CSpinButtonCtrl>(CSizeDlg::IDC_EQ_SPIN);
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, "0");
            script.Message();
            wt::ClickButton(d, kOk);
            EXPECT_TRUE(d.IsRunning());
            // After a refusal the focus goes to the edit at fault: here the equations, further
            // down the variables.
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(CSizeDlg::IDC_EQ_EDIT));
            // Puts the equations right first, so that the second refusal can only be about the
            // variables.
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, "3");
            wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, "101");
            script.Message();
            wt::ClickButton(d, kOk);
            EXPECT_TRUE(d.IsRunning());
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_EQ(messages.size(), 3u);  // the question before the first resize, and these
            // Record 0 is the question asked at the first resize, so the two range refusals are
            // records 1 and 2.
            EXPECT_EQ(messages[1].text, CSizeDlg::SizeRangeMessage());
            EXPECT_EQ(messages[2].text, CSizeDlg::SizeRangeMessage());
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(CSizeDlg::IDC_VAR_EDIT));
            // One click on the down arrow takes the equations from 3 to 2.
            QTest::mouseClick(spinEq->DownButton(), Qt::LeftButton);
            wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, "4");
            // The captions typed would go with the new number of variables: asked again.
            script.Message(kNo);
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        // 2 equations and the header make 3 rows; 4 variables, the sign and the right-hand side
        // make 6 columns. The function grid has the variables alone, so 4.
        EXPECT_EQ(e.MatrixGrid()->GetRowCount(), 3);
        EXPECT_EQ(e.MatrixGrid()->GetColumnCount(), 6);
        EXPECT_EQ(e.FunctionGrid()->GetColumnCount(), 4);
        // A new number of variables empties the captions.
        EXPECT_EQ(Headers(*e.MatrixGrid()), (QStringList{"x1", "x2", "x3", "x4", "Знак", "b"}));
        // An empty list makes the headers fall back to x1, x2 and so on, and to b for the
        // right-hand side.
        EXPECT_TRUE(e.Problem().m_columnCaptions.empty());

        // Cancel changes nothing.
        wt::TypeIntoCell(*e.MatrixGrid(), 2, 3, "7");
        script.Dialog([](CDialog& d) {
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, "9");
            wt::ClickButton(d, kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        EXPECT_EQ(e.MatrixGrid()->GetRowCount(), 3);
        // Column 3 is now x4, since the sign moved to column 4 with the fourth variable.
        EXPECT_EQ(wt::MatrixText(e, 2, 3), QStringLiteral("7"));
        // The 7 typed above is unsaved work, so leaving asks about it, and the helper answers
        // "Нет".
        wt::ExitWithoutSaving(script, e);
    });
    // Had Cancel in the size dialog asked about the typed 7, that question would have found no
    // queued answer and would be counted here.
    EXPECT_EQ(script.Unscripted(), 0);
}

// The same dialog also asks for a key element. In this mode both numbers start at 1 and the size
// range does not apply: 150 is taken without a message, whereas 101 is refused as a matrix size.
TEST(SizeDialog, KeyElementModeStartsAtOneAndTakesAnyNumbers) {
    CModalScript script;
    CSizeDlg dialog(CSizeDlg::Mode::KeyElement);
    dialog.m_strTitle = QStringLiteral("Ввод ключевого элемента");
    dialog.m_strEqLabel = QStringLiteral("Введите уравнение");
    dialog.m_strVarLabel = QStringLiteral("Введите переменную");
    script.Dialog([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), QStringLiteral("Ввод ключевого элемента"));
        EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_EQ_EDIT), QStringLiteral("1"));
        EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_VAR_EDIT), QStringLiteral("1"));
        // The caller passes the label without a mnemonic and the dialog puts the & before
        // "уравнение" itself.
        EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_EQ_LABEL), QStringLiteral("Введите &уравнение"));
        SaveWindowPicture(&d, QStringLiteral("size_dialog_key_element"));
        wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, "150");
        wt::ClickButton(d, kOk);
    });
    EXPECT_EQ(dialog.DoModal(), kOk);
    EXPECT_EQ(dialog.m_nEqNumber, 1);
    EXPECT_EQ(dialog.m_nVarNumber, 150);
    EXPECT_TRUE(script.Records(CModalRecord::Kind::Message).empty());
}

// The use the caller names decides where the numbers start and what OK takes, whatever caption
// the dialog shows.
TEST(SizeDialog, TheModeNotTheCaptionDecides) {
    // Each case pairs a mode with the caption usual for the other one, so a dialog that went by
    // its caption would fail both.
    struct Case {
        const char* name;
        CSizeDlg::Mode mode;
        QString title;
        QString start;  // the equations edit as the dialog opens
        QString typed;  // typed into it before OK
        bool refused;   // OK refuses it with the size range message
    };
    const Case cases[] = {
        {"sizes under another caption", CSizeDlg::Mode::MatrixSize,
         QStringLiteral("Ввод ключевого элемента"), QStringLiteral("4"), QStringLiteral("0"), true},
        {"a key element under the size caption", CSizeDlg::Mode::KeyElement,
         QStringLiteral("Размер матрицы"), QStringLiteral("1"), QStringLiteral("150"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        CSizeDlg dialog(c.mode);
        dialog.m_strTitle = c.title;
        // Both cases get the same 4 and 5. As a matrix size the edit opens with 4; as a key
        // element it ignores the 4 and opens with 1.
        dialog.m_nEqNumber = 4;
        dialog.m_nVarNumber = 5;
        script.Dialog([&c, &script](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), c.title);
            EXPECT_EQ(d.GetDlgItemText(CSizeDlg::IDC_EQ_EDIT), c.start);
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, c.typed);
            // An answer is queued only when a message is due, and before the click, because the
            // message opens inside it.
            if (c.refused) script.Message();
            wt::ClickButton(d, kOk);
            EXPECT_EQ(d.IsRunning(), c.refused);
        });
        const int result = dialog.DoModal();
        const auto messages = script.Records(CModalRecord::Kind::Message);
        if (c.refused) {
            // The body returns while the refused dialog is still open, and the modal run then ends
            // as kCancel, not as kOk.
            EXPECT_EQ(result, kCancel);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, CSizeDlg::SizeRangeMessage());
        } else {
            EXPECT_EQ(result, kOk);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(dialog.m_nEqNumber, 150);
        }
    }
}

TEST_F(EditorTest, CaptionsDialogRenamesTheColumns) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // Two captions for three variables and a right-hand side: the two places left out must
        // show their defaults, x3 and b.
        e.Problem().m_columnCaptions = {"стулья", "столы"};
        e.WriteGrids();
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, "5");
        script.Dialog([](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID);
            // The header, three variables and the right-hand side; the sign has no row because it
            // cannot be renamed here.
            EXPECT_EQ(g.GetRowCount(), 5);
            EXPECT_EQ(g.GetFixedColumnCount(), 1);
            EXPECT_EQ(g.GetItemText(0, 0), QStringLiteral("Переменная"));
            EXPECT_EQ(g.GetItemText(0, 1), QStringLiteral("Обозначение"));
            const QStringList expected[] = {
                {"1", "стулья"}, {"2", "столы"}, {"3", "x3"}, {"b", "b"}};
            for (int r = 1; r <= 4; ++r) {
                EXPECT_EQ(g.GetItemText(r, 0), expected[r - 1][0]);
                EXPECT_EQ(g.GetItemText(r, 1), expected[r - 1][1]);
            }
            // The columns fill the grid.
            EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), g.width() - 2 * g.frameWidth());
            SaveWindowPicture(&d, QStringLiteral("captions_dialog"));
            wt::TypeIntoCell(g, 1, 1, "шкафы");
            // An emptied caption does not stay blank: it comes back below as the default, x2.
            wt::TypeIntoCell(g, 2, 1, {});
            wt::TypeIntoCell(g, 4, 1, "запас сырья");
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
        // The list had two entries before the dialog and four after OK: the defaults x2 and x3 are
        // now stored as captions too.
        EXPECT_EQ(e.Problem().m_columnCaptions,
                  (std::vector<std::string>{"шкафы", "x2", "x3", "запас сырья"}));
        EXPECT_EQ(Headers(*e.MatrixGrid()),
                  (QStringList{"шкафы", "x2", "x3", "Знак", "запас сырья"}));
        EXPECT_EQ(Headers(*e.FunctionGrid()), (QStringList{"шкафы", "x2", "x3"}));
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("5"));  // cells stay

        script.Dialog([](CDialog& d) {
            // Something is really changed before Esc, so that the unchanged caption below shows
            // the dialog dropping its edits.
            wt::TypeIntoCell(*d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID), 1, 1, "другое");
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
        EXPECT_EQ(e.Problem().m_columnCaptions[0], "шкафы");
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

TEST_F(EditorTest, CaptionsOfManyVariablesScrollAndStillFillTheGridWidth) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // Nothing has been typed into the grids, so this resize goes through without a question.
        script.Dialog([](CDialog& d) {
            wt::TypeIntoEdit(d, CSizeDlg::IDC_VAR_EDIT, "12");
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
        SaveWindowPicture(&e, QStringLiteral("editor_twelve_variables"));
        script.Dialog([](CDialog& d) {
            auto& g = *d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID);
            // The header, twelve variables and the right-hand side. That is too many rows to show
            // at once, so the widths have to leave room for a vertical scroll bar.
            EXPECT_EQ(g.GetRowCount(), 14);
            // The width of a scroll bar depends on the style in use, so it is asked for rather
            // than written as a number.
            const int scrollBar = g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
            EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1),
                      g.width() - 2 * g.frameWidth() - scrollBar);
            // The corner header stays readable.
            EXPECT_LT(QFontMetrics(g.font()).horizontalAdvance(QStringLiteral("Переменная")),
                      g.GetColumnWidth(0));
            SaveWindowPicture(&d, QStringLiteral("captions_dialog_twelve"));
            wt::ClickButton(d, kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// Opens the settings twice: OK must store the changes and apply the input width to the editor at
// once; then a refused OK followed by Cancel must leave what was stored.
TEST_F(EditorTest, SettingsDialogChangesWidthsModeAndSpreadsheetSwitch) {
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_integer"));
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        script.Dialog([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_IN_EDIT), QStringLiteral("50"));
            EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_OUT_EDIT), QStringLiteral("50"));
            EXPECT_TRUE(d.GetItem<CRadioButton>(CSettingsDlg::IDC_COMMON)->isChecked());
            EXPECT_TRUE(d.GetItem<CCheckBox>(CSettingsDlg::IDC_EXCEL)->isChecked());
            SaveWindowPicture(&d, QStringLiteral("settings_dialog"));
            // The arrows stop at 100.
            auto* spin = d.GetItem<CSpinButtonCtrl>(CSettingsDlg::IDC_IN_SPIN);
            // From 99 the first click reaches 100 and the second must not go past it, so two
            // clicks tell a stop from a plain step.
            wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, "99");
            QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
            QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
            EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_IN_EDIT), QStringLiteral("100"));
            wt::TypeIntoEdit(d, CSettingsDlg::IDC_OUT_EDIT, "10");
            QTest::mouseClick(d.GetDlgItem(CSettingsDlg::IDC_DECIMAL), Qt::LeftButton);
            QTest::mouseClick(d.GetDlgItem(CSettingsDlg::IDC_EXCEL), Qt::LeftButton);
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_OTHER_SETTINGS);
        EXPECT_EQ(e.Settings().m_nInputWidth, 100);
        EXPECT_EQ(e.Settings().m_nOutputWidth, 10);
        // 1 is what the decimal button stores; the common fraction button is the one checked when
        // the dialog first opens.
        EXPECT_EQ(e.Settings().m_nNumberMode, 1);
        EXPECT_FALSE(e.Settings().m_bExcelOutput);
        // The input width goes to all five columns of the matrix, the sign and the right-hand side
        // included. The output width, 10, does not show in the editor's grids.
        for (int c = 0; c < 5; ++c) EXPECT_EQ(e.MatrixGrid()->GetColumnWidth(c), 100);
        EXPECT_EQ(e.FunctionGrid()->GetColumnWidth(2), 100);

        // The widths stored show again; "abc" is refused once and Cancel keeps everything.
        script.Dialog([&script](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_OUT_EDIT), QStringLiteral("10"));
            EXPECT_TRUE(d.GetItem<CRadioButton>(CSettingsDlg::IDC_DECIMAL)->isChecked());
            // The other mode is chosen before the failed OK and Cancel, so the mode still being 1
            // afterwards shows that neither stored it.
            QTest::mouseClick(d.GetDlgItem(CSettingsDlg::IDC_COMMON), Qt::LeftButton);
            wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, "abc");
            wt::ClickButton(d, kOk);
            EXPECT_TRUE(d.IsRunning());
            EXPECT_EQ(script.Records(CModalRecord::Kind::Message).size(), 1u);
            wt::ClickButton(d, kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_OTHER_SETTINGS);
        EXPECT_EQ(e.Settings().m_nInputWidth, 100);
        EXPECT_EQ(e.Settings().m_nNumberMode, 1);
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Введите целое число."));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// A width the grids cannot be read with (0 collapses both grids) is refused with a message, and
// the dialog stays open with what was typed, for the user to put right; the store keeps its widths.
TEST_F(EditorTest, SettingsDialogRefusesWidthsOutsideTheArrowsRange) {
    // The two texts typed as the input and output widths, and the edit that must get the focus
    // when OK refuses them.
    struct Case {
        const char* in;
        const char* out;
        int faultyEdit;
    };
    // The accepted range is 10 to 100, both ends included, so 9 and 101 are the nearest values
    // outside it. With -3 in both edits the input width is the one reported.
    const std::vector<Case> cases = {
        {"0", "50", CSettingsDlg::IDC_IN_EDIT},  {"50", "0", CSettingsDlg::IDC_OUT_EDIT},
        {"9", "50", CSettingsDlg::IDC_IN_EDIT},  {"50", "101", CSettingsDlg::IDC_OUT_EDIT},
        {"-3", "-3", CSettingsDlg::IDC_IN_EDIT}, {"5000", "50", CSettingsDlg::IDC_IN_EDIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " / " + c.out);
        CModalScript script;
        wt::SaveMessagePictures(script, QStringLiteral("settings_width_refused"));
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            script.Dialog([&](CDialog& d) {
                wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, c.in);
                wt::TypeIntoEdit(d, CSettingsDlg::IDC_OUT_EDIT, c.out);
                // The mode is changed before the refused OK and not touched again, so the 1 stored
                // at the end shows that the refusal kept this choice in the dialog.
                QTest::mouseClick(d.GetDlgItem(CSettingsDlg::IDC_DECIMAL), Qt::LeftButton);
                wt::ClickButton(d, kOk);
                EXPECT_TRUE(d.IsRunning());
                // The refused texts stay as typed: the dialog does not pull them into the range by
                // itself.
                EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_IN_EDIT), QString::fromLatin1(c.in));
                EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_OUT_EDIT), QString::fromLatin1(c.out));
                EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.faultyEdit));
                // Put right, it is taken.
                wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, "10");
                // Together with the 10 above, this takes both ends of the range in one OK.
                wt::TypeIntoEdit(d, CSettingsDlg::IDC_OUT_EDIT, "100");
                wt::ClickButton(d, kOk);
                EXPECT_FALSE(d.IsRunning());
            });
            wt::ClickMenu(e, CQuarvexDlg::ID_OTHER_SETTINGS);
            EXPECT_EQ(e.Settings().m_nInputWidth, 10);
            EXPECT_EQ(e.Settings().m_nOutputWidth, 100);
            EXPECT_EQ(e.Settings().m_nNumberMode, 1);
            EXPECT_EQ(e.MatrixGrid()->GetColumnWidth(0), 10);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        // Read after the editor has ended, so the single message also shows that the corrected OK
        // raised none, and that changed settings alone do not bring up the question about saving.
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Ширина полей ввода и вывода должна быть от 10 до 100"));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Ошибка ввода"));
        EXPECT_EQ(messages[0].icon, kExclamation);
        EXPECT_EQ(messages[0].ownerCaption, QStringLiteral("Прочие настройки"));
    }
}

}  // namespace

namespace {

// Before Esc, the close box, "Выход", "Открыть" or OK in "Размер матрицы" replaces a problem that
// holds typed work not saved, the editor asks "Сохранить изменения в задаче?": "Да" saves as
// "Сохранить как" does and goes on, "Нет" goes on, "Отмена" (also Esc on the box) stops and keeps
// everything. An untouched or just-saved problem is replaced at once, without a question.
TEST_F(EditorTest, TypedWorkIsOfferedForSavingBeforeItIsReplaced) {
    // Five actions are each tried with six answers, 30 editor runs in all. A run prepares the
    // problem, queues the answers its action will need, performs the action, and then compares the
    // state of the editor and the dialogs seen with the expected ones.
    enum class Action { Esc, CloseBox, Exit, Open, Resize };
    enum class Before { Untouched, Typed, TypedAndSaved };
    struct Answer {
        const char* name;
        Before before;
        int answer;       // 0: no question expected
        bool saveDialog;  // "Да": the save dialog is answered with a file (else cancelled)
        // For Esc, the close box and "Выход", going on means that the editor ends; for "Открыть"
        // and "Размер матрицы", that the problem is replaced.
        bool goesOn;
    };
    const std::vector<std::pair<Action, const char*>> actions = {
        {Action::Esc, "Esc"},      {Action::CloseBox, "close box"},    {Action::Exit, "Выход"},
        {Action::Open, "Открыть"}, {Action::Resize, "Размер матрицы"},
    };
    const std::vector<Answer> answers = {
        {"untouched", Before::Untouched, 0, false, true},
        {"just saved", Before::TypedAndSaved, 0, false, true},
        {"Нет", Before::Typed, kNo, false, true},
        {"Отмена", Before::Typed, kCancel, false, false},
        {"Да, saved", Before::Typed, kYes, true, true},
        {"Да, save dialog cancelled", Before::Typed, kYes, false, false},
    };
    const QString other = QStringLiteral(LP_SOURCE_DIR "/examples/textbook_max.txt");
    QTemporaryDir dir;
    int run = 0;
    for (const auto& [action, actionName] : actions) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(actionName) + ", " + a.name);
            // A new name for each run, so a file written by an earlier run cannot satisfy the
            // check that "Да" saved something.
            const QString saved = dir.filePath(QStringLiteral("saved_%1.txt").arg(++run));
            CModalScript script;
            // Runs 1 to 6 belong to Esc and 7 to 12 to the close box, so run 9 is the close box
            // answered with "Нет". Adding or reordering cases moves the picture to another run,
            // possibly one without a question.
            if (run == 9) wt::SaveMessagePictures(script, QStringLiteral("save_changes_question"));
            bool running = true;
            QString cell;
            const int result = wt::RunEditor(script, [&](CQuarvexDlg& e) {
                if (a.before != Before::Untouched) {
                    // TypeProblem needs grids that match its rows, so the size comes first.
                    // Nothing is typed yet, and this resize therefore asks nothing and uses up no
                    // answer meant for the action.
                    wt::ChangeSize(script, e, "1", "1");
                    // The 2 in cell (1, 0) shows later what became of the problem: it stays if the
                    // action stopped, is blank after a resize, and is 1 once the other file is
                    // open.
                    wt::TypeProblem(e, {CTypedRow{{"2"}, "<=", "8"}}, {"3"}, "Max");
                }
                if (a.before == Before::TypedAndSaved) {
                    script.File(saved);
                    wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
                }
                // The answers in the order the action needs them: the size dialog comes before
                // the question, the open dialog after it.
                if (action == Action::Resize)
                    script.Dialog([](CDialog& d) { wt::ClickButton(d, kOk); });
                // Without an expected question no answer may be queued, since it would still be
                // pending at the end. After "Да" the save dialog opens next, so its answer is
                // queued right behind this one.
                if (a.answer != 0) script.Message(a.answer);
                if (a.answer == kYes) {
                    if (a.saveDialog)
                        script.File(saved);
                    else
                        script.FileCancel();
                }
                // The open dialog appears only once the question lets the action go on; otherwise
                // this file would be left over on the script.
                if (action == Action::Open && a.goesOn) script.File(other);
                switch (action) {
                    case Action::Esc: QTest::keyClick(e.GoalBox(), Qt::Key_Escape); break;
                    case Action::CloseBox: e.close(); break;
                    case Action::Exit: wt::ClickMenu(e, CQuarvexDlg::ID_EXIT); break;
                    case Action::Open: wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN); break;
                    case Action::Resize: wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE); break;
                }
                // The state is read inside the body, while the editor and its grids still exist.
                running = e.IsRunning();
                cell = wt::MatrixText(e, 1, 0);
                // Ends an editor that is still open directly, not through "Выход", which could ask
                // the question again and spoil the count below.
                if (running) e.EndDialog(0);
            });
            const bool closes =
                action == Action::Esc || action == Action::CloseBox || action == Action::Exit;
            if (closes) {
                EXPECT_EQ(!running, a.goesOn);
                if (a.goesOn) {
                    EXPECT_EQ(result, action == Action::Exit ? 0 : kCancel);
                }
            } else {
                EXPECT_TRUE(running);
                // If the action stopped, the typed 2 is still there. If it went on, the cell holds
                // 1 from the opened file, or nothing after a resize.
                const QString expected =
                    !a.goesOn ? QStringLiteral("2")
                              : (action == Action::Open ? QStringLiteral("1") : QString());
                // Resizing an untouched problem is left out: the cell is blank before and after,
                // so its text would show nothing.
                if (a.before != Before::Untouched || action == Action::Open) {
                    EXPECT_EQ(cell, expected);
                }
            }
            std::vector<CModalRecord> questions;
            for (const CModalRecord& r : script.Records(CModalRecord::Kind::Message))
                if (r.text == QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion))
                    questions.push_back(r);
            // One question at most, even when the save dialog it led to was cancelled.
            ASSERT_EQ(questions.size(), a.answer != 0 ? 1u : 0u);
            if (!questions.empty()) {
                EXPECT_EQ(questions[0].caption, QStringLiteral("Rovanta 3.1"));
                EXPECT_EQ(questions[0].icon, MsgIcon::Question);
                EXPECT_EQ(questions[0].buttons, MsgButtons::YesNoCancel);
                EXPECT_EQ(questions[0].ownerCaption, QStringLiteral("Rovanta 3.1"));
            }
            // "Да" writes the typed problem before the action goes on.
            if (a.answer == kYes && a.saveDialog) {
                EXPECT_TRUE(QFile(saved).size() > 0);
            }
            // These two counts work together: no dialog came up without a queued answer, and no
            // queued answer was left unused. So the dialogs that appeared are as many as the case
            // expected.
            EXPECT_EQ(script.Unscripted(), 0);
            EXPECT_EQ(script.Pending(), 0);
        }
    }
}

}  // namespace
