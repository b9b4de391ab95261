// Tag detection and the "ALL" mapping over head and tail buffers cut from the input.
#include "common/TagMapping.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    common::HeadAndTail b;
    std::memcpy(b.head.data(), data, std::min(size, b.head.size()));
    const std::size_t n = std::min(size, b.tail.size());
    std::memcpy(b.tail.data() + b.tail.size() - n, data + size - n, n);
    b.size = size;
    (void)common::testForAudioFormats("a+b+c.wav", b);
    common::TagMappingInput in;
    in.mode = "ALL";
    in.lengthText = [] { return std::string("03:00.0"); };
    std::vector<std::string> list;
    in.list = &list;
    (void)common::mapTagsToRecord(in, b);
    return 0;
}
