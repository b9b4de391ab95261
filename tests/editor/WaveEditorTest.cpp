/*
 * Drives the wave editor without a screen or a sound card: opening, trimming, normalizing, saving
 * as MPEG and audition. A rig builds the editor on a simulated clock, a null audio system,
 * scripted dialogs and a temporary data root, and the tests put generated files into its library
 * folder. Opening and the level tools finish some time after the call, so a test starts an action,
 * runs the clock until the editor has no work left, and then looks at the view, the files on disk,
 * the dialogs shown or the log.
 */
#include "editor/WaveEditor.h"

#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace waveeditortest {

namespace {

namespace fs = std::filesystem;
using common::Frames;
using halvex::WaveEditor;

// Records what the editor asks of its view; `stereo` holds the value of the latest showStereo()
// call.
struct Seen final : halvex::EditView {
    void showStereo(bool s) override { stereo = s; }
    void showMainView() override { ++mainDraws; }
    bool stereo = false;
    int mainDraws = 0;
};

// Owns the editor and everything it is built on. The order of the fields matters: `clock` comes
// before `audio`, which takes its address, and `editor` comes last, so it is destroyed before the
// objects handed to it. `root` comes first, so the folder outlives them all.
struct Rig {
    Rig()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0)),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true})) {
        // The editor is given both paths, so the folders are made before it is constructed.
        fs::create_directories(temp);
        fs::create_directories(library);
        editor = std::make_unique<WaveEditor>(*audio, clock, clock, dialogs, log, registry, temp,
                                              library, root.dataRoot());
        editor->attachView(seen);
    }
    // Runs the clock until `done` holds; a file worker runs in real time, so the deadline is
    // generous wall time rather than simulated time.
    template <typename Done> bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before the clock moves, so one that already holds costs no
        // simulated time. A timeout returns false, which the tests turn into a failure with
        // ASSERT_TRUE.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.advance(10);
        }
        return true;
    }
    // Waits for a moment at which none of the four kinds of work is running. That does not mean a
    // file is open: a damaged file settles too, so tests ask isLoaded() separately.
    bool settled() {
        return runUntil([&] {
            return !editor->rebuilding() && !editor->decoding() && !editor->encoding() &&
                   !editor->levelToolBusy();
        });
    }
    fs::path tone(const std::string& name, testsupport::ToneSpec shape) {
        const fs::path file = library / name;
        testsupport::writeToneWav(file, shape);
        return file;
    }
    testsupport::TempDataRoot root;
    fs::path temp = root.dataRoot() / "TempFls";
    fs::path library = root.dataRoot() / "Library";
    platform::Registry registry{root.path() / "registry.ini"};
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    platform::ScriptedDialogs dialogs;
    // Keeps the lines in the order they arrive, which the level tool test compares exactly.
    struct Log final : halvex::ConversionLog {
        void logConversionError(const std::string& text) override { lines.push_back(text); }
        std::vector<std::string> lines;
    } log;
    Seen seen;
    std::unique_ptr<WaveEditor> editor;
};

TEST(WaveEditor, MonoHidesTheRightChannelViews) {
    const struct {
        int channels;
        int bits;
        bool stereo;
        const char* mode;
    } cases[] = {{1, 16, false, "Mono 16 bits"},
                 {2, 16, true, "Stereo 16 bits"},
                 {1, 8, false, "Mono 8 bits"}};
    for (const auto& c : cases) {
        // A new rig for each case, so no view state or open file carries over from the one before.
        Rig rig;
        testsupport::ToneSpec shape;
        shape.channels = c.channels;
        shape.bits = c.bits;
        rig.editor->displaySelectedFile(rig.tone("t.wav", shape));
        ASSERT_TRUE(rig.settled());
        ASSERT_TRUE(rig.editor->isLoaded()) << c.mode;
        EXPECT_EQ(rig.seen.stereo, c.stereo) << c.mode;
        EXPECT_EQ(rig.editor->status().mode, c.mode);
        // Length and rate keep the defaults of ToneSpec in each case, so these two texts do not
        // vary with channels or bits.
        EXPECT_EQ(rig.editor->status().time, "1.00 Sec");
        EXPECT_EQ(rig.editor->status().rate, "44 KHz");
        EXPECT_FALSE(rig.editor->overviewColumns(0).empty());
    }
}

TEST(WaveEditor, TrimmedOpenSelectsTheSoundAndAnAllZeroFileNothing) {
    Rig rig;
    testsupport::ToneSpec silence;
    silence.frequency = 0;
    rig.editor->openWaveFileTrimmed(rig.tone("silent.wav", silence));
    ASSERT_TRUE(rig.settled());
    ASSERT_TRUE(rig.editor->isLoaded());
    // No frame of the 44100 zeros counts as sound, so the selection comes out reversed, with its
    // start at the file's length and its end at 0. The calls below must treat that as nothing
    // selected.
    EXPECT_EQ(rig.editor->view().selStart(), 44100);
    EXPECT_EQ(rig.editor->view().selEnd(), 0);
    rig.editor->play();
    EXPECT_FALSE(rig.editor->isPlaying());
    // The name is scripted in advance, so a save that went as far as asking for one would have a
    // place to write. Neither the MP3 nor the intermediate Temp.wav may appear.
    rig.dialogs.saveFiles = {(rig.library / "nothing").string()};
    rig.editor->saveAsMpegFile();
    EXPECT_FALSE(fs::exists(rig.library / "nothing.mp3"));
    EXPECT_FALSE(fs::exists(rig.temp / "Temp.wav"));
}

TEST(WaveEditor, LevelToolsReplaceTheOpenFileOnTheWorker) {
    Rig rig;
    testsupport::ToneSpec tone; // 1 s, 1 kHz at half scale: only the first frame is quiet at 40
    const fs::path loud = rig.tone("loud.wav", tone);
    rig.editor->openWaveFileTrimmed(loud);
    ASSERT_TRUE(rig.settled());
    // The sign of the typed level is dropped: "-40" comes back as "40".
    EXPECT_EQ(rig.editor->trim("-40"), "40");
    EXPECT_TRUE(rig.editor->levelToolBusy());
    // A second tool waits for the first.
    EXPECT_FALSE(rig.editor->normalize("0"));
    ASSERT_TRUE(rig.settled());
    ASSERT_TRUE(rig.editor->isLoaded());
    // The sine starts at 0, so frame 0 is cut. Frame 1 is already near 16384 * sin(2 * pi * 1000 /
    // 44100), about 2300, and the last frame is about as far below zero, so 44100 frames become
    // 44099. The new selection covers them all.
    EXPECT_EQ(rig.editor->view().totalFrames(), 44099);
    EXPECT_EQ(rig.editor->view().selStart(), 0);
    EXPECT_EQ(rig.editor->view().selEnd(), 44099);

    ASSERT_TRUE(rig.editor->normalize("0"));
    ASSERT_TRUE(rig.settled());
    // abs() accepts a peak on the negative side, and 32766 allows one step of rounding below
    // 32767.
    EXPECT_GE(std::abs(halvex::peakLevel(loud)), 32766);
    EXPECT_TRUE(rig.log.lines.empty());
    // Normal now: untouched, with the operator told.
    const auto before = fs::last_write_time(loud);
    ASSERT_TRUE(rig.editor->normalize("0"));
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(fs::last_write_time(loud), before);
    EXPECT_TRUE(rig.dialogs.sawText(
        "MESSAGE\n\r\n\rThis file is already normalized\n\rto maximimum level!\n\r"));

    // An all-quiet file: neither tool changes it; both failures are logged.
    testsupport::ToneSpec silence;
    silence.frequency = 0;
    const fs::path quiet = rig.tone("quiet.wav", silence);
    rig.editor->openWaveFileTrimmed(quiet);
    ASSERT_TRUE(rig.settled());
    rig.editor->trim("40");
    // This wait is needed: a tool started while another is busy is turned away, and the second log
    // line would be missing.
    ASSERT_TRUE(rig.settled());
    rig.editor->normalize("0");
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.editor->view().totalFrames(), 44100);
    EXPECT_EQ(rig.log.lines,
              (std::vector<std::string>{"Trim silence: find end pts", "Normalize: overall"}));
}

TEST(WaveEditor, NonPcmWaveGoesThroughTheDecoder) {
    Rig rig;
    testsupport::ToneSpec shape;
    // 24-bit samples are PCM, yet they take the same route as MPEG data: the editor opens a 16-bit
    // copy, MMTemp.wav in the temp folder, and not the file itself.
    shape.bits = 24;
    rig.editor->displaySelectedFile(rig.tone("deep.wav", shape));
    ASSERT_TRUE(rig.settled());
    ASSERT_TRUE(rig.editor->isLoaded());
    EXPECT_EQ(rig.editor->currentFile(), rig.temp / "MMTemp.wav");
    EXPECT_EQ(rig.editor->status().mode, "Stereo 16 bits");

    testsupport::ToneSpec mpeg;
    mpeg.seconds = 2;
    const auto mp3 = testsupport::encodeMp3(mpeg);
    testsupport::writeBytes(rig.library / "inside.wav",
                            testsupport::wrapMpegInWav(mp3, 0x55, mpeg, 128));
    rig.editor->displaySelectedFile(rig.library / "inside.wav");
    ASSERT_TRUE(rig.settled());
    ASSERT_TRUE(rig.editor->isLoaded());
    EXPECT_EQ(rig.editor->currentFile(), rig.temp / "MMTemp.wav");
    // The path is the same as for the first file, so the length is what tells the two apart: that
    // one had 44100 frames, and this tone lasts two seconds.
    EXPECT_GT(rig.editor->view().totalFrames(), 44100);
}

TEST(WaveEditor, Mp3OpensTrimmedFromTheDecodedCopy) {
    Rig rig;
    testsupport::ToneSpec shape;
    shape.seconds = 2;
    testsupport::writeBytes(rig.library / "spot.mp3", testsupport::encodeMp3(shape));
    rig.editor->displaySelectedFile(rig.library / "spot.mp3");
    // How far the file worker has got by now varies from run to run, so any one sign that the
    // opening has begun is enough.
    EXPECT_TRUE(rig.editor->decoding() || rig.editor->isLoaded() || rig.editor->rebuilding() ||
                fs::exists(rig.temp / "MMTemp.wav"));
    ASSERT_TRUE(rig.settled());
    ASSERT_TRUE(rig.editor->isLoaded());
    // The editor works on the decoded copy but keeps the name of the file that was chosen.
    EXPECT_EQ(rig.editor->currentFile(), rig.temp / "MMTemp.wav");
    EXPECT_EQ(rig.editor->sourceName(), "spot.mp3");
    // Trimmed: the encoder's silent lead-in and tail are outside the selection.
    EXPECT_GT(rig.editor->view().selStart(), 0);
    EXPECT_LT(rig.editor->view().selEnd(), rig.editor->view().totalFrames());
}

TEST(WaveEditor, DamagedFilesGiveAMessage) {
    Rig rig;
    testsupport::writeBytes(rig.library / "broken.wav", "RIFF....WAVEjunk");
    // An MPEG audio frame begins with the byte 0xFF, so 4000 bytes of 0x55 contain no frame at
    // all.
    testsupport::writeBytes(rig.library / "broken.mp3", std::string(4000, '\x55'));
    rig.editor->displaySelectedFile(rig.library / "broken.wav");
    ASSERT_TRUE(rig.settled());
    EXPECT_FALSE(rig.editor->isLoaded());
    rig.editor->displaySelectedFile(rig.library / "broken.mp3");
    ASSERT_TRUE(rig.settled());
    EXPECT_FALSE(rig.editor->isLoaded());
    ASSERT_GE(rig.dialogs.shown.size(), 2u);
    // rfind() from position 0 can match at the very start alone, so a result of 0 means the
    // message begins with this text, whatever follows it.
    EXPECT_EQ(rig.dialogs.shown[0].text.rfind("Invalid wave file...", 0), 0u);
    EXPECT_EQ(rig.dialogs.shown[1].text.rfind("Error loading file", 0), 0u);
}

// ".mp3" is added unless the typed name already ends in it, in capitals or not. Another extension
// stays part of the name, so "spot.wav" is written as "spot.wav.mp3".
TEST(WaveEditor, SaveAsMpegNamesTheFileAsTyped) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"spot", "spot.mp3"}, {"spot.MP3", "spot.MP3"}, {"spot.wav", "spot.wav.mp3"}};
    for (const auto& c : cases) {
        Rig rig;
        testsupport::ToneSpec shape;
        rig.editor->displaySelectedFile(rig.tone("src.wav", shape));
        ASSERT_TRUE(rig.settled());
        rig.dialogs.saveFiles = {(rig.library / c.typed).string()};
        rig.editor->saveAsMpegFile();
        ASSERT_TRUE(rig.settled());
        EXPECT_TRUE(fs::exists(rig.library / c.written)) << c.typed;
        EXPECT_TRUE(rig.dialogs.sawText("Saving file as: " + (rig.library / c.written).string()));
    }
}

// An 8-bit file opens as usual; it is the MPEG save that is refused, with a message and without
// leaving a file.
TEST(WaveEditor, EightBitSelectionIsNotEncoded) {
    Rig rig;
    testsupport::ToneSpec shape;
    shape.bits = 8;
    rig.editor->displaySelectedFile(rig.tone("eight.wav", shape));
    ASSERT_TRUE(rig.settled());
    rig.dialogs.saveFiles = {(rig.library / "eight").string()};
    rig.editor->saveAsMpegFile();
    ASSERT_TRUE(rig.settled());
    rig.clock.advance(200);
    EXPECT_FALSE(fs::exists(rig.library / "eight.mp3"));
    EXPECT_TRUE(rig.dialogs.sawText(halvex::kMp3NotSupported));
}

// The two zoom values sit on either side of the limit: at 15 the view follows the play cursor, at
// 16 it stays at the start.
TEST(WaveEditor, AuditionPagesTheViewOnlyWhenARedrawIsCheap) {
    const struct {
        Frames zoom;
        bool pages;
    } cases[] = {{15, true}, {16, false}};
    for (const auto& c : cases) {
        Rig rig;
        testsupport::ToneSpec shape;
        shape.seconds = 3;
        rig.editor->displaySelectedFile(rig.tone("s.wav", shape));
        ASSERT_TRUE(rig.settled());
        rig.editor->setZoom(c.zoom);
        // Both `viewEnd` and the limit under test depend on the exact zoom, so the test stops if
        // the editor took another value.
        ASSERT_EQ(rig.editor->view().zoom(), c.zoom);
        // Zoom is frames per column, so this is the first frame to the right of a view that starts
        // at 0.
        const Frames viewEnd = c.zoom * rig.editor->view().columns();
        rig.editor->play();
        ASSERT_TRUE(rig.editor->isPlaying());
        // Waits until the cursor is 2205 frames past the view, 50 ms at 44100 Hz, which gives the
        // page turn time to happen. The three-second file is there so that the sound does not run
        // out first.
        ASSERT_TRUE(rig.runUntil([&] { return rig.editor->view().playCursor() > viewEnd + 2205; }));
        EXPECT_EQ(rig.editor->view().viewStart() > 0, c.pages) << c.zoom;
        rig.editor->stop();
        EXPECT_FALSE(rig.editor->isPlaying());
    }
}

TEST(WaveEditor, AuditionEndsAtTheSelectionEnd) {
    Rig rig;
    testsupport::ToneSpec shape;
    rig.editor->displaySelectedFile(rig.tone("s.wav", shape));
    ASSERT_TRUE(rig.settled());
    // 4410 frames are a tenth of a second at 44100 Hz. There is no stop() call in this test, so
    // playing has to end by itself.
    rig.editor->view().select(0, 4410);
    rig.editor->play();
    ASSERT_TRUE(rig.editor->isPlaying());
    ASSERT_TRUE(rig.runUntil([&] { return !rig.editor->isPlaying(); }));
}

} // namespace

} // namespace waveeditortest
