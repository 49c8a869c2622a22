// The workbook library in the web build: libxlsxwriter is linked into the module, so the
// functions the workbook writer calls are the library's own and nothing has to be loaded.
#include "quarvex/outputs/workbook_library.h"

const char* WorkbookLibraryFault() { return nullptr; }
