#include "simplex/platform/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// A caption marks its access key with '&' ("&Файл"; "&&" is a literal '&'), as the toolkit does, so
// it is the menu text as it is.
QString MenuText(const QString& caption) { return caption; }

}  // namespace

TMainMenu::TMainMenu(QWidget* owner) : m_bar(new QMenuBar(owner)) {
    // F10 opens the first menu, as in other desktop programs; Alt alone highlights the bar.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), owner);
    QObject::connect(f10, &QShortcut::activated, m_bar, [bar = m_bar] {
        const auto actions = bar->actions();
        if (!actions.isEmpty()) bar->setActiveAction(actions.front());
    });
}

TMenuItem* TMainMenu::Add(const QString& caption) {
    m_items.push_back(std::make_unique<TMenuItem>());
    TMenuItem* item = m_items.back().get();
    item->m_caption = caption;
    item->m_menu = m_bar->addMenu(MenuText(caption));
    item->m_action = item->m_menu->menuAction();
    return item;
}

TMenuItem* TMenuItem::Add(const QString& caption) {
    m_items.push_back(std::make_unique<TMenuItem>());
    TMenuItem* item = m_items.back().get();
    item->m_caption = caption;
    if (item->IsLine()) {
        item->m_action = m_menu->addSeparator();
    } else {
        item->m_action = m_menu->addAction(MenuText(caption));
        QObject::connect(item->m_action, &QAction::triggered, [item] {
            if (item->OnClick) {
                item->OnClick();
            }
        });
    }
    return item;
}
