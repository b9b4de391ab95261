// KN3 clock-data files from older workstations: the viewer's listing of any bytes, with the
// file size claimed both as the bytes' own size and as a larger file (30 records a clock).
#include "main/schedules/KN3ClockData.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kestrane::schedules::LoadKN3Clockdata(bytes, size, size % 2 == 0);
    (void)kestrane::schedules::LoadKN3Clockdata(bytes, size + 20000, true);
    return 0;
}
