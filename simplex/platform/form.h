// A top-level window of simplex: caption, bounds of the whole window, colour and font, an optional
// main menu on top and status bar at the bottom, and the client area between them, in which the
// form places its controls at fixed positions (or lets one control fill it).
//
// Left, Top, Width and Height are those of the whole window, frame included, as the forms lay
// themselves out across the screen; the client area is smaller by the frame (kFrameWidth,
// kFrameHeight).
//
// Modal showing goes through the layer's seam: when a test has installed a modal answerer, ShowModal
// shows the form, hands it to the answerer (which may press its buttons and close it) and returns
// when the answerer does, instead of waiting for a person.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QEventLoop;
class TMainMenu;
class TStatusBar;
class TForm;

using TNotifyEvent = std::function<void()>;
using TModalAnswerer = std::function<void(TForm&)>;

// Installs (or, with an empty function, removes) the answerer of every modal showing.
void SetModalAnswerer(TModalAnswerer answerer);

// The window frame the layer allows for: borders left and right, caption and borders top and bottom.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

class TForm : public QWidget {
public:
    TForm();
    ~TForm() override;

    QString Caption() const;
    void SetCaption(const QString& caption);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetBounds(int left, int top, int width, int height);

    void SetColor(const QColor& color);
    // Opens maximised when shown.
    void SetMaximized(bool maximized) { m_maximized = maximized; }

    // The area where controls live; a control is placed with SetParent(Client()) and its bounds.
    QWidget* Client() const;
    // Makes `control` fill the whole client area.
    void AlignClient(QWidget* control);
    void SetMenu(TMainMenu* menu);
    void SetStatusBar(TStatusBar* bar);

    void Show();
    void Hide();
    // Hides the form; a modal showing then returns.
    void Close();
    // Shows the form modally and returns its ModalResult once it is closed.
    int ShowModal();
    bool Visible() const { return isVisible(); }
    bool Modal() const { return m_modal; }

    int ModalResult = 0;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnClick;
    // Called after the form has been closed (used by the application for its main form).
    TNotifyEvent OnClosed;

    // Runs the creation handler; the application calls it once the form is built.
    void DoCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyBounds();
    void ClickedOnClient();

    class ClientArea;
    ClientArea* m_client = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_maximized = false;
    bool m_modal = false;
    QEventLoop* m_loop = nullptr;
};
