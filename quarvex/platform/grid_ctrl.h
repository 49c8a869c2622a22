// CGridCtrl: the text grid of the program's dialogs (ControlKind::Grid).
//
// Cells are addressed (row, column) from the top-left corner, fixed cells included: with one fixed
// row, row 0 is the header row and the first ordinary row is row 1. A grid has at most one fixed row
// and at most one fixed column (the program uses no more); fixed cells look like header buttons,
// stay in place when the grid scrolls and cannot be edited. Every cell holds a text.
//
// The user edits an ordinary cell by typing into it (the first key replaces the text), by a double
// click, by F2, or by clicking the focus cell again; Enter or leaving the cell keeps the edit, Esc
// drops it. A combo-box cell edits with an editable drop-down: the user picks one of its options or
// types any text (here too the first key typed into the selected cell replaces its text).
//
// In an editable grid Tab and Shift+Tab open the next and the previous cell (along the row, then on
// to the next row), from a cell being edited and from the focus cell alike; Tab from the last cell
// and Shift+Tab from the first leave the grid for the next (previous) control of the window.
// Ctrl+Tab and F6 leave the grid from any cell (Ctrl+Shift+Tab and Shift+F6 backwards), keeping an
// edit in progress. An editable grid entered by Tab starts at its first cell, by Shift+Tab at its
// last; a read-only one keeps its focus cell (the first or last cell when it has none).
//
// The focus cell is the cell the keyboard works on; it is drawn with a dark frame. Selection of
// ranges, row resizing and column resizing can be switched off (the program always does).
//
// Writing texts with SetItemText does not require a redraw call to show, but a caller writing a
// whole tableau should call Redraw() once afterwards, as it would with any grid.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>

class QKeyEvent;

#include <string>
#include <vector>

class CGridModel;

struct CCellID {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID&) const = default;
};

class CGridCtrl : public QTableView {
public:
    // Styles of a combo-box cell.
    enum ComboStyle {
        kDropDown,      // editable: pick an option or type any text
        kDropDownList,  // pick an option only
    };

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Sizes. Counts include the fixed rows and columns; texts of cells that stay are kept, new
    // cells are empty and ordinary. The fixed counts are 0 or 1 (larger values count as 1) and never
    // exceed the row or column count.
    void SetRowCount(int rows);
    void SetColumnCount(int cols);
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int cols);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    // Removes every cell: no rows, no columns, no fixed ones.
    void DeleteAllItems();

    // Texts. Out-of-range cells are ignored (set) or empty (get).
    void SetItemText(int row, int col, const QString& text);
    void SetItemText(int row, int col, const std::string& text);
    QString GetItemText(int row, int col) const;
    std::string GetItemString(int row, int col) const;  // UTF-8

    // Makes an ordinary cell a combo-box cell with the given options, in this order.
    void SetCellCombo(int row, int col, const QStringList& options, ComboStyle style = kDropDown);
    bool IsComboCell(int row, int col) const;
    QStringList GetCellOptions(int row, int col) const;

    // Widths and heights in pixels.
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    int GetRowHeight(int row) const;
    // Makes the columns (the fixed column too when includeFixed) fill the grid's visible width
    // exactly: room to spare is shared out equally; missing room is taken from each column in
    // proportion to its width, so that a narrow column keeps its header readable.
    void ExpandColumnsToFit(bool includeFixed = true);

    // Appearance and behaviour.
    void SetNormalCellBackground(const QColor& color);
    QColor GetNormalCellBackground() const { return m_background; }
    void EnableRowResize(bool enable);
    void EnableColumnResize(bool enable);
    void EnableSelection(bool enable);
    bool IsSelectionEnabled() const { return m_bSelection; }
    // Whether the user can edit ordinary cells (on by default).
    void SetEditable(bool editable);

    // Focus cell: only an ordinary cell can be it. Setting it neither scrolls the grid nor gives it
    // the keyboard focus.
    void SetFocusCell(int row, int col);
    CCellID GetFocusCell() const;
    // Frames a cell for the user to put right: it becomes the focus cell, scrolls into view and the
    // grid takes the keyboard focus, so that what is typed next goes into that cell.
    void FocusCell(int row, int col);

    // Repaints the whole grid with its current texts.
    void Redraw();

    // Keeps an edit in progress (as Enter would). Nothing when no cell is being edited.
    void EndEditing();
    bool IsEditing() const;
    // The editor of the cell being edited (a line edit or a combo box), or null.
    QWidget* EditorWidget() const;

    // Rectangle of a cell in the grid's own coordinates (empty when it is scrolled out of sight or
    // does not exist). A test clicks at its centre.
    QRect CellRect(int row, int col) const;

    // +1 when the key leaves a grid forwards (Ctrl+Tab, F6), -1 backwards (Ctrl+Shift+Tab,
    // Shift+F6), else 0.
    static int LeaveKey(const QKeyEvent& event);
    // Keeps an edit in progress and gives the focus to the next (previous) control of the window.
    void LeaveGrid(bool next);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class CGridModel;
    friend class CGridDelegate;
    struct Cell {
        QString text;
        int combo = -1;  // index into m_comboKinds, -1: ordinary cell
    };
    struct ComboKind {
        QStringList options;
        ComboStyle style;
    };
    Cell* CellAt(int row, int col);
    const Cell* CellAt(int row, int col) const;
    void Reshape();
    void ApplyWidths();
    void ApplyHeights();
    void RefreshHeaders();
    int DefaultRowHeight() const;
    QModelIndex ModelIndex(int row, int col) const;
    // The first (last) ordinary cell, or an invalid index when the grid has none.
    QModelIndex EndCell(bool last) const;

    CGridModel* m_model = nullptr;
    std::vector<std::vector<Cell>> m_cells;  // [row][col], fixed ones included
    std::vector<ComboKind> m_comboKinds;
    std::vector<int> m_widths;  // per column, fixed ones included
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    QColor m_background = QColor(255, 255, 255);
    bool m_bSelection = true;
    bool m_bEditable = true;
    bool m_bReshaping = false;
};
