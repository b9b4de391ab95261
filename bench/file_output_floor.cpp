// The least a real-time file output pays: every 100 ms a tenth of a second of stereo 44.1 kHz
// audio is mixed from two sources, converted to 16 bits and written at its place in a WAV file
// whose two sizes are updated, as the program's file output does, with nothing else. It is the
// floor under the program's "audio out" thread; `mpg123 -w` writes the same bytes as fast as it
// can, with no wake-ups.
//
// Usage: bench_file_output_floor <file.wav> [seconds]

#include "bench/ProcessTimes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_file_output_floor <file.wav> [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    constexpr int kFrames = 4410;
    constexpr std::int64_t kHeader = 44;
    std::array<char, kHeader> header{};
    if (::pwrite(fd, header.data(), header.size(), 0) != kHeader)
        return 1;
    static std::array<float, kFrames * 2> a, b, mix;
    static std::array<std::int16_t, kFrames * 2> pcm;
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = 0.3F * std::sin(static_cast<float>(i) * 0.05F);
        b[i] = 0.2F * std::sin(static_cast<float>(i) * 0.031F);
    }
    const double cpu0 = bench::cpuSeconds();
    std::int64_t data = 0;
    auto next = std::chrono::steady_clock::now();
    const int periods = static_cast<int>(seconds * 10);
    for (int n = 0; n < periods; ++n) {
        const float fade = static_cast<float>(n % 50) / 50.0F;
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] = a[i] * fade + b[i] * (1.0F - fade);
        for (std::size_t i = 0; i < mix.size(); ++i)
            pcm[i] =
                static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0F, 1.0F) * 32767.0F));
        if (::pwrite(fd, pcm.data(), sizeof pcm, kHeader + data) !=
            static_cast<ssize_t>(sizeof pcm))
            return 1;
        data += static_cast<std::int64_t>(sizeof pcm);
        const auto riff = static_cast<std::uint32_t>(36 + data);
        const auto bytes = static_cast<std::uint32_t>(data);
        if (::pwrite(fd, &riff, 4, 4) != 4 || ::pwrite(fd, &bytes, 4, 40) != 4)
            return 1;
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
    }
    std::printf("file output floor: %.3f ms CPU per second of audio\n",
                1000.0 * (bench::cpuSeconds() - cpu0) / seconds);
    ::close(fd);
    ::unlink(argv[1]);
    return 0;
}
