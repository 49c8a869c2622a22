#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

#include "quarvex/engine/stopping_tests.h"
#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/output_formats.h"
#include "tests/quarvex/results/handout_run.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// How often a cell's LaTeX stands in the tables themselves, leaving out the measuring of the
// column widths before each table ("\hdfit{c}{text}").
std::size_t CountInTables(const std::string& latex, const std::string& cell) {
    return Count(latex, cell) - Count(latex, "}{" + cell);
}

// ---------------------------------------------------------------- escaping

TEST(HandoutEscape, LatexWritesEverySpecialCharacterAsItself) {
    struct Case {
        std::string text, latex;
    };
    const std::vector<Case> cases = {
        {"\\", "\\textbackslash{}"},
        {"{a}", "\\{a\\}"},
        {"$5", "\\$5"},
        {"A&B", "A\\&B"},
        {"50%", "50\\%"},
        {"#1", "\\#1"},
        {"x_1", "x\\_1"},
        {"x^2", "x\\textasciicircum{}2"},
        {"~", "\\textasciitilde{}"},
        {"<=", "\\textless{}="},
        {">=", "\\textgreater{}="},
        {"\"a\"", "\\textquotedbl{}a\\textquotedbl{}"},
        {"it's", "it\\textquotesingle{}s"},
        {"`", "\\textasciigrave{}"},
        {"a--b", "a-{}-b"},
        {"2M-1", "2M-1"},
        {",,", ",{},"},
        // Texts that are written as they are, and their neighbours that are not.
        {"-3 1/2", "-3 1/2"},
        {"1,-,2", "1,-,2"},
        {"x--", "x-{}-"},
        {"7,,", "7,{},"},
        {"Столы", "Столы"},
        {"a\r\nb\tc", "a  b c"},
        {"\x01x", "x"},
        {"漢", "?"},
        {"\xff", "?"},
        {"≥ →", "\\ensuremath{\\geq} \\ensuremath{\\to}"},
        {"−∞ +∞", "\\ensuremath{-}\\ensuremath{\\infty} +\\ensuremath{\\infty}"},
        {"\\end{document}", "\\textbackslash{}end\\{document\\}"},
    };
    for (const Case& c : cases) EXPECT_EQ(LatexEscape(c.text), c.latex) << c.text;
}

TEST(HandoutEscape, HtmlWritesMarkupCharactersAsEntities) {
    struct Case {
        std::string text, html;
    };
    const std::vector<Case> cases = {
        {"<b>&</b>", "&lt;b&gt;&amp;&lt;/b&gt;"},
        {"\"'", "&quot;&#39;"},
        {"\\ { } $ % # _ ^ ~", "\\ { } $ % # _ ^ ~"},
        {"Стулья", "Стулья"},
        {"a\x01\x7f b", "a b"},
        {"-3 1/2 M+1", "-3 1/2 M+1"},
        {"7\x7f", "7"},
        {"7>", "7&gt;"},
        {"\xff", "\xEF\xBF\xBD"},
        {"</style><script>", "&lt;/style&gt;&lt;script&gt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlEscape(c.text), c.html) << c.text;
}

// Captions carry user text into headers, row labels, the problem and the notes: none of it may
// reach either document unescaped.
TEST(HandoutEscape, CaptionsReachBothDocumentsOnlyEscaped) {
    const std::string nasty = "a\\b{c}$d&e%f#g_h^i~j<k>l\"m'n";
    CTypedProblem problem = TwoSlackExample();
    problem.m_columnCaptions = {nasty, "Стулья", "Запас"};
    problem.RefreshHeaders();
    const HandoutRun r(problem);
    ASSERT_TRUE(r.built);
    const CHandout handout = r.Make();
    const std::string latex = HandoutLatex(handout);
    const std::string html = HandoutHtml(handout);
    EXPECT_EQ(latex.find(nasty), std::string::npos);
    EXPECT_EQ(html.find(nasty), std::string::npos);
    EXPECT_NE(latex.find(LatexEscape(nasty)), std::string::npos);
    EXPECT_NE(html.find(HtmlEscape(nasty)), std::string::npos);
    // In the LaTeX body, outside the preamble's own definitions, no brace, dollar or percent is
    // left unbalanced: every '{' the document opens, it closes.
    const std::string body = latex.substr(latex.find("\\begin{document}"));
    long depth = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
            continue;
        }
        if (body[i] == '{') ++depth;
        if (body[i] == '}') --depth;
        EXPECT_GE(depth, 0);
        EXPECT_NE(body[i], '$');
        EXPECT_NE(body[i], '%');
    }
    EXPECT_EQ(depth, 0);
}

// ---------------------------------------------------------------- the run's record

TEST(HandoutRecord, EachShownTableKnowsTheKeyElementsThatLedToIt) {
    HandoutRun r(TwoSlackExample(), [](HandoutRun& h) {
        h.run->OnManual(2, 2);  // by hand first
        h.run->OnAuto();
        while (h.run->IsAutoEnabled()) h.run->OnAuto();
    });
    const auto& keys = r.keys;
    ASSERT_EQ(keys.size(), r.shown.size());
    EXPECT_TRUE(keys[0].empty());
    ASSERT_EQ(keys[1].size(), 1u);
    EXPECT_EQ(keys[1][0], (CKeyElement{2, 2}));
    // Every key element of the log, in order, and no other.
    std::string logged;
    for (const auto& led : keys)
        for (const CKeyElement& key : led) logged += KeyElementLine(key.m_nRow, key.m_nColumn);
    std::string inLog;
    for (std::size_t at = r.run->Actions().find("Выбран"); at != std::string::npos;
         at = r.run->Actions().find("Выбран", at + 1))
        inLog += r.run->Actions().substr(at, r.run->Actions().find("\r\n", at) + 2 - at);
    EXPECT_EQ(logged, inLog);
    EXPECT_TRUE(r.run->Record().PendingKeys().empty());
}

TEST(HandoutRecord, ResultListsEveryStepItTookUnderTheFinalTable) {
    const HandoutRun r(ArtificialExample(), [](HandoutRun& h) { h.run->OnResult(); });
    const auto& keys = r.keys;
    ASSERT_GE(keys.size(), 2u);
    EXPECT_GE(keys[1].size(), 2u);
    const CHandout handout = r.Make();
    const std::vector<const CHandoutTable*> tableaux = Tableaux(handout);
    // The window shows the final table twice (the second optimum, then the end of "Результат");
    // the handout prints it once.
    ASSERT_EQ(r.shown.size(), 3u);
    EXPECT_EQ(r.shown[1], r.shown[2]);
    ASSERT_EQ(tableaux.size(), 2u);
    EXPECT_EQ(tableaux[1]->m_strCaption, "Таблица 2");
    // The starting table is marked with the first step "Результат" took on it.
    ASSERT_TRUE(tableaux[0]->m_marked);
    EXPECT_EQ(*tableaux[0]->m_marked, std::make_pair(keys[1][0].m_nRow, keys[1][0].m_nColumn + 1));
    EXPECT_NE(tableaux[1]->m_strNote.find("без показа промежуточных таблиц"), std::string::npos);
}

// ---------------------------------------------------------------- marking

TEST(HandoutMarking, KeyElementIsMarkedOnTheTableItWasChosenOnAndNamed) {
    const HandoutRun r(TwoSlackExample());
    const CHandout handout = r.Make();
    const std::vector<const CHandoutTable*> tableaux = Tableaux(handout);
    ASSERT_EQ(tableaux.size(), 2u);
    // "Авто" takes (1,1) on the starting table: row x3, column "x 1", the entry 1.
    ASSERT_TRUE(tableaux[0]->m_marked);
    EXPECT_EQ(*tableaux[0]->m_marked, std::make_pair(1, 2));
    EXPECT_EQ(tableaux[0]->m_strNote,
              "Ключевой элемент (1,1) = 1: строка x3 (1 уравнение), столбец x 1.");
    // The final table has no step after it.
    EXPECT_FALSE(tableaux[1]->m_marked);
    EXPECT_EQ(tableaux[1]->m_cells, r.run->Grid());

    const std::string latex = HandoutLatex(handout);
    EXPECT_EQ(CountInTables(latex, "\\keycell{"), 1u);
    EXPECT_NE(latex.find("x3 & 4 & \\keycell{1} & 1 & 1 & 0 \\\\"), std::string::npos);
    const std::string html = HandoutHtml(handout);
    EXPECT_EQ(Count(html, "<td class=\"key\">"), 1u);
    EXPECT_NE(html.find("<th class=\"keyline\">x3</th><td>4</td><td class=\"key\">1</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<th class=\"keyline\">x 1</th>"), std::string::npos);
}

TEST(HandoutMarking, IndexRowReadsAsInTheWindow) {
    const HandoutRun r(ArtificialExample(), [](HandoutRun&) {});
    const CHandout handout = r.Make();
    const std::string latex = HandoutLatex(handout);
    EXPECT_NE(latex.find("ИС & -4M & -2M-1 & -M-1 & M & 0 & 0 \\\\"), std::string::npos);
    EXPECT_NE(HandoutHtml(handout).find("<td>-2M-1</td>"), std::string::npos);
    // The run is open: no answer yet, said so.
    EXPECT_NE(latex.find("ответа ещё нет"), std::string::npos);
}

TEST(HandoutMarking, FailedManualStepIsMarkedOnTheLastTableAsNotTaken) {
    // By hand into a table without a plan, then the step that ends the run.
    const HandoutRun r(TwoSlackExample(), [](HandoutRun& h) {
        h.run->OnManual(2, 1);
        h.run->OnAuto();
    });
    const CHandout handout = r.Make();
    const std::vector<const CHandoutTable*> tableaux = Tableaux(handout);
    ASSERT_EQ(tableaux.size(), r.shown.size());
    ASSERT_TRUE(tableaux[0]->m_marked);
    EXPECT_EQ(*tableaux[0]->m_marked, std::make_pair(2, 2));
    // Every message of the run is in the answer.
    const std::string html = HandoutHtml(handout);
    for (const CRunMessage& message : r.messages)
        EXPECT_NE(html.find(HtmlEscape(message.m_strCaption)), std::string::npos);
}

TEST(HandoutMarking, CanonicalFormNamesAddedAndArtificialVariables) {
    const HandoutRun r(ArtificialExample());
    EXPECT_EQ(r.canonical.m_names, (std::vector<std::string>{"x 1", "x 2", "x 3", "x 4", "z 1"}));
    EXPECT_EQ(r.canonical.m_objective, (std::vector<std::string>{"1", "1", "0", "0", "-M"}));
    EXPECT_EQ(r.canonical.m_rows[0], (std::vector<std::string>{"2", "1", "-1", "0", "1", "4"}));
    const std::string html = HandoutHtml(r.Make());
    EXPECT_NE(html.find("Дополнительные переменные: x 3, x 4. Искусственные переменные: z 1."),
              std::string::npos);
}

// ---------------------------------------------------------------- layout

// A table of 40 columns that a page cannot hold in one piece, with 60 rows.
CHandoutTable LongWideTable() {
    CHandoutTable table;
    table.m_strCaption = "Таблица 1";
    table.m_bTableau = true;
    table.m_nRepeatedColumns = 2;
    CSnapshotRow header{"Базис", "БП"};
    for (int k = 1; k <= 40; ++k) header.push_back("x " + std::to_string(k));
    table.m_cells.push_back(header);
    for (int r = 1; r <= 60; ++r) {
        CSnapshotRow row{"x" + std::to_string(r), std::to_string(r)};
        for (int k = 1; k <= 40; ++k) row.push_back(std::to_string(r * k) + "/7");
        table.m_cells.push_back(row);
    }
    table.m_marked = std::make_pair(60, 41);
    return table;
}

TEST(HandoutLayout, WideTableIsSplitIntoPartsThatRepeatTheRowNames) {
    const CHandoutTable table = LongWideTable();
    const std::vector<std::vector<int>> parts = ColumnParts(table.m_cells, 2, 100);
    ASSERT_GT(parts.size(), 1u);
    std::vector<int> seen;
    for (const std::vector<int>& part : parts) {
        ASSERT_GT(part.size(), 2u);
        EXPECT_EQ(part[0], 0);
        EXPECT_EQ(part[1], 1);
        seen.insert(seen.end(), part.begin() + 2, part.end());
    }
    std::vector<int> all;
    for (int c = 2; c < 42; ++c) all.push_back(c);
    EXPECT_EQ(seen, all);
    // A column wider than the line still gets a part of its own.
    const CSnapshot wide = {{"a", std::string(300, 'w'), "b"}};
    EXPECT_EQ(ColumnParts(wide, 1, 2), (std::vector<std::vector<int>>{{0, 1}, {0, 2}}));
}

TEST(HandoutLayout, LongTableRunsOverPagesWithItsHeaderRepeated) {
    CHandout handout;
    handout.m_strTitle = "t";
    handout.m_sections.push_back({"Ход решения", {{{}, LongWideTable(), false}}});
    const std::string latex = HandoutLatex(handout);
    const std::size_t parts = Count(latex, "\\begin{longtable}");
    EXPECT_GT(parts, 1u);
    // Each part: the header for its first page and again for every page after.
    EXPECT_EQ(Count(latex, "\\endfirsthead"), parts);
    EXPECT_EQ(Count(latex, "\\endhead"), parts);
    EXPECT_EQ(CountInTables(latex, "\\textbf{Базис}"), 2 * parts);
    EXPECT_NE(latex.find("landscape"), std::string::npos);
    // The marked cell is in the last row of the last part only.
    EXPECT_EQ(CountInTables(latex, "\\keycell{2400/7}"), 1u);

    const std::string html = HandoutHtml(handout);
    // The page is narrower than the landscape LaTeX page: parts of its own, each with its header.
    EXPECT_GT(Count(html, "<table>"), 1u);
    EXPECT_EQ(Count(html, "<thead>"), Count(html, "<table>"));
    EXPECT_NE(html.find("thead { display: table-header-group; }"), std::string::npos);
    EXPECT_EQ(Count(html, "<td class=\"key\">2400/7</td>"), 1u);
}

// The hook for reports that come after the answer: their sections follow it, tables and all.
TEST(HandoutLayout, ExtraSectionsFollowTheAnswer) {
    const HandoutRun r(TwoSlackExample());
    CHandoutTable extra;
    extra.m_strCaption = "Устойчивость & <b>";
    extra.m_cells = {{"Переменная", "от", "до"}, {"x 1", "2", "6"}};
    const CHandout handout =
        r.Make({{"Приложение", {{"Текст", std::nullopt, false}, {{}, extra, false}}}});
    // After the answer: the sensitivity report of the run's optimum, then the section given.
    ASSERT_GE(handout.m_sections.size(), 3u);
    const std::size_t n = handout.m_sections.size();
    EXPECT_EQ(handout.m_sections[n - 3].m_strTitle, "Ответ");
    EXPECT_EQ(handout.m_sections[n - 2].m_strTitle, "Анализ чувствительности");
    EXPECT_EQ(handout.m_sections.back().m_strTitle, "Приложение");
    EXPECT_NE(HandoutHtml(handout).find("Устойчивость &amp; &lt;b&gt;"), std::string::npos);
    EXPECT_NE(HandoutLatex(handout).find("Устойчивость \\& \\textless{}b\\textgreater{}"),
              std::string::npos);
}

TEST(HandoutFile, KindComesFromTheExtension) {
    const auto option = [](const char* path) -> std::string {
        const COutputFormat* format = DialogFormatOf(path);
        return format != nullptr ? format->m_szOption : "";
    };
    EXPECT_EQ(option("a.tex"), "--latex");
    EXPECT_EQ(option("dir.x/A.HTML"), "--html");
    EXPECT_EQ(option("a.htm"), "--html");
    EXPECT_EQ(option("a.txt"), "");
    EXPECT_EQ(option("dir.tex/a"), "");
    // The workbook is the "Excel" button's, not the save dialog's.
    EXPECT_EQ(option("a.xlsx"), "");
}

TEST(HandoutFile, WriteRefusesAReadOnlyFileAndLeavesIt) {
    const std::string path = std::string(LP_BINARY_DIR) + "/handout_read_only.html";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("old", f);
        std::fclose(f);
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const HandoutRun r(TwoSlackExample());
    const std::optional<COutputFault> fault = DialogFormatOf(path)->m_write(path, r.run->Record());
    ASSERT_TRUE(fault);
    EXPECT_FALSE(fault->m_bNothingToWrite);
    EXPECT_EQ(fault->m_strText, "Cannot write the handout " + path + ": the file is read-only.");
    std::FILE* f = std::fopen(path.c_str(), "r");
    char buffer[8] = {};
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(buffer, 1, 7, f), 3u);
    std::fclose(f);
    chmod(path.c_str(), 0644);
    std::remove(path.c_str());
}

}  // namespace

// The answer is the run's last box that is not the refusal of a key element typed by hand: a
// refusal before the end and one after it stay in the record of boxes (and the log), not under
// "Ответ"; the printed answer is one unbreakable box.
TEST(HandoutAnswer, IsTheLastAnswerBoxNotARefusedKeyElement) {
    const HandoutRun r(TwoSlackExample(), [](HandoutRun& h) {
        h.run->OnManual(1, 99);  // refused: no such variable
        for (int i = 0; i < 100 && h.run->IsAutoEnabled(); ++i) h.run->OnAuto();
        h.run->OnManual(1, 1);   // refused or taken, after the end
        h.run->OnManual(99, 1);  // refused: no such equation
    });
    const CRunMessages& boxes = r.run->Record().Messages();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes.front().m_strCaption, kInputFaultCaption);
    EXPECT_EQ(boxes.back().m_strCaption, kInputFaultCaption);
    const auto answer = std::find_if(boxes.rbegin(), boxes.rend(), [](const CRunMessage& box) {
        return box.m_strCaption != kInputFaultCaption;
    });
    ASSERT_NE(answer, boxes.rend());
    EXPECT_EQ(answer->m_strCaption, kResultCaption);

    const CHandout handout = r.Make();
    const auto section =
        std::find_if(handout.m_sections.begin(), handout.m_sections.end(),
                     [](const CHandoutSection& s) { return s.m_strTitle == "Ответ"; });
    ASSERT_NE(section, handout.m_sections.end());
    ASSERT_EQ(section->m_blocks.size(), 2u);
    EXPECT_EQ(section->m_blocks[0].m_strText, "«" + answer->m_strCaption + "»");
    EXPECT_EQ(section->m_blocks[1].m_strText, answer->m_strText);

    const std::string latex = HandoutLatex(handout);
    const std::size_t title = latex.find("\\section*{Ответ}");
    ASSERT_NE(title, std::string::npos);
    const std::size_t open = latex.rfind("\\begin{minipage}", title);
    const std::size_t close = latex.find("\\end{minipage}", title);
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(latex.find("\\section*", title + 1) > close, true) << "the box ends with the answer";
    EXPECT_EQ(latex.find("Ошибка ввода", open), std::string::npos) << "no refusal in the answer";
}

namespace {

// A table of the sensitivity report's shape: long column names over short numbers.
CHandoutTable ReportTable(const std::string& cell) {
    CHandoutTable table;
    table.m_strCaption = "Ограничения";
    table.m_cells = {{"Ограничение", "Знак", "Теневая цена", "Правая часть", "Нижняя граница",
                      "Верхняя граница"},
                     {"1", "≤", cell, "4", "0", "6"}};
    table.m_bWrapHeader = true;
    return table;
}

}  // namespace

// A table whose header may wrap never turns the document: it wraps its header where the page is
// too narrow for it (only there), and is split in parts where even that is not enough.
TEST(HandoutLayout, ReportTableWrapsItsHeaderOrIsSplitButNeverTurnsThePage) {
    struct Case {
        const char* name;
        bool afterWideTableau;  // a tableau before it has turned the document
        std::string cell;       // the widest cell of its body
        bool wrapped;
        std::size_t parts;
        bool landscape;
    };
    const std::vector<Case> cases = {
        {"fits when wrapped", false, "3", true, 1, false},
        {"too wide even wrapped", false, std::string(60, '7'), true, 2, false},
        {"landscape already", true, "3", false, 1, true},
    };
    for (const Case& c : cases) {
        CHandout handout;
        handout.m_strTitle = "t";
        CHandoutSection section{"Анализ чувствительности", {}};
        if (c.afterWideTableau) section.m_blocks.push_back({{}, LongWideTable(), false});
        section.m_blocks.push_back({{}, ReportTable(c.cell), false});
        handout.m_sections.push_back(section);
        const std::string latex = HandoutLatex(handout);
        EXPECT_EQ(latex.find("landscape") != std::string::npos, c.landscape) << c.name;
        // Wrapped, a column is measured by the longest word of its header.
        EXPECT_EQ(latex.find("{\\textbf{Теневая}}") != std::string::npos, c.wrapped) << c.name;
        EXPECT_EQ(latex.find("{\\textbf{Теневая цена}}") != std::string::npos, !c.wrapped)
            << c.name;
        EXPECT_EQ(Count(latex, "\\noindent\\textbf{Ограничения"), c.parts) << c.name;
    }
    // The web page's line is its own: the first case wraps there too, in one table.
    CHandout handout;
    handout.m_strTitle = "t";
    handout.m_sections.push_back({"Анализ чувствительности", {{{}, ReportTable("3"), false}}});
    const std::string html = HandoutHtml(handout);
    EXPECT_EQ(Count(html, "<table class=\"wrap\">"), 1u);
    EXPECT_NE(html.find("table.wrap thead th { white-space: normal; }"), std::string::npos);
}

TEST(HandoutLayout, ColumnsOfAWrappedHeaderTakeTheirLongestWord) {
    const CSnapshot cells = {{"a", "Теневая цена", "Правая часть"}, {"1", "2", "3"}};
    // Whole headers need two parts on a line of 26 digits; broken at blanks they need one.
    EXPECT_EQ(ColumnParts(cells, 1, 26).size(), 2u);
    EXPECT_EQ(ColumnParts(cells, 1, 26, true).size(), 1u);
    EXPECT_EQ(HeaderWords("  Нижняя  граница "),
              (std::vector<std::string_view>{"Нижняя", "граница"}));
}

// The relations of the problem and of the report print as signs in both documents; a relation
// the grid holds otherwise is printed as it stands.
TEST(HandoutLayout, RelationsPrintAsSigns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<=", "≤"}, {">=", "≥"}, {"=", "="}, {"", ""}, {"=<", "=<"}};
    for (const auto& [typed, printed] : cases) EXPECT_EQ(RelationText(typed), printed) << typed;
    const HandoutRun r(TwoSlackExample());
    const CHandout handout = r.Make();
    const std::string latex = HandoutLatex(handout);
    const std::string html = HandoutHtml(handout);
    EXPECT_EQ(latex.find("\\textless{}="), std::string::npos);
    EXPECT_NE(latex.find("\\ensuremath{\\leq}"), std::string::npos);
    EXPECT_EQ(html.find("&lt;="), std::string::npos);
    EXPECT_NE(html.find("<td>≤</td>"), std::string::npos);
}
