/*
 * Builds a whole station program in a temporary data root and gives scenarios short ways to fill
 * and run it. makeProgram prepares folders, files, registry and services, runs the root search and
 * then builds the program; the scenario's references point into the result. Carts are written with
 * addCart before scanLibrary, whose scan fills the directory that dirOf, appendCart and
 * scheduleInCurrentHour look things up in. SimulatedDecks can replace the audio engine's players:
 * it keeps only start times and lengths, and works out the rest from the clock when asked.
 */
#include "tests/support/StationScenario.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/PseudoCarts.h"
#include "main/shell/DataRoot.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace fs = std::filesystem;
using namespace kestrane;

// Trimming comes first, so the LF CR made from a "<CR>" at the end survives: " A<CR> " becomes
// "A\n\r". The loop ends because the replacement holds no "<CR>" itself.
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

std::optional<int> SimulatedDecks::loadCart(int p, const std::string& path, int playShortMs) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const auto entry = common::GetFilenameData(path, {});
    const std::int32_t tenths = common::RunTimeToTenths("00:" + entry.Runtime.str());
    if (tenths <= 0)
        return std::nullopt;
    // A coded run time of "00:10.0" is 100 tenths, or 10000 ms; with a playShortMs of 500 the deck
    // plays 9500 ms.
    const std::int64_t fileMs = std::int64_t{tenths} * 100 - playShortMs;
    // Read before the reset below, which sets it to 0; setPitch then works out the length from the
    // new fileMs, which it does only while the deck is not started.
    const double pitch = deck(p).pitchPercent; // the pitch stage keeps its setting
    deck(p) = {true, false, 0, fileMs, fileMs, 0.0};
    setPitch(p, pitch);
    return -1;
}

bool SimulatedDecks::startPlayer(int p) {
    Deck& d = deck(p);
    if (!d.loaded)
        return false;
    d.started = true;
    d.startMs = clock_.monotonicMs();
    return true;
}

// The end is found by time alone: started stays true after the length has passed, until the deck
// is loaded, released or closed again.
bool SimulatedDecks::playing(int p) const {
    const Deck& d = deck(p);
    return d.started && elapsed(d) < d.lengthMs;
}

std::int64_t SimulatedDecks::msToEndPoint(int p) const {
    const Deck& d = deck(p);
    return d.loaded ? std::max<std::int64_t>(0, d.lengthMs - elapsed(d)) : 0;
}

// Plus 25 percent turns 10000 ms into 8000, minus 20 percent into 12500. On a started deck the
// value is only stored, and the running play keeps its length. The percentage must stay above
// -100, where the divisor reaches zero.
void SimulatedDecks::setPitch(int p, double percent) {
    Deck& d = deck(p);
    d.pitchPercent = percent;
    if (!d.started)
        d.lengthMs =
            static_cast<std::int64_t>(static_cast<double>(d.fileMs) / (1.0 + percent / 100.0));
}

// Can only shorten the play: 4000 ms into a 10000 ms cart, an ms of 2000 ends it at 6000, while at
// 9500 the end stays at 10000. A deck not started is left as it is.
void SimulatedDecks::playOut(int p, int ms) {
    Deck& d = deck(p);
    if (d.started)
        d.lengthMs = std::min(d.lengthMs, elapsed(d) + ms);
}

StationScenario::StationScenario(std::chrono::system_clock::time_point start)
    : StationScenario(Options{start}) {}

// Initialisation follows the order of the members in the class. makeProgram runs midway and uses
// root, clock, locks, registry, unit and simulatedDecks, so these must stay declared before
// program. The references after it are bound to that program's objects and cannot be pointed at
// another.
StationScenario::StationScenario(Options o)
    : clock(o.start), locks(root.path() / "run"), registry(root.path() / "registry.ini"),
      unit(o.unit ? std::make_unique<SimulatedUnit>(clock, clock) : nullptr),
      programFile(root.path() / "program.wav"),
      simulatedDecks(o.simulatedDecks ? std::make_unique<SimulatedDecks>(clock) : nullptr),
      program(makeProgram(o)), station(*program->station), directory(station.state.Directory),
      playList(station.playList), eventLog(program->eventLog),
      log(std::make_unique<TeeEventLog>(*program->eventLog, clock)), options(*program->options),
      setupOptions(program->setupOptions), setupFile(program->setupFile), numbers(program->numbers),
      usedNumbers(program->usedNumbers), mover(program->mover), naming(program->naming),
      librarySettings(program->librarySettings), random(program->random), checker(program->checker),
      rotations(program->rotations), audioSystem(program->audioSystem),
      audioEngine(program->audioEngine), startTimes(program->startTimes),
      special(program->specialEvents), engine(program->engine), link(program->unitLink) {
    random.seed(20260314);
    eventLog->loadLogsAtStart();
    setupOptions.libraryDir = libraryFolder().string();
    setupOptions.jinglesFilePath = (dataRoot() / "KestraneSetup" / "KestraneJingles.kst").string();
    checker->libraryDir = libraryFolder().string();
}

std::unique_ptr<shell::StationProgram> StationScenario::makeProgram(const Options& o) {
    for (const char* folder : {"KestraneSetup", "KestraneLogs", "Library", "SpecialEvents",
                               "Deleted Files", "KestraneSchdl"})
        fs::create_directories(root.dataRoot() / folder);
    fs::create_directories(root.path() / "run");
    for (const auto& [name, content] : o.setupFiles)
        TempDataRoot::writeFile(root.dataRoot() / "KestraneSetup" / name, content);
    if (o.registryValues)
        o.registryValues(registry);

    shell::StationProgram::Services services{clock, clock,    dialogs, pc,
                                             locks, registry, mixer,   fonts};
    services.audio.kind = platform::audio::AudioSelection::Kind::File;
    services.audio.file = programFile;
    services.audioClockDriven = true;
    services.audio.deviceNames = o.playDevices;
    services.audio.inputNames = o.recordDevices;
    services.audio.loopbacks = o.loopbacks;
    services.clockSetter = &clockSetter;
    if (!o.scanOnWorker)
        services.libraryWork = &libraryWork;
    services.consolePort = o.consolePort ? o.consolePort : &consolePort;
    if (unit) {
        // The codecs replace the device lists taken from the options above. A cueLoopCodec of 2
        // joins play device 1 to record device 1, the pairs counting from 0; with any value but 1
        // or 2 the options' own loopbacks stay.
        services.audio.deviceNames = {kCodec1, kCodec2};
        services.audio.inputNames = {kCodec1, kCodec2};
        if (o.cueLoopCodec == 1 || o.cueLoopCodec == 2)
            services.audio.loopbacks = {{o.cueLoopCodec - 1, o.cueLoopCodec - 1}};
        if (o.unitStableName)
            unit->useStableName(root.path() / "serial" / "by-id" / "usb-Corvex-if00-port0");
        unit->mapAs(registry, o.unitPort, root.path() / "nowhere");
        if (o.savedPort)
            TempDataRoot::writeFile(root.dataRoot() / "KestraneSetup" / "CorvexComport.txt",
                                    std::to_string(o.unitPort) + "\r\n");
    }
    // A player port given in the options wins over simulatedDecks; with neither, this is null.
    services.playerAudio = o.playerAudio ? o.playerAudio : simulatedDecks.get();
    auto p = std::make_unique<shell::StationProgram>(services);
    // The start's root search: the data root under the system drive, the PC's role, "Mode.txt"
    // and the mode flag.
    p->paths.startDir = root.path();
    // The root search's view: no window shows it.
    struct UnseenDataRoot final : shell::DataRootView {
        void pressModeButton(shell::ModeButton) override {}
        void setKeyboardOptionCaptions(const std::string&) override {}
    } rootView;
    EXPECT_TRUE(shell::FindAllDirectoryPathsForFormCreate(p->paths, dialogs, rootView));
    EXPECT_EQ(p->paths.rootDir, root.dataRoot()) << "the root search went outside the test";
    // Cleared only after the root search, which sets the flag itself, and before build.
    if (!o.modeFileFound)
        p->paths.modeFileFound = 0;
    p->values.defaultLibrarySize = o.librarySize;
    p->values.os.osMajor6 = o.windows6;
    p->build();
    return p;
}

// The program goes first, while the log that listens to its event log, the clock, the dialogs and
// the unit still exist. By member order alone, log would be destroyed before the program that may
// still report to it.
StationScenario::~StationScenario() {
    program.reset();
}

int StationScenario::mainClockTicks() const {
    return static_cast<int>(program->clockTimers->mainClockTicks());
}

void StationScenario::scheduleInCurrentHour(const std::vector<std::string>& carts) {
    const platform::CivilTime now = clock.localTime();
    // The hour's start times come from the start-time pass, which begins the hour's first
    // event at the top of the hour: a note that lasts from there to a minute from now comes
    // first, so a start loads the carts and skips the note as past.
    schedules::SchedRecord& lead = station.WeekSchedule.at(now.dayOfWeek, now.hour, 1);
    lead.cartNo = "NOTE";
    lead.title = "Earlier in the hour";
    // At 19:05:00 the hour is 3000 tenths old, and 600 more make a note of six minutes, "06:00.0".
    // substr(3) cuts off the hours, so the sum has to stay below one hour.
    lead.runTime = common::TenthsToRunTime(now.tenthsOfDay() - now.hour * 36000 + 600).substr(3);
    lead.eventType = "9";
    int n = 1;
    for (const auto& cart : carts) {
        schedules::SchedRecord& r = station.WeekSchedule.at(now.dayOfWeek, now.hour, ++n);
        // Index 0 means the cart is not in the directory, as before scanLibrary; it then gets a
        // made-up title and ten seconds.
        const int d = dirOf(cart);
        r.cartNo = cart;
        r.title = d ? directory[d].Title.str() : "Title " + cart;
        r.runTime = d ? directory[d].Runtime.str() : "00:10.0";
        r.eventType = "M";
    }
    // Starts load the on-air week from its file.
    EXPECT_EQ(program->weekStore->SaveKN4Sched(station.WeekSchedule), 0);
}

fs::path StationScenario::addCart(const CartSpec& audioSpec) {
    library::DirectoryInfo e;
    e.Cart = audioSpec.cart;
    e.Title = audioSpec.title.empty() ? "Title " + audioSpec.cart : audioSpec.title;
    e.Text = audioSpec.text.empty() ? "Artist " + audioSpec.cart : audioSpec.text;
    // The coded time is rounded to tenths, so 12.34 seconds become "00:12.3", while the tone
    // itself is made with the unrounded length.
    e.Runtime =
        common::TenthsToRunTime(static_cast<std::int32_t>(std::lround(audioSpec.seconds * 10)))
            .substr(3);
    e.Intro = audioSpec.intro;
    e.Extro = audioSpec.extro;
    e.Type = audioSpec.type;
    e.StartDate = std::to_string(common::kDefaultStartDay);
    e.KillDate = std::to_string(common::kDefaultKillDay);
    e.Flag = "0";
    // No file of this name is written: it only gives the entry a path with the right extension,
    // and the name on disk comes from DirinfoToFilename.
    e.Path = (libraryFolder() / (audioSpec.mp3 ? "cart.mp3" : "cart.wav")).string();
    const std::string name = common::DirinfoToFilename(e);
    EXPECT_FALSE(name.empty()) << audioSpec.cart;
    ToneSpec tone;
    tone.seconds = audioSpec.seconds;
    tone.frequency = audioSpec.frequency;
    if (audioSpec.mp3) {
        writeBytes(libraryFolder() / name, encodeMp3(tone, 128));
    } else {
        writeToneWav(libraryFolder() / name, tone);
    }
    return libraryFolder() / name;
}

// Gives the start-up at most 60 simulated seconds, stepping 10 ms at a time. The closing advance
// moves to the next whole second: from .340 by 660 ms, and from .000 by a full second, so time
// moves on in either case.
void StationScenario::scanLibrary() {
    setupOptions.libraryDir = libraryFolder().string();
    program->clockTimers->startMainClock();
    // The scan runs on the main clock's first tick; the sound set-up follows two seconds later.
    for (int waited = 0; waited < 60000 && !engine->startupComplete(); waited += 10)
        clock.advance(10);
    EXPECT_TRUE(engine->startupComplete()) << "the first scan did not hand over";
    // Scenarios go on from a whole second.
    clock.advance(1000 - clock.localTime().millisecond);
}

int StationScenario::dirOf(const std::string& cart) const {
    for (int k = 1; k <= directory.DirectoryCount; ++k)
        if (platform::equalsIgnoreCase(platform::trim(directory[k].Cart.str()), cart))
            return k;
    return 0;
}

int StationScenario::appendCart(const std::string& cart, bool rotation) {
    int d = dirOf(cart);
    // An exact match from dirOf comes first; otherwise the first cart that equals the wanted text
    // after RemoveDash stands for the rotation.
    if (rotation)
        for (int k = 1; k <= directory.DirectoryCount && d == 0; ++k)
            if (library::RemoveDash(directory[k].Cart.str()) == cart)
                d = k;
    // A failed expectation does not stop the method, so the append still runs with index 0.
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
    // This is a copy of the slot's rows, so the change takes effect only through setSlotRows. The
    // time counts tenths from midnight: 19:30 is 702000.
    auto rows = playList.Schedule(slot);
    rows.Timd = 1;
    rows.TimedTime = tenths;
    playList.setSlotRows(slot, rows);
}

void StationScenario::startAutomation() {
    // Declared complete here, so automation can be started without a scanLibrary before it.
    engine->setStartupComplete();
    engine->automationButtonPressed();
}

std::vector<std::string> StationScenario::plainLogLines(const std::string& text) const {
    std::vector<std::string> out;
    const auto lines = platform::readTextLines(dataRoot() / "KestraneLogs" / "PCPlainLog.kst");
    // A log file that cannot be read gives the same empty result as one without a matching line.
    if (!lines)
        return out;
    for (const auto& l : *lines)
        if (l.find(text) != std::string::npos)
            out.push_back(l);
    return out;
}

} // namespace testsupport
