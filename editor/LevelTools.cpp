#include "editor/LevelTools.h"

#include "common/LevelTable.h"
#include "common/PcmFrameReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace halvex {

namespace fs = std::filesystem;

namespace {

// Large blocks: one read call covers many samples (a multiple of every frame size).
constexpr std::int64_t kBlockBytes = 1 << 16;

// A sample's magnitude on the 16-bit scale and its raw value.
struct Sample {
    int magnitude;
    int raw;
};

Sample sampleAt(const std::uint8_t* p, int bits) {
    if (bits == 8) {
        const int distance = std::abs(static_cast<int>(*p) - 128);
        return {distance * 256, *p};
    }
    const int value = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    return {std::abs(value), value};
}

bool loudFrame(const std::uint8_t* frame, int channels, int bits, int threshold) {
    for (int c = 0; c < channels; ++c)
        if (sampleAt(frame + c * bits / 8, bits).magnitude > threshold)
            return true;
    return false;
}

// The loudest sample of an open file, the earlier one on a tie; nullopt on a read error.
std::optional<Sample> scanPeak(common::PcmFrameReader& reader) {
    const auto& info = reader.info();
    const int frameBytes = info.frameBytes();
    const std::int64_t blockFrames = kBlockBytes / frameBytes;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockFrames * frameBytes));
    Sample peak{-1, info.bitsPerSample == 8 ? 128 : 0};
    for (std::int64_t at = 0; at < reader.totalFrames();) {
        const std::int64_t got = reader.read(at, blockFrames, block.data());
        if (got <= 0)
            return std::nullopt;
        const int samples = static_cast<int>(got) * info.channels;
        if (info.bitsPerSample == 16) {
            // The block's largest magnitude first (a loop the compiler vectorizes); only a
            // block that beats the peak so far is searched for its first such sample.
            const std::uint8_t* bytes = block.data();
            int loudest = 0;
            for (int i = 0; i < samples; ++i) {
                const int v = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
                loudest = std::max(loudest, v < 0 ? -v : v);
            }
            if (loudest <= peak.magnitude) {
                at += got;
                continue;
            }
        }
        for (int i = 0; i < samples; ++i) {
            const Sample s =
                sampleAt(block.data() + i * info.bitsPerSample / 8, info.bitsPerSample);
            if (s.magnitude > peak.magnitude)
                peak = s;
        }
        at += got;
    }
    peak.magnitude = std::max(peak.magnitude, 0);
    return peak;
}

fs::path withOtherExtension(fs::path file, const char* extension) {
    return file.replace_extension(extension);
}

// Where the sound of an open file starts and ends, a frame being loud by `loud`.
template <typename Loud>
std::optional<SoundSpan> soundSpan(common::PcmFrameReader& reader, const fs::path& file,
                                   std::string* error, const Loud& loud) {
    const auto& info = reader.info();
    const int frameBytes = info.frameBytes();
    const std::int64_t total = reader.totalFrames();
    const std::int64_t blockFrames = kBlockBytes / frameBytes;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockFrames * frameBytes));
    SoundSpan span{total, 0, total, info.sampleRate};
    const auto readBlock = [&](std::int64_t at, std::int64_t frames) {
        const std::int64_t got = reader.read(at, frames, block.data());
        if (got != frames && error)
            *error = "read error in " + file.string();
        return got == frames;
    };
    // Forward to the first loud frame.
    for (std::int64_t at = 0; at < total && span.start == total;) {
        const std::int64_t n = std::min(blockFrames, total - at);
        if (!readBlock(at, n))
            return std::nullopt;
        for (std::int64_t f = 0; f < n; ++f)
            if (loud(block.data() + f * frameBytes)) {
                span.start = at + f;
                break;
            }
        at += n;
    }
    if (span.start == total)
        return span; // no sound: the end stays 0
    // Backward to the last loud frame; it is at or after the first.
    for (std::int64_t stop = total; stop > span.start && span.end == 0;) {
        const std::int64_t at = std::max(span.start, stop - blockFrames);
        const std::int64_t n = stop - at;
        if (!readBlock(at, n))
            return std::nullopt;
        for (std::int64_t f = n - 1; f >= 0; --f)
            if (loud(block.data() + f * frameBytes)) {
                span.end = at + f + 1;
                break;
            }
        stop = at;
    }
    return span;
}

// The normalizing gain of an open file: its peak brought to the target (full scale when none).
// `scale` stays false for a file that is already normal; nullopt, with the log line of the
// normalize step, when the file cannot be normalized.
struct Gain {
    bool scale = false;
    double factor = 1.0;
};
std::optional<Gain> normalizingGain(common::PcmFrameReader& reader, std::optional<int> target,
                                    ConversionLog& log) {
    const int bits = reader.info().bitsPerSample;
    const auto peak = scanPeak(reader);
    if (!peak) {
        log.logConversionError("Normalize: overall");
        return std::nullopt;
    }
    // Both sizes on their own scale: 8-bit distances against 127.
    const int magnitude = bits == 8 ? peak->magnitude / 256 : peak->magnitude;
    const int fullScale = bits == 8 ? 127 : 32767;
    if (!target && magnitude >= fullScale - 1)
        return Gain{};
    if (magnitude == 0) {
        log.logConversionError("Normalize: overall");
        return std::nullopt;
    }
    const double wanted = target ? (bits == 8 ? *target / 256.0 : *target) : fullScale;
    return Gain{true, wanted / magnitude};
}

// Every sample value's scaled value, worked out once: a write pass only looks them up. A
// 16-bit entry is the sample's bits, an 8-bit one the byte.
std::vector<std::uint16_t> gainTable(int bits, double gain) {
    std::vector<std::uint16_t> table(bits == 8 ? 256 : 65536);
    for (std::size_t raw = 0; raw < table.size(); ++raw) {
        if (bits == 8) {
            const double v = std::nearbyint((static_cast<int>(raw) - 128) * gain) + 128;
            table[raw] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 255.0));
        } else {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
            const auto v = static_cast<std::int16_t>(
                std::clamp(std::nearbyint(sample * gain), -32768.0, 32767.0));
            table[raw] = static_cast<std::uint16_t>(v);
        }
    }
    return table;
}

// A block's samples replaced by their table values.
common::SampleBlockChange tableChange(int bits, const std::vector<std::uint16_t>& table) {
    return [bits, &table](std::uint8_t* bytes, std::size_t size) {
        if (bits == 8) {
            for (std::size_t i = 0; i < size; ++i)
                bytes[i] = static_cast<std::uint8_t>(table[bytes[i]]);
            return;
        }
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const std::uint16_t u = table[static_cast<std::size_t>(bytes[i] | (bytes[i + 1] << 8))];
            bytes[i] = static_cast<std::uint8_t>(u);
            bytes[i + 1] = static_cast<std::uint8_t>(u >> 8);
        }
    };
}

} // namespace

std::optional<SoundSpan> findSound(const fs::path& file, int threshold, std::string* error) {
    common::PcmFrameReader reader;
    if (!reader.open(file, error))
        return std::nullopt;
    const auto& info = reader.info();
    return soundSpan(reader, file, error, [&](const std::uint8_t* frame) {
        return loudFrame(frame, info.channels, info.bitsPerSample, threshold);
    });
}

bool trimSilence(const fs::path& file, int threshold, ConversionLog& log) {
    std::string error;
    const auto span = findSound(file, threshold, &error);
    if (!span || span->quiet()) {
        log.logConversionError("Trim silence: find end pts");
        return false;
    }
    common::PcmFrameReader reader;
    if (!reader.open(file, &error) ||
        !common::writePcmRange(reader, span->start, span->end - span->start,
                               withOtherExtension(file, ".TRP"), file, &error)) {
        log.logConversionError("Trim silence: overall");
        return false;
    }
    return true;
}

std::optional<int> normTarget(const std::string& normText) {
    if (normText == "0")
        return std::nullopt;
    char* end = nullptr;
    const long level = std::strtol(normText.c_str(), &end, 10);
    return common::dBtoInt(static_cast<std::int32_t>(std::clamp(level, -1000L, 1000L)));
}

NormalizeResult normalizeFile(const fs::path& file, std::optional<int> target, ConversionLog& log) {
    common::PcmFrameReader reader;
    std::string error;
    if (!reader.open(file, &error)) {
        log.logConversionError("Normalize: open file");
        return NormalizeResult::Failed;
    }
    const auto gain = normalizingGain(reader, target, log);
    if (!gain)
        return NormalizeResult::Failed;
    if (!gain->scale)
        return NormalizeResult::AlreadyNormal;
    const int bits = reader.info().bitsPerSample;
    const auto table = gainTable(bits, gain->factor);
    if (!common::writePcmRange(reader, 0, reader.totalFrames(), withOtherExtension(file, ".TXP"),
                               file, &error, tableChange(bits, table))) {
        log.logConversionError("Normalize: overall");
        return NormalizeResult::Failed;
    }
    return NormalizeResult::Done;
}

bool normalizeAndTrim(const fs::path& source, const fs::path& target, std::optional<int> normTarget,
                      int threshold, ConversionLog& trimLog) {
    common::PcmFrameReader reader;
    if (!reader.open(source))
        return false;
    // The normalize step's failures are logged by the step itself when it is taken.
    struct Quiet final : ConversionLog {
        void logConversionError(const std::string&) override {}
    } unlogged;
    const auto gain = normalizingGain(reader, normTarget, unlogged);
    if (!gain)
        return false;
    const auto& info = reader.info();
    const int bits = info.bitsPerSample;
    const auto table = gainTable(bits, gain->scale ? gain->factor : 1.0);
    // Loud as the trim would judge the file after the normalize step.
    const auto span = soundSpan(reader, source, nullptr, [&](const std::uint8_t* frame) {
        for (int c = 0; c < info.channels; ++c) {
            const std::uint8_t* p = frame + c * bits / 8;
            const std::uint16_t v =
                table[bits == 8 ? *p : static_cast<std::size_t>(p[0] | (p[1] << 8))];
            std::uint8_t mapped[2] = {static_cast<std::uint8_t>(v),
                                      static_cast<std::uint8_t>(v >> 8)};
            if (sampleAt(mapped, bits).magnitude > threshold)
                return true;
        }
        return false;
    });
    if (!span || (span->quiet() && !gain->scale))
        return false;
    std::int64_t first = 0;
    std::int64_t count = reader.totalFrames();
    if (!span->quiet()) {
        first = span->start;
        count = span->end - span->start;
    }
    common::SampleBlockChange change;
    if (gain->scale)
        change = tableChange(bits, table);
    if (!common::writePcmRange(reader, first, count, withOtherExtension(target, ".TXP"), target,
                               nullptr, change))
        return false;
    if (span->quiet())
        trimLog.logConversionError("Trim silence: find end pts");
    return true;
}

int peakLevel(const fs::path& file) {
    common::PcmFrameReader reader;
    if (!reader.open(file))
        return -1;
    const auto peak = scanPeak(reader);
    return peak ? peak->raw : -1;
}

std::string thousandthsToInOut(std::int64_t ms) {
    if (ms < 0)
        ms = 0;
    if (ms >= 99999)
        return "99.9";
    const auto seconds = ms / 1000;
    const auto tenths = (ms % 1000) / 100;
    return (seconds < 10 ? "0" : "") + std::to_string(seconds) + "." + std::to_string(tenths);
}

namespace {

std::string spanText(const fs::path& file, bool intro) {
    const auto span = findSound(file, kIntroThreshold);
    if (!span || span->sampleRate <= 0)
        return {};
    // A file without sound above the threshold has all of its length as intro and extro.
    const std::int64_t frames =
        span->quiet() ? span->total : (intro ? span->start : span->total - span->end);
    return thousandthsToInOut(frames * 1000 / span->sampleRate);
}

} // namespace

std::string introText(const fs::path& file) {
    return spanText(file, true);
}
std::string extroText(const fs::path& file) {
    return spanText(file, false);
}

} // namespace halvex
