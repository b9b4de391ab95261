#pragma once

#include "main/playback/PlaybackChain.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kestrane::playback {

// A player of one file at a time: one deck on mixer input 0 of a playback chain of its own, on
// the device it is given. The Library Manager's preview and the phone recorder's audition are
// each one; neither shares a deck or an output with the on-air players.
class OneDeckPlayer {
public:
    // The deck carries `deckId` in its events; its opens are settled on `timers`.
    OneDeckPlayer(platform::audio::AudioSystem& system, int deckId,
                  platform::TimerService* timers = nullptr);

    // Opens `file` on the deck's worker, its mixer input closed first so nothing of the last
    // file sounds on: false when it is known at once not to open; otherwise `done` hears later
    // whether it opened (openError() says why not). An end or a start asked meanwhile applies
    // as it opens.
    bool load(const std::filesystem::path& file, platform::audio::Deck::OpenDone done = {});
    // Why the last open failed.
    const std::string& openError() const { return chain_.deck(0).openError(); }
    // The mixer input closed and the deck emptied.
    void unload();
    // Play ends `ms` after the start of the file (never before it).
    void setEndMs(std::int64_t ms);
    // Play ends `ms` before the end of the file.
    void setEndBeforeEndMs(std::int64_t ms);
    // Seeks to `ms` (never before the start), opens the mixer input and starts the output when
    // it is not running.
    void playFrom(std::int64_t ms);
    // The same from `ms` before the end of the file (its start for a shorter file).
    void playFromBeforeEnd(std::int64_t ms);
    // `file` from `fromMs` up to `toMs`: load, end and start in one, the file opened on this
    // thread: for the phone recorder's audition of the take its window has just read whole.
    bool play(const std::filesystem::path& file, std::int64_t fromMs, std::int64_t toMs,
              std::string* error = nullptr);
    // Closes the mixer input; the file stays loaded.
    void stop();
    // A file is loaded, its input open, and it has not played to its end.
    bool playing() const;
    std::int64_t lengthMs() const { return chain_.deck(0).lengthMs(); }
    std::int64_t positionMs() const { return chain_.deck(0).positionMs(); }

    // The output to play device `device`; false, keeping the device it had, for a number that
    // is not in the list.
    bool setDevice(int device) { return chain_.output().setDevice(device); }
    int device() const { return chain_.output().device(); }
    // Unloaded and the output closed, until the next play starts it again.
    void close();

private:
    PlaybackChain chain_;
};

} // namespace kestrane::playback
