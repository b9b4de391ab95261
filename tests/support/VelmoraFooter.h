#pragma once

#include "common/VelmoraAudioRecord.h"

#include <string>

// The trailer tag's bytes as text, for the tests that make files carrying one.
namespace testsupport {

// The 400 bytes of the trailer tag for a record (`buildVelmoraFooter`).
inline std::string velmoraFooter(const common::VelmoraAudioRecord& record) {
    const auto bytes = common::buildVelmoraFooter(record);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace testsupport
