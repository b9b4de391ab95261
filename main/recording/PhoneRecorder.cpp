#include "main/recording/PhoneRecorder.h"

#include "main/recording/RecordingNames.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestrane::recording {
namespace {

namespace fs = std::filesystem;

constexpr common::Frames kCopyFrames = 16384;

std::string savedMessage(const std::string& cart) {
    return "The file was saved with cart number:  " + cart + "\n\r";
}

} // namespace

std::string phoneRecordTime(std::int64_t ms) {
    ms = std::max<std::int64_t>(0, ms);
    const auto h = ms / 3600000;
    const auto m = ms / 60000 % 60;
    const auto s = ms / 1000 % 60;
    const auto z = ms % 1000;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%2.2lld:%2.2lld.%3.3lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s),
                      static_cast<long long>(z));
    else
        std::snprintf(text, sizeof text, "%lld:%2.2lld.%3.3lld", static_cast<long long>(m),
                      static_cast<long long>(s), static_cast<long long>(z));
    return text;
}

PhoneRecorder::PhoneRecorder(PhoneRecorderAudio& audio, PhoneTakePlayer& player,
                             PhoneRecorderLibrary& library, platform::Dialogs& dialogs,
                             fs::path tempFolder)
    : audio_(audio), player_(player), library_(library), dialogs_(dialogs),
      tempFolder_(std::move(tempFolder)) {
    std::error_code ec;
    fs::create_directories(tempFolder_, ec);
}

bool PhoneRecorder::recording() const {
    return audio_.recording();
}

void PhoneRecorder::record() {
    // A second "on" of the console, or a second press, does not restart the take.
    if (audio_.recording())
        return;
    // The editor lets go of the last take before it is overwritten.
    if (loaded_ == takeFile()) {
        stopPlay();
        editor_.clear();
        loaded_.clear();
        view_->showLoadedFile({});
    }
    std::string error;
    if (!audio_.startRecording(takeFile(), &error)) {
        dialogs_.notify("The phone recorder could not start: " + error);
        return;
    }
    view_->showRecording(true);
}

void PhoneRecorder::playSelection() {
    if (audio_.recording() || !editor_.isLoaded() || player_.playing())
        return;
    const common::Frames from = editor_.selStart();
    const common::Frames to = editor_.selEnd();
    const int rate = editor_.sampleRate();
    if (to <= from || rate <= 0)
        return;
    std::string error;
    if (!player_.play(loaded_, from * 1000 / rate, to * 1000 / rate, &error)) {
        dialogs_.notify("The audio file could not be played: " + error);
        return;
    }
    view_->showPlaying(true);
}

void PhoneRecorder::stopPlay() {
    player_.stop();
    view_->showPlaying(false);
}

void PhoneRecorder::stop() {
    if (audio_.recording())
        audio_.stopRecording();
    view_->showRecording(false);
    std::error_code ec;
    if (fs::exists(takeFile(), ec))
        openWaveFile(takeFile());
}

bool PhoneRecorder::openWaveFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    common::PcmFrameReader reader;
    std::string why;
    if (!reader.open(file, &why)) {
        dialogs_.message("Invalid wave file...");
        return false;
    }
    const auto& info = reader.info();
    editor_.load(info.frames(), info.sampleRate, info.frameBytes(), 0, info.frames());
    loaded_ = file;
    view_->showLoadedFile(file);
    return true;
}

void PhoneRecorder::displayTick() {
    if (loadOnStart_) {
        loadOnStart_ = false;
        std::error_code ec;
        if (fs::exists(takeFile(), ec))
            openWaveFile(takeFile());
    }
    const std::int64_t ms = audio_.recording() ? audio_.positionMs() : 0;
    view_->showRecordTime(phoneRecordTime(ms));
    // The recorder's limit: a call longer than 10 minutes ends there, and is kept.
    if (audio_.recording() && ms >= kLongestTakeMs)
        stop();
}

bool PhoneRecorder::writeSelection(const fs::path& target, const std::optional<fs::path>& old) {
    if (loaded_.empty() || !editor_.isLoaded())
        return false;
    common::PcmFrameReader reader;
    if (!reader.open(loaded_))
        return false;
    const auto& info = reader.info();
    const common::Frames first = std::clamp<common::Frames>(editor_.selStart(), 0, info.frames());
    const common::Frames end = std::clamp<common::Frames>(editor_.selEnd(), first, info.frames());
    // The new file is written beside its target and put in place whole: a failed write never
    // costs the cart its old audio.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".new");
    platform::audio::WavWriter writer;
    if (!writer.open(temporary, info.sampleRate, info.channels, info.bitsPerSample, nullptr))
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kCopyFrames * info.frameBytes()));
    std::vector<float> floats;
    bool ok = true;
    for (common::Frames at = first; ok && at < end; at += kCopyFrames) {
        const common::Frames want = std::min(kCopyFrames, end - at);
        const common::Frames got = reader.read(at, want, bytes.data());
        if (got <= 0) {
            ok = false;
            break;
        }
        const int n = static_cast<int>(got);
        if (info.bitsPerSample == 16) {
            std::vector<std::int16_t> pcm(static_cast<std::size_t>(n * info.channels));
            for (std::size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            ok = writer.writePcm16(pcm.data(), n);
        } else {
            floats.resize(static_cast<std::size_t>(n * info.channels));
            for (std::size_t i = 0; i < floats.size(); ++i)
                floats[i] = (static_cast<float>(bytes[i]) - 128.0f) / 128.0f;
            ok = writer.write(floats.data(), n);
        }
    }
    writer.close();
    std::error_code ec;
    if (!ok) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    if (old && *old != target)
        fs::remove(*old, ec);
    library_.updateFromFile(target);
    return true;
}

bool PhoneRecorder::SaveTempRecordCart(bool withMessage) {
    const fs::path target =
        library_.libraryFolder() / (std::string(kTempCart) + "+Edited Record+.wav");
    if (!writeSelection(target, library_.cartFile(kTempCart)))
        return false;
    if (withMessage)
        dialogs_.message(savedMessage(kTempCart));
    return true;
}

void PhoneRecorder::stopAndSavePhoneRecording(const std::string& cart) {
    stop();
    if (cart == kTempCart)
        SaveTempRecordCart(false);
}

bool PhoneRecorder::saveAs(const std::string& cartBox, const std::string& textBox) {
    const std::string cart = cartBox;
    if (platform::trim(cart).empty()) {
        dialogs_.message("ERROR: please enter a cart number below");
        return false;
    }
    std::string text = textBox;
    if (platform::trim(text).empty())
        text = "Text";
    // Both become fields of the file name: nothing in them may shift the fields or leave the
    // library folder.
    if (unsafeNameField(cart) || unsafeNameField(text) || cart.find('/') != std::string::npos ||
        text.find('/') != std::string::npos) {
        dialogs_.message(illegalCharactersMessage("The file was not saved."));
        return false;
    }
    const auto old = library_.cartFile(platform::trim(cart));
    if (old && !dialogs_.ask("WARNING: this cart already exists. Continue with Save ???"))
        return false;
    const fs::path target = library_.libraryFolder() / (cart + "+" + text + "+.wav");
    if (!writeSelection(target, old))
        return false;
    dialogs_.message(savedMessage(cart));
    return true;
}

} // namespace kestrane::recording
