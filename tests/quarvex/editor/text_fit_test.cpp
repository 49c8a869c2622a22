// Every text of every window fits its control: labels, buttons, check boxes and radio buttons are
// measured in the font they are drawn with, inside the room their control has, as each window opens
// (and, for the size dialog, with the texts the results window gives it), in every language the
// program shows. A clipped label is a fault a user sees at once, whatever the assertions about
// behaviour say.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include "editor_fixture.h"
#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/about_dlg.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/results/results_dlg.h"
#include "quarvex/run/results_run.h"
#include "support/languages.h"

using platform::CModalScript;

namespace {

// A text as drawn: the '&' of an access key is not shown ("&&" shows one '&').
QString Drawn(QString text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('&')) text.remove(at, 1);
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The texts of a window that do not fit their controls, one line each ("" when all fit).
std::string ClippedTexts(const QWidget& window) {
    std::string faults;
    auto report = [&faults](const QWidget* w, const QString& text, QSize need, QSize room) {
        faults += "\"" + text.toStdString() + "\" (" + w->objectName().toStdString() + ") needs " +
                  std::to_string(need.width()) + "x" + std::to_string(need.height()) + ", has " +
                  std::to_string(room.width()) + "x" + std::to_string(room.height()) + "\n";
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        // A label draws an access key's '&' only when it has no partner control.
        const QString text = label->buddy() != nullptr ? Drawn(label->text()) : label->text();
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        QSize need;
        if (label->wordWrap()) {
            need = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text)
                       .size();
        } else {
            // One line: as wide as its ink reaches (the advance of the last letter may end in
            // empty space), as high as ascent plus descent.
            need = QSize(metrics.tightBoundingRect(text).right() + 1, metrics.height());
        }
        if (need.width() > room.width() || need.height() > room.height())
            report(label, label->text(), need, room.size());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        // What the style needs to draw the whole text with its mark or bevel.
        const QSize need = button->sizeHint();
        const QSize room = button->size();
        // Push buttons are as wide as the layout gives them; their hint carries a minimum width
        // that has nothing to do with the text, so only the text and its margins count there.
        if (qobject_cast<const QPushButton*>(button) != nullptr) {
            const int text = QFontMetrics(button->font()).horizontalAdvance(Drawn(button->text()));
            if (text + 8 > room.width())
                report(button, button->text(), QSize(text + 8, need.height()), room);
            continue;
        }
        if (need.width() > room.width()) report(button, button->text(), need, room);
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        const int text = QFontMetrics(box->font()).horizontalAdvance(box->title());
        if (text + 8 > box->width()) report(box, box->title(), QSize(text + 8, 0), box->size());
    }
    return faults;
}

// What the window manager is asked to draw above a window: a close button and no minimise or
// maximise button (a maximise button only where the window may be maximised), the owner's window
// as transient parent (it stays in front of its owner and goes with it), and room for the whole
// caption beside the title bar's icon and buttons. One line per fault ("" when none).
std::string TitleBarFaults(const QWidget& window, const QWidget* owner, bool maximise = false) {
    std::string faults;
    const Qt::WindowFlags flags = window.windowFlags();
    if (!flags.testFlag(Qt::WindowCloseButtonHint)) faults += "no close button\n";
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) faults += "a minimise button\n";
    if (flags.testFlag(Qt::WindowMaximizeButtonHint) != maximise)
        faults += maximise ? "no maximise button\n" : "a maximise button\n";
    if (!flags.testFlag(Qt::CustomizeWindowHint) && window.windowType() == Qt::Window)
        faults += "the window manager's default buttons\n";
    const QWindow* handle = window.windowHandle();
    const QWindow* parent = handle != nullptr ? handle->transientParent() : nullptr;
    const QWindow* expected = owner != nullptr ? owner->window()->windowHandle() : nullptr;
    if (parent != expected) faults += "transient parent is not the owner\n";
    const int needed = platform::CaptionFitWidth(window.windowTitle());
    if (window.width() < needed)
        faults += "caption \"" + window.windowTitle().toStdString() + "\" needs " +
                  std::to_string(needed) + ", has " + std::to_string(window.width()) + "\n";
    return faults;
}

// Opens a dialog inside the running editor (open runs it modally) and checks its texts and its
// title bar.
template <class Open>
void CheckDialogInEditor(const char* name, Open open) {
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& editor) {
        EXPECT_EQ(ClippedTexts(editor), "") << "editor";
        EXPECT_EQ(TitleBarFaults(editor, nullptr), "") << "editor";
        std::string faults = "not opened";
        script.Dialog([&](CDialog& d) {
            faults = ClippedTexts(d) + TitleBarFaults(d, &editor);
            SaveWindowPicture(&d, QStringLiteral("title_bar_%1").arg(QString::fromLatin1(name)));
        });
        open(editor);
        EXPECT_EQ(faults, "") << name;
        editor.EndDialog(0);
    });
}

// Opens the editor's menu command `command`.
auto OpenByMenu(int command) {
    return [command](CQuarvexDlg& e) { wt::ClickMenu(e, command); };
}

}  // namespace

TEST(TextFit, EditorAndItsDialogs) {
    lp_test::InEachLanguage([] {
        // The small dialogs as the editor's menu opens them, showing the editor's problem and
        // settings.
        CheckDialogInEditor("size_dialog", OpenByMenu(CQuarvexDlg::ID_MATRIX_SIZE));
        CheckDialogInEditor("captions_dialog", OpenByMenu(CQuarvexDlg::ID_COLUMN_CAPTIONS));
        CheckDialogInEditor("settings_dialog", OpenByMenu(CQuarvexDlg::ID_OTHER_SETTINGS));
        // "Составить двойственную" opens it only on a problem that passes the check: here with the
        // names of the editor's variables.
        CheckDialogInEditor("bounds_dialog", [](CQuarvexDlg& e) {
            std::vector<std::string> names;
            for (int c = 0; c < e.Problem().m_nVariables; ++c)
                names.push_back(e.Problem().VariableHeader(c));
            CBoundsDlg dialog(names);
            dialog.DoModal();
        });
        CheckDialogInEditor("about_box", [](CQuarvexDlg&) {
            CAboutDlg dialog;
            dialog.DoModal();
        });
    });
}

TEST(TextFit, KeyElementDialog) {
    lp_test::InEachLanguage([] {
        CModalScript script;
        std::string faults = "not opened";
        script.Dialog([&faults](CDialog& d) { faults = ClippedTexts(d); });
        // The texts the results window gives it.
        CSizeDlg dialog(CSizeDlg::Mode::KeyElement);
        dialog.m_strTitle = QString::fromUtf8(lp::texts::Tr(kKeyElementDialogTitle));
        dialog.m_strEqLabel = QString::fromUtf8(lp::texts::Tr(kKeyElementEquationLabel));
        dialog.m_strVarLabel = QString::fromUtf8(lp::texts::Tr(kKeyElementVariableLabel));
        dialog.DoModal();
        EXPECT_EQ(faults, "");
    });
}

// The results window, resizable, keeps its maximise button; the key-element dialog it opens and
// the message box of the answer belong to it.
TEST(TextFit, ResultsWindowAndWhatItOpens) {
    lp_test::InEachLanguage([] {
        CTypedProblem problem;
        problem.SetSize(1, 1);
        problem.MatrixCell(1, 0) = "1";
        problem.MatrixCell(1, problem.SignColumn()) = ">=";
        problem.MatrixCell(1, problem.RhsColumn()) = "1";
        problem.FunctionCell(0) = "1";
        CProblemStore store;
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        CModalScript script;
        std::string faults = "not opened";
        std::string keyElement = "not opened";
        std::string box = "not shown";
        script.Dialog([&](CDialog& d) {
            faults = ClippedTexts(d) + TitleBarFaults(d, nullptr, true);
            script.Dialog([&keyElement, &d](CDialog& key) {
                keyElement = ClippedTexts(key) + TitleBarFaults(key, &d);
                SaveWindowPicture(&key, QStringLiteral("title_bar_key_element_dialog"));
            });
            QTest::mouseClick(d.GetDlgItem(CResultsDlg::IDC_MANUAL), Qt::LeftButton);
            script.Message();
            script.SetMessageLook([&box, &d](QWidget& shown, const platform::CModalRecord&) {
                box = TitleBarFaults(shown, &d);
                SaveWindowPicture(&shown, QStringLiteral("title_bar_message_box"));
            });
            QTest::mouseClick(d.GetDlgItem(CResultsDlg::IDC_AUTO), Qt::LeftButton);
        });
        CResultsDlg results(store);
        results.DoModal();
        EXPECT_EQ(faults, "");
        EXPECT_EQ(keyElement, "");
        EXPECT_EQ(box, "");
    });
}
