// The signal generator's panel on the running station, opened and played by the mouse through
// the main window's hit-testing: its three level meters follow the tone it plays, the program
// output and the record input.

#include "tests/main/shell/windows/MainWindowFrame.h"

#include "platform/widgets/LevelBar.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frame = testsupport::MainWindowFrame;
using testsupport::click;

class GeneratorPanelTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The demo station plays its schedule on the PC's one play device, which the record device
// hears (a cable from the output to the input). The tone lifts the generator's meter and, heard
// on the record input, the record meter; the station's own audio the program meter. "Off"
// lets the generator's meter fall back to nothing.
TEST_F(GeneratorPanelTest, TheMetersMoveWhileATonePlays) {
    Frame f(QSize(1024, 768), true, {}, {}, {nullptr, {{0, 0}}});
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    // A new station starts with the manual's help panel over the list: closed first.
    if (f.find("pnlHelp")->isVisibleTo(f.window.get()))
        click(f.find("lblHelp"));
    auto* generator = f.find<platform::LevelBar>("genmeter");
    auto* program = f.find<platform::LevelBar>("programmeter");
    auto* record = f.find<platform::LevelBar>("recordmeter");

    click(f.find("siggenimage"));
    ASSERT_TRUE(f.find("genpnl")->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.find<QListWidget>("gendevicelistbox")->currentRow(), 0);
    // Silence on the generator before the tone.
    f.clock.advance(500);
    EXPECT_EQ(generator->level(), 0);

    click(f.find("gentonebtn"));
    ASSERT_TRUE(f.program->testSignals->playerRunning());
    EXPECT_TRUE(f.runUntil(
        [&] { return generator->level() > 0 && record->level() > 0 && program->level() > 0; },
        10000))
        << generator->level() << " " << record->level() << " " << program->level();
    // The volume slider's 11601 of 32768: about a third of full scale.
    EXPECT_GE(generator->level(), 30);
    EXPECT_LE(generator->level(), 40);
    f.saveScreen("generator-meters");

    click(f.find("genoffbtn"));
    EXPECT_FALSE(f.program->testSignals->playerRunning());
    EXPECT_TRUE(f.runUntil([&] { return generator->level() == 0; }, 10000));
    // Closed, the panel stops listening; opened again, its meters start from nothing.
    click(f.find("genclose"));
    EXPECT_FALSE(f.find("genpnl")->isVisibleTo(f.window.get()));
    EXPECT_EQ(record->level(), 0);
}

// The panel keeps the play devices it was opened with; a click on its background, where it
// shows no control, takes the devices the sound set-up lists now.
TEST_F(GeneratorPanelTest, AClickOnItsBackgroundTakesThePlayDevicesListedNow) {
    Frame f(QSize(1024, 768), true, {}, {}, {nullptr, {{0, 0}}});
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    if (f.find("pnlHelp")->isVisibleTo(f.window.get()))
        click(f.find("lblHelp"));
    click(f.find("siggenimage"));
    auto* panel = f.find("genpnl");
    ASSERT_TRUE(panel->isVisibleTo(f.window.get()));
    const std::vector<std::string> listed = f.program->soundCards->readout().silenceSenseList;
    ASSERT_FALSE(listed.empty());
    // As if the panel had been opened before the last device search.
    f.program->signalGenerator->OpenGenPnl({"Earlier device"});
    auto* devices = f.find<QListWidget>("gendevicelistbox");
    ASSERT_EQ(devices->count(), 1);

    // A click on a control of the panel is no click on its background.
    click(f.find("genfrequencylbl"));
    EXPECT_EQ(devices->count(), 1);
    const auto spot = testsupport::bareSpotOf(panel);
    ASSERT_TRUE(spot);
    testsupport::clickAt(panel, *spot);
    EXPECT_EQ(f.program->signalGenerator->readout().devices, listed);
    ASSERT_EQ(devices->count(), static_cast<int>(listed.size()));
    EXPECT_EQ(devices->item(0)->text().toStdString(), listed.front());
}

} // namespace
