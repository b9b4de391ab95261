#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::automation {

namespace fs = std::filesystem;

// Entries of each history and separation log; empty entries are kept as empty lines.
inline constexpr std::size_t kMusicHistorySize = 1000;

inline constexpr const char* kPlayedMusicFile = "PlayedMusic.txt";
inline constexpr const char* kPlayedSeparationFile = "PlayedMusic Separation.txt";
inline constexpr const char* kScheduledMusicFile = "ScheduledMusic.txt";
inline constexpr const char* kScheduledSeparationFile = "ScheduledMusic Separation.txt";
inline constexpr const char* kBackToBackFile = "Back to Back.txt";
inline constexpr const char* kCategorySeparationsFile = "Category Separations.txt";
inline constexpr const char* kMusicNamesFile = "MusicNames.txt";

// Puts `entry` on top of a newest-first list of fixed length; the oldest entry drops out.
void pushNewest(std::vector<std::string>& list, std::string entry);

// What the music picks look back on: the file paths picked for air ("PLAY") and while
// schedules were filled ("SCHED"), newest first, and the report line of each pick. Every list
// always holds kMusicHistorySize entries. The files lie in the setup folder.
class MusicHistory {
public:
    MusicHistory(fs::path setupFolder, links::EventLog& log);
    MusicHistory(const MusicHistory&) = delete;
    MusicHistory& operator=(const MusicHistory&) = delete;

    std::vector<std::string> playedMusicHistory;
    std::vector<std::string> scheduledMusicHistory;
    std::vector<std::string> playedSeparationLog;
    std::vector<std::string> scheduledSeparationLog;

    // Power-up: empty the history and its separation log, then read up to 1000 lines of each
    // file that exists. Missing lines leave empty entries.
    void LoadPlayedMusicArray();
    void LoadScheduledMusicArray();

    // Write all 1000 entries of the history and of its separation log, each file replaced
    // atomically. A file that cannot be written is logged and the next is still written.
    // False when any file failed. A file is written only once this run has loaded it (or
    // found it missing): a save before the load, or after a load that could not read the
    // file, would put empty entries over the stored history.
    bool SavePlayedMusicArray();
    bool SaveScheduledMusicArray();

    // Both histories and both separation logs. Called at every hourly load and at shutdown,
    // so an improper shutdown loses at most the picks of the last hour.
    bool saveHistories();

    const fs::path& setupFolder() const { return setupFolder_; }

private:
    // The file's entries, and whether it may be written (it was read, or found missing).
    struct Stored {
        std::vector<std::string>& list;
        const char* file;
        bool loaded = false;
    };
    void load(Stored& stored);
    bool save(const Stored& stored);

    fs::path setupFolder_;
    links::EventLog& log_;
    Stored played_{playedMusicHistory, kPlayedMusicFile};
    Stored playedSeparation_{playedSeparationLog, kPlayedSeparationFile};
    Stored scheduled_{scheduledMusicHistory, kScheduledMusicFile};
    Stored scheduledSeparation_{scheduledSeparationLog, kScheduledSeparationFile};
};

// The separation settings of "Back to Back.txt", one integer a line in this order.
struct SeparationSettings {
    int titlesSeparation = 40; // at most 100; the pick works its title separation out itself
    int artistSeparation = 3;  // length of the artist ring of the category pick
    int genderDepth = 2;
    int textureDepth = 2;
    int moodDepth = 2;
    int soundDepth = 2;

    friend bool operator==(const SeparationSettings&, const SeparationSettings&) = default;
};

// The Back to Back memo of the music scheduling panel and its "Save " button.
class BackToBackMemo {
public:
    BackToBackMemo(fs::path setupFolder, platform::Dialogs& dialogs);

    std::vector<std::string> lines;

    // Power-up: an existing file is shown in the memo and, when it has exactly six lines, its
    // integers are taken in line order until a line that is no integer. A missing file shows
    // the current values.
    void load(SeparationSettings& settings);

    // The memo keeps at most six lines. True when a seventh was cut off (the "Save " button
    // then takes the focus).
    bool Memo9Change();

    // "Save ": six integers become the settings and are saved; otherwise the error is shown and
    // nothing changes. Titles above 100 are refused: the memo's first line becomes "100" and
    // nothing is saved. True when the file was written.
    bool Button121Click(SeparationSettings& settings);

private:
    fs::path setupFolder_;
    platform::Dialogs& dialogs_;
};

// The category separation panel opened by "Back to Back" (`Label739Click`): the song counts of
// the 25 categories beside the separation memo, which "Category Separations.txt" keeps. The
// panel only stores and edits the numbers; no pick reads them.
class CategorySeparations {
public:
    static constexpr const char* kNumbersOnly =
        "Error: please enter numbers only into the Separation Box! Please try again";

    CategorySeparations(fs::path setupFolder, platform::Dialogs& dialogs);

    std::vector<std::string> countLines; // one line per valid category, in number order
    std::vector<std::string> memoLines;  // "Category Separations.txt"
    bool visible = false;

    // Opening: fills the counts and loads the file when it exists.
    void open(const std::vector<int>& catSongCount);
    // The close picture (`Image131Click`): every non-empty line must be an integer; then the
    // memo is saved and the panel hidden. Otherwise the error is shown and the panel stays.
    bool close();
    // Every non-empty line of the memo is an integer.
    bool numbersOnly() const;
    // The memo written to its file; false (with the reason) when it could not be.
    bool save(std::string* error);

private:
    fs::path setupFolder_;
    platform::Dialogs& dialogs_;
};

// The category names memo is saved to "MusicNames.txt" when the music scheduling panel closes.
bool saveMusicNames(const fs::path& setupFolder, const std::vector<std::string>& names,
                    links::EventLog& log);

// A whole text that is a decimal integer (blanks around it allowed).
bool parseInteger(const std::string& text, int& value);

} // namespace kestrane::automation
