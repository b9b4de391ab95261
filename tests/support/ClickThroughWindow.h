#pragma once

// A click as an operator makes it: the mouse pressed and released at a control's centre on its
// top-level window, so that Qt finds the control by hit-testing the window, as it does for a
// real mouse. A control hidden, covered by another or transparent to the mouse does not get
// the click, and its test fails. (WindowInput.h's `click` sends the events to the control
// itself.) The suites that use this link Qt6::Test.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// The menu item named `itemName` chosen with the mouse: the menu bar's title clicked, then in
// each menu that opens the entry on the way to the item (an item on the bar itself is clicked
// there). False, with a test failure, when the item is on no menu or a menu did not open.
inline bool chooseMenuItem(QMainWindow& window, const char* itemName) {
    auto* item = window.findChild<QAction*>(itemName);
    EXPECT_NE(item, nullptr) << itemName;
    if (!item)
        return false;
    QMenuBar* bar = window.menuBar();
    std::vector<QAction*> way; // from the bar's title down to the item
    const std::function<bool(QAction*)> leadsTo = [&](QAction* a) {
        way.push_back(a);
        if (a == item)
            return true;
        if (QMenu* menu = a->menu())
            for (QAction* sub : menu->actions())
                if (leadsTo(sub))
                    return true;
        way.pop_back();
        return false;
    };
    for (QAction* top : bar->actions())
        if (leadsTo(top))
            break;
    EXPECT_FALSE(way.empty()) << itemName << " is not on the menu bar";
    if (way.empty() || !window.windowHandle())
        return false;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&window, bar->actionGeometry(way[0]).center()));
    QApplication::processEvents();
    for (std::size_t i = 1; i < way.size(); ++i) {
        QMenu* menu = way[i - 1]->menu();
        EXPECT_TRUE(menu && menu->isVisible()) << itemName;
        if (!menu || !menu->isVisible())
            return false;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(way[i]).center());
        QApplication::processEvents();
    }
    return true;
}

} // namespace testsupport
