// Captions an attacker or a careless user may type, through every output of the programs, each
// read back by a real reader: the picture's SVG by an XML parser and by a headless chromium (which
// must run nothing), its PNG by Qt's reader, the JSON of quarvex-solve by a JSON parser, every
// part of the workbook by an XML parser, the LaTeX handout by pdflatex with its default
// shell-escape setting (nothing read, nothing run, every face a Type 1 font), the web page by
// chromium (nothing run), and the problem file written and read again. Each must carry the
// caption as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/problem/problem_file.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

struct HostileCaption {
    const char* name;
    std::string caption;  // no blanks: it is one word of a problem file
};

void PrintTo(const HostileCaption& c, std::ostream* out) { *out << c.name; }

// A script that ran marks the document; the test looks for the mark, an attribute of its root
// (the caption's own text holds the name too).
const std::string kMark = "document.documentElement.setAttribute('data-ran','1')";
const std::string kMarked = "data-ran=\"1\"";

const fs::path kOut = fs::path(LP_BINARY_DIR) / "hostile_captions";

std::vector<HostileCaption> Captions() {
    return {
        {"script", "<script>alert(1)</script>&R&D"},
        {"script_that_marks", "<script>" + kMark + "</script>"},
        {"image_that_marks", "<img/src=x/onerror=" + kMark + ">"},
        {"svg_script_that_marks", "<svg/onload=" + kMark + ">"},
        {"less_than", "a<b"},
        {"quotes", "\"'"},
        {"control_characters",
         "a\x01\x1b[31m\x7f"
         "b"},
        {"backtick", "`x`"},
        {"tex_input", "\\input{/etc/passwd}"},
        {"tex_shell", "\\immediate\\write18{touch\\space" + (kOut / "ran").string() + "}"},
        // A command that pdflatex's default (restricted) shell escape allows, and logs.
        {"tex_allowed_shell", "\\immediate\\write18{kpsewhich\\space\\jobname.tex}"},
        {"tex_specials", "%#^^41~_}{$x$"},
        {"shell", "$(rm)"},
        {"formula", "=1+1"},
        {"cdata_end_and_entities", "]]>&amp;&#x3c;"},
    };
}

using lp_test::OnPath;
using lp_test::Quoted;
using lp_test::ReadAll;

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The caption as the outputs draw and print it: without its control characters.
std::string Visible(const std::string& caption) {
    std::string out;
    for (const char ch : caption)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) out += ch;
    return out;
}

// The caption as a browser writes a text node of it back.
std::string AsHtmlText(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else
            out += ch;
    }
    return out;
}

// A whole XML document parsed: the texts of the elements named `element` (all when empty), or
// the parser's error.
struct XmlRead {
    std::string error;
    std::vector<std::string> texts;
    int elements = 0;  // elements named `counted`
};

XmlRead ParseXml(const std::string& bytes, const QString& element = {},
                 const QString& counted = {}) {
    XmlRead read;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (!counted.isEmpty() && xml.name() == counted) ++read.elements;
        if (!element.isEmpty() && xml.name() == element)
            read.texts.push_back(
                xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
    }
    if (xml.hasError())
        read.error = xml.errorString().toStdString() + " at line " +
                     std::to_string(xml.lineNumber()) + ", column " +
                     std::to_string(xml.columnNumber());
    return read;
}

bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// A text with every run of blanks and line ends made one blank.
std::string OneLine(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    return out;
}

// The shared strings of an .xlsx as a reader takes them: _xHHHH_ is the character HHHH.
std::string XlsxText(const std::string& stored) {
    std::string out;
    static const std::regex code("_x([0-9A-Fa-f]{4})_");
    std::sregex_iterator it(stored.begin(), stored.end(), code), end;
    std::size_t at = 0;
    for (; it != end; ++it) {
        out += stored.substr(at, static_cast<std::size_t>(it->position()) - at);
        out += static_cast<char>(std::stoi((*it)[1].str(), nullptr, 16));
        at = static_cast<std::size_t>(it->position() + it->length());
    }
    return out + stored.substr(at);
}

// The document as chromium has it once loaded and its scripts, if any, have run.
std::string ChromiumDom(const fs::path& file, const fs::path& dir) {
    std::string chromium = "timeout 120 chromium --headless --disable-gpu ";
    if (::geteuid() == 0) chromium += "--no-sandbox ";
    const fs::path dom = dir / (file.filename().string() + ".dom");
    chromium += "--disable-background-networking --no-first-run --user-data-dir=" +
                Quoted(dir / "chromium-profile") + " --dump-dom " +
                Quoted("file://" + file.string()) + " >" + Quoted(dom) + " 2>" +
                Quoted(dir / "chromium.out");
    EXPECT_EQ(std::system(chromium.c_str()), 0) << ReadAll(dir / "chromium.out");
    fs::remove_all(dir / "chromium-profile");
    return ReadAll(dom);
}

const std::string kProblem = "2 2\n4 2 <= 60\n2 4 <= 48\nmax\n8 6\n";

class HostileCaptions : public ::testing::TestWithParam<HostileCaption> {};

TEST_P(HostileCaptions, EveryOutputReadsBackWithTheCaptionAsText) {
    const bool tools = LP_CHECK_HANDOUTS != 0;
    if (tools) {
        for (const char* tool : {"pdflatex", "pdftotext", "pdffonts", "chromium", "unzip"})
            ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/bootstrap.sh installs it";
    }
    const HostileCaption& c = GetParam();
    const std::string visible = Visible(c.caption);
    const fs::path dir = kOut / c.name;
    fs::remove_all(dir);
    fs::remove(kOut / "ran");
    fs::create_directories(dir);
    const fs::path problem = dir / "problem.txt";
    WriteAll(problem, kProblem + c.caption + " y b\n");

    // The problem file, written again and read back, keeps the caption.
    std::variant<CTypedProblem, CProblemFileFault> read =
        ReadProblemFile(problem.string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read))
        << std::get<CProblemFileFault>(read).m_strMessage;
    ASSERT_FALSE(std::get<CTypedProblem>(read).m_columnCaptions.empty());
    EXPECT_EQ(std::get<CTypedProblem>(read).m_columnCaptions[0], c.caption);
    const fs::path saved = dir / "saved.txt";
    ASSERT_FALSE(WriteProblemFile(saved.string(), std::get<CTypedProblem>(read)));
    read = ReadProblemFile(saved.string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read));
    EXPECT_EQ(std::get<CTypedProblem>(read).m_columnCaptions,
              (std::vector<std::string>{c.caption, "y", "b"}));

    const fs::path xlsx = dir / "run.xlsx", tex = dir / "run.tex", html = dir / "run.html";
    const CProgramRun solved =
        RunProgram(QUARVEX_SOLVE, {"--json", "--xlsx", xlsx.string(), "--latex", tex.string(),
                                   "--html", html.string(), problem.string()});
    ASSERT_EQ(solved.m_nStatus, 0) << solved.m_strErr;

    // JSON: the header of the first table holds the caption as typed.
    const nlohmann::json json = nlohmann::json::parse(solved.m_strOut);
    EXPECT_EQ(json["tableaux"][0][0][2], c.caption);

    const fs::path svg = dir / "picture.svg", png = dir / "picture.png";
    for (const fs::path& picture : {svg, png}) {
        const CProgramRun plotted = RunProgram(QUARVEX_PLOT, {problem.string(), picture.string()});
        ASSERT_EQ(plotted.m_nStatus, 0) << plotted.m_strErr;
    }
    // SVG: well-formed, the description and a text element carry the caption, no script.
    const std::string svgBytes = ReadAll(svg);
    const XmlRead desc = ParseXml(svgBytes, QStringLiteral("desc"), QStringLiteral("script"));
    EXPECT_EQ(desc.error, "");
    EXPECT_EQ(desc.elements, 0);
    EXPECT_TRUE(AnyContains(desc.texts, visible)) << svgBytes.substr(0, 600);
    EXPECT_TRUE(AnyContains(ParseXml(svgBytes, QStringLiteral("text")).texts, visible));
    // PNG: Qt reads it, and no chunk of metadata carries the caption.
    EXPECT_FALSE(QImage(QString::fromStdString(png.string())).isNull());
    const std::string pngBytes = ReadAll(png);
    ASSERT_EQ(pngBytes.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    for (std::size_t at = 8; at + 12 <= pngBytes.size();) {
        const auto byte = [&](std::size_t k) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(pngBytes[at + k]));
        };
        const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const std::string type = pngBytes.substr(at + 4, 4);
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            EXPECT_EQ(pngBytes.substr(at + 8, length).find(visible), std::string::npos) << type;
        }
        at += 12 + length;
    }
    if (!tools) return;

    // Workbook: every part well-formed XML, the caption a string, never a formula.
    const fs::path parts = dir / "xlsx";
    ASSERT_EQ(std::system(("unzip -q -o " + Quoted(xlsx) + " -d " + Quoted(parts)).c_str()), 0);
    std::vector<std::string> strings;
    for (const auto& entry : fs::recursive_directory_iterator(parts)) {
        if (!entry.is_regular_file()) continue;
        const std::string part = fs::relative(entry.path(), parts).string();
        const XmlRead xml =
            ParseXml(ReadAll(entry.path()), QStringLiteral("t"), QStringLiteral("f"));
        EXPECT_EQ(xml.error, "") << part;
        EXPECT_EQ(xml.elements, 0) << part << ": a formula";
        // The texts of the cells: shared strings, or strings written in the cells themselves
        // (the workbook is written in the library's constant-memory mode).
        if (part == "xl/sharedStrings.xml" || part.rfind("xl/worksheets/", 0) == 0)
            for (const std::string& text : xml.texts) strings.push_back(XlsxText(text));
    }
    EXPECT_NE(std::find(strings.begin(), strings.end(), c.caption), strings.end());

    // LaTeX: compiles with pdflatex as it is installed, reads nothing, runs nothing, prints the
    // caption from Type 1 faces.
    const std::string latex = "cd " + Quoted(dir) +
                              " && pdflatex -halt-on-error -interaction=nonstopmode run.tex "
                              ">pdflatex.out 2>&1";
    ASSERT_EQ(std::system(latex.c_str()), 0) << ReadAll(dir / "run.log");
    EXPECT_FALSE(fs::exists(kOut / "ran"));
    const std::string log = ReadAll(dir / "run.log");
    EXPECT_EQ(log.find("/etc/passwd"), std::string::npos) << log;
    EXPECT_EQ(log.find("runsystem"), std::string::npos) << log;
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 " + Quoted(dir / "run.pdf") + " " +
                           Quoted(dir / "run.txt"))
                              .c_str()),
              0);
    const std::string printed = OneLine(ReadAll(dir / "run.txt"));
    EXPECT_NE(printed.find(visible), std::string::npos) << printed;
    EXPECT_EQ(printed.find("root:"), std::string::npos);
    ASSERT_EQ(
        std::system(
            ("pdffonts " + Quoted(dir / "run.pdf") + " >" + Quoted(dir / "fonts.txt")).c_str()),
        0);
    EXPECT_EQ(ReadAll(dir / "fonts.txt").find("Type 3"), std::string::npos)
        << ReadAll(dir / "fonts.txt");

    // The web page: nothing runs, the caption is text.
    const std::string page = ChromiumDom(html, dir);
    EXPECT_NE(page.find("</html>"), std::string::npos) << page;
    EXPECT_EQ(page.find(kMarked), std::string::npos);
    EXPECT_NE(page.find(AsHtmlText(visible)), std::string::npos);

    // The picture in a browser: an SVG document, not the page of a parse error; nothing runs.
    const std::string drawn = ChromiumDom(svg, dir);
    EXPECT_EQ(drawn.rfind("<svg", 0), 0u) << drawn.substr(0, 600);
    EXPECT_EQ(drawn.find("error on line"), std::string::npos) << drawn.substr(0, 600);
    EXPECT_EQ(drawn.find(kMarked), std::string::npos);
    EXPECT_NE(drawn.find(AsHtmlText(visible)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Captions, HostileCaptions, ::testing::ValuesIn(Captions()),
                         [](const ::testing::TestParamInfo<HostileCaption>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
