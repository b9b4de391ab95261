#include "main/library/AudioFileNaming.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using kestrane::library::AudioFileProbe;
using kestrane::library::AudioFileNaming;
using kestrane::library::AutoCartNumberTable;
using kestrane::library::DeletedFilesMover;
using kestrane::library::Directory;
using kestrane::library::DirectoryInfo;

// Tags and lengths by file name; every question about a file is counted.
class FakeInspector final : public AudioFileProbe {
public:
    std::map<std::string, std::int64_t> lengths; // missing: cannot be measured
    std::map<std::string, TitleArtist> id3;
    std::map<std::string, BsiData> bsiData;
    std::map<std::string, CartChunkData> chunks;
    std::map<std::string, TitleArtist> vault;
    std::map<std::string, common::VelmoraAudioRecord> records;
    std::map<std::string, int> asked;

    std::optional<std::int64_t> lengthMs(const fs::path& p) override { return find(lengths, p); }
    std::optional<TitleArtist> id3v1(const fs::path& p) override { return find(id3, p); }
    std::optional<BsiData> bsi(const fs::path& p) override { return find(bsiData, p); }
    std::optional<CartChunkData> cartChunk(const fs::path& p) override { return find(chunks, p); }
    std::optional<TitleArtist> audioVault(const fs::path& p) override { return find(vault, p); }
    bool hasId3v1Tag(const fs::path& p) override { return find(id3, p).has_value(); }
    common::VelmoraAudioRecord rawFileRecord(const fs::path& p) override {
        return find(records, p).value_or(common::VelmoraAudioRecord{});
    }

private:
    template <class T> std::optional<T> find(const std::map<std::string, T>& m, const fs::path& p) {
        const std::string name = p.filename().string();
        ++asked[name];
        const auto it = m.find(name);
        if (it == m.end())
            return std::nullopt;
        return it->second;
    }
};

class AudioFileNamingTest : public ::testing::Test {
protected:
    AudioFileNamingTest()
        : library(root.dataRoot() / "Library"), mover(root.dataRoot(), log), directory(20),
          clock(platform::SimulatedClock::localDateTime(2024, 3, 5, 14, 7, 9)),
          naming(directory, numbers, used, mover, inspector, clock, log) {
        fs::create_directories(library);
        numbers.rebuild({});
    }

    fs::path add(const std::string& name, const std::string& bytes = "audio") {
        testsupport::TempDataRoot::writeFile(library / name, bytes);
        return library / name;
    }
    DirectoryInfo process(const std::string& name) {
        return naming.ProcessAudioFileForDirectory(library / name);
    }

    testsupport::TempDataRoot root;
    fs::path library;
    testsupport::RecordingEventLog log;
    DeletedFilesMover mover;
    Directory directory;
    AutoCartNumberTable numbers;
    kestrane::library::UsedCartNumbers used;
    FakeInspector inspector;
    platform::SimulatedClock clock;
    AudioFileNaming naming;
};

TEST_F(AudioFileNamingTest, CodedNameIsTakenAsItStandsWithoutOpeningTheFile) {
    const std::string name =
        "12345+My Title+Some Artist[125]+05.2+03.0+M+01_15_2024+12_31_2099+0+03_25_4+.wav";
    add(name);
    const DirectoryInfo e = process(name);
    EXPECT_EQ(e.Path.str(), (library / name).string());
    EXPECT_EQ(e.Cart, "12345");
    EXPECT_EQ(e.Title, "My Title");
    EXPECT_EQ(e.Text, "Some Artist[125]");
    EXPECT_EQ(e.Intro, "05.2");
    EXPECT_EQ(e.Extro, "03.0");
    EXPECT_EQ(e.Type, "M");
    EXPECT_EQ(e.StartDate, "45306");
    EXPECT_EQ(e.KillDate, "73050");
    EXPECT_EQ(e.Flag, "0");
    EXPECT_EQ(e.Runtime, "03:25.4");
    EXPECT_TRUE(inspector.asked.empty());
    EXPECT_TRUE(fs::exists(library / name));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(AudioFileNamingTest, UncodedNameWithoutTagsGetsDefaultsAndItsCodedName) {
    add("My Song.wav");
    inspector.lengths["My Song.wav"] = 205'400;
    const DirectoryInfo e = process("My Song.wav");
    const std::string coded = "My Song+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+03_25_4+.wav";
    EXPECT_EQ(e.Path.str(), (library / coded).string());
    EXPECT_EQ(e.Cart, "My Song");
    EXPECT_EQ(e.Title, "title");
    EXPECT_EQ(e.Text, "text");
    EXPECT_EQ(e.Type, "X");
    EXPECT_EQ(e.StartDate, "36891");
    EXPECT_EQ(e.KillDate, "73050");
    EXPECT_EQ(e.Runtime, "03:25.4");
    EXPECT_TRUE(fs::exists(library / coded));
    EXPECT_FALSE(fs::exists(library / "My Song.wav"));
    // The coded name gives the same entry at the next scan, without opening the file.
    inspector.asked.clear();
    EXPECT_EQ(naming.ProcessAudioFileForDirectory(library / coded), e);
    EXPECT_TRUE(inspector.asked.empty());
}

TEST_F(AudioFileNamingTest, Id3TaggedFileGetsTagTextsAnAutomaticNumberAndMusicType) {
    add("Some Song.MP3");
    add("Other Song.wav");
    inspector.lengths["Some Song.MP3"] = 180'000;
    inspector.lengths["Other Song.wav"] = 61'000;
    inspector.id3["Some Song.MP3"] = {"Love: Song ", " AC/DC + Friends\t"};
    directory[1].Cart = "90000";
    const DirectoryInfo e = process("Some Song.MP3");
    const std::string coded =
        "90001+Love_ Song+AC_DC _ Friends+00.0+00.0+M+12_31_2000+12_31_2099+0+03_00_0+.MP3";
    EXPECT_EQ(e.Path.str(), (library / coded).string());
    EXPECT_EQ(e.Cart, "90001");
    EXPECT_EQ(e.Title, "Love_ Song");
    EXPECT_EQ(e.Text, "AC_DC _ Friends");
    EXPECT_EQ(e.Type, "M");
    EXPECT_TRUE(fs::exists(library / coded));
    // An ID3 title ends the tag search.
    EXPECT_EQ(inspector.asked["Some Song.MP3"], 2); // ID3v1 and the length
    // The directory has not learnt of 90001 yet: the next file gets 90002, short and untagged
    // audio stays untyped.
    const DirectoryInfo other = process("Other Song.wav");
    EXPECT_EQ(other.Cart, "90002");
    EXPECT_EQ(other.Type, "X");
    EXPECT_EQ(other.Runtime, "01:01.0");
}

TEST_F(AudioFileNamingTest, OtherSystemsTagsFillTheGapsInTurn) {
    add("Broadcast.wav");
    inspector.lengths["Broadcast.wav"] = 200'000;
    inspector.bsiData["Broadcast.wav"] = {"BSI title", "BSI artist", "04.5",
                                          "02.0",      "3/1/2024",   "not a date"};
    inspector.chunks["Broadcast.wav"] = {"Chunk title", "Chunk artist", "MUS", "02/01/2024",
                                         "12/31/2030"};
    const DirectoryInfo e = process("Broadcast.wav");
    EXPECT_EQ(e.Title, "Chunk title");
    EXPECT_EQ(e.Text, "Chunk artist");
    EXPECT_EQ(e.Type, "M");
    EXPECT_EQ(e.Intro, "04.5");
    EXPECT_EQ(e.Extro, "02.0");
    EXPECT_EQ(e.StartDate, "45323"); // 02/01/2024
    EXPECT_EQ(e.KillDate, "47848");  // 12/31/2030
    EXPECT_EQ(fs::path(e.Path.str()).filename(),
              "90000+Chunk title+Chunk artist+04.5+02.0+M+02_01_2024+12_31_2030+0+03_20_0+.wav");
}

TEST_F(AudioFileNamingTest, TypeLetterInTheWrongPlaceAndSpotLengths) {
    add("1234+Song+M+.wav");
    inspector.lengths["1234+Song+M+.wav"] = 100'000;
    const DirectoryInfo m = process("1234+Song+M+.wav");
    EXPECT_EQ(m.Type, "M");
    EXPECT_EQ(m.Text, "text");

    struct Spot {
        std::string name;
        std::int64_t ms;
        std::string runtime;
    };
    for (const Spot& s : {Spot{"2001+Ad+Client+S+.wav", 29'400, "00:30.0"},
                          Spot{"2002+Ad+Client+S+.wav", 31'200, "00:31.2"},
                          Spot{"2003+Ad+Client+S+.wav", 62'300, "01:00.0"}}) {
        add(s.name);
        inspector.lengths[s.name] = s.ms;
        const DirectoryInfo e = process(s.name);
        EXPECT_EQ(e.Type, "S");
        EXPECT_EQ(e.Runtime.str(), s.runtime) << s.name;
        EXPECT_EQ(e.Intro, "00.0");
    }
    EXPECT_TRUE(
        fs::exists(library / "2001+Ad+Client+00.0+00.0+S+12_31_2000+12_31_2099+0+00_30_0+.wav"));
}

TEST_F(AudioFileNamingTest, FileOfAnotherTypeGoesToDeletedFiles) {
    add("notes.Txt", "hello");
    const DirectoryInfo e = process("notes.Txt");
    EXPECT_EQ(e.Path.str(), (library / "notes.Txt").string());
    EXPECT_TRUE(e.Cart.empty());
    EXPECT_FALSE(fs::exists(library / "notes.Txt"));
    EXPECT_TRUE(fs::exists(mover.folder() / "notes.Txt"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "F");
    EXPECT_EQ(log.entries[0].code, "MOVEFILE");
    EXPECT_EQ(log.entries[0].title, "Bad ext2= .TXT: notes.Txt");
    EXPECT_EQ(log.entries[0].message, "Moved cart number:  to the Deleted files folder");
    EXPECT_TRUE(mover.moveReasonText.empty());
    EXPECT_TRUE(inspector.asked.empty());
}

TEST_F(AudioFileNamingTest, UnmeasurableAudioGoesToDeletedFilesUnlessItsNameCarriesTheRuntime) {
    add("Broken.wav", "not audio");
    EXPECT_TRUE(process("Broken.wav").blank());
    EXPECT_TRUE(fs::exists(mover.folder() / "Broken.wav"));
    EXPECT_EQ(log.entries.at(0).title, "Bad file: Broken.wav");

    const std::string named = "55+Title+Art+00.0+00.0+X+12_31_2000+12_31_2099+0+01_00_0+.wav";
    add(named, "not audio");
    EXPECT_EQ(process(named).Runtime, "01:00.0");
    EXPECT_TRUE(fs::exists(library / named));
}

TEST_F(AudioFileNamingTest, RenameClashLeavesBothFilesIntact) {
    const std::string coded = "Clash+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+00_10_0+.wav";
    add(coded, "the cart already on air");
    add("Clash.wav", "a new recording");
    inspector.lengths["Clash.wav"] = 10'000;
    const DirectoryInfo e = process("Clash.wav");
    EXPECT_EQ(e.Path.str(), (library / "Clash.wav").string());
    EXPECT_EQ(e.Cart, "Clash");
    EXPECT_EQ(*platform::readFile(library / coded), "the cart already on air");
    EXPECT_EQ(*platform::readFile(library / "Clash.wav"), "a new recording");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Could not rename: Clash.wav");
}

TEST_F(AudioFileNamingTest, FileIsLeftOutWhenNoAutomaticNumberIsLeft) {
    std::vector<std::string> names;
    for (int n = 90000; n <= 99999; ++n)
        names.push_back(std::to_string(n) + "+x.wav");
    numbers.rebuild(names);
    naming.directoryLoadRunning = [] { return true; };
    add("A long file name.wav");
    inspector.lengths["A long file name.wav"] = 10'000;
    EXPECT_TRUE(process("A long file name.wav").blank());
    EXPECT_TRUE(fs::exists(library / "A long file name.wav"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "No cart number: A long file name.wav");
}

TEST_F(AudioFileNamingTest, ShortNamesAndMalformedPiecesAreNormalised) {
    // Nine "+" with an hour runtime and a bad intro; no tags are read for a coded name.
    const std::string name = "77+Title+Art+5.2+03.0+O+2_30_2001+12_31_2099++00:03:25.4+.Wav";
    add(name);
    const DirectoryInfo e = process(name);
    EXPECT_EQ(e.Intro, "00.0");
    EXPECT_EQ(e.StartDate, "36891");
    EXPECT_EQ(e.Flag, "0");
    EXPECT_EQ(e.Runtime, "03:25.4");
    EXPECT_EQ(fs::path(e.Path.str()).filename(),
              "77+Title+Art+00.0+03.0+O+12_31_2000+12_31_2099+0+03_25_4+.Wav");
    EXPECT_TRUE(inspector.asked.empty());
}

TEST_F(AudioFileNamingTest, AutoRenameReadsAShortName) {
    add("M1234+LOVE SONG+ARTIST.WAV");
    inspector.lengths["M1234+LOVE SONG+ARTIST.WAV"] = 180'000;
    const DirectoryInfo e = naming.AutoNameNewAudioFile(library / "M1234+LOVE SONG+ARTIST.WAV");
    const std::string coded =
        "1234+LOVE SONG+ARTIST+02.0+05.0+M+12_31_2000+12_31_2099+0+03_00_0+.WAV";
    EXPECT_EQ(e.Path.str(), (library / coded).string());
    EXPECT_EQ(e.Cart, "1234");
    EXPECT_EQ(e.Title, "LOVE SONG");
    EXPECT_EQ(e.Text, "ARTIST");
    EXPECT_EQ(e.Type, "M");
    EXPECT_EQ(e.Intro, "02.0");
    EXPECT_EQ(e.Extro, "05.0");
    EXPECT_EQ(e.Runtime, "03:00.0");
    EXPECT_EQ(e.StartDate, "36891");
    EXPECT_TRUE(fs::exists(library / coded));
    EXPECT_EQ(used.list(), std::vector<std::string>{"90000"});
}

TEST_F(AudioFileNamingTest, AutoRenameTakesTagTextsAndFillsWhatIsMissing) {
    add("Some Song.mp3");
    inspector.lengths["Some Song.mp3"] = 180'000;
    inspector.id3["Some Song.mp3"] = {"Tag Title", "Tag/Artist"};
    common::VelmoraAudioRecord tagged;
    tagged.set(common::VelmoraField::Title, "Tag Title");
    tagged.set(common::VelmoraField::Artist, "Tag/Artist + Band");
    inspector.records["Some Song.mp3"] = tagged;
    const DirectoryInfo e = naming.AutoNameNewAudioFile(library / "Some Song.mp3");
    EXPECT_EQ(fs::path(e.Path.str()).filename(),
              "90000+Tag Title+Tag_Artist _ Band+02.0+05.0+M+12_31_2000+12_31_2099+0+03_00_0+.mp3");
    EXPECT_EQ(e.Text, "Tag_Artist _ Band");

    // No tags: the title from the name, the artist the time of the renaming, a spot length
    // rounded to 30 seconds without intro and extro.
    add("jingle.wav");
    inspector.lengths["jingle.wav"] = 29'500;
    const DirectoryInfo j = naming.AutoNameNewAudioFile(library / "jingle.wav");
    EXPECT_EQ(fs::path(j.Path.str()).filename(),
              "90001+JINGLE+03_05_2024 14_07_09+00.0+00.0+X+12_31_2000+12_31_2099+0+00_30_0+.wav");
    EXPECT_EQ(j.Runtime, "00:30.0");

    add("readme.txt");
    const DirectoryInfo t = naming.AutoNameNewAudioFile(library / "readme.txt");
    EXPECT_EQ(t.Title, "readme.txt>.txt");
    EXPECT_TRUE(t.Path.empty());
    EXPECT_TRUE(fs::exists(library / "readme.txt"));
}

TEST(VelmoraRecordToEntryTest, TakesTheRecordsFieldsAndKeepsDefaultsForMalformedOnes) {
    using F = common::VelmoraField;
    common::VelmoraAudioRecord r;
    r.set(F::CartNo, "4711");
    r.set(F::Title, "A title longer than twenty-six characters");
    r.set(F::Artist, "Artist[12]");
    r.set(F::PlayLength, "03_25_4");
    r.set(F::IntroVoice, "05.2");
    r.set(F::Eom, "03.0");
    r.set(F::Type, "MX");
    r.set(F::StartDate, "01_15_2024");
    r.set(F::StopDate, "02/30/2024");
    const DirectoryInfo e = kestrane::library::VelmoraaudiorecordToDirInfo("/lib/x.wav", r);
    EXPECT_EQ(e.Path, "/lib/x.wav");
    EXPECT_EQ(e.Cart, "4711");
    EXPECT_EQ(e.Title, "A title longer than twenty");
    EXPECT_EQ(e.Text, "Artist[12]");
    EXPECT_EQ(e.Runtime, "03:25.4");
    EXPECT_EQ(e.Type, "M");
    EXPECT_EQ(e.StartDate, "45306");
    EXPECT_EQ(e.KillDate, "73050");
    const DirectoryInfo blank = kestrane::library::VelmoraaudiorecordToDirInfo("/lib/y.wav", {});
    EXPECT_EQ(blank.Runtime, "00:00.0");
    EXPECT_EQ(blank.StartDate, "36891");
}

} // namespace
