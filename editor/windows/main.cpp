// Halvex: the station's audio editor. It reads no command-line arguments; its data root is
// "Ombrix" in the current folder, else <system drive>/Velmora/Ombrix.

#include "common/ScreenScale.h"
#include "editor/HalvexProgram.h"
#include "editor/windows/HalvexWindow.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/NamedLock.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/SystemPaths.h"
#include "platform/audio/AudioSystem.h"
#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <iostream>

int main(int argc, char* argv[]) {
    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    // The program's font at the scale its window takes on this screen: the start-up questions
    // come before the window.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    platform::useProgramFont(common::scaledLength(
        platform::kProgramFontPixels, halvex::windowPermille(area.width(), area.height())));
    QApplication::setApplicationName("Ombrix editor");

    platform::QtDialogs dialogs;
    // From here a termination request ends the program in order, from any of its screens: its
    // start-up questions, an open box, the window.
    platform::ClosesOnTermination termination(&dialogs);

    platform::RealClock clock;
    platform::QtTimerService timers;
    platform::NamedLocks locks;
    auto audio = platform::audio::createAudioSystem(
        platform::audio::audioSelectionFromEnvironment(), {&clock, &timers, false});
    if (!audio->note().empty())
        std::cerr << "Halvex: " << audio->note() << '\n';
    std::error_code ec;
    halvex::HalvexProgram program({clock,
                                   timers,
                                   dialogs,
                                   *audio,
                                   locks,
                                   {std::filesystem::current_path(ec), platform::systemDrive()}});
    if (!program.started())
        return 0; // another Halvex runs (its message was shown), or the start was ended

    // Scaled to the screen's available area and sized for it, in its middle.
    halvex::HalvexWindow window(program, timers, area.size());
    dialogs.setParent(&window);
    termination.setWindow(window);
    if (!area.isEmpty())
        window.move(area.center() - window.rect().center());
    window.show();
    return app.exec();
}
