#pragma once

#include <string>
#include <string_view>

// The play-list entries that name no library cart but an event of the station, told from one
// table by their cart number: the play list allocates an entry as a special event by it, and
// the special-event handler carries an entry out by it, so the two never disagree on a name.
namespace kestrane::playback {

enum class SpecialKind {
    None,           // a cart number: a library cart, or one missing from the library
    EndGame,        // "END GAME": ends a running ball game
    TimedBreak,     // "TBREAK"
    FloatingBreak,  // "FBREAK"
    Drop,           // "DROP": drops timed events that were overtaken; never played itself
    Source,         // "SOURCE" and the source in characters 7-8 ("SOURCE 5", "SOURCE12")
    SatelliteStart, // "SAT", channel and jock ("SAT01-01")
    SatelliteStop,  // "SAT" with "STOP" in characters 5-8 ("SAT-STOP")
    SerialString,   // "COM" and anything: "COMMAND" as the event manager names it, "COM12345"
    Custom,         // exactly "CUSTOM"
    Marker,         // "NOTE", "SONG...", "BREAK", "LONG", "CUSTOM..." other than "CUSTOM":
                    // names of the play list that start nothing when their turn comes
};

// The kind a cart number names, compared as given (callers trim it, and upper-case it where
// the letter case of a name does not matter to them).
SpecialKind specialKindOf(std::string_view cart);

// The special-event handler carries the kind out when its turn comes (its phase 0 says yes).
bool isPlayableKind(SpecialKind kind);

// The value `testBREAKcart` gives for a break cart.
inline constexpr const char* breakCartName = "BREAK   ";
// "BREAK   " when the cart number, trimmed and in upper case, is "BREAK", "FBREAK", "TBREAK",
// "SONG" or "END GAME"; "NOT BREAKcart" otherwise. The players, the automation and the list
// clicks all ask here.
std::string testBREAKcart(std::string_view cart);
bool isBreakCart(std::string_view cart);

} // namespace kestrane::playback
