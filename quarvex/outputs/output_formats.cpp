/*
 * Holds the table of output formats and derives from it what the save dialog and the README say.
 * Each row can reach its file in two ways: a stream fed while the run goes, or a finished record
 * replayed through that same stream. The workbook stream gathers exported snapshots, while both
 * handout formats share one stream that collects its body in a scratch file. Either stream settles
 * success or failure in End and keeps the fault for its owner to read afterwards. The dialog
 * functions share one ordered list, so the filter, the default extension and the refusal text
 * agree.
 */
#include "quarvex/outputs/output_formats.h"

#include <array>

#include "quarvex/files/output_file.h"
#include "quarvex/outputs/handout_document.h"
#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/outputs/workbook.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

// The workbook: each snapshot "Excel" exports goes into it as it comes; whether there is a
// workbook to write at all is known only at the end ("Результат" disables the button).
class CWorkbookStream : public COutputStream {
public:
    explicit CWorkbookStream(std::string path) : m_strPath(std::move(path)) {}
    void Begin(const CRunRecord& run) override {
        // The workbook needs the problem's sizes, known only once the run has opened, hence the
        // optional. Table and End use it without a check, so Begin has to come first.
        m_workbook.emplace(m_strPath, run.Store().m_nEquations, run.Store().m_nColumns);
    }
    void Table(const CRunRecord& run, std::size_t t) override {
        if (run.Shown()[t].m_bExported) {
            m_workbook->Add(*run.Shown()[t].m_grid);
            ++m_nAdded;
        }
    }
    void End(const CRunRecord& run) override {
        // The button may be off although snapshots were added, or on with none exported. Either
        // way the gathered workbook is dropped without Finish, and the fault is marked as nothing
        // to write rather than as a failed file.
        if (!run.IsExportEnabled() || m_nAdded == 0) {
            m_workbook.reset();
            // The button that disables it is named as the window names it.
            m_fault =
                COutputFault{true, std::string("the \"Excel\" button is disabled at the end of "
                                               "these presses (\"") +
                                       lp::texts::Tr("Результат") +
                                       "\" disables it), so there is no workbook to write"};
            return;
        }
        // Declared outside the if because Finish receives a pointer to it; a run without a report
        // passes null.
        std::optional<CSensitivityTables> analysis;
        if (const std::optional<CSensitivity>& report = run.Sensitivity())
            analysis = SensitivityTables(run.Store(), run.NumberMode(), *report);
        CWorkbookResult written = m_workbook->Finish(analysis ? &*analysis : nullptr);
        m_workbook.reset();
        if (!written) m_fault = COutputFault{false, std::move(written.m_strError)};
    }
    const std::optional<COutputFault>& Fault() const override { return m_fault; }

private:
    std::string m_strPath;
    std::optional<CSnapshotWorkbook> m_workbook;
    std::size_t m_nAdded = 0;
    std::optional<COutputFault> m_fault;
};

// A handout: made a block at a time into a scratch file, which goes to its place at the end (the
// LaTeX file with its preamble before it).
class CHandoutStream : public COutputStream {
public:
    CHandoutStream(std::string path, bool latex) : m_strPath(std::move(path)) {
        // The callback keeps this, so the stream must stay at one address; the factories below
        // create it on the heap.
        auto write = [this](std::string& piece) { m_scratch.Append(piece); };
        if (latex) {
            auto writer = std::make_unique<CLatexWriter>(write);
            // m_writer owns the writer through its base type. This second pointer keeps Preamble()
            // within reach, and being null for HTML it also tells End that no preamble is due.
            m_latex = writer.get();
            m_writer = std::move(writer);
        } else {
            m_writer = std::make_unique<CHtmlWriter>(write);
        }
        // The maker works on the writer by reference; m_writer is declared before m_maker and so
        // is destroyed after it.
        m_maker = std::make_unique<CHandoutMaker>(*m_writer);
    }
    void Begin(const CRunRecord& run) override { m_maker->Begin(run); }
    void Table(const CRunRecord& run, std::size_t t) override { m_maker->Table(run, t); }
    void End(const CRunRecord& run) override {
        // The maker ends first: it can still send pieces to the scratch file, and the LaTeX
        // preamble depends on the finished body.
        m_maker->End(run);
        std::optional<COutputFileFault> fault;
        // A failed flush skips the copy altogether, so an incomplete body never goes to the
        // destination.
        if (const int error = m_scratch.Flush(); error != 0)
            fault = COutputFileFault{COutputFileFault::Kind::System, error};
        else
            fault = WriteOutputFileFrom(m_strPath, m_scratch.Descriptor(),
                                        m_latex != nullptr ? m_latex->Preamble() : std::string());
        if (fault)
            m_fault = COutputFault{false, "Cannot write the handout " + EscapedText(m_strPath) +
                                              ": " + OutputFileFaultReason(*fault)};
    }
    const std::optional<COutputFault>& Fault() const override { return m_fault; }

private:
    std::string m_strPath;
    CScratchOutput m_scratch;
    std::unique_ptr<CHandoutSink> m_writer;
    CLatexWriter* m_latex = nullptr;
    std::unique_ptr<CHandoutMaker> m_maker;
    std::optional<COutputFault> m_fault;
};

// The factories are named functions so that each can serve both as m_open and as the template
// argument of WriteWhole.
std::unique_ptr<COutputStream> OpenWorkbook(const std::string& path) {
    return std::make_unique<CWorkbookStream>(path);
}
std::unique_ptr<COutputStream> OpenLatex(const std::string& path) {
    return std::make_unique<CHandoutStream>(path, true);
}
std::unique_ptr<COutputStream> OpenHtml(const std::string& path) {
    return std::make_unique<CHandoutStream>(path, false);
}

// A whole record written through the format's stream.
template <std::unique_ptr<COutputStream> (*Open)(const std::string&)>
std::optional<COutputFault> WriteWhole(const std::string& path, const CRunRecord& run) {
    // The factory is a template parameter because m_write is a plain function pointer with no room
    // for state. The returned fault is a copy, made before the stream is destroyed.
    const std::unique_ptr<COutputStream> stream = Open(path);
    WriteRecord(run, *stream);
    return stream->Fault();
}

// Rows are filled by position, in the order of COutputFormat's fields. A null dialog name keeps a
// format out of the dialog, and one row is marked as its default. Names wrapped in N_ stay Russian
// here and are translated where they are shown.
const std::array<COutputFormat, 3> kFormats{{
    {"--xlsx",
     "the name of the workbook",
     "also write the workbook the \"Excel\" button would write",
     "the workbook of the \"Excel\" button: every recorded tableau, and the sensitivity report at "
     "an optimum",
     {"xlsx"},
     nullptr,
     nullptr,
     false,
     false,
     WriteWhole<OpenWorkbook>,
     OpenWorkbook},
    {"--latex",
     "the name of the LaTeX file",
     "also write the handout of the run as a LaTeX file (pdflatex)",
     "the handout of the run as a LaTeX file for pdflatex",
     {"tex"},
     "LaTeX",
     lp::texts::N_("файл LaTeX (.tex)"),
     false,
     true,
     WriteWhole<OpenLatex>,
     OpenLatex},
    {"--html",
     "the name of the web page",
     "also write the handout of the run as a web page to read or print",
     "the handout of the run as a web page to read or print",
     {"html", "htm"},
     lp::texts::N_("Веб-страница"),
     lp::texts::N_("веб-страница (.html)"),
     true,
     true,
     WriteWhole<OpenHtml>,
     OpenHtml},
}};

std::string Lower(std::string text) {
    // Only ASCII letters change, whatever the locale; the bytes of a UTF-8 name pass through
    // untouched.
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The dialog's formats, its default first, then in the list's order.
std::vector<const COutputFormat*> DialogFormats() {
    // Two passes over the table: the first takes the default, the second the others. With the rows
    // above this gives --html, then --latex; --xlsx has no dialog name. The pointers lead into
    // kFormats and stay valid after the list is gone.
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
    // A slash after the last dot means the dot belongs to a directory: "runs.v2/plan" has no
    // extension, while "plan.HTM" yields "htm" and finds the web page.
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
        // Just the first extension goes into the filter, so "*.htm" is not listed although
        // DialogFormatOf accepts it. The LaTeX entry becomes "LaTeX (*.tex)|*.tex|".
        const std::string pattern = std::string("*.") + format->m_extensions.front();
        filter += std::string(lp::texts::Tr(format->m_szDialogName)) + " (" + pattern + ")|" +
                  pattern + "|";
    }
    // Each entry already ends with a bar; one more makes the double bar that closes the list.
    return filter + "|";
}

// Needs at least one format with a dialog name. The result points to a string literal, so it
// outlives the temporary list.
const char* DialogDefaultExtension() { return DialogFormats().front()->m_extensions.front(); }

std::string DialogKindText() {
    const std::vector<const COutputFormat*> formats = DialogFormats();
    std::string kinds;
    // The sentence grows from the left, the text so far going in as %1. Two kinds give "A или B";
    // three would give "A, B" and then "A, B или C".
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const char* kind = lp::texts::Tr(formats[i]->m_szDialogKind);
        kinds = i == 0 ? std::string(kind)
                       : lp::texts::Fill(
                             i + 1 == formats.size() ? lp::texts::Tr("%1 или %2") : "%1, %2",
                             {kinds, kind});
    }
    return lp::texts::Fill(
        lp::texts::Tr("Отчёт сохраняется как %1: укажите одно из этих расширений"), {kinds});
}

std::string ReadmeRow(const COutputFormat& format) {
    std::string extensions;
    // An empty text marks the first extension, which takes no comma: html and htm give "`.html`,
    // `.htm`".
    for (const char* ext : format.m_extensions)
        extensions += (extensions.empty() ? "`." : ", `.") + std::string(ext) + "`";
    // The dialog name is used without Tr, so the row does not depend on the chosen language. A
    // format outside the dialog is credited to the "Excel" button.
    std::string window = format.m_szDialogName != nullptr
                             ? std::string("\"Отчёт\" (") + format.m_szDialogName + ")"
                             : std::string("\"Excel\"");
    return "| `" + std::string(format.m_szOption) + " OUT` | " + extensions + " | " + window +
           " | " + format.m_szWhat + " |";
}
