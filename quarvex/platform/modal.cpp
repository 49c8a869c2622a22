/*
 * Shows message boxes, sounds the beep and opens links, or, while a CModalScript is installed,
 * records each of these requests instead of waiting for a person. ShowMessage, Beep and OpenUrl
 * look at g_script first and reach Qt's real service only when it is null. A real box is built
 * completely, stands on the g_running stack while its loop runs, and turns the clicked button into
 * a result code. ActiveOwner reads that stack, so a box opened from inside another modal run finds
 * its owner. Scripted answers leave the queue strictly from the front, so a test must queue them
 * in the order the runs will happen.
 */
#include "quarvex/platform/modal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cassert>

#include "quarvex/platform/modal_internal.h"
#include "texts/texts.h"

namespace platform {

namespace {

// Not owned: the constructor of CModalScript sets it and the destructor clears it, so the script
// object must outlive every modal run started under it.
CModalScript* g_script = nullptr;
// Modal windows now running, innermost last. The pointers are not owned, so a window must be
// popped before it is destroyed, or ActiveOwner would return a dangling pointer.
std::vector<QWidget*> g_running;

QString OwnerCaption(QWidget* owner) {
    // The owner may be a child control: window() climbs to its top-level window, whose title is
    // the one wanted.
    return owner != nullptr ? owner->window()->windowTitle() : QString();
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The message box as a person sees it; which button is which answer.
struct CBoxButtons {
    // A button the box does not offer stays null, so compare a clicked button with these only
    // after checking that it is not null itself. The box owns the buttons.
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
};

// The answers of a question, each with its access key (Alt+Д, Alt+Н, Alt+О in Russian; in a box
// the letter alone works too). "OK" of a plain notice needs none: Enter and Esc both take it.
CBoxButtons FillMessageBox(QMessageBox& box, MsgButtons buttons) {
    using lp::texts::Tr;
    const QString yes = QString::fromUtf8(Tr("&Да"));
    const QString no = QString::fromUtf8(Tr("&Нет"));
    const QString cancel = QString::fromUtf8(Tr("&Отмена"));
    CBoxButtons b;
    switch (buttons) {
        case MsgButtons::Ok:
            b.ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(b.ok);
            break;
        case MsgButtons::OkCancel:
            b.ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            b.cancel = box.addButton(cancel, QMessageBox::RejectRole);
            box.setEscapeButton(b.cancel);
            break;
        case MsgButtons::YesNo:
            b.yes = box.addButton(yes, QMessageBox::YesRole);
            b.no = box.addButton(no, QMessageBox::NoRole);
            // This box has no cancel button, so Esc and the close box count as "Нет".
            box.setEscapeButton(b.no);
            break;
        case MsgButtons::YesNoCancel:
            b.yes = box.addButton(yes, QMessageBox::YesRole);
            b.no = box.addButton(no, QMessageBox::NoRole);
            b.cancel = box.addButton(cancel, QMessageBox::RejectRole);
            box.setDefaultButton(b.yes);
            box.setEscapeButton(b.cancel);
            break;
    }
    return b;
}

// A text the box's label cannot show within the screen (a plan of many long exact values: words
// wider than the label may grow, or more lines than fit) is shown instead in a read-only text
// field of the label's place that wraps anywhere and scrolls, so the box keeps within the screen
// and its button in sight. The box's own text stays what it was.
void FitLongText(QMessageBox& box) {
    // Both lookups rely on how Qt builds its message box inside (the label's object name, a grid
    // layout). If either is not found, the box keeps Qt's own layout.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label == nullptr || grid == nullptr) return;
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // Multiplying first keeps the integer division exact enough: an available area of 1920 x 1040
    // gives limits of 1152 x 624.
    const int maxWidth = room.width() * 3 / 5;
    const int maxHeight = room.height() * 3 / 5;
    const QFontMetrics metrics(label->font());
    const QString text = box.text();
    // The rectangle is about a million pixels tall, so only the width limits the text and the
    // result is its full wrapped height.
    bool fits =
        metrics.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, text).height() <=
        maxHeight;
    // Word wrap breaks only between words, so one overlong value could pass the height test and
    // still stick out sideways; each word is therefore measured alone.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
        fits = fits && metrics.horizontalAdvance(word) <= maxWidth;
    if (fits) return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    auto* field = new QPlainTextEdit(text, &box);
    field->setObjectName(QStringLiteral("long_text"));
    field->setReadOnly(true);
    field->setFrameShape(QFrame::NoFrame);
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the box's own background show through, so that the field looks like the label it
    // replaces.
    field->viewport()->setAutoFillBackground(false);
    field->setFont(label->font());
    // Measured again because the field also breaks inside words, which can take more lines than
    // the first measurement found. Two spare lines are added: with a limit of 624 and a line
    // height of 16, a text of 400 gets a field of 432, while one of 700 gets 624 and scrolls.
    const int lines = metrics
                          .boundingRect(QRect(0, 0, maxWidth, 1 << 20),
                                        Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                          .height();
    field->setFixedSize(maxWidth, std::min(maxHeight, lines + 2 * metrics.height()));
    // The label is only hidden, not removed: a hidden widget takes no room in the layout, so the
    // field can share its grid cell.
    label->hide();
    grid->addWidget(field, row, column, rowSpan, columnSpan);
}

// A message box is as wide as the window manager needs to show its caption whole.
void FitBoxCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // Rows count from 0, so rowCount() is the first free row. A spacer without height across all
    // columns there forces the minimum width and leaves the other rows alone. The layout takes
    // ownership of it.
    grid->addItem(new QSpacerItem(CaptionFitWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Everything a box gets before it is shown, the same for a box that runs and for one only shown
// for a test's picture: its buttons, a long text kept within the screen, the caption whole.
CBoxButtons BuildMessageBox(QMessageBox& box, MsgButtons buttons) {
    // Both fitting steps measure the text and caption the box has now, so the caller must set them
    // beforehand.
    const CBoxButtons b = FillMessageBox(box, buttons);
    FitLongText(box);
    FitBoxCaption(box);
    return b;
}

int RealMessageBox(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
                   MsgButtons buttons) {
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    const CBoxButtons b = BuildMessageBox(box, buttons);
    // Must enclose exec(): a box opened while this one runs takes it as owner, and the entry has
    // to be gone before the local box is destroyed.
    detail::PushRunning(&box);
    box.exec();
    detail::PopRunning(&box);
    // The return value of exec() is of no use with custom buttons, so the clicked button is
    // compared by pointer instead.
    const auto* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == b.yes) return kYes;
    if (clicked != nullptr && clicked == b.no) return kNo;
    if (clicked != nullptr && clicked == b.cancel) return kCancel;
    if (clicked != nullptr && clicked == b.ok) return kOk;
    // Reached when no known button was clicked; the answer is then the most cautious one the box
    // offers.
    switch (buttons) {
        case MsgButtons::YesNo: return kNo;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return kCancel;
        case MsgButtons::Ok: break;
    }
    return kOk;
}

}  // namespace

namespace detail {

void PushRunning(QWidget* window) { g_running.push_back(window); }

void PopRunning(QWidget* window) {
    // Searches from the innermost end, so with [A, B, A] popping A leaves [A, B]. A reverse
    // iterator's base() lies one element further on, hence std::next before it. A window that is
    // not on the stack is ignored.
    const auto it = std::find(g_running.rbegin(), g_running.rend(), window);
    if (it != g_running.rend()) g_running.erase(std::next(it).base());
}

}  // namespace detail

QWidget* ActiveOwner() {
    if (!g_running.empty()) return g_running.back();
    return QApplication::activeWindow();
}

int ShowMessage(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
                MsgButtons buttons) {
    // Resolved before the script is consulted, so the recorded owner caption is that of the window
    // a real box would have had.
    if (owner == nullptr) owner = ActiveOwner();
    if (CModalScript* script = g_script) {
        CModalRecord record;
        record.kind = CModalRecord::Kind::Message;
        record.caption = caption;
        record.text = text;
        record.icon = icon;
        record.buttons = buttons;
        record.ownerCaption = OwnerCaption(owner);
        CModalScript::CAnswer answer;
        if (script->Take(CModalRecord::Kind::Message, answer)) {
            record.result = answer.value;
        } else {
            record.scripted = false;
            record.result = kOk;
        }
        // The look also sees boxes that found no fitting answer. It runs before Record, so the
        // script's Records() do not hold this box yet, and it cannot change the result.
        if (const auto& look = script->MessageLook()) {
            // Shown (which lays it out as a person would see it) for the test to look at, never run.
            QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, owner);
            BuildMessageBox(box, buttons);
            box.show();
            look(box, record);
            box.hide();
        }
        script->Record(record);
        return record.result;
    }
    return RealMessageBox(owner, text, caption, icon, buttons);
}

QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("quarvex") : name;
}

int CaptionFitWidth(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Four title bar heights stand for the icon and three buttons, each taken as a square: a
    // caption of 200 pixels with a bar of 30 needs 320.
    return QFontMetrics(font).horizontalAdvance(caption) + 4 * bar;
}

int ShowAppMessage(const QString& text, MsgIcon icon, MsgButtons buttons) {
    return ShowMessage(nullptr, text, ApplicationTitle(), icon, buttons);
}

void Beep() {
    // A beep takes nothing from the queue, so it never disturbs the order of answers, and its
    // record does not count as unscripted.
    if (CModalScript* script = g_script) {
        CModalRecord record;
        record.kind = CModalRecord::Kind::Beep;
        script->Record(record);
        return;
    }
    QApplication::beep();
}

int OpenUrl(const QString& url) {
    if (CModalScript* script = g_script) {
        CModalRecord record;
        record.kind = CModalRecord::Kind::Url;
        record.text = url;
        CModalScript::CAnswer answer;
        if (script->Take(CModalRecord::Kind::Url, answer)) {
            record.result = answer.value;
        } else {
            record.scripted = false;
            record.result = kUrlOpened;
        }
        script->Record(record);
        return record.result;
    }
    return QDesktopServices::openUrl(QUrl(url)) ? kUrlOpened : kUrlNoHandler;
}

CModalScript::CModalScript() {
    assert(g_script == nullptr && "one modal script at a time");
    g_script = this;
}

CModalScript::~CModalScript() {
    // Compares first, so that only the script now installed can uninstall itself.
    if (g_script == this) g_script = nullptr;
}

CModalScript* CModalScript::Installed() { return g_script; }

CModalScript& CModalScript::Dialog(DialogAction action) {
    // The braces fill CAnswer by position (kind, value, path, action), here and in the methods
    // below; reordering its fields would break them all. Returning *this lets calls be chained, as
    // in script.Message(kYes).Url(kUrlOpened).
    m_queue.push_back({CModalRecord::Kind::Dialog, kOk, {}, std::move(action)});
    return *this;
}

CModalScript& CModalScript::Message(int answer) {
    // The answer is not checked against the buttons the box will offer; ShowMessage returns it as
    // it is.
    m_queue.push_back({CModalRecord::Kind::Message, answer, {}, {}});
    return *this;
}

CModalScript& CModalScript::File(const QString& path) {
    m_queue.push_back({CModalRecord::Kind::FileDialog, kOk, path, {}});
    return *this;
}

CModalScript& CModalScript::FileCancel() {
    // Has the same kind as File(), so the two share one place in the order; kCancel and the empty
    // path tell them apart.
    m_queue.push_back({CModalRecord::Kind::FileDialog, kCancel, {}, {}});
    return *this;
}

CModalScript& CModalScript::Url(int resultCode) {
    m_queue.push_back({CModalRecord::Kind::Url, resultCode, {}, {}});
    return *this;
}

std::vector<CModalRecord> CModalScript::Records(CModalRecord::Kind kind) const {
    // Returns copies, so a later change through RecordAt does not show in them.
    std::vector<CModalRecord> out;
    for (const auto& r : m_records)
        if (r.kind == kind) out.push_back(r);
    return out;
}

int CModalScript::Unscripted() const {
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
                                          [](const CModalRecord& r) { return !r.scripted; }));
}

bool CModalScript::Take(CModalRecord::Kind kind, CAnswer& answer) {
    // On a mismatch the front answer stays queued for a later run. With Url then Message queued, a
    // message box gets no answer, and the next OpenUrl still takes its own.
    if (m_queue.empty() || m_queue.front().kind != kind) return false;
    answer = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

}  // namespace platform
