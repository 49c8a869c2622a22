// A snapshot is the text of every cell of the results grid at one moment: rows from the top (the
// header row first), each row from the leftmost column. It is what the spreadsheet export writes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using CSnapshotRow = std::vector<std::string>;
using CSnapshot = std::vector<CSnapshotRow>;

// Snapshots in order, read as a list of CSnapshot. Each is held shared: a table once taken is
// never changed, so the grid shown, the snapshots recorded and the tables of a handout keep one
// copy of it between them, however many of them keep it.
class CSnapshotList {
public:
    CSnapshotList() = default;
    // Copies of the given snapshots (a list written out by hand).
    CSnapshotList(std::initializer_list<CSnapshot> snapshots) {
        for (const CSnapshot& s : snapshots) m_items.push_back(std::make_shared<const CSnapshot>(s));
    }
    CSnapshotList(const std::vector<CSnapshot>& snapshots) {  // NOLINT: a list is a list
        for (const CSnapshot& s : snapshots) m_items.push_back(std::make_shared<const CSnapshot>(s));
    }

    void push_back(std::shared_ptr<const CSnapshot> snapshot) {
        m_items.push_back(std::move(snapshot));
    }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const CSnapshot& operator[](std::size_t k) const { return *m_items[k]; }
    const CSnapshot& back() const { return *m_items.back(); }
    // Snapshot k itself, to be kept without a copy.
    const std::shared_ptr<const CSnapshot>& Shared(std::size_t k) const { return m_items[k]; }

private:
    std::vector<std::shared_ptr<const CSnapshot>> m_items;
};
