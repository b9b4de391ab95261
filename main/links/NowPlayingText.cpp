/*
 * Turns a cart's title, artist, album, type and runtime into the finished text of the now-playing
 * outputs, keeping no state between calls. Where text is cleaned, it is first made UTF-8 and then
 * walked by code point, so a character is kept or dropped whole. The XML builders clean and escape
 * free text themselves. The line builders join their fields exactly as given, so a caller that
 * needs control characters gone has to remove them beforehand.
 */
#include "main/links/NowPlayingText.h"

#include "platform/Text.h"

#include <functional>

namespace kestrane::links::nowplaying {
namespace {

// Calls `keep` with each code point of valid UTF-8 text and the bytes that spell it.
void forEachCodePoint(std::string_view utf8,
                      const std::function<void(char32_t, std::string_view)>& keep) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        char32_t cp = c;
        // The lead byte gives the length and the top bits. For C3 A9, len is 2 and cp starts as 3;
        // the loop below then makes it 3 * 64 + 0x29 = 0xE9.
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // A sequence cut off by the end of the text is shortened to the bytes left, so the loop
        // below cannot read past the end.
        if (i + len > utf8.size())
            len = utf8.size() - i;
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        keep(cp, utf8.substr(i, len));
        i += len;
    }
}

// The C1 range is tested on the decoded code point, not on single bytes: U+00C0 is spelled C3 80,
// and a byte test would tear out its second half.
bool isControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// Characters an XML 1.0 document may hold (tab, LF and CR aside, which no value here needs).
bool xmlAllowed(char32_t cp) {
    if (isControl(cp))
        return false;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return cp != 0xFFFE && cp != 0xFFFF;
}

std::string xmlClean(std::string_view value) {
    std::string out;
    forEachCodePoint(platform::toUtf8Lenient(value), [&](char32_t cp, std::string_view bytes) {
        if (xmlAllowed(cp))
            out.append(bytes);
    });
    return out;
}

// The results are fixed words without markup, which is why format4Xml places them in CDATA without
// cdataText.
std::string category4(std::string_view type) {
    if (type == "M")
        return "Music";
    if (type == "S")
        return "Spot";
    return "Other";
}

} // namespace

// Without a bracket, find returns npos and substr takes the whole text. "Duo [A1]" gives "Duo"; a
// text that starts with the bracket gives an empty artist.
std::string artistOf(std::string_view text) {
    const auto bracket = text.find('[');
    return platform::trim(text.substr(0, bracket));
}

std::string streamingTypeLetter(std::string_view type) {
    if (type == "M")
        return "M";
    if (type == "S")
        return "C";
    return "O";
}

std::string withoutControls(std::string_view text) {
    std::string out;
    forEachCodePoint(platform::toUtf8Lenient(text), [&](char32_t cp, std::string_view bytes) {
        if (!isControl(cp))
            out.append(bytes);
    });
    return out;
}

// "03:25.4" gives "03:25"; a shorter runtime comes back as it is.
std::string minutesSeconds(std::string_view runtime) {
    return std::string(runtime.substr(0, 5));
}

// "03:25.4" gives "3:25". The size test is needed because substr throws when its start lies beyond
// the end, as it would for an empty runtime.
std::string shortMinutesSeconds(std::string_view runtime) {
    return runtime.size() > 1 ? std::string(runtime.substr(1, 4)) : std::string();
}

std::string format1Line(const StreamingFields& f) {
    return "^" + f.title + "~" + f.artist + "~" + minutesSeconds(f.runtime) + "~" + f.typeLetter +
           "~" + f.code + "|";
}

std::string format2Line(const StreamingFields& f) {
    return f.typeLetter + "|" + shortMinutesSeconds(f.runtime) + "|" + f.title + "|" + f.artist;
}

// Differs from Format 1 only in that the artist comes before the title.
std::string format3Line(const StreamingFields& f) {
    return "^" + f.artist + "~" + f.title + "~" + minutesSeconds(f.runtime) + "~" + f.typeLetter +
           "~" + f.code + "|";
}

std::string xmlText(std::string_view value) {
    std::string out;
    // Going byte by byte is enough here: the five escaped characters are ASCII, and no byte of a
    // longer UTF-8 sequence has an ASCII value. The single pass also keeps the ampersands it
    // writes from being escaped again.
    for (const char ch : xmlClean(value)) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.push_back(ch);
        }
    }
    return out;
}

std::string cdataText(std::string_view value) {
    // Cleaning has to come before the search: a control character between "]]" and ">" would hide
    // the end mark, and removing it later would put the mark together again.
    const std::string clean = xmlClean(value);
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const auto end = clean.find("]]>", from);
        if (end == std::string::npos) {
            out.append(clean, from, std::string::npos);
            return out;
        }
        // "]]" closes this section, ">" opens the next one.
        out.append(clean, from, end - from);
        out += "]]]]><![CDATA[>";
        from = end + 3;
    }
}

std::string format4Xml(const NowPlayingFields& f) {
    // The runtime has no hours, so they are added as zero: "03:25.4" becomes "00:03:25".
    const std::string duration = "00:" + minutesSeconds(f.runtime);
    // The album is cut before cdataText runs, so the cut cannot fall inside the longer text that
    // replaces an end mark.
    const std::string lines[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<NowPlaying>",
        "<Current>",
        "<AffiliateID></AffiliateID>",
        "<Artist><![CDATA[" + cdataText(f.artist) + "]]></Artist>",
        "<Title><![CDATA[" + cdataText(f.title) + "]]></Title>",
        "<Album><![CDATA[" + cdataText(platform::cutChars(f.album, 25)) + "]]></Album>",
        "<Duration>" + xmlText(duration) + "</Duration>",
        "<Category><![CDATA[" + category4(f.type) + "]]></Category>",
        "<RecordLabel><![CDATA[]]></RecordLabel>",
        "<Composer><![CDATA[]]></Composer>",
        "</Current>",
        "</NowPlaying>",
    };
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

// Unlike Format 4, this one carries the album uncut and the type letter itself as the category.
std::string format5Xml(const NowPlayingFields& f) {
    const std::string lines[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<TRACK>",
        "<Artist>" + xmlText(f.artist) + "</Artist>",
        "<Album>" + xmlText(f.album) + "</Album>",
        "<Title>" + xmlText(f.title) + "</Title>",
        "<Duration>" + xmlText("00:" + minutesSeconds(f.runtime)) + "</Duration>",
        "<Category>" + xmlText(f.type) + "</Category>",
        "</TRACK>",
    };
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

std::string format6Category(std::string_view type, std::string_view otherTypes) {
    std::string category;
    if (type == "M")
        category = "Song";
    else if (type == "S")
        category = "Commercial";
    const std::string letters = platform::toUpperAscii(platform::trim(otherTypes));
    const std::string letter = platform::toUpperAscii(type);
    // The empty test matters because find reports an empty string as found at position 0, which
    // would turn a missing type into "Other". With type "M" and letters "xm", "Song" is replaced
    // by "Other".
    if (!letter.empty() && letters.find(letter) != std::string::npos)
        category = "Other";
    return category;
}

std::string format6Line(const std::string& category, const NowPlayingFields& f,
                        std::int64_t seconds) {
    // The five "~" match the five separators of a full line, so a reader that splits on them gets
    // six fields either way.
    if (category.empty())
        return "empty~~~~~";
    return category + "~" + f.artist + "~" + f.title + "~" + f.album + "~~" +
           std::to_string(seconds);
}

} // namespace kestrane::links::nowplaying
