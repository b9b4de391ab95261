#pragma once

#include "common/WaveFormat.h"
#include "platform/audio/EncodingWriter.h"

#include <optional>
#include <string>

// The encoding chain writes its files in the stored encoding format (`WaveFormat`): PCM through
// the converter, MPEG layer 2 through libtwolame, MPEG layer 3 through LAME, each as RIFF WAVE
// whose fmt chunk is the stored record byte for byte.
namespace kestrane::recording {

// What the encoding writer needs of a record of the format table; nullopt, with the reason in
// `why`, for a record that is not one of the table's.
std::optional<platform::audio::EncodingFormat>
encodingFormatFor(const common::WaveFormatRecord& record, std::string* why = nullptr);

} // namespace kestrane::recording
