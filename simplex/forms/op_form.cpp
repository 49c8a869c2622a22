#include "simplex/forms/op_form.h"

#include "simplex/platform/application.h"
#include "texts/texts.h"

#include <QApplication>
#include <QPalette>

TOpForm* OpForm = nullptr;

// The grid's background is the light edge colour of raised controls (white in the usual scheme).
TOpForm::TOpForm()
    : TResultForm(QString::fromUtf8(lp::texts::Tr("Опорное решение")),
                  QApplication::palette().color(QPalette::Light)) {
    OnCreate = [this] { FormCreate(); };
}

void TOpForm::FormCreate() {
    const int band = Screen->Height() / 3;
    SetBounds(0, band, Screen->Width(), band);
}
