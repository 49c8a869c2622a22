/*
 * Builds an integer box from a line edit and two arrow buttons, with the text as the only store of
 * the value. Arrows and the Up and Down keys read the text, add or subtract the step and write the
 * result back through the range check. An event filter on the line edit catches those keys,
 * refuses unusable characters and corrects the range when the focus leaves.
 */
#include "simplex/platform/spin_edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 15;
}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_up(new QToolButton(this)),
      m_down(new QToolButton(this)) {
    setGeometry(left, top, width, height);
    m_edit->setGeometry(0, 0, width - kButtonWidth, height);
    m_edit->setTextMargins(0, 0, 0, 0);
    const int upHeight = height / 2;
    m_up->setGeometry(width - kButtonWidth, 0, kButtonWidth, upHeight);
    // The lower button takes the odd pixel: a height of 21 gives 10 above and 11 below.
    m_down->setGeometry(width - kButtonWidth, upHeight, kButtonWidth, height - upHeight);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_edit->setText(QStringLiteral("0"));
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_up, &QToolButton::clicked, this, [this] { UpClick(); });
    connect(m_down, &QToolButton::clicked, this, [this] { DownClick(); });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (OnChange) {
            OnChange();
        }
    });
}

int TSpinEdit::Value() const {
    bool ok = false;
    const int value = m_edit->text().toInt(&ok, 10);
    return ok ? value : MinValue;
}

// A MaxValue below MinValue counts as equal to it, because std::clamp needs ordered bounds: 5 and
// 2 always give 5.
int TSpinEdit::CheckValue(int value) const {
    if (MaxValue == 0 && MinValue == 0) {
        return value;  // no range set
    }
    return std::clamp(value, MinValue, std::max(MinValue, MaxValue));
}

void TSpinEdit::SetValue(int value) { SetText(QString::number(CheckValue(value))); }

QString TSpinEdit::Text() const { return m_edit->text(); }

void TSpinEdit::SetText(const QString& text) {
    // Equal text is not written again, which spares the cursor position.
    if (text != m_edit->text()) {
        m_edit->setText(text);
    }
}

void TSpinEdit::SetMaxLength(int length) { m_edit->setMaxLength(length); }

// With the range 0..100, "150" becomes "100". Text that is no integer reads as MinValue, already
// in range, so it stays as typed.
void TSpinEdit::DoExit() {
    const int value = Value();
    if (CheckValue(value) != value) {
        SetValue(value);
    }
}

void TSpinEdit::UpClick() { SetValue(Value() + Increment); }

void TSpinEdit::DownClick() { SetValue(Value() - Increment); }

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            DoExit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up) {
                UpClick();
                // Returning true keeps the key from the line edit.
                return true;
            }
            if (key == Qt::Key_Down) {
                DownClick();
                return true;
            }
            // Only what can make a number is typed: digits, signs and the decimal separator.
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isDigit() &&
                typed[0] != QLatin1Char('+') && typed[0] != QLatin1Char('-') &&
                typed != QLocale::system().decimalPoint()) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
