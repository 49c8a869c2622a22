// The forms of simplex, run for real on the offscreen platform: menus chosen and buttons pressed
// with the mouse, cells typed into, modal showings and message boxes answered through the window
// layer's seams. Every window a test opens is saved as a picture. Each test runs in both
// languages, the forms made afresh in each: the program's own texts are read in the language the
// test runs in (TextOf), and the pictures of the English run are name_en.png.
#include "simplex/forms/data_form.h"
#include "simplex/forms/main_form.h"
#include "simplex/forms/op_form.h"
#include "simplex/forms/opt_form.h"
#include "simplex/forms/splash_form.h"
#include "simplex/forms/start_up.h"
#include "simplex/platform/application.h"
#include "simplex/platform/controls.h"
#include "simplex/platform/main_menu.h"
#include "simplex/platform/progress_panel.h"
#include "simplex/platform/spin_edit.h"
#include "simplex/platform/status_bar.h"
#include "simplex/platform/string_grid.h"
#include "simplex/solver/two_searches.h"
#include "support/event_wait.h"
#include "support/focus_walk.h"
#include "support/pictures.h"
#include "support/languages.h"
#include "support/scoped_language.h"
#include "texts/texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <clocale>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const QString kExampleSolution = QStringLiteral(" X°=( 5 ;  2 ;  0 )   ,   F(X°)= 13");

// A text of the program as each language has it; a test expects the one of the language it runs
// in.
struct TextOf {
    const char* russian;
    const char* english;
    std::string s() const { return lp::texts::IsSourceLanguage() ? russian : english; }
    QString q() const { return QString::fromStdString(s()); }
};

const TextOf kBasicSearch{" Поиск опорного решения :", " Search for a basic solution :"};
const TextOf kOptimalSearch{" Поиск оптимального решения :", " Search for the optimal solution :"};
const TextOf kInfeasible{"  Задача не допустима ", "  The problem is infeasible "};
const TextOf kUnsolvable{"  Задача не разрешима ", "  The problem is unsolvable "};
const TextOf kOutOfMemory{"Ошибка памяти", "Out of memory"};

QStringList GridRow(const TStringGrid& grid, int row) {
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col) {
        cells << grid.Cells(col, row);
    }
    return cells;
}

// A result window that shows nothing: one empty cell and empty panels, but for the last panel's
// line why, when a run left the window empty.
void ExpectEmpty(const TResultForm& form, const QString& why = {}) {
    SCOPED_TRACE(form.Caption().toStdString());
    EXPECT_EQ(form.Monitor->ColCount(), 1);
    EXPECT_EQ(form.Monitor->RowCount(), 1);
    EXPECT_EQ(form.Monitor->FixedRows(), 0);
    EXPECT_EQ(form.Monitor->Cells(0, 0), QString());
    const int last = form.MyStatus->PanelCount() - 1;
    for (int panel = 0; panel < form.MyStatus->PanelCount(); ++panel) {
        EXPECT_EQ(form.MyStatus->PanelText(panel), panel == last ? why : QString())
            << "panel " << panel;
    }
}

const TextOf kNoPlanLine{
    "  Плана нет: задача не допустима, оптимальное решение не искалось ",
    "  No plan: the problem is infeasible, no optimal solution was searched for "};

std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const QString& line : AnswerForm->Monitor->Lines()) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

void ClickButton(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Selects a cell with the mouse.
void ClickCell(TStringGrid* grid, int col, int row) {
    const QRect cell = grid->CellRect(col, row);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Key presses for every character of `text`, Cyrillic ones included.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Types `text` into a cell of an editable grid, replacing what it held, and ends the edit.
void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text) {
    ClickCell(grid, col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid->Editor());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the text from the box and closes it once the key has been handled.
    QTRY_VERIFY(grid->Editor() == nullptr);
    ASSERT_EQ(grid->Cells(col, row), text);
}

// Chooses an item of the main window's menu with the mouse: the menu title, then the item.
void ChooseMenu(TMenuItem* menu, TMenuItem* item, const QString& picture = {}) {
    QMenuBar* bar = AnswerForm->MainMenu1->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu->Action()).center());
    QMenu* popup = menu->Menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    if (!picture.isEmpty()) {
        SaveWindowPicture(popup, picture);
    }
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      popup->actionGeometry(item->Action()).center());
}

// A stop of a walk by Tab: the control that holds the focus and, in a grid, its current cell.
struct FocusStop {
    QWidget* control = nullptr;
    int row = -1, col = -1;
    bool operator==(const FocusStop&) const = default;
};

std::string Describe(const FocusStop& stop) {
    if (stop.control == nullptr) return "nothing";
    std::string text = stop.control->metaObject()->className();
    if (const auto* button = qobject_cast<const QAbstractButton*>(stop.control))
        text += " \"" + button->text().toStdString() + "\"";
    if (stop.row >= 0)
        text += " (" + std::to_string(stop.row) + "," + std::to_string(stop.col) + ")";
    return text;
}

using lp_test::TabControls;
using lp_test::HasCyrillic;

FocusStop StopOf(QWidget& form, const std::vector<QWidget*>& controls) {
    FocusStop stop;
    for (QWidget* w = form.focusWidget(); w != nullptr && w != &form; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end()) {
            stop.control = w;
            break;
        }
    if (auto* grid = qobject_cast<QAbstractItemView*>(stop.control)) {
        stop.row = grid->currentIndex().row();
        stop.col = grid->currentIndex().column();
    }
    return stop;
}

// Brings the form to the front and waits until the keys go to its focus widget.
void Activate(TForm& form) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << "the form did not become active";
    ASSERT_TRUE(
        QTest::qWaitFor([&form] { return QApplication::focusWidget() == form.focusWidget(); },
                        lp_test::kEventWaitMs))
        << "the keyboard focus did not move to the form";
}

// Ctrl+Tab and F6 leave a grid from a cell in its middle for the control Tab reaches after its
// last cell, Ctrl+Shift+Tab and Shift+F6 for the one Shift+Tab reaches before its first; in an
// editable grid also while a text is being typed into the cell, which keeps the text. `stops` are
// those of a walk by Tab, in which each grid's cells come one after the other.
void ExpectLeaveKeysLeaveEachGrid(TForm& form, const std::vector<FocusStop>& stops) {
    const std::size_t n = stops.size();
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    const Key keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
        {"F6", Qt::Key_F6, Qt::NoModifier, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, false},
    };
    for (std::size_t i = 0; i < n; ++i) {
        auto* grid = dynamic_cast<TStringGrid*>(stops[i].control);
        // Each grid once, from the stop that begins its run of cells.
        if (grid == nullptr || stops[(i + n - 1) % n].control == grid) continue;
        std::size_t cells = 0;
        while (cells < n && stops[(i + cells) % n].control == grid) ++cells;
        if (cells == n) continue;  // nothing else to go to
        const FocusStop cell = stops[(i + cells / 2) % n];
        const QWidget* next = stops[(i + cells) % n].control;
        const QWidget* previous = stops[(i + n - 1) % n].control;
        const bool editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        for (const Key& key : keys)
            for (const bool typing : {false, true}) {
                if (typing && !editable) continue;
                SCOPED_TRACE(std::string(key.name) + (typing ? " while typing" : "") + " from " +
                             Describe(cell));
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentIndex(grid->model()->index(cell.row, cell.col));
                const int row = cell.row + grid->FixedRows();
                const QString before = grid->Cells(cell.col, row);
                if (typing) {
                    QTest::keyClick(grid, Qt::Key_F2);
                    auto* editor = qobject_cast<QLineEdit*>(grid->Editor());
                    ASSERT_NE(editor, nullptr);
                    editor->selectAll();
                    TypeText(editor, QStringLiteral("7"));
                }
                QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
                QCoreApplication::processEvents();
                EXPECT_EQ(grid->Editor(), nullptr);
                const FocusStop at = StopOf(form, TabControls(form));
                EXPECT_EQ(at.control, key.forward ? next : previous) << "at " << Describe(at);
                if (typing) {
                    EXPECT_EQ(grid->Cells(cell.col, row), QStringLiteral("7"));
                    grid->SetCells(cell.col, row, before);
                }
            }
    }
}

// Tab from `first` walks every control of the form and comes back, Shift+Tab through the same
// stops the other way round, and the leave keys leave each grid; the stops Tab went through.
std::vector<FocusStop> ExpectWalkReachesEveryControl(TForm& form, QWidget* first) {
    SCOPED_TRACE(form.Caption().toStdString());
    first->setFocus(Qt::OtherFocusReason);
    std::vector<FocusStop> stops = lp_test::ExpectWalkReachesEveryControl(form, StopOf, Describe);
    ExpectLeaveKeysLeaveEachGrid(form, stops);
    first->setFocus(Qt::OtherFocusReason);
    return stops;
}

// Each button, each label with a partner control and each menu title has an access key ('&' before
// the letter, in either case), none the same in one form. One line per fault ("" when none).
std::string AccessKeyFaults(QWidget& form) {
    return lp_test::AccessKeyFaults(form, [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
    });
}

// The whole screen as the user sees it: each visible form drawn with a plain frame and caption at
// its place, back to front.
QString SaveScreenPicture(const QString& name, const std::vector<TForm*>& forms) {
    QImage screen(Screen->Width(), Screen->Height(), QImage::Format_RGB32);
    screen.fill(QColor(0, 96, 128));
    QPainter painter(&screen);
    for (TForm* form : forms) {
        if (!form->Visible()) {
            continue;
        }
        const QRect frame(form->Left(), form->Top(), form->Width(), form->Height());
        painter.fillRect(frame, QColor(10, 36, 106));
        painter.setPen(Qt::white);
        painter.drawText(frame.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, form->Caption());
        painter.drawPixmap(form->Left() + kFrameWidth / 2,
                           form->Top() + kFrameHeight - kFrameWidth / 2, form->grab());
    }
    painter.end();
    const QString path = PicturePath(name);
    screen.save(path);
    return path;
}

// The language a test runs in, as its parameter.
std::string LanguageName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

class SimplexWindows : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Chosen before the forms are made: they take their texts when they are made.
        language.emplace(GetParam());
        SetMessageAnswerer([this](const TMessageRecord& record) {
            messages.push_back(record);
            return static_cast<int>(mrOk);
        });
        // The splash opened at start-up is closed with a click; other modal forms are answered by
        // what the test put into `onDataForm`.
        SetModalAnswerer([this](TForm& form) {
            if (&form == Form1) {
                splashShown = true;
                if (splashKey != 0)
                    QTest::keyClick(Form1, static_cast<Qt::Key>(splashKey));
                else
                    QTest::mouseClick(Form1->Image1, Qt::LeftButton, Qt::NoModifier,
                                      QPoint(300, 300));
            } else if (&form == DataForm) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(DataForm));
                if (onDataForm) {
                    onDataForm();
                }
                if (DataForm->Visible()) DataForm->Close();
            }
        });
        CreateSimplexForms();
    }

    void TearDown() override {
        DestroySimplexForms();
        SetModalAnswerer({});
        SetMessageAnswerer({});
        language.reset();
    }

    // Shows the main window as the program's start does; the splash opens in front and is closed.
    void StartUp() {
        AnswerForm->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AnswerForm));
        QTRY_VERIFY(splashShown);
    }

    // "Файл" -> "Исходные данные", with `fill` acting on the data form before it is closed.
    void RunFromMenu(std::function<void()> fill) {
        onDataForm = std::move(fill);
        ChooseMenu(AnswerForm->FileItem, AnswerForm->DataItem);
        onDataForm = nullptr;
    }

    // Shows the box that `open` brings up as the program shows it (no answerer), hands it to
    // `look` once it is on screen, and closes it with its OK button.
    static void WithShownBox(const std::function<void()>& open,
                             const std::function<void(QMessageBox&)>& look) {
        SetMessageAnswerer({});
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (seen || box == nullptr || !box->isVisible()) return;
            seen = true;
            look(*box);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok != nullptr)
                ClickButton(ok);
            else
                box->done(QMessageBox::Ok);
        });
        poll.start(10);
        open();
        poll.stop();
        EXPECT_TRUE(seen) << "no box was shown";
    }

    std::optional<lp_test::ScopedLanguage> language;
    std::vector<TMessageRecord> messages;
    std::function<void()> onDataForm;
    bool splashShown = false;
    int splashKey = 0;  // the key that closes the splash; 0: a click on the picture
};

// Esc and Enter close the splash; Esc on the data form closes it as its close box does, and the
// run starts.
TEST_P(SimplexWindows, EscAndEnterCloseTheSplashAndEscClosesTheDataForm) {
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key);
        splashKey = key;
        splashShown = false;
        DestroySimplexForms();
        CreateSimplexForms();
        StartUp();
        EXPECT_FALSE(Form1->Visible()) << "the key left the splash open";
    }
    bool escClosed = false;
    RunFromMenu([&] {
        ClickButton(DataForm->Button1);
        QTest::keyClick(DataForm, Qt::Key_Escape);
        escClosed = !DataForm->Visible();
    });
    EXPECT_TRUE(escClosed) << "Esc left the data form open";
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_THAT(LogLines(), ElementsAre(kBasicSearch.s(), " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13",
                                        kOptimalSearch.s(), " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13"));
}

// Every menu title and item of the main window has its own access key ('&' before the letter)
// and keeps its text; F10 opens "Файл", Esc closes the open menu and never the window, and a
// letter in the open menu chooses its item. Real key events.
TEST_P(SimplexWindows, MenusOpenFromTheKeyboardAndEscClosesOnlyTheMenu) {
    StartUp();
    QMenuBar* bar = AnswerForm->MainMenu1->Bar();
    QStringList texts;
    for (QAction* top : bar->actions()) {
        texts << top->text();
        QStringList keys;
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator()) continue;
            texts << item->text();
            const qsizetype at = item->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << item->text().toStdString();
            const QString key = item->text().mid(at + 1, 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << item->text().toStdString();
            keys << key;
        }
    }
    EXPECT_EQ(texts.join(QLatin1Char('|')).remove(QLatin1Char('&')),
              (TextOf{"Файл|Исходные данные|Выход|Окна|Опорное решение|"
                      "Оптимальное решение|Справка|О программе",
                      "File|Problem data|Exit|Windows|Basic solution|Optimal solution|Help|About"}
                   .q()));
    for (const QString& t : texts) EXPECT_EQ(t.count(QLatin1Char('&')), 1) << t.toStdString();

    AnswerForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(AnswerForm));
    QTest::keyClick(AnswerForm, Qt::Key_F10);
    QMenu* file = AnswerForm->FileItem->Menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, lp_test::kEventWaitMs))
        << "F10 opened no menu";
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, lp_test::kEventWaitMs));
    if (QApplication::focusWidget() == bar) QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(AnswerForm->Visible()) << "Esc in the menu closed the window";

    // Alt+Ф opens "Файл" again; "И" chooses "Исходные данные", which opens the data form (Alt+F
    // and "P" in English).
    const bool russian = lp::texts::IsSourceLanguage();
    const char16_t fileKey = russian ? u'ф' : u'f';
    const char16_t dataKey = russian ? u'и' : u'p';
    bool dataFormOpened = false;
    onDataForm = [&] { dataFormOpened = true; };
    const auto press = [](QWidget* w, char16_t letter, Qt::KeyboardModifiers modifiers) {
        const QString text(QChar{letter});
        const auto key = static_cast<Qt::Key>(QChar(letter).toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, w, key, text, modifiers);
    };
    press(AnswerForm, fileKey, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, lp_test::kEventWaitMs))
        << "Alt+" << QString(QChar{fileKey}).toStdString() << " opened no menu";
    press(file, dataKey, Qt::NoModifier);
    QTRY_VERIFY(dataFormOpened);
    onDataForm = nullptr;
    EXPECT_TRUE(AnswerForm->Visible());
}

// The keyboard reaches every control of the main window and of both result windows after a run,
// both ways round, and their menu titles and buttons have access keys of their own.
TEST_P(SimplexWindows, TabAndShiftTabReachEveryControlOfTheMainAndResultForms) {
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    ASSERT_TRUE(OpForm->Visible());
    ASSERT_TRUE(OptForm->Visible());
    for (TForm* form : {static_cast<TForm*>(AnswerForm), static_cast<TForm*>(OpForm),
                        static_cast<TForm*>(OptForm)}) {
        SCOPED_TRACE(form->Caption().toStdString());
        ASSERT_NO_FATAL_FAILURE(Activate(*form));
        EXPECT_EQ(AccessKeyFaults(*form), "");
        ASSERT_FALSE(TabControls(*form).empty());
        ExpectWalkReachesEveryControl(*form, TabControls(*form).front());
    }
    EXPECT_THAT(messages, IsEmpty());
}

TEST_P(SimplexWindows, StartUpLaysTheWindowsOutAsThreeBandsAndCentresTheDataForm) {
    StartUp();
    const int w = Screen->Width();
    const int band = Screen->Height() / 3;
    struct Bounds {
        TForm* form;
        int left, top, width, height;
    };
    for (const Bounds& b : {Bounds{AnswerForm, 0, 0, w, band}, Bounds{OpForm, 0, band, w, band},
                            Bounds{OptForm, 0, 2 * band, w, band}}) {
        SCOPED_TRACE(b.form->Caption().toStdString());
        EXPECT_EQ(b.form->Left(), b.left);
        EXPECT_EQ(b.form->Top(), b.top);
        EXPECT_EQ(b.form->Width(), b.width);
        EXPECT_EQ(b.form->Height(), b.height);
    }
    EXPECT_EQ(DataForm->Left(), w / 2 - 466 / 2);
    EXPECT_EQ(DataForm->Top(), Screen->Height() / 2 - 339 / 2);
    EXPECT_EQ(Application->MainForm(), AnswerForm);
    EXPECT_EQ(AnswerForm->Caption(), (TextOf{"Симплекс метод", "Simplex method"}.q()));
    EXPECT_FALSE(OpForm->Visible());
    EXPECT_FALSE(OptForm->Visible());
}

TEST_P(SimplexWindows, ExampleRunFromTheMenuFillsBothWindowsTheLogAndBothPanels) {
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });

    EXPECT_THAT(messages, IsEmpty());
    EXPECT_THAT(LogLines(), ElementsAre(kBasicSearch.s(), " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13",
                                        kOptimalSearch.s(), " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13"));
    EXPECT_TRUE(OpForm->Visible());
    EXPECT_TRUE(OptForm->Visible());
    EXPECT_EQ(OpForm->MyStatus->PanelText(1), kExampleSolution);
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), kExampleSolution);

    const TStringGrid& op = *OpForm->Monitor;
    EXPECT_EQ(op.ColCount(), 9);
    EXPECT_EQ(op.RowCount(), 12);
    EXPECT_EQ(op.FixedRows(), 1);
    EXPECT_EQ(GridRow(op, 0), QString("B C A0 A1 A2 A3 A4 A5 O").split(' '));
    EXPECT_EQ(GridRow(op, 1), QString("A4 -1 3 1 -1 1 1 0 3").split(' '));
    EXPECT_EQ(GridRow(op, 2), QString("A5 -1 0 2 -5 -1 0 1 0").split(' '));
    EXPECT_EQ(GridRow(op, 3), QString("D Z= -3 -3 6 0 0 0 _").split(' ').replaceInStrings("_", ""));
    EXPECT_EQ(GridRow(op, 4), QStringList(9, QString()));
    EXPECT_EQ(op.Cells(0, 9), QStringLiteral("A2"));
    EXPECT_EQ(op.Cells(0, 10), QStringLiteral("A1"));
    const TStringGrid& opt = *OptForm->Monitor;
    EXPECT_EQ(opt.ColCount(), 7);
    EXPECT_EQ(opt.RowCount(), 4);
    EXPECT_EQ(GridRow(opt, 3), QString("D Z= 13 0 0 5 _").split(' ').replaceInStrings("_", ""));

    SaveWindowPicture(AnswerForm, QStringLiteral("simplex_main_after_example"));
    SaveWindowPicture(OpForm, QStringLiteral("simplex_basic_after_example"));
    SaveWindowPicture(OptForm, QStringLiteral("simplex_optimal_after_example"));
    SaveScreenPicture(QStringLiteral("simplex_screen_after_example"),
                      {AnswerForm, OpForm, OptForm});
}

TEST_P(SimplexWindows, TaskRunShowsEveryTableauWithItsOwnRows) {
    StartUp();
    RunFromMenu([] {
        ClickButton(DataForm->Button2);
        SaveWindowPicture(DataForm, QStringLiteral("simplex_data_task"));
    });
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_EQ(OpForm->MyStatus->PanelText(1),
              QStringLiteral(" X°=( 1.5 ;  0 ;  0.5 ;  1 ;  0 ;  0 ;  0 )   ,   F(X°)= 4.5"));
    EXPECT_EQ(OptForm->MyStatus->PanelText(1),
              QStringLiteral(" X°=( 0 ;  3 ;  0 ;  0 ;  4 ;  0 ;  0 )   ,   F(X°)= 12"));
    // Six tableaux of four rows with a blank row between them, under the header.
    EXPECT_EQ(OpForm->Monitor->RowCount(), 1 + 6 * 4 + 5);
    EXPECT_EQ(OptForm->Monitor->RowCount(), 1 + 3 * 4 + 2);
    // Every row is drawn 20 high, the fixed header row too.
    for (const TStringGrid* grid : {OpForm->Monitor, OptForm->Monitor}) {
        EXPECT_EQ(grid->horizontalHeader()->height(), 20);
        for (int row = 1; row < grid->RowCount(); ++row) {
            EXPECT_EQ(grid->rowHeight(row - 1), 20) << "grid row " << row;
        }
    }
    // No text is cut at its column's edge (0.666666666666667 cut short reads as another number),
    // and no column is narrower than 50.
    for (const TStringGrid* grid : {OpForm->Monitor, OptForm->Monitor}) {
        const QFontMetrics metrics(grid->font());
        for (int col = 0; col < grid->ColCount(); ++col) {
            EXPECT_GE(grid->ColWidths(col), 50);
            for (int row = 0; row < grid->RowCount(); ++row) {
                const QString text = grid->Cells(col, row);
                EXPECT_LE(metrics.horizontalAdvance(text) + 6, grid->ColWidths(col))
                    << text.toStdString() << " in column " << col;
            }
        }
    }
    SaveScreenPicture(QStringLiteral("simplex_screen_after_task"), {AnswerForm, OpForm, OptForm});
}

TEST_P(SimplexWindows, InfeasibleProblemShowsOnlyTheBasicWindowAndEmptiesTheOptimalOne) {
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button2); });
    ClickCell(OptForm->Monitor, 2, 1);
    ASSERT_FALSE(OptForm->MyStatus->PanelText(0).isEmpty());

    // One equation 0 * x1 = 3, typed over "Задание 2.6" while its optimal window stays open.
    RunFromMenu([] {
        DataForm->SpinEdit1->SetValue(1);
        DataForm->SpinEdit2->SetValue(1);
        TypeIntoCell(DataForm->MatrixA, 0, 0, QStringLiteral("0"));
        TypeIntoCell(DataForm->MatrixB, 0, 0, QStringLiteral("3"));
        TypeIntoCell(DataForm->MatrixC, 0, 0, QStringLiteral("1"));
    });

    EXPECT_THAT(messages, IsEmpty());
    EXPECT_THAT(LogLines(), ElementsAre(kBasicSearch.s(), kInfeasible.s()));
    EXPECT_EQ(OpForm->MyStatus->PanelText(1), kInfeasible.q());
    // The basic window shows the new run alone, nothing of the larger example.
    const TStringGrid& op = *OpForm->Monitor;
    EXPECT_EQ(op.ColCount(), 6);
    EXPECT_EQ(op.RowCount(), 3);
    EXPECT_EQ(GridRow(op, 1), QString("A2 -1 3 0 1 0").split(' '));
    EXPECT_EQ(GridRow(op, 2), QString("D Z= -3 0 0 _").split(' ').replaceInStrings("_", ""));
    EXPECT_TRUE(OpForm->Visible());
    EXPECT_EQ(OptTable, nullptr);
    // Nothing of "Задание 2.6" is left in the optimal window: no tableau, no answer, no cell;
    // its result panel says why it is empty.
    ExpectEmpty(*OptForm, kNoPlanLine.q());
    SaveScreenPicture(QStringLiteral("simplex_screen_after_infeasible"),
                      {AnswerForm, OpForm, OptForm});

    // Hidden, it shows the same empty grid when the window menu brings it back.
    OptForm->Hide();
    ChooseMenu(AnswerForm->WindowItem, AnswerForm->OptItem);
    EXPECT_TRUE(OptForm->Visible());
    ExpectEmpty(*OptForm, kNoPlanLine.q());
    SaveWindowPicture(OptForm, QStringLiteral("simplex_optimal_emptied_after_infeasible"));

    // The next feasible run fills it again.
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), kExampleSolution);
    EXPECT_EQ(OptForm->Monitor->RowCount(), 4);
}

TEST_P(SimplexWindows, UnboundedProblemReportsItAndRunsNoOptimalWindow) {
    StartUp();
    // x1 - 2 x2 = 0, maximise 3 x1 + 2 x2: the second search finds the objective unbounded.
    RunFromMenu([] {
        DataForm->SpinEdit2->SetValue(2);
        TypeIntoCell(DataForm->MatrixA, 0, 0, QStringLiteral("1"));
        TypeIntoCell(DataForm->MatrixA, 1, 0, QStringLiteral("-2"));
        TypeIntoCell(DataForm->MatrixB, 0, 0, QStringLiteral("0"));
        TypeIntoCell(DataForm->MatrixC, 0, 0, QStringLiteral("3"));
        TypeIntoCell(DataForm->MatrixC, 1, 0, QStringLiteral("2"));
    });
    ASSERT_THAT(messages, IsEmpty()) << messages[0].text.toStdString();
    EXPECT_THAT(LogLines(), ElementsAre(kBasicSearch.s(), " X°=( 0 ;  0 ) ", " F(X°)= 0",
                                        kOptimalSearch.s(), kUnsolvable.s()));
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), kUnsolvable.q());
    EXPECT_TRUE(OptForm->Visible());
}

// A cell that is not a number stops the run with a box in the run's language that names the cell
// (row first, as the status bar counts) and shows its text.
TEST_P(SimplexWindows, CellThatIsNotANumberStopsTheRunWithItsMessage) {
    struct Case {
        const char* name;
        int col;
        int row;
        TStringGrid* TDataForm::*grid;
        QString text;
        TextOf message;
    };
    const std::vector<Case> cases = {
        {"letters in A",
         1,
         1,
         &TDataForm::MatrixA,
         QStringLiteral("abc"),
         {"Ячейка ( 2 , 2 ) матрицы A: 'abc' не является числом.",
          "Cell ( 2 , 2 ) of matrix A: 'abc' is not a number."}},
        {"Cyrillic in C",
         2,
         0,
         &TDataForm::MatrixC,
         QStringLiteral("пять"),
         {"Ячейка ( 1 , 3 ) строки C: 'пять' не является числом.",
          "Cell ( 1 , 3 ) of row C: 'пять' is not a number."}},
        {"emptied B",
         0,
         0,
         &TDataForm::MatrixB,
         QString(),
         {"Ячейка ( 1 , 1 ) столбца B не заполнена: введите число.",
          "Cell ( 1 , 1 ) of column B is empty: type a number."}},
    };
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        OpForm->Hide();
        OptForm->Hide();
        RunFromMenu([&c] {
            ClickButton(DataForm->Button1);
            TStringGrid* grid = DataForm->*c.grid;
            if (c.text.isEmpty()) {
                grid->SetCells(c.col, c.row, QString());
            } else {
                TypeIntoCell(grid, c.col, c.row, c.text);
            }
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message.q());
        EXPECT_EQ(messages[0].caption, QStringLiteral("Simplex"));
        EXPECT_EQ(messages[0].icon, TMsgIcon::Error);
        EXPECT_THAT(LogLines(), IsEmpty());
        EXPECT_FALSE(OpForm->Visible());
        EXPECT_FALSE(OptForm->Visible());
        // The stopped run filled neither window: neither shows the earlier problem.
        ExpectEmpty(*OpForm);
        ExpectEmpty(*OptForm);
    }
}

// The cells read with the decimal sign of the user's locale; a number written with the other sign
// is refused with a box in the run's language that names the cell and shows the number as this
// locale writes it, under a locale with a decimal comma and under one with a point alike.
TEST_P(SimplexWindows, NumberWithTheOtherDecimalSignIsRefusedWithTheSignToUse) {
    struct Case {
        const char* locale;
        QString typed;
        TextOf message;
    };
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8",
         QStringLiteral("0.5"),
         {"Ячейка ( 2 , 2 ) матрицы A: '0.5' не является числом. Дробная часть "
          "отделяется запятой: 0,5",
          "Cell ( 2 , 2 ) of matrix A: '0.5' is not a number. The decimal separator is a comma: "
          "0,5"}},
        {"C",
         QStringLiteral("0,5"),
         {"Ячейка ( 2 , 2 ) матрицы A: '0,5' не является числом. Дробная часть "
          "отделяется точкой: 0.5",
          "Cell ( 2 , 2 ) of matrix A: '0,5' is not a number. The decimal separator is a point: "
          "0.5"}},
    };
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        OpForm->Hide();
        OptForm->Hide();
        if (std::setlocale(LC_NUMERIC, c.locale) == nullptr) {
            ADD_FAILURE() << "locale " << c.locale << " is not installed";
            continue;
        }
        messages.clear();
        RunFromMenu([&c] {
            ClickButton(DataForm->Button1);
            TypeIntoCell(DataForm->MatrixA, 1, 1, c.typed);
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message.q());
        EXPECT_EQ(messages[0].caption, QStringLiteral("Simplex"));
        EXPECT_EQ(messages[0].icon, TMsgIcon::Error);
        EXPECT_THAT(LogLines(), IsEmpty());
        // The same number written with the locale's own sign is read (typed into another cell: a
        // click on the focus cell would open it for editing at once).
        messages.clear();
        OpForm->Hide();
        OptForm->Hide();
        const QString own = QString(c.typed).replace(c.typed.contains(',') ? ',' : '.',
                                                     c.typed.contains(',') ? '.' : ',');
        RunFromMenu([&own] {
            ClickButton(DataForm->Button1);
            TypeIntoCell(DataForm->MatrixA, 2, 1, own);
        });
        EXPECT_THAT(messages, IsEmpty());
        EXPECT_THAT(LogLines(), Not(IsEmpty()));
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_P(SimplexWindows, RandomProblemOfTheLargestSizeFillsTheGridWithEveryTableau) {
    StartUp();
    RunFromMenu([] {
        DataForm->SpinEdit1->SetValue(50);
        DataForm->SpinEdit2->SetValue(50);
        ClickButton(DataForm->Button3);
    });
    EXPECT_THAT(messages, IsEmpty());
    ASSERT_NE(OpTable, nullptr);
    const TStringGrid& grid = *OpForm->Monitor;
    EXPECT_EQ(grid.ColCount(), 50 + 50 + 4);
    EXPECT_EQ(grid.RowCount(), OpTable->LastRow + OpTable->TableCount + 1);
    EXPECT_EQ(grid.Cells(0, grid.RowCount() - 1), QStringLiteral("D"));
    EXPECT_EQ(grid.Cells(1, grid.RowCount() - 1), QStringLiteral("Z="));
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("A51"));
    // Every column is wide enough for its texts: those of the first and the last tableau, and of
    // every 97th row between them (close to a million cells in all are too many to measure here).
    const QFontMetrics metrics(grid.font());
    const int tableauRows = 50 + 2;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (row > tableauRows && row < grid.RowCount() - tableauRows && row % 97 != 0) {
            continue;
        }
        for (int col = 0; col < grid.ColCount(); ++col) {
            const QString text = grid.Cells(col, row);
            ASSERT_LE(metrics.horizontalAdvance(text) + 6, grid.ColWidths(col))
                << text.toStdString() << " in column " << col << ", row " << row;
            ASSERT_EQ(grid.columnWidth(col), grid.ColWidths(col)) << "column " << col;
        }
    }
    SaveScreenPicture(QStringLiteral("simplex_screen_after_random_50"),
                      {AnswerForm, OpForm, OptForm});

    // At the end of the grid the last tableau is drawn, and a click selects its cells as anywhere.
    OpForm->Monitor->scrollToBottom();
    const int lastRow = grid.RowCount() - 1;
    ClickCell(OpForm->Monitor, 3, lastRow - 1);
    EXPECT_EQ(OpForm->MyStatus->PanelText(0), QStringLiteral(" ( %1 , 4 ) ").arg(lastRow));
    EXPECT_EQ(OpForm->Monitor->Row(), lastRow - 1);
    SaveWindowPicture(OpForm, QStringLiteral("simplex_basic_random_50_last_tableau"));

    // Scrolled to the right end, the basis column "B" is still at the left, each name beside the
    // row it names (in the optimal window too, when the second search ran).
    for (TResultForm* form :
         {static_cast<TResultForm*>(OpForm), static_cast<TResultForm*>(OptForm)}) {
        SCOPED_TRACE(form->Caption().toStdString());
        if (form->Monitor->ColCount() == 1) continue;
        TStringGrid* monitor = form->Monitor;
        monitor->scrollToTop();
        monitor->horizontalScrollBar()->setValue(monitor->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(monitor->horizontalScrollBar()->value(), 0);
        EXPECT_LT(monitor->columnViewportPosition(0), 0) << "column 0 scrolled away beneath";
        QTableView* fixed = monitor->FixedColumnView();
        ASSERT_NE(fixed, nullptr);
        EXPECT_TRUE(fixed->isVisible());
        EXPECT_EQ(fixed->x(), monitor->frameWidth());
        EXPECT_EQ(fixed->width(), monitor->ColWidths(0));
        EXPECT_EQ(fixed->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("B"));
        EXPECT_EQ(fixed->model()->index(0, 0).data().toString(), monitor->Cells(0, 1));
        // Down the grid the fixed column's rows stay level with the grid's.
        monitor->verticalScrollBar()->setValue(monitor->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        const int row = monitor->rowAt(monitor->viewport()->height() / 2);
        ASSERT_GE(row, 0);
        EXPECT_EQ(fixed->rowViewportPosition(row), monitor->rowViewportPosition(row));
        EXPECT_FALSE(fixed->isColumnHidden(0));
        EXPECT_TRUE(fixed->isColumnHidden(1));
        SaveWindowPicture(
            form, QStringLiteral("simplex_random_50_scrolled_right_") +
                      (form == OpForm ? QStringLiteral("basic") : QStringLiteral("optimal")));
    }
}

// A run that takes long shows the panel over the log with the tableaux made and "Стоп"; the
// windows stay live and the menu is off meanwhile. "Стоп" ends the run with the log and both result
// windows as they were before it; the next run of the same data then shows what an unstopped one
// does. The run's thread is held at its fourth tableau until the test has pressed "Стоп", so that
// the run is long on any machine.
TEST_P(SimplexWindows, LongRunShowsProgressAndStopLeavesTheWindowsAsBefore) {
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    const std::vector<std::string> logBefore = LogLines();
    const QStringList opBefore = GridRow(*OpForm->Monitor, 1);
    const int opRowsBefore = OpForm->Monitor->RowCount();
    const QString optPanelBefore = OptForm->MyStatus->PanelText(1);
    const simplex::TSimpTable* tableBefore = OpTable.get();

    std::atomic<bool> release{false};
    TAnswerForm::SetStepHook([&](int tableaux) {
        // Held until the test has seen the panel; a failing test lets it go after a minute.
        for (int wait = 0; tableaux >= 3 && !release && wait < 60000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    bool acted = false, menuOff = false, centred = false;
    QString text;
    QSize resized;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (acted || !AnswerForm->IsRunning() || !AnswerForm->Progress->Visible()) return;
        acted = true;
        text = AnswerForm->Progress->Text();
        menuOff = !AnswerForm->MainMenu1->Bar()->isEnabled();
        AnswerForm->SetBounds(0, 0, 700, 300);
        QApplication::processEvents();
        resized = QSize(AnswerForm->Width(), AnswerForm->Height());
        const QRect log = AnswerForm->Monitor->geometry();
        const QRect panel = AnswerForm->Progress->Frame()->geometry();
        centred = log.contains(panel) && std::abs(panel.center().x() - log.center().x()) <= 1 &&
                  std::abs(panel.center().y() - log.center().y()) <= 1;
        SaveWindowPicture(AnswerForm, QStringLiteral("simplex_main_long_run_progress"));
        SaveWindowPicture(AnswerForm->Progress->Frame(), QStringLiteral("simplex_progress_panel"));
        QTest::mouseClick(AnswerForm->Progress->StopButton(), Qt::LeftButton);
        release = true;
    });
    watcher.start(10);
    RunFromMenu([] {
        DataForm->SpinEdit1->SetValue(50);
        DataForm->SpinEdit2->SetValue(50);
        ClickButton(DataForm->Button3);
    });
    watcher.stop();
    TAnswerForm::SetStepHook({});
    release = true;

    ASSERT_TRUE(acted) << "the run ended before its progress showed";
    EXPECT_EQ(text,
              (TextOf{"Пройдено таблиц: 3, идёт шаг 4", "Tables passed: 3, taking step 4"}.q()));
    EXPECT_TRUE(menuOff);
    EXPECT_EQ(resized, QSize(700, 300));
    EXPECT_TRUE(centred) << "the panel did not follow the resized log";
    EXPECT_FALSE(AnswerForm->IsRunning());
    EXPECT_FALSE(AnswerForm->Progress->Visible());
    EXPECT_TRUE(AnswerForm->MainMenu1->Bar()->isEnabled());
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_EQ(LogLines(), logBefore);
    EXPECT_EQ(OpTable.get(), tableBefore);
    EXPECT_EQ(GridRow(*OpForm->Monitor, 1), opBefore);
    EXPECT_EQ(OpForm->Monitor->RowCount(), opRowsBefore);
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), optPanelBefore);
    SaveWindowPicture(AnswerForm, QStringLiteral("simplex_main_long_run_stopped"));

    // The same data once more, not stopped: what a run never stopped shows.
    RunFromMenu([] {});
    ASSERT_NE(OpTable, nullptr);
    EXPECT_NE(LogLines(), logBefore);
    EXPECT_EQ(OpForm->Monitor->ColCount(), 50 + 50 + 4);
    EXPECT_EQ(OpForm->Monitor->RowCount(), OpTable->LastRow + OpTable->TableCount + 1);
    const simplex::TTwoSearches fresh = simplex::RunTwoSearches(*DataForm);
    EXPECT_EQ(OpTable->Rows, fresh.Basic.Rows);
}

TEST_P(SimplexWindows, StorageRunningOutStopsTheRunWithItsMessage) {
    // A tableau of "Пример 2.6" in the first search holds 26 floats: the first limit stops the
    // loading, the second the first step.
    StartUp();
    for (const std::size_t limit : {std::size_t{20}, std::size_t{30}}) {
        SCOPED_TRACE(limit);
        messages.clear();
        AnswerForm->SearchSettings.StorageLimit = limit;
        RunFromMenu([] { ClickButton(DataForm->Button1); });
        AnswerForm->SearchSettings = {};
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kOutOfMemory.q());
        EXPECT_EQ(messages[0].caption, QStringLiteral("Simplex"));
        EXPECT_THAT(LogLines(), IsEmpty());
        EXPECT_FALSE(OpForm->Visible());
        EXPECT_FALSE(OptForm->Visible());
        ExpectEmpty(*OpForm);
        ExpectEmpty(*OptForm);
    }
    // With storage back, the same problem runs.
    messages.clear();
    RunFromMenu({});
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), kExampleSolution);
}

TEST_P(SimplexWindows, StorageRunningOutInTheSecondSearchLeavesTheFirstOnShow) {
    // x1 + ... + x6 = 1, maximise x1 + 2 x2 + ... + 6 x6: the first search's two tableaux of 20
    // floats fit in 40, the second search's third tableau of 18 floats does not.
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    OptForm->Hide();
    messages.clear();
    AnswerForm->SearchSettings.StorageLimit = 40;
    RunFromMenu([] {
        DataForm->SpinEdit1->SetValue(1);
        DataForm->SpinEdit2->SetValue(6);
        for (int j = 0; j < 6; ++j) {
            TypeIntoCell(DataForm->MatrixA, j, 0, QStringLiteral("1"));
            TypeIntoCell(DataForm->MatrixC, j, 0, QString::number(j + 1));
        }
        TypeIntoCell(DataForm->MatrixB, 0, 0, QStringLiteral("1"));
    });
    AnswerForm->SearchSettings = {};
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kOutOfMemory.q());
    EXPECT_THAT(LogLines(),
                ElementsAre(kBasicSearch.s(), " X°=( 1 ;  0 ;  0 ;  0 ;  0 ;  0 ) ", " F(X°)= 1"));
    EXPECT_TRUE(OpForm->Visible());
    EXPECT_EQ(OpForm->MyStatus->PanelText(1),
              QStringLiteral(" X°=( 1 ;  0 ;  0 ;  0 ;  0 ;  0 )   ,   F(X°)= 1"));
    // the window of the second search shows nothing of the earlier run, and is not shown
    EXPECT_FALSE(OptForm->Visible());
    ExpectEmpty(*OptForm);
    SaveScreenPicture(QStringLiteral("simplex_screen_after_second_search_memory"),
                      {AnswerForm, OpForm, OptForm});
}

TEST_P(SimplexWindows, ClosingTheDataFormUnchangedSolvesTheSameProblemAgain) {
    StartUp();
    RunFromMenu([] { ClickButton(DataForm->Button2); });
    const QString first = OptForm->MyStatus->PanelText(1);
    RunFromMenu({});
    EXPECT_EQ(OptForm->MyStatus->PanelText(1), first);
    EXPECT_EQ(LogLines().size(), 6u);
}

TEST_P(SimplexWindows, FewerRowsThanTypedAreReadAsFewerEquations) {
    StartUp();
    // Row 1 of "Задание 2.6" alone, with a letter in the hidden row 3 that must not be read.
    RunFromMenu([] {
        ClickButton(DataForm->Button2);
        TypeIntoCell(DataForm->MatrixA, 0, 2, QStringLiteral("z"));
        ClickButton(DataForm->SpinEdit1->DownButton());
        ClickButton(DataForm->SpinEdit1->DownButton());
    });
    EXPECT_THAT(messages, IsEmpty());
    ASSERT_NE(OpTable, nullptr);
    EXPECT_EQ(OpTable->EqCount, 1);
    EXPECT_EQ(OpTable->VarCount, 7);
    EXPECT_EQ(OpForm->Monitor->ColCount(), 7 + 1 + 4);
    EXPECT_EQ(DataForm->MatrixA->Cells(0, 2), QStringLiteral("z"));
}

TEST_P(SimplexWindows, SelectingACellShowsRowAndColumnInPanelZero) {
    StartUp();
    RunFromMenu([] {
        ClickButton(DataForm->Button2);
        ClickCell(DataForm->MatrixA, 2, 0);
        EXPECT_EQ(DataForm->MyStatus->PanelText(0), QStringLiteral(" ( 1 , 3 ) "));
        ClickCell(DataForm->MatrixB, 0, 2);
        EXPECT_EQ(DataForm->MyStatus->PanelText(0), QStringLiteral(" ( 3 , 1 ) "));
        ClickCell(DataForm->MatrixC, 6, 0);
        EXPECT_EQ(DataForm->MyStatus->PanelText(0), QStringLiteral(" ( 1 , 7 ) "));
    });
    // In a result window the fixed row counts as row 1.
    ClickCell(OpForm->Monitor, 3, 2);
    EXPECT_EQ(OpForm->MyStatus->PanelText(0), QStringLiteral(" ( 3 , 4 ) "));
    ClickCell(OptForm->Monitor, 0, 1);
    EXPECT_EQ(OptForm->MyStatus->PanelText(0), QStringLiteral(" ( 2 , 1 ) "));
}

TEST_P(SimplexWindows, WindowMenuBeforeAnyRunShowsAnEmptyGrid) {
    StartUp();
    ChooseMenu(AnswerForm->WindowItem, AnswerForm->OpItem, QStringLiteral("simplex_menu_windows"));
    EXPECT_TRUE(OpForm->Visible());
    EXPECT_EQ(OpForm->Monitor->ColCount(), 1);
    EXPECT_EQ(OpForm->Monitor->RowCount(), 1);
    EXPECT_EQ(OpForm->Monitor->Cells(0, 0), QString());
    SaveWindowPicture(OpForm, QStringLiteral("simplex_basic_before_run"));
}

TEST_P(SimplexWindows, AboutAndExit) {
    StartUp();
    ChooseMenu(AnswerForm->HelpItem, AnswerForm->AboutItem, QStringLiteral("simplex_menu_help"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, (TextOf{"Программа Simplex", "The Simplex program"}.q()));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Simplex"));
    EXPECT_EQ(messages[0].buttons, TMsgButtons::Ok);
    EXPECT_FALSE(Application->Terminated());
    ChooseMenu(AnswerForm->FileItem, AnswerForm->ExitItem, QStringLiteral("simplex_menu_file"));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(messages.size(), 1u);
}

// The boxes as the program shows them: "About" and a refused cell, each with its text, its title
// and one OK button.
TEST_P(SimplexWindows, BoxesShowTheirTextWithAnOkButton) {
    StartUp();
    struct Box {
        const char* picture;
        std::function<void()> open;
        TextOf text;
        QMessageBox::Icon icon;
    };
    const std::vector<Box> boxes = {
        {"simplex_about_box",
         [] { ChooseMenu(AnswerForm->HelpItem, AnswerForm->AboutItem); },
         {"Программа Simplex", "The Simplex program"},
         QMessageBox::NoIcon},
        {"simplex_cell_fault_box",
         [this] {
             RunFromMenu([] {
                 ClickButton(DataForm->Button1);
                 DataForm->MatrixC->SetCells(1, 0, QStringLiteral("x4"));
             });
         },
         {"Ячейка ( 1 , 2 ) строки C: 'x4' не является числом.",
          "Cell ( 1 , 2 ) of row C: 'x4' is not a number."},
         QMessageBox::Critical},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.picture);
        WithShownBox(b.open, [&b](QMessageBox& box) {
            SaveWindowPicture(&box, QString::fromLatin1(b.picture));
            EXPECT_EQ(box.text(), b.text.q());
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Simplex"));
            EXPECT_EQ(box.icon(), b.icon);
            EXPECT_EQ(box.buttons().size(), 1);
            EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SimplexWindows, ::testing::Values("ru", "en"), LanguageName);

// ---- The data form on its own.

class DataFormTest : public SimplexWindows {
protected:
    void SetUp() override {
        SimplexWindows::SetUp();
        DataForm->Show();
        QApplication::setActiveWindow(DataForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(DataForm));
    }

    // Replaces the text of a spin edit by typing, as the user does.
    static void TypeInto(TSpinEdit* spin, const QString& text) {
        spin->Edit()->setFocus();
        spin->Edit()->selectAll();
        QTest::keyClick(spin->Edit(), Qt::Key_Delete);
        TypeText(spin->Edit(), text);
    }
};

// Contrast of two colours as readers of screens measure it: 1 (same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Only the grid the keys go to shows its cell highlighted: the other two keep a thin frame round
// their cell, so that a user sees where typing lands.
TEST_P(DataFormTest, OnlyTheGridWithTheFocusHighlightsItsCell) {
    ClickButton(DataForm->Button1);
    ASSERT_NO_FATAL_FAILURE(Activate(*DataForm));
    TStringGrid* grids[] = {DataForm->MatrixA, DataForm->MatrixB, DataForm->MatrixC};
    for (TStringGrid* grid : grids) grid->setCurrentIndex(grid->model()->index(0, 0));
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const auto near = [&highlight](const QColor& c) {
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                   std::abs(c.blue() - highlight.blue()) <
               30;
    };
    // The colour in the middle of a grid's current cell, off its text.
    const auto cellColour = [](TStringGrid* grid) {
        const QRect cell = grid->visualRect(grid->currentIndex());
        return QColor(
            grid->viewport()->grab().toImage().pixel(cell.right() - 4, cell.center().y()));
    };
    for (int focused = 0; focused < 3; ++focused) {
        grids[focused]->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(near(cellColour(grids[i])), i == focused)
                << "focus in grid " << focused << ", grid " << i << ": "
                << cellColour(grids[i]).name().toStdString();
    }
}

TEST_P(DataFormTest, MatricesScrollTogetherRowsAndColumnsInStep) {
    DataForm->SpinEdit1->SetValue(50);
    DataForm->SpinEdit2->SetValue(50);
    ClickButton(DataForm->Button3);
    TStringGrid* a = DataForm->MatrixA;
    TStringGrid* b = DataForm->MatrixB;
    TStringGrid* c = DataForm->MatrixC;
    // Down in A: B follows, and so the other way; each row of A beside its own B.
    for (int value : {0, 137, a->verticalScrollBar()->maximum()}) {
        a->verticalScrollBar()->setValue(value);
        QApplication::processEvents();
        EXPECT_EQ(b->verticalScrollBar()->value(), a->verticalScrollBar()->value()) << value;
        const int row = a->rowAt(a->viewport()->height() - 5);
        ASSERT_GE(row, 0);
        EXPECT_EQ(b->rowViewportPosition(row), a->rowViewportPosition(row)) << value;
        EXPECT_EQ(b->viewport()->height(), a->viewport()->height());
    }
    b->verticalScrollBar()->setValue(200);
    QApplication::processEvents();
    EXPECT_EQ(a->verticalScrollBar()->value(), 200);
    // Across in C: A follows, each column of A above its own C.
    for (int value : {0, 300, c->horizontalScrollBar()->maximum()}) {
        c->horizontalScrollBar()->setValue(value);
        QApplication::processEvents();
        EXPECT_EQ(a->horizontalScrollBar()->value(), c->horizontalScrollBar()->value()) << value;
        const int col = a->columnAt(a->viewport()->width() - 5);
        ASSERT_GE(col, 0);
        EXPECT_EQ(c->columnViewportPosition(col), a->columnViewportPosition(col)) << value;
        EXPECT_EQ(c->viewport()->width(), a->viewport()->width());
    }
    EXPECT_GT(c->horizontalScrollBar()->maximum(), 0);
    SaveWindowPicture(DataForm, QStringLiteral("simplex_data_50_scrolled_together"));
}

TEST_P(DataFormTest, CellPositionInTheStatusBarIsReadableOnTheGreenForm) {
    ClickButton(DataForm->Button2);
    ClickCell(DataForm->MatrixA, 2, 0);
    ASSERT_EQ(DataForm->MyStatus->PanelText(0), QStringLiteral(" ( 1 , 3 ) "));
    SaveWindowPicture(DataForm, QStringLiteral("simplex_data_status_bar"));
    // What panel 0 shows inside its frame: its background (the colour most pixels have) and its
    // text (the pixels farthest from it).
    const QWidget* panel = DataForm->MyStatus->findChildren<QLabel*>().value(0);
    ASSERT_NE(panel, nullptr);
    const QImage picture = DataForm->grab().toImage();
    const QRect inside(panel->mapTo(DataForm, panel->contentsRect().topLeft()),
                       panel->contentsRect().size());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    ASSERT_FALSE(counts.isEmpty());
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(background)) {
            background = it.key();
        }
    }
    double text = 1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        text = std::max(text, Contrast(QColor(it.key()), QColor(background)));
    }
    EXPECT_NE(QColor(background), QColor(0, 128, 0)) << "the panel shows the form's green";
    // The contrast asked of ordinary text on screens.
    EXPECT_GE(text, 4.5);
}

TEST_P(DataFormTest, SamplesFillTheGridsAndSizeThem) {
    ClickButton(DataForm->Button1);
    EXPECT_EQ(DataForm->RowNum, 2);
    EXPECT_EQ(DataForm->ColNum, 3);
    EXPECT_EQ(GridRow(*DataForm->MatrixA, 1), QString("2 -5 -1").split(' '));
    EXPECT_EQ(DataForm->MatrixB->Cells(0, 0), QStringLiteral("3"));
    EXPECT_EQ(GridRow(*DataForm->MatrixC, 0), QString("1 4 1").split(' '));
    EXPECT_EQ(DataForm->MatrixA->ColWidths(2), 50);
    EXPECT_EQ(DataForm->MatrixA->RowHeights(1), 20);
    EXPECT_EQ(DataForm->MatrixB->ColWidths(0), 50);
    // ... and the grids are drawn with those sizes.
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(DataForm->MatrixA->columnWidth(col), 50);
        EXPECT_EQ(DataForm->MatrixC->columnWidth(col), 50);
    }
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(DataForm->MatrixA->rowHeight(row), 20);
        EXPECT_EQ(DataForm->MatrixB->rowHeight(row), 20);
    }

    ClickButton(DataForm->Button2);
    EXPECT_EQ(DataForm->MatrixA->RowCount(), 3);
    EXPECT_EQ(DataForm->MatrixA->ColCount(), 7);
    EXPECT_EQ(DataForm->MatrixB->RowCount(), 3);
    EXPECT_EQ(DataForm->MatrixC->ColCount(), 7);
    EXPECT_EQ(GridRow(*DataForm->MatrixA, 2), QString("0 1 4 1 0 0 1").split(' '));
    EXPECT_EQ(GridRow(*DataForm->MatrixC, 0), QString("2 4 1 1 0 0 0").split(' '));
    SaveWindowPicture(DataForm, QStringLiteral("simplex_data_task_alone"));
}

TEST_P(DataFormTest, SampleOfTheSameSizeRaisesNoChangeEvent) {
    ClickButton(DataForm->Button1);
    int changes = 0;
    DataForm->SpinEdit1->OnChange = [&changes] {
        ++changes;
        DataForm->SpinEdit1Change();
    };
    DataForm->SpinEdit2->OnChange = [&changes] {
        ++changes;
        DataForm->SpinEdit2Change();
    };
    ClickButton(DataForm->Button1);
    EXPECT_EQ(changes, 0);
    ClickButton(DataForm->Button2);
    EXPECT_EQ(changes, 2);
}

TEST_P(DataFormTest, RandomDataFollowsTheProgramsGenerator) {
    ClickButton(DataForm->Button3);
    EXPECT_EQ(DataForm->MatrixA->Cells(0, 0), QStringLiteral("0"));
    EXPECT_EQ(DataForm->MatrixB->Cells(0, 0), QStringLiteral("3"));
    EXPECT_EQ(DataForm->MatrixC->Cells(0, 0), QStringLiteral("86"));
    EXPECT_EQ(DataForm->RowNum, 1);
    EXPECT_EQ(DataForm->ColNum, 1);
    // The next press continues the sequence.
    ClickButton(DataForm->Button3);
    EXPECT_NE(DataForm->MatrixC->Cells(0, 0), QStringLiteral("86"));
}

TEST_P(DataFormTest, CellsKeepTheirTextsWhenTheGridsShrinkAndGrow) {
    ClickButton(DataForm->Button2);
    ClickButton(DataForm->Button1);
    EXPECT_EQ(DataForm->MatrixA->RowCount(), 2);
    EXPECT_EQ(DataForm->MatrixA->ColCount(), 3);
    DataForm->SpinEdit1->SetValue(3);
    DataForm->SpinEdit2->SetValue(7);
    // Rows and columns the smaller sample did not write show the larger one's texts again.
    EXPECT_EQ(GridRow(*DataForm->MatrixA, 2), QString("0 1 4 1 0 0 1").split(' '));
    EXPECT_EQ(DataForm->MatrixA->Cells(6, 0), QStringLiteral("0"));
    EXPECT_EQ(DataForm->MatrixB->Cells(0, 2), QStringLiteral("3"));
    EXPECT_EQ(DataForm->MatrixA->RowHeights(2), 20);
}

TEST_P(DataFormTest, SpinEditReadsTypedTextAndBringsItIntoRangeOnLeaving) {
    struct Case {
        const char* typed;
        int whileTyping;   // RowNum right after typing
        int afterLeaving;  // RowNum once the focus has moved on
        const char* textAfterLeaving;
    };
    const std::vector<Case> cases = {
        {"7", 7, 7, "7"}, {"50", 50, 50, "50"}, {"77", 77, 50, "50"},
        {"0", 0, 1, "1"}, {"-3", -3, 1, "1"},   {"-", 1, 1, "-"},
        {"", 1, 1, ""},   {"4x", 4, 4, "4"},    {"x 9", 9, 9, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(DataForm->SpinEdit1, QString::fromLatin1(c.typed));
        EXPECT_EQ(DataForm->RowNum, c.whileTyping);
        EXPECT_EQ(DataForm->MatrixA->RowCount(), std::max(1, c.whileTyping));
        DataForm->SpinEdit2->Edit()->setFocus();
        EXPECT_EQ(DataForm->RowNum, c.afterLeaving);
        EXPECT_EQ(DataForm->SpinEdit1->Text(), QString::fromLatin1(c.textAfterLeaving));
        EXPECT_EQ(DataForm->MatrixB->RowCount(), c.afterLeaving);
    }
}

TEST_P(DataFormTest, SpinEditTypedOutOfRangeIsBroughtInWhenTheFormCloses) {
    TypeInto(DataForm->SpinEdit2, QStringLiteral("99"));
    EXPECT_EQ(DataForm->ColNum, 99);
    DataForm->Close();
    EXPECT_EQ(DataForm->ColNum, 50);
    EXPECT_EQ(DataForm->MatrixC->ColCount(), 50);
}

TEST_P(DataFormTest, SpinArrowsStepWithinTheRange) {
    TSpinEdit* spin = DataForm->SpinEdit1;
    ClickButton(spin->DownButton());
    EXPECT_EQ(spin->Value(), 1);
    ClickButton(spin->UpButton());
    ClickButton(spin->UpButton());
    EXPECT_EQ(DataForm->RowNum, 3);
    EXPECT_EQ(DataForm->MatrixA->RowCount(), 3);
    spin->Edit()->setFocus();
    QTest::keyClick(spin->Edit(), Qt::Key_Down);
    EXPECT_EQ(DataForm->RowNum, 2);
    TypeInto(spin, QStringLiteral("49"));
    ClickButton(spin->UpButton());
    ClickButton(spin->UpButton());
    EXPECT_EQ(spin->Text(), QStringLiteral("50"));
    EXPECT_EQ(DataForm->RowNum, 50);
    // An arrow on a text that is not a number steps from the minimum.
    TypeInto(spin, QStringLiteral("+"));
    ClickButton(spin->UpButton());
    EXPECT_EQ(spin->Text(), QStringLiteral("2"));
}

TEST_P(DataFormTest, TextBeingTypedIntoACellIsKeptWhenTheSizeChangesOrTheFormCloses) {
    // Typing without ending the edit, then pressing an arrow: the grid grows and keeps the text.
    ClickCell(DataForm->MatrixA, 0, 0);
    QTest::keyClick(DataForm->MatrixA, Qt::Key_F2);
    ASSERT_NE(DataForm->MatrixA->Editor(), nullptr);
    TypeText(DataForm->MatrixA->Editor(), QStringLiteral("42"));
    ClickButton(DataForm->SpinEdit2->UpButton());
    EXPECT_EQ(DataForm->MatrixA->ColCount(), 2);
    EXPECT_EQ(DataForm->MatrixA->Cells(0, 0), QStringLiteral("42"));

    ClickCell(DataForm->MatrixC, 1, 0);
    QTest::keyClick(DataForm->MatrixC, Qt::Key_F2);
    ASSERT_NE(DataForm->MatrixC->Editor(), nullptr);
    TypeText(DataForm->MatrixC->Editor(), QStringLiteral("-7"));
    DataForm->Close();
    EXPECT_EQ(DataForm->TextC(1), "-7");
}

// Tab ends the typing of a cell, keeps its text and opens the next cell of the row, and the
// toolkit has nothing to complain about (the test main fails on any warning it prints).
TEST_P(DataFormTest, TabMovesFromCellToCellKeepingWhatWasTyped) {
    ClickButton(DataForm->Button1);
    ClickCell(DataForm->MatrixA, 0, 1);
    QTest::keyClick(DataForm->MatrixA, Qt::Key_F2);
    for (const QString& typed :
         {QStringLiteral("7"), QStringLiteral("-2.5"), QStringLiteral("0")}) {
        auto* editor = qobject_cast<QLineEdit*>(DataForm->MatrixA->Editor());
        ASSERT_NE(editor, nullptr) << typed.toStdString();
        editor->selectAll();
        TypeText(editor, typed);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::qWait(20);
    }
    DataForm->MatrixA->EndEdit();
    EXPECT_EQ(GridRow(*DataForm->MatrixA, 1), QString("7 -2.5 0").split(' '));
    EXPECT_EQ(GridRow(*DataForm->MatrixA, 0), QString("1 -1 1").split(' '));
}

// The data form by keyboard: Tab walks A, B and C cell by cell, leaving each grid at its last cell,
// then the counts and the buttons, and comes back; Shift+Tab the other way round. Each label and
// button has its own access key, and Alt with a label's letter puts the keyboard into its count.
TEST_P(DataFormTest, TabAndShiftTabReachEveryControlAndAccessKeysAreTheirOwn) {
    ClickButton(DataForm->Button1);  // 2 equations, 3 variables
    ASSERT_NO_FATAL_FAILURE(Activate(*DataForm));
    EXPECT_EQ(AccessKeyFaults(*DataForm), "");
    EXPECT_EQ(DataForm->Label1->buddy(), DataForm->SpinEdit1->Edit());
    EXPECT_EQ(DataForm->Label2->buddy(), DataForm->SpinEdit2->Edit());
    const std::vector<FocusStop> stops =
        ExpectWalkReachesEveryControl(*DataForm, DataForm->MatrixA);
    const auto cells = [&](TStringGrid* grid) {
        return std::count_if(stops.begin(), stops.end(),
                             [grid](const FocusStop& s) { return s.control == grid; });
    };
    EXPECT_EQ(cells(DataForm->MatrixA), 6);
    EXPECT_EQ(cells(DataForm->MatrixB), 2);
    EXPECT_EQ(cells(DataForm->MatrixC), 3);
    SaveWindowPicture(DataForm, QStringLiteral("simplex_data_form_access_keys"));

    // Alt+С and Alt+Л, as a Russian keyboard sends them; Alt+R and Alt+C in English.
    const bool russian = lp::texts::IsSourceLanguage();
    for (const auto& [letter, spin] : {std::pair{russian ? u'с' : u'r', DataForm->SpinEdit1},
                                       std::pair{russian ? u'л' : u'c', DataForm->SpinEdit2}}) {
        DataForm->Button1->setFocus(Qt::OtherFocusReason);
        const QString text(QChar{letter});
        const auto key = static_cast<Qt::Key>(QChar(letter).toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, DataForm->Button1, key, text, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, DataForm->Button1, key, text, Qt::AltModifier);
        EXPECT_TRUE(
            QTest::qWaitFor([spin] { return spin->Edit()->hasFocus(); }, lp_test::kEventWaitMs))
            << "Alt+" << text.toStdString() << " did not reach its count";
    }
}

// The form keeps its size and places in every language, and each caption fits in them: a button's
// text within the button, a label (as wide as its text) within the room left of its count.
TEST_P(DataFormTest, CaptionsFitTheirPlaces) {
    EXPECT_EQ(DataForm->Width(), 466);
    EXPECT_EQ(DataForm->Height(), 339);
    for (TButton* button : {DataForm->Button1, DataForm->Button2, DataForm->Button3}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->size(), QSize(137, 25));
        EXPECT_LE(button->sizeHint().width(), button->width());
    }
    for (const auto& [label, spin] : {std::pair{DataForm->Label1, DataForm->SpinEdit1},
                                      std::pair{DataForm->Label2, DataForm->SpinEdit2}}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->x(), 352);
        EXPECT_LT(label->geometry().right(), spin->x()) << "the caption runs into its count";
    }
}

TEST_P(DataFormTest, OneByOneProblemTypedWithTheSpinEditsUntouchedIsRead) {
    TypeIntoCell(DataForm->MatrixA, 0, 0, QStringLiteral("2"));
    TypeIntoCell(DataForm->MatrixB, 0, 0, QStringLiteral("4"));
    TypeIntoCell(DataForm->MatrixC, 0, 0, QStringLiteral("1.5"));
    EXPECT_EQ(DataForm->RowCount(), 1);
    EXPECT_EQ(DataForm->ColCount(), 1);
    EXPECT_EQ(DataForm->TextA(0, 0), "2");
    EXPECT_EQ(DataForm->TextB(0), "4");
    EXPECT_EQ(DataForm->TextC(0), "1.5");
}

INSTANTIATE_TEST_SUITE_P(Languages, DataFormTest, ::testing::Values("ru", "en"), LanguageName);

// ---- The splash.

class SplashTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        language.emplace(GetParam());
        CreateSimplexForms();
    }
    void TearDown() override {
        DestroySimplexForms();
        SetModalAnswerer({});
        language.reset();
    }
    std::optional<lp_test::ScopedLanguage> language;
};

TEST_P(SplashTest, ClickOnALetterDoesNothingAndOnThePictureOrFormCloses) {
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const std::vector<Case> cases = {
        {"picture",
         [] {
             QTest::mouseClick(Form1->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
         }},
        {"blue form",
         [] {
             QWidget* client = Form1->Client();
             QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                               QPoint(client->width() - 4, client->height() - 4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stillOpenAfterLetter = false;
        bool closedByClick = false;
        SetModalAnswerer([&](TForm& form) {
            ASSERT_EQ(&form, Form1);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
            SaveWindowPicture(Form1, QStringLiteral("simplex_splash"));
            QTest::mouseClick(Form1->Label3, Qt::LeftButton, Qt::NoModifier,
                              Form1->Label3->rect().center());
            stillOpenAfterLetter = Form1->Visible();
            c.click();
            closedByClick = !Form1->Visible();
        });
        Form1->ShowModal();
        EXPECT_TRUE(stillOpenAfterLetter);
        EXPECT_TRUE(closedByClick);
    }
}

TEST_P(SplashTest, OpensMaximisedInFrontOfTheMainWindowAndAClickEndsItsModalRun) {
    // No answerer: the splash runs its own modal loop, ended by a real click once it is open.
    bool mainShownBehind = false;
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clicked || !Form1->Modal()) {
            return;
        }
        clicked = true;
        mainShownBehind = AnswerForm->Visible();
        EXPECT_TRUE(Form1->Visible());
        EXPECT_EQ(Form1->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
        EXPECT_EQ(Form1->Caption(), QStringLiteral("Simplex"));
        QTest::mouseClick(Form1->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 500));
    });
    poll.start(10);
    AnswerForm->Show();
    QTRY_VERIFY(clicked);
    QTRY_VERIFY(!Form1->Modal());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(mainShownBehind);
}

INSTANTIATE_TEST_SUITE_P(Languages, SplashTest, ::testing::Values("ru", "en"), LanguageName);

// ---- Every form in English.

// Every text a user can read on a window, each with where it stands: the window's title; each
// control's text, tooltip, status tip and "what's this"; the actions of its menus and of its
// controls; the headers and cells of its grids. Hidden controls too (the panel of a long run
// shows only while one goes on).
std::vector<std::pair<std::string, QString>> TextsOf(QWidget& window) {
    std::vector<std::pair<std::string, QString>> texts;
    const auto add = [&texts](const QObject* where, const char* what, const QString& text) {
        if (text.isEmpty()) return;
        texts.emplace_back(std::string(where->metaObject()->className()) + " " +
                               where->objectName().toStdString() + " " + what,
                           text);
    };
    const auto addAction = [&add](const QAction* action, const auto& self) -> void {
        add(action, "action", action->text());
        add(action, "action tooltip",
            action->toolTip() == QString(action->text()).remove('&') ? QString()
                                                                     : action->toolTip());
        add(action, "action status tip", action->statusTip());
        if (const QMenu* menu = action->menu()) {
            add(menu, "menu title", menu->title());
            for (const QAction* item : menu->actions()) self(item, self);
        }
    };
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    add(&window, "title", window.windowTitle());
    for (QWidget* w : widgets) {
        add(w, "tooltip", w->toolTip());
        add(w, "status tip", w->statusTip());
        add(w, "what's this", w->whatsThis());
        add(w, "accessible name", w->accessibleName());
        for (const QAction* action : w->actions()) addAction(action, addAction);
        if (const auto* label = qobject_cast<QLabel*>(w)) add(w, "text", label->text());
        if (const auto* button = qobject_cast<QAbstractButton*>(w)) add(w, "text", button->text());
        if (const auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(w, "text", edit->text());
            add(w, "placeholder", edit->placeholderText());
        }
        if (const auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int col = 0; col < model->columnCount(); ++col) {
                add(w, "column header", model->headerData(col, Qt::Horizontal).toString());
                add(w, "column tooltip",
                    model->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
            for (int row = 0; row < model->rowCount(); ++row) {
                add(w, "row header", model->headerData(row, Qt::Vertical).toString());
                for (int col = 0; col < model->columnCount(); ++col) {
                    add(w, "cell", model->index(row, col).data().toString());
                    add(w, "cell tooltip", model->index(row, col).data(Qt::ToolTipRole).toString());
                }
            }
        }
    }
    return texts;
}

// The texts of a window that have a Cyrillic letter, one line each ("" when none).
std::string CyrillicTexts(QWidget& window) {
    std::set<std::string> faults;  // a menu's texts are met through its bar and its items alike
    for (const auto& [where, text] : TextsOf(window))
        if (HasCyrillic(text)) faults.insert(where + ": \"" + text.toStdString() + "\"\n");
    std::string lines;
    for (const std::string& fault : faults) lines += fault;
    return lines;
}

class EnglishForms : public SimplexWindows {};

// Under English no form shows a Russian text: the splash, the main window with its menus, the
// data form, both result windows after the runs that fill them or leave them empty, and the boxes
// of a refused cell, of memory that ran out and of "About". The data typed are numbers and Latin
// letters, so that every Cyrillic letter would be the program's own.
TEST_P(EnglishForms, NoFormShowsACyrillicLetter) {
    std::string splashTexts = "splash not shown";
    SetModalAnswerer([&](TForm& form) {
        if (&form == Form1) {
            splashShown = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
            splashTexts = CyrillicTexts(*Form1);
            Form1->Close();
        } else if (&form == DataForm) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(DataForm));
            if (onDataForm) onDataForm();
            if (DataForm->Visible()) DataForm->Close();
        }
    });
    StartUp();
    EXPECT_EQ(splashTexts, "");
    EXPECT_EQ(CyrillicTexts(*AnswerForm), "");

    // The data form with a sample, then each kind of run.
    std::string dataTexts = "data form not shown";
    RunFromMenu([&] {
        ClickButton(DataForm->Button2);
        ClickCell(DataForm->MatrixA, 1, 1);
        dataTexts = CyrillicTexts(*DataForm);
    });
    EXPECT_EQ(dataTexts, "");
    const auto runs = std::vector<std::pair<const char*, std::function<void()>>>{
        {"example", [] { ClickButton(DataForm->Button1); }},
        {"infeasible",
         [] {
             DataForm->SpinEdit1->SetValue(1);
             DataForm->SpinEdit2->SetValue(1);
             TypeIntoCell(DataForm->MatrixA, 0, 0, QStringLiteral("0"));
             TypeIntoCell(DataForm->MatrixB, 0, 0, QStringLiteral("3"));
             TypeIntoCell(DataForm->MatrixC, 0, 0, QStringLiteral("1"));
         }},
        {"unbounded",
         [] {
             DataForm->SpinEdit2->SetValue(2);
             TypeIntoCell(DataForm->MatrixA, 1, 0, QStringLiteral("-2"));
             TypeIntoCell(DataForm->MatrixA, 0, 0, QStringLiteral("1"));
             TypeIntoCell(DataForm->MatrixC, 1, 0, QStringLiteral("2"));
         }},
        {"cell that is not a number",
         [] {
             ClickButton(DataForm->Button1);
             TypeIntoCell(DataForm->MatrixA, 1, 1, QStringLiteral("abc"));
         }},
        {"emptied cell",
         [] {
             ClickButton(DataForm->Button1);
             DataForm->MatrixB->SetCells(0, 0, QString());
         }},
    };
    for (const auto& [name, fill] : runs) {
        SCOPED_TRACE(name);
        RunFromMenu(fill);
        for (TForm* form : {static_cast<TForm*>(AnswerForm), static_cast<TForm*>(OpForm),
                            static_cast<TForm*>(OptForm)})
            EXPECT_EQ(CyrillicTexts(*form), "") << form->Caption().toStdString();
    }
    AnswerForm->SearchSettings.StorageLimit = 20;
    RunFromMenu([] { ClickButton(DataForm->Button1); });
    AnswerForm->SearchSettings = {};
    ChooseMenu(AnswerForm->HelpItem, AnswerForm->AboutItem);
    // The boxes: two refused cells, memory, "About".
    ASSERT_EQ(messages.size(), 4u);
    for (const TMessageRecord& box : messages) {
        EXPECT_FALSE(HasCyrillic(box.text)) << box.text.toStdString();
        EXPECT_FALSE(HasCyrillic(box.caption)) << box.caption.toStdString();
    }
    // The box itself as it is shown, with the toolkit's own button.
    WithShownBox([] { ChooseMenu(AnswerForm->HelpItem, AnswerForm->AboutItem); },
                 [](QMessageBox& box) { EXPECT_EQ(CyrillicTexts(box), ""); });
}

INSTANTIATE_TEST_SUITE_P(English, EnglishForms, ::testing::Values("en"), LanguageName);

}  // namespace
