// An operator's clicks in a built program, for tests that start the program and must bring one
// of its screens to the front first. Loaded with LD_PRELOAD into a Qt program; once the
// program's application object exists it looks, every 200 ms, for the next control to click
// and clicks it through its window's hit-testing, as a mouse would: the press and release go
// to the control's window at the control's centre, and Qt finds the widget under that point
// (a control hidden under another, or transparent to the mouse, is not the one clicked).
//
//   KESTRANE_TEST_CLICKS  the object names to click, in order, separated by ","; "name=text"
//                         clicks the control and types the text into it (its old text
//                         selected first, as a double-click would), "wait:<ms>" waits that long
//                         before the next one, "gone:<path>" waits until that file is gone,
//                         "button:<text>" clicks the shown button of that caption (a message box's
//                         "&Yes", which has no object name), "menu:<menu>" clicks the menu bar's
//                         menu or item of that object name, "menu:<menu>/<item>" then the item of
//                         that name in the menu it opened (and "menu:<menu>/<submenu>/<item>"
//                         through a submenu), "key:<name>" presses a key ("Escape", "Return", "F1")
//                         in the window that has the focus; "panel/name" is the control of that
//                         name inside the named panel; "name@text" clicks the line of the list
//                         `name` whose text begins with the text (a list's line, as an operator
//                         picks it)
//   KESTRANE_TEST_CLICKED a file written once the last control was clicked, one name a line
//   KESTRANE_TEST_CLICKS_AFTER  optional: a file whose removal the clicks wait for (an operator
//                         waits for the end of the start-up: the program deletes its opening
//                         marker then, and the menu works from there)
//   KESTRANE_TEST_GRAB    optional: "<ms>:<png path>": that long after the last click, the main
//                         window (TfrmKestrane; while it is hidden, the program's window that
//                         shows) is saved as a picture, as the operator saw it
//
// A control is clicked once it is visible and enabled; the clicks wait up to a minute for each.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <cstdlib>
#include <optional>
#include <utility>

namespace {

struct Clicker {
    QStringList names;
    QString clickedFile;
    QString waitFor;
    int grabAfterMs = -1;
    QString grabFile;
    QStringList clicked;
    int waitedTicks = 0;
    qint64 waitUntil = 0;
};

QWidget* findButton(const QString& text) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() &&
                QString(b->text()).remove('&') == QString(text).remove('&'))
                return b;
    }
    return nullptr;
}

QWidget* findVisible(const QString& name) {
    if (name.startsWith("button:"))
        return findButton(name.mid(7));
    // "panel/name": the control of that name inside the panel of that name (two controls of
    // one name in one window).
    if (name.contains('/')) {
        QWidget* panel = findVisible(name.section('/', 0, 0));
        if (!panel)
            return nullptr;
        for (QWidget* w : panel->findChildren<QWidget*>(name.section('/', 1)))
            if (w->isVisible() && w->isEnabled())
                return w;
        return nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            return top;
        for (QWidget* w : top->findChildren<QWidget*>(name))
            if (w->isVisible() && w->isEnabled())
                return w;
    }
    return nullptr;
}

// Presses and releases the left button at `local` of the top-level widget `top`, through its
// window.
bool clickAt(QWidget* top, QPoint local) {
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    const QPointF global = top->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    return true;
}

// The menu-bar entry or menu item `name` shown now: where to click it (the top-level widget and
// the point in it); false when it does not show yet.
bool findMenuEntry(const QString& name, QWidget*& top, QPoint& at) {
    const auto nameOf = [](QAction* a) {
        return a->menu() ? a->menu()->objectName() : a->objectName();
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // An open menu (a popup of its own): its items.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* a : menu->actions())
                if (nameOf(a) == name && a->isVisible() && a->isEnabled()) {
                    top = menu;
                    at = menu->actionGeometry(a).center();
                    return true;
                }
            continue;
        }
        for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
            if (!bar->isVisible())
                continue;
            for (QAction* a : bar->actions())
                if (nameOf(a) == name && a->isVisible() && a->isEnabled()) {
                    top = bar->window();
                    at = bar->mapTo(top, bar->actionGeometry(a).center());
                    return true;
                }
        }
    }
    return false;
}

bool pressKey(const QString& name) {
    const int key = name == "Escape"   ? Qt::Key_Escape
                    : name == "Return" ? Qt::Key_Return
                    : name == "F1"     ? Qt::Key_F1
                                       : 0;
    QWindow* window = QGuiApplication::focusWindow();
    if (QWidget* modal = QApplication::activeModalWidget())
        window = modal->windowHandle();
    if (!key || !window)
        return false;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    return true;
}

// The centre of the line of `list` whose text begins with `text`, in the list's viewport.
std::optional<std::pair<QWidget*, QPoint>> lineOf(QWidget* control, const QString& text) {
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list)
        return std::nullopt;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (!item->text().startsWith(text))
            continue;
        list->scrollToItem(item);
        return std::make_pair(list->viewport(), list->visualItemRect(item).center());
    }
    return std::nullopt;
}

bool clickThroughWindow(QWidget* control, std::optional<QPoint> point = std::nullopt) {
    QWidget* top = control->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    // A check box is clicked on its box, at the left of its row, as an operator clicks it.
    QPoint at = point.value_or(control->rect().center());
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    return clickAt(top, control->mapTo(top, at));
}

void tick(Clicker& c, QTimer& timer) {
    if (!c.waitFor.isEmpty() && QFile::exists(c.waitFor))
        return;
    if (c.names.isEmpty()) {
        timer.stop();
        if (c.grabAfterMs >= 0)
            QTimer::singleShot(c.grabAfterMs, [file = c.grabFile] {
                // The main window; while it is hidden (the Library Manager shows in its place),
                // the program's window that shows.
                QWidget* shown = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (!top->isVisible() || !top->isWindow() || top->objectName().isEmpty())
                        continue;
                    if (top->objectName() == "TfrmKestrane" || !shown)
                        shown = top;
                }
                if (shown)
                    shown->grab().save(file);
            });
        QFile out(c.clickedFile);
        if (!c.clickedFile.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write((c.clicked.join('\n') + '\n').toUtf8());
        return;
    }
    const QString entry = c.names.front();
    if (entry.startsWith("gone:")) {
        if (QFile::exists(entry.mid(5)))
            return;
        c.clicked << c.names.takeFirst();
        return;
    }
    if (entry.startsWith("wait:")) {
        const qint64 ms = entry.mid(5).toLongLong();
        if (c.waitUntil == 0)
            c.waitUntil = QDateTime::currentMSecsSinceEpoch() + ms;
        if (QDateTime::currentMSecsSinceEpoch() < c.waitUntil)
            return;
        c.waitUntil = 0;
        c.clicked << c.names.takeFirst();
        return;
    }
    if (entry.startsWith("menu:")) {
        // One level at a time: the first name left is clicked once it shows, the rest waits.
        const QString path = entry.mid(5);
        QWidget* top = nullptr;
        QPoint at;
        if (!findMenuEntry(path.section('/', 0, 0), top, at)) {
            if (++c.waitedTicks > 300)
                timer.stop();
            return;
        }
        c.waitedTicks = 0;
        qInfo("clicker: clicked menu %s", qPrintable(path.section('/', 0, 0)));
        const QString rest = path.section('/', 1);
        if (rest.isEmpty())
            c.clicked << c.names.takeFirst();
        else
            c.names.front() = "menu:" + rest;
        QTimer::singleShot(0, top, [top, at] { clickAt(top, at); });
        return;
    }
    if (entry.startsWith("key:")) {
        qInfo("clicker: pressed %s", qPrintable(entry));
        c.clicked << c.names.takeFirst();
        QTimer::singleShot(0, [key = entry.mid(4)] { pressKey(key); });
        return;
    }
    const auto equals = entry.indexOf('=');
    const auto at = equals < 0 ? entry.indexOf('@') : -1;
    const QString name = equals >= 0 ? entry.left(equals) : at >= 0 ? entry.left(at) : entry;
    QWidget* control = findVisible(name);
    std::optional<std::pair<QWidget*, QPoint>> line;
    if (control && at >= 0)
        line = lineOf(control, entry.mid(at + 1));
    if (!control || !control->window()->windowHandle() || (at >= 0 && !line)) {
        if (++c.waitedTicks > 300) // a minute: the control never came
            timer.stop();
        return;
    }
    c.waitedTicks = 0;
    // Taken off the list, and clicked from an event of its own: a click that opens a message
    // box runs the box's event loop inside it, where this timer (whose tick would still be
    // running) would not fire, and the next entries must be clicked in there.
    qInfo("clicker: clicked %s", qPrintable(entry));
    c.clicked << c.names.takeFirst();
    QTimer::singleShot(0, control, [control, entry, equals, line] {
        if (line)
            clickThroughWindow(line->first, line->second);
        else
            clickThroughWindow(control);
        if (equals < 0)
            return;
        // Typed as keys into the window, which hands them to the control the click focused.
        QWindow* window = control->window()->windowHandle();
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendEvent(window, &all);
        for (const QChar ch : entry.mid(equals + 1)) {
            QKeyEvent keyDown(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window, &keyDown);
            QKeyEvent keyUp(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window, &keyUp);
        }
    });
}

void startClicking() {
    const char* names = std::getenv("KESTRANE_TEST_CLICKS");
    // Called from the application object's constructor: the timer runs once its loop does.
    if ((!names && !std::getenv("KESTRANE_TEST_GRAB")) || !QCoreApplication::instance())
        return;
    auto* clicker = new Clicker;
    clicker->names = QString::fromUtf8(names ? names : "").split(',', Qt::SkipEmptyParts);
    if (const char* file = std::getenv("KESTRANE_TEST_CLICKED"))
        clicker->clickedFile = QString::fromUtf8(file);
    if (const char* file = std::getenv("KESTRANE_TEST_CLICKS_AFTER"))
        clicker->waitFor = QString::fromUtf8(file);
    if (const char* grab = std::getenv("KESTRANE_TEST_GRAB")) {
        const QString g = QString::fromUtf8(grab);
        const auto colon = g.indexOf(':');
        if (colon > 0) {
            clicker->grabAfterMs = g.left(colon).toInt();
            clicker->grabFile = g.mid(colon + 1);
        }
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [clicker, timer] { tick(*clicker, *timer); });
    timer->start(200);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startClicking)
