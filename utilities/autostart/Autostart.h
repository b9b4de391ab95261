#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The start-up launcher: a tiny program that lies in a fixed folder, starts the automation
// program that belongs to that folder about a second after it opens, and ends two seconds later.
namespace kestrane::autostart {

namespace fs = std::filesystem;

// Which program the launcher starts, chosen by the folder it lies in.
enum class LaunchMode { None, Ombrix, Halvern, Dunmir };

// One place a launcher can lie in, and what it starts from there.
struct LaunchPlace {
    LaunchMode mode;
    fs::path launcherFolder; // where the launcher lies
    fs::path workingFolder;  // the started program's current folder (it finds its data there)
    fs::path program;        // the program started
    std::string label;       // what the launcher's window says meanwhile
};

// The three places mapped onto `systemDrive`, in the order they are tried.
std::array<LaunchPlace, 3> launchPlaces(const fs::path& systemDrive);

// The mode of a launcher whose executable lies in `launcherFolder`: the place whose folder is
// that very folder (the same folder on disk, not merely a similar name), else None. The folder
// written in another letter case, a copy of the tree elsewhere or a place that does not exist
// gives None. When two places are one folder, the later one wins.
LaunchMode chooseMode(const fs::path& launcherFolder, const fs::path& systemDrive);

// What the launcher shows when it lies in none of its places: where to put it. Every line is
// ended by LF CR, the last one too.
std::string instructionsText(const fs::path& systemDrive);

// Starts a program detached from the launcher (it lives on after the launcher ends).
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts `program` with `workingFolder` as its current folder. A missing working folder
    // leaves the launcher's own current folder to the program.
    virtual void startDetached(const fs::path& program, const fs::path& workingFolder) = 0;
};

// Ends the launcher process (exit code 0) once control is back in its event loop.
class LauncherExit {
public:
    virtual ~LauncherExit() = default;
    virtual void endLauncher() = 0;
};

// What the launcher shows. Its window implements it; the defaults show nothing.
class AutostartView {
public:
    virtual ~AutostartView() = default;
    // The window's caption.
    virtual void showCaption(const std::string& /*caption*/) = 0;
    // The one line of the window (Label1).
    virtual void showStarting(const std::string& /*text*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoAutostartView : public AutostartView {
public:
    void showCaption(const std::string& /*caption*/) override {}
    void showStarting(const std::string& /*text*/) override {}
};

// The launcher: chooses its mode when it opens, starts the program on the first tick of its
// one-second timer and ends on the third.
class Autostart {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kStartTick = 1;
    static constexpr int kEndTick = 3;
    static constexpr std::string_view kCaption = "Autostart Velmora Automation";
    static constexpr std::string_view kReleaseDate = "8-31-2017";
    static constexpr std::string_view kDesignLabel = "Starting Velmora Automation";

    struct Services {
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        ProgramLauncher& launcher;
        LauncherExit& exit;
    };

    // `launcherFolder`: where the launcher's executable lies; `systemDrive`: the drive its
    // places are on.
    Autostart(Services services, fs::path launcherFolder, fs::path systemDrive);

    void attachView(AutostartView& view) { view_ = &view; }

    // Chooses the mode, shows the caption and the label (or the instructions, and asks the
    // process to end), and switches the timer on. TForm1.FormCreate.
    void open();

    LaunchMode mode() const { return mode_; }
    int ticks() const { return ticks_; }

private:
    void tick(); // Timer1Timer

    Services services_;
    fs::path launcherFolder_;
    fs::path systemDrive_;
    NoAutostartView defaultView_;
    AutostartView* view_ = &defaultView_;
    std::unique_ptr<platform::Timer> timer_;
    LaunchMode mode_ = LaunchMode::None;
    int ticks_ = 0;
};

} // namespace kestrane::autostart
