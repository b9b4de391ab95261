// The links' share of the station builder: the interface unit's link with its closures, second
// port and remote command files; the event log's ports (the library's cart lookup, the log
// times, the ID3 reader), the music log behind the event log's outputs, and the play list's view
// of the automation's special events.

#include "main/shell/StationProgram.h"

#include "common/TimeText.h"
#include "main/playback/PlayList.h"
#include "platform/Text.h"

#include <stdexcept>

namespace kestrane::shell {
namespace {

// What the interface unit's link and its closures reach in the rest of the station. The link is
// built before the sound set-up, automation and the clocks (they switch through it), so this
// reaches them through the program, which has built them all before the first main-clock tick.
class UnitSurroundings final : public links::StartUpProgress,
                               public links::UnitSoundSetUp,
                               public links::SourceEventClaim,
                               public links::LinkStartDelay,
                               public links::ClosureAutomation,
                               public links::SatelliteHour,
                               public links::ProgramMute,
                               public links::CommandTitle {
public:
    explicit UnitSurroundings(StationProgram& p) : p_(p) {}

    void add(const std::string& line) override { p_.startUpLog->add(line); }

    // The sound devices are the audio output's; the sound-card search finds and assigns them.
    std::vector<std::string> playDeviceNames() const override {
        return p_.audioSystem->outputDevices();
    }
    bool consoleMode() const override { return p_.modes->consoleMode(); }
    bool TestForAndSetupForZevraConsole() override {
        return p_.consoleStartUp->TestForAndSetupForZevraConsole();
    }
    void SetupForLocalSoundCards() override { p_.soundCards->SetupForLocalSoundCards(); }
    void SetupSoundCards() override { p_.soundCards->SetupSoundCards(); }
    void silenceSensorReported() override { p_.soundCards->silenceSenseReturn(); }

    std::optional<int> sourceEventChannel() const override {
        const auto& events = *p_.specialEvents;
        return events.sourceEventOn ? std::optional<int>(events.sourceEventChannel) : std::nullopt;
    }

    void requestLinkStart() override { p_.clockTimers->requestLinkStart(); }

    void StartBreak() override { p_.engine->StartBreak(); }
    void GoToNextEvent() override { p_.engine->GoToNextEvent(); }
    void LivePlay() override { p_.engine->LivePlay(); }

    // The mute and un-mute closures: the players' level controls are built after the link.
    void MutePlayList(bool on) override {
        if (p_.levels)
            p_.levels->MutePlayList(on);
    }

    // A satellite hour runs when a play-list "SAT" event started one or the air schedule's
    // hour is a satellite hour; the play list's channel wins while its event runs.
    bool satActive() const override {
        return p_.specialEvents->satActive || p_.satellite.satActive != 0;
    }
    int satChannel() const override {
        if (p_.specialEvents->satActive)
            return p_.specialEvents->satChannel;
        return p_.satellite.satActive != 0 ? p_.satellite.satChannel : 0;
    }

    // A custom command's string becomes the serial-command event's title, the text it sends.
    void setCommandTitle(const std::string& text) override {
        schedules::EventManager& boxes = p_.eventBoxes();
        boxes.takeCartAndTitle(boxes.fields.cart, text);
    }

private:
    StationProgram& p_;
};

// Automation's port to the interface unit: the program switcher, and the serial strings of
// the play list's COM events on the second port.
class UnitSwitcher final : public automation::InterfaceUnit {
public:
    UnitSwitcher(links::InterfaceUnitLink& link, links::SecondPort& second)
        : link_(link), second_(second) {}
    void setProgramSource(int source) override { link_.SetPgmSwitcher(source); }
    bool sendSerialString(const std::string& text) override { return second_.write(text); }
    std::string GetSpecialCOMstring(const std::string& text) override {
        return links::GetSpecialCOMstring(text);
    }

private:
    links::InterfaceUnitLink& link_;
    links::SecondPort& second_;
};

} // namespace

std::string UnitSerialLink::switcherChannel() const {
    if (!link_)
        return {};
    // The program source the unit was last switched to, by its title when it has one.
    const int source = link_->lastProgramSource();
    if (source < 1 || source > 32)
        return {};
    const std::string& title = (*titles_)[static_cast<std::size_t>(source)];
    return title.empty() ? "Source " + std::to_string(source) : title;
}

void UnitSerialLink::closeSerialPorts() {
    // The console's port first: it needs nothing of the link, so a link not connected (a
    // fault the throw below reports) still leaves the console closed.
    if (console_ && console_->isOpen())
        console_->closePort();
    link().closeSerialPorts();
}

links::InterfaceUnitLink& UnitSerialLink::link() const {
    if (!link_)
        throw std::logic_error("the interface unit's link is not connected");
    return *link_;
}

const library::DirectoryInfo* LibraryCartFinder::findCart(const std::string& cart) {
    if (!checker_)
        throw std::logic_error("the library's cart lookup is not connected; cart " + cart +
                               " was not looked up");
    // `FindDirectory` answers `DirectoryCount` + 1 for a cart it does not find.
    const int index = checker_->FindDirectory(cart);
    if (index >= 1 && index <= directory_->DirectoryCount && directory_->validIndex(index))
        return &(*directory_)[index];
    // A special event that plays ("TBREAK", "SOURCE 5"...) is no library cart: its play line
    // takes its own entry of the play list's events, with the type the schedule gave it, rather
    // than a blank type that would log it as news and send it to the now-playing outputs.
    const std::string wanted = platform::toUpperAscii(platform::trim(cart));
    if (!playback::CartnoISSpecialEvent(wanted))
        return nullptr;
    for (int k = 1; k <= directory_->LibrarySize(); ++k) {
        const library::DirectoryInfo& e = directory_->at(4, k);
        if (platform::toUpperAscii(platform::trim(e.Cart.str())) == wanted)
            return &e;
    }
    return nullptr;
}

std::string StationLogTimes::sysTimeText() const {
    if (clocks_ && time_ && clocks_->sysTimeCurrent())
        return time_->sysTimeText;
    return common::TenthsToRunTime(clock_.localTime().tenthsOfDay());
}

std::string StationLogTimes::nowPlayingLogTime() const {
    return engine_ ? engine_->nowPlayingLogTime() : std::string();
}

void StationProgram::buildInterfaceUnit() {
    auto& timers = services.timers;
    auto surroundings = std::make_shared<UnitSurroundings>(*this);
    auto& s = *surroundings;
    unitSurroundings_ = surroundings;
    satelliteHour_ = &s;

    buildTimeSync();
    closures = std::make_unique<links::ClosureActions>(
        links::ClosurePorts{s, s, recorderLinks_, gameLink(), *linerRequests_, s, *timeSync},
        *eventLog);
    secondPort = std::make_unique<links::SecondPort>(timers, services.registry, services.dialogs,
                                                     paths.setupDir() / "Comport Two.txt");
    unitLink = std::make_unique<links::InterfaceUnitLink>(
        links::InterfaceUnitLink::Ports{*eventLog, s, s, *nowPlayingOutputs, *nowPlayingOutputs,
                                        gameLink(), s, s, *closures, *secondPort},
        links::InterfaceUnitLink::Places{paths.setupDir()}, services.clock, timers,
        services.registry, services.dialogs);
    // Where the rules compare Windows 6 the unit's port is found by its identity.
    auto unitSettings = unitLink->settings();
    unitSettings.identitySearch = values.os.osMajor6;
    unitLink->applySettings(unitSettings);
    serialLink_.connect(*unitLink, setupOptions.sourceTitles);
    remoteCommands =
        std::make_unique<links::RemoteComCommands>(*unitLink, *eventLog, paths.rootDir);
    customCommands = std::make_unique<links::CustomCommandEditor>(
        s, paths.setupDir() / "Custom Commands.txt", services.dialogs);
    interfaceUnit = std::make_unique<UnitSwitcher>(*unitLink, *secondPort);
}

void StationProgram::buildLinks() {
    auto& directory = station->state.Directory;

    // The event log's ports: every play is looked up in the library from here on.
    logCarts.connect(*checker, directory);
    logTimes.connect(systemTime, *clockTimers, *engine);

    // A music play reaches the music play record and the artist log; the other outputs of an
    // entry (RDS, streaming files, song service) come after it in the chain.
    musicLog = std::make_unique<automation::MusicLog>(directory, eventLog->places(), services.clock,
                                                      *eventLog, services.dialogs, logCarts);
    musicLogOutputs =
        std::make_unique<automation::MusicLogOutputs>(*musicLog, nowPlayingOutputs.get());
    eventLog->setOutputs(musicLogOutputs.get());
    // The music export, once in the main clock's start-up.
    clockTimers->mainTasks().add("makemusicexport", [this] { musicLog->makemusicexport(); });

    // The interface unit's link on the main clock: the link start 30 ticks after the unit was
    // found, the connection labels, the remote command files, the port test and the search,
    // the keep-alive and the test-port labels; the start-up capture of its traffic ends with
    // the start-up log's.
    auto& tasks = clockTimers->mainTasks();
    tasks.add("linkStart", [this] { unitLink->linkStart(); });
    tasks.add("portSearch", [this] { unitLink->statusTick(); });
    tasks.add("TestForandExecuteRemoteComCommands",
              [this] { remoteCommands->TestForandExecuteRemoteComCommands(); });
    tasks.add("CorvexCOMPresent", [this] { unitLink->presenceTick(); });
    tasks.add("keepAlive", [this] { unitLink->keepAliveTick(); });
    tasks.add("portLabels", [this] { unitLink->portLabelsTick(); });
    tasks.add("clearStartupIOCapture", [this] { unitLink->endStartupCapture(); });

    // A special event a deck took from slot 1 stays with that deck when the slot goes.
    specialEventsLink = std::make_unique<SpecialEventsLink>(*specialEvents);
    station->playList.connectSpecialEvents(*specialEventsLink);
}

void StationProgram::unbindLinks() {
    // The objects these connections reach go before the event log and the play list do.
    if (eventLog) {
        eventLog->setOutputs(nullptr);
        eventLog->detachView();
    }
    logCarts.disconnect();
    logTimes.disconnect();
    serialLink_.disconnect();
    if (station)
        station->playList.disconnectSpecialEvents();
}

} // namespace kestrane::shell
