#include "common/LevelTable.h"

#include <cmath>
#include <cstdlib>

namespace common {

std::int32_t levelOfAmplitude(std::int32_t amplitude) {
    if (amplitude <= 0)
        return -100;
    return static_cast<std::int32_t>(std::trunc(20.0 * std::log10(amplitude / 32767.0)));
}

const std::array<LevelRow, kLevelRows>& levelTable() {
    static const std::array<LevelRow, kLevelRows> table = [] {
        std::array<LevelRow, kLevelRows> rows{};
        for (int i = 1; i <= kLevelRows; ++i)
            rows[i - 1] = {10 * i, levelOfAmplitude(10 * i)};
        return rows;
    }();
    return table;
}

std::vector<std::string> levelTableLines() {
    std::vector<std::string> lines;
    lines.reserve(kLevelRows);
    for (const auto& row : levelTable())
        lines.push_back(std::to_string(row.amplitude) + " >>> " + std::to_string(row.level));
    return lines;
}

std::int32_t dBtoInt(std::int32_t decibels) {
    // std::abs of INT_MIN is undefined; anything that far down is the -100 floor anyway.
    std::int32_t wanted = decibels <= -100 || decibels >= 100 ? -100 : -std::abs(decibels);
    if (wanted == 0)
        return 32767;
    for (std::int32_t i = 1; i <= 3276; ++i)
        if (levelOfAmplitude(10 * i) >= wanted)
            return 10 * i;
    return 32760;
}

} // namespace common
