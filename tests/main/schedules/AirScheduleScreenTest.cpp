/*
 * Checks the air schedule screen without a window, over a real schedule model in a temporary
 * folder. Method calls stand in for clicks and keys; results are read from the model, a view that
 * records what it was shown, scripted dialogs and, for saving, the disk. A row is selected before
 * a key or legend line is sent, since both act on the selection, and settings go in before the
 * call that depends on them. Rows run from 1 to 168, with row 0 as the heading.
 */
#include "main/schedules/AirScheduleScreen.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/NoMusicNames.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::schedules;

class RecordingAirView final : public AirScheduleView {
public:
    void showScreen(bool s) override { shown = s; }
    void showRow(int row, const std::string& type, const std::string& description) override {
        // A later call for the same row replaces the earlier one, so a test sees what the grid
        // shows last, not how often it was drawn.
        rows[row] = {type, description};
    }
    void showLegend(const std::vector<std::string>& lines) override { legend = lines; }
    void showClockNames(const std::vector<std::string>& lines) override { clocks = lines; }
    void showSatelliteFields(const SatelliteFields& f) override { fields = f; }
    void showCurrentHour(const std::string& label) override { currentHour = label; }

    bool shown = false;
    std::map<int, std::pair<std::string, std::string>> rows;
    std::vector<std::string> legend, clocks;
    SatelliteFields fields;
    std::string currentHour;
};

class NamedClocks final : public FormatClockNames {
public:
    std::array<std::string, kFormatClocks> clockNames() override {
        std::array<std::string, kFormatClocks> names{};
        names[0] = "Hot AC";
        names[2] = "Gold";
        return names;
    }
};

// Members are built in declaration order, so the folder, names and log must stand before the
// schedule, and the schedule, clocks and dialogs before the screen. The view may come last because
// it is attached in the constructor body, after the members are built.
struct AirRig {
    AirRig() : air(temp.dataRoot(), musicNames, log), screen(air, clocks, dialogs) {
        std::filesystem::create_directories(temp.dataRoot() / "KestraneSetup");
        screen.attachView(view);
    }
    testsupport::TempDataRoot temp;
    testsupport::NoMusicNames musicNames;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    NamedClocks clocks;
    AirSchedule air;
    AirScheduleScreen screen;
    RecordingAirView view;
};

TEST(AirScheduleScreen, TypedKeysSetTheSelectedHourAndASatelliteHourTakesTheFields) {
    AirRig rig;
    rig.screen.airschedlblClick();
    rig.screen.selectCell(kAirTypeColumn, 30);
    // The three fields go wrong in different ways: 25 is above the highest jock and becomes 20, x
    // is no number and becomes source 01, and an empty variance becomes 10.
    rig.screen.satelliteFields = {"25", "x", ""};
    rig.screen.typeKey("s");
    EXPECT_EQ(rig.air.type(30), "S");
    EXPECT_EQ(rig.air.description(30), "Satellite: (20/01/10)");
    EXPECT_EQ(rig.view.rows[30],
              std::make_pair(std::string("S"), std::string("Satellite: (20/01/10)")));
    EXPECT_EQ(rig.view.fields.jock, "20");
    EXPECT_EQ(rig.view.fields.source, "01");
    EXPECT_EQ(rig.view.fields.variance, "10");

    rig.screen.typeKey("b");
    EXPECT_EQ(rig.air.type(30), "B");
    EXPECT_EQ(rig.air.description(30), "Future use");

    // Only the TYPE column takes keys.
    rig.screen.selectCell(4, 31);
    rig.screen.typeKey("A");
    EXPECT_EQ(rig.air.type(31), "");
}

TEST(AirScheduleScreen, WhereNoSatelliteHourIsOfferedAnSClearsTheHour) {
    AirRig rig;
    rig.screen.settings.satelliteOffered = false;
    rig.screen.EnableMusicschedulingInAirSchedule();
    EXPECT_EQ(std::count(rig.view.legend.begin(), rig.view.legend.end(), "  S: Satellite"), 0);
    rig.screen.selectCell(kAirTypeColumn, 5);
    // The hour gets a type first; otherwise an S that was merely ignored would look the same as
    // one that clears it.
    rig.screen.typeKey("A");
    rig.screen.typeKey("s");
    EXPECT_EQ(rig.air.type(5), "");
    EXPECT_EQ(rig.air.description(5), "Hour type not assigned");
}

TEST(AirScheduleScreen, TheLegendTypesItsLetterIntoTheSelectedRow) {
    AirRig rig;
    rig.screen.EnableMusicschedulingInAirSchedule();
    ASSERT_EQ(rig.view.legend.size(), 7u);
    rig.screen.selectCell(1, 168); // the DAY column of Saturday 23 h
    rig.screen.legendLineChosen(2);
    EXPECT_EQ(rig.air.type(168), "A");
    EXPECT_EQ(rig.air.description(168), "Automated");
}

TEST(AirScheduleScreen, OnASchedulingPcTheAirScheduleCanOnlyBeViewed) {
    AirRig rig;
    rig.screen.settings.schedulingPc = true;
    rig.screen.airschedlblClick();
    rig.screen.gridClicked();
    EXPECT_TRUE(rig.dialogs.sawText(kAirSchedReadOnlyMessage));
    rig.screen.selectCell(kAirTypeColumn, 1);
    rig.screen.typeKey("M");
    EXPECT_EQ(rig.air.type(1), "");
    // The picture still closes the screen here, but it must not write the files.
    rig.screen.Image9Click();
    EXPECT_FALSE(rig.view.shown);
    EXPECT_FALSE(std::filesystem::exists(rig.temp.dataRoot() / "KestraneSetup" / "AirSched.txt"));
}

TEST(AirScheduleScreen, ThePictureSavesBothFilesAndClosesTheScreen) {
    AirRig rig;
    rig.screen.airschedlblClick();
    EXPECT_TRUE(rig.view.shown);
    rig.screen.selectCell(kAirTypeColumn, 2);
    rig.screen.typeKey("L");
    rig.screen.Image9Click();
    EXPECT_FALSE(rig.view.shown);
    const auto types =
        platform::readTextLines(rig.temp.dataRoot() / "KestraneSetup" / "AirSched.txt");
    ASSERT_TRUE(types);
    ASSERT_EQ(types->size(), 168u);
    // The list counts from 0, so row 2 is entry 1. An hour without a type is saved as one blank,
    // which keeps later hours on their own lines.
    EXPECT_EQ((*types)[1], "L");
    EXPECT_EQ((*types)[0], " ");
}

TEST(AirScheduleScreen, TheClockListNamesEveryClockAndAChoiceSetsTheClockField) {
    AirRig rig;
    rig.screen.LoadClockNames();
    ASSERT_EQ(rig.view.clocks.size(), 20u);
    EXPECT_EQ(rig.view.clocks[0], "A = Hot AC");
    EXPECT_EQ(rig.view.clocks[1], "B = not named");
    EXPECT_EQ(rig.view.clocks[19], "T = not named");
    rig.screen.clockLineChosen(2);
    EXPECT_EQ(rig.screen.clockField, "C");
    EXPECT_EQ(clockNameLines({})[0], "A = not named");
}

TEST(AirScheduleScreen, TheSatelliteFieldsHintTheirJockAndSource) {
    AirRig rig;
    rig.screen.settings.jockNames[5] = "Morning Crew";
    rig.screen.settings.sourceNames[3] = "Network";
    // The numbers index the name lists directly, "05" finding entry 5, while the hint repeats the
    // field as typed: source 3 is not padded to 03.
    rig.screen.satelliteFields = {"05", "3", "15"};
    EXPECT_EQ(rig.screen.satelliteHint(0), "Sat Jock: 05 ( Morning Crew )");
    EXPECT_EQ(rig.screen.satelliteHint(1), "Sat Source: 3 ( Network )");
    EXPECT_EQ(rig.screen.satelliteHint(2), "Sat Variance: 15 minutes ");
}

TEST(AirScheduleScreen, TheCurrentHourLabelShowsWhatTheLastTickFound) {
    AirRig rig;
    rig.screen.airScheduleLabel();
    EXPECT_EQ(rig.view.currentHour, "");
    rig.screen.currentHourFound({"Current hour A: Automated", "Automated"});
    rig.screen.airScheduleLabel();
    EXPECT_EQ(rig.view.currentHour, "Current hour A: Automated");
}

TEST(AirScheduleScreen, TheGridRowsNameTheirDayAndHour) {
    EXPECT_EQ(airScheduleRowHeading(0).description, "DESCRIPTION");
    EXPECT_EQ(airScheduleRowHeading(1).day, "Sunday");
    EXPECT_EQ(airScheduleRowHeading(1).hour, "0");
    EXPECT_EQ(airScheduleRowHeading(168).day, "Saturday");
    EXPECT_EQ(airScheduleRowHeading(168).hour, "23");
}

} // namespace
