// The main window's share of the PC tools: the PC tools panel, the screen picture, the demo
// player's pointer, keys and script clicks, and the watchdog companion's lamp.

#include "main/shell/windows/MainWindow.h"

#include "main/shell/windows/PcToolsPanel.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace kestrane::shell {
namespace {

constexpr ColourValue kPointerRed = 0x0000FF;
constexpr ColourValue kPointerBlue = 0xFF0000;

// A Windows virtual-key code as a Qt key; 0 when it has none here.
int qtKeyOf(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt::Key_0.., Qt::Key_A.. have the same codes
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60); // the number pad's figures
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

QString textOf(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return QString(QChar(key));
    if (key == Qt::Key_Space)
        return " ";
    return {};
}

} // namespace

void MainWindow::attachTools(DemoPlayer* demo, PcToolsPanel* pcTools) {
    demo_ = demo;
    pcTools_ = pcTools;
    if (pcTools) {
        // Beside the setup screen that opens it, so that it can lie in front of it.
        pcTools->setParent(central_);
        pcTools->hide();
        // The clock-shift panel under the clock strip's LED clock.
        QWidget& shift = pcTools->clockShiftPanel();
        shift.setParent(pnlcenter_);
        shift.move(static_cast<int>(4 * screenScale_), static_cast<int>(34 * screenScale_));
        shift.hide();
    }
}

void MainWindow::openPcToolsPanel() {
    if (!pcTools_)
        return;
    // Over the centre, within what the window shows of it, at the size its captions need on this
    // screen (the fonts grow with the screen), in front of the setup screen.
    const QRect centre(pnlcenter_->mapTo(central_, QPoint(0, 0)), pnlcenter_->size());
    const QRect shown = QRect(central_->mapFrom(this, QPoint(0, 0)), size()) & centre;
    QRect area = shown.adjusted(10, 10, -10, -10);
    const QSize wanted = pcTools_->minimumSizeHint().expandedTo(
        QSize(static_cast<int>(780 * screenScale_), static_cast<int>(560 * screenScale_)));
    area.setHeight(std::min(area.height(), wanted.height()));
    area.setWidth(std::min(area.width(), wanted.width()));
    area.moveCenter(shown.center());
    pcTools_->setGeometry(area);
    pcTools_->open();
}

void MainWindow::SaveScreenToJpeg() {
    QPixmap picture;
    // The whole screen where the platform lets a program read it, else this window.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        picture = screen->grabWindow(0);
    if (picture.isNull())
        picture = grab();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder = desktop + "/Manual Pictures";
    QDir().mkpath(folder);
    if (!station_)
        return;
    const auto chosen = station_->dialogs.chooseSaveFile(
        "Save a Screenshot of this Ombrix Window", folder.toStdString(), "JPEG files (*.jpg)");
    if (!chosen)
        return;
    // Whatever extension was typed, the picture is a ".jpg" file of that name.
    const QFileInfo info(QString::fromStdString(*chosen));
    const QString file = info.path() + "/" + info.completeBaseName() + ".jpg";
    picture.save(file, "JPG", 100);
}

// --- the demo player's view ---------------------------------------------------------------------

void MainWindow::setScreensToAir() {
    for (QWidget* panel :
         {static_cast<QWidget*>(MAINMENUPNL_), static_cast<QWidget*>(pnlHelp_),
          static_cast<QWidget*>(pnlShadow_), static_cast<QWidget*>(pnlMessage_),
          static_cast<QWidget*>(mymessagepnl_), static_cast<QWidget*>(openingpnl_)})
        if (panel)
            panel->hide();
    if (pcTools_)
        pcTools_->closePanel();
    chooseScreen("Air");
}

void MainWindow::placePointerOn(QWidget& window) {
    QWidget* host = &window == this ? pnlcenter_ : &window;
    if (demopointer_->parentWidget() == host)
        return;
    // A widget given a new parent hides: the pointer keeps showing while a demo plays.
    const bool shown = !demopointer_->isHidden();
    demopointer_->setParent(host);
    demopointer_->setVisible(shown);
    if (shown)
        demopointer_->raise();
}

void MainWindow::showPointerCentred() {
    QWidget* host = demopointer_->parentWidget();
    QWidget* window = host->window();
    const int titleBar = window->frameGeometry().height() - window->height();
    demopointer_->move(
        host->mapFrom(window, QPoint(window->width() / 2, window->height() / 2 - titleBar)));
    demopointer_->show();
    demopointer_->raise();
}

void MainWindow::hidePointer() {
    demopointer_->hide();
}

void MainWindow::pointerToFront() {
    if (!demopointer_->isHidden())
        demopointer_->raise();
}

void MainWindow::pointerColour(bool red) {
    look_.setInk(*demopointer_, red ? kPointerRed : kPointerBlue);
}

bool MainWindow::movePointer(int x, int y) {
    if (x < 0 || y < 0)
        return false;
    // The point is one of the window the pointer lies on: every full-screen window of the
    // program is laid out on the same design canvas at the same scale.
    QWidget* host = demopointer_->parentWidget();
    QWidget* window = host->window();
    const int titleBar = window->frameGeometry().height() - window->height();
    const int left = static_cast<int>(x * screenScale_);
    const int top = static_cast<int>(y * screenScale_);
    demopointer_->move(host->mapFrom(window, QPoint(left, top - titleBar)));
    demopointer_->raise();
    // Only X11 lets a program move the mouse cursor; elsewhere the pointer alone shows the way.
    if (QGuiApplication::platformName() == "xcb")
        QCursor::setPos(window->frameGeometry().left() + left, window->frameGeometry().top() + top);
    return true;
}

bool MainWindow::pressKey(int virtualKey) {
    const int key = qtKeyOf(virtualKey);
    if (key == 0)
        return false;
    // The key goes to the window in front, the one the pointer lies on (the recorder or the
    // Library Manager when the demo has opened them): to its focused control, else to it.
    QWidget* front = demopointer_->window();
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != front)
        target = front->focusWidget() ? front->focusWidget() : front;
    const QString text = textOf(key);
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    return true;
}

void MainWindow::attachDemoWindows(const std::vector<std::pair<std::string, QWidget*>>& windows) {
    demoWindows_.clear();
    for (const auto& [className, window] : windows)
        demoWindows_[className] = window;
}

MainWindow::DemoTarget MainWindow::demoTarget(const DemoScriptStep& step) {
    QWidget* window = nullptr;
    if (std::string_view(step.window) == demoWindows::kMain) {
        window = this;
    } else if (const auto found = demoWindows_.find(std::string_view(step.window));
               found != demoWindows_.end()) {
        window = found->second.data();
    }
    if (!window)
        return {nullptr, DemoStepOutcome::NoWindow};
    // A step names the window itself by its class name (to hide it).
    QWidget* control = std::string_view(step.control) == step.window
                           ? window
                           : window->findChild<QWidget*>(QString::fromLatin1(step.control));
    if (!control)
        return {nullptr, DemoStepOutcome::NoControl};
    if (!control->isEnabled())
        return {control, DemoStepOutcome::NotEnabled};
    const bool pick = step.action == DemoScriptStep::Action::SelectFirst ||
                      step.action == DemoScriptStep::Action::DoubleClickFirst;
    if (pick && !qobject_cast<QListWidget*>(control) &&
        !(step.action == DemoScriptStep::Action::SelectFirst && qobject_cast<QComboBox*>(control)))
        return {control, DemoStepOutcome::NoEntry};
    return {control, DemoStepOutcome::Done};
}

DemoStepOutcome MainWindow::operate(const DemoScriptStep& step) {
    const DemoTarget target = demoTarget(step);
    if (target.outcome != DemoStepOutcome::Done)
        return target.outcome;
    QWidget* control = target.control;
    switch (step.action) {
    case DemoScriptStep::Action::Click:
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        } else {
            const QPointF at = QRectF(control->rect()).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(control, &press);
            QApplication::sendEvent(control, &release);
        }
        break;
    case DemoScriptStep::Action::SelectFirst:
    case DemoScriptStep::Action::DoubleClickFirst:
        // The list's own signals, as the operator's clicks on the entry raise them: the entry
        // need not be laid out on the screen for the step to reach its handler.
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            if (list->count() == 0)
                return DemoStepOutcome::NoEntry;
            QListWidgetItem* first = list->item(0);
            list->setCurrentItem(first);
            emit list->itemClicked(first);
            if (step.action == DemoScriptStep::Action::DoubleClickFirst)
                emit list->itemDoubleClicked(first);
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            if (box->count() == 0)
                return DemoStepOutcome::NoEntry;
            box->setCurrentIndex(0);
            emit box->activated(0);
        }
        break;
    case DemoScriptStep::Action::Hide:
        control->hide();
        break;
    }
    return DemoStepOutcome::Done;
}

void MainWindow::showMonitorLed(bool shown) {
    monitorLED_->setVisible(shown);
}

} // namespace kestrane::shell
