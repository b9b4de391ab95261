/*
 * Recovers title, artist, dates and intro and extro times that other systems left in the last
 * bytes of an audio file. The two file functions reset their outputs, read a window of fixed size
 * from the end and hand it to the matching parser, which works on bytes alone. Both parsers scan
 * offset by offset and gather raw text in local strings, where repeated entries are joined.
 * Conversion to the final form waits until the scan is over.
 */
#include "common/BsiAudioVault.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <charconv>

namespace common {

// "12345" becomes 123 tenths, and the run time text is cut from its seventh character on to leave
// "12.3".
std::string bsiMillisecondsToSeconds(std::string_view text) {
    text = trimLowBytes(text);
    long long ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The number must fill the whole trimmed text: "1200ms" stops early and a value too large for
    // long long sets `ec`, so both give "00.0".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "00.0";
    long long tenths = ms / 100;
    // The cap keeps minutes out of the part that is cut off: 75000 ms is 750 tenths and reads
    // "59.9".
    if (tenths > 599)
        tenths = 599;
    return TenthsToRunTime(static_cast<std::int32_t>(tenths)).substr(6, 4);
}

// "2004/5/7" splits at its slashes and comes back as "5/07/2004". Missing parts stay empty while
// both slashes are still written, so "2004/5" gives "5//2004".
std::string bsiDate(std::string_view text) {
    std::string a, b, c;
    const auto first = text.find('/');
    if (first == std::string_view::npos) {
        a = text;
    } else {
        a = text.substr(0, first);
        const auto second = text.find('/', first + 1);
        if (second == std::string_view::npos) {
            b = text.substr(first + 1);
        } else {
            b = text.substr(first + 1, second - first - 1);
            c = text.substr(second + 1);
        }
    }
    if (c.size() == 1)
        c = "0" + c;
    return b + "/" + c + "/" + a;
}

bool parseBsi(ByteView window, BSIRecord& out) {
    out = BSIRecord{};
    std::string title, artist, intro, extro, start, kill;
    bool found = false;
    for (std::size_t p = 0; p + 4 <= window.size(); ++p) {
        const bool iart = matchAt(window, p, "IART");
        const bool bext = matchAtIgnoreCase(window, p, "bext");
        const bool isrf = matchAt(window, p, "ISRF");
        const bool imed = matchAt(window, p, "IMED");
        const bool ignr = matchAt(window, p, "IGNR");
        const bool ikey = matchAt(window, p, "IKEY");
        if (!(iart || bext || isrf || imed || ignr || ikey))
            continue;
        const auto length = le32At(window, p + 4);
        // An identifier too near the end of the window has no four length bytes after it and is
        // skipped.
        if (!length)
            continue;
        ByteView data = sliceClipped(window, p + 8, *length);
        if (bext) {
            // The description is a zero-terminated text at the start of the chunk.
            std::size_t end = 0;
            while (end < data.size() && data[end] != 0)
                ++end;
            title += tagText(data.first(end));
            continue;
        }
        const std::string text = tagText(data);
        // Finding the identifier is what counts: this is set even when the text turns out empty.
        found = true;
        if (iart)
            artist += text;
        if (isrf)
            intro += text;
        if (imed)
            extro += text;
        if (ignr)
            start += text;
        if (ikey)
            kill += text;
    }
    out.title = title;
    out.artist = artist;
    // Without the empty checks an absent entry would not stay blank: bsiDate would make "//" of it
    // and bsiMillisecondsToSeconds "00.0".
    out.startDate = start.empty() ? std::string() : bsiDate(start);
    out.killDate = kill.empty() ? std::string() : bsiDate(kill);
    out.intro = intro.empty() ? std::string() : bsiMillisecondsToSeconds(intro);
    out.extro = extro.empty() ? std::string() : bsiMillisecondsToSeconds(extro);
    return found;
}

namespace {

// The text after the first byte 4 in [from, last], up to a zero byte or `last` (inclusive).
std::string textAfterMarker(ByteView w, std::size_t from, std::size_t last) {
    std::string out;
    if (w.empty())
        return out;
    // Relies on the empty check above, since size() - 1 would wrap around for an empty view.
    last = std::min(last, w.size() - 1);
    std::size_t q = from;
    while (q <= last && w[q] != 4)
        ++q;
    if (q > last)
        return out;
    for (std::size_t i = q + 1; i <= last && w[i] != 0; ++i)
        out.push_back(static_cast<char>(w[i]));
    return out;
}

} // namespace

bool parseAudioVault(ByteView w, std::string& title, std::string& artist) {
    title.clear();
    artist.clear();
    std::string rawTitle, rawArtist;
    bool factSeen = false;
    // 1-based positions 1 to 996 of the window, at most 997 and 998 as the ends of a text.
    const std::size_t positions = w.size() >= 4 ? w.size() - 4 : 0;
    const std::size_t artistEnd = w.size() >= 4 ? w.size() - 4 : 0; // position 997
    const std::size_t titleEnd = w.size() >= 3 ? w.size() - 3 : 0;  // position 998
    for (std::size_t p = 0; p < positions; ++p) {
        if (matchAt(w, p, "fact"))
            factSeen = true;
        // Entries ahead of the first "fact" are passed over; once seen, it holds for the rest of
        // the window.
        if (!factSeen)
            continue;
        if (matchAt(w, p, "MUF")) {
            rawArtist += textAfterMarker(w, p + 3, artistEnd);
            // The trimmed view points into rawArtist itself, so a new string is built from it
            // before the assignment.
            rawArtist = std::string(trimLowBytes(rawArtist));
        }
        if (matchAt(w, p, "FM") || matchAt(w, p, "ALL")) {
            // Starting at p + 2 serves both tags: for "ALL" the search begins on the last "L",
            // which is not the marker byte.
            rawTitle += textAfterMarker(w, p + 2, titleEnd);
            rawTitle = std::string(trimLowBytes(rawTitle));
        }
    }
    title = tagText(rawTitle);
    artist = tagText(rawArtist);
    return !title.empty() || !artist.empty();
}

bool GetBSIData(const std::filesystem::path& file, BSIRecord& out) {
    // Reset before reading, so a file that gives no window leaves an empty record and not the
    // values of an earlier file.
    out = BSIRecord{};
    const auto window = readLastBytes(platform::trim(file.string()), kBsiWindow);
    if (!window)
        return false;
    return parseBsi(bytesOf(*window), out);
}

bool GetAudiovaultData(const std::filesystem::path& file, std::string& title, std::string& artist) {
    title.clear();
    artist.clear();
    const auto window = readLastBytes(platform::trim(file.string()), kAudioVaultWindow);
    if (!window)
        return false;
    return parseAudioVault(bytesOf(*window), title, artist);
}

} // namespace common
