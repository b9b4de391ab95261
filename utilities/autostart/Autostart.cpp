/*
 * Decides by the launcher's own folder which automation program to start, starts it from a timer
 * and then asks the launcher to end. One table of places drives everything: the mode is matched
 * against it, and the label, the instructions and the program to start are looked up in it by that
 * mode. A view must be attached before the open step for its window to get the caption and label.
 * That step fixes the mode and switches the timer on, and the tick handler counts from there.
 */
#include "utilities/autostart/Autostart.h"

#include "platform/SystemPaths.h"

#include <system_error>

namespace kestrane::autostart {

std::array<LaunchPlace, 3> launchPlaces(const fs::path& drive) {
    using platform::fromWindowsPath;
    // The order matters when two entries turn out to be the same folder, because chooseMode lets
    // the later entry win.
    return {{
        {LaunchMode::Ombrix, fromWindowsPath("C:\\Velmora\\Ombrix\\KestraneSetup\\", drive),
         fromWindowsPath("C:\\Velmora", drive),
         fromWindowsPath("C:\\Velmora\\Kestrane-Ombrix", drive), "Starting Kestrane-Ombrix"},
        {LaunchMode::Halvern, fromWindowsPath("C:\\Halvern\\Applications\\", drive),
         fromWindowsPath("C:\\Halvern", drive), fromWindowsPath("C:\\Halvern\\Halvern", drive),
         "Starting Halvern"},
        {LaunchMode::Dunmir, fromWindowsPath("C:\\Dunmir\\Applications\\", drive),
         fromWindowsPath("C:\\Dunmir", drive), fromWindowsPath("C:\\Dunmir\\Kestrane-Sarvo", drive),
         "Starting Kestrane-Sarvo"},
    }};
}

LaunchMode chooseMode(const fs::path& launcherFolder, const fs::path& systemDrive) {
    LaunchMode mode = LaunchMode::None;
    for (const LaunchPlace& place : launchPlaces(systemDrive)) {
        // The same folder on disk: a name that differs only in letter case is another folder
        // here (or none), and a copy of the tree elsewhere is not the place.
        std::error_code ec;
        // The error_code overload keeps a place that cannot be examined from throwing; it counts
        // as no match and the loop goes on to the next one.
        if (fs::equivalent(launcherFolder, place.launcherFolder, ec) && !ec)
            mode = place.mode;
    }
    return mode;
}

std::string instructionsText(const fs::path& systemDrive) {
    // The folders are named as they are on this PC; the words around them are the box's own.
    const auto places = launchPlaces(systemDrive);
    const auto folder = [&places](LaunchMode mode) {
        for (const LaunchPlace& place : places)
            if (place.mode == mode) {
                const fs::path& f = place.launcherFolder;
                // A path ending in a separator has no filename, so its parent is taken to drop the
                // separator: /x/Applications/ is shown as '/x/Applications'.
                return "'" + (f.has_filename() ? f : f.parent_path()).string() + "'";
            }
        return std::string();
    };
    const std::string lines[] = {
        "OPENING VELMORA AUTOMATION ON STARTUP",
        "",
        "KESTRANE-OMBRIX",
        "To open Kestrane-Ombrix on startup, place this application in the " +
            folder(LaunchMode::Ombrix) +
            " folder and then place a shortcut to this ap in the Windows Startup folder.",
        "",
        "HALVERN",
        "To open Halvern on startup, place this application in the " + folder(LaunchMode::Halvern) +
            " folder and then place a shortcut to this ap in the Windows Startup folder.",
        "",
        "KESTRANE-SARVO",
        "To open Kestrane-Sarvo on startup, place this application in the " +
            folder(LaunchMode::Dunmir) +
            " folder and then place a shortcut to this ap in the Windows Startup folder.",
        "----------------------------------",
        "WINDOWS 10 ALL USERS STARTUP FOLDER",
        // Where the desktop starts programs at log-on for every user.
        "/etc/xdg/autostart",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\n\r";
    }
    return text;
}

Autostart::Autostart(Services services, fs::path launcherFolder, fs::path systemDrive)
    : services_(services), launcherFolder_(std::move(launcherFolder)),
      systemDrive_(std::move(systemDrive)) {
    // The callback holds this, and view_ may point at the object's own defaultView_, so the object
    // must stay at one address for as long as it lives.
    timer_ = services_.timers.createTimer("Timer1", kTickMs, [this] { tick(); });
}

void Autostart::open() {
    view_->showCaption(std::string(kCaption) + "  (" + std::string(kReleaseDate) + ")");
    mode_ = chooseMode(launcherFolder_, systemDrive_);
    std::string label(kDesignLabel);
    for (const LaunchPlace& place : launchPlaces(systemDrive_))
        if (place.mode == mode_)
            label = place.label;
    if (mode_ == LaunchMode::None)
        services_.dialogs.message(instructionsText(systemDrive_));
    view_->showStarting(label);
    // endLauncher returns here, so the timer is still switched on below; with mode None a tick
    // matches no place and starts nothing.
    if (mode_ == LaunchMode::None)
        services_.exit.endLauncher();
    timer_->setEnabled(true);
}

void Autostart::tick() {
    ++ticks_;
    if (ticks_ == kStartTick) {
        for (const LaunchPlace& place : launchPlaces(systemDrive_))
            if (place.mode == mode_)
                services_.launcher.startDetached(place.program, place.workingFolder);
    }
    if (ticks_ == kEndTick) {
        // Stopping the timer on tick 3, about 3000 ms after opening, keeps further ticks from
        // being counted while the exit is pending.
        timer_->setEnabled(false);
        services_.exit.endLauncher();
    }
}

} // namespace kestrane::autostart
