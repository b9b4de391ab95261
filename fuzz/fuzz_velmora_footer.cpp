// The trailer tag at the end of a file; a record read back writes the same 400 bytes' length.
#include "common/VelmoraAudioRecord.h"
#include "tests/support/VelmoraFooter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto r = common::readVelmoraFooter(common::ByteView(data, size));
    if (r && testsupport::velmoraFooter(*r).size() != common::kVelmoraFooterBytes)
        std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, 100));
    common::ParsedFileName name;
    name.title = "t";
    name.text = std::string(text);
    (void)common::chooseVelmoraRecord("ALL", r, name);
    return 0;
}
