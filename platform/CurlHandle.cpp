/*
 * Runs libcurl's global set-up exactly once, whichever thread asks for a handle first.
 */
#include "platform/CurlHandle.h"

#include <mutex>

namespace platform {

CURL* newCurlHandle() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

} // namespace platform
