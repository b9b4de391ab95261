// The Library Manager's music category panels over the station the builder makes: the song card
// panel typed into and clicked, the category reports, and the clock panel, which only a forced
// music-scheduling switch brings up (for its picture); driven by object name, pictures under
// build/screens/.

#include "main/librarymanager/windows/MusicCategoryPanels.h"
#include "main/shell/StationProgram.h"
#include "platform/Files.h"
#include "tests/support/Screens.h"
#include "tests/support/StationOnSimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace kestrane;
using namespace kestrane::librarymanager;
using testsupport::findNamed;
namespace fs = std::filesystem;

// The station with a frame standing for the Library Manager's window.
struct MusicStation : testsupport::StationOnSimulatedPc {
    MusicStation() : StationOnSimulatedPc(3000) {
        frame.setObjectName("Tmusicform");
        frame.setWindowTitle("Library Manager");
        frame.resize(800, 600);
    }
    QWidget frame;
};

// Qt needs the application object before the first widget. The fixture holds it, so it exists
// before a test body builds its MusicStation, whose frame is a widget, and is destroyed after it.
class MusicCategoryPanels : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

TEST_F(MusicCategoryPanels, SongCardTypedClickedAndAssigned) {
    MusicStation s;
    // The panel is a child of the frame but lives on the stack. It is declared after the station
    // so that it is destroyed first and leaves its parent; otherwise the frame would delete it as
    // well.
    SongCardWidget panel(*s.program.songCardPanel, *s.program.libraryManager, &s.frame);
    EXPECT_FALSE(panel.isVisible());
    // "Gold" is the sixth name and so lands on figure 0, as checked below.
    s.program.songCardPanel->open("03-MB",
                                  {"D", "E", "F", "G", "H", "Gold", "Oldies", "", "Recurrent"});
    // Qt calls a child visible only when its window is shown, so open() alone would not be enough
    // for the next check.
    s.frame.show();
    EXPECT_TRUE(panel.isVisible());

    auto* catbox = findNamed<QLineEdit>(panel, "catbox");
    EXPECT_EQ(catbox->text(), "03");
    testsupport::typeInto(catbox, "99K1");
    // The filtered text is written back into the box, so the widget and the panel behind it agree.
    EXPECT_EQ(catbox->text(), "9K1");
    EXPECT_EQ(s.program.songCardPanel->categoryBox(), "9K1");
    // Three codes leave four lists: gender to texture.
    EXPECT_FALSE(findNamed<QListWidget>(panel, "moodlist")->isEnabled());
    EXPECT_TRUE(findNamed<QListWidget>(panel, "texturelist")->isEnabled());

    // A name of the letter list adds its code; the figure list holds lines 6 onward.
    auto* letters = findNamed<QListWidget>(panel, "ListBox14");
    auto* figures = findNamed<QListWidget>(panel, "ListBox13");
    EXPECT_EQ(figures->item(0)->text(), "0  Gold");
    EXPECT_EQ(letters->item(0)->text(), "I       ");
    EXPECT_EQ(letters->count(), 15);
    // Without L and M the list starts I, J, K, N, O, so row 4 is "O".
    testsupport::clickLine(letters, 4); // "O"
    EXPECT_EQ(s.program.songCardPanel->categoryBox(), "9K1O");

    // Four codes would leave only three lists, but adding by click does not recount, so the
    // texture list is still enabled. Row 4 gives the "4", and "MB" is still there from the card
    // the panel was opened with.
    testsupport::clickLine(findNamed<QListWidget>(panel, "texturelist"), 4);
    testsupport::click(findNamed<QPushButton>(panel, "Panel31"));
    EXPECT_EQ(s.program.libraryManager->boxes.songCard, "9K1O-MB4");
    EXPECT_TRUE(testsupport::saveScreen(s.frame, "songcardpnl"));

    // Renaming: "Texture 3 (2)" to "Warm/Soft".
    testsupport::click(findNamed<QPushButton>(panel, "texturelblrename"));
    EXPECT_TRUE(findNamed<QWidget>(panel, "renamepnl")->isVisible());
    // The card cannot be assigned while renaming is open; closing it enables the button again.
    EXPECT_FALSE(findNamed<QPushButton>(panel, "Panel31")->isEnabled());
    // While renaming, a click on a list line picks the item to rename and loads its name into the
    // box.
    testsupport::clickLine(findNamed<QListWidget>(panel, "texturelist"), 2);
    auto* renameBox = findNamed<QLineEdit>(panel, "renamebox");
    EXPECT_EQ(renameBox->text(), "Texture 3");
    testsupport::typeInto(renameBox, "Warm/Soft");
    testsupport::click(findNamed<QPushButton>(panel, "renamebtn"));
    EXPECT_EQ(findNamed<QListWidget>(panel, "texturelist")->item(2)->text(), "WarmSoft (2)");
    EXPECT_TRUE(fs::exists(s.setup("Texture names.txt")));
    EXPECT_TRUE(testsupport::saveScreen(s.frame, "songcardpnl-rename"));
    testsupport::click(findNamed<QPushButton>(panel, "renameclose"));
    EXPECT_TRUE(findNamed<QPushButton>(panel, "Panel31")->isEnabled());
}

TEST_F(MusicCategoryPanels, ReportsPanelShowsTheAverageLengths) {
    MusicStation s;
    CategoryReportsWidget panel(*s.program.categoryReports, &s.frame);
    s.frame.show();
    // The frame is already shown, so it is the panel's own state that keeps it hidden until
    // togglePanel().
    EXPECT_FALSE(panel.isVisible());
    s.program.categoryReports->togglePanel();
    EXPECT_TRUE(panel.isVisible());
    testsupport::click(findNamed<QPushButton>(panel, "avglengthbtn"));
    auto* list = findNamed<QListWidget>(panel, "musiccatlist");
    // The title takes row 0, so two rows mean at least one line of report under it.
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), kAverageSongLengthTitle);
    testsupport::click(findNamed<QPushButton>(panel, "songsbycatbtn"));
    // The second report replaces the first in the same list instead of being added below it.
    EXPECT_EQ(list->item(0)->text(), "LIST OF MUSIC (TYPE M) BY CATEGORY");
    EXPECT_TRUE(testsupport::saveScreen(s.frame, "musiccatpnl"));
    testsupport::click(findNamed<QPushButton>(panel, "musiccatclose"));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MusicCategoryPanels, ClockPanelEditsAndSavesAClock) {
    MusicStation s;
    auto& clocks = *s.program.formatClocks;
    FormatClocksWidget panel(clocks, *s.program.libraryManager, &s.frame);
    s.frame.show();
    // The panel follows the switch on a tick, so each change of the setting needs a tick() before
    // it is checked.
    clocks.tick();
    EXPECT_FALSE(panel.isVisible()) << "the switch is off: the editor stays closed";

    // Forced on only to take the panel's picture and drive its buttons.
    clocks.settings.musicScheduling = true;
    clocks.tick();
    panel.show();
    testsupport::clickLine(findNamed<QListWidget>(panel, "clocklist"), 1); // clock B
    testsupport::click(findNamed<QPushButton>(panel, "clockdefaultbtn"));
    EXPECT_EQ(findNamed<QLineEdit>(panel, "clocknamebox")->text(), "Clock B");
    auto* picker = findNamed<QListWidget>(panel, "catpickerlist");
    // Picker row n holds category n + 1, so row 6 is category 07, which the add button puts at the
    // end.
    testsupport::clickLine(picker, 6);
    testsupport::click(findNamed<QPushButton>(panel, "clockaddbtn"));
    testsupport::clickLine(findNamed<QListWidget>(panel, "clockcatlist"), 0);
    testsupport::clickLine(picker, 11);
    testsupport::click(findNamed<QPushButton>(panel, "clockinsertbtn"));
    // Categories 01 to 03 come from the default button; the 07 was added behind them and the 12
    // inserted before them.
    EXPECT_EQ(clocks.boxes.categories,
              (std::vector<std::string>{"12) Category 12", "01) Category 01", "02) Category 02",
                                        "03) Category 03", "07) Category 07"}));
    auto* name = findNamed<QLineEdit>(panel, "clocknamebox");
    testsupport::typeInto(name, "DRIVE TIME");
    testsupport::click(findNamed<QPushButton>(panel, "clocksavebtn"));
    const auto lines = platform::readTextLines(s.setup("ClockB"));
    ASSERT_TRUE(lines);
    // The typed name is the first line of the file, while the file name keeps the clock's letter.
    EXPECT_EQ(lines->front(), "DRIVE TIME");
    EXPECT_EQ(lines->size(), 12u);
    EXPECT_TRUE(testsupport::saveScreen(s.frame, "clockpnl"));

    // Switching off closes a panel that is open, not just one that was never shown.
    clocks.settings.musicScheduling = false;
    clocks.tick();
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
