/*
 * Exercises the path a library change takes: ZarviksUpdateDirectory queues a change and works the
 * queue off at once, while queueChange only queues and leaves the work to a later
 * BriselDirChanged. The tests then look at what the run leaves behind: the order of the carts, the
 * sorted views, the Dir#s that listeners hold, the log and the calls that redraw the displays. A
 * listener has to be attached with addListener before the change it should hear of. One listener
 * here keeps its numbers in step with the rows, the other queues further changes from inside a
 * run.
 */
#include "tests/main/library/LibraryChangesRig.h"

#include <gtest/gtest.h>

#include <tuple>

namespace librarychangestest {

namespace {

using namespace changestest;

// A holder of Dir#s outside the library (a player, the cart wall, the cut buffer) that keeps
// them by the rules every holder applies, and records what it was told.
class FakeHolder final : public DirectoryListener {
public:
    // Must be the rig's LibrarySize(): numbers above it lie outside the library's rows, and both
    // shifting rules leave them alone.
    explicit FakeHolder(int librarySize) : n(librarySize) {}
    void onEntryInserted(int pos, const DirectoryInfo& e) override {
        calls.push_back("insert " + std::to_string(pos) + " " + platform::trim(e.Cart.str()));
        // Done for every insertion, in the order told, or the numbers end up on neighbouring
        // carts. With pos 2, a held 1 stays and a held 2 becomes 3.
        for (auto& d : held)
            d = dirNumberAfterInsert(d, pos, n);
    }
    // A changed entry keeps its Dir#, so there is nothing to shift in `held`.
    void onEntryChanged(int pos, const DirectoryInfo& e) override {
        calls.push_back("change " + std::to_string(pos) + " " + platform::trim(e.Cart.str()));
    }
    void onEntryRemoved(int pos, const DirectoryInfo& e) override {
        calls.push_back("remove " + std::to_string(pos) + " " + platform::trim(e.Cart.str()));
        // A number equal to pos becomes 0, which holds nothing; library numbers above pos drop by
        // one.
        for (auto& d : held)
            d = dirNumberAfterRemoval(d, pos, n);
    }
    int n;
    std::vector<std::int32_t> held;
    std::vector<std::string> calls;
};

TEST(LibraryChanges, NewFileGoesInByNameAndEveryViewFollows) {
    ChangesRig rig;
    rig.load(kThree);
    ASSERT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    FakeHolder holder(rig.dir().LibrarySize());
    // The carts 1000, 3000 and 5000, and "BREAK" in row 5. An insertion at 2 leaves the first
    // alone and raises the other three by one.
    holder.held = {1, 2, 3, 5};
    rig.changes.addListener(holder);

    // Title, text and runtime each put this cart in a different place: second by cart, last by
    // text after the "Artist" entries, and shortest of the coded files with ten seconds against
    // three minutes. A view that merely copied the row order would show up.
    const std::string name = coded("2000", "Banana", "Zed", "00_10_0");
    rig.addFile(rig.library, name, "x");
    ASSERT_TRUE(rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(name)));

    EXPECT_EQ(rig.carts(), "1000|2000|3000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir().DirectoryCount, 6);
    EXPECT_EQ(rig.viewProblems(), "");
    // After "BREAK" (0 s) and "END GAME" (1 s) comes the shortest cart.
    EXPECT_EQ(rig.state.runTimeList[3], 2);
    EXPECT_EQ(holder.calls, std::vector<std::string>{"insert 2 2000"});
    EXPECT_EQ(holder.held, (std::vector<std::int32_t>{1, 3, 4, 6}));
    // The call has worked off its own change before it returns, so nothing waits and no run is
    // marked as going on.
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 0);
    EXPECT_FALSE(rig.changes.dirChangeRunning());
    EXPECT_EQ(rig.find("BREAK"), 6);
}

TEST(LibraryChanges, NewFileSortingAfterAllLandsBetweenEndGameAndBreak) {
    ChangesRig rig;
    rig.load(kThree);
    // 9000 sorts after 5000, the last coded name, so it takes row 5 behind "END GAME" and pushes
    // "BREAK" from 5 to 6.
    const std::string name = coded("9000", "Zebra");
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(name));
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|9000|BREAK");
    EXPECT_EQ(rig.find("BREAK"), rig.dir().DirectoryCount);
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(LibraryChanges, FindNewRecdComparesUpperCasedNamesByCharacterCode) {
    ChangesRig rig;
    rig.load({"b+x.wav", "D+x.wav", "f+x.wav"});
    // Rows: b, D, f, END GAME, BREAK.
    const std::vector<std::tuple<std::string, int>> cases = {
        {"a+x.wav", 1}, {"C+x.wav", 2}, {"c+x.wav", 2}, {"e+x.wav", 3}, {"/elsewhere/E+x.wav", 3},
        {"g+x.wav", 5}, {"B+x.wav", 2}, // equal sorts not after
    };
    // The result is the row the new file would take. Only the file name counts, not its folder. By
    // raw codes "C" (67) would come before "b" (98) and give 1; upper-cased it falls between B and
    // D and gives 2. "g" passes "END GAME" in row 4 and stops at "BREAK" in row 5.
    for (const auto& [path, pos] : cases)
        EXPECT_EQ(rig.changes.FindNewRecd(path), pos) << path;
}

TEST(LibraryChanges, NewFileOfACartAlreadyThereReplacesItsEntry) {
    ChangesRig rig;
    rig.load(kThree);
    FakeHolder holder(rig.dir().LibrarySize());
    holder.held = {2, 3};
    rig.changes.addListener(holder);

    // The kind is New, but cart 3000 already sits in row 2, so its entry is overwritten there and
    // listeners hear of a change, not an insertion.
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false,
                                       rig.entryFor(coded("3000", "Aardvark", "Zulu", "09_00_0")));
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir()[2].Title.str(), "Aardvark");
    EXPECT_EQ(holder.calls, std::vector<std::string>{"change 2 3000"});
    EXPECT_EQ(holder.held, (std::vector<std::int32_t>{2, 3}));
    // It moved within the title and runtime views, its Dir# the same.
    EXPECT_EQ(rig.state.titleListLower[2], 2); // after the blank title of "END GAME"
    // Nine minutes against three for the other two carts makes it the last of five.
    EXPECT_EQ(rig.state.runTimeList[5], 2);
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(LibraryChanges, DeletionRemovesTheEntryAndClearsItsHolders) {
    ChangesRig rig;
    rig.load(kThree);
    FakeHolder holder(rig.dir().LibrarySize());
    const int n = rig.dir().LibrarySize();
    // With n = 200 the last two are 207 and 403, beyond the library's rows, and have to survive
    // the removal unchanged.
    holder.held = {1, 2, 3, 4, n + 7, 2 * n + 3};
    rig.changes.addListener(holder);

    rig.changes.ZarviksUpdateDirectory(ChangeKind::Deleted, false, rig.dir()[2]);
    EXPECT_EQ(rig.carts(), "1000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir().DirectoryCount, 4);
    EXPECT_TRUE(rig.dir()[5].blank()); // nothing stays behind the last entry
    EXPECT_EQ(rig.viewProblems(), "");
    EXPECT_EQ(holder.calls, std::vector<std::string>{"remove 2 3000"});
    // The holder of the deleted cart holds nothing, not the cart that moved into its place.
    EXPECT_EQ(holder.held, (std::vector<std::int32_t>{1, 0, 2, 3, n + 7, 2 * n + 3}));
}

TEST(LibraryChanges, DirNumberRulesOfHolders) {
    const int n = 100;
    // dirNumber, pos, after insert, after removal
    const std::vector<std::tuple<int, int, int, int>> cases = {
        {0, 5, 0, 0},
        {4, 5, 4, 4},
        {5, 5, 6, 0},
        {6, 5, 7, 5},
        {99, 5, 100, 98},
        {100, 5, 100, 99},
        {n + 1, 5, n + 1, n + 1},
        {2 * n + 1, 5, 2 * n + 1, 2 * n + 1},
        {1, 1, 2, 0},
    };
    // At the upper edge, 100 stays 100 after an insertion, since 101 would fall among the numbers
    // above n that both rules pass through.
    for (const auto& [d, pos, ins, rem] : cases) {
        EXPECT_EQ(dirNumberAfterInsert(d, pos, n), ins) << d << " at " << pos;
        EXPECT_EQ(dirNumberAfterRemoval(d, pos, n), rem) << d << " at " << pos;
    }
}

TEST(LibraryChanges, ChangesOfCartsNotInTheLibraryAreDropped) {
    ChangesRig rig;
    rig.load(kThree);
    FakeHolder holder(rig.dir().LibrarySize());
    rig.changes.addListener(holder);
    // Unlike New, the kinds Changed and Deleted need a cart that is already there; with none
    // found, no row changes and no listener is told.
    rig.changes.ZarviksUpdateDirectory(ChangeKind::Changed, false,
                                       rig.entryFor(coded("7777", "Ghost")));
    rig.changes.ZarviksUpdateDirectory(ChangeKind::Deleted, false,
                                       rig.entryFor(coded("8888", "Ghost")));
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_TRUE(holder.calls.empty());
}

TEST(LibraryChanges, BlankEntryIsRefusedAtTheDoorAndLogged) {
    ChangesRig rig;
    rig.load(kThree);
    // Only Path is set, so Cart stays blank and the log line has just the file name to go by.
    DirectoryInfo unreadable;
    unreadable.Path = (rig.library / "broken.wav").string();
    EXPECT_FALSE(rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, unreadable));
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 0);
    EXPECT_TRUE(rig.logged("No cart: broken.wav"));

    // Queued directly (as the recorder panel does), a blank entry is still left out.
    rig.changes.queueChange(ChangeKind::New, unreadable);
    rig.changes.BriselDirChanged(false);
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
}

TEST(LibraryChanges, FullDirectoryRefusesNewCartsAndLogsThem) {
    ChangesRig rig(6); // room for 5 entries: one more cart fits beside the pseudo carts
    // Two coded files and the two pseudo carts make four entries; 3000 then takes the fifth and
    // last place.
    rig.load({coded("1000", "A"), coded("2000", "B")});
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(coded("3000", "C")));
    EXPECT_EQ(rig.carts(), "1000|2000|END GAME|3000|BREAK");
    // 0400 would sort into row 1, so the refusal comes from the count and not from the position.
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(coded("0400", "D")));
    EXPECT_EQ(rig.carts(), "1000|2000|END GAME|3000|BREAK");
    // One row stays free behind the last entry: 5 + 1 is just within 6.
    EXPECT_LE(rig.dir().DirectoryCount + 1, rig.dir().LibrarySize());
    const auto* line = rig.logEntry("Library full: 0400");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->scope, "ALL");
    EXPECT_EQ(rig.viewProblems(), "");
    // A change of a cart already there still works on a full directory.
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(coded("3000", "Z")));
    EXPECT_EQ(rig.dir()[rig.find("3000")].Title.str(), "Z");
}

// A listener that queues another change while the run is working on the first.
class ReentrantListener final : public DirectoryListener {
public:
    ReentrantListener(LibraryChanges& c, std::vector<DirectoryInfo> more)
        : changes(c), extra(std::move(more)) {}
    void onEntryInserted(int, const DirectoryInfo&) override {
        // While a run is going on, these calls only add to the queue, so this loop is not entered
        // again while it walks `extra`. Clearing the list afterwards keeps later insertions from
        // queueing the same carts again.
        for (const auto& e : extra)
            changes.ZarviksUpdateDirectory(ChangeKind::New, false, e);
        extra.clear();
        // The change being worked on is no longer counted, so two extra entries give 2, not 3.
        queuedDuringRun = changes.DirectoryChangeCount();
    }
    void onEntryChanged(int, const DirectoryInfo&) override {}
    void onEntryRemoved(int, const DirectoryInfo&) override {}
    LibraryChanges& changes;
    std::vector<DirectoryInfo> extra;
    // Stays -1 until an insertion is reported, as 0 would be a possible count.
    int queuedDuringRun = -1;
};

TEST(LibraryChanges, ChangesQueuedDuringARunWaitForTheNextCall) {
    ChangesRig rig;
    rig.load(kThree);
    ReentrantListener l(rig.changes,
                        {rig.entryFor(coded("4000", "D")), rig.entryFor(coded("6000", "F"))});
    rig.changes.addListener(l);
    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, false, rig.entryFor(coded("2000", "B")));
    // Read before the next run, because each insertion overwrites the value.
    EXPECT_EQ(l.queuedDuringRun, 2);
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 2);
    EXPECT_EQ(rig.carts(), "1000|2000|3000|5000|END GAME|BREAK");

    rig.changes.BriselDirChanged(false);
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 0);
    EXPECT_EQ(rig.carts(), "1000|2000|3000|4000|5000|END GAME|6000|BREAK");
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(LibraryChanges, QueueHoldsMoreThanTwentyFiveChanges) {
    ChangesRig rig;
    rig.load(kThree);
    for (int i = 0; i < 40; ++i)
        rig.changes.queueChange(ChangeKind::New, rig.entryFor(coded(std::to_string(6000 + i),
                                                                    "T" + std::to_string(i))));
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 40);
    rig.changes.BriselDirChanged(false);
    // Five entries from the load and the 40 queued ones.
    EXPECT_EQ(rig.dir().DirectoryCount, 45);
    EXPECT_EQ(rig.find("6000"), 5); // after "END GAME", in name order
    // The first new cart is in row 5, so the fortieth is in 5 + 39 = 44.
    EXPECT_EQ(rig.find("6039"), 44);
    EXPECT_EQ(rig.find("BREAK"), 45);
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(LibraryChanges, DeletedRotationMemberHandsItsMarkOn) {
    ChangesRig rig;
    rig.load({coded("77-1", "One"), coded("77-2", "Two"), coded("77-3", "Three")});
    // Marks 77-2, the middle member, so there is a member on either side that could take the mark.
    rig.dir()[2].Flag = "1";
    rig.changes.ZarviksUpdateDirectory(ChangeKind::Deleted, false, rig.dir()[2]);
    EXPECT_EQ(rig.carts(), "77-1|77-3|END GAME|BREAK");
    // Row 1 is 77-1: the mark went to the member before the deleted one.
    EXPECT_EQ(rig.dir()[1].Flag.str(), "1");
}

TEST(LibraryChanges, RefreshRedrawsTheDisplaysOnTheirCarts) {
    ChangesRig rig;
    rig.load(kThree);
    auto& calls = rig.calls;
    // The folder, the recorder, the view and the manager's lists share this record, so one
    // comparison also checks the order between them.
    calls.clear();
    rig.view.shownCart = "5000";
    rig.recorder.cart = "3000";

    rig.changes.ZarviksUpdateDirectory(ChangeKind::New, true, rig.entryFor(coded("2000", "B")));
    // The insertion at row 2 moved 5000 to row 4 and 3000 to row 3, and the displays follow their
    // carts to the new rows.
    EXPECT_EQ(calls, (std::vector<std::string>{"panel off", "relist", "file list", "display 4",
                                               "recorder 3", "LoadStack", "panel on"}));
    calls.clear();
    rig.changes.ZarviksUpdateDirectory(ChangeKind::Deleted, true, rig.dir()[3]);
    // Row 3 was 3000, the recorder's cart, so the recorder is cleared, while 5000 moves up to row
    // 3 on the cart display.
    EXPECT_EQ(calls, (std::vector<std::string>{"panel off", "relist", "file list", "display 3",
                                               "recorder cleared", "LoadStack", "panel on"}));
    calls.clear();
    rig.view.shownCart =
        "3000"; // the cart on display is gone: the display goes back to the first entry
    rig.changes.ZarviksUpdateDirectory(ChangeKind::Changed, true, rig.dir()[1]);
    // Index 3 is the display call, after "panel off", "relist" and "file list".
    EXPECT_EQ(calls[3], "display 1");
}

} // namespace

} // namespace librarychangestest
