#pragma once

#include "main/playback/PlayList.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/SongPicker.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::schedules {

// Simple lists of carts for manual play, one cart number a line, in "Playlist Schedules" of
// the data root: the on-air play list saved and appended back, and a grid hour saved as such a
// list. A line "ABC-1   =" (the cart left-justified in eight characters and "=") is a rotation
// slot; a line "SONG" takes a random song when loaded (`songs`; no song picked, the line counts
// as missing).
class PlayListScheduleFiles {
public:
    PlayListScheduleFiles(playback::PlayList& list, SongPicker& songs, platform::Dialogs& dialogs,
                          links::EventLog& log, std::filesystem::path dataRoot);

    // "Playlist Schedules" of the data root, created when missing.
    std::filesystem::path folder() const;

    // The lines of the current list: one per used slot.
    std::vector<std::string> listLines() const;

    // "Save Playlist": the play list's lines to a chosen file.
    bool Save500EventScheduleToDisk();
    // "Load Playlist": a chosen file appended to the play list.
    bool Load500EventScheduleFromDisk();
    // "Play List" of the schedule screen: the cart column of the grid's 100 rows (an empty text
    // for an empty row) saved as a list.
    bool SaveScheduleToDiskAsPlayList(const std::vector<std::string>& gridCarts);
    // `Panel194Click`: the grid's hour as shown (its cart column) saved as a list.
    bool saveGridHour(const GridRows& rows);

    // Appends the events of the lines to the play list and reports what did not fit or was
    // not found.
    void loadLines(const std::vector<std::string>& lines);
    bool loadFile(const std::filesystem::path& file);
    bool saveLines(std::filesystem::path file, const std::vector<std::string>& lines);

private:
    bool ensureFolder();

    playback::PlayList& list_;
    SongPicker& songs_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::filesystem::path dataRoot_;
};

} // namespace kestrane::schedules
