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
#include "tests/support/focus_walk.h"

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

using lp_test::TabControls;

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
    return lp_test::WalkFocus(
        window, backwards, FocusStop, [](const CFocusStop& stop) { return Describe(stop); }, limit);
}

// Walks a window both ways from where its focus is: every control is reached, an editable grid's
// cells one by one, and Shift+Tab goes through the same stops as Tab, the other way round.
inline void ExpectWalkReachesEveryControl(QWidget& window) {
    SCOPED_TRACE(window.windowTitle().toStdString());
    lp_test::ExpectWalkReachesEveryControl(window, FocusStop,
                                           [](const CFocusStop& stop) { return Describe(stop); });
}

// Each button and each label with a partner control has an access key, none of them the same in
// one window, nor the same as a menu title's. One line per fault ("" when none).
inline std::string AccessKeyFaults(QWidget& window) {
    return lp_test::AccessKeyFaults(window, platform::AccessKeyOf);
}

}  // namespace wt
