// What the "Excel" button of the results window does, without the window: writes the recorded
// tableaux into a new workbook file in a folder the user finds again, then asks the desktop to open
// it with its spreadsheet program.
//
// Each press makes a new file "quarvex-YYYY-MM-DD-HH-MM-SS.xlsx" (local time of the press), with
// "-2", "-3", ... before the extension when that name is taken, so no earlier export is ever
// overwritten.
#pragma once

#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/run/run_record.h"
#include "quarvex/run/snapshot.h"
#include "texts/texts.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// The message shown when no program could be started for the workbook; the path of the file
// written follows it on a line of its own, after kWorkbookSavedIn. Both are shown translated.
inline constexpr const char* kCannotStartExcel =
    lp::texts::N_("Программа для электронных таблиц не запустилась.");
inline constexpr const char* kWorkbookSavedIn = lp::texts::N_("Книга сохранена в файле:");

// "quarvex-2026-12-22-14-05-33.xlsx" for counter 1; "quarvex-2026-12-22-14-05-33-2.xlsx" for 2.
std::string ExportFileName(const std::tm& localTime, int counter);

// The first name of ExportFileName (counter 1, 2, ...) that is not yet taken in folder.
std::string ChooseExportPath(const std::string& folder, const std::tm& localTime,
                             const std::function<bool(const std::string& path)>& exists);

struct CExcelExport {
    enum class Result {
        Opened,      // written and handed to the desktop
        NotStarted,  // written, but no program could be started for it
        NotWritten,  // nothing written
    };
    Result m_result = Result::NotWritten;
    std::string m_strPath;     // the file written (or that could not be written)
    std::string m_strMessage;  // what to tell the user; empty when the workbook opened
};

// Writes the snapshots of a run (m constraint rows, N variables) into a new workbook in folder,
// with the sheet of the sensitivity report when one is given, and opens it with open(path), which
// returns whether a program was started. When the workbook cannot be written, no file is left
// behind and open is not called.
// The same for the snapshots of a run recorded for the "Excel" button, with the sheet of its
// sensitivity report at an optimum.
CExcelExport ExportRun(const std::string& folder, const std::tm& localTime, const CRunRecord& run,
                       const std::function<bool(const std::string& path)>& open);
CExcelExport ExportSnapshots(const std::string& folder, const std::tm& localTime,
                             const CSnapshotList& snapshots, int m, int N,
                             const std::function<bool(const std::string& path)>& open,
                             const CSensitivityTables* sensitivity = nullptr);
