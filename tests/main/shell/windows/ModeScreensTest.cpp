// What the operating modes and the smaller panels of the main window show on the running
// station, reached as an operator reaches them through the window: the full-logic channels of
// the setup page, the test controls of the technician's test mode, the event editor of an air
// PC and of a scheduling PC, the console's screen, the right-hand menu's pictures, the date
// warnings held down, the key read-out, "Special List Events" and the start-up's lines on the
// unit's status panel.

#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

using Frame = testsupport::MainWindowFrame;

class ModeScreensTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The setup folder of the frame's station.
fs::path setupFolder(Frame& f) {
    return f.temp.dataRoot() / "KestraneSetup";
}

// A check box clicked where the operator clicks it: on its square.
void clickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    testsupport::clickAt(
        box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// The setup screen opened from the main menu, its help panel put away first.
void openSetup(Frame& f) {
    if (f.find("pnlHelp")->isVisible())
        Frame::click(f.find("lblHelp"));
    testsupport::chooseFromMainMenu(*f.window, "setuppnlbtn");
    ASSERT_TRUE(f.find("pnlOptions")->isVisible());
}

void closeSetup(Frame& f) {
    Frame::click(f.find("Image18"));
    ASSERT_FALSE(f.find("pnlOptions")->isVisible());
}

// A started station on a PC that is not PC-only (the console test defeated) with `markers`.
struct Station {
    explicit Station(std::vector<std::string> markers = {}, QSize screen = {1024, 768}) {
        markers.push_back("Defeat Zevra console mode.txt");
        f = std::make_unique<Frame>(screen, false, std::vector<std::string>{}, markers);
        f->startUp();
        f->showWindow();
    }
    std::unique_ptr<Frame> f;
};

// "Full Service Sat Channels.txt" is set on the setup page: the number typed is limited to 3..6
// when the setup is saved (a text that is no number gives 6), written to the file and shown in
// the box again.
TEST_F(ModeScreensTest, TheFullLogicChannelsAreTypedOnTheSetupPageAndLimited) {
    Station s;
    Frame& f = *s.f;
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"9", "6"}, Case{"1", "3"}, Case{"x", "6"}, Case{"4", "4"}}) {
        SCOPED_TRACE(c.typed);
        openSetup(f);
        auto* box = f.find<QLineEdit>("fulllogicbox");
        ASSERT_TRUE(testsupport::reachable(box));
        EXPECT_EQ(f.find<QLabel>("Label562")->isVisible(), true);
        testsupport::typeInto(box, c.typed);
        closeSetup(f);
        EXPECT_EQ(platform::readFile(setupFolder(f) / "Full Service Sat Channels.txt"),
                  std::string(c.kept) + "\r\n");
        EXPECT_EQ(box->text().toStdString(), c.kept);
        EXPECT_EQ(f.program->setupOptions.fullServiceSatChannels, std::stoi(c.kept));
    }
    // Hovering the box names its range in the hint line.
    openSetup(f);
    Frame::hover(f.find("fulllogicbox"));
    f.clock.advance(200);
    EXPECT_NE(f.window->windowTitle().indexOf(
                  "enter the number of full logic channel for the Corvex (3-6)"),
              -1);
    f.saveScreen("setup-full-logic-channels");
}

// The technician's test mode, switched on the setup page after its question, shows the main
// window's test controls and the Library Manager's test picture; the developer's button only
// with "Zarvik.txt" on the system drive. The test system button opens the automation test
// screen, the developer's button stops automation and empties the play list.
TEST_F(ModeScreensTest, TestModeShowsTheTestControlsOfTheWindows) {
    Station s;
    Frame& f = *s.f;
    for (const char* name : {"Panel140", "Panel144", "panel65", "Image110", "Button72"})
        EXPECT_FALSE(f.find(name)->isVisible()) << name;
    openSetup(f);
    f.dialogs.answers = {true};
    clickCheckBox(f.find<QCheckBox>("CheckBox1"));
    EXPECT_TRUE(fs::exists(setupFolder(f) / "Test On"));
    closeSetup(f);
    for (const char* name : {"Panel140", "Panel144", "panel65", "Image110"})
        EXPECT_TRUE(testsupport::reachable(f.find(name))) << name;
    EXPECT_FALSE(f.find("Button72")->isVisible()) << "only on a developer's PC";
    auto* library = f.window->findChild<QWidget*>("Tmusicform");
    ASSERT_EQ(library, nullptr) << "the Library Manager is a window of its own";
    library = testsupport::topLevelNamed("Tmusicform");
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(testsupport::findNamed(*library, "Image75")->isHidden());
    f.saveScreen("main-window-test-mode");

    Frame::click(f.find("panel65"));
    QWidget* testScreen = f.find("AutomationTestSystem");
    EXPECT_TRUE(testScreen->isVisible());
    Frame::click(f.find("panel65"));
    EXPECT_FALSE(testScreen->isVisible());

    // Off again: every test control goes.
    openSetup(f);
    clickCheckBox(f.find<QCheckBox>("CheckBox1"));
    EXPECT_FALSE(fs::exists(setupFolder(f) / "Test On"));
    closeSetup(f);
    for (const char* name : {"Panel140", "Panel144", "panel65", "Image110"})
        EXPECT_FALSE(f.find(name)->isVisible()) << name;
    EXPECT_TRUE(testsupport::findNamed(*library, "Image75")->isHidden());

    // On a developer's PC the test mode shows the clear-and-stop button too.
    testsupport::TempDataRoot::writeFile(f.temp.systemDrive() / "Zarvik.txt", "");
    openSetup(f);
    f.dialogs.answers = {true};
    clickCheckBox(f.find<QCheckBox>("CheckBox1"));
    closeSetup(f);
    auto* clear = f.find("Button72");
    ASSERT_TRUE(testsupport::reachable(clear));
    auto& list = f.program->station->playList;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(list.appendEvent(kestrane::playback::NewEvent::owned(1), f.dialogs,
                                     *f.program->eventLog));
    f.program->engine->automationButtonPressed();
    f.clock.advance(500);
    ASSERT_TRUE(f.program->engine->automationOn());
    Frame::click(clear);
    EXPECT_FALSE(f.program->engine->automationOn());
    EXPECT_EQ(list.Schedule(1).DirNumber, 0) << "the play list emptied";
}

// The event editor of an air PC has its trigger, its timed box and its source list; on a
// scheduling PC it goes without them.
TEST_F(ModeScreensTest, TheEventEditorHasItsTriggerAndTimeOnAnAirPcOnly) {
    {
        Station s;
        Frame& f = *s.f;
        testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
        for (const char* name : {"lblx8", "x8", "x9"})
            EXPECT_TRUE(testsupport::reachable(f.find(name))) << name;
    }
    {
        // The scheduling PC's marker; the air PC's root is not chosen, so the root stays local.
        Frame f({1024, 768}, false, {}, {"Tavrin", "Defeat Zevra console mode.txt"});
        f.startUp();
        f.showWindow();
        ASSERT_TRUE(f.program->paths.schedulingPc());
        ASSERT_TRUE(f.find("myeventpnl")->isVisible());
        for (const char* name : {"lblx8", "x8", "x9"})
            EXPECT_FALSE(f.find(name)->isVisible()) << name;
        f.saveScreen("scheduling-pc-event-editor");
    }
}

// The right-hand menu opens and closes by the background pictures of the view bar, of the menu
// itself and of the main menu, which the last one closes.
TEST_F(ModeScreensTest, TheBackgroundPicturesToggleTheRightHandMenu) {
    Station s;
    Frame& f = *s.f;
    Frame::click(f.find("lblHelp")); // the help panel put away
    QWidget* menu = f.find("rightmenupnl");
    ASSERT_FALSE(menu->isVisible());
    // Where a panel shows its background, the mouse finds its picture.
    const auto clickBackground = [](QWidget* picture) {
        const auto at = testsupport::bareSpotOf(picture);
        ASSERT_TRUE(at);
        testsupport::clickAt(picture, *at);
    };
    Frame::click(f.find("Label297"));
    QWidget* mainMenu = f.find("MAINMENUPNL");
    ASSERT_TRUE(mainMenu->isVisible());
    clickBackground(f.find("MAINMENUPICTURE3"));
    EXPECT_FALSE(mainMenu->isVisible());
    ASSERT_TRUE(menu->isVisible());
    f.saveScreen("right-hand-menu");
    clickBackground(f.find("Image45"));
    EXPECT_FALSE(menu->isVisible());
    Frame::click(f.find("pnlJinglesInd"));
    ASSERT_TRUE(menu->isVisible());
    Frame::click(f.find("Image11"));
    EXPECT_FALSE(menu->isVisible());
}

// The "Console" check box of the setup page writes and deletes the setup folder's "Console"
// marker; the right-hand menu's CONSOLE button answers only while the option is on. A station
// started with the marker shows the box ticked.
TEST_F(ModeScreensTest, TheConsoleOptionIsSwitchedOnTheSetupPage) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        Station s({}, screen);
        Frame& f = *s.f;
        const fs::path marker = setupFolder(f) / "Console";
        openSetup(f);
        auto* box = f.find<QCheckBox>("consolecheckbox");
        ASSERT_TRUE(testsupport::reachable(box));
        EXPECT_FALSE(box->isChecked());
        clickCheckBox(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(fs::exists(marker));
        const std::string picture = "setup-console-option-" + std::to_string(screen.width());
        f.saveScreen(picture.c_str());
        closeSetup(f);

        Frame::click(f.find("pnlJinglesInd"));
        ASSERT_TRUE(f.find("rightmenupnl")->isVisible());
        EXPECT_TRUE(f.find("D3PNLBTN")->isEnabled());
        Frame::click(f.find("Image11"));
        ASSERT_FALSE(f.find("rightmenupnl")->isVisible());

        openSetup(f);
        clickCheckBox(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(fs::exists(marker));
        closeSetup(f);
        Frame::click(f.find("pnlJinglesInd"));
        ASSERT_TRUE(f.find("rightmenupnl")->isVisible());
        EXPECT_FALSE(f.find("D3PNLBTN")->isEnabled());
    }
    Station withMarker({"Console"});
    openSetup(*withMarker.f);
    EXPECT_TRUE(withMarker.f->find<QCheckBox>("consolecheckbox")->isChecked());
}

// "Special List Events" of the new-event panel brings the Games view with its two tabs; its
// "?" shows what special events are, and the explanation's close picture puts it away.
TEST_F(ModeScreensTest, SpecialListEventsOpenTheGamesViewAndItsExplanation) {
    Station s;
    Frame& f = *s.f;
    Frame::click(f.find("D1PNLBTN"));
    Frame::click(f.find("pnlJinglesInd"));
    Frame::click(f.find("neweventbtn"));
    ASSERT_TRUE(testsupport::reachable(f.find("Label386")));
    Frame::click(f.find("Panel195"));
    QWidget* about = f.find("aboutspecialeventspnl");
    ASSERT_TRUE(about->isVisible());
    f.saveScreen("special-list-events");
    Frame::click(f.find("Image43"));
    EXPECT_FALSE(about->isVisible());
    Frame::click(f.find("Label386"));
    EXPECT_EQ(f.program->cartWall->rightPanelView(), kestrane::playback::RightView::Games);
    EXPECT_TRUE(f.find("ballgamepnl")->isVisible());
    for (const char* tab : {"mainplaybtn", "specialeventbtn"})
        EXPECT_TRUE(testsupport::reachable(f.find(tab))) << tab;
}

// The demo station a new user starts with: a PC without the interface unit, opened at the
// operator's screen size.
std::unique_ptr<Frame> demoStation() {
    auto f = std::make_unique<Frame>(QSize(1024, 768), true);
    f->startUp();
    f->showWindow();
    if (f->find("pnlHelp")->isVisible())
        Frame::click(f->find("lblHelp")); // the help panel would cover the right half
    return f;
}

// On the demo station, too, "Special List Events" opens the Games view, and its "?" the
// explanation of special events.
TEST_F(ModeScreensTest, SpecialListEventsOpenOnTheDemoStation) {
    auto demo = demoStation();
    Frame& f = *demo;
    ASSERT_TRUE(f.program->modes->values().modePCOnly);
    Frame::click(f.find("D1PNLBTN"));
    Frame::click(f.find("pnlJinglesInd"));
    Frame::click(f.find("neweventbtn"));
    ASSERT_TRUE(testsupport::reachable(f.find("Label386")))
        << testsupport::whyUnreachable(f.find("Label386"), {});
    Frame::click(f.find("Label386"));
    EXPECT_EQ(f.program->cartWall->rightPanelView(), kestrane::playback::RightView::Games);
    ASSERT_TRUE(f.find("ballgamepnl")->isVisible());
    for (const char* tab : {"mainplaybtn", "specialeventbtn"})
        EXPECT_TRUE(testsupport::reachable(f.find(tab))) << tab;
    f.saveScreen("TfrmKestrane-demo-special-list-events");
    Frame::click(f.find("gameclosebtn"));
    ASSERT_TRUE(testsupport::reachable(f.find("Panel195")));
    Frame::click(f.find("Panel195"));
    EXPECT_TRUE(f.find("aboutspecialeventspnl")->isVisible());
    f.saveScreen("TfrmKestrane-demo-special-list-events-explained");
    Frame::click(f.find("Image43"));
    EXPECT_FALSE(f.find("aboutspecialeventspnl")->isVisible());
}

// The demo station is an air PC: its about panel names the air mode, and without the air PC's
// text it says which file it lacks; its close picture puts it away.
TEST_F(ModeScreensTest, TheAboutPanelNamesTheAirModeOnTheDemoStation) {
    auto demo = demoStation();
    Frame& f = *demo;
    fs::remove(setupFolder(f) / "About Ombrix Air.rtf");
    Frame::click(f.find("Label650"));
    QWidget* about = f.find("aboutpnl");
    ASSERT_TRUE(testsupport::reachable(about));
    EXPECT_EQ(f.text("Label649"), "About Kestrane-Ombrix (Air mode)");
    EXPECT_EQ(f.find<QTextEdit>("aboutrichedit")->toPlainText(),
              "The About Ombrix Air.rtf file can not be found !");
    f.saveScreen("TfrmKestrane-demo-about-panel");
    Frame::click(f.find("Image104"));
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(testsupport::reachable(f.find("Label650")));
}

// The log screen's title greys while the plain log file shows; over the total view, and on
// the other screens of the right-hand display, it is blue.
TEST_F(ModeScreensTest, TheLogScreensTitleGreysOverThePlainLog) {
    auto demo = demoStation();
    Frame& f = *demo;
    testsupport::chooseFromMainMenu(*f.window, "logpnlbtn");
    auto* title = f.find<QLabel>("Label539");
    ASSERT_TRUE(testsupport::reachable(title));
    // The title's own pixel inside its edge.
    const auto shown = [&] { return title->grab().toImage().pixelColor(3, 3); };
    const auto view = [&](const char* button) {
        Frame::click(f.find(button));
        ASSERT_TRUE(f.runUntil([&] { return !f.program->logScreen->loading(); }, 60000));
    };
    const QColor blue(0, 0, 255);
    const QColor grey(128, 128, 128);
    view("totallogbtn");
    f.saveScreen("TfrmKestrane-log-total-view-title");
    EXPECT_EQ(shown(), blue);
    view("SpeedButton19");
    EXPECT_EQ(shown(), grey);
    f.saveScreen("TfrmKestrane-log-plain-view-title");
    view("totallogbtn");
    EXPECT_EQ(shown(), blue);
    view("SpeedButton19");
    testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
    EXPECT_EQ(title->text(), "SCHEDULER");
    EXPECT_EQ(shown(), blue);
    testsupport::chooseFromMainMenu(*f.window, "logpnlbtn");
    EXPECT_EQ(shown(), grey) << "the plain log still shows";
}

// The start-up's lines reach the status label of the unit's status panel as they come; the
// time sync's set-up panel closes by its picture.
TEST_F(ModeScreensTest, StartUpLinesReachTheUnitStatusPanelAndTheTimePanelCloses) {
    Station s;
    Frame& f = *s.f;
    auto* label = f.find<QLabel>("pgmsndlbl2");
    const auto& lines = f.program->startUpLog->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(label->text().toStdString(), lines.back());
    f.program->startUpLog->add("  Auto-find: start com port search ");
    EXPECT_EQ(label->text(), "Auto-find: start com port search");

    openSetup(f);
    clickCheckBox(f.find<QCheckBox>("CheckBox8"));
    QWidget* timePanel = f.find("settimepnl");
    ASSERT_TRUE(timePanel->isVisible());
    Frame::click(f.find("Image79"));
    EXPECT_FALSE(timePanel->isVisible());
}

// With the serial command panel open, in the test mode, every key pressed shows in its
// read-out: the character and its key code.
TEST_F(ModeScreensTest, TheSerialCommandPanelShowsTheKeyPressed) {
    Station s({"Test On"});
    Frame& f = *s.f;
    QWidget* panel = f.find("comcommandpnl");
    f.window->Openpanel(*panel);
    auto* readout = f.find<QLabel>("Label622");
    ASSERT_TRUE(readout->isVisible());
    testsupport::keyThrough(f.window.get(), Qt::Key_A, "a");
    EXPECT_EQ(readout->text(), "Keybd: a = 65");
    testsupport::keyThrough(f.window.get(), Qt::Key_F5);
    EXPECT_EQ(readout->text(), "Keybd:  = 116");
}

// A date warning of the list hides while the mouse button is held on it, so that the row
// beneath can be read, and shows again on the release.
TEST_F(ModeScreensTest, ADateWarningHidesWhileTheMouseIsHeldOnIt) {
    Station s;
    Frame& f = *s.f;
    Frame::click(f.find("lblHelp")); // the help panel put away
    f.program->onAir->setCartDisplayDateMark("BEFORE START DATE");
    auto* mark = f.find<QLabel>("lblDirectoryStartKillDate");
    ASSERT_TRUE(testsupport::reachable(mark))
        << testsupport::whyUnreachable(mark, mark->rect().center());
    const QPoint at = mark->mapTo(f.window.get(), mark->rect().center());
    QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(mark->isVisible());
    // The mouse now finds the line's text beneath.
    EXPECT_EQ(f.window->childAt(at)->objectName(), "lblTextDirectory");
    QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(mark->isVisible()) << (mark->text().toStdString());
}

// In the test mode the report panel's "Merge Log" shows the music merge's log.
TEST_F(ModeScreensTest, TheReportPanelShowsTheMergeLogInTheTestModeOnly) {
    for (const bool test : {false, true}) {
        SCOPED_TRACE(test ? "test mode" : "no test mode");
        Station s(test ? std::vector<std::string>{"Test On"} : std::vector<std::string>{});
        Frame& f = *s.f;
        testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
        Frame::click(f.find("reportsbtn"));
        ASSERT_TRUE(f.find("reportspnl")->isVisible());
        Frame::click(f.find("Label448"));
        auto* log = f.find<QListView>("ListBox20");
        EXPECT_EQ(log->isVisible(), test);
        ASSERT_NE(log->model(), nullptr) << "the import's merge log";
    }
}

// On a console station ("Zevra console mode.txt", the console's port a stand-in) the setup page is
// titled for the console and offers nothing console operation has no use for: the interface
// unit's settings, the test, scheduling, Windows 10, air test and segue options, the library's
// date, rotation and search options; the main window loses the unit's status button and port
// indicator, the Library Manager its categories, song card, file naming, dates and intro and
// extro; the Sound Cards panel its assignment buttons.
TEST_F(ModeScreensTest, AConsoleStationShowsTheConsolesScreens) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        Frame f(screen, false, {}, {"Zevra console mode.txt"});
        f.startUp();
        f.showWindow();
        ASSERT_TRUE(f.program->modes->values().modeConsole);
        openSetup(f);
        EXPECT_EQ(f.text("lblOptionsTitle"), "Ombrix Setup for Advanced Zevra console");
        for (const char* name :
             {"CheckBox1", "CheckBox2", "CheckBox6", "CheckBox5", "classicinoutcheckbox",
              "namelistbox", "jocknamebox", "Label491", "Label493", "fulllogicbox", "Label562",
              "CheckBox8", "callletterbox"})
            EXPECT_FALSE(f.find(name)->isVisible()) << name;
        for (const char* name : {"CheckBox4", "soundcardsbtn", "Image18"})
            EXPECT_TRUE(testsupport::reachable(f.find(name))) << name;
        const std::string picture = "setup-console-" + std::to_string(screen.width()) + "x" +
                                    std::to_string(screen.height());
        f.saveScreen(picture.c_str());
        Frame::click(f.find("soundcardsbtn"));
        for (const char* name : {"Button45", "SpeedButton10", "Button15"})
            EXPECT_FALSE(f.find(name)->isVisible()) << name;
        EXPECT_TRUE(f.find("card1lbl")->isVisible());
        Frame::click(f.find("Image53"));
        closeSetup(f);

        for (const char* name : {"opencorvexpnlbtn", "pnlComInd"})
            EXPECT_FALSE(f.find(name)->isVisible()) << name;
        Frame::click(f.find("pnlStackButton"));
        ASSERT_TRUE(f.find("pnlStackOptions")->isVisible());
        for (const char* name : {"chkStartKillDate", "chkCartRotation", "chkRandomCartRot",
                                 "chkKeyboard", "chkUpperCase"})
            EXPECT_FALSE(f.find(name)->isVisible()) << name;
        EXPECT_TRUE(testsupport::reachable(f.find("randomplaycheckbox")));
        const std::string options = "options-console-" + std::to_string(screen.width());
        f.saveScreen(options.c_str());
        Frame::click(f.find("pnlStackButton"));

        testsupport::chooseFromMainMenu(*f.window, "exitpnlbtn");
        QWidget* library = testsupport::topLevelNamed("Tmusicform");
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(library->isVisible());
        for (const char* name : {"musiccatbtn", "SpeedButton29", "songcardlbl", "MaskEdit4",
                                 "MaskEdit5", "MaskEdit9", "MaskEdit11"})
            EXPECT_TRUE(testsupport::findNamed(*library, name)->isHidden()) << name;
    }
}

// The older "Sound Cards" page of the setup screen lists the play devices; a click on the
// program or the cue output box marks it white and the other not, a click on the white box
// unmarks it, and a click in the list chooses nothing.
TEST_F(ModeScreensTest, TheOlderSoundCardsPageMarksTheOutputBoxClicked) {
    Station s;
    Frame& f = *s.f;
    openSetup(f);
    Frame::click(f.find("tabSoundCards"));
    ASSERT_TRUE(f.find("soundcardspage")->isVisible());
    auto* program = f.find<QLabel>("pgmoutputbox");
    auto* cue = f.find<QLabel>("cueoutputbox");
    const auto white = [](QLabel* box) { return box->styleSheet().contains("background: white"); };
    Frame::click(program);
    EXPECT_TRUE(white(program));
    EXPECT_FALSE(white(cue));
    Frame::click(cue);
    EXPECT_FALSE(white(program));
    EXPECT_TRUE(white(cue));
    Frame::click(cue);
    EXPECT_FALSE(white(cue));
    auto* list = f.find<QListWidget>("soundcardpagelist");
    ASSERT_GT(list->count(), 0);
    testsupport::clickLine(list, 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    f.saveScreen("setup-sound-cards-page");
    Frame::click(f.find("tabBasicSetup"));
    EXPECT_FALSE(f.find("soundcardspage")->isVisible());
    EXPECT_TRUE(testsupport::reachable(f.find("fulllogicbox")));
}

// The root search names the two search options with dashes (checked, and still taking clicks:
// the way to the on-screen keys); power-up puts "Serial Port Help.rtf" beside the serial ports'
// test panel, which "Serial Ports" opens.
TEST_F(ModeScreensTest, TheSearchOptionsAreDashedAndTheSerialPortHelpShows) {
    Frame f({1024, 768}, false, {}, {"Defeat Zevra console mode.txt"});
    testsupport::TempDataRoot::writeFile(f.temp.dataRoot() / "KestraneHelp" /
                                             "Serial Port Help.rtf",
                                         "{\\rtf1 COM 3 is the Corvex port.}");
    f.startUp();
    f.showWindow();
    Frame::click(f.find("lblHelp"));
    Frame::click(f.find("pnlStackButton"));
    for (const char* name : {"chkKeyboard", "chkUpperCase"}) {
        auto* box = f.find<QCheckBox>(name);
        EXPECT_TRUE(box->isVisible()) << name;
        EXPECT_EQ(box->text(), "----------------------") << name;
        EXPECT_TRUE(box->isChecked()) << name;
        EXPECT_TRUE(box->isEnabled()) << name;
    }
    Frame::click(f.find("pnlStackButton"));
    openSetup(f);
    Frame::click(f.find("Label556"));
    auto* help = f.find<QTextEdit>("RichEdit2");
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->toPlainText(), "COM 3 is the Corvex port.");
    f.saveScreen("serial-ports-help");
}

// A special event of the play list shows what it did on the special-event panel along the
// bottom strip, which the power-up timer puts away after two seconds of its ticks (the idle
// timer rests until the next whole second, so within three).
TEST_F(ModeScreensTest, TheSpecialEventPanelShowsTheActionForTwoSeconds) {
    Station s;
    Frame& f = *s.f;
    kestrane::library::DirectoryInfo e;
    e.Cart = "SOURCE 5";
    e.Runtime = "00:10.0";
    const auto d =
        f.program->station->playList.allocateRow4(e, f.dialogs, *f.program->eventLog, true);
    ASSERT_TRUE(d);
    f.program->specialEvents->special_play_event(*d, 1);
    QWidget* panel = f.find("specialeventpnl");
    ASSERT_TRUE(testsupport::reachable(panel));
    EXPECT_FALSE(f.text("specialeventlbl").isEmpty());
    f.saveScreen("special-event-panel");
    f.clock.advance(1900);
    EXPECT_TRUE(panel->isVisible());
    f.clock.advance(1200);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
