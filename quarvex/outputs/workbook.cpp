#include "quarvex/outputs/workbook.h"

#include "quarvex/outputs/workbook_library.h"

#include <xlsxwriter.h>

#include "quarvex/files/output_file.h"
#include "quarvex/files/utf8.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Limits of an .xlsx worksheet.
constexpr long long kSheetRows = 1048576;
constexpr long long kSheetColumns = 16384;

// Advance of one character in widths of the digit zero of the spreadsheet's default font
// (a proportional sans-serif face): digits are 1, punctuation narrower, capitals wider.
double CharacterWidth(char32_t cp) {
    switch (cp) {
        case U'.':
        case U',':
        case U':':
        case U';':
        case U'\'':
        case U'!':
        case U'|':
        case U'i':
        case U'l':
        case U'j':
        case U'I': return 0.5;
        case U' ': return 0.45;
        case U'/':
        case U'-':
        case U'(':
        case U')':
        case U'f':
        case U't':
        case U'r': return 0.75;
        case U'M':
        case U'W':
        case U'm':
        case U'w':
        case U'М':
        case U'Ш':
        case U'Щ':
        case U'Ж':
        case U'Ю':
        case U'Ы':
        case U'ш':
        case U'щ':
        case U'ж':
        case U'ю':
        case U'ы':
        case U'м': return 1.6;
        default: break;
    }
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'А' && cp <= U'Я') || cp == U'Ё') {
        return 1.3;
    }
    return 1.0;
}

std::string Reason(lxw_error error) { return lxw_strerror(error); }

CWorkbookResult Refused(const std::string& path, const std::string& reason) {
    return CWorkbookResult{false, "Cannot write the workbook " + path + ": " + reason};
}

// While it lives, standard error goes nowhere: the library prints its own line for a failure that
// the caller reports in its own words.
class CQuietStandardError {
public:
    CQuietStandardError() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~CQuietStandardError() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    CQuietStandardError(const CQuietStandardError&) = delete;
    CQuietStandardError& operator=(const CQuietStandardError&) = delete;

private:
    int m_saved = -1;
};

// The private file the library writes the workbook to, in the temporary folder. The library
// takes a file name, so the file gets one that the library can open it by; where the system allows
// it, that is /proc/self/fd/N of a file without a name of its own (made nameless, or its name
// removed as soon as it is open), so that nothing is left behind however the program ends. Only
// where /proc is missing does it keep a name of its own until it is read back.
class CScratchFile {
public:
    CScratchFile() = default;
    ~CScratchFile() { Remove(); }
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    // Makes the file in `folder`; false with errno set when it cannot be made.
    bool Open(const std::string& folder) {
        m_fd = OpenUnnamedFile(folder, O_RDWR | O_EXCL, 0600);
        if (m_fd >= 0) {
            m_strPath = DescriptorPath(m_fd);
            if (!m_strPath.empty()) return true;
            ::close(m_fd);  // no way to open it again by a name: the library needs a named one
            m_fd = -1;
        } else if (!IsNoUnnamedFile(errno)) {
            return false;
        }
        m_strNamed = (std::filesystem::path(folder) / "quarvex-workbook-XXXXXX").string();
        m_fd = ::mkostemp(m_strNamed.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_strNamed.clear();
            return false;
        }
        m_strPath = DescriptorPath(m_fd);
        if (m_strPath.empty()) {
            m_strPath = m_strNamed;
        } else {
            ::unlink(m_strNamed.c_str());
            m_strNamed.clear();
        }
        return true;
    }

    // The name the library writes the workbook to.
    const std::string& Path() const { return m_strPath; }

    // The whole contents the library wrote, or nothing when they cannot be read; the file is gone
    // afterwards, before the contents are written anywhere else.
    std::optional<std::string> TakeContents() {
        std::optional<std::string> bytes(std::in_place);
        char buffer[65536];
        for (;;) {
            const ssize_t got =
                ::pread(m_fd, buffer, sizeof buffer, static_cast<off_t>(bytes->size()));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                bytes.reset();
                break;
            }
            if (got == 0) break;
            bytes->append(buffer, static_cast<std::size_t>(got));
        }
        Remove();
        return bytes;
    }

private:
    void Remove() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (!m_strNamed.empty()) ::unlink(m_strNamed.c_str());
        m_strNamed.clear();
    }

    int m_fd = -1;
    std::string m_strPath;
    std::string m_strNamed;  // the file's own name, while it has one
};

// Writes blocks of texts into one worksheet and keeps the width each column needs.
struct CSheetWriter {
    lxw_worksheet* sheet;
    lxw_format* titleFormat;
    lxw_format* textFormat;
    std::vector<double> widths;

    // A block at zero-based row top: the title in column A and blank bordered cells beside it up
    // to `columns`, then the rows, every text in a text-formatted cell.
    lxw_error Block(lxw_row_t top, const std::string& title, const CSnapshot& rows,
                    lxw_col_t columns) {
        if (widths.size() < columns) widths.resize(columns, 0.0);
        lxw_error error = worksheet_write_string(sheet, top, 0, title.c_str(), titleFormat);
        widths[0] = std::max(widths[0], SpreadsheetTextWidth(title));
        for (lxw_col_t c = 1; c < columns && error == LXW_NO_ERROR; ++c) {
            error = worksheet_write_blank(sheet, top, c, titleFormat);
        }
        std::string text;
        for (std::size_t r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r) {
            const CSnapshotRowView row = rows[r];
            if (widths.size() < row.size()) widths.resize(row.size(), 0.0);
            for (std::size_t c = 0; c < row.size() && error == LXW_NO_ERROR; ++c) {
                // An empty text becomes a blank cell with the text format: the library stores no
                // empty strings, and the cell still takes what is typed into it as text. The
                // library reads a text up to its end mark, which a snapshot's texts lack.
                text.assign(row[c]);
                error = worksheet_write_string(sheet, static_cast<lxw_row_t>(top + 1 + r),
                                               static_cast<lxw_col_t>(c), text.c_str(), textFormat);
                widths[c] = std::max(widths[c], SpreadsheetTextWidth(text));
            }
        }
        return error;
    }

    lxw_error FitColumns() {
        lxw_error error = LXW_NO_ERROR;
        for (std::size_t c = 0; c < widths.size() && error == LXW_NO_ERROR; ++c) {
            if (widths[c] > 0.0) {
                error = worksheet_set_column(sheet, static_cast<lxw_col_t>(c),
                                             static_cast<lxw_col_t>(c), std::min(widths[c], 255.0),
                                             nullptr);
            }
        }
        return error;
    }
};

lxw_col_t TableWidth(const CSnapshot& table) {
    std::size_t width = 0;
    for (const CSnapshotRowView row : table) width = std::max(width, row.size());
    return static_cast<lxw_col_t>(width);
}

// The last worksheet: the two tables of the sensitivity report and the note of a degenerate
// optimum (layout in workbook.h). The note is left out of the column widths: it may run on over
// the empty cells to its right.
lxw_error WriteSensitivitySheet(lxw_worksheet* sheet, lxw_format* titleFormat,
                                lxw_format* textFormat, const CSensitivityTables& tables) {
    CSheetWriter writer{sheet, titleFormat, textFormat, {}};
    lxw_row_t top = 1;
    lxw_error error = writer.Block(top, kConstraintsTitle, tables.m_constraints,
                                   TableWidth(tables.m_constraints));
    top += static_cast<lxw_row_t>(tables.m_constraints.size()) + 2;
    if (error == LXW_NO_ERROR)
        error =
            writer.Block(top, kVariablesTitle, tables.m_variables, TableWidth(tables.m_variables));
    top += static_cast<lxw_row_t>(tables.m_variables.size()) + 2;
    if (error == LXW_NO_ERROR && !tables.m_strNote.empty())
        error = worksheet_write_string(sheet, top++, 0, tables.m_strNote.c_str(), nullptr);
    // The table the report reads, which with many optimal plans is not among the blocks.
    if (error == LXW_NO_ERROR && !tables.m_strTable.empty())
        error = worksheet_write_string(sheet, top, 0, tables.m_strTable.c_str(), nullptr);
    if (error == LXW_NO_ERROR) error = writer.FitColumns();
    return error;
}

}  // namespace

std::string SnapshotBlockTitle(int k) { return "Шаг " + std::to_string(k); }

int SnapshotBlockFirstRow(int k, int m) { return 2 + k * (m + 4); }

double SpreadsheetTextWidth(const std::string& utf8) {
    double width = 0.0;
    for (std::size_t i = 0; i < utf8.size();) {
        // A byte that starts no character (never in the program's own texts) counts as a "?".
        const long cp = NextCodePoint(utf8, i);
        width += CharacterWidth(cp < 0 ? U'?' : static_cast<char32_t>(cp));
    }
    if (width == 0.0) {
        return 0.0;
    }
    // Margins on both sides of the text and room for a wider substitute face.
    return width * 1.1 + 1.5;
}

CWorkbookResult WriteSnapshotsWorkbook(const std::string& path, const CSnapshotList& snapshots,
                                       int m, int N, const CSensitivityTables* sensitivity) {
    if (path.empty()) {
        return CWorkbookResult{false, "Cannot write the workbook: no file name was given."};
    }
    if (m < 0 || N < 0) {
        return Refused(path, "the table sizes are negative.");
    }
    const long long blockRows = static_cast<long long>(m) + 3;
    const long long columns = static_cast<long long>(N) + 2;
    const long long count = static_cast<long long>(snapshots.size());
    const long long lastRow = count == 0 ? 0 : 2 + (count - 1) * (blockRows + 1) + blockRows - 1;
    if (columns > kSheetColumns || lastRow > kSheetRows) {
        return Refused(path, "the tableaux do not fit in one worksheet.");
    }
    for (std::size_t k = 0; k < snapshots.size(); ++k) {
        const CSnapshot& snapshot = snapshots[k];
        bool fits = snapshot.size() == static_cast<std::size_t>(m) + 2;
        for (const CSnapshotRowView row : snapshot) {
            fits = fits && row.size() == static_cast<std::size_t>(columns);
        }
        if (!fits) {
            return Refused(path, "tableau " + std::to_string(k) + " does not have " +
                                     std::to_string(m + 2) + " rows of " + std::to_string(columns) +
                                     " cells.");
        }
    }

    // The library writes the workbook to a private file in the temporary folder, where it keeps
    // its own working files as well (each without a name once open); the finished bytes then go to
    // the target as every output file of the program does.
    std::error_code ec;
    const std::filesystem::path tempFolder = std::filesystem::temp_directory_path(ec);
    if (ec) return Refused(path, "there is no temporary folder: " + ec.message() + ".");
    CScratchFile scratch;
    if (!scratch.Open(tempFolder.string()))
        return Refused(path, "cannot make a temporary file in " + tempFolder.string() + ": " +
                                 std::strerror(errno) + ".");
    std::string tempFolderName = tempFolder.string();
    lxw_workbook_options options{};
    options.tmpdir = tempFolderName.data();

    std::optional<CQuietStandardError> quiet(std::in_place);
    lxw_workbook* workbook = workbook_new_opt(scratch.Path().c_str(), &options);
    if (workbook == nullptr) {
        const char* missing = WorkbookLibraryFault();
        return Refused(path, missing ? std::string(missing) + "." : "out of memory.");
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* titleFormat = workbook_add_format(workbook);
    lxw_format* textFormat = workbook_add_format(workbook);
    lxw_error error = LXW_NO_ERROR;
    if (sheet == nullptr || titleFormat == nullptr || textFormat == nullptr) {
        error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    } else {
        format_set_border(titleFormat, LXW_BORDER_THIN);
        format_set_border(textFormat, LXW_BORDER_THIN);
        format_set_num_format(textFormat, "@");
    }

    CSheetWriter writer{sheet, titleFormat, textFormat,
                        std::vector<double>(static_cast<std::size_t>(columns), 0.0)};
    for (std::size_t k = 0; k < snapshots.size() && error == LXW_NO_ERROR; ++k) {
        // Zero-based sheet row of the block's title.
        const auto top = static_cast<lxw_row_t>(SnapshotBlockFirstRow(static_cast<int>(k), m) - 1);
        error = writer.Block(top, SnapshotBlockTitle(static_cast<int>(k)), snapshots[k],
                             static_cast<lxw_col_t>(columns));
    }
    if (error == LXW_NO_ERROR) error = writer.FitColumns();
    if (error == LXW_NO_ERROR && sensitivity != nullptr) {
        lxw_worksheet* analysis = workbook_add_worksheet(workbook, kSensitivityCaption);
        if (analysis == nullptr) {
            error = LXW_ERROR_MEMORY_MALLOC_FAILED;
        } else {
            error = WriteSensitivitySheet(analysis, titleFormat, textFormat, *sensitivity);
        }
    }

    // Closing writes the file and frees the workbook; it has to run on every path.
    errno = 0;
    const lxw_error closeError = workbook_close(workbook);
    const int systemError = errno;
    quiet.reset();
    if (error == LXW_NO_ERROR) {
        error = closeError;
    }
    if (error != LXW_NO_ERROR) {
        // For a file the library cannot create or write (a full disk), its own text only guesses
        // at permissions or names its zip code; the system's reason is more telling.
        const bool fileError =
            error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
            error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION ||
            error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
        if (fileError && systemError != 0) {
            return Refused(path, std::string(std::strerror(systemError)) + ".");
        }
        return Refused(path, Reason(error));
    }
    const std::optional<std::string> bytes = scratch.TakeContents();
    if (!bytes) return Refused(path, "the finished workbook cannot be read back.");
    if (const std::optional<COutputFileFault> fault = WriteOutputFile(path, *bytes))
        return Refused(path, OutputFileFaultReason(*fault));
    return CWorkbookResult{true, {}};
}

CWorkbookResult WriteRunWorkbook(const std::string& path, const CRunRecord& run) {
    std::optional<CSensitivityTables> analysis;
    if (const std::optional<CSensitivity>& report = run.Sensitivity())
        analysis = SensitivityTables(run.Store(), run.NumberMode(), *report);
    return WriteSnapshotsWorkbook(path, run.ExportedSnapshots(), run.Store().m_nEquations,
                                  run.Store().m_nColumns, analysis ? &*analysis : nullptr);
}
