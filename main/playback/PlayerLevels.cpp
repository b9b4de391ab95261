/*
 * Carries out the operator's fade, the faders, the mutes and the pitch correction on the three
 * players' decks. A fade begins with one call of FadeListEvent("START") and needs further calls
 * with another text to count down and end the event. Faders and deck mutes share the saved
 * volumes: while a deck is muted, a fader changes the saved level, and the unmute applies it. The
 * program mute works on the mixer's master volume instead, so the decks' own levels survive it.
 */
#include "main/playback/PlayerLevels.h"

#include "platform/Text.h"

#include <algorithm>
#include <exception>

namespace kestrane::playback {

PlayerLevels::PlayerLevels(PlayerDecks& decks, PlayerClocks& players, MuteSwitcher& switcher,
                           GameChainInputs& gameInputs, links::EventLog& log,
                           platform::Dialogs& dialogs, const platform::Clock& clock)
    : decks_(decks), players_(players), switcher_(switcher), gameInputs_(gameInputs), log_(log),
      dialogs_(dialogs), clock_(clock) {}

// ---- the fade ----------------------------------------------------------------------------------

void PlayerLevels::FadeListEvent(std::string_view what) {
    const std::int64_t now = clock_.monotonicMs();
    if (platform::toUpperAscii(what) == "START") {
        const bool one = players_.timerRunning(1);
        const bool two = players_.timerRunning(2);
        // Two running decks leave it open which one to fade, so nothing starts and a message is
        // shown; with no deck running the call ends silently.
        if (one && two) {
            dialogs_.message(kTwoDecksMessage);
            return;
        }
        const int deck = one ? 1 : two ? 2 : 0;
        if (deck == 0)
            return;
        decks_.fadeOut(deck, kFadeMs);
        // The players are told as well, since the file now ends before its run time.
        players_.fadeStarted(deck, kFadeMs);
        // The event faded is remembered by its Dir# and start: when it has left its deck by the
        // fade's end (it ended first), the go-next would end or start early the event after it.
        fade_[static_cast<std::size_t>(deck)] = {true, players_.playingDir(deck),
                                                 players_.times(deck).startTick};
        // One start time serves both decks, so a new START also begins the wait again for a fade
        // still pending on the other deck.
        fadeStart_ = now;
        fadePanelShown_ = true;
        fadeText_ = "Fading: 5 secs";
        view_->showFadePanel(true, fadeText_);
        return;
    }
    if (!fade_[1].on && !fade_[2].on)
        return;
    // Rounded so that the count follows on from the 5 shown at the start: after 1500 ms it is
    // (3000 - 1500 + 1000) / 1000 + 1 = 3.
    const std::int64_t seconds = (3000 + fadeStart_ - now + 1000) / 1000 + 1;
    fadeText_ = "Fading: " + std::to_string(seconds) + " secs";
    if (now - fadeStart_ < kFadeMs) {
        view_->showFadePanel(true, fadeText_);
        return;
    }
    for (int deck = 1; deck <= 2; ++deck) {
        Fade& f = fade_[static_cast<std::size_t>(deck)];
        if (!f.on)
            continue;
        // The Dir# alone is not enough, because carts started outside the play list all have 0;
        // the start tick tells two such plays apart.
        const bool stillThere = players_.timerRunning(deck) &&
                                players_.playingDir(deck) == f.dirNumber &&
                                players_.times(deck).startTick == f.startTick;
        if (stillThere)
            players_.goNext(deck);
        // Cleared whether or not the event was still there, so the next call finds no fade and
        // returns early.
        f = {};
    }
    fadePanelShown_ = false;
    view_->showFadePanel(false, fadeText_);
}

// ---- the faders --------------------------------------------------------------------------------

int PlayerLevels::deckVolumeAt(int percent) {
    // The percentage runs down from the top of the slot: 0 gives 32000, 25 gives 24000 and 100
    // gives silence.
    return (100 - std::clamp(percent, 0, 100)) * 320;
}

int PlayerLevels::masterVolumeAt(int percent) {
    const int up = 100 - std::clamp(percent, 0, 100);
    // A squared curve, gentler at the low end than the deck faders: at 50 it gives 25 * 320 =
    // 8000, where a deck fader gives 16000. The whole-number division reaches 0 from 91 on, as 9 *
    // 9 / 100 is 0.
    return (up * up / 100) * 320;
}

std::optional<int> PlayerLevels::travelPercent(int newTop, const FaderTravel& t) {
    // The knob's top can move by the slot's height less its own. With a slot top of 100 and a
    // travel of 200, a new top of 150 gives 25. Both end positions give no value, so a drag yields
    // 0 to 99.
    const int travel = t.slotHeight - t.knobHeight;
    if (travel <= 0 || newTop <= t.slotTop || newTop >= t.slotTop + travel)
        return std::nullopt;
    return 100 * (newTop - t.slotTop) / travel;
}

void PlayerLevels::knobPressed(int cursorY, int knobTop) {
    grabOffset_ = cursorY - knobTop - 20;
    dragging_ = true;
}

std::optional<int> PlayerLevels::knobMoved(int knob, int cursorY, const FaderTravel& travel) {
    if (!dragging_)
        return std::nullopt;
    // The 20 taken off in knobPressed() cancels out here, so the knob moves exactly as far as the
    // cursor: pressed at 150 with its top at 100, then moved to 160, its top becomes 110.
    const int newTop = cursorY - grabOffset_ - 20;
    const auto percent = travelPercent(newTop, travel);
    if (!percent)
        return std::nullopt;
    if (knob == 0)
        setMasterFader(*percent);
    else
        setDeckFader(knob, *percent);
    return newTop;
}

void PlayerLevels::setDeckFader(int deck, int percent) {
    if (deck < 1 || deck > 3)
        return;
    const int volume = deckVolumeAt(percent);
    // A muted deck stays silent; the level it comes back to is the fader's.
    if (deckMuted_[static_cast<std::size_t>(deck)])
        savedVolume_[static_cast<std::size_t>(deck)] = volume;
    else
        decks_.setVolume(deck, volume);
}

void PlayerLevels::setMasterFader(int percent) {
    masterPercent_ = std::clamp(percent, 0, 100);
    const int volume = masterVolumeAt(masterPercent_);
    // This sets the decks' own volumes, not the mixer's master, so it replaces whatever the single
    // deck faders had set.
    for (int deck = 1; deck <= 3; ++deck) {
        if (deckMuted_[static_cast<std::size_t>(deck)])
            savedVolume_[static_cast<std::size_t>(deck)] = volume;
        else
            decks_.setVolume(deck, volume);
    }
}

// ---- the mutes ---------------------------------------------------------------------------------

void PlayerLevels::MutePlayList(bool on) {
    if (on) {
        std::error_code ec;
        // An error while looking for the file counts as no file, and the switcher is then turned
        // off rather than set to channel 16.
        const bool emergency = !settings.emergencySwitchFile.empty() &&
                               std::filesystem::exists(settings.emergencySwitchFile, ec);
        // A failed send does not stop the mute: the program goes silent either way.
        switcher_.sendCommand(emergency ? "!PG 16!" : "!PG 00!");
        programMuted_ = true;
        switcher_.setProgramMuted(true);
        decks_.setMasterVolume(0);
        // The game chain plays to air beside the automation decks: its players go silent too.
        gameInputs_.closeGamePlayers();
        log_.UpdateEventLog(
            "X", "REMOTE", "mute current program", "All",
            emergency ? "A closure was received to Mute Program and activate source channel 16 "
                        "to program output (Rec Logic Pin 6)"
                      : "A closure was received to Mute Program and the source switcher was "
                        "turned off (Rec Logic Pin 6)");
        view_->showMutePanel(true);
        return;
    }
    programMuted_ = false;
    switcher_.setProgramMuted(false);
    // The master returns to a fixed level, not to the one before the mute. The source is sent
    // again because the mute had switched it away; the game players closed by the mute are not
    // reopened here.
    decks_.setMasterVolume(kUnmutedMaster);
    switcher_.resendProgramSource();
    log_.UpdateEventLog("X", "REMOTE", "Return to Pgm in progress", "All",
                        "A closure was received to UN-mute Program and return to normal "
                        "operation (Rec Logic Pin 7)");
    view_->showMutePanel(false);
}

void PlayerLevels::toggleDeckMute(int deck) {
    if (deck < 1 || deck > 3)
        return;
    const auto d = static_cast<std::size_t>(deck);
    if (!deckMuted_[d]) {
        // The level must be read before the deck is set to 0, or the unmute would bring back
        // silence.
        savedVolume_[d] = decks_.volume(deck);
        decks_.setVolume(deck, 0);
        deckMuted_[d] = true;
    } else {
        decks_.setVolume(deck, savedVolume_[d]);
        deckMuted_[d] = false;
    }
    view_->showDeckMute(deck, deckMuted_[d]);
}

bool PlayerLevels::deckMuted(int deck) const {
    return deck >= 1 && deck <= 3 && deckMuted_[static_cast<std::size_t>(deck)];
}

// ---- the pitch ---------------------------------------------------------------------------------

double PlayerLevels::pitchPercentFor(std::int64_t lengthMs, std::int32_t runtimeTenths) {
    // Both times are compared in tenths. A file of 183000 ms with a runtime of 1800 gives 100 * 30
    // / 1830, about 1.6 percent faster; a runtime of 1700 would need 7.1 and is held at 4.
    const std::int64_t length = lengthMs / 100;
    // A file or a runtime that cannot be read plays at normal speed rather than at the limit.
    if (length <= 0 || runtimeTenths <= 0 || length == runtimeTenths)
        return 0.0;
    const double e =
        100.0 * static_cast<double>(length - runtimeTenths) / static_cast<double>(length);
    return std::clamp(e, -4.0, 4.0);
}

void PlayerLevels::Pitch_Adjust(int deck) {
    if (deck < 1 || deck > 3)
        return;
    try {
        decks_.setPitch(deck,
                        pitchPercentFor(decks_.lengthMs(deck), players_.times(deck).runtimeTenths));
    } catch (const std::exception&) {
        // If the length or the times cannot be had, the deck goes to normal speed instead of
        // keeping an earlier correction.
        decks_.setPitch(deck, 0.0);
    }
}

} // namespace kestrane::playback
