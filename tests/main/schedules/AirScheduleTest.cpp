/*
 * Checks the week's table of hour types: numbering its 168 hours, wording a type, saving and
 * loading two text files, editing by key and acting on the hour that has come. Fixture tests fill
 * the table through set, typeKey or LoadAirSchedule, then may hand TestForAndSetupAirSchedHour a
 * clock time; that call updates the satellite state passed in and returns the texts to display.
 * The satellite numbers travel inside the description as (jock/source/variance), so what a typed S
 * writes there is what the hour change later reads back.
 */
#include "main/schedules/AirSchedule.h"

#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace ks = kestrane::schedules;

// Takes 1 for Sunday up to 7 for Saturday, which gives 3 to 9 March, so the date and the weekday
// agree. Fields not set here stay zero.
platform::CivilTime at(int dayOfWeek, int hour) {
    platform::CivilTime t{};
    t.year = 2024;
    t.month = 3;
    t.day = 2 + dayOfWeek; // 3 March 2024 was a Sunday
    t.dayOfWeek = dayOfWeek;
    t.hour = hour;
    return t;
}

// The music scheduling's category names memo.
struct MemoNames final : ks::MusicCategoryNames {
    std::vector<std::string> lines;
    std::vector<std::string> musicNames() const override { return lines; }
};

// The schedule is built from the folder, the log and the memo, so those must stay declared above
// it. Nothing is loaded here: a test starts with an untouched table and loads or sets what it
// needs.
class AirScheduleTest : public ::testing::Test {
protected:
    AirScheduleTest() : air(root.dataRoot(), memo, log) {
        fs::create_directories(root.dataRoot() / "KestraneSetup");
    }
    fs::path setup(const char* name) const { return root.dataRoot() / "KestraneSetup" / name; }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    MemoNames memo;
    ks::AirSchedule air;
    ks::SatelliteState sat;
    ks::SatelliteFields fields;
};

TEST(AirSchedRows, SundayMidnightIsRowOneSaturdayElevenIsRow168) {
    // The row is (day - 1) * 24 + hour + 1, with days from 1 and hours from 0: Saturday 23 h is 6
    // * 24 + 23 + 1 = 168.
    EXPECT_EQ(ks::airSchedIndex(1, 0), 1);
    EXPECT_EQ(ks::airSchedIndex(1, 23), 24);
    EXPECT_EQ(ks::airSchedIndex(2, 0), 25);
    EXPECT_EQ(ks::airSchedIndex(7, 23), 168);
}

TEST(AirSchedDescription, HourTypesTable) {
    const std::vector<std::string> names{"Gold",   "Recurrent", "Current", "Power",
                                         "Oldies", "Cat zero",  "Cat one"};
    const struct {
        const char* type;
        const char* description;
    } cases[] = {
        {"", "Hour type not assigned"},
        {"?", "Hour type not assigned"},
        {"m", "Hour type not assigned"}, // types are stored upper-case
        {"M", "Manual"},
        {"L", "Live"},
        {"A", "Automated"},
        {"ABC", "Automated"}, // only the first character counts
        {"B", "Music"},
        {"C", "Music"},
        {"S", "Satellite"},
        {"D", "Type D Music hour (Gold)"},
        {"H", "Type H Music hour (Oldies)"},
        {"1", "Type 1 Music hour (Cat one)"},
        {"2", "Type 2 Music hour"}, // the memo has no such line
        {"Z", "Type Z Music hour"},
        {"U", "Type U Music hour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ks::GetAirSchedDescription(c.type, names), c.description) << c.type;
    EXPECT_EQ(ks::GetAirSchedDescription("S", {}), "Satellite");
    // With 30 lines the letters after H find a name too; the same kind of type goes without one
    // when the list is short.
    EXPECT_EQ(ks::GetAirSchedDescription("T", std::vector<std::string>(30, "x")),
              "Type T Music hour (x)");
}

TEST_F(AirScheduleTest, FilesRoundTripAndEmptyEntriesAreWrittenAsBlanks) {
    air.set(1, "A", "Automated");
    air.set(ks::airSchedIndex(7, 23), "S", "Satellite: (05/03/00)");
    ASSERT_TRUE(air.SaveAirSchedule());

    const auto types = platform::readFile(setup("AirSched.txt"));
    ASSERT_TRUE(types.has_value());
    // Hour 2 was never set, yet it takes up a line of its own holding one blank.
    EXPECT_EQ(types->substr(0, 6), "A\r\n \r\n");
    // Three bytes an hour, one type character plus CR and LF, make 504. Later hours are found by
    // counting lines, so no hour may be skipped.
    EXPECT_EQ(types->size(), 3u * 168u);
    const auto names = platform::readTextLines(setup("AirSchedNames.txt"));
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), 168u);
    EXPECT_EQ((*names)[167], "Satellite: (05/03/00)");
    EXPECT_EQ((*names)[1], " ");

    ks::AirSchedule again(root.dataRoot(), memo, log);
    again.LoadAirSchedule();
    // The tables are compared whole: the blanks written for unset hours must come back as empty
    // strings, not as blanks.
    EXPECT_EQ(again.airSchedTypeTable, air.airSchedTypeTable);
    EXPECT_EQ(again.airSchedNameTable, air.airSchedNameTable);
    EXPECT_EQ(again.GetAirSchedType(7, 23), "S");
    EXPECT_EQ(again.GetAirSchedType(1, 1), "");
}

TEST_F(AirScheduleTest, ShortOrMissingFilesLeaveHoursUnassigned) {
    // Mixes a bare LF, CR LF, a blank entry and a last line with no line end; all four must be
    // read as hours 1 to 4.
    testsupport::TempDataRoot::writeFile(setup("AirSched.txt"), "M\nL\r\n \r\nA");
    air.LoadAirSchedule();
    EXPECT_EQ(air.type(1), "M");
    EXPECT_EQ(air.type(2), "L");
    EXPECT_EQ(air.type(3), "");
    EXPECT_EQ(air.type(4), "A");
    EXPECT_EQ(air.type(5), "");
    EXPECT_EQ(air.description(1), ""); // the names file is missing
    // The stored description is empty because there is no names file, so the label's "Manual" has
    // to come from the type M.
    auto display = air.TestForAndSetupAirSchedHour(at(1, 0), sat, false);
    EXPECT_EQ(display.currentHourLabel, "Current hour M: Manual");
    // Hour 4 on Sunday is row 5, past the end of the short file. The label says that no type is
    // assigned, while the indicator shows Manual, the way the hour runs.
    display = air.TestForAndSetupAirSchedHour(at(1, 4), sat, false);
    EXPECT_EQ(display.currentHourLabel, "Current hour : Hour type not assigned");
    EXPECT_EQ(display.satIndicator, "Manual");
}

// A damaged, foreign or short types file: the hours it gives no type to run as hours never
// typed (Manual), and one log line names the file and how much of it was lost. A whole file
// of good lines, or none at all (a new station), says nothing.
TEST_F(AirScheduleTest, DamagedTypesFileIsLoggedAndItsHoursRunUntyped) {
    // Builds 168 lines of three bytes, with a lower-case type at hour 6 (i is 5). The fixed line
    // length lets the two replacements below hit exactly hours 1 and 2.
    std::string whole;
    for (int i = 0; i < 168; ++i)
        whole += i == 5 ? "a\r\n" : "A\r\n";
    std::string junkLines = whole;
    junkLines.replace(0, 3, "%\r\n");
    junkLines.replace(3, 3, "#\r\n");
    // The counts follow from the content: two good lines leave 168 - 2 = 166 hours missing. The
    // binary bytes hold no line end and count as one unreadable hour, leaving 167 missing; their
    // length is given explicitly because they contain a zero byte, where a plain C string would
    // end.
    const struct {
        const char* name;
        std::optional<std::string> content; // none: no file
        const char* logged;                 // what the message tells; null: nothing logged
        const char* firstType;              // hour 1's type after the load
    } cases[] = {
        {"no file", std::nullopt, nullptr, ""},
        {"a full file", whole, nullptr, "A"},
        {"a short file", std::string("A\r\nA\r\n"),
         "166 hour(s) missing (the file ends early) of 168", "A"},
        {"an empty file", std::string(), "168 hour(s) missing (the file ends early) of 168", ""},
        {"junk lines", junkLines, "2 hour(s) with no readable type of 168", ""},
        {"binary junk", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe", 10),
         "167 hour(s) missing (the file ends early), 1 hour(s) with no readable type of 168", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before must go, or the case without a file would load that one.
        fs::remove(setup("AirSched.txt"));
        if (c.content)
            testsupport::TempDataRoot::writeFile(setup("AirSched.txt"), *c.content);
        log.entries.clear();
        air.LoadAirSchedule();
        EXPECT_EQ(air.type(1), c.firstType);
        // Just the contents built from all 168 lines are longer than 20 bytes; the short ones
        // never reach hour 6.
        if (c.content && c.content->size() > 20) {
            EXPECT_EQ(air.type(6), "A") << "a lower-case type is read as its capital";
        }
        if (!c.logged) {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].code, "AIRSCHED");
        EXPECT_EQ(log.entries[0].title, "Air schedule damaged");
        EXPECT_NE(log.entries[0].message.find(setup("AirSched.txt").string()), std::string::npos);
        EXPECT_NE(log.entries[0].message.find(c.logged), std::string::npos)
            << log.entries[0].message;
        EXPECT_NE(log.entries[0].message.find("run with no type (Manual)"), std::string::npos);
    }
    // An hour left without a type reads as the manual hour it runs as.
    const auto display = air.TestForAndSetupAirSchedHour(at(1, 0), sat, false);
    // The table still holds the loop's last case, the binary junk, so hour 1 has no type here.
    EXPECT_EQ(display.satIndicator, "Manual");
}

TEST_F(AirScheduleTest, SatelliteHourSetsJockSourceAndVariance) {
    air.set(ks::airSchedIndex(3, 14), "S", "Satellite: (05/03/00)");
    sat.satActive = 0;
    const auto display = air.TestForAndSetupAirSchedHour(at(3, 14), sat, false);
    EXPECT_EQ(air.airSchedHourType, "S");
    EXPECT_EQ(sat.satSetting2, 5);
    EXPECT_EQ(sat.satChannel, 3);
    // A variance of 00 does not mean no time at all: it becomes 86400 seconds, a whole day. Other
    // values are minutes, as the next test shows.
    EXPECT_EQ(sat.satDurationSec, 86400);
    EXPECT_EQ(sat.satActive, 1);
    EXPECT_EQ(display.satIndicator, "Satellite: (05/03/00)");
    EXPECT_EQ(display.currentHourLabel, "Current hour S: Satellite: (05/03/00)");
}

// The variance is turned from minutes into seconds: 45 gives 2700 and 99 gives 5940. Numbers that
// are unreadable or absent fall back to jock 1, source 1 and 300 seconds, unlike an unreadable
// variance at the keyboard, which becomes 10 minutes.
TEST_F(AirScheduleTest, SatelliteDescriptionFallbacks) {
    const struct {
        const char* description;
        int jock, source, seconds;
    } cases[] = {
        {"Satellite: (12/16/45)", 12, 16, 2700},
        {"Satellite: (xx/yy/zz)", 1, 1, 300},
        {"Satellite", 1, 1, 300},
        {"Satellite: (20/01/99)", 20, 1, 5940},
    };
    for (const auto& c : cases) {
        air.set(1, "S", c.description);
        // A new state for each case keeps the values of the case before from passing for a
        // fallback.
        ks::SatelliteState s;
        air.TestForAndSetupAirSchedHour(at(1, 0), s, false);
        EXPECT_EQ(s.satSetting2, c.jock) << c.description;
        EXPECT_EQ(s.satChannel, c.source) << c.description;
        EXPECT_EQ(s.satDurationSec, c.seconds) << c.description;
    }
}

TEST_F(AirScheduleTest, PlaylistSatelliteModeReadsAsSatelliteUntilAScheduledSatelliteHour) {
    air.set(ks::airSchedIndex(2, 9), "A", "Automated");
    air.set(ks::airSchedIndex(2, 10), "S", "Satellite: (02/04/10)");
    // Satellite mode begun from the play list outranks the A of 9 h: the hour reads as S, but
    // satActive is left alone. The S hour at 10 h ends that mode and applies its own numbers, 10
    // minutes giving 600 seconds.
    sat.playlistSatMode = true;
    auto display = air.TestForAndSetupAirSchedHour(at(2, 9), sat, false);
    EXPECT_EQ(air.airSchedHourType, "S");
    EXPECT_EQ(display.satIndicator, "M-Sat");
    EXPECT_EQ(sat.satActive, 0); // the play-list event's settings stand

    display = air.TestForAndSetupAirSchedHour(at(2, 10), sat, false);
    EXPECT_FALSE(sat.playlistSatMode);
    EXPECT_EQ(air.airSchedHourType, "S");
    EXPECT_EQ(sat.satSetting2, 2);
    EXPECT_EQ(sat.satChannel, 4);
    EXPECT_EQ(sat.satDurationSec, 600);
    EXPECT_EQ(display.satIndicator, "Satellite: (02/04/10)");
}

TEST_F(AirScheduleTest, LiveBallGameHoldsTheJockAtTwenty) {
    air.set(1, "S", "Satellite: (05/03/07)");
    // The description asks for jock 5 and 7 minutes, which would be 420 seconds. With the last
    // argument true the jock must be 20 and the time 300 seconds instead, and the satellite is not
    // made active.
    air.TestForAndSetupAirSchedHour(at(1, 0), sat, true);
    EXPECT_EQ(sat.satSetting2, 20);
    EXPECT_EQ(sat.satActive, 0);
    EXPECT_EQ(sat.satDurationSec, 300);
}

TEST_F(AirScheduleTest, MusicHourIndicator) {
    memo.lines = {"Gold"};
    ks::SatelliteFields f;
    air.typeKey(ks::airSchedIndex(5, 6), "d", f, true);
    EXPECT_EQ(air.description(ks::airSchedIndex(5, 6)), "Type D Music hour (Gold)");
    const auto display = air.TestForAndSetupAirSchedHour(at(5, 6), sat, false);
    EXPECT_EQ(display.satIndicator, "Music clock D");
    EXPECT_EQ(air.airSchedHourType, "D");
}

TEST_F(AirScheduleTest, TypedKeysBecomeTypesAndDescriptions) {
    // Typing B or C stores "Future use", although GetAirSchedDescription words the same types as
    // "Music". A blank or a tab clears the hour to an empty type, whereas an unknown character
    // such as ? is kept as the type and reads as not assigned.
    const struct {
        const char* key;
        const char* type;
        const char* description;
    } cases[] = {
        {"a", "A", "Automated"},
        {"l", "L", "Live"},
        {"B", "B", "Future use"},
        {"c", "C", "Future use"},
        {" ", "", "Hour type not assigned"},
        {"\t", "", "Hour type not assigned"},
        {"7", "7", "Type 7 Music hour"},
        {"?", "?", "Hour type not assigned"},
    };
    for (const auto& c : cases) {
        const auto edit = air.typeKey(10, c.key, fields, true);
        EXPECT_EQ(edit.type, c.type) << c.key;
        EXPECT_EQ(edit.description, c.description) << c.key;
        EXPECT_EQ(air.type(10), c.type);
        EXPECT_EQ(air.description(10), c.description);
    }
}

TEST_F(AirScheduleTest, SatelliteKeyBringsTheFieldsIntoRange) {
    // Jocks are held to 1 to 20, sources to 1 to 16 and the variance to 0 to 99, each padded to
    // two digits. Text that is no number becomes 01, 01 and 10, and blanks around a number are
    // dropped.
    const struct {
        const char *jock, *source, *variance;
        const char *jockOut, *sourceOut, *varianceOut;
    } cases[] = {
        {"5", "3", "0", "05", "03", "00"},     {"25", "17", "150", "20", "16", "99"},
        {"0", "-4", "-1", "01", "01", "00"},   {"", "x", "ten", "01", "01", "10"},
        {" 7 ", "16", "99", "07", "16", "99"},
    };
    for (const auto& c : cases) {
        // The fields are passed as a changeable object because typeKey writes the corrected values
        // back, not just into the description.
        ks::SatelliteFields f{c.jock, c.source, c.variance};
        const auto edit = air.typeKey(ks::airSchedIndex(7, 23), "s", f, true);
        EXPECT_EQ(f.jock, c.jockOut);
        EXPECT_EQ(f.source, c.sourceOut);
        EXPECT_EQ(f.variance, c.varianceOut);
        EXPECT_EQ(edit.type, "S");
        EXPECT_EQ(edit.description, std::string("Satellite: (") + c.jockOut + "/" + c.sourceOut +
                                        "/" + c.varianceOut + ")");
    }
}

TEST_F(AirScheduleTest, NoSatelliteHourWhereSatelliteIsNotOffered) {
    // The A shows that a refused S clears the hour rather than leaving its old type in place.
    air.set(3, "A", "Automated");
    const auto edit = air.typeKey(3, "S", fields, false);
    EXPECT_EQ(edit.type, "");
    EXPECT_EQ(edit.description, "Hour type not assigned");
    EXPECT_EQ(air.type(3), "");
}

TEST(AirSchedLegend, LinesAndKeys) {
    const auto normal = ks::airSchedLegend(true);
    ASSERT_EQ(normal.size(), 7u);
    EXPECT_EQ(normal[3], "  S: Satellite");
    // The satellite line is left out, not blanked, so the lines after it move up by one; code that
    // goes by line number must use the same list as the screen.
    const auto noSat = ks::airSchedLegend(false);
    ASSERT_EQ(noSat.size(), 6u);
    EXPECT_EQ(std::find(noSat.begin(), noSat.end(), "  S: Satellite"), noSat.end());
    // The key is the first character after the leading blanks, so a range stands for its first
    // type. A blank line gives an empty key.
    EXPECT_EQ(ks::legendKey("  D-H: Music Rotations"), "D");
    EXPECT_EQ(ks::legendKey("  0-9: Music Categories"), "0");
    EXPECT_EQ(ks::legendKey("   "), "");
}

} // namespace
