// "Открыть" and "Сохранить как" through the file dialogs, with refused files reported and the
// editor kept as it was, and the About box with its two links.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor_fixture.h"
#include "quarvex/editor/about_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/editor/link_static.h"
#include "quarvex/results/results_dlg.h"
#include "support/event_wait.h"
#include "support/pictures.h"

using namespace platform;
using wt::CTypedRow;

namespace {

using wt::ReadAll;

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Everything of the editor a file may change.
struct CEditorState {
    QStringList cells;
    QString goal;
    std::vector<std::string> captions;
    bool operator==(const CEditorState&) const = default;
};

CEditorState StateOf(CQuarvexDlg& e) {
    CEditorState s;
    for (CGridCtrl* g : {e.MatrixGrid(), e.FunctionGrid()}) {
        s.cells << QStringLiteral("%1x%2").arg(g->GetRowCount()).arg(g->GetColumnCount());
        for (int r = 0; r < g->GetRowCount(); ++r)
            for (int c = 0; c < g->GetColumnCount(); ++c) s.cells << g->GetItemText(r, c);
    }
    s.goal = e.GoalBox()->GetWindowText();
    s.captions = e.Problem().m_columnCaptions;
    return s;
}

void TypeSample(CQuarvexDlg& e, CModalScript& script) {
    script.Dialog([](CDialog& d) {
        wt::TypeIntoEdit(d, 1005, "2");
        wt::ClickButton(d, kOk);
    });
    wt::ClickMenu(e, CQuarvexDlg::ID_MATRIX_SIZE);
    wt::TypeProblem(
        e, {CTypedRow{{"1", "2", "3"}, "<=", "10"}, CTypedRow{{"4", "0", "1/2"}, ">=", "-1.5"}},
        {"5", "-6/7", "0.25"}, "Min");
}

TEST(FileCommands, SavedProblemOpensBackTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("задача"));  // no extension: ".txt" is added
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        TypeSample(e, script);
        e.ReadGrids();
        e.Problem().m_columnCaptions = {"a", "b", "c", "запас"};
        e.Problem().RefreshHeaders();
        e.WriteGrids();
        const CEditorState saved = StateOf(e);
        script.File(path);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        ASSERT_TRUE(QFile::exists(path + QStringLiteral(".txt")));
        EXPECT_TRUE(ReadAll(path + QStringLiteral(".txt")).startsWith("2 3\r\n1 2 3 <= 10 \r\n"));

        // Another problem in the editor (the saved one goes without a question), then the file
        // again, giving up the 8 typed into the other one.
        wt::ChangeSize(script, e, "4", "5");
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, "8");
        script.Message(kNo).File(path + QStringLiteral(".txt"));
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        EXPECT_EQ(StateOf(e), saved);
        EXPECT_TRUE(e.MatrixGrid()->IsComboCell(2, 3));
        // Just opened: the editor ends without a question.
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        EXPECT_FALSE(e.IsRunning());
    });
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion));
    const auto files = script.Records(CModalRecord::Kind::FileDialog);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].caption, QStringLiteral("Сохранить как"));
    EXPECT_EQ(files[1].caption, QStringLiteral("Открыть"));
    EXPECT_EQ(files[0].ownerCaption, QStringLiteral("Rovanta 3.1"));
}

TEST(FileCommands, ARefusedFileIsReportedAndTheEditorKeepsItsProblem) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;  // empty name of file: it does not exist
    };
    const Case cases[] = {
        {"missing", {}},
        {"sizes zero", "0 3\r\n"},
        {"sizes above 100", "101 1\r\n"},
        {"not numbers", "два три\r\n"},
        {"ends early", "2 2\r\n1 2 <= 3 \r\n4 5\r\n"},
        {"empty", ""},
        {"binary", QByteArray("2 2\r\n\0\0\0\x01", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            dir.filePath(QString::fromUtf8(c.name).replace(' ', '_') + QStringLiteral(".txt"));
        if (std::string(c.name) != "missing") WriteAll(path, c.bytes);
        CModalScript script;
        if (std::string(c.name) == "ends early")
            wt::SaveMessagePictures(script, QStringLiteral("message_open_refused"));
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            TypeSample(e, script);
            const CEditorState before = StateOf(e);
            // The typed problem is given up for the file, which is refused: the problem stays.
            script.Message(kNo).File(path).Message();
            wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_FALSE(messages[1].text.isEmpty());
            EXPECT_EQ(messages[1].caption, QStringLiteral("Открыть"));
            EXPECT_EQ(messages[1].icon, MsgIcon::Warning);
            EXPECT_EQ(StateOf(e), before);
            wt::ExitWithoutSaving(script, e);
        });
        EXPECT_EQ(script.Unscripted(), 0);
    }
}

TEST(FileCommands, SaveChecksTheCellsAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    WriteAll(existing, "old contents");
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_save"));
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        // A problem with an empty cell: the validation message, no file dialog.
        script.Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        EXPECT_TRUE(script.Records(CModalRecord::Kind::FileDialog).empty());
        ASSERT_EQ(script.Records(CModalRecord::Kind::Message).size(), 1u);
        EXPECT_EQ(script.Records(CModalRecord::Kind::Message)[0].text,
                  QStringLiteral("Введите значение для 1 переменной 1 уравнения"));

        TypeSample(e, script);
        // An existing file: "No" returns to the file dialog, which is then cancelled.
        script.File(existing).Message(kNo).FileCancel();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        EXPECT_EQ(ReadAll(existing), QByteArray("old contents"));
        // "Yes" replaces it.
        script.File(existing).Message(kYes);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        EXPECT_TRUE(ReadAll(existing).startsWith("2 3\r\n"));
        // A folder that does not exist: reported, nothing written.
        script.File(dir.filePath(QStringLiteral("нет/такой.txt"))).Message();
        const CEditorState before = StateOf(e);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        const auto messages = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(messages.size(), 4u);
        EXPECT_EQ(messages[3].caption, QStringLiteral("Сохранить как"));
        EXPECT_EQ(StateOf(e), before);
        // A read-only file is refused, as other editors refuse it, even after "Yes" to replacing
        // it and even for root, and it keeps its bytes.
        const QString readOnly = dir.filePath(QStringLiteral("только чтение.txt"));
        WriteAll(readOnly, "old contents");
        QFile::setPermissions(
            readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        script.File(readOnly).Message(kYes).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        const auto refused = script.Records(CModalRecord::Kind::Message);
        ASSERT_EQ(refused.size(), 6u);
        EXPECT_EQ(refused[5].caption, QStringLiteral("Сохранить как"));
        EXPECT_EQ(refused[5].text, QStringLiteral("Файл «%1» только для чтения: задача в него не "
                                                  "записана")
                                       .arg(readOnly));
        EXPECT_EQ(ReadAll(readOnly), QByteArray("old contents"));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
    EXPECT_EQ(script.Pending(), 0);
}

// The About box names no web or mail address (the project has none in public): its links open
// the user manual and the licence that came with the program, here those of the source tree.
TEST(AboutBox, ShowsTheProgramAndItsTwoLinks) {
    const QString readme =
        QUrl::fromLocalFile(
            QFileInfo(QStringLiteral(LP_SOURCE_DIR "/docs/manual/index.html")).canonicalFilePath())
            .toString();
    const QString licence =
        QUrl::fromLocalFile(QFileInfo(QStringLiteral(LP_SOURCE_DIR "/LICENSE")).canonicalFilePath())
            .toString();
    CModalScript script;
    wt::SaveMessagePictures(script, QStringLiteral("message_hyperlink"));
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.Dialog([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), QStringLiteral("О Программе"));
            auto* docs = d.GetItem<CLinkStatic>(CAboutDlg::IDC_DOCS);
            auto* licenceLink = d.GetItem<CLinkStatic>(CAboutDlg::IDC_LICENCE);
            ASSERT_NE(docs, nullptr);
            ASSERT_NE(licenceLink, nullptr);
            EXPECT_EQ(docs->text(), QStringLiteral("Документация"));
            EXPECT_EQ(docs->GetURL(), readme);
            EXPECT_EQ(licenceLink->text(), QStringLiteral("Лицензия MIT"));
            EXPECT_EQ(licenceLink->GetURL(), licence);
            // No address of anyone's placeholder site or mailbox anywhere in the box.
            for (const QLabel* label : d.findChildren<QLabel*>()) {
                EXPECT_FALSE(label->text().contains(QStringLiteral("example.")))
                    << label->text().toStdString();
                EXPECT_FALSE(label->text().contains(QLatin1Char('@')))
                    << label->text().toStdString();
            }
            EXPECT_EQ(docs->CurrentColour(), QColor(0, 0, 238));
            EXPECT_FALSE(docs->IsUnderlined());
            // The links are fitted to their texts (to the ink of the last letter, which may stand a
            // pixel out of its advance) and stay apart.
            const int advance = QFontMetrics(docs->font()).horizontalAdvance(docs->text());
            EXPECT_GE(docs->width(), advance);
            EXPECT_LE(docs->width(), advance + 2);
            EXPECT_LT(docs->geometry().right(), licenceLink->geometry().left());
            EXPECT_LE(licenceLink->geometry().right(), d.GetClientRect().right());
            SaveWindowPicture(&d, QStringLiteral("about_box"));

            // Hovering: red and underlined; leaving: back within about 100 ms.
            QTest::mouseMove(docs, docs->rect().center());
            EXPECT_TRUE(docs->IsOver());
            EXPECT_EQ(docs->CurrentColour(), QColor(255, 0, 0));
            EXPECT_TRUE(docs->IsUnderlined());
            QTest::mouseMove(&d, QPoint(2, 2));
            EXPECT_TRUE(
                QTest::qWaitFor([docs]() { return !docs->IsOver(); }, lp_test::kEventWaitMs));
            EXPECT_EQ(docs->CurrentColour(), QColor(0, 0, 238));
            EXPECT_FALSE(docs->IsUnderlined());

            // A link that opens becomes visited.
            script.Url(kUrlOpened);
            QTest::mouseClick(docs, Qt::LeftButton, {}, docs->rect().center());
            EXPECT_TRUE(docs->IsVisited());
            EXPECT_EQ(docs->CurrentColour(), QColor(85, 26, 139));

            // One that fails beeps, reports why and stays unvisited.
            script.Url(kUrlNoHandler).Message();
            QTest::mouseClick(licenceLink, Qt::LeftButton, {}, licenceLink->rect().center());
            EXPECT_FALSE(licenceLink->IsVisited());
            EXPECT_EQ(licenceLink->CurrentColour(), QColor(0, 0, 238));
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_ABOUT);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    const auto urls = script.Records(CModalRecord::Kind::Url);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].text, readme);
    EXPECT_EQ(urls[1].text, licence);
    EXPECT_EQ(script.Records(CModalRecord::Kind::Beep).size(), 1u);
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Unable to open hyperlink:\n\nThere is no application associated\n"
                             "with the given filename extension."));
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages[0].caption, ApplicationTitle());
    // The About box is owned by the editor.
    EXPECT_EQ(script.Records(CModalRecord::Kind::Dialog)[1].ownerCaption,
              QStringLiteral("Rovanta 3.1"));
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(AboutBox, LinkTextsAndErrorReasons) {
    struct Case {
        QString text;
        QString url;
    };
    const Case cases[] = {
        {"WWW.Example.org", "http://WWW.Example.org"},
        {"example.org", "example.org"},
        {"mailto:a@b.c", "mailto:a@b.c"},
    };
    for (const Case& c : cases) {
        CLinkStatic link;
        link.setText(c.text);
        link.Attach();
        EXPECT_EQ(link.GetURL(), c.url) << c.text.toStdString();
    }
    EXPECT_EQ(CLinkStatic::ErrorText(2), QStringLiteral("The specified file was not found."));
    EXPECT_EQ(CLinkStatic::ErrorText(26), QStringLiteral("A sharing violation occurred. "));
    EXPECT_EQ(CLinkStatic::ErrorText(7), QStringLiteral("Unknown Error (7) occurred."));
}

// An opened file is a new problem: the file's own captions or none, variables called x, not a
// dual (a file cannot say it is one), whatever the editor held before: a dual with its y names and
// its greyed captions command, or captions of another problem ("Столы Стулья Запас" over the
// columns of a problem that has none).
TEST(FileCommands, AnOpenedFileIsANewProblem) {
    const QString plain = QStringLiteral(LP_SOURCE_DIR "/examples/textbook_max.txt");
    const QString captioned = QStringLiteral(LP_SOURCE_DIR "/examples/furniture_captions.txt");
    struct Case {
        const char* name;
        std::function<void(CQuarvexDlg&, CModalScript&)> before;
        bool unsaved;  // the editor asks before it opens the file, and is answered "Нет"
    };
    const std::vector<Case> cases = {
        {"after a dual",
         [](CQuarvexDlg& e, CModalScript& script) {
             wt::ChangeSize(script, e, "2", "2");
             wt::TypeProblem(e,
                             {CTypedRow{{"1", "2"}, "<=", "4"}, CTypedRow{{"3", "1"}, ">=", "3"}},
                             {"5", "4"}, "Max");
             script.Dialog([](CDialog& d) { wt::ClickButton(d, kOk); });
             wt::ClickMenu(e, CQuarvexDlg::ID_MAKE_DUAL);
             ASSERT_TRUE(e.Problem().m_bDual);
             ASSERT_FALSE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
         },
         true},
        {"after another problem's captions",
         [&captioned](CQuarvexDlg& e, CModalScript& script) {
             script.File(captioned);
             wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
             ASSERT_EQ(e.MatrixGrid()->GetItemText(0, 0), QStringLiteral("Столы"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        QString answer;
        wt::RunEditor(script, [&](CQuarvexDlg& e) {
            c.before(e, script);
            if (c.unsaved) script.Message(kNo);
            script.File(plain);
            wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
            EXPECT_EQ(wt::Row(*e.MatrixGrid(), 0), (QStringList{"x1", "x2", "Знак", "b"}));
            EXPECT_EQ(wt::Row(*e.FunctionGrid(), 0), (QStringList{"x1", "x2"}));
            EXPECT_EQ(wt::Row(*e.MatrixGrid(), 1), (QStringList{"1", "1", "<=", "4"}));
            EXPECT_FALSE(e.Problem().m_bDual);
            EXPECT_TRUE(e.Problem().m_columnCaptions.empty());
            EXPECT_TRUE(e.IsMenuItemEnabled(CQuarvexDlg::ID_COLUMN_CAPTIONS));
            SaveWindowPicture(
                &e, QStringLiteral("editor_opened_%1").arg(QString::number(&c - cases.data())));
            // The answer names the plan x*.
            script.Dialog([](CDialog& d) { wt::ClickButton(d, CResultsDlg::IDC_RESULT); });
            script.Message();
            wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
            const auto messages = script.Records(CModalRecord::Kind::Message);
            ASSERT_FALSE(messages.empty());
            answer = messages.back().text;
            // The captions command offers the file's columns, named x.
            script.Dialog([](CDialog& d) {
                auto& g = *d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID);
                EXPECT_EQ(wt::Row(g, 1), (QStringList{"1", "x1"}));
                EXPECT_EQ(wt::Row(g, 3), (QStringList{"b", "b"}));
                wt::ClickButton(d, kCancel);
            });
            wt::ClickMenu(e, CQuarvexDlg::ID_COLUMN_CAPTIONS);
            wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        });
        EXPECT_TRUE(answer.startsWith(QStringLiteral("План оптимален x* = (4, 0)")))
            << answer.toStdString();
        EXPECT_EQ(script.Unscripted(), 0);
    }
}

}  // namespace
