#include "main/shell/PowerUp.h"

#include "common/FileHelpers.h"
#include "main/shell/GuardedStep.h"
#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <ios>
#include <system_error>

namespace kestrane::shell {
namespace fs = std::filesystem;

namespace powerupTexts {
const char* const kInitFilesError = "Error initializing files.";
const char* const kHelpFileError = "Opening Help File Failed!";
const char* const kHelpNotFound = "The KestraneOmbrix Manual, KestraneOmbrix.rtf, was not found!";
const char* const kImproperShutdownMessage =
    "       Automation auto-started after improperly shutting down the PC !!!";
} // namespace powerupTexts

namespace {

constexpr int kSpecialEventPanelTicks = 20; // two seconds of the 100 ms timer
constexpr int kPcSchedBackupsWarned = 25;
constexpr int kJocks = 20;
constexpr int kLinersPerJock = 4;

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A name table's entries 1 to 32 from a file's entries in order; the others empty.
void fillNameTable(std::array<std::string, 33>& table, const std::vector<std::string>& entries) {
    table.fill("");
    for (std::size_t i = 0; i < entries.size() && i + 1 < table.size(); ++i)
        table[i + 1] = entries[i];
}

} // namespace

PowerUp::PowerUp(StartupPaths& paths, const StartupValues& startup, OptionStore& store,
                 SetupOptions& options, SetupFile& setupFile, links::EventLog& log,
                 StartUpLog& startUpLog, automation::MusicHistory& history,
                 automation::BackToBackMemo& backToBack,
                 automation::SeparationSettings& separations, schedules::AirSchedule& airSchedule,
                 schedules::WeekScheduleStore& weekStore, schedules::WeekSchedule& week,
                 platform::Clock& clock, platform::TimerService& timers, platform::Dialogs& dialogs,
                 const platform::PcProfile& pc, PowerUpPorts ports)
    : paths_(paths), startup_(startup), store_(store), options_(options), setupFile_(setupFile),
      log_(log), startUpLog_(startUpLog), history_(history), backToBack_(backToBack),
      separations_(separations), airSchedule_(airSchedule), weekStore_(weekStore), week_(week),
      clock_(clock), timers_(timers), dialogs_(dialogs), pc_(pc), ports_(ports) {}

// Every step is guarded on its own: a step that fails keeps its defaults and the sequence goes
// on, so the main clock starts and the station can play whatever one file did.

void PowerUp::poweruptimerTimer() {
    if (powerupDue_) {
        // Cleared first: a tick that comes while the sequence runs must not start it again.
        powerupDue_ = false;
        PerformPowerupEvents();
    }
    if (view_->specialEventPanelVisible()) {
        if (++specialEventPanelTicks_ >= kSpecialEventPanelTicks) {
            view_->hideSpecialEventPanel();
            specialEventPanelTicks_ = 0;
        }
    } else {
        specialEventPanelTicks_ = 0;
    }
}

void PowerUp::PowerupPosition(bool reset) {
    powerupPosition_ = reset ? 1 : powerupPosition_ + 1;
    view_->showPowerupPosition("P" + std::to_string(powerupPosition_));
}

void PowerUp::InitFilesPosition(bool reset) {
    initFilesPosition_ = reset ? 1 : initFilesPosition_ + 1;
    view_->showInitFilesPosition("N" + std::to_string(initFilesPosition_));
}

void PowerUp::PerformPowerupEvents() {
    PowerupPosition(true);
    // The marker as the last run left it: once this run starts automation it writes the marker
    // itself, which tells nothing of how the last run ended.
    guarded([&] { automationLeftOn_ = store_.exists(OptionFile::AutomationIsOn); });
    // A wrong remote root was picked while the window was created: the station stays idle.
    if (paths_.remotePathValid) {
        guarded([&] { logOpeningLines(); });
        guarded([&] {
            const auto ms = clock_.now().time_since_epoch() / std::chrono::milliseconds(1);
            ports_.station.seedRandom(static_cast<std::uint32_t>(ms));
            startUpLog_.add("Configure for Windows OS");
        });
        PowerupPosition(false);
        guarded([&] {
            startUpLog_.add("Creating Directories");
            CreateFolderTree(paths_);
        });
        guarded([&] { removeUnfinishedWrites(); });
        PowerupPosition(false);
        guarded([&] { values.importAudioTime = store_.readImportAudioTime(); });
        PowerupPosition(false);
        startUpLog_.add("Setting up software options");
        readSoftwareOptions();
        PowerupPosition(false);
        guarded([&] {
            history_.LoadPlayedMusicArray();
            history_.LoadScheduledMusicArray();
        });
        PowerupPosition(false);
        readMoreValues();
        PowerupPosition(false);
        guarded([&] { setPriority(); });
        PowerupPosition(false);
        guarded([&] {
            if (const auto n = store_.readFullServiceSatChannels()) {
                options_.fullServiceSatChannels = *n;
                options_.fulllogicbox = std::to_string(*n);
            }
        });
        PowerupPosition(false);
        guarded([&] {
            if (!store_.exists(OptionFile::CallLetters))
                return;
            const std::string line = store_.readFirstLine(OptionFile::CallLetters).value_or("");
            options_.callletterbox = line;
            options_.callLetters = platform::trim(line);
        });
        PowerupPosition(false);
        guarded([&] { ports_.pcInformation.GetPCInfo(); });
        PowerupPosition(false);
        guarded([&] { airSchedule_.LoadAirSchedule(); });
        PowerupPosition(false);
        readPaths();
        PowerupPosition(false);
        startUpLog_.add("Initializing files");
        guarded([&] { InitFiles(); });
        PowerupPosition(false);
        guarded([&] {
            SetupFile::LoadContext context;
            context.schedulingPc = paths_.schedulingPc();
            context.screenWidth = pc_.screenWidth().value_or(1024);
            setupFile_.LoadSetupInfo(context);
        });
        guarded([&] { removeUnfinishedWritesOutsideTheTree(); });
        guarded([&] { ports_.cartWall.LoadButtonInfo(); });
        PowerupPosition(false);
        startUpLog_.add("Loading directory");
        guarded([&] { ports_.station.startMainClock(values.importAudioTime); });
        PowerupPosition(false);
        guarded([&] { view_->arrangeScreen(); });
        PowerupPosition(false);
        guarded(
            [&] { values.specialEventCount = ports_.eventTemplates.CreateSpecialEventArray(); });
        guarded([&] {
            values.jingleCount = ports_.eventTemplates.CreateJingleDirectory();
            values.musicCount = ports_.station.CreateMusicDirectory();
        });
        PowerupPosition(false);
        guarded([&] {
            ports_.station.takeValues(values);
            view_->showValues(values);
            ports_.modes.SetupForCompileOption(0);
        });
        PowerupPosition(false);
        guarded([&] { automationAtStart(); });
        poweredUp_ = true;
    }
    paths_.remotePathValid = true;
}

void PowerUp::logOpeningLines() {
    // A run's lines in the logs begin with its opening lines: what the steps of the sequence
    // log (a song-service file found, a priority refused, a PC report not written) and what
    // the making of the station has to tell come after them, never before the separator line
    // as if they belonged to the run before.
    log_.UpdateEventLog("1", "STTPC", "Open Program", "",
                        "--------------------------------------------");
    log_.UpdateEventLog("1", "STTPC", "Open Program", "",
                        "The Kestrane-Ombrix software was opened");
    const std::string version = std::string(kVersionText) + ", " + kVersionDate;
    log_.UpdateEventLog("1", "SOFTWR", version, "",
                        "The Kestrane-Ombrix software is Version " + version);
    // Said once a process: a scheduling PC that maps a remote root runs the sequence again.
    if (!startNotesLogged_) {
        startNotesLogged_ = true;
        ports_.station.logStartNotes();
    }
}

void PowerUp::readSoftwareOptions() {
    guarded([&] { values.randomPlayTemplate = store_.readText(OptionFile::RandomPlayTemplate); });
    guarded([&] {
        const auto rates = store_.readProtectedBitRates();
        if (!rates.empty())
            values.protectedBitRates = rates;
    });
    guarded([&] { values.musicReset = !store_.exists(OptionFile::DisableMusicReset); });
    guarded([&] { values.twelveHourClock = store_.exists(OptionFile::TwelveHourClock); });
    guarded([&] {
        if (!store_.exists(OptionFile::TuneGenie))
            return;
        log_.UpdateEventLog("X", "TunGenie", "Found .txt File", "",
                            "The Tune Genie.txt file exists with setup data.");
        const auto lines = store_.readLines(OptionFile::TuneGenie);
        if (!lines)
            return;
        auto line = [&](std::size_t i) { return i < lines->size() ? (*lines)[i] : std::string(); };
        auto isTest = [](const std::string& l) {
            return platform::toUpperAscii(platform::trim(l)) == "TEST";
        };
        if (isTest(line(0))) {
            values.tuneGenieTestMode = true;
            values.testIndicatorShown = true;
        } else {
            values.tuneGenieSettings[0] = line(0);
        }
        for (std::size_t i = 1; i < 4; ++i)
            values.tuneGenieSettings[i] = line(i);
        if (isTest(line(4)))
            values.testIndicatorShown = true;
    });
    guarded([&] { backToBack_.load(separations_); });
    guarded([&] {
        if (const auto overlap = store_.readMinGameOverlap()) {
            values.minGameOverlap = *overlap;
            values.mingameoverlaplbl =
                "Minimum Event overlap = " + std::to_string(*overlap) + " thousandths of seconds";
        } else {
            values.mingameoverlaplbl = "No <Min Game Overlap.txt> file found";
        }
    });
    guarded([&] { values.stopAudio = !store_.exists(OptionFile::DontStopAudio); });
    guarded([&] { values.airProtect = store_.exists(OptionFile::AirProtect); });
    guarded([&] { values.classicComportMode = store_.exists(OptionFile::ClassicComport); });
    guarded([&] { values.windows10Mode = store_.exists(OptionFile::Windows10); });
    guarded([&] { values.triggerValue = store_.readNumber(OptionFile::TriggerValue); });
}

void PowerUp::readMoreValues() {
    guarded([&] { values.timeOverTop = store_.readNumber(OptionFile::TimeOverTop); });
    values.musicMergeTimeText =
        "Music merge time over top = " + std::to_string(values.timeOverTop / 10) + " seconds.";
    guarded([&] {
        if (const auto v = store_.readPlayShortAgain())
            values.playShortAgain = *v;
    });
    guarded([&] {
        if (const auto v = store_.readPlayStopTime())
            values.playStopTime = *v;
    });
    guarded([&] {
        std::string damage;
        options_.setupPassword = store_.readSetupPassword(&damage);
        options_.setupPasswordRefused = !damage.empty();
        if (options_.setupPasswordRefused) {
            // The file is left as it is: no save writes over it until a password is set on
            // the setup screen, and a copy is kept aside for whoever looks into it.
            const fs::path file = store_.pathOf(OptionFile::SetupPassword);
            std::string error;
            const auto copy = platform::keepDamagedCopy(file, &error);
            log_.UpdateEventLog(
                "X", "SETUP", "Password file damaged", "",
                "The setup password file " + file.string() + " is damaged (" + damage +
                    "): it was refused and is left as it is (" +
                    (copy ? "a copy is kept as " + copy->filename().string()
                          : "no copy of it could be kept: " + error) +
                    "); the setup screen opens without a password, as with no file, until a "
                    "password is set there");
        }
        // A plain password of an older installation is stored as a hash now, readable by its
        // owner only, not at the close: until then every backup would pack it in clear.
        if (options_.setupPassword.needsRewrite()) {
            if (store_.writeSetupPassword(options_.setupPassword))
                options_.setupPassword = store_.readSetupPassword();
            else
                log_.UpdateEventLog(
                    "X", "SETUP", "Option file not saved", "",
                    std::string(OptionStore::entry(OptionFile::SetupPassword).name) +
                        " could not be stored as a hash; it is kept out of "
                        "backups until it can be");
        }
        // A refused file holds no password: it is left as it was found.
        if (!options_.setupPasswordRefused)
            for (const std::string& note : store_.keepSetupPasswordPrivate())
                startUpLog_.add(note);
    });
    guarded([&] {
        if (store_.exists(OptionFile::MusicNames))
            if (auto lines = store_.readLines(OptionFile::MusicNames))
                values.musicNames = std::move(*lines);
    });
    guarded([&] { values.timeSync = store_.readTimeSync(); });
}

void PowerUp::setPriority() {
    store_.remove(OptionFile::HighPriority);
    if (store_.exists(OptionFile::NormalPriority)) {
        ports_.modes.SetApplicationPriority(2);
        values.highPriority = false;
    } else if (startup_.os.osModern) {
        ports_.modes.SetApplicationPriority(3);
        values.highPriority = true;
    } else {
        store_.remove(OptionFile::HighPriority);
        values.highPriority = false;
    }
}

void PowerUp::readPaths() {
    values.tempAudioFile = paths_.rootDir / "Temp.wav";
    const fs::path sched = paths_.rootDir / "KestraneSchdl" / schedules::kSchedFileName;
    options_.schedFilePath = sched.string();
    options_.schedFilePathCopy = sched.string();
    weekStore_.setSchedFilePath(sched);
}

namespace {

bool inside(const fs::path& path, const fs::path& tree) {
    const fs::path relative = path.lexically_normal().lexically_relative(tree.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

void PowerUp::removeUnfinishedWrites() {
    // A process killed while it replaced a file leaves the temporary file of that write; the
    // stored file itself is whole (old or new). Every folder the program writes through a
    // temporary is cleaned: the whole tree of the data root (setup, schedules, logs, reports,
    // backups and daily backups, templates, tagged texts, update commands, now-playing files,
    // traffic and billing, liners...), however deep, and outside it the PC's settings folder on
    // the system drive (the registry file and the account files) and the fixed setup folder of
    // the default root. Only this PC's own tree is cleaned: on a scheduling PC the air PC's
    // files are the air PC's business.
    const fs::path treeRoot = paths_.schedulingPc() ? paths_.localRootDir : paths_.rootDir;
    for (const fs::path& removed :
         platform::removeStaleTemporaryFilesInTree(treeRoot, runStartedAt_))
        logRemovedTemporary(removed);
    std::vector<fs::path> folders{platform::systemDrive() / "Velmora"};
    const fs::path fixedSetup = platform::defaultDataRoot() / "KestraneSetup";
    if (!inside(fixedSetup, treeRoot))
        folders.push_back(fixedSetup);
    removeUnfinishedWritesIn(folders);
}

void PowerUp::removeUnfinishedWritesOutsideTheTree() {
    // On a scheduling PC both are the air PC's.
    if (paths_.schedulingPc())
        return;
    std::vector<fs::path> folders;
    for (const fs::path& folder :
         {fs::path(options_.libraryDir), fs::path(options_.jinglesFilePath).parent_path()}) {
        std::error_code ec;
        if (!folder.empty() && !inside(folder, paths_.rootDir) && fs::is_directory(folder, ec) &&
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    removeUnfinishedWritesIn(folders);
}

void PowerUp::removeUnfinishedWritesIn(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders)
        for (const std::string& name : platform::removeStaleTemporaryFiles(folder, runStartedAt_))
            logRemovedTemporary(folder / name);
}

void PowerUp::logRemovedTemporary(const fs::path& removed) {
    const fs::path treeRoot = paths_.schedulingPc() ? paths_.localRootDir : paths_.rootDir;
    startUpLog_.add(
        "Removed the temporary file of an unfinished write: " +
        (inside(removed, treeRoot) ? removed.lexically_relative(treeRoot) : removed).string());
}

void PowerUp::InitFiles() {
    InitFilesPosition(true);
    // The list rows' inks are the row painter's: black on the rows' own colours (the white of
    // the first start's row colours would leave the titles unreadable on white rows).
    InitFilesPosition(false);
    try {
        initDataFiles();
    } catch (const fs::filesystem_error&) {
        dialogs_.message(powerupTexts::kInitFilesError);
    } catch (const std::ios_base::failure&) {
        dialogs_.message(powerupTexts::kInitFilesError);
    }
    InitFilesPosition(false);

    try {
        const fs::path manual = store_.pathOf(OptionFile::HelpManual);
        if (isFile(manual)) {
            const auto text = platform::readFile(manual);
            if (!text)
                throw std::runtime_error("unreadable manual");
            view_->showHelp(*text);
        } else {
            view_->showHelp(powerupTexts::kHelpNotFound);
        }
    } catch (const std::exception&) {
        dialogs_.message(powerupTexts::kHelpFileError);
    }
    InitFilesPosition(false);
    guarded([&] { ports_.station.loadLogsAtStart(); });
    InitFilesPosition(false);
}

void PowerUp::initDataFiles() {
    values.manualPath = paths_.rootDir / "KestraneHelp" / "KestraneOmbrixManual.rtf";
    guarded([&] {
        if (const auto help = platform::readFile(store_.pathOf(OptionFile::SerialPortHelp)))
            view_->showSerialPortHelp(*help);
    });
    InitFilesPosition(false);

    options_.trecWindow = store_.readTRecWindow();
    options_.trecwindowsizebox = std::to_string(options_.trecWindow);
    InitFilesPosition(false);

    values.testOn = store_.exists(OptionFile::TestOn);
    ports_.modes.SetupForTest(values.testOn ? 1 : 0);
    InitFilesPosition(false);

    // The opening lines were logged as the sequence began (logOpeningLines).
    InitFilesPosition(false);

    guarded([&] {
        const int backups = platform::countRegularFiles(paths_.rootDir / "KestraneSchdl" /
                                                        schedules::kSchedBackupFolder)
                                .value_or(0);
        if (backups > kPcSchedBackupsWarned)
            log_.UpdateEventLog("X", "CNT= " + std::to_string(backups), "PCSched Backups overflow",
                                "",
                                "Warning, more than 25 PC sched backups exists in the "
                                "\\KestraneSchdl\\PCSched Backups folder.");
    });
    InitFilesPosition(false);

    values.console = store_.exists(OptionFile::Console);
    values.eomIntroExtro = store_.exists(OptionFile::EomIntroExtro) ? 0 : 1;
    InitFilesPosition(false);

    values.audioParameters = store_.readAudioParameters();
    InitFilesPosition(false);

    ports_.sourceLists.LoadSourceListbox();
    {
        const NameList sources = store_.readDockSourceTitles();
        options_.namelistbox = sources.listLines;
        fillNameTable(options_.sourceTitles, sources.tableEntries);
    }
    ports_.sourceLists.LoadRecordListbox();
    InitFilesPosition(false);

    {
        const NameList jocks = store_.readJockNames();
        options_.jocknamebox = jocks.listLines;
        fillNameTable(options_.jockNameTable, jocks.tableEntries);
    }
    InitFilesPosition(false);

    {
        std::error_code ec;
        const fs::path liners = paths_.rootDir / "Liners";
        fs::create_directory(liners, ec);
        for (int n = 1; n <= kJocks; ++n) {
            const std::string jock = "Jock" + std::to_string(n);
            fs::create_directory(liners / (jock + "ID"), ec);
            for (int m = 1; m <= kLinersPerJock; ++m)
                fs::create_directory(liners / (jock + "Liner" + std::to_string(m)), ec);
        }
    }
    InitFilesPosition(false);

    const fs::path jingles = store_.pathOf(OptionFile::JinglesFile);
    const fs::path setup = store_.pathOf(OptionFile::SetupFile);
    const fs::path sched = paths_.rootDir / "KestraneSchdl" / schedules::kSchedFileName;
    const fs::path timeRec = store_.pathOf(OptionFile::TimeRecFile);
    for (const fs::path& f : {jingles, setup, sched, timeRec})
        common::SetFileReadOnlyToFalse(f);
    if (!isFile(jingles))
        platform::writeMarker(jingles);
    if (!isFile(setup)) {
        // An empty setup file is a new one: the loader gives every option its default.
        platform::writeMarker(setup);
        options_.jinglesFilePath = jingles.string();
    }
    // A missing week file is written whole, with the blank week, in one atomic write: a
    // crash never leaves an empty or half-written week behind.
    if (!isFile(sched))
        weekStore_.SaveKN4Sched(week_, schedules::WeekScheduleStore::Caller::StartUp);
    if (!isFile(timeRec))
        platform::writeMarker(timeRec);
    // No operator waits at the start: a damaged week file is kept aside and reported without
    // a box, and the station starts with the blank week.
    weekStore_.LoadKN4Sched(week_, schedules::WeekScheduleStore::Caller::StartUp);
}

void PowerUp::automationAtStart() {
    if (paths_.schedulingPc())
        return;
    auto requestOnce = [this] {
        // Both start markers may be present: the second request must not act as a second
        // press of the button, which would stop the automation the first one started.
        if (automationRequested_)
            return;
        automationRequested_ = true;
        ports_.station.requestAutomationStart();
    };
    if (store_.exists(OptionFile::PlayOnStart))
        requestOnce();
    if (store_.exists(OptionFile::PlayRandomOnStart)) {
        values.randomPlayOn = true;
        ports_.station.setRandomPlay(true);
        timers_.singleShot(1000, requestOnce);
    }
    if (!store_.exists(OptionFile::KestraneIsOpen)) {
        common::SetFileReadOnlyToFalse(store_.pathOf(OptionFile::KestraneIsOpen));
        store_.writeLines(OptionFile::KestraneIsOpen, {""});
    }
}

void PowerUp::soundSetUpFinished() {
    startUpFinished_ = true;
    // A failure to delete the marker is passed over: it only tells that a start is running.
    guarded([&] { store_.remove(OptionFile::OpeningOmbrix); });
    view_->openingFinished();
    StartAutomationifImproperlyShutdown();
}

void PowerUp::StartAutomationifImproperlyShutdown() {
    if (!paths_.schedulingPc() && improperShutdownOnce_) {
        improperShutdownOnce_ = false;
        if (automationLeftOn_.value_or(store_.exists(OptionFile::AutomationIsOn))) {
            if (!view_->messagePanelShowing())
                view_->ShowMyMessage(powerupTexts::kImproperShutdownMessage);
            ports_.station.requestBootStart();
        }
    }
    view_->defaultCursor();
}

} // namespace kestrane::shell
