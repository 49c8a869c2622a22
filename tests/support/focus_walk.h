// Walking a window's controls with the keyboard, as a user does: Tab (Shift+Tab) from the control
// that has the focus, again and again, until the focus is back where it started. What a stop is
// (the control, and in a grid its current cell) is each program's own: `stopOf(window, controls)`
// reads it, `describe(stop)` names it in a failure. Also the access keys of a window's controls.
// Qt only: the window tests of both programs use it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace lp_test {

// The controls of a window that Tab should reach: shown, enabled, taking the focus by Tab, and
// not part of another such control (a grid's scroll bars and editors, a combo box's parts).
inline std::vector<QWidget*> TabControls(QWidget& window) {
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        if (w->window() != &window || qobject_cast<QMenuBar*>(w) != nullptr) continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
            if ((p->focusPolicy() & Qt::TabFocus) != 0 && p->isEnabled()) inner = true;
        if (!inner) out.push_back(w);
    }
    return out;
}

// The stops Tab (Shift+Tab when backwards) goes through from where the focus is, the first one
// included, until the focus comes back to it; empty (and a test failure) when it does not come back
// within `limit` keys.
template <class StopOf, class Describe>
auto WalkFocus(QWidget& window, bool backwards, StopOf stopOf, Describe describe, int limit = 400)
    -> std::vector<decltype(stopOf(window, std::vector<QWidget*>{}))> {
    const std::vector<QWidget*> controls = TabControls(window);
    std::vector<decltype(stopOf(window, controls))> stops{stopOf(window, controls)};
    for (int i = 0; i < limit; ++i) {
        QWidget* focus = window.focusWidget();
        if (focus == nullptr) {
            ADD_FAILURE() << "nothing has the focus after " << describe(stops.back());
            return {};
        }
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        const auto stop = stopOf(window, controls);
        if (stop == stops.front()) return stops;
        stops.push_back(stop);
    }
    ADD_FAILURE() << "the focus never came back to " << describe(stops.front());
    return {};
}

// Walks a window both ways from where its focus is: every control is reached, and Shift+Tab goes
// through the same stops as Tab, the other way round. Returns the stops Tab went through (empty
// when the walk failed).
template <class StopOf, class Describe>
auto ExpectWalkReachesEveryControl(QWidget& window, StopOf stopOf, Describe describe)
    -> std::vector<decltype(stopOf(window, std::vector<QWidget*>{}))> {
    const auto forward = WalkFocus(window, false, stopOf, describe);
    EXPECT_FALSE(forward.empty());
    if (forward.empty()) return {};
    for (QWidget* control : TabControls(window)) {
        const bool reached = std::any_of(forward.begin(), forward.end(),
                                         [control](const auto& s) { return s.control == control; });
        std::decay_t<decltype(forward.front())> lone{};
        lone.control = control;
        EXPECT_TRUE(reached) << "Tab never reaches " << describe(lone);
    }
    for (const auto& stop : forward) EXPECT_NE(stop.control, nullptr);
    const auto back = WalkFocus(window, true, stopOf, describe);
    EXPECT_EQ(back.size(), forward.size()) << "Tab and Shift+Tab go through different stops";
    const std::size_t n = forward.size();
    for (std::size_t i = 0; i < std::min(back.size(), n); ++i)
        EXPECT_EQ(back[i], forward[(n - i) % n])
            << "Shift+Tab stop " << i << ": " << describe(back[i])
            << ", Tab's: " << describe(forward[(n - i) % n]);
    return forward;
}

// Each button, each label with a partner control and each menu title has an access key, none of
// them the same in one window; `keyOf(text)` reads a text's key (null when it has none). One line
// per fault ("" when none).
template <class KeyOf>
std::string AccessKeyFaults(QWidget& window, KeyOf keyOf) {
    std::string faults;
    std::map<QChar, QString> seen;
    const auto take = [&](const QString& text) {
        const QChar key = keyOf(text);
        if (key.isNull()) {
            faults += "no access key: \"" + text.toStdString() + "\"\n";
            return;
        }
        if (const auto [at, fresh] = seen.emplace(key, text); !fresh)
            faults += "\"" + text.toStdString() + "\" and \"" + at->second.toStdString() +
                      "\" share their access key\n";
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* action : bar->actions()) take(action->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&window) && !button->text().isEmpty()) take(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() != nullptr) take(label->text());
    return faults;
}

}  // namespace lp_test
