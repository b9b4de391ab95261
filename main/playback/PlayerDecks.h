#pragma once

#include "main/playback/AudioEngine.h"

#include <cstdint>
#include <string>

namespace kestrane::playback {

// The three players' decks and the cue deck on the audio engine, as the on-air screen and the
// level controls play them: player n (1..3) is deck n of the program chain on mixer input
// n - 1; the cue deck (`MMAudioFileQ`) plays on the cue output (`MMWaveOutQ`).
class PlayerDecks {
public:
    explicit PlayerDecks(AudioEngine& engine) : engine_(engine) {}

    // The player's input closed and the file opened on the deck's worker, its end point at the
    // file's length less `playShortMs`. False when it is known at once not to open (the engine
    // logged why); otherwise `done` hears later whether it opened. A seek asked meanwhile is
    // applied as it opens.
    bool open(int player, const std::string& path, int playShortMs,
              platform::audio::Deck::OpenDone done = {});
    // The input opened, the engine window showing the deck and the program output started
    // unless it runs. False when the output could not be started.
    bool play(int player);
    // The input closed and the file name cleared.
    void close(int player);
    bool hasFile(int player) const;
    void seek(int player, std::int64_t ms);
    std::int64_t positionMs(int player) const;
    std::int64_t lengthMs(int player) const;
    // The deck fades to silence over `ms` of air time and ends.
    void fadeOut(int player, std::int64_t ms);
    // File volume, 0..32000 the stage's range.
    int volume(int player) const;
    void setVolume(int player, int volume);
    // Speed change in percent.
    void setPitch(int player, double percent);
    double pitch(int player) const;

    // The cue deck on the cue output, opened as open() opens a player's.
    bool openCue(const std::string& path, int playShortMs,
                 platform::audio::Deck::OpenDone done = {});
    // To `ms` before the end of the cue deck's file (its start for a shorter file).
    void seekCueBeforeEnd(std::int64_t ms);
    // The cue output started unless it runs; a failure is ignored by the callers.
    void startCue();
    // The cue deck's file name cleared and the cue output closed.
    void closeCue();

    // The program chain's master volume, 0..32768 (16384 unity).
    void setMasterVolume(int volume);
    int masterVolume() const;

    AudioEngine& engine() { return engine_; }

private:
    static EnginePlayer deck(int player);
    static int input(int player);

    AudioEngine& engine_;
};

} // namespace kestrane::playback
