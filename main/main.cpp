// Kestrane-Ombrix: the main program of the station. It reads no command-line arguments.

#include "common/windows/ScaledWindow.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/ClockSetter.h"
#include "platform/FileReplacer.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/ModemPort.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/ProcessControl.h"
#include "platform/QtTimerService.h"
#include "platform/RealClock.h"
#include "platform/Registry.h"
#include "platform/TerminationSignal.h"
#include "platform/audio/SoundMixer.h"
#include "platform/widgets/OrderlyEnd.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

using kestrane::shell::MainWindow;
using kestrane::shell::MainWindowCreation;
using kestrane::shell::ProgramWindows;
using kestrane::shell::StationProgram;

namespace {

// A termination request from the system closes the station the orderly way, without the exit
// question, and ends the process. "Remote" and "Local" close it the same way and ask for a new
// run on the chosen data root. The close runs only from the program's own event loop: a
// request that comes while a box waits for an answer (the window's creation, an operator's
// question) closes that box unanswered first, so the work that asked goes on to its end
// instead of resuming after the close and writing behind it (platform::OrderlyEnd).
class OrderlyClose final : public kestrane::shell::StationRestarts {
public:
    explicit OrderlyClose(MainWindow& window)
        : window_(window), end_([this] { return end(); }, true) {}

    // The station this close ends; set once it is made (it is given this close to reach).
    void attach(StationProgram& program) { program_ = &program; }

    void request() {
        if (requested_)
            return;
        requested_ = true;
        end_.request();
    }
    void restartOnDataRoot(const std::filesystem::path& root) override {
        if (requested_)
            return;
        restartRoot_ = root;
        request();
    }
    // The data root the next run starts on, when this close was asked for a new run.
    const std::optional<std::filesystem::path>& restartRoot() const { return restartRoot_; }
    // The program's own event loop is about to run.
    void loopStarts() { end_.loopStarts(); }

private:
    bool end() {
        if (!program_)
            return false;
        program_->terminate();
        window_.close();
        // exit(), not quit(): quit() first asks every window to close and gives up when one
        // refuses, as the Library Manager and the recorder windows do (they stay for the life
        // of the program); the station has closed already, so the process ends here.
        QApplication::exit(0);
        return true;
    }

    StationProgram* program_ = nullptr;
    MainWindow& window_;
    bool requested_ = false;
    platform::OrderlyEnd end_;
    std::optional<std::filesystem::path> restartRoot_;
};

} // namespace

int main(int argc, char* argv[]) {
    // First of all: from here a SIGTERM waits for the orderly close instead of killing the
    // process half way through its start.
    platform::TerminationSignal termination;

    // Folders and files of the station never writable by other users, whatever the umask.
    platform::withholdWriteFromOthers();
    QApplication app(argc, argv);
    platform::useProgramFont();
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
    // The time sync sets the PC's clock through timedated, or through the helper the station's
    // engineer named ($KESTRANE_CLOCK_HELPER); the console line reads a real serial port.
    const char* clockHelper = std::getenv("KESTRANE_CLOCK_HELPER");
    platform::SystemClockSetter clockSetter(clockHelper ? clockHelper : "");
    // The now-playing files are flushed to the disk at each song: off the window thread, so
    // no timer waits for the disk.
    platform::BackgroundFileReplacer nowPlayingFiles("file writer");
    const auto consolePort = platform::makeQtModemPort();
    platform::SystemProcessControl process;

    // One run of the station per data root: "Remote" and "Local" end a run the orderly way
    // and the next one starts on the chosen root, as a start of the program would.
    std::filesystem::path switchedRoot;
    OrderlyClose* running = nullptr;
    bool terminationPending = false;
    termination.listen([&running, &terminationPending] {
        terminationPending = true;
        if (running)
            running->request();
    });
    for (;;) {
        // 1. The main window, TfrmKestrane; its creation runs to its end before anything else.
        MainWindow window;
        dialogs.setParent(&window);
        // The boxes and file dialogs at the window's scale.
        dialogs.setTextPixels(common::screenTextPixels(window.screenSize()));
        OrderlyClose close(window);
        StationProgram::Services services{clock, timers,   dialogs, pc,
                                          locks, registry, *mixer,  fonts};
        services.audio = platform::audio::audioSelectionFromEnvironment();
        services.clockSetter = &clockSetter;
        services.consolePort = consolePort.get();
        services.process = &process;
        services.restarts = &close;
        services.nowPlayingFiles = &nowPlayingFiles;
        StationProgram program(services);
        close.attach(program);
        running = &close;
        if (terminationPending)
            close.request();
        program.creation().attachView(window);
        const auto created = program.start(switchedRoot);
        if (created == MainWindowCreation::Outcome::AlreadyRunning) {
            // A second start (a script, autostart, a double click) would otherwise end with
            // no trace at all.
            std::cerr << "Kestrane-Ombrix is already running on this PC; this start ends.\n";
            return 0;
        }
        if (created == MainWindowCreation::Outcome::AlreadyRunningOnDataRoot) {
            // Started in another session (another runtime folder) on the same data root.
            std::cerr << "Kestrane-Ombrix is already running on the data root "
                      << program.creation().dataRoot().string() << "; this start ends.\n";
            return 0;
        }
        if (created == MainWindowCreation::Outcome::EndProcess)
            return 0;

        // 2.-16. The other windows of the program, created hidden in their order (TfrmAbout,
        // TfrmLoadScreen, TfrmBriselPC, TfrmTaggedText, Timportform, TACMForm, Teditform,
        // Tmusicform, Tpcinfoform, Taudiolistform, TTcomform, TBMIform, TFTPform,
        // THTTPclientform, Tmp3towaveform), each by the part of the program that builds it.
        // They and the main window are attached to the station before power-up's first tick;
        // declared after the program, they go before it.
        ProgramWindows windows(window, program);

        window.closeQuery = [&program] { return program.closeQuery(); };

        window.show();
        // The about window is the start-up's splash, over the main window, until the opening
        // screen closes.
        windows.showSplash();
        close.loopStarts();
        const int code = app.exec();
        running = nullptr;
        if (!close.restartRoot() || terminationPending)
            return code;
        switchedRoot = *close.restartRoot();
    }
}
