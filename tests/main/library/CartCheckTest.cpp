/*
 * Checks whether carts can play, against files in the rig's library folder and a directory whose
 * entries count from 1. CartCheck finds the entry, tests its file and, when the option is on, its
 * dates, then leaves a two-letter status that the caller reads afterwards; failures also reach the
 * message list and the error log. Around it stand the helpers it shares ground with: cutting
 * numbers out of file names, repairing an entry whose file has another name, drawing an autofill
 * of similar length, and testing dates straight from the library folder.
 */
#include "main/library/CartCheck.h"

#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <set>

namespace cartchecktest {

namespace {

using namespace librarytest;

// The four rules that cut a cart number out of a name, side by side: they differ on purpose.
TEST(CartNumberRules, LookAlikeRulesSideBySide) {
    struct Case {
        const char* name;
        const char* getCartNo;  // scan duplicates, automatic numbers
        const char* getcartno;  // library manager's used numbers
        const char* folderPart; // library-folder searches
        bool foundAsAbc12;      // GetFilePathByCartno with "abc12"
    };
    // The second row shows the blanks: GetCartNo trims and raises to capitals, while getcartno
    // returns " ab12 " untouched. The fifth shows that only the folder rule has no limit of 8
    // characters. Without a plus GetCartNo finds nothing, and GetFilePathByCartno needs both the
    // plus and the exact case.
    const Case cases[] = {
        {"abc12+Title+Text.wav", "ABC12", "abc12", "ABC12", true},
        {" ab12 +Title.wav", "AB12", " ab12 ", "AB12", false},
        {"ABC12+Title.wav", "ABC12", "ABC12", "ABC12", false},
        {"nocart.wav", "", "nocart", "NOCART", false},
        {"123456789+Too long.wav", "", "", "123456789", false},
        {"1234-2.mp3", "", "1234-2", "1234-2", false},
        {"abc12.wav", "", "abc12", "ABC12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::GetCartNo(c.name), c.getCartNo);
        EXPECT_EQ(getcartno(c.name), c.getcartno);
        EXPECT_EQ(folderEntryCartPart(c.name), c.folderPart);
        EXPECT_EQ(!common::GetFilePathByCartno("/lib", {c.name}, "abc12").empty(), c.foundAsAbc12);
    }
}

TEST(CartNumberRules, DashArtistAndBase) {
    EXPECT_EQ(RemoveDash("1234-2"), "1234");
    EXPECT_EQ(RemoveDash("1234"), "1234");
    // The cut is at the first dash, so " 12-3-4" loses both suffixes, and the leading blank stays.
    EXPECT_EQ(RemoveDash(" 12-3-4"), " 12");
    EXPECT_EQ(BaseCartnumber("  "), "");
    EXPECT_EQ(BaseCartnumber("77-1"), "77");
    // The artist is the third field, trimmed and without its bracketed ending. A "[" that comes
    // earlier, in the title, gives an empty artist, and with no field after it the extension stays
    // on, as in "Tail.wav".
    EXPECT_EQ(GetArtistFromFilename("55+Song+ The Band [12-A]+00.0+00.0+M+x.wav"), "The Band");
    EXPECT_EQ(GetArtistFromFilename("55+So[ng+The Band+00.0.wav"), "");
    EXPECT_EQ(GetArtistFromFilename("55+Song.wav"), "");
    EXPECT_EQ(GetArtistFromFilename("55+Song+Tail.wav"), "Tail.wav");
}

class CartCheckTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so entries, logs and files do not
    // carry over from one to the next.
    LibraryRig rig;
};

TEST_F(CartCheckTest, FindDirectoryBreakAndCase) {
    rig.setRow({rig.entry("100"), rig.entry("ab-1")});
    Directory& d = rig.dir();
    d.DirectoryCount = 2;
    // "BREAK" in exact case answers DirectoryCount without looking at the entries.
    EXPECT_EQ(rig.checker.FindDirectory("  BREAK "), 2);
    // Blanks at the ends and case are ignored here, whereas FindDash below matches the base in
    // exact case.
    EXPECT_EQ(rig.checker.FindDirectory(" AB-1"), 2);
    EXPECT_EQ(rig.checker.FindDirectory("100"), 1);
    // Not found is answered with one past the last entry, 2 + 1 = 3, so a caller must compare with
    // DirectoryCount before using the result as an index.
    EXPECT_EQ(rig.checker.FindDirectory("999"), 3);
    EXPECT_EQ(rig.checker.FindDash("ab"), 2);
    EXPECT_EQ(rig.checker.FindDash("AB"), 3);
}

TEST_F(CartCheckTest, MovedFileIsRepairedAndLoggedOnce) {
    DirectoryInfo e = rig.entry("300", "Old Title");
    // The flag lives only in the entry, not in the file name, so a repair that rebuilt the entry
    // from the name alone would lose it.
    e.Flag = "1";
    rig.setRow({e});
    // The file now carries another title; the entry still names the old file.
    fs::remove(e.Path.str());
    rig.add(coded("300", "New Title"));
    // The lookup itself does the repair: it finds the entry, sees that its file is gone and
    // searches the library folder for the same cart number.
    EXPECT_EQ(rig.checker.FindDirectory("300"), 1);
    EXPECT_EQ(rig.dir()[1].Title, "New Title");
    EXPECT_EQ(rig.dir()[1].Flag, "1") << "the rotation mark survives the repair";
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.log.entries[0].title, "updated Dir data");
    EXPECT_EQ(rig.log.entries[0].message,
              "The cart number: 300 directory filepath was wrong but was updated to the "
              "directory");
    // The path is right now, so a second lookup has nothing to repair and adds no log line.
    EXPECT_EQ(rig.checker.FindDirectory("300"), 1);
    EXPECT_EQ(rig.log.entries.size(), 1u);

    // A library folder that cannot be listed leaves the entry and says so.
    fs::remove(rig.dir()[1].Path.str());
    rig.checker.libraryDir = rig.library / "missing";
    EXPECT_EQ(rig.checker.FindDirectory("300"), 1);
    EXPECT_EQ(rig.log.entries.back().title, "cart OK, path wrong(2)");
}

TEST_F(CartCheckTest, CheckTable) {
    const int today = rig.today();
    // Dates are held as day numbers in text, so a day earlier or later is plain arithmetic. The
    // kill date is the last day a cart may play: KT passes today and KY, one day older, does not.
    DirectoryInfo killedYesterday = rig.entry("KY");
    killedYesterday.KillDate = std::to_string(today - 1);
    DirectoryInfo killedToday = rig.entry("KT");
    killedToday.KillDate = std::to_string(today);
    DirectoryInfo notYet = rig.entry("NY");
    notYet.StartDate = std::to_string(today + 1);
    DirectoryInfo noFile = rig.entry("NF", "Gone", "M", "03:00.0", false);
    // The base 77 has no entry of its own; it is found through this member, whose file is not
    // created.
    DirectoryInfo member1 = rig.entry("77-1", "Member", "M", "03:00.0", false);
    rig.setRow({killedYesterday, killedToday, notYet, noFile, member1, rig.entry("OK")});
    rig.startKillDate = true;

    struct Case {
        const char* cart;
        bool result;
        const char* status;
        const char* message; // "" when none
        int reason;          // UpdateError reason, 0 when none
    };
    // NOTE is refused without a message, and the names ending in BREAK pass in either case
    // although the directory has no entry for them.
    const Case cases[] = {
        {"NOTE", false, "NO", "", 0},
        {"fbreak", true, "IN", "", 0},
        {"SATBREAK", true, "IN", "", 0},
        {"OK", true, "IN", "", 0},
        {"4711", false, "NE", "Cart is not in your Directory/1", 2},
        {"NF", false, "ND", "File does not exist!/3", 1},
        {"KY", false, "OD", "After Kill Date/3", 4},
        {"KT", true, "IN", "", 0},
        {"NY", false, "OD", "Before Start Date/3", 3},
        // A rotation named by its base passes while its member's missing file is reported.
        {"77", true, "ND", "File does not exist!/3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cart);
        // Both lists are emptied for each case, so the last message and the single error can only
        // come from the check below.
        rig.messages.clear();
        rig.log.errors.clear();
        EXPECT_EQ(rig.checker.CartCheck(c.cart, 11), c.result);
        EXPECT_EQ(rig.checker.cartCheckStatus(), c.status);
        EXPECT_EQ(rig.messages.empty() ? "" : rig.messages.back(), std::string(c.message));
        if (c.reason == 0) {
            EXPECT_TRUE(rig.log.errors.empty());
        } else {
            // The assertion stops the test here if the list is empty, since the next lines index
            // into it.
            ASSERT_EQ(rig.log.errors.size(), 1u);
            EXPECT_EQ(rig.log.errors[0].cart, c.cart);
            // The second argument of CartCheck is handed on unchanged to the error log.
            EXPECT_EQ(rig.log.errors[0].context, 11);
            EXPECT_EQ(rig.log.errors[0].reason, c.reason);
        }
        // The running mark must be cleared on every way out, passes and failures alike; one left
        // standing would turn each later check into a refused nested one.
        EXPECT_FALSE(rig.checker.cartCheckRunning());
    }

    // With the option off, dates are not tested.
    rig.startKillDate = false;
    // KY has its file, so the date was the only thing that failed it above.
    EXPECT_TRUE(rig.checker.CartCheck("KY", 11));
    EXPECT_EQ(rig.checker.cartCheckStatus(), "IN");
}

TEST_F(CartCheckTest, FailingSpotInSlotOneIsAutofilledWithinTenPercent) {
    // Slot 1 holds a 30-second spot whose file is gone; fills of 27.0 s and 33.0 s lie just
    // outside the window, 27.1 s and 32.9 s inside.
    rig.setRow(
        {rig.entry("SPOT", "Spot", "S", "00:30.0", false),
         rig.entry("F270", "Fill", "A", "00:27.0"), rig.entry("F271", "Fill", "A", "00:27.1"),
         rig.entry("F329", "Fill", "A", "00:32.9"), rig.entry("F330", "Fill", "A", "00:33.0"),
         rig.entry("M300", "Song", "M", "00:30.0")});
    // Slots hold directory positions, so this puts SPOT, entry 1, into slot 1.
    rig.slots[1] = 1;
    std::set<int> picked;
    for (int n = 0; n < 20; ++n) {
        // A successful autofill overwrites the slot with the position of the fill, so the spot has
        // to be put back before each round.
        rig.slots[1] = 1;
        EXPECT_TRUE(rig.checker.CartCheck("SPOT", 11));
        EXPECT_EQ(rig.checker.cartCheckStatus(), "AU");
        picked.insert(rig.slots[1]);
    }
    // Positions 3 and 4 are F271 and F329. M300 has exactly the right length but is of type M, and
    // only type A entries are drawn.
    EXPECT_EQ(picked, (std::set<int>{3, 4}));

    // Music in slot 1 is never autofilled.
    rig.slots[1] = 6;
    // The cart checked is the same missing spot as before; what slot 1 holds decides whether a
    // fill may replace it.
    EXPECT_FALSE(rig.checker.CartCheck("SPOT", 11));
    EXPECT_EQ(rig.checker.cartCheckStatus(), "ND");
    EXPECT_EQ(rig.slots[1], 6);
}

TEST_F(CartCheckTest, AutofillNeverDrawsTheSamePositionTwiceInARow) {
    rig.setRow({rig.entry("A1", "x", "A", "01:00.0"), rig.entry("A2", "x", "A", "01:00.0"),
                rig.entry("A3", "x", "A", "01:00.0")});
    // No valid position is -1, so the first draw cannot clash with it.
    int last = -1;
    for (int n = 0; n < 50; ++n) {
        const int pick = rig.checker.FindAutofillbyLength("01:00.0");
        // This must hold before the pick is kept, because the last one is used as a directory
        // index after the loop.
        ASSERT_GE(pick, 1);
        EXPECT_NE(pick, last);
        last = pick;
    }
    EXPECT_EQ(rig.log.entries.back().title, "Cart no= " + rig.dir()[last].Cart.str());
    // No fill matches a length of zero; the answer is -1 rather than a position, and the failure
    // is logged.
    EXPECT_EQ(rig.checker.FindAutofillbyLength("00:00.0"), -1);
    EXPECT_EQ(rig.log.entries.back().title, "None avail");
    EXPECT_EQ(rig.log.entries.back().message,
              "Autofill did not exist for a missing or out of date cart");
}

TEST_F(CartCheckTest, NestedCheckIsNotMadeAndNotAPass) {
    rig.setRow({rig.entry("100")});
    std::vector<std::pair<bool, std::string>> nested;
    // The view calls this in the middle of the outer check, which makes the calls inside it nested
    // ones.
    rig.view.onPanelsLocked = [&] {
        // A timer that fires while the check waits on the file system.
        nested.emplace_back(rig.checker.CartCheck("100", 11), rig.checker.cartCheckStatus());
        // On its own NOTE gives the status NO; UD here shows that a running check is noticed
        // before the name is looked at.
        nested.emplace_back(rig.checker.CartCheck("NOTE", 11), rig.checker.cartCheckStatus());
    };
    EXPECT_TRUE(rig.checker.CartCheck("100", 11));
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0], std::make_pair(false, std::string("UD")));
    EXPECT_EQ(nested[1], std::make_pair(false, std::string("UD")));
    // The outer check's own outcome is what its caller reads.
    EXPECT_EQ(rig.checker.cartCheckStatus(), "IN");
    // A refused nested check stays silent, so the operator sees no message for a cart that was not
    // tested.
    EXPECT_TRUE(rig.messages.empty());

    rig.view.onPanelsLocked = nullptr;
    // A directory change in progress refuses a check in the same way as another check does, even
    // for a cart that is present and valid.
    rig.checker.dirChangeRunning = true;
    EXPECT_FALSE(rig.checker.CartCheck("100", 11));
    EXPECT_EQ(rig.checker.cartCheckStatus(), "UD");
}

TEST_F(CartCheckTest, FolderSearchesTakeRegularFilesOnly) {
    // The folder's name would pass as cart 500, so only the test for a regular file keeps it out.
    fs::create_directories(rig.library / "500+A folder");
    rig.add(coded("501", "Song"));
    EXPECT_EQ(rig.checker.GetRealFilenameByCartnoFromLibraryFolder("500"), "");
    // The entry returned for a cart that is not found carries NOTEXIST as its cart number, which
    // callers must test for.
    EXPECT_EQ(rig.checker.GetRealDirInfoByCartnoFromLibraryFolder("500").Cart, "NOTEXIST");
    EXPECT_EQ(rig.checker.GetRealFilenameByCartnoFromLibraryFolder(" "), "");
    EXPECT_EQ(rig.checker.GetRealFilenameByCartnoFromLibraryFolder("501"),
              (rig.library / coded("501", "Song")).string());
    EXPECT_EQ(rig.checker.GetRealDirInfoByCartnoFromLibraryFolder("501").Title, "Song");
}

TEST_F(CartCheckTest, ScheduledDateTests) {
    const int today = rig.today();
    rig.add(
        coded("600", "Dated", "A", "M", "03_00_0", rig.dateText(today), rig.dateText(today + 5)));
    // An empty text means the date is fine, otherwise the text is the reason. The start day itself
    // counts as inside.
    EXPECT_EQ(rig.checker.IsStartKillDateOK2("600", today), "");
    EXPECT_EQ(rig.checker.IsStartKillDateOK2("600", today - 1),
              "The scheduled date (" + *common::DateFromDayNumber(today - 1, '/') +
                  ") is before the Start date (" + *common::DateFromDayNumber(today, '/') + ")");
    EXPECT_EQ(rig.checker.IsStartKillDateOK2("600", today + 6),
              "The scheduled date (" + *common::DateFromDayNumber(today + 6, '/') +
                  ") is after the Kill date (" + *common::DateFromDayNumber(today + 5, '/') + ")");
    // No file has the number 601, yet there is no complaint: this call judges dates and leaves
    // existence to others.
    EXPECT_EQ(rig.checker.IsStartKillDateOK2("601", today), "");

    // Rotation 700: the first member is out of date on the day, the second in.
    rig.add(coded("700-1", "M1", "A", "M", "03_00_0", rig.dateText(today + 3)));
    rig.add(coded("700-2", "M2", "A", "M", "03_00_0", rig.dateText(today - 3)));
    // One member in date is enough for the rotation, here 700-2. On today - 4 neither has started,
    // since 700-2 begins on today - 3.
    EXPECT_TRUE(
        rig.checker.TestStartKillDateAndExistenceIncludingRotationsFromLibrary("700", today));
    EXPECT_FALSE(
        rig.checker.TestStartKillDateAndExistenceIncludingRotationsFromLibrary("700", today - 4));
    EXPECT_TRUE(
        rig.checker.TestStartKillDateAndExistenceIncludingRotationsFromLibrary("600", today));
    EXPECT_FALSE(
        rig.checker.TestStartKillDateAndExistenceIncludingRotationsFromLibrary("600", today + 6));
    // With neither a file of its own nor members, cart 800 fails for lack of existence.
    EXPECT_FALSE(
        rig.checker.TestStartKillDateAndExistenceIncludingRotationsFromLibrary("800", today));
}

TEST_F(CartCheckTest, DateMarks) {
    const int today = rig.today();
    DirectoryInfo old = rig.entry("OLD");
    old.KillDate = std::to_string(today - 1);
    old.StartDate = std::to_string(today + 1); // both: the kill date wins
    rig.setRow({old, rig.entry("NEW")});
    // These are references, so they show what the calls below add.
    const std::vector<std::string>& marks = rig.view.dateMarks;
    const int& deselected = rig.view.deselected;
    rig.checker.CheckStartKillDate(1, 7);
    rig.checker.CheckStartKillDate(2, 8);
    EXPECT_EQ(marks, (std::vector<std::string>{"7:", "7:AFTER KILL DATE", "8:"}));
    rig.checker.CheckStartKillDateDirectory(1);
    rig.checker.CheckStartKillDateDirectory(2);
    // Only entry 1 is out of date, so two calls give one deselection.
    EXPECT_EQ(deselected, 1);
}

} // namespace

} // namespace cartchecktest
