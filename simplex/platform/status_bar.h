// A status bar along the bottom of a form, divided into panels. Every panel but the last has its
// width; the last runs to the right edge. A panel too narrow for its text widens to show it whole.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

class TStatusBar : public QWidget {
public:
    // `widths` holds the width of each panel, left to right.
    TStatusBar(QWidget* parent, std::vector<int> widths, int height = 19);

    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

private:
    void Relayout();

    std::vector<int> m_widths;
    std::vector<QLabel*> m_panels;
};
