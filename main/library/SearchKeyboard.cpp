/*
 * Moves the start of the library's search list to match keys pressed on screen, and pages the
 * single-cart display. A text key extends the search caption in SearchViews, walk() turns the
 * caption into a position in the active sort, and fillFrom() stores and draws from there; in
 * "Time" the four figures take the caption's place. Caption, figures, mode and start position live
 * in SearchViews, so searchMode must be set before these methods run. The paging keeps its own
 * position and step, apart from the search.
 */
#include "main/library/SearchKeyboard.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <cmath>

namespace kestrane::library {

namespace {
// The search text may not outgrow the field it is compared with.
std::size_t fieldWidth(const std::string& mode) {
    if (mode == "Cart")
        return 8;
    if (mode == "Title")
        return 26;
    return 35;
}
} // namespace

// Only references are kept, so all five objects must outlive this one; a changed option is seen at
// the next call.
SearchKeyboard::SearchKeyboard(Directory& directory, SearchViews& views, CartChecker& checker,
                               const LibrarySettings& settings, CartDisplay& display)
    : directory_(directory), views_(views), checker_(checker), settings_(settings),
      display_(display) {}

int SearchKeyboard::walk(const std::string& key) const {
    const int count = directory_.DirectoryCount;
    const std::string& mode = views_.searchMode;
    const bool upper = settings_.upperCaseSearch && mode != "Cart";
    const std::string wanted = upper ? searchUpper(key) : key;
    const std::size_t length = platform::utf8Length(wanted);
    std::string field;
    std::string upperField;
    int i = 1;
    // Stops at the last position without comparing it, so text greater than every entry gives the
    // last one. An empty directory gives 1.
    for (; i < count; ++i) {
        const int d = views_.dirAtPosition(i);
        if (!directory_.validIndex(d))
            break;
        const auto& e = directory_[d];
        const std::string raw = mode == "Cart"    ? e.Cart.str()
                                : mode == "Title" ? e.Title.str()
                                                  : e.Text.str();
        // Cutting the field to the length of the search text makes this a comparison of
        // beginnings: "BE" stops at "BEATLES", cut to "BE". Empty text cuts every field to nothing
        // and stops at 1.
        field = platform::cutChars(raw, length);
        if (upper)
            searchUpperInto(upperField, field);
        // Not smaller than the search text: the first entry at or after it.
        if (!((upper ? upperField : field) < wanted))
            break;
    }
    return i;
}

int SearchKeyboard::walkRunTime() const {
    const auto& f = views_.runTimeFigures;
    // Figures 0, 3, 4, 5 make "00:03:45.0", or 2250 tenths, the same scale as the runtimeKey()
    // values the view is searched by.
    const std::int32_t tenths =
        common::RunTimeToTenths("00:" + f[0] + f[1] + ":" + f[2] + f[3] + ".0");
    return views_.runTimeSearchPosition(tenths);
}

void SearchKeyboard::fillFrom(int position) {
    views_.searchStart = position;
    views_.drawFrom(position);
}

bool SearchKeyboard::pressKey(const std::string& key) {
    if (views_.linesInUse() || mainControlsLocked)
        return false;
    const std::string& mode = views_.searchMode;
    if (mode == "Time") {
        int& next = views_.selectedRunTimeFigure;
        if (!key.empty()) {
            if (key.size() != 1 || key[0] < '0' || key[0] > '9')
                return false;
            // Seconds have no tens above 5.
            if (next == 3 && key[0] > '5')
                return false;
            views_.runTimeFigures[static_cast<std::size_t>(next - 1)] = key;
            // Figures are numbered from 1; after the fourth, 4 % 4 + 1 goes back to the first, so
            // a fifth key overwrites it.
            next = next % 4 + 1;
        }
        fillFrom(walkRunTime());
        return true;
    }
    bool accepted = true;
    if (!key.empty()) {
        // Counted in characters, not bytes, so an accented letter takes one place. A key that
        // doesn't fit leaves both text and list as they were.
        if (platform::utf8Length(views_.searchCaption) + platform::utf8Length(key) <=
            fieldWidth(mode))
            views_.searchCaption += key;
        else
            accepted = false;
    }
    if (!accepted)
        return false;
    fillFrom(walk(views_.searchCaption));
    return true;
}

void SearchKeyboard::pressSpace() {
    if (platform::utf8Length(views_.searchCaption) < fieldWidth(views_.searchMode))
        views_.searchCaption += ' ';
}

void SearchKeyboard::backspacePressed() {
    // Saved before clearing, since each repeat restores it one character shorter: with "ABBA" the
    // press shows nothing, then the repeats show "ABB", "AB" and "A".
    searchBackup_ = views_.searchCaption;
    views_.searchCaption.clear();
    pressKey("");
}

void SearchKeyboard::backspaceRepeat() {
    // Holding on past the last character must not take one from a length of zero.
    if (searchBackup_.empty()) {
        views_.searchCaption.clear();
    } else {
        searchBackup_ = platform::cutChars(searchBackup_, platform::utf8Length(searchBackup_) - 1);
        views_.searchCaption = searchBackup_;
    }
    pressKey("");
}

void SearchKeyboard::switchKeys() {
    if (keySwitch_ == "N")
        keySwitch_ = "A";
    else if (keySwitch_ == "A")
        keySwitch_ = settings_.upperCaseSearch || views_.searchMode == "Cart" ? "N" : "a";
    else
        keySwitch_ = "N";
}

void SearchKeyboard::startSearchAgain() {
    const std::string& mode = views_.searchMode;
    views_.searchCaption.clear();
    // Otherwise a held backspace could bring back text from the previous sort.
    searchBackup_.clear();
    views_.runTimeFigures = {"0", "0", "0", "0"};
    views_.selectedRunTimeFigure = 1;
    keySwitch_ = mode == "Cart" || mode == "Time" ? "N" : "A";
}

void SearchKeyboard::upperCaseOptionClicked() {
    if (settings_.upperCaseSearch && keySwitch_ == "a")
        keySwitch_ = "A";
    // Comes first because it sets the case that setKeyboardText() applies.
    views_.search_Load();
    const std::string& mode = views_.searchMode;
    if (mode != "Title" && mode != "Text")
        return;
    for (int n = 0; n < 4; ++n)
        pressKey("0");
    // Cleared directly, without another search from this caption.
    views_.searchCaption.clear();
    views_.setKeyboardText("");
}

void SearchKeyboard::searchFieldTyped(const std::string& text) {
    if (views_.searchMode == "Time") {
        views_.mskTime = text;
        views_.mskTimeChange();
    } else {
        views_.setKeyboardText(text);
    }
}

void SearchKeyboard::applyDateMarks() {
    auto& view = views_.view();
    const int count = directory_.DirectoryCount;
    for (int line = 1; line <= SearchViews::kLines; ++line) {
        // Cleared first, so no old mark stays when the option is off or the line lies past the
        // directory's end.
        view.showSearchLineDateMark(line, "");
        const int p = views_.searchStart + line - 1;
        if (settings_.startKillDate && p <= count)
            checker_.CheckStartKillDate(views_.dirAtPosition(p), line);
    }
    if (settings_.startKillDate)
        checker_.CheckStartKillDateDirectory(dirViewTop_);
    else
        view.showCartDisplayDateMark("");
}

void SearchKeyboard::MoveSearch(const std::string& command) {
    if (views_.linesInUse())
        return;
    const std::string c = platform::toLowerAscii(command);
    if (c == "start")
        fillFrom(1);
    else if (c == "update")
        views_.moveSearchUpdate();
}

void SearchKeyboard::pageForward() {
    if (!display_.cartDisplayIdle())
        return;
    // Goes to 1 rather than past the end: with 1000 entries and step 300 the tops are 1, 301, 601,
    // 901, then 1.
    if (dirViewTop_ + dirPageStep_ > directory_.DirectoryCount)
        dirViewTop_ = 1;
    else
        dirViewTop_ += dirPageStep_;
    display_.showCartDisplayEntry(dirViewTop_);
}

void SearchKeyboard::pageBack() {
    if (!display_.cartDisplayIdle())
        return;
    // Wraps to the last entry, so paging back doesn't always retrace paging forward: from 1 in
    // that example it shows 1000, then 700.
    if (dirViewTop_ <= dirPageStep_)
        dirViewTop_ = directory_.DirectoryCount;
    else
        dirViewTop_ -= dirPageStep_;
    display_.showCartDisplayEntry(dirViewTop_);
}

void SearchKeyboard::cycleStep() {
    for (std::size_t i = 0; i < kPageSteps.size(); ++i)
        if (kPageSteps[i] == dirPageStep_) {
            dirPageStep_ = kPageSteps[(i + 1) % kPageSteps.size()];
            return;
        }
    dirPageStep_ = 1;
}

} // namespace kestrane::library
