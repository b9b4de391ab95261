#pragma once

#include "editor/EditorFrame.h"
#include "editor/windows/HalvexWindow.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace testsupport {

// The application the window needs; a base of the fixture below, so it is made before the
// program and outlives it.
struct HalvexApplication {
    // On the test platform's own screen, or on a screen of `screen`'s size.
    explicit HalvexApplication(QSize screen = {}) : app(screen) {}
    OwnApplication app;
};

// The program of HalvexOnClock with its window, shown offscreen at 1024 x 768. The microphone
// hears a 440 Hz tone at `level` (silence until a test raises it); the first file dialog picks
// "any.wav" in the audio folder. With `shortReach` the program reaches the test's folder through
// a short link (tests/support/ShortLink.h), so that saves into folders outside the data root,
// whose paths count as they stand, keep under the path limit.
struct Halvex : HalvexApplication, HalvexOnClock {
    // `screen`: a screen of that size, on which the window takes the size the program gives it
    // there; none, the 980 x 700 of the tests. `devices`: the null system's devices.
    explicit Halvex(bool shortReach = false, QSize screen = {},
                    platform::audio::NullDevices devices = {})
        : HalvexApplication(screen), HalvexOnClock(std::move(devices)) {
        if (shortReach)
            reachThroughShortLink();
        dialogs.answers = {false};
        dialogs.files = {(reach() / "audio" / "any.wav").string()};
        platform::audio::setNullInputSignal(
            *audio, [level = level](float* s, int frames, std::int64_t first) {
                for (int i = 0; i < frames; ++i)
                    s[2 * i] = s[2 * i + 1] =
                        level->load() *
                        static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 *
                                                    static_cast<double>(first + i) / 44100.0));
            });
        start();
        window = std::make_unique<halvex::HalvexWindow>(*program, clock, screen);
        if (screen.isEmpty())
            window->resize(980, 700);
        window->show();
        QApplication::processEvents();
    }
    template <typename T> T* find(const char* name) { return window->findChild<T*>(name); }
    // The start-up flash screen, over the middle of the window, clicked away as the operator
    // does before reaching what lies under it.
    void clickFlashAway() {
        click(find<QWidget>("flashtextlbl"));
        EXPECT_FALSE(find<QWidget>("flashpnl")->isVisible());
    }
    // The clock run as HalvexOnClock runs it, then the window's pending events delivered.
    void runMs(int ms) {
        HalvexOnClock::runMs(ms);
        QApplication::processEvents();
    }
    template <typename Done> bool runUntil(Done done, int stepMs = 10) {
        if (!HalvexOnClock::runUntil(done, stepMs))
            return false;
        QApplication::processEvents();
        return true;
    }
    bool settled() {
        auto& e = program->editor();
        return runUntil([&] { return !e.rebuilding() && !e.decoding() && !e.encoding(); });
    }
    // Writes `tone` as `name` in the audio folder and opens it in the edit view; the file, or
    // an empty path when it did not settle.
    std::filesystem::path openTone(const std::string& name, const ToneSpec& tone) {
        const auto file = reach() / "audio" / name;
        writeToneWav(file, tone);
        program->editor().displaySelectedFile(file);
        return settled() ? file : std::filesystem::path();
    }
    std::shared_ptr<std::atomic<float>> level = std::make_shared<std::atomic<float>>(0.0f);
    std::unique_ptr<halvex::HalvexWindow> window;
};

} // namespace testsupport
