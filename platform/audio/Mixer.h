#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/Deck.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::audio {

// A chain's mixer with its master volume and program peak detector: decks on numbered inputs,
// each input opened and closed on its own. One mixer per chain (program, cue, game).
class Mixer final : public AudioSource {
public:
    static constexpr int kMaxInputs = 8;

    // The decks are borrowed and must outlive the mixer; input i plays inputs[i].
    explicit Mixer(std::vector<Deck*> inputs);

    // ---- GUI thread ----
    // Told (on the GUI thread) whenever an input is opened or set to open: whoever follows the
    // inputs only while one plays wakes up.
    std::function<void()> onInputOpening;
    int inputCount() const { return static_cast<int>(decks_.size()); }
    // A closed input takes no audio (its deck holds its place) and counts as finished.
    void closeInput(int i);
    void openInput(int i);
    bool inputOpen(int i) const;
    // True when the input is closed, its deck has no file or has played to its end point;
    // also true for an input number that does not exist.
    bool inputFinished(int i) const;
    // Program volume 0..32768; 16384 is unity gain.
    void setMasterVolume(int volume);
    int masterVolume() const { return master_.load(std::memory_order_relaxed); }
    // The highest sample magnitude (0..32767, after the master volume) since the last call.
    int takePeak() { return peak_.exchange(0, std::memory_order_acq_rel); }
    // Frames this mixer has produced so far.
    std::int64_t framesRendered() const { return published_.load(std::memory_order_acquire); }

    // A segue made on the render thread, to the sample: input `next` (closed, its deck given
    // its file ahead) opens at the frame where input `current` has been open `afterFrames`
    // frames, or where the file of `current` ends if that comes no more than `earlyFrames`
    // before it: no gap and no overlap that the timers' ticks would add. With `stopCurrent`,
    // input `current` closes at that frame, as the timers stop an event whose run time is over.
    // The frames count from where `current` opened last; closing either input withdraws the
    // segue. One segue at a time; a new one replaces one that has not happened. False (nothing
    // changed) when the last segue has happened and was not withdrawn since.
    bool cueSegue(int next, int current, std::int64_t afterFrames, std::int64_t earlyFrames,
                  bool stopCurrent = false);
    // Withdraws the segue unless it has happened; true when it had (its input is open).
    bool cancelSegue();
    // The input a segue waits to open, or -1.
    int segueWaiting() const;
    // The output frame at which the segue should open its input (from what is known now), or
    // -1 when none waits or its current input has not opened.
    std::int64_t segueDueFrame() const;
    // Input i opens on the render thread at output frame `frame` (at once when that has
    // passed); closeInput() withdraws it.
    void openInputAt(int i, std::int64_t frame);
    // The output frame at which input i last opened (-1 before the first time).
    std::int64_t openedAtFrame(int i) const;

    // ---- render thread ----
    void renderAdd(float* out, int frames) noexcept override;

private:
    // Segue state: (generation << 2) | phase; the parameters are written only while no segue
    // waits, and read by the render thread between two equal loads of the state.
    enum SeguePhase : std::uint64_t { kNone = 0, kWaiting = 1, kDone = 2 };
    void renderSegue(std::int64_t blockStart, int n, const std::array<int, kMaxInputs>& endAt,
                     float* mix) noexcept;
    // The frames of the block a segue that stops its current input lets that input play, or -1
    // when it plays the whole block.
    int segueCut(std::int64_t blockStart, int n) const noexcept;

    std::vector<Deck*> decks_;
    std::array<std::atomic<bool>, kMaxInputs> open_{};
    std::array<std::atomic<std::int64_t>, kMaxInputs> openedAt_{};
    std::array<bool, kMaxInputs> wasOpen_{}; // render thread
    std::array<std::atomic<std::int64_t>, kMaxInputs> openAt_{};
    std::atomic<std::uint64_t> segue_{0};
    std::atomic<int> segueNext_{-1};
    std::atomic<int> segueCurrent_{-1};
    std::atomic<std::int64_t> segueAfter_{0};
    std::atomic<std::int64_t> segueEarly_{0};
    std::atomic<bool> segueStop_{false};
    std::atomic<int> master_{16384};
    std::atomic<int> peak_{0};
    std::atomic<std::int64_t> published_{0};
    std::int64_t frames_ = 0;
    float lastMaster_ = 1.0f;
    std::vector<float> scratch_;
};

} // namespace platform::audio
