// AudioVAULT entries in the last 1000 bytes.
#include "common/BsiAudioVault.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string title, artist;
    (void)common::parseAudioVault(common::ByteView(data, size), title, artist);
    return 0;
}
