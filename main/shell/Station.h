#pragma once

#include "main/playback/PlayList.h"
#include "main/schedules/SchedRecord.h"
#include "main/shell/StationState.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrane::shell {

// The main program's state, owned by one object built in main() (tests build their own):
// the library-sized tables, the on-air play list over them and the week schedule in memory.
// Sized once for the run: the play list's allocator is made after the tables it hands out.
class Station {
public:
    explicit Station(int librarySize);
    // The station for `librarySize` entries; when the PC cannot hold tables of that size (or
    // the size is out of range), the station for library::kMinimumLibrarySize instead, told in
    // `notes`. Its state.LibrarySize is the size it got.
    static std::unique_ptr<Station> create(int librarySize, std::vector<std::string>& notes);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    StationState state;
    // The week schedule in memory; every event blank at start.
    schedules::WeekSchedule WeekSchedule;
    // The on-air play list `Schedule`: empty, every log time empty.
    playback::PlayList playList;
};

} // namespace kestrane::shell
