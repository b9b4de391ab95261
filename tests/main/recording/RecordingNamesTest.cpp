#include "main/recording/RecordingNames.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::recording;
using kestrane::library::Directory;

TEST(RecordingNames, RunTimesAreMinutesWithinTheHourAndAnHourIsTheLongest) {
    struct Case {
        std::int64_t tenths;
        const char* name;
        const char* entry;
    } const cases[] = {
        {0, "00_00_0", "00:00.0"},
        {300, "00_30_0", "00:30.0"},
        {3000, "05_00_0", "05:00.0"},
        {35989, "59_58_9", "59:58.9"},
        // An hour and more is not wrapped to its minutes: a 75-minute feed named 15_00_0 would
        // be cut at 15 minutes when it plays.
        {35999, "59_59_9", "59:59.9"},
        {36000, "59_59_9", "59:59.9"},
        {45000, "59_59_9", "59:59.9"},
        {-1, "00_00_0", "00:00.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        EXPECT_EQ(recordRuntimeText(c.tenths), c.name);
        EXPECT_EQ(recordRuntimeEntry(c.tenths), c.entry);
    }
}

TEST(RecordingNames, MakeNolvoFilenameTrimsAndFillsBlanks) {
    struct Case {
        const char* cart;
        const char* title;
        const char* type;
        const char* expected;
    } const cases[] = {
        {"NEWS1", "Noon feed", "O",
         "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+05_00_0+.wav"},
        {" NEWS1 ", "  Noon feed  ", " O ",
         "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+05_00_0+.wav"},
        {"AB12", "   ", "", "AB12+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+05_00_0+.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeNolvoFilename(c.cart, c.title, c.type, "05_00_0"), c.expected);
}

TEST(RecordingNames, ARecordingOfALibraryCartKeepsItsDataWhateverTheCase) {
    Directory directory(10);
    directory[1].Cart = "ZZ1";
    directory[1].Path = "/lib/ZZ1+Other+x+01.0+02.0+M+01_01_2020+01_01_2030+0+03_00_0+.wav";
    directory[2].Cart = "ab12";
    directory[2].Path =
        "/lib/ab12+Old title+Artist[12]+05.5+03.0+M+02_14_2021+06_30_2031+0+04_00_0+.wav";
    directory.DirectoryCount = 2;

    trrecord r;
    r.cart = "AB12";
    r.title = "New take";
    r.type = "S";
    // Text with its categories, intro, extro and dates come from the cart; title, type and the
    // run time from the recording.
    EXPECT_EQ(ConvertTRRecordToNolvofilename(r, 300, directory),
              "AB12+New take+Artist[12]+05.5+03.0+S+02_14_2021+06_30_2031+0+00_30_0+.wav");

    r.cart = "NEW9";
    r.title = "";
    r.type = "";
    EXPECT_EQ(ConvertTRRecordToNolvofilename(r, 36000, directory),
              "NEW9+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+59_59_9+.wav");
}

TEST(RecordingNames, DatesAreMonthDayYear) {
    EXPECT_EQ(DatetimeintToNolvoDate(36891), "12_31_2000");
    EXPECT_EQ(DatetimeintToNolvoDate(73050), "12_31_2099");
    EXPECT_EQ(DatetimeintToNolvoDate(46098), "03_17_2026");
    EXPECT_EQ(DatetimeintToNolvoDate(99999999), "12_31_2000") << "no date falls back";
}

TEST(RecordingNames, TheQueuedEntryIsTheFileWrittenWithItsRecordedRunTime) {
    const auto e = recordedEntry(
        "/lib/AB12+New take+Artist[12]+05.5+03.0+S+02_14_2021+06_30_2031+0+00_30_0+.wav", 301);
    EXPECT_EQ(e.Path.str(),
              "/lib/AB12+New take+Artist[12]+05.5+03.0+S+02_14_2021+06_30_2031+0+00_30_0+.wav");
    EXPECT_EQ(e.Cart.str(), "AB12");
    EXPECT_EQ(e.Title.str(), "New take");
    EXPECT_EQ(e.Text.str(), "Artist[12]");
    EXPECT_EQ(e.Intro.str(), "05.5");
    EXPECT_EQ(e.Type.str(), "S");
    EXPECT_EQ(e.Runtime.str(), "00:30.1");
    EXPECT_EQ(e.StartDate.str(), "44241");
}

} // namespace

// The path limit of recordings is counted as the station spells the path, with its data root
// "C:\Velmora\Ombrix" (17 characters), whatever folder the data root is on this PC: a root of
// 5 or of 90 characters, with a blank and a non-ASCII letter, counts alike. Characters are
// counted, not bytes; a path outside the data root counts as it stands.
TEST(RecordingNames, PathsAreMeasuredAsTheStationSpellsThem) {
    const std::string deep =
        "/tmp/deep folder \xC3\xA9/" + std::string(50, 'x') + "/drive/Velmora/Ombrix";
    struct Case {
        const char* name;
        std::string root;
        std::string path;
        std::size_t chars;
    };
    const std::string take =
        "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+00_30_0+.wav";
    const Case cases[] = {
        {"a short root", "/srv/o", "/srv/o/Library/" + take, 17 + 9 + take.size()},
        {"a deep root", deep, deep + "/Library/" + take, 17 + 9 + take.size()},
        {"the root with a trailing separator", deep + "/", deep + "/Library/" + take,
         17 + 9 + take.size()},
        {"a liner folder", deep, deep + "/Liners/Jock5Liner2/" + take, 17 + 20 + take.size()},
        {"a non-ASCII title counts its characters", deep, deep + "/Library/N+Caf\xC3\xA9+.wav",
         17 + 9 + 11},
        {"outside the root", deep, "/elsewhere/" + take, 11 + take.size()},
        {"a folder that only begins like the root", "/srv/o", "/srv/other/" + take,
         11 + take.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stationPathChars(c.path, c.root), c.chars);
    }
}
