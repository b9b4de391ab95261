// The automation modes' windows on the station scenario (simulated clock, file output): the
// operator opens and works them by object name, the test checks the cores behind them and saves
// the screens a person looks at under build/screens/.

#include "main/schedules/AirScheduleScreen.h"
#include "main/schedules/EventManager.h"
#include "main/schedules/windows/AirSchedulePanel.h"
#include "main/shell/PowerUp.h"
#include "main/shell/windows/MainLook.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

class AutomationModesWindowsTest : public ::testing::Test {
protected:
    AutomationModesWindowsTest() {
        window = std::make_unique<shell::MainWindow>(QSize(1024, 768));
        window->AssignArraysInFormCreate();
        window->PositionObjectsInFormCreate();
        window->ScaleForm();
        window->PositionObjectsInFormCreateAfterScaleby();
        window->ChangeParents();
        window->useHighlightColorOnEditPanels();
        windows = std::make_unique<shell::ProgramWindows>(*window, *s.program);
        showWindow();
    }
    ~AutomationModesWindowsTest() override {
        windows.reset();
        window.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return testsupport::findNamed<T>(*window, name);
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    // The main window shown at its laid-out screen size. The program maximises it on the main
    // clock's first tick (the library scan runs it), which on the test platform's smaller
    // screen would cut it: `scanLibrary()` shows it at its size again.
    void showWindow() {
        QCoreApplication::processEvents();
        testsupport::showAtScreenSize(*window);
        QCoreApplication::processEvents();
    }
    void scanLibrary() {
        s.scanLibrary();
        showWindow();
    }
    // The manual's help panel a new station opens with, closed by its heading as the operator
    // closes it before opening the panels that would lie over it.
    void closeHelpPanel() {
        if (find("pnlHelp")->isVisibleTo(window.get()))
            click("lblHelp");
        ASSERT_FALSE(find("pnlHelp")->isVisibleTo(window.get()));
    }
    void click(const char* name) { testsupport::click(find(name)); }
    void press(const char* name) { testsupport::click(find<QAbstractButton>(name)); }
    void saveScreen(const char* name) {
        if (find("pnlHelp")->isVisibleTo(window.get()))
            click("lblHelp");
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }

    testsupport::OwnApplication app_;
    StationScenario s;
    std::unique_ptr<shell::MainWindow> window;
    std::unique_ptr<shell::ProgramWindows> windows;
};

// The SCHEDULER screen's total-time label opens the test screen over the main window; the main
// clock fills it; a list line shows its entry in the directory viewer, whose save writes that
// entry after the confirmation; the satellite log shows and "Clear Log" empties it; the panel
// shrinks, grows and closes.
TEST_F(AutomationModesWindowsTest, TheTestScreenOpensFromTheSchedulerAndShowsTheEngine) {
    s.addCart(CartSpec("A100", 20.0));
    s.addCart(CartSpec("B200", 25.0));
    scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    closeHelpPanel();
    testsupport::chooseFromMainMenu(*window, "schedpnlbtn");
    auto* panel = windows->testScreen();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    click("lblKN4SchedTotalTime");
    ASSERT_TRUE(panel->isVisibleTo(window.get()));
    EXPECT_TRUE(s.program->testScreen->shown());
    s.advance(300);

    // The SCHEDULER screen has a text list of the same name.
    auto* list = testsupport::findNamed<QListWidget>(*panel, "schedlistbox");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), s.program->testScreen->listShown()[0]);
    EXPECT_EQ(text("eventlbl"), "No of Events Played 1");
    EXPECT_EQ(text("play1tmrpnl"), "?");
    EXPECT_EQ(text("p4"), "Not Timed");
    EXPECT_EQ(text("p11"), "Not Floating");

    // The satellite log shows what satellite mode did, newest first; "Clear Log" empties it.
    auto& satlog = s.program->engine->special().satlog;
    satlog.push_front("10:00:00 AM , Start Sat, Ch=5, Jock=1, Var=300, Mode=R");
    satlog.push_front("10:30:00 AM , Stopped Satellite mode");
    s.advance(300);
    auto* satList = testsupport::findNamed<QListWidget>(*panel, "satlog");
    ASSERT_EQ(satList->count(), 2);
    EXPECT_EQ(satList->item(0)->text(), "10:30:00 AM , Stopped Satellite mode");
    saveScreen("AutomationTestSystem");
    press("Panel101");
    EXPECT_EQ(satList->count(), 0);
    EXPECT_TRUE(satlog.empty());

    // The title computes the start times with automation off.
    EXPECT_TRUE(s.playList.ScheduleAutoTime(2).empty() || s.playList.ScheduleAutoTime(2) == "0");
    click("Label245");
    EXPECT_FALSE(s.playList.ScheduleAutoTime(2).empty());
    EXPECT_NE(s.playList.ScheduleAutoTime(2), "0");

    // The second line's entry in the viewer; its title changed and saved.
    press("Panel37");
    EXPECT_TRUE(find("dirviewpnl")->isVisibleTo(window.get()));
    // The viewer lies over the list's right part: the line is clicked where it shows.
    testsupport::clickLine(list, 1);
    EXPECT_EQ(find<QLineEdit>("t2")->text(), "B200");
    EXPECT_EQ(text("dirposlbl"), "Pos: " + QString::number(s.dirOf("B200")));
    EXPECT_TRUE(find<QRadioButton>("d1btn")->isChecked());
    saveScreen("AutomationTestSystem-directory");

    testsupport::typeInto(find<QLineEdit>("t3"), "Edited Title");
    s.dialogs.answers.push_back(true);
    press("savedirrecordbtn");
    EXPECT_EQ(s.directory.at(1, s.dirOf("B200")).Title.str(), "Edited Title");
    EXPECT_NE(s.dialogs.shown.back().text.find("Directory " + std::to_string(s.dirOf("B200"))),
              std::string::npos);
    click("Image25");
    EXPECT_FALSE(find("dirviewpnl")->isVisibleTo(window.get()));

    // 70 % and back.
    const int width = panel->width();
    click("minbtn");
    EXPECT_NEAR(panel->width(), width * 0.7, 2);
    EXPECT_TRUE(find("maxbtn")->isVisibleTo(window.get()));
    EXPECT_FALSE(find("minbtn")->isVisibleTo(window.get()));
    click("maxbtn");
    EXPECT_EQ(panel->width(), width);

    click("Image24");
    EXPECT_FALSE(panel->isVisibleTo(window.get()));
    EXPECT_FALSE(s.program->testScreen->shown());
    const int changes = s.program->testScreen->listChanges();
    s.appendCart("A100");
    s.advance(300);
    EXPECT_EQ(s.program->testScreen->listChanges(), changes) << "hidden, it is not refreshed";
}

// Held down on its body, the test screen follows the mouse on the main clock's ticks, the
// cursor on its title line with the hand-point look; released, it stays where it was left and
// the cursor looks as before.
TEST_F(AutomationModesWindowsTest, TheTestScreenFollowsTheMouseWhileHeldOnIt) {
    scanLibrary(); // the main clock runs
    closeHelpPanel();
    testsupport::chooseFromMainMenu(*window, "schedpnlbtn");
    click("lblKN4SchedTotalTime");
    auto* panel = windows->testScreen();
    ASSERT_TRUE(panel->isVisibleTo(window.get()));
    // The body's left margin near the title line: no control lies there, and the panel, which
    // puts its title line under the mouse once held, stays on the window.
    const QPoint body(3, 60);
    // The button pressed or released where the mouse is, through the window.
    const auto mouse = [&](QEvent::Type type) {
        const QPoint at = panel->mapFromGlobal(QCursor::pos());
        if (type == QEvent::MouseButtonPress) {
            EXPECT_EQ(testsupport::whyUnreachable(panel, at), "");
        }
        testsupport::mouseOnWindow(panel, type, Qt::LeftButton, at);
    };
    const QPoint grip(15, 35);

    const QPoint start = panel->pos();
    QCursor::setPos(panel->mapToGlobal(QPoint(200, 150)));
    s.advance(300);
    EXPECT_EQ(panel->pos(), start) << "the mouse alone does not move it";

    QCursor::setPos(panel->mapToGlobal(body));
    mouse(QEvent::MouseButtonPress);
    EXPECT_TRUE(s.program->testScreen->testPanelDragging());
    s.advance(300);
    EXPECT_EQ(panel->mapFromGlobal(QCursor::pos()), grip);
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    for (const QPoint step : {QPoint(120, 80), QPoint(-60, 40)}) {
        QCursor::setPos(QCursor::pos() + step);
        s.advance(300);
        EXPECT_EQ(panel->mapFromGlobal(QCursor::pos()), grip) << step.x() << "," << step.y();
    }
    EXPECT_NE(panel->pos(), start);
    saveScreen("AutomationTestSystem-dragged");

    mouse(QEvent::MouseButtonRelease);
    EXPECT_FALSE(s.program->testScreen->testPanelDragging());
    EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor)) << "the default cursor again";
    const QPoint left = panel->pos();
    QCursor::setPos(QCursor::pos() + QPoint(50, 50));
    s.advance(300);
    EXPECT_EQ(panel->pos(), left);

    // Closed while held, it is not dragged when it opens again.
    QCursor::setPos(panel->mapToGlobal(body));
    mouse(QEvent::MouseButtonPress);
    click("Image24");
    EXPECT_FALSE(panel->isVisibleTo(window.get()));
    EXPECT_FALSE(s.program->testScreen->testPanelDragging());
    click("lblKN4SchedTotalTime");
    ASSERT_TRUE(panel->isVisibleTo(window.get()));
    const QPoint reopened = panel->pos();
    QCursor::setPos(QCursor::pos() + QPoint(40, 40));
    s.advance(300);
    EXPECT_EQ(panel->pos(), reopened);
}

// The air-schedule screen's "Satellite Status" opens the status panel; "Change Satellite" opens
// the picker in the right-hand display, whose lists hint and whose OK starts satellite mode;
// the status panel shows it on the next tick; "Satellite Player" opens the player screen, whose
// manual break is logged; the event manager's "Start Satellite Mode" opens the picker too.
TEST_F(AutomationModesWindowsTest, TheSatellitePanelsShowAndStartSatelliteMode) {
    // The source's title is a setup option, handed to the screens with the other settings (and
    // again whenever the modes change, as the first scan's PC-only set-up does).
    s.setupOptions.sourceTitles[5] = "Network B";
    s.program->applyScheduleSettings(s.program->powerUp->values);
    scanLibrary();
    auto* sat = windows->satellite();
    ASSERT_NE(sat, nullptr);
    testsupport::chooseFromMainMenu(*window, "schedpnlbtn");
    window->airSchedulePanel().toggle();
    click("satstatusbtn");
    ASSERT_TRUE(sat->status().isVisibleTo(window.get()));
    s.advance(300);
    EXPECT_EQ(text("satmodepnl"), "Satellite Mode: NOT Active");
    EXPECT_EQ(text("satsmalllbl"), "SAT OFF");

    press("Button2");
    ASSERT_TRUE(sat->picker().isVisibleTo(window.get()));
    EXPECT_EQ(sat->picker().parentWidget()->objectName(), "pnlLogDisplay");
    auto* jocks = find<QListWidget>("satjocklistbox");
    auto* sources = find<QListWidget>("satsourcelistbox");
    auto* variances = find<QListWidget>("satvariancelistbox");
    EXPECT_EQ(jocks->currentRow(), 0);
    EXPECT_EQ(sources->currentRow(), 0);
    EXPECT_EQ(variances->currentRow(), 9);
    EXPECT_EQ(variances->count(), 20);
    EXPECT_EQ(sources->count(), 16);
    testsupport::clickLine(sources, 4);
    EXPECT_EQ(text("satcommentlbl"), "Sat Source: 05 ( Network B )");
    testsupport::clickLine(jocks, 2);
    saveScreen("SatellitePicker");

    click("Image91");
    EXPECT_FALSE(sat->picker().isVisibleTo(window.get()));
    EXPECT_TRUE(s.special->satActive);
    EXPECT_EQ(s.special->satChannel, 5);
    EXPECT_EQ(s.special->satSetting2, 3);
    EXPECT_EQ(s.special->satDurationSec, 600);
    s.advance(300);
    EXPECT_EQ(text("satmodepnl"), "Satellite Mode: Active");
    EXPECT_EQ(text("satstatussourcelbl"), "5");
    EXPECT_EQ(text("satstatusvariancelbl"), "600 seconds");
    EXPECT_EQ(text("satstatusjocklbl"), "3");
    EXPECT_EQ(text("satsmalllbl"), "SAT ON");
    {
        // The jock read-out is captioned "Selected Jock:", shown whole beside it.
        const QLabel* caption = nullptr;
        for (const auto* l : sat->status().findChildren<QLabel*>())
            if (l->text() == "Selected Jock:")
                caption = l;
        ASSERT_NE(caption, nullptr);
        const auto* jock = find<QLabel>("satstatusjocklbl");
        EXPECT_TRUE(caption->isVisibleTo(window.get()));
        EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                  caption->contentsRect().width());
        EXPECT_LE(caption->geometry().right(), jock->geometry().left());
    }
    saveScreen("SatelliteStatus");

    press("satplayerbtn");
    ASSERT_TRUE(sat->player().isVisibleTo(window.get()));
    press("Button49");
    auto* log = find<QListWidget>("satplayerlogbox");
    ASSERT_EQ(log->count(), 1);
    EXPECT_TRUE(log->item(0)->text().endsWith(" : Manual break started"));
    EXPECT_TRUE(s.program->satellitePlayer->simBreakOn());
    press("Button35");
    EXPECT_EQ(log->count(), 2);
    saveScreen("SatellitePlayer");
    press("Panel69");
    EXPECT_EQ(log->count(), 0) << "Play starts with an empty log";
    click("satplayerclose");
    EXPECT_FALSE(sat->player().isVisibleTo(window.get()));

    s.program->eventManager->SetupEventManager("Start Satellite Mode");
    EXPECT_TRUE(sat->picker().isVisibleTo(window.get()));
    EXPECT_EQ(sources->currentRow(), 0);
}

} // namespace

// Automation's controls on the main window: the automation button starts it (the play mode then
// stays as it is and "P 1,2,3" is greyed); the timed cart cued in Play 2 shows its "Timed" mark,
// the schedule clock counts down to it and the strip's label to the next timed slot; a stop
// asked for while the engine is busy shows "Waiting to Stop Automation" until it is done, and
// the manual mode gives the controls back.
TEST_F(AutomationModesWindowsTest, AutomationShowsItsWaitingStopTimedMarksAndModeControls) {
    s.addCart(CartSpec("A100", 60.0));
    s.addCart(CartSpec("T500", 20.0));
    s.addCart(CartSpec("B200", 20.0));
    scanLibrary();
    closeHelpPanel();
    s.appendCart("A100");
    const int timed = s.appendCart("T500");
    s.setTimed(timed, s.tenthsNow() + 300); // 30 s after the start
    const int later = s.appendCart("B200");
    s.setTimed(later, s.tenthsNow() + 6000); // 10 minutes after the start
    const auto marks = [this] {
        std::vector<int> lines;
        for (int k = 1; k <= 6; ++k)
            if (find(("tlbl" + std::to_string(k)).c_str())->isVisible())
                lines.push_back(k);
        return lines;
    };
    auto* playMode = testsupport::findNamed(*find("pnlOptionsSelect"), "pnlOptionsPlayList");
    auto& screen = *s.program->mainScreen;
    ASSERT_TRUE(playMode->isEnabled());

    click("pnlAutomation");
    ASSERT_TRUE(s.engine->automationOn());
    ASSERT_TRUE(s.engine->LoadIsTimed(2));
    s.advance(1000);
    // T500 waits in Play 2 (line 2), B200 in slot 1 (line 4).
    EXPECT_EQ(marks(), (std::vector<int>{2, 4}));
    EXPECT_FALSE(playMode->isEnabled());
    EXPECT_EQ(find("chkP123")->property("ink").toString(), shell::MainLook::toneName(shell::kGray));
    // The schedule clock: 29 s to T500; the strip: 9:59 to B200's time.
    std::string figures;
    for (int k = 1; k <= 7; ++k)
        figures += static_cast<char>('0' + screen.leds().digit(shell::kLedScheduleRow, k).value);
    EXPECT_EQ(figures.substr(0, 4), "0000");
    EXPECT_NEAR(std::stoi(figures.substr(4, 2)), 29, 1) << figures;
    auto* toTimed = find<QLabel>("timedeventtimerlbl");
    EXPECT_EQ(toTimed->text().left(5), "00:09") << toTimed->text().toStdString();
    EXPECT_LE(QFontMetrics(toTimed->font()).horizontalAdvance(toTimed->text()),
              toTimed->contentsRect().width());
    saveScreen("TfrmKestrane-timed-mark-and-readouts");

    s.advance(25300); // the play-out before the timed event
    ASSERT_FALSE(s.engine->StopAutomationOK());
    click("pnlAutomation");
    s.advance(100);
    auto* waiting = find<QLabel>("waitingtostopautomationpnl");
    ASSERT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->text(), "Waiting to Stop Automation");
    EXPECT_TRUE(testsupport::reachable(waiting));
    saveScreen("TfrmKestrane-waiting-to-stop");
    s.advance(6000);
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_TRUE(playMode->isEnabled());
    EXPECT_EQ(find("chkP123")->property("ink").toString(), shell::MainLook::toneName(0xFF0000));
    EXPECT_EQ(s.playList.Schedulemark(), -2) << "the list back at its top";
}
