/*
 * Checks that values passed through MainWindowCreationView land in a MainWindow's child widgets,
 * which the test looks up by object name.
 */
#include "main/shell/windows/MainWindow.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using kestrane::shell::MainWindow;
using kestrane::shell::MainWindowCreationView;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // As a fixture member this is built before the test body and destroyed after it, so it
    // outlives the body's local window.
    testsupport::OwnApplication app_;
};

TEST_F(MainWindowTest, TheWindowFillsTheControlsTheCreationStepsName) {
    MainWindow window;
    EXPECT_EQ(window.objectName(), "TfrmKestrane");
    EXPECT_FALSE(window.isVisible());
    // The creation reaches the window through its view only.
    MainWindowCreationView& view = window;

    auto* ports = window.findChild<QComboBox*>("cbports");
    ASSERT_NE(ports, nullptr);
    view.fillPortList({"COM1", "/dev/ttyUSB0"});
    EXPECT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->currentIndex(), 0);
    // An empty list has to take the count from 2 to 0, so each fill replaces the earlier entries.
    view.fillPortList({});
    EXPECT_EQ(ports->count(), 0);

    auto* size = window.findChild<QLabel*>("Label662");
    ASSERT_NE(size, nullptr);
    view.showLibrarySize("Library size = 4000 files");
    EXPECT_EQ(size->text(), "Library size = 4000 files");

    auto* remote = window.findChild<QLabel*>("Label597");
    ASSERT_NE(remote, nullptr);
    // isHidden() reads the label's own state; isVisible() would stay false throughout, since the
    // window is never shown.
    EXPECT_TRUE(remote->isHidden());
    view.showRemoteRoot("/mnt/air/Velmora/Ombrix");
    EXPECT_FALSE(remote->isHidden());
    EXPECT_EQ(remote->text(), "/mnt/air/Velmora/Ombrix");
    view.hideRemoteRoot();
    EXPECT_TRUE(remote->isHidden());
}

} // namespace
