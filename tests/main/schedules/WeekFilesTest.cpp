/*
 * Tests the operations on week schedule files: choosing, creating and deleting a future week, the
 * Saturday swap, week templates and the switch to a remote data root. In a WeekRig the file
 * operations, the grid and the store work on one shared week in memory, under a simulated clock. A
 * test puts week files on disk, sets the clock and queues dialog answers before it calls an
 * operation, since the answers are taken while the call runs. It then compares the files, the
 * shared week, the log and the dialogs shown.
 */
#include "main/schedules/WeekFiles.h"
#include "tests/main/schedules/GridRig.h"
#include "tests/main/schedules/WeekDays.h"

#include <gtest/gtest.h>

namespace gridtest {
namespace {

using weekdays::kMonday;

// Notes the requested roots in order instead of moving anything. With `refused` left unset the
// switch goes ahead; a text in it makes Remote and Local stop and show that text.
class RecordingRoots final : public schedules::DataRootSwitch {
public:
    std::string switchRefused() const override { return refused; }
    void useDataRoot(const fs::path& root) override { roots.push_back(root); }
    std::vector<fs::path> roots;
    std::string refused;
};

// `files` works on the rig's own grid, store and week, so a week it loads is seen in `week` and a
// path it selects in `store`. `roots` is declared before `files` because members are built in that
// order and `files` is given `roots`.
struct WeekRig : GridRig {
    WeekRig()
        : files(grid, store, week, lib.clock, lib.log, lib.dialogs, roots, lib.root.dataRoot(),
                lib.root.dataRoot()) {}

    fs::path schedFolder() const { return lib.root.dataRoot() / "KestraneSchdl"; }
    fs::path current() const { return schedFolder() / "PCSched.kst"; }
    // A week whose every hour of Monday holds `perHour` events of `cart`.
    static schedules::WeekSchedule weekOf(const std::string& cart, int perHour = 20) {
        // Hours run from 0 to 23 and slots from 1, so the default gives 24 x 20 = 480 events and 3
        // per hour gives 72; tests compare eventCount() with such products.
        schedules::WeekSchedule w;
        for (int h = 0; h < 24; ++h)
            for (int n = 1; n <= perHour; ++n)
                w.at(kMonday, h, n) = event(cart);
        return w;
    }
    // Writes through a separate store, so the rig's own store keeps its selected path and its
    // count of last saved events. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    void writeWeek(const fs::path& file, const schedules::WeekSchedule& w) {
        schedules::WeekScheduleStore writer(lib.root.dataRoot(), keepWeekAsIs, lib.log, lib.dialogs,
                                            lib.clock);
        writer.setSchedFilePath(file);
        schedules::WeekSchedule copy = w;
        ASSERT_EQ(writer.SaveKN4Sched(copy), 0);
    }
    std::vector<std::string> logTitles(const std::string& code) const {
        std::vector<std::string> out;
        for (const auto& e : lib.log.entries)
            if (e.code == code)
                out.push_back(e.title);
        return out;
    }
    void at(int year, int month, int day, int hour, int minute, int second) {
        lib.clock.setCivil(
            platform::SimulatedClock::localDateTime(year, month, day, hour, minute, second));
    }

    RecordingRoots roots;
    schedules::WeekFiles files;
};

// Tuesday 10 March 2026: this week's Sunday is 8 March; "Week Three" starts 22 March.
TEST(WeekFiles, AMissingWeekIsCreatedBlankOnYesAfterAFullCurrentWeek) {
    WeekRig rig;
    rig.week = WeekRig::weekOf("SONG1"); // 480 events: more than the empty-week guard allows
    rig.saveWeek();
    const fs::path weekThree = rig.schedFolder() / "03-22-2026 PCSched.kst";

    rig.lib.dialogs.answers = {false};
    EXPECT_FALSE(rig.files.selectWeek(2, schedules::WeekPage::Schedule));
    EXPECT_FALSE(fs::exists(weekThree));
    EXPECT_EQ(rig.store.schedFilePath(), rig.current());
    EXPECT_EQ(rig.files.selectedWeek(), 0);

    // The blank week has to reach the new file although 480 events were saved last, more than the
    // 300 up to which a store lets an empty week be written.
    rig.lib.dialogs.answers = {true};
    ASSERT_TRUE(rig.files.selectWeek(2, schedules::WeekPage::Schedule));
    ASSERT_TRUE(fs::exists(weekThree));
    EXPECT_EQ(fs::file_size(weekThree), 4063000u);
    EXPECT_EQ(rig.fileWeek().eventCount(), 0);
    EXPECT_EQ(rig.store.schedFilePath(), weekThree);
    EXPECT_EQ(rig.files.selectedWeek(), 2);
    EXPECT_EQ(rig.week.eventCount(), 0);
    // The flags begin with next week, so index 1 stands for the week two ahead, the one just
    // created.
    EXPECT_TRUE(rig.files.refresh().weekFileExists[1]);
    // The current week is untouched.
    schedules::WeekScheduleStore reader(rig.lib.root.dataRoot(), rig.keepWeekAsIs, rig.lib.log,
                                        rig.lib.dialogs, rig.lib.clock);
    // The reader has its own store, so the 480 events come from the file and not from the shared
    // week, which is blank by now.
    schedules::WeekSchedule current;
    reader.LoadKN4Sched(current);
    EXPECT_EQ(current.eventCount(), 480);
}

TEST(WeekFiles, ATrafficPageButtonWithoutAWeekFileOnlySaysSo) {
    WeekRig rig;
    // On 10 March, week 1 is the one starting 15 March. Without a file the Traffic page only shows
    // a message, where the Schedule page asks whether to create the week.
    EXPECT_FALSE(rig.files.selectWeek(1, schedules::WeekPage::Traffic));
    EXPECT_EQ(rig.lib.dialogs.texts(),
              (std::vector<std::string>{"A schedule does NOT exist for this week!"}));
    EXPECT_FALSE(fs::exists(rig.schedFolder() / "03-15-2026 PCSched.kst"));
    EXPECT_EQ(rig.store.schedFilePath(), rig.current());
}

TEST(WeekFiles, AnExistingFutureWeekIsLoadedAndTheCurrentOneComesBack) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("NOW"));
    rig.writeWeek(rig.schedFolder() / "03-15-2026 PCSched.kst", WeekRig::weekOf("NEXT", 2));
    ASSERT_TRUE(rig.files.selectWeek(1, schedules::WeekPage::Traffic));
    EXPECT_EQ(rig.week.at(kMonday, 3, 1).cartNo.str(), "NEXT");
    EXPECT_EQ(rig.week.eventCount(), 48);
    rig.files.selectCurrentWeek();
    EXPECT_EQ(rig.store.schedFilePath(), rig.current());
    EXPECT_EQ(rig.week.at(kMonday, 3, 1).cartNo.str(), "NOW");
}

TEST(WeekFiles, TheCurrentWeekCannotBeDeletedAFutureOneCan) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("NOW"));
    rig.lib.dialogs.defaultAnswer = true;
    EXPECT_FALSE(rig.files.deleteSelectedWeek());
    EXPECT_TRUE(rig.lib.dialogs.sawText("The Current Week schedule can not be deleted !"));
    EXPECT_TRUE(fs::exists(rig.current()));

    const fs::path next = rig.schedFolder() / "03-15-2026 PCSched.kst";
    rig.writeWeek(next, WeekRig::weekOf("NEXT"));
    ASSERT_TRUE(rig.files.selectWeek(1, schedules::WeekPage::Schedule));
    EXPECT_TRUE(rig.files.deleteSelectedWeek());
    EXPECT_FALSE(fs::exists(next));
    EXPECT_TRUE(fs::exists(rig.current()));
}

// The week label reaches the view once per change, and again for a view attached anew; it
// keeps naming the selected week's Sunday when the days move on.
TEST(WeekFiles, TheWeekLabelIsShownWhenItChanges) {
    struct Labels final : schedules::WeekFilesView {
        void showWeekLabel(const std::string& text) override { shown.push_back(text); }
        std::vector<std::string> shown;
    };
    WeekRig rig;
    Labels first;
    rig.files.attachView(first);
    rig.files.showWeekLabel();
    rig.files.showWeekLabel();
    EXPECT_EQ(first.shown, std::vector<std::string>{"Current week"});

    rig.lib.dialogs.defaultAnswer = true;
    ASSERT_TRUE(rig.files.selectWeek(2, schedules::WeekPage::Schedule));
    rig.files.showWeekLabel();
    rig.at(2026, 3, 16, 9, 0, 0); // next Monday: "Week Three" would now start 29 March
    rig.files.showWeekLabel();
    EXPECT_EQ(first.shown, (std::vector<std::string>{"Current week", "Week of 03/22/2026"}));

    // The second view is attached while the label reads "Week of 03/22/2026" and yet receives only
    // "Current week", so attaching by itself shows nothing. The first view gets no more labels and
    // stays at two.
    Labels second;
    rig.files.attachView(second);
    rig.files.selectCurrentWeek();
    rig.files.showWeekLabel();
    EXPECT_EQ(second.shown, std::vector<std::string>{"Current week"});
    EXPECT_EQ(first.shown.size(), 2u);
}

// --- the Saturday swap -------------------------------------------------------------------

TEST(WeekFiles, SaturdayAt2259NextWeekReplacesTheCurrentOneOnceWithABackup) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("OLD"));
    const fs::path next = rig.schedFolder() / "03-15-2026 PCSched.kst";
    rig.writeWeek(next, WeekRig::weekOf("NEW", 3));
    const auto oldBytes = platform::readFile(rig.current());
    const auto newBytes = platform::readFile(next);

    // 22:58 and 23:00 lie on either side of the swap minute, and 10:59 would match if the hour
    // were read on a twelve-hour clock. None of them may set the guard either, or the calls at
    // 22:59 would do nothing.
    for (const auto& [hour, minute] :
         std::vector<std::pair<int, int>>{{22, 58}, {23, 0}, {10, 59}}) {
        rig.at(2026, 3, 14, hour, minute, 0);
        rig.files.TestForAndUseNextWeeksSchedule();
    }
    EXPECT_TRUE(rig.logTitles("LoadWeek").empty());

    // Four calls fall within the swap minute. The first one swaps and removes next week's file, so
    // an unguarded second one would find no file and log a "no ..." line; the single entry checked
    // below rules that out.
    for (int second : {0, 1, 30, 59}) {
        rig.at(2026, 3, 14, 22, 59, second);
        rig.files.TestForAndUseNextWeeksSchedule();
    }
    EXPECT_EQ(platform::readFile(rig.current()), newBytes);
    EXPECT_FALSE(fs::exists(next));
    EXPECT_EQ(rig.logTitles("LoadWeek"),
              (std::vector<std::string>{"loaded 03-15-2026 PCSched.kst"}));
    const fs::path backups = rig.schedFolder() / "PCSched Backups";
    bool backedUp = false;
    for (const auto& name : platform::listRegularFiles(backups))
        backedUp = backedUp || platform::readFile(backups / name) == oldBytes;
    EXPECT_TRUE(backedUp);
    // The grid shows the new week.
    EXPECT_EQ(rig.week.at(kMonday, 0, 1).cartNo.str(), "NEW");
}

TEST(WeekFiles, WithoutNextWeeksFileTheCurrentWeekStaysAndTheLogSaysSo) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("OLD"));
    const auto before = platform::readFile(rig.current());
    rig.at(2026, 3, 14, 22, 59, 0);
    rig.files.TestForAndUseNextWeeksSchedule();
    // The first call sets the guard although there was nothing to load, so this one adds no second
    // log line.
    rig.files.TestForAndUseNextWeeksSchedule();
    EXPECT_EQ(rig.logTitles("LoadWeek"), (std::vector<std::string>{"no 03-15-2026 PCSched.kst"}));
    EXPECT_EQ(platform::readFile(rig.current()), before);
}

TEST(WeekFiles, TheGuardClearsDuringHourElevenForTheNextSaturday) {
    WeekRig rig;
    rig.at(2026, 3, 14, 22, 59, 0);
    rig.files.TestForAndUseNextWeeksSchedule();
    EXPECT_TRUE(rig.files.swapDoneThisWeek());
    // The guard set on 14 March would block 21 March as well. The call at 11:30 clears it, and the
    // one at 22:59 then looks for the file of the following Sunday, 22 March.
    rig.at(2026, 3, 21, 11, 30, 0);
    rig.files.TestForAndUseNextWeeksSchedule();
    EXPECT_FALSE(rig.files.swapDoneThisWeek());
    rig.at(2026, 3, 21, 22, 59, 0);
    rig.files.TestForAndUseNextWeeksSchedule();
    EXPECT_EQ(rig.logTitles("LoadWeek"),
              (std::vector<std::string>{"no 03-15-2026 PCSched.kst", "no 03-22-2026 PCSched.kst"}));
}

TEST(WeekFiles, AnUnsavedGridEditOverTheSwapCannotWriteTheOldWeekBack) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("OLD"));
    rig.writeWeek(rig.schedFolder() / "03-15-2026 PCSched.kst", WeekRig::weekOf("NEW", 3));
    rig.select(kMonday, 1);
    // The edit exists only in memory and is flagged as unsaved. If the flag outlived the swap, a
    // later save could put the old week over the new file.
    rig.week.at(kMonday, 0, 5) = GridRig::event("EDIT");
    rig.grid.markScheduleChanged();

    rig.at(2026, 3, 14, 22, 59, 0);
    rig.files.TestForAndUseNextWeeksSchedule();
    EXPECT_FALSE(rig.grid.schedChanged());
    bool noticed = false;
    for (const auto& s : rig.lib.dialogs.shown)
        noticed = noticed || s.kind == platform::ScriptedDialogs::Shown::Kind::Notify;
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(rig.logTitles("PCSCHED").empty());

    // This save writes the week that the swap loaded: 24 x 3 = 72 events, with the EDIT slot gone.
    ASSERT_TRUE(rig.grid.save());
    const auto saved = rig.fileWeek();
    EXPECT_EQ(saved.at(kMonday, 0, 1).cartNo.str(), "NEW");
    EXPECT_EQ(saved.eventCount(), 72);
}

// --- week templates ----------------------------------------------------------------------

TEST(WeekFiles, AWeekTemplateIsSavedAndCopiedIntoTheSelectedWeek) {
    WeekRig rig;
    rig.week = WeekRig::weekOf("TPL", 4);
    rig.lib.dialogs.saveFiles = {(rig.files.templateFolder() / "Spring").string()};
    ASSERT_TRUE(rig.files.saveWeekAsTemplate());
    EXPECT_EQ(rig.files.templateNames(), (std::vector<std::string>{"Spring"}));
    EXPECT_EQ(fs::file_size(rig.files.templateFolder() / "Spring"), 4063000u);

    // OTHER fills only slot 1 of each hour, so a cart in slot 4 of hour 5 can come only from the
    // template, which has four per hour.
    rig.week = WeekRig::weekOf("OTHER", 1);
    rig.saveWeek();
    rig.lib.dialogs.answers = {true};
    ASSERT_TRUE(rig.files.copyTemplateToWeek("Spring"));
    EXPECT_TRUE(rig.lib.dialogs.sawText(
        "QUESTION ?\n\r\n\rDo you want to copy the Schedule template file... SPRING ... to the "
        "CURRENT WEEK schedule ?"));
    EXPECT_EQ(rig.fileWeek().at(kMonday, 5, 4).cartNo.str(), "TPL");
}

TEST(WeekFiles, AWeekTemplateThatCannotBeReadWholeSavesNothing) {
    WeekRig rig;
    rig.writeWeek(rig.current(), WeekRig::weekOf("NOW"));
    rig.files.selectCurrentWeek();
    const auto before = platform::readFile(rig.current());
    // The template holds 500 whole records of 239 bytes, so the load fails at record 501, the
    // number in the log title. Even with a Yes queued, neither the week file nor the week in
    // memory may change.
    fs::create_directories(rig.files.templateFolder());
    ASSERT_TRUE(
        platform::atomicWrite(rig.files.templateFolder() / "Cut", std::string(239 * 500, '\0')));
    rig.lib.dialogs.answers = {true};
    EXPECT_FALSE(rig.files.copyTemplateToWeek("Cut"));
    EXPECT_EQ(rig.logTitles("Error"), (std::vector<std::string>{"Sched LOAD (3): 501"}));
    EXPECT_EQ(platform::readFile(rig.current()), before);
    EXPECT_EQ(rig.week.at(kMonday, 0, 1).cartNo.str(), "NOW");
}

// --- the remote root ---------------------------------------------------------------------

TEST(WeekFiles, OnlyAPCSchedFileInAScheduleFolderNamesARemoteRoot) {
    // A match gives the folder above KestraneSchdl. The file name is compared with its case, the
    // folder name counts too, and the dated file of a future week is turned down.
    const std::vector<std::pair<std::string, std::optional<fs::path>>> cases = {
        {"/net/air/Ombrix/KestraneSchdl/PCSched.kst", fs::path("/net/air/Ombrix")},
        {"/net/air/Ombrix/KestraneSchdl/pcsched.kst", std::nullopt},
        {"/net/air/Ombrix/KestraneSchdl/PCSCHED.KST", std::nullopt},
        {"/net/air/Ombrix/Other/PCSched.kst", std::nullopt},
        {"/net/air/Ombrix/KestraneSchdl/03-15-2026 PCSched.kst", std::nullopt}};
    for (const auto& [chosen, root] : cases)
        EXPECT_EQ(schedules::remoteRootOf(chosen), root) << chosen;
}

TEST(WeekFiles, RemoteKeepsTheRootAndStartsTheStationOnIt) {
    WeekRig rig;
    const fs::path remote = rig.lib.root.dataRoot() / "remote" / "Ombrix";
    fs::create_directories(remote / "KestraneSchdl");

    rig.lib.dialogs.files = {(remote / "KestraneSchdl" / "pcsched.kst").string()};
    EXPECT_FALSE(rig.files.mapToRemote());
    EXPECT_TRUE(rig.lib.dialogs.sawText("You must select a PCSched.kst filename"));
    EXPECT_FALSE(rig.files.remotePathValid());
    EXPECT_TRUE(rig.roots.roots.empty());

    rig.lib.dialogs.files = {(remote / "KestraneSchdl" / "PCSched.kst").string()};
    ASSERT_TRUE(rig.files.mapToRemote());
    EXPECT_TRUE(rig.files.remotePathValid());
    EXPECT_EQ(rig.roots.roots, std::vector<fs::path>{remote});
    // The chosen root is kept as the first line of a file under the rig's own data root, not under
    // the remote one.
    EXPECT_EQ(
        platform::readFirstLine(rig.lib.root.dataRoot() / "KestraneSetup" / "RemoteSchedPath"),
        remote.string());

    rig.lib.dialogs.answers = {true};
    ASSERT_TRUE(rig.files.useLocalRoot());
    EXPECT_EQ(rig.roots.roots.back(), rig.lib.root.dataRoot());
}

TEST(WeekFiles, WhileTheStationCannotChangeItsRootRemoteAndLocalOnlySayWhy) {
    const fs::path kept = "KestraneSetup/RemoteSchedPath";
    const struct {
        const char* button;
        // Member pointers let both buttons run through the same checks. The call below needs
        // parentheses around `rig.files.*b.press` because a call binds tighter than `.*`.
        bool (schedules::WeekFiles::*press)();
    } buttons[] = {{"Remote", &schedules::WeekFiles::mapToRemote},
                   {"Local", &schedules::WeekFiles::useLocalRoot}};
    for (const auto& b : buttons) {
        WeekRig rig;
        const fs::path remote = rig.lib.root.dataRoot() / "remote" / "Ombrix";
        fs::create_directories(remote / "KestraneSchdl");
        rig.roots.refused = "The station is on air";
        // A valid file and a Yes are queued, so an operation that went past the refusal would find
        // all it needs to succeed.
        rig.lib.dialogs.files = {(remote / "KestraneSchdl" / "PCSched.kst").string()};
        rig.lib.dialogs.answers = {true};
        EXPECT_FALSE((rig.files.*b.press)()) << b.button;
        // Only the reason was shown: no explanation, no file dialog, no question.
        ASSERT_EQ(rig.lib.dialogs.shown.size(), 1u) << b.button;
        EXPECT_EQ(rig.lib.dialogs.shown[0].text, "The station is on air") << b.button;
        EXPECT_EQ(rig.logTitles("PCSCHED"), std::vector<std::string>{"Data root kept"}) << b.button;
        EXPECT_TRUE(rig.roots.roots.empty()) << b.button;
        EXPECT_FALSE(fs::exists(rig.lib.root.dataRoot() / kept)) << b.button;
        EXPECT_EQ(rig.files.templateFolder(),
                  rig.lib.root.dataRoot() / schedules::kWeekTemplateFolder)
            << b.button;
    }
}

} // namespace
} // namespace gridtest
