// The on-air screen's areas on the demo station a new user starts with, at 1024 x 768 and
// 1920 x 1080, clicked through the main window's hit-testing as an operator clicks them: the
// search controls in the bottom strip, the stack's OPTIONS side, the play list saved and loaded
// through its file, the clock's figures, the LOGS view, and the layout of the bottom strip and
// the cart wall.

#include "common/TimeText.h"
#include "main/links/EventLogService.h"
#include "main/links/windows/FtpClientWindow.h"
#include "main/links/windows/HttpClientWindow.h"
#include "main/playback/PlayListFiles.h"
#include "main/recording/windows/RecorderWindow.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace kestrane;
using testsupport::click;
using testsupport::MainWindowFrame;
namespace fs = std::filesystem;

namespace {

class OnAirAreasTest : public ::testing::TestWithParam<QSize> {
protected:
    testsupport::OwnApplication app_;
};

// "1024x768" for the screenshots' names.
std::string sizeName(QSize s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// The demo station started and shown on a screen of `size`, the manual's help panel (a new
// station opens with it over the list) closed.
struct Station : MainWindowFrame {
    explicit Station(QSize size) : MainWindowFrame(size, true) {
        startUp();
        testsupport::showAtScreenSize(*window);
        if (!find("pnlHelp")->isHidden())
            click(find("lblHelp"));
        EXPECT_TRUE(find("pnlHelp")->isHidden());
    }
    ~Station() { window->hide(); }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    // The control lies inside the bottom strip, on screen.
    bool inStrip(const char* name) const {
        QWidget* strip = find("pnlBottomStrip");
        QWidget* w = find(name);
        const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        const QRect s(strip->mapTo(window.get(), QPoint(0, 0)), strip->size());
        return s.contains(r) && QRect(QPoint(0, 0), window->size()).contains(r);
    }
    void saveShot(const std::string& what) {
        saveScreen(("TfrmKestrane-" + sizeName(window->screenSize()) + "-" + what).c_str());
    }
    // A button of the stack's option menu (the setup screen has a play-mode button of the same
    // name).
    QWidget* optionButton(const char* name) const {
        return testsupport::findNamed(*find("pnlOptionsSelect"), name);
    }
    // Automation off (the demo starts it), so that the play mode may change.
    void stopAutomation() {
        if (program->engine->automationOn())
            testsupport::click(find("pnlAutomation"));
        runUntil([&] { return !program->engine->automationOn(); }, 30000);
        ASSERT_FALSE(program->engine->automationOn());
    }
    std::vector<std::string> setupLines() const {
        return platform::readTextLines(temp.dataRoot() / "KestraneSetup" / "KestraneSetup.kst")
            .value_or(std::vector<std::string>{});
    }
    // The bank indicator opens the directory's sort menu; a sort button chooses the sort.
    void chooseSort(const char* button) {
        click(find("pnlJinglesInd"));
        ASSERT_TRUE(shown("rightmenupnl"));
        click(find(button));
    }
};

// ---- the search controls ------------------------------------------------------------------

// A sort choice opens the keyboard search panel in the bottom strip, its field taking the
// keys; Escape and the views that are no directory put it away, and the next sort brings it
// back. With "Keyboard search" clicked off the on-screen keys take its place, in the strip as
// well, and the search display over the list shows what they typed.
TEST_P(OnAirAreasTest, TheSearchKeyboardOpensInTheBottomStripAndCloses) {
    Station s(GetParam());
    auto& wall = *s.program->cartWall;
    ASSERT_TRUE(wall.settings.keyboardSearch) << "every setup load checks it";
    s.chooseSort("pnlTitleSearch");
    ASSERT_TRUE(s.shown("pnlKeyboard"));
    EXPECT_TRUE(s.inStrip("pnlKeyboard"));
    EXPECT_FALSE(s.shown("pnlKeyboardSearch"));
    EXPECT_EQ(s.window->focusWidget(), s.find("edit29"));
    s.saveShot("search-keyboard");

    // The sort menu's panels name their sort on the status line under the mouse.
    click(s.find("pnlJinglesInd"));
    ASSERT_TRUE(s.shown("rightmenupnl"));
    testsupport::hoverThrough(s.find("pnlTextSearch"));
    EXPECT_EQ(s.program->mainScreen->hints().hintText(), "Sort by Text");
    testsupport::hoverThrough(s.find("pnlCartSearch"));
    EXPECT_EQ(s.program->mainScreen->hints().hintText(), "Sort by Cart number");
    click(s.find("pnlTitleSearch"));
    EXPECT_FALSE(s.shown("rightmenupnl"));

    s.key(Qt::Key_Escape);
    EXPECT_FALSE(s.shown("pnlKeyboard")) << "Escape closes it";
    s.chooseSort("pnlCartSearch");
    EXPECT_TRUE(s.shown("pnlKeyboard"));
    for (const char* view : {"d6pnlbtn", "d5pnlbtn", "D2PNLBTN"}) {
        click(s.find(view));
        EXPECT_FALSE(s.shown("pnlKeyboard")) << view;
        EXPECT_FALSE(s.shown("pnlKeyboardSearch")) << view;
        click(s.find("D1PNLBTN"));
        EXPECT_TRUE(s.shown("pnlKeyboard")) << "the directory again, after " << view;
    }

    // "Keyboard search" clicked off among the OPTIONS: the on-screen keys take the field's
    // place at once, the search box at the strip's right, the key row along its foot.
    click(s.find("pnlStackButton"));
    click(s.find("chkKeyboard"));
    EXPECT_FALSE(wall.settings.keyboardSearch);
    EXPECT_TRUE(s.shown("pnlKeyboardSearch"));
    EXPECT_FALSE(s.shown("pnlKeyboard"));
    click(s.find("lblStack"));
    s.chooseSort("pnlTitleSearch");
    ASSERT_TRUE(s.shown("pnlKeyboardSearch"));
    EXPECT_FALSE(s.shown("pnlKeyboard"));
    for (const char* part : {"pnlKeyboardSearch", "pnlSearchKeys", "pnlSearch", "lblSpace"})
        EXPECT_TRUE(s.inStrip(part)) << part;
    EXPECT_FALSE(s.shown("pnlSearchDisplay")) << "nothing typed yet";
    for (const char* key : {"lblB", "lblE", "lblA"})
        click(s.find(key));
    EXPECT_EQ(s.program->searchKeyboard->searchText(), "BEA");
    EXPECT_EQ(s.text("pnlSearch"), "BEA");
    // The search display over the list shows it too, 40 wider than its label, its middle at
    // 77 % of the window's width.
    ASSERT_TRUE(s.shown("pnlSearchDisplay"));
    EXPECT_EQ(s.text("lblSearchDisplay"), "BEA");
    QWidget* display = s.find("pnlSearchDisplay");
    EXPECT_EQ(display->width(), s.find("lblSearchDisplay")->width() + 40);
    EXPECT_NEAR(display->geometry().center().x(), 0.77 * s.window->centralWidget()->width(), 1);
    s.saveShot("search-keys");
    click(s.find("d6pnlbtn"));
    EXPECT_FALSE(s.shown("pnlKeyboardSearch"));
    EXPECT_FALSE(s.shown("pnlSearchKeys"));
    EXPECT_FALSE(s.shown("pnlSearchDisplay"));

    // "Keyboard search" clicked on again: the field is back with the next sort, the search
    // started again.
    click(s.find("D1PNLBTN"));
    click(s.find("pnlStackButton"));
    click(s.find("chkKeyboard"));
    EXPECT_TRUE(wall.settings.keyboardSearch);
    EXPECT_TRUE(s.shown("pnlKeyboard"));
    EXPECT_FALSE(s.shown("pnlKeyboardSearch"));
    EXPECT_EQ(s.program->searchKeyboard->searchText(), "");
}

// ---- the OPTIONS side of the stack ----------------------------------------------------------

// OPTIONS/STACK shows the option menu and the on-air options over the stack and takes them
// away again. Every option that can change toggles on a click and is kept: in the setup file
// at once (the line the setup load reads it from), in its marker file, or (Time Adjust, which
// no file keeps, and which a PC without the interface unit does not show) in automation's
// settings; "Keyboard search" and "Uppercase Search" come checked from the setup load and
// toggle like the others.
TEST_P(OnAirAreasTest, EachOptionTogglesAndIsStored) {
    Station s(GetParam());
    auto& p = *s.program;
    click(s.find("pnlStackButton"));
    ASSERT_TRUE(s.shown("pnlOptionsSelect"));
    ASSERT_TRUE(s.shown("pnlStackOptions"));
    EXPECT_EQ(s.text("lblStack"), "STACK");
    // The option menu meets the options at their left edge and reaches as far down: the play
    // list under them shows nowhere between or below.
    const QRect menu = s.find("pnlOptionsSelect")->geometry();
    const QRect options = s.find("pnlStackOptions")->geometry();
    EXPECT_EQ(menu.right() + 1, options.left());
    EXPECT_EQ(menu.top(), options.top());
    EXPECT_EQ(menu.bottom(), options.bottom());
    s.saveShot("options");

    struct Case {
        const char* box;
        int setupLine; // 1-based line of the setup file; 0 none
    };
    for (const char* loaded : {"chkKeyboard", "chkUpperCase"})
        EXPECT_TRUE(s.find<QCheckBox>(loaded)->isChecked()) << loaded;
    const Case cases[] = {
        {"chkStartKillDate", 14}, {"chkCartRotation", 12},   {"chkRandomCartRot", 13},
        {"chkP123", 18},          {"chkClearPlayInfo", 5},   {"chkColorShift", 3},
        {"chkRandomColor", 19},   {"randomplaycheckbox", 0}, {"chkTimeSS", 0},
        {"chkKeyboard", 1},       {"chkUpperCase", 11}};
    const fs::path randomMarker = s.temp.dataRoot() / "KestraneSetup" / "Random Enabled.txt";
    for (const Case& c : cases) {
        auto* box = s.find<QCheckBox>(c.box);
        const bool cartMachinesOnly = std::string(c.box) == "chkClearPlayInfo";
        if (cartMachinesOnly) {
            // "Clear Once Done" serves the cart machines: it shows in that mode only.
            EXPECT_FALSE(box->isVisible());
            s.stopAutomation();
            click(s.optionButton("pnlOptionsPlayList"));
            ASSERT_FALSE(p.onAir->playListMode());
        }
        ASSERT_TRUE(box->isEnabled()) << c.box;
        if (!box->isVisible()) {
            // A PC without the interface unit has no use for the pitch fit of automation.
            EXPECT_TRUE(p.modes->values().modePCOnly) << c.box;
            EXPECT_EQ(std::string(c.box), "chkTimeSS");
            continue;
        }
        for (int round = 0; round < 2; ++round) {
            const bool before = box->isChecked();
            click(box);
            ASSERT_NE(box->isChecked(), before) << c.box;
            const std::string want = box->isChecked() ? "1" : "0";
            if (c.setupLine > 0) {
                const auto lines = s.setupLines();
                ASSERT_GE(lines.size(), 34u) << c.box;
                EXPECT_EQ(lines[static_cast<std::size_t>(c.setupLine - 1)], want) << c.box;
            } else if (std::string(c.box) == "randomplaycheckbox") {
                EXPECT_EQ(fs::exists(randomMarker), box->isChecked());
                EXPECT_EQ(p.randomListPlayTicked, box->isChecked());
            } else {
                EXPECT_EQ(p.engine->settings.timeSS, box->isChecked());
                EXPECT_EQ(p.onAir->settings.timeAdjust, box->isChecked());
            }
        }
        if (cartMachinesOnly) {
            click(s.optionButton("pnlOptionsPlayList"));
            EXPECT_TRUE(p.onAir->playListMode());
        }
    }
    // The options reach the parts that read them.
    click(s.find("chkCartRotation"));
    EXPECT_TRUE(p.onAir->settings.cartRotation);
    EXPECT_TRUE(p.eventManager->settings.cartRotation);
    click(s.find("chkStartKillDate"));
    EXPECT_TRUE(p.librarySettings.startKillDate);
    EXPECT_TRUE(p.cartWall->settings.startKillDate);
    click(s.find("chkUpperCase"));
    EXPECT_FALSE(p.librarySettings.upperCaseSearch);
    click(s.find("chkUpperCase"));
    EXPECT_TRUE(p.librarySettings.upperCaseSearch);

    click(s.find("lblStack"));
    EXPECT_FALSE(s.shown("pnlOptionsSelect"));
    EXPECT_FALSE(s.shown("pnlStackOptions"));
    EXPECT_EQ(s.text("lblStack"), "OPTIONS");
}

// The option menu's 14 buttons, each clicked as an operator clicks it: the three that switch
// (the play mode, random play, the audio-engine window) turn over and back; the others lead
// to their screens, panels and questions, with the stack back in place.
TEST_P(OnAirAreasTest, TheOptionMenusFourteenButtonsEachAct) {
    Station s(GetParam());
    auto& p = *s.program;
    const auto openOptions = [&] {
        if (!p.onAirOptions->shown())
            click(s.find("pnlStackButton"));
        ASSERT_TRUE(s.shown("pnlOptionsSelect"));
    };
    const auto choose = [&](const char* button) {
        openOptions();
        click(s.optionButton(button));
    };
    const auto sawText = [&](const std::string& start) {
        for (const auto& t : s.dialogs.texts())
            if (t.rfind(start, 0) == 0)
                return true;
        return false;
    };
    s.stopAutomation();

    for (int round = 0; round < 2; ++round) {
        const bool playList = p.onAir->playListMode();
        choose("pnlOptionsPlayList");
        EXPECT_NE(p.onAir->playListMode(), playList);
        EXPECT_EQ(static_cast<QLabel*>(s.optionButton("pnlOptionsPlayList"))->text(),
                  playList ? "PLAY LIST" : "CART MACHINES");
        const bool random = p.randomPlayer->on();
        choose("pnlOptionsRename");
        EXPECT_NE(p.randomPlayer->on(), random);
        const bool engine = s.windows->engineWindow()->isVisible();
        choose("pnlOptionsVisualization");
        EXPECT_NE(s.windows->engineWindow()->isVisible(), engine);
    }
    EXPECT_FALSE(s.windows->engineWindow()->isVisible())
        << "the window starts hidden, and two presses put it away again";

    choose("pnlOptionsPhoner");
    EXPECT_EQ(p.cartWall->rightPanelView(), playback::RightView::Phoners);
    EXPECT_FALSE(p.onAirOptions->shown()) << "the stack comes back";
    click(s.find("D1PNLBTN"));

    const std::pair<const char*, const char*> screens[] = {{"pnlOptionsScheduler", "Schedule"},
                                                           {"pnlOptionsLog", "Log"},
                                                           {"pnlOptionsRecorder", "Recorder"}};
    for (const auto& [button, screen] : screens) {
        choose(button);
        EXPECT_EQ(s.window->currentScreen(), screen) << button;
        // Back on the air screen as the operator goes: from the recorder's own window by its
        // menu, from the others by the main menu.
        if (std::string_view(screen) == "Recorder") {
            QWidget& recorder = *s.windows->recorder();
            ASSERT_TRUE(recorder.isVisible());
            if (!testsupport::findNamed(recorder, "airbtn")->isVisible())
                click(testsupport::findNamed(recorder, "Label1"));
            click(testsupport::findNamed(recorder, "airbtn"));
        } else {
            testsupport::chooseFromMainMenu(*s.window, "airpnlbtn");
        }
        ASSERT_EQ(s.window->currentScreen(), "Air") << button;
        testsupport::showAtScreenSize(*s.window);
    }

    s.dialogs.answers = {false};
    choose("pnlOptionsClearPlayList");
    EXPECT_TRUE(s.dialogs.sawText("Do you want to CLEAR the Play List?"));
    s.dialogs.shown.clear();
    choose("pnlOptionsLoadSchedule");
    choose("pnlOptionsSaveSchedule");
    EXPECT_EQ(s.dialogs.texts(),
              (std::vector<std::string>{"", "No File Selected!", "", "No File Selected!"}))
        << "the open dialog and the save dialog, both cancelled";

    const int scansBefore = p.scan->directoryLoadRunning() ? 1 : 0;
    choose("pnlOptionsLoadDirectory");
    EXPECT_TRUE(p.scan->directoryLoadRunning() || scansBefore == 0)
        << "the library is scanned again";
    s.runUntil([&] { return !p.scan->directoryLoadRunning(); }, 60000);

    s.dialogs.answers = {false};
    choose("pnlOptionsHelp");
    EXPECT_TRUE(sawText("MESSAGE"));
    choose("pnlOptionsSetup");
    EXPECT_TRUE(s.shown("pnlOptions"));
    click(s.find("Image18")); // the setup screen closed
    choose("pnlOptionsExit");
    EXPECT_TRUE(s.windows->libraryManager()->isVisible());
    EXPECT_FALSE(s.window->isVisible());
    s.windows->libraryManager()->hide();
}

// ---- the play-list files ----------------------------------------------------------------------

// SAVE LIST writes the play list to the file the operator names, and LOAD LIST appends that
// file's carts to the list again: the list read back equals the list saved. The stack's save
// and open buttons do the same; in cart-machine mode the list buttons say they serve the play
// list only.
TEST_P(OnAirAreasTest, SaveListThenLoadListRoundTripsThePlayList) {
    Station s(GetParam());
    auto& p = *s.program;
    auto& list = p.station->playList;
    s.stopAutomation();
    const auto carts = [&] {
        std::vector<std::string> out;
        for (int k = 1; k <= list.Schedulenumber(); ++k) {
            const int d = list.Schedule(k).DirNumber;
            if (d >= 1 && d <= s.program->station->state.LibrarySize)
                out.push_back(s.program->station->state.Directory[d].Cart.str());
        }
        return out;
    };
    list.FindScheduleNumber();
    const auto saved = carts();
    ASSERT_GE(saved.size(), 2u) << "the demo's play list";
    const fs::path file = s.temp.dataRoot() / "KestraneSchdl" / "Morning list.txt";
    // The two kinds of file, each under its own caption: the menu's whole-list files and the
    // stack's lists of carts (its captions on two lines).
    const auto caption = [&](const char* name) {
        return s.text(name).replace('\n', ' ').toStdString();
    };
    EXPECT_EQ(caption("savelistpnlbtn"), "SAVE LIST");
    EXPECT_EQ(caption("loadlistpnlbtn"), "LOAD LIST");
    EXPECT_EQ(caption("Panel183"), "Save Playlist");
    EXPECT_EQ(caption("Panel184"), "Load Playlist");

    click(s.find("Label297"));
    s.dialogs.saveFiles = {file.string()};
    click(s.find("savelistpnlbtn"));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(platform::readTextLines(file)->size(), 1000u);
    EXPECT_FALSE(s.shown("MAINMENUPNL"));

    s.dialogs.answers = {true};
    p.onAir->clearPlayList();
    list.FindScheduleNumber();
    ASSERT_EQ(list.Schedulenumber(), 0);
    click(s.find("Label297"));
    s.dialogs.files = {file.string()};
    click(s.find("loadlistpnlbtn"));
    list.FindScheduleNumber();
    EXPECT_EQ(carts(), saved);

    // The stack's own buttons keep a list of carts for manual play, one a line, in
    // "Playlist Schedules": the list saved that way and appended once more.
    const fs::path second = s.temp.dataRoot() / "Playlist Schedules" / "Second";
    s.dialogs.saveFiles = {second.string()};
    click(s.find("Panel183"));
    ASSERT_TRUE(fs::exists(second.string() + ".txt"));
    EXPECT_EQ(platform::readTextLines(second.string() + ".txt")->size(),
              static_cast<std::size_t>(list.Schedulenumber()));
    s.dialogs.files = {second.string() + ".txt"};
    click(s.find("Panel184"));
    list.FindScheduleNumber();
    std::vector<std::string> twice = saved;
    twice.insert(twice.end(), saved.begin(), saved.end());
    EXPECT_EQ(carts(), twice);

    // Cart machines: the list buttons say they serve the play list only.
    click(s.find("Label297"));
    click(s.find("cartmachinepnlbtn"));
    ASSERT_FALSE(p.onAir->playListMode());
    s.dialogs.shown.clear();
    for (const char* button : {"savelistpnlbtn", "loadlistpnlbtn"}) {
        click(s.find("Label297"));
        click(s.find(button));
    }
    EXPECT_EQ(s.dialogs.texts(),
              (std::vector<std::string>{playback::kListOnlyMessage, playback::kListOnlyMessage}));
}

// ---- cart machines ----------------------------------------------------------------------------

// In cart-machine mode the list's own tools go (UP, DOWN, TOP, END, CUT, Check Schedule) and
// the automation button waits; the emptied lines show no cart type; a player that stopped
// shows no time left. Back in play-list mode the tools return.
TEST_P(OnAirAreasTest, CartMachinesPutTheListsToolsAway) {
    Station s(GetParam());
    auto& p = *s.program;
    s.stopAutomation();
    // Let the demo's carts end: every player free.
    s.runUntil(
        [&] {
            return !p.engine->timerRunning(1) && !p.engine->timerRunning(2) &&
                   !p.engine->timerRunning(3);
        },
        120000);
    const char* tools[] = {"pnlBack", "pnlForward", "pnl1", "pnl500", "pnlCut", "lblCheckSchedule"};
    for (const char* t : tools)
        EXPECT_TRUE(s.shown(t)) << t;
    click(s.find("Label297"));
    click(s.find("cartmachinepnlbtn"));
    ASSERT_FALSE(p.onAir->playListMode());
    for (const char* t : tools)
        EXPECT_FALSE(s.shown(t)) << t;
    EXPECT_FALSE(s.find("pnlAutomation")->isEnabled());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(p.onAir->line(k).typePicture, "") << "line " << k;
        EXPECT_EQ(s.text(("imgCart_Type" + std::to_string(k)).c_str()), "") << "line " << k;
    }
    // A cart put on cart machine 1 (the line selected, then the cart display clicked), played
    // and stopped: its indicator shows no time left.
    const int cart = p.checker->FindDirectory("2001");
    ASSERT_GT(cart, 0);
    p.onAir->showCartDisplay(cart);
    click(s.find("pnlPlay1Info"));
    ASSERT_EQ(p.onAir->Selectedplay(), 1);
    click(s.find("lblTitleDirectory"));
    ASSERT_EQ(p.onAir->line(1).cart, "2001");
    click(s.find("pnlPlay1"));
    s.clock.advance(3000);
    const auto indicator = [&] {
        std::string out;
        for (const char* d :
             {"LEDDigitOneInd1", "LEDDigitOneInd2", "LEDDigitOneInd3", "LEDDigitOneInd4"})
            out += static_cast<char>('0' + s.find<platform::LedDigit>(d)->value());
        return out;
    };
    ASSERT_TRUE(p.engine->timerRunning(1));
    EXPECT_NE(indicator(), "0000");
    click(s.find("pnlPlay1"));
    ASSERT_FALSE(p.engine->timerRunning(1));
    EXPECT_EQ(indicator(), "0000");
    s.saveShot("cart-machines");

    click(s.find("Label297"));
    click(s.find("playlistpnlbtn"));
    ASSERT_TRUE(p.onAir->playListMode());
    for (const char* t : tools)
        EXPECT_TRUE(s.shown(t)) << t;
    EXPECT_TRUE(s.find("pnlAutomation")->isEnabled());
}

// ---- the clock's figures -------------------------------------------------------------------

// The clock's first figure opens the HTTP window, its second the FTP window.
TEST_P(OnAirAreasTest, TheClocksFirstTwoFiguresOpenTheHttpAndFtpWindows) {
    Station s(GetParam());
    auto* http = s.windows->httpWindow();
    auto* ftp = s.windows->ftpWindow();
    ASSERT_NE(http, nullptr);
    ASSERT_NE(ftp, nullptr);
    EXPECT_FALSE(http->isVisible());
    click(s.find("LEDDigitClock1"));
    EXPECT_TRUE(http->isVisible());
    EXPECT_FALSE(ftp->isVisible());
    click(s.find("LEDDigitClock2"));
    EXPECT_TRUE(ftp->isVisible());
    http->hide();
    ftp->hide();
}

// ---- the LOGS view ------------------------------------------------------------------------------

// The LOGS view lists the event log's lines as they come, its "Change Log" the entries logged
// for the on-air screen and its "Error List" the carts that failed their check; a click on
// "Event Log" empties the change log.
TEST_P(OnAirAreasTest, TheLogsViewListsTheEventLogsLines) {
    Station s(GetParam());
    auto& log = *s.program->eventLog;
    log.UpdateEventLog("X", "TESTALL", "Shown on the air screen", "ALL", "seen on air");
    click(s.find("d6pnlbtn"));
    ASSERT_TRUE(s.shown("rightpnl5"));
    auto* heading = s.find<QLabel>("airlogcolumnslbl");
    ASSERT_TRUE(testsupport::reachable(heading));
    const std::string columns = heading->text().toStdString();
    EXPECT_EQ(columns, " TIME         T CART     TITLE");
    auto* events = s.find<QListWidget>("onairrecentlistbox");
    auto* changes = s.find<QListWidget>("airloglistbox");
    const auto texts = [](QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i)
            out.push_back(l->item(i)->text().toStdString());
        return out;
    };
    const auto recent = [&] {
        return std::vector<std::string>(log.recentEvents().begin(), log.recentEvents().end());
    };
    const auto air = [&] {
        return std::vector<std::string>(log.airLog().begin(), log.airLog().end());
    };
    EXPECT_EQ(texts(events), recent());
    EXPECT_EQ(texts(changes), air());
    ASSERT_FALSE(changes->count() == 0);
    EXPECT_NE(texts(changes).back().find("TESTALL"), std::string::npos);
    // The heading names the columns where the change log's lines put them.
    const std::string line = texts(changes).back();
    ASSERT_GT(line.size(), columns.size()) << line;
    EXPECT_EQ(line.substr(columns.find(" T ") + 1, 2), "X ") << line;
    EXPECT_EQ(line.substr(columns.find("CART"), 8), "TESTALL ") << line;
    EXPECT_EQ(line.substr(columns.find("TITLE"), 23), "Shown on the air screen") << line;

    // New lines come in while the view shows.
    log.UpdateEventLog("X", "TESTLINE", "Only in the event log", "", "not on air");
    log.UpdateEventLog("X", "TESTAIR", "Both lists", "All", "on air");
    EXPECT_EQ(texts(events), recent());
    EXPECT_NE(texts(events).back().find("TESTAIR"), std::string::npos);
    EXPECT_EQ(texts(changes), air());
    EXPECT_NE(texts(changes).back().find("TESTAIR"), std::string::npos);

    // A cart that fails its check shows in the error list at once, newest first, with the
    // time it failed.
    auto* errors = s.find<QListWidget>("airerrorlistbox");
    ASSERT_TRUE(testsupport::reachable(errors));
    EXPECT_FALSE(s.program->checker->CartCheck("NOSUCH", 9));
    EXPECT_FALSE(s.program->checker->CartCheck("GONE", 9));
    ASSERT_EQ(errors->count(), 2);
    const std::string newest = errors->item(0)->text().toStdString();
    EXPECT_NE(newest.find("Cart Number: GONE was not loaded into the schedule"), std::string::npos)
        << newest;
    EXPECT_EQ(
        newest.rfind(common::pcLongTime(s.program->services.clock.localTime()) + "Cart Number", 0),
        0u)
        << "the time comes first, without a separator";
    click(s.find("pnlMessage")); // the check's message, clicked away
    s.saveShot("logs");

    click(s.find("Label463"));
    EXPECT_EQ(changes->count(), 0);
    EXPECT_TRUE(log.airLog().empty());
    EXPECT_EQ(texts(events), recent()) << "the event log's lines stay";
}

// ---- the layout ------------------------------------------------------------------------------

// The visible controls of the bottom strip and the cart wall: none overlaps another (pictures
// laid under their panel's controls and the date marks laid over the title column excepted),
// and none is covered by anything in front of it, on the on-air screen with the keyboard
// search, with the on-screen keys and the cue peak read-out, and with the LOG screen shown.
TEST_P(OnAirAreasTest, TheBottomStripAndTheCartWallDoNotOverlap) {
    Station s(GetParam());
    QWidget* strip = s.find("pnlBottomStrip");
    QWidget* wall = s.find("Panel30");
    // What shows of a control: its rectangle cut by those of the panels it lies in and by the
    // window's.
    const auto windowRect = [&](QWidget* w) {
        QRect r(w->mapTo(s.window.get(), QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p && p != s.window.get(); p = p->parentWidget())
            r &= QRect(p->mapTo(s.window.get(), QPoint(0, 0)), p->size());
        return r & s.window->rect();
    };
    const auto onPurpose = [](QWidget* w) {
        // Pictures lie under their panel's controls; the date marks over the title column.
        const QString n = w->objectName();
        if (w->property("fillsParent").toBool())
            return true;
        bool number = false;
        const int label = n.startsWith("Label") ? n.mid(5).toInt(&number) : 0;
        return number && label >= 262 && label <= 291;
    };
    const auto check = [&](const std::string& where) {
        std::vector<QWidget*> controls;
        for (QWidget* area : {strip, wall})
            for (QWidget* w : area->findChildren<QWidget*>())
                if (w->isVisible() && !onPurpose(w) && !windowRect(w).isEmpty())
                    controls.push_back(w);
        ASSERT_GT(controls.size(), 40u) << where;
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                EXPECT_FALSE(windowRect(a).intersects(windowRect(b)))
                    << where << ": " << a->objectName().toStdString() << " and "
                    << b->objectName().toStdString();
            }
        // Nothing lies in front of a control that has none of its own children on it.
        for (QWidget* w : controls) {
            if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            bool hasVisibleChild = false;
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                hasVisibleChild = hasVisibleChild || (c->isVisible() && !onPurpose(c));
            if (hasVisibleChild)
                continue;
            const QRect r = windowRect(w).adjusted(1, 1, -2, -2);
            for (const QPoint at :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
                QWidget* hit = s.window->childAt(at);
                EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
                    << where << ": " << w->objectName().toStdString() << " is covered by "
                    << (hit ? hit->objectName().toStdString() : std::string("nothing"));
            }
        }
    };
    check("on air");
    s.chooseSort("pnlTextSearch");
    ASSERT_TRUE(s.shown("pnlKeyboard"));
    check("keyboard search");
    s.program->cartWall->settings.keyboardSearch = false;
    s.chooseSort("pnlTitleSearch");
    ASSERT_TRUE(s.shown("pnlSearchKeys"));
    auto* peak = s.find<QPushButton>("cuepeaklbl");
    ASSERT_EQ(peak->parentWidget(), strip);
    peak->setText("Cue peak detect max = 32767");
    peak->show();
    check("on-screen keys and the cue peak read-out");
    testsupport::chooseFromMainMenu(*s.window, "logpnlbtn");
    ASSERT_TRUE(s.shown("pnlLogDisplayShadow"));
    check("log screen");
    testsupport::chooseFromMainMenu(*s.window, "airpnlbtn");
}

// The sound panel opened over the main window, in the fonts the window gives it: every row
// label has the room its text needs ("Output priority" is not cut to "Output prior").
TEST_P(OnAirAreasTest, TheSoundPanelsLabelsAreNotCut) {
    Station s(GetParam());
    s.program->audioParameters->openPanel();
    QWidget* panel = s.find("soundcardparameterspnl");
    ASSERT_TRUE(panel->isVisible());
    int labels = 0;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        ++labels;
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << l->text().toStdString();
    }
    EXPECT_GE(labels, 6);
    s.program->audioParameters->closePanel();
}

// The option menu's RANDOM PLAY fills the emptied list by the template "JMMM": the song it asks
// for is the library manager's next-song pick, one of the library's songs longer than two and a
// half minutes with their data in their names (the station's other carts are short tones), and
// the list shows it.
TEST(OnAirRandomPlay, RandomPlayTakesItsSongFromTheNextSongPick) {
    testsupport::OwnApplication app;
    const std::vector<std::string> songs = {"7001", "7002", "7003", "7004"};
    struct SongStation : MainWindowFrame {
        explicit SongStation(const std::vector<std::string>& carts)
            : MainWindowFrame(QSize(1024, 768), false) {
            for (const auto& cart : carts)
                testsupport::writeToneWav(temp.dataRoot() / "Library" /
                                              (cart + "+Long Song " + cart +
                                               "+Band+05.0+04.0+M+12_31_2000+12_31_2099+0+02_30_"
                                               "5+.wav"),
                                          {150.5, 8000, 1, 8, 440.0, 0.3});
            startUp();
            testsupport::showAtScreenSize(*window);
            if (!find("pnlHelp")->isHidden())
                click(find("lblHelp"));
        }
    } s(songs);
    auto& p = *s.program;
    if (p.engine->automationOn())
        click(s.find("pnlAutomation"));
    ASSERT_TRUE(s.runUntil([&] { return !p.engine->automationOn(); }, 30000));
    if (p.station->playList.Schedulenumber() > 0) {
        s.dialogs.answers.push_back(true);
        click(s.find("pnlClear"), Qt::RightButton);
    }
    ASSERT_EQ(p.station->playList.Schedulenumber(), 0);
    ASSERT_FALSE(p.randomPlayer->on());
    click(s.find("pnlStackButton"));
    click(testsupport::findNamed(*s.find("pnlOptionsSelect"), "pnlOptionsRename"));
    ASSERT_TRUE(p.randomPlayer->on());
    ASSERT_TRUE(s.runUntil([&] { return p.station->playList.Schedulenumber() >= 2; }, 2000));
    const auto& directory = p.station->playList.directory();
    const std::string cart =
        platform::trim(directory[p.station->playList.Schedule(2).DirNumber].Cart.str());
    EXPECT_NE(std::find(songs.begin(), songs.end(), cart), songs.end()) << cart;
    EXPECT_EQ(p.nextSong->history()[0], cart) << "slot 2 holds the next-song pick's song";
    // Back to the list: its second line (row 5, under the three players) shows the song.
    if (p.onAirOptions->shown())
        click(s.find("lblStack"));
    ASSERT_FALSE(p.onAirOptions->shown());
    EXPECT_EQ(s.text("pnlListNumber5"), "2");
    EXPECT_EQ(s.text("lblTitle5").toStdString(), "Long Song " + cart);
    EXPECT_TRUE(testsupport::reachable(s.find("lblTitle5")));
    s.saveScreen("TfrmKestrane-1024x768-random-play-next-song");
}

// The operator switches RANDOM PLAY on in an automated hour whose list holds its hour: the
// clock switches it off again at its next tick (the scheduled hour plays), the button shows it
// off at once, without another click, and the log says why.
TEST(OnAirRandomPlay, TheClockSwitchingRandomPlayOffShowsOnTheButtonAndInTheLog) {
    testsupport::OwnApplication app;
    Station s(QSize(1024, 768));
    auto& p = *s.program;
    ASSERT_TRUE(s.runUntil(
        [&] { return p.engine->automationOn() && p.station->playList.Schedulenumber() >= 5; },
        30000));
    struct Heard final : links::EventLogListener {
        void entryLogged(const std::string&, const std::string& code, const std::string&,
                         const std::string&, const std::string& message) override {
            if (code == "RandPlay")
                messages.push_back(message);
        }
        std::vector<std::string> messages;
    } heard;
    p.eventLog->addListener(heard);
    const auto centre = [&] {
        QWidget* b = s.optionButton("pnlOptionsRename");
        return b->grab().toImage().pixelColor(b->width() / 2, 2);
    };
    click(s.find("pnlStackButton"));
    ASSERT_TRUE(s.shown("pnlOptionsSelect"));
    const QColor idle = centre();
    click(s.optionButton("pnlOptionsRename"));
    ASSERT_TRUE(p.randomPlayer->on());
    EXPECT_EQ(centre(), QColor(255, 0, 0)) << "red while on";
    ASSERT_TRUE(s.runUntil([&] { return !p.randomPlayer->on(); }, 1000));
    EXPECT_EQ(centre(), idle) << "the button shows random play off";
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.messages[0], "Random play was switched off: the automated hour's play list "
                                 "holds five or more events, which play as scheduled");
    s.saveScreen("TfrmKestrane-1024x768-random-play-off-by-the-clock");
}

// The operator puts a cart into the play list by hand while automation plays: a click on a
// play-list line selects it, and a click on the cart's row in the DIRECTORY list inserts the
// cart there. A take in between (the list redrawn as the next event starts) keeps the line
// selected: the row's click is an insert, not a start of the cart over the air.
TEST(OnAirRandomPlay, ALineSelectedForAnInsertOutlastsATakeInAutomation) {
    testsupport::OwnApplication app;
    Station s(QSize(1024, 768));
    auto& p = *s.program;
    auto& list = p.station->playList;
    ASSERT_TRUE(s.runUntil([&] { return p.engine->automationOn(); }, 30000));
    ASSERT_EQ(list.Schedulemark(), -2);
    ASSERT_EQ(s.text("pnlListNumber5"), "2");
    click(s.find("lblTitle5"));
    ASSERT_EQ(p.onAir->Selectedplay(), 5);
    const auto playing = [&] {
        return p.engine->decks().player[1].playing + 100000 * p.engine->decks().player[2].playing;
    };
    const int before = playing();
    ASSERT_TRUE(s.runUntil([&] { return playing() != before; }, 60000)) << "no take";
    EXPECT_EQ(p.onAir->Selectedplay(), 5) << "the take's redraw kept the selection";
    EXPECT_EQ(s.text("pnlListNumber5"), "2");

    // The first row of the DIRECTORY list: the station ID.
    ASSERT_EQ(s.text("Label1"), "1001");
    list.FindScheduleNumber();
    const int count = list.Schedulenumber();
    click(s.find("Label61"));
    list.FindScheduleNumber();
    EXPECT_EQ(list.Schedulenumber(), count + 1);
    EXPECT_EQ(s.text("lblCart5"), "1001") << "inserted at the selected line";
    EXPECT_FALSE(p.engine->playerTimerRunning(3)) << "nothing started over the air";
    EXPECT_EQ(p.onAir->Selectedplay(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, OnAirAreasTest,
                         ::testing::Values(QSize(1024, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "Screen" + sizeName(info.param);
                         });

} // namespace
