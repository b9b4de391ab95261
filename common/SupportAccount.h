#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The account on the maker's support FTP server, to which the station sends its support
// archive (the FTP sender and the main program's support upload both read it). It is kept in
// its own small file beside the registry file, outside the data root, so no backup or support
// archive ever packs it, and the file is readable by its owner only:
//
//     [SupportFtp]
//     Host=ftp.velmora.example
//     Port=21
//     User=velmora
//     Password=...
//
// The same file keeps the log-in the main program's FTP window starts with:
//
//     [FtpWindow]
//     User=dar84
//     Password=...
//
// The passwords are secrets: nothing here writes them anywhere but this file.
namespace common {

struct SupportAccount {
    static constexpr const char* kDefaultHost = "ftp.velmora.example";
    static constexpr int kDefaultPort = 21;
    static constexpr const char* kDefaultUser = "velmora";
    static constexpr const char* kDefaultPassword = "rasp6083";

    std::string host = kDefaultHost;
    int port = kDefaultPort;
    std::string user = kDefaultUser;
    std::string password = kDefaultPassword;
};

// The log-in the FTP window's boxes start with.
struct FtpWindowLogin {
    static constexpr const char* kDefaultUser = "dar84";
    static constexpr const char* kDefaultPassword = "rasp6083";

    std::string user = kDefaultUser;
    std::string password = kDefaultPassword;
};

// <system drive>/Velmora/support.ini
std::filesystem::path defaultSupportAccountFile();

struct SupportAccountLoad {
    SupportAccount account;
    // What was done or found on the way, for the caller's log: a file written with the
    // defaults, a mode tightened, a value that could not be used. Never a value of the file.
    std::vector<std::string> notes;
};

// Reads the account. A missing file is written with the defaults (owner-only); a file that
// others may read is made owner-only first; a value that is missing or unusable keeps its
// default. The file as the station keeps it is never rewritten.
SupportAccountLoad loadSupportAccount(const std::filesystem::path& file);

// Reads the FTP window's log-in from the same file (section "FtpWindow"): the defaults where
// the file, the section or a key is missing. Writes nothing.
FtpWindowLogin loadFtpWindowLogin(const std::filesystem::path& file);

} // namespace common
