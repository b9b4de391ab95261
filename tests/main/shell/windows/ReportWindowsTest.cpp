// The LOG screen, the music log report window and the SCHEDULER screen's reports in the built
// program, offscreen, with the real event log on the simulated clock: clicks reach the cores'
// operations, their read-outs reach the controls, and the screens are saved as screenshots
// under build/screens/.

#include "main/shell/windows/ProgramWindows.h"

#include "main/automation/MusicLog.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ProgramWithWindows.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>

using namespace kestrane::shell;
namespace fs = std::filesystem;
using testsupport::click;
using testsupport::findNamed;

namespace {

// Googletest builds a new fixture for each test, so each one starts its own program on a fresh
// simulated clock. The base supplies the clock, program, windows, dialogs and temporary folder
// that the tests use. Time moves in steps: a timed load goes on when a test advances the clock.
class ReportWindowsTest : public ::testing::Test, protected testsupport::ProgramWithWindows {
protected:
    // The start time is fixed because later expectations depend on it: 15 March 2026 gives the
    // music log window its default dates. The constructor checks with EXPECT, since googletest's
    // ASSERT macros return from the function and cannot be used in a constructor.
    ReportWindowsTest()
        : ProgramWithWindows(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)) {
        // Start-up runs on timers, so the clock is pushed on in steps of 100 until the directory
        // is loaded, at most 600 steps. The bound turns a start-up that never ends into a failure
        // instead of a hang.
        for (int waited = 0; waited < 60000 && !program->scan->dirLoadedFlag; waited += 100)
            clock.advance(100);
        for (int waited = 0; waited < 120000 && !program->mainScreen->panelsEnabled();
             waited += 100)
            clock.advance(100);
        // The power-up's holds on the main controls end.
        EXPECT_TRUE(program->mainScreen->panelsEnabled());
        mainWindow.show();
        // Messages shown during start-up are dropped, so that a test can count its own. The check
        // buttons test expects exactly one entry here after its first question.
        dialogs.shown.clear();
    }

    QWidget* find(const char* name) { return findNamed(mainWindow, name); }
    QListWidget* list(const char* name) { return findNamed<QListWidget>(mainWindow, name); }
    // Dereferences the result at once, so the name must belong to a label in the main window.
    // Controls of the music log window are looked up with findNamed on that window instead.
    QString text(const char* name) { return findNamed<QLabel>(mainWindow, name)->text(); }
    // Copies the item texts in list order, so comparing the result with a QStringList checks the
    // order as well as the contents.
    static QStringList rows(const QListWidget& l) {
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.item(i)->text();
        return out;
    }
    // Writes straight to the event log, as no click is involved. The time comes from the simulated
    // clock, so two calls with no advance between them carry the same second.
    void entry(const std::string& type, const std::string& code) {
        program->eventLog->UpdateEventLog(type, code, "title " + code, "", "message");
    }
    // Lets the timers run until the log screen's load is done (a generous bound).
    void finishLoading() {
        for (int i = 0; i < 100000 && program->logScreen->loading(); ++i)
            clock.advance(1);
        // A fatal assertion in a helper leaves the helper but not the calling test, which then
        // goes on with its own checks.
        ASSERT_FALSE(program->logScreen->loading());
    }
    // The LOG screen chosen as the operator chooses it, from the main menu.
    void chooseLogScreen() {
        testsupport::chooseFromMainMenu(mainWindow, "logpnlbtn");
        ASSERT_EQ(mainWindow.currentScreen(), "Log");
    }
    void screenshot(QWidget& window, const char* name) {
        // The help panel belongs to the main window, so the step is skipped for other windows.
        if (&window == &mainWindow && find("pnlHelp")->isVisible())
            click(find("lblHelp")); // the help panel would hide the screen's right half
        EXPECT_TRUE(testsupport::saveScreen(window, name)) << name;
    }
};

TEST_F(ReportWindowsTest, TotalViewFiltersByTypeLetterAndTakesNewEntriesLive) {
    // The type is the first letter of the code, so "X1" is logged as type X. Three of the five
    // entries then match the filter used below.
    for (const char* code : {"X1", "M1", "X2", "N1", "X3"})
        entry(code[0] == 'X' ? "X" : std::string(1, code[0]), code);
    chooseLogScreen();
    EXPECT_TRUE(find("logpnl")->isVisible());
    EXPECT_TRUE(find("errorlogbtn")->isEnabled());
    // The recent view lists the event log's last entries.
    EXPECT_TRUE(list("recenteventslistbox")->isVisible());
    // A lower bound, because the log may also hold entries that this test did not write.
    EXPECT_GE(list("recenteventslistbox")->count(), 5);

    // The type-letter box shows with the total view, which lists again with its letter.
    click(find("totallogbtn"));
    finishLoading();
    auto* filter = findNamed<QLineEdit>(mainWindow, "Edit19");
    // The letter is typed in lower case while the entries have type "X", so this also checks that
    // case does not matter.
    testsupport::typeInto(filter, "x");
    click(find("totallogbtn"));
    finishLoading();
    QListWidget* total = list("totalloglistbox");
    EXPECT_TRUE(total->isVisible());
    EXPECT_FALSE(list("recenteventslistbox")->isVisible());
    const QStringList shown = rows(*total);
    ASSERT_EQ(shown.size(), 3) << shown.join("|").toStdString();
    for (const QString& line : shown)
        EXPECT_EQ(line.left(2).trimmed(), "X") << line.toStdString();
    // The count follows the filtered list, 3, and not the five entries written above.
    EXPECT_EQ(text("sizeofloglbl"), "3 events");
    EXPECT_TRUE(find("sortlogpnl")->isVisible());

    // A new entry appears in the total view while it is shown.
    entry("M", "M2");
    // The box still holds "x", yet the new entry of type M is added as the fourth row. The letter
    // is applied when the view is listed, not to lines that arrive live.
    ASSERT_EQ(total->count(), 4);
    EXPECT_TRUE(total->item(3)->text().contains("M2"));
    screenshot(mainWindow, "TfrmKestrane-log-screen-total");

    // A filter with a blank lists nothing.
    testsupport::typeInto(filter, "x ");
    click(find("totallogbtn"));
    finishLoading();
    EXPECT_EQ(total->count(), 0);
}

// "Cart Errors" shows the error page: each cart that failed its check as the event log words it,
// taking new failures while it shows; the total view hides it again.
TEST_F(ReportWindowsTest, CartErrorsShowTheErrorPage) {
    // The check tells its failure in the message panel, which holds the controls until the
    // operator clicks it away.
    EXPECT_FALSE(program->checker->CartCheck("NOSUCH", 9));
    click(find("pnlMessage"));
    chooseLogScreen();
    auto* page = findNamed<QTextEdit>(mainWindow, "rchError");
    // The failure has already been logged by now, but the page stays hidden until its button is
    // clicked.
    EXPECT_FALSE(page->isVisible());
    click(find("errorpagebtn"));
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(list("recenteventslistbox")->isVisible());
    const QStringList lines = page->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 4) << page->toPlainText().toStdString();
    EXPECT_EQ(lines[0], "Cart Number: NOSUCH was not loaded into the schedule");
    // Continuation lines are indented to stand under the end of the cart number: 13 characters for
    // "Cart Number: " plus 6 for "NOSUCH" make 19 blanks, before the blank that starts the text
    // itself.
    EXPECT_EQ(lines[1], QString(13 + 6, ' ') + " because it was not in the Directory");
    EXPECT_TRUE(lines[2].startsWith(QString(13 + 6, ' ') + " at ")) << lines[2].toStdString();
    // One failure takes four lines on the page, so the second one below brings the count to 8.
    EXPECT_EQ(text("sizeofloglbl"), "4 lines");

    EXPECT_FALSE(program->checker->CartCheck("GONE", 9));
    // The second failure raises the message panel again. It has to be clicked away before the log
    // buttons can be used further down.
    click(find("pnlMessage"));
    EXPECT_TRUE(page->toPlainText().contains("Cart Number: GONE was not loaded into the schedule"));
    EXPECT_EQ(text("sizeofloglbl"), "8 lines");
    screenshot(mainWindow, "TfrmKestrane-log-screen-cart-errors");

    click(find("totallogbtn"));
    finishLoading();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(list("totalloglistbox")->isVisible());
}

// "# of Events" counts the lines the view lists: the recent list when the LOG screen is chosen,
// then the total list, each as lines come; a click on it says the same count "in log".
TEST_F(ReportWindowsTest, TheCountIsTheNumberOfLinesListed) {
    for (int i = 0; i < 11; ++i)
        entry("M", "C" + std::to_string(i));
    // Reads the number of rows at the moment of the call, so the expected text moves with the list
    // and entries from start-up do not upset it.
    const auto countOf = [&](const char* listName) {
        return std::to_string(list(listName)->count()) + " events";
    };
    chooseLogScreen();
    QListWidget* recent = list("recenteventslistbox");
    ASSERT_TRUE(recent->isVisible());
    ASSERT_GE(recent->count(), 11);
    EXPECT_EQ(text("sizeofloglbl").toStdString(), countOf("recenteventslistbox"));
    entry("M", "LIVE1");
    EXPECT_EQ(text("sizeofloglbl").toStdString(), countOf("recenteventslistbox"))
        << "a new line counts";
    click(find("sizeofloglbl"));
    EXPECT_EQ(text("sizeofloglbl").toStdString(), countOf("recenteventslistbox") + " in log");
    screenshot(mainWindow, "TfrmKestrane-log-screen-recent-count");

    click(find("totallogbtn"));
    finishLoading();
    // The eleven entries of the loop and LIVE1 make at least 12.
    ASSERT_GE(list("totalloglistbox")->count(), 12);
    EXPECT_EQ(text("sizeofloglbl").toStdString(), countOf("totalloglistbox"));
    entry("M", "LIVE2");
    EXPECT_EQ(text("sizeofloglbl").toStdString(), countOf("totalloglistbox"));

    // Away to the on-air screen and back: the count is the shown list's.
    testsupport::chooseFromMainMenu(mainWindow, "airpnlbtn");
    chooseLogScreen();
    // Either list may be in front after the return, so the expected count is taken from whichever
    // one is visible.
    EXPECT_EQ(text("sizeofloglbl").toStdString(),
              countOf(recent->isVisible() ? "recenteventslistbox" : "totalloglistbox"));
}

TEST_F(ReportWindowsTest, StopMidLoadKeepsTheLinesLoadedAndTheirCount) {
    for (int i = 0; i < 40; ++i)
        entry("M", "M" + std::to_string(i));
    // Must be set before the load starts. At 5 lines a step, two steps list at most 10 of the 40
    // or more entries, so the load is still under way when it is stopped.
    program->logScreen->settings.linesPerStep = 5;
    chooseLogScreen();
    click(find("totallogbtn"));
    // The clock has not been advanced since the click, so the load cannot have finished yet.
    ASSERT_TRUE(program->logScreen->loading());
    QWidget* progress = find("loadinglogprogresspnl");
    EXPECT_TRUE(progress->isVisible());
    // Its shadow lies behind it, down and to the right.
    QWidget* shadow = find("logschadow");
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_GT(shadow->x(), progress->x());
    EXPECT_GT(shadow->y(), progress->y());
    EXPECT_EQ(shadow->size(), progress->size());
    EXPECT_TRUE(testsupport::reachable(find("Panel78")));
    clock.advance(1); // a second step
    click(find("Panel78"));
    EXPECT_FALSE(program->logScreen->loading());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    // Tested as a range, not an exact number: something was loaded and kept, but not everything.
    const int loaded = list("totalloglistbox")->count();
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 40);
    EXPECT_EQ(text("sizeofloglbl").toStdString(), std::to_string(loaded) + " events");
    // At 5 lines a step, 50 further steps would be ample to list the remaining entries if the load
    // were still alive, so an unchanged count proves that it ended.
    for (int i = 0; i < 50; ++i)
        clock.advance(1); // no step of the stopped load runs on
    EXPECT_EQ(list("totalloglistbox")->count(), loaded);
}

TEST_F(ReportWindowsTest, EqualSelectedLinesGiveOneAndTheSelectionIsExported) {
    entry("M", "DUP");
    entry("M", "DUP"); // the same second: the same text
    chooseLogScreen();
    // The type-letter box shows with the total view, which lists again with its letter.
    click(find("totallogbtn"));
    finishLoading();
    // The letter keeps out entries of other types, so the list holds exactly the two equal lines
    // that the selection needs.
    testsupport::typeInto(findNamed<QLineEdit>(mainWindow, "Edit19"), "M");
    click(find("totallogbtn"));
    finishLoading();
    QListWidget* total = list("totalloglistbox");
    ASSERT_EQ(total->count(), 2);
    ASSERT_EQ(total->item(0)->text(), total->item(1)->text());
    total->selectAll();
    click(find("savefilteredlogbtn"));
    EXPECT_TRUE(find("sortedlogpnl")->isVisible());
    // Both rows were selected, but their text is the same, so the selection panel lists it once.
    EXPECT_EQ(list("sortedloglistbox")->count(), 1);
    screenshot(mainWindow, "TfrmKestrane-log-screen-selection");

    const fs::path chosen = temp.path() / "selection.txt";
    // The answer to the save dialog is queued before the click, because the dialog is asked for
    // while the click is being handled.
    dialogs.saveFiles.push_back(chosen.string());
    click(find("savesortedlogbtn"));
    const auto saved = platform::readTextLines(chosen);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 1u);
    // The chosen name already ends in ".txt", so the extension must not be added a second time.
    EXPECT_FALSE(fs::exists(temp.path() / "selection.txt.txt"));
    click(find("Image68"));
    EXPECT_FALSE(find("sortedlogpnl")->isVisible());
}

TEST_F(ReportWindowsTest, SpotLineIsOneEntryAndTheOpenedFileShowsTwoEmptyLinesAfterIt) {
    entry("S", "SP100");
    chooseLogScreen();
    click(find("spotlogbtn"));
    finishLoading();
    QListWidget* total = list("totalloglistbox");
    // The live view gives one row for the spot entry. Opening the log file itself below gives
    // three, the same line followed by two empty ones.
    ASSERT_EQ(total->count(), 1);
    EXPECT_TRUE(total->item(0)->text().startsWith("02 SP100"));
    EXPECT_TRUE(find("SpeedButton17")->isVisible());
    EXPECT_FALSE(find("Edit19")->isVisible());

    // Queued for the open dialog, which has a list of answers separate from that of the save
    // dialog.
    dialogs.files.push_back((program->eventLog->logFolder() / "SpotLog.kst").string());
    click(find("SpeedButton7"));
    ASSERT_EQ(total->count(), 3);
    EXPECT_TRUE(total->item(0)->text().startsWith("02 SP100"));
    EXPECT_EQ(total->item(1)->text(), "");
    EXPECT_EQ(total->item(2)->text(), "");
    EXPECT_EQ(text("logpathpnl").toStdString(),
              (program->eventLog->logFolder() / "SpotLog.kst").string());

    // The recent view comes back in front.
    click(find("errorlogbtn"));
    EXPECT_TRUE(list("recenteventslistbox")->isVisible());
    EXPECT_FALSE(total->isVisible());
}

TEST_F(ReportWindowsTest, MusicLogReportWindowListsTheRangeNewestFirst) {
    using kestrane::automation::MusicPlayRecord;
    // Builds one binary log record. The text fields and the numeric dateTime come from the same
    // arguments and so agree; single digits are padded, so day 1 becomes "01".
    auto record = [](int day, int hour, const char* title, const char* artist) {
        MusicPlayRecord r;
        r.cart = "1000";
        r.type = "M";
        r.title = title;
        r.text = artist;
        r.month = "03";
        r.day = (day < 10 ? "0" : "") + std::to_string(day);
        r.year = "26";
        r.hour = (hour < 10 ? "0" : "") + std::to_string(hour);
        r.minute = "00";
        r.second = "00";
        r.dateTime = kestrane::automation::dateTimeAsDays({2026, 3, day, hour, 0, 0});
        std::array<char, MusicPlayRecord::kSize> bytes{};
        kestrane::automation::writeMusicPlayRecord(r, bytes);
        // The length is passed explicitly, because a string built from the pointer alone would end
        // at the first zero byte and the record would lose its fixed size.
        return std::string(bytes.data(), bytes.size());
    };
    const fs::path log = program->paths.rootDir / "KestraneSetup" / "MusicArtistLog";
    {
        // Binary mode keeps the bytes as they are. Newline translation on Windows could lengthen a
        // record and shift those after it.
        std::ofstream out(log, std::ios::binary);
        // Written oldest first. The song of 1 March lies before the default range, and the other
        // two must come back in reverse order.
        out << record(1, 9, "Too Old", "Nobody") << record(10, 8, "First Song", "The Band [12]")
            << record(14, 17, "Second Song", "Singer");
    }
    chooseLogScreen();
    click(find("SpeedButton16"));
    QWidget* window = windows->musicLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "  VELMORA BMI MUSIC LOG GENERATOR");
    EXPECT_EQ(findNamed<QLineEdit>(*window, "MaskEdit2")->text(), "03/15/26");
    // The default range starts seven days before the simulated date: 15 March less 7 is 8 March.
    EXPECT_EQ(findNamed<QLineEdit>(*window, "MaskEdit1")->text(), "03/08/26");

    testsupport::click(findNamed<QPushButton>(*window, "Button2"));
    auto* songs = findNamed<QListWidget>(*window, "ListBox1");
    const QStringList lines = rows(*songs);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), "03/14/26  17:00:00  Second Song                     Singer");
    // The artist "The Band [12]" is cut at the bracket, and the blank before it stays, hence the
    // trailing space.
    EXPECT_EQ(lines[1].toStdString(),
              "03/10/26  08:00:00  First Song                      The Band ");
    EXPECT_EQ(findNamed<QLabel>(*window, "Label3")->text(), "No of Songs: 2");
    window->resize(760, 560);
    screenshot(*window, "TBMIform");

    const fs::path chosen = temp.path() / "music.txt";
    dialogs.saveFiles.push_back(chosen.string());
    testsupport::click(findNamed<QPushButton>(*window, "Button3"));
    // A file that cannot be read counts as zero lines, so the check fails without dereferencing an
    // empty result.
    EXPECT_EQ(platform::readTextLines(chosen).value_or(std::vector<std::string>{}).size(), 2u);

    // Without the live log: the message, an empty list.
    fs::remove(log);
    testsupport::click(findNamed<QPushButton>(*window, "Button2"));
    EXPECT_EQ(songs->count(), 0);
    // Fatal on purpose, since back() on an empty container is undefined.
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              kestrane::automation::missingMusicArtistLogMessage(program->paths.rootDir));
}

TEST_F(ReportWindowsTest, ReportsButtonOpensTheGeneratorAndItsKindsJumpAndSave) {
    // The screen's first showing reads the week from its file; the slots are set after it.
    testsupport::chooseFromMainMenu(mainWindow, "schedpnlbtn");
    auto& week = program->station->WeekSchedule;
    // Slots count from 1, with 100 to the hour and 2400 to the day. Slot 2400 is therefore the
    // last of Sunday 11 pm, and 2401 the first of Monday.
    week[2400].cartNo = "2000";
    week[2400].title = "Late Show";
    week[2400].eventType = "M";
    week[1].cartNo = "1000";
    week[1].title = "available";
    week[1].eventType = "S";
    week[2401].cartNo = "0500";
    week[2401].title = "Monday";
    week[2401].eventType = "s";

    ASSERT_TRUE(find("reportsbtn")->isEnabled());
    click(find("reportsbtn"));
    EXPECT_TRUE(find("reportspnl")->isVisible());
    EXPECT_EQ(text("reportstitlelbl"), "Ombrix Schedule Report Generator");

    click(find("Button80"));
    QListWidget* report = list("ListBox19");
    // Only the three filled slots are listed, in slot order: 1, 2400, 2401. Row 1 is therefore the
    // Sunday 11 pm entry.
    ASSERT_EQ(report->count(), 3);
    EXPECT_TRUE(report->item(1)->text().startsWith("Sun    11pm"));
    EXPECT_TRUE(text("headerpnl").startsWith(" DAY"));
    EXPECT_TRUE(fs::exists(program->paths.rootDir / "Reports" / "Schedule Report.txt"));
    EXPECT_FALSE(find("Edit21")->isVisible());

    click(find("Button105"));
    ASSERT_EQ(report->count(), 1);
    EXPECT_TRUE(report->item(0)->text().contains("1000"));
    click(find("Button83"));
    ASSERT_EQ(report->count(), 1); // type "s" is no spot
    EXPECT_TRUE(report->item(0)->text().contains("1000"));

    click(find("Button81"));
    EXPECT_TRUE(find("Edit21")->isVisible());
    // This report is ordered by cart: 0500, 1000, 2000. Typing "1" therefore selects row 1, the
    // first cart from "1" on.
    ASSERT_EQ(report->count(), 3);
    auto* cart = findNamed<QLineEdit>(mainWindow, "Edit21");
    cart->clear();
    testsupport::typeKey(cart, Qt::Key_1, Qt::NoModifier, "1");
    ASSERT_EQ(report->currentRow(), 1);
    EXPECT_TRUE(report->currentItem()->text().startsWith("1000"));
    // Cleared first, so that the search is for "9" and not for "19".
    cart->clear();
    testsupport::typeKey(cart, Qt::Key_9, Qt::NoModifier, "9");
    EXPECT_EQ(report->currentRow(), 1); // nothing from "9" on: the selection stays
    screenshot(mainWindow, "TfrmKestrane-schedule-report");

    const fs::path chosen = temp.path() / "week.txt";
    dialogs.saveFiles.push_back(chosen.string());
    click(find("Button66"));
    EXPECT_EQ(platform::readTextLines(chosen).value_or(std::vector<std::string>{}).size(), 3u);
    EXPECT_FALSE(fs::exists(temp.path() / "week.txt.txt"));

    click(find("Image107"));
    EXPECT_FALSE(find("reportspnl")->isVisible());
}

TEST_F(ReportWindowsTest, CheckButtonsAskThenShowTheMissingFilesReport) {
    testsupport::chooseFromMainMenu(mainWindow, "schedpnlbtn");
    auto& week = program->station->WeekSchedule;
    // Of these five slots the report names two, 9999 and LAST. BREAK, SONG3 and SOURCE 2 are not
    // reported as missing files.
    week[1].cartNo = "9999";
    week[2].cartNo = "BREAK";
    week[3].cartNo = "SONG3";
    week[4].cartNo = "SOURCE 2";
    // The last slot of the week, 7 days of 2400. It shows that the check runs right to the end of
    // Saturday.
    week[16800].cartNo = "LAST";

    for (const char* check : {"checkhourbtn", "checkdaybtn", "checkweekbtn"})
        EXPECT_TRUE(find(check)->isEnabled()) << check;

    // The first question is answered with no: it must be asked, but no report may open.
    dialogs.answers.push_back(false);
    click(find("checkweekbtn"));
    EXPECT_FALSE(find("missingfilespnl")->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Would you like to view a report with scheduled files that "
                                     "do NOT exist or Out of date range for the entire week?");

    dialogs.answers.push_back(true);
    click(find("checkweekbtn"));
    EXPECT_TRUE(find("missingfilespnl")->isVisible());
    EXPECT_EQ(rows(*list("missingfileslistbox")),
              (QStringList{"Sun 12AM : 9999 does not exist", "Sat 11PM : LAST does not exist"}));
    screenshot(mainWindow, "TfrmKestrane-missing-files");

    // The selected hour (Sunday 1 AM) holds nothing missing.
    program->scheduleGrid->chooseHour(2);
    dialogs.answers.push_back(true);
    click(find("checkhourbtn"));
    EXPECT_EQ(rows(*list("missingfileslistbox")),
              (QStringList{"...all files exist and are within date range!"}));

    const fs::path chosen = temp.path() / "list.txt";
    dialogs.saveFiles.push_back(chosen.string());
    click(find("missingfilessavebtn"));
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(fs::exists(temp.path() / "list.txt.txt"));
    // Saving also closes the panel; no separate click is needed.
    EXPECT_FALSE(find("missingfilespnl")->isVisible());
}

} // namespace
