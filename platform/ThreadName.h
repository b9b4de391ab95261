#pragma once

#include <pthread.h>

#include <string>

namespace platform {

// Names the calling thread as the system shows it (/proc, top, a debugger): at most 15
// characters are kept. A station's threads are told apart by it when their costs are measured.
inline void nameThisThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

} // namespace platform
