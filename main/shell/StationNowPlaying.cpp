// The now-playing outputs' share of the station builder: the RDS and streaming outputs with
// their two serial ports, and the song service behind them with its HTTP client and its task on
// the main clock. The event log reaches them through the music log's chain (StationLinks.cpp);
// the interface unit's link opens and closes their ports and shows the call letters through
// them.

#include "main/shell/StationProgram.h"

#include "main/shell/CallLetters.h"

#include "platform/CurlHttpClient.h"

#include <cstdio>

namespace kestrane::shell {
namespace {

// The interface unit's COM number as the RDS and streaming port set-ups must avoid it. The link
// is built after the outputs (it opens their ports), so this reaches it through the program.
class NowPlayingSurroundings final : public links::UnitPortNumber {
public:
    explicit NowPlayingSurroundings(StationProgram& p) : p_(p) {}
    std::optional<int> unitComNumber() const override {
        if (!p_.unitLink || p_.unitLink->comNumber() <= 0)
            return std::nullopt;
        return p_.unitLink->comNumber();
    }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildNowPlaying() {
    auto surroundings = std::make_shared<NowPlayingSurroundings>(*this);
    nowPlayingSurroundings_ = surroundings;

    // The service's hosts, test values and the HTTP window's account live in an owner-only
    // file beside the registry file; the station's own "Tune Genie.txt" holds a password too.
    auto account = links::loadSongServiceAccount(links::defaultSongServiceAccountFile());
    auto notes = std::move(account.notes);
    for (auto& note : platform::keepOwnerOnly(
             paths.rootDir / links::NowPlayingOutputs::kServicesFolder / "Tune Genie.txt"))
        notes.push_back(std::move(note));
    // Said on standard error, as for the support account: the event log's first lines are the
    // program's opening.
    for (const auto& note : notes)
        std::fprintf(stderr, "Kestrane-Ombrix: %s\n", note.c_str());

    songServiceHttp = std::make_unique<platform::CurlHttpClient>();
    songService = std::make_unique<links::SongService>(*songServiceHttp, services.clock,
                                                       std::move(account.account));
    nowPlayingOutputs = std::make_unique<links::NowPlayingOutputs>(
        links::NowPlayingOutputs::Ports{*eventLog, *surroundings, *songService,
                                        services.nowPlayingFiles ? *services.nowPlayingFiles
                                                                 : directFiles_},
        links::NowPlayingOutputs::Places{paths.rootDir}, services.timers, services.registry);
}

void StationProgram::wireNowPlaying() {
    // The waiting song request goes on the main clock's 20th tick.
    clockTimers->mainTasks().add("sendWaitingSongRequest",
                                 [this] { songService->sendWaitingRequest(); });
}

void StationProgram::applyNowPlayingSettings(const PowerUpValues& v) {
    nowPlayingOutputs->applySettings(nowPlayingSettingsOf(setupOptions));
    songService->applySettings({v.tuneGenieSettings, v.tuneGenieTestMode, v.testIndicatorShown});
}

} // namespace kestrane::shell
