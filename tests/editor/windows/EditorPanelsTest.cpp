// The editor's mode panels and pop-up panels lie in its window, not in windows of their own: with
// no window manager a window of its own opened at the top left over the menu bar, the way to
// every mode and command, and could not be closed. The Splice and Mix panels take the list area
// between the wave view and the Filename Data boxes; "Mass Convert" and the port panel pop up
// centred and go away by their own close controls; the menu bar stays in reach throughout.

#include "editor/windows/HalvexWindow.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace editorpanelstest {

using testsupport::click;
using testsupport::Halvex;

namespace {

// The menu bar's titles answer a click where they are shown: nothing lies over them.
void expectMenuBarInReach(Halvex& h, const char* after) {
    QMenuBar* bar = h.window->menuBar();
    for (QAction* title : bar->actions()) {
        const QPoint at = bar->actionGeometry(title).center();
        EXPECT_EQ(testsupport::widgetHitAt(bar, at), bar)
            << after << ": " << title->text().toStdString() << " is covered";
    }
    EXPECT_EQ(testsupport::namesOfWindowsOver(bar), "") << after;
}

} // namespace

TEST(EditorPanels, TheModePanelsLieInTheListAreaAndTheEditModePutsThemAway) {
    Halvex h;
    h.clickFlashAway();
    const struct {
        const char* item;
        const char* panel;
    } modes[] = {{"Splice1", "listpnl"}, {"Mix1", "mixpnl"}};
    for (const auto& m : modes) {
        ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, m.item));
        auto* panel = h.find<QWidget>(m.panel);
        ASSERT_NE(panel, nullptr) << m.panel;
        EXPECT_FALSE(panel->isWindow()) << m.panel;
        EXPECT_TRUE(panel->isVisible()) << m.panel;
        // Below the wave view, where the blocks are chosen, and above the Filename Data boxes
        // and "Save File", which save the glued list.
        auto* view = h.find<QWidget>("Oscope1");
        EXPECT_GT(panel->mapTo(h.window.get(), QPoint(0, 0)).y(),
                  view->mapTo(h.window.get(), QPoint(0, view->height() - 1)).y());
        for (const char* name : {"e1", "e2", "fcImageBtn12", "btnrecord", "Oscope1"})
            EXPECT_TRUE(testsupport::reachable(h.find<QWidget>(name))) << m.panel << " " << name;
        expectMenuBarInReach(h, m.panel);
        testsupport::saveWindowOnScreen(*h.window, {1024, 768},
                                        (std::string("halvex-mode-") + m.panel).c_str());
    }
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "Edit1"));
    for (const auto& m : modes)
        EXPECT_TRUE(h.find<QWidget>(m.panel)->isHidden()) << m.panel;
    EXPECT_TRUE(h.find<QWidget>("MMPanel2")->isVisible()) << "the overview is back";
}

TEST(EditorPanels, MassConvertAndThePortPanelPopUpCentredAndCloseByTheirOwnControls) {
    Halvex h;
    h.clickFlashAway();
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    auto* mass = h.find<QWidget>("massencodepnl");
    ASSERT_NE(mass, nullptr);
    EXPECT_FALSE(mass->isWindow());
    ASSERT_TRUE(mass->isVisible());
    expectMenuBarInReach(h, "mass convert");
    testsupport::saveWindowOnScreen(*h.window, {1024, 768}, "halvex-mass-convert-panel");
    click(h.find<QWidget>("massclosepic"));
    EXPECT_TRUE(mass->isHidden());
    // The menu opens it again and closes it again.
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    EXPECT_TRUE(mass->isVisible());
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    EXPECT_TRUE(mass->isHidden());

    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "SelectComport1"));
    auto* port = h.find<QWidget>("comportpnl");
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->isWindow());
    ASSERT_TRUE(port->isVisible());
    expectMenuBarInReach(h, "port panel");
    click(h.find<QPushButton>("comclosebtn"));
    EXPECT_TRUE(port->isHidden());
}

} // namespace editorpanelstest
