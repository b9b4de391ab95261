/*
 * Drives the recorder through takes on simulated time with a constant input level, and checks the
 * peak text, the armed and recording states, the hand-over and the wave file on disk. A test sets
 * the level, calls record and then advances the clock, so half a minute of audio needs no real
 * waiting. What the recorder tells the outside comes back through the scripted dialogs, the view
 * and the hand-over, which keep it for the checks. Two further tests cover the text readings and
 * the choice of format.
 */
#include "editor/EditorRecorder.h"

#include "common/PcmFrameReader.h"

#include "platform/SimulatedClock.h"
#include "tests/support/ShortLink.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace editorrecordertest {

namespace {

namespace fs = std::filesystem;
using halvex::EditorRecorder;

// Keeps each file handed over, in order, so an empty list means no take was delivered and a size
// of one means a take was not delivered twice.
struct HandOver final : halvex::RecordingHandOver {
    void clearView() override { ++cleared; }
    void openRecording(const fs::path& file) override { opened.push_back(file); }
    int cleared = 0;
    std::vector<fs::path> opened;
};

// Holds the latest text alone; a test that reads it sees the last update, not the highest peak.
struct Shown final : halvex::RecorderView {
    void showPeak(const std::string& text) override { peak = text; }
    std::string peak;
};

// The recorder on the simulated clock with the null input playing a level the test sets (a
// constant value on both channels, as a fraction of full scale). Its temp folder is TempFls
// under the data root unless a test picks another.
struct Rig {
    Rig()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0)),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true})) {
        // The lambda holds its own share of the level, not a pointer to the rig, so the value it
        // reads stays alive as long as the audio system keeps the function.
        platform::audio::setNullInputSignal(*audio,
                                            [level = level](float* s, int frames, std::int64_t) {
                                                // Samples are interleaved for two channels: 441
                                                // frames fill 882 floats.
                                                for (int i = 0; i < 2 * frames; ++i)
                                                    s[i] = level->load();
                                            });
        useTempFolder(root.dataRoot() / "TempFls");
    }
    // The recorder made again with `folder` as its temp folder.
    void useTempFolder(const fs::path& folder) {
        // The old recorder goes first; assigning straight over it would build the new one while
        // the old one still used the same audio system.
        recorder.reset();
        temp = folder;
        fs::create_directories(temp);
        recorder = std::make_unique<EditorRecorder>(*audio, clock, clock, dialogs, log, handOver,
                                                    temp, root.dataRoot());
        // The constructor is not given the view, so every recorder made here needs it attached
        // again.
        recorder->attachView(shown);
    }
    // Advances in 10 ms steps, rounding up: 25 would move the clock 30 ms.
    void runMs(int ms) {
        for (int t = 0; t < ms; t += 10)
            clock.advance(10);
    }
    testsupport::TempDataRoot root;
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    fs::path temp;
    std::shared_ptr<std::atomic<float>> level = std::make_shared<std::atomic<float>>(0.0f);
    platform::ScriptedDialogs dialogs;
    halvex::CollectedLog log;
    HandOver handOver;
    Shown shown;
    // Declared last so that it is destroyed first, while the clock, audio, dialogs and other
    // members it was given still exist.
    std::unique_ptr<EditorRecorder> recorder;
};

TEST(EditorRecorder, SilenceBoxReadings) {
    // The sign is dropped, numbers are held to 20 to 70 (10 gives 20, 99 gives 70), and text that
    // is no number gives 40.
    const struct {
        const char* text;
        int level;
    } cases[] = {{"-55", 55}, {"55", 55}, {"10", 20}, {"x", 40}, {"", 40}, {"99", 70}, {"40", 40}};
    for (const auto& c : cases)
        EXPECT_EQ(halvex::silenceLevelFromText(c.text), c.level) << c.text;
    EXPECT_EQ(halvex::countDownMs("00:30"), 30000);
    // 2 x 60 + 5 = 125 seconds.
    EXPECT_EQ(halvex::countDownMs("02:05"), 125000);
    EXPECT_EQ(halvex::countDownMs("__:__"), std::nullopt);
}

TEST(EditorRecorder, FullScaleShows93Percent) {
    Rig rig;
    rig.recorder->record("40");
    *rig.level = 1.0f;
    rig.runMs(300);
    EXPECT_EQ(rig.shown.peak, "93%");
    rig.recorder->stop();
}

TEST(EditorRecorder, PeaksBelowTheThresholdNeverStartDown) {
    Rig rig;
    rig.recorder->setMode(EditorRecorder::Mode::Down);
    EXPECT_EQ(rig.recorder->record("40"), "40");
    // The trigger is an amplitude out of 32767; the 290 played below stays 10 under it.
    EXPECT_EQ(rig.recorder->triggerLevel(), 300);
    EXPECT_TRUE(rig.recorder->isArmed());
    *rig.level = 290.0f / 32767.0f; // just below -40 dB
    rig.runMs(5000);
    EXPECT_FALSE(rig.recorder->isRecording());
    EXPECT_TRUE(rig.recorder->isArmed());
    EXPECT_FALSE(fs::exists(rig.recorder->recordPath()));
    // Stopping while still armed ends the wait without handing over a file.
    rig.recorder->stop();
    EXPECT_TRUE(rig.handOver.opened.empty());
}

TEST(EditorRecorder, DownStopsThirtySecondsAfterTheTrigger) {
    Rig rig;
    rig.recorder->setMode(EditorRecorder::Mode::Down);
    rig.recorder->setCountDownText("00:30");
    rig.recorder->record("40");
    rig.runMs(10000); // ten seconds of silence first: the count-down has not begun
    EXPECT_FALSE(rig.recorder->isRecording());
    *rig.level = 0.5f;
    const auto armedAt = rig.clock.monotonicMs();
    int waited = 0;
    // Bounded to one simulated second, so a recorder that never triggers fails the assertion below
    // instead of looping for ever.
    while (!rig.recorder->isRecording() && waited < 1000) {
        rig.clock.advance(10);
        waited += 10;
    }
    ASSERT_TRUE(rig.recorder->isRecording());
    const auto triggeredAt = rig.clock.monotonicMs();
    EXPECT_LE(triggeredAt - armedAt, 200);
    while (rig.recorder->isRecording() && rig.clock.monotonicMs() - triggeredAt < 60000)
        rig.clock.advance(10);
    const auto stoppedAfter = rig.clock.monotonicMs() - triggeredAt;
    // Had the count-down begun at record, the ten silent seconds would have used up a third of it
    // and the take would end about 20 s after the trigger.
    EXPECT_GE(stoppedAfter, 30000);
    EXPECT_LE(stoppedAfter, 30300);
    ASSERT_EQ(rig.handOver.opened.size(), 1u);
    EXPECT_EQ(rig.handOver.opened[0], rig.recorder->recordPath());
    // 44 bytes of header and 4 bytes a frame (16 bit, stereo) for 29 s: at least 5,115,644 bytes,
    // one second short of the full count-down.
    EXPECT_GE(fs::file_size(rig.recorder->recordPath()), 44u + 4u * 44100u * 29u);
}

TEST(EditorRecorder, UpStartsOnTheNextTickAndRefusesASecondStart) {
    Rig rig;
    rig.recorder->record("40");
    rig.runMs(200);
    EXPECT_TRUE(rig.recorder->isRecording());
    EXPECT_EQ(rig.handOver.cleared, 1);
    // The refused call must leave the running take alone: one stop later, exactly one file has
    // been handed over.
    rig.recorder->record("40");
    EXPECT_TRUE(rig.dialogs.sawText("Recording is already in progress!"));
    rig.runMs(2000);
    rig.recorder->stop();
    EXPECT_FALSE(rig.recorder->isRecording());
    ASSERT_EQ(rig.handOver.opened.size(), 1u);
}

// The record path is limited to 129 characters, counted as the station spells it under the
// data root ("C:\Velmora\Ombrix\..."), whatever folder the data root is here, and as it
// stands outside it (a folder reached through a short link); the message gives the length
// counted.
TEST(EditorRecorder, TooLongATempFolderRefuses) {
    struct Case {
        const char* what;
        bool underRoot;
        std::size_t chars; // of the record path as counted
        bool records;
    };
    const Case cases[] = {
        {"under the data root, 129", true, 129, true},
        {"under the data root, 130", true, 130, false},
        {"outside the data root, 129", false, 129, true},
        {"outside the data root, 130", false, 130, false},
    };
    const std::size_t name = std::string("TempRecord.wav").size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        testsupport::ShortLink link(rig.root.path());
        ASSERT_FALSE(link.path().empty());
        const fs::path base = c.underRoot ? rig.root.dataRoot() : link.path();
        const std::size_t baseChars =
            c.underRoot ? common::kStationDataRoot.size() : link.path().string().size();
        // The 2 stands for the separators on either side of the folder name. With a base of 20
        // characters, 129 - 20 - 2 - 14 gives a folder of 93. The subtraction is unsigned, so the
        // base must stay shorter than 113 characters or the count would wrap.
        rig.useTempFolder(base / std::string(c.chars - baseChars - 2 - name, 'd'));
        // Confirms the path built has the intended length before the limit itself is tested.
        ASSERT_EQ(common::stationPathChars(rig.recorder->recordPath(), rig.root.dataRoot()),
                  c.chars);
        rig.recorder->record("40");
        rig.runMs(500);
        EXPECT_EQ(rig.recorder->isRecording(), c.records);
        if (c.records) {
            EXPECT_TRUE(rig.dialogs.shown.empty());
            rig.recorder->stop();
            EXPECT_TRUE(fs::exists(rig.recorder->recordPath()));
            continue;
        }
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        EXPECT_NE(rig.dialogs.shown[0].text.find("Your path length is 130 characters long."),
                  std::string::npos)
            << rig.dialogs.shown[0].text;
        EXPECT_FALSE(fs::exists(rig.recorder->recordPath()));
    }
}

TEST(EditorRecorder, RecordFormatIsPickedFromThePcmEntriesOfTheTable) {
    Rig rig;
    // Cancelled: the recorder keeps CD quality, and the list started there.
    EXPECT_FALSE(rig.recorder->selectRecordFormat());
    const auto& offered = rig.dialogs.offered;
    ASSERT_FALSE(offered.empty());
    // A find from the end limited to position 0 matches only at the start of the name.
    for (const auto& name : offered)
        EXPECT_EQ(name.rfind("PCM, ", 0), 0u) << name;
    EXPECT_EQ(offered[rig.dialogs.offeredCurrent], "PCM, 44.100 kHz, 16 Bit, Stereo");
    EXPECT_EQ(rig.recorder->recordFormat(), common::pcmFormat(44100, 16, 2));

    // A pick is what the next take is written in, and where the list starts next time.
    const auto at = std::find(offered.begin(), offered.end(), "PCM, 22.050 kHz, 8 Bit, Mono");
    ASSERT_NE(at, offered.end());
    // Kept as an index because the next selection may refill the offered list, which would
    // invalidate the iterator.
    const auto pick = static_cast<std::size_t>(at - offered.begin());
    rig.dialogs.picks.push_back(pick);
    ASSERT_TRUE(rig.recorder->selectRecordFormat());
    EXPECT_EQ(rig.recorder->recordFormat(), common::pcmFormat(22050, 8, 1));
    // The one scripted pick is used up, so this call is cancelled; it shows where the list starts
    // and leaves the format as picked.
    EXPECT_FALSE(rig.recorder->selectRecordFormat());
    EXPECT_EQ(rig.dialogs.offeredCurrent, pick);

    rig.level->store(0.5f);
    rig.recorder->record("40");
    rig.runMs(200);
    ASSERT_TRUE(rig.recorder->isRecording());
    // Not while a take runs.
    EXPECT_FALSE(rig.recorder->selectRecordFormat());
    rig.runMs(1000);
    rig.recorder->stop();
    // Reads the format back from the file, proving the pick reached the writer and not just the
    // getter.
    common::PcmWaveInfo info;
    std::string error;
    ASSERT_TRUE(common::readWaveHeader(rig.recorder->recordPath(), info, &error)) << error;
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.channels, 1);
    EXPECT_GT(info.frames(), 0);
}

} // namespace

} // namespace editorrecordertest
