// Station scenarios of the music log: the station program as its builder makes it, a music
// cart played by automation, and what reached the event log's music outputs and files.

#include "tests/support/EventLogStandIns.h"
#include "tests/support/StationScenario.h"

#include "common/Id3Tag.h"
#include "main/automation/MusicLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kestrane;
using automation::MusicPlayRecord;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

namespace fs = std::filesystem;

// The records of the music artist log, oldest first.
std::vector<MusicPlayRecord> artistLogRecords(const StationScenario& s) {
    std::vector<MusicPlayRecord> out;
    const auto bytes =
        platform::readFile(s.dataRoot() / "KestraneSetup" / automation::kMusicArtistLogFile);
    if (!bytes)
        return out;
    EXPECT_EQ(bytes->size() % MusicPlayRecord::kSize, 0u) << "a torn record";
    for (std::size_t at = 0; at + MusicPlayRecord::kSize <= bytes->size();
         at += MusicPlayRecord::kSize)
        out.push_back(automation::readMusicPlayRecord(std::span<const char, MusicPlayRecord::kSize>(
            bytes->data() + at, MusicPlayRecord::kSize)));
    return out;
}

std::vector<std::string> logLines(const StationScenario& s, const char* file) {
    return platform::readTextLines(s.dataRoot() / "KestraneLogs" / file)
        .value_or(std::vector<std::string>{});
}

} // namespace

TEST(MusicLogScenario, MusicCartPlayedByAutomationIsWrittenToTheMusicLogs) {
    StationScenario s;
    const fs::path song = s.addCart(CartSpec("M100", 8.0).asMp3());
    // The song's ID3v1 tag, which the ID3 music log reads from the cart's file.
    common::ID3TagRecord tag;
    tag.title = "Tagged Song";
    tag.artist = "Tagged Artist";
    tag.album = "Tagged Album";
    ASSERT_TRUE(common::BlockWriteID3Tag(song, tag));
    s.addCart(CartSpec("S200", 6.0).withType("S"));
    s.scanLibrary();
    // The main clock's start-up wrote the music export.
    EXPECT_TRUE(fs::exists(s.dataRoot() / "KestraneLogs" / automation::kMusicExportFile));
    s.appendCart("M100");
    s.appendCart("S200");

    const platform::CivilTime startedAt = s.clock.localTime();
    s.startAutomation();
    s.advance(20000);
    // Both carts played (the play of an MP3 file also names its bit rate).
    ASSERT_EQ(s.log->withCode("M100").size(), 1u);
    EXPECT_EQ(s.log->withCode("M100")[0].type, "");
    ASSERT_EQ(s.log->withMessage("Cart number: S200 played in play list").size(), 1u);

    // The music play record: one 140-byte record for the song, none for the spot, with the
    // cart's title and text from the library and the time of the play.
    const auto records = artistLogRecords(s);
    ASSERT_EQ(records.size(), 1u);
    const MusicPlayRecord& r = records[0];
    EXPECT_EQ(r.cart.str(), "M100");
    EXPECT_EQ(r.type.str(), "M");
    EXPECT_EQ(r.title.str(), "Title M100");
    EXPECT_EQ(r.text.str(), "Artist M100");
    EXPECT_DOUBLE_EQ(r.dateTime, automation::dateTimeAsDays(startedAt));
    // The program's music log reads it back.
    EXPECT_EQ(s.program->musicLog->SongLastPlayed("m100").recordsBack, 1);
    EXPECT_EQ(s.program->musicLog->ArtistLastPlayed("Artist M100").recordsBack, 1);

    // The event log's own music files carry the song only.
    const auto music = logLines(s, "MusicLog.kst");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].substr(0, 12), "03 M100     ");
    const auto id3 = logLines(s, "ID3 Music Log.txt");
    ASSERT_EQ(id3.size(), 1u);
    EXPECT_THAT(id3[0], testing::HasSubstr("  M100      Tagged Song"));
    EXPECT_THAT(id3[0], testing::HasSubstr("  Tagged Artist"));
    EXPECT_THAT(id3[0], testing::HasSubstr("  Tagged Album"));
}

TEST(MusicLogScenario, EventLogLooksPlayedCartsUpThroughTheLibrary) {
    StationScenario s;
    const fs::path song = s.addCart(CartSpec("M100", 8.0));
    s.scanLibrary();
    const int d = s.dirOf("M100");
    ASSERT_GT(d, 0);
    // The entry names a file that is gone; the cart's file is still in the library folder.
    s.directory[d].Path = (s.libraryFolder() / "moved away.wav").string();

    s.log->UpdateEventLog("", " m100 ", "", "ALL", "Cart number: M100 played by hand");

    // The library's lookup found the cart without regard to case or blanks and repaired its
    // entry, logging the repair after the play.
    EXPECT_EQ(s.directory[d].Path.str(), song.string());
    const auto& playLog = s.eventLog->playLog();
    ASSERT_GE(playLog.size(), 2u);
    EXPECT_EQ(playLog[playLog.size() - 2].substr(0, 36), " M  m100    Title M100              ");
    EXPECT_EQ(playLog.back().substr(0, 36), " F  m100    updated Dir data        ");
    // The music log took the play through the same lookup.
    const auto records = artistLogRecords(s);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cart.str(), "m100");
    EXPECT_EQ(records[0].title.str(), "Title M100");

    // A cart the library does not know is logged as such and reaches no music log.
    s.log->UpdateEventLog("", "NOPE", "", "", "Cart number: NOPE played by hand");
    EXPECT_EQ(s.eventLog->playLog().back().substr(0, 36), " N NOPE" + std::string(29, ' '));
    EXPECT_EQ(artistLogRecords(s).size(), 1u);
}

TEST(MusicLogScenario, PlayLoggedBeforeTheLibraryIsConnectedIsReported) {
    // The event log is made before the library; its lookup throws until the builder connects
    // it, so a play is never logged silently as a cart not found.
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 0));
    platform::ScriptedDialogs dialogs;
    testsupport::TempDataRoot root;
    shell::LibraryCartFinder carts;
    testsupport::ClockLogTimes times(clock);
    links::FileId3Reader id3;
    links::EventLogService log(clock, dialogs, {root.dataRoot(), root.dataRoot(), "Sat"}, carts,
                               times, id3);
    struct Faults : links::LogFaults {
        void reportFault(const std::string& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } faults;
    log.reportFaultsTo(faults);

    EXPECT_THROW(carts.findCart("M100"), std::logic_error);
    log.UpdateEventLog("", "M100", "", "", "played");
    ASSERT_EQ(faults.texts.size(), 1u);
    EXPECT_THAT(faults.texts[0], testing::HasSubstr("cart lookup"));
    EXPECT_THAT(faults.texts[0], testing::HasSubstr("not connected"));
}
