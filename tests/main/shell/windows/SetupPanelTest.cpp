// The setup screen as an operator reaches it: every click goes through the main window's own
// hit-testing and every key through the window's keyboard focus, so a control that is covered,
// hidden or not focused fails. The password panel with real message boxes, the name lists, the
// PC-only set-up, the play-list delays of the sound panel and PC TOOLS over the setup screen.

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/widgets/PathLabel.h"
#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

using Frame = testsupport::MainWindowFrame;
using testsupport::click;
using testsupport::clickAt;
using testsupport::keyEventThrough;
using testsupport::keyThrough;
using testsupport::typeThrough;

// A station with the console test defeated: not a PC-only station, so the setup screen keeps
// the name lists and "Set Sound".
const std::vector<std::string> kStudioMarkers = {"Defeat Zevra console mode.txt"};

class SetupPanelTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The scripted dialogs, except that while `realBoxes` is set a message is a real modal box on the
// main window, as the operator sees it.
class BoxDialogs final : public platform::Dialogs {
public:
    void message(const std::string& text) override {
        if (!realBoxes) {
            scripted.message(text);
            return;
        }
        boxTexts.push_back(text);
        QMessageBox box(QMessageBox::NoIcon, "Kestrane-X", QString::fromStdString(text),
                        QMessageBox::Ok, parent);
        box.exec();
    }
    void notify(const std::string& text) override { scripted.notify(text); }
    bool ask(const std::string& text) override { return scripted.ask(text); }
    std::optional<bool> answer(const std::string& text) override { return scripted.answer(text); }
    std::optional<std::string> chooseFile(const std::string& title,
                                          const std::string& folder) override {
        return scripted.chooseFile(title, folder);
    }
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) override {
        return scripted.chooseSaveFile(title, folder, filter);
    }
    std::optional<std::size_t> chooseItem(const std::string& title,
                                          const std::vector<std::string>& items,
                                          std::size_t current) override {
        return scripted.chooseItem(title, items, current);
    }

    platform::ScriptedDialogs scripted;
    QWidget* parent = nullptr;
    bool realBoxes = false;
    std::vector<std::string> boxTexts;
};

// The operator's hand on a message box: each box that opens is closed by the Enter key pressed
// on it. The key's release is the test's to send, after the box has gone, to whatever window
// has the keyboard then.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->windowHandle())
                return;
            keyEventThrough(box->windowHandle(), QEvent::KeyPress, Qt::Key_Return);
            if (box->isVisible())
                box->done(0); // a box the key did not close must not hang the test
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// A control that does not exist fails the test (find) and counts as not shown.
bool shown(Frame& f, const char* name) {
    QWidget* w = f.find(name);
    return w && w->isVisibleTo(f.window.get());
}

// The menu's SETUP, reached by the mouse; with the help panel of a new station closed first.
void pressSetup(Frame& f) {
    if (shown(f, "pnlHelp"))
        click(f.find("lblHelp"));
    click(f.find("Label297"));
    ASSERT_TRUE(shown(f, "MAINMENUPNL"));
    click(f.find("setuppnlbtn"));
}

// The station started in a window the size of the frame's screen, and the setup screen opened.
void openSetupAtScreenSize(Frame& f) {
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    pressSetup(f);
}

// A wrong password confirmed with Enter opens one box. The Enter that closes it, and every
// Enter after, reach the hidden button that took the focus, not the emptied password box; the
// panel stays open, and a click into the box lets the operator try again.
TEST_F(SetupPanelTest, AWrongPasswordAndEnterOpenExactlyOneBox) {
    BoxDialogs dialogs;
    Frame f(QSize(1024, 768), true, {}, {}, {&dialogs, {}});
    dialogs.parent = f.window.get();
    f.startUp();
    f.program->setupOptions.setupPassword = SetupPassword::fromTyped("Studio7");
    testsupport::showAtScreenSize(*f.window);
    QWindow* mainWindow = f.window->windowHandle();

    pressSetup(f);
    ASSERT_TRUE(shown(f, "passwordpnl"));
    auto* box = f.find<QLineEdit>("passwordbox");
    typeThrough(f.window.get(), "wrong");
    ASSERT_EQ(box->text(), "wrong") << "the keys reach the password box";

    dialogs.realBoxes = true;
    {
        BoxCloser closer;
        keyEventThrough(mainWindow, QEvent::KeyPress, Qt::Key_Return);
        // Released: the box opens, and the Enter pressed on it closes it.
        keyEventThrough(mainWindow, QEvent::KeyRelease, Qt::Key_Return);
        // That Enter's release, then two more Enters, reach the main window.
        keyEventThrough(mainWindow, QEvent::KeyRelease, Qt::Key_Return);
        for (int i = 0; i < 2; ++i)
            keyThrough(f.window.get(), Qt::Key_Return);
    }
    EXPECT_EQ(dialogs.boxTexts,
              std::vector<std::string>{"Incorrect password. Please enter the password again"});
    EXPECT_TRUE(shown(f, "passwordpnl"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(f.window->focusWidget(), f.find("focusbtn"));

    // A click into the box, the right password (any case) and Enter: the setup screen.
    click(box);
    ASSERT_EQ(f.window->focusWidget(), box);
    typeThrough(f.window.get(), "studio7");
    keyThrough(f.window.get(), Qt::Key_Return);
    EXPECT_EQ(dialogs.boxTexts.size(), 1u);
    EXPECT_TRUE(shown(f, "pnlOptions"));
    EXPECT_FALSE(shown(f, "passwordpnl"));
    click(f.find("Image18"));

    // The picture's check: a wrong password closes the panel with its own one box, and the
    // Enter that closes that box goes nowhere either.
    pressSetup(f);
    typeThrough(f.window.get(), "nope");
    {
        BoxCloser closer;
        click(f.find("Image28"));
        keyEventThrough(mainWindow, QEvent::KeyRelease, Qt::Key_Return);
    }
    EXPECT_EQ(dialogs.boxTexts.back(), "Incorrect password.");
    EXPECT_EQ(dialogs.boxTexts.size(), 2u);
    EXPECT_FALSE(shown(f, "passwordpnl"));
    dialogs.realBoxes = false;
}

// The lists show the names the station keeps, not the built-in ones. A click takes a line, the
// keys edit it in place (Backspace, Down to the next line, Delete, Esc back to the line as it
// was), and closing the setup screen stores both lists.
TEST_F(SetupPanelTest, ANameListIsEditedByKeysAndSavedWithTheSetup) {
    Frame f(QSize(1024, 768), true, {}, kStudioMarkers);
    const fs::path setup = f.temp.dataRoot() / "KestraneSetup";
    std::vector<std::string> sources;
    for (int i = 1; i <= 8; ++i)
        sources.push_back("Studio " + std::to_string(i));
    ASSERT_TRUE(platform::writeTextLines(setup / "Dock Source Titles.txt", sources));
    std::vector<std::string> jocks;
    for (int i = 1; i <= 20; ++i)
        jocks.push_back("Jock " + std::to_string(i));
    ASSERT_TRUE(platform::writeTextLines(setup / "Jock Names.txt", jocks));
    f.startUp();
    testsupport::showAtScreenSize(*f.window);

    pressSetup(f);
    ASSERT_TRUE(shown(f, "pnlOptions"));
    auto* names = f.find<QListWidget>("namelistbox");
    auto* jockList = f.find<QListWidget>("jocknamebox");
    ASSERT_EQ(names->count(), 16) << "the unit's sixteen sources";
    EXPECT_EQ(names->item(0)->text(), "Studio 1") << "no built-in \"Source 1 title\"";
    ASSERT_EQ(jockList->count(), 20);
    EXPECT_EQ(jockList->item(19)->text(), "Jock 20");
    f.saveScreen("setup-screen");

    // Line 2 of the sources: "Studio 2" becomes "Studio 2B.", the next line "Studio 3" loses a
    // letter and gets it back with Esc.
    testsupport::clickLine(names, 1);
    EXPECT_EQ(f.window->focusWidget(), f.find("nameeditbox"));
    // "." and "(" are typed, not taken for Delete and Down.
    typeThrough(f.window.get(), "B.");
    EXPECT_EQ(names->item(1)->text(), "Studio 2B.");
    keyThrough(f.window.get(), Qt::Key_Down);
    EXPECT_EQ(names->currentRow(), 2);
    keyThrough(f.window.get(), Qt::Key_Backspace);
    EXPECT_EQ(names->item(2)->text(), "Studio ");
    keyThrough(f.window.get(), Qt::Key_Escape);
    EXPECT_EQ(names->item(2)->text(), "Studio 3");

    // The last jock, reached only by a click: emptied with Delete and named anew.
    jockList->scrollToBottom();
    testsupport::clickLine(jockList, 19);
    EXPECT_EQ(f.window->focusWidget(), f.find("jocknameeditbox"));
    keyThrough(f.window.get(), Qt::Key_Delete);
    typeThrough(f.window.get(), "Ann (am)");
    EXPECT_EQ(jockList->item(19)->text(), "Ann (am)");

    click(f.find("Image18"));
    EXPECT_FALSE(shown(f, "pnlOptions"));
    const auto savedSources = platform::readTextLines(setup / "Dock Source Titles.txt")
                                  .value_or(std::vector<std::string>{});
    ASSERT_EQ(savedSources.size(), 16u);
    sources[1] = "Studio 2B.";
    EXPECT_EQ(std::vector<std::string>(savedSources.begin(), savedSources.begin() + 8), sources);
    const auto savedJocks =
        platform::readTextLines(setup / "Jock Names.txt").value_or(std::vector<std::string>{});
    ASSERT_EQ(savedJocks.size(), 20u);
    EXPECT_EQ(savedJocks[19], "Ann (am)");
    EXPECT_EQ(f.program->setupOptions.sourceTitles[2], "Studio 2B.");
}

// A PC without the interface unit: the setup screen is "Ombrix PC Setup" without the controls
// that need the hardware, "Time Sync" and "Serial Ports" among them; a click where they would
// be reaches none of them.
TEST_F(SetupPanelTest, PcOnlySetUpHidesTheHardwareControls) {
    Frame f(QSize(1024, 768), true);
    f.startUp();
    ASSERT_TRUE(f.program->modes->values().modePCOnly);
    testsupport::showAtScreenSize(*f.window);
    pressSetup(f);
    ASSERT_TRUE(shown(f, "pnlOptions"));
    EXPECT_EQ(f.text("lblOptionsTitle"), "Ombrix PC Setup");
    for (const char* name :
         {"CheckBox1", "CheckBox2", "CheckBox6", "CheckBox4", "CheckBox8", "CheckBox5", "Label556",
          "setsoundbtn", "Label491", "namelistbox", "nameeditbox", "Label493", "jocknamebox",
          "jocknameeditbox", "eventsbtnpnl", "satindicatorpnl"})
        EXPECT_FALSE(shown(f, name)) << name;
    // Still there: the play mode, "Sound Cards", "PC Config" (the setup screen's own: the
    // stack's option menu has a play-mode button of that name too).
    for (const char* name : {"pnlOptionsPlayList", "soundcardsbtn", "Label781"})
        EXPECT_TRUE(testsupport::findNamed(*f.find("pnlOptions"), name)->isVisible()) << name;
    // A click where "Time Sync" would be lands on the page it would lie on.
    auto* timeSync = f.find<QCheckBox>("CheckBox8");
    const bool ticked = timeSync->isChecked();
    QWidget* page = timeSync->parentWidget();
    ASSERT_TRUE(page->isVisible());
    const QPoint where = timeSync->geometry().center();
    EXPECT_NE(testsupport::widgetHitAt(page, where), timeSync);
    clickAt(page, where);
    EXPECT_EQ(timeSync->isChecked(), ticked);
    f.saveScreen("setup-screen-pc-only");
}

// The two play-list delays are typed on the sound panel: each key only limits its box (an
// emptied box stays empty, 12 tenths become 10), and closing the panel saves them; the labels
// show the values in use.
TEST_F(SetupPanelTest, ThePlayListDelaysAreSavedWhenTheSoundPanelCloses) {
    Frame f(QSize(1024, 768), true, {}, kStudioMarkers);
    f.startUp();
    const fs::path setup = f.temp.dataRoot() / "KestraneSetup";
    auto& settings = f.program->engine->settings;
    const int shortBefore = settings.playShortAgain;
    testsupport::showAtScreenSize(*f.window);
    pressSetup(f);
    click(f.find("setsoundbtn"));
    ASSERT_TRUE(shown(f, "soundcardparameterspnl"));

    auto* stop = f.find<QLineEdit>("playstopbox");
    click(stop);
    stop->selectAll();
    keyThrough(f.window.get(), Qt::Key_Backspace);
    EXPECT_EQ(stop->text(), "") << "an emptied box is not shown as 0";
    typeThrough(f.window.get(), "12");
    EXPECT_EQ(stop->text(), "10");
    keyThrough(f.window.get(), Qt::Key_Backspace);
    keyThrough(f.window.get(), Qt::Key_Backspace);
    typeThrough(f.window.get(), "7");
    EXPECT_EQ(stop->text(), "7");
    auto* playShort = f.find<QLineEdit>("playshortbox");
    click(playShort);
    playShort->selectAll();
    keyThrough(f.window.get(), Qt::Key_Backspace);
    EXPECT_EQ(playShort->text(), "");
    // Nothing is saved while typing: the label still shows the stop delay in use.
    EXPECT_EQ(settings.playStopTime, 0);
    EXPECT_EQ(settings.playShortAgain, shortBefore);
    EXPECT_FALSE(fs::exists(setup / "PlayStopTime.txt") &&
                 platform::readTextLines(setup / "PlayStopTime.txt") ==
                     std::vector<std::string>{"7"});
    click(f.find("Label733"));
    EXPECT_EQ(f.dialogs.texts().back(), "0");
    f.saveScreen("sound-panel-delays");

    click(f.find("soundcardparametersclose"));
    EXPECT_FALSE(shown(f, "soundcardparameterspnl"));
    EXPECT_EQ(settings.playStopTime, -7);
    EXPECT_EQ(settings.playShortAgain, 0);
    EXPECT_EQ(platform::readTextLines(setup / "PlayStopTime.txt"), std::vector<std::string>{"7"});
    EXPECT_EQ(platform::readTextLines(setup / "PlayShortAgain.txt"), std::vector<std::string>{"0"});
    EXPECT_EQ(playShort->text(), "0") << "a box that held no number shows what was saved";
    click(f.find("setsoundbtn"));
    click(f.find("Label733"));
    EXPECT_EQ(f.dialogs.texts().back(), "-7");
    click(f.find("Label731"));
    EXPECT_EQ(f.dialogs.texts().back(), "0");
}

// "PC Config" on a 1920 x 1080 screen: PC TOOLS opens in front of the setup screen (a click on
// its middle reaches it), inside the window, and no caption of it is cut.
TEST_F(SetupPanelTest, PcToolsOpensInFrontOfTheSetupScreenWithWholeCaptions) {
    for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()));
        Frame f(screen, true);
        openSetupAtScreenSize(f);
        ASSERT_TRUE(shown(f, "pnlOptions"));
        click(f.find("Label781"));
        QWidget* tools = f.find("pcpnl");
        ASSERT_TRUE(shown(f, "pcpnl"));
        EXPECT_TRUE(shown(f, "pnlOptions")) << "the setup screen stays under it";
        const QPoint middle = tools->mapTo(f.window.get(), tools->rect().center());
        QWidget* hit = f.window->childAt(middle);
        EXPECT_TRUE(hit == tools || tools->isAncestorOf(hit))
            << (hit ? hit->objectName().toStdString() : "nothing");
        const QRect inWindow(tools->mapTo(f.window.get(), QPoint(0, 0)), tools->size());
        EXPECT_TRUE(f.window->rect().contains(inWindow));
        for (QWidget* w : tools->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(tools))
                continue;
            const bool caption = qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w) ||
                                 (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->wordWrap());
            if (!caption)
                continue;
            const std::string name = w->objectName().toStdString();
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
            const QRect r(w->mapTo(tools, QPoint(0, 0)), w->size());
            EXPECT_TRUE(tools->rect().contains(r)) << name;
        }
        if (screen.width() == 1920)
            f.saveScreen("pc-tools-over-setup-1920");
        else
            f.saveScreen("pc-tools-over-setup");
    }
}

// The setup screen's heading and its check boxes' squares grow with the screen as its other
// text does: at 2560 x 1440 the heading fills its bar as it does at 1024 x 768.
TEST_F(SetupPanelTest, TheHeadingAndTheSquaresScaleWithTheScreen) {
    double share = 0;
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(std::to_string(screen.width()));
        Frame f(screen, true);
        openSetupAtScreenSize(f);
        ASSERT_TRUE(shown(f, "pnlOptions"));
        auto* heading = f.find<QLabel>("lblOptionsTitle");
        const double filled = QFontInfo(heading->font()).pixelSize() / double(heading->height());
        if (share > 0) {
            EXPECT_NEAR(filled, share, 0.05);
        }
        share = filled;
        auto* box = f.find<QCheckBox>("classicinoutcheckbox");
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        EXPECT_NEAR(square.height(), 13 * f.window->screenScale(), 1.5);
    }
}

// The library folder and the week's file show whole, however long their paths: a long path
// breaks after its separators onto the second line and, longer still, takes a smaller size;
// no part of it runs past its box or under "Browse".
TEST_F(SetupPanelTest, TheFoldersPathsShowWholeBesideTheirButtons) {
    const std::string deep = "/home/studio-b-automation/Velmora/Ombrix/KestraneSchdl/PCSched.kst";
    const std::string deeper =
        "/srv/stations/wxyz-fm/studio-b/automation/archive/2026/" +
        std::string("spring-schedules/Velmora/Ombrix/KestraneSchdl/PCSched.kst");
    for (const std::string& path : {deep, deeper}) {
        SCOPED_TRACE(path);
        Frame f(QSize(1024, 768), true);
        f.startUp();
        f.program->setupOptions.schedFilePath = path; // the file the power-up named, set again
        testsupport::showAtScreenSize(*f.window);
        pressSetup(f);
        ASSERT_TRUE(shown(f, "pnlOptions"));
        auto* memo = f.find<platform::PathLabel>("schedpathmemo");
        EXPECT_EQ(memo->path().toStdString(), path);
        std::vector<testsupport::Misfit> cut;
        for (const auto& m : testsupport::textsThatDoNotFit(*f.window))
            if (m.control.endsWith("schedpathmemo") || m.control.endsWith("audiofiledirmemo"))
                cut.push_back(m);
        EXPECT_TRUE(cut.empty()) << testsupport::describe(cut.front());
        const QRect browse = f.find("pnlKN4SchedPath")->geometry();
        EXPECT_LT(memo->geometry().right(), browse.left());
    }
}

// The setup screen's library folder and library size answer a click: the folder with its
// length, and the number of files the folder named in "Path to Library.txt" holds now.
// "Software Revisions" opens the revisions centred on the page; their "X" puts them away.
TEST_F(SetupPanelTest, TheLibraryPathSizeAndRevisionsAnswerAClick) {
    Frame f(QSize(1024, 768), false);
    openSetupAtScreenSize(f);
    ASSERT_TRUE(shown(f, "pnlOptions"));
    const fs::path library = f.temp.dataRoot() / "Library";
    testsupport::TempDataRoot::writeFile(
        f.temp.dataRoot() / "KestraneSetup" / "Path to Library.txt", library.string() + "\r\n");
    const std::size_t files = platform::listRegularFiles(library).size();
    ASSERT_GE(files, 3u);

    auto* size = f.find<QLabel>("Label662");
    EXPECT_TRUE(size->text().startsWith("Library size = ")) << size->text().toStdString();
    f.dialogs.shown.clear();
    click(size);
    ASSERT_EQ(f.dialogs.shown.size(), 1u) << "the size label answers the click";
    EXPECT_EQ(f.dialogs.shown[0].text,
              "The number of audio files in the Library = " + std::to_string(files));

    const std::string folder = f.program->setupOptions.libraryDir;
    f.dialogs.shown.clear();
    click(f.find("audiofiledirmemo"));
    ASSERT_EQ(f.dialogs.shown.size(), 1u) << "the folder answers the click";
    EXPECT_EQ(f.dialogs.shown[0].text,
              "Path to Audio Directory: " + folder +
                  "\n\rLength of Path: " + std::to_string(platform::utf8Length(folder)) + "\n\r");

    auto* revisions = f.find("revpnl");
    EXPECT_FALSE(revisions->isVisible());
    click(f.find("Label320"));
    ASSERT_TRUE(revisions->isVisible());
    QWidget* page = f.find("pnlOptions");
    EXPECT_TRUE(page->rect().contains(revisions->geometry()));
    EXPECT_LE((revisions->geometry().center() - page->rect().center()).manhattanLength(), 2);
    for (const auto& m : testsupport::textsThatDoNotFit(*f.window))
        EXPECT_FALSE(m.control.contains("revpnl") || m.control.endsWith("Label662") ||
                     m.control.endsWith("Label320"))
            << testsupport::describe(m);
    f.saveScreen("TfrmKestrane-setup-software-revisions");
    click(f.find("Image174"));
    EXPECT_FALSE(revisions->isVisible());
    EXPECT_TRUE(shown(f, "pnlOptions"));
}

} // namespace
