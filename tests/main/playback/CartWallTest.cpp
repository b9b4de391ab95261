// The cart wall on the running station: the program on the simulated clock, its right half
// driven through the cart wall's operations as the view bar, the paging buttons, the bank
// indicator and the rows call them, and checked against the rows the on-air screen shows, the
// banks, the players and the dialogs.

#include "main/playback/CartWall.h"
#include "common/CartFileName.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrane;
using playback::CartWall;
using playback::DirSort;
using playback::PageButtons;
using playback::RightView;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

std::string cartNumber(int i) {
    return std::to_string(1000 + i);
}

// The station whose library holds `entries` entries: carts 1001, 1002, ... and the two
// pseudo carts every library has; and its cart wall. The mode flag is set as at every start
// unless `modeFileFound` is false.
struct Wall {
    static constexpr int kPseudoCarts = 2;
    explicit Wall(int entries, double seconds = 1.0, bool modeFileFound = true)
        : s(withModeFlag(modeFileFound)), wall(*s.program->cartWall) {
        for (int i = 1; i <= entries - kPseudoCarts; ++i)
            s.addCart(CartSpec(cartNumber(i), seconds));
        s.scanLibrary();
        EXPECT_EQ(s.directory.DirectoryCount, entries);
    }
    // The cart shown on each row, "" for an empty row.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int r = 1; r <= CartWall::kRows; ++r)
            out.push_back(s.program->onAir->row(r).cart);
        return out;
    }
    // Rows 1..30 show the library from position `first` (the library's own order), empty
    // past its end.
    std::vector<std::string> pageFrom(int first) const {
        std::vector<std::string> out;
        const int count = s.directory.DirectoryCount;
        for (int p = first; p < first + CartWall::kRows; ++p)
            out.push_back(p <= count ? platform::trim(s.directory[p].Cart.str()) : "");
        return out;
    }
    // Writes the jingles file the wall reads and loads it.
    void jingles(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        ASSERT_TRUE(platform::atomicWrite(wall.settings.jinglesPath, text));
        wall.LoadButtonInfo();
    }
    playback::OnAirScreen& screen() { return *s.program->onAir; }
    static StationScenario::Options withModeFlag(bool modeFileFound) {
        StationScenario::Options o;
        o.modeFileFound = modeFileFound;
        return o;
    }

    StationScenario s;
    CartWall& wall;
};

} // namespace

// ---- the banks and their paging -------------------------------------------------------------

// BACK on bank 1 shows bank 10 and FORWARD on bank 10 bank 1, with the rows following; the
// copy editor's bank steps apart from the wall's.
TEST(CartWallPaging, BanksWrapBothWaysAndTheCopyBankIsApart) {
    Wall w(5);
    std::vector<std::string> lines(300, std::string(76, ' '));
    for (int b = 1; b <= 10; ++b)
        lines[static_cast<std::size_t>((b - 1) * 30)] =
            kestrane::playback::JingleBanks::lineOfSlot({"B" + std::to_string(b), "", "", ""});
    w.jingles(lines);
    w.wall.chooseView(RightView::Jingles);
    ASSERT_TRUE(w.wall.indicatorPurple());
    ASSERT_EQ(w.rows()[0], "B1");

    w.wall.pageBack(PageButtons::Main);
    EXPECT_EQ(w.wall.currentBank(), 10);
    EXPECT_EQ(w.wall.indicatorCaption(), "JINGLES   10");
    EXPECT_EQ(w.rows()[0], "B10");
    w.wall.pageForward(PageButtons::Main);
    EXPECT_EQ(w.wall.currentBank(), 1);
    EXPECT_EQ(w.rows()[0], "B1");

    // The copy editor opens on its own bank; its BACK and FORWARD leave the wall's bank.
    w.wall.bankIndicatorClicked();
    ASSERT_TRUE(w.wall.copyEditorOpen());
    EXPECT_EQ(w.wall.copyRow(1).cart, "B1");
    w.wall.pageBack(PageButtons::Copy);
    EXPECT_EQ(w.wall.copyBank(), 10);
    EXPECT_EQ(w.wall.copyIndicatorCaption(), "JINGLES   10");
    EXPECT_EQ(w.wall.copyRow(1).cart, "B10");
    w.wall.pageForward(PageButtons::Copy);
    w.wall.pageForward(PageButtons::Copy);
    EXPECT_EQ(w.wall.copyBank(), 2);
    EXPECT_EQ(w.wall.currentBank(), 1);
}

// A library of 75: FORWARD from position 1 shows 31, 61 (rows 16-30 empty) and 1 again; BACK
// from 1 shows 46, from 46 16, from 16 46, and from 31 1.
TEST(CartWallPaging, LibraryPagesOfSeventyFive) {
    Wall w(75);
    w.wall.chooseView(RightView::Directory);
    ASSERT_EQ(w.wall.indicatorCaption(), "CART #");
    auto& views = *w.s.program->views;

    struct Step {
        bool forward;
        int from, to;
    } steps[] = {{true, 1, 31},   {true, 31, 61},  {true, 61, 1}, {false, 1, 46},
                 {false, 46, 16}, {false, 16, 46}, {false, 31, 1}};
    for (const auto& st : steps) {
        views.searchStart = st.from;
        if (st.forward)
            w.wall.pageForward(PageButtons::Main);
        else
            w.wall.pageBack(PageButtons::Main);
        const std::string what =
            std::string(st.forward ? "FORWARD" : "BACK") + " from " + std::to_string(st.from);
        EXPECT_EQ(views.searchStart, st.to) << what;
        EXPECT_EQ(w.rows(), w.pageFrom(st.to)) << what;
    }
}

// A library smaller than a page: BACK fills its entries, FORWARD changes nothing; exactly a
// page: BACK shows it.
TEST(CartWallPaging, LibrariesOfAPageOrLess) {
    for (const int count : {20, 30}) {
        Wall w(count);
        w.wall.chooseView(RightView::Directory);
        auto& views = *w.s.program->views;
        for (int r = 1; r <= 30; ++r)
            w.screen().setRow(r, nullptr);
        views.searchStart = 7;
        w.wall.pageForward(PageButtons::Main);
        EXPECT_EQ(views.searchStart, 7) << count;
        EXPECT_EQ(w.rows(), w.pageFrom(count + 1)) << "FORWARD filled nothing, " << count;
        w.wall.pageBack(PageButtons::Main);
        EXPECT_EQ(views.searchStart, 1) << count;
        EXPECT_EQ(w.rows(), w.pageFrom(1)) << count;
    }
}

// A row played by a player stops the main paging, not the copy editor's; a selected copy row
// stops the copy editor's.
TEST(CartWallPaging, HeldRowsStopTheMainPagingAndASelectedCopyRowTheCopyPaging) {
    Wall w(40, 30.0);
    w.wall.chooseView(RightView::Jingles);
    w.wall.bankIndicatorClicked(); // the copy editor; the rows serve the library
    ASSERT_TRUE(w.wall.copyEditorOpen());
    auto& views = *w.s.program->views;
    views.searchStart = 1;
    w.wall.pageBack(PageButtons::Main);
    ASSERT_EQ(w.rows(), w.pageFrom(11));

    w.wall.rowClicked(2);
    ASSERT_TRUE(w.s.engine->timerRunning(1)) << "row 2 plays in Play 1";
    ASSERT_EQ(w.screen().heldRows(), 1);
    w.wall.pageForward(PageButtons::Main);
    EXPECT_EQ(views.searchStart, 11) << "the main FORWARD does nothing";
    EXPECT_EQ(w.rows(), w.pageFrom(11));
    w.wall.pageForward(PageButtons::Copy);
    EXPECT_EQ(w.wall.copyBank(), 2) << "the copy editor's FORWARD steps its bank";

    w.wall.copyRowClicked(4);
    ASSERT_EQ(w.wall.selectedCopyRow(), 4);
    w.wall.pageForward(PageButtons::Copy);
    EXPECT_EQ(w.wall.copyBank(), 2) << "a selected copy row holds the copy bank";
}

// J1 black and J2 white without "Rand": the rows step by 8 on every channel, row 30 is
// (232, 232, 232).
TEST(CartWallColours, TheGradientFromBlackToWhite) {
    Wall w(3);
    w.s.setupOptions.chkRandomColor = false;
    w.s.program->mainScreen->JinglesColorSet(0x000000, 0xFFFFFF);
    const auto& colours = w.s.program->mainScreen->cartWallColours();
    EXPECT_EQ(colours[0], 0x000000u);
    EXPECT_EQ(colours[1], 0x080808u);
    EXPECT_EQ(colours[29], 0xE8E8E8u);
}

// ---- the view bar ----------------------------------------------------------------------------

// Play 1 running from the Directory with automation off: Jingles is refused with its message,
// and the wall stays on the library; Games, Phoners and Logs still open. With no player the
// two wall views switch freely and the last one is remembered.
TEST(CartWallViews, AWallViewIsRefusedWhileAPlayerPlaysFromTheOther) {
    Wall w(7, 30.0);
    w.wall.chooseView(RightView::Jingles);
    EXPECT_EQ(w.wall.lastWallView(), RightView::Jingles);
    w.wall.chooseView(RightView::Directory);
    EXPECT_EQ(w.wall.lastWallView(), RightView::Directory);
    w.wall.chooseView(RightView::Jingles);
    w.wall.chooseView(RightView::Directory);
    EXPECT_EQ(w.wall.lastWallView(), RightView::Directory);
    EXPECT_TRUE(w.s.dialogs.shown.empty());

    // The sort shows no page by itself; BACK brings up the library, smaller than a page.
    w.wall.pageBack(PageButtons::Main);
    w.wall.rowClicked(1);
    ASSERT_TRUE(w.s.engine->timerRunning(1));
    ASSERT_TRUE(w.wall.CartWallPlaying());
    w.wall.chooseView(RightView::Jingles);
    EXPECT_TRUE(w.s.dialogs.sawText(CartWall::kJinglesRefused));
    EXPECT_EQ(w.wall.rightPanelView(), RightView::Directory);
    EXPECT_FALSE(w.wall.indicatorPurple());
    EXPECT_EQ(w.rows()[0], "1001") << "the row that plays stays";
    for (const RightView v : {RightView::Games, RightView::Phoners, RightView::Logs}) {
        w.wall.chooseView(v);
        EXPECT_EQ(w.wall.rightPanelView(), v);
    }
    w.wall.chooseView(RightView::Directory);
    EXPECT_EQ(w.wall.rightPanelView(), RightView::Directory);
}

// The sorts page the library in their own order and tell their caption.
// The Directory view shows from the start: a library row started before any view button was
// pressed holds the Directory like one started after pressing it, so the Jingles view waits.
TEST(CartWallViews, TheDirectoryShownAtTheStartCountsAsTheLastWallView) {
    Wall w(7, 30.0);
    EXPECT_EQ(w.wall.lastWallView(), RightView::Directory);
    w.wall.pageBack(PageButtons::Main);
    ASSERT_EQ(w.rows()[0], "1001");
    w.wall.rowClicked(1);
    ASSERT_TRUE(w.s.engine->timerRunning(1));
    w.wall.chooseView(RightView::Jingles);
    EXPECT_TRUE(w.s.dialogs.sawText(CartWall::kJinglesRefused));
    EXPECT_EQ(w.wall.rightPanelView(), RightView::Directory);
    EXPECT_EQ(w.rows()[0], "1001") << "the library row that plays is not taken for a jingle";
}

// A jingle slot saved without a run time plays its cart's whole run time, not a count-down from
// nothing that ends it at once.
TEST(CartWallViews, AJingleSlotWithoutARunTimePlaysItsCartsRunTime) {
    Wall w(5, 5.0);
    using kestrane::playback::JingleBanks;
    std::vector<std::string> lines(300, std::string(76, ' '));
    lines[0] = JingleBanks::lineOfSlot({"1002", "No time saved", "", "row 1"});
    w.jingles(lines);
    w.wall.chooseView(RightView::Jingles);
    ASSERT_EQ(w.rows()[0], "1002");
    w.wall.rowClicked(1);
    ASSERT_TRUE(w.s.engine->timerRunning(1));
    EXPECT_EQ(w.s.engine->times(1).runtimeTenths, 50);
    w.s.advance(4000);
    EXPECT_TRUE(w.s.engine->timerRunning(1)) << "still playing at 4 s of 5";
    // It ends a second past its run time (the PC-only set-up's play stop time).
    w.s.advance(2500);
    EXPECT_FALSE(w.s.engine->timerRunning(1));
}

TEST(CartWallViews, TheDirectorySortedByTitle) {
    StationScenario s;
    const std::vector<std::pair<std::string, std::string>> carts = {
        {"3001", "Zebra"}, {"3002", "Apple"}, {"3003", "Mango"}};
    for (const auto& [cart, title] : carts) {
        CartSpec cartFile(cart, 1.0);
        cartFile.title = title;
        s.addCart(cartFile);
    }
    s.scanLibrary();
    auto& wall = *s.program->cartWall;
    wall.LoadCartWallAsDir(DirSort::Title);
    EXPECT_EQ(wall.indicatorCaption(), "TITLE");
    EXPECT_EQ(wall.dirSort(), DirSort::Title);
    EXPECT_EQ(s.program->views->searchMode, "Title");
    // The sort shows no page by itself; BACK pages the library, smaller than a page.
    wall.pageBack(PageButtons::Main);
    // The carts in title order (the break pseudo cart among them; the other has no title), and
    // nothing past the library's end.
    const auto& screen = *s.program->onAir;
    std::vector<std::string> titled;
    for (int r = 1; r <= s.directory.DirectoryCount; ++r)
        if (!screen.row(r).title.empty())
            titled.push_back(screen.row(r).cart + " " + screen.row(r).title);
    EXPECT_EQ(titled, (std::vector<std::string>{"3002 Apple", "3003 Mango", "BREAK Stopset Break",
                                                "3001 Zebra"}));
    EXPECT_EQ(screen.row(s.directory.DirectoryCount + 1).cart, "");
}

// A sort empties the rows; only without the mode flag does it show the sort's first page. With
// it, as at every start, the rows wait for the paging buttons or a search.
// A sort choice clears the typed search, whose change shows the sort from its first entry; with
// the mode flag the bottom bar's search field is then emptied and focused as well.
TEST(CartWallViews, ASortShowsItsFirstPageWithAndWithoutTheModeFlag) {
    for (const bool modeFile : {true, false}) {
        SCOPED_TRACE(modeFile ? "mode flag" : "no mode flag");
        Wall w(40, 1.0, modeFile);
        w.wall.chooseView(RightView::Directory);
        auto& views = *w.s.program->views;
        views.searchStart = 1;
        w.wall.pageForward(PageButtons::Main);
        ASSERT_EQ(w.rows(), w.pageFrom(31));

        w.wall.LoadCartWallAsDir(DirSort::Cart);
        EXPECT_EQ(w.wall.indicatorCaption(), "CART #");
        // With the mode flag the typed search's change draws the rows, through the window's
        // search view (the window tests check those rows).
        if (!modeFile) {
            EXPECT_EQ(w.rows(), w.pageFrom(1));
        }
        EXPECT_EQ(views.searchStart, 1);
        // Paging goes on from where the sort left it.
        w.wall.pageForward(PageButtons::Main);
        EXPECT_EQ(w.rows(), w.pageFrom(31));
    }
}

// A sort shows the search controls the "Keyboard search" option asks for; the views that are
// no directory put them away, and so does closing the search, until the next sort choice.
TEST(CartWallViews, TheSearchControlsServeTheDirectorysSortsOnly) {
    using playback::SearchControls;
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard search" : "on-screen keys");
        Wall w(5);
        w.wall.settings.keyboardSearch = keyboard;
        const SearchControls shown = keyboard ? SearchControls::Keyboard : SearchControls::Keys;
        w.wall.LoadCartWallAsDir(DirSort::Title);
        EXPECT_EQ(w.wall.searchControls(), shown);
        for (const RightView v :
             {RightView::Games, RightView::Jingles, RightView::Phoners, RightView::Logs}) {
            w.wall.chooseView(RightView::Directory);
            EXPECT_EQ(w.wall.searchControls(), shown) << static_cast<int>(v);
            w.wall.chooseView(v);
            EXPECT_EQ(w.wall.searchControls(), SearchControls::Hidden) << static_cast<int>(v);
        }
        // The hidden CONSOLE and SATELLITE buttons choose no view and leave them.
        w.wall.chooseView(RightView::Directory);
        w.wall.chooseView(RightView::None);
        EXPECT_EQ(w.wall.searchControls(), shown);
        w.wall.closeSearch();
        EXPECT_EQ(w.wall.searchControls(), SearchControls::Hidden);
        w.wall.LoadCartWallAsDir(DirSort::Cart);
        EXPECT_EQ(w.wall.searchControls(), shown);
    }
}

// The hover hints of the view buttons.
TEST(CartWallViews, HoverHints) {
    Wall w(3);
    const std::pair<RightView, const char*> hints[] = {
        {RightView::Games, "selects the Games window"},
        {RightView::Directory, "selects the audio Directory cart wall"},
        {RightView::Jingles, "selects the Jingle cart wall"},
        {RightView::Phoners, "selects Phoner editor"},
        {RightView::Logs, "selects the Play logs"},
    };
    struct Hints : playback::CartWallView {
        std::string last;
        void showHint(const std::string& text) override { last = text; }
    } view;
    w.wall.attachView(view);
    for (const auto& [v, hint] : hints) {
        w.wall.hoverView(v);
        EXPECT_EQ(view.last, hint);
    }
    w.wall.hoverView(RightView::None);
    EXPECT_EQ(view.last, "");
    w.wall.detachView();
}

// ---- the file and library changes --------------------------------------------------------

// A deleted cart leaves every bank: its slots are emptied wherever they hold it, blanks around
// it or not, and in cart-machine mode a line showing it is reset. The banks go back to their
// file at shutdown.
// The wall edit: with the bank on the rows, the cart display's selected cart goes onto the row
// clicked; and a row's cart that the full list refuses at the line selected goes to the same
// wall edit (the line waits on, the list keeps its 500 events).
TEST(CartWallEdit, TheDisplaysCartGoesOntoTheButtonAlsoWhenTheFullListRefusesTheRow) {
    Wall w(12);
    playback::OnAirScreen& screen = w.screen();
    w.wall.chooseView(RightView::Jingles);
    screen.showCartDisplay(w.s.dirOf(cartNumber(3)));
    screen.cartDisplayClicked();
    ASSERT_TRUE(screen.cartDisplaySelected());
    w.wall.rowClicked(2);
    EXPECT_EQ(screen.row(2).cart, cartNumber(3));
    EXPECT_FALSE(screen.cartDisplaySelected());
    screen.showCartDisplay(w.s.dirOf(cartNumber(4)));
    screen.cartDisplayClicked();
    w.wall.rowClicked(3);
    ASSERT_EQ(screen.row(3).cart, cartNumber(4));

    // A full list; a line selected while the cart display is selected (the line selected last,
    // let go, takes a double-clicked event and is selected again).
    for (int n = 1; n <= playback::PlayList::kSlots; ++n)
        w.s.appendCart(cartNumber(1 + n % 4));
    screen.LoadStack();
    screen.lineClicked(4);
    screen.lineClicked(4);
    ASSERT_EQ(screen.Selectedplay(), 0);
    screen.showCartDisplay(w.s.dirOf(cartNumber(5)));
    screen.cartDisplayClicked();
    playback::EventTexts note;
    note.cart = "NOTE";
    note.title = "no room for this";
    screen.loadEventAtLastLine(note);
    ASSERT_NE(screen.Selectedplay(), 0);
    ASSERT_TRUE(screen.cartDisplaySelected());
    EXPECT_TRUE(screen.rowInsertRefused(3));
    w.wall.rowClicked(3);
    EXPECT_EQ(screen.row(3).cart, cartNumber(5));
    EXPECT_EQ(w.s.playList.Schedulenumber(), playback::PlayList::kSlots);
}

TEST(CartWallFile, ADeletedCartLeavesEveryBankAndTheCartMachineLines) {
    Wall w(5, 5.0);
    using kestrane::playback::JingleBanks;
    std::vector<std::string> lines(300, std::string(76, ' '));
    lines[1] = JingleBanks::lineOfSlot({"1002", "In bank 1", "00:05.0", "row 2"});
    lines[4 * 30 + 6] = JingleBanks::lineOfSlot({" 1002", "In bank 5", "00:05.0", "row 7"});
    lines[2] = JingleBanks::lineOfSlot({"1003", "Stays", "00:05.0", "row 3"});
    w.jingles(lines);
    ASSERT_EQ(w.wall.banks().slot(1, 2).cart, "1002    ");
    w.wall.chooseView(RightView::Jingles);
    ASSERT_EQ(w.rows()[1], "1002");

    // Cart-machine mode with line 1 showing the cart, put there from wall row 2.
    w.screen().chooseMode(false);
    w.screen().lineClicked(1);
    w.wall.rowClicked(2);
    ASSERT_EQ(w.screen().line(1).cart, "1002");

    auto entry = w.s.directory[w.s.dirOf("1002")];
    ASSERT_TRUE(
        w.s.program->changes->ZarviksUpdateDirectory(library::ChangeKind::Deleted, true, entry));
    EXPECT_TRUE(w.wall.banks().slot(1, 2).empty());
    EXPECT_TRUE(w.wall.banks().slot(5, 7).empty());
    EXPECT_EQ(w.wall.banks().slot(1, 3).trimmedCart(), "1003");
    EXPECT_EQ(w.rows()[1], "") << "the shown bank's row follows";
    EXPECT_EQ(w.screen().line(1).cart, "");

    ASSERT_TRUE(w.wall.SaveButtonInfo());
    const auto saved = platform::readTextLines(w.wall.settings.jinglesPath);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 300u);
    EXPECT_EQ((*saved)[1], std::string(76, ' '));
    EXPECT_EQ((*saved)[2], lines[2]);
}

// A damaged or foreign jingles file: its good lines fill their slots, the lines that are no
// jingle line leave theirs empty rather than filling them with junk, a copy of the file is kept
// aside before the next save rewrites it, and the log names the file and what was kept. A
// sound file says the same.
TEST(CartWallFile, ADamagedFileIsLoggedKeptAsideAndItsGoodLinesRead) {
    Wall w(3);
    using kestrane::playback::JingleBanks;
    const auto& path = w.wall.settings.jinglesPath;
    const std::string good = JingleBanks::lineOfSlot({"1001", "Station ID", "00:05.0", "id"});
    const struct {
        const char* name;
        std::string bytes;
        const char* told; // the count the log line gives
        int kept;
    } cases[] = {
        {"two junk lines among good ones",
         good + "\r\n\x01\x02garbage\xff\r\n" + good + "\r\nJ2      Title" + std::string(21, ' ') +
             "junk!!!text\r\n",
         "2 of its 4 lines", 2},
        {"a WAV file", std::string("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00", 20),
         "1 of its 1 lines", 0},
        {"more lines than the banks hold",
         [&] {
             std::string t;
             for (int i = 0; i < 302; ++i)
                 t += good + "\r\n";
             return t;
         }(),
         "2 of its 302 lines", 300},
    };
    int copies = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::atomicWrite(path, c.bytes));
        w.s.log->entries.clear();
        w.wall.LoadButtonInfo();
        const auto logged = w.s.log->withCode("JINGLES");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].title, "Jingles file damaged");
        EXPECT_NE(logged[0].message.find(path.string()), std::string::npos);
        EXPECT_NE(logged[0].message.find(c.told), std::string::npos) << logged[0].message;
        EXPECT_NE(logged[0].message.find(std::to_string(c.kept) + " slots were kept"),
                  std::string::npos)
            << logged[0].message;
        const std::string copy =
            path.filename().string() +
            (copies++ == 0 ? ".damaged" : ".damaged-" + std::to_string(copies));
        EXPECT_NE(logged[0].message.find("kept as " + copy), std::string::npos)
            << logged[0].message;
        EXPECT_EQ(platform::readFile(path.parent_path() / copy), c.bytes);
        EXPECT_TRUE(w.wall.banks().slot(1, 2).empty() ||
                    w.wall.banks().slot(1, 2).trimmedCart() == "1001");
    }
    // A good file says nothing.
    ASSERT_TRUE(w.wall.SaveButtonInfo());
    w.s.log->entries.clear();
    w.wall.LoadButtonInfo();
    EXPECT_TRUE(w.s.log->withCode("JINGLES").empty());
}

// A missing file at power-up is a notice and a log line, never a question; a file that cannot
// be written is logged and the old one stays.
TEST(CartWallFile, AMissingOrUnwritableFileIsLogged) {
    Wall w(3);
    struct Notices : playback::CartWallView {
        std::vector<std::string> texts;
        void showNotice(const std::string& text) override { texts.push_back(text); }
    } view;
    w.wall.attachView(view);
    const auto missing = w.s.dataRoot() / "KestraneSetup" / "Gone.kst";
    w.wall.settings.jinglesPath = missing;
    w.wall.LoadButtonInfo();
    ASSERT_EQ(view.texts.size(), 1u);
    EXPECT_EQ(view.texts[0], "File " + missing.string() + " not found.");
    EXPECT_FALSE(w.s.log->withCode("JINGLES").empty());
    EXPECT_TRUE(w.s.dialogs.shown.empty());
    w.wall.detachView();

    w.wall.settings.jinglesPath = w.s.dataRoot() / "No Such Folder" / "KestraneJingles.kst";
    EXPECT_FALSE(w.wall.SaveButtonInfo());
    EXPECT_EQ(w.s.log->withCode("JINGLES").size(), 2u);
}
