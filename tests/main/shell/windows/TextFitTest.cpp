// Every text of the main program's screens fits where it is drawn, at the three screen sizes the
// stations use: each screen is reached as the operator reaches it, and every label and button it
// shows (in the main window, the Library Manager, the recorder and the windows of their own) is
// laid out with its own font against the part of it that shows. A text that runs past its
// control, or past a panel holding it, is a fault; the controls whose text is cut on purpose are
// listed below. The station plays carts with titles and texts as long as a station's are.

#include "main/librarymanager/windows/LibraryManagerWindow.h"
#include "main/recording/windows/RecorderWindow.h"
#include "main/shell/windows/LinkWindows.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/Bytes.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace textfittest {

using namespace kestrane;
using testsupport::click;
using testsupport::findNamed;

namespace {

// Controls whose text is cut on purpose:
// - the import window's "testbtn", a strip 5 pixels wide that shows and hides its work lists:
//   a handle to click, whose caption is never meant to be read.
// - the Sound Cards panel's program and cue fields, which show a device's name from its start;
//   the play list below them scrolls across to the rest. A test's file output is named by the
//   whole path of its file in the test's temporary folder.
bool cutOnPurpose(const QWidget& control) {
    const QString name = control.objectName();
    if (name == "card1lbl" || name == "card2lbl")
        return true;
    return name == "testbtn" && control.window()->objectName() == "Timportform";
}

using testsupport::ConsoleLine;

class Station : private ConsoleLine, public testsupport::WindowsOnScenario {
public:
    explicit Station(QSize screen, bool empty = false, bool console = true)
        : WindowsOnScenario(options(console)), size(screen) {
        if (!empty) {
            const struct {
                const char* cart;
                const char* title;
                const char* text;
                const char* type;
                double seconds;
            } carts[] = {
                {"1001", "Kestrane Demo Station ID", "Kestrane-Ombrix", "O", 6.0},
                {"2001", "Everybody Wants to Rule", "Tears for Fears", "M", 251.0},
                {"2002", "Sweet Child O' Mine", "Guns N' Roses", "M", 356.0},
                {"3001", "Morning Weather Forecast", "Weather Desk", "S", 30.0},
                {"3002", "Saturday Traffic Update", "Traffic Desk", "S", 60.0},
            };
            for (const auto& c : carts) {
                testsupport::CartSpec cart(c.cart, c.seconds);
                cart.title = c.title;
                cart.text = c.text;
                cart.type = c.type;
                s.addCart(cart);
            }
        }
        // The week's file where a station keeps it: a path as long as the stations' own.
        s.setupOptions.schedFilePath =
            "/home/studio-b-automation/Velmora/Ombrix/KestraneSchdl/PCSched.kst";
        hangWindows(screen);
        s.scanLibrary();
        if (!empty)
            for (const char* cart : {"2001", "3001", "2002", "1001", "3002", "2001", "2002"})
                s.appendCart(cart);
        s.playList.LoadStack();
        s.advance(1000);
    }
    QWidget& library() { return *windows->libraryManager(); }
    QWidget& recorder() { return *windows->recorder(); }
    void mainMenu(const char* button) { testsupport::chooseFromMainMenu(*window, button); }
    // Back on the air screen from wherever the last screen left the operator.
    void backToAir() {
        if (library().isVisible()) {
            click(findNamed(library(), "menubtn"));
            click(findNamed(library(), "airbtn"));
        }
        if (recorder().isVisible()) {
            click(findNamed(recorder(), "Label1"));
            click(findNamed(recorder(), "airbtn"));
        }
        if (window->currentScreen() != "Air")
            mainMenu("airpnlbtn");
        if (find("MAINMENUPNL")->isVisible())
            click(find("Label297"));
    }
    // The texts of every window of the program shown now that do not fit, and a picture of
    // the screen.
    void walk(const std::string& screen, testsupport::MisfitReport& report) {
        testsupport::checkShownWindows(size, "", screen, report, cutOnPurpose);
    }
    void toLibrary(const char* view) {
        mainMenu("exitpnlbtn");
        laidOut(library());
        click(findNamed(library(), view));
    }
    // The library or the recorder shown at the size of the screen it is laid out for.
    void laidOut(QWidget& full) {
        testsupport::placeAsLaidOut(full, {size.width(), size.height() - 1});
    }

    QSize size;
};

struct Screen {
    const char* name;
    std::function<void(Station&)> show;
    std::function<void(Station&)> putAway = {};
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"on air, help panel", [](Station&) {},
         [](Station& w) {
             if (w.find("pnlHelp")->isVisible())
                 click(w.find("lblHelp"));
         }},
        {"on air, directory", [](Station&) {}},
        {"on air, automation on", [](Station& w) { click(w.find("pnlAutomation")); },
         [](Station& w) {
             click(w.find("pnlAutomation"));
             w.s.advance(20000);
         }},
        {"main menu", [](Station& w) { click(w.find("Label297")); },
         [](Station& w) { click(w.find("Label297")); }},
        {"options", [](Station& w) { click(w.find("lblStack")); },
         [](Station& w) { click(w.find("lblStack")); }},
        {"right menu", [](Station& w) { w.s.program->cartWall->toggleRightMenu(); },
         [](Station& w) {
             if (w.s.program->cartWall->rightMenuShown())
                 w.s.program->cartWall->toggleRightMenu();
         }},
        {"search by time",
         [](Station& w) {
             w.s.program->cartWall->toggleRightMenu();
             click(w.find("pnlTimeSearch"));
         },
         [](Station& w) {
             w.s.program->cartWall->toggleRightMenu();
             click(w.find("pnlCartSearch"));
         }},
        {"jingles", [](Station& w) { click(w.find("D2PNLBTN")); },
         [](Station& w) { click(w.find("D1PNLBTN")); }},
        {"phoners", [](Station& w) { click(w.find("d5pnlbtn")); },
         [](Station& w) { click(w.find("D1PNLBTN")); }},
        {"logs view", [](Station& w) { click(w.find("d6pnlbtn")); },
         [](Station& w) { click(w.find("D1PNLBTN")); }},
        {"games", [](Station& w) { w.s.program->cartWall->chooseView(playback::RightView::Games); },
         [](Station& w) { click(w.find("D1PNLBTN")); }},
        {"cart machines", [](Station& w) { w.mainMenu("cartmachinepnlbtn"); },
         [](Station& w) { w.mainMenu("playlistpnlbtn"); }},
        {"about panel", [](Station& w) { click(w.find("Label650")); },
         [](Station& w) { click(w.find("Image104")); }},
        {"scheduler", [](Station& w) { w.mainMenu("schedpnlbtn"); }},
        {"log screen", [](Station& w) { w.mainMenu("logpnlbtn"); }},
        {"recorder",
         [](Station& w) {
             w.mainMenu("recordpnlbtn");
             w.laidOut(w.recorder());
         }},
        {"library", [](Station& w) { w.toLibrary("SpeedButton6"); }},
        {"library, windows files", [](Station& w) { w.toLibrary("SpeedButton3"); }},
        {"library, naming files and mass rename",
         [](Station& w) {
             w.toLibrary("SpeedButton29");
             click(findNamed(w.library(), "massrenamebtn"));
         },
         [](Station& w) { click(findNamed(w.library(), "massrenamebtn")); }},
        {"library, edit data",
         [](Station& w) {
             w.toLibrary("SpeedButton6");
             click(findNamed(w.library(), "editdatabtn"));
         },
         [](Station& w) { click(findNamed(w.library(), "editdatabtn")); }},
        {"library, music categories",
         [](Station& w) {
             w.toLibrary("SpeedButton6");
             click(findNamed(w.library(), "musiccatbtn"));
         },
         [](Station& w) { click(findNamed(w.library(), "musiccatbtn")); }},
        {"setup", [](Station& w) { w.mainMenu("setuppnlbtn"); },
         [](Station& w) { click(w.find("Image18")); }},
        // The test mode's clock shift, under the LED clock that opens it with the HTTP window.
        {"clock shift panel",
         [](Station& w) {
             w.s.program->upkeep->settings.testOn = true;
             click(w.find("LEDDigitClock1"));
         },
         [](Station& w) {
             click(w.find("LEDDigitClock1"));
             w.windows->httpWindow()->close();
             w.s.program->upkeep->settings.testOn = false;
         }},
        {"setup, sound cards",
         [](Station& w) {
             w.mainMenu("setuppnlbtn");
             click(w.find("soundcardsbtn"));
         },
         [](Station& w) { click(w.find("Image18")); }},
        // The sound panel's opener shows on a station with Corvex cards only.
        {"sound panel", [](Station& w) { w.s.program->audioParameters->openPanel(); },
         [](Station& w) { click(w.find("soundcardparametersclose")); }},
        {"tone generator", [](Station& w) { click(w.find("siggenimage")); },
         [](Station& w) {
             click(w.find("genclose"));
             click(w.find("Image53"));
         }},
        {"setup, record options",
         [](Station& w) {
             w.mainMenu("setuppnlbtn");
             click(w.find("pnlRecordingOptions"));
         },
         [](Station& w) {
             click(w.find("pnlRecordingOptions"));
             click(w.find("Image18"));
         }},
        {"HTTP window", [](Station& w) { click(w.find("LEDDigitClock1")); },
         [](Station& w) { w.windows->httpWindow()->close(); }},
        {"FTP window", [](Station& w) { click(w.find("LEDDigitClock2")); },
         [](Station& w) { w.windows->ftpWindow()->close(); }},
        {"console window",
         [](Station& w) {
             w.s.program->cartWall->toggleRightMenu();
             click(w.find("D3PNLBTN"));
         },
         [](Station& w) { w.windows->links()->consoleWindow().close(); }},
        {"console window, port status",
         [](Station& w) {
             w.s.program->cartWall->toggleRightMenu();
             click(w.find("D3PNLBTN"));
             QWidget& console = w.windows->links()->consoleWindow();
             testsupport::chooseMenuAction(console, findNamed<QMenuBar>(console, "MainMenu1"),
                                           findNamed<QAction>(console, "PortStatus1"));
         },
         [](Station& w) {
             QWidget& console = w.windows->links()->consoleWindow();
             click(findNamed(console, "Image51"));
             testsupport::chooseMenuAction(console, findNamed<QMenuBar>(console, "MainMenu1"),
                                           findNamed<QAction>(console, "Exit1"));
         }},
        {"import window",
         [](Station& w) {
             w.mainMenu("schedpnlbtn");
             click(w.find("importbtn"));
         },
         [](Station& w) { click(findNamed(*w.windows->importWindow(), "Image1")); }},
        {"new-event panel",
         [](Station& w) {
             w.s.program->cartWall->toggleRightMenu();
             click(w.find("neweventbtn"));
         },
         [](Station& w) { click(w.find("closeeventpnlbtn")); }},
        {"air schedule",
         [](Station& w) {
             w.mainMenu("schedpnlbtn");
             click(w.find("airschedlbl"));
         },
         [](Station& w) { click(w.find("Image9")); }},
        {"music log report",
         [](Station& w) {
             w.mainMenu("logpnlbtn");
             click(w.find("SpeedButton16"));
         },
         [](Station& w) { w.windows->musicLogWindow()->close(); }},
    };
    return list;
}

class TextFitTest : public ::testing::Test {};

} // namespace

TEST_F(TextFitTest, EveryTextOfTheMainProgramFitsAtTheThreeScreenSizes) {
    testsupport::MisfitReport report;
    for (const QSize size : testsupport::kStationScreens) {
        testsupport::OwnApplication app(size);
        RecordProperty("font", QFontInfo(QApplication::font()).family().toStdString());
        // Each station's windows go before the next station's are drawn.
        {
            Station w(size);
            for (const Screen& screen : screens()) {
                screen.show(w);
                w.walk(screen.name, report);
                if (screen.putAway)
                    screen.putAway(w);
                w.backToAir();
            }
        }
        {
            Station empty(size, true);
            empty.walk("empty station", report);
        }
        // A PC without the interface unit (nor the console): the setup screen without the
        // unit's controls.
        Station pcOnly(size, true, false);
        // The sound set-up found neither codec nor console: the PC-only set-up follows. On a
        // loaded machine the program may still be on its way there; wait for it, not for luck.
        const bool pcOnlyTaken = QTest::qWaitFor(
            [&] {
                if (pcOnly.s.program->modes->values().modePCOnly)
                    return true;
                pcOnly.s.advance(10);
                return false;
            },
            60000);
        EXPECT_TRUE(pcOnlyTaken) << testsupport::fileBytes(pcOnly.s.dataRoot() / "KestraneSetup" /
                                                           "Kestrane Startup Log.txt");
        pcOnly.mainMenu("setuppnlbtn");
        EXPECT_TRUE(pcOnly.find("pnlOptions")->isVisible());
        pcOnly.walk("setup without the unit", report);
    }
    EXPECT_EQ(report.text(), "");
}

} // namespace textfittest
