#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The clock-data file of an older KN3 workstation, listed for the operator: its satellite
// channels, passwords (masked), clock and jock assignments and jock names.
namespace kestrane::schedules {

// Of a clock-data file no more than this many bytes are read.
inline constexpr std::size_t kKN3BytesRead = 30000;

struct KN3Listing {
    std::vector<std::string> sections; // ListBox6
    std::vector<std::string> bytes;    // ListBox7: "position: character", with "View by Byte"
};

// `LoadKN3Clockdata`: `data` is the start of the file (at most kKN3BytesRead bytes are looked
// at), `fileSize` the file's size, which decides whether a clock holds 10 or 30 records. Only
// the bytes given are read: positions beyond them are listed as "-". The 45 passwords never
// appear: their characters are shown as "*" in the password list and the byte list. The clock
// and jock assignments start inside the last password, and those that do are listed with their
// values like every other.
KN3Listing LoadKN3Clockdata(std::string_view data, std::size_t fileSize, bool byByte);

// The first byte after the clock records (1-based): 7201 for a file below 20000 bytes, else
// 21601.
std::size_t kn3ChannelsStart(std::size_t fileSize);

} // namespace kestrane::schedules
