#include "main/playback/windows/BriselWindow.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kestrane::playback;

namespace {

using testsupport::testApplication;

struct NoPlayers final : PlayerClock {
    void fileLoaded(int) override {}
    int introLeftTenths(int) const override { return 0; }
};

struct WindowRig {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    std::unique_ptr<platform::audio::AudioSystem> system =
        platform::audio::createNullAudioSystem({&clock, &clock, true});
    testsupport::RecordingEventLog log;
    NoPlayers players;
    AudioEngine engine{*system, clock, log, players};
    BriselWindow window{engine};

    template <typename T> T* find(const char* name) { return window.findChild<T*>(name); }
};

} // namespace

TEST(BriselWindow, CreatedHiddenWithTheNamedControls) {
    testApplication();
    WindowRig rig;
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_EQ(rig.window.geometry(), QRect(500, 100, 400, 200));
    for (const char* name : {"lblName", "ledDigit1", "ledDigit5", "ledDigit6", "ledDigit8",
                             "ledColon1", "ledPeriod1", "ledPeriod2", "Label1", "Label2"})
        EXPECT_NE(rig.find<QLabel>(name), nullptr) << name;
    for (const char* name : {"fcDisplay1", "fcDisplay2", "fcDisplay3", "fcChangeVisual"})
        EXPECT_NE(rig.find<QPushButton>(name), nullptr) << name;
    EXPECT_FALSE(rig.find<QSlider>("sldPosition")->isEnabled());
    EXPECT_EQ(rig.find<QSlider>("sldMasterVolume")->value(), 160);
}

TEST(BriselWindow, ControlsForwardToTheEngine) {
    testApplication();
    WindowRig rig;
    rig.window.show();
    testsupport::click(rig.find<QPushButton>("fcDisplay3"));
    EXPECT_EQ(rig.engine.shownDeck, 3);

    EXPECT_EQ(testsupport::slideThrough(rig.find<QSlider>("sldMasterVolume1"), 0), 0);
    EXPECT_EQ(rig.find<QSlider>("sldMasterVolume")->value(), 0);
    EXPECT_EQ(rig.engine.mixer().masterVolume(), 32000);
    testsupport::click(rig.find<QCheckBox>("chkMasterMute"));
    EXPECT_EQ(rig.engine.mixer().masterVolume(), 0);

    rig.clock.advance(100);
    EXPECT_EQ(rig.find<QLabel>("Label2")->text(), "-----");
    testsupport::click(rig.find<QToolButton>("Image1"));
    EXPECT_FALSE(rig.window.isVisible());
}
