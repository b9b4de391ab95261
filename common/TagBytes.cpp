/*
 * Bounds-checked access to raw tag bytes, in memory and on disk, plus the cleaning of tag text for
 * display. Files can be read in two ways: through a byte source that stays open and is read piece
 * by piece, with `readExact` on top for callers that need a full count, or through helpers that
 * open the file for one call. Both accept regular files only and read at explicit offsets, so no
 * read depends on where the previous one ended.
 */
#include "common/TagBytes.h"

#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

ByteView sliceClipped(ByteView bytes, std::size_t pos, std::size_t len) {
    if (pos >= bytes.size())
        return {};
    // The length is capped by what remains, not by comparing `pos + len`, which could overflow. Of
    // 10 bytes, position 8 and length 5 give the last 2.
    return bytes.subspan(pos, std::min(len, bytes.size() - pos));
}

bool matchAt(ByteView bytes, std::size_t pos, std::string_view word) {
    // The position is tested first because the unsigned subtraction would wrap for one past the
    // end. An empty word matches anywhere up to and including the end.
    if (pos > bytes.size() || bytes.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (bytes[pos + i] != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

bool matchAtIgnoreCase(ByteView bytes, std::size_t pos, std::string_view word) {
    if (pos > bytes.size() || bytes.size() - pos < word.size())
        return false;
    // Folds ASCII letters only, whatever the locale; bytes from 128 up must be equal.
    const auto lower = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
    };
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(bytes[pos + i]) != lower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

std::optional<std::uint32_t> le32At(ByteView bytes, std::size_t pos) {
    if (pos > bytes.size() || bytes.size() - pos < 4)
        return std::nullopt;
    // Lowest byte first: 10 02 00 00 (hex) gives 0x210 = 528. The casts keep the shift by 24 out
    // of the sign bit of an `int`.
    return static_cast<std::uint32_t>(bytes[pos]) |
           (static_cast<std::uint32_t>(bytes[pos + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[pos + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[pos + 3]) << 24);
}

std::string_view trimLowBytes(std::string_view bytes) {
    std::size_t b = 0;
    std::size_t e = bytes.size();
    // The cast matters where `char` is signed: a byte such as 0xE9 would be negative and be
    // trimmed as if it were a blank.
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 32)
        --e;
    return bytes.substr(b, e - b);
}

// Control characters become blanks, so "A", a zero byte and "B" give "A B"; with `multiLine`,
// carriage return, line feed and tab are kept. Conversion to UTF-8 comes last, on the cleaned
// bytes.
std::string tagText(std::string_view bytes, bool multiLine) {
    std::string clean;
    for (const char c : trimLowBytes(bytes)) {
        const auto u = static_cast<unsigned char>(c);
        const bool lineBreak = c == '\r' || c == '\n' || c == '\t';
        clean.push_back((u < 32 || u == 127) && !(multiLine && lineBreak) ? ' ' : c);
    }
    // The second trim is needed because byte 127 passes the first one and only becomes a blank in
    // the loop.
    return platform::toUtf8Lenient(trimLowBytes(clean));
}

std::string tagText(ByteView bytes, bool multiLine) {
    return tagText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   multiLine);
}

// Follows the convention of `pread`: a short count near the end and 0 from the end on. The offset
// test also keeps the subtraction below from wrapping.
long long MemoryByteSource::read(std::uint64_t offset, void* buffer, std::size_t n) {
    if (offset >= bytes_.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, count);
    return static_cast<long long>(count);
}

// Anything but a regular file is closed again and leaves `fd_` at -1, the one mark of failure that
// `read` and the destructor look at.
FileByteSource::FileByteSource(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        size_ = static_cast<std::uint64_t>(st.st_size);
    } else if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileByteSource::~FileByteSource() {
    if (fd_ >= 0)
        ::close(fd_);
}

long long FileByteSource::read(std::uint64_t offset, void* buffer, std::size_t n) {
    if (fd_ < 0)
        return -1;
    // A read interrupted by a signal is repeated; other errors go back as -1. Fewer bytes than
    // asked is a valid answer, which `readExact` deals with.
    for (;;) {
        const ssize_t r = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Repeats short reads until `n` bytes have arrived. The end of the data and an error both give
// false, and `out` may then be partly filled. Asking for 0 bytes succeeds without a read.
bool readExact(ByteSource& source, std::uint64_t offset, unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const long long r = source.read(offset + got, out + got, n - got);
        if (r <= 0)
            return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

namespace {

// Holds a descriptor for the length of one call. Copying is barred because two copies would close
// the same descriptor.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::optional<std::uint64_t> size() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        return static_cast<std::uint64_t>(st.st_size);
    }
    // Returns fewer bytes than `length` when the file ends early and nothing only on a read error,
    // so callers that need the full length must check it.
    std::optional<std::string> read(std::uint64_t offset, std::size_t length) const {
        std::string out(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n =
                ::pread(fd_, out.data() + got, length - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return std::nullopt;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // Cuts off the zero bytes the text was filled with beyond what was read.
        out.resize(got);
        return out;
    }

private:
    int fd_;
};

} // namespace

std::optional<std::uint64_t> fileSizeOf(const std::filesystem::path& path) {
    ReadOnlyFile f(path);
    if (!f.ok())
        return std::nullopt;
    return f.size();
}

std::optional<std::string> readFileWindow(const std::filesystem::path& path, std::uint64_t offset,
                                          std::size_t length) {
    ReadOnlyFile f(path);
    // Asking for the size also turns away folders and devices. A window beyond the end of a
    // regular file is no failure and gives an empty text.
    if (!f.ok() || !f.size())
        return std::nullopt;
    return f.read(offset, length);
}

std::optional<std::string> readLastBytes(const std::filesystem::path& path, std::size_t length) {
    ReadOnlyFile f(path);
    if (!f.ok())
        return std::nullopt;
    const auto size = f.size();
    // A file shorter than `length` is refused, not returned in part; the test also keeps the
    // offset below from wrapping. A file of 1000 bytes with length 128 is read from 872.
    if (!size || *size < length)
        return std::nullopt;
    auto bytes = f.read(*size - length, length);
    // The file may have shrunk since its size was taken.
    if (!bytes || bytes->size() != length)
        return std::nullopt;
    return bytes;
}

// Failures are not reported as such: whatever could not be read keeps the contents of a fresh
// `HeadAndTail`. A short file fills only the front of the head.
HeadAndTail LoadHeaderAndFooter(const std::filesystem::path& path) {
    HeadAndTail buffers;
    ReadOnlyFile f(path);
    if (!f.ok())
        return buffers;
    const auto size = f.size();
    if (!size)
        return buffers;
    buffers.size = *size;
    if (const auto head = f.read(0, kTagBufferSize))
        std::copy(head->begin(), head->end(), buffers.head.begin());
    // A smaller file gets no tail at all, and one of exactly the buffer's size has the same bytes
    // in both. The tail is copied only when complete, so that its last byte is the file's last.
    if (*size >= kTagBufferSize) {
        const auto tail = f.read(*size - kTagBufferSize, kTagBufferSize);
        if (tail && tail->size() == kTagBufferSize)
            std::copy(tail->begin(), tail->end(), buffers.tail.begin());
    }
    return buffers;
}

} // namespace common
