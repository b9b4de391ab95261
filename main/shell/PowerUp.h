#pragma once

#include "main/automation/MusicHistory.h"
#include "main/links/EventLog.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/shell/DataRoot.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/ShellPorts.h"
#include "main/shell/StartUpLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PcProfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The power-up sequence: everything the start needs once the main window exists, run from the
// first tick of the 100 ms power-up timer. It ends by starting the main clock, whose first
// tick scans the library and sets up the sound devices.
namespace kestrane::shell {

// The version the program reports in its opening log lines.
inline constexpr const char* kVersionText = "Ver 2.00.1";
inline constexpr const char* kVersionDate = "9-21-2017";

// Values the power-up reads from the option files for the rest of the program (those the
// setup screen keeps live in SetupOptions). Initial values are the program's defaults.
struct PowerUpValues {
    int importAudioTime = 150; // idle main-clock ticks between import runs
    std::string randomPlayTemplate = "JMMM";
    std::vector<int> protectedBitRates; // empty: the built-in rates stay
    bool musicReset = true;
    bool twelveHourClock = false;
    // "Tune Genie.txt": the four song-service settings, its test mode and the test indicator.
    std::array<std::string, 4> tuneGenieSettings;
    bool tuneGenieTestMode = false;
    bool testIndicatorShown = false; // Panel192
    std::string mingameoverlaplbl;
    int minGameOverlap = 0;
    bool stopAudio = true; // cleared by "DontStopAudio"
    bool airProtect = false;
    bool classicComportMode = false;
    bool windows10Mode = false;
    int triggerValue = 2000;
    int timeOverTop = 3000;         // tenths
    std::string musicMergeTimeText; // Label6 of the import window
    int playShortAgain = 10;
    int playStopTime = 0;
    std::vector<std::string> musicNames; // musicmemo
    TimeSyncSetting timeSync;
    bool highPriority = false; // "Hi Windows Priority" (CheckBox4)
    std::filesystem::path tempAudioFile;
    std::filesystem::path manualPath;
    bool testOn = false;
    bool console = false;
    int eomIntroExtro = 1; // 1 classic intro/extro, 0 end-of-message segues
    std::array<int, 6> audioParameters{2, 1, 1, 3, 1, 3};
    int specialEventCount = 0;
    int jingleCount = 0;
    int musicCount = 0;
    bool randomPlayOn = false;
};

// What power-up shows. The windows attach it (about box, on-air screen, setup screen, help).
class PowerUpView {
public:
    virtual ~PowerUpView() = default;
    // --- the power-up timer's other work -------------------------------------------------
    // The special-event panel specialeventpnl: shown, and put away after two seconds.
    virtual bool specialEventPanelVisible() const = 0;
    virtual void hideSpecialEventPanel() = 0;
    // --- the progress counters "P" n and "N" n of the about box ---------------------------
    virtual void showPowerupPosition(const std::string& /*text*/) {}
    virtual void showInitFilesPosition(const std::string& /*text*/) {}
    // --- the sequence ------------------------------------------------------------------------
    // The screen as power-up leaves it: shadow and option panels hidden, the event manager
    // hidden on an air PC, the schedule grid at Sunday 12 AM.
    virtual void arrangeScreen() {}
    // The option boxes and labels show the values read.
    virtual void showValues(const PowerUpValues& values) = 0;
    // RichEdit2: "Serial Port Help.rtf" beside the serial ports' test panel.
    virtual void showSerialPortHelp(const std::string& rtf) = 0;
    virtual void showHelp(const std::string& /*rtf*/) {} // rchHelp
    // --- the end of the start-up ------------------------------------------------------------
    // The opening panel openingpnl hidden and the screen panels enabled (`PanelsEnable`).
    virtual void openingFinished() {}
    // The notice panel mymessagepnl.
    virtual bool messagePanelShowing() const { return false; }
    virtual void ShowMyMessage(const std::string& /*text*/) {}
    // The pointer back to the default arrow (the end of a start-up that showed it busy).
    virtual void defaultCursor() = 0;
};

// A power-up view that shows nothing and answers that no panel shows: power-up's own until a
// window attaches, and the stand-in of tests that look at other things.
class UnseenPowerUp : public PowerUpView {
public:
    bool specialEventPanelVisible() const override { return false; }
    void hideSpecialEventPanel() override {}
    void showValues(const PowerUpValues&) override {}
    void showSerialPortHelp(const std::string&) override {}
    void defaultCursor() override {}
};

// What power-up asks of the station's running parts.
class PowerUpActions {
public:
    virtual ~PowerUpActions() = default;
    // The generator every random draw of the station comes from, seeded from the clock.
    virtual void seedRandom(std::uint32_t seed) = 0;
    // Creates the missing log files and loads the play and spot logs into memory.
    virtual void loadLogsAtStart() = 0;
    // What this start has to tell the event log of how the station was made (a library size
    // asked for and not given, the audio output, how the audio threads are scheduled): logged
    // right after the opening lines, so that a run's log always begins with them.
    virtual void logStartNotes() = 0;
    // tmrClock switched on, with the idle main-clock ticks between import runs; its first tick
    // scans the library.
    virtual void startMainClock(int importAudioTime) = 0;
    // The values read become the settings their users run on.
    virtual void takeValues(const PowerUpValues& values) = 0;
    // `CreateMusicDirectory`: the music pick table from the directory; returns its size.
    virtual int CreateMusicDirectory() = 0;
    // Random play switched on or off.
    virtual void setRandomPlay(bool on) = 0;
    // Automation asked to start as by the START AUTOMATION button, but only once the first
    // library scan and the sound set-up have finished; a start already running or pending is
    // left as it is (the request never stops automation).
    virtual void requestAutomationStart() = 0;
    // Automation is to start on the next system-time tick (the boot start after an improper
    // shutdown, which the system-time timer serves and logs).
    virtual void requestBootStart() = 0;
};

// The PC information window's report "PC Profile Report.txt" in "Reports" (`GetPCInfo`).
class PcInformation {
public:
    virtual ~PcInformation() = default;
    virtual void GetPCInfo() = 0;
};

// The special-event templates and the jingle pick table; each returns its count.
class EventTemplates {
public:
    virtual ~EventTemplates() = default;
    virtual int CreateSpecialEventArray() = 0;
    virtual int CreateJingleDirectory() = 0;
};

// The switcher's source and record list boxes, refilled around the reading of the source
// titles.
class SourceLists {
public:
    virtual ~SourceLists() = default;
    virtual void LoadSourceListbox() = 0;
    virtual void LoadRecordListbox() = 0;
};

// The collaborators power-up calls; each is required.
struct PowerUpPorts {
    PowerUpActions& station;
    CartWallFile& cartWall;
    OperatingModes& modes;
    PcInformation& pcInformation;
    EventTemplates& eventTemplates;
    SourceLists& sourceLists;
};

// Texts of the sequence, exactly as the operator and the logs see them.
namespace powerupTexts {
extern const char* const kInitFilesError;
extern const char* const kHelpFileError;
extern const char* const kHelpNotFound;
extern const char* const kImproperShutdownMessage;
} // namespace powerupTexts

class PowerUp final : public StartUpProgress {
public:
    PowerUp(StartupPaths& paths, const StartupValues& startup, OptionStore& store,
            SetupOptions& options, SetupFile& setupFile, links::EventLog& log,
            StartUpLog& startUpLog, automation::MusicHistory& history,
            automation::BackToBackMemo& backToBack, automation::SeparationSettings& separations,
            schedules::AirSchedule& airSchedule, schedules::WeekScheduleStore& weekStore,
            schedules::WeekSchedule& week, platform::Clock& clock, platform::TimerService& timers,
            platform::Dialogs& dialogs, const platform::PcProfile& pc, PowerUpPorts ports);

    void attachView(PowerUpView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    PowerUpValues values;

    // One tick of the power-up timer: the sequence on the first, the special-event panel on
    // every tick.
    void poweruptimerTimer();
    bool powerupDue() const { return powerupDue_; }
    // The special-event panel is shown: every tick counts toward its closing.
    bool countsPanelTicks() const { return specialEventPanelTicks_ > 0; }

    void PerformPowerupEvents();
    void InitFiles();

    // The sound set-up has ended (`AssignDeviceIDs`): the start-up is over, so its marker
    // "Opening Ombrix.txt" goes, the opening panel closes and the screen panels work; then the
    // improper-shutdown restart.
    void soundSetUpFinished();
    // Automation that was running when the program last ended without a normal shutdown is
    // asked to start again (once per run).
    void StartAutomationifImproperlyShutdown();

    bool poweredUp() const override { return poweredUp_; }
    bool startUpFinished() const override { return startUpFinished_; }

    int powerupPosition() const { return powerupPosition_; }
    int initFilesPosition() const { return initFilesPosition_; }
    void PowerupPosition(bool reset);
    void InitFilesPosition(bool reset);

private:
    // The three opening lines of the logs, then what the making of the station has to tell.
    void logOpeningLines();
    void readSoftwareOptions();
    void readMoreValues();
    void setPriority();
    void readPaths();
    void removeUnfinishedWrites();
    // The library folder and the cart-wall file's folder, when the setup file puts them outside
    // the tree removeUnfinishedWrites cleaned.
    void removeUnfinishedWritesOutsideTheTree();
    void logRemovedTemporary(const std::filesystem::path& removed);
    void removeUnfinishedWritesIn(const std::vector<std::filesystem::path>& folders);
    void initDataFiles();
    void automationAtStart();

    StartupPaths& paths_;
    const StartupValues& startup_;
    OptionStore& store_;
    SetupOptions& options_;
    SetupFile& setupFile_;
    links::EventLog& log_;
    StartUpLog& startUpLog_;
    automation::MusicHistory& history_;
    automation::BackToBackMemo& backToBack_;
    automation::SeparationSettings& separations_;
    schedules::AirSchedule& airSchedule_;
    schedules::WeekScheduleStore& weekStore_;
    schedules::WeekSchedule& week_;
    platform::Clock& clock_;
    platform::TimerService& timers_;
    platform::Dialogs& dialogs_;
    const platform::PcProfile& pc_;
    PowerUpPorts ports_;
    UnseenPowerUp noView_;
    PowerUpView* view_ = &noView_;

    bool powerupDue_ = true;
    int powerupPosition_ = 0;
    int initFilesPosition_ = 0;
    int specialEventPanelTicks_ = 0;
    bool automationRequested_ = false;
    bool startNotesLogged_ = false;
    bool improperShutdownOnce_ = true;
    // "Automation is On" as the power-up found it, before anything of this run could write it.
    std::optional<bool> automationLeftOn_;
    bool poweredUp_ = false;
    bool startUpFinished_ = false;
    // Files last changed before this run began cannot be writes of this run.
    std::filesystem::file_time_type runStartedAt_ = std::filesystem::file_time_type::clock::now();
};

} // namespace kestrane::shell
