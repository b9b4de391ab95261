/*
 * Builds the text of log lines from fields that are already cut, without touching files or shared
 * state. The event and spot lines share one block from code to date, and the music line is cut
 * from a finished event line, so a width changed in that block moves columns in all three.
 */
#include "main/links/EventLogLines.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <cstdio>

namespace kestrane::links {

namespace {

// Left-aligned in `width` characters; a longer text is kept whole.
std::string padRight(std::string_view text, std::size_t width) {
    std::string out(text);
    // Counts characters, not bytes, so an accented letter of two UTF-8 bytes takes one column.
    const std::size_t n = platform::utf8Length(out);
    if (n < width)
        out.append(width - n, ' ');
    return out;
}

std::string part(std::string_view text, std::size_t pos, std::size_t len) {
    // substr throws when the position lies past the end, so a short text gives an empty part
    // instead.
    if (pos >= text.size())
        return {};
    return std::string(text.substr(pos, len));
}

} // namespace

int runtimeWholeSeconds(std::string_view runtime) {
    // The "00:" supplies the hours: "03:25.5" is read as "00:03:25.5", 2055 tenths, and rounds to
    // 206.
    const std::int32_t tenths = common::RunTimeToTenths("00:" + std::string(runtime));
    if (tenths < 0)
        return 0;
    int whole = tenths / 10;
    const int rest = tenths % 10;
    // A half goes to the even number, as the station's billing has always rounded.
    if (rest > 5 || (rest == 5 && whole % 2 == 1))
        ++whole;
    return whole;
}

std::string secondsText(std::string_view runtime) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", runtimeWholeSeconds(runtime));
    return buf;
}

TimeParts sysTimeParts(std::string_view sysTimeText) {
    // Padding to 10 characters first keeps the fixed positions below inside the string, even for
    // an empty time.
    const std::string t = platform::fitChars(sysTimeText, 10);
    return {t.substr(0, 2), t.substr(3, 2), t.substr(6, 2)};
}

namespace {

// "code title seconds - month day year " of a log line: the event log and the spot log share it.
void appendCodeToDate(std::string& line, const LogFields& f) {
    line += f.code;
    line += ' ';
    line += f.title;
    line += ' ';
    line += f.seconds;
    line += " - ";
    line += f.month + ' ' + f.day + ' ' + f.year;
    line += ' ';
}

} // namespace

std::string eventLogLine(const LogFields& f) {
    std::string line;
    line.reserve(80);
    line += ' ';
    line += f.type;
    line += ' ';
    appendCodeToDate(line, f);
    line += f.hour + ' ' + f.minute + ' ' + f.second;
    line += " -- -- -- 00 00";
    return line;
}

std::string musicLogLine(std::string_view eventLine) {
    // Replaces the leading blank, type and blank with a prefix of the same three-character width,
    // so the code still starts in column 4.
    return "03 " + part(eventLine, 3, std::string_view::npos);
}

std::string spotLogLine(const LogFields& f, std::string_view scheduledTime) {
    const std::string actual = f.hour + ' ' + f.minute + ' ' + f.second;
    std::string scheduled = actual;
    const std::string h = part(scheduledTime, 0, 2);
    const std::string m = part(scheduledTime, 2, 2);
    const std::string s = part(scheduledTime, 4, 2);
    // Only a lone "0" counts as no time; "000000" gives "00" for the hour and is logged as
    // midnight.
    const bool noTime =
        platform::trim(scheduledTime).empty() || (h == "0" && m.empty() && s.empty());
    if (!noTime)
        scheduled = platform::fitChars(h, 2) + ' ' + platform::fitChars(m, 2) + ' ' +
                    platform::fitChars(s, 2);

    std::string line;
    line.reserve(132);
    line += "02 ";
    appendCodeToDate(line, f);
    line += scheduled;
    line += " -- -- -- 00 00 - -------- -------- -------------------- ";
    line += actual;
    // This LF CR belongs to the record; the reader of the spot log splits at CR LF, so the order
    // of the two matters.
    line += " \n\r";
    return line;
}

std::string plainLogLine(const platform::CivilTime& now, const std::string& type, bool play,
                         const std::string& title, const std::string& message) {
    std::string line =
        padRight(pcShortDate(now), 10) + "  " + padRight(pcLongTime(now), 11) + "  " + type + "  ";
    if (play)
        line += platform::trim(title) + " : ";
    line += message;
    return line;
}

std::string id3MusicLogLine(const platform::CivilTime& now, const Id3Fields& id3) {
    // Date and time are padded as one: "12/8/2005 10:19:45 AM" has 21 characters and gets one
    // blank.
    std::string line = padRight(pcShortDate(now) + " " + pcLongTime(now), 22);
    line += "  " + padRight(id3.cart, 8);
    line += "  " + padRight(id3.title, 30);
    line += "  " + padRight(id3.artist, 30);
    line += "  " + padRight(id3.album, 30);
    line += "  " + padRight(platform::cutChars(id3.comment, 12), 30);
    return line;
}

bool TrimUnprintableCharsFromString(std::string& text) {
    const std::string trimmed = platform::trim(text);
    std::string kept;
    kept.reserve(trimmed.size());
    for (char c : trimmed)
        if (c >= 32 && c <= 126)
            kept += c;
    text = kept;
    return true;
}

} // namespace kestrane::links
