// Kestrane-Ombrix: the main program of the station. It reads no command-line arguments.

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/FontLibrary.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/Registry.h"
#include "platform/TerminationSignal.h"
#include "platform/audio/SoundMixer.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>

using kestrane::shell::MainWindow;
using kestrane::shell::MainWindowCreation;
using kestrane::shell::ProgramWindows;
using kestrane::shell::StationProgram;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrane-Ombrix");
    QApplication::setApplicationDisplayName("Kestrane-X");

    // The platform services, owned here for the life of the process and passed by reference.
    platform::RealClock clock;
    platform::QtTimerService timers;
    platform::QtDialogs dialogs;
    platform::SystemPcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    const auto mixer = platform::audio::createAlsaMixer();
    platform::SystemFontLibrary fonts;

    // 1. The main window, TfrmKestrane; its creation runs to its end before anything else.
    MainWindow window;
    dialogs.setParent(&window);
    StationProgram::Services services{clock, timers, dialogs, pc, locks, registry, *mixer, fonts};
    services.audio = platform::audio::audioSelectionFromEnvironment();
    StationProgram program(services);
    program.creation().attachView(window);
    if (program.start() == MainWindowCreation::Outcome::EndProcess)
        return 0;

    // 2.-16. The other windows of the program, created hidden in their order (TfrmAbout,
    // TfrmLoadScreen, TfrmBriselPC, TfrmTaggedText, Timportform, TACMForm, Teditform,
    // Tmusicform, Tpcinfoform, Taudiolistform, TTcomform, TBMIform, TFTPform,
    // THTTPclientform, Tmp3towaveform), each by the part of the program that builds it. The
    // load screen and the engine window are attached before power-up's first tick; declared
    // after the program, they go before it.
    ProgramWindows windows(window, program);

    window.closeQuery = [&program] { return program.closeQuery(); };
    // A termination request closes the station the orderly way, without the exit question.
    platform::TerminationSignal termination([&program, &window] {
        program.terminate();
        window.close();
        QApplication::quit();
    });

    window.show();
    return app.exec();
}
