/*
 * Turns the record of a run into a document of titled sections holding paragraphs and tables, and
 * works out how a wide table divides into groups of columns. CHandoutMaker sends the document to a
 * CHandoutSink piece by piece: Begin, then Table for the shown tables in order, then End. The
 * order matters because a block belongs to the section opened last: Begin leaves the solution
 * section open for Table, and End closes the document with Finish. MakeHandout uses the same route
 * with a sink that gathers the pieces in memory. The layout functions at the end depend only on
 * their arguments.
 */
#include "quarvex/outputs/handout_document.h"

#include <algorithm>
#include <string_view>

#include "quarvex/run/tableau_text.h"
#include "texts/texts.h"
#include "texts/utf8.h"

using lp::texts::Fill;
using lp::texts::Tr;
using lp::texts::TrCtx;

// Ends a line at "\r\n", a lone "\r" or a lone "\n". Blank lines inside the text are kept, but a
// final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". Empty text gives no lines
// at all.
std::vector<std::string> HandoutLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the second half of a "\r\n" pair, which would otherwise count as another
            // line end and add a blank line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            // The string has just been moved from, so it is cleared to a known empty state before
            // more characters are added.
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

namespace {

// ---------------------------------------------------------------- building the handout

CHandoutBlock Paragraph(std::string text) { return {std::move(text), std::nullopt, false}; }
CHandoutBlock TableBlock(CHandoutTable table) { return {{}, std::move(table), false}; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i > 0 ? ", " : "") + names[i];
    return out;
}

// Every row of the table has n + 3 cells: a name, the n variables, the sign and the right-hand
// side. A change to one kind of row must be made to the header, the constraints and the objective
// together, or the columns no longer line up.
CHandoutSection ProblemSection(const CTypedProblem& problem) {
    CHandoutSection section{Tr("Задача"), {}};
    const int n = problem.m_nVariables;
    const int m = problem.m_nEquations;
    CHandoutTable table;
    table.m_strCaption = Tr("Условия задачи");
    CSnapshotRow header{""};
    for (int c = 0; c < n; ++c) header.push_back(problem.VariableHeader(c));
    header.push_back(TrCtx("столбец условий задачи", "Знак"));
    header.push_back(problem.RhsHeader());
    table.m_cells.push_back(std::move(header));
    // Gives an empty text for a cell beyond the grid or beyond a short row, so a partly filled
    // problem still yields full rows.
    auto cell = [](const std::vector<std::vector<std::string>>& grid, int r, int c) {
        if (r < 0 || static_cast<std::size_t>(r) >= grid.size()) return std::string();
        const std::vector<std::string>& row = grid[static_cast<std::size_t>(r)];
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)]
                                                        : std::string();
    };
    // Row 0 of the typed grid is skipped: constraint r is read from grid row r, and r is also the
    // number printed. The objective likewise comes from row 1 of its own grid.
    for (int r = 1; r <= m; ++r) {
        CSnapshotRow row{std::to_string(r)};
        for (int c = 0; c < n + 2; ++c) {
            const std::string text = cell(problem.m_matrix, r, c);
            row.push_back(c == problem.SignColumn() ? RelationText(text) : text);
        }
        table.m_cells.push_back(std::move(row));
    }
    CSnapshotRow objective{"F(x)"};
    for (int c = 0; c < n; ++c) objective.push_back(cell(problem.m_function, 1, c));
    // The arrow and the goal fill the sign and right-hand side columns.
    objective.push_back("→");
    objective.push_back(problem.IsMin() ? "min" : "max");
    table.m_cells.push_back(std::move(objective));
    section.m_blocks.push_back(Paragraph(
        Fill(problem.m_bDual ? Tr("Цель: %1 F(x) (двойственная задача)") : Tr("Цель: %1 F(x)"),
             {problem.m_strGoal})));
    section.m_blocks.push_back(TableBlock(std::move(table)));
    // The method solves every problem with all of its variables non-negative.
    std::vector<std::string> signs;
    for (int c = 0; c < n; ++c) signs.push_back(problem.VariableHeader(c) + " ≥ 0");
    section.m_blocks.push_back(Paragraph(Fill(Tr("Знаки переменных: %1"), {JoinNames(signs)})));
    if (!problem.m_columnCaptions.empty() && !problem.m_bDual && problem.m_splitNames.empty())
        section.m_blocks.push_back(
            Paragraph(Fill(Tr("Подписи столбцов: %1"), {JoinNames(problem.m_columnCaptions)})));
    return section;
}

// The kind of a variable follows from its position alone: own variables first, then slack, then
// artificial. With m_nOwn = 2, m_nSlack = 2 and five names, indexes 2 and 3 are slack and index 4
// is artificial.
CHandoutSection CanonicalSection(const CCanonicalForm& form) {
    CHandoutSection section{Tr("Каноническая форма"), {}};
    const int total = static_cast<int>(form.m_names.size());
    std::vector<std::string> slack, artificial;
    for (int k = form.m_nOwn; k < total; ++k)
        (k < form.m_nOwn + form.m_nSlack ? slack : artificial)
            .push_back(form.m_names[static_cast<std::size_t>(k)]);
    if (form.m_bMin)
        section.m_blocks.push_back(
            Paragraph(Tr("Задача на минимум решается как задача на максимум функции −F(x).")));
    const char* none = TrCtx("переменных", "нет");
    section.m_blocks.push_back(Paragraph(
        Fill(artificial.empty()
                 ? Tr("Дополнительные переменные: %1. Искусственные переменные: %2.")
                 : Tr("Дополнительные переменные: %1. Искусственные переменные: %2. Каждая входит "
                      "в целевую функцию с коэффициентом -M."),
             {slack.empty() ? none : JoinNames(slack),
              artificial.empty() ? none : JoinNames(artificial)})));
    CHandoutTable table;
    table.m_strCaption = Tr("Ограничения в канонической форме");
    CSnapshotRow header{""};
    for (const std::string& name : form.m_names) header.push_back(name);
    header.push_back("");
    header.push_back("b");
    table.m_cells.push_back(std::move(header));
    for (std::size_t i = 0; i < form.m_rows.size(); ++i) {
        CSnapshotRow row{std::to_string(i + 1)};
        const std::vector<std::string>& texts = form.m_rows[i];
        // The last text of a row is its right-hand side, so the loop stops one short and "=" goes
        // in between: "1", "0", "5" becomes "1", "0", "=", "5". Writing k + 1 < size() also keeps
        // an empty row from wrapping around, as size() - 1 would.
        for (std::size_t k = 0; k + 1 < texts.size(); ++k) row.push_back(texts[k]);
        row.push_back("=");
        row.push_back(texts.empty() ? std::string() : texts.back());
        table.m_cells.push_back(std::move(row));
    }
    // The goal printed is max even for a Min problem, because the coefficients are then those of
    // the negated function; the label has to change with them.
    CSnapshotRow objective{form.m_bMin ? "−F(x)" : "F(x)"};
    for (const std::string& text : form.m_objective) objective.push_back(text);
    objective.push_back("→");
    objective.push_back("max");
    table.m_cells.push_back(std::move(objective));
    section.m_blocks.push_back(TableBlock(std::move(table)));
    std::vector<std::string> all = form.m_names;
    for (std::string& name : all) name += " ≥ 0";
    section.m_blocks.push_back(
        Paragraph(Fill(Tr("Все переменные неотрицательны: %1"), {JoinNames(all)})));
    return section;
}

std::string KeyList(const std::vector<CKeyElement>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        out += (i > 0 ? ", (" : "(") + std::to_string(keys[i].m_nRow) + "," +
               std::to_string(keys[i].m_nColumn) + ")";
    return out;
}

// The two key arguments look in opposite directions: ledTo holds the steps that produced this
// table, while key is the step chosen on it. Only key is marked in the grid.
CHandoutTable Tableau(const CSnapshot& grid, int number, const std::vector<CKeyElement>& ledTo,
                      const std::optional<CKeyElement>& key, bool keyFailed) {
    CHandoutTable table;
    table.m_strCaption = Fill(Tr("Таблица %1"), {std::to_string(number)});
    table.m_cells = grid;
    table.m_nRepeatedColumns = 2;
    table.m_bTableau = true;
    std::string note;
    // A single step needs no remark here, since it is the key named under the table before. With
    // two or more, the steps after the first were made on tables that were not shown.
    if (ledTo.size() > 1)
        note += Fill(Tr("Таблица получена шагами без показа промежуточных таблиц, ключевые "
                        "элементы %1.\n"),
                     {KeyList(ledTo)});
    if (key) {
        // The header takes grid row 0, so the key's row number is already its grid row. Two
        // leading columns precede the first variable, so the column shifts by one: key (2,3) is
        // grid cell [2][4].
        const int r = key->m_nRow;
        const int c = key->m_nColumn + 1;
        // Leaves out the header, the last row and the two leading columns: in a grid of five rows
        // r may be 1 to 3. The row test comes first because it proves that grid[0] and grid[r]
        // exist before their lengths are read.
        const bool inside = r >= 1 && static_cast<std::size_t>(r) + 1 < grid.size() && c >= 2 &&
                            static_cast<std::size_t>(c) < grid[0].size() &&
                            static_cast<std::size_t>(c) < grid[static_cast<std::size_t>(r)].size();
        const std::string row = std::to_string(r);
        const std::string column = std::to_string(key->m_nColumn);
        if (inside) {
            table.m_marked = std::make_pair(r, c);
            const CSnapshotRowView cells = grid[static_cast<std::size_t>(r)];
            note += Fill(keyFailed ? Tr("Ключевой элемент (%1,%2) = %3: строка %4 (%1 уравнение), "
                                        "столбец %5; шаг на нём не выполнен.")
                                   : Tr("Ключевой элемент (%1,%2) = %3: строка %4 (%1 уравнение), "
                                        "столбец %5."),
                         {row, column, cells[static_cast<std::size_t>(c)], cells[0],
                          grid[0][static_cast<std::size_t>(c)]});
        } else {
            // A key outside those cells is named by its numbers only; no cell is marked and no
            // value is read from the grid.
            note += Fill(keyFailed ? Tr("Ключевой элемент (%1,%2); шаг на нём не выполнен.")
                                   : Tr("Ключевой элемент (%1,%2)."),
                         {row, column});
        }
    }
    table.m_strNote = std::move(note);
    return table;
}

}  // namespace

// Replays a finished document as the sequence of calls a sink expects: the title, each section
// ahead of its blocks, and Finish last.
void SendHandout(const CHandout& handout, CHandoutSink& sink) {
    sink.Title(handout.m_strTitle);
    for (const CHandoutSection& section : handout.m_sections) {
        sink.Section(section.m_strTitle, section.m_bAnswer);
        for (const CHandoutBlock& block : section.m_blocks) sink.Block(block);
    }
    sink.Finish();
}

namespace {

// Sends neither a title nor Finish, so it can be used in the middle of a document.
void SendSection(const CHandoutSection& section, CHandoutSink& sink) {
    sink.Section(section.m_strTitle, section.m_bAnswer);
    for (const CHandoutBlock& block : section.m_blocks) sink.Block(block);
}

// Gathers the parts a sink is given into a document.
class CHandoutCollector : public CHandoutSink {
public:
    void Title(const std::string& title) override { m_handout.m_strTitle = title; }
    void Section(const std::string& title, bool answer) override {
        m_handout.m_sections.push_back({title, {}, answer});
    }
    // Adds to the section opened last, so Section must have been called before the first Block;
    // back() on an empty list is undefined.
    void Block(const CHandoutBlock& block) override {
        m_handout.m_sections.back().m_blocks.push_back(block);
    }
    void Finish() override {}
    // Moves the document out, so it is meant to be called once, after the last piece has arrived.
    CHandout Take() { return std::move(m_handout); }

private:
    CHandout m_handout;
};

}  // namespace

// The problem section is left out when the run has no typed problem, and the canonical form when
// it has no variable names. The solution section is always opened, and stays open for the tables.
void CHandoutMaker::Begin(const CRunRecord& run) {
    m_sink.Title(Tr("Решение задачи линейного программирования методом искусственного базиса"));
    if (const CTypedProblem* problem = run.TypedProblem())
        SendSection(ProblemSection(*problem), m_sink);
    if (const CCanonicalForm& canonical = run.CanonicalForm(); !canonical.m_names.empty())
        SendSection(CanonicalSection(canonical), m_sink);
    m_sink.Section(Tr("Ход решения"), false);
    m_sink.Block(
        Paragraph(Tr("В каждой таблице отмечен ключевой элемент шага, сделанного по ней. Индексная "
                     "строка (ИС) записана с M, как в окне результатов.")));
}

// The key marked on table t is found in the record of table t + 1. Call this only once that table
// has been recorded or the run is over; earlier, table t would pass for the last one and take its
// key from the pending ones.
void CHandoutMaker::Table(const CRunRecord& run, std::size_t t) {
    const std::vector<CShownTable>& shown = run.Shown();
    const std::vector<CKeyElement>& ledTo = shown[t].m_ledTo;
    // The window shows the same table again when a run ends without a step after showing it (the
    // second optimum under "Результат"); the handout prints it once.
    if (t > 0 && ledTo.empty() && *shown[t].m_grid == *shown[t - 1].m_grid) return;
    std::optional<CKeyElement> key;
    bool failed = false;
    // Only the first step towards the next table was chosen on this one, hence front().
    if (t + 1 < shown.size()) {
        if (!shown[t + 1].m_ledTo.empty()) key = shown[t + 1].m_ledTo.front();
    } else if (!run.PendingKeys().empty()) {
        // No table followed, so the first pending key is shown, with the note that its step was
        // not carried out.
        key = run.PendingKeys().front();
        failed = true;
    }
    // The number advances only for a table that is printed, so a skipped repeat leaves no gap in
    // the captions.
    m_sink.Block(TableBlock(Tableau(*shown[t].m_grid, ++m_nNumber, ledTo, key, failed)));
}

// Sends the log, the answer, the sensitivity report if there is one, and the caller's extra
// sections, in that order. Finish must stay last, after the extra sections.
void CHandoutMaker::End(const CRunRecord& run) {
    m_sink.Section(Tr("Действия"), false);
    for (const std::string& line : HandoutLines(run.Actions())) {
        CHandoutBlock block = Paragraph(line);
        // Each log line is a block of its own, flagged to print as a line and not as running text.
        block.m_bLines = true;
        m_sink.Block(block);
    }
    // The answer is the last box of the run that is not the refusal of a key element typed by
    // hand: a refused step changes nothing, and its box says nothing of the problem.
    m_sink.Section(Tr(kAnswerSectionTitle), true);
    // A refusal is told by its icon, which only the refusals of typed input carry: its caption
    // is in the language of the run.
    const CRunMessages& boxes = run.Messages();
    // Searches from the newest box backwards: after a result box and two refusals it stops at the
    // result. A run with no boxes, or with refusals only, reaches rend() and gets the text that
    // there is no answer yet.
    const auto last = std::find_if(boxes.rbegin(), boxes.rend(), [](const CRunMessage& box) {
        return box.m_icon != CMessageIcon::Exclamation;
    });
    if (last == boxes.rend()) {
        m_sink.Block(Paragraph(Tr("Решение не завершено: ответа ещё нет.")));
    } else {
        m_sink.Block(Paragraph(Fill(Tr("«%1»"), {last->m_strCaption})));
        m_sink.Block(Paragraph(last->m_strText));
    }
    // At an optimum, the sensitivity report as the window "Анализ" shows it.
    if (const std::optional<CSensitivity>& report = run.Sensitivity())
        SendSection(SensitivitySection(SensitivityTables(run.Store(), run.NumberMode(), *report)),
                    m_sink);
    for (const CHandoutSection& section : m_extra) SendSection(section, m_sink);
    m_sink.Finish();
}

// The maker and the collector live only for this call; the blocks are copied into the document,
// which is then moved out to the caller.
CHandout MakeHandout(const CRunRecord& run, const std::vector<CHandoutSection>& extra) {
    CHandoutCollector collector;
    CHandoutMaker maker(collector, extra);
    WriteRecord(run, maker);
    return collector.Take();
}

CHandoutSection SensitivitySection(const CSensitivityTables& tables) {
    CHandoutSection section;
    section.m_strTitle = Tr(kSensitivityCaption);
    // Headings of these tables may break between words, which lets their columns be narrower than
    // the full heading.
    auto table = [](const char* title, const CSnapshot& cells) {
        CHandoutTable t;
        t.m_strCaption = title;
        t.m_cells = cells;
        t.m_bWrapHeader = true;
        return CHandoutBlock{std::string(), t, false};
    };
    // The constraints' relations (the column "Знак" of their table) as the problem prints them.
    CSnapshot constraints;
    for (std::size_t r = 0; r < tables.m_constraints.size(); ++r) {
        // Works on a copy because the tables passed in are const. Row 0 is the header and keeps
        // its text; in the other rows column 1 holds the relation.
        CSnapshotRow row = tables.m_constraints[r].Copy();
        if (r > 0 && row.size() > 1) row[1] = RelationText(row[1]);
        constraints.push_back(row);
    }
    if (!tables.m_strTable.empty()) section.m_blocks.push_back({tables.m_strTable, {}, false});
    section.m_blocks.push_back(table(Tr(kConstraintsTitle), constraints));
    section.m_blocks.push_back(table(Tr(kVariablesTitle), tables.m_variables));
    if (!tables.m_strNote.empty()) section.m_blocks.push_back({tables.m_strNote, {}, false});
    return section;
}

// ---------------------------------------------------------------- layout

namespace {

// How wide a text prints, in tenths of a digit's width: digits, small Latin letters and signs
// take one digit's width, capitals and Cyrillic letters about one and a half.
int PrintWidth(std::string_view text) {
    // For example, "x 1" measures 10 + 6 + 10 = 26 and "БП" measures 30; a sign outside ASCII such
    // as "≤" counts 12.
    int width = 0;
    // The loop has no increment of its own: NextCodePoint moves i past the character it reads, so
    // a Cyrillic letter of two bytes is counted once.
    for (std::size_t i = 0; i < text.size();) {
        const long cp = NextCodePoint(text, i);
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

}  // namespace

// The words are views into the given text, so that text must outlive them. Repeated, leading and
// trailing blanks give no empty words.
std::vector<std::string_view> HeaderWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

namespace {

// The parts the greedy split makes: columns taken left to right while they fit.
std::vector<std::vector<int>> SplitGreedy(const std::vector<int>& widths, int fixedCount,
                                          int width) {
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
        // A part is closed only once it holds a column of its own, so a column wider than the line
        // still gets a part instead of leaving an empty one. With a repeated width of 30, three
        // columns of 40 and a line of 120, the first part takes two columns (110) and the third
        // column starts a new part (70).
        if (part.size() > fixed.size() && used + w > width) {
            parts.push_back(std::move(part));
            // Restarts from the repeated columns, which also refills the vector just moved from.
            part = fixed;
            used = fixedWidth;
        }
        part.push_back(c);
        used += w;
    }
    // A table with nothing beyond its repeated columns still gives one part, so the result is
    // never empty.
    if (part.size() > fixed.size() || parts.empty()) parts.push_back(std::move(part));
    return parts;
}

}  // namespace

// Only the exact texts "<=" and ">=" change; "=", an empty cell or anything else comes back as it
// was.
std::string RelationText(const std::string& sign) {
    if (sign == "<=") return "≤";
    if (sign == ">=") return "≥";
    return sign;
}

std::vector<std::vector<int>> ColumnParts(const CSnapshot& cells, int repeated, int width,
                                          bool wrapHeader) {
    // Rows may differ in length, so the longest one sets the number of columns.
    std::size_t columns = 0;
    for (const CSnapshotRowView row : cells) columns = std::max(columns, row.size());
    std::vector<int> widths(columns, 0);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const CSnapshotRowView row = cells[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            int w = 0;
            // A heading that may wrap needs room only for its longest word; body cells are
            // measured whole.
            if (r == 0 && wrapHeader) {
                for (const std::string_view word : HeaderWords(row[c]))
                    w = std::max(w, PrintWidth(word));
            } else {
                w = PrintWidth(row[c]);
            }
            widths[c] = std::max(widths[c], w);
        }
    }
    // Each column also takes its padding and rules.
    for (int& w : widths) w += 16;
    // Keeps a table with fewer columns than `repeated` from being read past its end.
    const int fixedCount = std::min(repeated, static_cast<int>(columns));
    // Widths are summed in tenths of a digit, so the line is brought to the same unit.
    const int line = width * 10;
    std::vector<std::vector<int>> parts = SplitGreedy(widths, fixedCount, line);
    if (parts.size() < 2) return parts;
    // As many parts, but even: the narrowest line that still needs no more parts, so that the
    // last part is not a scrap of a column or two.
    int low = 1;
    int high = line;
    // Halving works because a narrower line cannot need fewer parts. `high` is at each step a
    // width that keeps the count, starting from the full line. Five columns of 40 with none
    // repeated, on a line of 160, first split 4 + 1; the search settles on 120, which splits them
    // 3 + 2.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (SplitGreedy(widths, fixedCount, mid).size() <= parts.size())
            high = mid;
        else
            low = mid + 1;
    }
    return SplitGreedy(widths, fixedCount, high);
}
