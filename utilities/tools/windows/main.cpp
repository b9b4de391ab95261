// Velmora-Tools: the station PC tools. A shaped start window opens one of five tool windows at a
// time: the PC information, the PC setup, the sound mixers, the tone generator and the serial
// terminal. It reads no command-line arguments and keeps no settings of its own (the terminal's
// help file "Velmora Com Port/Help" under the current folder aside).

#include "common/SystemPcFacts.h"
#include "common/windows/ScaledWindow.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/PcProfile.h"
#include "platform/ProcessStarter.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundMixer.h"
#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"
#include "utilities/tools/ToolsProgram.h"
#include "utilities/tools/windows/ToolsStartWindow.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

using namespace kestrane::tools;

int main(int argc, char* argv[]) {
    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    // A termination request ends the program as its close picture does, from whichever of its
    // windows or boxes shows ("No mixer present in the system !" at its start included).
    platform::ClosesOnTermination termination(nullptr, true);
    platform::useProgramFont();
    QApplication::setApplicationName("Velmora-Tools");
    QApplication::setApplicationDisplayName("Velmora Tools");

    platform::RealClock clock;
    platform::QtTimerService timers;
    platform::QtDialogs dialogs;
    platform::SystemPcProfile pc;
    platform::Registry registry;
    platform::SystemProcessStarter launcher;
    const auto mixer = platform::audio::createAlsaMixer();
    auto audio = platform::audio::createAudioSystem(
        platform::audio::audioSelectionFromEnvironment(), {&clock, &timers, false});
    if (!audio->note().empty())
        std::cerr << "Velmora-Tools: " << audio->note() << '\n';
    common::SystemPcFacts facts(clock, pc, registry, timers, *audio);
    std::error_code ec;
    ToolsProgram program({clock, timers, dialogs, *audio, *mixer, launcher, registry, facts,
                          std::cerr, std::filesystem::current_path(ec), platform::systemDrive()});

    // The start window and, hidden, the tool windows; then their create handlers.
    ToolsStartWindow window(program, dialogs, timers);
    dialogs.setParent(&window);
    termination.setWindow(window);
    QObject::connect(&window, &ToolsStartWindow::closeRequested, &app, &QApplication::quit);
    // The boxes and menus at the screen's scale, as the windows are.
    common::useScreenFont();
    window.show();
    window.activateWindow();
    program.open();
    return termination.exec();
}
