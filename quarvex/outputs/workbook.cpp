#include "quarvex/outputs/workbook.h"

#include "quarvex/outputs/workbook_library.h"

#include <xlsxwriter.h>

#include "quarvex/files/output_file.h"
#include "texts/utf8.h"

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
    // The Greek capital delta labels the evaluation row outside Russian.
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'А' && cp <= U'Я') || cp == U'Ё' || cp == U'Δ') {
        return 1.3;
    }
    return 1.0;
}

std::string Reason(lxw_error error) { return lxw_strerror(error); }

CWorkbookResult Refused(const std::string& path, const std::string& reason) {
    return CWorkbookResult{false, "Cannot write the workbook " + EscapedText(path) + ": " + reason};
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
    // The descriptor to read the finished workbook back from.
    int Descriptor() const { return m_fd; }
    // Once the library has closed it: a file that kept a name gives it up, so that nothing is left
    // behind from here on however the program ends; it is read through its descriptor.
    void Unname() {
        if (!m_strNamed.empty()) ::unlink(m_strNamed.c_str());
        m_strNamed.clear();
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

// The printed page: A4 landscape, scaled down to the width of the used columns, as long as the
// sheet runs. A4 is the paper of the course; without it the program that prints takes US letter.
constexpr std::uint8_t kPaperA4 = 9;
void SetPageSetup(lxw_worksheet* sheet) {
    worksheet_set_paper(sheet, kPaperA4);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
}

// Width in points of a column `width` characters wide, as the spreadsheet lays it out (seven
// pixels a digit of the default font and five of padding, 0.75 pt a pixel); a column without a
// width of its own is 8.43 characters wide.
double ColumnPoints(double width) {
    if (width <= 0.0) width = 8.43;
    const double pixels = width < 1.0
                              ? width * 12.0 + 0.5
                              : static_cast<double>(static_cast<long>(width * 7.0 + 0.5)) + 5.0;
    return pixels * 0.75;
}

// Rows that are sure to fit on one printed page of columns this wide: the page's printable height
// (A4 landscape, less the default margins of 0.75 in at top and bottom) over the default row
// height, both at the scale that fits the columns to the page's printable width (less margins of
// 0.7 in), with a twentieth to spare for a program whose fonts measure a little wider.
long long RowsPerPage(const std::vector<double>& widths) {
    constexpr double kPrintableWidth = (297.0 / 25.4 - 1.4) * 72.0;
    constexpr double kPrintableHeight = (210.0 / 25.4 - 1.5) * 72.0;
    double total = 0.0;
    for (const double w : widths) total += ColumnPoints(w);
    const double scale = total > kPrintableWidth ? kPrintableWidth / total : 1.0;
    const double rows = kPrintableHeight * 0.95 / (LXW_DEF_ROW_HEIGHT * scale);
    return std::max(1LL, static_cast<long long>(rows));
}

// The page breaks that keep each block whole with its title row: a block that would run over the
// foot of a page starts the next one. A block longer than a page starts a page and runs on over
// the next ones. The first block starts the first page, whatever it holds: the empty row above it
// is all that a break before it would leave there. The breaks are zero-based rows that begin a
// page, ended by a 0 as the library takes them; past the limit of a worksheet's breaks the rest
// of the sheet breaks where the program that prints it chooses.
class CPageBreaks {
public:
    explicit CPageBreaks(long long rowsPerPage) : m_nRowsPerPage(rowsPerPage) {}
    // The next block down the sheet: `rows` rows from zero-based row `top`.
    void Block(long long top, long long rows) {
        const long long end = top + rows;
        if (end - m_nPageTop > m_nRowsPerPage && m_bBlocks && m_breaks.size() < LXW_BREAKS_MAX) {
            m_breaks.push_back(static_cast<lxw_row_t>(top));
            m_nPageTop = top;
        }
        m_bBlocks = true;
        while (end - m_nPageTop > m_nRowsPerPage) m_nPageTop += m_nRowsPerPage;
    }
    lxw_error Set(lxw_worksheet* sheet) {
        if (m_breaks.empty()) return LXW_NO_ERROR;
        m_breaks.push_back(0);
        return worksheet_set_h_pagebreaks(sheet, m_breaks.data());
    }

private:
    long long m_nRowsPerPage;
    long long m_nPageTop = 0;
    bool m_bBlocks = false;
    std::vector<lxw_row_t> m_breaks;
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
    const lxw_row_t variablesTop = top + static_cast<lxw_row_t>(tables.m_constraints.size()) + 2;
    lxw_error error = writer.Block(top, lp::texts::Tr(kConstraintsTitle), tables.m_constraints,
                                   TableWidth(tables.m_constraints));
    top = variablesTop;
    if (error == LXW_NO_ERROR)
        error = writer.Block(top, lp::texts::Tr(kVariablesTitle), tables.m_variables,
                             TableWidth(tables.m_variables));
    top += static_cast<lxw_row_t>(tables.m_variables.size()) + 2;
    if (error == LXW_NO_ERROR && !tables.m_strNote.empty())
        error = worksheet_write_string(sheet, top++, 0, tables.m_strNote.c_str(), nullptr);
    // The table the report reads, which with many optimal plans is not among the blocks.
    if (error == LXW_NO_ERROR && !tables.m_strTable.empty())
        error = worksheet_write_string(sheet, top, 0, tables.m_strTable.c_str(), nullptr);
    if (error == LXW_NO_ERROR) error = writer.FitColumns();
    SetPageSetup(sheet);
    CPageBreaks breaks(RowsPerPage(writer.widths));
    breaks.Block(1, static_cast<long long>(tables.m_constraints.size()) + 1);
    breaks.Block(variablesTop, static_cast<long long>(tables.m_variables.size()) + 1);
    if (error == LXW_NO_ERROR) error = breaks.Set(sheet);
    return error;
}

}  // namespace

std::string SnapshotBlockTitle(int k) {
    return lp::texts::Fill(lp::texts::Tr("Шаг %1"), {std::to_string(k)});
}

int SnapshotBlockFirstRow(int k, int m) { return 2 + k * (m + 4); }

double SpreadsheetTextWidth(const std::string& utf8) {
    double width = 0.0;
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII, the digits and signs of the numbers, read here; the rest by the decoder.
        if (const auto byte = static_cast<unsigned char>(utf8[i]); byte < 0x80) {
            width += CharacterWidth(byte);
            ++i;
            continue;
        }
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

struct CSnapshotWorkbook::CState {
    std::string path;
    int m = 0;
    long long columns = 0;
    int blocks = 0;
    std::optional<CWorkbookResult> failed;
    CScratchFile scratch;
    std::string tempFolder;
    lxw_workbook* workbook = nullptr;
    lxw_format* titleFormat = nullptr;
    lxw_format* textFormat = nullptr;
    std::optional<CSheetWriter> writer;

    void Fail(CWorkbookResult result) {
        if (!failed) failed = std::move(result);
    }
    void Fail(lxw_error error) { Fail(Refused(path, Reason(error))); }
};

CSnapshotWorkbook::CSnapshotWorkbook(std::string path, int m, int N)
    : m_state(std::make_unique<CState>()) {
    CState& s = *m_state;
    s.path = std::move(path);
    s.m = m;
    s.columns = static_cast<long long>(N) + 2;
    if (s.path.empty()) {
        s.Fail(CWorkbookResult{false, "Cannot write the workbook: no file name was given."});
        return;
    }
    if (m < 0 || N < 0) {
        s.Fail(Refused(s.path, "the table sizes are negative."));
        return;
    }
    if (s.columns > kSheetColumns) {
        s.Fail(Refused(s.path, "the tableaux do not fit in one worksheet."));
        return;
    }

    // The library writes the workbook to a private file in the temporary folder, where it keeps
    // its own working files as well (each without a name once open); the finished bytes then go to
    // the target as every output file of the program does. In its constant-memory mode it keeps
    // one row at a time: a block's rows go to its working file as they come.
    std::error_code ec;
    const std::filesystem::path tempFolder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        s.Fail(Refused(s.path, "there is no temporary folder: " + ec.message() + "."));
        return;
    }
    if (!s.scratch.Open(tempFolder.string())) {
        s.Fail(Refused(s.path, "cannot make a temporary file in " + tempFolder.string() + ": " +
                                   std::strerror(errno) + "."));
        return;
    }
    s.tempFolder = tempFolder.string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s.tempFolder.data();

    const CQuietStandardError quiet;
    s.workbook = workbook_new_opt(s.scratch.Path().c_str(), &options);
    if (s.workbook == nullptr) {
        const char* missing = WorkbookLibraryFault();
        {
            s.Fail(Refused(s.path, missing ? std::string(missing) + "." : "out of memory."));
            return;
        }
    }
    lxw_worksheet* sheet = workbook_add_worksheet(s.workbook, lp::texts::Tr(kTableauxSheetName));
    s.titleFormat = workbook_add_format(s.workbook);
    s.textFormat = workbook_add_format(s.workbook);
    if (sheet == nullptr || s.titleFormat == nullptr || s.textFormat == nullptr) {
        s.Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    format_set_border(s.titleFormat, LXW_BORDER_THIN);
    format_set_border(s.textFormat, LXW_BORDER_THIN);
    format_set_num_format(s.textFormat, "@");
    s.writer.emplace(CSheetWriter{sheet, s.titleFormat, s.textFormat,
                                  std::vector<double>(static_cast<std::size_t>(s.columns), 0.0)});
}

CSnapshotWorkbook::~CSnapshotWorkbook() {
    if (m_state->workbook != nullptr) {
        const CQuietStandardError quiet;
        workbook_close(m_state->workbook);
    }
}

void CSnapshotWorkbook::Add(const CSnapshot& snapshot) {
    CState& s = *m_state;
    if (s.failed) return;
    const int k = s.blocks++;
    const long long blockRows = static_cast<long long>(s.m) + 3;
    if (2 + static_cast<long long>(k) * (blockRows + 1) + blockRows - 1 > kSheetRows)
        return s.Fail(Refused(s.path, "the tableaux do not fit in one worksheet."));
    bool fits = snapshot.size() == static_cast<std::size_t>(s.m) + 2;
    for (const CSnapshotRowView row : snapshot)
        fits = fits && row.size() == static_cast<std::size_t>(s.columns);
    if (!fits)
        return s.Fail(Refused(s.path, "tableau " + std::to_string(k) + " does not have " +
                                          std::to_string(s.m + 2) + " rows of " +
                                          std::to_string(s.columns) + " cells."));
    // Zero-based sheet row of the block's title.
    const auto top = static_cast<lxw_row_t>(SnapshotBlockFirstRow(k, s.m) - 1);
    const CQuietStandardError quiet;
    const lxw_error error =
        s.writer->Block(top, SnapshotBlockTitle(k), snapshot, static_cast<lxw_col_t>(s.columns));
    if (error != LXW_NO_ERROR) s.Fail(error);
}

CWorkbookResult CSnapshotWorkbook::Finish(const CSensitivityTables* sensitivity) {
    CState& s = *m_state;
    if (s.workbook == nullptr) return *s.failed;
    lxw_error error = LXW_NO_ERROR;
    int systemError = 0;
    {
        const CQuietStandardError quiet;
        if (!s.failed) error = s.writer->FitColumns();
        if (!s.failed && error == LXW_NO_ERROR) {
            SetPageSetup(s.writer->sheet);
            CPageBreaks breaks(RowsPerPage(s.writer->widths));
            for (int k = 0; k < s.blocks; ++k)
                breaks.Block(SnapshotBlockFirstRow(k, s.m) - 1, static_cast<long long>(s.m) + 3);
            error = breaks.Set(s.writer->sheet);
        }
        if (!s.failed && error == LXW_NO_ERROR && sensitivity != nullptr) {
            lxw_worksheet* analysis =
                workbook_add_worksheet(s.workbook, lp::texts::Tr(kSensitivityCaption));
            if (analysis == nullptr) {
                error = LXW_ERROR_MEMORY_MALLOC_FAILED;
            } else {
                error = WriteSensitivitySheet(analysis, s.titleFormat, s.textFormat, *sensitivity);
            }
        }
        // Closing writes the file and frees the workbook; it has to run on every path.
        errno = 0;
        const lxw_error closeError = workbook_close(s.workbook);
        systemError = errno;
        s.workbook = nullptr;
        if (error == LXW_NO_ERROR) error = closeError;
    }
    if (s.failed) return *s.failed;
    if (error != LXW_NO_ERROR) {
        // For a file the library cannot create or write (a full disk), its own text only guesses
        // at permissions or names its zip code; the system's reason is more telling.
        const bool fileError =
            error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
            error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION ||
            error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
        if (fileError && systemError != 0)
            return Refused(s.path, std::string(std::strerror(systemError)) + ".");
        return Refused(s.path, Reason(error));
    }
    s.scratch.Unname();
    if (const std::optional<COutputFileFault> fault =
            WriteOutputFileFrom(s.path, s.scratch.Descriptor()))
        return Refused(s.path, OutputFileFaultReason(*fault));
    return CWorkbookResult{true, {}};
}

CWorkbookResult WriteSnapshotsWorkbook(const std::string& path, const CSnapshotList& snapshots,
                                       int m, int N, const CSensitivityTables* sensitivity) {
    // The workbook refuses a block that does not fit, or has another shape, as it comes; nothing
    // is written then.
    CSnapshotWorkbook workbook(path, m, N);
    for (std::size_t k = 0; k < snapshots.size(); ++k) workbook.Add(snapshots[k]);
    return workbook.Finish(sensitivity);
}
