// The setup screen, its password panel, the menu, the search keyboard and the mass rename on
// the running station, driven by object name as an operator drives them, and pictured for a
// person to look at.

#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

using Frame = testsupport::MainWindowFrame;

class SetupWindows : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

bool visible(Frame& f, const char* name) {
    return f.find(name)->isVisibleTo(f.window.get());
}

// A check box clicked where the operator clicks it: on its box, at the left of its wide row.
void clickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    testsupport::clickAt(
        box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

TEST_F(SetupWindows, MenuSetupPasswordSearchAndMassRenameAsAnOperatorUsesThem) {
    // The console test defeated: not a PC-only station, so the setup screen keeps "Enable Air
    // Test".
    Frame f(QSize(1024, 768), true, {}, {"Defeat Zevra console mode.txt"});
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    auto& p = *f.program;
    const fs::path setup = f.temp.dataRoot() / "KestraneSetup";

    // A new station starts with the manual's help panel over the list: closed first.
    Frame::click(f.find("lblHelp"));
    // The menu with SETUP, HELP and LIBRARY usable.
    Frame::click(f.find("Label297"));
    ASSERT_TRUE(visible(f, "MAINMENUPNL"));
    for (const char* name : {"setuppnlbtn", "helppnlbtn", "exitpnlbtn"})
        EXPECT_TRUE(f.find(name)->isEnabled()) << name;
    f.saveScreen("menu");

    // No password: SETUP opens the setup screen at once.
    Frame::click(f.find("setuppnlbtn"));
    ASSERT_TRUE(visible(f, "pnlOptions"));
    EXPECT_FALSE(visible(f, "MAINMENUPNL"));
    clickCheckBox(f.find<QCheckBox>("CheckBox5"));
    EXPECT_TRUE(fs::exists(setup / "AirProtect"));
    EXPECT_TRUE(p.engine->settings.airProtect);
    f.saveScreen("setup");

    // A password typed into the box and the screen closed: the lock is set, as a hash.
    auto* box = f.find<QLineEdit>("enterpasswordbox");
    testsupport::typeInto(box, "Studio7");
    Frame::click(f.find("Image18"));
    EXPECT_FALSE(visible(f, "pnlOptions"));
    const std::string stored = platform::readFile(setup / "Setup Password").value_or("");
    EXPECT_EQ(stored.find("Studio7"), std::string::npos);
    EXPECT_EQ(stored.find("STUDIO7"), std::string::npos);
    EXPECT_TRUE(p.setupOptions.setupPassword.matches("studio7"));

    // SETUP now asks for the password; a wrong one by Enter keeps the panel open.
    Frame::click(f.find("Label297"));
    Frame::click(f.find("setuppnlbtn"));
    ASSERT_TRUE(visible(f, "passwordpnl"));
    f.saveScreen("password-panel");
    auto* typed = f.find<QLineEdit>("passwordbox");
    testsupport::typeInto(typed, "wrong");
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(typed, &enter);
    EXPECT_TRUE(f.dialogs.sawText("Incorrect password. Please enter the password again"));
    EXPECT_TRUE(visible(f, "passwordpnl"));
    testsupport::typeInto(typed, "STUDIO7");
    Frame::click(f.find("Image28"));
    EXPECT_TRUE(visible(f, "pnlOptions"));
    EXPECT_TRUE(f.find<QLineEdit>("enterpasswordbox")->text().isEmpty())
        << "the password is never shown";
    Frame::click(f.find("Image18"));
    EXPECT_TRUE(p.setupOptions.setupPassword.matches("studio7")) << "untouched: the lock stays";

    // With "Keyboard search" (always on after a setup load) the sort TIME opens the keyboard
    // search panel in the bottom strip; the on-screen keys take its place when it is off:
    // 0 2, then 7 refused at the tens of seconds, 0. TIME is on the sort menu, which the
    // directory's indicator under the list opens.
    const auto sortMenu = [&f] {
        if (f.program->cartWall->rightPanelView() != kestrane::playback::RightView::Directory)
            Frame::click(f.find("D1PNLBTN"));
        if (!visible(f, "rightmenupnl"))
            Frame::click(f.find("pnlJinglesInd"));
        ASSERT_TRUE(visible(f, "rightmenupnl"));
    };
    sortMenu();
    Frame::click(f.find("pnlTimeSearch"));
    ASSERT_TRUE(visible(f, "pnlKeyboard"));
    EXPECT_FALSE(visible(f, "pnlKeyboardSearch"));
    p.cartWall->settings.keyboardSearch = false;
    sortMenu();
    Frame::click(f.find("pnlTimeSearch"));
    ASSERT_TRUE(visible(f, "pnlKeyboardSearch"));
    EXPECT_FALSE(visible(f, "pnlKeyboard"));
    for (const char* key : {"lbl0", "lbl2", "lbl7", "lbl0"})
        Frame::click(f.find(key));
    EXPECT_EQ(p.views->runTimeFigures, (std::array<std::string, 4>{"0", "2", "0", "0"}));
    EXPECT_EQ(f.find<QLabel>("lblRunTime3")->text(), "0");
    f.saveScreen("search-time");

    // LIBRARY: the Library Manager; its naming view opens the mass rename panel, in which the
    // library's files are listed.
    Frame::click(f.find("Label297"));
    Frame::click(f.find("exitpnlbtn"));
    EXPECT_EQ(p.setupScreen->currentScreen(), "Library");
    EXPECT_FALSE(fs::exists(setup / "Opening Ombrix.txt"));
    QWidget* manager = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Tmusicform")
            manager = w;
    ASSERT_NE(manager, nullptr);
    // The mass rename's panel lies in the library window.
    QWidget* library = manager->findChild<QWidget*>("massrenamepnl");
    EXPECT_TRUE(manager->isVisible());
    testsupport::click(manager->findChild<QPushButton*>("SpeedButton29"));
    testsupport::click(manager->findChild<QPushButton*>("massrenamebtn"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    // "Add Library" asks first whether to add the library list's files.
    f.dialogs.answers.push_back(true);
    testsupport::click(library->findChild<QPushButton*>("addlibrarybtn"));
    EXPECT_GT(library->findChild<QListWidget*>("massrenamelistbox")->count(), 0);
    testsupport::typeInto(library->findChild<QLineEdit*>("typebox"), "S");
    Frame::saveWindow(*manager, "mass-rename");
    library->hide();
    manager->hide();
}

} // namespace
