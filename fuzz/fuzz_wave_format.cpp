// Stored wave-format records as the registry holds them: read, name, write, read again.
#include "common/WaveFormat.h"

#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string why;
    const auto record = common::readWaveFormat(std::span<const std::uint8_t>(data, size), &why);
    if (!record) {
        if (why.empty())
            std::abort();
        return 0;
    }
    // Only the table's formats are taken, and what is written of one reads back the same.
    if (!common::inFormatTable(*record))
        std::abort();
    (void)common::formatText(*record);
    (void)common::formatExtension(*record);
    const auto bytes = common::writeWaveFormat(*record);
    const auto again = common::readWaveFormat(bytes, &why);
    if (!again || !(*again == *record))
        std::abort();
    return 0;
}
