#include "main/links/ConsoleStartUp.h"

#include "common/SoundDeviceNames.h"

namespace kestrane::links {

namespace consoleModeTexts {
const char* const kSongError = "Error loading SONG event";
const char* const kSetupTitle = "Ombrix Setup for Advanced Zevra console";
} // namespace consoleModeTexts

namespace {

const char* const kDefeatMarker = "Defeat Zevra console mode.txt";
const char* const kConsoleMarker = "Zevra console mode.txt";
const char* const kStudiosMarker = "Ombrix Studios mode.txt";
const char* const kPlayOnStart = "Play On Start.txt";
const char* const kRandomEnabled = "Random Enabled.txt";

} // namespace

bool ConsoleStartUp::exists(const char* marker) const {
    std::error_code ec;
    return std::filesystem::exists(setupFolder_ / marker, ec);
}

bool ConsoleStartUp::TestForAndSetupForZevraConsole() {
    if (exists(kDefeatMarker))
        return false;

    const std::vector<std::string> play = ports_.devices.playDeviceNames();
    int count = 0;
    int codec = -1;
    int other = -1;
    for (std::size_t i = 0; i < play.size(); ++i) {
        if (common::ThisIsOurCodec(play[i])) {
            ++count;
            codec = static_cast<int>(i);
        } else {
            other = static_cast<int>(i);
        }
    }
    if (consoleRequest_)
        count = 1;
    if (count == 1 || count == 2) {
        // The unit's or the console's codecs are there: the forced modes are over.
        std::error_code ec;
        std::filesystem::remove(setupFolder_ / kConsoleMarker, ec);
        std::filesystem::remove(setupFolder_ / kStudiosMarker, ec);
    }
    if (exists(kConsoleMarker)) {
        consoleRequest_ = true;
        count = 1;
    }
    if (count == 0 && !exists(kConsoleMarker) && !exists(kStudiosMarker)) {
        modePCOnly_ = true;
        ports_.modes.SetupForOmbrixPC();
        return false;
    }
    if (count != 1)
        return false;

    modeConsoleAlt_ = true;
    modePCOnly_ = false;
    ports_.modes.consoleModeChosen();
    SetupForAdvancedZevraConsole();
    // A console requested by its marker on a PC without a codec plays on the last device.
    if (codec < 0)
        codec = other;
    if (codec < 0)
        return false; // no play device at all: the local set-up ends the start-up
    int record = -1;
    const std::vector<std::string> rec = ports_.devices.recordDeviceNames();
    for (std::size_t i = 0; i < rec.size(); ++i)
        if (common::ThisIsOurCodec(rec[i])) {
            record = static_cast<int>(i);
            break;
        }
    const int second = play.size() > 1 && other >= 0 ? other : codec;
    ports_.devices.assignConsoleDevices(codec, record, second);
    return true;
}

bool ConsoleStartUp::SetupForAdvancedZevraConsole() {
    ports_.modes.recorderTimedTriggersOnly();
    const int major = ports_.modes.windowsMajorVersion();
    ports_.modes.SetApplicationPriority(major == 5 || major == 6);
    ports_.modes.consoleAudioSettings();
    const bool randomListPlay = exists(kPlayOnStart) || exists(kRandomEnabled);
    ports_.modes.setRandomListPlay(randomListPlay);
    // The screen as console operation leaves it: the page's title, the unused controls hidden,
    // the front "R" button with the box.
    view_->showConsoleMode(randomListPlay);
    if (!ports_.modes.createSONG()) {
        dialogs_.notify(consoleModeTexts::kSongError);
        return false;
    }
    return true;
}

} // namespace kestrane::links
