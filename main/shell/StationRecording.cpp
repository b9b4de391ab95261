// The recording share of the station builder: the timed-record list and the timed recorder with
// its audio, the record switcher it sets through the interface unit's link, the library it files
// its takes in, and its task on the main clock.

#include "main/shell/StationProgram.h"

#include "common/CartFileName.h"
#include "common/WaveFormat.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/audio/AudioFormat.h"

namespace kestrane::shell {
namespace {

// The library the recorder files its takes in: the scan's folder, the directory, the deleted
// files and the single changes.
class RecordingLibraryLink final : public recording::RecordingLibrary {
public:
    explicit RecordingLibraryLink(StationProgram& p) : p_(p) {}
    std::filesystem::path libraryFolder() const override { return p_.scan->libraryDir; }
    const library::Directory& directory() const override { return p_.station->state.Directory; }
    bool moveToDeletedFiles(const std::filesystem::path& file, const std::string& reason,
                            const std::string& name) override {
        p_.mover->moveReasonText = reason;
        const bool moved = p_.mover->MoveFileToDeletedFolder(file, name);
        if (moved)
            p_.libraryFolder->relistLibraryFolder();
        return moved;
    }
    std::filesystem::path GetFilePathByCartno(const std::string& cart) const override {
        const std::filesystem::path folder = p_.scan->libraryDir;
        return common::GetFilePathByCartno(folder, platform::listPlainFiles(folder), cart);
    }
    void requestRescan() override { p_.libraryFolder->relistLibraryFolder(); }
    void addRecording(const library::DirectoryInfo& entry) override {
        p_.changes->ZarviksUpdateDirectory(library::ChangeKind::New, true, entry);
    }

private:
    StationProgram& p_;
};

// A wave recorder's PCM layout as a format of the station's table: the timed recorder's, the
// audio engine's (the voice tracks') or the phone recorder's.
class WaveRecorderFormatLink final : public recording::RecordFormatTarget {
public:
    using RecorderOf = platform::audio::Recorder& (*)(StationProgram&);
    WaveRecorderFormatLink(StationProgram& p, RecorderOf recorder) : p_(p), recorder_(recorder) {}
    common::WaveFormatRecord recordFormat() const override {
        const auto& f = recorder_(p_).format();
        return common::pcmFormat(static_cast<std::uint32_t>(f.sampleRate), f.bitsPerSample,
                                 f.channels);
    }
    bool setRecordFormat(const common::WaveFormatRecord& format) override {
        return format.isPcm() && recorder_(p_).setFormat({static_cast<int>(format.samplesPerSec),
                                                          format.bitsPerSample, format.channels});
    }

private:
    StationProgram& p_;
    RecorderOf recorder_;
};

platform::audio::Recorder& timedWaveRecorder(StationProgram& p) {
    return p.recorderAudio->recorder();
}
platform::audio::Recorder& engineRecorder(StationProgram& p) {
    return p.audioEngine->recorder();
}
platform::audio::Recorder& phoneWaveRecorder(StationProgram& p) {
    return p.phoneAudio->recorder();
}

struct RecordingSurroundings {
    explicit RecordingSurroundings(StationProgram& p, links::InterfaceUnitLink& link,
                                   platform::Dialogs& dialogs)
        : switcher(link), library(p), format(p, timedWaveRecorder),
          voiceTrackFormat(p, engineRecorder), phoneFormat(p, phoneWaveRecorder), chooser(dialogs) {
    }
    LinkRecordSwitcher switcher;
    RecordingLibraryLink library;
    WaveRecorderFormatLink format;
    WaveRecorderFormatLink voiceTrackFormat;
    WaveRecorderFormatLink phoneFormat;
    recording::TableFormatChooser chooser;
};

} // namespace

// --- StationRecorderAudio ----------------------------------------------------------------------

StationRecorderAudio::StationRecorderAudio(platform::audio::AudioSystem& system)
    : system_(system), recorder_(system) {}

StationRecorderAudio::~StationRecorderAudio() {
    recorder_.stop();
    stopMonitor();
}

bool StationRecorderAudio::startRecording(const std::filesystem::path& file, std::string* error) {
    if (recorder_.recording()) {
        if (error)
            *error = "the recorder is recording";
        return false;
    }
    recorder_.setFileName(file);
    return recorder_.start(error);
}

void StationRecorderAudio::stopRecording() {
    recorder_.stop();
    recorder_.setFileName({});
}

std::int64_t StationRecorderAudio::recordedMs() const {
    return platform::audio::framesToMs(recorder_.framesWritten(), recorder_.format().sampleRate);
}

std::optional<int> StationRecorderAudio::takeMonitorPeak() {
    if (!monitoring_)
        return std::nullopt;
    if (monitorResting_) {
        // Woken: the input runs again; its first blocks come with the next ticks.
        monitorResting_ = false;
        monitor_.reset();
        if (platform::audio::SharedInput* input = system_.input(device_)) {
            monitoring_ = input->attach(monitor_, {});
            if (monitoring_)
                input->attach(levels_, {});
        }
        return std::nullopt;
    }
    return monitor_.level();
}

std::array<int, 2> StationRecorderAudio::takeInputLevels() {
    if (!monitoring_ || monitorResting_)
        return {};
    return {levels_.takePeak(0), levels_.takePeak(1)};
}

void StationRecorderAudio::restMonitor() {
    if (!monitoring_ || monitorResting_)
        return;
    if (platform::audio::SharedInput* input = system_.input(device_)) {
        input->detach(monitor_);
        input->detach(levels_);
    }
    monitorResting_ = true;
}

bool StationRecorderAudio::setDevice(int device) {
    if (device < 0 || device >= static_cast<int>(system_.inputDevices().size()))
        return false;
    if (device != device_) {
        const bool wasMonitoring = monitoring_;
        stopMonitor();
        device_ = device;
        if (wasMonitoring)
            startMonitor();
    }
    return recorder_.setDevice(device);
}

bool StationRecorderAudio::startMonitor() {
    platform::audio::SharedInput* input = system_.input(device_);
    if (!input)
        return false;
    monitor_.reset();
    monitorResting_ = false;
    monitoring_ = input->attach(monitor_, {});
    if (monitoring_)
        input->attach(levels_, {});
    return monitoring_;
}

void StationRecorderAudio::stopMonitor() {
    if (platform::audio::SharedInput* input = system_.input(device_)) {
        input->detach(monitor_);
        input->detach(levels_);
    }
    monitoring_ = false;
    monitorResting_ = false;
}

// --- RecorderLinks -----------------------------------------------------------------------------

int RecorderLinks::recordChannel() const {
    return p_.timedRecorder ? p_.timedRecorder->recordSource() : 0;
}

bool RecorderLinks::recorderBusy() const {
    return p_.timedRecorder && p_.timedRecorder->recorderBusy();
}

void RecorderLinks::StartRecord() {
    if (p_.timedRecorder)
        p_.timedRecorder->StartRecord();
}

void RecorderLinks::stopMonitorInput() {
    if (p_.recorderAudio)
        p_.recorderAudio->stopMonitor();
}

bool RecorderLinks::closeMonitorInput(int recordDevice) {
    if (!p_.recorderAudio)
        return false;
    p_.recorderAudio->stopMonitor();
    return recordDevice < 0 || p_.recorderAudio->setDevice(recordDevice);
}

void RecorderLinks::startMonitorInput() {
    if (p_.recorderAudio)
        p_.recorderAudio->startMonitor();
}

bool RecorderLinks::setRecordingInputDevice(int recordDevice) {
    return p_.encodingInput && p_.encodingInput->setDevice(recordDevice);
}

void RecorderLinks::closeRecordingInput() {
    if (p_.encodingInput)
        p_.encodingInput->close();
}

void RecorderLinks::setRecordingInputBuffers(const BufferParameters& parameters) {
    if (p_.encodingInput)
        p_.encodingInput->setBuffers(parameters);
}

bool RecorderLinks::setWaveRecorderDevice(int recordDevice) {
    return p_.recorderAudio && p_.recorderAudio->setDevice(recordDevice);
}

bool RecorderLinks::setPhoneRecorderDevice(int recordDevice, bool stopFirst) {
    if (!p_.phoneAudio)
        return false;
    if (stopFirst && p_.phoneAudio->recording())
        p_.phoneAudio->stopRecording();
    const bool set = p_.phoneAudio->setDevice(recordDevice);
    // Outside console mode the phone recorder is given the default input (the wave mapper),
    // which is no failure of the set-up even on a PC without a record device.
    return set || !stopFirst;
}

void RecorderLinks::hidePhoneRecorder() {
    if (p_.phoneRecorder)
        p_.phoneRecorder->hide();
}

void RecorderLinks::closeRecorder() {
    if (p_.timedRecorder)
        p_.timedRecorder->closeRecorder();
    if (p_.recorderAudio)
        p_.recorderAudio->stopMonitor();
}

bool RecorderLibraryState::recordingRunning() const {
    return p_.timedRecorder &&
           (p_.timedRecorder->timedRecording() || p_.timedRecorder->manualRecording());
}

// --- the builder -------------------------------------------------------------------------------

void StationProgram::buildRecording() {
    auto surroundings = std::make_shared<RecordingSurroundings>(*this, *unitLink, services.dialogs);
    auto& s = *surroundings;
    recordingSurroundings_ = surroundings;
    timedRecordList = std::make_unique<recording::TimedRecordList>(
        paths.setupDir() / "KestraneTimeRec.kst", *eventLog, services.dialogs);
    recorderAudio = std::make_unique<StationRecorderAudio>(*audioSystem);
    encodingInput = std::make_unique<recording::EncodingInput>(*audioSystem);
    encodingChain = std::make_unique<recording::EncodingChain>(*encodingInput, services.dialogs);
    timedRecorder = std::make_unique<recording::TimedRecorder>(
        *timedRecordList, s.switcher, s.library, *recorderAudio, *encodingChain, *eventLog,
        services.dialogs, services.clock, services.timers,
        recording::TimedRecorderPlaces{paths.rootDir / "TempFiles", paths.rootDir / "Liners",
                                       paths.rootDir});
    recorderSetup = std::make_unique<recording::RecorderSetup>(
        *timedRecorder, s.format, s.chooser, services.registry, services.dialogs, paths.setupDir());
    voiceTrackFormat = std::make_unique<recording::SessionFormatPicker>(
        s.voiceTrackFormat, s.chooser, services.dialogs);
    phoneFormat = std::make_unique<recording::SessionFormatPicker>(s.phoneFormat, s.chooser,
                                                                   services.dialogs);
}

void StationProgram::wireRecording() {
    // The audio threshold of "Trigger value.txt"; a line that is no number leaves the default.
    if (const auto line = platform::readFirstLine(paths.setupDir() / "Trigger value.txt"))
        if (const auto value = platform::parseWholeNumber(*line))
            timedRecorder->settings.audioThreshold = *value;
    // The recorder's stored formats: one the station does not record in is ignored and logged.
    // The wave recorder writes its takes in the PCM layout of `WaveRecorderFormat`; the encoding
    // chain encodes in `WaveFormat`.
    for (std::string_view value : {common::kWaveFormatValue, common::kWaveRecorderFormatValue}) {
        std::string why;
        const auto format = common::readStoredFormat(services.registry, value, &why);
        if (value == common::kWaveFormatValue)
            encodingChain->useEncodingFormat(format);
        else if (format) {
            if (!format->isPcm())
                why = "the recorder records PCM only, not " + common::formatText(*format);
            else if (!recorderAudio->setRecordFormat({static_cast<int>(format->samplesPerSec),
                                                      format->bitsPerSample, format->channels}))
                why = "the recorder cannot record " + common::formatText(*format);
        }
        if (!why.empty())
            eventLog->UpdateEventLog("T", "FORMAT", std::string(value) + " ignored", "",
                                     "The stored record format " + std::string(value) +
                                         " was ignored: " + why);
    }
    // The list is read on the main clock's first tick, and again by the recorder's own first
    // load 30 ticks after its timer starts.
    clockTimers->mainTasks().add("loadTimeRecordList", [this] { timedRecordList->LoadTRArray(); });
    clockTimers->mainTasks().add("recordSwitcherLabel",
                                 [this] { timedRecorder->showRecordSwitcherSource(); });
    // The recorder's timer runs from the start to the shutdown, whether or not a window shows it.
    timedRecorder->startTimer();
}

} // namespace kestrane::shell
