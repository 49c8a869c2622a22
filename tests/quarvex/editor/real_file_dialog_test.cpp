// The open and save dialogs as a person meets them, without a script: the real file dialog opens
// with the caption and its filters (the text file first, then LP and MPS), a name typed without
// extension comes back with ".txt" (".lp" with the LP entry chosen), and
// choosing an existing file in the save dialog asks before replacing it (No returns to the file
// dialog, Yes takes the file). The toolkit's texts of the dialog are Russian, as the program's are.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

#include "quarvex/editor/quarvex_app.h"
#include "quarvex/editor/quarvex_dlg.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/modal.h"
#include "support/event_wait.h"
#include "support/languages.h"
#include "support/pictures.h"

namespace {

// Runs each step on the next modal window that opens, in order, while the caller's modal run goes on.
class CModalSteps {
public:
    explicit CModalSteps(std::vector<std::function<void(QWidget&)>> steps)
        : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Poll(); });
        m_timer.start(10);
    }
    bool AllDone() const { return m_next == m_steps.size(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || !modal->isVisible() || AllDone()) return;
        m_last = modal;
        m_steps[m_next++](*modal);
    }

    std::vector<std::function<void(QWidget&)>> m_steps;
    std::size_t m_next = 0;
    QWidget* m_last = nullptr;
    QTimer m_timer;
};

// Types a name into the file dialog's name box and presses Enter, as a person would.
void ChooseName(QWidget& window, const QString& name, const QString& caption) {
    auto* dialog = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(dialog, nullptr) << "not a file dialog: " << window.metaObject()->className();
    EXPECT_EQ(dialog->windowTitle(), caption);
    QStringList filters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("LP (*.lp)")};
    if (caption == QStringLiteral("Открыть")) filters << QStringLiteral("MPS (*.mps)");
    EXPECT_EQ(dialog->nameFilters(), filters);
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isVisible()) << "a check box is shown";
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void Answer(QWidget& window, QMessageBox::ButtonRole role, const QString& expectedText) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(box, nullptr) << "not a message box: " << window.metaObject()->className();
    EXPECT_EQ(box->text(), expectedText);
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button with that role";
    box->close();
}

const QString kFilter = QString::fromUtf8(CQuarvexDlg::kFileFilter);
const QString kSaveFilter = QString::fromUtf8(CQuarvexDlg::kSaveFileFilter);
const QString kExtension = QString::fromUtf8(CQuarvexDlg::kFileExtension);

}  // namespace

TEST(RealFileDialog, SpeaksRussianLikeTheRestOfTheProgram) {
    ASSERT_TRUE(CQuarvexApp::LoadToolkitTranslation())
        << "the toolkit's Russian translation is not installed";
    EXPECT_TRUE(CQuarvexApp::LoadToolkitTranslation()) << "a second call loads nothing more";
    CFileDialog dialog(false, kExtension, QString(),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kSaveFilter);
    QStringList buttons;
    CModalSteps steps({[&](QWidget& w) {
        for (const QPushButton* b : w.findChildren<QPushButton*>())
            if (b->isVisible()) buttons << b->text().remove(QLatin1Char('&'));
        w.close();
    }});
    EXPECT_EQ(dialog.DoModal(), platform::kCancel);
    EXPECT_TRUE(steps.AllDone());
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена")))
        << buttons.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Сохранить")))
        << buttons.join(QLatin1Char(',')).toStdString();
}

TEST(RealFileDialog, SaveAddsTheExtensionAndAsksBeforeReplacing) {
    CQuarvexApp::LoadToolkitTranslation();
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString save = QStringLiteral("Сохранить как");
    const QString question = QStringLiteral("Файл old.txt уже существует.\nЗаменить его?");
    {
        SCOPED_TRACE("a new name without extension");
        CFileDialog dialog(false, kExtension, QString(),
                           CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kSaveFilter);
        CModalSteps steps({[&](QWidget& w) {
            SaveWindowPicture(&w, QStringLiteral("file_dialog_save"));
            auto* shown = qobject_cast<QFileDialog*>(&w);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->selectedNameFilter(), QStringLiteral("Text files (*.txt)"))
                << "the text file is the default entry";
            ChooseName(w, dir.filePath(QStringLiteral("new")), save);
        }});
        EXPECT_EQ(dialog.DoModal(), platform::kOk);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_EQ(dialog.GetPathName(), dir.filePath(QStringLiteral("new.txt")));
    }
    {
        SCOPED_TRACE("the LP entry chosen, a new name without extension");
        CFileDialog dialog(false, kExtension, QString(),
                           CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kSaveFilter);
        CModalSteps steps({[&](QWidget& w) {
            auto* types = w.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);  // the next entry, as a person chooses it
            ASSERT_EQ(types->currentText(), QStringLiteral("LP (*.lp)"));
            ChooseName(w, dir.filePath(QStringLiteral("model")), save);
        }});
        EXPECT_EQ(dialog.DoModal(), platform::kOk);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_EQ(dialog.GetPathName(), dir.filePath(QStringLiteral("model.lp")));
    }
    {
        SCOPED_TRACE("an existing file typed without extension: No, then Yes");
        CFileDialog dialog(false, kExtension, QString(),
                           CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kSaveFilter);
        CModalSteps steps({
            [&](QWidget& w) { ChooseName(w, dir.filePath(QStringLiteral("old")), save); },
            [&](QWidget& w) {
                SaveWindowPicture(&w, QStringLiteral("file_dialog_overwrite_question"));
                Answer(w, QMessageBox::NoRole, question);
            },
            [&](QWidget& w) { ChooseName(w, existing, save); },
            [&](QWidget& w) { Answer(w, QMessageBox::YesRole, question); },
        });
        EXPECT_EQ(dialog.DoModal(), platform::kOk);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_EQ(dialog.GetPathName(), existing);
    }
    {
        SCOPED_TRACE("open: an existing file typed without extension, never a question");
        CFileDialog dialog(true, kExtension, QString(),
                           CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kFilter);
        CModalSteps steps({[&](QWidget& w) {
            ChooseName(w, dir.filePath(QStringLiteral("old")), QStringLiteral("Открыть"));
        }});
        EXPECT_EQ(dialog.DoModal(), platform::kOk);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_EQ(dialog.GetPathName(), existing);
    }
}

// The open dialog's list reads whole and in Russian: a folder's type is "Папка", and every column
// of the details view is as wide as its texts, with a long name and a long type among them.
TEST(RealFileDialog, ColumnsFitTheirTextsAndTheTypeIsRussian) {
    ASSERT_TRUE(CQuarvexApp::LoadToolkitTranslation());
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Задачи линейного программирования")));
    {
        QFile f(dir.filePath(QStringLiteral("транспортная задача с ограничениями.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1 1\r\n");
    }
    CFileDialog dialog(true, kExtension, dir.path() + QLatin1Char('/'),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kFilter);
    QString folderType;
    bool listFits = false;
    bool atScreenEdge = false;  // the columns together fit the list's width (the screen has room)
    std::vector<std::pair<int, int>> widths;  // section width, text width, per column
    CModalSteps steps({[&](QWidget& w) {
        auto* view = w.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        // The list is read in the background; wait until both entries show.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return model->rowCount(view->rootIndex()) == 2; },
                                    lp_test::kEventWaitMs));
        QTest::qWait(200);
        const QModelIndex folder =
            model->index(dir.filePath(QStringLiteral("Задачи линейного программирования")));
        folderType = model->index(folder.row(), 2, folder.parent()).data().toString();
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
            if (view->header()->isSectionHidden(c)) continue;
            const int shown = view->header()->sectionSize(c);
            view->resizeColumnToContents(c);
            widths.emplace_back(shown, view->header()->sectionSize(c));
            view->header()->resizeSection(c, shown);
        }
        int total = 0;
        for (const auto& [shown, needed] : widths) total += shown;
        listFits = total <= view->viewport()->width();
        atScreenEdge = w.width() >= w.screen()->availableGeometry().width() - 40;
        SaveWindowPicture(&w, QStringLiteral("file_dialog_open_columns"));
        w.close();
    }});
    EXPECT_EQ(dialog.DoModal(), platform::kCancel);
    EXPECT_TRUE(steps.AllDone());
    EXPECT_EQ(folderType, QStringLiteral("Папка"));
    ASSERT_FALSE(widths.empty());
    // The size, type and date columns read whole; the names too, unless the screen is too narrow
    // for the dialog to hold them.
    for (std::size_t c = 1; c < widths.size(); ++c)
        EXPECT_GE(widths[c].first, widths[c].second) << "column " << c << " cuts its texts";
    EXPECT_TRUE(widths[0].first >= widths[0].second || atScreenEdge) << "the names are cut";
    EXPECT_TRUE(listFits) << "the last column is cut off by the list's edge";
}

// Under English the toolkit's own texts are its English ones: the Russian translation a Russian
// start installed is taken away, and every text the dialog shows (its caption, buttons, labels,
// the type column's entries) is English. Russian comes back afterwards.
TEST(RealFileDialog, SpeaksEnglishUnderEnglish) {
    {
        lp_test::ScopedLanguage english("en");
        EXPECT_TRUE(CQuarvexApp::LoadToolkitTranslation());
        CFileDialog dialog(false, kExtension, QString(),
                           CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt, kSaveFilter);
        QStringList buttons, russian;
        CModalSteps steps({[&](QWidget& w) {
            if (lp_test::HasCyrillic(w.windowTitle())) russian << w.windowTitle();
            for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
                if (b->isVisible()) buttons << QString(b->text()).remove(QLatin1Char('&'));
                if (lp_test::HasCyrillic(b->text())) russian << b->text();
            }
            for (const QLabel* l : w.findChildren<QLabel*>())
                if (l->isVisible() && lp_test::HasCyrillic(l->text())) russian << l->text();
            for (const QComboBox* c : w.findChildren<QComboBox*>())
                for (int i = 0; i < c->count(); ++i)
                    if (lp_test::HasCyrillic(c->itemText(i))) russian << c->itemText(i);
            SaveWindowPicture(&w, QStringLiteral("file_dialog_save"));
            w.close();
        }});
        EXPECT_EQ(dialog.DoModal(), platform::kCancel);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_EQ(russian, QStringList()) << russian.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel")))
            << buttons.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Save")))
            << buttons.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(CQuarvexApp::LoadToolkitTranslation()) << "the Russian translation comes back";
}
