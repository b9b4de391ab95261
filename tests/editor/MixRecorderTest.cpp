#include "editor/HalvexProgram.h"

#include "platform/SimulatedClock.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace mixrecordertest {

namespace {

namespace fs = std::filesystem;
using halvex::kMixRate;

// Halvex with a tone writer and a wait for the mix.
struct Halvex : testsupport::HalvexOnClock {
    Halvex() {
        // The answer is queued ahead of start(), so it is already there for a question asked
        // during start-up.
        dialogs.answers = {false};
        start();
    }
    fs::path tone(const std::string& name, double seconds) {
        const fs::path file = root.path() / name;
        testsupport::writeToneWav(file, {.seconds = seconds, .frequency = 440.0});
        return file;
    }
    // Runs the clock until the recording and its mix-down are over (generous deadline).
    bool mixed() {
        // The end of recording is not enough, since the mix is created after it. Both flags must
        // be down before the file and its length can be relied on.
        auto& mix = program->mix();
        return runUntil([&] { return !mix.recording() && !mix.creatingMix(); });
    }
};

long long frameOf(double seconds) {
    return static_cast<long long>(seconds * kMixRate + 0.5);
}

TEST(MixRecorder, AnEventClickedAt12_3SecondsStartsThereInTheMix) {
    Halvex h;
    ASSERT_TRUE(h.program->started());
    auto& mix = h.program->mix();
    mix.setEventFile(2, h.tone("jingle.wav", 1.0));
    // An empty path means no bed. A bed would sound from the beginning, and firstAbove would then
    // find it instead of the event.
    mix.setBed({});
    // The argument is in seconds while runMs and mixLengthMs count milliseconds, so 14 here
    // corresponds to the 14000 checked below.
    ASSERT_TRUE(mix.startMixRecord(14));
    h.runMs(12300);
    mix.eventClicked(2);
    ASSERT_TRUE(h.mixed());
    // The count-down stopped the recording a tick after its 14 s.
    EXPECT_GE(mix.mixLengthMs(), 14000);
    EXPECT_LE(mix.mixLengthMs(), 14200);
    const auto out = testsupport::readWav(mix.mixFile());
    ASSERT_TRUE(out.ok);
    // The frame count is compared with the length the recorder reports and not with 14 s, because
    // the recording may run up to 200 ms over.
    EXPECT_EQ(out.frames(), frameOf(mix.mixLengthMs() / 1000.0));
    EXPECT_NEAR(out.firstAbove(0.01f), frameOf(12.3), 30);
    EXPECT_EQ(h.program->editor().currentFile(), mix.mixFile()) << "the mix opens in the view";
}

TEST(MixRecorder, TheBedIsSilentForTheLastHalfSecond) {
    Halvex h;
    auto& mix = h.program->mix();
    mix.setBed(h.tone("bed.wav", 30.0));
    // The limit is 30 s but the recording is stopped after about 6 s. The fade must therefore be
    // placed by the real length, and the 30 s bed cannot end before it.
    ASSERT_TRUE(mix.startMixRecord(30));
    h.runMs(6000);
    mix.stopMix();
    ASSERT_TRUE(h.mixed());
    const auto out = testsupport::readWav(mix.mixFile());
    ASSERT_TRUE(out.ok);
    const double length = mix.mixLengthMs() / 1000.0;
    // Measured back from the end: for a length of 6.0 s the bed is at full level up to 3.9 s,
    // still audible between 4.5 s and 5.0 s, and exactly zero after 5.5 s. The extra frame skips
    // the boundary itself.
    EXPECT_NEAR(out.peak(0, frameOf(length - 2.1)), 0.5f, 0.02f);
    EXPECT_GT(out.peak(frameOf(length - 1.5), frameOf(length - 1.0)), 0.0f);
    EXPECT_EQ(out.peak(frameOf(length - 0.5) + 1, out.frames()), 0.0f);
}

TEST(MixRecorder, ASeventhEventAndStoppingAPlayingOneAreRefused) {
    Halvex h;
    auto& mix = h.program->mix();
    // At 5 s the jingle is sure to be still playing when the same button is clicked a second time.
    const fs::path jingle = h.tone("jingle.wav", 5.0);
    for (int b = 0; b < 6; ++b)
        mix.setEventFile(b, jingle);
    ASSERT_TRUE(mix.startMixRecord(30));
    h.runMs(100);
    mix.eventClicked(0);
    mix.eventClicked(0); // still playing: refused, and the entry is used all the same
    EXPECT_TRUE(h.dialogs.sawText("A playing audio file can not be stopped while recording!"));
    // The two clicks on button 0 have used entries 0 and 1, so buttons 1 to 4 fill entries 2 to 5.
    // That makes six, and the click on button 5 finds no entry left although its own file has
    // never played.
    for (int b = 1; b < 5; ++b)
        mix.eventClicked(b);
    mix.eventClicked(5);
    EXPECT_TRUE(h.dialogs.sawText("Only 6 audio files can be mixed"));
    const auto& log = mix.eventLog();
    EXPECT_EQ(log[0].file, jingle);
    // The refused click leaves its entry in the log with an empty path, so code that walks the log
    // has to expect gaps between used entries.
    EXPECT_TRUE(log[1].file.empty());
    EXPECT_EQ(log[5].file, jingle) << "the sixth entry, from the sixth accepted click";
    mix.stopMix();
    ASSERT_TRUE(h.mixed());
}

// Records what the mix panel is told to show.
struct MixSpy final : halvex::MixView {
    void showEventCaption(int b, const std::string& text) override {
        events[static_cast<std::size_t>(b)] = text;
    }
    void showBedCaption(const std::string& text) override { bed = text; }
    void showPlayerPlaying(int p, bool on) override { playing[static_cast<std::size_t>(p)] = on; }
    void showAssignMode(bool on, bool) override { assign = on; }
    void showRecordTime(const std::string&) override {}
    void showCreatingMix(bool) override {}
    void showMixPosition(const std::string&) override {}
    std::array<std::string, halvex::kMixEvents> events;
    std::string bed;
    // Index 0 stands for the bed's player and index b + 1 for event button b, which is how the
    // tests below read it.
    std::array<bool, halvex::kMixPlayers> playing{};
    bool assign = false;
};

TEST(MixRecorder, AssignModePicksFilesAndRefusesWhatIsNoPcmWave) {
    Halvex h;
    auto& mix = h.program->mix();
    MixSpy spy;
    mix.attachView(spy);
    const fs::path jingle = h.tone("jingle.wav", 1.0);
    const fs::path text = h.root.path() / "notes.wav";
    testsupport::TempDataRoot::writeFile(text, "this is no wave");
    mix.toggleAssignMode();
    EXPECT_TRUE(spy.assign);
    // The file dialog takes these in order, one for each request: button 3 gets the jingle, button
    // 4 the text file, and the bed line the jingle again.
    h.dialogs.files = {jingle.string(), text.string(), jingle.string()};
    mix.eventButtonClicked(3);
    EXPECT_EQ(mix.eventFile(3), jingle);
    EXPECT_EQ(spy.events[3], "jingle.wav");
    EXPECT_FALSE(mix.recording()) << "an assigning click plays nothing";
    mix.eventButtonClicked(4);
    // The refused file must not stay assigned. The button keeps its dashed caption, which is what
    // a button without a file shows.
    EXPECT_TRUE(mix.eventFile(4).empty());
    EXPECT_EQ(spy.events[4], "------------------------");
    EXPECT_TRUE(h.dialogs.sawText(halvex::MixRecorder::kNotPcmMessage));
    mix.bedLineClicked();
    EXPECT_EQ(mix.bed(), jingle);
    mix.toggleAssignMode();
    EXPECT_FALSE(spy.assign);
}

TEST(MixRecorder, ClearingAsksFirstAndEmptiesWhatWasAnsweredYes) {
    Halvex h;
    auto& mix = h.program->mix();
    MixSpy spy;
    mix.attachView(spy);
    const fs::path jingle = h.tone("jingle.wav", 1.0);
    for (int b = 0; b < halvex::kMixEvents; ++b)
        mix.setEventFile(b, jingle);
    mix.setBed(jingle);
    // Answers are used up in order, one per question, so the first clear of button 1 is declined
    // and the second is confirmed.
    h.dialogs.answers = {false, true};
    mix.clearEventAsked(1);
    EXPECT_EQ(mix.eventFile(1), jingle) << "answered No";
    mix.clearEventAsked(1);
    EXPECT_TRUE(mix.eventFile(1).empty());
    // One answer is for clearAllAsked and one for clearBedAsked. Clearing all six buttons asks a
    // single question, or the bed's question would run out of answers.
    h.dialogs.answers = {true, true};
    mix.clearAllAsked();
    for (int b = 0; b < halvex::kMixEvents; ++b)
        EXPECT_TRUE(mix.eventFile(b).empty()) << b;
    EXPECT_EQ(mix.bed(), jingle) << "clearing all six keeps the bed";
    mix.clearBedAsked();
    EXPECT_TRUE(mix.bed().empty());
    EXPECT_EQ(spy.bed, "No bed selected");
    EXPECT_TRUE(h.dialogs.sawText("Would you like to clear ALL six the audio files?"));
}

// Players that will not let go of their files: a clear answered Yes says it failed, and the
// button keeps its file.
struct StuckPlayers final : halvex::MixPlayers {
    // The recorder empties a player by loading an empty path, so refusing just that path makes
    // every clear fail while ordinary assignments still work.
    bool load(int player, const fs::path& file, std::string*) override {
        if (file.empty())
            return false;
        files[static_cast<std::size_t>(player)] = file;
        return true;
    }
    bool play(int, std::string*) override { return true; }
    void stop(int) override {}
    bool playing(int) const override { return false; }
    std::int64_t positionMs(int) const override { return 0; }
    void stopAll() override {}
    std::array<fs::path, halvex::kMixPlayers> files;
};

// An empty implementation that always reports no playback. It is there because the MixRecorder
// constructor takes an audition to talk to.
struct NoAudition final : halvex::EditAudition {
    void playEdit() override {}
    void stopEdit() override {}
    bool editPlaying() const override { return false; }
};

// Ignores both calls, since the test that uses it never finishes a recording.
struct NoHandOver final : halvex::RecordingHandOver {
    void clearView() override {}
    void openRecording(const fs::path&) override {}
};

TEST(MixRecorder, AClearThePlayerRefusesSaysSoAndKeepsTheFile) {
    testsupport::HalvexOnClock h;
    StuckPlayers players;
    NoAudition audition;
    NoHandOver handOver;
    // Built directly, without h.start(), so that StuckPlayers can take the place of real players.
    // The one simulated clock fills two parameters. The stubs are declared before the recorder and
    // therefore outlive it.
    halvex::MixRecorder mix(*h.audio, h.clock, h.clock, h.dialogs, players, handOver, audition,
                            h.root.path());
    const fs::path jingle = h.root.path() / "jingle.wav";
    testsupport::writeToneWav(jingle, {.seconds = 0.5});
    ASSERT_TRUE(mix.setEventFile(0, jingle));
    ASSERT_TRUE(mix.setBed(jingle));
    // One Yes for each of the three clears, so each gets past its question and reaches the
    // refusing player.
    h.dialogs.answers = {true, true, true};
    mix.clearEventAsked(0);
    mix.clearAllAsked();
    mix.clearBedAsked();
    int said = 0;
    for (const auto& text : h.dialogs.texts())
        said += text == "Error clearing the file!";
    EXPECT_EQ(said, 3);
    EXPECT_EQ(mix.eventFile(0), jingle);
    EXPECT_EQ(mix.bed(), jingle);
}

// A Mic.wav of the last take that cannot be replaced is not recorded over: the start is
// refused with its message and nothing runs.
TEST(MixRecorder, AnOldTakeThatCannotBeReplacedRefusesTheRecording) {
    Halvex h;
    auto& mix = h.program->mix();
    // This makes Mic.wav a directory with something in it, which can be neither overwritten as a
    // file nor deleted by a plain remove.
    fs::create_directories(mix.micFile() / "held");
    EXPECT_FALSE(mix.startMixRecord(30));
    EXPECT_TRUE(h.dialogs.sawText("ERROR: recording Mic.wav could not be started"));
    EXPECT_FALSE(mix.recording());
    fs::remove_all(mix.micFile());
    // The same call succeeds once the obstacle is gone, which shows that the refused start left no
    // half-begun recording behind.
    EXPECT_TRUE(mix.startMixRecord(30));
    mix.stopMix();
    ASSERT_TRUE(h.mixed());
}

TEST(MixRecorder, PlayersPlayTheBedAndEventsAndShowTheirTimes) {
    Halvex h;
    auto& mix = h.program->mix();
    MixSpy spy;
    mix.attachView(spy);
    mix.setEventFile(0, h.tone("jingle.wav", 2.0));
    mix.setBed(h.tone("bed.wav", 20.0));
    // Captions are refreshed as the clock runs, so a little time has to pass before the lengths
    // can be expected in them.
    h.runMs(200);
    EXPECT_EQ(spy.events[0], "jingle.wav  (00:02.0)") << "idle: the length";
    EXPECT_EQ(spy.bed, "bed.wav  (00:20.0)");

    // Outside a recording a click auditions and a second click stops.
    mix.eventClicked(0);
    h.runMs(200);
    EXPECT_TRUE(spy.playing[1]);
    mix.eventClicked(0);
    h.runMs(200);
    EXPECT_FALSE(spy.playing[1]);
    EXPECT_EQ(spy.events[0], "jingle.wav  (00:02.0)");

    // The bed plays by itself while the mix is recorded; an event plays to its end.
    ASSERT_TRUE(mix.startMixRecord(30));
    h.runMs(200);
    EXPECT_TRUE(spy.playing[0]);
    mix.eventClicked(0);
    h.runMs(200);
    EXPECT_TRUE(spy.playing[1]);
    EXPECT_NE(spy.events[0], "jingle.wav  (00:02.0)") << "playing: the time that remains";
    EXPECT_TRUE(h.runUntil([&] { return !spy.playing[1]; }, 100)) << "the event ended by itself";
    // The 20 s bed goes on after the 2 s event has ended, so the end of one player must not stop
    // the others.
    EXPECT_TRUE(spy.playing[0]);
    mix.stopMix();
    h.runMs(200);
    EXPECT_FALSE(spy.playing[0]) << "Stop Mix stops the bed";
    ASSERT_TRUE(h.mixed());
}

TEST(MixRecorder, ThePlayersTimesPauseWhileTheMixIsAuditioned) {
    Halvex h;
    auto& mix = h.program->mix();
    auto& editor = h.program->editor();
    MixSpy spy;
    mix.attachView(spy);
    // The jingle's 20 s outlast all the waiting in this test. A caption that stands still is then
    // due to the pause and not to the jingle having ended.
    mix.setEventFile(0, h.tone("jingle.wav", 20.0));
    editor.displaySelectedFile(h.tone("take.wav", 2.0));
    // The selected file is what playMix will play, and it is not ready until the editor has
    // finished both rebuilding and decoding.
    ASSERT_TRUE(h.runUntil([&] { return !editor.rebuilding() && !editor.decoding(); }));
    mix.eventClicked(0); // auditioned: its button counts down
    h.runMs(300);
    ASSERT_TRUE(spy.playing[1]);
    // Reports whether the caption of button 0 changes over half a second. Its time is shown in
    // tenths, so a running count moves by about five steps. Each call also moves the clock on by
    // 500 ms, for everything that is playing.
    const auto countingDown = [&] {
        const std::string before = spy.events[0];
        h.runMs(500);
        return spy.events[0] != before;
    };
    ASSERT_TRUE(countingDown());

    mix.playMix();
    // The mix is auditioned through the editor's own playback, so both objects must agree that it
    // is running.
    EXPECT_TRUE(editor.isPlaying());
    EXPECT_TRUE(mix.mixPlaying());
    EXPECT_FALSE(countingDown()) << "the button keeps its time while the mix plays";
    mix.stopMixPlay();
    EXPECT_FALSE(editor.isPlaying());
    EXPECT_TRUE(countingDown()) << "Stop lets the time run again";

    // An audition that comes to its end lets the times run again by itself.
    mix.playMix();
    // This uses up 0.5 s of the 2 s take, so the mix is still playing while the caption is
    // watched, and its natural end comes afterwards.
    EXPECT_FALSE(countingDown());
    ASSERT_TRUE(h.runUntil([&] { return !editor.isPlaying(); }));
    EXPECT_FALSE(mix.mixPlaying());
    // The event's player kept running underneath. It was the display of its time that paused, not
    // the sound.
    EXPECT_TRUE(spy.playing[1]);
    EXPECT_TRUE(countingDown());
}

} // namespace

} // namespace mixrecordertest
