#pragma once

// What an operator does to a window in a test, sent as the events Qt delivers: mouse clicks and
// key presses on a control, found by its object name; and the window saved as a picture to look
// at under build/screens/.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace testsupport {

// The control named `name` under `root`; a test failure when there is none.
template <typename T = QWidget> T* findNamed(const QWidget& root, const char* name) {
    T* w = root.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A mouse button pressed and released on `control`, near its top left corner.
inline void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(2, 2);
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

// The operator's mouse on a window: pressed (and released) at a point of `control` (its centre
// unless `at` says where), found again through the top-level window's hit-testing as Qt's own
// delivery finds it: the topmost shown widget there that does not let the mouse through. A
// control hidden under another one, or one transparent to the mouse, never gets the click. The
// release goes where the press went. Returns the widget that was hit.
inline QWidget* clickThroughWindow(QWidget* control, Qt::MouseButton button = Qt::LeftButton,
                                   std::optional<QPoint> at = std::nullopt,
                                   bool doubleClick = false,
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* top = control->window();
    const QPoint inTop = control->mapTo(top, at.value_or(control->rect().center()));
    QWidget* hit = top->childAt(inTop);
    if (!hit)
        hit = top;
    const QPointF local = hit->mapFrom(top, inTop);
    const QPointF global = top->mapToGlobal(QPointF(inTop));
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, local, global, button, held, modifiers);
        QCoreApplication::sendEvent(hit, &event);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return hit;
}

// A drag as the operator makes it: pressed at `from` of `control` (found through the window's
// hit-testing), moved in a few steps to `to` and released there; the moves and the release go
// to the widget the press went to, as Qt's own mouse grab sends them. Returns that widget.
inline QWidget* dragThroughWindow(QWidget* control, QPoint from, QPoint to,
                                  Qt::MouseButton button = Qt::LeftButton) {
    QWidget* top = control->window();
    const QPoint start = control->mapTo(top, from);
    QWidget* hit = top->childAt(start);
    if (!hit)
        hit = top;
    auto send = [&](QEvent::Type type, QPoint inControl, Qt::MouseButtons held) {
        const QPoint inTop = control->mapTo(top, inControl);
        QMouseEvent event(type, QPointF(hit->mapFrom(top, inTop)), top->mapToGlobal(QPointF(inTop)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(hit, &event);
    };
    send(QEvent::MouseButtonPress, from, button);
    constexpr int kSteps = 4;
    for (int k = 1; k <= kSteps; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / kSteps, button);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    return hit;
}

// The mouse moved onto the control found at `control`'s centre through the window's
// hit-testing: it is told the mouse entered (the hint of what lies there shows).
inline QWidget* hoverThroughWindow(QWidget* control) {
    QWidget* top = control->window();
    const QPoint inTop = control->mapTo(top, control->rect().center());
    QWidget* hit = top->childAt(inTop);
    if (!hit)
        hit = top;
    const QPointF local = hit->mapFrom(top, inTop);
    QEnterEvent enter(local, QPointF(inTop), top->mapToGlobal(QPointF(inTop)));
    QCoreApplication::sendEvent(hit, &enter);
    return hit;
}

// Text typed into `box` key by key, as the keyboard gives it.
inline void typeText(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &up);
    }
}

// A key pressed and released on `control`.
inline void typeKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(control, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(control, &up);
}

// The folder build/screens/, made when missing.
inline QString screensFolder() {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    const QString folder = QString(build ? build : ".") + "/screens";
    QDir().mkpath(folder);
    return folder;
}

// `window` drawn at the top left of a black screen of `screen`'s size, saved as
// build/screens/<name>.png.
inline void saveWindowOnScreen(QWidget& window, QSize screen, const char* name) {
    QImage image(screen, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, window.grab());
    }
    EXPECT_TRUE(image.save(screensFolder() + "/" + name + ".png")) << name;
}

// A panel or window of its own drawn on a 1024 x 768 desktop, 40 units in from its top left,
// saved as build/screens/<name>.png.
inline void savePanelOnDesktop(QWidget& panel, const char* name) {
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(QColor(0x3A, 0x6E, 0xA5));
    {
        QPainter painter(&image);
        painter.drawPixmap(40, 40, panel.grab());
    }
    EXPECT_TRUE(image.save(screensFolder() + "/" + name + ".png")) << name;
}

} // namespace testsupport
