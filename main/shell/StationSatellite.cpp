// Satellite mode in the station builder: the satellite settings the play list's "SAT" events
// and the air schedule's satellite hours share, what the satellite tick reads of the automation
// players and the switcher, and its main-clock task.

#include "main/shell/StationProgram.h"

#include "main/shell/GameChainPlayers.h"

namespace kestrane::shell {
namespace {

// Slot 0 is never read: numbers 1 to 32 give their entry, while 0, 33 or a negative number gives
// an empty string instead of reading outside the table.
std::string nameAt(const std::array<std::string, 33>& table, int n) {
    return n >= 1 && n < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(n)] : "";
}

// One object answers for several interfaces, so satellite mode and the Satellite Player screen
// work from the same station state. Apart from its players it holds no state of its own; each
// answer is read from the program when asked.
class SatelliteSurroundings final : public automation::SatelliteSettings,
                                    public automation::SatelliteAir,
                                    public automation::SatellitePickerTarget,
                                    public automation::LogicPulses {
public:
    // The players are declared before the program reference and so are initialised first; they
    // must take the parameter, not the member.
    explicit SatelliteSurroundings(StationProgram& p) : players(p), p_(p) {}

    // The play list's (or the picker's) settings win while they run; otherwise the air
    // schedule's satellite hour.
    automation::SatelliteSetting current() const override {
        const auto& e = *p_.specialEvents;
        const auto& hour = p_.satellite;
        automation::SatelliteSetting s;
        s.playlistMode = e.playlistSatMode;
        // The two sources are never mixed for channel, jock or duration: with the play list active
        // on channel 3 and the hour on channel 5, the result is 3 and the hour's values are
        // ignored.
        if (e.satActive) {
            s.active = true;
            s.channel = e.satChannel;
            s.jock = e.satSetting2;
            s.durationSec = e.satDurationSec;
            s.orderMode = e.satOrderMode;
        } else {
            s.active = hour.satActive != 0;
            s.channel = hour.satChannel;
            s.jock = hour.satSetting2;
            s.durationSec = hour.satDurationSec;
            // The order mode comes from the special events in this branch too, even though the
            // other values are the hour's.
            s.orderMode = e.satOrderMode;
        }
        return s;
    }
    void startByHand(int channel, int jock, int durationSec) override {
        p_.specialEvents->startSatelliteByHand(channel, jock, durationSec);
    }
    // Both flags must go: with only the play list's cleared, current() would fall back to an hour
    // that is still active and report satellite mode as on.
    void endSatellite() override {
        p_.specialEvents->satActive = false;
        p_.satellite.satActive = 0;
    }

    bool automationOn() const override { return p_.engine->automationOn(); }
    bool playerPlaysLibraryCart() const override {
        return p_.engine->audioOn(1) || p_.engine->audioOn(2);
    }
    // A running timed-event timer answers no at once. Otherwise either player can hold an event by
    // playing, being cued or having its timer running, and two idle players give false.
    bool localEventDue() const override {
        auto& e = *p_.engine;
        if (e.timedEventTimer())
            return false;
        bool held = false;
        for (int p = 1; p <= 2; ++p) {
            const auto& deck = e.decks().player[static_cast<std::size_t>(p)];
            // This overrides what the other player holds: with player 1 cued and player 2 playing
            // a floating break, the first pass sets held, yet the second returns false.
            if (e.cuedIsFloating(p) && deck.playing != 0)
                return false; // a floating break waits for the satellite's cue
            held = held || deck.playing != 0 || deck.cued != 0 || e.playerTimerRunning(p);
        }
        return held;
    }
    bool sourceEventHoldsSwitcher() const override { return p_.specialEvents->sourceEventOn; }
    // A delayed ball game does not count as owning the switcher, even while the game is on.
    bool gameOwnsSwitcher() const override {
        return p_.ballGames->ballGameOn() && !p_.ballGames->ballGameDelayed();
    }
    // Without a levels object no player counts as muted.
    bool playerInputMuted(int player) const override {
        return p_.levels && p_.levels->deckMuted(player);
    }
    int programSource() const override { return p_.unitLink->lastProgramSource(); }
    void setProgramSource(int source) override { p_.interfaceUnit->setProgramSource(source); }
    void clearMidEventSource() override { p_.specialEvents->midEventSource = 0; }
    std::string hourType() const override { return p_.airSchedule->airSchedHourType; }

    bool newEventPanelTakesChoice() const override {
        return p_.airScheduleScreen->shown() && p_.newEventPanel->shown();
    }
    // The boxes of the event being composed: the new-event panel's while it shows.
    void placeInEventManager(const std::string& cart, const std::string& title) override {
        p_.eventBoxes().takeCartAndTitle(cart, title);
    }
    // The choice is dropped when the air-schedule screen is not showing.
    void placeInAirSchedule(int jock, int source, const std::string& variance) override {
        if (p_.airScheduleScreen->shown())
            p_.airScheduleScreen->takeSatelliteChoice(jock, source, variance);
    }
    std::string jockName(int jock) const override {
        return nameAt(p_.airScheduleScreen->settings.jockNames, jock);
    }
    std::string sourceName(int source) const override {
        return nameAt(p_.airScheduleScreen->settings.sourceNames, source);
    }

    void pulseOutput(int output) override { p_.unitLink->PulseOutputLogic(output); }

    // The game chain's decks, which the Satellite Player screen plays on.
    GameChainPlayers players;

private:
    StationProgram& p_;
};

} // namespace

// The event log, ball games and clock timers are dereferenced here, so they must be built first;
// the surroundings reach the engine, special events and screens only when called.
void StationProgram::buildSatellite() {
    auto surroundings = std::make_shared<SatelliteSurroundings>(*this);
    satelliteMode = std::make_unique<automation::SatelliteMode>(
        *surroundings, *surroundings, *surroundings, *eventLog, services.dialogs, services.timers);
    // The program keeps a share of the surroundings, because the local pointer ends with this
    // function while the objects built on them live on.
    satelliteSurroundings_ = surroundings;
    satellitePlayer = std::make_unique<automation::SatellitePlayer>(
        surroundings->players, *surroundings, *ballGames, services.clock);
    clockTimers->mainTasks().add("DisplaySatData_New",
                                 [this] { satelliteMode->DisplaySatData_New(); });
}

} // namespace kestrane::shell
