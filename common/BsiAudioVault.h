#pragma once

#include "common/FixedText.h"
#include "common/TagBytes.h"

#include <filesystem>
#include <string>

// Cart data other station systems leave near the end of a file: BSI's RIFF INFO-style chunks
// and "bext" description (last 2000 bytes), AudioVAULT's text entries after a "fact" chunk
// (last 1000 bytes). Both only read.
namespace common {

struct BSIRecord {
    FixedText<8> cartNumber; // always empty
    FixedText<30> title;     // start of the "bext" description
    FixedText<30> artist;    // "IART"
    FixedText<30> startDate; // "IGNR", year/month/day to month/day/year
    FixedText<30> killDate;  // "IKEY"
    FixedText<30> intro;     // "ISRF", milliseconds to ss.t
    FixedText<30> extro;     // "IMED"
};

inline constexpr std::size_t kBsiWindow = 2000;
inline constexpr std::size_t kAudioVaultWindow = 1000;

// Over the last 2000 bytes of a file. True when "IART", "ISRF", "IMED", "IGNR" or "IKEY" was
// found ("bext" alone does not count).
bool parseBsi(ByteView window, BSIRecord& out);

// Milliseconds in decimal to ss.t (at most 59.9); "00.0" when the text is no number.
std::string bsiMillisecondsToSeconds(std::string_view text);
// "year/month/day" to "month/day/year", a one-figure day getting a "0" in front.
std::string bsiDate(std::string_view text);

// Over the last 1000 bytes of a file. True when the title or, failing that, the artist is not
// empty.
bool parseAudioVault(ByteView window, std::string& title, std::string& artist);

// File layer: a file shorter than the window gives nothing.
bool GetBSIData(const std::filesystem::path& file, BSIRecord& out);
bool GetAudiovaultData(const std::filesystem::path& file, std::string& title, std::string& artist);

} // namespace common
