#include "editor/HalvexProgram.h"

#include "common/Id3Tag.h"
#include "common/StationPath.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace massconversiontest {

namespace {

namespace fs = std::filesystem;
using halvex::MassConversion;

using testsupport::fileBytes;

std::string tagBytes(const std::string& title, const std::string& artist) {
    common::ID3TagRecord tag;
    tag.title = title;
    tag.artist = artist;
    tag.album = "Album";
    const auto bytes = common::buildId3v1Tag(tag);
    return std::string(bytes.begin(), bytes.end());
}

const testsupport::ToneSpec kTone{1.0, 22050, 1, 16, 440.0, 0.3};

// Where the folder of sources lies: under the editor's data root, where path limits count the
// station's spelling, or outside it, reached through a short link, where they count the path as
// it stands.
enum class Where { UnderDataRoot, Outside };

// Halvex with a folder of sources to convert. The mass conversion is moved on by the program's
// own 100 ms clock, so the clock runs a tick at a time.
struct Halvex : testsupport::HalvexOnClock {
    explicit Halvex(Where where = Where::UnderDataRoot) {
        if (where == Where::Outside) {
            reachThroughShortLink();
            source = reach() / "library";
        }
        fs::create_directories(source);
        dialogs.answers = {false};
        start();
        dialogs.shown.clear();
    }
    MassConversion& mass() { return program->massConversion(); }
    template <typename Done> bool runUntil(Done done) { return HalvexOnClock::runUntil(done, 100); }
    bool convert() {
        mass().setSourceFolder(source);
        mass().start();
        return runUntil([&] { return !mass().running() && !mass().ending(); });
    }
    // Runs until the first file encodes; false at once when the run ended instead (a refused
    // run ends at its start).
    bool untilEncoding() {
        return runUntil([&] { return mass().progress().encodeBusy || !mass().running(); }) &&
               mass().progress().encodeBusy;
    }
    // The data root the program counts paths under.
    fs::path dataRoot() const { return program->frame().paths().root; }
    fs::path wav(const std::string& name, const std::string& tail = {}) {
        const fs::path file = source / name;
        testsupport::writeToneWav(file, kTone);
        if (!tail.empty())
            std::ofstream(file, std::ios::binary | std::ios::app) << tail;
        return file;
    }
    fs::path mp3(const std::string& name, const std::string& tail = {}) {
        const fs::path file = source / name;
        testsupport::writeBytes(file, testsupport::encodeMp3(kTone) + tail);
        return file;
    }
    std::vector<std::string> converted() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(source / "Converted Files"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> tempFilesLeft() const {
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(root.path())) {
            const std::string ext = e.path().extension().string();
            if (ext == ".TMP" || ext == ".tmp" || ext == ".part")
                left.push_back(e.path().string());
        }
        return left;
    }
    bool logHas(const std::string& text) const {
        const auto& lines = program->conversionLog().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    fs::path source = root.dataRoot() / "library";
};

TEST(MassConversion, CodedNamesAndTagsGiveTheId3Name) {
    EXPECT_EQ(halvex::codedTitleAndText("1234+Song+Artist+05.0+x.wav"), "Song+Artist");
    EXPECT_EQ(halvex::codedTitleAndText("/a/b/1234+Song+Artist.mp3"), "Song+Artist");
    EXPECT_EQ(halvex::codedTitleAndText("1234+Song.mp3"), "");
    EXPECT_EQ(halvex::codedTitleAndText("plain.wav"), "");

    const std::string longTitle(40, 'T');
    const struct {
        std::string title, artist, name;
    } cases[] = {
        {"Song", "Band", "Song+Band.mp3"},
        {"Song", "Dr. X", "Song+Dr.mp3"}, // the text after the last "." is the extension
        {"A/B", "C+D", "A_B+C_D.mp3"},    // no folder, no extra field
        {"..", "", "..mp3"},              // dots give no way out of the folder
        {"", "", ""},
        {longTitle, "Band", std::string(30, 'T') + "+Band.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " / " + c.artist);
        common::ID3TagRecord tag;
        tag.title = c.title;
        tag.artist = c.artist;
        EXPECT_EQ(halvex::tagFileName(tag, ".mp3"), c.name);
    }
}

TEST(MassConversion, ConvertsTheAudioFilesOfAFolderAndLeavesTheSourcesAsTheyWere) {
    Halvex h;
    h.wav("a.wav");
    testsupport::writeBytes(h.source / "b.txt", "a text file");
    h.mp3("c.mp3", tagBytes("Song", "Band"));
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(h.source))
        if (e.is_regular_file())
            before[e.path().filename().string()] = fileBytes(e.path());

    ASSERT_TRUE(h.convert());
    EXPECT_EQ(h.converted(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
    for (const char* name : {"a.mp3", "c.mp3"}) {
        SCOPED_TRACE(name);
        const std::string out = fileBytes(h.source / "Converted Files" / name);
        ASSERT_GT(out.size(), 1000u);
        EXPECT_EQ(out.substr(0, 4), "RIFF");
        const std::string tag = out.substr(out.size() - 128);
        EXPECT_EQ(tag.substr(0, 3), "TAG");
        EXPECT_EQ(tag[125], '0');
    }
    // The tag is the source's own.
    const auto tag = common::GetID3V1Data(h.source / "Converted Files" / "c.mp3", nullptr);
    EXPECT_EQ(tag.title.str(), "Song");
    EXPECT_EQ(tag.artist.str(), "Band");

    EXPECT_EQ(h.mass().progress().files, "2 of 2");
    EXPECT_EQ(h.mass().filesDone(), 2);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(fileBytes(h.source / name), bytes) << name;
    EXPECT_TRUE(h.tempFilesLeft().empty());
    EXPECT_TRUE(h.dialogs.sawText(halvex::kFinished));

    // Log lines carry the PC's date and time, padded, then the message.
    const auto& lines = h.program->conversionLog().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("3/17/2026 10:00:00 AM    ... Start convert... ", 0), 0u)
        << lines.front();
    EXPECT_TRUE(h.logHas("... Stop conversion: automatic end of convert... "));
}

TEST(MassConversion, Id3NamesStayInsideTheDestinationAndNeverOverwriteEachOther) {
    Halvex h;
    h.mp3("tagged.mp3", tagBytes("Song", "Dr. X"));
    h.wav("1234+Song+Artist+05.0+x.wav");
    h.wav("plain.wav");
    h.mp3("escape.mp3", tagBytes("../../up", "x"));
    h.mp3("twin1.mp3", tagBytes("Twin", "Band"));
    h.mp3("twin2.mp3", tagBytes("Twin", "Band"));
    // "TAG" inside the audio of the last 8 KB is not a tag.
    std::string audioTag(3000, '\x11');
    audioTag.replace(1000, 3, "TAG");
    h.wav("audiotag.wav", audioTag);
    h.mass().setNameFromTags(true);

    ASSERT_TRUE(h.convert());
    EXPECT_EQ(h.converted(), (std::vector<std::string>{".._..mp3", "Song+Artist.mp3", "Song+Dr.mp3",
                                                       "Twin+Band (2).mp3", "Twin+Band.mp3",
                                                       "audiotag.mp3", "plain.mp3"}));
    EXPECT_EQ(h.mass().progress().files, "7 of 7");
    // The untagged source's name data are its tag now.
    const auto tag =
        common::GetID3V1Data(h.source / "Converted Files" / "Song+Artist.mp3", nullptr);
    EXPECT_EQ(tag.title.str(), "Song");
    EXPECT_EQ(tag.artist.str(), "Artist");
    EXPECT_TRUE(h.tempFilesLeft().empty());
}

TEST(MassConversion, AFileThatCannotBeDecodedIsSkippedWithALogLine) {
    Halvex h;
    testsupport::writeBytes(h.source / "broken.mp3", std::string(5000, '\x07'));
    h.wav("good.wav");
    ASSERT_TRUE(h.convert());
    EXPECT_EQ(h.converted(), (std::vector<std::string>{"good.mp3"}));
    EXPECT_TRUE(h.logHas("Decode to .TMP"));
    EXPECT_EQ(h.mass().progress().files, "1 of 2");
    EXPECT_TRUE(h.tempFilesLeft().empty());
}

TEST(MassConversion, StopRemovesTheTempFileAndThePartialDestination) {
    Halvex h;
    testsupport::writeToneWav(h.source / "long.wav", {60.0, 44100, 2, 16, 440.0, 0.3});
    h.mass().setSourceFolder(h.source);
    h.mass().start();
    ASSERT_TRUE(h.untilEncoding()) << h.program->conversionLog().lines().back();
    h.mass().stop();
    EXPECT_FALSE(h.mass().running());
    EXPECT_TRUE(h.dialogs.sawText(halvex::kManuallyStopped));
    ASSERT_TRUE(h.runUntil([&] { return !h.mass().ending(); }));
    h.clock.advance(100); // the tick after the worker's end clears what it wrote
    EXPECT_TRUE(h.converted().empty());
    EXPECT_TRUE(h.tempFilesLeft().empty());
    EXPECT_TRUE(h.logHas("Stop convert: manual stop"));
}

TEST(MassConversion, EachFilesLevelLinesNameItsOwnTempFileThoughItsWorkerRanAhead) {
    Halvex h;
    h.wav("a.wav");
    testsupport::writeToneWav(h.source / "b.wav", {1.0, 22050, 1, 16, 0.0, 0.0}); // all quiet
    h.wav("c.wav");
    ASSERT_TRUE(h.convert());
    EXPECT_EQ(h.converted(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(h.mass().progress().files, "3 of 3");

    // b's worker normalized and trimmed it while a was still encoding; its lines are logged
    // when the steps of b are taken, under b's temp file, between a's and c's.
    const auto& lines = h.program->conversionLog().lines();
    const auto lineOf = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const auto& l) { return l.find(text) != std::string::npos; });
    };
    const auto normalize = lineOf("... Normalize: overall... ");
    const auto trim = lineOf("... Trim silence: find end pts... ");
    ASSERT_NE(normalize, lines.end());
    ASSERT_NE(trim, lines.end());
    EXPECT_NE(normalize->find("b.wav"), std::string::npos) << *normalize;
    EXPECT_NE(trim->find("b.wav"), std::string::npos) << *trim;
    EXPECT_LT(normalize, trim);
    EXPECT_LT(trim, lineOf("... Stop conversion: automatic end of convert... "));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.find("Normalize") != std::string::npos; }),
              1);
    EXPECT_TRUE(h.tempFilesLeft().empty());
}

TEST(MassConversion, StopWhileTheNextFileIsWorkedOnAheadLeavesNothingAndAllowsANewRun) {
    Halvex h;
    for (const char* name : {"long1.wav", "long2.wav", "long3.wav"})
        testsupport::writeToneWav(h.source / name, {20.0, 44100, 2, 16, 440.0, 0.3});
    h.mass().setSourceFolder(h.source);
    h.mass().start();
    // The first file's encode step: the second file's worker starts with it.
    ASSERT_TRUE(h.untilEncoding()) << h.program->conversionLog().lines().back();
    h.mass().stop();
    EXPECT_FALSE(h.mass().running());
    // Until the stopped workers have ended, a new run waits.
    if (h.mass().ending()) {
        h.mass().start();
        EXPECT_TRUE(h.dialogs.sawText(halvex::kStillEnding));
        EXPECT_FALSE(h.mass().running());
    }
    ASSERT_TRUE(h.runUntil([&] { return !h.mass().ending(); }));
    // Whatever the workers wrote after the stop is gone: no untagged file counts as converted.
    EXPECT_TRUE(h.converted().empty());
    EXPECT_TRUE(h.tempFilesLeft().empty());

    ASSERT_TRUE(h.convert());
    EXPECT_EQ(h.converted(), (std::vector<std::string>{"long1.mp3", "long2.mp3", "long3.mp3"}));
    EXPECT_EQ(h.mass().progress().files, "3 of 3");
    for (const char* name : {"long1.mp3", "long2.mp3", "long3.mp3"}) {
        const std::string out = fileBytes(h.source / "Converted Files" / name);
        ASSERT_GT(out.size(), 128u) << name;
        EXPECT_EQ(out.substr(out.size() - 128, 3), "TAG") << name;
    }
    EXPECT_TRUE(h.tempFilesLeft().empty());
}

TEST(MassConversion, ClosingTheEditorDuringARunLeavesNoTempOrHalfConvertedFile) {
    Halvex h;
    for (const char* name : {"long1.wav", "long2.wav"})
        testsupport::writeToneWav(h.source / name, {20.0, 44100, 2, 16, 440.0, 0.3});
    h.mass().setSourceFolder(h.source);
    h.mass().start();
    ASSERT_TRUE(h.untilEncoding()) << h.program->conversionLog().lines().back();
    h.program.reset();
    EXPECT_TRUE(h.converted().empty());
    EXPECT_TRUE(h.tempFilesLeft().empty());
}

TEST(MassConversion, RefusesFoldersWithoutAudio) {
    Halvex h;
    testsupport::writeBytes(h.source / "notes.txt", "x");
    ASSERT_TRUE(h.convert());
    EXPECT_TRUE(h.dialogs.sawText(halvex::kNoAudioFiles));
    EXPECT_TRUE(h.logHas("No files to convert"));
}

// A converted file's path over 129 characters, counted as the station spells it under the data
// root and as it stands outside it: the operator is asked; No ends the run at once, Yes cuts
// the path to 125 characters and puts the extension back (129 in all).
TEST(MassConversion, LongNamesAreAskedAboutAndCutTo129) {
    for (const Where where : {Where::UnderDataRoot, Where::Outside}) {
        SCOPED_TRACE(where == Where::UnderDataRoot ? "under the data root" : "outside it");
        Halvex h(where);
        const std::string longName(130, 'n');
        h.wav(longName + ".wav");
        h.dialogs.answers = {false};
        h.mass().setSourceFolder(h.source);
        h.mass().start();
        EXPECT_FALSE(h.mass().running()) << "a refused run ends at once";
        EXPECT_TRUE(h.dialogs.sawText(halvex::kLongNamesQuestion));
        EXPECT_TRUE(h.dialogs.sawText(halvex::kTerminated));
        EXPECT_TRUE(h.logHas("Stop convert due to long filenames"));
        ASSERT_TRUE(h.runUntil([&] { return !h.mass().ending(); }));
        EXPECT_TRUE(h.converted().empty());

        h.dialogs.answers = {true};
        ASSERT_TRUE(h.convert());
        const auto names = h.converted();
        ASSERT_EQ(names.size(), 1u);
        const fs::path full = h.source / "Converted Files" / names[0];
        EXPECT_EQ(common::stationPathChars(full, h.dataRoot()), 129u) << full;
        EXPECT_EQ(names[0], std::string(names[0].size() - 4, 'n') + ".mp3");
        EXPECT_EQ(h.mass().progress().files, "1 of 1");
    }
}

// A destination folder whose own path leaves no room for a name within 129 characters (the cut
// keeps 125 characters of the path) is refused at the start, saying why, without the question
// and without touching a file; one character less converts into a one-letter name.
TEST(MassConversion, ADestinationWithNoRoomForANameIsRefusedAtOnce) {
    struct Case {
        const char* what;
        Where where;
        std::size_t folderChars; // of the destination folder as counted
        bool converts;
    };
    const Case cases[] = {
        {"under the data root, 123", Where::UnderDataRoot, 123, true},
        {"under the data root, 124", Where::UnderDataRoot, 124, false},
        {"outside the data root, 123", Where::Outside, 123, true},
        {"outside the data root, 124", Where::Outside, 124, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Halvex h(c.where);
        h.wav("song.wav");
        const fs::path base = c.where == Where::UnderDataRoot ? h.dataRoot() : h.reach();
        const std::size_t baseChars = common::stationPathChars(base, h.dataRoot());
        const fs::path dest = base / std::string(c.folderChars - baseChars - 1, 'd');
        ASSERT_EQ(common::stationPathChars(dest, h.dataRoot()), c.folderChars);
        fs::create_directories(dest);
        h.mass().setSourceFolder(h.source);
        h.mass().chooseDestination(dest);
        h.dialogs.answers = {true};
        h.mass().start();
        if (!c.converts) {
            EXPECT_FALSE(h.mass().running()) << "a refused run ends at once";
            EXPECT_FALSE(h.mass().ending());
            EXPECT_TRUE(h.dialogs.sawText(halvex::destinationTooLongMessage(
                common::stationPath(dest, h.dataRoot()), c.folderChars)));
            EXPECT_FALSE(h.dialogs.sawText(halvex::kLongNamesQuestion));
            EXPECT_TRUE(h.logHas("Stop convert due to long filenames"));
            EXPECT_TRUE(fs::is_empty(dest));
            EXPECT_TRUE(h.tempFilesLeft().empty());
            continue;
        }
        ASSERT_TRUE(h.runUntil([&] { return !h.mass().running() && !h.mass().ending(); }));
        EXPECT_TRUE(h.dialogs.sawText(halvex::kLongNamesQuestion));
        EXPECT_TRUE(fs::exists(dest / "s.mp3"));
        EXPECT_EQ(h.mass().progress().files, "1 of 1");
    }
}

} // namespace

} // namespace massconversiontest
