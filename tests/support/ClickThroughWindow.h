#pragma once

// A click as an operator makes it: the mouse pressed and released at a control's centre on its
// top-level window, so that Qt finds the control by hit-testing the window, as it does for a
// real mouse. A control hidden, covered by another or transparent to the mouse does not get
// the click, and its test fails. (WindowInput.h's `click` sends the events to the control
// itself.) The suites that use this link Qt6::Test.

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

// False, with a test failure, when the control's window is not on the screen.
inline bool clickThroughWindow(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    EXPECT_NE(control, nullptr);
    if (!control)
        return false;
    QWidget* top = control->window();
    QWindow* handle = top->windowHandle();
    EXPECT_TRUE(handle && top->isVisible()) << control->objectName().toStdString();
    if (!handle || !top->isVisible())
        return false;
    const QPoint at = control->mapTo(top, control->rect().center());
    QTest::mouseClick(handle, button, Qt::NoModifier, at);
    return true;
}

// A click on `control`, then `text` typed on its window's keyboard (plain ASCII keys), which
// reaches the control the click gave the focus to.
inline void typeThroughWindow(QWidget* control, const QString& text) {
    if (!clickThroughWindow(control))
        return;
    QWindow* handle = control->window()->windowHandle();
    for (const QChar c : text)
        QTest::keyClick(handle, c.toLatin1());
}

} // namespace testsupport
