// Access keys in both keyboard layouts.
//
// Buttons, labels and menu titles mark their access key with '&', and the toolkit matches Alt and
// the letter the active layout gives the key. A Russian user switches layouts all the time (a
// "<=" is only typed in the Latin one), so a key must open "&Настройки" whichever layout is on:
// Alt and the key that carries "Н" in the Russian layout ("Y" in the Latin one). The filter below
// does so: an Alt+letter key the toolkit matched to nothing is tried again as the letter on the
// same key in the other layout, on the buttons, labels and menu titles of the window that has the
// focus, and likewise a letter typed into an open menu.
#pragma once

#include <QChar>
#include <QKeySequence>
#include <QString>

class QWidget;

namespace platform {

// The upper-case letter (or sign) on the same key of the other layout: 'Y' <-> 'Н', 'F' <-> 'А',
// '[' <-> 'Х'; a null character for a key the two layouts do not both carry.
QChar LayoutTwin(QChar key);

// The access key of a text marked with '&' ("&Файл": 'Ф'), upper-case; null when it has none.
QChar AccessKeyOf(const QString& text);

// Installs the filter on the application, once (every dialog calls it when it is created). It also
// gives a button pressed by its access key the keyboard focus.
void InstallAccessKeyTwins();

// Runs the access key `letter` (upper-case) in `window` as the toolkit runs a matched one: a button
// takes the focus and is clicked, a label gives the focus to its partner, a menu title opens its
// menu. False when no
// enabled, visible control of the window has that access key.
bool RunAccessKey(QWidget* window, QChar letter);

}  // namespace platform
