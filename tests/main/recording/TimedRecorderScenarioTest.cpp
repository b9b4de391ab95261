// The timed recorder in the station as the one builder makes it: the simulated clock on Tuesday
// 17 March 2026, the simulated interface unit on a pseudo-terminal with its two codecs, and a
// tone on the null record input that the test switches on and off. What the unit was sent, what
// reached the log and what the library holds afterwards.

#include "common/StationPath.h"
#include "common/WaveFormat.h"
#include "main/recording/RecordingNames.h"
#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using namespace kestrane::recording;
using testsupport::StationScenario;
namespace fs = std::filesystem;

// The file name a take of the default event must end up with. NEWS1 and Noon feed come from
// start(), the O from addEvent(), and 00_30_0 follows the default length of 00:30. A case with
// another length needs its own name, as the 00:05 takes of the format test do.
const char* const kTake = "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+00_30_0+.wav";

// Nothing runs until start() or the test itself has built the station. Before that the pointer is
// null, and the helpers below dereference it without a check.
class TimedRecorderScenario : public ::testing::Test {
protected:
    // The station from `h:m:s` on Tuesday, with the event on the list before the first scan.
    void start(int h, int m, int s, const std::string& trigger, const std::string& length = "00:30",
               std::function<void(platform::Registry&)> registryValues = {}) {
        StationScenario::Options o;
        // The registry values travel in the options because the stored recorder format is read
        // while the program is being built; set afterwards, they would come too late for it.
        o.registryValues = std::move(registryValues);
        o.start = platform::SimulatedClock::localDateTime(2026, 3, 17, h, m, s);
        o.unit = true;
        station = std::make_unique<StationScenario>(o);
        // A tone at the centre of the detector's second band, while the test says so.
        platform::audio::setNullInputSignal(
            *station->audioSystem, [tone = tone](float* stereo, int frames, std::int64_t first) {
                // The phase comes from the absolute frame number, first + i, so the sine runs on
                // without a jump from one buffer to the next. 5512.5 Hz at 44100 frames per second
                // is a period of 8 frames, and frame 2 hits the crest of 0.5.
                for (int i = 0; i < frames; ++i) {
                    // The switch is read for every frame, so a change can take effect in the
                    // middle of a buffer.
                    const float v = tone->load()
                                        ? 0.5f * static_cast<float>(std::sin(
                                                     2 * std::numbers::pi * 5512.5 *
                                                     static_cast<double>(first + i) / 44100.0))
                                        : 0.0f;
                    stereo[2 * i] = stereo[2 * i + 1] = v;
                }
            });
        // Source "02" is what the unit commands are checked against later ("!RS 02!"), and
        // 14:00:00 is the start time the tests count from.
        addEvent("NEWS1", "Noon feed", 14, 0, 0, trigger, length, "02");
    }
    // Adds an event of Tuesday to the station's list.
    void addEvent(const std::string& cart, const std::string& title, int h, int m, int s,
                  const std::string& trigger, const std::string& length,
                  const std::string& source) {
        EventEntry e;
        e.day = "3-Tuesday";
        e.hour = twoFigures(h);
        e.minute = twoFigures(m);
        e.second = twoFigures(s);
        e.source = source;
        e.trigger = trigger;
        e.length = length;
        e.cart = cart;
        e.title = title;
        e.type = "O";
        // A failed ASSERT leaves only this helper. The calling test carries on without the event,
        // so the first failure in the output is the one to read.
        ASSERT_TRUE(station->program->timedRecordList->add(e)) << cart;
    }
    // Holds for 0 to 99 only: 7 gives "07" and 14 gives "14", while 100 would give a character
    // past '9' in front.
    static std::string twoFigures(int n) {
        return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
    }
    // Runs the clock on to `h:m:s` of the same day.
    void runTo(int h, int m, int s) {
        // The target in tenths of a second since midnight: 14:00:31 is (14 * 60 + 0) * 60 + 31 =
        // 50431 seconds, so 504310.
        const std::int32_t to = ((h * 60 + m) * 60 + s) * 10;
        // Stops at the first step that reaches the target, and returns at once when the target has
        // already passed. An event due exactly then may need one more step to show, which is why
        // some tests advance by 100 after this.
        while (station->tenthsNow() < to)
            station->advance(100);
    }
    bool logged(const std::string& title) const { return timesLogged(title) > 0; }
    // Counts over the whole log of the present station and compares the full title, so a longer
    // title that merely starts the same is not counted.
    int timesLogged(const std::string& title) const {
        int n = 0;
        for (const auto& e : station->log->entries)
            n += e.title == title ? 1 : 0;
        return n;
    }
    // Tests take the size of this list as a mark and pass it back as `from`, so that commands sent
    // before the step under test are not counted.
    std::vector<std::string> unitCommands(std::size_t from = 0) const {
        return station->unit->commandTexts(from);
    }
    static int count(const std::vector<std::string>& v, const std::string& text) {
        return static_cast<int>(std::count(v.begin(), v.end(), text));
    }

    // Shared with the signal function, which holds its own copy of the pointer, so the flag lives
    // as long as either side needs it. Atomic, so the test can switch the tone while the function
    // reads it. The tone is on unless a test turns it off.
    std::shared_ptr<std::atomic<bool>> tone = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<StationScenario> station;
};

TEST_F(TimedRecorderScenario, ATimedEventRecordsItsLengthIntoTheLibrary) {
    start(13, 58, 0, "0-Timed (T)");
    // The event list is read back from disk to pin its fixed-width line: the padding of the
    // columns is part of what is compared.
    const auto line =
        platform::readTextLines(station->dataRoot() / "KestraneSetup" / "KestraneTimeRec.kst");
    // The size is checked together with the read, because the next statement takes the first line
    // without looking.
    ASSERT_TRUE(line && line->size() == 1);
    EXPECT_EQ((*line)[0], "3-Tuesday      14:00:00   02      0-Timed (T)      00:30   "
                          "NEWS1     Noon feed                   O              ");
    station->scanLibrary();

    // The set-up is due two seconds before the start. One second earlier it must not be in the log
    // yet, and at 13:59:58 plus one step it must.
    runTo(13, 59, 57);
    const std::size_t before = unitCommands().size();
    EXPECT_FALSE(logged("NEWS1, setup new-record"));
    runTo(13, 59, 58);
    station->advance(100);
    EXPECT_TRUE(logged("NEWS1, setup new-record"));
    EXPECT_EQ(count(unitCommands(before), "!RS 02!"), 1)
        << "the set-up sends the source whatever was sent last";
    EXPECT_FALSE(logged("NEWS1, begin TR event"));

    runTo(14, 0, 0);
    station->advance(100);
    EXPECT_TRUE(logged("NEWS1, begin TR event"));
    EXPECT_TRUE(station->program->timedRecorder->timedRecording());
    EXPECT_TRUE(station->program->timedRecorder->busyForHourLoad());

    // A take of 30 s begun at 14:00:00 is over at 14:00:30; the extra second leaves time for the
    // stop and for the file to reach the library.
    runTo(14, 0, 31);
    EXPECT_FALSE(station->program->timedRecorder->timedRecording());
    EXPECT_TRUE(logged("NEWS1, time stop"));
    EXPECT_TRUE(logged("NEWS1, file exists"));
    const fs::path file = station->libraryFolder() / kTake;
    ASSERT_TRUE(fs::exists(file));
    const auto wav = testsupport::readWav(file);
    ASSERT_TRUE(wav.ok);
    // Length is worked out from the frames in the file, not from its name. The lower bound has no
    // tolerance, as a take may not be short, while 0.05 s too much is 2205 frames at 44.1 kHz.
    const double seconds = static_cast<double>(wav.frames()) / wav.sampleRate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 30.05);
    // The tone peaks at 0.5, so 0.4 tells a recorded tone from silence with some margin.
    EXPECT_GT(wav.peak(0, wav.frames()), 0.4f) << "the tone was recorded";
    // dirOf() gives 0 for a cart it does not find, so that is ruled out before the number is used
    // as an index.
    const int d = station->dirOf("NEWS1");
    ASSERT_NE(d, 0) << "the take is a cart of the library";
    EXPECT_EQ(station->directory[d].Path.str(), file.string());
    EXPECT_EQ(station->directory[d].Runtime.str(), "00:30.0");
    EXPECT_TRUE(fs::is_empty(station->dataRoot() / "TempFiles")) << "the take moved in";
}

// A re-record whose take has the name of the cart's present file swaps the two in one step;
// the old audio then goes to "Deleted Files" under its own name, and the log names its cart.
TEST_F(TimedRecorderScenario, AReRecordUnderTheSameNameSendsTheOldAudioAwayUnderItsOwnName) {
    start(13, 58, 0, "0-Timed (T)");
    const fs::path file = station->libraryFolder() / kTake;
    // The old cart is given the very name the take will get, before the scan, so the library
    // already points at that path when the re-record starts. Its 7 s against the take's 30 s lets
    // the length alone show which audio a file holds.
    fs::rename(station->addCart(testsupport::CartSpec("NEWS1", 7.0).withFrequency(880.0)), file);
    station->scanLibrary();
    runTo(14, 0, 31);
    EXPECT_TRUE(logged("NEWS1, setup re-record"));
    EXPECT_TRUE(logged("NEWS1, file exists"));
    const auto take = testsupport::readWav(file);
    ASSERT_TRUE(take.ok);
    EXPECT_NEAR(static_cast<double>(take.frames()) / take.sampleRate, 30.0, 0.05);

    std::vector<std::string> deleted;
    for (const auto& e : fs::directory_iterator(station->deletedFolder()))
        deleted.push_back(e.path().filename().string());
    // Comparing the whole list proves both that the old name was kept and that nothing else was
    // sent to the folder.
    EXPECT_EQ(deleted, std::vector<std::string>{kTake});
    const auto old = testsupport::readWav(station->deletedFolder() / kTake);
    ASSERT_TRUE(old.ok);
    EXPECT_NEAR(static_cast<double>(old.frames()) / old.sampleRate, 7.0, 0.05)
        << "the old audio, not the take";
    const auto moved =
        station->log->withMessage("Moved cart number: NEWS1 (file " + std::string(kTake) +
                                  ") to the Deleted files folder (TR old)");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].title, std::string("TR old: ") + kTake);
    // Once the swap is over, no file whose name starts with a dot may remain in the library.
    for (const auto& e : fs::directory_iterator(station->libraryFolder()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(TimedRecorderScenario, AClosureEventTimesOutOrRecordsWhenBank7Input1Closes) {
    struct Case {
        const char* name;
        bool closure;
    };
    // Both cases begin from a fresh station at 13:58:00 and part only after the wait has begun, so
    // the checks before the branch hold for either.
    for (const Case c : {Case{"no closure", false}, Case{"closure after a minute", true}}) {
        SCOPED_TRACE(c.name);
        start(13, 58, 0, "1-Closure (C)");
        // The cart is in the library already, under another name: its old audio.
        const fs::path old = station->libraryFolder() /
                             "NEWS1+Old feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+00_05_0+.wav";
        // Same cart, different title: the old file and the take have different paths and could
        // both exist, so the test must look at each of them.
        fs::rename(station->addCart(testsupport::CartSpec("NEWS1", 5.0)), old);
        station->scanLibrary();
        runTo(14, 0, 1);
        EXPECT_TRUE(logged("NEWS1, wait for closure"));
        EXPECT_TRUE(station->program->timedRecorder->recorderBusy());
        EXPECT_TRUE(station->program->timedRecorder->busyForHourLoad());
        // Marked once the wait is on, so that a "!RS 00!" from the station's earlier life cannot
        // be taken for the one sent at the time-out.
        const std::size_t before = unitCommands().size();
        if (!c.closure) {
            // With no other event on the list the wait lasts 30 minutes from 14:00:00. It must
            // still be running a second before 14:30:00 and be over two seconds after.
            runTo(14, 29, 59);
            EXPECT_FALSE(logged("NEWS1, rec timed out"));
            runTo(14, 30, 2);
            EXPECT_TRUE(logged("NEWS1, rec timed out"));
            EXPECT_EQ(count(unitCommands(before), "!RS 00!"), 1);
            EXPECT_FALSE(fs::exists(station->libraryFolder() / kTake));
            EXPECT_TRUE(fs::exists(old)) << "the old audio stays";
            EXPECT_EQ(station->directory[station->dirOf("NEWS1")].Path.str(), old.string());
        } else {
            runTo(14, 1, 0);
            station->unit->send("CL=701"); // bank 7, input 1
            runTo(14, 1, 1);
            EXPECT_TRUE(logged("NEWS1, closure rcvd"));
            EXPECT_TRUE(station->program->timedRecorder->timedRecording());
            // The 30 s count from the closure shortly after 14:01:00, not from the scheduled
            // 14:00:00, so the take is filed by 14:01:32.
            runTo(14, 1, 32);
            EXPECT_TRUE(logged("NEWS1, file exists"));
            EXPECT_TRUE(fs::exists(station->libraryFolder() / kTake));
            EXPECT_FALSE(fs::exists(old)) << "the old audio went to Deleted Files";
            EXPECT_TRUE(fs::exists(station->deletedFolder() / old.filename()));
            EXPECT_EQ(station->directory[station->dirOf("NEWS1")].Path.str(),
                      (station->libraryFolder() / kTake).string());
        }
        // Ends the old station before the next start(). Assigning the new one over it would build
        // the second while the first still exists.
        station.reset();
    }
}

TEST_F(TimedRecorderScenario, ClosureThenAudioWaitsForTheToneAfterTheClosure) {
    start(13, 58, 0, "3-(C) w audio");
    // Silence has to be there before the closure arrives; otherwise the running tone would start
    // the take at once and the wait for audio would never be seen.
    tone->store(false);
    station->scanLibrary();
    runTo(14, 0, 5);
    station->unit->send("CL=701");
    runTo(14, 0, 6);
    EXPECT_TRUE(logged("NEWS1, closure rcvd"));
    EXPECT_TRUE(station->program->timedRecorder->waitingForAudio());
    EXPECT_FALSE(station->program->timedRecorder->timedRecording()) << "silence: no start";
    runTo(14, 0, 20);
    EXPECT_FALSE(station->program->timedRecorder->timedRecording());
    tone->store(true);
    station->advance(500);
    EXPECT_TRUE(logged("NEWS1, audio rcvd"));
    EXPECT_TRUE(station->program->timedRecorder->timedRecording());
    // The take starts within half a second of 14:00:20, when the tone returns, so its 30 s end by
    // about 14:00:50.5.
    runTo(14, 0, 52);
    EXPECT_TRUE(fs::exists(station->libraryFolder() / kTake));
}

// The edge cases of the engine in the running station, each from 13:58:00 with NEWS1 on the
// list at 14:00:00 (source 02, 30 s unless the case says otherwise).
TEST_F(TimedRecorderScenario, EdgeCasesOfATimedEvent) {
    // The functions capture the fixture, not the station, so they find whichever station start()
    // has just built. An ASSERT that fails in one leaves only that function, and the loop goes on
    // to the next case.
    struct Case {
        const char* name;
        const char* trigger;
        const char* length;
        std::function<void()> before; // after the start, before the library scan
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"the 50 ticks of the start second start the event once", "0-Timed (T)", "00:30", [] {},
         [this] {
             runTo(14, 0, 2);
             EXPECT_EQ(timesLogged("NEWS1, begin TR event"), 1);
             EXPECT_FALSE(logged("NEWS1, skipped busy")) << "the later ticks take no start";
             EXPECT_TRUE(station->log->withCode("TR-ST-E1").empty())
                 << "no second start of the recorder";
             runTo(14, 0, 31);
             EXPECT_EQ(timesLogged("NEWS1, time stop"), 1);
             const auto wav = testsupport::readWav(station->libraryFolder() / kTake);
             ASSERT_TRUE(wav.ok);
             // A second start that prolonged the recording would show here as a longer file even
             // if the log looked right.
             EXPECT_LE(static_cast<double>(wav.frames()) / wav.sampleRate, 30.05);
         }},
        {"a 10-minute wait for a closure ends 9 min 55 s after the start when the next event "
         "is 20 minutes on",
         "1-Closure (C)", "10:00",
         [this] { addEvent("NEWS2", "Later feed", 14, 20, 0, "0-Timed (T)", "00:30", "03"); },
         [this] {
             // Up to 14:09:55 a closure could still be used: a 10-minute take begun then would end
             // at 14:19:55, five seconds before NEWS2 is due at 14:20:00.
             runTo(14, 9, 55);
             EXPECT_TRUE(station->program->timedRecorder->recorderBusy());
             EXPECT_FALSE(logged("NEWS1, rec timed out"));
             const std::size_t before = unitCommands().size();
             runTo(14, 9, 57);
             EXPECT_TRUE(logged("NEWS1, rec timed out"));
             EXPECT_FALSE(station->program->timedRecorder->recorderBusy());
             EXPECT_EQ(count(unitCommands(before), "!RS 00!"), 1);
         }},
        {"a closure while nothing waits is dropped, also for the wait that follows",
         "1-Closure (C)", "00:30", [] {},
         [this] {
             // Two early closures are tried, one long before the set-up and one between set-up and
             // start. Neither may be remembered when the wait opens at 14:00:00; only the third
             // one, sent during the wait, starts the take.
             runTo(13, 59, 0);
             station->unit->send("CL=701");
             runTo(13, 59, 59);
             station->unit->send("CL=701"); // after the set-up, before the start
             runTo(14, 0, 10);
             EXPECT_FALSE(logged("NEWS1, closure rcvd"));
             EXPECT_TRUE(station->program->timedRecorder->recorderBusy());
             EXPECT_FALSE(station->program->timedRecorder->timedRecording());
             station->unit->send("CL=701");
             runTo(14, 0, 11);
             EXPECT_TRUE(logged("NEWS1, closure rcvd"));
             EXPECT_TRUE(station->program->timedRecorder->timedRecording());
         }},
        {"events added during a wait: the waiting event keeps its own trigger and deadline, one "
         "due meanwhile is skipped busy",
         "1-Closure (C)", "00:30", [] {},
         [this] {
             runTo(14, 1, 0);
             ASSERT_TRUE(station->program->timedRecorder->recorderBusy());
             // One before it in week order (every index moves on) and one due during the wait.
             addEvent("NEWS2", "Early feed", 13, 30, 0, "0-Timed (T)", "00:30", "04");
             addEvent("NEWS3", "Mid feed", 14, 5, 0, "0-Timed (T)", "00:30", "05");
             // The mark follows both additions, so any source command for NEWS3 from its set-up
             // onwards would fall inside the count.
             const std::size_t before = unitCommands().size();
             runTo(14, 5, 2);
             EXPECT_TRUE(logged("NEWS3, skipped busy"));
             EXPECT_FALSE(logged("NEWS3, setup new-record"));
             EXPECT_FALSE(logged("NEWS3, begin TR event"));
             EXPECT_EQ(count(unitCommands(before), "!RS 05!"), 0)
                 << "the waiting event's source stays";
             EXPECT_TRUE(station->program->timedRecorder->recorderBusy());
             // Still source "02", although the list has gained an entry ahead of NEWS1 and its
             // position has moved.
             EXPECT_EQ(station->program->timedRecorder->recordSource(), 2);
             station->unit->send("CL=701");
             // The closure comes just after 14:05:02, so the 30 s take ends near 14:05:32 and has
             // several seconds to be filed.
             runTo(14, 5, 40);
             EXPECT_TRUE(logged("NEWS1, closure rcvd"));
             EXPECT_TRUE(logged("NEWS1, file exists"));
             EXPECT_TRUE(fs::exists(station->libraryFolder() / kTake));
             for (const auto& entry : fs::directory_iterator(station->libraryFolder()))
                 EXPECT_NE(entry.path().filename().string().rfind("NEWS3", 0), 0u)
                     << "the skipped event recorded nothing";
         }},
    };
    // The order within a case matters: `before` needs the station that start() builds, and the
    // library scan has to be done before `check` runs the clock to the event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(13, 58, 0, c.trigger, c.length);
        c.before();
        station->scanLibrary();
        c.check();
        station.reset();
    }
}

// The 129-character limit of a take's path is counted as the station spells it
// ("C:\Velmora\Ombrix\Library\" and the name), in characters, whatever folder the data root
// is on this PC: the same feeds record from a short data root and from a deep one. NEWS1's old
// file carries the text the take keeps; the station path is 82 characters plus the title's and
// the text's. One past the limit logs TR-ST-E2, records nothing and leaves the old audio.
TEST_F(TimedRecorderScenario, ThePathLimitIsCountedOnTheStationsPath) {
    struct Case {
        const char* name;
        std::string title;
        std::string text;
        bool recorded;
    };
    // 25 characters but 29 bytes, as four of them take two bytes. With a text of 22 the path is 82
    // + 25 + 22 = 129 characters and must record; counted in bytes it would be 133 and be refused.
    const std::string nonAscii = "Caf\xC3\xA9 \xC3\xA0 l'une du soir, \xC3\xA9t\xC3\xA9";
    const Case cases[] = {
        {"129 characters", std::string(25, 't'), std::string(22, 'x'), true},
        {"130 characters", std::string(25, 't'), std::string(23, 'x'), false},
        {"129 characters, some of two bytes", nonAscii, std::string(22, 'x'), true},
        {"130 characters, some of two bytes", nonAscii, std::string(23, 'x'), false},
    };
    ASSERT_EQ(platform::utf8Length(nonAscii), 25u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built here rather than by start(), which would put an event titled Noon feed on the
        // list; the title has to vary with the case. No tone is set up, and the checks look at
        // files and log entries, not at the sound.
        StationScenario::Options o;
        o.start = platform::SimulatedClock::localDateTime(2026, 3, 17, 13, 58, 0);
        o.unit = true;
        station = std::make_unique<StationScenario>(o);
        const fs::path old =
            station->libraryFolder() /
            ("NEWS1+Old feed+" + c.text + "+00.0+00.0+O+12_31_2000+12_31_2099+0+00_05_0+.wav");
        fs::rename(station->addCart(testsupport::CartSpec("NEWS1", 5.0)), old);
        addEvent("NEWS1", c.title, 14, 0, 0, "0-Timed (T)", "00:30", "02");
        station->scanLibrary();
        const std::string take =
            "NEWS1+" + c.title + "+" + c.text + "+00.0+00.0+O+12_31_2000+12_31_2099+0+00_30_0+.wav";
        // Confirms the arithmetic of the case before the clock runs, so a changed name layout
        // fails here and not as a puzzling refusal or recording later.
        ASSERT_EQ(common::stationPathChars(station->libraryFolder() / take, station->dataRoot()),
                  c.recorded ? 129u : 130u);
        runTo(14, 0, 31);
        const auto refused = station->log->withCode("TR-ST-E2");
        if (c.recorded) {
            EXPECT_TRUE(refused.empty());
            EXPECT_TRUE(logged("NEWS1, file exists"));
            EXPECT_TRUE(fs::exists(station->libraryFolder() / take));
            EXPECT_FALSE(fs::exists(old)) << "the old audio went to Deleted Files";
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0].title, "NEWS1, path too long");
            EXPECT_EQ(refused[0].message, "The recording for cart number: NEWS1 could not be "
                                          "started because the record path was too long");
            EXPECT_FALSE(logged("NEWS1, begin TR event"));
            EXPECT_FALSE(station->program->timedRecorder->timedRecording());
            const fs::path temp = station->dataRoot() / "TempFiles";
            // fs::is_empty throws for a path that does not exist, so a folder that was never made
            // is accepted first.
            EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
            EXPECT_TRUE(fs::exists(old)) << "the old audio stays";
            EXPECT_FALSE(fs::exists(station->libraryFolder() / take));
        }
        station.reset();
    }
}

// The takes are written in the stored recorder format; a stored format that is no PCM layout is
// ignored with a log line and the takes stay at 44.1 kHz, 16 bit, stereo.
TEST_F(TimedRecorderScenario, TheTakeIsWrittenInTheStoredRecorderFormat) {
    // `rate` and `channels` are what the finished file must have, which differs from the stored
    // format when that is ignored.
    struct Case {
        const char* name;
        common::WaveFormatRecord stored;
        int rate, channels;
        bool ignored;
    };
    const Case cases[] = {
        {"PCM 22.05 kHz mono", common::pcmFormat(22050, 16, 1), 22050, 1, false},
        {"PCM 48 kHz 8 bit stereo", common::pcmFormat(48000, 8, 2), 48000, 2, false},
        {"MPEG layer 3", common::mpegLayer3Format(44100, 128, 2), 44100, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda refers to the loop's case, which outlives the station because the station is
        // reset at the end of the pass. 13:59:50 still leaves the set-up its two seconds before
        // 14:00:00.
        start(13, 59, 50, "0-Timed (T)", "00:05", [&](platform::Registry& registry) {
            ASSERT_TRUE(
                common::writeStoredFormat(registry, common::kWaveRecorderFormatValue, c.stored));
        });
        station->scanLibrary();
        // Logged as the program is built, before the test hears its log.
        EXPECT_EQ(station->plainLogLines("format WaveRecorderFormat was ignored").size(),
                  c.ignored ? 1u : 0u);
        runTo(14, 0, 6);
        const fs::path file =
            station->libraryFolder() /
            "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+00_05_0+.wav";
        const auto wav = testsupport::readWav(file);
        ASSERT_TRUE(wav.ok);
        EXPECT_EQ(wav.sampleRate, c.rate);
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_NEAR(static_cast<double>(wav.frames()) / wav.sampleRate, 5.0, 0.05);
        // Shows that the sound was converted and not just relabelled: 44.1 kHz samples under a
        // 22.05 kHz header would read as 2756.25 Hz, under a 48 kHz one as 6000 Hz. The tone lies
        // below 11025 Hz, half the lowest rate, so it survives in each format. Measuring from 1 s
        // to 4 s keeps clear of both ends.
        EXPECT_NEAR(wav.toneFrequency(1.0, 4.0), 5512.5, 30.0);
        const int d = station->dirOf("NEWS1");
        ASSERT_NE(d, 0);
        EXPECT_EQ(station->directory[d].Runtime.str(), "00:05.0") << "its recorded length";
        station.reset();
    }
}

} // namespace
