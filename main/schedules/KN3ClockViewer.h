#pragma once

#include "main/schedules/KN3ClockData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::schedules {

// What the KN3 clock-data page shows.
class KN3ClockView {
public:
    virtual ~KN3ClockView() = default;
    // The sections list (`ListBox6`) and the byte list (`ListBox7`).
    virtual void showSections(const std::vector<std::string>& /*lines*/) {}
    virtual void showBytes(const std::vector<std::string>& /*lines*/) {}
    // Line `index` (0-based) of the byte list selected and scrolled to the top.
    virtual void showByteLineAtTop(std::size_t /*index*/) {}
    // The line-number box emptied and focused after a text that is no number.
    virtual void clearLineNumber() {}
    // The read is under way (busy cursor).
    virtual void showBusy(bool /*busy*/) {}
};

// The KN3 clock-data page's core: a chosen clock-data file listed through `LoadKN3Clockdata`,
// the byte view switched on and off, the sections saved to a file and the byte list scrolled
// to a typed position.
class KN3ClockViewer {
public:
    KN3ClockViewer(links::EventLog& log, platform::Dialogs& dialogs,
                   std::filesystem::path dataRoot);

    void attachView(KN3ClockView& view);
    void detachView() { view_ = &noView_; }

    // `Button30Click` "Find": a file chosen and listed; false when cancelled or unreadable.
    bool find();
    // `yesbtnClick` "Yes": the byte view on, then a file chosen and listed.
    bool viewByByte();
    // `SpeedButton6Click` "No": the byte view off and its list emptied.
    void viewSectionsOnly();
    bool byByte() const { return byByte_; }
    // `LoadKN3Clockdata`: at most kKN3BytesRead bytes of `file` listed; false (shown and
    // logged) when the file can not be read.
    bool load(const std::filesystem::path& file);
    // `Button29Click` "Save": the sections list written to a file chosen in the save dialog,
    // in one step; false when cancelled or not written (shown and logged).
    bool saveSections();
    // `Edit8KeyUp` on Enter: the byte list scrolled to line `typed` (1 is the first byte).
    void goToLine(std::string_view typed);

    const KN3Listing& listing() const { return listing_; }

private:
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path dataRoot_;
    KN3Listing listing_;
    bool byByte_ = false; // "No" is down at start
    KN3ClockView noView_;
    KN3ClockView* view_ = &noView_;
};

} // namespace kestrane::schedules
