// The Library Manager's and the library picker's windows over the station scenario: the main
// menu's LIBRARY shows the manager, whose views, lists, edit panel, preview and music category
// panels the operator clicks by object name; the picker lists, sorts, searches and picks into the
// event manager. Pictures of the views go to build/screens/.

#include "common/CartFileName.h"
#include "main/librarymanager/FormatClocks.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "tests/support/Bytes.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/RichPlainText.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace librarymanagerwindowtest {

using namespace kestrane;
using librarymanager::daypartOfField;
using librarymanager::fieldWithDaypart;
using librarymanager::songCardOfField;
using testsupport::CartSpec;
using testsupport::findNamed;
using testsupport::StationScenario;

namespace {

const QSize kScreen(1280, 1024);

class ManagerOnStation : public testsupport::WindowsOnScenario {
public:
    explicit ManagerOnStation(QSize screen = kScreen, StationScenario::Options options = {})
        : WindowsOnScenario(std::move(options)), screen_(screen) {
        const char* titles[] = {"Morning Light", "Blue River", "Station Jingle", "Apple Pie",
                                "Zero Hour"};
        for (int k = 0; k < 5; ++k) {
            CartSpec c(std::to_string(3001 + k), 12.0 + k);
            c.title = titles[k];
            s.addCart(c);
        }
        s.scanLibrary();
        hangWindows(screen);
    }
    QSize screen() const { return screen_; }
    librarymanager::LibraryManagerWindow& manager() { return *windows->libraryManager(); }
    librarymanager::LibraryPickerWindow& picker() { return *windows->libraryPicker(); }
    template <typename T = QWidget> T* find(const char* name) {
        return findNamed<T>(manager(), name);
    }
    void press(const char* name) { testsupport::click(find<QPushButton>(name)); }
    // The main menu's LIBRARY.
    void enterLibrary() {
        testsupport::chooseFromMainMenu(*window, "exitpnlbtn");
        showManagerAtScreenSize();
    }
    // The recorder screen's LIBRARY: "MENU", then "LIBRARY" on the recorder's own menu.
    void enterLibraryFromRecorder() {
        auto& recorder = *windows->recorder();
        ASSERT_TRUE(recorder.isVisible());
        testsupport::click(findNamed<QPushButton>(recorder, "Label1"));
        testsupport::click(findNamed<QPushButton>(recorder, "libbtn"));
        EXPECT_FALSE(recorder.isVisible());
        showManagerAtScreenSize();
    }
    // The manager, once shown, at the size of the screen it was laid out for. The program
    // maximises it, which on the test platform's smaller screen would cut it.
    void showManagerAtScreenSize() {
        if (manager().isVisible())
            testsupport::placeAsLaidOut(manager(), screen_);
    }

private:
    QSize screen_;
};

class LibraryManagerWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

std::string trimmedCart(const QListWidgetItem* item) {
    return platform::trim(item->text().toStdString().substr(0, 10));
}

} // namespace

TEST_F(LibraryManagerWindowTest, ScaledForTheScreenItRunsOn) {
    struct Case {
        QSize screen;
        double scale;
    };
    for (const Case& c :
         {Case{{1280, 1024}, 1.6}, Case{{1920, 1080}, 1.8}, Case{{800, 600}, 1.0}}) {
        StationScenario s;
        auto window = testsupport::laidOutMainWindow(c.screen);
        shell::ProgramWindows windows(*window, *s.program);
        auto& manager = *windows.libraryManager();
        EXPECT_DOUBLE_EQ(manager.scale(), c.scale) << c.screen.width();
        EXPECT_EQ(manager.width(), c.screen.width());
        // The design's library list (784 units wide) is scaled with it.
        EXPECT_EQ(findNamed<QWidget>(manager, "filenamelistbox")->width(),
                  static_cast<int>(784 * c.scale + 0.5));
    }
}

// LIBRARY shows the manager with every cart; the sort, search and a click on a line fill the edit
// panel; the menu's ON AIR hides it again; a close request only asks the program to exit.
TEST_F(LibraryManagerWindowTest, TheLibraryListSortedSearchedAndEdited) {
    ManagerOnStation m;
    EXPECT_FALSE(m.manager().isVisible());
    m.enterLibrary();
    ASSERT_TRUE(m.manager().isVisible());
    auto* list = m.find<QListWidget>("filenamelistbox");
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(trimmedCart(list->item(0)), "3001");

    m.press("sortTitle");
    EXPECT_EQ(trimmedCart(list->item(0)), "3004") << "Apple Pie sorts first";
    auto* search = m.find<QLineEdit>("searchbox");
    testsupport::typeInto(search, "ZER");
    ASSERT_GE(list->currentRow(), 0);
    EXPECT_EQ(trimmedCart(list->currentItem()), "3005");

    m.press("editdatabtn");
    EXPECT_TRUE(m.find("editpnl")->isVisible());
    testsupport::clickLine(list, 1);
    EXPECT_EQ(m.find<QLineEdit>("MaskEdit1")->text().trimmed().toStdString(),
              trimmedCart(list->item(1)));
    EXPECT_EQ(m.find<QLineEdit>("MaskEdit2")->text(), "Blue River");

    // With the edit panel open the preview is the intro-extro editor with its marks.
    m.press("previewbtn");
    EXPECT_TRUE(m.find("previewpnl")->isVisible());
    EXPECT_EQ(m.find<QLabel>("previewtitlelbl")->text(), "Intro-Extro Editor");
    EXPECT_TRUE(m.find("markspnl")->isVisibleTo(m.find("previewpnl")));
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-edit-preview");
    m.press("closepreviewbtn");
    m.press("closeeditbtn");
    EXPECT_FALSE(m.find("editpnl")->isVisible());
    // Without it, the plain audio player without marks.
    m.press("playerbtn");
    EXPECT_TRUE(m.find("previewpnl")->isVisible());
    EXPECT_EQ(m.find<QLabel>("previewtitlelbl")->text(), "Audio Player");
    EXPECT_FALSE(m.find("markspnl")->isVisibleTo(m.find("previewpnl")));
    m.press("playerbtn");
    EXPECT_FALSE(m.find("previewpnl")->isVisible());

    QCloseEvent close;
    QCoreApplication::sendEvent(&m.manager(), &close);
    EXPECT_FALSE(close.isAccepted()) << "the window refuses to close by itself";
    EXPECT_TRUE(m.manager().isVisible());

    // In console mode RECORDER says why and leaves the manager on screen.
    m.s.program->modes->setConsoleMode(true);
    m.press("menubtn");
    EXPECT_TRUE(m.find("menupnl")->isVisible());
    m.press("recordbtn");
    EXPECT_TRUE(m.s.dialogs.sawText(
        "MESSAGE:  Timed Recording requires the Automation option to be active."));
    EXPECT_TRUE(m.manager().isVisible());
    m.s.program->modes->setConsoleMode(false);
    m.press("airbtn");
    EXPECT_FALSE(m.manager().isVisible());
    EXPECT_EQ(m.s.program->setupScreen->currentScreen(), "Air");
}

// The intro-extro editor under the edit panel leaves the library view's row of buttons in reach.
// It shows its read-outs under their captions and the end offset box its 10 seconds. The position
// bar dragged while the cart plays moves the play there; stopped, "Play from Position" plays from
// the bar's place, and "Mark Time to Voice" takes the time heard into the intro box. Pictures at
// 1024 x 768 and 2560 x 1440.
TEST_F(LibraryManagerWindowTest, ThePreviewPlaysFromThePositionBarAndMarksTheTimeHeard) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        ManagerOnStation m(screen);
        m.enterLibrary();
        m.press("editdatabtn");
        testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 1); // Blue River, 13 s
        m.press("previewbtn");
        auto* preview = m.find("previewpnl");
        ASSERT_TRUE(preview->isVisible());
        for (const char* below : {"editdatabtn", "playerbtn", "lastplayedbtn"})
            EXPECT_TRUE(testsupport::reachable(m.find(below))) << below;
        struct Caption {
            const char* name;
            const char* text;
        };
        for (const Caption& c :
             {Caption{"timefromstartlbl", "Time from Start"},
              Caption{"timetoendlbl", "Time to End"}, Caption{"secslbl", "secs"}})
            EXPECT_EQ(m.find<QLabel>(c.name)->text().toStdString(), c.text);
        for (const Caption& c : {Caption{"playpositionbtn", "Play from Position"},
                                 Caption{"markvoicebtn", "Mark Time to Voice"},
                                 Caption{"markeombtn", "Mark EOM Time"}})
            EXPECT_EQ(m.find<QPushButton>(c.name)->text().toStdString(), c.text);
        EXPECT_EQ(m.find<QLineEdit>("endoffsetbox")->text(), "10");

        auto& manager = *m.s.program->libraryManager;
        // The window's own timer shows the read-outs; here each step of the clock is followed
        // by its tick.
        const auto ticked = [&](auto done) {
            return [&m, done] {
                m.manager().tick();
                return done();
            };
        };
        ASSERT_TRUE(
            advanceUntil(m.s, ticked([&] { return manager.readouts().maximum > 0; }), 5000));
        // The bar dragged while it plays: the play goes on from there.
        auto* bar = m.find<QSlider>("positionbar");
        const int dragged = testsupport::slideThrough(bar, 9000);
        EXPECT_NEAR(dragged, 9000, 400);
        ASSERT_TRUE(advanceUntil(
            m.s, ticked([&] { return manager.readouts().position >= dragged; }), 3000));
        testsupport::click(findNamed<QPushButton>(*preview, "stopbtn"));
        m.s.advance(300);
        // Stopped: "Play from Position" plays from the bar's place.
        const int from = testsupport::slideThrough(bar, 4000);
        EXPECT_NEAR(from, 4000, 400);
        m.press("playpositionbtn");
        ASSERT_TRUE(advanceUntil(
            m.s, ticked([&] { return manager.readouts().position >= from + 500; }), 3000));
        EXPECT_LT(manager.readouts().position, from + 3000);
        m.s.advance(100);
        m.manager().tick();
        testsupport::saveWindowOnScreen(m.manager(), screen,
                                        screen.width() == 1024
                                            ? "library-manager-preview-1024x768"
                                            : "library-manager-preview-2560x1440");
        m.press("markvoicebtn");
        const std::string heard = m.find<QLineEdit>("MaskEdit4")->text().toStdString();
        EXPECT_EQ(heard, manager.readouts().elapsed.substr(3, 4)) << heard;
        EXPECT_NE(heard, "00.0");
        testsupport::click(findNamed<QPushButton>(*preview, "stopbtn"));
    }
}

// A station started with the mode file gives the manager its look: titles and buttons in Arial
// (or the desktop's nearest sans font), the menu button flat and red, the preview's EOM labels
// and read-out bevels shown. Without the file none of it.
TEST_F(LibraryManagerWindowTest, TheModeFileGivesTheWindowItsLook) {
    for (const bool modeFile : {true, false}) {
        SCOPED_TRACE(modeFile);
        StationScenario::Options options;
        options.modeFileFound = modeFile;
        ManagerOnStation m(QSize(1024, 768), options);
        m.enterLibrary();
        ASSERT_TRUE(m.manager().isVisible());
        m.press("editdatabtn");
        testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 1);
        m.press("previewbtn");
        ASSERT_TRUE(m.find("previewpnl")->isVisible());

        // Arial asked for, the desktop's nearest sans font where it is missing.
        for (const char* name :
             {"menubtn", "SpeedButton6", "playbtn", "markeombtn", "previewtitlelbl"}) {
            if (!modeFile)
                break;
            const QFont font = m.find(name)->font();
            EXPECT_EQ(font.families().value(0), "Arial") << name;
            const std::string shown = QFontInfo(font).family().toStdString();
            const auto& sans = platform::programFontFamilies();
            EXPECT_NE(std::find(sans.begin(), sans.end(), shown), sans.end()) << name << shown;
        }
        EXPECT_EQ(m.find("menubtn")->styleSheet().contains("#FF0000"), modeFile);
        for (const char* name : {"eomlbl1", "eomlbl2", "Bevel1", "Bevel2"})
            EXPECT_EQ(m.find(name)->isVisible(), modeFile) << name;
        if (modeFile) {
            EXPECT_TRUE(testsupport::reachable(m.find("eomlbl1")));
            EXPECT_TRUE(testsupport::reachable(m.find("markeombtn")));
            // The menu button still opens the menu.
            m.press("menubtn");
            EXPECT_TRUE(m.find("menupnl")->isVisible());
            m.press("menubtn");
            testsupport::saveWindowOnScreen(m.manager(), m.screen(),
                                            "library-manager-mode-look-1024x768");
        }
        testsupport::click(findNamed<QPushButton>(*m.find("previewpnl"), "stopbtn"));
    }
}

// "Audio Player" with no line chosen says what to do first; it opens as the player without the
// marks, over the foot of the list, and closes again by its own button.
TEST_F(LibraryManagerWindowTest, TheAudioPlayerWithNoLineChosenSaysToChooseOne) {
    ManagerOnStation m;
    m.enterLibrary();
    m.s.dialogs.shown.clear();
    m.press("playerbtn");
    ASSERT_EQ(m.s.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.s.dialogs.shown[0].text, "Please select a Line in the List");
    auto* preview = m.find("previewpnl");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(m.find("markspnl")->isVisibleTo(preview));
    EXPECT_LE(preview->height(), m.find("markspnl")->y());
    EXPECT_TRUE(testsupport::reachable(m.find("playerbtn")));
    m.press("playerbtn");
    EXPECT_FALSE(preview->isVisible());
}

// The edit panel's "Cart nos" opens "Used Cart Nos" at the right with the library's cart numbers;
// a number clicked opens its cart; the top-level "Get" and the "Get Cart No." group put the next
// free number of their range into the cart box, and "Save this Assignment" gives the cart that
// number; "Refresh" lists the numbers again; the "Start date:" caption fills its box.
TEST_F(LibraryManagerWindowTest, UsedCartNumbersGiveAndSaveANewNumber) {
    ManagerOnStation m;
    m.enterLibrary();
    m.press("editdatabtn");
    ASSERT_TRUE(m.find("editpnl")->isVisible());
    auto* panel = m.find("usedcartnospnl");
    EXPECT_FALSE(panel->isVisible());
    m.press("cartnosbtn");
    ASSERT_TRUE(panel->isVisible());
    // At the right of the window, clear of the edit panel's cart box.
    EXPECT_GT(panel->x(), m.find("MaskEdit1")->mapTo(m.find("pnlcenter"), QPoint(0, 0)).x() +
                              m.find("MaskEdit1")->width());
    EXPECT_TRUE(testsupport::reachable(m.find("MaskEdit1")));
    auto* numbers = m.find<QListWidget>("usedcartnoslist");
    const auto listed = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < numbers->count(); ++i)
            out.push_back(numbers->item(i)->text().toStdString());
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"3001", "3002", "3003", "3004", "3005"}));

    auto* cartBox = m.find<QLineEdit>("MaskEdit1");
    testsupport::clickLine(numbers, 2);
    EXPECT_EQ(cartBox->text(), "3003");
    EXPECT_EQ(m.find<QLineEdit>("MaskEdit2")->text(), "Station Jingle");

    // The top-level "Get" numbers from the mass rename's boxes: no start given is 1, five
    // figures.
    m.press("getcartnobtn");
    EXPECT_EQ(cartBox->text(), "10000");
    EXPECT_EQ(listed().back(), "10000");

    // The group's own Start and Width: 3 and 4 figures give the first free number from 3000.
    testsupport::typeInto(m.find<QLineEdit>("getstartbox"), "3");
    testsupport::typeInto(m.find<QLineEdit>("getwidthbox"), "4");
    m.press("getcartnogetbtn");
    EXPECT_EQ(cartBox->text(), "3000");
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-used-cart-nos");

    m.press("saveassignmentbtn");
    bool renamed = false;
    for (const auto& entry : std::filesystem::directory_iterator(m.s.libraryFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("3003+")) << name;
        renamed = renamed || name.starts_with("3000+Station Jingle+");
    }
    EXPECT_TRUE(renamed);
    m.press("refreshcartnosbtn");
    EXPECT_EQ(listed(), (std::vector<std::string>{"3000", "3001", "3002", "3004", "3005"}));

    testsupport::click(m.find("fieldlbl9"));
    EXPECT_EQ(m.find<QLineEdit>("MaskEdit9")->text(), "12_31_2004");

    m.press("closeusedcartnosbtn");
    EXPECT_FALSE(panel->isVisible());
}

// A broadcast wave file another station system made carries its cart data in a "cart" chunk:
// the edit panel's "Cart" panel maps it into the boxes and shows every field of the chunk.
TEST_F(LibraryManagerWindowTest, TheCartPanelShowsTheFilesCartChunk) {
    ManagerOnStation m;
    // 3002's file gets a cart chunk right after its format chunk.
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator(m.s.libraryFolder()))
        if (entry.path().filename().string().starts_with("3002+"))
            file = entry.path();
    ASSERT_FALSE(file.empty());
    std::string data(2048, '\0');
    data.replace(0, 4, "0101");
    data.replace(4, 10, "Cart title");
    data.replace(68, 11, "Cart artist");
    data.replace(452, 10, "2004/05/12");
    const std::string wave = testsupport::fileBytes(file);
    ASSERT_EQ(wave.substr(8, 8), "WAVEfmt ");
    const std::size_t fmtEnd = 20 + static_cast<unsigned char>(wave[16]);
    const std::string chunks =
        wave.substr(12, fmtEnd - 12) + testsupport::riffChunk("cart", data) + wave.substr(fmtEnd);
    ASSERT_TRUE(platform::atomicWrite(
        file, "RIFF" + testsupport::le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" +
                  chunks));

    m.enterLibrary();
    m.press("editdatabtn");
    testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 1);
    ASSERT_EQ(m.find<QLineEdit>("MaskEdit1")->text().trimmed(), "3002");
    m.press("tagpnlCart");
    EXPECT_EQ(m.find<QLineEdit>("MaskEdit2")->text(), "Cart title");
    const std::vector<std::string> texts = m.s.dialogs.texts();
    ASSERT_FALSE(texts.empty());
    const std::string& message = texts.back();
    EXPECT_EQ(message.substr(0, 17), "CART CHUNK DATA\n\r");
    EXPECT_NE(message.find("\n\rTitle:        Cart title\n\r"), std::string::npos) << message;
    EXPECT_NE(message.find("\n\rArtist:       Cart artist\n\r"), std::string::npos);
    EXPECT_NE(message.find("\n\rStartdate:    05/12/2004\n\r"), std::string::npos);

    // A file without a chunk: the panel shows no message.
    testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 0);
    const std::size_t before = m.s.dialogs.texts().size();
    m.press("tagpnlCart");
    EXPECT_EQ(m.s.dialogs.texts().size(), before);
}

// The naming view's file-name test decodes the coded name in its box and builds it again: a name
// the library wrote comes back the same; "Restore Default Filename" brings the sample back.
TEST_F(LibraryManagerWindowTest, TheFileNameTestBuildsATypedNameAgain) {
    ManagerOnStation m;
    m.enterLibrary();
    m.press("SpeedButton29");
    auto* panel = m.find("filenametestpnl");
    EXPECT_FALSE(panel->isVisible());
    m.press("filenametestbtn");
    ASSERT_TRUE(panel->isVisible());
    auto* box = m.find<QLineEdit>("filenametestbox");
    auto* rebuilt = m.find<QLineEdit>("testconvertbox");
    const std::string sample(common::kDefaultTestFilename);
    EXPECT_EQ(box->text().toStdString(), sample);
    m.press("testconvertbtn");
    EXPECT_EQ(rebuilt->text().toStdString(), sample);

    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(m.s.libraryFolder()))
        if (entry.path().filename().string().starts_with("3004+"))
            written = entry.path().filename().string();
    ASSERT_FALSE(written.empty());
    testsupport::typeInto(box, QString::fromStdString(written));
    m.press("testconvertbtn");
    EXPECT_EQ(rebuilt->text().toStdString(), written);
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-file-name-test");

    m.press("restorefilenamebtn");
    EXPECT_EQ(box->text().toStdString(), sample);
    m.press("closefilenametestbtn");
    EXPECT_FALSE(panel->isVisible());
}

// Panels opened one over another close one at a time with Escape, the one in front first, each by
// its own close (the edit panel takes its intro-extro editor with it); with none open Escape
// changes nothing.
TEST_F(LibraryManagerWindowTest, EscapeClosesThePanelInFrontFirst) {
    ManagerOnStation m;
    m.enterLibrary();
    testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 1);
    m.press("editdatabtn");
    m.press("previewbtn");
    m.press("tagtextbtn");
    m.press("viewtypesbtn");
    for (const char* shown : {"editpnl", "previewpnl", "tagtextpnl", "reportpnl"})
        ASSERT_TRUE(m.find(shown)->isVisible()) << shown;
    auto* list = m.find("filenamelistbox");
    const auto escape = [&] { testsupport::keyThrough(list, Qt::Key_Escape); };
    escape();
    EXPECT_FALSE(m.find("reportpnl")->isVisible());
    EXPECT_TRUE(m.find("tagtextpnl")->isVisible());
    escape();
    EXPECT_FALSE(m.find("tagtextpnl")->isVisible());
    EXPECT_TRUE(m.find("previewpnl")->isVisible());
    escape();
    EXPECT_FALSE(m.find("previewpnl")->isVisible());
    EXPECT_FALSE(m.s.program->libraryManager->previewOpen());
    EXPECT_TRUE(m.find("editpnl")->isVisible());
    escape();
    EXPECT_FALSE(m.find("editpnl")->isVisible());
    escape();
    EXPECT_TRUE(m.manager().isVisible());
    EXPECT_TRUE(testsupport::reachable(m.find("editdatabtn")));
}

// The song card panel's comment label says what its category box does when the mouse is over it
// and empties over an attribute list. "?" shows the built-in help, or the station's own
// "KestraneHelp/Song Card Help.txt" when there is one, centred on the panel; Escape closes the
// help, then the panel. Pictures at 1024 x 768 and 2560 x 1440.
TEST_F(LibraryManagerWindowTest, TheSongCardPanelsCommentLabelAndHelp) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        ManagerOnStation m(screen);
        const bool own = screen.width() == 2560;
        if (own) {
            std::filesystem::create_directories(m.s.dataRoot() / "KestraneHelp");
            ASSERT_TRUE(platform::writeTextLines(
                m.s.dataRoot() / "KestraneHelp" / "Song Card Help.txt",
                {"Our own song card rules:", "Gold songs get category 1."}));
        }
        m.enterLibrary();
        m.press("editdatabtn");
        testsupport::clickLine(m.find<QListWidget>("filenamelistbox"), 1);
        m.press("songcardlbl");
        auto* panel = m.find("songcardpnl");
        ASSERT_TRUE(panel->isVisible());
        auto* comment = m.find<QLabel>("songcardcommentlbl");
        EXPECT_TRUE(comment->text().isEmpty());
        auto* catbox = findNamed(*panel, "catbox");
        testsupport::hoverThrough(catbox);
        EXPECT_EQ(comment->text().toStdString(),
                  " for type M-music files only. Enter up to 8 categories of 0-9, I-Z.");
        testsupport::hoverThrough(m.find<QListWidget>("moodlist")->viewport());
        EXPECT_TRUE(comment->text().isEmpty());

        testsupport::click(m.find("songcardhelpbtn"));
        auto* help = m.find("songcardhelppnl");
        ASSERT_TRUE(help->isVisible());
        const std::string text = m.find<QTextEdit>("songcardhelptext")->toPlainText().toStdString();
        if (own) {
            EXPECT_NE(text.find("Gold songs get category 1."), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.rfind("SONG CARDS", 0), 0u) << text;
        }
        EXPECT_LE(std::abs(help->x() + help->width() / 2 - panel->width() / 2), 2);
        testsupport::saveWindowOnScreen(m.manager(), screen,
                                        own ? "library-manager-song-card-help-2560x1440"
                                            : "library-manager-song-card-help-1024x768");
        testsupport::keyThrough(catbox, Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible());
        EXPECT_TRUE(panel->isVisible());
        testsupport::keyThrough(catbox, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
    }
}

// "Music Clocks" gives the help its music scheduling title and "Music Schedule.rtf"; the clock
// panel's "?" shows what clocks and categories are, and Escape closes that first.
TEST_F(LibraryManagerWindowTest, MusicClocksBringsItsHelpAndAboutClocksAndCategories) {
    StationScenario::Options options;
    options.setupFiles = {{"Music Scheduling.txt", ""}};
    testsupport::WindowsOnScenario w(options);
    std::filesystem::create_directories(w.s.dataRoot() / "KestraneHelp");
    ASSERT_TRUE(platform::writeTextLines(w.s.dataRoot() / "KestraneHelp" / "Music Schedule.rtf",
                                         {"{\\rtf1 Clocks make the hour.\\par}"}));
    w.s.scanLibrary();
    w.hangWindows(kScreen);
    testsupport::chooseFromMainMenu(*w.window, "exitpnlbtn");
    auto& manager = *w.windows->libraryManager();
    testsupport::placeAsLaidOut(manager, kScreen);
    manager.tick();
    auto* clocks = findNamed<QPushButton>(manager, "clockbtn");
    ASSERT_TRUE(clocks->isVisible());
    testsupport::click(clocks);
    EXPECT_TRUE(findNamed(manager, "clockpnl")->isVisible());
    EXPECT_EQ(findNamed<QLabel>(manager, "helptitlelbl")->text(),
              "How to Music Schedule with Ombrix");
    EXPECT_NE(
        findNamed<QTextEdit>(manager, "helptext")->toPlainText().indexOf("Clocks make the hour"),
        -1);
    testsupport::click(findNamed(manager, "clockhelpbtn"));
    auto* about = findNamed(manager, "clockaboutpnl");
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(findNamed<QLabel>(manager, "clockabouttitlelbl")->text(),
              "About Clocks and Categories");
    testsupport::saveWindowOnScreen(manager, kScreen, "library-manager-about-clocks");
    testsupport::keyThrough(findNamed(manager, "clocklist"), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(findNamed(manager, "clockpnl")->isVisible());
    testsupport::keyThrough(findNamed(manager, "clocklist"), Qt::Key_Escape);
    EXPECT_FALSE(findNamed(manager, "clockpnl")->isVisible());
}

// The naming view's "Mass Rename" opens its panel clear of the view's column of buttons, "File
// Name Test" and "Auto-rename" among them, with its text and boxes grown with the screen.
// Pictures at 1024 x 768, 1920 x 1080 and 2560 x 1440.
TEST_F(LibraryManagerWindowTest, TheMassRenamePanelLeavesTheNamingButtonsAndGrowsWithTheScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        ManagerOnStation m(screen);
        m.enterLibrary();
        m.press("SpeedButton29");
        m.press("massrenamebtn");
        auto* panel = m.find("massrenamepnl");
        ASSERT_TRUE(panel->isVisible());
        for (const char* button : {"massrenamebtn", "addlibrarynamingbtn", "findfilesbtn",
                                   "filenametestbtn", "autorenamebtn"})
            EXPECT_TRUE(testsupport::reachable(findNamed(*m.find("namingview"), button))) << button;
        auto* start = findNamed<QLineEdit>(*panel, "startbox");
        EXPECT_TRUE(testsupport::reachable(start));
        const double scale = m.manager().scale();
        EXPECT_GE(start->fontInfo().pixelSize(), static_cast<int>(11 * scale) - 1);
        EXPECT_GE(start->height(), static_cast<int>(16 * scale));
        EXPECT_TRUE(QRect(QPoint(0, 0), m.find("pnlcenter")->size()).contains(panel->geometry()));
        const std::string name = "library-manager-mass-rename-" + std::to_string(screen.width()) +
                                 "x" + std::to_string(screen.height());
        testsupport::saveWindowOnScreen(m.manager(), screen, name.c_str());
        m.press("massrenamebtn");
        EXPECT_FALSE(panel->isVisible());
    }
}

// On a station that schedules music by clocks, a music cart's song-data button opens the song-data
// panel: categories picked with "<< Add" (or a double-click, or "Add Song to This Category") are
// listed sorted and kept as the daypart string behind the song card in field 23, which "Data:"
// tells as numbers; "Delete Category" and "Clear All" take them off again, and "Song Card" reads
// them back from the field. "Assign to Music Categories" opens the same panel. Pictures at
// 1024 x 768 and 2560 x 1440.
TEST_F(LibraryManagerWindowTest, TheSongDataPanelKeepsASongsNumberedCategories) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        StationScenario::Options options;
        options.setupFiles = {{"Music Scheduling.txt", ""}, {"Categories", "Rock\r\nGold\r\n"}};
        testsupport::WindowsOnScenario w(options);
        testsupport::CartSpec c("3101", 12.0);
        c.title = "Gold Song";
        w.s.addCart(c);
        w.s.scanLibrary();
        w.hangWindows(screen);
        testsupport::chooseFromMainMenu(*w.window, "exitpnlbtn");
        auto& window = *w.windows->libraryManager();
        testsupport::placeAsLaidOut(window, screen);
        auto& manager = *w.s.program->libraryManager;
        testsupport::click(findNamed(window, "editdatabtn"));
        testsupport::clickLine(findNamed<QListWidget>(window, "filenamelistbox"), 0);
        window.tick();
        auto* open = findNamed(window, "songdatabtn");
        ASSERT_TRUE(testsupport::reachable(open));
        testsupport::click(open);
        auto* panel = findNamed(window, "songdatapnl");
        ASSERT_TRUE(panel->isVisible());
        EXPECT_EQ(findNamed<QLabel>(window, "songdatacountlbl")->text(), "# of Songs   Avg Length");
        auto* picker = findNamed<QListWidget>(window, "songdatapicker");
        auto* assigned = findNamed<QListWidget>(window, "assignedlist");
        ASSERT_EQ(picker->count(), 20);
        testsupport::clickLine(picker, 2);
        testsupport::click(findNamed(window, "songdataaddbtn"));
        testsupport::clickLine(picker, 0, true);
        testsupport::clickLine(picker, 11);
        testsupport::click(findNamed(window, "addsongbtn"));
        ASSERT_EQ(assigned->count(), 3);
        EXPECT_EQ(assigned->item(0)->text(), "01) Rock");
        EXPECT_EQ(assigned->item(1)->text(), "03) Category 03");
        EXPECT_EQ(assigned->item(2)->text(), "12) Category 12");
        const std::string field = manager.boxes.box[23];
        EXPECT_EQ(daypartOfField(field), std::string("\x01\x03\x0c"));
        EXPECT_EQ(findNamed<QLineEdit>(window, "MaskEdit23")->text().toStdString(),
                  songCardOfField(field));
        w.s.dialogs.shown.clear();
        testsupport::click(findNamed(window, "songdatadatalbl"));
        ASSERT_EQ(w.s.dialogs.shown.size(), 1u);
        EXPECT_EQ(w.s.dialogs.shown[0].text, "1-3-12");
        const std::string name = "library-manager-song-data-" + std::to_string(screen.width()) +
                                 "x" + std::to_string(screen.height());
        testsupport::saveWindowOnScreen(window, screen, name.c_str());

        testsupport::clickLine(assigned, 1);
        testsupport::click(findNamed(window, "deletecatbtn"));
        EXPECT_EQ(daypartOfField(manager.boxes.box[23]), std::string("\x01\x0c"));
        testsupport::click(findNamed(window, "songdataclearbtn"));
        EXPECT_EQ(assigned->count(), 0);
        EXPECT_TRUE(daypartOfField(manager.boxes.box[23]).empty());
        // "Song Card" reads the field again.
        manager.boxes.box[23] = fieldWithDaypart(manager.boxes.box[23], "\x02");
        testsupport::click(findNamed(window, "songdatacardlbl"));
        ASSERT_EQ(assigned->count(), 1);
        EXPECT_EQ(assigned->item(0)->text(), "02) Gold");
        testsupport::keyThrough(assigned, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
        auto* assign = findNamed(window, "assigncatbtn");
        ASSERT_TRUE(testsupport::reachable(assign));
        testsupport::click(assign);
        EXPECT_TRUE(panel->isVisible());
    }
}

namespace {

// A station that schedules music by clocks, its Library Manager on screen at `screen` with the
// edit panel open: the station's songs are the carts `carts`, each of 12 s.
struct SongDataStation {
    SongDataStation(QSize screen, const std::vector<CartSpec>& carts,
                    const std::vector<std::pair<std::string, std::string>>& storedFiles = {}) {
        StationScenario::Options options;
        options.setupFiles = {{"Music Scheduling.txt", ""}, {"Categories", "Rock\r\nGold\r\n"}};
        w = std::make_unique<testsupport::WindowsOnScenario>(options);
        for (const CartSpec& c : carts)
            w->s.addCart(c);
        for (const auto& [name, bytes] : storedFiles)
            testsupport::writeBytes(w->s.libraryFolder() / name, bytes);
        w->s.scanLibrary();
        w->hangWindows(screen);
        testsupport::chooseFromMainMenu(*w->window, "exitpnlbtn");
        testsupport::placeAsLaidOut(window(), screen);
        testsupport::click(find("editdatabtn"));
    }
    librarymanager::LibraryManagerWindow& window() { return *w->windows->libraryManager(); }
    template <typename T = QWidget> T* find(const char* name) {
        return findNamed<T>(window(), name);
    }
    // The library list's line of `cart` chosen and its song data opened with "#".
    void openSongData(const std::string& cart) {
        auto* list = find<QListWidget>("filenamelistbox");
        int row = -1;
        for (int i = 0; i < list->count(); ++i)
            if (trimmedCart(list->item(i)) == cart)
                row = i;
        ASSERT_GE(row, 0) << cart;
        testsupport::clickLine(list, row);
        window().tick();
        auto* open = find("songdatabtn");
        ASSERT_TRUE(testsupport::reachable(open));
        testsupport::click(open);
        ASSERT_TRUE(find("songdatapnl")->isVisible());
    }
    std::vector<std::string> lines(const char* list) {
        std::vector<std::string> out;
        auto* l = find<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    std::filesystem::path fileOf(const std::string& cart) {
        const int at = w->s.dirOf(cart);
        return at > 0 ? std::filesystem::path(w->s.directory[at].Path.str())
                      : std::filesystem::path();
    }

    std::unique_ptr<testsupport::WindowsOnScenario> w;
};

CartSpec song(const std::string& cart, const std::string& title, const std::string& text) {
    CartSpec c(cart, 12.0);
    c.title = title;
    c.text = text;
    return c;
}

} // namespace

// A song's numbered categories chosen with "#" and saved stay with the song: its file name
// carries the song card alone, with no placeholder for them, and the program started again over
// the saved file shows the same categories ("Data:" 1-3-12). The song card's categories still
// reach the music category directory that schedules songs by category.
TEST_F(LibraryManagerWindowTest, NumberedCategoriesSavedAreShownAgainAfterARestart) {
    std::pair<std::string, std::string> saved; // the song's file as the save left it
    {
        SongDataStation st(kScreen, {song("2001", "Tone in A", "Demo Tones[03]")});
        st.openSongData("2001");
        auto* picker = st.find<QListWidget>("songdatapicker");
        for (const int row : {0, 2, 11}) {
            testsupport::clickLine(picker, row);
            testsupport::click(st.find("songdataaddbtn"));
        }
        ASSERT_EQ(st.lines("assignedlist"),
                  (std::vector<std::string>{"01) Rock", "03) Category 03", "12) Category 12"}));
        testsupport::click(st.find("songdataclose"));
        testsupport::click(st.find("savebtn"));
        const std::filesystem::path file = st.fileOf("2001");
        ASSERT_FALSE(file.empty());
        const std::string name = file.filename().string();
        EXPECT_EQ(common::GetTextFromFilename(name), "Demo Tones[03]") << name;
        EXPECT_EQ(st.w->s.directory[st.w->s.dirOf("2001")].Text.str(), "Demo Tones[03]");
        saved = {name, platform::readFile(file).value_or("")};
    }
    // The program started again over the saved file.
    SongDataStation again(kScreen, {}, {saved});
    ASSERT_GT(again.w->s.dirOf("2001"), 0);
    EXPECT_EQ(again.w->s.directory[again.w->s.dirOf("2001")].Text.str(), "Demo Tones[03]");
    EXPECT_EQ(again.w->s.program->categories->GetNumberOfSongsByCategory("3"), 1);
    again.openSongData("2001");
    EXPECT_EQ(again.find<QLineEdit>("catbox2")->text(), "03");
    EXPECT_EQ(again.lines("assignedlist"),
              (std::vector<std::string>{"01) Rock", "03) Category 03", "12) Category 12"}));
    again.w->s.dialogs.shown.clear();
    testsupport::click(again.find("songdatadatalbl"));
    ASSERT_EQ(again.w->s.dialogs.shown.size(), 1u);
    EXPECT_EQ(again.w->s.dialogs.shown[0].text, "1-3-12");
}

// The song-data panel lists each numbered category's song count and mean length under
// "# of Songs   Avg Length", and a category clicked there (or in the picker) lists its songs.
// A song saved into a category is counted and listed at once. Picture at 1024 x 768.
TEST_F(LibraryManagerWindowTest, TheSongDataPanelListsACategorysSongs) {
    const QSize screen(1024, 768);
    SongDataStation st(screen, {song("2001", "Tone in A", "Demo Tones"),
                                song("2002", "Tone in B", "Demo Tones"),
                                song("2003", "Tone in C", "Demo Tones")});
    // Two songs put into category 03 and saved, one of them also into 12.
    for (const std::string cart : {"2001", "2003"}) {
        st.openSongData(cart);
        auto* picker = st.find<QListWidget>("songdatapicker");
        testsupport::clickLine(picker, 2);
        testsupport::click(st.find("addsongbtn"));
        if (cart == "2003") {
            testsupport::clickLine(picker, 11);
            testsupport::click(st.find("addsongbtn"));
        }
        testsupport::click(st.find("songdataclose"));
        testsupport::click(st.find("savebtn"));
    }
    st.openSongData("2002");
    EXPECT_EQ(st.find<QLabel>("songdatacountlbl")->text(), "# of Songs   Avg Length");
    auto* counts = st.find<QListWidget>("songdatacounts");
    ASSERT_EQ(counts->count(), 20);
    EXPECT_TRUE(testsupport::reachable(counts));
    EXPECT_EQ(st.lines("songdatacounts")[0], "         0");
    EXPECT_EQ(st.lines("songdatacounts")[2], "         2   00:12.0");
    EXPECT_EQ(st.lines("songdatacounts")[11], "         1   00:12.0");
    testsupport::clickLine(counts, 2);
    EXPECT_EQ(st.lines("songdatasongs"),
              (std::vector<std::string>{"2001     Tone in A", "2003     Tone in C"}));
    EXPECT_EQ(st.find<QListWidget>("songdatapicker")->currentRow(), 2);
    EXPECT_EQ(st.find<QLabel>("songdatasongslbl")->text(), "Songs of 03) Category 03: 2");
    EXPECT_TRUE(testsupport::reachable(st.find("songdatasongs")));
    testsupport::saveWindowOnScreen(st.window(), screen, "library-manager-category-songs-1024x768");
    // The picker chooses too.
    testsupport::clickLine(st.find<QListWidget>("songdatapicker"), 11);
    EXPECT_EQ(st.lines("songdatasongs"), (std::vector<std::string>{"2003     Tone in C"}));
    EXPECT_EQ(counts->currentRow(), 11);
    // This song saved into category 12 joins its list at once.
    testsupport::click(st.find("addsongbtn"));
    testsupport::click(st.find("songdataclose"));
    testsupport::click(st.find("savebtn"));
    EXPECT_EQ(st.lines("songdatasongs"),
              (std::vector<std::string>{"2002     Tone in B", "2003     Tone in C"}));
    EXPECT_EQ(st.lines("songdatacounts")[11], "         2   00:12.0");
}

// On a station that schedules music by clocks ("Music Scheduling.txt"), "Music Clocks" opens
// the clock panel with its category names: a picked category's name shows in the name box, and
// "Save" renames it in the pickers and in the file "KestraneSetup/Categories" (twenty lines, the
// others as they were).
TEST_F(LibraryManagerWindowTest, TheCategoryNameEditorSavesThePickedCategorysName) {
    StationScenario::Options options;
    options.setupFiles = {{"Music Scheduling.txt", ""}, {"Categories", "Rock\r\nGold\r\n"}};
    testsupport::WindowsOnScenario w(options);
    w.s.scanLibrary();
    w.hangWindows(kScreen);
    testsupport::chooseFromMainMenu(*w.window, "exitpnlbtn");
    auto& manager = *w.windows->libraryManager();
    ASSERT_TRUE(manager.isVisible());
    testsupport::placeAsLaidOut(manager, kScreen);
    auto* clocks = findNamed<QPushButton>(manager, "clockbtn");
    // The window's 100 ms timer shows the button with the music-scheduling switch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clocks->isVisible(); }, 5000));
    testsupport::click(clocks);
    auto* picker = findNamed<QListWidget>(manager, "catpickerlist");
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->count(), 20);
    EXPECT_EQ(picker->item(1)->text(), "02) Gold");
    testsupport::clickLine(picker, 3);
    auto* box = findNamed<QLineEdit>(manager, "catnamebox");
    EXPECT_EQ(box->text(), "Category 04");
    testsupport::typeInto(box, "Power Gold");
    testsupport::click(findNamed<QPushButton>(manager, "Button29"));
    EXPECT_EQ(picker->item(3)->text(), "04) Power Gold");
    EXPECT_EQ(picker->currentRow(), 3);
    const auto lines = platform::readTextLines(w.s.dataRoot() / "KestraneSetup" / "Categories");
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 20u);
    EXPECT_EQ((*lines)[0], "Rock");
    EXPECT_EQ((*lines)[3], "Power Gold");
    EXPECT_EQ((*lines)[19], "Category 20");
    testsupport::saveWindowOnScreen(manager, kScreen, "library-manager-category-names");
}

// Each of the manager's screen buttons hides it and leaves the main window shown on that screen
// (RECORDER the recorder screen in its place), as the main window's own buttons leave it.
TEST_F(LibraryManagerWindowTest, TheScreenButtonsShowTheMainWindowOnTheirScreen) {
    ManagerOnStation m;
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case& c : {Case{"logbtn", "Log"}, Case{"schedbtn", "Schedule"},
                          Case{"recordbtn", "Recorder"}, Case{"airbtn", "Air"}}) {
        // LIBRARY from the screen the last button left: the recorder's or the main menu's. The
        // manager shows alone.
        if (m.windows->recorder()->isVisible())
            m.enterLibraryFromRecorder();
        else
            m.enterLibrary();
        ASSERT_TRUE(m.manager().isVisible()) << c.button;
        ASSERT_FALSE(m.window->isVisible()) << c.button;
        ASSERT_FALSE(m.windows->recorder()->isVisible()) << c.button;
        m.press("menubtn");
        m.press(c.button);
        EXPECT_FALSE(m.manager().isVisible()) << c.button;
        EXPECT_FALSE(m.find("menupnl")->isVisible()) << c.button;
        EXPECT_EQ(m.window->isVisible(), std::string(c.screen) != "Recorder") << c.button;
        EXPECT_EQ(m.window->currentScreen(), c.screen) << c.button;
        EXPECT_EQ(m.s.program->setupScreen->currentScreen(), c.screen) << c.button;
        EXPECT_EQ(m.windows->recorder()->isVisible(), std::string(c.screen) == "Recorder")
            << c.button;
    }
}

// The three "Tag Text" buttons open and close the tagged-text panel of the selected cart; "Save"
// writes it to the cart's file, which lights the buttons yellow and comes back when the cart is
// chosen again; a cart without a file shows an empty box; a save that fails leaves a log line.
TEST_F(LibraryManagerWindowTest, TheTaggedTextPanelShowsAndSavesTheSelectedCartsText) {
    ManagerOnStation m;
    m.enterLibrary();
    auto* list = m.find<QListWidget>("filenamelistbox");
    auto* panel = m.find("tagtextpnl");
    auto* box = m.find<QTextEdit>("tagtextbox");
    const char* buttons[] = {"tagtextbtn", "tagtextbtn2", "tagtextbtn3"};
    const auto lit = [&m, &buttons] {
        int yellow = 0;
        for (const char* b : buttons)
            yellow += m.find<QPushButton>(b)->styleSheet().contains("yellow") ? 1 : 0;
        return yellow;
    };
    const auto select = [&](int row) { testsupport::clickLine(list, row); };
    select(0);
    EXPECT_EQ(lit(), 0) << "3001 has no tagged text yet";
    EXPECT_EQ(m.find<QLabel>("tagtextcartlbl")->text(), "3001");
    EXPECT_TRUE(box->toPlainText().isEmpty());

    // Each of the three opens the closed panel and closes the open one, where the operator
    // finds it: on the edit panel, in the library view and in the Windows-files view.
    struct Place {
        const char* button;
        const char* shownBy; // the button that shows it first, if any
        const char* leftBy;  // and the one that goes back to the library view
    };
    for (const Place& p : {Place{"tagtextbtn", "editdatabtn", "closeeditbtn"},
                           Place{"tagtextbtn2", nullptr, nullptr},
                           Place{"tagtextbtn3", "SpeedButton3", "SpeedButton6"}}) {
        if (p.shownBy)
            m.press(p.shownBy);
        m.press(p.button);
        EXPECT_TRUE(panel->isVisible()) << p.button;
        m.press(p.button);
        EXPECT_FALSE(panel->isVisible()) << p.button;
        if (p.leftBy)
            m.press(p.leftBy);
    }
    ASSERT_TRUE(m.find("libraryview")->isVisible());
    m.press("tagtextbtn2");
    box->setPlainText("Back-announce: {Morning} Light \\ caf\u00e9");
    m.press("savetagtextbtn");
    const auto file = m.s.dataRoot() / "KestraneTagText" / "3001.rtf";
    const auto bytes = platform::readFile(file);
    ASSERT_TRUE(bytes) << file;
    EXPECT_EQ(testsupport::plainText(platform::readRichText(*bytes)),
              "Back-announce: {Morning} Light \\ caf\u00e9");
    EXPECT_EQ(lit(), 3);
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-tagged-text");
    m.press("closetagtextimg");
    EXPECT_FALSE(panel->isVisible());

    select(1);
    EXPECT_EQ(m.find<QLabel>("tagtextcartlbl")->text(), "3002");
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_EQ(lit(), 0);
    select(0);
    EXPECT_EQ(box->toPlainText(), "Back-announce: {Morning} Light \\ caf\u00e9");
    EXPECT_EQ(lit(), 3);

    // A save that cannot be written (the folder's place taken by a file) says so in the event
    // log, and the cart's file is still the one saved before.
    const auto folder = file.parent_path();
    const auto aside = m.s.dataRoot() / "TagTextAside";
    std::filesystem::rename(folder, aside);
    ASSERT_TRUE(platform::atomicWrite(folder, "not a folder"));
    m.press("tagtextbtn2");
    ASSERT_TRUE(panel->isVisible());
    box->setPlainText("lost?");
    m.press("savetagtextbtn");
    std::filesystem::remove(folder);
    std::filesystem::rename(aside, folder);
    const auto logged = m.s.log->withCode("LIBMGR");
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const auto& e) { return e.title == "Tagged text not saved"; }));
    EXPECT_EQ(testsupport::plainText(platform::readRichText(*platform::readFile(file))),
              "Back-announce: {Morning} Light \\ caf\u00e9");
}

// The main menu's LIBRARY and the recorder screen's LIBRARY bring the manager back the same way,
// whatever the operator left it with: the search box empty, every cart listed in the library's
// order with "Cart" down, the type label "ALL"; with the mode file the edit panel no longer
// offers in time to music and audio, start and stop time, licence, note and outcue.
TEST_F(LibraryManagerWindowTest, BothLibraryButtonsBringBackEveryCartByCartNumber) {
    ManagerOnStation m;
    // The recorder screen reached from the manager's menu or, when the main window shows, from
    // the main menu; then its LIBRARY.
    const auto fromRecorder = [&m] {
        if (m.manager().isVisible()) {
            m.press("menubtn");
            m.press("recordbtn");
        } else {
            testsupport::chooseFromMainMenu(*m.window, "recordpnlbtn");
        }
        m.enterLibraryFromRecorder();
    };
    const auto leave = [&m] {
        m.press("menubtn");
        m.press("airbtn");
        ASSERT_FALSE(m.manager().isVisible());
    };
    struct Case {
        const char* route;
        std::function<void()> enter;
    };
    const Case cases[] = {{"main menu", [&m] { m.enterLibrary(); }}, {"recorder", fromRecorder}};
    auto* list = m.find<QListWidget>("filenamelistbox");
    auto* search = m.find<QLineEdit>("searchbox");
    const auto cartsShown = [list] {
        std::vector<std::string> carts;
        for (int k = 0; k < list->count(); ++k)
            carts.push_back(trimmedCart(list->item(k)));
        return carts;
    };
    const std::vector<std::string> byCart = {"3001", "3002", "3003", "3004", "3005"};
    const auto expectReset = [&](const char* route, const char* after) {
        ASSERT_TRUE(m.manager().isVisible()) << route << ", " << after;
        EXPECT_EQ(cartsShown(), byCart) << route << ", " << after;
        EXPECT_TRUE(search->text().isEmpty()) << route << ", " << after;
        EXPECT_EQ(m.find<QLabel>("typelbl")->text(), "ALL") << route << ", " << after;
        for (const char* sort : {"sortCart", "sortTitle", "sortArtist", "sortType"})
            EXPECT_EQ(m.find<QPushButton>(sort)->isChecked(), std::string(sort) == "sortCart")
                << route << ", " << after << ": " << sort;
    };
    for (const Case& c : cases) {
        c.enter();
        expectReset(c.route, "first entry");
        // Sorted by title and searched, then left.
        m.press("sortTitle");
        ASSERT_EQ(trimmedCart(list->item(0)), "3004") << c.route << ": Apple Pie sorts first";
        EXPECT_TRUE(m.find<QPushButton>("sortTitle")->isChecked()) << c.route;
        EXPECT_FALSE(m.find<QPushButton>("sortCart")->isChecked()) << c.route;
        testsupport::typeInto(search, "ZER");
        leave();
        c.enter();
        expectReset(c.route, "after a sort and a search");
        // One type listed (none of the carts is a spot), then left.
        m.press("Spots (S)");
        ASSERT_EQ(list->count(), 0) << c.route;
        leave();
        c.enter();
        expectReset(c.route, "after a type button");
    }

    // The start's root search always sets the mode flag: both LIBRARY buttons take the fields
    // the station does without off the edit panel.
    const auto hiddenFields = [&m] {
        std::vector<int> hidden;
        for (int field = 1; field <= 16; ++field) {
            const std::string box = "MaskEdit" + std::to_string(field);
            const std::string caption = "fieldlbl" + std::to_string(field);
            EXPECT_EQ(m.find(box.c_str())->isHidden(), m.find(caption.c_str())->isHidden())
                << field;
            if (m.find(box.c_str())->isHidden())
                hidden.push_back(field);
        }
        return hidden;
    };
    const std::vector<int> fieldsTheModeHides{6, 7, 10, 12, 13, 15, 16};
    m.press("editdatabtn");
    EXPECT_EQ(hiddenFields(), fieldsTheModeHides);
    m.press("editdatabtn");
    leave();
    fromRecorder();
    testsupport::clickLine(list, 1);
    m.press("editdatabtn");
    ASSERT_TRUE(m.find("editpnl")->isVisible());
    EXPECT_EQ(hiddenFields(), fieldsTheModeHides);
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-from-recorder");
}

// The three views of the top bar, the Windows-files list, the report panel and the music
// category panels.
TEST_F(LibraryManagerWindowTest, ViewsReportsAndMusicCategoryPanels) {
    ManagerOnStation m;
    m.enterLibrary();
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-audio-library");

    m.press("SpeedButton3");
    EXPECT_TRUE(m.find("filesview")->isVisible());
    EXPECT_FALSE(m.find("libraryview")->isVisible());
    auto* files = m.find<QListWidget>("allfileslist");
    ASSERT_EQ(files->count(), 5);
    // "Display Directory Data" of the second file: its entry in ten lines.
    testsupport::clickLine(files, 1);
    m.press("dirdatabtn");
    auto* data = m.find<QListWidget>("dirdatalist");
    ASSERT_EQ(data->count(), 10);
    EXPECT_EQ(data->item(1)->text(), "Cart: 3002");
    EXPECT_EQ(data->item(2)->text(), "Titl: Blue River");
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-windows-files");

    m.press("SpeedButton29");
    EXPECT_TRUE(m.find("namingview")->isVisible());
    m.press("unnamedbtn");
    ASSERT_TRUE(m.find<QPushButton>("unnamedbtn")->isChecked());
    EXPECT_EQ(m.find<QListWidget>("unnamedlist")->count(), 0) << "every cart has its number";
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-naming-files");

    m.press("SpeedButton6");
    m.press("viewtypesbtn");
    EXPECT_TRUE(m.find("reportpnl")->isVisible());
    EXPECT_GT(m.find<QListWidget>("reportlist")->count(), 0);
    m.press("closereportbtn");

    // "Music Categories" opens the category reports; "Song card:" of the edit panel the song
    // card panel.
    m.press("musiccatbtn");
    EXPECT_TRUE(m.find("musiccatpnl")->isVisible());
    m.press("musiccatbtn");
    EXPECT_FALSE(m.find("musiccatpnl")->isVisible());
    m.press("editdatabtn");
    m.press("songcardlbl");
    EXPECT_TRUE(m.find("songcardpnl")->isVisible());
    // The clocks' button follows the music-scheduling switch at the timer's tick.
    m.manager().tick();
    EXPECT_FALSE(m.find("clockbtn")->isVisible());
    m.s.program->formatClocks->settings.musicScheduling = true;
    m.manager().tick();
    EXPECT_TRUE(m.find("clockbtn")->isVisible());
}

// The picker lists the library, sorts by title, finds a typed title and fills the event manager
// with the clicked cart.
TEST_F(LibraryManagerWindowTest, ThePickerSortsSearchesAndPicks) {
    ManagerOnStation m;
    auto& picker = m.picker();
    m.s.program->libraryPicker->setEventManagerOpen(true);
    picker.open(*m.window);
    auto* list = findNamed<QListWidget>(picker, "ListBox1");
    ASSERT_EQ(static_cast<std::size_t>(list->count()), m.s.program->libraryPicker->lines().size());
    ASSERT_GE(list->count(), 5);
    EXPECT_NE(findNamed<QLabel>(picker, "sizelbl")->text().indexOf("Library size:"), -1);
    // By title: every line begins with its title, and the lines are in order.
    testsupport::click(findNamed<QPushButton>(picker, "sortTitle"));
    int apple = -1, zero = -1;
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->item(i)->text();
        if (i > 0) {
            EXPECT_LE(list->item(i - 1)->text(), line);
        }
        if (line.startsWith("  Apple Pie"))
            apple = i;
        if (line.startsWith("  Zero Hour"))
            zero = i;
    }
    EXPECT_GE(apple, 0);
    EXPECT_GT(zero, apple);
    auto* search = findNamed<QLineEdit>(picker, "searchbox");
    testsupport::typeInto(search, "zero");
    ASSERT_GE(list->currentRow(), 0);
    EXPECT_TRUE(list->currentItem()->text().contains("Zero Hour"));
    testsupport::clickLine(list, list->currentRow());
    EXPECT_EQ(platform::trim(m.s.program->eventManager->fields.cart), "3005");
    testsupport::saveWindowOnScreen(picker, picker.size(), "library-picker");

    // The sort buttons under their captions; a click on the size label takes the size again.
    struct Caption {
        const char* name;
        const char* text;
    };
    for (const Caption& c : {Caption{"sortCartno", "Cart #"}, Caption{"sortTitle", "Title"},
                             Caption{"sortText", "Text"}, Caption{"sortRuntime", "Run time"}})
        EXPECT_EQ(findNamed<QPushButton>(picker, c.name)->text().toStdString(), c.text);
    auto* size = findNamed<QLabel>(picker, "sizelbl");
    m.s.dialogs.shown.clear();
    testsupport::click(size);
    ASSERT_EQ(m.s.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.s.dialogs.shown[0].text, "Message: getting Library size");
    EXPECT_EQ(size->text().toStdString(), m.s.program->libraryPicker->sizeLabel());
}

// The picker scales itself by 0.78125 of the main window's screen scale, rounded to thousandths:
// its size and its text.
TEST_F(LibraryManagerWindowTest, ThePickerIsScaledByItsShareOfTheScreenScale) {
    struct Case {
        QSize screen;
        double scale; // 1.6, 1.8 (1406.25 thousandths rounded down) and 1.0 of the screen
    };
    for (const Case& c : {Case{{1280, 1024}, 1.25}, Case{{1920, 1080}, 1.406},
                          Case{{800, 600}, 0.781}, Case{{1024, 768}, 1.0}}) {
        SCOPED_TRACE(c.screen.width());
        StationScenario s;
        auto window = testsupport::laidOutMainWindow(c.screen);
        shell::ProgramWindows windows(*window, *s.program);
        auto& picker = *windows.libraryPicker();
        EXPECT_DOUBLE_EQ(picker.scale(), c.scale);
        EXPECT_EQ(picker.size(),
                  QSize(static_cast<int>(
                            librarymanager::LibraryPickerWindow::kDesignWidth * c.scale + 0.5),
                        static_cast<int>(
                            librarymanager::LibraryPickerWindow::kDesignHeight * c.scale + 0.5)));
        const int text = static_cast<int>(
            librarymanager::LibraryPickerWindow::kDesignFontPixels * c.scale + 0.5);
        EXPECT_EQ(findNamed<QLineEdit>(picker, "searchbox")->font().pixelSize(), text);
        EXPECT_EQ(findNamed<QListWidget>(picker, "ListBox1")->font().pixelSize(), text);
        if (c.screen == QSize(1920, 1080)) {
            picker.open(*window);
            testsupport::saveWindowOnScreen(picker, c.screen, "library-picker-1920x1080");
        }
    }
}

// Keys released in the picker reach the main window's screen demo: F1 while a demo plays steps
// its script, from the search box, the list or the window; with Ctrl or Alt, another key, or
// no demo playing, the script stays where it is.
TEST_F(LibraryManagerWindowTest, KeysReleasedInThePickerReachTheScreenDemo) {
    ManagerOnStation m;
    auto& picker = m.picker();
    picker.open(*m.window);
    auto& demo = *m.s.program->demo;
    const std::filesystem::path tour = m.s.dataRoot() / "DemoMacros" / "Tour.txt";
    testsupport::TempDataRoot::writeFile(tour, "600       Key       65\r\n");
    demo.startWith(tour);
    ASSERT_TRUE(demo.playing());

    struct Case {
        const char* control; // nullptr: the window itself
        int key;
        Qt::KeyboardModifiers modifiers;
        int steps;
    };
    for (const Case& c : {Case{"searchbox", Qt::Key_F1, Qt::NoModifier, 1},
                          Case{"ListBox1", Qt::Key_F1, Qt::NoModifier, 1},
                          Case{"sortTitle", Qt::Key_F1, Qt::NoModifier, 1},
                          Case{nullptr, Qt::Key_F1, Qt::NoModifier, 1},
                          Case{"ListBox1", Qt::Key_F1, Qt::ControlModifier, 0},
                          Case{"searchbox", Qt::Key_F1, Qt::AltModifier, 0},
                          Case{"searchbox", Qt::Key_F2, Qt::NoModifier, 0}}) {
        SCOPED_TRACE(std::string(c.control ? c.control : "window") + " key " +
                     std::to_string(c.key) + " modifiers " + std::to_string(c.modifiers.toInt()));
        QWidget* target = c.control ? findNamed<QWidget>(picker, c.control) : &picker;
        const int before = demo.scriptStep();
        testsupport::typeKey(target, c.key, c.modifiers);
        EXPECT_EQ(demo.scriptStep(), before + c.steps);
    }

    m.s.program->demo->PlayADemo("Stop");
    ASSERT_FALSE(demo.playing());
    const int stopped = demo.scriptStep();
    testsupport::typeKey(findNamed<QWidget>(picker, "ListBox1"), Qt::Key_F1);
    EXPECT_EQ(demo.scriptStep(), stopped) << "no demo plays";
}

// On the SCHEDULER screen, choosing "Audio Event (existing)" in the event manager opens the
// picker beside it, listed by cart number; a picked line fills the event manager's boxes, and
// the double-click only closes the picker while the schedule shows. On the air screen the
// picker's click leaves the boxes alone and its double-click loads the event manager's event
// at the play list's selected line (the selection steps on).
TEST_F(LibraryManagerWindowTest, TheEventManagerOpensThePickerWhoseLinesFillItsBoxes) {
    ManagerOnStation m;
    testsupport::showAtScreenSize(*m.window);
    auto& picker = m.picker();
    testsupport::chooseFromMainMenu(*m.window, "schedpnlbtn");
    ASSERT_EQ(m.window->currentScreen(), "Schedule");
    EXPECT_FALSE(picker.isVisible()) << "the event manager's set-up opens nothing";

    testsupport::click(findNamed(*m.window, "eventtypebox"));
    auto* kinds = findNamed<QListWidget>(*m.window, "eventlistbox");
    ASSERT_GT(kinds->count(), 0);
    ASSERT_EQ(kinds->item(0)->text(), "Audio Event (existing)");
    testsupport::clickLine(kinds, 0);
    ASSERT_TRUE(picker.isVisible());
    auto* lines = findNamed<QListWidget>(picker, "ListBox1");
    ASSERT_EQ(static_cast<std::size_t>(lines->count()), m.s.program->libraryPicker->lines().size());
    EXPECT_EQ(m.s.program->libraryPicker->sort(), librarymanager::PickerSort::Cartno);
    const auto rowOf = [lines](const char* cart) {
        for (int i = 0; i < lines->count(); ++i)
            if (lines->item(i)->text().startsWith(QString("  ") + cart))
                return i;
        return -1;
    };
    ASSERT_GE(rowOf("3002"), 0) << "listed by cart number";
    ASSERT_EQ(rowOf("3004"), rowOf("3002") + 2);
    EXPECT_EQ(
        findNamed<QLabel>(picker, "sizelbl")->text(),
        QString("Library size:  %1").arg(m.s.program->station->state.Directory.LibrarySize()));
    // Beside the event manager: level with its top, on the screen.
    const QWidget* panel = findNamed(*m.window, "myeventpnl");
    EXPECT_EQ(picker.pos().y(), panel->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(panel->screen()->availableGeometry().contains(picker.pos()));
    testsupport::saveWindowOnScreen(*m.window, kScreen, "library-picker-beside-event-manager");

    testsupport::clickLine(lines, rowOf("3002"));
    EXPECT_EQ(findNamed<QLineEdit>(*m.window, "X1")->text().trimmed(), "3002");
    EXPECT_EQ(findNamed<QLineEdit>(*m.window, "X2")->text().trimmed(), "Blue River");
    auto& onAir = *m.s.program->onAir;
    onAir.lineClicked(4);
    ASSERT_EQ(onAir.lastSelectedLine(), 4);
    testsupport::clickLine(lines, rowOf("3002"), true);
    EXPECT_FALSE(picker.isVisible()) << "the schedule shows: the double-click closes the picker";
    EXPECT_NE(platform::trim(onAir.line(4).cart), "3002");

    // The air screen: the play-log display is hidden.
    testsupport::click(findNamed(*m.window, "Label297"));
    testsupport::click(findNamed(*m.window, "airpnlbtn"));
    ASSERT_EQ(m.window->currentScreen(), "Air");
    picker.open(*m.window);
    testsupport::clickLine(lines, rowOf("3004"));
    EXPECT_EQ(platform::trim(m.s.program->eventManager->fields.cart), "3002");
    onAir.lineClicked(4);
    ASSERT_EQ(onAir.lastSelectedLine(), 4) << onAir.line(4).cart;
    testsupport::clickLine(lines, rowOf("3004"), true);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(onAir.lastSelectedLine(), 5)
        << "the double-click loads at the selected line, which steps on";
}

// The hint of the control the mouse enters goes into the caption at the next tick, a panel's
// background blanks it; Ctrl+F1 or Alt+F1 (exactly one of the two) asks for a screen picture.
TEST_F(LibraryManagerWindowTest, HintsGoIntoTheCaptionAndCtrlOrAltF1SavesTheScreen) {
    ManagerOnStation m;
    auto& manager = m.manager();
    manager.captionPrefix = "Kestrane-Ombrix";
    m.enterLibrary();
    ASSERT_TRUE(manager.isVisible());
    testsupport::hoverThrough(m.find("lastplayedbtn"));
    EXPECT_EQ(manager.hint(), "  Displays the last date and hour that this song played on air");
    manager.tick();
    EXPECT_EQ(manager.windowTitle().toStdString(),
              "Kestrane-Ombrix  Displays the last date and hour that this song played on air");
    // On to the view's background, between the list's count and the row of buttons.
    QWidget* view = m.find("libraryview");
    const QPoint background(view->width() / 2, (m.find("filenamelistbox")->geometry().bottom() +
                                                m.find("editdatabtn")->geometry().top()) /
                                                   2);
    ASSERT_EQ(testsupport::widgetHitAt(view, background), view);
    testsupport::mouseOnWindow(view, QEvent::MouseMove, Qt::NoButton, background);
    manager.tick();
    EXPECT_EQ(manager.windowTitle(), "Kestrane-Ombrix ");

    int pictures = 0;
    manager.saveScreenPicture = [&pictures] { ++pictures; };
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int pictures;
    };
    for (const Case& c :
         {Case{Qt::NoModifier, 0}, Case{Qt::ControlModifier, 1},
          Case{Qt::ControlModifier | Qt::AltModifier, 1}, Case{Qt::AltModifier, 2}}) {
        testsupport::typeKey(&manager, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(pictures, c.pictures) << c.modifiers.toInt();
    }
}

// The window opens maximized unless the setup folder holds "Do Not Maximize.txt".
TEST_F(LibraryManagerWindowTest, MaximizedUnlessTheMarkerSaysNot) {
    for (const bool marker : {false, true}) {
        StationScenario s;
        if (marker)
            testsupport::TempDataRoot::writeFile(
                s.dataRoot() / "KestraneSetup" / "Do Not Maximize.txt", "");
        auto window = testsupport::laidOutMainWindow(kScreen);
        shell::ProgramWindows windows(*window, *s.program);
        EXPECT_EQ(windows.libraryManager()->windowState().testFlag(Qt::WindowMaximized), !marker)
            << marker;
    }
}

namespace {
std::vector<std::string> listed(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(list->item(i)->text().toStdString());
    return names;
}
bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// The naming view's "Auto-rename" names the file the operator picks from its short name and
// length: the file gets its coded name in its own folder (the library folder or another one)
// and the naming view's list of all files shows it under that name. A file that cannot be named
// gets a message and keeps its name; a cancelled dialog does nothing.
TEST_F(LibraryManagerWindowTest, AutoRenameNamesThePickedFileInItsFolder) {
    ManagerOnStation m;
    namespace fs = std::filesystem;
    fs::path audio;
    for (const auto& entry : fs::directory_iterator(m.s.libraryFolder()))
        if (entry.path().filename().string().starts_with("3002+"))
            audio = entry.path();
    ASSERT_FALSE(audio.empty());
    const fs::path shortName = m.s.libraryFolder() / "M1234+LOVE SONG+ARTIST.wav";
    fs::copy_file(audio, shortName);
    const fs::path elsewhere = m.s.dataRoot() / "Imported é";
    fs::create_directories(elsewhere);
    fs::copy_file(audio, elsewhere / "N77+NEWS OPENER.wav");

    m.enterLibrary();
    m.press("SpeedButton29");
    m.press("allfilesbtn");
    auto* list = m.find<QListWidget>("unnamedlist");
    ASSERT_TRUE(has(listed(list), shortName.filename().string()));

    const auto renamedIn = [](const fs::path& folder, const std::string& prefix) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(prefix))
                return entry.path().filename().string();
        return std::string();
    };
    m.s.dialogs.files.push_back(shortName.string());
    m.press("autorenamebtn");
    EXPECT_FALSE(fs::exists(shortName));
    const std::string named = renamedIn(
        m.s.libraryFolder(), "1234+LOVE SONG+ARTIST+02.0+05.0+M+12_31_2000+12_31_2099+0+");
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(named.ends_with("+.wav")) << named;
    EXPECT_FALSE(has(listed(list), shortName.filename().string()));
    EXPECT_TRUE(has(listed(list), named));
    EXPECT_FALSE(m.s.dialogs.sawText(std::string(librarymanager::autoRenameTexts::kNotRenamed) +
                                     shortName.filename().string()));

    // The same short name again: its coded name is taken, so the file keeps its name.
    fs::copy_file(audio, shortName);
    m.s.dialogs.files.push_back(shortName.string());
    m.press("autorenamebtn");
    EXPECT_TRUE(fs::exists(shortName));
    EXPECT_TRUE(fs::exists(m.s.libraryFolder() / named));
    EXPECT_TRUE(m.s.dialogs.sawText(std::string(librarymanager::autoRenameTexts::kNotRenamed) +
                                    shortName.filename().string()));
    fs::remove(shortName);

    // A file outside the library folder is named where it is.
    m.s.dialogs.files.push_back((elsewhere / "N77+NEWS OPENER.wav").string());
    m.press("autorenamebtn");
    EXPECT_FALSE(renamedIn(elsewhere, "77+NEWS OPENER+").empty());
    EXPECT_FALSE(fs::exists(elsewhere / "N77+NEWS OPENER.wav"));

    // Files that cannot be named: a message, and the file keeps its name.
    fs::copy_file(audio, m.s.libraryFolder() / "readme.txt");
    struct Case {
        std::optional<std::string> picked;
        std::string message;
    };
    const std::string gone = (m.s.libraryFolder() / "Gone Song.wav").string();
    for (const Case& c :
         {Case{(m.s.libraryFolder() / "readme.txt").string(),
               librarymanager::autoRenameTexts::kNotAudio},
          Case{gone, librarymanager::autoRenameTexts::kGone + std::string("Gone Song.wav")},
          Case{std::nullopt, ""}}) {
        const auto before = platform::listRegularFiles(m.s.libraryFolder());
        m.s.dialogs.shown.clear();
        m.s.dialogs.files.push_back(c.picked);
        m.press("autorenamebtn");
        EXPECT_EQ(platform::listRegularFiles(m.s.libraryFolder()), before);
        if (c.message.empty())
            EXPECT_EQ(m.s.dialogs.shown.size(), 1u) << "only the file dialog";
        else
            EXPECT_TRUE(m.s.dialogs.sawText(c.message)) << c.message;
    }
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-auto-rename");
}

} // namespace librarymanagerwindowtest
