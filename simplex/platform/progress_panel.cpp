/*
 * Builds a framed panel that floats over the middle of another control while work runs, and passes
 * a press of its button on to OnStop. The constructor makes the widgets once and leaves them
 * hidden; Popup places, re-arms and shows them, and Hide only conceals them for the next use. An
 * event filter on the covered control keeps the visible panel centred.
 */
#include "simplex/platform/progress_panel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "texts/texts.h"

namespace {

// Calls `placed` whenever the watched control changes size or place.
class TGeometryWatch : public QObject {
public:
    TGeometryWatch(QObject* parent, std::function<void()> placed)
        : QObject(parent), m_placed(std::move(placed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) m_placed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_placed;
};

}  // namespace

TProgressPanel::TProgressPanel(QWidget* over) : m_over(over) {
    // The panel is normally a sibling of the covered control, which decides the coordinates Place
    // must use.
    m_frame = new QFrame(over->parentWidget() != nullptr ? over->parentWidget() : over);
    m_frame->setObjectName(QStringLiteral("progressPanel"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_frame);
    m_label = new QLabel(m_frame);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    auto* bar = new QProgressBar(m_frame);
    bar->setRange(0, 0);  // how many steps are left is not known
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_stop = new QPushButton(QString::fromUtf8(lp::texts::Tr("Стоп")), m_frame);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    buttons->addWidget(m_stop);
    buttons->addStretch();
    layout->addLayout(buttons);
    QObject::connect(m_stop, &QPushButton::clicked, m_frame, [this] {
        // Switched off before the handler runs, so one showing of the panel reports at most one
        // press.
        m_stop->setEnabled(false);
        if (OnStop) OnStop();
    });
    m_frame->hide();
    // The panel keeps to the middle of the control while the window is resized under it.
    over->installEventFilter(new TGeometryWatch(m_frame, [this] {
        // A hidden panel needs no move, since Popup places it before showing it.
        if (m_frame->isVisible()) Place();
    }));
}

void TProgressPanel::SetText(const QString& text) { m_label->setText(text); }

QString TProgressPanel::Text() const { return m_label->text(); }

void TProgressPanel::Place() {
    // A sibling panel needs the control's place within the parent; a panel inside the control
    // needs the control's own rectangle.
    const QRect area = m_over->parentWidget() != nullptr ? m_over->geometry() : m_over->rect();
    // Widens the hint to 360 pixels where there is room, then cuts it to the control: a hint of
    // 200 by 80 over a control of 300 by 40 gives 300 by 40.
    const QSize size = m_frame->sizeHint()
                           .expandedTo(QSize(std::min(area.width(), 360), 0))
                           .boundedTo(area.size());
    m_frame->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void TProgressPanel::Popup() {
    Place();
    m_stop->setEnabled(true);
    m_frame->raise();
    m_frame->show();
    m_stop->setFocus(Qt::OtherFocusReason);
}

void TProgressPanel::Hide() { m_frame->hide(); }

bool TProgressPanel::Visible() const { return m_frame->isVisible(); }
