#pragma once

#include "main/library/SongCard.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Dialogs;
}

// The song card panel of the Library Manager: the song's music categories (up to eight codes)
// and its six scheduling attributes, edited and turned into the song card text the edit panel
// saves with the cart; and the renaming of the texture, mood and sound items.
namespace kestrane::librarymanager {

inline constexpr int kMaxSongCategories = 8;

inline constexpr const char* kTooManyCategories =
    "A song may be assigned to a maximum of 8 categories";
inline constexpr const char* kCategoryAlreadyAssigned =
    "This category is already assigned to this audio file!";
inline constexpr const char* kCannotRenameNone = "You can NOT rename the None line !";

// The category box as typed: of the first ten characters only category codes stay, each code
// where it occurs last, and at most eight codes (a song belongs to eight categories at most).
std::string filterCategoryCodes(std::string_view typed);

// How many attribute lists, in the order gender, tempo, fade, texture, mood, sound, a song with
// `categories` codes may set: min(6, 7 - categories), never below 0. Room in the cart's
// 21-character field is what the rule shares out.
int enabledSongCardLists(int categories);

// The file that renames the items of a list: "Texture names.txt", "Mood names.txt",
// "Sound names.txt" in the setup folder; empty for the lists that cannot be renamed.
std::string songCardNamesFile(library::SongCardList list);
bool songCardListRenamable(library::SongCardList list);

// The items of a list after a names file: each row's name (before its "(") replaces the
// built-in item's name; the code in parentheses always comes from the built-in item, "None"
// stays "None", and rows the file lacks keep the built-in item.
std::vector<std::string> namesFileItems(library::SongCardList list,
                                        const std::vector<std::string>& fileLines);

// What the song card panel shows. Does nothing until the window attaches.
class SongCardView {
public:
    virtual ~SongCardView() = default;
    virtual void showSongCardPanel(bool /*open*/) {}
    virtual void showCategoryBox(const std::string& /*codes*/) {}
    // The first `count` lists are enabled, the rest greyed.
    virtual void showEnabledLists(int /*count*/) {}
    virtual void showListItems(library::SongCardList /*list*/,
                               const std::vector<std::string>& /*items*/) {}
    virtual void showSelection(const library::SongCardSelection& /*selection*/) {}
    // The names beside the figure codes "0".."9" and the letter codes "I".."Z".
    virtual void showCategoryNames(const std::vector<std::string>& /*figures*/,
                                   const std::vector<std::string>& /*letters*/) {}
    // The rename panel open or closed (Assign is disabled while it is open) and its box.
    virtual void showRenamePanel(bool /*open*/, const std::string& /*name*/) {}
    // The panel's own comment label (emptied when the panel opens).
    virtual void showComment(const std::string& /*text*/) {}
    // The help panel open or closed, with its text.
    virtual void showHelpPanel(bool /*open*/, const std::string& /*text*/) {}
};

// The song card panel's built-in help, which "KestraneHelp/Song Card Help.txt" replaces.
inline constexpr const char* kSongCardHelp =
    "SONG CARDS\n\n"
    "A music (type M) cart may belong to up to 8 of the 25 music categories: 0 to 9 and I to Z "
    "without L, M and S. Type the codes into the category box, or click a category's name to add "
    "its code.\n\n"
    "After its categories a song card may carry six attributes: gender, tempo, fade, texture, "
    "mood and sound. The more categories a song has, the fewer attributes it can carry: with 0 or "
    "1 category all six lists are enabled, with 7 or 8 none.\n\n"
    "Assign puts the song card into the Song card box of the edit panel; the edit panel's Save "
    "writes it into the cart.\n\n"
    "Rename, beside the Texture, Mood and Sound labels, renames the items of those three lists.";

class SongCardPanel {
public:
    SongCardPanel(platform::Dialogs& dialogs, std::filesystem::path dataRoot);

    void attachView(SongCardView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // Opens the panel on the edit panel's song card (catbox2Click): names files read, the
    // codes before the first "-" in the category box, the attribute letters selected, the
    // category names of the music names list (its lines 6 onward) beside the codes.
    void open(const std::string& songCard, const std::vector<std::string>& namesMemo);
    void close();
    bool isOpen() const { return open_; }
    // "?": the help panel opened (or closed), with the text of "KestraneHelp/Song Card
    // Help.txt" when that file is there, else the built-in help.
    void toggleHelp();
    bool helpOpen() const { return helpOpen_; }

    // A key released in the category box (catboxKeyUp): the box filtered, the lists enabled.
    void typeCategories(std::string_view typed);
    // A category name clicked (ListBox14Click): its code appended unless the song has eight
    // categories or this one already. The enabled lists stay as they were.
    bool addCategory(char code);
    // The operator selects an item of a list.
    void select(library::SongCardList list, int item);

    // GetSongCardString: the category codes, then "-" and the code of each enabled list's
    // selected item, when there is any.
    std::string GetSongCardString() const;

    // The rename panel (a click on the "Texture", "Mood" or "Sound" label).
    void openRename();
    void closeRename();
    bool renaming() const { return renaming_; }
    // An item chosen for renaming: its name goes into the rename box. False for "None".
    bool chooseRenameItem(library::SongCardList list, int row);
    // "Rename": the chosen item gets `name` (characters file names do not allow dropped) and
    // its code; the three lists are saved to their files. False for "None" or a failed write.
    bool rename(const std::string& name);

    const std::string& categoryBox() const { return categoryBox_; }
    int enabledLists() const { return enabledLists_; }
    const library::SongCardSelection& selection() const { return selection_; }
    const std::vector<std::string>& items(library::SongCardList list) const;
    const std::string& renameBox() const { return renameBox_; }

    // The three names files read into their lists, where they exist and can be read.
    void loadNamesFiles();

private:
    std::vector<std::string>& itemsOf(library::SongCardList list);
    void applyEnabledLists();

    platform::Dialogs& dialogs_;
    std::filesystem::path setupDir_;
    SongCardView noView_;
    SongCardView* view_ = &noView_;

    std::filesystem::path helpFile_;
    bool open_ = false;
    bool helpOpen_ = false;
    bool renaming_ = false;
    std::string categoryBox_;
    int enabledLists_ = library::kSongCardLists;
    library::SongCardSelection selection_;
    std::array<std::vector<std::string>, library::kSongCardLists> items_;
    library::SongCardList renameList_ = library::SongCardList::Texture;
    int renameRow_ = -1;
    std::string renameBox_;
    std::string renameKept_; // the item's part from "(" on
};

} // namespace kestrane::librarymanager
