// quarvex under a locale whose decimal separator is a comma, taken as the windowed program takes
// it: this test program runs with LC_ALL=ru_RU.UTF-8, its QApplication takes that locale as the
// program's does, and then the program's own start-up step runs. Every number text of a run (the
// results grid in decimal mode, the answer box, the workbook) shows the decimal point: a comma
// would also read as the separator between the values of a plan.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../results/xlsx_reader.h"
#include "editor_fixture.h"
#include "quarvex/editor/quarvex_app.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/results/results_dlg.h"
#include "support/pictures.h"
#include "tests/support/run_program.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// A number of the three-decimal form written with a comma ("3,818"); the key-element lines of the
// log, "(2,3)", are no numbers.
const QRegularExpression kDecimalComma(QStringLiteral("\\d,\\d{3}(?!\\d)"));

class DecimalPoint : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(std::localeconv()->decimal_point) != ",")
            GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed";
        CQuarvexApp::SetNumberLocale();
    }
    // The next test starts from the locale as the toolkit left it.
    void TearDown() override { std::setlocale(LC_NUMERIC, ""); }
};

TEST_F(DecimalPoint, ResultsGridAnswerAndWorkbookOfTheWindows) {
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ".");
    const fs::path folder = fs::path(LP_BINARY_DIR) / "test-output" / "decimal_point";
    fs::remove_all(folder);
    fs::create_directories(folder);
    CResultsDlg::SetExportFolder(QString::fromStdString(folder.string()));

    QStringList cells;
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.File(QStringLiteral(LP_SOURCE_DIR "/examples/fractions_decimals.txt"));
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        script.Dialog([](CDialog& d) {
            wt::ClickButton(d, CSettingsDlg::IDC_DECIMAL);
            wt::ClickButton(d, kOk);
        });
        wt::ClickMenu(e, CQuarvexDlg::ID_OTHER_SETTINGS);
        script.Dialog([&](CDialog& d) {
            // "Авто" to the end of the run, so that every tableau is recorded for the workbook.
            for (int press = 0; press < 10 && d.IsItemEnabled(CResultsDlg::IDC_AUTO); ++press)
                wt::ClickButton(d, CResultsDlg::IDC_AUTO);
            auto* grid = d.GetItem<CGridCtrl>(CResultsDlg::IDC_GRID);
            for (int r = 0; r < grid->GetRowCount(); ++r)
                for (int c = 0; c < grid->GetColumnCount(); ++c) cells << grid->GetItemText(r, c);
            SaveWindowPicture(&d, QStringLiteral("decimal_point_results_ru"));
            wt::ClickButton(d, CResultsDlg::IDC_EXCEL);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        script.Message().Url(kUrlOpened);
        wt::SaveMessagePictures(script, QStringLiteral("decimal_point_answer_ru"));
        QTest::mouseClick(e.GetDlgItem(CQuarvexDlg::IDC_COMPUTE), Qt::LeftButton);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    CResultsDlg::SetExportFolder(QString());

    EXPECT_EQ(script.Unscripted(), 0);
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(),
              "План оптимален x* = (0.000, 3.818, 2.182)\r\nf(x*)= 5.182");
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_TRUE(cells.contains(QStringLiteral("3.818"))) << cells.join(' ').toStdString();
    for (const QString& cell : cells)
        EXPECT_FALSE(cell.contains(kDecimalComma)) << cell.toStdString();

    // The workbook: the same texts, and column widths a spreadsheet program can read.
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(folder)) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    const std::optional<XlsxSheet> read = ReadXlsx(written[0].string());
    ASSERT_TRUE(read.has_value());
    const XlsxSheet& sheet = *read;
    bool seen = false;
    for (const auto& [ref, cell] : sheet.cells) {
        EXPECT_FALSE(QString::fromStdString(cell.text).contains(kDecimalComma)) << ref;
        seen = seen || cell.text == "3.818";
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(sheet.widths.empty());
    for (const auto& [col, width] : sheet.widths) EXPECT_GT(width, 1.0) << "column " << col;
}

// The terminal program under the same locale, text and workbook.
TEST_F(DecimalPoint, TerminalProgram) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string xlsx = dir.filePath(QStringLiteral("run.xlsx")).toStdString();
    const CProgramRun run =
        RunProgram("env", {"LC_ALL=ru_RU.UTF-8", QUARVEX_SOLVE, "--decimal", "--xlsx", xlsx,
                           LP_SOURCE_DIR "/examples/fractions_decimals.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_NE(run.m_strOut.find("x* = (0.000, 3.818, 2.182)"), std::string::npos) << run.m_strOut;
    EXPECT_FALSE(QString::fromStdString(run.m_strOut).contains(kDecimalComma)) << run.m_strOut;
    const std::optional<XlsxSheet> read = ReadXlsx(xlsx);
    ASSERT_TRUE(read.has_value());
    const XlsxSheet& sheet = *read;
    for (const auto& [ref, cell] : sheet.cells)
        EXPECT_FALSE(QString::fromStdString(cell.text).contains(kDecimalComma)) << ref;
    for (const auto& [col, width] : sheet.widths) EXPECT_GT(width, 1.0) << "column " << col;
}

}  // namespace
