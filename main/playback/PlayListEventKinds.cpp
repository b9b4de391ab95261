#include "main/playback/PlayListEventKinds.h"

#include "platform/Text.h"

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
    const std::string c = platform::toUpperAscii(platform::trim(cart));
    if (c == "BREAK" || c == "FBREAK" || c == "TBREAK" || c == "SONG" || c == "END GAME")
        return breakCartName;
    return "NOT BREAKcart";
}

bool isBreakCart(std::string_view cart) {
    return testBREAKcart(cart) == breakCartName;
}

} // namespace kestrane::playback
