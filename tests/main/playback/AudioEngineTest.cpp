#include "main/playback/AudioEngine.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

using namespace kestrane::playback;
using platform::audio::AudioSystem;
using testsupport::ToneSpec;

namespace {

constexpr double kDefaultMaster = 16000.0 / 16384.0; // the volume slider's initial 160

// The players the engine asks: the decks that finished opening, and an intro count-down.
struct RecordingPlayers final : PlayerClock {
    void fileLoaded(int deck) override { loaded.push_back(deck); }
    int introLeftTenths(int deck) const override { return deck == introDeck ? intro : 0; }
    std::vector<int> loaded;
    int introDeck = 0;
    int intro = 0;
};

// What the engine shows, counted.
struct RecordingEngineView final : AudioEngineView {
    void readoutChanged() override { ++changes; }
    void returnFocus() override { ++focus; }
    void informationChanged(const EngineInformation& information) override {
        shownInformation.push_back(information);
    }
    int changes = 0;
    int focus = 0;
    std::vector<EngineInformation> shownInformation;
};

// The engine on the simulated clock, playing into the `file` output.
struct EngineRig {
    testsupport::TempDataRoot root;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    std::filesystem::path out = root.path() / "program.wav";
    std::unique_ptr<AudioSystem> system =
        platform::audio::createNullAudioSystem({&clock, &clock, true}, out);
    testsupport::RecordingEventLog log;
    RecordingPlayers players;
    std::unique_ptr<AudioEngine> engine =
        std::make_unique<AudioEngine>(*system, clock, log, players);
    std::int64_t startMs = -1;

    std::filesystem::path tone(const std::string& name, const ToneSpec& audioSpec) {
        const auto p = root.path() / "audio" / name;
        testsupport::writeToneWav(p, audioSpec);
        return p;
    }
    // Opens a file on a program deck and plays it, as the player starts do.
    void play(EnginePlayer p, const std::filesystem::path& file) {
        const int input = static_cast<int>(p) - 1;
        engine->mixer().closeInput(input);
        ASSERT_TRUE(engine->setFileName(p, file.string()));
        engine->mixer().openInput(input);
        if (!engine->waveOut().running()) {
            ASSERT_TRUE(engine->startWaveOut());
            if (startMs < 0)
                startMs = clock.monotonicMs();
        }
    }
    // Output time (ms since the output started) at which the input finishes.
    std::int64_t runUntilFinished(int input, std::int64_t limitMs) {
        while (clock.monotonicMs() - startMs < limitMs) {
            clock.advance(10);
            if (engine->mixer().inputFinished(input))
                return clock.monotonicMs() - startMs;
        }
        return -1;
    }
    testsupport::WavContents output() { return testsupport::readWav(out); }
    static long long frameAt(double ms) { return static_cast<long long>(ms * 44.1); }
};

ToneSpec toneSpec(double seconds, double freq = 1000.0, double amplitude = 0.5, int rate = 44100,
                  int channels = 2) {
    ToneSpec s;
    s.seconds = seconds;
    s.frequency = freq;
    s.amplitude = amplitude;
    s.sampleRate = rate;
    s.channels = channels;
    return s;
}

// Zero crossings of the left channel in [from, to): twice the frequency per second.
int crossings(const testsupport::WavContents& w, long long from, long long to) {
    int n = 0;
    for (long long f = from + 1; f < to; ++f) {
        const float a = w.samples[static_cast<std::size_t>(2 * (f - 1))];
        const float b = w.samples[static_cast<std::size_t>(2 * f)];
        if ((a < 0) != (b < 0))
            ++n;
    }
    return n;
}

} // namespace

TEST(AudioEngine, EndPointStopsTheDeckAndItCountsAsFinished) {
    EngineRig rig;
    rig.engine->setWindowShown(true); // the playing flags are its read-outs
    rig.play(EnginePlayer::File1, rig.tone("three.wav", toneSpec(3.0)));
    rig.engine->player(EnginePlayer::File1).setEndPointMs(2000);
    rig.clock.advance(500);
    EXPECT_FALSE(rig.engine->mixer().inputFinished(0));
    EXPECT_TRUE(rig.engine->deckPlaying1);
    EXPECT_NEAR(static_cast<double>(rig.engine->player(EnginePlayer::File1).positionMs()), 500, 20);

    const auto finishedAt = rig.runUntilFinished(0, 5000);
    EXPECT_GE(finishedAt, 2000);
    EXPECT_LE(finishedAt, 2010);
    rig.clock.advance(100);
    EXPECT_FALSE(rig.engine->deckPlaying1);
    EXPECT_TRUE(rig.engine->player(EnginePlayer::File1).ended());

    const auto w = rig.output();
    ASSERT_TRUE(w.ok);
    EXPECT_NEAR(w.peak(EngineRig::frameAt(1900), EngineRig::frameAt(1990)), 0.5 * kDefaultMaster,
                0.01);
    EXPECT_EQ(w.peak(88200 + 1, w.frames()), 0.0f); // nothing after the end point

    // Inputs that are closed, empty or out of range count as finished.
    EXPECT_TRUE(rig.engine->mixer().inputFinished(1));
    rig.engine->mixer().openInput(1);
    EXPECT_TRUE(rig.engine->mixer().inputFinished(1));
    EXPECT_TRUE(rig.engine->mixer().inputFinished(4));
    EXPECT_TRUE(rig.engine->mixer().inputFinished(-1));
}

TEST(AudioEngine, FourSecondFadeEndsTheDeckInSilence) {
    EngineRig rig;
    rig.play(EnginePlayer::File1, rig.tone("ten.wav", toneSpec(10.0)));
    rig.clock.advance(1000);
    rig.engine->player(EnginePlayer::File1).fadeOutMs(4000);
    const auto finishedAt = rig.runUntilFinished(0, 9000);
    EXPECT_GE(finishedAt, 4990);
    EXPECT_LE(finishedAt, 5010);

    const auto w = rig.output();
    const double full = 0.5 * kDefaultMaster;
    EXPECT_NEAR(w.peak(EngineRig::frameAt(900), EngineRig::frameAt(1000)), full, 0.01);
    EXPECT_NEAR(w.peak(EngineRig::frameAt(2990), EngineRig::frameAt(3010)), full / 2, 0.02);
    EXPECT_NEAR(w.peak(EngineRig::frameAt(4490), EngineRig::frameAt(4510)), full / 8, 0.02);
    EXPECT_EQ(w.peak(EngineRig::frameAt(5010), w.frames()), 0.0f);
}

TEST(AudioEngine, FadeLongerThanTheTimeLeftEndsWithTheFile) {
    EngineRig rig;
    rig.play(EnginePlayer::File2, rig.tone("five.wav", toneSpec(5.0)));
    rig.clock.advance(2500);
    rig.engine->player(EnginePlayer::File2).fadeOutMs(4000);
    const auto finishedAt = rig.runUntilFinished(1, 9000);
    EXPECT_GE(finishedAt, 4990);
    EXPECT_LE(finishedAt, 5010);
    const auto w = rig.output();
    EXPECT_NEAR(w.peak(EngineRig::frameAt(3740), EngineRig::frameAt(3760)),
                0.5 * kDefaultMaster / 2, 0.02);
}

// A 3:30.0 file listed as 3:21.9 gets +4 %: it ends 210 / 1.04 = 201.9 s after its start.
TEST(AudioEngine, PitchPlusFourPercentEndsA210SecondFileAt201Point9) {
    EngineRig rig;
    // Silence at a low rate keeps the fixture small; the deck still resamples every frame.
    ToneSpec audioSpec = toneSpec(210.0, 0.0, 0.0, 8000, 1);
    audioSpec.bits = 8;
    const auto file = rig.tone("long.wav", audioSpec);
    auto& deck = rig.engine->player(EnginePlayer::File1);
    deck.setPitch(4.0);
    rig.play(EnginePlayer::File1, file);
    EXPECT_EQ(deck.lengthMs(), 210000);
    rig.clock.advance(201800);
    EXPECT_FALSE(rig.engine->mixer().inputFinished(0));
    const auto finishedAt = rig.runUntilFinished(0, 203000);
    EXPECT_GE(finishedAt, 201900);
    EXPECT_LE(finishedAt, 201950);
}

TEST(AudioEngine, PitchRaisesSpeedAndFrequencyTogether) {
    EngineRig rig;
    auto& deck = rig.engine->player(EnginePlayer::File3);
    deck.setPitch(4.0);
    rig.play(EnginePlayer::File3, rig.tone("pitch.wav", toneSpec(5.2)));
    const auto finishedAt = rig.runUntilFinished(2, 8000);
    EXPECT_NEAR(static_cast<double>(finishedAt), 5000, 10);
    const auto w = rig.output();
    // 1000 Hz played 4 % fast: 1040 cycles a second, 2080 zero crossings.
    EXPECT_NEAR(crossings(w, 44100, 88200), 2080, 2);
    deck.setPitch(-4.0);
    rig.play(EnginePlayer::File3, rig.tone("pitch.wav", toneSpec(5.2)));
    rig.clock.advance(2000);
    const auto w2 = rig.output();
    const long long from = w.frames() + 44100 / 2;
    EXPECT_NEAR(crossings(w2, from, from + 44100), 1920, 2);
}

// Two decks on the program output: each output sample is the sum of the two files' samples,
// times the master volume.
TEST(AudioEngine, TwoDecksAreMixedSampleForSample) {
    EngineRig rig;
    const auto a = rig.tone("a.wav", toneSpec(2.0, 440.0, 0.25));
    const auto b = rig.tone("b.wav", toneSpec(2.0, 1000.0, 0.3));
    rig.engine->setFileName(EnginePlayer::File1, a.string());
    rig.engine->setFileName(EnginePlayer::File2, b.string());
    rig.engine->mixer().openInput(0);
    rig.engine->mixer().openInput(1);
    ASSERT_TRUE(rig.engine->startWaveOut());
    rig.clock.advance(2100);
    const auto out = rig.output();
    const auto wa = testsupport::readWav(a);
    const auto wb = testsupport::readWav(b);
    ASSERT_EQ(out.frames(), 2100 * 441 / 10);
    for (long long i = 0; i < wa.frames() * 2; ++i) {
        const double want =
            (wa.samples[static_cast<std::size_t>(i)] + wb.samples[static_cast<std::size_t>(i)]) *
            kDefaultMaster;
        ASSERT_NEAR(out.samples[static_cast<std::size_t>(i)], want, 3.0 / 32768) << "sample " << i;
    }
    EXPECT_TRUE(rig.engine->mixer().inputFinished(0));
    EXPECT_TRUE(rig.engine->mixer().inputFinished(1));
}

// The silence watch: "Audio Present" while the program sounds; after it stops the peak falls
// by 1.1 each 100 ms tick until it is below 1, and the label turns to "-----".
TEST(AudioEngine, PeakWatchFallsToDashesAfterTheAudioStops) {
    EngineRig rig;
    EXPECT_EQ(rig.engine->readout.presentText, "-----");
    rig.play(EnginePlayer::File1, rig.tone("one.wav", toneSpec(1.0)));
    rig.clock.advance(500);
    EXPECT_TRUE(rig.engine->audioPresent);
    EXPECT_EQ(rig.engine->readout.presentText, "Audio Present");
    EXPECT_NEAR(rig.engine->peakLevel, 0.5 * kDefaultMaster * 32767, 400);
    EXPECT_EQ(rig.engine->readout.peakText, std::to_string(rig.engine->peakLevel));

    rig.clock.advance(600); // the file has ended; its last blocks are counted
    int ticks = 0;
    int previous = rig.engine->peakLevel;
    while (rig.engine->audioPresent && ticks < 200) {
        rig.clock.advance(100);
        ++ticks;
        EXPECT_EQ(rig.engine->peakLevel, static_cast<int>(previous / 1.1));
        previous = rig.engine->peakLevel;
    }
    EXPECT_FALSE(rig.engine->audioPresent);
    EXPECT_EQ(rig.engine->peakLevel, 0);
    EXPECT_EQ(rig.engine->readout.presentText, "-----");
    EXPECT_EQ(rig.engine->readout.peakText, "0");
    // About 8 s from half scale: the truncation takes one off each tick at the bottom.
    EXPECT_GT(ticks, 75);
    EXPECT_LT(ticks, 100);
}

TEST(AudioEngine, MasterVolumeFollowsTheSliderUnlessMuted) {
    EngineRig rig;
    auto& m = rig.engine->mixer();
    EXPECT_EQ(m.masterVolume(), 16000);
    rig.engine->setMasterSlider(0);
    EXPECT_EQ(m.masterVolume(), 32000);
    rig.engine->setMasterSlider(320);
    EXPECT_EQ(m.masterVolume(), 0);
    rig.engine->setMasterMute(true);
    rig.engine->setMasterSlider(100);
    EXPECT_EQ(m.masterVolume(), 0);
    rig.engine->setMasterMute(false);
    EXPECT_EQ(m.masterVolume(), 22000);
}

// A damaged file is an error event of its player: one log line with the player's code, title
// and message; the deck stays empty and the other decks play on.
TEST(AudioEngine, DamagedFilesAreLoggedAndTheEnginePlaysOn) {
    EngineRig rig;
    rig.play(EnginePlayer::File2, rig.tone("bed.wav", toneSpec(4.0)));
    rig.clock.advance(1000);

    const auto good = rig.tone("good.wav", toneSpec(1.0));
    std::string wav;
    {
        std::ifstream in(good, std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string wrongHeader = wav;
    wrongHeader[20] = '\x11';
    const auto dir = rig.root.path() / "audio";
    testsupport::writeBytes(dir / "1234+A Very Long Title Indeed+Artist+.wav", wav.substr(0, 30));
    testsupport::writeBytes(dir / "wrong.wav", wrongHeader);
    testsupport::writeBytes(dir / "words.mp3", "These are words, not audio.\r\n");

    const struct {
        EnginePlayer player;
        const char* file;
        const char* code;
        const char* title;
        const char* message;
    } cases[] = {
        {EnginePlayer::File1, "1234+A Very Long Title Indeed+Artist+.wav", "ErrPlay1",
         "1234+A Very Long Title I", "ERROR: MMaudiofile1 error"},
        {EnginePlayer::File3, "wrong.wav", "ErrPlay3", "wrong.wav", "ERROR: MMaudiofile3 error"},
        {EnginePlayer::File4, "words.mp3", "ErrPlay4", "words.mp3", "ERROR: MMaudiofile4 error"},
        {EnginePlayer::FileQ, "words.mp3", "ErrPlayQ", "words.mp3", "ERROR: MMaudiofileQ error"},
        {EnginePlayer::FileTemp, "wrong.wav", "Error", "mmAudiofiletemp error",
         "ERROR: MMaudiofileTemp error"},
        {EnginePlayer::FileLoad, "missing.wav", "Error", "mmAudiofileload error",
         "ERROR: MMaudiofile load error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rig.log.entries.clear();
        EXPECT_FALSE(rig.engine->setFileName(c.player, (dir / c.file).string()));
        ASSERT_EQ(rig.log.entries.size(), 1u);
        const auto& e = rig.log.entries[0];
        EXPECT_EQ(e.type, "E");
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.scope, "");
        EXPECT_EQ(e.message, c.message);
        EXPECT_FALSE(rig.engine->player(c.player).hasFile());
    }
    rig.engine->mixer().openInput(0);
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.engine->mixer().inputFinished(0));
    EXPECT_FALSE(rig.engine->deckPlaying1);
    EXPECT_TRUE(rig.engine->deckPlaying2);
    const auto w = rig.output();
    EXPECT_NEAR(w.peak(EngineRig::frameAt(1900), EngineRig::frameAt(2000)), 0.5 * kDefaultMaster,
                0.01);
    EXPECT_TRUE(rig.engine->audioPresent);
}

TEST(AudioEngine, OutputFileIsReadableWhileItGrows) {
    EngineRig rig;
    rig.play(EnginePlayer::File1, rig.tone("t.wav", toneSpec(3.0)));
    for (int i = 1; i <= 3; ++i) {
        rig.clock.advance(700);
        const auto w = rig.output();
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.frames(), 700LL * i * 441 / 10);
    }
}

TEST(AudioEngine, FileLoadedReachesThePlayersForDecksOneAndTwo) {
    EngineRig rig;
    const auto f = rig.tone("x.wav", toneSpec(0.5));
    for (auto p : {EnginePlayer::File1, EnginePlayer::File2, EnginePlayer::File3,
                   EnginePlayer::File4, EnginePlayer::FileQ})
        rig.engine->setFileName(p, f.string());
    EXPECT_TRUE(rig.players.loaded.empty()) << "told when the decks are settled";
    rig.engine->settleOpens();
    EXPECT_EQ(rig.players.loaded, (std::vector<int>{1, 2}));
}

TEST(AudioEngine, CueChainPlaysOnItsOwnOutput) {
    EngineRig rig;
    auto& q = rig.engine->player(EnginePlayer::FileQ);
    ASSERT_TRUE(
        rig.engine->setFileName(EnginePlayer::FileQ, rig.tone("q.wav", toneSpec(6.0)).string()));
    q.setEndPointMs(q.lengthMs() - 10);
    q.seekMs(q.lengthMs() - 5000); // "CUE>": the last five seconds
    EXPECT_FALSE(rig.engine->waveOut().running());
    ASSERT_TRUE(rig.engine->startWaveOutQ());
    EXPECT_TRUE(rig.engine->waveOutQ().running());
    rig.clock.advance(1000);
    EXPECT_NEAR(static_cast<double>(q.positionMs()), 2000, 15);
    rig.clock.advance(4100);
    EXPECT_TRUE(q.ended());
    // The program's peak watch does not hear the cue.
    EXPECT_EQ(rig.engine->peakLevel, 0);
    rig.engine->closeWaveOutQ();
    EXPECT_FALSE(rig.engine->waveOutQ().running());
}

TEST(AudioEngine, DevicesAreAssignedByIndexIntoTheList) {
    EngineRig rig;
    ASSERT_EQ(rig.engine->outputDevices().size(), 1u);
    EXPECT_TRUE(rig.engine->waveOut().setDevice(0));
    EXPECT_TRUE(rig.engine->waveOutQ().setDevice(0));
    EXPECT_FALSE(rig.engine->waveOut().setDevice(3));
    EXPECT_EQ(rig.engine->waveOut().device(), 0);
}

TEST(AudioEngine, ShownDeckReadoutFollowsAndClearsWhenTheDeckEnds) {
    EngineRig rig;
    rig.players.introDeck = 2;
    rig.players.intro = 30;
    RecordingEngineView view;
    rig.engine->attachView(view);
    rig.engine->setWindowShown(true);
    view.changes = 0;
    rig.engine->showDeck(1);
    EXPECT_EQ(rig.engine->shownDeck, 2);
    EXPECT_EQ(rig.engine->readout.deckButtonRed, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(view.focus, 1);
    EXPECT_EQ(view.changes, 1);

    rig.play(EnginePlayer::File2,
             rig.tone("0042+Short+Band+X+Y+Z+01_02_2024+12_31_2024+A+02_00_0+.wav", toneSpec(2.0)));
    rig.clock.advance(600);
    EXPECT_EQ(rig.engine->readout.name, "Band - Short");
    EXPECT_EQ(rig.engine->readout.positionMax, 2000);
    EXPECT_NEAR(rig.engine->readout.position, 600, 70);
    EXPECT_TRUE(rig.engine->readout.introVisible);
    rig.players.intro = 0;
    rig.engine->readout.introDigits = {1, 2, 3};
    rig.clock.advance(60);
    EXPECT_FALSE(rig.engine->readout.introVisible);
    EXPECT_EQ(rig.engine->readout.introDigits, (std::array<int, 3>{0, 0, 0}));

    rig.engine->readout.ledDigits = {0, 1, 2, 3, 4};
    rig.clock.advance(1500); // ends at 2 s; the next follow tick clears the read-out
    EXPECT_EQ(rig.engine->readout.position, 0);
    EXPECT_EQ(rig.engine->readout.name, "");
    EXPECT_EQ(rig.engine->readout.ledDigits, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_GT(view.changes, 10) << "every follow tick of a playing deck redraws";
    rig.engine->detachView();
    const int seen = view.changes;
    rig.engine->nextVisual();
    EXPECT_EQ(view.changes, seen) << "a detached view hears nothing";
}

// The information labels name each deck's file (or say it has none), its level and pitch and
// the play-short delay, and reach the view only when one of them changed.
TEST(AudioEngine, InformationLabelsFollowTheDecksAndAreShownOnChange) {
    EngineRig rig;
    RecordingEngineView view;
    rig.engine->attachView(view);
    const auto file = rig.tone("0042+Short+Band+.wav", toneSpec(2.0));
    struct Step {
        const char* what;
        std::function<void()> act;
        int playShortMs;
        bool shown; // the view hears of it
        std::array<std::string, 4> files;
        int level2;
        double pitch2;
        std::string playShort;
    };
    const std::string none = EngineInformation::kNoFile;
    auto& deck2 = rig.engine->player(EnginePlayer::File2);
    const Step steps[] = {
        {"first read", [] {}, 10, true, {none, none, none, none}, 32000, 0.0, "Play short: 10"},
        {"nothing changed",
         [] {},
         10,
         false,
         {none, none, none, none},
         32000,
         0.0,
         "Play short: 10"},
        {"file on deck 2",
         [&] { ASSERT_TRUE(rig.engine->setFileName(EnginePlayer::File2, file.string())); },
         10,
         true,
         {none, "0042+Short+Band+.wav", none, none},
         32000,
         0.0,
         "Play short: 10"},
        {"level and pitch",
         [&] {
             deck2.setVolume(16000);
             deck2.setPitch(4.0);
         },
         10,
         true,
         {none, "0042+Short+Band+.wav", none, none},
         16000,
         4.0,
         "Play short: 10"},
        {"play-short delay",
         [] {},
         100,
         true,
         {none, "0042+Short+Band+.wav", none, none},
         16000,
         4.0,
         "Play short: 100"},
        {"file closed",
         [&] { rig.engine->closePlayer(2); },
         100,
         true,
         {none, none, none, none},
         16000,
         4.0,
         "Play short: 100"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = view.shownInformation.size();
        step.act();
        rig.engine->refreshInformation(step.playShortMs);
        const EngineInformation& info = rig.engine->information();
        EXPECT_EQ(info.files, step.files);
        EXPECT_EQ(info.levels[1], step.level2);
        EXPECT_DOUBLE_EQ(info.pitches[1], step.pitch2);
        EXPECT_EQ(info.playShort, step.playShort);
        ASSERT_EQ(view.shownInformation.size(), before + (step.shown ? 1 : 0));
        if (step.shown) {
            EXPECT_EQ(view.shownInformation.back(), info);
        }
    }
}

// The read-outs are the engine window's: while it is hidden a playing deck is followed once a
// second, not every 60 ms, and the window's showing brings them to the deck's state of now.
TEST(AudioEngine, AHiddenWindowsReadoutFollowsOnceASecond) {
    EngineRig rig;
    rig.play(EnginePlayer::File1, rig.tone("0042+Short+Band+.wav", toneSpec(10.0)));
    // The positions the read-out shows, looked at every 20 ms for `ms`.
    auto positionsShown = [&](int ms) {
        std::set<int> shown;
        for (int t = 0; t < ms; t += 20) {
            rig.clock.advance(20);
            shown.insert(rig.engine->readout.position);
        }
        return shown.size();
    };
    rig.clock.advance(100);
    EXPECT_LE(positionsShown(3000), 5u) << "about once a second while hidden";
    rig.clock.advance(450);
    rig.engine->setWindowShown(true);
    rig.clock.advance(20);
    EXPECT_NEAR(rig.engine->readout.position, 3570, 70) << "the deck's position of now";
    EXPECT_GE(positionsShown(1200), 15u) << "every 60 ms while shown";
}

// A name longer than 12 characters slides one character per refresh (every 8th tick).
TEST(AudioEngine, LongNamesScrollAndShortNamesStand) {
    EngineRig rig;
    rig.engine->setWindowShown(true);
    // " - " + a 10-character title: 13 characters.
    rig.play(EnginePlayer::File1, rig.tone("0001+ABCDEFGHIJ+.wav", toneSpec(10.0)));
    std::vector<std::string> shown;
    for (int i = 0; i < 6 * 8; ++i) {
        rig.clock.advance(60);
        if (rig.engine->nameTick == 0)
            shown.push_back(rig.engine->readout.name);
    }
    const std::string first = " - ABCDEFGHI", last = "- ABCDEFGHIJ";
    ASSERT_GE(shown.size(), 5u);
    for (const auto& s : shown)
        EXPECT_TRUE(s == first || s == last) << s;
    EXPECT_NE(std::find(shown.begin(), shown.end(), last), shown.end());

    rig.play(EnginePlayer::File1, rig.tone("0002+Nine char+.wav", toneSpec(10.0)));
    rig.engine->nameScrollPos = 0;
    for (int i = 0; i < 40; ++i) {
        rig.clock.advance(60);
        if (rig.engine->nameTick == 0) {
            EXPECT_EQ(rig.engine->readout.name, " - Nine char");
        }
    }
}

TEST(AudioEngine, VisualButtonCyclesThroughTheDisplays) {
    EngineRig rig;
    std::vector<std::pair<Visual, ScopeKind>> seen;
    for (int i = 0; i < 8; ++i) {
        rig.engine->nextVisual();
        seen.emplace_back(rig.engine->readout.visual, rig.engine->readout.scopeKind);
    }
    const std::vector<std::pair<Visual, ScopeKind>> want = {
        {Visual::Oscilloscope, ScopeKind::ConnectedLines},
        {Visual::Oscilloscope, ScopeKind::Dots},
        {Visual::Oscilloscope, ScopeKind::MirroredLines},
        {Visual::Oscilloscope, ScopeKind::Spikes},
        {Visual::Oscilloscope, ScopeKind::VerticalLines},
        {Visual::Spectrogram, ScopeKind::ConnectedLines},
        {Visual::Spectrum, ScopeKind::ConnectedLines},
        {Visual::Oscilloscope, ScopeKind::ConnectedLines},
    };
    EXPECT_EQ(seen, want);
}

TEST(AudioEngine, ShutdownClosesDecksAndOutput) {
    EngineRig rig;
    rig.play(EnginePlayer::File1, rig.tone("s.wav", toneSpec(5.0)));
    rig.clock.advance(300);
    rig.engine->shutdown();
    EXPECT_FALSE(rig.engine->waveOut().running());
    EXPECT_FALSE(rig.engine->player(EnginePlayer::File1).hasFile());
    EXPECT_TRUE(rig.engine->mixer().inputFinished(0));
    const int peak = rig.engine->peakLevel;
    rig.clock.advance(1000);
    EXPECT_EQ(rig.engine->peakLevel, peak); // the peak watch has stopped
}

TEST(AudioEngine, RecorderCapturesTheInputAsAValidWav) {
    EngineRig rig;
    platform::audio::setNullInputSignal(*rig.system, [](float* s, int frames, std::int64_t first) {
        for (int i = 0; i < frames; ++i)
            s[2 * i] = s[2 * i + 1] =
                0.25f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(first + i) / 44100));
    });
    auto& rec = rig.engine->recorder();
    rec.setFileName(rig.root.path() / "take.wav");
    ASSERT_TRUE(rec.start());
    rig.clock.advance(1000);
    EXPECT_NEAR(rig.engine->takeInputPeak(), 0.25 * 32767, 20);
    const auto partial = testsupport::readWav(rig.root.path() / "take.wav");
    EXPECT_EQ(partial.frames(), 44100);
    rig.clock.advance(500);
    rec.stop();
    const auto w = testsupport::readWav(rig.root.path() / "take.wav");
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.sampleRate, 44100);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.frames(), 66150);
    EXPECT_NEAR(w.peak(0, w.frames()), 0.25, 0.001);
}

TEST(AudioEngine, FallBackToNullIsLoggedAtCreation) {
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2024, 3, 1, 12));
    auto system = platform::audio::createNullAudioSystem({&clock, &clock, true});
    system->setNote("No usable sound device (no output device): playing through the null output");
    testsupport::RecordingEventLog log;
    RecordingPlayers players;
    AudioEngine engine(*system, clock, log, players);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "E");
    EXPECT_EQ(log.entries[0].code, "NOSOUND");
    EXPECT_EQ(log.entries[0].message, system->note());
    EXPECT_TRUE(engine.startWaveOut());
}
