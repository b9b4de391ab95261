#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Clock;
class Dialogs;
} // namespace platform

namespace kestrane::schedules {

class ScheduleGrid;
class ScheduleLibrary;

// The event kinds of the kind list, in its order ("LONG" only with the long-form option).
inline constexpr const char* kExistingAudio = "Audio Event (existing)";
inline constexpr const char* kNewAudio = "Audio Event (not yet produced)";

// The boxes of one event: X1 .. X7, x8, x9 of the event manager (b1 .. b9 of the directory's
// new-event panel).
struct EventFields {
    std::string cart;                      // X1 "Cart no"
    std::string title;                     // X2 "Title"
    std::string text;                      // X3 "Text"
    std::string length = "00:00.0";        // X4 "Length"
    std::string type = "X";                // X5 "Type"
    std::string in = "00.0";               // X6 "In"
    std::string out = "00.0";              // X7 "Out"
    std::string trigger = "None";          // x8 "Trigger": "None" or "Timed"
    std::string timedStart = "00:00:00.0"; // x9
    friend bool operator==(const EventFields&, const EventFields&) = default;
};

// Which boxes the operator may change.
struct EventEditable {
    bool cart = false, title = false, text = false, length = false, type = false, in = false,
         out = false;
    friend bool operator==(const EventEditable&, const EventEditable&) = default;
};

// One row of the kind table: the boxes a kind presets and what stays editable.
struct EventKind {
    const char* kind;
    const char* cart;
    const char* title;
    const char* length;
    const char* type;
    EventEditable editable;
    const char* trigger;
    // The trigger box is disabled; nullopt: it is left as the previous kind left it.
    std::optional<bool> triggerFixed;
};

// The kind table; nullptr for a text that names no kind.
const EventKind* eventKind(std::string_view kind);

// The set-up of one kind (`SetupEventManager`): every box reset, then the kind's presets.
// `sourceOneName` is the title of a source event (the name of switcher source 1).
struct KindSetup {
    EventFields fields;
    EventEditable editable;
    std::optional<bool> triggerFixed;
};
KindSetup setupKind(std::string_view kind, const std::string& sourceOneName);

// `LoadEventListBox`: the kinds offered, in order; "LONG" only with the long-form option.
std::vector<std::string> LoadEventListBox(bool longForm);
// The lists that open under the boxes.
std::vector<std::string> songListLines();    // "SONG", "SONG0" .. "SONGZ"
std::vector<std::string> sourceListLines();  // "SOURCE 1" .. "SOURCE16"
std::vector<std::string> triggerListLines(); // "None", "Timed"

// The list that opens under a box, when one does.
enum class OpenList { None, Kinds, Songs, Sources, Triggers };

// What the event manager shows. Does nothing until the screen attaches itself.
class EventManagerView {
public:
    virtual ~EventManagerView() = default;
    // The kind on the type button, the boxes and which of them may be changed; `triggerFixed`
    // disables the trigger box; `commandButton` shows the "?" of serial commands.
    virtual void showEvent(const std::string& /*kind*/, const EventFields& /*fields*/,
                           const EventEditable& /*editable*/, bool /*triggerFixed*/,
                           bool /*commandButton*/) {}
    // A list opens under its box (None: every list closes), with its lines.
    virtual void showList(OpenList /*list*/, const std::vector<std::string>& /*lines*/) {}
    // The cart the typed search found, under the cart box.
    virtual void showFoundCart(const std::string& /*cart*/) {}
    virtual void showHint(const std::string& /*text*/) {}
    // The cart box's text is selected for the next number.
    virtual void selectCartText() {}
};

// Options the event manager reads, set by the station at power-up.
struct EventManagerSettings {
    bool airProtect = false;    // breaks carry their planned length in the title
    bool cartRotation = false;  // chkCartRotation: a member may be placed as its rotation
    bool startKillDate = false; // chkStartKillDate: carts are tested for the day they air
    bool longForm = false;      // the long-form option ("LONG" offered); nothing sets it
    // The names of switcher sources 1..16 (index 0 unused).
    std::array<std::string, 17> sourceNames{};
};

// The pickers the event manager opens: the satellite picker, which the "Start Satellite Mode"
// kind opens for its source, jock and variance, the library picker, which opens beside the
// event manager when an operator chooses "Audio Event (existing)", and for a serial-command
// event the custom-command panel (its strings go to the title) and the escape-help table.
class EventManagerPickers {
public:
    virtual ~EventManagerPickers() = default;
    virtual void openSatellitePicker() = 0;
    virtual void openLibraryPicker() = 0;
    virtual void openCustomCommands() = 0;
    virtual void openEscapeHelp() = 0;
};

// The event manager beside the schedule grid: one event composed in its boxes and placed at
// the grid's marked row of the selected hour. The boxes are the operator's: the screen writes
// what is typed into `fields`.
class EventManager {
public:
    EventManager(ScheduleGrid& grid, ScheduleLibrary& library, EventManagerPickers& pickers,
                 platform::Dialogs& dialogs, const platform::Clock& clock,
                 std::filesystem::path dataRoot);

    void attachView(EventManagerView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    EventManagerSettings settings;
    EventFields fields;

    const std::string& kind() const { return kind_; }
    const EventEditable& editable() const { return editable_; }
    bool triggerFixed() const { return triggerFixed_; }

    // `CreateSpecialEventArray`, at power-up: the event kinds, whose presets setupKind() gives,
    // listed for the type button; returns how many.
    int CreateSpecialEventArray();
    const std::vector<std::string>& specialEventKinds() const { return kinds_; }

    // `SetupEventManager` on this panel: the kind chosen (eventlistboxClick).
    void SetupEventManager(std::string_view kind);
    // A cart picked from the library picker: set up as "Audio Event (existing)" with the picked
    // cart, title, text, length, type, in and out in its boxes.
    void fillExistingCart(const EventFields& picked);
    // The boxes' lists: the type button (eventtypeboxClick) opens or closes the kind list, a
    // click on the cart box (X1Click) or the trigger box (x8Click) opens theirs; the cart box
    // of a serial-command event opens the custom-command panel.
    void typeButtonClicked();
    void cartBoxClicked();
    void triggerBoxClicked();
    // "?" of a serial-command event (commandbtnClick): the escape-help table.
    void commandHelpClicked() { pickers_.openEscapeHelp(); }
    // A line of the open list chosen (eventlistboxClick, songlistbox, sourcelistboxClick,
    // triggerlistboxClick). "Audio Event (existing)" chosen from the
    // kind list opens the library picker.
    void listLineChosen(int line);
    OpenList openList() const { return openList_; }

    // The typed search of "Audio Event (existing)": every key released in the cart box.
    void cartTyped(const std::string& typed);
    // Enter in the cart box: the found cart goes into the box and is placed.
    void cartEnter();
    // The cart the typed search found goes into the cart box (the new-event panel's Enter,
    // which places nothing in the week).
    void takeFoundCart();
    // The mouse over the cart box: the hint line asks for a cart number; returns the box's
    // own hint ("" for none).
    std::string cartBoxHint();

    // The satellite picker's choice: its cart and title go into the boxes and are shown.
    void takeCartAndTitle(const std::string& cart, const std::string& title);

    // Place (zarviksinsertbtnClick): the boxes checked and the event written into the grid's
    // hour. False when refused (each refusal says why).
    bool place();
    // `AddEventToSchedule`.
    bool AddEventToSchedule(bool existing, const std::string& cart, const std::string& title,
                            const std::string& runTime);

private:
    void show();
    bool nonZeroRunTime() const;
    std::optional<int> timedStartTenths() const;
    int dayOffsetToGridDay() const;

    ScheduleGrid& grid_;
    ScheduleLibrary& library_;
    EventManagerPickers& pickers_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    std::filesystem::path dataRoot_;
    EventManagerView noView_;
    EventManagerView* view_ = &noView_;
    std::string kind_ = kExistingAudio;
    EventEditable editable_{.cart = true};
    bool triggerFixed_ = false;
    OpenList openList_ = OpenList::None;
    std::vector<std::string> listLines_;
    // The kinds listed at power-up; until then the type button lists the kind table itself.
    std::vector<std::string> kinds_;
    std::optional<std::string> foundCart_;
};

} // namespace kestrane::schedules
