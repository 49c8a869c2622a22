#include "simplex/platform/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Qt marks a keyboard accelerator with '&'; captions here carry none, so a literal '&' is doubled.
QString MenuText(const QString& caption) {
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace

TMainMenu::TMainMenu(QWidget* owner) : m_bar(new QMenuBar(owner)) {}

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

void TMenuItem::Click() {
    if (m_action != nullptr && !IsLine()) {
        m_action->trigger();
    }
}
