/*
 * Checks the report of played music over a range of dates, from the binary log records to the
 * finished text lines. play builds a record, writeLog stores records oldest first in a temporary
 * file, and GetBMIReport walks that file from its end, so lines come out newest first. The walk
 * stops at the first record older than the start date, which relies on the log being in time
 * order. The range is given as month/day/year text with two digits each, which reportDateDay turns
 * into day numbers.
 */
#include "main/automation/MusicLogReport.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::automation;

// Fills the two-digit text fields and dateTime from the same arguments, so the printed time and
// the time compared with the range agree. The year 2014 is stored as "14" through v % 100.
MusicPlayRecord play(int year, int month, int day, int h, int m, int s, const char* title,
                     const char* text) {
    MusicPlayRecord r;
    r.cart = "1000";
    r.type = "M";
    r.title = title;
    r.text = text;
    char buf[8];
    auto two = [&](int v) {
        std::snprintf(buf, sizeof buf, "%02d", v % 100);
        return std::string(buf);
    };
    r.month = two(month);
    r.day = two(day);
    r.year = two(year);
    r.hour = two(h);
    r.minute = two(m);
    r.second = two(s);
    r.dateTime = dateTimeAsDays({year, month, day, h, m, s});
    return r;
}

// The records oldest first, as the music log appends them, and `tail` stray bytes after them.
fs::path writeLog(const fs::path& folder, const std::vector<MusicPlayRecord>& records,
                  std::size_t tail = 0) {
    std::string bytes;
    for (const auto& r : records) {
        std::array<char, MusicPlayRecord::kSize> out{};
        writeMusicPlayRecord(r, out);
        // The length is passed explicitly, because a record may hold zero bytes that would end a
        // plain C string early.
        bytes.append(out.data(), out.size());
    }
    bytes.append(tail, 'x');
    fs::create_directories(folder);
    const fs::path file = folder / "MusicArtistLog";
    // EXPECT is used since an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(platform::atomicWrite(file, bytes));
    return file;
}

TEST(MusicLogReport, LineIsByteForByte) {
    const auto r = play(2014, 3, 5, 7, 8, 9, "Song Title", "The Band [12]");
    // The text is cut at its first "[", and the blank before the bracket stays. Without a bracket
    // the whole text is printed, including its trailing blank.
    EXPECT_EQ(musicReportLine(r), "03/05/14  07:08:09  Song Title                      The Band ");
    const auto plain = play(2014, 3, 5, 7, 8, 9, "T", "No Brackets ");
    EXPECT_EQ(musicReportLine(plain),
              "03/05/14  07:08:09  T                               No Brackets ");
}

TEST(MusicLogReport, RangeEdgesNewestFirst) {
    testsupport::TempDataRoot root;
    const auto file = writeLog(root.path(), {
                                                play(2014, 2, 26, 23, 59, 59, "Too Early", "A"),
                                                play(2014, 2, 27, 0, 0, 0, "Start Edge", "A"),
                                                play(2014, 3, 5, 12, 0, 0, "Middle", "A"),
                                                play(2014, 3, 6, 0, 0, 0, "End Edge", "A"),
                                                play(2014, 3, 6, 0, 0, 1, "Too Late", "A"),
                                            });
    // The end date covers its whole day up to and including the next midnight: 03/06 00:00:00 is
    // listed and one second later is not. The start date begins at its own midnight, also
    // included.
    const auto r = GetBMIReport(file, "02/27/14", "03/05/14");
    EXPECT_TRUE(r.error.empty());
    ASSERT_EQ(r.lines.size(), 3u);
    // Date and time are 8 characters each with two blanks after each, so the title starts at 8 + 2
    // + 8 + 2 = 20.
    EXPECT_EQ(r.lines[0].substr(20, 8), "End Edge");
    EXPECT_EQ(r.lines[1].substr(20, 6), "Middle");
    EXPECT_EQ(r.lines[2].substr(20, 10), "Start Edge");
    EXPECT_EQ(songCountText(r.lines.size()), "No of Songs: 3");
}

TEST(MusicLogReport, OlderRecordOutOfOrderEndsTheWalk) {
    testsupport::TempDataRoot root;
    const auto file = writeLog(root.path(), {
                                                play(2014, 3, 2, 10, 0, 0, "Hidden", "A"),
                                                play(2014, 2, 1, 10, 0, 0, "Stray Old", "A"),
                                                play(2014, 3, 3, 10, 0, 0, "Shown", "A"),
                                            });
    // From the end, "Shown" is in range, then "Stray Old" of 02/01 lies before the start and stops
    // the walk. "Hidden" of 03/02 is in range but is not reached.
    const auto r = GetBMIReport(file, "03/01/14", "03/05/14");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].substr(20, 5), "Shown");
}

TEST(MusicLogReport, OnlyWholeRecordsAreRead) {
    testsupport::TempDataRoot root;
    // 139 stray bytes are one short of a 140-byte record. The walk must place records by counting
    // from the start of the file; stepping back from its last byte would read a shifted record.
    const auto file = writeLog(root.path(), {play(2014, 3, 3, 10, 0, 0, "Whole", "A")}, 139);
    const auto r = GetBMIReport(file, "03/01/14", "03/05/14");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].substr(20, 5), "Whole");
}

TEST(MusicLogReport, MissingFileIsFindSongError) {
    testsupport::TempDataRoot root;
    const auto r = GetBMIReport(root.path() / "nothing", "03/01/14", "03/05/14");
    EXPECT_EQ(r.error, "Find song error");
    EXPECT_TRUE(r.lines.empty());
}

TEST(MusicLogReport, DatesAreFixedMonthDayYear) {
    struct Case {
        const char* text;
        std::optional<std::array<int, 3>> ymd;
    };
    // Two-digit years turn over between 90 and 91: 91 is 1991, while 90 is 2090. The form is
    // strict, so "3/5/14" without leading zeros fails, and the day must exist: 02/29 passes in
    // 2016 but not in 2015.
    const std::vector<Case> cases = {
        {"03/05/14", std::array{2014, 3, 5}},
        {"12/31/99", std::array{1999, 12, 31}},
        {"01/01/91", std::array{1991, 1, 1}},
        {"01/01/90", std::array{2090, 1, 1}},
        {"02/29/16", std::array{2016, 2, 29}},
        {"02/29/15", std::nullopt},
        {"00/00/00", std::nullopt},
        {"13/01/14", std::nullopt},
        {"3/5/14", std::nullopt},
        {"05.03.14", std::nullopt},
        {"", std::nullopt},
        {"ab/cd/ef", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto day = reportDateDay(c.text);
        if (!c.ymd) {
            EXPECT_FALSE(day) << c.text;
            continue;
        }
        const auto& [y, m, d] = *c.ymd;
        ASSERT_TRUE(day) << c.text;
        // At midnight dateTimeAsDays is a whole number, so the cast drops nothing.
        EXPECT_EQ(*day, static_cast<int>(dateTimeAsDays({y, m, d, 0, 0, 0}))) << c.text;
        EXPECT_EQ(reportDateText(*day), c.text);
    }
}

TEST(MusicLogReport, UnreadableStartDateMakesBothDatesZero) {
    testsupport::TempDataRoot root;
    // This play of 03/03/14 lies before the readable end date, so if an unreadable start zeroed
    // the start alone, it would be listed.
    const auto file = writeLog(root.path(), {play(2014, 3, 3, 10, 0, 0, "Any", "A")});
    // Start day 0 and end day 0: everything after 31 December 1899 is later than the end.
    EXPECT_TRUE(GetBMIReport(file, "00/00/00", "03/05/14").lines.empty());
    // An unreadable end date alone: day 0 as the end, nothing listed.
    EXPECT_TRUE(GetBMIReport(file, "03/01/14", "xx").lines.empty());
}

TEST(MusicLogReport, MissingLogMessage) {
    // The caller passes the data root; the message adds the setup folder itself.
    const std::string m = missingMusicArtistLogMessage("/data/Ombrix");
    EXPECT_EQ(m, "MESSAGE\n\r\n\rThe MusicArtistLog file does not exist at \n\r"
                 "/data/Ombrix/KestraneSetup\n\r\n\rTo load the report, go to the MUSIC LOGS\n\r"
                 "menu and select FIND MUSICARTISTLOG. Then\n\rbrowse to the MusicArtistLog "
                 "file.\n\r\n\r");
}

} // namespace
