/*
 * Handles the music panel's edits, saves and listings by passing them to the memo, category and
 * separation objects it is given. The operator's text comes in as whole sets of lines, which
 * replace the held ones before anything is checked or saved. Failures reach the operator through a
 * message box, the event log or both, and the program-close path uses the log alone. The category
 * separation panel is the one part owned here; its memo lines must be set before it is closed or
 * saved.
 */
#include "main/automation/MusicScheduling.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"

#include <system_error>
#include <utility>

namespace kestrane::automation {

MusicScheduling::MusicScheduling(BackToBackMemo& backToBack, SeparationSettings& separations,
                                 const MusicCategoryDirectory& categories, MusicNamesMemo& names,
                                 platform::Dialogs& dialogs, links::EventLog& log, Places places)
    : backToBack_(backToBack), separations_(separations), categories_(categories), names_(names),
      dialogs_(dialogs), log_(log), places_(std::move(places)),
      categorySeparations_(places_.setupFolder, dialogs) {}

bool MusicScheduling::backToBackEdited(std::vector<std::string> lines) {
    backToBack_.lines = std::move(lines);
    return backToBack_.Memo9Change();
}

bool MusicScheduling::saveBackToBack() {
    return backToBack_.Button121Click(separations_);
}

bool MusicScheduling::closePanel(std::vector<std::string> names) {
    // The file is written before the names are moved into the memo, as the vector must not be used
    // after the move. The memo takes the new names even when the write fails.
    const bool saved = saveMusicNames(places_.setupFolder, names, log_);
    names_.setMusicNames(std::move(names));
    return saved;
}

void MusicScheduling::saveSongList(const std::vector<std::string>& names) {
    std::error_code ec;
    // A failure here is not reported; the dialog still opens, and a save that then fails gives its
    // own message.
    std::filesystem::create_directories(places_.reportsFolder, ec);
    if (const auto chosen = dialogs_.chooseSaveFile(
            "Save Songs by Category to file", places_.reportsFolder.string(), "Text files (*.txt)"))
        saveSongList(*chosen, names);
}

bool MusicScheduling::saveSongList(const std::string& chosen,
                                   const std::vector<std::string>& names) {
    std::string error;
    if (SaveSongListByCategoryToFile(chosen, categories_, names, &error))
        return true;
    const std::string message = "ERROR: the song list could not be saved: " + error;
    log_.UpdateEventLog("X", "SONGLIST", "Song list not saved", "", message);
    dialogs_.message(message);
    return false;
}

void MusicScheduling::viewCategories() {
    dialogs_.message(DisplayNoOfSongsInCategories(categories_.catSongCount));
}

const CategorySeparations& MusicScheduling::openCategorySeparations() {
    // The panel gets its own copy of the counts, taken at this moment.
    categorySeparations_.open(
        std::vector<int>(categories_.catSongCount.begin(), categories_.catSongCount.end()));
    return categorySeparations_;
}

bool MusicScheduling::closeCategorySeparations(std::vector<std::string> memoLines) {
    categorySeparations_.memoLines = std::move(memoLines);
    return categorySeparations_.close();
}

void MusicScheduling::closeCategorySeparationsForProgramClose(std::vector<std::string> memoLines) {
    categorySeparations_.memoLines = std::move(memoLines);
    // Starts as the numbers-only text because a line that is no number skips save() altogether,
    // and the log entry still needs a reason. When save() does run, it is handed the same string
    // for its own error.
    std::string error = CategorySeparations::kNumbersOnly;
    if (categorySeparations_.numbersOnly() && categorySeparations_.save(&error))
        return;
    log_.UpdateEventLog("X", "CATSEP", "Category separations not saved", "",
                        std::string(kCategorySeparationsFile) + " was not saved: " + error);
}

} // namespace kestrane::automation
