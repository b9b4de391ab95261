#pragma once

#include <cstdint>
#include <cstdio>

namespace kestrane::bench {

// Writes the 44-byte header of a 44.1 kHz 16-bit stereo PCM wave whose sample data, `dataBytes`
// long, follows it.
inline void writeCdWaveHeader(std::FILE* out, std::uint32_t dataBytes) {
    std::uint8_t header[44] = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W', 'A', 'V',
                               'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                               2,   0,   0x44, 0xAC, 0,   0,   0x10, 0xB1, 2,   0,   4,
                               0,   16,  0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
    const std::uint32_t riff = dataBytes + 36;
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
        header[40 + i] = static_cast<std::uint8_t>(dataBytes >> (8 * i));
    }
    std::fwrite(header, 1, sizeof header, out);
}

} // namespace kestrane::bench
