/*
 * Saves a run's snapshots as a workbook under a time-stamped name and hands the file to a
 * caller-supplied opener. The run-level entry point gathers the tables and sizes, then calls the
 * snapshot-level one, which picks a free path, writes, and opens, strictly in that order. Failures
 * of writing or opening come back as a result code with a message.
 */
#include "quarvex/outputs/excel_export.h"

#include "quarvex/outputs/workbook.h"

#include <cstdio>
#include <filesystem>

std::string ExportFileName(const std::tm& localTime, int counter) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "quarvex-%04d-%02d-%02d-%02d-%02d-%02d",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    std::string name = stamp;
    // The first candidate carries no number, so a second export within the same second gets "-2"
    // before the extension.
    if (counter > 1) {
        name += "-" + std::to_string(counter);
    }
    return name + ".xlsx";
}

std::string ChooseExportPath(const std::string& folder, const std::tm& localTime,
                             const std::function<bool(const std::string& path)>& exists) {
    const std::filesystem::path base(folder);
    std::string path;
    // The cap only matters for a folder whose names cannot be looked at; the write then fails with
    // a message of its own.
    for (int counter = 1; counter <= 9999; ++counter) {
        path = (base / ExportFileName(localTime, counter)).string();
        if (!exists(path)) {
            break;
        }
    }
    return path;
}

CExcelExport ExportSnapshots(const std::string& folder, const std::tm& localTime,
                             const CSnapshotList& snapshots, int m, int N,
                             const std::function<bool(const std::string& path)>& open,
                             const CSensitivityTables* sensitivity) {
    CExcelExport result;
    result.m_strPath = ChooseExportPath(folder, localTime, [](const std::string& path) {
        std::error_code ec;
        // A name that cannot even be looked at counts as taken, so nothing is written over it; a
        // dangling link counts as taken too.
        const bool taken = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
        // For a lookup error such as denied access, exists() gives false, so ec is tested too. A
        // missing name may also set ec; without the two exempted codes, free names would count as
        // taken and the search would run to its cap.
        return taken || (ec && ec != std::errc::no_such_file_or_directory &&
                         ec != std::errc::not_a_directory);
    });
    const CWorkbookResult written =
        WriteSnapshotsWorkbook(result.m_strPath, snapshots, m, N, sensitivity);
    if (!written) {
        result.m_result = CExcelExport::Result::NotWritten;
        result.m_strMessage = written.m_strError;
        return result;
    }
    // Reached only once the workbook is written, so a false return loses nothing: the file stays
    // and the message below gives its path.
    if (open(result.m_strPath)) {
        result.m_result = CExcelExport::Result::Opened;
        return result;
    }
    result.m_result = CExcelExport::Result::NotStarted;
    result.m_strMessage = std::string(lp::texts::Tr(kCannotStartExcel)) + "\n" +
                          lp::texts::Tr(kWorkbookSavedIn) + "\n" + result.m_strPath;
    return result;
}

CExcelExport ExportRun(const std::string& folder, const std::tm& localTime, const CRunRecord& run,
                       const std::function<bool(const std::string& path)>& open) {
    // Declared at function scope because ExportSnapshots receives a pointer into it; a run without
    // a sensitivity report leaves it empty and passes nullptr.
    std::optional<CSensitivityTables> analysis;
    if (const std::optional<CSensitivity>& report = run.Sensitivity())
        analysis = SensitivityTables(run.Store(), run.NumberMode(), *report);
    return ExportSnapshots(folder, localTime, run.ExportedSnapshots(), run.Store().m_nEquations,
                           run.Store().m_nColumns, open, analysis ? &*analysis : nullptr);
}
