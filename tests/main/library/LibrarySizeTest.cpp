/*
 * Checks how the default library size follows from the number of files in the library folder, and
 * how "LibrarySize.txt" and "Path to Library.txt" in the setup folder change it. Each test builds
 * real folders under a temporary root, hands their places to GetDefaultLibrarySize or
 * GetNumberOfFilesInLibrary, and compares the result. Folders that could be mistaken for each
 * other hold different file counts, so the size returned tells which one was counted. Settings
 * files are written before the call that should see them.
 */
#include "main/library/LibrarySize.h"

#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kestrane::library::GetDefaultLibrarySize;
using kestrane::library::GetNumberOfFilesInLibrary;
using kestrane::library::LibraryPlaces;
using testsupport::TempDataRoot;

// The folder is created even for a count of 0, which gives an empty library rather than one that
// cannot be listed. The names depend only on the index, so a second call on the same folder adds
// files only beyond the earlier count.
void makeFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder / ("cart" + std::to_string(i) + ".wav"));
}

class LibrarySizeTest : public ::testing::Test {
protected:
    TempDataRoot tmp;
    // Built from tmp, so it must stay declared after it: members are initialised in declaration
    // order.
    LibraryPlaces places{tmp.dataRoot(), tmp.systemDrive()};
    fs::path setup() const { return places.setupFolder(); }
};

TEST_F(LibrarySizeTest, FileCountTable) {
    // The size is the file count plus 1000, but at least 4000. So 3000 files still give 4000, and
    // 3001 is the first count that raises it.
    const struct {
        int files;
        int size;
    } cases[] = {{0, 4000}, {2999, 4000}, {3000, 4000}, {3001, 4001}, {3500, 4500}};
    for (const auto& c : cases) {
        // A fresh root for each row keeps the files of one row out of the count of the next.
        TempDataRoot root;
        LibraryPlaces p{root.dataRoot(), root.systemDrive()};
        makeFiles(p.fixedRoot() / "Library", c.files);
        EXPECT_EQ(GetDefaultLibrarySize(p), c.size) << c.files << " files";
    }
}

TEST_F(LibrarySizeTest, SubfoldersAreNotCountedButEveryFileIs) {
    const fs::path lib = places.fixedRoot() / "Library";
    makeFiles(lib, 3000);
    std::ofstream(lib / "notes.txt"); // any extension counts
    fs::create_directories(lib / "Sub");
    // 3000 files and the text file make 3001, hence 4001; counting "Sub" as well would give 4002.
    EXPECT_EQ(GetDefaultLibrarySize(places), 4001);
}

TEST_F(LibrarySizeTest, StoredMinimumTable) {
    makeFiles(places.fixedRoot() / "Library", 3500);
    // With 3500 files the counted size is 4500, and the stored number wins only when it is larger:
    // 4501 does, 100 does not. Only the first line is read, blanks around the number are ignored,
    // and text that is no number leaves the counted size.
    const struct {
        const char* line1;
        int size;
    } cases[] = {{"9000", 9000}, {"9000\r\n12", 9000}, {" 9000 ", 9000}, {"nine", 4500},
                 {"", 4500},     {"100", 4500},        {"4500", 4500},   {"4501", 4501}};
    for (const auto& c : cases) {
        TempDataRoot::writeFile(setup() / "LibrarySize.txt", c.line1);
        EXPECT_EQ(GetDefaultLibrarySize(places), c.size) << c.line1;
    }
}

// "LibrarySize.txt" reserves room, held to the upper limit; what it asked for and did not get
// is told, and nothing else is.
TEST_F(LibrarySizeTest, StoredMinimumIsHeldToTheUpperLimitAndRefusalsAreTold) {
    makeFiles(places.fixedRoot() / "Library", 3500);
    using kestrane::library::kMaximumLibrarySize;
    const std::string limit = std::to_string(kMaximumLibrarySize);
    // 50000 is accepted without a note and 50001 is the first value held back. The 14-digit row
    // does not fit a 32-bit int, yet its note must repeat the digits as written. A control
    // character is shown as "?" in the note. A negative number or an empty file changes nothing
    // and is not told.
    const struct {
        const char* line1;
        int size;
        std::string note; // "" when nothing is told
    } cases[] = {
        {"9000", 9000, ""},
        {"50000", 50000, ""},
        {"50001", kMaximumLibrarySize,
         "\"LibrarySize.txt\" asks for a library size of 50001; it was held to the upper limit "
         "of " +
             limit + " entries"},
        {"99999999", kMaximumLibrarySize,
         "\"LibrarySize.txt\" asks for a library size of 99999999; it was held to the upper "
         "limit of " +
             limit + " entries"},
        {"2147483647", kMaximumLibrarySize,
         "\"LibrarySize.txt\" asks for a library size of 2147483647; it was held to the upper "
         "limit of " +
             limit + " entries"},
        {"99999999999999", kMaximumLibrarySize,
         "\"LibrarySize.txt\" asks for a library size of 99999999999999; it was held to the "
         "upper limit of " +
             limit + " entries"},
        {"abc", 4500,
         "\"LibrarySize.txt\" holds \"abc\", which is no whole number: no smallest library "
         "size was taken from it"},
        {"1\x01"
         "2",
         4500,
         "\"LibrarySize.txt\" holds \"1?2\", which is no whole number: no smallest library "
         "size was taken from it"},
        {"", 4500, ""},
        {"-5", 4500, ""},
    };
    for (const auto& c : cases) {
        TempDataRoot::writeFile(setup() / "LibrarySize.txt", c.line1);
        // New for each row, so the comparison also proves that no extra note was added.
        std::vector<std::string> notes;
        EXPECT_EQ(GetDefaultLibrarySize(places, &notes), c.size) << c.line1;
        EXPECT_EQ(notes,
                  c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note})
            << c.line1;
    }
}

TEST_F(LibrarySizeTest, PathToLibraryNamesTheFolderCounted) {
    const fs::path elsewhere = tmp.path() / "Music Store";
    makeFiles(elsewhere, 3200);
    makeFiles(places.fixedRoot() / "Library", 10);
    TempDataRoot::writeFile(setup() / "Path to Library.txt", elsewhere.string() + "\r\n");
    // 3200 + 1000; the default folder with its 10 files would have given 4000.
    EXPECT_EQ(GetDefaultLibrarySize(places), 4200);
    EXPECT_EQ(GetNumberOfFilesInLibrary(places), 3200);
}

// A station whose data root is the "Ombrix" of its start folder counts its own "Library" for
// the default (no "Path to Library.txt", or the default text in it), not the default data
// root's, which is another station's.
TEST_F(LibrarySizeTest, TheDefaultLibraryCountedIsTheDataRootsOwn) {
    const fs::path root = tmp.path() / "station" / "Ombrix";
    const LibraryPlaces own{root, tmp.systemDrive()};
    // A decoy: counting these 10 files would give 4000 instead of the 4300 expected from the 3300
    // under the root.
    makeFiles(own.fixedRoot() / "Library", 10);
    makeFiles(root / "Library", 3300);
    EXPECT_EQ(GetDefaultLibrarySize(own), 4300);
    // The default text names a folder on the C: drive, but it has to be taken as "no other folder
    // chosen", so the result stays the same as without the file.
    TempDataRoot::writeFile(own.setupFolder() / "Path to Library.txt",
                            "C:\\Velmora\\Ombrix\\Library\r\n");
    EXPECT_EQ(GetDefaultLibrarySize(own), 4300);
    EXPECT_EQ(GetNumberOfFilesInLibrary(own), 3300);
}

TEST_F(LibrarySizeTest, WindowsPathOfOlderInstallationLandsOnTheSystemDrive) {
    // The temporary system drive stands for "C:", so "C:\Station\Audio" must resolve to this
    // folder and its 3100 files.
    makeFiles(tmp.systemDrive() / "Station" / "Audio", 3100);
    TempDataRoot::writeFile(setup() / "Path to Library.txt", "C:\\Station\\Audio\r\n");
    EXPECT_EQ(GetDefaultLibrarySize(places), 4100);
}

TEST_F(LibrarySizeTest, UnlistableFolderGivesTheSmallestSizeAndMinusOneCount) {
    TempDataRoot::writeFile(setup() / "Path to Library.txt", (tmp.path() / "gone").string());
    // The -1 of a failed listing must not enter the sum, which would give 999; the size falls back
    // to the minimum.
    EXPECT_EQ(GetDefaultLibrarySize(places), 4000);
    EXPECT_EQ(GetNumberOfFilesInLibrary(places), -1);
    fs::remove(setup() / "Path to Library.txt");
    EXPECT_EQ(GetNumberOfFilesInLibrary(places), -1);
    EXPECT_EQ(GetDefaultLibrarySize(places), 4000); // no fixed library folder either
}

// A scheduling PC counts the air PC's library: its own drive's folders are replaced by the
// "Library" under the (remote) data root, a network folder is counted as named.
TEST_F(LibrarySizeTest, SchedulingPcNetworkPathRule) {
    const fs::path airRoot = tmp.path() / "air" / "Velmora" / "Ombrix";
    LibraryPlaces remote{airRoot, tmp.systemDrive()};
    // The three counts 3500, 3300 and 3100 give 4500, 4300 and 4100, one size for each folder that
    // might be counted.
    makeFiles(airRoot / "Library", 3500);
    const fs::path share = tmp.path() / "share";
    makeFiles(share, 3300);
    const fs::path driveFolder = tmp.systemDrive() / "Station" / "Library";
    makeFiles(driveFolder, 3100);
    // The presence of this file turns the scheduling PC rule on; it lies under fixedRoot(), not
    // under the remote data root.
    TempDataRoot::writeFile(remote.fixedRoot() / "KestraneSetup" / "Tavrin", "");

    TempDataRoot::writeFile(remote.setupFolder() / "Path to Library.txt", "D:\\Station\\Library");
    EXPECT_EQ(GetDefaultLibrarySize(remote), 4500);
    // This folder exists and could be counted, for 4100, but it is on the machine's own drive, so
    // the air PC's 3500 files count instead.
    TempDataRoot::writeFile(remote.setupFolder() / "Path to Library.txt", driveFolder.string());
    EXPECT_EQ(GetDefaultLibrarySize(remote), 4500);
    // "//" + an absolute path is the same folder on this machine: a network path.
    TempDataRoot::writeFile(remote.setupFolder() / "Path to Library.txt", "/" + share.string());
    EXPECT_EQ(GetDefaultLibrarySize(remote), 4300);

    // Without the marker the folder is counted as named.
    fs::remove(remote.fixedRoot() / "KestraneSetup" / "Tavrin");
    // The same text as in the second step above now gives 4100, so the marker alone makes the
    // difference.
    TempDataRoot::writeFile(remote.setupFolder() / "Path to Library.txt", driveFolder.string());
    EXPECT_EQ(GetDefaultLibrarySize(remote), 4100);
}

} // namespace
