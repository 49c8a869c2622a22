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

}  // namespace

std::string AlignedColumns(const CSnapshot& grid) {
    std::vector<std::size_t> widths;
    for (const CSnapshotRow& row : grid) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    std::string out;
    for (const CSnapshotRow& row : grid) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - Width(row[c]), ' ');
            if (c > 0) line += "  ";
            line += c == 0 ? row[c] + pad : pad + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}
