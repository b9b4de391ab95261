#pragma once

#include "editor/HalvexProgram.h"
#include "editor/windows/HalvexWindow.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

namespace testsupport {

// Halvex as its builder makes it, on the simulated clock with the null sound system, in a
// temporary system drive, shown offscreen at 1024 x 768.
struct Halvex {
    int argc = 1;
    char name[16] = "test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};

    Halvex()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0)),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true})),
          locks(root.path() / "locks") {
        std::filesystem::create_directories(locks.folder());
        std::filesystem::create_directories(root.path() / "current");
        dialogs.answers = {false};
        dialogs.files = {(root.path() / "audio" / "any.wav").string()};
        platform::audio::setNullInputSignal(
            *audio, [level = level](float* s, int frames, std::int64_t first) {
                for (int i = 0; i < frames; ++i)
                    s[2 * i] = s[2 * i + 1] =
                        level->load() *
                        static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 *
                                                    static_cast<double>(first + i) / 44100.0));
            });
        program = std::make_unique<halvex::HalvexProgram>(halvex::HalvexProgram::Services{
            clock, clock, dialogs, *audio, locks, {root.path() / "current", root.systemDrive()}});
        window = std::make_unique<halvex::HalvexWindow>(*program);
        window->resize(980, 700);
        window->show();
        QApplication::processEvents();
    }
    template <typename T> T* find(const char* name) { return window->findChild<T*>(name); }
    template <typename Done> bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.advance(10);
        }
        QApplication::processEvents();
        return true;
    }
    bool settled() {
        auto& e = program->editor();
        return runUntil([&] { return !e.rebuilding() && !e.decoding() && !e.encoding(); });
    }
    // Writes `tone` as `name` in the audio folder and opens it in the edit view; the file, or
    // an empty path when it did not settle.
    std::filesystem::path openTone(const std::string& name, const testsupport::ToneSpec& tone) {
        const auto file = root.path() / "audio" / name;
        testsupport::writeToneWav(file, tone);
        program->editor().displaySelectedFile(file);
        return settled() ? file : std::filesystem::path();
    }
    testsupport::TempDataRoot root;
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    platform::NamedLocks locks;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<std::atomic<float>> level = std::make_shared<std::atomic<float>>(0.0f);
    std::unique_ptr<halvex::HalvexProgram> program;
    std::unique_ptr<halvex::HalvexWindow> window;
};

} // namespace testsupport
