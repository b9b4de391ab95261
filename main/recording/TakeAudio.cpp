/*
 * A finished take is judged by its size and its wave header alone, without reading any samples.
 */
#include "main/recording/TakeAudio.h"

#include "common/PcmFrameReader.h"

namespace kestrane::recording {

std::optional<std::string> takeWithoutAudio(const std::filesystem::path& file) {
    static const std::string kNothing = "the take holds no audio (the record input delivered "
                                        "nothing)";
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    // A size that cannot be read gives no verdict, so the take is not reported as empty.
    if (ec)
        return std::nullopt;
    if (bytes == 0)
        return kNothing;
    common::PcmWaveInfo info;
    // Data too short for one whole frame count as nothing, just like no data.
    if (common::readWaveHeader(file, info, nullptr) &&
        (info.dataBytes == 0 || (info.frameBytes() > 0 && info.frames() == 0)))
        return kNothing;
    return std::nullopt;
}

} // namespace kestrane::recording
