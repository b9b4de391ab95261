// Station scenarios of the library's single changes as the program runs them: the main clock's
// idle count paces the import folder and the library update commands.

#include "tests/support/AudioFixtures.h"
#include "tests/support/StationScenario.h"

#include "common/CartFileName.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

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
