/*
 * Checks how the event manager composes an event and places it in the hour shown by the schedule
 * grid. SetupEventManager presets the boxes for a kind, the test or a picker changes them, and
 * place() either refuses, with or without a dialog, or puts a record into the grid's copy of the
 * hour. The marked row decides where it goes, so tests mark rows on purpose. Boxes outlive a
 * refusal, but another SetupEventManager resets them. Library, pickers and dialogs belong to the
 * shared rig, and dialog answers must be queued before the call that asks.
 */
#include "tests/main/schedules/GridRig.h"
#include "tests/main/schedules/WeekDays.h"

#include <gtest/gtest.h>

namespace gridtest {
namespace {

using weekdays::kThursday;
constexpr const char* kHourFull =
    "MESSAGE\n\r\n\rThis hour is full: all 100 positions are used.\n\rMark the event to "
    "replace, or delete an event of the hour first.\n\r";

// The event manager over the grid showing Thursday 2 PM (hour 15) with two events, no row
// marked.
struct Manager : ::testing::Test {
    GridRig rig;
    schedules::EventManager& events = rig.events;

    // The library and the hour are filled before the grid selects that hour, so it shows the two
    // events. Note the two ways of counting: setHour takes 14 for 2 PM, while select takes 15.
    void SetUp() override {
        rig.library.add("1001", "Library song", "03:10.0", "M", "Band", "05.0", "02.5");
        rig.setHour(kThursday, 14, {rig.event("1001"), rig.event("2002")});
        rig.select(kThursday, 15);
        rig.grid.selectRow(0); // the first row was marked: unmarked
        ASSERT_EQ(rig.grid.schedEventPos(), schedules::kNoRowMarked);
    }
    // Composes an event of `kind` with the given cart and length.
    void compose(const std::string& kind, const std::string& cart = "",
                 const std::string& length = "") {
        // The kind must be set first because it resets the boxes. An empty cart or length
        // therefore means that the kind's own preset stays, not that the box is emptied.
        events.SetupEventManager(kind);
        if (!cart.empty())
            events.fields.cart = cart;
        if (!length.empty())
            events.fields.length = length;
    }
    // Looks at the dialogs since the test began, so it proves silence only while nothing earlier
    // in the same test has opened one.
    bool sawAnyDialog() const { return !rig.lib.dialogs.shown.empty(); }
};

// The boxes a kind presets; the text and the in and out points are always reset.
schedules::EventFields preset(const std::string& cart, const std::string& title,
                              const std::string& length, const std::string& type,
                              const std::string& trigger = "None") {
    schedules::EventFields f;
    f.cart = cart;
    f.title = title;
    f.length = length;
    f.type = type;
    f.trigger = trigger;
    return f;
}

TEST(EventKinds, EachKindPresetsItsBoxesAndWhatMayBeChanged) {
    const schedules::EventEditable none{};
    const schedules::EventEditable all{true, true, true, true, true, true, true};
    schedules::EventEditable cartOnly, lengthOnly, titleOnly, source, command;
    cartOnly.cart = true;
    lengthOnly.length = true;
    titleOnly.title = true;
    source.length = source.in = source.out = true;
    command.title = command.length = command.type = command.in = command.out = true;
    // An empty triggerFixed means that the kind does not decide: Manual Break leaves the trigger
    // box fixed or free as it was. The other kinds say true or false.
    const struct {
        const char* kind;
        schedules::EventFields fields;
        schedules::EventEditable editable;
        std::optional<bool> triggerFixed;
    } cases[] = {
        {"Audio Event (existing)", preset("", "", "00:00.0", "X"), cartOnly, false},
        {"Audio Event (not yet produced)", preset("", "Title", "00:00.0", "O"), all, false},
        {"Source Switcher Event", preset("SOURCE 1", "Studio A", "00:00.0", "6"), source, false},
        {"SONG", preset("SONG", "All type (M) audio files", "03:00.0", "M"), lengthOnly, true},
        {"SPOT", preset("SPOT", "available", "00:30.0", "S"), lengthOnly, true},
        {"DROP", preset("DROP", "Timed Drop event", "00:00.0", "6", "Timed"), none, true},
        {"Serial Command Event", preset("COMMAND", "Enter serial string here", "00:00.0", "7"),
         command, false},
        {"Start Satellite Mode", preset("SAT", "Start Sat", "00:00.0", "8"), none, false},
        {"Stop Satellite Mode", preset("SAT STOP", "Stop Satellite Mode", "00:00.0", "8"), none,
         false},
        {"Manual Break", preset("BREAK", "Stopset Break", "00:00.0", "9"), none, std::nullopt},
        {"Timed Break", preset("TBREAK", "Timed Break", "00:00.0", "9", "Timed"), titleOnly, true},
        {"Floating Break", preset("FBREAK", "Floating Break", "00:00.0", "9", "Timed"), titleOnly,
         true},
        {"Note", preset("NOTE", "enter Note here", "00:00.0", "9"), titleOnly, true},
        {"END GAME", preset("END GAME", "", "00:01.0", ""), none, false},
        {"LONG", preset("LONG", "enter cart number here", "00:01.0", "Z"), titleOnly, false},
    };
    for (const auto& c : cases) {
        // The second argument is the name of the first source; it shows up as the title of the
        // Source Switcher preset, whose cart is SOURCE 1.
        const auto setup = schedules::setupKind(c.kind, "Studio A");
        EXPECT_EQ(setup.fields, c.fields) << c.kind;
        EXPECT_EQ(setup.editable, c.editable) << c.kind;
        EXPECT_EQ(setup.triggerFixed, c.triggerFixed) << c.kind;
    }
}

TEST(EventKinds, TheKindListOffersLongOnlyWithTheLongFormOption) {
    const auto kinds = schedules::LoadEventListBox(false);
    ASSERT_EQ(kinds.size(), 14u);
    EXPECT_EQ(kinds.front(), "Audio Event (existing)");
    EXPECT_EQ(kinds.back(), "END GAME");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "LONG"), 0);
    // LONG is added at the end, so the other kinds keep their line numbers, by which a choice from
    // the list is made.
    EXPECT_EQ(schedules::LoadEventListBox(true).back(), "LONG");
    const auto sources = schedules::sourceListLines();
    EXPECT_EQ(sources[0], "SOURCE 1");
    // The number is padded to two characters, a blank before 1 and none before 16, so both names
    // are eight characters long.
    EXPECT_EQ(sources[15], "SOURCE16");
    const auto songs = schedules::songListLines();
    EXPECT_EQ(songs.size(), 26u);
    EXPECT_EQ(songs[1], "SONG0");
    EXPECT_EQ(songs.back(), "SONGZ");
}

TEST_F(Manager, AManualBreakLeavesTheTriggerBoxAsThePreviousKindLeftIt) {
    // Goes both ways, since one alone could be a fixed default: Timed Break fixes the trigger and
    // Manual Break keeps it fixed, then a new audio event frees it and Manual Break keeps it free.
    events.SetupEventManager("Timed Break");
    events.SetupEventManager("Manual Break");
    EXPECT_TRUE(events.triggerFixed());
    events.SetupEventManager("Audio Event (not yet produced)");
    events.SetupEventManager("Manual Break");
    EXPECT_FALSE(events.triggerFixed());
}

// Only "Start Satellite Mode" opens the satellite picker; its choice fills cart and title.
TEST_F(Manager, StartSatelliteModeOpensTheSatellitePickerWhoseChoiceFillsTheBoxes) {
    for (const char* kind : {"Stop Satellite Mode", "Manual Break", "Source Switcher Event"})
        events.SetupEventManager(kind);
    EXPECT_EQ(rig.pickers.opened, 0);
    events.SetupEventManager("Start Satellite Mode");
    EXPECT_EQ(rig.pickers.opened, 1);
    // Plays the picker's part by handing over a choice. It replaces the cart and the title and
    // must leave the type 8 that the kind had preset.
    events.takeCartAndTitle("SAT05 03", "Start Sat R 010 Sat title");
    EXPECT_EQ(events.fields.cart, "SAT05 03");
    EXPECT_EQ(events.fields.title, "Start Sat R 010 Sat title");
    EXPECT_EQ(events.fields.type, "8") << "the kind's other boxes stay";
}

// The library picker opens when an operator chooses "Audio Event (existing)" from the kind list;
// the set-up the screen repeats when it attaches, a picked cart and the other kinds open nothing.
TEST_F(Manager, ChoosingAnExistingCartFromTheKindListOpensTheLibraryPicker) {
    events.SetupEventManager("Audio Event (existing)");
    schedules::EventFields picked;
    // The picked cart comes padded with blanks to eight characters.
    picked.cart = "1001    ";
    events.fillExistingCart(picked);
    EXPECT_EQ(rig.pickers.libraryOpened, 0);
    // The kind list has to be open before a line is chosen, because a choice applies to the list
    // that is open and closes it again.
    events.typeButtonClicked();
    events.listLineChosen(9); // "Note"
    EXPECT_EQ(rig.pickers.libraryOpened, 0);
    events.typeButtonClicked();
    events.listLineChosen(0);
    EXPECT_EQ(events.kind(), "Audio Event (existing)");
    EXPECT_EQ(rig.pickers.libraryOpened, 1);
    EXPECT_EQ(rig.pickers.opened, 0) << "the satellite picker stays closed";
}

TEST_F(Manager, WithNoRowMarkedTheEventTakesTheFirstFreePositionWithARowMarkedThatRow) {
    compose("Audio Event (not yet produced)", "NEW1", "01:00.0");
    ASSERT_TRUE(events.place());
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"1001", "2002", "NEW1"}));
    EXPECT_TRUE(rig.grid.schedChanged());

    // Marking row 1 makes the next event go in there; in an hour with room, 2002 and NEW1 move
    // down one row and nothing is lost.
    rig.grid.selectRow(1);
    compose("Audio Event (not yet produced)", "NEW2", "01:00.0");
    ASSERT_TRUE(events.place());
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"1001", "NEW2", "2002", "NEW1"}));
    const SchedRecord& placed = rig.grid.record(1);
    EXPECT_EQ(placed.title.str(), "Title");
    EXPECT_EQ(placed.runTime.str(), "01:00.0");
    EXPECT_EQ(placed.eventType.str(), "O");
    // The trigger is None, so neither the timed flag nor a log time may be set.
    EXPECT_EQ(placed.timedFlag.str(), "");
    EXPECT_EQ(placed.logTime.str(), "");
    EXPECT_TRUE(rig.fileWeek().at(kThursday, 14, 3).isFree()) << "only the grid's Save writes";
}

TEST_F(Manager, AFullHourTakesAnEventOnlyInPlaceOfTheMarkedOne) {
    std::vector<SchedRecord> full;
    // Fills all 100 positions with C1 to C100, so a cart number tells which position it started
    // from.
    for (int k = 1; k <= schedules::kHourEvents; ++k)
        full.push_back(rig.event("C" + std::to_string(k)));
    rig.setHour(kThursday, 14, full);
    // The grid still shows the two events of SetUp until it is refreshed. The refresh must also
    // leave no row marked, which the refusal below depends on.
    rig.grid.KN4SchedRefresh();
    ASSERT_EQ(rig.grid.schedEventPos(), schedules::kNoRowMarked);

    compose("Note");
    EXPECT_FALSE(events.place());
    EXPECT_TRUE(rig.lib.dialogs.sawText(kHourFull));
    EXPECT_EQ(rig.grid.record(0).cartNo.str(), "C1") << "position 1 is not overwritten";
    EXPECT_FALSE(rig.grid.schedChanged());

    rig.grid.selectRow(3);
    // The boxes still hold the Note from the refused attempt. In a full hour the marked event is
    // replaced instead of moved down: row 3 loses C4, while C5 and C100 stay where they were.
    ASSERT_TRUE(events.place());
    EXPECT_EQ(rig.grid.record(3).cartNo.str(), "NOTE");
    EXPECT_EQ(rig.grid.record(4).cartNo.str(), "C5");
    EXPECT_EQ(rig.grid.record(99).cartNo.str(), "C100");
}

TEST_F(Manager, ATimedEventStartsAtTheTypedMinuteOfTheGridsHour) {
    compose("DROP");
    // The typed hour 10 is dropped in favour of the grid's 14. The start is stored in tenths of a
    // second: (14 * 3600 + 5 * 60 + 30) * 10 = 507300.
    events.fields.timedStart = "10:05:30.0";
    ASSERT_TRUE(events.place());
    const SchedRecord& drop = rig.grid.record(2);
    EXPECT_EQ(drop.cartNo.str(), "DROP");
    EXPECT_EQ(drop.timedFlag.str(), "T");
    EXPECT_EQ(drop.startTenths.str(), "507300") << "14:05:30.0";
}

TEST_F(Manager, ATimedStartThatCannotBeReadIsRefused) {
    // Covers a letter among the digits, a time without its hour and an empty box. The kind is
    // composed again on every pass so that nothing of the last attempt remains.
    for (const char* start : {"10:0x:30.0", "5:30.0", ""}) {
        compose("DROP");
        events.fields.timedStart = start;
        EXPECT_FALSE(events.place()) << start;
        EXPECT_EQ(rig.lib.dialogs.shown.back().text,
                  "Please enter the time at which this event is to start (hh:mm:ss.t) before "
                  "placing it as a Timed event");
    }
    EXPECT_EQ(rig.hourCarts().size(), 2u);
    EXPECT_FALSE(rig.grid.schedChanged());
}

TEST_F(Manager, ExistingAndNewCartsAreCheckedAgainstTheLibrary) {
    compose("Audio Event (existing)", "9999");
    EXPECT_FALSE(events.place());
    EXPECT_FALSE(sawAnyDialog()) << "an existing cart that is not there does nothing";

    // The length is filled in so that the number already being in the library is the only reason
    // left to refuse.
    compose("Audio Event (not yet produced)", "1001", "02:00.0");
    EXPECT_FALSE(events.place());
    EXPECT_TRUE(rig.lib.dialogs.sawText("This cart already exists! (1)"));

    compose("Audio Event (existing)", "BREAK");
    EXPECT_TRUE(events.place()) << "a break cart counts as existing";
    // The hour already holds 1001; the same cart may stand in it twice.
    compose("Audio Event (existing)", "1001");
    EXPECT_TRUE(events.place());
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"1001", "2002", "BREAK", "1001"}));
}

TEST_F(Manager, NewCartsAndSourcesNeedANumberAndALength) {
    // This kind presets no cart, so passing an empty one leaves the box blank while the length is
    // valid.
    compose("Audio Event (not yet produced)", "", "01:00.0");
    EXPECT_FALSE(events.place());
    EXPECT_TRUE(rig.lib.dialogs.sawText("Please enter a Cart number"));
    compose("Audio Event (not yet produced)", "NEW1", "00:00.0");
    EXPECT_FALSE(events.place());
    // Source Switcher presets the cart SOURCE 1 but a length of zero, so just the length stands in
    // the way.
    compose("Source Switcher Event");
    EXPECT_FALSE(events.place());
    EXPECT_EQ(rig.lib.dialogs.shown.back().text, "Please enter a Non-zero runtime");
    // Half a second is enough: the length has to differ from zero, with no other minimum asked for
    // here. The boxes were kept, so the event can be placed again directly.
    events.fields.length = "00:00.5";
    EXPECT_TRUE(events.place());
}

TEST_F(Manager, WithOnAirProtectionABreakCarriesItsLengthInItsTitle) {
    // With this setting the two minutes move into the title in brackets and the run time of the
    // record becomes zero. The title box changes as well, so it matches what was placed.
    events.settings.airProtect = true;
    compose("Floating Break", "", "02:00.0");
    ASSERT_TRUE(events.place());
    const SchedRecord& placed = rig.grid.record(2);
    EXPECT_EQ(placed.title.str(), "Floating Break [02:00.0]");
    EXPECT_EQ(placed.runTime.str(), "00:00.0");
    EXPECT_EQ(events.fields.title, "Floating Break [02:00.0]");
    // Without a length the title stays.
    compose("Timed Break");
    // The kind presets a Timed trigger, so the box gets a readable start; its length stays at the
    // preset zero, and no brackets are added to the title.
    events.fields.timedStart = "00:30:00.0";
    ASSERT_TRUE(events.place());
    EXPECT_EQ(rig.grid.record(3).title.str(), "Timed Break");
}

TEST_F(Manager, AMemberMayBePlacedAsItsRotation) {
    rig.library.add("500-1");
    events.settings.cartRotation = true;
    // The queued yes answers the question whether to load the cart as a rotation. The record then
    // carries 500, the number without its member part -1.
    rig.lib.dialogs.answers = {true};
    compose("Audio Event (existing)", "500-1");
    ASSERT_TRUE(events.place());
    EXPECT_TRUE(rig.lib.dialogs.sawText("Would you like to load this cart as a rotation?"));
    EXPECT_EQ(rig.grid.record(2).cartNo.str(), "500");
}

TEST_F(Manager, ACategorySongNeedsSongsInItsCategory) {
    // Gives the number of songs in each category. The category is what follows SONG in the cart:
    // SONG5 finds 0 songs and is refused, SONG7 finds 12 and is placed.
    rig.library.categorySongs = {{"5", 0}, {"7", 12}};
    compose("SONG", "SONG5");
    EXPECT_FALSE(events.place());
    EXPECT_NE(rig.lib.dialogs.shown.back().text.find("There are NO songs in this Music Category"),
              std::string::npos);
    compose("SONG", "SONG7");
    EXPECT_TRUE(events.place());
    compose("SONG");
    EXPECT_TRUE(events.place()) << "a plain SONG is not tested";
}

TEST_F(Manager, AnOutOfDateCartIsPlacedOnlyWhenTheOperatorSaysSo) {
    events.settings.startKillDate = true;
    rig.library.dateFaults["1001"] = "The scheduled date is after the Kill date";
    // The answers are used in order: no for the first place() and yes for the second, which asks
    // again about the same boxes.
    rig.lib.dialogs.answers = {false, true};
    compose("Audio Event (existing)", "1001");
    EXPECT_FALSE(events.place());
    EXPECT_TRUE(rig.lib.dialogs.sawText(
        "MESSAGE\n\r\n\rThis file is out of date range !!!\n\r\n\rThe scheduled date is after the "
        "Kill date\n\r\n\rDo you wish to add it anyway ?\n\r\n\r"));
    EXPECT_TRUE(events.place());
    // Thursday's hour is two days from Tuesday.
    EXPECT_EQ(rig.library.askedDays.front(), rig.library.todayDay + 2);
}

TEST_F(Manager, TypingACartNumberFindsTheFirstCartNotBeforeItAndEnterPlacesIt) {
    rig.library.add("1005", "Fifth", "02:00.0", "S");
    rig.library.add("2001", "Other");
    events.SetupEventManager("Audio Event (existing)");
    // The match is the first cart that does not sort before the typed text, and it need not begin
    // with it: 100 finds 1001, while 1002 finds 1005.
    events.cartTyped("100");
    EXPECT_EQ(events.fields.title, "Library song");
    EXPECT_EQ(events.fields.length, "03:10.0");
    EXPECT_EQ(events.fields.in, "05.0");
    EXPECT_EQ(events.fields.cart, "100") << "the typed text stays in the box";
    events.cartTyped("1002");
    EXPECT_EQ(events.fields.title, "Fifth");
    // Enter places the cart that was found, 1005, and not the 1002 that was typed.
    events.cartEnter();
    EXPECT_EQ(rig.hourCarts().back(), "1005");
    EXPECT_EQ(events.cartBoxHint(), "TYPE the cart number in this box to find a cart, \n\rthen "
                                    "press the ENTER key to place it in the list.");
}

// A typed number that no cart answers changes nothing: the boxes keep the last match's
// details, but Enter no longer places that match, and the hour stays as it was.
TEST_F(Manager, ATypedNumberWithoutACartPlacesNothing) {
    struct FoundCart final : schedules::EventManagerView {
        void showFoundCart(const std::string& cart) override { shown = cart; }
        // Starts as text that is no cart number, so that an empty string later proves the view was
        // told to forget the match.
        std::string shown = "(none)";
    } found;
    events.attachView(found);
    events.SetupEventManager("Audio Event (existing)");
    const auto before = rig.hourCarts();
    // A match has to exist first, or there would be nothing for the second number to clear.
    events.cartTyped("1");
    ASSERT_EQ(events.fields.title, "Library song") << "1001 answers 1";
    events.cartTyped("9999");
    EXPECT_EQ(events.fields.title, "Library song") << "no match leaves the boxes alone";
    EXPECT_EQ(found.shown, "") << "the earlier match is forgotten";
    events.cartEnter();
    EXPECT_EQ(rig.hourCarts(), before);
    EXPECT_FALSE(sawAnyDialog()) << "an existing cart that is not in the library: no word";
    // The view is a local of this test and ends before the fixture's event manager does, so it has
    // to be detached here.
    events.detachView();
}

TEST_F(Manager, TheBoxesOpenTheirListsAndAChoiceFillsTheBoxes) {
    events.settings.sourceNames[5] = "Network";
    compose("Source Switcher Event");
    events.cartBoxClicked();
    EXPECT_EQ(events.openList(), schedules::OpenList::Sources);
    events.listLineChosen(4);
    EXPECT_EQ(events.fields.cart, "SOURCE 5");
    EXPECT_EQ(events.fields.title, "Network");
    EXPECT_EQ(events.openList(), schedules::OpenList::None);

    compose("SONG");
    events.cartBoxClicked();
    events.listLineChosen(3);
    EXPECT_EQ(events.fields.cart, "SONG2");
    EXPECT_EQ(events.fields.title, "Kind 3") << "the kind's title, as the library names it";

    compose("Audio Event (existing)");
    events.triggerBoxClicked();
    events.listLineChosen(1);
    EXPECT_EQ(events.fields.trigger, "Timed");
    compose("DROP");
    events.triggerBoxClicked();
    EXPECT_EQ(events.openList(), schedules::OpenList::None) << "a fixed trigger";

    events.typeButtonClicked();
    EXPECT_EQ(events.openList(), schedules::OpenList::Kinds);
    events.listLineChosen(9);
    EXPECT_EQ(events.kind(), "Note");

    // A serial-command event's cart box opens the custom-command panel, its "?" the
    // escape-help table; neither is a list of the event manager's own.
    compose("Serial Command Event");
    events.cartBoxClicked();
    // The panel is counted by the pickers instead, so the event manager must report that none of
    // its own lists is open; otherwise a later line choice could be taken for one of them.
    EXPECT_EQ(events.openList(), schedules::OpenList::None);
    EXPECT_EQ(rig.pickers.commandsOpened, 1);
    events.commandHelpClicked();
    EXPECT_EQ(rig.pickers.escapeHelpOpened, 1);
}

} // namespace
} // namespace gridtest
