// The import window on the running station: opened from the SCHEDULER screen's "Import", a log
// found with its file picker, its type read from the second line, assigned into the week file,
// its hint line and help; the program on the simulated clock, driven by object name.

#include "platform/Files.h"
#include "tests/main/schedules/ImportLine.h"
#include "tests/main/schedules/windows/SchedulerStation.h"
#include "tests/support/TempDataRoot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace kestrane;
using testsupport::mondayLine;
namespace fs = std::filesystem;

constexpr int kMonday = 2;

// The scheduler's station with two carts and its import window.
class Station : public testsupport::SchedulerStation {
public:
    Station() : SchedulerStation({"0101", "0102"}) {}

    schedules::ImportWindow& import() { return *windows->importWindow(); }
    template <typename T = QWidget> T* part(const char* name) {
        T* w = import().findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void press(const char* name) { part<QPushButton>(name)->click(); }
    // The operator finds `name` in the picker (opened on "Traffic") and opens it.
    void openLog(const std::string& name) {
        press("findfilebtn");
        ASSERT_TRUE(part("myfindfilepnl")->isVisible());
        auto* files = part<QListWidget>("FileListBox1");
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        files->setCurrentItem(found.front());
        EXPECT_EQ(part<QLabel>("Panel5")->text().toStdString(), name);
        press("Button3");
        EXPECT_FALSE(part("myfindfilepnl")->isVisible());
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
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
};

TEST_F(ImportWindow, OpensFromTheSchedulerAndTellsTheFileTypeFromTheSecondLine) {
    Station s;
    s.startOnTheScheduler();
    EXPECT_FALSE(s.import().isVisible()) << "created hidden";
    Station::click(s.window->findChild<QWidget*>("importbtn"));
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
    Station::click(s.window->findChild<QWidget*>("importbtn"));
    EXPECT_TRUE(s.import().isVisible());
}

TEST_F(ImportWindow, TheHintLineFollowsTheMouseAndTheHelpReadsItsText) {
    Station s;
    s.startOnTheScheduler();
    Station::click(s.window->findChild<QWidget*>("importbtn"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(s.part("findfilebtn"), &enter);
    EXPECT_EQ(s.part<QLabel>("commentpnl")->text(), "click for Open Dialog Box");
    // Timer1 copies the hint within its half second.
    EXPECT_TRUE(s.runUntil(
        [&] { return s.part<QLabel>("Label3")->text() == "click for Open Dialog Box"; }, 2000));
    QCoreApplication::sendEvent(s.part("pnlLogDisplay"), &enter);
    EXPECT_TRUE(s.runUntil([&] { return s.part<QLabel>("Label3")->text().isEmpty(); }, 2000));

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

} // namespace
