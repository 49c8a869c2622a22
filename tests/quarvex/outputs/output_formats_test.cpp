// The one list of output formats: the save dialog of "Отчёт", its refusal and the README's table
// are made from it, and every format writes a run's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quarvex/outputs/output_formats.h"
#include "quarvex/run/results_run.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

namespace fs = std::filesystem;

// The save dialog and its box read as they always have: a web page first, then LaTeX.
TEST(OutputFormats, SaveDialogOffersTheHandouts) {
    EXPECT_EQ(DialogFilter(), "Веб-страница (*.html)|*.html|LaTeX (*.tex)|*.tex||");
    EXPECT_STREQ(DialogDefaultExtension(), "html");
    EXPECT_EQ(DialogKindText(),
              "Отчёт сохраняется как веб-страница (.html) или файл LaTeX (.tex): укажите одно из "
              "этих расширений");
}

TEST(OutputFormats, EveryFormatHasItsOwnOptionAndExtensions) {
    std::vector<std::string> options;
    for (const COutputFormat& format : OutputFormats()) {
        EXPECT_EQ(std::string(format.m_szOption).rfind("--", 0), 0u);
        ASSERT_FALSE(format.m_extensions.empty()) << format.m_szOption;
        EXPECT_NE(format.m_write, nullptr) << format.m_szOption;
        // A format the dialog offers is found again by its own extensions.
        if (format.m_szDialogName != nullptr) {
            for (const char* ext : format.m_extensions)
                EXPECT_EQ(DialogFormatOf(std::string("run.") + ext), &format) << ext;
        }
        options.push_back(format.m_szOption);
    }
    EXPECT_EQ(options, (std::vector<std::string>{"--xlsx", "--latex", "--html"}));
}

// The README's table of outputs is the list's: a new format is a new row there too.
TEST(OutputFormats, ReadmeTableIsTheList) {
    std::ifstream in(std::string(LP_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    std::vector<std::string> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("| option | files | in the window | what it writes |", 0) == 0) {
            inTable = true;
            std::getline(in, line);  // the rule under the header
            continue;
        }
        if (inTable && line.rfind("| ", 0) != 0) break;
        if (inTable) rows.push_back(line);
    }
    std::vector<std::string> expected;
    for (const COutputFormat& format : OutputFormats()) expected.push_back(ReadmeRow(format));
    EXPECT_EQ(rows, expected) << "the README's table of outputs differs from the list of formats";
}

// A run with the "Excel" button off has no workbook: a refusal, not a failed file.
TEST(OutputFormats, WorkbookOfARunWithoutSpreadsheetOutputIsRefused) {
    CProblemStore store;
    ASSERT_FALSE(store.Build(TwoSlackExample()).m_refusal.has_value());
    CResultsRun run(store, CRunSettings{.m_bExcelOutput = false});
    run.Open();
    const fs::path path = fs::path(testing::TempDir()) / "quarvex_formats_off.xlsx";
    fs::remove(path);
    const std::optional<COutputFault> fault =
        OutputFormats()[0].m_write(path.string(), run.Record());
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->m_bNothingToWrite);
    EXPECT_FALSE(fs::exists(path));
}

// Every format writes the same run, and a file that cannot be written is a failure it names.
TEST(OutputFormats, EveryFormatWritesARunOrSaysWhyNot) {
    CProblemStore store;
    ASSERT_FALSE(store.Build(TwoSlackExample()).m_refusal.has_value());
    CResultsRun run(store);
    run.Open();
    run.OnAuto();
    const fs::path dir = fs::path(testing::TempDir()) / "quarvex_formats";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const COutputFormat& format : OutputFormats()) {
        const fs::path path = dir / (std::string("run.") + format.m_extensions.front());
        EXPECT_FALSE(format.m_write(path.string(), run.Record())) << format.m_szOption;
        EXPECT_GT(fs::file_size(path), 0u) << format.m_szOption;
        const fs::path missing = dir / "no" / "run.out";
        const std::optional<COutputFault> fault = format.m_write(missing.string(), run.Record());
        ASSERT_TRUE(fault) << format.m_szOption;
        EXPECT_FALSE(fault->m_bNothingToWrite);
        EXPECT_NE(fault->m_strText.find(missing.string()), std::string::npos) << fault->m_strText;
    }
}

}  // namespace
