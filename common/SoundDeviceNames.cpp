#include "common/SoundDeviceNames.h"

namespace common {

bool ThisIsOurCodec(std::string_view name) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (name.size() <= 3)
        return false;
    // Starting positions from the first character up to the fourth-last one.
    for (std::size_t i = 0; i + 4 <= name.size(); ++i)
        if (upper(name[i]) == 'U' && upper(name[i + 1]) == 'S' && upper(name[i + 2]) == 'B')
            return true;
    return false;
}

} // namespace common
