// The "Excel" button without the window: the names of the workbooks it makes, that it never
// writes over an earlier export, and what the user is told when nothing opens or nothing is written.
#include "quarvex/outputs/excel_export.h"
#include "tests/support/full_disk.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from 0, so 2026 and 12 are stored as 126 and 11. The
// fields not set here, such as the weekday, stay zero, and nothing normalises out-of-range values.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Empties the folder before use: a workbook left by an earlier run would take the first name and
// push the expected one to "-2". Each test passes its own name, so none deletes another's files.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(LP_BINARY_DIR) / "test-output" / "excel_export" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Two snapshots of one run with the same shape but differently written numbers, 7/2 and 3.500, so
// a cell's text tells which snapshot it came from.
const std::vector<CSnapshot> kRun = {
    {{"Базис", "БП", "x 1"}, {"x1", "7/2", "1"}, {"ИС", "7/2", "0"}},
    {{"Базис", "БП", "x 1"}, {"x1", "3.500", "1.000"}, {"ИС", "3.500", "0.000"}},
};

// Counts the direct entries, subfolders included. The folder must exist, since the iterator throws
// otherwise.
std::size_t FileCount(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(ExcelExport, FileNamesCarryProgramDateAndTime) {
    // Counter 1 adds no suffix, while 2 and 12 are appended as they are. Date and time parts are
    // padded to two digits, as in 01-05-00-00-09.
    struct Case {
        std::tm time;
        int counter;
        const char* name;
    } cases[] = {
        {Time(2026, 12, 22, 14, 5, 33), 1, "quarvex-2026-12-22-14-05-33.xlsx"},
        {Time(2026, 12, 22, 14, 5, 33), 2, "quarvex-2026-12-22-14-05-33-2.xlsx"},
        {Time(2027, 1, 5, 0, 0, 9), 1, "quarvex-2027-01-05-00-00-09.xlsx"},
        {Time(2027, 1, 5, 23, 59, 59), 12, "quarvex-2027-01-05-23-59-59-12.xlsx"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportFileName(c.time, c.counter), c.name);
}

TEST(ExcelExport, TakenNamesAreSkipped) {
    const std::tm t = Time(2026, 12, 22, 14, 5, 33);
    std::vector<std::string> asked;
    // The callback answers whether a name is taken. The size is tested after the push, so calls
    // one and two give 1 < 3 and 2 < 3, taken, and the third gives 3 < 3, free: the "-3" name is
    // chosen.
    const std::string path = ChooseExportPath("/docs", t, [&asked](const std::string& p) {
        asked.push_back(p);
        return asked.size() < 3;
    });
    EXPECT_EQ(path, "/docs/quarvex-2026-12-22-14-05-33-3.xlsx");
    // Exactly three questions: the search stops at the first free name. The size is asserted
    // before asked[0] is read.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "/docs/quarvex-2026-12-22-14-05-33.xlsx");
}

TEST(ExcelExport, EachPressWritesANewWorkbookAndOpensIt) {
    const fs::path folder = FreshFolder("opened");
    const std::tm t = Time(2026, 12, 22, 14, 5, 33);
    std::vector<std::string> opened;
    auto open = [&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    // Both exports get the same time, so only the workbook already on disk can move the second one
    // to the "-2" name.
    const CExcelExport first = ExportSnapshots(folder.string(), t, {kRun[0]}, 1, 1, open);
    // A second press within the same second, after one more step.
    const CExcelExport second = ExportSnapshots(folder.string(), t, kRun, 1, 1, open);

    EXPECT_EQ(first.m_result, CExcelExport::Result::Opened);
    EXPECT_EQ(second.m_result, CExcelExport::Result::Opened);
    EXPECT_TRUE(first.m_strMessage.empty());
    EXPECT_EQ(first.m_strPath, (folder / "quarvex-2026-12-22-14-05-33.xlsx").string());
    EXPECT_EQ(second.m_strPath, (folder / "quarvex-2026-12-22-14-05-33-2.xlsx").string());
    EXPECT_EQ(opened, (std::vector<std::string>{first.m_strPath, second.m_strPath}));

    // The first export keeps its one block; the second has both.
    const auto one = ReadXlsx(first.m_strPath);
    const auto two = ReadXlsx(second.m_strPath);
    ASSERT_TRUE(one && two);
    // A7 is where the second block's title goes, so its absence shows that the later export left
    // the first workbook alone.
    EXPECT_EQ(one->Cell("A7"), nullptr);
    ASSERT_NE(two->Cell("A7"), nullptr);
    EXPECT_EQ(two->Cell("A7")->text, "Шаг 1");
    // The text 3.500 occurs only in the second snapshot, so this block is not a repeat of the
    // first, which has 7/2.
    EXPECT_EQ(two->Cell("B9")->text, "3.500");
}

TEST(ExcelExport, NoProgramForTheWorkbookSaysWhereItWasSaved) {
    const fs::path folder = FreshFolder("not_started");
    // An opener that returns false stands for a program that did not start; the workbook is
    // already written by then and must remain.
    const CExcelExport result =
        ExportSnapshots(folder.string(), Time(2026, 12, 22, 14, 5, 33), kRun, 1, 1,
                        [](const std::string&) { return false; });
    EXPECT_EQ(result.m_result, CExcelExport::Result::NotStarted);
    EXPECT_EQ(result.m_strMessage,
              "Программа для электронных таблиц не запустилась.\n"
              "Книга сохранена в файле:\n" +
                  result.m_strPath);
    EXPECT_TRUE(fs::exists(result.m_strPath));
}

TEST(ExcelExport, WorkbookThatCannotBeWrittenIsNotOpened) {
    const fs::path folder = FreshFolder("not_written");
    // This folder is never created, so the write inside it has to fail.
    const fs::path missing = folder / "gone";
    bool openCalled = false;
    const CExcelExport result =
        ExportSnapshots(missing.string(), Time(2026, 12, 22, 14, 5, 33), kRun, 1, 1,
                        [&openCalled](const std::string&) { return openCalled = true; });
    EXPECT_EQ(result.m_result, CExcelExport::Result::NotWritten);
    EXPECT_FALSE(openCalled);
    EXPECT_NE(result.m_strMessage.find("Cannot write the workbook"), std::string::npos)
        << result.m_strMessage;
    EXPECT_NE(result.m_strMessage.find(result.m_strPath), std::string::npos) << result.m_strMessage;
    // The export must not create the absent folder itself, nor leave a file beside it.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(FileCount(folder), 0u);
}

// On a full disk the button says why, in the system's words, and leaves nothing behind; the
// workbook library's own error line stays off standard error.
TEST(ExcelExport, FullDiskIsReportedAndLeavesNothing) {
    const CFullDisk disk(FreshFolder("full_disk") / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    // Filling comes before the export, so the filler is the one file already there when the write
    // fails.
    disk.Fill();
    bool openCalled = false;
    ::testing::internal::CaptureStderr();
    const CExcelExport result =
        ExportSnapshots(disk.Folder().string(), Time(2026, 12, 22, 14, 5, 33), kRun, 1, 1,
                        [&openCalled](const std::string&) { return openCalled = true; });
    // Fetching the text also ends the capture started before the export.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.m_result, CExcelExport::Result::NotWritten);
    EXPECT_FALSE(openCalled);
    EXPECT_EQ(result.m_strMessage,
              "Cannot write the workbook " + result.m_strPath + ": No space left on device.");
    // A partly written workbook left on the disk would make this 2.
    EXPECT_EQ(FileCount(disk.Folder()), 1u) << "only the filler";
}
