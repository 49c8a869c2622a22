// libxlsxwriter is loaded when the first workbook is written, not at every start of the programs.
#pragma once

// Why the library could not be loaded, or nullptr once it is (loading it if it is not yet).
const char* WorkbookLibraryFault();
