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
//                         "&Yes", which has no object name)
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
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <cstdlib>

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

bool clickThroughWindow(QWidget* control) {
    QWidget* top = control->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    // A check box is clicked on its box, at the left of its row, as an operator clicks it.
    QPoint at = control->rect().center();
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    const QPoint local = control->mapTo(top, at);
    const QPointF global = top->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    return true;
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
    const auto equals = entry.indexOf('=');
    const QString name = equals < 0 ? entry : entry.left(equals);
    QWidget* control = findVisible(name);
    if (!control || !control->window()->windowHandle()) {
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
    QTimer::singleShot(0, control, [control, entry, equals] {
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
