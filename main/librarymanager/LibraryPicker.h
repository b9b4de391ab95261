#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/playback/PlayList.h"
#include "main/schedules/EventManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The library picker (`Taudiolistform`): the main window's audio-event list, in which the event
// manager and the play-log display pick a cart.
namespace platform {
class Dialogs;
}

namespace kestrane::librarymanager {

// The audio-event list's sort keys ("Cartno", "Title", "Text", "Runtime").
enum class PickerSort { Cartno, Title, Text, Runtime };
std::string sortKeyName(PickerSort sort);

// loadaudiolibrary: one line per library cart, four columns each after two blanks (cart 8,
// title 26, the first 20 characters of the text and "..." in 23, run time 7), the sort's column
// first; the lines sorted as text.
std::vector<std::string> audioEventLines(const library::Directory& directory, PickerSort sort);

// Where the cart and the title start in a line (from 1).
struct PickerColumns {
    std::size_t cart;
    std::size_t title;
};
PickerColumns pickerColumns(PickerSort sort);

// The picker's search box: the first line whose characters from position 3, as many as the
// search text has, upper-cased, equal the search text upper-cased and trimmed.
std::optional<std::size_t> pickerSearch(const std::vector<std::string>& lines,
                                        std::string_view typed);

// The library entry (1..LibrarySize) of a picker line: the first whose trimmed cart number and
// title equal those the line holds at the sort's columns.
std::optional<int> pickerEntry(const library::Directory& directory, std::string_view line,
                               PickerSort sort);

// What a picked cart reaches: the event manager of the main window, the play-log display and
// the on-air play list.
class PickerTargets {
public:
    virtual ~PickerTargets() = default;
    // The event manager set up for "Audio Event (existing)" with the picked cart in its boxes.
    virtual void fillEventManager(const schedules::EventFields& fields) = 0;
    // The play-log display's cart, title, run time, type, intro and extro boxes.
    virtual void fillLogDisplay(const schedules::EventFields& fields) = 0;
    // The event the event manager's boxes describe.
    virtual playback::EventTexts eventManagerEvent() const = 0;
    // The event put into the play list at the line selected last, the line then stepping on
    // by one (at most to the last line) and shown selected. False when nothing was placed
    // ("No cart is selected to load" when no line is selected).
    virtual bool loadEventAtSelectedLine(const playback::EventTexts& event) = 0;
};

// What the picker shows. Does nothing until its window attaches.
class LibraryPickerView {
public:
    virtual ~LibraryPickerView() = default;
    // Whether a list of the picker's lines is on screen: the lines are made again after a scan
    // only then, else when one shows (LibraryPicker::refresh, viewShown).
    virtual bool shown() const { return true; }
    virtual void showLines(const std::vector<std::string>& /*lines*/) {}
    // The line the search found, scrolled to the top.
    virtual void showFoundLine(std::size_t /*row*/) {}
    virtual void showSizeLabel(const std::string& /*text*/) {}
    // The picker shown in front, beside the event manager.
    virtual void showPicker() {}
    virtual void hidePicker() {}
};

// The picker (`Taudiolistform`) as state and operations: its lines in the chosen sort, the
// picked entry and which of its two users (the event manager, the play-log display) is open.
class LibraryPicker {
public:
    LibraryPicker(const library::Directory& directory, PickerTargets& targets,
                  platform::Dialogs& dialogs);

    void attachView(LibraryPickerView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The users that open the picker say whether they are showing.
    void setEventManagerOpen(bool open) { eventManagerOpen_ = open; }
    void setLogDisplayOpen(bool open) { logDisplayOpen_ = open; }
    // The directory's new-event panel, whose boxes a picked cart fills while it shows.
    void setNewEventPanelOpen(bool open) { newEventPanelOpen_ = open; }
    bool eventManagerOpen() const { return eventManagerOpen_; }
    bool logDisplayOpen() const { return logDisplayOpen_; }

    // The event manager's "Audio Event (existing)": the picker opens beside it, on the shown
    // play-log display, listed by cart number and with the library's size.
    void openBesideEventManager();

    // The lines listed again from the library in `sort` (the four sort buttons).
    void sortBy(PickerSort sort);
    // The lines listed again in the current sort, after the library changed: now when they are
    // on screen, else when they next show (viewShown).
    void refresh();
    // A list of the lines has come on screen: lines a scan left out of date are made again.
    void viewShown();
    // The search box, after each key.
    std::optional<std::size_t> search(std::string_view typed);
    // The event manager's search box (searchboxKeyUp): the line found is shown at the top and
    // selected, and taken as by a click, which sets the open event manager up for the cart.
    std::optional<std::size_t> searchAndTake(std::string_view typed);
    // A line clicked (ListBox1Click): the entry it names becomes the picked one (a line that
    // names none keeps the previous) and fills the open users' boxes.
    void lineClicked(std::size_t row);
    // A line double-clicked (ListBox1DblClick): with the play-log display open the picker
    // hides; otherwise the event manager's event goes into the play list.
    bool lineDoubleClicked();
    // The size label: "Library size:  " and the library's size.
    std::string sizeLabel() const;
    // The size label clicked: dashes while the size is taken, the operator told so, then the
    // size again.
    void sizeLabelClicked();

    const std::vector<std::string>& lines() const { return lines_; }
    PickerSort sort() const { return sort_; }
    // The library row (1-based) picked last; 0 before any.
    int pickedEntry() const { return picked_; }

    // The boxes a picked entry fills: cart padded to 8, title to 26, the first 20 characters
    // of the text with "..." to 23, run time, type, intro and extro to 7.
    static schedules::EventFields pickedFields(const library::DirectoryInfo& entry);

private:
    const library::Directory& directory_;
    PickerTargets& targets_;
    platform::Dialogs& dialogs_;
    LibraryPickerView noView_;
    LibraryPickerView* view_ = &noView_;
    std::vector<std::string> lines_;
    PickerSort sort_ = PickerSort::Cartno;
    int picked_ = 0;
    bool eventManagerOpen_ = false;
    bool logDisplayOpen_ = false;
    bool newEventPanelOpen_ = false;
    bool linesStale_ = false;
};

} // namespace kestrane::librarymanager
