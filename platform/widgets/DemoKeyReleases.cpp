/*
 * An event filter that reports key releases to the demo and then lets the events go on to their
 * controls. One remembered event address, shared by the watched widgets, keeps a release that
 * climbs to a parent from being reported again.
 */
#include "platform/widgets/DemoKeyReleases.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

KeyReleaseForwarder::KeyReleaseForwarder(QWidget& window, DemoKeyReleases& demoKeys)
    : QObject(&window), window_(window), demoKeys_(demoKeys) {}

void KeyReleaseForwarder::watchAll() {
    window_.installEventFilter(this);
    for (QWidget* w : window_.findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool KeyReleaseForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A later release may be allocated at the same address, so a press forgets the old one.
        passedOn_ = nullptr;
    } else if (event->type() == QEvent::KeyRelease && event != passedOn_) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            demoKeys_.keyReleased(key->key(), key->modifiers());
        passedOn_ = event;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
