#pragma once

#include "main/automation/AutomationAudio.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/AutomationLibrary.h"
#include "main/automation/AutomationTestScreen.h"
#include "main/automation/BallGames.h"
#include "main/automation/CategoryPicks.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/EngineAccess.h"
#include "main/automation/GameList.h"
#include "main/automation/HourLoader.h"
#include "main/automation/InterfaceUnit.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"
#include "main/automation/MusicLog.h"
#include "main/automation/MusicReportForm.h"
#include "main/automation/MusicScheduling.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/automation/RandomPlay.h"
#include "main/automation/RandomTemplateEditor.h"
#include "main/automation/SatelliteMode.h"
#include "main/automation/SatellitePlayer.h"
#include "main/automation/TimedEvents.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AudioFileProbe.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/ImportFolder.h"
#include "main/library/LibraryChanges.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibraryScan.h"
#include "main/library/LibrarySettings.h"
#include "main/library/MassRename.h"
#include "main/library/SearchKeyboard.h"
#include "main/library/SearchViews.h"
#include "main/library/UpdateCommands.h"
#include "main/librarymanager/CategoryReports.h"
#include "main/librarymanager/FormatClocks.h"
#include "main/librarymanager/LibraryManager.h"
#include "main/librarymanager/LibraryPicker.h"
#include "main/librarymanager/NextSong.h"
#include "main/librarymanager/SongCardPanel.h"
#include "main/links/ClosureActions.h"
#include "main/links/ConsoleLine.h"
#include "main/links/ConsoleStartUp.h"
#include "main/links/CustomCommands.h"
#include "main/links/EventLogService.h"
#include "main/links/FtpClient.h"
#include "main/links/InterfaceUnitLink.h"
#include "main/links/LogScreen.h"
#include "main/links/NowPlayingOutputs.h"
#include "main/links/RemoteComCommands.h"
#include "main/links/SerialStrings.h"
#include "main/links/SongService.h"
#include "main/links/SourcePicker.h"
#include "main/links/TimeSync.h"
#include "main/playback/AudioEngine.h"
#include "main/playback/CartWall.h"
#include "main/playback/Liners.h"
#include "main/playback/OnAirScreen.h"
#include "main/playback/PlayListDirectoryListener.h"
#include "main/playback/PlayListFiles.h"
#include "main/playback/PlaybackChain.h"
#include "main/playback/PlayerDecks.h"
#include "main/playback/PlayerLevels.h"
#include "main/playback/StartTimes.h"
#include "main/recording/PhoneRecorder.h"
#include "main/recording/RecorderSetup.h"
#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"
#include "main/recording/VoiceTrackRecorder.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/AirScheduleScreen.h"
#include "main/schedules/EventManager.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/KN3ClockViewer.h"
#include "main/schedules/NewEventPanel.h"
#include "main/schedules/PlayListScheduleFiles.h"
#include "main/schedules/ScheduleExport.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/ScheduleImport.h"
#include "main/schedules/ScheduleReportsScreen.h"
#include "main/schedules/ScheduleTemplates.h"
#include "main/schedules/WeekFiles.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/shell/AboutLabels.h"
#include "main/shell/AudioParameters.h"
#include "main/shell/DailyBackups.h"
#include "main/shell/DemoPlayer.h"
#include "main/shell/MainScreen.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/ModeSwitches.h"
#include "main/shell/MonitorCompanion.h"
#include "main/shell/OnAirOptions.h"
#include "main/shell/OptionStore.h"
#include "main/shell/PcInformation.h"
#include "main/shell/PcUpkeep.h"
#include "main/shell/PowerUp.h"
#include "main/shell/SetupFile.h"
#include "main/shell/SetupScreen.h"
#include "main/shell/ShellPorts.h"
#include "main/shell/Shutdown.h"
#include "main/shell/SignalGenerator.h"
#include "main/shell/SoundCards.h"
#include "main/shell/SoundPorts.h"
#include "main/shell/StartUpLog.h"
#include "main/shell/Station.h"
#include "main/shell/StationLinks.h"
#include "main/shell/StationRecording.h"
#include "main/shell/StationSwitcher.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/Dialogs.h"
#include "platform/FontLibrary.h"
#include "platform/HttpClient.h"
#include "platform/ModemPort.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessStarter.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/TestSignals.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The running main program as one object and the one builder of the station: it builds every
// subsystem object once, with the ports it needs, from the main window's creation through
// power-up to the shutdown. The program entry builds it on the real clock with the Qt windows;
// the station scenarios, the day station and the benchmarks build it on the simulated clock with
// scripted dialogs, the file output and fakes of the sound cards' mixers and the font library
// injected; the interface unit is whatever device the registry's [SerialPorts] map names (a
// simulated unit on a pseudo-terminal in tests).
namespace kestrane::shell {

class LibraryManagerLinks;

class StationProgram {
    // The links between subsystems built in an order that does not let one take the other in its
    // constructor. Declared first: they outlive everything that holds them.
    // Power-up's way to the PC information report, connected once the report is built.
    PcInformationLink pcInformationLink_;
    // The process's scheduling when the services bring none: tests and benchmarks leave the
    // process as it is.
    platform::FakeProcessControl unsetProcess_;
    // The shutdown's way to the support reports, connected once they are built.
    SupportReportsLink supportReportsLink_;
    // The shutdown's way to the support upload's FTP client, connected once it is built.
    FtpTransfersLink ftpTransfersLink_;
    // The week store's per-hour compaction (the schedule import's rule).
    schedules::HourCompaction hourCompaction_;
    // The closures' and the source picker's view of the ball game (StationBallGames.cpp).
    std::unique_ptr<links::BallGame> gameLink_;
    platform::NoClockSetter noClockSetter_;
    platform::NoModemPort noModemPort_;
    // The interface unit's link as the start-up log, the shutdown and the main window's status
    // reach it; connected once the link is built.
    UnitSerialLink serialLink_;
    // The timed recorder as the closures, the sound set-up, the shutdown and the library reach
    // it (StationRecording.cpp).
    RecorderLinks recorderLinks_{*this};
    RecorderLibraryState recorderState_{*this};
    platform::SystemProcessStarter systemProcesses_;
    platform::DirectFileReplacer directFiles_;

public:
    // The platform services the program runs on; they outlive it.
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        const platform::PcProfile& pc;
        const platform::NamedLocks& locks;
        platform::Registry& registry;
        // The sound cards' own mixers (ALSA) and the fonts the program can load.
        platform::audio::SoundMixer& mixer;
        platform::FontLibrary& fonts;
        // The audio output ($KESTRANE_AUDIO) and whether the null and file outputs render on
        // the timer service (simulated time) rather than in real time on their own thread.
        platform::audio::AudioSelection audio = {};
        bool audioClockDriven = false;
        // What the automation players play through. None: the audio engine's decks (tests
        // put simulated decks here to run a day in seconds).
        automation::AutomationAudio* playerAudio = nullptr;
        // What sets the PC's clock for the time sync (none: the clock is never set, and each
        // time sync logs its failure), and the serial port of the console line (none: no port).
        platform::ClockSetter* clockSetter = nullptr;
        platform::ModemPort* consolePort = nullptr;
        // What starts other programs (the watchdog, the desktop's opener). None: the system's.
        platform::ProcessStarter* processes = nullptr;
        // The process's priority and processors (none: left as they are).
        platform::ProcessControl* process = nullptr;
        // The main loop that starts the station again on another data root ("Remote" and
        // "Local"). None: the request is only kept (requestedDataRoot()) for whoever runs the
        // program to act on.
        StationRestarts* restarts = nullptr;
        // What writes the now-playing files (the RDS text and the streaming files) at each
        // song. None: they are written in the call.
        platform::FileReplacer* nowPlayingFiles = nullptr;
        // Where the library scan lists the library folder and reads its new files. None: a
        // worker thread of the program's own (test rigs run the work at once).
        platform::BackgroundWork* libraryWork = nullptr;
    };

    explicit StationProgram(Services services);
    ~StationProgram();
    StationProgram(const StationProgram&) = delete;
    StationProgram& operator=(const StationProgram&) = delete;

    // Creates the main window's state (TfrmKestrane.FormCreate) and, once the data root is
    // known, every subsystem object. Power-up follows on the power-up timer's first tick. The
    // main window attaches its view to creation() before.
    // `switchedRoot`: the data root the operator switched the previous run to, used as it is.
    MainWindowCreation::Outcome start(const std::filesystem::path& switchedRoot = {});
    // The data root "Remote" or "Local" asked this run to be started again on, if any.
    const std::optional<std::filesystem::path>& requestedDataRoot() const {
        return requestedDataRoot_;
    }
    // Builds every subsystem object for the data root in `paths` (start() does this once the
    // window's creation has found the root; station scenarios set the paths themselves).
    void build();

    // What the program leaves unconnected: the places of the main clock's and the system-time
    // timer's task tables that nothing registered. Sorted.
    std::vector<std::string> notConnected() const;

    // The main window's close query; true when the program may end.
    bool closeQuery();
    // A termination request from the system: the orderly close without the question.
    void terminate();
    bool shutDown() const { return shutdown_ && shutdown_->shutDown(); }

    // The first main-clock tick has handed the library scan and sound set-up over; the sound
    // set-up calls this when it is done: the start-up is over (its opening marker goes) and
    // automation may start.
    void soundSetUpFinished();

    Services services;
    StartupPaths paths;
    StartupValues values;
    std::unique_ptr<Station> station;
    SetupOptions setupOptions;
    // The switcher's source and record list boxes power-up fills.
    SwitcherSourceLists sourceListBoxes{setupOptions};
    automation::SeparationSettings separations;

    // Built once the data root is known (null before start(), and when no root was found).
    std::unique_ptr<OptionStore> options;
    // The operating modes of the setup screen (StationSetup.cpp), before the setup file and
    // power-up, which read and set them.
    std::unique_ptr<ModeSwitches> modes;
    std::unique_ptr<SetupFile> setupFile;
    // The event log's ports, made before the log (the first subsystem built) and connected by
    // buildLinks() once what they reach exists.
    LibraryCartFinder logCarts;
    StationLogTimes logTimes{services.clock};
    links::FileId3Reader id3Reader;
    std::unique_ptr<links::EventLogService> eventLog;
    std::unique_ptr<StartUpLog> startUpLog;
    std::unique_ptr<automation::MusicHistory> musicHistory;
    std::unique_ptr<automation::BackToBackMemo> backToBack;
    std::unique_ptr<schedules::AirSchedule> airSchedule;
    std::unique_ptr<schedules::WeekScheduleStore> weekStore;
    std::unique_ptr<PowerUp> powerUp;
    std::unique_ptr<Shutdown> shutdown_;
    // The main window's display glue: control lock, message panel, hints, LED read-outs,
    // colours. The setup load shows its colours through it.
    std::unique_ptr<MainScreen> mainScreen;
    // The about window's version and console labels (StationAbout.cpp).
    std::unique_ptr<AboutLabels> aboutLabels;

    // The library.
    library::RandomSource random;
    library::LibrarySettings librarySettings;
    library::AutoCartNumberTable numbers;
    library::UsedCartNumbers usedNumbers;
    library::TagReaderInspector inspector;
    // The ports the cart check and the scan reach the rest of the station through.
    std::unique_ptr<library::ScheduleSlots> scheduleSlots;
    std::unique_ptr<library::StartUpNotes> scanNotes;
    std::unique_ptr<library::ScanFileReader> scanFileReader;
    std::unique_ptr<library::DirectoryReloadListener> musicPicksReload;
    std::unique_ptr<library::SoundSetUp> soundSetUp;
    std::unique_ptr<library::RandomPlay> randomPlay;
    // The scan's worker when the services bring none; it outlives the scan.
    std::unique_ptr<platform::ThreadWork> ownLibraryWork;
    // "Random List Play" (randomplaycheckbox) as the last scan left it.
    bool randomListPlayTicked = false;
    std::unique_ptr<library::DeletedFilesMover> mover;
    // The setup screen's test of the library folder's listing (test mode).
    std::unique_ptr<library::FolderListingTest> folderListing;
    std::unique_ptr<library::AudioFileNaming> naming;
    std::unique_ptr<library::CartChecker> checker;
    std::unique_ptr<library::SearchViews> views;
    std::unique_ptr<library::CartRotations> rotations;
    std::unique_ptr<library::LibraryScan> scan;
    // Single changes between scans: the change run (the play list listens to it), the update
    // commands and the import folder, which move files into the scan's library folder.
    std::unique_ptr<library::LibraryFolder> libraryFolder;
    std::unique_ptr<playback::PlayListDirectoryListener> playListListener;
    // The category picks' share of the single changes (StationAutomation.cpp); declared before
    // the change run, which holds it until the end.
    std::unique_ptr<library::DirectoryListener> categoryListener;
    std::unique_ptr<library::LibraryChanges> changes;
    std::unique_ptr<library::UpdateCommands> updateCommands;
    std::unique_ptr<library::ImportFolder> importFolder;
    // Audio and playback.
    std::unique_ptr<platform::audio::AudioSystem> audioSystem;
    std::unique_ptr<playback::AudioEngine> audioEngine;
    std::unique_ptr<playback::StartTimes> startTimes;
    // The sound set-up (StationSound.cpp): the test tone and its listener, the audio
    // parameters and mixer levels, the sound-card search and assignment, the signal generator.
    std::unique_ptr<platform::audio::TestSignalPath> testSignals;
    std::unique_ptr<AudioParameters> audioParameters;
    std::unique_ptr<SoundCards> soundCards;
    std::unique_ptr<SignalGenerator> signalGenerator;
    // Recording (StationRecording.cpp): the timed-record list, the recorder's audio and the
    // timed recorder, whose timer runs for the life of the program.
    std::unique_ptr<recording::TimedRecordList> timedRecordList;
    std::unique_ptr<StationRecorderAudio> recorderAudio;
    std::unique_ptr<recording::EncodingInput> encodingInput;
    std::unique_ptr<recording::EncodingChain> encodingChain;
    std::unique_ptr<recording::TimedRecorder> timedRecorder;
    // The recorder screen's record format and trigger threshold.
    std::unique_ptr<recording::RecorderSetup> recorderSetup;
    // "Select Format" of the voice tracks' recorder and of the phone recorder (not stored).
    std::unique_ptr<recording::SessionFormatPicker> voiceTrackFormat;
    std::unique_ptr<recording::SessionFormatPicker> phoneFormat;
    // The voice tracks recorded from the schedule grid (StationVoiceTracks.cpp).
    std::unique_ptr<recording::VoiceTrackRecorder> voiceTracks;
    // The phone-call recorder and its own wave recorder (StationPhoneRecorder.cpp).
    std::unique_ptr<StationPhoneAudio> phoneAudio;
    std::unique_ptr<recording::PhoneRecorder> phoneRecorder;
    // The interface unit (StationLinks.cpp): its closures, the second serial port, the link
    // itself, the remote command files, the custom serial strings the event manager's serial
    // commands are picked from, and the port automation switches sources and sends serial
    // strings through.
    std::unique_ptr<links::ClosureActions> closures;
    std::unique_ptr<links::SecondPort> secondPort;
    std::unique_ptr<links::InterfaceUnitLink> unitLink;
    std::unique_ptr<links::RemoteComCommands> remoteCommands;
    std::unique_ptr<links::CustomCommandEditor> customCommands;
    std::unique_ptr<automation::InterfaceUnit> interfaceUnit;
    // The switcher's controls, the time sync and the console line (StationSwitcher.cpp): the
    // time sync is built before the closures, which hand it the time mark.
    std::unique_ptr<links::ClockSync> timeSync;
    std::unique_ptr<links::SourcePicker> sourcePicker;
    std::unique_ptr<links::ConsoleLine> consoleLine;
    std::unique_ptr<links::ConsoleStartUp> consoleStartUp;
    // Automation, music rotation and the clocks.
    std::unique_ptr<automation::SpecialEvents> specialEvents;
    std::unique_ptr<automation::EngineAudio> engineAudio;
    std::unique_ptr<automation::LibraryLink> libraryLink;
    std::unique_ptr<automation::AutomationEngine> engine;
    std::unique_ptr<automation::MusicCategoryDirectory> categories;
    std::unique_ptr<automation::CategoryPicks> picks;
    automation::SystemTime systemTime;
    schedules::SatelliteState satellite;
    std::unique_ptr<schedules::HourTest> hourTest;
    std::unique_ptr<automation::TimedEvents> timedEvents;
    std::unique_ptr<automation::HourLoader> hourLoader;
    std::unique_ptr<automation::ClockTimers> clockTimers;
    // Random play of the play list (StationRandomPlay.cpp).
    std::unique_ptr<automation::RandomPlay> randomPlayer;
    // The automation test screen (StationTestScreen.cpp).
    std::unique_ptr<automation::AutomationTestScreen> testScreen;
    // Satellite mode (StationSatellite.cpp).
    std::unique_ptr<automation::SatelliteMode> satelliteMode;
    // The Satellite Player screen's test bench on the game chain's players.
    std::unique_ptr<automation::SatellitePlayer> satellitePlayer;
    // The on-air screen (StationPlayback.cpp): the players' decks, their level controls (fade,
    // faders, mutes, pitch) and the screen's lines, buttons, list editing and rows.
    std::unique_ptr<playback::PlayerDecks> playerDecks;
    std::unique_ptr<playback::PlayerLevels> levels;
    std::unique_ptr<playback::OnAirScreen> onAir;
    std::unique_ptr<playback::PlayListFiles> playListFiles;
    // The lists of carts for manual play in "Playlist Schedules": the stack's "Save Playlist"
    // and "Load Playlist" and the SCHEDULER screen's "Play List".
    std::unique_ptr<schedules::PlayListScheduleFiles> playListSchedules;
    // The now-playing outputs (StationNowPlaying.cpp): the RDS and streaming outputs with their
    // ports, and the song service behind them with its HTTP client.
    std::unique_ptr<platform::HttpClient> songServiceHttp;
    std::unique_ptr<links::SongService> songService;
    std::unique_ptr<links::NowPlayingOutputs> nowPlayingOutputs;
    // The links (StationLinks.cpp): the music log behind the event log's outputs, the
    // now-playing outputs after it, the play list's view of the special events.
    std::unique_ptr<automation::MusicLog> musicLog;
    std::unique_ptr<automation::MusicLogOutputs> musicLogOutputs;
    std::unique_ptr<SpecialEventsLink> specialEventsLink;
    // The week schedule's screens (StationSchedules.cpp): the SCHEDULER screen's grid and event
    // manager, and the air-schedule screen.
    std::unique_ptr<schedules::ScheduleGrid> scheduleGrid;
    std::unique_ptr<schedules::EventManager> eventManager;
    std::unique_ptr<schedules::AirScheduleScreen> airScheduleScreen;
    // The directory's new-event panel, with an event manager's boxes of its own: its event goes
    // into the on-air play list.
    std::unique_ptr<schedules::EventManager> newEventBoxes;
    std::unique_ptr<schedules::NewEventPanel> newEventPanel;
    // The boxes a cart picked in the library's lists, a satellite choice or a custom command
    // fill: the new-event panel's while it shows, else the scheduler's event manager.
    schedules::EventManager& eventBoxes();
    // The week files, the templates and the hour export (StationWeekFiles.cpp).
    std::unique_ptr<schedules::WeekFiles> weekFiles;
    std::unique_ptr<schedules::ScheduleTemplates> scheduleTemplates;
    std::unique_ptr<schedules::ScheduleExport> scheduleExport;
    std::unique_ptr<schedules::KN3ClockViewer> kn3Clock;
    // The log screen (StationReports.cpp): the event log's views, fed live by the event log.
    std::unique_ptr<links::LogScreen> logScreen;
    // The music log report window's form and the SCHEDULER screen's reports and missing-files
    // checks (StationReports.cpp).
    std::unique_ptr<automation::MusicReportForm> musicReport;
    std::unique_ptr<schedules::ScheduleReportsScreen> scheduleReports;
    // The PC tools (StationUpkeep.cpp): the PC information report, the upkeep tools, the
    // watchdog's companion and the demo player.
    std::unique_ptr<common::PcFacts> pcFacts;
    std::unique_ptr<PcInformationReport> pcInformation;
    std::unique_ptr<PcUpkeepSystem> upkeepSystem;
    std::unique_ptr<PcUpkeep> upkeep;
    std::unique_ptr<MonitorCompanion> monitor;
    std::unique_ptr<DemoPlayer> demo;
    // The backups and the support archive (StationBackups.cpp): the report files, the archive
    // writer and the daily backup.
    std::unique_ptr<links::SupportReportWriter> supportReports;
    std::unique_ptr<links::BackupArchives> archives;
    std::unique_ptr<DailyBackups> dailyBackups;
    // The support upload's FTP session and client, with the "Upload Status" panel.
    std::unique_ptr<platform::FtpSession> supportFtpSession;
    std::unique_ptr<links::SupportFtpClient> supportFtp;
    // What sets the PC's clock for the time sync and the test mode's clock shift: the
    // services' setter, else one that refuses every change.
    platform::ClockSetter& clockSetter() {
        return services.clockSetter ? *services.clockSetter
                                    : static_cast<platform::ClockSetter&>(noClockSetter_);
    }
    // The cart wall and the liners (StationCartWall.cpp): the jingle banks and the right half's
    // views, the liners with the game chain they play on in ball-game mode.
    std::unique_ptr<playback::CartWall> cartWall;
    std::unique_ptr<playback::PlaybackChain> gameChain;
    std::unique_ptr<playback::Liners> liners;
    // Ball games on the game chain (StationBallGames.cpp), and the game list the "Schedule
    // Games" panel makes for a later hour.
    std::unique_ptr<automation::BallGames> ballGames;
    std::unique_ptr<automation::GameList> scheduleGames;
    void applyBallGameSettings(int minGameOverlapMs);
    // The ball game as the closures and the source picker see it.
    links::BallGame& gameLink();
    // The schedule import (StationImport.cpp): traffic and music logs into the week file.
    std::unique_ptr<schedules::ScheduleImport> scheduleImport;
    // The menu and the setup screen with its lock, and the mass rename (StationSetup.cpp).
    std::unique_ptr<SetupScreen> setupScreen;
    std::unique_ptr<library::MassRename> massRename;
    // The search screen's keyboard and the cart display's paging (StationSetup.cpp).
    std::unique_ptr<library::SearchKeyboard> searchKeyboard;
    // The OPTIONS side of the on-air stack (StationOnAirOptions.cpp), with the template panel
    // of random play its "Random List Play" box opens.
    std::unique_ptr<OnAirOptions> onAirOptions;
    std::unique_ptr<automation::RandomTemplateEditor> randomTemplate;
    // The Library Manager (StationLibraryManager.cpp) with its preview player.
    std::unique_ptr<librarymanager::LibraryManager> libraryManager;
    // The library picker of the event manager and the play-log display.
    std::unique_ptr<librarymanager::LibraryPicker> libraryPicker;
    // The music categories' parts of the Library Manager (StationMusicCategories.cpp): the
    // format clocks (the air schedule lists their names), the song card panel, the category
    // reports and the random next song, which nothing asks for yet.
    std::unique_ptr<librarymanager::FormatClocks> formatClocks;
    std::unique_ptr<librarymanager::SongCardPanel> songCardPanel;
    std::unique_ptr<librarymanager::MusicCategoryReports> categoryReports;
    std::unique_ptr<librarymanager::NextSongPicker> nextSong;
    // The options' music scheduling panel: the category names and Back to Back memos and the
    // song list by category.
    std::unique_ptr<automation::MusicScheduling> musicScheduling;

    MainWindowCreation& creation() { return *creation_; }
    // No task of the shell's subsystems on the main clock follows anything now (StationIdle.cpp).
    bool upkeepIdle() const;

    // The library's settings taken from the setup options (power-up, after the setup file is
    // read).
    void applyLibrarySettings();
    // The operating modes (the test mode, On Air Protection, the segue rule, the two play-list
    // delays, PC-only operation) handed to every part that reads them: the one list of their
    // readers, used at power-up and whenever a mode changes while the program runs.
    void applyModes(const ModeValues& values);
    // The schedule screens' settings taken from the setup options (the modes they read come
    // with applyModes).
    void applyScheduleSettings(const PowerUpValues& values);
    // The schedule import's settings taken from power-up's values.
    void applyImportSettings(const PowerUpValues& values);
    // The on-air screen's settings taken from the setup options.
    void applyOnAirSettings();
    // The now-playing outputs' and the song service's settings taken from the setup options and
    // power-up's values (power-up, after the setup file is read).
    void applyNowPlayingSettings(const PowerUpValues& values);
    // The cart wall's and the liners' settings taken from the setup options.
    void applyCartWallSettings();
    // Random play's template taken from power-up's values.
    void applyRandomPlaySettings(const PowerUpValues& values);
    // The library's reload of the manager's lists: the all-files list of the library folder and
    // the library list of every type.
    void reloadLibraryManagerLists();

    // The library manager's preview as the sound set-up's player devices reach it
    // (StationLibraryManager.cpp).
    PlayerDevices& playerDevices();

private:
    // Each area of the station, built in this order (StationShell.cpp, StationLibrary.cpp,
    // StationAutomation.cpp, StationLinks.cpp); a later area may use what an earlier one built.
    void buildShell();
    void buildModes();
    void buildSetupScreen();
    void buildOnAirOptions();
    void buildLibrary();
    void buildAudio();
    // The now-playing outputs (StationNowPlaying.cpp), before the interface unit's link, which
    // opens their ports and shows the call letters through them.
    void buildNowPlaying();
    // The interface unit's link (StationLinks.cpp), before automation, which switches through
    // it.
    void buildInterfaceUnit();
    // The sound set-up (StationSound.cpp), once the engine and the link it reaches exist.
    void buildSound();
    // The time sync (before the closures), and the source picker and the console line
    // (StationSwitcher.cpp).
    void buildTimeSync();
    void buildSwitcher();
    void wireSwitcher();
    // The timed recorder (StationRecording.cpp), once the link, the library and the sound
    // system it uses exist, before the clocks whose hour load waits for it.
    void buildRecording();
    void wireRecording();
    void buildVoiceTracks();
    void wireVoiceTracks();
    void buildPhoneRecorder();
    void wirePhoneRecorder();
    void buildAutomation();
    // Random play (StationRandomPlay.cpp), once the clocks and the category picks exist.
    void buildRandomPlay();
    // The automation test screen (StationTestScreen.cpp), once the on-air screen exists.
    void buildTestScreen();
    // Satellite mode (StationSatellite.cpp), once the clocks, the link and the levels exist.
    void buildSatellite();
    void buildBallGames();
    // The grid's start-time pass, made for the hour loads before the screens that own it.
    std::unique_ptr<automation::ScheduleStartTimes> makeScheduleStartTimes();
    // The week schedule's screens (StationSchedules.cpp), after automation, whose picks and
    // hour loads they use.
    void buildSchedules();
    void wireSchedules();
    // The week files, the templates and the hour export (StationWeekFiles.cpp), on the grid.
    void buildWeekFiles();
    void wireWeekFiles();
    // The schedule import (StationImport.cpp), after the schedule screens it shows its work in.
    void buildImport();
    // The log screen (StationReports.cpp), before the on-air screen's surroundings, which hand
    // it the event log's live list.
    void buildReports();
    // The on-air screen and the players' level controls (StationPlayback.cpp), after
    // automation, whose players they start and stop.
    void buildPlayback();
    void wirePlayback();
    // The cart wall and the liners (StationCartWall.cpp), after the on-air screen whose rows
    // they fill; their links are made before everything, as power-up, the scan and the
    // closures reach them.
    void makeCartWallLinks();
    void buildCartWall();
    void wireCartWall();
    // The event log's ports, the music log and the play list's special events (StationLinks.cpp);
    // unbindLinks() undoes the connections before the program's objects go.
    void buildLinks();
    // The Library Manager (StationLibraryManager.cpp): its links are made before everything, as
    // the shutdown and the sound set-up reach them; the manager itself once the audio system,
    // the library and the clocks exist. dropLibraryManager() lets the preview go before the
    // audio system.
    void makeLibraryManagerLinks();
    // The music categories' parts (StationMusicCategories.cpp), before the air schedule screen
    // that lists the format clocks.
    void buildMusicCategories();
    schedules::FormatClockNames& formatClockNames();
    std::shared_ptr<void> musicCategorySurroundings_;
    void buildLibraryManager();
    void dropLibraryManager();
    LibraryManagerControl& libraryManagerControl();
    // The manager's lists as the library's scan, change runs, update commands and import reach
    // them: listed again whether a window shows them or not.
    library::LibraryManagerLists& libraryManagerLists();
    // The PC tools (StationUpkeep.cpp), last: they reach every other part.
    void buildUpkeep();
    void wireUpkeep();
    // The backups and the support archive (StationBackups.cpp), after the PC tools whose
    // process and processor read-outs their reports list.
    void buildBackups();
    void wireBackups();
    void unbindLinks();
    void wireShell();
    void wireLibrary();
    void wireAutomation();
    void wireSound();
    void wireNowPlaying();
    void wireAboutLabels();
    // The shutdown is told the screen showing, before it writes "Opening Screen".
    void closingScreen();
    std::unique_ptr<automation::StationActivity> clockActivity_;
    std::shared_ptr<void> engineSurroundings_;
    std::shared_ptr<void> noBallGames_;
    std::unique_ptr<schedules::SegueOverlap> segueOverlap_;
    std::unique_ptr<automation::ScheduleStartTimes> scheduleStartTimes_;
    std::shared_ptr<void> scheduleSurroundings_;
    std::shared_ptr<void> dataRootSwitch_;
    std::optional<std::filesystem::path> requestedDataRoot_;
    std::shared_ptr<void> importSurroundings_;
    std::shared_ptr<void> enginePlayers_;
    std::shared_ptr<void> unitSurroundings_;
    std::shared_ptr<void> soundSurroundings_;
    std::shared_ptr<void> playbackSurroundings_;
    std::shared_ptr<void> onAirOptionEffects_;
    std::shared_ptr<void> randomListPlayBox_;
    std::shared_ptr<void> switcherSurroundings_;
    // The running satellite hour as the closures see it (StationLinks.cpp); the picker asks it.
    links::SatelliteHour* satelliteHour_ = nullptr;
    std::shared_ptr<void> nowPlayingSurroundings_;
    std::shared_ptr<void> recordingSurroundings_;
    std::shared_ptr<void> voiceTrackSurroundings_;
    std::shared_ptr<void> phoneSurroundings_;
    std::unique_ptr<platform::Timer> phoneTimer_;
    std::shared_ptr<void> upkeepSurroundings_;
    std::shared_ptr<void> reportsSurroundings_;
    std::shared_ptr<void> backupSurroundings_;
    std::shared_ptr<void> cartWallLinks_;
    std::shared_ptr<void> cartWallSurroundings_;
    CartWallFile* cartWallFile_ = nullptr;
    links::LinerPlayer* linerRequests_ = nullptr;
    library::CartWall* scanCartWall_ = nullptr;
    std::shared_ptr<void> modesSurroundings_;
    std::shared_ptr<void> setupSurroundings_;
    std::shared_ptr<void> randomPlaySurroundings_;
    std::shared_ptr<void> testScreenSurroundings_;
    std::shared_ptr<void> libraryManagerSurroundings_;
    LibraryManagerLinks* libraryManagerLinks_ = nullptr;
    std::shared_ptr<void> satelliteSurroundings_;
    std::shared_ptr<void> ballGameSurroundings_;
    bool gameStartRequested_ = false;

    // What the window's creation asks of the program and of the PC (StationProgram.cpp).
    std::unique_ptr<StationCreation> creationLink_;
    std::unique_ptr<PcSetUp> pcSetUp_;
    // What power-up, the setup file and the shutdown ask of the station's running parts
    // (StationShell.cpp); one adapter serves all three.
    std::unique_ptr<PowerUpActions> shellLink_;
    std::unique_ptr<MainWindowCreation> creation_;
};

} // namespace kestrane::shell
