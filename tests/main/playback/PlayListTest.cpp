/*
 * Checks the play list's central promise: used slots stay packed from slot 1, and each note or
 * row-4 entry in use belongs to one slot or to a deck or cut that holds it. Events come in by
 * append, insert or typed text and leave by delete or clear; on the way in a note or non-library
 * event takes an entry from a small pool, and on the way out it normally gives it back. The
 * fixture renders the list as one string and counts references to the pools, so a leak or a double
 * owner fails the test. Small libraries make the pools run out quickly.
 */
#include "main/playback/PlayList.h"
#include "tests/main/playback/PlayListFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using kestrane::playback::EventTexts;
using kestrane::playback::NewEvent;
using kestrane::playback::PlayList;
using testsupport::PlayListFixture;

namespace {

// One change to the list and the state it must leave. The steps share one fixture, so each
// expected text and count builds on the steps before it.
struct Step {
    std::string what;
    std::function<void(PlayListFixture&)> act;
    std::string expected; // the list after the step
    int freeNotes;
    int freeRow4;
};

// Ownership is checked after every step, not just at the end, because a leaked entry could be
// hidden by a later delete. SCOPED_TRACE puts the step's name into a failure, which would
// otherwise show only this loop.
void runSteps(PlayListFixture& f, const std::vector<Step>& steps) {
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(f);
        EXPECT_EQ(f.render(), s.expected);
        EXPECT_EQ(f.list.freeNotes(), s.freeNotes);
        EXPECT_EQ(f.list.freeRow4Entries(), s.freeRow4);
        EXPECT_TRUE(f.ownershipHolds());
    }
}

TEST(PlayList, AppendInsertAndDeleteKeepTheListPackedAndTheEntriesOwned) {
    PlayListFixture f(4);
    const int a = f.addCart("A"), b = f.addCart("B"), c = f.addCart("C");
    // The returned function keeps its own copies of slot and event, since it runs later, inside
    // runSteps. A failed ASSERT there leaves only that function; the checks of the step still run.
    auto insert = [](int slot, NewEvent e) {
        return [slot, e](PlayListFixture& fx) {
            ASSERT_TRUE(fx.list.insertEvent(slot, e, fx.dialogs, fx.log));
        };
    };
    auto append = [](NewEvent e) {
        return
            [e](PlayListFixture& fx) { ASSERT_TRUE(fx.list.appendEvent(e, fx.dialogs, fx.log)); };
    };
    auto del = [](int slot) {
        return [slot](PlayListFixture& fx) { fx.list.ScheduleDelete(slot); };
    };

    // With a library of 4 there are four notes and four row-4 entries. An insert at 99 lands in
    // slot 5, directly behind the four used slots. A blank note still takes a note place, which is
    // why the free notes fall from 3 to 2 although its text is empty. After R2 is freed the next
    // event gets R2 again, not the untouched R3.
    runSteps(f, {
                    {"append a cart", append(NewEvent::owned(a)), "A", 4, 4},
                    {"append a note", append(NewEvent::note("hello")), "A|N1:hello", 3, 4},
                    {"append a source event",
                     append(NewEvent::nonLibrary(PlayListFixture::event("SOURCE 5"))),
                     "A|N1:hello|R1:SOURCE 5", 3, 3},
                    {"insert at the head", insert(1, NewEvent::owned(b)),
                     "B|A|N1:hello|R1:SOURCE 5", 3, 3},
                    {"insert past the end closes up", insert(99, NewEvent::owned(c, 1)),
                     "B|A|N1:hello|R1:SOURCE 5|C*", 3, 3},
                    {"insert a missing cart",
                     insert(2, NewEvent::nonLibrary(PlayListFixture::event("GONE1"))),
                     "B|R2:GONE1|A|N1:hello|R1:SOURCE 5|C*", 3, 2},
                    {"insert a blank note", insert(3, NewEvent::note("")),
                     "B|R2:GONE1|N2:|A|N1:hello|R1:SOURCE 5|C*", 2, 2},
                    {"delete the note", del(5), "B|R2:GONE1|N2:|A|R1:SOURCE 5|C*", 3, 2},
                    {"delete the missing cart", del(2), "B|N2:|A|R1:SOURCE 5|C*", 3, 3},
                    {"a freed entry is handed out again",
                     append(NewEvent::nonLibrary(PlayListFixture::event("DROP"))),
                     "B|N2:|A|R1:SOURCE 5|C*|R2:DROP", 3, 2},
                    {"delete the blank note", del(2), "B|A|R1:SOURCE 5|C*|R2:DROP", 4, 2},
                    {"delete a library cart", del(1), "A|R1:SOURCE 5|C*|R2:DROP", 4, 2},
                    {"delete the last slot", del(4), "A|R1:SOURCE 5|C*", 4, 3},
                    {"delete an empty slot", del(500), "A|R1:SOURCE 5|C*", 4, 3},
                    {"delete the rest",
                     [](PlayListFixture& fx) {
                         // The later slots close up after each delete, so deleting slot 1 three
                         // times empties the list.
                         for (int i = 0; i < 3; ++i)
                             fx.list.ScheduleDelete(1);
                     },
                     "", 4, 4},
                });
    EXPECT_EQ(f.list.Schedulenumber(), 0);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(PlayList, SlotRowsAndLogTimesTravelTogether) {
    PlayListFixture f;
    const int a = f.addCart("A"), b = f.addCart("B"), c = f.addCart("C");
    NewEvent timed = NewEvent::owned(a);
    timed.rows.Timd = 1;
    // Tenths of a second since midnight: 10:00:00 is 36000 seconds, so 360000.
    timed.rows.TimedTime = 360000;
    timed.rows.TofH = 1;
    timed.logTime = "100000";
    NewEvent logged = NewEvent::owned(b);
    logged.logTime = "100330";
    f.append(timed);
    f.append(logged);

    // A new slot starts with an empty log time, whatever the slot held before.
    ASSERT_EQ(f.list.insertEvent(1, NewEvent::owned(c), f.dialogs, f.log), 1);
    EXPECT_EQ(f.list.ScheduleLogTime(1), "");
    EXPECT_EQ(f.list.ScheduleLogTime(2), "100000");
    EXPECT_EQ(f.list.ScheduleLogTime(3), "100330");
    // The insert at slot 1 pushed the timed event to slot 2, and its Dir#, timing values and log
    // time must all arrive there together. Were one row left behind, the new cart in slot 1 would
    // inherit the timing.
    EXPECT_EQ(f.list.Schedule(2), (kestrane::playback::ScheduleSlot{a, 0, 1, 1, 360000}));

    f.list.ScheduleDelete(2);
    EXPECT_EQ(f.list.ScheduleLogTime(2), "100330");
    EXPECT_EQ(f.list.Schedule(2).DirNumber, b);
    EXPECT_EQ(f.list.Schedule(2).Timd, 0);
    // The slot freed at the end is emptied too, or its old log time would show as a second copy of
    // "100330".
    EXPECT_EQ(f.list.ScheduleLogTime(3), "");
}

TEST(PlayList, DeletingTheLastSlotTakesTheEndOfListTime) {
    PlayListFixture f;
    const int a = f.addCart("A");
    // The list has to be full here: only then is slot 500 a used slot whose successor is place
    // 501.
    for (int k = 0; k < PlayList::kSlots; ++k)
        f.append(NewEvent::owned(a));
    // Start times have one place more than there are slots; 501 holds the time the list ends.
    // Deleting slot 500 moves that time down into 500, as any later slot's time moves down.
    f.list.setScheduleAutoTime(500, "10:00:00.0");
    f.list.setScheduleAutoTime(501, "12:00:00.0");
    f.list.ScheduleDelete(500);
    EXPECT_EQ(f.list.Schedulenumber(), 499);
    EXPECT_EQ(f.list.Schedule(500).DirNumber, 0);
    EXPECT_EQ(f.list.ScheduleAutoTime(500), "12:00:00.0");
    EXPECT_EQ(f.list.Schedule(499).DirNumber, a);
}

TEST(PlayList, AFullListRefusesInsertsAndTakesNoEntry) {
    PlayListFixture f(3);
    const int a = f.addCart("A"), b = f.addCart("B");
    // Slot 500 alone gets B. If a refused insert shifted the list anyway, the last event would
    // fall off and an A would stand there, which a list of equal carts could not show.
    for (int k = 0; k < PlayList::kSlots; ++k)
        f.append(NewEvent::owned(k == 499 ? b : a));
    ASSERT_TRUE(f.list.full());

    EXPECT_FALSE(f.list.insertEvent(1, NewEvent::owned(a), f.dialogs, f.log));
    EXPECT_FALSE(f.list.insertEvent(1, NewEvent::nonLibrary(PlayListFixture::event("SOURCE 1")),
                                    f.dialogs, f.log));
    EXPECT_FALSE(f.list.appendEvent(NewEvent::note("x"), f.dialogs, f.log));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>(3, PlayList::kNoSlotMessage));
    EXPECT_TRUE(f.log.hasMessage(PlayList::kNoSlotMessage));
    // Slot 500 keeps its event; nothing was taken for the refused events.
    EXPECT_EQ(f.list.Schedule(500).DirNumber, b);
    // The check for a free slot must come before an entry is taken, otherwise each refusal would
    // use one up with no slot to release it.
    EXPECT_EQ(f.list.freeRow4Entries(), 3);
    EXPECT_EQ(f.list.freeNotes(), 3);
}

TEST(PlayList, ExhaustedRow4AndNotesRefuseWithoutWipingEntriesInUse) {
    PlayListFixture f(3);
    f.addCart("A");
    // Three places of each kind are filled with only six slots used, so the refusals below come
    // from the entries running out and not from a full list.
    for (const char* cart : {"SOURCE 1", "SAT01-01", "GONE"})
        f.append(NewEvent::nonLibrary(PlayListFixture::event(cart)));
    for (const char* text : {"one", "two", "three"})
        f.append(NewEvent::note(text));
    const std::string before = "R1:SOURCE 1|R2:SAT01-01|R3:GONE|N1:one|N2:two|N3:three";
    ASSERT_EQ(f.render(), before);

    EXPECT_FALSE(
        f.list.appendEvent(NewEvent::nonLibrary(PlayListFixture::event("DROP")), f.dialogs, f.log));
    EXPECT_FALSE(f.list.appendEvent(NewEvent::note("four"), f.dialogs, f.log));
    EXPECT_EQ(f.render(), before);
    EXPECT_EQ(f.directory.at(4, 1).Title, "Event SOURCE 1");
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(f.dialogs.shown[0].text,
              "ERROR: DROP was not added to the play list: all 3 places for events that are not "
              "library carts are in use");
    EXPECT_EQ(f.dialogs.shown[1].text,
              "ERROR: The note was not added to the play list: all 3 note places are in use");
    ASSERT_EQ(f.log.entries.size(), 2u);
    EXPECT_EQ(f.log.entries[0].code, "ROW4FULL");
    EXPECT_EQ(f.log.entries[1].code, "NOTEFULL");

    // Removing an event gives its entry back for the next one.
    f.list.ScheduleDelete(2);
    // The first delete took R2 and moved the rest up, so slot 4 is now N2. Both new events then
    // reuse exactly these two entries at the end of the list.
    f.list.ScheduleDelete(4);
    EXPECT_TRUE(
        f.list.appendEvent(NewEvent::nonLibrary(PlayListFixture::event("DROP")), f.dialogs, f.log));
    EXPECT_TRUE(f.list.appendEvent(NewEvent::note("four"), f.dialogs, f.log));
    EXPECT_EQ(f.render(), "R1:SOURCE 1|R3:GONE|N1:one|N3:three|R2:DROP|N2:four");
    EXPECT_TRUE(f.ownershipHolds());
}

TEST(PlayList, DeleteReleasesUnlessADeckOrACutKeepsTheEntry) {
    PlayListFixture f(4);
    f.addCart("A");
    const int src = f.append(NewEvent::nonLibrary(PlayListFixture::event("SOURCE 5")));
    f.append(NewEvent::nonLibrary(PlayListFixture::event("GONE")));
    f.append(NewEvent::note("cut me"));
    const int srcDir = f.list.Schedule(src).DirNumber;
    // The engine's special events: a source event is playable.
    struct Sources : kestrane::playback::SpecialEventStatus {
        explicit Sources(const kestrane::library::Directory& d) : directory(d) {}
        bool isPlayableSpecialEvent(std::int32_t d) const override {
            // Row-4 entries have Dir#s above twice the library size. With a size of 4, Dir# 9 is
            // entry 1.
            return directory.at(4, d - 2 * 4).Cart.str().starts_with("SOURCE");
        }
        const kestrane::library::Directory& directory;
    } sources(f.directory);
    // From here on a delete can ask whether an entry is a playable special event, and keeps the
    // entry if it is.
    f.list.connectSpecialEvents(sources);

    // The engine took slot 1 into a deck: the playable source event stays for the deck.
    f.list.ScheduleDelete(1);
    EXPECT_EQ(f.directory.at(4, 1).Cart, "SOURCE 5");
    // A missing cart is no playable event and goes.
    f.list.ScheduleDelete(1);
    EXPECT_TRUE(f.directory.at(4, 2).Cart.empty());
    // A cut keeps the note for the paste, and only that one delete.
    const int noteDir = f.list.Schedule(1).DirNumber;
    f.list.releaseOnDelete = false;
    f.list.ScheduleDelete(1);
    // The delete itself sets the flag back, so one cut can not stop later deletes from releasing
    // their entries.
    EXPECT_TRUE(f.list.releaseOnDelete);
    EXPECT_EQ(f.notes[1], "cut me");
    // Neither entry is in a slot any more. They must be named as held, or the check would take
    // them for leaked.
    EXPECT_TRUE(f.ownershipHolds({srcDir, noteDir}));
    // The paste hands the note back to the list.
    ASSERT_TRUE(f.list.insertEvent(1, NewEvent::owned(noteDir), f.dialogs, f.log));
    // The note is back in a slot and the flag is true again, so this ordinary delete releases it.
    f.list.ScheduleDelete(1);
    EXPECT_TRUE(f.notes[1].empty());
    EXPECT_TRUE(f.ownershipHolds({srcDir}));
    // A released note can not come back into the list: it may already be another event's.
    EXPECT_THROW(f.list.insertEvent(1, NewEvent::owned(noteDir), f.dialogs, f.log),
                 std::invalid_argument);
}

TEST(PlayList, ClearAsksReleasesTheSlotsEntriesAndLogs) {
    PlayListFixture f(4);
    const int a = f.addCart("A");
    f.append(NewEvent::owned(a));
    f.append(NewEvent::note("n"));
    f.append(NewEvent::nonLibrary(PlayListFixture::event("GONE")));
    // An entry a deck holds is in no slot and must survive the clear.
    const auto deck = f.list.allocateRow4(PlayListFixture::event("SOURCE 2"), f.dialogs, f.log);
    // GONE took row-4 entry 1, so the deck's event is entry 2, with Dir# 10.
    ASSERT_TRUE(deck);
    testsupport::RedrawCounter view;
    f.list.attachView(view);
    const int& redraws = view.redraws;

    // A refused question leaves the slots untouched and writes no log entry.
    f.dialogs.answers = {false};
    f.list.ClearOnAirPlayList(f.dialogs, f.log);
    EXPECT_EQ(f.list.Schedulenumber(), 3);
    EXPECT_TRUE(f.log.entries.empty());

    // Two answers are needed: one for this clear and one for the clear of the empty list further
    // down.
    f.dialogs.answers = {true, true};
    f.list.ClearOnAirPlayList(f.dialogs, f.log);
    EXPECT_EQ(f.render(), "");
    EXPECT_EQ(f.list.freeNotes(), 4);
    // Three of four, not four: only GONE's entry came back. A clear that wiped all of row 4 would
    // also have taken the event the deck still holds.
    EXPECT_EQ(f.list.freeRow4Entries(), 3);
    EXPECT_EQ(f.directory.at(4, *deck - 8).Cart, "SOURCE 2");
    EXPECT_EQ(f.list.Schedulemark(), -2);
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "0");
    EXPECT_EQ(f.list.ScheduleAutoTime(500), "0");
    EXPECT_EQ(f.list.ScheduleLogTime(1), "");
    EXPECT_EQ(redraws, 1);

    // Clearing an empty list still asks and logs.
    f.list.ClearOnAirPlayList(f.dialogs, f.log);
    EXPECT_EQ(f.dialogs.texts(),
              std::vector<std::string>(3, "Would you like to clear the entire Play list?"));
    // Two log entries for three questions, because the refused one logged nothing.
    ASSERT_EQ(f.log.entries.size(), 2u);
    EXPECT_EQ(f.log.entries[1].type, "X");
    EXPECT_EQ(f.log.entries[1].code, "CLRLIST");
    EXPECT_EQ(f.log.entries[1].title, "The entire on air play list was cleared");
    EXPECT_EQ(f.log.entries[1].message, "Cleared On Air play list");
}

TEST(PlayList, TypedInEventsAreLibraryCartsOrRow4Entries) {
    PlayListFixture f(4);
    f.addCart("A");
    const int jingle = f.addCart("Jng-1");
    testsupport::RedrawCounter view;
    f.list.attachView(view);
    const int& redraws = view.redraws;

    EventTexts blank;
    blank.cart = "   ";
    // A cart of blanks alone adds no event and gives back no slot.
    EXPECT_FALSE(f.list.LoadSpecialEventToStack(1, blank, false, f, f.dialogs, f.log));

    EventTexts known;
    known.cart = " jng-1 "; // matched without regard to case or blanks
    known.title = "ignored";
    ASSERT_EQ(f.list.LoadSpecialEventToStack(1, known, true, f, f.dialogs, f.log), 1);
    EXPECT_EQ(f.list.Schedule(1), (kestrane::playback::ScheduleSlot{jingle, 1, 0, 0, 0}));
    // A known cart is used from the library, so its typed title is ignored and no row-4 entry is
    // spent.
    EXPECT_EQ(f.list.freeRow4Entries(), 4);

    EventTexts source{"SOURCE 5",  " Manual source event, a long title",
                      "",          "59:59.9",
                      "O",         "00.0",
                      "00.0",      "Timed",
                      "10:15:00.0"};
    ASSERT_EQ(f.list.LoadSpecialEventToStack(1, source, false, f, f.dialogs, f.log), 1);
    const auto& s = f.list.Schedule(1);
    EXPECT_EQ(s.DirNumber, 2 * 4 + 1);
    EXPECT_EQ(s.Timd, 1);
    // 10:15:00.0 is 36900 seconds after midnight, held as 369000 tenths.
    EXPECT_EQ(s.TimedTime, 369000);
    const auto& e = f.directory.at(4, 1);
    EXPECT_EQ(e.Cart, "SOURCE 5");
    EXPECT_EQ(e.Title, " Manual source event, a lo"); // 26 characters
    EXPECT_EQ(e.Runtime, "59:59.9");
    EXPECT_EQ(e.Type, "O");
    EXPECT_TRUE(e.Path.empty());

    EventTexts badTime = source;
    badTime.timedStart = "10:xx";
    ASSERT_EQ(f.list.LoadSpecialEventToStack(3, badTime, false, f, f.dialogs, f.log), 3);
    // An unreadable start time does not cost the operator the event: it is added without timing,
    // and the log says why.
    EXPECT_EQ(f.list.Schedule(3).Timd, 0);
    EXPECT_EQ(f.log.entries.back().code, "BADTIME");
    // The source event was inserted at slot 1 and pushed the jingle to slot 2, its rotation mark
    // with it.
    EXPECT_EQ(f.render(), "R1:SOURCE 5|Jng-1*|R2:SOURCE 5");
    // One redraw for each of the three events added; the blank entry caused none.
    EXPECT_EQ(redraws, 3);
}

} // namespace

TEST(PlayList, OnlyEntriesAllocatedAsSpecialEventsCountAsSpecial) {
    PlayListFixture f(4);
    f.addCart("A");
    // The second argument marks the entry as special. The event below goes without it and counts
    // as a missing cart.
    const int src = f.append(NewEvent::nonLibrary(PlayListFixture::event("SOURCE 5"), true));
    const int gone = f.append(NewEvent::nonLibrary(PlayListFixture::event("COM12345")));
    EXPECT_TRUE(f.list.isSpecialEntry(f.list.Schedule(src).DirNumber));
    EXPECT_FALSE(f.list.isSpecialEntry(f.list.Schedule(gone).DirNumber));
    EXPECT_FALSE(f.list.isSpecialEntry(1)); // a library cart

    // The mark goes with the entry: a later event in the same entry starts unmarked.
    const int d = f.list.Schedule(src).DirNumber;
    f.list.ScheduleDelete(src);
    EXPECT_FALSE(f.list.isSpecialEntry(d));
    const int again = f.append(NewEvent::nonLibrary(PlayListFixture::event("GONE")));
    // The same Dir# comes back for another event, so a mark left on the entry would now make a
    // missing cart look special.
    EXPECT_EQ(f.list.Schedule(again).DirNumber, d);
    EXPECT_FALSE(f.list.isSpecialEntry(d));

    // Typed in by the operator: special event names are special, other numbers missing carts.
    EventTexts typed;
    typed.cart = "SAT01-01";
    typed.runtime = "00:00.0";
    const auto slot = f.list.LoadSpecialEventToStack(1, typed, false, f, f.dialogs, f.log);
    ASSERT_TRUE(slot);
    // Checked before the next event is typed into slot 1, because that insert moves this one to
    // slot 2 and the slot number would be out of date. These two events also fill the last of the
    // four row-4 entries.
    EXPECT_TRUE(f.list.isSpecialEntry(f.list.Schedule(*slot).DirNumber));
    typed.cart = "9876";
    const auto missing = f.list.LoadSpecialEventToStack(1, typed, false, f, f.dialogs, f.log);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(f.list.isSpecialEntry(f.list.Schedule(*missing).DirNumber));

    // The name decides here, even behind a leading blank, while a plain number is no special
    // event.
    EXPECT_TRUE(kestrane::playback::CartnoISSpecialEvent(" COMMAND"));
    EXPECT_TRUE(kestrane::playback::CartnoISSpecialEvent("END GAME"));
    EXPECT_FALSE(kestrane::playback::CartnoISSpecialEvent("1234"));
}
