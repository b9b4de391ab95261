#pragma once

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
class PlaybackChain {
public:
    // Deck i of the chain gets the id firstDeckId + i in its events.
    PlaybackChain(platform::audio::AudioSystem& system, int deckCount, int firstDeckId);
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
    // Hands every event of the audio and decoding threads to `handler`, on the calling thread.
    void pollEvents(const std::function<void(const platform::audio::AudioEvent&)>& handler);

private:
    platform::audio::AudioEventQueue events_;
    std::vector<std::unique_ptr<platform::audio::Deck>> decks_;
    std::unique_ptr<platform::audio::Mixer> mixer_;
    std::unique_ptr<platform::audio::WaveOut> output_; // detached first, before the decks go
};

} // namespace kestrane::playback
