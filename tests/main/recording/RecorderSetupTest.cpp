// The recorder screen's set-up in the station as the one builder makes it: the trigger threshold
// saved from its box, and the record format picked on "Setup" from the station's format table.

#include "main/recording/RecorderSetup.h"
#include "common/WaveFormat.h"
#include "platform/Files.h"
#include "platform/Registry.h"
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

} // namespace
