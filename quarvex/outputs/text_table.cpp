#include "quarvex/outputs/text_table.h"

#include "texts/utf8.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Width of a UTF-8 text in terminal columns: one per character (the grid holds Latin and Cyrillic
// letters, digits and signs only).
std::size_t Width(std::string_view text) { return CodePointCount(text); }

}  // namespace

std::string AlignedColumns(const CSnapshot& grid) {
    // The width of every text once, and of every column.
    std::vector<std::uint32_t> textWidths;
    std::vector<std::size_t> widths;
    std::size_t cells = 0;
    for (const CSnapshotRowView row : grid) cells += row.size();
    textWidths.reserve(cells);
    std::size_t textColumns = 0;  // of every text
    for (const CSnapshotRowView row : grid) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            textWidths.push_back(static_cast<std::uint32_t>(Width(row[c])));
            widths[c] = std::max<std::size_t>(widths[c], textWidths.back());
            textColumns += textWidths.back();
        }
    }
    // The bytes of the block, but for the blanks that end a line, which go: every text, the
    // blanks that pad each to its column's width, and two blanks between the columns and a
    // line end a row. A row's column widths are a sum from the left.
    std::vector<std::size_t> widthBefore(widths.size() + 1, 0);
    for (std::size_t c = 0; c < widths.size(); ++c) widthBefore[c + 1] = widthBefore[c] + widths[c];
    std::size_t bytes = grid.TextBytes() - textColumns;
    for (const CSnapshotRowView row : grid) bytes += 2 * row.size() + 1 + widthBefore[row.size()];
    auto width = textWidths.begin();
    // The block is written into room taken once, so that a large table is neither copied as
    // the text grows nor appended piece by piece. The room starts as blanks: the write only
    // moves back over the blanks that end a line, so everything ahead of it is blank, and the
    // blanks between the texts need not be written.
    std::string out(bytes, ' ');
    char* p = out.data();
    for (const CSnapshotRowView row : grid) {
        char* const line = p;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t pad = widths[c] - *width++;
            const std::string_view text = row[c];
            if (c > 0) p += 2 + pad;
            p = std::copy(text.begin(), text.end(), p);
            if (c == 0) p += pad;
        }
        while (p > line && p[-1] == ' ') --p;
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}
