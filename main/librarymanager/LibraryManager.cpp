/*
 * Carries out what the operator does in the Library Manager window: it keeps the lists, the edit
 * panel and the preview in step with the audio files on disk and the station's directory, and
 * shows each result through view_. Choosing a cart finds its file, fills `boxes` from the file's
 * data and remembers in panelCart_ the number it had. save() goes the other way, from `boxes` to a
 * record, a coded file name, a renamed file, a directory entry and a list line. Selection, tagged
 * text, Last Played and preview share selectedFile_ and selectedCart_, so a method that changes
 * the selection has to set these before it calls PlayEditor(). view_ is used untested and must be
 * in place before the first tick().
 */
#include "main/librarymanager/LibraryManager.h"

#include "main/librarymanager/FormatClocks.h"

#include "common/AudioLength.h"
#include "common/CartChunk.h"
#include "common/CartFileName.h"
#include "common/Id3Tag.h"
#include "common/TimeText.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace kestrane::librarymanager {
namespace fs = std::filesystem;
using F = common::VelmoraField;

namespace {

// Whole tenths are cut off, not rounded: 12,390 ms becomes 123 tenths. Dropping the first three
// characters removes the hours, which leaves the seven-character form such as "00:12.3" that
// mark() tests for. A negative time, possible when the position runs past the reported length,
// counts as zero.
std::string mmsst(std::int64_t ms) {
    if (ms < 0)
        ms = 0;
    return common::TenthsToRunTime(static_cast<std::int32_t>(ms / 100)).substr(3);
}

// Compares the paths as text after "." and ".." are resolved, without touching the disk. "a/./b"
// equals "a/b", but a symbolic link and its target count as different.
bool samePath(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

} // namespace

// The factor by which a layout of 800 by 600 still fits the window. A window no wider than 4:3 is
// limited by its width, a wider one by its height: 1000 x 800 gives 3000 <= 3200 and so 1000 / 800
// = 1.25, while 1920 x 1080 gives 5760 > 4320 and so 1080 / 600 = 1.8. A size of zero or less
// gives 1.0.
double libraryScale(int width, int height) {
    if (width <= 0 || height <= 0)
        return 1.0;
    const double factor = (static_cast<double>(width) * 3 <= static_cast<double>(height) * 4)
                              ? width / 800.0
                              : height / 600.0;
    // Kept to three decimals: a wide window 1000 high gives 1.6666... and returns 1.667.
    return std::round(factor * 1000) / 1000;
}

LibraryManager::LibraryManager(ManagerLibrary& library, PlayHistory& history, ManagerShell& shell,
                               PreviewPlayer& preview, links::EventLog& log,
                               platform::Dialogs& dialogs, fs::path dataRoot,
                               library::UsedCartNumbers& usedNumbers)
    : library_(library), history_(history), shell_(shell), preview_(preview), log_(log),
      dialogs_(dialogs), dataRoot_(std::move(dataRoot)), usedNumbers_(usedNumbers) {
    // The panel starts empty and the categories start with their default names, so both can be
    // used before the first tick() reads the station's own names.
    boxes = clearedEditBoxes();
    // Categories are numbered from 1 and the array from 0, so category 1 sits in slot 0. The same
    // shift by one recurs wherever categories_ is indexed by number.
    for (int i = 1; i <= kNumberedCategories; ++i)
        categories_[static_cast<std::size_t>(i - 1)] = defaultCategoryName(i);
}

// --- the frame ---------------------------------------------------------------------------

void LibraryManager::tick(const std::string& captionPrefix, const std::string& hint) {
    view_->showCaption(captionPrefix + hint);
    // The files are read on the first tick and not in the constructor, because loadHelp() shows
    // its text through view_, which the constructor does not receive.
    if (firstTick_) {
        firstTick_ = false;
        loadCategoryNames();
        // Passing helpTitle_ itself keeps the present title and loads just the text.
        loadHelp(helpTitle_, "Library Manager.rtf");
    }
    if (preview_.playing()) {
        wasPlaying_ = true;
        const std::int64_t pos = preview_.positionMs();
        const std::int64_t length = preview_.lengthMs();
        readouts_ = {mmsst(pos), mmsst(length - pos), pos, length};
        view_->showPreviewReadouts(readouts_);
    } else if (wasPlaying_) {
        // wasPlaying_ makes this reset happen once, on the change from playing to stopped. Later
        // idle ticks leave the readouts alone, so a position set by seekPreview() stays visible.
        // The slider's position and maximum keep their last values.
        wasPlaying_ = false;
        readouts_.elapsed = "00:00.0";
        // Four characters, unlike the elapsed time: mark() accepts this short form for the EOM
        // field.
        readouts_.toEnd = "00.0";
        view_->showPreviewReadouts(readouts_);
    }
}

// The presence of the marker file is the whole setting; its content is not read. If the disk
// cannot be asked, exists() gives false and the window opens maximized.
bool LibraryManager::opensMaximized() const {
    std::error_code ec;
    return !std::filesystem::exists(dataRoot_ / "KestraneSetup" / "Do Not Maximize.txt", ec);
}

// Line n of the file names category n. A blank line, or a file with fewer than 20 lines, leaves
// the default name in that slot, so a partly filled file is valid.
void LibraryManager::loadCategoryNames() {
    const auto lines = platform::readTextLines(dataRoot_ / "KestraneSetup" / "Categories");
    if (!lines)
        return; // the default names stay
    for (std::size_t i = 0; i < 20; ++i) {
        const std::string name = i < lines->size() ? platform::trim((*lines)[i]) : std::string();
        if (!name.empty())
            categories_[i] = name;
    }
}

// Works from the Data box and not from the file, so category changes that are not saved yet are
// seen here too.
void LibraryManager::openSongData() {
    const std::string& field = boxes.box[static_cast<std::size_t>(common::VelmoraField::Data)];
    // A character outside the categories ends the list there; what came before stays.
    songData_.assigned = DisplayDaypart(daypartOfField(field), categories_).lines;
    view_->showSongData(songData_.assigned);
    loadCategoryMembers();
}

// Rebuilds the members of the numbered categories from nothing. The directory does not supply the
// categories, so each entry's file is asked for them by its path; with a large library this is the
// costly part. Entries without a path or without categories are passed over.
void LibraryManager::loadCategoryMembers() {
    members_ = NumberedCategoryMembers{};
    const library::Directory& directory = library_.directory();
    // The directory counts from 1 up to and including LibrarySize().
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const library::DirectoryInfo& entry = directory[i];
        const std::string path = entry.Path.str();
        if (path.empty())
            continue;
        const std::string daypart = common::numberedCategoriesOfFile(path);
        if (daypart.empty())
            continue;
        // The directory's run time has no hours, so "00:" is put in front for the conversion:
        // "03:25.0" is passed as "00:03:25.0", which is 2050 tenths. A negative result is entered
        // as 0 below.
        const std::int32_t tenths = common::RunTimeToTenths("00:" + entry.Runtime.str());
        members_.add({platform::trim(entry.Cart.str()), platform::trim(entry.Title.str()),
                      std::max<std::int32_t>(0, tenths)},
                     daypart);
    }
    view_->showCategoryCounts(members_.countLines());
    // The song list on view was made from the former members_, so it has to be shown again. A
    // value of 0 or less means that no category has been chosen yet.
    if (shownCategory_ > 0)
        view_->showCategorySongs(shownCategory_, members_.songLines(shownCategory_));
}

// Answers from members_ as loadCategoryMembers() last built it, without reading the files again. A
// number out of range leaves the shown category as it was.
void LibraryManager::showCategorySongs(int number) {
    if (number < 1 || number > kNumberedCategories) {
        dialogs_.message("Error loading Music category");
        return;
    }
    shownCategory_ = number;
    view_->showCategorySongs(number, members_.songLines(number));
}

// Adding, deleting and clearing all end here, which keeps the Data box equal to songData_.
// fieldWithDaypart() gets the present field as well, so the rest of what the field holds can be
// carried over. Nothing reaches the file until save().
void LibraryManager::daypartChanged() {
    auto& field = boxes.box[static_cast<std::size_t>(common::VelmoraField::Data)];
    field = fieldWithDaypart(field, CreateDaypart(songData_.assigned));
    view_->showEditBoxes(boxes);
    view_->showSongData(songData_.assigned);
}

void LibraryManager::addSongCategory(int number) {
    if (number < 1 || number > kNumberedCategories)
        return;
    // The song card and the numbered categories share field 23: a category past its capacity
    // would be cut off at the save without a word.
    const std::size_t used =
        songCardOfField(boxes.songCard).size() + CreateDaypart(songData_.assigned).size();
    // Both parts are counted in bytes against the record's field. The test is >= because one more
    // category has to fit: with one byte left the line is added, with none left it is refused and
    // songData_ stays unchanged.
    if (used >= common::VelmoraAudioRecord::capacity(static_cast<std::size_t>(F::Data))) {
        dialogs_.message(editTexts::kSongDataFull);
        return;
    }
    songData_.add(combinedCategoryLine(number, categories_[static_cast<std::size_t>(number - 1)]));
    daypartChanged();
}

void LibraryManager::deleteSongCategory(int row) {
    songData_.deleteLine(row);
    daypartChanged();
}

void LibraryManager::clearSongCategories() {
    songData_.clear();
    daypartChanged();
}

// Reads the Data box, so the message tells what a save would store now and not what the file
// holds.
void LibraryManager::showDaypartData() {
    dialogs_.message(daypartData(
        daypartOfField(boxes.box[static_cast<std::size_t>(common::VelmoraField::Data)])));
}

// Changes the panel alone; save() later puts the song card in brackets behind the entry's text.
void LibraryManager::assignSongCard(const std::string& songCard) {
    boxes.songCard = songCard;
    view_->showEditBoxes(boxes);
}

// Takes the name into categories_ first and then writes the complete list, since a line's place in
// the file is its category number. An empty name is accepted, but it is stored as a blank line,
// which loadCategoryNames() reads as "keep the default".
bool LibraryManager::saveCategoryName(int number, const std::string& name) {
    if (number < 1 || number > kNumberedCategories)
        return false;
    categories_[static_cast<std::size_t>(number - 1)] = name;
    std::string error;
    if (!platform::writeTextLines(dataRoot_ / "KestraneSetup" / "Categories",
                                  {categories_.begin(), categories_.end()}, &error)) {
        log_.UpdateEventLog("F", "LIBMGR", "Categories not saved", "",
                            "The category names could not be saved: " + error);
        return false;
    }
    return true;
}

// Uses the same line format as addSongCategory(), so a category looks alike in the choice list and
// among the song's assigned ones.
std::vector<std::string> LibraryManager::combinedCategoryLines() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= kNumberedCategories; ++n)
        lines.push_back(combinedCategoryLine(n, categories_[static_cast<std::size_t>(n - 1)]));
    return lines;
}

void LibraryManager::closeRequest() {
    // The program decides about the exit: the "is open" marker stays until it really ends,
    // and the window's tick runs on, should the answer be "No".
    shell_.requestExit();
}

// Returns false, with the preview still running, when the screen needs the Automation option and
// the station runs in console mode. Other choices close the preview first, so no file stays loaded
// behind the new screen.
bool LibraryManager::chooseScreen(MainScreenChoice screen) {
    if (shell_.consoleMode() && screen == MainScreenChoice::Recorder) {
        dialogs_.message("MESSAGE:  Timed Recording requires the Automation option to be active.");
        return false;
    }
    if (shell_.consoleMode() && screen == MainScreenChoice::Scheduler) {
        dialogs_.message("MESSAGE:  Scheduling requires the Automation option to be active.");
        return false;
    }
    CloseEditor();
    shell_.showMainScreen(screen);
    return true;
}

void LibraryManager::stop() {
    CloseEditor();
}

void LibraryManager::loadHelp(const std::string& title, const std::string& file) {
    helpTitle_ = title;
    const fs::path path = dataRoot_ / "KestraneHelp" / file;
    if (const auto bytes = platform::readFile(path))
        helpText_ = platform::readRichText(*bytes);
    view_->showHelp(helpTitle_, helpText_);
}

void LibraryManager::openMusicClocks() {
    CloseEditor();
    loadHelp("How to Music Schedule with Ombrix", "Music Schedule.rtf");
}

// Leaving a page ends the preview. The file pages read the folder when they are entered, Naming
// Files just when `unnamedDown` asks for the unnamed files; the library page keeps the list it
// already has.
void LibraryManager::choosePage(ManagerPage page, bool unnamedDown) {
    CloseEditor();
    page_ = page;
    view_->showPage(page);
    switch (page) {
    case ManagerPage::AudioLibrary:
        loadHelp("How to use the Library with Ombrix", "Library Manager.rtf");
        break;
    case ManagerPage::WindowsFiles:
        UpdateDeleteaudiofilelist();
        loadHelp("How to Use Windows Filenames with Ombrix", "Filenames.rtf");
        break;
    case ManagerPage::NamingFiles:
        loadHelp("How to Name Files with Ombrix", "Naming Files.rtf");
        if (unnamedDown)
            loadunnamedfiles();
        break;
    }
}

// --- the lists ---------------------------------------------------------------------------

void LibraryManager::refreshAllFiles() {
    view_->showAllFiles(allFiles_, allFilesSelected_);
}

// Reads audioFilesFolder from disk again. Methods that rename, delete or change the folder call it
// afterwards, and methods that work on allFiles_ call it first. A failure is logged and returned
// as false; the list is still replaced by the names that were obtained.
bool LibraryManager::UpdateDeleteaudiofilelist() {
    std::string error;
    auto names = platform::listRegularFiles(audioFilesFolder, &error);
    const bool ok = error.empty();
    if (!ok)
        log_.UpdateEventLog("F", "LIBMGR", "File list failed", "",
                            "The folder " + audioFilesFolder.string() +
                                " could not be listed: " + error);
    allFiles_ = std::move(names);
    // The selection is a row number, not a name, so it must not point past the new end: with row 9
    // chosen and 10 files cut to 9, 9 >= 9 clears it.
    if (allFilesSelected_ && *allFilesSelected_ >= allFiles_.size())
        allFilesSelected_.reset();
    refreshAllFiles();
    view_->showFileCount(ManagerPage::WindowsFiles,
                         "No of files: " + std::to_string(allFiles_.size()));
    return ok;
}

// While the window is hidden the work is put off: listsStale_ is set and viewShown() does the
// reload once, however many changes came in between.
void LibraryManager::reloadLists() {
    if (!view_->shown()) {
        listsStale_ = true;
        return;
    }
    listsStale_ = false;
    UpdateDeleteaudiofilelist();
    LoadFilenametype("");
}

void LibraryManager::viewShown() {
    if (listsStale_)
        reloadLists();
}

void LibraryManager::enterFromScreenButton() {
    if (settings.modeFileFound)
        view_->hideEditFields(kModeFileHiddenFields);
    view_->clearSearchBox();
    // Every cart is listed, so the type label no longer names one type.
    typeLabel_ = "ALL";
    LoadFilenametype("");
}

void LibraryManager::LoadFilenametype(const std::string& type) {
    // The namespace is written out because this method hides the free function of the same name;
    // without it the call would look for the method itself.
    list_.fill(librarymanager::LoadFilenametype(library_.directory(), type));
    view_->showLibraryList(list_.lines(), typeLabel_);
    // fill() sets the sort column back to "Cart", so the view's column mark has to follow each
    // refill.
    view_->showSortColumn(list_.column());
    view_->showFileCount(ManagerPage::AudioLibrary,
                         "No of files: " + std::to_string(list_.lines().size()));
}

// Fills the library list from the coded names in allFiles_ and not from the directory, so names
// changed on disk appear at once. allFiles_ must be up to date before the call.
void LibraryManager::LoadFilenameDataToArray() {
    std::vector<std::string> rows;
    for (const auto& name : allFiles_) {
        const auto r = common::ParseFilename(audioFilesFolder / name, {});
        // The widths have to match the sort columns: 10 characters put the title at position 11,
        // 10 + 28 the artist at 39, and 10 + 28 + 35 the type at 74. A change here without one in
        // SortColumn would sort and search by the wrong text.
        const std::string row =
            platform::padChars(r.cart.str(), 10) + platform::padChars(r.title.str(), 28) +
            platform::padChars(r.text.str(), 35) + platform::padChars(r.type.str(), 2);
        if (!platform::trim(row).empty())
            rows.push_back(row);
    }
    list_.fill(std::move(rows));
    view_->showLibraryList(list_.lines(), typeLabel_);
    view_->showSortColumn(list_.column());
    view_->showFileCount(ManagerPage::AudioLibrary,
                         "No of files: " + std::to_string(list_.lines().size()));
}

// The caption gives both the filter and the label: "Spots (S)" lists type "S" and is shown whole,
// while "All" has no letter, lists every type and is shown as "ALL".
void LibraryManager::chooseType(const std::string& caption) {
    const std::string type = typeOfButton(caption);
    typeLabel_ = type.empty() ? "ALL" : caption;
    LoadFilenametype(type);
}

// The column is shown even when nothing was sorted; the lines are sent again just when their order
// may have changed.
void LibraryManager::sortBy(SortColumn column) {
    const bool sorted = list_.sortBy(column);
    view_->showSortColumn(list_.column());
    if (sorted)
        view_->showLibraryList(list_.lines(), typeLabel_);
}

// A hit is treated like a click on the line: it loads the cart into the panel. The search takes
// the first line not less than the typed text, so the result is the nearest line and not
// necessarily an exact match, and it presumes a list sorted by the shown column. Without a hit the
// selection stays.
void LibraryManager::searchLibrary(const std::string& typed) {
    const auto row = list_.search(typed);
    if (!row)
        return;
    view_->showSelectedLine(*row);
    selectLibraryLine(*row);
}

// Marks the row alone. Unlike searchLibrary(), it leaves selectedFile_, the edit panel and the
// preview as they are.
void LibraryManager::searchAllFiles(const std::string& typed) {
    const auto row = searchFileNames(allFiles_, typed);
    if (!row)
        return;
    allFilesSelected_ = *row;
    view_->showAllFilesRow(*row);
}

// Takes the names by value, so callers can hand over unnamed_ or allFiles_ and still keep their
// own list.
void LibraryManager::showNaming(std::vector<std::string> names) {
    naming_ = std::move(names);
    view_->showUnnamedFiles(naming_);
    view_->showFileCount(ManagerPage::NamingFiles,
                         "No of files: " + std::to_string(naming_.size()));
}

// The folder is read first because the unnamed files are picked out of allFiles_. namingShows_
// records which list is on view, so that it can be rebuilt after files are renamed.
void LibraryManager::loadunnamedfiles() {
    UpdateDeleteaudiofilelist();
    unnamed_ = unnamedFiles(allFiles_);
    namingShows_ = NamingShows::Unnamed;
    showNaming(unnamed_);
}

void LibraryManager::namingAllFiles() {
    UpdateDeleteaudiofilelist();
    namingShows_ = NamingShows::AllFiles;
    showNaming(allFiles_);
}

// The order matters. The folder is read before the library list, which is made from allFiles_, and
// the library list comes before the naming list, which in the Library case is made from its lines.
void LibraryManager::massRenameEnded() {
    UpdateDeleteaudiofilelist();
    // The library list is made again from every file's coded name, so it names no one type.
    typeLabel_ = "ALL";
    LoadFilenameDataToArray();
    if (namingShows_ == NamingShows::Unnamed)
        loadunnamedfiles();
    else if (namingShows_ == NamingShows::AllFiles)
        namingAllFiles();
    else if (namingShows_ == NamingShows::Library) {
        // The count of files not found is dropped here; it is reported where the operator asked
        // for the list, in namingAddLibrary().
        std::size_t failed = 0;
        showNaming(libraryListFileNames(failed));
    }
}

// Lets the operator pick one file and has the library give it an automatic name. True means that
// the file now has another path; cancelling, a refusal and an unchanged name all give false.
bool LibraryManager::autoRename() {
    const auto chosen = dialogs_.chooseFile("Auto-rename", audioFilesFolder.string());
    if (!chosen)
        return false;
    const fs::path file(*chosen);
    const std::string name = file.filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        dialogs_.message(autoRenameTexts::kGone + name);
        return false;
    }
    if (!library::isLibraryAudioExtension(file)) {
        dialogs_.message(autoRenameTexts::kNotAudio);
        return false;
    }
    // A library cart that is loaded or playing keeps its file name until it is off air.
    const fs::path libraryDir = library_.libraryDir();
    const std::string cart = library::getcartno(name);
    // The on-air test applies just to a file lying in the library folder, since a file elsewhere
    // may carry the same number by chance. equivalent() compares the folders themselves and not
    // their spelling, and gives false if one cannot be reached.
    if (!cart.empty() && !libraryDir.empty() &&
        fs::equivalent(file.parent_path(), libraryDir, ec) && library_.cartOnAir(cart)) {
        dialogs_.message(editTexts::kCartOnAir);
        return false;
    }
    const library::DirectoryInfo entry = library_.AutoNameNewAudioFile(file);
    const std::string newPath = entry.Path.str();
    // The returned entry's path tells the outcome: empty, or equal to the chosen file, means that
    // no rename took place.
    const bool renamed = !newPath.empty() && fs::path(newPath) != file;
    if (!renamed)
        dialogs_.message(autoRenameTexts::kNotRenamed + name);
    // The lists show the folder as it now is; the directory learns of the file at its next
    // update.
    UpdateDeleteaudiofilelist();
    if (namingShows_ == NamingShows::Unnamed)
        loadunnamedfiles();
    else if (namingShows_ == NamingShows::AllFiles)
        namingAllFiles();
    return renamed;
}

// Turns the lines of the library list into file names, in list order. The folder is listed once
// and that listing serves each lookup. A line with a blank cart number or without a file is
// counted in `failed` instead: 50 lines with 3 files missing give 47 names and a count of 3.
std::vector<std::string> LibraryManager::libraryListFileNames(std::size_t& failed) const {
    failed = 0;
    const fs::path folder = library_.libraryDir();
    const std::vector<std::string> names = platform::listRegularFiles(folder);
    std::vector<std::string> files;
    for (const std::string& line : list_.lines()) {
        const std::string cart = platform::trim(platform::cutChars(line, 8));
        const fs::path path =
            cart.empty() ? fs::path() : common::GetFilePathByCartno(folder, names, cart);
        if (path.empty())
            ++failed;
        else
            files.push_back(path.filename().string());
    }
    return files;
}

namespace {
std::string notAddedText(std::size_t failed) {
    return std::to_string(failed) + " audio files were not added to the list due to an error";
}
} // namespace

// Declining leaves both the naming list and namingShows_ as they were. After a "yes", the files
// that were found are shown before the message about the missing ones.
bool LibraryManager::namingAddLibrary() {
    if (!dialogs_.ask("Would you like to view all library files of type " + typeLabel_ +
                      " in this list?"))
        return false;
    std::size_t failed = 0;
    namingShows_ = NamingShows::Library;
    showNaming(libraryListFileNames(failed));
    if (failed > 0)
        dialogs_.message(notAddedText(failed));
    return true;
}

// No value means that the operator declined; an empty vector means that the answer was yes but no
// file was found. Callers have to tell the two apart.
std::optional<std::vector<std::string>> LibraryManager::massRenameLibraryFiles() {
    if (!dialogs_.ask("Would you like to add all library files of type " + typeLabel_ +
                      " to the Mass rename list?"))
        return std::nullopt;
    std::size_t failed = 0;
    auto files = libraryListFileNames(failed);
    if (failed > 0)
        dialogs_.message(notAddedText(failed));
    return files;
}

// The operator picks a file, but what counts is the folder it lies in. The selected row is cleared
// because it belonged to the former folder's list.
bool LibraryManager::changeAudioLibrary() {
    const auto chosen = dialogs_.chooseFile("Change Audio Library", audioFilesFolder.string());
    if (!chosen)
        return false;
    audioFilesFolder = fs::path(*chosen).parent_path();
    allFilesSelected_.reset();
    UpdateDeleteaudiofilelist();
    view_->showStationLibraryButton(true);
    return true;
}

// Returns false and changes nothing while the station has no library folder.
bool LibraryManager::useStationLibraryFolder() {
    // The library folder as the station resolved it from "Path to Library.txt": the file
    // itself holds the stored (drive-letter) form, which is no folder of this system.
    const fs::path folder = library_.libraryDir();
    if (folder.empty())
        return false;
    audioFilesFolder = folder;
    allFilesSelected_.reset();
    UpdateDeleteaudiofilelist();
    view_->showStationLibraryButton(false);
    return true;
}

// Works on row numbers of allFiles_. The names are copied out first, since they are needed for the
// question and the log; rows past the end are ignored, and if none is left the operator is told
// so.
void LibraryManager::deleteFiles(const std::vector<std::size_t>& rows) {
    std::vector<std::string> names;
    for (std::size_t row : rows)
        if (row < allFiles_.size())
            names.push_back(allFiles_[row]);
    if (names.empty()) {
        dialogs_.message("No files have been selected to delete!");
        return;
    }
    if (!dialogs_.ask("Are you CERTAIN that you want to permanently delete these " +
                      std::to_string(names.size()) + " selected audio files?"))
        return;
    bool listChanged = false;
    for (const std::string& name : names) {
        const fs::path path = audioFilesFolder / name;
        std::error_code ec;
        if (!fs::remove(path, ec))
            continue; // a file that cannot be deleted is passed over
        // The cart number is what stands before the first "+": "1234+Title+Artist.mp3" gives
        // "1234". In a name without "+" the search finds nothing, and the whole name is used.
        const std::string cart = platform::trim(name.substr(0, name.find('+')));
        log_.UpdateEventLog("F", "Deleted", platform::cutChars(name, 24), "",
                            cart + " was deleted frm the LIBRARY screen");
        // Only the cart whose own file went is removed: a file of another folder that merely
        // carries the same number leaves the directory alone.
        const int pos = cart.empty() ? 0 : library_.FindDirectory(cart);
        if (pos > 0) {
            const library::DirectoryInfo entry = library_.directory()[pos];
            if (samePath(fs::path(entry.Path.str()), path)) {
                library_.ZarviksUpdateDirectory(library::ChangeKind::Deleted, entry);
                // removeCart() stands on the left on purpose: with the operands swapped, || would
                // skip the call once listChanged is true, and later carts would stay in the list.
                listChanged = list_.removeCart(cart) || listChanged;
            }
        }
    }
    // The library list is shown once, after the loop. The file list is read again in either case,
    // even if no file could be deleted.
    if (listChanged)
        view_->showLibraryList(list_.lines(), typeLabel_);
    UpdateDeleteaudiofilelist();
}

std::vector<std::string> LibraryManager::viewTypes() {
    auto lines = typeReport(library_.directory(), allFiles_.size(), naming_.size());
    reportTitle_ = "Library Categories";
    view_->showReport(reportTitle_, lines);
    return lines;
}

std::vector<std::string> LibraryManager::viewArtists() {
    auto lines = artistReport(library_.directory());
    // artistLineDoubleClicked() compares reportTitle_ with this exact text to know that the report
    // holds artists, so the two must change together.
    reportTitle_ = "Song Artists";
    view_->showReport(reportTitle_, lines);
    return lines;
}

void LibraryManager::artistLineDoubleClicked(const std::string& line) {
    if (reportTitle_ != "Song Artists")
        return;
    artistSongs_ = LoadArtistSongs(library_.directory(), line);
    view_->showArtistSongs(artistSongs_);
}

// A song's line starts with its cart number in the first 8 characters, as in the library list. A
// row past the end or a blank number is ignored.
void LibraryManager::selectArtistSong(std::size_t row) {
    if (row >= artistSongs_.size())
        return;
    const std::string cart = platform::trim(platform::cutChars(artistSongs_[row], 8));
    if (!cart.empty())
        openCartFile(cart);
}

// Loads a cart by number from its file's own data, where selectLibraryLine() goes through a
// directory entry. The file is tested in a local variable first, so a cart that is not found
// leaves the former selection and panel untouched. Permission to save is not changed here;
// openUsedCartNumber() grants it itself.
bool LibraryManager::openCartFile(const std::string& cart) {
    const fs::path file = libraryFileOf(cart);
    if (file.empty() || !platform::isPlainFile(file)) {
        dialogs_.message(editTexts::kNotInLibrary);
        return false;
    }
    selectedFile_ = file;
    const common::TagFlags flags = common::TestForAudioFormats(file);
    view_->showTagPanels(flags);
    fileLengthMs_ = common::GetLengthOfAudioFile(file).milliseconds;
    boxes = displayRecord(readWholeRecord(file, flags), fileLengthMs_);
    // The album and ISRC boxes are the song's own, so that a save writes them to its tag.
    takeAlbumAndIsrc(file);
    // The panel now holds this song: a save renames it and updates its own line of the
    // library list (when the list shows it), never the line chosen before.
    panelCart_ = platform::trim(boxes[F::CartNo]);
    // The row is looked for again by cart number. If the list does not show the cart, it stays
    // empty and save() leaves the list alone.
    selectedRow_.reset();
    const auto& lines = list_.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (platform::trim(platform::cutChars(lines[i], 8)) == panelCart_) {
            selectedRow_ = i;
            break;
        }
    view_->showEditBoxes(boxes);
    GetTagText(panelCart_);
    PlayEditor();
    return true;
}

// The folder is read first because the numbers in use are gathered from the names in allFiles_.
void LibraryManager::SetUpCartnosForAutoassign() {
    UpdateDeleteaudiofilelist();
    usedNumbers_.SetUpCartnosForAutoassign(allFiles_);
}

void LibraryManager::openUsedCartNumbers() {
    SetUpCartnosForAutoassign();
    view_->showUsedCartNumbers(usedNumbers_.list(), true);
}

bool LibraryManager::openUsedCartNumber(const std::string& number) {
    const std::string cart = platform::trim(number);
    if (cart.empty() || !openCartFile(cart))
        return false;
    // The panel shows the file's own data (its coded name and trailer tag): a new number given
    // to it can be saved, as after a click on a line of the list.
    tagSaveAllowed_ = true;
    return true;
}

// Puts the next automatic number into the box; the file keeps its name until save(). With
// `rebuild` the used numbers are gathered from the folder again, otherwise the numbers already
// gathered go on being used.
std::string LibraryManager::getCartNumber(library::CartNumberBoxes& numbering, bool rebuild) {
    if (rebuild)
        SetUpCartnosForAutoassign();
    const std::string number = usedNumbers_.autoassigncartno(numbering);
    boxes[F::CartNo] = number;
    view_->showEditBoxes(boxes);
    view_->showUsedCartNumbers(usedNumbers_.list(), false);
    return number;
}

// Needs a chosen music cart, and for the artist question an artist too. Each missing condition has
// its own message and ends the call before the history is asked.
void LibraryManager::lastPlayed(bool artist) {
    if (selectedCart_.empty() || (artist && platform::trim(selectedArtist_).empty())) {
        dialogs_.message("Please select a Line in the List");
        return;
    }
    if (selectedType_ != "M") {
        dialogs_.message("The LAST PLAYED function operates on Music(M) files");
        return;
    }
    const std::string who = platform::trim(selectedArtist_);
    const LastPlay last =
        artist ? history_.ArtistLastPlayed(who) : history_.SongLastPlayed(selectedCart_);
    // The history gives this date when it finds no play, so it must be caught before the message
    // is built; otherwise it would be told as a real date.
    if (last.date == "12/30/1899") {
        dialogs_.message("This song has not played during the length of the current Play Log");
        return;
    }
    dialogs_.message(lastPlayedMessage(selectedCart_, artist ? who : std::string(), last.date,
                                       last.time, last.songsAgo));
}

// Cancelling and a failed write both return false; a failed write also leaves an entry in the
// event log.
bool LibraryManager::saveLinesToFile(const std::vector<std::string>& lines) {
    const auto file = dialogs_.chooseSaveFile("Save List to File", (dataRoot_ / "Reports").string(),
                                              "Text files (*.txt)");
    if (!file)
        return false;
    std::string error;
    if (!platform::writeTextLines(*file, lines, &error)) {
        log_.UpdateEventLog("F", "LIBMGR", "List not saved", "",
                            "The list could not be saved to " + *file + ": " + error);
        return false;
    }
    return true;
}

// --- selection and the edit panel ------------------------------------------------------

fs::path LibraryManager::libraryFileOf(const std::string& cart) const {
    // Lists the folder on each call, so a file renamed a moment ago is found under its new name.
    // Callers treat an empty path as "no file".
    const fs::path folder = library_.libraryDir();
    return common::GetFilePathByCartno(folder, platform::listRegularFiles(folder), cart);
}

void LibraryManager::selectLibraryLine(std::size_t row) {
    // The boxes are cleared before anything is checked, so a row without a cart or file leaves an
    // empty panel and not the data of the song chosen before.
    boxes = clearedEditBoxes();
    view_->showEditBoxes(boxes);
    if (row >= list_.lines().size())
        return;
    const std::string cart = platform::trim(list_.lines()[row].substr(0, 8));
    if (cart.empty())
        return;
    tagSaveAllowed_ = true;
    // Set even when the file turns out to be missing: save() tests selectedFile_ again and
    // refuses, so it cannot write to the song chosen before.
    selectedFile_ = libraryFileOf(cart);
    selectedRow_ = row;
    if (selectedFile_.empty() || !platform::isPlainFile(selectedFile_)) {
        dialogs_.message(editTexts::kNotInLibrary);
        return;
    }
    showFile(selectedFile_);
}

// Fills the panel from the directory entry made for this file, then adds what the entry does not
// supply: the numbered categories, the album and the ISRC.
void LibraryManager::showFile(const fs::path& file) {
    view_->showTagPanels(common::TestForAudioFormats(file));
    const library::DirectoryInfo entry = library_.ProcessAudioFileForDirectory(file);
    // The entry may name another path than the one passed in. The reads below and a later save
    // have to use that path.
    if (!entry.Path.empty())
        selectedFile_ = fs::path(entry.Path.str());
    fileLengthMs_ = common::GetLengthOfAudioFile(selectedFile_).milliseconds;
    boxes = displayEntry(entry, fileLengthMs_);
    // The song's numbered categories, which no name holds, from its trailer tag.
    boxes[F::Data] =
        fieldWithDaypart(boxes[F::Data], common::numberedCategoriesOfFile(selectedFile_));
    takeAlbumAndIsrc(selectedFile_);
    selectedCart_ = platform::trim(boxes[F::CartNo]);
    // The number as the file has it now. The operator may edit the box, and save() compares the
    // box with this value to see whether the cart number changed.
    panelCart_ = selectedCart_;
    selectedType_ = platform::cutChars(boxes[F::Type], 1);
    // The artist goes to the play history without the music categories that may stand in the same
    // field, and with no more than 35 characters.
    selectedArtist_ =
        platform::cutChars(common::GetTextWithoutMusicCategories(boxes[F::Artist]), 35);
    view_->showEditBoxes(boxes);
    GetTagText(selectedCart_);
    PlayEditor();
}

// Selects a file of audioFilesFolder, which may differ from the station's library folder. A name
// that is not in allFiles_ is still selected, but no row is marked.
void LibraryManager::selectFileName(const std::string& name) {
    selectedFile_ = audioFilesFolder / name;
    const auto it = std::find(allFiles_.begin(), allFiles_.end(), name);
    allFilesSelected_ =
        it == allFiles_.end()
            ? std::nullopt
            : std::optional<std::size_t>(static_cast<std::size_t>(it - allFiles_.begin()));
    PlayEditor();
}

void LibraryManager::tagPanelClicked(common::TagPanel panel) {
    const common::TagPanelAction action = common::tagPanelAction(panel);
    // A panel without a setting of its own leaves the permission to save as it was.
    if (action.tagSaveAllowed)
        tagSaveAllowed_ = *action.tagSaveAllowed;
    // A panel with a message does nothing further: the boxes keep their content.
    if (!action.message.empty()) {
        dialogs_.message(action.message);
        return;
    }
    if (action.mapMode.empty() || selectedFile_.empty())
        return;
    common::VelmoraAudioRecord record;
    // "VELMORA" reads the record stored for the file; other modes build one from the file's raw
    // tags in readRawRecord().
    if (action.mapMode == "VELMORA") {
        record =
            common::Read_VelmoraAudioRecord_FromFile("VELMORA", selectedFile_, packVelmoraFields);
    } else {
        record = readRawRecord(selectedFile_, action.mapMode);
    }
    // displayRecord() builds the boxes anew. Album and ISRC belong to the song and not to the
    // chosen panel, so they are carried over; save() would otherwise write blanks to the ID3 tag
    // of a music cart.
    const std::string album = boxes.album, isrc = boxes.isrc;
    boxes = displayRecord(record, fileLengthMs_);
    boxes.album = album;
    boxes.isrc = isrc;
    view_->showEditBoxes(boxes);
    // The "Cart" panel also shows every field of the file's cart chunk, as the chunk holds them.
    if (action.showCartChunk) {
        common::cartchunkrecord chunk;
        if (common::GetCartChunkByReference(selectedFile_, chunk))
            dialogs_.message(common::cartChunkMessage(chunk));
    }
}

common::VelmoraAudioRecord LibraryManager::readRawRecord(const fs::path& file,
                                                         const std::string& mode) const {
    common::TagMappingInput in;
    in.mode = mode;
    in.fileName = file.filename().string();
    // The present boxes for cart number, voice intro and EOM go along as input, so the result can
    // depend on what the panel shows at the time of the call.
    in.keep = {boxes[F::CartNo], boxes[F::IntroVoice], boxes[F::Eom]};
    // Length and file name are handed over as functions, so the work is done when the mapping asks
    // for it. Both capture the path by copy and do not depend on the parameter's lifetime.
    in.lengthText = [file] { return common::GetLengthOfAudioFile(file).text; };
    in.parseFilename = [file](std::string_view) -> std::optional<common::ParsedFileName> {
        const auto p = common::ParseFilename(file, {});
        return common::ParsedFileName{p.cart, p.title,     p.text,     p.intro,  p.extro,
                                      p.type, p.startDate, p.killDate, p.runtime};
    };
    return packVelmoraFields(common::GetVelmoraAudioFileData_FromRawFile(file, in).record);
}

common::VelmoraAudioRecord LibraryManager::readWholeRecord(const fs::path& file,
                                                           const common::TagFlags& flags) const {
    const std::string name = file.filename().string();
    // Two or more "+" mark a coded name: "1234+Title+Artist.mp3" is one, "Rock + Roll.mp3" is not.
    // A file with neither a trailer tag nor a coded name has no stored record, so its data is
    // taken from its other tags.
    const bool coded = std::count(name.begin(), name.end(), '+') >= 2;
    return flags.footer || coded
               ? common::Read_VelmoraAudioRecord_FromFile("all", file, packVelmoraFields)
               : readRawRecord(file, "ALL");
}

// Has to run after `boxes` has been assigned as a whole, since that assignment replaces both
// values.
void LibraryManager::takeAlbumAndIsrc(const fs::path& file) {
    const auto tags = common::DisplayAlbumAndISRCtag(file);
    boxes.album = tags.album;
    boxes.isrc = tags.isrc;
}

std::vector<std::string> LibraryManager::displayDirectoryData(const std::string& name) {
    const fs::path file = audioFilesFolder / name;
    if (name.empty() || !platform::isPlainFile(file))
        return {};
    const common::VelmoraAudioRecord record =
        readWholeRecord(file, common::TestForAudioFormats(file));
    // A pool of its own: drawing the sample number from usedNumbers_ could use up a number the
    // operator has not asked for.
    library::UsedCartNumbers used;
    used.SetUpCartnosForAutoassign(allFiles_);
    library::CartNumberBoxes numbering;
    const std::vector<std::string> lines =
        directoryDataLines(file, record, used.autoassigncartno(numbering));
    view_->showDirectoryData(lines);
    return lines;
}

void LibraryManager::startDateLabelClicked() {
    boxes[F::StartDate] = "12_31_2004";
    view_->showEditBoxes(boxes);
}

void LibraryManager::playLengthLeft() {
    const RuntimeCheck check = TestRuntimeInEditWindow(boxes);
    view_->showEditBoxes(boxes);
    if (!check.message.empty())
        dialogs_.message(check.message);
}

// Writes the panel back to the selected file. The checks come first, so a refusal leaves the disk
// untouched. Then come the ID3 tag, the trailer tag, the rename, the tagged text, the directory
// and the lists, in this order, so that directory and lists change just when the file has its new
// name. True means that the file, its name and the directory entry were handled.
bool LibraryManager::save() {
    if (selectedFile_.empty() || !platform::isPlainFile(selectedFile_)) {
        dialogs_.message(editTexts::kNotInLibrary);
        return false;
    }
    if (!tagSaveAllowed_) {
        dialogs_.message(editTexts::kSaveNotAllowed);
        return false;
    }
    // A run-time message informs the operator but does not stop the save. The check runs before
    // the record is made from the boxes.
    const RuntimeCheck check = TestRuntimeInEditWindow(boxes);
    if (!check.message.empty())
        dialogs_.message(check.message);
    const common::VelmoraAudioRecord record = recordFromBoxes(boxes);
    const std::string newCart = platform::trim(record.get(F::CartNo));
    const bool cartChanged = newCart != panelCart_;
    // Tested just for a changed number, because an unchanged one is normally in the directory as
    // this very cart. With panelCart_ "1234", a box with "1234" passes, while "2000" is refused if
    // another cart has it.
    if (cartChanged && library_.FindDirectory(newCart) > 0) {
        dialogs_.message(editTexts::kCartInUse);
        return false;
    }
    // Asks for the old number: that is the one under which the file may be loaded or playing.
    if (!panelCart_.empty() && library_.cartOnAir(panelCart_)) {
        dialogs_.message(editTexts::kCartOnAir);
        return false;
    }
    const std::string ext = selectedFile_.extension().string();
    if (!library::isLibraryAudioExtension(selectedFile_)) {
        dialogs_.message(common::kNotWavMp2Mp3);
        return false;
    }
    const std::string newName = codedNameOfRecord(record, ext);
    // newName is joined to the file's folder below, so it must be a plain file name; an empty cart
    // number is refused as well.
    if (newCart.empty() || !platform::isSafeFileName(newName)) {
        dialogs_.message(editTexts::kRenameFailed);
        return false;
    }

    if (platform::trim(boxes[F::Type]) == "M") {
        // The existing tag is read first so that its other fields survive the rewrite. ID3v1 has
        // room for 30 characters of album and, when a track number is stored, 28 of comment. A
        // failed write is logged and the save goes on.
        common::ID3TagRecord tag = common::GetID3Data(selectedFile_);
        tag.album = platform::cutChars(boxes.album, 30);
        tag.comment = platform::cutChars(boxes.isrc, 28);
        std::string error;
        if (!common::BlockWriteID3Tag(selectedFile_, tag, &error))
            log_.UpdateEventLog("F", "LIBMGR", "ID3 tag not written", "",
                                "The ID3v1 tag of " + selectedFile_.filename().string() +
                                    " could not be written: " + error);
    }

    // The preview lets go of the file while it is renamed and takes it up again afterwards.
    const bool reopen = previewOpen_;
    // stop() and unload() are called directly and not through CloseEditor(), which would close the
    // panel and clear previewOpen_; PlayEditor() needs that flag to cue the file again.
    if (reopen) {
        preview_.stop();
        preview_.unload();
    }
    const fs::path oldPath = selectedFile_;
    // Numbered categories are bytes no file name can hold: the file's trailer tag keeps them
    // with the rest of the record. A trailer the file has already is kept up to date, so that it
    // never tells older data than the name.
    const bool trailerWritten =
        !daypartOfField(record.get(F::Data)).empty() || common::hasVelmoraFooter(oldPath);
    if (trailerWritten) {
        std::string error;
        // The trailer is written under the old name, before the rename. If it fails, the file
        // keeps its name, and the directory and the lists still fit it.
        if (!common::writeVelmoraFooter(oldPath, record, &error)) {
            log_.UpdateEventLog("F", "LIBMGR", "Song data not saved", "",
                                "The trailer tag of " + oldPath.filename().string() +
                                    " could not be written: " + error);
            dialogs_.message(editTexts::kSongDataNotSaved);
            // Early exits have to cue the preview again too, or the open panel would be left
            // without a file. selectedFile_ still holds the old path here.
            if (reopen)
                PlayEditor();
            return false;
        }
    }
    const fs::path newPath = oldPath.parent_path() / newName;
    // If the edit did not change the coded name, there is nothing to rename and the save goes on
    // with the directory.
    if (!samePath(oldPath, newPath)) {
        std::string error;
        if (!platform::renameNoReplace(oldPath, newPath, &error)) {
            log_.UpdateEventLog("F", "LIBMGR", "Rename failed", "",
                                oldPath.filename().string() + " was not renamed: " + error);
            dialogs_.message(editTexts::kRenameFailed);
            if (reopen)
                PlayEditor();
            return false;
        }
    }
    const std::string oldCart = common::GetCartNo(oldPath.filename().string());
    const auto oldText = taggedTextPath(oldCart);
    const auto newText = taggedTextPath(newCart);
    // The tagged text is filed by cart number, so it moves along when the number changes. It is
    // left alone if either number has no text path, if both paths are equal or if no text exists.
    // A failure just brings a message, because the audio file already has its new name.
    if (oldText && newText && *oldText != *newText && platform::isPlainFile(*oldText)) {
        if (!platform::renameNoReplace(*oldText, *newText))
            dialogs_.message(
                editTexts::taggedTextRenameFailed(oldText->string(), newText->string()));
    }

    // The entry under the old number goes before the new one is added; otherwise the directory
    // would list the song under both numbers. With an unchanged number the entry is simply
    // submitted again.
    if (cartChanged) {
        const int pos = library_.FindDirectory(panelCart_);
        if (pos > 0)
            library_.ZarviksUpdateDirectory(library::ChangeKind::Deleted,
                                            library_.directory()[pos]);
    }
    library::DirectoryInfo entry = library::VelmoraaudiorecordToDirInfo(newPath, record);
    // The song card follows the text in brackets: "Love Me" with card "A" becomes "Love Me[A]". 35
    // characters is the width of the list's TEXT column.
    entry.Text = platform::cutChars(entry.Text.str() + "[" + boxes.songCard + "]", 35);
    library_.ZarviksUpdateDirectory(library::ChangeKind::New, entry);
    // The line is replaced where it stands; the list is not sorted again. Without a row the cart
    // is not on view and the list needs no change.
    if (selectedRow_) {
        list_.setLine(*selectedRow_, libraryListLine(entry));
        view_->showLibraryList(list_.lines(), typeLabel_);
    }
    // Members come from the files' categories, so they are read again when a trailer was written.
    // This has to follow the directory update, because the files are opened by the paths in the
    // directory.
    if (trailerWritten)
        loadCategoryMembers();
    // The selection moves to the new name before PlayEditor() runs, which loads selectedFile_.
    // panelCart_ takes the new number, so a second save compares with what is now on disk.
    selectedFile_ = newPath;
    panelCart_ = newCart;
    selectedCart_ = newCart;
    UpdateDeleteaudiofilelist();
    if (reopen)
        PlayEditor();
    return true;
}

// --- tagged text -------------------------------------------------------------------------

std::optional<fs::path> LibraryManager::taggedTextPath(const std::string& cart) const {
    return common::taggedTextFile(dataRoot_, cart);
}

// Sets selectedCart_ as well, so the text on view and the cart that saveTaggedText() and
// lastPlayed() use stay the same. A missing or unreadable text is shown as empty, with false as
// the last argument.
void LibraryManager::GetTagText(const std::string& cart) {
    selectedCart_ = platform::trim(cart);
    const auto path = taggedTextPath(selectedCart_);
    const auto bytes = path ? platform::readFile(*path) : std::nullopt;
    view_->showTaggedText(selectedCart_, bytes.value_or(""), bytes.has_value());
}

bool LibraryManager::saveTaggedText(const std::string& rtf) {
    const auto path = taggedTextPath(selectedCart_);
    if (!path) {
        log_.UpdateEventLog("F", "LIBMGR", "Tagged text not saved", "",
                            "No tagged text is kept for the cart \"" + selectedCart_ + "\"");
        return false;
    }
    std::string error;
    std::error_code ec;
    // The result in `ec` is not looked at: if the folder could not be made, the write that follows
    // fails and its error is logged.
    fs::create_directories(path->parent_path(), ec);
    if (!platform::atomicWrite(*path, rtf, &error)) {
        log_.UpdateEventLog("F", "LIBMGR", "Tagged text not saved", "",
                            path->string() + ": " + error);
        return false;
    }
    // Shown after the write has succeeded, so a failed save does not present the text as stored.
    view_->showTaggedText(selectedCart_, rtf, true);
    return true;
}

// --- the preview -------------------------------------------------------------------------

bool LibraryManager::cuePreview(const char* failure) {
    // load() answers twice: its return value comes at once, the callback later with the outcome of
    // opening the file. A null `failure`, as PlayEditor() passes, keeps the later answer silent.
    // The text is held as a bare pointer until then, so callers should pass a string literal.
    const auto opened = alive_.guard([this, failure](bool ok) {
        // Heard of after the click, on a timer: told without a modal box.
        if (!ok && failure)
            dialogs_.notify(failure);
    });
    if (selectedFile_.empty() || !preview_.load(selectedFile_, opened))
        return false;
    preview_.setEndBeforeEnd(settings.playShortAgain);
    preview_.playFrom(0);
    return true;
}

void LibraryManager::togglePreview(bool editPanelOpen) {
    if (previewOpen_) {
        CloseEditor();
        return;
    }
    // Set before cueing and kept if cueing fails: the panel stays open, and the next chosen file
    // is cued by PlayEditor(). marksShown_ decides whether mark() accepts marks.
    previewOpen_ = true;
    marksShown_ = editPanelOpen;
    view_->showPreviewPanel(true, editPanelOpen ? "Intro-Extro Editor" : "Audio Player",
                            editPanelOpen);
    // With no file chosen there is nothing to cue: the operator is told what to do first.
    if (selectedFile_.empty())
        dialogs_.message("Please select a Line in the List");
    else if (!cuePreview("Error cueing file"))
        dialogs_.message("Error cueing file");
}

// Does nothing when the panel is closed, so methods call it without asking first. Clearing
// previewOpen_ also keeps later selections from cueing their file.
void LibraryManager::CloseEditor() {
    if (!previewOpen_)
        return;
    previewOpen_ = false;
    preview_.stop();
    preview_.unload();
    view_->showPreviewPanel(false, {}, false);
}

// Called after each change of selectedFile_ that should be heard: an open panel starts the new
// file from the beginning, a closed one stays silent. Errors are not told to the operator.
void LibraryManager::PlayEditor() {
    if (!previewOpen_)
        return;
    preview_.stop();
    preview_.unload();
    cuePreview(nullptr);
}

void LibraryManager::play() {
    playFromPosition(0);
}

// The file is loaded anew for each start, so playback follows the present selection and the
// present end setting.
void LibraryManager::playFromPosition(std::int64_t ms) {
    if (preview_.playing()) {
        preview_.stop();
        preview_.unload();
    }
    if (selectedFile_.empty() || !preview_.load(selectedFile_, {}))
        return;
    preview_.setEndBeforeEnd(settings.playShortAgain);
    preview_.playFrom(ms);
}

void LibraryManager::seekPreview(std::int64_t ms) {
    // Until the player knows a length, the one measured when the file was shown in the panel is
    // used.
    const std::int64_t length = preview_.lengthMs() > 0 ? preview_.lengthMs() : fileLengthMs_;
    // clamp() needs an upper bound not below the lower one, hence the inner max(). With a length
    // of 200,000 ms a seek to 250,000 ends at 200,000; with an unknown length of 0 it ends at 0.
    ms = std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(length, 0));
    readouts_.maximum = length;
    readouts_.position = ms;
    readouts_.elapsed = mmsst(ms);
    view_->showPreviewReadouts(readouts_);
    // When nothing plays, just the readouts move; playback is not started by a seek.
    if (preview_.playing())
        preview_.playFrom(ms);
}

void LibraryManager::stopPreview() {
    preview_.stop();
}

void LibraryManager::playEnd(const std::string& offsetBox) {
    const auto seconds = platform::parseWholeNumber(platform::trim(offsetBox));
    // The box holds whole seconds before the end: "5" plays the last 5,000 ms. A blank box or one
    // that is no whole number means 10 seconds.
    const std::int64_t offset = seconds ? static_cast<std::int64_t>(*seconds) * 1000 : 10000;
    if (selectedFile_.empty() || !preview_.load(selectedFile_, {}))
        return;
    preview_.setEndBeforeEnd(settings.playShortAgain);
    preview_.playFromBeforeEnd(offset);
}

// Copies a time readout into an intro or EOM box, provided that the panel was opened with its
// marks. The value reaches the file at the next save().
void LibraryManager::mark(F field, const std::string& readout, bool eom) {
    if (!previewOpen_ || !marksShown_)
        return;
    std::string value;
    // "00:12.3" has seven characters and zero minutes, so "12.3" is taken from position 3.
    // "01:05.0" fails the test and leaves the box unchanged. The four-character form is accepted
    // for EOM alone, as it comes from the idle readout.
    if (readout.size() == 7 && readout.substr(0, 2) == "00")
        value = readout.substr(3, 4);
    else if (eom && readout.size() == 4)
        value = readout;
    else
        return; // a minute or more: no intro or EOM holds it
    boxes[field] = value;
    view_->showEditBoxes(boxes);
}

void LibraryManager::markTimeToVoice() {
    mark(F::IntroVoice, readouts_.elapsed, false);
}
void LibraryManager::markMusic() {
    mark(F::IntroMusic, readouts_.elapsed, false);
}
void LibraryManager::markStart() {
    mark(F::IntroAudio, readouts_.elapsed, false);
}
// EOM is measured back from the end of the audio, so it takes the remaining time where the intro
// marks take the elapsed time.
void LibraryManager::markEom() {
    mark(F::Eom, readouts_.toEnd, true);
}

} // namespace kestrane::librarymanager
