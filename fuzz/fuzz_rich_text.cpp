// The RTF-subset reader of the help, about and tagged-text boxes: files written by other
// programs, read whole.
#include "platform/RichText.h"

#include <cstddef>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::RichDocument doc = platform::readRichText(bytes);
    for (const auto& paragraph : doc.paragraphs)
        (void)paragraph.text();
    return 0;
}
