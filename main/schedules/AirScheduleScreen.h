#pragma once

#include "main/schedules/AirSchedule.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Dialogs;
}

namespace kestrane::schedules {

inline constexpr int kFormatClocks = 20; // A .. T

// The names of the format clocks, as the library manager reads them from its clock file.
class FormatClockNames {
public:
    virtual ~FormatClockNames() = default;
    // Clock A at index 0 .. clock T at 19; empty for a clock without a name.
    virtual std::array<std::string, kFormatClocks> clockNames() = 0;
};

// `LoadClockNames`: "A = " + name .. "T = " + name, or the letter + " = not named".
std::vector<std::string> clockNameLines(const std::array<std::string, kFormatClocks>& names);

// One line of the air-schedule grid (rows 1..168; row 0 holds the headings).
struct AirScheduleRow {
    std::string number, day, hour, type, description;
};
// The headings "No", "DAY", "HOUR", "TYPE", "DESCRIPTION" at row 0, then one row per hour of
// the week: its number, the day's name and the hour 0..23 (`SetupAirschedstringgrid`).
AirScheduleRow airScheduleRowHeading(int row);

// The columns of the air-schedule grid; only TYPE can be changed.
inline constexpr int kAirTypeColumn = 3;

// What the air-schedule screen shows. Does nothing until the screen attaches itself.
class AirScheduleView {
public:
    virtual ~AirScheduleView() = default;
    virtual void showScreen(bool /*shown*/) {}
    // The TYPE and DESCRIPTION of a row (1..168).
    virtual void showRow(int /*row*/, const std::string& /*type*/,
                         const std::string& /*description*/) {}
    // The legend list and the format clocks' list.
    virtual void showLegend(const std::vector<std::string>& /*lines*/) {}
    virtual void showClockNames(const std::vector<std::string>& /*lines*/) {}
    virtual void showClockField(const std::string& /*letter*/) {}
    // The three satellite fields as they now read.
    virtual void showSatelliteFields(const SatelliteFields& /*fields*/) {}
    // The current-hour label ("Current hour A: Automated").
    virtual void showCurrentHour(const std::string& /*label*/) {}
};

// Options of the screen, set by the station.
struct AirScheduleScreenSettings {
    bool schedulingPc = false; // the air schedule can be viewed, not changed
    // A satellite hour can be set: not in the PC-only operating mode nor in the console's
    // second mode.
    bool satelliteOffered = true;
    // The jock and source names of the satellite hints (index 1..32).
    std::array<std::string, 33> jockNames{};
    std::array<std::string, 33> sourceNames{};
};

// The air-schedule screen `airschedpnl`: the 168 hour types of the week edited in a grid,
// with the legend, the satellite fields of a satellite hour and the format clocks' list.
class AirScheduleScreen {
public:
    AirScheduleScreen(AirSchedule& air, FormatClockNames& clocks, platform::Dialogs& dialogs);

    void attachView(AirScheduleView& view) {
        view_ = &view;
        shownCurrentHour_.reset();
    }
    void detachView() { attachView(noView_); }

    AirScheduleScreenSettings settings;
    SatelliteFields satelliteFields{"01", "01", "10"};
    std::string clockField = "A";

    bool shown() const { return shown_; }
    // `airschedlblClick`: the screen opens (clock names loaded, rows shown) or closes.
    void airschedlblClick();
    // `Image9Click`: the air schedule saved (not on a scheduling PC) and the screen closed.
    void Image9Click();

    // A cell chosen (column 0..4, row 1..168).
    void selectCell(int column, int row);
    int selectedRow() const { return selectedRow_; }
    // A click into the grid: on a scheduling PC the operator is told it cannot be changed.
    void gridClicked();
    // A key released in the grid (Enter and the arrows are the window's): the selected row's
    // TYPE becomes the key, upper-cased, one character.
    void typeKey(std::string_view key);
    // A line of the legend types its first character into the selected row.
    void legendLineChosen(int line);
    // A line of the clock list puts its letter into the clock field.
    void clockLineChosen(int line);
    // The satellite picker's choice fills the three satellite fields (two figures each).
    void takeSatelliteChoice(int jock, int source, const std::string& variance);
    // The hint of satellite field 0 (jock), 1 (source) or 2 (variance).
    std::string satelliteHint(int field) const;

    // `LoadClockNames` (also "Music Hours"): the clock list filled.
    void LoadClockNames();
    // `EnableMusicschedulingInAirSchedule`: the main clock fills the legend on its first tick.
    void EnableMusicschedulingInAirSchedule();
    // What the current hour's tick found; `airScheduleLabel` shows it on the screen.
    void currentHourFound(const AirHourDisplay& display) { currentHour_ = display; }
    void airScheduleLabel();

private:
    void showRows();

    AirSchedule& air_;
    FormatClockNames& clocks_;
    platform::Dialogs& dialogs_;
    AirScheduleView noView_;
    AirScheduleView* view_ = &noView_;
    bool shown_ = false;
    bool legendFilled_ = false;
    int selectedColumn_ = -1;
    int selectedRow_ = 0;
    std::vector<std::string> legend_;
    std::vector<std::string> clockLines_;
    std::optional<AirHourDisplay> currentHour_;
    // The current hour's line as the view last showed it: the tick shows it again only when it
    // changed.
    std::optional<std::string> shownCurrentHour_;
};

} // namespace kestrane::schedules
