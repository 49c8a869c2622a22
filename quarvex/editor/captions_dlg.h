// CCaptionsDlg: names of the problem's variables and of the right-hand-side column, edited in a
// two-column grid. Works on the editor found through its owner window: on OK the editor's caption
// list holds exactly n + 1 texts, none empty (an emptied cell falls back to "x<i>" or "b").
#pragma once

#include "quarvex/platform/dialog.h"

class CGridCtrl;

class CCaptionsDlg : public CDialog {
public:
    static constexpr int IDD = 134;
    static constexpr int IDC_GRID = 1012;

    explicit CCaptionsDlg(QWidget* parent = nullptr);

    CGridCtrl* m_gridCaptions = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
