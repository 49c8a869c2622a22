// The handout's two documents as a reader gets them: the LaTeX file compiled by pdflatex, the web
// page printed to PDF by a headless chromium, and each PDF read back with pdftotext, which must
// find the Russian texts, the captions and the numbers of the final table; under English, the
// English texts and no Russian word but the problem's captions. The PDFs stay in build/handouts/
// for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/output_formats.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/results/handout_run.h"
#include "tests/support/english_texts.h"
#include "tests/support/test_files.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kOut = fs::path(LP_BINARY_DIR) / "handouts";

using lp_test::OnPath;
using lp_test::Quoted;
using lp_test::ReadAll;

// The text of a PDF with every run of blanks and line ends made one blank.
std::string PdfText(const fs::path& pdf) {
    const fs::path txt = fs::path(pdf).replace_extension(".txt");
    EXPECT_EQ(std::system(("pdftotext -enc UTF-8 " + Quoted(pdf) + " " + Quoted(txt)).c_str()), 0);
    std::string out;
    for (const char ch : ReadAll(txt)) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    return out;
}

std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

struct Example {
    const char* file;
    int mode;                                // 0 common fractions, 1 decimals
    std::function<void(HandoutRun&)> press;  // empty: "Авто" to the end
    std::vector<std::string> texts;          // besides the section titles
    // When not empty: the captions of the columns, in place of the file's.
    std::vector<std::string> captions = {};
    const char* name = nullptr;  // the test's and the folder's name, when not the file's
    // The printed web page puts several tableaux on a page: it has fewer pages than tableaux.
    bool tableauxShare = false;
};

// Every printable ASCII character, the blank included, shared out among `parts` captions short
// enough for a table's column: each must print from a Type 1 face (the straight quote and the
// backtick come from the symbol fonts, not the Cyrillic ones).
std::vector<std::string> EveryPrintableAscii(std::size_t parts) {
    std::vector<std::string> captions(parts);
    for (char ch = 0x20; ch < 0x7F; ++ch)
        captions[static_cast<std::size_t>(ch - 0x20) * parts / (0x7F - 0x20)] += ch;
    return captions;
}

std::vector<Example> Examples() {
    return {
        {"furniture_captions.txt", 0, {}, {"Столы", "Стулья", "План оптимален", "Результат"}},
        {"artificial_start.txt",
         1,
         [](HandoutRun& r) { r.run->OnResult(); },
         {"Бесконечное множество оптимальных планов", "Искусственные переменные: z 1"}},
        {"no_plan.txt", 0, {}, {"Нет оптимального плана", "Ошибка"}},
        // The sensitivity section starts near the foot of the first page, where its table asks
        // for a new page.
        {"textbook_max.txt",
         0,
         {},
         // The long column names of the report may break at their blanks.
         {"Анализ чувствительности", "Теневая", "цена", "Приведённая", "стоимость",
          "План оптимален", "∞", "≤"}},
        {"furniture_captions.txt", 0, {}, {"План оптимален"}, EveryPrintableAscii(3), "ascii"},
        // Five small tableaux, "Авто" to the optimum.
        {"artificial_start.txt",
         0,
         {},
         {"Бесконечное множество оптимальных планов", "Анализ чувствительности", "≥"},
         {},
         "artificial_start_auto",
         true},
    };
}

// The width and height in points of every page of a PDF, as pdfinfo reads them.
std::vector<std::pair<double, double>> PageSizes(const fs::path& pdf) {
    const fs::path info = fs::path(pdf).replace_extension(".info");
    EXPECT_EQ(std::system(("pdfinfo -f 1 -l 100000 " + Quoted(pdf) + " >" + Quoted(info)).c_str()),
              0);
    std::vector<std::pair<double, double>> sizes;
    std::istringstream lines(ReadAll(info));
    for (std::string line; std::getline(lines, line);) {
        // "Page    2 size: 595.276 x 841.89 pts (A4)"
        const std::size_t at = line.find(" size: ");
        if (line.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
        std::istringstream numbers(line.substr(at + 7));
        double width = 0, height = 0;
        std::string by;
        numbers >> width >> by >> height;
        sizes.emplace_back(width, height);
    }
    return sizes;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The checks of one PDF of the example's handout.
void CheckPdf(const fs::path& pdf, const Example& example, const HandoutRun& run) {
    const std::string text = PdfText(pdf);
    for (const char* title : {"Задача", "Каноническая форма", "Ход решения", "Действия", "Ответ",
                              "Ключевой элемент", "Выбран ключевой элемент", "Таблица 1", "Базис"})
        EXPECT_NE(text.find(title), std::string::npos) << pdf << ": " << title;
    for (const std::string& wanted : example.texts)
        EXPECT_NE(text.find(wanted), std::string::npos) << pdf << ": " << wanted;
    // Every number of the final table, the index row in its M parts included.
    const std::set<std::string> words = Words(text);
    const CSnapshot& last = run.shown.back();
    for (std::size_t r = 1; r < last.size(); ++r)
        for (const std::string_view cell : last[r])
            for (const std::string& word : Words(std::string(cell)))
                EXPECT_TRUE(words.count(word)) << pdf << ": " << cell << " in row " << r;
}

// Compiles dir/stem.tex with pdflatex into dir/stem.pdf once, and checks the log and the fonts.
void CompileLatex(const fs::path& dir, const std::string& stem) {
    const fs::path tex = dir / (stem + ".tex");
    const std::string latex = "cd " + Quoted(dir) +
                              " && pdflatex -halt-on-error -interaction=nonstopmode " +
                              Quoted(tex.filename()) + " >pdflatex.out 2>&1";
    ASSERT_EQ(std::system(latex.c_str()), 0) << ReadAll(dir / (stem + ".log"));
    // One run is enough: no table asks for another to settle its column widths, and nothing runs
    // into the margin.
    const std::string log = ReadAll(dir / (stem + ".log"));
    EXPECT_EQ(log.find("Rerun"), std::string::npos) << log;
    EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << log;
    // Every face a Type 1 font (no bitmap fonts, whose text does not read back).
    const fs::path fonts = dir / "fonts.txt";
    ASSERT_EQ(
        std::system(("pdffonts " + Quoted(dir / (stem + ".pdf")) + " >" + Quoted(fonts)).c_str()),
        0);
    EXPECT_EQ(ReadAll(fonts).find("Type 3"), std::string::npos) << ReadAll(fonts);
}

// The web page `html` printed to `printed` as a browser prints it.
void PrintPage(const fs::path& dir, const fs::path& html, const fs::path& printed) {
    const fs::path profile = dir / "chromium-profile";
    std::string chromium = "timeout 120 chromium --headless --disable-gpu ";
    if (geteuid() == 0) chromium += "--no-sandbox ";
    chromium +=
        "--disable-background-networking --no-first-run --no-pdf-header-footer "
        "--user-data-dir=" +
        Quoted(profile) + " --print-to-pdf=" + Quoted(printed) + " " +
        Quoted("file://" + html.string()) + " >chromium.out 2>&1";
    ASSERT_EQ(std::system(("cd " + Quoted(dir) + " && " + chromium).c_str()), 0)
        << ReadAll(dir / "chromium.out");
    fs::remove_all(profile);
}

class HandoutDocuments : public ::testing::TestWithParam<int> {};

TEST_P(HandoutDocuments, LatexCompilesAndWebPagePrintsAndBothReadBack) {
    for (const char* tool : {"pdflatex", "pdftotext", "chromium"})
        ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/bootstrap.sh installs it";
    const Example example = Examples()[static_cast<std::size_t>(GetParam())];
    const fs::path source = fs::path(LP_SOURCE_DIR) / "examples" / example.file;
    std::variant<CTypedProblem, CProblemFileFault> read =
        ReadProblemFile(source.string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << source;
    CTypedProblem& problem = std::get<CTypedProblem>(read);
    if (!example.captions.empty()) {
        problem.m_columnCaptions = example.captions;
        problem.RefreshHeaders();
    }
    const HandoutRun run(problem, example.press, example.mode);
    ASSERT_TRUE(run.built);
    const CHandout handout = run.Make();

    const std::string stem = example.name ? example.name : fs::path(example.file).stem().string();
    const fs::path dir = kOut / stem;
    fs::remove_all(dir);
    fs::create_directories(dir);

    // LaTeX: compiled twice would only settle references, which the handout has none of.
    const fs::path tex = dir / (stem + ".tex");
    ASSERT_FALSE(DialogFormatOf(tex.string())->m_write(tex.string(), run.run->Record()));
    EXPECT_EQ(ReadAll(tex), HandoutLatex(handout));
    CompileLatex(dir, stem);
    if (HasFatalFailure()) return;
    CheckPdf(dir / (stem + ".pdf"), example, run);
    // The relations print as signs, never as "<=" or ">=" (where no caption of the user's holds
    // those characters); a two-variable problem's tables, the sensitivity report's included, fit
    // a portrait page.
    const bool ownTexts = example.captions.empty();
    if (ownTexts) {
        EXPECT_EQ(ReadAll(tex).find("\\textless{}="), std::string::npos);
        EXPECT_EQ(ReadAll(tex).find("\\textgreater{}="), std::string::npos);
    }
    const std::vector<std::pair<double, double>> pages = PageSizes(dir / (stem + ".pdf"));
    ASSERT_FALSE(pages.empty());
    if (ownTexts && problem.m_nVariables == 2) {
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_LT(pages[p].first, pages[p].second) << "page " << p + 1 << " is landscape";
    }

    // The web page, printed as a browser prints it.
    const fs::path html = dir / (stem + ".html");
    ASSERT_FALSE(DialogFormatOf(html.string())->m_write(html.string(), run.run->Record()));
    const fs::path printed = dir / (stem + "-html.pdf");
    PrintPage(dir, html, printed);
    if (HasFatalFailure()) return;
    CheckPdf(printed, example, run);
    const std::string page = ReadAll(html);
    if (ownTexts) {
        EXPECT_EQ(page.find("&lt;="), std::string::npos);
        EXPECT_EQ(page.find("&gt;="), std::string::npos);
    }
    if (example.tableauxShare) {
        const std::size_t tableaux = Count(page, "<section class=\"tableau\">");
        ASSERT_GE(tableaux, 4u);
        EXPECT_LT(PageSizes(printed).size(), tableaux);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, HandoutDocuments,
                         ::testing::Range(0, static_cast<int>(Examples().size())),
                         [](const ::testing::TestParamInfo<int>& param) {
                             const Example example =
                                 Examples()[static_cast<std::size_t>(param.param)];
                             if (example.name) return std::string(example.name);
                             const std::string name = example.file;
                             return name.substr(0, name.find('.'));
                         });

// The handouts under English: the same documents, their texts English apart from the problem's
// own captions, compiled and printed alike (the preamble then asks for English hyphenation).
struct EnglishExample {
    const char* name;
    std::function<CTypedProblem()> problem;
    std::function<void(HandoutRun&)> press;  // empty: "Авто" to the end
    std::vector<std::string> texts;          // besides the section titles
};

std::vector<EnglishExample> EnglishExamples() {
    return {
        {"textbook_max", [] { return ExampleFile("textbook_max.txt"); }, {}, {"Pivot element"}},
        {"furniture_captions",
         [] { return ExampleFile("furniture_captions.txt"); },
         {},
         {"Столы", "Стулья", "Column captions:"}},
        {"artificial_start",
         [] { return ExampleFile("artificial_start.txt"); },
         [](HandoutRun& r) { r.run->OnResult(); },
         {"Artificial variables: z 1", "pivot elements"}},
        {"no_plan", [] { return ExampleFile("no_plan.txt"); }, {}, {}},
        {"unbounded", [] { return ExampleFile("unbounded.txt"); }, {}, {}},
        {"small_m",
         [] {
             return Typed("Max", {{"2", "=", "2"}}, {"-20000"});
         },
         {},
         {}},
        // Forty variables: the document turns to landscape and the tableaux print in parts.
        {"wide",
         [] {
             std::vector<std::string> row(40, "1"), objective(40, "1");
             row.push_back("<=");
             row.push_back("10");
             return Typed("Max", {row}, objective);
         },
         {},
         {"Table 1, part 1 of ", "Table 1, part 2 of "}},
    };
}

// The checks of one PDF of an English handout.
void CheckEnglishPdf(const fs::path& pdf, const EnglishExample& example,
                     const CTypedProblem& problem) {
    const std::string text = PdfText(pdf);
    for (const char* title :
         {"Problem", "Canonical form", "Solution steps", "Actions", "Answer", "Table 1",
          "Solving a linear programming problem", "The evaluation row (Δ)"})
        EXPECT_NE(text.find(title), std::string::npos) << pdf << ": " << title;
    for (const std::string& wanted : example.texts)
        EXPECT_NE(text.find(wanted), std::string::npos) << pdf << ": " << wanted;
    EXPECT_EQ(lp_test::CyrillicWords(text, problem.m_columnCaptions), std::vector<std::string>{})
        << pdf;
}

class EnglishHandoutDocuments : public ::testing::TestWithParam<int> {};

TEST_P(EnglishHandoutDocuments, LatexCompilesAndWebPagePrintsInEnglish) {
    for (const char* tool : {"pdflatex", "pdftotext", "chromium"})
        ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/bootstrap.sh installs it";
    const lp_test::CEnglishTexts english;
    ASSERT_TRUE(english.Chosen());
    const EnglishExample example = EnglishExamples()[static_cast<std::size_t>(GetParam())];
    const CTypedProblem problem = example.problem();
    const HandoutRun run(problem, example.press);
    ASSERT_TRUE(run.built);
    const std::string stem = std::string("english_") + example.name;
    const fs::path dir = kOut / stem;
    fs::remove_all(dir);
    fs::create_directories(dir);

    const fs::path tex = dir / (stem + ".tex");
    ASSERT_FALSE(DialogFormatOf(tex.string())->m_write(tex.string(), run.run->Record()));
    EXPECT_NE(ReadAll(tex).find("\\usepackage[russian,english]{babel}"), std::string::npos);
    CompileLatex(dir, stem);
    if (HasFatalFailure()) return;
    CheckEnglishPdf(dir / (stem + ".pdf"), example, problem);

    const fs::path html = dir / (stem + ".html");
    ASSERT_FALSE(DialogFormatOf(html.string())->m_write(html.string(), run.run->Record()));
    const fs::path printed = dir / (stem + "-html.pdf");
    PrintPage(dir, html, printed);
    if (HasFatalFailure()) return;
    CheckEnglishPdf(printed, example, problem);
}

INSTANTIATE_TEST_SUITE_P(Examples, EnglishHandoutDocuments,
                         ::testing::Range(0, static_cast<int>(EnglishExamples().size())),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(
                                 EnglishExamples()[static_cast<std::size_t>(param.param)].name);
                         });

}  // namespace
