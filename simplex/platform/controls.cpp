/*
 * Implements the simple controls on top of Qt widgets, each passing user clicks to an optional
 * OnClick function. Labels and pictures share one click rule: the press is remembered in
 * m_pressed, and the release decides through EndsClick whether it was a click. Handlers are looked
 * up at the moment of the click, so they can be set or replaced after construction.
 */
#include "simplex/platform/controls.h"

#include <QMouseEvent>

namespace {

// Press and release of the left button inside the widget make a click.
bool EndsClick(QWidget* widget, QMouseEvent* event, bool& pressed) {
    const bool click = pressed && event->button() == Qt::LeftButton &&
                       widget->rect().contains(event->position().toPoint());
    // Any release ends the press, even one outside the widget or of another button, so one press
    // gives at most one click.
    pressed = false;
    event->accept();
    return click;
}

}  // namespace

TButton::TButton(QWidget* parent, const QString& caption, int left, int top, int width, int height)
    : QPushButton(caption, parent) {
    setGeometry(left, top, width, height);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) {
            OnClick();
        }
    });
}

TLabel::TLabel(QWidget* parent, const QString& caption, int left, int top)
    : TClickableLabel(parent) {
    setTextFormat(Qt::PlainText);
    move(left, top);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    // No layout manages the label, so it must resize itself whenever its text or font changes.
    adjustSize();
}

void TLabel::SetFont(const QStringList& families, int pixelHeight, bool bold, const QColor& color) {
    QFont f = font();
    f.setFamilies(families);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    adjustSize();
}

void TClickableLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // EndsClick comes first so that the press is cleared even when no handler is set.
    if (EndsClick(this, event, m_pressed) && OnClick) {
        OnClick();
    }
}

TImage::TImage(QWidget* parent, int left, int top, int width, int height)
    : TClickableLabel(parent) {
    setGeometry(left, top, width, height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

// If the file cannot be loaded, the null pixmap still replaces the earlier picture and the result
// is false.
bool TImage::LoadPicture(const QString& path) {
    QPixmap picture(path);
    setPixmap(picture);
    return !picture.isNull();
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::Add(const QString& line) { appendPlainText(line); }

void TMemo::Clear() { clear(); }

QStringList TMemo::Lines() const {
    const QString all = toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is answered separately
    // with no lines.
    if (all.isEmpty()) {
        return {};
    }
    return all.split(QLatin1Char('\n'));
}
