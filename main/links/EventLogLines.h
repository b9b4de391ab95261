#pragma once

#include "common/TimeText.h"
#include "platform/Clock.h"

#include <string>
#include <string_view>

// The fixed-column lines of the station's logs. The log viewers, the music report and outside
// billing tools read these columns, so every width here is part of the file format.
namespace kestrane::links {

// The fields one log call shares among its lines, already cut and padded.
struct LogFields {
    std::string type;    // one character
    std::string code;    // 8 characters
    std::string title;   // 24 characters
    std::string seconds; // whole seconds, at least four figures
    std::string month;   // two figures each, from the PC's date
    std::string day;
    std::string year;
    std::string hour; // two characters each, from the system time text
    std::string minute;
    std::string second;
};

// A run time "mm:ss.t" in whole seconds, a half rounded to the even number (205.5 -> 206,
// 204.5 -> 204); a text that is no run time gives 0.
int runtimeWholeSeconds(std::string_view runtime);
// The same, with leading zeros to four figures; a longer value keeps all its figures.
std::string secondsText(std::string_view runtime);

// The PC's short date and long time ("12/8/2005", "10:19:45 AM"): the plain log, the on-air
// lists and the ID3 music log use them.
using common::pcLongTime;
using common::pcShortDate;

// Characters 1-2, 4-5 and 7-8 of a time text "hh:mm:ss.t" (blanks where the text is short).
struct TimeParts {
    std::string hour, minute, second;
};
TimeParts sysTimeParts(std::string_view sysTimeText);

// " T CODE---- TITLE------------------- SSSS - MM DD YY hh mm ss -- -- -- 00 00" (76 chars).
std::string eventLogLine(const LogFields& f);
// "03 " followed by columns 4 to the end of the event log line.
std::string musicLogLine(std::string_view eventLine);
// The spot line of 129 characters, its last two being LF and CR. `scheduledTime` is the
// imported log time "hhmmss" of the event automation started last; when it is blank or "0"
// the actual time stands for the scheduled time as well.
std::string spotLogLine(const LogFields& f, std::string_view scheduledTime);
// Date (10), two blanks, time (11), two blanks, type, two blanks, then for a play the trimmed
// title, " : " and the message, for a typed call the message alone.
std::string plainLogLine(const platform::CivilTime& now, const std::string& type, bool play,
                         const std::string& title, const std::string& message);

// The ID3 fields the music log records of a played song's file.
struct Id3Fields {
    std::string cart; // the cart number of the file name
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;
};
// Date and time (22), then cart (8), title, artist, album and the comment's first 12
// characters (30 each), each preceded by two blanks; widths are minimum widths.
std::string id3MusicLogLine(const platform::CivilTime& now, const Id3Fields& id3);

// Trims the text, then keeps only the characters with codes 32 to 126, in their order.
// True when done (always, here: nothing in it can fail).
bool TrimUnprintableCharsFromString(std::string& text);

} // namespace kestrane::links
