// Ombrix-FTP: sends the support archive that Kestrane-Ombrix wrote to the maker's support FTP
// server. It reads no command-line arguments.

#include "common/FileHelpers.h"
#include "common/SupportAccount.h"
#include "common/windows/ScaledWindow.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"
#include "utilities/ftpsend/FtpSendProgram.h"
#include "utilities/ftpsend/windows/FtpSendWindow.h"

#include <QApplication>

#include <iostream>

using namespace kestrane::ftpsend;

int main(int argc, char* argv[]) {
    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    // A termination request closes the window the ordinary way, so the name is kept, from the
    // window or from one of its boxes. Set up first: a request that comes while the program is
    // still being built is handled once the event loop runs, when the window is there.
    platform::QtDialogs dialogs;
    platform::ClosesOnTermination termination(&dialogs, true);
    platform::useProgramFont();
    QApplication::setApplicationName("Ombrix-FTP");

    platform::RealClock clock;
    platform::QtTimerService timers;
    FtpSendProgram program({clock, timers, dialogs, std::cerr, common::GetMyCurrentdir(),
                            common::defaultSupportAccountFile()});

    FtpSendWindow window(program.sender());
    dialogs.setParent(&window);
    // The boxes at the screen's scale, as the window is.
    common::useScreenFont();
    program.sender().attachView(window);
    program.sender().open();
    termination.setWindow(window);

    window.centreOnScreen();
    window.show();
    // The keyboard to it: with no window manager nothing else gives it (Escape closes it).
    window.activateWindow();
    return termination.exec();
}
