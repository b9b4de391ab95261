/*
 * Keeps the state behind the song card panel and turns it into the short text stored for a song:
 * category codes, then a dash and attribute codes. Opening reads the names files, splits the
 * stored text into category box and list selection, and pushes the result to the attached view;
 * later edits change the state first and then tell the view. The number of category codes decides
 * how many attribute lists count when the text is built. Renaming changes item names in memory and
 * in the setup folder, while the code in parentheses stays fixed, because the song card text is
 * built from it.
 */
#include "main/librarymanager/SongCardPanel.h"

#include "common/CartFileName.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::librarymanager {

namespace fs = std::filesystem;
using library::SongCardList;

namespace {

bool isCategoryCode(char c) {
    return automation::TestforValidCatChar(std::string_view(&c, 1));
}

// The part of an item from its first "(" on ("(2)"); "" for "None".
std::string codePart(std::string_view item) {
    const auto open = item.find('(');
    return open == std::string_view::npos ? std::string() : std::string(item.substr(open));
}

// The name before the first "(", trimmed.
std::string namePart(std::string_view item) {
    // Without a "(" the search gives npos and substr returns the whole item, so a names file may
    // hold bare names without codes.
    return platform::trim(item.substr(0, item.find('(')));
}

std::string withoutIllegalFileChars(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!common::ContainsIllegalFileChars(std::string_view(&c, 1)))
            out += c;
    return out;
}

constexpr std::array<SongCardList, 3> kRenamable = {SongCardList::Texture, SongCardList::Mood,
                                                    SongCardList::Sound};

} // namespace

std::string filterCategoryCodes(std::string_view typed) {
    // The cut to ten comes before the filter, so characters that are no codes use up places too.
    const std::string_view head = typed.substr(0, std::min<std::size_t>(typed.size(), 10));
    std::string codes;
    // The repeat search starts just after the current character: in "1213" the first 1 finds
    // another at index 2 and is dropped, which leaves "213".
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        // A code typed again later wins: the earlier one goes.
        if (isCategoryCode(c) && head.find(c, i + 1) == std::string_view::npos)
            codes += c;
    }
    if (codes.size() > static_cast<std::size_t>(kMaxSongCategories))
        codes.resize(static_cast<std::size_t>(kMaxSongCategories));
    return codes;
}

int enabledSongCardLists(int categories) {
    // With 3 codes min(6, 4) enables four lists; with none min(6, 7) enables six; with 8 the -1 is
    // raised to 0.
    return std::clamp(std::min(library::kSongCardLists, 7 - categories), 0,
                      library::kSongCardLists);
}

std::string songCardNamesFile(SongCardList list) {
    switch (list) {
    case SongCardList::Texture:
        return "Texture names.txt";
    case SongCardList::Mood:
        return "Mood names.txt";
    case SongCardList::Sound:
        return "Sound names.txt";
    default:
        return {};
    }
}

bool songCardListRenamable(SongCardList list) {
    return !songCardNamesFile(list).empty();
}

std::vector<std::string> namesFileItems(SongCardList list,
                                        const std::vector<std::string>& fileLines) {
    std::vector<std::string> items = library::songCardListItems(list);
    const std::size_t none = static_cast<std::size_t>(library::songCardNoneItem(list));
    // Rows are matched by position alone, so the order of lines in the names file matters. Extra
    // lines are ignored.
    for (std::size_t row = 0; row < items.size() && row < fileLines.size(); ++row) {
        if (row == none)
            continue; // "None" sets nothing and is never renamed
        const std::string name = namePart(fileLines[row]);
        if (!name.empty())
            items[row] = name + " " + codePart(items[row]);
    }
    return items;
}

SongCardPanel::SongCardPanel(platform::Dialogs& dialogs, fs::path dataRoot)
    : dialogs_(dialogs), setupDir_(dataRoot / "KestraneSetup"),
      helpFile_(dataRoot / "KestraneHelp" / "Song Card Help.txt") {
    for (int l = 0; l < library::kSongCardLists; ++l)
        items_[static_cast<std::size_t>(l)] =
            library::songCardListItems(static_cast<SongCardList>(l));
    selection_ = library::DecodeCatStringIntoSoundcard("");
}

const std::vector<std::string>& SongCardPanel::items(SongCardList list) const {
    return items_[static_cast<std::size_t>(list)];
}

std::vector<std::string>& SongCardPanel::itemsOf(SongCardList list) {
    return items_[static_cast<std::size_t>(list)];
}

void SongCardPanel::loadNamesFiles() {
    for (const SongCardList list : kRenamable) {
        const auto lines = platform::readTextLines(setupDir_ / songCardNamesFile(list));
        if (!lines)
            continue; // a missing or unreadable file leaves the list as it is
        itemsOf(list) = namesFileItems(list, *lines);
        view_->showListItems(list, items(list));
    }
}

void SongCardPanel::open(const std::string& songCard, const std::vector<std::string>& namesMemo) {
    loadNamesFiles();
    // "12-AB" gives "12"; a card without a dash gives npos, so the whole text goes into the box.
    categoryBox_ = songCard.substr(0, songCard.find('-'));
    selection_ = library::DecodeCatStringIntoSoundcard(songCard);
    applyEnabledLists();
    open_ = true;

    std::vector<std::string> figures;
    std::vector<std::string> letters;
    // Indexes 5 to 14 of the memo are the ten figure names, those from 15 on the letter names.
    // When the memo ends early, blank entries stand in for a group that got none.
    for (std::size_t i = 5; i < namesMemo.size(); ++i)
        (i < 15 ? figures : letters).push_back(namesMemo[i]);
    if (figures.empty())
        figures.assign(10, "     ");
    if (letters.empty())
        letters.assign(15, "     ");

    for (int l = 0; l < library::kSongCardLists; ++l)
        view_->showListItems(static_cast<SongCardList>(l), items_[static_cast<std::size_t>(l)]);
    view_->showCategoryBox(categoryBox_);
    view_->showSelection(selection_);
    view_->showEnabledLists(enabledLists_);
    view_->showCategoryNames(figures, letters);
    view_->showComment({});
    view_->showSongCardPanel(true);
}

void SongCardPanel::toggleHelp() {
    helpOpen_ = !helpOpen_;
    std::string text = kSongCardHelp;
    if (helpOpen_)
        if (auto own = platform::readTextLines(helpFile_)) {
            text.clear();
            for (const auto& line : *own)
                text += line + "\n";
        }
    view_->showHelpPanel(helpOpen_, text);
}

void SongCardPanel::close() {
    open_ = false;
    // toggleHelp flips the state, so it may run here only while the help is open; otherwise
    // closing the panel would open it.
    if (helpOpen_)
        toggleHelp();
    renaming_ = false;
    view_->showRenamePanel(false, renameBox_);
    view_->showSongCardPanel(false);
}

void SongCardPanel::applyEnabledLists() {
    enabledLists_ = enabledSongCardLists(static_cast<int>(categoryBox_.size()));
    view_->showEnabledLists(enabledLists_);
}

void SongCardPanel::typeCategories(std::string_view typed) {
    categoryBox_ = filterCategoryCodes(typed);
    view_->showCategoryBox(categoryBox_);
    applyEnabledLists();
}

bool SongCardPanel::addCategory(char code) {
    if (!isCategoryCode(code))
        return false;
    // The limit is tested before the duplicate, so a ninth click on a code already present reports
    // the limit, not the repeat.
    if (categoryBox_.size() >= static_cast<std::size_t>(kMaxSongCategories)) {
        dialogs_.message(kTooManyCategories);
        return false;
    }
    if (categoryBox_.find(code) != std::string::npos) {
        dialogs_.message(kCategoryAlreadyAssigned);
        return false;
    }
    categoryBox_ += code;
    view_->showCategoryBox(categoryBox_);
    return true;
}

void SongCardPanel::select(SongCardList list, int item) {
    if (item < 0 || item >= static_cast<int>(items(list).size()))
        return;
    selection_[list] = item;
    view_->showSelection(selection_);
}

// Reads the character after "(" in the chosen item of each enabled list, in list order. With box
// "12" and enabled items coded (F) and (2) the result is "12-F2". Items without a code, such as
// the "None" line, add nothing, and without codes the dash is left out too.
std::string SongCardPanel::GetSongCardString() const {
    std::string codes;
    for (int l = 0; l < enabledLists_; ++l) {
        const auto list = static_cast<SongCardList>(l);
        const int row = selection_[list];
        const auto& listItems = items(list);
        if (row < 0 || row >= static_cast<int>(listItems.size()))
            continue;
        const std::string& item = listItems[static_cast<std::size_t>(row)];
        const auto open = item.find('(');
        if (open != std::string::npos && open + 1 < item.size())
            codes += item[open + 1];
    }
    return codes.empty() ? categoryBox_ : categoryBox_ + "-" + codes;
}

void SongCardPanel::openRename() {
    renaming_ = true;
    // -1 means no item chosen yet; rename() refuses on it, so the row is never used as an index
    // before chooseRenameItem has checked it.
    renameRow_ = -1;
    renameBox_.clear();
    // Every list can be picked from while renaming, whatever the categories allow.
    view_->showEnabledLists(library::kSongCardLists);
    view_->showRenamePanel(true, renameBox_);
}

void SongCardPanel::closeRename() {
    renaming_ = false;
    view_->showRenamePanel(false, renameBox_);
    applyEnabledLists();
}

bool SongCardPanel::chooseRenameItem(SongCardList list, int row) {
    if (!songCardListRenamable(list) || row < 0 || row >= static_cast<int>(items(list).size()))
        return false;
    if (row == library::songCardNoneItem(list)) {
        dialogs_.message(kCannotRenameNone);
        return false;
    }
    renameList_ = list;
    renameRow_ = row;
    const std::string& item = items(list)[static_cast<std::size_t>(row)];
    renameBox_ = namePart(item);
    // The code is set aside here because the box shows the name alone; rename() joins the two
    // again.
    renameKept_ = codePart(item);
    view_->showRenamePanel(true, renameBox_);
    return true;
}

bool SongCardPanel::rename(const std::string& name) {
    if (renameRow_ < 0 || renameRow_ == library::songCardNoneItem(renameList_)) {
        dialogs_.message(kCannotRenameNone);
        return false;
    }
    itemsOf(renameList_)[static_cast<std::size_t>(renameRow_)] =
        withoutIllegalFileChars(name) + " " + renameKept_;
    view_->showListItems(renameList_, items(renameList_));
    bool saved = true;
    // The three files are written on each rename, and a failure does not stop the others. The new
    // name stays in the list even when saving fails; the result tells the caller.
    for (const SongCardList list : kRenamable) {
        std::string error;
        if (!platform::writeTextLines(setupDir_ / songCardNamesFile(list), items(list), &error)) {
            dialogs_.message("The names could not be saved: " + error);
            saved = false;
        }
    }
    return saved;
}

} // namespace kestrane::librarymanager
