// A grid of cell texts. Cells are addressed (column, row), both counted from 0 over the whole grid,
// fixed rows included. A cell keeps its text when the grid shrinks past it, and shows it again when
// the grid grows back. Fixed rows (none or one) stay on top while the rest scrolls; a fixed column
// (none or one, the first) stays at the left while the rest scrolls sideways, and scrolls up and
// down with its rows. Columns and rows have their own widths and heights in pixels.
//
// The grid holds the texts written into it, or, for a grid of a million cells, takes them from a
// TGridTexts that makes each one when the view asks for it: only the cells on screen are made.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TStringGridModel;

// Texts of a grid made when they are asked for, for grids too large to hold a text per cell.
class TGridTexts {
public:
    virtual ~TGridTexts() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    // Empty outside the counts.
    virtual QString Cell(int col, int row) const = 0;
    // For every column, the width of the widest text of rows firstRow.., where a text is as wide as
    // the sum of what `width` gives for each of its characters alone.
    virtual std::vector<double> WidestTexts(
        int firstRow, const std::function<double(QStringView text)>& width) const = 0;
};

class TStringGrid : public QTableView {
public:
    TStringGrid(QWidget* parent, int left, int top, int width, int height);
    ~TStringGrid() override;

    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    // A grid keeps at least one column and one row.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    // 0 or 1.
    void SetFixedRows(int count);
    // 0 or 1: column 0 stays in sight when the grid scrolls sideways.
    void SetFixedCols(int count);
    // The view that shows the fixed column over the left of the grid, or null without one.
    QTableView* FixedColumnView() const;

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // Takes every cell's text from `texts`, made as the view asks for it, and its counts; the texts
    // held before are dropped. A cell written with SetCells afterwards shows what was written.
    void SetTexts(std::shared_ptr<const TGridTexts> texts);

    int ColWidths(int col) const;
    int RowHeights(int row) const;
    void SetColWidths(int col, int width);
    void SetRowHeights(int row, int height);
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    // Widens every column whose texts do not fit its width, so that no number is cut.
    void FitColumnsToTexts();

    // Lets the user type into the cells (the grid is read-only otherwise).
    void SetEditing(bool editing);
    void SetCellFont(const QStringList& families, int pixelHeight, bool bold);
    void SetColor(const QColor& color);

    // The row of the selected cell, counted like Cells.
    int Row() const;
    // Where cell (col, row) lies in the grid's own coordinates (for clicks); empty when hidden.
    QRect CellRect(int col, int row) const;

    // The box in which a cell is being typed into, or null.
    QWidget* Editor() const;
    // Ends typing into a cell: the cell takes the box's text.
    void EndEdit();
    // The keyboard focus of the grid's window is in the grid or in its cell's editor. Only then
    // is the grid's cell highlighted; elsewhere it has a thin frame.
    bool HasTheKeys() const;

    // Runs when a cell is about to be selected; setting canSelect to false keeps the old selection.
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    // Tab walks the cells and leaves the grid at its last cell (Shift+Tab at its first), from the
    // cell as from its editor, keeping what was typed; a grid entered by Tab (Shift+Tab) starts at
    // its first (last) cell. Ctrl+Tab and F6 leave the grid from any cell (Ctrl+Shift+Tab and
    // Shift+F6 backwards), keeping what was typed.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TStringGridModel;
    // Shows, sizes and places the view of the fixed column.
    void UpdateFixedColumn();
    void Rebuild();
    void ApplySizes();
    void CurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    // Highlights the selected cell while the grid has the keys, and not otherwise.
    void UpdateHighlight();
    // The first cell Tab stops at (the last when `last`), or invalid in a grid without cells.
    QModelIndex EndCell(bool last) const;
    // Ends typing into the cell, keeping its text, and moves the focus to the next (previous)
    // control of the window.
    void LeaveGrid(bool next);

    TStringGridModel* m_model;
    class CellDelegate;
    CellDelegate* m_delegate;
    QHash<QPair<int, int>, QString> m_cells;
    std::shared_ptr<const TGridTexts> m_texts;
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    int m_colCount = 1;
    int m_rowCount = 1;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QTableView* m_fixedView = nullptr;  // column 0 over the left edge, sharing model and selection
    bool m_editing = false;
    bool m_reverting = false;
};
