/*
 * Turns the library directory into fixed-width text lines and leads a click on a line back to its
 * directory entry. A line carries no index, so pickerEntry cuts the cart and title out at the
 * positions given by pickerColumns, which mirror the layout built in audioEventLines, and looks
 * them up. LibraryPicker keeps the lines and their sort in step through sortBy; search and
 * lineClicked work on rows of that list. A picked entry is formatted by pickedFields and handed to
 * the targets whose open flags are set.
 */
#include "main/librarymanager/LibraryPicker.h"

#include "platform/Dialogs.h"

#include "platform/Text.h"

#include <algorithm>

namespace kestrane::librarymanager {

std::string sortKeyName(PickerSort sort) {
    switch (sort) {
    case PickerSort::Title:
        return "Title";
    case PickerSort::Text:
        return "Text";
    case PickerSort::Runtime:
        return "Runtime";
    // Leaves the switch for the final return, which also serves a value outside the enumerators.
    case PickerSort::Cartno:
        break;
    }
    return "Cartno";
}

std::vector<std::string> audioEventLines(const library::Directory& directory, PickerSort sort) {
    std::vector<std::string> lines;
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto& e = directory[i];
        // An entry with a blank cart gets no line, so the list can be shorter than LibrarySize().
        if (platform::trim(e.Cart.str()).empty())
            continue;
        const std::string cart = "  " + platform::fitChars(e.Cart.str(), 8);
        const std::string title = "  " + platform::fitChars(e.Title.str(), 26);
        // The dots follow even a short text: "Blue" becomes "Blue..." padded to 23, which keeps
        // the columns after it in place.
        const std::string text =
            "  " + platform::fitChars(platform::cutChars(e.Text.str(), 20) + "...", 23);
        const std::string run = "  " + platform::fitChars(e.Runtime.str(), 7);
        switch (sort) {
        case PickerSort::Cartno:
            lines.push_back(cart + title + text + run);
            break;
        case PickerSort::Title:
            lines.push_back(title + cart + text + run);
            break;
        case PickerSort::Text:
            lines.push_back(text + cart + title + run);
            break;
        case PickerSort::Runtime:
            lines.push_back(run + cart + title + text);
            break;
        }
    }
    // Whole lines are compared as text, so entries with equal leading columns are ordered by the
    // next column. After this a row number says nothing about the directory index.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The starts follow from the widths in audioEventLines, so the two must change together. For
// Runtime, the run time takes 2 + 7 = 9 characters, which puts the cart at 9 + 2 + 1 = 12 and the
// title at 9 + 10 + 2 + 1 = 22.
PickerColumns pickerColumns(PickerSort sort) {
    switch (sort) {
    case PickerSort::Title:
        // The title leads the line after its two blanks: it starts at 3, not at 1, or a title
        // of 25 or 26 characters would never match its entry.
        return {31, 3};
    case PickerSort::Text:
        return {28, 38};
    case PickerSort::Runtime:
        return {12, 22};
    case PickerSort::Cartno:
        break;
    }
    return {3, 13};
}

std::optional<std::size_t> pickerSearch(const std::vector<std::string>& lines,
                                        std::string_view typed) {
    const std::string text = platform::toUpperAscii(platform::trim(typed));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Skipping the two blanks lands on the sort's own column, so the same search works in each
        // sort. An empty search text equals the empty part and finds row 0 of a list that has
        // lines.
        const std::string part =
            line.size() > 2 ? std::string(line.substr(2, text.size())) : std::string();
        if (platform::toUpperAscii(part) == text)
            return i;
    }
    return std::nullopt;
}

std::optional<int> pickerEntry(const library::Directory& directory, std::string_view line,
                               PickerSort sort) {
    const PickerColumns c = pickerColumns(sort);
    // Positions count from 1, hence from - 1. The size check keeps substr from throwing on a short
    // line, which gives an empty column instead.
    auto take = [&](std::size_t from, std::size_t width) {
        return from <= line.size() ? platform::trim(line.substr(from - 1, width)) : std::string();
    };
    const std::string cart = take(c.cart, 8);
    const std::string title = take(c.title, 26);
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto& e = directory[i];
        // Entries sharing both cart and title cannot be told apart here: a click on either line
        // yields the lower index.
        if (platform::trim(e.Cart.str()) == cart && platform::trim(e.Title.str()) == title)
            return i;
    }
    return std::nullopt;
}

LibraryPicker::LibraryPicker(const library::Directory& directory, PickerTargets& targets,
                             platform::Dialogs& dialogs)
    : directory_(directory), targets_(targets), dialogs_(dialogs) {}

void LibraryPicker::sizeLabelClicked() {
    view_->showSizeLabel("------------");
    dialogs_.message("Message: getting Library size");
    view_->showSizeLabel(sizeLabel());
}

void LibraryPicker::sortBy(PickerSort sort) {
    // The sort must change together with the lines, because lineClicked reads a line at the
    // columns of sort_.
    sort_ = sort;
    linesStale_ = false;
    lines_ = audioEventLines(directory_, sort);
    view_->showLines(lines_);
}

void LibraryPicker::refresh() {
    if (!view_->shown()) {
        linesStale_ = true;
        return;
    }
    sortBy(sort_);
}

void LibraryPicker::viewShown() {
    // refresh asks the view again, so the mark survives if the view still reports itself hidden;
    // sortBy clears it.
    if (linesStale_)
        refresh();
}

void LibraryPicker::openBesideEventManager() {
    // From here a click also fills the log display and a double click hides the picker, until
    // setLogDisplayOpen(false).
    logDisplayOpen_ = true;
    sortBy(PickerSort::Cartno);
    view_->showSizeLabel(sizeLabel());
    view_->showPicker();
}

std::optional<std::size_t> LibraryPicker::search(std::string_view typed) {
    const auto found = pickerSearch(lines_, typed);
    if (found)
        view_->showFoundLine(*found);
    return found;
}

std::optional<std::size_t> LibraryPicker::searchAndTake(std::string_view typed) {
    const auto found = search(typed);
    if (found)
        lineClicked(*found);
    return found;
}

schedules::EventFields LibraryPicker::pickedFields(const library::DirectoryInfo& e) {
    schedules::EventFields f;
    f.cart = platform::fitChars(e.Cart.str(), 8);
    f.title = platform::fitChars(e.Title.str(), 26);
    f.text = platform::fitChars(platform::cutChars(e.Text.str(), 20) + "...", 23);
    f.length = platform::fitChars(e.Runtime.str(), 7);
    f.type = platform::fitChars(e.Type.str(), 7);
    f.in = platform::fitChars(e.Intro.str(), 7);
    f.out = platform::fitChars(e.Extro.str(), 7);
    return f;
}

// The pick outlives changes to the directory, so it is checked against the present size before
// indexing: with picked_ at 120 and 100 entries left, no boxes are filled.
void LibraryPicker::lineClicked(std::size_t row) {
    if (row >= lines_.size())
        return;
    if (const auto entry = pickerEntry(directory_, lines_[row], sort_))
        picked_ = *entry;
    // A line that names no entry copies the entry picked before once more; before any there is
    // nothing to copy.
    if (picked_ < 1 || picked_ > directory_.LibrarySize())
        return;
    const auto fields = pickedFields(directory_[picked_]);
    if (eventManagerOpen_ || newEventPanelOpen_)
        targets_.fillEventManager(fields);
    if (logDisplayOpen_)
        targets_.fillLogDisplay(fields);
}

bool LibraryPicker::lineDoubleClicked() {
    if (logDisplayOpen_) {
        view_->hidePicker();
        return false;
    }
    return targets_.loadEventAtSelectedLine(targets_.eventManagerEvent());
}

std::string LibraryPicker::sizeLabel() const {
    return "Library size:  " + std::to_string(directory_.LibrarySize());
}

} // namespace kestrane::librarymanager
