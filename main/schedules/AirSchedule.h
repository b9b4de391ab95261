#pragma once

#include "platform/Clock.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::links {
class EventLog;
}

namespace kestrane::schedules {

// The air schedule: one hour type for each of the 168 hours of the week, telling automation how
// the hour runs ("M" manual, "L" live, "A" automated, "S" satellite, "D".."H" music rotations,
// category codes for music hours; "B" and "C" reserved).
inline constexpr int kAirSchedHours = 168;

// Row of (day 1..7, Sunday = 1; hour 0..23): 1..168.
constexpr int airSchedIndex(int day, int hour) {
    return (day - 1) * 24 + hour + 1;
}

// The description of an hour type; only its first character counts. `musicNames` are the lines
// of the category names memo: rotations D-H on lines 1-5, then 0-9, I, J, K, N-R, T-Z.
std::string GetAirSchedDescription(std::string_view type,
                                   const std::vector<std::string>& musicNames);

// "Satellite: (jj/ss/vv)" for jock, source and variance in minutes.
std::string satelliteDescription(int jock, int source, int varianceMinutes);

// The satellite fields of the station state that the current hour sets.
struct SatelliteState {
    int satActive = 0;
    bool playlistSatMode = false; // satellite mode started by a play-list event
    int satChannel = 1;           // source
    int satSetting2 = 1;          // jock
    int satDurationSec = 300;     // variance in seconds
};

// What the screen shows of the current hour.
struct AirHourDisplay {
    std::string currentHourLabel; // "Current hour A: Automated"
    std::string satIndicator;     // "M-Sat", "Manual", "Satellite: (05/03/00)", "Music clock D"
};

// The three satellite fields of the air-schedule screen, as typed; brought into range (and
// rewritten with two figures) when an "S" hour is set.
struct SatelliteFields {
    std::string jock;
    std::string source;
    std::string variance;
};

// The category names memo of the music scheduling ("MusicNames.txt" of the setup folder), for
// the music hours' descriptions.
class MusicCategoryNames {
public:
    virtual ~MusicCategoryNames() = default;
    // The memo's lines: rotations D-H on lines 1-5, then 0-9, I, J, K, N-R, T-Z.
    virtual std::vector<std::string> musicNames() const = 0;
};

class AirSchedule {
public:
    AirSchedule(std::filesystem::path dataRoot, const MusicCategoryNames& musicNames,
                links::EventLog& log);

    // Reads "AirSched.txt" and "AirSchedNames.txt" from the setup folder; lines the files do not
    // have leave their hours unassigned.
    void LoadAirSchedule();
    // Writes both files, 168 lines each, an empty entry as one blank. False (and logged) when a
    // file could not be written.
    bool SaveAirSchedule();

    // The stored type and description of a row (1..168) or of (day, hour).
    const std::string& type(int row) const {
        return airSchedTypeTable.at(static_cast<std::size_t>(row - 1));
    }
    const std::string& description(int row) const {
        return airSchedNameTable.at(static_cast<std::size_t>(row - 1));
    }
    void set(int row, std::string type, std::string description);
    std::string GetAirSchedType(int day, int hour) const { return type(airSchedIndex(day, hour)); }

    // Run on every main-clock tick: sets airSchedHourType and, in a satellite hour, the jock,
    // source and variance. `ballGameLive`: a ball game runs and is not delayed. What it returns
    // holds until the next call.
    const AirHourDisplay& TestForAndSetupAirSchedHour(const platform::CivilTime& now,
                                                      SatelliteState& sat, bool ballGameLive);
    // The type of the current hour as the last tick found it.
    std::string airSchedHourType;

    // The TYPE cell of `row` takes the key (one character, upper-cased; a blank or control
    // character clears it). `satelliteOffered` is false in the PC-only and the console's second
    // mode, where an "S" is taken as a blank. Stores and returns the row's type and description.
    struct Edit {
        std::string type;
        std::string description;
    };
    Edit typeKey(int row, std::string_view key, SatelliteFields& fields, bool satelliteOffered);

    // Row r (1..168) at index r - 1; an empty type is an unassigned hour.
    std::array<std::string, kAirSchedHours> airSchedTypeTable;
    std::array<std::string, kAirSchedHours> airSchedNameTable;

private:
    std::string describe(std::string_view type) const;

    // The current hour's texts and what they were made of: the tick makes them again only when
    // that changed.
    struct MadeHour {
        int row = 0;
        bool playlistSatMode = false;
        std::string type;
        std::string description;
        AirHourDisplay display;
    };
    std::optional<MadeHour> madeHour_;

    std::filesystem::path dataRoot_;
    const MusicCategoryNames& musicNames_;
    links::EventLog& log_;
};

// The legend list of the screen; without "  S: Satellite" where no satellite hour is offered.
std::vector<std::string> airSchedLegend(bool satelliteOffered);
// The key a legend line types: its first non-blank character ("" for a blank line).
std::string legendKey(std::string_view line);
// Shown on a scheduling PC, where the air schedule can be viewed but not changed.
extern const std::string kAirSchedReadOnlyMessage;

} // namespace kestrane::schedules
