/*
 * Plays carts into a music log kept in a temporary data folder and checks the resulting files byte
 * by byte, by size, or through the look-back queries. A simulated clock fixes every time stamp, so
 * records and archive names can be compared exactly. Tests obtain their log from the shared
 * fixture after setting any places they need, play carts by number, then inspect the disk and the
 * recorded event log entries. The last tests cover the export of music carts and plays that arrive
 * through the event log service.
 */
#include "main/automation/MusicLog.h"

#include "main/links/EventLogService.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/main/automation/MusicTestLibrary.h"
#include "tests/support/EventLogStandIns.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kestrane::automation;
namespace fs = std::filesystem;
using kestrane::library::Directory;
using kestrane::links::EventLogPlaces;

namespace {

// Members are initialised in declaration order: `carts` binds to `directory`, so it has to stay
// below it.
class MusicLogTest : public ::testing::Test {
protected:
    MusicLogTest()
        : clock(platform::SimulatedClock::localDateTime(2024, 5, 6, 7, 8, 9)), directory(100) {
        musictest::putCart(directory, 1, "1001", "Love Me Tender", "ELVIS [12-MB3]", "M");
        // The commas in this title and text matter to the export test, and the text before the
        // bracket to the artist look-up.
        musictest::putCart(directory, 2, "1002", "Hound, Dog", "ELVIS, THE KING [1]", "M");
        musictest::putCart(directory, 3, "S100", "Spot", "SPONSOR", "S");
        places.rootDir = root.dataRoot();
        places.localRootDir = root.dataRoot();
        // `writeRecords` opens its file directly, and an ofstream creates no folders.
        fs::create_directories(root.dataRoot() / "KestraneSetup");
    }
    MusicLog makeLog() { return MusicLog(directory, places, clock, log, dialogs, carts); }
    fs::path logFile() const { return root.dataRoot() / "KestraneSetup" / kMusicArtistLogFile; }
    // The division drops a partial last record. A missing file makes `file_size` throw, so this is
    // for logs known to exist.
    std::uintmax_t records(const fs::path& p) const {
        return fs::file_size(p) / MusicPlayRecord::kSize;
    }
    // Replaces the log with `n` all-zero records; 15000 of them make 2,100,000 bytes. Only their
    // number matters to the tests that use them.
    void writeRecords(std::size_t n) const {
        std::ofstream out(logFile(), std::ios::binary | std::ios::trunc);
        const std::string zero(MusicPlayRecord::kSize * n, '\0');
        out.write(zero.data(), static_cast<std::streamsize>(zero.size()));
    }

    testsupport::TempDataRoot root;
    platform::SimulatedClock clock;
    Directory directory;
    testsupport::InOrderCartLookup carts{directory};
    EventLogPlaces places;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(MusicLogTest, RecordBytesStandAtTheirOffsets) {
    MusicLog music = makeLog();
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    const std::string bytes = *platform::readFile(logFile());
    ASSERT_EQ(bytes.size(), 140u);

    // A text field is a length byte followed by its characters: offset 0 holds 4, so bytes 1 to 4
    // give "1001". The cast keeps a length above 127 from turning negative.
    auto text = [&](std::size_t offset) {
        return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
    };
    EXPECT_EQ(text(0), "1001");
    EXPECT_EQ(text(9), "M");
    EXPECT_EQ(text(12), "Love Me Tender");
    EXPECT_EQ(text(39), "ELVIS [12-MB3]");
    EXPECT_EQ(text(75), "");
    EXPECT_EQ(text(102), "");
    EXPECT_EQ(text(114), "05");
    EXPECT_EQ(text(117), "06");
    EXPECT_EQ(text(120), "24");
    EXPECT_EQ(text(123), "07");
    EXPECT_EQ(text(126), "08");
    EXPECT_EQ(text(129), "09");
    // 6 May 2024 07:08:09 is day 45418 since 30 December 1899 plus 25689/86400 of a day, as a
    // little-endian IEEE double.
    const unsigned char expected[8] = {0x90, 0xa1, 0xb2, 0x83, 0x49, 0x2d, 0xe6, 0x40};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[132 + i]), expected[i]) << "byte " << 132 + i;
    // Unused room of each field is zero.
    EXPECT_EQ(bytes[5], '\0');
    // The cart field spans bytes 0 to 8: one length byte, four characters, then four zero bytes.
    EXPECT_EQ(bytes[8], '\0');
    EXPECT_EQ(bytes[38], '\0');

    // The fresh record equals the one read back only because the clock has not moved since the
    // write.
    const MusicPlayRecord back = readMusicPlayRecord(std::span<const char, 140>(bytes.data(), 140));
    EXPECT_EQ(back, music.CreateMusicPlayRecord("1001"));
    EXPECT_DOUBLE_EQ(back.dateTime, 45418.0 + 25689.0 / 86400.0);
}

TEST_F(MusicLogTest, CartNotInDirectoryIsNotWritten) {
    MusicLog music = makeLog();
    const MusicPlayRecord r = music.CreateMusicPlayRecord("9999");
    EXPECT_EQ(r.title, "ERROR");
    EXPECT_EQ(r.text, "no data");
    EXPECT_EQ(r.spare1, "no data");
    EXPECT_EQ(r.spare2, "no data");
    // True means that nothing failed, not that a record was added: the log file is created but
    // stays empty.
    EXPECT_TRUE(music.WriteToMusicLog("9999"));
    EXPECT_TRUE(fs::exists(logFile()));
    EXPECT_EQ(fs::file_size(logFile()), 0u);
}

TEST_F(MusicLogTest, RollsOverAfterFifteenThousandRecords) {
    MusicLog music = makeLog();
    // The records are put in place after the log object exists, so the limit has to be checked
    // against the file at play time.
    writeRecords(14999);
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    EXPECT_EQ(records(logFile()), 15000u); // not yet: the log held 14999 before the play
    EXPECT_TRUE(log.entries.empty());

    clock.advance(1000);
    ASSERT_TRUE(music.WriteToMusicLog("1002"));
    // The play that finds 15000 records is appended first and then moved with the rest, hence
    // 15001 in the archive.
    EXPECT_FALSE(fs::exists(logFile()));
    const fs::path archive =
        root.dataRoot() / "Music Artist Logs" / "MusicArtistLog (05-06-2024 07.08.10)";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(records(archive), 15001u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "X");
    EXPECT_EQ(log.entries[0].code, "MUSICLOG");
    EXPECT_EQ(log.entries[0].title, "Wrote out Music Log");
    EXPECT_EQ(log.entries[0].scope, "");
    EXPECT_EQ(log.entries[0].message, "Wrote out MusicArtistLog (05-06-2024 07.08.10)");

    // The play after that starts a new file.
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    EXPECT_EQ(records(logFile()), 1u);
}

TEST_F(MusicLogTest, OversizedLogStillRollsOver) {
    // A log that grew past the limit (its roll-over failed before) rolls over at the next play.
    writeRecords(16000);
    MusicLog music = makeLog();
    // 16000 is past the limit, so a test for exactly 15000 would never roll this log over.
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_TRUE(log.hasMessage("Wrote out MusicArtistLog (05-06-2024 07.08.09)"));
}

TEST_F(MusicLogTest, FailedRollOverIsReportedOnceAndKeepsTheLog) {
    writeRecords(15000);
    // A file where the archive folder belongs: the move cannot be made.
    testsupport::TempDataRoot::writeFile(root.dataRoot() / "Music Artist Logs", "x");
    MusicLog music = makeLog();
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    ASSERT_TRUE(music.WriteToMusicLog("1002"));
    // Both plays are kept although neither could move the log: 15000 + 2.
    EXPECT_EQ(records(logFile()), 15002u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Music Log not rolled over");

    fs::remove(root.dataRoot() / "Music Artist Logs");
    // The same object tries again at each play, so the roll-over succeeds once the obstacle is
    // gone, even though its failure was already reported.
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_EQ(log.entries.back().title, "Wrote out Music Log");
}

TEST_F(MusicLogTest, TornLastRecordIsOverwritten) {
    MusicLog music = makeLog();
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    std::ofstream(logFile(), std::ios::binary | std::ios::app) << "torn";
    ASSERT_TRUE(music.WriteToMusicLog("1002"));
    // The four torn bytes began at offset 140. The next record is written over them, giving 2 x
    // 140 bytes instead of 284.
    EXPECT_EQ(fs::file_size(logFile()), 280u);
    EXPECT_EQ(music.SongLastPlayed("1002").recordsBack, 1);
    EXPECT_EQ(music.SongLastPlayed("1001").recordsBack, 2);
    EXPECT_EQ(log.entries.size(), 1u); // the repair is logged
}

TEST_F(MusicLogTest, LooksBackForSongAndArtist) {
    MusicLog music = makeLog();
    EXPECT_EQ(music.SongLastPlayed("1001"), LastPlayed{}); // no log yet
    music.WriteToMusicLog("1001");
    clock.advance(60'000);
    music.WriteToMusicLog("1002");
    clock.advance(60'000);
    music.WriteToMusicLog("1002");

    // Blanks around the cart number are ignored. Counting starts at 1 for the newest record, so
    // the first of three plays is 3 back.
    const LastPlayed song = music.SongLastPlayed(" 1001 ");
    EXPECT_EQ(song.recordsBack, 3);
    EXPECT_DOUBLE_EQ(song.dateTime, 45418.0 + 25689.0 / 86400.0);
    EXPECT_EQ(music.SongLastPlayed("1002").recordsBack, 1);
    EXPECT_EQ(music.SongLastPlayed("7777"), LastPlayed{});
    // The artist is the text before the bracket, compared whole: "ELVIS" passes over the two newer
    // "ELVIS, THE KING" records.
    EXPECT_EQ(music.ArtistLastPlayed("ELVIS").recordsBack, 3);
    EXPECT_EQ(music.ArtistLastPlayed("ELVIS, THE KING").recordsBack, 1);
    EXPECT_EQ(music.ArtistLastPlayed("NOBODY"), LastPlayed{});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MusicLogTest, SchedulingPcWritesUnderItsOwnRoot) {
    places.pcRole = "Sched";
    // Only `rootDir` moves away; `localRootDir` still names the data root, and that is where the
    // "Sched" role writes.
    places.rootDir = root.path() / "airpc";
    MusicLog music = makeLog();
    ASSERT_TRUE(music.WriteToMusicLog("1001"));
    EXPECT_TRUE(fs::exists(logFile()));
    EXPECT_FALSE(fs::exists(places.rootDir / "KestraneSetup" / kMusicArtistLogFile));
}

TEST_F(MusicLogTest, MusicExportListsMusicCarts) {
    MusicLog music = makeLog();
    ASSERT_TRUE(music.makemusicexport());
    const auto lines = platform::readTextLines(root.dataRoot() / "KestraneLogs" / kMusicExportFile);
    ASSERT_TRUE(lines);
    // Commas inside a field become blanks so that each line keeps four columns: "Hound, Dog" gets
    // two blanks. The bracketed part of the text is cut, and the type S cart is left out.
    EXPECT_EQ(*lines, (std::vector<std::string>{"1001,Love Me Tender,ELVIS,03:10.0",
                                                "1002,Hound  Dog,ELVIS  THE KING,03:10.0"}));
}

TEST_F(MusicLogTest, EventLogPlaysReachTheArtistLog) {
    MusicLog music = makeLog();
    testsupport::ClockLogTimes times(clock);
    kestrane::links::FileId3Reader id3;
    kestrane::links::EventLogService eventLog(clock, dialogs, places, carts, times, id3);
    MusicLogOutputs outputs(music);
    eventLog.setOutputs(&outputs);

    eventLog.UpdateEventLog("", "1001", "", "", "Cart number: 1001 played in play list");
    eventLog.UpdateEventLog("", "S100", "", "", "Cart number: S100 played in play list");
    ASSERT_TRUE(fs::exists(logFile()));
    // Both plays go through the service, but the type S cart leaves no record.
    EXPECT_EQ(records(logFile()), 1u);
    EXPECT_EQ(music.SongLastPlayed("1001").recordsBack, 1);
}
