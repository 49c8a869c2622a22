#include "quarvex/outputs/output_formats.h"

#include <array>

#include "quarvex/files/output_file.h"
#include "quarvex/files/utf8.h"
#include "quarvex/outputs/handout_document.h"
#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/workbook.h"

namespace {

std::optional<COutputFault> WriteWorkbook(const std::string& path, const CRunRecord& run) {
    if (!run.IsExportEnabled() || run.ExportedSnapshots().empty())
        return COutputFault{true,
                            "the \"Excel\" button is disabled at the end of these presses "
                            "(\"Результат\" disables it), so there is no workbook to write"};
    if (CWorkbookResult written = WriteRunWorkbook(path, run); !written)
        return COutputFault{false, std::move(written.m_strError)};
    return std::nullopt;
}

std::optional<COutputFault> WriteHandout(const std::string& path, const std::string& bytes) {
    if (const std::optional<COutputFileFault> fault = WriteOutputFile(path, bytes))
        return COutputFault{false, "Cannot write the handout " + EscapedText(path) + ": " +
                                       OutputFileFaultReason(*fault)};
    return std::nullopt;
}

std::optional<COutputFault> WriteLatex(const std::string& path, const CRunRecord& run) {
    return WriteHandout(path, HandoutLatex(MakeHandout(run)));
}

std::optional<COutputFault> WriteHtml(const std::string& path, const CRunRecord& run) {
    return WriteHandout(path, HandoutHtml(MakeHandout(run)));
}

const std::array<COutputFormat, 3> kFormats{{
    {"--xlsx", "the name of the workbook", "also write the workbook the \"Excel\" button would write",
     "the workbook of the \"Excel\" button: every recorded tableau, and the sensitivity report at "
     "an optimum",
     {"xlsx"}, nullptr, nullptr, false, false, WriteWorkbook},
    {"--latex", "the name of the LaTeX file",
     "also write the handout of the run as a LaTeX file (pdflatex)",
     "the handout of the run as a LaTeX file for pdflatex", {"tex"}, "LaTeX",
     "файл LaTeX (.tex)", false, true, WriteLatex},
    {"--html", "the name of the web page",
     "also write the handout of the run as a web page to read or print",
     "the handout of the run as a web page to read or print", {"html", "htm"}, "Веб-страница",
     "веб-страница (.html)", true, true, WriteHtml},
}};

std::string Lower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The dialog's formats, its default first, then in the list's order.
std::vector<const COutputFormat*> DialogFormats() {
    std::vector<const COutputFormat*> out;
    for (const bool first : {true, false})
        for (const COutputFormat& format : kFormats)
            if (format.m_szDialogName != nullptr && format.m_bDialogDefault == first)
                out.push_back(&format);
    return out;
}

}  // namespace

std::span<const COutputFormat> OutputFormats() { return kFormats; }

const COutputFormat* DialogFormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    const std::string ext = Lower(path.substr(dot + 1));
    for (const COutputFormat* format : DialogFormats())
        for (const char* known : format->m_extensions)
            if (ext == known) return format;
    return nullptr;
}

std::string DialogFilter() {
    std::string filter;
    for (const COutputFormat* format : DialogFormats()) {
        const std::string pattern = std::string("*.") + format->m_extensions.front();
        filter += std::string(format->m_szDialogName) + " (" + pattern + ")|" + pattern + "|";
    }
    return filter + "|";
}

const char* DialogDefaultExtension() { return DialogFormats().front()->m_extensions.front(); }

std::string DialogKindText() {
    const std::vector<const COutputFormat*> formats = DialogFormats();
    std::string kinds;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) kinds += i + 1 == formats.size() ? " или " : ", ";
        kinds += formats[i]->m_szDialogKind;
    }
    return "Отчёт сохраняется как " + kinds + ": укажите одно из этих расширений";
}

std::string ReadmeRow(const COutputFormat& format) {
    std::string extensions;
    for (const char* ext : format.m_extensions)
        extensions += (extensions.empty() ? "`." : ", `.") + std::string(ext) + "`";
    std::string window = format.m_szDialogName != nullptr
                             ? std::string("\"Отчёт\" (") + format.m_szDialogName + ")"
                             : std::string("\"Excel\"");
    return "| `" + std::string(format.m_szOption) + " OUT` | " + extensions + " | " + window +
           " | " + format.m_szWhat + " |";
}
