// The operating modes as the windows of a started station show them: the PC-only set-up a PC
// without the interface unit's codecs gets at start, and the about window's affinity label.

#include "main/automation/AutomationEngine.h"
#include "main/shell/ModeSwitches.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kestrane;
using testsupport::StationScenario;

namespace {

class ModesWindow : public testsupport::WindowsOnScenario {
public:
    explicit ModesWindow(StationScenario::Options o) : WindowsOnScenario(std::move(o)) {
        s.addCart({"100"});
        s.scanLibrary();
        hangWindows();
    }
    QWidget* find(const char* name) const { return testsupport::findNamed(*window, name); }
    bool shown(const char* name) const { return !find(name)->isHidden(); }
    // A top-level window of the program by its object name.
    static QWidget* topLevel(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
};

class ModesWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// Without the unit's codecs the start sets the PC up to work alone: the delays of a PC without
// console, and the setup screen without the controls that need the hardware. With the unit, or
// with the marker that defeats the console test, the station keeps them.
TEST_F(ModesWindowTest, ThePcOnlySetUpFollowsTheCodecsFoundAtStart) {
    struct Case {
        bool unit;
        bool defeatMarker;
        bool pcOnly;
    };
    for (const Case& c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::string(c.unit ? "with the unit" : "without the unit") +
                     (c.defeatMarker ? ", console test defeated" : ""));
        StationScenario::Options o;
        o.unit = c.unit;
        if (c.defeatMarker)
            o.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
        ModesWindow w(o);
        const auto& values = w.s.program->modes->values();
        EXPECT_EQ(values.modePCOnly, c.pcOnly);
        if (c.pcOnly) {
            EXPECT_EQ(values.playShortAgain, 100);
            EXPECT_EQ(values.playStopTime, -10);
            EXPECT_EQ(w.s.program->engine->settings.playShortAgain, 100);
            EXPECT_EQ(w.s.program->engine->settings.playStopTime, -10);
        }
        EXPECT_EQ(static_cast<QLabel*>(w.find("lblOptionsTitle"))->text() == "Ombrix PC Setup",
                  c.pcOnly);
        for (const char* name : {"CheckBox1", "CheckBox2", "eventsbtnpnl", "namelistbox"})
            EXPECT_EQ(w.shown(name), !c.pcOnly) << name;
    }
}

// "Affinity.txt" is applied as the windows are made and the about window says so: in white
// with the mask on a PC of several processors, in grey on one (the file then only read).
TEST_F(ModesWindowTest, TheAboutWindowShowsTheAffinityApplied) {
    StationScenario::Options o;
    o.setupFiles = {{"Affinity.txt", "3\r\n"}};
    ModesWindow w(o);
    QWidget* about = ModesWindow::topLevel("TfrmAbout");
    ASSERT_NE(about, nullptr);
    auto* label = about->findChild<QLabel*>("Label6");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Multi-processor: Affinity set to processor 3");
    EXPECT_NE(label->styleSheet().indexOf("#FFFFFF"), -1) << "white";
}

} // namespace
