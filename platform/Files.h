#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File operations with the station's data-safety rules: a rewritten file is replaced
// atomically, text is written with CR LF and read with either ending, a rename that must not
// replace fails on a clash.
namespace platform {

namespace fs = std::filesystem;

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it
// over `path`; a crash leaves either the old or the new file, never half of one. The old
// file's permissions are kept (with the owner's write bit set). The temporary file is named
// "." + the file's name + ".tmp" + six letters or digits.
bool atomicWrite(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

// The same for a file that holds a secret: the file, new or old, is readable and writable by
// its owner only (0600) from the moment it appears under its name.
bool atomicWriteOwnerOnly(const fs::path& path, std::string_view bytes,
                          std::string* error = nullptr);

// Makes an existing file that holds a secret readable and writable by its owner only (0600), as
// an older installation or a hand-made file may have left it open to others. A note for the
// caller's log when its mode was changed or could not be; nothing when it was already so or
// does not exist. Never a word of the file's content.
std::vector<std::string> keepOwnerOnly(const fs::path& file);

// The name is one of atomicWrite's temporary files (".PCSched.kst.tmpA1b2C3").
bool isAtomicWriteTemporary(std::string_view name);

// Deletes the temporary files that atomic writes killed part way left in `folder` (not in its
// subfolders): only names of atomicWrite's own pattern, only regular files last changed before
// `changedBefore`, so a write another program is making right now is left alone. Returns the
// names deleted.
std::vector<std::string> removeStaleTemporaryFiles(const fs::path& folder,
                                                   fs::file_time_type changedBefore);
// removeStaleTemporaryFiles in `root` and in every folder below it, however deep, each folder
// listed once; a link to a folder is not followed (what it points to is not this tree's).
// Returns the paths of the files deleted.
std::vector<fs::path> removeStaleTemporaryFilesInTree(const fs::path& root,
                                                      fs::file_time_type changedBefore);

// Joins the lines with CR LF (each line ended) and writes them atomically.
bool writeTextLines(const fs::path& path, const std::vector<std::string>& lines,
                    std::string* error = nullptr);
// writeTextLines, but a file that already holds exactly these lines is left as it is (no write,
// no flush to the disk).
bool writeTextLinesIfChanged(const fs::path& path, const std::vector<std::string>& lines,
                             std::string* error = nullptr);

// The whole file; nullopt when it cannot be read.
std::optional<std::string> readFile(const fs::path& path);

// The file's lines, split at CR LF or LF (a lone CR ends a line too), each taken as UTF-8 or,
// failing that, Windows-1252. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> readTextLines(const fs::path& path);

// First line of a text file, nullopt when the file is missing or unreadable.
std::optional<std::string> readFirstLine(const fs::path& path);

// Appends one line and CR LF, creating the file when it is missing. The line reaches the
// kernel before the call returns, so a crash of the program loses nothing. An append that
// fails part way (a full disk) is cut off again, so the file still ends with a whole line and
// the next line is not glued onto a fragment.
// Writes all `size` bytes at `offset` of the open file `fd`, going on after an interrupted
// write; false on a failure or a write that makes no progress.
bool writeAllAt(int fd, const void* data, std::size_t size, std::int64_t offset);

bool appendLine(const fs::path& path, std::string_view line, std::string* error = nullptr);

// Renames without replacing: an existing `to` is a failure (on every file system).
bool renameNoReplace(const fs::path& from, const fs::path& to, std::string* error = nullptr);

// Swaps two files of one file system in one step (RENAME_EXCHANGE): a replaced file is never
// missing, and the old one stays at hand under the other name. Both must exist.
bool exchangeFiles(const fs::path& a, const fs::path& b, std::string* error = nullptr);

// Whether two existing folders lie on one file system, so that a file moves between them by a
// rename; false when either cannot be looked at.
bool sameFileSystem(const fs::path& a, const fs::path& b);

// Copies `from` into the new file `to` (an existing `to` is a failure) and syncs it and its
// folder to the disk before returning: once this returns true the copy survives a power cut.
// On failure nothing is left at `to`.
bool copyFileSynced(const fs::path& from, const fs::path& to, std::string* error = nullptr);

// A copy of a damaged file kept beside it before the program reads past or rewrites what it
// could not read: "<name>.damaged", else "<name>.damaged-2", "-3"... (an earlier copy is never
// replaced; one that holds the same bytes already is the copy). The copy's path, or nullopt
// with `error` set.
std::optional<fs::path> keepDamagedCopy(const fs::path& file, std::string* error = nullptr);

// Creates an empty file (or truncates it) atomically; used for marker files.
bool writeMarker(const fs::path& path, std::string* error = nullptr);

// The file-type ending matches without regard to case (".WAV" == ".wav"). `ext` includes the dot.
bool hasExtension(const fs::path& path, std::string_view ext);

// Clears the write protection of a file (adds the owner's write bit); a missing file is left
// alone and nothing is reported.
void clearReadOnly(const fs::path& path);

// A file name from outside input (a command file, a cart number, a tag) is safe to join to a
// folder: not empty, not "." or "..", no path separator, no control character.
bool isSafeFileName(std::string_view name);

// Regular files directly inside `folder` (no folders, no subfolders), names sorted byte-wise.
std::vector<std::string> listRegularFiles(const fs::path& folder, std::string* error = nullptr);
// How many names listRegularFiles gives for `folder`, without making them: the types come with
// the listing, and only a link or an entry of unknown type costs a look at the file. Nothing,
// with the reason in `error`, when the folder cannot be listed.
std::optional<int> countRegularFiles(const fs::path& folder, std::string* error = nullptr);

// The entry itself, not what it may point to (lstat), is a regular file: no symbolic link, no
// folder, no device. A link could otherwise bring a file from anywhere into a folder whose
// files the station takes in.
bool isPlainFile(const fs::path& path);
// A folder stands at `path` (a link to one counts); false when nothing does or it cannot be
// looked at.
bool isFolder(const fs::path& path);
// Something other than a folder stands at `path` (a file, or a link to one); false when nothing
// does or it cannot be looked at.
bool isNonFolder(const fs::path& path);
// The plain files (isPlainFile) directly inside `folder`, names sorted byte-wise. The names of
// the symbolic links found there, whatever they point to, go to `links` when given (sorted).
std::vector<std::string> listPlainFiles(const fs::path& folder, std::string* error = nullptr,
                                        std::vector<std::string>* links = nullptr);
// The same in the order the folder gives them, for a caller that sorts them its own way.
std::vector<std::string> listPlainFilesUnsorted(const fs::path& folder,
                                                std::string* error = nullptr,
                                                std::vector<std::string>* links = nullptr);
// Hands the name of every plain file directly inside `folder` to `file`, and of every symbolic
// link there to `link` (when given), in the order the folder gives them, for a caller that keeps
// them its own way. False, with the reason in `error`, when the folder cannot be listed.
bool forEachPlainFile(const fs::path& folder, const std::function<void(std::string_view)>& file,
                      const std::function<void(std::string_view)>& link = {},
                      std::string* error = nullptr);

// Why the station must not work on the files of `folder`, a folder of `root` whose files it
// takes in and deletes (command files, files to import): empty when it may. It may not when the
// folder, or a folder between `root` and it, is a symbolic link, or when it lies outside `root`:
// a folder replaced by a link would make the station delete the files of whatever folder the
// link points to. A folder that does not exist (yet) raises no objection. `root` itself may be
// a link (a data root kept on another disk).
std::string watchedFolderProblem(const fs::path& folder, const fs::path& root);

// A folder of `root` whose files the station takes in and deletes, checked before each look.
class WatchedFolder {
public:
    WatchedFolder(fs::path folder, fs::path root)
        : folder_(std::move(folder)), root_(std::move(root)) {}
    // True when the station may work on the folder's files now (watchedFolderProblem). When it
    // may not, `tell` is given why: once, until the folder may be used again.
    bool usable(const std::function<void(const std::string& problem)>& tell);
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
    fs::path root_;
    bool told_ = false;
};

// Creates the folder with its owner's full rights and read and search rights for everyone else
// (0755), whatever the process's umask says: an open umask would otherwise let any user of the
// PC drop or delete files in the station's folders. An existing folder is left as it is. False
// when the folder is not there afterwards.
bool createFolder(const fs::path& folder);
// Why no file can be made in the existing folder `folder`: the system's error (EROFS for a
// read-only file system, EACCES or EPERM); nullopt when files can be made there, or when the
// folder cannot be asked (it does not exist). Nothing is written to find out.
std::optional<int> folderWriteError(const fs::path& folder);
// From now on the process makes its files and folders without write rights for the group and
// for others, whatever umask it was started with (a stricter umask is kept): the station's
// folders take command files from its own programs only.
void withholdWriteFromOthers();

// What shows a change of a file: its device, inode, size and the times of its last change of
// content and of status; all zero when the file cannot be looked at.
std::array<std::int64_t, 5> fileChangeStamp(const std::filesystem::path& file);

// Tells whether the entries of a folder may have changed since the last look: a work that
// reacts to files appearing in or leaving a folder (a request another program drops, a stale
// file to delete) is done again only when they may have. A file created, removed or renamed in
// the folder sets the folder's change time (ctime), which no program can set back; a folder
// removed or put back is another folder (inode), or none. A file system stamps times in steps (a
// timer tick, up to seconds on some), so an entry made just after a look can carry the time the
// look saw: a look is trusted only once the folder's last change is `settleNs` old, and until
// then every look reports a change.
//
// A look costs one stat, or less: on a local file system the kernel tells of every change to
// the folder (inotify), and while it tells of none the stamp is the one the last look saw. A
// folder that took the watched one's place by a move higher up its path tells nothing, so every
// tenth look asks the file system all the same.
class FolderWatch {
public:
    static constexpr std::int64_t kSettleNs = 2'000'000'000;
    // `realNowNs`: the system's real time in ns since 1970, as the file system stamps it (tests
    // put it ahead to settle a folder at once).
    explicit FolderWatch(fs::path folder, std::function<std::int64_t()> realNowNs = {},
                         std::int64_t settleNs = kSettleNs);
    ~FolderWatch();
    // A copy watches the same folder and starts its own watch at its first look.
    FolderWatch(const FolderWatch& other);
    FolderWatch& operator=(const FolderWatch& other);
    // True on the first look, and whenever the folder may have changed since the look before.
    bool changed();
    const fs::path& folder() const { return folder_; }

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t changeNs = 0;
        std::int64_t modifyNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;
    void unwatch();
    fs::path folder_;
    std::function<std::int64_t()> realNowNs_;
    std::int64_t settleNs_;
    Stamp last_;
    bool trusted_ = false;
    // The kernel's watch of the folder: its descriptor (-1 for none), and how many events it and
    // the queue's overflows had told of at the last look.
    int watch_ = -1;
    std::uint64_t seenEvents_ = 0;
    std::uint64_t seenOverflows_ = 0;
    int looksSinceStat_ = 0;
};

} // namespace platform
