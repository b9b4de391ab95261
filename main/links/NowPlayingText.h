#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts the now-playing outputs are made of: the RDS text, the three streaming lines, the
// two XML now-playing files and the "~"-separated line. Pure functions; the outputs decide
// which of them are written and sent.
namespace kestrane::links::nowplaying {

// The cart's text field up to (not including) its first "[", trimmed: the artist without the
// song's category codes.
std::string artistOf(std::string_view text);

// The streaming type letter: "M" for music, "C" for a spot, "O" for every other type.
std::string streamingTypeLetter(std::string_view type);

// The text without control characters (C0, DEL and C1), taken as UTF-8 or, failing that,
// Windows-1252. A title or artist can then neither end a line on an encoder's or streaming
// port (and so inject a command of its own) nor break a line of a now-playing file.
std::string withoutControls(std::string_view text);

// The fields of one streaming line, already trimmed. `runtime` is mm:ss.t.
struct StreamingFields {
    std::string typeLetter;
    std::string title;
    std::string artist;
    std::string code;
    std::string runtime;
};

// "mm:ss": characters 1 to 5 of the runtime; "m:ss": characters 2 to 5.
std::string minutesSeconds(std::string_view runtime);
std::string shortMinutesSeconds(std::string_view runtime);

// Format 1: "^" title "~" artist "~" mm:ss "~" T "~" code "|".
std::string format1Line(const StreamingFields& f);
// Format 2: T "|" m:ss "|" title "|" artist.
std::string format2Line(const StreamingFields& f);
// Format 3: "^" artist "~" title "~" mm:ss "~" T "~" code "|".
std::string format3Line(const StreamingFields& f);

// One entry of the XML files and the Format 6 line.
struct NowPlayingFields {
    std::string type; // the cart's type letter
    std::string title;
    std::string artist;
    std::string album;
    std::string runtime; // mm:ss.t as logged
};

// Format 4: thirteen lines, each ended by CR LF. Every value sits in CDATA; a "]]>" in a value
// is split across two CDATA sections so it cannot end the section early. The album is cut to
// 25 characters.
std::string format4Xml(const NowPlayingFields& f);
// Format 5: eight lines, each ended by CR LF; values escaped as XML text.
std::string format5Xml(const NowPlayingFields& f);
// Format 6: category "~" artist "~" title "~" album "~" "" "~" seconds, or "empty~~~~~" for an
// empty category (no line end).
std::string format6Line(const std::string& category, const NowPlayingFields& f,
                        std::int64_t seconds);

// The Format 6 category of a type: "Song" for music, "Commercial" for a spot, "" otherwise;
// "Other" when `otherTypes` (the letters of "Format 6 Categories.txt", letter case ignored)
// holds the type letter, whatever the category was before.
std::string format6Category(std::string_view type, std::string_view otherTypes);

// A value as XML character data: & < > " ' escaped, characters XML cannot hold removed, valid
// UTF-8 (bytes that are not UTF-8 are taken as Windows-1252).
std::string xmlText(std::string_view value);
// A value inside "<![CDATA[" ... "]]>": valid UTF-8 without the characters XML cannot hold; each
// "]]>" becomes "]]]]><![CDATA[>".
std::string cdataText(std::string_view value);

} // namespace kestrane::links::nowplaying
