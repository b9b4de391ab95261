#include "main/playback/PlaybackChain.h"

namespace kestrane::playback {

using namespace platform::audio;

namespace {
// How often a chain looks for the outcome of an open in progress: a worker opens a file in a
// fraction of this; one on slow storage, or one whose length is counted, is looked for again.
constexpr int kOpenWatchMs = 10;
} // namespace

PlaybackChain::PlaybackChain(AudioSystem& system, int deckCount, int firstDeckId,
                             platform::TimerService* timers) {
    std::vector<Deck*> inputs;
    for (int i = 0; i < deckCount; ++i) {
        decks_.push_back(std::make_unique<Deck>(firstDeckId + i, system.decodeMode(), events_));
        inputs.push_back(decks_.back().get());
    }
    mixer_ = std::make_unique<Mixer>(inputs);
    output_ = std::make_unique<WaveOut>(system, *mixer_);
    if (timers) {
        opens_ = timers->createTimer("deck opens", kOpenWatchMs, [this] { watchOpens(); });
        for (auto& d : decks_)
            d->onOpenAsked = [this] {
                // Looked at once (a worker may be done by then, an inline open is), then every
                // few milliseconds until every open is settled.
                opens_->setEnabled(true);
                opens_->restUntil(0);
            };
    }
}

PlaybackChain::~PlaybackChain() {
    output_.reset();
    opens_.reset();
}

void PlaybackChain::setAheadChunks(int chunks) {
    for (auto& d : decks_)
        d->setAheadChunks(chunks);
}

bool PlaybackChain::opening() const {
    for (const auto& d : decks_)
        if (d->opening())
            return true;
    return false;
}

void PlaybackChain::settleOpens() {
    for (auto& d : decks_)
        d->settleOpen();
}

void PlaybackChain::pollEvents(const EventHandler& handler) {
    // Settled first: the outcome is the deck's state from here on, whatever the events say.
    settleOpens();
    AudioEvent e;
    while (events_.pop(e))
        if (handler)
            handler(e);
}

void PlaybackChain::watchOpens() {
    pollEvents(handler_);
    if (!opening())
        opens_->setEnabled(false);
}

} // namespace kestrane::playback
