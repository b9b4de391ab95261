#pragma once

#include "common/CartChunk.h"
#include "common/TagBytes.h"
#include "common/VelmoraAudioRecord.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which tags a library file carries, and the mapping of each tag (or all of them) into the
// 33 fields of a VelmoraAudioRecord.
namespace common {

struct TagFlags {
    bool footer = false;    // "VLMR" in the last 4193 bytes
    bool codedName = false; // two or more "+" in the file name
    bool id3v1 = false;     // "TAG" in the last 4193 bytes (not the one of "APETAGEX")
    bool goldDisk = false;  // "#FIL" in the last 4193 bytes
    bool cartChunk = false; // a RIFF file with "cart" (any case) in its first 5003 bytes
    bool bext = false;      // the same for "bext"
    friend bool operator==(const TagFlags&, const TagFlags&) = default;
};

TagFlags testForAudioFormats(std::string_view fileName, const HeadAndTail& buffers);
// Loads the buffers of the file and tests them.
TagFlags TestForAudioFormats(const std::filesystem::path& file);

// GoldDisk times ("m:ss" or seconds) to ss.t: seconds at most 99, "0" in front below 10.
std::string GetVelmoraIntrofromTMIntro(std::string_view text);
// Run time (mm:ss.t) minus the GoldDisk time, 0 to 99 seconds, as ss.t. A GoldDisk time past
// the end of the run time gives "00.0".
std::string GetVelmoraExtrofromTMExtro(std::string_view runTime, std::string_view text);

// The edit panel's texts a mapping keeps: cart number, intro, extro.
struct EditPanelKeep {
    std::string cart;
    std::string intro;
    std::string extro;
};

struct TagMappingInput {
    std::string mode;     // "FILENAME", "ID3", "GOLD", "CART" or "ALL" (any case)
    std::string fileName; // name without folder, for the file-name parser
    EditPanelKeep keep;
    // The measured length, mm:ss.t (only asked for when a tag needs it).
    std::function<std::string()> lengthText;
    // The cart file-name parser. Empty: the name gives no data.
    std::function<std::optional<ParsedFileName>(std::string_view)> parseFilename;
    ShortDateOrder shortDate = ShortDateOrder::MonthDayYear;
    std::vector<std::string>* list = nullptr; // readers' diagnostic lines
};

struct TagMappingResult {
    VelmoraAudioRecord record;
    std::string isrcBox;  // "ISRC tag:"
    std::string albumBox; // "Album title:"
    // What the comment panel shows: kCantOpenAudioFile when a tag asked for the play length and
    // the file could not be measured (the play length then reads 00:00.0); empty otherwise.
    std::string comment;
};

// Over loaded buffers: ID3v1 first, then GoldDisk, then the cart chunk in mode "ALL", a later
// source replacing the fields it sets.
TagMappingResult mapTagsToRecord(const TagMappingInput& in, const HeadAndTail& buffers);

// Loads the buffers of the file, measures its length when a tag needs it and maps. A failed
// measurement is reported in `comment`.
TagMappingResult GetVelmoraAudioFileData_FromRawFile(const std::filesystem::path& file,
                                                     TagMappingInput in);

// The "ISRC tag:" box (first 12 characters of the ID3v1 comment) and the "Album title:" box.
struct AlbumAndIsrc {
    std::string isrc;
    std::string album;
};
AlbumAndIsrc DisplayAlbumAndISRCtag(const std::filesystem::path& file);

// The edit panel's six tag panels and what a click on a lit one does.
enum class TagPanel { KnNolvo, Velmora, Id3, Gold, Cart, Bwf };
struct TagPanelAction {
    std::string mapMode;                // a mapping mode; "VELMORA" reads the trailer tag
    std::optional<bool> tagSaveAllowed; // the new value, or unchanged
    bool showCartChunk = false;         // then the cart chunk with its message
    std::string message;                // shown instead of a mapping
};
TagPanelAction tagPanelAction(TagPanel panel);
inline constexpr const char* kBwfNotSupported = "BWF tags are not supported at this time";

} // namespace common
