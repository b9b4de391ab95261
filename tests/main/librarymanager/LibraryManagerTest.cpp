#include "main/librarymanager/LibraryManager.h"

#include "common/CartFileName.h"
#include "common/Id3Tag.h"
#include "platform/Files.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/RichPlainText.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace kestrane::librarymanager;
namespace fs = std::filesystem;
using F = common::VelmoraField;
using kestrane::library::ChangeKind;

// Holds a directory that the tests write to directly. A file's details come from its coded name
// alone, so a name and its entry agree as long as the entry is read again after a rename.
struct FakeLibrary final : ManagerLibrary {
    explicit FakeLibrary(fs::path folder) : folder(std::move(folder)) {}
    const kestrane::library::Directory& directory() const override { return dir; }
    fs::path libraryDir() const override { return folder; }
    kestrane::library::DirectoryInfo ProcessAudioFileForDirectory(const fs::path& p) override {
        return common::GetFilenameData(p, {});
    }
    kestrane::library::DirectoryInfo AutoNameNewAudioFile(const fs::path& p) override {
        return common::GetFilenameData(p, {});
    }
    int FindDirectory(const std::string& cart) const override {
        // Entries count from 1, which leaves 0 free to mean that the cart is not there. The number
        // is compared as text, so "0300" and "300" are different carts.
        for (int i = 1; i <= dir.LibrarySize(); ++i)
            if (dir[i].Cart.str() == cart)
                return i;
        return 0;
    }
    void ZarviksUpdateDirectory(ChangeKind kind,
                                const kestrane::library::DirectoryInfo& e) override {
        // Notes the kind and cart but leaves the directory as it was, so the tests can check which
        // changes were announced and in what order.
        changes.emplace_back(kind, e.Cart.str());
    }
    bool cartOnAir(const std::string& cart) const override { return cart == onAir; }

    fs::path folder;
    kestrane::library::Directory dir{50};
    std::vector<std::pair<ChangeKind, std::string>> changes;
    std::string onAir;
};

// Gives the same answer for songs and artists, whatever is asked for. Its initial value is what a
// song that has not played looks like.
struct FakeHistory final : PlayHistory {
    LastPlay SongLastPlayed(const std::string&) override { return last; }
    LastPlay ArtistLastPlayed(const std::string&) override { return last; }
    LastPlay last;
};

struct FakeShell final : ManagerShell {
    void requestExit() override { ++exitRequests; }
    bool consoleMode() const override { return console; }
    void showMainScreen(MainScreenChoice s) override { shown.push_back(s); }
    int exitRequests = 0;
    bool console = false;
    std::vector<MainScreenChoice> shown;
};

// A player without sound. Tests set its length and position by hand and read back where play
// started and where it was told to end.
struct FakePreview final : PreviewPlayer {
    // Opens at once, as the simulated clock's decks do; with `later` the outcome is told after
    // the call, as a deck's worker tells it.
    bool load(const fs::path& f, std::function<void(bool)> done) override {
        file = f;
        // Here the return value is the whole answer and the callback is not used. With later set,
        // the call reports success even for a missing file, and the callback brings the bad news.
        if (!later)
            return fs::exists(f);
        // Whether the file exists is settled now, not when the outcome is told. The callback is
        // copied because the caller's object may be gone by then.
        outcome = [done, ok = fs::exists(f)] {
            if (done)
                done(ok);
        };
        return true;
    }
    bool later = false;
    void settle() {
        // The stored outcome is cleared before it runs. A callback that loads again can then leave
        // a new outcome behind, and a second settle does nothing.
        if (outcome)
            std::exchange(outcome, nullptr)();
    }
    void unload() override { file.clear(); }
    std::int64_t lengthMs() const override { return length; }
    // Stored as a position from the start: 10 ms before the end of 60000 ms is 59990.
    void setEndBeforeEnd(std::int64_t ms) override { endOfPlay = length - ms; }
    void playFrom(std::int64_t ms) override {
        startedAt = ms;
        isPlaying = true;
    }
    void playFromBeforeEnd(std::int64_t ms) override {
        // Asking for more than the file's length starts at 0 and not at a negative position.
        playFrom(std::max<std::int64_t>(0, length - ms));
    }
    std::function<void()> outcome;
    void stop() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    std::int64_t positionMs() const override { return position; }
    fs::path file;
    // A start of -1 means that play has not been asked for, which 0 could not show.
    std::int64_t length = 130000, endOfPlay = 0, startedAt = -1, position = 0;
    bool isPlaying = false;
};

// The manager is declared last because it is built from the members above it, and it is also the
// first to be destroyed. The folder has to come before the library for the same reason.
struct ManagerRig {
    ManagerRig()
        : folder(temp.dataRoot() / "Library"), library(folder),
          manager(library, history, shell, preview, log, dialogs, temp.dataRoot(), usedNumbers) {
        fs::create_directories(folder);
        // The list of all files is taken from this folder, which a test may point elsewhere while
        // the library's own folder stays.
        manager.audioFilesFolder = folder;
    }
    // A cart file of `seconds` in the library folder and its directory entry at `index`.
    fs::path addCart(int index, const std::string& cart, const std::string& type = "M",
                     double seconds = 1.0) {
        // The fields follow the order of a coded name. The play length is fixed at one second, so
        // a longer tone does not agree with its name unless the test also sets the box.
        const std::string name = cart + "+Title " + cart + "+Artist[12]+00.0+00.0+" + type +
                                 "+01_01_2020+12_31_2099+0+00_01_0+.wav";
        const fs::path path = folder / name;
        testsupport::writeToneWav(path, {.seconds = seconds});
        // The entry is read from the name just built, so file and directory start out in
        // agreement. The index is the caller's choice and counts from 1.
        library.dir[index] = common::GetFilenameData(path, {});
        return path;
    }
    // Fills the list of all files from the folder and the library list from the directory. It must
    // be called again after either of them changes.
    void loadAll() {
        manager.UpdateDeleteaudiofilelist();
        manager.LoadFilenametype("");
    }

    testsupport::TempDataRoot temp;
    fs::path folder;
    FakeLibrary library;
    FakeHistory history;
    FakeShell shell;
    FakePreview preview;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    kestrane::library::UsedCartNumbers usedNumbers;
    LibraryManager manager;
};

TEST(LibraryManagerSave, ANumberInUseChangesNothing) {
    ManagerRig r;
    const fs::path a = r.addCart(1, "1000");
    const fs::path b = r.addCart(2, "2000");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    ASSERT_EQ(r.manager.selectedCart(), "1000");
    const auto before = platform::readFile(a);
    r.manager.boxes[F::CartNo] = "2000";
    EXPECT_FALSE(r.manager.save());
    EXPECT_TRUE(r.dialogs.sawText(editTexts::kCartInUse));
    // The number is checked before anything is written. A tag written first would leave the file
    // changed although the save was refused.
    EXPECT_EQ(platform::readFile(a), before); // no tag written
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(r.library.changes.empty());
}

TEST(LibraryManagerSave, ARenameClashAnnouncesNothing) {
    ManagerRig r;
    const fs::path a = r.addCart(1, "1000", "S");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.boxes[F::CartNo] = "3000";
    r.manager.boxes[F::Title] = "New";
    // A file of another cart already holds the name the save would give.
    EditBoxes copy = r.manager.boxes;
    // The check can change the play length, which is part of the name, so it runs on the copy
    // before the name is worked out. The panel's own boxes stay as entered.
    TestRuntimeInEditWindow(copy);
    const std::string clash = codedNameOfRecord(recordFromBoxes(copy), ".wav");
    testsupport::writeBytes(r.folder / clash, "other");
    const auto lineBefore = r.manager.libraryList().lines()[0];
    EXPECT_FALSE(r.manager.save());
    EXPECT_TRUE(r.dialogs.sawText(editTexts::kRenameFailed));
    // A change may be announced only after the rename has worked. Otherwise the library would hear
    // of a cart whose file still has its old name.
    EXPECT_TRUE(r.library.changes.empty());
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(platform::readFile(r.folder / clash), "other");
    EXPECT_EQ(r.manager.libraryList().lines()[0], lineBefore);
}

TEST(LibraryManagerSave, ANewNumberRenamesFileAndTaggedTextThenAnnounces) {
    ManagerRig r;
    const fs::path a = r.addCart(1, "1000", "M", 10.0);
    fs::create_directories(r.temp.dataRoot() / "KestraneTagText");
    testsupport::writeBytes(r.temp.dataRoot() / "KestraneTagText" / "1000.rtf", "{\\rtf1 hi}");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.boxes[F::CartNo] = "4000";
    // The tone lasts ten seconds but the name says one, so the box is set to the file's real
    // length.
    r.manager.boxes[F::PlayLength] = "00_10_0";
    r.manager.boxes.album = "Album";
    ASSERT_TRUE(r.manager.save());
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(r.manager.selectedFile().filename().string().substr(0, 5), "4000+");
    EXPECT_TRUE(fs::exists(r.manager.selectedFile()));
    EXPECT_TRUE(fs::exists(r.temp.dataRoot() / "KestraneTagText" / "4000.rtf"));
    ASSERT_EQ(r.library.changes.size(), 2u);
    // The order counts: the old number goes before the new one arrives. A changed number is two
    // changes for the library, not one.
    EXPECT_EQ(r.library.changes[0], std::make_pair(ChangeKind::Deleted, std::string("1000")));
    EXPECT_EQ(r.library.changes[1], std::make_pair(ChangeKind::New, std::string("4000")));
    EXPECT_EQ(r.manager.libraryList().lines()[0].substr(0, 4), "4000");
    EXPECT_EQ(common::GetID3Data(r.manager.selectedFile()).album.str(), "Album");
}

// A song's numbered categories are bytes no file name can hold: the save keeps them in the
// file's trailer tag with the rest of the record, the name carries the song card alone (no
// placeholder), and the song opened again shows the same categories. A cart saved without any
// gets no trailer: its bytes stay as they were.
TEST(LibraryManagerSave, NumberedCategoriesAreKeptInTheTrailerTagNotTheName) {
    ManagerRig r;
    r.addCart(1, "1000", "M", 10.0);
    const fs::path spot = r.addCart(2, "2000", "S", 10.0);
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.boxes.songCard = "03K";
    // Entered out of order on purpose, since the list shown further down has to be sorted.
    for (const int number : {12, 1, 3})
        r.manager.addSongCategory(number);
    ASSERT_TRUE(r.manager.save());
    const std::string name = r.manager.selectedFile().filename().string();
    EXPECT_EQ(common::GetTextFromFilename(name), "Artist[03K]") << name;
    EXPECT_TRUE(common::hasVelmoraFooter(r.manager.selectedFile()));
    // The number stayed the same, so one change is enough here, not a deletion and a new cart.
    ASSERT_EQ(r.library.changes.size(), 1u);

    // The directory takes the renamed file, as the library's change does.
    r.library.dir[1] = common::GetFilenameData(r.manager.selectedFile(), {});
    r.loadAll();
    // Going to the other cart first replaces the contents of the boxes, so what is read next comes
    // from the file and not from the entries made above.
    r.manager.selectLibraryLine(1);
    r.manager.selectLibraryLine(0);
    EXPECT_EQ(r.manager.boxes.songCard, "03K");
    r.manager.openSongData();
    EXPECT_EQ(r.manager.songCategories(),
              (std::vector<std::string>{"01) Category 01", "03) Category 03", "12) Category 12"}));
    // Earlier messages are removed, so the text looked for must come from the next call.
    r.dialogs.shown.clear();
    r.manager.showDaypartData();
    EXPECT_TRUE(r.dialogs.sawText("1-3-12"));

    // Read before the rename and compared after it: the name changes, the contents do not.
    const auto spotBytes = platform::readFile(spot);
    r.manager.selectLibraryLine(1);
    r.manager.boxes[F::Title] = "Renamed";
    ASSERT_TRUE(r.manager.save());
    EXPECT_FALSE(common::hasVelmoraFooter(r.manager.selectedFile()));
    EXPECT_EQ(platform::readFile(r.manager.selectedFile()), spotBytes);
}

// The song card and the numbered categories share 21 characters: a category that would not fit
// is refused with a message, so that no save cuts it off.
TEST(LibraryManagerSave, ACategoryPastTheSongDataIsRefused) {
    ManagerRig r;
    r.addCart(1, "1000", "M", 10.0);
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.boxes.songCard = "0123456-MA"; // 10 characters
    // The card's 10 characters leave room for 11 categories at one byte each. The twelfth would
    // make 22 and is refused.
    for (int number = 1; number <= 12; ++number)
        r.manager.addSongCategory(number);
    EXPECT_EQ(r.manager.songCategories().size(), 11u);
    EXPECT_TRUE(r.dialogs.sawText(editTexts::kSongDataFull));
    ASSERT_TRUE(r.manager.save());
    r.library.dir[1] = common::GetFilenameData(r.manager.selectedFile(), {});
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.openSongData();
    // Read back from the saved file, so the eleven were stored whole and none was lost on the way.
    EXPECT_EQ(r.manager.songCategories().size(), 11u);
}

TEST(LibraryManagerSave, ACartOnAirIsNotRenamed) {
    ManagerRig r;
    const fs::path a = r.addCart(1, "1000", "S");
    r.library.onAir = "1000";
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.boxes[F::Title] = "Changed";
    // The refusal comes before the rename, so a file that is being played keeps its name and the
    // library hears nothing.
    EXPECT_FALSE(r.manager.save());
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(r.library.changes.empty());
}

// An ID3v1 tag takes up the last 128 bytes of a file. A file that is shorter or cannot be read
// gives an empty string, which fails the check for "TAG" before a byte is looked up by position.
std::string last128(const fs::path& file) {
    const auto bytes = platform::readFile(file);
    return bytes && bytes->size() >= 128 ? bytes->substr(bytes->size() - 128) : std::string();
}

// Saving a music cart rewrites its ID3v1 tag with the panel's album and ISRC and keeps the
// genre byte the file had, whatever it is (0 Blues, 17 Rock, 31 Trance, 32 Classical, 127
// Drum Solo, 254 an unknown one); a file without a tag gets "no genre" (255), not 32.
TEST(LibraryManagerSave, TheGenreByteSurvivesTheSave) {
    struct Case {
        std::optional<unsigned char> genre; // nullopt: the file has no tag
        unsigned char saved;
    };
    const Case cases[] = {{0, 0},     {17, 17},   {31, 31},           {32, 32},
                          {127, 127}, {254, 254}, {std::nullopt, 255}};
    for (const Case& c : cases) {
        const std::string what = c.genre ? "genre " + std::to_string(*c.genre) : "no tag";
        ManagerRig r;
        const fs::path file = r.addCart(1, "1000", "M");
        // Measured before a tag is added, so the size check at the end works for files with and
        // without one.
        const std::size_t audioBytes = fs::file_size(file);
        // The whole file is read and written again with the tag at its end, where an ID3v1 tag has
        // to be.
        if (c.genre)
            testsupport::TempDataRoot::writeFile(
                file,
                *platform::readFile(file) +
                    testsupport::foreignId3v1Tag("Old Title", "Old Artist", "Old Album", *c.genre));
        r.loadAll();
        r.manager.selectLibraryLine(0);
        ASSERT_EQ(r.manager.selectedCart(), "1000") << what;
        if (c.genre) {
            EXPECT_EQ(r.manager.boxes.album, "Old Album") << what;
        }
        r.manager.boxes.album = "New Album";
        r.manager.boxes.isrc = "USABC0412345";
        ASSERT_TRUE(r.manager.save()) << what;
        const std::string tag = last128(r.manager.selectedFile());
        ASSERT_EQ(tag.substr(0, 3), "TAG") << what;
        // Positions in the tag: the album begins at 63, the comment at 97, which holds the ISRC
        // here, and the genre is the last byte, 127.
        EXPECT_EQ(static_cast<unsigned char>(tag[127]), c.saved) << what;
        EXPECT_EQ(tag.substr(63, 9), "New Album") << what;
        EXPECT_EQ(tag.substr(97, 12), "USABC0412345") << what;
        EXPECT_EQ(fs::file_size(r.manager.selectedFile()), audioBytes + 128)
            << what << ": one tag, in place of the old one";
        const common::ID3TagRecord back = common::GetID3Data(r.manager.selectedFile());
        EXPECT_EQ(back.genreByte, c.saved) << what;
        // Title and year come from the old tag, although the panel has a title of its own. The
        // save changes album and ISRC and leaves these two alone.
        if (c.genre) {
            EXPECT_EQ(back.title, "Old Title") << what;
            EXPECT_EQ(back.year, "1999") << what;
        }
    }
}

// Leaving the play-length box holds it within 96 % to 104 % of the file's length and says so.
TEST(LibraryManagerSave, LeavingThePlayLengthBoxShowsItsWarning) {
    ManagerRig r;
    r.addCart(1, "1000", "S", 10.0);
    r.loadAll();
    r.manager.selectLibraryLine(0);
    ASSERT_EQ(r.manager.boxes.fileLengthLabel, "00:10.0");
    r.manager.boxes[F::PlayLength] = "00_12_0";
    r.manager.playLengthLeft();
    // In tenths, 120 is over the limit of 104 for a file of 100 and becomes 103, which is 103.5
    // cut to a whole number. That lies within the limit, so leaving the box again changes nothing.
    EXPECT_EQ(r.manager.boxes[F::PlayLength], "00_10_3");
    EXPECT_TRUE(r.dialogs.sawText(editTexts::kOver104));
    r.dialogs.shown.clear();
    r.manager.playLengthLeft();
    EXPECT_TRUE(r.dialogs.shown.empty()) << "a length within the bounds says nothing";
}

TEST(LibraryManagerDelete, ThreeDeletionsLogThreeLinesAndLeaveTheList) {
    ManagerRig r;
    r.addCart(1, "1000", "S");
    r.addCart(2, "2000", "S");
    r.addCart(3, "3000", "S");
    r.addCart(4, "4000", "S");
    r.loadAll();
    // One confirmation covers all three files; no second answer is provided.
    r.dialogs.answers = {true};
    r.manager.deleteFiles({0, 1, 2});
    int deleted = 0;
    // Other events may be logged as well, so lines are counted by their code.
    for (const auto& e : r.log.entries)
        deleted += e.code == "Deleted";
    EXPECT_EQ(deleted, 3);
    // The wording is compared letter for letter, "frm" included.
    EXPECT_EQ(r.log.entries[0].message, "1000 was deleted frm the LIBRARY screen");
    EXPECT_EQ(r.manager.libraryList().lines().size(), 1u);
    EXPECT_EQ(r.manager.allFiles().size(), 1u);
    EXPECT_EQ(r.library.changes.size(), 3u);
}

TEST(LibraryManagerDelete, AForeignFolderFileLeavesItsNamesakeCart) {
    ManagerRig r;
    r.addCart(1, "1234", "S");
    r.loadAll();
    const fs::path other = r.temp.path() / "elsewhere";
    fs::create_directories(other);
    testsupport::writeBytes(other / "1234+x.wav", "x");
    // The manager now lists a folder other than the library's. The file there has the same number
    // as cart 1234, and that alone must not remove the cart.
    r.manager.audioFilesFolder = other;
    r.manager.UpdateDeleteaudiofilelist();
    r.dialogs.answers = {true};
    r.manager.deleteFiles({0});
    EXPECT_FALSE(fs::exists(other / "1234+x.wav"));
    EXPECT_TRUE(r.library.changes.empty());
    EXPECT_EQ(r.manager.libraryList().lines().size(), 1u);
}

TEST(LibraryManagerDelete, NothingSelectedSaysSo) {
    ManagerRig r;
    r.manager.deleteFiles({});
    EXPECT_TRUE(r.dialogs.sawText("No files have been selected to delete!"));
}

TEST(LibraryManagerFrame, CloseRequestOnlyAsksForTheExit) {
    ManagerRig r;
    // The marker has to remain, because asking for the exit does not yet mean that the program
    // ends.
    const fs::path marker = r.temp.dataRoot() / "KestraneSetup" / "Kestrane Is Open.txt";
    testsupport::writeBytes(marker, "");
    r.manager.closeRequest();
    EXPECT_EQ(r.shell.exitRequests, 1);
    EXPECT_TRUE(fs::exists(marker));
    // The tick still runs the read-outs.
    r.addCart(1, "1000", "S");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.manager.togglePreview(false);
    r.preview.position = 2000;
    r.manager.tick("", "");
    // The read-outs are worked out in the tick: a position of 2000 ms shows as two seconds once it
    // has run.
    EXPECT_EQ(r.manager.readouts().elapsed, "00:02.0");
}

TEST(LibraryManagerFrame, ConsoleModeRefusesRecorderAndScheduler) {
    ManagerRig r;
    r.shell.console = true;
    EXPECT_FALSE(r.manager.chooseScreen(MainScreenChoice::Recorder));
    EXPECT_TRUE(r.dialogs.sawText(
        "MESSAGE:  Timed Recording requires the Automation option to be active."));
    EXPECT_FALSE(r.manager.chooseScreen(MainScreenChoice::Scheduler));
    // A refused choice must not reach the shell at all, since the shell would switch to the
    // screen.
    EXPECT_TRUE(r.shell.shown.empty());
    EXPECT_TRUE(r.manager.chooseScreen(MainScreenChoice::Log));
    EXPECT_EQ(r.shell.shown.size(), 1u);
}

TEST(LibraryManagerFrame, ScaleFollowsTheScreenShape) {
    // The values fit the smaller of width / 800 and height / 600: 1280 / 800 is 1.6 against 1.71
    // for the height, and 1080 / 600 is 1.8 against 2.4 for the width. At 1024 by 768 both give
    // 1.28.
    EXPECT_DOUBLE_EQ(libraryScale(1280, 1024), 1.6);
    EXPECT_DOUBLE_EQ(libraryScale(1920, 1080), 1.8);
    EXPECT_DOUBLE_EQ(libraryScale(1024, 768), 1.28);
}

TEST(LibraryManagerFrame, CategoryNamesFillMissingLines) {
    ManagerRig r;
    testsupport::writeBytes(r.temp.dataRoot() / "KestraneSetup" / "Categories",
                            "Rock\r\nPop\r\nJazz\r\n");
    // The names are read in the tick. Three lines are there, so numbers 4 to 20 get default names.
    r.manager.tick("", "");
    EXPECT_EQ(r.manager.categoryNames()[2], "Jazz");
    EXPECT_EQ(r.manager.categoryNames()[3], "Category 04");
    EXPECT_EQ(r.manager.categoryNames()[19], "Category 20");
}

// Each view shows its help title; its help text is read through the RTF reader when its file
// is there, else the text shown before stays.
TEST(LibraryManagerFrame, PagesShowTheirHelpTextWhenItsFileIsThere) {
    ManagerRig r;
    const fs::path help = r.temp.dataRoot() / "KestraneHelp";
    testsupport::writeBytes(help / "Library Manager.rtf",
                            "{\\rtf1\\ansi Browse the {\\b library}.}");
    testsupport::writeBytes(help / "Filenames.rtf", "{\\rtf1 Names \\'e9t\\'e9.\\par Second}");
    // The first tick loads the help of the page the manager starts on.
    r.manager.tick("", "");
    EXPECT_EQ(testsupport::plainText(r.manager.helpText()), "Browse the library.");

    struct Case {
        ManagerPage page;
        const char* title;
        const char* text;
    };
    // The order of the cases matters: the second page has no file of its own and has to show the
    // text left by the first.
    for (const Case c : {Case{ManagerPage::WindowsFiles, "How to Use Windows Filenames with Ombrix",
                              "Names \u00e9t\u00e9.\nSecond"},
                         Case{ManagerPage::NamingFiles, "How to Name Files with Ombrix",
                              "Names \u00e9t\u00e9.\nSecond"}, // no file: the text stays
                         Case{ManagerPage::AudioLibrary, "How to use the Library with Ombrix",
                              "Browse the library."}}) {
        SCOPED_TRACE(c.title);
        r.manager.choosePage(c.page);
        EXPECT_EQ(r.manager.page(), c.page);
        EXPECT_EQ(r.manager.helpTitle(), c.title);
        EXPECT_EQ(testsupport::plainText(r.manager.helpText()), c.text);
    }
}

TEST(LibraryManagerLists, LoadFilenameDataToArrayListsTheCodedNames) {
    ManagerRig r;
    r.addCart(1, "1200");
    r.addCart(2, "300", "S");
    r.manager.UpdateDeleteaudiofilelist();
    // Works from the names gathered by the call before it, so the two must run in this order. The
    // names are in text order, which puts 1200 before 300.
    r.manager.LoadFilenameDataToArray();
    const auto& lines = r.manager.libraryList().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 20), "1200      Title 1200");
    EXPECT_EQ(lines[1].substr(0, 19), "300       Title 300");
    EXPECT_EQ(lines[1].substr(73), "S ");
}

// The LIBRARY buttons' entry: after a type and a sort, every cart again in the library's order
// with "Cart" the column shown down and searched by, the search box emptied; only with the mode
// file are the seven fields the station does without hidden, before the list is shown.
TEST(LibraryManagerLists, TheLibraryButtonsEntryListsEveryCartByCart) {
    // Records the order of the calls as well as their contents, because fields have to be hidden
    // before the list appears.
    struct SeenView final : DetachedLibraryManagerView {
        void showLibraryList(const std::vector<std::string>& l, const std::string& t) override {
            lines = l;
            typeLabel = t;
            seen.push_back("list");
        }
        void showSortColumn(SortColumn down) override { column = down; }
        void clearSearchBox() override { seen.push_back("search cleared"); }
        void hideEditFields(std::span<const common::VelmoraField> f) override {
            hidden.assign(f.begin(), f.end());
            seen.push_back("fields hidden");
        }
        std::vector<std::string> lines, seen;
        std::string typeLabel;
        std::optional<SortColumn> column;
        std::vector<F> hidden;
    };
    for (const bool modeFile : {false, true}) {
        SCOPED_TRACE(modeFile);
        ManagerRig r;
        r.addCart(1, "1200", "S");
        r.addCart(2, "0300");
        r.loadAll();
        SeenView view;
        r.manager.attachView(view);
        r.manager.settings.modeFileFound = modeFile;
        r.manager.chooseType("Spots (S)");
        r.manager.sortBy(SortColumn::Title);
        EXPECT_EQ(view.column, SortColumn::Title);
        // Choosing the type and sorting have already called the view; from here on, just the calls
        // of the entry itself are recorded.
        view.seen.clear();

        r.manager.enterFromScreenButton();
        ASSERT_EQ(view.lines.size(), 2u);
        // Sorted by cart, 0300 would come first. The directory's order shows that Cart is marked
        // as the column without the list having been sorted.
        EXPECT_EQ(view.lines[0].substr(0, 4), "1200") << "the library's order";
        EXPECT_EQ(view.typeLabel, "ALL");
        EXPECT_EQ(view.column, SortColumn::Cart);
        EXPECT_EQ(r.manager.libraryList().column(), SortColumn::Cart);
        EXPECT_FALSE(r.manager.libraryList().lastSorted()) << "Title sorts again when pressed";
        const std::vector<std::string> expected =
            modeFile ? std::vector<std::string>{"fields hidden", "search cleared", "list"}
                     : std::vector<std::string>{"search cleared", "list"};
        EXPECT_EQ(view.seen, expected);
        EXPECT_EQ(view.hidden, modeFile ? std::vector<F>(kModeFileHiddenFields.begin(),
                                                         kModeFileHiddenFields.end())
                                        : std::vector<F>{});
        // The view is declared after the rig and is destroyed before it, so it has to be detached
        // while it still exists.
        r.manager.detachView();
    }
}

// After a scan the all-files list and the library list are made again at once while the window
// shows, and only when it next shows while it is hidden.
TEST(LibraryManagerLists, AScanRemakesTheListsWhenTheWindowShows) {
    // Lets the test decide whether the window is on screen, and counts how often the list is made.
    struct ShownView final : DetachedLibraryManagerView {
        bool shown() const override { return onScreen; }
        void showLibraryList(const std::vector<std::string>& l, const std::string&) override {
            lines = l;
            ++made;
        }
        void showAllFiles(const std::vector<std::string>& names,
                          std::optional<std::size_t>) override {
            files = names;
        }
        bool onScreen = false;
        int made = 0;
        std::vector<std::string> lines, files;
    } view;
    ManagerRig r;
    r.addCart(1, "1200", "S");
    r.manager.attachView(view);
    // The request is remembered while the window is hidden, and viewShown makes up for it once.
    r.manager.reloadLists();
    EXPECT_EQ(view.made, 0) << "hidden: nothing made";
    view.onScreen = true;
    r.manager.viewShown();
    EXPECT_EQ(view.made, 1);
    EXPECT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.files.size(), 1u);
    r.manager.viewShown();
    EXPECT_EQ(view.made, 1) << "up to date: a second showing makes nothing";
    r.addCart(2, "0300");
    r.manager.reloadLists();
    EXPECT_EQ(view.made, 2) << "shown: made at once";
    EXPECT_EQ(view.lines.size(), 2u);
    EXPECT_EQ(view.files.size(), 2u);
    r.manager.detachView();
}

// "Display Directory Data": a coded name is read as its fields; a plain name gets the defaults
// (the raw file's reader gives its own type) and the first number from 10000 that the folder's
// names leave free; a missing file shows nothing.
TEST(LibraryManagerLists, DirectoryDataOfCodedAndPlainFiles) {
    ManagerRig r;
    r.addCart(1, "1200", "S");
    testsupport::writeToneWav(r.folder / "plain take.wav", {.seconds = 1.0});
    // Takes the first number, 10000, so the plain file has to get 10001.
    testsupport::writeToneWav(r.folder / "10000+a.wav", {.seconds = 1.0});
    r.manager.UpdateDeleteaudiofilelist();
    const auto& names = r.manager.allFiles();
    // The order of the folder's names is not relied on. The plus sign is part of the search, so a
    // longer number beginning with 1200 would not match.
    const auto it = std::find_if(names.begin(), names.end(),
                                 [](const std::string& n) { return n.rfind("1200+", 0) == 0; });
    ASSERT_NE(it, names.end());
    const std::string coded = *it;
    struct Case {
        std::string name;
        std::string cart, title, type;
    };
    for (const Case& c : {Case{coded, "Cart: 1200", "Titl: Title 1200", "Type: S"},
                          Case{"plain take.wav", "Cart: 10001", "Titl: cart title", "Type: M"}}) {
        const auto lines = r.manager.displayDirectoryData(c.name);
        ASSERT_EQ(lines.size(), 10u) << c.name;
        EXPECT_EQ(lines[0], "Path: " + (r.folder / c.name).string());
        EXPECT_EQ(lines[1], c.cart) << c.name;
        EXPECT_EQ(lines[2], c.title) << c.name;
        EXPECT_EQ(lines[7], c.type) << c.name;
    }
    EXPECT_TRUE(r.manager.displayDirectoryData("gone.wav").empty());
}

TEST(LibraryManagerPreview, AudioPlayerHasNoMarksAndMarksNeedUnderAMinute) {
    ManagerRig r;
    r.addCart(1, "1000", "S");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    // Without the edit panel: "Audio Player", the marks do nothing.
    r.manager.togglePreview(false);
    // The position is moved by hand and a tick is run before the mark is set, so the read-outs
    // have caught up with it.
    r.preview.position = 5000;
    r.manager.tick("", "");
    r.manager.markTimeToVoice();
    EXPECT_EQ(r.manager.boxes[F::IntroVoice], "00.0");
    r.manager.togglePreview(false); // closes
    EXPECT_FALSE(r.manager.previewOpen());

    r.manager.togglePreview(true);
    r.preview.length = 130000;
    // An intro time has two figures for the seconds and none for minutes, so 1:05.3 cannot be
    // entered and the box stays as it was.
    r.preview.position = 65300; // 1:05.3
    r.manager.tick("", "");
    r.manager.markTimeToVoice();
    EXPECT_EQ(r.manager.boxes[F::IntroVoice], "00.0");
    // The end mark counts backwards: 130000 less 122000 leaves 8000 ms, or 08.0. That is under a
    // minute although the position itself is over two.
    r.preview.position = 122000; // 00:08.0 to the end
    r.manager.tick("", "");
    EXPECT_EQ(r.manager.readouts().toEnd, "00:08.0");
    r.manager.markEom();
    EXPECT_EQ(r.manager.boxes[F::Eom], "08.0");
    r.preview.position = 4500;
    r.manager.tick("", "");
    r.manager.markMusic();
    EXPECT_EQ(r.manager.boxes[F::IntroMusic], "04.5");
}

TEST(LibraryManagerPreview, PlayEndStartsBeforeTheEnd) {
    ManagerRig r;
    r.addCart(1, "1000", "S");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    r.preview.length = 60000;
    // A text that is no number means ten seconds: 60000 less 10000 is 50000. With "3" play starts
    // at 57000. In both cases it stops 10 ms before the end of the file.
    for (const auto& [box, start] : {std::pair{"abc", 50000}, std::pair{"3", 57000}}) {
        r.manager.playEnd(box);
        EXPECT_EQ(r.preview.startedAt, start) << box;
        EXPECT_EQ(r.preview.endOfPlay, 60000 - 10);
    }
}

// The preview's file opens off the window thread: one that turns out not to open is told of
// when that is heard, without a modal box, and only for the panel's own open.
TEST(LibraryManagerPreview, AFileThatDoesNotOpenIsToldOfWhenItIsHeard) {
    ManagerRig r;
    const fs::path file = r.addCart(1, "1000", "S");
    r.loadAll();
    r.manager.selectLibraryLine(0);
    // Removed after the selection, so the cart can still be chosen and it is the opening that
    // fails.
    fs::remove(file);
    r.preview.later = true;
    r.manager.togglePreview(false);
    EXPECT_FALSE(r.dialogs.sawText("Error cueing file")) << "not heard of yet";
    r.preview.settle();
    ASSERT_TRUE(r.dialogs.sawText("Error cueing file"));
    EXPECT_EQ(r.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    // The count is kept because the same message is already in the list, and looking for its text
    // could not show whether it came a second time.
    const auto told = r.dialogs.shown.size();
    r.manager.play();
    r.preview.settle();
    EXPECT_EQ(r.dialogs.shown.size(), told) << "a play from the panel's controls stays quiet";
}

TEST(LibraryManagerTaggedText, OnlySafeCartsNameAFile) {
    ManagerRig r;
    // The cart becomes part of a file name, so one with a path separator, or an empty one, gives
    // no path at all. Blanks around a number are dropped.
    EXPECT_FALSE(r.manager.taggedTextPath("../x"));
    EXPECT_FALSE(r.manager.taggedTextPath("a/b"));
    EXPECT_FALSE(r.manager.taggedTextPath(""));
    EXPECT_EQ(r.manager.taggedTextPath(" 1234 ")->filename(), "1234.rtf");
}

TEST(LibraryManagerLists, LastPlayedAnswersForMusicOnly) {
    ManagerRig r;
    r.addCart(1, "1000", "S");
    r.addCart(2, "2000", "M");
    r.loadAll();
    r.manager.lastPlayed(false);
    EXPECT_TRUE(r.dialogs.sawText("Please select a Line in the List"));
    r.manager.selectLibraryLine(0);
    r.manager.lastPlayed(false);
    EXPECT_TRUE(r.dialogs.sawText("The LAST PLAYED function operates on Music(M) files"));
    r.manager.selectLibraryLine(1);
    r.manager.lastPlayed(false);
    EXPECT_TRUE(
        r.dialogs.sawText("This song has not played during the length of the current Play Log"));
    // Set after the previous check, which needed a history without a play. The number is how many
    // songs ago it was, followed by the date and the time.
    r.history.last = {3, "05/01/2024", "10:15:00"};
    r.manager.lastPlayed(true);
    EXPECT_EQ(r.dialogs.shown.back().text,
              "CART #:  2000\n\rARTIST:  Artist\n\r\n\rLAST PLAYED\n\r\n\r   05/01/2024     \n\r"
              "   10:15:00     \n\r   3 songs ago\n\r");
}

} // namespace
