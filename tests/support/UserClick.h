#pragma once

// Clicks as an operator makes them: the mouse pressed and released at a point of a control,
// handed to the control's top-level window, which finds the widget under that point as it does
// for the real mouse. A control that is hidden, lies under another or lets the mouse through is
// not the one clicked. Needs Qt Test (link Qt6::Test) and a shown window.

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

// The widget a click at `at` (coordinates of `control`) reaches in its window; nullptr outside
// every widget.
inline QWidget* widgetUnder(QWidget* control, QPoint at) {
    QWidget* top = control->window();
    return top->childAt(control->mapTo(top, at));
}

// True when a click at the centre of `control` reaches it (or one of its children).
inline bool reachable(QWidget* control) {
    QWidget* hit = widgetUnder(control, control->rect().center());
    return hit && (hit == control || control->isAncestorOf(hit));
}

// A click at `at` (coordinates of `control`), through the window's hit-testing.
inline void userClickAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(control, nullptr);
    QWidget* top = control->window();
    ASSERT_TRUE(top->isVisible()) << "the window of " << control->objectName().toStdString()
                                  << " is not shown";
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, control->mapTo(top, at));
}

// A click at the centre of `control`, through the window's hit-testing. A test failure when
// the window would give the click to another widget.
inline void userClick(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(reachable(control))
        << control->objectName().toStdString() << " cannot be reached by the mouse";
    userClickAt(control, control->rect().center(), button);
}

} // namespace testsupport
