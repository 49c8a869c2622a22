#include "quarvex/run/snapshot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every way of making a table holds the same texts, read back row by row and cell by cell,
// empty texts, empty rows and texts of several bytes a character included.
TEST(Snapshot, EveryWayOfMakingATableReadsBackTheSameTexts) {
    const std::vector<CSnapshotRow> rows = {
        {"Базис", "БП", "x 1"}, {}, {"", "-3/4", ""}, {"ИС", "M+1", std::string(300, 'w')}};
    const CSnapshot fromList(rows);
    CSnapshot cellByCell;
    for (const CSnapshotRow& row : rows) {
        cellByCell.AddRow();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c % 2 == 0)
                cellByCell.AddCell(row[c]);
            else
                cellByCell.AppendCell([&](std::string& out) { out += row[c]; });
        }
    }
    for (const CSnapshot* table : {&fromList, static_cast<const CSnapshot*>(&cellByCell)}) {
        ASSERT_EQ(table->size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ((*table)[r], rows[r]) << "row " << r;
            EXPECT_EQ((*table)[r].Copy(), rows[r]) << "row " << r;
            std::vector<std::string> walked;
            for (const std::string_view text : (*table)[r]) walked.emplace_back(text);
            EXPECT_EQ(walked, rows[r]) << "row " << r;
        }
    }
    EXPECT_EQ(fromList, cellByCell);
    EXPECT_EQ(fromList.back()[2], std::string(300, 'w'));
    EXPECT_TRUE(fromList[1].empty());
}

// Tables differ where a text differs, and where texts only move between cells or rows.
TEST(Snapshot, TablesAreEqualOnlyCellForCell) {
    const CSnapshot table = {{"a", "bc"}, {"d"}};
    EXPECT_EQ(table, (CSnapshot{{"a", "bc"}, {"d"}}));
    EXPECT_FALSE(table == (CSnapshot{{"a", "bd"}, {"d"}}));
    EXPECT_FALSE(table == (CSnapshot{{"ab", "c"}, {"d"}}));
    EXPECT_FALSE(table == (CSnapshot{{"a"}, {"bc", "d"}}));
    EXPECT_FALSE(table == (CSnapshot{{"a", "bc"}, {"d"}, {}}));
    EXPECT_FALSE(table[0] == table[1]);
    EXPECT_EQ(table[0], (CSnapshot{{"a", "bc"}})[0]);
}

// Taking the last row off leaves the table as it was before the row came, and a new row after
// it does not see the texts that went.
TEST(Snapshot, PopBackTakesTheLastRowWhole) {
    CSnapshot table = {{"1", "2"}, {"3", "45"}};
    table.pop_back();
    EXPECT_EQ(table, (CSnapshot{{"1", "2"}}));
    table.push_back({"6"});
    EXPECT_EQ(table, (CSnapshot{{"1", "2"}, {"6"}}));
    table.pop_back();
    table.pop_back();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table, CSnapshot());
    const CSnapshot copies(3, CSnapshotRow{"x", "y"});
    EXPECT_EQ(copies, (CSnapshot{{"x", "y"}, {"x", "y"}, {"x", "y"}}));
}

TEST(Snapshot, PrintsItsTextsInQuotes) {
    std::ostringstream out;
    out << CSnapshot{{"a", ""}, {"b"}};
    EXPECT_EQ(out.str(), "\n{\"a\", \"\"}\n{\"b\"}");
}

}  // namespace
