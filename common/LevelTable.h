#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The editors' level rule: an amplitude of a 16-bit sample against full scale (32767) in whole
// decibels, cut toward zero. The level table and the dB-to-amplitude conversion of the silence
// threshold, the trimmer and the recorder's trigger share it, so a threshold read in the table
// is the one the trigger uses.
namespace common {

struct LevelRow {
    std::int32_t amplitude = 0;
    std::int32_t level = 0; // dB, 0 or below
};

inline constexpr int kLevelRows = 300;

// Whole decibels of `amplitude` against 32767, truncated toward zero (-1.99 is -1).
std::int32_t levelOfAmplitude(std::int32_t amplitude);

// Rows i = 1..300: amplitude 10 x i and its level.
const std::array<LevelRow, kLevelRows>& levelTable();

// The table as the editor lists it: "10 >>> -70", one line a row.
std::vector<std::string> levelTableLines();

// A level in dB below full scale (the sign is ignored) as a 16-bit amplitude: 32767 for 0,
// else the smallest multiple of 10 whose level reaches it; levels below -100 count as -100.
std::int32_t dBtoInt(std::int32_t decibels);

} // namespace common
