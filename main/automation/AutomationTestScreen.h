#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/playback/PlayList.h"
#include "main/playback/StartTimes.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::automation {

// What the automation test screen reads of the engine, and the two things it may ask of it.
class EngineInspection {
public:
    virtual ~EngineInspection() = default;
    virtual const playback::DeckTimes& deckTimes() const = 0;
    virtual bool cuedIsFloating(int player) const = 0;
    virtual std::int32_t elapsedTenths(int player) const = 0;
    // The player timers 1..3 run; the timed-event timer runs.
    virtual bool playerTimerRunning(int player) const = 0;
    virtual bool timedEventTimerRunning() const = 0;
    virtual std::int32_t sysTenths() const = 0;
    // `Selectedplay` of the play-list view.
    virtual int selectedPlay() const = 0;
    // The start times computed as if automation ran (`forceStartTimes` around `FindStartTimes`).
    virtual void findStartTimesForTest() = 0;
    // The playing event's remaining time is taken as 0 at the players' next tick.
    virtual void endEventNow() = 0;
    // The satellite log `satlog` (newest first), and the log emptied.
    virtual const std::deque<std::string>& satelliteLog() const = 0;
    virtual void clearSatelliteLog() = 0;
};

// The test screen's read-outs, as one refresh leaves them.
struct TestScreenReadouts {
    std::string eventsPlayed = "No of Events Played 0";
    int scheduleNumber = 0;
    int scheduleMark = 0;
    int selectedPlay = 0;
    // The timer panels of Play 1, Play 2, Play 3 and the timed-event timer.
    struct TimerPanel {
        std::string text;
        std::uint32_t colour = 0;
    };
    std::array<TimerPanel, 4> timers{};
    // p1..p12: the player variables under their own names.
    std::array<std::string, 12> players{};
    std::string sysTime;
    std::string elapsed1, elapsed2;
    std::string timeToNextEvent; // kept when neither player plays
};

// One directory entry as the viewer shows it.
struct DirectoryViewerEntry {
    int row = 1;
    int entry = 1;
    std::array<std::string, 10> fields{}; // Path, Cart #, Title, Text, Runtime, Intro, Extro,
                                          // Type, Start date, Kill date
};

// A place in the coordinates the panel is placed in (its host's), in pixels.
struct PanelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PanelPoint&) const = default;
};

// What the test screen shows. Does nothing until the window attaches itself.
class AutomationTestView {
public:
    virtual ~AutomationTestView() = default;
    // The play-list lines up to the first empty slot; only called when a line changed.
    virtual void showList(const std::vector<std::string>& /*lines*/) {}
    virtual void showReadouts(const TestScreenReadouts& /*readouts*/) {}
    virtual void showDirectoryEntry(const DirectoryViewerEntry& /*entry*/) {}
    // Dragging the panel: where the mouse cursor is now (nullopt when the window cannot
    // tell), the panel's new top-left corner, and the cursor's look (hand-point while dragged,
    // the default one after).
    virtual std::optional<PanelPoint> cursorPosition() const { return std::nullopt; }
    virtual void placePanel(PanelPoint /*topLeft*/) {}
    virtual void showDragCursor(bool /*dragging*/) {}
};

// The automation test screen: an engineering view of the on-air play list as the engine's slot
// rows, the players' variables and the engine timers, refreshed on the main clock while shown,
// with a viewer and editor of single directory entries.
class AutomationTestScreen {
public:
    static constexpr std::uint32_t kAqua = 0xFFFF00; // BGR
    static constexpr std::uint32_t kPink = 10461183; // red 255, green and blue 159
    static constexpr int kSlots = playback::PlayList::kSlots;

    AutomationTestScreen(const playback::PlayList& playList, library::Directory& directory,
                         EngineInspection& engine, platform::Dialogs& dialogs);

    void attachView(AutomationTestView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // Hidden, the panel is no longer dragged.
    void setShown(bool shown);
    bool shown() const { return shown_; }

    // One slot's line: its rows and its computed start time.
    static std::string slotLine(const playback::ScheduleSlot& slot, const std::string& autoTime);
    // `LoadTestScreen`: the refresh; nothing while the screen is hidden.
    void LoadTestScreen();
    int listChanges() const { return listChanges_; }
    const std::vector<std::string>& listShown() const { return listShown_; }
    const TestScreenReadouts& readouts() const { return readouts_; }

    void computeStartTimes() { engine_.findStartTimesForTest(); } // Label245Click
    void endPlayingEventNow() { engine_.endEventNow(); }          // Button28Click
    // The satellite status: the satellite log, newest first, and its "Clear Log"
    // (`Panel101Click`).
    const std::deque<std::string>& satelliteLog() const { return engine_.satelliteLog(); }
    void clearSatelliteLog() { engine_.clearSatelliteLog(); }

    // --- dragging the panel ---------------------------------------------------------------
    // The mouse cursor sits this far right of and below the dragged panel's top-left corner,
    // on its title line.
    static constexpr PanelPoint kDragGrip{15, 35};
    // The mouse button pressed on the panel and released (`customeventpnlMouseDown` /
    // `customeventpnlMouseUp`); the release gives the cursor its default look back.
    void customeventpnlMouseDown() { testPanelDragging_ = true; }
    void customeventpnlMouseUp();
    bool testPanelDragging() const { return testPanelDragging_; }
    // The main clock's step: while the button is held, the panel follows the mouse cursor.
    void followMouse();

    // --- the directory viewer -------------------------------------------------------------
    int dirViewRow() const { return dirViewRow_; }
    int dirViewPos() const { return dirViewPos_; }
    // `ViewDirectory`: a position beyond N counts on from the notes' and row 4's Dir#s.
    void ViewDirectory(int row, int d);
    void selectRow(int row);      // d1btnClick .. d4btnClick
    void previousEntry();         // dirposminusbtnClick
    void nextEntry();             // dirposplusbtnClick
    void showSlotEntry(int slot); // schedlistboxClick
    const DirectoryViewerEntry& entryShown() const { return shownEntry_; }
    // `SaveDirectoryRecord`: after confirmation the fields are written into the entry the viewer
    // last showed (the confirmation names it). False when nothing was written.
    bool saveDirectoryRecord(const std::array<std::string, 10>& fields);

private:
    const playback::PlayList& playList_;
    library::Directory& directory_;
    EngineInspection& engine_;
    platform::Dialogs& dialogs_;
    AutomationTestView noView_;
    AutomationTestView* view_ = &noView_;
    bool shown_ = false;
    bool testPanelDragging_ = false;

    std::vector<std::string> lines_ = std::vector<std::string>(kSlots + 1);
    std::vector<std::string> listShown_;
    int listChanges_ = 0;
    TestScreenReadouts readouts_;

    int dirViewRow_ = 1;
    int dirViewPos_ = 1;
    DirectoryViewerEntry shownEntry_;
    bool entryShown_ = false;
};

} // namespace kestrane::automation
