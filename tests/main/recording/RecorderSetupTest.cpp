// The recorder screen's set-up in the station as the one builder makes it: the trigger threshold
// saved from its box, and the record format picked on "Setup" from the station's format table.

#include "main/recording/RecorderSetup.h"
#include "common/WaveFormat.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/audio/Recorder.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::recording;
using testsupport::StationScenario;

class RecorderSetupScenario : public ::testing::Test {
protected:
    void SetUp() override { station.scanLibrary(); }
    RecorderSetup& setup() { return *station.program->recorderSetup; }
    std::optional<std::string> thresholdLine() const {
        return platform::readFirstLine(station.dataRoot() / "KestraneSetup" / "Trigger value.txt");
    }
    std::size_t indexOf(bool pcm) const {
        const auto& table = common::formatTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].isPcm() == pcm && table[i].samplesPerSec == 22050)
                return i;
        return table.size();
    }

    StationScenario station;
};

TEST_F(RecorderSetupScenario, TheThresholdBoxTakesAWholeNumberFrom50To1000) {
    const int before = station.program->timedRecorder->settings.audioThreshold;
    for (const char* refused : {"1200", "letters", "49", "", "3.5"}) {
        station.dialogs.shown.clear();
        EXPECT_FALSE(setup().saveThreshold(refused)) << refused;
        ASSERT_EQ(station.dialogs.shown.size(), 1u) << refused;
        EXPECT_EQ(station.dialogs.shown[0].text, "Please enter a NUMBER between 50-1000");
        EXPECT_EQ(station.program->timedRecorder->settings.audioThreshold, before);
    }
    EXPECT_FALSE(thresholdLine());

    station.dialogs.shown.clear();
    EXPECT_TRUE(setup().saveThreshold("300"));
    EXPECT_TRUE(station.dialogs.shown.empty());
    EXPECT_EQ(thresholdLine().value_or(""), "300");
    EXPECT_EQ(station.program->timedRecorder->settings.audioThreshold, 300);
}

TEST_F(RecorderSetupScenario, SetupKeepsTheFormatUnlessAPcmOneIsPicked) {
    const auto stored = [&] {
        std::string why;
        return common::readStoredFormat(station.program->services.registry,
                                        common::kWaveRecorderFormatValue, &why);
    };
    const auto before = station.program->recorderAudio->recordFormat();
    const auto storedBefore = stored();
    const std::size_t mpeg = indexOf(false);
    const std::size_t pcm = indexOf(true);
    ASSERT_LT(mpeg, common::formatTable().size());
    ASSERT_LT(pcm, common::formatTable().size());

    // A compressed format: an error, the format and the registry as they were.
    station.dialogs.picks.push_back(mpeg);
    setup().chooseRecordFormat();
    ASSERT_GE(station.dialogs.shown.size(), 2u);
    EXPECT_EQ(station.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Choice);
    EXPECT_EQ(station.dialogs.shown[0].text, "Select Format");
    EXPECT_EQ(station.dialogs.shown[1].text.rfind("ERROR\n\r\n\rPlease select a PCM", 0), 0u);
    EXPECT_EQ(station.program->recorderAudio->recordFormat(), before);
    EXPECT_EQ(stored(), storedBefore);

    // A PCM format: stored and taken by the recorder.
    station.dialogs.shown.clear();
    station.dialogs.picks.push_back(pcm);
    setup().chooseRecordFormat();
    ASSERT_GE(station.dialogs.shown.size(), 2u);
    EXPECT_NE(station.dialogs.shown[1].text.find(" was assigned as the record audio format"),
              std::string::npos);
    ASSERT_TRUE(stored());
    EXPECT_EQ(*stored(), common::formatTable()[pcm]);
    EXPECT_EQ(station.program->recorderAudio->recordFormat().sampleRate, 22050);
    // The threshold question follows.
    EXPECT_EQ(station.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::Question);
}

// The voice tracks' recorder and the phone recorder share the "Select Format" chooser: a PCM
// pick is their layout for the rest of the run and is never stored; a compressed pick is refused
// with a message; a cancel changes nothing.
TEST_F(RecorderSetupScenario, TheVoiceTrackAndPhoneRecordersTakeAPcmFormatForTheRun) {
    using kestrane::shell::StationProgram;
    struct Recorder {
        const char* name;
        SessionFormatPicker& (*picker)(StationProgram&);
        platform::audio::Recorder& (*recorder)(StationProgram&);
    };
    const Recorder recorders[] = {
        {"voice tracks",
         [](StationProgram& p) -> SessionFormatPicker& { return *p.voiceTrackFormat; },
         [](StationProgram& p) -> platform::audio::Recorder& { return p.audioEngine->recorder(); }},
        {"phone", [](StationProgram& p) -> SessionFormatPicker& { return *p.phoneFormat; },
         [](StationProgram& p) -> platform::audio::Recorder& { return p.phoneAudio->recorder(); }},
    };
    struct Pick {
        const char* what;
        std::optional<std::size_t> pick;
        bool taken;
        const char* message;
    };
    const Pick picks[] = {
        {"cancelled", std::nullopt, false, nullptr},
        {"compressed", indexOf(false), false, "You cannot record in this format!"},
        {"PCM", indexOf(true), true, nullptr},
    };
    auto& program = *station.program;
    const auto registryText = [&] {
        return platform::readFile(program.services.registry.file()).value_or("");
    };
    for (const Recorder& r : recorders) {
        const auto timedBefore = program.recorderAudio->recordFormat();
        for (const Pick& p : picks) {
            const std::string label = std::string(r.name) + ", " + p.what;
            const auto before = r.recorder(program).format();
            const auto storedBefore = registryText();
            station.dialogs.shown.clear();
            station.dialogs.picks = {p.pick};
            EXPECT_EQ(r.picker(program).choose(), p.taken) << label;
            ASSERT_GE(station.dialogs.shown.size(), 1u) << label;
            EXPECT_EQ(station.dialogs.shown[0].text, "Select Format") << label;
            if (p.message) {
                ASSERT_EQ(station.dialogs.shown.size(), 2u) << label;
                EXPECT_EQ(station.dialogs.shown[1].text, p.message) << label;
            } else {
                EXPECT_EQ(station.dialogs.shown.size(), 1u) << label;
            }
            if (p.taken)
                EXPECT_EQ(r.recorder(program).format().sampleRate, 22050) << label;
            else
                EXPECT_EQ(r.recorder(program).format(), before) << label;
            EXPECT_EQ(registryText(), storedBefore) << label << ": nothing stored";
        }
        EXPECT_EQ(program.recorderAudio->recordFormat(), timedBefore)
            << r.name << ": the timed recorder keeps its own";
    }
}

// The window shows the recorder's format from the moment it is attached, before any "Setup".
TEST_F(RecorderSetupScenario, TheViewShowsTheRecordFormatAsItIsAttached) {
    struct View : RecorderSetupView {
        void showRecorderFormat(const std::string& caption) override { shown = caption; }
        std::string shown;
    } view;
    setup().attachView(view);
    // "PCM 44.100 kHz, 16 Bit, Stereo" and the like: the format's own text.
    EXPECT_EQ(view.shown.rfind("Recorder setup: ", 0), 0u) << view.shown;
    EXPECT_GT(view.shown.size(), std::string("Recorder setup: ").size() + 5) << view.shown;
    setup().detachView();
}

// A PC without the interface unit offers the single source "0": its test events take that one,
// which its source list can show, and not the unit's first source "01".
TEST_F(RecorderSetupScenario, APcOnlyStationsTestEventsTakeItsOnlySource) {
    auto& recorder = *station.program->timedRecorder;
    ASSERT_FALSE(recorder.choices().switcherSources) << "the scenario's PC has no unit";
    auto& list = *station.program->timedRecordList;
    list.settings.testOn = true;
    station.dialogs.answers = {true};
    list.makeTestSchedule(12);
    ASSERT_EQ(list.lineCount(), 840);
    EXPECT_EQ(list.event(1).source, 0);
    EXPECT_EQ(recorder.testEventForNow().source, "0");
}

} // namespace
