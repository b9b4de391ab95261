#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::library {

// The places the library-size rule looks at. `systemDrive` stands for the drive "C:" of the
// station's fixed paths ("C:\Velmora\Ombrix\..." is <systemDrive>/Velmora/Ombrix/...).
struct LibraryPlaces {
    std::filesystem::path dataRoot;    // rootDir: the data root in use
    std::filesystem::path systemDrive; // the system drive

    std::filesystem::path setupFolder() const { return dataRoot / "KestraneSetup"; }
    // <system drive>/Velmora/Ombrix, the fixed installation folder.
    std::filesystem::path fixedRoot() const { return systemDrive / "Velmora" / "Ombrix"; }
};

// The smallest library size the program ever uses, and the size it falls back to when the PC
// cannot hold the tables of a larger one.
inline constexpr int kMinimumLibrarySize = 4000;

// The most room "LibrarySize.txt" may ask for. The file reserves room to grow between
// restarts; the library's own file count (plus 1000) is taken whatever it is, so a library that
// really holds more files still fits. 50000 entries is two and a half times the 20,000-cart
// library the scan benchmark takes as a large station's, and every entry costs about 3.7 KB of
// library-sized tables (five directory rows, views, picks, rotations), so the limit keeps them
// under 200 MB: a typing slip such as 99999999 no longer asks for hundreds of gigabytes and
// ends the start with an allocation failure.
inline constexpr int kMaximumLibrarySize = 50000;

// A folder path as stored in a setup or value file, made a path of this machine. Files from
// older installations hold Windows paths: "C:\Velmora\Ombrix\Library" (any drive letter, or a
// path starting with one backslash) lands on the system drive; a network path
// ("\\server\share\...") keeps its form with "/" separators; anything else is taken as it is.
std::filesystem::path storedPathToNative(std::string_view text,
                                         const std::filesystem::path& systemDrive);

// The library folder a setup names by default: the library of the default data root, as older
// installations wrote it.
inline constexpr const char* kDefaultLibraryText = "C:\\Velmora\\Ombrix\\Library";
// The default text (in any letter case), or a blank one: it stands for the library of the data
// root in use, whichever folder that is. Taken as the default root's library, a station started
// from the folder that holds its own "Ombrix" would work on another station's library.
bool namesDefaultLibrary(std::string_view text);

// A stored folder text that names a network folder: it starts with two backslashes (or, in
// this machine's form, two slashes).
bool isNetworkPath(std::string_view text);

// Number of files (of any kind, subfolders not counted) directly in `folder`; nullopt when the
// folder cannot be listed.
std::optional<int> countFilesInFolder(const std::filesystem::path& folder);

// The library size for this run: the library folder's file count (the folder "Path to
// Library.txt" names, else the data root's "Library") plus 1000 when that count is
// at least 3000, else 4000; never below line 1 of "LibrarySize.txt", which is held to
// kMaximumLibrarySize. Every file step is guarded on its own: an unlistable library folder
// gives 4000, a "LibrarySize.txt" that holds no number gives no minimum. What the file asked
// for and did not get (no number, more than the limit) is told in `notes`, one line each, for
// the start-up and event logs.
int GetDefaultLibrarySize(const LibraryPlaces& places, std::vector<std::string>* notes = nullptr);

// Number of files in the folder named on line 1 of "Path to Library.txt" (the default text: the
// data root's "Library"); -1 when that file is missing or the folder cannot be listed.
int GetNumberOfFilesInLibrary(const LibraryPlaces& places);

} // namespace kestrane::library
