// A snapshot is the text of every cell of the results grid at one moment: rows from the top (the
// header row first), each row from the leftmost column. It is what the spreadsheet export writes,
// and the form of the other tables of texts (the sensitivity report's, a handout's).
//
// The texts of all cells are held in one block, each cell as the end of its text in it: a
// table's cells are mostly short numbers, for which a string each (32 bytes, and more for a long
// text) took several times the room of the texts, and a run shown to its end keeps every table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A row of texts as it is made, before it joins a snapshot.
using CSnapshotRow = std::vector<std::string>;

class CSnapshot;

// One row of a snapshot, read in place. Valid while the snapshot lives and is not changed.
class CSnapshotRowView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        iterator(const CSnapshot* snapshot, std::size_t cell)
            : m_snapshot(snapshot), m_cell(cell) {}
        const std::string_view operator*() const;
        iterator& operator++() {
            ++m_cell;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++m_cell;
            return before;
        }
        bool operator==(const iterator& other) const { return m_cell == other.m_cell; }
        bool operator!=(const iterator& other) const { return m_cell != other.m_cell; }

    private:
        const CSnapshot* m_snapshot;
        std::size_t m_cell;  // among the snapshot's cells
    };

    CSnapshotRowView(const CSnapshot& snapshot, std::size_t row);
    std::size_t size() const { return m_nCells; }
    bool empty() const { return m_nCells == 0; }
    // The texts are read only: a const view, so that assigning to one does not compile.
    const std::string_view operator[](std::size_t c) const;
    iterator begin() const { return iterator(m_snapshot, m_nFirst); }
    iterator end() const { return iterator(m_snapshot, m_nFirst + m_nCells); }
    // The row as strings of its own.
    CSnapshotRow Copy() const;

    friend bool operator==(const CSnapshotRowView& a, const CSnapshotRowView& b);
    friend bool operator==(const CSnapshotRowView& a, const CSnapshotRow& b);

private:
    const CSnapshot* m_snapshot;
    std::size_t m_nFirst;  // the row's first cell among the snapshot's cells
    std::size_t m_nCells;
};

// A row, or a table a row a line, printed for a failed expectation: the texts in quotes.
std::ostream& operator<<(std::ostream& out, const CSnapshotRowView& row);
std::ostream& operator<<(std::ostream& out, const CSnapshot& snapshot);

class CSnapshot {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CSnapshotRowView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CSnapshotRowView;
        iterator(const CSnapshot* snapshot, std::size_t r) : m_snapshot(snapshot), m_r(r) {}
        const CSnapshotRowView operator*() const { return (*m_snapshot)[m_r]; }
        iterator& operator++() {
            ++m_r;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_r == other.m_r; }
        bool operator!=(const iterator& other) const { return m_r != other.m_r; }

    private:
        const CSnapshot* m_snapshot;
        std::size_t m_r;
    };

    CSnapshot() = default;
    CSnapshot(std::initializer_list<CSnapshotRow> rows);  // NOLINT: a table written out by hand
    CSnapshot(const std::vector<CSnapshotRow>& rows);     // NOLINT: a table is a table
    // `count` copies of one row.
    CSnapshot(std::size_t count, const CSnapshotRow& row);

    std::size_t size() const { return m_rowStart.size() - 1; }
    bool empty() const { return size() == 0; }
    // The bytes of all texts together.
    std::size_t TextBytes() const { return m_text.size(); }
    const CSnapshotRowView operator[](std::size_t r) const { return CSnapshotRowView(*this, r); }
    const CSnapshotRowView front() const { return (*this)[0]; }
    const CSnapshotRowView back() const { return (*this)[size() - 1]; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    // Making a table: a row of texts at the end, or a row cell by cell.
    void push_back(const CSnapshotRow& row);
    void pop_back();
    // Room for `rows` rows of `cells` cells and `bytes` of text in all.
    void reserve(std::size_t rows, std::size_t cells = 0, std::size_t bytes = 0);
    // A new empty row at the end, which AddCell and AppendCell fill.
    void AddRow();
    void AddCell(std::string_view text);
    // A cell whose text `write` appends to the string it is given (the snapshot's own block).
    template <class Write>
    void AppendCell(Write&& write) {
        write(m_text);
        EndCell();
    }

    friend bool operator==(const CSnapshot& a, const CSnapshot& b);

private:
    friend class CSnapshotRowView;
    friend class CSnapshotRowView::iterator;
    void EndCell();
    // The text of cell `cell` among all cells of the snapshot.
    std::string_view Cell(std::size_t cell) const {
        const std::size_t begin = cell == 0 ? 0 : m_cellEnd[cell - 1];
        return std::string_view(m_text.data() + begin, m_cellEnd[cell] - begin);
    }

    std::string m_text;                        // the texts of all cells, one after another
    std::vector<std::uint32_t> m_cellEnd;      // where each cell's text ends in m_text
    std::vector<std::uint32_t> m_rowStart{0};  // each row's first cell, and the count of cells
};

inline CSnapshotRowView::CSnapshotRowView(const CSnapshot& snapshot, std::size_t row)
    : m_snapshot(&snapshot),
      m_nFirst(snapshot.m_rowStart[row]),
      m_nCells(snapshot.m_rowStart[row + 1] - snapshot.m_rowStart[row]) {}

inline const std::string_view CSnapshotRowView::operator[](std::size_t c) const {
    return m_snapshot->Cell(m_nFirst + c);
}

inline const std::string_view CSnapshotRowView::iterator::operator*() const {
    return m_snapshot->Cell(m_cell);
}

// Snapshots in order, read as a list of CSnapshot. Each is held shared: a table once taken is
// never changed, so the grid shown, the snapshots recorded and the tables of a handout keep one
// copy of it between them, however many of them keep it.
class CSnapshotList {
public:
    CSnapshotList() = default;
    // Copies of the given snapshots (a list written out by hand).
    CSnapshotList(std::initializer_list<CSnapshot> snapshots) {
        for (const CSnapshot& s : snapshots)
            m_items.push_back(std::make_shared<const CSnapshot>(s));
    }
    CSnapshotList(const std::vector<CSnapshot>& snapshots) {  // NOLINT: a list is a list
        for (const CSnapshot& s : snapshots)
            m_items.push_back(std::make_shared<const CSnapshot>(s));
    }

    void push_back(std::shared_ptr<const CSnapshot> snapshot) {
        m_items.push_back(std::move(snapshot));
    }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const CSnapshot& operator[](std::size_t k) const { return *m_items[k]; }

private:
    std::vector<std::shared_ptr<const CSnapshot>> m_items;
};
