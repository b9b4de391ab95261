/*
 * Checks the import of traffic and music logs into the week schedule, from the conversion of one
 * line up to the week file on disk. Most tests write log lines through ImportRig, open them, run
 * an assign or a merge, then read the week back from the file and compare the carts, dialogs, log
 * entries and number of writes. The order matters in the music tests: traffic is assigned first,
 * and a log of music lines is opened afterwards in the same rig, so the merge works on the hour
 * that the assign saved. Times are compared in tenths of a second from midnight, so 06:00:00 is
 * 216000.
 */
#include "main/schedules/ScheduleImport.h"

#include "tests/main/schedules/ImportRig.h"
#include "tests/main/schedules/WeekDays.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace kestrane::schedules;
using testsupport::ImportLine;
using testsupport::ImportRig;
using testsupport::mondayLine;
using testsupport::weekEvent;
namespace fs = std::filesystem;

using weekdays::kMonday;
using weekdays::kTuesday;

// Dialog texts are compared whole, so the spacing and the order of \n and \r count. The end hour
// is the hour in which the last imported event starts: a spot at 07:59:00 gives 7am.
const char* const kImportedMonday5to7 = "IMPORTED:   \n\r\n\r  Start Day:  Monday\n\r"
                                        "  Start Hour: 5am\n\r"
                                        "  End Day:    Monday\n\r"
                                        "  End Hour:   7am\n\r";

// Goes through the real parser, so conversion tests start from the same record that an opened file
// would give. at(0) throws if the line yields no record, which stops the test there and keeps it
// from comparing an empty one.
ImportRecord recordOf(const std::string& line) {
    return ParseImportLines({line}, false).records.at(0);
}

// The weekday comes from the date fields alone; the word in the title has no part in it. Month,
// day and year must therefore stay a date that falls on a Tuesday, one day after the one
// mondayLine is used for.
std::string tuesdayLine(const std::string& cart, const std::string& hour) {
    ImportLine l;
    l.cart = cart;
    l.title = "Tuesday";
    l.run = "30";
    l.month = "03";
    l.day = "17";
    l.year = "26";
    l.hour = hour;
    l.minute = "00";
    l.second = "00";
    return l.text();
}

// --- texts ------------------------------------------------------------------------------------

TEST(ScheduleImportTexts, HourLabelsDayNamesAndRunTexts) {
    // The second number tells which way hours are counted. Zero-based hours run from 0 to 23 and
    // one-based ones from 1 to 24, so 24 is "11pm" in one count and out of range in the other. Out
    // of range gives an empty label, as 0 does when one-based.
    const struct {
        int hour, oneBased;
        const char* label;
    } hours[] = {{0, 0, "12am"}, {12, 0, "12pm"}, {24, 1, "11pm"}, {1, 1, "12am"},
                 {13, 0, "1pm"}, {11, 0, "11am"}, {24, 0, ""},     {0, 1, ""}};
    for (const auto& c : hours)
        EXPECT_EQ(HourLabel(c.hour, c.oneBased), c.label) << c.hour << "/" << c.oneBased;
    // Days count from 1 for Sunday to 7 for Saturday, so 0 is no day and gives an empty name.
    EXPECT_EQ(DayName(1), "Sunday");
    EXPECT_EQ(DayName(7), "Saturday");
    EXPECT_EQ(DayName(0), "");
    EXPECT_EQ(TimeTextToRunText("00:03:25.4"), "03:25.40");
    // One hour, two minutes and 3.4 seconds are 3600 + 120 + 3.4 = 3723.4 seconds, or 37234
    // tenths.
    EXPECT_EQ(TimeTextToTenths("01:02:03.4"), 37234);
    // One bad character voids the whole text. The result is nullopt and not 0, which keeps an
    // unreadable time apart from a length of zero.
    EXPECT_EQ(TimeTextToTenths("00:0x:00.0"), std::nullopt);
}

// --- compaction -------------------------------------------------------------------------------

TEST(ScheduleImportCompaction, EveryGapOfAnHourClosesInOnePass) {
    // The gaps differ in width on purpose. A pass that moved each event down by one slot would
    // turn {1, 3, 4} into {1, 2, 3} but would leave {1, 8} at {1, 7}, and {2, 5, 9, 100} also
    // needs the last slot of the hour to be reached.
    const struct {
        std::vector<int> positions;
        std::vector<int> expected;
    } cases[] = {
        {{1, 3, 4}, {1, 2, 3}}, {{1, 4}, {1, 2}},
        {{1, 8}, {1, 2}},       {{3}, {1}},
        {{1, 2, 3}, {1, 2, 3}}, {{2, 5, 9, 100}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh week, since events left from the case before would fill the gaps
        // under test.
        WeekSchedule week;
        for (int p : c.positions)
            week.at(4, 9, p).cartNo = "C" + std::to_string(p);
        week.at(5, 0, 2).cartNo = "OTHER"; // another hour's gap closes on its own
        CompactScheduleHours(week);
        // The cart name carries its old position, so this also proves that the order is kept: for
        // {2, 5, 9, 100}, slot 3 must hold C9.
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(week.at(4, 9, c.expected[k]).cartNo.str(),
                      "C" + std::to_string(c.positions[k]))
                << c.positions.size() << " events, event " << k;
        // A moved event must be cleared from its old slot. After {1, 3, 4} the slots from 4 up to
        // kHourEvents have to be free, or C4 would be in the hour twice.
        for (int n = static_cast<int>(c.expected.size()) + 1; n <= kHourEvents; ++n)
            EXPECT_TRUE(week.at(4, 9, n).isFree()) << n;
        EXPECT_EQ(week.at(5, 0, 1).cartNo.str(), "OTHER");
        // The total over the week catches an event lost or copied into an hour the checks above
        // don't look at; the extra one is OTHER.
        EXPECT_EQ(week.eventCount(), static_cast<int>(c.positions.size()) + 1);
    }
}

// --- one line to one event --------------------------------------------------------------------

TEST(ScheduleImportConversion, TrafficLinesBecomeTheirEvents) {
    // Each row is one rule of the conversion. A break with a number as its title takes its length
    // from it, so "120" becomes 1200 tenths and the title is replaced, while "later" stays a title
    // with length 0. SO3 is rewritten to SOURCE 3 but SO17 keeps its name. The two FBRK rows
    // differ only in airProtect, which brings the length from 900 down to 0, and the a100 rows
    // show that the sender decides the type.
    const struct {
        std::string cart, title, run;
        ImportSender sender;
        bool airProtect;
        const char *expectCart, *expectTitle, *type, *timed, *runTenths;
    } cases[] = {
        {"BRK", "120", "", ImportSender::Traffic, false, "BREAK", "Stopset break", "", "", "1200"},
        {"BREAK", "later", "", ImportSender::Traffic, false, "BREAK", "later", "", "", "0"},
        {"SO3", "Network", "60", ImportSender::Traffic, false, "SOURCE 3", "Network", "6", "",
         "600"},
        {"SO17", "Network", "", ImportSender::Traffic, false, "SO17", "Network", "6", "", "0"},
        {"SONG5", "Song", "", ImportSender::Traffic, false, "SONG5", "Song", "6", "", "0"},
        {"BSAT", "01-02 J 300", "", ImportSender::Traffic, false, "SAT01-02", "Start Sat-J-300",
         "6", "", "0"},
        {"ESAT", "x", "", ImportSender::Traffic, false, "SAT-STOP", "Stop Satellite Operation", "6",
         "", "0"},
        {"NOTE", "Read the promo", "", ImportSender::Traffic, false, "NOTE", "Read the promo", "9",
         "", "0"},
        {"DROP", "x", "", ImportSender::Traffic, false, "DROP", "Drop Over-Scheduled Events", "5",
         "T", "0"},
        {"TIMD", "x", "", ImportSender::Traffic, false, "TIMED", "The next Event is Timed", "5", "",
         "0"},
        {"FBRK", "x", "90", ImportSender::Traffic, false, "FBREAK", "x", "9", "T", "900"},
        {"FBRK", "x", "90", ImportSender::Traffic, true, "FBREAK", "x", "9", "T", "0"},
        {"COM1", "Serial", "", ImportSender::Traffic, false, "COM1", "Serial", "6", "", "0"},
        {"a100", "Spot", "30", ImportSender::Traffic, false, "A100", "Spot", "S", "", "300"},
        {"a100", "Spot", "30", ImportSender::Generic, false, "A100", "Spot", "", "", "300"},
        {"A100", "Title 12--long", "30", ImportSender::Traffic, false, "A100", "Title 12--long",
         "7", "", "300"},
    };
    for (const auto& c : cases) {
        ImportLine l;
        l.cart = c.cart;
        l.title = c.title;
        l.run = c.run;
        l.month = "03";
        l.day = "16";
        l.year = "26";
        // The hour has a single digit on purpose: the log time below must still come out with two,
        // as 061530.
        l.hour = "6";
        l.minute = "15";
        l.second = "30";
        const SchedRecord ev = convertTrafficRecord(recordOf(l.text()), c.sender, c.airProtect);
        const std::string what = c.cart + "/" + c.title;
        EXPECT_EQ(ev.cartNo.str(), c.expectCart) << what;
        EXPECT_EQ(platform::trim(ev.title.str()), c.expectTitle) << what;
        EXPECT_EQ(ev.eventType.str(), c.type) << what;
        EXPECT_EQ(ev.timedFlag.str(), c.timed) << what;
        EXPECT_EQ(ev.runTenths.str(), c.runTenths) << what;
        EXPECT_EQ(ev.logTime.str(), "061530") << what;
        // 06:15:30 is 6 * 3600 + 15 * 60 + 30 = 22530 seconds, or 225300 tenths.
        EXPECT_EQ(ev.startTenths.str(), "225300") << what;
        EXPECT_EQ(ev.startText.str(), "06:15:30.0") << what;
        // The end follows from the converted length, not from the run field of the line. A fill
        // break of 90 seconds ends at 226200, but with airProtect it ends where it starts, at
        // 225300.
        EXPECT_EQ(ev.endTenths.str(), std::to_string(225300 + std::stoi(c.runTenths))) << what;
    }

    // Lengths come in as whole seconds and leave in two forms, as text and as tenths: a run of 125
    // becomes 02:05.00, and an intro of 5 becomes 05.0 and 50.
    ImportLine withTimes;
    withTimes.cart = "A1";
    withTimes.run = "125";
    withTimes.intro = "5";
    withTimes.extro = "12";
    const SchedRecord ev =
        convertTrafficRecord(recordOf(withTimes.text()), ImportSender::Traffic, false);
    EXPECT_EQ(ev.runTime.str(), "02:05.00");
    EXPECT_EQ(ev.intro.str(), "05.0");
    EXPECT_EQ(ev.extro.str(), "12.0");
    EXPECT_EQ(ev.introTenths.str(), "50");
    EXPECT_EQ(ev.extroTenths.str(), "120");
    EXPECT_EQ(ev.introExtroMark.str(), "99");
    // The mark depends on both times being there. With the intro still set and only the extro
    // emptied, it falls back to "0".
    withTimes.extro = "";
    EXPECT_EQ(convertTrafficRecord(recordOf(withTimes.text()), ImportSender::Traffic, false)
                  .introExtroMark.str(),
              "0");
}

TEST(ScheduleImportConversion, MusicLinesAndSongsBecomeMusicEvents) {
    // The same command words as in a traffic log, but with results of their own: NOTE gets another
    // type here, and DROP is flagged "X" where traffic gives it "T". SO17, which isn't rewritten
    // as a source, counts as plain music.
    const struct {
        const char *cart, *expectCart, *type, *timed;
    } cases[] = {
        {"M100", "M100", "M", ""},     {"NOTE", "NOTE", "5", ""},   {"SO3", "SOURCE 3", "6", ""},
        {"SO17", "SO17", "M", ""},     {"DROP", "DROP", "5", "X"},  {"TIMD", "TIMED", "5", ""},
        {"ESAT", "SAT-STOP", "6", ""}, {"TBRK", "TBREAK", "", "T"},
    };
    for (const auto& c : cases) {
        ImportLine l;
        l.type = "3 ";
        l.cart = c.cart;
        l.title = "Title";
        l.run = "200";
        l.month = "03";
        l.day = "16";
        l.year = "26";
        l.hour = "07";
        l.minute = "20";
        l.second = "00";
        // The start is passed in by the caller and wins over the time in the line. The line says
        // 07:20:00, yet the event starts at 7 * 36000 = 252000, and 200 seconds later it ends at
        // 254000.
        const SchedRecord ev = ConvertMusicRecord(recordOf(l.text()), 7 * 36000);
        EXPECT_EQ(ev.cartNo.str(), c.expectCart) << c.cart;
        EXPECT_EQ(ev.eventType.str(), c.type) << c.cart;
        EXPECT_EQ(ev.timedFlag.str(), c.timed) << c.cart;
        EXPECT_EQ(ev.startTenths.str(), "252000") << c.cart;
        EXPECT_EQ(ev.endTenths.str(), "254000") << c.cart;
    }

    kestrane::library::DirectoryInfo song;
    song.Cart = "m4-1";
    song.Title = "A song";
    song.Runtime = "03:25.4";
    song.Intro = "12.5";
    song.Extro = "";
    // A library song takes the same shape as an imported line. Its cart is put in capitals, and
    // 03:25.4 is 205.4 seconds, so from 36000 it ends at 36000 + 2054 = 38054. An empty extro is
    // written as 00.0.
    const SchedRecord ev = SongToEvent(song, 36000);
    EXPECT_EQ(ev.cartNo.str(), "M4-1");
    EXPECT_EQ(ev.runTenths.str(), "2054");
    EXPECT_EQ(ev.runTime.str(), "03:25.40");
    EXPECT_EQ(ev.endTenths.str(), "38054");
    EXPECT_EQ(ev.intro.str(), "12.5");
    EXPECT_EQ(ev.introTenths.str(), "120");
    EXPECT_EQ(ev.extro.str(), "00.0");
    EXPECT_EQ(ev.eventType.str(), "M");
}

// --- assign to traffic ------------------------------------------------------------------------

TEST(ScheduleImportAssign, TheFirstDayReplacesTheHoursItCoversAndNothingElse) {
    ImportRig rig;
    WeekSchedule week;
    // Five old events against two new ones: slots 3 to 5 must be emptied too, or old spots would
    // play on after the new log.
    for (int n = 1; n <= 5; ++n)
        week.at(kMonday, 5, n) = weekEvent("OLD5-" + std::to_string(n), 180000, 300);
    // These two mark the limits of what may be replaced: the hour just after the imported range,
    // and the same hour on the next day.
    week.at(kMonday, 8, 1) = weekEvent("OLD8", 288000, 300);
    week.at(kTuesday, 5, 1) = weekEvent("TUE5", 180000, 300);
    rig.writeWeek(week);

    // The first line sets the day. The Tuesday lines are valid but belong to another day, so they
    // are passed over without being counted as left out, and the closing message speaks of 4
    // events.
    rig.open({mondayLine("A1", "Spot one", "30", "05", "00", "00"),
              mondayLine("A2", "Spot two", "30", "05", "10", "00"),
              mondayLine("A3", "Spot three", "30", "06", "00", "00"),
              mondayLine("A4", "Spot four", "30", "07", "59", "00"), tuesdayLine("B1", "05"),
              tuesdayLine("B2", "08")});
    ASSERT_EQ(rig.import.fileType(), "Traffic File");
    rig.import.assign(ImportSender::Traffic);

    EXPECT_EQ(rig.carts(kMonday, 5), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(rig.carts(kMonday, 6), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(rig.carts(kMonday, 7), (std::vector<std::string>{"A4"}));
    EXPECT_EQ(rig.carts(kMonday, 8), (std::vector<std::string>{"OLD8"}));
    // Neither way round may the Tuesday lines have an effect: the old event at 5am stays, and 8am
    // remains empty.
    EXPECT_EQ(rig.carts(kTuesday, 5), (std::vector<std::string>{"TUE5"}));
    EXPECT_EQ(rig.carts(kTuesday, 8), (std::vector<std::string>{}));
    const SchedRecord a1 = rig.readWeek().at(kMonday, 5, 1);
    EXPECT_EQ(a1.startText.str(), "05:00:00.0");
    EXPECT_EQ(a1.runTime.str(), "00:30.00");
    EXPECT_EQ(a1.eventType.str(), "S");
    EXPECT_EQ(a1.logTime.str(), "050000");
    EXPECT_EQ(a1.endTenths.str(), "180300");

    // The whole list is compared, so an extra dialog fails the test as much as a missing one. The
    // count comes first, then the range.
    EXPECT_EQ(rig.dialogs.texts(),
              (std::vector<std::string>{"Import complete---4 events", kImportedMonday5to7}));
    // Four events over three hours are saved in one write, so the file doesn't pass through a
    // half-imported state.
    EXPECT_EQ(rig.target.written, 1);
    EXPECT_TRUE(rig.import.trafficAssigned());
    // The slot at index kWeekSlots must not be used as a scratch place by the import, since it
    // would be saved with the week.
    EXPECT_TRUE(rig.readWeek()[kWeekSlots].isFree());
}

// A traffic log from a Windows-1252 system keeps its accented titles, and the week file, which
// older installations share, stores them in Windows-1252 too: one byte a character.
TEST(ScheduleImportAssign, Windows1252TitlesReachTheWeekFileInWindows1252) {
    ImportRig rig;
    rig.open({mondayLine("A1", "Caf\xE9 Luna", "30", "05", "00", "00"),
              mondayLine("A2", "\xC4rzte & Co", "30", "05", "10", "00")});
    rig.import.assign(ImportSender::Traffic);

    const std::string bytes = platform::readFile(rig.target.file).value_or("");
    // An ASSERT, because the offsets below index into these bytes and would reach past the end of
    // a short or missing file.
    ASSERT_EQ(bytes.size(), kSchedFileSize);
    const struct {
        int n;
        std::string stored; // the title's bytes in the file
        std::string text;   // as the program reads it back
    } cases[] = {{1, "Caf\xE9 Luna", "Caf\xC3\xA9 Luna"},
                 {2, "\xC4rzte & Co", "\xC3\x84rzte & Co"}};
    for (const auto& c : cases) {
        // schedSlot counts from 1 and the records lie back to back, so the offset of a record is
        // (slot - 1) * kSize. In the record, the title's length byte is at 20 and its text starts
        // at 21.
        const std::size_t at =
            static_cast<std::size_t>(schedSlot(kMonday, 5, c.n) - 1) * SchedRecord::kSize;
        const SchedRecord back = rig.readWeek().at(kMonday, 5, c.n);
        EXPECT_EQ(platform::trim(back.title.str()), c.text);
        // The length byte counts the characters; the bytes are the traffic system's own.
        EXPECT_EQ(static_cast<unsigned char>(bytes[at + 20]),
                  platform::utf8Length(back.title.str()));
        EXPECT_EQ(bytes.substr(at + 21, c.stored.size()), c.stored);
    }
}

// The marker is used up by the event after it and takes no slot of its own. Its own time of
// 06:20:00 is dropped: S2 keeps 06:30:00, and the flag doesn't carry on to S3.
TEST(ScheduleImportAssign, ATimedMarkerMakesTheNextEventTimedInItsPlace) {
    ImportRig rig;
    rig.open({mondayLine("A1", "Spot", "60", "06", "00", "00"),
              mondayLine("TIMD", "", "", "06", "20", "00"),
              mondayLine("S2", "Timed spot", "30", "06", "30", "00"),
              mondayLine("S3", "After", "30", "06", "31", "00")});
    rig.import.assign(ImportSender::Traffic);
    EXPECT_EQ(rig.carts(kMonday, 6), (std::vector<std::string>{"A1", "S2", "S3"}));
    const auto week = rig.readWeek();
    EXPECT_EQ(week.at(kMonday, 6, 2).timedFlag.str(), "T");
    EXPECT_EQ(week.at(kMonday, 6, 2).startText.str(), "06:30:00.0");
    EXPECT_EQ(week.at(kMonday, 6, 3).timedFlag.str(), "");
}

// A1 runs from 06:00:00 for 120 seconds, so A2 at 06:01:00 starts a minute before its end and gets
// the mark. A2 ends at 06:01:30, which leaves A3 at 06:10:00 clear.
TEST(ScheduleImportAssign, AnEventStartingBeforeThePreviousEndIsMarked) {
    ImportRig rig;
    rig.open({mondayLine("A1", "Long", "120", "06", "00", "00"),
              mondayLine("A2", "Overlaps", "30", "06", "01", "00"),
              mondayLine("A3", "Clear", "30", "06", "10", "00"),
              mondayLine("A4", "Next hour", "30", "07", "00", "00")});
    rig.import.assign(ImportSender::Traffic);
    const auto week = rig.readWeek();
    EXPECT_EQ(week.at(kMonday, 6, 1).importMark.str(), "");
    EXPECT_EQ(week.at(kMonday, 6, 2).importMark.str(), "X");
    EXPECT_EQ(week.at(kMonday, 6, 3).importMark.str(), "");
    EXPECT_EQ(week.at(kMonday, 7, 1).importMark.str(), "");

    // A generic log marks nothing.
    ImportRig generic;
    generic.open({mondayLine("A1", "Long", "120", "06", "00", "00"),
                  mondayLine("A2", "Overlaps", "30", "06", "01", "00")});
    generic.import.assign(ImportSender::Generic);
    EXPECT_EQ(generic.readWeek().at(kMonday, 6, 2).importMark.str(), "");
}

TEST(ScheduleImportAssign, AnHourTakesAHundredEventsAndBadLinesAreLeftOutAndCounted) {
    ImportRig rig;
    std::vector<std::string> lines;
    // Three lines a minute, at 0, 20 and 40 seconds. The last one, with k = 129, starts at
    // 09:43:00, so all 130 have valid times in the same hour and only the limit of the hour can
    // turn them away.
    for (int k = 0; k < 130; ++k) {
        // Twelve characters hold the longest int with its sign and the closing zero, so the text
        // can't be cut.
        char minute[12], second[12];
        std::snprintf(minute, sizeof minute, "%02d", k / 3);
        std::snprintf(second, sizeof second, "%02d", (k % 3) * 20);
        lines.push_back(
            mondayLine("C" + std::to_string(k + 1), "Spot", "10", "09", minute, second));
    }
    ImportLine noDate; // day of week "0": no hour of the week is its own
    noDate.cart = "NODATE";
    noDate.hour = "10";
    lines.push_back(noDate.text());
    // Hours run from 0 to 23 and minutes to 59. Together with NODATE this makes the three lines
    // that the closing message counts as not valid.
    lines.push_back(mondayLine("BADHOUR", "Spot", "10", "24", "00", "00"));
    lines.push_back(mondayLine("BADMIN", "Spot", "10", "10", "61", "00"));
    lines.push_back(mondayLine("D1", "Spot", "10", "10", "00", "00"));
    rig.open(lines);
    rig.import.assign(ImportSender::Traffic);

    const auto hour9 = rig.carts(kMonday, 9);
    // The first hundred in file order stay and the last 30 go. D1 in the next hour shows that a
    // full hour doesn't end the import, which makes 101 events in all.
    ASSERT_EQ(hour9.size(), 100u);
    EXPECT_EQ(hour9.front(), "C1");
    EXPECT_EQ(hour9.back(), "C100");
    EXPECT_EQ(rig.carts(kMonday, 10), (std::vector<std::string>{"D1"}));
    EXPECT_EQ(rig.readWeek().eventCount(), 101);
    EXPECT_TRUE(rig.shown("Import complete---101 events\n\r"
                          "3 lines left out: their date or time is not valid (see the event log)"
                          "\n\r30 lines left out: an hour holds 100 events at most"));
    // 33 lines are left out in total, 3 for their time and 30 for want of room.
    int logged = 0;
    for (const auto& e : rig.log.entries)
        logged += e.message.rfind("Import line left out", 0) == 0 ? 1 : 0;
    EXPECT_EQ(logged, 20); // one by one up to 20, then only counted
    EXPECT_TRUE(rig.shownStartingWith("IMPORTED:"));
}

TEST(ScheduleImportAssign, WithoutAReadableFirstOrSecondLineNothingIsImported) {
    ImportRig rig;
    // The rig comes with a week file, so value() finds one. Comparing all its bytes proves more
    // than the write counter does alone.
    const std::string before = platform::readFile(rig.target.file).value();
    ImportLine noDate;
    noDate.cart = "A1";
    // The third line is good, yet it can't save the import: only the first two are tried for the
    // day and hour to start from.
    rig.open({noDate.text(), noDate.text(), mondayLine("A3", "Spot", "10", "05", "00", "00")});
    rig.import.assign(ImportSender::Generic);
    EXPECT_TRUE(rig.shown("Error- please load a valid Kestrane import file !!!"));
    EXPECT_EQ(platform::readFile(rig.target.file).value(), before);
    EXPECT_EQ(rig.target.written, 0);

    // Line 1 alone is bad: line 2 gives the day and hour, line 1 is left out.
    ImportRig second;
    second.open({noDate.text(), mondayLine("A2", "Spot", "10", "05", "00", "00")});
    second.import.assign(ImportSender::Generic);
    EXPECT_TRUE(second.shown(
        "Error- line 1 has an incorrect day and hour field.  Will use line 2 instead!!!"));
    EXPECT_EQ(second.carts(kMonday, 5), (std::vector<std::string>{"A2"}));
}

TEST(ScheduleImportAssign, OneDateMessagePerFile) {
    ImportRig rig;
    // February 29 in a year that isn't a leap year: each field is in range by itself, and only the
    // calendar rules the date out. All three lines have it, but the user is told once, and the
    // record keeps an empty weekday.
    ImportLine leap;
    leap.cart = "A1";
    leap.month = "02";
    leap.day = "29";
    leap.year = "13";
    rig.open({leap.text(), leap.text(), leap.text()});
    int messages = 0;
    for (const auto& t : rig.dialogs.texts())
        messages += t == kImportDateMessage ? 1 : 0;
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(rig.import.records().at(1).dayOfWeek, "");
}

TEST(ScheduleImportAssign, AnUnreadableOrUnwritableWeekFileIsLeftAsItWas) {
    const auto lines = std::vector<std::string>{mondayLine("A1", "Spot", "30", "05", "00", "00"),
                                                mondayLine("A2", "Spot", "30", "05", "01", "00")};
    {
        ImportRig rig;
        // A week file that can't be read in full must not be taken for an empty week: saving over
        // it would destroy what is left of the schedule. The zero bytes must still be there
        // afterwards, unchanged.
        const std::string truncated(100000, '\0');
        testsupport::TempDataRoot::writeFile(rig.target.file, truncated);
        rig.open(lines);
        rig.import.assign(ImportSender::Traffic);
        EXPECT_EQ(platform::readFile(rig.target.file).value(), truncated);
        EXPECT_TRUE(rig.shownStartingWith("ERROR- the week schedule"));
        EXPECT_FALSE(rig.shownStartingWith("IMPORTED:"));
        EXPECT_FALSE(rig.shownStartingWith("Import complete---"));
        // A failed assign must not unlock the music merges, which need traffic in the week first.
        EXPECT_FALSE(rig.import.trafficAssigned());
    }
    {
        ImportRig rig;
        rig.open(lines);
        const std::string before = platform::readFile(rig.target.file).value();
        const fs::path folder = rig.target.file.parent_path();
        // Without the right to write into the folder no new file can be made in it, so a save that
        // goes through a temporary file fails. Reading still works, so the import gets as far as
        // the save.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        {
            // Root writes into a read-only folder: a file-size limit stops the write instead.
            std::optional<testsupport::FileSizeLimit> limit;
            if (::geteuid() == 0)
                limit.emplace(1000);
            rig.import.assign(ImportSender::Traffic);
        }
        // The rights come back before the checks, and the rig's folder can be removed again at the
        // end.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(platform::readFile(rig.target.file).value(), before);
        EXPECT_TRUE(rig.shownStartingWith("ERROR- the week schedule could not be saved"));
        EXPECT_FALSE(rig.shownStartingWith("IMPORTED:"));
        EXPECT_FALSE(rig.shownStartingWith("Import complete---"));
        EXPECT_EQ(rig.target.written, 0);
        // A failed save has to take its temporary file with it.
        for (const auto& name : platform::listRegularFiles(folder))
            EXPECT_FALSE(platform::isAtomicWriteTemporary(name)) << name;
    }
}

// --- music merges -----------------------------------------------------------------------------

// Monday 6am of type "E" with spots at 06:10:00 and 06:30:00, songs of five minutes in
// categories 4, 5 and 6.
struct MusicHour {
    MusicHour() {
        rig.air.set(airSchedIndex(kMonday, 6), "E", "");
        for (int c : {4, 5, 6})
            rig.songs.addSongs(c, 3);
        rig.open({mondayLine("S1", "Spot", "60", "06", "10", "00"),
                  mondayLine("S2", "Spot", "60", "06", "30", "00")});
        rig.import.assign(ImportSender::Traffic);
        // The dialogs of the assign are dropped, so what a test finds afterwards comes from its
        // merge. The write counter is not reset and stands at 1.
        rig.dialogs.shown.clear();
    }
    ImportRig rig;
};

TEST(ScheduleImportMerge, AutoMusicCyclesTheHourTypesCategoriesAroundTheTraffic) {
    MusicHour m;
    m.rig.import.mergeAutoMusic();
    // 06:00 to 06:10 two songs, the spot, then songs again from the first category until the
    // next spot's time has passed, the spot, and songs until 60:00 + 300 s.
    const auto picked = m.rig.songs.picked;
    // Songs last 300 seconds and spots 60. Two songs reach 06:10, S1 ends at 06:11, and four more
    // songs reach 06:31, past the time of S2. That is six picks before the second spot, after
    // which the cycle starts over.
    ASSERT_GE(picked.size(), 8u);
    EXPECT_EQ(std::vector<int>(picked.begin(), picked.begin() + 6),
              (std::vector<int>{4, 5, 4, 5, 6, 4}));
    EXPECT_EQ(picked[6], 4); // back to the first after the second spot
    for (std::size_t k = 7; k < picked.size(); ++k)
        EXPECT_EQ(picked[k], 4 + static_cast<int>((k - 6) % 3)) << k;

    const auto carts = m.rig.carts(kMonday, 6);
    ASSERT_GE(carts.size(), 8u);
    // The slots follow from the picks: two songs, S1 in the third slot, four songs, S2 in the
    // eighth.
    EXPECT_EQ(carts[2], "S1");
    EXPECT_EQ(carts[7], "S2");
    const auto week = m.rig.readWeek();
    // The lengths are summed in tenths from the start of the hour. The limit is 3600 + 300
    // seconds, or 39000 tenths: the sum must reach it, but not before the last song, so exactly
    // one song crosses it. With five-minute songs the sum goes from 37200 to 40200.
    int fill = 0;
    int beforeLast = 0;
    for (int n = 1; n <= static_cast<int>(carts.size()); ++n) {
        beforeLast = fill;
        fill += std::stoi(week.at(kMonday, 6, n).runTenths.str());
    }
    EXPECT_GE(fill, 36000 + 3000);
    EXPECT_LT(beforeLast, 36000 + 3000);
    EXPECT_TRUE(m.rig.shown("Music Merge complete---" + std::to_string(picked.size()) + " events"));
    EXPECT_TRUE(week[kWeekSlots].isFree()) << "music is built in a record of its own";
    // One write by the assign in MusicHour and one by the merge.
    EXPECT_EQ(m.rig.target.written, 2);
}

TEST(ScheduleImportMerge, AnHourWithoutSongsInItsTypeIsLeftWithAMessage) {
    MusicHour m;
    // Replaces the type set by MusicHour. The songs of categories 4, 5 and 6 are still there, but
    // none belongs to this type, so the merge must not fall back on them.
    m.rig.air.set(airSchedIndex(kMonday, 6), "M", "");
    m.rig.import.mergeAutoMusic();
    EXPECT_TRUE(m.rig.shown("Can NOT assign music to this hour  (6 hour).   There are no songs "
                            "in the type  \"M\"  music group"));
    EXPECT_TRUE(m.rig.shown("Music could not be merged!"));
    EXPECT_EQ(m.rig.carts(kMonday, 6), (std::vector<std::string>{"S1", "S2"}));
}

TEST(ScheduleImportMerge, ATemplateCategoryWithoutSongsKeepsTheSpotsAfterIt) {
    MusicHour m;
    // Monday 6am is hour 7 of the template names: a song of category 4, then one of the empty
    // category 9.
    testsupport::TempDataRoot::writeFile(m.rig.root / "KestraneMusicHour" / "Morning [2-7].txt",
                                         "3  SONG4\r\n3  SONG9\r\n");
    m.rig.import.mergeTemplateMusic();
    // The template starts again after each spot; each empty pick moves on to the next spot,
    // and after the last one the hour ends.
    EXPECT_EQ(m.rig.carts(kMonday, 6),
              (std::vector<std::string>{"M4-1", "S1", "M4-2", "S2", "M4-3"}));
    bool loggedGap = false;
    for (const auto& e : m.rig.log.entries)
        loggedGap = loggedGap || e.message.rfind("No song for category \"9\"", 0) == 0;
    EXPECT_TRUE(loggedGap);
}

// The hour in a template's name counts from 1, so 1am is [1-2] and [1-1] is midnight. Both files
// exist and lead to different categories: a merge that took the hour as it stands would pick from
// category 8.
TEST(ScheduleImportMerge, SundayOneAmUsesItsOwnTemplate) {
    ImportRig rig;
    rig.songs.addSongs(7, 2);
    rig.songs.addSongs(8, 2);
    ImportLine sunday;
    sunday.cart = "S1";
    sunday.run = "60";
    sunday.month = "03";
    sunday.day = "15";
    sunday.year = "26";
    sunday.hour = "01";
    sunday.minute = "30";
    sunday.second = "00";
    rig.open({sunday.text(), sunday.text()});
    rig.import.assign(ImportSender::Traffic);
    testsupport::TempDataRoot::writeFile(rig.root / "KestraneMusicHour" / "Night [1-1].txt",
                                         "3  SONG8\r\n");
    testsupport::TempDataRoot::writeFile(rig.root / "KestraneMusicHour" / "Night [1-2].txt",
                                         "3  SONG7\r\n");
    rig.import.mergeTemplateMusic();
    ASSERT_FALSE(rig.songs.picked.empty());
    for (int c : rig.songs.picked)
        EXPECT_EQ(c, 7);
}

TEST(ScheduleImportMerge, TheTimeOrderedMergePlacesEachLineOnce) {
    MusicHour m;
    auto music = [](const std::string& cart, const std::string& minute) {
        return mondayLine(cart, "Song", "180", "06", minute, "00", "3 ");
    };
    // No two events share a start time, so there is one right order: S1 at 06:10 falls between M2
    // and M3, and S2 at 06:30 between M3 and M4.
    m.rig.open({music("M1", "00"), music("M2", "05"), music("M3", "20"), music("M4", "40"),
                music("M5", "50")});
    ASSERT_EQ(m.rig.import.fileType(), "Music File");
    m.rig.import.MergeMusicByTime();
    EXPECT_EQ(m.rig.carts(kMonday, 6),
              (std::vector<std::string>{"M1", "M2", "S1", "M3", "S2", "M4", "M5"}));
    EXPECT_TRUE(m.rig.shown("IMPORTED:  5 events\n\r\n\r  Start Day: Monday\n\r  Start Hour:  "
                            "6am\n\r  End Day:  Monday\n\r  End Hour:  6am\n\r\n\r"));
    // The same lines are still loaded, but each has been placed. A second run adds nothing and
    // reports 0 events, where otherwise each song would be in the hour twice.
    m.rig.import.MergeMusicByTime();
    EXPECT_EQ(m.rig.carts(kMonday, 6),
              (std::vector<std::string>{"M1", "M2", "S1", "M3", "S2", "M4", "M5"}));
    EXPECT_TRUE(m.rig.shownStartingWith("IMPORTED:  0 events"));
}

// A week file that cannot be written: the merge says so, the file stays as it was and the lines
// are still there for the next try.
TEST(ScheduleImportMerge, TheTimeOrderedMergeReportsAWeekItCouldNotSave) {
    MusicHour m;
    m.rig.open({mondayLine("M1", "Song", "180", "06", "00", "00", "3 "),
                mondayLine("M2", "Song", "180", "06", "20", "00", "3 ")});
    const std::string before = platform::readFile(m.rig.target.file).value();
    // The assign in MusicHour has already written once, so the counter is compared with this value
    // and not with 0.
    const int writtenBefore = m.rig.target.written;
    const fs::path folder = m.rig.target.file.parent_path();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Root writes into a read-only folder: a file-size limit stops the write instead.
        std::optional<testsupport::FileSizeLimit> limit;
        if (::geteuid() == 0)
            limit.emplace(1000);
        m.rig.import.MergeMusicByTime();
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(platform::readFile(m.rig.target.file).value(), before);
    EXPECT_TRUE(m.rig.shownStartingWith("Error saving Schedule to disk\n\r"));
    EXPECT_FALSE(m.rig.shownStartingWith("IMPORTED:"));
    EXPECT_EQ(m.rig.target.written, writtenBefore);

    // A line may count as placed only once the week is on disk. If the failed run had marked the
    // two lines, this one would import 0 events and the songs would be lost.
    m.rig.import.MergeMusicByTime();
    EXPECT_EQ(m.rig.carts(kMonday, 6), (std::vector<std::string>{"M1", "S1", "M2", "S2"}));
    EXPECT_TRUE(m.rig.shownStartingWith("IMPORTED:  2 events"));
}

TEST(ScheduleImportMerge, TheTimeOrderedMergeKeepsTrafficInAFullHour) {
    ImportRig rig;
    WeekSchedule week;
    for (int n = 1; n <= 98; ++n)
        week.at(kMonday, 6, n) = weekEvent("T" + std::to_string(n), 216000 + n * 300, 300);
    rig.writeWeek(week);
    rig.open({mondayLine("S1", "Spot", "60", "06", "10", "00"),
              mondayLine("S2", "Spot", "60", "06", "30", "00")});
    // The assign clears the hour, including the 98 events written above, so the traffic has to be
    // put back afterwards. Slots 1 and 2 keep the spots and slots 3 to 98 are filled at 216000 +
    // 36000 - 100 = 251900, which is 06:59:50.
    rig.import.assign(ImportSender::Generic); // the hour now holds the two spots only
    week = rig.readWeek();
    for (int n = 3; n <= 98; ++n)
        week.at(kMonday, 6, n) = weekEvent("T" + std::to_string(n), 216000 + 36000 - 100, 10);
    rig.writeWeek(week); // 98 traffic events again
    // The songs start from 06:01 to 06:05, before all the traffic. Put in by time alone, they
    // would push the last traffic events out of the hour, yet with 98 slots taken only two songs
    // may go in and three are dropped.
    std::vector<std::string> music;
    for (int k = 1; k <= 5; ++k)
        music.push_back(mondayLine("M" + std::to_string(k), "Song", "180", "06",
                                   "0" + std::to_string(k), "00", "3 "));
    rig.open(music);
    rig.import.MergeMusicByTime();
    const auto carts = rig.carts(kMonday, 6);
    ASSERT_EQ(carts.size(), 100u);
    EXPECT_EQ(
        std::count_if(carts.begin(), carts.end(), [](const std::string& c) { return c[0] == 'M'; }),
        2);
    // S2 and T98 stand for the traffic most at risk, the later spot and the last slot of the hour.
    EXPECT_EQ(std::count(carts.begin(), carts.end(), "S2"), 1);
    EXPECT_EQ(std::count(carts.begin(), carts.end(), "T98"), 1);
    EXPECT_TRUE(rig.shownStartingWith("IMPORTED:  2 events"));
    EXPECT_TRUE(rig.dialogs.texts().back().find("3 music lines dropped") != std::string::npos);
}

TEST(ScheduleImportMerge, TheSequentialMergeUsesEachHoursOwnLinesAndSkipsCommandWords) {
    MusicHour m;
    auto music = [](const std::string& cart, const std::string& hour, const std::string& minute) {
        return mondayLine(cart, "Song", "300", hour, minute, "00", "3 ");
    };
    // The minutes of the lines don't count here, only their order and hour: M2 says 06:02 but
    // follows the end of M1 at 06:05. NOTE lies between them to show that a command word is
    // skipped without ending the run of songs.
    m.rig.open({music("M1", "06", "00"), music("NOTE", "06", "01"), music("M2", "06", "02"),
                music("N1", "07", "00"), music("N2", "07", "05")});
    m.rig.import.MergeMusicSequential();
    // 06:00 two songs of five minutes fill up to 06:10 (the note places nothing); the hour has
    // no more lines of its own: the spots follow, and hour 7's lines stay in hour 7.
    EXPECT_EQ(m.rig.carts(kMonday, 6), (std::vector<std::string>{"M1", "M2", "S1", "S2"}));
    EXPECT_EQ(m.rig.carts(kMonday, 7), (std::vector<std::string>{"N1", "N2"}));
    // M1, M2, N1 and N2; the note is not counted.
    EXPECT_TRUE(m.rig.shown("4 music events imported"));
}

// A line whose minute cannot be (09:75:04) is left out of every operation alike: counted in
// its closing message and logged under its line of the file, which a line without a cart
// before it moves away from its row in the list.
TEST(ScheduleImportLeftOut, EveryOperationCountsAndLogsABadTimeByItsFileLine) {
    const std::string header = " 3" + std::string(60, ' '); // no cart: never a list row
    auto line = [](const std::string& cart, const std::string& minute, const char* type) {
        // Only the bad line gets 04 as its seconds, so that the log entry can be matched to it by
        // its full time.
        return mondayLine(cart, "Song", "300", "06", minute, minute == "75" ? "04" : "00", type);
    };
    const std::string counted =
        "1 lines left out: their date or time is not valid (see the event log)";
    const struct {
        const char* operation;
        const char* type;
        // A plain function pointer is enough, as the lambdas capture nothing and get the rig
        // passed in.
        void (*run)(ImportRig&);
        std::string closing;
    } cases[] = {
        {"Assign Generic", " 2", [](ImportRig& r) { r.import.assign(ImportSender::Generic); },
         "Import complete---2 events\n\r" + counted},
        {"sequential merge", "3 ", [](ImportRig& r) { r.import.MergeMusicSequential(); },
         "2 music events imported\n\r" + counted},
        {"merge by time", "3 ", [](ImportRig& r) { r.import.MergeMusicByTime(); },
         "IMPORTED:  2 events\n\r\n\r  Start Day: Monday\n\r  Start Hour:  6am\n\r  End Day:  "
         "Monday\n\r  End Hour:  6am\n\r\n\r" +
             counted + "\n\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        MusicHour m;
        m.rig.open({header, line("M1", "00", c.type), line("BAD", "75", c.type),
                    line("M2", "05", c.type)});
        ASSERT_EQ(m.rig.import.lines().size(), 3u);
        EXPECT_EQ(m.rig.import.fileLineOf(1), 3);
        // Entries made while assigning the traffic or opening the file are dropped, so a match
        // below can only come from the operation.
        m.rig.log.entries.clear();
        c.run(m.rig);
        EXPECT_TRUE(m.rig.shown(c.closing))
            << (m.rig.dialogs.texts().empty() ? "" : m.rig.dialogs.texts().back());
        bool logged = false;
        for (const auto& e : m.rig.log.entries)
            logged |= e.title == "Line 3" &&
                      e.message == "Import line left out: date or time not valid (day \"2\", "
                                   "06:75:04)";
        EXPECT_TRUE(logged) << "named by its line of the file";
        const auto carts = m.rig.carts(kMonday, 6);
        // The bad line is gone, but the good one after it still arrives: a line left out doesn't
        // stop the rest.
        EXPECT_EQ(std::count(carts.begin(), carts.end(), "BAD"), 0);
        EXPECT_EQ(std::count(carts.begin(), carts.end(), "M2"), 1);
    }
}

// A log saved with a UTF-8 byte-order mark imports its first line like every other.
TEST(ScheduleImportAssign, AByteOrderMarkLeavesTheFirstLineWhole) {
    ImportRig rig;
    const std::string text = "\xEF\xBB\xBF" + mondayLine("A1", "Spot", "30", "05", "00", "00") +
                             "\r\n" + mondayLine("A2", "Spot", "30", "05", "01", "00") + "\r\n";
    testsupport::TempDataRoot::writeFile(rig.root / "Traffic" / "marked.txt", text);
    rig.import.openFile(rig.root / "Traffic" / "marked.txt");
    EXPECT_EQ(rig.import.fileType(), "Traffic File");
    rig.import.assign(ImportSender::Traffic);
    EXPECT_FALSE(rig.shownStartingWith("Error- line 1"));
    EXPECT_EQ(rig.carts(kMonday, 5), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_TRUE(rig.shown("Import complete---2 events"));
}

TEST(ScheduleImportMerge, MergesAskForTheirOrderAndTheirFiles) {
    MusicHour m;
    m.rig.import.MergeMusicSequential(); // the opened file is the traffic log
    EXPECT_TRUE(m.rig.shown("This is not a Music file"));
    ImportRig fresh;
    fresh.import.mergeAutoMusic();
    EXPECT_TRUE(
        fresh.shown("A traffic file must be assigned (imported) before Music can be merged"));
    // A grid hour works without a traffic log. The target supplies the day and hour, and the merge
    // itself leaves the state as if traffic had been assigned, which is checked below.
    fresh.target.day = kMonday;
    fresh.target.hour = 6;
    fresh.air.set(airSchedIndex(kMonday, 6), "4", "");
    // Two songs have to fill thirteen places, so the picks must be able to repeat.
    fresh.songs.addSongs(4, 2);
    fresh.import.mergeGridHour();
    EXPECT_EQ(fresh.target.offers, 1);
    EXPECT_TRUE(fresh.import.trafficAssigned());
    // An hour without traffic fills from its start up to 60:00 + 300 s: thirteen songs.
    const auto carts = fresh.carts(kMonday, 6);
    // 3900 seconds divided by 300 is 13 with nothing left over, so a limit that is off by one song
    // shows up here.
    EXPECT_EQ(carts.size(), 13u);
    for (const auto& c : carts)
        EXPECT_EQ(c.substr(0, 3), "M4-") << c;
    EXPECT_EQ(fresh.target.written, 1);
}

} // namespace
