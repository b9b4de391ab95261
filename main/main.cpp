// Kestrane-Ombrix: the main program of the station. It reads no command-line arguments.

#include "main/library/LibrarySize.h"
#include "main/shell/MainWindow.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/Station.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/QtDialogs.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"

#include <QApplication>

#include <memory>

using kestrane::shell::MainWindow;
using kestrane::shell::MainWindowCreation;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrane-Ombrix");
    QApplication::setApplicationDisplayName("Kestrane-X");

    // The program's services and process-wide values, owned here for the life of the process
    // and passed by reference to whatever needs them.
    [[maybe_unused]] platform::RealClock clock;
    platform::QtTimerService timers;
    platform::QtDialogs dialogs;
    platform::SystemPcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    kestrane::shell::StartupPaths paths;
    kestrane::shell::StartupValues values;

    // 1. The main window, TfrmKestrane; its creation runs to its end before anything else.
    MainWindow window;
    dialogs.setParent(&window);
    MainWindowCreation::Hooks hooks;
    window.bindCreationHooks(hooks);
    // The station's state, sized once from the library size while the window is created.
    std::unique_ptr<kestrane::shell::Station> station;
    hooks.GetDefaultLibrarySize = [&paths] {
        return kestrane::library::GetDefaultLibrarySize({paths.rootDir, platform::systemDrive()});
    };
    hooks.CreateArraysForFormCreate = [&station, &values] {
        station = std::make_unique<kestrane::shell::Station>(values.defaultLibrarySize);
    };
    MainWindowCreation creation(dialogs, pc, locks, registry, timers, paths, values,
                                std::move(hooks));
    if (creation.FormCreate() == MainWindowCreation::Outcome::EndProcess)
        return 0;

    // 2.-16. The other windows of the program, created hidden in their order (TfrmAbout,
    // TfrmLoadScreen, TfrmBriselPC, TfrmTaggedText, Timportform, TACMForm, Teditform,
    // Tmusicform, Tpcinfoform, Taudiolistform, TTcomform, TBMIform, TFTPform,
    // THTTPclientform, Tmp3towaveform), each by the part of the program that builds it.

    window.show();
    return app.exec();
}
