/*
 * Exercises saving and loading schedule templates through the grid, with scripted dialogs standing
 * in for the operator. A test fills hours of the week, saves it, selects a day and grid hour,
 * queues the dialog answers and then calls a save or load; the queue must be filled before the
 * call, which reads it. Results are checked in the week in memory, in the week file and in the
 * template file. Grid hours run from 1 to 24, one above the hour passed to setHour and at(), so
 * grid hour 8 is 7 AM.
 */
#include "main/schedules/ScheduleTemplates.h"
#include "main/schedules/ImportLines.h"
#include "tests/main/schedules/GridRig.h"
#include "tests/main/schedules/WeekDays.h"

#include <gtest/gtest.h>

namespace gridtest {
namespace {

using weekdays::kSaturday;
using weekdays::kSunday;
using weekdays::kTuesday;
using weekdays::kWednesday;

// These texts are compared whole with what the dialogs showed, so a change of wording or line
// break in the program must be made here too.
constexpr const char* kMusicQuestion =
    "All of the events in the hour are SONG events.\r\nThis hour was saved as an Hour "
    "Template, but\r\nclick YES to save this as a Music template also";
constexpr const char* kHourNotLoaded =
    "An Hour Template was not loaded. It was either an improper format or was not selected.";
constexpr const char* kDayNotLoaded =
    "A Day Template was not loaded. It was either an improper format or was not selected.";

// The grid, dialogs, log and clock belong to the base class, which is built first, so templates
// can take them in its constructor. The hour and day folders are made here because some tests
// write files into them directly.
struct TemplateRig : GridRig {
    TemplateRig() : templates(grid, lib.log, lib.dialogs, lib.clock, lib.root.dataRoot()) {
        for (const auto& f : {templates.hourFolder(), templates.dayFolder()})
            fs::create_directories(f);
    }
    // Both kind and text must match, so a plain message with the same words does not count as a
    // question.
    bool asked(const std::string& question) const {
        for (const auto& s : lib.dialogs.shown)
            if (s.kind == platform::ScriptedDialogs::Shown::Kind::Question && s.text == question)
                return true;
        return false;
    }
    schedules::ScheduleTemplates templates;
};

TEST(ScheduleTemplates, AnHourTemplateMovesTimedStartsToTheHourItIsLaidOver) {
    TemplateRig rig;
    // 7 AM (grid hour 8): an untimed spot, then a news at 07:30:00.0.
    rig.setHour(kTuesday, 7,
                {GridRig::event("AD12", "00:30.0", "Hardware"),
                 GridRig::timed(GridRig::event("NEWS"), 270000)});
    rig.saveWeek();
    rig.select(kTuesday, 8);
    rig.lib.dialogs.saveFiles = {(rig.templates.hourFolder() / "Morning.old").string()};
    ASSERT_TRUE(rig.templates.SaveSchedHourToDisk());
    // The typed extension is dropped and the grid hour goes into brackets. The load reads that
    // number back to learn which hour the timed starts belong to.
    const fs::path file = rig.templates.hourFolder() / "Morning[8].kst";
    ASSERT_TRUE(fs::exists(file));
    // An hour is 100 slots of 239 bytes, written in full even though only two are used.
    EXPECT_EQ(fs::file_size(file), 23900u);
    EXPECT_FALSE(rig.asked(kMusicQuestion)); // a spot hour is no music hour

    rig.select(kTuesday, 10);
    rig.lib.dialogs.files = {file.string()};
    ASSERT_TRUE(rig.templates.LoadSchedHourFromDisk());
    const auto week = rig.fileWeek(); // the load saves the week
    const SchedRecord& spot = week.at(kTuesday, 9, 1);
    const SchedRecord& news = week.at(kTuesday, 9, 2);
    EXPECT_EQ(spot.cartNo.str(), "AD12");
    EXPECT_EQ(spot.title.str(), "Hardware");
    EXPECT_EQ(spot.runTime.str(), "00:30.0");
    EXPECT_NE(spot.timedFlag.str(), "T");
    EXPECT_EQ(news.cartNo.str(), "NEWS");
    EXPECT_EQ(news.timedFlag.str(), "T");
    // Starts are tenths of a second since midnight. Moving from 7 AM to 9 AM adds 2 x 36000, so
    // 270000 (07:30) becomes 342000 (09:30), keeping its place within the hour.
    EXPECT_EQ(news.startTenths.str(), "342000");
    // The hour it was made from is left as it was.
    EXPECT_EQ(week.at(kTuesday, 7, 2).startTenths.str(), "270000");
}

TEST(ScheduleTemplates, ADayTemplateFillsTheWholeSelectedDay) {
    TemplateRig rig;
    rig.setHour(kSunday, 0, {GridRig::event("FIRST")});
    rig.setHour(kSunday, 23, {GridRig::event("A"), GridRig::event("LAST")});
    // This event must vanish: the template's free slots overwrite the day as well as its filled
    // ones.
    rig.setHour(kWednesday, 5, {GridRig::event("GONE")});
    rig.setHour(kTuesday, 5, {GridRig::event("STAYS")});
    rig.saveWeek();
    rig.select(kSunday, 1);
    rig.lib.dialogs.saveFiles = {(rig.templates.dayFolder() / "Weekend").string()};
    ASSERT_TRUE(rig.templates.SaveSchedDayToDisk());
    const fs::path file = rig.templates.dayFolder() / "Weekend[1].kst";
    // 24 hours of 100 slots at 239 bytes each.
    ASSERT_EQ(fs::file_size(file), 573600u);

    rig.select(kWednesday, 1);
    rig.lib.dialogs.files = {file.string()};
    ASSERT_TRUE(rig.templates.LoadSchedDayFromDisk());
    EXPECT_TRUE(rig.grid.schedChanged()); // not saved: the grid asks later
    // Wednesday is day 4, so its slots start at 3 x 2400 + 1 = 7201, and Sunday's at 1.
    for (int k = 0; k < schedules::kDaySlots; ++k)
        ASSERT_EQ(rig.week[7201 + k].cartNo.str(), rig.week[1 + k].cartNo.str()) << k;
    EXPECT_EQ(rig.week[7201].cartNo.str(), "FIRST");
    // Slot 9502 is 7200 + 2300 + 2, the second event of Wednesday's 11 PM hour.
    EXPECT_EQ(rig.week[9600 - 98].cartNo.str(), "LAST");
    EXPECT_EQ(rig.week.at(kTuesday, 5, 1).cartNo.str(), "STAYS");
}

TEST(ScheduleTemplates, OnlyAnAllSongHourAsksForAMusicTemplate) {
    struct Case {
        std::vector<std::string> carts;
        bool asks;
    };
    // Case does not matter, the BREAK carts pass as songs, and an hour with no events passes too.
    // One other cart, such as AD12, is enough to stop the question.
    const std::vector<Case> cases = {{{"SONG3", "BREAK", "SONG5"}, true},
                                     {{"song1", "FBREAK", "TBREAK"}, true},
                                     {{}, true},
                                     {{"SONG3", "AD12"}, false},
                                     {{"NOTE"}, false}};
    // A new rig for each case keeps a question shown earlier from being found again.
    for (const auto& c : cases) {
        TemplateRig rig;
        std::vector<SchedRecord> events;
        for (const auto& cart : c.carts)
            events.push_back(GridRig::event(cart));
        rig.setHour(kTuesday, 4, events);
        rig.saveWeek();
        rig.select(kTuesday, 5);
        rig.templates.SaveSchedHourToDisk(); // the save dialog cancelled: the question still comes
        EXPECT_EQ(rig.asked(kMusicQuestion), c.asks) << testing::PrintToString(c.carts);
    }
}

TEST(ScheduleTemplates, AMusicTemplateIsNamedForItsDayAndHourAndHoldsTheSongRows) {
    TemplateRig rig;
    rig.setHour(kSaturday, 23,
                {GridRig::event("SONG3"), GridRig::event("BREAK"), GridRig::event("SONG5")});
    rig.saveWeek();
    rig.select(kSaturday, 24);
    rig.lib.dialogs.answers = {true};
    // No file name is queued, so the hour template itself is cancelled; the YES alone writes the
    // music template, and that counts as success.
    ASSERT_TRUE(rig.templates.SaveSchedHourToDisk());
    const fs::path file =
        rig.templates.musicFolder() / "Music Template for Saturday, 11pm [7-24].kst";
    const auto lines = platform::readTextLines(file);
    ASSERT_TRUE(lines);
    // A music template is text in the import's line format, not 239-byte records, so it is read
    // back with the import parser.
    const auto parsed = schedules::ParseImportLines(*lines, false);
    std::vector<std::string> carts;
    for (const auto& r : parsed.records) {
        carts.push_back(r.cart);
        // BREAK carries the same record type as the two songs.
        EXPECT_EQ(platform::trim(r.recordType), "3");
    }
    EXPECT_EQ(carts, (std::vector<std::string>{"SONG3", "BREAK", "SONG5"}));
    EXPECT_TRUE(rig.lib.dialogs.sawText(
        "FILES SAVED AS MUSIC TEMPLATES\n\r\n\rMusic Template for Saturday, 11pm "
        "[7-24].kst\r\n\r\n"));
}

TEST(ScheduleTemplates, ATemplateOfTheWrongSizeIsRefusedAndChangesNothing) {
    struct Case {
        std::string name;
        std::size_t bytes;
        bool hour;
    };
    // The size must match exactly. The long file has one whole record too many, 101 x 239, and the
    // short day one too few, 2399 x 239, so a check for whole records alone would let both
    // through.
    const std::vector<Case> cases = {{"Short[8].kst", 23000, true},
                                     {"Long[8].kst", 23900 + 239, true},
                                     {"Empty[8].kst", 0, true},
                                     {"Short[1].kst", 573600 - 239, false}};
    for (const auto& c : cases) {
        TemplateRig rig;
        rig.setHour(kTuesday, 9, {GridRig::event("KEEP")});
        rig.saveWeek();
        rig.select(kTuesday, 10);
        const fs::path folder = c.hour ? rig.templates.hourFolder() : rig.templates.dayFolder();
        ASSERT_TRUE(platform::atomicWrite(folder / c.name, std::string(c.bytes, '\0')));
        // Taken after saveWeek and before the load, so the comparison below shows that a refused
        // template does not rewrite the week file.
        const auto before = rig.fileBytes();
        rig.lib.dialogs.files = {(folder / c.name).string()};
        EXPECT_FALSE(c.hour ? rig.templates.LoadSchedHourFromDisk()
                            : rig.templates.LoadSchedDayFromDisk())
            << c.name;
        EXPECT_TRUE(rig.lib.dialogs.sawText(c.hour ? kHourNotLoaded : kDayNotLoaded)) << c.name;
        EXPECT_EQ(rig.week.at(kTuesday, 9, 1).cartNo.str(), "KEEP") << c.name;
        EXPECT_FALSE(rig.grid.schedChanged()) << c.name;
        EXPECT_EQ(rig.fileBytes(), before) << c.name;
    }
}

TEST(ScheduleTemplates, ABracketHourOutsideTheDayLaysNothingOver) {
    // Hours outside 1 to 24, a missing bracket and a bracket without a number are all covered. The
    // file has the right size, so only its name can keep it from being laid over.
    for (const std::string name : {"Odd[30].kst", "Odd[0].kst", "Odd.kst", "Odd[x].kst"}) {
        TemplateRig rig;
        rig.setHour(kTuesday, 9, {GridRig::event("KEEP")});
        rig.saveWeek();
        rig.select(kTuesday, 10);
        schedules::WeekSchedule other;
        other.at(kTuesday, 9, 1) = GridRig::event("NEW");
        std::string bytes(23900, '\0');
        // Records lie end to end: slot k + 1 starts at k x 239, and the last one ends at byte
        // 23900.
        for (int k = 0; k < 100; ++k)
            schedules::writeSchedRecord(other.at(kTuesday, 9, k + 1),
                                        std::span<char, 239>(bytes.data() + k * 239, 239));
        ASSERT_TRUE(platform::atomicWrite(rig.templates.hourFolder() / name, bytes));
        rig.lib.dialogs.files = {(rig.templates.hourFolder() / name).string()};
        // The return value is left unchecked; what counts is that KEEP is still in the saved week.
        rig.templates.LoadSchedHourFromDisk();
        EXPECT_EQ(rig.fileWeek().at(kTuesday, 9, 1).cartNo.str(), "KEEP") << name;
    }
}

TEST(ScheduleTemplates, ATypedNameWithoutAFileNameWritesNothing) {
    TemplateRig rig;
    rig.setHour(kTuesday, 9, {GridRig::event("AD1")});
    rig.saveWeek();
    rig.select(kTuesday, 10);
    // The name is cut at its first dot, which leaves nothing here. The save then fails with a log
    // entry and no file.
    rig.lib.dialogs.saveFiles = {(rig.templates.hourFolder() / ".hidden").string()};
    EXPECT_FALSE(rig.templates.SaveSchedHourToDisk());
    EXPECT_TRUE(platform::listRegularFiles(rig.templates.hourFolder()).empty());
    EXPECT_FALSE(rig.lib.log.entries.empty());
}

TEST(ScheduleTemplates, TemplateNamesAndHours) {
    EXPECT_EQ(schedules::templateFileName("/t/Morning.old", 8), fs::path("/t/Morning[8].kst"));
    // The cut is at the first dot, not the last, so "A.b.c" becomes "A".
    EXPECT_EQ(schedules::templateFileName("/t/A.b.c", 24), fs::path("/t/A[24].kst"));
    EXPECT_FALSE(schedules::templateFileName("/t/.x", 1));
    EXPECT_EQ(schedules::templateHourOf("Morning[8].kst"), 8);
    EXPECT_EQ(schedules::templateHourOf("M[24].kst"), 24);
    EXPECT_FALSE(schedules::templateHourOf("M[25].kst"));
    EXPECT_FALSE(schedules::templateHourOf("M[-1].kst"));
    // Day 2 is Monday and grid hour 2 is 1am; the brackets hold both numbers, day first.
    EXPECT_EQ(schedules::musicTemplateName(2, 2), "Music Template for Monday, 1am [2-2].kst");
}

} // namespace
} // namespace gridtest
