// Corvex-Tools: the interface-unit test tool. It reads no command-line arguments; its tool
// folder is the current folder, the station's data root "Ombrix" there, else
// <system drive>/Velmora/Ombrix.

#include "common/windows/ScaledWindow.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/NamedLock.h"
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
#include "utilities/corvextools/CorvexStart.h"
#include "utilities/corvextools/CorvexTools.h"
#include "utilities/corvextools/windows/HidWindow.h"
#include "utilities/corvextools/windows/TestWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <iostream>

using namespace kestrane::corvextools;

int main(int argc, char* argv[]) {
    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    // A termination request ends the tool in order from whichever of its windows or boxes
    // shows, its refusal to start included: the test window is closed (its port closed) and
    // the loop ends.
    platform::QtDialogs dialogs;
    platform::ClosesOnTermination termination(&dialogs, true);
    platform::useProgramFont();
    QApplication::setApplicationName("Corvex-Tools");
    QApplication::setApplicationDisplayName("Velmora Corvex Tools");

    // Before any window or port: one copy, and never beside the main program or the editor.
    std::unique_ptr<platform::NamedLock> held;
    if (const auto refusal = takeStartLock(platform::NamedLocks(), held)) {
        dialogs.message(*refusal);
        return 0;
    }

    platform::RealClock clock;
    platform::QtTimerService timers;
    platform::Registry registry;
    platform::SystemPcProfile pc;
    auto audio = platform::audio::createAudioSystem(
        platform::audio::audioSelectionFromEnvironment(), {&clock, &timers, false});
    if (!audio->note().empty())
        std::cerr << "Corvex-Tools: " << audio->note() << '\n';
    auto mixer = platform::audio::createAlsaMixer();
    auto hid = createHidapiBus();
    platform::SystemProcessStarter launcher;
    std::error_code ec;
    const std::filesystem::path toolFolder = std::filesystem::current_path(ec);
    CorvexTools tools(
        {registry, dialogs, clock, timers, *audio, *mixer, pc, *hid, launcher, std::cerr},
        {toolFolder, platform::dataRootFor(toolFolder)});

    // The HID window shows first; about a second later the test window replaces it. Closing
    // the test window ends the program.
    HidWindow hidWindow(tools.hid(), [&tools] { tools.sendCueCodecQuery(); });
    TestWindow testWindow(tools, hidWindow, dialogs);
    dialogs.setParent(&testWindow);
    termination.setWindow(testWindow);
    // The boxes and menus at the screen's scale, as the windows are.
    common::useScreenFont();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        hidWindow.move(common::centredOn(screen->availableGeometry(), hidWindow.size()));
    hidWindow.show();
    hidWindow.activateWindow();
    tools.start();
    const int code = termination.exec();
    tools.close();
    return code;
}
