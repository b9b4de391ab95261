#pragma once

#include "main/links/ClosureActions.h"
#include "platform/Dialogs.h"

#include <array>
#include <string>
#include <vector>

// The program-source picker of the main screen: the operator puts a switcher source on the air
// by hand (or, in ball-game mode, chooses the game's source), and the switcher's source and
// record-source lists filled at start-up.
namespace kestrane::links {

// The switcher's sources the picker and the lists offer.
inline constexpr int kSwitcherSources = 16;

// The source titles entries 1..32 as the setup keeps them; an empty entry is untitled.
using SourceTitles = std::array<std::string, 33>;

// `namelistbox`'s name of source n: its title, else "Source n name".
std::string switcherSourceName(const SourceTitles& titles, int source);
// `LoadSourceListbox`: "SOURCE 1" .. "SOURCE 9", "SOURCE10" .. "SOURCE16".
std::vector<std::string> sourceListLines();
// `LoadRecordListbox`: " 1) name" .. "16) name" (the number right-aligned in two characters).
std::vector<std::string> recordListLines(const SourceTitles& titles);
// `ListBox11`: "OFF" and the 16 source names; item index = source number.
std::vector<std::string> pickerLines(const SourceTitles& titles);

// The program switcher as the picker reaches it.
class PickerSwitcher {
public:
    virtual ~PickerSwitcher() = default;
    // `corvexPresent`
    virtual bool present() const = 0;
    // `SetPgmSwitcher`
    virtual void setProgramSource(int source) = 0;
};

// The on-air play list as the picker's "Load to List" reaches it.
class SourceEventList {
public:
    virtual ~SourceEventList() = default;
    // A manual source event for `source` (0 off, 1..16) at the play list's selected line;
    // false when nothing was placed (the operator is told why).
    virtual bool loadSourceToList(int source) = 0;
};

// What the picker shows: `selectsourcepnl` with `ListBox11`, shown or hidden.
class SourcePickerView {
public:
    virtual ~SourcePickerView() = default;
    virtual void showPicker(const std::vector<std::string>& /*lines*/, int /*selected*/) {}
    virtual void hidePicker() {}
};

namespace pickerTexts {
extern const char* const kSatelliteMode;
extern const char* const kNoUnit; // "Sources are not active if a Corvex is not connected"
} // namespace pickerTexts

class SourcePicker {
public:
    struct Ports {
        PickerSwitcher& switcher;
        SatelliteHour& satellite;
        BallGame& game;
        SourceEventList& list;
    };
    SourcePicker(Ports ports, const SourceTitles& titles, platform::Dialogs& dialogs)
        : ports_(ports), titles_(titles), dialogs_(dialogs) {}

    void attachView(SourcePickerView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // `pgpnlClick`: the switcher indicator clicked; shows or hides the picker, or says why not.
    void switcherIndicatorClicked();
    // `startsourcelblClick`: "Start Source" with the selected item (the source number).
    void startSource(int item);
    // `loadsourcetolistlblClick` "Load to List": a manual source event of the selected item
    // (no item read counts as "OFF") into the play list at its selected line; the picker
    // closes once it is placed.
    void loadToList(int item);
    // `ListBox11DblClick`: only in ball-game mode, the item becomes the game's source.
    void itemDoubleClicked(int item);
    // `SelectGameSource`: the picker ("OFF" selected) offered for the game's source.
    void showForGame();
    // Escape while the picker shows: it closes with nothing switched.
    void close();

    bool shown() const { return shown_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void hide();

    Ports ports_;
    const SourceTitles& titles_;
    platform::Dialogs& dialogs_;
    SourcePickerView defaultView_;
    SourcePickerView* view_ = &defaultView_;
    bool shown_ = false;
    std::vector<std::string> lines_;
};

} // namespace kestrane::links
