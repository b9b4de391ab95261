/*
 * Runs the renaming of audio files in a library folder against real files in a temporary
 * directory, with tags, lengths, clock and event log faked. A file name holds the whole cart
 * entry, ten pieces separated by "+" (cart, title, text, intro, extro, type, start date, kill
 * date, flag, runtime) and then the extension. Most tests put a file in the folder, tell the
 * inspector what it would read from it, process the file, and compare the entry, the disk and the
 * log. What the inspector is told must be keyed by the file's name and set before the processing
 * call. Automatic numbers and log entries build up within one rig, so the order of calls in a test
 * matters.
 */
#include "main/library/AudioFileNaming.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A library scan that is, or is not, loading the whole directory.
struct FixedLoadState final : kestrane::library::DirectoryLoadState {
    explicit FixedLoadState(bool on) : running(on) {}
    bool directoryLoadRunning() const override { return running; }
    bool running;
};

namespace fs = std::filesystem;
using kestrane::library::AudioFileNaming;
using kestrane::library::AudioFileProbe;
using kestrane::library::AutoCartNumberTable;
using kestrane::library::DeletedFilesMover;
using kestrane::library::Directory;
using kestrane::library::DirectoryInfo;

// Tags and lengths by file name; every question about a file is counted.
class FakeInspector final : public AudioFileProbe {
public:
    // These maps are keyed by the bare file name, not the path, so a file stops matching its data
    // once it has been renamed. A test that processes the renamed file again relies on this.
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
    // Answers from the same map as id3v1, so an entry with an empty title still counts as a tag,
    // and the question is counted like the others.
    bool hasId3v1Tag(const fs::path& p) override { return find(id3, p).has_value(); }
    common::VelmoraAudioRecord rawFileRecord(const fs::path& p) override {
        return find(records, p).value_or(common::VelmoraAudioRecord{});
    }

private:
    // Behind all the probe's answers, which is what makes the counts in asked complete: a new
    // question must go through here too, or the tests that expect asked to be empty would prove
    // nothing.
    template <class T> std::optional<T> find(const std::map<std::string, T>& m, const fs::path& p) {
        const std::string name = p.filename().string();
        // Counted before the lookup, so a question that finds no data still shows that the file
        // would have been opened.
        ++asked[name];
        const auto it = m.find(name);
        if (it == m.end())
            return std::nullopt;
        return it->second;
    }
};

// The naming over a library folder in a temporary data root, an empty directory and no
// automatic number taken, on a simulated clock.
struct NamingRig {
    // The fixed time shows up in a result: a file without an artist gets 03_05_2024 14_07_09 as
    // its text. Changing the clock here changes that expected name.
    NamingRig()
        : library(root.dataRoot() / "Library"), mover(root.dataRoot(), log), directory(20),
          clock(platform::SimulatedClock::localDateTime(2024, 3, 5, 14, 7, 9)),
          naming(directory, numbers, used, mover, inspector, clock, log) {
        fs::create_directories(library);
        numbers.rebuild({});
    }

    // The bytes are not audio and need not be, since lengths and tags come from the inspector.
    // They matter only where a test compares file contents afterwards.
    fs::path add(const std::string& name, const std::string& bytes = "audio") {
        testsupport::TempDataRoot::writeFile(library / name, bytes);
        return library / name;
    }
    DirectoryInfo process(const std::string& name) {
        return naming.ProcessAudioFileForDirectory(library / name);
    }
    // Lists the library folder only, so a file that was moved to the deleted files drops out of
    // the result.
    std::vector<std::string> namesOnDisk() const { return platform::listRegularFiles(library); }

    // Members are built in the order they stand here, whatever the initialiser list says. The
    // library path and the mover read root, and naming is given nearly all the others, so root has
    // to stay first and naming last; naming is then also destroyed first.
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

// Each test gets a rig of its own, so no file, log entry or taken number carries over. Protected
// inheritance is enough, because TEST_F derives the test body's class from this one.
class AudioFileNamingTest : public ::testing::Test, protected NamingRig {};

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
    // Dates are kept in the entry as day serials, with 12/31/1899 as day 1: 01_15_2024 is 45306,
    // and 12_31_2099 is 73050.
    EXPECT_EQ(e.StartDate, "45306");
    EXPECT_EQ(e.KillDate, "73050");
    EXPECT_EQ(e.Flag, "0");
    EXPECT_EQ(e.Runtime, "03:25.4");
    // A valid runtime in the name, 03_25_4, makes measuring needless, and a full coded name keeps
    // its tags unread. This is what lets a scan pass over finished files without opening them.
    EXPECT_TRUE(inspector.asked.empty());
    EXPECT_TRUE(fs::exists(library / name));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(AudioFileNamingTest, UncodedNameWithoutTagsGetsDefaultsAndItsCodedName) {
    add("My Song.wav");
    // 205,400 ms is 3 minutes (180,000) and 25.4 seconds, written 03:25.4 in the entry and 03_25_4
    // in the file name.
    inspector.lengths["My Song.wav"] = 205'400;
    const DirectoryInfo e = process("My Song.wav");
    // A name without "+" becomes the cart as a whole when it fits in eight characters; "My Song"
    // has seven, so no automatic number is taken. The other pieces are filled with defaults.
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
    // Renaming has to settle after one pass: if the coded name were read back differently, each
    // scan could rename the file again.
    EXPECT_EQ(naming.ProcessAudioFileForDirectory(library / coded), e);
    EXPECT_TRUE(inspector.asked.empty());
}

TEST_F(AudioFileNamingTest, Id3TaggedFileGetsTagTextsAnAutomaticNumberAndMusicType) {
    add("Some Song.MP3");
    add("Other Song.wav");
    inspector.lengths["Some Song.MP3"] = 180'000;
    inspector.lengths["Other Song.wav"] = 61'000;
    // The texts test both trimming and replacing: the outer space and tab go, while ":", "/" and
    // "+" become "_". A "+" left in a text would split the name into one piece too many at the
    // next scan.
    inspector.id3["Some Song.MP3"] = {"Love: Song ", " AC/DC + Friends\t"};
    // Both file names are longer than eight characters and so need an automatic number. With 90000
    // in the directory, the first free one is 90001.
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
    // The two sources overlap on purpose. The chunk, read later, replaces the title, artist and
    // dates given here, while intro and extro stay because a chunk carries neither. The invalid
    // kill date never reaches the entry.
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
    // The "M" stands where the text belongs. It is taken as the type and the text falls back to
    // its default. At 100 seconds the file is too short to be typed as music by its length, so the
    // letter alone decides.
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
    // One value inside the 30-second window, one just above it and one on the upper edge of the
    // 60-second window: 29.4 becomes 30.0, 31.2 is kept, and 62.3 still becomes 60 seconds,
    // written 01:00.0.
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
    // The entry keeps the path the file had before the move, so a caller cannot take a filled Path
    // as proof that the file is still there. An empty Cart marks the entry as no cart.
    EXPECT_EQ(e.Path.str(), (library / "notes.Txt").string());
    EXPECT_TRUE(e.Cart.empty());
    EXPECT_FALSE(fs::exists(library / "notes.Txt"));
    EXPECT_TRUE(fs::exists(mover.folder() / "notes.Txt"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "F");
    EXPECT_EQ(log.entries[0].code, "MOVEFILE");
    // The extension is upper-cased for the reason only; the file's own name keeps its spelling in
    // the log and in the folder.
    EXPECT_EQ(log.entries[0].title, "Bad ext2= .TXT: notes.Txt");
    EXPECT_EQ(log.entries[0].message,
              "Moved the file notes.Txt to the Deleted files folder (Bad ext2= .TXT)");
    // The mover's reason text is empty again after the move, so it cannot turn up in the log entry
    // of a later one.
    EXPECT_TRUE(mover.moveReasonText.empty());
    // The extension is judged before anything is asked about the file.
    EXPECT_TRUE(inspector.asked.empty());
}

TEST_F(AudioFileNamingTest, UnmeasurableAudioGoesToDeletedFilesUnlessItsNameCarriesTheRuntime) {
    add("Broken.wav", "not audio");
    // Without an entry in lengths the file counts as unmeasurable. The result is wholly blank
    // here, unlike that for a file of another type, which keeps its path.
    EXPECT_TRUE(process("Broken.wav").blank());
    EXPECT_TRUE(fs::exists(mover.folder() / "Broken.wav"));
    EXPECT_EQ(log.entries.at(0).title, "Bad file: Broken.wav");

    const std::string named = "55+Title+Art+00.0+00.0+X+12_31_2000+12_31_2099+0+01_00_0+.wav";
    add(named, "not audio");
    // The same unreadable content stays in the library, because a runtime in the name means the
    // length is never asked for.
    EXPECT_EQ(process(named).Runtime, "01:00.0");
    EXPECT_TRUE(fs::exists(library / named));
}

TEST_F(AudioFileNamingTest, RenameClashLeavesBothFilesIntact) {
    // Must be exactly the name that Clash.wav would get with the defaults and its 10,000 ms,
    // otherwise the rename has nothing to collide with.
    const std::string coded = "Clash+title+text+00.0+00.0+X+12_31_2000+12_31_2099+0+00_10_0+.wav";
    add(coded, "the cart already on air");
    add("Clash.wav", "a new recording");
    inspector.lengths["Clash.wav"] = 10'000;
    const DirectoryInfo e = process("Clash.wav");
    // After a failed rename the entry is still filled in, but its path stays the old one, where
    // the new recording really is.
    EXPECT_EQ(e.Path.str(), (library / "Clash.wav").string());
    EXPECT_EQ(e.Cart, "Clash");
    EXPECT_EQ(*platform::readFile(library / coded), "the cart already on air");
    EXPECT_EQ(*platform::readFile(library / "Clash.wav"), "a new recording");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Could not rename: Clash.wav");
}

TEST_F(AudioFileNamingTest, FileIsLeftOutWhenNoAutomaticNumberIsLeft) {
    std::vector<std::string> names;
    // Takes all 10,000 automatic numbers, 90000 to 99999.
    for (int n = 90000; n <= 99999; ++n)
        names.push_back(std::to_string(n) + "+x.wav");
    numbers.rebuild(names);
    // A running load makes the number come from the table just filled. Without it the directory
    // would be asked, which is empty and would still offer a number.
    FixedLoadState loading{true};
    naming.attachLoadState(loading);
    add("A long file name.wav");
    inspector.lengths["A long file name.wav"] = 10'000;
    // The name is too long to be a cart itself, so the file cannot be entered. It stays in the
    // library under its own name instead of going to the deleted files, as nothing is wrong with
    // the audio.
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

// What the naming made of one file: the name the file now has and the entry's fields,
// "|"-separated in the order of the coded name.
std::string namedAs(const DirectoryInfo& e) {
    // Joining all fields into one string lets a single comparison cover the entry, and a failure
    // prints name and fields side by side.
    return fs::path(e.Path.str()).filename().string() + " = " + e.Cart.str() + "|" + e.Title.str() +
           "|" + e.Text.str() + "|" + e.Intro.str() + "|" + e.Extro.str() + "|" + e.Type.str() +
           "|" + e.StartDate.str() + "|" + e.KillDate.str() + "|" + e.Flag.str() + "|" +
           e.Runtime.str();
}

// A plain TEST without the fixture, because each row builds its own rig; with a shared one, files
// and taken numbers of earlier rows would change the later results.
TEST(AudioFileNamingRules, EachPieceOfANameIsCheckedOrFilledAndTheFileTakesItsCodedName) {
    using TitleArtist = AudioFileProbe::TitleArtist;
    // Rows are filled by position, so the order of the members is fixed by the table. The last
    // four have defaults so that most rows can end after the result.
    struct Case {
        std::string name;
        std::optional<std::int64_t> ms; // the measured length; nullopt: not measured
        std::string result;             // namedAs() of the entry
        bool loadRunning = false;
        std::optional<TitleArtist> id3 = {};
        std::optional<AudioFileProbe::CartChunkData> chunk = {};
        std::optional<TitleArtist> vault = {};
    };
    // The default dates as a file name spells them, with the "+" on both sides and the flag; the
    // next constant holds the same values as the entry does, in day serials.
    const std::string dates = "+12_31_2000+12_31_2099+0+";
    const std::string defaults = "|36891|73050|0|";
    // The row of umlauts has eight characters but sixteen bytes in UTF-8, and is kept as a cart:
    // the limit counts characters. Title and text are cut at 26 and 35. In the Vault row the ID3
    // tag has an artist but no title, so the search goes on to the chunk and then the vault. The
    // literal with the control character is split after \x01, because a following "c" would
    // otherwise be read as another hex digit of the escape.
    const std::vector<Case> cases = {
        // The cart number: none or one of more than eight characters takes an automatic one,
        // from the directory, or during a library load from the table built for it.
        {"+Song+Singer.wav", 100'000,
         "90001+Song+Singer+00.0+00.0+X" + dates + "01_40_0+.wav = 90001|Song|Singer|00.0|00.0|X" +
             defaults + "01:40.0"},
        {"+Song+Singer.wav", 100'000,
         "90000+Song+Singer+00.0+00.0+X" + dates + "01_40_0+.wav = 90000|Song|Singer|00.0|00.0|X" +
             defaults + "01:40.0",
         true},
        {"123456789+Song.wav", 10'000,
         "90001+Song+text+00.0+00.0+X" + dates + "00_10_0+.wav = 90001|Song|text|00.0|00.0|X" +
             defaults + "00:10.0"},
        {"ÄÖÜäöüßé+Song.wav", 10'000,
         "ÄÖÜäöüßé+Song+text+00.0+00.0+X" + dates +
             "00_10_0+.wav = ÄÖÜäöüßé|Song|text|00.0|00.0|X" + defaults + "00:10.0"},
        // Title and text cut to their widths, a type piece to its first letter.
        {"77+ABCDEFGHIJKLMNOPQRSTUVWXYZ0123+abcdefghijklmnopqrstuvwxyz0123456789XY+01.0+02.0+Music"
         ".wav",
         10'000,
         "77+ABCDEFGHIJKLMNOPQRSTUVWXYZ+abcdefghijklmnopqrstuvwxyz012345678+01.0+02.0+M" + dates +
             "00_10_0+.wav = 77|ABCDEFGHIJKLMNOPQRSTUVWXYZ|abcdefghijklmnopqrstuvwxyz012345678|01."
             "0|02.0|M" +
             defaults + "00:10.0"},
        // A one-letter title or text is a type letter; a type piece still wins.
        {"88+N+Artist+00.0+00.0+W.wav", 10'000,
         "88+title+Artist+00.0+00.0+W" + dates + "00_10_0+.wav = 88|title|Artist|00.0|00.0|W" +
             defaults + "00:10.0"},
        {"89+Song+O.wav", 10'000,
         "89+Song+text+00.0+00.0+O" + dates + "00_10_0+.wav = 89|Song|text|00.0|00.0|O" + defaults +
             "00:10.0"},
        // Spots: exactly 30 or 60 seconds from 28.9 to 31.1 and from 57.7 to 62.3 seconds, and
        // neither intro nor extro.
        {"S1+Ad+Client+01.0+02.0+S.wav", 28'800,
         "S1+Ad+Client+00.0+00.0+S" + dates + "00_28_8+.wav = S1|Ad|Client|00.0|00.0|S" + defaults +
             "00:28.8"},
        {"S2+Ad+Client+01.0+02.0+S.wav", 28'900,
         "S2+Ad+Client+00.0+00.0+S" + dates + "00_30_0+.wav = S2|Ad|Client|00.0|00.0|S" + defaults +
             "00:30.0"},
        {"S3+Ad+Client+01.0+02.0+S.wav", 31'100,
         "S3+Ad+Client+00.0+00.0+S" + dates + "00_30_0+.wav = S3|Ad|Client|00.0|00.0|S" + defaults +
             "00:30.0"},
        {"S4+Ad+Client+01.0+02.0+S.wav", 57'600,
         "S4+Ad+Client+00.0+00.0+S" + dates + "00_57_6+.wav = S4|Ad|Client|00.0|00.0|S" + defaults +
             "00:57.6"},
        {"S5+Ad+Client+01.0+02.0+S.wav", 57'700,
         "S5+Ad+Client+00.0+00.0+S" + dates + "01_00_0+.wav = S5|Ad|Client|00.0|00.0|S" + defaults +
             "01:00.0"},
        {"S6+Ad+Client+01.0+02.0+S.wav", 62'400,
         "S6+Ad+Client+00.0+00.0+S" + dates + "01_02_4+.wav = S6|Ad|Client|00.0|00.0|S" + defaults +
             "01:02.4"},
        // Untyped audio with a tag title is music from two minutes on.
        {"Short.wav", 120'000,
         "Short+Tag Title+Tag Artist+00.0+00.0+X" + dates +
             "02_00_0+.wav = Short|Tag Title|Tag Artist|00.0|00.0|X" + defaults + "02:00.0",
         false, TitleArtist{"Tag Title", "Tag Artist"}},
        {"Long.wav", 120'100,
         "Long+Tag Title+Tag Artist+00.0+00.0+M" + dates +
             "02_00_1+.wav = Long|Tag Title|Tag Artist|00.0|00.0|M" + defaults + "02:00.1",
         false, TitleArtist{"Tag Title", "Tag Artist"}},
        // Without an ID3 title the other tags are read in turn; the last one found wins.
        {"Vault.wav", 60'000,
         "Vault+Vault Title+Vault_Artist+00.0+00.0+X" + dates +
             "01_00_0+.wav = Vault|Vault Title|Vault_Artist|00.0|00.0|X" + defaults + "01:00.0",
         false, TitleArtist{"", "Id3 Artist"},
         AudioFileProbe::CartChunkData{"C", "C", "SPT", "", ""},
         TitleArtist{"Vault Title", "Vault+Artist"}},
        {"Chunk.wav", 60'000,
         "Chunk+C Title+C_Artist+00.0+00.0+X+01_02_2024+12_31_2030+0+01_00_0+.wav = Chunk|C "
         "Title|C_Artist|00.0|00.0|X|45293|47848|0|01:00.0",
         false, std::nullopt,
         AudioFileProbe::CartChunkData{"C Title", "C/Artist", "SPT", "01/02/2024", "12/31/2030"}},
        // A coded name: a runtime piece that is none is measured, the flag is kept, a date
        // as written when it is one.
        {"56+Tune+Band+00.0+00.0+X+12_31_2000+12_31_2099+0+3m25s+.wav", 205'400,
         "56+Tune+Band+00.0+00.0+X" + dates + "03_25_4+.wav = 56|Tune|Band|00.0|00.0|X" + defaults +
             "03:25.4"},
        {"57+Tune+Band+00.0+00.0+X+12_31_2000+12_31_2099+7+00_10_0+.wav", std::nullopt,
         "57+Tune+Band+00.0+00.0+X+12_31_2000+12_31_2099+7+00_10_0+.wav = "
         "57|Tune|Band|00.0|00.0|X|36891|"
         "73050|7|00:10.0"},
        {"59+Tune+Band+00.0+00.0+X+12_31_2000+12_31_2099+a:b+00_10_0+.wav", std::nullopt,
         "59+Tune+Band+00.0+00.0+X+12_31_2000+12_31_2099+a_b+00_10_0+.wav = "
         "59|Tune|Band|00.0|00.0|X|36891|"
         "73050|a_b|00:10.0"},
        {"58+Tune+Band+00.0+00.0+X+1_5_2024+13_01_2030+0+00_10_0+.wav", std::nullopt,
         "58+Tune+Band+00.0+00.0+X+1_5_2024+12_31_2099+0+00_10_0+.wav = "
         "58|Tune|Band|00.0|00.0|X|45296|73050|"
         "0|00:10.0"},
        // What may not stand in a file name, control characters included, becomes "_".
        {"Ab\x01"
         "c+Ti:tle?+Te*xt.wav",
         10'000,
         "Ab_c+Ti_tle_+Te_xt+00.0+00.0+X" + dates +
             "00_10_0+.wav = Ab_c|Ti_tle_|Te_xt|00.0|00.0|X" + defaults + "00:10.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamingRig rig;
        // The directory and the table know different numbers, so the result shows which was asked:
        // the directory has 90000 and yields 90001, the table has 90001 and yields 90000.
        rig.directory[1].Cart = "90000";
        rig.numbers.rebuild({"90001+Taken.wav"});
        FixedLoadState loading{c.loadRunning};
        rig.naming.attachLoadState(loading);
        rig.add(c.name);
        // A row without a length leaves the map empty, which means "cannot be measured" and not a
        // length of zero. Such a row passes only if its name supplies the runtime.
        if (c.ms)
            rig.inspector.lengths[c.name] = *c.ms;
        if (c.id3)
            rig.inspector.id3[c.name] = *c.id3;
        if (c.chunk)
            rig.inspector.chunks[c.name] = *c.chunk;
        if (c.vault)
            rig.inspector.vault[c.name] = *c.vault;

        const DirectoryInfo e = rig.process(c.name);

        EXPECT_EQ(namedAs(e), c.result);
        EXPECT_TRUE(fs::exists(e.Path.str()));
        // Exactly one file may remain, under the entry's name, so a copy left beside the original
        // would fail. Building the string from the path relies on native paths being char strings,
        // as on POSIX systems.
        EXPECT_EQ(rig.namesOnDisk(), std::vector<std::string>{fs::path(e.Path.str()).filename()});
        // None of the rows may end in a move, a clash or a missing number, since each of those
        // writes a log entry.
        EXPECT_TRUE(rig.log.entries.empty());
        // Works both ways: a row with a length must have been asked about, and a row without one
        // must not have been asked about at all, for tags either.
        EXPECT_EQ(rig.inspector.asked.count(c.name) > 0, c.ms.has_value()) << "measured";
    }
}

TEST_F(AudioFileNamingTest, AutoRenameReadsAShortName) {
    // The letter before the digits is the type and the rest the cart, so "M1234" gives M and 1234.
    // Intro and extro, missing in the name, become 02.0 and 05.0 here, where processing for the
    // directory fills in 00.0.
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
    // An automatic number is entered as used even though the file takes its cart from its name.
    EXPECT_EQ(used.list(), std::vector<std::string>{"90000"});
}

TEST_F(AudioFileNamingTest, AutoRenameTakesTagTextsAndFillsWhatIsMissing) {
    add("Some Song.mp3");
    inspector.lengths["Some Song.mp3"] = 180'000;
    inspector.id3["Some Song.mp3"] = {"Tag Title", "Tag/Artist"};
    common::VelmoraAudioRecord tagged;
    tagged.set(common::VelmoraField::Title, "Tag Title");
    // Deliberately longer than the ID3 artist, so the expected "Tag_Artist _ Band" can only have
    // come from the raw file record.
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
    // Unlike in directory processing, a short plain name becomes the upper-cased title and not the
    // cart. The number is 90001 because the first renaming in this test took 90000. The 29.5
    // seconds are rounded although the type is X and not S.
    const DirectoryInfo j = naming.AutoNameNewAudioFile(library / "jingle.wav");
    EXPECT_EQ(fs::path(j.Path.str()).filename(),
              "90001+JINGLE+03_05_2024 14_07_09+00.0+00.0+X+12_31_2000+12_31_2099+0+00_30_0+.wav");
    EXPECT_EQ(j.Runtime, "00:30.0");

    add("readme.txt");
    const DirectoryInfo t = naming.AutoNameNewAudioFile(library / "readme.txt");
    // A file of another type is reported through the title, name and extension joined by ">", with
    // an empty path. It stays where it is, whereas directory processing would move it to the
    // deleted files.
    EXPECT_EQ(t.Title, "readme.txt>.txt");
    EXPECT_TRUE(t.Path.empty());
    EXPECT_TRUE(fs::exists(library / "readme.txt"));
}

TEST(VelmoraRecordToEntryTest, TakesTheRecordsFieldsAndKeepsDefaultsForMalformedOnes) {
    using F = common::VelmoraField;
    common::VelmoraAudioRecord r;
    r.set(F::CartNo, "4711");
    // The title is cut after 26 characters, which here falls right behind "twenty".
    r.set(F::Title, "A title longer than twenty-six characters");
    r.set(F::Artist, "Artist[12]");
    r.set(F::PlayLength, "03_25_4");
    r.set(F::IntroVoice, "05.2");
    r.set(F::Eom, "03.0");
    r.set(F::Type, "MX");
    r.set(F::StartDate, "01_15_2024");
    // February 30 does not exist, so the kill date falls back to 12/31/2099, serial 73050, while
    // the valid start date beside it is kept.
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
    // An empty record still gives a usable entry: a zero runtime in the normal format and the
    // default start date, 12/31/2000.
    const DirectoryInfo blank = kestrane::library::VelmoraaudiorecordToDirInfo("/lib/y.wav", {});
    EXPECT_EQ(blank.Runtime, "00:00.0");
    EXPECT_EQ(blank.StartDate, "36891");
}

} // namespace
