#pragma once

#include "common/FixedText.h"
#include "common/TagBytes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The AES46 "cart" chunk other station systems write into broadcast WAV files. Only the first
// 8192 bytes of a file are looked at; the station never writes a cart chunk.
namespace common {

struct cartchunkrecord {
    FixedText<4> Version;
    FixedText<64> Title; // empty: no cart chunk was found
    FixedText<64> Artist;
    FixedText<64> CutID;
    FixedText<64> ClientID;
    FixedText<64> Category;
    FixedText<64> Classification;
    FixedText<64> OutCue;
    FixedText<10> StartDate;
    FixedText<8> StartTime;
    FixedText<10> EndDate;
    FixedText<8> EndTime;
    FixedText<64> ProducerAppID;
    FixedText<64> ProducerAppVersion;
    FixedText<64> UserDef;
    FixedText<4> LevelReference; // binary in the chunk; its bytes as characters
    FixedText<64> PostTimer;     // binary in the chunk; its bytes as characters
    std::string Reserved;
    std::string URL;
    std::string TagText;
};

// The reference search: the head must start with "RIFF"; the first "cart" (exact case) whose
// first byte lies in offsets 0 to 4999 is read, its data cut at the end of the head. Dates are
// put in month/day/year order (characters 6-10, "/", characters 1-4). True when a chunk was
// found.
bool readCartChunkByReference(ByteView head, cartchunkrecord& out);

// The walking search: at every offset 0 to 4999 where "RIFF", "fmt ", "fact", "mext", "bext",
// "data" or "cart" stands, the chunk that follows that chunk is read when it is a "cart" chunk
// lying in the head. TagText is cut to 1000 characters; dates stay as they are. Lines of what
// was read go to `list` when given.
void readCartChunkByWalk(ByteView head, cartchunkrecord& out, std::vector<std::string>* list);

// "CART CHUNK DATA" and the 20 labelled lines (label in 14 columns); `walkLabel` writes the
// level reference label as the walking reader does ("dwlevelref: ").
std::vector<std::string> cartChunkLines(const cartchunkrecord& r, bool walkLabel);
// The message shown for a chunk: every line, the first too, ended by "\n\r".
std::string cartChunkMessage(const cartchunkrecord& r);

// Order of day, month and year in the PC's short date format.
enum class ShortDateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// A chunk date into the library's MM_DD_YYYY form: a text that is a date under the short date
// format comes back with "_" for "/"; any other text is reordered (characters 6 on, "/", the
// first four) and gets "_" for "/": "2004/05/12" becomes "05_12_2004".
std::string GetVelmoraStartDatefromChunkDate(std::string_view date,
                                             ShortDateOrder order = ShortDateOrder::MonthDayYear);
std::string GetVelmoraStopDatefromChunkDate(std::string_view date,
                                            ShortDateOrder order = ShortDateOrder::MonthDayYear);

// File layer: the first 8192 bytes of the file.
bool GetCartChunkByReference(const std::filesystem::path& file, cartchunkrecord& out);
bool GetCartChunkByReference(const HeadAndTail& buffers, cartchunkrecord& out);
void GetCartChunk(const std::filesystem::path& file, std::vector<std::string>* list,
                  cartchunkrecord& out);
void GetCartChunk(const HeadAndTail& buffers, std::vector<std::string>* list, cartchunkrecord& out);

} // namespace common
