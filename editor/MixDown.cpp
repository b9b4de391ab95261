/*
 * Mixes a bed, a microphone recording and timed event files into one stereo WAV at the mix rate.
 * Each input is opened as a source that decodes, resamples where its rate differs and buffers its
 * own frames; the mixing loop then asks every opened source in turn to add its share of the
 * current block. Blocks must be asked for in rising order without gaps, since a source keeps only
 * its reading position and cannot go back. The result grows under a temporary name and takes the
 * target's name at the end. An input that cannot be opened is left out and reported, without
 * failing the mix.
 */
#include "editor/MixDown.h"

#include "platform/audio/AudioFile.h"
#include "platform/audio/FormatConverter.h"
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace halvex {

namespace fs = std::filesystem;

namespace {

constexpr int kBlockFrames = 1024; // 4096 bytes of 16-bit stereo

// One input of the mix: its stereo at the mix rate, from its start frame on.
class MixSource {
public:
    bool open(const fs::path& file, std::int64_t startFrame, std::string* error) {
        auto opened = platform::audio::openAudioFile(file);
        if (!opened.decoder) {
            *error = file.filename().string() + ": " + opened.error;
            return false;
        }
        decoder_ = std::move(opened.decoder);
        start_ = startFrame;
        const int rate = decoder_->info().sampleRate;
        // The converter is set up only for a differing rate; at the mix rate, decoded blocks go
        // straight into the buffer.
        if (rate != kMixRate && !converter_.reset(kMixRate, 2, error, rate))
            return false;
        resample_ = rate != kMixRate;
        return true;
    }

    // Adds the input's frames of the block [at, at + frames) into `mix`.
    void addInto(float* mix, std::int64_t at, int frames) {
        // A source that has ended may still hold buffered frames, so it falls silent only when
        // both are used up.
        if (!decoder_ || (ended_ && buffered() == 0))
            return;
        // Frames of this block that lie before the input's start. With a start of 1500 and a block
        // of 1024 frames at 1024, skip is 476 and 548 frames are added from mix + 952; from the
        // next block on, skip is 0.
        const std::int64_t skip = std::max<std::int64_t>(0, start_ - at);
        if (skip >= frames)
            return;
        const int wanted = frames - static_cast<int>(skip);
        fill(wanted);
        const int have = std::min(wanted, buffered());
        const float* from = buffer_.data() + 2 * read_;
        float* to = mix + 2 * skip;
        for (int i = 0; i < 2 * have; ++i)
            to[i] += from[i];
        read_ += have;
    }

private:
    int buffered() const { return static_cast<int>(buffer_.size() / 2) - read_; }

    // Decodes until `wanted` frames are buffered or the input ends. It may overshoot, as whole
    // decoded blocks are appended; the surplus waits for the next call.
    void fill(int wanted) {
        if (read_ > 0) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + 2 * read_);
            read_ = 0;
        }
        std::vector<float> block(2 * kBlockFrames);
        while (!ended_ && buffered() < wanted) {
            const int got = decoder_->read(block.data(), kBlockFrames);
            // A negative count, like zero, ends the input. The converter is still called once with
            // no frames and `last` set, so it learns that the input is over.
            const bool last = got <= 0;
            if (last)
                ended_ = true;
            const auto append = [this](const float* samples, int n) {
                buffer_.insert(buffer_.end(), samples, samples + 2 * n);
            };
            if (resample_)
                converter_.convert(block.data(), std::max(got, 0), last, append);
            else if (got > 0)
                append(block.data(), got);
        }
    }

    std::unique_ptr<platform::audio::AudioDecoder> decoder_;
    platform::audio::FormatConverter converter_;
    bool resample_ = false;
    bool ended_ = false;
    std::int64_t start_ = 0;
    std::vector<float> buffer_;
    int read_ = 0;
};

// Multiplies before dividing to keep parts of a second: 1500 ms gives one and a half times
// kMixRate.
std::int64_t framesOf(std::int64_t ms) {
    return ms * kMixRate / 1000;
}

} // namespace

bool mixDown(const MixPlan& plan, const fs::path& target, const std::atomic<bool>& stop,
             std::atomic<std::int64_t>* positionMs, std::string* error) {
    std::string skipped;
    MixSource bed;
    std::vector<std::unique_ptr<MixSource>> others;
    const auto add = [&](MixSource& source, const fs::path& file, std::int64_t startMs) {
        std::string why;
        // An empty path means the input is not in use, so it is not reported as skipped.
        if (file.empty())
            return false;
        if (source.open(file, framesOf(std::max<std::int64_t>(0, startMs)), &why))
            return true;
        skipped += (skipped.empty() ? "" : "; ") + why;
        return false;
    };
    // The loop must go by this result: a failed open can leave the bed with a decoder already set.
    const bool hasBed = add(bed, plan.bed, 0);
    std::vector<std::pair<fs::path, std::int64_t>> inputs = {{plan.mic, 0}};
    for (const auto& e : plan.events)
        inputs.emplace_back(e.file, e.startMs);
    for (const auto& [file, startMs] : inputs) {
        auto source = std::make_unique<MixSource>();
        if (add(*source, file, startMs))
            others.push_back(std::move(source));
    }

    const fs::path temporary = target.string() + ".part";
    platform::audio::WavWriter writer;
    std::string why;
    if (!writer.open(temporary, kMixRate, 2, &why)) {
        if (error)
            *error = why;
        return false;
    }
    const std::int64_t total = framesOf(plan.lengthMs);
    const std::int64_t fadeStart = framesOf(plan.lengthMs - kBedFadeStartBeforeEndMs);
    const std::int64_t fadeFrames = framesOf(kBedFadeMs);
    std::vector<float> mix(2 * kBlockFrames);
    std::vector<float> bedBlock(2 * kBlockFrames);
    bool written = true;
    // A stop is noticed between blocks, and what was written until then is still closed and
    // renamed to the target. The last block may be short: a total of 2500 frames gives 1024, 1024
    // and 452.
    for (std::int64_t at = 0; at < total && !stop.load(std::memory_order_relaxed);) {
        const int frames = static_cast<int>(std::min<std::int64_t>(kBlockFrames, total - at));
        std::fill(mix.begin(), mix.begin() + 2 * frames, 0.0f);
        if (hasBed) {
            // The bed gets a block of its own so that the fade touches it alone and not the other
            // inputs.
            std::fill(bedBlock.begin(), bedBlock.begin() + 2 * frames, 0.0f);
            bed.addInto(bedBlock.data(), at, frames);
            for (int i = 0; i < frames; ++i) {
                const std::int64_t f = at + i;
                // Full level until fadeStart, then a straight line down: half the fade's frames
                // in, the gain is 0.5. The floor of 0 keeps the bed silent after the fade, where
                // the gain would otherwise turn negative.
                const float gain = f < fadeStart
                                       ? 1.0f
                                       : std::max(0.0f, 1.0f - static_cast<float>(f - fadeStart) /
                                                                   static_cast<float>(fadeFrames));
                mix[2 * i] += gain * bedBlock[2 * i];
                mix[2 * i + 1] += gain * bedBlock[2 * i + 1];
            }
        }
        for (auto& source : others)
            source->addInto(mix.data(), at, frames);
        if (!writer.write(mix.data(), frames)) {
            written = false;
            break;
        }
        at += frames;
        if (positionMs)
            positionMs->store(at * 1000 / kMixRate, std::memory_order_relaxed);
    }
    // Closed before the file is removed or renamed, so neither is done to a file still being
    // written.
    writer.close();
    std::error_code ec;
    if (!written) {
        fs::remove(temporary, ec);
        if (error)
            *error = "Can't write to file, disk full ?";
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        if (error)
            *error = ec.message();
        return false;
    }
    // On success `error` carries the skipped inputs' messages, joined by "; ", or is emptied;
    // callers must judge by the return value, not by the text.
    if (error)
        *error = skipped;
    return true;
}

} // namespace halvex
