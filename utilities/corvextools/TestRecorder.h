#pragma once

#include "common/WaveFormat.h"
#include "main/recording/RecorderSetup.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// The test tool's recorder: the Record card captured at 44.1 kHz, 16 bit, stereo and written
// through the station's encoding chain in the tool's own stored format ("WaveFormat" under
// "Software\Dozudadur\Formats"), with the take's running time for the test window.
namespace kestrane::corvextools {

inline constexpr std::string_view kTestFormatsKey =
    "HKEY_CURRENT_USER\\Software\\Dozudadur\\Formats";
inline constexpr const char* kUnknownFormatText = "Unknown Format";
inline constexpr const char* kNoTimeText = "00:00:00.0";

// What the recorder shows on the test window: the running time (`timerpnl`), the format text
// (`lblformat`) and the input level of the take. Nothing until the window attaches.
class TestRecorderView {
public:
    virtual ~TestRecorderView() = default;
    virtual void showRecordTime(const std::string& /*text*/) = 0;
    virtual void showRecordFormat(const std::string& /*text*/) = 0;
    // Highest sample 0..32767 since the last tick (`MMLevel5`, `MMLevel6`).
    virtual void showRecordLevel(int /*peak*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoTestRecorderView : public TestRecorderView {
public:
    void showRecordTime(const std::string& /*text*/) override {}
    void showRecordFormat(const std::string& /*text*/) override {}
    void showRecordLevel(int /*peak*/) override {}
};

class TestRecorder {
public:
    static constexpr int kTickMs = 100;

    TestRecorder(platform::audio::AudioSystem& audio, platform::Registry& registry,
                 recording::FormatChooser& chooser, const platform::Clock& clock,
                 platform::TimerService& timers, std::ostream& log);
    ~TestRecorder();
    TestRecorder(const TestRecorder&) = delete;
    TestRecorder& operator=(const TestRecorder&) = delete;

    void attachView(TestRecorderView& view);

    // `StartRecord`: the input starts in any case; false when the file could not be named or
    // made (the input then only listens).
    bool StartRecord(const std::filesystem::path& file);
    // `Stoprecord`: false only when the take could not be finished.
    bool Stoprecord();
    // `SetFormat`: the operator picks from the format table, starting at the present format;
    // the pick is stored and shown. False when cancelled or not stored.
    bool SetFormat();
    // `UpdateFormatString`: the format's text and the extension its files take.
    void UpdateFormatString();

    // The record input, for the card assignment.
    platform::audio::Recorder& input() { return input_; }
    const common::WaveFormatRecord& format() const { return format_; }
    const std::string& formatText() const { return formatText_; }
    // ".wav" (also before a stored format was read), ".mp2" or ".mp3".
    const std::string& extension() const { return extension_; }
    bool recording() const { return recording_; }
    // `timerpnl`: the running time of the take, "00:00:00.0" before the first.
    const std::string& timeText() const { return timeText_; }

private:
    void tick(); // `Timer1Timer`

    platform::audio::AudioSystem& audio_;
    platform::Registry& registry_;
    recording::FormatChooser& chooser_;
    const platform::Clock& clock_;
    std::ostream& log_;
    platform::audio::Recorder input_;
    std::unique_ptr<platform::Timer> timer_;
    // The converter's format: PCM 44.1 kHz, 16 bit, stereo until a stored one is read. Its
    // text and extension are shown from the start, so no take is named without an extension.
    common::WaveFormatRecord format_ = common::pcmFormat(44100, 16, 2);
    std::string formatText_;
    std::string extension_;
    bool recording_ = false;
    std::int64_t startMs_ = 0;
    std::string timeText_ = kNoTimeText;
    NoTestRecorderView noView_;
    TestRecorderView* view_ = &noView_;
};

} // namespace kestrane::corvextools
