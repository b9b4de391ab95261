/*
 * Keeps the hour type and description of each hour of the week in two parallel tables, moves them
 * to and from two text files, and turns the running hour into display texts and satellite state.
 * Loading fills the tables, a typed key changes one row in memory, and only saving writes the
 * change to disk. The tick looks up the row of the current time in the same tables. A description
 * is more than display text: the jock, source and variance of a satellite hour are read back from
 * fixed character positions in it, so its layout and the tick have to change together.
 */
#include "main/schedules/AirSchedule.h"

#include "main/links/EventLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace kestrane::schedules {

namespace {
constexpr const char* kViewedNotChanged =
    "The Air Schedule can be viewed, but not be changed from Tavrin!";
constexpr const char* kSetUpOnAirPc = "The Air Schedule must be setup on the On Air Ombrix PC.";
} // namespace

// Built while the program starts, because it joins strings; an initialiser of a static object in
// another source file must not rely on it being ready.
const std::string kAirSchedReadOnlyMessage =
    std::string("MESSAGE\n\r\n\r") + kViewedNotChanged + "\n\r" + kSetUpOnAirPc + "\n\r";

namespace {

// The music hour codes in the order of the category names memo's lines.
constexpr std::string_view kMusicCodes = "DEFGH0123456789IJKNOPQRTUVWXYZ";

std::filesystem::path typesFile(const std::filesystem::path& root) {
    return root / "KestraneSetup" / "AirSched.txt";
}
std::filesystem::path namesFile(const std::filesystem::path& root) {
    return root / "KestraneSetup" / "AirSchedNames.txt";
}

// Characters `from`..`from + count - 1` (1-based) of UTF-8 text, or less when it is shorter.
std::string charsAt(std::string_view text, std::size_t from, std::size_t count) {
    // The first cut finds how many bytes the skipped characters take, so the second starts on a
    // character boundary even after multi-byte letters. `from` must be at least 1, since `from -
    // 1` is unsigned and would wrap at 0.
    const std::string head = platform::cutChars(text, from - 1);
    return platform::cutChars(text.substr(head.size()), count);
}

// The whole trimmed text has to be digits, after one sign where that is allowed; "5a" gives no
// value rather than 5.
std::optional<int> parseNumber(std::string_view text, bool allowSign) {
    const std::string t = platform::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (allowSign && !t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        i = 1;
    }
    // Nine digits at most keep the sum inside an int, as 999999999 is below 2147483647. An empty
    // text and a lone sign end here too, because no digit is left to read.
    if (i >= t.size() || t.size() - i > 9)
        return std::nullopt;
    int value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

using platform::twoFigures;

// A screen field brought into range and written back with two figures.
int clampField(std::string& field, int low, int high, int fallback) {
    // Signs are accepted so that "-3" is a number and goes to the lower bound; only text that is
    // no number takes the fallback. With a range of 1 to 20, "7" becomes "07" and "45" becomes
    // "20".
    const auto n = parseNumber(field, true);
    const int value = n ? std::clamp(*n, low, high) : fallback;
    field = twoFigures(value);
    return value;
}

} // namespace

std::string GetAirSchedDescription(std::string_view type,
                                   const std::vector<std::string>& musicNames) {
    if (type.empty())
        return "Hour type not assigned";
    const char c = type[0];
    // The fixed letters are settled first; none of them occurs in kMusicCodes. The match is on
    // capitals, so callers pass a type already upper-cased, as loading and typeKey do.
    switch (c) {
    case 'M':
        return "Manual";
    case 'L':
        return "Live";
    case 'A':
        return "Automated";
    case 'B':
    case 'C':
        return "Music";
    case 'S':
        return "Satellite";
    default:
        break;
    }
    const std::size_t line = kMusicCodes.find(c);
    if (line == std::string_view::npos)
        return "Hour type not assigned";
    std::string text = std::string("Type ") + c + " Music hour";
    // A memo with fewer lines than codes costs only the name in brackets; the hour is still
    // described as a music hour.
    if (line < musicNames.size())
        text += " (" + musicNames[line] + ")";
    return text;
}

std::string satelliteDescription(int jock, int source, int varianceMinutes) {
    // The tick reads these figures back by position: jock at characters 13-14, source at 16-17,
    // variance at 19-20. Another word or an extra blank in front would move them.
    return "Satellite: (" + twoFigures(jock) + "/" + twoFigures(source) + "/" +
           twoFigures(varianceMinutes) + ")";
}

// The names and the log are held by reference and must outlive this object. The tables start
// empty; nothing is read until LoadAirSchedule runs.
AirSchedule::AirSchedule(std::filesystem::path dataRoot, const MusicCategoryNames& musicNames,
                         links::EventLog& log)
    : dataRoot_(std::move(dataRoot)), musicNames_(musicNames), log_(log) {}

std::string AirSchedule::describe(std::string_view type) const {
    return GetAirSchedDescription(type, musicNames_.musicNames());
}

void AirSchedule::set(int row, std::string type, std::string description) {
    // Row 0 turns into a huge index after the cast, so at() throws std::out_of_range for it just
    // as it does for row 169.
    airSchedTypeTable.at(static_cast<std::size_t>(row - 1)) = std::move(type);
    airSchedNameTable.at(static_cast<std::size_t>(row - 1)) = std::move(description);
}

void AirSchedule::LoadAirSchedule() {
    // Cleared before reading, so a second load leaves no hour of the first one behind where a file
    // is shorter or gone.
    airSchedTypeTable.fill({});
    airSchedNameTable.fill({});
    // A missing or short file leaves the remaining hours unassigned; each file stands alone.
    const std::filesystem::path types = typesFile(dataRoot_);
    std::size_t unreadable = 0;
    std::size_t lineCount = 0;
    if (auto lines = platform::readTextLines(types)) {
        lineCount = lines->size();
        // Lines after the 168th are ignored and do not count as damage.
        const std::size_t n = std::min<std::size_t>(lineCount, kAirSchedHours);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string line = platform::trim((*lines)[i]);
            // A letter or figure of the types' table, or blank; anything else (a damaged or
            // foreign file) is no type at all.
            if (!line.empty() && std::isalnum(static_cast<unsigned char>(line[0])))
                airSchedTypeTable[i] = platform::toUpperAscii(line.substr(0, 1));
            else if (!line.empty())
                ++unreadable;
        }
    } else if (platform::isNonFolder(types)) {
        // The path exists but gave no lines, so all hours count as unreadable. The line count is
        // set to full to keep the same hours from being reported as missing as well.
        lineCount = kAirSchedHours;
        unreadable = kAirSchedHours;
    }
    // An absent file is not reported, and blank lines are not counted as damage since they mean
    // unassigned hours. A file of 160 lines with two bad ones gives "8 hour(s) missing (the file
    // ends early), 2 hour(s) with no readable type".
    if (platform::isNonFolder(types) && (unreadable > 0 || lineCount < kAirSchedHours)) {
        // Such hours run as hours whose type was never set: manual, nothing loaded for them.
        const std::size_t missing = lineCount < kAirSchedHours ? kAirSchedHours - lineCount : 0;
        std::string what;
        if (missing > 0)
            what = std::to_string(missing) + " hour(s) missing (the file ends early)";
        if (unreadable > 0)
            what += (what.empty() ? "" : ", ") + std::to_string(unreadable) +
                    " hour(s) with no readable type";
        log_.UpdateEventLog("X", "AIRSCHED", "Air schedule damaged", "",
                            "The air schedule file " + types.string() + " is damaged: " + what +
                                " of " + std::to_string(kAirSchedHours) +
                                "; those hours run with no type (Manual) until the air schedule "
                                "is set again (SCHEDULER, AIR SCHEDULE)");
    }
    // A description is trimmed only to see whether it is blank and is stored as it stands, because
    // the tick counts characters from its start. An empty one makes the tick derive the text from
    // the type.
    if (auto lines = platform::readTextLines(namesFile(dataRoot_))) {
        const std::size_t n = std::min<std::size_t>(lines->size(), kAirSchedHours);
        for (std::size_t i = 0; i < n; ++i)
            airSchedNameTable[i] = platform::trim((*lines)[i]).empty() ? "" : (*lines)[i];
    }
}

bool AirSchedule::SaveAirSchedule() {
    std::vector<std::string> types, names;
    for (std::size_t i = 0; i < kAirSchedHours; ++i) {
        // The blank stands for an empty entry and is turned back into one when the files are
        // loaded.
        types.push_back(airSchedTypeTable[i].empty() ? " " : airSchedTypeTable[i]);
        names.push_back(airSchedNameTable[i].empty() ? " " : airSchedNameTable[i]);
    }
    bool ok = true;
    // The second file is tried even when the first fails, so one call can log two failures. The
    // two files are written separately, and a false result can mean that just one of them is new.
    for (const auto& [file, lines] :
         {std::pair{typesFile(dataRoot_), &types}, std::pair{namesFile(dataRoot_), &names}}) {
        std::string error;
        // Comes before the write so that a read-only mark on the old file does not stop it.
        platform::clearReadOnly(file);
        if (!platform::writeTextLines(file, *lines, &error)) {
            log_.UpdateEventLog("X", "AIRSCHED", "Air schedule not saved", "",
                                file.filename().string() + ": " + error);
            ok = false;
        }
    }
    return ok;
}

const AirHourDisplay& AirSchedule::TestForAndSetupAirSchedHour(const platform::CivilTime& now,
                                                               SatelliteState& sat,
                                                               bool ballGameLive) {
    // Hour and day are forced into range so that the row always lies in 1..168 and the table
    // access cannot throw. An hour outside 0..23 counts as 23. Monday (day 2) at hour 5 gives row
    // 24 + 5 + 1 = 30.
    const int hour = (now.hour >= 0 && now.hour <= 23) ? now.hour : 23;
    const int day = std::clamp(now.dayOfWeek, 1, 7);
    const int row = airSchedIndex(day, hour);
    const std::string& stored = type(row);

    // An hour scheduled as satellite takes over from a satellite mode a play-list event began.
    if (stored == "S")
        sat.playlistSatMode = false;
    // While a play-list event holds satellite mode the hour reports itself as "S", though the
    // table keeps its own type.
    airSchedHourType = sat.playlistSatMode ? "S" : stored;

    const std::string& given = description(row);
    // Holds the derived text for as long as `desc` refers to it; a stored description is used by
    // reference and not copied on each tick.
    const std::string described = given.empty() ? describe(stored) : std::string();
    const std::string& desc = given.empty() ? described : given;
    // Ten ticks a second, for texts that change with the hour.
    if (!madeHour_ || madeHour_->row != row || madeHour_->playlistSatMode != sat.playlistSatMode ||
        madeHour_->type != stored || madeHour_->description != desc) {
        // Replaces the whole cached entry, the display included, which is why a reference returned
        // by an earlier call may not be kept.
        madeHour_.emplace();
        madeHour_->row = row;
        madeHour_->playlistSatMode = sat.playlistSatMode;
        madeHour_->type = stored;
        madeHour_->description = desc;
        AirHourDisplay& display = madeHour_->display;
        display.currentHourLabel = "Current hour " + airSchedHourType + ": " + desc;
        // The tests run from the special to the general: play-list mode hides whatever the hour
        // says. "Type D Music hour" gives "Music clock D", the code being its sixth character;
        // other texts, such as "Live", are shown whole.
        if (sat.playlistSatMode)
            display.satIndicator = "M-Sat";
        else if (desc == "Hour type not assigned")
            display.satIndicator = "Manual";
        else if (desc.starts_with("Type"))
            display.satIndicator = "Music clock " + charsAt(desc, 6, 1);
        else
            display.satIndicator = desc;
    }
    const AirHourDisplay& display = madeHour_->display;

    // Tested after the hour type and the texts are set, so the display stays current during a game
    // while the source, variance and active flag are left untouched.
    if (ballGameLive) {
        // A live ball game holds its own jock setting; the hour's satellite settings wait.
        sat.satSetting2 = 20;
        return display;
    }
    if (stored == "S" && !sat.playlistSatMode) {
        // "Satellite: (05/03/10)" gives jock 5, source 3 and 600 seconds. A text without figures
        // at these places, such as a plain "Satellite", falls back to 1, 1 and 300 seconds. This
        // is repeated on each tick of the hour, so a changed description takes effect at once.
        sat.satSetting2 = parseNumber(charsAt(desc, 13, 2), false).value_or(1);
        sat.satChannel = parseNumber(charsAt(desc, 16, 2), false).value_or(1);
        const auto minutes = parseNumber(charsAt(desc, 19, 2), false);
        // A variance of 0 minutes means the satellite hour has no end of its own.
        sat.satDurationSec = !minutes ? 300 : (*minutes == 0 ? 86400 : *minutes * 60);
        sat.satActive = 1;
    }
    return display;
}

AirSchedule::Edit AirSchedule::typeKey(int row, std::string_view key, SatelliteFields& fields,
                                       bool satelliteOffered) {
    std::string type;
    // The cast matters for letters outside ASCII: as a signed char their first byte would be
    // negative and pass for a control character.
    if (!key.empty() && static_cast<unsigned char>(key[0]) > ' ' && key[0] != '\x7F')
        type = platform::toUpperAscii(platform::cutChars(key, 1));
    // Where no satellite hour is offered, an "S" clears the cell instead.
    if (type == "S" && !satelliteOffered)
        type.clear();

    std::string description;
    // The reserved codes get a text of their own here. It is stored with the row, so the tick
    // shows it instead of the "Music" that describe would give.
    if (type == "B" || type == "C") {
        description = "Future use";
    } else if (type == "S") {
        // The caller's fields are corrected in place. Jock "25", source "0" and an empty variance
        // become "20", "01" and "10", and the row reads "Satellite: (20/01/10)".
        const int jock = clampField(fields.jock, 1, 20, 1);
        const int source = clampField(fields.source, 1, 16, 1);
        const int variance = clampField(fields.variance, 0, 99, 10);
        description = satelliteDescription(jock, source, variance);
    } else {
        // A cleared cell stores "Hour type not assigned" as its description, a text the tick
        // compares against to show "Manual".
        description = describe(type);
    }
    set(row, type, description);
    return {type, description};
}

std::vector<std::string> airSchedLegend(bool satelliteOffered) {
    // Each line has to begin with the key it types after its blanks, because legendKey reads it
    // from there.
    std::vector<std::string> lines{"  M: Manual", "  L: Live", "  A: Automated"};
    if (satelliteOffered)
        lines.push_back("  S: Satellite");
    lines.insert(lines.end(),
                 {"  D-H: Music Rotations", "  0-9: Music Categories", "  I-Z: Music Categories"});
    return lines;
}

std::string legendKey(std::string_view line) {
    // A line for a range types the first key of that range: "  D-H: Music Rotations" gives "D" and
    // "  0-9: Music Categories" gives "0".
    const std::string t = platform::trim(line);
    return platform::cutChars(t, 1);
}

} // namespace kestrane::schedules
