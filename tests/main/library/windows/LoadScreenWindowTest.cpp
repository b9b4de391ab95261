#include "main/library/windows/LoadScreenWindow.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using kestrane::library::LoadProgress;
using kestrane::library::LoadScreenWindow;

using testsupport::testApplication;

TEST(LoadScreenWindow, ShowsTheScanProgress) {
    testApplication();
    LoadScreenWindow window;
    LoadProgress p;
    p.windowVisible = true;
    p.stage = "Loading Directory";
    p.filesDone = 50;
    p.fileCount = 200;
    p.dots = 2;
    window.showLoadProgress(p);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.findChild<QLabel*>("lblLoading")->text(), "Loading Directory");
    EXPECT_EQ(window.findChild<QLabel*>("lblCartNumber")->text(), "50");
    auto* panel = window.findChild<QFrame*>("pnlLoadScreenInd");
    EXPECT_EQ(window.findChild<QFrame*>("imgLoadScreenInd")->width(),
              (panel->width() - 4 * LoadScreenWindow::kBevelWidth) / 4);
    EXPECT_FALSE(window.findChild<QLabel*>("lblLoading1")->isHidden());
    EXPECT_FALSE(window.findChild<QLabel*>("lblLoading2")->isHidden());
    EXPECT_TRUE(window.findChild<QLabel*>("lblLoading3")->isHidden());

    p.windowVisible = false;
    window.showLoadProgress(p);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
