#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Byte-level helpers shared by the tag readers. Every reader is a pure function over a span of
// bytes; these helpers never read outside the span they are given, whatever a length field in
// the data claims.
namespace common {

using ByteView = std::span<const unsigned char>;

inline ByteView bytesOf(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// The bytes [pos, pos + len) clipped to the view (empty when pos lies beyond it).
ByteView sliceClipped(ByteView bytes, std::size_t pos, std::size_t len);

// True when `word` stands at `pos` (exact case) and lies wholly inside the view.
bool matchAt(ByteView bytes, std::size_t pos, std::string_view word);
// As matchAt, without regard to ASCII letter case.
bool matchAtIgnoreCase(ByteView bytes, std::size_t pos, std::string_view word);

// 32-bit little-endian value at `pos`; nullopt when the four bytes do not lie in the view.
std::optional<std::uint32_t> le32At(ByteView bytes, std::size_t pos);

// Removes leading and trailing bytes of codes 0 to 32 (blanks, zero bytes, control bytes).
std::string_view trimLowBytes(std::string_view bytes);

// Tag text as stored (single-byte Windows-1252, or UTF-8 from newer writers) to UTF-8, trimmed
// of codes 0 to 32 at both ends. Control characters inside become blanks (line breaks and tabs
// stay when `multiLine`), so a tag text never carries a zero byte into a file name or a log line.
std::string tagText(ByteView bytes, bool multiLine = false);
std::string tagText(std::string_view bytes, bool multiLine = false);

// Files are read through fixed windows only; the fault of one read is that read's "nothing".
std::optional<std::uint64_t> fileSizeOf(const std::filesystem::path& path);
// Up to `length` bytes from `offset` (fewer at the end of the file); nullopt when the file
// cannot be opened or read.
std::optional<std::string> readFileWindow(const std::filesystem::path& path, std::uint64_t offset,
                                          std::size_t length);
// The last `length` bytes; nullopt when the file is shorter than that (a reader that seeks
// to size - length fails on a shorter file) or cannot be read.
std::optional<std::string> readLastBytes(const std::filesystem::path& path, std::size_t length);

// Random access to the bytes of one file or one buffer, for readers that walk a structure
// through the file instead of reading a fixed window (the audio length, the ID3v2 frames).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Up to `n` bytes from `offset`; the count read, 0 at the end, -1 on an error.
    virtual long long read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(ByteView bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    long long read(std::uint64_t offset, void* buffer, std::size_t n) override;

private:
    ByteView bytes_;
};

// A regular file opened read-only; ok() is false when it cannot be opened or is no regular file.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(const std::filesystem::path& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    long long read(std::uint64_t offset, void* buffer, std::size_t n) override;

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Exactly `n` bytes from `offset`; false when fewer could be read.
bool readExact(ByteSource& source, std::uint64_t offset, unsigned char* out, std::size_t n);

inline constexpr std::size_t kTagBufferSize = 8192;

// The head and tail buffers the Library Manager's tag readers share: the first and the last
// 8192 bytes of the file examined last, zero where nothing was read, and that file's size.
struct HeadAndTail {
    std::array<unsigned char, kTagBufferSize> head{};
    std::array<unsigned char, kTagBufferSize> tail{};
    std::uint64_t size = 0;

    ByteView headView() const { return {head.data(), head.size()}; }
    ByteView tailView() const { return {tail.data(), tail.size()}; }
};

// Fills both buffers: the head with the first 8192 bytes (fewer when the file is shorter), the
// tail with the last 8192 bytes; a file shorter than 8192 bytes leaves the tail all zero.
// A file that cannot be read leaves both zero.
HeadAndTail LoadHeaderAndFooter(const std::filesystem::path& path);

} // namespace common
