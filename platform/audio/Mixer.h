#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/Deck.h"
#include "platform/audio/SampleTap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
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
    // What this mixer puts out (after its master volume), for the displays that follow it.
    SampleTap& outputTap() { return tap_; }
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
    // The same segue at a time rather than after a length: input `next` opens at the frame that
    // reaches the air at monotonic time `atUs` (a timed start), `current` closing there with
    // `stopCurrent`. The render thread finds the frame from the time its output gives each
    // block, so the start is exact to the sample whatever the ticks of the caller.
    bool cueSegueAtUs(int next, int current, std::int64_t atUs, bool stopCurrent);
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
    // The same at the frame that reaches the air at monotonic time `atUs`.
    void openInputAtUs(int i, std::int64_t atUs);
    // Input i waits to open at a frame or a time (openInputAt, openInputAtUs).
    bool openPending(int i) const;
    // Withdraws an open at a frame or time that has not happened; true when the input opened.
    bool cancelOpenAt(int i);
    // The output frame at which input i last opened (-1 before the first time).
    std::int64_t openedAtFrame(int i) const;
    // The frame of this mixer that reaches the air at monotonic time `us` (microseconds of the
    // program's clock), as the output's last block tells; nullopt while the output has not
    // rendered a block that knows its time.
    std::optional<std::int64_t> frameAtUs(std::int64_t us) const;
    // The other way: the monotonic time in microseconds at which frame `frame` reaches the air.
    std::optional<std::int64_t> usAtFrame(std::int64_t frame) const;

    // ---- render thread ----
    void renderAdd(float* out, int frames) noexcept override;

private:
    // Segue state: (generation << 2) | phase; the parameters are written only while no segue
    // waits, and read by the render thread between two equal loads of the state.
    enum SeguePhase : std::uint64_t { kNone = 0, kWaiting = 1, kDone = 2 };
    // The last block's frame and time; false before the output gave one.
    bool anchor(std::int64_t& frame, std::int64_t& us) const;
    bool cueSegueWith(int next, int current, std::int64_t afterFrames, std::int64_t earlyFrames,
                      bool stopCurrent, std::int64_t atUs);
    void renderSegue(std::int64_t blockStart, int n, const std::array<int, kMaxInputs>& endAt,
                     float* mix) noexcept;
    // The frames of the block a segue that stops its current input lets that input play, or -1
    // when it plays the whole block.
    int segueCut(std::int64_t blockStart, int n) const noexcept;

    std::vector<Deck*> decks_;
    std::array<std::atomic<bool>, kMaxInputs> open_{};
    std::array<std::atomic<std::int64_t>, kMaxInputs> openedAt_{};
    std::array<bool, kMaxInputs> wasOpen_{}; // render thread
    // Closed since the render thread last looked: an input closed and opened again between two
    // blocks (a player stopped and started at once) is a new open, counted from the next block.
    std::array<std::atomic<bool>, kMaxInputs> closedSince_{};
    std::array<std::atomic<std::int64_t>, kMaxInputs> openAt_{};
    std::array<std::atomic<std::int64_t>, kMaxInputs> openAtUs_{};
    std::atomic<std::uint64_t> segue_{0};
    std::atomic<int> segueNext_{-1};
    std::atomic<int> segueCurrent_{-1};
    std::atomic<std::int64_t> segueAfter_{0};
    std::atomic<std::int64_t> segueEarly_{0};
    std::atomic<std::int64_t> segueAtUs_{-1}; // a segue at a time: its time, else -1
    std::atomic<bool> segueStop_{false};
    std::atomic<int> master_{16384};
    std::atomic<int> peak_{0};
    std::atomic<std::int64_t> published_{0};
    // The last block's frame and time, written by the render thread between two steps of the
    // sequence (odd while written). Mutable: readers check it again with a read-modify-write.
    mutable std::atomic<std::uint64_t> anchorSeq_{0};
    std::atomic<std::int64_t> anchorFrame_{-1};
    std::atomic<std::int64_t> anchorUs_{0};
    std::int64_t frames_ = 0;
    // Render thread: the frame and time of the current renderAdd() call, for the frames of
    // times (-1: the output gives no time).
    std::int64_t callFrame_ = 0;
    std::int64_t callUs_ = -1;
    // The frame of this mixer that reaches the air at `us`, on the render thread; -1 when the
    // output gives no time.
    std::int64_t frameOfUs(std::int64_t us) const noexcept;
    // The frame at which the waiting segue is due (render thread), -1 when it cannot be known.
    std::int64_t segueDue(std::size_t current, std::int64_t after,
                          std::int64_t atUs) const noexcept;
    float lastMaster_ = 1.0f;
    std::vector<float> scratch_;
    SampleTap tap_;
};

} // namespace platform::audio
