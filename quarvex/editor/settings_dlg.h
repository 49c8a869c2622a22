// CSettingsDlg: column widths of the input and output grids, the number display mode and the
// spreadsheet switch. The caller gives the settings to show; after OK, Settings() holds the ones
// the user chose, for the caller to store (after Cancel, still the given ones). The arrows stay
// within 10..100, and OK refuses a typed width outside that range with a message, leaving the
// dialog open.
#pragma once

#include "quarvex/editor/editor_settings.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/dialog.h"

class CSettingsDlg : public CDialog {
public:
    static constexpr int IDD = 132;
    static constexpr int IDC_IN_EDIT = 1014;
    static constexpr int IDC_OUT_EDIT = 1015;
    static constexpr int IDC_IN_SPIN = 1016;
    static constexpr int IDC_OUT_SPIN = 1017;
    static constexpr int IDC_COMMON = 1018;
    static constexpr int IDC_DECIMAL = 1019;
    static constexpr int IDC_EXCEL = 1030;

    explicit CSettingsDlg(const CEditorSettings& settings, QWidget* parent = nullptr);

    // The settings given, or after OK the ones chosen.
    const CEditorSettings& Settings() const { return m_settings; }

    // "Ширина полей ввода и вывода должна быть от 10 до 100".
    static QString WidthRangeMessage();

    CSpinButtonCtrl* m_spinOutputWidth = nullptr;
    CSpinButtonCtrl* m_spinInputWidth = nullptr;
    int m_nMode = 0;
    int m_nInWidth = 0;
    int m_nOutWidth = 0;
    bool m_bExcel = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CEditorSettings m_settings;
};
