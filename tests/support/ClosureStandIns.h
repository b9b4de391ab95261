#pragma once

// Stand-ins for the closures' surroundings in tests of the interface-unit link alone: no
// recorder waits for a closure, no liner plays, the mute and the time mark do nothing.

#include "main/links/ClosureActions.h"

#include <string>

namespace testsupport {

using kestrane::links::ClosureRecorder;
using kestrane::links::LinerPlayer;
using kestrane::links::ProgramMute;
using kestrane::links::TimeMark;

class NoClosureRecorder final : public ClosureRecorder {
public:
    int recordChannel() const override { return 0; }
    bool recordEventRequest() const override { return false; }
    bool playEventRequest() const override { return false; }
    bool recorderBusy() const override { return false; }
    void StartRecord() override {}
    void ProcessLongTR(const std::string&, const std::string&) override {}
};
class NoLinerPlayer final : public LinerPlayer {
public:
    void PlayLiner(int) override {}
};
class NoProgramMute final : public ProgramMute {
public:
    void MutePlayList(bool) override {}
};
class NoTimeMark final : public TimeMark {
public:
    void TimeSync() override {}
};

} // namespace testsupport
