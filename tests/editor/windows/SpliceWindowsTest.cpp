/*
 * Drives the splice panel, the cue switcher and the silence box through the window's own menus,
 * buttons and text boxes, then checks what the widgets show, what the program object holds and
 * what lands in the folders. The splice test is one sequence: each step works on the blocks the
 * step before left, so its order matters. The switcher test puts a pseudo terminal in place of the
 * serial unit, reading the commands sent and writing the replies. Widgets that change on a timed
 * step are looked at only after the fixture's clock has been advanced.
 */
#include "editor/windows/CueSwitcherPanel.h"
#include "editor/windows/SplicePanel.h"

#include "common/PcmFrameReader.h"
#include "editor/EditorTexts.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/Screens.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::Halvex;

// A failed menu choice in open() is recorded but does not stop it, and findChild gives null when
// no panel of that name and type exists, so the caller has to test the pointer before using it.
struct Splice : Halvex {
    halvex::SplicePanel* open() {
        EXPECT_TRUE(testsupport::chooseMenuItem(*window, "Splice1"));
        QApplication::processEvents();
        return window->findChild<halvex::SplicePanel*>("listpnl");
    }
    // Opens a tone of `seconds` in the editor.
    void edit(const std::string& name, double seconds) {
        // ASSERT leaves only this helper, not the test that called it: after a failed load the
        // test goes on and fails again further down. The 44100 is the rate the frame sums of the
        // splice test count on.
        ASSERT_FALSE(openTone(name, {seconds, 44100, 2, 16, 440.0, 0.5}).empty());
    }
    fs::path mix() const { return program->frame().paths().mix; }
    template <typename T> T* in(QWidget* panel, const char* name) {
        return panel->findChild<T*>(name);
    }
};

TEST(SpliceWindows, BlocksAreSavedMovedAndGluedFromThePanel) {
    Splice h;
    auto* panel = h.open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(h.window->windowTitle().toStdString(), " Halvex-pro  (Splice mode)");

    // Block 1 from the "Save Block to List" button, block 2 by a right-button release on it.
    h.edit("Intro Take One.wav", 2.0);
    // The answer is queued before the click, since the click itself runs the save and takes the
    // file name from the scripted dialog.
    h.dialogs.saveFiles = {(h.mix() / "Intro Take One.wav").string()};
    testsupport::click(h.in<QPushButton>(panel, "Panel31"));
    h.edit("second.wav", 1.5);
    // This name has no extension on purpose: the block is read back below as "Outro.wav", so the
    // save has to add it.
    h.dialogs.saveFiles = {(h.mix() / "Outro").string()};
    testsupport::clickAt(h.in<QPushButton>(panel, "b2"), QPoint(5, 5), Qt::RightButton);
    // A button shows the file name without its extension and cut to ten characters: "Intro Take
    // One" becomes "Intro Take", while "Outro" is short enough to stay whole. The list box shows
    // the full file name instead.
    EXPECT_EQ(h.in<QPushButton>(panel, "b1")->text(), "Intro Take");
    EXPECT_EQ(h.in<QPushButton>(panel, "b2")->text(), "Outro");
    // The blocks hold the selections, the sound of each file (a trim's few silent frames off).
    common::PcmWaveInfo first, second;
    ASSERT_TRUE(common::readWaveHeader(h.mix() / "Intro Take One.wav", first, nullptr));
    ASSERT_TRUE(common::readWaveHeader(h.mix() / "Outro.wav", second, nullptr));
    // Two seconds and one and a half make 3.5 * 44100 = 154350 frames; the 100 allowed are a
    // little over 2 ms for both blocks together.
    EXPECT_NEAR(static_cast<double>(first.frames() + second.frames()), 3.5 * 44100, 100);
    // Each block is cut to whole milliseconds before the sum is cut to tenths, and the expected
    // text must round in the same order. Full blocks give 2000 + 1500 = 3500 ms, or 35 tenths; a
    // first block of 88190 frames gives 1999 ms, and the total drops to 34.
    EXPECT_EQ(h.in<QLabel>(panel, "Panel11")->text().toStdString(),
              halvex::tenthstoruntime(static_cast<std::int32_t>(
                  (first.frames() * 1000 / 44100 + second.frames() * 1000 / 44100) / 100)));
    EXPECT_EQ(h.in<QListWidget>(panel, "ListBox3")->item(2)->text(), "     ");

    // The selected block shows red on the display step, the other filled one yellow.
    testsupport::click(h.in<QPushButton>(panel, "b2"));
    h.clock.advance(200);
    // Only the colour's figures are searched for, so the rest of the style sheet can change
    // without breaking the test.
    EXPECT_NE(h.in<QPushButton>(panel, "b2")->styleSheet().indexOf("255,0,0"), -1);
    EXPECT_NE(h.in<QPushButton>(panel, "b1")->styleSheet().indexOf("255,255,0"), -1);

    // Move block 2 to the top through the list's first line.
    testsupport::click(h.in<QPushButton>(panel, "Panel32"));
    // The "Panel32" click only starts the move of the selected block; the line clicked next is
    // where it goes. With two blocks the outcome is the same for an insert and a swap, so this
    // test does not tell them apart.
    auto* list = h.in<QListWidget>(panel, "ListBox3");
    testsupport::clickLine(list, 0);
    EXPECT_EQ(list->item(0)->text(), "Outro.wav");
    EXPECT_EQ(list->item(1)->text(), "Intro Take One.wav");

    // The selection travels with the moved block: red was on b2 before and is expected on b1 now,
    // again after a display step.
    h.clock.advance(100);
    EXPECT_NE(h.in<QPushButton>(panel, "b1")->styleSheet().indexOf("255,0,0"), -1);
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-splice"));

    // Gluing writes the blocks in list order to one temp file and opens it in the editor.
    testsupport::click(h.in<QPushButton>(panel, "Panel33"));
    const fs::path glued = h.program->frame().paths().temp / "TempSplice.wav";
    EXPECT_EQ(h.program->editor().currentFile(), glued);
    EXPECT_TRUE(h.dialogs.sawText(halvex::SpliceBlocks::kTempMixShown));
    EXPECT_FALSE(h.in<QWidget>(panel, "savemixpnl")->isVisible());
    // The view's frame count is read only once the editor has settled. It must equal the sum
    // exactly, with no tolerance: gluing may neither drop nor add a frame.
    ASSERT_TRUE(h.settled());
    EXPECT_EQ(h.program->editor().view().totalFrames(), first.frames() + second.frames());

    // Back in Edit mode the panel goes and the caption says so.
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "Edit1"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(h.window->windowTitle().toStdString(), " Halvex-pro  (Edit mode)");
    h.window->close();
    const auto lines =
        platform::readTextLines(h.program->frame().paths().setup / "TempMix.txt").value();
    // Ten lines for two filled blocks: the empty places are written too, so a line's position
    // tells which block it belongs to. The order is the one after the move.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], (h.mix() / "Outro.wav").string());
}

TEST(SpliceWindows, TheCueSwitcherSendsInputsAndKeepsOneIdentityBox) {
    testsupport::PseudoTerminal unit;
    Halvex h;
    // Maps port 4 to the pseudo terminal's device. This has to be in place before "4" is entered
    // in the port panel below, since that is what opens the port.
    platform::Registry(h.root.systemDrive() / "Velmora" / "registry.ini")
        .setSerialPortDevice(4, unit.device());
    auto* lamp = h.find<QPushButton>("comled");
    ASSERT_NE(lamp, nullptr);
    h.clock.advance(100);
    EXPECT_EQ(h.find<QLabel>("comlbl")->text(), "SW: no path"); // no main program was set
    EXPECT_NE(lamp->styleSheet().indexOf("255,0,0"), -1);

    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SelectComport1"));
    auto* portPanel = h.window->findChild<QWidget*>("comportpnl");
    ASSERT_TRUE(portPanel->isVisible());
    testsupport::typeInto(portPanel->findChild<QLineEdit*>("comportbox"), "4");
    testsupport::click(portPanel->findChild<QPushButton*>("comsetbtn"));
    ASSERT_TRUE(h.program->cueSwitcher().isOpen());
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "RecordInput07"));
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "RecordInputOff"));
    // Both commands arrive in one string, input 07 first and then 00 for "off". Taking them also
    // empties the buffer, which is why the next take holds the identity request alone.
    EXPECT_EQ(unit.take(), "!QU 07!!QU 00!");
    testsupport::click(lamp);
    EXPECT_EQ(unit.take(), "!ID!");

    // Two identity replies in a row, with the clock moved between them so that each is handled by
    // itself. The second must replace the text of the box already open, not open another; the
    // input reply after them goes to the label and leaves the box as it is.
    unit.send("ID=Corvex one\n\r");
    h.clock.advance(50);
    unit.send("ID=Corvex two\n\r");
    h.clock.advance(50);
    unit.send("QU=07\n\r");
    h.clock.advance(150);
    QApplication::processEvents();
    // Counting the boxes by name is what catches a second one; looking for a single child would
    // find the first and pass.
    const auto boxes = h.window->findChildren<QMessageBox*>("identitybox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_EQ(boxes[0]->text().toStdString(), "ID=Corvex two\n\r");
    EXPECT_EQ(h.find<QLabel>("comlbl")->text(), "SW: 07");
    EXPECT_NE(lamp->styleSheet().indexOf("0,255,255"), -1);
    EXPECT_EQ(platform::readFirstLine(h.program->frame().paths().setup / "HalvexComPort.txt"), "4");
}

TEST(SpliceWindows, TheSilenceBoxKeepsWholeNumbersAndResetsAnythingElse) {
    Halvex h;
    auto* box = h.find<QLineEdit>("MaskEdit1");
    const fs::path file = h.program->frame().paths().setup / "SilenceLevel.txt";
    testsupport::typeInto(box, "55");
    EXPECT_EQ(platform::readFirstLine(file), "55");
    EXPECT_NE(box->toolTip().indexOf("out of 32767"), -1);
    // Key by key: the box keeps the whole number the first figure makes, and the letter after it
    // resets the box without storing anything.
    testsupport::typeInto(box, "4a");
    EXPECT_EQ(box->text().toStdString(), "40");
    EXPECT_TRUE(h.dialogs.sawText("Please enter a number between 70 and 20"));
    EXPECT_EQ(platform::readFirstLine(file), "4");
}

} // namespace
