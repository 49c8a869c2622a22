// "Открыть" and "Сохранить как" with LP and MPS files: a problem saved under a .lp name is CPLEX LP
// and opens back to the same cells, an MPS file opens with its column names as captions, and what
// an LP file cannot hold (a fraction without a decimal form, an integer variable, saving as MPS)
// is told in a box, the editor and the file kept as they were.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "editor_fixture.h"

using namespace platform;
using wt::CTypedRow;

namespace {

using wt::ReadAll;

// The texts of both grids, headers included, and the goal.
QStringList Shown(CQuarvexDlg& e) {
    QStringList texts;
    for (CGridCtrl* g : {e.MatrixGrid(), e.FunctionGrid()}) {
        texts << QStringLiteral("%1x%2").arg(g->GetRowCount()).arg(g->GetColumnCount());
        for (int r = 0; r < g->GetRowCount(); ++r)
            for (int c = 0; c < g->GetColumnCount(); ++c) texts << g->GetItemText(r, c);
    }
    texts << e.GoalBox()->GetWindowText();
    return texts;
}

void TypeTwoByTwo(CQuarvexDlg& e, CModalScript& script, const QString& coefficient) {
    wt::ChangeSize(script, e, "2", "2");
    wt::TypeProblem(
        e, {CTypedRow{{coefficient, "2"}, "<=", "10"}, CTypedRow{{"4", "0"}, ">=", "-1.5"}},
        {"5", "-0.25"}, "Min");
}

}  // namespace

TEST(LpFileCommands, SavedAsLpOpensBackToTheSameCells) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.lp"));
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        TypeTwoByTwo(e, script, "1/2");
        const QStringList saved = Shown(e);
        script.File(path);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        EXPECT_EQ(ReadAll(path),
                  "\\* Problem: quarvex *\\\n\nMinimize\n obj: + 5 x1 - 0.25 x2\n\nSubject To\n"
                  " r_1: + 0.5 x1 + 2 x2 <= 10\n r_2: + 4 x1 >= -1.5\n\nEnd\n");
        wt::ChangeSize(script, e, "3", "3");
        wt::TypeIntoCell(*e.MatrixGrid(), 1, 0, "8");
        script.Message(kNo).File(path);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        // The same problem; "1/2" comes back as the file's 0.5.
        QStringList expected = saved;
        expected.replaceInStrings(QStringLiteral("1/2"), QStringLiteral("0.5"));
        EXPECT_EQ(Shown(e), expected);
        // Just opened: the editor ends without a question.
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
        EXPECT_FALSE(e.IsRunning());
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(LpFileCommands, AnMpsFileOpensWithItsColumnNames) {
    const QString afiro = QStringLiteral(LP_SOURCE_DIR "/tests/data/netlib/afiro.mps");
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        script.File(afiro);
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        EXPECT_EQ(e.MatrixGrid()->GetRowCount(), 28);
        EXPECT_EQ(e.MatrixGrid()->GetColumnCount(), 34);
        EXPECT_EQ(e.MatrixGrid()->GetItemText(0, 0), QStringLiteral("X01"));
        EXPECT_EQ(wt::MatrixText(e, 2, 0), QStringLiteral("-1.06"));
        EXPECT_EQ(e.GoalBox()->GetWindowText(), QStringLiteral("Min"));
        wt::ClickMenu(e, CQuarvexDlg::ID_EXIT);
    });
    EXPECT_EQ(script.Unscripted(), 0);
}

TEST(LpFileCommands, WhatAnLpFileCannotHoldIsToldAndNothingChanges) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.lp"));
    const QString integer = dir.filePath(QStringLiteral("integer.lp"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        QFile g(integer);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("Maximize\n obj: x\nSubject To\n c1: x <= 1\nGeneral\n x\nEnd\n");
    }
    CModalScript script;
    wt::RunEditor(script, [&](CQuarvexDlg& e) {
        TypeTwoByTwo(e, script, "1/3");
        const QStringList before = Shown(e);
        // Replacing the existing file is agreed to; the refusal comes after, and keeps it.
        script.File(kept).Message(kYes).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        script.File(dir.filePath(QStringLiteral("model.mps"))).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_SAVE_AS);
        script.Message(kNo).File(integer).Message();
        wt::ClickMenu(e, CQuarvexDlg::ID_FILE_OPEN);
        EXPECT_EQ(Shown(e), before);
        wt::ExitWithoutSaving(script, e);
    });
    const auto messages = script.Records(CModalRecord::Kind::Message);
    ASSERT_GE(messages.size(), 5u);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("1/3"))) << messages[1].text.toStdString();
    EXPECT_EQ(messages[1].caption, QStringLiteral("Сохранить как"));
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("MPS"))) << messages[2].text.toStdString();
    EXPECT_TRUE(messages[4].text.contains(QStringLiteral("целочисленная")))
        << messages[4].text.toStdString();
    EXPECT_EQ(messages[4].caption, QStringLiteral("Открыть"));
    EXPECT_EQ(ReadAll(kept), "old");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("model.mps"))));
    EXPECT_EQ(script.Unscripted(), 0);
}
