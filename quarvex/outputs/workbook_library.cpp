// libxlsxwriter, loaded on first use.
//
// The library brings minizip and libcrypto along, and loading and relocating the three at every
// start would cost each run of quarvex-solve more than the whole solution of a small problem,
// although only a run that writes a workbook needs them. So the programs are not linked against
// it: the functions the workbook writer calls are defined here, with the library's own
// declarations (which the compiler checks them against), and each passes its call on to the
// library, loaded by its soname on the first call. If it cannot be loaded, workbook_new returns
// no workbook and WorkbookLibraryFault says why.
#include "quarvex/outputs/workbook_library.h"

#include <xlsxwriter.h>

#include <string>

#include "quarvex/files/loaded_library.h"

namespace {

const CLoadedLibrary& Library() {
    static const CLoadedLibrary library(LP_XLSXWRITER_SONAME);
    return library;
}

}  // namespace

const char* WorkbookLibraryFault() {
    if (Library().IsLoaded()) return nullptr;
    static const std::string fault =
        std::string("the workbook library ") + LP_XLSXWRITER_SONAME + " cannot be loaded (" +
        (Library().Reason().empty() ? "unknown reason" : Library().Reason()) + ")";
    return fault.c_str();
}

// One forwarder per function of the library that the writer calls; `fallback` is returned when
// the library (or the function in it) is missing, which only workbook_new and workbook_new_opt can meet in practice:
// every other call needs the workbook it returns.
LP_FORWARD(Library(), lxw_workbook*, workbook_new, (const char* filename), (filename), nullptr)
LP_FORWARD(Library(), lxw_workbook*, workbook_new_opt,
           (const char* filename, lxw_workbook_options* options), (filename, options), nullptr)
LP_FORWARD(Library(), lxw_worksheet*, workbook_add_worksheet,
           (lxw_workbook * workbook, const char* sheetname), (workbook, sheetname), nullptr)
LP_FORWARD(Library(), lxw_format*, workbook_add_format, (lxw_workbook * workbook), (workbook),
           nullptr)
LP_FORWARD(Library(), lxw_error, workbook_close, (lxw_workbook * workbook), (workbook),
           LXW_ERROR_CREATING_XLSX_FILE)
LP_FORWARD(Library(), lxw_error, worksheet_write_string,
           (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char* string,
            lxw_format* format),
           (worksheet, row, col, string, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
LP_FORWARD(Library(), lxw_error, worksheet_write_blank,
           (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format),
           (worksheet, row, col, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
LP_FORWARD(Library(), lxw_error, worksheet_set_column,
           (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
            lxw_format* format),
           (worksheet, first_col, last_col, width, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
LP_FORWARD(Library(), char*, lxw_strerror, (lxw_error error_num), (error_num),
           const_cast<char*>(WorkbookLibraryFault() ? WorkbookLibraryFault() : "unknown error"))

LP_FORWARD_VOID(Library(), format_set_border, (lxw_format * format, uint8_t style), (format, style))
LP_FORWARD_VOID(Library(), format_set_num_format, (lxw_format * format, const char* num_format),
                (format, num_format))
LP_FORWARD_VOID(Library(), worksheet_set_paper, (lxw_worksheet * worksheet, uint8_t paper_type),
                (worksheet, paper_type))
LP_FORWARD_VOID(Library(), worksheet_set_landscape, (lxw_worksheet * worksheet), (worksheet))
LP_FORWARD_VOID(Library(), worksheet_fit_to_pages,
                (lxw_worksheet * worksheet, uint16_t width, uint16_t height),
                (worksheet, width, height))
LP_FORWARD(Library(), lxw_error, worksheet_set_h_pagebreaks,
           (lxw_worksheet * worksheet, lxw_row_t breaks[]), (worksheet, breaks),
           LXW_ERROR_NULL_PARAMETER_IGNORED)
