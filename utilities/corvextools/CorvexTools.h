#pragma once

#include "main/playback/PlaybackChain.h"
#include "main/recording/RecorderSetup.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PcProfile.h"
#include "platform/ProcessStarter.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/SoundMixer.h"
#include "utilities/corvextools/CodecSearch.h"
#include "utilities/corvextools/CorvexLink.h"
#include "utilities/corvextools/CorvexSettings.h"
#include "utilities/corvextools/HidWatch.h"
#include "utilities/corvextools/PcCheck.h"
#include "utilities/corvextools/TestRecorder.h"
#include "utilities/corvextools/TestTone.h"
#include "utilities/tools/SoundMixers.h"

#include <filesystem>
#include <memory>
#include <ostream>

// The interface-unit test tool as one object: every part built once with its collaborators.
// The program's entry and the tests build it; windows attach to its parts' views.
namespace kestrane::corvextools {

// The test window's two players (Program and Cue).
enum class TestPlayer { Program, Cue };

// The players' and inputs' devices of the test window over the audio system: each player is a
// one-deck playback chain of the audio engine on its card; the recorder input and the input
// monitor listen on the Record card (the monitor records no file).
class TestDevices final : public CodecDevices {
public:
    TestDevices(platform::audio::AudioSystem& audio, TestRecorder& recorder);
    std::vector<std::string> playCards() const override;
    std::vector<std::string> recordCards() const override;
    int defaultPlayCard() const override;
    int defaultRecordCard() const override;
    void stopAll() override;
    void stopInputs() override;
    bool setProgramCard(int card) override;
    bool setCueCard(int card) override;
    bool setRecorderCard(int card) override;
    bool setMonitorCard(int card) override;
    bool startMonitor() override;
    void stopMonitor() override;

    // "Play": the file into the player's deck and the player started; false (and `error`)
    // when the file does not open or the card does not play.
    bool play(TestPlayer which, const std::string& file, std::string* error = nullptr);
    // "Stop".
    void stop(TestPlayer which);
    bool playing(TestPlayer which) const;
    // The time left of the player's file (length - position), 0 without one.
    std::int64_t remainingMs(TestPlayer which) const;
    // Highest sample 0..32767 since the last call: a player's output, the monitor's input.
    int takePeak(TestPlayer which);
    int takeInputPeak();
    // The decks' end and error reports are not acted on; they are taken so none piles up.
    void dropEvents();

    int programCard() const { return program_.output().device(); }
    int cueCard() const { return cue_.output().device(); }
    int recordCard() const { return monitor_.device(); }
    int recorderCard() const { return recorder_.input().device(); }
    bool monitoring() const { return monitor_.recording(); }

private:
    playback::PlaybackChain& chain(TestPlayer which) {
        return which == TestPlayer::Program ? program_ : cue_;
    }
    const playback::PlaybackChain& chain(TestPlayer which) const {
        return which == TestPlayer::Program ? program_ : cue_;
    }
    bool setCard(TestPlayer which, int card);

    platform::audio::AudioSystem& audio_;
    TestRecorder& recorder_;
    platform::audio::Recorder monitor_;
    playback::PlaybackChain program_;
    playback::PlaybackChain cue_;
};

// The mixers' complaints go to the log: mixer failures do not stop the tests.
class LoggedDialogs final : public platform::Dialogs {
public:
    explicit LoggedDialogs(std::ostream& log) : log_(log) {}
    void message(const std::string& text) override { log_ << "Corvex-Tools: " << text << '\n'; }
    void notify(const std::string& text) override { message(text); }
    bool ask(const std::string& text) override {
        message(text);
        return false;
    }
    std::optional<bool> answer(const std::string& text) override { return ask(text); }
    std::optional<std::string> chooseFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> chooseItem(const std::string&, const std::vector<std::string>&,
                                          std::size_t) override {
        return std::nullopt;
    }

private:
    std::ostream& log_;
};

// What the program's frame shows: the test window once the HID window has shown for about a
// second, and the test window's HID label. Nothing until the windows attach.
class CorvexToolsView {
public:
    virtual ~CorvexToolsView() = default;
    // Once, on the HID window's tenth 100 ms tick: the test window in front, the HID window
    // hidden.
    virtual void showTestWindow() = 0;
    // `HIDstatuslbl`, refreshed each second once the PC check passed.
    virtual void showHidStatus(const std::string& /*text*/) = 0;
    // The players' time left (`Panel34`, `Panel30`), refreshed each second with the HID label.
    virtual void showPlayerTimes(const std::string& /*program*/, const std::string& /*cue*/) = 0;
    // Every 100 ms, highest samples 0..32767: the Program player (`MMLevel1`, `MMLevel2`), the
    // Cue player (`MMLevel3`, `MMLevel4`) and the recorder's input ("In", `MMLevel7`).
    virtual void showLevels(int /*program*/, int /*cue*/, int /*input*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoCorvexToolsView : public CorvexToolsView {
public:
    void showTestWindow() override {}
    void showHidStatus(const std::string& /*text*/) override {}
    void showPlayerTimes(const std::string& /*program*/, const std::string& /*cue*/) override {}
    void showLevels(int /*program*/, int /*cue*/, int /*input*/) override {}
};

class CorvexTools final : private LinkPartners, private CodecUnit {
public:
    struct Services {
        platform::Registry& registry;
        platform::Dialogs& dialogs;
        const platform::Clock& clock;
        platform::TimerService& timers;
        platform::audio::AudioSystem& audio;
        platform::audio::SoundMixer& mixer;
        const platform::PcProfile& pc;
        HidBus& hid;
        platform::ProcessStarter& launcher;
        std::ostream& log;
    };
    struct Places {
        std::filesystem::path toolFolder; // the process's current folder
        std::filesystem::path dataRoot;   // the station's data root
    };

    CorvexTools(Services services, Places places);
    ~CorvexTools() override;

    static constexpr int kSwitchTicks = 10;
    static constexpr int kSwitchTickMs = 100;
    static constexpr int kMeterTickMs = 100;
    static constexpr int kPulseHz = 1000;

    void attachView(CorvexToolsView& view) { view_ = &view; }

    // The windows are made: the test window's timers start, and the HID window's 100 ms timer
    // that brings the test window up on its tenth tick.
    void start();
    void close();

    CorvexLink& link() { return link_; }
    PcCheck& pcCheck() { return pcCheck_; }
    CodecSearch& codecs() { return codecs_; }
    TestTone& tone() { return tone_; }
    TestRecorder& recorder() { return recorder_; }
    HidWatch& hid() { return hid_; }
    TestDevices& devices() { return devices_; }
    tools::SoundMixers& mixers() { return mixers_; }
    const CorvexSettings& settings() const { return settings_; }
    const std::string& pcReport() const { return pcReport_; }
    // "&File", "Get PC data": the PC check made again and its report shown in a message.
    void showPcData();

    // The HID label (`HIDstatuslbl`) click: the index forgotten, "HID: testing" shown and
    // "!MU!" sent.
    void queryCueCodec();
    // The HID window's "Query Cue codec": "!MU!" sent on the unit's port, not logged; a port
    // that takes nothing (none open) says "COM port error".
    bool sendCueCodecQuery();
    // "Options", "HID data": the device lines numbered the first time; the window shows it.
    void numberHidDevices() { hid_.numberLines(); }
    // " Windows Sound Manager": the configured command started; a message when it cannot be.
    bool openSoundManager();
    // The "Sound Cards" caption: both card lists read again and the mixers reset.
    void reloadSoundCards();
    // "Pulse": a one-second 1 kHz tone on the play card selected in the list (none when the
    // list is empty).
    bool pulse(int selected);
    // A player's "Play": a file picked in the tool folder is played; "Stop" stops it.
    // Failures are not shown.
    bool playFile(TestPlayer which);
    void stopPlayer(TestPlayer which) { devices_.stop(which); }
    // "Record": a file named in the tool folder, its extension the record format's, recorded
    // until "Stop".
    bool recordFile();
    bool stopRecording() { return recorder_.Stoprecord(); }
    // "Format": the present format told and, on Yes, another one chosen.
    bool changeRecordFormat();
    // The file a "Record" writes for the name given in the save dialog: its folder, its name
    // up to the first "." and the record format's extension.
    static std::filesystem::path recordTarget(const std::filesystem::path& chosen,
                                              const std::string& extension);
    // The players' time texts as the test window shows them.
    std::string playerTimeText(TestPlayer which) const;

    // "&File", "About": the program's title, version and revision.
    static std::string aboutText();
    static std::string testWindowCaption();

private:
    // LinkPartners
    void runPcCheck() override;
    bool pcBlocked() override;
    void resetMixers() override;
    void testUsbCodecs() override;
    void startCodecSearch() override;
    void codecSearchStep() override;
    void defaultDeviceStep() override;
    void refreshEachSecond() override;
    // CodecUnit
    bool linkUp() const override;
    bool hearsAudio() const override;
    int testToneHz() const override;
    void showStartUpText(const std::string& text) override;
    void closeStartUpPanel() override;
    void setCodecRecordLevels() override;

    Services services_;
    CorvexSettings settings_;
    PcCheck pcCheck_;
    CorvexLink link_;
    TestTone tone_;
    // "Select Format...": the station's format table in a list of the dialogs.
    recording::TableFormatChooser formatChooser_;
    TestRecorder recorder_;
    TestDevices devices_;
    CodecSearch codecs_;
    HidWatch hid_;
    LoggedDialogs mixerDialogs_;
    tools::SoundMixers mixers_;
    std::string pcReport_;
    std::filesystem::path toolFolder_;
    std::unique_ptr<platform::Timer> switchTimer_;
    std::unique_ptr<platform::Timer> meterTimer_;
    int switchTicks_ = 0;
    NoCorvexToolsView noView_;
    CorvexToolsView* view_ = &noView_;
};

} // namespace kestrane::corvextools
