#pragma once

// Stand-ins for the library's surroundings in tests that build library parts without the
// station: no recorder and no cart wall.

#include "main/library/LibraryScan.h"
#include "main/library/LibraryView.h"

#include <string>

namespace testsupport {

// No recorder: never recording, no cart on the panel.
class NoRecorder final : public kestrane::library::RecorderState {
public:
    bool recordingRunning() const override { return false; }
    bool recorderBusy() const override { return false; }
    std::string recorderCart() const override { return {}; }
    void clearRecorder() override {}
    void setRecorderEntry(int) override {}
};

// No cart wall: nothing shows the directory there.
class NoCartWall final : public kestrane::library::CartWall {
public:
    void LoadCartWallAsDir(const std::string&) override {}
};

} // namespace testsupport
