#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kestrane::automation {

class AutomationEngine;

// Play 3, the manual player: its clock and what its end asks the window to do.
struct Play3State {
    enum class Preview { None, First, Last }; // "<CUE" (pnlPreview) or "CUE>" (pnlPreviewLast)
    std::int64_t startTick = 0;
    std::int32_t runtimeTenths = 0;
    std::int32_t lengthTenths = 0;
    std::int32_t introTenths = 0;
    std::int32_t introLeftTenths = 0;
    std::int32_t elapsedTenths = 0;
    std::int32_t remainingTenths = 0;
    std::int32_t previewTenths = 0; // player3PreviewTenths
    Preview preview = Preview::None;
    bool cueOutputPreview = false;
    bool playListMode = false; // radManualList
    std::int32_t dirIndex = 0; // player3DirIndex: a play-list cart
    int listCursor = 0;
};

// What the window does when Play 3 ends, in the order the tests are made.
enum class Play3End {
    PanelClick,       // a cart started from a player panel: that panel is clicked again
    Redraw,           // a play-list cart: the play list is redrawn
    PreviewClick,     // a "<CUE" preview: pnlPreview clicked (or the row, listCursor >= 9)
    PreviewLastClick, // a "CUE>" preview: the same with pnlPreviewLast
    PreviewReset,     // a "<CUE" preview in "Play List" mode: the preview panel reset
    PreviewLastReset, // a "CUE>" preview in "Play List" mode
    RowClick,         // otherwise: the cart-wall row listCursor is clicked again
};

// The three player timers: tmrPlay1 and tmrPlay2 (60 ms) count the automation players' times
// and in automation start the other player at its segue point, play out before a timed event,
// end an event at its time and take the next one; tmrPlay3 (100 ms) counts the manual player.
// Every count is taken afresh from the 64-bit monotonic clock, so a late tick loses nothing.
class PlayerTimers {
public:
    static constexpr int kPlay12IntervalMs = 60;
    static constexpr int kPlay3IntervalMs = 100;
    static constexpr std::int32_t kTimedLeadTenths = 40;
    static constexpr int kPlayOutMs = 4000;
    static constexpr std::int64_t kPlayOutMinLeftMs = 5000;
    // A file whose audio ends with more than this left of its run time ends its event early;
    // less is the rounding of a run time to tenths and the end cut of every file.
    static constexpr std::int32_t kEarlyEndTenths = 5;

    PlayerTimers(AutomationEngine& engine, platform::TimerService& timers);
    ~PlayerTimers();

    void setEnabled(int player, bool on);
    bool enabled(int player) const;
    // Ticks Play 1 or 2 once more just after `atMs` (monotonic): the render thread ends its
    // event there, and the player is free at once to take the next one (a timed event due a
    // moment later among them) rather than at its next tick.
    void tickJustAfter(int player, std::int64_t atMs);

    void tmrPlay1Timer() { tick(1); }
    void tmrPlay2Timer() { tick(2); }
    void tmrPlay3Timer();

    Play3State play3;

private:
    void tick(int p);
    void tickBody(int p);

    AutomationEngine& engine_;
    platform::TimerService& timers_;
    std::unique_ptr<platform::Timer> timer_[4];
    std::int64_t tickAtMs_[3] = {-1, -1, -1}; // the extra tick asked for, per player
    // A one-shot step may come after these timers are gone (the service outlives them).
    std::shared_ptr<PlayerTimers*> self_ = std::make_shared<PlayerTimers*>(this);
};

} // namespace kestrane::automation
