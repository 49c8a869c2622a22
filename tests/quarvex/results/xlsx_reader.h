// Reads back what a test wrote into an .xlsx file: the names of its worksheets, and the cells of
// one worksheet (the first unless told) with their stored type and style, the column widths and the borders and number formats of the styles, and how the worksheet prints. The
// parts are taken out of the zip with unzip and picked apart with regular expressions, which is
// enough for the plain files the export writes.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <optional>
// GCC 12 with the sanitizers warns (-Wmaybe-uninitialized) that the regular-expression compiler of
// its own <regex> copies a std::function out of a state it has not initialised (the temporary
// _StateT of bits/regex_automaton.h, whose std::function member is initialised for the opcodes
// that use it). It is a false positive of the library's header, not of this reader: the header
// alone is read with that warning off.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>

struct XlsxCell {
    std::string type;  // the t attribute: "s" shared string, "inlineStr", "" number or blank
    std::string text;  // the shared string for "s", the value otherwise
    int style = 0;
    bool hasValue = false;
    // A text cell: a shared string or a string written in the cell itself.
    bool IsText() const { return type == "s" || type == "inlineStr"; }
};

struct XlsxStyle {
    int borderId = 0;
    int numFmtId = 0;
};

struct XlsxBorder {
    std::string left, right, top, bottom;  // border style names, "" for none
};

// How a worksheet prints: its <pageSetup>, <pageSetUpPr fitToPage> and <rowBreaks>, with the
// defaults a spreadsheet takes for an attribute left out.
struct XlsxPageSetup {
    int paperSize = 1;  // 1 letter, 9 A4
    std::string orientation = "default";
    bool fitToPage = false;
    int fitToWidth = 1;   // pages across, when fitToPage; 0 for as many as it takes
    int fitToHeight = 1;  // pages down
    std::vector<int>
        rowBreaks;  // the id of each manual break: the zero-based row that starts a page
};

struct XlsxSheet {
    XlsxPageSetup page;
    std::map<std::string, XlsxCell> cells;  // by reference such as "A2"
    // Holds only the columns covered by a <col> element; one with the default width has no entry.
    std::map<int, double> widths;           // 0-based column -> width in character units
    std::vector<XlsxStyle> styles;          // cellXfs
    std::vector<XlsxBorder> borders;
    std::map<int, std::string> numFmts;  // custom number formats by id

    // The pointer refers into `cells`, so it must not outlive the sheet.
    const XlsxCell* Cell(const std::string& ref) const {
        auto it = cells.find(ref);
        return it == cells.end() ? nullptr : &it->second;
    }
    // Follows two indexes, cell.style into `styles` and its borderId into `borders`, and returns
    // null when either is out of range.
    const XlsxBorder* BorderOf(const XlsxCell& cell) const {
        if (cell.style < 0 || cell.style >= static_cast<int>(styles.size())) return nullptr;
        const int id = styles[static_cast<std::size_t>(cell.style)].borderId;
        if (id < 0 || id >= static_cast<int>(borders.size())) return nullptr;
        return &borders[static_cast<std::size_t>(id)];
    }
    // The number format of the cell's style: "@" for text, "General" for the default.
    std::string FormatOf(const XlsxCell& cell) const {
        // "?" marks a style index with no entry, so it cannot be mistaken for a real format.
        if (cell.style < 0 || cell.style >= static_cast<int>(styles.size())) return "?";
        const int id = styles[static_cast<std::size_t>(cell.style)].numFmtId;
        if (id == 0) return "General";
        if (id == 49) return "@";
        // The file's own formats come from numFmts; an id it does not define is reported by
        // number, so 14 without an entry gives "builtin 14".
        auto it = numFmts.find(id);
        return it == numFmts.end() ? "builtin " + std::to_string(id) : it->second;
    }
};

// Returns standard output only. The exit status is dropped, and a pipe that cannot be opened looks
// the same as a command that printed nothing.
inline std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// With standard error discarded, a missing archive or part yields "", which ReadXlsx tests for.
// Both names go between single quotes, so neither may contain one.
inline std::string ZipPart(const std::string& file, const std::string& part) {
    return RunCommand("unzip -p '" + file + "' '" + part + "' 2>/dev/null");
}

// Handles the five named entities and leaves numeric references as they are. "&amp;" has to come
// last: "&amp;lt;" must end as "&lt;", and decoding the ampersand first would turn it into "<".
inline std::string XmlUnescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        std::string::size_type pos = 0;
        const std::string f(from);
        while ((pos = s.find(f, pos)) != std::string::npos) {
            s.replace(pos, f.size(), to);
            // Continues after the replacement, so "&amp;amp;" becomes "&amp;" and is not decoded a
            // second time.
            pos += std::string(to).size();
        }
    }
    return s;
}

inline std::string Attribute(const std::string& element, const std::string& name) {
    // The word boundary stops a short name such as "s" from matching the end of a longer attribute
    // name. The value is returned still escaped, and an absent attribute looks like an empty one.
    const std::regex re("\\b" + name + "=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(element, match, re) ? match[1].str() : std::string();
}

// Column letters of a 0-based column number: 0 -> A, 25 -> Z, 26 -> AA.
inline std::string ColumnName(int column) {
    std::string name;
    // There is no zero digit in column letters, hence the 1-based c and the c - 1 in both places.
    // Column 27 starts at c = 28: 27 % 26 = 1 gives B, then c = 1 gives A, so the name is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

// Mixes a 1-based row with a 0-based column, as the parameter names say: CellRef(2, 0) is "A2", a
// key of XlsxSheet::cells.
inline std::string CellRef(int row1, int column0) {
    return ColumnName(column0) + std::to_string(row1);
}

// The names of the worksheets, in order.
inline std::vector<std::string> XlsxSheetNames(const std::string& file) {
    const std::string workbookXml = ZipPart(file, "xl/workbook.xml");
    std::vector<std::string> names;
    // The blank after "sheet" keeps the enclosing <sheets> element from matching.
    const std::regex sheetRe("<sheet ([^>]*?)/>");
    for (auto it = std::sregex_iterator(workbookXml.begin(), workbookXml.end(), sheetRe);
         it != std::sregex_iterator(); ++it)
        names.push_back(XmlUnescape(Attribute((*it)[1].str(), "name")));
    return names;
}

// Worksheet `number` (1 for the first).
inline std::optional<XlsxSheet> ReadXlsx(const std::string& file, int number = 1) {
    const std::string sheetXml =
        ZipPart(file, "xl/worksheets/sheet" + std::to_string(number) + ".xml");
    if (sheetXml.empty()) return std::nullopt;
    XlsxSheet sheet;

    std::vector<std::string> shared;
    const std::string sharedXml = ZipPart(file, "xl/sharedStrings.xml");
    const std::regex siRe("<si>([\\s\\S]*?)</si>");
    const std::regex tRe("<t(?: [^>]*)?>([\\s\\S]*?)</t>|<t/>");
    for (auto it = std::sregex_iterator(sharedXml.begin(), sharedXml.end(), siRe);
         it != std::sregex_iterator(); ++it) {
        const std::string si = (*it)[1].str();
        std::string text;
        for (auto t = std::sregex_iterator(si.begin(), si.end(), tRe); t != std::sregex_iterator();
             ++t)
            text += (*t)[1].str();
        shared.push_back(XmlUnescape(text));
    }

    const std::regex cellRe("<c ([^>]*?)(/>|>([\\s\\S]*?)</c>)");
    const std::regex vRe("<v>([\\s\\S]*?)</v>");
    for (auto it = std::sregex_iterator(sheetXml.begin(), sheetXml.end(), cellRe);
         it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1].str();
        const std::string body = (*it)[3].str();
        XlsxCell cell;
        cell.type = Attribute(attributes, "t");
        const std::string s = Attribute(attributes, "s");
        cell.style = s.empty() ? 0 : std::stoi(s);
        std::smatch v;
        static const std::regex inlineRe("<is>([\\s\\S]*?)</is>");
        if (cell.type == "inlineStr" && std::regex_search(body, v, inlineRe)) {
            const std::string is = v[1].str();
            std::string text;
            for (auto t = std::sregex_iterator(is.begin(), is.end(), tRe);
                 t != std::sregex_iterator(); ++t)
                text += (*t)[1].str();
            cell.hasValue = true;
            cell.text = XmlUnescape(text);
        } else if (std::regex_search(body, v, vRe)) {
            cell.hasValue = true;
            cell.text = XmlUnescape(v[1].str());
            if (cell.type == "s") {
                const auto index = static_cast<std::size_t>(std::stoul(cell.text));
                cell.text = index < shared.size() ? shared[index] : "<bad index>";
            }
        }
        sheet.cells[Attribute(attributes, "r")] = cell;
    }

    const std::regex colRe("<col ([^>]*)/>");
    for (auto it = std::sregex_iterator(sheetXml.begin(), sheetXml.end(), colRe);
         it != std::sregex_iterator(); ++it) {
        const std::string a = (*it)[1].str();
        const int min = std::stoi(Attribute(a, "min"));
        const int max = std::stoi(Attribute(a, "max"));
        for (int c = min; c <= max; ++c) sheet.widths[c - 1] = std::stod(Attribute(a, "width"));
    }

    std::smatch found;
    const std::regex fitRe("<pageSetUpPr ([^>]*)/>");
    if (std::regex_search(sheetXml, found, fitRe)) {
        const std::string fit = Attribute(found[1].str(), "fitToPage");
        sheet.page.fitToPage = fit == "1" || fit == "true";
    }
    const std::regex setupRe("<pageSetup ([^>]*)/>");
    if (std::regex_search(sheetXml, found, setupRe)) {
        const std::string a = found[1].str();
        auto integer = [&a](const char* name, int otherwise) {
            const std::string value = Attribute(a, name);
            return value.empty() ? otherwise : std::stoi(value);
        };
        sheet.page.paperSize = integer("paperSize", 1);
        sheet.page.fitToWidth = integer("fitToWidth", 1);
        sheet.page.fitToHeight = integer("fitToHeight", 1);
        const std::string orientation = Attribute(a, "orientation");
        if (!orientation.empty()) sheet.page.orientation = orientation;
    }
    const std::regex breaksRe("<rowBreaks[^>]*>([\\s\\S]*?)</rowBreaks>");
    if (std::regex_search(sheetXml, found, breaksRe)) {
        const std::string all = found[1].str();
        const std::regex brkRe("<brk ([^>]*)/>");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), brkRe);
             it != std::sregex_iterator(); ++it)
            sheet.page.rowBreaks.push_back(std::stoi(Attribute((*it)[1].str(), "id")));
    }

    const std::string stylesXml = ZipPart(file, "xl/styles.xml");
    const std::regex fmtRe("<numFmt ([^>]*)/>");
    for (auto it = std::sregex_iterator(stylesXml.begin(), stylesXml.end(), fmtRe);
         it != std::sregex_iterator(); ++it) {
        const std::string a = (*it)[1].str();
        sheet.numFmts[std::stoi(Attribute(a, "numFmtId"))] =
            XmlUnescape(Attribute(a, "formatCode"));
    }
    std::smatch section;
    const std::regex bordersRe("<borders[^>]*>([\\s\\S]*?)</borders>");
    if (std::regex_search(stylesXml, section, bordersRe)) {
        const std::string all = section[1].str();
        const std::regex borderRe("<border>([\\s\\S]*?)</border>|<border/>");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), borderRe);
             it != std::sregex_iterator(); ++it) {
            const std::string b = (*it)[1].str();
            XlsxBorder border;
            auto side = [&b](const std::string& name) {
                std::smatch m;
                const std::regex re("<" + name + " style=\"([^\"]*)\"");
                return std::regex_search(b, m, re) ? m[1].str() : std::string();
            };
            border.left = side("left");
            border.right = side("right");
            border.top = side("top");
            border.bottom = side("bottom");
            sheet.borders.push_back(border);
        }
    }
    const std::regex xfsRe("<cellXfs[^>]*>([\\s\\S]*?)</cellXfs>");
    if (std::regex_search(stylesXml, section, xfsRe)) {
        const std::string all = section[1].str();
        const std::regex xfRe("<xf ([^>]*?)/?>");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), xfRe);
             it != std::sregex_iterator(); ++it) {
            const std::string a = (*it)[1].str();
            XlsxStyle style;
            const std::string border = Attribute(a, "borderId");
            const std::string fmt = Attribute(a, "numFmtId");
            style.borderId = border.empty() ? 0 : std::stoi(border);
            style.numFmtId = fmt.empty() ? 0 : std::stoi(fmt);
            sheet.styles.push_back(style);
        }
    }
    return sheet;
}
