/*
 * Turns a player number into the engine's deck or mixer input and passes the request on. Opening,
 * starting and closing go through the engine's own player calls, while seeking, fading, volume and
 * pitch act on the deck itself. The cue deck has separate methods because it is fixed and plays on
 * an output of its own. No playing state is kept here, so each question is answered by the engine
 * at that moment.
 */
#include "main/playback/PlayerDecks.h"

#include <algorithm>
#include <utility>

namespace kestrane::playback {

EnginePlayer PlayerDecks::deck(int player) {
    return AudioEngine::playerDeck(player);
}

int PlayerDecks::input(int player) {
    return AudioEngine::playerInput(player);
}

bool PlayerDecks::open(int player, const std::string& path, int playShortMs,
                       platform::audio::Deck::OpenDone done) {
    return engine_.loadPlayer(player, path, playShortMs, std::move(done));
}

bool PlayerDecks::play(int player) {
    // The window turns to the deck before the start is tried, so it shows this deck even when the
    // start fails.
    engine_.showDeck(input(player));
    return engine_.startPlayer(player);
}

void PlayerDecks::close(int player) {
    engine_.closePlayer(player);
}

bool PlayerDecks::hasFile(int player) const {
    return engine_.player(deck(player)).hasFile();
}

// A negative time goes to the start: -250 becomes 0.
void PlayerDecks::seek(int player, std::int64_t ms) {
    engine_.player(deck(player)).seekMs(std::max<std::int64_t>(0, ms));
}

std::int64_t PlayerDecks::positionMs(int player) const {
    return engine_.player(deck(player)).positionMs();
}

std::int64_t PlayerDecks::lengthMs(int player) const {
    return engine_.player(deck(player)).lengthMs();
}

void PlayerDecks::fadeOut(int player, std::int64_t ms) {
    engine_.player(deck(player)).fadeOutMs(ms);
}

int PlayerDecks::volume(int player) const {
    return engine_.player(deck(player)).volume();
}

void PlayerDecks::setVolume(int player, int volume) {
    engine_.player(deck(player)).setVolume(std::clamp(volume, 0, 32768));
}

void PlayerDecks::setPitch(int player, double percent) {
    engine_.player(deck(player)).setPitch(percent);
}

double PlayerDecks::pitch(int player) const {
    return engine_.player(deck(player)).pitch();
}

bool PlayerDecks::openCue(const std::string& path, int playShortMs,
                          platform::audio::Deck::OpenDone done) {
    if (!engine_.setFileName(EnginePlayer::FileQ, path, std::move(done)))
        return false;
    // Asked only when the open was not refused at once, and without waiting for `done`, since the
    // file may still be opening.
    engine_.player(EnginePlayer::FileQ).setEndPointBeforeEndMs(playShortMs);
    return true;
}

void PlayerDecks::seekCueBeforeEnd(std::int64_t ms) {
    engine_.player(EnginePlayer::FileQ).seekBeforeEndMs(ms);
}

void PlayerDecks::startCue() {
    if (!engine_.waveOutQ().running())
        engine_.startWaveOutQ();
}

void PlayerDecks::closeCue() {
    engine_.player(EnginePlayer::FileQ).setFileName("");
    engine_.closeWaveOutQ();
}

void PlayerDecks::setMasterVolume(int volume) {
    engine_.mixer().setMasterVolume(std::clamp(volume, 0, 32768));
}

int PlayerDecks::masterVolume() const {
    return engine_.mixer().masterVolume();
}

} // namespace kestrane::playback
