#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EncodingWriter.h"
#include "platform/audio/FormatConverter.h"
#include "platform/audio/SpscRing.h"
#include "platform/audio/WavWriter.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::audio {

// The PCM layout the recorder writes: 8 to 48 kHz, 8 or 16 bit, mono or stereo.
struct RecordFormat {
    int sampleRate = kOutputRate;
    int bitsPerSample = 16;
    int channels = kChannels;

    friend bool operator==(const RecordFormat&, const RecordFormat&) = default;
    bool valid() const {
        return sampleRate >= 8000 && sampleRate <= 48000 &&
               (bitsPerSample == 8 || bitsPerSample == 16) && (channels == 1 || channels == 2);
    }
};

// The wave recorder: captures an input device (44.1 kHz stereo, as every stream of ours) into a
// WAV file in its record format, whose header stays valid while it grows, and keeps the input's
// peak for the level sense. It listens to the device's shared stream, beside the device's other
// listeners. The capture thread only copies into a lock-free ring; the file is written by a writer
// thread (or, on a clock-driven system, by the same timer step right after the capture), which also
// mixes down to mono and converts the rate (libsamplerate) where the format asks for it. With an
// encoding set, the file goes through the encoding chain instead (PCM or MPEG in its format
// record), written by the same thread.
class Recorder final : public CaptureSink {
public:
    static constexpr int kBlockFrames = 1024;

    explicit Recorder(AudioSystem& system);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Input device by index into the system's input list.
    bool setDevice(int index);
    int device() const { return device_; }
    // The file the next start records into; empty records nothing (level only).
    void setFileName(const std::filesystem::path& file) { file_ = file; }
    const std::filesystem::path& fileName() const { return file_; }
    void setBufferSettings(const BufferSettings& settings) { settings_ = settings; }
    // The format of the next start; refused (false) while recording or when not valid().
    bool setFormat(const RecordFormat& format);
    const RecordFormat& format() const { return format_; }
    // The next start writes its file through the encoding chain in `encoding`; nullopt writes
    // the record format's PCM wave. Refused (false) while recording.
    bool setEncoding(std::optional<EncodingFormat> encoding);
    const std::optional<EncodingFormat>& encoding() const { return encoding_; }

    bool start(std::string* error = nullptr);
    // Stops capturing and finishes the file; false when the file could not be finished (an
    // encoded file's write or coding error, said in `error`).
    bool stop(std::string* error = nullptr);
    bool recording() const { return listening_; }
    // Highest input sample (0..32767) since the last call.
    int takePeak() { return peak_.exchange(0, std::memory_order_acq_rel); }
    // Frames in the file, at the record format's rate.
    std::int64_t framesWritten() const {
        return encoding_ ? encoder_.framesCoded() : writer_.framesWritten();
    }
    // Blocks lost because the writer fell behind.
    std::int64_t overflows() const { return overflows_.load(std::memory_order_relaxed); }

    void captured(const float* stereo, int frames) noexcept override;

private:
    struct Block {
        int frames = 0;
        float* data = nullptr; // kBlockFrames stereo frames in blockData_
    };
    void drain();
    // Writes one block of captured stereo in the record format; `last` flushes the converter.
    void writeBlock(const float* stereo, int frames, bool last);
    void writerLoop();

    AudioSystem& system_;
    int device_ = 0;
    std::filesystem::path file_;
    BufferSettings settings_;
    // Listening to the shared stream of the input device.
    SharedInput* input_ = nullptr;
    bool listening_ = false;
    SpscRing<Block> ring_{128};
    // The ring's samples, left unwritten until a take records: a recorder that never records
    // costs no memory for them.
    std::unique_ptr<float[]> blockData_;
    WavWriter writer_;
    RecordFormat format_;
    std::optional<EncodingFormat> encoding_;
    EncodingWriter encoder_;
    // Mixes down and converts the rate of a take (writer side only).
    FormatConverter converter_;
    std::atomic<int> peak_{0};
    std::atomic<std::int64_t> overflows_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace platform::audio
