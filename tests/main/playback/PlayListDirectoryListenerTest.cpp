/*
 * Checks that the play list follows the cart directory when carts are deleted or added while
 * events already stand in the list. A slot names its cart by Dir#, a position that shifts with
 * such changes, so the listener has to renumber or remove slots. The rig registers that listener
 * on the directory changes and gives each event a start time built from its log time. The tests
 * then run a directory command and compare the slots, their Dir#s and the row-4 entries.
 */
#include "main/playback/PlayListDirectoryListener.h"
#include "tests/main/library/LibraryChangesRig.h"

#include <gtest/gtest.h>

namespace {

using namespace changestest;
using kestrane::playback::NewEvent;
using kestrane::playback::PlayList;
using kestrane::playback::PlayListDirectoryListener;

// The base is built first, so `state`, `changes` and `log` exist when the list and the listener
// take them. `list` stands before `listener` because members are built in declaration order.
struct PlayListRig : ChangesRig {
    PlayListRig() : list(state.Directory, state.noteTextArray), listener(list, log) {
        changes.addListener(listener);
    }
    // Appends an event with its log time and start time.
    void add(NewEvent e, const std::string& logTime) {
        e.logTime = logTime;
        const auto at = list.appendEvent(e, dialogs, log);
        ASSERT_TRUE(at.has_value());
        list.setScheduleAutoTime(*at, "start " + logTime);
    }
    void addCart(const std::string& cart, const std::string& logTime) {
        add(NewEvent::owned(find(cart)), logTime);
    }
    // Each used slot as "cart@logtime", the start time checked to have moved with it.
    std::string slots() const {
        std::string out;
        for (int k = 1; k <= list.Schedulenumber(); ++k) {
            const std::string& logTime = list.ScheduleLogTime(k);
            out += (k > 1 ? "|" : "") +
                   platform::trim(list.cartNumberOf(list.Schedule(k).DirNumber)) + "@" + logTime;
            // add() built the start time from the log time, so a mismatch means only one of the
            // two moved with the slot.
            if (list.ScheduleAutoTime(k) != "start " + logTime)
                out += "(start time lost)";
        }
        return out;
    }
    PlayList list;
    PlayListDirectoryListener listener;
};

TEST(PlayListDirectoryListener, DeletedCartLeavesEveryItsSlotAndLaterSlotsKeepTheirEvents) {
    PlayListRig rig;
    rig.load({coded("1000", "Apple"), coded("3000", "Cherry"), coded("5000", "Elder"),
              coded("7000", "Fig")});
    rig.addCart("1000", "060000");
    rig.addCart("3000", "060300");
    rig.addCart("5000", "060600");
    rig.addCart("3000", "060900");
    rig.add(NewEvent::note("Talk over the intro"), "061200");
    rig.addCart("3000", "061500");
    rig.addCart("7000", "061800");
    rig.list.releaseOnDelete = false; // a cut waiting for its delete

    ASSERT_TRUE(rig.commands.DeleteAudiofileAndUpdateDirandSearches("3000"));

    // 3000 stood in slots 2, 4 and 6; removing all three brings 7000 from slot 7 to slot 4.
    EXPECT_EQ(rig.slots(), "1000@060000|5000@060600|NOTE@061200|7000@061800");
    EXPECT_EQ(rig.list.Schedule(2).DirNumber, rig.find("5000"));
    EXPECT_EQ(rig.list.Schedule(4).DirNumber, rig.find("7000"));
    EXPECT_EQ(*rig.list.noteOf(rig.list.Schedule(3).DirNumber), "Talk over the intro");
    EXPECT_EQ(rig.list.Schedule(5).DirNumber, 0);
    ASSERT_EQ(rig.log.errors.size(), 3u);
    for (const auto& e : rig.log.errors) {
        EXPECT_EQ(e.cart, "3000");
        EXPECT_EQ(e.context, 12);
        EXPECT_EQ(e.reason, 1);
    }
    // An ordinary ScheduleDelete sets this flag back to true. The three removals here must leave
    // it false, or the cut still waiting would lose the entry it means to keep.
    EXPECT_FALSE(rig.list.releaseOnDelete);
    EXPECT_EQ(rig.count("LoadStack"), 1);
}

TEST(PlayListDirectoryListener, NewCartTakesOverTheSlotsThatMissedIt) {
    PlayListRig rig;
    rig.load({coded("1000", "Apple"), coded("5000", "Elder")});
    rig.addCart("5000", "070000");
    DirectoryInfo missing;
    missing.Cart = "2a";
    missing.Title = "Not yet recorded";
    rig.add(NewEvent::nonLibrary(missing), "070300");
    rig.addCart("1000", "070600");
    DirectoryInfo sat;
    sat.Cart = "SAT 1";
    rig.add(NewEvent::nonLibrary(sat), "070900");
    const int freeBefore = rig.list.freeRow4Entries();

    const std::string name = coded("2A", "Now recorded");
    rig.addFile(rig.library, name, "voice");
    ASSERT_TRUE(rig.commands.DirectoryUpdateFromFilepath(rig.library / name));

    EXPECT_EQ(rig.slots(), "5000@070000|2A@070300|1000@070600|SAT 1@070900");
    EXPECT_EQ(rig.list.Schedule(2).DirNumber, rig.find("2A"));
    // The new cart sorts between 1000 and 5000, so it gets position 2. It was queued as "2a" and
    // still matched.
    EXPECT_EQ(rig.list.Schedule(2).DirNumber, 2);
    EXPECT_EQ(rig.list.Schedule(1).DirNumber, 3); // 5000 moved up one, and the slot with it
    EXPECT_EQ(rig.list.Schedule(3).DirNumber, rig.find("1000"));
    // The slot's old row-4 entry is free again; the satellite event keeps its own.
    EXPECT_EQ(rig.list.freeRow4Entries(), freeBefore + 1);
    EXPECT_EQ(rig.list.cartNumberOf(rig.list.Schedule(4).DirNumber), "SAT 1");
}

} // namespace
