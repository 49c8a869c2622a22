// The workbook and the two handouts of runs that end every way, written under English: no Russian
// word is left in them apart from the problem's own captions, the workbook's blocks are "Step k",
// and the documents say what language they are in. Under Russian they stay as they were (the
// other tests of the workbook and the handouts, which read Russian, run under the default).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/outputs/excel_export.h"
#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/output_formats.h"
#include "quarvex/outputs/workbook.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/results/handout_run.h"
#include "tests/quarvex/results/xlsx_reader.h"
#include "tests/support/english_texts.h"
#include "tests/support/test_files.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

namespace fs = std::filesystem;

using lp_test::CEnglishTexts;
using lp_test::CyrillicWords;
using lp_test::ReadAll;

fs::path OutputFolder() {
    const fs::path folder = fs::path(LP_BINARY_DIR) / "test-output" / "english";
    fs::create_directories(folder);
    return folder;
}

// Max x1 + ... + x40 under one constraint: its tableaux are too wide for a page and print in
// parts of columns.
CTypedProblem WideProblem() {
    std::vector<std::string> row(40, "1"), objective(40, "1");
    row.push_back("<=");
    row.push_back("10");
    return Typed("Max", {row}, objective);
}

const COutputFormat& Format(const char* option) {
    for (const COutputFormat& format : OutputFormats())
        if (std::string(format.m_szOption) == option) return format;
    ADD_FAILURE() << option;
    return OutputFormats().front();
}

struct Case {
    const char* name;
    std::function<CTypedProblem()> problem;
    std::function<void(HandoutRun&)> press;  // empty: "Авто" to the end
};

std::vector<Case> Cases() {
    return {
        {"optimum", [] { return ExampleFile("textbook_max.txt"); }, {}},
        {"many_optima", [] { return ExampleFile("many_optima.txt"); }, {}},
        {"many_optima_min", [] { return ExampleFile("many_optima_min.txt"); }, {}},
        {"artificial_result", [] { return ExampleFile("artificial_start.txt"); },
         [](HandoutRun& r) { r.run->OnResult(); }},
        {"unbounded", [] { return ExampleFile("unbounded.txt"); }, {}},
        {"no_plan", [] { return ExampleFile("no_plan.txt"); }, {}},
        {"captions", [] { return ExampleFile("furniture_captions.txt"); }, {}},
        {"mixed_signs", [] { return ExampleFile("min_mixed_signs.txt"); }, {}},
        // M too small: max -20000 x1 with 2 x1 = 2 keeps z1 in the optimum.
        {"small_m",
         [] {
             return Typed("Max", {{"2", "=", "2"}}, {"-20000"});
         },
         {}},
        // Several steps under one press, then a key element typed by hand that is refused: the
        // answer is still the box before it.
        {"refused_key", [] { return ExampleFile("textbook_max.txt"); },
         [](HandoutRun& r) {
             r.run->OnResult();
             r.run->OnManual(99, 1);  // no such equation
         }},
        // A step by hand to a table whose plan is not a plan, then "Авто".
        {"not_a_plan", [] { return ExampleFile("textbook_max.txt"); },
         [](HandoutRun& r) {
             r.run->OnManual(2, 1);
             for (int i = 0; i < 50 && r.run->IsAutoEnabled(); ++i) r.run->OnAuto();
         }},
        {"wide", WideProblem, {}},
        {"dual",
         [] {
             CTypedProblem p = TwoSlackExample();
             p.m_bDual = true;
             return p;
         },
         {}},
    };
}

// The user's own texts as the outputs write them: the captions, and their escaped forms.
std::vector<std::string> UserTexts(const CTypedProblem& problem) {
    std::vector<std::string> texts;
    for (const std::string& caption : problem.m_columnCaptions) {
        texts.push_back(caption);
        texts.push_back(LatexEscape(caption));
        texts.push_back(HtmlEscape(caption));
    }
    return texts;
}

class EnglishOutputs : public ::testing::TestWithParam<int> {};

TEST_P(EnglishOutputs, HoldNoRussianWordApartFromTheProblemsOwn) {
    const CEnglishTexts english;
    ASSERT_TRUE(english.Chosen());
    const Case c = Cases()[static_cast<std::size_t>(GetParam())];
    const CTypedProblem problem = c.problem();
    const HandoutRun run(problem, c.press);
    ASSERT_TRUE(run.built);
    const CRunRecord& record = run.run->Record();
    const std::vector<std::string> user = UserTexts(problem);
    const fs::path dir = OutputFolder();

    // The workbook: sheet names, the block titles "Step k" where the blocks start, every cell.
    const fs::path xlsx = dir / (std::string(c.name) + ".xlsx");
    fs::remove(xlsx);
    const std::optional<COutputFault> workbookFault =
        Format("--xlsx").m_write(xlsx.string(), record);
    if (workbookFault) {
        // "Результат" disables the button: the refusal names it in English too.
        EXPECT_TRUE(workbookFault->m_bNothingToWrite) << workbookFault->m_strText;
        EXPECT_EQ(CyrillicWords(workbookFault->m_strText), std::vector<std::string>{})
            << workbookFault->m_strText;
        EXPECT_NE(workbookFault->m_strText.find("\"Result\""), std::string::npos)
            << workbookFault->m_strText;
    } else {
        const std::vector<std::string> sheets = XlsxSheetNames(xlsx.string());
        ASSERT_FALSE(sheets.empty());
        EXPECT_EQ(sheets.front(), "Simplex tableaux");
        if (record.Sensitivity()) {
            EXPECT_EQ(sheets.size(), 2u);
        } else {
            EXPECT_EQ(sheets.size(), 1u);
        }
        std::string texts;
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            texts += sheets[s] + "\n";
            const std::optional<XlsxSheet> sheet = ReadXlsx(xlsx.string(), static_cast<int>(s + 1));
            ASSERT_TRUE(sheet.has_value()) << sheets[s];
            for (const auto& [ref, cell] : sheet->cells) texts += cell.text + "\n";
        }
        EXPECT_EQ(CyrillicWords(texts, user), std::vector<std::string>{}) << xlsx;
        const std::optional<XlsxSheet> tableaux = ReadXlsx(xlsx.string());
        ASSERT_TRUE(tableaux.has_value());
        const CSnapshotList exported = record.ExportedSnapshots();
        for (std::size_t k = 0; k < exported.size(); ++k) {
            const std::string ref =
                CellRef(SnapshotBlockFirstRow(static_cast<int>(k), record.Store().m_nEquations), 0);
            const XlsxCell* title = tableaux->Cell(ref);
            ASSERT_NE(title, nullptr) << ref;
            EXPECT_EQ(title->text, "Step " + std::to_string(k)) << ref;
        }
    }

    // The handouts, written as the terminal program and the window write them.
    const fs::path tex = dir / (std::string(c.name) + ".tex");
    ASSERT_FALSE(Format("--latex").m_write(tex.string(), record));
    const std::string latex = ReadAll(tex);
    EXPECT_EQ(CyrillicWords(latex, user), std::vector<std::string>{}) << tex;
    EXPECT_NE(latex.find("\\usepackage[russian,english]{babel}"), std::string::npos);
    // The answer's section is still held on one page, and holds the answer, not a refusal.
    const std::size_t answer = latex.find("\\section*{Answer}");
    ASSERT_NE(answer, std::string::npos);
    EXPECT_NE(latex.rfind("\\begin{minipage}", answer), std::string::npos);
    EXPECT_EQ(latex.find("Input error", answer), std::string::npos);

    const fs::path html = dir / (std::string(c.name) + ".html");
    ASSERT_FALSE(Format("--html").m_write(html.string(), record));
    const std::string page = ReadAll(html);
    EXPECT_EQ(CyrillicWords(page, user), std::vector<std::string>{}) << html;
    EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(page.find("<h2>Answer</h2>"), std::string::npos);
    if (std::string(c.name) == "wide") {
        EXPECT_NE(latex.find("\\textbf{Table 1, part 1 of "), std::string::npos);
        EXPECT_NE(page.find("<caption>Table 1, part 1 of "), std::string::npos);
    }
    EXPECT_EQ(page.find("Input error", page.find("<h2>Answer</h2>")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runs, EnglishOutputs,
                         ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(
                                 Cases()[static_cast<std::size_t>(param.param)].name);
                         });

// The texts the handout and the workbook make of numbers and names, in English: each a whole
// sentence with its values in their places.
TEST(EnglishOutputs, SentencesPutTheirValuesInPlace) {
    const CEnglishTexts english;
    ASSERT_TRUE(english.Chosen());
    EXPECT_EQ(SnapshotBlockTitle(12), "Step 12");
    // The key element named by its row and column, on a table reached by several steps.
    const HandoutRun run(ArtificialExample(), [](HandoutRun& r) { r.run->OnResult(); });
    ASSERT_TRUE(run.built);
    const CHandout handout = run.Make();
    const std::vector<const CHandoutTable*> tableaux = Tableaux(handout);
    ASSERT_GE(tableaux.size(), 2u);
    EXPECT_EQ(tableaux[0]->m_strCaption, "Table 1");
    EXPECT_EQ(tableaux.back()->m_strNote.rfind("This table was reached by steps whose tables were "
                                               "not shown, pivot elements (",
                                               0),
              0u)
        << tableaux.back()->m_strNote;
    const HandoutRun manual(ExampleFile("textbook_max.txt"),
                            [](HandoutRun& r) { r.run->OnManual(1, 1); });
    ASSERT_TRUE(manual.built);
    const CHandout steps = manual.Make();
    const std::vector<const CHandoutTable*> first = Tableaux(steps);
    ASSERT_FALSE(first.empty());
    const std::string& note = first[0]->m_strNote;
    EXPECT_EQ(note.rfind("Pivot element (1,1) = ", 0), 0u) << note;
    EXPECT_NE(note.find(": row "), std::string::npos) << note;
    EXPECT_NE(note.find(" (equation 1), column "), std::string::npos) << note;
    // The "Excel" button's message when no program opens the workbook.
    const fs::path folder = OutputFolder() / "excel";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    const CExcelExport exported = ExportRun(folder.string(), when, manual.run->Record(),
                                            [](const std::string&) { return false; });
    ASSERT_EQ(exported.m_result, CExcelExport::Result::NotStarted) << exported.m_strMessage;
    EXPECT_EQ(exported.m_strMessage,
              "The spreadsheet program did not start.\nThe workbook is "
              "saved in the file:\n" +
                  exported.m_strPath);
    // The save dialog of the handout.
    EXPECT_EQ(DialogFilter(), "Web page (*.html)|*.html|LaTeX (*.tex)|*.tex||");
    EXPECT_EQ(DialogKindText(),
              "The report is saved as a web page (.html) or a LaTeX file (.tex): give one of these "
              "extensions");
}

// The evaluation row's label and the quotes round the answer's caption print as themselves in
// LaTeX (the document's fonts lack the Greek letters, so Δ goes through mathematics).
TEST(EnglishOutputs, LatexWritesTheDeltaAndCurlyQuotes) {
    EXPECT_EQ(LatexEscape("Δ"), "\\ensuremath{\\Delta}");
    EXPECT_EQ(LatexEscape("“Result”"), "\\textquotedblleft{}Result\\textquotedblright{}");
    EXPECT_EQ(HtmlEscape("Δ"), "Δ");
    // Other Greek letters still have no face in the document.
    EXPECT_EQ(LatexEscape("α"), "?");
}

// Under Russian the documents say so, as they always have.
TEST(EnglishOutputs, RussianDocumentsStayRussian) {
    const HandoutRun run(ExampleFile("textbook_max.txt"));
    ASSERT_TRUE(run.built);
    const CHandout handout = run.Make();
    EXPECT_NE(HandoutHtml(handout).find("<html lang=\"ru\">"), std::string::npos);
    const std::string latex = HandoutLatex(handout);
    EXPECT_NE(latex.find("\\usepackage[russian]{babel}"), std::string::npos);
    EXPECT_EQ(latex.find("english"), std::string::npos);
}

}  // namespace
