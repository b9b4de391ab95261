#pragma once

// The short form the program-start tests use of a built program started in a place of its own.

#include "tests/support/RunningProgram.h"

#include <filesystem>
#include <string>

namespace testsupport {

// A built program of this project (build/bin/<name>); empty when the tests do not know where
// the build is.
inline std::filesystem::path builtProgram(const std::string& name) {
    return RunningProgram::builtProgram(name);
}

// A program started as a station PC would start it (see RunningProgram), its output in
// <temp>/<tag>.out; `audio` names the output $KESTRANE_AUDIO selects ("" keeps the caller's).
class StartedProgram : public RunningProgram {
public:
    StartedProgram(const std::filesystem::path& program, const std::filesystem::path& temp,
                   const std::string& tag, const std::string& audio = "")
        : RunningProgram(program, temp, tag, withAudio(audio)) {}

private:
    static Options withAudio(const std::string& audio) {
        Options options;
        options.audio = audio;
        return options;
    }
};

} // namespace testsupport
