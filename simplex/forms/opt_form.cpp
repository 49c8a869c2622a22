/*
 * Supplies TResultForm with the caption, grid colour and screen position of one result window.
 */
#include "simplex/forms/opt_form.h"

#include "simplex/platform/application.h"
#include "texts/texts.h"

#include <QApplication>
#include <QPalette>

TOptForm* OptForm = nullptr;

TOptForm::TOptForm()
    : TResultForm(QString::fromUtf8(lp::texts::Tr("Оптимальное решение")),
                  QApplication::palette().color(QPalette::Base)) {
    OnCreate = [this] { FormCreate(); };
}

void TOptForm::FormCreate() {
    // A screen height of 1080 gives a band of 360 and a top of 720.
    const int band = Screen->Height() / 3;
    SetBounds(0, band * 2, Screen->Width(), band);
}
