// The settings of the editor's session ("Прочие настройки"): they belong to the session, not to a
// problem, so a new problem, a build or an opened file keeps them. The run gets its part of them
// (Run()) and the results window the width of its columns.
#pragma once

#include "quarvex/run/results_run.h"

struct CEditorSettings {
    int m_nInputWidth = 50;   // column width of the editor's grids
    int m_nOutputWidth = 50;  // column width of the results grid
    int m_nNumberMode = 0;    // 0 common fractions, 1 decimals
    bool m_bExcelOutput = true;

    CRunSettings Run() const { return {m_nNumberMode, m_bExcelOutput}; }
    bool operator==(const CEditorSettings&) const = default;
};
