#include "common/SoundDeviceNames.h"

namespace common {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// "(hw:1,0)" or "(plughw:1,0)": the ALSA address PortAudio puts after a card's device.
bool isAlsaAddress(std::string_view group) {
    return group.starts_with("hw:") || group.starts_with("plughw:");
}

} // namespace

bool ThisIsOurCodec(std::string_view name) {
    if (name.size() <= 3)
        return false;
    // Starting positions from the first character up to the fourth-last one.
    for (std::size_t i = 0; i + 4 <= name.size(); ++i)
        if (upper(name[i]) == 'U' && upper(name[i + 1]) == 'S' && upper(name[i + 2]) == 'B')
            return true;
    return false;
}

std::string GetSoundcardName(std::string_view name) {
    std::string groups;
    bool alsa = false;
    std::size_t alsaOpen = std::string_view::npos;
    for (std::size_t open = name.find('('); open != std::string_view::npos;) {
        const std::size_t close = name.find(')', open + 1);
        const std::string_view group = name.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        if (isAlsaAddress(group)) {
            alsa = true;
            if (alsaOpen == std::string_view::npos)
                alsaOpen = open;
        }
        groups += group;
        if (close == std::string_view::npos)
            break;
        open = name.find('(', close + 1);
    }
    if (!alsa)
        return groups;
    // "<card>: <device> (hw:c,d)": the card's name; without a card name before the address,
    // whatever stands before it.
    const std::string_view before = name.substr(0, alsaOpen);
    const std::size_t colon = before.find(": ");
    return std::string(
        trimBlanks(colon == std::string_view::npos ? before : before.substr(0, colon)));
}

bool soundCardsPair(std::string_view play, std::string_view record) {
    const std::string_view p = trimBlanks(play), r = trimBlanks(record);
    return r.starts_with(p) || p.starts_with(r);
}

} // namespace common
