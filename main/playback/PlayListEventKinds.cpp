#include "main/playback/PlayListEventKinds.h"

#include "platform/Text.h"

#include <array>

namespace kestrane::playback {

SpecialKind specialKindOf(std::string_view c) {
    // The names share no prefix, so the order of the tests does not matter.
    if (c.starts_with("END GAME"))
        return SpecialKind::EndGame;
    if (c.starts_with("TBREAK"))
        return SpecialKind::TimedBreak;
    if (c.starts_with("FBREAK"))
        return SpecialKind::FloatingBreak;
    if (c.starts_with("DROP"))
        return SpecialKind::Drop;
    if (c.starts_with("SOURCE"))
        return SpecialKind::Source;
    if (c.starts_with("SAT"))
        return c.size() >= 8 && c.substr(4, 4) == "STOP" ? SpecialKind::SatelliteStop
                                                         : SpecialKind::SatelliteStart;
    if (c.starts_with("COM"))
        return SpecialKind::SerialString;
    if (c == "CUSTOM")
        return SpecialKind::Custom;
    for (std::string_view marker : {"CUSTOM", "NOTE", "SONG", "BREAK", "LONG"})
        if (c.starts_with(marker))
            return SpecialKind::Marker;
    return SpecialKind::None;
}

bool isPlayableKind(SpecialKind kind) {
    return kind != SpecialKind::None && kind != SpecialKind::Drop && kind != SpecialKind::Marker;
}

std::string testBREAKcart(std::string_view cart) {
    return isBreakCart(cart) ? breakCartName : "NOT BREAKcart";
}

bool isBreakCart(std::string_view cart) {
    // Read without a copy: the clock asks this of every slot of the list ahead, each tick.
    static constexpr std::array<std::string_view, 5> kNames = {"BREAK", "FBREAK", "TBREAK", "SONG",
                                                               "END GAME"};
    const std::string_view c = platform::trimmed(cart);
    if (c.size() < 4 || c.size() > 8)
        return false;
    // Most slots hold a cart number: its first figure rules every name out.
    const char first = static_cast<char>(c.front() & ~0x20); // a letter in upper case
    if (first != 'B' && first != 'F' && first != 'T' && first != 'S' && first != 'E')
        return false;
    for (std::string_view name : kNames)
        if (platform::equalsIgnoreCase(c, name))
            return true;
    return false;
}

} // namespace kestrane::playback
