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
    // The deck carries `deckId` in its events.
    OneDeckPlayer(platform::audio::AudioSystem& system, int deckId);

    // Opens `file` on the deck, its mixer input closed first so nothing of the last file sounds
    // on; false, with the reason in `error`, when the file cannot be played.
    bool load(const std::filesystem::path& file, std::string* error = nullptr);
    // The mixer input closed and the deck emptied.
    void unload();
    // Play ends `ms` after the start of the file (never before it).
    void setEndMs(std::int64_t ms);
    // Seeks to `ms` (never before the start), opens the mixer input and starts the output when
    // it is not running.
    void playFrom(std::int64_t ms);
    // `file` from `fromMs` up to `toMs`: load, end and start in one.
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
