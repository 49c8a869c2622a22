#include "simplex/platform/status_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// Room beside a panel's text for its sunken frame and a little air.
constexpr int kPanelPadding = 8;
}  // namespace

TStatusBar::TStatusBar(QWidget* parent, std::vector<int> widths, int height)
    : QWidget(parent), m_widths(std::move(widths)) {
    setFixedHeight(height);
    // A status bar has the normal colours of controls, whatever colour its form has: black text on
    // a dark green form would be hard to read. Every role is set here, so that none is taken from
    // the form.
    const QPalette normal = QApplication::palette();
    QPalette own;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::NoRole) {
            continue;
        }
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            own.setBrush(group, r, normal.brush(group, r));
        }
    }
    setPalette(own);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(panel, i + 1 == m_widths.size() ? 1 : 0);
        m_panels.push_back(panel);
    }
    Relayout();
}

QString TStatusBar::PanelText(int index) const {
    return m_panels.at(static_cast<std::size_t>(index))->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    m_panels.at(static_cast<std::size_t>(index))->setText(text);
    Relayout();
}

void TStatusBar::Relayout() {
    const QFontMetrics metrics(font());
    for (std::size_t i = 0; i + 1 < m_panels.size(); ++i) {
        const int needed = metrics.horizontalAdvance(m_panels[i]->text()) + kPanelPadding;
        m_panels[i]->setFixedWidth(std::max(m_widths[i], needed));
    }
    if (!m_panels.empty()) {
        m_panels.back()->setMinimumWidth(m_widths.back());
    }
}
