/*
 * Exercises the option store against real files in a temporary folder tree. For readers, a test
 * writes raw bytes at the path the store reports and checks the typed result; for writers, it
 * calls the store and checks the exact bytes left on disk. The catalogue table pins the default
 * texts, and the later tests show how the readers fall back to them and where a missing file gives
 * no value instead. GoogleTest builds a fresh fixture for every test, so files do not carry over
 * between tests, but the steps inside one test do build on each other.
 */
#include "main/shell/OptionStore.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using kestrane::shell::OptionFile;
using kestrane::shell::OptionKind;
using kestrane::shell::OptionPlace;
using kestrane::shell::OptionStore;
using testsupport::TempDataRoot;

// Reads and writes files without going through the store's own reading and writing, so an error
// there cannot hide itself by being made in both directions. Only the path comes from the store,
// and PlacesOfTheFiles checks paths separately.
class OptionStoreTest : public ::testing::Test {
protected:
    // The body runs after both members are built, so the store can already be asked for its
    // folder. Only that one setup folder is made here; a test using the fixed folder on the system
    // drive makes it itself.
    OptionStoreTest() { fs::create_directories(store.setupFolder()); }
    // Must stay declared before the store: members are initialised in declaration order, and the
    // store's roots are taken from this object.
    TempDataRoot tmp;
    // The four roots are, in order, the data root, the local data root, the system drive and the
    // current folder. The first two are the same here, so Setup and LocalSetup files share a
    // folder; PlacesOfTheFiles separates them.
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.systemDrive(), tmp.path() / "cwd"}};
    // Takes the bytes as they are and adds no line end, so a test can choose CRLF, a bare LF or no
    // line end at all.
    void put(OptionFile id, const std::string& bytes) {
        TempDataRoot::writeFile(store.pathOf(id), bytes);
    }
    std::string bytesOf(OptionFile id) const {
        return platform::readFile(store.pathOf(id)).value_or("<missing>");
    }
};

// Every file the station keeps in its setup folder (and the few elsewhere that start-up reads
// or creates) is in the catalogue, in its place, with the default a missing file means.
TEST_F(OptionStoreTest, CatalogueNamesEveryFileWithItsDefault) {
    // A name alone does not identify a row: "Windows 10.txt", "Tavrin" and "Zarvik.txt" each
    // appear twice with different places. Lists keep their default as one text with the lines
    // parted by "\n". A new catalogue entry needs a row here, or the size check fails.
    const struct {
        const char* name;
        OptionPlace place;
        OptionKind kind;
        const char* defaultText;
    } expected[] = {
        {"KestraneSetup.kst", OptionPlace::Setup, OptionKind::DataFile, ""},
        {"KestraneJingles.kst", OptionPlace::Setup, OptionKind::DataFile, ""},
        {"KestraneTimeRec.kst", OptionPlace::Setup, OptionKind::DataFile, ""},
        {"Windows 10 Selection.txt", OptionPlace::FixedSetup, OptionKind::Marker, "absent"},
        {"Windows 10.txt", OptionPlace::FixedSetup, OptionKind::Marker, "absent"},
        {"Windows 10.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Do Not Set Play Sound Card Volumes.txt", OptionPlace::FixedSetup, OptionKind::Marker,
         "absent"},
        {"DoNotMessage.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Classic Look", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Tavrin", OptionPlace::LocalSetup, OptionKind::Marker, "absent"},
        {"RemoteSchedPath", OptionPlace::LocalSetup, OptionKind::Value, ""},
        {"Mode.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Opening Ombrix.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Kestrane Is Open.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Automation is On", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Play On Start.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Play Random On Start.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Random Enabled.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Music Scheduling.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"About Ombrix Air.rtf", OptionPlace::Setup, OptionKind::RichText, ""},
        {"Opening Screen", OptionPlace::Setup, OptionKind::Value, ""},
        {"Setup Password", OptionPlace::Setup, OptionKind::Value, ""},
        {"Setup Master Codes", OptionPlace::Setup, OptionKind::List,
         "pbkdf2-sha256$100000$MYUNjNyhQqlhrz5tw3KWOA==$CRbEqeuY3SOZhDC7vjZgMb5nzcQQeYcL/"
         "roWT6IitXI=\n"
         "pbkdf2-sha256$100000$miLPr1AlVaBT+sutDJnrAQ==$yHkAIc8u32MwPfAClNxdC2cO16QSQ7wCJG4bx7075/"
         "o="},
        {"Help Address.txt", OptionPlace::Setup, OptionKind::Value,
         "https://www.velmora.example/help-center"},
        {"Call Letters.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Full Service Sat Channels.txt", OptionPlace::Setup, OptionKind::Value, "6"},
        {"Comport Two.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"Default Volume", OptionPlace::Setup, OptionKind::Value, ""},
        {"Path to Library.txt", OptionPlace::Setup, OptionKind::Value,
         "C:\\Velmora\\Ombrix\\Library"},
        {"TRec Window", OptionPlace::Setup, OptionKind::Value, "1800"},
        {"Dock Source Titles.txt", OptionPlace::Setup, OptionKind::List, "Source # name"},
        {"Jock Names.txt", OptionPlace::Setup, OptionKind::List, "Jock # name"},
        {"Import Audio Time in Tenths.txt", OptionPlace::FixedSetup, OptionKind::Value, "150"},
        {"Random Play Template.txt", OptionPlace::Setup, OptionKind::Value, "JMMM"},
        {"Protected Bit Rates.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"Disable Music Reset", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Twelve hour clock.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Back to Back.txt", OptionPlace::Setup, OptionKind::List, "40\n3\n2\n2\n2\n2"},
        {"Min Game Overlap.txt", OptionPlace::Setup, OptionKind::Value, "0"},
        {"DontStopAudio", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Classic Comport.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Trigger value.txt", OptionPlace::Setup, OptionKind::Value, "2000"},
        {"TimeOverTop.txt", OptionPlace::Setup, OptionKind::Value, "3000"},
        {"MusicNames.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"Time Sync", OptionPlace::Setup, OptionKind::List, "\n"},
        {"Test On", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Console", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"EOM Intro-extro.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"AirProtect", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"PlayShortAgain.txt", OptionPlace::Setup, OptionKind::Value, "10"},
        {"PlayStopTime.txt", OptionPlace::Setup, OptionKind::Value, "0"},
        {"NormalPriority", OptionPlace::LocalSetup, OptionKind::Marker, "absent"},
        {"HighPriority", OptionPlace::LocalSetup, OptionKind::Marker, "absent"},
        {"Affinity.txt", OptionPlace::Setup, OptionKind::Value, "1"},
        {"Category Separations.txt", OptionPlace::Setup, OptionKind::List, "0"},
        {"Audio Parameters.txt", OptionPlace::Setup, OptionKind::List, "2\n1\n1\n3\n1\n3"},
        {"Disable Auto-adjust Record Level.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Silence Sense Only.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Cue Codec Test Level.txt", OptionPlace::Setup, OptionKind::Value, "1000"},
        {"Sound Card Names.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"CorvexComport.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"CurrentCueChannel.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Zarvik.txt", OptionPlace::SystemDrive, OptionKind::Marker, "absent"},
        {"Zarvik.txt", OptionPlace::CurrentFolder, OptionKind::Marker, "absent"},
        {"LibrarySize.txt", OptionPlace::Setup, OptionKind::Value, "0"},
        {"Tavrin", OptionPlace::FixedSetup, OptionKind::Marker, "absent"},
        {"Audio Library.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"CartRotations.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"Automation Monitor.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Close Ombrix Gracefully.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Restart Ombrix.txt", OptionPlace::Setup, OptionKind::Marker, "absent"},
        {"Ombrix is Frozen Test.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Switcher On.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Timed Event On.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Play List Empty.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Silence.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Ombrix Audio.txt", OptionPlace::Setup, OptionKind::Value, ""},
        {"Kestrane Startup Log.txt", OptionPlace::Setup, OptionKind::List, ""},
        {"Streaming Services/Tune Genie.txt", OptionPlace::DataRoot, OptionKind::List, ""},
        {"KestraneSchdl/PCSched.kst", OptionPlace::DataRoot, OptionKind::DataFile, ""},
        {"KestraneLogs/PCLog.kst", OptionPlace::DataRoot, OptionKind::DataFile, ""},
        {"KestraneLogs/SpotLog.kst", OptionPlace::DataRoot, OptionKind::DataFile, ""},
        {"KestraneHelp/KestraneOmbrix.rtf", OptionPlace::DataRoot, OptionKind::RichText,
         "The KestraneOmbrix Manual, KestraneOmbrix.rtf, was not found!"},
        {"KestraneHelp/Serial Port Help.rtf", OptionPlace::DataRoot, OptionKind::RichText, ""},
        {"KestraneHelp/SoundCards.rtf", OptionPlace::DataRoot, OptionKind::RichText, ""},
    };
    const auto catalogue = OptionStore::catalogue();
    // The lookups below go from this table to the catalogue and would not notice an extra
    // catalogue entry; the equal sizes cover that direction.
    EXPECT_EQ(catalogue.size(), std::size(expected));
    for (const auto& e : expected) {
        // Matches on name and place together, for the names that occur in two places. Converting
        // to std::string makes the comparison go by text and not by pointer.
        const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& c) {
            return std::string(c.name) == e.name && c.place == e.place;
        });
        // An ASSERT, since the checks after it dereference the iterator; going on with end() would
        // be undefined behaviour.
        ASSERT_NE(it, catalogue.end()) << e.name;
        EXPECT_EQ(it->kind, e.kind) << e.name;
        EXPECT_EQ(std::string(it->defaultText), e.defaultText) << e.name;
        // The wording of the meaning is left free, but it may not be empty.
        EXPECT_NE(std::string(it->meaning), "") << e.name;
    }
}

// Each expected path shows which root a place hangs from, and whether the setup folder's name is
// put between the root and the file.
TEST_F(OptionStoreTest, PlacesOfTheFiles) {
    // Gives the data root a folder of its own, "air", while the local root stays at the temporary
    // data root. With the fixture's store, a mix-up of these two would go unseen.
    OptionStore remote{{tmp.path() / "air", tmp.dataRoot(), tmp.systemDrive(), tmp.path() / "cwd"}};
    // Setup follows the first root, so this path moves to "air", whereas the LocalSetup file on
    // the next line stays under the local root.
    EXPECT_EQ(remote.pathOf(OptionFile::Console), tmp.path() / "air/KestraneSetup/Console");
    EXPECT_EQ(remote.pathOf(OptionFile::Tavrin), tmp.dataRoot() / "KestraneSetup/Tavrin");
    // A FixedSetup file has its whole folder path spelled out below the system drive and ignores
    // both data roots.
    EXPECT_EQ(remote.pathOf(OptionFile::ImportAudioTime),
              tmp.systemDrive() / "Velmora/Ombrix/KestraneSetup/Import Audio Time in Tenths.txt");
    EXPECT_EQ(remote.pathOf(OptionFile::ZarvikDrive), tmp.systemDrive() / "Zarvik.txt");
    EXPECT_EQ(remote.pathOf(OptionFile::ZarvikCurrentFolder), tmp.path() / "cwd/Zarvik.txt");
    // A DataRoot entry carries its subfolder in its catalogue name and is joined straight to the
    // first root, with no setup folder between.
    EXPECT_EQ(remote.pathOf(OptionFile::TuneGenie),
              tmp.path() / "air/Streaming Services/Tune Genie.txt");
}

// Setting a marker creates its file with a text particular to that marker, and clearing it deletes
// the file. Readers look only at whether the file is there.
TEST_F(OptionStoreTest, MarkersCountByPresenceAndCarryTheirExplanatoryLine) {
    EXPECT_FALSE(store.exists(OptionFile::AirProtect));
    ASSERT_TRUE(store.setMarker(OptionFile::AirProtect, true));
    EXPECT_EQ(bytesOf(OptionFile::AirProtect), "On Air Protection\r\n");
    ASSERT_TRUE(store.setMarker(OptionFile::Tavrin, true));
    EXPECT_EQ(bytesOf(OptionFile::Tavrin), "Start in Tavrin mode\r\n");
    ASSERT_TRUE(store.setMarker(OptionFile::KestraneIsOpen, true));
    // A marker without an explanation still gets one empty line, unlike TestOn below, whose file
    // has no bytes at all.
    EXPECT_EQ(bytesOf(OptionFile::KestraneIsOpen), "\r\n");
    ASSERT_TRUE(store.setMarker(OptionFile::TestOn, true));
    EXPECT_EQ(bytesOf(OptionFile::TestOn), "");
    // The segue marker explains itself in four lines.
    ASSERT_TRUE(store.setMarker(OptionFile::EomIntroExtro, true));
    // The text is compared byte for byte, including the space before each line end but the last
    // and the spelling as it stands, so tidying the wording in the store breaks this check.
    EXPECT_EQ(bytesOf(OptionFile::EomIntroExtro),
              "If this file exists, Kestrane is using EOM times to start the \r\n"
              "next event in automation. If the file does not exist, then \r\n"
              "classic Kestrane Intro / extro calcultations are used \r\n"
              "(where the smaller of the two is the overlap time)\r\n");
    // Switching off must remove the file and not merely empty it, because an empty file still
    // counts as set.
    ASSERT_TRUE(store.setMarker(OptionFile::AirProtect, false));
    EXPECT_FALSE(store.exists(OptionFile::AirProtect));
    // Content never matters to a reader.
    put(OptionFile::Console, "anything at all");
    EXPECT_TRUE(store.exists(OptionFile::Console));
}

// This one marker is recognised under three file names. Both exists and remove have to cover them
// all, or the option could be seen as on and yet not be switched off.
TEST_F(OptionStoreTest, DisableMusicResetAnySpelling) {
    for (const char* name :
         {"Disable Music Reset", "Disable Music Reset.txt", "Disable Music Reset.txt.txt"}) {
        // Written by explicit name, since pathOf gives a single path. Each pass relies on the
        // removal in the pass before; a leftover file would make the next spelling appear to work.
        TempDataRoot::writeFile(store.setupFolder() / name, "");
        EXPECT_TRUE(store.exists(OptionFile::DisableMusicReset)) << name;
        EXPECT_TRUE(store.remove(OptionFile::DisableMusicReset));
        EXPECT_FALSE(store.exists(OptionFile::DisableMusicReset)) << name;
    }
}

// Writing a value has to succeed on a read-only file, replace the old content, and end the line
// with CRLF.
TEST_F(OptionStoreTest, RewriteClearsReadOnlyAndWritesCrLf) {
    put(OptionFile::CallLetters, "WXYZ\r\n");
    // The replace option sets the permissions to exactly owner-read, which takes the write bit
    // away whatever it was before.
    fs::permissions(store.pathOf(OptionFile::CallLetters), fs::perms::owner_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(store.writeValue(OptionFile::CallLetters, "KABC"));
    EXPECT_EQ(bytesOf(OptionFile::CallLetters), "KABC\r\n");
    // Masks out the owner's write bit; a result other than none means the file was left writable
    // after the rewrite.
    EXPECT_NE(fs::status(store.pathOf(OptionFile::CallLetters)).permissions() &
                  fs::perms::owner_write,
              fs::perms::none);
    // Surrounding spaces and a bare LF are both dropped on reading, so "  KXYZ  \n" gives "KXYZ".
    put(OptionFile::CallLetters, "  KXYZ  \n");
    EXPECT_EQ(store.readCallLetters(), "KXYZ");
}

// This reader can also write: a missing file is created with the default, while a present file is
// left untouched even if its content is no number.
TEST_F(OptionStoreTest, ImportAudioTimeWritesItsDefaultBackWhenMissing) {
    // The file belongs to the fixed folder below the system drive, which the fixture's constructor
    // does not create.
    fs::create_directories(store.pathOf(OptionFile::ImportAudioTime).parent_path());
    fs::remove(store.pathOf(OptionFile::ImportAudioTime));
    EXPECT_EQ(store.readImportAudioTime(), 150);
    // Shows that the read just above created the file, with the catalogue's "150" and a CRLF.
    EXPECT_EQ(bytesOf(OptionFile::ImportAudioTime), "150\r\n");
    put(OptionFile::ImportAudioTime, "220\r\n");
    EXPECT_EQ(store.readImportAudioTime(), 220);
    put(OptionFile::ImportAudioTime, "soon\r\n");
    EXPECT_EQ(store.readImportAudioTime(), 150);
    EXPECT_EQ(bytesOf(OptionFile::ImportAudioTime), "soon\r\n"); // a present file is left
}

// For these files a missing file, an empty one and text that is no number all give the catalogue
// default, so callers get a plain number without a separate missing case.
TEST_F(OptionStoreTest, ValueReadersTable) {
    struct Case {
        OptionFile id;
        const char* bytes; // nullptr: file missing
        int expected;
    };
    const Case cases[] = {
        {OptionFile::TRecWindow, nullptr, 1800},
        {OptionFile::TRecWindow, "", 1800},
        {OptionFile::TRecWindow, "abc\r\n", 1800},
        {OptionFile::TRecWindow, "600\r\n", 600},
        {OptionFile::CueCodecTestLevel, "loud", 1000},
        {OptionFile::CueCodecTestLevel, "1200", 1200},
        {OptionFile::Affinity, nullptr, 1},
        {OptionFile::TriggerValue, nullptr, 2000},
        {OptionFile::TimeOverTop, nullptr, 3000},
        {OptionFile::TimeOverTop, "2500\n", 2500},
        {OptionFile::LibrarySize, "x", 0},
    };
    for (const auto& c : cases) {
        // Several rows use the same file, so the bytes of the row before must go first; otherwise
        // a nullptr row would read them. Removing a file that is not there is no error for this
        // call.
        fs::remove(store.pathOf(c.id));
        if (c.bytes)
            put(c.id, c.bytes);
        EXPECT_EQ(store.readNumber(c.id), c.expected)
            << OptionStore::entry(c.id).name << " " << (c.bytes ? c.bytes : "(missing)");
    }
}

// A number outside 3 to 6 is pulled to the nearer limit, so 9 gives 6 and 1 gives 3. Text that is
// no number, or an empty file, gives the default 6, and only a missing file gives nullopt.
TEST_F(OptionStoreTest, FullServiceSatChannelsLimitedToThreeToSix) {
    EXPECT_EQ(store.readFullServiceSatChannels(), std::nullopt);
    const struct {
        const char* bytes;
        int channels;
    } cases[] = {{"9\r\n", 6}, {"1\r\n", 3}, {"x\r\n", 6}, {"4\r\n", 4}, {"", 6}};
    for (const auto& c : cases) {
        put(OptionFile::FullServiceSatChannels, c.bytes);
        EXPECT_EQ(store.readFullServiceSatChannels(), c.channels) << c.bytes;
    }
}

// The six numbers count as one set: with five lines, or with "big" as the third, the good lines
// are dropped too and all six defaults are returned. This avoids a mixture of stored and default
// settings.
TEST_F(OptionStoreTest, AudioParametersAllOrNothing) {
    const std::array<int, 6> defaults{2, 1, 1, 3, 1, 3};
    EXPECT_EQ(store.readAudioParameters(), defaults);
    put(OptionFile::AudioParameters, "3\r\n2\r\n2\r\n1\r\n2\r\n1\r\n");
    EXPECT_EQ(store.readAudioParameters(), (std::array<int, 6>{3, 2, 2, 1, 2, 1}));
    put(OptionFile::AudioParameters, "3\r\n2\r\n2\r\n1\r\n2\r\n");
    EXPECT_EQ(store.readAudioParameters(), defaults);
    put(OptionFile::AudioParameters, "3\r\n2\r\nbig\r\n1\r\n2\r\n1\r\n");
    EXPECT_EQ(store.readAudioParameters(), defaults);
}

// "Back to Back.txt" is read by the music scheduling's memo; the store gives its defaults.
TEST_F(OptionStoreTest, BackToBackDefaultsAreTheSixSeparations) {
    // The default is held as the single text "40\n3\n2\n2\n2\n2" and split at each "\n", giving
    // six lines. The call is static and reads no file.
    EXPECT_EQ(OptionStore::defaultLines(OptionFile::BackToBack),
              (std::vector<std::string>{"40", "3", "2", "2", "2", "2"}));
}

// The list is as long as the file up to five entries; the six-line file gives five. A missing file
// gives an empty list.
TEST_F(OptionStoreTest, ProtectedBitRatesAsManyAsThereAre) {
    EXPECT_TRUE(store.readProtectedBitRates().empty());
    put(OptionFile::ProtectedBitRates, "128\r\n192\r\n256\r\n");
    EXPECT_EQ(store.readProtectedBitRates(), (std::vector<int>{128, 192, 256}));
    put(OptionFile::ProtectedBitRates, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    EXPECT_EQ(store.readProtectedBitRates().size(), 5u);
}

// Each reader returns two views of one file. With no file, both are filled with numbered defaults;
// with a file, listLines still fills the missing lines, but tableEntries leaves them blank.
TEST_F(OptionStoreTest, NameListsFillMissingLinesWithDefaults) {
    auto sources = store.readDockSourceTitles();
    // Stops the test if the size is wrong, as the fixed indexes below would otherwise run past the
    // end.
    ASSERT_EQ(sources.listLines.size(), 16u);
    EXPECT_EQ(sources.listLines[0], "Source 1 name");
    EXPECT_EQ(sources.tableEntries[15], "Source 16 name");
    put(OptionFile::DockSourceTitles, "Studio A\r\nNetwork\r\n");
    sources = store.readDockSourceTitles();
    EXPECT_EQ(sources.listLines[1], "Network");
    // The file has two lines, so index 2 is the first missing one: the list shows "Source 3 name",
    // numbered from one, while the table entry for the same index is empty.
    EXPECT_EQ(sources.listLines[2], "Source 3 name");
    EXPECT_EQ(sources.tableEntries[1], "Network");
    EXPECT_EQ(sources.tableEntries[2], "");

    auto jocks = store.readJockNames();
    ASSERT_EQ(jocks.listLines.size(), 20u);
    EXPECT_EQ(jocks.listLines[3], "Jock 4 name");
    // The two views use different default wording for jocks: the table keeps the "#" before the
    // number and the list does not.
    EXPECT_EQ(jocks.tableEntries[3], "Jock #4 name");
    put(OptionFile::JockNames, "Ann\r\nBob\r\nCy\r\n");
    jocks = store.readJockNames();
    EXPECT_EQ(jocks.listLines[2], "Cy");
    EXPECT_EQ(jocks.listLines[3], "Jock 4 name");
    EXPECT_EQ(jocks.listLines[19], "Jock 20 name");
    EXPECT_EQ(jocks.tableEntries[3], "");
}

// Here a missing or blank file gives nullopt, which lets the caller keep the value it has, whereas
// text that is no number gives the catalogue default.
TEST_F(OptionStoreTest, PlayDelaysKeepTheirValueWhenBlank) {
    EXPECT_EQ(store.readPlayShortAgain(), std::nullopt);
    put(OptionFile::PlayShortAgain, "  \r\n");
    EXPECT_EQ(store.readPlayShortAgain(), std::nullopt);
    put(OptionFile::PlayShortAgain, "fast\r\n");
    EXPECT_EQ(store.readPlayShortAgain(), 10);
    put(OptionFile::PlayShortAgain, "250\r\n");
    EXPECT_EQ(store.readPlayShortAgain(), 250);
    put(OptionFile::PlayStopTime, "5\r\n");
    // The stop time is stored as a positive number and returned negated: "5" in the file reads as
    // -5.
    EXPECT_EQ(store.readPlayStopTime(), -5);
    put(OptionFile::PlayStopTime, "x\r\n");
    EXPECT_EQ(store.readPlayStopTime(), 0);
    EXPECT_EQ(store.readMinGameOverlap(), std::nullopt);
    put(OptionFile::MinGameOverlap, "abc");
    EXPECT_EQ(store.readMinGameOverlap(), 0);
}

// The presence of the file switches the sync on in this test, and its first two lines come back as
// text, without their line ends and not converted to numbers.
TEST_F(OptionStoreTest, TimeSync) {
    EXPECT_FALSE(store.readTimeSync().enabled);
    put(OptionFile::TimeSync, "59\r\n30\r\n");
    const auto sync = store.readTimeSync();
    EXPECT_TRUE(sync.enabled);
    EXPECT_EQ(sync.field1, "59");
    EXPECT_EQ(sync.field2, "30");
}

} // namespace
