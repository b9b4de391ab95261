#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The screen demo player: a guided tour of the program's own screens. A demonstration file
// (in "DemoMacros") lists timed steps that move a flashing pointer over the main window, press
// keys, and click controls, while its voice-over (the audio file of the same name in
// "DemoAudio") plays in the cue player. Clicks are not replayed at recorded positions: each
// click step performs the next step of a fixed script of control clicks.
namespace kestrane::shell {

// One step of a demonstration file: fixed columns of ten characters.
struct DemoStep {
    enum class Kind { Move, Mouse, Key, Other };
    std::int64_t tenths = 0; // since the start; 0 when unreadable
    Kind kind = Kind::Other;
    std::optional<int> x, y; // Move, Mouse: design coordinates (screen / screenScale)
    std::optional<int> key;  // Key: the Windows virtual-key code
};
DemoStep parseDemoStep(std::string_view line);

// The windows the click script works in, by their class names.
namespace demoWindows {
inline constexpr const char* kMain = "TfrmKestrane";
inline constexpr const char* kAudioList = "Taudiolistform"; // the library picker
inline constexpr const char* kImport = "Timportform";
inline constexpr const char* kRecorder = "TACMForm";
inline constexpr const char* kLibrary = "Tmusicform"; // the Library Manager
} // namespace demoWindows

// One step of the click script: the window it works in (its class name), the control's
// objectName and what is done to it.
struct DemoScriptStep {
    enum class Action {
        Click,            // a click on the control
        SelectFirst,      // a click on the first entry of a list (what selects it)
        DoubleClickFirst, // a double-click on the first entry (lists that pick on one)
        Hide,             // the window or panel hidden
    };
    const char* window;
    const char* control;
    Action action;
};
inline constexpr int kDemoScriptSteps = 65;
extern const std::array<DemoScriptStep, kDemoScriptSteps> kDemoScript;

// What became of a script step on the screen. Anything but Done means the step was passed over.
enum class DemoStepOutcome {
    Done,
    NoWindow,   // no such window in the program
    NoControl,  // the window has no control of that name
    NotEnabled, // the control is disabled
    NoEntry,    // an entry was to be chosen from a control that has none
};
const char* demoStepOutcomeText(DemoStepOutcome outcome);

// The station as the demo player works on it.
class DemoStation {
public:
    virtual ~DemoStation() = default;
    // The station's share of `SetScreensToAir`: the opening marker gone, automation stopped and
    // the play list emptied (`Button72Click`).
    virtual void SetScreensToAir() = 0;
    // The voice-over in the cue player (opened with the usual end trim and started unless it
    // plays already); false when it cannot be played (the demo is then silent).
    virtual bool playVoiceOver(const std::filesystem::path& file) = 0;
    virtual void stopVoiceOver() = 0;
};

// What the demo player shows and does on the screen. The window places the pointer by the
// screen scale and its title bar; nothing happens until it attaches.
class DemoView {
public:
    virtual ~DemoView() = default;
    // The windows' share of `SetScreensToAir`: the floating panels and the audio-list window
    // hidden, the on-air screen and its views chosen.
    virtual void setScreensToAir() {}
    // The pointer `demopointer` in the middle of the main window, in front.
    virtual void showPointerCentred() {}
    virtual void hidePointer() {}
    virtual void pointerToFront() {}
    // Its flash: red or blue.
    virtual void pointerColour(bool /*red*/) {}
    // "Move": the pointer (and, where the desktop lets a program move it, the mouse cursor) to
    // a point of the main window in design coordinates; false when it cannot be placed there.
    virtual bool movePointer(int /*x*/, int /*y*/) { return true; }
    // "Key": a press and release of the virtual key to the focused control; false when the key
    // has no counterpart.
    virtual bool pressKey(int /*virtualKey*/) { return true; }
    // A script step performed on its control; anything but Done when it was passed over.
    virtual DemoStepOutcome operate(const DemoScriptStep& /*step*/) {
        return DemoStepOutcome::Done;
    }
};

class DemoPlayer {
public:
    static constexpr const char* kStopped = "The demonstration has been stopped!";
    static constexpr const char* kComplete = "The demonstration is complete !";
    static constexpr const char* kMouseError = "Error playing demo Mouse";
    static constexpr const char* kKeyError = "Error playing demo Key";

    static constexpr const char* kPassedOverTitle = "Demo step passed over";

    DemoPlayer(std::filesystem::path rootDir, const platform::Clock& clock, DemoStation& station,
               platform::Dialogs& dialogs, links::EventLog& log);

    void attachView(DemoView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `PlayADemo`: "Start" (the operator picks a file), "Stop", or the empty command of every
    // main-clock tick. A call while one runs returns at once.
    void PlayADemo(std::string_view command);
    // "Start" with a file already chosen (the open-file dialog's answer).
    void startWith(const std::filesystem::path& file);
    // `PlayDemoEvent`: the script step the counter names, then the counter moves on. The mouse
    // steps call it, and F1 while a demo plays. A step the screen passes over leaves an event-log
    // line, so a demo that has drifted from the program's windows shows in the log.
    void PlayDemoEvent();
    // F1 released in one of the program's windows: the next script step while a demo plays.
    void f1Released();

    bool playing() const { return playing_; }
    int scriptStep() const { return scriptStep_; }
    int performedSteps() const { return performed_; }

private:
    void stop();
    void tickPlaying();
    void pointerTick();

    std::filesystem::path rootDir_;
    const platform::Clock& clock_;
    DemoStation& station_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    DemoView noView_;
    DemoView* view_ = &noView_;

    std::vector<std::string> lines_; // demolistbox
    std::size_t position_ = 0;       // its selected line
    std::int64_t startMs_ = 0;
    bool playing_ = false;
    bool pointerShown_ = false;
    int performed_ = 0;
    int flashCounter_ = 0;
    bool flashRed_ = false;
    bool busy_ = false;
    int scriptStep_ = 0; // never reset: a second demo goes on where the last one stopped
};

} // namespace kestrane::shell
