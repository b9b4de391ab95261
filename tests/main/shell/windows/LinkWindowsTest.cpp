// The interface unit's, the console's and the now-playing outputs' windows where the main window
// places them, on the station as the one builder makes it (with the simulated unit where a test
// needs it): an operator's clicks on the switcher indicator, the setup page's row, the right
// menu's CONSOLE button and the panels reach the core, and what the core shows reaches the
// controls. The main window is saved under build/screens/ with each panel open.

#include "main/shell/windows/LinkWindows.h"

#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace linkwindowstest {

using namespace kestrane;
using testsupport::click;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

// The station, its main window laid out for 1024 x 768 and the windows created with it.
class Frame : public testsupport::WindowsOnScenario {
public:
    explicit Frame(const StationScenario::Options& options) : WindowsOnScenario(options) {
        hangWindows();
        testsupport::showAtScreenSize(*window);
    }
    shell::LinkWindows& links() { return *windows->links(); }
    // The program's first scan. Its clock's first tick maximises the main window, which on the
    // test platform's smaller screen would cut it: it is shown at its screen size again.
    void scanLibrary() {
        s.scanLibrary();
        testsupport::showAtScreenSize(*window);
    }
    // The unit answers and its ports are set up.
    void findUnit() {
        scanLibrary();
        for (int i = 0; i < 1000 && !s.link->corvexPresent(); ++i)
            s.advance(10);
        ASSERT_TRUE(s.link->corvexPresent());
    }
    // The main menu's SETUP.
    void openSetupPage() {
        testsupport::chooseFromMainMenu(*window, "setuppnlbtn");
        ASSERT_TRUE(find("pnlOptions")->isVisible());
    }
    void save(const char* name) { testsupport::saveWindowOnScreen(*window, {1024, 768}, name); }
};

using testsupport::withUnit;

class LinkWindowsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(LinkWindowsTest, TheSwitcherIndicatorOpensThePickerAndOffSwitchesTheProgramOff) {
    Frame f(withUnit());
    f.s.setupOptions.sourceTitles[2] = "Network news";
    f.findUnit();
    auto& picker = f.links().picker();
    EXPECT_FALSE(picker.isVisible());
    click(f.find("pgpnl"));
    ASSERT_TRUE(picker.isVisible());
    // Placed as the main window places it: 416, 40 of the 800-wide design.
    EXPECT_EQ(picker.pos(), QPoint(532, 51));
    auto* list = f.find<QListWidget>("ListBox11");
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->item(2)->text(), "Network news");
    EXPECT_EQ(list->currentRow(), 0);
    f.save("main_window_source_picker");

    const std::size_t before = f.s.unit->commands().size();
    testsupport::clickLine(list, 2);
    testsupport::click(f.find<QPushButton>("startsourcelbl"));
    f.s.advance(100);
    EXPECT_FALSE(picker.isVisible());
    // Opened again on "OFF", its Start Source switches the program off.
    click(f.find("pgpnl"));
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(list->currentRow(), 0);
    testsupport::click(f.find<QPushButton>("startsourcelbl"));
    f.s.advance(100);
    const auto sent = f.s.unit->commandTexts(before);
    const auto source2 = std::find(sent.begin(), sent.end(), "!PG 02!");
    ASSERT_NE(source2, sent.end());
    EXPECT_NE(std::find(source2, sent.end(), "!PG 00!"), sent.end());

    // A click opens it, another closes it again.
    click(f.find("pgpnl"));
    EXPECT_TRUE(picker.isVisible());
    click(f.find("pgpnl"));
    EXPECT_FALSE(picker.isVisible());
}

// "Load to List" puts the chosen source into the play list at the selected line as a manual
// source event and closes the picker; with no line selected the operator is told and the
// picker stays.
TEST_F(LinkWindowsTest, LoadToListPutsTheChosenSourceAtTheSelectedLine) {
    Frame f(withUnit());
    f.findUnit();
    auto& onAir = *f.s.program->onAir;
    f.s.playList.setSchedulemark(-2);
    onAir.LoadStack();
    auto& picker = f.links().picker();
    click(f.find("pgpnl"));
    ASSERT_TRUE(picker.isVisible());
    auto* list = f.find<QListWidget>("ListBox11");
    testsupport::clickLine(list, 5);
    click(f.find("loadsourcetolistlbl"));
    EXPECT_TRUE(f.s.dialogs.sawText(playback::OnAirScreen::kNoLineMessage));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(f.s.playList.Schedulenumber(), 0);

    // Line 4 shows slot 1 (the decks stand above it).
    ASSERT_EQ(onAir.line(4).number, 1);
    click(f.find("pnlPlay4Info"));
    ASSERT_TRUE(testsupport::reachable(f.find("loadsourcetolistlbl")));
    click(f.find("loadsourcetolistlbl"));
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(f.s.playList.Schedulenumber(), 1);
    const auto* e = f.s.playList.entryOf(f.s.playList.Schedule(1).DirNumber);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Cart.str(), "SOURCE05");
    EXPECT_EQ(e->Title.str(), " Manual source event");
    EXPECT_EQ(e->Runtime.str(), "59:59.9");
    EXPECT_EQ(e->Type.str(), "O");
    EXPECT_EQ(onAir.line(4).cart, "SOURCE05");
    // A list read that finds no chosen line counts as "OFF": source 0.
    click(f.find("pnlPlay4Info"));
    f.s.program->sourcePicker->loadToList(-1);
    ASSERT_EQ(f.s.playList.Schedulenumber(), 2);
    EXPECT_EQ(f.s.playList.entryOf(f.s.playList.Schedule(1).DirNumber)->Cart.str(), "SOURCE00");
}

// The picker has no close control: Escape closes it with nothing switched, and the indicator
// opens it again at its first click.
TEST_F(LinkWindowsTest, EscapeClosesThePickerWithNothingSwitched) {
    Frame f(withUnit());
    f.findUnit();
    auto& picker = f.links().picker();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        click(f.find("pgpnl"));
        ASSERT_TRUE(picker.isVisible());
        auto* list = f.find<QListWidget>("ListBox11");
        testsupport::clickLine(list, 3);
        const std::size_t before = f.s.unit->commands().size();
        testsupport::keyThrough(f.window.get(), Qt::Key_Escape);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_FALSE(f.s.program->sourcePicker->shown());
        f.s.advance(500);
        const auto sent = f.s.unit->commandTexts(before);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "!PG 03!"), 0);
    }
}

TEST_F(LinkWindowsTest, ThePickerSaysWhyItStaysClosed) {
    {
        SCOPED_TRACE("no unit");
        // The unit's two codecs are there, so the station is no PC-only one and shows the
        // indicator; the unit itself never answers.
        StationScenario::Options codecsOnly;
        codecsOnly.playDevices = {StationScenario::kCodec1, StationScenario::kCodec2};
        codecsOnly.recordDevices = codecsOnly.playDevices;
        Frame f(codecsOnly);
        f.scanLibrary();
        ASSERT_FALSE(f.s.program->modes->values().modePCOnly);
        click(f.find("pgpnl"));
        EXPECT_FALSE(f.links().picker().isVisible());
        EXPECT_TRUE(f.s.dialogs.sawText(links::pickerTexts::kNoUnit));
    }
    {
        SCOPED_TRACE("a satellite hour");
        Frame f(withUnit());
        f.findUnit();
        f.s.program->satellite.satActive = 1;
        f.s.program->satellite.satChannel = 4;
        click(f.find("pgpnl"));
        EXPECT_FALSE(f.links().picker().isVisible());
        EXPECT_TRUE(f.s.dialogs.sawText(links::pickerTexts::kSatelliteMode));
    }
}

TEST_F(LinkWindowsTest, TheSerialPortsTileTogglesTheTestPanelWhoseTerminalSendsAsTyped) {
    Frame f(withUnit());
    f.findUnit();
    f.openSetupPage();
    auto& panel = f.links().serialPanel();
    EXPECT_FALSE(panel.isVisible());
    click(f.find("Label556"));
    ASSERT_TRUE(panel.isVisible());
    auto* command = f.find<QLineEdit>("edit5");
    testsupport::typeInto(command, "!SN ?!");
    const std::size_t before = f.s.unit->received().size();
    testsupport::click(f.find<QPushButton>("button1"));
    f.s.advance(300);
    const std::string heard = f.s.unit->received().substr(before);
    const auto at = heard.find("!SN ?!");
    ASSERT_NE(at, std::string::npos) << heard;
    // Nothing added: the next byte, if any, starts the next poll.
    EXPECT_TRUE(at + 6 == heard.size() || heard[at + 6] == '!') << heard;
    auto* traffic = f.find<QListWidget>("returnlistbox");
    EXPECT_FALSE(traffic->findItems("OUT >>> !SN ?!", Qt::MatchExactly).isEmpty());
    f.save("main_window_serial_test_panel");

    // The close picture and the tile both hide it.
    testsupport::click(f.find<QPushButton>("Image51"));
    EXPECT_FALSE(panel.isVisible());
    click(f.find("Label556"));
    EXPECT_TRUE(panel.isVisible());
    click(f.find("Label556"));
    EXPECT_FALSE(panel.isVisible());
}

// The unit talks at its full line rate (about 500 reply lines a second) in the start-up minute,
// with the serial test panel open. The station's clock is held to the real one: whatever the
// program's work costs the machine shows as the time its next tick comes late, so a monitor
// that costs too much a line shows as a timeskip in the event log.
TEST_F(LinkWindowsTest, AUnitTalkingAtItsFullRateWithThePanelOpenLeavesNoTimeskip) {
    Frame f(withUnit());
    f.findUnit();
    f.openSetupPage();
    testsupport::click(f.find("Label556"));
    ASSERT_TRUE(f.links().serialPanel().isVisible());
    auto* traffic = f.find<QListWidget>("returnlistbox");

    static constexpr const char* kChatter[] = {"ST=01+", "OU=00", "SH=0040"};
    constexpr std::int64_t kRunMs = 30000; // 15,000 lines: the lists are filled and trimmed
    constexpr std::int64_t kStepMs = 10;
    const auto start = std::chrono::steady_clock::now();
    const auto realMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    std::int64_t simulated = 0;
    int lines = 0;
    while (simulated < kRunMs) {
        // Time the program took beyond its step passes without its timers firing on time.
        if (const std::int64_t behind = realMs() - simulated; behind > kStepMs) {
            f.s.clock.stall(behind - kStepMs);
            simulated += behind - kStepMs;
        }
        for (; lines < (simulated + kStepMs) / 2; ++lines)
            f.s.unit->send(kChatter[lines % 3]);
        f.s.advance(kStepMs);
        simulated += kStepMs;
        QApplication::processEvents(); // the window paints what changed
        if (const std::int64_t ahead = simulated - realMs(); ahead > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
    }
    f.s.advance(200);

    EXPECT_TRUE(f.s.log->withCode("TIMESKIP").empty())
        << f.s.log->withCode("TIMESKIP").front().title;
    // The panel shows the talk as it goes, only so much of it.
    ASSERT_GT(traffic->count(), 0);
    EXPECT_LE(static_cast<std::size_t>(traffic->count()), links::InterfaceUnitLink::kShownLines);
    bool lastShown = false;
    for (int row = std::max(0, traffic->count() - 10); row < traffic->count(); ++row)
        lastShown = lastShown || traffic->item(row)->text().toStdString() ==
                                     std::string("IN  <<< ") + kChatter[(lines - 1) % 3];
    EXPECT_TRUE(lastShown);
    RecordProperty("lines", lines);
    f.save("main_window_serial_panel_chatter");
}

TEST_F(LinkWindowsTest, TheConsoleButtonAnswersOnlyWhileTheConsoleOptionIsOn) {
    testsupport::FakeModemPort port;
    port.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    StationScenario::Options o;
    o.consolePort = &port;
    o.setupFiles = {{"Zevra Comport.txt", "1\r\n38400\r\n"}};
    Frame f(o);
    f.scanLibrary();
    auto& console = f.links().consoleWindow();
    EXPECT_FALSE(console.isVisible());
    EXPECT_EQ(port.openDevice, "/dev/ttyUSB0") << "opened at start, window hidden";

    auto& wall = *f.s.program->cartWall;
    wall.toggleRightMenu();
    auto* button = f.find("D3PNLBTN");
    ASSERT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    click(button);
    EXPECT_FALSE(console.isVisible());
    wall.toggleRightMenu();

    testsupport::TempDataRoot::writeFile(f.s.dataRoot() / "KestraneSetup" / "Console", "");
    wall.toggleRightMenu();
    ASSERT_TRUE(button->isEnabled());
    f.save("main_window_right_menu_console");
    click(button);
    EXPECT_TRUE(console.isVisible());
    EXPECT_FALSE(wall.rightMenuShown());
    EXPECT_EQ(testsupport::findNamed<QComboBox>(console, "cbPorts")->currentText(), "/dev/ttyUSB0");
    testsupport::saveWindowOnScreen(console, {1024, 768}, "console_port_window_opened");
}

TEST_F(LinkWindowsTest, TheTimeSyncPanelRefusesAWrongMinuteAndAnEmptyBoxSwitchesItOff) {
    Frame f(withUnit());
    f.findUnit();
    f.openSetupPage();
    const fs::path file = f.s.dataRoot() / "KestraneSetup" / "Time Sync";
    auto* box = f.find<QCheckBox>("CheckBox8");
    auto* panel = f.find("settimepnl");
    EXPECT_FALSE(box->isChecked());
    testsupport::click(box);
    ASSERT_TRUE(panel->isVisible());
    auto* minute = f.find<QLineEdit>("MaskEdit2");
    auto* second = f.find<QLineEdit>("MaskEdit3");

    testsupport::typeInto(minute, "15");
    testsupport::typeInto(second, "0");
    click(f.find("Button73"));
    EXPECT_TRUE(f.s.dialogs.sawText(links::timeSyncTexts::kInvalid));
    EXPECT_EQ(minute->text(), "");
    EXPECT_EQ(second->text(), "");
    EXPECT_FALSE(fs::exists(file));

    testsupport::typeInto(minute, "59");
    testsupport::typeInto(second, "50");
    click(f.find("Button73"));
    EXPECT_EQ(platform::readTextLines(file).value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"59", "50"}));
    f.save("setup_page_time_sync");

    second->clear();
    click(f.find("Button73"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(box->isChecked());
}

TEST_F(LinkWindowsTest, TheSetupRowShowsThePortsAndReloadsTheRdsPortOnRequest) {
    testsupport::PseudoTerminal encoder;
    Frame f(withUnit());
    f.s.registry.setSerialPortDevice(5, encoder.device());
    f.findUnit();
    f.openSetupPage();
    // Found without set-up files: neither port is assigned.
    EXPECT_EQ(f.find<QLabel>("rbdslbl")->text(), "Port not assigned");
    EXPECT_EQ(f.find<QLabel>("port4lbl")->text(), "Com Port 4 Status: Port not assigned");

    const fs::path services = f.s.dataRoot() / "Streaming Services";
    testsupport::TempDataRoot::writeFile(services / "RDS Encoder Comport Setup.txt",
                                         "5\r\n9600\r\n");
    click(f.find("Label334"));
    EXPECT_EQ(f.find<QLabel>("rbdslbl")->text(), "RBDS Port: 5, Baud: 9600");
    EXPECT_TRUE(f.s.program->nowPlayingOutputs->rdsPortReady());

    // "Port Setup" reloads it too: the unit's own port is refused.
    testsupport::TempDataRoot::writeFile(services / "RDS Encoder Comport Setup.txt",
                                         "3\r\n9600\r\n");
    click(f.find("Label742"));
    EXPECT_EQ(f.find<QLabel>("rbdslbl")->text(), "Error: RBDS assigned to Corvex port!");
    f.save("setup_page_link_row");
}

TEST_F(LinkWindowsTest, TypedCallLettersReachTheRdsTextAtOnce) {
    Frame f(withUnit());
    f.findUnit();
    f.openSetupPage();
    fs::create_directories(f.s.dataRoot() / "Streaming Services");
    auto* box = f.find<QLineEdit>("callletterbox");
    box->setFocus();
    testsupport::typeInto(box, "");
    for (const char c : std::string("wxyz"))
        testsupport::typeKey(box, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    EXPECT_EQ(box->text(), "WXYZ");
    EXPECT_EQ(f.s.setupOptions.callletterbox, "WXYZ");
    // A live source on the air shows the new call letters, without a restart.
    f.s.link->SetPgmSwitcher(5);
    EXPECT_EQ(platform::readFile(f.s.dataRoot() / "Streaming Services" / "RDS Text (all).txt")
                  .value_or("<missing>"),
              "WXYZ");
}

TEST_F(LinkWindowsTest, TheSongServiceStatusPanelShowsOnlyInTestMode) {
    Frame f(StationScenario::Options{});
    f.scanLibrary();
    auto* panel = f.find<QLabel>("Panel192");
    EXPECT_FALSE(panel->isVisible());
    // Power-up's values as "Tune Genie.txt" with a first line "TEST" gives them.
    shell::PowerUpValues test;
    test.tuneGenieTestMode = true;
    test.testIndicatorShown = true;
    f.s.program->applyNowPlayingSettings(test);
    EXPECT_TRUE(panel->isVisible());
    f.s.program->songService->showStatus("Accepted = OK");
    EXPECT_EQ(panel->text(), "Accepted = OK");
    f.save("main_window_song_service_status");
    f.s.program->applyNowPlayingSettings(shell::PowerUpValues{});
    EXPECT_FALSE(panel->isVisible());
}

} // namespace

} // namespace linkwindowstest
