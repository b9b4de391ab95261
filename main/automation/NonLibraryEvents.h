#pragma once

#include "main/automation/InterfaceUnit.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "platform/Clock.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kestrane::automation {

// Ball-game mode as the special events and the automation engine ask it.
class BallGameState {
public:
    virtual ~BallGameState() = default;
    // Ball-game mode is on, and its delayed variant.
    virtual bool ballGameOn() const = 0;
    virtual bool ballGameDelayed() const = 0;
    // `EndGameEventInPlaylist`: ends a running ball game.
    virtual void EndGameEventInPlaylist() = 0;
};

// Satellite mode as a "SAT" event starts and stops it.
class SatelliteControl {
public:
    virtual ~SatelliteControl() = default;
    virtual void StartSatellite() = 0;
    virtual void StopSatellite() = 0;
};

// What the on-air screen shows of the special events.
class SpecialEventView {
public:
    virtual ~SpecialEventView() = default;
    // The action text for `specialeventlbl`, with `specialeventpnl` made visible.
    virtual void showActionText(const std::string& text) = 0;
};

// The special events of the play list: entries of directory row 4 that play no audio but make
// the station do something (switch the program switcher to a source, enter or leave satellite
// mode, end a ball game, send a serial string, mark a break). Only an entry that the play list
// allocated as a special event is one; the allocation and this handler tell the names apart by
// one table (playback::specialKindOf), so every name handled here is allocated as special.
class SpecialEvents {
public:
    SpecialEvents(const playback::PlayList& playList, InterfaceUnit& unit, BallGameState& games,
                  SatelliteControl& satellite, links::EventLog& log, const platform::Clock& clock,
                  std::filesystem::path dataRoot);

    void attachView(SpecialEventView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    BallGameState& games() { return games_; }

    // `special_play_event`: phase 0 answers whether the entry is a playable special event;
    // phases 1 (start) and 2 (stop) carry it out and answer whether an action was taken.
    bool special_play_event(std::int32_t dirNumber, int phase);
    // Phase 0 without its side effects (the "CUSTOM" action text): for the play list's delete.
    bool isPlayable(std::int32_t dirNumber) const;

    // `StartSourceMidEventIfChannelNotZero`: a ball game hands the air back to the source event
    // that started during it.
    void StartSourceMidEventIfChannelNotZero();

    // The Cart # and Title the handler reads of an entry: "SE ERROR" and "Dir #:" + the Dir#
    // for an entry that cannot be read.
    struct EntryTexts {
        std::string cart;  // trimmed, upper case
        std::string title; // as stored (26 characters at most)
        bool readable = false;
        bool special = false; // allocated as a special event
    };
    EntryTexts entryTexts(std::int32_t dirNumber) const;

    // The source number of a "SOURCE" cart: characters 7-8, a blank taken as "0", exactly two
    // figures. nullopt for anything else, so no other text reaches a path or the switcher.
    static std::optional<int> sourceNumber(std::string_view cart);

    // --- source-event state (shared with the switcher and ball-game code) ----------------
    bool sourceEventOn = false;
    int sourceEventChannel = 0;
    int pgmSourceInProgress = 0;
    int midEventSource = 0;
    std::string gameFileCart;

    // --- satellite state (shared with satellite mode) -------------------------------------
    bool playlistSatMode = false;
    bool satActive = false;
    int satChannel = 0;
    int satSetting2 = 0;            // the jock
    int satDurationSec = 300;       // the variance
    int satOrderMode = 2;           // 1 random, 0 sequential, 2 not set
    std::deque<std::string> satlog; // newest first

    std::string lastActionText;

    // The satellite picker's choice: satellite mode on now, in random order.
    void startSatelliteByHand(int channel, int jock, int durationSec);

private:
    bool sourceEvent(const EntryTexts& e, int phase);
    bool satelliteStart(const EntryTexts& e);
    bool satelliteStop();
    bool serialString(const EntryTexts& e, int phase);
    void action(const std::string& text);
    bool gameOn() const;
    bool gameDelayed() const;
    std::string timeText() const;

    const playback::PlayList& list_;
    InterfaceUnit& unit_;
    BallGameState& games_;
    SatelliteControl& satellite_;
    // Before a window attaches: nothing shows.
    class NoView final : public SpecialEventView {
        void showActionText(const std::string&) override {}
    };
    NoView defaultView_;
    SpecialEventView* view_ = &defaultView_;
    links::EventLog& log_;
    const platform::Clock& clock_;
    std::filesystem::path dataRoot_;
};

} // namespace kestrane::automation
