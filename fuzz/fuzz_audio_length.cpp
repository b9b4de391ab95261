// Audio length over any bytes: RIFF walk, libsndfile, libmpg123 on a byte window.
#include "common/AudioLength.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    common::MemoryByteSource source(common::ByteView(data, size));
    (void)common::measureAudioMilliseconds(source);
    return 0;
}
