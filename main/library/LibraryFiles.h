#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File operations of the library: the folder listing every scan uses, the creation time the
// duplicate check compares, and the move of a file into "Deleted Files".
namespace kestrane::library {

// The names (without folder) of every regular file of `folder`, hidden ones included,
// subfolders left out, sorted by name without regard to case (names equal but for case in
// byte order). An empty or missing folder gives an empty list. Symbolic links are no files of
// the folder, whatever they point to: their names go to `links` when given, for the caller to
// report. The temporary of a file being written the safe way is no file yet: it is left out,
// so no caller moves or reads a file before its writer has finished it.
std::vector<std::string>
GetFilenamesInDirectoryAsStringList(const std::filesystem::path& folder,
                                    std::vector<std::string>* links = nullptr);

// `LoadDirectoryToListbox`: the names of every entry of `folder` (files, folders and links, but
// not "." and ".."), in the order the file system lists them. Empty when the folder cannot be
// listed.
std::vector<std::string> LoadDirectoryToListbox(const std::filesystem::path& folder);

// The setup screen's folder-listing test (`Label597Click`): in test mode a click shows the names
// of the library folder's entries, or hides them, and tells how long the listing took.
class FolderListingTest {
public:
    FolderListingTest(const platform::Clock& clock, platform::Dialogs& dialogs)
        : clock_(clock), dialogs_(dialogs) {}
    // Nothing outside test mode. Else the list turns over; shown, it lists `folder` and the
    // message says "Elasped time = " + milliseconds + " millisecs".
    void clicked(bool testOn, const std::filesystem::path& folder);
    bool shown() const { return shown_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    bool shown_ = false;
    std::vector<std::string> names_;
};

// The names of a folder's plain files as the file system lists them, back to back in one block:
// a folder listed again goes into the same storage and is compared with the last listing
// whole, and the sort works on positions.
class FolderNames {
public:
    // Lists `folder`: its plain files, and its symbolic links into `links` (sorted) when given.
    // The temporary of a file being written the safe way is left out. False, with no names, when
    // the folder cannot be listed.
    bool list(const std::filesystem::path& folder, std::vector<std::string>* links = nullptr);
    // The same over the names held: `unchanged` tells whether the folder gave the same names in
    // the same order, which are then compared as they come and never copied.
    bool listAgain(const std::filesystem::path& folder, std::vector<std::string>* links,
                   bool& unchanged);
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(from, ends_[i] - from);
    }
    // The positions of the names in the order GetFilenamesInDirectoryAsStringList gives them.
    std::vector<std::uint32_t> sortedOrder() const;

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_; // where each name ends in bytes_
};

// What keeps a file of the library folder from being a cart as it stands, told without
// decoding it: an empty file, or a WAV file holding a tenth of a second or more less audio than
// its header declares (cut short, or still being copied). Either would go on the air as
// silence. `title` is the log line's title, `reason` completes "The library folder's file
// <name> ...". nullopt when nothing of the kind is found (a file that cannot be opened
// included: the naming and the cart check meet it).
struct FileLeftOut {
    std::string title;
    std::string reason;
};
std::optional<FileLeftOut> unplayableLibraryFile(const std::filesystem::path& path);

// The file's creation time as local time to the second. Where the file system keeps no
// creation time the last change of the content stands in; 12/31/2000 23:59:59 when the file
// cannot be read.
platform::CivilTime GetFileCreationTime(const std::filesystem::path& path);

// Moves files out of the library into "Deleted Files" under the data root, where the
// operator can still recover them.
class DeletedFilesMover {
public:
    DeletedFilesMover(std::filesystem::path dataRoot, links::EventLog& log);

    // Why the next file is moved ("Bad ext2= .TXT: ", "Bad file: ", "Dup(1): " ...); the
    // caller sets it just before the move, which puts it in front of the file name in its log
    // line and empties it.
    std::string moveReasonText;

    // MoveFileToDeletedFolder: moves the file into "Deleted Files" under its own name,
    // replacing an older file of that name there, also across file systems; the folder is
    // made when missing. False when the file stays where it was; that is logged too.
    bool MoveFileToDeletedFolder(const std::filesystem::path& path);
    // The same for a file that stands under a passing name (the old audio of a cart swapped out
    // for a new take): it goes into "Deleted Files" and the log as `name`, its own name.
    bool MoveFileToDeletedFolder(const std::filesystem::path& path, const std::string& name);

    std::filesystem::path folder() const { return dataRoot_ / "Deleted Files"; }

private:
    std::filesystem::path dataRoot_;
    links::EventLog& log_;
};

} // namespace kestrane::library
