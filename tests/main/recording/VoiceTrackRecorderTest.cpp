// The voice-track recorder with small fakes of its ports: the overlaps and minimum length it
// takes from the grid, what a stop at a given moment gives the new cart, where the cart lands in
// the hour, and what a failed save or a full hour leaves alone.

#include "main/recording/VoiceTrackRecorder.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace kestrane::recording;
namespace fs = std::filesystem;

struct Fakes final : VoiceTrackAudio, VoiceTrackSchedule, VoiceTrackLibrary, RecordStartRequest {
    // --- audio: "recording" writes a small file at the prepared path.
    void prepareRecorder(const fs::path& file) override { recordFile = file; }
    bool startRecorder(std::string*) override {
        if (!recorderWorks)
            return false;
        // An input that delivers nothing leaves a wave header without a frame.
        platform::atomicWrite(recordFile, inputSilent ? std::string(kHeaderOnly, 44)
                                                      : std::string("RIFF....WAVE"));
        return true;
    }
    void stopRecorder() override {}
    // The cue's file lasts 30 s.
    void playCue(const fs::path& file, std::optional<std::int64_t> fromEndMs,
                 std::optional<std::int64_t> endCutMs) override {
        constexpr std::int64_t length = 30000;
        cue = {file, fromEndMs ? std::max<std::int64_t>(0, length - *fromEndMs) : 0,
               endCutMs ? length - *endCutMs : 0};
    }
    void stopCue() override {}
    std::int64_t playShortMs() const override { return 10; }

    // --- the grid: rows by number.
    int lastSelectedRow() const override { return selected; }
    VoiceTrackRow row(int r) const override {
        const auto it = rows.find(r);
        return it == rows.end() ? VoiceTrackRow{} : it->second;
    }
    void markScheduleChanged() override { changed = true; }
    bool hourFull() const override { return full; }
    bool placeVoiceTrack(int r, const VoiceTrackEvent& t) override {
        placed.emplace_back(r, t);
        return true;
    }

    // --- the library.
    fs::path libraryFolder() const override { return library; }
    std::optional<fs::path> cartFile(const std::string& cart) const override {
        if (cart == "SONG1")
            return library / "SONG1.wav";
        return std::nullopt;
    }
    bool cartExists(const std::string& cart) const override { return taken.count(cart) > 0; }
    void addVoiceTrack(const kestrane::library::DirectoryInfo& e) override { added.push_back(e); }

    void requestRecordStart() override { startRequested = true; }

    static constexpr const char* kHeaderOnly =
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0"
        "data\0\0\0\0";
    fs::path recordFile;
    bool recorderWorks = true;
    bool inputSilent = false;
    struct Cue {
        fs::path file;
        std::int64_t from = -1, end = -1;
    } cue;
    int selected = 1;
    std::map<int, VoiceTrackRow> rows = {{0, {"SONG1", "03.0", "05.0"}},
                                         {1, {"SONG2", "03.0", "02.0"}}};
    bool changed = false;
    bool full = false;
    std::vector<std::pair<int, VoiceTrackEvent>> placed;
    fs::path library;
    std::set<std::string> taken;
    std::vector<kestrane::library::DirectoryInfo> added;
    bool startRequested = false;
};

class VoiceTrackRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.library = root.dataRoot() / "Library";
        fs::create_directories(fakes.library);
        fs::create_directories(root.dataRoot() / "KestraneSetup");
        vt = std::make_unique<VoiceTrackRecorder>(
            fakes, fakes, fakes, fakes, dialogs, log, random,
            VoiceTrackPlaces{root.dataRoot(), root.dataRoot() / "KestraneSetup"});
    }
    // Starts a track at 0 ms, the recorder running as the system-time timer would start it.
    void startAt(const std::string& command = "Start") {
        vt->VTRecorder(command, 0);
        ASSERT_TRUE(fakes.startRequested);
        vt->startRecorderOnRequest();
    }
    // Stops at `tenths` after the start, the main clock having kept the count-down.
    void stopAt(int tenths, const std::string& command = "Stop") {
        vt->clockTick(tenths * 100);
        vt->VTRecorder(command, tenths * 100);
    }

    testsupport::TempDataRoot root;
    Fakes fakes;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    std::mt19937 random{7};
    std::unique_ptr<VoiceTrackRecorder> vt;
};

TEST(VoiceTrackTimes, TenthsAndIntroTextsConvertBothWays) {
    struct Case {
        int tenths;
        const char* text;
    };
    for (const Case& c : {Case{5, "00.5"}, Case{123, "12.3"}, Case{999, "99.9"}, Case{1500, "99.9"},
                          Case{-4, "00.0"}, Case{0, "00.0"}})
        EXPECT_EQ(TenthstoIntroTime(c.tenths), c.text) << c.tenths;
    struct Back {
        const char* text;
        int tenths;
    };
    for (const Back& b : {Back{"04.0", 40}, Back{"12.3", 123}, Back{"1x.3", 0}, Back{"12.", 0},
                          Back{"", 0}, Back{"99.9", 999}})
        EXPECT_EQ(IntroTimetoTenths(b.text), b.tenths) << b.text;
}

TEST_F(VoiceTrackRecorderTest, ANormalTrackTakesItsOverlapsFromTheEventsAround) {
    // Out of the event above "05.0", In of the selected one "03.0", classic option off.
    startAt();
    EXPECT_EQ(vt->introText(), "04.0");
    EXPECT_EQ(vt->extroText(), "02.0");
    EXPECT_EQ(vt->minimumLength(), 50 + 20 + 20);
    // The cue plays the last 5 s of the event above, stopping short by playShortAgain.
    EXPECT_EQ(fakes.cue.file, fakes.library / "SONG1.wav");
    EXPECT_EQ(fakes.cue.from, 25000);
    EXPECT_EQ(fakes.cue.end, 29990);
    stopAt(95);
    ASSERT_EQ(fakes.added.size(), 1u);
    const auto& e = fakes.added[0];
    EXPECT_EQ(e.Intro.str(), "04.0");
    EXPECT_EQ(e.Extro.str(), "02.0");
    EXPECT_EQ(e.Type.str(), "V");
    EXPECT_EQ(e.Title.str(), "VT for SONG1 & SONG2");
    EXPECT_EQ(e.Runtime.str(), "00:09.5");
    EXPECT_EQ(e.Cart.str().substr(0, 2), "VT");
    EXPECT_TRUE(fs::exists(e.Path.str()));
    EXPECT_EQ(fs::path(e.Path.str()).parent_path(), fakes.library);
    EXPECT_FALSE(fs::exists(vt->tempFile()));
    ASSERT_EQ(fakes.placed.size(), 1u);
    EXPECT_EQ(fakes.placed[0].first, 1);
    EXPECT_EQ(fakes.placed[0].second.cart, e.Cart.str());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
}

TEST_F(VoiceTrackRecorderTest, WhereTheStopFallsDecidesTheOverlaps) {
    // e = 50 (Out of the row above), minimum 90 tenths with the classic option off.
    struct Case {
        const char* what;
        bool classic;
        const char* command;
        int stopTenths;
        const char* intro;
        const char* extro;
    };
    for (const Case& c : {
             Case{"after the minimum: the start's overlaps", false, "Stop", 120, "04.0", "02.0"},
             Case{"before the minimum, past e + 20", false, "Stop", 80, "04.0", "01.0"},
             Case{"exactly e + 20: halved", false, "Stop", 70, "02.5", "02.5"},
             Case{"short: halved, never below 0", false, "Stop", 10, "00.0", "00.0"},
             Case{"classic option on, before the minimum: halved", true, "Stop", 60, "02.0",
                  "02.0"},
             Case{"talk over, 1.2 s", true, "StopClassic", 12, "00.5", "00.0"},
             Case{"talk over, 20 s", true, "StopClassic", 200, "00.5", "18.5"},
             Case{"talk over, over 99.9 s", true, "StopClassic", 1500, "00.5", "99.9"},
         }) {
        SCOPED_TRACE(c.what);
        SetUp();
        fakes.added.clear();
        fakes.startRequested = false;
        vt->settings.classicIntroExtro = c.classic;
        startAt(std::string(c.command) == "StopClassic" ? "StartClassic" : "Start");
        stopAt(c.stopTenths, c.command);
        ASSERT_EQ(fakes.added.size(), 1u);
        EXPECT_EQ(fakes.added[0].Intro.str(), c.intro);
        EXPECT_EQ(fakes.added[0].Extro.str(), c.extro);
    }
}

TEST_F(VoiceTrackRecorderTest, RowZeroCuesItsOwnCartAndNamesIt) {
    fakes.selected = 0;
    startAt();
    EXPECT_EQ(fakes.cue.from, 30000) << "Out is 00.0: the cue starts at the end";
    stopAt(100);
    ASSERT_EQ(fakes.added.size(), 1u);
    EXPECT_EQ(fakes.added[0].Title.str(), "VT for ...SONG1");
}

TEST_F(VoiceTrackRecorderTest, TheCartNumberIsOneNoCartCarries) {
    // The first draws of this seed are taken: the recorder draws until a number is free.
    std::mt19937 copy{7};
    std::uniform_int_distribution<int> draw(0, 999998);
    const std::string first = "VT" + std::to_string(draw(copy));
    fakes.taken.insert(first.substr(0, 8));
    startAt();
    stopAt(100);
    ASSERT_EQ(fakes.added.size(), 1u);
    EXPECT_NE(fakes.added[0].Cart.str(), first.substr(0, 8));
    EXPECT_EQ(fakes.added[0].Cart.str().substr(0, 2), "VT");
}

TEST_F(VoiceTrackRecorderTest, WhatASaveThatFailsOrAFullHourLeaves) {
    // The take cannot be saved (it was never recorded): no cart, no slot, a message.
    fakes.recorderWorks = false;
    startAt();
    stopAt(100);
    EXPECT_TRUE(fakes.added.empty());
    EXPECT_TRUE(fakes.placed.empty());
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text.rfind("Error saving Voice Track file", 0), 0u);

    // A full hour refuses the start: nothing records, nothing is overwritten.
    dialogs.shown.clear();
    fakes.recorderWorks = true;
    fakes.full = true;
    fakes.startRequested = false;
    vt->VTRecorder("Start", 0);
    EXPECT_FALSE(vt->recording());
    EXPECT_FALSE(fakes.startRequested);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("This hour is full"), std::string::npos);
}

// A take the input delivered nothing to is no voice track: it fails in the log and on screen,
// no cart is made and the hour is left as it was.
TEST_F(VoiceTrackRecorderTest, ATakeWithoutAudioFailsAndPlacesNothing) {
    fakes.inputSilent = true;
    startAt();
    stopAt(95);
    EXPECT_FALSE(vt->recording());
    EXPECT_TRUE(fakes.added.empty());
    EXPECT_TRUE(fakes.placed.empty());
    EXPECT_TRUE(fs::is_empty(fakes.library));
    EXPECT_FALSE(fs::exists(vt->tempFile()));
    const std::string message = "The voice track recording has failed: the take holds no audio "
                                "(the record input delivered nothing); nothing was saved or "
                                "placed in the schedule";
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "VT-FAIL");
    EXPECT_EQ(log.entries[0].message, message);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, message);
}

TEST_F(VoiceTrackRecorderTest, AbortSavesNothingAndTheButtonsChooseByState) {
    startAt();
    vt->VTRecorder("Abort", 50);
    EXPECT_FALSE(vt->recording());
    EXPECT_TRUE(fakes.added.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Voice Track recording aborted");

    // The right button without the classic option only explains.
    dialogs.shown.clear();
    vt->pressVoice(true, 0);
    EXPECT_FALSE(vt->recording());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Classic Intro/extro"), std::string::npos);

    // With it, a right press during a normal track finishes it as talk over.
    vt->settings.classicIntroExtro = true;
    vt->pressVoice(false, 0);
    EXPECT_TRUE(vt->recording());
    EXPECT_TRUE(fakes.changed);
    vt->startRecorderOnRequest();
    vt->clockTick(200);
    vt->pressVoice(true, 200);
    EXPECT_FALSE(vt->recording());
    ASSERT_EQ(fakes.added.size(), 1u);
    EXPECT_EQ(fakes.added[0].Intro.str(), "00.5");
    EXPECT_EQ(fakes.added[0].Extro.str(), "00.0");
}

TEST_F(VoiceTrackRecorderTest, OnlyASchedulingPcTellsTheAirPcOfTheTrack) {
    for (bool scheduling : {false, true}) {
        SetUp();
        fakes.added.clear();
        fakes.startRequested = false;
        vt->settings.schedulingPc = scheduling;
        startAt();
        stopAt(100);
        ASSERT_EQ(fakes.added.size(), 1u);
        const std::string name = fs::path(fakes.added[0].Path.str()).filename().string();
        const fs::path command = root.dataRoot() / "UpdateCommands" / ("NEW-" + name);
        EXPECT_EQ(fs::exists(command), scheduling);
        if (scheduling) {
            EXPECT_EQ(platform::readFirstLine(command).value_or(""), "save file");
        }
    }
}

} // namespace
