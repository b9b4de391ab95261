#pragma once

#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"
#include "main/library/DirectoryInfo.h"
#include "main/schedules/SongPicker.h"
#include "platform/Clock.h"

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane::schedules {
class WeekSchedule;
}

namespace kestrane::automation {

// The station's one seedable random generator; every draw of the music picks comes from it.
using RandomEngine = std::mt19937;

// A uniform draw from lo..hi (both included).
int drawBetween(RandomEngine& random, int lo, int hi);

// Shuffles a list in place: item i is exchanged with item i + draw(0..count-i-1).
template <class T> void ShuffleStringlist(std::vector<T>& items, RandomEngine& random) {
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count - 1; ++i) {
        const int j = i + drawBetween(random, 0, count - i - 1);
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
}

// Slots of the artist ring; the first `artistSeparation` are used.
inline constexpr int kArtistRingSlots = 100;
// Below this many songs a category is picked from its fresh and recent lists; from it up the
// separation rules apply.
inline constexpr int kSeparationPoolSize = 60;
// Draws of one pick under the separation rules before the pick relaxes them.
inline constexpr int kSeparationDraws = 1001;

// One entry of the music pick table of the plain pick.
struct MusicPick {
    int dirNumber = 0;
    int stamp = -1;   // the plain-pick count when it was last picked; -1 never
    std::string path; // its file, so a rebuild after a directory change keeps its stamp
};

// The week schedule grid that holds the rotate buttons: what it does around a rotation of its
// SONG events. Does nothing until the grid attaches itself.
class ScheduleGridView {
public:
    virtual ~ScheduleGridView() = default;
    // Marks the week changed (`schedChanged`), before the songs are picked.
    virtual void markScheduleChanged() {}
    // Redraws the grid from the week (`KN4SchedRefresh`), then saves it (`pnlKN4SchedSaveClick`).
    virtual void refreshGrid() {}
    virtual void saveSchedule() {}
};

// Turns generic song events into library carts: the plain pick for "SONG" and the category pick
// for "SONG<c>" under the station's separation rules, looking back on the music histories.
class CategoryPicks final : public schedules::SongPicker {
public:
    CategoryPicks(const library::Directory& directory, MusicCategoryDirectory& categories,
                  MusicHistory& history, const SeparationSettings& settings, RandomEngine& random,
                  const platform::Clock& clock);

    // The grid the rotate buttons belong to; it must outlive the picks.
    void attachView(ScheduleGridView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The plain pick: a Dir# of a music cart, each picked again only after about half the
    // table has been picked since. 0 only when the library holds no cart with a file.
    std::int32_t Findrandomsong() override;
    // Builds the music pick table (music carts, or every cart with a file when there is no
    // music), all unpicked; returns its size.
    int CreateMusicDirectory();

    // Builds the jingle pick table: the Dir# of every cart of type "J" with an audio file, in
    // directory order; returns its size. Every later rebuild of the music pick table rebuilds
    // it too, so it follows the directory's changes and scans.
    int CreateJingleDirectory();
    const std::vector<int>& jingleTable() const { return jingleTable_; }

    // Rebuilds the category directory and empties the artist ring; returns the music carts.
    int CreateMusicCatDirectory();
    // One queued directory change: patches the category directory and rebuilds the music
    // pick table (keeping its stamps) from the directory as it now stands.
    void UpdateMusicCatDirectoryBySingleEvent(int dirNumber, const std::string& tag,
                                              const library::DirectoryInfo& entry);
    // The library was scanned again: every Dir# the tables held is void. Rebuilds the category
    // directory, emptying the artist ring as every category rebuild does, and the music pick
    // table, whose songs keep their pick stamps by file. Returns the music carts.
    int directoryReloaded();

    // The category pick for category 0..27 in mode "PLAY" or "SCHED" (any case): a Dir#, or 0
    // when the category has no song.
    int FindRandomCatSong(int category, std::string_view mode);
    int FindNewRandomCatSong(int category, std::string_view mode);

    // "Rotate Hour SONGs" and "Rotate Day SONGs": every SONG event of the hour (day 1..7,
    // hour 0..23) or of the day gets a song, picked in mode "sched". An event whose category
    // has no song is left as it is.
    void GetMusicForThisHour(schedules::WeekSchedule& week, int day, int hour);
    void GetMusicForThisDay(schedules::WeekSchedule& week, int day);

    // State of the pickers, for the station's views and for tests.
    const std::vector<MusicPick>& randomSongTable() const { return randomSongTable_; }
    int musicPickCount() const { return static_cast<int>(randomSongTable_.size()); }
    int songPickCounter() const { return songPickCounter_; }
    bool musicTableStale() const { return musicTableStale_; }
    std::array<std::string, kArtistRingSlots> recentArtistRing;
    int recentArtistPos = 1;

private:
    struct Candidate {
        const MusicCatRecord* record;
        std::string path; // trimmed
    };
    int pickSmallPool(const std::vector<Candidate>& candidates,
                      const std::vector<std::string>& history);
    int pickUnderSeparation(const std::vector<Candidate>& candidates,
                            const std::vector<std::string>& history);
    std::string artistOf(const std::string& path) const;
    bool rotateRecord(schedules::WeekSchedule& week, int slot);
    int buildPickTable(bool keepStamps);

    const library::Directory& directory_;
    MusicCategoryDirectory& categories_;
    MusicHistory& history_;
    const SeparationSettings& settings_;
    RandomEngine& random_;
    const platform::Clock& clock_;
    ScheduleGridView noView_;
    ScheduleGridView* view_ = &noView_;

    std::vector<MusicPick> randomSongTable_;
    std::vector<int> jingleTable_;
    int songPickCounter_ = 0;
    bool musicTableStale_ = true;
    int musicCartCount_ = 0; // set by every table build and every category rebuild
};

} // namespace kestrane::automation
