#include "quarvex/graphical/graphical_dlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "quarvex/layout/window_place.h"
#include "quarvex/plane/plane_layout.h"
#include "quarvex/platform/dialog.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/modal.h"
#include "quarvex/run/results_run.h"

using lp::texts::Tr;

// The drawing area: the picture at the area's size.
class CGraphicalDlg::CCanvas : public QWidget {
public:
    explicit CCanvas(CGraphicalDlg& window) : QWidget(&window), m_window(window) {
        setMinimumSize(kPictureMinWidth, kPictureMinHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_window.m_picture) {
            m_window.m_picture->Paint(painter, QRectF(rect()));
            return;
        }
        painter.fillRect(rect(), Qt::white);
        // Why there is no picture, in the middle.
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 1.25);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(m_window.m_strNoPicture));
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_window.UpdateLegendNotice();
    }

private:
    CGraphicalDlg& m_window;
};

CGraphicalDlg::CGraphicalDlg(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QString::fromUtf8(Tr(kPlaneCaption)));
    setWindowIcon(platform::ApplicationIcon());
    m_canvas = new CCanvas(*this);
    m_btnSave = new QPushButton(QString::fromUtf8(Tr("&Сохранить рисунок")), this);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSavePicture(); });
    // Wrapped, so that the line never holds the window wider than the picture's smallest size.
    m_labelNotice = new QLabel(this);
    m_labelNotice->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_labelNotice, 1);
    buttons->addWidget(m_btnSave);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(buttons);
    resize(900, 660);
}

CGraphicalDlg::~CGraphicalDlg() = default;

std::string CGraphicalDlg::ShowProblem(const CPlaneProblem& problem, int numberMode) {
    try {
        m_picture = std::make_unique<CPlanePicture>(problem, numberMode);
    } catch (const std::exception& fault) {
        return fault.what();
    }
    m_path.clear();
    m_strNoPicture.clear();
    m_btnSave->setEnabled(true);
    UpdateLegendNotice();
    m_canvas->update();
    return {};
}

void CGraphicalDlg::ShowNoPicture(const std::string& why) {
    m_picture.reset();
    m_path.clear();
    m_strNoPicture = why;
    m_btnSave->setEnabled(false);
    UpdateLegendNotice();
    m_canvas->update();
}

QString CGraphicalDlg::LegendNotice() const { return m_labelNotice->text(); }

void CGraphicalDlg::UpdateLegendNotice() {
    if (m_labelNotice == nullptr) return;
    const std::string notice =
        m_picture ? LegendNoticeText(m_picture->Layout(QSizeF(m_canvas->size())).legend)
                  : std::string();
    m_labelNotice->setText(QString::fromStdString(notice));
}

namespace {

CScreenRect ToScreen(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect FromScreen(const CScreenRect& r) { return {r.left, r.top, r.width, r.height}; }

// What a window manager's frame adds round a window's client area.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

}  // namespace

void CGraphicalDlg::PlaceBeside(QWidget& editor, const QRect& keepClear) {
    const QScreen* screen = editor.screen();
    if (screen == nullptr) return;
    // Until it is shown the window has no frame of its own: the editor's, from the same window
    // manager, stands for it.
    const QMargins margins = isVisible() ? FrameMargins(*this) : FrameMargins(editor);
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize wanted = size() + extra;
    const QSize smallest = QSize(480, 360).expandedTo(minimumSizeHint() + extra);
    const QRect editorFrame = editor.frameGeometry();
    const CWindowPlace place = PlaceBesideEditor(
        ToScreen(screen->availableGeometry()), ToScreen(editorFrame), ToScreen(keepClear),
        {wanted.width(), wanted.height()}, {smallest.width(), smallest.height()});
    if (place.editor != ToScreen(editorFrame)) editor.move(place.editor.left, place.editor.top);
    const QRect frame = FromScreen(place.window);
    resize(frame.size() - extra);
    move(frame.topLeft());
    m_placedFrame = frame;
}

void CGraphicalDlg::PlaceWindowBeside(QWidget& window) const {
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible()) return;
    const QMargins margins = window.isVisible() && window.frameGeometry() != window.geometry()
                                 ? FrameMargins(window)
                                 : FrameMargins(*this);
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize wanted = window.size() + extra;
    // A window whose controls are placed by hand (a dialog of the program: only its grid grows
    // and shrinks) cuts off the controls at its edge when it is made smaller than it opens.
    const QSize smallest =
        window.layout() == nullptr
            ? wanted
            : (window.minimumSizeHint().expandedTo(window.minimumSize()) + extra).boundedTo(wanted);
    const QRect own = frameGeometry();
    const CWindowPlace place =
        PlaceBesideEditor(ToScreen(screen->availableGeometry()), ToScreen(own), ToScreen(own),
                          {wanted.width(), wanted.height()}, {smallest.width(), smallest.height()});
    QRect frame = FromScreen(place.window);
    if (frame.width() < smallest.width() || frame.height() < smallest.height()) {
        // No room beside the picture for the window at a size that shows all of it: it keeps
        // that size and covers a part of the picture rather than cut off its own controls.
        const QRect free = screen->availableGeometry();
        frame.setSize(frame.size().expandedTo(smallest).boundedTo(free.size()));
        frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() + 1 - frame.width()));
        frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() + 1 - frame.height()));
    }
    if (frame.size() != wanted) window.resize(frame.size() - extra);
    window.move(frame.topLeft());
}

void CGraphicalDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_placedFrame) return;
    // Some window managers place a new window themselves before they frame it; once framed it
    // goes where it was placed.
    QTimer::singleShot(0, this, [this] {
        if (!m_placedFrame) return;
        if (frameGeometry().topLeft() != m_placedFrame->topLeft()) move(m_placedFrame->topLeft());
        m_placedFrame.reset();
    });
}

void CGraphicalDlg::SetNumberMode(int numberMode) {
    if (!m_picture) return;
    m_picture->SetNumberMode(numberMode);
    UpdateLegendNotice();
    m_canvas->update();
}

void CGraphicalDlg::ClearPath() {
    m_path.clear();
    if (m_picture) m_picture->SetPath({});
    m_canvas->update();
}

void CGraphicalDlg::FollowRun(CResultsRun& run) {
    ClearPath();
    // The window may be closed while the run goes on; the run then adds to nothing. The results
    // window takes its steps on a worker thread while this one goes on painting, so a table
    // reached there is added on the window's thread, the worker waiting meanwhile: the store
    // stays as the step left it, and the path is never changed under a paint.
    run.SetTableListener([window = QPointer<CGraphicalDlg>(this)](const CProblemStore& store) {
        const auto add = [&window, &store] {
            if (window) window->AddTable(store);
        };
        QCoreApplication* application = QCoreApplication::instance();
        if (QThread::currentThread() == application->thread())
            add();
        else
            QMetaObject::invokeMethod(application, add, Qt::BlockingQueuedConnection);
    });
}

void CGraphicalDlg::AddTable(const CProblemStore& store) {
    if (!m_picture) return;
    m_path.push_back(PlanOfTable(m_picture->Problem(), store, static_cast<int>(m_path.size()) + 1));
    m_picture->SetPath(m_path);
    UpdateLegendNotice();
    m_canvas->update();
}

void CGraphicalDlg::OnSavePicture() {
    if (!m_picture) return;
    CFileDialog dialog(false, QString::fromUtf8(kSaveExtension), QString(),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt,
                       QString::fromUtf8(Tr(kSaveFilter)), this);
    if (dialog.DoModal() != platform::kOk) return;
    // What the window shows, at least as large as a picture file is by default.
    const QSize size(std::max(m_canvas->width(), kPictureDefaultWidth),
                     std::max(m_canvas->height(), kPictureDefaultHeight));
    const std::string fault = m_picture->Save(dialog.GetPathName(), size);
    if (!fault.empty())
        platform::ShowMessage(this, QString::fromStdString(fault),
                              QString::fromUtf8(Tr(kPlaneCaption)), platform::MsgIcon::Warning);
}

void CGraphicalDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
