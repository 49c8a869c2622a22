#include "quarvex/outputs/handout_latex.h"

#include <string_view>

#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

// The letters T2A (Russian) and the Latin-1 accents of the LaTeX document can show.
bool IsCyrillicInT2A(long cp) {
    return (cp >= 0x0401 && cp <= 0x040C) || (cp >= 0x040E && cp <= 0x044F) ||
           (cp >= 0x0451 && cp <= 0x045C) || cp == 0x045E || cp == 0x045F;
}

}  // namespace

namespace {

// Whether LaTeX takes the text as it is: printable ASCII without a sign it treats specially, and
// without the pairs "--" and ",," that the fonts join. Most texts of a handout's tables are
// numbers and names, which it does.
bool IsPlainLatex(const std::string& text) {
    char before = '\0';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7e) return false;
        switch (ch) {
            case '\\':
            case '{':
            case '}':
            case '$':
            case '&':
            case '%':
            case '#':
            case '_':
            case '^':
            case '~':
            case '<':
            case '>':
            case '"':
            case '\'':
            case '`':
            case '|': return false;
            case '-':
            case ',':
                if (before == ch) return false;
                break;
            default: break;
        }
        before = ch;
    }
    return true;
}

}  // namespace

std::string LatexEscape(const std::string& text) {
    if (IsPlainLatex(text)) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const long cp = NextCodePoint(text, i);
        const char next = i < text.size() ? text[i] : '\0';
        switch (cp) {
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
            case '\r':
            case '\n':
            case '\t': out += ' '; continue;
            case 0x00A0: out += '~'; continue;
            case 0x00AB: out += "\\guillemotleft{}"; continue;
            case 0x00BB: out += "\\guillemotright{}"; continue;
            case 0x2116: out += "\\textnumero{}"; continue;
            case 0x2013: out += "\\textendash{}"; continue;
            case 0x2014: out += "\\textemdash{}"; continue;
            case 0x2212: out += "\\ensuremath{-}"; continue;
            case 0x2264: out += "\\ensuremath{\\leq}"; continue;
            case 0x2265: out += "\\ensuremath{\\geq}"; continue;
            case 0x2192: out += "\\ensuremath{\\to}"; continue;
            case 0x221E: out += "\\ensuremath{\\infty}"; continue;  // an unbounded side of a range
            case 0x00D7: out += "\\ensuremath{\\times}"; continue;
            case 0x00B7: out += "\\ensuremath{\\cdot}"; continue;
            case 0x00B0: out += "\\ensuremath{^\\circ}"; continue;
            case 0x0394: out += "\\ensuremath{\\Delta}"; continue;  // the evaluation row's label
            case 0x201C: out += "\\textquotedblleft{}"; continue;
            case 0x201D: out += "\\textquotedblright{}"; continue;
            default: break;
        }
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (IsCyrillicInT2A(cp)) {
            AppendUtf8(out, cp);
        } else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7 && cp != 0xC6 &&
                   cp != 0xE6 && cp != 0xD0 && cp != 0xF0 && cp != 0xDE && cp != 0xFE &&
                   cp != 0xDF && cp != 0xD8 && cp != 0xF8) {
            // The accented Latin letters, which the input encoding builds from letter and accent.
            AppendUtf8(out, cp);
        } else if (cp >= 0 && (cp < 0x20 || cp == 0x7F)) {
            // other control characters print nothing
        } else {
            out += '?';
        }
    }
    return out;
}

namespace {

std::string Cell(const std::string& text) { return LatexEscape(text); }

void LatexLines(std::string& out, const std::string& text) {
    for (const std::string& line : HandoutLines(text)) {
        if (line.empty()) {
            out += "\\medskip\n";
            continue;
        }
        out += "\\noindent " + LatexEscape(line) + "\\par\n";
    }
}

// With `wrapHeader`, the header texts break at their blanks: each column is as wide as the longest
// word of its header (or a wider cell below it).
void LatexTable(std::string& out, const CHandoutTable& table,
                const std::vector<std::vector<int>>& parts, bool wrapHeader) {
    const int rows = static_cast<int>(table.m_cells.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<int>& part = parts[p];
        // Keep a short table on one page with its caption: start a new page when the rest of
        // this one cannot take it (a table longer than a page starts where it is and runs on).
        out += "\\needlines{" + std::to_string(rows + (wrapHeader ? 5 : 4)) + "}\n";
        const std::string caption =
            parts.size() > 1 ? lp::texts::Fill(lp::texts::Tr("%1, часть %2 из %3"),
                                               {table.m_strCaption, std::to_string(p + 1),
                                                std::to_string(parts.size())})
                             : table.m_strCaption;
        out += "\\noindent\\textbf{" + LatexEscape(caption) + "}\\nopagebreak\n";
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
        for (int r = 0; r < rows; ++r) lines.push_back(row(r));
        // The columns take the width of their widest cell, measured before the table starts, so
        // that the header longtable sets apart from the body lines up with it in the first run.
        out += "{\\small\n";
        for (std::size_t c = 0; c < part.size(); ++c) {
            const std::string column = std::to_string(c);
            out += "\\hdreset{" + column + "}";
            for (std::size_t r = 0; r < lines.size(); ++r) {
                const std::string& text = lines[r][c];
                if (r == 0 && wrapHeader) {
                    const CSnapshotRowView header = table.m_cells[0];
                    const auto col = static_cast<std::size_t>(part[c]);
                    if (col < header.size())
                        for (const std::string_view word : HeaderWords(header[col]))
                            out += "\\hdfit{" + std::to_string(c) + "}{\\textbf{" +
                                   Cell(std::string(word)) + "}}";
                } else if (!text.empty()) {  // written piece by piece: one a cell of a table
                    out += "\\hdfit{";
                    out += column;
                    out += "}{";
                    out += text;
                    out += '}';
                }
            }
            out += "\n";
        }
        out += "\\begin{longtable}[l]{|";
        for (std::size_t c = 0; c < part.size(); ++c)
            out += std::string(c == 0 ? ">{\\raggedright\\arraybackslash}"
                                      : ">{\\raggedleft\\arraybackslash}") +
                   "p{\\hdcol{" + std::to_string(c) + "}}|";
        out += "}\n\\hline\n";
        auto joined = [](const std::vector<std::string>& line) {
            std::string text;
            for (std::size_t c = 0; c < line.size(); ++c) {
                if (c > 0) text += " & ";
                text += line[c];
            }
            return text + " \\\\\n";
        };
        const std::string header = joined(lines[0]);
        out += header + "\\hline\n\\endfirsthead\n\\hline\n" + header + "\\hline\n\\endhead\n";
        out += "\\hline\n\\endfoot\n";
        for (int r = 1; r < rows; ++r) {
            out += joined(lines[static_cast<std::size_t>(r)]);
            // The index row stands apart from the equations, as in the window.
            if (table.m_bTableau && r == rows - 2) out += "\\hline\n";
        }
        out += "\\end{longtable}\n}\n";
    }
    if (!table.m_strNote.empty()) {
        out += "\\nopagebreak\n";
        LatexLines(out, table.m_strNote);
    }
    out += "\\medskip\n";
}

}  // namespace

void CLatexWriter::Emit(std::string& out) {
    if (out.find("\\textquotesingle{}") != std::string::npos ||
        out.find("\\textasciigrave{}") != std::string::npos)
        m_bSymbols = true;
    if (out.find("\\ensuremath{\\Delta}") != std::string::npos) m_bDelta = true;
    m_body(out);
}

void CLatexWriter::Title(const std::string& title) {
    std::string out = "\\begin{center}\\large\\bfseries " + LatexEscape(title) + "\\end{center}\n";
    Emit(out);
}

void CLatexWriter::EndLines(std::string& out) {
    if (m_bInLines) out += "}\n";
    m_bInLines = false;
}

void CLatexWriter::EndSection(std::string& out) {
    EndLines(out);
    if (m_bTogether) out += "\\end{minipage}\\par\n";
    m_bTogether = false;
}

void CLatexWriter::Section(const std::string& title, bool answer) {
    std::string out;
    EndSection(out);
    // The answer is read as one: a box of one line's width holds it on one page.
    m_bTogether = answer;
    if (m_bTogether) out += "\\par\\noindent\\begin{minipage}{\\linewidth}\\raggedright\\sloppy\n";
    out += "\\section*{" + LatexEscape(title) + "}\n";
    Emit(out);
}

void CLatexWriter::Block(const CHandoutBlock& block) {
    std::string out;
    if (block.m_bLines != m_bInLines) {
        out += block.m_bLines ? "{\\ttfamily\\small\n" : "}\n";
        m_bInLines = block.m_bLines;
    }
    if (block.m_table) {
        const CHandoutTable& table = *block.m_table;
        // A table wider than a portrait page turns the whole document, so that the tables read
        // alike. A table that fits a portrait page is one part at either width, and prints the
        // same: so the tables before the first wide one need not be made again.
        // A table whose header may wrap (the sensitivity report's) wraps it where the page is too
        // narrow for it, and is split in parts where even that is not enough: it never turns the
        // document.
        std::vector<std::vector<int>> parts =
            ColumnParts(table.m_cells, table.m_nRepeatedColumns, Width());
        bool wrapHeader = false;
        if (table.m_bWrapHeader && parts.size() > 1) {
            wrapHeader = true;
            parts = ColumnParts(table.m_cells, table.m_nRepeatedColumns, Width(), true);
        } else if (!m_bLandscape && parts.size() > 1) {
            m_bLandscape = true;
            parts = ColumnParts(table.m_cells, table.m_nRepeatedColumns, Width());
        }
        for (const std::vector<int>& part : parts) m_nColumns = std::max(m_nColumns, part.size());
        LatexTable(out, table, parts, wrapHeader);
    } else {
        LatexLines(out, block.m_strText);
        if (!block.m_bLines) out += "\\smallskip\n";
    }
    Emit(out);
}

void CLatexWriter::Finish() {
    std::string out;
    EndSection(out);
    out += "\\end{document}\n";
    Emit(out);
}

std::string CLatexWriter::Preamble() const {
    std::string out;
    out += "% The handout of one run of the big-M method, written by quarvex.\n";
    out += "% Compiles with pdflatex; needs the Russian fonts of cm-super (T2A).\n";
    out += "\\documentclass[a4paper,10pt]{article}\n";
    out += "\\usepackage[T2A]{fontenc}\n\\usepackage[utf8]{inputenc}\n";
    // The texts' language sets the hyphenation; Russian stays loaded for the problem's captions.
    const std::string_view language = lp::texts::CurrentLanguage();
    if (language == "en")
        out += "\\usepackage[russian,english]{babel}\n";
    else
        out += "\\usepackage[russian]{babel}\n";
    // Every size and face is drawn from the 10 pt design of the Cyrillic fonts, scaled: those are
    // the ones cm-super's smallest set holds as Type 1 fonts, so no face falls back to a bitmap
    // (whose text a PDF reader cannot read back).
    out +=
        "\\DeclareFontFamily{T2A}{cmr}{\\hyphenchar\\font45 }\n"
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
    // The straight quote and the grave accent (\\textquotesingle, \\textasciigrave) are not in
    // T2A: they come from the symbol fonts (TS1), drawn likewise from their 10 pt design. Declared
    // only when a text holds one, so that other documents stay as they were.
    if (m_bSymbols)
        out +=
            "\\DeclareFontFamily{TS1}{cmr}{\\hyphenchar\\font=-1 }\n"
            "\\DeclareFontShape{TS1}{cmr}{m}{n}{<-> tcrm1000}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{bx}{n}{<-> tcbx1000}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{m}{it}{<-> tcti1000}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{bx}{it}{<-> tcbi1000}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{m}{sl}{<-> tcsl1000}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{m}{sc}{<-> ssub * cmr/m/n}{}\n"
            "\\DeclareFontShape{TS1}{cmr}{b}{n}{<-> ssub * cmr/bx/n}{}\n"
            "\\DeclareFontFamily{TS1}{cmtt}{\\hyphenchar\\font=-1 }\n"
            "\\DeclareFontShape{TS1}{cmtt}{m}{n}{<-> tctt1000}{}\n"
            "\\DeclareFontShape{TS1}{cmtt}{bx}{n}{<-> ssub * cmtt/m/n}{}\n";
    // PDF readers take the mathematics font's glyph named Delta for the increment sign (U+2206);
    // mapped to the Greek letter it stands for, a search of the PDF for Δ finds it.
    if (m_bDelta) out += "\\pdfglyphtounicode{Delta}{0394}\\pdfgentounicode=1\n";
    out += std::string("\\usepackage[a4paper,margin=15mm") + (m_bLandscape ? ",landscape" : "") +
           "]{geometry}\n";
    out += "\\usepackage{array}\n\\usepackage{longtable}\n";
    // One width register for each column of the widest part of a table.
    for (std::size_t c = 0; c < m_nColumns; ++c)
        out += "\\expandafter\\newdimen\\csname hdw" + std::to_string(c) + "\\endcsname\n";
    out +=
        "\\newcommand{\\hdcol}[1]{\\csname hdw#1\\endcsname}\n"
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
    out +=
        "\\newcommand{\\needlines}[1]{\\par\\begingroup\\dimen0=\\pagegoal\\relax"
        "\\advance\\dimen0 by -\\pagetotal\\relax\\dimen2=#1\\baselineskip\\relax"
        "\\ifdim\\dimen2<\\textheight\\relax\\ifdim\\dimen0<\\dimen2\\relax\\newpage\\fi\\fi"
        "\\endgroup}\n";
    // Ragged lines: the log's fixed-width face cannot stretch its blanks, and a long plan must
    // break at any blank rather than run into the margin.
    out += "\\pagestyle{plain}\n\\begin{document}\n\\raggedright\\sloppy\n";
    return out;
}

std::string HandoutLatex(const CHandout& handout) {
    std::string body;
    CLatexWriter writer([&body](std::string& piece) { body += piece; });
    SendHandout(handout, writer);
    return writer.Preamble() + body;
}
