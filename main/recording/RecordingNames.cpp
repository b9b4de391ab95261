/*
 * A recording's details become a file name here: fields joined by "+" in a fixed order, ending
 * "+.wav". Blank titles and types get defaults, run times are capped to what a name can say, and
 * day numbers are turned into dates. For a timed record the library directory is searched first,
 * so that a cart already there passes its descriptive fields on to the new name. recordedEntry
 * goes the other way and reads a finished file's name back into a directory entry.
 */
#include "main/recording/RecordingNames.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::recording {
namespace {

// A file name holds minutes within the hour: 59:59.9 is the longest run time it can say.
constexpr std::int64_t kLongestNamedTenths = 35999;

// The cap goes first: it keeps the hours at "00", so cutting them loses nothing, and it makes the
// narrowing to 32 bits fit. 754 tenths give "00:01:15.4" and so "01:15.4"; 36000 tenths, a full
// hour, give "59:59.9".
std::string runtimeOf(std::int64_t tenths) {
    if (tenths < 0)
        return "00:00.0";
    const auto capped = static_cast<std::int32_t>(std::min(tenths, kLongestNamedTenths));
    // "hh:mm:ss.t" less its hours.
    return common::TenthsToRunTime(capped).substr(3);
}

} // namespace

std::string titleOrDefault(std::string_view title) {
    const std::string t = platform::trim(title);
    return t.empty() ? std::string("title") : t;
}

std::string typeOrDefault(std::string_view type) {
    const std::string t = platform::trim(type);
    return t.empty() ? std::string("X") : t;
}

std::string recordRuntimeText(std::int64_t tenths) {
    std::string text = runtimeOf(tenths);
    // runtimeOf yields "mm:ss.t", so the separators stand at 2 and 5: "01:15.4" becomes "01_15_4".
    text[2] = '_';
    text[5] = '_';
    return text;
}

std::string recordRuntimeEntry(std::int64_t tenths) {
    return runtimeOf(tenths);
}

std::string DatetimeintToNolvoDate(std::int64_t dayNumber) {
    // The limits are 1 January 0001 and 31 December 9999 counted from 30 December 1899. Checking
    // them first also makes the cast to int below lossless.
    if (dayNumber < -693593 || dayNumber > 2958465)
        return std::string(kRecordingStart);
    return common::DateFromDayNumber(static_cast<int>(dayNumber), '_')
        .value_or(std::string(kRecordingStart));
}

// Counts a path's characters as if the data root were the 17-character station folder. With root
// "/data", "/data/lib/a.wav" counts 17 + 10 = 27. A path outside the root is counted as it stands.
std::size_t stationPathChars(const std::filesystem::path& path,
                             const std::filesystem::path& dataRoot) {
    constexpr std::size_t kStationRootChars = 17; // C:\Velmora\Ombrix
    const std::string whole = path.lexically_normal().string();
    std::string root = dataRoot.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // The size test must come before whole[root.size()] is read. The "/" test keeps "/data2/a.wav"
    // from passing as a file under "/data".
    if (dataRoot.empty() || whole.size() <= root.size() ||
        whole.compare(0, root.size(), root) != 0 || whole[root.size()] != '/')
        return platform::utf8Length(whole);
    return kStationRootChars + platform::utf8Length(std::string_view(whole).substr(root.size()));
}

bool unsafeNameField(std::string_view field) {
    if (common::ContainsIllegalFileChars(field) || field.find('+') != std::string_view::npos)
        return true;
    // The cast matters where char is signed: without it the bytes of accented UTF-8 letters would
    // be negative and count as control characters.
    return std::any_of(field.begin(), field.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string illegalCharactersMessage(std::string_view consequence) {
    constexpr std::string_view kCrLf = "\n\r";
    std::string chars;
    for (char c : common::kIllegalFileChars) {
        chars += c;
        chars += ' ';
    }
    chars += "+ _";
    return "A filename cannot contain any of the following characters" + std::string(kCrLf) +
           std::string(kCrLf) + std::string(17, ' ') + chars + std::string(kCrLf) +
           std::string(kCrLf) + std::string(consequence);
}

std::string MakeNolvoFilename(std::string_view cart, std::string_view title, std::string_view type,
                              std::string_view runtimeText) {
    // The fields are told apart by position alone, so their order must not change. Cart "1234",
    // blank title and type and "01_15_4" give
    // "1234+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+01_15_4+.wav".
    std::string name = platform::trim(cart);
    for (const std::string& field :
         {titleOrDefault(title), std::string(kRecordingText), std::string(kRecordingIntro),
          std::string(kRecordingExtro), typeOrDefault(type), std::string(kRecordingStart),
          std::string(kRecordingKill), std::string("0"), std::string(runtimeText)})
        name += "+" + field;
    return name + "+.wav";
}

std::string ConvertTRRecordToNolvofilename(const trrecord& record, std::int64_t tenths,
                                           const library::Directory& directory) {
    // These defaults stand when the cart is not found in the directory. The first entry that
    // matches wins and ends the search.
    std::string text(kRecordingText), intro(kRecordingIntro), extro(kRecordingExtro);
    std::string start(kRecordingStart), kill(kRecordingKill);
    const std::string wanted = platform::toUpperAscii(platform::trim(record.cart.str()));
    const int last = std::min(directory.DirectoryCount, directory.LibrarySize());
    for (int k = 1; k <= last; ++k) {
        const auto& e = directory[k];
        if (platform::toUpperAscii(platform::trim(e.Cart.str())) != wanted)
            continue;
        // The recording keeps the cart's text (its music categories), intro, extro and dates.
        const auto data = common::GetFilenameData(e.Path.str(), {});
        text = data.Text.str();
        intro = data.Intro.str();
        extro = data.Extro.str();
        const auto startDay = platform::parseWholeNumber(data.StartDate.str());
        const auto killDay = platform::parseWholeNumber(data.KillDate.str());
        start = startDay ? DatetimeintToNolvoDate(*startDay) : std::string(kRecordingStart);
        kill = killDay ? DatetimeintToNolvoDate(*killDay) : std::string(kRecordingKill);
        break;
    }
    std::string name = platform::trim(record.cart.str());
    for (const std::string& field :
         {titleOrDefault(record.title.str()), text, intro, extro, typeOrDefault(record.type.str()),
          start, kill, std::string("0"), recordRuntimeText(tenths)})
        name += "+" + field;
    return name + "+.wav";
}

library::DirectoryInfo recordedEntry(const std::filesystem::path& path, std::int64_t tenths) {
    library::DirectoryInfo entry = common::GetFilenameData(path, {});
    // The run time measured replaces the one parsed from the name, in the directory's "mm:ss.t"
    // form.
    entry.Runtime = recordRuntimeEntry(tenths);
    entry.Flag = "";
    return entry;
}

} // namespace kestrane::recording
