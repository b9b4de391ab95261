#include "main/playback/PlaybackChain.h"

namespace kestrane::playback {

using namespace platform::audio;

PlaybackChain::PlaybackChain(AudioSystem& system, int deckCount, int firstDeckId) {
    std::vector<Deck*> inputs;
    for (int i = 0; i < deckCount; ++i) {
        decks_.push_back(std::make_unique<Deck>(firstDeckId + i, system.decodeMode(), events_));
        inputs.push_back(decks_.back().get());
    }
    mixer_ = std::make_unique<Mixer>(inputs);
    output_ = std::make_unique<WaveOut>(system, *mixer_);
}

PlaybackChain::~PlaybackChain() {
    output_.reset();
}

void PlaybackChain::setAheadChunks(int chunks) {
    for (auto& d : decks_)
        d->setAheadChunks(chunks);
}

void PlaybackChain::pollEvents(const std::function<void(const AudioEvent&)>& handler) {
    AudioEvent e;
    while (events_.pop(e))
        handler(e);
}

} // namespace kestrane::playback
