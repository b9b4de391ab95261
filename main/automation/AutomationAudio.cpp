#include "main/automation/AutomationAudio.h"

#include "main/playback/AudioEngine.h"

#include <algorithm>

namespace kestrane::automation {

using playback::EnginePlayer;

namespace {

EnginePlayer enginePlayer(int player) {
    return playback::AudioEngine::playerDeck(player);
}

int input(int player) {
    return playback::AudioEngine::playerInput(player);
}

} // namespace

void EngineAudio::releaseFile(int player) {
    engine_.player(enginePlayer(player)).setFileName("");
}

std::optional<int> EngineAudio::loadCart(int player, const std::string& path, int playShortMs) {
    if (!engine_.loadPlayer(player, path, playShortMs))
        return std::nullopt;
    return engine_.player(enginePlayer(player)).bitRate();
}

bool EngineAudio::startPlayer(int player) {
    return engine_.startPlayer(player);
}

void EngineAudio::closePlayer(int player) {
    engine_.closePlayer(player);
}

bool EngineAudio::playing(int player) const {
    return !engine_.mixer().inputFinished(input(player));
}

std::int64_t EngineAudio::msToEndPoint(int player) const {
    const auto& deck = engine_.player(enginePlayer(player));
    if (!deck.hasFile())
        return 0;
    const std::int64_t fileMs = std::max<std::int64_t>(0, deck.endPointMs() - deck.positionMs());
    return static_cast<std::int64_t>(static_cast<double>(fileMs) / (1.0 + deck.pitch() / 100.0));
}

void EngineAudio::playOut(int player, int ms) {
    engine_.player(enginePlayer(player)).fadeOutMs(ms);
}

void EngineAudio::setPitch(int player, double percent) {
    engine_.player(enginePlayer(player)).setPitch(percent);
}

double EngineAudio::pitch(int player) const {
    return engine_.player(enginePlayer(player)).pitch();
}

bool EngineAudio::showDeck(int player) {
    engine_.showDeck(input(player));
    return true;
}

void EngineAudio::showTimes(int player, std::int32_t remainingTenths,
                            std::int32_t introLeftTenths) {
    if (engine_.shownDeck != player || remainingTenths < 0)
        return;
    // Minutes (two figures), seconds (two figures) and tenths on the five LED figures.
    const std::int32_t minutes = std::min<std::int32_t>(remainingTenths / 600, 99);
    const std::int32_t seconds = remainingTenths / 10 % 60;
    engine_.readout.ledDigits = {minutes / 10, minutes % 10, seconds / 10, seconds % 10,
                                 remainingTenths % 10};
    const std::int32_t intro = std::clamp<std::int32_t>(introLeftTenths, 0, 999);
    engine_.readout.introDigits = {intro / 100, intro / 10 % 10, intro % 10};
}

} // namespace kestrane::automation
