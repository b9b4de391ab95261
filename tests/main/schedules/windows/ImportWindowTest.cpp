// The import window on the running station: opened from the SCHEDULER screen's "Import", a log
// found with its file picker, its type read from the second line, assigned into the week file,
// its hint line and help, and the tools its title shows in the test mode; the program on the
// simulated clock, clicked through the windows' own hit-testing as an operator clicks.

#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/main/schedules/ImportLine.h"
#include "tests/main/schedules/windows/SchedulerStation.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace importwindowtest {

namespace {

using namespace kestrane;
using testsupport::click;
using testsupport::clickAt;
using testsupport::mondayLine;
namespace fs = std::filesystem;

constexpr int kMonday = 2;

// Every call made to the station's event log, kept for assertions.
struct LoggedEntries final : links::EventLogListener {
    void entryLogged(const std::string&, const std::string& code, const std::string& title,
                     const std::string&, const std::string& message) override {
        entries.push_back({code, title, message});
    }
    bool has(const std::string& title, const std::string& message) const {
        for (const auto& e : entries)
            if (e[1] == title && e[2] == message)
                return true;
        return false;
    }
    std::vector<std::array<std::string, 3>> entries;
};

// The scheduler's station with two carts and its import window, its main window shown.
class Station : public testsupport::SchedulerStation {
public:
    Station() : SchedulerStation({"0101", "0102"}) {}

    schedules::ImportWindow& import() { return *windows->importWindow(); }
    template <typename T = QWidget> T* part(const char* name) {
        T* w = import().findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A click on a control of the import window, as the mouse makes it.
    void press(const char* name) { click(part(name)); }
    // The SCHEDULER screen's "Import", clicked on the shown main window.
    void clickImport() {
        showMainWindow();
        click(window->findChild<QWidget*>("importbtn"));
    }
    // The operator finds `name` in the picker (opened on "Traffic") and opens it.
    void openLog(const std::string& name) {
        press("findfilebtn");
        ASSERT_TRUE(part("myfindfilepnl")->isVisible());
        auto* files = part<QListWidget>("FileListBox1");
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        testsupport::clickLine(files, files->row(found.front()));
        EXPECT_EQ(part<QLabel>("Panel5")->text().toStdString(), name);
        press("Button3");
        EXPECT_FALSE(part("myfindfilepnl")->isVisible());
    }
    // Writes a log of these lines into "Traffic".
    void writeLog(const std::string& name, const std::vector<std::string>& lines,
                  const std::string& first = "") {
        std::string text = first;
        for (const auto& l : lines)
            text += l + "\r\n";
        testsupport::TempDataRoot::writeFile(temp.dataRoot() / "Traffic" / name, text);
    }
    // The program's test mode, switched on as the setup screen's check box does it.
    void testModeOn() {
        dialogs.answers = {true};
        program->modes->testModeClicked(true);
        ASSERT_TRUE(program->scheduleImport->settings.testOn);
    }
    // The main window with the import window over it, as on a 1024 x 768 screen.
    void saveScreen(const char* name) {
        const char* build = std::getenv("KESTRANE_BUILD_DIR");
        const QString folder = QString(build ? build : ".") + "/screens";
        QDir().mkpath(folder);
        QImage screen(window->screenSize(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            QPainter painter(&screen);
            painter.drawPixmap(0, 0, window->grab());
            const QPixmap picture = import().grab();
            painter.drawPixmap((screen.width() - picture.width()) / 2,
                               (screen.height() - picture.height()) / 2, picture);
        }
        EXPECT_TRUE(screen.save(folder + "/" + name + ".png")) << name;
    }
};

class ImportWindow : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(ImportWindow, OpensFromTheSchedulerAndTellsTheFileTypeFromTheSecondLine) {
    Station s;
    s.startOnTheScheduler();
    EXPECT_FALSE(s.import().isVisible()) << "created hidden";
    s.clickImport();
    ASSERT_TRUE(s.import().isVisible());
    EXPECT_EQ(s.part<QLabel>("Label6")->text(), "Music merge time over top = 300 seconds.");

    const fs::path traffic = s.temp.dataRoot() / "Traffic";
    const struct {
        const char* file;
        std::vector<std::string> lines;
        const char* type;
    } cases[] = {
        {"traffic.txt",
         {mondayLine("0101", "Spot one", "30", "06", "00", "00", "3 "),
          mondayLine("0102", "Spot two", "30", "06", "10", "00", " 2")},
         "Traffic File"},
        {"music.txt",
         {mondayLine("0101", "Song", "200", "06", "00", "00", " 2"),
          mondayLine("0102", "Song", "200", "06", "05", "00", "3 ")},
         "Music File"},
        {"one line.txt",
         {mondayLine("0101", "Song", "200", "06", "00", "00", " 2")},
         "Non-Kestrane formated File"},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const auto& l : c.lines)
            text += l + "\r\n";
        testsupport::TempDataRoot::writeFile(traffic / c.file, text);
    }
    for (const auto& c : cases) {
        s.openLog(c.file);
        EXPECT_EQ(s.part<QLabel>("Importedfiletypepnl")->text().toStdString(), c.type) << c.file;
        EXPECT_EQ(s.part<QListWidget>("ImportTrafficMemobox")->count(),
                  static_cast<int>(c.lines.size()))
            << c.file;
    }
    s.saveScreen("Timportform");

    // The traffic log goes into the week file, and the grid reads it.
    s.openLog("traffic.txt");
    EXPECT_EQ(s.part<QLabel>("commentpnl2")->text(), "Monday, 03/16/2026, 06:00:00");
    EXPECT_EQ(s.part<QLabel>("commentpnl")->text().trimmed(), "0101, Spot one");
    s.dialogs.shown.clear();
    s.press("assigntotrafficbtn");
    EXPECT_TRUE(s.dialogs.sawText("Import complete---2 events")) << s.dialogs.texts().size();
    EXPECT_TRUE(s.dialogs.sawText("IMPORTED:   \n\r\n\r  Start Day:  Monday\n\r  Start Hour: "
                                  "6am\n\r  End Day:    Monday\n\r  End Hour:   6am\n\r"));
    schedules::HourSchedArray hour;
    s.program->weekStore->LoadTempHourScheduleToTemparray(hour, kMonday, 6);
    EXPECT_EQ(hour[1].cartNo.str(), "0101");
    EXPECT_EQ(hour[2].cartNo.str(), "0102");
    EXPECT_TRUE(hour[3].isFree());
    EXPECT_EQ(s.program->station->WeekSchedule.at(kMonday, 6, 2).cartNo.str(), "0102")
        << "the week in memory follows the file";

    // The close button hides the window; "Import" shows it again.
    s.press("Image1");
    EXPECT_FALSE(s.import().isVisible());
    click(s.window->findChild<QWidget*>("importbtn"));
    EXPECT_TRUE(s.import().isVisible());
}

TEST_F(ImportWindow, TheHintLineFollowsTheMouseAndTheHelpReadsItsText) {
    Station s;
    s.startOnTheScheduler();
    s.clickImport();
    testsupport::hoverThrough(s.part("findfilebtn"));
    EXPECT_EQ(s.part<QLabel>("commentpnl")->text(), "click for Open Dialog Box");
    // Timer1 copies the hint within its half second.
    EXPECT_TRUE(s.runUntil(
        [&] { return s.part<QLabel>("Label3")->text() == "click for Open Dialog Box"; }, 2000));
    // Back onto the window's bare background: the hint goes.
    const auto bare = testsupport::bareSpotOf(s.part("pnlLogDisplay"));
    ASSERT_TRUE(bare);
    testsupport::hoverThrough(s.part("pnlLogDisplay"), bare);
    EXPECT_TRUE(s.runUntil([&] { return s.part<QLabel>("Label3")->text().isEmpty(); }, 2000));

    // The help button is one of the window's tools: hidden, and shown by the title in the
    // test mode.
    EXPECT_FALSE(testsupport::reachable(s.part("helpbtn")));
    s.testModeOn();
    s.press("Label1");
    s.press("helpbtn");
    ASSERT_TRUE(s.part("helppnl")->isVisible());
    const QString help = s.part<QTextEdit>("RichEdit1")->toPlainText();
    for (const char* section :
         {"IMPORTING", "SCHEDULE FILES-", "HOW TO IMPORT FILES-", "MISCELLANEOUS-"})
        EXPECT_TRUE(help.contains(section)) << section;
    s.saveScreen("Timportform-help");
    s.press("Image3");
    EXPECT_FALSE(s.part("helppnl")->isVisible());
}

// The window's tools stay hidden until its title is clicked in the program's test mode; then
// each is reached by the mouse and does its work: the song-separation test, the list's save,
// the category buttons with the category names, the songs per category, the work lists, and
// the template lists of the template merge.
TEST_F(ImportWindow, TheTitleShowsTheToolsInTheTestModeAndEachWorksByClick) {
    Station s;
    const fs::path root = s.temp.dataRoot();
    testsupport::TempDataRoot::writeFile(root / "KestraneSetup" / "MusicNames.txt",
                                         "Gold D\r\nRecurrent E\r\nRock F\r\n");
    testsupport::TempDataRoot::writeFile(root / "KestraneMusicHour" / "Morning [2-7].txt",
                                         "3  SONG4\r\n3  SONG9\r\n");
    s.startOnTheScheduler();
    s.clickImport();
    ASSERT_TRUE(s.import().isVisible());

    const char* tools[] = {"Panel1", "Button1", "Button2",  "musiccatpnl",     "a1btn",
                           "a15btn", "Panel3",  "ListBox1", "templatelistbox", "helpbtn"};
    for (const char* name : tools)
        EXPECT_FALSE(testsupport::reachable(s.part(name))) << name << " hidden at first";
    auto* files = s.part<QListWidget>("FileListBox2");
    ASSERT_TRUE(testsupport::reachable(files));
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "Morning [2-7].txt");

    s.press("Label1"); // not in the test mode: nothing shows
    for (const char* name : tools)
        EXPECT_FALSE(s.part(name)->isVisible()) << name;
    s.testModeOn();
    s.press("Label1");
    for (const char* name : tools)
        EXPECT_TRUE(testsupport::reachable(s.part(name))) << name;
    EXPECT_EQ(s.part<QLabel>("MUSICCATLBL")->text(), "Gold D") << "the first name on opening";

    // A log of a song that comes back two lines and then one line later.
    const std::string song = mondayLine("0101", "Song", "200", "06", "00", "00", "3 ");
    const std::string other = mondayLine("0102", "Other", "200", "06", "05", "00", "3 ");
    s.writeLog("repeats.txt", {song, other, song, song});
    s.openLog("repeats.txt");
    s.dialogs.shown.clear();
    s.press("Button1");
    EXPECT_EQ(s.dialogs.texts(),
              (std::vector<std::string>{song.substr(0, 30) + ", 2", song.substr(0, 30) + ", 1"}));

    const fs::path saved = s.temp.path() / "saved list.txt";
    s.dialogs.saveFiles = {saved.string()};
    s.press("Button2");
    EXPECT_EQ(platform::readFile(saved).value_or(""),
              song + "\r\n" + other + "\r\n" + song + "\r\n" + song + "\r\n");

    s.press("a3btn");
    EXPECT_EQ(s.part<QLabel>("MUSICCATLBL")->text(), "Rock F");
    s.press("a15btn");
    EXPECT_EQ(s.part<QLabel>("MUSICCATLBL")->text(), "9") << "no name: the button's caption";

    s.dialogs.shown.clear();
    s.press("Panel3");
    ASSERT_EQ(s.dialogs.texts().size(), 1u);
    EXPECT_EQ(s.dialogs.texts()[0].rfind("SONGS IN CATEGORIES", 0), 0u);

    // The template merge fills the template lists: the hour's template and the files.
    s.writeLog("traffic.txt", {mondayLine("0101", "Spot", "30", "06", "10", "00"),
                               mondayLine("0102", "Spot", "30", "06", "30", "00")});
    s.openLog("traffic.txt");
    s.press("assigntotrafficbtn");
    s.press("Panel6");
    auto* templateLines = s.part<QListWidget>("templatelistbox");
    ASSERT_EQ(templateLines->count(), 2);
    EXPECT_EQ(templateLines->item(0)->text(), "3  SONG4");

    s.saveScreen("Timportform-tools");
    // testbtn hides the three work lists and shows them again.
    s.press("testbtn");
    for (const char* name : {"ListBox1", "ListBox2", "ListBox3"})
        EXPECT_FALSE(s.part(name)->isVisible()) << name;
    EXPECT_TRUE(testsupport::reachable(s.part("ImportTrafficMemobox")));
    s.saveScreen("Timportform-tools-lists-hidden");
    s.press("testbtn");
    EXPECT_TRUE(testsupport::reachable(s.part("ListBox2")));
}

// Keys released in the import window reach the main window's screen demo: F1 while a demo
// plays steps its script, from a control or the window; another key, or F1 with no demo
// playing, leaves it where it is.
TEST_F(ImportWindow, KeysReleasedInTheWindowReachTheScreenDemo) {
    Station s;
    s.startOnTheScheduler();
    s.clickImport();
    auto& demo = *s.program->demo;
    const fs::path tour = s.temp.dataRoot() / "DemoMacros" / "Tour.txt";
    testsupport::TempDataRoot::writeFile(tour, "600       Key       65\r\n");
    demo.startWith(tour);
    ASSERT_TRUE(demo.playing());
    const struct {
        const char* control; // nullptr: the window itself
        int key;
        int steps;
    } cases[] = {{"ImportTrafficMemobox", Qt::Key_F1, 1},
                 {"findfilebtn", Qt::Key_F1, 1},
                 {nullptr, Qt::Key_F1, 1},
                 {"ImportTrafficMemobox", Qt::Key_F2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control ? c.control : "window");
        QWidget* target = c.control ? s.part(c.control) : &s.import();
        const int before = demo.scriptStep();
        testsupport::typeKey(target, c.key);
        EXPECT_EQ(demo.scriptStep(), before + c.steps);
    }
    demo.PlayADemo("Stop");
    const int stopped = demo.scriptStep();
    testsupport::typeKey(s.part("ImportTrafficMemobox"), Qt::Key_F1);
    EXPECT_EQ(demo.scriptStep(), stopped);
}

// A day's traffic log saved with a byte-order mark and a music log with a line whose minute
// cannot be (09:75:04) go through the window into the week: the first spot is imported, and
// the bad line is counted in the merge's closing message and logged under its line of the file
// (a line without a cart stands before it in the file, so its list row is another).
TEST_F(ImportWindow, ALogImportedThroughTheWindowNamesTheFileLineOfALineLeftOut) {
    LoggedEntries logged;
    Station s;
    s.program->eventLog->addListener(logged);
    s.startOnTheScheduler();
    s.clickImport();
    s.writeLog("traffic.txt",
               {mondayLine("0101", "Spot one", "30", "09", "00", "00"),
                mondayLine("0102", "Spot two", "30", "09", "30", "00")},
               "\xEF\xBB\xBF");
    s.openLog("traffic.txt");
    EXPECT_EQ(s.part<QLabel>("Importedfiletypepnl")->text(), "Traffic File");
    s.dialogs.shown.clear();
    s.press("assigntotrafficbtn");
    EXPECT_FALSE(s.dialogs.sawText(
        "Error- line 1 has an incorrect day and hour field.  Will use line 2 instead!!!"));
    EXPECT_TRUE(s.dialogs.sawText("Import complete---2 events"));

    auto music = [](const std::string& cart, const std::string& minute, const std::string& second) {
        return mondayLine(cart, "Song", "180", "09", minute, second, "3 ");
    };
    s.writeLog("music.txt", {" 3" + std::string(60, ' '), music("M1", "05", "00"),
                             music("BAD", "75", "04"), music("M2", "40", "00")});
    s.openLog("music.txt");
    ASSERT_EQ(s.part<QListWidget>("ImportTrafficMemobox")->count(), 3);
    EXPECT_EQ(s.part<QLabel>("Importedfiletypepnl")->text(), "Music File");
    s.dialogs.shown.clear();
    s.dialogs.answers = {false}; // NO: by time
    s.press("mergemusicbtn");
    EXPECT_TRUE(s.dialogs.sawText(
        "IMPORTED:  2 events\n\r\n\r  Start Day: Monday\n\r  Start Hour:  9am\n\r  End Day:  "
        "Monday\n\r  End Hour:  9am\n\r\n\r1 lines left out: their date or time is not valid "
        "(see the event log)\n\r"))
        << (s.dialogs.texts().empty() ? "" : s.dialogs.texts().back());
    EXPECT_TRUE(
        logged.has("Line 3", "Import line left out: date or time not valid (day \"2\", 09:75:04)"));

    schedules::HourSchedArray hour;
    s.program->weekStore->LoadTempHourScheduleToTemparray(hour, kMonday, 9);
    std::vector<std::string> carts;
    for (int n = 1; n <= schedules::kHourEvents && !hour[n].isFree(); ++n)
        carts.push_back(platform::trim(hour[n].cartNo.str()));
    EXPECT_EQ(carts, (std::vector<std::string>{"0101", "M1", "0102", "M2"}));
    s.saveScreen("Timportform-music-merged");
}

} // namespace

} // namespace importwindowtest
