#pragma once

#include "main/library/AudioFileProbe.h"
#include "main/library/LibrarySettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The random next song: a music file drawn from the library folder, accepted when it is longer
// than two and a half minutes, carries cart data and has not been picked among the last 20
// picks, handed over as a `playfiledatarecord`.
namespace kestrane::librarymanager {

// `playfiledatarecord`: the song handed to the caller. Times in tenths; texts cut to their
// capacity. An empty path says no song was found.
struct PlayFileDataRecord {
    std::string path;
    std::int32_t runTime = 0;
    std::int32_t inTimeToAudio = 0; // field 7 of the cart record
    std::int32_t inTimeToMusic = 0; // field 6
    std::int32_t inTimeToVoice = 0; // field 4, the intro
    std::int32_t endOfMessage = 0;  // field 5, the extro
    std::int32_t spare = 0;
    std::string cart;        // 8
    std::string title;       // 26
    std::string text;        // 35, the artist
    std::string intro;       // 4, ss.t
    std::string extro;       // 4, ss.t
    std::string type;        // 1
    std::string startDate;   // 10, MM_DD_YYYY
    std::string killDate;    // 10
    std::string runTimeText; // 7, mm:ss.t
    std::string spareText1;  // 4
    std::string spareText2;  // 4

    friend bool operator==(const PlayFileDataRecord&, const PlayFileDataRecord&) = default;
};

// `BlankPlayDataRecord`.
inline PlayFileDataRecord BlankPlayDataRecord() {
    return {};
}

// An "ss.t" time as tenths: 100 x the first figure + 10 x the second + the fourth; 0 when any
// of the three is no figure or the text is shorter.
std::int32_t shortTimeToTenths(std::string_view text);

// The library folder the songs are drawn from.
class SongFolder {
public:
    virtual ~SongFolder() = default;
    virtual std::filesystem::path libraryDir() const = 0;
};

inline constexpr std::int64_t kShortestNextSongMs = 150000; // a song must be longer
inline constexpr int kRecentPicksCompared = 20;
inline constexpr int kRecentPicksKept = 100;

// The pick keeps its history of cart numbers in memory only; it shows nothing and changes no
// window's state.
class NextSongPicker {
public:
    NextSongPicker(SongFolder& folder, library::AudioFileProbe& probe,
                   library::RandomSource& random);

    // `GetNextSong`: at most as many draws as the folder has files, each uniform over all of
    // them. A file that cannot be opened or measured is passed over and the draws go on.
    PlayFileDataRecord GetNextSong();

    // Cart numbers of the accepted picks, newest first (empty entries where none yet).
    const std::array<std::string, kRecentPicksKept>& history() const { return history_; }

private:
    bool pickedRecently(const std::string& cart) const;

    SongFolder& folder_;
    library::AudioFileProbe& probe_;
    library::RandomSource& random_;
    std::array<std::string, kRecentPicksKept> history_{};
};

} // namespace kestrane::librarymanager
