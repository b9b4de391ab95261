// A folder that turns read-only under a running program, for tests that start a built program
// and must see its writes there fail. Loaded with LD_PRELOAD; it stands in front of the C
// library's file calls. Root, whom permissions do not stop, is stopped all the same, and no
// privilege or mount is needed, so the test runs the same in any container.
//
//   KESTRANE_TEST_READONLY_FOLDER  the folder (absolute)
//   KESTRANE_TEST_READONLY_FROM    optional: the folder turns read-only once this file exists
//
// In the folder (not below it: its subfolders too), every call that would create, change,
// rename or delete a file fails with EROFS, as on a file system mounted read-only, and so does
// a question whether it could be written (access with W_OK); reading goes on as before.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// `path` made absolute (from `dirfd`, or the current folder) and without "." and "..".
std::string absolute(int dirfd, const char* path) {
    // Works on the text of the path alone: symbolic links are not followed and nothing has to
    // exist, so a file about to be created gets its full name too.
    std::string joined;
    if (path[0] == '/') {
        joined = path;
    } else {
        char base[4096];
        if (dirfd == AT_FDCWD) {
            // Without a current folder the result is empty. It then equals no absolute folder,
            // whose form is at least "/", so the call goes on to the C library.
            if (!::getcwd(base, sizeof base))
                return {};
        } else {
            char link[64];
            // The kernel shows each open descriptor as a link under /proc/self/fd, and the link's
            // target is the folder that `dirfd` stands for.
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            // readlink writes no terminating zero, so one byte of `base` is held back for the one
            // set below.
            const ssize_t n = ::readlink(link, base, sizeof base - 1);
            if (n < 0)
                return {};
            base[n] = '\0';
        }
        joined = std::string(base) + "/" + path;
    }
    // Collects the names between the slashes: "/data/./lib//../x" gives "data", then "lib", which
    // ".." takes off again, then "x", and so "/data/x".
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After a trailing slash `start` equals the size; substr still allows that and gives an empty
    // part, which is dropped, so "/data/" and "/data" come out the same.
    while (start <= joined.size()) {
        const std::size_t end = joined.find('/', start);
        const std::string part =
            joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            // ".." at the root stays at the root, as the kernel has it.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

// Asked afresh at each call, so the folder can turn read-only while the program runs. With no
// folder set, or a null path, nothing is refused and the real function gives its own answer.
bool readOnly(int dirfd, const char* path) {
    const char* folder = std::getenv("KESTRANE_TEST_READONLY_FOLDER");
    if (!folder || !*folder || !path)
        return false;
    if (const char* from = std::getenv("KESTRANE_TEST_READONLY_FROM")) {
        struct stat st {};
        // An empty value counts as no condition: the folder is then read-only from the start.
        // Otherwise a failing stat means the time has not come yet.
        if (*from && ::stat(from, &st) != 0)
            return false;
    }
    // Both names go through the same clean-up, so a trailing slash or a ".." in either does not
    // spoil the comparison.
    const std::string f = absolute(AT_FDCWD, folder);
    const std::string p = absolute(dirfd, path);
    // The folder itself counts as well as what lies in it. The slash after the prefix keeps out
    // neighbours: for "/data/lib", "/data/lib/a" has '/' at index 9 and matches, while
    // "/data/library" has 'r' there and does not.
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

// Sets errno only when it refuses. The wrappers return their failure value right after it, so that
// the caller finds EROFS there.
bool refuse(int dirfd, const char* path) {
    if (!readOnly(dirfd, path))
        return false;
    errno = EROFS;
    return true;
}

// O_RDONLY is no bit of its own, so the access mode is compared under its mask. O_CREAT and
// O_TRUNC count even with O_RDONLY, since they change the folder all the same. O_TMPFILE includes
// the bit of O_DIRECTORY and must match whole, or opening a folder to list it would count as
// writing.
bool writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND)) != 0 ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

// The caller passes a mode only with O_CREAT or O_TMPFILE; fetching one at other times would read
// an argument that is not there. The 0 given instead is ignored by the real open. va_start and
// va_end stay with the wrapper.
mode_t modeOf(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
}

// RTLD_NEXT looks behind this library in the search order; a plain lookup could find the wrapper
// itself and call it without end. `F` must be the exact pointer type of the function, as the cast
// checks nothing. Each wrapper keeps the result in a static, so the lookup is done once.
template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// One body for several names of the same shape: #name turns the name into the string looked up, so
// each wrapper goes on to its own namesake. The flags are tested first, which spares plain reads
// the work on the paths.
#define KESTRANE_OPEN(name)                                                                        \
    int name(const char* path, int flags, ...) {                                                   \
        va_list ap;                                                                                \
        va_start(ap, flags);                                                                       \
        const mode_t mode = modeOf(flags, ap);                                                     \
        va_end(ap);                                                                                \
        if (writes(flags) && refuse(AT_FDCWD, path))                                               \
            return -1;                                                                             \
        static auto real = next<int (*)(const char*, int, ...)>(#name);                            \
        return real(path, flags, mode);                                                            \
    }
// Both names are needed: a program built for 64-bit file offsets calls open64 where its source
// says open.
KESTRANE_OPEN(open)
KESTRANE_OPEN(open64)

#define KESTRANE_OPENAT(name)                                                                      \
    int name(int dirfd, const char* path, int flags, ...) {                                        \
        va_list ap;                                                                                \
        va_start(ap, flags);                                                                       \
        const mode_t mode = modeOf(flags, ap);                                                     \
        va_end(ap);                                                                                \
        if (writes(flags) && refuse(dirfd, path))                                                  \
            return -1;                                                                             \
        static auto real = next<int (*)(int, const char*, int, ...)>(#name);                       \
        return real(dirfd, path, flags, mode);                                                     \
    }
KESTRANE_OPENAT(openat)
KESTRANE_OPENAT(openat64)

int __open_2(const char* path, int flags) {
    // Programs built with _FORTIFY_SOURCE can reach open through this entry, which takes no mode.
    if (writes(flags) && refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, int)>("__open_2");
    return real(path, flags);
}
int __open64_2(const char* path, int flags) {
    if (writes(flags) && refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, int)>("__open64_2");
    return real(path, flags);
}

int creat(const char* path, mode_t mode) {
    // creat has no flags to look at: it always opens for writing and empties or creates the file.
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, mode_t)>("creat");
    return real(path, mode);
}
int creat64(const char* path, mode_t mode) {
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, mode_t)>("creat64");
    return real(path, mode);
}

// 'w' and 'a' create the file and '+' adds writing to "r", so "r" and "rb" pass while "r+" is
// refused. The C library's fopen opens the file internally and does not come through the open
// wrapper, hence a wrapper of its own.
#define KESTRANE_FOPEN(name)                                                                       \
    FILE* name(const char* path, const char* mode) {                                               \
        if (mode &&                                                                                \
            (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) &&        \
            refuse(AT_FDCWD, path))                                                                \
            return nullptr;                                                                        \
        static auto real = next<FILE* (*)(const char*, const char*)>(#name);                       \
        return real(path, mode);                                                                   \
    }
KESTRANE_FOPEN(fopen)
KESTRANE_FOPEN(fopen64)

#define KESTRANE_MKSTEMP(name)                                                                     \
    int name(char* tmpl) {                                                                         \
        if (refuse(AT_FDCWD, tmpl))                                                                \
            return -1;                                                                             \
        static auto real = next<int (*)(char*)>(#name);                                            \
        return real(tmpl);                                                                         \
    }
KESTRANE_MKSTEMP(mkstemp)
KESTRANE_MKSTEMP(mkstemp64)

#define KESTRANE_MKOSTEMP(name)                                                                    \
    int name(char* tmpl, int flags) {                                                              \
        if (refuse(AT_FDCWD, tmpl))                                                                \
            return -1;                                                                             \
        static auto real = next<int (*)(char*, int)>(#name);                                       \
        return real(tmpl, flags);                                                                  \
    }
KESTRANE_MKOSTEMP(mkostemp)
KESTRANE_MKOSTEMP(mkostemp64)
KESTRANE_MKOSTEMP(mkstemps)
KESTRANE_MKOSTEMP(mkstemps64)

int rename(const char* from, const char* to) noexcept {
    // Either end is enough: moving a file out takes an entry from the folder, moving one in adds
    // an entry.
    if (refuse(AT_FDCWD, from) || refuse(AT_FDCWD, to))
        return -1;
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}
int renameat(int fromfd, const char* from, int tofd, const char* to) noexcept {
    // Each name is resolved against its own descriptor; the two may stand for different folders.
    if (refuse(fromfd, from) || refuse(tofd, to))
        return -1;
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromfd, from, tofd, to);
}
int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) noexcept {
    // The refusal comes before the flags matter, so a no-replace rename onto an existing name in
    // the folder gives EROFS, not EEXIST.
    if (refuse(fromfd, from) || refuse(tofd, to))
        return -1;
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromfd, from, tofd, to, flags);
}

int unlink(const char* path) noexcept {
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}
int unlinkat(int dirfd, const char* path, int flags) noexcept {
    // With AT_REMOVEDIR in `flags` this removes a folder, otherwise a file; both are refused
    // alike.
    if (refuse(dirfd, path))
        return -1;
    static auto real = next<int (*)(int, const char*, int)>("unlinkat");
    return real(dirfd, path, flags);
}
int remove(const char* path) noexcept {
    // The C library's remove does its unlink or rmdir internally, so the wrappers for those two
    // would not see it.
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*)>("remove");
    return real(path);
}
int rmdir(const char* path) noexcept {
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*)>("rmdir");
    return real(path);
}
int link(const char* from, const char* to) noexcept {
    // Only the new name is checked, as that is the entry to be made; a file in the folder may
    // still be linked from elsewhere.
    if (refuse(AT_FDCWD, to))
        return -1;
    static auto real = next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}
int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) noexcept {
    if (refuse(tofd, to))
        return -1;
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromfd, from, tofd, to, flags);
}
int symlink(const char* target, const char* path) noexcept {
    // `target` is merely the text stored in the link, so where it points does not matter, only
    // where the link is made.
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, const char*)>("symlink");
    return real(target, path);
}
int mkdir(const char* path, mode_t mode) noexcept {
    // Asked before the real call, so a subfolder that already exists also gives EROFS here.
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}
int mkdirat(int dirfd, const char* path, mode_t mode) noexcept {
    // With `dirfd` open on "/data/lib" and the path "new", the name checked is "/data/lib/new".
    if (refuse(dirfd, path))
        return -1;
    static auto real = next<int (*)(int, const char*, mode_t)>("mkdirat");
    return real(dirfd, path, mode);
}
int chmod(const char* path, mode_t mode) noexcept {
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, mode_t)>("chmod");
    return real(path, mode);
}
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) noexcept {
    if (refuse(dirfd, path))
        return -1;
    static auto real = next<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return real(dirfd, path, mode, flags);
}
int access(const char* path, int mode) noexcept {
    // W_OK is one bit of the mode: R_OK | W_OK is refused, while R_OK or F_OK alone gets the real
    // answer.
    if ((mode & W_OK) && refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, int)>("access");
    return real(path, mode);
}
int faccessat(int dirfd, const char* path, int mode, int flags) noexcept {
    if ((mode & W_OK) && refuse(dirfd, path))
        return -1;
    static auto real = next<int (*)(int, const char*, int, int)>("faccessat");
    return real(dirfd, path, mode, flags);
}
int euidaccess(const char* path, int mode) noexcept {
    if ((mode & W_OK) && refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, int)>("euidaccess");
    return real(path, mode);
}

int truncate(const char* path, off_t length) noexcept {
    // Shortens or extends a file by its name, with no open whose flags could give the write away.
    if (refuse(AT_FDCWD, path))
        return -1;
    static auto real = next<int (*)(const char*, off_t)>("truncate");
    return real(path, length);
}

// The rename that must not replace goes to the kernel through syscall().
long syscall(long number, ...) noexcept {
    va_list ap;
    va_start(ap, number);
    // The wrapper cannot tell how many arguments were passed. A Linux system call takes at most
    // six, so six are fetched and handed on, and the kernel ignores those the call does not use.
    long a[6];
    for (long& v : a)
        v = va_arg(ap, long);
    va_end(ap);
    // The arguments of renameat2 come in the order old descriptor, old path, new descriptor, new
    // path, then flags. The cast to int gives AT_FDCWD back its negative value for the comparison
    // in absolute(). Other call numbers pass unchecked.
    if (number == SYS_renameat2 &&
        (refuse(static_cast<int>(a[0]), reinterpret_cast<const char*>(a[1])) ||
         refuse(static_cast<int>(a[2]), reinterpret_cast<const char*>(a[3]))))
        return -1;
    static auto real = next<long (*)(long, ...)>("syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

} // extern "C"
