#pragma once

#include "common/PcInformationList.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProcessStarter.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundMixer.h"
#include "utilities/tools/ComTerminal.h"
#include "utilities/tools/PcSetup.h"
#include "utilities/tools/SignalGenerator.h"
#include "utilities/tools/SoundMixers.h"
#include "utilities/tools/ToolSwitch.h"

#include <filesystem>
#include <iosfwd>

// Builds the station PC tools (`Velmora-Tools`) once: the start window's tool switch, the PC
// information list, the PC setup launcher, the tone generator, the sound mixers and the serial
// terminal, each with its ports. The program's main() and the tests use this builder, each with
// its own clock, timers, dialogs, sound system, mixer layer and launcher.
namespace kestrane::tools {

class ToolsProgram {
public:
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        platform::audio::AudioSystem& audio;
        platform::audio::SoundMixer& mixer;
        platform::ProcessStarter& launcher;
        const platform::Registry& registry;
        common::PcFacts& pcFacts;
        std::ostream& log;
        std::filesystem::path currentFolder; // the terminal's help file lies under it
        std::filesystem::path systemDrive;   // "Windows Explorer" opens it
    };

    explicit ToolsProgram(const Services& services);

    // The windows' create handlers, in the order the program creates its windows: the sound
    // mixers read the cards and write their report, the terminal loads its help file.
    void open();

    // "Scan for New Soundcards": the play devices and the cards' mixers read again.
    void scanForSoundCards();

    ToolSwitch& tools() { return tools_; }
    common::PcInformationList& pcInformation() { return pcInformation_; }
    PcSetup& pcSetup() { return pcSetup_; }
    SignalGenerator& signalGenerator() { return signalGenerator_; }
    SoundMixers& soundMixers() { return soundMixers_; }
    ComTerminal& terminal() { return terminal_; }

private:
    platform::audio::AudioSystem& audio_;
    ToolSwitch tools_;
    common::PcInformationList pcInformation_;
    PcSetup pcSetup_;
    SignalGenerator signalGenerator_;
    SoundMixers soundMixers_;
    ComTerminal terminal_;
};

} // namespace kestrane::tools
