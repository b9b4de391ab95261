#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/schedules/SchedRecord.h"
#include "main/schedules/ScheduleStartTimes.h"
#include "platform/Liveness.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

class HourTest;
class WeekScheduleStore;

// The library as the week-schedule screens use it. The station's library answers; tests use a
// small table of carts.
class ScheduleLibrary {
public:
    virtual ~ScheduleLibrary() = default;
    // `FindDirectory`: the library cart with this number (blanks and letter case aside); the
    // pseudo cart "BREAK" is found. nullopt when the library has no such cart.
    virtual std::optional<library::DirectoryInfo> findCart(std::string_view cart) = 0;
    // `FindDash`: the first library cart of the rotation named `base`; nullopt when none.
    virtual std::optional<library::DirectoryInfo> findRotation(std::string_view base) = 0;
    // The typed search of the event manager: the first library cart, in directory order,
    // whose number cut to the length of `typed` is not smaller than it.
    virtual std::optional<library::DirectoryInfo> searchCart(std::string_view typed) = 0;
    // `IsStartKillDateOK2`: empty when the cart may play on `day` (days since 30 December
    // 1899), else why not.
    virtual std::string startKillDateFault(std::string_view cart, int day) = 0;
    // Today as such a day number.
    virtual int today() const = 0;
    // `DeleteAudiofileAndUpdateDirandSearches`: the cart's audio file deleted and the cart
    // taken from the directory; false when no file was deleted.
    virtual bool deleteAudio(std::string_view cart) = 0;
    // The cart's audio file in the library folder (the file whose name carries the number
    // before its first "+"); nullopt when there is none.
    virtual std::optional<std::filesystem::path> audioFileOf(std::string_view cart) = 0;
    // `GetNumberOfSongsByCategory`: the songs of the music category `code`; nullopt when the
    // code names no category.
    virtual std::optional<int> songsInCategory(std::string_view code) = 0;
    // The title of the song kind at `listPosition` of the event manager's song list ("SONG"
    // first, then "SONG0" ... in category order): named after the category names memo.
    virtual std::string songKindTitle(int listPosition) = 0;
};

// The on-air play list as the grid's "Air" button feeds it.
class OnAirHourFeed {
public:
    virtual ~OnAirHourFeed() = default;
    // Before an hour goes on: the list is counted again and the music category directory
    // rebuilt.
    virtual void prepare() = 0;
    virtual bool full() const = 0;
    // `scheduleAdd`: appends week slot `slot` as the hourly load would, without hour test
    // and without a top-of-hour mark. False when nothing was appended.
    virtual bool append(int slot) = 0;
    // The play list's view redraws.
    virtual void redraw() = 0;
};

// The rotate buttons: the generic song events of an hour or a day become library songs.
class SongRotation {
public:
    virtual ~SongRotation() = default;
    // Hour `hour` 0..23 of `day`; the picks mark, redraw and save the grid themselves.
    virtual void rotateHour(WeekSchedule& week, int day, int hour) = 0;
    virtual void rotateDay(WeekSchedule& week, int day) = 0;
};

// The cue output the grid previews a cart on.
class SchedulePreview {
public:
    virtual ~SchedulePreview() = default;
    // Gives `file` to the cue output's deck, which opens it off the window thread, and plays it
    // from its start, or from `fromEndMs` before its end (its start for a shorter file), up to
    // `endCutMs` before its end. False when the file is known at once not to open; `failed`
    // runs when it turns out not to open, after the call.
    virtual bool playPreview(const std::filesystem::path& file,
                             std::optional<std::int64_t> fromEndMs, std::int64_t endCutMs,
                             std::function<void()> failed) = 0;
    virtual void stopPreview() = 0;
};

// How a grid row is drawn; the window gives each look its colours (the marked row is drawn
// on top of its look).
enum class RowLook {
    Plain,       // the first type colour
    Music,       // "M": the second type colour
    Spot,        // "S": the third
    Other,       // "O": the fourth
    Special,     // "8" and "9": yellow with black text
    Missing,     // a cart neither in the library nor a rotation: white with gray text
    MissingNote, // a "NOTE": the text colour of the players' rotation labels
};

inline constexpr int kGridRows = kHourEvents; // rows 0..99
inline constexpr int kGridColumns = 9;
inline constexpr int kNoRowMarked = 101;

struct GridRow {
    // Start, Cartno, Title, Length, In, Out, Tp, Trigger and the stored start in tenths.
    std::array<std::string, kGridColumns> cells;
    RowLook look = RowLook::Plain;
};
using GridRows = std::array<GridRow, kGridRows>;

// The cue preview that plays: none, "< Cue" (from the start) or "Cue >" (the last 10 s).
enum class GridCue { None, FromStart, NearEnd };

// What the SCHEDULER screen shows. Does nothing until the screen attaches itself.
class SchedulerView {
public:
    virtual ~SchedulerView() = default;
    // The selected day (1..7) and hour (1..24) and the caption of `selectedschedlbl`.
    virtual void showSelection(int /*day*/, int /*hour*/, const std::string& /*caption*/) {}
    // The hour's 100 rows, redrawn.
    virtual void showRows(const GridRows& /*rows*/) {}
    // The marked row 0..99, or kNoRowMarked.
    virtual void showMarkedRow(int /*row*/) {}
    // The hour's running time (`schedHourTotalTime`).
    virtual void showTotalTime(const std::string& /*text*/) {}
    // Copy reads "Paste" in paste mode.
    virtual void showPasteMode(bool /*on*/) {}
    virtual void showMoveArmed(bool /*armed*/) {}
    virtual void showCue(GridCue /*playing*/) {}
    // The break-length and artist panel.
    virtual void showBreakLengths(const std::string& /*text*/) {}
    // The tagged texts of the marked event and the one before it (empty when none).
    virtual void showTaggedTexts(const std::string& /*marked*/, const std::string& /*previous*/) {}
    // The imported log time of the marked event; nullopt hides the label.
    virtual void showImportTime(const std::optional<std::string>& /*text*/) {}
    // The hour as a text list (`DisplayScheduleArray`).
    virtual void showTextList(const std::vector<std::string>& /*lines*/) {}
    // The grid's first row is its current row again.
    virtual void scrollToTop() {}
    // The hint line.
    virtual void showHint(const std::string& /*text*/) {}
};

// Options the grid reads, set by the station at power-up.
struct ScheduleGridSettings {
    bool airProtect = false;   // saves are followed by the hour test's report
    int playShortAgainMs = 10; // cut from the end of a preview
};

// The SCHEDULER screen: the week schedule shown and edited one hour at a time, in the week in
// memory, written to the schedule file in use by Save (and by the operations that say so).
// Every operation that reads the file first asks to save an unsaved change.
class ScheduleGrid {
public:
    enum class Mode { Day, Hour };

    ScheduleGrid(WeekSchedule& week, WeekScheduleStore& store, HourTest& hourTest,
                 ScheduleLibrary& library, const SegueOverlap& overlap, SchedulePreview& preview,
                 OnAirHourFeed& air, SongRotation& songs, links::EventLog& log,
                 platform::Dialogs& dialogs, std::filesystem::path dataRoot);
    ~ScheduleGrid();
    ScheduleGrid(const ScheduleGrid&) = delete;
    ScheduleGrid& operator=(const ScheduleGrid&) = delete;

    void attachView(SchedulerView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    ScheduleGridSettings settings;

    // --- the selection ---------------------------------------------------------------------
    int schedDay() const { return schedDay_; }   // 1..7, Sunday = 1
    int schedHour() const { return schedHour_; } // 1..24: clock hour schedHour - 1
    int schedEventPos() const { return schedEventPos_; }
    Mode gridMode() const { return gridMode_; }
    bool pasteMode() const { return pasteMode_; }
    bool moveArmed() const { return moveArmed_; }
    bool schedChanged() const { return schedChanged_; }
    // The grid row clicked last, used or free (0 before any click).
    int lastSelectedRow() const { return lastSelectedRow_; }
    GridCue cuePlaying() const { return cue_; }
    const std::string& schedHourTotalTime() const { return schedHourTotalTime_; }
    const GridRows& rows() const { return rows_; }
    bool missingRow(int row) const { return missingRowFlags_.at(static_cast<std::size_t>(row)); }
    int FindKN4SchedDay() const;
    int FindKN4SchedMark() const;
    // The event at grid row 0..99 of the selected hour.
    const SchedRecord& record(int row) const { return week_[FindKN4SchedMark() + row]; }
    WeekSchedule& week() { return week_; }

    // Captions: "SUN" .. "SAT", "12AM", "1AM" .. "11PM".
    static std::string dayCaption(int day);
    static std::string hourCaption(int hour);

    // --- choosing and showing --------------------------------------------------------------
    void chooseDay(int day);   // pnlSunClick
    void chooseHour(int hour); // pnl12AMClick
    // The SCHEDULER screen is being shown, by whichever window's SCHEDULER button. The first
    // time after the start (`libraryScreenFlag` still set) the flag is cleared and 12 AM of the
    // grid is selected, read fresh from the file; later the grid keeps the hour the operator
    // left it on.
    void schedulerScreenShown();
    bool libraryScreenFlag() const { return libraryScreenFlag_; }
    // The "<<" (-1) and ">>" (+1) buttons of the day and of the hour (pnlKN4SchedLeftClick).
    void stepDay(int direction);
    void stepHour(int direction);
    // `pnlKN4SchedViewClick`: the file read again and the selected hour shown.
    void showSelectedHour();
    // The week file was replaced under the grid (the Saturday swap put next week in place):
    // the new week is read and shown, so a later Save cannot write the old week over it.
    // Unsaved changes of the old week are dropped, with a notice and a log line.
    void reloadReplacedWeek();
    // Selects and shows an hour of the week as it is in memory, without reading the file:
    // the start shows Sunday 12 AM of the week it has just loaded, and no operator is there
    // to answer a message about the file.
    void showHourInMemory(int day, int hour);
    // `KN4SchedRefresh`: the hour's events completed from the library, their start times
    // computed and the grid redrawn.
    void KN4SchedRefresh();
    // The start-time pass of the grid's week (also run for the play list's loads).
    std::int32_t FindKN4SchedStartTimes(int day, int hour);

    // --- editing ---------------------------------------------------------------------------
    // A click on grid row 0..99 (`strKN4SchedSelectCell`, with the break lengths and the
    // imported log time of the mouse-up).
    void selectRow(int row);
    void pressMove(); // pnlKN4SchedMoveClick
    // The Clear button (pnlKN4SchedLeftMouseUp): the left button deletes the marked event,
    // the right one the whole hour after a question, and saves.
    void clearMarkedEvent();
    void clearHour();
    void DeleteAllFbreakEventsFromHour();
    // The small strip beside the grid: every FBREAK of the hour deleted, then Save.
    void deleteFloatingBreaksAndSave();
    void copyOrEndPaste(); // pnlKN4SchedCopyClick
    // Save (pnlKN4SchedSaveClick). False when the file could not be written.
    bool save();
    // Air (pnlKN4SchedOpenClick): the selected hour appended to the on-air play list.
    void sendHourToAir();
    void cueFromStart();    // pnlKN4SchedCueBClick "< Cue"
    void cueNearEnd();      // pnlKN4SchedCueEClick "Cue >"
    void rotateHourSongs(); // "Rotate Hour SONGs"
    void rotateDaySongs();  // "Rotate Day SONGs"
    // A line of the text list clicked (0: its heading, which marks the first event).
    void selectTextLine(int line);

    // Writes one event of the event manager at the marked row of the selected hour: with the
    // last position free the events from the marked row on move down one position (no row
    // marked: the first free position takes it); in a full hour it replaces the marked event.
    // False, reported, when the hour is full and no row is marked.
    bool placeEvent(const SchedRecord& event);
    // A voice track written at `row` of the selected hour, into a blanked position: with no
    // event marked ("Add") at the first free row from `row` on, else ("Insert") after the
    // events from `row` on move down one. False when the hour's last position is used: a full
    // hour never loses an event to a track.
    bool placeVoiceTrack(int row, const SchedRecord& fields);
    // The hour has room for an event: its last position is free or a row is marked.
    bool hasRoomForEvent() const;
    // Tells the operator that the full hour has no room (see placeEvent).
    void reportHourFull();

    // --- the changed schedule --------------------------------------------------------------
    void markScheduleChanged() { schedChanged_ = true; }
    // `ScheduleChangedMessage`: an unsaved change is saved when the operator says so; the
    // mark is cleared either way.
    void ScheduleChangedMessage();

    // --- read-outs -------------------------------------------------------------------------
    std::string DisplayBreakLengths();
    // `GetArtist`: the cart's artist (its directory text up to the first "[", at most 25
    // characters); empty when the cart is not in the library.
    std::string GetArtist(std::string_view cart);
    // `DisplayScheduleArray`: a heading and one line per used position.
    // Also remembers which row each line shows, for selectTextLine.
    std::vector<std::string> DisplayScheduleArray();

private:
    bool reload();
    void drawRows();
    void moveRow(int from, int to);
    void deleteRow(int row);
    void endPasteMode();
    void pasteDay();
    void pasteHour();
    void startCue(GridCue which);
    void stopCue();
    std::string taggedTextOf(const SchedRecord& record) const;
    std::optional<std::string> importTimeText() const;
    int firstFreeRow() const;
    bool rowUsed(int row) const { return !record(row).isFree(); }
    SchedRecord& at(int row) { return week_[FindKN4SchedMark() + row]; }

    WeekSchedule& week_;
    WeekScheduleStore& store_;
    HourTest& hourTest_;
    ScheduleLibrary& library_;
    const SegueOverlap& overlap_;
    SchedulePreview& preview_;
    OnAirHourFeed& air_;
    SongRotation& songs_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path dataRoot_;
    SchedulerView noView_;
    SchedulerView* view_ = &noView_;

    int schedDay_ = 1;
    int schedHour_ = 1;
    int schedEventPos_ = 0;
    int lastSelectedRow_ = 0;
    Mode gridMode_ = Mode::Day;
    bool pasteMode_ = false;
    std::vector<SchedRecord> pasteBuffer_;
    int copySourceIndex_ = 0;
    int copySourceHour_ = 0;
    bool schedChanged_ = false;
    bool moveArmed_ = false;
    bool hourReshowAllowed_ = true;
    bool libraryScreenFlag_ = true;
    GridCue cue_ = GridCue::None;
    std::array<bool, kGridRows> missingRowFlags_{};
    std::string schedHourTotalTime_ = "00:00:00.0";
    GridRows rows_{};
    int rowsSlot_ = 0; // the first slot of the hour rows_ were drawn from
    // Text-list line k (1..) shows grid row textListRows_[k - 1].
    std::vector<int> textListRows_;
    // Last: the preview's continuation does nothing once the grid is gone.
    platform::Liveness alive_;
};

} // namespace kestrane::schedules
