#pragma once
// The texts of a result window's grid, made cell by cell when they are asked for.
//
// A search of 50 equations in 50 variables keeps some 170 tableaux: close to a million cells.
// Writing a text for each of them, and measuring each with a font to size its column, takes far
// longer than the search. TTableauTexts keeps a copy of the numbers of the tableaux instead and
// writes a cell's text only when asked (a window asks for the cells on screen). It finds the widest
// text of each column from bounds read off the numbers, writing and measuring only the few cells
// whose bound could beat the widest text found so far.
//
// The grid is the one ShowInGrid fills (which writes it from here): the header row "B", "C",
// "A0" .. "AN", "O"; then, from grid row 1 down, every row of every tableau, with one blank row after
// each delta row. A constraint row reads "A" and its basis variable, c_b, b, a_1..a_N and theta
// (empty when the row has no ratio); a delta row "D", "Z=", Z, delta_1..delta_N and nothing under
// "O". Every number is written by FloatToStr.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "simplex/solver/float_text.h"

namespace simplex {

class TSimpTable;

// Every column of a result grid is at least this wide and every row this high (pixels).
inline constexpr std::int32_t kResultColWidth = 50;
inline constexpr std::int32_t kResultRowHeight = 20;

class TTableauTexts {
public:
    // Copies what the grid shows of `table`, so the texts outlive the table. The decimal separator
    // is the locale's at this call.
    explicit TTableauTexts(const TSimpTable& table);
    // Reads the numbers from `table` itself, which must outlive the texts unchanged: for writing
    // every text at once, where a copy of the numbers is only extra work.
    static TTableauTexts InPlace(const TSimpTable& table);

    std::int32_t ColCount() const { return m_colCount; }
    std::int32_t RowCount() const { return m_rowCount; }
    // 1: the header row stays on top; 0 when the grid is the header row alone.
    std::int32_t FixedRows() const { return m_rowCount > 1 ? 1 : 0; }

    // The decimal separator the numbers are written with.
    const std::string& Separator() const { return m_separator; }
    // The text of cell (col, row), counted from 0 with the header as row 0; empty outside the grid.
    std::string Cell(std::int32_t col, std::int32_t row) const;
    // The texts of grid row `row`, columns 0..ColCount()-1, each appended to `out`, with no text
    // of its own between; after each one `cellEnd(out, start)` is called with where it started.
    // The same texts written at `out` with the bytes `after(p)` writes after each one (it returns
    // their end), for output that is laid out in room taken once: `out` has RowRoom(n) bytes of
    // room when `after` writes at most n bytes. Returns the end.
    std::size_t RowRoom(std::size_t after) const {
        return static_cast<std::size_t>(m_colCount) *
               (m_longestLiteral + kFloatTextRoom + m_separator.size() + after);
    }
    template <class After>
    char* WriteRow(char* out, std::int32_t row, After&& after) const {
        const TRowRef ref = Row(row);
        for (std::int32_t col = 0; col < m_colCount; ++col) {
            const TParts parts = Parts(col, ref);
            out = std::copy(parts.literal.begin(), parts.literal.end(), out);
            if (parts.number) out = WriteFloat(out, parts.value, m_separator);
            out = after(out);
        }
        return out;
    }
    template <class CellEnd>
    void AppendRow(std::string& out, std::int32_t row, CellEnd&& cellEnd) const {
        const TRowRef ref = Row(row);
        for (std::int32_t col = 0; col < m_colCount; ++col) {
            const std::size_t start = out.size();
            AppendText(out, Parts(col, ref));
            cellEnd(out, start);
        }
    }

    // A text's width, to be additive: a text is as wide as the sum of the widths of its characters
    // (as each one measures alone), and the empty text is 0 wide.
    using TMeasure = std::function<double(std::string_view text)>;

    // For every column, the largest `measure` of the texts of its rows firstRow.. (0 for none):
    // exactly what measuring every cell would give, found by measuring few of them.
    std::vector<double> WidestTexts(std::int32_t firstRow, const TMeasure& measure) const;

private:
    // One cell: a literal text followed, when `number` is set, by the text of `value`.
    struct TParts {
        std::string_view literal;
        bool number = false;
        double value = 0.0;
    };
    // One grid row: the header (row 0), a tableau row (entry set), or a blank row or none (-1).
    struct TRowRef {
        std::int32_t row = -1;
        const double* entry = nullptr;
        bool delta = false;
    };
    TTableauTexts(const TSimpTable& table, bool copy);
    TRowRef Row(std::int32_t row) const;
    TParts Parts(std::int32_t col, const TRowRef& row) const;
    std::string Text(const TParts& parts) const;
    void AppendText(std::string& out, const TParts& parts) const;
    // The tableau row shown in grid row `row` >= 1, or -1 for a blank row or one past the last.
    std::int32_t TableRow(std::int32_t row) const;
    // Grid row of tableau row i (the inverse of TableRow).
    std::int32_t GridRow(std::int32_t i) const {
        return 1 + i / (m_eqCount + 1) * (m_eqCount + 2) + i % (m_eqCount + 1);
    }
    bool IsDelta(std::int32_t i) const { return i % (m_eqCount + 1) == m_eqCount; }
    const double* Entries(std::int32_t i) const {
        return m_rows != nullptr ? (*m_rows)[i].data()
                                 : m_numbers.data() + std::size_t(i) * m_stride;
    }

    std::int32_t m_colCount;
    std::int32_t m_rowCount;
    std::int32_t m_varCount;  // N, the tableau columns
    std::int32_t m_eqCount;   // m: a tableau is m constraint rows and a delta row
    std::int32_t m_shown;     // tableau rows shown: those up to the table's last
    std::size_t m_stride;     // N + 5, the floats of a constraint row
    std::string m_separator;
    std::vector<std::string> m_header;
    std::size_t m_longestLiteral = 2;  // of the header texts and the labels ("Z=")
    // The table's own rows when read in place, else null and the shown rows are copied into
    // m_numbers, m_stride floats each (a delta row's N + 1 padded with zeros).
    const std::vector<std::vector<double>>* m_rows = nullptr;
    std::vector<double> m_numbers;
};

}  // namespace simplex
