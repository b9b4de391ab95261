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

TEST(LoadScreenWindow, ShowsTheLastDotsOfABurstOfReportsAndTheFirstOfTheNextScanAtOnce) {
    // A scan reports faster than anyone can read: the dots may be shown late, but the last
    // report's dots are on screen once the window thread is free, and a new scan's first
    // report is shown at once.
    testApplication();
    LoadScreenWindow window;
    auto dotsShown = [&] {
        int shown = 0;
        for (const char* name : {"lblLoading1", "lblLoading2", "lblLoading3"})
            shown += window.findChild<QLabel*>(name)->isHidden() ? 0 : 1;
        return shown;
    };
    LoadProgress p;
    p.windowVisible = true;
    p.stage = " Sorting";
    p.fileCount = 1000;
    for (int report = 1; report <= 1000; ++report) {
        p.filesDone = report;
        p.dots = report % 4;
        window.showLoadProgress(p);
        // The texts and the bar follow every report.
        ASSERT_EQ(window.findChild<QLabel*>("lblCartNumber")->text(), QString::number(report));
    }
    p.dots = 3;
    window.showLoadProgress(p);
    // The window thread is free again: what it was asked to do meanwhile is done.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dotsShown(), 3);

    p.windowVisible = false;
    window.showLoadProgress(p);
    p.windowVisible = true;
    p.dots = 1;
    window.showLoadProgress(p);
    EXPECT_EQ(dotsShown(), 1) << "the next scan's first report waits for nothing";
}

} // namespace
