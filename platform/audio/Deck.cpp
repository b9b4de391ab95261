#include "platform/audio/Deck.h"

#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"
#include "platform/audio/AudioFormat.h"

#include <samplerate.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::audio {

namespace {
constexpr int kStagingFrames = Deck::kMaxBlock * 2 + 64;
// At most one underrun report per deck per second of output; the rest are counted.
constexpr std::int64_t kUnderrunReportGap = kOutputRate;
constexpr int kRetryMs = 10; // a decoder that gave nothing is asked again this soon
} // namespace

Deck::Deck(int id, DecodeMode mode, AudioEventQueue& events)
    : id_(id), mode_(mode), events_(events),
      ahead_(mode == DecodeMode::Worker ? kMaxChunks : kInlineAheadChunks) {
    int err = 0;
    src_ = src_new(SRC_SINC_FASTEST, kChannels, &err);
    // Unwritten, as the ring's samples: the pages are not touched until a file plays.
    chunkData_ = ring_.attachSamples(static_cast<std::size_t>(kChunkFrames) * kChannels);
    staging_.reset(new float[static_cast<std::size_t>(kStagingFrames) * kChannels]);
    out_.reset(new float[static_cast<std::size_t>(kMaxBlock) * kChannels]);
    underrunFrames_ = kUnderrunReportGap; // the first underrun is reported at once
    if (mode_ == DecodeMode::Worker)
        worker_ = std::thread([this] {
            platform::nameThisThread("deck " + std::to_string(id_));
            const platform::AirThread air(
                platform::kDecoderStepBelow); // above the window's, below the output's
            workerLoop();
        });
}

Deck::~Deck() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        wakeWorker();
        worker_.join();
    }
    if (src_)
        src_delete(src_);
}

// ---- GUI thread ------------------------------------------------------------------------------

std::int64_t Deck::endFrameOf(const EndRule& rule, const AudioFileInfo& info) {
    switch (rule.kind) {
    case EndRule::Kind::Length:
        break;
    case EndRule::Kind::AtMs:
        return std::clamp<std::int64_t>(
            msToFrames(std::max<std::int64_t>(rule.ms, 0), info.sampleRate), 0, info.frames);
    case EndRule::Kind::BeforeEndMs:
        // Counted in milliseconds as the station counts its end trim: the length less the trim.
        return std::clamp<std::int64_t>(
            msToFrames(std::max<std::int64_t>(0, info.lengthMs() - rule.ms), info.sampleRate), 0,
            info.frames);
    }
    return info.frames;
}

std::int64_t Deck::seekFrameOf(const SeekTo& seek, const AudioFileInfo& info) {
    std::int64_t ms = 0;
    switch (seek.from) {
    case SeekTo::From::Frame:
        return std::clamp<std::int64_t>(seek.value, 0, info.frames);
    case SeekTo::From::StartMs:
        ms = seek.value;
        break;
    case SeekTo::From::EndMs:
        ms = info.lengthMs() - seek.value;
        break;
    }
    return std::clamp<std::int64_t>(msToFrames(std::max<std::int64_t>(ms, 0), info.sampleRate), 0,
                                    info.frames);
}

void Deck::clear() {
    fileName_.clear();
    state_ = State::None;
    info_ = {};
    openDone_ = nullptr;
    outcomeKnown_ = false;
    std::unique_lock lock(mutex_, std::defer_lock);
    if (mode_ == DecodeMode::Worker)
        lock.lock();
    wantOpenSeq_ = ++openSeq_; // an open still in progress is stale
    endRule_ = {};
    report_ = {};
    reportReady_.store(false, std::memory_order_relaxed);
}

bool Deck::setFileName(const std::string& path, OpenDone done) {
    clear();
    if (path.empty()) {
        post(true, {}, nullptr, {});
        return true;
    }
    fileName_ = path;
    state_ = State::Opening;
    openError_.clear();
    openDone_ = std::move(done);
    if (mode_ == DecodeMode::Inline) {
        // No worker: the file is opened here, by the thread that also decodes it (the render
        // thread, which decodes inline, must never touch a file). The answer is the deck's at
        // once; the caller's continuation still runs when the deck is settled.
        OpenedAudioFile opened = openAudioFile(path);
        report(openSeq_, opened);
        post(true, {}, std::move(opened.decoder), {});
        refresh();
        if (state_ == State::None) {
            // Known not to open: the caller hears it from the return value alone.
            openDone_ = nullptr;
            outcomeKnown_ = false;
            return false;
        }
    } else {
        post(true, path, nullptr, {});
    }
    if (onOpenAsked)
        onOpenAsked();
    return true;
}

bool Deck::openNow(const std::string& path, std::string* error) {
    clear();
    if (path.empty()) {
        post(true, {}, nullptr, {});
        return true;
    }
    OpenedAudioFile opened = openAudioFile(path);
    if (!opened.decoder) {
        if (error)
            *error = opened.error;
        openError_ = opened.error;
        post(true, {}, nullptr, {});
        return false;
    }
    info_ = opened.decoder->info();
    fileName_ = path;
    state_ = State::Open;
    openError_.clear();
    sourceRate_.store(info_.sampleRate, std::memory_order_relaxed);
    endFrame_.store(info_.frames, std::memory_order_relaxed);
    post(true, {}, std::move(opened.decoder), {});
    if (onFileLoaded)
        onFileLoaded();
    return true;
}

void Deck::refresh() const {
    if (state_ != State::Opening || !reportReady_.load(std::memory_order_acquire))
        return;
    OpenReport r;
    {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (mode_ == DecodeMode::Worker)
            lock.lock();
        if (!report_.ready || report_.seq != openSeq_)
            return;
        r = std::move(report_);
        report_ = {};
        reportReady_.store(false, std::memory_order_relaxed);
    }
    outcomeKnown_ = true;
    outcomeOk_ = r.opened;
    if (r.opened) {
        info_ = r.info;
        state_ = State::Open;
    } else {
        // As a file that failed to open always left it: no file.
        fileName_.clear();
        state_ = State::None;
        info_ = {};
        openError_ = r.error;
    }
}

bool Deck::settleOpen() {
    refresh();
    if (!outcomeKnown_)
        return false;
    outcomeKnown_ = false;
    OpenDone done = std::move(openDone_);
    openDone_ = nullptr;
    if (outcomeOk_ && onFileLoaded)
        onFileLoaded();
    if (done)
        done(outcomeOk_);
    return true;
}

void Deck::report(std::uint32_t seq, const OpenedAudioFile& opened) {
    {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (mode_ == DecodeMode::Worker)
            lock.lock();
        if (seq != wantOpenSeq_)
            return; // another file was given meanwhile
        report_ = {};
        report_.ready = true;
        report_.seq = seq;
        report_.opened = opened.decoder != nullptr;
        report_.error = opened.error;
        if (opened.decoder) {
            report_.info = opened.decoder->info();
            // The render thread reads these before the file's first chunk, which the producer
            // decodes after this.
            sourceRate_.store(report_.info.sampleRate, std::memory_order_relaxed);
            endFrame_.store(endFrameOf(endRule_, report_.info), std::memory_order_relaxed);
        }
        reportReady_.store(true, std::memory_order_release);
    }
    events_.push({AudioEvent::Kind::DeckOpened, id_, static_cast<std::int64_t>(seq)});
}

void Deck::post(bool replace, std::string path, std::unique_ptr<AudioDecoder> decoder,
                SeekTo seek) {
    guiGen_ = (guiGen_ + 1) & kGenMask;
    guiStart_ = seek;
    std::unique_ptr<AudioDecoder> dropped; // an unread earlier decoder is closed here, unlocked
    {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (mode_ == DecodeMode::Worker)
            lock.lock();
        if (replace) {
            dropped = std::move(command_.decoder);
            command_.decoder = std::move(decoder);
            command_.path = std::move(path);
            command_.replace = true;
            command_.openSeq = openSeq_;
        }
        command_.pending = true;
        command_.gen = guiGen_;
        command_.seek = seek;
    }
    wantGen_.store(guiGen_, std::memory_order_release);
    if (mode_ == DecodeMode::Worker) {
        wake_.notify_one();
        wakeWorker();
    }
}

void Deck::wakeWorker() noexcept {
    progress_.fetch_add(1, std::memory_order_acq_rel);
    progress_.notify_one();
}

std::size_t Deck::refillAt() const noexcept {
    const int ahead = ahead_.load(std::memory_order_relaxed);
    return static_cast<std::size_t>(ahead - std::max(1, ahead / 4));
}

void Deck::chunkConsumed() noexcept {
    // Once a quarter of what was decoded ahead has played, every chunk played bumps the
    // worker's wake-up word: a worker about to sleep sees the word changed and looks again, one
    // asleep is woken (a wake-up with nobody waiting costs no system call).
    if (ring_.size() <= refillAt())
        wakeWorker();
}

std::int64_t Deck::positionMs() const {
    refresh();
    if (state_ == State::None)
        return 0;
    if (state_ == State::Opening)
        return guiStart_.from == SeekTo::From::StartMs ? guiStart_.value : 0;
    const std::uint64_t p = published_.load(std::memory_order_acquire);
    const std::int64_t frames = (p >> 40) == guiGen_ ? static_cast<std::int64_t>(p & kPosMask)
                                                     : seekFrameOf(guiStart_, info_);
    return framesToMs(frames, info_.sampleRate);
}

void Deck::setEndRule(EndRule rule) {
    refresh();
    if (state_ == State::Open) {
        endFrame_.store(endFrameOf(rule, info_), std::memory_order_relaxed);
        return;
    }
    std::unique_lock lock(mutex_, std::defer_lock);
    if (mode_ == DecodeMode::Worker)
        lock.lock();
    endRule_ = rule;
    // Answered meanwhile: the producer has set the end by the earlier rule.
    if (report_.ready && report_.seq == openSeq_ && report_.opened)
        endFrame_.store(endFrameOf(rule, report_.info), std::memory_order_relaxed);
}

void Deck::setEndPointMs(std::int64_t ms) {
    if (hasFile())
        setEndRule({EndRule::Kind::AtMs, ms});
}

void Deck::setEndPointBeforeEndMs(std::int64_t ms) {
    if (hasFile())
        setEndRule({EndRule::Kind::BeforeEndMs, ms});
}

std::int64_t Deck::endPointMs() const {
    refresh();
    return state_ == State::Open
               ? framesToMs(endFrame_.load(std::memory_order_relaxed), info_.sampleRate)
               : 0;
}

void Deck::seekMs(std::int64_t ms) {
    seekTo({SeekTo::From::StartMs, std::max<std::int64_t>(ms, 0)});
}

void Deck::seekBeforeEndMs(std::int64_t ms) {
    seekTo({SeekTo::From::EndMs, ms});
}

void Deck::seekTo(SeekTo target) {
    refresh();
    // An open file's frame is known here; a file still opening is sought as it opens.
    if (state_ == State::Open)
        post(false, {}, nullptr, {SeekTo::From::Frame, seekFrameOf(target, info_)});
    else if (state_ == State::Opening)
        post(false, {}, nullptr, target);
}

void Deck::fadeOutMs(std::int64_t ms) {
    if (!hasFile())
        return;
    fadeMs_.store(std::max<std::int64_t>(ms, 0), std::memory_order_relaxed);
    fadeGen_.store(guiGen_, std::memory_order_relaxed);
    fadeSeq_.fetch_add(1, std::memory_order_release);
}

void Deck::setVolume(int volume) {
    volume_.store(std::clamp(volume, 0, 32768), std::memory_order_relaxed);
}

void Deck::setPitch(double percent) {
    // A speed change of -50 % or more would stall the deck; the station uses a few percent.
    pitchPercent_ = std::clamp(percent, -50.0, 100.0);
    speed_.store(1.0 + pitchPercent_ / 100.0, std::memory_order_relaxed);
}

bool Deck::ended() const {
    refresh();
    return state_ == State::Open && endedGen_.load(std::memory_order_acquire) == guiGen_;
}

std::optional<std::int64_t> Deck::startedAtOutputFrame() const {
    for (int tries = 0; tries < 100; ++tries) {
        const std::uint32_t seq = startedSeq_.load(std::memory_order_acquire);
        if (seq & 1)
            continue;
        const std::uint32_t gen = startedGen_.load(std::memory_order_relaxed);
        const std::int64_t frame = startedFrame_.load(std::memory_order_relaxed);
        // Read again by a read-modify-write with release order: the two loads above cannot move
        // after it, so an unchanged count means neither saw a write in progress.
        if (startedSeq_.fetch_add(0, std::memory_order_acq_rel) != seq)
            continue;
        if (!hasFile() || gen != guiGen_)
            return std::nullopt;
        return frame;
    }
    return std::nullopt;
}

void Deck::setAheadChunks(int chunks) {
    ahead_.store(std::clamp(chunks, 1, kMaxChunks), std::memory_order_relaxed);
}

// ---- producer --------------------------------------------------------------------------------

void Deck::takeCommand(Command& cmd) {
    if (!command_.pending)
        return;
    cmd.pending = true;
    cmd.gen = command_.gen;
    cmd.seek = command_.seek;
    if (command_.replace) {
        cmd.replace = true;
        cmd.decoder = std::move(command_.decoder);
        cmd.path = std::move(command_.path);
        cmd.openSeq = command_.openSeq;
    }
    command_ = Command{};
}

void Deck::applyCommand(Command& cmd) {
    if (!cmd.pending)
        return;
    if (cmd.replace) {
        if (!cmd.path.empty()) {
            // The worker opens the file: the headers, and the whole file when its length must
            // be counted. Nothing is locked meanwhile.
            OpenedAudioFile opened = openAudioFile(cmd.path);
            report(cmd.openSeq, opened);
            cmd.decoder = std::move(opened.decoder);
        }
        decoder_ = std::move(cmd.decoder);
    }
    prodGen_ = cmd.gen;
    prodFrame_ = decoder_ ? seekFrameOf(cmd.seek, decoder_->info()) : 0;
    prodDone_ = !decoder_;
    if (decoder_ && (!cmd.replace || prodFrame_ != 0)) {
        if (!decoder_->seek(prodFrame_))
            prodDone_ = true;
    }
    cmd = Command{};
}

bool Deck::produceOne() {
    if (prodDone_ || !decoder_)
        return false;
    if (ring_.size() >= static_cast<std::size_t>(ahead_.load(std::memory_order_relaxed)))
        return false;
    Chunk* c = ring_.writeSlot();
    if (!c)
        return false;
    const int got = decoder_->read(c->data, kChunkFrames);
    c->gen = prodGen_;
    c->sourceFrame = prodFrame_;
    c->frames = std::max(got, 0);
    c->last = got < kChunkFrames;
    if (got < 0)
        events_.push({AudioEvent::Kind::DeckReadError, id_, prodFrame_});
    prodFrame_ += c->frames;
    prodDone_ = c->last;
    ring_.commitWrite();
    return true;
}

void Deck::workerLoop() {
    for (;;) {
        Command cmd;
        {
            std::unique_lock lock(mutex_);
            if (quit_)
                return;
            takeCommand(cmd);
        }
        std::unique_ptr<AudioDecoder> old;
        if (cmd.replace)
            old = std::move(decoder_); // closed outside the lock, on this thread
        applyCommand(cmd);
        old.reset();
        bool busy = false;
        for (int i = 0; i < 4 && produceOne(); ++i)
            busy = true;
        if (!busy) {
            std::unique_lock lock(mutex_);
            const auto woken = [this] { return quit_ || command_.pending; };
            if (prodDone_ || !decoder_) {
                // Nothing to decode until a new file or a seek: sleep until one is given.
                wake_.wait(lock, woken);
                continue;
            }
            // The ring is full: sleep until the render thread has played a quarter of it (it
            // wakes this thread through the atomic word, never through a lock), or a command
            // comes. A full ring of seconds costs a wake-up every few seconds, and a cued deck
            // that does not play none.
            const std::uint32_t seen = progress_.load(std::memory_order_acquire);
            if (woken())
                continue;
            if (ring_.size() <= refillAt()) {
                // Room, yet nothing was decoded (a decoder that gives nothing for now): look
                // again shortly.
                wake_.wait_for(lock, std::chrono::milliseconds(kRetryMs), woken);
                continue;
            }
            lock.unlock();
            // `seen` was read before the ring: a chunk played since has changed the word.
            progress_.wait(seen, std::memory_order_acquire);
        }
    }
}

// ---- render thread ---------------------------------------------------------------------------

Deck::Chunk* Deck::frontChunk() noexcept {
    while (Chunk* c = ring_.readSlot()) {
        if (c->gen != curGen_) { // left over from an earlier file or seek
            ring_.commitRead();
            chunkConsumed();
            continue;
        }
        if (!started_) {
            started_ = true;
            sourcePos_ = c->sourceFrame;
            chunkOffset_ = 0;
        }
        return c;
    }
    return nullptr;
}

int Deck::pull(float* dst, int maxFrames, std::int64_t endFrame) noexcept {
    int n = 0;
    while (n < maxFrames && !eof_) {
        const std::int64_t left = endFrame - sourcePos_;
        if (started_ && left <= 0)
            break;
        Chunk* c = frontChunk();
        if (!c)
            break;
        const int avail = c->frames - chunkOffset_;
        int take = std::min(maxFrames - n, avail);
        take = static_cast<int>(std::min<std::int64_t>(take, endFrame - sourcePos_));
        if (take > 0) {
            std::memcpy(dst + 2 * n, c->data + 2 * chunkOffset_,
                        sizeof(float) * 2 * static_cast<std::size_t>(take));
            n += take;
            chunkOffset_ += take;
            sourcePos_ += take;
        }
        if (chunkOffset_ >= c->frames) {
            const bool last = c->last;
            ring_.commitRead();
            chunkConsumed();
            chunkOffset_ = 0;
            if (last)
                eof_ = true;
        } else if (take <= 0) {
            break;
        }
    }
    return n;
}

bool Deck::inputExhausted(std::int64_t endFrame) const noexcept {
    return eof_ || (started_ && sourcePos_ >= endFrame);
}

void Deck::finish(std::int64_t atOutputFrame) noexcept {
    ended_ = true;
    endedGen_.store(curGen_, std::memory_order_release);
    events_.push({AudioEvent::Kind::DeckEnded, id_, atOutputFrame});
}

void Deck::dropStale() noexcept {
    const std::uint32_t want = wantGen_.load(std::memory_order_acquire);
    if (want == curGen_)
        return; // the same file and position: a paused deck keeps what it has decoded
    bool dropped = false;
    while (Chunk* c = ring_.readSlot()) {
        if (c->gen == want)
            break;
        ring_.commitRead();
        dropped = true;
    }
    // The worker sleeps while the ring is full: the room made here is for the new file, and
    // the worker must hear of it now, not at the new file's first played chunk, when the ring
    // would start nearly empty and run dry within its first render.
    if (dropped)
        wakeWorker();
}

int Deck::renderAdd(float* mix, int frames, std::int64_t outputFrame) noexcept {
    frames = std::min(frames, kMaxBlock);
    if (mode_ == DecodeMode::Inline) {
        Command cmd;
        takeCommand(cmd);
        applyCommand(cmd);
        while (produceOne()) {
        }
    }

    const std::uint32_t want = wantGen_.load(std::memory_order_acquire);
    if (want != curGen_) {
        curGen_ = want;
        started_ = false;
        eof_ = false;
        ended_ = false;
        stagingCount_ = 0;
        useSrc_ = false;
        fading_ = false;
        chunkOffset_ = 0;
        lastGain_ = static_cast<float>(volume_.load(std::memory_order_relaxed)) / 32000.0f;
    }
    if (ended_)
        return -1;

    // Prime: the first chunk of this generation gives the start position.
    const bool starting = !started_;
    if (!started_ && !frontChunk()) {
        // A file still decoding its first chunk after an open or seek, or no file at all.
        return -1;
    }
    if (starting) {
        // It sounds from this block on: the time its event counts from.
        startedSeq_.fetch_add(1, std::memory_order_acq_rel);
        startedGen_.store(curGen_, std::memory_order_relaxed);
        startedFrame_.store(outputFrame, std::memory_order_relaxed);
        startedSeq_.fetch_add(1, std::memory_order_acq_rel);
    }

    const int rate = sourceRate_.load(std::memory_order_relaxed);
    const double speed = speed_.load(std::memory_order_relaxed);
    const double ratio = static_cast<double>(kOutputRate) / (rate * speed);
    std::int64_t endFrame = endFrame_.load(std::memory_order_relaxed);

    const std::uint32_t fs = fadeSeq_.load(std::memory_order_acquire);
    // A fade belongs to the file it was asked for: one asked for a file that stopped before it
    // was rendered again (a play-out cut short by the timed event it made way for) must not
    // fade the next file given to the deck.
    if (fs != fadeSeen_ && fadeGen_.load(std::memory_order_relaxed) != curGen_)
        fadeSeen_ = fs;
    if (fs != fadeSeen_) {
        fadeSeen_ = fs;
        const std::int64_t pos = sourcePos_ - stagingCount_;
        const auto len = static_cast<std::int64_t>(
            static_cast<double>(fadeMs_.load(std::memory_order_relaxed)) * rate * speed / 1000.0);
        fading_ = true;
        fadeStart_ = pos;
        fadeEnd_ = std::min(pos + len, endFrame);
    }
    if (fading_)
        endFrame = std::min(endFrame, fadeEnd_);

    const std::int64_t posBefore = sourcePos_ - stagingCount_;
    int n = 0;
    bool done = false;
    if (!useSrc_ && ratio == 1.0) {
        n = pull(out_.get(), frames, endFrame);
        done = n < frames && inputExhausted(endFrame);
    } else {
        if (!useSrc_) {
            src_reset(src_);
            useSrc_ = true;
        }
        while (n < frames) {
            const int wantIn = std::min(
                kStagingFrames, static_cast<int>(static_cast<double>(frames - n) / ratio) + 64);
            if (stagingCount_ < wantIn)
                stagingCount_ +=
                    pull(staging_.get() + 2 * stagingCount_, wantIn - stagingCount_, endFrame);
            SRC_DATA d{};
            d.data_in = staging_.get();
            d.input_frames = stagingCount_;
            d.data_out = out_.get() + 2 * n;
            d.output_frames = frames - n;
            d.end_of_input = inputExhausted(endFrame) ? 1 : 0;
            d.src_ratio = ratio;
            if (src_process(src_, &d) != 0) {
                done = true;
                break;
            }
            if (d.input_frames_used > 0) {
                stagingCount_ -= static_cast<int>(d.input_frames_used);
                std::memmove(staging_.get(), staging_.get() + 2 * d.input_frames_used,
                             sizeof(float) * 2 * static_cast<std::size_t>(stagingCount_));
            }
            n += static_cast<int>(d.output_frames_gen);
            if (d.output_frames_gen == 0 && d.input_frames_used == 0) {
                done = d.end_of_input != 0;
                break;
            }
        }
    }
    const std::int64_t posAfter = sourcePos_ - stagingCount_;

    // File volume and fade as one gain, ramped across the block so changes never click.
    auto fadeGain = [&](std::int64_t pos) {
        if (!fading_ || fadeEnd_ <= fadeStart_)
            return fading_ ? 0.0f : 1.0f;
        return static_cast<float>(std::clamp(static_cast<double>(fadeEnd_ - pos) /
                                                 static_cast<double>(fadeEnd_ - fadeStart_),
                                             0.0, 1.0));
    };
    const float volGain = static_cast<float>(volume_.load(std::memory_order_relaxed)) / 32000.0f;
    const float startGain = lastGain_ * fadeGain(posBefore);
    const float endGain = volGain * fadeGain(posAfter);
    if (n > 0 && startGain == endGain) {
        addScaled(out_.get(), mix, static_cast<std::size_t>(2 * n), startGain);
    } else if (n > 0) {
        const float step = (endGain - startGain) / static_cast<float>(n);
        float g = startGain;
        for (int i = 0; i < n; ++i) {
            mix[2 * i] += out_[2 * i] * g;
            mix[2 * i + 1] += out_[2 * i + 1] * g;
            g += step;
        }
    }
    lastGain_ = volGain;

    published_.store(
        (std::uint64_t(curGen_) << 40) |
            (static_cast<std::uint64_t>(std::max<std::int64_t>(posAfter, 0)) & kPosMask),
        std::memory_order_release);

    if (done) {
        finish(outputFrame + n);
        return n;
    }
    underrunFrames_ += frames;
    if (n < frames) {
        // The decoder fell behind: the gap is silence. Reported at most once a second.
        if (underrunFrames_ >= kUnderrunReportGap) {
            if (events_.push({AudioEvent::Kind::DeckUnderrun, id_, underrunsSuppressed_}))
                underrunsSuppressed_ = 0;
            underrunFrames_ = 0;
        } else {
            ++underrunsSuppressed_;
        }
    }
    return -1;
}

} // namespace platform::audio
