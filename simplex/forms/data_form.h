// The form "Исходные данные": the matrix A, the column B and the row C of the problem as cell texts,
// the row and column counts set with two spin edits, and the buttons that load the two samples and
// random integers. The solver reads the form through TDataSource.
#pragma once

#include "simplex/platform/form.h"
#include "simplex/solver/data_texts.h"

#include <cstdint>

class TButton;
class TLabel;
class TSpinEdit;
class TStatusBar;
class TStringGrid;

class TDataForm : public TForm, public simplex::TDataSource {
public:
    TDataForm();

    TStringGrid* MatrixA;
    TStringGrid* MatrixB;
    TStringGrid* MatrixC;
    TSpinEdit* SpinEdit1;
    TSpinEdit* SpinEdit2;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TLabel* Label1;
    TLabel* Label2;
    TStatusBar* MyStatus;

    std::int32_t ColNum = 1;
    std::int32_t RowNum = 1;

    void FormCreate();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void MatrixASelectCell(int col, int row, bool& canSelect);

    // Esc closes the form as its close box does (which starts the run); Esc in a cell being typed
    // into only drops what was typed there.
    void keyPressEvent(QKeyEvent* event) override;

    // What the solver reads.
    std::int32_t RowCount() const override { return RowNum; }
    std::int32_t ColCount() const override { return ColNum; }
    std::string TextA(std::int32_t col, std::int32_t row) const override;
    std::string TextB(std::int32_t row) const override;
    std::string TextC(std::int32_t col) const override;

private:
    void LoadSample(const simplex::TSampleProblem& sample);
    void WriteCell(simplex::TGridId grid, std::int32_t col, std::int32_t row,
                   const std::string& text);
};

extern TDataForm* DataForm;
