// BSI chunks in the last 2000 bytes.
#include "common/BsiAudioVault.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    common::BSIRecord r;
    (void)common::parseBsi(common::ByteView(data, size), r);
    return 0;
}
