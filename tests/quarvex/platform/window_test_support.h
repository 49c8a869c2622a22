// What the window tests do as a user would: click buttons, type into edits and grid cells, pick
// menu items. Everything goes through real Qt input events (QTest).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "quarvex/platform/dialog.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "support/event_wait.h"
#include "support/pictures.h"

namespace wt {

// Saves a picture of every message box the script answers from now on: prefix_1.png, prefix_2.png...
inline void SaveMessagePictures(platform::CModalScript& script, const QString& prefix) {
    auto count = std::make_shared<int>(0);
    script.SetMessageLook([prefix, count](QWidget& box, const platform::CModalRecord&) {
        SaveWindowPicture(&box, QStringLiteral("%1_%2").arg(prefix).arg(++*count));
    });
}

// Types a text key by key into a widget; letters outside ASCII (Cyrillic) are sent as key events
// carrying their text, as a keyboard with that layout would.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        }
    }
}

// Keys go where a keyboard sends them: to the focus widget of the window in front, the innermost
// modal one. (The offscreen platform has no window manager to hand the activation back to an owner
// when a dialog closes, so the window's own focus widget is asked, not the application's.)
inline QWidget* Focused() {
    QWidget* window = QApplication::activeModalWidget();
    QWidget* widget = window != nullptr ? window->focusWidget() : QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "nothing has the keyboard focus";
    return widget;
}

// Each key goes to the widget that has the focus when it is pressed: the first key typed into a
// selected cell opens its editor, and the next ones go there.
inline void TypeKeys(const QString& text) {
    for (const QChar ch : text) TypeText(Focused(), QString(ch));
}

inline void ClickButton(CDialog& dialog, int id) {
    QWidget* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << "no control " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the text of an edit as a user would: select all, type.
inline void TypeIntoEdit(CDialog& dialog, int id, const QString& text) {
    auto* edit = dialog.GetItem<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeText(edit, text);
}

// The texts of row r of a grid, every column.
inline QStringList Row(CGridCtrl& grid, int r) {
    QStringList out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out << grid.GetItemText(r, c);
    return out;
}

inline QPoint CellCentre(CGridCtrl& grid, int row, int col) {
    const QRect rect = grid.CellRect(row, col);
    return rect.center() - grid.viewport()->geometry().topLeft();
}

// Clicks an ordinary cell (it becomes the focus cell; a second click on it starts an edit).
inline void ClickCell(CGridCtrl& grid, int row, int col) {
    const QRect rect = grid.CellRect(row, col);
    ASSERT_TRUE(rect.isValid()) << "cell " << row << "," << col << " not visible";
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, col));
}

inline QLineEdit* EditorLine(CGridCtrl& grid) {
    QWidget* editor = grid.EditorWidget();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

// Types a text into a cell: click it, open its editor (F2 when the click did not), replace the
// text, press Enter.
inline void TypeIntoCell(CGridCtrl& grid, int row, int col, const QString& text) {
    ClickCell(grid, row, col);
    if (!grid.IsEditing()) QTest::keyClick(grid.viewport(), Qt::Key_F2);
    ASSERT_TRUE(grid.IsEditing()) << "cell " << row << "," << col << " did not open for editing";
    QLineEdit* line = EditorLine(grid);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        TypeText(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The grid keeps the edit and closes the editor as soon as the event loop runs; the Enter
    // that ended the edit does nothing else.
    ASSERT_TRUE(QTest::qWaitFor([&grid]() { return !grid.IsEditing(); }, lp_test::kEventWaitMs));
    ASSERT_TRUE(grid.window()->isVisible()) << "Enter in a cell closed its window";
}

// Opens the combo box of a combo-box cell and picks an option with the arrow keys.
inline void PickInCell(CGridCtrl& grid, int row, int col, const QString& option) {
    ClickCell(grid, row, col);
    if (!grid.IsEditing()) QTest::keyClick(grid.viewport(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(grid.EditorWidget());
    ASSERT_NE(combo, nullptr) << "cell " << row << "," << col << " is not a combo-box cell";
    const int target = combo->findText(option);
    ASSERT_GE(target, 0) << "no option " << option.toStdString();
    // Step through the options with the arrow keys to the one wanted, then Enter.
    for (int i = 0; i < combo->count() + 1 && combo->currentIndex() != target; ++i)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), target);
    QTest::keyClick(EditorLine(grid), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&grid]() { return !grid.IsEditing(); }, lp_test::kEventWaitMs));
    ASSERT_TRUE(grid.window()->isVisible()) << "Enter in a cell closed its window";
}

// Picks a menu command with the mouse: the menu title in the menu bar, then the item.
inline void ClickMenu(CDialog& dialog, int command) {
    QMenuBar* bar = dialog.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    QAction* action = dialog.MenuAction(command);
    ASSERT_NE(action, nullptr) << "no menu command " << command;
    QMenu* menu = nullptr;
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr && top->menu()->actions().contains(action)) menu = top->menu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu]() { return menu->isVisible(); }, lp_test::kEventWaitMs))
        << "menu did not open";
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    if (menu->isVisible()) menu->hide();  // a greyed item leaves the menu open
}

}  // namespace wt
