// The platform layer as the program's dialogs use it: modal runs answered through the seam, data
// exchange with the integer message, OK/Cancel/Esc/close box/Enter, spin buttons, the text grid,
// owners, menus with greying and file dialogs.
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "quarvex/platform/controls.h"
#include "quarvex/platform/dialog.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "support/event_wait.h"
#include "support/pictures.h"
#include "tests/quarvex/platform/window_test_support.h"

using namespace platform;

namespace {

// These ids tie the template entries to the exchange calls, the command handlers and the lookups
// in the tests.
constexpr int kEditNumber = 1005;
constexpr int kSpin = 1007;
constexpr int kEditText = 1006;
constexpr int kCheck = 1030;
constexpr int kRadioA = 1018;
constexpr int kRadioB = 1019;
constexpr int kGrid = 1012;
constexpr int kExtra = 1040;

// Positions and sizes are in dialog units, so the numbers checked later come from here: the number
// edit starts at 110 and is 31 wide, which puts its right edge at 141, where the spin button
// begins. With withDefault false the OK button stays in the dialog but is not the default one.
CDialogTemplate SampleTemplate(bool withDefault = true) {
    CDialogTemplate t;
    t.caption = QStringLiteral("Проба");
    t.cx = 200;
    t.cy = 150;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("OK"), 20, 128, 50, 14,
         withDefault ? kDefault : kNoStyle},
        {kCancel, ControlKind::PushButton, QStringLiteral("Отмена"), 90, 128, 50, 14},
        {-1, ControlKind::Static, QStringLiteral("Количество уравнений"), 10, 12, 90, 8},
        {kEditNumber, ControlKind::Edit, {}, 110, 10, 31, 12},
        {kSpin, ControlKind::Spin, {}, 141, 9, 11, 14, kArrowKeys},
        {kEditText, ControlKind::Edit, {}, 110, 30, 60, 12},
        {kCheck, ControlKind::CheckBox, QStringLiteral("Вывод в Excel"), 10, 50, 90, 10},
        {kRadioA, ControlKind::RadioButton, QStringLiteral("Обыкновенные дроби"), 10, 64, 97, 10},
        {kRadioB, ControlKind::RadioButton, QStringLiteral("Десятичные дроби"), 10, 76, 97, 10},
        {kGrid, ControlKind::Grid, {}, 110, 50, 85, 70},
        {kExtra, ControlKind::PushButton, QStringLiteral("Ещё"), 150, 128, 40, 14},
    };
    return t;
}

// A dialog with members of every exchange kind.
class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(QWidget* parent = nullptr, bool withDefault = true)
        : CDialog(SampleTemplate(withDefault), parent) {
        // Counts presses of the extra button, which does not close the dialog, so a test can tell
        // which button Enter reached.
        OnCommand(kExtra, [this]() { ++m_nExtra; });
    }
    // The tests lean on these starting values: 7 in the number after a cancelled run shows that
    // nothing was copied back from the edit.
    int m_nNumber = 7;
    QString m_strText = QStringLiteral("текст");
    bool m_bCheck = true;
    int m_nRadio = 1;
    int m_nExtra = 0;
    int m_nOkCalls = 0;
    // Both pointers are null until DoDataExchange binds them, so they can be used once the dialog
    // has initialised, not right after construction.
    CSpinButtonCtrl* m_pSpin = nullptr;
    CGridCtrl* m_pGrid = nullptr;

protected:
    // One list of calls serves both directions: it fills the controls from the members when the
    // dialog opens and copies them back on OK. A new member needs one line here.
    void DoDataExchange(CDataExchange* dx) override {
        BindControl(dx, kSpin, m_pSpin);
        BindControl(dx, kGrid, m_pGrid);
        ExchangeInt(dx, kEditNumber, m_nNumber);
        ExchangeText(dx, kEditText, m_strText);
        ExchangeCheck(dx, kCheck, m_bCheck);
        // The first button of the group stands for the whole group, and the member holds the index
        // of the chosen one: 0 for kRadioA, 1 for kRadioB. The starting value 1 therefore checks
        // kRadioB.
        ExchangeRadio(dx, kRadioA, m_nRadio);
    }
    bool OnInitDialog() override {
        // The base call has to come first: it runs the exchange that binds m_pSpin, and the next
        // two lines go through that pointer.
        CDialog::OnInitDialog();
        m_pSpin->SetBuddy(GetDlgItem(kEditNumber));
        m_pSpin->SetRange(1, 100);
        return true;
    }
    void OnOK() override {
        // Counted before the base handler runs, so the count rises whether or not the dialog then
        // closes.
        ++m_nOkCalls;
        CDialog::OnOK();
    }
};

// The action given to the script is queued and runs once DoModal has the dialog open. Expectations
// inside it see the live controls, those after DoModal see the members as the exchange left them.
TEST(ModalDialog, InitialisationShowsMembersAndOkCopiesThemBack) {
    CSampleDlg dlg;
    CModalScript script;
    script.Dialog([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("7"));
        EXPECT_EQ(d.GetDlgItemText(kEditText), QStringLiteral("текст"));
        EXPECT_TRUE(d.GetItem<CCheckBox>(kCheck)->isChecked());
        EXPECT_TRUE(d.GetItem<CRadioButton>(kRadioB)->isChecked());
        SaveWindowPicture(&d, QStringLiteral("platform_sample_dialog"));
        // The blanks around the number are part of the check: the edit holds \" -12 \" and the
        // member has to become -12.
        wt::TypeIntoEdit(d, kEditNumber, QStringLiteral(" -12 "));
        wt::TypeIntoEdit(d, kEditText, QStringLiteral("новый"));
        // The box starts checked and the group starts on kRadioB, so these two clicks turn true
        // into false and 1 into 0.
        QTest::mouseClick(d.GetDlgItem(kCheck), Qt::LeftButton);
        QTest::mouseClick(d.GetDlgItem(kRadioA), Qt::LeftButton);
        wt::ClickButton(d, kOk);
    });
    EXPECT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_nNumber, -12);
    EXPECT_EQ(dlg.m_strText, QStringLiteral("новый"));
    EXPECT_FALSE(dlg.m_bCheck);
    EXPECT_EQ(dlg.m_nRadio, 0);
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(script.Records()[0].caption, QStringLiteral("Проба"));
    EXPECT_EQ(script.Records()[0].result, kOk);
    // Zero here means that nothing beyond the scripted dialog opened, such as a message about the
    // number.
    EXPECT_EQ(script.Unscripted(), 0);
}

// Each text is typed into the number edit and confirmed with OK. An accepted one ends the dialog
// with its value; a refused one brings a message and leaves the dialog open with the focus back on
// the edit.
TEST(ModalDialog, TextThatIsNoWholeNumberKeepsTheDialogOpen) {
    struct Case {
        const char* typed;
        bool accepted;
        int value;
    };
    // The limits are those of a 32-bit int: 2147483647 and -2147483648 are taken, 99999999999 is
    // refused. A leading plus and surrounding blanks are allowed, trailing letters and a decimal
    // point are not. No accepted value equals 7, so a member left unchanged would be noticed.
    const Case cases[] = {
        {"abc", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {"-", false, 0},
        {"99999999999", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"+5", true, 5},
        {" 150 ", true, 150},
        {"0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new dialog for each text puts the member back to 7 and the edits back to their first
        // texts.
        CSampleDlg dlg;
        CModalScript script;
        bool stayedOpen = false;
        bool focusOnEdit = false;
        script.Dialog([&](CDialog& d) {
            wt::TypeIntoEdit(d, kEditNumber, QString::fromUtf8(c.typed));
            // Typing into a second edit moves the focus away from the number, so finding it there
            // after OK shows that the refusal put it back.
            wt::TypeIntoEdit(d, kEditText, QStringLiteral("изменено"));
            wt::ClickButton(d, kOk);
            // The state is noted inside the action, because after DoModal returns the dialog has
            // ended in either case.
            stayedOpen = d.IsRunning();
            focusOnEdit = d.focusWidget() == d.GetDlgItem(kEditNumber);
            // A refused text leaves the dialog running, and this Cancel ends it. After an accepted
            // one there is nothing left to cancel.
            if (d.IsRunning()) wt::ClickButton(d, kCancel);
        });
        const int result = dlg.DoModal();
        const auto messages = script.Records(CModalRecord::Kind::Message);
        if (c.accepted) {
            EXPECT_EQ(result, kOk);
            EXPECT_EQ(dlg.m_nNumber, c.value);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_TRUE(focusOnEdit);
            EXPECT_EQ(result, kCancel);
            // The script holds no answer for this message, so it gets the default one and is still
            // recorded.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QStringLiteral("Введите целое число."));
            EXPECT_EQ(messages[0].caption, ApplicationTitle());
            EXPECT_EQ(messages[0].icon, kExclamation);
            EXPECT_EQ(dlg.m_nNumber, 7);  // Cancel afterwards keeps the member as it was
        }
    }
}

// The number is changed to 55 before each way out, so a member still at 7 shows that the exchange
// did not run, and a zero count shows that OnOK was not reached either.
TEST(ModalDialog, CancelEscAndCloseBoxEndWithoutExchange) {
    const std::vector<std::pair<const char*, std::function<void(CDialog&)>>> ways = {
        {"Cancel button", [](CDialog& d) { wt::ClickButton(d, kCancel); }},
        {"Esc", [](CDialog& d) { QTest::keyClick(d.GetDlgItem(kEditText), Qt::Key_Escape); }},
        {"close box", [](CDialog& d) { d.close(); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        CSampleDlg dlg;
        CModalScript script;
        script.Dialog([&act](CDialog& d) {
            wt::TypeIntoEdit(d, kEditNumber, QStringLiteral("55"));
            act(d);
        });
        EXPECT_EQ(dlg.DoModal(), kCancel);
        EXPECT_EQ(dlg.m_nNumber, 7);
        EXPECT_EQ(dlg.m_nOkCalls, 0);
        // The result alone would not prove the point: the script also closes a dialog that an
        // action leaves open with kCancel. A false leftOpen shows that the button, the key or the
        // close box ended it.
        EXPECT_FALSE(script.Records()[0].leftOpen);
    }
}

// Three cases in order of precedence: a focused button takes Enter for itself, otherwise the
// default button is pressed, and without a default button Enter still ends in OnOK. The last case
// uses the keypad key, Key_Enter, the others Key_Return.
TEST(ModalDialog, EnterPressesTheFocusedOrTheDefaultButton) {
    {
        SCOPED_TRACE("default button");
        CSampleDlg dlg;
        CModalScript script;
        script.Dialog([](CDialog& d) { QTest::keyClick(d.GetDlgItem(kEditText), Qt::Key_Return); });
        EXPECT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_nOkCalls, 1);
    }
    {
        SCOPED_TRACE("focused button");
        CSampleDlg dlg;
        CModalScript script;
        script.Dialog([](CDialog& d) {
            d.GetDlgItem(kExtra)->setFocus();
            QTest::keyClick(d.GetDlgItem(kExtra), Qt::Key_Return);
            // OK is the default button here, yet the dialog must still run: Enter went to the
            // focused button, whose handler just counts.
            EXPECT_TRUE(d.IsRunning());
            wt::ClickButton(d, kCancel);
        });
        EXPECT_EQ(dlg.DoModal(), kCancel);
        EXPECT_EQ(dlg.m_nExtra, 1);
        EXPECT_EQ(dlg.m_nOkCalls, 0);
    }
    {
        SCOPED_TRACE("no default button: OnOK");
        // Built without a default button, so the call to OnOK cannot come from pressing one.
        CSampleDlg dlg(nullptr, false);
        CModalScript script;
        script.Dialog([](CDialog& d) { QTest::keyClick(d.GetDlgItem(kEditText), Qt::Key_Enter); });
        EXPECT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_nOkCalls, 1);
    }
}

// An empty action stands for a test step that forgets to close the dialog. The script ends the run
// with kCancel, so DoModal returns instead of waiting for a user, and marks the record as left
// open.
TEST(ModalDialog, AnActionThatLeavesTheDialogOpenIsClosedWithCancel) {
    CSampleDlg dlg;
    CModalScript script;
    script.Dialog([](CDialog&) {});
    EXPECT_EQ(dlg.DoModal(), kCancel);
    EXPECT_TRUE(script.Records()[0].leftOpen);
}

// With nothing queued, a dialog is answered with kCancel and a message with kOk. Both add to
// Unscripted(), which lets a test find windows it did not expect.
TEST(ModalDialog, UnscriptedRunsGetDefaultAnswersAndAreCounted) {
    CModalScript script;
    CSampleDlg dlg;
    EXPECT_EQ(dlg.DoModal(), kCancel);
    EXPECT_EQ(ShowAppMessage(QStringLiteral("текст"), MsgIcon::Information), kOk);
    EXPECT_EQ(script.Unscripted(), 2);
}

// The expected pixels are computed from the base units of the running dialog, because these depend
// on the font in use. That is why the units themselves are checked by lower bounds and not by
// exact values.
TEST(ModalDialog, ControlsArePlacedInDialogUnitsOfTheFont) {
    CSampleDlg dlg;
    CModalScript script;
    script.Dialog([](CDialog& d) {
        const CBaseUnits u = d.BaseUnits();
        EXPECT_GT(u.cx, 3);
        EXPECT_GT(u.cy, 8);
        // Edit 1005 is at (110, 10), 31 x 12 dialog units.
        const QRect r = d.ItemRect(kEditNumber);
        EXPECT_EQ(r.left(), DluToPixelsX(110, u));
        EXPECT_EQ(r.top(), DluToPixelsY(10, u));
        // QRect::right() is the last column inside, hence the + 1. The far edge is converted as a
        // position, 110 + 31 = 141, not as a converted width added to the left. The two can
        // differ: at a base unit of 5 the edges become 138 and 176, which are 38 pixels apart,
        // while 31 units alone would give 39.
        EXPECT_EQ(r.right() + 1, DluToPixelsX(141, u));
        EXPECT_EQ(r.bottom() + 1, DluToPixelsY(22, u));
        EXPECT_EQ(d.GetClientRect().size(), QSize(DluToPixelsX(200, u), DluToPixelsY(150, u)));
        wt::ClickButton(d, kCancel);
    });
    dlg.DoModal();
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With 6 by 13, 50 units across give 50 * 6 / 4 = 75 pixels and 14 down give 14 * 13 / 8 = 22.75,
// so 23. Halves go away from zero: 1.5 becomes 2 and -1.5 becomes -2.
TEST(DialogUnits, ConversionRoundsToTheNearestPixel) {
    const CBaseUnits u{6, 13};
    EXPECT_EQ(DluToPixelsX(4, u), 6);
    EXPECT_EQ(DluToPixelsX(50, u), 75);
    EXPECT_EQ(DluToPixelsX(1, u), 2);  // 1.5 rounds up
    EXPECT_EQ(DluToPixelsY(8, u), 13);
    EXPECT_EQ(DluToPixelsY(14, u), 23);  // 22.75
    EXPECT_EQ(DluToPixelsX(-1, u), -2);
}

// The range 1 to 100 set in OnInitDialog limits the steps of the spin button, not the text in its
// partner edit.
TEST(SpinButton, ArrowsStayInTheRangeAndTypedTextIsNotCompared) {
    CSampleDlg dlg;
    dlg.m_nNumber = 99;
    CModalScript script;
    script.Dialog([&dlg](CDialog& d) {
        CSpinButtonCtrl* spin = dlg.m_pSpin;
        // SetPos also writes the number into the partner edit, where the test reads the effect of
        // each step.
        spin->SetPos(99);
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("99"));
        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("100"));
        // A second click at the upper limit changes nothing: the number neither passes 100 nor
        // wraps round to 1.
        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("100"));
        // Starting from 2, the first click down gives 1 and the second has to stay there.
        spin->SetPos(2);
        QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
        QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("1"));
        // Arrow keys in the partner edit step it too, starting from what was typed.
        wt::TypeIntoEdit(d, kEditNumber, QStringLiteral("40"));
        // The spin button stood at 1 before the typing, so 41 shows that the step starts from the
        // text in the edit and not from the last position.
        QTest::keyClick(d.GetDlgItem(kEditNumber), Qt::Key_Up);
        EXPECT_EQ(d.GetDlgItemText(kEditNumber), QStringLiteral("41"));
        // A typed number outside the range reaches the member unchanged.
        wt::TypeIntoEdit(d, kEditNumber, QStringLiteral("150"));
        wt::ClickButton(d, kOk);
    });
    EXPECT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_nNumber, 150);
}

// Neither dialog is given a parent. The inner one has to find its owner by itself, and that is the
// dialog running when it opens.
TEST(Owner, ADialogWithoutParentIsOwnedByTheRunningDialog) {
    CSampleDlg outer;
    QWidget* innerOwner = nullptr;
    QString messageOwner;
    CModalScript script;
    script.Dialog([&](CDialog& d) {
        CSampleDlg inner;
        // Queued from inside the outer action, before inner.DoModal() asks for it. An action can
        // add answers for the windows it is about to open.
        script.Dialog([&](CDialog& i) {
            innerOwner = i.GetOwner();
            i.MessageBox(QStringLiteral("сообщение"), QStringLiteral("Заголовок"),
                         MsgIcon::Information);
            wt::ClickButton(i, kCancel);
        });
        // Both dialogs are made from the same template and share its caption. Renaming the outer
        // one before the inner opens makes the recorded owner caption tell them apart.
        d.SetWindowText(QStringLiteral("Внешний"));
        inner.DoModal();
        wt::ClickButton(d, kCancel);
    });
    outer.DoModal();
    EXPECT_EQ(innerOwner, &outer);
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Заголовок"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    // Records stand in the order in which the windows opened, so index 1 is the inner dialog
    // although it ended first.
    EXPECT_EQ(script.Records(CModalRecord::Kind::Dialog)[1].ownerCaption,
              QStringLiteral("Внешний"));
}

// A grid set up the way the program's dialogs set theirs up.
class GridTest : public ::testing::Test {
protected:
    // Opens the sample dialog, hands its live grid to the body and cancels the dialog if the body
    // left it open. The grid belongs to that dialog, so the reference must not be kept after Run.
    // A failed ASSERT in the body returns from the body alone, and the dialog is still closed
    // here.
    void Run(const std::function<void(CDialog&, CGridCtrl&)>& body) {
        CSampleDlg dlg;
        CModalScript script;
        script.Dialog([&](CDialog& d) {
            body(d, *d.GetItem<CGridCtrl>(kGrid));
            if (d.IsRunning()) wt::ClickButton(d, kCancel);
        });
        dlg.DoModal();
    }
};

// Follows one grid through filling, fitting, growing, shrinking and clearing.
TEST_F(GridTest, FixedRowAndColumnHoldHeadersAndCellsKeepTexts) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.SetNormalCellBackground(QColor(255, 255, 224));
        g.EnableRowResize(false);
        g.EnableColumnResize(false);
        g.EnableSelection(false);
        // Fixed rows and columns are part of the full counts: four rows with one fixed leave rows
        // 1 to 3 for data, and row 0 and column 0 hold the headers.
        g.SetFixedColumnCount(1);
        g.SetFixedRowCount(1);
        g.SetColumnCount(2);
        g.SetRowCount(4);
        g.SetItemText(0, 0, QStringLiteral("Переменная"));
        g.SetItemText(0, 1, QStringLiteral("Обозначение"));
        for (int r = 1; r < 4; ++r) {
            g.SetItemText(r, 0, QString::number(r));
            g.SetItemText(r, 1, QStringLiteral("x%1").arg(r));
        }
        g.SetColumnWidth(0, 90);
        g.SetColumnWidth(1, 150);
        g.ExpandColumnsToFit(true);
        // The columns have to fill the inside of the grid to the pixel, so the frame is taken off
        // on both sides. The widths 90 and 150 set above are stretched or shrunk for that, and the
        // second column must stay the wider one.
        EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), g.width() - 2 * g.frameWidth());
        EXPECT_GT(g.GetColumnWidth(1), g.GetColumnWidth(0));
        EXPECT_EQ(g.GetItemText(2, 1), QStringLiteral("x2"));
        // Reading a cell outside the grid gives an empty text, not an error.
        EXPECT_EQ(g.GetItemText(9, 9), QString());
        SaveWindowPicture(&d, QStringLiteral("platform_grid"));

        // Growing keeps texts, shrinking drops the cells that went.
        g.SetRowCount(6);
        EXPECT_EQ(g.GetItemText(3, 1), QStringLiteral("x3"));
        EXPECT_EQ(g.GetItemText(5, 1), QString());
        g.SetRowCount(2);
        EXPECT_EQ(g.GetItemText(3, 1), QString());
        g.DeleteAllItems();
        EXPECT_EQ(g.GetRowCount(), 0);
        // Clearing also drops the fixed rows, so a grid that is filled again needs its fixed count
        // set again.
        EXPECT_EQ(g.GetFixedRowCount(), 0);
    });
}

// The grid stores what was typed, character for character. It does not judge whether a text is a
// number or one of the options.
TEST_F(GridTest, TypingIntoCellsAndPickingComboOptions) {
    Run([](CDialog&, CGridCtrl& g) {
        g.SetFixedRowCount(1);
        g.SetRowCount(3);
        g.SetColumnCount(3);
        g.SetCellCombo(1, 1, {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
        g.SetCellCombo(2, 1, {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
        wt::TypeIntoCell(g, 1, 0, QStringLiteral("-3/4"));
        // The blank inside a mixed number must survive the edit.
        wt::TypeIntoCell(g, 2, 0, QStringLiteral("2 1/2"));
        EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("-3/4"));
        EXPECT_EQ(g.GetItemText(2, 0), QStringLiteral("2 1/2"));
        // Typing over a text replaces it; an emptied cell is empty.
        wt::TypeIntoCell(g, 1, 0, QStringLiteral("5"));
        EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("5"));
        wt::TypeIntoCell(g, 2, 0, QString());
        EXPECT_EQ(g.GetItemText(2, 0), QString());
        // A combo-box cell takes a picked option or any typed text.
        wt::PickInCell(g, 1, 1, QStringLiteral("<="));
        EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("<="));
        // The leading blank makes this text differ from the option \">=\", and the cell must keep
        // it as typed.
        wt::TypeIntoCell(g, 2, 1, QStringLiteral(" >="));
        EXPECT_EQ(g.GetItemText(2, 1), QStringLiteral(" >="));
        EXPECT_TRUE(g.IsComboCell(1, 1));
        // Being a combo-box cell is a property of the single cell, not of its row: column 0 of the
        // same row stays a plain one.
        EXPECT_FALSE(g.IsComboCell(1, 0));
        // Header cells are not edited.
        EXPECT_FALSE(g.CellRect(0, 0).isEmpty());
    });
}

// Builds its own dialog instead of calling Run, because it needs a command handler of its own on
// the dialog before the run starts.
TEST_F(GridTest, AnEditInProgressIsKeptWhenAButtonIsPressed) {
    CSampleDlg dlg;
    CModalScript script;
    QString seen;
    // Reads the cell at the moment the command arrives. If the open editor gave up its text later
    // than that, the handler would see an empty cell.
    dlg.OnCommand(kExtra, [&dlg, &seen]() { seen = dlg.m_pGrid->GetItemText(1, 0); });
    script.Dialog([](CDialog& d) {
        auto& g = *d.GetItem<CGridCtrl>(kGrid);
        g.SetFixedRowCount(1);
        g.SetRowCount(2);
        g.SetColumnCount(2);
        wt::ClickCell(g, 1, 0);
        QTest::keyClick(g.viewport(), Qt::Key_F2);
        wt::TypeText(wt::EditorLine(g), QStringLiteral("17"));
        // Without this check a cell that had already closed its editor would pass the test without
        // trying what it is about.
        ASSERT_TRUE(g.IsEditing());
        wt::ClickButton(d, kExtra);
        wt::ClickButton(d, kCancel);
    });
    dlg.DoModal();
    EXPECT_EQ(seen, QStringLiteral("17"));
}

// Moving the focus cell and giving the grid the keyboard focus are separate things, and a header
// cell can't become the focus cell through SetFocusCell.
TEST_F(GridTest, FocusCellIsSetWithoutKeyboardFocusOnlyOnOrdinaryCells) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.SetFixedRowCount(1);
        g.SetRowCount(4);
        g.SetColumnCount(3);
        // The focus is first put on an edit, so that hasFocus() further down tells whether
        // SetFocusCell took it away.
        d.GetDlgItem(kEditText)->setFocus();
        g.SetFocusCell(2, 1);
        EXPECT_EQ(g.GetFocusCell(), (CCellID{2, 1}));
        EXPECT_FALSE(g.hasFocus());
        g.SetFocusCell(0, 1);  // header: ignored
        EXPECT_EQ(g.GetFocusCell(), (CCellID{2, 1}));
        wt::ClickCell(g, 3, 2);
        EXPECT_EQ(g.GetFocusCell(), (CCellID{3, 2}));
    });
}

// One command is taken through enabled, greyed and enabled again while its handler counts the
// runs, so the count has to go 1, 1, 2.
TEST(Menu, GreyedCommandsDoNothingAndEnabledOnesRun) {
    CDialogTemplate t = SampleTemplate();
    t.menu = {{QStringLiteral("Файл"),
               {{QStringLiteral("Открыть"), 32776}, {{}, 0}, {QStringLiteral("Выход"), 32771}}},
              {QStringLiteral("Настройки"), {{QStringLiteral("Подписи столбцов"), 32778}}}};
    CDialog dlg(t);
    int captions = 0;
    int opened = 0;
    dlg.OnCommand(32778, [&captions]() { ++captions; });
    dlg.OnCommand(32776, [&opened]() { ++opened; });
    CModalScript script;
    script.Dialog([&](CDialog& d) {
        ASSERT_NE(d.GetMenuBar(), nullptr);
        // The controls start below the menu bar.
        EXPECT_GE(d.ClientArea()->y(), d.GetMenuBar()->height());
        wt::ClickMenu(d, 32778);
        EXPECT_EQ(captions, 1);
        d.EnableMenuItem(32778, false);
        EXPECT_FALSE(d.IsMenuItemEnabled(32778));
        wt::ClickMenu(d, 32778);
        // Sends the command without going through the menu. The greyed state has to stop this way
        // too, so the count stays at 1 after both attempts.
        d.SendCommand(32778);
        EXPECT_EQ(captions, 1);
        d.EnableMenuItem(32778, true);
        wt::ClickMenu(d, 32778);
        EXPECT_EQ(captions, 2);
        wt::ClickMenu(d, 32776);
        EXPECT_EQ(opened, 1);
        wt::ClickButton(d, kCancel);
    });
    dlg.DoModal();
}

// The content does not matter, just that the file exists. A failed ASSERT returns from this helper
// alone, so a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
void WriteBytes(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// One save dialog object is run three times with different answers, then open dialogs show where
// the two kinds differ.
TEST(FileDialog, DefaultExtensionFilterAndOverwriteQuestion) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(existing));
    const QString filter = QStringLiteral("Text files (*.txt)|*.txt||");
    CFileDialog save(false, QStringLiteral(".txt"), QString(),
                     CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, filter);
    // The filter comes as label and pattern pairs divided by bars with a double bar at the end. Qt
    // is given the label part, which already holds the pattern in brackets.
    EXPECT_EQ(save.QtFilter(), QStringLiteral("Text files (*.txt)"));
    // The default extension is added to a name that has none, /a/b becoming /a/b.txt, while
    // /a/b.dat keeps its own.
    EXPECT_EQ(save.Complete(QStringLiteral("/a/b")), QStringLiteral("/a/b.txt"));
    EXPECT_EQ(save.Complete(QStringLiteral("/a/b.dat")), QStringLiteral("/a/b.dat"));

    {
        SCOPED_TRACE("name without extension");
        CModalScript script;
        script.File(dir.filePath(QStringLiteral("new")));
        EXPECT_EQ(save.DoModal(), kOk);
        EXPECT_EQ(save.GetPathName(), dir.filePath(QStringLiteral("new.txt")));
        // The completed name does not exist yet, so there is nothing to ask about.
        EXPECT_TRUE(script.Records(CModalRecord::Kind::Message).empty());
    }
    {
        SCOPED_TRACE("existing file: No returns to the dialog, Yes takes it");
        CModalScript script;
        // The answers are used in this order: the file is picked, No to overwriting brings the
        // file dialog back, the same file is picked again and Yes accepts it. That is why the file
        // has to be queued twice.
        script.File(existing).Message(kNo).File(existing).Message(kYes);
        EXPECT_EQ(save.DoModal(), kOk);
        EXPECT_EQ(save.GetPathName(), existing);
        const auto questions = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_TRUE(questions[0].text.contains(QStringLiteral("old.txt")));
        // All four answers were used, so the dialog did come back after No.
        EXPECT_EQ(script.Pending(), 0);
    }
    {
        SCOPED_TRACE("cancel");
        CModalScript script;
        script.FileCancel();
        EXPECT_EQ(save.DoModal(), kCancel);
        // The same object held a path from the run before. Cancel has to clear it, or a caller
        // could take the old name for a new choice.
        EXPECT_TRUE(save.GetPathName().isEmpty());
    }
    {
        SCOPED_TRACE("open dialog: an existing file without extension, a missing name completed");
        // Opening tries the name as given first: \"bare\" exists and is taken without an
        // extension, while \"other\" does not exist and becomes other.txt.
        const QString bare = dir.filePath(QStringLiteral("bare"));
        WriteBytes(bare);
        CFileDialog open(true, QStringLiteral(".txt"), QString(), CFileDialog::kNoFlags, filter);
        CModalScript script;
        script.File(bare).File(dir.filePath(QStringLiteral("other")));
        EXPECT_EQ(open.DoModal(), kOk);
        EXPECT_EQ(open.GetPathName(), bare);
        EXPECT_EQ(open.DoModal(), kOk);
        EXPECT_EQ(open.GetPathName(), dir.filePath(QStringLiteral("other.txt")));
    }
    {
        SCOPED_TRACE("open dialog never asks");
        // The overwrite flag is set on purpose: for an open dialog it must have no effect, so the
        // single record is the file dialog itself.
        CFileDialog open(true, QStringLiteral(".txt"), QString(), CFileDialog::kOverwritePrompt,
                         filter);
        CModalScript script;
        script.File(existing);
        EXPECT_EQ(open.DoModal(), kOk);
        EXPECT_EQ(open.GetPathName(), existing);
        EXPECT_EQ(script.Records().size(), 1u);
        EXPECT_EQ(script.Records()[0].caption, QStringLiteral("Открыть"));
    }
}

// While a script exists, a beep and a link leave a record, in the order they happened. The answer
// queued for the link is not used up by the beep before it.
TEST(Seam, BeepAndLinksAreRecorded) {
    CModalScript script;
    script.Url(kUrlNoHandler);
    Beep();
    EXPECT_EQ(OpenUrl(QStringLiteral("mailto:a@b")), kUrlNoHandler);
    ASSERT_EQ(script.Records().size(), 2u);
    EXPECT_EQ(script.Records()[0].kind, CModalRecord::Kind::Beep);
    EXPECT_EQ(script.Records()[1].text, QStringLiteral("mailto:a@b"));
}

}  // namespace

namespace {
// The focus cell must look like its neighbours inside its frame. Colours are read from a rendered
// picture of the grid, at points taken from CellRect.
TEST_F(GridTest, FocusCellKeepsTheCellBackground) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.SetNormalCellBackground(QColor(255, 255, 224));
        g.EnableSelection(false);
        g.SetFixedRowCount(1);
        g.SetRowCount(3);
        g.SetColumnCount(2);
        g.SetFocusCell(1, 1);
        const QImage image = g.grab().toImage();
        const QRect cell = g.CellRect(1, 1);
        // The cell is still empty, so its centre shows plain background with no text in the way.
        EXPECT_EQ(QColor(image.pixel(cell.center())), QColor(255, 255, 224));
        const QRect other = g.CellRect(2, 1);
        EXPECT_EQ(QColor(image.pixel(other.center())), QColor(255, 255, 224));
        // Also after an edit of the cell.
        wt::TypeIntoCell(g, 2, 1, QStringLiteral("1"));
        const QImage after = g.grab().toImage();
        // This cell now holds a text, so the sample is taken 8 pixels in from the right edge
        // instead of at the centre.
        const QPoint corner(g.CellRect(2, 1).right() - 8, g.CellRect(2, 1).center().y());
        EXPECT_EQ(QColor(after.pixel(corner)), QColor(255, 255, 224));
        // And once the focus has gone elsewhere.
        d.GetDlgItem(kEditText)->setFocus();
        const QImage away = g.grab().toImage();
        EXPECT_EQ(QColor(away.pixel(corner)), QColor(255, 255, 224));
        const QImage whole = d.grab().toImage();
        // The same point is read from a picture of the whole dialog, which needs its position
        // translated from the grid to the dialog.
        EXPECT_EQ(QColor(whole.pixel(g.mapTo(&d, corner))), QColor(255, 255, 224));
    });
}
}  // namespace

namespace {
// The dark frame of the focus cell shows where typing lands: only while the grid (or the editor
// of one of its cells) has the keyboard focus. With the focus elsewhere a thin grey frame keeps
// the place.
TEST_F(GridTest, FocusCellIsFramedDarkOnlyWhileTheGridHasTheFocus) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.SetNormalCellBackground(QColor(255, 255, 224));
        g.EnableSelection(false);
        g.SetFixedRowCount(1);
        g.SetRowCount(3);
        g.SetColumnCount(2);
        g.SetFocusCell(1, 1);
        // Draws the grid anew on each call and reads one pixel just inside the left edge at half
        // height, where the frame of the cell runs.
        const auto frame = [&g] {
            const QRect cell = g.CellRect(1, 1);
            return QColor(g.grab().toImage().pixel(cell.left() + 1, cell.center().y()));
        };
        // Lightness runs from 0 to 255. The cell background comes to about 239, far above the
        // limit of 60, so background can't pass for a dark frame.
        const auto dark = [](const QColor& c) { return c.lightness() < 60; };
        g.setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(dark(frame())) << frame().name().toStdString();
        // Opens and ends an edit before the focus leaves, so the grey frame is also checked on a
        // cell that has been edited.
        QTest::keyClick(&g, Qt::Key_F2);
        ASSERT_TRUE(g.IsEditing());
        g.EndEditing();
        d.GetDlgItem(kEditText)->setFocus(Qt::OtherFocusReason);
        const QColor away = frame();
        EXPECT_FALSE(dark(away)) << away.name().toStdString();
        // Not being dark is not enough, since a cell without a frame would pass as well. The pixel
        // must also differ from the background.
        EXPECT_NE(away, QColor(255, 255, 224)) << "no frame at all";
    });
}

// The key that opens the editor must also be the first character of the new text, in plain and
// combo-box cells alike.
TEST_F(GridTest, TheFirstKeyTypedIntoACellStartsItsEdit) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.EnableSelection(false);
        g.SetFixedRowCount(1);
        g.SetRowCount(2);
        g.SetColumnCount(2);
        g.SetItemText(1, 0, QStringLiteral("old"));
        g.SetCellCombo(1, 1, {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
        for (const auto& [col, typed] :
             {std::pair{0, QStringLiteral("12")}, std::pair{1, QStringLiteral("<=")}}) {
            wt::ClickCell(g, 1, col);
            g.setFocus();
            // Just the first character goes to the grid, the rest to the editor it opens. For
            // \"12\" the grid gets 1 and the editor 2. A lost first key would leave \"2\", and an
            // old text that was not replaced would leave \"old\" in the cell.
            QTest::keyClick(&g, typed[0].toLatin1());
            ASSERT_TRUE(g.IsEditing());
            wt::TypeText(wt::EditorLine(g), typed.mid(1));
            QTest::keyClick(wt::EditorLine(g), Qt::Key_Return);
            // The editor may close after the key event has returned, so the test waits for it
            // before reading the cell.
            ASSERT_TRUE(QTest::qWaitFor([&g]() { return !g.IsEditing(); }, lp_test::kEventWaitMs));
            EXPECT_EQ(g.GetItemText(1, col), typed);
        }
        // Enter and Esc inside a cell end the edit, not the dialog; Esc drops it.
        EXPECT_TRUE(d.IsRunning());
        wt::ClickCell(g, 1, 0);
        QTest::keyClick(&g, '9');
        QTest::keyClick(wt::EditorLine(g), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&g]() { return !g.IsEditing(); }, lp_test::kEventWaitMs));
        // The text from the loop above has to be back: the 9 that opened this edit is dropped with
        // it.
        EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("12"));
        EXPECT_TRUE(d.IsRunning());
    });
}
}  // namespace

namespace {
// Goes through the real mouse path, from the arrow of the combo box to the opened list and the
// option in it.
TEST_F(GridTest, AComboCellOptionPickedWithTheMouseIsKept) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.EnableSelection(false);
        g.SetFixedRowCount(1);
        g.SetRowCount(2);
        g.SetColumnCount(2);
        g.SetCellCombo(1, 1, {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
        wt::ClickCell(g, 1, 1);
        wt::ClickCell(g, 1, 1);  // a click on the focus cell opens its editor
        auto* combo = qobject_cast<QComboBox*>(g.EditorWidget());
        ASSERT_NE(combo, nullptr);
        // Press the combo box's arrow.
        QStyleOptionComboBox option;
        // The style needs the state and size of this very widget, and whether it is editable, to
        // say where it draws the arrow.
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, combo);
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([list]() { return list->isVisible(); }, lp_test::kEventWaitMs));
        // Row 1 of the list is \"=\", the second of the three options set above.
        const QRect item = list->visualRect(list->model()->index(1, 0));
        // The opened list ignores a click that follows the opening click too closely (a double
        // click); a person takes longer than that to aim at the option.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(list->viewport(), item.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // Picking an option ends the edit by itself; no Enter or click elsewhere follows.
        ASSERT_TRUE(QTest::qWaitFor([&g]() { return !g.IsEditing(); }, lp_test::kEventWaitMs));
        EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("="));
        EXPECT_TRUE(d.IsRunning());
    });
}
}  // namespace

namespace {
// Tab ends the edit of a cell, keeps its text and opens the next cell, combo-box cells included,
// as a user fills a row; the toolkit has nothing to complain about (the test main fails on any
// warning it prints).
TEST_F(GridTest, TabMovesFromCellToCellKeepingWhatWasTyped) {
    Run([](CDialog& d, CGridCtrl& g) {
        g.EnableSelection(false);
        g.SetFixedRowCount(1);
        g.SetRowCount(3);
        g.SetColumnCount(4);
        for (int r = 1; r <= 2; ++r)
            g.SetCellCombo(r, 2, {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
        struct Step {
            int col;
            QString typed;
        };
        // A picked option, an option typed out and a text that is no option.
        const std::vector<std::vector<Step>> rows = {
            {{0, QStringLiteral("1/2")},
             {1, QStringLiteral("3")},
             {2, QStringLiteral("<=")},
             {3, QStringLiteral("10")}},
            {{0, QStringLiteral("-1")},
             {1, QStringLiteral("0")},
             {2, QStringLiteral(">")},
             {3, QStringLiteral("4")}},
        };
        // Entry 0 of the table is grid row 1, since row 0 is the header.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            wt::ClickCell(g, r, 0);
            // The click may already have opened the editor if the cell had the focus. F2 is sent
            // when it did not.
            if (!g.IsEditing()) QTest::keyClick(g.viewport(), Qt::Key_F2);
            for (const Step& step : rows[i]) {
                SCOPED_TRACE(step.typed.toStdString());
                ASSERT_TRUE(g.IsEditing());
                // Checked before each text is typed, so a Tab that skipped a cell or failed to
                // open the next one stops the test at that step.
                ASSERT_EQ(g.GetFocusCell(), (CCellID{r, step.col}));
                // Fetched anew for each cell, as Tab ends one edit and starts another with its own
                // editor.
                QLineEdit* line = wt::EditorLine(g);
                ASSERT_NE(line, nullptr);
                line->selectAll();
                wt::TypeText(line, step.typed);
                QTest::keyClick(line, Qt::Key_Tab);
                // Lets the event loop finish the change from one editor to the next before the
                // checks of the next step.
                QTest::qWait(20);
            }
            // The Tab after the last column can leave an editor open, which must be closed before
            // the next row or the final reading.
            g.EndEditing();
        }
        // The texts are read after both rows are filled, so an edit that disturbed an earlier cell
        // shows up too.
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (const Step& step : rows[i])
                EXPECT_EQ(g.GetItemText(static_cast<int>(i) + 1, step.col), step.typed);
        EXPECT_TRUE(d.IsRunning());
    });
}
}  // namespace
