#include "platform/audio/Mixer.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

Mixer::Mixer(std::vector<Deck*> inputs) : decks_(std::move(inputs)) {
    if (decks_.size() > static_cast<std::size_t>(kMaxInputs))
        decks_.resize(kMaxInputs);
    for (auto& o : open_)
        o.store(false, std::memory_order_relaxed);
    scratch_.assign(static_cast<std::size_t>(Deck::kMaxBlock) * kChannels, 0.0f);
    lastMaster_ = -1.0f; // the first block takes the volume as it is, without a ramp
}

void Mixer::closeInput(int i) {
    if (i >= 0 && i < inputCount())
        open_[static_cast<std::size_t>(i)].store(false);
}

void Mixer::openInput(int i) {
    if (i >= 0 && i < inputCount())
        open_[static_cast<std::size_t>(i)].store(true);
}

bool Mixer::inputOpen(int i) const {
    return i >= 0 && i < inputCount() && open_[static_cast<std::size_t>(i)].load();
}

bool Mixer::inputFinished(int i) const {
    if (!inputOpen(i))
        return true;
    const Deck* d = decks_[static_cast<std::size_t>(i)];
    return !d->hasFile() || d->ended();
}

void Mixer::setMasterVolume(int volume) {
    master_.store(std::clamp(volume, 0, 32768), std::memory_order_relaxed);
}

void Mixer::renderAdd(float* out, int frames) noexcept {
    while (frames > 0) {
        const int n = std::min(frames, Deck::kMaxBlock);
        std::fill(scratch_.begin(), scratch_.begin() + 2 * n, 0.0f);
        for (std::size_t i = 0; i < decks_.size(); ++i)
            if (open_[i].load(std::memory_order_relaxed))
                decks_[i]->renderAdd(scratch_.data(), n, frames_);

        const float target = static_cast<float>(master_.load(std::memory_order_relaxed)) / 16384.0f;
        if (lastMaster_ < 0.0f)
            lastMaster_ = target;
        const float step = (target - lastMaster_) / static_cast<float>(n);
        float g = lastMaster_;
        float peak = 0.0f;
        for (int k = 0; k < n; ++k) {
            const float l = std::clamp(scratch_[2 * k] * g, -1.0f, 1.0f);
            const float r = std::clamp(scratch_[2 * k + 1] * g, -1.0f, 1.0f);
            peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
            out[2 * k] += l;
            out[2 * k + 1] += r;
            g += step;
        }
        lastMaster_ = target;

        const int p = static_cast<int>(std::lround(peak * 32767.0f));
        int cur = peak_.load(std::memory_order_relaxed);
        while (p > cur && !peak_.compare_exchange_weak(cur, p, std::memory_order_acq_rel)) {
        }
        frames_ += n;
        published_.store(frames_, std::memory_order_release);
        out += 2 * n;
        frames -= n;
    }
}

} // namespace platform::audio
