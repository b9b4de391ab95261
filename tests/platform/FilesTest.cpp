#include "platform/Files.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot temp;
    fs::path dir() const { return temp.path(); }
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const fs::path f = dir() / "KestraneSetup.kst";
    ASSERT_TRUE(atomicWrite(f, "old"));
    ASSERT_TRUE(atomicWrite(f, "new contents"));
    EXPECT_EQ(readFile(f), "new contents");
    EXPECT_EQ(listRegularFiles(dir()), std::vector<std::string>{"KestraneSetup.kst"});
}

TEST_F(FilesTest, AFailedAtomicWriteKeepsTheOldFile) {
    const fs::path f = dir() / "PCSched.kst";
    ASSERT_TRUE(atomicWrite(f, "the old schedule"));
    {
        testsupport::FileSizeLimit fullDisk(64);
        std::string error;
        EXPECT_FALSE(atomicWrite(f, std::string(4096, 'n'), &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(readFile(f), "the old schedule");
    EXPECT_EQ(listRegularFiles(dir()), std::vector<std::string>{"PCSched.kst"});
}

TEST_F(FilesTest, AtomicWriteKeepsPermissionsAndMakesTheFileWritable) {
    const fs::path f = dir() / "marker.txt";
    ASSERT_TRUE(atomicWrite(f, "x"));
    ::chmod(f.c_str(), 0444);
    ASSERT_TRUE(atomicWrite(f, "y"));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FilesTest, OwnerOnlyWriteLeavesTheFileReadableByItsOwnerAloneNewOrOld) {
    const fs::path fresh = dir() / "fresh.ini";
    ASSERT_TRUE(atomicWriteOwnerOnly(fresh, "secret"));
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(fresh), "secret");

    const fs::path shared = dir() / "shared.ini";
    ASSERT_TRUE(atomicWrite(shared, "old"));
    fs::permissions(shared, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(atomicWriteOwnerOnly(shared, "secret"));
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(shared), "secret");
    EXPECT_EQ(listRegularFiles(dir()), (std::vector<std::string>{"fresh.ini", "shared.ini"}));
}

TEST_F(FilesTest, RenameNoReplaceRefusesAClash) {
    const fs::path a = dir() / "a.wav", b = dir() / "b.wav";
    testsupport::TempDataRoot::writeFile(a, "A");
    testsupport::TempDataRoot::writeFile(b, "B");
    std::string error;
    EXPECT_FALSE(renameNoReplace(a, b, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(a), "A");
    EXPECT_EQ(readFile(b), "B");
    const fs::path c = dir() / "c.wav";
    EXPECT_TRUE(renameNoReplace(a, c));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(readFile(c), "A");
}

TEST_F(FilesTest, TextLinesUnchangedLeaveTheFileAsItIs) {
    const fs::path f = dir() / "lines.txt";
    auto inode = [&f] {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    ASSERT_TRUE(writeTextLinesIfChanged(f, {"one", "two"}));
    EXPECT_EQ(readFile(f), "one\r\ntwo\r\n");
    const auto written = inode();
    // The same lines: not written again (a write replaces the file by a new one).
    ASSERT_TRUE(writeTextLinesIfChanged(f, {"one", "two"}));
    EXPECT_EQ(inode(), written);
    // Other lines of the same length, a longer and a shorter file are written.
    const std::vector<std::vector<std::string>> changes = {{"one", "tw0"}, {"one", "two", ""}, {}};
    for (const auto& lines : changes) {
        ASSERT_TRUE(writeTextLinesIfChanged(f, lines));
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        EXPECT_EQ(readFile(f), bytes);
    }
}

TEST_F(FilesTest, TextLinesAreWrittenCrLfAndReadWithEitherEnding) {
    const fs::path f = dir() / "lines.txt";
    ASSERT_TRUE(writeTextLines(f, {"one", "", "three"}));
    EXPECT_EQ(readFile(f), "one\r\n\r\nthree\r\n");
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},       {"a\nb\n", {"a", "b"}}, {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},   {"a\rb\r", {"a", "b"}}, {"", {}},
        {"Caf\xE9\r\n", {"Caf\xC3\xA9"}}, // an old Windows-1252 file
    };
    for (const auto& c : cases) {
        testsupport::TempDataRoot::writeFile(f, c.bytes);
        EXPECT_EQ(readTextLines(f), c.lines) << c.bytes;
    }
    EXPECT_FALSE(readTextLines(dir() / "missing.txt"));
    EXPECT_FALSE(readTextLines(dir()));
    EXPECT_EQ(readFirstLine(f), "Caf\xC3\xA9");
}

TEST_F(FilesTest, AppendLineAddsCrLfLines) {
    const fs::path f = dir() / "log.txt";
    ASSERT_TRUE(appendLine(f, "first"));
    ASSERT_TRUE(appendLine(f, "second"));
    EXPECT_EQ(readFile(f), "first\r\nsecond\r\n");
}

// A full disk lets part of a line in and then fails: the fragment is cut off again, so the
// next line (the next start's) begins on a line of its own.
TEST_F(FilesTest, AnAppendThatFailsPartWayLeavesTheFileAtItsLastWholeLine) {
    const fs::path f = dir() / "PCPlainLog.kst";
    ASSERT_TRUE(appendLine(f, "first"));
    {
        testsupport::FileSizeLimit fullDisk(12); // "first\r\n" and five more bytes
        std::string error;
        EXPECT_FALSE(appendLine(f, "a line that does not fit", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(readFile(f), "first\r\n");
    ASSERT_TRUE(appendLine(f, "next start"));
    EXPECT_EQ(readFile(f), "first\r\nnext start\r\n");
}

TEST_F(FilesTest, AtomicWriteTemporaryNames) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".PCSched.kst.tmpA1b2C3", true},
        {".PlayedMusic.txt.tmpzzzzzz", true},
        {".Opening Screen.tmp000000", true},
        {"PCSched.kst.tmpA1b2C3", false},   // no leading dot
        {".PCSched.kst.tmpA1b2C", false},   // five characters
        {".PCSched.kst.tmpA1b2C3x", false}, // seven
        {".PCSched.kst.tmpA1b-C3", false},  // not a letter or digit
        {".tmpA1b2C3", false},              // no file name
        {".PCSched.kst.TMPA1b2C3", false},  // not our spelling
        {"PCSched.kst.damaged-x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAtomicWriteTemporary(c.name), c.ours) << c.name;
}

// What a write killed part way leaves is deleted; nothing else is: not another name, not a
// folder, not a file changed after the given moment (a write going on right now).
TEST_F(FilesTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    using namespace std::chrono_literals;
    const auto old = fs::file_time_type::clock::now() - 10s;
    for (const char* name : {".PlayedMusic.txt.tmpAbC123", ".KestraneSetup.kst.tmp0zZ9yY",
                             "PlayedMusic.txt", ".hidden", "notes.tmpAbC123"}) {
        testsupport::TempDataRoot::writeFile(dir() / name, "x");
        fs::last_write_time(dir() / name, old);
    }
    fs::create_directories(dir() / ".Folder.kst.tmpAbC123");
    fs::create_directories(dir() / "sub");
    testsupport::TempDataRoot::writeFile(dir() / "sub" / ".Deep.txt.tmpAbC123", "x");
    fs::last_write_time(dir() / "sub" / ".Deep.txt.tmpAbC123", old);
    testsupport::TempDataRoot::writeFile(dir() / ".Busy.txt.tmpAbC123", "x"); // being written
    // A link named like a temporary is neither followed nor removed.
    fs::create_symlink(dir() / "PlayedMusic.txt", dir() / ".Link.txt.tmpAbC123");

    const auto removed = removeStaleTemporaryFiles(dir(), fs::file_time_type::clock::now() - 5s);
    EXPECT_EQ(removed, (std::vector<std::string>{".KestraneSetup.kst.tmp0zZ9yY",
                                                 ".PlayedMusic.txt.tmpAbC123"}));
    EXPECT_EQ(listRegularFiles(dir()),
              (std::vector<std::string>{".Busy.txt.tmpAbC123", ".Link.txt.tmpAbC123", ".hidden",
                                        "PlayedMusic.txt", "notes.tmpAbC123"}));
    EXPECT_TRUE(fs::is_symlink(dir() / ".Link.txt.tmpAbC123"));
    EXPECT_TRUE(fs::is_directory(dir() / ".Folder.kst.tmpAbC123"));
    EXPECT_TRUE(fs::exists(dir() / "sub" / ".Deep.txt.tmpAbC123"));
    EXPECT_TRUE(removeStaleTemporaryFiles(dir() / "missing", old).empty());
}

// The tree's clean-up goes however deep, keeps what the flat one keeps, and never follows a link
// to a folder out of the tree.
TEST_F(FilesTest, StaleTemporaryFilesAreRemovedThroughTheTreeButNotThroughLinks) {
    using namespace std::chrono_literals;
    const auto old = fs::file_time_type::clock::now() - 10s;
    const fs::path tree = dir() / "tree";
    const fs::path outside = dir() / "outside";
    const std::vector<fs::path> stale{tree / ".Top.txt.tmpAbC123",
                                      tree / "a" / "b" / "c" / ".Deep.kst.tmpQwErT1",
                                      tree / "Library" / ".1001+Song.wav.tmp000000"};
    const std::vector<fs::path> kept{tree / "a" / "Plain.txt", tree / "a" / ".Busy.txt.tmpAbC123",
                                     outside / ".Other.txt.tmpAbC123"};
    for (const auto& f : stale) {
        testsupport::TempDataRoot::writeFile(f, "x");
        fs::last_write_time(f, old);
    }
    for (const auto& f : kept)
        testsupport::TempDataRoot::writeFile(f, "x");
    fs::last_write_time(kept[0], old);
    fs::last_write_time(kept[2], old);
    fs::create_directory_symlink(outside, tree / "a" / "linked");

    auto removed = removeStaleTemporaryFilesInTree(tree, fs::file_time_type::clock::now() - 5s);
    std::sort(removed.begin(), removed.end());
    auto expected = stale;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const auto& f : stale)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(removeStaleTemporaryFilesInTree(dir() / "missing", old).empty());
}

TEST_F(FilesTest, ExtensionsMatchWithoutRegardToCase) {
    EXPECT_TRUE(hasExtension("song.WAV", ".wav"));
    EXPECT_TRUE(hasExtension("song.Mp3", ".MP3"));
    EXPECT_FALSE(hasExtension("song.wav.bak", ".wav"));
    EXPECT_FALSE(hasExtension("wav", ".wav"));
}

TEST_F(FilesTest, ClearReadOnlyAddsTheWriteBitAndIgnoresMissingFiles) {
    const fs::path f = dir() / "ro.txt";
    testsupport::TempDataRoot::writeFile(f, "x");
    ::chmod(f.c_str(), 0444);
    clearReadOnly(f);
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    clearReadOnly(dir() / "missing.txt");
    EXPECT_FALSE(fs::exists(dir() / "missing.txt"));
}

// A folder's plain files are the entries that are regular files themselves: a symbolic link is
// told apart whatever it points to (a file, a folder, nothing).
TEST_F(FilesTest, PlainFilesLeaveSymbolicLinksOut) {
    const fs::path folder = dir() / "folder";
    fs::create_directories(folder / "sub");
    writeMarker(folder / "b.wav");
    writeMarker(dir() / "outside.wav");
    fs::create_symlink(dir() / "outside.wav", folder / "a-link.wav");
    fs::create_directory_symlink(folder / "sub", folder / "c-folder-link");
    fs::create_symlink(dir() / "gone.wav", folder / "d-dangling.wav");

    std::vector<std::string> links;
    EXPECT_EQ(listPlainFiles(folder, nullptr, &links), std::vector<std::string>{"b.wav"});
    EXPECT_EQ(links, (std::vector<std::string>{"a-link.wav", "c-folder-link", "d-dangling.wav"}));
    EXPECT_EQ(listPlainFiles(folder), std::vector<std::string>{"b.wav"});
    EXPECT_TRUE(isPlainFile(folder / "b.wav"));
    for (const char* name : {"a-link.wav", "c-folder-link", "d-dangling.wav", "sub", "none"})
        EXPECT_FALSE(isPlainFile(folder / name)) << name;

    std::string error;
    EXPECT_TRUE(listPlainFiles(dir() / "missing", &error).empty());
    EXPECT_FALSE(error.empty());

    // The count of regular files follows links to files, as the listing of regular files does:
    // b.wav and the link to a file outside; not the folder, the link to it or the dangling link.
    EXPECT_EQ(listRegularFiles(folder), (std::vector<std::string>{"a-link.wav", "b.wav"}));
    EXPECT_EQ(countRegularFiles(folder), 2);
    EXPECT_EQ(countRegularFiles(folder / "sub"), 0);
    error.clear();
    EXPECT_EQ(countRegularFiles(dir() / "missing", &error), std::nullopt);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(FilesTest, SafeFileNames) {
    for (const char* ok : {"1234.wav", "NEW-a b+c.mp3", "..hidden"})
        EXPECT_TRUE(isSafeFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\nb", "\x7F"})
        EXPECT_FALSE(isSafeFileName(bad)) << bad;
}

// Folders whose files the station deletes: a link anywhere below the data root, or a place
// outside it, is refused; the data root itself may be a link.
TEST_F(FilesTest, AWatchedFolderThatIsALinkOrOutsideTheRootIsRefused) {
    const fs::path disk = dir() / "disk";
    const fs::path root = dir() / "Velmora" / "Ombrix";
    fs::create_directories(disk / "Ombrix" / "RemoteComCommands");
    fs::create_directories(dir() / "Velmora");
    fs::create_directory_symlink(disk / "Ombrix", root); // the data root on another disk
    fs::create_directories(dir() / "other");
    fs::create_directory_symlink(dir() / "other", root / "UpdateCommands");
    fs::create_directories(root / "Streaming Services");
    fs::create_directory_symlink(dir() / "other", root / "Streaming Services" / "Inner");
    fs::create_directory_symlink(dir() / "other", root / "Traffic");
    struct Case {
        fs::path folder;
        const char* problem; // a piece of the reason; "" none
    };
    const Case cases[] = {
        {root / "RemoteComCommands", ""},
        {root / "!!! Import Audio", ""}, // not there yet
        {root / "UpdateCommands", "is a symbolic link"},
        {root / "Streaming Services" / "Inner", "is a symbolic link"},
        {root / "Traffic" / "Billing", "is a symbolic link"},
        {root / ".." / "elsewhere", "lies outside the data root"},
        {dir() / "other", "lies outside the data root"},
    };
    for (const auto& c : cases) {
        const std::string problem = watchedFolderProblem(c.folder, root);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.folder;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.folder << ": " << problem;
    }
}

// A folder the station makes is 0755 whatever the umask the program was started with.
TEST_F(FilesTest, FoldersAreMadeOwnerWritableOnlyWhateverTheUmask) {
    for (const mode_t mask : {mode_t(0), mode_t(0077), mode_t(0022)}) {
        const mode_t before = ::umask(mask);
        const fs::path folder = dir() / ("made under " + std::to_string(mask));
        EXPECT_TRUE(createFolder(folder));
        EXPECT_TRUE(createFolder(folder)) << "an existing folder";
        ::umask(before);
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms(0755)) << mask;
    }
    // The process's own umask keeps others from writing, and a stricter one is kept.
    const mode_t before = ::umask(0);
    withholdWriteFromOthers();
    EXPECT_EQ(::umask(0077), mode_t(0022));
    withholdWriteFromOthers();
    EXPECT_EQ(::umask(before), mode_t(0077));
}

// A damaged file is copied aside under a name no earlier copy has; a copy of the same bytes is
// not made twice.
TEST_F(FilesTest, DamagedCopiesNeverReplaceAnEarlierOneAndAreKeptOnce) {
    const fs::path f = dir() / "Setup Password";
    ASSERT_TRUE(atomicWrite(f, std::string("\x89PNG\0", 5)));
    EXPECT_EQ(keepDamagedCopy(f), dir() / "Setup Password.damaged");
    EXPECT_EQ(keepDamagedCopy(f), dir() / "Setup Password.damaged") << "the same bytes";
    ASSERT_TRUE(atomicWrite(f, "other damage"));
    EXPECT_EQ(keepDamagedCopy(f), dir() / "Setup Password.damaged-2");
    EXPECT_EQ(readFile(dir() / "Setup Password.damaged"), std::string("\x89PNG\0", 5));
    EXPECT_EQ(readFile(dir() / "Setup Password.damaged-2"), "other damage");
}

// Whether a folder can be written is asked without writing to it; a missing folder is not
// refused (there is nothing to ask).
TEST_F(FilesTest, AFolderThatCanBeWrittenIsNotRefused) {
    EXPECT_EQ(folderWriteError(dir()), std::nullopt);
    EXPECT_EQ(folderWriteError(dir() / "missing"), std::nullopt);
    EXPECT_TRUE(listRegularFiles(dir()).empty());
}

// --- FolderWatch ------------------------------------------------------------------------------

std::int64_t changeNsOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
}

// The file system stamps times in steps: wait until a change made now would carry a later
// time than the folder's last one, so a test's change cannot hide in the same step.
void waitForTheNextTimestamp(const fs::path& folder, const fs::path& scratch) {
    const std::int64_t last = changeNsOf(folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(writeMarker(scratch));
        if (changeNsOf(scratch) > last)
            return;
        std::this_thread::yield();
    }
    FAIL() << "the file-system time did not move";
}

struct FolderWatchTest : FilesTest {
    fs::path folder() const { return dir() / "RemoteComCommands"; }
    fs::path scratch() const { return dir() / "scratch"; }
    // A clock far ahead: every folder looks settled.
    static std::int64_t later() { return std::int64_t{4'000'000'000} * 1'000'000'000; }
};

TEST_F(FolderWatchTest, EveryChangeOfTheEntriesIsSeenOnTheNextLookAndNothingElse) {
    fs::create_directories(folder());
    FolderWatch watch(folder(), &FolderWatchTest::later);
    EXPECT_TRUE(watch.changed()) << "the first look";
    EXPECT_FALSE(watch.changed());
    EXPECT_FALSE(watch.changed());
    struct Step {
        const char* what;
        std::function<void()> change;
        bool seen;
    };
    const Step steps[] = {
        {"a file appears", [&] { writeMarker(folder() / "!PG ?!"); }, true},
        {"its contents change", [&] { std::ofstream(folder() / "!PG ?!", std::ios::app) << "x"; },
         false},
        {"it is renamed", [&] { fs::rename(folder() / "!PG ?!", folder() / "!SL +!"); }, true},
        {"it is removed", [&] { fs::remove(folder() / "!SL +!"); }, true},
        {"the folder is replaced",
         [&] {
             fs::remove(folder());
             fs::create_directories(folder());
         },
         true},
        {"the folder goes", [&] { fs::remove(folder()); }, true},
        {"the folder comes back", [&] { fs::create_directories(folder()); }, true},
    };
    for (const Step& step : steps) {
        waitForTheNextTimestamp(fs::exists(folder()) ? folder() : dir(), scratch());
        step.change();
        EXPECT_EQ(watch.changed(), step.seen) << step.what;
        EXPECT_FALSE(watch.changed()) << step.what << ", looked at again";
    }
}

// Several watches of one folder (and copies of a watch) each see every change, also once
// another watch of it went.
TEST_F(FolderWatchTest, EachWatchOfAFolderSeesEachChange) {
    fs::create_directories(folder());
    auto first = std::make_unique<FolderWatch>(folder(), &FolderWatchTest::later);
    FolderWatch second(folder(), &FolderWatchTest::later);
    EXPECT_TRUE(first->changed());
    EXPECT_TRUE(second.changed());
    FolderWatch copy = second;
    EXPECT_FALSE(second.changed());
    waitForTheNextTimestamp(folder(), scratch());
    writeMarker(folder() / "a");
    EXPECT_TRUE(first->changed());
    EXPECT_TRUE(second.changed());
    EXPECT_TRUE(copy.changed());
    first.reset();
    for (FolderWatch* w : {&second, &copy}) {
        w->changed(); // what the other one did before
        EXPECT_FALSE(w->changed());
        waitForTheNextTimestamp(folder(), scratch());
        fs::remove(folder() / "a");
        EXPECT_TRUE(w->changed()) << "after the other watch went";
        writeMarker(folder() / "a");
        EXPECT_TRUE(w->changed());
    }
}

// A folder put in the watched one's place by a move higher up its path changes nothing the
// watched folder could tell of: it is seen within ten looks all the same.
TEST_F(FolderWatchTest, AFolderPutInPlaceByAMoveAboveItIsSeenWithinTenLooks) {
    const fs::path parent = dir() / "parent";
    fs::create_directories(parent / "RemoteComCommands");
    FolderWatch watch(parent / "RemoteComCommands", &FolderWatchTest::later);
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    fs::rename(parent, dir() / "moved");
    fs::create_directories(parent / "RemoteComCommands");
    int looks = 1;
    while (!watch.changed() && looks < 10)
        ++looks;
    EXPECT_LT(looks, 10) << "the new folder was not seen";
}

TEST_F(FolderWatchTest, AFolderChangedLessThanTheSettlingTimeAgoIsNeverTrusted) {
    fs::create_directories(folder());
    // An entry made in the same time step as a look would carry the time the look saw.
    std::int64_t now = changeNsOf(folder());
    FolderWatch watch(folder(), [&] { return now; });
    for (int look = 0; look < 3; ++look)
        EXPECT_TRUE(watch.changed()) << look;
    now += FolderWatch::kSettleNs - 1;
    EXPECT_TRUE(watch.changed());
    now += 1;
    EXPECT_TRUE(watch.changed()) << "settled at this look: the work is done once more";
    EXPECT_FALSE(watch.changed());
    // The clock set back before the folder's time: not trusted until it passes it again.
    now -= 10 * FolderWatch::kSettleNs;
    EXPECT_FALSE(watch.changed()) << "trusted when last looked at";
    EXPECT_TRUE(watch.changed());
}

} // namespace
