// "Вычислить" opening the real results window on a problem typed into the editor: the starting
// tableau it shows, a run to the end with "Авто", and the editor as it is afterwards.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "quarvex/results/results_dlg.h"
#include "quarvex/run/results_run.h"
#include "support/pictures.h"
#include "tests/support/typed_problem_fixture.h"

using namespace platform;
using wt::CTypedRow;
using wt::Row;

namespace {

TEST(ComputeWindow, TheTypedProblemIsSolvedInTheResultsWindow) {
    CModalScript script;
    wt::RunEditor(script, [&script](CQuarvexDlg& e) {
        // Max x1 + x2 with 2 x1 + x2 >= 4 and x1 + x2 <= 6, the second row typed with its sign
        // turned and a negative right-hand side.
        wt::ChangeSize(script, e, "2", "2");
        wt::TypeProblem(e, {CTypedRow{{"2", "1"}, ">=", "4"}, CTypedRow{{"-1", "-1"}, ">=", "-6"}},
                        {"1", "1"}, "Max");
        SaveWindowPicture(&e, QStringLiteral("editor_before_compute"));

        CSnapshot opened;
        script.Dialog([&](CDialog& d) {
            auto& results = static_cast<CResultsDlg&>(d);
            EXPECT_EQ(d.GetWindowText(), QStringLiteral("Результаты"));
            EXPECT_EQ(d.GetOwner(), &e);
            CGridCtrl& grid = *results.Grid();
            for (int r = 0; r < grid.GetRowCount(); ++r) {
                CSnapshotRow row;
                for (int c = 0; c < grid.GetColumnCount(); ++c)
                    row.push_back(grid.GetItemString(r, c));
                opened.push_back(row);
            }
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
        // The window opens on the starting tableau of the same problem typed without the turn.
        CTypedProblem unturned = ArtificialExample();
        CProblemStore store;
        ASSERT_FALSE(store.Build(unturned).m_refusal.has_value());
        CResultsRun model(store);
        model.Open();
        EXPECT_EQ(opened, model.Grid());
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
