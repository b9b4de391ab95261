/*
 * Runs a conversion on a thread of its own and keeps its result until it is collected: audio file
 * to two-channel wave, or 16-bit wave to a constant 192 kbit/s MP3 through LAME. The start calls
 * pass a closure to run(), which resets the progress and starts the thread; the closure updates
 * percent_, and its result is stored before done_ is raised. take() joins, hands the result out
 * and makes the job ready for the next one. Both conversions write a .part file and rename it over
 * the target at the end.
 */
#include "editor/MpegJobs.h"

#include "common/PcmFrameReader.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/WavWriter.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace halvex {

namespace fs = std::filesystem;

// A std::thread destroyed while joinable ends the program, so the destructor waits for the work to
// return; nothing here cancels it.
FileJob::~FileJob() {
    if (thread_.joinable())
        thread_.join();
}

JobResult FileJob::take() {
    if (thread_.joinable())
        thread_.join();
    done_ = false;
    percent_ = 0;
    return std::move(result_);
}

void FileJob::run(std::function<JobResult()> work) {
    // Assigning to a joinable std::thread would end the program. If the previous work is still
    // going, the caller blocks here until it is done.
    if (thread_.joinable())
        thread_.join();
    done_ = false;
    percent_ = 0;
    thread_ = std::thread([this, work = std::move(work)] {
        result_ = work();
        // Release order publishes result_ with the flag: a reader that loads done_ with acquire
        // sees the complete result.
        done_.store(true, std::memory_order_release);
    });
}

JobResult decodeToWave(const fs::path& source, const fs::path& wave, std::atomic<int>& percent) {
    // The conversion log names the part that failed: the reader or the chain writing the wave.
    const auto failed = [](std::string why, const char* line) {
        JobResult result(false, std::move(why));
        result.log.push_back(line);
        return result;
    };
    auto opened = platform::audio::openAudioFile(source);
    if (!opened.decoder)
        return failed(opened.error, kDecodeInputLog);
    auto& decoder = *opened.decoder;
    const auto info = decoder.info();
    const fs::path temporary = wave.string() + ".part";
    platform::audio::WavWriter writer;
    std::string error;
    if (!writer.open(temporary, info.sampleRate, 2, &error))
        return failed(error, kDecodeTriggerLog);
    // Room for 4096 frames of two samples, matching the two channels the writer was opened with.
    std::vector<float> block(2 * 4096);
    std::int64_t done = 0;
    while (true) {
        const int n = decoder.read(block.data(), 4096);
        // A negative count is a decoding failure, zero the regular end. The writer is closed
        // before the partial file is removed, and an older wave stays as it was.
        if (n < 0) {
            writer.close();
            std::error_code ec;
            fs::remove(temporary, ec);
            return failed(source.filename().string() + " could not be decoded to its end",
                          kDecodeInputLog);
        }
        if (n == 0)
            break;
        if (!writer.write(block.data(), n)) {
            writer.close();
            std::error_code ec;
            fs::remove(temporary, ec);
            return failed("Can't write to file, disk full ?", kDecodeTriggerLog);
        }
        done += n;
        // A frame count of 0 leaves the progress at 0 and avoids a division by zero; 44100 of
        // 176400 frames give 25.
        if (info.frames > 0)
            percent.store(static_cast<int>(done * 100 / info.frames), std::memory_order_relaxed);
    }
    writer.close();
    std::error_code ec;
    fs::rename(temporary, wave, ec);
    if (ec)
        return failed(ec.message(), kDecodeTriggerLog);
    return {true, {}};
}

void FileJob::startDecode(const fs::path& source, const fs::path& wave) {
    run([this, source, wave] { return decodeToWave(source, wave, percent_); });
}

void FileJob::startEncode(const fs::path& wave, const fs::path& mp3) {
    run([this, wave, mp3]() -> JobResult {
        common::PcmFrameReader reader;
        std::string error;
        if (!reader.open(wave, &error) || reader.info().bitsPerSample != 16)
            return {false, kMp3NotSupported};
        const auto& info = reader.info();
        lame_global_flags* lame = lame_init();
        if (!lame)
            return {false, kMp3NotSupported};
        lame_set_in_samplerate(lame, info.sampleRate);
        lame_set_num_channels(lame, info.channels);
        lame_set_mode(lame, info.channels == 1 ? MONO : STEREO);
        lame_set_brate(lame, 192);
        lame_set_VBR(lame, vbr_off);
        lame_set_quality(lame, 2);
        // The info frame (LAME's tag) says the encoder's delay and padding, so that the file
        // decodes from the selection's first sample, not after the encoder's silence.
        lame_set_bWriteVbrTag(lame, 1);
        if (lame_init_params(lame) < 0) {
            lame_close(lame);
            return {false, kMp3NotSupported};
        }
        const fs::path temporary = mp3.string() + ".part";
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        if (!out) {
            lame_close(lame);
            return {false, "cannot write " + mp3.string()};
        }
        constexpr int kBlock = 8192;
        std::vector<std::uint8_t> pcm(kBlock * info.frameBytes());
        // LAME's worst case is 1.25 bytes per sample plus 7200: a block of 8192 needs 10240 + 7200
        // = 17440 bytes.
        std::vector<unsigned char> coded(kBlock * 5 / 4 + 7200);
        bool ok = true;
        std::int64_t at = 0;
        while (ok) {
            const auto n = reader.read(at, kBlock, pcm.data());
            if (n <= 0)
                break;
            const auto* samples = reinterpret_cast<const short*>(pcm.data());
            const int bytes = info.channels == 1
                                  ? lame_encode_buffer(lame, samples, samples, static_cast<int>(n),
                                                       coded.data(), static_cast<int>(coded.size()))
                                  : lame_encode_buffer_interleaved(
                                        lame, const_cast<short*>(samples), static_cast<int>(n),
                                        coded.data(), static_cast<int>(coded.size()));
            // LAME returns a negative number on failure, tested before the count is cast to an
            // unsigned size. Zero is normal while it gathers samples for a frame.
            ok = bytes >= 0 &&
                 std::fwrite(coded.data(), 1, bytes, out) == static_cast<std::size_t>(bytes);
            at += n;
            percent_.store(
                static_cast<int>(at * 100 / std::max<std::int64_t>(1, reader.totalFrames())),
                std::memory_order_relaxed);
        }
        if (ok) {
            // LAME still holds samples it has not coded; without the flush the end of the sound
            // would be missing.
            const int bytes = lame_encode_flush(lame, coded.data(), static_cast<int>(coded.size()));
            ok = bytes >= 0 &&
                 std::fwrite(coded.data(), 1, bytes, out) == static_cast<std::size_t>(bytes);
        }
        if (ok) {
            // The tag frame over the one LAME kept room for at the start.
            const std::size_t tag = lame_get_lametag_frame(lame, coded.data(), coded.size());
            // A size of 0 means there is no tag to write; one above the buffer's size means the
            // tag did not fit.
            ok = tag == 0 || (tag <= coded.size() && std::fseek(out, 0, SEEK_SET) == 0 &&
                              std::fwrite(coded.data(), 1, tag, out) == tag);
        }
        lame_close(lame);
        // fclose() stands first so that the file is closed after a failure too; it can also report
        // buffered data that did not reach the disk.
        ok = std::fclose(out) == 0 && ok;
        std::error_code ec;
        if (!ok) {
            fs::remove(temporary, ec);
            return {false, "Can't write to file, disk full ?"};
        }
        fs::rename(temporary, mp3, ec);
        if (ec)
            return {false, ec.message()};
        return {true, {}};
    });
}

} // namespace halvex
