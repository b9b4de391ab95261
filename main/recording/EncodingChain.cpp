/*
 * Turns a stored wave-format record into the settings of an encoding chain: what the encoder
 * needs, the layout the input records in, the writer's format, and the texts and file extension
 * shown for it. A stored record enters through useEncodingFormat, and UpdateFormatString derives
 * the rest from converter_. The input is held by reference, and its running state decides what
 * waveFileFormat reports as long as no PCM format has been handed to the writer.
 */
#include "main/recording/EncodingChain.h"

#include "platform/Dialogs.h"
#include "platform/audio/AudioSystem.h"

#include <string_view>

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
    // Whatever is neither PCM nor the MPEG tag becomes layer 3, which relies on the table check
    // above having turned unknown records away.
    f.coding = record.formatTag == common::kWaveFormatPcm    ? Coding::Pcm
               : record.formatTag == common::kWaveFormatMpeg ? Coding::MpegLayer2
                                                             : Coding::MpegLayer3;
    f.sampleRate = static_cast<int>(record.samplesPerSec);
    f.channels = record.channels;
    f.bitsPerSample = record.bitsPerSample;
    // Whole thousands: a bitRate() of 128000 gives 128, and a remainder is dropped.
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

void EncodingInput::setSampleRate(int rate) {
    format_ = common::pcmFormat(static_cast<std::uint32_t>(rate), format_.bitsPerSample,
                                format_.channels);
}

void EncodingChain::useEncodingFormat(const std::optional<common::WaveFormatRecord>& stored) {
    if (stored)
        converter_ = *stored;
    UpdateFormatString();
}

void EncodingChain::UpdateFormatString() {
    const auto endsWith = [](std::string_view text, std::string_view end) {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
    };
    recordExtension_ = "???";
    const std::string name = common::formatTagName(converter_);
    const std::string details = common::formatDetails(converter_);
    formatCaption_ = name.empty() ? kUnknownFormatText : name + " - " + details;
    recordFormatText_.clear();
    bool known = true;
    if (endsWith(name, "Layer-2")) {
        recordExtension_ = ".mp2";
        input_.setSampleRate(EncodingInput::kSampleRate);
    } else if (endsWith(name, "Layer-3") || name == "Lame MP3") {
        recordExtension_ = ".mp3";
        input_.setSampleRate(EncodingInput::kSampleRate);
    } else if (endsWith(name, "PCM")) {
        recordExtension_ = ".wav";
        // With PCM the input records directly in the encoding format, so rate, bit depth and
        // channels all change here, while the MPEG branches set the rate alone.
        input_.setFormat(converter_);
        waveFile_ = converter_;
    } else {
        known = false;
    }
    if (known)
        recordFormatText_ = name + ", " + details;
}

std::optional<common::WaveFormatRecord> EncodingChain::waveFileFormat() const {
    if (waveFile_)
        return waveFile_;
    // The running chain hands the converter's output format on to the writer.
    if (input_.running())
        return converter_;
    return std::nullopt;
}

std::optional<int> EncodingChain::waveFileSampleRate() const {
    if (const auto format = waveFileFormat())
        return static_cast<int>(format->samplesPerSec);
    return std::nullopt;
}

std::vector<std::string> EncodingChain::formatReport() const {
    const auto writer = waveFileFormat();
    // Without a writer format the last three lines read 0, 0 and "Unknown Format".
    return {"Wave in: " + std::to_string(input_.sampleRate()),
            "ACM out: " + std::to_string(converter_.samplesPerSec),
            "Wav out: " + std::to_string(writer ? writer->samplesPerSec : 0),
            "Wav out: " + std::to_string(writer ? writer->channels : 0),
            "Wav out: " + (writer ? common::formatText(*writer) : kUnknownFormatText)};
}

void EncodingChain::showFormatReport() {
    for (const std::string& line : formatReport())
        dialogs_.message(line);
}

} // namespace kestrane::recording
