#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Path limits as the station counts them. Every PC of a station keeps its data root at
// "C:\Velmora\Ombrix", so a name that fits there fits on each of them; here the data root can be
// any folder, deep or shallow, and a limit counted on the local path would refuse a station
// installed in a deep folder names every other PC can open. A path under the data root is
// therefore measured as the station spells it; a path outside it (a folder the operator picked
// elsewhere) is measured as it stands, since that is the path the operator sees.
namespace common {

// The data root as every PC of the station names it.
inline constexpr std::string_view kStationDataRoot = "C:\\Velmora\\Ombrix";

// The longest full path of a new recording or saved file, in characters.
inline constexpr std::size_t kMaxStationPathChars = 129;

// `path` as the station spells it: under `dataRoot` (or the root itself), "C:\Velmora\Ombrix"
// and the part below the root with backslashes; anywhere else the path as it stands. An empty
// `dataRoot` leaves every path as it stands.
std::string stationPath(const std::filesystem::path& path, const std::filesystem::path& dataRoot);

// The length of `stationPath` in characters (not bytes).
std::size_t stationPathChars(const std::filesystem::path& path,
                             const std::filesystem::path& dataRoot);

} // namespace common
