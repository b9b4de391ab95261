#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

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

// The smallest library size the program ever uses.
inline constexpr int kMinimumLibrarySize = 4000;

// A folder path as stored in a setup or value file, made a path of this machine. Files from
// older installations hold Windows paths: "C:\Velmora\Ombrix\Library" (any drive letter, or a
// path starting with one backslash) lands on the system drive; a network path
// ("\\server\share\...") keeps its form with "/" separators; anything else is taken as it is.
std::filesystem::path storedPathToNative(std::string_view text,
                                         const std::filesystem::path& systemDrive);

// A stored folder text that names a network folder: it starts with two backslashes (or, in
// this machine's form, two slashes).
bool isNetworkPath(std::string_view text);

// Number of files (of any kind, subfolders not counted) directly in `folder`; nullopt when the
// folder cannot be listed.
std::optional<int> countFilesInFolder(const std::filesystem::path& folder);

// The library size for this run: the library folder's file count plus 1000 when that count is
// at least 3000, else 4000; never below line 1 of "LibrarySize.txt". Every file step is
// guarded on its own: an unlistable library folder gives 4000, a "LibrarySize.txt" that holds
// no number gives no minimum.
int GetDefaultLibrarySize(const LibraryPlaces& places);

// Number of files in the folder named on line 1 of "Path to Library.txt"; -1 when that file
// is missing or the folder cannot be listed.
int GetNumberOfFilesInLibrary(const LibraryPlaces& places);

} // namespace kestrane::library
