#pragma once

#include "main/links/EventLog.h"
#include "main/playback/PlayerClocks.h"
#include "main/playback/PlayerDecks.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The level controls of the players: the operator's fade of the running automation deck, the
// slide faders (a knob per deck and a master knob), the remote program mute and the deck mute
// buttons, and the pitch that makes a file play in the runtime listed for its cart.
namespace kestrane::playback {

// The interface unit as the program mute uses it.
class MuteSwitcher {
public:
    virtual ~MuteSwitcher() = default;
    // A command sent as it stands (`Com1output`); false when it could not be sent.
    virtual bool sendCommand(const std::string& command) = 0;
    // While muted the program switcher is not changed.
    virtual void setProgramMuted(bool muted) = 0;
    // The program switcher set again to its current source, sent even when unchanged.
    virtual void resendProgramSource() = 0;
};

// The game chain's mixer (the players of the Satellite Player screen and of ball-game mode) as
// the program mute reaches it.
class GameChainInputs {
public:
    virtual ~GameChainInputs() = default;
    // Inputs 0 and 1 closed: neither game player is heard on the program.
    virtual void closeGamePlayers() = 0;
};

// What the level controls show: the fade panel with its count-down, the mute panel, the knobs
// and the deck mute buttons. Does nothing until a window attaches itself.
class LevelsView {
public:
    virtual ~LevelsView() = default;
    virtual void showFadePanel(bool /*shown*/, const std::string& /*text*/) {}
    virtual void showMutePanel(bool /*shown*/) {}
    virtual void showDeckMute(int /*deck*/, bool /*muted*/) {}
};

// Where a knob travels: the slot's top and height and the knob's height (any one unit).
struct FaderTravel {
    int slotTop = 0;
    int slotHeight = 0;
    int knobHeight = 0;
};

struct LevelSettings {
    // "Emergency Switch.txt" in the setup folder: the mute puts source 16 on the program
    // output instead of switching it off.
    std::filesystem::path emergencySwitchFile;
};

class PlayerLevels {
public:
    // A fade lasts 30 tenths and one second more.
    static constexpr std::int64_t kFadeMs = 4000;
    static constexpr int kFullVolume = 32000;
    static constexpr int kUnmutedMaster = 16384;
    static constexpr const char* kTwoDecksMessage =
        "The fade feature does not operate if two events are playing";

    PlayerLevels(PlayerDecks& decks, PlayerClocks& players, MuteSwitcher& switcher,
                 GameChainInputs& gameInputs, links::EventLog& log, platform::Dialogs& dialogs,
                 const platform::Clock& clock);

    void attachView(LevelsView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    LevelSettings settings;

    // --- the fade ---------------------------------------------------------------------------
    // `FadeListEvent`: "Start" (any case) begins a fade of the running automation deck; the
    // empty text is the main clock's tick, which counts it down and at its end lets automation
    // go on (the deck's go-next), as long as the faded event is still in its deck.
    void FadeListEvent(std::string_view what);
    void startFade() { FadeListEvent("Start"); } // Image113Click
    bool fading(int deck) const { return deck >= 1 && deck <= 2 && fade_[deck].on; }
    bool fadePanelShown() const { return fadePanelShown_; }
    const std::string& fadeText() const { return fadeText_; }

    // --- the faders ---------------------------------------------------------------------------
    // A deck's file volume at knob position p (0 top .. 99): 32000 at the top, 320 at the
    // bottom; never 0.
    static int deckVolumeAt(int percent);
    // The master knob's square-law taper for all three decks: 32000 at the top, 8000 at the
    // middle, 0 from p = 91.
    static int masterVolumeAt(int percent);
    // The knob position of a top inside the travel, nullopt outside it.
    static std::optional<int> travelPercent(int newTop, const FaderTravel& travel);
    // Mouse down on a knob (`faderbtn1MouseDown`...): the grab is taken.
    void knobPressed(int cursorY, int knobTop);
    // Mouse moved on knob `knob` (1..3 a deck, 0 the master): the knob's new top when it moved.
    std::optional<int> knobMoved(int knob, int cursorY, const FaderTravel& travel);
    void knobReleased() { dragging_ = false; }
    bool dragging() const { return dragging_; }
    void setDeckFader(int deck, int percent);
    void setMasterFader(int percent);

    // --- the mutes ----------------------------------------------------------------------------
    // `MutePlayList`: the remote program mute (the mute closure on, the un-mute closure and a
    // click on the mute panel off).
    void MutePlayList(bool on);
    bool programMuted() const { return programMuted_; }
    bool mutePanelShown() const { return programMuted_; }
    // `pnlPlayOneMuteClick`: a deck muted (its volume kept) or given its volume back.
    void toggleDeckMute(int deck);
    bool deckMuted(int deck) const;

    // --- the pitch ----------------------------------------------------------------------------
    // The speed change that plays a file of `lengthMs` in the listed runtime: 0 when they are
    // equal or either cannot be read, else 100 (L - R) / L limited to -4..+4.
    static double pitchPercentFor(std::int64_t lengthMs, std::int32_t runtimeTenths);
    // `Pitch_Adjust`: every fresh start of a deck (1..3) sets its pitch from the file's length
    // and the player's runtime.
    void Pitch_Adjust(int deck);

private:
    struct Fade {
        bool on = false;
        std::int32_t dirNumber = 0; // the faded event and its start: still in its deck?
        std::int64_t startTick = 0;
    };

    PlayerDecks& decks_;
    PlayerClocks& players_;
    MuteSwitcher& switcher_;
    GameChainInputs& gameInputs_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    LevelsView noView_;
    LevelsView* view_ = &noView_;

    std::array<Fade, 3> fade_{};
    std::int64_t fadeStart_ = 0;
    bool fadePanelShown_ = false;
    std::string fadeText_;
    bool dragging_ = false;
    int grabOffset_ = 0;
    int masterPercent_ = 0;
    bool programMuted_ = false;
    std::array<bool, 4> deckMuted_{};
    std::array<int, 4> savedVolume_{0, kFullVolume, kFullVolume, kFullVolume};
};

} // namespace kestrane::playback
