/*
 * Checks a mouse move against the panel's visible children, by position.
 */
#include "platform/widgets/MouseHints.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform {

bool isMoveOverOwnBackground(const QObject* watched, const QEvent* event) {
    // Both static casts below rely on these two checks having passed.
    if (event->type() != QEvent::MouseMove || !watched->isWidgetType())
        return false;
    const auto* panel = static_cast<const QWidget*>(watched);
    const auto* move = static_cast<const QMouseEvent*>(event);
    return panel->childAt(move->position().toPoint()) == nullptr;
}

} // namespace platform
