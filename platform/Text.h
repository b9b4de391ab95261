#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text at the boundary of stored files. Inside the program every text is UTF-8. Files from
// older installations and audio tags carry Windows-1252, which is converted when read; the
// files and serial lines the station shares with older installations and outside encoders (the
// logs, the fixed-width stores, the RDS and streaming outputs) are written in Windows-1252.
namespace platform {

bool isValidUtf8(std::string_view bytes);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; characters that code page lacks become '?'. Every character becomes
// exactly one byte, so a text's width in characters is its width in the file.
std::string utf8ToCp1252(std::string_view text);
// The Windows-1252 byte of one code point; nullopt for a character the code page lacks.
std::optional<char> cp1252Byte(char32_t cp);
// A field of a line-based file of fixed-width columns (the logs, the jingles file), as UTF-8:
// each control character (C0, DEL and C1) becomes a blank, so the field can neither end a line
// nor shift a column, and each character Windows-1252 lacks becomes '?', so every character
// is one byte when the file is written in that code page. Bytes that are not UTF-8 are taken
// as Windows-1252.
std::string lineFieldText(std::string_view text);
// Valid UTF-8 is kept as it is; anything else is taken as Windows-1252.
std::string toUtf8Lenient(std::string_view bytes);
// The text holds bytes no writer of text puts there: a control character (C0, DEL, C1) other
// than a tab, a line break or the NUL that pads fixed-width fields, as a damaged or foreign
// file does. Bytes that are not UTF-8 are taken as Windows-1252.
bool holdsBinaryBytes(std::string_view text);
// A field of a log line: lineFieldText, and in a text that holds binary bytes (the quoted
// content of a damaged file) every character beyond ASCII becomes '?' as well: those are bytes
// of the damage, which in the code page of the logs would stand there as letters. Printable
// text, Windows-1252 letters included, is kept as it is.
std::string logFieldText(std::string_view text);

// Number of characters (code points) of UTF-8 text.
std::size_t utf8Length(std::string_view text);
// The first `maxChars` characters of UTF-8 text.
std::string cutChars(std::string_view text, std::size_t maxChars);
// Outside text quoted in a message or a log line: whole when it has at most `maxChars`
// characters, else its first `maxChars` followed by "... (<n> characters in all)", so a value of
// megabytes never makes a line of megabytes.
std::string shortened(std::string_view text, std::size_t maxChars);
// The number of bytes cutChars keeps.
std::size_t cutCharsLength(std::string_view text, std::size_t maxChars);
// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
std::string cutBytes(std::string_view text, std::size_t maxBytes);
// Cut to `width` characters, then padded with blanks to `width` characters.
std::string fitChars(std::string_view text, std::size_t width);
// Padded with blanks to `width` characters; a longer text is kept whole.
std::string padChars(std::string_view text, std::size_t width);

std::string trim(std::string_view text);
// The part of `text` trim keeps, without a copy.
std::string_view trimmed(std::string_view text);
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);
// Trimmed, then in upper case: the form in which cart numbers and codes are compared.
std::string trimUpper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// A whole number written in decimal, blanks around it allowed, an optional sign; nullopt for
// anything else (letters, an empty text, a number beyond the 32-bit range).
std::optional<int> parseWholeNumber(std::string_view text);

// A number written with at least two figures, a zero in front of one figure ("07", "12", "123").
std::string twoFigures(int n);
// The last two figures of a number, "00" to "99" (a negative number counts back from 100).
std::string lastTwoFigures(int n);

} // namespace platform
