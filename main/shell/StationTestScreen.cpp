// The automation test screen in the station builder: what it reads of the automation engine,
// the start-time pass it runs as if automation ran, and its refresh and its dragging on the main
// clock.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// Holds nothing but a reference to the program, so each reading comes from the live engine at the
// moment of the call and the program must outlive this view.
class EngineForTestScreen final : public automation::EngineInspection {
public:
    explicit EngineForTestScreen(StationProgram& p) : p_(p) {}

    const playback::DeckTimes& deckTimes() const override { return p_.engine->decks(); }
    bool cuedIsFloating(int player) const override { return p_.engine->cuedIsFloating(player); }
    std::int32_t elapsedTenths(int player) const override {
        return p_.engine->player(player).elapsedTenths;
    }
    bool playerTimerRunning(int player) const override {
        return p_.engine->playerTimerRunning(player);
    }
    bool timedEventTimerRunning() const override { return p_.engine->timedEventTimer(); }
    // The kept system time is used only while the clock timers report it as current; otherwise the
    // tenths are worked out from the clock's local time.
    std::int32_t sysTenths() const override {
        return p_.clockTimers->sysTimeCurrent() ? p_.systemTime.sysTenths
                                                : p_.services.clock.localTime().tenthsOfDay();
    }
    // The on-air screen may not exist when this is asked; 0 then stands for the selected play.
    int selectedPlay() const override { return p_.onAir ? p_.onAir->Selectedplay() : 0; }
    void findStartTimesForTest() override { p_.startTimes->FindStartTimes(true); }
    void endEventNow() override { p_.engine->endEventNow(); }
    // Hands out the engine's own deque, not a copy, so clearSatelliteLog() also empties what a
    // caller still holds by reference.
    const std::deque<std::string>& satelliteLog() const override {
        return p_.engine->special().satlog;
    }
    void clearSatelliteLog() override { p_.engine->special().satlog.clear(); }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildTestScreen() {
    auto engineView = std::make_shared<EngineForTestScreen>(*this);
    testScreen = std::make_unique<automation::AutomationTestScreen>(
        station->playList, station->state.Directory, *engineView, services.dialogs);
    // The screen was given the object and not the shared pointer, so this member keeps the view
    // alive after the function returns.
    testScreenSurroundings_ = engineView;
    // Both tasks look up testScreen when they run, so it must exist whenever the main clock runs
    // them.
    clockTimers->mainTasks().add("LoadTestScreen", [this] { testScreen->LoadTestScreen(); });
    clockTimers->mainTasks().add("customEventPanel", [this] { testScreen->followMouse(); });
}

} // namespace kestrane::shell
