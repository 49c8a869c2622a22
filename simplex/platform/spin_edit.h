// A spin edit: a one-line box holding an integer, with up and down arrows beside it.
//
// Keys that cannot make a number (letters, blanks) are refused. The value is read from the text as
// typed; a text that is not an integer ("", "-", "5.") reads as MinValue. The
// arrows (and the Up and Down keys) step the value by Increment within MinValue..MaxValue. A typed
// value outside the range stays as typed until the box loses the focus; then it is brought into the
// range, which changes the text. OnChange runs whenever the text changes, by typing or by program.
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TSpinEdit : public QWidget {
public:
    TSpinEdit(QWidget* parent, int left, int top, int width, int height);

    int MinValue = 0;
    int MaxValue = 100;
    int Increment = 1;

    int Value() const;
    // Sets the value brought into the range; the text changes only when the value does.
    void SetValue(int value);
    QString Text() const;
    void SetText(const QString& text);
    void SetMaxLength(int length);

    // What leaving the box does: a value outside the range is brought into it.
    void DoExit();

    void UpClick();
    void DownClick();

    QLineEdit* Edit() const { return m_edit; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int CheckValue(int value) const;

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};
