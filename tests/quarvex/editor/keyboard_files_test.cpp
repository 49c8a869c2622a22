// The editor from the keyboard and from the desktop: access keys of the menus and of the question
// boxes, F10 and Alt, the file shortcuts, Esc in an open menu; a problem file given on the command
// line, dropped on the window or picked among the examples. Every key is a real key event.
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editor_fixture.h"
#include "quarvex/editor/quarvex_app.h"
#include "support/event_wait.h"
#include "support/languages.h"
#include "support/pictures.h"

using namespace platform;

namespace {

const QString kTextbook = QStringLiteral(LP_SOURCE_DIR "/examples/textbook_max.txt");

QString Stripped(QString text) { return text.remove(QLatin1Char('&')); }

// The letter after the one '&' of a text (a null character when there is none or more than one).
QChar AccessKey(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size() || text.indexOf(QLatin1Char('&'), at + 1) >= 0)
        return QChar();
    return text.at(at + 1).toLower();
}

// A key press with the text a Russian keyboard layout gives it.
void PressLetter(QWidget* widget, QChar letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, widget, key, QString(letter), modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, QString(letter), modifiers);
}

// Shortcuts reach the active window, as the user's keys do.
void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
}

QMenu* OpenMenu(QMenuBar* bar) {
    QAction* active = bar->activeAction();
    return active != nullptr && active->menu() != nullptr && active->menu()->isVisible()
               ? active->menu()
               : nullptr;
}

}  // namespace

// The menu texts are the expected ones with one access key each, unique among the titles and
// within each menu; the file commands have their usual shortcuts.
void ExpectMenuWithItsOwnAccessKeys(const std::map<QString, QStringList>& expected) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        std::set<QChar> titles;
        std::map<QString, QStringList> seen;
        for (QAction* top : e.GetMenuBar()->actions()) {
            const QChar key = AccessKey(top->text());
            EXPECT_FALSE(key.isNull()) << top->text().toStdString();
            EXPECT_TRUE(titles.insert(key).second) << top->text().toStdString();
            std::set<QChar> items;
            for (QAction* item : top->menu()->actions()) {
                if (item->isSeparator()) continue;
                const QChar itemKey = AccessKey(item->text());
                EXPECT_FALSE(itemKey.isNull()) << item->text().toStdString();
                EXPECT_TRUE(items.insert(itemKey).second) << item->text().toStdString();
                seen[Stripped(top->text())] << Stripped(item->text());
            }
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(e.MenuAction(CQuarvexDlg::ID_FILE_OPEN)->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_EQ(e.MenuAction(CQuarvexDlg::ID_FILE_SAVE_AS)->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_S));
        EXPECT_EQ(e.MenuAction(CQuarvexDlg::ID_EXIT)->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_Q));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
}

TEST(Keyboard, EveryMenuTitleAndItemHasItsOwnAccessKey) {
    const std::map<QString, QStringList> expected = {
        {QStringLiteral("Файл"),
         {QStringLiteral("Открыть"), QStringLiteral("Примеры…"), QStringLiteral("Сохранить как"),
          QStringLiteral("Выход")}},
        {QStringLiteral("Настройки"),
         {QStringLiteral("Размер матрицы"), QStringLiteral("Подписи столбцов"),
          QStringLiteral("Прочие")}},
        {QStringLiteral("Задача"),
         {QStringLiteral("Составить двойственную"), QStringLiteral("Графический метод")}},
        {QStringLiteral("Помощь"), {QStringLiteral("О Программе")}},
    };
    ExpectMenuWithItsOwnAccessKeys(expected);
}

TEST(Keyboard, EveryMenuTitleAndItemHasItsOwnAccessKeyInEnglish) {
    lp_test::ScopedLanguage english("en");
    ExpectMenuWithItsOwnAccessKeys({
        {QStringLiteral("File"),
         {QStringLiteral("Open"), QStringLiteral("Examples…"), QStringLiteral("Save as"),
          QStringLiteral("Exit")}},
        {QStringLiteral("Settings"),
         {QStringLiteral("Matrix size"), QStringLiteral("Column captions"),
          QStringLiteral("Other")}},
        {QStringLiteral("Problem"),
         {QStringLiteral("Make the dual"), QStringLiteral("Graphical method")}},
        {QStringLiteral("Help"), {QStringLiteral("About")}},
    });
}

// F10 and Alt+Ф open "Файл"; Esc closes the open menu and the editor stays; a letter in the open
// menu chooses its item.
TEST(Keyboard, F10AndAltOpenTheMenuAndEscClosesOnlyTheMenu) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        QMenuBar* bar = e.GetMenuBar();
        Activate(e);
        QTest::keyClick(&e, Qt::Key_F10);
        QMenu* file = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (file = OpenMenu(bar)) != nullptr; },
                                    lp_test::kEventWaitMs))
            << "F10 opened no menu";
        EXPECT_EQ(Stripped(bar->activeAction()->text()), QStringLiteral("Файл"));
        SaveWindowPicture(file, QStringLiteral("keyboard_file_menu"));
        QTest::keyClick(file, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }, lp_test::kEventWaitMs));
        EXPECT_TRUE(e.IsRunning()) << "Esc in the menu ended the program";
        // The bar may keep its highlight; a second Esc leaves it, still without ending anything.
        if (QApplication::focusWidget() == bar) QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_TRUE(e.IsRunning());

        // Alt pressed and released alone highlights the bar; Esc leaves it, the editor stays.
        QTest::keyPress(&e, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&e, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return bar->activeAction() != nullptr; }, lp_test::kEventWaitMs))
            << "Alt did not highlight the menu bar";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return bar->activeAction() == nullptr; }, lp_test::kEventWaitMs));
        EXPECT_TRUE(e.IsRunning()) << "Esc on the highlighted bar ended the program";

        // Alt+Ф, then "П" in the open menu: "Примеры…", answered with Cancel.
        PressLetter(&e, QChar(0x0444), Qt::AltModifier);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return OpenMenu(bar) != nullptr; }, lp_test::kEventWaitMs))
            << "Alt+Ф opened no menu";
        EXPECT_EQ(OpenMenu(bar), file);
        script.FileCancel();
        PressLetter(file, QChar(0x043F));
        EXPECT_FALSE(file->isVisible());
        EXPECT_TRUE(e.IsRunning());
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    const auto files = script.Records(CModalRecord::Kind::FileDialog);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].caption, QStringLiteral("Открыть"));
    EXPECT_EQ(files[0].text, CQuarvexDlg::ExamplesFolder());
    EXPECT_EQ(script.Unscripted(), 0);
}

// Ctrl+O opens a file, Ctrl+S saves it, Ctrl+Q ends the program.
TEST(Keyboard, CtrlOCtrlSAndCtrlQ) {
    CModalScript script;
    const int result = wt::RunEditor(script, [&](CQuarvexDlg& e) {
        Activate(e);
        script.File(kTextbook);
        QTest::keyClick(&e, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("1"));
        script.FileCancel();
        QTest::keyClick(&e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&e, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(e.IsRunning()) << "Ctrl+Q left the editor open";
    });
    EXPECT_EQ(result, 0);
    const auto files = script.Records(CModalRecord::Kind::FileDialog);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].caption, QStringLiteral("Открыть"));
    EXPECT_EQ(files[1].caption, QStringLiteral("Сохранить как"));
    EXPECT_EQ(script.Unscripted(), 0);
}

// The question's answers have access keys; Alt and the letter answer as a click does.
TEST(Keyboard, QuestionBoxAnswersByAccessKey) {
    struct Case {
        const char* language;
        QChar letter;
        int answer;
        QStringList buttons;  // sorted
    } cases[] = {
        {"ru", QChar(0x0434), kYes, {}},
        {"ru", QChar(0x043D), kNo, {}},
        {"ru", QChar(0x043E), kCancel, {}},
        {"en", QLatin1Char('y'), kYes, {"&Cancel", "&No", "&Yes"}},
        {"en", QLatin1Char('n'), kNo, {"&Cancel", "&No", "&Yes"}},
        {"en", QLatin1Char('c'), kCancel, {"&Cancel", "&No", "&Yes"}},
    };
    for (const Case& c : cases) {
        lp_test::ScopedLanguage language(c.language);
        QStringList buttons;
        bool pressed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || pressed || !box->isVisible()) return;
            pressed = true;
            for (const QAbstractButton* b : box->buttons()) buttons << b->text();
            buttons.sort();
            SaveWindowPicture(box, QStringLiteral("keyboard_question"));
            PressLetter(box, c.letter, Qt::AltModifier);
        });
        poll.start(10);
        const int answer =
            ShowMessage(nullptr, QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion),
                        QStringLiteral("Rovanta 3.1"), MsgIcon::Question, MsgButtons::YesNoCancel);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(answer, c.answer) << QString(c.letter).toStdString();
        if (c.buttons.isEmpty())
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"),
                                            QStringLiteral("&Отмена")}));
        else
            EXPECT_EQ(buttons, c.buttons);
    }
}

// "Примеры…" starts the open dialog in the example problems: here, run from the build, those of
// the source tree.
TEST(ProblemFiles, ExamplesOpenFromTheExamplesFolder) {
    EXPECT_EQ(CQuarvexDlg::ExamplesFolder(),
              QFileInfo(QStringLiteral(LP_SOURCE_DIR "/examples")).canonicalFilePath());
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.File(CQuarvexDlg::ExamplesFolder() + QStringLiteral("/textbook_max.txt"));
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_EXAMPLES);
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("1"));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);  // nothing typed since: no question
        EXPECT_FALSE(e.IsRunning());
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

// The command line's file opens as "Открыть" opens one; a file that cannot be read is refused
// with the same box as "Открыть" shows for it.
TEST(ProblemFiles, TheCommandLineFileOpensAsOpenDoes) {
    {
        CModalScript script;
        CQuarvexDlg editor;
        editor.SetStartFile(kTextbook);
        script.Dialog([](CDialog& d) {
            auto& e = static_cast<CQuarvexDlg&>(d);
            ASSERT_TRUE(QTest::qWaitFor([&] { return wt::MatrixText(e, 1, 0) == "1"; },
                                        lp_test::kEventWaitMs));
            EXPECT_EQ(e.Problem().m_nEquations, 2);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        editor.DoModal();
        EXPECT_EQ(script.Unscripted(), 0);
    }
    const QString missing = QStringLiteral(LP_BINARY_DIR "/no/such/problem.txt");
    QString viaOpen;
    {
        CModalScript script;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            script.File(missing).Message();
            wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        viaOpen = messages[0].text;
    }
    CModalScript script;
    CQuarvexDlg editor;
    editor.SetStartFile(missing);
    script.Message();
    script.Dialog([&](CDialog& d) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !script.Records(CModalRecord::Kind::Message).empty(); },
                            lp_test::kEventWaitMs));
        wt::ClickMenu(static_cast<CQuarvexDlg&>(d), CQuarvexDlg::ID_EXIT);
    });
    editor.DoModal();
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Открыть"));
    EXPECT_EQ(messages[0].text, viaOpen);
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
}

namespace {

QMimeData* FileDrag(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Drags the files over the editor and drops them; returns whether the editor took the drag.
bool DropFiles(CQuarvexDlg& editor, const QStringList& paths) {
    std::unique_ptr<QMimeData> data(FileDrag(paths));
    const QPoint at = editor.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &drop);
    return drop.isAccepted();
}

}  // namespace

// A dropped problem file opens as "Открыть" opens one, after the question about unsaved work:
// "Отмена" keeps the typed problem, "Нет" opens the file. Several files, or none, are not taken.
TEST(ProblemFiles, ADroppedFileOpensAfterTheQuestionAboutUnsavedWork) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        EXPECT_FALSE(DropFiles(e, {kTextbook, kTextbook}));
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, QStringLiteral("7"));

        script.Message(kCancel);
        ASSERT_TRUE(DropFiles(e, {kTextbook}));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return script.Records().size() == 2; }, lp_test::kEventWaitMs));
        EXPECT_EQ(wt::MatrixText(e, 1, 0), QStringLiteral("7"));

        script.Message(kNo);
        ASSERT_TRUE(DropFiles(e, {kTextbook}));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return wt::MatrixText(e, 1, 0) == "1"; }, lp_test::kEventWaitMs));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages)
        EXPECT_EQ(m.text, QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion));
    EXPECT_EQ(script.Unscripted(), 0);
}

// quarvex [--help | --version] [FILE], read without a window.
TEST(CommandLine, OneFileHelpVersionAndRefusals) {
    using Action = CQuarvexCommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
        std::string textStart;
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"a.txt"}, Action::Run, "a.txt", ""},
        {{"--", "--odd.txt"}, Action::Run, "--odd.txt", ""},
        {{"-"}, Action::Run, "-", ""},
        {{"--help"}, Action::Answer, "", "usage: quarvex [FILE]"},
        {{"a.txt", "--version"}, Action::Answer, "", "quarvex 1."},
        {{"--bogus"}, Action::Refuse, "", "quarvex: unknown option --bogus"},
        {{"a.txt", "b.txt"}, Action::Refuse, "", "quarvex: only one problem file"},
        {{""}, Action::Refuse, "", "quarvex: an empty file name"},
    };
    for (const Case& c : cases) {
        const CQuarvexCommandLine line = CQuarvexApp::ParseCommandLine(c.args);
        EXPECT_EQ(line.m_action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(line.m_strFile, c.file) << testing::PrintToString(c.args);
        EXPECT_EQ(line.m_strText.rfind(c.textStart, 0), 0u)
            << testing::PrintToString(c.args) << ": " << line.m_strText;
    }
}
