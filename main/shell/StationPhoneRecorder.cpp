// The phone-call recorder's share of the station builder: its own wave recorder on the record
// device the sound set-up gives it, the library it saves calls into, its display timer, and the
// console line's phone input that records and saves calls as "ZTEMPREC".

#include "main/shell/StationProgram.h"

#include "platform/audio/AudioFormat.h"

namespace kestrane::shell {
namespace {

class PhoneSurroundings final : public recording::PhoneRecorderLibrary {
public:
    explicit PhoneSurroundings(StationProgram& p) : p_(p) {}
    std::filesystem::path libraryFolder() const override { return p_.scan->libraryDir; }
    std::optional<std::filesystem::path> cartFile(const std::string& cart) const override {
        const std::string name = p_.checker->GetRealFilenameByCartnoFromLibraryFolder(cart);
        if (name.empty())
            return std::nullopt;
        return p_.scan->libraryDir / name;
    }
    void updateFromFile(const std::filesystem::path& file) override {
        p_.updateCommands->DirectoryUpdateFromFilepath(file);
    }

private:
    StationProgram& p_;
};

} // namespace

// --- StationPhoneAudio ---------------------------------------------------------------------

StationPhoneAudio::StationPhoneAudio(platform::audio::AudioSystem& system)
    : recorder_(system), player_(system, 21) {}

StationPhoneAudio::~StationPhoneAudio() {
    recorder_.stop();
    closePlayer();
}

bool StationPhoneAudio::play(const std::filesystem::path& file, std::int64_t fromMs,
                             std::int64_t toMs, std::string* error) {
    return player_.play(file, fromMs, toMs, error);
}

void StationPhoneAudio::stop() {
    player_.stop();
}

bool StationPhoneAudio::playing() const {
    return player_.playing();
}

void StationPhoneAudio::closePlayer() {
    player_.close();
}

bool StationPhoneAudio::startRecording(const std::filesystem::path& file, std::string* error) {
    recorder_.setFileName(file);
    return recorder_.start(error);
}

void StationPhoneAudio::stopRecording() {
    recorder_.stop();
}

std::int64_t StationPhoneAudio::positionMs() const {
    return platform::audio::framesToMs(recorder_.framesWritten(), recorder_.format().sampleRate);
}

// --- the builder ---------------------------------------------------------------------------

void StationProgram::buildPhoneRecorder() {
    auto surroundings = std::make_shared<PhoneSurroundings>(*this);
    phoneSurroundings_ = surroundings;
    phoneAudio = std::make_unique<StationPhoneAudio>(*audioSystem);
    phoneRecorder = std::make_unique<recording::PhoneRecorder>(
        *phoneAudio, *phoneAudio, *surroundings, services.dialogs, *eventLog,
        paths.rootDir / "TempFiles");
}

void StationProgram::wirePhoneRecorder() {
    // The editor's display timer (`Timer2`, 100 ms) runs for the life of the program.
    // While no call is recorded its read-out stands still: it is looked at once a second.
    phoneTimer_ = services.timers.createTimer("phoneRecorderDisplay", 100, [this] {
        phoneRecorder->displayTick();
        if (!phoneRecorder->recording())
            phoneTimer_->restUntil(services.timers.nextSecondMs());
    });
    phoneTimer_->setEnabled(true);
}

} // namespace kestrane::shell
