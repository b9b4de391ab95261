// The serial-port test panel, the program-source picker and the console port window, offscreen
// over the station as the one builder makes it: clicks reach the core's operations, the core's
// state reaches the controls, and each window is saved under build/screens/.

#include "main/links/windows/SwitcherWindows.h"
#include "tests/support/Screens.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kestrane::links;
using testsupport::StationScenario;

namespace {

template <typename T> T* find(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Each test runs with its own application object, as the program has one.
class SwitcherWindows : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

StationScenario::Options withUnit() {
    StationScenario::Options o;
    o.unit = true;
    return o;
}

TEST_F(SwitcherWindows, TheTestPanelSendsTheTypedCommandAndListsTheTraffic) {
    StationScenario s(withUnit());
    s.scanLibrary();
    SerialTestPanel panel(*s.link);
    panel.resize(640, 360);
    panel.show();
    auto* command = find<QLineEdit>(panel, "edit5");
    EXPECT_EQ(command->text(), "!ID!");
    testsupport::click(find<QPushButton>(panel, "button1"));
    s.advance(300);
    EXPECT_GE(s.unit->count("!ID!"), 1);
    auto* traffic = find<QListWidget>(panel, "returnlistbox");
    ASSERT_GT(traffic->count(), 0);
    EXPECT_FALSE(traffic->findItems("OUT >>> !ID!", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(find<QLineEdit>(panel, "portbox")->text(), "3");
    testsupport::saveScreen(panel, "serial_test_panel");

    testsupport::click(find<QPushButton>(panel, "Button13"));
    EXPECT_EQ(traffic->count(), 0);
}

TEST_F(SwitcherWindows, ThePickerListsTheSourcesAndStartSourceSwitches) {
    StationScenario s(withUnit());
    s.scanLibrary();
    s.setupOptions.sourceTitles[2] = "Network news";
    QWidget screen;
    screen.resize(800, 600);
    SourcePickerPanel panel(*s.program->sourcePicker, &screen);
    screen.show();
    EXPECT_FALSE(panel.isVisible());
    s.program->sourcePicker->switcherIndicatorClicked(); // pgpnl
    ASSERT_TRUE(panel.isVisible());
    auto* list = find<QListWidget>(panel, "ListBox11");
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->item(0)->text(), "OFF");
    EXPECT_EQ(list->item(2)->text(), "Network news");
    testsupport::clickLine(list, 2);
    testsupport::saveScreen(screen, "source_picker");
    const std::size_t before = s.unit->commands().size();
    testsupport::click(find<QPushButton>(panel, "startsourcelbl"));
    s.advance(100);
    EXPECT_FALSE(panel.isVisible());
    const auto sent = s.unit->commandTexts(before);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "!PG 02!"), sent.end());
}

TEST_F(SwitcherWindows, TheConsoleWindowShowsTheLinesAndSetsThePort) {
    testsupport::FakeModemPort port;
    port.ports = {"/dev/ttyS1", "/dev/ttyS0", "/dev/ttyUSB0"};
    StationScenario::Options o;
    o.consolePort = &port;
    o.setupFiles = {{"Zevra Comport.txt", "1\r\n38400\r\n"}};
    StationScenario s(o);
    ConsolePortWindow window(*s.program->consoleLine);
    window.show();
    auto* ports = find<QComboBox>(window, "cbPorts");
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->currentText(), "/dev/ttyS1");
    EXPECT_EQ(find<QLabel>(window, "portstatuspnl2")->text(), "Port Open");

    port.state.clearToSend = true;
    port.state.carrierDetect = true;
    port.incoming = "ZEVRA READY\r\n";
    s.advance(100);
    EXPECT_NE(find<QLabel>(window, "Three")->styleSheet().indexOf("#00FF00"), -1);
    EXPECT_NE(find<QLabel>(window, "One")->styleSheet().indexOf("#00FF00"), -1);
    EXPECT_NE(find<QLabel>(window, "Two")->styleSheet().indexOf("#808080"), -1);
    EXPECT_EQ(find<QPlainTextEdit>(window, "Memo1")->toPlainText(), "ZEVRA READY\n");
    testsupport::typeInto(find<QLineEdit>(window, "Edit2"), "PING");
    testsupport::click(find<QPushButton>(window, "Panel5"));
    EXPECT_EQ(port.written, "PING");
    // The status panel's outputs, shown by the window's "Port Status".
    ASSERT_TRUE(testsupport::chooseMenuAction(window, find<QMenuBar>(window, "MainMenu1"),
                                              find<QAction>(window, "PortStatus1")));
    testsupport::click(find<QPushButton>(window, "SetRTS"));
    EXPECT_TRUE(port.rts);
    testsupport::saveScreen(window, "console_port_window");

    // The port list takes a choice once "Close" has closed the open port.
    EXPECT_FALSE(ports->isEnabled());
    testsupport::click(find<QPushButton>(window, "Panel4"));
    testsupport::chooseInCombo(ports, 2);
    testsupport::typeInto(find<QLineEdit>(window, "baudbox2"), "9600");
    testsupport::click(find<QPushButton>(window, "Button11"));
    EXPECT_EQ(port.openDevice, "/dev/ttyUSB0");
    EXPECT_EQ(port.openBaud, 9600);
    testsupport::click(find<QPushButton>(window, "Panel4"));
    EXPECT_EQ(find<QLabel>(window, "portstatuspnl2")->text(), "Closed");
}

} // namespace
