#include "platform/widgets/OwnWindows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr const char* kOpenedOver = "openedOver";

// Watches a window for Escape and, for a window of its own, for its hiding.
class EscapeClose final : public QObject {
public:
    EscapeClose(QWidget& window, std::function<void()> close)
        : QObject(&window), window_(window), close_(std::move(close)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                window_.isVisible()) {
                if (close_)
                    close_();
                else
                    window_.hide();
                return true;
            }
        } else if (event->type() == QEvent::Hide && window_.isWindow()) {
            // The keyboard goes back to the window this one was opened over: with no window
            // manager nothing else would give it back, and its keys would go nowhere.
            const QPointer<QWidget> over = window_.property(kOpenedOver).value<QWidget*>();
            if (over && over->isVisible())
                over->activateWindow();
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> close_;
};

} // namespace

QPoint centredOver(const QWidget& window, const QWidget& over) {
    return QPoint((over.width() - window.width()) / 2, (over.height() - window.height()) / 2);
}

void showOver(QWidget& window, const QWidget& over, QPoint at) {
    QPoint topLeft = over.mapToGlobal(at);
    if (window.isWindow()) {
        // Kept on the screen (and on the window it is opened over, which may be laid out for
        // a larger one).
        const QWidget* base = over.window();
        QRect room(base->mapToGlobal(QPoint(0, 0)), base->size());
        if (const QScreen* screen = over.screen())
            room = room.united(screen->geometry());
        topLeft.setX(std::clamp(topLeft.x(), room.left(),
                                std::max(room.left(), room.right() + 1 - window.width())));
        topLeft.setY(std::clamp(topLeft.y(), room.top(),
                                std::max(room.top(), room.bottom() + 1 - window.height())));
        window.setProperty(kOpenedOver, QVariant::fromValue(const_cast<QWidget*>(base)));
    } else if (window.parentWidget()) {
        topLeft = window.parentWidget()->mapFromGlobal(topLeft);
    }
    if (window.pos() != topLeft)
        window.move(topLeft);
    window.show();
    window.raise();
    if (window.isWindow())
        window.activateWindow();
}

void closeOnEscape(QWidget& window, std::function<void()> close) {
    window.installEventFilter(new EscapeClose(window, std::move(close)));
}

} // namespace platform
