// Every control of the editor and of its dialogs by keyboard: Tab and Shift+Tab walk every control
// (an editable grid cell by cell) and come back, Ctrl+Tab and F6 leave a grid from any cell, every
// button and labelled control has its own access key and the key works in both keyboard layouts,
// and after a box that frames a cell, what is typed next goes into that cell.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/platform/access_keys.h"
#include "support/languages.h"
#include "support/pictures.h"
#include "tests/quarvex/platform/focus_walk.h"

using namespace platform;
using wt::CTypedRow;

namespace {

const QString kTextbook = QStringLiteral(LP_SOURCE_DIR "/examples/textbook_max.txt");

void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
}

using wt::Focused;
using wt::TypeKeys;

// Alt and a letter as a keyboard with that letter's layout sends it: the key code of the letter
// (upper-case) and its text.
void PressAlt(QChar letter) {
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, Focused(), key, QString(letter.toLower()), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, Focused(), key, QString(letter.toLower()), Qt::AltModifier);
}

class KeyboardWalk : public ::testing::Test {
protected:
    void SetUp() override {
        CQuarvexDlg::SetResultsRunner([this](CQuarvexDlg&, CProblemStore&) { ++m_nResults; });
    }
    void TearDown() override { CQuarvexDlg::SetResultsRunner(nullptr); }
    int m_nResults = 0;
};

}  // namespace

// The layout twins: the keys of the Russian layout and the Latin one, place by place, both ways.
TEST(AccessKeys, LayoutTwinsAndAccessKeyOfAText) {
    const std::pair<QChar, QChar> twins[] = {
        {QLatin1Char('Y'), QChar(0x041D)},  // Н
        {QLatin1Char('F'), QChar(0x0410)},  // А
        {QLatin1Char('D'), QChar(0x0412)},  // В
        {QLatin1Char('['), QChar(0x0425)},  // Х
        {QLatin1Char('`'), QChar(0x0401)},  // Ё
    };
    for (const auto& [latin, russian] : twins) {
        EXPECT_EQ(LayoutTwin(latin), russian) << QString(latin).toStdString();
        EXPECT_EQ(LayoutTwin(russian), latin) << QString(russian).toStdString();
        EXPECT_EQ(LayoutTwin(russian.toLower()), latin);
    }
    EXPECT_TRUE(LayoutTwin(QLatin1Char('1')).isNull());
    EXPECT_EQ(AccessKeyOf(QStringLiteral("&Настройки")), QChar(0x041D));
    EXPECT_EQ(AccessKeyOf(QStringLiteral("Вывод в &Excel")), QLatin1Char('E'));
    EXPECT_EQ(AccessKeyOf(QStringLiteral("A && &B")), QLatin1Char('B'));
    EXPECT_TRUE(AccessKeyOf(QStringLiteral("A && B")).isNull());
    EXPECT_TRUE(AccessKeyOf(QStringLiteral("Rovanta")).isNull());
}

// The editor: Tab from the first cell goes through every cell of the constraints, every cell of
// the objective, Max/Min and "Вычислить", and back; Shift+Tab the same way back. Each of the
// small dialogs too. Every button and every label of a control has its own access key, in every
// language.
TEST_F(KeyboardWalk, TabAndShiftTabReachEveryControlOfTheEditorAndItsDialogs) {
    lp_test::InEachLanguage([&] {
        CModalScript script;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Activate(e);
            EXPECT_EQ(wt::AccessKeyFaults(e), "");
            for (const int label : {CQuarvexDlg::IDC_STATIC_MATRIX,
                                    CQuarvexDlg::IDC_STATIC_FUNCTION, CQuarvexDlg::IDC_STATIC_FX})
                EXPECT_NE(e.GetItem<QLabel>(label)->buddy(), nullptr) << label;
            e.MatrixGrid()->setFocus(Qt::TabFocusReason);
            const std::vector<wt::CFocusStop> stops = wt::WalkFocus(e, false);
            // 3 rows of 3 coefficients, a sign and a right-hand side; 3 objective cells; the goal;
            // the button.
            ASSERT_EQ(stops.size(), 15u + 3u + 2u);
            int k = 0;
            for (int r = 1; r <= 3; ++r)
                for (int c = 0; c < 5; ++c, ++k)
                    EXPECT_EQ(stops[k], (wt::CFocusStop{e.MatrixGrid(), {r, c}})) << k;
            for (int c = 0; c < 3; ++c, ++k)
                EXPECT_EQ(stops[k], (wt::CFocusStop{e.FunctionGrid(), {1, c}})) << k;
            EXPECT_EQ(stops[k++].control, e.GoalBox());
            EXPECT_EQ(stops[k].control, e.GetDlgItem(CQuarvexDlg::IDC_COMPUTE));
            wt::ExpectWalkReachesEveryControl(e);

            const auto walkDialog = [&](int command, const QString& picture) {
                script.Dialog([&, picture](CDialog& d) {
                    Activate(d);
                    EXPECT_EQ(wt::AccessKeyFaults(d), "") << picture.toStdString();
                    wt::ExpectWalkReachesEveryControl(d);
                    SaveWindowPicture(&d, QStringLiteral("keyboard_walk_") + picture);
                    d.EndDialog(kCancel);
                });
                wt::ClickMenu(e, command);
            };
            walkDialog(CQuarvexDlg::ID_MATRIX_SIZE, QStringLiteral("size"));
            walkDialog(CQuarvexDlg::ID_COLUMN_CAPTIONS, QStringLiteral("captions"));
            walkDialog(CQuarvexDlg::ID_OTHER_SETTINGS, QStringLiteral("settings"));
            walkDialog(CQuarvexDlg::ID_ABOUT, QStringLiteral("about"));
            script.File(kTextbook);
            wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
            walkDialog(CQuarvexDlg::ID_MAKE_DUAL, QStringLiteral("bounds"));
            SaveWindowPicture(&e, QStringLiteral("keyboard_walk_editor"));
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        EXPECT_EQ(script.Unscripted(), 0);
    });
}

// Ctrl+Tab and F6 leave a grid for the next control from any cell, selected or being typed into
// (what was typed is kept); Ctrl+Shift+Tab and Shift+F6 for the previous one.
TEST_F(KeyboardWalk, CtrlTabAndF6LeaveAGridFromAnyCell) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool editing;  // a text is being typed into the cell
        bool forward;
    } cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, false, true},
        {"Ctrl+Tab while typing", Qt::Key_Tab, Qt::ControlModifier, true, true},
        {"F6", Qt::Key_F6, Qt::NoModifier, false, true},
        {"F6 while typing", Qt::Key_F6, Qt::NoModifier, true, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {"Shift+F6 while typing", Qt::Key_F6, Qt::ShiftModifier, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Activate(e);
            CGridCtrl& matrix = *e.MatrixGrid();
            wt::ClickCell(matrix, 2, 1);
            if (c.editing) wt::TypeText(Focused(), QStringLiteral("7"));
            EXPECT_EQ(matrix.IsEditing(), c.editing);
            QTest::keyClick(Focused(), c.key, c.modifiers);
            QCoreApplication::processEvents();
            EXPECT_FALSE(matrix.IsEditing());
            EXPECT_EQ(e.focusWidget(), c.forward ? static_cast<QWidget*>(e.FunctionGrid())
                                                 : e.GetDlgItem(CQuarvexDlg::IDC_COMPUTE));
            if (c.editing) {
                EXPECT_EQ(wt::MatrixText(e, 2, 1), QStringLiteral("7"));
            }
            // From the objective, on to Max/Min.
            if (c.forward) {
                QTest::keyClick(Focused(), c.key, c.modifiers);
                EXPECT_EQ(e.focusWidget(), e.GoalBox());
            }
            script.Message(kNo);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
    }
}

// Access keys in both layouts: the letter of the Russian layout and the Latin letter on the same
// key do the same, for the menu titles, the labels of the grids and of the goal, and "Вычислить".
// The letters are those of the language's captions: `settings` opens "Настройки", `matrix` and
// `function` reach the grids, `goal` Max/Min and `compute` presses "Вычислить", each letter with
// its twin of the other layout.
struct CEditorKeys {
    QChar settings[2], matrix[2], function[2], goal[2], compute[2];
};

void ExpectEditorAccessKeysInBothLayouts(const CEditorKeys& keys, int& results) {
    struct Case {
        QChar letter;
        std::function<bool(CQuarvexDlg&)> done;
    };
    const auto focusIn = [](auto control) {
        return [control](CQuarvexDlg& e) { return e.focusWidget() == control(e); };
    };
    const auto menuOpen = [](CQuarvexDlg& e) {
        QAction* active = e.GetMenuBar()->activeAction();
        return active != nullptr && active->menu() != nullptr && active->menu()->isVisible() &&
               active->text() == QString::fromUtf8(lp::texts::Tr("&Настройки"));
    };
    const auto matrix = [](CQuarvexDlg& e) -> QWidget* { return e.MatrixGrid(); };
    const auto function = [](CQuarvexDlg& e) -> QWidget* { return e.FunctionGrid(); };
    const auto goal = [](CQuarvexDlg& e) -> QWidget* { return e.GoalBox(); };
    std::vector<Case> cases;
    for (int layout = 0; layout < 2; ++layout) {
        cases.push_back({keys.settings[layout], menuOpen});
        cases.push_back({keys.matrix[layout], focusIn(matrix)});
        cases.push_back({keys.function[layout], focusIn(function)});
        cases.push_back({keys.goal[layout], focusIn(goal)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("Alt+" + QString(c.letter).toStdString());
        CModalScript script;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Activate(e);
            e.GetDlgItem(CQuarvexDlg::IDC_COMPUTE)->setFocus();
            PressAlt(c.letter);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(e); }, 1000));
            if (QMenu* open = QApplication::activePopupWidget() != nullptr
                                  ? qobject_cast<QMenu*>(QApplication::activePopupWidget())
                                  : nullptr)
                open->close();
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
    }
    // "Вычислить" by its letter in each layout: a full problem goes to the results.
    for (const QChar letter : keys.compute) {
        SCOPED_TRACE(QString(letter).toStdString());
        CModalScript script;
        const int before = results;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Activate(e);
            script.File(kTextbook);
            wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
            PressAlt(letter);
            EXPECT_TRUE(QTest::qWaitFor([&] { return results == before + 1; }, 1000));
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
    }
}

TEST_F(KeyboardWalk, AccessKeysWorkInBothKeyboardLayouts) {
    // "&Настройки", "Введите элементы &матрицы", "Введите элементы ф&ункции", "&F(x)",
    // "&Вычислить": Н/Y, М/V, У/E, F/А, В/D.
    ExpectEditorAccessKeysInBothLayouts({{QChar(0x041D), QLatin1Char('Y')},
                                         {QChar(0x041C), QLatin1Char('V')},
                                         {QChar(0x0423), QLatin1Char('E')},
                                         {QLatin1Char('F'), QChar(0x0410)},
                                         {QChar(0x0412), QLatin1Char('D')}},
                                        m_nResults);
}

TEST_F(KeyboardWalk, AccessKeysWorkInBothKeyboardLayoutsInEnglish) {
    lp_test::ScopedLanguage english("en");
    // "&Settings", "Enter the &matrix elements", "Enter the objective f&unction", "F(&x)",
    // "S&olve": S/Ы, M/Ь, U/Г, X/Ч, O/Щ.
    ExpectEditorAccessKeysInBothLayouts({{QLatin1Char('S'), QChar(0x042B)},
                                         {QLatin1Char('M'), QChar(0x042C)},
                                         {QLatin1Char('U'), QChar(0x0413)},
                                         {QLatin1Char('X'), QChar(0x0427)},
                                         {QLatin1Char('O'), QChar(0x0429)}},
                                        m_nResults);
}

// The captions dialog: Tab into its grid frames the first caption, and the first text typed goes
// there whole.
TEST_F(KeyboardWalk, CaptionsGridEnteredByTabTakesTheFirstText) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.Dialog([](CDialog& d) {
            Activate(d);
            auto& grid = *d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID);
            for (int i = 0; i < 4 && !grid.hasFocus(); ++i) QTest::keyClick(Focused(), Qt::Key_Tab);
            ASSERT_TRUE(grid.hasFocus());
            EXPECT_EQ(grid.GetFocusCell(), (CCellID{1, 1}));
            TypeKeys(QStringLiteral("Столы"));
            QTest::keyClick(Focused(), Qt::Key_Tab);
            TypeKeys(QStringLiteral("Stulia"));
            QTest::keyClick(Focused(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("Столы"));
            EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("Stulia"));
            d.EndDialog(kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

// After each box that frames a cell, the cell framed holds the keyboard focus: the next key typed
// goes into it and no other cell changes.
TEST_F(KeyboardWalk, TypingAfterAFramingBoxGoesIntoTheFramedCell) {
    struct Case {
        const char* name;
        std::vector<CTypedRow> rows;
        std::vector<QString> objective;
        bool inMatrix;
        CCellID cell;
    } cases[] = {
        {"empty objective cell",
         {{{"1", "2"}, "<=", "4"}, {{"3", "1"}, "<=", "5"}},
         {"1", ""},
         false,
         {1, 1}},
        {"empty coefficient",
         {{{"1", ""}, "<=", "4"}, {{"3", "1"}, "<=", "5"}},
         {"1", "1"},
         true,
         {1, 1}},
        {"unreadable right-hand side",
         {{{"1", "2"}, "<=", "4"}, {{"3", "1"}, "<=", "x"}},
         {"1", "1"},
         true,
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Activate(e);
            wt::ChangeSize(script, e, "2", "2");
            wt::TypeProblem(e, c.rows, c.objective, QStringLiteral("Max"));
            // The last cell typed into keeps its frame until the box moves it.
            wt::ClickCell(*e.MatrixGrid(), 1, 0);
            const QStringList matrixBefore =
                wt::Row(*e.MatrixGrid(), 1) + wt::Row(*e.MatrixGrid(), 2);
            const QStringList functionBefore = wt::Row(*e.FunctionGrid(), 1);
            script.Message();
            wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
            ASSERT_EQ(script.Records(CModalRecord::Kind::Message).size(), 1u);
            CGridCtrl& framed = c.inMatrix ? *e.MatrixGrid() : *e.FunctionGrid();
            EXPECT_EQ(framed.GetFocusCell(), c.cell);
            TypeKeys(QStringLiteral("3"));
            QTest::keyClick(Focused(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QStringList matrixAfter = wt::Row(*e.MatrixGrid(), 1) + wt::Row(*e.MatrixGrid(), 2);
            QStringList functionAfter = wt::Row(*e.FunctionGrid(), 1);
            QStringList expectedMatrix = matrixBefore;
            QStringList expectedFunction = functionBefore;
            if (c.inMatrix)
                expectedMatrix[(c.cell.row - 1) * 4 + c.cell.col] = QStringLiteral("3");
            else
                expectedFunction[c.cell.col] = QStringLiteral("3");
            EXPECT_EQ(matrixAfter, expectedMatrix);
            EXPECT_EQ(functionAfter, expectedFunction);
            script.Message(kNo);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
    }
}

// The bounds dialog's refusal frames the entry refused; what is typed next replaces it.
TEST_F(KeyboardWalk, TypingAfterTheBoundsRefusalGoesIntoTheRefusedEntry) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        Activate(e);
        script.File(kTextbook);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        script.Dialog([&](CDialog& d) {
            Activate(d);
            auto& grid = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            wt::TypeIntoCell(grid, 1, 1, QStringLiteral("?"));
            const QString first = grid.GetItemText(0, 1);
            script.Message();
            wt::ClickButton(d, kOk);
            EXPECT_TRUE(d.IsRunning());
            EXPECT_EQ(grid.GetFocusCell(), (CCellID{1, 1}));
            EXPECT_EQ(d.focusWidget(), &grid);
            TypeKeys(QStringLiteral("x"));
            EXPECT_TRUE(grid.IsEditing());
            QTest::keyClick(Focused(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("x"));
            EXPECT_EQ(grid.GetItemText(0, 1), first);
            d.EndDialog(kCancel);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}
