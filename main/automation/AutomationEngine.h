#pragma once

#include "main/automation/AutomationAudio.h"
#include "main/automation/AutomationLibrary.h"
#include "main/automation/EngineAccess.h"
#include "main/automation/InterfaceUnit.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/automation/PlayerTimers.h"
#include "main/automation/TimedEvents.h"
#include "main/library/LibraryChanges.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/playback/PlayListEventKinds.h"
#include "main/playback/PlayerClocks.h"
#include "main/playback/StartTimes.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::automation {

// `testBREAKcart` and its break value live with the special-event names.
using playback::breakCartName;
using playback::testBREAKcart;

// Station options the engine reads while it runs.
struct AutomationSettings {
    int playShortAgain = 10;    // ms cut from every file's end ("PlayShortAgain.txt")
    int playStopTime = 0;       // tenths, 0 or negative: how far below zero an event ends
    bool dontStopAudio = false; // marker "DontStopAudio": Play 1 keeps its file at its end
    bool testOn = false;        // the test marker: break sizing after every take
    bool timeSS = false;        // chkTimeSS: pitch fit of an event into the hour
    bool airProtect = false;    // On Air Protection: the hour is asked for and tested
    bool schedulingPc = false;  // pcRole "Sched": no "Automation is On" marker, no StopAuto line
};

// Who starts automation, for the question an empty list asks with On Air Protection: the
// operator at the desk is asked; a start nobody attends (the start-up's markers) is told in a
// notice that waits for no one and loads as the question's default answer would; a closure or
// the console loads without a word.
enum class StartedBy { Operator, Unattended, Remote };

// How an empty play list is filled when automation starts.
enum class HourLoad {
    AsStored,        // `Load_KN4_Sched`: the current hour as stored
    FromCurrentTime, // `Load_KN4_Sched2011` "CURRENT"
    FromStartOfHour, // `Load_KN4_Sched2011` "START"
};

// The look of the automation button and the play-list background.
struct AutomationLook {
    std::string caption = "START AUTOMATION";
    std::uint32_t colour = 0x000080; // maroon (Windows colour 0x00BBGGRR)
    std::string background = "imgBackJinglesRed";
    std::array<std::uint32_t, 6> playerIndicators{14277119, 11053311, 7697919,
                                                  4474111,  1250303,  225};
};

// The hour loader: the current hour of the week schedule appended to the play list; true when
// the list then holds events.
class HourSource {
public:
    virtual ~HourSource() = default;
    virtual bool loadCurrentHour(HourLoad how) = 0;
};

// The timed events' control of breaks and timed starts.
class BreakControl {
public:
    virtual ~BreakControl() = default;
    // The timed-event timer switched on or off.
    virtual void setTimedEventTimer(bool on) = 0;
    // `Schedule_Pitch_Adjust`: the playing event is fitted into the hour.
    virtual void fitIntoHour(int player) = 0;
    virtual void AutosizeFloatingBreak() = 0;
    virtual bool FoundFloatingBreak() = 0;
    virtual void ClearFloatingBreak2() = 0;
};

// The station's time as the system-time timer keeps it, and the air schedule's hour type.
class StationTime {
public:
    virtual ~StationTime() = default;
    virtual std::int32_t sysTenths() const = 0;
    virtual std::string airSchedHourType() const = 0;
};

// What automation changes beyond its players.
class AutomationSignals {
public:
    virtual ~AutomationSignals() = default;
    // The marker "Automation is On" written (true) or deleted (false).
    virtual void automationMarker(bool on) = 0;
    // `SaveJinglesDefaultFile`: the setup file's "automating" line and the cart wall.
    virtual void SaveJinglesDefaultFile() = 0;
    // The automation animation on or off.
    virtual void animation(bool on) = 0;
    // `Pitch_Adjust`: the player's own pitch setting applied to its chain.
    virtual void applyPlayerPitch(int player) = 0;
};

// The manual players and the cart wall, as automation hands over to and from them.
class ManualPlayers {
public:
    virtual ~ManualPlayers() = default;
    // A cart-wall row playing in Play 1 or 2 and a play-list cart in Play 3 are taken over by
    // automation (they use adoptPlaying).
    virtual void takeOverManualStarts() = 0;
    // An event started by hand has ended in Play 1 or 2: the panel or cart-wall row it was
    // started from (`listCursor`) is reset (`pnlPlay1Click`, `pnl1ListClick`).
    virtual void manualEventEnded(int player, int listCursor, bool automationEvent) = 0;
    // `pnlPlay1Click` for Play 1 or Play 2: clear and stop.
    virtual void clearAndStop(int player) = 0;
    // Play 3 ended: what it was started from is reset (`action`; `listCursor` is the cart-wall
    // row or, from 9 on, the play-list row it played).
    virtual void play3Ended(Play3End action, int listCursor) = 0;
    // A Play 3 preview on the cue output ended: the cue reader is released and the cue output
    // stopped.
    virtual void endCuePreview() = 0;
    // A player's time left and intro left at its timer's tick (while the time is not below
    // zero), for the line or wall row it plays on.
    virtual void showPlayerTime(int player, std::int32_t remainingTenths,
                                std::int32_t introLeftTenths) = 0;
};

// What the on-air screen shows of automation. Every method does nothing until a window
// attaches itself.
class AutomationView {
public:
    virtual ~AutomationView() = default;
    // `AutomationDisable`, `ManualEnable`: the controls of the two modes.
    virtual void automationControls() = 0;
    virtual void manualControls() = 0;
    // The automation button's caption and colour, the play-list background.
    virtual void lookChanged(const AutomationLook& look) = 0;
    // The "Waiting to Stop Automation" panel.
    virtual void showWaitingToStop(bool shown) = 0;
    // `lblOneClick`: the play-list view back at its top, its line choice cleared.
    virtual void resetOneClick() = 0;
    // A player's indicator: playing in its colour, else silver.
    virtual void playerIndicator(int player, bool playing) = 0;
    // The time labels and LED read-outs of a player (1..3): the tenths left and the intro
    // tenths left, at every player-timer tick while the time is not below zero.
    virtual void showPlayerTimes(int player, std::int32_t remainingTenths,
                                 std::int32_t introLeftTenths) = 0;
};

// What keeps the list filled without a schedule (random play): told of the carts whose files
// would not play, and asked to fill the list when a take finds it empty.
class ListFiller {
public:
    virtual ~ListFiller() = default;
    // The cart at `dir` could not be played: its file did not open, or ran out of audio long
    // before its run time.
    virtual void cartUnplayable(std::int32_t dir) = 0;
    // Slot 1 is empty while a player takes its next event: true when it holds one now.
    virtual bool fillEmptyList() = 0;
};

// The collaborators of the engine, all required.
struct AutomationPorts {
    HourSource& hours;
    BreakControl& breaks;
    StationTime& time;
    AutomationSignals& effects;
    ManualPlayers& manual;
    ListFiller& filler;
};

// The state of one automation player (Play 1 or Play 2) beside its cue and play variables,
// which live in the start-time pass's DeckTimes.
struct AutoPlayerState {
    bool isFloating = false;    // LoadScheduleP1isFloating
    bool isRotation = false;    // LoadScheduleP1isRotation
    std::string logTime;        // LoadScheduleP1logTime
    std::int64_t startTick = 0; // player1StartTick, monotonic ms
    std::int32_t runtimeTenths = 0;
    std::int32_t lengthTenths = 0;
    std::int32_t introTenths = 0;
    std::int32_t introLeftTenths = 0;
    std::int32_t elapsedTenths = 0; // Elapsedtime1
    bool armed = false;
    bool audioOn = false;
    bool sourceEvent = false;
    std::string playedCartNumber;
    bool deckGoNext = false;   // DeckGoNext1
    bool timedPlayOut = false; // timedPlayOut1
    // The operator's fade runs: the file ends at this monotonic time, before its run time.
    std::optional<std::int64_t> fadeEndMs;
    // The event's library file plays on the player's deck: when the deck runs out of audio
    // well before the run time, the event ends early.
    bool fileOnAir = false;
    // The file was started at once rather than by a segue at its sample: startTick is the
    // clock read at the start until the output tells where the file is heard from (the first
    // block after the start, or later while its first audio decodes).
    bool startHeardPending = false;
    // The event's library file could not be opened: nothing of it went on the air.
    bool fileFailed = false;
    // The event ends at the player's next tick (its file failed or ran out).
    bool endNow = false;
    // The event started while its file was still opening: its pitch, its fit into the hour
    // and its log line come when the file has opened (`openCart`, `openRuntime` for the line).
    bool openPending = false;
    std::string openCart;
    std::string openRuntime;
    int listCursor = 0; // listCursor2 (Play 1), listCursor3 (Play 2)
};

// The automation engine: takes play-list events into the two automation players, starts and
// ends them, switches automation on and off, and answers the closures. Everything runs on the
// GUI thread from the player timers, the main clock and operator actions.
class AutomationEngine final : public EngineAccess,
                               public playback::PlayerClocks,
                               public library::DirectoryListener,
                               public AutomationAudio::OpenListener {
public:
    // How often one take asks for the list to be filled when it runs dry.
    static constexpr int kFillsPerTake = 4;
    AutomationEngine(playback::PlayList& playList, playback::StartTimes& startTimes,
                     AutomationAudio& audio, AutomationLibrary& library, SpecialEvents& special,
                     InterfaceUnit& unit, AutomationPorts ports, links::EventLog& log,
                     platform::Dialogs& dialogs, platform::Clock& clock,
                     platform::TimerService& timers);
    ~AutomationEngine();
    AutomationEngine(const AutomationEngine&) = delete;
    AutomationEngine& operator=(const AutomationEngine&) = delete;

    AutomationSettings settings;
    AutomationLook look;
    void attachView(AutomationView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    AutomationPorts& ports() { return ports_; }
    AutomationView& view() { return *view_; }

    // --- taking, playing and ending events -------------------------------------------------
    void LoadCartFromScheduleToPlay(int player);
    // Events came into an empty list while automation plays (random play filled it): a player
    // with nothing cued or playing takes the next one now, so the event on the air hands over
    // to it at its end as to any cued event, rather than the air going quiet until the
    // playing event has ended and the list is looked at again.
    void takeIntoFreePlayer() override;
    void PlayAutoEvent(int player) override;
    bool startComing(int player) const override { return audio_.startComing(player); }
    void StopEventInAutomation(int player);
    // `RemoveLoaded`: the events cued in Play 1 and Play 2 go back to the head of the list.
    void RemoveLoaded() override;

    // --- start and stop ---------------------------------------------------------------------
    void automationButtonPressed() { automationButton(StartedBy::Operator); } // pnlAutomationClick
    // True when the play list holds events, the current hour loaded into an empty one (or,
    // with nothing scheduled, random play's carts). A refusal is logged.
    bool SetupAutomation(StartedBy who = StartedBy::Operator);
    void StartAutomationNew(bool manual) override;
    void StopAutomation(bool manual) override;
    bool StopAutomationOK() const;
    void TestDelayStopAutomation();
    // A stop asked for from outside (the console) that may have to wait: automation stops as
    // soon as it may, or is forced after kDeferredStopTicks main-clock ticks.
    void requestDeferredStop() { stopAutomationRequested_ = true; }
    void RestartStartAutomation() override;
    // Stops automation and clears the play list (`Button72Click`).
    void stopAndClearPlayList();

    // Start-up: the first library scan and the sound set-up have finished and the system-time
    // timer runs. Until then the automation button does nothing, and a start asked for by the
    // start-up ("Play On Start.txt", a surviving "Automation is On") waits here.
    // `requestAutomaticStart` presses the automation button for the start-up once it can.
    void setStartupComplete();
    bool startupComplete() const { return startupComplete_; }
    void requestAutomaticStart();
    bool automaticStartPending() const { return startPending_; }

    // --- closures -------------------------------------------------------------------------
    void StartBreak();
    void LivePlay() { automationButton(StartedBy::Remote); }
    void GoToNextEvent();

    // --- audio-engine events --------------------------------------------------------------
    // A file finished opening on deck 1 or 2: that deck's timed play-out is over.
    void fileLoaded(int deck);
    // A file given to an automation player opened, or did not (AutomationAudio::OpenListener):
    // a cue ahead that does not open is dropped and the next event taken; an event that
    // started while its file opened is logged as played, or ends as one whose file failed.
    void fileOpened(int player, bool opened) override;

    // --- what the clocks, the hour loads and the timed events see (EngineAccess) ----------
    playback::DeckTimes& decks() override { return decks_; }
    void setAutomationMode(bool on) override { automationMode_ = on; }
    bool automationMode() const override { return automationMode_; }
    bool playerTimerRunning(int p) const override;
    bool cuedIsFloating(int p) const override { return player(p).isFloating; }
    bool deckGoNext(int p) const override { return player(p).deckGoNext; }
    bool floatingPlayPressed() const override { return floatingPlayPressed_; }
    void setFloatingPlayPressed(bool v) override { floatingPlayPressed_ = v; }
    bool audioOn(int p) const override { return player(p).audioOn; }
    std::int32_t introLeftTenths(int p) const override { return player(p).introLeftTenths; }
    std::int32_t runtimeTenths(int p) const override { return player(p).runtimeTenths; }
    void setRuntimeTenths(int p, std::int32_t t) override;
    // The pitch stage of the player's deck, which the fit into the hour changes.
    double pitchPercent(int p) const override { return audio_.pitch(p); }
    void setPitchPercent(int p, double percent) override { audio_.setPitch(p, percent); }
    bool loadCartBusy() const override { return loadCartBusy_; }
    bool takeSlotBusy() const override { return takeSlotBusy_; }
    // A start by the clock never acts as a second press of the button: automation that runs
    // already is left running.
    bool clockMayStartAutomation() override {
        return !automationOn() && listForStart(StartedBy::Remote);
    }
    int eventsPutBack() const override { return eventsPutBack_; }

    // --- state, read by the windows and the tests ------------------------------------------
    bool automationOn() const override { return decks_.automationOn; }
    // Play 1 (1) or Play 2 (2); anything else reads as Play 1.
    const AutoPlayerState& player(int p) const {
        return players_[static_cast<std::size_t>(p == 2 ? 2 : 1)];
    }
    bool stopAutomationRequested() const { return stopAutomationRequested_; }
    bool waitingToStopShown() const { return waitingToStopShown_; }
    int eventsPlayedCount() const { return eventsPlayedCount_; }
    int eventsClearedCount() const { return eventsClearedCount_; }
    // The imported log time "hhmmss" of the event automation started last.
    const std::string& nowPlayingLogTime() const { return nowPlayingLogTime_; }
    std::int32_t startTimesAgeTenths() const { return startTimesAgeTenths_; }
    const std::string& errorTimerText() const { return errorTimerText_; }
    std::int32_t LoadSchedule(int p) const { return decks_.player[p].cued; }
    std::int32_t LoadStart(int p) const { return decks_.player[p].cuedStart; }
    bool LoadIsTimed(int p) const { return decks_.player[p].cuedIsTimed; }
    std::int32_t LoadTimedStart(int p) const { return decks_.player[p].cuedTimedStart; }
    std::int32_t SchedulePlaying(int p) const { return decks_.player[p].playing; }
    std::int32_t RemainingTenths(int p) const { return decks_.player[p].remainingTenths; }
    // A cart started outside automation now counts as playing in that player.
    void adoptPlaying(int p, std::int32_t dirNumber) { decks_.player[p].playing = dirNumber; }
    // The close: the player timers stop and neither player ends its event any more.
    void stopPlayerTimers();

    // --- the players as the on-air screen starts, stops and reads them (PlayerClocks) ------
    bool timerRunning(int player) const override { return playerTimerRunning(player); }
    playback::PlayerTimes times(int player) const override;
    void setListCursor(int player, int line) override;
    void startManual(int player, const playback::ManualStart& start) override;
    void stopManual(int player) override;
    std::int32_t playingDir(int player) const override;
    void setPlayingDir(int player, std::int32_t dirNumber) override;
    std::int32_t cuedDir(int player) const override;
    bool cuedTimed(int player) const override;
    bool cuedFloating(int player) const override;
    std::int32_t cuedStartTenths(int player) const override;
    void cueEvent(int player, std::int32_t dirNumber, bool rotation) override;
    void countClearedEvent() override { ++eventsClearedCount_; }
    bool timedEventTimer() const override { return decks_.timedEventTimerEnabled; }
    void goNext(int player) override;
    void fadeStarted(int player, std::int64_t fadeMs) override;
    void pressFloatingPlay() override { floatingPlayPressed_ = true; }
    std::string playedCartNumber(int player) const override;
    void setPlayedCartNumber(int player, const std::string& cart) override;
    playback::CuePreviewClock preview() const override;
    void setPreview(const playback::CuePreviewClock& preview) override;
    void setPlayListMode(bool on) override;

    // --- single library changes: the players keep their carts (DirectoryListener) ----------
    void onEntryInserted(int pos, const library::DirectoryInfo& entry) override;
    // A cart whose file changed while it waits cued in Play 1 or Play 2 is opened again now, its
    // segue armed again: its start then costs nothing, rather than the open of the new file.
    void onEntryChanged(int pos, const library::DirectoryInfo& entry) override;
    void onEntryRemoved(int pos, const library::DirectoryInfo& removed) override;

    PlayerTimers& timers() { return *timers_; }
    // The time of day the engine compares with.
    std::int32_t sysTenths() const;
    std::string airSchedHourType() const;
    void setTimedEventTimer(bool on);
    // `LoadStack`: the play-list view redrawn with fresh start times.
    void LoadStack();
    void FindStartTimes() { startTimes_.FindStartTimes(); }
    // The playing event's remaining time is taken as 0 at the players' next tick (the test
    // screen's "Set time left to play to zero", Button28Click).
    void endEventNow() { endEventNow_ = true; }

    AutomationAudio& audio() { return audio_; }
    AutomationLibrary& library() { return library_; }
    SpecialEvents& special() { return special_; }
    InterfaceUnit& unit() { return unit_; }
    playback::PlayList& playList() { return list_; }
    playback::StartTimes& startTimes() { return startTimes_; }
    const platform::Clock& clock() const { return clock_; }

    // A message raised while the station may be unattended: logged and shown without waiting.
    void notify(const std::string& code, const std::string& text);

private:
    // The player timers are the engine's own clockwork: they work on its state directly.
    friend class PlayerTimers;

    // `SetupAutomation` without its log line: the boot start goes into automation with an
    // empty list all the same.
    bool listForStart(StartedBy who);
    AutoPlayerState& playerState(int p) {
        return players_[static_cast<std::size_t>(p == 2 ? 2 : 1)];
    }
    std::int32_t& cued(int p) { return decks_.player[p].cued; }
    std::int32_t& cuedStart(int p) { return decks_.player[p].cuedStart; }
    bool& cuedIsTimed(int p) { return decks_.player[p].cuedIsTimed; }
    std::int32_t& cuedTimedStart(int p) { return decks_.player[p].cuedTimedStart; }
    std::int32_t& playing(int p) { return decks_.player[p].playing; }
    std::int32_t& remaining(int p) { return decks_.player[p].remainingTenths; }

    void automationButton(StartedBy who);
    // Drops the slots before a timed event that slot 1, taken into player p, would start after.
    void timedDrop(int p);
    // Where the air of player p's event ends (monotonic ms): its run time, or the end of its
    // file when that comes a little before; none when the player is not on an event that ends
    // by its run time.
    std::optional<std::int64_t> eventEndMs(int p);
    // A file started at once counts its event from where the output says it is heard, as soon
    // as that is known.
    void settleHeardStart(int p);
    bool isFloatingBreak(std::int32_t dirNumber) const;
    std::string cartNumber(std::int32_t dirNumber) const;
    void clearSlot1(const std::string& label, const std::string& name, bool drop,
                    const std::string& statusCode);
    void takeFirstEvents();
    void enterAutomationMode();
    void AutomationColor();
    void ManualColor();
    void indicator(int player, bool playing);
    void retryTake(int player);

    playback::PlayList& list_;
    playback::StartTimes& startTimes_;
    AutomationAudio& audio_;
    AutomationLibrary& library_;
    SpecialEvents& special_;
    InterfaceUnit& unit_;
    AutomationPorts ports_;
    // Before a window attaches: nothing shows.
    class NoView final : public AutomationView {
        void automationControls() override {}
        void manualControls() override {}
        void lookChanged(const AutomationLook&) override {}
        void showWaitingToStop(bool) override {}
        void resetOneClick() override {}
        void playerIndicator(int, bool) override {}
        void showPlayerTimes(int, std::int32_t, std::int32_t) override {}
    };
    NoView defaultView_;
    AutomationView* view_ = &defaultView_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    platform::Clock& clock_;
    platform::TimerService& timerService_;
    std::unique_ptr<PlayerTimers> timers_;
    // Cue and play variables, shared with the start-time pass (StartTimes::deckTimes).
    playback::DeckTimes decks_;
    std::array<AutoPlayerState, 3> players_{}; // [1] Play 1, [2] Play 2
    bool automationMode_ = false;
    bool stopAutomationRequested_ = false;
    int stopWaitTicks_ = 0;
    bool waitingToStopShown_ = false; // waitingtostopautomationpnl
    bool floatingPlayPressed_ = false;
    bool floatingClearRunning_ = false;
    bool satFloatingBreakOn_ = false;
    bool satSimBreakOn_ = false;
    bool endEventNow_ = false;
    int eventsPlayedCount_ = 0;
    int eventsClearedCount_ = 0;
    int eventsPutBack_ = 0;
    std::string nowPlayingLogTime_;
    bool loadCartBusy_ = false;
    bool takeSlotBusy_ = false;
    bool playAutoBusy_ = false;
    bool stopEventBusy_ = false;
    std::int32_t startTimesAgeTenths_ = 0;
    std::string errorTimerText_;
    bool startupComplete_ = false;
    bool startPending_ = false;
    bool retryPending_[3] = {false, false, false};
    // The cued cart's file is open on the player's deck ahead of its start.
    bool fileCued_[3] = {false, false, false};
    // The cue was taken from the play list (not cued by the operator): one whose file does not
    // open gives way to the next event.
    bool cueTaken_[3] = {false, false, false};
    // Opens the file of the cart cued in player p ahead of its start.
    AutomationAudio::Cue cueAhead(int p);
    // The cued event whose file cannot be opened leaves the player: logged, counted as cleared.
    void dropUnreadableCue(int p);
    // What a started event's file needs once it is open: the player's pitch, the fit into the
    // hour.
    void fileReady(int p);
    // The line of an event that went on the air.
    void logPlayed(int p, const std::string& cart, const std::string& runtime, int bitRate);
    // The monotonic time at which the clock reaches a time of day (tenths; a morning time while
    // the clock is past noon is the next morning's).
    std::int64_t monotonicMsOf(std::int32_t tenths) const;
    // The start of the cart cued in `next` is made on the render thread, to the sample: at the
    // end of the other player's event, at the end of an event without audio, or at its time of
    // day when it is timed.
    void armSegue(int next);
};

} // namespace kestrane::automation
