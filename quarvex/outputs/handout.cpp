/*
 * Turns one recorded run of the big-M method into a printable handout and writes it as LaTeX or
 * HTML. TakeCanonicalForm, HandoutRunOf and WithSensitivity gather the material of the run;
 * MakeHandout arranges it into sections of text and table blocks; HandoutLatex and HandoutHtml
 * render those blocks, and WriteHandout picks one of them by kind and stores the bytes. Both
 * renderers cut wide tables into parts through ColumnParts and pass text through their own
 * escaping. The gathered record holds plain pointers to the typed problem and the snapshots, so
 * these must stay alive until MakeHandout has returned; the handout itself is then enough for
 * rendering.
 */
#include "quarvex/outputs/handout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "quarvex/files/output_file.h"
#include "quarvex/run/tableau_text.h"

namespace {

// ---------------------------------------------------------------- UTF-8 reading

// The code point at text[i], moving i past it; -1 for a byte that does not start valid UTF-8
// (i moves past that byte alone).
long NextCodePoint(std::string_view text, std::size_t& i) {
    // Plain char may be signed, and a byte such as 0xD0 would then compare as negative and pass
    // the ASCII test below. The caller must keep i below text.size(), since the lead byte is read
    // without a check.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    long cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return -1;
    }
    // A sequence cut off by the end of the text: a lone 0xD0 as the last byte needs two bytes and
    // has one, so it counts as a bad byte and nothing past the end is read.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is given up when a continuation byte is wrong, so the byte that broke
        // the sequence is read again as a possible start: 0xD0 followed by "A" yields -1 and then
        // "A".
        if ((next & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // Each continuation byte adds six bits: for 0xD0 0x96 the lead leaves 0x10, and 0x10 << 6
        // | 0x16 gives 0x416, the letter "Ж".
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length: the least code point that needs that many bytes. It turns down overlong
    // forms, such as 0xC0 0x80 for zero, which would otherwise give one character several
    // spellings. Surrogates and values above 0x10FFFF are not characters of UTF-8 either.
    static constexpr long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// The reverse of NextCodePoint: 0x2265 becomes 0xE2 0x89 0xA5. The value must be a real code
// point; the -1 of a bad byte would fall into the first branch and come out as the single byte
// 0xFF, so callers deal with -1 before they get here.
void AppendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The lines of a text with "\r\n", "\r" or "\n" line ends; a last line end makes no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the second half of "\r\n", which would otherwise count as a line end of
            // its own and add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is collected in it.
            line.clear();
        } else {
            line += text[i];
        }
    }
    // Only an unfinished last line is left here. "a\n\nb\n" gives "a", "" and "b": empty lines
    // inside the text stay, while an empty text gives no lines at all.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The letters T2A (Russian) and the Latin-1 accents of the LaTeX document can show.
bool IsCyrillicInT2A(long cp) {
    // The gaps leave out U+040D, U+0450 and U+045D, and the range starts after U+0400; LatexEscape
    // prints a question mark for these.
    return (cp >= 0x0401 && cp <= 0x040C) || (cp >= 0x040E && cp <= 0x044F) ||
           (cp >= 0x0451 && cp <= 0x045C) || cp == 0x045E || cp == 0x045F;
}

// ---------------------------------------------------------------- building the handout

CHandoutBlock Paragraph(std::string text) { return {std::move(text), std::nullopt, false}; }
// A block holds either text or a table: both renderers look at m_table first and read m_strText
// only when it is empty.
CHandoutBlock TableBlock(CHandoutTable table) { return {{}, std::move(table), false}; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i > 0 ? ", " : "") + names[i];
    return out;
}

// Lays the problem out as typed, before any conversion. Each row of the table has n + 3 cells: a
// row title, n coefficients, the sign and the right-hand side.
CHandoutSection ProblemSection(const CTypedProblem& problem) {
    CHandoutSection section{"Задача", {}};
    const int n = problem.m_nVariables;
    const int m = problem.m_nEquations;
    CHandoutTable table;
    table.m_strCaption = "Условия задачи";
    CSnapshotRow header{""};
    for (int c = 0; c < n; ++c) header.push_back(problem.VariableHeader(c));
    header.push_back("Знак");
    header.push_back(problem.RhsHeader());
    table.m_cells.push_back(std::move(header));
    // Reads a typed cell, giving an empty text where the grid has fewer rows or a shorter row than
    // the problem's counts call for. The test for a negative r must come before the cast, which
    // would turn it into a huge index.
    auto cell = [](const std::vector<std::vector<std::string>>& grid, int r, int c) {
        if (r < 0 || static_cast<std::size_t>(r) >= grid.size()) return std::string();
        const std::vector<std::string>& row = grid[static_cast<std::size_t>(r)];
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)]
                                                        : std::string();
    };
    for (int r = 1; r <= m; ++r) {
        CSnapshotRow row{std::to_string(r)};
        // Rows of m_matrix are read from 1, columns from 0. With n = 3 the columns 0 to 2 are
        // coefficients, 3 is the sign and 4 the right-hand side, in the order of the header above.
        for (int c = 0; c < n + 2; ++c) row.push_back(cell(problem.m_matrix, r, c));
        table.m_cells.push_back(std::move(row));
    }
    CSnapshotRow objective{"F(x)"};
    for (int c = 0; c < n; ++c) objective.push_back(cell(problem.m_function, 1, c));
    // The arrow and the direction take the places of the sign and the right-hand side, which keeps
    // this row as long as the header.
    objective.push_back("→");
    objective.push_back(problem.IsMin() ? "min" : "max");
    table.m_cells.push_back(std::move(objective));
    section.m_blocks.push_back(Paragraph("Цель: " + problem.m_strGoal + " F(x)" +
                                         (problem.m_bDual ? " (двойственная задача)" : "")));
    section.m_blocks.push_back(TableBlock(std::move(table)));
    // The method solves every problem with all of its variables non-negative.
    std::vector<std::string> signs;
    for (int c = 0; c < n; ++c) signs.push_back(problem.VariableHeader(c) + " ≥ 0");
    section.m_blocks.push_back(Paragraph("Знаки переменных: " + JoinNames(signs)));
    if (!problem.m_columnCaptions.empty() && !problem.m_bDual)
        section.m_blocks.push_back(
            Paragraph("Подписи столбцов: " + JoinNames(problem.m_columnCaptions)));
    return section;
}

// Relies on the column order of m_names: the problem's own variables, then the slack ones, then
// the artificial ones. TakeCanonicalForm fills the form in the column order of the store.
CHandoutSection CanonicalSection(const CCanonicalForm& form) {
    CHandoutSection section{"Каноническая форма", {}};
    const int total = static_cast<int>(form.m_names.size());
    std::vector<std::string> slack, artificial;
    // Sorts the added variables by position alone. With 2 own and 2 slack variables among 5 names,
    // k = 2 and 3 are slack and k = 4 is artificial.
    for (int k = form.m_nOwn; k < total; ++k)
        (k < form.m_nOwn + form.m_nSlack ? slack : artificial)
            .push_back(form.m_names[static_cast<std::size_t>(k)]);
    if (form.m_bMin)
        section.m_blocks.push_back(
            Paragraph("Задача на минимум решается как задача на максимум функции −F(x)."));
    section.m_blocks.push_back(Paragraph(
        "Дополнительные переменные: " + (slack.empty() ? "нет" : JoinNames(slack)) +
        ". Искусственные переменные: " + (artificial.empty() ? "нет" : JoinNames(artificial)) +
        "." + (artificial.empty() ? "" : " Каждая входит в целевую функцию с коэффициентом -M.")));
    CHandoutTable table;
    table.m_strCaption = "Ограничения в канонической форме";
    CSnapshotRow header{""};
    for (const std::string& name : form.m_names) header.push_back(name);
    // An untitled column for the "=" that each constraint row puts between its coefficients and b.
    header.push_back("");
    header.push_back("b");
    table.m_cells.push_back(std::move(header));
    for (std::size_t i = 0; i < form.m_rows.size(); ++i) {
        CSnapshotRow row{std::to_string(i + 1)};
        const std::vector<std::string>& texts = form.m_rows[i];
        // The last text of a row is its right-hand side and is held back to follow the "=".
        // Writing k + 1 < size() rather than k < size() - 1 matters for an empty row, where the
        // unsigned subtraction would wrap round.
        for (std::size_t k = 0; k + 1 < texts.size(); ++k) row.push_back(texts[k]);
        row.push_back("=");
        row.push_back(texts.empty() ? std::string() : texts.back());
        table.m_cells.push_back(std::move(row));
    }
    CSnapshotRow objective{form.m_bMin ? "−F(x)" : "F(x)"};
    for (const std::string& text : form.m_objective) objective.push_back(text);
    objective.push_back("→");
    objective.push_back("max");
    table.m_cells.push_back(std::move(objective));
    section.m_blocks.push_back(TableBlock(std::move(table)));
    // A copy, because the form is const and the names get " ≥ 0" appended in place.
    std::vector<std::string> all = form.m_names;
    for (std::string& name : all) name += " ≥ 0";
    section.m_blocks.push_back(Paragraph("Все переменные неотрицательны: " + JoinNames(all)));
    return section;
}

// Gives "(1,2), (3,1)" for the keys of row 1, column 2 and row 3, column 1, in the order of the
// steps.
std::string KeyList(const std::vector<CKeyElement>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        out += (i > 0 ? ", (" : "(") + std::to_string(keys[i].m_nRow) + "," +
               std::to_string(keys[i].m_nColumn) + ")";
    return out;
}

// Makes one table of the solution. ledTo holds the pivots that produced this grid, while key is
// the pivot chosen on it, so the two describe different steps. The first two columns are repeated
// in every part of a split table, since they tell the reader what each row stands for.
CHandoutTable Tableau(const CSnapshot& grid, int number, const std::vector<CKeyElement>& ledTo,
                      const std::optional<CKeyElement>& key, bool keyFailed) {
    CHandoutTable table;
    table.m_strCaption = "Таблица " + std::to_string(number);
    table.m_cells = grid;
    table.m_nRepeatedColumns = 2;
    table.m_bTableau = true;
    std::string note;
    // A single key is the ordinary case of one step per table and needs no remark, because the
    // preceding table already marks it. Two or more mean that tables in between were not shown.
    if (ledTo.size() > 1)
        note += "Таблица получена шагами без показа промежуточных таблиц, ключевые элементы " +
                KeyList(ledTo) + ".\n";
    if (key) {
        const int r = key->m_nRow;
        // Keys count columns of variables from 1, and two leading columns stand before them in the
        // grid: key column 1 is grid column 2, key column 3 is grid column 4.
        const int c = key->m_nColumn + 1;
        // The key must lie on an equation: row 0 is the header and the last row is the index row.
        // In a grid of 5 rows only r from 1 to 3 passes. The first two tests also prove that
        // grid[0] and grid[r] exist before their lengths are read, so their order matters.
        const bool inside = r >= 1 && static_cast<std::size_t>(r) + 1 < grid.size() && c >= 2 &&
                            static_cast<std::size_t>(c) < grid[0].size() &&
                            static_cast<std::size_t>(c) < grid[static_cast<std::size_t>(r)].size();
        note += "Ключевой элемент (" + std::to_string(r) + "," + std::to_string(key->m_nColumn) +
                ")";
        if (inside) {
            // Row and column of the whole grid, not of a part; the renderers compare them with the
            // original column numbers after splitting.
            table.m_marked = std::make_pair(r, c);
            // A key outside the grid is still named by its numbers in the note; only the mark, the
            // value and the titles are left out.
            const CSnapshotRowView row = grid[static_cast<std::size_t>(r)];
            note += " = " + std::string(row[static_cast<std::size_t>(c)]) + ": строка " +
                    std::string(row[0]) + " (" + std::to_string(r) + " уравнение), столбец " +
                    std::string(grid[0][static_cast<std::size_t>(c)]);
        }
        note += keyFailed ? "; шаг на нём не выполнен." : ".";
    }
    table.m_strNote = std::move(note);
    return table;
}

}  // namespace

// Copies the problem as text from the store in the state it has at the call. A pivot rewrites the
// rows of the table, so this has to run before the first step for the handout to show the starting
// constraints.
CCanonicalForm TakeCanonicalForm(const CProblemStore& store) {
    CCanonicalForm form;
    form.m_nOwn = store.m_nVariables;
    form.m_nSlack = store.m_nSlack;
    form.m_bMin = store.IsMin();
    for (int k = 1; k <= store.m_nColumns; ++k) {
        form.m_names.push_back(HeaderName(store, k));
        // In the store's table row 0 is the objective, column 1 the right-hand side and column k +
        // 1 the variable k. The artificial variables are written as "-M" instead of the number
        // stored for them.
        const CFraction& c = store.m_table[0][k + 1];
        form.m_objective.push_back(store.IsArtificial(k) ? "-M" : NumberText(store, c));
    }
    for (int i = 1; i <= store.m_nEquations; ++i) {
        std::vector<std::string> row;
        for (int k = 1; k <= store.m_nColumns; ++k)
            row.push_back(NumberText(store, store.m_table[i][k + 1]));
        // The right-hand side moves from the front to the end: with 3 variables the table columns
        // are read in the order 2, 3, 4, 1. CanonicalSection takes the last text of a row as b.
        row.push_back(NumberText(store, store.m_table[i][1]));
        form.m_rows.push_back(std::move(row));
    }
    return form;
}

// Builds the sections in reading order: problem, canonical form, steps, log, answer, then the
// extra ones. The first two are left out when the record has no typed problem or no variable
// names; the steps, the log and the answer get their headings even if nothing was recorded for
// them.
CHandout MakeHandout(const CHandoutRun& run) {
    CHandout handout;
    handout.m_strTitle = "Решение задачи линейного программирования методом искусственного базиса";
    if (run.m_problem != nullptr) handout.m_sections.push_back(ProblemSection(*run.m_problem));
    if (!run.m_canonical.m_names.empty())
        handout.m_sections.push_back(CanonicalSection(run.m_canonical));

    CHandoutSection steps{"Ход решения", {}};
    steps.m_blocks.push_back(
        Paragraph("В каждой таблице отмечен ключевой элемент шага, сделанного по ней. Индексная "
                  "строка (ИС) записана с M, как в окне результатов."));
    // Counts the tables printed, not the snapshots visited, so a skipped repeat leaves no gap in
    // the numbering.
    int number = 0;
    for (std::size_t t = 0; t < run.m_shown.size(); ++t) {
        static const std::vector<CKeyElement> kNone;
        // m_shownKeys runs parallel to m_shown: entry t holds the pivots that led to table t.
        // Where the list is shorter, the table counts as reached without any.
        const std::vector<CKeyElement>& ledTo =
            t < run.m_shownKeys.size() ? run.m_shownKeys[t] : kNone;
        // The window shows the same table again when a run ends without a step after showing
        // it (the second optimum under "Результат"); the handout prints it once.
        if (t > 0 && ledTo.empty() && *run.m_shown[t] == *run.m_shown[t - 1]) continue;
        std::optional<CKeyElement> key;
        bool failed = false;
        // The pivot made on table t is the first of those that led to table t + 1. With the key
        // lists {}, {(1,2)}, {(2,1), (3,3)} the first table marks (1,2) and the second (2,1);
        // (3,3) was made on a table not shown, and appears only in the note of the third.
        if (t + 1 < run.m_shown.size()) {
            if (t + 1 < run.m_shownKeys.size() && !run.m_shownKeys[t + 1].empty())
                key = run.m_shownKeys[t + 1].front();
        } else if (!run.m_pendingKeys.empty()) {
            // Only the last snapshot can take a pending key, as no further table followed from it;
            // the note then says that the step was not carried out.
            key = run.m_pendingKeys.front();
            failed = true;
        }
        steps.m_blocks.push_back(
            TableBlock(Tableau(*run.m_shown[t], ++number, ledTo, key, failed)));
    }
    handout.m_sections.push_back(std::move(steps));

    CHandoutSection log{"Действия", {}};
    // One block for each log line, flagged so that the renderers use a fixed-width face and put no
    // paragraph gap between lines.
    for (const std::string& line : SplitLines(run.m_strActions)) {
        CHandoutBlock block = Paragraph(line);
        block.m_bLines = true;
        log.m_blocks.push_back(std::move(block));
    }
    handout.m_sections.push_back(std::move(log));

    CHandoutSection answer{"Ответ", {}};
    if (run.m_messages.empty())
        answer.m_blocks.push_back(Paragraph("Решение не завершено: ответа ещё нет."));
    for (const CRunMessage& message : run.m_messages) {
        answer.m_blocks.push_back(Paragraph("«" + message.m_strCaption + "»"));
        answer.m_blocks.push_back(Paragraph(message.m_strText));
    }
    handout.m_sections.push_back(std::move(answer));
    for (const CHandoutSection& extra : run.m_extraSections) handout.m_sections.push_back(extra);
    return handout;
}

// Collects what the results window has into one record. The problem and the snapshots are kept as
// pointers and not owned. The snapshots in shown must come in the same order as the entries of
// run.ShownKeys(), because MakeHandout pairs the two by index.
CHandoutRun HandoutRunOf(const CTypedProblem* problem, CCanonicalForm canonical,
                         const CResultsRun& run, std::vector<const CSnapshot*> shown,
                         CRunMessages messages) {
    CHandoutRun record;
    record.m_problem = problem;
    record.m_canonical = std::move(canonical);
    record.m_shown = std::move(shown);
    record.m_shownKeys = run.ShownKeys();
    record.m_pendingKeys = run.PendingKeys();
    record.m_strActions = run.Actions();
    record.m_messages = std::move(messages);
    return record;
}

std::optional<CHandoutKind> HandoutKindOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means that the dot belongs to a folder: "runs.d/out" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    // Lowers ASCII letters only, without the locale, so "Report.HTML" is recognised on each system
    // alike.
    for (char& ch : ext)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ext == "tex") return CHandoutKind::Latex;
    if (ext == "html" || ext == "htm") return CHandoutKind::Html;
    return std::nullopt;
}

// Gives nothing on success and otherwise a message with the path and the reason. The whole
// document is built in memory before WriteOutputFile is called.
std::optional<std::string> WriteHandout(const std::string& path, CHandoutKind kind,
                                        const CHandout& handout) {
    const std::string bytes =
        kind == CHandoutKind::Latex ? HandoutLatex(handout) : HandoutHtml(handout);
    if (const std::optional<COutputFileFault> fault = WriteOutputFile(path, bytes))
        return "Cannot write the handout " + path + ": " + OutputFileFaultReason(*fault);
    return std::nullopt;
}

// ---------------------------------------------------------------- layout

namespace {

// How wide a text prints, in tenths of a digit's width: digits, small Latin letters and signs
// take one digit's width, capitals and Cyrillic letters about one and a half.
int PrintWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const long cp = NextCodePoint(text, i);
        // Some sums: "x1" is 20, "Знак" is 60, and a typographic minus with one digit is 12 + 10 =
        // 22. A bad byte arrives as -1 and takes the last branch with 12, so broken text still
        // gets a width.
        if (cp == ' ')
            width += 6;
        else if ((cp >= 'A' && cp <= 'Z') || (cp >= 0x0400 && cp <= 0x04FF))
            width += 15;
        else if (cp >= 0x20 && cp < 0x7F)
            width += 10;
        else
            width += 12;
    }
    return width;
}

// The parts the greedy split makes: columns taken left to right while they fit.
std::vector<std::vector<int>> SplitGreedy(const std::vector<int>& widths, int fixedCount,
                                          int width) {
    // The first fixedCount columns open every part, and their width is charged to each. With
    // widths 20, 20, 30, 30, 30, two fixed columns and a line of 110, the parts are {0, 1, 2, 3}
    // with 100 used and {0, 1, 4} with 70.
    std::vector<int> fixed;
    int fixedWidth = 0;
    for (int c = 0; c < fixedCount; ++c) {
        fixed.push_back(c);
        fixedWidth += widths[static_cast<std::size_t>(c)];
    }
    std::vector<std::vector<int>> parts;
    std::vector<int> part = fixed;
    int used = fixedWidth;
    for (int c = fixedCount; c < static_cast<int>(widths.size()); ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        // A part is closed only once it has a column of its own. A column wider than the line
        // therefore gets a part to itself and overruns it, rather than producing parts that hold
        // nothing but the fixed columns.
        if (part.size() > fixed.size() && used + w > width) {
            parts.push_back(std::move(part));
            part = fixed;
            used = fixedWidth;
        }
        part.push_back(c);
        used += w;
    }
    // A table with no columns beyond the fixed ones still gives one part, so callers have at least
    // one to print.
    if (part.size() > fixed.size() || parts.empty()) parts.push_back(std::move(part));
    return parts;
}

}  // namespace

// Returns the column numbers of each part, with the repeated columns at the head of each. The
// width is given in digits, while PrintWidth and the sums here work in tenths of a digit.
std::vector<std::vector<int>> ColumnParts(const CSnapshot& cells, int repeated, int width) {
    std::size_t columns = 0;
    // Rows may differ in length; the longest sets the number of columns, and the renderers print
    // the missing cells as blanks.
    for (const CSnapshotRowView row : cells) columns = std::max(columns, row.size());
    std::vector<int> widths(columns, 0);
    for (const CSnapshotRowView row : cells)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], PrintWidth(row[c]));
    // Each column also takes its padding and rules.
    for (int& w : widths) w += 16;
    // A table may have fewer columns than are to be repeated, and SplitGreedy indexes the widths
    // by this count unchecked.
    const int fixedCount = std::min(repeated, static_cast<int>(columns));
    const int line = width * 10;
    std::vector<std::vector<int>> parts = SplitGreedy(widths, fixedCount, line);
    // A table that fits on one line, or has nothing to split, needs no evening out.
    if (parts.size() < 2) return parts;
    // As many parts, but even: the narrowest line that still needs no more parts, so that the
    // last part is not a scrap of a column or two.
    int low = 1;
    // Binary search that works because a wider line never needs more parts. high always stands for
    // a width that gives no more than the wanted number, which is true of the full line from the
    // start. With 40 of fixed columns, five columns of 30 and a line of 160, the greedy split is 4
    // and 1; the search narrows the line to 130 and gets 3 and 2.
    int high = line;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (SplitGreedy(widths, fixedCount, mid).size() <= parts.size())
            high = mid;
        else
            low = mid + 1;
    }
    return SplitGreedy(widths, fixedCount, high);
}

// ---------------------------------------------------------------- escaping

std::string LatexEscape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const long cp = NextCodePoint(text, i);
        // Read after i has moved, so this is the byte that follows the current character, or zero
        // at the end of the text.
        const char next = i < text.size() ? text[i] : '\0';
        // Inside this switch, continue goes on with the loop over the text; only characters
        // without a case of their own reach the tests below it.
        switch (cp) {
            // The empty braces after a command end its name. Without them a letter after it would
            // join the name, and a blank after it would be swallowed.
            case '\\': out += "\\textbackslash{}"; continue;
            case '{': out += "\\{"; continue;
            case '}': out += "\\}"; continue;
            case '$': out += "\\$"; continue;
            case '&': out += "\\&"; continue;
            case '%': out += "\\%"; continue;
            case '#': out += "\\#"; continue;
            case '_': out += "\\_"; continue;
            case '^': out += "\\textasciicircum{}"; continue;
            case '~': out += "\\textasciitilde{}"; continue;
            case '<': out += "\\textless{}"; continue;
            case '>': out += "\\textgreater{}"; continue;
            case '"': out += "\\textquotedbl{}"; continue;
            case '\'': out += "\\textquotesingle{}"; continue;
            case '`': out += "\\textasciigrave{}"; continue;
            case '|': out += "\\textbar{}"; continue;
            // "--", ",," and "!`" are ligatures of the fonts; a brace between keeps both signs.
            case '-': out += next == '-' ? "-{}" : "-"; continue;
            case ',': out += next == ',' ? ",{}" : ","; continue;
            // Escaped text goes into arguments of commands such as \textbf, where an empty line
            // would end the paragraph and stop the run. The two blanks that "\r\n" leaves are read
            // by TeX as one.
            case '\r':
            case '\n':
            case '\t': out += ' '; continue;
            case 0x00A0: out += '~'; continue;
            case 0x00AB: out += "\\guillemotleft{}"; continue;
            case 0x00BB: out += "\\guillemotright{}"; continue;
            case 0x2116: out += "\\textnumero{}"; continue;
            case 0x2013: out += "\\textendash{}"; continue;
            case 0x2014: out += "\\textemdash{}"; continue;
            // \ensuremath lets the math signs stand in running text and inside math alike.
            case 0x2212: out += "\\ensuremath{-}"; continue;
            case 0x2264: out += "\\ensuremath{\\leq}"; continue;
            case 0x2265: out += "\\ensuremath{\\geq}"; continue;
            case 0x2192: out += "\\ensuremath{\\to}"; continue;
            case 0x221E: out += "\\ensuremath{\\infty}"; continue;  // an unbounded side of a range
            case 0x00D7: out += "\\ensuremath{\\times}"; continue;
            case 0x00B7: out += "\\ensuremath{\\cdot}"; continue;
            case 0x00B0: out += "\\ensuremath{^\\circ}"; continue;
            default: break;
        }
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (IsCyrillicInT2A(cp)) {
            // Written as UTF-8, which the preamble announces through inputenc.
            AppendUtf8(out, cp);
        } else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7 && cp != 0xC6 &&
                   cp != 0xE6 && cp != 0xD0 && cp != 0xF0 && cp != 0xDE && cp != 0xFE &&
                   cp != 0xDF && cp != 0xD8 && cp != 0xF8) {
            // The accented Latin letters, which the input encoding builds from letter and accent.
            AppendUtf8(out, cp);
        } else if (cp >= 0 && (cp < 0x20 || cp == 0x7F)) {
            // other control characters print nothing
        } else {
            // Everything else, the -1 of a bad byte included, becomes a visible question mark;
            // pdflatex reports an error on a character it has no definition for.
            out += '?';
        }
    }
    return out;
}

// Both kinds of quotes are replaced as well, so the result can stand in an attribute as well as
// between tags.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const long cp = NextCodePoint(text, i);
        switch (cp) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            case '\'': out += "&#39;"; continue;
            case '\n':
            case '\r':
            case '\t': out += static_cast<char>(cp); continue;
            // These are the bytes of U+FFFD, the replacement character. The case also keeps -1
            // away from AppendUtf8.
            case -1: out += "\xEF\xBF\xBD"; continue;
            default: break;
        }
        // Drops the control characters of ASCII and of the range 0x80 to 0x9F, which HTML does not
        // allow in text; tab and line ends have already been let through above.
        if ((cp >= 0 && cp < 0x20) || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
        AppendUtf8(out, cp);
    }
    return out;
}

// ---------------------------------------------------------------- LaTeX

namespace {

// Digits a line of a table holds at the document's table font (\small): A4 portrait or
// landscape, 15 mm margins, with a little to spare for bold headers.
constexpr int kPortraitChars = 100;
constexpr int kLandscapeChars = 150;
// A tableau wider than a portrait page turns the whole document, so that the tables read alike.
int DocumentWidth(const CHandout& handout, bool& landscape) {
    // Asks ColumnParts whether each table would fit on a portrait line; one that would be split is
    // enough to turn the pages. The width returned then applies to all tables, and those too wide
    // even for landscape are still split by LatexTable.
    landscape = false;
    for (const CHandoutSection& section : handout.m_sections)
        for (const CHandoutBlock& block : section.m_blocks)
            if (block.m_table &&
                ColumnParts(block.m_table->m_cells, block.m_table->m_nRepeatedColumns,
                            kPortraitChars)
                        .size() > 1)
                landscape = true;
    return landscape ? kLandscapeChars : kPortraitChars;
}

std::string Cell(const std::string& text) { return LatexEscape(text); }

void LatexLines(std::string& out, const std::string& text) {
    for (const std::string& line : SplitLines(text)) {
        // An empty line of the text becomes a vertical gap.
        if (line.empty()) {
            out += "\\medskip\n";
            continue;
        }
        out += "\\noindent " + LatexEscape(line) + "\\par\n";
    }
}

// Writes each part as a caption followed by its own longtable, and the note once after the last
// part. The table needs at least its header row, since the first line is read without a check. The
// width must be the one HandoutLatex counted its registers with.
void LatexTable(std::string& out, const CHandoutTable& table, int width) {
    const std::vector<std::vector<int>> parts =
        ColumnParts(table.m_cells, table.m_nRepeatedColumns, width);
    const int rows = static_cast<int>(table.m_cells.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<int>& part = parts[p];
        // Keep a short table on one page with its caption: start a new page when the rest of
        // this one cannot take it (a table longer than a page starts where it is and runs on).
        out += "\\needlines{" + std::to_string(rows + 4) + "}\n";
        std::string caption = table.m_strCaption;
        // The second of two parts reads "Таблица 3, часть 2 из 2"; a table in one piece keeps its
        // plain caption.
        if (parts.size() > 1)
            caption += ", часть " + std::to_string(p + 1) + " из " + std::to_string(parts.size());
        out += "\\noindent\\textbf{" + LatexEscape(caption) + "}\\nopagebreak\n";
        // Produces the finished LaTeX of one row for this part. Short rows are filled up with
        // empty cells, so each line has as many as the column specification. The mark is compared
        // by original column number, and since Tableau marks no repeated column, the frame appears
        // in just one part.
        auto row = [&](int r) {
            std::vector<std::string> line;
            const CSnapshotRowView cells = table.m_cells[static_cast<std::size_t>(r)];
            for (std::size_t c = 0; c < part.size(); ++c) {
                const auto col = static_cast<std::size_t>(part[c]);
                const std::string text(col < cells.size() ? cells[col] : std::string_view());
                const bool marked = table.m_marked && table.m_marked->first == r &&
                                    table.m_marked->second == part[c];
                if (marked)
                    line.push_back("\\keycell{" + Cell(text) + "}");
                else if (r == 0)
                    line.push_back("\\textbf{" + Cell(text) + "}");
                else
                    line.push_back(Cell(text));
            }
            return line;
        };
        std::vector<std::vector<std::string>> lines;
        // The rows are rendered once and used twice, for measuring and for printing, so a bold or
        // framed cell is measured with its real width.
        for (int r = 0; r < rows; ++r) lines.push_back(row(r));
        // The columns take the width of their widest cell, measured before the table starts, so
        // that the header longtable sets apart from the body lines up with it in the first run.
        out += "{\\small\n";
        for (std::size_t c = 0; c < part.size(); ++c) {
            // The width registers are shared by all tables of the document and set globally;
            // without the reset a column would keep the width of an earlier table. \hdfit then
            // raises the register to the widest cell.
            out += "\\hdreset{" + std::to_string(c) + "}";
            for (const std::vector<std::string>& line : lines)
                if (!line[c].empty()) out += "\\hdfit{" + std::to_string(c) + "}{" + line[c] + "}";
            out += "\n";
        }
        out += "\\begin{longtable}[l]{|";
        // Fixed-width p columns: the row titles are set to the left, the rest to the right.
        // \arraybackslash gives "\\" back its meaning as the end of a table row, which the ragged
        // commands change.
        for (std::size_t c = 0; c < part.size(); ++c)
            out += std::string(c == 0 ? ">{\\raggedright\\arraybackslash}"
                                      : ">{\\raggedleft\\arraybackslash}") +
                   "p{\\hdcol{" + std::to_string(c) + "}}|";
        out += "}\n\\hline\n";
        auto joined = [](const std::vector<std::string>& line) {
            std::string text;
            for (std::size_t c = 0; c < line.size(); ++c) text += (c > 0 ? " & " : "") + line[c];
            return text + " \\\\\n";
        };
        const std::string header = joined(lines[0]);
        // The header is given twice: longtable prints the first copy at the start of the table and
        // the second at the top of each page it runs on to. The foot set next closes the frame at
        // each page break and at the end.
        out += header + "\\hline\n\\endfirsthead\n\\hline\n" + header + "\\hline\n\\endhead\n";
        out += "\\hline\n\\endfoot\n";
        for (int r = 1; r < rows; ++r) {
            out += joined(lines[static_cast<std::size_t>(r)]);
            // The index row stands apart from the equations, as in the window.
            if (table.m_bTableau && r == rows - 2) out += "\\hline\n";
        }
        // The closing brace ends the group opened for \small before the measuring.
        out += "\\end{longtable}\n}\n";
    }
    if (!table.m_strNote.empty()) {
        out += "\\nopagebreak\n";
        LatexLines(out, table.m_strNote);
    }
    out += "\\medskip\n";
}

}  // namespace

std::string HandoutLatex(const CHandout& handout) {
    bool landscape = false;
    // Has to come first: the geometry options depend on landscape, and both the register count and
    // the tables depend on the width.
    const int width = DocumentWidth(handout, landscape);
    std::string out;
    out += "% The handout of one run of the big-M method, written by quarvex.\n";
    out += "% Compiles with pdflatex; needs the Russian fonts of cm-super (T2A).\n";
    out += "\\documentclass[a4paper,10pt]{article}\n";
    // These two lines belong with LatexEscape, which lets through the Cyrillic letters of T2A as
    // UTF-8; another font or input encoding would need other rules there.
    out += "\\usepackage[T2A]{fontenc}\n\\usepackage[utf8]{inputenc}\n";
    out += "\\usepackage[russian]{babel}\n";
    // Every size and face is drawn from the 10 pt design of the Cyrillic fonts, scaled: those are
    // the ones cm-super's smallest set holds as Type 1 fonts, so no face falls back to a bitmap
    // (whose text a PDF reader cannot read back).
    out += "\\DeclareFontFamily{T2A}{cmr}{\\hyphenchar\\font45 }\n"
           "\\DeclareFontShape{T2A}{cmr}{m}{n}{<-> larm1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{bx}{n}{<-> labx1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{m}{it}{<-> lati1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{bx}{it}{<-> labi1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{m}{sl}{<-> lasl1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{m}{sc}{<-> lacc1000}{}\n"
           "\\DeclareFontShape{T2A}{cmr}{b}{n}{<-> ssub * cmr/bx/n}{}\n"
           "\\DeclareFontFamily{T2A}{cmtt}{\\hyphenchar\\font=-1 }\n"
           "\\DeclareFontShape{T2A}{cmtt}{m}{n}{<-> latt1000}{}\n"
           "\\DeclareFontShape{T2A}{cmtt}{bx}{n}{<-> ssub * cmtt/m/n}{}\n";
    out += std::string("\\usepackage[a4paper,margin=15mm") + (landscape ? ",landscape" : "") +
           "]{geometry}\n";
    out += "\\usepackage{array}\n\\usepackage{longtable}\n";
    // One width register for each column of the widest part of a table.
    std::size_t columns = 1;
    // Splits each table just as LatexTable will, with the same width. A smaller count would leave
    // the last columns of a wide part without a register to measure into.
    for (const CHandoutSection& section : handout.m_sections)
        for (const CHandoutBlock& block : section.m_blocks)
            if (block.m_table)
                for (const std::vector<int>& part :
                     ColumnParts(block.m_table->m_cells, block.m_table->m_nRepeatedColumns, width))
                    columns = std::max(columns, part.size());
    // The names are built with \csname because a TeX command name written directly cannot contain
    // digits.
    for (std::size_t c = 0; c < columns; ++c)
        out += "\\expandafter\\newdimen\\csname hdw" + std::to_string(c) + "\\endcsname\n";
    // \hdcol names the register of a column, \hdreset starts it at half a point, and \hdfit
    // measures a text and keeps the larger width. The half point added gives the widest cell some
    // slack in its own column. The assignments are global, so a surrounding group does not undo
    // them.
    out += "\\newcommand{\\hdcol}[1]{\\csname hdw#1\\endcsname}\n"
           "\\newcommand{\\hdreset}[1]{\\global\\hdcol{#1}=0.5pt}\n"
           "\\newcommand{\\hdfit}[2]{\\settowidth{\\dimen0}{#2}\\advance\\dimen0 by 0.5pt"
           "\\ifdim\\dimen0>\\hdcol{#1}\\global\\hdcol{#1}=\\dimen0\\fi}\n";
    // Each table as one chunk: its columns take their widths from all of its rows in the first
    // run already, so one run of pdflatex gives aligned tables.
    out += "\\setcounter{LTchunksize}{1000}\n";
    out += "\\setlength{\\parindent}{0pt}\n\\setlength{\\tabcolsep}{3pt}\n";
    out += "\\setlength{\\LTleft}{0pt}\n\\setlength{\\LTpre}{2pt}\n\\setlength{\\LTpost}{2pt}\n";
    out += "\\renewcommand{\\arraystretch}{1.2}\n";
    // The key element: framed and bold.
    out += "\\newcommand{\\keycell}[1]{\\setlength{\\fboxsep}{1.5pt}\\fbox{\\textbf{#1}}}\n";
    // A new page unless the rest of this one takes #1 lines. Every register number ends with
    // \relax: TeX expands what follows a number to look for more digits, and "\dimen2\newpage"
    // would run \newpage inside the test.
    out += "\\newcommand{\\needlines}[1]{\\par\\begingroup\\dimen0=\\pagegoal\\relax"
           "\\advance\\dimen0 by -\\pagetotal\\relax\\dimen2=#1\\baselineskip\\relax"
           "\\ifdim\\dimen2<\\textheight\\relax\\ifdim\\dimen0<\\dimen2\\relax\\newpage\\fi\\fi"
           "\\endgroup}\n";
    // Ragged lines: the log's fixed-width face cannot stretch its blanks, and a long plan must
    // break at any blank rather than run into the margin.
    out += "\\pagestyle{plain}\n\\begin{document}\n\\raggedright\\sloppy\n";
    out += "\\begin{center}\\large\\bfseries " + LatexEscape(handout.m_strTitle) +
           "\\end{center}\n";
    for (const CHandoutSection& section : handout.m_sections) {
        out += "\\section*{" + LatexEscape(section.m_strTitle) + "}\n";
        // Tracks whether the group with the fixed-width face is open. Neighbouring log lines share
        // one group, and the brace is written only where the kind of block changes.
        bool inLines = false;
        for (const CHandoutBlock& block : section.m_blocks) {
            if (block.m_bLines != inLines) {
                out += block.m_bLines ? "{\\ttfamily\\small\n" : "}\n";
                inLines = block.m_bLines;
            }
            if (block.m_table) {
                LatexTable(out, *block.m_table, width);
            } else {
                LatexLines(out, block.m_strText);
                if (!block.m_bLines) out += "\\smallskip\n";
            }
        }
        // A section that ends on a log line still has its group open; without this brace the face
        // would spread into the next section.
        if (inLines) out += "}\n";
    }
    out += "\\end{document}\n";
    return out;
}

// ---------------------------------------------------------------- HTML

namespace {

// Digits a line of a printed A4 page holds at the page's table font.
constexpr int kPageChars = 96;

// Lines are joined with breaks inside one paragraph. The class name goes into the tag unescaped,
// so it must be a plain word, as the literals passed here are.
void HtmlLines(std::string& out, const std::string& text, const char* cls) {
    out += std::string("<p class=\"") + cls + "\">";
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "<br>";
        out += HtmlEscape(lines[i]);
    }
    out += "</p>\n";
}

// The counterpart of LatexTable, with the same parts and captions. The browser measures the
// columns itself, so no widths are written.
void HtmlTable(std::string& out, const CHandoutTable& table) {
    const std::vector<std::vector<int>> parts =
        ColumnParts(table.m_cells, table.m_nRepeatedColumns, kPageChars);
    // The class decides the printing: the style sheet starts a new page for a tableau that
    // directly follows another, while plain tables follow on.
    out += table.m_bTableau ? "<section class=\"tableau\">\n" : "<section class=\"table\">\n";
    const int rows = static_cast<int>(table.m_cells.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<int>& part = parts[p];
        std::string caption = table.m_strCaption;
        if (parts.size() > 1)
            caption += ", часть " + std::to_string(p + 1) + " из " + std::to_string(parts.size());
        out += "<table>\n<caption>" + HtmlEscape(caption) + "</caption>\n";
        for (int r = 0; r < rows; ++r) {
            const CSnapshotRowView cells = table.m_cells[static_cast<std::size_t>(r)];
            if (r == 0) out += "<thead>\n";
            // The body opens with row 1 and is closed after the loop under the matching test rows
            // > 1, so a table of a header alone has no stray tag.
            if (r == 1) out += "<tbody>\n";
            const bool indexRow = table.m_bTableau && r == rows - 1;
            out += indexRow ? "<tr class=\"index\">" : "<tr>";
            for (std::size_t c = 0; c < part.size(); ++c) {
                const auto col = static_cast<std::size_t>(part[c]);
                const std::string text(col < cells.size() ? cells[col] : std::string_view());
                const bool marked = table.m_marked && table.m_marked->first == r &&
                                    table.m_marked->second == part[c];
                // Shades the titles that lead to the key: for a mark at row 2, column 4 these are
                // the first cell of row 2 and the header of column 4. Here c is the position in
                // the part, so the row title is shaded in each part, even in one without the key
                // column.
                const bool keyLine = table.m_marked && !marked &&
                                     ((table.m_marked->first == r && c == 0) ||
                                      (r == 0 && table.m_marked->second == part[c]));
                // The header row and the first column are headings. A mark set by Tableau lies
                // outside both, so it always falls on a td, which the td.key rule of the style
                // sheet relies on.
                const char* tag = r == 0 || c == 0 ? "th" : "td";
                out += std::string("<") + tag;
                if (marked)
                    out += " class=\"key\"";
                else if (keyLine)
                    out += " class=\"keyline\"";
                out += ">" + HtmlEscape(text) + "</" + tag + ">";
            }
            out += "</tr>\n";
            if (r == 0) out += "</thead>\n";
        }
        if (rows > 1) out += "</tbody>\n";
        out += "</table>\n";
    }
    if (!table.m_strNote.empty()) HtmlLines(out, table.m_strNote, "note");
    out += "</section>\n";
}

// The class names here must match those HtmlTable and HtmlLines write. In print, the header group
// makes the browser repeat the column titles on each page, and the colour settings keep the
// shading of the key, which browsers otherwise tend to drop.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Serif", "Liberation Serif", "Times New Roman", serif; font-size: 11pt;
       line-height: 1.35; margin: 1.5em auto; max-width: 64em; padding: 0 1em; color: #111; }
h1 { font-size: 1.35em; text-align: center; }
h2 { font-size: 1.15em; border-bottom: 1px solid #999; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.4em 0 0.2em; font-size: 10pt; }
caption { text-align: left; font-weight: bold; padding-bottom: 0.2em; }
th, td { border: 1px solid #777; padding: 0.15em 0.45em; white-space: nowrap; }
td { text-align: right; background: #ffffe0; }
th { background: #eeeeee; font-weight: bold; }
tbody th { text-align: left; }
tr.index td, tr.index th { border-top: 2px solid #333; }
td.key { background: #ffd54f; outline: 2px solid #c62828; outline-offset: -2px; font-weight: bold; }
th.keyline { background: #ffecb3; }
p.note { margin: 0.2em 0 1em; font-style: italic; }
p.log { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 10pt;
        margin: 0; }
p.text { margin: 0.3em 0; }
section.tableau, section.table { margin-bottom: 1em; overflow-x: auto; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 10pt; }
  section.tableau, section.table { overflow: visible; }
  section.tableau + section.tableau { break-before: page; }
  table { break-inside: avoid; }
  tr { break-inside: avoid; }
  thead { display: table-header-group; }
  h2 { break-after: avoid; }
  caption { break-after: avoid; }
  td, th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

}  // namespace

// The page carries its style sheet inside itself, so the one file can be moved or sent alone. The
// title is used twice, for the browser's tab and as the heading.
std::string HandoutHtml(const CHandout& handout) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + HtmlEscape(handout.m_strTitle) + "</title>\n";
    // The style goes in unescaped, since escaping its quotes would break the rules.
    out += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>" + HtmlEscape(handout.m_strTitle) + "</h1>\n";
    for (const CHandoutSection& section : handout.m_sections) {
        out += "<h2>" + HtmlEscape(section.m_strTitle) + "</h2>\n";
        for (const CHandoutBlock& block : section.m_blocks) {
            if (block.m_table)
                HtmlTable(out, *block.m_table);
            else
                HtmlLines(out, block.m_strText, block.m_bLines ? "log" : "text");
        }
    }
    out += "</body>\n</html>\n";
    return out;
}

// Makes a section from the two tables of the report and, if there is one, its note. The cells are
// copied, so the section does not depend on the tables afterwards.
CHandoutSection SensitivitySection(const CSensitivityTables& tables) {
    CHandoutSection section;
    section.m_strTitle = kSensitivityCaption;
    // Sets only the caption and the cells: no key is marked.
    auto table = [](const char* title, const CSnapshot& cells) {
        CHandoutTable t;
        t.m_strCaption = title;
        t.m_cells = cells;
        return CHandoutBlock{std::string(), t, false};
    };
    section.m_blocks.push_back(table(kConstraintsTitle, tables.m_constraints));
    section.m_blocks.push_back(table(kVariablesTitle, tables.m_variables));
    if (!tables.m_strNote.empty()) section.m_blocks.push_back({tables.m_strNote, {}, false});
    return section;
}

// Takes the record by value and hands it back, so it can be wrapped around HandoutRunOf. A run
// without a report passes through unchanged. The section is appended, so a second call on the same
// record would print the report twice; MakeHandout places it after the answer.
CHandoutRun WithSensitivity(CHandoutRun record, const CResultsRun& run) {
    if (const std::optional<CSensitivity>& report = run.Sensitivity())
        record.m_extraSections.push_back(
            SensitivitySection(SensitivityTables(run.Store(), *report)));
    return record;
}
