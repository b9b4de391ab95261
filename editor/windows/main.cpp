// Halvex: the station's audio editor. It reads no command-line arguments; its data root is
// "Ombrix" in the current folder, else <system drive>/Velmora/Ombrix.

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
    platform::useProgramFont();
    QApplication::setApplicationName("Ombrix editor");

    platform::ClosesOnTermination termination;

    platform::RealClock clock;
    platform::QtTimerService timers;
    platform::QtDialogs dialogs;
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
        return 0; // another Halvex runs; its message was shown

    halvex::HalvexWindow window(program, timers);
    dialogs.setParent(&window);
    termination.setWindow(window);
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->availableSize();
        const auto fit = halvex::windowSizeForScreen(size.width(), size.height());
        window.resize(fit.width, fit.height);
    }
    window.show();
    return app.exec();
}
