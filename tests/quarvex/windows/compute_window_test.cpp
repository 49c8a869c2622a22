// "Вычислить" opening the real results window on a problem typed into the editor: the starting
// tableau it shows, a run to the end with "Авто", and the editor as it is afterwards.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/results/results_dlg.h"
#include "support/pictures.h"

using namespace platform;
using wt::CTypedRow;

namespace {

QStringList Row(CGridCtrl& grid, int r) {
    QStringList out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out << grid.GetItemText(r, c);
    return out;
}

TEST(ComputeWindow, TheTypedProblemIsSolvedInTheResultsWindow) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // Max x1 + x2 with 2 x1 + x2 >= 4 and x1 + x2 <= 6, the second row typed with its sign
        // turned and a negative right-hand side.
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"2", "1"}, ">=", "4"}, CTypedRow{{"-1", "-1"}, ">=", "-6"}},
                        {"1", "1"}, "Max");
        SaveWindowPicture(&e, QStringLiteral("editor_before_compute"));

        QStringList header;
        QStringList indexRow;
        script.Dialog([&](CDialog& d) {
            auto& results = static_cast<CResultsDlg&>(d);
            EXPECT_EQ(d.GetWindowText(), QStringLiteral("Результаты"));
            EXPECT_EQ(d.GetOwner(), &e);
            CGridCtrl& grid = *results.Grid();
            header = Row(grid, 0);
            indexRow = Row(grid, 3);
            SaveWindowPicture(&d, QStringLiteral("results_from_editor"));
            // Steps to the end: each "Авто" either steps or ends with the answer box.
            for (int i = 0; i < 6 && d.IsItemEnabled(CResultsDlg::IDC_AUTO); ++i) {
                script.Message();
                wt::ClickButton(d, CResultsDlg::IDC_AUTO);
            }
            EXPECT_FALSE(d.IsItemEnabled(CResultsDlg::IDC_AUTO));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        wt::ClickButton(e, CQuarvexDlg::IDC_COMPUTE);
        EXPECT_EQ(header, (QStringList{"Базис", "БП", "x 1", "x 2", "x 3", "x 4", "z 1"}));
        EXPECT_EQ(indexRow, (QStringList{"ИС", "-4M", "-2M-1", "-M-1", "M", "0", "0"}));
        // The rewritten row stays in the editor.
        EXPECT_EQ(Row(*e.MatrixGrid(), 2), (QStringList{"1", "1", "<=", "6"}));
        const auto answers = script.Records(CModalRecord::Kind::Message);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back().caption, QStringLiteral("Результат"));
        EXPECT_EQ(answers.back().icon, MsgIcon::Information);
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

}  // namespace
