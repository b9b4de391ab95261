// The Library Manager's controls clicked as an operator clicks them: through the window's own
// hit-testing at the point where the control shows, over the station scenario with a library
// of every type. The type buttons, the edit panel's ID3 group and play-length box, the artist
// report's songs, the all-files search, "Change Audio Library", the naming view and the mass
// rename's numbering. Pictures of the views go to build/screens/.

#include "common/CartFileName.h"
#include "common/Id3Tag.h"
#include "main/library/MassRename.h"
#include "main/librarymanager/EditPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace librarymanagercontrolstest {

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::click;
using testsupport::clickAt;
using testsupport::doubleClickAt;
using testsupport::findNamed;
namespace fs = std::filesystem;

namespace {

const QSize kScreen(1024, 768);
// The thirteen type letters of the type buttons, in the buttons' order after "All".
const std::string kTypes = "SMNWROPLJBEAX";

// A station whose library holds one cart of each of the thirteen types (4001 to 4013, the
// music cart 4002 with an ID3v1 tag of genre 17, "Rock") and three songs, two of them by
// "Ann Lee"; the Library Manager shown at its normal size.
class ManagerControls : public testsupport::WindowsOnScenario {
public:
    ManagerControls() {
        for (std::size_t k = 0; k < kTypes.size(); ++k) {
            CartSpec c(std::to_string(4001 + k), 5.0);
            c.withType(std::string(1, kTypes[k]));
            c.title = std::string("Type ") + kTypes[k];
            const fs::path file = s.addCart(c);
            if (kTypes[k] == 'M')
                testsupport::TempDataRoot::writeFile(
                    file, *platform::readFile(file) +
                              testsupport::foreignId3v1Tag("Tagged Title", "Tagged Artist",
                                                           "Old Album", 17));
        }
        addSong("4101", "First Song", "Ann Lee[12]");
        addSong("4102", "Second Song", "Ann Lee[3]");
        addSong("4103", "Other Song", "Bo Carter[1]");
        // The window keeps the size it is given (a maximized one would take the test
        // platform's own screen size).
        testsupport::TempDataRoot::writeFile(s.dataRoot() / "KestraneSetup" / "Do Not Maximize.txt",
                                             "");
        s.scanLibrary();
        hangWindows(kScreen);
        clickInMain("Label297");
        clickInMain("exitpnlbtn");
        EXPECT_TRUE(manager().isVisible());
    }
    librarymanager::LibraryManagerWindow& manager() { return *windows->libraryManager(); }
    template <typename T = QWidget> T* control(const char* name) {
        return findNamed<T>(manager(), name);
    }
    // The main window's buttons are its own labels, pressed the way its tests press them.
    void clickInMain(const char* name) { testsupport::click(find(name)); }
    void press(const char* name) { click(control(name)); }
    static int rowStartingWith(const QListWidget* list, const QString& start) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(start))
                return i;
        return -1;
    }
    void addSong(const std::string& cart, const std::string& title, const std::string& text) {
        CartSpec c(cart, 5.0);
        c.title = title;
        c.text = text;
        s.addCart(c);
    }
    std::string lastBytesOf(const fs::path& file, std::size_t n) {
        const auto bytes = platform::readFile(file);
        return bytes && bytes->size() >= n ? bytes->substr(bytes->size() - n) : std::string();
    }
};

class LibraryManagerControlsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

std::string typeOfLine(const QListWidgetItem* item) {
    return platform::trim(item->text().toStdString().substr(73, 2));
}

} // namespace

// Each of the fourteen type buttons lists the carts of its type (the letter between its
// parentheses) and puts its caption into the type label; "All" lists every cart.
TEST_F(LibraryManagerControlsTest, EachTypeButtonListsItsType) {
    ManagerControls m;
    auto* list = m.control<QListWidget>("filenamelistbox");
    struct Case {
        const char* caption;
        char type; // 0: every type
    };
    const Case cases[] = {{"All", 0},
                          {"Spots (S)", 'S'},
                          {"Music (M)", 'M'},
                          {"News (N)", 'N'},
                          {"Weather (W)", 'W'},
                          {"Sports (R)", 'R'},
                          {"Promos (O)", 'O'},
                          {"PSAs (P)", 'P'},
                          {"Liners (L)", 'L'},
                          {"JIngles (J)", 'J'},
                          {"Beds (B)", 'B'},
                          {"Effects (E)", 'E'},
                          {"Autofill (A)", 'A'},
                          {"Other (X)", 'X'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        m.press(c.caption);
        if (c.type == 0) {
            EXPECT_EQ(list->count(), static_cast<int>(kTypes.size()) + 3);
            EXPECT_EQ(m.control<QLabel>("typelbl")->text(), "ALL");
            continue;
        }
        // One cart of each type, three of music.
        ASSERT_EQ(list->count(), c.type == 'M' ? 4 : 1);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(typeOfLine(list->item(i)), std::string(1, c.type));
        EXPECT_EQ(m.control<QLabel>("typelbl")->text(), c.caption);
        EXPECT_EQ(m.control<QLabel>("filecountlbl")->text(),
                  QString("No of files: %1").arg(list->count()));
    }
    m.press("Weather (W)");
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-type-buttons");
}

// A music cart's "Album title:" and "ISRC tag:" are saved into its ID3v1 tag (the tag's title,
// year and genre byte kept) and shown again when the cart is chosen again; the group shows for
// music only, the fields carry their captions, and the save logs no wrong directory path.
TEST_F(LibraryManagerControlsTest, AlbumAndIsrcSavedAndReadBack) {
    ManagerControls m;
    m.press("Music (M)");
    auto* list = m.control<QListWidget>("filenamelistbox");
    const int row = m.rowStartingWith(list, "4002");
    ASSERT_GE(row, 0);
    testsupport::clickLine(list, row);
    m.press("editdatabtn");
    ASSERT_TRUE(m.control("editpnl")->isVisible());
    ASSERT_TRUE(m.control("id3grp")->isVisible());
    EXPECT_EQ(m.control<QLabel>("id3grplbl")->text(), "Data stored in ID3 tag");
    EXPECT_EQ(m.control<QLabel>("albumlbl")->text(), "Album title:");
    EXPECT_EQ(m.control<QLabel>("isrclbl")->text(), "ISRC tag:");
    auto* album = m.control<QLineEdit>("albumbox");
    auto* isrc = m.control<QLineEdit>("isrcbox");
    EXPECT_EQ(album->text(), "Old Album");
    struct Caption {
        int field;
        const char* text;
        bool shown;
    };
    for (const Caption& c :
         {Caption{6, "In time to Music:", false}, Caption{8, "Play Length:", true},
          Caption{5, "EOM (cross out)::", true}, Caption{23, "Data:", true},
          Caption{17, "Trk:", false}, Caption{20, "Genre", false}, Caption{22, "BPM", true}}) {
        const std::string name = "fieldlbl" + std::to_string(c.field);
        EXPECT_EQ(m.control<QLabel>(name.c_str())->text(), c.text) << c.field;
        EXPECT_EQ(m.control<QLabel>(name.c_str())->isVisible(), c.shown) << c.field;
    }

    click(album);
    testsupport::typeInto(album, "Greatest Hits");
    click(isrc);
    testsupport::typeInto(isrc, "USABC0412345");
    const std::size_t logged = m.s.log->entries.size();
    m.press("savebtn");
    const fs::path file = m.s.program->libraryManager->selectedFile();
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string tag = m.lastBytesOf(file, 128);
    ASSERT_EQ(tag.substr(0, 3), "TAG");
    EXPECT_EQ(tag.substr(63, 13), "Greatest Hits");
    EXPECT_EQ(tag.substr(97, 12), "USABC0412345");
    EXPECT_EQ(static_cast<unsigned char>(tag[127]), 17) << "Rock stays Rock";
    EXPECT_EQ(tag.substr(3, 12), "Tagged Title");
    for (std::size_t i = logged; i < m.s.log->entries.size(); ++i)
        EXPECT_EQ(m.s.log->entries[i].message.find("filepath was wrong"), std::string::npos)
            << m.s.log->entries[i].message;

    // The open edit panel covers the list and the type buttons: a click there reaches the
    // panel, not the button under it.
    {
        QWidget* spots = m.control("Spots (S)");
        QWidget* edit = m.control("editpnl");
        const QPoint there =
            edit->mapFrom(&m.manager(), spots->mapTo(&m.manager(), spots->rect().center()));
        ASSERT_TRUE(edit->rect().contains(there));
        QWidget* hit = testsupport::widgetHitAt(edit, there);
        EXPECT_TRUE(hit == edit || edit->isAncestorOf(hit));
        clickAt(edit, there);
    }
    EXPECT_EQ(m.control<QLabel>("typelbl")->text(), "Music (M)");
    // So the operator closes it, chooses another cart, then this one again, and the boxes show
    // what the tag now holds.
    m.press("closeeditbtn");
    testsupport::clickLine(list, row == 0 ? 1 : 0);
    EXPECT_NE(album->text(), "Greatest Hits");
    testsupport::clickLine(list, row);
    m.press("editdatabtn");
    EXPECT_EQ(album->text(), "Greatest Hits");
    EXPECT_EQ(isrc->text(), "USABC0412345");
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-id3-group");

    // Not music: the group hides, and shows again when the type box says "M".
    m.press("closeeditbtn");
    m.press("Spots (S)");
    testsupport::clickLine(list, 0);
    m.press("editdatabtn");
    EXPECT_FALSE(m.control("id3grp")->isVisible());
    auto* type = m.control<QLineEdit>("MaskEdit3");
    testsupport::typeInto(type, "M");
    EXPECT_TRUE(m.control("id3grp")->isVisible());
}

// Leaving the play-length box with a length beyond 104 % of the file's shows the warning and
// the corrected length.
TEST_F(LibraryManagerControlsTest, ThePlayLengthCheckShowsItsWarning) {
    ManagerControls m;
    auto* list = m.control<QListWidget>("filenamelistbox");
    testsupport::clickLine(list, 0);
    m.press("editdatabtn");
    auto* length = m.control<QLineEdit>("MaskEdit8");
    click(length);
    testsupport::typeInto(length, "00_09_0");
    testsupport::typeKey(length, Qt::Key_Return);
    EXPECT_TRUE(m.s.dialogs.sawText(librarymanager::editTexts::kOver104));
    EXPECT_EQ(length->text(), "00_05_1") << "103.5 % of the file's 5.0 s";
}

// "View Artists" lists the music carts' artists; double-clicking a line lists that artist's
// songs in the song panel, and clicking a song shows it in the edit panel's boxes.
TEST_F(LibraryManagerControlsTest, AnArtistsSongsListedByDoubleClick) {
    ManagerControls m;
    m.press("viewartistsbtn");
    auto* report = m.control<QListWidget>("reportlist");
    ASSERT_TRUE(report->isVisible());
    const int row = m.rowStartingWith(report, "Ann Lee");
    ASSERT_GE(row, 0);
    EXPECT_TRUE(report->item(row)->text().endsWith("(2 songs)"))
        << report->item(row)->text().toStdString();
    EXPECT_FALSE(m.control("songlistpnl")->isVisible());
    testsupport::clickLine(report, row, true);
    ASSERT_TRUE(m.control("songlistpnl")->isVisible());
    auto* songs = m.control<QListWidget>("songlist");
    ASSERT_EQ(songs->count(), 2);
    EXPECT_EQ(songs->item(0)->text(), "4101      First Song");
    EXPECT_EQ(songs->item(1)->text(), "4102      Second Song");
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-artist-songs");
    testsupport::clickLine(songs, 1);
    EXPECT_EQ(m.control<QLineEdit>("MaskEdit1")->text(), "4102");
    EXPECT_EQ(m.control<QLineEdit>("MaskEdit2")->text(), "Second Song");
    EXPECT_EQ(m.s.program->libraryManager->selectedFile().filename().string().substr(0, 5),
              "4102+");

    // The type report's lines name no artist: double-clicking one lists nothing.
    m.press("viewtypesbtn");
    m.press("closesongsbtn");
    testsupport::clickLine(report, 0, true);
    EXPECT_FALSE(m.control("songlistpnl")->isVisible());
}

// The all-files search box finds a file by its first characters as typed, selects it and
// scrolls it to the top without choosing it for the edit panel.
TEST_F(LibraryManagerControlsTest, TheAllFilesSearchFindsAFile) {
    ManagerControls m;
    m.press("SpeedButton3");
    ASSERT_TRUE(m.control("filesview")->isVisible());
    auto* files = m.control<QListWidget>("allfileslist");
    ASSERT_EQ(files->count(), static_cast<int>(kTypes.size()) + 3);
    auto* search = m.control<QLineEdit>("allfilessearch");
    click(search);
    for (const char* key : {"4", "0", "1", "2"})
        testsupport::typeKey(search, Qt::Key_0 + (key[0] - '0'), Qt::NoModifier, key);
    EXPECT_EQ(search->text(), "4012");
    ASSERT_NE(files->currentItem(), nullptr);
    EXPECT_TRUE(files->currentItem()->text().startsWith("4012+"))
        << files->currentItem()->text().toStdString();
    EXPECT_TRUE(m.s.program->libraryManager->selectedFile().empty()) << "the search shows no file";
    // A text beyond every name leaves the list as it is.
    search->clear();
    testsupport::typeKey(search, Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_TRUE(files->currentItem()->text().startsWith("4012+"));
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-files-search");
}

// "Change Audio Library" lists the folder of the file the operator picks; "Kestrane Audio
// Library", shown then, brings back the station's library folder and hides again.
TEST_F(LibraryManagerControlsTest, ChangeAudioLibraryChangesTheListedFolder) {
    ManagerControls m;
    m.press("SpeedButton3");
    auto* files = m.control<QListWidget>("allfileslist");
    const int libraryFiles = files->count();
    EXPECT_FALSE(m.control("stationlibrarybtn")->isVisible());
    const fs::path other = m.s.dataRoot() / "Other Audio é";
    testsupport::TempDataRoot::writeFile(other / "b-side.wav", "audio");
    testsupport::TempDataRoot::writeFile(other / "a-side.mp3", "audio");
    m.s.dialogs.files.push_back((other / "b-side.wav").string());
    m.press("changelibrarybtn");
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "a-side.mp3");
    EXPECT_EQ(files->item(1)->text(), "b-side.wav");
    EXPECT_EQ(m.control<QLabel>("filescountlbl")->text(), "No of files: 2");
    EXPECT_EQ(m.s.program->libraryManager->audioFilesFolder, other);
    ASSERT_TRUE(m.control("stationlibrarybtn")->isVisible());
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-changed-folder");

    // A cancelled dialog changes nothing.
    m.press("changelibrarybtn");
    EXPECT_EQ(files->count(), 2);

    m.press("stationlibrarybtn");
    EXPECT_EQ(files->count(), libraryFiles);
    EXPECT_FALSE(m.control("stationlibrarybtn")->isVisible());
}

// The naming view: "All Files" lists every file, "Unnamed files" only automatic numbers, "Add
// Library" (after its question) the files of the library list's carts; "Find Files" renames a
// folder with the mass rename's values.
TEST_F(LibraryManagerControlsTest, TheNamingViewListsAndFindsFiles) {
    ManagerControls m;
    testsupport::TempDataRoot::writeFile(m.s.libraryFolder() / "loose song.wav", "");
    testsupport::writeToneWav(m.s.libraryFolder() /
                                  "95000+Unnamed+Someone+00.0+00.0+M+++0+00_05_0+.wav",
                              {.seconds = 5.0});
    m.press("SpeedButton29");
    ASSERT_TRUE(m.control("namingview")->isVisible());
    auto* names = m.control<QListWidget>("unnamedlist");
    m.press("allfilesbtn");
    EXPECT_EQ(names->count(), static_cast<int>(kTypes.size()) + 5);
    m.press("unnamedbtn");
    EXPECT_FALSE(m.control<QPushButton>("allfilesbtn")->isChecked());
    ASSERT_EQ(names->count(), 1);
    EXPECT_TRUE(names->item(0)->text().startsWith("95000+"));
    EXPECT_EQ(m.control<QLabel>("namingcountlbl")->text(), "No of files: 1");

    // "Add Library" asks about the library list's type; No leaves the list.
    m.press("SpeedButton6");
    m.press("Music (M)");
    m.press("SpeedButton29");
    m.s.dialogs.answers = {false, true};
    m.press("addlibrarynamingbtn");
    EXPECT_TRUE(m.s.dialogs.sawText(
        "Would you like to view all library files of type Music (M) in this list?"));
    EXPECT_EQ(names->count(), 1);
    m.press("addlibrarynamingbtn");
    ASSERT_EQ(names->count(), 4);
    for (int i = 0; i < names->count(); ++i)
        EXPECT_NE(names->item(i)->text().indexOf("+M+"), -1)
            << names->item(i)->text().toStdString();
    testsupport::saveWindowOnScreen(m.manager(), kScreen, "library-manager-naming-view");

    // "Find Files": every file of the folder of a picked file, with the type the mass rename's
    // panel holds.
    const fs::path folder = m.s.dataRoot() / "To Name";
    testsupport::writeToneWav(folder / "1+First+A+00.0+00.0+M+++0+00_05_0+.wav", {.seconds = 5.0});
    testsupport::writeToneWav(folder / "2+Second+B+00.0+00.0+M+++0+00_05_0+.wav", {.seconds = 5.0});
    // The type is typed into the mass rename's panel, which "Mass Rename" opens in the window;
    // the panel's own "Find Files" lies over the view's.
    m.press("massrenamebtn");
    QWidget* rename = m.manager().findChild<QWidget*>("massrenamepnl");
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(rename->isVisible());
    testsupport::typeInto(findNamed<QLineEdit>(*rename, "typebox"), "S");
    m.s.dialogs.files.push_back((folder / "1+First+A+00.0+00.0+M+++0+00_05_0+.wav").string());
    m.s.dialogs.answers = {true};
    testsupport::click(findNamed(*rename, "findfilesbtn"));
    EXPECT_TRUE(m.s.dialogs.sawText(library::massrenameTexts::kFolderQuestion));
    for (int i = 0; i < 200 && m.s.program->massRename->running(); ++i)
        m.s.advance(10);
    ASSERT_FALSE(m.s.program->massRename->running());
    auto renamed = platform::listRegularFiles(folder);
    std::sort(renamed.begin(), renamed.end());
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_NE(renamed[0].find("+S+"), std::string::npos) << renamed[0];
    EXPECT_NE(renamed[1].find("+S+"), std::string::npos) << renamed[1];
}

// The mass rename panel's "Start:" read as a number: the carts of its list get numbers from
// Start x 10^(Width-1) upward, and the box shows the value the numbering used.
TEST_F(LibraryManagerControlsTest, TheMassRenameStartIsANumberAndShowsWhatWasUsed) {
    ManagerControls m;
    QWidget* panel = m.manager().findChild<QWidget*>("massrenamepnl");
    ASSERT_NE(panel, nullptr);
    m.press("SpeedButton29");
    m.press("massrenamebtn");
    ASSERT_TRUE(panel->isVisible());
    auto* start = findNamed<QLineEdit>(*panel, "startbox");
    auto* width = findNamed<QLineEdit>(*panel, "widthbox");
    auto* list = findNamed<QListWidget>(*panel, "massrenamelistbox");
    struct Case {
        const char* start;
        const char* given;
        const char* shown;
    };
    const Case cases[] = {{"5", "50000", "5"}, {"5000", "50000000", "5000"}, {"x", "10000", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The one "Other (X)" cart, whatever number the last run gave it.
        m.press("SpeedButton6");
        m.press("Other (X)");
        ASSERT_EQ(m.control<QListWidget>("filenamelistbox")->count(), 1);
        m.s.dialogs.answers = {true, true};
        click(findNamed(*panel, "addlibrarybtn"));
        EXPECT_TRUE(m.s.dialogs.sawText(
            "Would you like to add all library files of type Other (X) to the Mass rename list?"));
        ASSERT_EQ(list->count(), 1);
        testsupport::typeInto(start, c.start);
        testsupport::typeInto(width, "5");
        click(findNamed(*panel, "saveallbtn"));
        for (int i = 0; i < 200 && m.s.program->massRename->running(); ++i)
            m.s.advance(10);
        ASSERT_FALSE(m.s.program->massRename->running());
        EXPECT_EQ(start->text(), c.shown);
        EXPECT_EQ(width->text(), "5");
        EXPECT_EQ(list->count(), 0) << "the list is emptied after the run";
        std::string given;
        for (const auto& name : platform::listRegularFiles(m.s.libraryFolder()))
            if (name.find("+X+") != std::string::npos)
                given = common::GetCartNo(name);
        EXPECT_EQ(given, c.given);
        EXPECT_GT(m.s.dirOf(given), 0) << "the directory knows the new number";
        // The library list is made again from the files' names: the new number is in it.
        auto* library = m.control<QListWidget>("filenamelistbox");
        EXPECT_GE(m.rowStartingWith(library, QString::fromStdString(given + " ")), 0);
        EXPECT_EQ(m.control<QLabel>("typelbl")->text(), "ALL");
        if (std::string(c.start) == "x")
            testsupport::saveWindowOnScreen(*panel, panel->size(), "mass-rename-start-shown");
    }
}

} // namespace librarymanagercontrolstest
