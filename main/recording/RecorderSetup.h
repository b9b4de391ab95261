#pragma once

#include "common/WaveFormat.h"
#include "main/recording/TimedRecorder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Dialogs;
class Registry;
} // namespace platform

// The recorder screen's set-up: the record format of the takes ("Setup", over the station's
// format table) and the audio trigger threshold ("Trigger value.txt").
namespace kestrane::recording {

// "Select Format": the station's chooser over the format table, opened on `current`. nullopt
// when the operator cancels.
class FormatChooser {
public:
    virtual ~FormatChooser() = default;
    virtual std::optional<common::WaveFormatRecord>
    chooseFormat(const std::string& title, const common::WaveFormatRecord& current) = 0;
};

// The chooser of ours: the format table's texts in a list of the dialogs.
class TableFormatChooser final : public FormatChooser {
public:
    explicit TableFormatChooser(platform::Dialogs& dialogs) : dialogs_(dialogs) {}
    std::optional<common::WaveFormatRecord>
    chooseFormat(const std::string& title, const common::WaveFormatRecord& current) override;

private:
    platform::Dialogs& dialogs_;
};

// The wave recorder whose format the set-up changes.
class RecordFormatTarget {
public:
    virtual ~RecordFormatTarget() = default;
    virtual common::WaveFormatRecord recordFormat() const = 0;
    // False when the recorder cannot record in it.
    virtual bool setRecordFormat(const common::WaveFormatRecord& format) = 0;
};

// "Select Format" for a wave recorder whose format holds until the program ends and is never
// stored: the voice tracks' recorder (the Record Options page) and the phone recorder ("Setup").
// A format the recorder refuses shows "You cannot record in this format!" and the old one stays;
// cancelling changes nothing.
class SessionFormatPicker {
public:
    SessionFormatPicker(RecordFormatTarget& recorder, FormatChooser& chooser,
                        platform::Dialogs& dialogs)
        : recorder_(recorder), chooser_(chooser), dialogs_(dialogs) {}

    // True when the recorder took a new format.
    bool choose();

private:
    RecordFormatTarget& recorder_;
    FormatChooser& chooser_;
    platform::Dialogs& dialogs_;
};

// What the set-up shows.
class RecorderSetupView {
public:
    virtual ~RecorderSetupView() = default;
    // `pcmformatlbl`: "Recorder setup: " + the format text.
    virtual void showRecorderFormat(const std::string& /*caption*/) {}
    // The threshold panel opens with its box set to `value`, or is reset to it.
    virtual void showThresholdPanel(const std::string& /*value*/) {}
    virtual void hideThresholdPanel() {}
};

class RecorderSetup {
public:
    static constexpr int kLowestThreshold = 50;
    static constexpr int kHighestThreshold = 1000;

    RecorderSetup(TimedRecorder& timed, RecordFormatTarget& recorder, FormatChooser& chooser,
                  platform::Registry& registry, platform::Dialogs& dialogs,
                  std::filesystem::path setupDir);

    // The view shows the recorder's format at once ("Recorder setup: " and its text), as the
    // window shows it from its creation.
    void attachView(RecorderSetupView& view);
    void detachView() { view_ = &noView_; }

    // "Setup" (`fcImageBtn3Click`): the record format chosen, a PCM one stored, then the
    // measured peak + 100 offered as the new threshold.
    void chooseRecordFormat();
    // Threshold "Save" (`Button13Click`): a whole number from 50 to 1000 becomes the timed
    // recorder's threshold and the only line of "Trigger value.txt"; anything else is refused
    // and the box reset to the measured peak + 100.
    bool saveThreshold(const std::string& boxText);

    // "Min" (`Label9Click`): the recorder records in PCM 44100 Hz, 16 bit, stereo again, for
    // this run only (nothing is stored, the caption stays).
    void useMinimalRecordFormat();

    std::filesystem::path thresholdFile() const { return setupDir_ / "Trigger value.txt"; }

private:
    TimedRecorder& timed_;
    RecordFormatTarget& recorder_;
    FormatChooser& chooser_;
    platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    std::filesystem::path setupDir_;
    RecorderSetupView noView_;
    RecorderSetupView* view_ = &noView_;
};

} // namespace kestrane::recording
