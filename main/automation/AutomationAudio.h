#pragma once

#include "platform/Liveness.h"
#include "platform/audio/Deck.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrane::playback {
class AudioEngine;
}

namespace kestrane::automation {

// What the players need of the audio engine's program chain: player p (1..3) is deck p on
// mixer input p - 1. EngineAudio is the station's; tests of the rules may use a fake.
class AutomationAudio {
public:
    // Told, after the call that gave a player its file (loadCart(), cueCart()) returned, whether
    // the file opened: the decks open files off the window thread.
    class OpenListener {
    public:
        virtual ~OpenListener() = default;
        virtual void fileOpened(int player, bool opened) = 0;
    };

    virtual ~AutomationAudio() = default;
    // The automation engine hears of the opens (once, as it is made).
    virtual void listen(OpenListener& /*listener*/) {}
    // The file given to the player is still being opened: its bit rate, length and end point
    // are not known yet, nor whether it opens; OpenListener::fileOpened() tells. A fake whose
    // files open at once never is.
    virtual bool opening(int /*player*/) const { return false; }
    // The bit rate in kbit/s of the player's MPEG file, -1 for any other or while it opens.
    virtual int bitRate(int /*player*/) const { return -1; }
    // The player's file reader is given an empty name (nothing is reported).
    virtual void releaseFile(int player) = 0;
    // A library cart is loaded: mixer input closed, the file opened, the end point set to the
    // file's length less `playShortMs`. The bit rate in kbit/s of an MPEG file, -1 for any
    // other (and while it opens); nullopt when the file could not be opened (the engine logs
    // that itself). A file still opening is told of through the listener.
    virtual std::optional<int> loadCart(int player, const std::string& path, int playShortMs) = 0;
    // The mixer input is opened and the program output started unless it runs; false when the
    // output could not be started.
    virtual bool startPlayer(int player) = 0;
    // The mixer input is closed and the file released.
    virtual void closePlayer(int player) = 0;
    // The player's mixer input is open and its file has not ended.
    virtual bool playing(int player) const = 0;
    // Milliseconds of air time from the play position to the end point (at the player's pitch);
    // 0 without a file.
    virtual std::int64_t msToEndPoint(int player) const = 0;
    // Milliseconds of the file from its start to its end point at pitch 0, wherever it plays;
    // 0 without a file.
    virtual std::int64_t endPointMs(int player) const = 0;
    // The file fades to silence over `ms` and ends (the timed play-out).
    virtual void playOut(int player, int ms) = 0;
    // The player's pitch stage: a speed change in percent (+3 plays 3 % faster and higher).
    virtual void setPitch(int player, double percent) = 0;
    virtual double pitch(int player) const = 0;
    // The engine window shows this player's deck (`AudioEngine::showDeck`); false when it could
    // not.
    virtual bool showDeck(int player) = 0;
    // The remaining and intro times of a player for the engine window's read-outs.
    virtual void showTimes(int player, std::int32_t remainingTenths,
                           std::int32_t introLeftTenths) = 0;

    // ---- segues to the sample (a fake of the rules may leave these as they are) ----
    // What opening a cued cart ahead gave.
    enum class Cue {
        NotDone,    // not opened ahead (this audio does not cue): loadCart() opens it at its start
        Cued,       // open, its mixer input closed: loadCart() of the same path keeps it
        Unreadable, // the file cannot be opened as audio: it would play nothing
    };
    // The cued cart's file is opened ahead, its mixer input closed, so that its start costs
    // nothing. A file that does not open is the deck's error event (logged); one that turns
    // out not to open after the call is told of through the listener.
    virtual Cue cueCart(int /*player*/, const std::string& /*path*/, int /*playShortMs*/) {
        return Cue::NotDone;
    }
    // Player `next`, its cart cued ahead, starts on the output's render thread when player
    // `current` has played `afterMs`, or when the file of `current` ends up to `earlyMs` before
    // that. With `stopCurrent` the file of `current` stops at that sample, as the end of its
    // event stops it. Replaces a segue that has not happened.
    virtual void cueSegue(int /*next*/, int /*current*/, std::int64_t /*afterMs*/,
                          std::int64_t /*earlyMs*/, bool /*stopCurrent*/) {}
    // Player `next`, its cart cued ahead, starts at the program output's sample of monotonic
    // time `atMs`: a timed start, or the end of an event that plays no audio of its own. Player
    // `current` (1 or 2; 0: none) gives way there, its file stopped with `stopCurrent`.
    // Replaces a segue that has not happened. The output is started (silent) when it is not
    // running, so that the time can be kept.
    virtual void cueStartAt(int /*next*/, int /*current*/, std::int64_t /*atMs*/,
                            bool /*stopCurrent*/) {}
    // Withdraws a segue that has not happened.
    virtual void cancelSegue() {}
    // The render thread is about to start the player (its segue or timed start falls due
    // within a few milliseconds of the output's position): its start is left to it.
    virtual bool startComing(int /*player*/) const { return false; }
    // The render thread has made the player's segue or timed start: its cued file is on the air.
    virtual bool segueStarted(int /*player*/) const { return false; }
    // After startPlayer(): the monotonic time (ms) at which a segue started the player's audio,
    // or starts it, to the sample (`nowMs` is the caller's time now); nullopt when startPlayer()
    // started it itself.
    virtual std::optional<std::int64_t> segueStartedAtMs(int /*player*/, std::int64_t /*nowMs*/) {
        return std::nullopt;
    }
    // After startPlayer() started the player itself: the monotonic time (ms) from which its file
    // is heard, once the output has rendered the file's first frame; nullopt before that.
    virtual std::optional<std::int64_t> heardFromMs(int /*player*/) { return std::nullopt; }
};

// The players on the station's audio engine.
class EngineAudio final : public AutomationAudio {
public:
    explicit EngineAudio(playback::AudioEngine& engine) : engine_(engine) {}

    void listen(OpenListener& listener) override { listener_ = &listener; }
    bool opening(int player) const override;
    int bitRate(int player) const override;
    void releaseFile(int player) override;
    std::optional<int> loadCart(int player, const std::string& path, int playShortMs) override;
    bool startPlayer(int player) override;
    void closePlayer(int player) override;
    bool playing(int player) const override;
    std::int64_t msToEndPoint(int player) const override;
    std::int64_t endPointMs(int player) const override;
    void playOut(int player, int ms) override;
    void setPitch(int player, double percent) override;
    double pitch(int player) const override;
    bool showDeck(int player) override;
    void showTimes(int player, std::int32_t remainingTenths, std::int32_t introLeftTenths) override;
    Cue cueCart(int player, const std::string& path, int playShortMs) override;
    void cueSegue(int next, int current, std::int64_t afterMs, std::int64_t earlyMs,
                  bool stopCurrent) override;
    void cueStartAt(int next, int current, std::int64_t atMs, bool stopCurrent) override;
    void cancelSegue() override;
    bool startComing(int player) const override;
    bool segueStarted(int player) const override;
    std::optional<std::int64_t> segueStartedAtMs(int player, std::int64_t nowMs) override;
    std::optional<std::int64_t> heardFromMs(int player) override;

    // A segue due this close to the start of its event is left to the render thread.
    static constexpr std::int64_t kSegueLeadMs = 100;

private:
    bool cuedAhead(int player, const std::string& path) const;
    void dropSegue(int player);
    // What the player's deck tells when its file has opened.
    platform::audio::Deck::OpenDone opened(int player);

    playback::AudioEngine& engine_;
    OpenListener* listener_ = nullptr;
    std::string cuedPath_[4];
    int segueNext_ = -1;
    int segueCurrent_ = -1;
    // The segue opens its input at a time with no current input (cueStartAt with none).
    bool segueOpensAlone_ = false;
    std::int64_t segueEarlyMs_ = 0;
    std::int64_t segueAtMs_ = 0; // the time of a segue at a time
    // The output frame at which a segue started (or starts) the player, for segueStartedAtMs().
    std::optional<std::int64_t> startFrame_[4];
    // Last: the opens' continuations do nothing once the players are gone.
    platform::Liveness alive_;
};

} // namespace kestrane::automation
