#pragma once

#include "common/VelmoraAudioRecord.h"
#include "main/library/DirectoryInfo.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Library Manager's "Edit Audio File Data" panel as data: the 33 field boxes and the boxes
// and labels beside them, and the conversions between them, the cart's data record and its
// directory entry. Every rule of the panel is here; the window only shows the boxes.
namespace kestrane::librarymanager {

// The texts of the panel's field checks and of saving.
namespace editTexts {
inline constexpr const char* kNotInLibrary =
    "MESSAGE\n\r\n\rThis file is in the Directory but does not exist in the Library.\n\rPlease "
    "close and reopen Kestrane-Ombrix so that it can rebuild\n\rthe Directory.\n\r\n\r";
inline constexpr const char* kSaveNotAllowed =
    "MESSAGE\n\r\n\rThe data can be saved only if the KN-Nolvo mode or GOLD mode is "
    "selected!\n\r\n\rThe others modes are available only to VIEW the data in other tag "
    "formats.\n\rThis is because the other data formats contain data that is not used by "
    "Ombrix\n\rand is therefore not saved in the Velmora filename naming format. It may however "
    "be\n\ruseful to be able to view this data which may contain License information, etc.";
inline constexpr const char* kCartInUse = "This cart number is already in use";
inline constexpr const char* kRenameFailed = "Error- file rename failed.";
inline constexpr const char* kSongDataFull =
    "This song holds no more categories: its song card and numbered categories fill its 21 "
    "characters of song data.";
inline constexpr const char* kSongDataNotSaved =
    "Error- the song data could not be written to the file.\n\rThe file keeps its name and data.";
inline constexpr const char* kOver104 =
    "WARNING: The runtime you entered was > 104% of real length so it was changed to = 104%";
inline constexpr const char* kUnder96 =
    "WARNING: The runtime you entered was < 96% of real length so it was changed to = 96%";
inline constexpr const char* kFileLengthZero = "Error: the File length = 00:00.0";
inline constexpr const char* kPlayLengthZero = "Error: the Play length = 00_00_0";
inline constexpr const char* kCartOnAir =
    "This cart is loaded or playing on air and can not be renamed now";
std::string taggedTextRenameFailed(const std::string& oldPath, const std::string& newPath);
} // namespace editTexts

// Each "-", ".", "/" and ":" becomes "_".
std::string ConvertStringToUnderscores(std::string_view text);
// ss.t, else "00.0".
std::string TestIntroExtro(std::string_view text);
// MM_SS_T (a ten-character hh_MM_SS_T loses its hours), else "00_00_0".
std::string TestRuntime(std::string_view text);
// A month/day/year date (with "/" or "_") returned with "/", else the default date.
std::string TestStartDate(std::string_view text);
std::string TestKillDate(std::string_view text);
// hh:mm:ss, else "00:00:00".
std::string TestTime(std::string_view text);

// The checks of packing (AssignArraysTo_VelmoraAudioRecord): the time, run-time and date
// fields checked, every other text cut clean of "+" and control characters (so no field can
// add a field to the file name) and every field cut to its capacity. It is the record
// reader's packing step.
common::VelmoraAudioRecord packVelmoraFields(const common::VelmoraAudioRecord& fields);

// Tenths as MM_SS_T ("02_06_7").
std::string tenthsAsUnderscoreRunTime(std::int32_t tenths);

// The panel's boxes. Box n (1..33) shows record field n.
struct EditBoxes {
    std::array<std::string, common::kVelmoraFieldCount + 1> box{}; // [0] unused
    std::string songCard;                                          // the song-card box (field 23)
    bool songCardEnabled = false;            // white and enabled for type "M" only
    std::string album;                       // "Album title:" of the ID3 group
    std::string isrc;                        // "ISRC tag:"
    bool id3GroupVisible = false;            // "Data stored in ID3 tag": type "M" only
    std::string fileLengthLabel = "00:00.0"; // the current file's length, mm:ss.t
    std::optional<std::string> rotationMark; // the entry's flag when it is not "0"

    std::string& operator[](common::VelmoraField f) { return box[static_cast<std::size_t>(f)]; }
    const std::string& operator[](common::VelmoraField f) const {
        return box[static_cast<std::size_t>(f)];
    }
};

// ClearEditBoxes.
EditBoxes clearedEditBoxes();
// Display_VelmoraAudioRecord: the record shown, `fileLengthMs` the measured length.
EditBoxes displayRecord(const common::VelmoraAudioRecord& record, std::int64_t fileLengthMs);
// Display_VelmoraAudioRecordFromDirInfo.
EditBoxes displayEntry(const library::DirectoryInfo& entry, std::int64_t fileLengthMs);
// The type box released: the song-card box and the ID3 group follow the type.
void typeBoxChanged(EditBoxes& boxes);
// ConvertDisplayTo_VelmoraAudioRecord: the boxes packed into a record.
common::VelmoraAudioRecord recordFromBoxes(EditBoxes boxes);

// TestRuntimeInEditWindow: the play length held within 96 % to 104 % of the file's length
// (tenths rounded down). The message to show ("" for none); `checked` false when either
// length is zero.
struct RuntimeCheck {
    bool checked = false;
    std::string message;
};
RuntimeCheck TestRuntimeInEditWindow(EditBoxes& boxes);

// The coded name (without folder) a record saves under, with the extension `extension` (with
// its dot): the text field is the artist's first 25 characters and the song card in brackets,
// blank dates stay empty, blank intro and EOM read "00.0".
std::string codedNameOfRecord(const common::VelmoraAudioRecord& record,
                              const std::string& extension);

// The row of the Library Manager's lists for an entry: cart, title, text and type in columns of
// 10, 28, 35 and 2 characters.
std::string libraryListLine(const library::DirectoryInfo& entry);

// "Display Directory Data" (GetAllAudioDataAsDirinfo) of a file's data record read with every
// tag: empty fields take defaults (cart `automaticCart`, title "cart title", text "cart text",
// intro and EOM "00.5", type "T", dates 01/01/2000 and 01/01/2099), the record becomes the
// directory entry of `file`, and the ten lines show it ("Path: " .. "Stop: ", dates as day
// numbers).
std::vector<std::string> directoryDataLines(const std::filesystem::path& file,
                                            common::VelmoraAudioRecord record,
                                            const std::string& automaticCart);

} // namespace kestrane::librarymanager
