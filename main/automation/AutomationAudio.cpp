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

bool EngineAudio::opening(int player) const {
    return engine_.player(enginePlayer(player)).opening();
}

int EngineAudio::bitRate(int player) const {
    return engine_.player(enginePlayer(player)).bitRate();
}

platform::audio::Deck::OpenDone EngineAudio::opened(int player) {
    return alive_.guard([this, player](bool ok) {
        if (!ok && player >= 1 && player <= 3)
            cuedPath_[player].clear();
        if (listener_)
            listener_->fileOpened(player, ok);
    });
}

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
    if (!engine_.loadPlayer(player, path, playShortMs, opened(player)))
        return std::nullopt;
    return engine_.player(enginePlayer(player)).bitRate();
}

EngineAudio::Cue EngineAudio::cueCart(int player, const std::string& path, int playShortMs) {
    if (player < 1 || player > 2)
        return Cue::NotDone;
    dropSegue(player);
    cuedPath_[player].clear();
    // A file that does not open is the deck's error event, logged with the file's name; one
    // the deck's worker finds so is then the listener's.
    if (!engine_.loadPlayer(player, path, playShortMs, opened(player)))
        return Cue::Unreadable;
    cuedPath_[player] = path;
    return Cue::Cued;
}

void EngineAudio::cueSegue(int next, int current, std::int64_t afterMs, std::int64_t earlyMs,
                           bool stopCurrent) {
    if (next < 1 || next > 2 || current < 1 || current > 2 || cuedPath_[next].empty())
        return;
    if (segueOpensAlone_)
        cancelSegue();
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

void EngineAudio::cueStartAt(int next, int current, std::int64_t atMs, bool stopCurrent) {
    auto& mixer = engine_.mixer();
    // Started already (on the render thread): it stays as it is until startPlayer() takes it.
    if (next < 1 || next > 2 || cuedPath_[next].empty() || mixer.inputOpen(input(next)))
        return;
    if (segueNext_ >= 0)
        cancelSegue();
    // The output keeps the time: silence until the start is on the air as silence.
    if (!engine_.waveOut().running() && !engine_.startWaveOut())
        return;
    const std::int64_t atUs = atMs * 1000;
    if (current == 1 || current == 2) {
        if (!mixer.cueSegueAtUs(input(next), input(current), atUs, stopCurrent))
            return;
        segueOpensAlone_ = false;
    } else {
        mixer.openInputAtUs(input(next), atUs);
        segueOpensAlone_ = true;
    }
    segueNext_ = next;
    segueCurrent_ = current == 1 || current == 2 ? current : -1;
    segueEarlyMs_ = 0;
    segueAtMs_ = atMs;
}

bool EngineAudio::startComing(int player) const {
    if (player < 1 || player > 2 || player != segueNext_)
        return false;
    const auto& mixer = engine_.mixer();
    const int in = input(player);
    if (mixer.inputOpen(in))
        return false; // it has started
    std::int64_t due = -1;
    if (segueOpensAlone_) {
        if (!mixer.openPending(in))
            return false;
        due = mixer.frameAtUs(segueAtMs_ * 1000).value_or(-1);
    } else {
        if (mixer.segueWaiting() != in)
            return false;
        due = mixer.segueDueFrame();
    }
    if (due < 0)
        return false;
    // Only a start within a few blocks of the output's position is waited for: one that does
    // not come (the output stalled) or lies far ahead is made by the caller now.
    const std::int64_t lead = kSegueLeadMs * platform::audio::kOutputRate / 1000;
    const std::int64_t ahead = due - mixer.framesRendered();
    return ahead > -lead && ahead <= lead;
}

bool EngineAudio::segueStarted(int player) const {
    return player >= 1 && player <= 2 && player == segueNext_ &&
           engine_.mixer().inputOpen(input(player));
}

void EngineAudio::cancelSegue() {
    if (segueNext_ < 0)
        return;
    // A segue that happened meanwhile stays: its input is open and startPlayer() keeps it.
    if (segueOpensAlone_)
        engine_.mixer().cancelOpenAt(input(segueNext_));
    else
        engine_.mixer().cancelSegue();
    segueNext_ = segueCurrent_ = -1;
    segueOpensAlone_ = false;
}

void EngineAudio::dropSegue(int player) {
    if (player == segueNext_ || player == segueCurrent_)
        cancelSegue();
}

bool EngineAudio::startPlayer(int player) {
    auto& mixer = engine_.mixer();
    const int in = input(player);
    if (player == segueNext_ && segueOpensAlone_) {
        segueNext_ = segueCurrent_ = -1;
        segueOpensAlone_ = false;
        const std::int64_t now = mixer.framesRendered();
        const auto msOf = [](std::int64_t frames) {
            return frames * 1000 / platform::audio::kOutputRate;
        };
        if (mixer.inputOpen(in)) { // it opened at its frame
            startFrame_[player] = mixer.openedAtFrame(in);
            return true;
        }
        if (mixer.openPending(in)) {
            // Due soon: the render thread opens it at its time. Due later (a start asked for
            // early): it is wanted now.
            const auto due = mixer.frameAtUs(segueAtMs_ * 1000);
            if (due && msOf(*due - now) <= kSegueLeadMs) {
                startFrame_[player] = std::max(*due, now);
                return true;
            }
        }
        if (mixer.cancelOpenAt(in)) {
            startFrame_[player] = mixer.openedAtFrame(in);
            return true;
        }
        return engine_.startPlayer(player);
    }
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
                startFrame_[player] = std::max(at, now);
                return true;
            }
            // It happened meanwhile.
            startFrame_[player] = mixer.openedAtFrame(in);
            return true;
        }
        if (mixer.cancelSegue()) { // it happened: the input is open since its frame
            startFrame_[player] = mixer.openedAtFrame(in);
            return true;
        }
    }
    return engine_.startPlayer(player);
}

std::optional<std::int64_t> EngineAudio::segueStartedAtMs(int player, std::int64_t nowMs) {
    if (player < 1 || player > 2)
        return std::nullopt;
    const auto frame = std::exchange(startFrame_[player], std::nullopt);
    if (!frame)
        return std::nullopt;
    const auto& mixer = engine_.mixer();
    // The time the output gives its frames; without it, counted back from the frames rendered.
    if (const auto us = mixer.usAtFrame(*frame))
        return (*us + 500) / 1000;
    return nowMs - (mixer.framesRendered() - *frame) * 1000 / platform::audio::kOutputRate;
}

std::optional<std::int64_t> EngineAudio::heardFromMs(int player) {
    if (player < 1 || player > 2)
        return std::nullopt;
    const auto& mixer = engine_.mixer();
    if (!mixer.inputOpen(input(player)))
        return std::nullopt;
    const auto frame = engine_.player(enginePlayer(player)).startedAtOutputFrame();
    if (!frame)
        return std::nullopt;
    if (const auto us = mixer.usAtFrame(*frame))
        return (*us + 500) / 1000;
    return std::nullopt;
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
