/*
 * Runs the random song picker on real folders of generated files and checks which cart it returns,
 * or that it returns the blank record. The picker reaches the folder, the length measurement and
 * the random draws through objects the tests own, so a test changes the folder or the told lengths
 * between picks while the picker keeps its history of carts. Lengths are either measured from real
 * tone files or told per file name, and the song's fields come from the "+" parts of the name or
 * from a trailer tag at the file's end.
 */
#include "main/librarymanager/NextSong.h"

#include "common/VelmoraAudioRecord.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/VelmoraFooter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace kestrane;
using namespace kestrane::librarymanager;
using common::VelmoraField;
namespace fs = std::filesystem;

struct Folder : SongFolder {
    // Filled in by SetUp after the picker has been built on this object, so the picker has to get
    // the folder through libraryDir() when it picks, not at construction.
    fs::path dir;
    fs::path libraryDir() const override { return dir; }
};

// The measuring reader: the real one, or lengths given per file name; records what it opened.
struct MeasuringProbe : library::AudioFileProbe {
    library::TagReaderInspector real;
    // Once one length is told, a name without an entry counts as unmeasurable and is not measured
    // for real.
    std::map<std::string, std::int64_t> lengths; // empty: measure the audio
    std::vector<std::string> opened;

    std::optional<std::int64_t> lengthMs(const fs::path& path) override {
        // Noted before the lookup, so files whose measurement fails appear here too, in the order
        // they were tried.
        opened.push_back(path.filename().string());
        if (lengths.empty())
            return real.lengthMs(path);
        const auto it = lengths.find(path.filename().string());
        if (it == lengths.end())
            return std::nullopt;
        return it->second;
    }
    // These report no tags, so the fields the tests expect cannot have come from them.
    std::optional<TitleArtist> id3v1(const fs::path&) override { return std::nullopt; }
    std::optional<BsiData> bsi(const fs::path&) override { return std::nullopt; }
    std::optional<CartChunkData> cartChunk(const fs::path&) override { return std::nullopt; }
    std::optional<TitleArtist> audioVault(const fs::path&) override { return std::nullopt; }
    bool hasId3v1Tag(const fs::path&) override { return false; }
    common::VelmoraAudioRecord rawFileRecord(const fs::path&) override { return {}; }
};

// The expected figures come from these parts: 05.2 gives 52 tenths, 03.0 gives 30, and 03_10_4
// gives 3 * 600 + 10 * 10 + 4 = 1904.
std::string codedName(const std::string& cart) {
    return cart + "+Title " + cart + "+Artist+05.2+03.0+M+12_31_2000+12_31_2099+0+03_10_4+.wav";
}

struct PickFixture : ::testing::Test {
    testsupport::TempDataRoot temp;
    // Folder, probe and random must stay declared above the picker: members are built in this
    // order, and the picker's initializer uses all three.
    Folder folder;
    MeasuringProbe probe;
    library::RandomSource random{7};
    NextSongPicker picker{folder, probe, random};

    void SetUp() override {
        folder.dir = temp.path() / "library";
        fs::create_directories(folder.dir);
    }
    // A tiny file whose length the probe is told.
    void tinyFile(const std::string& name, std::int64_t ms, const std::string& tail = {}) {
        testsupport::writeBytes(folder.dir / name, std::string(8192, '\x80') + tail);
        // This entry also switches the probe from real measuring to told lengths.
        probe.lengths[name] = ms;
    }
    // Replaces the folder's contents but leaves the picker's history alone, which is what the
    // repeat tests depend on.
    void onlyFile(const std::string& name, std::int64_t ms = 200000) {
        for (const auto& e : fs::directory_iterator(folder.dir))
            fs::remove(e.path());
        probe.lengths.clear();
        tinyFile(name, ms);
    }
    static std::string footer(const std::string& cart, const std::string& intro,
                              const std::string& eom) {
        common::VelmoraAudioRecord r;
        r.set(VelmoraField::CartNo, cart);
        r.set(VelmoraField::Title, "Footer song with a rather long title here");
        r.set(VelmoraField::Artist, "Footer artist");
        r.set(VelmoraField::Type, "M");
        r.set(VelmoraField::IntroVoice, intro);
        r.set(VelmoraField::Eom, eom);
        r.set(VelmoraField::IntroMusic, "12.3");
        // No figure in the first place, so this time is expected to read as 0.
        r.set(VelmoraField::IntroAudio, "x1.0");
        r.set(VelmoraField::PlayLength, "03:20.5");
        r.set(VelmoraField::StartDate, "01_02_2020");
        r.set(VelmoraField::StopDate, "12_31_2099");
        return testsupport::velmoraFooter(r);
    }
};

TEST_F(PickFixture, MeasuredLengthMustExceedTwoAndAHalfMinutes) {
    // 8 kHz mono 8-bit: a millisecond is eight samples, so the lengths are exact.
    probe.lengths.clear();
    const auto write = [&](const std::string& cart, double seconds) {
        testsupport::writeToneWav(folder.dir / codedName(cart), {seconds, 8000, 1, 8, 440.0, 0.3});
    };
    // 150.0 s is exactly 150000 ms and is refused; one millisecond more passes. This file is still
    // in the folder at the second pick and must again not be taken.
    write("EXACT", 150.0);
    EXPECT_EQ(picker.GetNextSong(), BlankPlayDataRecord());
    write("LONGER", 150.001);
    const auto pick = picker.GetNextSong();
    EXPECT_EQ(pick.cart, "LONGER");
    EXPECT_EQ(pick.path, (folder.dir / codedName("LONGER")).string());
}

TEST_F(PickFixture, OneQualifyingFileIsPickedOnceThenBlank) {
    tinyFile(codedName("SONG1"), 200000);
    tinyFile(codedName("SHORT"), 150000);
    tinyFile("NoTag+only one plus.wav", 400000); // fewer than two "+", no trailer tag
    const auto first = picker.GetNextSong();
    EXPECT_EQ(first.cart, "SONG1");
    EXPECT_EQ(first.title, "Title SONG1");
    EXPECT_EQ(first.text, "Artist");
    EXPECT_EQ(first.type, "M");
    // Taken from the name, not from the probe, whose 200000 ms would be 2000 tenths.
    EXPECT_EQ(first.runTime, 1904);
    EXPECT_EQ(first.runTimeText, "03:10.4");
    EXPECT_EQ(first.inTimeToVoice, 52);
    EXPECT_EQ(first.endOfMessage, 30);
    EXPECT_EQ(first.killDate, "12_31_2099");
    EXPECT_EQ(picker.history()[0], "SONG1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(picker.GetNextSong(), BlankPlayDataRecord());
}

TEST_F(PickFixture, ATwentyFirstPickAgoMayReturnATwentiethMayNot) {
    onlyFile(codedName("GOLD"));
    ASSERT_EQ(picker.GetNextSong().cart, "GOLD");
    // GOLD and these 19 make 20 picks. The asserts stop the test at a failed pick, since the
    // counts below need each one to have succeeded.
    for (int i = 1; i <= 19; ++i) {
        onlyFile(codedName("OTHER" + std::to_string(i)));
        ASSERT_EQ(picker.GetNextSong().cart, "OTHER" + std::to_string(i));
    }
    onlyFile(codedName("GOLD")); // 20 picks ago
    EXPECT_EQ(picker.GetNextSong(), BlankPlayDataRecord());
    onlyFile(codedName("OTHER20"));
    ASSERT_EQ(picker.GetNextSong().cart, "OTHER20");
    onlyFile(codedName("GOLD")); // 21 picks ago
    EXPECT_EQ(picker.GetNextSong().cart, "GOLD");
}

TEST_F(PickFixture, TrailerTagTimesAndCaseSensitiveCarts) {
    // No "+" in the names: only the trailer tags make these songs.
    onlyFile("plain.wav");
    // Writes the same name again, now with the tag after the filler bytes.
    tinyFile("plain.wav", 200000, footer("ab12", "5.0 ", "07.5"));
    const auto pick = picker.GetNextSong();
    EXPECT_EQ(pick.cart, "ab12    "); // the tag's field as stored, blanks and all
    EXPECT_EQ(pick.inTimeToVoice, 0); // "5.0 ": no figure where the point should be
    EXPECT_EQ(pick.intro, "5.0 ");
    EXPECT_EQ(pick.endOfMessage, 75);
    EXPECT_EQ(pick.inTimeToMusic, 123);
    EXPECT_EQ(pick.inTimeToAudio, 0);
    // Cut to 26 characters, ending in the blank after "rather".
    EXPECT_EQ(pick.title, "Footer song with a rather ");
    // The tag's 03:20.5 is 200.5 s, so 2005 tenths; the told length would give 2000.
    EXPECT_EQ(pick.runTime, 2005);
    EXPECT_EQ(pick.startDate, "01_02_2020");

    onlyFile("plain.wav");
    tinyFile("plain.wav", 200000, footer("AB12", "10.0", "00.0"));
    // "ab12" is already in the history, yet "AB12" is accepted because case counts. The same
    // "ab12" is then refused as a repeat.
    EXPECT_EQ(picker.GetNextSong().cart, "AB12    ");
    tinyFile("plain.wav", 200000, footer("ab12", "10.0", "00.0"));
    EXPECT_EQ(picker.GetNextSong(), BlankPlayDataRecord());
}

TEST_F(PickFixture, AFileThatCannotBeMeasuredIsPassedOver) {
    // No lengths are told in this test, so the real reader measures both files.
    testsupport::writeBytes(folder.dir / codedName("BROKEN"), "not audio at all");
    testsupport::writeToneWav(folder.dir / codedName("GOOD"), {150.5, 8000, 1, 8, 440.0, 0.3});
    // Over many seeds, every run whose draws reached the good file after the broken one picked
    // the good one: the broken file ends nothing.
    int brokenFirst = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        library::RandomSource r(seed);
        // A new picker for each seed starts with an empty history; a shared one would refuse GOOD
        // after its first pick.
        NextSongPicker fresh(folder, probe, r);
        probe.opened.clear();
        const auto pick = fresh.GetNextSong();
        if (probe.opened.size() == 2 && probe.opened[0] == codedName("BROKEN") &&
            probe.opened[1] == codedName("GOOD")) {
            ++brokenFirst;
            EXPECT_EQ(pick.cart, "GOOD") << seed;
        }
        // Also covers runs that opened GOOD first. Runs that never opened it are not judged.
        if (!probe.opened.empty() && probe.opened.back() == codedName("GOOD")) {
            EXPECT_EQ(pick.cart, "GOOD") << seed;
        }
    }
    // Without this the test could pass with no seed having drawn the broken file first.
    EXPECT_GT(brokenFirst, 0);
}

// Figures are read at positions 0, 1 and 3: "05.2" gives 0 * 100 + 5 * 10 + 2 = 52. Position 2 may
// hold another character, as "12x3" shows, but a missing or non-figure character at the other
// three gives 0.
TEST(ShortTime, FiguresPointFigure) {
    const struct {
        const char* text;
        int tenths;
    } cases[] = {{"05.2", 52}, {"99.9", 999}, {"5.0 ", 0},  {"05.", 0},
                 {"", 0},      {"1a.0", 0},   {"12x3", 123}};
    for (const auto& c : cases)
        EXPECT_EQ(shortTimeToTenths(c.text), c.tenths) << c.text;
}

TEST(NextSongFolder, EmptyOrMissingFolderGivesBlank) {
    Folder folder;
    folder.dir = "/nonexistent/kestrane/library";
    MeasuringProbe probe;
    library::RandomSource random(1);
    NextSongPicker picker(folder, probe, random);
    EXPECT_EQ(picker.GetNextSong(), BlankPlayDataRecord());
    // The blank came without a single file being measured.
    EXPECT_TRUE(probe.opened.empty());
}

} // namespace
