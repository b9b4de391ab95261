#pragma once

#include "common/SaltedSecret.h"

namespace kestrane::shell {

// The setup screen's password: a salted hash of its trimmed, upper-cased text.
using SetupPassword = common::SaltedSecret;

} // namespace kestrane::shell
