#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The station's fixed Windows places mapped onto this machine: drive "C:" is
// $KESTRANE_SYSTEM_DRIVE, else $HOME.
std::filesystem::path systemDrive();

// Maps a fixed Windows path of an older installation ("C:\Velmora\Ombrix\KestraneSetup")
// onto the system drive; backslashes become folder separators. A path without a drive letter
// is taken relative to the system drive as well.
std::filesystem::path fromWindowsPath(std::string_view windowsPath);
// The same onto a given system drive (for code that takes its places by injection).
std::filesystem::path fromWindowsPath(std::string_view windowsPath,
                                      const std::filesystem::path& drive);

// <system drive>/Velmora/Ombrix, the default data root.
std::filesystem::path defaultDataRoot();
// The data root of a program started in `startDir`: the "Ombrix" folder there when there is
// one (a station started from the folder that holds its data), else the default data root.
// Every program of the PC finds the station's files this way.
std::filesystem::path dataRootFor(const std::filesystem::path& startDir);

// The folder of the running program's file, where the companion programs are installed beside
// it; empty when it cannot be told.
std::filesystem::path ownExecutableFolder();

} // namespace platform
