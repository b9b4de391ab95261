#pragma once

// What an operator does to a window in a test, sent as the events Qt delivers: mouse clicks and
// key presses on a control, found by its object name; and the window saved as a picture to look
// at under build/screens/.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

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

// The control the top-level window's hit-testing finds at `control`'s centre: `control` itself
// or a child lying on it, unless another control covers it there or the mouse passes through
// it. The window must be shown.
inline QWidget* controlAtCentre(QWidget* control) {
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    return top->childAt(at);
}

// A mouse button pressed and released at `control`'s centre as an operator clicks it: the
// events go to the top-level window, whose hit-testing hands them to whatever control lies
// under that point. A control hidden under another, or one the mouse passes through, does not
// get the click, and the test says which control lay there instead. The window must be shown.
inline void clickThroughWindow(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(control, nullptr);
    QWidget* top = control->window();
    ASSERT_TRUE(top->isVisible()) << "the window of " << control->objectName().toStdString()
                                  << " is not shown";
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    QWidget* hit = controlAtCentre(control);
    EXPECT_TRUE(hit == control || (hit && control->isAncestorOf(hit)))
        << control->objectName().toStdString() << " is covered at its centre by "
        << (hit ? hit->objectName().toStdString() : std::string("nothing"));
    const QPointF at = control->mapTo(top, control->rect().center());
    const QPointF global = top->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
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
