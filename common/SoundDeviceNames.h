#pragma once

#include <string_view>

// Names of sound devices as the station's programs read them.
namespace common {

// `ThisIsOurCodec`: the device is one of the interface unit's USB codecs. "USB" (any case) must
// stand somewhere before the name's last three characters: a name of three characters or
// fewer, or one whose only "USB" is its ending, is no codec.
bool ThisIsOurCodec(std::string_view deviceName);

} // namespace common
