#pragma once

// What an operator does to a window in a test, sent as the events Qt delivers: mouse clicks and
// key presses on a control, found by its object name; and the window saved as a picture to look
// at under build/screens/.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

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

// The platform window of `control`'s top-level window, which must be shown.
inline QWindow* topLevelHandle(QWidget* control) {
    QWidget* top = control->window();
    EXPECT_TRUE(top->isVisible()) << "the window of " << control->objectName().toStdString()
                                  << " is not shown";
    return top->windowHandle();
}

// A click as the operator makes it: the mouse pressed and released on the top-level window at
// `at` in `control`'s coordinates (its centre when not given). The window's own hit-testing
// picks the widget that gets the click, so a control covered by another, hidden or transparent
// to the mouse is not reached. False when the window has no platform window.
inline bool clickThrough(QWidget* control, std::optional<QPoint> at = std::nullopt,
                         Qt::MouseButton button = Qt::LeftButton) {
    QWindow* window = topLevelHandle(control);
    if (!window)
        return false;
    const QPoint local = at.value_or(control->rect().center());
    const QPointF pos = control->mapTo(control->window(), local);
    const QPointF global = control->mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, pos, pos, global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    return true;
}

// A double click as the operator makes it: two clicks in quick succession at `at` in
// `control`'s coordinates (its centre when not given), through the top-level window, which sees
// the second press as a double click. False when the window has no platform window.
inline bool doubleClickThrough(QWidget* control, std::optional<QPoint> at = std::nullopt,
                               Qt::MouseButton button = Qt::LeftButton) {
    QWindow* window = topLevelHandle(control);
    if (!window)
        return false;
    const QPoint local = at.value_or(control->rect().center());
    const QPointF pos = control->mapTo(control->window(), local);
    const QPointF global = control->mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, pos, pos, global, button, down ? button : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
    return true;
}

// A drag as the operator makes it, through the top-level window: pressed at `from` of
// `control`, moved in a few steps to `to` and released there; the window sends the moves and
// the release to the widget the press went to. False when the window has no platform window.
inline bool dragThrough(QWidget* control, QPoint from, QPoint to,
                        Qt::MouseButton button = Qt::LeftButton) {
    QWindow* window = topLevelHandle(control);
    if (!window)
        return false;
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons held) {
        const QPointF pos = control->mapTo(control->window(), local);
        QMouseEvent event(type, pos, pos, control->mapToGlobal(QPointF(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, button);
    constexpr int kSteps = 4;
    for (int k = 1; k <= kSteps; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / kSteps, button);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    return true;
}

// The mouse moved over `control`'s centre through the top-level window: the widget there is
// told the mouse entered (its hint shows). False when the window has no platform window.
inline bool hoverThrough(QWidget* control) {
    QWindow* window = topLevelHandle(control);
    if (!window)
        return false;
    const QPoint local = control->rect().center();
    const QPointF pos = control->mapTo(control->window(), local);
    QMouseEvent move(QEvent::MouseMove, pos, pos, control->mapToGlobal(QPointF(local)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    return true;
}

// The widget the top-level window's hit-testing finds at `control`'s centre: the control
// itself unless another lies over it or it lets the mouse through.
inline QWidget* widgetHitAt(QWidget* control) {
    QWidget* top = control->window();
    QWidget* hit = top->childAt(control->mapTo(top, control->rect().center()));
    return hit ? hit : top;
}

// A key pressed or released as the keyboard sends it: to the top-level window `window`, whose
// focused widget takes it (none while a modal box blocks the window).
inline void keyEventThrough(QWindow* window, QEvent::Type type, int key, const QString& text = {}) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
}

// A key pressed and released through the top-level window of `control`.
inline void keyThrough(QWidget* control, int key, const QString& text = {}) {
    QWindow* window = topLevelHandle(control);
    keyEventThrough(window, QEvent::KeyPress, key, text);
    keyEventThrough(window, QEvent::KeyRelease, key, text);
}

// Letters and figures typed through the top-level window of `control`.
inline void typeThrough(QWidget* control, const QString& text) {
    for (const QChar c : text)
        keyThrough(control, QKeySequence(QString(c).toUpper())[0].key(), QString(c));
}

// A mouse event of `type` given to the top-level window of `control` at the point `at` of
// `control`: the window's own hit-testing picks the widget that gets it, as with a real mouse,
// so a control hidden under another, or transparent to the mouse, does not get it. The window
// must be shown.
inline void mouseOnWindow(QWidget* control, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QWidget* top = control->window();
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr) << "the window of " << control->objectName().toStdString()
                               << " is not shown";
    const QPointF inWindow = control->mapTo(top, at);
    const QPointF global = top->mapToGlobal(inWindow);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, inWindow, inWindow, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &event);
}

// A click where the operator sees `control` (its centre, or `at`), through the window's
// hit-testing.
inline void clickInWindow(QWidget* control, std::optional<QPoint> at = std::nullopt,
                          Qt::MouseButton button = Qt::LeftButton) {
    const QPoint point = at.value_or(control->rect().center());
    mouseOnWindow(control, QEvent::MouseButtonPress, button, point);
    mouseOnWindow(control, QEvent::MouseButtonRelease, button, point);
}

// A double-click there: press, release, the double-click press, release.
inline void doubleClickInWindow(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    const QPoint point = at.value_or(control->rect().center());
    clickInWindow(control, point);
    mouseOnWindow(control, QEvent::MouseButtonDblClick, Qt::LeftButton, point);
    mouseOnWindow(control, QEvent::MouseButtonRelease, Qt::LeftButton, point);
}

// `clickThrough` at `control`'s centre, first saying which control lies there instead when
// another covers it or the mouse passes through it.
inline void clickUncovered(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(control, nullptr);
    QWidget* hit = widgetHitAt(control);
    EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
        << control->objectName().toStdString() << " is covered at its centre by "
        << hit->objectName().toStdString();
    EXPECT_TRUE(clickThrough(control, std::nullopt, button));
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
