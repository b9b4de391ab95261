#pragma once

#include "main/links/EventLog.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/ShellPorts.h"
#include "main/shell/SoundPorts.h"
#include "platform/Dialogs.h"
#include "platform/ProcessControl.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The operating modes of the "Basic Setup" page: the scheduling-PC role, the PC-only set-up,
// the technician test mode, the Windows 10 mode, the process priority and processor affinity,
// the air test of loaded hours, the segue rule, the two play-list delays and the switcher source
// and jock name lists. Each switch is a marker or value file of the setup folder; most act at
// the next start, the test mode, the priority, the air test, the segue rule and the delays at
// once. A marker that cannot be written or deleted is logged, and the check box shows what the
// folder holds, not what was asked.
namespace kestrane::shell {

// The values the running station reads of the modes.
struct ModeValues {
    bool testOn = false;
    bool airProtect = false;
    int eomIntroExtro = 1;   // 1 classic intro/extro segues, 0 end-of-message segues
    int playShortAgain = 10; // ms
    int playStopTime = 0;    // tenths, negated
    bool modePCOnly = false;
    // `modeConsole`: the start-up's console set-up took the PC (set once, on the first scan).
    bool modeConsole = false;
};

// Who acts on the modes: the station's users of the values, the audio set-up the PC-only mode
// redoes, and the orderly end of the program a re-mapping asks for.
class ModeUsers {
public:
    virtual ~ModeUsers() = default;
    virtual void modesChanged(const ModeValues& values) = 0;
    // The six audio parameters 3, 3, 1, 3, 1, 3 and the audio chains set up again.
    virtual void pcOnlyAudio() = 0;
    // The shutdown steps, then the program ends.
    virtual void endProgram() = 0;
};

// The check boxes of the page.
struct ModeChecks {
    bool tavrin = false;       // CheckBox2
    bool test = false;         // CheckBox1
    bool windows10 = false;    // CheckBox6
    bool highPriority = false; // CheckBox4
    bool airTest = false;      // CheckBox5
    bool classicInOut = true;  // classicinoutcheckbox
    bool console = false;      // consolecheckbox: the right menu's CONSOLE button answers
};

enum class NameListKind { SourceTitles, JockNames }; // namelistbox, jocknamebox

class ModesView {
public:
    virtual ~ModesView() = default;
    virtual void showChecks(const ModeChecks& /*checks*/) {}
    // The test controls of the windows; the developer's button only with "Zarvik.txt".
    virtual void showTestControls(bool shown, bool developerButton) = 0;
    // The event editor's air-PC controls (SetupForCompileOption on an air PC): its "Trigger:"
    // and "Source:" with their lists, the timed panel and the satellite indicator.
    virtual void showAirPcControls() = 0;
    // The controls that need the interface unit or the console hidden, the title "Ombrix PC
    // Setup".
    virtual void showPcOnlySetup() {}
    // The about window's status label: `white` multi-processor, grey single.
    virtual void showAffinity(const std::string& /*text*/, bool /*white*/) {}
    // playshortbox and playstopbox show the two delays as they now stand.
    virtual void showDelayBoxes(const std::string& playShort, const std::string& playStop) = 0;
    virtual void showNameList(NameListKind /*kind*/, const std::vector<std::string>& /*lines*/,
                              int /*selected*/) {}
};

// The modes' view before a window attaches: nothing shown.
class UnseenModes final : public ModesView {
public:
    void showTestControls(bool, bool) override {}
    void showAirPcControls() override {}
    void showDelayBoxes(const std::string&, const std::string&) override {}
};

namespace modeTexts {
extern const char* const kTavrinOff;
extern const char* const kTavrinQuestion;
extern const char* const kLeaveTavrinQuestion;
extern const char* const kRemapOnAirPc;
extern const char* const kRemapQuestion;
extern const char* const kTestQuestion;
extern const char* const kWindows10On;
extern const char* const kWindows10Off;
extern const char* const kPriorityNotAvailable;
extern const char* const kPriorityUp;
extern const char* const kPriorityDown;
inline constexpr const char* kSingleProcessor = "Single processor: Affinity not set";
// The about window's label when the system refused the mask (the log says why).
inline constexpr const char* kAffinityNotSet = "Multi-processor: Affinity not set";
// The notice and message of a priority the system refused.
std::string priorityRefused(int level, const std::string& error);
} // namespace modeTexts

class ModeSwitches final : public OperatingModes, public PlayDelays {
public:
    struct Places {
        std::string pcRole = "Sat"; // "Sat" on-air PC, "Sched" scheduling PC
        bool osModern = true;
        std::filesystem::path systemDrive;  // "C:\Zarvik.txt" is <system drive>/Zarvik.txt
        std::filesystem::path localRootDir; // for the message of a marker that is missing
    };

    ModeSwitches(OptionStore& store, SetupOptions& options, platform::Dialogs& dialogs,
                 links::EventLog& log, platform::ProcessControl& process, ModeUsers& users,
                 Places places);

    void attachView(ModesView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    const ModeValues& values() const { return values_; }
    // The developer's test button shows: the test mode is on and "C:\Zarvik.txt" exists.
    bool developerButton() const;
    // This PC is an air PC ("Sat"), not a scheduling PC.
    bool airPc() const { return places_.pcRole == "Sat"; }
    ModeChecks checks() const;
    bool confirmTestMode = true;

    // Power-up's reading of the files: the values and the boxes as the files left them.
    void takeStartValues(bool testOn, bool airProtect, int eomIntroExtro, int playShortAgain,
                         int playStopTime, bool highPriority);

    // --- the ports ---------------------------------------------------------------------------
    void SetupForCompileOption(int option) override;
    void SetupForTest(int on) override;
    // 1 idle, 2 normal, 3 high: the nice values 19, 0 and -10 on every thread. No real-time
    // class is asked for; other levels do nothing. A refusal is logged and noticed once a run.
    void SetApplicationPriority(int level) override;
    bool consoleMode() const override { return values_.modeConsole; }
    // The start-up's console set-up took the PC (`on`): console mode for the rest of the run,
    // handed to every reader of the modes.
    void setConsoleMode(bool on);
    void SavePlayshort() override;
    void SavePlayStop() override;
    // The two play-list delays set for this run (the console's set-up: 100 ms and -10 tenths),
    // shown in their boxes and handed to every reader; the stored values stay.
    void setPlayDelays(int playShortAgain, int playStopTime);

    // --- the page's switches -------------------------------------------------------------------
    void tavrinClicked();               // CheckBox2MouseUp
    void leaveTavrin();                 // returntoombrixbtnClick
    void remapTavrin();                 // remotepclblClick
    void SetupForOmbrixPC();            // the PC-only set-up at start
    void testModeClicked(bool checked); // CheckBox1Click
    void windows10Clicked();            // CheckBox6MouseUp
    void priorityClicked();             // CheckBox4MouseUp
    void SetProcessorAffinity();        // "Affinity.txt" applied when the about window is made
    void airTestClicked();              // CheckBox5MouseUp
    void classicInOutClicked();         // classicinoutcheckboxClick, on an operator's click only
    void consoleOptionClicked();        // consolecheckboxClick: the "Console" marker toggled

    // --- the delays --------------------------------------------------------------------------
    // playshortboxKeyUp, playstopboxKeyUp: the box as typed, limited (1000 and 10; a text that
    // is no number empties the box).
    void typePlayShort(const std::string& text);
    void typePlayStop(const std::string& text);
    const std::string& playShortBox() const { return playShortBox_; }
    const std::string& playStopBox() const { return playStopBox_; }
    void showPlayShortValue(); // Label731Click
    void showPlayStopValue();  // Label733Click

    // --- the name lists -----------------------------------------------------------------------
    // A click on a line: its text taken for editing.
    void nameLineClicked(NameListKind kind, int index);
    // A key released in the hidden edit box: Esc 27, Delete 46, Backspace 8, Up 38, Down 40,
    // Enter 13; any other key appends `typed`.
    void nameKey(NameListKind kind, int key, const std::string& typed);
    int selectedName(NameListKind kind) const;
    const std::vector<std::string>& nameLines(NameListKind kind) const;

private:
    bool setMarker(OptionFile id, bool on);
    void takePlayDelays(int playShortAgain, int playStopTime);
    // The priority of `level` applied; the system's reason when it refused. The first refusal
    // of a run is logged, and noticed when `notice` (an operator's click is answered by its own
    // message instead).
    std::optional<std::string> applyPriority(int level, bool notice);
    void announce();
    void showChecks();
    std::vector<std::string>& lines(NameListKind kind);
    void takeLine(NameListKind kind, int index);

    OptionStore& store_;
    SetupOptions& options_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    platform::ProcessControl& process_;
    ModeUsers& users_;
    Places places_;
    UnseenModes noView_;
    ModesView* view_ = &noView_;

    ModeValues values_;
    bool highPriority_ = false;
    bool priorityRefusalLogged_ = false;
    std::string playShortBox_ = "10";
    std::string playStopBox_ = "0";
    // The name being edited and its copy from before the edit.
    std::string nameBuffer_;
    std::string nameCopy_;
    int selectedSource_ = 0;
    int selectedJock_ = 0;
};

} // namespace kestrane::shell
