#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

// What the audio and decoding threads tell the GUI thread. Plain values: pushing one never
// allocates.
struct AudioEvent {
    enum class Kind : std::uint8_t {
        DeckEnded,     // a deck reached its end point or the end of its file
        DeckUnderrun,  // a deck had no decoded audio when the output needed it
        DeckReadError, // a deck's file could not be read further
        OutputError,   // an output device failed while running
        DeckOpened,    // a deck's producer opened its file, or failed to: the deck is to be
                       // settled (Deck::settleOpen)
    };
    Kind kind = Kind::DeckEnded;
    int source = 0;         // deck id, or output device index
    std::int64_t value = 0; // DeckEnded: output frame at which it ended; DeckUnderrun:
                            // reports dropped since the last one; DeckOpened: the open's number
};

// Bounded lock-free queue (Vyukov's sequence-numbered cells): any thread may push, the GUI
// thread pops. A full queue drops the event and counts it, never blocks the audio thread.
class AudioEventQueue {
public:
    explicit AudioEventQueue(std::size_t capacity = 256) : cells_(roundUp(capacity)) {
        for (std::size_t i = 0; i < cells_.size(); ++i)
            cells_[i].seq.store(i, std::memory_order_relaxed);
    }
    AudioEventQueue(const AudioEventQueue&) = delete;
    AudioEventQueue& operator=(const AudioEventQueue&) = delete;

    bool push(const AudioEvent& e) noexcept {
        const std::size_t mask = cells_.size() - 1;
        std::size_t pos = enqueue_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& c = cells_[pos & mask];
            const std::size_t seq = c.seq.load(std::memory_order_acquire);
            const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos);
            if (diff == 0) {
                if (enqueue_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                    c.event = e;
                    c.seq.store(pos + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                dropped_.fetch_add(1, std::memory_order_relaxed);
                return false;
            } else {
                pos = enqueue_.load(std::memory_order_relaxed);
            }
        }
    }

    bool pop(AudioEvent& out) noexcept {
        const std::size_t mask = cells_.size() - 1;
        std::size_t pos = dequeue_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& c = cells_[pos & mask];
            const std::size_t seq = c.seq.load(std::memory_order_acquire);
            const auto diff =
                static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos + 1);
            if (diff == 0) {
                if (dequeue_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                    out = c.event;
                    c.seq.store(pos + mask + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                pos = dequeue_.load(std::memory_order_relaxed);
            }
        }
    }

    std::size_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    struct Cell {
        std::atomic<std::size_t> seq{0};
        AudioEvent event;
    };
    static std::size_t roundUp(std::size_t n) {
        std::size_t p = 2;
        while (p < n)
            p <<= 1;
        return p;
    }

    std::vector<Cell> cells_;
    alignas(64) std::atomic<std::size_t> enqueue_{0};
    alignas(64) std::atomic<std::size_t> dequeue_{0};
    std::atomic<std::size_t> dropped_{0};
};

} // namespace platform::audio
