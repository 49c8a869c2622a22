/*
 * Builds, prints and compares tables of texts held in one block with two index arrays. AddRow
 * opens a row, then each cell appends its text and EndCell records where it ends and counts it
 * into the last row. The constructors here and push_back go through these steps, which keeps the
 * block and both arrays in agreement.
 */
#include "quarvex/run/snapshot.h"

#include <limits>
#include <ostream>
#include <stdexcept>

CSnapshotRow CSnapshotRowView::Copy() const {
    CSnapshotRow row;
    row.reserve(m_nCells);
    for (std::string_view text : *this) row.emplace_back(text);
    return row;
}

namespace {

// The same texts in the same cells.
template <class Row>
bool SameTexts(const CSnapshotRowView& a, const Row& b) {
    // Checked first, so the loop never indexes past the shorter row.
    if (a.size() != b.size()) return false;
    for (std::size_t c = 0; c < a.size(); ++c)
        if (a[c] != b[c]) return false;
    return true;
}

}  // namespace

bool operator==(const CSnapshotRowView& a, const CSnapshotRowView& b) { return SameTexts(a, b); }

bool operator==(const CSnapshotRowView& a, const CSnapshotRow& b) { return SameTexts(a, b); }

std::ostream& operator<<(std::ostream& out, const CSnapshotRowView& row) {
    out << '{';
    for (std::size_t c = 0; c < row.size(); ++c) out << (c > 0 ? ", \"" : "\"") << row[c] << '"';
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const CSnapshot& snapshot) {
    for (const CSnapshotRowView row : snapshot) out << '\n' << row;
    return out;
}

CSnapshot::CSnapshot(std::initializer_list<CSnapshotRow> rows) {
    for (const CSnapshotRow& row : rows) push_back(row);
}

CSnapshot::CSnapshot(const std::vector<CSnapshotRow>& rows) {
    for (const CSnapshotRow& row : rows) push_back(row);
}

CSnapshot::CSnapshot(std::size_t count, const CSnapshotRow& row) {
    for (std::size_t r = 0; r < count; ++r) push_back(row);
}

void CSnapshot::push_back(const CSnapshotRow& row) {
    AddRow();
    for (const std::string& text : row) AddCell(text);
}

// Needs at least one row. With rows {"a", "bc"} and {"d"}, m_rowStart {0, 2, 3} becomes {0, 2},
// m_cellEnd {1, 3, 4} becomes {1, 3}, and the text "abcd" is cut to "abc".
void CSnapshot::pop_back() {
    m_rowStart.pop_back();
    m_cellEnd.resize(m_rowStart.back());
    m_text.resize(m_cellEnd.empty() ? 0 : m_cellEnd.back());
}

void CSnapshot::reserve(std::size_t rows, std::size_t cells, std::size_t bytes) {
    // One more than the rows, for the leading 0.
    m_rowStart.reserve(rows + 1);
    m_cellEnd.reserve(cells);
    m_text.reserve(bytes);
}

// The new row starts and ends at the current cell count; EndCell then moves its end.
void CSnapshot::AddRow() { m_rowStart.push_back(m_rowStart.back()); }

void CSnapshot::AddCell(std::string_view text) {
    m_text += text;
    EndCell();
}

void CSnapshot::EndCell() {
    // The ends are 32 bits: a table of more than 4 GiB of text is no table to show.
    if (m_text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a table of texts beyond 4 GiB");
    m_cellEnd.push_back(static_cast<std::uint32_t>(m_text.size()));
    ++m_rowStart.back();
}

// The text alone is not enough: {"ab", "c"} and {"a", "bc"} share "abc" but differ in cell ends,
// and the row starts tell one row of two cells from two rows of one.
bool operator==(const CSnapshot& a, const CSnapshot& b) {
    return a.m_text == b.m_text && a.m_cellEnd == b.m_cellEnd && a.m_rowStart == b.m_rowStart;
}
