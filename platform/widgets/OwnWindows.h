#pragma once

#include <QPoint>

#include <functional>

class QWidget;

namespace platform {

// Windows of their own (a window other than a program's main one) on a station that may run
// with no window manager, a kiosk with no desktop: nothing then places a window, frames it with
// a close box or gives it the keyboard. These do what the window manager would.

// The top left at which `window` lies centred over `over` (a control of another window, or that
// window itself), in `over`'s coordinates; towards the top left when `window` is the larger.
QPoint centredOver(const QWidget& window, const QWidget& over);

// Shows `window` with its top left at `at` of `over`, in front, and gives it the keyboard, so
// that its own keys (Escape above all) reach it.
void showOver(QWidget& window, const QWidget& over, QPoint at);

// Escape pressed in `window` (a window of its own or a panel of one), and left unused by the
// control that has the focus, runs `close`: by default the window is hidden. A window of its
// own then gives the keyboard back to the window it was opened over.
void closeOnEscape(QWidget& window, std::function<void()> close = {});

} // namespace platform
