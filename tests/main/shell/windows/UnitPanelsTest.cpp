// The interface unit's status panel, the custom serial strings' panels, the second port's box,
// the scheduling PC's buttons and the console mode, on the station as the one builder makes it
// (with the simulated unit on a pseudo-terminal where a test needs it). Every control is
// reached as the operator reaches it: through the main window's hit-testing, from the control
// that opens its panel. The main window is saved under build/screens/ with each panel open.

#include "main/shell/windows/UnitPanels.h"

#include "main/librarymanager/windows/LibraryManagerWindow.h"
#include "main/shell/SoundCards.h"
#include "main/shell/windows/LinkWindows.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace unitpanelstest {

using namespace kestrane;
using testsupport::click;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

constexpr QSize kScreen(1024, 768);

class Frame : public testsupport::WindowsOnScenario {
public:
    explicit Frame(const StationScenario::Options& options) : WindowsOnScenario(options) {
        hangWindows(kScreen);
    }
    shell::LinkWindows& links() { return *windows->links(); }
    void scanLibrary() {
        s.scanLibrary();
        testsupport::showAtScreenSize(*window);
    }
    void findUnit() {
        scanLibrary();
        ASSERT_TRUE(testsupport::advanceUntil(
            s, [&] { return s.link->corvexPresent(); }, 10000));
    }
    void save(const char* name) { testsupport::saveWindowOnScreen(*window, kScreen, name); }
    // The command texts the unit received since `before`.
    std::vector<std::string> sentSince(std::size_t before) { return s.unit->commandTexts(before); }
    bool sent(std::size_t before, const std::string& command) {
        const auto all = sentSince(before);
        return std::find(all.begin(), all.end(), command) != all.end();
    }
};

class UnitPanelsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(UnitPanelsTest, TheStatusButtonOpensTheCorvexStatusPanelWhoseControlsReachTheLink) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    auto& panel = f.links().unitPanels().statusPanel();
    EXPECT_FALSE(panel.isVisible());
    click(f.find("opencorvexpnlbtn"));
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(f.find<QLabel>("usbstatuslbl")->text(), "Corvex USB connected");
    EXPECT_EQ(f.find<QLabel>("comstatuslbl")->text(), "Corvex RS232 port connected");
    EXPECT_EQ(f.find<QLabel>("comnumberbox")->text(), "3");
    // The default devices the sound-card search warns about: here the unit's first codec, as
    // the PC lists no other device.
    EXPECT_EQ(f.find<QLabel>("defaultplaylbl")->text(),
              QString("Default play: ") + StationScenario::kCodec1);
    EXPECT_EQ(f.find<QLabel>("defaultrecordlbl")->text(),
              QString("Default record: ") + StationScenario::kCodec1);
    EXPECT_EQ(f.s.dialogs.texts(),
              (std::vector<std::string>{std::string(shell::soundTexts::kPlayDefaultIsCodec) +
                                        shell::soundTexts::kRecordDefaultIsCodec}))
        << "one notice for the start's search";
    f.save("main_window_corvex_status_panel");

    // "Test" beside the RS232 connection: the link tested again by the port search.
    click(f.find("comlbl"));
    EXPECT_FALSE(f.s.link->corvexRS232Connected());
    EXPECT_TRUE(f.s.link->portSearchRunning());
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return f.s.link->corvexPresent() && !f.s.link->portSearchRunning(); }, 20000));

    // "Auto-search for Corvex" starts the search too. What the searches say of the sound cards
    // comes in one notice a search, no box that waits.
    click(f.find("Panel62"));
    EXPECT_TRUE(f.s.link->portSearchRunning());
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return f.s.link->corvexPresent() && !f.s.link->portSearchRunning(); }, 20000));
    f.s.advance(5000);
    const std::string warning = std::string(shell::soundTexts::kPlayDefaultIsCodec) +
                                shell::soundTexts::kRecordDefaultIsCodec;
    for (const auto& shown : f.s.dialogs.shown) {
        EXPECT_EQ(shown.kind, platform::ScriptedDialogs::Shown::Kind::Notify);
        EXPECT_EQ(shown.text, warning);
    }

    // "Test" beside the USB connection: the codecs counted again a second later.
    click(f.find("usblbl"));
    EXPECT_FALSE(f.s.link->corvexUSBConnected());
    f.s.advance(1200);
    EXPECT_TRUE(f.s.link->corvexUSBConnected());

    // The sound cards' "Test": the search begins with the three switchers to source 0.
    const std::size_t before = f.s.unit->commands().size();
    click(f.find("Panel148"));
    EXPECT_EQ(f.s.program->soundCards->readout().status, "Corvex sound cards: ----");
    f.s.advance(300);
    EXPECT_TRUE(f.sent(before, "!QU 00!"));
    EXPECT_TRUE(f.sent(before, "!RS 00!"));

    // The classic port mode follows its marker file, with the operator's message.
    const fs::path classic = f.s.dataRoot() / "KestraneSetup" / "Classic Comport.txt";
    auto* box = f.find<QCheckBox>("CheckBox9");
    click(box);
    EXPECT_TRUE(fs::exists(classic));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(f.s.dialogs.sawText(links::linkTexts::kClassicOn));
    click(box);
    EXPECT_FALSE(fs::exists(classic));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(f.s.dialogs.sawText(links::linkTexts::kClassicOff));

    // Its close picture, and Escape, put it away; "B" opens it again.
    click(f.find<QPushButton>("Image100"));
    EXPECT_FALSE(panel.isVisible());
    click(f.find("opencorvexpnlbtn"));
    ASSERT_TRUE(panel.isVisible());
    testsupport::keyThrough(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(testsupport::reachable(f.find("opencorvexpnlbtn")));
}

TEST_F(UnitPanelsTest, ThePortIndicatorNamesThePortAndSearchesAgain) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    auto* indicator = f.find("pnlComInd");
    testsupport::hoverThrough(indicator);
    EXPECT_EQ(f.s.program->mainScreen->hints().hintText(), "Com open: Com number: 3, Baud: 38400");
    click(indicator);
    EXPECT_TRUE(f.s.link->portSearchRunning());
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return f.s.link->corvexPresent() && !f.s.link->portSearchRunning(); }, 20000));
}

TEST_F(UnitPanelsTest, ASerialCommandEventPicksItsStringFromTheCustomCommandPanel) {
    Frame f(testsupport::withUnit());
    f.scanLibrary();
    testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
    click(f.find("eventtypebox"));
    testsupport::clickLine(f.find<QListWidget>("eventlistbox"), 3);
    ASSERT_EQ(f.find<QLabel>("eventtypebox")->text(), "Serial Command Event");
    auto& panel = f.links().customCommands();
    EXPECT_FALSE(panel.isVisible());
    click(f.find("X1")); // the cart box "COMMAND"
    ASSERT_TRUE(panel.isVisible());

    // "Edit List" shows the editing row; "Add" puts the entry into the list.
    click(f.find<QPushButton>("SpeedButton13"));
    testsupport::typeInto(f.find<QLineEdit>("Edit17"), "Sat Start");
    testsupport::typeInto(f.find<QLineEdit>("Edit18"), "<2>GO<3>");
    click(f.find<QPushButton>("Button60"));
    auto* list = f.find<QListWidget>("commandlistbox");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Sat Start        <2>GO<3>");
    testsupport::typeInto(f.find<QLineEdit>("Edit17"), "SAT STOP");
    testsupport::typeInto(f.find<QLineEdit>("Edit18"), "<2>END<3>");
    click(f.find<QPushButton>("Button60"));
    ASSERT_EQ(list->count(), 2);
    f.save("main_window_custom_commands");

    // A line chosen and "Copy to Title": its string is the event's title.
    testsupport::clickLine(list, 0);
    EXPECT_EQ(f.find<QLineEdit>("Edit17")->text(), "Sat Start");
    click(f.find<QPushButton>("Button61"));
    EXPECT_EQ(f.find<QLineEdit>("X2")->text(), "<2>GO<3>");
    EXPECT_EQ(f.s.program->eventManager->fields.title, "<2>GO<3>");
    // "Delete Command" deletes the chosen line; with none chosen it says so.
    testsupport::clickLine(list, 1);
    click(f.find<QPushButton>("deletecomeventbtn"));
    EXPECT_EQ(list->count(), 1);
    click(f.find<QPushButton>("deletecomeventbtn"));
    EXPECT_TRUE(f.s.dialogs.sawText(links::kSelectLineToDelete));
    // "Use List" hides the editing row and the delete button.
    click(f.find<QPushButton>("SpeedButton12"));
    EXPECT_FALSE(f.find("Panel131")->isVisible());
    EXPECT_FALSE(f.find("deletecomeventbtn")->isVisible());

    // The close picture saves the list.
    click(f.find<QPushButton>("Image96"));
    EXPECT_FALSE(panel.isVisible());
    const auto saved =
        platform::readTextLines(f.s.dataRoot() / "KestraneSetup" / "Custom Commands.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, std::vector<std::string>{"Sat Start        <2>GO<3>"});

    // Opened again it shows the file; a double click copies too; Escape closes it.
    click(f.find("X1"));
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(list->count(), 1);
    testsupport::typeInto(f.find<QLineEdit>("X2"), "");
    testsupport::clickLine(list, 0, true);
    EXPECT_EQ(f.find<QLineEdit>("X2")->text(), "<2>GO<3>");
    testsupport::keyThrough(list, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(UnitPanelsTest, TheEscapeHelpShowsTheCodesAndDecodesATypedString) {
    Frame f(testsupport::withUnit());
    f.scanLibrary();
    testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
    click(f.find("eventtypebox"));
    testsupport::clickLine(f.find<QListWidget>("eventlistbox"), 3);
    auto& help = f.links().escapeHelp();
    // The event editor's "?" opens it.
    click(f.find("commandbtn"));
    ASSERT_TRUE(help.isVisible());
    auto* table = f.find<QListWidget>("comcommandlist");
    ASSERT_EQ(table->count(), 256);
    EXPECT_EQ(table->item(32)->text(), "32  = space");
    EXPECT_EQ(table->item(65)->text(), "65  = A    ");

    testsupport::typeInto(f.find<QLineEdit>("Edit16"), "abc<CR><65><x>");
    click(f.find<QPushButton>("Button58"));
    EXPECT_EQ(testsupport::findNamed<QLabel>(help, "Label616")->text(), "abc\n\rA");
    EXPECT_EQ(testsupport::findNamed<QLabel>(help, "Label617")->text(), "97-98-99-10-13-65");
    f.save("main_window_escape_help");
    testsupport::keyThrough(f.find("Edit16"), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());

    // The custom-command panel's "?" picture opens it too; its close button hides it.
    click(f.find("X1"));
    ASSERT_TRUE(f.links().customCommands().isVisible());
    click(f.find<QPushButton>("Image95"));
    ASSERT_TRUE(help.isVisible());
    click(f.find<QPushButton>("comcommandclosebtn"));
    EXPECT_FALSE(help.isVisible());
}

// The second port's indicator `dockpnl` beside the unit's lights while that port is open, and
// its click searches the PC's ports for the unit as the unit's indicator's does. In test mode
// the search shows its panel: the progress and the ports it asked; the find puts it away, and
// so do "Clear" and its close picture, which empty its list.
TEST_F(UnitPanelsTest, TheDockIndicatorSearchesAndTheTestModeShowsTheSearchPanel) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    QWidget* dock = f.find("dockpnl");
    ASSERT_TRUE(testsupport::reachable(dock));
    EXPECT_EQ(dock->parentWidget()->objectName(), "newmeterpnl");
    f.s.program->modes->confirmTestMode = false;
    f.s.program->modes->testModeClicked(true);
    auto* panel = f.find("comsearchpnl");
    EXPECT_FALSE(panel->isVisible());

    click(dock);
    EXPECT_TRUE(f.s.link->portSearchRunning());
    ASSERT_TRUE(panel->isVisible());
    auto* asked = f.find<QListWidget>("ListBox16");
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return asked->count() >= 2; }, 2000));
    EXPECT_TRUE(asked->item(0)->text().startsWith("Start: "));
    EXPECT_TRUE(asked->item(1)->text().startsWith("!ID!: Port = 3  ("))
        << asked->item(1)->text().toStdString();
    f.save("main_window_port_search");
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return f.s.link->corvexPresent() && !f.s.link->portSearchRunning(); }, 20000));
    EXPECT_FALSE(panel->isVisible()) << "the find puts the panel away";

    // "Clear" puts the panel of a search away with its list emptied; so does its close picture.
    for (const char* closer : {"Button62", "Panel145"}) {
        click(dock);
        ASSERT_TRUE(panel->isVisible()) << closer;
        ASSERT_GT(asked->count(), 0);
        click(f.find<QPushButton>(closer));
        EXPECT_FALSE(panel->isVisible()) << closer;
        EXPECT_EQ(asked->count(), 0) << closer;
    }
}

// The progress line of the search's panel: the slot, the port tried and the slot's tick.
TEST_F(UnitPanelsTest, TheSearchPanelsProgressNamesThePortTried) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    f.s.program->modes->confirmTestMode = false;
    f.s.program->modes->testModeClicked(true);
    f.s.unit->answers = false;
    click(f.find("pnlComInd"));
    f.s.advance(300);
    EXPECT_TRUE(
        f.find<QLabel>("Label629")->text().contains(", Testing Serial Port < 3 > for Corvex"))
        << f.find<QLabel>("Label629")->text().toStdString();
}

// Where the rules compare Windows 6 the port indicators search only while no port is saved:
// the operator is told to set the port, and the search by the unit's identity finds it.
TEST_F(UnitPanelsTest, OnWindowsSixTheIndicatorAsksForThePortAndSearchesByIdentity) {
    StationScenario::Options o = testsupport::withUnit();
    o.windows6 = true;
    Frame f(o);
    f.findUnit();
    EXPECT_TRUE(f.s.link->corvexRS232Connected());
    const std::size_t before = f.s.unit->commands().size();
    click(f.find("pnlComInd"));
    EXPECT_FALSE(f.s.link->identitySearchRunning()) << "a port is saved";
    fs::remove(f.s.dataRoot() / "KestraneSetup" / "CorvexComport.txt");
    f.s.dialogs.shown.clear();
    click(f.find("dockpnl"));
    ASSERT_FALSE(f.s.dialogs.shown.empty());
    EXPECT_EQ(
        f.s.dialogs.shown[0].text.rfind("SETUP MESSAGE\n\r\n\rThe USB connection to the Corvex "
                                        "IS communicating.",
                                        0),
        0u);
    EXPECT_NE(f.s.dialogs.shown[0].text.find("go to MENU\\SETUP\\SERIAL PORTS and"),
              std::string::npos);
    EXPECT_TRUE(f.s.link->identitySearchRunning());
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return fs::exists(f.s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"); },
        5000));
    EXPECT_TRUE(f.sent(before, "!ID!"));
    EXPECT_EQ(platform::readFirstLine(f.s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"), "3");
}

// The setup page's COM-port choice "1" to "4": a click chooses; while automation runs the
// button of the port in use is checked again.
TEST_F(UnitPanelsTest, TheComPortButtonsChooseExceptWhileAutomationRuns) {
    Frame f(testsupport::withUnit());
    f.s.addCart(testsupport::CartSpec("A100", 20.0));
    f.findUnit();
    f.s.appendCart("A100");
    testsupport::chooseFromMainMenu(*f.window, "setuppnlbtn");
    auto* two = f.find<QRadioButton>("radComPort2");
    auto* three = f.find<QRadioButton>("radComPort3");
    EXPECT_TRUE(f.find<QRadioButton>("radComPort1")->isChecked()) << "the setup file's 1";
    click(two);
    EXPECT_TRUE(two->isChecked());
    EXPECT_EQ(f.s.setupOptions.radComPort, 2);
    if (!f.s.engine->automationOn())
        f.s.startAutomation();
    ASSERT_TRUE(f.s.engine->automationOn());
    click(f.find<QRadioButton>("radComPort4"));
    EXPECT_TRUE(three->isChecked()) << "the unit's port, COM 3";
    EXPECT_EQ(f.s.setupOptions.radComPort, 3);
}

TEST_F(UnitPanelsTest, ThePortTwoBoxSetsTheSecondPortAndItsTestSendsAndShowsTheAnswer) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    testsupport::PseudoTerminal device;
    ASSERT_TRUE(f.s.registry.setSerialPortDevice(5, device.device()));
    testsupport::chooseFromMainMenu(*f.window, "setuppnlbtn");
    click(f.find("Label556"));
    ASSERT_TRUE(f.links().serialPanel().isVisible());
    // The panel reads out the program switcher's source as it is set.
    f.s.link->SetPgmSwitcher(5);
    EXPECT_EQ(f.find<QLabel>("Label788")->text(), "5");
    EXPECT_TRUE(testsupport::reachable(f.find("Label788")));

    testsupport::typeInto(f.find<QLineEdit>("portbox2"), "5");
    testsupport::typeInto(f.find<QLineEdit>("baudbox2"), "9600");
    click(f.find<QPushButton>("Button11"));
    EXPECT_TRUE(f.s.program->secondPort->isOpen());
    EXPECT_EQ(f.s.program->secondPort->comNumber(), 5);
    // What the operator typed is what the setup save keeps.
    EXPECT_EQ(f.s.setupOptions.portbox2, "5");
    EXPECT_EQ(f.s.setupOptions.baudbox2, "9600");

    testsupport::typeInto(f.find<QLineEdit>("Edit23"), "PLAY 3");
    click(f.find<QPushButton>("Button120"));
    f.s.advance(50);
    EXPECT_EQ(device.take(), "PLAY 3");
    EXPECT_TRUE(f.s.dialogs.sawText("PLAY 3"));
    device.send("OK\n\r");
    ASSERT_TRUE(testsupport::advanceUntil(
        f.s, [&] { return f.find<QListWidget>("ListBox33")->count() == 1; }, 2000));
    EXPECT_EQ(f.find<QListWidget>("ListBox33")->item(0)->text(), "OK\n\r");
    f.save("main_window_serial_test_port_two");
}

TEST_F(UnitPanelsTest, TheSchedulingPcButtonsLeaveAndRemapTheTavrinMode) {
    {
        SCOPED_TRACE("an on-air PC");
        Frame f(testsupport::withUnit());
        f.scanLibrary();
        testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
        EXPECT_FALSE(f.find("returntoombrixbtn")->isVisible());
        f.save("main_window_scheduler_remote_pc");
        click(f.find("remotepclbl"));
        EXPECT_TRUE(f.s.dialogs.sawText(shell::modeTexts::kRemapOnAirPc));
    }
}

// The satellite player panel's "Device ID" gives the main window's own player (the game chain's
// output) the play device typed beside it.
TEST_F(UnitPanelsTest, TheSatellitePlayersDeviceIdSetsTheMainWindowsPlayer) {
    Frame f(testsupport::withUnit());
    f.findUnit();
    testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
    click(f.find("airschedlbl"));
    click(f.find("satstatusbtn"));
    click(f.find("satplayerbtn"));
    auto* box = f.find<QLineEdit>("deviceidbox");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "0");
    for (const int device : {1, 0}) {
        testsupport::typeInto(box, QString::number(device));
        click(f.find<QPushButton>("deviceidbtn"));
        EXPECT_EQ(f.s.program->gameChain->output().device(), device);
    }
}

// With "Zevra console mode.txt" the start-up's console set-up takes the PC: the console mode
// reaches every part that asks. The Library Manager's RECORDER and SCHEDULER refuse, and the air
// schedule offers no satellite hour. A PC-only station offers none either, but its Library
// Manager's buttons work.
TEST_F(UnitPanelsTest, ConsoleModeAndPcOnlyOperationTakeTheSatelliteHourAndConsoleTheScreens) {
    struct Case {
        const char* name;
        bool console;
    };
    for (const Case c : {Case{"console mode", true}, Case{"PC-only", false}}) {
        SCOPED_TRACE(c.name);
        StationScenario::Options o;
        if (c.console)
            o.setupFiles = {{"Zevra console mode.txt", ""}};
        Frame f(o);
        f.scanLibrary();
        EXPECT_EQ(f.s.program->modes->consoleMode(), c.console);
        EXPECT_EQ(f.s.program->modes->values().modePCOnly, !c.console);
        EXPECT_EQ(f.s.librarySettings.modeConsole, c.console);

        // The air schedule: no "S: Satellite" in the legend, and "s" sets no satellite hour.
        testsupport::chooseFromMainMenu(*f.window, "schedpnlbtn");
        click(f.find("airschedlbl"));
        ASSERT_TRUE(f.find("airschedpnl")->isVisible());
        auto* legend = f.find<QListWidget>("airschednamelist");
        ASSERT_GT(legend->count(), 0);
        for (int k = 0; k < legend->count(); ++k)
            EXPECT_NE(legend->item(k)->text(), "  S: Satellite");
        auto* grid = f.find<QTableWidget>("airschedstringgrid");
        grid->scrollToItem(grid->item(30, 3));
        testsupport::clickAt(grid->viewport(), grid->visualItemRect(grid->item(30, 3)).center());
        testsupport::keyThrough(grid, Qt::Key_S, "s");
        EXPECT_NE(grid->item(30, 3)->text(), "S");
        f.save(c.console ? "main_window_air_schedule_console" : "main_window_air_schedule_pc_only");
        click(f.find("Image9")); // the air schedule saved and closed

        // The Library Manager's menu: RECORDER and SCHEDULER refuse in console mode only.
        testsupport::chooseFromMainMenu(*f.window, "exitpnlbtn");
        auto& manager = *f.windows->libraryManager();
        ASSERT_TRUE(manager.isVisible());
        testsupport::placeAsLaidOut(manager, kScreen);
        click(testsupport::findNamed<QPushButton>(manager, "menubtn"));
        click(testsupport::findNamed<QPushButton>(manager, "recordbtn"));
        EXPECT_EQ(f.s.dialogs.sawText(
                      "MESSAGE:  Timed Recording requires the Automation option to be active."),
                  c.console);
        EXPECT_EQ(manager.isVisible(), c.console);
        if (!c.console)
            continue;
        if (!testsupport::findNamed(manager, "menupnl")->isVisible())
            click(testsupport::findNamed<QPushButton>(manager, "menubtn"));
        click(testsupport::findNamed<QPushButton>(manager, "schedbtn"));
        EXPECT_TRUE(f.s.dialogs.sawText(
            "MESSAGE:  Scheduling requires the Automation option to be active."));
        EXPECT_TRUE(manager.isVisible());
        testsupport::saveWindowOnScreen(manager, kScreen, "library_manager_console_refusal");
    }
}

// A console station shows neither of the unit's port indicators: the console sits on one of the
// PC's ports, and the unit's port search would send it the unit's "!ID!" query and set the
// sound cards up again on a station that has no unit. The operator's clicks where they stand
// start no search and send nothing to any port.
TEST_F(UnitPanelsTest, AConsoleStationShowsNoPortIndicatorAndSendsNothingToThePcsPorts) {
    testsupport::PseudoTerminal pcPort; // COM1, the port the console is on
    testsupport::FakeModemPort console;
    console.ports = {"/dev/ttyS0"};
    StationScenario::Options o;
    o.consolePort = &console;
    // The console's port: the first (0) of those the PC lists.
    o.setupFiles = {{"Zevra console mode.txt", ""}, {"Zevra Comport.txt", "0\r\n38400\r\n"}};
    const fs::path nowhere = fs::temp_directory_path() / "no-such-folder-for-ports";
    o.registryValues = [&](platform::Registry& registry) {
        for (int n = 1; n <= 20; ++n)
            registry.setSerialPortDevice(n, n == 1 ? pcPort.device()
                                                   : nowhere / ("no-port-" + std::to_string(n)));
    };
    Frame f(o);
    f.scanLibrary();
    ASSERT_TRUE(f.s.program->modes->consoleMode());
    f.s.advance(5000);
    ASSERT_TRUE(console.isOpen());
    f.save("main_window_console_station");

    for (const char* name : {"pnlComInd", "dockpnl"}) {
        SCOPED_TRACE(name);
        QWidget* indicator = f.find(name);
        ASSERT_NE(indicator, nullptr);
        EXPECT_FALSE(testsupport::reachable(indicator));
        // Clicked where it stands, through the window as the operator clicks.
        const QPoint at = indicator->mapTo(f.window.get(), indicator->rect().center());
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        f.s.advance(20000);
        EXPECT_FALSE(f.s.link->portSearchRunning());
        EXPECT_FALSE(f.s.link->identitySearchRunning());
    }
    EXPECT_EQ(pcPort.take(), "") << "the unit's search reached the console's port";
    EXPECT_EQ(console.written, "");
    for (const auto& shown : f.s.dialogs.shown)
        EXPECT_EQ(shown.text.find("The USB connection to the Corvex IS communicating"),
                  std::string::npos)
            << shown.text;
}

} // namespace
} // namespace unitpanelstest
