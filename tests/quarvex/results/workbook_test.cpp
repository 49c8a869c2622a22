// The workbook of a results run, read back from the written .xlsx: where the blocks are, what the
// cells hold and as what type, borders, column widths, and what happens when writing fails.
#include "quarvex/outputs/workbook.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path OutputFolder() {
    const fs::path folder = fs::path(LP_BINARY_DIR) / "test-output" / "workbook";
    fs::create_directories(folder);
    return folder;
}

fs::path FreshFile(const std::string& name) {
    const fs::path file = OutputFolder() / name;
    fs::remove_all(file);
    return file;
}

// A tableau of m = 2 rows and N = 4 variables as the results grid shows it; `step` makes the
// numbers of each snapshot different so that a block in the wrong place is seen.
std::vector<CSnapshotRow> Tableau24Rows(int step) {
    const std::string s = std::to_string(step);
    return {
        {"Базис", "БП", "x 1", "x 2", "x 3", "x 4"},
        {"x3", "7/2", s, "1", "1", "0"},
        {"x4", "3 1/2", "-1/3", s + "/7", "0", "1"},
        {"ИС", "-4M", "-2M-1", "M", "0", s},
    };
}

CSnapshot Tableau24(int step) { return CSnapshot(Tableau24Rows(step)); }

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

}  // namespace

TEST(SnapshotsWorkbook, OneBlockRightAfterOpening) {
    const fs::path file = FreshFile("one_block.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(0)}, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());

    ASSERT_NE(sheet->Cell("A2"), nullptr);
    EXPECT_EQ(sheet->Cell("A2")->text, "Шаг 0");
    // The starting tableau fills rows 3 to m+4 = 6.
    const CSnapshot expected = Tableau24(0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c) {
            const XlsxCell* cell = sheet->Cell(CellRef(3 + r, c));
            ASSERT_NE(cell, nullptr) << CellRef(3 + r, c);
            EXPECT_EQ(cell->text, expected[r][c]) << CellRef(3 + r, c);
        }
    }
    // Nothing above the block, nothing in the title row but the title, nothing after the block.
    for (const auto& [ref, cell] : sheet->cells) {
        if (cell.hasValue) {
            EXPECT_TRUE(ref == "A2" || (ref.size() == 2 && ref[1] >= '3' && ref[1] <= '6')) << ref;
        }
    }
}

TEST(SnapshotsWorkbook, BlocksFollowEachOtherWithOneEmptyRow) {
    const fs::path file = FreshFile("three_blocks.xlsx");
    ASSERT_TRUE(
        WriteSnapshotsWorkbook(file.string(), {Tableau24(0), Tableau24(1), Tableau24(2)}, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());

    // m = 2, N = 4: blocks of 5 rows by 6 columns at rows 2, 8 and 14.
    const int firstRows[] = {2, 8, 14};
    for (int k = 0; k < 3; ++k) {
        const int top = firstRows[k];
        EXPECT_EQ(SnapshotBlockFirstRow(k, 2), top);
        ASSERT_NE(sheet->Cell(CellRef(top, 0)), nullptr);
        EXPECT_EQ(sheet->Cell(CellRef(top, 0))->text, "Шаг " + std::to_string(k));
        const CSnapshot expected = Tableau24(k);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 6; ++c) {
                const XlsxCell* cell = sheet->Cell(CellRef(top + 1 + r, c));
                ASSERT_NE(cell, nullptr) << CellRef(top + 1 + r, c);
                EXPECT_EQ(cell->text, expected[r][c]) << CellRef(top + 1 + r, c);
            }
        }
        // The row after each block stays empty and unformatted.
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(sheet->Cell(CellRef(top + 5, c)), nullptr) << CellRef(top + 5, c);
        // Nothing right of the block.
        for (int r = top; r < top + 5; ++r)
            EXPECT_EQ(sheet->Cell(CellRef(r, 6)), nullptr) << CellRef(r, 6);
    }
}

TEST(SnapshotsWorkbook, TitlesCountStepsBeyondNine) {
    std::vector<CSnapshot> run;
    for (int k = 0; k < 12; ++k) run.push_back(Tableau24(k));
    const fs::path file = FreshFile("twelve_blocks.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), run, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    ASSERT_NE(sheet->Cell("A68"), nullptr);
    EXPECT_EQ(sheet->Cell("A68")->text, "Шаг 11");
    EXPECT_EQ(sheet->Cell("C69")->text, "x 1");
}

// Texts a spreadsheet would otherwise read as dates, numbers, booleans or formulas come back
// exactly as the grid showed them, stored as text cells in text-formatted cells.
TEST(SnapshotsWorkbook, EveryTextStaysText) {
    const std::vector<std::string> texts = {
        "7/2", "3.500", "-1/3", "3 1/2", "0.500M-3.000", "-2.000M-1.000", "0", "007", "1e5", "TRUE",
        "=1+1", "-M+1/2", "1/12", "x 1",
        // an exact value far beyond 64 bits, every digit kept
        "-10443121751772688244793857993479840235857/338928695466753487149843750000000000000"};
    // m = 0, N = number of texts - 2: one header row of texts and an index row.
    const int N = static_cast<int>(texts.size()) - 2;
    CSnapshot snapshot = {texts, CSnapshotRow(texts.size(), "5")};
    const fs::path file = FreshFile("texts.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {snapshot}, 0, N));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    for (int c = 0; c < static_cast<int>(texts.size()); ++c) {
        for (int row : {3, 4}) {
            const XlsxCell* cell = sheet->Cell(CellRef(row, c));
            ASSERT_NE(cell, nullptr) << CellRef(row, c);
            EXPECT_TRUE(cell->IsText()) << CellRef(row, c);
            EXPECT_EQ(sheet->FormatOf(*cell), "@") << CellRef(row, c);
            EXPECT_EQ(cell->text, row == 3 ? texts[static_cast<std::size_t>(c)] : "5")
                << CellRef(row, c);
        }
    }
    // What a spreadsheet reader makes of the sheet: the same texts, in the same order.
    const std::string csv = RunCommand("xlsx2csv -d ';' '" + file.string() + "'");
    std::string headerLine;
    for (std::size_t i = 0; i < texts.size(); ++i) headerLine += (i ? ";" : "") + texts[i];
    EXPECT_NE(csv.find(headerLine), std::string::npos) << csv;
}

TEST(SnapshotsWorkbook, EmptyGridCellIsAnEmptyTextCellInsideTheBorders) {
    std::vector<CSnapshotRow> rows = Tableau24Rows(0);
    rows[1][3] = "";
    const CSnapshot snapshot(rows);
    const fs::path file = FreshFile("empty_cell.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {snapshot}, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    const XlsxCell* cell = sheet->Cell("D4");
    ASSERT_NE(cell, nullptr) << "the empty cell is not written at all, so it has no border";
    EXPECT_FALSE(cell->hasValue);
    EXPECT_EQ(sheet->FormatOf(*cell), "@");
    ASSERT_NE(sheet->BorderOf(*cell), nullptr);
    EXPECT_EQ(sheet->BorderOf(*cell)->left, "thin");
}

TEST(SnapshotsWorkbook, ThinBordersOnEveryEdgeOfTheBlockAndNowhereElse) {
    const fs::path file = FreshFile("borders.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(0), Tableau24(1)}, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    for (int top : {2, 8}) {
        // The title row too: its empty cells carry the block's frame.
        for (int r = top; r < top + 5; ++r) {
            for (int c = 0; c < 6; ++c) {
                const XlsxCell* cell = sheet->Cell(CellRef(r, c));
                ASSERT_NE(cell, nullptr) << CellRef(r, c);
                const XlsxBorder* border = sheet->BorderOf(*cell);
                ASSERT_NE(border, nullptr) << CellRef(r, c);
                EXPECT_EQ(border->left, "thin") << CellRef(r, c);
                EXPECT_EQ(border->right, "thin") << CellRef(r, c);
                EXPECT_EQ(border->top, "thin") << CellRef(r, c);
                EXPECT_EQ(border->bottom, "thin") << CellRef(r, c);
            }
        }
    }
    // The title is written as it stands, not as a text-formatted cell.
    EXPECT_EQ(sheet->FormatOf(*sheet->Cell("A2")), "General");
    EXPECT_EQ(sheet->Cell("A1"), nullptr);
    EXPECT_EQ(sheet->Cell("A7"), nullptr);
    EXPECT_EQ(sheet->Cell("G3"), nullptr);
}

TEST(SnapshotsWorkbook, ColumnsAreWideEnoughForTheirLongestText) {
    std::vector<CSnapshotRow> rows = Tableau24Rows(0);
    rows[2][2] = "-123456789012/5";  // column C
    const CSnapshot snapshot(rows);
    std::vector<CSnapshot> run = {snapshot};
    for (int k = 1; k < 11; ++k)
        run.push_back(Tableau24(k));  // column A's longest is the title "Шаг 10"
    const fs::path file = FreshFile("widths.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), run, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    for (int c = 0; c < 6; ++c)
        ASSERT_TRUE(sheet->widths.count(c)) << "column " << ColumnName(c) << " not fitted";
    EXPECT_EQ(sheet->widths.count(6), 0u) << "a column outside the blocks was changed";

    // 15 characters, 13 of them digits one width each: the column must hold them all.
    EXPECT_GE(sheet->widths.at(2), 15.0);
    // Only short texts: narrower than the long one, yet wide enough for "x 2".
    EXPECT_LT(sheet->widths.at(3), sheet->widths.at(2));
    EXPECT_GE(sheet->widths.at(3), 3.0);
    // Column A holds "Базис" and "Шаг 10": measured in characters, not in bytes of UTF-8
    // (12 bytes would make it as wide as 12 digits).
    EXPECT_GE(sheet->widths.at(0), 6.0);
    EXPECT_LT(sheet->widths.at(0), 12.0);
}

TEST(SnapshotsWorkbook, TextWidthCountsCharacters) {
    EXPECT_EQ(SpreadsheetTextWidth(""), 0.0);
    EXPECT_GT(SpreadsheetTextWidth("Шаг 10"), SpreadsheetTextWidth("Шаг 1"));
    // Two bytes per Cyrillic letter must not count double.
    EXPECT_LT(SpreadsheetTextWidth("ИС"), SpreadsheetTextWidth("1234"));
    // A malformed byte counts as one character and does not run past the end.
    EXPECT_GT(SpreadsheetTextWidth("\xD0"), 0.0);
    EXPECT_GT(SpreadsheetTextWidth("a\xE2\x82"), 0.0);
}

TEST(SnapshotsWorkbook, ReplacesAnExistingFileWhenDone) {
    const fs::path file = FreshFile("replace.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(0), Tableau24(1)}, 2, 4));
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(5)}, 2, 4));
    const auto sheet = ReadXlsx(file.string());
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Cell("C4")->text, "5");
    EXPECT_EQ(sheet->Cell("A8"), nullptr);
}

// Refusals: a clear message naming the file, no file created, an existing file untouched, no
// leftover partial file.
TEST(SnapshotsWorkbook, RefusedWritesChangeNothing) {
    const fs::path folder = OutputFolder() / "refusals";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path existing = folder / "existing.xlsx";
    {
        std::ofstream out(existing, std::ios::binary);
        out << "keep me";
    }
    std::vector<CSnapshotRow> rows = Tableau24Rows(0);
    rows[2].pop_back();
    const CSnapshot shortRow(rows);
    CSnapshot missingRow = Tableau24(0);
    missingRow.pop_back();
    const CSnapshot wide(2, CSnapshotRow(16385, "1"));

    struct Case {
        const char* name;
        fs::path path;
        std::vector<CSnapshot> snapshots;
        int m, N;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"folder missing",
         folder / "no such folder" / "run.xlsx",
         {Tableau24(0)},
         2,
         4,
         "No such file or directory"},
        {"path is a folder", folder, {Tableau24(0)}, 2, 4, "it is a folder"},
        {"row too short", existing, {Tableau24(0), shortRow}, 2, 4, "tableau 1"},
        {"row missing", existing, {missingRow}, 2, 4, "tableau 0"},
        {"wider than a sheet", existing, {wide}, 0, 16383, "worksheet"},
        {"negative size", existing, {}, -1, 4, "negative"},
    };
    for (const Case& c : cases) {
        // The message says what went wrong; the library's own lines stay off standard error.
        ::testing::internal::CaptureStderr();
        const CWorkbookResult result =
            WriteSnapshotsWorkbook(c.path.string(), c.snapshots, c.m, c.N);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.m_strError.find(c.path.string()), std::string::npos)
            << c.name << ": " << result.m_strError;
        EXPECT_NE(result.m_strError.find(c.reasonPart), std::string::npos)
            << c.name << ": " << result.m_strError;
        EXPECT_EQ(ReadWhole(existing), "keep me") << c.name;
        const std::vector<fs::path> left = FilesIn(folder);
        EXPECT_EQ(left, std::vector<fs::path>{"existing.xlsx"}) << c.name;
    }
    EXPECT_FALSE(WriteSnapshotsWorkbook("", {Tableau24(0)}, 2, 4));
}

// A whole run of the engine, in both number modes: every snapshot the run recorded is in the
// workbook exactly as the grid showed it.
TEST(SnapshotsWorkbook, RunOfTheEngineInBothNumberModes) {
    struct Case {
        int mode;
        const char* file;
        const char* startIndexF;  // F of the starting tableau, as the grid shows it
        const char* startIndexX1;
    } cases[] = {
        {0, "run_fractions.xlsx", "-4M", "-2M-1"},
        {1, "run_decimals.xlsx", "-4.000M", "-2.000M-1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Max x1 + x2, 2x1 + x2 >= 4, x1 + x2 <= 6.
        CTypedProblem problem;
        problem.SetSize(2, 2);
        const char* cells[2][4] = {{"2", "1", ">=", "4"}, {"1", "1", "<=", "6"}};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 4; ++j) problem.MatrixCell(i + 1, j) = cells[i][j];
        }
        problem.FunctionCell(0) = "1";
        problem.FunctionCell(1) = "1";
        CProblemStore store;
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        CResultsRun run(store, CRunSettings{.m_nNumberMode = c.mode});
        run.Open();
        while (run.IsAutoEnabled()) run.OnAuto();
        ASSERT_GE(run.Snapshots().size(), 3u);

        const fs::path file = FreshFile(c.file);
        ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), run.Snapshots(), store.m_nEquations,
                                           store.m_nColumns));
        const auto sheet = ReadXlsx(file.string());
        ASSERT_TRUE(sheet.has_value());
        const int m = store.m_nEquations;
        for (std::size_t k = 0; k < run.Snapshots().size(); ++k) {
            const int top = SnapshotBlockFirstRow(static_cast<int>(k), m);
            const CSnapshot& snapshot = run.Snapshots()[k];
            for (std::size_t r = 0; r < snapshot.size(); ++r) {
                for (std::size_t col = 0; col < snapshot[r].size(); ++col) {
                    const std::string ref =
                        CellRef(top + 1 + static_cast<int>(r), static_cast<int>(col));
                    const XlsxCell* cell = sheet->Cell(ref);
                    ASSERT_NE(cell, nullptr) << ref;
                    EXPECT_EQ(cell->text, snapshot[r][col]) << ref;
                }
            }
        }
        // The index row of the starting tableau, row m + 4 = 6.
        EXPECT_EQ(sheet->Cell("B6")->text, c.startIndexF);
        EXPECT_EQ(sheet->Cell("C6")->text, c.startIndexX1);
    }
}

// At an optimum the workbook ends with the sheet of the sensitivity report: the constraints block
// in A2, one empty row, the variables block, and the note of a degenerate optimum below them.
TEST(SnapshotsWorkbook, SensitivitySheetComesLast) {
    // Max x1 + x2, x1 <= 2, x2 <= 2, x1 + x2 <= 4: a degenerate optimum at (2, 2).
    CTypedProblem problem;
    problem.SetSize(3, 2);
    const char* cells[3][4] = {{"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}, {"1", "1", "<=", "4"}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) problem.MatrixCell(i + 1, j) = cells[i][j];
    problem.FunctionCell(0) = "1";
    problem.FunctionCell(1) = "1";
    CProblemStore store;
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    CResultsRun run(store);
    run.Open();
    while (run.IsAutoEnabled()) run.OnAuto();
    ASSERT_TRUE(run.Sensitivity().has_value());
    const CSensitivityTables tables = SensitivityTables(store, 0, *run.Sensitivity());
    ASSERT_FALSE(tables.m_strNote.empty());

    const fs::path plain = FreshFile("without_analysis.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(plain.string(), run.Snapshots(), store.m_nEquations,
                                       store.m_nColumns));
    EXPECT_EQ(XlsxSheetNames(plain.string()), std::vector<std::string>{"Симплекс-таблицы"});

    const fs::path file = FreshFile("with_analysis.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), run.Snapshots(), store.m_nEquations,
                                       store.m_nColumns, &tables));
    EXPECT_EQ(XlsxSheetNames(file.string()),
              (std::vector<std::string>{"Симплекс-таблицы", "Анализ чувствительности"}));
    // The tableaux are as they were without the report.
    EXPECT_EQ(ZipPart(file.string(), "xl/worksheets/sheet1.xml"),
              ZipPart(plain.string(), "xl/worksheets/sheet1.xml"));

    const auto sheet = ReadXlsx(file.string(), 2);
    ASSERT_TRUE(sheet.has_value());
    auto block = [&](int top, const std::string& title, const CSnapshot& rows) {
        ASSERT_NE(sheet->Cell(CellRef(top, 0)), nullptr) << title;
        EXPECT_EQ(sheet->Cell(CellRef(top, 0))->text, title);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const std::string ref = CellRef(top + 1 + static_cast<int>(r), static_cast<int>(c));
                const XlsxCell* cell = sheet->Cell(ref);
                ASSERT_NE(cell, nullptr) << ref;
                EXPECT_EQ(cell->text, rows[r][c]) << ref;
                EXPECT_TRUE(cell->IsText()) << ref;
                EXPECT_EQ(sheet->FormatOf(*cell), "@") << ref;
                const XlsxBorder* border = sheet->BorderOf(*cell);
                ASSERT_NE(border, nullptr) << ref;
                EXPECT_EQ(border->left, "thin") << ref;
                EXPECT_EQ(border->bottom, "thin") << ref;
            }
        }
    };
    // Constraints: title in row 2, header and 3 rows in rows 3..6; variables: title in row 8.
    block(2, "Ограничения", tables.m_constraints);
    block(8, "Переменные", tables.m_variables);
    EXPECT_EQ(sheet->Cell("B4")->text, "<=");
    EXPECT_EQ(sheet->Cell("F6")->text, "+∞");
    ASSERT_NE(sheet->Cell("A13"), nullptr);
    EXPECT_EQ(sheet->Cell("A13")->text, kDegenerateOptimumText);
    EXPECT_EQ(sheet->BorderOf(*sheet->Cell("A13"))->left, "");
    // Every column is wide enough for its header; the note does not widen column A.
    EXPECT_GE(sheet->widths.at(2), SpreadsheetTextWidth("Теневая цена"));
    EXPECT_LT(sheet->widths.at(0), SpreadsheetTextWidth(kDegenerateOptimumText));
}

// Both worksheets print on A4 landscape, one page wide and as many pages down as they take.
TEST(SnapshotsWorkbook, EverySheetPrintsLandscapeOnePageWide) {
    CSensitivityTables tables;
    tables.m_constraints = CSnapshot{{"Ограничение", "Знак"}, {"1", "<="}};
    tables.m_variables = CSnapshot{{"Переменная", "Значение"}, {"x1", "4"}};
    const fs::path file = FreshFile("print_setup.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(0)}, 2, 4, &tables));
    EXPECT_EQ(XlsxSheetNames(file.string()),
              (std::vector<std::string>{"Симплекс-таблицы", "Анализ чувствительности"}));
    for (const int number : {1, 2}) {
        const auto sheet = ReadXlsx(file.string(), number);
        ASSERT_TRUE(sheet.has_value()) << number;
        EXPECT_EQ(sheet->page.paperSize, 9) << number;
        EXPECT_EQ(sheet->page.orientation, "landscape") << number;
        EXPECT_TRUE(sheet->page.fitToPage) << number;
        EXPECT_EQ(sheet->page.fitToWidth, 1) << number;
        EXPECT_EQ(sheet->page.fitToHeight, 0) << number;
        // One block, or two short tables: nothing to keep apart.
        EXPECT_TRUE(sheet->page.rowBreaks.empty()) << number;
    }
}

// The pages of a long run break only at a block's title row, so that no block is cut and each
// starts with its "Шаг k"; a page takes as many whole blocks as it holds, more when the columns are
// wider and the page is scaled down further to fit them. A block longer than a page starts one.
TEST(SnapshotsWorkbook, PagesBreakOnlyBeforeABlock) {
    struct Case {
        const char* name;
        int m;
        int N;
        std::string text;  // every cell's text
        int blocks;
    };
    const std::vector<Case> cases = {
        {"narrow", 2, 4, "1", 60},
        {"wide", 2, 20, "-10443121751772/3389286954667", 60},
        {"tall", 40, 2, "1", 6},
    };
    std::map<std::string, std::vector<int>> breaksOf;
    for (const Case& c : cases) {
        const CSnapshot tableau(static_cast<std::size_t>(c.m) + 2,
                                CSnapshotRow(static_cast<std::size_t>(c.N) + 2, c.text));
        const fs::path file = FreshFile(std::string("breaks_") + c.name + ".xlsx");
        ASSERT_TRUE(WriteSnapshotsWorkbook(
            file.string(), std::vector<CSnapshot>(static_cast<std::size_t>(c.blocks), tableau), c.m,
            c.N))
            << c.name;
        const auto sheet = ReadXlsx(file.string());
        ASSERT_TRUE(sheet.has_value()) << c.name;
        const std::vector<int>& breaks = sheet->page.rowBreaks;
        ASSERT_FALSE(breaks.empty()) << c.name;
        std::set<int> titleRows;  // zero-based
        for (int k = 0; k < c.blocks; ++k) titleRows.insert(SnapshotBlockFirstRow(k, c.m) - 1);
        for (std::size_t i = 0; i < breaks.size(); ++i) {
            EXPECT_TRUE(titleRows.count(breaks[i])) << c.name << ": break at row " << breaks[i];
            ASSERT_NE(sheet->Cell(CellRef(breaks[i] + 1, 0)), nullptr) << c.name;
            EXPECT_EQ(sheet->Cell(CellRef(breaks[i] + 1, 0))->text.rfind("Шаг ", 0), 0u)
                << c.name << ": break at row " << breaks[i];
            if (i > 0) {
                EXPECT_GT(breaks[i], breaks[i - 1]) << c.name;
            }
        }
        breaksOf[c.name] = breaks;
    }
    // Blocks of 5 rows: a portrait-free landscape page holds several of them, not one.
    EXPECT_GE(breaksOf["narrow"].front(), 3 * (2 + 4)) << "a page of the narrow table";
    EXPECT_LT(breaksOf["narrow"].size(), 60u / 3);
    // 22 wide columns are scaled down to the page's width, so a page takes more rows.
    EXPECT_GT(breaksOf["wide"].front(), breaksOf["narrow"].front());
    EXPECT_LT(breaksOf["wide"].size(), breaksOf["narrow"].size());
    // Blocks of 43 rows, longer than a page of 15-point rows at full size: each starts a page.
    std::vector<int> starts;
    for (int k = 1; k < 6; ++k) starts.push_back(SnapshotBlockFirstRow(k, 40) - 1);
    EXPECT_EQ(breaksOf["tall"], starts);
}

// A long report: the variables' table starts a page of its own rather than being cut.
TEST(SnapshotsWorkbook, SensitivityTablesPrintEachWhole) {
    CSensitivityTables tables;
    tables.m_constraints.push_back({"Ограничение", "Знак"});
    for (int r = 1; r <= 25; ++r) tables.m_constraints.push_back({std::to_string(r), "<="});
    tables.m_variables.push_back({"Переменная", "Значение"});
    for (int r = 1; r <= 10; ++r) tables.m_variables.push_back({"x" + std::to_string(r), "0"});
    const fs::path file = FreshFile("long_report.xlsx");
    ASSERT_TRUE(WriteSnapshotsWorkbook(file.string(), {Tableau24(0)}, 2, 4, &tables));
    const auto sheet = ReadXlsx(file.string(), 2);
    ASSERT_TRUE(sheet.has_value());
    // The constraints' title in row 2 and their 26 rows below it, one empty row, the variables.
    ASSERT_NE(sheet->Cell("A30"), nullptr);
    EXPECT_EQ(sheet->Cell("A30")->text, "Переменные");
    EXPECT_EQ(sheet->page.rowBreaks, std::vector<int>{29});
}
