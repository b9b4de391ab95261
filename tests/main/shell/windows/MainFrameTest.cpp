// The main window on the running station: the program on the simulated clock with the windows
// created with it, driven as an operator would drive them (by object name, clicks, keys and the
// mouse) and checked against the station's state.

#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/widgets/LedDigit.h"
#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

using Frame = testsupport::MainWindowFrame;

class MainFrameTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(MainFrameTest, TheDemoStationStartedAsANewUserWouldShowsWhatIsOnAir) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        Frame f(screen, true);
        f.showWindow();
        f.startUp();
        // "Play On Start.txt": automation starts once the sound set-up is done, and a song
        // plays (the demo's songs are the carts longer than half a minute).
        int player = 0;
        auto songPlaying = [&] {
            for (int p = 1; p <= 2; ++p) {
                const auto* e =
                    f.program->station->playList.entryOf(f.program->engine->SchedulePlaying(p));
                if (e && common::RunTimeToTenths("00:" + e->Runtime.str()) > 300) {
                    player = p;
                    return f.program->engine->RemainingTenths(p) > 150;
                }
            }
            return false;
        };
        ASSERT_TRUE(f.runUntil(songPlaying, 120000));
        const std::string row = std::to_string(player);
        const auto* entry =
            f.program->station->playList.entryOf(f.program->engine->SchedulePlaying(player));
        ASSERT_NE(entry, nullptr);
        // The playing player's row shows the cart; the automation button stops automation.
        EXPECT_EQ(f.text(("lblCart" + row).c_str()).toStdString(),
                  platform::trim(entry->Cart.str()));
        EXPECT_EQ(f.text(("lblTitle" + row).c_str()).toStdString(),
                  platform::trim(entry->Title.str()));
        EXPECT_EQ(f.text("pnlAutomation"), "STOP AUTOMATION");
        EXPECT_TRUE(f.find(("pnlLEDTime" + row).c_str())->isVisibleTo(f.window.get()));
        // The next events follow with their start times.
        EXPECT_EQ(f.text("pnlListNumber4"), "1");
        EXPECT_EQ(f.text("pnlPlay4").toStdString(),
                  f.program->station->playList.ScheduleAutoTime(1));
        // The clock runs and the player's read-out counts down.
        auto remaining = [&] {
            std::string out;
            for (int i = 1; i <= 5; ++i)
                out += static_cast<char>(
                    '0' + f.find<platform::LedDigit>(
                               ("LEDDigit" + row + "Time" + std::to_string(i)).c_str())
                              ->value());
            return out;
        };
        const std::string clockBefore = f.clockFigures();
        const std::string timeBefore = remaining();
        f.clock.advance(1500);
        EXPECT_NE(f.clockFigures(), clockBefore);
        EXPECT_NE(remaining(), timeBefore);
        EXPECT_EQ(remaining(), common::TenthsToRunTime(f.program->engine->RemainingTenths(player))
                                   .substr(3)
                                   .erase(2, 1)
                                   .erase(4, 1));
        const std::string shot = "TfrmKestrane-" + std::to_string(screen.width()) + "x" +
                                 std::to_string(screen.height());
        f.saveScreen(shot.c_str());
        if (screen.width() == 1024) {
            // A new station starts with the manual's help panel over the list; its heading
            // closes it.
            EXPECT_TRUE(f.find("pnlHelp")->isVisibleTo(f.window.get()));
            Frame::click(f.find("lblHelp"));
            EXPECT_FALSE(f.find("pnlHelp")->isVisibleTo(f.window.get()));
            f.clock.advance(500);
            f.saveScreen((shot + "-help-closed").c_str());
        }
    }
}

// A setup file of an installed station: the help option (line 10), the visualization line
// (29), the texture option (2) and the player-panel colours (20, 21) as given.
std::vector<std::string> setupWith(const std::string& help, const std::string& engineShown,
                                   const std::string& texture = "1",
                                   const std::string& buttons1 = "clMaroon",
                                   const std::string& buttons2 = "$00C08000") {
    std::vector<std::string> lines(34);
    const char* fixed[] = {"1", "1", "0", "0", "0", "8", "11", "8", "KTST", "",
                           "1", "0", "0", "0", "1", "1", "1",  "0", "0"};
    for (std::size_t i = 0; i < std::size(fixed); ++i)
        lines[i] = fixed[i];
    lines[1] = texture;
    lines[9] = help;
    lines[19] = buttons1;
    lines[20] = buttons2;
    lines[21] = "$00F8716D";
    lines[22] = "$001111FF";
    lines[23] = "$00FABD74";
    lines[24] = "$009494FE";
    lines[25] = "$00C6FEAB";
    lines[26] = "X:\\";
    lines[28] = engineShown;
    lines[29] = "01:00.0 00.5 00.5 3000   ";
    lines[30] = "0";
    lines[31] = "1";
    return lines;
}

// A control's edges are scaled where they lie in the whole design: at every scale the 30 rows of
// the right-hand list follow one another without a gap, and each column of a row (the sorted
// one is painted in the sort's colour) is exactly as high as its row, so that no line of the
// row's white shows across a column.
TEST_F(MainFrameTest, TheListsRowsAndTheirColumnsShareTheirEdgesAtEveryScale) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        Frame f(screen, false);
        const std::string at = std::to_string(screen.width());
        int bottom = -1;
        for (int r = 1; r <= 30; ++r) {
            QWidget* row = f.find(("pnl" + std::to_string(r) + "List").c_str());
            if (bottom >= 0) {
                EXPECT_EQ(row->y(), bottom) << "row " << r << " at " << at;
            }
            bottom = row->y() + row->height();
            for (QWidget* column : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_EQ(column->height(), row->height())
                    << column->objectName().toStdString() << " at " << at;
        }
    }
}

TEST_F(MainFrameTest, TheWindowScalesOnceToItsScreen) {
    const struct {
        QSize screen;
        double scale;
        int permille;
        int centreLeft;
    } cases[] = {
        {{1024, 768}, 1.28, 1280, 0},
        {{1920, 1080}, 1.8, 1800, 240},
        {{1280, 1024}, 1.6, 1600, 0},
    };
    for (const auto& c : cases) {
        Frame f(c.screen, false);
        const std::string at =
            std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height());
        EXPECT_DOUBLE_EQ(f.window->screenScale(), c.scale) << at;
        EXPECT_EQ(f.window->geometry(), QRect(0, 0, c.screen.width(), c.screen.height() - 1)) << at;
        QWidget* centre = f.find("pnlcenter");
        EXPECT_EQ(centre->x(), c.centreLeft) << at;
        EXPECT_EQ(centre->y(), 2) << at;
        EXPECT_EQ(centre->width(), scaledLength(800, c.permille)) << at;
        EXPECT_EQ(f.find("pnlleft")->geometry(), QRect(QPoint(0, 0), c.screen)) << at;
        // Places of the position table, scaled.
        const struct {
            const char* control;
            ScreenRect design;
        } places[] = {
            {"pnlMessage", {268, 216, 265, 81}},
            {"pnlHelp", {436, 27, 365, 510}},
            {"MAINMENUPNL", {3, 35, 174, 431}},
        };
        for (const auto& p : places) {
            const ScreenRect r = scaledRect(p.design, c.permille);
            EXPECT_EQ(f.find(p.control)->geometry(), QRect(r.left, r.top, r.width, r.height))
                << p.control << " " << at;
        }
        // The week grid's columns are fractions of its width.
        auto* grid = f.find<QTableWidget>("strKN4Sched");
        EXPECT_EQ(grid->columnWidth(2), grid->width() * 26 / 73) << at;
        EXPECT_EQ(f.find("ttl2")->x(), grid->x() + grid->columnWidth(0) + 1) << at;
    }
}

TEST_F(MainFrameTest, OnASchedulingPcTheWindowOpensOnTheScheduler) {
    // The scheduling PC's marker; the air PC's root is not chosen, so the root stays local.
    Frame f({1024, 768}, false, {}, {"Tavrin"});
    ASSERT_TRUE(f.program->paths.schedulingPc());
    EXPECT_EQ(f.text("Label495"), "LOGS");
    auto* air = f.find<QLabel>("pnlKN4SchedOpen");
    EXPECT_FALSE(air->isEnabled());
    EXPECT_TRUE(air->text().isEmpty());
    EXPECT_TRUE(f.find("schedulepnl")->isVisibleTo(f.window.get()));
    EXPECT_TRUE(f.find("pnlLogDisplay")->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.find("pnlLogDisplay")->x(), 0) << "aligned with the working area's left";
    EXPECT_EQ(f.window->height(), 768) << "the scheduling frame takes the whole screen";
    EXPECT_EQ(f.window->currentScreen(), "Schedule");
    EXPECT_FALSE(f.find("MAINMENUPNL")->isVisibleTo(f.window.get()));
    f.saveScreen("TfrmKestrane-scheduling-pc");
    f.showWindow();
    // The menu label switches between the logs and the schedule.
    Frame::click(f.find("Label495"));
    EXPECT_EQ(f.text("Label495"), "SCHEDULE");
    Frame::click(f.find("Label495"));
    EXPECT_EQ(f.text("Label495"), "LOGS");
}

// On a scheduling PC the air schedule can be looked at: a click into its grid tells the
// operator it is set up on the air PC, and no key changes an hour.
TEST_F(MainFrameTest, OnASchedulingPcTheAirScheduleIsViewedNotChanged) {
    Frame f({1024, 768}, false, {}, {"Tavrin"});
    f.showWindow();
    ASSERT_TRUE(testsupport::reachable(f.find("airschedlbl")))
        << testsupport::whyUnreachable(f.find("airschedlbl"), {});
    Frame::click(f.find("airschedlbl"));
    auto* grid = f.find<QTableWidget>("airschedstringgrid");
    ASSERT_TRUE(testsupport::reachable(grid)) << testsupport::whyUnreachable(grid, {});
    const QRect cell = grid->visualItemRect(grid->item(1, 3));
    testsupport::clickAt(grid->viewport(), cell.center());
    EXPECT_TRUE(f.dialogs.sawText("MESSAGE\n\r\n\rThe Air Schedule can be viewed, but not be "
                                  "changed from Tavrin!\n\rThe Air Schedule must be setup on the "
                                  "On Air Ombrix PC.\n\r"));
    testsupport::typeThrough(grid, "A");
    EXPECT_EQ(grid->item(1, 3)->text(), "");
}

TEST_F(MainFrameTest, OpenpanelTogglesAFloatingPanelCentredOverTheWindow) {
    Frame f({1024, 768}, false);
    f.showWindow();
    QWidget* help = f.find("helppnl");
    QWidget* shadow = f.find("pnlschadow");
    ASSERT_FALSE(help->isVisibleTo(f.window.get()));
    f.window->Openpanel(*help);
    EXPECT_TRUE(help->isVisibleTo(f.window.get()));
    const ScreenPoint at =
        centredPanel(f.window->width(), f.window->height(), help->width(), help->height());
    EXPECT_EQ(help->pos(), QPoint(at.x, at.y));
    EXPECT_TRUE(shadow->isVisibleTo(f.window.get()));
    EXPECT_EQ(shadow->size(), help->size());
    EXPECT_GT(shadow->x(), help->x());
    EXPECT_GT(shadow->y(), help->y());
    f.window->Openpanel(*help);
    EXPECT_FALSE(help->isVisibleTo(f.window.get()));
    EXPECT_FALSE(shadow->isVisibleTo(f.window.get()));
    // A panel larger than the window is centred all the same: negative offsets.
    QWidget* about = f.find("aboutpnl");
    about->resize(f.window->width() + 77, f.window->height() + 33);
    f.window->Openpanel(*about);
    EXPECT_EQ(about->pos(), QPoint(-38, -16));
    // The close pictures close their panels.
    Frame::click(f.find("Image104"));
    EXPECT_FALSE(about->isVisibleTo(f.window.get()));
}

TEST_F(MainFrameTest, NestedOperationsKeepTheMainControlsLockedUntilTheLastEnds) {
    Frame f({1024, 768}, false);
    f.startUp();
    MainScreen& screen = *f.program->mainScreen;
    QWidget* stack = f.find("pnlStack");
    ASSERT_TRUE(stack->isEnabled()) << "the start-up has unlocked the controls";
    {
        auto scan = screen.lockPanels();
        EXPECT_FALSE(stack->isEnabled());
        EXPECT_FALSE(f.find("pnlClock")->isEnabled());
        { auto check = screen.lockPanels(); }
        EXPECT_FALSE(stack->isEnabled()) << "the inner operation's unlock is not the last";
    }
    EXPECT_TRUE(stack->isEnabled());
    EXPECT_TRUE(f.find("pnlPreview")->isEnabled());
    // A library scan says "locked" twice and "unlocked" once.
    f.window->libraryLocksPanels(true);
    f.window->libraryLocksPanels(true);
    f.window->libraryLocksPanels(false);
    EXPECT_TRUE(stack->isEnabled());
}

TEST_F(MainFrameTest, MessagesCloseByThemselvesAfterTwoOrFourSecondsOrOnEnter) {
    Frame f({1024, 768}, false);
    f.showWindow();
    f.startUp();
    MainScreen& screen = *f.program->mainScreen;
    QWidget* message = f.find("pnlMessage");
    QWidget* stack = f.find("pnlStack");
    const struct {
        int style;
        int shownMs;
    } cases[] = {{3, 2000}, {1, 4000}, {4, 2000}, {2, 4000}};
    for (const auto& c : cases) {
        screen.Shadow("File does not exist!", c.style);
        EXPECT_TRUE(message->isVisibleTo(f.window.get()));
        EXPECT_TRUE(f.find("pnlShadow")->isVisibleTo(f.window.get()));
        EXPECT_FALSE(stack->isEnabled()) << "the message locks the controls";
        EXPECT_EQ(f.text("lblMessage"), "File does not exist!");
        f.clock.advance(c.shownMs - 300);
        EXPECT_TRUE(message->isVisibleTo(f.window.get())) << c.style;
        f.clock.advance(400);
        EXPECT_FALSE(message->isVisibleTo(f.window.get())) << c.style;
        EXPECT_FALSE(f.find("pnlShadow")->isVisibleTo(f.window.get()));
        EXPECT_TRUE(stack->isEnabled()) << c.style;
    }
    // Enter closes the message at once and unlocks the controls; so does a click on it.
    screen.Shadow("Cart is not in your Directory", 1);
    f.clock.advance(1500);
    f.key(Qt::Key_Return);
    EXPECT_FALSE(message->isVisibleTo(f.window.get()));
    EXPECT_TRUE(stack->isEnabled());
    screen.Shadow("Before Start Date", 3);
    Frame::click(f.find("lblMessage"));
    EXPECT_FALSE(message->isVisibleTo(f.window.get()));
    // Closed early, the next message gets its full time.
    screen.Shadow("After Kill Date", 3);
    f.clock.advance(1700);
    EXPECT_TRUE(message->isVisibleTo(f.window.get()));
    // Enter while no message shows does nothing at window level.
    f.clock.advance(1000);
    f.key(Qt::Key_Return);
    EXPECT_TRUE(stack->isEnabled());
}

TEST_F(MainFrameTest, HintsFollowTheHelpModeTheSetupFileGives) {
    Frame f({1024, 768}, false, setupWith("1", "0"));
    f.showWindow();
    auto caption = [&] { return f.window->windowTitle().toStdString(); };
    auto* player = f.find<QLabel>("pnlPlay4");
    // Before the first clock tick no shared hint is worked out.
    f.clock.advance(150);
    f.hover(player);
    EXPECT_EQ(f.program->mainScreen->hints().hintText(), "");
    f.startUp();
    EXPECT_EQ(f.program->setupOptions.chkHelp, CheckState::Checked);
    EXPECT_FALSE(f.find("pnlHelp")->isVisibleTo(f.window.get()));
    player->setText("PLAY");
    f.hover(player);
    f.clock.advance(100);
    EXPECT_NE(caption().find("Help: Click or hold down to PLAY (YOU HAVE TO LOAD A CART)"),
              std::string::npos)
        << caption();
    EXPECT_EQ(caption().rfind("Kestrane-Ombrix                  Help: ", 0), 0u) << caption();
    // A figure of the clock explains the clock.
    f.hover(f.find("LEDDigitClock3"));
    f.hover(f.find("pnlClock"));
    f.clock.advance(100);
    EXPECT_NE(caption().find("Help: displays Time of Day clock"), std::string::npos);
    // Help off: the shared hints stop, the clock still explains itself.
    f.program->mainScreen->setHelpMode(CheckState::Unchecked);
    f.hover(f.find("pnl3List"));
    EXPECT_EQ(f.program->mainScreen->hints().hintText(), "displays Time of Day clock");
    Frame::click(f.find("Label297"));
    f.hover(f.find("airpnlbtn"));
    EXPECT_EQ(f.program->mainScreen->hints().hintText(), "go to On Air screen");
}

// The program closed as the operator closes it (Yes to the exit question), and the setup file
// it saved; empty when it wrote none.
std::vector<std::string> setupLinesAfterClose(Frame& f) {
    f.dialogs.answers.push_back(true);
    EXPECT_TRUE(f.window->close());
    return platform::readTextLines(f.temp.dataRoot() / "KestraneSetup" / "KestraneSetup.kst")
        .value_or(std::vector<std::string>{});
}

TEST_F(MainFrameTest, TheHelpOptionAndTheEngineWindowSurviveAStartAndClose) {
    const struct {
        const char* help;
        const char* engine;
    } cases[] = {{"1", "1"}, {"0", "0"}, {"1", "0"}};
    for (const auto& c : cases) {
        Frame f({1024, 768}, false, setupWith(c.help, c.engine));
        f.startUp();
        EXPECT_EQ(f.windows->engineWindow()->isVisible(), std::string(c.engine) == "1")
            << "the first tick opens the engine window when line 29 asks for it";
        const auto lines = setupLinesAfterClose(f);
        ASSERT_GE(lines.size(), 29u);
        EXPECT_EQ(lines[9], c.help) << "line 10";
        EXPECT_EQ(lines[28], c.engine) << "line 29";
    }
}

// The engine window put away by its own close picture or by the window manager's close counts
// as hidden: the next Visualization click shows it again, and the close of the program writes
// setup line 29 as "0", so it does not open over the screens at the next start.
TEST_F(MainFrameTest, TheEngineWindowClosedByItsOwnCloseCountsAsHidden) {
    for (const bool byWindowManager : {false, true}) {
        Frame f({1024, 768}, false, setupWith("1", "1"));
        f.showWindow();
        f.startUp();
        QWidget& engineWindow = *f.windows->engineWindow();
        ASSERT_TRUE(engineWindow.isVisible()) << "line 29 opened it";
        const auto closeIt = [&] {
            if (byWindowManager)
                EXPECT_TRUE(engineWindow.close());
            else
                Frame::click(testsupport::findNamed(engineWindow, "Image1"));
            EXPECT_FALSE(engineWindow.isVisible());
        };
        const auto visualization = [&] {
            if (!f.program->onAirOptions->shown())
                Frame::click(f.find("pnlStackButton"));
            Frame::click(
                testsupport::findNamed(*f.find("pnlOptionsSelect"), "pnlOptionsVisualization"));
        };
        closeIt();
        EXPECT_FALSE(f.program->audioEngine->windowShown());
        visualization();
        EXPECT_TRUE(engineWindow.isVisible()) << "one click brings it back";
        closeIt();

        const auto lines = setupLinesAfterClose(f);
        ASSERT_GE(lines.size(), 29u);
        EXPECT_EQ(lines[28], "0") << "line 29, closed by "
                                  << (byWindowManager ? "the window manager" : "Image1");
    }
}

TEST_F(MainFrameTest, TheSetupsColoursAndTextureOptionReachThePanels) {
    {
        Frame f({1024, 768}, false, setupWith("1", "0", "0", "$00000000", "$00FFFFFF"));
        f.startUp();
        // Lines 4 to 6 show slots that hold events: their PLAY panels wait in their own colours
        // (a slot past the list's next free one is painted red).
        auto& list = f.program->station->playList;
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(list.appendEvent(kestrane::playback::NewEvent::owned(1), f.dialogs,
                                         *f.program->eventLog));
        f.program->onAir->LoadStack();
        // Black to white in sevenths: the stack's later panels show the steps.
        EXPECT_EQ(f.find("pnlPlay5")->property("tone").toString(), MainLook::toneName(0x909090));
        EXPECT_EQ(f.find("pnlPlay6")->property("tone").toString(), MainLook::toneName(0xB4B4B4));
        EXPECT_EQ(f.find("pnlPlayDirectory")->property("tone").toString(),
                  MainLook::toneName(0xD8D8D8));
        EXPECT_TRUE(f.find("imgDirectory")->isHidden()) << "line 2 holding 0 hides the textures";
    }
    Frame f({1024, 768}, false, setupWith("1", "0", "2"));
    f.startUp();
    EXPECT_FALSE(f.find("imgDirectory")->isHidden());
}

// The automation animation recolours its panels ten times a second without restyling them:
// what each panel shows is the colour its tone names, tick after tick.
TEST_F(MainFrameTest, TheAutomationAnimationShowsTheColourOfEachTick) {
    Frame f({1024, 768}, true);
    f.startUp();
    ASSERT_TRUE(f.runUntil([&] { return f.program->clockTimers->animationRunning(); }, 120000));
    // The colour a tone names, among the animation's 36.
    auto colourOf = [](const QString& tone) -> std::optional<QColor> {
        for (int c = 1; c <= 36; ++c)
            if (MainLook::toneName(kestrane::automation::animationColour(c)) == tone)
                return MainLook::qcolour(kestrane::automation::animationColour(c));
        return std::nullopt;
    };
    // The panel's own pixel just inside its edge.
    auto shown = [](QWidget* panel) { return QColor(panel->grab().toImage().pixel(2, 2)); };
    QWidget* automation = f.find("pnlAutomation");
    std::set<QString> tones;
    for (int tick = 0; tick < 12; ++tick) {
        f.clock.advance(100);
        const QString tone = automation->property("tone").toString();
        const auto colour = colourOf(tone);
        ASSERT_TRUE(colour) << "tick " << tick << ": " << tone.toStdString();
        EXPECT_EQ(shown(automation), *colour) << "tick " << tick;
        tones.insert(tone);
        for (int n = 1; n <= 6; ++n) {
            QWidget* indicator = f.find(("pnlPlay" + std::to_string(n) + "Ind").c_str());
            if (const auto c = colourOf(indicator->property("tone").toString())) {
                EXPECT_EQ(shown(indicator), *c) << "tick " << tick << ", indicator " << n;
            }
        }
    }
    EXPECT_GE(tones.size(), 10u) << "the colour moves on every tick";
}

// The animation's caption changes its ink with the colour (black on light, white on dark) and
// the panels under the automation button are not repainted: the button and the indicators are
// solid, their caption takes its ink without a restyle, and a later restyle keeps that ink.
TEST_F(MainFrameTest, TheAutomationButtonTakesEachTicksInkWithoutARestyle) {
    Frame f({1024, 768}, true);
    f.startUp();
    ASSERT_TRUE(f.runUntil([&] { return f.program->clockTimers->animationRunning(); }, 120000));
    auto* automation = static_cast<QLabel*>(f.find("pnlAutomation"));
    EXPECT_TRUE(automation->testAttribute(Qt::WA_OpaquePaintEvent));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(f.find(("pnlPlay" + std::to_string(n) + "Ind").c_str())
                        ->testAttribute(Qt::WA_OpaquePaintEvent));
    struct Restyles : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::StyleChange || event->type() == QEvent::Polish;
            return false;
        }
    } restyles;
    automation->installEventFilter(&restyles);
    auto inkOf = [](const QString& tone) {
        for (const ColourValue c : {ColourValue{0x000000}, ColourValue{0xFFFFFF}})
            if (MainLook::toneName(c) == tone)
                return MainLook::qcolour(c);
        return QColor();
    };
    std::set<QString> inks;
    for (int tick = 0; tick < 36; ++tick) {
        f.clock.advance(100);
        const QString ink = automation->property("ink").toString();
        inks.insert(ink);
        EXPECT_EQ(automation->palette().color(QPalette::Active, QPalette::WindowText), inkOf(ink))
            << "tick " << tick << ": " << ink.toStdString();
    }
    EXPECT_EQ(inks.size(), 2u) << "the caption is dark on light colours and light on dark";
    EXPECT_EQ(restyles.count, 0);
    automation->removeEventFilter(&restyles);
    // A restyle (a new tone elsewhere rebuilds the sheet) keeps the caption's ink.
    const QString ink = automation->property("ink").toString();
    automation->style()->unpolish(automation);
    automation->style()->polish(automation);
    EXPECT_EQ(automation->palette().color(QPalette::Active, QPalette::WindowText), inkOf(ink));
}

TEST_F(MainFrameTest, ScreenButtonsSwitchTheRightHandDisplayAndRememberTheScreen) {
    Frame f({1024, 768}, false);
    f.showWindow();
    f.startUp();
    QWidget* display = f.find("pnlLogDisplay");
    EXPECT_FALSE(display->isVisibleTo(f.window.get()));
    Frame::click(f.find("Label297"));
    EXPECT_TRUE(f.find("MAINMENUPNL")->isVisibleTo(f.window.get()));
    f.hover(f.find("schedpnlbtn"));
    f.program->mainScreen->Shadow("Cart is not in your Directory", 1);
    f.saveScreen("TfrmKestrane-menu-and-message");
    f.program->mainScreen->closeMessage();
    Frame::click(f.find("logpnlbtn"));
    EXPECT_FALSE(f.find("MAINMENUPNL")->isVisibleTo(f.window.get()));
    EXPECT_TRUE(display->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.window->currentScreen(), "Log");
    const fs::path opening = f.temp.dataRoot() / "KestraneSetup" / "Opening Screen";
    EXPECT_EQ(platform::readFirstLine(opening).value_or(""), "Log");
    Frame::click(f.find("pnlKN4SchedSelect"));
    EXPECT_EQ(f.window->currentScreen(), "Schedule");
    EXPECT_EQ(platform::readFirstLine(opening).value_or(""), "Schedule");
    // Back on the air through the display's MENU.
    Frame::click(f.find("Label495"));
    Frame::click(f.find("airpnlbtn"));
    EXPECT_FALSE(display->isVisibleTo(f.window.get()));
    EXPECT_EQ(platform::readFirstLine(opening).value_or(""), "Schedule")
        << "ON AIR does not rewrite the opening screen";
    // The help buttons load their topic into the help panel.
    testsupport::TempDataRoot::writeFile(f.temp.dataRoot() / "KestraneHelp" / "Logs.rtf",
                                         "{\\rtf1 How the {\\b logs} work\\par}");
    testsupport::chooseFromMainMenu(*f.window, "logpnlbtn");
    ASSERT_EQ(f.window->currentScreen(), "Log");
    Frame::click(f.find("loghelpbtn"));
    EXPECT_TRUE(f.find("helppnl")->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.text("helplbl"), "All About Logs in Kestrane");
    EXPECT_EQ(f.find<QTextEdit>("RichEdit1")->toPlainText(), "How the logs work");
    f.saveScreen("TfrmKestrane-log-screen-help");
}

TEST_F(MainFrameTest, TheClockModeClickSwitchesTheTimePanelAndItsMarker) {
    Frame f({1024, 768}, false);
    f.showWindow();
    f.startUp();
    const fs::path marker = f.temp.dataRoot() / "KestraneSetup" / "Twelve hour clock.txt";
    // Hours and minutes, as the clock reads them now.
    auto hoursAndMinutes = [&](bool twentyFour) {
        const std::string t = timeOfDayText(f.clock.localTime(), twentyFour);
        return t.substr(0, t.rfind(':'));
    };
    auto shown = [&] {
        const std::string t = f.text("newlooktimepnl").toStdString();
        return t.substr(0, t.rfind(':'));
    };
    EXPECT_EQ(shown(), hoursAndMinutes(true));
    EXPECT_EQ(shown().substr(0, 2), "9:");
    f.clock.advance(7 * 60 * 1000);
    EXPECT_EQ(shown(), hoursAndMinutes(true));
    EXPECT_EQ(shown().substr(0, 3), "10:");
    Frame::click(f.find("newlooktimepnl"));
    EXPECT_TRUE(fs::exists(marker));
    f.clock.advance(200);
    EXPECT_TRUE(f.text("newlooktimepnl").endsWith(" AM")) << f.text("newlooktimepnl").toStdString();
    Frame::click(f.find("newlooktimepnl"));
    EXPECT_FALSE(fs::exists(marker));
    f.clock.advance(200);
    EXPECT_FALSE(f.text("newlooktimepnl").endsWith("M"));
}

TEST_F(MainFrameTest, TheAboutWindowsBarGrowsRestartsAndWaitsForTheLoadScreen) {
    Frame f({1024, 768}, false);
    AboutWindow* about = f.windows->about();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->objectName(), "TfrmAbout");
    EXPECT_FALSE(about->isVisible()) << "created hidden";
    // As the splash, it goes when the start-up is over.
    about->show();
    f.startUp();
    EXPECT_FALSE(about->isVisible());
    about->show();
    f.clock.advance(2000);
    EXPECT_EQ(about->progressWidth(), 20) << "2 pixels every 200 ms";
    f.clock.advance(200 * 138);
    EXPECT_EQ(about->progressWidth(), 296);
    f.clock.advance(200);
    EXPECT_EQ(about->progressWidth(), AboutWindow::kProgressWidth);
    f.clock.advance(200);
    EXPECT_EQ(about->progressWidth(), 2) << "it starts again from the left";
    f.windows->loadScreen()->show();
    f.clock.advance(1000);
    EXPECT_EQ(about->progressWidth(), 2) << "still while the load screen shows";
    f.windows->loadScreen()->hide();
    about->showProgressLine("Loading directory");
    f.clock.advance(200 * 60);
    Frame::saveWindow(*about, "TfrmAbout");
    // While it shows, the program refuses to close.
    f.dialogs.answers.push_back(true);
    EXPECT_FALSE(f.program->closeQuery());
    about->hide();
}

// With the console's port set up, the about window names the console once it shows; the
// version this system reports has no name of its own, so the product line keeps its text.
TEST_F(MainFrameTest, TheAboutWindowNamesTheConsoleWhenItsPortIsSetUp) {
    Frame f({1024, 768}, false, {}, {"Zevra Comport.txt"});
    AboutWindow* about = f.windows->about();
    f.startUp();
    auto label = [&](const char* name) { return about->findChild<QLabel*>(name)->text(); };
    const QString product = label("Label2");
    EXPECT_EQ(label("arcconsolelbl"), "2016 Radio Automation") << "not while hidden";
    about->show();
    f.clock.advance(200);
    EXPECT_EQ(label("arcconsolelbl"), "the Zevra console");
    EXPECT_EQ(label("Label2"), product);
    Frame::saveWindow(*about, "TfrmAbout-console");
    about->hide();
}

TEST_F(MainFrameTest, ACartsTaggedTextShowsAndHidesInItsWindow) {
    Frame f({1024, 768}, false);
    TaggedTextWindow* tagged = f.windows->taggedText();
    ASSERT_NE(tagged, nullptr);
    const fs::path file = f.temp.dataRoot() / "KestraneTagText" / "0101.rtf";
    testsupport::TempDataRoot::writeFile(file, "{\\rtf1 Read {\\i slowly}\\par}");
    EXPECT_TRUE(tagged->open("0101", "Title 0101", file.string()));
    EXPECT_TRUE(tagged->isVisible());
    EXPECT_EQ(tagged->findChild<QLabel*>("lblTagTextCartNum")->text(), "Tagged Text: 0101");
    EXPECT_EQ(tagged->findChild<QTextEdit*>("rchTaggedText")->toPlainText(), "Read slowly");
    Frame::saveWindow(*tagged, "TfrmTaggedText");
    EXPECT_TRUE(tagged->open("0101", "Title 0101", file.string()));
    EXPECT_FALSE(tagged->isVisible()) << "a second click hides it";
    // Its "OK" puts it away too: with no window manager it has no other close.
    EXPECT_TRUE(tagged->open("0101", "Title 0101", file.string()));
    testsupport::click(tagged->findChild<QWidget*>("okbtn"));
    EXPECT_FALSE(tagged->isVisible());
    // A cart without a file neither shows nor hides the window.
    EXPECT_FALSE(tagged->open("0102", "Title 0102",
                              (f.temp.dataRoot() / "KestraneTagText" / "0102.rtf").string()));
    EXPECT_FALSE(tagged->isVisible());
    tagged->open("0101", "Title 0101", file.string());
    EXPECT_FALSE(tagged->open("0102", "", (f.temp.dataRoot() / "none.rtf").string()));
    EXPECT_TRUE(tagged->isVisible());
    tagged->hide();
}

TEST_F(MainFrameTest, TheListButtonsStepAndRepeatWhileHeldAndCLEARAsksBeforeClearing) {
    Frame f({1024, 768}, true);
    f.showWindow();
    f.startUp();
    ASSERT_TRUE(
        f.runUntil([&] { return f.program->station->playList.Schedulenumber() > 12; }, 30000));
    auto* forward = f.find<QLabel>("pnlForward");
    EXPECT_EQ(f.text("pnlListNumber4"), "1");
    // Pressed: one step at once, the button lowered.
    const QPoint at = forward->rect().center();
    ASSERT_TRUE(testsupport::reachable(forward)) << testsupport::whyUnreachable(forward, at);
    testsupport::mouseOnWindow(forward, QEvent::MouseButtonPress, Qt::LeftButton, at);
    EXPECT_EQ(f.text("pnlListNumber4"), "2");
    EXPECT_EQ(MainLook::bevelOf(*forward), Bevel::Lowered);
    // Held: from the fifth tick one step a tick.
    f.clock.advance(300);
    EXPECT_EQ(f.text("pnlListNumber4"), "2");
    f.clock.advance(700);
    const int held = f.text("pnlListNumber4").toInt();
    EXPECT_GE(held, 5);
    testsupport::mouseOnWindow(forward, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    EXPECT_EQ(MainLook::bevelOf(*forward), Bevel::Raised);
    f.clock.advance(1000);
    EXPECT_EQ(f.text("pnlListNumber4").toInt(), held) << "released: no more steps";
    Frame::click(f.find("pnl1"));
    EXPECT_EQ(f.text("pnlListNumber4"), "1");

    // A right-click on CLEAR asks first; No leaves the list.
    const int events = f.program->station->playList.Schedulenumber();
    f.dialogs.answers.push_back(false);
    Frame::click(f.find("pnlClear"), Qt::RightButton);
    EXPECT_TRUE(f.dialogs.sawText("Would you like to clear the entire Play list?"));
    EXPECT_EQ(f.program->station->playList.Schedulenumber(), events);
    f.dialogs.answers.push_back(true);
    Frame::click(f.find("pnlClear"), Qt::RightButton);
    EXPECT_EQ(f.program->station->playList.Schedulenumber(), 0);
    // The empty list: line 4 waits for the next event, the slots after it are red.
    EXPECT_EQ(f.text("pnlListNumber4"), "1");
    EXPECT_EQ(f.find("pnlPlay5")->property("tone").toString(), MainLook::toneName(0x0000FF));
}

} // namespace
