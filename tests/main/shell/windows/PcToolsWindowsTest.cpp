// The PC information window, the PC tools panel, the clock-shift panel, the demo player's
// controls and the setup screen's openers of the sound set-up's panels in the built program,
// offscreen: clicks reach the core's operations, the core's read-outs reach the controls, and
// the windows are saved as screenshots under build/screens/.

#include "main/shell/windows/ProgramWindows.h"

#include "main/shell/windows/SoundWindows.h"
#include "tests/support/WindowInput.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ProgramWithWindows.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

class PcToolsWindowsTest : public ::testing::Test, protected testsupport::ProgramWithWindows {
protected:
    // The start time matters to the clock-shift test, which needs a shift of 45 s to cross the
    // hour. The scan is driven purely by advancing the clock in steps of 100, at most 600 of them,
    // and stops as soon as the directory counts as loaded. Qt's events are not run here, unlike in
    // tick().
    PcToolsWindowsTest()
        : ProgramWithWindows(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)) {
        // As the program's start: the about window is the splash until the sound set-up ends.
        windows->showSplash();
        // Power-up and the first scan.
        for (int waited = 0; waited < 60000 && !program->scan->dirLoadedFlag; waited += 100)
            clock.advance(100);
    }

    // The search goes through all descendants and needs both the name and the type to match, so a
    // control of another class than T counts as missing. A miss records a failure but still
    // returns null, because gtest's ASSERT macros cannot be used in a function that returns a
    // value; a caller that dereferences the result stops there.
    template <typename T = QWidget> T* control(QWidget& in, const char* name) {
        T* w = in.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A click as the operator makes it, through the control's top-level window.
    static void click(QWidget* w) { testsupport::click(w); }
    // Once the start-up has ended, the main window shown at its screen's size, and the main
    // menu's SETUP, with the help panel of a new station closed first.
    void openSetupScreen() {
        untilStartUpEnds();
        testsupport::showAtScreenSize(mainWindow);
        // isVisible() is true only when the parents are shown too, so this question makes sense
        // only after the window has been shown. Left open, the panel would lie over controls that
        // are clicked through the window's hit-testing.
        if (control(mainWindow, "pnlHelp")->isVisible())
            click(control(mainWindow, "lblHelp"));
        testsupport::chooseFromMainMenu(mainWindow, "setuppnlbtn");
        ASSERT_TRUE(control(mainWindow, "pnlOptions")->isVisible());
    }
    // The clock goes first, so that widget events posted by the work that falls due are delivered
    // before the test looks at the controls.
    void tick() {
        clock.advance(100);
        QCoreApplication::processEvents();
    }
    // The start-up's sound set-up has ended: the main controls work.
    void untilStartUpEnds() {
        // Gives the sound set-up at most 600 ticks, 60,000 on the simulated clock, and leaves
        // early once it is done.
        for (int i = 0; i < 600 && !program->soundCards->soundSetupDone(); ++i)
            tick();
        // A failed ASSERT returns from this helper only; the calling test carries on unless it
        // checks for the fatal failure itself.
        ASSERT_TRUE(program->soundCards->soundSetupDone());
    }
    // Counts exact matches of the whole text, each comparison adding 0 or 1, so a test can demand
    // that a message came once and not merely that it came.
    int shown(const std::string& text) const {
        int n = 0;
        for (const auto& d : dialogs.shown)
            n += d.text == text;
        return n;
    }
};

// Relies on the about window still being up as the splash from the constructor, so the start-up is
// deliberately not run to its end before Label6 is clicked.
TEST_F(PcToolsWindowsTest, TheAboutWindowOpensThePcInformationWindowAndItsButtonFillsTheList) {
    common::PcInfoWindow* info = windows->pcInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->objectName(), "Tpcinfoform");
    EXPECT_EQ(info->windowTitle(), "  PC Power Test");
    click(control(*windows->about(), "Label6"));
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(windows->about()->isVisible());

    auto* list = control<QListWidget>(*info, "ListBox1");
    // Emptied first, so that the lines found below can only come from the button.
    list->clear();
    testsupport::click(control<QPushButton>(*info, "Button1"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // contains() compares whole lines, so the two leading spaces of the OS line are part of what
    // is expected.
    for (const char* expected :
         {"PROCESSOR INFORMATION", "CPU speed: 3,000 MHz", "  OS: Debian GNU/Linux 12 (bookworm)",
          "AVAILABLE DRIVES", "COMPORTS", "CPU AFFINITY:"})
        EXPECT_TRUE(lines.contains(expected)) << expected;
    info->resize(900, 620);
    EXPECT_TRUE(testsupport::saveScreen(*info, "Tpcinfoform"));
}

// Opening the panel must also tell the upkeep core that it is shown, and closing it must tell the
// core the opposite; both sides are checked at each end.
TEST_F(PcToolsWindowsTest, ThePcToolsPanelShowsTheReadoutsAndForwardsItsButtons) {
    openSetupScreen();
    click(control(mainWindow, "Label781")); // "PC Config"
    PcToolsPanel* panel = windows->pcTools();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), "pcpnl");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(program->upkeep->panelShown());
    EXPECT_NE(control<QLabel>(*panel, "cpualllbl")->text(), PcUpkeep::kPlaceholder);
    // Only the fixed beginnings of the read-outs are compared, which leaves the figures after them
    // free to vary.
    EXPECT_TRUE(control<QLabel>(*panel, "cpualllbl")->text().startsWith("TOTAL USED  - "));
    EXPECT_TRUE(control<QLabel>(*panel, "MEM1LBL")->text().startsWith("Total memory -     "));
    EXPECT_TRUE(control<QLabel>(*panel, "Label784")->text().startsWith("Commit (MB) = "));
    EXPECT_TRUE(control<QLabel>(*panel, "Label778")->text().startsWith("RUNNING PROCESSES = "));
    EXPECT_GT(control<QListWidget>(*panel, "processnamelistbox")->count(), 0);
    // The Windows shortcuts have no counterpart; no page is configured.
    EXPECT_FALSE(control<QPushButton>(*panel, "winbtn1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*panel, "webbtn1")->isEnabled());
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "pcpnl"));

    testsupport::click(control<QPushButton>(*panel, "folderbtn7"));
    // Stops the test unless exactly one start was recorded, since the lines below index the first
    // entry.
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].program, "xdg-open");
    EXPECT_EQ(starter.starts[0].arguments,
              std::vector<std::string>{(program->paths.rootDir / "KestraneBackUps").string()});

    testsupport::click(control<QPushButton>(*panel, "Button169"));
    ASSERT_FALSE(dialogs.shown.empty());
    // The report is searched for its heading only; the line ends are written as \n\r, in that
    // order, and the match depends on it.
    EXPECT_NE(dialogs.shown.back().text.find("\n\rPC CONFIGURATION\n\r"), std::string::npos);

    testsupport::click(control<QToolButton>(*panel, "Image171"));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(program->upkeep->panelShown());
}

TEST_F(PcToolsWindowsTest, TrainingStartsADemoThePointerStopsItAndF1StepsTheScript) {
    const fs::path file = temp.dataRoot() / "DemoMacros" / "Tour.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, {"600       Key       65"});
    // The answer the file dialog will give; it has to be in place before the training button is
    // clicked, as the demo starts within that click.
    dialogs.files = {file.string()};
    untilStartUpEnds();
    testsupport::showAtScreenSize(mainWindow);
    auto* training = control(mainWindow, "PlayaDemobtn");
    // The button is a child of the menu panel, so it cannot be visible while that panel is hidden.
    // The same tie makes it vanish again when the demo closes the menu.
    EXPECT_FALSE(training->isVisible());
    click(control(mainWindow, "Label297")); // MENU
    EXPECT_TRUE(training->isVisible()) << "shown with the main menu";
    EXPECT_EQ(training->parentWidget(), control(mainWindow, "MAINMENUPNL"))
        << "inside the menu's frame";
    click(training);
    EXPECT_TRUE(control(mainWindow, "MAINMENUPNL")->isHidden());
    EXPECT_FALSE(training->isVisible());
    EXPECT_TRUE(program->demo->playing());
    auto* pointer = control(mainWindow, "demopointer");
    EXPECT_FALSE(pointer->isHidden());

    // Taken just before the key, so the check does not depend on where the script stands. Press
    // and release are both sent and together must move it by one step, not two.
    const int step = program->demo->scriptStep();
    QKeyEvent f1Down(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent f1Up(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&mainWindow, &f1Down);
    QCoreApplication::sendEvent(&mainWindow, &f1Up);
    EXPECT_EQ(program->demo->scriptStep(), step + 1);

    click(pointer);
    EXPECT_FALSE(program->demo->playing());
    EXPECT_TRUE(pointer->isHidden());
    // Exactly one message: a click on the pointer that stopped the demo twice over would show up
    // here as 2.
    EXPECT_EQ(shown(DemoPlayer::kStopped), 1);
}

TEST_F(PcToolsWindowsTest, AKeyStepReachesTheFocusedWidget) {
    // The central widget owns the box and deletes it with itself, so the test must not.
    auto* edit = new QLineEdit(mainWindow.centralWidget());
    edit->setObjectName("demoTarget");
    mainWindow.show();
    // Qt reports a focus widget only while its window is the active one, and offscreen nothing
    // else activates it. Without this call the ASSERT below would fail before the demo is tried.
    QApplication::setActiveWindow(&mainWindow);
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    const fs::path file = temp.dataRoot() / "DemoMacros" / "Keys.txt";
    fs::create_directories(file.parent_path());
    // 75 and 79 are the codes of the letters K and O, so the text "KO" proves that both steps
    // arrived, and in the script's order.
    platform::writeTextLines(file, {"0         Key       75", "0         Key       79"});
    dialogs.files = {file.string()};
    program->demo->PlayADemo("Start");
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(edit->text(), "KO");
    mainWindow.hide();
}

TEST_F(PcToolsWindowsTest, TheMonitorLampFollowsTheCompanion) {
    auto* lamp = control(mainWindow, "monitorLED");
    EXPECT_TRUE(lamp->isHidden());
    // Lights the lamp directly, so that the tick below has something to put out; a lamp that was
    // hidden all along would prove nothing.
    mainWindow.showMonitorLed(true);
    EXPECT_FALSE(lamp->isHidden());
    // Without the interface unit monitoring is off: the next tick hides it.
    platform::writeTextLines(program->paths.setupDir() / "Automation Monitor.txt", {""});
    tick();
    EXPECT_TRUE(lamp->isHidden());
}

TEST_F(PcToolsWindowsTest, CtrlF1SavesAJpegUnderTheChosenName) {
    const fs::path chosen = temp.path() / "shot.png";
    // One scripted answer for one save dialog. Its .png ending is replaced, so shot.png must come
    // out as shot.jpg and no file of the chosen name may appear.
    dialogs.saveFiles = {chosen.string()};
    QKeyEvent ctrlF1(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier);
    QCoreApplication::sendEvent(&mainWindow, &ctrlF1);
    EXPECT_TRUE(fs::exists(temp.path() / "shot.jpg"));
    EXPECT_FALSE(fs::exists(chosen));
    // Ctrl+Alt+F1 is not the picture key.
    QKeyEvent both(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&mainWindow, &both);
    EXPECT_TRUE(dialogs.saveFiles.empty());
    // The count is what rules out a dialog for the second key: the list of answers was already
    // used up by the first, so its being empty says nothing about Ctrl+Alt+F1.
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto& d) {
                                return d.kind == platform::ScriptedDialogs::Shown::Kind::FileDialog;
                            }),
              1);
}

// Event-log lines under the data root that hold `code`.
int logLinesWith(const fs::path& root, const std::string& code) {
    int n = 0;
    // The filter looks at the whole path, so a file counts when "Log" stands in its own name or in
    // that of a folder above it. Lines are counted, not occurrences: one line holding the code
    // twice adds 1.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().string().find("Log") != std::string::npos) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                n += line.find(code) != std::string::npos;
        }
    return n;
}

TEST_F(PcToolsWindowsTest, TheSetupScreenOpensTheSoundCardsAudioParameterAndPcToolsPanels) {
    mainWindow.show();
    // Goes straight to the core's operation instead of through the main menu, so neither the end
    // of the start-up nor the menu is needed.
    program->setupScreen->setupButtonPressed(); // no password: the setup screen opens
    auto* setup = control(mainWindow, "pnlOptions");
    ASSERT_FALSE(setup->isHidden());

    auto* soundCards = control(mainWindow, "soundcardpnl");
    EXPECT_TRUE(soundCards->isHidden()) << "created hidden";
    testsupport::click(control(*setup, "soundcardsbtn"));
    EXPECT_FALSE(soundCards->isHidden());
    auto* plays = control<QListWidget>(*soundCards, "soundcardslistbox");
    EXPECT_EQ(plays->count(),
              static_cast<int>(program->soundCards->GetPlaySoundCardNamesAsStringList().size()));
    EXPECT_GT(plays->count(), 0);
    // Centred over the centre area.
    const QRect area = mainWindow.centralArea()->rect();
    // One pixel is allowed because QRect::center() rounds down. An area 1001 wide has its centre
    // at 500, while a panel 400 wide placed at 300 spans 300 to 699 and has its centre at 499.
    EXPECT_LE(std::abs(soundCards->geometry().center().x() - area.center().x()), 1);
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "soundcardpnl in the setup screen"));
    testsupport::click(control<QToolButton>(*soundCards, "Image53"));
    EXPECT_TRUE(soundCards->isHidden());

    auto* parameters = control(mainWindow, "soundcardparameterspnl");
    EXPECT_TRUE(parameters->isHidden());
    testsupport::click(control(*setup, "setsoundbtn"));
    EXPECT_FALSE(parameters->isHidden());
    EXPECT_TRUE(program->audioParameters->panelShown());
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "soundcardparameterspnl"));
    testsupport::click(control<QToolButton>(*parameters, "soundcardparametersclose"));
    EXPECT_TRUE(parameters->isHidden());
    EXPECT_FALSE(program->audioParameters->panelShown());

    testsupport::click(control(*setup, "Label781")); // "PC Config"
    EXPECT_FALSE(windows->pcTools()->isHidden());
    EXPECT_TRUE(program->upkeep->panelShown());
    mainWindow.hide();
}

TEST_F(PcToolsWindowsTest, TheGeneratorImageOpensItsPanelWhereTheSoundCardLedIsHidden) {
    testsupport::showAtScreenSize(mainWindow);
    auto* generator = control(mainWindow, "genpnl");
    EXPECT_TRUE(generator->isHidden());
    // The help panel of a new station lies over the list: the operator closes it first.
    if (control(mainWindow, "pnlHelp")->isVisible())
        click(control(mainWindow, "lblHelp"));
    testsupport::click(control(mainWindow, "siggenimage"));
    EXPECT_FALSE(generator->isHidden());
    EXPECT_FALSE(control(mainWindow, "soundcardpnl")->isHidden()) << "its lists refreshed";
    EXPECT_TRUE(program->signalGenerator->readout().shown);
    EXPECT_EQ(program->signalGenerator->readout().devices,
              program->soundCards->GetPlaySoundCardNamesAsStringList());
    // The first device is already selected when the panel opens.
    EXPECT_EQ(control<QListWidget>(*generator, "gendevicelistbox")->currentRow(), 0);
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "genpnl"));

    // The sound-card LED is hidden by the flat look the window always wears, so the mouse
    // cannot reach it (its search is tested with the sound cards themselves).
    auto* led = control(mainWindow, "soundcardled");
    EXPECT_TRUE(led->isHidden());
    EXPECT_FALSE(testsupport::reachable(led));
    mainWindow.hide();
}

TEST_F(PcToolsWindowsTest, TheLedClockOpensTheClockShiftPanelInTheTestModeOnly) {
    untilStartUpEnds();
    mainWindow.show();
    auto* shift = control(mainWindow, "Panel167");
    auto* ledClock = control(mainWindow, "LEDDigitClock1");
    testsupport::click(ledClock);
    EXPECT_TRUE(shift->isHidden()) << "not in the test mode";
    // The flag is read when the clock is clicked, so the same control that did nothing above opens
    // the panel now, without a restart.
    program->upkeep->settings.testOn = true;
    testsupport::click(ledClock);
    ASSERT_FALSE(shift->isHidden());
    auto* box = control<QLineEdit>(*shift, "clockshiftbox");
    EXPECT_EQ(box->text(), "10");
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "Panel167 clock shift"));

    // 09:59:30 + 45 s: the PC's clock is set to 10:00:15, through its clock setter.
    const auto before = clock.localTime();
    testsupport::typeInto(box, "45");
    testsupport::click(control<QPushButton>(*shift, "Button63"));
    ASSERT_EQ(machine.clockSetter.requests.size(), 1u);
    const auto moved = clock.localTime();
    EXPECT_EQ((std::array<int, 3>{moved.hour, moved.minute, moved.second}),
              (std::array<int, 3>{10, 0, before.second + 45 - 60}));
    // Text that is no number must bring the message, once, instead of a shift.
    testsupport::typeInto(box, "ten");
    testsupport::click(control<QPushButton>(*shift, "Button63"));
    EXPECT_EQ(shown(PcUpkeep::kShiftNotANumber), 1);

    // The clock figure works as a toggle in the test mode: with the panel open, a click closes it.
    testsupport::click(ledClock);
    EXPECT_TRUE(shift->isHidden());
    mainWindow.hide();
}

TEST_F(PcToolsWindowsTest, Panel92MinimisesAndRestoresTheProgramAndLogsIt) {
    untilStartUpEnds();
    mainWindow.show();
    testsupport::click(control(mainWindow, "Panel92"));
    // Checked after a single click: the window has ended up not minimised, and the whole round
    // trip left one log line, not one for each half.
    EXPECT_FALSE(mainWindow.isMinimized());
    EXPECT_EQ(logLinesWith(temp.dataRoot(), "MinMax"), 1);
    mainWindow.hide();
}

} // namespace
