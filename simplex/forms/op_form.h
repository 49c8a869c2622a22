// The window "Опорное решение": the tableaux of the search for a basic solution.
#pragma once

#include "simplex/forms/result_form.h"

class TOpForm : public TResultForm {
public:
    TOpForm();
    // The middle band of the screen.
    void FormCreate();
};

extern TOpForm* OpForm;
