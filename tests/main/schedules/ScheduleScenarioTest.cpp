// The SCHEDULER screen's cores as the station builds them, on the simulated clock: what an
// operator's edit of the week does while the station plays on.

#include "platform/Files.h"
#include "tests/main/schedules/WeekDays.h"
#include "tests/support/KeepWeekAsIs.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;
namespace fs = std::filesystem;

using weekdays::kTuesday; // 10 March 2026

StationScenario::Options tuesdayMorning() {
    StationScenario::Options o;
    o.start = platform::SimulatedClock::localDateTime(2026, 3, 10, 10, 58, 0);
    return o;
}

// The week's 12 PM hour (the one the load at 11:00:20 appends) holds A100, saved to its file.
void scheduleNoon(StationScenario& s) {
    schedules::SchedRecord& r = s.station.WeekSchedule.at(kTuesday, 12, 1);
    r.cartNo = "A100";
    r.title = "Title A100";
    r.runTime = "00:05.0";
    r.eventType = "M";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(s.station.WeekSchedule), 0);
}

std::vector<std::string> playListCarts(StationScenario& s) {
    std::vector<std::string> out;
    for (int slot = 1; slot <= s.playList.Schedulenumber(); ++slot)
        out.push_back(s.playList.cartNumberOf(s.playList.Schedule(slot).DirNumber));
    return out;
}

TEST(ScheduleScenario, AnEditLeftUnsavedOverTheHourlyLoadIsStillSavedWithTheWeek) {
    for (bool protect : {false, true}) {
        StationScenario s(tuesdayMorning());
        s.addCart(CartSpec("A100", 5.0));
        s.addCart(CartSpec("B200", 5.0));
        s.scanLibrary();
        scheduleNoon(s);
        s.program->hourLoader->airProtect = protect;

        // 10:59: the operator adds B200 to the 12 PM hour and does not save.
        s.clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 10, 10, 59, 0));
        auto& grid = *s.program->scheduleGrid;
        grid.chooseDay(kTuesday);
        grid.chooseHour(13);
        grid.selectRow(0); // the first row was marked: no row marked now
        auto& events = *s.program->eventManager;
        events.SetupEventManager(schedules::kExistingAudio);
        events.fields.cart = "B200";
        ASSERT_TRUE(events.place());
        ASSERT_TRUE(grid.schedChanged());

        // 11:00:20: the hourly load puts the saved hour on the play list.
        s.clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 10, 11, 0, 21));
        EXPECT_EQ(playListCarts(s), (std::vector<std::string>{"A100"})) << protect;
        EXPECT_FALSE(s.log->withCode("LOADSCHD1").empty()) << protect;
        EXPECT_EQ(s.station.WeekSchedule.at(kTuesday, 12, 2).cartNo.str(), "B200")
            << "the grid keeps its edit";

        // Save: the file holds the edit.
        ASSERT_TRUE(grid.save());
        schedules::WeekSchedule file;
        testsupport::KeepWeekAsIs asIs;
        schedules::WeekScheduleStore reader(s.dataRoot(), asIs, *s.eventLog, s.dialogs, s.clock);
        ASSERT_EQ(reader.LoadKN4Sched(file), 0);
        EXPECT_EQ(file.at(kTuesday, 12, 1).cartNo.str(), "A100") << protect;
        EXPECT_EQ(file.at(kTuesday, 12, 2).cartNo.str(), "B200") << protect;
    }
}

TEST(ScheduleScenario, TheRotateButtonsPickSongsAndSaveTheGrid) {
    StationScenario s(tuesdayMorning());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    schedules::SchedRecord& song = s.station.WeekSchedule.at(kTuesday, 14, 1);
    song.cartNo = "SONG";
    song.runTime = "03:00.0";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(s.station.WeekSchedule), 0);

    auto& grid = *s.program->scheduleGrid;
    grid.chooseDay(kTuesday);
    grid.chooseHour(15);
    grid.rotateHourSongs();

    EXPECT_EQ(grid.record(0).cartNo.str(), "A100");
    EXPECT_FALSE(grid.schedChanged()) << "saved";
    schedules::WeekSchedule file;
    ASSERT_EQ(s.program->weekStore->LoadKN4Sched(file), 0);
    EXPECT_EQ(file.at(kTuesday, 14, 1).cartNo.str(), "A100");
}

TEST(ScheduleScenario, TheAirButtonAppendsTheSelectedHourToThePlayList) {
    StationScenario s(tuesdayMorning());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    scheduleNoon(s);
    auto& grid = *s.program->scheduleGrid;
    grid.chooseDay(kTuesday);
    grid.chooseHour(13);
    s.dialogs.answers = {true};
    grid.sendHourToAir();
    EXPECT_EQ(playListCarts(s), (std::vector<std::string>{"A100"}));
    EXPECT_EQ(s.playList.Schedule(1).TofH, 0) << "no top-of-hour mark";
    EXPECT_EQ(s.log->withCode("To Air").size(), 1u);
}

TEST(ScheduleScenario, ACuePreviewPlaysTheMarkedCartOnTheCueOutput) {
    StationScenario s(tuesdayMorning());
    const auto file = s.addCart(CartSpec("A100", 15.0));
    s.scanLibrary();
    scheduleNoon(s);
    auto& grid = *s.program->scheduleGrid;
    grid.chooseDay(kTuesday);
    grid.chooseHour(13);
    ASSERT_EQ(grid.schedEventPos(), 0);

    grid.cueNearEnd();
    auto& cue = s.audioEngine->player(playback::EnginePlayer::FileQ);
    EXPECT_EQ(fs::path(cue.fileName()).filename(), file.filename());
    EXPECT_GE(cue.positionMs(), 4900) << "the last ten seconds of fifteen";
    EXPECT_TRUE(s.audioEngine->cueChain().mixer().inputOpen(0));
    EXPECT_TRUE(s.audioEngine->waveOutQ().running());
    grid.cueNearEnd();
    EXPECT_TRUE(cue.fileName().empty());
    EXPECT_FALSE(s.audioEngine->cueChain().mixer().inputOpen(0));
}

} // namespace

namespace {

// The station's week store closes every gap of an hour before it saves, and the import built
// with the station writes the week file in use, which the grid and the week in memory follow.
TEST(ScheduleScenario, TheStationsWeekIsCompactedAndTheImportReachesIt) {
    StationScenario s(tuesdayMorning());
    auto& week = s.station.WeekSchedule;
    week.at(kTuesday, 14, 1).cartNo = "A1";
    week.at(kTuesday, 14, 4).cartNo = "A4";
    week.at(kTuesday, 14, 8).cartNo = "A8";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(week), 0);
    EXPECT_EQ(week.at(kTuesday, 14, 2).cartNo.str(), "A4");
    EXPECT_EQ(week.at(kTuesday, 14, 3).cartNo.str(), "A8");
    EXPECT_TRUE(week.at(kTuesday, 14, 4).isFree());

    // A generic log of Tuesday 3pm, assigned through the station's import.
    std::string line(128, ' ');
    line.replace(0, 2, " 2");
    line.replace(3, 4, "B100");
    line.replace(37, 2, "30");
    line.replace(44, 8, "03/10/26");
    line.replace(53, 8, "15:00:00");
    const auto file = s.program->paths.rootDir / "Traffic" / "generic.txt";
    testsupport::TempDataRoot::writeFile(file, line + "\r\n" + line + "\r\n");
    auto& import = *s.program->scheduleImport;
    import.openFile(file);
    import.assign(schedules::ImportSender::Generic);
    EXPECT_EQ(week.at(kTuesday, 15, 1).cartNo.str(), "B100");
    EXPECT_EQ(week.at(kTuesday, 15, 2).cartNo.str(), "B100");
    EXPECT_EQ(week.at(kTuesday, 14, 3).cartNo.str(), "A8") << "the rest of the week stays";
}

} // namespace

namespace {

// The main clock puts next week in place on Saturday at 22:59, once, while the station plays.
TEST(ScheduleScenario, TheMainClockSwapsInNextWeeksFileOnSaturdayEvening) {
    StationScenario::Options o;
    o.start = platform::SimulatedClock::localDateTime(2026, 3, 14, 22, 58, 0);
    StationScenario s(o);
    s.scanLibrary(); // the main clock runs from here
    auto& week = s.station.WeekSchedule;
    week.at(7, 5, 1).cartNo = "OLDWEEK";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(week), 0);
    const fs::path folder = s.dataRoot() / "KestraneSchdl";
    // Next week's file: made through the week buttons' own path (Next Week, created blank),
    // then given one event.
    s.dialogs.answers = {true};
    ASSERT_TRUE(s.program->weekFiles->selectWeek(1, schedules::WeekPage::Schedule));
    week.at(1, 0, 1).cartNo = "NEWWEEK";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(week), 0);
    const auto nextBytes = platform::readFile(folder / "03-15-2026 PCSched.kst");
    ASSERT_TRUE(nextBytes);
    s.program->weekFiles->selectCurrentWeek();

    s.clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 14, 23, 1, 0));
    EXPECT_TRUE(platform::readFile(folder / "PCSched.kst") == nextBytes);
    EXPECT_EQ(s.log->withCode("LoadWeek").size(), 1u);
    EXPECT_EQ(week.at(1, 0, 1).cartNo.str(), "NEWWEEK");
}

TEST(ScheduleScenario, RemoteAndLocalKeepTheRootWhileTheStationPlays) {
    StationScenario s(tuesdayMorning());
    s.addCart(CartSpec("A100", 20.0));
    s.scanLibrary();
    s.appendCart("A100");
    const fs::path remote = s.dataRoot().parent_path() / "air" / "Ombrix";
    fs::create_directories(remote / "KestraneSchdl");
    const auto chooseRemote = [&] {
        s.dialogs.files = {(remote / "KestraneSchdl" / "PCSched.kst").string()};
        s.dialogs.answers = {true};
    };
    const std::string refused = "The data root can not be changed while the automation is on. "
                                "Stop it first, then press the button again.";

    s.startAutomation();
    s.advance(1000);
    ASSERT_TRUE(s.engine->automationOn());
    chooseRemote();
    EXPECT_FALSE(s.program->weekFiles->mapToRemote());
    EXPECT_FALSE(s.program->weekFiles->useLocalRoot());
    ASSERT_EQ(s.dialogs.shown.size(), 2u);
    EXPECT_EQ(s.dialogs.shown[0].text, refused);
    EXPECT_EQ(s.dialogs.shown[1].text, refused);
    EXPECT_FALSE(s.program->requestedDataRoot());
    EXPECT_FALSE(fs::exists(s.dataRoot() / "KestraneSetup" / "RemoteSchedPath"));

    // Off automation the cart on air plays to its end: until then the root stays too.
    s.engine->StopAutomation(true);
    ASSERT_FALSE(s.engine->automationOn());
    ASSERT_TRUE(s.program->cartWall->CartWallPlaying());
    chooseRemote();
    EXPECT_FALSE(s.program->weekFiles->mapToRemote());
    EXPECT_EQ(s.dialogs.shown.back().text, "The data root can not be changed while a cart is "
                                           "playing. Stop it first, then press the button again.");
    for (int waited = 0; waited < 120000 && s.program->cartWall->CartWallPlaying(); waited += 500)
        s.advance(500);
    ASSERT_FALSE(s.program->cartWall->CartWallPlaying());
    // Silent, the same choice goes through.
    chooseRemote();
    EXPECT_TRUE(s.program->weekFiles->mapToRemote()) << s.dialogs.shown.back().text;
    EXPECT_EQ(s.program->requestedDataRoot(), remote);
}

} // namespace
