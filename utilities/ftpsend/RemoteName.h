#pragma once

#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace kestrane::ftpsend {

// The date as the station PC writes it short, in the US form month/day/year without leading
// zeros: 12/11/2026, 1/5/2027.
std::string usShortDate(const platform::CivilTime& date);

// The name the support archive is stored under: the short date with every "/" made "-", "_",
// the name as typed with every blank made "_", and ".exe". In the whole name the characters
// " * / : < > ? \ ^ | then become "-", and control characters (a CR LF would end the FTP
// command and start another) are left out.
std::string remoteFileName(std::string_view shortDate, std::string_view typedName);

} // namespace kestrane::ftpsend
