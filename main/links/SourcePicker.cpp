/*
 * Builds the texts of the switcher's source lists and runs the picker that puts a source on the
 * air by hand. The picker's lines start with "OFF", so an item's index is also the source number
 * passed on to the switcher, the game or the play list. Opening rebuilds the lines and shows the
 * view; a completed choice ends in the shared hide step, which keeps the shown flag and the view
 * in step.
 */
#include "main/links/SourcePicker.h"

namespace kestrane::links {

namespace pickerTexts {
const char* const kSatelliteMode =
    "MESSAGE\n\r\n\rThe source switcher channel can NOT be manually changed when SATELLITE mode "
    "is on. \n\r\n\rTo change to a different satellite source, go to MENU, SCHEDULER and click "
    "on AIR SCHEDULE. \n\rSelect your current Day and Hour. Change the Satellite Source number at "
    "the bottom right.\n\rand retype 'S' in your current Day and Hour to resave the source to the "
    "new number. \n\rThe source switcher will immediately change to the newly selected source. "
    "\n\r\n\rTo exit Satellite mode and go to Live mode, go to MENU, SCHEDULER and click on AIR "
    "SCHEDULE. \n\rSelect your current Day and Hour and enter 'L' for Live mode.\n\rThe "
    "Satellite source will immediately turn off and a manual source can be selected if "
    "desired.\n\r\n\r";
const char* const kNoUnit = "Sources are not active if a Corvex is not connected";
} // namespace pickerTexts

namespace {

// Pads to two characters: 7 gives " 7" and 12 gives "12".
std::string rightAligned2(int n) {
    return (n < 10 ? " " : "") + std::to_string(n);
}

} // namespace

// Entry 0 of the titles isn't used: source 0, a number past the table or an empty title falls back
// to the generated name, such as "Source 5 name".
std::string switcherSourceName(const SourceTitles& titles, int source) {
    if (source >= 1 && source < static_cast<int>(titles.size()) &&
        !titles[static_cast<std::size_t>(source)].empty())
        return titles[static_cast<std::size_t>(source)];
    return "Source " + std::to_string(source) + " name";
}

std::vector<std::string> sourceListLines() {
    std::vector<std::string> out;
    for (int n = 1; n <= kSwitcherSources; ++n)
        out.push_back("SOURCE" + rightAligned2(n));
    return out;
}

std::vector<std::string> recordListLines(const SourceTitles& titles) {
    std::vector<std::string> out;
    for (int n = 1; n <= kSwitcherSources; ++n)
        out.push_back(rightAligned2(n) + ") " + switcherSourceName(titles, n));
    return out;
}

std::vector<std::string> pickerLines(const SourceTitles& titles) {
    // "OFF" must stay first: it takes index 0, so source 1 lands on index 1 and source 16 on index
    // 16.
    std::vector<std::string> out{"OFF"};
    for (int n = 1; n <= kSwitcherSources; ++n)
        out.push_back(switcherSourceName(titles, n));
    return out;
}

void SourcePicker::switcherIndicatorClicked() {
    lines_ = pickerLines(titles_);
    // Satellite mode is checked before the switcher, so its message wins when both apply. The open
    // or close toggle is reached only after both checks pass.
    if (ports_.satellite.satActive()) {
        dialogs_.message(pickerTexts::kSatelliteMode);
        return;
    }
    if (!ports_.switcher.present()) {
        dialogs_.message(pickerTexts::kNoUnit);
        return;
    }
    if (shown_) {
        hide();
        return;
    }
    shown_ = true;
    view_->showPicker(lines_, 0);
}

void SourcePicker::showForGame() {
    lines_ = pickerLines(titles_);
    shown_ = true;
    view_->showPicker(lines_, 0);
}

void SourcePicker::startSource(int item) {
    if (item < 0 || item > kSwitcherSources)
        return; // nothing selected
    // In game mode the game is told of the choice as well; the switcher is set either way. Item 0
    // passes the range check and switches to "OFF".
    if (ports_.game.gameModeA())
        ports_.game.setGameChannel(item);
    ports_.switcher.setProgramSource(item);
    hide();
}

void SourcePicker::loadToList(int item) {
    // Unlike a start, an out-of-range item isn't refused here but becomes source 0.
    const int source = item < 0 || item > kSwitcherSources ? 0 : item;
    // On false nothing was placed, so the picker stays open for another try.
    if (ports_.list.loadSourceToList(source))
        hide();
}

void SourcePicker::itemDoubleClicked(int item) {
    if (!ports_.game.gameModeA() || item < 0 || item > kSwitcherSources)
        return;
    ports_.game.setGameChannel(item);
    ports_.switcher.setProgramSource(item);
    hide();
}

void SourcePicker::close() {
    if (shown_)
        hide();
}

void SourcePicker::hide() {
    shown_ = false;
    view_->hidePicker();
}

} // namespace kestrane::links
