// Station scenarios of the library's single changes as the program runs them: the main clock's
// idle count paces the import folder and the library update commands.

#include "tests/support/AudioFixtures.h"
#include "tests/support/StationScenario.h"

#include "common/CartFileName.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

// Runs the station in 100 ms steps until `done` holds; false when ten simulated minutes pass
// first (the idle check runs a run every 15 idle seconds).
bool runUntil(StationScenario& s, const std::function<bool()>& done) {
    for (int step = 0; step < 6000; ++step) {
        if (done())
            return true;
        s.advance(100);
    }
    return done();
}

// The cart of the first log entry titled `title`; empty while there is none.
std::string cartLogged(const StationScenario& s, const std::string& title) {
    for (const auto& e : s.log->entries)
        if (e.title == title)
            return e.code;
    return {};
}

testsupport::ToneSpec shortTone() {
    testsupport::ToneSpec tone;
    tone.seconds = 1.0;
    tone.channels = 1;
    tone.sampleRate = 8000;
    return tone;
}

} // namespace

TEST(LibraryImportScenario, AWavDroppedIntoTheImportFolderEntersTheLibraryUnderItsCodedName) {
    StationScenario s;
    s.addCart(CartSpec("A100"));
    s.scanLibrary();
    ASSERT_EQ(s.dirOf("A100"), 1);
    const fs::path importFolder = s.dataRoot() / "!!! Import Audio";
    fs::create_directories(importFolder);
    testsupport::writeToneWav(importFolder / "Morning Show Open.wav", shortTone());

    ASSERT_TRUE(runUntil(s, [&] { return !cartLogged(s, "New cart").empty(); }))
        << "the dropped file was never taken in";
    const std::string cart = cartLogged(s, "New cart");
    EXPECT_TRUE(platform::listRegularFiles(importFolder).empty());
    const int at = s.dirOf(cart);
    ASSERT_GT(at, 0) << "cart " << cart << " is not in the directory";
    const fs::path path = s.directory[at].Path.str();
    EXPECT_EQ(path.parent_path(), s.libraryFolder());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_NE(path.filename(), "Morning Show Open.wav");
    EXPECT_EQ(common::GetCartNo(path.filename().string()), cart); // the coded name
    EXPECT_NE(s.dirOf("A100"), 0);                                // the scanned cart stays
    EXPECT_FALSE(s.plainLogLines(cart).empty()) << "no line of the import in the plain log";
}

TEST(LibraryImportScenario, ANewUpdateCommandAddsItsCartToTheDirectory) {
    StationScenario s;
    s.addCart(CartSpec("A100"));
    s.scanLibrary();
    // Another program put a coded file into the library folder and announces it.
    const std::string name =
        "B200+Banana Split+Artist+00.0+00.0+M+12_31_2000+12_31_2099+0+00_01_0+.wav";
    testsupport::writeToneWav(s.libraryFolder() / name, shortTone());
    const fs::path commands = s.dataRoot() / "UpdateCommands";
    fs::create_directories(commands);
    testsupport::writeBytes(commands / ("NEW-" + name), "");

    ASSERT_TRUE(runUntil(s, [&] { return s.dirOf("B200") != 0; }))
        << "the update command was never read";
    EXPECT_TRUE(platform::listRegularFiles(commands).empty()); // consumed
    EXPECT_EQ(s.directory[s.dirOf("B200")].Path.str(), (s.libraryFolder() / name).string());
    EXPECT_EQ(s.directory[s.dirOf("B200")].Title.str(), "Banana Split");
    EXPECT_NE(s.dirOf("A100"), 0);
}

namespace {

// A library of 600 coded files, carts 1001 to 1600 at Dir# 1 to 600 (a file of four bytes
// does: the coded name carries everything, and only an empty file stays out of the directory).
// Every seventh cart is a spot, the others songs of categories cycling over 1, 2, 12 and K (cart
// 1500 is a song of category 1).
void writeCategoryLibrary(const StationScenario& s) {
    const char* categories[] = {"1", "2", "12", "K"};
    for (int k = 1; k <= 600; ++k) {
        const std::string cart = std::to_string(1000 + k);
        const std::string type = k % 7 == 0 ? "S" : "M";
        testsupport::writeBytes(s.libraryFolder() /
                                    (cart + "+Song " + cart + "+Artist " + cart + " [" +
                                     categories[k % 4] + "]+00.0+00.0+" + type +
                                     "+12_31_2000+12_31_2099+0+03_00_0+.wav"),
                                "RIFF");
    }
}

// The filled records of a category directory, in order: Dir#, path and member flags.
std::vector<std::string> filledRecords(const automation::MusicCategoryDirectory& c) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < c.musicCatArray.size(); ++i)
        if (!c.musicCatArray[i].blank())
            out.push_back(std::to_string(c.musicCatArray[i].dirNumber) + " " +
                          automation::ConvertCategoryRecordToString(c.musicCatArray[i]));
    return out;
}

// The carts of category n as the picks would find them: the cart at each member's Dir#.
std::vector<std::string> cartsOfCategory(const StationScenario& s,
                                         const automation::MusicCategoryDirectory& c, int n) {
    std::vector<std::string> out;
    for (const auto* r : c.membersOf(n))
        out.push_back(s.directory[r->dirNumber].Cart.str());
    return out;
}

} // namespace

// A new song announced by an update command goes into the category directory at its Dir#, and
// every later record moves on with the directory: the patched directory reads as a rebuild of
// the directory from scratch, at the front, in the middle and at the end of the library.
TEST(LibraryImportScenario, ANewSongKeepsTheCategoryDirectoryAsARebuildWouldMakeIt) {
    const struct {
        const char* cart;
        int dirNumber;
    } cases[] = {{"1001A", 2}, {"1499A", 500}, {"1999", 602}}; // the end: before "BREAK"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cart);
        StationScenario::Options options;
        options.librarySize = 1000;
        StationScenario s(options);
        writeCategoryLibrary(s);
        s.scanLibrary();
        ASSERT_EQ(s.dirOf("1600"), 600);
        const std::string name = std::string(c.cart) + "+New song+New artist [12]+00.0+00.0+M+" +
                                 "12_31_2000+12_31_2099+0+03_00_0+.wav";
        testsupport::writeBytes(s.libraryFolder() / name, "RIFF");
        fs::create_directories(s.dataRoot() / "UpdateCommands");
        testsupport::writeBytes(s.dataRoot() / "UpdateCommands" / ("NEW-" + name), "");
        ASSERT_TRUE(runUntil(s, [&] { return s.dirOf(c.cart) != 0; }));
        ASSERT_EQ(s.dirOf(c.cart), c.dirNumber);

        const automation::MusicCategoryDirectory& patched = *s.program->categories;
        automation::MusicCategoryDirectory rebuilt(s.directory.LibrarySize());
        rebuilt.rebuild(s.directory);
        EXPECT_EQ(filledRecords(patched), filledRecords(rebuilt));
        EXPECT_EQ(patched.catSongCount, rebuilt.catSongCount);
        for (int n : {1, 2, 20})
            EXPECT_EQ(cartsOfCategory(s, patched, n), cartsOfCategory(s, rebuilt, n)) << n;
        // Cart 1500 still belongs to its category under its own Dir#.
        const auto one = cartsOfCategory(s, patched, 1);
        EXPECT_NE(std::find(one.begin(), one.end(), "1500"), one.end());
        // The plain pick's table names each song by the Dir# it now has.
        for (const auto& pick : s.program->picks->randomSongTable())
            EXPECT_EQ(s.directory[pick.dirNumber].Path.str(), pick.path) << pick.dirNumber;
    }
}

// A rescan voids every Dir#: the category directory, the plain pick's table and the artist ring
// start again from the new directory.
TEST(LibraryImportScenario, ARescanRefreshesThePickTablesAndEmptiesTheArtistRing) {
    StationScenario::Options options;
    options.librarySize = 1000;
    StationScenario s(options);
    writeCategoryLibrary(s);
    s.scanLibrary();
    auto& picks = *s.program->picks;
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(picks.FindRandomCatSong(1, "SCHED"), 0);
        EXPECT_GT(picks.Findrandomsong(), 0);
    }
    EXPECT_FALSE(picks.recentArtistRing[0].empty());

    // A file that sorts first moves every cart one Dir# on.
    testsupport::writeBytes(s.libraryFolder() / ("1000+First song+First artist [1]+00.0+00.0+M+"
                                                 "12_31_2000+12_31_2099+0+03_00_0+.wav"),
                            "RIFF");
    ASSERT_TRUE(s.program->scan->LoadDirectory(false));
    ASSERT_TRUE(runUntil(s, [&] { return !s.program->scan->directoryLoadRunning(); }));
    ASSERT_EQ(s.dirOf("1000"), 1);

    for (const auto& slot : picks.recentArtistRing)
        EXPECT_TRUE(slot.empty());
    ASSERT_FALSE(picks.randomSongTable().empty());
    for (const auto& pick : picks.randomSongTable())
        EXPECT_EQ(s.directory[pick.dirNumber].Path.str(), pick.path) << pick.dirNumber;
    automation::MusicCategoryDirectory rebuilt(s.directory.LibrarySize());
    rebuilt.rebuild(s.directory);
    EXPECT_EQ(filledRecords(*s.program->categories), filledRecords(rebuilt));
}
