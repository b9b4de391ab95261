/*
 * Fills the event boxes for a chosen kind of event, takes what the operator types or picks, and
 * places the result in the schedule grid. A table gives each kind its presets, its open boxes and
 * its trigger rule; SetupEventManager copies them into the shared fields, which the pickers, lists
 * and cart search then change. place checks those fields in a fixed order and hands over to
 * AddEventToSchedule, which checks the library, builds the record and gives it to the grid. A
 * refusal returns false and leaves the boxes filled so that they can be corrected.
 */
#include "main/schedules/EventManager.h"

#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "main/schedules/ScheduleGrid.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::schedules {

namespace {

constexpr const char* kNonZeroRuntime = "Please enter a Non-zero runtime";
constexpr const char* kNoCartNumber = "Please enter a Cart number";
constexpr const char* kBadTimedStart =
    "Please enter the time at which this event is to start (hh:mm:ss.t) before placing it as a "
    "Timed event";
constexpr const char* kAsRotation = "Would you like to load this cart as a rotation?";
constexpr const char* kAlreadyExists = "This cart already exists! (1)";
constexpr const char* kNoSongsInCategory =
    "There are NO songs in this Music Category so it can NOT be added to the schedule "
    "list.\n\rTo add this category to the schedule, go to MENU \\ LIBRARY and add songs to this "
    "music library.";
constexpr const char* kCartHint = "TYPE the cart number in this box to find a cart, \n\rthen "
                                  "press the ENTER key to place it in the list.";

constexpr EventEditable kNone{};
constexpr EventEditable kAll{.cart = true,
                             .title = true,
                             .text = true,
                             .length = true,
                             .type = true,
                             .in = true,
                             .out = true};

// The kind table: the presets of each kind and the boxes it leaves to the operator.
const EventKind kKinds[] = {
    {kExistingAudio, "", "", "00:00.0", "X", {.cart = true}, "None", false},
    {kNewAudio, "", "Title", "00:00.0", "O", kAll, "None", false},
    {"BREAK   ", "BREAK   ", "Stopset Break", "00:00.0", "", kNone, "None", false},
    {"END GAME", "END GAME", "", "00:01.0", "", kNone, "None", false},
    {"Source Switcher Event",
     "SOURCE 1",
     "",
     "00:00.0",
     "6",
     {.length = true, .in = true, .out = true},
     "None",
     false},
    {"SONG", "SONG", "All type (M) audio files", "03:00.0", "M", {.length = true}, "None", true},
    {"SPOT", "SPOT", "available", "00:30.0", "S", {.length = true}, "None", true},
    {"LONG", "LONG", "enter cart number here", "00:01.0", "Z", {.title = true}, "None", false},
    {"DROP", "DROP", "Timed Drop event", "00:00.0", "6", kNone, "Timed", true},
    {"Serial Command Event",
     "COMMAND",
     "Enter serial string here",
     "00:00.0",
     "7",
     {.title = true, .length = true, .type = true, .in = true, .out = true},
     "None",
     false},
    {"Start Satellite Mode", "SAT", "Start Sat", "00:00.0", "8", kNone, "None", false},
    {"Stop Satellite Mode", "SAT STOP", "Stop Satellite Mode", "00:00.0", "8", kNone, "None",
     false},
    // A manual break leaves the trigger box as the kind before it left it.
    {"Manual Break", "BREAK", "Stopset Break", "00:00.0", "9", kNone, "None", std::nullopt},
    {"Timed Break", "TBREAK", "Timed Break", "00:00.0", "9", {.title = true}, "Timed", true},
    {"Floating Break", "FBREAK", "Floating Break", "00:00.0", "9", {.title = true}, "Timed", true},
    {"Note", "NOTE", "enter Note here", "00:00.0", "9", {.title = true}, "None", true},
};

// The order of the kind list.
constexpr const char* kKindList[] = {kExistingAudio,
                                     kNewAudio,
                                     "Source Switcher Event",
                                     "Serial Command Event",
                                     "Start Satellite Mode",
                                     "Stop Satellite Mode",
                                     "Floating Break",
                                     "Manual Break",
                                     "Timed Break",
                                     "Note",
                                     "DROP",
                                     "SONG",
                                     "SPOT",
                                     "END GAME"};

// A character of a text, '0' where the text is shorter.
char charAt(const std::string& text, std::size_t k) {
    // Lets a short runtime be tested as though it were filled up with zeros, without reading past
    // its end.
    return k < text.size() ? text[k] : '0';
}

} // namespace

// The match is exact, capitals and trailing blanks included, so "BREAK   " is found only with its
// three blanks. The pointer leads into the constant table and stays valid; an unknown kind gives
// null.
const EventKind* eventKind(std::string_view kind) {
    for (const EventKind& k : kKinds)
        if (kind == k.kind)
            return &k;
    return nullptr;
}

KindSetup setupKind(std::string_view kind, const std::string& sourceOneName) {
    KindSetup out;
    const EventKind* k = eventKind(kind);
    if (!k)
        return out;
    out.fields.cart = k->cart;
    out.fields.title = k->title;
    // The table cannot hold this title because the name of source 1 is a station setting.
    if (std::string_view(k->kind) == "Source Switcher Event")
        out.fields.title = sourceOneName;
    out.fields.length = k->length;
    out.fields.type = k->type;
    out.fields.trigger = k->trigger;
    out.editable = k->editable;
    // Passed on as an optional: an empty value tells SetupEventManager to leave the trigger box as
    // it is.
    out.triggerFixed = k->triggerFixed;
    return out;
}

std::vector<std::string> LoadEventListBox(bool longForm) {
    // The list is kept apart from the kind table because its order differs and it omits "BREAK
    // ", which can still be set up by name.
    std::vector<std::string> out(std::begin(kKindList), std::end(kKindList));
    if (longForm)
        out.push_back("LONG");
    return out;
}

std::vector<std::string> songListLines() {
    std::vector<std::string> out{"SONG"};
    for (char c : std::string_view("0123456789IJKNOPQRTUVWXYZ"))
        out.push_back(std::string("SONG") + c);
    return out;
}

std::vector<std::string> sourceListLines() {
    std::vector<std::string> out;
    for (int n = 1; n <= 16; ++n) {
        const std::string number = std::to_string(n);
        // The number is filled up to two places, so "SOURCE 1" and "SOURCE16" are both eight
        // characters long.
        out.push_back("SOURCE" + std::string(2 - number.size(), ' ') + number);
    }
    return out;
}

std::vector<std::string> triggerListLines() {
    return {"None", "Timed"};
}

// The grid, library, pickers, dialogs and clock are held by reference and must outlive the
// manager.
EventManager::EventManager(ScheduleGrid& grid, ScheduleLibrary& library,
                           EventManagerPickers& pickers, platform::Dialogs& dialogs,
                           const platform::Clock& clock, std::filesystem::path dataRoot)
    : grid_(grid), library_(library), pickers_(pickers), dialogs_(dialogs), clock_(clock),
      dataRoot_(std::move(dataRoot)) {}

void EventManager::show() {
    // Draws everything from the current state, so it has to follow each change of the fields; the
    // last argument tells the view whether this is a serial command.
    view_->showEvent(kind_, fields, editable_, triggerFixed_, kind_ == "Serial Command Event");
}

void EventManager::takeCartAndTitle(const std::string& cart, const std::string& title) {
    fields.cart = cart;
    fields.title = title;
    show();
}

void EventManager::SetupEventManager(std::string_view kind) {
    // An unknown kind changes nothing, so the event being edited stays in the boxes.
    if (!eventKind(kind))
        return;
    const KindSetup setup = setupKind(kind, settings.sourceNames[1]);
    kind_ = std::string(kind);
    // Replaces the fields as a whole, so whatever was typed for the kind before, the timed start
    // included, is gone.
    fields = setup.fields;
    editable_ = setup.editable;
    if (setup.triggerFixed)
        triggerFixed_ = *setup.triggerFixed;
    // Without this, Enter could place a cart found by a search made before the kind was changed.
    foundCart_.reset();
    openList_ = OpenList::None;
    view_->showList(OpenList::None, {});
    show();
    // The picker opens last, when the boxes already show the new kind.
    if (kind_ == "Start Satellite Mode")
        pickers_.openSatellitePicker();
}

void EventManager::fillExistingCart(const EventFields& picked) {
    // The set-up has to come first because it overwrites all the fields. The trigger and timed
    // start are not taken from the picked cart and keep the values of the set-up.
    SetupEventManager(kExistingAudio);
    fields.cart = picked.cart;
    fields.title = picked.title;
    fields.text = picked.text;
    fields.length = picked.length;
    fields.type = picked.type;
    fields.in = picked.in;
    fields.out = picked.out;
    show();
}

int EventManager::CreateSpecialEventArray() {
    // The list is kept for the type button, so a later change of the long-form setting shows only
    // after this runs again.
    kinds_ = LoadEventListBox(settings.longForm);
    return static_cast<int>(kinds_.size());
}

void EventManager::typeButtonClicked() {
    // A second click on the button closes the list.
    if (openList_ == OpenList::Kinds) {
        openList_ = OpenList::None;
        view_->showList(OpenList::None, {});
        return;
    }
    openList_ = OpenList::Kinds;
    // Falls back to a fresh list when CreateSpecialEventArray has not run yet.
    listLines_ = kinds_.empty() ? LoadEventListBox(settings.longForm) : kinds_;
    view_->showList(openList_, listLines_);
}

void EventManager::cartBoxClicked() {
    if (kind_ == "LONG") {
        // Only the file name without folder and extension becomes the title; a cancelled dialog
        // leaves the boxes as they are.
        const auto chosen = dialogs_.chooseFile("Open", (dataRoot_ / "LP" / "Audio").string());
        if (chosen) {
            fields.title = std::filesystem::path(*chosen).stem().string();
            show();
        }
        return;
    }
    if (kind_ == "SONG") {
        openList_ = OpenList::Songs;
        listLines_ = songListLines();
    } else if (kind_ == "Source Switcher Event") {
        openList_ = OpenList::Sources;
        listLines_ = sourceListLines();
    } else if (platform::trim(fields.cart) == "COMMAND") {
        // Recognised by the text in the cart box and not by the kind, so the box must still hold
        // "COMMAND".
        pickers_.openCustomCommands();
        return;
    } else {
        return;
    }
    view_->showList(openList_, listLines_);
}

void EventManager::triggerBoxClicked() {
    // Kinds such as "Note" or "DROP" fix the trigger, and for them the list never opens.
    if (triggerFixed_)
        return;
    openList_ = OpenList::Triggers;
    listLines_ = triggerListLines();
    view_->showList(openList_, listLines_);
}

void EventManager::listLineChosen(int line) {
    // A late click, after the list was closed or replaced by a shorter one, is dropped here.
    if (openList_ == OpenList::None || line < 0 ||
        static_cast<std::size_t>(line) >= listLines_.size())
        return;
    const std::string chosen = listLines_[static_cast<std::size_t>(line)];
    // Remembered before the list is closed, because closing it resets openList_ and the switch
    // still has to know which list was answered.
    const OpenList list = openList_;
    openList_ = OpenList::None;
    view_->showList(OpenList::None, {});
    switch (list) {
    case OpenList::Kinds:
        // Draws the boxes itself, so this case returns without the show at the end.
        SetupEventManager(chosen);
        // The operator's choice of an existing cart opens the library picker beside the
        // boxes; the set-up the screen repeats when it attaches opens nothing.
        if (kind_ == kExistingAudio)
            pickers_.openLibraryPicker();
        return;
    case OpenList::Songs:
        fields.cart = chosen;
        fields.title = library_.songKindTitle(line);
        break;
    case OpenList::Sources:
        fields.cart = chosen;
        fields.title = settings.sourceNames[static_cast<std::size_t>(line + 1)];
        break;
    case OpenList::Triggers:
        fields.trigger = chosen;
        break;
    case OpenList::None:
        return;
    }
    show();
}

void EventManager::cartTyped(const std::string& typed) {
    fields.cart = typed;
    // The text goes into the box for any kind, but only existing audio is searched for in the
    // library.
    if (kind_ != kExistingAudio)
        return;
    const std::string key = platform::trim(typed);
    if (key.empty())
        return;
    const auto match = library_.searchCart(key);
    if (!match) {
        // No cart answers the text: the boxes stay as they are, and an earlier match of a
        // shorter text is forgotten, so Enter places no cart the operator did not type.
        if (foundCart_) {
            foundCart_.reset();
            view_->showFoundCart("");
        }
        return;
    }
    // The cart found is remembered but not written into the box, so the operator can go on typing;
    // takeFoundCart puts it there later. The other boxes are filled from the match at once.
    const std::string cart = platform::trim(match->Cart.str());
    fields.title = match->Title.str();
    fields.length = match->Runtime.str();
    fields.type = match->Type.str();
    fields.in = match->Intro.str();
    fields.out = match->Extro.str();
    foundCart_ = cart;
    view_->showHint("Search cart no = " + cart);
    view_->showFoundCart(cart);
    show();
}

void EventManager::takeFoundCart() {
    // Without a match the box keeps the typed text.
    if (kind_ == kExistingAudio && foundCart_)
        fields.cart = *foundCart_;
    show();
}

void EventManager::cartEnter() {
    // The found cart has to be in the box first, since place reads the cart from there. The text
    // is selected whether or not the event was placed, ready for the next number.
    takeFoundCart();
    place();
    view_->selectCartText();
}

std::string EventManager::cartBoxHint() {
    view_->showHint("enter an 8 character cart number");
    return kind_ == kExistingAudio ? kCartHint : "";
}

bool EventManager::nonZeroRunTime() const {
    // Looks at the digit places of "mm:ss.t" and passes over the colon and the point. "00:30.0" is
    // non-zero through its fourth character, while an empty text counts as zero.
    const std::string t = platform::trim(fields.length);
    for (std::size_t k : {0u, 1u, 3u, 4u, 6u})
        if (charAt(t, k) != '0')
            return true;
    return false;
}

std::optional<int> EventManager::timedStartTenths() const {
    // Only minutes, seconds and tenths are read: the event starts in the grid's hour.
    const std::string box = platform::trim(fields.timedStart);
    // Ten characters make a full "hh:mm:ss.t". From "14:05:30.0" the part "05:30.0" is kept and
    // read with hour 00, which gives 3300 tenths; the 14 is dropped.
    if (box.size() < 10)
        return std::nullopt;
    const std::int32_t t = common::RunTimeToTenths("00:" + box.substr(3, 7));
    if (t < 0)
        return std::nullopt;
    return t;
}

int EventManager::dayOffsetToGridDay() const {
    // Counts the days until the grid's day comes next. On Wednesday (4), Friday (6) is 2 days
    // ahead and Monday (2) is 7 - 4 + 2 = 5.
    const platform::CivilTime now = clock_.localTime();
    const int today = now.dayOfWeek;
    const int day = grid_.schedDay();
    if (day > today)
        return day - today;
    if (day < today)
        return 7 - today + day;
    // The grid counts its hours from 1 and the clock from 0. At 14:20 the grid hour 15 is the one
    // now running and counts as today; grid hour 14 is over, so its next airing is 7 days away.
    return now.hour <= grid_.schedHour() - 1 ? 0 : 7;
}

bool EventManager::place() {
    const std::string box = platform::trim(fields.cart);
    // Used for the comparisons only; the cart goes into the event as it was typed.
    const std::string upper = platform::toUpperAscii(box);
    // 1. With On Air Protection a break keeps its planned length in its title.
    if (settings.airProtect && (upper.starts_with("FBREAK") || upper.starts_with("TBREAK")) &&
        nonZeroRunTime()) {
        // A length of "02:00.0" for an FBREAK cart gives the title "Floating Break [02:00.0]". The
        // title must be built before the length is set to zero. When place runs again on the same
        // boxes the length is zero, so the title is not built a second time.
        fields.title =
            std::string(upper.starts_with("FBREAK") ? "Floating Break [" : "Timed Break [") +
            platform::trim(fields.length) + "]";
        fields.length = "00:00.0";
        show();
    }
    // 2. What the boxes must hold.
    if (upper.starts_with("SOURCE") && !nonZeroRunTime()) {
        dialogs_.message(kNonZeroRuntime);
        return false;
    }
    // Of the kinds, only new audio must have both a cart number and a length; a note or a break
    // may stay at zero.
    if (kind_ == kNewAudio) {
        if (box.empty()) {
            dialogs_.message(kNoCartNumber);
            return false;
        }
        if (!nonZeroRunTime()) {
            dialogs_.message(kNonZeroRuntime);
            return false;
        }
    }
    // A timed start that cannot be read would put the event before the hour it is placed in.
    if (platform::trim(fields.trigger) == "Timed" && !timedStartTenths()) {
        dialogs_.message(kBadTimedStart);
        return false;
    }
    // Asked before the questions that follow, so the operator does not answer them for an hour
    // that is already full.
    if (!grid_.hasRoomForEvent()) {
        grid_.reportHourFull();
        return false;
    }
    // 3. The event.
    grid_.markScheduleChanged();
    bool existing = kind_ == kExistingAudio;
    std::string cart = box;
    if (existing && cart.find('-') != std::string::npos && settings.cartRotation &&
        dialogs_.ask(kAsRotation)) {
        // From here the cart is treated as a new one under its number without the dash, and
        // AddEventToSchedule refuses it if the library already holds that number. If the operator
        // says no, the cart stays an existing one, dash included.
        cart = platform::trim(library::RemoveDash(cart));
        existing = false;
    }
    // 4. A category song needs songs in its category.
    const std::string cartUpper = platform::toUpperAscii(cart);
    // Plain "SONG" names no category and passes. "SONG5" asks for category "5"; only a known count
    // of zero refuses it, so a count the library cannot give lets the event through.
    if (cartUpper.size() > 4 && cartUpper.starts_with("SONG")) {
        const auto songs = library_.songsInCategory(cartUpper.substr(4, 1));
        if (songs && *songs == 0) {
            dialogs_.message(kNoSongsInCategory);
            return false;
        }
    }
    // 5. The day the event airs must lie within the cart's dates.
    if (settings.startKillDate) {
        // The check is made for the day the event airs and not for today: a cart that ends
        // tomorrow is in order today but not for an hour five days ahead.
        const std::string fault =
            library_.startKillDateFault(cart, library_.today() + dayOffsetToGridDay());
        // An empty text means the dates are in order and nothing is asked; otherwise the operator
        // may still add the cart.
        if (!fault.empty() &&
            !dialogs_.ask("MESSAGE\n\r\n\rThis file is out of date range !!!\n\r\n\r" + fault +
                          "\n\r\n\rDo you wish to add it anyway ?\n\r\n\r"))
            return false;
    }
    // 6.
    return AddEventToSchedule(existing, cart, platform::trim(fields.title),
                              platform::trim(fields.length));
}

bool EventManager::AddEventToSchedule(bool existing, const std::string& cart,
                                      const std::string& title, const std::string& runTime) {
    bool found = false;
    // Breaks are not looked up in the library. Both flags are set so that neither the silent
    // refusal nor the "already exists" message can stop them, whatever kind is in the boxes.
    if (playback::isBreakCart(cart)) {
        existing = true;
        found = true;
    }
    // The library is used in opposite ways: an existing cart must be found in it, while any other
    // entry, a song category or a source for instance, must not share its number with a cart
    // there.
    if (existing) {
        // An existing cart that is not in the library is not placed, without a word.
        if (!found && !library_.findCart(cart))
            return false;
    } else if (library_.findCart(cart)) {
        dialogs_.message(kAlreadyExists);
        return false;
    }
    // A new event starts from a blank record: it takes nothing of the event whose place it
    // takes (import marks, log time).
    SchedRecord r;
    // Cart, title and runtime come from the arguments, as place may have changed the cart; the
    // remaining values are read from the boxes and trimmed.
    r.cartNo = cart;
    r.title = title;
    r.runTime = runTime;
    r.intro = platform::trim(fields.in);
    r.extro = platform::trim(fields.out);
    r.eventType = platform::trim(fields.type);
    r.logTime = "";
    if (platform::trim(fields.trigger) == "Timed") {
        // Read again because the value is needed for the record; the refusal also covers a call
        // that did not come through place.
        const auto start = timedStartTenths();
        if (!start) {
            dialogs_.message(kBadTimedStart);
            return false;
        }
        r.timedFlag = "T";
        // The start is stored in tenths of a second from the beginning of the day, 36000 to the
        // hour. For grid hour 15 and a start at 05:30.0 that is 3300 + 14 * 36000 = 507300.
        r.startTenths = std::to_string(*start + (grid_.schedHour() - 1) * 36000);
    } else {
        r.timedFlag = "";
        r.startTenths = "";
    }
    // The grid has the last word: its result is what place returns to its caller.
    return grid_.placeEvent(r);
}

} // namespace kestrane::schedules
