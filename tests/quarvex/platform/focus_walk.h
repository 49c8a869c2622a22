// Walking a window's controls with the keyboard, as a user does: Tab (Shift+Tab) from the control
// that has the focus, again and again, until the focus is back where it started. Each stop is the
// control that holds the focus (a grid for the editor of one of its cells) and, in a grid, the
// focus cell. Also the access keys of a window's controls, read from their texts.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quarvex/platform/access_keys.h"
#include "quarvex/platform/grid_ctrl.h"

namespace wt {

struct CFocusStop {
    QWidget* control = nullptr;
    CCellID cell;  // in a grid; invalid elsewhere
    bool operator==(const CFocusStop&) const = default;
};

inline std::string Describe(const CFocusStop& stop) {
    if (stop.control == nullptr) return "nothing";
    std::string text = stop.control->metaObject()->className();
    text += " " + stop.control->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(stop.control))
        text += " \"" + button->text().toStdString() + "\"";
    if (stop.cell.IsValid())
        text += " (" + std::to_string(stop.cell.row) + "," + std::to_string(stop.cell.col) + ")";
    return text;
}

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

// Where the keyboard focus of a window is now, as a stop.
inline CFocusStop FocusStop(QWidget& window, const std::vector<QWidget*>& controls) {
    CFocusStop stop;
    for (QWidget* w = window.focusWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
        if (std::find(controls.begin(), controls.end(), w) != controls.end()) {
            stop.control = w;
            break;
        }
    }
    if (auto* grid = dynamic_cast<CGridCtrl*>(stop.control)) stop.cell = grid->GetFocusCell();
    return stop;
}

// The stops Tab (Shift+Tab when backwards) goes through from where the focus is, the first one
// included, until the focus comes back to it; empty (and a test failure) when it does not come back
// within `limit` keys.
inline std::vector<CFocusStop> WalkFocus(QWidget& window, bool backwards, int limit = 400) {
    const std::vector<QWidget*> controls = TabControls(window);
    std::vector<CFocusStop> stops{FocusStop(window, controls)};
    for (int i = 0; i < limit; ++i) {
        QWidget* focus = window.focusWidget();
        if (focus == nullptr) {
            ADD_FAILURE() << "nothing has the focus after " << Describe(stops.back());
            return {};
        }
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        const CFocusStop stop = FocusStop(window, controls);
        if (stop == stops.front()) return stops;
        stops.push_back(stop);
    }
    ADD_FAILURE() << "the focus never came back to " << Describe(stops.front());
    return {};
}

// Walks a window both ways from where its focus is: every control is reached, an editable grid's
// cells one by one, and Shift+Tab goes through the same stops as Tab, the other way round.
inline void ExpectWalkReachesEveryControl(QWidget& window) {
    SCOPED_TRACE(window.windowTitle().toStdString());
    const std::vector<CFocusStop> forward = WalkFocus(window, false);
    ASSERT_FALSE(forward.empty());
    for (QWidget* control : TabControls(window)) {
        const bool reached =
            std::any_of(forward.begin(), forward.end(),
                        [control](const CFocusStop& s) { return s.control == control; });
        EXPECT_TRUE(reached) << "Tab never reaches " << Describe({control, {}});
    }
    for (const CFocusStop& stop : forward) EXPECT_NE(stop.control, nullptr);
    const std::vector<CFocusStop> back = WalkFocus(window, true);
    ASSERT_EQ(back.size(), forward.size()) << "Tab and Shift+Tab go through different stops";
    const std::size_t n = forward.size();
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(back[i], forward[(n - i) % n])
            << "Shift+Tab stop " << i << ": " << Describe(back[i])
            << ", Tab's: " << Describe(forward[(n - i) % n]);
}

// Each button and each label with a partner control has an access key, none of them the same in
// one window, nor the same as a menu title's. One line per fault ("" when none).
inline std::string AccessKeyFaults(QWidget& window) {
    std::string faults;
    std::map<QChar, QString> seen;
    const auto take = [&](const QString& text) {
        const QChar key = platform::AccessKeyOf(text);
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

}  // namespace wt
