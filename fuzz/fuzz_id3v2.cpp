// ID3v2 text frames walked from header to header (versions 2.3 and 2.4, unsynchronisation,
// extended headers) over any bytes.
#include "common/Id3Tag.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    common::ID3TagRecord record;
    common::applyId3v2Frames(common::ByteView(data, size), record);
    return 0;
}
