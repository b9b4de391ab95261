/*
 * These are the flows behind the recorder screen's set-up: choosing a record format and setting
 * the audio trigger level. A chooser proposes a format, the recorder accepts or refuses it, and in
 * chooseRecordFormat an accepted one is then stored and captioned. That method ends by offering a
 * new trigger level taken from the measured peak. The offer fills a panel whose text comes back
 * later through saveThreshold. Both steps work on the same TimedRecorder settings, and refusals
 * are told through the dialogs.
 */
#include "main/recording/RecorderSetup.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::recording {
namespace {

using platform::kMessageBreak;

} // namespace

std::optional<common::WaveFormatRecord>
TableFormatChooser::chooseFormat(const std::string& title,
                                 const common::WaveFormatRecord& current) {
    // The texts are listed in table order, so the index the dialog returns is also the index into
    // the table. A current format that is not in the table leaves `at` at 0, and the list opens on
    // its first row.
    const auto& table = common::formatTable();
    std::vector<std::string> items;
    std::size_t at = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        items.push_back(common::formatText(table[i]));
        if (table[i] == current)
            at = i;
    }
    const auto picked = dialogs_.chooseItem(title, items, at);
    if (!picked || *picked >= table.size())
        return std::nullopt;
    return table[*picked];
}

bool SessionFormatPicker::choose() {
    // False stands for three outcomes: cancelled, the same format picked again, or refused by the
    // recorder. The first two return before the recorder is touched.
    const common::WaveFormatRecord kept = recorder_.recordFormat();
    const auto chosen = chooser_.chooseFormat("Select Format", kept);
    if (!chosen || *chosen == kept)
        return false;
    if (!recorder_.setRecordFormat(*chosen)) {
        dialogs_.message("You cannot record in this format!");
        return false;
    }
    return true;
}

RecorderSetup::RecorderSetup(TimedRecorder& timed, RecordFormatTarget& recorder,
                             FormatChooser& chooser, platform::Registry& registry,
                             platform::Dialogs& dialogs, std::filesystem::path setupDir)
    : timed_(timed), recorder_(recorder), chooser_(chooser), registry_(registry), dialogs_(dialogs),
      setupDir_(std::move(setupDir)) {}

void RecorderSetup::attachView(RecorderSetupView& view) {
    view_ = &view;
    view_->showRecorderFormat("Recorder setup: " + common::formatText(recorder_.recordFormat()));
}

void RecorderSetup::useMinimalRecordFormat() {
    if (!recorder_.setRecordFormat(common::pcmFormat(44100, 16, 2)))
        dialogs_.message("You cannot record in this format!");
}

void RecorderSetup::chooseRecordFormat() {
    // Threshold and peak are copied before the chooser opens, so the question at the end quotes
    // the levels from that moment even if the peak moves while the dialogs are up.
    const int threshold = timed_.settings.audioThreshold;
    const int peakHold = timed_.peakHold();
    const common::WaveFormatRecord kept = recorder_.recordFormat();
    // Cancelling keeps the format, which is then stored again.
    const common::WaveFormatRecord chosen =
        chooser_.chooseFormat("Select Format", kept).value_or(kept);
    std::string text = common::formatText(chosen);
    // The PCM test comes before setRecordFormat, so a compressed choice never reaches the recorder
    // from here.
    if (!chosen.isPcm()) {
        dialogs_.message("ERROR" + std::string(kMessageBreak) + std::string(kMessageBreak) +
                         "Please select a PCM uncompressed WAV audio format" +
                         std::string(kMessageBreak) + std::string(kMessageBreak) +
                         "The format remains as " + common::formatText(kept));
        text = common::formatText(kept);
    } else if (!recorder_.setRecordFormat(chosen)) {
        dialogs_.message("You cannot record in this format!");
        text = common::formatText(kept);
    } else {
        std::string error;
        // The recorder has already taken the format at this point. A failed store therefore costs
        // only the stored copy: the caption still names the new format.
        if (!common::writeStoredFormat(registry_, common::kWaveRecorderFormatValue, chosen, &error))
            dialogs_.message("The record format could not be stored: " + error);
        else
            dialogs_.message(text + " was assigned as the record audio format");
    }
    view_->showRecorderFormat("Recorder setup: " + text);

    // The offer is made whatever became of the format above. A measured peak of 240 puts "340" in
    // the panel's box.
    const std::string offer = std::to_string(peakHold + 100);
    const std::string br(kMessageBreak);
    if (dialogs_.ask("SET THE AUDIO THRESHHOLD TRIGGER LEVEL" + br + br +
                     "The current trigger threshhold level is = " + std::to_string(threshold) +
                     "." + br + "The current measured peak level is = " + std::to_string(peakHold) +
                     "." + br + br + "Would you like to save " + offer + " as" + br +
                     "your new audio trigger threshhold or enter a " + br +
                     "a custom threshhold ?"))
        view_->showThresholdPanel(offer);
}

bool RecorderSetup::saveThreshold(const std::string& boxText) {
    const int peakHold = timed_.peakHold();
    const auto value = platform::parseWholeNumber(platform::trim(boxText));
    if (!value || *value < kLowestThreshold || *value > kHighestThreshold) {
        dialogs_.message("Please enter a NUMBER between 50-1000");
        view_->showThresholdPanel(std::to_string(peakHold + 100));
        return false;
    }
    std::string error;
    // The file is written before the running threshold changes. If the write fails, the old level
    // stays in force and the panel stays open for another try.
    if (!platform::writeTextLines(thresholdFile(), {std::to_string(*value)}, &error)) {
        dialogs_.message("The trigger level could not be saved: " + error);
        return false;
    }
    timed_.settings.audioThreshold = *value;
    view_->hideThresholdPanel();
    return true;
}

} // namespace kestrane::recording
