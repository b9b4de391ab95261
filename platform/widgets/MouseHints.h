#pragma once

class QEvent;
class QObject;

namespace platform {

// True for a mouse move that `watched`, a panel following the mouse (mouse tracking on), takes
// over its own background. A control under the mouse that follows it too and leaves the move
// unused passes the move on to its panel: that move is not over the panel's background, and a
// hint line blanked on it would lose the control's hint.
bool isMoveOverOwnBackground(const QObject* watched, const QEvent* event);

} // namespace platform
