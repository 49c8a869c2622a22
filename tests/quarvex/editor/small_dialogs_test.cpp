// The settings, captions and bounds dialogs on their own, as the editor runs them: each shows the
// values it is given, hands back after OK what the user entered, and after Cancel (or Esc) hands
// back what it was given, so that the caller stores nothing new.
#include <gtest/gtest.h>

#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/editor/settings_dlg.h"
#include "support/pictures.h"
#include "tests/quarvex/platform/window_test_support.h"

using namespace platform;

namespace {

// Settings other than the defaults, so that showing the defaults instead would be seen.
const CEditorSettings kGivenSettings{
    .m_nInputWidth = 17, .m_nOutputWidth = 93, .m_nNumberMode = 1, .m_bExcelOutput = false};

TEST(SmallDialogs, SettingsShowTheGivenOnesAndHandBackTheChosen) {
    CModalScript script;
    CSettingsDlg dialog(kGivenSettings);
    script.Dialog([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_IN_EDIT), QStringLiteral("17"));
        EXPECT_EQ(d.GetDlgItemText(CSettingsDlg::IDC_OUT_EDIT), QStringLiteral("93"));
        EXPECT_TRUE(d.GetItem<CRadioButton>(CSettingsDlg::IDC_DECIMAL)->isChecked());
        EXPECT_FALSE(d.GetItem<CCheckBox>(CSettingsDlg::IDC_EXCEL)->isChecked());
        SaveWindowPicture(&d, QStringLiteral("settings_dialog_given"));
        wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, "40");
        wt::ClickButton(d, CSettingsDlg::IDC_COMMON);
        wt::ClickButton(d, CSettingsDlg::IDC_EXCEL);
        wt::ClickButton(d, kOk);
    });
    ASSERT_EQ(dialog.DoModal(), kOk);
    EXPECT_EQ(dialog.Settings(), (CEditorSettings{.m_nInputWidth = 40,
                                                  .m_nOutputWidth = 93,
                                                  .m_nNumberMode = 0,
                                                  .m_bExcelOutput = true}));
}

// A refused width, then Cancel: nothing of what was typed comes back.
TEST(SmallDialogs, SettingsCancelledHandBackTheGivenOnes) {
    CModalScript script;
    CSettingsDlg dialog(kGivenSettings);
    script.Dialog([&script](CDialog& d) {
        wt::TypeIntoEdit(d, CSettingsDlg::IDC_IN_EDIT, "5");
        wt::TypeIntoEdit(d, CSettingsDlg::IDC_OUT_EDIT, "60");
        wt::ClickButton(d, CSettingsDlg::IDC_COMMON);
        script.Message();
        wt::ClickButton(d, kOk);
        EXPECT_TRUE(d.IsRunning());
        wt::ClickButton(d, kCancel);
    });
    EXPECT_EQ(dialog.DoModal(), kCancel);
    EXPECT_EQ(dialog.Settings(), kGivenSettings);
}

// Too few captions show the default names, too many show only the first n + 1; OK always hands
// back exactly n + 1, Cancel the list as it was given.
TEST(SmallDialogs, CaptionsShowTheGivenOnesAndHandBackNPlusOne) {
    struct Case {
        const char* name;
        std::vector<std::string> given;
        QStringList shown;  // variables 1..3, then the right-hand side
    };
    const Case cases[] = {
        {"none", {}, {"x1", "x2", "x3", "b"}},
        {"fewer", {"стулья"}, {"стулья", "x2", "x3", "b"}},
        {"more", {"a", "c", "d", "запас", "лишнее"}, {"a", "c", "d", "запас"}},
    };
    for (const Case& c : cases) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ok ? " OK" : " Cancel"));
            CModalScript script;
            CCaptionsDlg dialog(3, c.given);
            QStringList shown;
            script.Dialog([&](CDialog& d) {
                auto& g = *d.GetItem<CGridCtrl>(CCaptionsDlg::IDC_GRID);
                EXPECT_EQ(g.GetRowCount(), 5);
                for (int r = 1; r <= 4; ++r) shown << g.GetItemText(r, 1);
                wt::TypeIntoCell(g, 2, 1, "столы");
                wt::ClickButton(d, ok ? kOk : kCancel);
            });
            EXPECT_EQ(dialog.DoModal(), ok ? kOk : kCancel);
            EXPECT_EQ(shown, c.shown);
            if (ok) {
                std::vector<std::string> expected;
                for (const QString& text : c.shown) expected.push_back(text.toStdString());
                expected[1] = "столы";
                EXPECT_EQ(dialog.Captions(), expected);
            } else {
                EXPECT_EQ(dialog.Captions(), c.given);
            }
        }
    }
}

TEST(SmallDialogs, BoundsNameTheGivenVariablesAndHandBackTheirSigns) {
    CModalScript script;
    CBoundsDlg dialog({"стулья", "x2", "y3"});
    script.Dialog([](CDialog& d) {
        auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
        EXPECT_EQ(wt::Row(g, 0), (QStringList{"стулья", ">= 0"}));
        EXPECT_EQ(wt::Row(g, 1), (QStringList{"x2", ">= 0"}));
        EXPECT_EQ(wt::Row(g, 2), (QStringList{"y3", ">= 0"}));
        wt::PickInCell(g, 1, 1, QStringLiteral("><"));
        wt::ClickButton(d, kOk);
    });
    ASSERT_EQ(dialog.DoModal(), kOk);
    EXPECT_EQ(dialog.Signs(),
              (std::vector<int>{kVarSignNonnegative, kVarSignFree, kVarSignNonnegative}));
}

// Cancel, also after a refused entry, hands back no signs at all.
TEST(SmallDialogs, BoundsCancelledHandBackNoSigns) {
    CModalScript script;
    CBoundsDlg dialog({"x1", "x2"});
    script.Dialog([&script](CDialog& d) {
        auto& g = *d.GetItem<CGridCtrl>(CBoundsDlg::IDC_GRID);
        wt::PickInCell(g, 0, 1, QStringLiteral("><"));
        wt::TypeIntoCell(g, 1, 1, QStringLiteral("<= 0"));
        script.Message();
        wt::ClickButton(d, kOk);
        EXPECT_TRUE(d.IsRunning());
        wt::ClickButton(d, kCancel);
    });
    EXPECT_EQ(dialog.DoModal(), kCancel);
    EXPECT_TRUE(dialog.Signs().empty());
}

}  // namespace
