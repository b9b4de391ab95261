/*
 * Converts between UTF-8 and Windows-1252 and cuts, pads, cleans and compares text. The UTF-8
 * walks rest on `sequenceLength`, which checks one character and gives its byte count, and
 * `decodeAt`, which then reads it. Functions that must decode arbitrary input first make it valid
 * as a whole; those that only count or cut take it as it is and treat each invalid byte as one
 * character. Case changes touch ASCII letters only and ignore the locale.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes, which
// map to the C1 control of the same value as Windows itself does.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t len;
    // The smallest code point that needs this length; a lower result is an overlong form.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
    } else {
        // A continuation byte cannot start a character, nor can 0xF8 and above.
        return 0;
    }
    if (i + len > text.size())
        return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. C0 80 decodes to 0,
    // below the minimum of 0x80, and is invalid.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Makes no checks of its own: `len` must be the nonzero result of `sequenceLength` for the same
// position.
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t len) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (len == 1)
        return b0;
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

} // namespace

std::optional<char> cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // The index is the byte's offset from 0x80: U+20AC is found at 0 and gives 0x80. An unassigned
    // slot matches its own value, so U+0081 gives 0x81, while U+0080 finds no match because the
    // euro sign holds that slot.
    for (std::size_t k = 0; k < kCp1252High.size(); ++k)
        if ((kCp1252High[k] ? kCp1252High[k] : 0x80 + k) == cp)
            return static_cast<char>(0x80 + k);
    return std::nullopt;
}

// The leading bits give the length and each later byte carries six bits: U+00E9 becomes C3 A9, and
// U+20AC becomes E2 82 AC. The code point is not checked, so a surrogate would yield invalid
// UTF-8.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isValidUtf8(std::string_view bytes) {
    // The step is taken inside the loop, past a whole character at a time. Empty text is valid.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = sequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else if (b < 0xA0) {
            // Byte 0x93 reads slot 19, U+201C, a curly quote. From 0xA0 up, byte and code point
            // are equal.
            const char32_t cp = kCp1252High[b - 0x80];
            appendUtf8(out, cp ? cp : b);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    // Validity is settled first because the loop below advances by `len`; a zero there would never
    // end.
    const std::string valid = isValidUtf8(text) ? std::string(text) : cp1252ToUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t len = sequenceLength(valid, i);
        const char32_t cp = decodeAt(valid, i, len);
        i += len;
        out.push_back(cp1252Byte(cp).value_or('?'));
    }
    return out;
}

std::string lineFieldText(std::string_view text) {
    // Printable ASCII, by far the most common text, passes as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(text);
    const std::string valid = toUtf8Lenient(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t len = sequenceLength(valid, i);
        const char32_t cp = decodeAt(valid, i, len);
        // Controls must be tested before the code page, since `cp1252Byte` accepts some C1 values,
        // such as U+0081, and would let them through.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F))
            out.push_back(' ');
        else if (cp1252Byte(cp))
            out.append(valid, i, len);
        else
            out.push_back('?');
        i += len;
    }
    return out;
}

// The choice covers the whole text: one invalid byte makes every byte read as Windows-1252, so C3
// A9 FF becomes three characters, not an accented letter and a stray byte.
std::string toUtf8Lenient(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

bool holdsBinaryBytes(std::string_view text) {
    // Testing code points rather than bytes keeps the continuation bytes of ordinary letters, many
    // of which lie in 0x80 to 0x9F, from counting as controls.
    const std::string valid = toUtf8Lenient(text);
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t len = sequenceLength(valid, i);
        const char32_t cp = decodeAt(valid, i, len);
        i += len;
        // Line structure, and the NUL that pads the fields of fixed-width records and tags.
        if (cp == '\t' || cp == '\n' || cp == '\r' || cp == 0)
            continue;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F))
            return true;
    }
    return false;
}

std::string logFieldText(std::string_view text) {
    // The test needs the original text, because `lineFieldText` turns the controls it looks for
    // into blanks.
    if (!holdsBinaryBytes(text))
        return lineFieldText(text);
    std::string out;
    for (const char c : lineFieldText(text))
        if (static_cast<unsigned char>(c) < 0x80)
            out.push_back(c);
        else if ((static_cast<unsigned char>(c) & 0xC0) == 0xC0)
            out.push_back('?'); // the lead byte of one character; its continuation bytes go
    return out;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Plain ASCII, the most common text, is counted without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            ++n;
            continue;
        }
        const std::size_t len = sequenceLength(text, i);
        // An invalid byte counts as one character, the same step `cutCharsLength` takes, so
        // lengths and cuts agree.
        i += len ? len : 1;
        ++n;
    }
    return n;
}

// Returns a byte offset, not a character count: with a limit of 2, "aéb" gives 3, as the é takes
// two bytes.
std::size_t cutCharsLength(std::string_view text, std::size_t maxChars) {
    // Every character takes a byte at least: a text no longer in bytes fits whole.
    if (text.size() <= maxChars)
        return text.size();
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < maxChars; ++n) {
        const std::size_t len = sequenceLength(text, i);
        i += len ? len : 1;
    }
    return i;
}

std::string cutChars(std::string_view text, std::size_t maxChars) {
    return std::string(text.substr(0, cutCharsLength(text, maxChars)));
}

std::string shortened(std::string_view text, std::size_t maxChars) {
    // The cut equals the full size only when nothing was left out, so the total is counted just
    // for texts that are cut.
    const std::size_t kept = cutCharsLength(text, maxChars);
    if (kept == text.size())
        return std::string(text);
    return std::string(text.substr(0, kept)) + "... (" + std::to_string(utf8Length(text)) +
           " characters in all)";
}

std::string cutBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceLength(text, i);
        const std::size_t step = len ? len : 1;
        // A character that would cross the limit is left out whole: "aé" is three bytes, and a
        // limit of 2 keeps only "a".
        if (i + step > maxBytes)
            break;
        i += step;
        end = i;
    }
    return std::string(text.substr(0, end));
}

std::string fitChars(std::string_view text, std::size_t width) {
    std::string out = cutChars(text, width);
    // Width is counted in characters; `out.size()` would pad accented text too little.
    const std::size_t n = utf8Length(out);
    if (n < width)
        out.append(width - n, ' ');
    return out;
}

// Unlike `fitChars`, this can return more than `width` characters, so a caller with fixed columns
// must allow for that.
std::string padChars(std::string_view text, std::size_t width) {
    std::string out(text);
    const std::size_t n = utf8Length(out);
    if (n < width)
        out.append(width - n, ' ');
    return out;
}

// Strips control characters and NUL as well as blanks. The cast keeps bytes from 0x80 up from
// comparing as negative and being stripped. The result points into the caller's text and must not
// outlive it.
std::string_view trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

std::string trim(std::string_view text) {
    return std::string(trimmed(text));
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimUpper(std::string_view text) {
    return toUpperAscii(trim(text));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // Changing ASCII case never alters the byte count, so different sizes settle the answer.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

std::optional<int> parseWholeNumber(std::string_view text) {
    const std::string t = trim(text);
    if (t.empty())
        return std::nullopt;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // `from_chars` takes a minus but no plus, so the plus is skipped here; the check after it
    // refuses "+-5", which would otherwise read as -5.
    if (*first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Parsing stops at the first character that is no digit, so "12a" leaves `ptr` short of `last`
    // and is refused. Overflow and a lone "+" are caught through `ec`.
    if (ec != std::errc() || ptr != last || ptr == first)
        return std::nullopt;
    return value;
}

std::string twoFigures(int n) {
    // The clock's read-outs make a dozen of these ten times a second: the usual case skips the
    // format parser.
    if (n >= 0 && n < 100)
        return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    // Reached by negative numbers and those from 100 up; the sign counts towards the width, so -5
    // gives "-5".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string lastTwoFigures(int n) {
    // The remainder of a negative number is zero or negative, hence the added 100: -1 becomes 99,
    // and 123 becomes 23. The second remainder brings 100 back to 0.
    return twoFigures(((n % 100) + 100) % 100);
}

} // namespace platform
