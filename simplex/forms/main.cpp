// simplex: the two-phase method of the artificial basis in forms.
#include "simplex/forms/start_up.h"
#include "simplex/platform/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CreateSimplexForms();
    Application->Run();
    DestroySimplexForms();
    return 0;
}
