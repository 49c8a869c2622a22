// The simple controls of the simplex forms: a push button, a label, a picture and a multi-line
// edit used as a log. Each is placed in its form's client area at the bounds it is given.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <functional>

class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);

    std::function<void()> OnClick;
};

// A QLabel that takes the mouse clicks landing on it: a press and a release of the left button
// inside it run OnClick, when one is set.
class TClickableLabel : public QLabel {
public:
    explicit TClickableLabel(QWidget* parent) : QLabel(parent) {}

    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// A text that sizes itself to its caption. It takes the mouse clicks that land on it, so a click on
// a label never reaches what lies beneath (it runs OnClick, when one is set).
class TLabel : public TClickableLabel {
public:
    TLabel(QWidget* parent, const QString& caption, int left, int top);

    void SetCaption(const QString& caption);
    // Font of the caption: family list (first available is used), character height in pixels.
    void SetFont(const QStringList& families, int pixelHeight, bool bold, const QColor& color);
};

// A picture shown unscaled from its top-left corner, clipped to the control's bounds.
class TImage : public TClickableLabel {
public:
    TImage(QWidget* parent, int left, int top, int width, int height);

    bool LoadPicture(const QString& path);
};

// A multi-line edit with both scroll bars and no word wrap; its lines are the log of a form.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);

    void Add(const QString& line);
    void Clear();
    QStringList Lines() const;
};
