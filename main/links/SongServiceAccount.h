#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The song-tracking service's fixed values, kept in a small file of their own beside the
// registry file, outside the data root (no backup or support archive packs it), readable by its
// owner only:
//
//     [SongService]
//     Host=https://songs.tunegenie.example
//     TestHost=https://staging.songs.tunegenie.example
//     TestStation=VLMR
//     TestUser=velmora
//     TestPassword=...
//     TestSource=R
//     CaFile=
//     [HttpWindow]
//     URL=https://songs.tunegenie.example/
//     User=dar84
//     Password=...
//
// A missing file is written with these defaults. The passwords are secrets: nothing writes
// them anywhere but this file.
namespace kestrane::links {

struct SongServiceAccount {
    std::string host = "https://songs.tunegenie.example";
    std::string testHost = "https://staging.songs.tunegenie.example";
    std::string testStation = "VLMR";
    std::string testUser = "velmora";
    std::string testPassword = "q7vent2x";
    std::string testSource = "R";
    // A CA bundle (PEM) to verify the service against instead of the system's; empty: the
    // system's.
    std::filesystem::path caFile;
    // The HTTP window's first URL and authentication.
    std::string windowUrl = "https://songs.tunegenie.example/";
    std::string windowUser = "dar84";
    std::string windowPassword = "rasp6083";
};

// <system drive>/Velmora/songservice.ini
std::filesystem::path defaultSongServiceAccountFile();

struct SongServiceAccountLoad {
    SongServiceAccount account;
    // What was done or found on the way, for the caller's log; never a value of the file.
    std::vector<std::string> notes;
};

// Reads the values. A missing file is written with the defaults (owner-only); a file that others
// may read is made owner-only first; a missing value keeps its default.
SongServiceAccountLoad loadSongServiceAccount(const std::filesystem::path& file);

} // namespace kestrane::links
