/*
 * Keeps the music histories, the back-to-back settings, the category separations and the music
 * names as text files in the setup folder, one value per line. The histories must be loaded before
 * they are saved, because each load records whether a later save may replace its file. The two
 * memo classes hold the lines being edited and check that they are numbers before writing them.
 * Failed writes of histories and names go to the event log, while those of the two memos are shown
 * to the operator in a dialog.
 */
#include "main/automation/MusicHistory.h"

#include "main/automation/MusicCategoryDirectory.h"
#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>

namespace kestrane::automation {

// The oldest entry drops off the end before the new one goes in front, so the list keeps its
// length. An empty list therefore stays empty.
void pushNewest(std::vector<std::string>& list, std::string entry) {
    if (list.empty())
        return;
    list.pop_back();
    list.insert(list.begin(), std::move(entry));
}

// Accepts the text only when the whole of it, blanks around it aside, is one number that fits an
// int: " +5 " gives 5, while "12a", "+" and "99999999999" fail. On failure `value` is left
// untouched, so a caller's default survives.
bool parseInteger(const std::string& text, int& value) {
    const std::string t = platform::trim(text);
    if (t.empty())
        return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // std::from_chars takes a minus sign but no plus sign.
    if (*first == '+')
        ++first; // "+5" is a number to an operator
    int v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last)
        return false;
    value = v;
    return true;
}

MusicHistory::MusicHistory(fs::path setupFolder, links::EventLog& log)
    : playedMusicHistory(kMusicHistorySize), scheduledMusicHistory(kMusicHistorySize),
      playedSeparationLog(kMusicHistorySize), scheduledSeparationLog(kMusicHistorySize),
      setupFolder_(std::move(setupFolder)), log_(log) {}

// The list is first reset to full length with empty entries, so every outcome leaves it at that
// size: a file of 3 lines fills the first 3 entries, and lines beyond the full count are ignored.
// `loaded` ends false when the file could not be checked or read, which makes save() leave it
// alone.
void MusicHistory::load(Stored& stored) {
    stored.list.assign(kMusicHistorySize, std::string());
    const fs::path path = setupFolder_ / stored.file;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        stored.loaded = !ec; // nothing stored yet: nothing a save could lose
        return;
    }
    const auto lines = platform::readTextLines(path);
    if (!lines) {
        stored.loaded = false;
        log_.UpdateEventLog("X", "MUSICHST", "Music history not read", "",
                            std::string(stored.file) +
                                " could not be read; its history starts empty and the file is "
                                "kept as it is");
        return;
    }
    const std::size_t n = std::min(lines->size(), kMusicHistorySize);
    for (std::size_t i = 0; i < n; ++i)
        stored.list[i] = (*lines)[i];
    stored.loaded = true;
}

// False means only that a write failed; a save skipped because the file was never loaded counts as
// success.
bool MusicHistory::save(const Stored& stored) {
    if (!stored.loaded)
        return true; // nothing of the file was loaded: the stored file stays as it is
    // Always the full count: a short list (it cannot be, but a caller might resize it) is
    // padded with empty entries, a long one cut, so the file keeps its 1000 lines.
    const auto& list = stored.list;
    std::vector<std::string> lines(
        list.begin(),
        list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kMusicHistorySize)));
    lines.resize(kMusicHistorySize);
    const fs::path path = setupFolder_ / stored.file;
    platform::clearReadOnly(path);
    std::string error;
    if (platform::writeTextLines(path, lines, &error))
        return true;
    log_.UpdateEventLog("X", "MUSICHST", "Music history not saved", "",
                        std::string(stored.file) + " could not be written: " + error);
    return false;
}

void MusicHistory::LoadPlayedMusicArray() {
    load(played_);
    load(playedSeparation_);
}

void MusicHistory::LoadScheduledMusicArray() {
    load(scheduled_);
    load(scheduledSeparation_);
}

bool MusicHistory::SavePlayedMusicArray() {
    // Both saves run before the results are joined; calling them inside the && would skip the
    // second file when the first one fails.
    const bool a = save(played_);
    const bool b = save(playedSeparation_);
    return a && b;
}

bool MusicHistory::SaveScheduledMusicArray() {
    const bool a = save(scheduled_);
    const bool b = save(scheduledSeparation_);
    return a && b;
}

bool MusicHistory::saveHistories() {
    // Evaluated separately here too, so a failure with the played files does not keep the
    // scheduled ones from being written.
    const bool a = SavePlayedMusicArray();
    const bool b = SaveScheduledMusicArray();
    return a && b;
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr int kSettingLines = 6;

// Ties each line of the back-to-back file to its setting. Loading, saving and the default lines
// all go through this order, so changing it would give existing files another meaning.
int* settingAt(SeparationSettings& s, int line) {
    switch (line) {
    case 0:
        return &s.titlesSeparation;
    case 1:
        return &s.artistSeparation;
    case 2:
        return &s.genderDepth;
    case 3:
        return &s.textureDepth;
    case 4:
        return &s.moodDepth;
    default:
        return &s.soundDepth;
    }
}

std::vector<std::string> settingLines(const SeparationSettings& s) {
    // settingAt() hands out pointers for writing, so a const argument has to be copied first.
    SeparationSettings copy = s;
    std::vector<std::string> out;
    for (int i = 0; i < kSettingLines; ++i)
        out.push_back(std::to_string(*settingAt(copy, i)));
    return out;
}

} // namespace

BackToBackMemo::BackToBackMemo(fs::path setupFolder, platform::Dialogs& dialogs)
    : setupFolder_(std::move(setupFolder)), dialogs_(dialogs) {}

// Without a readable file the memo shows the settings already in force. A file with more or fewer
// than six lines is shown as it stands, but none of its numbers are taken.
void BackToBackMemo::load(SeparationSettings& settings) {
    const fs::path path = setupFolder_ / kBackToBackFile;
    std::error_code ec;
    auto fileLines = fs::exists(path, ec) ? platform::readTextLines(path) : std::nullopt;
    if (!fileLines) {
        lines = settingLines(settings);
        return;
    }
    lines = *fileLines;
    if (static_cast<int>(lines.size()) != kSettingLines)
        return;
    for (int i = 0; i < kSettingLines; ++i) {
        int v = 0;
        // Stops at the first line that is no number: with "abc" as the third line, the first two
        // settings come from the file and the other four keep their values.
        if (!parseInteger(lines[static_cast<std::size_t>(i)], v))
            break;
        *settingAt(settings, i) = v;
    }
}

// Cuts the memo back to six lines and returns true when it had to. A seventh line saved to the
// file would make the next load() take none of the settings.
bool BackToBackMemo::Memo9Change() {
    if (static_cast<int>(lines.size()) <= kSettingLines)
        return false;
    lines.resize(kSettingLines);
    return true;
}

bool BackToBackMemo::Button121Click(SeparationSettings& settings) {
    int values[kSettingLines] = {};
    // With too few lines the loop below never starts, so it cannot index past the end of the memo.
    bool allNumbers = static_cast<int>(lines.size()) >= kSettingLines;
    for (int i = 0; allNumbers && i < kSettingLines; ++i)
        allNumbers = parseInteger(lines[static_cast<std::size_t>(i)], values[i]);
    if (!allNumbers) {
        // Six or more lines mean that one of them failed to parse; five or fewer mean that numbers
        // are missing.
        dialogs_.message(lines.size() > 5 ? "Error: only numbers can be entered !!!"
                                          : "Error: all 6 numbers must be entered !!!");
        return false;
    }
    for (int i = 0; i < kSettingLines; ++i)
        *settingAt(settings, i) = values[i];
    if (settings.titlesSeparation > 100) {
        dialogs_.message("Error: the max Titles number is 100 !");
        lines[0] = "100";
        return false;
    }
    const fs::path path = setupFolder_ / kBackToBackFile;
    platform::clearReadOnly(path);
    std::string error;
    if (!platform::writeTextLines(path, lines, &error)) {
        dialogs_.message("Error: Back to Back.txt could not be saved: " + error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

CategorySeparations::CategorySeparations(fs::path setupFolder, platform::Dialogs& dialogs)
    : setupFolder_(std::move(setupFolder)), dialogs_(dialogs) {}

void CategorySeparations::open(const std::vector<int>& catSongCount) {
    countLines.clear();
    // One count line per valid category, in the same order as validCategoryNumbers(). A category
    // beyond the end of `catSongCount` shows 0.
    for (int n : validCategoryNumbers()) {
        const int count = n < static_cast<int>(catSongCount.size())
                              ? catSongCount[static_cast<std::size_t>(n)]
                              : 0;
        countLines.push_back(std::to_string(count));
    }
    const fs::path path = setupFolder_ / kCategorySeparationsFile;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // When the file is missing or cannot be read, the memo keeps the lines it already had.
        if (auto fileLines = platform::readTextLines(path))
            memoLines = *fileLines;
    }
    visible = true;
}

// Blank lines pass, so a category may be left without a number; `v` only receives the parsed
// values and is not used.
bool CategorySeparations::numbersOnly() const {
    int v = 0;
    return std::all_of(memoLines.begin(), memoLines.end(), [&v](const std::string& line) {
        return platform::trim(line).empty() || parseInteger(line, v);
    });
}

bool CategorySeparations::save(std::string* error) {
    const fs::path path = setupFolder_ / kCategorySeparationsFile;
    platform::clearReadOnly(path);
    return platform::writeTextLines(path, memoLines, error);
}

// The screen closes only after a successful save. On a wrong entry or a failed write it stays
// visible with the memo lines intact, so the operator can correct them and try again.
bool CategorySeparations::close() {
    if (!numbersOnly()) {
        dialogs_.message(kNumbersOnly);
        return false;
    }
    std::string error;
    if (!save(&error)) {
        dialogs_.message("Error: Category Separations.txt could not be saved: " + error);
        return false;
    }
    visible = false;
    return true;
}

bool saveMusicNames(const fs::path& setupFolder, const std::vector<std::string>& names,
                    links::EventLog& log) {
    const fs::path path = setupFolder / kMusicNamesFile;
    // The read-only mark is cleared first, since it could make the write fail.
    platform::clearReadOnly(path);
    std::string error;
    if (platform::writeTextLines(path, names, &error))
        return true;
    log.UpdateEventLog("X", "MUSICNAM", "Music names not saved", "",
                       std::string(kMusicNamesFile) + " could not be written: " + error);
    return false;
}

} // namespace kestrane::automation
