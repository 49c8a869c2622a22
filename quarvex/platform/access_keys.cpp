#include "quarvex/platform/access_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {

// The keys of the Russian layout and the Latin one, place by place.
constexpr char16_t kLatin[] = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.`";
constexpr char16_t kRussian[] = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
static_assert(std::size(kLatin) == std::size(kRussian));

bool Shows(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

// Whether a menu holds an item with this access key, among those it shows.
bool MenuHas(const QMenu* menu, QChar letter) {
    for (const QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator() && AccessKeyOf(action->text()) == letter)
            return true;
    return false;
}

bool BarHas(const QMenuBar* bar, QChar letter) {
    for (const QAction* action : bar->actions())
        if (action->isVisible() && AccessKeyOf(action->text()) == letter) return true;
    return false;
}

class CTwinFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A button pressed by its access key also takes the keyboard focus, as a click gives
        // it, so that Enter afterwards presses it again; the toolkit's own access keys only
        // press it.
        if (event->type() == QEvent::Shortcut) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                if ((button->focusPolicy() & Qt::TabFocus) != 0)
                    button->setFocus(Qt::ShortcutFocusReason);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar typed = key->key() > 0 && key->key() < 0x10000
                                ? QChar(static_cast<char16_t>(key->key())).toUpper()
                                : QChar();
        const QChar twin = LayoutTwin(typed);
        if (twin.isNull()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // A letter typed into an open menu, or into the menu bar the Alt key highlighted: the
        // toolkit reads the text of the key, so the twin is handed on as the text of a new key.
        auto* menu = qobject_cast<QMenu*>(widget);
        auto* bar = qobject_cast<QMenuBar*>(widget);
        if ((menu != nullptr || bar != nullptr) &&
            (mods == Qt::NoModifier || mods == Qt::AltModifier || mods == Qt::ShiftModifier)) {
            const bool has = menu != nullptr ? MenuHas(menu, typed) : BarHas(bar, typed);
            const bool twinHas = menu != nullptr ? MenuHas(menu, twin) : BarHas(bar, twin);
            if (has || !twinHas) return false;
            QKeyEvent again(QEvent::KeyPress, twin.unicode(), key->modifiers(),
                            QString(twin.toLower()));
            QCoreApplication::sendEvent(widget, &again);
            return true;
        }
        // Alt and a key no access key of the active layout took.
        if (mods != Qt::AltModifier && mods != (Qt::AltModifier | Qt::ShiftModifier)) return false;
        return RunAccessKey(widget->window(), twin);
    }
};

}  // namespace

QChar LayoutTwin(QChar key) {
    const QChar upper = key.toUpper();
    for (std::size_t i = 0; i + 1 < std::size(kLatin); ++i) {
        if (upper.unicode() == kLatin[i]) return QChar(kRussian[i]);
        if (upper.unicode() == kRussian[i]) return QChar(kLatin[i]);
    }
    return {};
}

QChar AccessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;  // "&&" is a literal '&'
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

void InstallAccessKeyTwins() {
    static CTwinFilter* filter = nullptr;
    if (filter != nullptr || qApp == nullptr) return;
    filter = new CTwinFilter(qApp);
    qApp->installEventFilter(filter);
}

bool RunAccessKey(QWidget* window, QChar letter) {
    if (window == nullptr || letter.isNull()) return false;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!Shows(bar) || bar->window() != window) continue;
        for (QAction* action : bar->actions()) {
            if (action->isVisible() && action->isEnabled() &&
                AccessKeyOf(action->text()) == letter) {
                bar->setActiveAction(action);
                return true;
            }
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shows(button) || button->window() != window || AccessKeyOf(button->text()) != letter)
            continue;
        if ((button->focusPolicy() & Qt::TabFocus) != 0) button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
        return true;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy == nullptr || !label->isVisible() || !Shows(buddy) || label->window() != window ||
            AccessKeyOf(label->text()) != letter)
            continue;
        buddy->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

}  // namespace platform
