#pragma once

#include "platform/audio/AudioEvents.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/SpscRing.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SRC_STATE_tag;

namespace platform::audio {

// How a deck's file is decoded ahead of the output.
// Worker: a thread per deck keeps the ring filled (sound cards, the real-time null output).
// Inline: the output's render call decodes what it needs on its own thread; with a clock-driven
// output on the simulated clock every test run is the same, sample for sample.
enum class DecodeMode { Worker, Inline };

// One file player with its pitch and volume stages: a file decoded ahead into a lock-free ring,
// then varispeed/resampling to the output rate (libsamplerate), the file volume and the fade.
//
// Threads: the control calls (file, seek, end point, fade, volume, pitch) and the read-outs
// belong to the GUI thread; renderAdd() belongs to the output's render thread and never locks,
// allocates or touches a file. Every open and every seek starts a new "generation": chunks of
// an older one still in the ring are dropped by the reader, so the two sides never wait on
// each other.
//
// Files are opened by the producer, never by the GUI thread: opening reads the file's headers,
// and an MPEG file without a frame count is read whole for its length, which on slow storage
// takes seconds. setFileName() asks for the open and returns; the deck is "opening" until the
// producer's answer has come, and reads as the file (its length, format, bit rate) or as a
// failure from the moment the GUI thread next looks. The caller's continuation runs when the
// owner settles the deck (settleOpen(), on the deck's DeckOpened event or when it polls),
// never inside the call. An end point or a seek asked while the file opens, also one counted
// back from the end, is applied by the producer as the file opens, before its first chunk.
class Deck {
public:
    static constexpr int kChunkFrames = 1024;
    // The ring: about 12 s of a 44.1 kHz file (11 s at 48 kHz), 4 MB of samples, touched only
    // once the deck plays. A deck with a worker decodes that far ahead, so that a read held up by
    // the disk (a write-back of gigabytes stalls reads for seconds) or a processor kept busy
    // elsewhere is ridden out; a cart shorter than that is decoded whole.
    static constexpr int kMaxChunks = 512;
    // How far an inline deck (the simulated clock's, decoding in its render call) decodes ahead.
    static constexpr int kInlineAheadChunks = 50;
    static constexpr int kMaxBlock = 4096; // frames per renderAdd call

    // What became of an open, on the GUI thread when the deck is settled: true when the file
    // opened (its length and format are known), false when it did not (openError() says why).
    using OpenDone = std::function<void(bool opened)>;

    Deck(int id, DecodeMode mode, AudioEventQueue& events);
    ~Deck();
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    int id() const { return id_; }

    // ---- GUI thread ----------------------------------------------------------------------
    // Gives the deck a file, read from position 0 to its length; volume and pitch are kept. The
    // file is opened off this thread (by the worker; inline, on the caller's thread, where the
    // decoding is the caller's too). False when it is known at once not to open (the inline
    // open): then `done` never runs. Otherwise `done` runs when the deck is settled with the
    // outcome, unless another file or an empty name was given first. An empty name closes the
    // deck at once. On failure the deck is left without a file and openError() says why.
    bool setFileName(const std::string& path, OpenDone done = {});
    // The same open on the calling thread, its outcome at once: for a program whose window
    // reads the file itself anyway (the audio editor, the tools), never for the station's
    // players.
    bool openNow(const std::string& path, std::string* error = nullptr);
    // When the producer's answer to the open in progress has come: onFileLoaded (when it
    // opened) and the caller's `done` run. True when they ran in this call. The owner calls it
    // for the deck's DeckOpened event, or when it polls.
    bool settleOpen();
    // A file was given and the producer has not answered yet.
    bool opening() const {
        refresh();
        return state_ == State::Opening;
    }
    // The last open's answer has come and its caller has not heard it yet (settleOpen()).
    bool settlePending() const {
        refresh();
        return state_ == State::Opening || outcomeKnown_;
    }
    // Why the last open failed.
    const std::string& openError() const {
        refresh();
        return openError_;
    }
    // Called when the deck owner should look for the outcome of an open soon: a file was given.
    std::function<void()> onOpenAsked;

    const std::string& fileName() const {
        refresh();
        return fileName_;
    }
    // A file is given: opened, or opening.
    bool hasFile() const {
        refresh();
        return state_ != State::None;
    }
    // The opened file's format and length; empty while it opens.
    const AudioFileInfo& info() const {
        refresh();
        return info_;
    }

    std::int64_t lengthMs() const {
        refresh();
        return state_ == State::Open ? info_.lengthMs() : 0;
    }
    std::int64_t positionMs() const;
    // The deck stops at min(ms, length).
    void setEndPointMs(std::int64_t ms);
    // The deck stops `ms` before the end of its file (at its start for a shorter file): the
    // station's end trim, asked as the file is given.
    void setEndPointBeforeEndMs(std::int64_t ms);
    // 0 while the file opens.
    std::int64_t endPointMs() const;
    void seekMs(std::int64_t ms);
    // Seeks to `ms` before the end of the file (its start for a shorter file).
    void seekBeforeEndMs(std::int64_t ms);
    // Fades to silence over min(ms, time left) of air time from the current position, then ends.
    void fadeOutMs(std::int64_t ms);
    // File volume 0..32768; 32000 is the stage's full level.
    void setVolume(int volume);
    int volume() const { return volume_.load(std::memory_order_relaxed); }
    // Speed change in percent (+4 plays 4 % faster and higher).
    void setPitch(double percent);
    double pitch() const { return pitchPercent_; }
    // Bit rate in kbit/s for an MPEG file, -1 otherwise (and while the file opens).
    int bitRate() const {
        refresh();
        return state_ == State::Open ? info_.bitRateKbps : -1;
    }
    // The current file (since the last open or seek) has played to its end point.
    bool ended() const;
    // The output frame from which the current file (since the last open or seek) is heard: its
    // first frame, rendered once its mixer input was open and its first chunk decoded. Nullopt
    // until then.
    std::optional<std::int64_t> startedAtOutputFrame() const;
    // How many chunks to keep decoded ahead (1..kMaxChunks): kMaxChunks with a worker,
    // kInlineAheadChunks inline, until set.
    void setAheadChunks(int chunks);
    // Chunks decoded and not yet played (any thread; for diagnostics and tests).
    int decodedAhead() const { return static_cast<int>(ring_.size()); }

    // Called at the end of every successful open, on the GUI thread, when it is settled.
    std::function<void()> onFileLoaded;

    // ---- render thread --------------------------------------------------------------------
    // Adds up to `frames` (<= kMaxBlock) frames of this deck's output to `mix`. `outputFrame`
    // is the output's frame count at the start of the block, for the end event. Returns the
    // frame of the block at which the file ended when it ended in this block, otherwise -1.
    int renderAdd(float* mix, int frames, std::int64_t outputFrame) noexcept;
    // While the deck is not rendered (its mixer input closed): chunks of an earlier file or
    // position are let go, so that the ring has room for the file given since. A file stopped
    // half way leaves its ring full; without this its successor would start on a nearly empty
    // ring and run dry a few milliseconds into its start.
    void dropStale() noexcept;

private:
    struct Chunk {
        std::uint32_t gen = 0;
        std::int64_t sourceFrame = 0;
        int frames = 0;
        bool last = false;
        float* data = nullptr; // kChunkFrames frames in chunkData_
    };
    // Where a seek goes: a frame, or milliseconds from the start or back from the end of a
    // file whose length the GUI thread does not know yet.
    struct SeekTo {
        enum class From { Frame, StartMs, EndMs };
        From from = From::Frame;
        std::int64_t value = 0;
    };
    // Where the deck stops: the file's length, a time, or a time back from the end.
    struct EndRule {
        enum class Kind { Length, AtMs, BeforeEndMs };
        Kind kind = Kind::Length;
        std::int64_t ms = 0;
    };
    struct Command {
        bool pending = false;
        bool replace = false;
        std::string path;                      // replace: the file to open here, or none
        std::unique_ptr<AudioDecoder> decoder; // replace: a file opened already, or none
        std::uint32_t openSeq = 0;
        std::uint32_t gen = 0;
        SeekTo seek;
    };
    // The producer's answer to an open, taken by settleOpen().
    struct OpenReport {
        bool ready = false;
        std::uint32_t seq = 0;
        bool opened = false;
        std::string error;
        AudioFileInfo info;
    };
    enum class State { None, Opening, Open };

    static constexpr std::uint32_t kGenMask = 0xFFFFFF;
    static constexpr std::uint64_t kPosMask = (std::uint64_t(1) << 40) - 1;

    void post(bool replace, std::string path, std::unique_ptr<AudioDecoder> decoder, SeekTo seek);
    void clear();
    static std::int64_t endFrameOf(const EndRule& rule, const AudioFileInfo& info);
    static std::int64_t seekFrameOf(const SeekTo& seek, const AudioFileInfo& info);
    // The end rule, while the file opens or as it is set (GUI thread).
    void setEndRule(EndRule rule);
    void seekTo(SeekTo target);
    // Producer side (worker thread, or the render thread in Inline mode).
    void takeCommand(Command& cmd);
    void applyCommand(Command& cmd);
    // The outcome of open `seq` for the GUI thread, and the render thread's end and rate for
    // the file, unless a later open was asked since. Then the DeckOpened event.
    void report(std::uint32_t seq, const OpenedAudioFile& opened);
    // The GUI side takes the producer's answer when it has come (any read-out looks).
    void refresh() const;
    bool produceOne();
    void workerLoop();
    // Consumer side.
    Chunk* frontChunk() noexcept;
    int pull(float* dst, int maxFrames, std::int64_t endFrame) noexcept;
    bool inputExhausted(std::int64_t endFrame) const noexcept;
    void finish(std::int64_t atOutputFrame) noexcept;

    const int id_;
    const DecodeMode mode_;
    AudioEventQueue& events_;

    // GUI-thread state; what a read-out takes from the producer's answer is mutable.
    mutable std::string fileName_;
    mutable State state_ = State::None;
    mutable AudioFileInfo info_;
    mutable std::string openError_;
    mutable bool outcomeKnown_ = false; // taken, its caller not told yet
    mutable bool outcomeOk_ = false;
    OpenDone openDone_;
    std::uint32_t openSeq_ = 0;
    std::uint32_t guiGen_ = 0;
    SeekTo guiStart_;
    double pitchPercent_ = 0.0;

    // Shared settings: written by the GUI thread, read by the render thread.
    std::atomic<std::uint32_t> wantGen_{0};
    std::atomic<int> sourceRate_{44100};
    std::atomic<std::int64_t> endFrame_{0};
    std::atomic<int> volume_{32000};
    std::atomic<double> speed_{1.0};
    std::atomic<std::uint32_t> fadeSeq_{0};
    std::atomic<std::int64_t> fadeMs_{0};
    std::atomic<std::uint32_t> fadeGen_{0}; // the generation the fade was asked for
    std::atomic<int> ahead_;
    // The worker's wake-up word while it waits for room in the ring: the render thread, which
    // never locks, bumps it and wakes the worker once half of what was decoded ahead has
    // played; a command bumps it too.
    std::atomic<std::uint32_t> progress_{0};
    void chunkConsumed() noexcept;
    // The worker decodes again once the ring holds this many chunks or fewer: three quarters
    // of what it keeps ahead, so that a stall of the file's storage always meets a nearly full
    // ring, at a wake-up per few seconds of sound.
    std::size_t refillAt() const noexcept;
    void wakeWorker() noexcept;

    // Published by the render thread.
    std::atomic<std::uint64_t> published_{0}; // generation << 40 | position in frames
    std::atomic<std::uint32_t> endedGen_{0xFFFFFFFF};
    // Where the generation startedGen_ began to sound, written between two steps of the
    // sequence (odd while written). Mutable: readers check it again with a read-modify-write.
    mutable std::atomic<std::uint32_t> startedSeq_{0};
    std::atomic<std::uint32_t> startedGen_{0xFFFFFFFF};
    std::atomic<std::int64_t> startedFrame_{0};

    SpscRing<Chunk> ring_{kMaxChunks};
    // The ring's samples, and the render thread's buffers below, are left unwritten until a file
    // plays: a deck that never plays (most of a station's) costs no memory for them.
    std::unique_ptr<float[]> chunkData_;

    // Producer state.
    std::unique_ptr<AudioDecoder> decoder_;
    std::uint32_t prodGen_ = 0;
    std::int64_t prodFrame_ = 0;
    bool prodDone_ = true;

    // Command mailbox between the GUI thread and the worker, and the answer to the last open
    // with the end rule it is opened with (the worker never holds the lock while it reads).
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Command command_;
    mutable OpenReport report_;
    mutable std::atomic<bool> reportReady_{false};
    std::uint32_t wantOpenSeq_ = 0;
    EndRule endRule_;
    bool quit_ = false;
    std::thread worker_;

    // Consumer state (render thread only).
    std::uint32_t curGen_ = 0;
    bool started_ = false;
    bool eof_ = false;
    bool ended_ = true;
    std::int64_t sourcePos_ = 0; // next frame to take from the ring
    int chunkOffset_ = 0;
    bool useSrc_ = false;
    SRC_STATE_tag* src_ = nullptr;
    std::unique_ptr<float[]> staging_;
    int stagingCount_ = 0;
    std::unique_ptr<float[]> out_;
    float lastGain_ = 1.0f;
    std::uint32_t fadeSeen_ = 0;
    bool fading_ = false;
    std::int64_t fadeStart_ = 0;
    std::int64_t fadeEnd_ = 0;
    std::int64_t underrunFrames_ = 0; // output frames since the last underrun report
    std::int64_t underrunsSuppressed_ = 0;
};

} // namespace platform::audio
