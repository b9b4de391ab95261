/*
 * Checks reading and writing of ID3 tags against byte strings that are laid out by hand, so that
 * the library's reader is not judged by its own writer alone. The read tests pass such bytes to
 * the parsers directly or through a temporary file. The write tests run buildId3v1Tag or
 * BlockWriteID3Tag and compare bytes, or read the file back. The last group covers the music log's
 * reader, which fills a record of its own and takes a cart number from the file name. In the
 * tables about finding a tag, an empty title means that none is expected.
 */
#include "common/Id3Tag.h"
#include "common/TagMapping.h"
#include "common/VelmoraAudioRecord.h"
#include "platform/Text.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/VelmoraFooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

namespace {

using common::bytesOf;

// resize cuts as well as fills, so an overlong text cannot shift the fields behind it.
std::string pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// A 128-byte ID3v1 tag with the given bytes at offsets 125 (marker) and 126 (track).
std::string id3v1(const std::string& title, const std::string& artist, const std::string& album,
                  const std::string& year, const std::string& comment28, char marker,
                  unsigned char track, unsigned char genre) {
    // Offsets: title 3, artist 33, album 63, year 93, comment 97, then three single bytes at 125
    // to 127. That makes 3 + 30 + 30 + 30 + 4 + 28 + 3 = 128 bytes.
    std::string t = "TAG" + pad(title, 30) + pad(artist, 30) + pad(album, 30) + pad(year, 4) +
                    pad(comment28, 28);
    t.push_back(marker);
    t.push_back(static_cast<char>(track));
    t.push_back(static_cast<char>(genre));
    return t;
}

// The default fill 0x55 is the letter U, so a run of it cannot spell "TAG" or "ID3" by accident.
std::string audio(std::size_t n, char fill = '\x55') {
    return std::string(n, fill);
}

// The last `n` bytes of a byte string, as a tail buffer holds them.
struct ByteViewOf {
    // The min keeps the subtraction from wrapping when the string is shorter than `n`; the whole
    // string is then held.
    ByteViewOf(const std::string& bytes, std::size_t n)
        : bytes_(bytes.substr(bytes.size() - std::min(n, bytes.size()))) {}
    // The view refers to the copy held in this object, so use it only while the object lives.
    common::ByteView view() const { return bytesOf(bytes_); }

private:
    std::string bytes_;
};

// The byte at 125 decides the layout. With the character '0' there, byte 126 is a binary track
// number, and values above 99 read as "00". With anything else parseId3v1 reports "00" and leaves
// the track to its caller. The genre is read as a character: 65 gives "A", while 0, 17, 32 and 255
// give an empty text.
TEST(Id3v1Read, OwnLayoutAgainstId3v11) {
    struct Case {
        const char* what;
        char marker;
        unsigned char track;
        unsigned char genre;
        const char* wantTrack;
        const char* wantComment;
        const char* wantGenre;
    } cases[] = {
        {"own layout, track 7", '0', 7, 65, "07", "ISRC USABC0412345", "A"},
        {"own layout, track 42", '0', 42, 17, "42", "ISRC USABC0412345", ""},
        {"own layout, track 0", '0', 0, 32, "00", "ISRC USABC0412345", ""},
        {"own layout, track 100", '0', 100, 0, "00", "ISRC USABC0412345", ""},
        // ID3v1.1: zero byte at 125; the comment runs through 127 and the track is not taken.
        {"ID3v1.1, track 7", '\0', 7, 65, "00", "ISRC USABC0412345", "A"},
        {"ID3v1, comment of 30", 'x', 'y', 65, "00", "ISRC USABC0412345           ", "A"},
        {"genre 255: no genre", '0', 7, 255, "07", "ISRC USABC0412345", ""},
        {"ID3v1.1, genre 255", '\0', 7, 255, "00", "ISRC USABC0412345", ""},
    };
    for (const auto& c : cases) {
        const std::string tag = id3v1("Song", "Singer", "Album", "2004", "ISRC USABC0412345",
                                      c.marker, c.track, c.genre);
        const auto r = common::parseId3v1(bytesOf(tag));
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->title, "Song") << c.what;
        EXPECT_EQ(r->artist, "Singer") << c.what;
        EXPECT_EQ(r->album, "Album") << c.what;
        EXPECT_EQ(r->year, "2004") << c.what;
        EXPECT_EQ(r->track, c.wantTrack) << c.what;
        EXPECT_EQ(r->genre, c.wantGenre) << c.what;
        // The text alone could not restore the byte, because 0, 17, 32 and 255 all read as an
        // empty genre.
        EXPECT_EQ(r->genreByte, c.genre) << c.what << ": the byte itself is kept to write back";
        // A 30-character comment is read, then kept to the record's 28.
        EXPECT_EQ(r->comment.str(), std::string(c.wantComment).substr(0, 28)) << c.what;
    }
}

// parseId3v1 sees bytes alone, while readId3v1 also gets the name and uses it to fill a track that
// the tag does not give. A track in the own layout wins over the name: 9 in the tag beats 07 in
// the name.
TEST(Id3v1Read, Id3v11TrackComesFromTheFileName) {
    const std::string tag = id3v1("Song", "Singer", "", "", "c", '\0', 7, 0);
    const auto r = common::readId3v1(bytesOf(audio(500) + tag), "/music/Singer - 07 - Song.mp3");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->track, "07");
    const auto own = common::readId3v1(bytesOf(audio(500) + id3v1("S", "", "", "", "", '0', 9, 0)),
                                       "/music/Singer - 07 - Song.mp3");
    EXPECT_EQ(own->track, "09");
}

TEST(Id3v1Read, WindowsTextBecomesUtf8) {
    // 0x93 and 0x94 are curly quotes in Windows-1252 but control codes in Latin-1, so this text
    // tells the two conversions apart.
    const std::string tag = id3v1("Caf\xe9 \x93Noir\x94", "Beyonc\xe9", "", "", "", '0', 1, 0);
    const auto r = common::parseId3v1(bytesOf(tag));
    EXPECT_EQ(r->title, "Café “Noir”");
    EXPECT_EQ(r->artist, "Beyoncé");
}

// The tag must be the last 128 bytes of the file, or the last 128 before a trailer tag. A search
// for "TAG" through the data would pick up the decoy, which has a valid layout but lies inside the
// audio.
TEST(Id3v1Read, OnlyTheEndOfTheFileHoldsTheTag) {
    const std::string tag = id3v1("Real", "", "", "", "", '0', 1, 0);
    const std::string decoy = id3v1("Decoy", "", "", "", "", '0', 2, 0);
    common::VelmoraAudioRecord rec;
    rec.set(common::VelmoraField::Title, "Footer");
    const std::string footer = testsupport::velmoraFooter(rec);
    struct Case {
        const char* what;
        std::string bytes;
        const char* title; // "" for no tag
    } cases[] = {
        {"tag at the end", audio(300) + tag, "Real"},
        {"tag before a trailer tag", audio(300) + tag + footer, "Real"},
        {"TAG inside the audio only", audio(100) + decoy + audio(300), ""},
        {"TAG inside the audio and at the end", audio(100) + decoy + audio(300) + tag, "Real"},
        {"lower-case tag", audio(300) + "tag" + tag.substr(3), ""},
        {"shorter than a tag", tag.substr(0, 100), ""},
        {"trailer tag alone", audio(300) + footer, ""},
    };
    for (const auto& c : cases) {
        const auto r = common::readId3v1(bytesOf(c.bytes), "x.mp3");
        if (*c.title == '\0') {
            EXPECT_FALSE(r) << c.what;
        } else {
            ASSERT_TRUE(r) << c.what;
            EXPECT_EQ(r->title, c.title) << c.what;
        }
    }
}

// An APEv2 tag as gain tools write it: header, items, footer, each "APETAGEX".
std::string apeTag(std::size_t itemBytes) {
    // Each item is a 4-byte value size, 4 bytes of flags, the 21-character key, a zero byte and
    // the 8-character value: 38 bytes.
    std::string items;
    while (items.size() < itemBytes) {
        const std::string value = "-6.20 dB";
        std::string item;
        for (int shift = 0; shift < 32; shift += 8)
            item.push_back(static_cast<char>((value.size() >> shift) & 0xFF));
        item += std::string(4, '\0') + "REPLAYGAIN_TRACK_GAIN" + std::string(1, '\0') + value;
        items += item;
    }
    // Cuts the last item so that the block has exactly the length asked for; the test depends on
    // where the header falls. For 67 bytes two items (76) are built and cut.
    items.resize(itemBytes, ' ');
    const auto block = [&](bool header) {
        std::string b = "APETAGEX";
        b += std::string("\xd0\x07\0\0", 4); // version 2000
        // The size field counts the items and the 32-byte footer but not the header.
        const std::size_t size = items.size() + 32;
        for (int shift = 0; shift < 32; shift += 8)
            b.push_back(static_cast<char>((size >> shift) & 0xFF));
        b += std::string("\x01\0\0\0", 4);
        // The number is little-endian, so the last byte holds the top bits: bit 31 says that the
        // tag has a header, bit 29 that this block is the header.
        b += header ? std::string("\0\0\0\xa0", 4) : std::string("\0\0\0\x80", 4);
        return b + std::string(8, '\0');
    };
    return block(true) + items + block(false);
}

// "APETAGEX" contains the letters "TAG" at offset 3. With 67 item bytes the whole APE tag is 32 +
// 67 + 32 = 131 bytes, which puts those letters exactly 128 bytes before the end, where an ID3v1
// tag would start. The two readers and the format test must all turn it down, yet still find a
// real tag that follows an APE tag.
TEST(Id3v1Read, AnApeTagIsNoId3v1Tag) {
    const std::string tag = id3v1("Real", "Artist", "Album", "", "", '0', 3, 0);
    const struct {
        const char* what;
        std::string bytes; // at least 8192 bytes
        const char* title; // "" for no tag
    } cases[] = {
        {"APEv2 tag, no ID3v1", audio(9000) + apeTag(200), ""},
        {"APEv2 header 128 bytes before the end", audio(9000) + apeTag(67), ""},
        {"APEv2 tag, then ID3v1", audio(9000) + apeTag(200) + tag, "Real"},
    };
    for (const auto& c : cases) {
        const ByteViewOf tail(c.bytes, 8192);
        const auto manager = common::readId3v1(tail.view(), "x.mp3");
        const auto log = common::readMusicLogId3v1("M1+x+.mp3", tail.view());
        // Just the tail is filled in. The cases have at least 8192 bytes so that the copied view
        // is a full tail and the tag stands at the end of the buffer; a shorter one would leave
        // unused bytes behind it.
        common::HeadAndTail b;
        std::copy(tail.view().begin(), tail.view().end(), b.tail.begin());
        const bool lit = common::testForAudioFormats("x.mp3", b).id3v1;
        if (*c.title == '\0') {
            EXPECT_FALSE(manager) << c.what;
            EXPECT_EQ(log.title, "") << c.what;
            EXPECT_EQ(log.album, "") << c.what;
            EXPECT_FALSE(lit) << c.what;
        } else {
            ASSERT_TRUE(manager) << c.what;
            EXPECT_EQ(manager->title, c.title) << c.what;
            EXPECT_EQ(log.title, c.title) << c.what;
            EXPECT_TRUE(lit) << c.what;
        }
    }
}

// The name loses its folder and its last four characters, then is split at "-", and a piece that
// is a number of one or two digits gives the track. "05-Song" shows that the first piece counts
// and "Album - 12" that the last one does, but a name without any "-" gives "00" even if it is all
// digits. In "Art - 3" the cut takes " - 3" and leaves "Art".
TEST(Id3v1Read, Extracttrackno) {
    const struct {
        const char* name;
        const char* track;
    } cases[] = {
        {"Artist - 07 - Song.mp3", "07"},
        {"/lib/folder-12/05-Song.mp3", "05"},
        {"07.mp3", "00"},
        {"Song.mp3", "00"},
        {"Album - 123 - Song.mp3", "00"},
        {"Album - 7 - Song.mp3", "07"},
        {"Album - 12.mp3", "12"},
        {"Album - -1 - Song.mp3", "01"}, // "-" splits: "", "1"
        {"Album - +5 - Song.mp3", "00"},
        {"A-B.mp3", "00"},
        {"-.mp3", "00"},
        {".mp3", "00"},
        {"", "00"},
        {"Art - 3", "00"}, // the last four characters are the extension
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::Extracttrackno(c.name), c.track) << c.name;
}

// An ID3v2 frame with the station's size rule (four bytes of 7-bit figures).
std::string frame(const std::string& id, const std::string& body) {
    // A frame header is 10 bytes: name, size, two flag bytes. For bodies under 128 bytes the 7-bit
    // size equals a plain one, so these frames also suit the version 2.3 header that id3v2 writes.
    const std::size_t n = body.size();
    std::string f = id;
    f.push_back(static_cast<char>((n >> 21) & 0x7F));
    f.push_back(static_cast<char>((n >> 14) & 0x7F));
    f.push_back(static_cast<char>((n >> 7) & 0x7F));
    f.push_back(static_cast<char>(n & 0x7F));
    f += std::string(2, '\0');
    return f + body;
}

std::string id3v2(const std::string& frames, std::size_t padding = 0) {
    // The tag size counts the frames and the padding but not the 10-byte header itself. The zero
    // bytes are pushed one by one because a literal would end at the first of them.
    const std::size_t n = frames.size() + padding;
    std::string h = "ID3\x03";
    h.push_back('\0');
    h.push_back('\0');
    h.push_back(static_cast<char>((n >> 21) & 0x7F));
    h.push_back(static_cast<char>((n >> 14) & 0x7F));
    h.push_back(static_cast<char>((n >> 7) & 0x7F));
    h.push_back(static_cast<char>(n & 0x7F));
    return h + frames + std::string(padding, '\0');
}

TEST(Id3v2Read, TextFramesReplaceTheirFields) {
    // The first byte of a text frame names its encoding: 0 is Latin-1, 1 is UTF-16 with a
    // byte-order mark, 3 is UTF-8. The literals are split after that byte where the next character
    // would otherwise be taken into the escape, as "\0" before "7" would become "\07". Explicit
    // lengths keep the embedded zeros.
    const struct {
        const char* what;
        std::string frames;
        const char* title;
        const char* artist;
        const char* album;
        const char* track;
    } cases[] = {
        {"all four",
         frame("TIT2", std::string("\0Title", 6)) + frame("TPE1", std::string("\0Band", 5)) +
             frame("TALB", std::string("\0Disc", 5)) +
             frame("TRCK", std::string("\0"
                                       "7/12",
                                       5)),
         "Title", "Band", "Disc", "07"},
        {"track above 99",
         frame("TRCK", std::string("\0"
                                   "123",
                                   4)),
         "v1 title", "v1 artist", "v1 album", "99"},
        {"track no number", frame("TRCK", std::string("\0x", 2)), "v1 title", "v1 artist",
         "v1 album", "00"},
        {"track with terminator",
         frame("TRCK", std::string("\0"
                                   "5\0",
                                   3)),
         "v1 title", "v1 artist", "v1 album", "05"},
        {"later frame wins",
         frame("TIT2", std::string("\0One", 4)) + frame("TIT2", std::string("\0Two", 4)), "Two",
         "v1 artist", "v1 album", "03"},
        {"UTF-16 with BOM", frame("TIT2", std::string("\x01\xff\xfeS\0\xe9\0", 7)), "Sé",
         "v1 artist", "v1 album", "03"},
        {"UTF-8",
         frame("TPE1", std::string("\x03"
                                   "Bj\xc3\xb6rk",
                                   7)),
         "v1 title", "Björk", "v1 album", "03"},
    };
    for (const auto& c : cases) {
        // The record starts out as if an ID3v1 tag had been read, so a field without a frame must
        // keep its value. A track frame replaces the old one even when it holds no number: "x"
        // turns "03" into "00".
        common::ID3TagRecord r;
        r.title = "v1 title";
        r.artist = "v1 artist";
        r.album = "v1 album";
        r.track = "03";
        const std::string head = id3v2(c.frames, 64) + audio(200);
        common::applyId3v2Frames(bytesOf(head), r);
        EXPECT_EQ(r.title, c.title) << c.what;
        EXPECT_EQ(r.artist, c.artist) << c.what;
        EXPECT_EQ(r.album, c.album) << c.what;
        EXPECT_EQ(r.track, c.track) << c.what;
    }
}

// A frame header of the tag's version: version 2.3 sizes are plain 32-bit numbers, version
// 2.4 sizes four 7-bit figures (`plainSize` writes a plain one, as some writers wrongly do).
std::string frameOf(int version, const std::string& id, const std::string& body,
                    unsigned char flags = 0, bool plainSize = false) {
    const std::size_t n = body.size();
    std::string f = id;
    // For 300 bytes the plain form is 0, 0, 1, 44 (256 + 44) and the 7-bit form 0, 0, 2, 44 (2 *
    // 128 + 44).
    if (version == 3 || plainSize) {
        for (int shift = 24; shift >= 0; shift -= 8)
            f.push_back(static_cast<char>((n >> shift) & 0xFF));
    } else {
        for (int shift = 21; shift >= 0; shift -= 7)
            f.push_back(static_cast<char>((n >> shift) & 0x7F));
    }
    f.push_back('\0');
    // The second flag byte carries the format flags, such as compression and grouping; the first
    // stays zero.
    f.push_back(static_cast<char>(flags));
    return f + body;
}

std::string tagOf(int version, const std::string& frames, unsigned char flags = 0,
                  std::size_t padding = 32) {
    // As in id3v2, the size leaves out the 10-byte header. It is written in 7-bit figures for both
    // versions; just the frame sizes differ between 2.3 and 2.4.
    const std::size_t n = frames.size() + padding;
    std::string h = "ID3";
    h.push_back(static_cast<char>(version));
    h.push_back('\0');
    h.push_back(static_cast<char>(flags));
    for (int shift = 21; shift >= 0; shift -= 7)
        h.push_back(static_cast<char>((n >> shift) & 0x7F));
    return h + frames + std::string(padding, '\0');
}

// Encoding byte 0 in front of the text. Callers keep to ASCII, which is the same in Latin-1.
std::string latin1(const std::string& text) {
    return std::string(1, '\0') + text;
}

// Unsynchronisation: a zero byte after every 0xFF that is followed by 0xE0 or more, by a zero
// byte, or ends the data.
std::string unsynchronise(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        // So FF FE becomes FF 00 FE, and FF 00 becomes FF 00 00. The second rule is what makes the
        // step reversible: without it a real zero after 0xFF would be removed on reading.
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            (i + 1 == bytes.size() || static_cast<unsigned char>(bytes[i + 1]) >= 0xE0 ||
             bytes[i + 1] == '\0'))
            out.push_back('\0');
    }
    return out;
}

// A chapter: element id, start and end time, start and end offset, then its own frames.
std::string chapter(int version, const std::string& id, const std::string& subFrames) {
    // The element id ends with a zero byte. The two times are zero and the two offsets all 0xFF,
    // so 16 fixed bytes stand before the inner frames.
    return frameOf(version, "CHAP",
                   id + std::string(1, '\0') + std::string(8, '\0') + std::string(8, '\xff') +
                       subFrames);
}

// A reader that searched the bytes for frame names would fail here: chapters, user texts, comments
// and leftovers in the padding all contain names such as TIT2. The frames have to be walked from
// header to header, each size giving the next position. A zero byte where a name should start ends
// the walk, so "Hidden" is not reached. Version 2.2 has three-letter names and three-byte sizes,
// and its tags are left unread.
TEST(Id3v2Read, OnlyTopLevelFramesCount) {
    const struct {
        const char* what;
        std::string tag;
        const char* title;
        const char* artist;
        const char* album;
    } cases[] = {
        {"a chapter's title after the real one",
         tagOf(4, frameOf(4, "TIT2", latin1("Real title")) +
                      chapter(4, "ch0", frameOf(4, "TIT2", latin1("Chapter one"))) +
                      chapter(4, "ch1", frameOf(4, "TIT2", latin1("Chapter two")))),
         "Real title", "v1 artist", "v1 album"},
        {"a chapter's title only",
         tagOf(3, chapter(3, "ch0", frameOf(3, "TIT2", latin1("Chapter one")))), "v1 title",
         "v1 artist", "v1 album"},
        {"TALB inside a TXXX text",
         tagOf(3, frameOf(3, "TXXX", latin1(std::string("note\0TALB is not here", 21))) +
                      frameOf(3, "TPE1", latin1("Band"))),
         "v1 title", "Band", "v1 album"},
        {"frame names inside a comment",
         tagOf(4, frameOf(4, "COMM", std::string("\0eng\0", 5) + "TIT2 and TPE1 are words")),
         "v1 title", "v1 artist", "v1 album"},
        {"frame names inside the padding's garbage",
         tagOf(3, frameOf(3, "TIT2", latin1("Title")) + std::string(1, '\0') +
                      frameOf(3, "TPE1", latin1("Hidden"))),
         "Title", "v1 artist", "v1 album"},
        {"a version 2.2 tag", tagOf(2, std::string("TT2\0\0\x06\0Title", 12) + "TIT2xxxxxx"),
         "v1 title", "v1 artist", "v1 album"},
    };
    for (const auto& c : cases) {
        common::ID3TagRecord r;
        r.title = "v1 title";
        r.artist = "v1 artist";
        r.album = "v1 album";
        common::applyId3v2Frames(bytesOf(c.tag + audio(200)), r);
        EXPECT_EQ(r.title, c.title) << c.what;
        EXPECT_EQ(r.artist, c.artist) << c.what;
        EXPECT_EQ(r.album, c.album) << c.what;
    }
}

TEST(Id3v2Read, FrameHeadersOfEachVersion) {
    // 1 + 171 + 128 = 300 bytes. If the plain size 0, 0, 1, 44 were read as 7-bit figures it would
    // give 172, which is where the b's begin, and no frame name stands there. The title looks
    // right either way because 30 characters are kept; the artist behind it shows whether the jump
    // was correct.
    const std::string long300 = latin1(std::string(171, 'a') + std::string(128, 'b'));
    const std::string next = latin1("Next");
    const std::string a30(30, 'a');
    // A UTF-16 title "Sÿé" whose bytes need unsynchronisation: the byte-order mark (0xFF 0xFE)
    // and the "ÿ" (0xFF 0x00).
    const std::string utf16 = std::string("\x01\xff\xfeS\0\xff\0\xe9\0", 9);
    // Both extended headers give their size as 6, but version 2.3 does not count the four size
    // bytes (10 in all) and version 2.4 does (6 in all). Flag 0x40 in the tag header announces
    // them. Among the frame flags, 0x03 in version 2.4 means unsynchronised with a data length in
    // front, 0x20 in version 2.3 adds one group byte before the text, and 0x80 means compressed. A
    // compressed frame is stepped over, and the frame after it is still read.
    const struct {
        const char* what;
        std::string tag;
        std::string title;
        const char* artist;
    } cases[] = {
        {"2.3: a plain size of 300 (0, 0, 1, 44)",
         tagOf(3, frameOf(3, "TIT2", long300) + frameOf(3, "TPE1", next)), a30, "Next"},
        {"2.4: a 7-bit size of 300 (0, 0, 2, 44)",
         tagOf(4, frameOf(4, "TIT2", long300) + frameOf(4, "TPE1", next)), a30, "Next"},
        {"2.4 with a plain size of 300",
         tagOf(4, frameOf(4, "TIT2", long300, 0, true) + frameOf(4, "TPE1", next)), a30, "Next"},
        {"2.3 extended header",
         tagOf(3, std::string("\0\0\0\x06\0\0\0\0\0\0", 10) + frameOf(3, "TPE1", next), 0x40),
         "v1 title", "Next"},
        {"2.4 extended header",
         tagOf(4, std::string("\0\0\0\x06\x01\0", 6) + frameOf(4, "TPE1", next), 0x40), "v1 title",
         "Next"},
        {"2.3 unsynchronised tag",
         std::string("ID3\x03\0\x80", 6) +
             [&] {
                 // The extra zeros are put in after the frames are built, so the frame sizes count
                 // the original bytes: TIT2 says 9 but takes 11 in the tag. The reader has to undo
                 // the whole body before it walks the frames.
                 const std::string body = unsynchronise(
                     frameOf(3, "TIT2", utf16) + frameOf(3, "TPE1", next) + std::string(16, '\0'));
                 std::string size;
                 // The tag size, in contrast, counts the bytes as stored, with the extra zeros.
                 for (int shift = 21; shift >= 0; shift -= 7)
                     size.push_back(static_cast<char>((body.size() >> shift) & 0x7F));
                 return size + body;
             }(),
         "Sÿé", "Next"},
        {"2.4 unsynchronised frame with a data length",
         tagOf(4, frameOf(4, "TIT2", std::string("\0\0\0\x09", 4) + unsynchronise(utf16), 0x03) +
                      frameOf(4, "TPE1", next)),
         "Sÿé", "Next"},
        {"2.3 grouped frame", tagOf(3, frameOf(3, "TPE1", "\x07" + next, 0x20)), "v1 title",
         "Next"},
        {"2.3 compressed frame is not read",
         tagOf(3, frameOf(3, "TPE1", std::string("\0\0\0\x05x\x9c", 6), 0x80) +
                      frameOf(3, "TIT2", latin1("After"))),
         "After", "v1 artist"},
    };
    for (const auto& c : cases) {
        common::ID3TagRecord r;
        r.title = "v1 title";
        r.artist = "v1 artist";
        common::applyId3v2Frames(bytesOf(c.tag + audio(100)), r);
        EXPECT_EQ(r.title.str(), c.title) << c.what;
        EXPECT_EQ(r.artist, c.artist) << c.what;
    }
}

TEST(Id3v2Read, FramesAfterThePaddingAreNotFound) {
    // The tag size covers the late frame too, so it is the zeros that end the search and not the
    // end of the tag.
    const std::string frames = std::string(9000, '\0') + frame("TIT2", std::string("\0Late", 5));
    common::ID3TagRecord r;
    r.title = "kept";
    common::applyId3v2Frames(bytesOf(id3v2(frames)), r);
    EXPECT_EQ(r.title, "kept");
}

TEST(Id3v2Read, CoverArtBeforeTheTextFramesHidesNothing) {
    testsupport::TempDataRoot root;
    // Both pictures are larger than 8192 bytes, so the text frames lie beyond a first block of
    // that size and GetID3Data has to follow the frame sizes to reach them.
    for (const std::size_t art : {std::size_t(12 * 1024), std::size_t(2 * 1024 * 1024)}) {
        // Encoding 0, the MIME type with its zero, picture type 3 (front cover) and an empty
        // description: 1 + 11 + 1 + 1 = 14 bytes.
        std::string picture = std::string("\0image/jpeg\0\x03\0", 14);
        // A fixed seed gives the same picture bytes on each run, so a failure can be repeated.
        std::mt19937 rng(static_cast<unsigned>(art));
        while (picture.size() < art)
            picture.push_back(static_cast<char>(rng()));
        const std::string tag =
            tagOf(3, frameOf(3, "APIC", picture) + frameOf(3, "TIT2", latin1("Song")) +
                         frameOf(3, "TPE1", latin1("Singer")) +
                         frameOf(3, "TALB", latin1("Album")) + frameOf(3, "TRCK", latin1("4/9")));
        const auto file = root.path() / "Art.mp3";
        testsupport::TempDataRoot::writeFile(file, tag + audio(3000));
        const auto r = common::GetID3Data(file);
        EXPECT_EQ(r.title, "Song") << art;
        EXPECT_EQ(r.artist, "Singer") << art;
        EXPECT_EQ(r.album, "Album") << art;
        EXPECT_EQ(r.track, "04") << art;
    }
}

TEST(Id3v2Read, DamagedSizesStayInsideTheBuffer) {
    // Tag and frame sizes of 0xFF bytes (far beyond the buffer), a frame cut by the buffer's
    // end and a size field that is itself cut off.
    std::string head = std::string("ID3\x03\0\0\xff\xff\xff\xff", 10) + "TIT2" +
                       std::string("\xff\xff\xff\xff\0\0", 6) + std::string("\0Cut", 4);
    // The sizes are cut to what the buffer holds, so the four bytes left after the frame header
    // still give a title.
    common::ID3TagRecord r;
    common::applyId3v2Frames(bytesOf(head), r);
    EXPECT_EQ(r.title, "Cut");
    // The tag claims 128 bytes, but the buffer ends right after the frame's name. There is no size
    // to read, and the artist stays empty.
    const std::string cut = std::string("ID3\x03\0\0\0\0\x01\0", 10) + "TPE1\0";
    common::applyId3v2Frames(bytesOf(cut), r);
    EXPECT_EQ(r.artist, "");
}

TEST(Id3Files, GetID3DataTakesId3v2BeforeId3v1) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "Singer - 04 - Song.mp3";
    // The ID3v2 tag has just a title, so the other fields show the fallback to ID3v1. The zero at
    // offset 125 of that tag means that it gives no track, which leaves the 04 in the file name.
    const std::string head = id3v2(frame("TIT2", std::string("\0V2 Title", 9)), 32);
    testsupport::TempDataRoot::writeFile(
        file, head + audio(1000) +
                  id3v1("V1 Title", "V1 Artist", "V1 Album", "1999", "Note", '\0', 0, 65));
    const auto both = common::GetID3Data(file);
    EXPECT_EQ(both.title, "V2 Title");
    EXPECT_EQ(both.artist, "V1 Artist");
    EXPECT_EQ(both.album, "V1 Album");
    EXPECT_EQ(both.year, "1999");
    EXPECT_EQ(both.track, "04"); // from the name: the tag gives none
    std::vector<std::string> list{"earlier"};
    // GetID3V1Data ignores the ID3v2 tag at the front. Its listing is appended, so lines already
    // in the list stay.
    const auto v1 = common::GetID3V1Data(file, &list);
    EXPECT_EQ(v1.title, "V1 Title");
    const std::vector<std::string> want = {"earlier",
                                           "",
                                           "ID3V1 Tag Data",
                                           "  CD-      V1 Album",
                                           "  Artist-  V1 Artist",
                                           "  Title-   V1 Title",
                                           "  Trk #-   04",
                                           "  Genre-   A",
                                           "  Year-    1999",
                                           "  Comment- Note"};
    EXPECT_EQ(list, want);
    // A missing file gives an empty record, and a null list means that no listing is wanted.
    EXPECT_EQ(common::GetID3V1Data(root.path() / "missing.mp3", nullptr).title, "");
}

TEST(Id3v1Write, ByteImage) {
    common::ID3TagRecord t;
    t.title = std::string(30, 'T');
    t.artist = "Artist";
    t.album = "Album";
    t.year = "2004";
    t.comment = "Comment";
    t.track = "07";
    t.genre = "A";
    const auto b = common::buildId3v1Tag(t);
    const std::string bytes(b.begin(), b.end());
    // The writer uses the own layout, with '0' at 125 and a binary track at 126. A title of 30
    // characters fills its field, with no terminator.
    EXPECT_EQ(bytes,
              id3v1(std::string(30, 'T'), "Artist", "Album", "2004", "Comment", '0', 7, 'A'));

    // A track that is empty or not a number is stored as the letter 'E' (69), which keeps it apart
    // from a real "00", stored as 0.
    const struct {
        const char* track;
        unsigned char byte;
    } tracks[] = {{"", 'E'}, {"x", 'E'}, {"7", 7}, {"99", 99}, {"00", 0}};
    for (const auto& c : tracks) {
        t.track = c.track;
        EXPECT_EQ(common::buildId3v1Tag(t)[126], c.byte) << c.track;
    }
    // The genre byte read goes back as it was, whatever its text; without one, the genre
    // character; with neither, "no genre" (255), never the blank that reads as "Classical".
    const struct {
        // Genre bytes such as 17 and 32 have no text, so without the stored byte a read followed
        // by a write would lose them.
        std::optional<unsigned char> byte;
        const char* text;
        unsigned char written;
    } genres[] = {{17, "", 17},           {0, "", 0},     {32, "", 32},
                  {255, "", 255},         {127, "", 127}, {std::nullopt, "A", 'A'},
                  {std::nullopt, "", 255}};
    for (const auto& g : genres) {
        t.genreByte = g.byte;
        t.genre = g.text;
        EXPECT_EQ(common::buildId3v1Tag(t)[127], g.written) << int(g.written);
    }
    t.title = "Café";
    // Index 6 is the fourth title character, after "TAG" and "Caf". Left in UTF-8 it would take
    // two bytes, starting with 0xC3.
    EXPECT_EQ(common::buildId3v1Tag(t)[6], 0xE9); // Windows-1252 in the file
}

TEST(Id3v1Write, WritingTwiceAddsOneTagAndReadsBack) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "song.mp3";
    const std::string original = audio(5000);
    testsupport::TempDataRoot::writeFile(file, original);
    common::ID3TagRecord t;
    t.title = "Title";
    t.artist = "Artist";
    t.album = "Album";
    t.track = "07";
    t.comment = "USABC0412345";
    std::string error;
    ASSERT_TRUE(common::BlockWriteID3Tag(file, t, &error)) << error;
    // 5000 bytes of audio plus one 128-byte tag. The second write below must leave the size as it
    // is, since it replaces the tag it finds at the end.
    EXPECT_EQ(std::filesystem::file_size(file), 5128u);
    t.title = "Second";
    ASSERT_TRUE(common::BlockWriteID3Tag(file, t, &error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 5128u);
    const auto back = common::GetID3V1Data(file, nullptr);
    EXPECT_EQ(back.title, "Second");
    EXPECT_EQ(back.track, "07");
    EXPECT_EQ(back.comment, "USABC0412345");
    // The window is larger than the file, so it also takes in the tag; the comparison covers the
    // first 5000 bytes.
    const auto bytes = *common::readFileWindow(file, 0, 6000);
    EXPECT_EQ(bytes.substr(0, 5000), original); // the audio is untouched
}

TEST(Id3v1Write, WhereTheTagGoes) {
    common::VelmoraAudioRecord rec;
    rec.set(common::VelmoraField::Title, "Footer title");
    const std::string footer = testsupport::velmoraFooter(rec);
    const std::string oldTag = id3v1("Old", "", "", "", "", '0', 1, 0);
    const std::string decoy = id3v1("Decoy", "", "", "", "", '0', 2, 0);
    // The writer looks for an old tag in the same place as the reader: at the end of the file or
    // directly before the trailer tag. Tag-like bytes anywhere else are audio and must come
    // through unchanged, which is why whole files are compared. A new tag goes in front of a
    // trailer tag, because that one has to stay last.
    struct Case {
        const char* what;
        std::string before;
        std::string after; // with "<TAG>" where the new tag stands
    } cases[] = {
        {"no tag: appended", audio(1000), audio(1000) + "<TAG>"},
        {"short file: appended", audio(10), audio(10) + "<TAG>"},
        {"tag at the end: replaced", audio(1000) + oldTag, audio(1000) + "<TAG>"},
        {"lower-case tag: appended", audio(1000) + "tag" + oldTag.substr(3),
         audio(1000) + "tag" + oldTag.substr(3) + "<TAG>"},
        {"TAG in the audio is left alone", audio(100) + decoy + audio(1000),
         audio(100) + decoy + audio(1000) + "<TAG>"},
        {"trailer tag, no tag: put in front of it", audio(1000) + footer,
         audio(1000) + "<TAG>" + footer},
        {"tag before the trailer tag: replaced", audio(1000) + oldTag + footer,
         audio(1000) + "<TAG>" + footer},
    };
    common::ID3TagRecord t;
    t.title = "New";
    t.track = "3";
    // Built by the same function that BlockWriteID3Tag is compared with, so this test is about
    // position; the ByteImage test covers the layout.
    const auto newTag = common::buildId3v1Tag(t);
    for (const auto& c : cases) {
        testsupport::TempDataRoot root;
        const auto file = root.path() / "a.wav";
        testsupport::TempDataRoot::writeFile(file, c.before);
        std::string error;
        ASSERT_TRUE(common::BlockWriteID3Tag(file, t, &error)) << c.what << ": " << error;
        std::string want = c.after;
        want.replace(want.find("<TAG>"), 5, std::string(newTag.begin(), newTag.end()));
        // 1 << 20 bytes is more than any case needs, so bytes left over behind the tag would show
        // up as well.
        EXPECT_EQ(*common::readFileWindow(file, 0, 1 << 20), want) << c.what;
        EXPECT_EQ(common::GetID3V1Data(file, nullptr).title, "New") << c.what;
    }
}

// The trailer tag is found from the end of the file. A tag appended behind it would hide it from
// its own reader, so this test asks that reader and does not just compare bytes.
TEST(Id3v1Write, TrailerTagStaysReadableAfterTheWrite) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "a.wav";
    common::VelmoraAudioRecord rec;
    rec.set(common::VelmoraField::Title, "Footer title");
    testsupport::TempDataRoot::writeFile(file, audio(2000) + testsupport::velmoraFooter(rec));
    common::ID3TagRecord t;
    t.title = "New";
    ASSERT_TRUE(common::BlockWriteID3Tag(file, t));
    const auto read = common::Read_VelmoraAudioRecord_FromFile("VELMORA", file, {});
    EXPECT_EQ(platform::trim(read.get(common::VelmoraField::Title)), "Footer title");
}

// A failed write must leave nothing behind: opening a missing file in a mode that creates it would
// produce a file that holds only a tag. A folder exists but cannot be written as a file, so it
// fails too.
TEST(Id3v1Write, UnwritableOrMissingFileIsReportedAndNotCreated) {
    testsupport::TempDataRoot root;
    std::string error;
    EXPECT_FALSE(common::BlockWriteID3Tag(root.path() / "missing.mp3", {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(root.path() / "missing.mp3"));
    EXPECT_FALSE(common::BlockWriteID3Tag(root.path(), {}, &error)); // a folder
}

TEST(MusicLogId3v1, ReadsTheTagAtTheEnd) {
    // Each value tests a limit of this reader's record: an album of 30 is cut to 25, and genre
    // byte 5 is a control character and reads as empty.
    const std::string tag =
        id3v1("Title", "Artist", std::string(30, 'B'), "2004", "USABC0412345 more", '0', 7, 0x05);
    const std::string decoy = id3v1("Decoy", "", "", "", "", '0', 2, 0);
    // Unlike readId3v1, this reader gets just the tail. If "TAG" occurs twice, the later one wins,
    // and zero bytes after a tag do not hide it. At least 128 bytes must follow from the "TAG" on,
    // so one with 50 bytes behind it is passed over.
    const struct {
        const char* what;
        std::string bytes;
        const char* title;
    } cases[] = {
        // A file shorter than 8192 bytes is read whole.
        {"small file", audio(5000) + tag, "Title"},
        {"large file", audio(20000) + tag, "Title"},
        {"TAG in the audio before the tag", audio(2000) + decoy + audio(3000) + tag, "Title"},
        {"tag followed by other data", audio(2000) + tag + audio(300, '\0'), "Title"},
        {"tag before a trailer tag", audio(2000) + tag + testsupport::velmoraFooter({}), "Title"},
        {"no tag", audio(9000), ""},
        {"TAG too near the end", audio(9000) + "TAG" + audio(50), ""},
    };
    for (const auto& c : cases) {
        // last() must not be asked for more bytes than there are, so a short file is passed whole.
        const std::size_t n = std::min<std::size_t>(c.bytes.size(), 8192);
        const auto r =
            common::readMusicLogId3v1("/lib/M1234+Title+Artist+.mp3", bytesOf(c.bytes).last(n));
        // The cart number comes from the name, so it is set even when no tag is found; the track
        // is then "00".
        EXPECT_EQ(r.cartNumber, "M1234") << c.what;
        EXPECT_EQ(r.title, c.title) << c.what;
        if (*c.title) {
            EXPECT_EQ(r.album.str(), std::string(25, 'B')) << c.what;
            EXPECT_EQ(r.track, "07") << c.what;
            EXPECT_EQ(r.genre, "") << c.what; // a control byte is no genre
            EXPECT_EQ(r.comment, "USABC0412345 more") << c.what;
        } else {
            EXPECT_EQ(r.track, "00") << c.what;
        }
    }
}

// The number is the file name up to the first "+" or, without one, up to the extension, trimmed
// and cut to 8 characters. Folders are dropped. Unlike Extracttrackno, a name without an extension
// keeps its last characters: "abc" stays "abc".
TEST(MusicLogId3v1, CartNumberFromTheName) {
    const struct {
        const char* name;
        const char* cart;
    } cases[] = {
        {"JINGLE1.wav", "JINGLE1"},
        {"/lib/M1234+Title+.mp3", "M1234"},
        {"ABCDEFGHIJK.mp3", "ABCDEFGH"},
        {" X1 +a.wav", "X1"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::cartNumberForMusicLog(c.name), c.cart) << c.name;
}

TEST(MusicLogId3v1, FileLayer) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "S100+Song+.mp3";
    testsupport::TempDataRoot::writeFile(file,
                                         audio(3000) + id3v1("Song", "", "", "", "", '0', 12, 0));
    common::id3v1datarecord r;
    common::GetID3V1Data(file, r);
    EXPECT_EQ(r.title, "Song");
    EXPECT_EQ(r.track, "12");
    // The same record is used again on purpose: a missing file must clear the title left from the
    // first call and still set the cart number from the name.
    common::GetID3V1Data(root.path() / "X9+missing+.mp3", r);
    EXPECT_EQ(r.cartNumber, "X9");
    EXPECT_EQ(r.title, "");
}

} // namespace
