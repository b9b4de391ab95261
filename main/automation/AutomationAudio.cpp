#include "main/automation/AutomationAudio.h"

#include "main/playback/AudioEngine.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <utility>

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
    dropSegue(player);
    engine_.player(enginePlayer(player)).setFileName("");
}

bool EngineAudio::cuedAhead(int player, const std::string& path) const {
    if (player < 1 || player > 2 || cuedPath_[player].empty() || cuedPath_[player] != path)
        return false;
    const auto& deck = engine_.player(enginePlayer(player));
    return deck.hasFile() && deck.fileName() == path;
}

std::optional<int> EngineAudio::loadCart(int player, const std::string& path, int playShortMs) {
    if (cuedAhead(player, path)) {
        cuedPath_[player].clear();
        return engine_.player(enginePlayer(player)).bitRate();
    }
    dropSegue(player);
    if (!engine_.loadPlayer(player, path, playShortMs))
        return std::nullopt;
    return engine_.player(enginePlayer(player)).bitRate();
}

bool EngineAudio::cueCart(int player, const std::string& path, int playShortMs) {
    if (player < 1 || player > 2)
        return false;
    dropSegue(player);
    cuedPath_[player].clear();
    auto& mixer = engine_.mixer();
    auto& deck = engine_.player(enginePlayer(player));
    mixer.closeInput(input(player));
    if (!deck.setFileName(path))
        return false;
    deck.setEndPointMs(std::max<std::int64_t>(0, deck.lengthMs() - playShortMs));
    cuedPath_[player] = path;
    return true;
}

void EngineAudio::cueSegue(int next, int current, std::int64_t afterMs, std::int64_t earlyMs,
                           bool stopCurrent) {
    if (next < 1 || next > 2 || current < 1 || current > 2 || cuedPath_[next].empty())
        return;
    const auto frames = [](std::int64_t ms) { return ms * platform::audio::kOutputRate / 1000; };
    if (segueNext_ >= 0 && segueNext_ != next)
        cancelSegue();
    // A segue that happened already stays as it is until startPlayer() takes it.
    if (!engine_.mixer().cueSegue(input(next), input(current), frames(afterMs), frames(earlyMs),
                                  stopCurrent))
        return;
    segueNext_ = next;
    segueCurrent_ = current;
    segueEarlyMs_ = earlyMs;
}

void EngineAudio::cancelSegue() {
    if (segueNext_ < 0)
        return;
    // A segue that happened meanwhile stays: its input is open and startPlayer() keeps it.
    engine_.mixer().cancelSegue();
    segueNext_ = segueCurrent_ = -1;
}

void EngineAudio::dropSegue(int player) {
    if (player == segueNext_ || player == segueCurrent_)
        cancelSegue();
}

bool EngineAudio::startPlayer(int player) {
    auto& mixer = engine_.mixer();
    const int in = input(player);
    if (player == segueNext_) {
        segueNext_ = segueCurrent_ = -1;
        const auto msOf = [](std::int64_t frames) {
            return frames * 1000 / platform::audio::kOutputRate;
        };
        const std::int64_t now = mixer.framesRendered();
        const std::int64_t due = mixer.segueDueFrame();
        const int current = input(3 - player);
        if (mixer.segueWaiting() == in && due >= 0 && msOf(due - now) <= kSegueLeadMs) {
            // The render thread opens the input at its frame, or where the current file ends
            // just before it, as the segue would.
            std::int64_t at = due;
            const auto& deck = engine_.player(enginePlayer(3 - player));
            if (deck.hasFile() && deck.info().sampleRate > 0 && mixer.openedAtFrame(current) >= 0) {
                const double speed = 1.0 + deck.pitch() / 100.0;
                const auto end =
                    mixer.openedAtFrame(current) +
                    static_cast<std::int64_t>(static_cast<double>(deck.endPointMs()) / speed *
                                              platform::audio::kOutputRate / 1000.0);
                if (end <= due && due - end <= segueEarlyMs_ * platform::audio::kOutputRate / 1000)
                    at = end;
            }
            if (!mixer.cancelSegue()) {
                mixer.openInputAt(in, at);
                startedAgo_[player] = -msOf(std::max<std::int64_t>(at - now, 0));
                return true;
            }
            // It happened meanwhile.
            startedAgo_[player] = msOf(std::max<std::int64_t>(now - mixer.openedAtFrame(in), 0));
            return true;
        }
        if (mixer.cancelSegue()) { // it happened: the input is open since its frame
            startedAgo_[player] = msOf(std::max<std::int64_t>(now - mixer.openedAtFrame(in), 0));
            return true;
        }
    }
    return engine_.startPlayer(player);
}

std::optional<std::int64_t> EngineAudio::segueStartedMsAgo(int player) {
    if (player < 1 || player > 2)
        return std::nullopt;
    return std::exchange(startedAgo_[player], std::nullopt);
}

void EngineAudio::closePlayer(int player) {
    dropSegue(player);
    if (player >= 1 && player <= 3)
        cuedPath_[player].clear();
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

std::int64_t EngineAudio::endPointMs(int player) const {
    const auto& deck = engine_.player(enginePlayer(player));
    return deck.hasFile() ? deck.endPointMs() : 0;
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
