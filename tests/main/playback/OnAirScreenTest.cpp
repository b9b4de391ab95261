// The on-air screen's rules on the running station: the program on the simulated clock with the
// audio engine on the file output, driven through the screen's operations as its buttons and
// lines call them, and checked against the screen's state, the players, the play list, the
// logs and what went on the air.

#include "main/playback/OnAirScreen.h"
#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrane;
using playback::CueSource;
using playback::Indicator;
using playback::OnAirScreen;
using playback::Paint;
using playback::PlayCaption;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// The station with the on-air screen and a small library.
struct Air {
    explicit Air(StationScenario::Options o = {}) : s(o), screen(*s.program->onAir) {}

    void carts(const std::vector<CartSpec>& list) {
        for (const auto& c : list)
            s.addCart(c);
        s.scanLibrary();
        // The view at the top: the three deck lines, then slots 1 to 3.
        s.playList.setSchedulemark(-2);
        screen.LoadStack();
    }
    // Fills the screen's list row with a library cart, as the cart wall or the search would.
    void row(int r, const std::string& cart) {
        const int d = s.dirOf(cart);
        ASSERT_NE(d, 0) << cart;
        screen.setRow(r, &s.directory[d]);
    }
    // The cart display shows a library cart.
    void display(const std::string& cart) { screen.showCartDisplay(s.dirOf(cart)); }
    // The line (1..6) that shows slot `slot` in play-list mode.
    int lineOfSlot(int slot) const {
        for (int k = 1; k <= 6; ++k)
            if (screen.line(k).numberShown && screen.line(k).number == slot)
                return k;
        return 0;
    }
    std::vector<std::string> slotCarts() const {
        std::vector<std::string> out;
        for (int k = 1; k <= s.playList.Schedulenumber(); ++k)
            out.push_back(
                platform::trim(s.playList.cartNumberOf(s.playList.Schedule(k).DirNumber)));
        return out;
    }
    bool logged(const std::string& message) const { return !s.log->withMessage(message).empty(); }
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 10)
            s.advance(10);
        return done();
    }
    playback::PlayerClocks& players() { return *s.engine; }
    playback::PlayerDecks& decks() { return *s.program->playerDecks; }
    playback::PlayerLevels& levels() { return *s.program->levels; }

    StationScenario s;
    OnAirScreen& screen;
};

StationScenario::Options withUnit() {
    StationScenario::Options o;
    o.unit = true;
    return o;
}

} // namespace

// ---- the player buttons ---------------------------------------------------------------------

// Automation on, Play 1 alone on the air, PAUSE armed: its line's click logs the stop, pauses
// Play 1 (caption, grey indicator, file closed: silence on the air) and a second click resumes
// it where it stopped, the count-down going on from the time shown at the pause.
TEST(OnAirButtons, APausedDeckIsSilentAndResumesFromItsPosition) {
    Air a;
    a.carts({CartSpec("1001", 20.0), CartSpec("1002", 20.0)});
    a.s.appendCart("1001");
    a.s.appendCart("1002");
    a.s.startAutomation();
    a.s.advance(3000);
    ASSERT_EQ(a.screen.line(1).play.caption, PlayCaption::Stop);
    ASSERT_EQ(a.screen.indicator(1), Indicator::Running);

    a.screen.togglePause();
    EXPECT_TRUE(a.screen.pauseArmed());
    a.screen.operateButton(1);
    EXPECT_TRUE(a.logged("The cart number: 1001 was stopped in the on air play list"));
    EXPECT_EQ(a.screen.line(1).play.caption, PlayCaption::Paused);
    EXPECT_EQ(a.screen.indicator(1), Indicator::Paused);
    EXPECT_FALSE(a.screen.pauseArmed());
    EXPECT_FALSE(a.decks().hasFile(1));
    const std::int64_t pausedAt = a.screen.player(1).pausedPositionMs;
    EXPECT_NEAR(static_cast<double>(pausedAt), 3000.0, 150.0);
    const std::string shown = a.screen.line(1).time;
    EXPECT_EQ(shown.substr(0, 4), "00:1") << shown;

    a.s.advance(2000);
    EXPECT_EQ(a.screen.indicator(2), Indicator::Free) << "Play 2 waits: nothing segued";
    a.screen.operateButton(1);
    EXPECT_EQ(a.screen.line(1).play.caption, PlayCaption::Stop);
    EXPECT_EQ(a.screen.indicator(1), Indicator::Running);
    EXPECT_NEAR(static_cast<double>(a.decks().positionMs(1)), static_cast<double>(pausedAt), 150.0);
    EXPECT_EQ(a.players().times(1).runtimeTenths, common::RunTimeToTenths("00:" + shown));
    a.s.advance(3000);

    const auto w = testsupport::readWav(a.s.programFile);
    ASSERT_TRUE(w.ok);
    // On the air until the pause at 3 s, silent for the 2 s of the pause, on the air again.
    EXPECT_GT(w.peak(static_cast<long long>(1.0 * 44100), static_cast<long long>(2.8 * 44100)),
              0.3f);
    EXPECT_LT(w.peak(static_cast<long long>(3.3 * 44100), static_cast<long long>(4.8 * 44100)),
              0.001f);
    EXPECT_GT(w.peak(static_cast<long long>(5.5 * 44100), static_cast<long long>(7.5 * 44100)),
              0.3f);
}

// PLAY's edge cases: a source event is never paused (in any letter case), a click on the
// playing deck's line in a segue only logs, "CUE>" on a 3-second cart previews all of it, and
// a click on the selected "<CUE" ends its preview.
TEST(OnAirButtons, EdgeCasesOfThePlayButtons) {
    {
        SCOPED_TRACE("a source event in automation is not paused");
        Air a;
        a.carts({CartSpec("1001", 20.0)});
        a.s.appendRow4("SOURCE 5", "Network", "00:30.0");
        a.s.appendCart("1001");
        a.s.startAutomation();
        a.s.advance(500);
        ASSERT_EQ(a.screen.line(1).cart, "SOURCE 5");
        a.screen.togglePause();
        a.screen.operateButton(1);
        EXPECT_TRUE(a.s.dialogs.sawText(OnAirScreen::kPauseSourceMessage));
        EXPECT_EQ(a.screen.indicator(1), Indicator::Running);
        EXPECT_TRUE(a.screen.pauseArmed());
    }
    {
        SCOPED_TRACE("a cart-machine line whose cart begins with source in any case");
        Air a;
        a.carts({CartSpec("1001", 20.0)});
        a.screen.chooseMode(false);
        a.screen.lineClicked(4);
        playback::EventTexts texts;
        texts.cart = "sOuRcE12";
        texts.runtime = "59:59.9";
        ASSERT_TRUE(a.screen.loadEventToList(texts));
        a.screen.togglePause();
        a.screen.operateButton(4);
        EXPECT_TRUE(a.s.dialogs.sawText(OnAirScreen::kPauseSourceMessage));
    }
    {
        SCOPED_TRACE("a segue: the click only logs");
        Air a;
        a.carts({CartSpec("1001", 8.0).withExtro("03.0"), CartSpec("1002", 8.0).withIntro("03.0")});
        a.s.appendCart("1001");
        a.s.appendCart("1002");
        a.s.startAutomation();
        ASSERT_TRUE(a.runUntil([&] { return a.players().timerRunning(2); }, 8000));
        ASSERT_TRUE(a.players().timerRunning(1));
        a.screen.operateButton(1);
        EXPECT_TRUE(a.logged("The cart number: 1001 was stopped in the on air play list"));
        EXPECT_TRUE(a.players().timerRunning(1));
        EXPECT_TRUE(a.players().timerRunning(2));
        EXPECT_EQ(a.screen.line(1).play.caption, PlayCaption::Stop);
    }
    {
        SCOPED_TRACE("CUE> on a 3-second cart and <CUE's stop");
        Air a;
        a.carts({CartSpec("3003", 3.0), CartSpec("1001", 20.0)});
        a.display("3003");
        a.screen.operateButton(OnAirScreen::kPreviewLast);
        EXPECT_TRUE(a.screen.cueLast().selected);
        a.screen.operateButton(OnAirScreen::kDirectory);
        EXPECT_EQ(a.players().preview().previewTenths, 30);
        EXPECT_EQ(a.screen.cueCaption(OnAirScreen::kPreviewLast), "00:05");
        EXPECT_EQ(a.screen.indicator(3), Indicator::Running);
        EXPECT_LT(a.decks().engine().player(playback::EnginePlayer::FileQ).positionMs(), 200)
            << "no seek: the whole cart plays";
        ASSERT_TRUE(a.runUntil([&] { return !a.players().timerRunning(3); }, 5000));
        EXPECT_EQ(a.screen.line(OnAirScreen::kDirectory).play.caption, PlayCaption::Play);

        a.screen.operateButton(OnAirScreen::kPreviewLast); // deselect
        a.display("1001");
        a.screen.operateButton(OnAirScreen::kPreview);
        a.screen.operateButton(OnAirScreen::kDirectory);
        EXPECT_EQ(a.players().preview().previewTenths, 50);
        a.s.advance(1000);
        a.screen.operateButton(OnAirScreen::kPreview);
        EXPECT_FALSE(a.screen.cueFirst().selected);
        EXPECT_FALSE(a.players().timerRunning(3));
        EXPECT_FALSE(a.decks().engine().player(playback::EnginePlayer::FileQ).hasFile());
        EXPECT_FALSE(a.screen.cueSource().set());
    }
}

// A line's (or the directory's) preview and wall row 1's are told apart: a click on the
// selected cue button ends each its own way, and the other preview's row is never touched.
TEST(OnAirButtons, ADirectoryPreviewIsNotTakenForWallRowOnes) {
    Air a;
    a.carts({CartSpec("1001", 20.0), CartSpec("1002", 20.0)});
    a.row(1, "1002");
    a.display("1001");
    a.screen.operateButton(OnAirScreen::kPreview);
    a.screen.operateButton(OnAirScreen::kDirectory);
    ASSERT_EQ(a.screen.cueSource().kind, CueSource::Kind::Line);
    EXPECT_EQ(a.screen.line(OnAirScreen::kDirectory).play.colour, Paint::Player3);
    // The cue button ends the directory's preview; row 1, whose number a preview source once
    // shared with every line, is never clicked for it.
    a.screen.operateButton(OnAirScreen::kPreview);
    EXPECT_EQ(a.screen.line(OnAirScreen::kDirectory).play.colour, Paint::Default);
    EXPECT_FALSE(a.players().timerRunning(3));
    EXPECT_FALSE(a.screen.row(1).playing);
    EXPECT_FALSE(a.screen.cueSource().set());

    // Row 1's own preview: the cue button stops it through the row.
    a.screen.operateButton(OnAirScreen::kPreview);
    a.screen.rowClicked(1);
    ASSERT_TRUE(a.screen.cueSource().isRow(1));
    EXPECT_TRUE(a.screen.row(1).playing);
    a.screen.operateButton(OnAirScreen::kPreview);
    EXPECT_FALSE(a.screen.row(1).playing);
    EXPECT_FALSE(a.players().timerRunning(3));
    EXPECT_EQ(a.screen.heldRows(), 0);
}

// A cart-machine line with a cart starts by hand in the first free player, logged as a wall
// start; its end brings the line back to an idle cart machine.
TEST(OnAirButtons, ACartMachineLineStartsInTheFirstFreePlayer) {
    Air a;
    a.carts({CartSpec("1234", 3.0), CartSpec("2345", 20.0)});
    a.screen.chooseMode(false);
    a.row(1, "1234");
    a.row(2, "2345");
    // A line selected, a row clicked: the cart goes on the line.
    a.screen.lineClicked(4);
    a.screen.rowClicked(1);
    EXPECT_EQ(a.screen.line(4).cart, "1234");
    EXPECT_TRUE(a.s.log->withCode("ADDEVENT").empty()) << "cart machines are no play list";
    a.screen.operateButton(4);
    EXPECT_EQ(a.screen.line(4).play.caption, PlayCaption::Stop);
    EXPECT_EQ(a.screen.line(4).play.colour, Paint::Player1);
    EXPECT_TRUE(a.logged("The cart number: 1234 began play"));
    EXPECT_EQ(a.screen.indicator(1), Indicator::Running);
    // Play 1 busy: the next line goes to Play 2.
    a.screen.lineClicked(5);
    a.screen.rowClicked(2);
    a.screen.operateButton(5);
    EXPECT_EQ(a.screen.line(5).play.colour, Paint::Player2);
    ASSERT_TRUE(a.runUntil([&] { return !a.players().timerRunning(1); }, 5000));
    EXPECT_EQ(a.screen.line(4).play.caption, PlayCaption::List);
    EXPECT_EQ(a.screen.line(4).play.colour, Paint::Default);
    EXPECT_EQ(a.screen.indicator(1), Indicator::Free);
    const auto w = testsupport::readWav(a.s.programFile);
    EXPECT_GT(w.peak(0, static_cast<long long>(2.5 * 44100)), 0.3f);
}

// A held line's small indicator walks on to the next free player every 500 ms; the click
// after the release starts the cart in the player it chose.
TEST(OnAirButtons, HoldingALineChoosesItsPlayer) {
    Air a;
    a.carts({CartSpec("1234", 20.0)});
    a.screen.chooseMode(false);
    a.row(1, "1234");
    a.screen.lineClicked(5);
    a.screen.rowClicked(1);
    ASSERT_EQ(a.screen.line(5).cart, "1234");
    a.screen.holdLinePressed(5);
    EXPECT_TRUE(a.screen.holdTimerRunning());
    a.s.advance(520);
    EXPECT_EQ(a.screen.line(5).indicator, Paint::Player1);
    a.s.advance(500);
    EXPECT_EQ(a.screen.line(5).indicator, Paint::Player2);
    a.screen.holdLineReleased();
    EXPECT_EQ(a.screen.line(5).indicator, Paint::Default);
    a.screen.operateButton(5);
    EXPECT_EQ(a.screen.line(5).play.colour, Paint::Player2);
    EXPECT_EQ(a.screen.indicator(2), Indicator::Running);
    EXPECT_EQ(a.screen.indicator(1), Indicator::Free);
    a.s.advance(1000);
    EXPECT_EQ(a.screen.line(5).indicator, Paint::Default) << "the timer stopped with the release";
}

// A new cart that the library puts before the others moves every Dir# held outside the play
// list with it: the automation players' playing and cued events, the cut buffer.
TEST(OnAirButtons, PlayersAndTheCutBufferFollowALibraryChange) {
    Air a;
    a.carts({CartSpec("2001", 30.0), CartSpec("2002", 30.0), CartSpec("2003", 30.0)});
    a.s.appendCart("2001");
    a.s.appendCart("2002");
    a.s.appendCart("2003");
    a.screen.LoadStack();
    a.screen.clearOrCutClicked(true);
    a.screen.lineClicked(a.lineOfSlot(3));
    ASSERT_EQ(a.screen.cutBuffer().rows.DirNumber, a.s.dirOf("2003"));
    a.s.startAutomation();
    a.s.advance(500);
    ASSERT_EQ(a.players().playingDir(1), a.s.dirOf("2001"));
    ASSERT_EQ(a.players().cuedDir(2), a.s.dirOf("2002"));

    const auto path = a.s.addCart(CartSpec("1000", 5.0));
    auto entry = common::GetFilenameData(path, {});
    entry.Path = path.string();
    ASSERT_TRUE(
        a.s.program->changes->ZarviksUpdateDirectory(library::ChangeKind::New, true, entry));
    ASSERT_EQ(a.s.dirOf("1000"), 1) << "the new cart sorts first";
    EXPECT_EQ(a.players().playingDir(1), a.s.dirOf("2001"));
    EXPECT_EQ(a.players().cuedDir(2), a.s.dirOf("2002"));
    EXPECT_EQ(a.screen.cutBuffer().rows.DirNumber, a.s.dirOf("2003"));
    ASSERT_TRUE(a.runUntil([&] { return a.players().playingDir(2) != 0; }, 31000));
    EXPECT_FALSE(a.s.log->withMessage("Cart number: 2002 played in play list").empty());
}

// ---- the play-list view --------------------------------------------------------------------

// The view follows the list by a line at its end, pages by its step within the list, and
// paints the slots past the next free one red.
TEST(OnAirView, ScrollsFollowTheListAndStopAtItsEnds) {
    Air a;
    a.carts({CartSpec("1001", 10.0)});
    auto fill = [&](int n) {
        a.s.playList.ClearOnAirPlaylistWithoutMessage();
        for (int k = 0; k < n; ++k)
            a.s.appendCart("1001");
        a.screen.LoadStack();
    };
    fill(10);
    a.s.playList.setSchedulemark(6);
    a.screen.LoadStack();
    a.s.appendCart("1001");
    a.screen.LoadStack();
    EXPECT_EQ(a.s.playList.Schedulemark(), 7) << "an append moves the view down with it";
    a.s.playList.ScheduleDelete(11);
    a.screen.LoadStack();
    EXPECT_EQ(a.s.playList.Schedulemark(), 6) << "a delete moves it up";

    fill(30);
    a.screen.choosePageStep(20);
    a.screen.scrollDown();
    EXPECT_EQ(a.s.playList.Schedulemark(), 18);
    a.screen.scrollDown();
    EXPECT_EQ(a.s.playList.Schedulemark(), 26) << "DOWN stops with the last slot on line 5";
    a.screen.scrollDown();
    EXPECT_EQ(a.s.playList.Schedulemark(), 26) << "line 6 is past the list: no step";
    a.screen.choosePageStep(5);
    a.s.playList.setSchedulemark(3);
    a.screen.scrollUp();
    EXPECT_EQ(a.s.playList.Schedulemark(), -2);

    fill(0);
    EXPECT_EQ(a.s.playList.Schedulemark(), -2);
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(a.screen.line(k).number, k - 3);
        EXPECT_EQ(a.screen.line(k).play.caption, PlayCaption::List);
    }
    EXPECT_EQ(a.screen.line(4).play.colour, Paint::Default) << "slot 1 is the next free slot";
    EXPECT_EQ(a.screen.line(5).play.colour, Paint::Red);
    EXPECT_EQ(a.screen.line(6).play.colour, Paint::Red);
    EXPECT_EQ(a.screen.line(6).numberPanel, Paint::Red);

    // GoToEndOfStack: 0 or 1 events to the decks, 10 to slot 6.
    a.screen.GoToEndOfStack();
    EXPECT_EQ(a.s.playList.Schedulemark(), -2);
    fill(10);
    a.screen.GoToEndOfStack();
    EXPECT_EQ(a.s.playList.Schedulemark(), 6);
}

// What a slot line shows: slot 1 its extro and every other its intro; a note "NOTE" and its
// text; a cart missing from the library in white without a type colour.
TEST(OnAirView, SlotLinesShowTheirEvents) {
    Air a;
    a.carts({CartSpec("1001", 10.0).withIntro("02.5").withExtro("04.0")});
    a.s.appendCart("1001");
    a.s.appendCart("1001");
    a.s.appendNote("Read the weather");
    a.s.appendRow4("7777", "Missing cart", "00:30.0", false);
    // From -1 the view shows Play 2 and 3, then slots 1 to 4.
    a.s.playList.setSchedulemark(-1);
    a.screen.LoadStack();
    EXPECT_EQ(a.screen.line(3).number, 1);
    EXPECT_EQ(a.screen.line(3).introExtro, "04.0");
    EXPECT_EQ(a.screen.line(4).introExtro, "02.5");
    EXPECT_EQ(a.screen.line(3).typePicture, "M");
    EXPECT_EQ(a.screen.line(5).cart, "NOTE");
    EXPECT_EQ(a.screen.line(5).title, "Read the weather");
    EXPECT_EQ(a.screen.line(6).cart, "7777");
    EXPECT_EQ(a.screen.line(6).cartInk, 0xFFFFFFu);
    EXPECT_EQ(a.screen.line(6).timeInk, Paint::White);
    EXPECT_EQ(a.screen.line(1).play.caption, PlayCaption::Deck2);
}

// CLEAR LIST asks and empties the list, giving back the slots' notes; in a segue it asks
// nothing and leaves the list, and a source event a deck plays keeps its entry.
TEST(OnAirView, ClearListAsksExceptInASegueAndSparesWhatADeckHolds) {
    {
        Air a;
        a.carts({CartSpec("1001", 8.0)});
        a.s.appendRow4("SOURCE 5", "Network", "00:04.0");
        a.s.appendCart("1001");
        a.s.appendNote("a note");
        a.s.startAutomation();
        a.s.advance(200);
        const std::int32_t source = a.players().playingDir(1);
        ASSERT_NE(a.s.playList.entryOf(source), nullptr);
        // The source event plays in Play 1: CLEAR LIST empties the list but the deck's entry
        // stays, and the event ends as a source event.
        a.s.dialogs.answers.push_back(true);
        a.screen.clearPlayList();
        EXPECT_TRUE(a.s.dialogs.sawText("Do you want to CLEAR the Play List?"));
        EXPECT_EQ(a.s.playList.Schedulenumber(), 0);
        EXPECT_EQ(platform::trim(a.s.playList.entryOf(source)->Cart.str()), "SOURCE 5");
        EXPECT_EQ(a.s.playList.freeNotes(), a.s.playList.librarySize());
        ASSERT_TRUE(a.runUntil([&] { return a.players().playingDir(1) == 0; }, 6000));
        EXPECT_TRUE(a.s.log->withCode("SE ERROR").empty());
        EXPECT_EQ(a.s.playList.freeRow4Entries(), a.s.playList.librarySize());
    }
    {
        Air a;
        a.carts({CartSpec("1001", 8.0).withExtro("03.0"), CartSpec("1002", 8.0).withIntro("03.0"),
                 CartSpec("1003", 8.0)});
        a.s.appendCart("1001");
        a.s.appendCart("1002");
        a.s.appendCart("1003");
        a.s.startAutomation();
        ASSERT_TRUE(a.runUntil(
            [&] { return a.players().timerRunning(1) && a.players().timerRunning(2); }, 8000));
        const std::size_t asked = a.s.dialogs.shown.size();
        const int events = a.s.playList.Schedulenumber();
        ASSERT_GT(events, 0);
        a.screen.clearPlayList();
        EXPECT_EQ(a.s.dialogs.shown.size(), asked) << "in a segue nothing is asked";
        EXPECT_EQ(a.s.playList.Schedulenumber(), events);
    }
}

// ---- editing the list ----------------------------------------------------------------------

// Select a line and click another: the event moves; CUT takes a slot's event to PASTE it
// elsewhere; CUT and CLEAR of a selected line log it; a cut note is given back when CUT is
// disarmed before its paste.
TEST(OnAirEditing, MoveCutPasteAndClear) {
    Air a;
    a.carts(
        {CartSpec("1001"), CartSpec("1002"), CartSpec("1003"), CartSpec("1004"), CartSpec("1234")});
    for (const char* c : {"1001", "1002", "1003", "1004"})
        a.s.appendCart(c);
    a.screen.LoadStack();
    ASSERT_EQ(a.lineOfSlot(2), 5);
    // Lines 4..6 show slots 1..3; move slot 1 onto slot 3.
    a.screen.lineClicked(4);
    EXPECT_EQ(a.screen.line(4).info, Paint::Maroon);
    a.screen.lineClicked(6);
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1002", "1003", "1001", "1004"}));

    // CUT armed, then the line of slot 3: the event leaves, CUT shows PASTE; pasted at slot 1.
    a.screen.clearOrCutClicked(true);
    a.screen.lineClicked(a.lineOfSlot(3));
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1002", "1003", "1004"}));
    EXPECT_TRUE(a.screen.cutShowsPaste());
    a.screen.lineClicked(a.lineOfSlot(1));
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
    EXPECT_FALSE(a.screen.cutArmed());
    EXPECT_TRUE(a.screen.cutBuffer().empty());

    // CUT and CLEAR of a selected line log it.
    a.s.appendCart("1234");
    a.s.appendCart("1234");
    a.s.playList.setSchedulemark(1);
    a.screen.LoadStack();
    a.screen.lineClicked(a.lineOfSlot(5));
    a.screen.clearOrCutClicked(true);
    const auto cut = a.s.log->withCode("CUTEVENT");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].message, "Cut 1234 from air");
    EXPECT_EQ(cut[0].title, "The cartnumber: 1234 was CUT from the on air play list");
    a.screen.clearOrCutClicked(true); // disarmed: the library cart needs no giving back
    a.screen.lineClicked(a.lineOfSlot(5));
    a.screen.clearOrCutClicked(false);
    const auto cleared = a.s.log->withCode("CLREVENT");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].message, "Cleared 1234 from air");
    EXPECT_FALSE(a.screen.clearArmed());
    EXPECT_EQ(a.s.playList.Schedulenumber(), 4);

    // A note cut and never pasted goes back when CUT is disarmed; CLEAR of a note gives it back
    // and logs "NOTE".
    const int freeNotes = a.s.playList.freeNotes();
    a.s.appendNote("first note");
    a.s.appendNote("second note");
    a.screen.LoadStack();
    a.screen.clearOrCutClicked(true);
    a.screen.lineClicked(a.lineOfSlot(5));
    EXPECT_EQ(a.s.playList.freeNotes(), freeNotes - 2) << "the cut note waits in the buffer";
    a.screen.clearOrCutClicked(true);
    EXPECT_EQ(a.s.playList.freeNotes(), freeNotes - 1);
    a.screen.lineClicked(a.lineOfSlot(5));
    a.screen.clearOrCutClicked(false);
    EXPECT_EQ(a.s.playList.freeNotes(), freeNotes);
    EXPECT_EQ(a.s.log->withCode("CLREVENT").back().message, "Cleared NOTE from air");
}

// A paste into a full list is refused and the cut event waits for another place.
TEST(OnAirEditing, APasteIntoAFullListKeepsTheCutEvent) {
    Air a;
    a.carts({CartSpec("1001"), CartSpec("1002")});
    a.s.appendNote("cut me");
    for (int k = 0; k < 499; ++k)
        a.s.appendCart("1001");
    a.screen.LoadStack();
    a.screen.clearOrCutClicked(true);
    a.screen.lineClicked(a.lineOfSlot(1));
    ASSERT_EQ(a.s.playList.Schedulenumber(), 499);
    a.s.appendCart("1002");
    a.screen.lineClicked(a.lineOfSlot(1));
    EXPECT_TRUE(a.s.dialogs.sawText(playback::PlayList::kNoSlotMessage));
    EXPECT_EQ(a.s.playList.Schedule(500).DirNumber, a.s.dirOf("1002")) << "slot 500 stays";
    EXPECT_FALSE(a.screen.cutBuffer().empty());
    EXPECT_TRUE(a.screen.cutShowsPaste());
    a.s.playList.ScheduleDelete(500);
    a.screen.LoadStack();
    a.screen.lineClicked(a.lineOfSlot(1));
    EXPECT_EQ(a.s.playList.cartNumberOf(a.s.playList.Schedule(1).DirNumber), "NOTE");
    EXPECT_EQ(*a.s.playList.noteOf(a.s.playList.Schedule(1).DirNumber), "cut me");
}

// The cart display's cart goes in before a timed event untimed; the timed event stays timed.
TEST(OnAirEditing, AnInsertFromTheCartDisplayIsUntimed) {
    Air a;
    a.carts({CartSpec("1001"), CartSpec("1002")});
    a.s.appendCart("1001");
    a.s.setTimed(1, 360000);
    a.screen.LoadStack();
    a.display("1002");
    a.screen.cartDisplayClicked();
    EXPECT_TRUE(a.screen.cartDisplaySelected());
    a.screen.lineClicked(a.lineOfSlot(1));
    ASSERT_EQ(a.slotCarts(), (std::vector<std::string>{"1002", "1001"}));
    EXPECT_EQ(a.s.playList.Schedule(1).Timd, 0);
    EXPECT_EQ(a.s.playList.ScheduleLogTime(1), "");
    EXPECT_EQ(a.s.playList.Schedule(2).Timd, 1);
    EXPECT_EQ(a.s.playList.Schedule(2).TimedTime, 360000);
    EXPECT_FALSE(a.screen.cartDisplaySelected());
}

// A click on the cart display with a line selected puts its cart on the line, unless the list
// may not take it (500 events in play-list mode, a break outside it): then the display is
// selected, without a word, and the line stays selected for a wall row's click.
TEST(OnAirEditing, ACartDisplayClickTheListRefusesSelectsTheDisplay) {
    struct Case {
        const char* name;
        bool playListMode;
        int events;
        const char* displayed;
        bool inserted;
    };
    const Case cases[] = {
        {"a list with room", true, 499, "1002", true},
        {"a full list", true, 500, "1002", false},
        {"a break in a cart-machine line", false, 0, "BREAK", false},
        {"a cart in a cart-machine line", false, 0, "1002", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Air a;
        a.carts({CartSpec("1001"), CartSpec("1002")});
        for (int k = 0; k < c.events; ++k)
            a.s.appendCart("1001");
        a.screen.chooseMode(c.playListMode);
        a.screen.LoadStack();
        a.screen.lineClicked(4);
        ASSERT_EQ(a.screen.Selectedplay(), 4);
        a.display(c.displayed);
        a.screen.cartDisplayClicked();
        EXPECT_EQ(a.screen.cartDisplaySelected(), !c.inserted);
        EXPECT_EQ(a.screen.Selectedplay(), c.inserted ? 0 : 4);
        EXPECT_EQ(a.screen.line(4).cart == c.displayed, c.inserted);
        EXPECT_TRUE(a.s.dialogs.texts().empty());
        if (c.playListMode) {
            EXPECT_EQ(a.s.playList.Schedulenumber(),
                      std::min(c.events + (c.inserted ? 1 : 0), playback::PlayList::kSlots));
        }
    }
}

// "Check Schedule" removes the carts that fail the check, says how many in the right number,
// and leaves notes and events that are no library cart alone.
TEST(OnAirEditing, CheckScheduleRemovesFailingCartsOnly) {
    Air a;
    a.carts({CartSpec("1001"), CartSpec("1002"), CartSpec("1003"), CartSpec("1004")});
    for (const char* c : {"1001", "1002", "1003", "1004"})
        a.s.appendCart(c);
    a.s.appendNote("keep me");
    a.s.appendRow4("SOURCE 5", "Network", "00:30.0");
    for (const char* c : {"1001", "1002", "1003"})
        std::filesystem::remove(a.s.directory[a.s.dirOf(c)].Path.str());
    a.screen.checkSchedule();
    EXPECT_TRUE(a.s.dialogs.sawText("There were 3 carts removed"));
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1004", "NOTE", "SOURCE 5"}));
    std::filesystem::remove(a.s.directory[a.s.dirOf("1004")].Path.str());
    a.screen.checkSchedule();
    EXPECT_TRUE(a.s.dialogs.sawText("There was 1 cart removed"));
    a.screen.checkSchedule();
    EXPECT_TRUE(a.s.dialogs.sawText("There were 0 carts removed"));
}

// A cart sent into a deck is checked before its slot goes: a failing one stays in the list.
TEST(OnAirEditing, AFailingLoadEventKeepsTheSlot) {
    Air a;
    a.carts({CartSpec("1001", 30.0), CartSpec("1002", 30.0), CartSpec("1003", 30.0),
             CartSpec("1004", 30.0)});
    for (const char* c : {"1001", "1002", "1003", "1004"})
        a.s.appendCart(c);
    a.s.startAutomation();
    a.s.advance(500);
    // Play 1 plays 1001, Play 2 has 1002 cued; Play 3's and the slots' lines follow.
    ASSERT_EQ(a.screen.line(2).play.caption, PlayCaption::Deck2);
    std::filesystem::remove(a.s.directory[a.s.dirOf("1004")].Path.str());
    const int line = a.lineOfSlot(2);
    ASSERT_EQ(a.screen.line(line).cart, "1004");
    a.screen.lineClicked(line);
    a.screen.lineClicked(2);
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1003", "1004"}));
    EXPECT_EQ(a.s.engine->LoadSchedule(2), a.s.dirOf("1002"));
    EXPECT_EQ(a.s.engine->eventsClearedCount(), 1);
    // A cart that passes is cued in Play 2; the event cued there goes back to the list.
    a.screen.lineClicked(a.lineOfSlot(1));
    a.screen.lineClicked(2);
    EXPECT_EQ(a.s.engine->LoadSchedule(2), a.s.dirOf("1003"));
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1002", "1004"}));
}

// "Load to List": a source chosen goes in at the selected line; without a chosen source nothing
// is made (never a "SOURCE-1" event); without a selected line the operator is told.
TEST(OnAirEditing, LoadToListNeedsASourceAndALine) {
    Air a;
    a.carts({CartSpec("1001")});
    a.s.appendCart("1001");
    a.screen.LoadStack();
    EXPECT_FALSE(a.screen.loadSourceToList(5));
    EXPECT_TRUE(a.s.dialogs.sawText(OnAirScreen::kNoLineMessage));
    a.screen.lineClicked(a.lineOfSlot(1));
    EXPECT_FALSE(a.screen.loadSourceToList(std::nullopt));
    EXPECT_EQ(a.s.playList.Schedulenumber(), 1);
    EXPECT_EQ(a.screen.Selectedplay(), a.lineOfSlot(1)) << "the line waits for a source";
    EXPECT_TRUE(a.screen.loadSourceToList(5));
    ASSERT_EQ(a.slotCarts(), (std::vector<std::string>{"SOURCE05", "1001"}));
    EXPECT_TRUE(a.s.playList.isSpecialEntry(a.s.playList.Schedule(1).DirNumber));
    EXPECT_EQ(a.s.playList.entryOf(a.s.playList.Schedule(1).DirNumber)->Runtime.str(), "59:59.9");
}

// ---- the list's rows -------------------------------------------------------------------------

// A row's cart goes into the list at a selected line ("ADDEVENT"); a row starts in the first
// free player ("began play", scope "ALL"); a fourth row finds no player; a paused row resumes
// without a second log line; "CUE>" previews a 4-second row whole.
TEST(OnAirWall, RowsInsertStartPauseAndCue) {
    Air a;
    a.carts({CartSpec("1234", 20.0), CartSpec("2001", 20.0), CartSpec("2002", 20.0),
             CartSpec("2003", 20.0), CartSpec("4004", 4.0)});
    for (const auto& [r, c] : std::vector<std::pair<int, std::string>>{
             {1, "1234"}, {2, "2001"}, {3, "2002"}, {4, "2003"}, {5, "4004"}})
        a.row(r, c);
    a.screen.LoadStack();
    a.screen.lineClicked(a.lineOfSlot(1));
    a.screen.rowClicked(1);
    EXPECT_EQ(a.slotCarts(), (std::vector<std::string>{"1234"}));
    const auto added = a.s.log->withCode("ADDEVENT");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].title, "Added 1234 to air");
    EXPECT_EQ(added[0].message, "The cart number: 1234 was added to the on air play list");

    a.screen.rowClicked(1);
    const auto began = a.s.log->withMessage("The cart number: 1234 began play");
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].scope, "ALL");
    EXPECT_EQ(began[0].type, "");
    EXPECT_EQ(a.screen.row(1).player, 1);
    a.screen.rowClicked(2);
    a.screen.rowClicked(3);
    EXPECT_EQ(a.screen.row(2).player, 2);
    EXPECT_EQ(a.screen.row(3).player, 3);
    EXPECT_EQ(a.screen.heldRows(), 3);
    a.screen.rowClicked(4);
    EXPECT_FALSE(a.screen.row(4).playing) << "a fourth row finds no player";

    // Play 2 paused on its row, then resumed there without a new log line.
    a.s.advance(2000);
    a.screen.togglePause();
    a.screen.rowClicked(2);
    EXPECT_TRUE(a.screen.row(2).paused);
    EXPECT_EQ(a.screen.indicator(2), Indicator::Paused);
    EXPECT_EQ(a.screen.heldRows(), 3);
    a.s.advance(1000);
    a.screen.rowClicked(2);
    EXPECT_TRUE(a.screen.row(2).playing);
    EXPECT_EQ(a.screen.indicator(2), Indicator::Running);
    EXPECT_EQ(a.s.log->withMessage("The cart number: 2001 began play").size(), 1u);
    EXPECT_NEAR(static_cast<double>(a.decks().positionMs(2)), 2000.0, 150.0);

    // Play 3 stopped; "CUE>" then previews the 4-second row whole.
    a.screen.rowClicked(3);
    EXPECT_EQ(a.screen.heldRows(), 2);
    a.screen.operateButton(OnAirScreen::kPreviewLast);
    a.screen.rowClicked(5);
    EXPECT_EQ(a.players().preview().previewTenths, 40);
    EXPECT_TRUE(a.screen.cueSource().isRow(5));
    ASSERT_TRUE(a.runUntil([&] { return !a.players().timerRunning(3); }, 6000));
    EXPECT_FALSE(a.screen.row(5).playing);
    EXPECT_TRUE(a.s.log->withMessage("The cart number: 4004 began play").empty());
}

// With automation on a row starts only in Play 3 (or as a preview).
TEST(OnAirWall, AutomationLeavesRowsOnlyPlayThree) {
    Air a;
    a.carts({CartSpec("1001", 30.0), CartSpec("1002", 30.0), CartSpec("2001", 10.0),
             CartSpec("2002", 10.0)});
    a.s.appendCart("1001");
    a.s.appendCart("1002");
    a.row(1, "2001");
    a.row(2, "2002");
    a.s.startAutomation();
    a.s.advance(500);
    a.screen.rowClicked(1);
    EXPECT_EQ(a.screen.row(1).player, 3);
    a.screen.rowClicked(2);
    EXPECT_FALSE(a.screen.row(2).playing) << "Play 1 and 2 are automation's";
}

// Automation started while a wall row plays by hand in Play 1: the cart becomes Play 1's
// automation event, the row lets it go, and at its end automation goes on with the list.
TEST(OnAirWall, AutomationTakesOverARowPlayingInPlayOne) {
    Air a;
    a.carts({CartSpec("2001", 4.0), CartSpec("1001", 20.0), CartSpec("1002", 20.0)});
    a.row(1, "2001");
    a.screen.rowClicked(1);
    ASSERT_EQ(a.screen.row(1).player, 1);
    a.s.appendCart("1001");
    a.s.appendCart("1002");
    a.s.advance(1000);
    a.s.startAutomation();
    EXPECT_EQ(a.players().playingDir(1), a.s.dirOf("2001"));
    EXPECT_FALSE(a.screen.row(1).playing);
    EXPECT_EQ(a.screen.heldRows(), 0);
    EXPECT_EQ(a.screen.player(1).heldRow, 0);
    EXPECT_EQ(a.players().cuedDir(2), a.s.dirOf("1001"));
    // At its end Play 2 takes the air with the list's first event.
    ASSERT_TRUE(a.runUntil([&] { return a.players().playingDir(2) != 0; }, 5000));
    EXPECT_EQ(a.players().playingDir(2), a.s.dirOf("1001"));
}

// ---- the level controls ---------------------------------------------------------------------

// The fade counts down "Fading: 5 secs" to 1 and lets automation go on after 4000 ms; with
// both decks on the air it refuses.
TEST(OnAirLevels, TheFadeCountsDownAndGoesOn) {
    Air a;
    a.carts({CartSpec("1001", 30.0), CartSpec("1002", 30.0).withExtro("05.0"),
             CartSpec("1003", 30.0).withIntro("05.0")});
    a.s.appendCart("1001");
    a.s.appendCart("1002");
    a.s.appendCart("1003");
    a.s.startAutomation();
    a.s.advance(2000);
    a.levels().startFade();
    EXPECT_EQ(a.levels().fadeText(), "Fading: 5 secs");
    EXPECT_TRUE(a.levels().fadePanelShown());
    std::vector<std::string> texts{a.levels().fadeText()};
    for (int t = 0; t < 39; ++t) {
        a.s.advance(100);
        if (texts.empty() || texts.back() != a.levels().fadeText())
            texts.push_back(a.levels().fadeText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Fading: 5 secs", "Fading: 4 secs", "Fading: 3 secs",
                                               "Fading: 2 secs", "Fading: 1 secs"}));
    EXPECT_EQ(a.players().playingDir(1), a.s.dirOf("1001"));
    a.s.advance(200);
    EXPECT_FALSE(a.levels().fadePanelShown());
    EXPECT_EQ(a.players().playingDir(2), a.s.dirOf("1002")) << "the go-next started Play 2";
    EXPECT_EQ(a.players().playingDir(1), 0);

    // Both decks on the air (the segue of 1002's extro into 1003's intro): no fade.
    ASSERT_TRUE(a.runUntil(
        [&] { return a.players().timerRunning(1) && a.players().timerRunning(2); }, 40000));
    a.levels().startFade();
    EXPECT_TRUE(a.s.dialogs.sawText(playback::PlayerLevels::kTwoDecksMessage));
    EXPECT_FALSE(a.levels().fading(1));
    EXPECT_FALSE(a.levels().fading(2));
}

// A fade started 2.5 s before its event's end ends with the file; by the fade's end 4 s after
// its start the deck plays its next event (the other deck's event was short), and the fade
// leaves it alone: it plays whole and at full level. A go-next set for the faded event would
// end it at once.
TEST(OnAirLevels, AFadeNearTheEndLeavesTheDecksNextEventAlone) {
    // The times below are the carts' run times with the stored delays: a station that never tests
    // for the console (its marker), not the PC-only set-up's earlier starts.
    StationScenario::Options options;
    options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
    Air a(options);
    a.carts({CartSpec("1001", 6.0).withFrequency(440), CartSpec("1002", 1.0).withFrequency(550),
             CartSpec("1003", 6.0).withFrequency(660), CartSpec("1004", 6.0)});
    for (const char* c : {"1001", "1002", "1003", "1004"})
        a.s.appendCart(c);
    a.s.startAutomation();
    a.s.advance(3500);
    a.levels().startFade();
    a.s.advance(11000);
    auto started = [&](const char* cart) {
        const auto p =
            a.s.log->withMessage(std::string("Cart number: ") + cart + " played in play list");
        EXPECT_EQ(p.size(), 1u) << cart;
        return p.empty() ? 0.0 : static_cast<double>(p[0].atMs);
    };
    // 1001 faded to its end at 6 s; 1002 in Play 2 for 1 s; 1003 in Play 1 from 7 s, still on
    // the air when the fade ends at 7.5 s, for its whole 6 s.
    const double t2 = started("1002");
    const double t3 = started("1003");
    const double t4 = started("1004");
    EXPECT_NEAR(t3 - t2, 1000.0, 150.0);
    EXPECT_NEAR(t4 - t3, 6000.0, 150.0);
    EXPECT_FALSE(a.levels().fadePanelShown());
    const auto w = testsupport::readWav(a.s.programFile);
    ASSERT_TRUE(w.ok);
    // 1001 fades out; 1003 (7 s to 13 s) plays at full level.
    EXPECT_LT(w.peak(static_cast<long long>(5.6 * 44100), static_cast<long long>(5.9 * 44100)),
              0.15f);
    EXPECT_GT(w.peak(static_cast<long long>(8.0 * 44100), static_cast<long long>(8.5 * 44100)),
              0.45f);
    EXPECT_GT(w.peak(static_cast<long long>(12.0 * 44100), static_cast<long long>(12.5 * 44100)),
              0.45f);
    EXPECT_TRUE(w.quietSpans(0.0, 13.0, 0.2).empty());
}

// The knobs' tables: a deck knob at the bottom of its travel gives 320 (never 0); the master
// knob 8000 at its middle and 0 from 91 on; positions outside the travel do nothing.
TEST(OnAirLevels, KnobAndPitchTables) {
    using playback::PlayerLevels;
    const struct {
        int percent;
        int deck;
        int master;
    } knobs[] = {
        {0, 32000, 32000}, {50, 16000, 8000}, {90, 3200, 320}, {91, 2880, 0}, {99, 320, 0}};
    for (const auto& k : knobs) {
        EXPECT_EQ(PlayerLevels::deckVolumeAt(k.percent), k.deck) << k.percent;
        EXPECT_EQ(PlayerLevels::masterVolumeAt(k.percent), k.master) << k.percent;
    }
    const playback::FaderTravel travel{100, 150, 50};
    EXPECT_EQ(PlayerLevels::travelPercent(199, travel), 99);
    EXPECT_EQ(PlayerLevels::travelPercent(150, travel), 50);
    EXPECT_FALSE(PlayerLevels::travelPercent(100, travel).has_value());
    EXPECT_FALSE(PlayerLevels::travelPercent(200, travel).has_value());

    const struct {
        std::int64_t lengthMs;
        std::int32_t runtime;
        double pitch;
    } pitches[] = {
        {210000, 2000, 4.0},  // 3:30.0 listed as 3:20.0: 4.76 limited to 4
        {200000, 2100, -4.0}, // the other way round: -5 limited to -4
        {204000, 2000, 100.0 * 40 / 2040},
        {200000, 2000, 0.0},
        {0, 2000, 0.0},    // no file
        {200000, 0, 0.0},  // no runtime
        {200000, -1, 0.0}, // an unreadable runtime
    };
    for (const auto& p : pitches)
        EXPECT_DOUBLE_EQ(PlayerLevels::pitchPercentFor(p.lengthMs, p.runtime), p.pitch)
            << p.lengthMs << " " << p.runtime;
}

// A muted deck stays silent when the master fader moves and comes back at the master's level.
TEST(OnAirLevels, AMutedDeckStaysSilentUnderTheMasterFader) {
    Air a;
    a.carts({CartSpec("1001")});
    a.levels().toggleDeckMute(2);
    EXPECT_EQ(a.decks().volume(2), 0);
    a.levels().setMasterFader(50);
    EXPECT_EQ(a.decks().volume(1), 8000);
    EXPECT_EQ(a.decks().volume(2), 0);
    a.levels().toggleDeckMute(2);
    EXPECT_EQ(a.decks().volume(2), 8000);
}

// The mute closure switches the program off (or to source 16 with the emergency switch file)
// with its REMOTE line; the un-mute sets the master to 16384 and sends the source again.
TEST(OnAirLevels, TheRemoteMuteSwitchesAndLogs) {
    for (const bool emergency : {false, true}) {
        SCOPED_TRACE(emergency ? "emergency switch" : "switcher off");
        Air a(withUnit());
        a.carts({CartSpec("1001")});
        ASSERT_TRUE(a.runUntil([&] { return a.s.link->corvexPresent(); }, 10000));
        a.s.advance(4000);
        if (emergency)
            testsupport::TempDataRoot::writeFile(
                a.s.dataRoot() / "KestraneSetup" / "Emergency Switch.txt", "");
        a.s.link->SetPgmSwitcher(3);
        a.s.advance(100);
        const std::size_t before = a.s.unit->commands().size();
        a.s.unit->send("CL=720"); // bank 7, input 6: receive-logic pin 6
        a.s.advance(300);
        const auto sent = a.s.unit->commandTexts(before);
        const std::string expected = emergency ? "!PG 16!" : "!PG 00!";
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end());
        const auto muted = a.s.log->withCode("REMOTE");
        ASSERT_FALSE(muted.empty());
        EXPECT_EQ(muted.back().title, "mute current program");
        EXPECT_EQ(muted.back().scope, "All");
        EXPECT_EQ(muted.back().message,
                  emergency ? "A closure was received to Mute Program and activate source "
                              "channel 16 to program output (Rec Logic Pin 6)"
                            : "A closure was received to Mute Program and the source switcher "
                              "was turned off (Rec Logic Pin 6)");
        EXPECT_TRUE(a.levels().programMuted());
        EXPECT_EQ(a.decks().masterVolume(), 0);

        const std::size_t beforeUnmute = a.s.unit->commands().size();
        a.s.unit->send("CL=740"); // input 7: pin 7
        a.s.advance(300);
        EXPECT_FALSE(a.levels().programMuted());
        EXPECT_EQ(a.decks().masterVolume(), 16384);
        const auto resent = a.s.unit->commandTexts(beforeUnmute);
        EXPECT_NE(std::find(resent.begin(), resent.end(), "!PG 03!"), resent.end());
        EXPECT_EQ(a.s.log->withCode("REMOTE").back().message,
                  "A closure was received to UN-mute Program and return to normal operation "
                  "(Rec Logic Pin 7)");
    }
}
