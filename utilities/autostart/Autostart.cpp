#include "utilities/autostart/Autostart.h"

#include "platform/SystemPaths.h"

#include <system_error>

namespace kestrane::autostart {

std::string_view modeName(LaunchMode mode) {
    switch (mode) {
    case LaunchMode::Ombrix:
        return "Ombrix";
    case LaunchMode::Halvern:
        return "Halvern";
    case LaunchMode::Dunmir:
        return "Dunmir";
    case LaunchMode::None:
        break;
    }
    return "None";
}

std::array<LaunchPlace, 3> launchPlaces(const fs::path& drive) {
    using platform::fromWindowsPath;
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
        if (fs::equivalent(launcherFolder, place.launcherFolder, ec) && !ec)
            mode = place.mode;
    }
    return mode;
}

std::string instructionsText() {
    static constexpr std::string_view kLines[] = {
        "OPENING VELMORA AUTOMATION ON STARTUP",
        "",
        "KESTRANE-OMBRIX",
        "To open Kestrane-Ombrix on startup, place this application in the "
        "'C:\\Velmora\\Ombrix\\KestraneSetup' folder and then place a shortcut to this ap in the "
        "Windows Startup folder.",
        "",
        "HALVERN",
        "To open Halvern on startup, place this application in the 'C:\\Halvern\\Applications' "
        "folder and then place a shortcut to this ap in the Windows Startup folder.",
        "",
        "KESTRANE-SARVO",
        "To open Kestrane-Sarvo on startup, place this application in the "
        "'C:\\Dunmir\\Applications' folder and then place a shortcut to this ap in the Windows "
        "Startup folder.",
        "----------------------------------",
        "WINDOWS 10 ALL USERS STARTUP FOLDER",
        "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup",
    };
    std::string text;
    for (std::string_view line : kLines) {
        text += line;
        text += "\n\r";
    }
    return text;
}

Autostart::Autostart(Services services, fs::path launcherFolder, fs::path systemDrive)
    : services_(services), launcherFolder_(std::move(launcherFolder)),
      systemDrive_(std::move(systemDrive)) {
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
        services_.dialogs.message(instructionsText());
    view_->showStarting(label);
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
        timer_->setEnabled(false);
        services_.exit.endLauncher();
    }
}

} // namespace kestrane::autostart
