#pragma once

#include "common/WaveFormat.h"
#include "platform/audio/BufferParameters.h"
#include "platform/audio/EncodingWriter.h"

namespace platform {
class Dialogs;
}
namespace platform::audio {
class AudioSystem;
}

#include <optional>
#include <string>
#include <vector>

// The encoding chain writes its files in the stored encoding format (`WaveFormat`): PCM through
// the converter, MPEG layer 2 through libtwolame, MPEG layer 3 through LAME, each as RIFF WAVE
// whose fmt chunk is the stored record byte for byte.
namespace kestrane::recording {

// What the encoding writer needs of a record of the format table; nullopt, with the reason in
// `why`, for a record that is not one of the table's.
std::optional<platform::audio::EncodingFormat>
encodingFormatFor(const common::WaveFormatRecord& record, std::string* why = nullptr);

// The encoding chain's wave input (`WaveIn`): it records from the record device the sound-card
// search assigns, with the driver buffers of the audio parameters, in PCM 44100 Hz, 16 bit,
// stereo unless the encoding format is a PCM one. The screen-demo recorder starts it; the search
// closes it before it hands out devices.
class EncodingInput {
public:
    static constexpr int kSampleRate = 44100;
    explicit EncodingInput(const platform::audio::AudioSystem& system) : system_(system) {}

    // False, keeping the device it had, for a number that is no record device.
    bool setDevice(int device);
    int device() const { return device_; } // -1 until one is assigned
    void setBuffers(const platform::audio::BufferParameters& buffers) { buffers_ = buffers; }
    const platform::audio::BufferParameters& buffers() const { return buffers_; }
    // The PCM layout it records in.
    const common::WaveFormatRecord& format() const { return format_; }
    void setFormat(const common::WaveFormatRecord& format) { format_ = format; }
    void setSampleRate(int rate);
    int sampleRate() const { return static_cast<int>(format_.samplesPerSec); }

    // Started only with a record device; closed, it waits for the next start.
    bool start();
    void close() { running_ = false; }
    bool running() const { return running_; }

private:
    const platform::audio::AudioSystem& system_;
    int device_ = -1;
    platform::audio::BufferParameters buffers_;
    common::WaveFormatRecord format_ = common::pcmFormat(kSampleRate, 16, 2);
    bool running_ = false;
};

// What the recorder engine's tick shows of the encoding chain: whether its input runs (the
// indicator `Panel23`) and the sample rate of its wave file writer (`Label35`).
class EncodingChainState {
public:
    virtual ~EncodingChainState() = default;
    virtual bool inputRunning() const = 0;
    // nullopt while the writer has no format.
    virtual std::optional<int> waveFileSampleRate() const = 0;
};

// The encoding chain: the wave input, the converter (`ACMConverter`) into the encoding format
// and the wave file writer (`WaveFile`). The converter starts in PCM 44100 Hz, 16 bit, stereo
// until the stored encoding format (`WaveFormat`) is read into it. A PCM encoding format is
// handed to the input and the writer at once; a compressed one leaves the input at 44100 Hz and
// reaches the writer only once the chain runs.
class EncodingChain final : public EncodingChainState {
public:
    static constexpr const char* kUnknownFormatText = "Unknown Format";

    EncodingChain(EncodingInput& input, platform::Dialogs& dialogs)
        : input_(input), dialogs_(dialogs) {}

    // The recorder window's creation: the stored encoding format read into the converter (none
    // stored, or one the station does not encode in, leaves its format), then
    // `UpdateFormatString`.
    void useEncodingFormat(const std::optional<common::WaveFormatRecord>& stored);
    // `UpdateFormatString`: the format texts and extension of the converter's format, and the
    // input's and the writer's formats that follow from it.
    void UpdateFormatString();

    const common::WaveFormatRecord& converterFormat() const { return converter_; }
    std::optional<common::WaveFormatRecord> waveFileFormat() const;
    // `lblformat`: name + " - " + details, or "Unknown Format".
    const std::string& formatCaption() const { return formatCaption_; }
    // `recordFormatText`: name + ", " + details of a format the chain encodes in, else empty.
    const std::string& recordFormatText() const { return recordFormatText_; }
    // `recordExtension`: ".mp2", ".mp3", ".wav" or "???".
    const std::string& recordExtension() const { return recordExtension_; }

    // The "Next Record" caption (`Label21Click`): the sample rates of the input, the converter's
    // output and the writer, then the writer's channels and format, one message each.
    std::vector<std::string> formatReport() const;
    void showFormatReport();

    bool inputRunning() const override { return input_.running(); }
    std::optional<int> waveFileSampleRate() const override;

private:
    EncodingInput& input_;
    platform::Dialogs& dialogs_;
    common::WaveFormatRecord converter_ = common::pcmFormat(EncodingInput::kSampleRate, 16, 2);
    // Given by a PCM encoding format; a compressed one reaches the writer when the chain runs.
    std::optional<common::WaveFormatRecord> waveFile_;
    std::string formatCaption_;
    std::string recordFormatText_;
    std::string recordExtension_ = "???";
};

} // namespace kestrane::recording
