// Shared inside the layer: the stack of running modal windows, innermost last.
#pragma once

class QWidget;

namespace platform::detail {

void PushRunning(QWidget* window);
void PopRunning(QWidget* window);

}  // namespace platform::detail
