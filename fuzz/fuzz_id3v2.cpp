// ID3v2 text frames searched in the first 8192 bytes.
#include "common/Id3Tag.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    common::ID3TagRecord record;
    common::applyId3v2Frames(common::ByteView(data, size), record);
    return 0;
}
