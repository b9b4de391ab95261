// Audio files come from outside (imports, network shares, other systems' tags): opening and
// decoding any bytes must end in audio or an error, never a crash or a hang.
#include "platform/audio/AudioFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("audio", 0);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    auto opened = platform::audio::openAudioFile("/proc/self/fd/" + std::to_string(fd));
    if (opened.decoder) {
        std::vector<float> buf(2 * 1024);
        for (int i = 0; i < 64 && opened.decoder->read(buf.data(), 1024) > 0; ++i) {
        }
        opened.decoder->seek(opened.decoder->info().frames / 2);
        opened.decoder->read(buf.data(), 1024);
    }
    close(fd);
    return 0;
}
