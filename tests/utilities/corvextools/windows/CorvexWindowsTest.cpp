// Corvex-Tools' windows over the tool as the program builds it, on the simulated clock with the
// unit on a pseudo-terminal as COM5, made-up sound cards and HID devices.

#include "utilities/corvextools/windows/HidWindow.h"
#include "utilities/corvextools/windows/TestWindow.h"

#include "common/WaveFormat.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/Screens.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"
#include "tests/utilities/corvextools/CorvexOnClock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

using namespace kestrane::corvextools;
using testsupport::click;
using testsupport::findNamed;
namespace fs = std::filesystem;

namespace {

// The application the windows need; a base of the fixture below, so it is made before the tool
// and outlives it.
struct CorvexApplication {
    explicit CorvexApplication(QSize screen) : app_(screen) {}
    testsupport::OwnApplication app_;
};

// The tool with its two windows, the HID window shown; events are delivered after each step of
// the clock.
class CorvexWindowsTest : public ::testing::Test,
                          protected CorvexApplication,
                          protected testsupport::CorvexOnClock {
protected:
    // On the test platform's screen, or on one of `screen`'s size.
    explicit CorvexWindowsTest(QSize screen = {}) : CorvexApplication(screen) {
        hid.devices = {{"/dev/hidraw0", "Keyboard", 0x046d, 0xc31c, ""},
                       {"/dev/hidraw1", "", 0x04d8, 0x000a, ""}};
        makeTools();
        hidWindow =
            std::make_unique<HidWindow>(tools->hid(), [this] { tools->sendCueCodecQuery(); });
        window = std::make_unique<TestWindow>(*tools, *hidWindow, dialogs);
        hidWindow->show();
        tools->start();
    }
    ~CorvexWindowsTest() override { tools->close(); }

    void afterTick() override { QApplication::processEvents(); }
    void bringUp() { runStartUpSequence(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
    QString style(const char* name) { return findNamed<QWidget>(*window, name)->styleSheet(); }
    // The mouse moved onto `at` of the control named `name` (its centre when not given),
    // through the test window.
    void hover(const char* name, std::optional<QPoint> at = std::nullopt) {
        testsupport::hoverThrough(findNamed<QWidget>(*window, name), at);
    }
    QString hint() { return findNamed<QLabel>(*window, "commentpnl")->text(); }

    std::unique_ptr<HidWindow> hidWindow;
    std::unique_ptr<TestWindow> window;
};

TEST_F(CorvexWindowsTest, HidWindowForASecondThenTheTestWindowInItsPlace) {
    EXPECT_TRUE(hidWindow->isVisible());
    EXPECT_FALSE(window->isVisible());
    const auto* devices = findNamed<QListWidget>(*hidWindow, "devlistbox");
    ASSERT_EQ(devices->count(), 2);
    EXPECT_EQ(devices->item(1)->text(), "Device VID=04d8 PID=000a");
    EXPECT_TRUE(testsupport::saveScreen(*hidWindow, "corvex-tools-hid"));
    clock.advance(900);
    EXPECT_FALSE(window->isVisible());
    clock.advance(100);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(hidWindow->isVisible());
    EXPECT_EQ(window->windowTitle(), "  VELMORA CORVEX TOOLS (Version 4.0.1, Rev Date: 7-28-2016)");
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), "a1") << "program input 1 has the keyboard";

    // "HID data" numbers the device lines once and brings the HID window back.
    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    EXPECT_TRUE(hidWindow->isVisible());
    EXPECT_EQ(devices->item(0)->text(), "(DEV ID: 00) Keyboard");
    // It opens over the test window clear of its menu; its close picture hides it, and the
    // menu opens it again.
    EXPECT_EQ(testsupport::namesOfWindowsOver(window->menuBar()), "");
    testsupport::click(findNamed<QWidget>(*hidWindow, "Image1"));
    EXPECT_FALSE(hidWindow->isVisible());
    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    EXPECT_TRUE(hidWindow->isVisible());
}

TEST_F(CorvexWindowsTest, SwitchersLampsAndOutputsShowTheUnitAndClicksDriveIt) {
    ASSERT_NO_FATAL_FAILURE(bringUp());
    EXPECT_TRUE(findNamed<QPushButton>(*window, "Panel19")->text().contains("5"));

    // A click on program input 3 sends "!PG 03!"; its button turns yellow, "Off" green.
    click(findNamed<QPushButton>(*window, "a3"));
    EXPECT_TRUE(runUntil([&] { return unit.count("!PG 03!") > 0; }, 1000));
    ASSERT_TRUE(
        runUntil([&] { return tools->link().switcherState(Switcher::Program) == 3; }, 3000));
    EXPECT_TRUE(style("a3").contains("yellow"));
    EXPECT_TRUE(style("a17").contains("#008000"));

    // "CL=105" lights bank 1 pin 1 (D1) only; "CL=100" puts it out.
    unit.sendRaw("CL=105\n\r");
    clock.advance(50);
    int lit = 0;
    for (const char bank : std::string("DEFGHIJ"))
        for (int pin = 1; pin <= 8; ++pin)
            lit += style((std::string(1, bank) + std::to_string(pin)).c_str()).contains("red");
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(style("D1").contains("red"));
    const auto* events = findNamed<QListWidget>(*window, "loglistbox");
    ASSERT_GT(events->count(), 0);
    EXPECT_TRUE(events->item(events->count() - 1)->text().endsWith(", < IN  < Sat Logic 1, Pin#1"));

    // Output 3 pulses "!OU 04!" and 300 ms later "!OU 00!".
    const std::size_t before = unit.commands().size();
    click(findNamed<QPushButton>(*window, "Panel10"));
    clock.advance(320);
    std::vector<std::string> outs;
    for (const auto& c : unit.commandTexts(before))
        if (c.rfind("!OU", 0) == 0)
            outs.push_back(c);
    EXPECT_EQ(outs, (std::vector<std::string>{"!OU 04!", "!OU 00!"}));

    // The port log panel toggles from the menu and shows what went out.
    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "terminalitem"));
    const auto* portLog = findNamed<QListWidget>(*window, "ListBox1");
    EXPECT_TRUE(portLog->isVisible());
    EXPECT_FALSE(portLog->findItems("OUT >>> !OU 04!", Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(testsupport::saveScreen(*window, "corvex-tools-test-portlog"));
    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "terminalitem"));
    EXPECT_FALSE(portLog->isVisible());

    unit.sendRaw("CL=100\n\r");
    clock.advance(50);
    EXPECT_FALSE(style("D1").contains("red"));
    unit.sendRaw("CL=105\n\r");
    clock.advance(50);
    tools->link().closeStartUpPanel();
    EXPECT_TRUE(testsupport::saveScreen(*window, "corvex-tools-test"));
}

// A point of the main panel's margin, where no control lies.
constexpr QPoint kBareMainPanel(2, 2);

TEST_F(CorvexWindowsTest, HintLineMenusAndTheHidLabel) {
    struct Case {
        const char* control;
        const char* text;
        std::optional<QPoint> at = std::nullopt; // where on the control; its centre if not given
    };
    const Case cases[] = {
        {"a1", "  click to select this input for the switcher. The selected input is displayed "
               "in YELLOW"},
        {"J8", "  this panel will turn RED when this input logic pin is grounded"},
        {"Panel15", "  click to make a one second closure on this logic output pin"},
        {"Edit3", "  enter number of seconds between output closures for the Logic Out test"},
        {"ledpnl", "  SILENCE SENSOR for main Program output. YELLOW if the audio level "
                   "threshhold has been exceeded"},
        {"pulsebtn", "  click to play a one second, 1 kilohertz tone on the selected sound card"},
        {"programplaybtn",
         "  click to open a Find File dialog box to select and play an audio file"},
        {"cuestopbtn", "  click to stop play"},
        {"recordbtn", "  click to open a Save File dialog box to name and record an audio file"},
        {"recordstopbtn", "  Click to Stop recording"},
        {"formatbtn", "  The current record format is:   PCM - 44.100 kHz, 16 Bit, Stereo.   Click "
                      "to change this format"},
        {"MMLevel7", "  This meter displays the audio level at the Recorder input"},
        {"inpnl", "  This meter displays the audio level at the Recorder input"},
        {"mainpnl", "", kBareMainPanel}, // off every control, in the panel's margin
    };
    clock.advance(1000);
    ASSERT_TRUE(window->isVisible());
    for (const auto& c : cases) {
        hover(c.control, c.at);
        EXPECT_EQ(hint().toStdString(), c.text) << c.control;
    }
    findNamed<QPushButton>(*window, "cuecodeclbl")->setText("USB Audio (hw:2,0)");
    hover("cuecodeclbl");
    EXPECT_EQ(hint().toStdString(), "  Click to change the codec to the codec selected in the "
                                    "SOUND CARDS box  <USB Audio (hw:2,0)>");
    EXPECT_TRUE(style("cuecodeclbl").contains("aqua"));
    hover("mainpnl", kBareMainPanel);
    EXPECT_FALSE(style("cuecodeclbl").contains("aqua"));

    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "aboutitem"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.shown.back().text.find("Version 4.0.1"), std::string::npos);
    EXPECT_NE(dialogs.shown.back().text.find("Rev Date: 7-28-2016"), std::string::npos);

    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "soundmanageritem"));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "pavucontrol");

    click(findNamed<QPushButton>(*window, "HIDstatuslbl"));
    EXPECT_EQ(findNamed<QPushButton>(*window, "HIDstatuslbl")->text(), "HID: testing");
}

TEST_F(CorvexWindowsTest, PlayersRecorderAndCardChoicesFromTheWindow) {
    ASSERT_NO_FATAL_FAILURE(bringUp());
    ASSERT_TRUE(runUntil([&] { return tools->codecs().testing(); }, 2000));
    ASSERT_TRUE(runUntil([&] { return tools->tone().device() == 1; }, 4000));
    unit.send("SL=A");
    ASSERT_TRUE(runUntil([&] { return tools->codecs().setupComplete(); }, 2000));
    dialogs.shown.clear();
    auto* playCards = findNamed<QListWidget>(*window, "soundcardslistbox");
    auto* recordCards = findNamed<QListWidget>(*window, "ListBox2");

    // The Cue label takes the selected play card; the Record label the selected record card.
    testsupport::clickLine(playCards, 0);
    click(findNamed<QPushButton>(*window, "cuecodeclbl"));
    EXPECT_EQ(tools->devices().cueCard(), 0);
    EXPECT_EQ(findNamed<QPushButton>(*window, "cuecodeclbl")->text(),
              "HDA Intel PCH: ALC892 Analog (hw:0,0)");
    testsupport::clickLine(recordCards, 1);
    click(findNamed<QPushButton>(*window, "reccodeclbl"));
    EXPECT_EQ(tools->devices().recorderCard(), 1);
    EXPECT_TRUE(tools->devices().monitoring());
    EXPECT_TRUE(dialogs.shown.empty());

    // "Pulse" on the selected card.
    testsupport::clickLine(playCards, 2);
    click(findNamed<QPushButton>(*window, "pulsebtn"));
    EXPECT_TRUE(tools->tone().running());
    EXPECT_EQ(tools->tone().device(), 2);

    // The Program player plays a file picked in the tool folder; its time counts down.
    const fs::path song = temp.path() / "tool" / "song.wav";
    testsupport::writeToneWav(song, {5.0});
    dialogs.files = {song.string()};
    click(findNamed<QPushButton>(*window, "programplaybtn"));
    EXPECT_TRUE(tools->devices().playing(TestPlayer::Program));
    ASSERT_TRUE(runUntil(
        [&] { return findNamed<QLabel>(*window, "Panel34")->text().startsWith("00:00:03"); },
        3000));
    EXPECT_GT(findNamed<QProgressBar>(*window, "MMLevel1")->value(), 10000);
    EXPECT_EQ(findNamed<QProgressBar>(*window, "MMLevel3")->value(), 0);

    // "Format": Yes and a pick from the table; "Record" names the take by that format.
    const auto& table = common::formatTable();
    const auto at = static_cast<std::size_t>(
        std::find(table.begin(), table.end(), common::mpegLayer3Format(44100, 128, 2)) -
        table.begin());
    dialogs.answers = {true};
    dialogs.picks = {at};
    click(findNamed<QPushButton>(*window, "formatbtn"));
    EXPECT_EQ(findNamed<QLabel>(*window, "lblformat")->text(),
              "MPEG Layer-3 - 128 kBit/s, 44.100 kHz, Stereo");
    // The mouse, still on the button after the click, leaves it and comes back.
    hover("mainpnl", kBareMainPanel);
    hover("formatbtn");
    EXPECT_EQ(hint().toStdString(), "  The current record format is:   MPEG Layer-3 - 128 kBit/s, "
                                    "44.100 kHz, Stereo.   Click to change this format");
    dialogs.saveFiles = {(temp.path() / "tool" / "check.wav").string()};
    click(findNamed<QPushButton>(*window, "recordbtn"));
    EXPECT_TRUE(tools->recorder().recording());
    ASSERT_TRUE(runUntil(
        [&] { return findNamed<QLabel>(*window, "timerpnl")->text() == "00:00:01.5"; }, 2000));
    EXPECT_TRUE(testsupport::saveScreen(*window, "corvex-tools-test-audio"));
    click(findNamed<QPushButton>(*window, "recordstopbtn"));
    EXPECT_FALSE(tools->recorder().recording());
    EXPECT_GT(fs::file_size(temp.path() / "tool" / "check.mp3"), 16000u);

    click(findNamed<QPushButton>(*window, "programstopbtn"));
    EXPECT_FALSE(tools->devices().playing(TestPlayer::Program));

    // Nothing selected: the label says so.
    playCards->setCurrentRow(-1);
    click(findNamed<QPushButton>(*window, "primarycodeclbl"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "No card chosen");
}

// A PC that reads 800 MHz fails the check: the test window comes up with the red panel in front
// of it, naming the fault, and nothing is sent to the unit until an override code is typed into
// the panel's box (masked); then the port search starts. "Get PC data" shows the report again.
TEST_F(CorvexWindowsTest, ASlowPcShowsTheErrorPanelUntilAnOverrideCode) {
    pc.mhz = 800;
    clock.advance(1000);
    afterTick();
    ASSERT_TRUE(window->isVisible());
    auto* panel = findNamed<QWidget>(*window, "errorpnl");
    ASSERT_TRUE(panel->isVisible());
    // The machine's own system with its kernel's version.
    EXPECT_EQ(findNamed<QLabel>(*window, "Label49")->text(),
              "PC OPERATING SYSTEM:  DEBIAN GNU/LINUX 12 (BOOKWORM)  (6.1)");
    EXPECT_EQ(findNamed<QLabel>(*panel, "errortitlelbl")->text(),
              "ERROR: THIS PC DOES NOT MEET MINIMUM SPECIFICATIONS");
    const auto* errors = findNamed<QListWidget>(*panel, "errorlistbox");
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->item(0)->text(),
              "ERROR(2): this PC has a 800 MHz processor. The minimum is 1000MHz !");
    // Whole on the main panel, centred, and in front: the window's hit-testing at the panel's
    // middle finds the panel.
    EXPECT_TRUE(window->centralWidget()->rect().contains(panel->geometry()));
    EXPECT_LE(
        (panel->geometry().center() - window->centralWidget()->rect().center()).manhattanLength(),
        2);
    const QPoint middle = panel->mapTo(window.get(), panel->rect().center());
    QWidget* hit = window->childAt(middle);
    EXPECT_TRUE(hit == panel || panel->isAncestorOf(hit));
    auto* box = findNamed<QLineEdit>(*panel, "Edit4");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(testsupport::saveScreen(*window, "corvex-tools-pc-check"));

    runUntil([] { return false; }, 3000);
    EXPECT_EQ(unit.count("!ID!"), 0) << "the unit is left alone while the PC check fails";
    testsupport::click(box);
    testsupport::typeThrough(box, "wol");
    EXPECT_TRUE(panel->isVisible());
    testsupport::click(box);
    testsupport::typeThrough(box, "k");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tools->pcCheck().blocked());
    EXPECT_TRUE(runUntil([&] { return unit.count("!ID!") > 0; }, 5000));

    ASSERT_TRUE(testsupport::chooseMenuItem(*window, "getpcdataitem"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text.rfind(
                  "OPERATING SYSTEM: Debian GNU/Linux 12 (bookworm)\n\r    Major Version: 6\n\r"
                  "    Minor Version: 1\n\r    Build Number: 0\n\r    Service Pack: Linux "
                  "6.1.0-18-amd64",
                  0),
              0u);
    EXPECT_NE(dialogs.shown.back().text.find("\n\r\n\rCPU SPEED: 800MHz"), std::string::npos);
    // The override holds: asking for the report does not stop the tests again.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tools->pcCheck().blocked());
}

// The start-up panel "SYSTEM STARTUP" (`mainalldatapnl`) shows its steps in `alldatapnl` and
// closes by its close picture; a switcher reply that lost its first letter ("G=") lights the
// small lamp `testpnl` beside the heading and still sets the switcher; the HID window's "Query
// Cue codec" sends "!MU!" on the unit's port, unlogged, and says "COM port error" once the port
// is closed.
TEST_F(CorvexWindowsTest, StartUpPanelGarbledReplyLampAndTheHidWindowsQuery) {
    ASSERT_NO_FATAL_FAILURE(bringUp());
    auto* panel = findNamed<QWidget>(*window, "mainalldatapnl");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(findNamed<QPlainTextEdit>(*panel, "alldatapnl")
                    ->toPlainText()
                    .contains("Testing for Program sound card as..."));
    click(findNamed<QPushButton>(*panel, "closestartupbtn"));
    EXPECT_FALSE(panel->isVisible());

    auto* lamp = findNamed<QLabel>(*window, "testpnl");
    EXPECT_FALSE(lamp->isVisible());
    unit.sendRaw("G=07\n\r");
    ASSERT_TRUE(
        runUntil([&] { return tools->link().switcherState(Switcher::Program) == 7; }, 3000));
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_TRUE(style("a7").contains("yellow"));

    EXPECT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    ASSERT_TRUE(hidWindow->isVisible());
    const std::size_t before = unit.commands().size();
    click(findNamed<QPushButton>(*hidWindow, "querybtn"));
    EXPECT_TRUE(runUntil([&] { return unit.count("!MU!") > 0; }, 1000));
    EXPECT_EQ(unit.commandTexts(before), std::vector<std::string>{"!MU!"});
    EXPECT_FALSE(findNamed<QListWidget>(*window, "ListBox1")
                     ->findItems("OUT >>> !MU!", Qt::MatchExactly)
                     .size())
        << "the query is not logged";
    dialogs.shown.clear();
    tools->link().close(); // as the window's close does: no port is open now
    click(findNamed<QPushButton>(*hidWindow, "querybtn"));
    EXPECT_TRUE(dialogs.sawText("COM port error"));
}

// A PC that does not report its speed (no "cpu MHz" line) is not a slow PC: no error panel, and
// the port search starts at once.
TEST_F(CorvexWindowsTest, AnUnknownSpeedLetsThePortSearchStart) {
    pc.mhz = std::nullopt;
    clock.advance(1000);
    afterTick();
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(findNamed<QWidget>(*window, "errorpnl")->isVisible());
    EXPECT_FALSE(tools->pcCheck().blocked());
    EXPECT_EQ(findNamed<QListWidget>(*window, "errorlistbox")->count(), 0);
    EXPECT_TRUE(runUntil([&] { return unit.count("!ID!") > 0; }, 5000));
    ASSERT_TRUE(testsupport::chooseMenuItem(*window, "getpcdataitem"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.shown.back().text.find("CPU SPEED: unknown"), std::string::npos);
    EXPECT_TRUE(testsupport::saveScreen(*window, "corvex-tools-unknown-speed"));
}

} // namespace

// The tool's texts fit where they are drawn at the stations' screen sizes: the HID window it
// starts with, the PC check's error panel of a slow PC, the test window with the unit's data,
// its terminal panel and the HID window opened from the menu.
class CorvexTextFit : public CorvexWindowsTest, public ::testing::WithParamInterface<QSize> {
protected:
    CorvexTextFit() : CorvexWindowsTest(GetParam()) {}
    void check(const char* screen) {
        testsupport::checkShownWindows(GetParam(), "corvex-tools", screen, report);
    }
    testsupport::MisfitReport report;
};

TEST_P(CorvexTextFit, EveryTextOfTheToolFits) {
    pc.mhz = 800;
    check("hid window");
    clock.advance(1000);
    afterTick();
    ASSERT_TRUE(window->isVisible());
    check("pc check");
    auto* box = findNamed<QLineEdit>(*window, "Edit4");
    testsupport::click(box);
    testsupport::typeThrough(box, "wolk");
    ASSERT_NO_FATAL_FAILURE(bringUp());
    check("test window");
    ASSERT_TRUE(testsupport::chooseMenuItem(*window, "terminalitem"));
    check("terminal panel");
    ASSERT_TRUE(testsupport::chooseMenuItem(*window, "terminalitem"));
    ASSERT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    if (!hidWindow->isVisible()) {
        ASSERT_TRUE(testsupport::chooseMenuItem(*window, "hiditem"));
    }
    check("hid data");
    EXPECT_EQ(report.text(), "");
}

INSTANTIATE_TEST_SUITE_P(StationScreens, CorvexTextFit,
                         ::testing::ValuesIn(testsupport::kStationScreens),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

// Drawn for a 1024 x 768 screen, the tool's windows grow with a larger one as the main
// program's window does, and the test window opens in the middle of the screen (with no window
// manager it would sit small in the top left corner).
class CorvexOnScreen : public CorvexWindowsTest, public ::testing::WithParamInterface<QSize> {
protected:
    CorvexOnScreen() : CorvexWindowsTest(GetParam()) {}
};

TEST_P(CorvexOnScreen, TheWindowsGrowWithTheScreenAndTheTestWindowOpensInItsMiddle) {
    const QSize screen = GetParam();
    const bool large = screen.width() == 2560;
    EXPECT_EQ(hidWindow->size(), large ? QSize(900, 975) : QSize(480, 520));
    clock.advance(1000);
    afterTick();
    ASSERT_TRUE(window->isVisible());
    const QSize size = window->size();
    EXPECT_GE(size.width(), large ? 1838 : 980);
    EXPECT_GE(size.height(), large ? 1294 : 690);
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    EXPECT_EQ(window->pos(),
              QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2));
    auto* input = findNamed<QPushButton>(*window, "a1");
    EXPECT_EQ(input->size(), large ? QSize(75, 38) : QSize(40, 20));
    EXPECT_EQ(input->font().pixelSize(), large ? 23 : 12);
    EXPECT_EQ(findNamed<QLabel>(*window, "D1")->font().pixelSize(), large ? 23 : 12);
    testsupport::saveProgramScreen(screen, "corvex-tools-" + testsupport::sizeName(screen));
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvexOnScreen,
                         ::testing::Values(QSize(1024, 768), QSize(2560, 1440)),
                         [](const auto& info) { return testsupport::sizeName(info.param); });
