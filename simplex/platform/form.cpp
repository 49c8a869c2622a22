#include "simplex/platform/form.h"

#include "simplex/platform/main_menu.h"
#include "simplex/platform/spin_edit.h"
#include "simplex/platform/status_bar.h"
#include "simplex/platform/string_grid.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TModalAnswerer& ModalAnswerer() {
    static TModalAnswerer answerer;
    return answerer;
}

}  // namespace

void SetModalAnswerer(TModalAnswerer answerer) { ModalAnswerer() = std::move(answerer); }

// The client area: reports a click (press and release on the area itself, not on a control) to
// its form.
class TForm::ClientArea : public QWidget {
public:
    explicit ClientArea(TForm* form) : QWidget(form), m_form(form) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = m_pressed && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click) {
            m_form->ClickedOnClient();
        }
    }

private:
    TForm* m_form;
    bool m_pressed = false;
};

TForm::TForm() : QWidget(nullptr, Qt::Window) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new ClientArea(this);
    layout->addWidget(m_client, 1);
}

TForm::~TForm() = default;

QWidget* TForm::Client() const { return m_client; }

QString TForm::Caption() const { return windowTitle(); }
void TForm::SetCaption(const QString& caption) { setWindowTitle(caption); }

int TForm::Left() const { return m_left; }
int TForm::Top() const { return m_top; }
int TForm::Width() const { return m_width; }
int TForm::Height() const { return m_height; }
void TForm::SetLeft(int left) {
    m_left = left;
    ApplyBounds();
}
void TForm::SetTop(int top) {
    m_top = top;
    ApplyBounds();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    ApplyBounds();
}

void TForm::ApplyBounds() {
    move(m_left, m_top);
    resize(std::max(1, m_width - kFrameWidth), std::max(1, m_height - kFrameHeight));
}

void TForm::SetColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TForm::AlignClient(QWidget* control) {
    auto* layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
}

void TForm::SetMenu(TMainMenu* menu) {
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menu->Bar());
}

void TForm::SetStatusBar(TStatusBar* bar) { layout()->addWidget(bar); }

void TForm::DoCreate() {
    if (OnCreate) {
        OnCreate();
    }
}

void TForm::Show() {
    if (m_maximized) {
        // Covers the screen; the offscreen platform has no window manager to maximise for it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->availableGeometry());
        }
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            show();
        } else {
            showMaximized();
        }
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TForm::Hide() { hide(); }

void TForm::Close() { close(); }

int TForm::ShowModal() {
    ModalResult = 0;
    if (isVisible()) {
        hide();
    }
    setWindowModality(Qt::ApplicationModal);
    m_modal = true;
    Show();
    if (ModalAnswerer()) {
        // Copy: the answerer may run modal showings of its own.
        TModalAnswerer answerer = ModalAnswerer();
        answerer(*this);
        if (isVisible()) {
            close();
        }
    } else if (isVisible()) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_modal = false;
    setWindowModality(Qt::NonModal);
    return ModalResult;
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && OnShow) {
        // The handler runs once the window is on the screen, so that what it opens lies in front.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && OnShow) {
                OnShow();
            }
        });
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing leaves the control being typed into, as moving to another control does: a spin edit
    // brings a typed value into its range and a grid cell takes the text typed into it, before
    // anyone reads the form.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* edit = dynamic_cast<TSpinEdit*>(child)) {
            edit->DoExit();
        } else if (auto* grid = dynamic_cast<TStringGrid*>(child)) {
            grid->EndEdit();
        }
    }
    QWidget::closeEvent(event);
    if (OnClosed) {
        OnClosed();
    }
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // However the form goes out of sight, a modal showing of it ends.
    if (!event->spontaneous() && m_loop != nullptr) {
        m_loop->quit();
    }
}

void TForm::ClickedOnClient() {
    if (OnClick) {
        OnClick();
    }
}
