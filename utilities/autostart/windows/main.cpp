// autostart: the start-up launcher. It starts the automation program that belongs to the
// folder it lies in, then ends. It reads no command-line arguments.

#include "common/windows/ScaledWindow.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/QtTimerService.h"
#include "platform/SystemPaths.h"
#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"
#include "utilities/autostart/Autostart.h"
#include "utilities/autostart/ProcessLauncher.h"
#include "utilities/autostart/windows/LauncherWindow.h"

#include <QApplication>

#include <iostream>

using namespace kestrane::autostart;

int main(int argc, char* argv[]) {
    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    // A termination request (a service manager, an operator's `kill`) ends the launcher in
    // order from its window or from its instructions box.
    platform::ClosesOnTermination termination(nullptr, true);
    platform::useProgramFont();
    QApplication::setApplicationName("autostart");
    QApplication::setApplicationDisplayName("Open Velmora Automation");

    platform::QtTimerService timers;
    platform::QtDialogs dialogs;
    ProcessLauncher launcher(std::cerr);
    EventLoopExit exit;

    LauncherWindow window;
    termination.setWindow(window);
    // The instructions box at the screen's scale, as the window is.
    common::useScreenFont();
    Autostart autostart({timers, dialogs, launcher, exit}, platform::ownExecutableFolder(),
                        platform::systemDrive());
    autostart.attachView(window);
    autostart.open();
    // A launcher in none of its places has shown its instructions and ends without a window.
    if (autostart.mode() != LaunchMode::None) {
        window.centreOnScreen();
        window.show();
    }
    return termination.exec();
}
