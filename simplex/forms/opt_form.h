// The window "Оптимальное решение": the tableaux of the search for the optimal solution.
#pragma once

#include "simplex/forms/result_form.h"

class TOptForm : public TResultForm {
public:
    TOptForm();
    // The bottom band of the screen.
    void FormCreate();
};

extern TOptForm* OptForm;
