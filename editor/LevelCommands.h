#pragma once

#include "editor/WaveEditor.h"
#include "platform/Dialogs.h"

#include <optional>
#include <string>

// The level commands of the editor window: the two "Normal" buttons (full scale, or the norm
// box's level below it), and the peak read-out of the open file.
namespace halvex {

class LevelCommands {
public:
    static constexpr const char* kNotANumber =
        "Please enter a number between 0-100 in the Norm: entry box";

    LevelCommands(WaveEditor& editor, platform::Dialogs& dialogs)
        : editor_(editor), dialogs_(dialogs) {}

    // The Filename Data panel's "Normal" and Enter in the norm box: the open file normalized to
    // the box's level in dB below full scale ("0" for full scale). A box that holds no whole
    // number is refused with a message. False when nothing started.
    bool normalizeToBox(const std::string& normBox);
    // The editor panel's "Normal": the open file normalized to full scale whatever the norm box
    // holds (the box keeps its text). False when nothing started.
    bool normalizeToFullScale();
    // A click on "ACM Save format:": the peak sample of the open file, as a number.
    void showPeak();
    // A click on "Intro" / "Extro": the open file's intro (time to the start of sound above
    // amplitude 1000) or extro (time from the end of that sound to the file's end) as "ss.t".
    // nullopt, the box left as it is, with no file open, while a level tool rewrites the file
    // or when it cannot be read.
    std::optional<std::string> introText(); // GetIntro
    std::optional<std::string> extroText(); // GetXtro

private:
    std::optional<std::string> cartTime(bool intro);

    WaveEditor& editor_;
    platform::Dialogs& dialogs_;
};

} // namespace halvex
