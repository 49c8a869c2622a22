// The main menu of a form: a bar of drop-down menus whose items run a handler when chosen.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class TMenuItem {
public:
    TMenuItem() = default;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // A separator: an item whose caption is "-" (a caption marks its access key with '&', "&Файл").
    bool IsLine() const { return m_caption == QStringLiteral("-"); }

    // Adds an item to this drop-down menu (only for items of the bar).
    TMenuItem* Add(const QString& caption);

    std::function<void()> OnClick;

    QAction* Action() const { return m_action; }
    QMenu* Menu() const { return m_menu; }

private:
    friend class TMainMenu;
    QString m_caption;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
};

class TMainMenu {
public:
    explicit TMainMenu(QWidget* owner);
    TMainMenu(const TMainMenu&) = delete;
    TMainMenu& operator=(const TMainMenu&) = delete;

    // Adds a drop-down menu to the bar.
    TMenuItem* Add(const QString& caption);

    QMenuBar* Bar() const { return m_bar; }

private:
    QMenuBar* m_bar;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
};
