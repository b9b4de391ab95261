/*
 * Checks how a week of schedule records is saved to and loaded from one fixed-size file, down to
 * the byte offsets of its fields. Around that it covers the guard against blanking a full week,
 * dated backups, damaged files, the compaction hook, the hour reader and the list of selectable
 * weeks. A store remembers the event count of the week it last saved or loaded, and that count
 * decides whether a later empty week may be written. Some tests therefore build a second store on
 * the same root, to separate what is on disk from what a store remembers.
 */
#include "main/schedules/WeekScheduleStore.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ks = kestrane::schedules;
using ks::SchedRecord;
using ks::WeekSchedule;

// The schedule import's compaction as the store runs it: the events of the week at each run; the
// week is kept as it is.
struct RecordingCompaction final : ks::WeekCompaction {
    // One entry per run with the event count at that moment, so the length tells how often the
    // hook ran and the values tell on which week.
    std::vector<int> eventCounts;
    void compact(WeekSchedule& week) override { eventCounts.push_back(week.eventCount()); }
    void compactHour(ks::HourSchedArray&) override {}
};

// Members are built in the order declared: `store` stands last because it is given the root, log,
// dialogs, clock and compaction above it.
class WeekStoreTest : public ::testing::Test {
protected:
    WeekStoreTest()
        : clock(platform::SimulatedClock::localDateTime(2024, 3, 6, 10, 0, 0)),
          store(root.dataRoot(), compaction, log, dialogs, clock) {
        fs::create_directories(root.dataRoot() / "KestraneSchdl");
        fs::create_directories(root.dataRoot() / "KestraneSetup");
    }

    fs::path schedFile() const { return ks::defaultSchedFilePath(root.dataRoot()); }
    fs::path backups() const { return root.dataRoot() / "KestraneSchdl" / "PCSched Backups"; }
    std::string fileBytes() const { return platform::readFile(schedFile()).value_or(""); }

    // A week whose first `events` slots of the week hold carts.
    static WeekSchedule weekWith(int events) {
        WeekSchedule week;
        // Slots are numbered from 1 through the whole week, 100 to an hour, so 400 events fill the
        // first four hours and the later slots stay blank.
        for (int slot = 1; slot <= events; ++slot)
            week[slot].cartNo = std::to_string(slot);
        return week;
    }
    // Events in the schedule file as it stands on disk.
    int eventsOnDisk() const {
        // Reads the bytes directly, so the answer does not rest on the loader under test. Byte 11
        // of a record is the length of the cart number, and a nonzero length means an event. The
        // loop condition leaves out a cut-off last record.
        const std::string bytes = fileBytes();
        int n = 0;
        for (std::size_t k = 0; k + SchedRecord::kSize <= bytes.size(); k += SchedRecord::kSize)
            if (bytes[k + 11] != 0)
                ++n;
        return n;
    }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    platform::SimulatedClock clock;
    RecordingCompaction compaction;
    ks::WeekScheduleStore store;
};

TEST_F(WeekStoreTest, FreshWeekIsSavedAsSeventeenThousandBlankRecords) {
    WeekSchedule week;
    EXPECT_EQ(store.SaveKN4Sched(week), 0);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 4063000u);
    // One blank record from the serializer serves as the pattern. It is not all zeros: offset 106
    // holds the text "0" behind its length byte.
    std::string blank(SchedRecord::kSize, '\0');
    ks::writeSchedRecord(SchedRecord{}, std::span<char, SchedRecord::kSize>(blank.data(), 239));
    for (std::size_t k = 0; k < 17000; ++k)
        ASSERT_EQ(bytes.compare(k * 239, 239, blank), 0) << "record " << k;
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x010"
    // would be read as a single character. The split literals further down have the same reason.
    EXPECT_EQ(bytes.substr(106, 2), std::string("\x01"
                                                "0"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WeekStoreTest, CartOfSaturdayLastHourStandsAtItsByteOffset) {
    WeekSchedule week;
    week.at(7, 23, 1).cartNo = "ABC";
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 4063000u);
    // Day 7, hour 23, slot 1 is record ((7 - 1) x 24 + 23) x 100 = 16700 counted from 0. Its cart
    // number starts 11 bytes in, at 16700 x 239 + 11 = 3991311, with a length byte and then the
    // text.
    EXPECT_EQ(bytes.substr(3991311, 4), "\x03"
                                        "ABC");
    EXPECT_EQ(bytes[3991311 + 4], '\0');
    // Slot 16801 belongs to no hour and stays blank in the file.
    EXPECT_EQ(bytes[16800u * 239u + 11u], '\0');
    EXPECT_EQ(bytes.substr(16800u * 239u + 106u, 2), std::string("\x01"
                                                                 "0"));
}

TEST_F(WeekStoreTest, ReloadGivesIdenticalFields) {
    WeekSchedule week;
    auto& r = week.at(2, 6, 3);
    // The tenths fields below agree with the texts: 06:02:10.5 is 6 x 36000 + 2 x 600 + 105 =
    // 217305, the run time 03:21.4 is 3 x 600 + 214 = 2014, and their sum is the end, 219319.
    r.startText = "06:02:10.5";
    r.cartNo = "SONG5";
    r.title = "Caf\xC3\xA9 Society";
    r.runTime = "03:21.4";
    r.intro = "12.0";
    r.extro = "03.5";
    r.eventType = "M";
    r.timedFlag = "T";
    r.importMark = "X";
    r.startTenths = "217305";
    r.endTenths = "219319";
    r.introExtroMark = "99";
    r.runTenths = "2014";
    r.logTime = "060210";
    week.at(7, 23, 100).cartNo = "BREAK";
    // The hours end at slot 16800 (7 x 24 x 100), yet the records up to 17000 are saved and loaded
    // as well. This one has a title but no cart and adds nothing to the event count, which stays
    // 2.
    week[16900].title = "kept beyond the week";
    ASSERT_EQ(store.SaveKN4Sched(week), 0);

    WeekSchedule loaded;
    EXPECT_EQ(store.LoadKN4Sched(loaded), 0);
    EXPECT_EQ(loaded, week);
    EXPECT_EQ(store.scheduledEventCount(), 2);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(WeekStoreTest, OlderFileWithWindows1252TextLoadsAsText) {
    std::string bytes(ks::kSchedFileSize, '\0');
    for (int k = 0; k < 17000; ++k)
        ks::writeSchedRecord(SchedRecord{},
                             std::span<char, 239>(bytes.data() + std::size_t(k) * 239, 239));
    // schedSlot counts from 1 and the file from 0, hence the - 1: day 1, hour 8, slot 1 is slot
    // 801 and record 800. Both replacements keep the length, so the later records stay in place.
    const std::size_t at = std::size_t(ks::schedSlot(1, 8, 1) - 1) * 239;
    bytes.replace(at + 11, 5,
                  "\x04"
                  "1234");
    const std::string title = "Se\xF1or \x93Hits\x94"; // ñ and curly quotes in Windows-1252
    // The length is 12 in the one-byte encoding. In UTF-8 the ñ takes two bytes and each quote
    // three, so the loaded title has 17 bytes.
    bytes[at + 20] = static_cast<char>(title.size());
    bytes.replace(at + 21, title.size(), title);
    testsupport::TempDataRoot::writeFile(schedFile(), bytes);

    WeekSchedule week;
    ASSERT_EQ(store.LoadKN4Sched(week), 0);
    EXPECT_EQ(week.at(1, 8, 1).cartNo, "1234");
    EXPECT_EQ(week.at(1, 8, 1).title.str(), "Se\xC3\xB1or \xE2\x80\x9CHits\xE2\x80\x9D");
}

TEST_F(WeekStoreTest, MissingFileKeepsTheWeekAndReportsNothing) {
    WeekSchedule week = weekWith(5);
    const WeekSchedule before = week;
    // A missing file is no failure and gives 0, unlike a file that exists but is empty, which
    // gives 1 and is reported at record 1.
    EXPECT_EQ(store.LoadKN4Sched(week), 0);
    EXPECT_EQ(week, before);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WeekStoreTest, TruncatedFileLeavesTheWeekInMemoryWhole) {
    ASSERT_EQ(store.SaveKN4Sched(*std::make_unique<WeekSchedule>(weekWith(6000))), 0);
    fs::resize_file(schedFile(), 4999u * 239u + 100u); // record 5000 is cut off

    WeekSchedule week = weekWith(3);
    // Slot 4000 lies within the 4999 records that can still be read, so loading straight into the
    // given week would overwrite "OLD" before the failure at record 5000 is met.
    week[4000].cartNo = "OLD";
    const WeekSchedule before = week;
    EXPECT_EQ(store.LoadKN4Sched(week), 1);
    // Nothing of the half-read file reaches the week in use.
    EXPECT_EQ(week, before);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "X");
    EXPECT_EQ(log.entries[0].code, "Error");
    EXPECT_EQ(log.entries[0].title, "Sched LOAD (1): 5000");
    EXPECT_EQ(log.entries[0].message, "Error loading PCSched.kst file from disk");
    EXPECT_TRUE(dialogs.sawText("MESSAGE\n\r\n\rFile in use! Schedule can NOT be loaded!\n\r"
                                "Wait ten seconds and try again.\n\r\n\r"));
}

TEST_F(WeekStoreTest, FailedHourLoadLogsWithoutAMessage) {
    testsupport::TempDataRoot::writeFile(schedFile(), "");
    // With this flag set a failed load is reported only in the log; the box that the same failure
    // shows otherwise is held back.
    store.autoHourLoadRunning = true;
    WeekSchedule week;
    EXPECT_EQ(store.LoadKN4Sched(week), 1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Sched LOAD (1): 1");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WeekStoreTest, EmptyWeekGuardDependsOnTheLastSavedCount) {
    const struct {
        int previous;
        // An empty week is held back when the last count is above 300: 301 keeps the file, 300
        // lets it be blanked.
        bool written;
    } cases[] = {{301, false}, {300, true}, {1, true}};
    for (const auto& c : cases) {
        testsupport::RecordingEventLog caseLog;
        platform::ScriptedDialogs caseDialogs;
        ks::WeekScheduleStore s(root.dataRoot(), compaction, caseLog, caseDialogs, clock);
        WeekSchedule week = weekWith(c.previous);
        ASSERT_EQ(s.SaveKN4Sched(week), 0);
        ASSERT_EQ(eventsOnDisk(), c.previous);
        week.blankAll();
        // The result is 0 and the remembered count drops to 0 whether or not the file was written,
        // so only the disk shows the difference.
        EXPECT_EQ(s.SaveKN4Sched(week), 0);
        EXPECT_EQ(eventsOnDisk(), c.written ? 0 : c.previous) << c.previous;
        EXPECT_EQ(s.lastSavedEventCount(), 0);
    }
}

TEST_F(WeekStoreTest, EmptyWeekIsNotWrittenOverAFullWeekJustLoaded) {
    WeekSchedule full = weekWith(400);
    {
        // Another store makes the save, so the count of 400 that holds back the empty week can
        // reach `store` only through its own load.
        ks::WeekScheduleStore earlier(root.dataRoot(), compaction, log, dialogs, clock);
        ASSERT_EQ(earlier.SaveKN4Sched(full), 0);
    }
    WeekSchedule week;
    ASSERT_EQ(store.LoadKN4Sched(week), 0);
    week.blankAll();
    EXPECT_EQ(store.SaveKN4Sched(week), 0);
    EXPECT_EQ(eventsOnDisk(), 400);
}

TEST_F(WeekStoreTest, FirstSaveAfterAFailedStartUpLoadCannotBlankTheFile) {
    {
        ks::WeekScheduleStore earlier(root.dataRoot(), compaction, log, dialogs, clock);
        WeekSchedule full = weekWith(2000);
        ASSERT_EQ(earlier.SaveKN4Sched(full), 0);
    }
    // The start-up load meets a damaged file and keeps the blank week.
    fs::resize_file(schedFile(), 16000u * 239u);
    // 16000 whole records are left, so the load fails and the week stays blank. This store has
    // never seen a count above 300; the failed load itself must hold the save back, and the second
    // attempt shows that one refusal does not lift this.
    WeekSchedule week;
    ASSERT_EQ(store.LoadKN4Sched(week), 1);
    ASSERT_EQ(week.eventCount(), 0);
    const std::string onDisk = fileBytes();

    EXPECT_EQ(store.SaveKN4Sched(week), 0);
    EXPECT_EQ(store.SaveKN4Sched(week), 0);
    EXPECT_EQ(fileBytes(), onDisk);
    EXPECT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().code, "PCSCHED");
}

// At the start no operator waits: a week file that cannot be loaded is reported without a box,
// left exactly as it is, copied aside once, and never replaced by the blank week.
TEST_F(WeekStoreTest, DamagedFileAtTheStartIsKeptAsideAndTheStartGoesOn) {
    EXPECT_EQ(ks::damagedCopyName(schedFile(), clock.localTime()),
              "PCSched.kst.damaged-03-06-2024 10_00_00");
    std::string random(ks::kSchedFileSize, '\0');
    // A fixed seed gives the same bytes on every run. The unsigned product wraps at 32 bits, and
    // the top byte is taken.
    std::uint32_t x = 12345;
    for (char& c : random) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const struct {
        const char* what;
        std::string bytes;
        // The first record that fails, counted from 1: an empty file already lacks record 1, 4999
        // x 239 + 100 bytes end inside record 5000, and the random bytes are refused at record 1.
        std::string failedRecord;
    } cases[] = {
        {"empty", "", "1"},
        {"truncated", std::string(4999u * 239u + 100u, '\0'), "5000"},
        {"random", random, "1"},
    };
    for (const auto& c : cases) {
        testsupport::TempDataRoot caseRoot;
        fs::create_directories(caseRoot.dataRoot() / "KestraneSchdl");
        testsupport::RecordingEventLog caseLog;
        platform::ScriptedDialogs caseDialogs;
        ks::WeekScheduleStore s(caseRoot.dataRoot(), compaction, caseLog, caseDialogs, clock);
        const fs::path file = ks::defaultSchedFilePath(caseRoot.dataRoot());
        testsupport::TempDataRoot::writeFile(file, c.bytes);

        const std::string copy = ks::damagedCopyName(file, clock.localTime());
        auto week = std::make_unique<WeekSchedule>();
        EXPECT_EQ(s.LoadKN4Sched(*week, ks::WeekScheduleStore::Caller::StartUp), 1) << c.what;
        EXPECT_EQ(week->eventCount(), 0) << c.what;
        ASSERT_EQ(caseDialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(caseDialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
        ASSERT_EQ(caseLog.entries.size(), 2u) << c.what;
        EXPECT_EQ(caseLog.entries[0].title, "Sched LOAD (1): " + c.failedRecord) << c.what;
        EXPECT_EQ(caseLog.entries[1].message,
                  "PCSched.kst is damaged; it is left as it is, a copy is kept as \"" + copy +
                      "\", and the station starts with a blank week")
            << c.what;
        EXPECT_TRUE(platform::readFile(file.parent_path() / copy) == c.bytes) << c.what;

        // The blank week is not saved over it, and the same damage seen again (the hour
        // loads, the next start) makes no second copy.
        EXPECT_EQ(s.SaveKN4Sched(*week), 0) << c.what;
        // A minute later a new copy would get another name, so a second one would show up in the
        // file list below.
        clock.advance(60000);
        EXPECT_EQ(s.LoadKN4Sched(*week, ks::WeekScheduleStore::Caller::StartUp), 1) << c.what;
        EXPECT_TRUE(platform::readFile(file) == c.bytes) << c.what << ": left as it was";
        EXPECT_EQ(platform::listRegularFiles(file.parent_path()),
                  (std::vector<std::string>{"PCSched.kst", copy}))
            << c.what;
    }
}

TEST_F(WeekStoreTest, ARecordNoSaveWritesIsDamage) {
    WeekSchedule full = weekWith(10);
    ASSERT_EQ(store.SaveKN4Sched(full), 0);
    std::string bytes = fileBytes();
    // Byte 20 of a record is the length of its title. Record 700 from 0 is reported as 701, and
    // this one length above the limit is enough to refuse the whole file; with 26 the same file
    // loads.
    bytes[700u * 239u + 20u] = static_cast<char>(27); // the title holds at most 26 characters
    testsupport::TempDataRoot::writeFile(schedFile(), bytes);
    WeekSchedule week;
    EXPECT_EQ(store.LoadKN4Sched(week), 1);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().title, "Sched LOAD (1): 701");
    bytes[700u * 239u + 20u] = static_cast<char>(26);
    testsupport::TempDataRoot::writeFile(schedFile(), bytes);
    EXPECT_EQ(store.LoadKN4Sched(week), 0);
}

TEST_F(WeekStoreTest, ASaveAtTheStartThatFailsDoesNotWaitForAnAnswer) {
    WeekSchedule week;
    store.setSchedFilePath(root.dataRoot() / "KestraneSchdl" / "blocked");
    // A folder that is not empty stands where the file should go, so the write cannot replace it
    // and fails.
    fs::create_directories(root.dataRoot() / "KestraneSchdl" / "blocked" / "inside");
    EXPECT_EQ(store.SaveKN4Sched(week, ks::WeekScheduleStore::Caller::StartUp), 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
}

TEST_F(WeekStoreTest, ElevenSavesLeaveTenBackups) {
    WeekSchedule week = weekWith(10);
    ASSERT_EQ(store.SaveKN4Sched(week), 0); // no file yet: nothing to back up
    EXPECT_TRUE(platform::listRegularFiles(backups()).empty());

    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) {
        // Backup names are exact to the second, so the clock has to move for each save to get a
        // name of its own.
        clock.advance(60'000);
        names.push_back(ks::scheduleBackupName(clock.localTime()));
        week[100 + i].cartNo = "E" + std::to_string(i);
        ASSERT_EQ(store.SaveKN4Sched(week), 0);
    }
    EXPECT_EQ(names.front(), "03-06-2024 10_01_00 PCSched.kst");
    const auto left = platform::listRegularFiles(backups());
    ASSERT_EQ(left.size(), 10u);
    // The oldest went; the others are the dated copies of the file as it was before each save.
    EXPECT_EQ(std::find(left.begin(), left.end(), names.front()), left.end());
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_NE(std::find(left.begin(), left.end(), names[i]), left.end()) << names[i];
    // The backup is taken before the write. The last save, with i = 10, adds "E10" in slot 110,
    // but its backup still ends with "E9" in slot 109, which is record 108 from 0; record 109 is
    // blank there.
    const auto last = platform::readFile(backups() / names.back());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->size(), 4063000u);
    EXPECT_EQ(last->substr(std::size_t(108) * 239 + 11, 3), "\x02"
                                                            "E9");
    EXPECT_EQ((*last)[std::size_t(109) * 239 + 11], '\0');
}

TEST_F(WeekStoreTest, NoBackupWhileTheFolderHoldsThirty) {
    WeekSchedule week = weekWith(10);
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    // With 30 files in the folder the save succeeds without making a copy, but it still prunes: 30
    // - 1 = 29.
    for (int i = 0; i < 30; ++i)
        testsupport::TempDataRoot::writeFile(backups() / ("old " + std::to_string(100 + i)), "x");
    clock.advance(60'000);
    const std::string name = ks::scheduleBackupName(clock.localTime());
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    const auto left = platform::listRegularFiles(backups());
    EXPECT_EQ(left.size(), 29u); // no copy, one old file pruned
    EXPECT_EQ(std::find(left.begin(), left.end(), name), left.end());
}

TEST_F(WeekStoreTest, EmptyWeekMakesNoBackup) {
    WeekSchedule week = weekWith(10);
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    // The last count of ten is within the limit of 300, so the empty week does replace the file,
    // yet without a backup of the ten events.
    week.blankAll();
    clock.advance(60'000);
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    EXPECT_TRUE(platform::listRegularFiles(backups()).empty());
    EXPECT_EQ(eventsOnDisk(), 0);
}

TEST_F(WeekStoreTest, FailedWriteKeepsTheOldFileAndReports) {
    WeekSchedule week = weekWith(10);
    store.setSchedFilePath(root.dataRoot() / "KestraneSchdl" / "blocked");
    fs::create_directories(root.dataRoot() / "KestraneSchdl" / "blocked" / "inside");
    EXPECT_EQ(store.SaveKN4Sched(week), 1);
    EXPECT_TRUE(fs::is_directory(root.dataRoot() / "KestraneSchdl" / "blocked" / "inside"));
    EXPECT_TRUE(dialogs.sawText("MESSAGE\n\r\n\rFile in use! File can NOT be saved!\n\rWait ten "
                                "seconds and try to Save again.\n\r\n\r"));
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().title, "Sched SAVE: 1");
    EXPECT_EQ(log.entries.back().message,
              "Error: the PCSched.kst file can not be saved to file. Wait and try again");
    EXPECT_EQ(week.eventCount(), 10);
}

TEST_F(WeekStoreTest, CompactionRunsAfterLoadsAndBeforeSavesUnlessSwitchedOff) {
    WeekSchedule week = weekWith(3);
    store.LoadKN4Sched(week); // missing file: compacted all the same
    EXPECT_EQ(compaction.eventCounts, (std::vector<int>{3}));
    store.SaveKN4Sched(week);
    EXPECT_EQ(compaction.eventCounts, (std::vector<int>{3, 3}));
    // A load compacts the week it has read, not the one it was given.
    WeekSchedule loaded;
    ASSERT_EQ(store.LoadKN4Sched(loaded), 0);
    EXPECT_EQ(compaction.eventCounts, (std::vector<int>{3, 3, 3}));
    // The marker file appears when the store has already compacted three times, so it is looked
    // for while the store is in use and not once at construction.
    testsupport::TempDataRoot::writeFile(
        root.dataRoot() / "KestraneSetup" / "DoNotClearBlankLines.txt", "");
    store.SaveKN4Sched(week);
    EXPECT_EQ(compaction.eventCounts.size(), 3u);
}

TEST_F(WeekStoreTest, HourReaderSeeksToTheHour) {
    WeekSchedule week;
    week.at(7, 23, 1).cartNo = "LAST1";
    week.at(7, 23, 100).cartNo = "LAST100";
    week.at(1, 0, 1).cartNo = "FIRST";
    // BEFORE is in slot 16700 and LAST1 in 16701, on either side of an hour boundary, so a seek
    // one record short would put BEFORE in hour[1].
    week.at(7, 22, 100).cartNo = "BEFORE";
    ASSERT_EQ(store.SaveKN4Sched(week), 0);

    ks::HourSchedArray hour;
    store.LoadTempHourScheduleToTemparray(hour, 7, 23);
    EXPECT_EQ(hour[1].cartNo, "LAST1");
    EXPECT_EQ(hour[100].cartNo, "LAST100");
    EXPECT_TRUE(hour[2].isFree());
    store.LoadTempHourScheduleToTemparray(hour, 1, 0);
    EXPECT_EQ(hour[1].cartNo, "FIRST");
    EXPECT_TRUE(hour[100].isFree());
}

TEST_F(WeekStoreTest, HourReaderBlanksWhatTheFileDoesNotHold) {
    WeekSchedule week;
    for (int n = 1; n <= 100; ++n)
        week.at(7, 23, n).cartNo = "C" + std::to_string(n);
    ASSERT_EQ(store.SaveKN4Sched(week), 0);
    // This leaves 40 whole records of the hour and 17 bytes of the next. Those bytes still include
    // the cart text "C41" at offsets 12 to 14, yet a record that is cut off has to come back
    // blank.
    fs::resize_file(schedFile(), (16700u + 40u) * 239u + 17u);

    ks::HourSchedArray hour;
    hour[99].cartNo = "STALE";
    store.LoadTempHourScheduleToTemparray(hour, 7, 23);
    EXPECT_EQ(hour[40].cartNo, "C40");
    EXPECT_EQ(hour[41], SchedRecord{});
    EXPECT_EQ(hour[99], SchedRecord{});

    fs::remove(schedFile());
    store.LoadTempHourScheduleToTemparray(hour, 7, 23);
    EXPECT_EQ(hour, ks::HourSchedArray{});
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(WeekStoreTest, WeekSelectionListsSundaysAndExistingWeekFiles) {
    testsupport::TempDataRoot::writeFile(
        root.dataRoot() / "KestraneSchdl" / "03-17-2024 PCSched.kst", "");
    // 6 March 2024 is a Wednesday, so the dates start with Sunday 3 March and go on in steps of
    // seven days. The file flags leave out the current week: entry 0 is 10 March, so the file of
    // 17 March sets entry 1.
    const auto sel = ks::SetupSelectSchedulesPnl(clock.localTime(), root.dataRoot());
    EXPECT_EQ(sel.sundayDates[0], "03/03/2024");
    EXPECT_EQ(sel.sundayDates[1], "03/10/2024");
    EXPECT_EQ(sel.sundayDates[5], "04/07/2024");
    EXPECT_EQ(sel.weekFileExists, (std::array<bool, 5>{false, true, false, false, false}));
}

TEST(WeekSelection, SundayAcrossTheYearEnd) {
    platform::CivilTime sat{};
    sat.year = 2025;
    sat.month = 1;
    sat.day = 4;
    // The week's Sunday lies dayOfWeek - 1 days back: Saturday 4 January less 6 days gives 29
    // December of the year before, while a Sunday, with dayOfWeek 1, goes back 0 days.
    sat.dayOfWeek = 7;
    const auto sel = ks::SetupSelectSchedulesPnl(sat, "/nonexistent");
    EXPECT_EQ(sel.sundayDates[0], "12/29/2024");
    EXPECT_EQ(sel.sundayDates[1], "01/05/2025");
    platform::CivilTime sun = sat;
    sun.day = 5;
    sun.dayOfWeek = 1;
    EXPECT_EQ(ks::SetupSelectSchedulesPnl(sun, "/nonexistent").sundayDates[0], "01/05/2025");
    EXPECT_EQ(ks::futureWeekFilePath("/r", "01/05/2025"),
              fs::path("/r/KestraneSchdl/01-05-2025 PCSched.kst"));
}

} // namespace
