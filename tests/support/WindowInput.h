#pragma once

// What an operator does to a window in a test, sent as the events Qt delivers: mouse clicks and
// key presses on a control, found by its object name; and the window saved as a picture to look
// at under build/screens/.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The control named `name` under `root`; a test failure when there is none.
template <typename T = QWidget> T* findNamed(const QWidget& root, const char* name) {
    T* w = root.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The platform window of `control`'s top-level window, which must be shown.
inline QWindow* topLevelHandle(QWidget* control) {
    QWidget* top = control->window();
    EXPECT_TRUE(top->isVisible()) << "the window of " << control->objectName().toStdString()
                                  << " is not shown";
    return top->windowHandle();
}

// The widget the top-level window's hit-testing finds at `at` of `control` (its centre when not
// given): `control` itself, one of its children, another widget lying over it or the window
// where the mouse passes through it; nullptr outside the window.
inline QWidget* widgetHitAt(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    QWidget* top = control->window();
    const QPoint inTop = control->mapTo(top, at.value_or(control->rect().center()));
    if (!top->rect().contains(inTop))
        return nullptr;
    QWidget* hit = top->childAt(inTop);
    return hit ? hit : top;
}

// Empty when a click at `at` of `control` reaches it (or one of its children); otherwise why
// not, as an operator would find: its window not shown, it or a panel holding it hidden, or
// another control over it there.
inline std::string whyUnreachable(QWidget* control, QPoint at) {
    if (!control)
        return "there is no such control";
    const std::string name = control->objectName().toStdString();
    QWidget* top = control->window();
    if (!top->isVisible() || !top->windowHandle())
        return "the window of " + name + " is not shown";
    for (QWidget* w = control; w && w != top; w = w->parentWidget())
        if (w->isHidden())
            return name + " is not on the screen: " +
                   (w == control ? std::string("it is") : w->objectName().toStdString()) +
                   " hidden";
    QWidget* hit = widgetHitAt(control, at);
    if (!hit)
        return name + " lies outside its window";
    if (hit != control && !control->isAncestorOf(hit))
        return name + " is covered there by " + hit->objectName().toStdString() + " (" +
               hit->metaObject()->className() + ")";
    return {};
}

// True when a click at the centre of `control` reaches it.
inline bool reachable(QWidget* control) {
    return control && whyUnreachable(control, control->rect().center()).empty();
}

// The shown windows of the program, other than `control`'s own, that lie over the centre of
// `control` on the screen. With no window manager a window opens where it is put and stays in
// front of the one it was opened over: one put over that window's controls hides them from the
// mouse. (The windows are taken to lie in front of `control`'s: call it for the controls of the
// window they were opened over.)
inline std::vector<QWidget*> windowsOver(QWidget* control) {
    std::vector<QWidget*> over;
    if (!control)
        return over;
    const QPoint at = control->mapToGlobal(control->rect().center());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == control->window() || !w->isVisible() || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup)
            continue;
        if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(at))
            over.push_back(w);
    }
    return over;
}

// The program's window of its own named `name` (the Library Manager's "Tmusicform"), shown or
// not; nullptr when there is none.
inline QWidget* topLevelNamed(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The names of the windows over `control` (see `windowsOver`), empty when none is.
inline std::string namesOfWindowsOver(QWidget* control) {
    std::string names;
    for (QWidget* w : windowsOver(control))
        names += (names.empty() ? "" : ", ") + w->objectName().toStdString();
    return names;
}

// True when `window`, a window of its own, lies wholly on the window `parent` it was opened
// over (with no window manager it opens where it is put: at the top left when put nowhere).
inline bool liesOn(const QWidget& window, const QWidget& parent) {
    const QRect inner(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect outer(parent.mapToGlobal(QPoint(0, 0)), parent.size());
    return outer.contains(inner);
}

// The point `at` of `control` (its centre when not given) in its top-level window, when the
// mouse can reach `control` there; otherwise a test failure and nothing.
inline std::optional<QPoint> reachedAt(QWidget* control, std::optional<QPoint> at) {
    const QPoint point = at.value_or(control ? control->rect().center() : QPoint());
    const std::string why = whyUnreachable(control, point);
    if (!why.empty()) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }
    return control->mapTo(control->window(), point);
}

// A click as the operator makes it at `at` of `control`: the mouse pressed and released on the
// top-level window, whose own hit-testing picks the widget that gets it. A test failure, and no
// click, when the mouse cannot reach `control` there.
inline void clickAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (const auto inTop = reachedAt(control, at))
        QTest::mouseClick(control->window()->windowHandle(), button, modifiers, *inTop);
}

// A click at the centre of `control`, as the operator makes it (see `clickAt`).
inline void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    if (!control) {
        ADD_FAILURE() << "there is no such control to click";
        return;
    }
    clickAt(control, control->rect().center(), button);
}

// A double click at `at` of `control` (its centre when not given) through the top-level
// window, which sees the second press as a double click.
inline void doubleClickAt(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    if (const auto inTop = reachedAt(control, at))
        QTest::mouseDClick(control->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           *inTop);
}

// Line `row` of `list` scrolled into view and clicked (twice, a double click) where the operator
// sees it, through the window: at its middle, or at its start or end when a panel lies over the
// middle of the list.
inline void clickLine(QListWidget* list, int row, bool twice = false) {
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(row >= 0 && row < list->count()) << list->objectName().toStdString() << " " << row;
    list->scrollToItem(list->item(row));
    const QRect line = list->visualItemRect(list->item(row));
    QPoint at = line.center();
    for (const QPoint p : {line.center(), QPoint(line.left() + 4, line.center().y()),
                           QPoint(line.right() - 4, line.center().y())})
        if (whyUnreachable(list->viewport(), p).empty()) {
            at = p;
            break;
        }
    if (twice)
        doubleClickAt(list->viewport(), at);
    else
        clickAt(list->viewport(), at);
}

// Entry `index` of `combo` chosen with the mouse: the box clicked through its window, then the
// entry clicked in the list that drops down (a window of its own).
inline void chooseInCombo(QComboBox* combo, int index) {
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(index >= 0 && index < combo->count())
        << combo->objectName().toStdString() << " " << index;
    EXPECT_TRUE(combo->isEnabled()) << combo->objectName().toStdString() << " is disabled";
    click(combo);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << combo->objectName().toStdString() << " did not drop down";
    const QModelIndex entry = list->model()->index(index, combo->modelColumn(), list->rootIndex());
    list->scrollTo(entry);
    clickAt(list->viewport(), list->visualRect(entry).center());
}

// The message box that waits for an answer now; a test failure when there is none.
inline QMessageBox* openBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    EXPECT_NE(box, nullptr) << "no message box is open";
    return box;
}

// The button `which` of the message box `box` clicked as the operator clicks it: through the
// box's own window, whose hit-testing finds the button.
inline void clickBoxButton(QMessageBox* box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box ? box->button(which) : nullptr;
    if (!button) {
        ADD_FAILURE() << "the box has no such button";
        return;
    }
    clickAt(button, button->rect().center());
}

// The menu item `item` of the menu bar `bar` of the top-level window `window` chosen with the
// mouse: the bar's title clicked, then in each menu that opens the entry on the way to the item
// (an item on the bar itself is clicked there). False, with a test failure, when the item is on
// no menu of the bar or a menu did not open.
inline bool chooseMenuAction(QWidget& window, QMenuBar* bar, QAction* item) {
    EXPECT_TRUE(bar && item) << "no menu bar or no item";
    if (!bar || !item)
        return false;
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
    EXPECT_FALSE(way.empty()) << item->text().toStdString() << " is not on the menu bar";
    if (way.empty() || !window.windowHandle())
        return false;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&window, bar->actionGeometry(way[0]).center()));
    QApplication::processEvents();
    for (std::size_t i = 1; i < way.size(); ++i) {
        QMenu* menu = way[i - 1]->menu();
        EXPECT_TRUE(menu && menu->isVisible()) << item->text().toStdString();
        if (!menu || !menu->isVisible())
            return false;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(way[i]).center());
        QApplication::processEvents();
    }
    return true;
}

// The menu item named `itemName` of a main window's menu bar chosen with the mouse (see
// `chooseMenuAction`).
inline bool chooseMenuItem(QMainWindow& window, const char* itemName) {
    auto* item = window.findChild<QAction*>(itemName);
    EXPECT_NE(item, nullptr) << itemName;
    return item && chooseMenuAction(window, window.menuBar(), item);
}

// A top-level window of the program placed as laid out for its screen: at the top left, at
// `size`, no longer maximised or full screen. The program maximises its windows, which on the
// test platform's smaller screen would cut them.
inline void placeAsLaidOut(QWidget& window, QSize size) {
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window.setGeometry(QRect(QPoint(0, 0), size));
}

// The program's main window shown at the size of the screen it was laid out for, where the
// operator's mouse reaches all of it.
template <typename MainWindow> void showAtScreenSize(MainWindow& window) {
    window.show();
    placeAsLaidOut(window, window.screenSize());
}

// A button of the program's main menu ("schedpnlbtn", "logpnlbtn", "recordpnlbtn",
// "airpnlbtn", "setuppnlbtn", "exitpnlbtn" for the library...) chosen as the operator chooses
// it: MENU on the screen shown (in the bottom strip of the on-air screen, at the top of the
// left column of the others) opens the menu, then the button is clicked.
template <typename MainWindow> void chooseFromMainMenu(MainWindow& window, const char* button) {
    if (!findNamed(window, "MAINMENUPNL")->isVisible())
        click(findNamed(window, window.currentScreen() == "Air" ? "Label297" : "Label495"));
    click(findNamed(window, button));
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

// The handle of `slider` dragged with the mouse through the top-level window, as the operator
// drags it, to where `value` lies on the groove. Returns the value the slider took: the nearest
// one its pixels give. A test failure when the mouse cannot reach the handle.
inline int slideThrough(QSlider* slider, int value) {
    QStyleOptionSlider o;
    o.initFrom(slider);
    o.orientation = slider->orientation();
    if (o.orientation == Qt::Horizontal)
        o.state |= QStyle::State_Horizontal;
    o.minimum = slider->minimum();
    o.maximum = slider->maximum();
    o.sliderPosition = slider->sliderPosition();
    o.sliderValue = slider->value();
    o.singleStep = slider->singleStep();
    o.pageStep = slider->pageStep();
    o.tickPosition = slider->tickPosition();
    o.tickInterval = slider->tickInterval();
    o.upsideDown = o.orientation == Qt::Horizontal
                       ? slider->invertedAppearance() != (o.direction == Qt::RightToLeft)
                       : !slider->invertedAppearance();
    QStyle* style = slider->style();
    const QRect handle =
        style->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, slider);
    const QRect groove =
        style->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, slider);
    const bool across = o.orientation == Qt::Horizontal;
    const int length = across ? handle.width() : handle.height();
    const int first = across ? groove.x() : groove.y();
    const int span = (across ? groove.right() : groove.bottom()) - length + 1 - first;
    // The slider keeps the grip's offset in the handle: the handle's corner goes where the value
    // lies, and the grip with it.
    const int corner =
        first + QStyle::sliderPositionFromValue(o.minimum, o.maximum, value, span, o.upsideDown);
    const QPoint grip = handle.center();
    const QPoint to = across ? QPoint(grip.x() - handle.x() + corner, grip.y())
                             : QPoint(grip.x(), grip.y() - handle.y() + corner);
    if (reachedAt(slider, grip))
        dragThrough(slider, grip, to);
    return slider->value();
}

// The mouse moved onto `at` of `control` (its centre when not given) through the top-level
// window, as the operator moves it: the first time it comes in from the desktop, so the window
// learns it entered; then the window tells the widgets it leaves and enters on the way (a hint
// shows), and a control under another hears nothing. A test failure when the mouse cannot
// reach `control` there.
inline void hoverThrough(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    const auto reached = reachedAt(control, at);
    if (!reached)
        return;
    QWidget* top = control->window();
    const QPointF inTop(*reached);
    if (!top->underMouse()) {
        QEnterEvent enter(inTop, inTop, top->mapToGlobal(inTop));
        QCoreApplication::sendEvent(top->windowHandle(), &enter);
    }
    QMouseEvent move(QEvent::MouseMove, inTop, inTop, top->mapToGlobal(inTop), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &move);
}

// A point of `panel`'s own background, where the mouse is over no control of it and no other
// widget lies over it (the panel found on a grid of 8 units); a test failure when there is none.
inline std::optional<QPoint> bareSpotOf(QWidget* panel) {
    for (int y = 2; y < panel->height(); y += 8)
        for (int x = 2; x < panel->width(); x += 8)
            if (widgetHitAt(panel, QPoint(x, y)) == panel)
                return QPoint(x, y);
    ADD_FAILURE() << panel->objectName().toStdString() << " shows none of its own background";
    return std::nullopt;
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

// The operator clicks into a box, selects what it holds and types `text` over it, key by key,
// through the window; with no text, the selection is deleted.
inline void typeInto(QLineEdit* box, const QString& text) {
    click(box);
    box->selectAll();
    if (text.isEmpty())
        keyThrough(box, Qt::Key_Backspace);
    typeThrough(box, text);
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

// Every shown window of the program drawn where it lies on a black screen of `screen`'s size
// (the largest first: the windows of their own lie over the full-screen ones), saved as
// build/screens/<name>.png: the screen as the operator sees it.
inline void saveProgramScreen(QSize screen, const std::string& name) {
    QImage image(screen, QImage::Format_RGB32);
    image.fill(Qt::black);
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            shown.push_back(w);
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    {
        QPainter painter(&image);
        for (QWidget* w : shown)
            painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)), w->grab());
    }
    EXPECT_TRUE(image.save(screensFolder() + "/" + QString::fromStdString(name) + ".png")) << name;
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
