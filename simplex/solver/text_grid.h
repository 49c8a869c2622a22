#pragma once
// A window-free string grid: what a result window's grid shows, cell by cell. The windows copy it
// into their own grid control; the terminal program prints it.

#include <cstdint>
#include <string>
#include <vector>

namespace simplex {

struct TTextGrid {
    std::int32_t ColCount = 1;
    std::int32_t RowCount = 1;
    std::int32_t FixedRows = 0;
    std::int32_t FixedCols = 0;
    std::vector<std::int32_t> ColWidths{64};            // pixels, one per column
    std::vector<std::int32_t> RowHeights{24};           // pixels, one per row
    std::vector<std::vector<std::string>> Cells{{""}};  // Cells[row][col]

    // Resizes to cols x rows (each at least 1, as a grid keeps one row and one column). Texts of
    // cells inside both sizes are kept, new cells are empty, new widths and heights copy the defaults.
    void SetSize(std::int32_t cols, std::int32_t rows);
    const std::string& Cell(std::int32_t col, std::int32_t row) const { return Cells[row][col]; }
    void SetCell(std::int32_t col, std::int32_t row, std::string text) {
        Cells[row][col] = std::move(text);
    }
};

// Status-panel text of a selected cell, counted from 0: " ( row+1 , col+1 ) ".
std::string CellPositionText(std::int32_t col, std::int32_t row);

}  // namespace simplex
