// A panel over the middle of a control while a long command runs: a line of text, a busy bar and
// the button "Стоп".
#pragma once

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class TProgressPanel {
public:
    // The panel is a child of `over`'s parent, placed over `over` when it pops up.
    explicit TProgressPanel(QWidget* over);
    TProgressPanel(const TProgressPanel&) = delete;
    TProgressPanel& operator=(const TProgressPanel&) = delete;

    void SetText(const QString& text);
    QString Text() const;
    // Places the panel over the middle of the control, with "Стоп" on, and shows it in front.
    void Popup();
    void Hide();
    bool Visible() const;

    QFrame* Frame() const { return m_frame; }
    QPushButton* StopButton() const { return m_stop; }

    // "Стоп" pressed; the button goes off until the next Popup.
    std::function<void()> OnStop;

private:
    void Place();

    QWidget* m_over;
    QFrame* m_frame;
    QLabel* m_label;
    QPushButton* m_stop;
};
