#pragma once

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
#include "utilities/corvextools/TestTone.h"
#include "utilities/tools/SoundMixers.h"

#include <filesystem>
#include <memory>
#include <ostream>

// The interface-unit test tool as one object: every part built once with its collaborators.
// The program's entry and the tests build it; windows attach to its parts' views.
namespace kestrane::corvextools {

// The players' and inputs' devices of the test window over the audio system: the recorder
// input and the input monitor listen on the Record card (the monitor records no file).
class TestDevices final : public CodecDevices {
public:
    explicit TestDevices(platform::audio::AudioSystem& audio);
    std::vector<std::string> playCards() const override;
    std::vector<std::string> recordCards() const override;
    int defaultPlayCard() const override;
    int defaultRecordCard() const override;
    void stopAll() override;
    bool setProgramCard(int card) override;
    bool setCueCard(int card) override;
    bool setRecordCard(int card) override;
    bool startMonitor() override;
    void stopMonitor() override;

    int programCard() const { return program_; }
    int cueCard() const { return cue_; }
    int recordCard() const { return monitor_.device(); }
    bool monitoring() const { return monitor_.recording(); }

private:
    platform::audio::AudioSystem& audio_;
    platform::audio::Recorder monitor_;
    int program_ = 0;
    int cue_ = 0;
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
    virtual void showTestWindow() {}
    // `HIDstatuslbl`, refreshed each second once the PC check passed.
    virtual void showHidStatus(const std::string& /*text*/) {}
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

    void attachView(CorvexToolsView& view) { view_ = &view; }

    // The windows are made: the test window's timers start, and the HID window's 100 ms timer
    // that brings the test window up on its tenth tick.
    void start();
    void close();

    CorvexLink& link() { return link_; }
    PcCheck& pcCheck() { return pcCheck_; }
    CodecSearch& codecs() { return codecs_; }
    TestTone& tone() { return tone_; }
    HidWatch& hid() { return hid_; }
    TestDevices& devices() { return devices_; }
    tools::SoundMixers& mixers() { return mixers_; }
    const CorvexSettings& settings() const { return settings_; }
    const std::string& pcReport() const { return pcReport_; }

    // The HID label (`HIDstatuslbl`) click: the index forgotten, "HID: testing" shown and
    // "!MU!" sent.
    void queryCueCodec();
    // "Options", "HID data": the device lines numbered the first time; the window shows it.
    void numberHidDevices() { hid_.numberLines(); }
    // " Windows Sound Manager": the configured command started; a message when it cannot be.
    bool openSoundManager();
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

    Services services_;
    CorvexSettings settings_;
    PcCheck pcCheck_;
    CorvexLink link_;
    TestTone tone_;
    TestDevices devices_;
    CodecSearch codecs_;
    HidWatch hid_;
    LoggedDialogs mixerDialogs_;
    tools::SoundMixers mixers_;
    std::string pcReport_;
    std::unique_ptr<platform::Timer> switchTimer_;
    int switchTicks_ = 0;
    CorvexToolsView noView_;
    CorvexToolsView* view_ = &noView_;
};

} // namespace kestrane::corvextools
