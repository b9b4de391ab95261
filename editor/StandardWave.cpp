/*
 * Reads the wave header to decide whether any work is needed, then streams the sound through
 * decoder, converter and writer into a temporary file that takes the source's place at the end.
 * The converter hands its output to a callback, which passes it to the writer and records failure
 * in a flag the loop watches. A second function turns the same header into a short text.
 */
#include "editor/StandardWave.h"

#include "common/PcmFrameReader.h"
#include "platform/FileMove.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/FormatConverter.h"
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <vector>

namespace halvex {

namespace fs = std::filesystem;

StandardWaveResult convertToStandardWave(const fs::path& file, std::string* error,
                                         std::atomic<int>* percent) {
    // `error` may be null and is filled only for Failed; the other results leave it untouched.
    const auto failed = [&](const std::string& why) {
        if (error)
            *error = why;
        return StandardWaveResult::Failed;
    };
    common::PcmWaveInfo header;
    std::string why;
    if (!common::readWaveHeader(file, header, &why))
        return failed(why);
    if (header.formatTag != 1)
        return StandardWaveResult::NotPcm;
    if (header.sampleRate == kStandardRate && header.channels == kStandardChannels &&
        header.bitsPerSample == kStandardBits)
        return StandardWaveResult::AlreadyStandard;

    auto opened = platform::audio::openAudioFile(file);
    if (!opened.decoder)
        return failed(opened.error);
    auto& decoder = *opened.decoder;
    const auto info = decoder.info();
    platform::audio::FormatConverter converter;
    if (!converter.reset(kStandardRate, kStandardChannels, &why, info.sampleRate))
        return failed(why);

    // "Take.wav" is written as "Take.tmp" in the same folder.
    fs::path temporary = file;
    temporary.replace_extension(".tmp");
    platform::audio::WavWriter writer;
    if (!writer.open(temporary, kStandardRate, kStandardChannels, kStandardBits, &why))
        return failed(why);
    bool written = true;
    const auto sink = [&](const float* interleaved, int frames) {
        // After one failed write the flag stays false, so later output of the same convert call is
        // dropped.
        if (written && frames > 0)
            written = writer.write(interleaved, frames);
    };
    constexpr int kBlockFrames = 8192;
    std::vector<float> block(2 * kBlockFrames);
    std::int64_t done = 0;
    bool readable = true;
    while (written) {
        const int got = decoder.read(block.data(), kBlockFrames);
        if (got < 0) {
            readable = false;
            break;
        }
        if (got == 0)
            break;
        converter.convert(block.data(), got, false, sink);
        done += got;
        // Without a known length no progress is stored, which also avoids dividing by zero. 8192
        // of 44100 frames give 18.
        if (percent && info.frames > 0)
            percent->store(static_cast<int>(std::min<std::int64_t>(100, done * 100 / info.frames)),
                           std::memory_order_relaxed);
    }
    // This closing call can write too, so the check of `written` has to come after it.
    if (readable && written)
        converter.convert(nullptr, 0, true, sink);
    // The file must be closed before it is removed or renamed; Windows can refuse either on an
    // open file.
    writer.close();
    std::error_code ec;
    if (!readable) {
        fs::remove(temporary, ec);
        return failed(file.filename().string() + " could not be read to its end");
    }
    if (!written) {
        fs::remove(temporary, ec);
        return failed("Can't write to file, disk full ?");
    }
    // The source goes only once the whole new file is there: one rename replaces it.
    if (!platform::moveReplacing(temporary, file, &why)) {
        fs::remove(temporary, ec);
        return failed(why);
    }
    if (percent)
        percent->store(100, std::memory_order_relaxed);
    return StandardWaveResult::Converted;
}

std::string waveFormatText(const std::filesystem::path& file) {
    common::PcmWaveInfo header;
    std::string why;
    if (!common::readWaveHeader(file, header, &why) || header.formatTag != 1)
        return {};
    // Six channels at 16 bits and 48000 Hz give "-16bit-48000".
    const char* channels = header.channels == 1 ? "Mono" : header.channels == 2 ? "Stereo" : "";
    return channels + std::string("-") + std::to_string(header.bitsPerSample) + "bit-" +
           std::to_string(header.sampleRate);
}

} // namespace halvex
