#pragma once

#include "common/TagBytes.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The station's description of one audio file: 33 text fields of fixed capacity (the cart
// data a coded file name carries plus song-scheduling data no name holds). In a file it is the
// trailer tag: the last 400 bytes, the letters "VLMR" and the 33 fields in fixed widths,
// Windows-1252, blank-padded, without separators. (Older installations kept each field in memory as
// a length byte and its capacity, 33 + 396 = 429 bytes; that form is never stored.)
// Field 23 may also hold a song's numbered categories: one byte per category whose code is the
// category number (1 to 20). No file name can carry those bytes, so the record keeps them.
namespace common {

enum class VelmoraField : std::size_t {
    CartNo = 1,
    Title,
    Type,
    IntroVoice, // "In time to Voice:", ss.t
    Eom,        // "EOM (cross out)::", the extro, ss.t
    IntroMusic,
    IntroAudio,
    PlayLength, // mm:ss.t
    StartDate,  // MM_DD_YYYY
    StartTime,  // hh:mm:ss
    StopDate,   // the kill date
    StopTime,
    License,
    Artist,
    Note,
    Outcue,
    Track,
    Year,
    Peak,
    Genre,
    Fade,
    Bpm,
    Data, // category codes and song card, the text between "[" and "]" of the name
    Opener,
    Sound,
    TempoIn,
    TempoOut,
    Gender,
    Mood,
    SongType,
    Texture,
    DoNotPlay,
    LastPlay,
};

inline constexpr std::size_t kVelmoraFieldCount = 33;
inline constexpr std::array<std::size_t, kVelmoraFieldCount> kVelmoraFieldWidths = {
    8, 64, 2, 4, 4, 4,  4, 7, 10, 8, 10, 8, 11, 64, 64, 64, 3,
    4, 3,  4, 1, 3, 21, 2, 5, 1,  1, 5,  1, 1,  1,  1,  3};
inline constexpr std::size_t kVelmoraFooterBytes = 400;
inline constexpr std::string_view kVelmoraFooterMark = "VLMR";

class VelmoraAudioRecord {
public:
    // Field n (1 to 33).
    const std::string& get(std::size_t n) const { return fields_.at(n - 1); }
    const std::string& get(VelmoraField f) const { return get(static_cast<std::size_t>(f)); }
    // Stores the text cut to the field's capacity in characters.
    void set(std::size_t n, std::string_view text);
    void set(VelmoraField f, std::string_view text) { set(static_cast<std::size_t>(f), text); }

    static std::size_t capacity(std::size_t n) { return kVelmoraFieldWidths.at(n - 1); }

    friend bool operator==(const VelmoraAudioRecord&, const VelmoraAudioRecord&) = default;

private:
    std::array<std::string, kVelmoraFieldCount> fields_{};
};

// Field 23 split: the song card is its printable text (the category codes and attributes a file
// name carries in brackets), the numbered categories its bytes of code 1 to 20, which no song
// card holds. A field with only a song card reads as before, with no numbered categories.
bool isNumberedCategoryByte(char c);
std::string songCardOfField(std::string_view field);
std::string daypartOfField(std::string_view field);
// The field with its numbered-category bytes replaced by `daypart`, its song card kept.
std::string fieldWithDaypart(std::string_view field, std::string_view daypart);

// The trailer tag over the last bytes of a file: present only when "VLMR" (exact case) starts
// exactly 400 bytes before the end. The fields keep their blank padding; control bytes become
// blanks, except the numbered-category bytes (1 to 20) of field 23.
std::optional<VelmoraAudioRecord> readVelmoraFooter(ByteView tail);

// The 400 bytes of the trailer tag of a record: "VLMR", then each field in Windows-1252, cut to
// its width and padded with blanks.
std::array<unsigned char, kVelmoraFooterBytes> buildVelmoraFooter(const VelmoraAudioRecord& record);

// The numbered categories the file's trailer tag holds in field 23 (empty without a trailer).
std::string numberedCategoriesOfFile(const std::filesystem::path& file);

// Whether the file ends with a trailer tag (false also when it cannot be read).
bool hasVelmoraFooter(const std::filesystem::path& file);

// Puts the record's trailer tag at the very end of the file: over the one that ends it, else
// appended (after an ID3v1 tag, which its readers find in front of the trailer). The audio is
// not touched; an append that fails part way is cut off again. False, with `error`, when the
// file could not be written.
bool writeVelmoraFooter(const std::filesystem::path& file, const VelmoraAudioRecord& record,
                        std::string* error = nullptr);

// A file renamed to the coded name `newName`: when it carries a trailer tag, the fields the name
// holds (cart, title, artist, song card, times, type, dates, run time) are written into it from
// the new name, the others (numbered categories among them) kept, so that the trailer never
// tells older data than the name. True when there was nothing to do or the trailer was written.
bool refreshVelmoraFooterFromName(const std::filesystem::path& file, const std::string& newName,
                                  std::string* error = nullptr);

// The fields of a coded file name as the cart file-name parser returns them.
struct ParsedFileName {
    std::string cart, title, text, intro, extro, type, startDate, killDate, runTime;
};

// What the Library Manager (its only user) adds to reading and saving a record.
// Checks and normalises packed field texts (times, run time, dates). Empty: the texts are kept
// as read, cut to capacity.
using VelmoraPackFields = std::function<VelmoraAudioRecord(const VelmoraAudioRecord&)>;
// Renames the file to the coded name built from the record (and moves its tagged text). Empty:
// nothing is saved.
using VelmoraSaveFilename =
    std::function<void(const std::filesystem::path&, const VelmoraAudioRecord&)>;

// The record a file's name gives: cart, title, text, intro, extro, type, dates and run time.
VelmoraAudioRecord recordFromFileName(const ParsedFileName& name);

// The categories text (after the first "[" up to the next "]" or the end, at most 21
// characters) and the artist (the text before that "[").
struct ArtistAndCategories {
    std::string artist;
    std::string categories;
};
ArtistAndCategories splitArtistText(std::string_view text);

// Chooses the record for a mode ("ALL" or "VELMORA", any case): "ALL" takes the trailer tag,
// else the file name's data, else a blank record; "VELMORA" the trailer tag or a blank record;
// any other mode a blank record. A result whose song card is blank gets the name's categories
// and artist.
VelmoraAudioRecord chooseVelmoraRecord(std::string_view mode,
                                       const std::optional<VelmoraAudioRecord>& footer,
                                       const std::optional<ParsedFileName>& name);

// Reads the last 400 bytes of the file and the file's name (ParseFilename; the audio is
// measured only when the name carries no run time).
VelmoraAudioRecord Read_VelmoraAudioRecord_FromFile(std::string_view mode,
                                                    const std::filesystem::path& file,
                                                    const VelmoraPackFields& packFields = {});

inline constexpr const char* kNotWavMp2Mp3 =
    "This is not a WAV, MP2, or MP3 file and can not be saved";

// Saves a record by renaming the file (no byte of the file changes). Only ".WAV", ".MP2" and
// ".MP3" files (any case) are saved; for any other the message to show is returned, else "".
std::string Write_VelmoraAudioRecord_ToFile(const std::filesystem::path& file,
                                            const VelmoraAudioRecord& record,
                                            const VelmoraSaveFilename& saveFilenameWithRecord = {});

} // namespace common
