#include "simplex/forms/result_form.h"

#include "simplex/platform/status_bar.h"
#include "simplex/platform/string_grid.h"
#include "simplex/solver/text_grid.h"

TResultForm::TResultForm(const QString& caption, const QColor& gridColor) {
    SetCaption(caption);
    Monitor = new TStringGrid(Client(), 0, 0, 100, 100);
    Monitor->SetColor(gridColor);
    // The basis column "B" stays in sight while a wide table scrolls sideways.
    Monitor->SetFixedCols(1);
    AlignClient(Monitor);
    MyStatus = new TStatusBar(this, {50, 50});
    SetStatusBar(MyStatus);
    Monitor->OnSelectCell = [this](int col, int row, bool& canSelect) {
        MonitorSelectCell(col, row, canSelect);
    };
}

void TResultForm::MonitorSelectCell(int col, int row, bool& canSelect) {
    MyStatus->SetPanelText(0, QString::fromStdString(simplex::CellPositionText(col, row)));
    canSelect = true;
}

void TResultForm::Clear() {
    // Drops every text, written or made on demand, then shrinks to one empty cell.
    Monitor->SetTexts(nullptr);
    Monitor->SetFixedRows(0);
    Monitor->SetColCount(1);
    Monitor->SetRowCount(1);
    for (int panel = 0; panel < MyStatus->PanelCount(); ++panel) {
        MyStatus->SetPanelText(panel, QString());
    }
}
