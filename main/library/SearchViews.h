#pragma once

#include "main/library/CartCheck.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibrarySettings.h"
#include "main/library/LibraryView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The sorted views of the library that make the search screen fast: arrays of Dir# in title,
// text and runtime order, built whole at every scan and patched entry by entry when a single
// file changes; and the keyboard search that walks them.
namespace kestrane::library {

// The nine library-sized arrays the views live in (owned by the station's tables). Each has
// LibrarySize + 1 elements; element 0 is never used.
struct SearchViewArrays {
    std::vector<std::string>& titleDirectory; // upper-cased Title of Dir# k
    std::vector<std::string>& textdirectory;  // upper-cased Text of Dir# k
    std::vector<std::int32_t>& titleListLower;
    std::vector<std::int32_t>& titleListUpper;
    std::vector<std::int32_t>& textListLower;
    std::vector<std::int32_t>& textListUpper;
    std::vector<std::int32_t>& runTimeList;
    std::vector<std::int32_t>& titleList; // the search screen's title view
    std::vector<std::int32_t>& textList;  // the search screen's text view
};

// Upper case for searching: ASCII letters and the accented letters of Western European
// names (the Latin-1 range), as the station's code page upper-cases them.
std::string searchUpper(std::string_view text);
// The same into `out`, reusing its storage.
void searchUpperInto(std::string& out, std::string_view text);

// The runtime key of an entry: "00:" + Runtime in tenths; -1 when it does not convert.
std::int32_t runtimeKey(const DirectoryInfo& entry);

class SearchViews {
public:
    static constexpr int kLines = 30;

    // `checker` marks the date of every line drawn while "Start and Kill dates" is on.
    SearchViews(Directory& directory, SearchViewArrays arrays, CartChecker& checker,
                const LibrarySettings& settings);
    ~SearchViews();

    // The search screen's lines and keyboard show through `view` (nothing until a window
    // attaches); it must outlive this.
    void attachView(LibraryView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // --- the views -------------------------------------------------------------------------
    // Full build over Dir# 1..DirectoryCount, then search_Load. Equal keys stand in
    // descending Dir# order, as inserting them one by one in Dir# order leaves them. Every
    // `progressEvery` entries of each pass `progress` is called (the load window's dots).
    // The keys and orders of the last build are kept: a view whose keys are the same as then
    // (a rescan of an unchanged library) takes its kept order instead of sorting again.
    void buildAll(const std::function<void()>& progress = {}, int progressEvery = 100);

    // Insert Dir# k into one view, DirectoryCount elements being in it already: k goes before
    // the first element whose key is equal or greater. False, with nothing changed, when the
    // view has no room for one more element.
    bool runTimeList_Update(int k);
    bool titleListLower_Update(int k);
    bool titleListUpper_Update(int k); // reads titleDirectory[k]: the caller fills it first
    bool textListLower_Update(int k);
    bool textListUpper_Update(int k); // reads textdirectory[k]
    // Removes Dir# k from the five sorted views (a view without it is left alone).
    void search_Delete(int k);

    // Copies the case-insensitive views into the search screen's views and sets the keyboard
    // case from "Uppercase Search".
    void search_Load();

    // --- the search screen -----------------------------------------------------------------
    // "Cart", "Title", "Text" or "Time".
    std::string searchMode = "Cart";
    int searchStart = 1;
    // The keyboard text box; in upper case while "Uppercase Search" is on.
    const std::string& keyboardText() const { return keyboardText_; }
    bool keyboardUpperCase() const { return keyboardUpperCase_; }
    // Typing into the box: stores the text (in the box's case) and, when it changed, searches
    // for it.
    void setKeyboardText(std::string_view text);
    // The incremental search of the keyboard text in the active mode, and the 30 lines drawn
    // from the match (the box's change event, txtKeyboardChange).
    void searchForKeyboardText();
    // The run-time search typed into `mskTime` ("mm:ss"; a figure not typed yet counts as 0):
    // the 30 lines drawn from the first cart whose run time is at least that (mskTimeChange).
    void mskTimeChange();
    // Redraws the 30 lines from the search start; a start beyond the directory resets.
    void search_Update();
    // Clears the search inputs; the keyboard change event runs and draws from the start.
    void search_Reset();
    // MoveSearch "update": the 30 lines drawn again from the search start (from 1 when the
    // start lies beyond the directory), unless carts play from list lines.
    void moveSearchUpdate();

    // The Dir# at `position` (1..DirectoryCount) in the order of the active mode: the
    // library's own order for "Cart"; 0 outside the view.
    int dirAtPosition(int position) const { return dirAt(activeView(), position); }

    // The runtime search: the first position of runTimeList whose runtime is at least
    // `tenths`, else the last entry.
    int runTimeSearchPosition(std::int32_t tenths) const;

    // The runtime figure labels lblRunTime1..4, the selected one, the time box and the
    // search panel's caption.
    std::array<std::string, 4> runTimeFigures{"0", "0", "0", "0"};
    int selectedRunTimeFigure = 1;
    std::string mskTime = "00:00";
    std::string searchCaption;
    void lblRunTime1Click(int figure) { selectedRunTimeFigure = figure; }

    // FillList / ListReset from view position `start`: lines 1..min(30, DirectoryCount), each
    // with its date mark while "Start and Kill dates" is on.
    void drawFrom(int start);
    // Carts play from list lines: the search stands still.
    bool linesInUse() const { return view_->cartMachineLinesPlaying() != 0; }
    LibraryView& view() { return *view_; }

private:
    // The Dir# a search position names in the active mode.
    int dirAt(const std::vector<std::int32_t>* view, int position) const;
    const std::vector<std::int32_t>* activeView() const;

    template <class Key> bool insertInto(std::vector<std::int32_t>& view, int k, const Key& key);
    // Writes a view built in `order` (Dir# 1..count sorted) and fills the rest with its last.
    void placeOrder(std::vector<std::int32_t>& view, const std::vector<std::int32_t>& order,
                    const std::function<void()>& progress, int progressEvery);

    // The keys and orders of the last full build.
    struct LastBuild;
    std::unique_ptr<LastBuild> last_;

    Directory& directory_;
    SearchViewArrays a_;
    CartChecker& checker_;
    const LibrarySettings& settings_;
    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;
    std::string keyboardText_;
    bool keyboardUpperCase_ = false;
};

} // namespace kestrane::library
