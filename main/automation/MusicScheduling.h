#pragma once

#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::automation {

// The names of the music categories (the hour types' lines, then one per valid category) as the
// station holds them: read at power-up, read by the air schedule, the import and the reports.
class MusicNamesMemo {
public:
    virtual ~MusicNamesMemo() = default;
    virtual std::vector<std::string> musicNames() const = 0;
    virtual void setMusicNames(std::vector<std::string> names) = 0;
};

// The music scheduling panel of the options screen ("Music"): the category names memo, saved to
// "MusicNames.txt" when the panel closes; the Back to Back memo with its "Save " and the
// category separation panel its heading opens; "Save Song List", the music carts listed by
// category into a file the operator names; "View Categories", the songs in each category; and
// the category list of every music cart under its heading.
class MusicScheduling {
public:
    struct Places {
        std::filesystem::path setupFolder;   // "KestraneSetup"
        std::filesystem::path reportsFolder; // "Reports": where the song list dialog starts
    };

    MusicScheduling(BackToBackMemo& backToBack, SeparationSettings& separations,
                    const MusicCategoryDirectory& categories, MusicNamesMemo& names,
                    platform::Dialogs& dialogs, links::EventLog& log, Places places);

    // The Back to Back memo: its lines as they stand, and the operator's edit of them. True when
    // the edit held a seventh line, which was cut off (`Memo9Change`: "Save " then takes the
    // focus).
    const std::vector<std::string>& backToBackLines() const { return backToBack_.lines; }
    bool backToBackEdited(std::vector<std::string> lines);
    // "Save " (`Button121Click`): six whole numbers become the separation settings and are
    // saved; otherwise the error is shown and nothing changes. True when saved.
    bool saveBackToBack();

    std::vector<std::string> names() const { return names_.musicNames(); }
    // The panel's close picture: the names memo as edited becomes the station's and is saved to
    // "MusicNames.txt". False when the file could not be written (the event log says why).
    bool closePanel(std::vector<std::string> names);

    // "Save Song List" (`SaveSongListByCategoryToFile`): asks for the file; the list names the
    // categories by the memo as edited.
    void saveSongList(const std::vector<std::string>& names);
    bool saveSongList(const std::string& chosen, const std::vector<std::string>& names);

    // "View Categories" (`DisplayNoOfSongsInCategories`): the songs of each category, told in a
    // message.
    void viewCategories();
    // The category list as the category directory stands, one line per music cart, and its
    // heading.
    std::vector<std::string> categoryList() const { return categoryListLines(categories_); }
    static std::string categoryListHeading() { return automation::categoryListHeading(); }

    // "Back to Back" (`Label739Click`): the category separation panel opened with the song
    // count of each category and the separations as their file holds them.
    const CategorySeparations& openCategorySeparations();
    // Its close picture (`Image131Click`): the separations as edited are saved and the panel
    // closes; a line that is no number is refused with a message and the panel stays. True
    // when it closed.
    bool closeCategorySeparations(std::vector<std::string> memoLines);
    // The program closes with the panel open: the separations are saved when every line is a
    // number; otherwise, or when the file cannot be written, the event log says so (no box
    // waits for an answer).
    void closeCategorySeparationsForProgramClose(std::vector<std::string> memoLines);
    const CategorySeparations& categorySeparations() const { return categorySeparations_; }

private:
    BackToBackMemo& backToBack_;
    SeparationSettings& separations_;
    const MusicCategoryDirectory& categories_;
    MusicNamesMemo& names_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    Places places_;
    CategorySeparations categorySeparations_;
};

} // namespace kestrane::automation
