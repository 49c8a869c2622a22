// The results window as a user drives it: real buttons pressed in the running modal dialog, the
// size dialog answered for "Вручную", message boxes and the opening of the workbook answered by the
// platform's seam, and a picture of what the window showed.
#include "quarvex/results/results_dlg.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/results/sensitivity_dlg.h"
#include "quarvex/run/results_run.h"
#include "support/event_wait.h"
#include "support/pictures.h"
#include "tests/support/typed_problem_fixture.h"
#include "xlsx_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using platform::CModalRecord;
using platform::CModalScript;

namespace {

// Builds the starting table of a typed problem, as "Вычислить" does before it opens the window.
void Build(CProblemStore& store, CTypedProblem problem) {
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
}

// Max 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6: one step to the unique optimum (4, 0), f = 12.
void OneStepProblem(CProblemStore& store) { Build(store, TwoSlackExample()); }

// Max x1 + x2, 2x1 + x2 >= 4, x1 + x2 <= 6: an artificial variable and M parts in the index row.
void ArtificialProblem(CProblemStore& store) { Build(store, ArtificialExample()); }

std::vector<std::string> GridRow(const CGridCtrl& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.GetColumnCount(); ++c) texts.push_back(grid.GetItemString(row, c));
    return texts;
}

CSnapshot GridTexts(const CGridCtrl& grid) {
    CSnapshot texts;
    for (int r = 0; r < grid.GetRowCount(); ++r) texts.push_back(GridRow(grid, r));
    return texts;
}

QWidget* Item(CDialog& dialog, int id) {
    QWidget* item = dialog.GetDlgItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item;
}

void Press(CDialog& dialog, int id) { QTest::mouseClick(Item(dialog, id), Qt::LeftButton); }

std::string LogText(CDialog& dialog) {
    return platform::FromQ(
        dialog.GetItem<CMultiLineEdit>(CResultsDlg::IDC_ACTIONS)->GetWindowText());
}

struct Buttons {
    bool autoOn, manualOn, resultOn, excelOn;
    bool operator==(const Buttons&) const = default;
};

Buttons ButtonStates(CDialog& dialog) {
    return {dialog.IsItemEnabled(CResultsDlg::IDC_AUTO),
            dialog.IsItemEnabled(CResultsDlg::IDC_MANUAL),
            dialog.IsItemEnabled(CResultsDlg::IDC_RESULT),
            dialog.IsItemEnabled(CResultsDlg::IDC_EXCEL)};
}

void PrintTo(const Buttons& b, std::ostream* os) {
    *os << "Авто " << b.autoOn << ", Вручную " << b.manualOn << ", Результат " << b.resultOn
        << ", Excel " << b.excelOn;
}

// Runs the results dialog on the store; inside its modal loop, act does what the user does. The
// answers to the modal runs the presses raise (size dialogs, message boxes, links) are queued by
// answers, after the results dialog's own.
void RunResults(CModalScript& script, CProblemStore& store, const CRunSettings& settings,
                const std::function<void(CResultsDlg&)>& act,
                const std::function<void(CModalScript&)>& answers = {}) {
    bool acted = false;
    script.Dialog([&](CDialog& dialog) {
        auto& results = dynamic_cast<CResultsDlg&>(dialog);
        QApplication::processEvents();
        act(results);
        acted = true;
    });
    if (answers) answers(script);
    CResultsDlg dialog(store, settings);
    dialog.DoModal();
    EXPECT_TRUE(acted) << "the results dialog did not run";
}

// The same with the editor's default settings.
void RunResults(CModalScript& script, CProblemStore& store,
                const std::function<void(CResultsDlg&)>& act,
                const std::function<void(CModalScript&)>& answers = {}) {
    RunResults(script, store, CRunSettings{}, act, answers);
}

// The answer to the size dialog "Ввод ключевого элемента": types the two numbers and presses OK,
// or presses "Отмена".
CModalScript::DialogAction KeyElement(const QString& equation, const QString& variable, bool ok,
                                      QString* caption = nullptr, QString* startEq = nullptr,
                                      QString* startVar = nullptr) {
    return [=](CDialog& dialog) {
        if (caption) *caption = dialog.GetWindowText();
        if (startEq) *startEq = dialog.GetDlgItemText(1005);
        if (startVar) *startVar = dialog.GetDlgItemText(1006);
        if (caption) SaveWindowPicture(&dialog, "results_window_key_element_dialog");
        dialog.SetDlgItemText(1005, equation);
        dialog.SetDlgItemText(1006, variable);
        QTest::mouseClick(dialog.GetDlgItem(ok ? 1 : 2), Qt::LeftButton);
    };
}

std::vector<CModalRecord> Messages(const CModalScript& script) {
    return script.Records(CModalRecord::Kind::Message);
}

// A fresh folder in the build's test output for the workbooks of "Excel"; when it goes, the
// button's folder is the default one again.
struct CExportFolder {
    explicit CExportFolder(const std::string& name)
        : path(fs::path(LP_BINARY_DIR) / "test-output" / name) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~CExportFolder() { CResultsDlg::SetExportFolder(QString()); }
    CExportFolder(const CExportFolder&) = delete;
    CExportFolder& operator=(const CExportFolder&) = delete;
    fs::path path;
};

}  // namespace

TEST(ResultsWindow, OpensOnTheStartingTableauWithMParts) {
    struct Case {
        int mode;
        const char* picture;
        std::vector<std::string> index;
    } cases[] = {
        {0, "results_window_open_fractions", {"ИС", "-4M", "-2M-1", "-M-1", "M", "0", "0"}},
        {1,
         "results_window_open_decimals",
         {"ИС", "-4.000M", "-2.000M-1.000", "-M-1.000", "M", "0.000", "0.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CProblemStore store;
        ArtificialProblem(store);
        const CRunSettings settings{.m_nNumberMode = c.mode};
        CModalScript script;
        RunResults(script, store, settings, [&](CResultsDlg& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), QStringLiteral("Результаты"));
            CGridCtrl& grid = *dialog.Grid();
            EXPECT_EQ(grid.GetRowCount(), 4);
            EXPECT_EQ(grid.GetColumnCount(), 7);
            EXPECT_EQ(grid.GetFixedRowCount(), 1);
            EXPECT_EQ(grid.GetFixedColumnCount(), 0);
            EXPECT_EQ(GridRow(grid, 0),
                      (std::vector<std::string>{"Базис", "БП", "x 1", "x 2", "x 3", "x 4", "z 1"}));
            EXPECT_EQ(grid.GetItemString(1, 0), "z1");
            EXPECT_EQ(grid.GetItemString(2, 0), "x4");
            EXPECT_EQ(GridRow(grid, 3), c.index);
            // A column whose texts fit has the output width (one whose index-row text is wider is
            // widened to it).
            EXPECT_EQ(grid.GetColumnWidth(5), CResultsDlg::kDefaultColumnWidth);
            EXPECT_EQ(ButtonStates(dialog), (Buttons{true, true, true, true}));
            // No cell is framed, and "Авто" has the keyboard focus.
            EXPECT_FALSE(grid.GetFocusCell().IsValid());
            EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(CResultsDlg::IDC_AUTO));
            // The log starts with what the build added.
            EXPECT_EQ(LogText(dialog), dialog.Run().Actions());
            EXPECT_NE(LogText(dialog).find("искусствен"), std::string::npos) << LogText(dialog);
            SaveWindowPicture(&dialog, c.picture);

            // A text wider than its column shows whole as a tool tip; one that fits shows none.
            for (int col : {5, 2}) {  // the one that fits first: a tip fades out only after a while
                const QPoint at = grid.viewport()->mapFrom(&grid, grid.CellRect(3, col).center());
                QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
                QApplication::sendEvent(grid.viewport(), &help);
                QApplication::processEvents();
                const bool clipped =
                    QFontMetrics(grid.font()).horizontalAdvance(grid.GetItemText(3, col)) + 8 >
                    grid.GetColumnWidth(col);
                EXPECT_EQ(QToolTip::text(), clipped ? grid.GetItemText(3, col) : QString())
                    << "column " << col;
            }
        });
        EXPECT_TRUE(Messages(script).empty());
    }
}

// The largest table the store accepts opens whole: 98 rows and 198 variables, reached by scrolling.
TEST(ResultsWindow, OpensTheLargestTable) {
    CTypedProblem problem;
    problem.SetSize(98, 100);
    for (int i = 1; i <= 98; ++i) {
        for (int j = 0; j < 100; ++j) problem.MatrixCell(i, j) = std::to_string((i + j) % 7 + 1);
        problem.MatrixCell(i, problem.SignColumn()) = "<=";
        problem.MatrixCell(i, problem.RhsColumn()) = std::to_string(50 + i);
    }
    for (int j = 0; j < 100; ++j) problem.FunctionCell(j) = "1/2";
    CProblemStore store;
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    ASSERT_EQ(store.m_nColumns, 198);
    CModalScript script;
    RunResults(script, store, [](CResultsDlg& dialog) {
        CGridCtrl& grid = *dialog.Grid();
        EXPECT_EQ(grid.GetRowCount(), 100);
        EXPECT_EQ(grid.GetColumnCount(), 200);
        EXPECT_EQ(grid.GetItemString(0, 199), "x 198");
        EXPECT_EQ(grid.GetItemString(98, 0), "x198");
        EXPECT_EQ(grid.GetItemString(99, 0), "ИС");
        EXPECT_EQ(grid.GetItemString(99, 2), "-1/2");
        SaveWindowPicture(&dialog, "results_window_largest");
    });
}

// "Авто" until the run ends, in both number modes: the grid after the step, the answer box, the
// button states and the log.
TEST(ResultsWindow, AutoToTheEndInBothNumberModes) {
    struct Case {
        int mode;
        const char* picture;
        std::vector<std::string> row1, row2, index;
        const char* answer;
    } cases[] = {
        {0,
         "results_window_step_fractions",
         {"x1", "4", "1", "1", "1", "0"},
         {"x4", "2", "0", "2", "-1", "1"},
         {"ИС", "12", "0", "1", "3", "0"},
         "План оптимален x* = (4, 0)\r\nf(x*)= 12"},
        {1,
         "results_window_step_decimals",
         {"x1", "4.000", "1.000", "1.000", "1.000", "0.000"},
         {"x4", "2.000", "0.000", "2.000", "-1.000", "1.000"},
         {"ИС", "12.000", "0.000", "1.000", "3.000", "0.000"},
         "План оптимален x* = (4.000, 0.000)\r\nf(x*)= 12.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CProblemStore store;
        OneStepProblem(store);
        const CRunSettings settings{.m_nNumberMode = c.mode};
        CModalScript script;
        RunResults(
            script, store, settings,
            [&](CResultsDlg& dialog) {
                Press(dialog, CResultsDlg::IDC_AUTO);
                const CGridCtrl& grid = *dialog.Grid();
                EXPECT_EQ(GridRow(grid, 0),
                          (std::vector<std::string>{"Базис", "БП", "x 1", "x 2", "x 3", "x 4"}));
                EXPECT_EQ(GridRow(grid, 1), c.row1);
                EXPECT_EQ(GridRow(grid, 2), c.row2);
                EXPECT_EQ(GridRow(grid, 3), c.index);
                EXPECT_NE(LogText(dialog).find("Выбран ключевой элемент (1,1)\r\n"),
                          std::string::npos)
                    << LogText(dialog);
                EXPECT_EQ(ButtonStates(dialog), (Buttons{true, true, false, true}));
                EXPECT_EQ(dialog.Run().Tableaux(), 2);
                SaveWindowPicture(&dialog, c.picture);

                Press(dialog, CResultsDlg::IDC_AUTO);
                EXPECT_EQ(ButtonStates(dialog), (Buttons{false, true, false, true}));
                EXPECT_NE(LogText(dialog).find("Получен оптимальный план x* = "), std::string::npos)
                    << LogText(dialog);
                // The end of the run changes no cell.
                EXPECT_EQ(GridRow(*dialog.Grid(), 3), c.index);
                // The log is scrolled to show its last lines.
                auto* log = dialog.GetItem<CMultiLineEdit>(CResultsDlg::IDC_ACTIONS);
                EXPECT_EQ(log->GetFirstVisibleLine(), dialog.Run().LogScroll());
            },
            [&](CModalScript& s) { s.Message(); });
        const auto messages = Messages(script);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Результат"));
        EXPECT_EQ(messages[0].icon, platform::MsgIcon::Information);
        EXPECT_EQ(platform::FromQ(messages[0].text), c.answer);
        EXPECT_EQ(messages[0].ownerCaption, QStringLiteral("Результаты"));
    }
}

TEST(ResultsWindow, ResultShowsTheFinalTableauAndDisablesExcel) {
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    RunResults(
        script, store,
        [](CResultsDlg& dialog) {
            ASSERT_TRUE(dialog.IsItemEnabled(CResultsDlg::IDC_EXCEL));
            Press(dialog, CResultsDlg::IDC_RESULT);
            EXPECT_EQ(GridRow(*dialog.Grid(), 3),
                      (std::vector<std::string>{"ИС", "12", "0", "1", "3", "0"}));
            EXPECT_EQ(ButtonStates(dialog), (Buttons{false, true, false, false}));
            EXPECT_EQ(dialog.Run().Tableaux(), 2);
            const std::string log = LogText(dialog);
            const std::string line = "Выбран ключевой элемент (1,1)\r\n";
            EXPECT_EQ(log.find(line), log.rfind(line)) << "one key-element line: " << log;
            // A disabled button does nothing when clicked.
            Press(dialog, CResultsDlg::IDC_EXCEL);
            Press(dialog, CResultsDlg::IDC_RESULT);
        },
        [&](CModalScript& s) { s.Message(); });
    ASSERT_EQ(Messages(script).size(), 1u);
    EXPECT_EQ(Messages(script)[0].caption, QStringLiteral("Результат"));
    EXPECT_TRUE(script.Records(CModalRecord::Kind::Url).empty());
}

TEST(ResultsWindow, ManualCancelChangesNothing) {
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    QString caption, startEq, startVar;
    RunResults(
        script, store,
        [](CResultsDlg& dialog) {
            const CSnapshot before = GridTexts(*dialog.Grid());
            const std::string log = LogText(dialog);
            const int scroll = dialog.Run().ScrollLines();
            Press(dialog, CResultsDlg::IDC_MANUAL);
            EXPECT_EQ(GridTexts(*dialog.Grid()), before);
            EXPECT_EQ(LogText(dialog), log);
            EXPECT_EQ(dialog.Run().ScrollLines(), scroll);
            EXPECT_EQ(dialog.Run().Tableaux(), 1);
            EXPECT_EQ(ButtonStates(dialog), (Buttons{true, true, true, true}));
        },
        [&](CModalScript& s) {
            s.Dialog(KeyElement("1", "1", false, &caption, &startEq, &startVar));
        });
    EXPECT_EQ(caption, QStringLiteral("Ввод ключевого элемента"));
    EXPECT_EQ(startEq, QStringLiteral("1"));
    EXPECT_EQ(startVar, QStringLiteral("1"));
    EXPECT_TRUE(Messages(script).empty());
    EXPECT_EQ(script.Unscripted(), 0);
}

// Key elements the table cannot pivot on are refused with a message box; the grid and the log stay.
TEST(ResultsWindow, ManualRefusesKeyElementsItCannotPivotOn) {
    struct Case {
        const char* name;
        const char* equation;
        const char* variable;
    } cases[] = {
        {"zero key element", "2", "3"},  // x3 is the slack of row 1: its entry in row 2 is 0
        {"row outside 1..m", "3", "1"},      {"row zero", "0", "1"},
        {"variable outside 1..N", "1", "5"}, {"negative variable", "1", "-2"},
        {"beyond the table", "150", "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProblemStore store;
        OneStepProblem(store);
        CModalScript script;
        RunResults(
            script, store,
            [](CResultsDlg& dialog) {
                const CSnapshot before = GridTexts(*dialog.Grid());
                const std::string log = LogText(dialog);
                Press(dialog, CResultsDlg::IDC_MANUAL);
                EXPECT_EQ(GridTexts(*dialog.Grid()), before);
                EXPECT_EQ(LogText(dialog), log);
                EXPECT_EQ(dialog.Run().Tableaux(), 1);
                EXPECT_EQ(dialog.Run().Snapshots().size(), 1u);
            },
            [&](CModalScript& s) {
                s.Dialog(KeyElement(c.equation, c.variable, true));
                s.Message();
            });
        const auto messages = Messages(script);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages[0].text.isEmpty());
    }
}

TEST(ResultsWindow, ManualStepsOnTheTypedKeyElementAlsoAfterTheEnd) {
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    RunResults(
        script, store,
        [](CResultsDlg& dialog) {
            // On x2 in row 2 (entry 3): the starting tableau's row 2 becomes 2 | 1/3, 1, 0, 1/3.
            Press(dialog, CResultsDlg::IDC_MANUAL);
            EXPECT_EQ(GridRow(*dialog.Grid(), 2),
                      (std::vector<std::string>{"x2", "2", "1/3", "1", "0", "1/3"}));
            EXPECT_NE(LogText(dialog).find("Выбран ключевой элемент (2,2)\r\n"), std::string::npos);
            EXPECT_EQ(dialog.Run().Tableaux(), 2);
            EXPECT_EQ(ButtonStates(dialog), (Buttons{true, true, true, true}));
            // "Авто" to the end, then one more step by hand on the final table.
            while (dialog.IsItemEnabled(CResultsDlg::IDC_AUTO))
                Press(dialog, CResultsDlg::IDC_AUTO);
            const int tableaux = dialog.Run().Tableaux();
            Press(dialog, CResultsDlg::IDC_MANUAL);
            EXPECT_EQ(dialog.Run().Tableaux(), tableaux + 1);
            EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_AUTO));
            // The log has grown past its view and shows its latest lines.
            auto* log = dialog.GetItem<CMultiLineEdit>(CResultsDlg::IDC_ACTIONS);
            EXPECT_GT(log->GetFirstVisibleLine(), 0);
            SaveWindowPicture(&dialog, "results_window_long_log");
        },
        [&](CModalScript& s) {
            s.Dialog(KeyElement("2", "2", true));
            s.Message();
            s.Dialog(KeyElement("2", "3", true));
        });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(ResultsWindow, EnterStepsAndNeverClosesEscCloses) {
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    bool openAfterEnter = false;
    bool openAfterEsc = true;
    RunResults(
        script, store,
        [&](CResultsDlg& dialog) {
            // Enter presses the focused "Авто": the step, then the end of the run.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(dialog.Run().Tableaux(), 2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_AUTO));
            // "Авто" is disabled now and the focus is elsewhere; Enter on the log leaves the window open.
            dialog.GetDlgItem(CResultsDlg::IDC_ACTIONS)->setFocus();
            QTest::keyClick(dialog.GetDlgItem(CResultsDlg::IDC_ACTIONS), Qt::Key_Return);
            openAfterEnter = dialog.IsRunning();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            openAfterEsc = dialog.IsRunning();
        },
        [](CModalScript& s) { s.Message(); });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_FALSE(openAfterEsc);
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(ResultsWindow, ResizeMovesControlsByTheLayoutRules) {
    CProblemStore store;
    ArtificialProblem(store);
    CModalScript script;
    RunResults(script, store, [](CResultsDlg& dialog) {
        const int ids[] = {CResultsDlg::IDC_STEP_LABEL,   CResultsDlg::IDC_ACTIONS_LABEL,
                           CResultsDlg::IDC_ACTIONS,      CResultsDlg::IDC_AUTO,
                           CResultsDlg::IDC_MANUAL,       CResultsDlg::IDC_EXCEL,
                           CResultsDlg::IDC_OUTPUT_LABEL, CResultsDlg::IDC_RESULT,
                           CResultsDlg::IDC_ANALYSIS};
        std::map<int, QRect> before;
        for (int id : ids) before[id] = dialog.ItemRect(id);
        const QRect grid = dialog.ItemRect(CResultsDlg::IDC_GRID);
        const QRect client = dialog.GetClientRect();

        dialog.resize(dialog.width() + 100, dialog.height() + 50);
        QApplication::processEvents();
        ASSERT_EQ(dialog.GetClientRect().size(), client.size() + QSize(100, 50));
        EXPECT_EQ(dialog.ItemRect(CResultsDlg::IDC_GRID), grid.adjusted(0, 0, 100, 50));
        for (int id : ids) EXPECT_EQ(dialog.ItemRect(id), before[id].translated(0, 50)) << id;
        SaveWindowPicture(&dialog, "results_window_resized");

        // Back to the starting size: the starting layout.
        dialog.resize(dialog.width() - 100, dialog.height() - 50);
        QApplication::processEvents();
        EXPECT_EQ(dialog.ItemRect(CResultsDlg::IDC_GRID), grid);
        for (int id : ids) EXPECT_EQ(dialog.ItemRect(id), before[id]) << id;
    });
}

// "Excel" writes a new workbook into the export folder and hands it to the desktop; when nothing
// takes it, the user learns where it was saved; when it cannot be written, nothing is opened.
TEST(ResultsWindow, ExcelButtonWritesAndOpensTheWorkbook) {
    const CExportFolder exportFolder("results_window_excel");
    const fs::path& folder = exportFolder.path;

    struct Case {
        const char* name;
        fs::path exportFolder;
        int urlAnswer;  // 0: no link may be opened
        std::size_t workbooks;
        const char* messageStart;  // nullptr: no message
    } cases[] = {
        {"opened", folder / "opened", platform::kUrlOpened, 1, nullptr},
        {"no program", folder / "no_program", platform::kUrlNoHandler, 1,
         "Программа для электронных таблиц не запустилась.\n"},
        {"not written", folder / "missing" / "deeper", 0, 0, "Cannot write the workbook "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.workbooks > 0) fs::create_directories(c.exportFolder);
        CResultsDlg::SetExportFolder(QString::fromStdString(c.exportFolder.string()));
        CProblemStore store;
        OneStepProblem(store);
        CModalScript script;
        // What the user reads of a workbook no program took, or of one not written.
        script.SetMessageLook([&c](QWidget& box, const CModalRecord&) {
            SaveWindowPicture(&box, QStringLiteral("excel_message_%1")
                                        .arg(QString::fromUtf8(c.name).replace(' ', '_')));
        });
        RunResults(
            script, store,
            [](CResultsDlg& dialog) {
                Press(dialog, CResultsDlg::IDC_AUTO);
                Press(dialog, CResultsDlg::IDC_EXCEL);
                // The export changes neither the run nor the window.
                EXPECT_EQ(dialog.Run().Snapshots().size(), 2u);
                EXPECT_TRUE(dialog.IsItemEnabled(CResultsDlg::IDC_EXCEL));
            },
            [&](CModalScript& s) {
                if (c.urlAnswer != 0) s.Url(c.urlAnswer);
                if (c.messageStart != nullptr) s.Message();
            });

        std::vector<fs::path> written;
        if (fs::exists(c.exportFolder)) {
            for (const auto& entry : fs::directory_iterator(c.exportFolder))
                written.push_back(entry.path());
        }
        ASSERT_EQ(written.size(), c.workbooks);
        const auto urls = script.Records(CModalRecord::Kind::Url);
        if (c.workbooks > 0) {
            const std::string name = written[0].filename().string();
            EXPECT_EQ(name.rfind("quarvex-", 0), 0u) << name;
            EXPECT_EQ(written[0].extension(), ".xlsx");
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(QUrl(urls[0].text).toLocalFile(),
                      QString::fromStdString(written[0].string()));
        } else {
            EXPECT_TRUE(urls.empty());
        }
        const auto messages = Messages(script);
        if (c.messageStart == nullptr) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            const std::string text = platform::FromQ(messages[0].text);
            EXPECT_EQ(text.rfind(c.messageStart, 0), 0u) << text;
            if (c.workbooks > 0) {
                // The second line says where the workbook is.
                EXPECT_NE(text.find("\n"), std::string::npos);
                EXPECT_NE(text.find(written[0].string()), std::string::npos) << text;
            }
        }
        EXPECT_EQ(script.Unscripted(), 0);
    }
}

TEST(ResultsWindow, ExcelIsOffWithoutSpreadsheetOutput) {
    CProblemStore store;
    OneStepProblem(store);
    const CRunSettings settings{.m_bExcelOutput = false};
    CModalScript script;
    RunResults(script, store, settings, [](CResultsDlg& dialog) {
        EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_EXCEL));
        Press(dialog, CResultsDlg::IDC_AUTO);
        EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_EXCEL));
        EXPECT_TRUE(dialog.Run().Snapshots().empty());
    });
    EXPECT_TRUE(script.Records(CModalRecord::Kind::Url).empty());
}

// Where "Excel" puts its workbooks: the documents folder when the user has one (the one the
// desktop's folder settings name, as xdg-user-dir DOCUMENTS says), else the home folder, where
// the user finds it again (never the temporary folder); never a folder that does not exist.
TEST(ResultsWindow, ExportFolderIsTheDocumentsFolderOrTheHomeFolder) {
    const fs::path home = fs::path(LP_BINARY_DIR) / "test-output" / "results_window_home";
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));

    const QString withoutDocuments = CResultsDlg::ExportFolder();
    fs::create_directories(home / "Documents");
    const QString withDocuments = CResultsDlg::ExportFolder();
    CResultsDlg::SetExportFolder(QStringLiteral("/somewhere/else"));
    const QString chosen = CResultsDlg::ExportFolder();
    CResultsDlg::SetExportFolder(QString());
    // A documents folder of another name, set in the desktop's folder settings.
    fs::create_directories(home / "Документы");
    {
        std::ofstream dirs(home / ".config" / "user-dirs.dirs");
        dirs << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n";
    }
    const QString named = CResultsDlg::ExportFolder();

    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_EQ(fs::path(withoutDocuments.toStdString()), home);
    EXPECT_EQ(fs::path(withDocuments.toStdString()), home / "Documents");
    EXPECT_EQ(fs::path(named.toStdString()), home / "Документы");
    EXPECT_EQ(chosen, QStringLiteral("/somewhere/else"));
}

// A Netlib instance whose values run to dozens of digits: the cells show each value at the
// column's width with the whole text as the tool tip, the log keeps every digit, and the answer's
// box wraps the long plan within the screen.
TEST(ResultsWindow, ValuesOfManyDigitsStayWholeAndTheBoxFitsTheScreen) {
    auto read = ReadProblemFile(std::string(LP_SOURCE_DIR) + "/tests/data/netlib/blend.txt",
                                CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read));
    CProblemStore store;
    Build(store, std::get<CTypedProblem>(read));
    CModalScript script;
    QRect boxGeometry;
    QString shownText;
    script.SetMessageLook([&](QWidget& box, const CModalRecord&) {
        boxGeometry = box.frameGeometry();
        if (auto* field = box.findChild<QPlainTextEdit*>()) shownText = field->toPlainText();
        SaveWindowPicture(&box, "results_window_long_values_answer");
    });
    std::string log;
    RunResults(script, store, [&](CResultsDlg& dialog) {
        Press(dialog, CResultsDlg::IDC_RESULT);
        log = LogText(dialog);
        auto& grid = *dialog.GetItem<CGridCtrl>(CResultsDlg::IDC_GRID);
        // The longest value in sight in the column of the right-hand sides, beyond 64 bits:
        // clipped in its cell, whole in the tool tip.
        int row = 1;
        for (int r = 1; r <= 12 && grid.CellRect(r, 1).isValid(); ++r)
            if (grid.GetItemText(r, 1).size() > grid.GetItemText(row, 1).size()) row = r;
        const QString value = grid.GetItemText(row, 1);
        EXPECT_GT(value.size(), 30) << value.toStdString();
        const QPoint at = grid.viewport()->mapFrom(&grid, grid.CellRect(row, 1).center());
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        QApplication::processEvents();
        EXPECT_EQ(QToolTip::text(), value);
        SaveWindowPicture(&dialog, "results_window_long_values");
    });
    const std::vector<CModalRecord> messages = Messages(script);
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = platform::FromQ(messages[0].text);
    EXPECT_NE(text.find("f(x*)= -10443121751772688244793857993479840235857/"
                        "338928695466753487149843750000000000000"),
              std::string::npos)
        << text;
    EXPECT_NE(log.find(text.substr(text.find("x* ="))), std::string::npos);
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(boxGeometry.width(), screen.width()) << "the answer's box is wider than the screen";
    EXPECT_LE(boxGeometry.height(), screen.height())
        << "the answer's box is taller than the screen";
    EXPECT_EQ(shownText.toStdString(), QString(messages[0].text).remove('\r').toStdString())
        << "the box does not show the whole text";
}

namespace {

// Whether the last line of the log is shown whole in its view.
bool LastLogLineInView(CMultiLineEdit& log) {
    QTextCursor end(log.document());
    end.movePosition(QTextCursor::End);
    const QRect line = log.cursorRect(end);
    return line.top() >= 0 && line.bottom() <= log.viewport()->height();
}

// The newest line of the log ("Выбран ключевой элемент …", "Получен оптимальный план …") is in
// view after every press, however long the log has grown: by "Авто", by "Результат", and on a run
// that ends in many optima, whose answer is the longest.
TEST(ResultsWindow, TheNewestLogLineIsInViewAfterEveryPress) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        std::vector<int> presses;
    };
    // Max 3x1 + 2x2 + 4x3 with four constraints, one of them >=: slack and artificial variables and
    // several steps, so that the log outgrows its view.
    const CTypedProblem steps = Typed("Max",
                                      {{"1", "1", "2", "<=", "4"},
                                       {"2", "0", "3", "<=", "5"},
                                       {"2", "1", "3", "<=", "7"},
                                       {"1", "1", "0", ">=", "1"}},
                                      {"3", "2", "4"});
    const std::vector<Case> cases = {
        {"Авто to the end",
         steps,
         {CResultsDlg::IDC_AUTO, CResultsDlg::IDC_AUTO, CResultsDlg::IDC_AUTO,
          CResultsDlg::IDC_AUTO, CResultsDlg::IDC_AUTO}},
        {"Результат", steps, {CResultsDlg::IDC_RESULT}},
        {"many optima", ManyOptimaExample(), {CResultsDlg::IDC_AUTO, CResultsDlg::IDC_AUTO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProblemStore store;
        Build(store, c.problem);
        CModalScript script;
        RunResults(
            script, store,
            [&](CResultsDlg& dialog) {
                auto* log = dialog.GetItem<CMultiLineEdit>(CResultsDlg::IDC_ACTIONS);
                ASSERT_NE(log, nullptr);
                EXPECT_TRUE(LastLogLineInView(*log)) << "at opening";
                for (const int button : c.presses) {
                    if (!dialog.IsItemEnabled(button)) break;
                    Press(dialog, button);
                    EXPECT_TRUE(LastLogLineInView(*log)) << "after " << button << ":\n"
                                                         << LogText(dialog);
                }
                SaveWindowPicture(
                    &dialog,
                    QStringLiteral("results_window_newest_line_%1").arg(&c - cases.data()));
            },
            [](CModalScript& s) { s.Message(); });
    }
}

}  // namespace

namespace {

// A dense problem a student can type, 98 x 98 with ten-digit values of both signs: its run to the
// end in exact numbers takes far longer than the window waits before it shows its progress.
CTypedProblem DenseTenDigitProblem() {
    std::uint64_t seed = 98;
    auto next = [&seed](bool positive) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint64_t value = 1000000000ull + (seed >> 20) % 1147483647ull;  // 32 bits
        return (positive || (seed >> 13) % 2 == 0 ? "" : "-") + std::to_string(value);
    };
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 98; ++i) {
        std::vector<std::string> row;
        for (int j = 0; j < 98; ++j) row.push_back(next(false));
        row.push_back("<=");
        row.push_back(next(true));
        rows.push_back(row);
    }
    std::vector<std::string> costs;
    for (int j = 0; j < 98; ++j) costs.push_back(next(false));
    return Typed("Max", rows, costs);
}

// What the window shows of its run.
struct WindowState {
    CSnapshot grid;
    std::string log;
    Buttons buttons;
    int tableaux;
    std::size_t snapshots;
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(CResultsDlg& dialog) {
    return {GridTexts(*dialog.GetItem<CGridCtrl>(CResultsDlg::IDC_GRID)), LogText(dialog),
            ButtonStates(dialog), dialog.Run().Tableaux(), dialog.Run().Snapshots().size()};
}

// After a stopped "Результат": the window as `before`, its log with `stops` lines of the stop
// more.
void ExpectStopped(CResultsDlg& dialog, const WindowState& before, int stops) {
    WindowState now = StateOf(dialog);
    ASSERT_EQ(now.log.substr(0, before.log.size()), before.log);
    const std::string added = now.log.substr(before.log.size());
    const std::string line = "Остановлено: «Результат», таблица 1 без изменений";
    int found = 0;
    for (std::size_t at = added.find(line); at != std::string::npos; at = added.find(line, at + 1))
        ++found;
    EXPECT_EQ(found, stops) << added;
    now.log = before.log;
    EXPECT_EQ(now, before);
}

// Watches a command from the window's event loop while it runs: once its progress panel is up and
// it has finished `steps` steps, `act` runs once.
class CRunWatcher {
public:
    CRunWatcher(CResultsDlg& dialog, int steps, std::function<void()> act) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &dialog, steps, act] {
            if (m_acted || !dialog.IsCommandRunning() || dialog.ProgressPanel() == nullptr ||
                !dialog.ProgressPanel()->isVisible() || dialog.StepsDone() < steps)
                return;
            m_acted = true;
            act();
        });
        m_timer.start(10);
    }
    bool Acted() const { return m_acted; }

private:
    QTimer m_timer;
    bool m_acted = false;
};

}  // namespace

// A long "Результат" runs off the window's thread: the window shows the panel with the tables done
// and "Стоп", keeps repainting and resizing, has its other buttons off, and "Стоп" ends the command
// with the table, the counters and the buttons as before the press and a line in the log. The command can then
// be given again.
TEST(ResultsWindow, LongResultShowsProgressAndStopLeavesTheRunAsBefore) {
    CProblemStore store;
    Build(store, DenseTenDigitProblem());
    CModalScript script;
    RunResults(script, store, [&](CResultsDlg& dialog) {
        dialog.resize(900, 520);
        QApplication::processEvents();
        const WindowState before = StateOf(dialog);
        Buttons during{};
        QString text;
        bool stopOn = false, panelOverGrid = false;
        QSize resized;
        CRunWatcher watcher(dialog, 2, [&] {
            during = ButtonStates(dialog);
            text = dialog.ProgressText();
            stopOn = dialog.StopButton()->isVisible() && dialog.StopButton()->isEnabled();
            // The window stays live: it resizes and the panel follows the grid.
            dialog.resize(1000, 600);
            QApplication::processEvents();
            resized = dialog.size();
            const QWidget* grid = dialog.GetDlgItem(CResultsDlg::IDC_GRID);
            const QRect panel = dialog.ProgressPanel()->geometry();
            panelOverGrid = grid->geometry().contains(panel) &&
                            std::abs(panel.center().x() - grid->geometry().center().x()) <= 1;
            SaveWindowPicture(&dialog, "results_window_long_result_progress");
            SaveWindowPicture(dialog.ProgressPanel(), "results_window_progress_panel");
            QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
        });
        Press(dialog, CResultsDlg::IDC_RESULT);
        ASSERT_TRUE(watcher.Acted()) << "the command ended before its progress showed";
        EXPECT_EQ(during, (Buttons{false, false, false, false}));
        EXPECT_TRUE(stopOn);
        // "Пройдено таблиц: N", and ", идёт шаг N+1" while the panel was read inside a step:
        // which of the two is a matter of timing, the numbers never are.
        const QRegularExpression progress(
            QStringLiteral("^Пройдено таблиц: (\\d+)(, идёт шаг (\\d+))?$"));
        const QRegularExpressionMatch read = progress.match(text);
        ASSERT_TRUE(read.hasMatch()) << text.toStdString();
        if (read.hasCaptured(3)) {
            EXPECT_EQ(read.captured(3).toInt(), read.captured(1).toInt() + 1) << text.toStdString();
        }
        EXPECT_EQ(resized, QSize(1000, 600));
        EXPECT_TRUE(panelOverGrid);
        EXPECT_FALSE(dialog.IsCommandRunning());
        EXPECT_FALSE(dialog.ProgressPanel()->isVisible());
        ExpectStopped(dialog, before, 1);
        EXPECT_EQ(dialog.Run().Outcome(), CRunOutcome::Open);
        SaveWindowPicture(&dialog, "results_window_long_result_stopped");

        // "Результат" is still there to press; stopped again, at once, still nothing changes.
        CRunWatcher again(dialog, 0, [&] { dialog.StopButton()->click(); });
        Press(dialog, CResultsDlg::IDC_RESULT);
        EXPECT_TRUE(again.Acted());
        ExpectStopped(dialog, before, 2);
    });
    EXPECT_TRUE(Messages(script).empty());
    EXPECT_EQ(script.Unscripted(), 0);
}

namespace {

// Counts the paint events a widget gets while `counting` holds.
class CPaintCounter : public QObject {
public:
    CPaintCounter(QWidget& widget, std::function<bool()> counting)
        : m_counting(std::move(counting)) {
        widget.installEventFilter(this);
    }
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_counting()) ++m_paints;
        return false;
    }

private:
    std::function<bool()> m_counting;
    int m_paints = 0;
};

}  // namespace

// "Результат" on the densest problem the editor takes (98 rows of 98 variables, signed
// coefficients): the window stays live while the engine steps on its thread, which is held at
// two of its steps until the window has done what a user would see it do: the progress panel
// shown and painted with the tables done, then its count moved on, and a resize taken. The answer
// box comes at the end, and no sensitivity report is computed until "Анализ" asks for one.
TEST(ResultsWindow, DenseResultKeepsTheWindowLiveAndLeavesTheReportUntilAsked) {
    auto read =
        ReadProblemFile(std::string(LP_SOURCE_DIR) + "/bench/quarvex_engine/dense_signed_98x98.txt",
                        CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read));
    CProblemStore store;
    Build(store, std::get<CTypedProblem>(read));
    CModalScript script;
    bool analysed = false;
    RunResults(
        script, store,
        [&](CResultsDlg& dialog) {
            dialog.resize(900, 520);
            QApplication::processEvents();
            ASSERT_FALSE(dialog.Run().Record().IsSensitivityComputed());
            // What the window's thread has seen; the engine's thread waits for it at its steps.
            std::atomic<int> seen{0};  // 1: the panel shown and painted; 2: its count moved on
            QString firstText, laterText;
            QSize resized;
            CPaintCounter panelPaints(*dialog.ProgressPanel(),
                                      [&dialog] { return dialog.IsCommandRunning(); });
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!dialog.IsCommandRunning() || !dialog.ProgressPanel()->isVisible()) return;
                if (seen == 0 && panelPaints.Paints() > 0 &&
                    dialog.ProgressText().startsWith(QStringLiteral("Пройдено таблиц"))) {
                    firstText = dialog.ProgressText();
                    dialog.resize(1000, 600);
                    QApplication::processEvents();
                    resized = dialog.size();
                    SaveWindowPicture(&dialog, "results_window_dense_result_progress");
                    seen = 1;
                } else if (seen == 1 && dialog.ProgressText() != firstText) {
                    laterText = dialog.ProgressText();
                    seen = 2;
                }
            });
            watch.start(5);
            int workerSteps = 0;
            dialog.Run().SetTableListener([&](const CProblemStore&) {
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) return;
                ++workerSteps;
                const int waitFor = workerSteps == 2 ? 1 : workerSteps == 6 ? 2 : 0;
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::milliseconds(lp_test::kEventWaitMs);
                while (seen < waitFor && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            Press(dialog, CResultsDlg::IDC_RESULT);
            watch.stop();
            EXPECT_GT(workerSteps, 6);
            EXPECT_EQ(seen.load(), 2) << "the window did not show the run going on";
            EXPECT_EQ(resized, QSize(1000, 600));
            EXPECT_NE(laterText, firstText);
            const std::vector<CModalRecord> boxes = Messages(script);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("План оптимален")))
                << boxes[0].text.toStdString();
            EXPECT_EQ(dialog.Run().Outcome(), CRunOutcome::Unique);
            EXPECT_TRUE(dialog.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
            EXPECT_FALSE(dialog.Run().Record().IsSensitivityComputed())
                << "the report was computed without being asked for";
            script.Dialog([&](CDialog& sensitivity) {
                analysed = true;
                sensitivity.EndDialog(platform::kCancel);
            });
            Press(dialog, CResultsDlg::IDC_ANALYSIS);
            EXPECT_TRUE(analysed);
            EXPECT_TRUE(dialog.Run().Record().IsSensitivityComputed());
        },
        [](CModalScript& answers) { answers.Message(); });
    EXPECT_EQ(script.Unscripted(), 0);
}

// Closing the window while a command runs asks nothing: the command stops, the window closes
// once the engine's thread has ended, and the store keeps the table the run had before the press.
TEST(ResultsWindow, ClosingDuringALongCommandStopsItAndKeepsTheStore) {
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "close box");
        CProblemStore store;
        Build(store, DenseTenDigitProblem());
        CModalScript script;
        std::string tableBefore;
        bool closedInRun = false;
        std::string basisBefore;
        script.Dialog([&](CDialog& d) {
            auto& dialog = dynamic_cast<CResultsDlg&>(d);
            QApplication::processEvents();
            for (int r = 0; r <= store.m_nEquations + 1; ++r)
                for (int c = 0; c <= store.m_nColumns + 1; ++c)
                    tableBefore += store.m_table[r][c].ToString() + " ";
            for (int i = 1; i <= store.m_nEquations; ++i)
                basisBefore += std::to_string(store.m_basis[i]) + " ";
            CRunWatcher watcher(dialog, 1, [&] {
                if (byEsc)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    dialog.close();
                closedInRun = dialog.IsCommandRunning();
            });
            Press(dialog, CResultsDlg::IDC_RESULT);
            EXPECT_TRUE(watcher.Acted());
        });
        CResultsDlg dialog(store);
        EXPECT_EQ(dialog.DoModal(), platform::kCancel);
        EXPECT_TRUE(closedInRun) << "the window closed before the command stopped";
        std::string tableAfter, basisAfter;
        for (int r = 0; r <= store.m_nEquations + 1; ++r)
            for (int c = 0; c <= store.m_nColumns + 1; ++c)
                tableAfter += store.m_table[r][c].ToString() + " ";
        for (int i = 1; i <= store.m_nEquations; ++i)
            basisAfter += std::to_string(store.m_basis[i]) + " ";
        EXPECT_EQ(tableAfter, tableBefore);
        EXPECT_EQ(basisAfter, basisBefore);
        EXPECT_EQ(script.Unscripted(), 0);
        EXPECT_TRUE(Messages(script).empty());
    }
}
namespace {

// Every control of a dialog lies inside its client area, no two of the shown ones overlap, and no
// grid cell is narrower than its text.
void ExpectTidy(CDialog& dialog) {
    const QRect client = dialog.GetClientRect();
    std::vector<std::pair<int, QRect>> shown;
    for (int id : dialog.ItemIds()) {
        if (dialog.GetDlgItem(id)->isHidden()) continue;
        const QRect r = dialog.ItemRect(id);
        EXPECT_TRUE(client.contains(r)) << id;
        for (const auto& [other, rect] : shown)
            EXPECT_FALSE(r.intersects(rect)) << id << " " << other;
        shown.emplace_back(id, r);
        if (auto* grid = dynamic_cast<CGridCtrl*>(dialog.GetDlgItem(id))) {
            const QFontMetrics metrics(grid->font());
            for (int row = 0; row < grid->GetRowCount(); ++row)
                for (int col = 0; col < grid->GetColumnCount(); ++col)
                    EXPECT_LE(metrics.horizontalAdvance(grid->GetItemText(row, col)) + 8,
                              grid->GetColumnWidth(col))
                        << grid->GetItemString(row, col);
        }
    }
}

CSnapshot GridOf(CDialog& dialog, int id) { return GridTexts(*dialog.GetItem<CGridCtrl>(id)); }

}  // namespace

// "Анализ" is off until the run ends with an optimum, then opens the sensitivity report: both
// tables in the number mode with the captions of the run, the note of a degenerate optimum, and
// both tables onto the clipboard by "Копировать" and by Ctrl+C. A step by hand off the optimum
// turns it off again.
TEST(ResultsWindow, AnalysisShowsTheSensitivityReportOfTheOptimum) {
    struct Case {
        const char* picture;
        int mode;
        CTypedProblem problem;
        bool degenerate;
    } cases[] = {
        {"sensitivity_window_captions", 0,
         [] {
             CTypedProblem p =
                 Typed("Max", {{"4", "2", "<=", "60"}, {"2", "4", "<=", "48"}}, {"8", "6"});
             p.m_columnCaptions = {"Столы", "Стулья", "Запас"};
             return p;
         }(),
         false},
        {"sensitivity_window_decimals_degenerate", 1,
         Typed("Max",
               {{"1", "0", "<=", "2"},
                {"0", "1", "<=", "2"},
                {"1", "1", "<=", "4"},
                {"-1", "-1", ">=", "-9"}},
               {"1", "1"}),
         true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CProblemStore store;
        const CRunSettings settings{.m_nNumberMode = c.mode};
        Build(store, c.problem);
        CModalScript script;
        bool analysed = false;
        int keyRow = 0, keyColumn = 0;
        RunResults(
            script, store, settings,
            [&](CResultsDlg& dialog) {
                EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
                while (dialog.IsItemEnabled(CResultsDlg::IDC_AUTO)) {
                    EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
                    Press(dialog, CResultsDlg::IDC_AUTO);
                }
                ASSERT_TRUE(dialog.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
                ExpectTidy(dialog);
                SaveWindowPicture(&dialog, QString::fromUtf8(c.picture) + "_results");
                Press(dialog, CResultsDlg::IDC_ANALYSIS);
                // A step by hand on a negative entry of a row with a value leaves the plans: no
                // optimum, no report.
                const CProblemStore& table = dialog.Run().Store();
                for (int r = 1; r <= table.m_nEquations && keyRow == 0; ++r)
                    for (int k = 1; k <= table.m_nColumns && keyRow == 0; ++k)
                        if (table.m_table[r][k + 1] < CFraction(0) &&
                            table.m_table[r][1] > CFraction(0)) {
                            keyRow = r;
                            keyColumn = k;
                        }
                ASSERT_NE(keyRow, 0);
                Press(dialog, CResultsDlg::IDC_MANUAL);
                EXPECT_FALSE(dialog.IsItemEnabled(CResultsDlg::IDC_ANALYSIS));
                Press(dialog, CResultsDlg::IDC_ANALYSIS);  // disabled: opens nothing
            },
            [&](CModalScript& s) {
                s.Message();
                s.Dialog([&](CDialog& window) {
                    analysed = true;
                    EXPECT_EQ(window.GetWindowText(), QStringLiteral("Анализ чувствительности"));
                    EXPECT_EQ(window.GetOwner()->windowTitle(), QStringLiteral("Результаты"));
                    // The report of the run of the results window that owns this one.
                    const std::optional<CSensitivity>& report =
                        dynamic_cast<CResultsDlg*>(window.GetOwner())->Run().Sensitivity();
                    ASSERT_TRUE(report.has_value());
                    const CSensitivityTables tables = SensitivityTables(store, c.mode, *report);
                    EXPECT_EQ(GridOf(window, CSensitivityDlg::IDC_CONSTRAINTS),
                              tables.m_constraints);
                    EXPECT_EQ(GridOf(window, CSensitivityDlg::IDC_VARIABLES), tables.m_variables);
                    // The note names the table and plan the report reads, then says whether
                    // the optimum is degenerate.
                    EXPECT_FALSE(window.GetDlgItem(CSensitivityDlg::IDC_NOTE)->isHidden());
                    EXPECT_FALSE(tables.m_strTable.empty());
                    EXPECT_EQ(platform::FromQ(window.GetDlgItemText(CSensitivityDlg::IDC_NOTE)),
                              c.degenerate ? tables.m_strTable + "\n" + kDegenerateOptimumText
                                           : tables.m_strTable);
                    ExpectTidy(window);
                    SaveWindowPicture(&window, c.picture);

                    const QString text = QString::fromStdString(SensitivityTabText(tables));
                    QGuiApplication::clipboard()->clear();
                    Press(window, CSensitivityDlg::IDC_COPY);
                    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
                    QGuiApplication::clipboard()->clear();
                    QWidget* grid = window.GetDlgItem(CSensitivityDlg::IDC_VARIABLES);
                    grid->setFocus();
                    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
                    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);

                    // Resized, the grids share the height and the buttons keep to the corner.
                    window.resize(window.width() + 120, window.height() - 60);
                    QApplication::processEvents();
                    ExpectTidy(window);
                    SaveWindowPicture(&window, QString::fromUtf8(c.picture) + "_resized");
                    Press(window, platform::kCancel);
                });
                s.Dialog([&](CDialog& size) {
                    KeyElement(QString::number(keyRow), QString::number(keyColumn), true)(size);
                });
            });
        EXPECT_TRUE(analysed);
        EXPECT_EQ(script.Unscripted(), 0);
        EXPECT_EQ(script.Pending(), 0);
    }
}

// At an optimum the workbook of "Excel" ends with the sheet of the sensitivity report.
TEST(ResultsWindow, ExcelAtTheOptimumAddsTheSensitivitySheet) {
    const CExportFolder folder("results_window_analysis");
    CResultsDlg::SetExportFolder(QString::fromStdString(folder.path.string()));
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    RunResults(
        script, store,
        [](CResultsDlg& dialog) {
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_EXCEL);  // before the end: the tableaux only
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_EXCEL);
        },
        [](CModalScript& s) { s.Url(platform::kUrlOpened).Message().Url(platform::kUrlOpened); });
    // The workbooks in the order they were written, as they were handed to the desktop.
    const auto opened = script.Records(CModalRecord::Kind::Url);
    ASSERT_EQ(opened.size(), 2u);
    const std::string first = QUrl(opened[0].text).toLocalFile().toStdString();
    const std::string second = QUrl(opened[1].text).toLocalFile().toStdString();
    EXPECT_EQ(XlsxSheetNames(first), std::vector<std::string>{"Симплекс-таблицы"});
    EXPECT_EQ(XlsxSheetNames(second),
              (std::vector<std::string>{"Симплекс-таблицы", "Анализ чувствительности"}));
}

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// "Отчёт" writes the handout of the run so far, in the kind the chosen name asks for; a name of
// another kind is refused with a message, and a file that cannot be written is reported.
TEST(ResultsWindow, HandoutButtonSavesTheRunSoFar) {
    const fs::path folder = fs::path(LP_BINARY_DIR) / "test-output" / "results_window_handout";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const QString html = QString::fromStdString((folder / "run.html").string());
    const QString tex = QString::fromStdString((folder / "run.tex").string());
    const QString other = QString::fromStdString((folder / "run.txt").string());
    const QString noName = QString::fromStdString((folder / "plain").string());
    { std::ofstream(folder / "ro.tex") << "old"; }
    fs::permissions(folder / "ro.tex", fs::perms::owner_read | fs::perms::group_read);
    const QString readOnly = QString::fromStdString((folder / "ro.tex").string());

    CProblemStore store;
    ArtificialProblem(store);
    CModalScript script;
    bool enabledAfterResult = false;
    RunResults(
        script, store,
        [&](CResultsDlg& dialog) {
            EXPECT_TRUE(dialog.IsItemEnabled(CResultsDlg::IDC_HANDOUT));
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // run.html: after one step
            Press(dialog, CResultsDlg::IDC_RESULT);   // disabled: nothing happens
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_AUTO);
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // run.tex: at the end
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // run.txt: refused
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // plain: becomes plain.html
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // ro.tex: reported
            Press(dialog, CResultsDlg::IDC_HANDOUT);  // cancelled
            enabledAfterResult = dialog.IsItemEnabled(CResultsDlg::IDC_HANDOUT);
            SaveWindowPicture(&dialog, "results_window_handout");
        },
        [&](CModalScript& s) {
            s.File(html);
            s.Message();  // the answer of the run
            s.File(tex);
            s.File(other);
            s.Message();
            s.File(noName);
            s.File(readOnly);
            s.Message(platform::kYes);  // "Заменить его?"
            s.Message();
            s.FileCancel();
        });
    EXPECT_TRUE(enabledAfterResult);
    EXPECT_EQ(script.Unscripted(), 0);
    EXPECT_EQ(script.Pending(), 0);

    const std::string page = ReadFile(folder / "run.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // After one step: two tables, the first with its key element, and no answer yet.
    EXPECT_NE(page.find("Таблица 2"), std::string::npos);
    EXPECT_EQ(page.find("Таблица 3"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"key\">2</td>"), std::string::npos);
    EXPECT_NE(page.find("ответа ещё нет"), std::string::npos);
    // The problem as typed comes from the editor; a window opened without it starts at the
    // canonical form.
    EXPECT_EQ(page.find("Условия задачи"), std::string::npos);
    EXPECT_NE(page.find("Каноническая форма"), std::string::npos);

    const std::string latex = ReadFile(folder / "run.tex");
    EXPECT_NE(latex.find("\\documentclass"), std::string::npos);
    EXPECT_NE(latex.find("Бесконечное множество оптимальных планов"), std::string::npos);
    EXPECT_NE(latex.find("-2M-1"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "plain.html"));
    EXPECT_FALSE(fs::exists(folder / "run.txt"));
    EXPECT_EQ(ReadFile(folder / "ro.tex"), "old");

    const std::vector<CModalRecord> messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("(.html) или файл LaTeX (.tex)")));
    EXPECT_EQ(messages[1].caption, QStringLiteral("Сохранить как"));
    EXPECT_TRUE(messages[3].text.endsWith(QStringLiteral(": the file is read-only.")))
        << messages[3].text.toStdString();
}

TEST(ResultsWindow, HandoutButtonStaysUnderExcelWhenResized) {
    CProblemStore store;
    OneStepProblem(store);
    CModalScript script;
    RunResults(script, store, [](CResultsDlg& dialog) {
        const QRect excel = dialog.ItemRect(CResultsDlg::IDC_EXCEL);
        const QRect handout = dialog.ItemRect(CResultsDlg::IDC_HANDOUT);
        EXPECT_EQ(handout.left(), excel.left());
        EXPECT_EQ(handout.width(), excel.width());
        EXPECT_GT(handout.top(), excel.bottom());
        EXPECT_LE(handout.bottom(), dialog.GetClientRect().bottom());
        dialog.resize(dialog.width() + 120, dialog.height() + 60);
        QApplication::processEvents();
        EXPECT_EQ(dialog.ItemRect(CResultsDlg::IDC_HANDOUT), handout.translated(0, 60));
        SaveWindowPicture(&dialog, "results_window_handout_resized");
    });
}
