// Every kind of file a run can be written to, in one list. The terminal program's options, the
// save dialog of "Отчёт" and the README's table of outputs are all made from it: a new format is
// one unit that writes a run's record (run_record.h) and one row here.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quarvex/outputs/run_stream.h"
#include "quarvex/run/run_record.h"

// Why a run was not written.
struct COutputFault {
    // The run has nothing of this kind to write (a disabled "Excel" button): a refused request,
    // not a failure of the file.
    bool m_bNothingToWrite = false;
    std::string m_strText;  // English, fit for a message box: "Cannot write the handout …"
};

// A file output written as the run goes (run_stream.h), into a scratch file that goes to its place
// whole at the end; Fault() says, once it has ended, why the file was not written.
class COutputStream : public CRunStream {
public:
    virtual const std::optional<COutputFault>& Fault() const = 0;
};

struct COutputFormat {
    const char* m_szOption;  // the terminal program's option: "--latex"
    const char*
        m_szValueName;     // what the option takes, for its refusal: "the name of the LaTeX file"
    const char* m_szHelp;  // its line in --help
    const char* m_szWhat;  // what it writes, for the README: "the handout as a LaTeX file"
    // The extensions of its files, without the dot, the usual one first ("html", "htm").
    std::vector<const char*> m_extensions;
    // Its entry in the save dialog of "Отчёт" ("LaTeX"), and how the dialog's refusal of another
    // extension names it ("файл LaTeX (.tex)"), both in Russian and shown translated (the README
    // keeps the Russian); nullptr when the dialog does not offer it.
    const char* m_szDialogName;
    const char* m_szDialogKind;
    // The entry the save dialog starts with.
    bool m_bDialogDefault;
    // It shows the problem as typed, which the run's record keeps only when asked to.
    bool m_bShowsTypedProblem;
    // Writes the run so far into the file at `path` through WriteOutputFile (output_file.h): a
    // regular file is replaced only once the new one is whole, and a fault leaves it as it was.
    std::optional<COutputFault> (*m_write)(const std::string& path, const CRunRecord& run);
    // The same file, written as the run goes.
    std::unique_ptr<COutputStream> (*m_open)(const std::string& path);
};

// The formats in the order the terminal program writes them.
std::span<const COutputFormat> OutputFormats();

// The format the save dialog of "Отчёт" takes for a file name, by its extension in any case;
// nothing for a name it does not take.
const COutputFormat* DialogFormatOf(const std::string& path);

// The filter of that save dialog: its default format first, "Веб-страница (*.html)|*.html|…||".
std::string DialogFilter();
// The extension the save dialog adds to a name without one: the default format's.
const char* DialogDefaultExtension();
// The box text when the name given to that dialog has none of its extensions.
std::string DialogKindText();

// The row of the README's table of outputs for a format.
std::string ReadmeRow(const COutputFormat& format);
