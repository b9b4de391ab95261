#include "main/shell/StationProgram.h"

#include "platform/SimulatedClock.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kestrane::shell::MainWindowCreation;
using kestrane::shell::StationProgram;
namespace fs = std::filesystem;

// What the built program leaves unconnected because its subsystem is not built yet. Each entry
// names the capability; the change that builds it connects it and takes its entry off. A port or
// clock task that is built but left unconnected, or a stand-in this list does not know, fails.
const std::vector<std::string> kNotBuiltYet = {
    // The interface unit's collaborators: the console set-up behind its start, the RDS and
    // streaming ports it opens, the actions of its closures.
    "console line: the console's sound set up when the unit's codecs are missing",
    "RDS and streaming ports: opened when the interface unit is found, closed at shutdown",
    "recorders: the closures that start a timed recording, the long-form recorder's closure "
    "events",
    "ball games: the game's claim on the program switcher and its closures",
    "liners: the liners the satellite and game closures play",
    "time sync: the time-mark closure accepted near the configured minute",
    // The cart wall's banks.
    "cart wall: shows the directory in the search mode a scan leaves",
    // The now-playing outputs of the event log.
    "now-playing outputs: RDS, streaming files, song service",
    // The schedule import's rules.
    "schedule import: per-hour compaction of the week after a load and before a save",
    // Recorders, ball games and liners.
    "recorders: the hour load waits for a recording, the level trigger, the stop request",
    "recorders: the import waits for a recording, the old recorder panel keeps its cart",
    "ball games: the game holds the air, the game hour, the closure that ends a game",
    "liners: a liner playing, its clean-up, a liner asked for during a take",
    "ball games: an \"END GAME\" event ends the game, a game holds back a break",
    "satellite mode: a \"SAT\" event starts and stops it",
    // The devices and audio parameters the sound-card search hands to the recorders and to the
    // players of windows not built yet, and the play delays of the audio-parameter panel.
    "recorders: the monitoring and recording inputs, the wave recorder and the phone recorder "
    "given the record device the sound-card search assigns, and the recording input's audio "
    "parameters",
    "players of later windows: the main window's player, the PC information window's test "
    "player, the library preview and the phone recorder's player given the devices the "
    "sound-card search assigns; the preview stopped before an operator's search",
    // The library manager's format clocks, named in the air schedule's clock list.
    "format clocks: the library manager's clock file read for the air schedule's clock list "
    "(every clock is shown \"not named\")",
    // Power-up's and the shutdown's collaborators.
    "cart wall: the cart-wall file loaded at power-up and saved at shutdown",
    "PC information report: \"PC Profile Report.txt\" written at power-up",
    "special-event templates: written at power-up for the event manager",
    "jingle pick table: built from the directory at power-up",
    "source and record list boxes: refilled with the switcher source titles at power-up",
    "support reports: the deleted-files and audio-library reports before the exit question",
    "recorders: the recorder's input closed and the phone recorder hidden at shutdown",
    "FTP client: a transfer aborted and the connection closed at shutdown",
    "library manager: its preview stopped at shutdown",
    // The system-time timer's tasks of parts not built yet.
    "system-time timer: CreateDailyBackups",               // daily backups
    "system-time timer: EndGameWithClosure",               // ball games
    "system-time timer: ProcessZevraCommands",             // the console line
    "system-time timer: RestartRandomListPlayAtTopOfHour", // random play
    "system-time timer: SetTimeSync",                      // time sync
    "system-time timer: TestForGameHour",                  // ball games
    "system-time timer: stopWaveRecorder",                 // recorders
    // The main clock's tasks of parts not built yet.
    "main clock: DisplaySatData_New",      // satellite hours
    "main clock: LoadCartWallAsDir",       // cart wall
    "main clock: LoadTestScreen",          // automation test screen
    "main clock: OmbrixMonitorRecovery",   // monitor companion
    "main clock: PlayADemo",               // demo player
    "main clock: PlayRandomSongs",         // random play
    "main clock: SetPgmSwitcherForGames",  // ball games
    "main clock: TrimAppMemorySize",       // upkeep tools
    "main clock: closeGameOutput",         // ball games
    "main clock: cpuUsageReadout",         // PC information window
    "main clock: customEventPanel",        // on-air screen
    "main clock: elapsedLabels",           // on-air screen
    "main clock: engineLabels",            // audio-engine window
    "main clock: eventEditorHighlights",   // event manager
    "main clock: linerCleanup",            // liners
    "main clock: loadTimeRecordList",      // timed recordings
    "main clock: recordSwitcherLabel",     // recorder screen
    "main clock: recorderLevelTrigger",    // recorders
    "main clock: resumeGameAfterBreak",    // ball games
    "main clock: startGameFromPlayList",   // ball games
    "main clock: versionAndConsoleLabels", // main window
    "main clock: weekLabel",               // schedule grid
};

TEST(StationWiring, OnlyPartsNotBuiltYetAreLeftUnconnected) {
    testsupport::TempDataRoot temp;
    fs::create_directories(temp.path() / "run");
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    platform::NamedLocks locks(temp.path() / "run");
    platform::Registry registry(temp.path() / "registry.ini");
    platform::audio::FakeSoundMixer mixer;
    platform::FakeFontLibrary fonts;
    testsupport::CurrentFolder cwd(temp.path() / "cwd");
    StationProgram::Services services{clock, clock, dialogs, pc, locks, registry, mixer, fonts};
    services.audio.kind = platform::audio::AudioSelection::Kind::Null;
    services.audioClockDriven = true;
    StationProgram program(services);
    ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);

    std::vector<std::string> expected = kNotBuiltYet;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(program.notConnected(), expected);
}

} // namespace
