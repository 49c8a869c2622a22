// CCaptionsDlg: names of the problem's variables and of the right-hand-side column, edited in a
// two-column grid. The caller gives the number of variables n and the problem's captions (entry
// k-1 for variable k, entry n for the right-hand side; missing ones show as "x<k>" and "b", extra
// ones are not shown). After OK, Captions() holds exactly n + 1 texts, none empty (an emptied cell
// falls back to "x<k>" or "b"), for the caller to take; after Cancel, the captions given.
#pragma once

#include <string>
#include <vector>

#include "quarvex/platform/dialog.h"

class CGridCtrl;

class CCaptionsDlg : public CDialog {
public:
    static constexpr int IDD = 134;
    static constexpr int IDC_GRID = 1012;

    CCaptionsDlg(int variables, std::vector<std::string> captions, QWidget* parent = nullptr);

    // The captions given, or after OK the n + 1 captions entered.
    const std::vector<std::string>& Captions() const { return m_captions; }

    CGridCtrl* m_gridCaptions = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int m_nVariables;
    std::vector<std::string> m_captions;
};
