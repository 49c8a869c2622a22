// CLinkStatic: a label that opens an address when clicked, used for the web and e-mail links of
// the About box.
//
// Colours: blue while not visited, purple after a successful click, red while the mouse is over it.
// With the usual underline mode (-1) the text is underlined only while the mouse is over it; a
// 100 ms timer notices when the mouse has left. A click opens the URL with the desktop's handler
// (through the seam of the platform layer); when that fails the link beeps, reports
// "Unable to open hyperlink:" with the reason, and stays unvisited.
//
// Attach() makes a plain label a link (the About box calls it once, when it binds the control):
// an empty URL is taken from the text ("http://" put in front of a text beginning with "www."),
// an empty text shows the URL, the label is fitted to its text, and the tool tip is built.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>

#include "quarvex/platform/controls.h"

class CLinkStatic : public CStatic {
public:
    explicit CLinkStatic(QWidget* parent = nullptr);

    void Attach();

    // Stores the URL; when attached, fits the label to its text again and rebuilds the tip.
    void SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }

    bool IsVisited() const { return m_bVisited; }
    bool IsOver() const { return m_bOver; }
    // The text colour now shown.
    QColor CurrentColour() const;
    bool IsUnderlined() const { return font().underline(); }

    // -1: underlined only while the mouse is over it; 0: never; 1: always.
    void SetUnderline(int mode);

    static constexpr int kHoverInterval = 100;  // ms

    // The reason shown after "Unable to open hyperlink:\n\n" for a failed open with this result.
    static QString ErrorText(int result);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnHoverTimer();
    void FitToText();
    void BuildTip();
    void ApplyColour();
    void Open();

    QString m_strURL;
    QString m_strTip;
    QColor m_linkColour = QColor(0, 0, 238);
    QColor m_visitedColour = QColor(85, 26, 139);
    QColor m_hoverColour = QColor(255, 0, 0);
    bool m_bOver = false;
    bool m_bVisited = false;
    int m_nUnderline = -1;
    bool m_bFitToText = true;
    bool m_bPrefixTips = true;
    bool m_bAttached = false;
    QFont m_normalFont;
    QFont m_underlineFont;
    QTimer m_timer;
};
