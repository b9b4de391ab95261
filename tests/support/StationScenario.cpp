#include "tests/support/StationScenario.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/PseudoCarts.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testsupport {

namespace fs = std::filesystem;
using namespace kestrane;

std::string RecordingInterfaceUnit::GetSpecialCOMstring(const std::string& text) {
    std::string out = platform::trim(text);
    for (std::size_t at; (at = out.find("<CR>")) != std::string::npos;)
        out.replace(at, 4, "\n\r");
    return out;
}

std::vector<TeeEventLog::Entry> TeeEventLog::withMessage(const std::string& message) const {
    std::vector<Entry> out;
    for (const auto& e : entries)
        if (e.message == message)
            out.push_back(e);
    return out;
}

std::vector<TeeEventLog::Entry> TeeEventLog::withCode(const std::string& code) const {
    std::vector<Entry> out;
    for (const auto& e : entries)
        if (e.code == code)
            out.push_back(e);
    return out;
}

StationScenario::StationScenario(std::chrono::system_clock::time_point start)
    : clock(start), station(kLibrarySize), directory(station.state.Directory),
      playList(station.playList),
      options(shell::OptionPlaces{root.dataRoot(), root.dataRoot(), root.systemDrive(),
                                  root.systemDrive()}) {
    for (const char* folder : {"KestraneSetup", "KestraneLogs", "Library", "SpecialEvents",
                               "Deleted Files", "KestraneSchdl"})
        fs::create_directories(root.dataRoot() / folder);

    links::EventLogPlaces places{root.dataRoot(), root.dataRoot(), "Sat"};
    links::EventLogHooks logHooks;
    logHooks.findCart = links::inOrderCartLookup(directory);
    logHooks.nowPlayingLogTime = [this] { return engine ? engine->nowPlayingLogTime : ""; };
    eventLog = std::make_unique<links::EventLogService>(clock, dialogs, places, logHooks);
    eventLog->loadLogsAtStart();
    log = std::make_unique<TeeEventLog>(*eventLog, clock);

    setupFile = std::make_unique<shell::SetupFile>(options, dialogs, setupOptions);
    setupFile->hooks.automationMode = [this] { return engine && engine->automationMode; };

    mover = std::make_unique<library::DeletedFilesMover>(root.dataRoot(), *log);
    naming = std::make_unique<library::AudioFileNaming>(directory, numbers, usedNumbers, *mover,
                                                        inspector, clock, *log);
    checker = std::make_unique<library::CartChecker>(directory, *naming, *log, clock,
                                                     librarySettings, random);
    checker->libraryDir = libraryFolder();
    checker->hooks.scheduleDirNumber = [this](int slot) {
        return slot >= 1 && slot <= playback::PlayList::kSlots ? playList.Schedule(slot).DirNumber
                                                               : 0;
    };
    checker->hooks.setSlot1DirNumber = [this](int d) {
        auto rows = playList.Schedule(1);
        rows.DirNumber = d;
        playList.setSlotRows(1, rows);
    };
    rotations = std::make_unique<library::CartRotations>(
        directory, *checker, *log, librarySettings, random,
        root.dataRoot() / "KestraneSetup" / "CartRotations.txt");

    programFile = root.path() / "program.wav";
    audioSystem = platform::audio::createNullAudioSystem({&clock, &clock, true}, programFile);
    audioEngine = std::make_unique<playback::AudioEngine>(*audioSystem, clock, *log);

    startTimes = std::make_unique<playback::StartTimes>(playList, clock);
    special =
        std::make_unique<automation::SpecialEvents>(playList, unit, *log, clock, root.dataRoot());
    engineAudio = std::make_unique<automation::EngineAudio>(*audioEngine);
    libraryLink = std::make_unique<automation::LibraryLink>(*checker, *rotations, *mover);
    rebuildEngine(*engineAudio);

    tmrClock = clock.createTimer("tmrClock", 100, [this] {
        ++mainClockTicks;
        engine->TestDelayStopAutomation();
    });
    tmrClock->setEnabled(true);
}

void StationScenario::rebuildEngine(automation::AutomationAudio& audio) {
    engine.reset();
    engine = std::make_unique<automation::AutomationEngine>(
        playList, *startTimes, audio, *libraryLink, *special, unit, *log, dialogs, clock, clock);

    // The station's wiring of the engine's hooks that exist already.
    audioEngine->onFileLoaded = [this](int deck) { engine->fileLoaded(deck); };
    audioEngine->introLeftTenths = [this](int deck) {
        return deck >= 1 && deck <= 2
                   ? engine->players[static_cast<std::size_t>(deck)].introLeftTenths
                   : engine->timers().play3.introLeftTenths;
    };
    engine->hooks.automationMarker = [this](bool on) {
        options.setMarker(shell::OptionFile::AutomationIsOn, on);
    };
    engine->hooks.SaveJinglesDefaultFile = [this] {
        setupFile->SaveJinglesDefaultFile(engine->automationMode, "KestraneJingles.kst");
    };
    engine->hooks.loadCurrentHour = [this](automation::HourLoad how) {
        hourLoads.push_back(how);
        for (const auto& cart : currentHourCarts)
            appendCart(cart);
        return !currentHourCarts.empty();
    };
}

StationScenario::~StationScenario() {
    tmrClock.reset();
    engine.reset();
}

fs::path StationScenario::addCart(const CartSpec& audioSpec) {
    library::DirectoryInfo e;
    e.Cart = audioSpec.cart;
    e.Title = audioSpec.title.empty() ? "Title " + audioSpec.cart : audioSpec.title;
    e.Text = "Artist " + audioSpec.cart;
    e.Runtime =
        common::TenthsToRunTime(static_cast<std::int32_t>(std::lround(audioSpec.seconds * 10)))
            .substr(3);
    e.Intro = audioSpec.intro;
    e.Extro = audioSpec.extro;
    e.Type = audioSpec.type;
    e.StartDate = std::to_string(common::kDefaultStartDay);
    e.KillDate = std::to_string(common::kDefaultKillDay);
    e.Flag = "0";
    std::string name = common::DirinfoToFilename(e);
    EXPECT_FALSE(name.empty()) << audioSpec.cart;
    ToneSpec tone;
    tone.seconds = audioSpec.seconds;
    tone.frequency = audioSpec.frequency;
    if (audioSpec.mp3) {
        name = name.substr(0, name.rfind('.')) + ".mp3";
        writeBytes(libraryFolder() / name, encodeMp3(tone, 128));
    } else {
        writeToneWav(libraryFolder() / name, tone);
    }
    return libraryFolder() / name;
}

void StationScenario::scanLibrary() {
    for (int i = 1; i <= directory.LibrarySize(); ++i)
        directory[i].clear();
    int k = 0;
    for (const auto& name : platform::listRegularFiles(libraryFolder())) {
        directory[++k] = common::GetFilenameData(libraryFolder() / name, {});
    }
    directory.DirectoryCount = k + 1;
    library::createENDGAME(directory);
    directory.DirectoryCount = k + 2;
    library::createBREAK(directory);
}

int StationScenario::dirOf(const std::string& cart) const {
    for (int k = 1; k <= directory.DirectoryCount; ++k)
        if (platform::equalsIgnoreCase(platform::trim(directory[k].Cart.str()), cart))
            return k;
    return 0;
}

int StationScenario::appendCart(const std::string& cart, bool rotation) {
    int d = dirOf(cart);
    if (rotation)
        for (int k = 1; k <= directory.DirectoryCount && d == 0; ++k)
            if (library::RemoveDash(directory[k].Cart.str()) == cart)
                d = k;
    EXPECT_NE(d, 0) << "no cart " << cart;
    const auto slot =
        playList.appendEvent(playback::NewEvent::owned(d, rotation ? 1 : 0), dialogs, *log);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(0);
}

int StationScenario::appendRow4(const std::string& cart, const std::string& title,
                                const std::string& runtime, bool special) {
    library::DirectoryInfo e;
    e.Cart = cart;
    e.Title = title;
    e.Runtime = runtime;
    e.Intro = "00.0";
    e.Extro = "00.0";
    e.Type = "6";
    const auto slot =
        playList.appendEvent(playback::NewEvent::nonLibrary(e, special), dialogs, *log);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(0);
}

int StationScenario::appendNote(const std::string& text) {
    const auto slot = playList.appendEvent(playback::NewEvent::note(text), dialogs, *log);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(0);
}

void StationScenario::setTimed(int slot, std::int32_t tenths) {
    auto rows = playList.Schedule(slot);
    rows.Timd = 1;
    rows.TimedTime = tenths;
    playList.setSlotRows(slot, rows);
}

void StationScenario::startAutomation() {
    engine->setStartupComplete();
    engine->pnlAutomationClick();
}

std::vector<std::string> StationScenario::plainLogLines(const std::string& text) const {
    std::vector<std::string> out;
    const auto lines = platform::readTextLines(dataRoot() / "KestraneLogs" / "PCPlainLog.kst");
    if (!lines)
        return out;
    for (const auto& l : *lines)
        if (l.find(text) != std::string::npos)
            out.push_back(l);
    return out;
}

} // namespace testsupport
