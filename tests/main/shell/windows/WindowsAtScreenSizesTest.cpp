// The main program's screens at the three screen sizes the stations use: the floating panels
// open where they belong on the working area, and the program's boxes and texts grow with the
// screen as its controls do. Each screen is reached as the operator reaches it and drawn to
// build/screens/ at each size.

#include "common/ScreenScale.h"
#include "common/windows/ScaledWindow.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/FontLibrary.h"
#include "platform/widgets/QtDialogs.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace screensizestest {

using namespace kestrane;
using testsupport::click;
using testsupport::findNamed;

namespace {

using testsupport::ConsoleLine;

class Station : private ConsoleLine, public testsupport::WindowsOnScenario {
public:
    explicit Station(QSize screen) : WindowsOnScenario(options()), size(screen) {
        testsupport::CartSpec cart("2001", 200.0);
        cart.title = "Everybody Wants to Rule";
        cart.text = "Tears for Fears";
        cart.type = "M";
        s.addCart(cart);
        hangWindows(screen);
        s.scanLibrary();
        s.advance(1000);
        // The manual's help panel, which the start leaves up, put away.
        if (find("pnlHelp")->isVisible())
            click(find("lblHelp"));
    }
    void mainMenu(const char* button) { testsupport::chooseFromMainMenu(*window, button); }
    // The screen as the operator sees it, drawn to build/screens/<name>-<size>.png.
    void picture(const std::string& name) {
        QApplication::processEvents();
        testsupport::saveProgramScreen(size, name + "-" + testsupport::sizeName(size));
    }
    // `control`'s bounds in the main window.
    QRect onWindow(QWidget* control) const {
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    }

    QSize size;
};

class ScreenSizesTest : public ::testing::Test {};

// The size of the text `control` draws, in pixels: its font as its style gives it.
double drawnPixels(QWidget* control) {
    control->ensurePolished();
    return QFontInfo(control->font()).pixelSize();
}

// The size of the first character of a rich-text box, in points.
double firstCharacterPoints(QTextEdit* box) {
    QTextCursor start(box->document());
    start.movePosition(QTextCursor::NextCharacter);
    return start.charFormat().fontPointSize();
}

// The height of the white text `control` draws on a dark ground, in pixels: the rows of its
// picture, inside its edge, that hold a white pixel. What a style sheet draws, whatever size the
// control's font says.
double whiteInkHeight(QWidget* control) {
    const QImage picture = control->grab().toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            if (qGray(picture.pixel(x, y)) > 200) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// The size of the program's texts in its boxes on a screen of `size`: 12 pixels on a 1024 x 768
// screen, grown with the screen as the window is.
int boxTextPixels(QSize size) {
    return common::scaledLength(platform::kProgramFontPixels,
                                common::companionPermille(size.width(), size.height()));
}

// The box the program shows now: its text's size, its bounds, and the screen drawn with it to
// build/screens/; then closed by its first button, as the operator closes it.
struct SeenBox {
    int textPixels = 0;
    QSize size;
};
SeenBox lookAtOpenBox(Station& w, const std::string& name) {
    SeenBox seen;
    QWidget* modal = QApplication::activeModalWidget();
    EXPECT_NE(modal, nullptr) << name << ": no box is open";
    if (!modal)
        return seen;
    auto* label = modal->findChild<QLabel*>("qt_msgbox_label");
    seen.textPixels = QFontInfo(label ? label->font() : modal->font()).pixelSize();
    seen.size = modal->size();
    w.picture("box-" + name);
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        testsupport::clickBoxButton(box, box->standardButton(box->buttons().front()));
    else if (auto* files = qobject_cast<QFileDialog*>(modal))
        files->reject();
    return seen;
}

} // namespace

// Slide Faders, About Ombrix and the scheduler's help open centred over the working area, which
// lies centred in the window on a screen wider than 4:3: placed once, whole, and closed again
// by their X.
TEST_F(ScreenSizesTest, FloatingPanelsOpenCentredOverTheWorkingArea) {
    const struct {
        const char* name;
        const char* screen; // the main menu's button of the screen it opens on
        const char* opener;
        const char* panel;
        const char* closer;
    } panels[] = {
        {"slide-faders", "airpnlbtn", "Panel193", "faderpnl", "faderclosebtn"},
        {"about-panel", "airpnlbtn", "Label650", "aboutpnl", "Image104"},
        {"scheduler-help", "schedpnlbtn", "schedhelpbtn", "helppnl", "Image44"},
    };
    for (const QSize size : testsupport::kStationScreens) {
        SCOPED_TRACE(testsupport::sizeName(size));
        testsupport::OwnApplication app(size);
        Station w(size);
        const QRect area = w.onWindow(w.find("pnlcenter"));
        // The working area: the whole width of a 4:3 screen, centred on a wider one.
        EXPECT_EQ(area.left(), (size.width() - area.width()) / 2);
        for (const auto& p : panels) {
            SCOPED_TRACE(p.name);
            if (std::string(p.screen) != "airpnlbtn")
                w.mainMenu(p.screen);
            click(w.find(p.opener));
            QWidget* panel = w.find(p.panel);
            ASSERT_TRUE(panel->isVisible());
            const QRect at = w.onWindow(panel);
            // Within the working area, centred across it and down the window.
            EXPECT_EQ(at.x(), area.left() + (area.width() - at.width()) / 2);
            EXPECT_EQ(at.y(), area.top() + (w.window->height() - at.height()) / 2);
            EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y();
            EXPECT_TRUE(testsupport::reachable(w.find(p.closer)))
                << testsupport::whyUnreachable(w.find(p.closer), {});
            w.picture(std::string("screen-") + p.name);
            click(w.find(p.closer));
            EXPECT_FALSE(panel->isVisible());
            if (std::string(p.screen) != "airpnlbtn")
                w.mainMenu("airpnlbtn");
        }
    }
}

// The program's message boxes and file dialogs grow with the screen as its window does: the texts
// the operator's actions raise, shown in the program's own boxes over the main window.
TEST_F(ScreenSizesTest, BoxesAndFileDialogsGrowWithTheScreen) {
    std::vector<SeenBox> smallest;
    for (const QSize size : testsupport::kStationScreens) {
        SCOPED_TRACE(testsupport::sizeName(size));
        testsupport::OwnApplication app(size);
        Station w(size);
        w.s.dialogs.defaultAnswer = false;
        // Each operator action's text, as the scripted boxes of the scenario take it, then the
        // way back to the air screen.
        const struct {
            const char* name;
            std::function<void(Station&)> act;
            bool question;
            std::function<void(Station&)> back;
        } actions[] = {
            {"about", [](Station& w) { w.mainMenu("aboutpnlbtn"); }, false, {}},
            {"help-question", [](Station& w) { w.mainMenu("helppnlbtn"); }, true, {}},
            {"clear-list", [](Station& w) { w.mainMenu("clearlistpnlbtn"); }, true, {}},
            // The setup's "Browse" with its file dialog cancelled.
            {"no-file-selected",
             [](Station& w) {
                 w.mainMenu("setuppnlbtn");
                 click(w.find("pnlKN4SchedPath"));
             },
             false, [](Station& w) { click(w.find("Image18")); }},
            // View Categories on the Music Scheduling panel.
            {"songs-in-categories",
             [](Station& w) {
                 click(w.find("pnlStackButton"));
                 click(w.find("Label554"));
                 click(w.find("viewcategoriesbtn"));
             },
             false,
             [](Station& w) {
                 testsupport::keyThrough(w.find("musiccatlistbox"), Qt::Key_Escape);
                 click(w.find("pnlStackButton"));
             }},
        };
        platform::QtDialogs boxes(w.window.get(), true);
        boxes.setTextPixels(common::screenTextPixels(w.window->screenSize())); // as main() does
        std::vector<SeenBox> seen;
        for (const auto& a : actions) {
            SCOPED_TRACE(a.name);
            const std::size_t before = w.s.dialogs.shown.size();
            a.act(w);
            ASSERT_GT(w.s.dialogs.shown.size(), before);
            const std::string text = w.s.dialogs.shown.back().text;
            if (w.find("MAINMENUPNL")->isVisible())
                click(w.find("Label297"));
            QTimer::singleShot(0, [&] { seen.push_back(lookAtOpenBox(w, a.name)); });
            if (a.question)
                boxes.ask(text);
            else
                boxes.message(text);
            if (a.back)
                a.back(w);
        }
        // The start's question and the unit's port search, raised before the operator can act.
        const struct {
            const char* name;
            std::string text;
            bool question;
        } startTexts[] = {
            {"windows-10-question", shell::texts::kWindows10Question, true},
            {"corvex-port-not-found",
             "MESSAGE\n\r\n\rCould not find Corvex Com port! "
             "\n\r\n\rTested Com ports... COM3, \n\r",
             false},
        };
        for (const auto& t : startTexts) {
            QTimer::singleShot(0, [&] { seen.push_back(lookAtOpenBox(w, t.name)); });
            if (t.question)
                boxes.answer(t.text);
            else
                boxes.message(t.text);
        }
        // SAVE LIST's file dialog.
        {
            const std::size_t before = w.s.dialogs.shown.size();
            w.mainMenu("savelistpnlbtn");
            ASSERT_GT(w.s.dialogs.shown.size(), before);
            const std::string title = w.s.dialogs.shown.back().text;
            QTimer::singleShot(0, [&] { seen.push_back(lookAtOpenBox(w, "save-list")); });
            boxes.chooseSaveFile(title, w.s.dataRoot().string(), "Play lists (*.lst)");
        }
        ASSERT_EQ(seen.size(), std::size(actions) + std::size(startTexts) + 1);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].textPixels, boxTextPixels(size));
            if (smallest.empty())
                continue;
            // The box grows with its text: its width at least in the proportion of the screen's
            // scale, less a little for the frame and the icon, which keep their sizes; its height
            // too, though a box of one line is mostly those.
            const double growth = boxTextPixels(size) / double(boxTextPixels({1024, 768}));
            EXPECT_GE(seen[i].size.width(), smallest[i].size.width() * growth * 0.85);
            EXPECT_GT(seen[i].size.height(), smallest[i].size.height());
        }
        if (smallest.empty())
            smallest = seen;
    }
}

// The texts that keep sizes of their own grow with the screen as the window's do: the Music
// Scheduling panel's category list, NEW EVENT's sort buttons, the scheduler's help and the about
// panel's texts and the scale of the tone generator's meters.
TEST_F(ScreenSizesTest, TextsWithSizesOfTheirOwnGrowWithTheScreen) {
    const struct Text {
        const char* name;
        std::function<void(Station&)> open;
        // The size of the text looked at, in pixels.
        std::function<double(Station&)> size;
        std::function<void(Station&)> close;
    } texts[] = {
        {"music-scheduling",
         [](Station& w) {
             click(w.find("pnlStackButton"));
             click(w.find("Label554"));
         },
         [](Station& w) { return drawnPixels(w.find("musiccatlistbox")); },
         [](Station& w) {
             testsupport::keyThrough(w.find("musiccatlistbox"), Qt::Key_Escape);
             click(w.find("pnlStackButton"));
         }},
        {"new-event",
         [](Station& w) {
             click(w.find("D1PNLBTN"));
             click(w.find("pnlJinglesInd"));
             click(w.find("neweventbtn"));
         },
         [](Station& w) { return whiteInkHeight(w.find("SpeedButton3")); },
         [](Station& w) { click(w.find("closeeventpnlbtn")); }},
        {"scheduler-help-text",
         [](Station& w) {
             w.mainMenu("schedpnlbtn");
             click(w.find("schedhelpbtn"));
         },
         [](Station& w) { return firstCharacterPoints(w.find<QTextEdit>("RichEdit1")); },
         [](Station& w) {
             click(w.find("Image44"));
             w.mainMenu("airpnlbtn");
         }},
        {"about-text", [](Station& w) { click(w.find("Label650")); },
         [](Station& w) { return firstCharacterPoints(w.find<QTextEdit>("aboutrichedit")); },
         [](Station& w) { click(w.find("Image104")); }},
        // The meters' scale names them: each meter is as wide as the scale's widest word.
        {"tone-generator", [](Station& w) { click(w.find("siggenimage")); },
         [](Station& w) { return w.find("programmeter")->sizeHint().width() * 1.0; },
         [](Station& w) {
             click(w.find("genclose"));
             click(w.find("Image53"));
         }},
    };
    std::map<std::string, double> atSmallest;
    for (const QSize size : testsupport::kStationScreens) {
        SCOPED_TRACE(testsupport::sizeName(size));
        testsupport::OwnApplication app(size);
        Station w(size);
        testsupport::TempDataRoot::writeFile(w.s.dataRoot() / "KestraneHelp" / "Scheduling.rtf",
                                             "{\\rtf1\\ansi{\\fs24 All about scheduling}\\par}");
        testsupport::TempDataRoot::writeFile(
            w.s.dataRoot() / "KestraneSetup" / "About Ombrix Air.rtf",
            "{\\rtf1\\ansi{\\fs20 Kestrane-Ombrix on the air}\\par}");
        const double growth = boxTextPixels(size) / double(boxTextPixels({1024, 768}));
        for (const Text& t : texts) {
            SCOPED_TRACE(t.name);
            t.open(w);
            const double shown = t.size(w);
            w.picture(std::string("screen-") + t.name);
            t.close(w);
            EXPECT_GT(shown, 0);
            if (!atSmallest.count(t.name)) {
                atSmallest[t.name] = shown;
                continue;
            }
            EXPECT_GE(shown, atSmallest[t.name] * growth * 0.8)
                << shown << " at 1024x768: " << atSmallest[t.name];
        }
    }
}

// The width of the black dot a round button draws in its middle row, in pixels (0: no dot, the
// button is drawn as not chosen or as a ring).
int chosenDotWidth(QWidget* radio) {
    const QImage picture = radio->grab().toImage();
    const int y = picture.height() / 2;
    // The button lies at the left, as high as wide as the row is high at most.
    int widest = 0;
    int run = 0;
    for (int x = 0; x < std::min(picture.width(), picture.height()); ++x) {
        run = qGray(picture.pixel(x, y)) < 80 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

// The links' COM-port choice on the setup page grows with the screen, and the chosen port shows
// as a round button with a dot at every size, the others without.
TEST_F(ScreenSizesTest, TheComPortChoiceGrowsWithTheScreen) {
    int smallest = 0;
    for (const QSize size : testsupport::kStationScreens) {
        SCOPED_TRACE(testsupport::sizeName(size));
        testsupport::OwnApplication app(size);
        Station w(size);
        w.mainMenu("setuppnlbtn");
        auto* chosen = w.find<QRadioButton>("radComPort1");
        ASSERT_TRUE(testsupport::reachable(chosen));
        ASSERT_TRUE(chosen->isChecked());
        w.picture("screen-setup-com-ports");
        const int dot = chosenDotWidth(chosen);
        EXPECT_GT(dot, 2);
        EXPECT_EQ(chosenDotWidth(w.find("radComPort2")), 0);
        if (smallest == 0)
            smallest = dot;
        const double growth = boxTextPixels(size) / double(boxTextPixels({1024, 768}));
        EXPECT_GE(dot, smallest * growth * 0.8) << dot;
        click(w.find("Image18"));
    }
}

} // namespace screensizestest
