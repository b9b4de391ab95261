#pragma once

#include "common/VelmoraAudioRecord.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

// The trailer tag as other programs write it at the end of an audio file: the station only
// reads it, so the tests make the files that carry one.
namespace testsupport {

// The 400 bytes of the trailer tag for a record: "VLMR", then the 33 fields in Windows-1252,
// each padded with blanks to its width.
inline std::string velmoraFooter(const common::VelmoraAudioRecord& record) {
    std::string out(common::kVelmoraFooterBytes, ' ');
    std::memcpy(out.data(), common::kVelmoraFooterMark.data(), common::kVelmoraFooterMark.size());
    std::size_t pos = common::kVelmoraFooterMark.size();
    for (std::size_t n = 1; n <= common::kVelmoraFieldCount; ++n) {
        const std::size_t width = common::kVelmoraFieldWidths[n - 1];
        const std::string cp = platform::utf8ToCp1252(record.get(n));
        std::memcpy(out.data() + pos, cp.data(), std::min(width, cp.size()));
        pos += width;
    }
    return out;
}

} // namespace testsupport
