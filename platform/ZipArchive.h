#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Zip archives through libzip, plain or self-extracting. A self-extracting archive is an
// extractor stub (unzipsfx) followed by the zip, every offset of the zip moved by the stub's
// length, so that unzip and the stub itself read it as one archive without complaint. The
// archive is written to a temporary name in its folder and renamed over the old one: a failure
// leaves the old archive as it was.
namespace platform {

struct ZipEntry {
    std::filesystem::path source; // the file on disk; unused for a folder
    std::string name; // the path inside the archive, '/'-separated; a folder ends in '/'
};

struct ZipJob {
    std::vector<ZipEntry> entries;
    std::string comment;          // the archive comment; the stub prints it before extracting
    std::filesystem::path stub;   // the extractor stub; empty: a plain zip
    std::filesystem::path target; // the archive's name; its folder is made when missing
    int level = 6;                // deflate level of the compressed entries
};

// Why a zip run failed.
enum class ZipFailure {
    None,
    NothingToDo,         // no entries
    CantOpenStub,        // the extractor stub is missing or unreadable
    CantCreateDirectory, // the target's folder cannot be made
    Read,                // an entry's file could not be read
    Structure,           // the zip could not be laid behind the stub (an archive over 4 GB)
    Write,               // the archive could not be written or put in place
};

struct ZipOutcome {
    ZipFailure failure = ZipFailure::None;
    std::string detail; // what failed, for the log
    std::uint64_t size = 0;
    bool ok() const { return failure == ZipFailure::None; }
};

// Files that are archives already (".ZIP", ".LZH", ".ARJ", ".ZOO" in any case) are stored,
// everything else deflated: compressing them again only costs time.
bool storedWithoutCompression(std::string_view name);

ZipOutcome writeZip(const ZipJob& job);

// Moves every offset of the zip in `zip` (the central directory's start and each entry's
// local header) by `by` bytes, for a zip that will sit behind `by` bytes of stub. False, with
// `zip` unchanged, when it is no zip or an offset would not fit (a zip64 archive).
bool shiftZipOffsets(std::string& zip, std::uint64_t by);

} // namespace platform
