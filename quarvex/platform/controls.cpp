/*
 * Reads and writes the text of dialog controls through one pair of functions, parses whole
 * numbers, and gives the multi-line edit, the combo box and the spin button their behaviour. The
 * spin button ties these together: a step reads its partner with WindowText and ParseWholeNumber,
 * and SetPos writes the clamped result back with SetWindowText. A partner therefore has to be a
 * control those two functions know.
 */
#include "quarvex/platform/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <climits>

namespace platform {

// The multi-line edit is tested before its base QPlainTextEdit, so its text comes back with the
// line breaks it was given. It needs dynamic_cast because the class has no Q_OBJECT macro. A null
// control fails every cast and gives an empty text.
QString WindowText(const QWidget* control) {
    if (const auto* multi = dynamic_cast<const CMultiLineEdit*>(control))
        return multi->GetWindowText();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (control != nullptr && control->isWindow()) return control->windowTitle();
    return {};
}

void SetWindowText(QWidget* control, const QString& text) {
    if (auto* multi = dynamic_cast<CMultiLineEdit*>(control))
        multi->SetWindowText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A text that is not among the items leaves the selection of a non-editable combo box as
        // it was.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (control != nullptr && control->isWindow())
        control->setWindowTitle(text);
}

// Writes `value` only on success, so a caller keeps its old number when the text is refused. " -12
// " is trimmed, the sign is taken off, 12 is gathered and -12 stored.
bool ParseWholeNumber(const QString& text, int& value) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // Refuses an empty text and a sign with no digits after it.
    if (i == t.size()) return false;
    long long magnitude = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Compared with '0' to '9' because QChar::isDigit would also accept the digits of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // The limit is 2147483648, one above INT_MAX, so that "-2147483648" gets through; stopping
        // here also keeps a long row of digits from overflowing the magnitude.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    // Without a minus sign 2147483648 is still one too large and is refused here.
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace platform

CMultiLineEdit::CMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);  // scrolls sideways instead of breaking lines
}

void CMultiLineEdit::SetWindowText(const QString& text) {
    m_text = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    verticalScrollBar()->setValue(0);
}

void CMultiLineEdit::LineScroll(int lines) {
    // One step of the vertical scroll bar of a plain-text edit is one line.
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

void CMultiLineEdit::EnsureLastLineVisible() {
    QScrollBar* bar = verticalScrollBar();
    // A cursor of its own, so that measuring the last line does not move the user's caret.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // Line by line, so that the view stops as soon as the last line shows whole.
    while (bar->value() < bar->maximum() && cursorRect(end).bottom() > viewport()->height())
        bar->setValue(bar->value() + 1);
}

int CMultiLineEdit::GetFirstVisibleLine() const { return verticalScrollBar()->value(); }

int CComboBox::AddString(const QString& text) {
    if (!m_bSorted) {
        addItem(text);
        return count() - 1;
    }
    // Goes in after the items that compare equal: adding "beta" to "alpha", "Beta" gives index 2.
    // This relies on the items already being in order.
    int index = 0;
    while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0) ++index;
    insertItem(index, text);
    return index;
}

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    // The arrows never take the focus, so it stays in the partner while they are clicked.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this]() { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this]() { Step(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void CSpinButtonCtrl::SetBuddy(QWidget* edit) {
    // The old partner must lose the filter, or its key presses would still pass through this
    // object.
    if (m_buddy != nullptr) m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (m_buddy != nullptr) m_buddy->installEventFilter(this);
}

// The ends may come reversed: after SetRange(100, 0) the upper arrow counts down toward 0. The
// position is not adjusted until the next SetPos or Step.
void CSpinButtonCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::SetPos(int pos) {
    const int lo = std::min(m_lower, m_upper);
    const int hi = std::max(m_lower, m_upper);
    m_pos = std::clamp(pos, lo, hi);
    // Base 16 writes at least four digits: 26 becomes "0x001a".
    if (m_buddy != nullptr)
        platform::SetWindowText(
            m_buddy, m_base == 16 ? QStringLiteral("0x%1").arg(m_pos, 4, 16, QLatin1Char('0'))
                                  : QString::number(m_pos));
}

void CSpinButtonCtrl::Step(int delta) {
    // The upper arrow moves toward the upper end of the range as SetRange gave it.
    const int direction = m_upper >= m_lower ? delta : -delta;
    int current = m_pos;
    int typed = 0;
    if (m_buddy != nullptr && platform::ParseWholeNumber(platform::WindowText(m_buddy), typed))
        current = typed;
    // Widened so that a step from INT_MAX cannot overflow. With the range 0 to 100, a typed 150
    // steps to 151 and is clamped to 100.
    const long long next = static_cast<long long>(current) + direction;
    const int lo = std::min(m_lower, m_upper);
    const int hi = std::max(m_lower, m_upper);
    SetPos(static_cast<int>(std::clamp<long long>(next, lo, hi)));
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && m_bArrowKeys && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up) {
            Step(+1);
            // The key is used up here, so the partner does not act on it as well.
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            Step(-1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent*) {
    // An odd pixel goes to the lower arrow: a height of 21 splits into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
