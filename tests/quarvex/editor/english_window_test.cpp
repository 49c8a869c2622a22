// Every window and dialog of quarvex under English: the editor with its menus and small dialogs,
// the About box, the file dialogs' captions, the save question and the file-error boxes, the
// results window through every way a run ends with its boxes, the key-element dialog, the
// sensitivity window and the graphical window. Each window's visible texts (caption, labels,
// buttons, group boxes, menus and their items, tool tips, grid cells and headers, combo items, the
// log, the progress panel's texts) and each box's caption, text and buttons are read; a Cyrillic
// letter in any of them, apart from what the user typed, is a text left untranslated. Pictures of
// the windows are saved with "_en" after the names of their Russian twins.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <string>

#include "editor_fixture.h"
#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/about_dlg.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/graphical/graphical_dlg.h"
#include "quarvex/plane/plane_layout.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/results/results_dlg.h"
#include "quarvex/results/sensitivity_dlg.h"
#include "support/languages.h"
#include "support/pictures.h"

using namespace platform;

namespace {

const QString kExamples = QStringLiteral(LP_SOURCE_DIR "/examples/");

// The Russian texts among those a window shows, one line each ("" when there is none): `where`
// says which widget shows it.
class CRussianTexts {
public:
    void Check(const QString& where, const QString& text) {
        if (lp_test::HasCyrillic(text))
            m_found += where.toStdString() + ": \"" + text.toStdString() + "\"\n";
    }

    // Every text of the window and of its widgets, shown now or once they are shown (a hidden
    // progress panel, a disabled button).
    void CheckWindow(QWidget& window) {
        const QString name = window.windowTitle();
        Check(QStringLiteral("caption"), name);
        for (QWidget* w : window.findChildren<QWidget*>()) {
            const QString at = name + QStringLiteral(" / ") + w->metaObject()->className() +
                               QLatin1Char(' ') + w->objectName();
            Check(at + QStringLiteral(" tool tip"), w->toolTip());
            Check(at + QStringLiteral(" status tip"), w->statusTip());
            if (auto* label = qobject_cast<QLabel*>(w)) Check(at, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w)) Check(at, button->text());
            if (auto* box = qobject_cast<QGroupBox*>(w)) Check(at, box->title());
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                Check(at, edit->text());
                Check(at, edit->placeholderText());
            }
            if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) Check(at, edit->toPlainText());
            if (auto* edit = qobject_cast<QTextEdit*>(w)) Check(at, edit->toPlainText());
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i) Check(at, combo->itemText(i));
            if (auto* grid = dynamic_cast<CGridCtrl*>(w))
                for (int r = 0; r < grid->GetRowCount(); ++r)
                    for (int c = 0; c < grid->GetColumnCount(); ++c)
                        Check(at + QStringLiteral(" (%1,%2)").arg(r).arg(c),
                              grid->GetItemText(r, c));
            if (auto* bar = qobject_cast<QMenuBar*>(w)) {
                for (QAction* top : bar->actions()) {
                    Check(at + QStringLiteral(" menu"), top->text());
                    if (top->menu() == nullptr) continue;
                    for (QAction* item : top->menu()->actions()) {
                        Check(at + QStringLiteral(" menu item"), item->text());
                        Check(at + QStringLiteral(" menu item tip"), item->toolTip());
                    }
                }
            }
        }
    }

    // The caption and text of every box and the caption of every dialog and file dialog the
    // script saw.
    void CheckRecords(const CModalScript& script) {
        for (const CModalRecord& record : script.Records()) {
            Check(QStringLiteral("caption of a modal run"), record.caption);
            if (record.kind == CModalRecord::Kind::Message)
                Check(QStringLiteral("box \"%1\"").arg(record.caption), record.text);
        }
    }

    // Each box the script answers from now on, as a person would see it (its buttons too), also
    // in a picture: prefix_1_en.png, prefix_2_en.png...
    void CheckBoxes(CModalScript& script, const QString& prefix) {
        auto count = std::make_shared<int>(0);
        script.SetMessageLook([this, prefix, count](QWidget& box, const CModalRecord&) {
            CheckWindow(box);
            SaveWindowPicture(&box, QStringLiteral("%1_%2").arg(prefix).arg(++*count));
        });
    }

    const std::string& Found() const { return m_found; }

private:
    std::string m_found;
};

class EnglishWindows : public ::testing::Test {
protected:
    void SetUp() override { m_dir = std::make_unique<QTemporaryDir>(); }
    // A problem file in a folder of the test's own.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    lp_test::ScopedLanguage m_english{"en"};
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Opens a problem file through "Open", as a user does.
void Open(CModalScript& script, CQuarvexDlg& editor, const QString& path) {
    script.File(path);
    wt::ClickMenu(editor, CQuarvexDlg::ID_FILE_OPEN);
}

}  // namespace

// The editor, its menus and every dialog its menu opens, with the boxes they show: a size out of
// range, a number that is not whole, a width out of range, a bound not chosen, the save question.
TEST_F(EnglishWindows, EditorAndItsDialogs) {
    CModalScript script;
    CRussianTexts russian;
    russian.CheckBoxes(script, QStringLiteral("english_editor_box"));
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        russian.CheckWindow(e);
        SaveWindowPicture(&e, QStringLiteral("editor_empty"));
        const auto inDialog = [&](int command, const QString& picture,
                                  const std::function<void(CDialog&)>& act) {
            script.Dialog([&, picture](CDialog& d) {
                russian.CheckWindow(d);
                SaveWindowPicture(&d, picture);
                if (act) act(d);
                if (d.IsRunning()) d.EndDialog(kCancel);
            });
            wt::ClickMenu(e, command);
        };
        inDialog(CQuarvexDlg::ID_MATRIX_SIZE, QStringLiteral("size_dialog"), [&](CDialog& d) {
            script.Message();
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, QStringLiteral("0"));
            wt::ClickButton(d, kOk);
            script.Message();
            wt::TypeIntoEdit(d, CSizeDlg::IDC_EQ_EDIT, QStringLiteral("two"));
            wt::ClickButton(d, kOk);
        });
        inDialog(CQuarvexDlg::ID_COLUMN_CAPTIONS, QStringLiteral("captions_dialog"), {});
        inDialog(CQuarvexDlg::ID_OTHER_SETTINGS, QStringLiteral("settings_dialog"),
                 [&](CDialog& d) {
                     script.Message();
                     wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, QStringLiteral("5"));
                     wt::ClickButton(d, kOk);
                 });
        inDialog(CQuarvexDlg::ID_ABOUT, QStringLiteral("about_box"), {});
        Open(script, e, kExamples + QStringLiteral("textbook_max.txt"));
        inDialog(CQuarvexDlg::ID_MAKE_DUAL, QStringLiteral("bounds_dialog"), [&](CDialog& d) {
            auto& grid = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
            russian.CheckWindow(d);
            wt::TypeIntoCell(grid, 1, 1, QStringLiteral("?"));
            script.Message();
            wt::ClickButton(d, kOk);
        });
        // "Examples…" opens the open dialog in the examples' folder.
        script.FileCancel();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_EXAMPLES);
        // Typed work not saved: the question before the editor closes.
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, QStringLiteral("5"));
        script.Message(kNo);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    russian.CheckRecords(script);
    EXPECT_EQ(russian.Found(), "");
    // Every box the scenario asks for was shown: two for the size, one for the width, one for the
    // bound, the question.
    EXPECT_EQ(script.Records(CModalRecord::Kind::Message).size(), 5u);
    EXPECT_EQ(script.Unscripted(), 0);
}

// Each menu of the editor as it opens, before and after the dual is built (which greys "Column
// captions"), and the editor with the dual.
TEST_F(EnglishWindows, MenusAndTheDual) {
    CModalScript script;
    CRussianTexts russian;
    const auto openMenu = [&](CQuarvexDlg& e, int command, const QString& picture) {
        QMenu* menu = nullptr;
        for (QAction* top : e.GetMenuBar()->actions())
            if (top->menu() != nullptr && top->menu()->actions().contains(e.MenuAction(command)))
                menu = top->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(e.GetMenuBar(), Qt::LeftButton, {},
                          e.GetMenuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, lp_test::kEventWaitMs));
        russian.CheckWindow(*menu);
        SaveWindowPicture(menu, picture);
        menu->hide();
    };
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        openMenu(e, CQuarvexDlg::ID_FILE_OPEN, QStringLiteral("keyboard_file_menu"));
        openMenu(e, CQuarvexDlg::ID_MATRIX_SIZE, QStringLiteral("editor_settings_menu"));
        openMenu(e, CQuarvexDlg::ID_MAKE_DUAL, QStringLiteral("editor_problem_menu"));
        openMenu(e, CQuarvexDlg::ID_ABOUT, QStringLiteral("editor_help_menu"));
        Open(script, e, kExamples + QStringLiteral("textbook_max.txt"));
        SaveWindowPicture(&e, QStringLiteral("editor_typed_problem"));
        script.Dialog([](CDialog& d) { wt::ClickButton(d, kOk); });
        wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
        ASSERT_TRUE(e.Problem().m_bDual);
        russian.CheckWindow(e);
        SaveWindowPicture(&e, QStringLiteral("editor_dual"));
        openMenu(e, CQuarvexDlg::ID_MATRIX_SIZE, QStringLiteral("editor_dual_settings_menu"));
        script.Message(kNo);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    russian.CheckRecords(script);
    EXPECT_EQ(russian.Found(), "");
    EXPECT_EQ(script.Unscripted(), 0);
}

// The boxes of files: a file that is no problem, a save as MPS, the question before an existing
// file is replaced, a problem with an empty cell.
TEST_F(EnglishWindows, FileBoxes) {
    const QString broken = Write(QStringLiteral("broken.txt"), "two by two\n");
    const QString existing = Write(QStringLiteral("existing.txt"), "");
    CModalScript script;
    CRussianTexts russian;
    russian.CheckBoxes(script, QStringLiteral("english_file_box"));
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.File(broken).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        Open(script, e, kExamples + QStringLiteral("textbook_max.txt"));
        script.File(m_dir->filePath(QStringLiteral("problem.mps"))).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        script.File(existing).Message(kNo).FileCancel();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, QString());
        script.Message();
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        script.Message(kNo);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    russian.CheckRecords(script);
    EXPECT_EQ(russian.Found(), "");
    EXPECT_EQ(script.Records(CModalRecord::Kind::Message).size(), 5u);
    EXPECT_EQ(script.Unscripted(), 0);
}

// The results window through every way a run ends: its grid, log, buttons and progress panel at
// the start and at the end, the boxes of the end, the key-element dialog and a key element it
// refuses, the sensitivity window at an optimum, the save dialog of the handout.
TEST_F(EnglishWindows, ResultsWindowThroughEveryEnd) {
    const QString smallM = Write(QStringLiteral("small_m.txt"), "1 1\n2 = 2\nmax\n-20000\n");
    struct Case {
        const char* name;
        QString file;
        QString manual;  // a key element "row,column" taken by hand first, or nothing
        bool refused;    // the key element is refused with a box
        bool optimum;    // the run ends at an optimum, whose sensitivity window opens
    } cases[] = {
        {"unique", kExamples + QStringLiteral("textbook_max.txt"), {}, false, true},
        {"many", kExamples + QStringLiteral("many_optima.txt"), {}, false, true},
        {"unbounded", kExamples + QStringLiteral("unbounded.txt"), {}, false, false},
        {"artificial", kExamples + QStringLiteral("no_plan.txt"), {}, false, false},
        {"small_m", smallM, {}, false, false},
        // A key element in the wrong row leaves the table without a plan.
        {"not_a_plan", kExamples + QStringLiteral("textbook_max.txt"), QStringLiteral("2,1"), false,
         false},
        // A key element of value zero is refused; the run goes on to the optimum.
        {"refused_key", kExamples + QStringLiteral("textbook_max.txt"), QStringLiteral("1,4"), true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        CRussianTexts russian;
        const QString name = QString::fromUtf8(c.name);
        russian.CheckBoxes(script, QStringLiteral("english_results_box_") + name);
        bool analysed = false;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Open(script, e, c.file);
            script.Dialog([&](CDialog& d) {
                russian.CheckWindow(d);
                SaveWindowPicture(&d, QStringLiteral("results_from_editor_") + name);
                if (c.name == std::string("unique")) {
                    // The panel of a long command, shown for a look at its texts.
                    auto& results = static_cast<CResultsDlg&>(d);
                    results.ProgressPanel()->show();
                    results.ProgressPanel()->raise();
                    SaveWindowPicture(results.ProgressPanel(),
                                      QStringLiteral("results_window_progress_panel"));
                    results.ProgressPanel()->hide();
                }
                if (!c.manual.isEmpty()) {
                    const QStringList at = c.manual.split(QLatin1Char(','));
                    script.Dialog([&](CDialog& key) {
                        russian.CheckWindow(key);
                        SaveWindowPicture(&key, QStringLiteral("size_dialog_key_element"));
                        wt::TypeIntoEdit(key, CSizeDlg::IDC_EQ_EDIT, at[0]);
                        wt::TypeIntoEdit(key, CSizeDlg::IDC_VAR_EDIT, at[1]);
                        wt::ClickButton(key, kOk);
                    });
                    if (c.refused) script.Message();
                    wt::ClickButton(d, CResultsDlg::IDC_MANUAL);
                }
                for (int i = 0; i < 3 && d.IsItemEnabled(CResultsDlg::IDC_RESULT); ++i) {
                    script.Message();
                    wt::ClickButton(d, CResultsDlg::IDC_RESULT);
                }
                russian.CheckWindow(d);
                SaveWindowPicture(&d, QStringLiteral("results_window_end_") + name);
                if (d.IsItemEnabled(CResultsDlg::IDC_ANALYSIS)) {
                    script.Dialog([&](CDialog& sensitivity) {
                        russian.CheckWindow(sensitivity);
                        SaveWindowPicture(&sensitivity, QStringLiteral("sensitivity_window"));
                        analysed = true;
                        sensitivity.EndDialog(kCancel);
                    });
                    wt::ClickButton(d, CResultsDlg::IDC_ANALYSIS);
                }
                script.FileCancel();
                wt::ClickButton(d, CResultsDlg::IDC_HANDOUT);
                d.EndDialog(kCancel);
            });
            wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        russian.CheckRecords(script);
        EXPECT_EQ(russian.Found(), "");
        EXPECT_EQ(analysed, c.optimum);
        // Every end has its box, and nothing else asked for an answer it was not given.
        EXPECT_FALSE(script.Records(CModalRecord::Kind::Message).empty());
        EXPECT_EQ(script.Unscripted(), 0);
        EXPECT_EQ(script.Pending(), 0);
    }
}

// The graphical window: its caption, button and notice, the texts its picture draws (heading,
// legend, axes, the notice of an empty set), and the box of a picture that cannot be saved.
TEST_F(EnglishWindows, GraphicalWindow) {
    for (const char* example : {"textbook_max.txt", "no_plan.txt", "unbounded.txt"}) {
        SCOPED_TRACE(example);
        CModalScript script;
        CRussianTexts russian;
        russian.CheckBoxes(script, QStringLiteral("english_graphical_box"));
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            Open(script, e, kExamples + QString::fromUtf8(example));
            wt::ClickMenu(e, CQuarvexDlg::ID_GRAPHICAL);
            CGraphicalDlg* window = e.GraphicalWindow();
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            russian.CheckWindow(*window);
            ASSERT_NE(window->Picture(), nullptr);
            const CPlaneLayout layout = window->Picture()->Layout(QSizeF(window->Canvas()->size()));
            const auto check = [&russian](const char* where, const std::string& text) {
                russian.Check(QString::fromUtf8(where), QString::fromStdString(text));
            };
            check("heading", layout.objective.text);
            for (const CPlacedText& line : layout.outcome) check("outcome", line.text);
            for (const CLegendCell& cell : layout.legend.cells) check("legend", cell.entry.text);
            check("axis", layout.axis1.text);
            check("axis", layout.axis2.text);
            if (layout.emptyNotice) check("empty set", layout.emptyNotice->text);
            SaveWindowPicture(window,
                              QStringLiteral("graphical_window_") +
                                  QString::fromUtf8(example).section(QLatin1Char('.'), 0, 0));
            // A folder that is not there, then a name of another kind.
            script.File(m_dir->filePath(QStringLiteral("no/such/folder/p.png"))).Message();
            window->OnSavePicture();
            script.File(m_dir->filePath(QStringLiteral("p.bmp"))).Message();
            window->OnSavePicture();
            window->close();
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        russian.CheckRecords(script);
        EXPECT_EQ(russian.Found(), "");
        EXPECT_EQ(script.Records(CModalRecord::Kind::Message).size(), 2u);
    }
}
