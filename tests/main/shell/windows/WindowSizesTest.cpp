// The screens and floating panels at the three screen sizes a station runs: 1024 x 768 and the
// wider 1920 x 1080 and 2560 x 1440. Each control an operator needs stays in reach of the mouse
// through the top-level window (no other control lies over its centre), and each floating panel
// closes by Escape pressed on the window as well as by its own control, with no window manager.
// Pictures of every screen at every size go to build/screens/.

#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace windowsizestest {
namespace {

using Frame = testsupport::MainWindowFrame;

const QSize kSizes[] = {{1024, 768}, {1920, 1080}, {2560, 1440}};

std::string sized(const char* name, QSize screen) {
    return std::string(name) + "-" + std::to_string(screen.width()) + "x" +
           std::to_string(screen.height());
}

// A started station on a PC that is not PC-only, at `screen`, with `markers` in its setup
// folder.
std::unique_ptr<Frame> station(QSize screen, std::vector<std::string> markers = {}) {
    markers.push_back("Defeat Zevra console mode.txt");
    auto f = std::make_unique<Frame>(screen, false, std::vector<std::string>{}, markers);
    f->startUp();
    f->showWindow();
    if (f->find("pnlHelp")->isVisible())
        Frame::click(f->find("lblHelp"));
    return f;
}

// Escape pressed and released on the top-level window of `control`.
void escapeOn(QWidget* control) {
    testsupport::keyThrough(control->window(), Qt::Key_Escape);
}

void expectReachable(QWidget* control) {
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(testsupport::whyUnreachable(control, control->rect().center()), "")
        << control->objectName().toStdString();
}

class WindowSizesTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The Library Manager in the test mode on a station that schedules music by clocks: the test
// picture leaves "Assign to Music Categories" in reach; the edit panel's "Song card:", "Data
// formats:" and "Cart nos" lie clear of one another; "Used Cart Nos" opens at the right, clear of
// the edit panel's Save, Preview and Close, and Escape closes it before the edit panel.
TEST_F(WindowSizesTest, TheLibraryManagersControlsStayInReach) {
    for (const QSize screen : kSizes) {
        SCOPED_TRACE(screen.width());
        auto f = station(screen, {"Test On", "Music Scheduling.txt"});
        testsupport::chooseFromMainMenu(*f->window, "exitpnlbtn");
        QWidget* library = testsupport::topLevelNamed("Tmusicform");
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(library->isVisible());
        testsupport::placeAsLaidOut(*library, screen);
        const auto find = [&](const char* name) {
            return testsupport::findNamed<QWidget>(*library, name);
        };
        QWidget* assign = find("assigncatbtn");
        // The window's timer shows the button with the music-scheduling switch.
        ASSERT_TRUE(QTest::qWaitFor([&] { return assign->isVisible(); }, 10000));
        EXPECT_TRUE(find("Image75")->isVisible());
        expectReachable(assign);
        expectReachable(find("Image75"));

        testsupport::click(find("editdatabtn"));
        QWidget* edit = find("editpnl");
        ASSERT_TRUE(edit->isVisible());
        for (const char* name : {"songcardlbl", "dataformatslbl", "cartnosbtn", "getcartnobtn",
                                 "MaskEdit1", "catbox2", "tagpnlKN-Nolvo"})
            expectReachable(find(name));
        // The lower half of "Song card:" takes a click too.
        QWidget* songCard = find("songcardlbl");
        EXPECT_EQ(testsupport::whyUnreachable(
                      songCard, QPoint(songCard->width() / 2, songCard->height() * 3 / 4)),
                  "");
        testsupport::click(find("cartnosbtn"));
        QWidget* used = find("usedcartnospnl");
        ASSERT_TRUE(used->isVisible());
        for (const char* name : {"savebtn", "previewbtn", "closeeditbtn", "tagtextbtn",
                                 "saveassignmentbtn", "closeusedcartnosbtn", "refreshcartnosbtn"})
            expectReachable(find(name));
        testsupport::saveWindowOnScreen(*library, screen,
                                        sized("library-manager-used-cart-nos", screen).c_str());
        escapeOn(library);
        EXPECT_FALSE(used->isVisible());
        EXPECT_TRUE(edit->isVisible());
        escapeOn(library);
        EXPECT_FALSE(edit->isVisible());
        testsupport::saveWindowOnScreen(*library, screen,
                                        sized("library-manager-test-mode", screen).c_str());
    }
}

// Each floating panel of the main window that closes by its own "X" closes by Escape pressed on
// the window too, with no window manager, and lies whole on the window at every size: the setup
// screen, the Slide Faders, the about panel, the scheduler's "?" and "Schedule Games".
TEST_F(WindowSizesTest, EscapeClosesEachFloatingPanelOfTheMainWindow) {
    for (const QSize screen : kSizes) {
        SCOPED_TRACE(screen.width());
        auto f = station(screen);
        QWidget* window = f->window.get();
        struct Opened {
            const char* panel;
            const char* picture;
            std::function<void()> open;
        };
        const Opened panels[] = {
            {"pnlOptions", "setup-screen",
             [&] { testsupport::chooseFromMainMenu(*f->window, "setuppnlbtn"); }},
            {"faderpnl", "slide-faders", [&] { Frame::click(f->find("Panel193")); }},
            {"aboutpnl", "about-ombrix", [&] { Frame::click(f->find("Label650")); }},
            {"helppnl", "scheduler-help",
             [&] {
                 testsupport::chooseFromMainMenu(*f->window, "schedpnlbtn");
                 Frame::click(f->find("schedhelpbtn"));
             }},
            {"scheduleballgamespnl", "schedule-games",
             [&] {
                 testsupport::chooseFromMainMenu(*f->window, "airpnlbtn");
                 Frame::click(f->find("eventsbtnpnl"));
                 Frame::click(f->find("schedulegamesbtn"));
             }},
        };
        for (const Opened& p : panels) {
            SCOPED_TRACE(p.panel);
            p.open();
            QWidget* panel = f->find(p.panel);
            ASSERT_TRUE(panel->isVisible());
            EXPECT_TRUE(
                window->rect().contains(QRect(panel->mapTo(window, QPoint(0, 0)), panel->size())));
            f->saveScreen(sized(p.picture, screen).c_str());
            escapeOn(window);
            EXPECT_FALSE(panel->isVisible());
        }
    }
}

// The setup screen's "Record Options" lie over the rows they take the place of: their group
// captions and boxes take the mouse, and no control of the page lies on them; the serial test
// panel shows its "Display PG ? polling" whole beside its "Yes" and "No".
TEST_F(WindowSizesTest, TheRecordOptionsAndTheSerialPanelShowEveryControl) {
    for (const QSize screen : kSizes) {
        SCOPED_TRACE(screen.width());
        auto f = station(screen);
        testsupport::chooseFromMainMenu(*f->window, "setuppnlbtn");
        ASSERT_TRUE(f->find("pnlOptions")->isVisible());
        Frame::click(f->find("pnlRecordingOptions"));
        ASSERT_TRUE(f->find("recoptionspnl")->isVisible());
        for (const char* name : {"recgrp1lbl", "recgrp2lbl", "recgrp3lbl", "recgrp4lbl",
                                 "recgrp5lbl", "trecwindowsizebox", "pnlRecordingOptions"})
            expectReachable(f->find(name));
        for (const char* name : {"Label562", "fulllogicbox", "consolecheckbox"})
            EXPECT_FALSE(f->find(name)->isVisible()) << name << " drawn over the record options";
        f->saveScreen(sized("setup-record-options", screen).c_str());
        Frame::click(f->find("pnlRecordingOptions"));
        expectReachable(f->find("consolecheckbox"));
        expectReachable(f->find("fulllogicbox"));
        Frame::click(f->find("Image18"));
        ASSERT_FALSE(f->find("pnlOptions")->isVisible());

        QWidget* serial = f->find("testcomportpnl");
        f->window->Openpanel(*serial);
        ASSERT_TRUE(serial->isVisible());
        QLabel* polling = nullptr;
        for (auto* l : serial->findChildren<QLabel*>())
            if (l->text() == "Display PG ? polling:")
                polling = l;
        ASSERT_NE(polling, nullptr);
        EXPECT_GE(polling->width(), polling->sizeHint().width()) << "the caption is cut";
        for (const char* name : {"SpeedButton1", "SpeedButton11", "button44", "Image51"})
            expectReachable(testsupport::findNamed(*serial, name));
        f->saveScreen(sized("serial-test-panel", screen).c_str());
        Frame::click(testsupport::findNamed(*serial, "Image51"));
        EXPECT_FALSE(serial->isVisible());
    }
}

// The custom serial-command panel of a serial-command event: its "?", "X", "Use List", "Edit
// List" and "Add" grow with the screen as its text does, each in reach; the escape help opened by
// "?" shows its caption whole and names the control codes; Escape closes the help, then the
// panel.
TEST_F(WindowSizesTest, TheCustomCommandPanelAndItsEscapeHelpGrowWithTheScreen) {
    std::vector<int> questionWidths;
    std::vector<int> fontHeights;
    for (const QSize screen : kSizes) {
        SCOPED_TRACE(screen.width());
        auto f = station(screen);
        testsupport::chooseFromMainMenu(*f->window, "schedpnlbtn");
        Frame::click(f->find("eventtypebox"));
        testsupport::clickLine(f->find<QListWidget>("eventlistbox"), 3);
        ASSERT_EQ(f->find<QLabel>("eventtypebox")->text(), "Serial Command Event");
        Frame::click(f->find("X1"));
        QWidget* panel = f->find("customcompnl");
        ASSERT_TRUE(panel->isVisible());
        Frame::click(f->find("SpeedButton13")); // "Edit List": the editing row with "Add"
        for (const char* name :
             {"Image95", "Image96", "SpeedButton12", "SpeedButton13", "Button60", "Button61"}) {
            auto* b = f->find<QPushButton>(name);
            expectReachable(b);
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << name;
            EXPECT_TRUE(panel->rect().contains(QRect(b->mapTo(panel, QPoint(0, 0)), b->size())))
                << name;
        }
        auto* question = f->find<QPushButton>("Image95");
        // "?" is a small square button, not one of the style's 80-pixel buttons.
        EXPECT_LT(question->width(), question->fontMetrics().height() * 3);
        questionWidths.push_back(question->width());
        fontHeights.push_back(question->fontMetrics().height());
        f->saveScreen(sized("custom-commands", screen).c_str());

        Frame::click(question);
        QWidget* help = f->find("comcommandpnl");
        ASSERT_TRUE(help->isVisible());
        auto* caption = f->find<QLabel>("comcommandcaption");
        EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()))
            << "the caption is cut";
        EXPECT_NE(caption->text().indexOf("<n> the character of code n"), -1);
        auto* table = f->find<QListWidget>("comcommandlist");
        ASSERT_EQ(table->count(), 256);
        EXPECT_EQ(table->item(13)->text().trimmed(), "13  = CR");
        f->saveScreen(sized("escape-help", screen).c_str());

        escapeOn(f->window.get());
        EXPECT_FALSE(help->isVisible());
        EXPECT_TRUE(panel->isVisible());
        escapeOn(f->window.get());
        EXPECT_FALSE(panel->isVisible());
    }
    // The buttons grow as their text does.
    ASSERT_EQ(questionWidths.size(), 3u);
    for (std::size_t k = 1; k < questionWidths.size(); ++k)
        EXPECT_NEAR(double(questionWidths[k]) / questionWidths[0],
                    double(fontHeights[k]) / fontHeights[0], 0.25);
    EXPECT_GT(questionWidths[2], questionWidths[0]);
}

// The floating search text lies over the on-air list only: it goes when the sort menu opens over
// it and when another screen is chosen; the satellite picker opened over the scheduler does not
// stay over the log screen chosen next.
TEST_F(WindowSizesTest, FloatingTextsAndPickersGoWithTheirScreen) {
    for (const QSize screen : kSizes) {
        SCOPED_TRACE(screen.width());
        auto f = station(screen);
        QWidget* display = f->find("pnlSearchDisplay");
        const auto typeSearch = [&] {
            for (const char* key : {"lblB", "lblE"})
                Frame::click(f->find(key));
            ASSERT_TRUE(display->isVisible());
        };
        // The on-screen keys, "Title" sort.
        Frame::click(f->find("pnlStackButton"));
        Frame::click(f->find("chkKeyboard"));
        Frame::click(f->find("lblStack"));
        Frame::click(f->find("pnlJinglesInd"));
        ASSERT_TRUE(f->find("rightmenupnl")->isVisible());
        Frame::click(f->find("pnlTitleSearch"));
        typeSearch();
        f->saveScreen(sized("search-text", screen).c_str());
        Frame::click(f->find("pnlJinglesInd"));
        ASSERT_TRUE(f->find("rightmenupnl")->isVisible());
        EXPECT_FALSE(display->isVisible()) << "over the sort menu";
        for (const char* sort : {"pnlTitleSearch", "pnlCartSearch"})
            expectReachable(f->find(sort));
        f->saveScreen(sized("sort-menu", screen).c_str());
        Frame::click(f->find("pnlTitleSearch"));
        typeSearch();
        testsupport::chooseFromMainMenu(*f->window, "schedpnlbtn");
        EXPECT_FALSE(display->isVisible()) << "over the scheduler";

        auto* sat = f->windows->satellite();
        ASSERT_NE(sat, nullptr);
        f->window->airSchedulePanel().toggle();
        Frame::click(f->find("satstatusbtn"));
        Frame::click(f->find("Button2"));
        QWidget* picker = f->find("satpnl");
        ASSERT_TRUE(picker->isVisible());
        f->saveScreen(sized("satellite-picker", screen).c_str());
        testsupport::chooseFromMainMenu(*f->window, "logpnlbtn");
        EXPECT_EQ(f->window->currentScreen(), "Log");
        EXPECT_FALSE(picker->isVisible()) << "over the log screen";
        f->saveScreen(sized("log-screen", screen).c_str());
    }
}

} // namespace
} // namespace windowsizestest
