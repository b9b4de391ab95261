#include "platform/audio/Mixer.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
// a / b rounded to the nearest whole number, for either sign of a (b > 0).
std::int64_t roundedDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}
} // namespace

Mixer::Mixer(std::vector<Deck*> inputs) : decks_(std::move(inputs)) {
    if (decks_.size() > static_cast<std::size_t>(kMaxInputs))
        decks_.resize(kMaxInputs);
    for (auto& o : open_)
        o.store(false, std::memory_order_relaxed);
    for (auto& f : openedAt_)
        f.store(-1, std::memory_order_relaxed);
    for (auto& f : openAt_)
        f.store(-1, std::memory_order_relaxed);
    for (auto& f : openAtUs_)
        f.store(-1, std::memory_order_relaxed);
    scratch_.assign(static_cast<std::size_t>(Deck::kMaxBlock) * kChannels, 0.0f);
    lastMaster_ = -1.0f; // the first block takes the volume as it is, without a ramp
}

void Mixer::closeInput(int i) {
    if (i >= 0 && i < inputCount()) {
        // A segue into or out of a closed input is withdrawn: a deck stopped or paused from
        // outside hands the air to nobody; the players' own rules decide what comes next.
        std::uint64_t s = segue_.load(std::memory_order_acquire);
        while ((s & 3) == kWaiting && (segueNext_.load(std::memory_order_relaxed) == i ||
                                       segueCurrent_.load(std::memory_order_relaxed) == i)) {
            if (segue_.compare_exchange_weak(s, (s >> 2) << 2 | kNone, std::memory_order_acq_rel))
                break;
        }
        openAt_[static_cast<std::size_t>(i)].store(-1);
        openAtUs_[static_cast<std::size_t>(i)].store(-1);
        open_[static_cast<std::size_t>(i)].store(false);
        closedSince_[static_cast<std::size_t>(i)].store(true);
    }
}

void Mixer::openInputAtUs(int i, std::int64_t atUs) {
    if (i >= 0 && i < inputCount())
        openAtUs_[static_cast<std::size_t>(i)].store(std::max<std::int64_t>(atUs, 0));
}

bool Mixer::openPending(int i) const {
    if (i < 0 || i >= inputCount())
        return false;
    const auto k = static_cast<std::size_t>(i);
    return openAt_[k].load() >= 0 || openAtUs_[k].load() >= 0;
}

bool Mixer::cancelOpenAt(int i) {
    if (i < 0 || i >= inputCount())
        return false;
    const auto k = static_cast<std::size_t>(i);
    openAtUs_[k].store(-1);
    openAt_[k].store(-1);
    // The render thread may have converted or taken it meanwhile: what it opened stays open.
    return open_[k].load();
}

void Mixer::openInputAt(int i, std::int64_t frame) {
    if (i >= 0 && i < inputCount())
        openAt_[static_cast<std::size_t>(i)].store(std::max<std::int64_t>(frame, 0));
    if (onInputOpening)
        onInputOpening();
}

void Mixer::openInput(int i) {
    if (i >= 0 && i < inputCount())
        open_[static_cast<std::size_t>(i)].store(true);
    if (onInputOpening)
        onInputOpening();
}

bool Mixer::inputOpen(int i) const {
    return i >= 0 && i < inputCount() && open_[static_cast<std::size_t>(i)].load();
}

bool Mixer::inputFinished(int i) const {
    if (!inputOpen(i)) // an input a segue or a set frame opens soon plays
        return i < 0 || i >= inputCount() || (i != segueWaiting() && !openPending(i));
    const Deck* d = decks_[static_cast<std::size_t>(i)];
    return !d->hasFile() || d->ended();
}

bool Mixer::cueSegueAtUs(int next, int current, std::int64_t atUs, bool stopCurrent) {
    return cueSegueWith(next, current, 0, 0, stopCurrent, std::max<std::int64_t>(atUs, 0));
}

bool Mixer::cueSegue(int next, int current, std::int64_t afterFrames, std::int64_t earlyFrames,
                     bool stopCurrent) {
    return cueSegueWith(next, current, afterFrames, earlyFrames, stopCurrent, -1);
}

bool Mixer::cueSegueWith(int next, int current, std::int64_t afterFrames, std::int64_t earlyFrames,
                         bool stopCurrent, std::int64_t atUs) {
    std::uint64_t s = segue_.load(std::memory_order_acquire);
    for (;;) {
        if ((s & 3) == kDone)
            return false;
        if ((s & 3) == kNone ||
            segue_.compare_exchange_weak(s, (s >> 2) << 2 | kNone, std::memory_order_acq_rel))
            break;
    }
    if (next < 0 || next >= inputCount() || current < 0 || current >= inputCount() ||
        next == current)
        return true;
    segueNext_.store(next, std::memory_order_relaxed);
    segueCurrent_.store(current, std::memory_order_relaxed);
    segueAfter_.store(std::max<std::int64_t>(afterFrames, 0), std::memory_order_relaxed);
    segueEarly_.store(std::max<std::int64_t>(earlyFrames, 0), std::memory_order_relaxed);
    segueStop_.store(stopCurrent, std::memory_order_relaxed);
    segueAtUs_.store(atUs, std::memory_order_relaxed);
    const std::uint64_t gen = (segue_.load(std::memory_order_relaxed) >> 2) + 1;
    segue_.store(gen << 2 | kWaiting, std::memory_order_release);
    if (onInputOpening)
        onInputOpening();
    return true;
}

bool Mixer::cancelSegue() {
    std::uint64_t s = segue_.load(std::memory_order_acquire);
    while ((s & 3) == kWaiting) {
        if (segue_.compare_exchange_weak(s, (s >> 2) << 2 | kNone, std::memory_order_acq_rel))
            return false;
    }
    const bool done = (s & 3) == kDone;
    segue_.store((s >> 2) << 2 | kNone, std::memory_order_release);
    return done;
}

int Mixer::segueWaiting() const {
    return (segue_.load(std::memory_order_acquire) & 3) == kWaiting
               ? segueNext_.load(std::memory_order_relaxed)
               : -1;
}

std::int64_t Mixer::segueDueFrame() const {
    if (segueWaiting() < 0)
        return -1;
    const std::int64_t atUs = segueAtUs_.load(std::memory_order_relaxed);
    if (atUs >= 0)
        return frameAtUs(atUs).value_or(-1);
    const std::int64_t opened = openedAtFrame(segueCurrent_.load(std::memory_order_relaxed));
    return opened < 0 ? -1 : opened + segueAfter_.load(std::memory_order_relaxed);
}

std::int64_t Mixer::frameOfUs(std::int64_t us) const noexcept {
    if (callUs_ < 0)
        return -1;
    return callFrame_ + roundedDiv((us - callUs_) * kOutputRate, 1000000);
}

std::int64_t Mixer::segueDue(std::size_t current, std::int64_t after,
                             std::int64_t atUs) const noexcept {
    if (atUs >= 0)
        return frameOfUs(atUs);
    return openedAt_[current].load(std::memory_order_relaxed) + after;
}

std::int64_t Mixer::openedAtFrame(int i) const {
    return i >= 0 && i < inputCount() ? openedAt_[static_cast<std::size_t>(i)].load() : -1;
}

void Mixer::renderSegue(std::int64_t blockStart, int n, const std::array<int, kMaxInputs>& endAt,
                        float* mix) noexcept {
    const std::uint64_t s = segue_.load(std::memory_order_acquire);
    if ((s & 3) != kWaiting)
        return;
    const int next = segueNext_.load(std::memory_order_relaxed);
    const int current = segueCurrent_.load(std::memory_order_relaxed);
    const std::int64_t after = segueAfter_.load(std::memory_order_relaxed);
    const std::int64_t atUs = segueAtUs_.load(std::memory_order_relaxed);
    const std::int64_t early = segueEarly_.load(std::memory_order_relaxed);
    const bool stop = segueStop_.load(std::memory_order_relaxed);
    if (segue_.load(std::memory_order_acquire) != s) // changed while read: the next block
        return;
    const auto c = static_cast<std::size_t>(current);
    const auto x = static_cast<std::size_t>(next);
    if (wasOpen_[x])
        return; // the next input opened already
    const std::int64_t due = segueDue(c, after, atUs);
    if (due < 0)
        return; // a segue at a time waits for an output that tells the time
    std::int64_t start = -1;
    const std::int64_t ended = endAt[c] >= 0 ? blockStart + endAt[c] : -1;
    if (!wasOpen_[c])
        return; // the segue counts from where the current input opens
    if (ended >= 0 && ended <= due && due - ended <= early)
        start = ended; // the file ended just before its time (the end cut): no gap
    else if (due < blockStart + n)
        start = std::max(due, blockStart);
    if (start < 0)
        return;
    std::uint64_t expected = s;
    if (!segue_.compare_exchange_strong(expected, (s >> 2) << 2 | kDone, std::memory_order_acq_rel))
        return; // withdrawn just now
    if (stop) { // rendered up to the segue's frame only (segueCut)
        open_[c].store(false);
        wasOpen_[c] = false;
    }
    open_[x].store(true);
    wasOpen_[x] = true;
    openedAt_[x].store(start);
    const int offset = static_cast<int>(start - blockStart);
    decks_[x]->renderAdd(mix + 2 * offset, n - offset, start);
}

int Mixer::segueCut(std::int64_t blockStart, int n) const noexcept {
    const std::uint64_t s = segue_.load(std::memory_order_acquire);
    if ((s & 3) != kWaiting || !segueStop_.load(std::memory_order_relaxed))
        return -1;
    const int next = segueNext_.load(std::memory_order_relaxed);
    const int current = segueCurrent_.load(std::memory_order_relaxed);
    const std::int64_t after = segueAfter_.load(std::memory_order_relaxed);
    const std::int64_t atUs = segueAtUs_.load(std::memory_order_relaxed);
    if (segue_.load(std::memory_order_acquire) != s)
        return -1;
    const auto c = static_cast<std::size_t>(current);
    if (!wasOpen_[c] || wasOpen_[static_cast<std::size_t>(next)])
        return -1;
    const std::int64_t due = segueDue(c, after, atUs);
    if (due < 0 || due >= blockStart + n)
        return -1;
    return static_cast<int>(std::max<std::int64_t>(due - blockStart, 0));
}

void Mixer::setMasterVolume(int volume) {
    master_.store(std::clamp(volume, 0, 32768), std::memory_order_relaxed);
}

bool Mixer::anchor(std::int64_t& frame, std::int64_t& us) const {
    for (int tries = 0; tries < 100; ++tries) {
        const std::uint64_t seq = anchorSeq_.load(std::memory_order_acquire);
        if (seq & 1)
            continue;
        frame = anchorFrame_.load(std::memory_order_relaxed);
        us = anchorUs_.load(std::memory_order_relaxed);
        // Read again by a read-modify-write with release order: the two loads above cannot move
        // after it, so an unchanged count means neither saw a write in progress.
        if (anchorSeq_.fetch_add(0, std::memory_order_acq_rel) == seq)
            return frame >= 0;
    }
    return false;
}

std::optional<std::int64_t> Mixer::frameAtUs(std::int64_t us) const {
    std::int64_t frame = 0;
    std::int64_t at = 0;
    if (!anchor(frame, at))
        return std::nullopt;
    return frame + roundedDiv((us - at) * kOutputRate, 1000000);
}

std::optional<std::int64_t> Mixer::usAtFrame(std::int64_t frame) const {
    std::int64_t anchorFrame = 0;
    std::int64_t at = 0;
    if (!anchor(anchorFrame, at))
        return std::nullopt;
    return at + roundedDiv((frame - anchorFrame) * 1000000, kOutputRate);
}

void Mixer::renderAdd(float* out, int frames) noexcept {
    const std::int64_t blockUs = renderBlockStartUs();
    callFrame_ = frames_;
    callUs_ = blockUs;
    if (blockUs >= 0) {
        anchorSeq_.fetch_add(1, std::memory_order_acq_rel);
        anchorFrame_.store(frames_, std::memory_order_relaxed);
        anchorUs_.store(blockUs, std::memory_order_relaxed);
        anchorSeq_.fetch_add(1, std::memory_order_acq_rel);
        // Opens at a time become opens at the frame of that time.
        for (std::size_t i = 0; i < decks_.size(); ++i) {
            std::int64_t us = openAtUs_[i].load(std::memory_order_relaxed);
            if (us >= 0 && openAtUs_[i].compare_exchange_strong(us, -1))
                openAt_[i].store(std::max<std::int64_t>(frameOfUs(us), 0));
        }
    }
    while (frames > 0) {
        const int n = std::min(frames, Deck::kMaxBlock);
        std::fill(scratch_.begin(), scratch_.begin() + 2 * n, 0.0f);
        std::array<int, kMaxInputs> endAt;
        endAt.fill(-1);
        for (std::size_t i = 0; i < decks_.size(); ++i) {
            // Read before whether it is open: a close after this look is seen at the next one.
            const bool closed = closedSince_[i].exchange(false, std::memory_order_acq_rel);
            const bool open = open_[i].load(std::memory_order_relaxed);
            // An input closed and opened again since the last block counts from here, like any
            // open: left at its earlier open, a segue from it would count the run time of the
            // file it played before and cut the new one at once.
            if (open && (!wasOpen_[i] || closed))
                openedAt_[i].store(frames_);
            wasOpen_[i] = open;
        }
        // Closed inputs keep their rings free for the files given them since.
        for (std::size_t i = 0; i < decks_.size(); ++i)
            if (!wasOpen_[i])
                decks_[i]->dropStale();
        // A segue that stops its current input cuts it at the segue's frame.
        const int cut = segueCut(frames_, n);
        const int cutInput = cut >= 0 ? segueCurrent_.load(std::memory_order_relaxed) : -1;
        for (std::size_t i = 0; i < decks_.size(); ++i) {
            if (!wasOpen_[i])
                continue;
            const int m = static_cast<int>(i) == cutInput ? cut : n;
            if (m > 0)
                endAt[i] = decks_[i]->renderAdd(scratch_.data(), m, frames_);
        }
        renderSegue(frames_, n, endAt, scratch_.data());
        for (std::size_t i = 0; i < decks_.size(); ++i) {
            const std::int64_t at = openAt_[i].load(std::memory_order_relaxed);
            if (at < 0 || at >= frames_ + n || wasOpen_[i])
                continue;
            std::int64_t expected = at;
            if (!openAt_[i].compare_exchange_strong(expected, -1))
                continue;
            const std::int64_t start = std::max(at, frames_);
            open_[i].store(true);
            wasOpen_[i] = true;
            openedAt_[i].store(start);
            const int offset = static_cast<int>(start - frames_);
            decks_[i]->renderAdd(scratch_.data() + 2 * offset, n - offset, start);
        }

        const float target = static_cast<float>(master_.load(std::memory_order_relaxed)) / 16384.0f;
        if (lastMaster_ < 0.0f)
            lastMaster_ = target;
        float peak = 0.0f;
        if (target == lastMaster_) {
            // The master volume as it was: one gain for the block.
            peak = scaleClipAdd(scratch_.data(), out, static_cast<std::size_t>(2 * n), target);
        } else {
            // Ramped across the block, so a change never clicks.
            const float step = (target - lastMaster_) / static_cast<float>(n);
            float g = lastMaster_;
            for (int k = 0; k < n; ++k) {
                const float l = std::clamp(scratch_[2 * k] * g, -1.0f, 1.0f);
                const float r = std::clamp(scratch_[2 * k + 1] * g, -1.0f, 1.0f);
                peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
                out[2 * k] += l;
                out[2 * k + 1] += r;
                scratch_[2 * k] = l;
                scratch_[2 * k + 1] = r;
                g += step;
            }
        }
        lastMaster_ = target;
        tap_.write(scratch_.data(), n);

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
