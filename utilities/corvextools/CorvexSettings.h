#pragma once

#include "common/SaltedSecret.h"
#include "platform/Registry.h"

#include <string>
#include <vector>

// The test tool's settings, kept in the PC's registry file under
// "Software\Velmora\Corvex Tools" and read once at start.
namespace kestrane::corvextools {

inline constexpr const char* kSettingsKey = "Software\\Velmora\\Corvex Tools";

struct CorvexSettings {
    // The override codes that let a PC short of the minimum requirements through, as salted
    // hashes ("Override code 1".."Override code 3"); the tool's three long-standing codes
    // when none is set.
    std::vector<common::SaltedSecret> overrideCodes;
    // The command " Windows Sound Manager" starts ("Sound manager").
    std::string soundManagerCommand = "pavucontrol";
};

// The stored forms of the three codes every installation accepted.
std::vector<std::string> defaultOverrideCodes();

CorvexSettings readCorvexSettings(const platform::Registry& registry);

} // namespace kestrane::corvextools
