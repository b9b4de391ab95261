/*
 * File operations for Linux: replacing files whole, reading and writing text lines, listing
 * folders, and telling whether a folder changed. atomicWrite() and its kin go through
 * writeReplacing(), whose temporary names isAtomicWriteTemporary() recognises, so that the
 * clean-up functions can remove those left behind. FolderWatch::changed() compares stat stamps,
 * and skips the stat when FolderEvents, one inotify instance shared by the whole process, has
 * heard of nothing. Where a function takes an error string, null means that the reason is not
 * wanted.
 */
#include "platform/Files.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#ifndef RENAME_NOREPLACE
// The kernel's flag values for renameat2, for C library headers that do not define them.
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif
#include <sys/syscall.h>

namespace platform {
namespace {

// Reads errno, so it has to be called before any other call can change it.
void setError(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
}

// write() may take fewer bytes than offered: of 10 bytes it may take 6, and the next round offers
// the last 4. A call broken off by a signal is repeated. Empty input succeeds without a call.
// After a failure part of the bytes may already be in the file.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename or a new file outlasts a power cut only once its folder is flushed as well. This is
// best effort: a folder that cannot be opened or synced is passed over. A path without a folder
// part means the current one.
void syncFolder(const fs::path& folder) {
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Writes through a temporary file (created 0600 by mkstemp) given `mode` before it is renamed
// over `path`; without a mode, the old file's (with the owner's write bit), else 0644.
bool writeReplacing(const fs::path& path, std::string_view bytes, std::string* error,
                    std::optional<mode_t> forced) {
    const fs::path folder = path.parent_path();
    // "log/a.txt" gives "log/.a.txt.tmpXXXXXX", and mkstemp writes its random characters over the
    // Xs in place. The temporary lies beside the target because rename() cannot cross file
    // systems.
    std::string tmpl = (folder / ("." + path.filename().string() + ".tmpXXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, "cannot create a temporary file beside " + path.string());
        return false;
    }
    mode_t mode = 0644;
    struct stat st {};
    // An old file with mode 0444 is replaced by one with 0644, as 0200 is added. When there is no
    // old file, 0644 is set whatever the umask, since fchmod() does not apply it.
    if (forced)
        mode = *forced;
    else if (::stat(path.c_str(), &st) == 0)
        mode = (st.st_mode & 07777) | S_IWUSR;
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // whose content never reached the disk.
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok)
        setError(error, "cannot write " + path.string());
    // The descriptor is closed in either case, but a close error is told only if nothing failed
    // before, so that the first reason is kept.
    if (::close(fd) != 0 && ok) {
        setError(error, "cannot close " + path.string());
        ok = false;
    }
    // The step that counts: whoever opens the path finds either the whole old file or the whole
    // new one.
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        setError(error, "cannot replace " + path.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

bool atomicWrite(const fs::path& path, std::string_view bytes, std::string* error) {
    return writeReplacing(path, bytes, error, std::nullopt);
}

// mkstemp creates the temporary as 0600 and the forced mode keeps it so; the new content is at no
// moment readable by other users, even if the old file was.
bool atomicWriteOwnerOnly(const fs::path& path, std::string_view bytes, std::string* error) {
    return writeReplacing(path, bytes, error, S_IRUSR | S_IWUSR);
}

// Returns what there is to tell, and nothing when the file is missing, is no regular file or is
// already closed to group and others. lstat() is used so that a link is left alone and the file it
// leads to keeps its mode.
std::vector<std::string> keepOwnerOnly(const fs::path& file) {
    std::vector<std::string> notes;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return notes;
    // 07777 prints as four octal digits, so the text and its end fit in eight bytes.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    if (::chmod(file.c_str(), S_IRUSR | S_IWUSR) == 0)
        notes.push_back("the file " + file.string() + " had mode " + mode +
                        ", open to other users; it is now 0600");
    else
        notes.push_back(
            "the file " + file.string() + " has mode " + mode +
            ", open to other users, and could not be made 0600: " + std::strerror(errno));
    return notes;
}

// Judges by the name alone, working back from its end. The shortest match has 12 characters, as in
// ".a.tmpXy12Z9": a dot, one character of the file's name, ".tmp" and six letters or digits. It
// has to follow any change to the pattern in writeReplacing().
bool isAtomicWriteTemporary(std::string_view name) {
    constexpr std::string_view kTmp = ".tmp";
    constexpr std::size_t kRandom = 6; // mkstemp's XXXXXX
    if (name.size() < 1 + 1 + kTmp.size() + kRandom || name.front() != '.')
        return false;
    const std::string_view tail = name.substr(name.size() - kRandom);
    if (!std::all_of(tail.begin(), tail.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return false;
    return name.substr(name.size() - kRandom - kTmp.size(), kTmp.size()) == kTmp;
}

namespace {

enum class EntryType { File, Folder, Link, Other };

// Each entry of `folder` but "." and "..", with its type (a link as a link). The types come with
// the listing itself: only an entry whose type the file system leaves unknown costs a look at
// the file, so a library of thousands of files is listed without a status call per file.
bool forEachEntry(const fs::path& folder,
                  const std::function<void(std::string_view, EntryType)>& entry,
                  std::string* error) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        if (error)
            *error = "cannot list " + folder.string() + ": " +
                     std::error_code(errno, std::generic_category()).message();
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            // An entry that went between the listing and this look is skipped.
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // Translated back into the listing's own type codes, so that one mapping below serves
            // both ways.
            type = S_ISREG(st.st_mode)   ? DT_REG
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                                         : DT_UNKNOWN;
        }
        entry(name, type == DT_REG   ? EntryType::File
                    : type == DT_DIR ? EntryType::Folder
                    : type == DT_LNK ? EntryType::Link
                                     : EntryType::Other);
    }
    ::closedir(dir);
    return true;
}

// The temporaries' names among `folder`'s plain files, and when asked its subfolders' names
// (links left out), from one listing; of a library folder's tens of thousands of files only the
// temporaries' names are kept.
std::vector<std::string> temporariesIn(const fs::path& folder,
                                       std::vector<std::string>* subfolders) {
    std::vector<std::string> temporaries;
    // A folder that cannot be listed gives no names, and the reason is not passed on.
    forEachEntry(
        folder,
        [&](std::string_view name, EntryType type) {
            if (type == EntryType::File && isAtomicWriteTemporary(name))
                temporaries.emplace_back(name);
            else if (type == EntryType::Folder && subfolders)
                subfolders->emplace_back(name);
        },
        nullptr);
    std::sort(temporaries.begin(), temporaries.end());
    return temporaries;
}

// Deletes those of `names` in `folder` last changed before `changedBefore`; the names deleted.
std::vector<std::string> removeIfStale(const fs::path& folder,
                                       const std::vector<std::string>& names,
                                       fs::file_time_type changedBefore) {
    std::vector<std::string> removed;
    for (const auto& name : names) {
        std::error_code ec;
        const auto changed = fs::last_write_time(folder / name, ec);
        // A file changed exactly at the limit stays, as does one whose time cannot be read. A
        // limit well in the past keeps the temporary of a write still under way.
        if (ec || changed >= changedBefore)
            continue;
        if (fs::remove(folder / name, ec))
            removed.push_back(name);
    }
    return removed;
}

} // namespace

std::vector<std::string> removeStaleTemporaryFiles(const fs::path& folder,
                                                   fs::file_time_type changedBefore) {
    // Plain files only: a link named like a temporary is never followed or removed.
    return removeIfStale(folder, temporariesIn(folder, nullptr), changedBefore);
}

// Walks the tree with a stack of its own instead of recursion. Links to folders are not entered,
// so a link back up the tree cannot make it run in circles. The paths returned begin with root.
std::vector<fs::path> removeStaleTemporaryFilesInTree(const fs::path& root,
                                                      fs::file_time_type changedBefore) {
    std::vector<fs::path> removed;
    std::vector<fs::path> pending{root};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        std::vector<std::string> subfolders;
        for (const std::string& name :
             removeIfStale(folder, temporariesIn(folder, &subfolders), changedBefore))
            removed.push_back(folder / name);
        // Walked in name order, the first name first.
        std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
        // Of the subfolders a and b, b is pushed first and a last, so pop_back() takes a and
        // everything below it before b.
        for (const std::string& name : subfolders)
            pending.push_back(folder / name);
    }
    return removed;
}

// Like writeAll(), but at a given offset: pwrite() leaves the descriptor's own position as it was.
// Each round goes on at offset plus what is done.
bool writeAllAt(int fd, const void* data, std::size_t size, std::int64_t offset) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done,
                                   static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure too, or the loop could turn for ever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Every line gets its break, the last one too: "a" and "bc" become "a\r\nbc\r\n", 7 bytes, which
// is the total reserved beforehand. No lines give an empty text.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    for (const auto& l : lines)
        total += l.size() + 2;
    bytes.reserve(total);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return bytes;
}

// The file holds exactly `bytes`: its size is looked at first, its content only when that fits.
bool fileHolds(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::size_t>(st.st_size) == bytes.size();
    // 64 KiB at a time, and no buffer at all when the size already differs.
    std::string buffer(same ? std::size_t{1} << 16 : 0, '\0');
    // A read that fails or ends early counts as different, so the worst outcome of doubt is one
    // write more. Two empty contents are equal without any read.
    for (std::size_t at = 0; same && at < bytes.size();) {
        const ssize_t got = ::read(fd, buffer.data(), std::min(buffer.size(), bytes.size() - at));
        same = got > 0 && bytes.compare(at, static_cast<std::size_t>(got), buffer.data(),
                                        static_cast<std::size_t>(got)) == 0;
        at += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    ::close(fd);
    return same;
}

} // namespace

bool writeTextLines(const fs::path& path, const std::vector<std::string>& lines,
                    std::string* error) {
    return atomicWrite(path, joinedLines(lines), error);
}

bool writeTextLinesIfChanged(const fs::path& path, const std::vector<std::string>& lines,
                             std::string* error) {
    const std::string bytes = joinedLines(lines);
    // When the content is the same the file is not touched, so it keeps its times and its inode,
    // and a watch of its folder sees nothing.
    return fileHolds(path, bytes) || atomicWrite(path, bytes, error);
}

// Tells an unreadable file (nullopt) from an empty one (an empty string).
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> readTextLines(const fs::path& path) {
    std::error_code ec;
    // On Linux a folder can be opened for reading like a file, so it is ruled out before.
    if (fs::is_directory(path, ec))
        return std::nullopt;
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string_view s(*bytes);
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "\n", "\r" and "\r\n" each end one line: "a\r\nb\rc" gives a, b and c. The "\n" of a
        // pair is stepped over, or it would add an empty line.
        if (s[i] == '\n' || s[i] == '\r') {
            lines.push_back(toUtf8Lenient(s.substr(start, i - start)));
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last line without a break still counts, while a break at the very end adds no empty line.
    if (start < s.size())
        lines.push_back(toUtf8Lenient(s.substr(start)));
    return lines;
}

// An empty file gives an empty string, an unreadable one nullopt. The whole file is read for it,
// so it suits small files.
std::optional<std::string> readFirstLine(const fs::path& path) {
    auto lines = readTextLines(path);
    if (!lines)
        return std::nullopt;
    if (lines->empty())
        return std::string();
    return lines->front();
}

// Creates the file when it is missing. O_APPEND makes each write go to the file's current end.
// Nothing is synced here, unlike in atomicWrite().
bool appendLine(const fs::path& path, std::string_view line, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "cannot open " + path.string());
        return false;
    }
    std::string bytes(line);
    bytes += "\r\n";
    // The size before the write, to cut back to if only a part of the line gets in.
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const bool ok = writeAll(fd, bytes);
    if (!ok) {
        setError(error, "cannot append to " + path.string());
        // What did reach the file is a fragment: cut back to where the line began.
        if (sized && ::ftruncate(fd, before.st_size) != 0)
            setError(error, "cannot append to " + path.string() + ", and a fragment stays");
    }
    ::close(fd);
    return ok;
}

bool renameNoReplace(const fs::path& from, const fs::path& to, std::string* error) {
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) ==
        0)
        return true;
    // Only these two errors mean that the flag or the call is not supported; any other, such as
    // EEXIST for a taken name, is final. The fallback adds the new name before it drops the old
    // one, so the file has a name throughout.
    if (errno != EINVAL && errno != ENOSYS) {
        setError(error, "cannot rename " + from.string() + " to " + to.string());
        return false;
    }
    // File systems without RENAME_NOREPLACE: a hard link fails on a clash just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        setError(error, "cannot rename " + from.string() + " to " + to.string());
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Swaps two existing paths of one file system in a single step, so neither name is missing in
// between. There is no fallback: where the kernel or the file system cannot do it, the call fails
// and both files stay as they were.
bool exchangeFiles(const fs::path& a, const fs::path& b, std::string* error) {
    if (::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    setError(error, "cannot exchange " + a.string() + " and " + b.string());
    return false;
}

// Compares device numbers after following links. False also when either path cannot be looked at,
// so a path yet to be created has to be asked about through its folder.
bool sameFileSystem(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// Tries "x.damaged", then "x.damaged-2" up to "x.damaged-100". The original is only read, never
// moved or changed. Returns the copy's path, be it new or an earlier one with the same content.
std::optional<fs::path> keepDamagedCopy(const fs::path& file, std::string* error) {
    const auto bytes = readFile(file);
    for (int n = 1; n <= 100; ++n) {
        fs::path copy = file;
        copy += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status() does not follow links, so a link that leads nowhere counts as a taken
        // name as well.
        if (fs::exists(fs::symlink_status(copy, ec))) {
            // A file left damaged over several starts is kept once.
            if (bytes && isPlainFile(copy) && readFile(copy) == bytes)
                return copy;
            continue;
        }
        if (copyFileSynced(file, copy, error))
            return copy;
        // A failed copy ends the search; copyFileSynced() has already filled in the reason.
        return std::nullopt;
    }
    setError(error, "no free name for a copy of " + file.string());
    return std::nullopt;
}

// Returns true only once data and folder entry have been synced. The copy gets the default mode
// under the umask, not that of the original.
bool copyFileSynced(const fs::path& from, const fs::path& to, std::string* error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        setError(error, "cannot open " + from.string());
        return false;
    }
    // O_EXCL makes an existing target, even a link, an error. The unlink() after a later failure
    // can therefore only hit the file created here.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        setError(error, "cannot create " + to.string());
        ::close(in);
        return false;
    }
    // One MiB, kept on the heap as it is large for a thread's stack.
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, "cannot read " + from.string());
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
            setError(error, "cannot write " + to.string());
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(out) != 0) {
        setError(error, "cannot sync " + to.string());
        ok = false;
    }
    ::close(in);
    // As in writeReplacing(), an earlier reason is not overwritten by the close error.
    if (::close(out) != 0 && ok) {
        setError(error, "cannot close " + to.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(to.c_str());
        return false;
    }
    syncFolder(to.parent_path());
    return true;
}

// An empty file: its being there is the whole message. A file already at the path is replaced by
// an empty one.
bool writeMarker(const fs::path& path, std::string* error) {
    return atomicWrite(path, "", error);
}

// `ext` includes the dot: "a.WAV" matches ".wav" but not "wav". A file named just ".wav" has no
// extension and does not match.
bool hasExtension(const fs::path& path, std::string_view ext) {
    return equalsIgnoreCase(path.extension().string(), ext);
}

// Adds the owner's write bit and keeps the others: 0444 becomes 0644. Failures are not told, so a
// write after it must still check its own result.
void clearReadOnly(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return;
    if (!(st.st_mode & S_IWUSR))
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

// Accepts a name that stays one component of a path: neither empty nor "." or "..", without
// slashes, backslashes or control characters.
bool isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // UTF-8 bytes from 0x80 up must pass; as signed chars they would be negative and fall
        // under the test below 0x20.
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

// A link to a regular file is listed here, unlike in listPlainFiles(). The result is empty both
// for an empty folder and for one that cannot be listed; only the error text tells them apart.
std::vector<std::string> listRegularFiles(const fs::path& folder, std::string* error) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (error)
            *error = "cannot list " + folder.string() + ": " + ec.message();
        return names;
    }
    for (const auto& entry : it) {
        std::error_code fec;
        if (entry.is_regular_file(fec))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Counts without building names, so a large folder costs little. nullopt means that the folder
// could not be opened, 0 that it holds no files.
std::optional<int> countRegularFiles(const fs::path& folder, std::string* error) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        if (error)
            *error = "cannot list " + folder.string() + ": " +
                     std::error_code(errno, std::generic_category()).message();
        return std::nullopt;
    }
    int n = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_REG) {
            ++n;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // A link counts as the file it leads to, as the directory iterator's test does.
            struct stat st {};
            // The flag 0 makes fstatat() follow links. The truth value adds 1 or 0, so a link to a
            // folder or to nothing adds none.
            n += ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
    }
    ::closedir(dir);
    return n;
}

// Returns an empty string when there is nothing to object to. The path is first judged as written,
// then each folder on the way for being a link, and last the resolved paths.
std::string watchedFolderProblem(const fs::path& folder, const fs::path& root) {
    // For the root "/data", "/data/in" gives "in" and passes, while "/data2" gives "../data2" and
    // is refused. An empty result means that the two cannot be related, such as one absolute and
    // one relative path.
    const fs::path relative = folder.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return folder.string() + " lies outside the data root " + root.string();
    std::error_code ec;
    fs::path at = root;
    for (const auto& part : relative) {
        if (part == ".")
            continue;
        at /= part;
        const auto status = fs::symlink_status(at, ec);
        // A part that is missing or cannot be looked at is no problem of this kind, and nothing
        // below it can be examined.
        if (ec || status.type() == fs::file_type::not_found)
            return {};
        if (status.type() == fs::file_type::symlink)
            return at.string() + " is a symbolic link, not a folder of the data root";
    }
    // Bind mounts and the like: what the folder really is must still lie inside the root.
    const fs::path realRoot = fs::canonical(root, ec);
    const fs::path realFolder = ec ? fs::path() : fs::canonical(folder, ec);
    if (!ec) {
        const fs::path inside = realFolder.lexically_relative(realRoot);
        if (inside.empty() || *inside.begin() == "..")
            return folder.string() + " lies outside the data root " + root.string();
    }
    return {};
}

// Tells a problem once, not at every look: told_ stays set while the problem lasts and is cleared
// when the folder is usable again, so that a later problem is told anew.
bool WatchedFolder::usable(const std::function<void(const std::string&)>& tell) {
    const std::string problem = watchedFolderProblem(folder_, root_);
    if (problem.empty()) {
        told_ = false;
        return true;
    }
    if (!told_)
        tell(problem);
    told_ = true;
    return false;
}

// Makes one level only, so the parent must exist. A folder already there, or a link to one, counts
// as success and keeps its mode.
bool createFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0755) == 0) {
        // The umask took rights away (or would have given more): set them as meant.
        ::chmod(folder.c_str(), 0755);
        return true;
    }
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

// Returns an error only when writing is refused: a read-only file system or missing rights.
// Others, such as a folder that does not exist, give nullopt, so nullopt is no promise that a
// write will succeed.
std::optional<int> folderWriteError(const fs::path& folder) {
    if (::access(folder.c_str(), W_OK) == 0)
        return std::nullopt;
    // Kept at once, before another call can change errno.
    const int e = errno;
    if (e == EROFS || e == EACCES || e == EPERM)
        return e;
    return std::nullopt;
}

// The mask can only be read by setting it, so it is 0 between the two calls, and it belongs to the
// whole process. Call this before other threads create files.
void withholdWriteFromOthers() {
    const mode_t mask = ::umask(0);
    ::umask(mask | S_IWGRP | S_IWOTH);
}

// A link is no plain file, even if it leads to one; a missing path gives false.
bool isPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Not the reverse of isFolder(): for a missing path both are false. Links are followed.
bool isNonFolder(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

// The names are sorted since a folder's own order is arbitrary. Links go to `links` when it is
// given and are otherwise left out; the names are added to what it holds, and all of it is sorted.
std::vector<std::string> listPlainFiles(const fs::path& folder, std::string* error,
                                        std::vector<std::string>* links) {
    std::vector<std::string> names = listPlainFilesUnsorted(folder, error, links);
    std::sort(names.begin(), names.end());
    if (links)
        std::sort(links->begin(), links->end());
    return names;
}

std::vector<std::string> listPlainFilesUnsorted(const fs::path& folder, std::string* error,
                                                std::vector<std::string>* links) {
    std::vector<std::string> names;
    // Stays empty when no links are wanted, which forEachPlainFile() takes as leave to skip them.
    std::function<void(std::string_view)> toLinks;
    if (links)
        toLinks = [links](std::string_view name) { links->emplace_back(name); };
    forEachPlainFile(
        folder, [&names](std::string_view name) { names.emplace_back(name); }, toLinks, error);
    return names;
}

// `link` may be empty, `file` may not. The name passed points into the listing's buffer and holds
// only during the call, so a callback that keeps it must copy it.
bool forEachPlainFile(const fs::path& folder, const std::function<void(std::string_view)>& file,
                      const std::function<void(std::string_view)>& link, std::string* error) {
    return forEachEntry(
        folder,
        [&](std::string_view name, EntryType type) {
            if (type == EntryType::File)
                file(name);
            else if (type == EntryType::Link && link)
                link(name);
        },
        error);
}

namespace {

// The process's one inotify instance, shared by every folder watch of every thread. Its queue is
// read when a watch looks; what it told of is counted per watch descriptor.
class FolderEvents {
public:
    static FolderEvents& instance() {
        static auto* events = new FolderEvents; // never destroyed: watches may outlive statics
        return *events;
    }

    // A watch of the folder that `stamp` describes, on a file system whose changes this machine
    // hears of all (not a network share, where another machine's go untold); -1 when there is
    // none. The events and overflows told of so far go to `events` and `overflows`.
    int watch(const fs::path& folder, std::uint64_t& events, std::uint64_t& overflows) {
        struct statfs fsInfo {};
        if (::statfs(folder.c_str(), &fsInfo) != 0 || !localFileSystem(fsInfo.f_type))
            return -1;
        const std::lock_guard lock(mutex_);
        // Opened at the first watch. After a failure fd_ is -1, not -2, so it is not tried again
        // and every later watch is refused.
        if (fd_ == -2)
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            return -1;
        // For a folder already watched the kernel returns the same descriptor, which is why users
        // are counted.
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), kMask);
        if (wd < 0)
            return -1;
        // What waits in the queue is counted before the caller gets its starting numbers, so that
        // old events are not taken for new ones.
        drain();
        Watch& w = watches_[wd];
        ++w.users;
        events = w.events;
        overflows = overflows_;
        return wd;
    }

    // Each successful watch() needs one release(); the kernel's watch ends with the last user.
    void release(int wd) {
        const std::lock_guard lock(mutex_);
        const auto it = watches_.find(wd);
        if (it == watches_.end() || --it->second.users > 0)
            return;
        // A watch the kernel ended already makes this fail, harmlessly.
        ::inotify_rm_watch(fd_, wd);
        watches_.erase(it);
    }

    // True when nothing was told of the watch since `events` and `overflows`, which then take
    // what was told of until now.
    bool quiet(int wd, std::uint64_t& events, std::uint64_t& overflows) {
        const std::lock_guard lock(mutex_);
        drain();
        const auto it = watches_.find(wd);
        if (it == watches_.end())
            return false;
        // Counts are compared instead of clearing a flag because several users may share a watch.
        // If both hold 5 and an event makes it 6, the first to ask gets false and takes 6, and the
        // second still holds 5 and gets false as well. An overflow lost events of unknown folders,
        // so no watch is quiet after it.
        const bool nothing =
            !it->second.gone && it->second.events == events && overflows_ == overflows;
        events = it->second.events;
        overflows = overflows_;
        return nothing;
    }

    // Does not read the queue, so it answers as of the last drain().
    bool gone(int wd) {
        const std::lock_guard lock(mutex_);
        const auto it = watches_.find(wd);
        return it == watches_.end() || it->second.gone;
    }

private:
    // Entries made, removed or renamed; the folder's own attributes; the folder itself removed,
    // moved or unmounted.
    static constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                           IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

    static bool localFileSystem(decltype(statfs::f_type) type) {
        // The field's type and sign vary between platforms; as 32 unsigned bits, values such as
        // 0x9123683E compare equal on all of them.
        switch (static_cast<std::uint32_t>(type)) {
        case 0xEF53:     // ext2, ext3, ext4
        case 0x58465342: // xfs
        case 0x9123683E: // btrfs
        case 0x01021994: // tmpfs
        case 0xF2F52010: // f2fs
        case 0x794C7630: // overlay
        case 0x2FC12FC1: // zfs
        case 0x3153464A: // jfs
        case 0x52654973: // reiserfs
            return true;
        // An unlisted file system gets no watch, and FolderWatch then makes a stat at each look.
        default:
            return false;
        }
    }

    // Empties the kernel's queue into the counters. Call it with mutex_ held and fd_ open.
    void drain() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            // The descriptor does not block: an empty queue gives an error, which ends the loop.
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                inotify_event event{};
                std::memcpy(&event, buffer + at, sizeof event);
                // Events vary in length, as a name of event.len bytes may follow the fixed part;
                // the name itself is not needed here.
                at += static_cast<ssize_t>(sizeof event + event.len);
                if (event.mask & IN_Q_OVERFLOW) {
                    ++overflows_;
                    continue;
                }
                const auto it = watches_.find(event.wd);
                // An event queued before its watch was released has nobody to tell.
                if (it == watches_.end())
                    continue;
                ++it->second.events;
                // IN_IGNORED is the kernel's word that it has ended the watch; the others mean
                // that the path may no longer lead to this folder.
                if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                    it->second.gone = true;
            }
        }
    }

    struct Watch {
        int users = 0;
        // Only grows, and each user remembers the value it saw last.
        std::uint64_t events = 0;
        bool gone = false; // the folder was removed, moved or unmounted: it is watched afresh
    };
    std::mutex mutex_;
    int fd_ = -2; // -2 before the first watch, -1 when the kernel gave no instance
    std::uint64_t overflows_ = 0;
    std::unordered_map<int, Watch> watches_;
};

// At most nine looks in a row rest on the events alone; the tenth makes a stat again even when all
// is quiet.
constexpr int kLooksPerStat = 10;

} // namespace

FolderWatch::FolderWatch(fs::path folder, std::function<std::int64_t()> realNowNs,
                         std::int64_t settleNs)
    : folder_(std::move(folder)), realNowNs_(std::move(realNowNs)), settleNs_(settleNs) {
    // The real-time clock, because the folder's times compared with it are in real time too. A
    // caller may pass a clock of its own.
    if (!realNowNs_)
        realNowNs_ = [] {
            timespec ts{};
            ::clock_gettime(CLOCK_REALTIME, &ts);
            return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
        };
}

FolderWatch::~FolderWatch() {
    unwatch();
}

// The watch itself is not copied: a descriptor taken over without being counted as a user would be
// released once too often.
FolderWatch::FolderWatch(const FolderWatch& other)
    : folder_(other.folder_), realNowNs_(other.realNowNs_), settleNs_(other.settleNs_),
      last_(other.last_), trusted_(other.trusted_) {}

FolderWatch& FolderWatch::operator=(const FolderWatch& other) {
    if (this != &other) {
        // The old watch belongs to the old folder, so it goes before folder_ changes. The next
        // changed() asks for a new one.
        unwatch();
        folder_ = other.folder_;
        realNowNs_ = other.realNowNs_;
        settleNs_ = other.settleNs_;
        last_ = other.last_;
        trusted_ = other.trusted_;
    }
    return *this;
}

// May be called again without harm, as watch_ is -1 afterwards.
void FolderWatch::unwatch() {
    if (watch_ >= 0)
        FolderEvents::instance().release(watch_);
    watch_ = -1;
}

// Device and inode tell when another folder has taken the path, the two times when entries came or
// went. The change time cannot be set back by a program as the modify time can. A missing folder
// leaves the Stamp at its defaults.
FolderWatch::Stamp FolderWatch::stampNow() const {
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    Stamp now;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) == 0) {
        now.exists = true;
        now.device = static_cast<std::uint64_t>(st.st_dev);
        now.inode = static_cast<std::uint64_t>(st.st_ino);
        now.changeNs = ns(st.st_ctim);
        now.modifyNs = ns(st.st_mtim);
    }
    return now;
}

// True when the folder differs from the last look, or when the last stamp was too fresh to rely
// on. quiet() takes over the new counts even when it answers false, so the stat that follows must
// cover what they stood for.
bool FolderWatch::changed() {
    auto& events = FolderEvents::instance();
    // While the kernel tells of no change the folder is as the last look found it.
    Stamp now;
    if (watch_ >= 0 && ++looksSinceStat_ < kLooksPerStat &&
        events.quiet(watch_, seenEvents_, seenOverflows_)) {
        now = last_;
    } else {
        looksSinceStat_ = 0;
        // A folder that went is watched afresh; a watch starts before the stat, so that no
        // change between the two goes untold.
        if (watch_ >= 0 && events.gone(watch_))
            unwatch();
        // Whether the watch is older than this look. One made just now already belongs to the
        // folder found at the path.
        const bool watched = watch_ >= 0;
        if (!watched)
            watch_ = events.watch(folder_, seenEvents_, seenOverflows_);
        now = stampNow();
        if (!now.exists) {
            unwatch();
        } else if (watched && (now.device != last_.device || now.inode != last_.inode)) {
            // Another folder took the watched one's place: it is watched, and looked at, afresh.
            unwatch();
            watch_ = events.watch(folder_, seenEvents_, seenOverflows_);
            now = stampNow();
        }
    }
    // Two changes within one tick of the file system's clock leave the same stamp, so a fresh one
    // proves nothing. With 2 s to settle and a change at 10.0 s, the look at 11.0 gives true and
    // is not trusted, the one at 12.5 gives true again and is trusted, and the one at 13.0 gives
    // false.
    const bool same = trusted_ && now == last_;
    last_ = now;
    // A missing folder has no entries to miss: the next one to appear is another stamp. A time
    // ahead of the clock (the clock was set back) is not trusted until the clock passes it.
    trusted_ = !now.exists || realNowNs_() - std::max(now.changeNs, now.modifyNs) >= settleNs_;
    return !same;
}

// Device, inode, size, modify and change time, to be compared as a whole with an earlier stamp. A
// file replaced through a rename shows in the inode even if size and modify time are equal. All
// zeros mean that the file cannot be looked at.
std::array<std::int64_t, 5> fileChangeStamp(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace platform
