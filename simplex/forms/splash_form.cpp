/*
 * Builds a maximized window from a picture and a table of letters, each with its own place and
 * height. Clicks on the form and on the picture arrive through separate handlers, and these and
 * the key handler all end in Close.
 */
#include "simplex/forms/splash_form.h"

#include <QKeyEvent>

#include "simplex/platform/controls.h"

TForm1* Form1 = nullptr;

namespace {

struct Letter {
    const char* caption;
    int left;
    int top;
    int height;
};

// The title's letters in a wavy column down the left of the picture.
constexpr Letter kLetters[] = {
    {"S", 224, 56, 37},  {"I", 184, 128, 37}, {"M", 112, 144, 35}, {"P", 56, 216, 35},
    {"L", 104, 272, 35}, {"E", 80, 336, 35},  {"X", 96, 408, 35},
};

}  // namespace

TForm1::TForm1() {
    SetCaption(QStringLiteral("Simplex"));
    SetColor(QColor(0, 0, 255));
    SetMaximized(true);

    // Created before the labels, since Qt stacks later siblings on top.
    Image1 = new TImage(Client(), -8, -8, 793, 545);
    Image1->LoadPicture(QStringLiteral(":/simplex/splash.jpg"));

    // Matches table entries to members by index: entry 2, "M", becomes Label3. The loop runs over
    // kLetters, so the table must not outgrow this array.
    TLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    const QStringList face{QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")};
    for (std::size_t i = 0; i < std::size(kLetters); ++i) {
        const Letter& letter = kLetters[i];
        auto* label =
            new TLabel(Client(), QString::fromLatin1(letter.caption), letter.left, letter.top);
        label->SetFont(face, letter.height, true, QColor(255, 255, 0));
        *labels[i] = label;
    }

    OnClick = [this] { FormClick(); };
    Image1->OnClick = [this] { Image1Click(); };
}

void TForm1::FormClick() { Close(); }

void TForm1::Image1Click() { Close(); }

void TForm1::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            Close();
            return;
        default: TForm::keyPressEvent(event);
    }
}
