#include "main/shell/SetupFile.h"

#include "main/library/LibrarySize.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/SetupLines.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kestrane::shell::CheckState;
using kestrane::shell::OptionFile;
using kestrane::shell::OptionStore;
using kestrane::shell::SetupFile;
using kestrane::shell::SetupOptions;
using testsupport::TempDataRoot;

// The station modes a save writes, and what a load shows, as the test sets and records them.
class StationFake final : public kestrane::shell::OperatingModes,
                          public kestrane::shell::RunningState,
                          public kestrane::shell::SetupFileView {
public:
    void SetupForCompileOption(int) override {}
    void SetupForTest(int) override {}
    void SetApplicationPriority(int) override {}
    bool consoleMode() const override { return console; }
    bool automationMode() const override { return automating; }
    bool audioEngineShowing() const override { return engineShown; }
    void ButtonsColorSet(kestrane::shell::ColourValue a, kestrane::shell::ColourValue b) override {
        buttons.emplace_back(a, b);
    }
    void LEDTimeColors(int player, kestrane::shell::ColourValue c) override {
        leds.emplace_back(player, c);
    }

    bool console = false;
    bool automating = false;
    // Set to true by the two tests that load a whole sample file and expect the saved file to
    // match it line for line.
    bool engineShown = false;
    // Calls are recorded in order, and only once a test has passed this object to attachView; the
    // fixture does not attach it. That lets the colour test check both how often the view was
    // called and with which values.
    std::vector<std::pair<unsigned, unsigned>> buttons;
    std::vector<std::pair<int, unsigned>> leds;
};

// Gives each test its own data root, store and SetupFile, so files written by one test cannot be
// seen by another. Tests that need several loads from untouched defaults build further
// SetupOptions and SetupFile objects on the same store, log and station; the entries in the log
// then add up until a test clears them.
class SetupFileTest : public ::testing::Test {
protected:
    SetupFileTest() {
        fs::create_directories(store.setupFolder());
        fs::create_directories(tmp.dataRoot() / "Library");
        options.schedFilePath = (tmp.dataRoot() / "KestraneSchdl" / "PCSched.kst").string();
    }
    void writeSetup(const std::string& bytes) {
        TempDataRoot::writeFile(store.pathOf(OptionFile::SetupFile), bytes);
    }
    std::string setupBytes() const {
        // The marker matches no expected file content, so a missing file shows up as a readable
        // mismatch instead of an exception. setupFileLines below takes the other way: its value()
        // throws if there is nothing to read.
        return platform::readFile(store.pathOf(OptionFile::SetupFile)).value_or("<missing>");
    }
    std::vector<std::string> setupFileLines() const {
        return platform::readTextLines(store.pathOf(OptionFile::SetupFile)).value();
    }
    // A file of the given lines, each ended by CR LF.
    static std::string crlf(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines)
            out += l + "\r\n";
        return out;
    }
    std::vector<std::string> fullFile() const {
        return testsupport::sampleSetupLines((tmp.dataRoot() / "Library").string(),
                                             options.schedFilePath,
                                             store.pathOf(OptionFile::JinglesFile).string());
    }

    // The declaration order matters, as members are built from top to bottom: the store takes its
    // paths from tmp, and setup is given the store, dialogs, log, options and station, which must
    // all exist before it and outlive it. The station is passed twice because it serves as both
    // the operating modes and the running state.
    TempDataRoot tmp;
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.systemDrive(), tmp.path()}};
    platform::ScriptedDialogs dialogs;
    SetupOptions options;
    StationFake station;
    testsupport::RecordingEventLog log;
    SetupFile setup{store, dialogs, log, options, station, station};
};

TEST_F(SetupFileTest, EmptyFileLoadsDefaultsAndSavesTheThirtyFourLinesExactly) {
    writeSetup("");
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_TRUE(options.chkKeyboard);
    EXPECT_TRUE(options.chkUpperCase);
    EXPECT_TRUE(options.chkTexture);
    EXPECT_TRUE(options.chkPlay1 && options.chkPlay2 && options.chkPlay3);
    EXPECT_FALSE(options.chkColorShift || options.chkCartRotation || options.chkRandomCartRot ||
                 options.chkStartKillDate || options.chkP123 || options.chkRandomColor);
    EXPECT_TRUE(options.radManualList);
    EXPECT_FALSE(options.radManualLoad);
    EXPECT_EQ(options.helpOption, 2);
    EXPECT_EQ(kestrane::shell::helpStateFor(options.helpOption), CheckState::Grayed);
    EXPECT_EQ(options.playListFontSize, 8);
    EXPECT_EQ(options.playerFontSize, 11);
    EXPECT_EQ(options.libraryListFontSize, 8);
    EXPECT_EQ(options.libraryDir, (tmp.dataRoot() / "Library").string());
    EXPECT_EQ(options.libraryDirCopy, options.libraryDir);
    EXPECT_EQ(options.jinglesFilePath, store.pathOf(OptionFile::JinglesFile).string());
    EXPECT_EQ(options.mskRecordingOptionsVTruntime, "01:00.0");

    ASSERT_TRUE(setup.SaveSetupInfo());
    const std::string expected =
        crlf({"1",
              "1",
              "0",
              "0",
              "0",
              "8",
              "11",
              "8",
              "",
              "0",
              "1",
              "0",
              "0",
              "0",
              "1",
              "1",
              "1",
              "0",
              "0",
              "clMaroon",
              "$00C08000",
              "$00F8716D",
              "$001111FF",
              "$00FABD74",
              "$009494FE",
              "$00C6FEAB",
              (tmp.dataRoot() / "Library").string(),
              (tmp.dataRoot() / "KestraneSchdl" / "PCSched.kst").string(),
              "0",
              "01:00.0 00.5 00.5 3000   ",
              "0",
              "1",
              "",
              (tmp.dataRoot() / "KestraneSetup" / "KestraneJingles.kst").string()});
    EXPECT_EQ(setupBytes(), expected);
    // The voice-track line has fixed columns: 7 + 1 + 4 + 1 + 4 + 1 + 7 = 25 characters. The level
    // 3000 is padded with three spaces to fill its seven, and without them the next load would not
    // accept the line.
    EXPECT_EQ(setupFileLines().at(29).size(), 25u);
}

TEST_F(SetupFileTest, FullFileRoundTripsByteForByte) {
    TempDataRoot::writeFile(store.pathOf(OptionFile::JinglesFile), "");
    // Every line comes back as written, the interface unit's COM port (line 32) included.
    auto lines = fullFile();
    writeSetup(crlf(lines));
    station.engineShown = true;
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    options.chkHelp = kestrane::shell::helpStateFor(options.helpOption);
    EXPECT_EQ(options.radComPort, 3);
    EXPECT_EQ(options.stationId, "WKRN");
    EXPECT_EQ(options.pnlButtonsColor1, 0xFF0000u);
    EXPECT_EQ(options.pnlButtonsColor2, 0x112233u);
    EXPECT_EQ(options.player2Color, 0xABCDEFu);
    EXPECT_EQ(options.pnlPlay2Color, 0xABCDEFu);
    EXPECT_EQ(options.mskRecordingOptionsVTruntime, "02:30.0");
    EXPECT_EQ(options.mskRecordingOptionsVTintro, "01.5");
    EXPECT_EQ(options.mskRecordingOptionsVTextro, "02.0");
    // The padding stays part of the level, so that the save can put the 25 characters together
    // again unchanged.
    EXPECT_EQ(options.mskRecordingOptionsRecTrigLevel, "2500   ");
    ASSERT_TRUE(setup.SaveSetupInfo());
    EXPECT_EQ(setupBytes(), crlf(lines));
}

TEST_F(SetupFileTest, PlayerFontOutsideTwoToTwelveResetsAllThreeSizes) {
    for (const char* line7 : {"14", "1", "13"}) {
        writeSetup(crlf({"1", "1", "0", "0", "0", "9", line7, "7"}));
        ASSERT_TRUE(setup.LoadSetupInfo({}));
        EXPECT_EQ(options.playListFontSize, 8) << line7;
        EXPECT_EQ(options.playerFontSize, 11) << line7;
        EXPECT_EQ(options.libraryListFontSize, 8) << line7;
    }
    writeSetup(crlf({"1", "1", "0", "0", "0", "9", "12", "7"}));
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_EQ(options.playListFontSize, 9);
    EXPECT_EQ(options.playerFontSize, 12);
    EXPECT_EQ(options.libraryListFontSize, 7);
}

TEST_F(SetupFileTest, ADamagedNumberLineTakesItsDefaultAloneAndIsLogged) {
    auto lines = fullFile();
    lines[11] = "yes"; // line 12
    writeSetup(crlf(lines));
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_TRUE(options.chkColorShift);    // line 3, before
    EXPECT_EQ(options.stationId, "WKRN");  // line 9, before
    EXPECT_EQ(options.helpOption, 1);      // line 10, before
    EXPECT_FALSE(options.chkCartRotation); // line 12: its default
    EXPECT_TRUE(options.chkRandomCartRot); // line 13 on: read all the same
    EXPECT_TRUE(options.chkStartKillDate);
    EXPECT_EQ(options.pnlButtonsColor1, 0xFF0000u);
    EXPECT_EQ(options.player2Color, 0xABCDEFu);
    EXPECT_EQ(options.radComPort, 3);
    EXPECT_EQ(options.visualizationAtStart, 1);
    EXPECT_EQ(options.mskRecordingOptionsVTruntime, "02:30.0");
    // One entry for the line and a last one for the file as a whole. The copy is already there
    // when the load returns, before any save has run, so the original bytes are kept even if the
    // run never saves.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].title, "Setup line 12 damaged");
    EXPECT_EQ(log.entries[0].message,
              "KestraneSetup.kst line 12 holds \"yes\" where a number belongs; its default 0 is "
              "used");
    // The save writes the default over the line: the file as it was is kept aside first.
    EXPECT_EQ(log.entries[1].title, "Setup file damaged");
    EXPECT_EQ(log.entries[1].message, "KestraneSetup.kst is damaged (12). The damaged file was "
                                      "kept as KestraneSetup.kst.damaged");
    EXPECT_EQ(platform::readFile(store.setupFolder() / "KestraneSetup.kst.damaged"), crlf(lines));
    EXPECT_TRUE(dialogs.shown.empty()) << "a damaged line is logged, not asked about";
}

// A damaged setup file (binary bytes over some lines, more lines after its 34th): each line
// the run does not take as it stands is logged by its number with what is used instead, the
// file is kept aside as it was before the save writes its 34 lines over it (an earlier copy is
// never replaced), and the next load finds nothing damaged.
TEST_F(SetupFileTest, ADamagedFileIsKeptAsideAndEachReplacedLineLogged) {
    TempDataRoot::writeFile(store.pathOf(OptionFile::JinglesFile), "");
    TempDataRoot::writeFile(store.setupFolder() / "KestraneSetup.kst.damaged", "older copy");
    auto lines = fullFile();
    // The lengths are given explicitly because the line below holds a zero byte, at which a string
    // built from a bare literal would end. The trailing junk further down needs its count of 14
    // for the same reason: it begins with a zero byte.
    lines[8] = std::string("WK\x01\x85\xFFRN", 7); // line 9, the station ID
    lines[11] = std::string("\xFF\x00\x85", 3);    // line 12, a number
    lines[19] = std::string("\x12\x85\xFE");       // line 20, a colour
    lines[29] = "01:00";                           // line 30, the voice-track options
    std::string bytes = crlf(lines);
    bytes += std::string("\x00\x01junk\xFF\x85\r\n\x7F\x80\r\n", 14);
    writeSetup(bytes);
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_EQ(options.stationId, "") << "line 9 takes its default";
    EXPECT_FALSE(options.chkCartRotation);
    EXPECT_EQ(options.pnlButtonsColor1, kestrane::shell::kMaroon);
    EXPECT_EQ(options.mskRecordingOptionsVTruntime, "01:00.0");
    EXPECT_TRUE(options.chkRandomCartRot) << "the lines after a damaged one are read";

    // The titles are compared as one list, which fixes the order too: damaged lines by rising
    // number, then the surplus lines, then the summary that names the kept copy.
    std::vector<std::string> titles;
    for (const auto& e : log.entries)
        titles.push_back(e.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Setup line 9 damaged", "Setup line 12 damaged",
                                                "Setup line 20 damaged", "Setup line 30 damaged",
                                                "Setup file too long", "Setup file damaged"}));
    // As the log files take it: printable text only.
    EXPECT_EQ(platform::logFieldText(log.entries[0].message),
              "KestraneSetup.kst line 9 holds \"WK ??RN\" where text belongs; it is taken as "
              "empty");
    EXPECT_EQ(log.entries[3].message,
              "KestraneSetup.kst line 30 holds \"01:00\" where the 25 characters of the "
              "voice-track options belong; the options in use are kept");
    EXPECT_EQ(log.entries[4].message, "KestraneSetup.kst holds 2 more lines after its 34 lines; "
                                      "they are not read, and the next save leaves them out");
    EXPECT_EQ(log.entries[5].message,
              "KestraneSetup.kst is damaged (9, 12, 20, 30, lines after line 34). The damaged "
              "file was kept as KestraneSetup.kst.damaged-2");
    // The name already in use is left alone and the new copy takes the next free one, so a second
    // damaged load cannot destroy what the first one saved.
    EXPECT_EQ(platform::readFile(store.setupFolder() / "KestraneSetup.kst.damaged"), "older copy");
    EXPECT_EQ(platform::readFile(store.setupFolder() / "KestraneSetup.kst.damaged-2"), bytes);

    ASSERT_TRUE(setup.SaveSetupInfo());
    EXPECT_EQ(setupFileLines().size(), 34u);
    // The log is shared with the SetupFile created next. Clearing it leaves only what the second
    // load records, which must be nothing, because the save has replaced all four damaged lines
    // and left out the two surplus ones.
    log.entries.clear();
    SetupOptions again;
    SetupFile next{store, dialogs, log, again, station, station};
    ASSERT_TRUE(next.LoadSetupInfo({}));
    // The message after << is evaluated only when the check fails, that is, when there is an
    // entry. On an empty list front() is never reached.
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
    EXPECT_FALSE(fs::exists(store.setupFolder() / "KestraneSetup.kst.damaged-3"));
}

// A file cut off inside a line (a full disk, a copy that stopped) ends without that line's line
// end: the cut line's start is no value. It takes its default and is logged by its number, the
// file is kept aside byte for byte before the save writes over it, and the lines before the cut
// are read as they were.
TEST_F(SetupFileTest, AFileCutOffInsideALineIsKeptAsideAndTheCutLineTakesItsDefault) {
    // Line 27 names a folder whose name begins with that of another folder: cut off there, the
    // line would name the other one.
    const std::string library = (tmp.dataRoot() / "Library").string();
    const std::string other = (tmp.dataRoot() / "Station Audio").string();
    fs::create_directories(other);
    struct Case {
        const char* name;
        int line;         // the line the file is cut off in
        std::string full; // the line as a whole file holds it
        std::size_t cut;  // the characters of it the cut file still holds
        std::string message;
    };
    // Each cut leaves text that would pass if the line were whole: an existing folder, a short
    // station ID, the number 1. Only the missing line end tells the load that the value is
    // incomplete.
    const Case cases[] = {
        {"the library folder", 27, other + " Archive", other.size(),
         "KestraneSetup.kst line 27 holds \"" + platform::shortened(other, 60) +
             "\" where the file ends, cut off inside the line; its default \"" +
             kestrane::library::kDefaultLibraryText + "\" is used"},
        {"the station ID", 9, "WKRN", 2,
         "KestraneSetup.kst line 9 holds \"WK\" where the file ends, cut off inside the line; it "
         "is taken as empty"},
        {"a number", 6, "12", 1,
         "KestraneSetup.kst line 6 holds \"1\" where the file ends, cut off inside the line; its "
         "default 0 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.entries.clear();
        // The copy from the previous case has to go, or this one would be kept as
        // KestraneSetup.kst.damaged-2 and the name checks below would fail.
        fs::remove(store.setupFolder() / "KestraneSetup.kst.damaged");
        auto lines = fullFile();
        lines.resize(static_cast<std::size_t>(c.line));
        lines.back() = c.full.substr(0, c.cut);
        std::string bytes = crlf(lines);
        // crlf ends every line, so dropping the last two bytes takes off just the CR LF of the cut
        // line. For the station ID the file then ends in WK with nothing behind it.
        bytes.resize(bytes.size() - 2); // no line end after the cut
        writeSetup(bytes);
        SetupOptions fresh;
        fresh.schedFilePath = options.schedFilePath; // as power-up sets it
        SetupFile file{store, dialogs, log, fresh, station, station};
        ASSERT_TRUE(file.LoadSetupInfo({}));
        EXPECT_EQ(fresh.libraryDir, library);
        EXPECT_EQ(fresh.stationId, c.line > 9 ? "WKRN" : "") << "the lines before the cut";
        // The lines lost after the cut get no entries of their own; they take their defaults
        // without a message, and the log holds just the cut line and the summary.
        ASSERT_EQ(log.entries.size(), 2u);
        EXPECT_EQ(log.entries[0].title, "Setup line " + std::to_string(c.line) + " damaged");
        EXPECT_EQ(log.entries[0].message, c.message);
        EXPECT_EQ(log.entries[1].message, "KestraneSetup.kst is damaged (" +
                                              std::to_string(c.line) +
                                              "). The damaged file was kept as "
                                              "KestraneSetup.kst.damaged");
        EXPECT_EQ(platform::readFile(store.setupFolder() / "KestraneSetup.kst.damaged"), bytes);

        ASSERT_TRUE(file.SaveSetupInfo());
        const auto saved = setupFileLines();
        ASSERT_EQ(saved.size(), 34u);
        EXPECT_EQ(saved[26], library) << "the cut value is not written back";
        EXPECT_EQ(platform::readFile(store.setupFolder() / "KestraneSetup.kst.damaged"), bytes);
    }
}

// A damaged line of a megabyte is quoted in its log line only so far: the line says how long it
// was, and the log never takes a line of a megabyte.
TEST_F(SetupFileTest, AHugeDamagedLineIsQuotedCutInItsLogLine) {
    auto lines = fullFile();
    lines[11] = std::string(1024 * 1024, 'y'); // line 12
    writeSetup(crlf(lines));
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_FALSE(options.chkCartRotation); // its default
    ASSERT_EQ(log.entries.size(), 2u);
    // The quote stops after 60 characters, the same limit the cut-off test passes to
    // platform::shortened, and gives the full length: 1024 * 1024 = 1048576.
    EXPECT_EQ(log.entries[0].message, "KestraneSetup.kst line 12 holds \"" + std::string(60, 'y') +
                                          "... (1048576 characters in all)\" where a number "
                                          "belongs; its default 0 is used");
}

// A letter on line 1 once cost every line after it: the save then wrote the defaults over the
// station ID, the colours and the folders.
TEST_F(SetupFileTest, ADamagedFirstLineLeavesTheOtherLinesAsTheyWereThroughLoadAndSave) {
    TempDataRoot::writeFile(store.pathOf(OptionFile::JinglesFile), "");
    // Four ways for a number line to be damaged: a letter, nothing at all, a digit followed by a
    // letter, and a number too large for a 32-bit int. An empty line counts as damaged here
    // although further lines follow it.
    for (const char* line1 : {"x", "", "1x", "99999999999"}) {
        SetupOptions fresh;
        fresh.schedFilePath = options.schedFilePath; // as power-up sets it
        SetupFile file{store, dialogs, log, fresh, station, station};
        station.engineShown = true;
        file.attachView(station);
        auto lines = fullFile();
        lines[0] = line1;
        writeSetup(crlf(lines));
        ASSERT_TRUE(file.LoadSetupInfo({}));
        fresh.chkHelp = kestrane::shell::helpStateFor(fresh.helpOption); // the first tick
        ASSERT_TRUE(file.SaveSetupInfo());
        const auto saved = setupFileLines();
        ASSERT_EQ(saved.size(), 34u) << "[" << line1 << "]";
        EXPECT_EQ(saved[0], "1") << "line 1 is always saved as 1";
        for (std::size_t i = 1; i < 34; ++i)
            EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1 << " with line 1 [" << line1 << "]";
    }
    // The log is not cleared between the passes, so four files with two entries each make 8.
    EXPECT_EQ(log.entries.size(), 8u) << "each damaged line, and each file kept aside";
}

TEST_F(SetupFileTest, VoiceTrackLineAppliedOnlyAtTwentyFiveCharacters) {
    const struct {
        const char* line30;
        const char* runtime;
        const char* level;
    } cases[] = {
        {"02:30.0 01.5 02.0 2500   ", "02:30.0", "2500   "},
        {"02:30.0 01.5 02.0 2500  ", "01:00.0", "3000   "},
        {"02:30.0 01.5 02.0 2500    ", "01:00.0", "3000   "},
    };
    for (const auto& c : cases) {
        SetupOptions fresh;
        SetupFile file{store, dialogs, log, fresh, station, station};
        auto lines = fullFile();
        lines[29] = c.line30;
        writeSetup(crlf(lines));
        ASSERT_TRUE(file.LoadSetupInfo({}));
        EXPECT_EQ(fresh.mskRecordingOptionsVTruntime, c.runtime) << "[" << c.line30 << "]";
        EXPECT_EQ(fresh.mskRecordingOptionsRecTrigLevel, c.level) << "[" << c.line30 << "]";
    }
}

TEST_F(SetupFileTest, MissingFileIsReportedAndBlocksEverySave) {
    ASSERT_FALSE(setup.LoadSetupInfo({}));
    const std::string file = store.pathOf(OptionFile::SetupFile).string();
    EXPECT_TRUE(dialogs.sawText("File " + file + "' not found.")) << dialogs.texts().at(0);
    EXPECT_FALSE(setup.setupLoaded());
    // Even once the file exists again, this run never saves: neither the setup file nor any
    // of the option files saved with it.
    writeSetup("keep\r\n");
    // The failed load blocks saving for as long as this SetupFile exists; it does not look again
    // whether the file is back. Otherwise defaults that were never read from disk would overwrite
    // the station's settings. The second call shows that a refused save does not lift the block.
    EXPECT_FALSE(setup.SaveSetupInfo());
    EXPECT_FALSE(setup.SaveSetupInfo());
    EXPECT_EQ(setupBytes(), "keep\r\n");
    for (auto id :
         {OptionFile::ComportTwo, OptionFile::FullServiceSatChannels, OptionFile::CallLetters,
          OptionFile::DefaultVolume, OptionFile::PathToLibrary, OptionFile::TRecWindow,
          OptionFile::SetupPassword, OptionFile::DockSourceTitles, OptionFile::JockNames})
        EXPECT_FALSE(store.exists(id)) << OptionStore::entry(id).name;
}

TEST_F(SetupFileTest, UnwritableSetupFileIsReported) {
    writeSetup("");
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    fs::remove(store.pathOf(OptionFile::SetupFile));
    // A folder under the file's name makes the write fail on disk while the earlier successful
    // load still permits saving. The option files are written before the setup file and are not
    // taken back, so a failed save can leave the new option files beside the old setup.
    fs::create_directories(store.pathOf(OptionFile::SetupFile)); // cannot be replaced
    EXPECT_FALSE(setup.SaveSetupInfo());
    EXPECT_TRUE(dialogs.sawText("Error saving Setup assignments."));
    EXPECT_TRUE(store.exists(OptionFile::CallLetters)); // option files already written stay
}

TEST_F(SetupFileTest, OptionFilesSavedBesideIt) {
    writeSetup("");
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    // Some of these values are corrected on the way to disk, and the options afterwards hold the
    // corrected form: 9 becomes 6 in both the file and the box, the call letters lose their outer
    // spaces, and the word in the window size gives 1800.
    options.portbox2 = "2";
    options.fulllogicbox = "9";
    options.callletterbox = "  WKRN ";
    options.trecwindowsizebox = "soon";
    options.defaultVolume = "65535";
    options.namelistbox = {"Studio A", "Network"};
    options.jocknamebox = {"Ann", "Bob"};
    options.setupPassword = kestrane::shell::SetupPassword::fromTyped("lock", 1000);
    ASSERT_TRUE(setup.SaveSetupInfo());

    auto bytes = [&](OptionFile id) { return platform::readFile(store.pathOf(id)).value_or("-"); };
    EXPECT_EQ(bytes(OptionFile::ComportTwo), "2\r\n38400\r\n");
    EXPECT_EQ(bytes(OptionFile::FullServiceSatChannels), "6\r\n");
    EXPECT_EQ(options.fulllogicbox, "6");
    EXPECT_EQ(options.fullServiceSatChannels, 6);
    EXPECT_EQ(bytes(OptionFile::CallLetters), "WKRN\r\n");
    EXPECT_EQ(options.callLetters, "WKRN");
    EXPECT_EQ(bytes(OptionFile::DefaultVolume), "65535\r\n");
    EXPECT_EQ(bytes(OptionFile::PathToLibrary), options.libraryDir + "\r\n");
    EXPECT_EQ(bytes(OptionFile::TRecWindow), "1800\r\n");
    EXPECT_EQ(options.trecWindow, 1800);
    // Typed in lower case and matched in upper case: the password comparison ignores case.
    EXPECT_TRUE(store.readSetupPassword().matches("LOCK"));
    EXPECT_EQ(bytes(OptionFile::DockSourceTitles), "Studio A\r\nNetwork\r\n");
    // The tables count from 1 while the list boxes count from 0, so the second title, Network, is
    // found at index 2, and the entry after the last title is empty.
    EXPECT_EQ(options.sourceTitles[2], "Network");
    EXPECT_EQ(options.sourceTitles[3], "");
    EXPECT_EQ(options.jockNameTable[1], "Ann");
}

TEST_F(SetupFileTest, ColoursThatAreNoColourLeaveTheStores) {
    auto lines = fullFile();
    lines[19] = "clNotAColour"; // line 20
    lines[23] = "";             // line 24
    writeSetup(crlf(lines));
    setup.attachView(station);
    const auto& buttons = station.buttons;
    const auto& leds = station.leds;
    ASSERT_TRUE(setup.LoadSetupInfo({}));
    EXPECT_EQ(options.pnlButtonsColor1, kestrane::shell::kMaroon);
    EXPECT_EQ(options.pnlButtonsColor2, 0x112233u);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], (std::pair<unsigned, unsigned>{kestrane::shell::kMaroon, 0x112233u}));
    EXPECT_EQ(options.player1Color, 0xFABD74u);
    ASSERT_EQ(leds.size(), 3u);
    EXPECT_EQ(leds[0], (std::pair<int, unsigned>{1, 0xFABD74u}));
    EXPECT_EQ(leds[2], (std::pair<int, unsigned>{3, 0xC0C0C0u}));
}

TEST_F(SetupFileTest, ColourTextForms) {
    using kestrane::shell::colourToText;
    using kestrane::shell::textToColour;
    EXPECT_EQ(colourToText(0x000080), "clMaroon");
    EXPECT_EQ(colourToText(0xC0C0C0), "clSilver");
    EXPECT_EQ(colourToText(0xFF00000F), "clBtnFace");
    EXPECT_EQ(colourToText(0xC08000), "$00C08000");
    EXPECT_EQ(textToColour("clsilver"), 0xC0C0C0u);
    EXPECT_EQ(textToColour("$00C08000"), 0xC08000u);
    EXPECT_EQ(textToColour("0xFF"), 0xFFu);
    EXPECT_EQ(textToColour("255"), 0xFFu);
    EXPECT_EQ(textToColour(""), std::nullopt);
    EXPECT_EQ(textToColour("$"), std::nullopt);
    // Ten hex digits do not fit into 32 bits; the text is refused, not cut to its lower digits.
    EXPECT_EQ(textToColour("$1234567890"), std::nullopt);
    EXPECT_EQ(textToColour("blue"), std::nullopt);
}

TEST_F(SetupFileTest, LibraryFolderChoice) {
    const fs::path elsewhere = tmp.path() / "Audio";
    fs::create_directories(elsewhere);
    struct Case {
        const char* pathFile; // nullptr: no "Path to Library.txt"
        std::string line27;
        bool schedulingPc;
        fs::path expected;
    };
    const fs::path dataLib = tmp.dataRoot() / "Library";
    const Case cases[] = {
        {nullptr, elsewhere.string(), false, elsewhere},
        {nullptr, (tmp.path() / "gone").string(), false, dataLib},
        {nullptr, "X:\\", false, dataLib},
        {"   ", elsewhere.string(), false, dataLib}, // blank: the fixed default folder
        {"", (tmp.path() / "gone").string(), false, dataLib},
        // The data root sits on "drive" G (<G>/Velmora/Ombrix): the stored folder moves there.
        {"D:\\Station\\Library", "", true, tmp.path() / "G" / "Station" / "Library"},
    };
    for (const auto& c : cases) {
        const fs::path root =
            c.schedulingPc ? tmp.path() / "G" / "Velmora" / "Ombrix" : tmp.dataRoot();
        OptionStore s{{root, tmp.dataRoot(), tmp.systemDrive(), tmp.path()}};
        fs::create_directories(s.setupFolder());
        // The cases on the ordinary data root share one setup folder, so a path file left by an
        // earlier case would decide a later one that is meant to have none.
        fs::remove(s.pathOf(OptionFile::PathToLibrary));
        if (c.pathFile)
            TempDataRoot::writeFile(s.pathOf(OptionFile::PathToLibrary), c.pathFile);
        auto lines = fullFile();
        lines[26] = c.line27;
        TempDataRoot::writeFile(s.pathOf(OptionFile::SetupFile), crlf(lines));
        SetupOptions o;
        SetupFile f{s, dialogs, log, o, station, station};
        ASSERT_TRUE(f.LoadSetupInfo({c.schedulingPc, 1024}));
        EXPECT_EQ(o.libraryDir, c.expected.string())
            << c.line27 << " / " << (c.pathFile ? c.pathFile : "-");
    }
}

// A station whose data root is the "Ombrix" of the folder it was started from: the default
// library (an empty setup file and no "Path to Library.txt", or the default text in either) is
// its own "Library", never that of the default data root, which is another station's.
TEST_F(SetupFileTest, TheDefaultLibraryIsTheDataRootsOwn) {
    // The other station's library must exist, or the test would prove little: a load that wrongly
    // chose it could still end up at the right folder because the wrong one was missing.
    ASSERT_TRUE(fs::is_directory(tmp.dataRoot() / "Library")); // the other station's
    const fs::path start = tmp.path() / "station";
    const fs::path root = start / "Ombrix";
    fs::create_directories(root / "Library");
    const struct {
        const char* pathFile; // nullptr: no "Path to Library.txt"
        const char* setupFile;
    } cases[] = {
        {nullptr, ""},
        {"C:\\Velmora\\Ombrix\\Library\r\n", ""},
        {"c:\\velmora\\ombrix\\library\r\n", ""},
        {"  \r\n", ""},
        {nullptr, "C:\\Velmora\\Ombrix\\Library"},
    };
    for (const auto& c : cases) {
        OptionStore s{{root, root, tmp.systemDrive(), start}};
        fs::create_directories(s.setupFolder());
        fs::remove(s.pathOf(OptionFile::PathToLibrary));
        if (c.pathFile)
            TempDataRoot::writeFile(s.pathOf(OptionFile::PathToLibrary), c.pathFile);
        std::vector<std::string> lines;
        // With an empty string the list stays empty and crlf returns no bytes, so the setup file
        // is written with a length of zero.
        if (*c.setupFile) {
            lines = fullFile();
            lines[26] = c.setupFile;
        }
        TempDataRoot::writeFile(s.pathOf(OptionFile::SetupFile), crlf(lines));
        SetupOptions o;
        SetupFile f{s, dialogs, log, o, station, station};
        ASSERT_TRUE(f.LoadSetupInfo({}));
        EXPECT_EQ(o.libraryDir, (root / "Library").string())
            << (c.pathFile ? c.pathFile : "-") << " / " << c.setupFile;
    }
}

TEST_F(SetupFileTest, ConsoleModeAndAutomationShowInTheSavedLines) {
    writeSetup("");
    // The second value is the screen width, and 640 gives size class 3.
    ASSERT_TRUE(setup.LoadSetupInfo({false, 640}));
    EXPECT_EQ(options.screenSizeClass, 3);
    options.chkKeyboard = false;
    station.console = true;
    station.automating = true;
    const auto lines = setup.setupLines();
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[10], "1");
    EXPECT_EQ(lines[32], "automating");
}

TEST_F(SetupFileTest, CartWallRewriteKeepsLinesOneToThirtyTwo) {
    auto lines = fullFile();
    writeSetup(crlf(lines));
    ASSERT_TRUE(setup.SaveJinglesDefaultFile(true, "/wall/Jingles2.kst"));
    lines[32] = "automating";
    lines[33] = "/wall/Jingles2.kst";
    EXPECT_EQ(setupBytes(), crlf(lines));
    ASSERT_TRUE(setup.SaveJinglesDefaultFile(false, "/wall/Jingles2.kst"));
    lines[32] = "";
    EXPECT_EQ(setupBytes(), crlf(lines));

    // A short file: missing lines read as 0 or empty.
    writeSetup(crlf({"1", "0"}));
    ASSERT_TRUE(setup.SaveJinglesDefaultFile(false, "w"));
    auto got = setupFileLines();
    ASSERT_EQ(got.size(), 34u);
    EXPECT_EQ(got[1], "0");
    EXPECT_EQ(got[8], "");
    EXPECT_EQ(got[9], "0");

    // A new, empty file.
    writeSetup("");
    ASSERT_TRUE(setup.SaveJinglesDefaultFile(false, "w"));
    got = setupFileLines();
    EXPECT_EQ(got[0], "0");
    EXPECT_EQ(got[1], "1");
    EXPECT_EQ(got[3], "1");
    EXPECT_EQ(got[9], "1");
    EXPECT_EQ(got[16], "1");
    EXPECT_EQ(got[17], "0");
    EXPECT_EQ(got[33], "w");
}

TEST_F(SetupFileTest, CartWallRewriteLeavesADamagedFileAlone) {
    auto lines = fullFile();
    lines[28] = "on"; // line 29 is a number line
    writeSetup(crlf(lines));
    // Unlike a load, the rewrite puts no default in place of a damaged number. It gives up with a
    // dialog and leaves every byte as it was. A missing file is refused as well and is not
    // created.
    EXPECT_FALSE(setup.SaveJinglesDefaultFile(true, "w"));
    EXPECT_EQ(setupBytes(), crlf(lines));
    EXPECT_TRUE(dialogs.sawText("Error Saving to the Setup File."));
    fs::remove(store.pathOf(OptionFile::SetupFile));
    EXPECT_FALSE(setup.SaveJinglesDefaultFile(true, "w"));
    EXPECT_FALSE(store.exists(OptionFile::SetupFile));
}

} // namespace
