#include "common/Id3Tag.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

std::string_view asChars(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A whole number in decimal figures, an optional sign in front; leading and trailing blanks
// are allowed. nullopt for anything else (also for a number too large for 32 bits).
std::optional<int> wholeNumber(std::string_view text) {
    text = trimLowBytes(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string twoFigures(int n) {
    std::string s = std::to_string(n);
    return n < 10 ? "0" + s : s;
}

std::string fileNameOnly(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// UTF-16 text of an ID3v2 frame (byte order from its BOM, big-endian without one) to UTF-8,
// ending at the first zero character. Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(ByteView bytes, bool bigEndian) {
    std::size_t i = 0;
    if (bytes.size() >= 2) {
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            bigEndian = false;
            i = 2;
        } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            bigEndian = true;
            i = 2;
        }
    }
    const auto unit = [&](std::size_t k) -> char32_t {
        return bigEndian ? (char32_t(bytes[k]) << 8) | bytes[k + 1]
                         : (char32_t(bytes[k + 1]) << 8) | bytes[k];
    };
    std::string out;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp == 0)
            break;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        platform::appendUtf8(out, cp < 32 ? U' ' : cp);
    }
    return platform::trim(out);
}

// The text of an ID3v2 text frame: the encoding byte, then Windows-1252/Latin-1, UTF-16 with
// BOM, UTF-16 big-endian or UTF-8. Two-byte texts are converted, so no zero byte of theirs
// reaches a title or a file name.
std::string frameText(ByteView data) {
    if (data.empty())
        return {};
    switch (data[0]) {
    case 1:
        return utf16ToUtf8(data.subspan(1), false);
    case 2:
        return utf16ToUtf8(data.subspan(1), true);
    case 0:
    case 3: {
        // A text ends at its first zero byte (the terminator some writers add).
        auto text = asChars(data.subspan(1));
        text = text.substr(0, text.find('\0'));
        return tagText(text);
    }
    default:
        return tagText(data);
    }
}

// The ID3v2 size rule as the station reads it: b1 × 2097152 + b2 × 16384 + b3 × 128 + b4.
std::uint64_t id3v2Size(ByteView bytes, std::size_t pos) {
    return std::uint64_t(bytes[pos]) * 2097152 + std::uint64_t(bytes[pos + 1]) * 16384 +
           std::uint64_t(bytes[pos + 2]) * 128 + std::uint64_t(bytes[pos + 3]);
}

// Whole-file fields: at most `width` bytes of the text in Windows-1252, padded with blanks.
void putField(unsigned char* out, std::string_view utf8, std::size_t width) {
    const std::string cp = platform::utf8ToCp1252(utf8);
    std::memset(out, ' ', width);
    std::memcpy(out, cp.data(), std::min(width, cp.size()));
}

} // namespace

std::optional<std::size_t> locateId3v1(ByteView tail) {
    const std::size_t n = tail.size();
    if (n >= kId3v1Size && matchAt(tail, n - kId3v1Size, "TAG"))
        return n - kId3v1Size;
    if (n >= kVelmoraFooterSize + kId3v1Size && matchAt(tail, n - kVelmoraFooterSize, "VLMR") &&
        matchAt(tail, n - kVelmoraFooterSize - kId3v1Size, "TAG"))
        return n - kVelmoraFooterSize - kId3v1Size;
    return std::nullopt;
}

std::optional<ID3TagRecord> parseId3v1(ByteView tag) {
    if (tag.size() < kId3v1Size || !matchAt(tag, 0, "TAG"))
        return std::nullopt;
    ID3TagRecord r;
    r.title = tagText(tag.subspan(3, 30));
    r.artist = tagText(tag.subspan(33, 30));
    r.album = tagText(tag.subspan(63, 30));
    r.year = tagText(tag.subspan(93, 4));
    r.genre = tagText(tag.subspan(127, 1));
    if (tag[125] == '0') {
        r.comment = tagText(tag.subspan(97, 28));
        const int track = tag[126];
        r.track = (track >= 1 && track <= 99) ? twoFigures(track) : "00";
    } else {
        // ID3v1.1 and plain ID3v1: a 30-character comment, kept to the record's 28.
        r.comment = tagText(tag.subspan(97, 30));
        r.track = "00";
    }
    return r;
}

std::optional<ID3TagRecord> readId3v1(ByteView tail, std::string_view fileName) {
    const auto at = locateId3v1(tail);
    if (!at)
        return std::nullopt;
    auto tag = parseId3v1(tail.subspan(*at, kId3v1Size));
    if (tag && tag->track == "00")
        tag->track = Extracttrackno(fileName);
    return tag;
}

void applyId3v2Frames(ByteView head, ID3TagRecord& record) {
    head = sliceClipped(head, 0, kTagBufferSize);
    if (head.size() < 10 || !matchAt(head, 0, "ID3"))
        return;
    const std::uint64_t tagSize = id3v2Size(head, 6) + 10;
    if (tagSize < 5)
        return;
    const std::uint64_t lastStart = tagSize - 5;
    // Every occurrence replaces what an earlier one gave, so only the last of each identifier
    // is read; a head full of identifiers then costs one pass, not one per occurrence.
    static constexpr std::string_view kIds[4] = {"TALB", "TIT2", "TPE1", "TRCK"};
    std::optional<std::size_t> last[4];
    for (std::size_t p = 0; p <= lastStart && p + 4 <= head.size(); ++p)
        for (int k = 0; k < 4; ++k)
            if (matchAt(head, p, kIds[k]))
                last[k] = p;
    for (int k = 0; k < 4; ++k) {
        if (!last[k])
            continue;
        const std::size_t p = *last[k];
        // A frame whose size bytes lie beyond the bytes read has no readable text.
        const std::uint64_t frameSize = p + 8 <= head.size() ? id3v2Size(head, p + 4) : 0;
        const ByteView data = sliceClipped(
            head, p + 10,
            static_cast<std::size_t>(std::min<std::uint64_t>(frameSize, kTagBufferSize)));
        std::string text = frameText(data);
        switch (k) {
        case 0:
            record.album = text;
            break;
        case 1:
            record.title = text;
            break;
        case 2:
            record.artist = text;
            break;
        default:
            record.track = "00";
            text = text.substr(0, text.find('/'));
            if (const auto n = wholeNumber(text); n && *n >= 0)
                record.track = *n > 99 ? "99" : twoFigures(*n);
            break;
        }
    }
}

std::string Extracttrackno(std::string_view fileName) {
    const std::string name = fileNameOnly(fileName);
    const std::size_t chars = platform::utf8Length(name);
    if (chars <= 4)
        return "00";
    const std::string rest = platform::cutChars(name, chars - 4);
    if (rest.find('-') == std::string::npos)
        return "00";
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t dash = rest.find('-', start);
        const std::size_t end = dash == std::string::npos ? rest.size() : dash;
        const std::string_view seg =
            trimLowBytes(std::string_view(rest).substr(start, end - start));
        const auto figure = [](char c) { return c >= '0' && c <= '9'; };
        if (seg.size() == 1 && figure(seg[0]))
            return "0" + std::string(seg);
        // Two figures only: a sign or a hex prefix is no track number.
        if (seg.size() == 2 && figure(seg[0]) && figure(seg[1]))
            return std::string(seg);
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    return "00";
}

void appendId3v1Listing(std::vector<std::string>& list, const ID3TagRecord& tag) {
    if (!list.empty())
        list.emplace_back();
    list.emplace_back("ID3V1 Tag Data");
    list.push_back("  CD-      " + tag.album.str());
    list.push_back("  Artist-  " + tag.artist.str());
    list.push_back("  Title-   " + tag.title.str());
    list.push_back("  Trk #-   " + tag.track.str());
    list.push_back("  Genre-   " + tag.genre.str());
    list.push_back("  Year-    " + tag.year.str());
    list.push_back("  Comment- " + tag.comment.str());
}

ID3TagRecord GetID3V1Data(const std::filesystem::path& file, std::vector<std::string>* list) {
    const std::string name = platform::trim(file.string());
    if (name.empty())
        return {};
    const auto size = fileSizeOf(name);
    if (!size || *size < kId3v1Size)
        return {};
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(*size, kVelmoraFooterSize + kId3v1Size));
    const auto tail = readFileWindow(name, *size - want, want);
    if (!tail)
        return {};
    auto tag = readId3v1(bytesOf(*tail), name);
    if (!tag)
        return {};
    if (list)
        appendId3v1Listing(*list, *tag);
    return *tag;
}

ID3TagRecord GetID3V1Data(const HeadAndTail& buffers, std::vector<std::string>* list) {
    auto tag = readId3v1(buffers.tailView(), "");
    if (!tag)
        return {};
    if (list)
        appendId3v1Listing(*list, *tag);
    return *tag;
}

ID3TagRecord GetID3Data(const std::filesystem::path& file) {
    ID3TagRecord tag = GetID3V1Data(file, nullptr);
    if (const auto head = readFileWindow(platform::trim(file.string()), 0, kTagBufferSize))
        applyId3v2Frames(bytesOf(*head), tag);
    return tag;
}

std::array<unsigned char, kId3v1Size> buildId3v1Tag(const ID3TagRecord& tag) {
    std::array<unsigned char, kId3v1Size> out{};
    std::memcpy(out.data(), "TAG", 3);
    putField(out.data() + 3, tag.title, 30);
    putField(out.data() + 33, tag.artist, 30);
    putField(out.data() + 63, tag.album, 30);
    putField(out.data() + 93, tag.year, 4);
    putField(out.data() + 97, tag.comment, 28);
    out[125] = '0';
    const auto track = wholeNumber(tag.track.str());
    out[126] = track ? static_cast<unsigned char>(*track & 0xFF) : static_cast<unsigned char>('E');
    putField(out.data() + 127, tag.genre, 1);
    return out;
}

namespace {

class WritableFile {
public:
    explicit WritableFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~WritableFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool preadAll(int fd, unsigned char* buf, std::size_t n, off_t at) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buf + got, n - got, at + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

bool pwriteAll(int fd, const unsigned char* buf, std::size_t n, off_t at) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pwrite(fd, buf + done, n - done, at + static_cast<off_t>(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
}

bool fail(std::string* error, std::string what) {
    if (error)
        *error = what + ": " + std::strerror(errno ? errno : EIO);
    return false;
}

} // namespace

bool BlockWriteID3Tag(const std::filesystem::path& file, const ID3TagRecord& tag,
                      std::string* error) {
    const std::filesystem::path path = platform::trim(file.string());
    const auto bytes = buildId3v1Tag(tag);
    WritableFile f(path);
    if (f.fd() < 0)
        return fail(error, "cannot open " + path.string() + " for writing");
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, "cannot read the size of " + path.string());
    const auto size = static_cast<std::uint64_t>(st.st_size);

    // The old end of the file decides where the tag goes. When it cannot be read nothing is
    // written: appending on a failed read would leave the file with two tags.
    const std::size_t endLen =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kVelmoraFooterSize + kId3v1Size));
    std::vector<unsigned char> end(endLen);
    if (endLen > 0 && !preadAll(f.fd(), end.data(), endLen, static_cast<off_t>(size - endLen)))
        return fail(error, "cannot read the end of " + path.string());
    const ByteView endView(end.data(), end.size());

    if (const auto at = locateId3v1(endView)) {
        // The old tag's 128 bytes are replaced where they stand; the audio is not touched.
        const off_t offset = static_cast<off_t>(size - endLen + *at);
        if (!pwriteAll(f.fd(), bytes.data(), bytes.size(), offset) || ::fsync(f.fd()) != 0)
            return fail(error, "cannot write the tag of " + path.string());
        return true;
    }

    if (endLen >= kVelmoraFooterSize && matchAt(endView, endLen - kVelmoraFooterSize, "VLMR")) {
        // Appending after the trailer tag would hide it; the tag goes in front of it. That moves
        // the trailer, so the whole file is rewritten atomically (old file kept until the new one
        // is in place).
        const auto whole = platform::readFile(path);
        if (!whole || whole->size() != size)
            return fail(error, "cannot read " + path.string());
        std::string out;
        out.reserve(whole->size() + kId3v1Size);
        out.append(*whole, 0, whole->size() - kVelmoraFooterSize);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        out.append(*whole, whole->size() - kVelmoraFooterSize, kVelmoraFooterSize);
        return platform::atomicWrite(path, out, error);
    }

    // Appended: a write that fails part way is cut off again, so no half tag stays behind.
    if (!pwriteAll(f.fd(), bytes.data(), bytes.size(), static_cast<off_t>(size)) ||
        ::fsync(f.fd()) != 0) {
        const int saved = errno;
        if (::ftruncate(f.fd(), static_cast<off_t>(size)) == 0)
            ::fsync(f.fd());
        errno = saved;
        return fail(error, "cannot append the tag to " + path.string());
    }
    return true;
}

std::string cartNumberForMusicLog(std::string_view fileName) {
    const std::string name = fileNameOnly(fileName);
    std::string cart;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '+' || name.size() - i - 1 == 3)
            break;
        cart.push_back(name[i]);
    }
    return platform::cutChars(platform::toUtf8Lenient(trimLowBytes(cart)), 8);
}

id3v1datarecord readMusicLogId3v1(std::string_view fileName, ByteView window) {
    id3v1datarecord r;
    r.cartNumber = cartNumberForMusicLog(fileName);
    std::optional<std::size_t> at = locateId3v1(window);
    if (!at) {
        for (std::size_t p = 0; p + kId3v1Size <= window.size(); ++p) {
            if (matchAt(window, p, "TAG")) {
                at = p;
                break;
            }
        }
    }
    if (!at)
        return r;
    const auto tag = parseId3v1(window.subspan(*at, kId3v1Size));
    if (!tag)
        return r;
    r.title = tag->title;
    r.artist = tag->artist;
    r.album = platform::cutChars(tagText(window.subspan(*at + 63, 25)), 25);
    r.year = tag->year;
    r.genre = tag->genre;
    r.comment = tag->comment;
    r.track = tag->track;
    return r;
}

void GetID3V1Data(const std::filesystem::path& file, id3v1datarecord& out) {
    const std::string name = platform::trim(file.string());
    out = id3v1datarecord{};
    out.cartNumber = cartNumberForMusicLog(name);
    if (name.empty())
        return;
    const auto size = fileSizeOf(name);
    if (!size)
        return;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(*size, kTagBufferSize));
    const auto window = readFileWindow(name, *size - want, want);
    if (!window)
        return;
    out = readMusicLogId3v1(name, bytesOf(*window));
}

} // namespace common
