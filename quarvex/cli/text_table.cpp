#include "quarvex/cli/text_table.h"

#include <algorithm>
#include <vector>

namespace {

// Width of a UTF-8 text in terminal columns: one per character (the grid holds Latin and Cyrillic
// letters, digits and signs only).
std::size_t Width(const std::string& text) {
    std::size_t width = 0;
    for (char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++width;
    return width;
}

std::vector<std::size_t> ColumnWidths(const CSnapshot& grid) {
    std::vector<std::size_t> widths;
    for (const CSnapshotRow& row : grid) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    return widths;
}

}  // namespace

void AppendAlignedColumns(std::string& out, const CSnapshot& grid) {
    const std::vector<std::size_t> widths = ColumnWidths(grid);
    // Room for the whole block at once (a bound: a text's padding is at most its column's
    // width), so that a large table is not copied as the text grows.
    std::size_t bytes = 0;
    for (const CSnapshotRow& row : grid) {
        bytes += 2 * row.size() + 1;
        for (std::size_t c = 0; c < row.size(); ++c) bytes += widths[c] + row[c].size();
    }
    out.reserve(out.size() + bytes);
    for (const CSnapshotRow& row : grid) {
        const std::size_t start = out.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t pad = widths[c] - Width(row[c]);
            if (c > 0) out.append(2, ' ');
            if (c == 0) {
                out += row[c];
                out.append(pad, ' ');
            } else {
                out.append(pad, ' ');
                out += row[c];
            }
        }
        while (out.size() > start && out.back() == ' ') out.pop_back();
        out += '\n';
    }
}

std::string AlignedColumns(const CSnapshot& grid) {
    std::string out;
    AppendAlignedColumns(out, grid);
    return out;
}
