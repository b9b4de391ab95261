#pragma once

#include "main/automation/MusicHistory.h"
#include "main/links/EventLog.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/shell/DataRoot.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/StartUpLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Calls into windows and subsystems built elsewhere. Each is passed over while unset.
struct PowerUpHooks {
    // --- the power-up timer's other work -------------------------------------------------
    std::function<void(const std::string&)> showRecorderTime; // recordertimepnl
    std::function<bool()> specialEventPanelVisible;           // specialeventpnl
    std::function<void()> hideSpecialEventPanel;
    // --- the progress counters "P" n and "N" n of the about box ---------------------------
    std::function<void(const std::string&)> showPowerupPosition;
    std::function<void(const std::string&)> showInitFilesPosition;
    // --- calls of the sequence, in order ---------------------------------------------------
    // The generator every random draw of the station comes from, seeded from the clock.
    std::function<void(std::uint32_t seed)> seedRandom;
    // The controls that show the values read (option boxes and labels) take them.
    std::function<void()> showOptions;
    // The process priority: high (true) or normal.
    std::function<void(bool high)> SetApplicationPriority;
    // The PC profile report "PC Profile Report.txt" (PC information window).
    std::function<void()> GetPCInfo;
    // The cart-wall file (on-air playback).
    std::function<void()> LoadButtonInfo;
    // tmrClock switched on; its first tick scans the library.
    std::function<void()> enableMainClock;
    // The screen as power-up leaves it: shadow and option panels hidden, the event manager
    // hidden on an air PC, the schedule grid at Sunday 12 AM.
    std::function<void()> arrangeScreen;
    // Special-event templates and the pick tables; each returns its count.
    std::function<int()> CreateSpecialEventArray;
    std::function<int()> CreateJingleDirectory;
    std::function<int()> CreateMusicDirectory;
    // Operating modes.
    std::function<void(int)> SetupForCompileOption;
    std::function<void(int)> SetupForTest;
    // --- InitFiles --------------------------------------------------------------------------
    std::function<void()> setPlayListRowFonts;
    std::function<void(const std::string& rtf)> showSerialPortHelp; // RichEdit2
    std::function<void(const std::string& rtf)> showHelp;           // rchHelp
    std::function<void()> LoadSourceListbox;
    std::function<void()> LoadRecordListbox;
    // Creates the missing log files and loads the play and spot logs into memory.
    std::function<void()> loadLogsAtStart;
    // --- automation at start ---------------------------------------------------------------
    std::function<void(bool on)> setRandomPlay;
    // Automation asked to start as by the START AUTOMATION button, but only once the first
    // library scan and the sound set-up have finished; a start already running or pending is
    // left as it is (the request never stops automation).
    std::function<void()> requestAutomationStart;
    // Automation is to start on the next system-time tick (the boot start after an improper
    // shutdown, which the system-time timer serves and logs).
    std::function<void()> requestBootStart;
    // The notice panel mymessagepnl.
    std::function<bool()> messagePanelShowing;
    std::function<void(const std::string&)> ShowMyMessage;
    std::function<void()> defaultCursor;
    // Width of the primary screen for the setup loader. Unset: 1024.
    std::function<int()> screenWidth;
};

// Texts of the sequence, exactly as the operator and the logs see them.
namespace powerupTexts {
extern const char* const kInitFilesError;
extern const char* const kHelpFileError;
extern const char* const kHelpNotFound;
extern const char* const kImproperShutdownMessage;
} // namespace powerupTexts

class PowerUp {
public:
    PowerUp(StartupPaths& paths, const StartupValues& startup, OptionStore& store,
            SetupOptions& options, SetupFile& setupFile, links::EventLog& log,
            StartUpLog& startUpLog, automation::MusicHistory& history,
            automation::BackToBackMemo& backToBack, automation::SeparationSettings& separations,
            schedules::AirSchedule& airSchedule, schedules::WeekScheduleStore& weekStore,
            schedules::WeekSchedule& week, platform::Clock& clock, platform::TimerService& timers,
            platform::Dialogs& dialogs);

    PowerUpHooks hooks;
    PowerUpValues values;

    // One tick of the power-up timer: the sequence on the first, the recorder clock and the
    // special-event panel on every tick.
    void poweruptimerTimer();
    bool powerupDue() const { return powerupDue_; }

    void PerformPowerupEvents();
    void InitFiles();

    // The sound set-up has assigned the devices: automation that was running when the program
    // last ended without a normal shutdown is asked to start again (once per run).
    void StartAutomationifImproperlyShutdown();

    int powerupPosition() const { return powerupPosition_; }
    int initFilesPosition() const { return initFilesPosition_; }
    void PowerupPosition(bool reset);
    void InitFilesPosition(bool reset);

private:
    void readSoftwareOptions();
    void readMoreValues();
    void setPriority();
    void readPaths();
    void initDataFiles();
    void automationAtStart();
    template <typename F> void guarded(F&& f);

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

    bool powerupDue_ = true;
    int powerupPosition_ = 0;
    int initFilesPosition_ = 0;
    int specialEventPanelTicks_ = 0;
    bool automationRequested_ = false;
    bool improperShutdownOnce_ = true;
};

} // namespace kestrane::shell
