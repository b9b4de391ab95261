/*
 * Wires the real grid, event manager, hour test and week store to fakes that only record what they
 * are asked, so a test can drive the cores and then read the outcome from plain public fields. A
 * test fills `week` and `library`, acts through `grid` or `events`, and checks the lists and
 * counters of the fakes. `week` is the copy in memory, and the feed holds a reference to it, so an
 * edit made there is what the feed appends next. The week file is separate: saveWeek writes it
 * from `week`, and fileWeek reads it back into a fresh schedule.
 */
#pragma once

// The SCHEDULER screen's cores on small fakes of the station: a table of library carts, the
// play list's segue overlap, a cue output, the on-air play list and the song picks, over a
// real week file in a temporary data root and the library rig's simulated clock (Tuesday
// 10 March 2026).

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/EventManager.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/main/library/LibraryRig.h"
#include "tests/support/KeepWeekAsIs.h"
#include "tests/support/NoMusicNames.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gridtest {

namespace fs = std::filesystem;
using namespace kestrane;
using schedules::SchedRecord;

// Library carts by number; a deleted cart's audio file is gone.
class FakeLibrary final : public schedules::ScheduleLibrary {
public:
    // Adding a number again replaces its entry. The key is kept as given, while findCart looks for
    // trimmed upper case, so letters in a cart number must be added in upper case for findCart to
    // find them.
    void add(const std::string& cart, const std::string& title = "Title",
             const std::string& runtime = "03:00.0", const std::string& type = "M",
             const std::string& text = "Artist", const std::string& intro = "00.0",
             const std::string& extro = "00.0") {
        library::DirectoryInfo e;
        e.Cart = cart;
        e.Title = title;
        e.Runtime = runtime;
        e.Type = type;
        e.Text = text;
        e.Intro = intro;
        e.Extro = extro;
        carts[cart] = e;
    }

    // The lookup ignores outer blanks and case, and the caller gets a copy, so changing the result
    // leaves the table as it was.
    std::optional<library::DirectoryInfo> findCart(std::string_view cart) override {
        const auto it = carts.find(platform::toUpperAscii(platform::trim(cart)));
        if (it == carts.end())
            return std::nullopt;
        return it->second;
    }
    // Walks the numbers in text order and returns the first whose form without the dash equals the
    // base. With several carts of one rotation, the lowest in text order wins.
    std::optional<library::DirectoryInfo> findRotation(std::string_view base) override {
        for (const auto& [number, e] : carts)
            if (platform::trim(library::RemoveDash(number)) == platform::trim(base))
                return e;
        return std::nullopt;
    }
    // Finds the first number whose leading characters sort at or after the typed ones. With carts
    // 1001 and 2001, typing "15" skips 1001 ("10" is lower) and gives 2001. Empty input gives the
    // first cart, and input beyond the last number gives nothing.
    std::optional<library::DirectoryInfo> searchCart(std::string_view typed) override {
        for (const auto& [number, e] : carts)
            if (platform::cutChars(number, typed.size()) >= typed)
                return e;
        return std::nullopt;
    }
    // The day is recorded before the lookup, so a test can check which date a cart was judged by
    // even when no fault is set. A cart absent from `dateFaults` answers with an empty text,
    // meaning no fault.
    std::string startKillDateFault(std::string_view cart, int day) override {
        askedDays.push_back(day);
        const auto it = dateFaults.find(std::string(cart));
        return it == dateFaults.end() ? std::string() : it->second;
    }
    int today() const override { return todayDay; }
    // The request is recorded even when the cart is unknown; the result tells whether an entry was
    // really removed.
    bool deleteAudio(std::string_view cart) override {
        deleted.emplace_back(cart);
        return carts.erase(std::string(cart)) > 0;
    }
    // Paths come from `files`, not from `carts`: a cart made with add() has no audio until a test
    // enters a path for it.
    std::optional<fs::path> audioFileOf(std::string_view cart) override {
        const auto it = files.find(std::string(cart));
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }
    std::string songKindTitle(int listPosition) override {
        return listPosition == 0 ? "All songs" : "Kind " + std::to_string(listPosition);
    }
    // An unknown category gives no value, which is different from a known category holding 0
    // songs.
    std::optional<int> songsInCategory(std::string_view code) override {
        const auto it = categorySongs.find(std::string(code));
        if (it == categorySongs.end())
            return std::nullopt;
        return it->second;
    }

    std::map<std::string, library::DirectoryInfo> carts;
    std::map<std::string, std::string> dateFaults;
    std::map<std::string, fs::path> files;
    std::map<std::string, int> categorySongs;
    std::vector<std::string> deleted;
    std::vector<int> askedDays;
    // A fixed value, not tied to the rig's clock: a test that moves the clock to another day must
    // set this as well.
    int todayDay = 46091; // 10 March 2026
};

// The classic segue: the shorter of the next intro and the last extro, none when either is 0.
class ClassicOverlap final : public schedules::SegueOverlap {
public:
    // Intro and extro hold only seconds, so hours and minutes are put in front before parsing. An
    // intro of "05.0" and an extro of "08.0" become 50 and 80 tenths, and the overlap is 50.
    std::int32_t Compare(std::string_view intro, std::string_view extro) const override {
        const std::int32_t i = common::RunTimeToTenths("00:00:" + std::string(intro));
        const std::int32_t e = common::RunTimeToTenths("00:00:" + std::string(extro));
        if (i <= 0 || e <= 0)
            return 0;
        return std::min(i, e);
    }
};

// No picker really opens and nothing is chosen; each call only raises its counter. `opened`
// belongs to the satellite picker.
class PickerDoors final : public schedules::EventManagerPickers {
public:
    void openSatellitePicker() override { ++opened; }
    void openLibraryPicker() override { ++libraryOpened; }
    void openCustomCommands() override { ++commandsOpened; }
    void openEscapeHelp() override { ++escapeHelpOpened; }
    int opened = 0;
    int libraryOpened = 0;
    int commandsOpened = 0;
    int escapeHelpOpened = 0;
};

class FakePreview final : public schedules::SchedulePreview {
public:
    // Opens at once, as the simulated clock's decks do.
    bool playPreview(const fs::path& file, std::optional<std::int64_t> fromEndMs,
                     std::int64_t endCutMs, std::function<void()>) override {
        // Recorded before the length is checked, so a failed attempt appears in `opened` but not
        // in `played`. The callback is never called, so a preview here does not report its own
        // end.
        opened.push_back(file);
        if (!lengthMs)
            return false;
        // With the 65000 ms default, starting 10000 ms from the end and cutting 5000 ms plays
        // 55000 to 60000. Both ends stop at 0 when the file is shorter than the distance asked
        // for.
        const std::int64_t from = fromEndMs ? std::max<std::int64_t>(0, *lengthMs - *fromEndMs) : 0;
        played.push_back({from, std::max<std::int64_t>(0, *lengthMs - endCutMs)});
        return true;
    }
    void stopPreview() override { ++stops; }

    // Clearing this makes playPreview fail, as for a file that cannot be opened.
    std::optional<std::int64_t> lengthMs = 65000;
    std::vector<fs::path> opened;
    std::vector<std::pair<std::int64_t, std::int64_t>> played;
    int stops = 0;
};

// The on-air play list: the week slots appended, up to `room`.
class FakeAirFeed final : public schedules::OnAirHourFeed {
public:
    explicit FakeAirFeed(schedules::WeekSchedule& week) : week_(week) {}
    void prepare() override { ++prepared; }
    // Tests lower `room` to reach a full list early. append does not check it, so the limit holds
    // only when the caller asks full() first.
    bool full() const override { return static_cast<int>(carts.size()) >= room; }
    bool append(int slot) override {
        // The number is copied as text, so later edits of the slot do not alter what was already
        // appended.
        carts.push_back(week_[slot].cartNo.str());
        return true;
    }
    void redraw() override { ++redraws; }

    std::vector<std::string> carts;
    int room = 500;
    int prepared = 0;
    int redraws = 0;

private:
    schedules::WeekSchedule& week_;
};

// Leaves the week untouched and notes each request in order as text, such as "hour 3 11" or "day
// 3".
class FakeSongs final : public schedules::SongRotation {
public:
    void rotateHour(schedules::WeekSchedule&, int day, int hour) override {
        calls.push_back("hour " + std::to_string(day) + " " + std::to_string(hour));
    }
    void rotateDay(schedules::WeekSchedule&, int day) override {
        calls.push_back("day " + std::to_string(day));
    }
    std::vector<std::string> calls;
};

// Keeps only the latest value of each display. `redraws` counts the row updates alone, and
// `marked` stays -1 until a row is first marked.
class RecordingGridView final : public schedules::SchedulerView {
public:
    void showSelection(int, int, const std::string& caption) override { selection = caption; }
    void showRows(const schedules::GridRows& r) override {
        rows = r;
        ++redraws;
    }
    void showMarkedRow(int row) override { marked = row; }
    void showTotalTime(const std::string& text) override { total = text; }
    void showPasteMode(bool on) override { paste = on; }
    void showMoveArmed(bool armed) override { move = armed; }
    void showBreakLengths(const std::string& text) override { breakLengths = text; }
    void showTaggedTexts(const std::string& marked, const std::string& previous) override {
        taggedMarked = marked;
        taggedPrevious = previous;
    }
    void showImportTime(const std::optional<std::string>& text) override { importTime = text; }

    std::string selection, total, breakLengths, taggedMarked, taggedPrevious;
    std::optional<std::string> importTime;
    schedules::GridRows rows{};
    int redraws = 0;
    int marked = -1;
    bool paste = false;
    bool move = false;
};

struct GridRig {
    GridRig()
        : store(lib.root.dataRoot(), keepWeekAsIs, lib.log, lib.dialogs, lib.clock),
          air(lib.root.dataRoot(), noMusicNames, lib.log),
          hourTest(lib.checker, lib.settings, air, store, lib.log, lib.dialogs, lib.clock),
          feed(week), grid(week, store, hourTest, library, overlap, preview, feed, songs, lib.log,
                           lib.dialogs, lib.root.dataRoot()),
          events(grid, library, pickers, lib.dialogs, lib.clock, lib.root.dataRoot()) {
        // The folder is made once the members stand, and before a test can save a week. The view
        // is attached last, so the grid can draw on it from here on.
        fs::create_directories(lib.root.dataRoot() / "KestraneSchdl");
        grid.attachView(view);
    }

    // An event of the week as a scheduler would leave it.
    static SchedRecord event(const std::string& cart, const std::string& runTime = "03:00.0",
                             const std::string& title = "") {
        SchedRecord r;
        r.cartNo = cart;
        // Without a title the cart number supplies one: cart 1001 becomes "Title 1001".
        r.title = title.empty() ? "Title " + cart : title;
        r.runTime = runTime;
        r.eventType = "M";
        return r;
    }
    // The start counts tenths of a second from midnight: 396000 is 11:00. The record is taken by
    // value, so the caller's own stays untimed.
    static SchedRecord timed(SchedRecord r, int startTenths) {
        r.timedFlag = "T";
        r.startTenths = std::to_string(startTenths);
        return r;
    }
    // Day 1..7, clock hour 0..23.
    void setHour(int day, int hour, const std::vector<SchedRecord>& events) {
        // All positions are emptied first, so a shorter list leaves no events of the earlier hour
        // behind. The first event goes to position 1, and the list must not be longer than
        // kHourEvents.
        for (int n = 1; n <= schedules::kHourEvents; ++n)
            week.at(day, hour, n) = {};
        for (std::size_t k = 0; k < events.size(); ++k)
            week.at(day, hour, static_cast<int>(k) + 1) = events[k];
    }
    // A failed ASSERT leaves only this function; the calling test runs on.
    void saveWeek() { ASSERT_EQ(store.SaveKN4Sched(week), 0); }
    // The week as its file holds it.
    schedules::WeekSchedule fileWeek() {
        schedules::WeekSchedule w;
        // A second store does the reading, so nothing held in `store` can stand in for the file.
        // It takes over the current path, which may have changed since the rig was built.
        schedules::WeekScheduleStore reader(lib.root.dataRoot(), keepWeekAsIs, lib.log, lib.dialogs,
                                            lib.clock);
        reader.setSchedFilePath(store.schedFilePath());
        // EXPECT rather than ASSERT, because a fatal check can only be used in a function
        // returning void.
        EXPECT_EQ(reader.LoadKN4Sched(w), 0);
        return w;
    }
    std::optional<std::string> fileBytes() const {
        return platform::readFile(store.schedFilePath());
    }
    // The cart numbers of the selected hour, up to its first free position.
    std::vector<std::string> hourCarts() const {
        std::vector<std::string> out;
        // Events behind a gap are not listed. The row limit is tested first, so a completely
        // filled hour never asks for a row past the end.
        for (int row = 0; row < schedules::kGridRows && !grid.record(row).isFree(); ++row)
            out.push_back(grid.record(row).cartNo.str());
        return out;
    }
    // Shows (day, hour 1..24) as the operator's buttons select it.
    void select(int day, int hour) {
        grid.chooseDay(day);
        grid.chooseHour(hour);
    }

    // Members are built in this order, whatever the constructor's list says, and the later ones
    // are handed the earlier ones. Keep `week` ahead of `feed`, and the fakes ahead of `grid` and
    // `events`; this also lets the fakes outlive both.
    librarytest::LibraryRig lib;
    testsupport::KeepWeekAsIs keepWeekAsIs;
    schedules::WeekScheduleStore store;
    testsupport::NoMusicNames noMusicNames;
    schedules::AirSchedule air;
    schedules::HourTest hourTest;
    schedules::WeekSchedule week;
    FakeLibrary library;
    ClassicOverlap overlap;
    FakePreview preview;
    FakeAirFeed feed;
    FakeSongs songs;
    RecordingGridView view;
    PickerDoors pickers;
    schedules::ScheduleGrid grid;
    schedules::EventManager events;
};

} // namespace gridtest
