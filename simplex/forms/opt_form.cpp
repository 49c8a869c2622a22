/*
 * Sets up the result window for the optimal solution across the bottom third of the screen.
 */
#include "simplex/forms/opt_form.h"

#include "simplex/platform/application.h"

#include <QApplication>
#include <QPalette>

TOptForm* OptForm = nullptr;

TOptForm::TOptForm()
    : TResultForm(QStringLiteral("Оптимальное решение"),
                  QApplication::palette().color(QPalette::Base)) {
    OnCreate = [this] { FormCreate(); };
}

void TOptForm::FormCreate() {
    // Rounds down: height 1000 gives 333, so the window starts at 666.
    const int band = Screen->Height() / 3;
    SetBounds(0, band * 2, Screen->Width(), band);
}
