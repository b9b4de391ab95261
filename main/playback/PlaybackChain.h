#pragma once

#include "platform/Clock.h"
#include "platform/audio/AudioEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Deck.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WaveOut.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrane::playback {

// One playback chain: file players (each with its pitch and volume stage) on the inputs of a
// mixer with its master volume and peak detector, played on one logical output. The program
// chain, the cue chain and the main window's game chain are each one of these.
//
// A deck's file opens on its worker: given a timer service, the chain settles each open as its
// outcome comes (Deck::settleOpen, which runs the caller's continuation), looking at once and
// then every few milliseconds while an open is in progress; without one, the owner's calls of
// pollEvents() settle them.
class PlaybackChain {
public:
    using EventHandler = std::function<void(const platform::audio::AudioEvent&)>;

    // Deck i of the chain gets the id firstDeckId + i in its events.
    PlaybackChain(platform::audio::AudioSystem& system, int deckCount, int firstDeckId,
                  platform::TimerService* timers = nullptr);
    ~PlaybackChain();
    PlaybackChain(const PlaybackChain&) = delete;
    PlaybackChain& operator=(const PlaybackChain&) = delete;

    int deckCount() const { return static_cast<int>(decks_.size()); }
    // Deck on mixer input i (0-based).
    platform::audio::Deck& deck(int input) { return *decks_.at(static_cast<std::size_t>(input)); }
    const platform::audio::Deck& deck(int input) const {
        return *decks_.at(static_cast<std::size_t>(input));
    }
    platform::audio::Mixer& mixer() { return *mixer_; }
    const platform::audio::Mixer& mixer() const { return *mixer_; }
    platform::audio::WaveOut& output() { return *output_; }
    const platform::audio::WaveOut& output() const { return *output_; }

    // Decoded audio kept ahead per deck, in chunks of 1024 frames.
    void setAheadChunks(int chunks);
    // Who hears the chain's events when the chain looks at them on its own (an open's watch).
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    // Settles the decks whose opens have their outcome, then hands every event of the audio and
    // decoding threads to `handler`, on the calling thread.
    void pollEvents(const EventHandler& handler);
    // A deck's open is in progress.
    bool opening() const;
    // The decks whose opens have their outcome are settled (their continuations run).
    void settleOpens();

private:
    void watchOpens();

    platform::audio::AudioEventQueue events_;
    std::vector<std::unique_ptr<platform::audio::Deck>> decks_;
    std::unique_ptr<platform::audio::Mixer> mixer_;
    std::unique_ptr<platform::audio::WaveOut> output_; // detached first, before the decks go
    EventHandler handler_;
    std::unique_ptr<platform::Timer> opens_;
};

} // namespace kestrane::playback
