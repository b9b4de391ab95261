// GoldDisk text tags in the tail buffer, and the GoldDisk time conversions.
#include "common/GoldDisk.h"
#include "common/TagMapping.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto r = common::parseGoldDisk(common::ByteView(data, size));
    std::vector<std::string> list;
    common::appendGoldDiskListing(list, r);
    const std::string_view text(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, 64));
    (void)common::GetVelmoraIntrofromTMIntro(text);
    (void)common::GetVelmoraExtrofromTMExtro(text, text.substr(text.size() / 2));
    return 0;
}
