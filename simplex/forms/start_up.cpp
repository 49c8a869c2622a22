/*
 * Creates the program's forms in a fixed order through the application object, and frees them
 * again together with the two tables.
 */
#include "simplex/forms/start_up.h"

#include "simplex/forms/data_form.h"
#include "simplex/forms/main_form.h"
#include "simplex/forms/op_form.h"
#include "simplex/forms/opt_form.h"
#include "simplex/forms/splash_form.h"
#include "simplex/platform/application.h"
#include "simplex/solver/data_texts.h"

void CreateSimplexForms() {
    Application->Title = QStringLiteral("Simplex");
    simplex::ProgramRandom().RandSeed = 0;
    // Has to be created first, because the first form registered becomes the main form.
    Application->CreateForm(AnswerForm);
    Application->CreateForm(DataForm);
    Application->CreateForm(OpForm);
    Application->CreateForm(OptForm);
    Application->CreateForm(Form1);
}

void DestroySimplexForms() {
    Application->DestroyForms();
    // DestroyForms deletes the objects but knows nothing of these globals, which would be left
    // dangling.
    AnswerForm = nullptr;
    DataForm = nullptr;
    OpForm = nullptr;
    OptForm = nullptr;
    Form1 = nullptr;
    OpTable.reset();
    OptTable.reset();
}
