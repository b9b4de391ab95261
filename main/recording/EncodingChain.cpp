#include "main/recording/EncodingChain.h"

#include "platform/audio/AudioSystem.h"

namespace kestrane::recording {

std::optional<platform::audio::EncodingFormat>
encodingFormatFor(const common::WaveFormatRecord& record, std::string* why) {
    using Coding = platform::audio::EncodingFormat::Coding;
    if (!common::inFormatTable(record)) {
        if (why)
            *why = "not a format the station encodes in";
        return std::nullopt;
    }
    platform::audio::EncodingFormat f;
    f.coding = record.formatTag == common::kWaveFormatPcm    ? Coding::Pcm
               : record.formatTag == common::kWaveFormatMpeg ? Coding::MpegLayer2
                                                             : Coding::MpegLayer3;
    f.sampleRate = static_cast<int>(record.samplesPerSec);
    f.channels = record.channels;
    f.bitsPerSample = record.bitsPerSample;
    f.bitRateKbps = static_cast<int>(record.bitRate() / 1000);
    f.fmtChunk = common::writeWaveFormat(record);
    return f;
}

bool EncodingInput::setDevice(int device) {
    if (device < 0 || device >= static_cast<int>(system_.inputDevices().size()))
        return false;
    device_ = device;
    return true;
}

bool EncodingInput::start() {
    running_ = device_ >= 0;
    return running_;
}

} // namespace kestrane::recording
