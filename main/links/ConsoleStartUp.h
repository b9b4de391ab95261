#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

// The start-up choice between console operation, the interface unit and the PC's own sound
// cards, made on the first library scan when the unit's two codecs are not both found
// (`TestForAndSetupForZevraConsole`), and the console-mode set-up
// (`SetupForAdvancedZevraConsole`).
namespace kestrane::links {

// The sound devices as the choice reaches them.
class ConsoleSoundDevices {
public:
    virtual ~ConsoleSoundDevices() = default;
    // Product names of the play and record devices, in device order.
    virtual std::vector<std::string> playDeviceNames() const = 0;
    virtual std::vector<std::string> recordDeviceNames() const = 0;
    // `AssignDeviceIDs` for the console: `program` the codec's play device, `record` its
    // record device (-1 none), `second` the second play device (the codec again on a PC with
    // one device). Ends the start-up's sound set-up.
    virtual void assignConsoleDevices(int program, int record, int second) = 0;
};

// The operating modes and settings the choice switches.
class ConsoleModes {
public:
    virtual ~ConsoleModes() = default;
    // `SetupForOmbrixPC`: PC-only operation on the PC's sound cards.
    virtual void SetupForOmbrixPC() = 0;
    // Console operation chosen (`modeConsoleAlt`): every part that differs in console mode is
    // told, once, before the console-mode set-up runs.
    virtual void consoleModeChosen() = 0;
    // `SetApplicationPriority`: high (true) or normal.
    virtual void SetApplicationPriority(bool high) = 0;
    // The console's audio: `playShortAgain` 100 ms, `playStopTime` -10 tenths, and the
    // standard set of the six audio parameters applied.
    virtual void consoleAudioSettings() = 0;
    // "Random List Play" ticked or not; random play itself off, the front "R" button shown
    // with the box.
    virtual void setRandomListPlay(bool ticked) = 0;
    // `createSONG`: the pseudo cart "SONG" added to the directory; false on failure.
    virtual bool createSONG() = 0;
    // The Windows major version the program sees.
    virtual int windowsMajorVersion() const = 0;
    // The recorder offers the timed triggers only ("0-Timed (T)", "2-(T) w audio") and hides
    // its record-switcher display: the console has no closures to start a recording.
    virtual void recorderTimedTriggersOnly() = 0;
};

// What console mode shows: the about window names "the Zevra console", the setup page is
// titled for it, and the controls console operation does not use are hidden; the front "R"
// button shows with the "Random List Play" box (`randomListPlay`).
class ConsoleModeView {
public:
    virtual ~ConsoleModeView() = default;
    virtual void showConsoleMode(bool randomListPlay) = 0;
};

namespace consoleModeTexts {
extern const char* const kSongError; // "Error loading SONG event"
extern const char* const kSetupTitle;
} // namespace consoleModeTexts

class ConsoleStartUp {
public:
    struct Ports {
        ConsoleSoundDevices& devices;
        ConsoleModes& modes;
    };
    // The set-up runs on the main clock's first tick: its message is shown without waiting.
    ConsoleStartUp(Ports ports, std::filesystem::path setupFolder, platform::Dialogs& dialogs)
        : ports_(ports), setupFolder_(std::move(setupFolder)), dialogs_(dialogs) {}

    void attachView(ConsoleModeView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // `TestForAndSetupForZevraConsole`. True when console mode took the PC and assigned its
    // devices: the local sound-card set-up must not assign them again. False: the caller sets
    // up the PC's own sound cards.
    bool TestForAndSetupForZevraConsole();
    // `SetupForAdvancedZevraConsole`. False when the pseudo cart "SONG" could not be added.
    bool SetupForAdvancedZevraConsole();

    // `modeConsoleAlt`: console mode was chosen at start-up.
    bool modeConsoleAlt() const { return modeConsoleAlt_; }
    // `modePCOnly`: PC-only operation.
    bool modePCOnly() const { return modePCOnly_; }
    // The console marker was found; kept for the rest of the run.
    bool consoleRequested() const { return consoleRequest_; }

private:
    bool exists(const char* marker) const;

    Ports ports_;
    std::filesystem::path setupFolder_;
    platform::Dialogs& dialogs_;
    // Until a window attaches, console mode shows nowhere.
    class Unseen final : public ConsoleModeView {
        void showConsoleMode(bool) override {}
    };
    Unseen defaultView_;
    ConsoleModeView* view_ = &defaultView_;
    bool modeConsoleAlt_ = false;
    bool modePCOnly_ = false;
    bool consoleRequest_ = false;
};

} // namespace kestrane::links
