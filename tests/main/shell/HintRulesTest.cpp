/*
 * Checks how a control's name and a snapshot of the screen become the help text under the mouse,
 * and how that text reaches the window caption. hintFor reads only the HintScreen it is handed and
 * has two ways to show nothing new: no value leaves the present hint, an empty string clears it.
 * HintLine then keeps the chosen hint, lets a status text take its place for a limited number of
 * ticks, and builds the caption on each tick. The hint tests start from working(), where the
 * shared hints are open, and change the fields they are about.
 */
#include "main/shell/HintRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrane::shell;

namespace {

// A screen on which the shared hints work: help checked, controls usable, library loaded.
HintScreen working() {
    HintScreen s;
    s.help = CheckState::Checked;
    s.panelsEnabled = true;
    s.dirLoaded = true;
    s.jinglesFile = "/data/KestraneSetup/KestraneJingles.kst";
    s.libraryDir = "/data/Library";
    for (auto& p : s.players)
        p.caption = "PLAY";
    return s;
}

// Turns "no value" into a visible marker, so a test can tell a hint left alone from one cleared to
// an empty text.
std::string hint(std::string_view control, const HintScreen& s) {
    return hintFor(control, s).value_or("<unchanged>");
}

TEST(HintRules, SharedHintsWaitForTheHelpModeTheControlsAndTheFirstLoad) {
    HintScreen s = working();
    // Proves that the hint shows while every gate is open, so its loss in the loop is due to the
    // one gate closed there.
    ASSERT_EQ(hint("pnl4List", s), "Jingles loaded from: /data/KestraneSetup/KestraneJingles.kst");
    const struct {
        const char* gate;
        // A lambda without captures converts to a plain function pointer, which lets each row
        // carry its own change to the screen.
        void (*close)(HintScreen&);
    } gates[] = {
        {"help grayed", [](HintScreen& x) { x.help = CheckState::Grayed; }},
        {"help unchecked", [](HintScreen& x) { x.help = CheckState::Unchecked; }},
        {"controls locked", [](HintScreen& x) { x.panelsEnabled = false; }},
        {"before the first clock tick", [](HintScreen& x) { x.dirLoaded = false; }},
        {"a play handler busy in list mode",
         [](HintScreen& x) {
             x.playClickBusy = true;
             x.manualList = true;
         }},
    };
    for (const auto& g : gates) {
        // A fresh copy for each round keeps one closed gate from hiding the effect of the next.
        HintScreen closed = working();
        g.close(closed);
        EXPECT_EQ(hint("pnl4List", closed), "<unchanged>") << g.gate;
        EXPECT_EQ(hint("pnlPlay1", closed), "<unchanged>") << g.gate;
        // Controls with a hint of their own explain themselves in every mode.
        EXPECT_EQ(hint("pnlClock", closed), "displays Time of Day clock") << g.gate;
        EXPECT_EQ(hint("newlooktimepnl", closed),
                  "click to change between 12 hour and 24 hour clock formats")
            << g.gate;
    }
    // A busy play handler while Play 3's colour shows does not hold the hints back.
    s.playClickBusy = true;
    s.play3ColourShown = true;
    EXPECT_NE(hint("pnl4List", s), "<unchanged>");
}

TEST(HintRules, PlayerPanelsExplainWhatAClickDoes) {
    HintScreen s = working();
    // The rows share one screen, so each sets all three fields and nothing carries over. "PLAY"
    // depends on whether a cart is shown, "STOP" on pauseGrey; the last two captions are a playing
    // player's name and a time.
    const struct {
        const char* caption;
        bool cartShown;
        bool pauseGrey;
        const char* text;
    } cases[] = {
        {"PLAY", false, false, "Click or hold down to PLAY (YOU HAVE TO LOAD A CART)"},
        {"PLAY", true, false, "Click or hold down to PLAY"},
        {"PAUSED", true, false, "Click to continue PLAY"},
        {"STOP", true, false, "Click to STOP"},
        {"STOP", true, true, "Click to PAUSE"},
        {"PLAY   2", true, false, "Displays what is Playing in PLAY   2"},
        {"10:04:30.0", true, false, "Displays the Time this Cart is going to PLAY"},
    };
    for (const auto& c : cases) {
        // Control names count players from 1 and the array from 0, so pnlPlay3 reads players[2].
        s.players[2].caption = c.caption;
        s.players[2].cartShown = c.cartShown;
        s.pauseGrey = c.pauseGrey;
        EXPECT_EQ(hint("pnlPlay3", s), c.text) << c.caption;
    }
}

TEST(HintRules, ThePartsOfAPlayerNameWhatTheyShow) {
    HintScreen s = working();
    PlayerFace& face = s.players[0];
    face.cartShown = true;
    face.slotType = "M";
    const std::string info = "Displays the information for the Cart (Click to select and deselect)";
    const struct {
        const char* control;
        std::string text;
    } cases[] = {
        {"pnlPlay1Info", info},
        {"lblCart1", info + "     :     The CART NUMBER"},
        {"lblTime1", info + "     :     The RUNTIME"},
        {"lblTitle1", info + "     :     The TITLE"},
        {"lblText1", info + "     :     The TEXT"},
        {"imgCart_Type1", info + "     :     The Cart Type is M (MUSIC)"},
        {"lblCartRot1", info + "     :     The cart will use Cart Rotation"},
        {"pnlListNumber1", info + "     :     The Place in the Schedule"},
        {"lblTagText1", "Click to display the Tagged Text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hint(c.control, s), c.text) << c.control;
    // An empty type gets a wording of its own instead of an empty place before the brackets.
    face.slotType = "";
    EXPECT_EQ(hint("imgCart_Type1", s), info + "     :     The Cart Type is empty");
    // Without a cart the column's addition falls away and only the general text remains.
    face.cartShown = false;
    EXPECT_EQ(hint("lblCart1", s), info);
    // A navy info panel: the panel's colour tells whose playing it shows.
    face.infoNavy = true;
    face.caption = "PLAY   1";
    face.colourOf = 0;
    EXPECT_EQ(hint("lblTitle1", s), "Displays what is Playing in PLAY   1");
    // Only colourOf changes; the caption still says player 1. At 0 the hint repeated the caption,
    // now it names player 2, with two spaces where the caption has three.
    face.colourOf = 2;
    EXPECT_EQ(hint("lblTitle1", s), "Displays what is Playing in PLAY  2");
}

TEST(HintRules, ListRowsNameTheOrderAndTheirColumns) {
    HintScreen s = working();
    s.sort = ListSort::Title;
    EXPECT_EQ(hint("pnl7List", s), "Directory arranged by Title");
    // A column label adds what it shows only while its row holds a cart.
    EXPECT_EQ(hint("Label7", s), "Directory arranged by Title");
    // Index 6 is row 7. The label numbers run in columns of 30: for this row 7 is the cart number,
    // 37 the runtime, 67 the title and 97 the text.
    s.rowHasCart[6] = true;
    EXPECT_EQ(hint("Label7", s), "Directory arranged by Title     :     The CART NUMBER");
    EXPECT_EQ(hint("Label67", s), "Directory arranged by Title     :     The TITLE");
    EXPECT_EQ(hint("Label37", s), "Directory arranged by Title     :     The RUNTIME");
    EXPECT_EQ(hint("Label97", s), "Directory arranged by Title     :     The TEXT");
    s.sort = ListSort::Time;
    EXPECT_EQ(hint("pnl30List", s), "Directory arranged by Runtime");
    EXPECT_EQ(hint("pnl12ListCopy", s).substr(0, 29), "A Copy of the Jingles Banks w");
}

TEST(HintRules, KeysHoursAndButtonsFollowTheScreen) {
    HintScreen s = working();
    EXPECT_EQ(hint("lblQ", s), "Enter Q into your search input");
    s.lowerCaseKeys = true;
    EXPECT_EQ(hint("lblQ", s), "Enter q into your search input");
    // lowerCaseKeys is still set here; a figure has no lower case, so its hint stays the same.
    EXPECT_EQ(hint("lbl7", s), "Enter 7 into your search input");
    EXPECT_EQ(hint("pnl11PM", s), "Select the hour you want to save to or open from");
    // With the day selector showing, the hour's hint is cleared and not merely left as it was.
    s.daySelectorVisible = true;
    EXPECT_EQ(hint("pnl11PM", s), "");
    EXPECT_EQ(hint("pnlPlay4Ind", s), "Displays which PLAY you can send the Cart to");
    s.automationOn = true;
    EXPECT_EQ(hint("pnlPlay4Ind", s), "");
    EXPECT_EQ(hint("pnlSearch", s).substr(0, 22), "Displays Search Input ");
    // The search hint depends on the sort order, so the same control that answered just above now
    // clears the hint. The order stays at Time for the rest of the test.
    s.sort = ListSort::Time;
    EXPECT_EQ(hint("pnlSearch", s), "") << "no hint while the TIME search is active";
    EXPECT_EQ(hint("pnlDirectoryPath", s), "Directory Path: /data/Library");
    EXPECT_EQ(hint("lblTimeDirectory", s),
              "Click here to select and deselect this cart (F5)     :     The RUNTIME");
    // Both arrow hints take backView into their text as it stands, capitals included.
    s.backView = "JINGLES";
    EXPECT_EQ(hint("imgForwardJinglesRed", s),
              "Move FORWARD in the Directory arranged by JINGLES (F2)");
    s.backView = "TITLE";
    EXPECT_EQ(hint("imgBackJinglesTeal", s), "Move BACK in the TITLE");
    // A control without a text of its own clears the hint; a look-only one leaves it.
    EXPECT_EQ(hint("someUnknownPanel", s), "");
    EXPECT_EQ(hint("MAINMENUPNL", s), "<unchanged>");
    EXPECT_EQ(hint("pnlDateTime", s), "");
}

TEST(HintRules, OwnHandlersFollowTheirState) {
    HintScreen s = working();
    // With help off the shared hints are silent, so each text below comes from a control's own
    // hint.
    s.help = CheckState::Unchecked;
    EXPECT_EQ(hint("airpnlbtn", s), "go to On Air screen");
    EXPECT_EQ(hint("exitpnlbtn", s), "go to Library screen");
    EXPECT_EQ(hint("pgpnl", s), "Program switcher: switcher is Off. Click to change the switcher");
    s.switcherState = "03";
    // The channel name is cut to 20 characters before the word channel is added: "Network
    // satellite feed channel" becomes "Network satellite fe".
    s.switcherChannel = "Network satellite feed channel";
    EXPECT_EQ(hint("pgpnl", s),
              "Program switcher: Network satellite fe channel. Click to change the switcher");
    EXPECT_EQ(hint("Label495", s), "click to open the main Menu");
    s.schedulingPc = true;
    s.menuLabelCaption = "LOGS";
    EXPECT_EQ(hint("Label495", s), "click to go to the LOGS screen");
    // Ticks are tenths of a second and the division drops the rest: 87 gives 8 secs, not 9.
    s.libraryCheckTicksLeft = 87;
    EXPECT_EQ(hint("PL5", s),
              "Aqua when updating the Directory. Click to force an immediate update. (8 secs)");
}

TEST(HintLine, TheCaptionCarriesTheHintOnOneLine) {
    HintLine line;
    // The line break is removed without a space in its place, so the two words run together.
    line.setHint("first\r\nsecond");
    EXPECT_EQ(line.tick("Kestrane-Ombrix", 0),
              "Kestrane-Ombrix                  Help: firstsecond");
    EXPECT_EQ(line.hintText(), "firstsecond") << "the variable loses its line breaks";
    // The library-check hint counts down with each tick.
    line.setHint(libraryCheckHint(150));
    EXPECT_NE(line.tick("K", 120).find("(12 secs)"), std::string::npos);
    EXPECT_NE(line.tick("K", 90).find("(9 secs)"), std::string::npos);
}

TEST(HintLine, AStatusTextShowsOnTwentyNineTicks) {
    HintLine line;
    line.setHint("the hint");
    line.setStatusText("Corvex found on COM3");
    int shown = 0;
    // 40 ticks run well past the expected 29, so the count catches a text that stays too long as
    // well as one that goes too soon.
    for (int tick = 0; tick < 40; ++tick)
        shown += line.tick("K", 0).ends_with("Corvex found on COM3");
    EXPECT_EQ(shown, 29);
    EXPECT_TRUE(line.statusText().empty());
    EXPECT_TRUE(line.tick("K", 0).ends_with("Help: the hint"));

    // A different text restarts the count.
    line.setStatusText("first");
    // 20 ticks leave "first" with 9 still to show. If the count were not restarted, "second" would
    // appear 9 times instead of 29.
    for (int tick = 0; tick < 20; ++tick)
        line.tick("K", 0);
    line.setStatusText("second");
    shown = 0;
    for (int tick = 0; tick < 40; ++tick)
        shown += line.tick("K", 0).ends_with("second");
    EXPECT_EQ(shown, 29);
}

} // namespace
