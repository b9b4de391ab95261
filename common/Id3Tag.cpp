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

// ID3v2 sizes: the tag's (and version 2.4's frame sizes) in four 7-bit figures, version 2.3's
// frame sizes as a plain 32-bit big-endian number.
std::uint32_t synchsafe32(const unsigned char* b) {
    return (std::uint32_t(b[0] & 0x7F) << 21) | (std::uint32_t(b[1] & 0x7F) << 14) |
           (std::uint32_t(b[2] & 0x7F) << 7) | std::uint32_t(b[3] & 0x7F);
}

std::uint32_t be32(const unsigned char* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}

// The bytes of one text frame looked at: far more than the 30 characters a field keeps.
constexpr std::size_t kTextFrameBytes = kTagBufferSize;
// An unsynchronised version 2.3 tag is restored in memory before its frames can be found; larger
// ones (cover art of several megabytes) are read only this far.
constexpr std::size_t kUnsynchronisedTagBytes = 1 << 20;

// Unsynchronisation put a zero byte after every 0xFF that could be taken for a frame sync; every
// 0xFF 0x00 becomes 0xFF again.
std::string resynchronised(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() &&
            bytes[i + 1] == '\0')
            ++i;
    }
    return out;
}

bool frameIdChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isFrameId(const unsigned char* id) {
    return frameIdChar(id[0]) && frameIdChar(id[1]) && frameIdChar(id[2]) && frameIdChar(id[3]);
}

// Whether the frames may go on at `at`: the tag's end, padding, or another frame's header.
bool frameBoundary(ByteSource& tag, std::uint64_t at, std::uint64_t end) {
    if (at >= end)
        return at == end;
    unsigned char id[4] = {};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(4, end - at));
    if (!readExact(tag, at, id, n))
        return false;
    return id[0] == 0 || (n == 4 && isFrameId(id));
}

// A version 2.4 frame size. Some writers put plain 32-bit sizes into version 2.4 tags; where the
// 7-bit reading does not lead to the next frame and the plain one does, the plain one is meant.
std::uint64_t v24FrameSize(ByteSource& tag, std::uint64_t at, const unsigned char* sizeBytes,
                           std::uint64_t end) {
    const std::uint32_t plain = be32(sizeBytes);
    if (plain & 0x80808080u)
        return plain; // no 7-bit figures: a plain size
    const std::uint32_t safe = synchsafe32(sizeBytes);
    if (safe == plain || frameBoundary(tag, at + 10 + safe, end))
        return safe;
    return frameBoundary(tag, at + 10 + plain, end) ? plain : safe;
}

enum class TextFrame { None, Album, Title, Artist, Track };

TextFrame textFrameOf(const unsigned char* id) {
    const std::string_view name(reinterpret_cast<const char*>(id), 4);
    if (name == "TALB")
        return TextFrame::Album;
    if (name == "TIT2")
        return TextFrame::Title;
    if (name == "TPE1")
        return TextFrame::Artist;
    if (name == "TRCK")
        return TextFrame::Track;
    return TextFrame::None;
}

void applyTextFrame(TextFrame frame, ByteView data, ID3TagRecord& record) {
    std::string text = frameText(data);
    switch (frame) {
    case TextFrame::Album:
        record.album = text;
        break;
    case TextFrame::Title:
        record.title = text;
        break;
    case TextFrame::Artist:
        record.artist = text;
        break;
    case TextFrame::Track:
        record.track = "00";
        text = text.substr(0, text.find('/'));
        if (const auto n = wholeNumber(text); n && *n >= 0)
            record.track = *n > 99 ? "99" : twoFigures(*n);
        break;
    case TextFrame::None:
        break;
    }
}

// Walks the frames in [at, end) of `tag` from header to header. Only top-level frames are
// looked at: a frame inside a chapter, or an identifier inside another frame's text, is data.
// The walk stops at padding, at bytes that are no frame header, and at a frame that runs past
// the tag's end (whose bytes inside the tag are still read: a tag cut short by a damaged file).
void walkFrames(ByteSource& tag, std::uint64_t at, std::uint64_t end, int version,
                bool allUnsynchronised, ID3TagRecord& record) {
    while (at + 10 <= end) {
        unsigned char h[10];
        if (!readExact(tag, at, h, sizeof h) || !isFrameId(h))
            return;
        const std::uint64_t size = version == 4 ? v24FrameSize(tag, at, h + 4, end) : be32(h + 4);
        const std::uint64_t body = at + 10;
        const std::uint64_t next = body + size;
        if (const TextFrame frame = textFrameOf(h); frame != TextFrame::None) {
            // Compressed or encrypted text is not read; grouping and data-length bytes come
            // before the text.
            const unsigned flags = h[9];
            bool unreadable = false;
            std::uint64_t skip = 0;
            bool unsynchronised = false;
            if (version == 3) {
                unreadable = (flags & 0xC0) != 0;
                skip = (flags & 0x20) ? 1 : 0;
            } else {
                unreadable = (flags & 0x0C) != 0;
                skip = ((flags & 0x40) ? 1 : 0) + ((flags & 0x01) ? 4 : 0);
                unsynchronised = allUnsynchronised || (flags & 0x02) != 0;
            }
            if (!unreadable) {
                const std::uint64_t from = body + skip;
                const std::uint64_t to = std::min(next, end);
                std::string data;
                if (from < to) {
                    data.resize(static_cast<std::size_t>(
                        std::min<std::uint64_t>(to - from, kTextFrameBytes)));
                    const long long got = tag.read(from, data.data(), data.size());
                    data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
                }
                if (unsynchronised)
                    data = resynchronised(data);
                applyTextFrame(frame, bytesOf(data), record);
            }
        }
        if (next >= end)
            return;
        at = next;
    }
}

// Where the frames begin after an extended header: version 2.3 gives the size after its own
// four bytes, version 2.4 the whole size in 7-bit figures. nullopt when it does not fit.
std::optional<std::uint64_t> afterExtendedHeader(ByteSource& tag, std::uint64_t at,
                                                 std::uint64_t end, int version) {
    unsigned char b[4];
    if (at + 4 > end || !readExact(tag, at, b, 4))
        return std::nullopt;
    const std::uint64_t next = version == 3 ? at + 4 + be32(b) : at + synchsafe32(b);
    if (next < at + 6 || next > end)
        return std::nullopt;
    return next;
}

// Whole-file fields: at most `width` bytes of the text in Windows-1252, padded with blanks.
void putField(unsigned char* out, std::string_view utf8, std::size_t width) {
    const std::string cp = platform::utf8ToCp1252(utf8);
    std::memset(out, ' ', width);
    std::memcpy(out, cp.data(), std::min(width, cp.size()));
}

} // namespace

bool isId3v1Start(ByteView bytes, std::size_t pos) {
    // "APETAGEX" opens the header and the footer of an APEv2 tag (written by gain tools and
    // other taggers); its "TAG" is no ID3v1 tag.
    return matchAt(bytes, pos, "TAG") && !(pos >= 3 && matchAt(bytes, pos - 3, "APETAGEX"));
}

std::optional<std::size_t> locateId3v1(ByteView tail) {
    const std::size_t n = tail.size();
    if (n >= kId3v1Size && isId3v1Start(tail, n - kId3v1Size))
        return n - kId3v1Size;
    if (n >= kVelmoraFooterSize + kId3v1Size && matchAt(tail, n - kVelmoraFooterSize, "VLMR") &&
        isId3v1Start(tail, n - kVelmoraFooterSize - kId3v1Size))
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
    // Genre 255 is what taggers write for "no genre".
    r.genre = tag[127] == kNoGenreByte ? std::string() : tagText(tag.subspan(127, 1));
    r.genreByte = tag[127];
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

void applyId3v2Frames(ByteSource& file, ID3TagRecord& record) {
    unsigned char h[10];
    if (!readExact(file, 0, h, sizeof h) || std::memcmp(h, "ID3", 3) != 0)
        return;
    // Version 2.2 names its frames with three letters (TT2, TP1...): none of the frames read
    // here. Later versions than 2.4 may lay their frames out otherwise.
    const int version = h[3];
    if (version != 3 && version != 4)
        return;
    const unsigned flags = h[5];
    const bool unsynchronised = (flags & 0x80) != 0;
    const bool extendedHeader = (flags & 0x40) != 0;
    const std::uint64_t end = std::min<std::uint64_t>(10 + synchsafe32(h + 6), file.size());

    if (version == 3 && unsynchronised) {
        // Unsynchronisation covers the whole version 2.3 tag, and its frame sizes count the
        // restored bytes: the frames are walked in the restored copy.
        std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(
                              end > 10 ? end - 10 : 0, kUnsynchronisedTagBytes)),
                          '\0');
        const long long got = bytes.empty() ? 0 : file.read(10, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        const std::string restored = resynchronised(bytes);
        MemoryByteSource tag(bytesOf(restored));
        std::optional<std::uint64_t> at = 0;
        if (extendedHeader)
            at = afterExtendedHeader(tag, 0, tag.size(), version);
        if (at)
            walkFrames(tag, *at, tag.size(), version, false, record);
        return;
    }
    std::optional<std::uint64_t> at = 10;
    if (extendedHeader)
        at = afterExtendedHeader(file, 10, end, version);
    if (at)
        walkFrames(file, *at, end, version, version == 4 && unsynchronised, record);
}

void applyId3v2Frames(ByteView bytes, ID3TagRecord& record) {
    MemoryByteSource source(bytes);
    applyId3v2Frames(source, record);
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
    // The frames are read from the file as they are walked, so cover art of any size before the
    // text frames hides nothing.
    FileByteSource source(platform::trim(file.string()));
    if (source.ok())
        applyId3v2Frames(source, tag);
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
    // The genre goes back as the byte it was: read through the text trimmer, every genre
    // from 0 to 32 (Rock, Pop, Country...) would come back as a blank, genre 32.
    if (tag.genreByte)
        out[127] = *tag.genreByte;
    else if (!tag.genre.empty())
        putField(out.data() + 127, tag.genre, 1);
    else
        out[127] = kNoGenreByte;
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
        if (!platform::writeAllAt(f.fd(), bytes.data(), bytes.size(), offset) ||
            ::fsync(f.fd()) != 0)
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
    if (!platform::writeAllAt(f.fd(), bytes.data(), bytes.size(), static_cast<off_t>(size)) ||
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
            if (isId3v1Start(window, p)) {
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
