/*
 * Plays one file at a time through a chain of one deck, a mixer and an output. Mixer input 0 is
 * the on/off switch: it is closed before the deck's file changes and opened only after the seek.
 * Stopping closes just that input, so the file stays loaded for another start.
 */
#include "main/playback/OneDeckPlayer.h"

#include <algorithm>
#include <utility>

namespace kestrane::playback {

OneDeckPlayer::OneDeckPlayer(platform::audio::AudioSystem& system, int deckId,
                             platform::TimerService* timers)
    : chain_(system, 1, deckId, timers) {}

bool OneDeckPlayer::load(const std::filesystem::path& file, platform::audio::Deck::OpenDone done) {
    chain_.mixer().closeInput(0);
    return chain_.deck(0).setFileName(file.string(), std::move(done));
}

void OneDeckPlayer::unload() {
    chain_.mixer().closeInput(0);
    chain_.deck(0).setFileName("");
}

// A negative end becomes 0: -200 sets the end point at 0.
void OneDeckPlayer::setEndMs(std::int64_t ms) {
    chain_.deck(0).setEndPointMs(std::max<std::int64_t>(0, ms));
}

void OneDeckPlayer::setEndBeforeEndMs(std::int64_t ms) {
    chain_.deck(0).setEndPointBeforeEndMs(ms);
}

void OneDeckPlayer::playFrom(std::int64_t ms) {
    chain_.deck(0).seekMs(std::max<std::int64_t>(0, ms));
    chain_.mixer().openInput(0);
    // stop() leaves the output running, so a restart usually skips this.
    if (!chain_.output().running())
        chain_.output().start();
}

void OneDeckPlayer::playFromBeforeEnd(std::int64_t ms) {
    chain_.deck(0).seekBeforeEndMs(ms);
    chain_.mixer().openInput(0);
    if (!chain_.output().running())
        chain_.output().start();
}

bool OneDeckPlayer::play(const std::filesystem::path& file, std::int64_t fromMs, std::int64_t toMs,
                         std::string* error) {
    chain_.mixer().closeInput(0);
    // On failure the input stays closed and the end point is untouched.
    if (!chain_.deck(0).openNow(file.string(), error))
        return false;
    // Set before the input opens, so the limit holds from the start.
    setEndMs(toMs);
    playFrom(fromMs);
    return true;
}

void OneDeckPlayer::stop() {
    chain_.mixer().closeInput(0);
}

bool OneDeckPlayer::playing() const {
    const auto& deck = chain_.deck(0);
    // A deck that has reached its end counts as not playing, even with its input still open.
    return deck.hasFile() && chain_.mixer().inputOpen(0) && !deck.ended();
}

void OneDeckPlayer::close() {
    unload();
    chain_.output().close();
}

} // namespace kestrane::playback
