/*
 * Turns the parts of a handout into HTML text and hands each finished piece to the writer's
 * callback. Title opens the document and its body, Section and Block add complete elements inside
 * it, and Finish closes it, so the page is well formed only when the calls come in that order.
 * CHtmlWriter remembers nothing between calls; a block's markup depends on that block alone.
 * Titles, captions, cells and lines go through AppendHtmlEscaped before they are set between tags.
 */
#include "quarvex/outputs/handout_html.h"

#include <string_view>

#include "texts/texts.h"
#include "texts/utf8.h"

std::string HtmlEscape(const std::string& text) {
    std::string out;
    AppendHtmlEscaped(out, text);
    return out;
}

// Appends without clearing `out`, so callers can build markup around the text: "a<b" adds
// "a&lt;b".
void AppendHtmlEscaped(std::string& out, std::string_view text) {
    // Most texts of a handout's tables are numbers and names: printable ASCII that HTML takes as
    // it is, copied at once.
    bool plain = true;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7e || ch == '&' || ch == '<' || ch == '>' || ch == '"' ||
            ch == '\'') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += text;
        return;
    }
    // The loop header has no increment: NextCodePoint moves `i` on. Inside the switch `continue`
    // goes to the next character, while `break` falls through to the control character test and
    // the plain copy below.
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
            // A result of -1 prints U+FFFD, the replacement character, instead of reaching
            // AppendUtf8.
            case -1: out += "\xEF\xBF\xBD"; continue;
            default: break;
        }
        // Tab and line ends were written above, so this drops the other control characters, up to
        // 0x9F; the no-break space 0xA0 is kept.
        if ((cp >= 0 && cp < 0x20) || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
        AppendUtf8(out, cp);
    }
}

namespace {

// Digits a line of a printed A4 page holds at the page's table font.
constexpr int kPageChars = 96;

// `cls` goes into the attribute as it is, so it must be a plain class name. Lines are escaped one
// at a time so that the <br> between them stays markup: "a\nb" gives a<br>b.
void HtmlLines(std::string& out, const std::string& text, const char* cls) {
    out += std::string("<p class=\"") + cls + "\">";
    const std::vector<std::string> lines = HandoutLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "<br>";
        out += HtmlEscape(lines[i]);
    }
    out += "</p>\n";
}

void HtmlTable(std::string& out, const CHandoutTable& table) {
    // A table whose header may wrap wraps it where the page is too narrow for it, and is split
    // in parts where even that is not enough.
    std::vector<std::vector<int>> parts =
        ColumnParts(table.m_cells, table.m_nRepeatedColumns, kPageChars);
    // The first split measures headers on one line; only when that gives several parts are they
    // allowed to wrap. The second split may then come back to a single part, which gets the plain
    // caption but still the "wrap" class.
    const bool wrapHeader = table.m_bWrapHeader && parts.size() > 1;
    if (wrapHeader) parts = ColumnParts(table.m_cells, table.m_nRepeatedColumns, kPageChars, true);
    out += table.m_bTableau ? "<section class=\"tableau\">\n" : "<section class=\"table\">\n";
    const int rows = static_cast<int>(table.m_cells.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<int>& part = parts[p];
        const std::string caption =
            parts.size() > 1 ? lp::texts::Fill(lp::texts::Tr("%1, часть %2 из %3"),
                                               {table.m_strCaption, std::to_string(p + 1),
                                                std::to_string(parts.size())})
                             : table.m_strCaption;
        out += std::string(wrapHeader ? "<table class=\"wrap\">" : "<table>") + "\n<caption>" +
               HtmlEscape(caption) + "</caption>\n";
        for (int r = 0; r < rows; ++r) {
            const CSnapshotRowView cells = table.m_cells[static_cast<std::size_t>(r)];
            if (r == 0) out += "<thead>\n";
            if (r == 1) out += "<tbody>\n";
            // The last row of a tableau: with 5 rows, header included, it is r = 4.
            const bool indexRow = table.m_bTableau && r == rows - 1;
            out += indexRow ? "<tr class=\"index\">" : "<tr>";
            for (std::size_t c = 0; c < part.size(); ++c) {
                // `c` counts within the part, `col` within the whole table: in a part {0, 1, 7}, c
                // = 2 is column 7. A row shorter than that gets an empty cell, which keeps later
                // cells under their headers.
                const auto col = static_cast<std::size_t>(part[c]);
                const std::string_view text = col < cells.size() ? cells[col] : std::string_view();
                // Compared with the column of the whole table, so the mark stays on its cell
                // however the table is split.
                const bool marked = table.m_marked && table.m_marked->first == r &&
                                    table.m_marked->second == part[c];
                // The names of the marked cell's row and column: for a mark at (2, 3) these are
                // the cells (2, 0) and (0, 3). The row name is highlighted in every part, even one
                // without column 3.
                const bool keyLine = table.m_marked && !marked &&
                                     ((table.m_marked->first == r && c == 0) ||
                                      (r == 0 && table.m_marked->second == part[c]));
                const char* tag = r == 0 || c == 0 ? "th" : "td";
                out += '<';
                out += tag;
                if (marked)
                    out += " class=\"key\"";
                else if (keyLine)
                    out += " class=\"keyline\"";
                out += '>';
                AppendHtmlEscaped(out, text);
                out += "</";
                out += tag;
                out += '>';
            }
            out += "</tr>\n";
            if (r == 0) out += "</thead>\n";
        }
        // Matches the <tbody> opened at row 1; a table with only a header row has neither tag.
        if (rows > 1) out += "</tbody>\n";
        out += "</table>\n";
    }
    // Written once after the last part, inside the same section element.
    if (!table.m_strNote.empty()) HtmlLines(out, table.m_strNote, "note");
    out += "</section>\n";
}

// Cells do not wrap by default, which is what lets "table.wrap" free only the headers. On screen a
// wide table scrolls in its section; in print the overflow is made visible, since paper cannot
// scroll. The colour-adjust rule asks the browser to print the backgrounds that mark the key
// element, and table-header-group repeats the header on each page.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Serif", "Liberation Serif", "Times New Roman", serif; font-size: 11pt;
       line-height: 1.35; margin: 1.5em auto; max-width: 64em; padding: 0 1em; color: #111; }
h1 { font-size: 1.35em; text-align: center; }
h2 { font-size: 1.15em; border-bottom: 1px solid #999; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.4em 0 0.2em; font-size: 10pt; }
caption { text-align: left; font-weight: bold; padding-bottom: 0.2em; }
th, td { border: 1px solid #777; padding: 0.15em 0.45em; white-space: nowrap; }
table.wrap thead th { white-space: normal; }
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
  section.tableau { break-inside: avoid; }
  table { break-inside: avoid; }
  tr { break-inside: avoid; }
  thead { display: table-header-group; }
  h2 { break-after: avoid; }
  caption { break-after: avoid; }
  td, th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

}  // namespace

void CHtmlWriter::Title(const std::string& title) {
    // The page's language is the language of its texts.
    std::string out = "<!DOCTYPE html>\n<html lang=\"" + std::string(lp::texts::CurrentLanguage()) +
                      "\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + HtmlEscape(title) + "</title>\n";
    out += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>" + HtmlEscape(title) + "</h1>\n";
    // The piece is a local string passed by non-const reference, so the callback may change it or
    // take its contents.
    m_write(out);
}

// The heading does not enclose the blocks that follow, so no element is left open for the next
// section or Finish to close.
void CHtmlWriter::Section(const std::string& title, bool) {
    std::string out = "<h2>" + HtmlEscape(title) + "</h2>\n";
    m_write(out);
}

void CHtmlWriter::Block(const CHandoutBlock& block) {
    std::string out;
    // A table takes precedence: when a block has one, its m_strText and m_bLines are not used.
    if (block.m_table)
        HtmlTable(out, *block.m_table);
    else
        HtmlLines(out, block.m_strText, block.m_bLines ? "log" : "text");
    m_write(out);
}

void CHtmlWriter::Finish() {
    std::string out = "</body>\n</html>\n";
    m_write(out);
}

// The callback appends to `out` by reference, so the pieces join in the order SendHandout makes
// them.
std::string HandoutHtml(const CHandout& handout) {
    std::string out;
    CHtmlWriter writer([&out](std::string& piece) { out += piece; });
    SendHandout(handout, writer);
    return out;
}
