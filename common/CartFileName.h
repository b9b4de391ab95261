#pragma once

#include "common/DirectoryInfo.h"
#include "common/FixedText.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cart file name (`Nolvo filename`): the library keeps no database, every cart's data
// travels in the name of its audio file:
//
//   cart+title+text+intro+extro+type+MM_DD_YYYY+MM_DD_YYYY+0+MM_SS_T+.ext
//
// One codec for the main program, the recorders and the editor.
namespace common {

// Play length of an audio file in milliseconds; nullopt when the file cannot be opened or
// measured. Runtimes missing from a name are measured through it.
using AudioLengthReader = std::function<std::optional<std::int64_t>(const std::filesystem::path&)>;

// A name holding at least this many "+" is in the format.
inline constexpr int kFormattedPlusCount = 9;
// A measured runtime is capped at 59:59.0: the name and the entry hold only minutes.
inline constexpr std::int32_t kMaxRuntimeTenths = 35990;
// Runtime given to a file whose length cannot be measured.
inline constexpr std::string_view kUnmeasuredRuntime = "00:00.1";

inline constexpr std::string_view kDefaultStartDate = "12/31/2000";
inline constexpr std::string_view kDefaultKillDate = "12/31/2099";
inline constexpr int kDefaultStartDay = 36891; // day number of 12/31/2000
inline constexpr int kDefaultKillDay = 73050;  // day number of 12/31/2099

// The nine characters no file name may hold.
inline constexpr std::string_view kIllegalFileChars = "\\/:*?\"<>|";

// The data of a name in display form (dates month first with "_"), as the tag readers and
// the library manager's lists take it.
struct filenamedatarecord {
    FixedText<8> cart;
    FixedText<26> title;
    FixedText<35> text;
    FixedText<4> intro;
    FixedText<4> extro;
    FixedText<1> type;
    FixedText<10> startDate; // mm_dd_yyyy
    FixedText<10> killDate;  // mm_dd_yyyy
    FixedText<7> runtime;    // mm:ss.t
    FixedText<4> flag;       // "0"
    FixedText<4> extension;  // with its dot, case kept
    friend bool operator==(const filenamedatarecord&, const filenamedatarecord&) = default;
};

// --- dates -------------------------------------------------------------------------------

// A month/day/year date ("1/5/2024" or "01/05/2024"; the year of four figures, 1900 to 9999)
// as the count of days since 30 December 1899; nullopt for anything else.
std::optional<int> DayNumberFromDate(std::string_view monthDayYear);
// A day number as "MM<sep>DD<sep>YYYY"; nullopt when it lies outside the years 1..9999.
std::optional<std::string> DateFromDayNumber(int dayNumber, char separator = '_');

// --- name codec --------------------------------------------------------------------------

// Number of "+" in a text; a name with at least nine is in the format.
int PlusCount(std::string_view name);
bool IsFormattedName(std::string_view name);

// Decodes the file name of `path` into an entry. Never fails: every field falls back to its
// default. The audio is opened (through `measure`) only when the name carries no valid
// runtime; an empty `measure` counts as a file that cannot be measured.
DirectoryInfo GetFilenameData(const std::filesystem::path& path, const AudioLengthReader& measure);

// GetFilenameData with the dates written back as mm_dd_yyyy, flag "0" and the extension.
filenamedatarecord ParseFilename(const std::filesystem::path& path,
                                 const AudioLengthReader& measure);

// Builds the coded name (without folder) of an entry; empty on any failure (a date that is
// no day number). Fields are neither trimmed nor cleaned here.
std::string DirinfoToFilename(const DirectoryInfo& entry);

// The runtime "mm:ss.t" measured from the audio: whole tenths, capped at 59:59.0; nullopt
// when the file cannot be opened or measured.
std::optional<std::string> MeasureRuntime(const std::filesystem::path& path,
                                          const AudioLengthReader& measure);

// --- text helpers ------------------------------------------------------------------------

// The text field of a name: between the second and the third "+" (to the end when there is
// no third); empty when the name holds fewer than two "+".
std::string GetTextFromFilename(std::string_view name);
// What stands after the first "[" up to the next "]" (or the end); empty without "[".
std::string GetMusicCategoriesFromText(std::string_view text);
// What stands before the first "[" (all of it without one); nothing is trimmed.
std::string GetTextWithoutMusicCategories(std::string_view text);

// Each of the nine illegal characters becomes `replacement` ("_" for cart names; the backup
// archives' date-time names use "-").
std::string RemoveIllegalFileChars(std::string_view text, char replacement = '_');
bool ContainsIllegalFileChars(std::string_view text);
// Text from an audio file's tags made fit to stand as one field of a file name: the nine
// illegal characters, the field separator "+" and control characters become "_", so a tag
// can neither add fields to the name nor reach outside the library folder.
std::string CleanTagTextForFileName(std::string_view text);

// The cart number carried by a file name: empty without "+" or when the part before the
// first "+" is longer than 8 characters; otherwise that part trimmed and in upper case.
std::string GetCartNo(std::string_view fileName);

// The library file of a cart number: the first name (in list order) whose part before the
// first "+", at most 8 characters and trimmed, equals the trimmed cart number (case kept).
// Empty when none does.
std::filesystem::path GetFilePathByCartno(const std::filesystem::path& libraryFolder,
                                          const std::vector<std::string>& fileNames,
                                          std::string_view cartNumber);

// The library manager's reader of "hh:mm:ss.t": figure by figure, a missing position or one
// that holds no figure counts 0, so it never fails (unlike the strict RunTimeToTenths).
std::int32_t RunTimeToTenthsLenient(std::string_view text);

// --- the file-name test panel -----------------------------------------------------------

// The built-in sample of the test panel ("Restore Default Filename" puts it back).
inline constexpr std::string_view kDefaultTestFilename =
    "12345+My Title+Some Artist[125]+05.2+03.0+M+01_15_2024+12_31_2099+0+03_25_4+.wav";

// "Test Convert": decodes the text as a name and builds the name again. The text is only a
// name typed into a box, so no file is opened for it: a missing runtime reads "00:00.1".
std::string TestConvert(std::string_view boxText);

// --- files named after a cart ------------------------------------------------------------

// A cart's tagged text: the rich-text file of the data root's "KestraneTagText" folder named
// after the trimmed cart number with ".rtf". A cart number that is no safe file name (a
// separator, "..", a control character) or an empty one names no file: nullopt.
std::optional<std::filesystem::path> taggedTextFile(const std::filesystem::path& dataRoot,
                                                    std::string_view cart);

} // namespace common
