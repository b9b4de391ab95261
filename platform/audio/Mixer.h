#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/Deck.h"

#include <array>
#include <atomic>
#include <cstdint>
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

    // ---- render thread ----
    void renderAdd(float* out, int frames) noexcept override;

private:
    std::vector<Deck*> decks_;
    std::array<std::atomic<bool>, kMaxInputs> open_{};
    std::atomic<int> master_{16384};
    std::atomic<int> peak_{0};
    std::atomic<std::int64_t> published_{0};
    std::int64_t frames_ = 0;
    float lastMaster_ = 1.0f;
    std::vector<float> scratch_;
};

} // namespace platform::audio
