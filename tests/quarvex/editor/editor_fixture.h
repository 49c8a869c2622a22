// Runs the main dialog modally, as start-up does, with a test body inside its modal loop.
#pragma once

#include <QFile>

#include <functional>

#include "quarvex/editor/quarvex_dlg.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "tests/quarvex/platform/window_test_support.h"

namespace wt {

// The whole file, or nothing when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the editor with the body inside its modal loop; the body queues answers for the dialogs it
// opens on the script. Returns what the editor's modal run returned.
inline int RunEditor(platform::CModalScript& script,
                     const std::function<void(CQuarvexDlg&)>& body) {
    CQuarvexDlg editor;
    script.Dialog([&body](CDialog& d) { body(static_cast<CQuarvexDlg&>(d)); });
    return editor.DoModal();
}

// Sets the problem's size through the real size dialog: "Размер матрицы" from the menu, the two
// numbers typed into its edits, OK.
inline void ChangeSize(platform::CModalScript& script, CQuarvexDlg& editor,
                       const QString& equations, const QString& variables) {
    script.Dialog([equations, variables](CDialog& d) {
        TypeIntoEdit(d, 1005, equations);
        TypeIntoEdit(d, 1006, variables);
        ClickButton(d, platform::kOk);
    });
    ClickMenu(editor, CQuarvexDlg::ID_MATRIX_SIZE);
}

// "Выход" on a problem that holds typed work not saved: the editor asks "Сохранить изменения в
// задаче?" and the test answers "Нет"; the editor ends.
inline void ExitWithoutSaving(platform::CModalScript& script, CQuarvexDlg& editor) {
    const std::size_t before = script.Records().size();
    script.Message(platform::kNo);
    ClickMenu(editor, CQuarvexDlg::ID_EXIT);
    ASSERT_GT(script.Records().size(), before);
    EXPECT_EQ(script.Records().back().text, QString::fromUtf8(CQuarvexDlg::kSaveChangesQuestion));
    EXPECT_FALSE(editor.IsRunning());
}

struct CTypedRow {
    std::vector<QString> coefficients;
    QString sign;
    QString rhs;
};

// Types a whole problem into the editor's grids (sizes must already match) and picks the goal.
inline void TypeProblem(CQuarvexDlg& editor, const std::vector<CTypedRow>& rows,
                        const std::vector<QString>& objective, const QString& goal) {
    CGridCtrl& matrix = *editor.MatrixGrid();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const auto& row = rows[i];
        for (std::size_t c = 0; c < row.coefficients.size(); ++c)
            TypeIntoCell(matrix, r, static_cast<int>(c), row.coefficients[c]);
        const int n = static_cast<int>(row.coefficients.size());
        if (row.sign == QStringLiteral(">=") || row.sign == QStringLiteral("=") ||
            row.sign == QStringLiteral("<="))
            PickInCell(matrix, r, n, row.sign);
        else
            TypeIntoCell(matrix, r, n, row.sign);
        TypeIntoCell(matrix, r, n + 1, row.rhs);
    }
    for (std::size_t c = 0; c < objective.size(); ++c)
        TypeIntoCell(*editor.FunctionGrid(), 1, static_cast<int>(c), objective[c]);
    CComboBox* box = editor.GoalBox();
    const int wanted = box->findText(goal);
    ASSERT_GE(wanted, 0);
    // Choose the goal with the keyboard, as a user would.
    box->setFocus();
    while (box->currentIndex() < wanted) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > wanted) QTest::keyClick(box, Qt::Key_Up);
}

inline QString MatrixText(CQuarvexDlg& editor, int r, int c) {
    return editor.MatrixGrid()->GetItemText(r, c);
}

}  // namespace wt
