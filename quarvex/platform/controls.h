// The simple controls a dialog template creates (dialog_template.h, ControlKind), as Qt widgets with
// the few operations the program's dialogs use. Every one is a QWidget: enable, hide, move and
// resize it with Qt's own calls, or with CDialog's by identifier.
//
// Texts are QStrings; the program's core speaks UTF-8 std::string, so the multi-line edit also
// takes std::string. Labels and one-line edits are written with Qt's setText or SetWindowText below.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <string>

class QToolButton;

namespace platform {

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQ(const QString& text) { return text.toStdString(); }

// Text of any control kind of this file (label, edit, button, combo box, group box); empty for
// others. Setting works the same way.
QString WindowText(const QWidget* control);
void SetWindowText(QWidget* control, const QString& text);

// Reads a whole number as an edit holds it: an optional sign and decimal digits that fit 32 bits,
// with blanks around. False when the text is not one. The integer exchange of a dialog and the
// spin button's partner edit read their numbers so.
bool ParseWholeNumber(const QString& text, int& value);

}  // namespace platform

// Label (ControlKind::Static, ControlKind::Icon). Text starts at the top left like a dialog label,
// centred with kCenter; an '&' marks the access key of a label that has a partner control, and is
// shown as it is in any other.
class CStatic : public QLabel {
public:
    explicit CStatic(QWidget* parent = nullptr) : QLabel(parent) {}
};

// One-line edit (ControlKind::Edit).
class CEdit : public QLineEdit {
public:
    explicit CEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};

// Multi-line edit (ControlKind::Edit with kMultiLine), e.g. a log. Lines break at "\r\n" or "\n";
// setting the text puts the view back at the top.
class CMultiLineEdit : public QPlainTextEdit {
public:
    explicit CMultiLineEdit(QWidget* parent = nullptr);
    void SetWindowText(const QString& text);
    void SetWindowText(const std::string& text) { SetWindowText(platform::ToQ(text)); }
    // The text as set (with the "\r\n" it was given).
    QString GetWindowText() const { return m_text; }
    // Scrolls the view down (up when negative) by lines, relative to where it is.
    void LineScroll(int lines);
    // Scrolls down as far as needed for the last line to be shown whole; nothing when it is.
    void EnsureLastLineVisible();
    // Index of the first line shown.
    int GetFirstVisibleLine() const;

private:
    QString m_text;
};

// Push button (ControlKind::PushButton). Clicking it runs the dialog's command of its identifier.
class CButton : public QPushButton {
public:
    explicit CButton(QWidget* parent = nullptr) : QPushButton(parent) {}
};

// Check box (ControlKind::CheckBox), automatic.
class CCheckBox : public QCheckBox {
public:
    explicit CCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
};

// Radio button (ControlKind::RadioButton), automatic within its group.
class CRadioButton : public QRadioButton {
public:
    explicit CRadioButton(QWidget* parent = nullptr) : QRadioButton(parent) {}
};

// Titled frame (ControlKind::GroupBox).
class CGroupBox : public QGroupBox {
public:
    explicit CGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
};

// Drop-down list (ControlKind::ComboBox): the user picks one of the items. With kSort the items are
// kept in sorted order (case-insensitive), so AddString returns the index where the item went.
class CComboBox : public QComboBox {
public:
    explicit CComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
    void SetSorted(bool sorted) { m_bSorted = sorted; }
    int AddString(const QString& text);
    int GetCount() const { return count(); }
    int GetCurSel() const { return currentIndex(); }  // -1: nothing selected
    void SetCurSel(int index) { setCurrentIndex(index); }
    // Text of the selected item (empty when none).
    QString GetWindowText() const { return currentText(); }

private:
    bool m_bSorted = false;
};

// Spin button (ControlKind::Spin): two arrows that step a whole number shown in a partner edit.
// SetPos writes the number into the partner. An arrow reads the partner's text (keeping the last
// position when the text is not a whole number), steps by one within the range and writes the
// result back; typed text itself is never compared with the range. With kArrowKeys the Up and Down
// keys in the partner step it too.
class CSpinButtonCtrl : public QWidget {
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);
    void SetBuddy(QWidget* edit);
    void SetRange(int lower, int upper);
    void SetBase(int base) { m_base = base == 16 ? 16 : 10; }
    // Sets the position, kept within the range, and writes it into the partner edit.
    void SetPos(int pos);
    void SetArrowKeys(bool on) { m_bArrowKeys = on; }
    // One press of the upper arrow (delta +1) or the lower arrow (delta -1).
    void Step(int delta);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_buddy = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_base = 10;
    bool m_bArrowKeys = false;
};
