/*
 * Checks the library's file handling against real files in a temporary folder: listing names,
 * relisting a folder, reading creation times, moving files to the deleted folder and turning names
 * into directory entries. The last test joins these steps as a load does: the folder is listed
 * once, the automatic numbers are rebuilt from that list, and each name then goes through the
 * naming, which may rename the file, move it away or leave it. A counting probe wraps the real tag
 * readers there, so the test can also tell which files were asked about.
 */
#include "main/library/LibraryFiles.h"

#include "common/CartFileName.h"
#include "common/Id3Tag.h"
#include "main/library/AudioFileNaming.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::library;

TEST(LibraryFilesTest, ListsRegularFilesSortedWithoutRegardToCase) {
    testsupport::TempDataRoot root;
    const fs::path folder = root.path() / "lib";
    // "A.wav" and "a.wav" are two files only where the file system tells case apart; elsewhere the
    // second write would land on the first and the list would be one short.
    for (const char* name : {"b.wav", "A.wav", ".hidden.wav", "a.wav", "C.mp3"})
        testsupport::TempDataRoot::writeFile(folder / name, "x");
    fs::create_directories(folder / "sub folder");
    // The subfolder is not listed, the dot sorts ahead of the letters, and of the two names that
    // differ only in case the capital comes first.
    EXPECT_EQ(GetFilenamesInDirectoryAsStringList(folder),
              (std::vector<std::string>{".hidden.wav", "A.wav", "a.wav", "b.wav", "C.mp3"}));
    EXPECT_TRUE(GetFilenamesInDirectoryAsStringList(root.path() / "missing").empty());
}

// A folder listed again over the names of its last listing: whatever changed, the names held
// are the folder's in the file system's order, and only an unchanged folder says so.
TEST(LibraryFilesTest, AFolderListedAgainHoldsWhatAFreshListingHolds) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        // What listAgain must report through its last argument, not whether it succeeds.
        bool unchanged;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, true},
        {"a file added",
         [](const fs::path& f) { testsupport::TempDataRoot::writeFile(f / "new.wav", "x"); },
         false},
        {"a file removed", [](const fs::path& f) { fs::remove(f / "n7.wav"); }, false},
        {"every file removed",
         [](const fs::path& f) {
             // Takes away all thirty names but keeps the folder, so an empty folder is tested
             // apart from a removed one.
             for (int n = 0; n < 30; ++n)
                 fs::remove(f / ("n" + std::to_string(n) + ".wav"));
         },
         false},
        {"a file renamed", [](const fs::path& f) { fs::rename(f / "n3.wav", f / "m3.wav"); },
         false},
        {"the folder removed", [](const fs::path& f) { fs::remove_all(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataRoot root;
        const fs::path folder = root.path() / "lib";
        for (int n = 0; n < 30; ++n)
            testsupport::TempDataRoot::writeFile(folder / ("n" + std::to_string(n) + ".wav"), "x");
        FolderNames held;
        ASSERT_TRUE(held.list(folder));
        c.change(folder);
        // Starts as the opposite of the expected answer, so a listAgain that never sets it fails
        // the check below.
        bool unchanged = !c.unchanged;
        FolderNames fresh;
        // The results are compared with each other, not with true, because the case that removes
        // the folder has to end as a fresh listing of a missing folder does.
        EXPECT_EQ(held.listAgain(folder, nullptr, unchanged), fresh.list(folder));
        EXPECT_EQ(unchanged, c.unchanged);
        // Stops the test on a difference in size, since the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(held.size(), fresh.size());
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(held[i], fresh[i]);
        EXPECT_EQ(held.sortedOrder(), fresh.sortedOrder());
    }
}

TEST(LibraryFilesTest, CreationTimeOfAFileAndOfNone) {
    testsupport::TempDataRoot root;
    testsupport::TempDataRoot::writeFile(root.path() / "f.wav", "x");
    const auto now = platform::Clock::toLocal(std::chrono::system_clock::now());
    const platform::CivilTime t = GetFileCreationTime(root.path() / "f.wav");
    EXPECT_EQ(t.year, now.year);
    // Creation times come in whole seconds, so two files made within one second can't be told
    // apart by them.
    EXPECT_EQ(t.millisecond, 0);
    // A missing file gives a fixed date, the last second of the year 2000, and no error.
    const platform::CivilTime none = GetFileCreationTime(root.path() / "missing.wav");
    EXPECT_EQ(none.year, 2000);
    EXPECT_EQ(none.month, 12);
    EXPECT_EQ(none.day, 31);
    EXPECT_EQ(none.hour, 23);
    EXPECT_EQ(none.minute, 59);
    EXPECT_EQ(none.second, 59);
}

TEST(LibraryFilesTest, MoveToDeletedFilesReplacesAnOlderCopyAndLogsTheReason) {
    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    DeletedFilesMover mover(root.dataRoot(), log);
    const fs::path file = root.dataRoot() / "Library" / "1234+Song+x.wav";
    testsupport::TempDataRoot::writeFile(file, "new");
    testsupport::TempDataRoot::writeFile(mover.folder() / "1234+Song+x.wav", "old");
    // The reason is set before each move and used up by it. With its ending ": " it goes in front
    // of the file name in the log title; the message shows it without that ending, as "Dup(1)".
    mover.moveReasonText = "Dup(1): ";
    EXPECT_TRUE(mover.MoveFileToDeletedFolder(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(*platform::readFile(mover.folder() / "1234+Song+x.wav"), "new");
    // Cleared by the move, so that the reason can't turn up in the log entry of the next file.
    EXPECT_TRUE(mover.moveReasonText.empty());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Dup(1): 1234+Song+x.wav");
    EXPECT_EQ(log.entries[0].message, "Moved cart number: 1234 (file 1234+Song+x.wav) to the "
                                      "Deleted files folder (Dup(1))");

    mover.moveReasonText = "Bad file: ";
    EXPECT_FALSE(mover.MoveFileToDeletedFolder(file)); // already gone
    EXPECT_TRUE(mover.moveReasonText.empty());
    // A failed move names only the file in its title and gives the reason in the message alone.
    // The reason is cleared here too.
    EXPECT_EQ(log.entries.at(1).title, "Could not move: 1234+Song+x.wav");
    EXPECT_EQ(log.entries.at(1).message,
              "Error, cart number: 1234 (file 1234+Song+x.wav) could not be moved to the Deleted "
              "files folder (Bad file)");
}

// Counts every question the naming asks about a file, answered by the real readers.
class CountingInspector final : public AudioFileProbe {
public:
    // Keyed by file name without folder, as the file was called when asked about; a file that is
    // later renamed stays under its old name.
    std::map<std::string, int> opened;
    std::optional<std::int64_t> lengthMs(const fs::path& p) override {
        // The comma runs the count first and then returns the real reader's answer; the other
        // questions work the same way.
        return count(p), real.lengthMs(p);
    }
    std::optional<TitleArtist> id3v1(const fs::path& p) override { return count(p), real.id3v1(p); }
    std::optional<BsiData> bsi(const fs::path& p) override { return count(p), real.bsi(p); }
    std::optional<CartChunkData> cartChunk(const fs::path& p) override {
        return count(p), real.cartChunk(p);
    }
    std::optional<TitleArtist> audioVault(const fs::path& p) override {
        return count(p), real.audioVault(p);
    }
    bool hasId3v1Tag(const fs::path& p) override { return count(p), real.hasId3v1Tag(p); }
    common::VelmoraAudioRecord rawFileRecord(const fs::path& p) override {
        return count(p), real.rawFileRecord(p);
    }

private:
    void count(const fs::path& p) { ++opened[p.filename().string()]; }
    TagReaderInspector real;
};

// A library folder as a first scan finds it, every file through the naming in listing order.
TEST(LibraryFolderTest, FilesOfAFixtureFolderBecomeEntries) {
    testsupport::TempDataRoot root;
    const fs::path lib = root.dataRoot() / "Library";
    const std::string coded =
        "12345+Coded Song+Artist[12]+05.2+03.0+M+01_15_2024+12_31_2099+0+00_02_0+.wav";
    // This is the name "Clash.wav" would be given: cart "Clash", default fields and a runtime of
    // 00_01_0. The tone length is therefore set to 1.0 before both files are written.
    const std::string clashing =
        "Clash+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+00_01_0+.wav";
    testsupport::ToneSpec tone{.seconds = 2.0, .sampleRate = 8000, .channels = 1};
    testsupport::writeToneWav(lib / coded, tone);
    testsupport::writeToneWav(lib / "No Tags Song.wav", tone);
    tone.seconds = 1.0;
    testsupport::writeToneWav(lib / clashing, tone);
    testsupport::writeToneWav(lib / "Clash.wav", tone);
    testsupport::writeBytes(lib / "notes.txt", "not audio");

    common::ID3TagRecord tag;
    tag.title = "Tagged Title";
    tag.artist = "AC/DC";
    const auto tagBytes = common::buildId3v1Tag(tag);
    const testsupport::ToneSpec song{.seconds = 125.0, .sampleRate = 8000, .channels = 1};
    // An ID3v1 tag is the last 128 bytes of a file, so it has to follow the encoded audio.
    testsupport::writeBytes(lib / "Some Song.mp3",
                            testsupport::encodeMp3(song, 32) +
                                std::string(tagBytes.begin(), tagBytes.end()));

    testsupport::RecordingEventLog log;
    DeletedFilesMover mover(root.dataRoot(), log);
    Directory directory(20);
    AutoCartNumberTable numbers;
    UsedCartNumbers used;
    CountingInspector inspector;
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2024, 3, 5));
    AudioFileNaming naming(directory, numbers, used, mover, inspector, clock, log);
    // Reports a running load throughout, so the naming works as it would in the middle of a scan.
    struct Loading final : DirectoryLoadState {
        bool directoryLoadRunning() const override { return true; }
    } loading;
    naming.attachLoadState(loading);

    const auto names = GetFilenamesInDirectoryAsStringList(lib);
    ASSERT_EQ(names.size(), 6u);
    // The table gets the whole list before the first file is named. In listing order "No Tags
    // Song.wav" comes before "Some Song.mp3", so they take 90000 and 90001; "Clash.wav" comes
    // earlier still but uses up no automatic number.
    numbers.rebuild(names);
    std::map<std::string, DirectoryInfo> entries;
    // Entries are kept under the name as listed, so a renamed file is still looked up by its old
    // name below.
    for (const auto& name : names)
        entries[name] = naming.ProcessAudioFileForDirectory(lib / name);

    // The coded name stays as it is, and its file was not opened.
    EXPECT_EQ(entries[coded].Path.str(), (lib / coded).string());
    // Read from the name's field 00_02_0, as the zero count below shows.
    EXPECT_EQ(entries[coded].Runtime, "00:02.0");
    EXPECT_EQ(inspector.opened.count(coded), 0u);

    // The untagged file: defaults, measured runtime, the first automatic number.
    const std::string untagged =
        "90000+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+00_02_0+.wav";
    EXPECT_EQ(entries["No Tags Song.wav"].Path.str(), (lib / untagged).string());
    EXPECT_TRUE(fs::exists(lib / untagged));

    // The ID3v1-tagged MP3 of more than two minutes: tag texts, the next number, music.
    const DirectoryInfo& mp3 = entries["Some Song.mp3"];
    EXPECT_EQ(mp3.Cart, "90001");
    EXPECT_EQ(mp3.Title, "Tagged Title");
    // The slash of the tag's "AC/DC" can't stand in a file name, so it becomes an underscore.
    EXPECT_EQ(mp3.Text, "AC_DC");
    EXPECT_EQ(mp3.Type, "M");
    // The runtime reads minutes, seconds and tenths, so "00:" is put in front as the hours. 125
    // seconds, or "02:05.0", make 1250 tenths.
    const std::int32_t tenths = common::RunTimeToTenthsLenient("00:" + mp3.Runtime.str());
    EXPECT_NEAR(tenths, 1250, 3); // MP3 frames and encoder delay
    // Built from the measured runtime, which may be a few tenths off: "02:05.0" is cut at places
    // 0, 3 and 6 into "02_05_0".
    EXPECT_EQ(fs::path(mp3.Path.str()).filename(),
              "90001+Tagged Title+AC_DC+00.0+00.0+M+12_31_2000+12_31_2099+0+" +
                  mp3.Runtime.str().substr(0, 2) + "_" + mp3.Runtime.str().substr(3, 2) + "_" +
                  mp3.Runtime.str().substr(6, 1) + "+.mp3");
    EXPECT_TRUE(fs::exists(mp3.Path.str()));

    // The text file went to "Deleted Files".
    EXPECT_TRUE(fs::exists(mover.folder() / "notes.txt"));
    EXPECT_FALSE(fs::exists(lib / "notes.txt"));
    EXPECT_TRUE(std::any_of(log.entries.begin(), log.entries.end(), [](const auto& e) {
        return e.code == "MOVEFILE" && e.title == "Bad ext2= .TXT: notes.txt";
    }));

    // The clash: the new file keeps its name, the cart on disk is untouched.
    EXPECT_EQ(entries["Clash.wav"].Path.str(), (lib / "Clash.wav").string());
    EXPECT_TRUE(fs::exists(lib / "Clash.wav"));
    EXPECT_EQ(entries[clashing].Path.str(), (lib / clashing).string());
    EXPECT_EQ(fs::file_size(lib / "Clash.wav"), fs::file_size(lib / clashing));

    // Six files less the text file; renaming neither adds nor loses one.
    EXPECT_EQ(GetFilenamesInDirectoryAsStringList(lib).size(), 5u);
}

} // namespace
