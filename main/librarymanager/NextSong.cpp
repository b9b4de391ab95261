/*
 * Draws a random playable file from the library folder and returns its tag data as a play record.
 * GetNextSong lists the folder afresh on each call, then tests drawn files for length, for a
 * recognised tag and against the recent picks. The first file to pass has its cart put at the
 * front of the history, which later calls compare with, and recordOf converts its tag. When no
 * draw passes, the result is a blank record.
 */
#include "main/librarymanager/NextSong.h"

#include "common/TagMapping.h"
#include "common/TimeText.h"
#include "common/VelmoraAudioRecord.h"
#include "platform/Text.h"

#include <algorithm>
#include <random>
#include <system_error>

namespace kestrane::librarymanager {

namespace fs = std::filesystem;
using common::VelmoraField;

namespace {

bool isFigure(char c) {
    return c >= '0' && c <= '9';
}

// The names of the regular files of the folder, sorted.
std::vector<std::string> sortedFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop without throwing, and the names gathered so far are still returned; a
    // folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that a file whose type cannot be read is skipped without ending
        // the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes a drawn index mean the same file as long as
    // the folder's contents are the same.
    std::sort(names.begin(), names.end());
    return names;
}

PlayFileDataRecord recordOf(const fs::path& path, const common::VelmoraAudioRecord& r) {
    PlayFileDataRecord out;
    out.path = path.string();
    const std::int32_t run = common::RunTimeToTenths("00:" + r.get(VelmoraField::PlayLength));
    // A negative conversion result is stored as a run time of 0.
    out.runTime = run < 0 ? 0 : run;
    out.inTimeToAudio = shortTimeToTenths(r.get(VelmoraField::IntroAudio));
    out.inTimeToMusic = shortTimeToTenths(r.get(VelmoraField::IntroMusic));
    out.inTimeToVoice = shortTimeToTenths(r.get(VelmoraField::IntroVoice));
    out.endOfMessage = shortTimeToTenths(r.get(VelmoraField::Eom));
    out.cart = platform::cutChars(r.get(VelmoraField::CartNo), 8);
    out.title = platform::cutChars(r.get(VelmoraField::Title), 26);
    out.text = platform::cutChars(r.get(VelmoraField::Artist), 35);
    out.intro = platform::cutChars(r.get(VelmoraField::IntroVoice), 4);
    out.extro = platform::cutChars(r.get(VelmoraField::Eom), 4);
    out.type = platform::cutChars(r.get(VelmoraField::Type), 1);
    out.startDate = platform::cutChars(r.get(VelmoraField::StartDate), 10);
    out.killDate = platform::cutChars(r.get(VelmoraField::StopDate), 10);
    out.runTimeText = platform::cutChars(r.get(VelmoraField::PlayLength), 7);
    return out;
}

} // namespace

// Uses the digits at positions 0, 1 and 3; position 2 is not checked and anything after position 3
// is ignored. "12.5" gives 100 + 20 + 5 = 125 tenths, while "7.5" is too short and gives 0.
std::int32_t shortTimeToTenths(std::string_view text) {
    if (text.size() < 4 || !isFigure(text[0]) || !isFigure(text[1]) || !isFigure(text[3]))
        return 0;
    return 100 * (text[0] - '0') + 10 * (text[1] - '0') + (text[3] - '0');
}

NextSongPicker::NextSongPicker(SongFolder& folder, library::AudioFileProbe& probe,
                               library::RandomSource& random)
    : folder_(folder), probe_(probe), random_(random) {}

// The newest pick is at index 0, so this covers the latest kRecentPicksCompared picks, a count
// that must not exceed the history's size.
bool NextSongPicker::pickedRecently(const std::string& cart) const {
    for (int i = 0; i < kRecentPicksCompared; ++i)
        if (platform::trim(history_[static_cast<std::size_t>(i)]) == cart)
            return true;
    return false;
}

PlayFileDataRecord NextSongPicker::GetNextSong() {
    const fs::path folder = folder_.libraryDir();
    const std::vector<std::string> names = sortedFileNames(folder);
    // Must come before the distribution is built, since size() - 1 would wrap round for an empty
    // list.
    if (names.empty())
        return BlankPlayDataRecord();
    std::uniform_int_distribution<std::size_t> draw(0, names.size() - 1);
    // Draws are made with replacement, so a file may be tried twice and another not at all; a
    // blank result does not prove that no file would pass.
    for (std::size_t attempt = 0; attempt < names.size(); ++attempt) {
        const fs::path candidate = folder / names[draw(random_)];
        // A file that cannot be measured is no song to play; the next draw may find one.
        const auto length = probe_.lengthMs(candidate);
        if (!length || *length <= kShortestNextSongMs)
            continue;
        const common::TagFlags flags = common::TestForAudioFormats(candidate);
        if (!flags.footer && !flags.codedName)
            continue;
        const common::VelmoraAudioRecord record =
            common::Read_VelmoraAudioRecord_FromFile("ALL", candidate);
        const std::string cart = platform::trim(record.get(VelmoraField::CartNo));
        if (pickedRecently(cart))
            continue;
        // Moves the entries back by one, dropping the oldest, to free index 0. Rejected files
        // never get here, so they leave the history unchanged.
        std::move_backward(history_.begin(), history_.end() - 1, history_.end());
        history_[0] = platform::cutChars(cart, 8);
        return recordOf(candidate, record);
    }
    return BlankPlayDataRecord();
}

} // namespace kestrane::librarymanager
