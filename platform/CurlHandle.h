#pragma once

#include <curl/curl.h>

namespace platform {

// A new libcurl handle (nullptr when libcurl cannot make one). libcurl and the TLS library
// under it are set up on the first call, when the program first talks to a server, not when
// it starts: that set-up alone keeps a few megabytes of the TLS library in memory.
CURL* newCurlHandle();

} // namespace platform
