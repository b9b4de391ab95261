#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace platform::audio {

// Single-producer single-consumer ring of preallocated slots. Neither side locks or allocates:
// the producer fills the slot writeSlot() gives and publishes it with commitWrite(); the
// consumer reads readSlot() and frees it with commitRead(). When both run on one thread (the
// simulated clock) it behaves the same.
template <typename T> class SpscRing {
public:
    explicit SpscRing(std::size_t capacity) : slots_(capacity) {}
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::size_t capacity() const { return slots_.size(); }
    // Set-up before either side runs: gives each slot's `data` its `count` samples in one
    // buffer, allocated unwritten (new S[] without an initialiser), so its pages cost no memory
    // until the producer first writes them. The caller keeps the buffer for the ring's life.
    template <typename S = float> std::unique_ptr<S[]> attachSamples(std::size_t count) {
        std::unique_ptr<S[]> samples(new S[slots_.size() * count]);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            slots_[i].data = samples.get() + i * count;
        return samples;
    }
    // The same, every sample written here on the calling thread, so that neither side takes a
    // page fault on the buffer later: a real-time producer must not wait on the kernel. The
    // whole buffer is in memory from the start.
    template <typename S> std::unique_ptr<S[]> attachWrittenSamples(std::size_t count) {
        std::unique_ptr<S[]> samples = attachSamples<S>(count);
        // Through a volatile pointer, so that the writes are made and not left to a lazily
        // zeroed allocation.
        volatile S* touch = samples.get();
        for (std::size_t i = 0; i < slots_.size() * count; ++i)
            touch[i] = S{};
        return samples;
    }
    std::size_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

    // Producer side.
    T* writeSlot() noexcept {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= slots_.size())
            return nullptr;
        return &slots_[head % slots_.size()];
    }
    void commitWrite() noexcept { head_.fetch_add(1, std::memory_order_release); }

    // Consumer side.
    T* readSlot() noexcept {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (head_.load(std::memory_order_acquire) == tail)
            return nullptr;
        return &slots_[tail % slots_.size()];
    }
    void commitRead() noexcept { tail_.fetch_add(1, std::memory_order_release); }

private:
    std::vector<T> slots_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

} // namespace platform::audio
