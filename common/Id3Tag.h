#pragma once

#include "common/FixedText.h"
#include "common/TagBytes.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ID3 tags: the ID3v1 tag at the end of a file (the published layout and the station's own
// one), the text frames of an ID3v2 tag at the start, the ID3v1 writer, and the main window's
// reader that feeds the music log.
//
// The station's own ID3v1 layout differs from ID3v1.1 in one byte: offset 125 holds the
// character "0" (not a zero byte) and offset 126 the track number. Readers take the track only
// from that layout; a standard ID3v1.1 tag is read as a 30-character comment without track.
namespace common {

struct ID3TagRecord {
    FixedText<30> album;
    FixedText<30> artist;
    FixedText<30> title;
    FixedText<2> track{"00"};
    FixedText<28> comment;
    FixedText<4> year;
    FixedText<1> genre; // the genre byte as one character, to show; empty for 32 or less
    // The genre byte exactly as the tag holds it (17 "Rock", 0 "Blues", 255 "none"...), which
    // a rewrite of the tag puts back unchanged; nullopt when no ID3v1 tag was read.
    std::optional<unsigned char> genreByte;
};

// The genre byte of a tag written without a known genre: "no genre" to every reader (a blank,
// byte 32, would read as the genre "Classical").
inline constexpr unsigned char kNoGenreByte = 255;

inline constexpr std::size_t kId3v1Size = 128;
inline constexpr std::size_t kVelmoraFooterSize = 400;

// Whether an ID3v1 tag may start at `pos`: "TAG" there, not the "TAG" of an APEv2 tag's
// "APETAGEX".
bool isId3v1Start(ByteView bytes, std::size_t pos);

// Where the ID3v1 tag stands in `tail` (the last bytes of a file, at least the last 128):
// at size - 128, or, when the file ends with the station's trailer tag, just before it. Only
// these two places count: a "TAG" elsewhere is audio data, never the tag.
std::optional<std::size_t> locateId3v1(ByteView tail);

// The fields of one 128-byte ID3v1 tag; nullopt when it does not start with "TAG". The track
// is "00" unless the tag has the station's layout; the file name is not consulted here. Genre
// bytes of 32 or less, and 255 ("no genre"), give an empty genre.
std::optional<ID3TagRecord> parseId3v1(ByteView tag128);

// The Library Manager's ID3v1 reading over the last bytes of a file: the tag found by
// locateId3v1, its track completed from the file name (Extracttrackno) when it gives none.
std::optional<ID3TagRecord> readId3v1(ByteView tail, std::string_view fileName);

// The ID3v2 text frames TALB, TIT2, TPE1 and TRCK of the tag at the start of a file. The frames
// are walked from header to header (version 2.3 and 2.4 frame headers, the extended header and
// unsynchronisation honoured), so only top-level frames count: a chapter's own title, or a
// frame name inside another frame's text, is never taken. A later frame of a name replaces an
// earlier one. A version 2.2 tag (three-letter frame names) gives none of them. Replaces album,
// title, artist and track in `record` for every frame found; leaves it alone when there is no
// "ID3" at the start. The frames are read from the source as the walk reaches them, so cover
// art of any size before the text frames hides nothing.
void applyId3v2Frames(ByteSource& file, ID3TagRecord& record);
void applyId3v2Frames(ByteView bytes, ID3TagRecord& record);

// The track number in a file name such as "Artist - 07 - Song.mp3": the first "-"-separated
// segment of one figure or two figures; "00" when there is none.
std::string Extracttrackno(std::string_view fileName);

// The listing of a found tag: an empty line first when the list holds lines, "ID3V1 Tag Data"
// and seven labelled lines.
void appendId3v1Listing(std::vector<std::string>& list, const ID3TagRecord& tag);

// File layer. `GetID3V1Data` reads the file's last 528 bytes (enough for a tag before the
// trailer tag); with an empty file name it works on the tail buffer instead. When a tag is
// found and `list` is given, the listing is appended.
ID3TagRecord GetID3V1Data(const std::filesystem::path& file, std::vector<std::string>* list);
ID3TagRecord GetID3V1Data(const HeadAndTail& buffers, std::vector<std::string>* list);
// ID3v1 first, then the ID3v2 frames, which take precedence.
ID3TagRecord GetID3Data(const std::filesystem::path& file);

// The 128 bytes the station writes: "TAG", title 30, artist 30, album 30, year 4, comment 28,
// the character "0", the track byte ("E" when the track is no number), the genre byte: the one
// the record read (`genreByte`), else its genre character, else kNoGenreByte. Texts are
// written in Windows-1252, blank-padded.
std::array<unsigned char, kId3v1Size> buildId3v1Tag(const ID3TagRecord& tag);

// Writes the tag into the file. An existing tag (at size - 128, or just before a trailer tag)
// is overwritten in place; otherwise the tag is appended, or, when the file ends with a trailer
// tag, put in front of it so that the trailer tag stays readable. Returns false with a reason
// when the file cannot be read or written; a failed read of the old tag never appends.
bool BlockWriteID3Tag(const std::filesystem::path& file, const ID3TagRecord& tag,
                      std::string* error = nullptr);

// The music log's reading of a cart's ID3v1 tag (the main window's reader).
struct id3v1datarecord {
    FixedText<8> cartNumber;
    FixedText<30> album; // at most 25 characters of the tag's album
    FixedText<30> artist;
    FixedText<30> title;
    FixedText<2> track{"00"};
    FixedText<28> comment;
    FixedText<4> year;
    FixedText<1> genre;
};

// The cart number of a file name for the music log: the characters before the first "+" or
// before the dot of a three-letter extension, trimmed, at most 8.
std::string cartNumberForMusicLog(std::string_view fileName);

// Over the last min(size, 8192) bytes of the file: the tag at size - 128 (or just before a
// trailer tag) when there is one there; otherwise the first "TAG" of the window that still has
// 128 bytes after it (tags followed by other trailing data), never one inside "APETAGEX".
id3v1datarecord readMusicLogId3v1(std::string_view fileName, ByteView lastBytes);

// Reads the window and fills `out`; an unreadable file gives the cart number only.
void GetID3V1Data(const std::filesystem::path& file, id3v1datarecord& out);

} // namespace common
