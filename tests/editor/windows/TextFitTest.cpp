// Every text of the editor's screens fits where it is drawn, at the three screen sizes the
// stations use (the window takes the size the program gives it on each): each mode and pop-up
// panel is opened as the operator opens it, and every label and button it shows is laid out with
// its own font against the part of it that shows.

#include "editor/EditorFrame.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editortextfittest {

using testsupport::Halvex;

namespace {

struct Screen {
    const char* name;
    const char* menuItem; // chosen from the menu bar to show it (none: the editor as it opens)
    std::function<void(Halvex&)> then = {};
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"edit", nullptr},
        {"edit with a file", nullptr,
         [](Halvex& h) {
             ASSERT_FALSE(h.openTone("a tone of three seconds.wav", {.seconds = 3.0}).empty());
         }},
        {"splice", "Splice1"},
        {"mix", "Mix1"},
        {"edit again", "Edit1"},
        {"mass convert", "MassConvert1"},
        {"mass convert log", nullptr,
         [](Halvex& h) { testsupport::click(h.find<QPushButton>("viewlogbtn")); }},
        {"mass convert folder chooser", nullptr,
         [](Halvex& h) {
             testsupport::click(h.find<QPushButton>("closelogbtn"));
             testsupport::click(h.find<QPushButton>("changedirbtn"));
         }},
        {"library", "Library1",
         [](Halvex& h) { testsupport::click(h.find<QPushButton>("choosercancel")); }},
        {"help", "Help1"},
        {"port panel", "SelectComport1"},
    };
    return list;
}

} // namespace

TEST(EditorTextFit, EveryTextOfTheEditorFitsAtTheThreeScreenSizes) {
    testsupport::MisfitReport report;
    for (const QSize size : testsupport::kStationScreens) {
        Halvex h(false, size);
        h.clickFlashAway();
        for (const Screen& s : screens()) {
            if (s.menuItem) {
                ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, s.menuItem)) << s.name;
            }
            if (s.then)
                s.then(h);
            testsupport::checkShownWindows(size, "halvex", s.name, report);
        }
    }
    EXPECT_EQ(report.text(), "");
}

} // namespace editortextfittest
