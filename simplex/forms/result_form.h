// What the two result windows have in common: a read-only grid `Monitor` filling the client area,
// in which a search shows its tableaux with the basis column "B" fixed at the left, and a status bar `MyStatus` whose panel 0 shows the selected
// cell and whose last panel the search's result.
#pragma once

#include "simplex/platform/form.h"

class TStatusBar;
class TStringGrid;

class TResultForm : public TForm {
public:
    TStatusBar* MyStatus;
    TStringGrid* Monitor;

    void MonitorSelectCell(int col, int row, bool& canSelect);
    // Shows nothing: a 1 x 1 grid with an empty cell and empty panels, as before the first run.
    void Clear();

protected:
    TResultForm(const QString& caption, const QColor& gridColor);
};
