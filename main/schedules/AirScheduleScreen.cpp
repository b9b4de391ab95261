/*
 * Drives the air-schedule screen: it takes clicks and keys, passes changes to AirSchedule and
 * tells the attached view what to draw. Edits reach the tables at once, but they go to disk only
 * through Image9Click. With no view attached the calls go to a view that does nothing, so the
 * handlers need no null checks. The selected cell decides where a typed key or a legend line
 * lands, and the three satellite fields are shared by the picker, the hints and the setting of an
 * "S" hour.
 */
#include "main/schedules/AirScheduleScreen.h"

#include "platform/Dialogs.h"
#include "platform/Text.h"

namespace kestrane::schedules {

namespace {

// Index 0 is Sunday, one less than the day number airSchedIndex takes.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The name at entry `number` (1..32) of a name table, when the field holds such a number.
std::string nameAt(const std::array<std::string, 33>& table, const std::string& field) {
    // The table has 33 entries so that the number typed is the index itself; entry 0 is not used.
    // A blank field or a number outside 1..32 gives an empty name.
    const auto n = platform::parseWholeNumber(field);
    if (!n || *n < 1 || *n > 32)
        return {};
    return table[static_cast<std::size_t>(*n)];
}

} // namespace

std::vector<std::string> clockNameLines(const std::array<std::string, kFormatClocks>& names) {
    std::vector<std::string> out;
    for (int k = 0; k < kFormatClocks; ++k) {
        const std::string letter(1, static_cast<char>('A' + k));
        const std::string name = platform::trim(names[static_cast<std::size_t>(k)]);
        out.push_back(letter + " = " + (name.empty() ? "not named" : name));
    }
    return out;
}

AirScheduleRow airScheduleRowHeading(int row) {
    if (row <= 0)
        return {"No", "DAY", "HOUR", "TYPE", "DESCRIPTION"};
    // The reverse of airSchedIndex, with the day counted from 0. Row 30 gives 29 / 24 = 1, Monday,
    // and 29 % 24 = 5, hour 5. A row above 168 would read past the seven names.
    const int day = (row - 1) / 24;
    const int hour = (row - 1) % 24;
    return {std::to_string(row), kDayNames[day], std::to_string(hour), {}, {}};
}

AirScheduleScreen::AirScheduleScreen(AirSchedule& air, FormatClockNames& clocks,
                                     platform::Dialogs& dialogs)
    : air_(air), clocks_(clocks), dialogs_(dialogs) {}

void AirScheduleScreen::showRows() {
    for (int row = 1; row <= kAirSchedHours; ++row)
        view_->showRow(row, air_.type(row), air_.description(row));
}

void AirScheduleScreen::airschedlblClick() {
    // Closing the screen with the same click does not save; the edits stay in the AirSchedule
    // tables until Image9Click or another save writes them.
    if (shown_) {
        shown_ = false;
        view_->showScreen(false);
        return;
    }
    LoadClockNames();
    // Where no satellite hour is offered the legend leaves the satellite type out.
    if (!settings.satelliteOffered) {
        // Replaces the list that the first tick may have filled. legend_ must match what the view
        // shows, since a chosen line is looked up in it by number.
        legend_ = airSchedLegend(false);
        view_->showLegend(legend_);
    }
    showRows();
    view_->showSatelliteFields(satelliteFields);
    view_->showClockField(clockField);
    shown_ = true;
    view_->showScreen(true);
}

void AirScheduleScreen::Image9Click() {
    // A failed save is logged by AirSchedule, and the screen closes all the same.
    if (!settings.schedulingPc)
        air_.SaveAirSchedule();
    shown_ = false;
    view_->showScreen(false);
}

void AirScheduleScreen::selectCell(int column, int row) {
    selectedColumn_ = column;
    // A row outside the grid, the heading row included, becomes 0, which typeKey treats as nothing
    // selected.
    selectedRow_ = row >= 1 && row <= kAirSchedHours ? row : 0;
}

void AirScheduleScreen::gridClicked() {
    if (settings.schedulingPc)
        dialogs_.message(kAirSchedReadOnlyMessage);
}

void AirScheduleScreen::typeKey(std::string_view key) {
    // The guard for legend choices as well, since they come through here; on a scheduling PC
    // neither way changes a row.
    if (settings.schedulingPc || selectedRow_ == 0 || selectedColumn_ != kAirTypeColumn)
        return;
    const AirSchedule::Edit edit =
        air_.typeKey(selectedRow_, key, satelliteFields, settings.satelliteOffered);
    view_->showRow(selectedRow_, edit.type, edit.description);
    // Setting an "S" hour may have corrected the fields, so they are drawn again with the values
    // really stored.
    if (edit.type == "S")
        view_->showSatelliteFields(satelliteFields);
}

void AirScheduleScreen::legendLineChosen(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= legend_.size())
        return;
    // The legend types into the selected row's TYPE, whichever cell of the row was chosen.
    const int column = selectedColumn_;
    // typeKey refuses other columns, so the TYPE column is lent for the call and the operator's
    // own selection is put back afterwards.
    selectedColumn_ = kAirTypeColumn;
    typeKey(legendKey(legend_[static_cast<std::size_t>(line)]));
    selectedColumn_ = column;
}

void AirScheduleScreen::clockLineChosen(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= clockLines_.size())
        return;
    // The lines come from clockNameLines and begin with the clock's letter, so "B = not named"
    // puts "B" into the field.
    clockField = clockLines_[static_cast<std::size_t>(line)].substr(0, 1);
    view_->showClockField(clockField);
}

void AirScheduleScreen::takeSatelliteChoice(int jock, int source, const std::string& variance) {
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    // The variance is taken as given here; it is brought into range only when an "S" hour is
    // typed.
    satelliteFields = {two(jock), two(source), variance};
    view_->showSatelliteFields(satelliteFields);
}

std::string AirScheduleScreen::satelliteHint(int field) const {
    switch (field) {
    case 0: {
        const std::string n = platform::trim(satelliteFields.jock);
        return "Sat Jock: " + n + " ( " + nameAt(settings.jockNames, n) + " )";
    }
    case 1: {
        const std::string n = platform::trim(satelliteFields.source);
        return "Sat Source: " + n + " ( " + nameAt(settings.sourceNames, n) + " )";
    }
    default:
        return "Sat Variance: " + platform::trim(satelliteFields.variance) + " minutes ";
    }
}

void AirScheduleScreen::LoadClockNames() {
    // The names are asked for again on each call, so opening the screen picks up clocks renamed
    // since.
    clockLines_ = clockNameLines(clocks_.clockNames());
    view_->showClockNames(clockLines_);
}

void AirScheduleScreen::EnableMusicschedulingInAirSchedule() {
    // Later ticks stop here, so a change of the satellite setting after the first fill does not
    // reach the legend by this way.
    if (legendFilled_)
        return;
    legendFilled_ = true;
    legend_ = airSchedLegend(settings.satelliteOffered);
    view_->showLegend(legend_);
}

void AirScheduleScreen::airScheduleLabel() {
    // An empty shownCurrentHour_ equals no label, so a newly attached view gets the line on the
    // next call even if the hour is the same.
    if (!currentHour_ || shownCurrentHour_ == currentHour_->currentHourLabel)
        return;
    shownCurrentHour_ = currentHour_->currentHourLabel;
    view_->showCurrentHour(*shownCurrentHour_);
}

} // namespace kestrane::schedules
