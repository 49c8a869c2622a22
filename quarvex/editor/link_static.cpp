/*
 * Gives a label the look and behaviour of a link. Attach prepares the fonts, size, cursor and tip.
 * After that m_bOver, m_bVisited and m_nUnderline decide how the link is drawn: a mouse move
 * inside sets m_bOver and starts the timer, and the timer clears it once the pointer has gone. A
 * left-button release inside leads to Open, which marks the link visited or reports the failure.
 */
#include "quarvex/editor/link_static.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "quarvex/platform/modal.h"
#include "texts/texts.h"

using namespace platform;

CLinkStatic::CLinkStatic(QWidget* parent) : CStatic(parent) {
    m_timer.setInterval(kHoverInterval);
    // The timer is started in mouseMoveEvent, so it does not run until the mouse enters. With this
    // as context, the connection ends with the link.
    QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { OnHoverTimer(); });
}

void CLinkStatic::Attach() {
    if (m_bAttached) return;
    m_bAttached = true;
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
    // Address and text fill in for each other, the address first. This has to come before
    // FitToText and BuildTip, which use the results.
    if (m_strURL.isEmpty()) {
        m_strURL = text();
        if (m_strURL.left(4).compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0)
            m_strURL.prepend(QStringLiteral("http://"));
    }
    if (text().isEmpty()) setText(m_strURL);
    m_normalFont = font();
    m_normalFont.setUnderline(false);
    m_underlineFont = m_normalFont;
    m_underlineFont.setUnderline(true);
    FitToText();
    setCursor(Qt::PointingHandCursor);
    // Selects hover underlining whatever mode was set earlier, so a caller wanting mode 0 or 1
    // sets it after Attach.
    SetUnderline(-1);
    BuildTip();
    ApplyColour();
}

void CLinkStatic::SetURL(const QString& url) {
    m_strURL = url;
    if (m_bAttached) {
        FitToText();
        BuildTip();
    }
}

// Before Attach the mode is just stored, because the two fonts are not built yet.
void CLinkStatic::SetUnderline(int mode) {
    if (mode == m_nUnderline && m_bAttached && mode == -1) {
        setFont(m_bOver ? m_underlineFont : m_normalFont);
        return;
    }
    m_nUnderline = mode;
    if (!m_bAttached) return;
    const bool underline = mode == 1 || (mode == -1 && m_bOver);
    setFont(underline ? m_underlineFont : m_normalFont);
}

void CLinkStatic::BuildTip() {
    if (m_bPrefixTips && m_strURL.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        m_strTip = ToQ(lp::texts::Fill(lp::texts::Tr("Перейти на %1"), {FromQ(m_strURL.mid(7))}));
    else if (m_bPrefixTips && m_strURL.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        m_strTip = QStringLiteral("E-mail ") + m_strURL.mid(7);
    else
        m_strTip = m_strURL;
    setToolTip(m_strTip);
}

void CLinkStatic::FitToText() {
    // The size of the text in the underlined font; the top-left corner stays (or the centre or the
    // right edge, for centred or right-aligned text).
    if (!m_bFitToText) return;
    // Measured in the underlined font, so that hovering does not need a new size.
    const QFontMetrics metrics(m_underlineFont);
    // As wide as the letters' ink reaches: the last one may stand out of its advance.
    QSize textSize = metrics.size(Qt::TextSingleLine, text());
    // QRect::right() is the last column inside, hence the + 1: with an advance of 40 and ink
    // reaching column 41, the width is 42.
    textSize.setWidth(std::max(textSize.width(), metrics.tightBoundingRect(text()).right() + 1));
    const int frame = 2 * frameWidth();
    const QSize size(textSize.width() + frame, textSize.height() + frame);
    QRect r = geometry();
    // A right-aligned label at x = 100, 80 wide, ends at column 179; fitted to a width of 50 it
    // moves to x = 130 and still ends there.
    QRect fitted(r.topLeft(), size);
    if ((alignment() & Qt::AlignHCenter) != 0)
        fitted.moveCenter(QPoint(r.center().x(), fitted.center().y()));
    else if ((alignment() & Qt::AlignRight) != 0)
        fitted.moveRight(r.right());
    if ((alignment() & Qt::AlignVCenter) != 0)
        fitted.moveCenter(QPoint(fitted.center().x(), r.center().y()));
    setGeometry(fitted);
}

// Hovering takes precedence over visited.
QColor CLinkStatic::CurrentColour() const {
    if (m_bOver) return m_hoverColour;
    return m_bVisited ? m_visitedColour : m_linkColour;
}

void CLinkStatic::ApplyColour() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, CurrentColour());
    setPalette(p);
    update();
}

void CLinkStatic::mouseMoveEvent(QMouseEvent* event) {
    // The m_bOver test makes the change once per entry rather than on each move. The rectangle
    // test matters because Qt also sends moves from outside while a button is held.
    if (!m_bOver && rect().contains(event->position().toPoint())) {
        m_bOver = true;
        if (m_nUnderline == -1) setFont(m_underlineFont);
        ApplyColour();
        m_timer.start();
    }
    CStatic::mouseMoveEvent(event);
}

void CLinkStatic::leaveEvent(QEvent* event) { CStatic::leaveEvent(event); }

void CLinkStatic::OnHoverTimer() {
    // Where the mouse is now; a link gets no mouse moves once the mouse has left it.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
    m_bOver = false;
    m_timer.stop();
    // Modes -1 and 0 both go back to the plain font; mode 1 keeps its underline.
    if (m_nUnderline != 1) setFont(m_normalFont);
    ApplyColour();
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    CStatic::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Open();
}

void CLinkStatic::Open() {
    // Hovering ends first, so the ApplyColour calls below show the link or visited colour even
    // with the pointer still over the label. The next move inside starts hovering again.
    m_bOver = false;
    m_timer.stop();
    if (m_nUnderline != 1) setFont(m_normalFont);
    const int result = OpenUrl(m_strURL);
    // Results follow the ShellExecute convention: above 32 is success, and 32 itself is still an
    // error.
    if (result > 32) {
        m_bVisited = true;
        ApplyColour();
        return;
    }
    // A failure leaves m_bVisited alone, so a link opened earlier keeps its visited colour.
    ApplyColour();
    Beep();
    ShowAppMessage(QStringLiteral("Unable to open hyperlink:\n\n") + ErrorText(result),
                   MsgIcon::Warning);
}

void CLinkStatic::paintEvent(QPaintEvent* event) { CStatic::paintEvent(event); }

QString CLinkStatic::ErrorText(int result) {
    switch (result) {
        case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
        case 2: return QStringLiteral("The specified file was not found.");
        case 3: return QStringLiteral("The specified path was not found.");
        case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
        case 8: return QStringLiteral("There was not enough memory to complete the operation.");
        case 11:
            return QStringLiteral(
                "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
        case 26: return QStringLiteral("A sharing violation occurred. ");
        case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
        case 28:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because the request timed out.");
        case 29: return QStringLiteral("The DDE transaction failed.");
        case 30:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
                "being processed.");
        case 31:
            return QStringLiteral(
                "There is no application associated\nwith the given filename extension.");
        case 32: return QStringLiteral("The specified dynamic-link library was not found.");
        // Codes without a case are shown by number: 7 gives "Unknown Error (7) occurred."
        default: return QStringLiteral("Unknown Error (%1) occurred.").arg(result);
    }
}
