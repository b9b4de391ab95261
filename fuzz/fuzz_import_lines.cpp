// Schedule import files from outside scheduling systems: the loader's line split and the
// parser's carried line buffer, with and without the numeric command codes, and the file type.
#include "main/schedules/ImportLines.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto loaded = kestrane::schedules::importLinesFromText(bytes);
    (void)kestrane::schedules::ParseImportLines(loaded.lines, size % 2 == 0);
    (void)kestrane::schedules::importFileType(loaded.lines);
    return 0;
}
