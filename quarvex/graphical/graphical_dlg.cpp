#include "quarvex/graphical/graphical_dlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "quarvex/platform/dialog.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/modal.h"
#include "quarvex/results/results_run.h"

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
        if (m_window.m_picture)
            m_window.m_picture->Paint(painter, QRectF(rect()));
        else
            painter.fillRect(rect(), Qt::white);
    }

private:
    CGraphicalDlg& m_window;
};

CGraphicalDlg::CGraphicalDlg(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QString::fromUtf8(kPlaneCaption));
    setWindowIcon(platform::ApplicationIcon());
    m_canvas = new CCanvas(*this);
    m_btnSave = new QPushButton(QStringLiteral("Сохранить рисунок"), this);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSavePicture(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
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
    m_canvas->update();
    return {};
}

QRect PlaceBeside(const QRect& free, const QRect& editor, const QSize& wanted) {
    const int frame = 24;  // what the window manager's frame adds, about
    int w = std::min(wanted.width(), free.width() - frame);
    const int h = std::min(wanted.height(), free.height() - 2 * frame);
    int x = editor.right() + 8;
    if (x + w + frame > free.right()) {
        // No room to the right: over the editor, but leaving its left part (the menu and
        // "Вычислить") in sight when the screen allows a picture of a useful width.
        const int keep = editor.left() + 220;
        w = std::max(std::min(600, w), std::min(w, free.right() - frame - keep));
        x = std::max(free.left(), free.right() - frame - w);
    }
    const int y =
        std::clamp(editor.top(), free.top(), std::max(free.top(), free.bottom() - h - 2 * frame));
    return {x, y, w, h};
}

void CGraphicalDlg::PlaceBeside(const QWidget& editor) {
    const QScreen* screen = editor.screen();
    if (screen == nullptr) return;
    setGeometry(::PlaceBeside(screen->availableGeometry(), editor.frameGeometry(), size()));
}

void CGraphicalDlg::SetNumberMode(int numberMode) {
    if (!m_picture) return;
    m_picture->SetNumberMode(numberMode);
    m_canvas->update();
}

void CGraphicalDlg::ClearPath() {
    m_path.clear();
    if (m_picture) m_picture->SetPath({});
    m_canvas->update();
}

void CGraphicalDlg::FollowRun(CResultsRun& run) {
    ClearPath();
    // The window may be closed while the run goes on; the run then adds to nothing.
    run.SetTableListener([window = QPointer<CGraphicalDlg>(this)](const CProblemStore& store) {
        if (window) window->AddTable(store);
    });
}

void CGraphicalDlg::AddTable(const CProblemStore& store) {
    if (!m_picture) return;
    m_path.push_back(PlanOfTable(m_picture->Problem(), store, static_cast<int>(m_path.size()) + 1));
    m_picture->SetPath(m_path);
    m_canvas->update();
}

void CGraphicalDlg::OnSavePicture() {
    if (!m_picture) return;
    CFileDialog dialog(false, QString::fromUtf8(kSaveExtension), QString(),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt,
                       QString::fromUtf8(kSaveFilter), this);
    if (dialog.DoModal() != platform::kOk) return;
    // What the window shows, at least as large as a picture file is by default.
    const QSize size(std::max(m_canvas->width(), kPictureDefaultWidth),
                     std::max(m_canvas->height(), kPictureDefaultHeight));
    const std::string fault = m_picture->Save(dialog.GetPathName(), size);
    if (!fault.empty())
        platform::ShowMessage(this, QString::fromStdString(fault), QString::fromUtf8(kPlaneCaption),
                              platform::MsgIcon::Warning);
}

void CGraphicalDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
