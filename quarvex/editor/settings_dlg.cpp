/*
 * Builds a settings dialog from a template made in code and passes its values through three
 * stages: m_settings, the plain data members and the controls. OnInitDialog copies the settings
 * into the members and shows them; OnOK reads the controls back, checks both widths and only then
 * replaces m_settings. Until that last step m_settings keeps what the constructor was given.
 */
#include "quarvex/editor/settings_dlg.h"

#include "quarvex/problem/validation.h"
#include "texts/texts.h"

using namespace platform;
using lp::texts::Tr;

namespace {

// Both bounds are inclusive and shared by the arrows, the check in OnOK and the message, so the
// three cannot disagree.
constexpr int kMinWidth = 10;
constexpr int kMaxWidth = 100;

CDialogTemplate SettingsTemplate() {
    CDialogTemplate t;
    t.id = CSettingsDlg::IDD;
    t.caption = ToQ(Tr("Прочие настройки"));
    t.cx = 150;
    t.cy = 161;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("&OK"), 18, 140, 50, 14, kDefault},
        {kCancel, ControlKind::PushButton, ToQ(Tr("&Отмена")), 82, 140, 50, 14},
        {-1, ControlKind::Static, ToQ(Tr("Ширина полей &ввода")), 13, 17, 71, 8},
        {CSettingsDlg::IDC_IN_EDIT, ControlKind::Edit, {}, 99, 15, 27, 12},
        {-1, ControlKind::Static, ToQ(Tr("Ширина полей в&ывода")), 13, 40, 76, 8},
        {CSettingsDlg::IDC_OUT_EDIT, ControlKind::Edit, {}, 99, 38, 27, 12},
        {CSettingsDlg::IDC_IN_SPIN, ControlKind::Spin, {}, 126, 14, 11, 14, kArrowKeys},
        {CSettingsDlg::IDC_OUT_SPIN, ControlKind::Spin, {}, 125, 37, 11, 14, kArrowKeys},
        {-1, ControlKind::GroupBox, ToQ(Tr("Режим отображения")), 7, 61, 136, 56},
        {CSettingsDlg::IDC_COMMON, ControlKind::RadioButton, ToQ(Tr("О&быкновенные дроби")), 21, 76,
         97, 10, kGroup},
        {CSettingsDlg::IDC_DECIMAL, ControlKind::RadioButton, ToQ(Tr("&Десятичные дроби")), 21, 97,
         96, 10},
        {CSettingsDlg::IDC_EXCEL, ControlKind::CheckBox, ToQ(Tr("Вывод в &Excel")), 25, 123, 98,
         10},
    };
    return t;
}

}  // namespace

CSettingsDlg::CSettingsDlg(const CEditorSettings& settings, QWidget* parent)
    : CDialog(SettingsTemplate(), parent), m_settings(settings) {}

void CSettingsDlg::DoDataExchange(CDataExchange* dx) {
    BindControl(dx, IDC_OUT_SPIN, m_spinOutputWidth);
    BindControl(dx, IDC_IN_SPIN, m_spinInputWidth);
    // The two radio buttons travel as one index counted from IDC_COMMON: 0 is that button, 1 is
    // IDC_DECIMAL.
    ExchangeRadio(dx, IDC_COMMON, m_nMode);
    ExchangeInt(dx, IDC_IN_EDIT, m_nInWidth);
    ExchangeInt(dx, IDC_OUT_EDIT, m_nOutWidth);
    ExchangeCheck(dx, IDC_EXCEL, m_bExcel);
}

bool CSettingsDlg::OnInitDialog() {
    // The spin pointers start as null and are used right below, so DoDataExchange must have bound
    // them by the time this call returns.
    CDialog::OnInitDialog();
    const CEditorSettings& settings = m_settings;
    m_spinInputWidth->SetBuddy(GetDlgItem(IDC_IN_EDIT));
    m_spinInputWidth->SetRange(kMinWidth, kMaxWidth);
    m_spinInputWidth->SetBase(10);
    m_spinInputWidth->SetPos(settings.m_nInputWidth);
    // Taken from the settings, not read back from the spin: a stored 150 stays 150 here although
    // the arrows end at 100.
    m_nInWidth = settings.m_nInputWidth;
    m_spinOutputWidth->SetBuddy(GetDlgItem(IDC_OUT_EDIT));
    m_spinOutputWidth->SetRange(kMinWidth, kMaxWidth);
    m_spinOutputWidth->SetBase(10);
    m_spinOutputWidth->SetPos(settings.m_nOutputWidth);
    m_nOutWidth = settings.m_nOutputWidth;
    m_bExcel = settings.m_bExcelOutput;
    // The radio pair has only two places, so a nonzero mode, say 2, selects the second.
    m_nMode = settings.m_nNumberMode == 0 ? 0 : 1;
    // Shows the members, also a width outside the arrows' range typed earlier.
    UpdateData(false);
    return true;
}

QString CSettingsDlg::WidthRangeMessage() {
    return ToQ(lp::texts::Fill(Tr("Ширина полей ввода и вывода должна быть от %1 до %2"),
                               {std::to_string(kMinWidth), std::to_string(kMaxWidth)}));
}

void CSettingsDlg::OnOK() {
    // When the exchange fails, the widths are not checked and m_settings is not touched.
    if (!UpdateData(true)) return;
    // A width outside the arrows' range makes the grids unreadable (0 collapses them); it is
    // refused here, where the user can still change it.
    const bool inBad = m_nInWidth < kMinWidth || m_nInWidth > kMaxWidth;
    const bool outBad = m_nOutWidth < kMinWidth || m_nOutWidth > kMaxWidth;
    if (inBad || outBad) {
        // With both widths wrong, say 5 and 200, the input field is the one refused; with 10 and
        // 101 it is the output field.
        RefuseEdit(inBad ? IDC_IN_EDIT : IDC_OUT_EDIT, WidthRangeMessage(),
                   QString::fromUtf8(Tr(kInputFaultCaption)));
        return;
    }
    m_settings = CEditorSettings{.m_nInputWidth = m_nInWidth,
                                 .m_nOutputWidth = m_nOutWidth,
                                 .m_nNumberMode = m_nMode == 1 ? 1 : 0,
                                 .m_bExcelOutput = m_bExcel};
    EndDialog(kOk);
}
