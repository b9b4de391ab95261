// The SCHEDULER screen, the event manager, the air-schedule screen and the week-selection panel
// in the main window on the running station: the program on the simulated clock, driven by
// object name as an operator would, checked against the week, its file and the play list.

#include "platform/Files.h"
#include "platform/widgets/FittedLabel.h"
#include "tests/main/schedules/windows/SchedulerStation.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace schedulerscreenstest {

namespace {

using namespace kestrane;
namespace fs = std::filesystem;

constexpr int kTuesday = 3; // 10 March 2026

// The scheduler's station with a few carts and a way to a new run on another data root.
class Station : public testsupport::SchedulerStation {
public:
    explicit Station(const std::vector<std::string>& carts = {"0101", "0102", "0103", "VT01"},
                     QSize screen = {1024, 768})
        : SchedulerStation(carts, screen) {}

    // What the main loop does when a run asks for another data root: the orderly close of this
    // run, then a new run on that root.
    void restartOn(const fs::path& root) {
        program->terminate();
        window->close();
        end();
        run(root);
    }
    // A key typed into `control` (press and release).
    static void type(QWidget* control, int key, const QString& text = {}) {
        testsupport::typeKey(control, key, Qt::NoModifier, text);
    }
    // The operator types `text` into a box, key by key.
    static void typeText(QLineEdit* box, const QString& text) {
        for (const QChar c : text)
            type(box, c.unicode() >= 'a' ? c.toUpper().unicode() : c.unicode(), QString(c));
    }
    // A click on a cell of a table.
    static void clickCell(QTableWidget* table, int row, int column) {
        table->scrollToItem(table->item(row, column));
        testsupport::clickAt(table->viewport(),
                             table->visualItemRect(table->item(row, column)).center());
    }
    // The week's hour (clock hour 0..23 of Tuesday) saved to the file with these carts.
    void scheduleTuesday(int hour, const std::vector<std::string>& carts) {
        auto& week = program->station->WeekSchedule;
        for (std::size_t k = 0; k < carts.size(); ++k) {
            schedules::SchedRecord& r = week.at(kTuesday, hour, static_cast<int>(k) + 1);
            r.cartNo = carts[k];
            r.title = "Title " + carts[k];
            r.runTime = "00:02.0";
            r.eventType = "M";
        }
        ASSERT_EQ(program->weekStore->SaveKN4Sched(week), 0);
    }
    QString cell(int row, int column) const {
        return find<QTableWidget>("strKN4Sched")->item(row, column)->text();
    }
    // A click on a cell of the grid, as the mouse makes it.
    void userClickCell(int row, int column) {
        clickCell(find<QTableWidget>("strKN4Sched"), row, column);
    }
};

class SchedulerScreens : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(SchedulerScreens, TheDayAndHourButtonsShowAnHourOfTheWeekFromItsFile) {
    Station s;
    s.scheduleTuesday(9, {"0101", "0102", "NOTE", "7777"});
    s.startOnTheScheduler();
    EXPECT_EQ(s.text("selectedschedlbl"), "(SUN 12AM)");
    EXPECT_TRUE(s.find("myeventpnl")->isVisibleTo(s.window.get()));

    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));
    EXPECT_EQ(s.text("selectedschedlbl"), "(TUE 9AM)");
    EXPECT_EQ(s.cell(0, 1), "0101");
    EXPECT_EQ(s.cell(0, 2), "Title 0101");
    EXPECT_EQ(s.cell(0, 0), "09:00:00.0");
    EXPECT_EQ(s.cell(1, 0), "09:00:02.0");
    EXPECT_EQ(s.cell(3, 1), "7777");
    EXPECT_TRUE(s.text("lblKN4SchedTotalTime").startsWith("00:00:08"))
        << s.text("lblKN4SchedTotalTime").toStdString();
    auto* grid = s.find<QTableWidget>("strKN4Sched");
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_TRUE(grid->isColumnHidden(8));
    // A music cart is drawn in its type colour, a note that is no cart in purple; the marked
    // first row maroon.
    EXPECT_EQ(grid->item(1, 1)->background().color(), QColor(0x88, 0x88, 0xFF));
    EXPECT_EQ(grid->item(2, 1)->foreground().color(), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(0x80, 0x00, 0x00));

    Station::click(s.find("pnlKN4SchedHourRight"));
    EXPECT_EQ(s.text("selectedschedlbl"), "(TUE 10AM)");
    EXPECT_TRUE(s.cell(0, 1).isEmpty());
    Station::click(s.find("pnlKN4SchedHourLeft"));
    Station::clickCell(grid, 1, 2);
    EXPECT_EQ(s.program->scheduleGrid->schedEventPos(), 1);
    EXPECT_EQ(s.text("breaklengthpnl"), "BAND 0101  >>>  BAND 0102");
    s.saveScreen("TfrmKestrane-scheduler");
}

// "Text" shows the tagged texts of the selected line and of the line above it beside the grid,
// and they follow the selection; a cart without a text leaves its box empty. "Text" again, or
// another screen, puts the panel away.
TEST_F(SchedulerScreens, TheTextButtonShowsTheTaggedTextsOfTheSelectedLineAndTheOneAbove) {
    Station s;
    s.scheduleTuesday(9, {"0101", "0102", "0103"});
    const fs::path texts = s.temp.dataRoot() / "KestraneTagText";
    testsupport::TempDataRoot::writeFile(texts / "0101.rtf",
                                         "{\\rtf1\\ansi Read the weather first.\\par}");
    testsupport::TempDataRoot::writeFile(texts / "0102.rtf",
                                         "{\\rtf1\\ansi Tease the contest at ten.\\par}");
    s.startOnTheScheduler();
    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));
    auto* panel = s.find("displayVTtextpanel");
    auto* next = s.find<QTextEdit>("VTTaggedtextboxNext");
    auto* previous = s.find<QTextEdit>("VTTaggedtextboxPrev");
    EXPECT_FALSE(panel->isVisible());
    Station::click(s.find("VTtextbtn"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(testsupport::reachable(next)) << testsupport::whyUnreachable(next, {4, 4});
    s.userClickCell(1, 2);
    EXPECT_EQ(next->toPlainText().trimmed(), "Tease the contest at ten.");
    EXPECT_EQ(previous->toPlainText().trimmed(), "Read the weather first.");
    s.saveScreen("TfrmKestrane-scheduler-voice-track-texts");
    s.userClickCell(2, 2);
    EXPECT_EQ(next->toPlainText().trimmed(), "") << "0103 has no text";
    EXPECT_EQ(previous->toPlainText().trimmed(), "Tease the contest at ten.");
    Station::click(s.find("VTtextbtn"));
    EXPECT_FALSE(panel->isVisible());
    Station::click(s.find("VTtextbtn"));
    ASSERT_TRUE(panel->isVisible());
    testsupport::chooseFromMainMenu(*s.window, "airpnlbtn");
    EXPECT_FALSE(panel->isVisible()) << "the air screen shows no schedule texts";
}

TEST_F(SchedulerScreens, TheEventManagerPlacesATypedCartAndSaveAndAirTakeTheHourOn) {
    Station s;
    s.scheduleTuesday(9, {"0101"});
    s.startOnTheScheduler();
    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));
    auto* grid = s.find<QTableWidget>("strKN4Sched");
    Station::clickCell(grid, 0, 1); // the marked first row: no row marked now
    ASSERT_EQ(s.program->scheduleGrid->schedEventPos(), schedules::kNoRowMarked);

    // The kind list opens under the type button; "Audio Event (existing)" is chosen.
    Station::click(s.find("eventtypebox"));
    auto* kinds = s.find<QListWidget>("eventlistbox");
    ASSERT_TRUE(kinds->isVisibleTo(s.window.get()));
    EXPECT_EQ(kinds->count(), 14);
    testsupport::clickLine(kinds, 0);
    EXPECT_FALSE(kinds->isVisibleTo(s.window.get()));
    auto* cart = s.find<QLineEdit>("X1");
    EXPECT_FALSE(cart->isReadOnly());
    EXPECT_TRUE(s.find<QLineEdit>("X2")->isReadOnly());

    // Typing finds the cart; Enter places it.
    Station::typeText(cart, "0102");
    EXPECT_EQ(s.text("cartfoundlbl"), "0102");
    EXPECT_EQ(s.program->mainScreen->hints().hintText(), "Search cart no = 0102");
    EXPECT_EQ(s.find<QLineEdit>("X2")->text(), "Title 0102");
    Station::type(cart, Qt::Key_Return);
    EXPECT_EQ(s.cell(1, 1), "0102");
    EXPECT_TRUE(s.program->scheduleGrid->schedChanged());

    // A timed break: its title may be changed, its trigger is fixed at "Timed".
    Station::click(s.find("eventtypebox"));
    testsupport::clickLine(kinds, 8);
    EXPECT_EQ(s.text("eventtypebox"), "Timed Break");
    EXPECT_EQ(s.text("x8"), "Timed");
    EXPECT_FALSE(s.find("x8")->isEnabled());
    EXPECT_FALSE(s.find<QLineEdit>("X2")->isReadOnly());
    auto* start = s.find<QLineEdit>("x9");
    start->selectAll();
    Station::typeText(start, "09:30:00.0");
    Station::click(s.find("zarviksinsertbtn"));
    EXPECT_EQ(s.cell(2, 1), "TBREAK");
    EXPECT_EQ(s.cell(2, 7), "Timed");
    EXPECT_EQ(s.cell(2, 0), "09:30:00.0");

    Station::click(s.find("eventtypebox"));
    s.saveScreen("TfrmKestrane-scheduler-event-manager");
    Station::click(s.find("eventtypebox"));
    EXPECT_FALSE(kinds->isVisibleTo(s.window.get()));

    // SAVE writes the hour; Air puts it on the play list after the question.
    Station::click(s.find("pnlKN4SchedSave"));
    EXPECT_FALSE(s.program->scheduleGrid->schedChanged());
    schedules::WeekSchedule file;
    ASSERT_EQ(s.program->weekStore->LoadKN4Sched(file), 0);
    EXPECT_EQ(file.at(kTuesday, 9, 2).cartNo.str(), "0102");
    EXPECT_EQ(file.at(kTuesday, 9, 3).startTenths.str(), "342000");
    s.dialogs.answers = {true};
    Station::click(s.find("pnlKN4SchedOpen"));
    EXPECT_TRUE(s.dialogs.sawText(
        "Would you like to add the above Scheduled files to the current On Air play list?"));
    EXPECT_EQ(s.program->station->playList.Schedulenumber(), 3);
    EXPECT_EQ(s.window->currentScreen(), "Schedule") << "Air does not leave the screen";
}

// A number that no cart of the library answers, typed into the event manager and entered,
// places nothing: not the pseudo cart "END GAME", which sorts after every number, over the
// marked row, nor anything else; the hour and its file stay as they were.
TEST_F(SchedulerScreens, AnUnknownCartTypedInTheEventManagerLeavesTheHourAsItWas) {
    Station s({"0101", "0102"}); // no cart number sorts after 9999
    s.scheduleTuesday(9, {"0101", "0102"});
    s.startOnTheScheduler();
    s.showMainWindow();
    testsupport::click(s.find("pnlTue"));
    testsupport::click(s.find("pnl9AM"));
    ASSERT_EQ(s.cell(1, 1), "0102");
    s.userClickCell(1, 1);
    ASSERT_EQ(s.program->scheduleGrid->schedEventPos(), 1);

    testsupport::click(s.find("eventtypebox"));
    testsupport::clickLine(s.find<QListWidget>("eventlistbox"), 0);
    ASSERT_EQ(s.text("eventtypebox"), "Audio Event (existing)");
    auto* cart = s.find<QLineEdit>("X1");
    s.window->activateWindow();
    testsupport::click(cart);
    Station::typeText(cart, "9999");
    EXPECT_EQ(s.text("cartfoundlbl"), "");
    Station::type(cart, Qt::Key_Return);

    const QString after[] = {s.cell(0, 1), s.cell(1, 1), s.cell(2, 1)};
    EXPECT_EQ(after[0], "0101");
    EXPECT_EQ(after[1], "0102");
    EXPECT_EQ(after[2], "") << "nothing placed";
    EXPECT_FALSE(s.dialogs.sawText("This cart already exists! (1)"));
    testsupport::click(s.find("pnlKN4SchedSave"));
    schedules::WeekSchedule file;
    ASSERT_EQ(s.program->weekStore->LoadKN4Sched(file), 0);
    EXPECT_EQ(file.at(kTuesday, 9, 1).cartNo.str(), "0101");
    EXPECT_EQ(file.at(kTuesday, 9, 2).cartNo.str(), "0102");
    EXPECT_TRUE(file.at(kTuesday, 9, 3).isFree());
}

// The imported log time of the marked event reads to its last figure above the grid.
TEST_F(SchedulerScreens, TheImportedTimeOfTheMarkedEventReadsToItsLastFigure) {
    Station s;
    s.scheduleTuesday(9, {"0101", "0102"});
    auto& week = s.program->station->WeekSchedule;
    week.at(kTuesday, 9, 2).logTime = "091530";
    ASSERT_EQ(s.program->weekStore->SaveKN4Sched(week), 0);
    s.startOnTheScheduler();
    s.showMainWindow();
    testsupport::click(s.find("pnlTue"));
    testsupport::click(s.find("pnl9AM"));
    auto* time = dynamic_cast<platform::FittedLabel*>(s.find<QLabel>("misc6lbl"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->isVisible()) << "the first event has no imported time";
    s.userClickCell(1, 2);
    ASSERT_TRUE(time->isVisible());
    const QString text = "Import Scheduled Hour = 09, Minute = 15, Second = 30";
    EXPECT_EQ(time->text(), text);
    const QFont drawn = time->drawnFont();
    EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(text), time->contentsRect().width())
        << "the whole text is drawn";
    EXPECT_GE(drawn.pixelSize(), 5);
    s.saveScreen("TfrmKestrane-scheduler-import-time");
}

TEST_F(SchedulerScreens, TheClearButtonDeletesTheMarkedEventOrTheWholeHour) {
    Station s;
    s.scheduleTuesday(9, {"0101", "VT01", "0102"});
    s.startOnTheScheduler();
    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));
    Station::clickCell(s.find<QTableWidget>("strKN4Sched"), 1, 1);
    Station::click(s.find("pnlKN4SchedClear"));
    EXPECT_EQ(s.cell(1, 1), "0102");
    for (const auto& name : platform::listRegularFiles(s.temp.dataRoot() / "Library"))
        EXPECT_FALSE(name.starts_with("VT01+")) << "a voice track's audio goes with its event";
    s.dialogs.answers = {true};
    Station::click(s.find("pnlKN4SchedClear"), Qt::RightButton);
    EXPECT_TRUE(s.cell(0, 1).isEmpty());
    EXPECT_TRUE(s.dialogs.sawText("Do you want to clear the entire hour?"));
}

TEST_F(SchedulerScreens, TheAirScheduleTakesKeysInItsTypeColumn) {
    Station s;
    // The PC has no codec; "Ombrix Studios mode.txt" keeps it from PC-only operation, which
    // offers no satellite hour.
    testsupport::TempDataRoot::writeFile(
        s.temp.dataRoot() / "KestraneSetup" / "Ombrix Studios mode.txt", "");
    s.startOnTheScheduler();
    Station::click(s.find("airschedlbl"));
    auto* panel = s.find("airschedpnl");
    ASSERT_TRUE(panel->isVisibleTo(s.window.get()));
    auto* grid = s.find<QTableWidget>("airschedstringgrid");
    EXPECT_EQ(grid->rowCount(), 169);
    EXPECT_EQ(grid->item(0, 4)->text(), "DESCRIPTION");
    EXPECT_EQ(grid->item(168, 1)->text(), "Saturday");
    EXPECT_EQ(s.find<QListWidget>("ListBox4")->item(0)->text(), "A = not named");
    EXPECT_EQ(s.find<QListWidget>("airschednamelist")->count(), 7) << "the first tick filled it";

    // "s" with the fields 25, x and nothing: a satellite hour within the fields' ranges.
    auto* jock = s.find<QLineEdit>("satjockbox");
    auto* source = s.find<QLineEdit>("satsourcebox");
    auto* variance = s.find<QLineEdit>("satvariancebox");
    for (QLineEdit* box : {jock, source, variance})
        box->selectAll();
    Station::typeText(jock, "25");
    Station::typeText(source, "x");
    Station::type(variance, Qt::Key_Delete);
    Station::clickCell(grid, 30, 3);
    Station::type(grid, Qt::Key_S, "s");
    EXPECT_EQ(grid->item(30, 3)->text(), "S");
    EXPECT_EQ(grid->item(30, 4)->text(), "Satellite: (20/01/10)");
    EXPECT_EQ(jock->text(), "20");
    EXPECT_EQ(source->text(), "01");
    EXPECT_EQ(variance->text(), "10");

    Station::clickCell(grid, 31, 3);
    Station::type(grid, Qt::Key_B, "b");
    EXPECT_EQ(grid->item(31, 3)->text(), "B");
    EXPECT_EQ(grid->item(31, 4)->text(), "Future use");
    Station::clickCell(grid, 32, 3);
    testsupport::clickLine(s.find<QListWidget>("airschednamelist"), 2);
    EXPECT_EQ(grid->item(32, 4)->text(), "Automated");
    testsupport::clickLine(s.find<QListWidget>("ListBox4"), 3);
    EXPECT_EQ(s.text("clockbox"), "D");
    s.clock.advance(200);
    EXPECT_TRUE(s.text("airschedhourlbl").startsWith("Current hour ")) << "the clock's tick";
    s.saveScreen("TfrmKestrane-air-schedule");

    // In the PC-only operating mode an "S" clears the hour.
    s.program->airScheduleScreen->settings.satelliteOffered = false;
    Station::clickCell(grid, 30, 3);
    Station::type(grid, Qt::Key_S, "s");
    EXPECT_EQ(grid->item(30, 3)->text(), "");
    EXPECT_EQ(grid->item(30, 4)->text(), "Hour type not assigned");

    // The picture saves both files and closes the screen.
    Station::click(s.find("Image9"));
    EXPECT_FALSE(panel->isVisibleTo(s.window.get()));
    const auto types =
        platform::readTextLines(s.temp.dataRoot() / "KestraneSetup" / "AirSched.txt");
    ASSERT_TRUE(types);
    EXPECT_EQ((*types)[30], "B");
    EXPECT_EQ((*types)[31], "A");
}

// The air schedule lies over the scheduler's grid: its headings are whole at both screen sizes,
// the screen selectors, the event manager and the scheduler's buttons (its own "Air Sched"
// among them) stay in reach, "Music Hours" reads the format clocks' names again, a legend line
// and a clock line are taken, and Escape saves it and closes it.
TEST_F(SchedulerScreens, TheAirScheduleLeavesTheSchedulerInReachAndEscapeClosesIt) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(std::to_string(screen.width()));
        Station s({"0101"}, screen);
        s.startOnTheScheduler();
        Station::click(s.find("airschedlbl"));
        auto* grid = s.find<QTableWidget>("airschedstringgrid");
        ASSERT_TRUE(testsupport::reachable(grid));
        QFont bold = grid->font();
        bold.setBold(true);
        for (int c = 0; c < 5; ++c)
            EXPECT_LE(QFontMetrics(bold).horizontalAdvance(grid->item(0, c)->text()) + 4,
                      grid->columnWidth(c))
                << grid->item(0, c)->text().toStdString();
        EXPECT_GE(grid->columnWidth(1),
                  QFontMetrics(grid->font()).horizontalAdvance("Wednesday") + 4);
        for (const char* name :
             {"airschedlbl", "pnlKN4SchedSave", "pnlKN4SchedCopy", "weekselectbtn",
              "rotatehoursongsbtn", "pnlLogSelect", "pnlRecorderSelect", "Label495", "X1", "Image9",
              "Label345", "ListBox4", "airschednamelist", "satvariancebox"})
            EXPECT_TRUE(testsupport::reachable(s.find(name)))
                << testsupport::whyUnreachable(s.find(name), s.find(name)->rect().center());
        if (screen.width() == 2560)
            s.saveScreen("TfrmKestrane-air-schedule-2560");

        // Music Hours: a clock named since the screen opened is listed by its name.
        testsupport::TempDataRoot::writeFile(s.temp.dataRoot() / "KestraneSetup" / "ClockC",
                                             "Drive Time\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
        auto* clocks = s.find<QListWidget>("ListBox4");
        EXPECT_EQ(clocks->item(2)->text(), "C = not named");
        Station::click(s.find("Label345"));
        EXPECT_EQ(clocks->item(2)->text(), "C = Drive Time");
        testsupport::clickLine(clocks, 2);
        EXPECT_EQ(s.text("clockbox"), "C");
        Station::clickCell(grid, 5, 3);
        testsupport::clickLine(s.find<QListWidget>("airschednamelist"), 1);
        EXPECT_EQ(grid->item(5, 3)->text(), "L");
        EXPECT_EQ(grid->item(5, 4)->text(), "Live");

        testsupport::keyThrough(grid, Qt::Key_Escape);
        EXPECT_FALSE(s.find("airschedpnl")->isVisible());
        EXPECT_FALSE(s.program->airScheduleScreen->shown());
        const auto types =
            platform::readTextLines(s.temp.dataRoot() / "KestraneSetup" / "AirSched.txt");
        ASSERT_TRUE(types);
        EXPECT_EQ((*types)[4], "L");
        // Its own button opens it again.
        Station::click(s.find("airschedlbl"));
        EXPECT_TRUE(s.find("airschedpnl")->isVisible());
    }
}

// The scheduler's "?" opens the help panel on its topic; without the topic's file the panel
// says which file it lacks; its close picture closes it.
TEST_F(SchedulerScreens, TheHelpButtonSaysWhichFileItLacks) {
    Station s({"0101"});
    s.startOnTheScheduler();
    Station::click(s.find("schedhelpbtn"));
    QWidget* help = s.find("helppnl");
    ASSERT_TRUE(testsupport::reachable(help)) << testsupport::whyUnreachable(help, {});
    EXPECT_EQ(s.text("helplbl"), "All About Scheduling in Kestrane");
    EXPECT_EQ(s.find<QTextEdit>("RichEdit1")->toPlainText().trimmed(),
              "The help file, Scheduling.rtf, was not found!");
    s.saveScreen("TfrmKestrane-scheduling-help-missing");
    ASSERT_TRUE(testsupport::reachable(s.find("Image44")));
    Station::click(s.find("Image44"));
    EXPECT_FALSE(help->isVisible());
    // With the file in the help folder its text shows.
    testsupport::TempDataRoot::writeFile(s.temp.dataRoot() / "KestraneHelp" / "Scheduling.rtf",
                                         "{\\rtf1 Hours and their events}");
    Station::click(s.find("schedhelpbtn"));
    EXPECT_EQ(s.find<QTextEdit>("RichEdit1")->toPlainText().trimmed(), "Hours and their events");
}

TEST_F(SchedulerScreens, TheWeekPanelShowsTheComingSundaysAndWhichWeeksHaveAFile) {
    Station s;
    s.startOnTheScheduler();
    testsupport::TempDataRoot::writeFile(
        s.temp.dataRoot() / "KestraneSchdl" / "03-22-2026 PCSched.kst", "");
    Station::click(s.find("weekselectbtn"));
    ASSERT_TRUE(s.find("selectschedpnl")->isVisibleTo(s.window.get()));
    EXPECT_EQ(s.text("ssdate1"), "03/08/2026");
    EXPECT_EQ(s.text("Label706"), "03/15/2026");
    EXPECT_EQ(s.text("Label710"), "04/12/2026");
    EXPECT_EQ(s.text("stdate2"), "03/15/2026");
    EXPECT_EQ(s.find("ww2")->property("tone"), s.find("ws2")->property("tone"));
    // The week buttons show the selection: the current week yellow, the others aqua.
    EXPECT_EQ(s.find("ww2")->property("tone"), s.find("ss1")->property("tone"));
    EXPECT_EQ(s.find("ww1")->property("tone"), s.find("ss3")->property("tone"));
    EXPECT_EQ(s.find("ss1")->property("tone"), s.find("st1")->property("tone"));
    EXPECT_NE(s.find("ww1")->property("tone"), s.find("ww2")->property("tone"))
        << "yellow for the week with a file, aqua for the others";
    EXPECT_EQ(s.text("Label597").toStdString(),
              (s.temp.dataRoot() / "KestraneSchdl" / "PCSched.kst").string());
    EXPECT_TRUE(s.find("Label597")->isVisibleTo(s.window.get()));
    s.saveScreen("TfrmKestrane-week-selection");
    Station::click(s.find("weekpnlclose"));
    EXPECT_FALSE(s.find("selectschedpnl")->isVisibleTo(s.window.get()));
}

TEST_F(SchedulerScreens, AWeekButtonCreatesTheMissingWeekAndSelectsIt) {
    Station s;
    s.startOnTheScheduler();
    // Under the grid, the operator reads which week the grid edits.
    s.clock.advance(100);
    EXPECT_EQ(s.text("weeklbl"), "Current week");
    EXPECT_TRUE(s.find("weeklbl")->isVisibleTo(s.window.get()));
    Station::click(s.find("weekselectbtn"));
    // The traffic page's button of a week without a file only says so.
    Station::click(s.find("st3"));
    EXPECT_TRUE(s.dialogs.sawText("A schedule does NOT exist for this week!"));
    const auto weekThree = s.temp.dataRoot() / "KestraneSchdl" / "03-22-2026 PCSched.kst";
    EXPECT_FALSE(std::filesystem::exists(weekThree));

    s.dialogs.answers = {true};
    Station::click(s.find("ss3"));
    ASSERT_TRUE(std::filesystem::exists(weekThree));
    EXPECT_EQ(std::filesystem::file_size(weekThree), 4063000u);
    EXPECT_EQ(s.text("Label597").toStdString(), weekThree.string());
    EXPECT_EQ(s.find("ss3")->property("tone"), s.find("ww2")->property("tone"));
    EXPECT_EQ(s.find("st3")->property("tone"), s.find("ww2")->property("tone"));
    EXPECT_EQ(s.find("ss1")->property("tone"), s.find("ww1")->property("tone"));
    s.clock.advance(100);
    EXPECT_EQ(s.text("weeklbl"), "Week of 03/22/2026");
    s.saveScreen("TfrmKestrane-week-three-selected");

    // The current week is never deleted; the selected future week is.
    s.dialogs.defaultAnswer = true;
    Station::click(s.find("ss1"));
    s.clock.advance(100);
    EXPECT_EQ(s.text("weeklbl"), "Current week");
    Station::click(s.find("Panel177"));
    EXPECT_TRUE(s.dialogs.sawText("The Current Week schedule can not be deleted !"));
    Station::click(s.find("ss3"));
    Station::click(s.find("Panel177"));
    EXPECT_FALSE(std::filesystem::exists(weekThree));
}

TEST_F(SchedulerScreens, RemoteRunsTheStationOnAnotherPcsRootAndLocalBringsItBack) {
    Station s;
    s.startOnTheScheduler();
    const fs::path local = s.temp.dataRoot();
    // Another PC's root whose week plays 0103 at Tuesday 10:00; this PC's week plays 0101.
    const fs::path remote = s.temp.path() / "air" / "Ombrix";
    fs::create_directories(remote / "KestraneSchdl");
    fs::create_directories(remote / "KestraneSetup");
    s.scheduleTuesday(10, {"0103"});
    fs::copy_file(local / "KestraneSchdl" / "PCSched.kst",
                  remote / "KestraneSchdl" / "PCSched.kst");
    s.scheduleTuesday(10, {"0101"});
    const auto cartAtTen = [&s] {
        return s.program->station->WeekSchedule.at(kTuesday, 10, 1).cartNo.str();
    };

    // "Remote": the explanation, the file dialog, then the way to that root.
    Station::click(s.find("weekselectbtn"));
    s.dialogs.files = {(remote / "KestraneSchdl" / "PCSched.kst").string()};
    Station::click(s.find("SpeedButton15"));
    EXPECT_TRUE(s.dialogs.sawText("Path to Ombrix is: " + remote.string()));
    ASSERT_EQ(s.restarts.roots, std::vector<fs::path>{remote});
    EXPECT_EQ(s.program->requestedDataRoot(), remote);
    EXPECT_EQ(platform::readFirstLine(local / "KestraneSetup" / "RemoteSchedPath"),
              remote.string());

    // The new run works on the remote root: its week file is the one loaded and edited.
    s.restartOn(remote);
    s.startOnTheScheduler();
    EXPECT_EQ(s.program->paths.rootDir, remote);
    EXPECT_EQ(s.program->paths.localRootDir, local);
    EXPECT_EQ(s.program->weekStore->schedFilePath(), remote / "KestraneSchdl" / "PCSched.kst");
    EXPECT_EQ(cartAtTen(), "0103");
    Station::click(s.find("weekselectbtn"));
    EXPECT_EQ(s.text("Label597").toStdString(),
              (remote / "KestraneSchdl" / "PCSched.kst").string());
    s.saveScreen("TfrmKestrane-week-selection-remote");

    // "Local" asks, and the next run is on this PC's root again.
    s.dialogs.answers = {true};
    Station::click(s.find("SpeedButton14"));
    EXPECT_EQ(s.dialogs.shown.back().text,
              "MESSAGE\n\r\n\rThe current path for operation is to : " + remote.string() +
                  "\n\r\n\rWould you like to change the path to : " + local.string());
    ASSERT_EQ(s.restarts.roots.size(), 2u);
    EXPECT_EQ(s.restarts.roots.back(), local);
    s.restartOn(local);
    s.startOnTheScheduler();
    EXPECT_EQ(s.program->paths.rootDir, local);
    EXPECT_EQ(s.program->weekStore->schedFilePath(), local / "KestraneSchdl" / "PCSched.kst");
    EXPECT_EQ(cartAtTen(), "0101");
}

TEST_F(SchedulerScreens, ExportWritesTheShownHourAsImportLinesAndHourSavesATemplate) {
    Station s;
    s.startOnTheScheduler();
    s.scheduleTuesday(9, {"0101", "0102", "AD77"});
    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));

    s.dialogs.answers = {true};
    Station::click(s.find("exportbtn"));
    EXPECT_TRUE(s.dialogs.sawText("Would you like to export this hour in a KN3 import format?"));
    ASSERT_TRUE(s.find("kn3exportpnl")->isVisibleTo(s.window.get()));
    auto* name = s.find<QLineEdit>("importfilenameeditbox");
    EXPECT_EQ(name->text(), "KN3 Schedule Export");
    name->clear();
    Station::typeText(name, "Tuesday");
    s.saveScreen("TfrmKestrane-export-panel");
    Station::click(s.find("makeimportfilebtn"));
    const auto lines = platform::readTextLines(s.temp.dataRoot() / "KestraneSchdl" / "Tuesday.kst");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[2].substr(0, 12), " 2 AD77     ");

    // "Hour" saves the hour as a template under the typed name.
    s.dialogs.saveFiles = {(s.temp.dataRoot() / "KestraneHourSched" / "Morning.kst").string()};
    Station::click(s.find("hourtemplatebtn"));
    EXPECT_EQ(
        std::filesystem::file_size(s.temp.dataRoot() / "KestraneHourSched" / "Morning[10].kst"),
        23900u);
}

TEST_F(SchedulerScreens, TheGridsLoadButtonsLayTemplatesOverTheSelectedHourAndDay) {
    Station s;
    s.startOnTheScheduler();
    s.scheduleTuesday(9, {"0101", "0102"});
    Station::click(s.find("pnlTue"));
    Station::click(s.find("pnl9AM"));
    const fs::path hours = s.temp.dataRoot() / "KestraneHourSched";
    const fs::path days = s.temp.dataRoot() / "KestraneDaySched";
    s.dialogs.saveFiles = {(hours / "Morning.kst").string(), (days / "Tuesday.kst").string()};
    Station::click(s.find("hourtemplatebtn"));
    Station::click(s.find("daytemplatebtn"));
    ASSERT_TRUE(fs::exists(hours / "Morning[10].kst"));
    ASSERT_TRUE(fs::exists(days / "Tuesday[3].kst"));

    // The hour template over Tuesday 11 AM: shown at once and kept in the week's file.
    Station::click(s.find("pnl11AM"));
    EXPECT_EQ(s.cell(0, 1), "");
    s.dialogs.files = {(hours / "Morning[10].kst").string()};
    Station::click(s.find("hourloadbtn"));
    EXPECT_EQ(s.cell(0, 1), "0101");
    EXPECT_EQ(s.cell(1, 1), "0102");
    EXPECT_EQ(s.cell(0, 0), "11:00:00.0");
    schedules::WeekSchedule reread;
    ASSERT_EQ(s.program->weekStore->LoadKN4Sched(reread), 0);
    EXPECT_EQ(reread.at(kTuesday, 11, 1).cartNo.str(), "0101"); // 11 AM, as scheduleTuesday counts

    // The day template over Thursday: its 9 AM shows Tuesday's carts.
    Station::click(s.find("pnlThu"));
    Station::click(s.find("pnl9AM"));
    EXPECT_EQ(s.cell(0, 1), "");
    s.dialogs.files = {(days / "Tuesday[3].kst").string()};
    Station::click(s.find("dayloadbtn"));
    EXPECT_EQ(s.cell(0, 1), "0101");

    // A cancelled dialog and a file of the wrong size load nothing and say so.
    const std::pair<const char*, std::optional<std::string>> refused[] = {
        {"hourloadbtn", std::nullopt},
        {"hourloadbtn", (hours / "Short[10].kst").string()},
        {"dayloadbtn", std::nullopt}};
    testsupport::TempDataRoot::writeFile(hours / "Short[10].kst", std::string(23000, ' '));
    Station::click(s.find("pnlWed"));
    Station::click(s.find("pnl9AM"));
    for (const auto& [button, file] : refused) {
        s.dialogs.shown.clear();
        s.dialogs.files = {file};
        Station::click(s.find(button));
        EXPECT_TRUE(s.dialogs.sawText(std::string(button) == "hourloadbtn"
                                          ? "An Hour Template was not loaded. It was either an "
                                            "improper format or was not selected."
                                          : "A Day Template was not loaded. It was either an "
                                            "improper format or was not selected."))
            << button;
        EXPECT_EQ(s.cell(0, 1), "") << button;
    }
    s.saveScreen("TfrmKestrane-template-loads");
}

TEST_F(SchedulerScreens, TheKN3ClockPageListsAClockDataFileWithItsPasswordsMasked) {
    Station s;
    s.startOnTheScheduler();
    // A clock-data file of 30000 bytes: 30 records a clock, passwords all "Q".
    std::string data(30000, 'a');
    data.replace(21600 + 41, 315, std::string(315, 'Q'));
    const fs::path file = s.temp.dataRoot() / "KN3 Clock.dat";
    testsupport::TempDataRoot::writeFile(file, data);

    s.dialogs.answers = {true};
    Station::click(s.find("exportbtn"));
    Station::click(s.find("kn3clockbtn"));
    auto* page = s.find("kn3clockpage");
    ASSERT_TRUE(page->isVisibleTo(s.window.get()));
    auto* sections = s.find<QListWidget>("ListBox6");
    auto* bytes = s.find<QListWidget>("ListBox7");
    EXPECT_TRUE(s.find<QPushButton>("SpeedButton6")->isChecked());

    s.dialogs.files = {file.string()};
    testsupport::click(s.find<QPushButton>("Button30"));
    ASSERT_GT(sections->count(), 0);
    EXPECT_EQ(sections->item(0)->text(), "Primary Sat Channels: 21601");
    EXPECT_EQ(bytes->count(), 0);

    // "Yes" asks for the file again and lists every byte; Enter in the line box goes there.
    s.dialogs.files = {file.string()};
    testsupport::click(s.find<QPushButton>("yesbtn"));
    EXPECT_TRUE(s.find<QPushButton>("yesbtn")->isChecked());
    ASSERT_EQ(bytes->count(), 30000);
    for (auto* list : {sections, bytes})
        for (int k = 0; k < list->count(); ++k)
            ASSERT_FALSE(list->item(k)->text().contains('Q'))
                << list->item(k)->text().toStdString();
    auto* line = s.find<QLineEdit>("Edit8");
    Station::typeText(line, "21643");
    Station::type(line, Qt::Key_Return);
    EXPECT_EQ(bytes->currentRow(), 21642);
    EXPECT_EQ(bytes->currentItem()->text(), "21643: *");
    s.saveScreen("TfrmKestrane-kn3-clock");

    // "Save" writes the sections; "No" empties the byte list.
    const fs::path saved = s.temp.dataRoot() / "KN3 Listing.txt";
    s.dialogs.saveFiles = {saved.string()};
    testsupport::click(s.find<QPushButton>("Button29"));
    const auto lines = platform::readTextLines(saved);
    ASSERT_TRUE(lines);
    EXPECT_EQ(static_cast<int>(lines->size()), sections->count());
    testsupport::click(s.find<QPushButton>("SpeedButton6"));
    EXPECT_EQ(bytes->count(), 0);
}

} // namespace

} // namespace schedulerscreenstest
