// A rescan keeps what it worked out from an unchanged folder (the sorted list, the marks of the
// coded names, the views' orders): after any single change of the folder it must leave the
// same directory, list and views as a first scan of the folder as it then stands.

#include "main/library/LibraryScan.h"

#include "platform/Files.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace libraryrescantest {

namespace {

using namespace librarytest;

constexpr int kFiles = 300;
constexpr int kSize = kFiles + 50;

std::string cartOf(int n) {
    return std::to_string(20000 + n);
}

// Names with few titles and artists, so every view has runs of equal keys; upper and lower
// case differ in places, so the case-blind views differ from the others.
std::string nameOf(int n) {
    static const char* const words[] = {"Love",   "night", "Blue", "river", "Heart",
                                        "summer", "Road",  "fire", "Éclair"};
    std::mt19937 gen(static_cast<unsigned>(n));
    const std::string title = std::string(words[gen() % 9]) + " " + words[gen() % 9];
    const std::string text = std::string(words[gen() % 9]) + " Band";
    const char* types[] = {"M", "S", "J", "A"};
    const std::string runtime = "0" + std::to_string(gen() % 10) + "_" +
                                std::to_string(10 + gen() % 50) + "_" + std::to_string(gen() % 10);
    return coded(cartOf(n), title, text, types[gen() % 4], runtime);
}

// Row 1, the folder's list, the nine views and the two upper-case key tables of `a` and `b`.
void expectSameTables(LibraryRig& a, LibraryRig& b) {
    ASSERT_EQ(a.dir().DirectoryCount, b.dir().DirectoryCount);
    for (int k = 1; k <= kSize; ++k)
        ASSERT_EQ(a.dir()[k], b.dir()[k]) << "Dir# " << k;
    EXPECT_EQ(a.scan.dirFileList(), b.scan.dirFileList());
    const auto& x = a.state;
    const auto& y = b.state;
    EXPECT_EQ(x.runTimeList, y.runTimeList);
    EXPECT_EQ(x.titleListLower, y.titleListLower);
    EXPECT_EQ(x.titleListUpper, y.titleListUpper);
    EXPECT_EQ(x.textListLower, y.textListLower);
    EXPECT_EQ(x.textListUpper, y.textListUpper);
    EXPECT_EQ(x.titleList, y.titleList);
    EXPECT_EQ(x.textList, y.textList);
    EXPECT_EQ(x.titleDirectory, y.titleDirectory);
    EXPECT_EQ(x.textdirectory, y.textdirectory);
}

void firstScan(LibraryRig& rig) {
    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());
    rig.clock.advance(2000);
}

void rescan(LibraryRig& rig) {
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    rig.clock.advance(2000);
}

struct Change {
    const char* what;
    std::function<void(LibraryRig&)> apply;
};

TEST(LibraryRescanTest, ARescanAfterOneChangeLeavesWhatAFirstScanOfTheFolderLeaves) {
    const Change changes[] = {
        {"nothing", [](LibraryRig&) {}},
        {"a file added", [](LibraryRig& r) { r.add(coded("19999", "Zebra", "Aardvark")); }},
        {"a file added last", [](LibraryRig& r) { r.add(coded("99999", "Love night", "Road")); }},
        {"a file removed", [](LibraryRig& r) { fs::remove(r.library / nameOf(17)); }},
        {"the first file removed", [](LibraryRig& r) { fs::remove(r.library / nameOf(0)); }},
        {"a file renamed to another title",
         [](LibraryRig& r) {
             fs::rename(r.library / nameOf(42), r.library / coded(cartOf(42), "ABBA", "zz"));
         }},
        {"a file renamed to another runtime",
         [](LibraryRig& r) {
             fs::rename(r.library / nameOf(7),
                        r.library / coded(cartOf(7), "Love night", "Road", "M", "09_59_9"));
         }},
        {"a second file of one cart",
         [](LibraryRig& r) { r.add(coded(cartOf(99), "Another take", "Road")); }},
        {"a file without a coded name", [](LibraryRig& r) { r.add("New song.wav"); }},
        {"a file made a symbolic link",
         [](LibraryRig& r) {
             fs::remove(r.library / nameOf(5));
             fs::create_symlink(r.root.dataRoot() / "elsewhere.wav", r.library / nameOf(5));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        LibraryRig rig(kSize);
        for (int n = 0; n < kFiles; ++n)
            rig.add(nameOf(n));
        firstScan(rig);
        rescan(rig); // the scan that keeps its tables for the next
        change.apply(rig);
        rescan(rig);

        LibraryRig fresh(kSize);
        fresh.scan.libraryDir = rig.library;
        fresh.checker.libraryDir = rig.library;
        firstScan(fresh);
        expectSameTables(rig, fresh);

        // And the scan after that, of the folder as the change left it.
        rescan(rig);
        expectSameTables(rig, fresh);
    }
}

// The list file of an unchanged library is left alone, but a file someone else changed, removed
// or made read-only between two scans is written again with the folder's names.
TEST(LibraryRescanTest, TheLibraryListIsWrittenAgainWhenItWasChangedBetweenScans) {
    const std::function<void(const fs::path&)> changes[] = {
        [](const fs::path& f) { testsupport::TempDataRoot::writeFile(f, "edited\r\n"); },
        [](const fs::path& f) { fs::remove(f); },
        [](const fs::path& f) {
            fs::permissions(f, fs::perms::owner_write, fs::perm_options::remove);
        },
    };
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(c);
        LibraryRig rig(kSize);
        for (int n = 0; n < 20; ++n)
            rig.add(nameOf(n));
        firstScan(rig);
        const fs::path file = rig.setup / "Audio Library.txt";
        const auto written = platform::readTextLines(file);
        ASSERT_TRUE(written);
        ASSERT_EQ(written->size(), 20u);
        rescan(rig);
        EXPECT_EQ(platform::readTextLines(file), written);

        changes[c](file);
        rescan(rig);
        EXPECT_EQ(platform::readTextLines(file), written);
    }
}

} // namespace

} // namespace libraryrescantest
