// The splash window "Simplex": a picture on blue with the letters of the title over it. A click on
// the picture or on the form closes it, and so do Esc and Enter.
#pragma once

#include "simplex/platform/form.h"

class TImage;
class TLabel;

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;

    void FormClick();
    void Image1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm1* Form1;
