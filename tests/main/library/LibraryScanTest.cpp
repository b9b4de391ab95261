#include "main/library/LibraryScan.h"

#include "platform/Files.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace libraryscantest {

namespace {

using namespace librarytest;

class LibraryScanTest : public ::testing::Test {
protected:
    std::vector<std::string> logTitles() const {
        std::vector<std::string> out;
        for (const auto& e : rig.log.entries)
            out.push_back(e.title);
        return out;
    }
    std::vector<std::string> row1Carts() {
        std::vector<std::string> out;
        for (int i = 1; i <= rig.dir().DirectoryCount; ++i)
            out.push_back(rig.dir()[i].Cart.str());
        return out;
    }
    // Waits for the next whole second, so two files get different creation times.
    static void nextSecond() {
        const auto now = std::chrono::system_clock::now();
        const auto next =
            std::chrono::ceil<std::chrono::seconds>(now) + std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }

    LibraryRig rig;
    // What the scan told the start-up log, the sound set-up and the load window.
    std::vector<std::string>& startUp = rig.ports.startUp;
    int& soundSetUps = rig.ports.soundSetUps;
    LoadProgress& last = rig.view.lastProgress;
    int& progressCalls = rig.view.progressCalls;
};

TEST_F(LibraryScanTest, FirstScanOfAMixedLibrary) {
    const std::string older = coded("5000", "Older take", "Band", "M", "03_10_0");
    const std::string morning = coded("1000", "Morning Show", "Host", "O", "05_00_0");
    const std::string liner = coded("90000", "Liner", "Station", "O", "00_08_0");
    rig.add(older);
    nextSecond();
    const std::string newer = coded("5000", "Newer take", "Band", "M", "03_12_0");
    rig.add(newer);
    rig.add(morning);
    rig.add(liner);
    rig.add("jingle.mp3");
    rig.add("Long Interview Recording.wav");
    rig.add("notes.txt", "not audio");

    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());

    // The names on disk: duplicates and the text file gone, every file under its coded name.
    const std::string interview =
        "90001+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+01_05_0+.wav";
    const std::string jingle = "jingle+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+01_05_0+.mp3";
    EXPECT_EQ(rig.namesOnDisk(rig.library),
              (std::vector<std::string>{morning, newer, liner, interview, jingle}));
    EXPECT_EQ(rig.namesOnDisk(rig.root.dataRoot() / "Deleted Files"),
              (std::vector<std::string>{older, "notes.txt"}));
    EXPECT_EQ(logTitles(),
              (std::vector<std::string>{"Dup(2): " + older, "Bad ext2= .TXT: notes.txt"}));

    // "Audio Library.txt" holds the folder as found, before the clean-up.
    EXPECT_EQ(platform::readTextLines(rig.setup / "Audio Library.txt"),
              (std::vector<std::string>{morning, newer, older, liner, "jingle.mp3",
                                        "Long Interview Recording.wav", "notes.txt"}));

    // Row 1 in file-name order, then the pseudo carts.
    EXPECT_EQ(rig.dir().DirectoryCount, 7);
    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"1000", "5000", "90000", "90001", "jingle",
                                                     "END GAME", "BREAK   "}));
    const DirectoryInfo& first = rig.dir()[1];
    EXPECT_EQ(first.Path.str(), (rig.library / morning).string());
    EXPECT_EQ(first.Title, "Morning Show");
    EXPECT_EQ(first.Text, "Host");
    EXPECT_EQ(first.Runtime, "05:00.0");
    EXPECT_EQ(first.Intro, "00.0");
    EXPECT_EQ(first.Extro, "00.0");
    EXPECT_EQ(first.Type, "O");
    EXPECT_EQ(first.StartDate, "36891");
    EXPECT_EQ(first.KillDate, "73050");
    EXPECT_EQ(first.Flag, "0");
    EXPECT_EQ(rig.dir()[2].Title, "Newer take");
    EXPECT_TRUE(rig.dir()[8].blank());

    // The views are built; the folder list is the one after the clean-up.
    EXPECT_EQ(rig.state.titleList[1], 6) << "END GAME's blank title sorts first";
    EXPECT_EQ(rig.scan.dirFileList().size(), 5u);
    EXPECT_EQ(last.flashlbl, "Loaded 5 carts");
    EXPECT_FALSE(last.windowVisible);

    // The sound set-up follows the two-second wait; until then the scan counts as running.
    EXPECT_EQ(soundSetUps, 0);
    EXPECT_TRUE(rig.scan.directoryLoadRunning());
    rig.clock.advance(2000);
    EXPECT_EQ(soundSetUps, 1);
    EXPECT_FALSE(rig.scan.directoryLoadRunning());
    EXPECT_EQ(startUp,
              (std::vector<std::string>{"Sorting", "Creating Music directory",
                                        "Initializing library", "Waiting...", "Setting sound..."}));
}

TEST_F(LibraryScanTest, TheControlsStayLockedFromTheScanToTheEndOfTheWait) {
    // The operator's controls are locked for the rebuild and the two-second wait after it, and
    // nothing unlocks them in between (each unlock and lock walks every control of the main
    // window): first scan or rescan, library changed or not.
    rig.add(coded("1000", "Morning Show", "Host", "O", "05_00_0"));
    for (const bool first : {true, false, false}) {
        SCOPED_TRACE(first ? "first scan" : "rescan");
        std::vector<bool>& panels = rig.view.panels;
        panels.clear();
        rig.scan.LoadDirectory(first);
        ASSERT_FALSE(panels.empty());
        EXPECT_EQ(std::count(panels.begin(), panels.end(), true), 0) << "unlocked before the wait";
        rig.clock.advance(1999);
        EXPECT_EQ(std::count(panels.begin(), panels.end(), true), 0)
            << "unlocked before the wait ended";
        rig.clock.advance(1);
        // The first scan leaves the unlock to the end of the start-up.
        EXPECT_EQ(panels.back(), !first);
        rig.add(coded("1001", "Another Show", "Host", "O", "04_00_0"));
    }
}

TEST_F(LibraryScanTest, ThreeCopiesLeaveOnePerPass) {
    rig.add(coded("7", "Take A"));
    rig.add(coded("7", "Take B"));
    rig.add(coded("7", "Take C"));
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    EXPECT_EQ(logTitles(), (std::vector<std::string>{"Dup(1): " + coded("7", "Take A"),
                                                     "Dup(1): " + coded("7", "Take B")}));
    EXPECT_EQ(rig.namesOnDisk(rig.library), (std::vector<std::string>{coded("7", "Take C")}));
    EXPECT_EQ(rig.dir().DirectoryCount, 3);
}

TEST_F(LibraryScanTest, CopiesElevenPlacesApartBothStay) {
    rig.add("8 +Zulu+x+00.0+00.0+M+12_31_2000+12_31_2099+0+03_00_0+.wav");
    for (int n = 1; n <= 10; ++n)
        rig.add(coded("8 -" + std::string(n < 10 ? "0" : "") + std::to_string(n), "Between"));
    rig.add(coded("8", "Alpha"));
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    EXPECT_TRUE(rig.log.entries.empty() || rig.log.entries[0].title.rfind("Dup", 0) != 0);
    int eights = 0;
    for (int i = 1; i <= rig.dir().DirectoryCount; ++i)
        eights += rig.dir()[i].Cart == "8";
    EXPECT_EQ(eights, 2);
}

TEST_F(LibraryScanTest, ACopyThatCannotBeMovedDoesNotStopTheScan) {
    // "Deleted Files" is a file, so nothing can be moved into it.
    testsupport::TempDataRoot::writeFile(rig.root.dataRoot() / "Deleted Files", "");
    rig.add(coded("9", "One"));
    rig.add(coded("9", "Two"));
    rig.add(coded("10", "Other"));
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    rig.clock.advance(2000);
    EXPECT_EQ(logTitles(), (std::vector<std::string>{"Could not move: " + coded("9", "One")}));
    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"10", "9", "9", "END GAME", "BREAK   "}));
}

TEST_F(LibraryScanTest, TooManyFilesIsRefusedAndTheFirstScanStillSetsUpSound) {
    LibraryRig small(10);
    for (int n = 1; n <= 7; ++n)
        small.add(coded(std::to_string(n), "Song"));
    // LibrarySize - 3 files fit: with the pseudo carts and the views' spare element.
    ASSERT_TRUE(small.scan.LoadDirectory(false));
    small.clock.advance(2000);
    EXPECT_EQ(small.dir().DirectoryCount, 9);
    const DirectoryInfo before = small.dir()[1];

    small.add(coded("8", "Song"));
    ASSERT_TRUE(small.scan.LoadDirectoryAndSorts());
    const std::string message =
        "MESSAGE\n\r\n\rYou are trying to rebuild a Directory with 8 files in the Library folder. "
        "\n\rThe maximum Directory size without restarting the software is 10 files.\n\rYou must "
        "close and then reopen the software to reload the Directory.";
    ASSERT_EQ(small.dialogs.shown.size(), 1u);
    EXPECT_EQ(small.dialogs.shown[0].text, message);
    EXPECT_EQ(small.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify)
        << "the first scan runs from the main clock";
    EXPECT_EQ(small.dir().DirectoryCount, 9);
    EXPECT_EQ(small.dir()[1], before);
    // A refused scan leaves no hourglass: the import would wait behind it for ever.
    EXPECT_FALSE(small.view.busy);
    small.clock.advance(2000);
    ASSERT_TRUE(small.scan.LoadDirectory(false));
    EXPECT_FALSE(small.view.busy);
    small.clock.advance(2000);
    EXPECT_EQ(small.ports.soundSetUps, 1);
    EXPECT_FALSE(small.scan.directoryLoadRunning());

    EXPECT_EQ(small.scan.LoadOnlyDirectory(), 0);
    EXPECT_EQ(small.dialogs.shown.back().text, message);
    EXPECT_EQ(small.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::Message);
    EXPECT_FALSE(small.scan.directoryLoadRunning());
}

TEST_F(LibraryScanTest, AScanAskedForWhileOneRunsIsRefused) {
    rig.add(coded("1", "Song"));
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    EXPECT_FALSE(rig.scan.LoadDirectory(false));
    EXPECT_EQ(rig.scan.LoadOnlyDirectory(), 0);
    EXPECT_EQ(rig.log.entries.size(), 2u);
    EXPECT_EQ(rig.log.entries[0].title, "scan refused");
    rig.clock.advance(2000);
    EXPECT_TRUE(rig.scan.LoadDirectory(false));
}

TEST_F(LibraryScanTest, RescanOfASmallerLibraryLeavesNothingBehindBreak) {
    for (int n = 1; n <= 5; ++n)
        rig.add(coded(std::to_string(n), "Song"));
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    EXPECT_EQ(rig.dir().DirectoryCount, 7);
    for (int n = 3; n <= 5; ++n)
        fs::remove(rig.library / coded(std::to_string(n), "Song"));
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"1", "2", "END GAME", "BREAK   "}));
    for (int i = 5; i <= 8; ++i)
        EXPECT_TRUE(rig.dir()[i].blank()) << i;
    EXPECT_EQ(rig.checker.FindDirectory("BREAK"), 4);
}

TEST_F(LibraryScanTest, SchedulingPcLoadsTheLibraryAsItIs) {
    rig.scan.schedulingPc = true;
    rig.add(coded("2", "Two"));
    rig.add(coded("2", "Copy"));
    rig.add(coded("1", "One"));
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    EXPECT_FALSE(fs::exists(rig.setup / "Audio Library.txt"));
    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"1", "2", "2", "END GAME", "BREAK   "}));
    EXPECT_EQ(rig.state.titleList[1], kestrane::shell::StationState::kUnusedListEntry)
        << "no views on a scheduling PC";
    EXPECT_EQ(rig.ports.managerListReloads, 0) << "nor the Library Manager's lists";
}

TEST_F(LibraryScanTest, QuietReloadReportsWhatItLoaded) {
    rig.add(coded("1", "One"));
    rig.add(coded("2", "Two"));
    rig.dialogs.answers = {false, true};
    rig.scan.reloadDirectoryOnRequest();
    EXPECT_EQ(rig.dir().DirectoryCount, 0) << "No leaves the directory alone";
    rig.add(coded("3", "Three"));
    rig.scan.reloadDirectoryOnRequest();
    EXPECT_EQ(rig.dir().DirectoryCount, 5);
    EXPECT_EQ(rig.dialogs.shown.back().text, "MESSAGE:  3 audio files loaded to Directory");
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "MESSAGE\n\r\n\rWould you like to re-Load the Audio Directory?\n\rIf the Library is "
              "too large this may glitch audio playback.\n\r\n\r");
    ASSERT_FALSE(rig.log.entries.empty());
    const auto& line = rig.log.entries.back();
    EXPECT_EQ(line.type + "|" + line.code + "|" + line.title + "|" + line.scope,
              "X|LOAD DIR|manual Load Directory|All");
    EXPECT_EQ(line.message, "Setup Load Directory Button clicked: 0 secs, Start = 0, End = 3");
    EXPECT_EQ(progressCalls, 0) << "the quiet reload shows no load window";
    EXPECT_FALSE(rig.scan.directoryLoadRunning());
    EXPECT_EQ(soundSetUps, 0);
    EXPECT_EQ(rig.ports.managerListReloads, 1) << "the Library Manager lists the loaded carts";
}

TEST_F(LibraryScanTest, EveryScanReleasesTheReaderRebuildsTheCategoriesAndSetsRandomPlay) {
    // (marker file, console mode) -> (box ticked, random play on)
    struct Case {
        const char* marker;
        bool console;
        std::pair<bool, bool> expected;
    };
    const Case cases[] = {{nullptr, false, {false, false}},
                          {"Play On Start.txt", false, {true, true}},
                          {"Random Enabled.txt", false, {true, true}},
                          {"Random Enabled.txt", true, {true, false}},
                          // Random play from the start is left on, its box as it was.
                          {"Play Random On Start.txt", false, {false, true}},
                          {"Play Random On Start.txt", true, {false, false}}};
    for (const Case& c : cases) {
        LibraryRig r;
        r.add(coded("1", "One"));
        if (c.marker)
            testsupport::TempDataRoot::writeFile(r.setup / c.marker, "");
        r.settings.modeConsole = c.console;
        ASSERT_TRUE(r.scan.LoadDirectory(false));
        EXPECT_EQ(r.ports.filesReleased, 1) << "before the views are built";
        EXPECT_EQ(r.ports.directoryReloads, 1);
        EXPECT_TRUE(r.ports.randomListPlay.empty()) << "random play waits for the sound set-up";
        r.clock.advance(2000);
        EXPECT_EQ(r.ports.randomListPlay, (std::vector<std::pair<bool, bool>>{c.expected}))
            << (c.marker ? c.marker : "no marker") << (c.console ? ", console" : "");
    }
}

// A PCM WAV file of 8000 frames a second, 16-bit mono (16000 bytes a second), whose data chunk
// declares `declared` bytes and holds `held` of them.
std::string waveBytes(std::uint32_t declared, std::uint32_t held) {
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    std::string fmt = le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(declared, 4);
    body += std::string(held, '\x01');
    return "RIFF" + le(static_cast<std::uint32_t>(4 + 24 + 8 + declared), 4) + body;
}

// Files under coded names that would air as silence (an empty file, a WAV file cut short, one
// that is its header alone, one cut off inside its header) stay out of the directory and where
// they are, each logged by name with the reason; a WAV short of
// less than a tenth of a second, one whose writer left its length open and a file that is no
// WAV are carts as before. The quiet reload leaves them out as the scan does.
TEST_F(LibraryScanTest, FilesThatWouldAirAsSilenceStayOutWhereTheyAre) {
    const std::string empty = coded("1001", "Empty");
    const std::string cut = coded("1002", "Cut short", "Artist", "M", "00_01_0");
    rig.add(coded("1000", "Whole", "Artist", "M", "00_01_0"), waveBytes(16000, 16000));
    rig.add(empty, "");
    rig.add(cut, waveBytes(16000, 4000));
    rig.add(coded("1003", "Rounded", "Artist", "M", "00_01_0"), waveBytes(16000, 15000));
    rig.add(coded("1004", "Streamed"), waveBytes(0xFFFFFFFFu, 4000));
    rig.add(coded("1005", "Mpeg", "Artist", "M", "03_00_0", "12_31_2000", "12_31_2099", ".mp3"));
    const std::string headerOnly = coded("1006", "Header only");
    const std::string headerCut = coded("1007", "Header cut");
    rig.add(headerOnly, waveBytes(0, 0));
    rig.add(headerCut, waveBytes(16000, 16000).substr(0, 20));

    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());
    EXPECT_EQ(row1Carts(),
              (std::vector<std::string>{"1000", "1003", "1004", "1005", "END GAME", "BREAK   "}));
    const auto names = rig.namesOnDisk(rig.library);
    for (const std::string& name : {empty, cut, headerOnly, headerCut})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_TRUE(rig.namesOnDisk(rig.root.dataRoot() / "Deleted Files").empty());
    const std::vector<std::string> expected = {
        "The library folder's file " + empty +
            " is empty (0 bytes); it was left out of the directory and stays where it is",
        "The library folder's file " + cut +
            " holds 0.2 s of the 1.0 s of audio its header declares (cut short, or still being "
            "copied); it was left out of the directory and stays where it is",
        "The library folder's file " + headerOnly +
            " holds a WAV header and no audio after it; it was left out of the directory and "
            "stays where it is",
        "The library folder's file " + headerCut +
            " ends inside its WAV header, after 20 bytes (cut short, or still being copied); it "
            "was left out of the directory and stays where it is"};
    const auto leftOut = [&] {
        std::vector<std::string> out;
        for (const auto& e : rig.log.entries)
            if (e.code == "LOAD DIR" && e.message.starts_with("The library folder's file "))
                out.push_back(e.message);
        return out;
    };
    EXPECT_EQ(leftOut(), expected);

    rig.clock.advance(2000); // the scan's end
    rig.log.entries.clear();
    rig.dialogs.answers = {true};
    rig.scan.reloadDirectoryOnRequest();
    EXPECT_EQ(rig.dir().DirectoryCount, 6);
    EXPECT_EQ(leftOut(), expected);

    // The copy finishes: the next reload of the same folder takes it.
    rig.add(cut, waveBytes(16000, 16000));
    rig.log.entries.clear();
    rig.dialogs.answers = {true};
    rig.scan.reloadDirectoryOnRequest();
    EXPECT_EQ(rig.dir().DirectoryCount, 7);
    EXPECT_EQ(leftOut(), (std::vector<std::string>{expected[0], expected[2], expected[3]}));
}

TEST_F(LibraryScanTest, UnreadableLibraryFolderIsReported) {
    rig.scan.libraryDir = rig.library / "not there";
    rig.scan.LoadDirectory(false);
    EXPECT_EQ(rig.dialogs.shown.at(0).text,
              "ERROR:\n\r\n\rThe audio library can NOT be loaded !!!\n\rYou may not have security "
              "privileges\n\rfor access to the Library directory.\n\r\n\r");
    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"END GAME", "BREAK   "}));
    rig.clock.advance(2000);
    EXPECT_FALSE(rig.scan.directoryLoadRunning());
}

// A symbolic link in the library folder, to a file elsewhere or to nothing, is no cart: the scan
// leaves it out, logs it, and neither renames nor moves it or what it points to.
TEST_F(LibraryScanTest, SymbolicLinksAreLeftOutAndLogged) {
    const std::string own = coded("1000", "Own song");
    rig.add(own);
    const fs::path elsewhere = rig.root.path() / "Private";
    const std::string take = coded("6666", "Private take");
    testsupport::TempDataRoot::writeFile(elsewhere / take, "private audio");
    fs::create_symlink(elsewhere / take, rig.library / take);
    fs::create_symlink(elsewhere / "gone.wav", rig.library / "gone.wav");

    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());

    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"1000", "END GAME", "BREAK   "}));
    EXPECT_TRUE(fs::is_symlink(rig.library / take));
    EXPECT_TRUE(fs::is_symlink(rig.library / "gone.wav"));
    EXPECT_EQ(platform::readTextLines(elsewhere / take), std::vector<std::string>{"private audio"});
    EXPECT_TRUE(rig.namesOnDisk(rig.root.dataRoot() / "Deleted Files").empty());
    std::vector<std::string> told;
    for (const auto& e : rig.log.entries)
        if (e.title == "Link left out")
            told.push_back(e.message);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "The library folder's entry " + take +
                            " is a symbolic link; only files stored in the library folder itself "
                            "are carts, so it was left out of the directory",
                        "The library folder's entry gone.wav is a symbolic link; only files "
                        "stored in the library folder itself are carts, so it was left out of "
                        "the directory"}));
    // Nor does a lookup by cart number find the link.
    EXPECT_FALSE(rig.checker.findInLibraryFolder("6666"));
    EXPECT_TRUE(rig.checker.findInLibraryFolder("1000"));
}

// A file another program is writing the safe way (to a temporary beside it, renamed over it
// when whole) is no cart: the scan leaves the temporary where it is, so the write can finish.
TEST_F(LibraryScanTest, AWriteInProgressIsLeftAlone) {
    const std::string own = coded("1000", "Own song");
    rig.add(own);
    const std::string temporary =
        "." +
        coded("2000", "Tagged song", "Band", "M", "03_00_0", "12_31_2000", "12_31_2099", ".mp3") +
        ".tmpAbC123";
    rig.add(temporary, "half written");

    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());

    EXPECT_EQ(row1Carts(), (std::vector<std::string>{"1000", "END GAME", "BREAK   "}));
    EXPECT_EQ(rig.namesOnDisk(rig.library), (std::vector<std::string>{temporary, own}));
    EXPECT_TRUE(rig.namesOnDisk(rig.root.dataRoot() / "Deleted Files").empty());
    EXPECT_TRUE(rig.log.entries.empty());
}

// A library folder deep enough that its carts' paths pass 255 characters: every entry names
// its file in full, so the cart is found and checked where it lies, never under a cut path.
TEST_F(LibraryScanTest, PathsLongerThan255CharactersAreKeptWhole) {
    fs::path deep = rig.root.path();
    while (deep.string().size() < 240)
        deep /= "Station Library Archive Folder";
    fs::create_directories(deep);
    rig.scan.libraryDir = deep;
    rig.checker.libraryDir = deep;
    const std::string name = coded("4321", "Long Way Home", "Band", "M", "03_10_0");
    testsupport::TempDataRoot::writeFile(deep / name, "audio");
    const std::string unnamed = "Unnamed interview.wav"; // renamed to its coded name there
    testsupport::TempDataRoot::writeFile(deep / unnamed, "audio");

    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());

    ASSERT_EQ(row1Carts(), (std::vector<std::string>{"4321", "90000", "END GAME", "BREAK   "}));
    for (int i = 1; i <= 2; ++i) {
        const std::string path = rig.dir()[i].Path.str();
        EXPECT_GT(path.size(), 255u);
        EXPECT_EQ(fs::path(path).parent_path(), deep);
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
    EXPECT_EQ(rig.dir()[1].Path.str(), (deep / name).string());
    EXPECT_TRUE(rig.checker.CartCheck("4321", 11));
    EXPECT_TRUE(rig.checker.CartCheck("90000", 11));
}

} // namespace

} // namespace libraryscantest
