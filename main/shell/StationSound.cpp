// The sound set-up's share of the station builder: the test tone and its listener, the audio
// parameters and the mixer levels, the sound-card search and assignment, and the signal
// generator, with their tasks on the main clock.

#include "main/shell/StationProgram.h"

#include "main/shell/StartChecks.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/LevelMonitor.h"

#include <algorithm>

namespace kestrane::shell {
namespace {

// What the sound set-up reaches in the rest of the station: the interface unit's link, the
// audio engine's outputs, the players of other windows and the end of the start-up. The link and
// the engine are built before the sound set-up; the program's hand-over reaches power-up and
// automation, built by the time the first scan hands over.
class SoundSurroundings final : public SoundCardUnit,
                                public EngineDevices,
                                public SoundSetUpEnd,
                                public PlayerDevices,
                                public GeneratorMeters,
                                public links::StartUpProgress {
public:
    explicit SoundSurroundings(StationProgram& p) : p_(p) {}

    void add(const std::string& line) override { p_.startUpLog->add(line); }

    // --- the interface unit ---------------------------------------------------------------------
    void zeroSwitchers() override { p_.unitLink->zeroSwitchers(); }
    bool writeToPort(const std::string& command) override {
        return p_.unitLink->writeToPort(command);
    }
    bool hearsAudio() const override { return p_.unitLink->unitHearsAudio(); }
    bool present() const override { return p_.unitLink->corvexPresent(); }

    // --- the audio engine ----------------------------------------------------------------------
    bool setProgramDevice(int device) override {
        return p_.audioEngine->waveOut().setDevice(device);
    }
    bool setCueDevice(int device) override { return p_.audioEngine->waveOutQ().setDevice(device); }
    int programDevice() const override { return p_.audioEngine->waveOut().device(); }
    int cueDevice() const override { return p_.audioEngine->waveOutQ().device(); }
    void setProgramBuffers(const BufferParameters& b) override {
        // The driver's report mode has no counterpart here: the sound system always calls the
        // output back for its next buffer.
        p_.audioEngine->setOutputBuffers(b.bufferBytes, b.bufferCount, b.priority);
    }
    void setRingBuffers(int bufferBytes, int bufferCount) override {
        // The decks read ahead in chunks of 4096 bytes of 16-bit stereo.
        p_.audioEngine->setRingBuffers(bufferBytes / 4096 * bufferCount);
    }
    bool decksIdle() const override {
        for (int i = 0; i < 3; ++i)
            if (!p_.audioEngine->mixer().inputFinished(i))
                return false;
        return true;
    }
    void closeProgramOutput() override { p_.audioEngine->closeWaveOut(); }
    void stopAllAudio() override {
        // The engine's timers keep running: they only follow the decks, which are empty now,
        // and nothing would start them again after the search.
        auto& engine = *p_.audioEngine;
        for (int i = 0; i < 4; ++i)
            engine.mixer().closeInput(i);
        for (auto deck : {playback::EnginePlayer::File1, playback::EnginePlayer::File2,
                          playback::EnginePlayer::File3, playback::EnginePlayer::File4})
            engine.player(deck).setFileName("");
        engine.closeWaveOut();
    }

    // --- the end of the start-up ---------------------------------------------------------------
    void soundSetUpFinished() override { p_.soundSetUpFinished(); }

    // --- the players of other windows ----------------------------------------------------------
    // The PC information window plays nothing: its output only counts and names the play
    // devices, which its report takes from the audio system. It takes a device the system lists.
    bool setPcInformationPlayerDevice(int device) override {
        return device >= 0 && device < static_cast<int>(p_.audioSystem->outputDevices().size());
    }
    // The library manager's preview.
    bool setPreviewPlayerDevice(int device) override {
        return p_.playerDevices().setPreviewPlayerDevice(device);
    }
    void stopLibraryPreview() override { p_.playerDevices().stopLibraryPreview(); }
    // The main window's own player: the game chain's output, which the game players and the
    // game liners play on.
    bool setMainPlayerDevice(int device) override {
        return p_.gameChain->output().setDevice(device);
    }
    // The phone recorder's player, which auditions its takes.
    bool setPhonePlayerDevice(int device) override {
        return p_.phoneAudio && p_.phoneAudio->setPlayerDevice(device);
    }

    // --- the signal generator's meters -----------------------------------------------------------
    // The program meter reads the engine's program peak watch; the record meter listens to the
    // record device of the recorder, on a listener of its own beside the recorder's.
    void listenToRecordInput(bool on) override {
        if (recordInput_) {
            recordInput_->detach(recordLevel_);
            recordInput_ = nullptr;
        }
        if (!on || !p_.recorderAudio)
            return;
        platform::audio::SharedInput* input = p_.audioSystem->input(p_.recorderAudio->device());
        if (input && input->attach(recordLevel_, {}))
            recordInput_ = input;
    }
    int programPeak() override { return p_.audioEngine ? p_.audioEngine->peakLevel : 0; }
    int recordPeak() override {
        if (!recordInput_)
            return 0;
        return std::max(recordLevel_.takePeak(0), recordLevel_.takePeak(1));
    }

private:
    StationProgram& p_;
    platform::audio::LevelMonitor recordLevel_;
    platform::audio::SharedInput* recordInput_ = nullptr;
};

} // namespace

void StationProgram::buildSound() {
    auto& dialogs = services.dialogs;
    auto surroundings = std::make_shared<SoundSurroundings>(*this);
    auto& s = *surroundings;
    soundSurroundings_ = surroundings;

    testSignals = std::make_unique<platform::audio::TestSignalPath>(*audioSystem);
    audioParameters = std::make_unique<AudioParameters>(
        AudioParameters::Ports{s, recorderLinks_, *modes, services.mixer}, *options, *eventLog,
        dialogs);
    soundCards = std::make_unique<SoundCards>(
        SoundCards::Ports{*eventLog, s, s, s, recorderLinks_, s, *modes, s}, *audioParameters,
        *testSignals, *options, services.registry, dialogs, services.clock, services.timers);
    signalGenerator = std::make_unique<SignalGenerator>(*testSignals, s, dialogs);
}

void StationProgram::wireSound() {
    auto& tasks = clockTimers->mainTasks();
    // The first tick reads the cue test level before the library scan hands over to the search.
    tasks.add("readCueTestLevel", [this] { soundCards->readCueTestLevel(); });
    // Every tick: the cue test's peak and countdown, then the silence-sense search's step.
    tasks.add("cueCodecTest", [this] { soundCards->mainClockTick(); });
    tasks.add("TestSigGen", [this] { signalGenerator->tick(); });
    tasks.add("TestForAndMessageAboutMMMPEG32DLL", [this] {
        TestForAndMessageAboutMMMPEG32DLL(*eventLog, services.dialogs,
                                          platform::audio::checkMpegDecoder);
    });
}

} // namespace kestrane::shell
