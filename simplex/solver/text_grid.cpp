/*
 * Keeps a string grid's counts, pixel sizes and cell texts in step on resizing, and words a cell's
 * position.
 */
#include "simplex/solver/text_grid.h"

#include <algorithm>

namespace simplex {

void TTextGrid::SetSize(std::int32_t cols, std::int32_t rows) {
    ColCount = std::max<std::int32_t>(cols, 1);
    RowCount = std::max<std::int32_t>(rows, 1);
    // Added columns copy the first column's current width; 64 serves only an empty list.
    const std::int32_t width = ColWidths.empty() ? 64 : ColWidths.front();
    const std::int32_t height = RowHeights.empty() ? 24 : RowHeights.front();
    ColWidths.resize(static_cast<std::size_t>(ColCount), width);
    RowHeights.resize(static_cast<std::size_t>(RowCount), height);
    Cells.resize(static_cast<std::size_t>(RowCount));
    // Kept rows still have the old column count, so every row is resized.
    for (auto& row : Cells) row.resize(static_cast<std::size_t>(ColCount));
}

std::string CellPositionText(std::int32_t col, std::int32_t row) {
    // Row comes first: col 2, row 0 gives " ( 1 , 3 ) ".
    return " ( " + std::to_string(row + 1) + " , " + std::to_string(col + 1) + " ) ";
}

}  // namespace simplex
