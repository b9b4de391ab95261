#include "main/links/InterfaceUnitLink.h"

#include "common/SoundDeviceNames.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::links {

namespace corvex = common::corvex;
namespace fs = std::filesystem;

namespace linkTexts {
const char* const kClassicOn =
    "IMPORTANT\n\r\n\rYou have selected Classic Com Port mode in Ombrix !\n\r";
const char* const kClassicOff =
    "IMPORTANT\n\r\n\rYou have DE-selected Classic Com Port mode in Ombrix !\n\r";
const char* const kComError = "Com Error";
const char* const kPortNotAvailable = "Error: port not available";
const char* const kSetPortByHand =
    "SETUP MESSAGE\n\r\n\rThe USB connection to the Corvex IS communicating.\n\rThe RS232 serial "
    "com port is NOT communicating !!!\n\r\n\rThis PC uses the Windows Vista operating "
    "system.\n\rThe "
    "com port that will be communicating from the \n\rPC to the Corvex must be set manually "
    "!!!\n\r\n\rIn Ombrix, go to MENU\\SETUP\\SERIAL PORTS and\n\rselect the appropriate serial "
    "com "
    "port.\n\r\n\rUntil correctly set up, Ombrix will play and cue\n\rthrough the default audio "
    "sound card.\n\r\n\r";
} // namespace linkTexts

namespace {

const char* const kSavedPortFile = "CorvexComport.txt";
const char* const kClassicFile = "Classic Comport.txt";
const char* const kCueChannelFile = "CurrentCueChannel.txt";

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Received bytes as the trace shows them: LF and CR spelled out.
std::string traceBytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        if (c == '\n')
            out += "/#10/";
        else if (c == '\r')
            out += "/#13/";
        else
            out += c;
    }
    return out;
}

} // namespace

InterfaceUnitLink::InterfaceUnitLink(Ports ports, Places places, const platform::Clock& clock,
                                     platform::TimerService& timers,
                                     const platform::Registry& registry, platform::Dialogs& dialogs)
    : ports_(ports), places_(std::move(places)), clock_(clock), timers_(timers),
      registry_(registry), dialogs_(dialogs), port_(timers, "ApdComPort1"),
      identity_(
          timers, registry, places_.setupFolder / kSavedPortFile,
          [this](const std::string& line) {
              ports_.startUp.add(line);
              // In test mode the search's panel follows it.
              if (settings_.testOn)
                  view_->showSearchProgress(line);
          },
          [this](const std::string& port) {
              view_->searchDebugAdded("!ID!: Port = " + port + "  (" +
                                      std::to_string(clock_.monotonicMs()) + ")");
          }) {
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
    monitorTimer_ = timers_.createTimer("serialMonitor", kMonitorMs, [this] { showNewLines(); });
    // Taken up on the next tick, not inside the write or poll that found it.
    port_.setFailureHandler([this](const std::string& reason) { portFailure_ = reason; });
}

InterfaceUnitLink::~InterfaceUnitLink() = default;

void InterfaceUnitLink::applySettings(const InterfaceUnitSettings& settings) {
    settings_ = settings;
    assembler_.setMode(settings.classicComport ? corvex::ReplyAssembler::Mode::Classic
                                               : corvex::ReplyAssembler::Mode::Default);
}

// --- commands ----------------------------------------------------------------------------------

bool InterfaceUnitLink::monitoring() const {
    return startupIOCapture_ || view_->trafficPanelShown();
}

namespace {

void keepLast(std::deque<std::string>& lines, const std::string& line, std::size_t most) {
    lines.push_back(line);
    while (lines.size() > most)
        lines.pop_front();
}

std::vector<std::string> lastOf(const std::deque<std::string>& lines, std::size_t count) {
    const std::size_t from = lines.size() > count ? lines.size() - count : 0;
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

} // namespace

// A line costs a copy into a bounded list; the panel, while it shows, takes the new lines
// together on the monitor's next tick, never one redraw a line.
void InterfaceUnitLink::addTraffic(const std::string& line) {
    keepLast(traffic_, line, kTrafficLines);
    if (view_->trafficPanelShown()) {
        keepLast(unshownTraffic_, line, kShownLines);
        monitorTimer_->setEnabled(true);
    }
}

void InterfaceUnitLink::addDecoded(const std::string& line) {
    keepLast(decoded_, line, kDecodedLines);
    if (view_->trafficPanelShown()) {
        keepLast(unshownDecoded_, line, kShownLines);
        monitorTimer_->setEnabled(true);
    }
}

void InterfaceUnitLink::showNewLines() {
    monitorTimer_->setEnabled(false);
    std::vector<std::string> traffic(unshownTraffic_.begin(), unshownTraffic_.end());
    std::vector<std::string> decoded(unshownDecoded_.begin(), unshownDecoded_.end());
    unshownTraffic_.clear();
    unshownDecoded_.clear();
    // A panel closed meanwhile is given its lists whole when it shows again.
    if (!view_->trafficPanelShown())
        return;
    if (!traffic.empty())
        view_->trafficAdded(traffic);
    if (!decoded.empty())
        view_->decodedAdded(decoded);
}

void InterfaceUnitLink::trafficPanelOpened() {
    monitorTimer_->setEnabled(false);
    unshownTraffic_.clear();
    unshownDecoded_.clear();
    view_->trafficCleared();
    if (!traffic_.empty())
        view_->trafficAdded(lastOf(traffic_, kShownLines));
    if (!decoded_.empty())
        view_->decodedAdded(lastOf(decoded_, kShownLines));
}

void InterfaceUnitLink::setStatusText(const std::string& text) {
    statusText_ = text;
    view_->showStatusText(text);
}

bool InterfaceUnitLink::writeDirect(const std::string& command) {
    return port_.write(command);
}

bool InterfaceUnitLink::Com1output(const std::string& command) {
    // A command to a closed port or a device that stopped reading is simply not delivered.
    const bool ok = port_.write(command);
    const bool poll = command.size() >= 3 && command.compare(1, 2, "PG") == 0;
    if (monitoring() && (showPollTraffic_ == 1 || (showPollTraffic_ == 0 && !poll)))
        addTraffic("OUT >>> " + command);
    return ok;
}

void InterfaceUnitLink::SetPgmSwitcher(int source) {
    view_->showSwitcherSource(source);
    BallGame& game = ports_.game;
    if (game.gameLinerHold()) {
        // The game's tick asks for the switcher every 100 ms while the hold lasts: only the
        // first ask reaches the serial line.
        if (lastProgramSource_ != 0)
            Com1output(corvex::programSwitcherCommand(0));
        lastProgramSource_ = 0;
        return;
    }
    if (source != 0)
        ports_.outputs.RBDSOut("callletters", "", "", "", "", "");
    int resolved = source;
    if (game.gameModeA() && !game.gameModeB()) {
        resolved = game.gamePlayersFinished() ? game.gameChannel() : 0;
    } else if (const auto held = ports_.sourceEvent.sourceEventChannel()) {
        resolved = *held;
    }
    if (!programMuted_ && (resolved != lastProgramSource_ || switcherResend_)) {
        switcherResend_ = false;
        Com1output(corvex::programSwitcherCommand(resolved));
        Com1output(corvex::tallyCommand(resolved, true));
        // Sent again unchanged (after an un-mute), the source keeps its tally on.
        if (lastProgramSource_ != resolved)
            Com1output(corvex::tallyCommand(lastProgramSource_, false));
    }
    lastProgramSource_ = resolved;
}

void InterfaceUnitLink::SetRecordSwitcher(int source) {
    if (source != lastRecordSource_)
        Com1output(corvex::recordSwitcherCommand(source));
    lastRecordSource_ = source;
}

void InterfaceUnitLink::forceRecordSwitcher(int source) {
    Com1output(corvex::recordSwitcherCommand(source));
    lastRecordSource_ = source;
}

void InterfaceUnitLink::zeroSwitchers() {
    Com1output(corvex::programSwitcherCommand(0));
    lastProgramSource_ = 0;
    Com1output(corvex::cueSwitcherCommand(0));
    Com1output(corvex::recordSwitcherCommand(0));
    lastRecordSource_ = 0;
}

void InterfaceUnitLink::PulseOutputLogic(int output) {
    const unsigned bit = output >= 1 && output <= 8 ? 1u << (output - 1) : 0u;
    outputMask_ |= bit;
    const std::string on = corvex::outputCommand(outputMask_);
    writeDirect(on);
    if (monitoring())
        addTraffic("OUT >>> " + on);
    timers_.singleShot(300, [this, bit, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        outputMask_ &= ~bit;
        const std::string off = corvex::outputCommand(outputMask_);
        writeDirect(off);
        if (monitoring())
            addTraffic("OUT >>> " + off);
    });
}

// --- replies -----------------------------------------------------------------------------------

void InterfaceUnitLink::received(std::string_view bytes) {
    if (settings_.serialTrace && monitoring())
        addDecoded("Buffer received = " + traceBytes(bytes));
    const auto lines = assembler_.feed(bytes);
    if (const std::size_t discarded = assembler_.takeDiscarded()) {
        if (monitoring())
            addDecoded("Discarded = " + std::to_string(discarded) + " bytes without a line end");
        // Logged once until a reply comes through again, so a noisy line does not fill the log.
        if (!discardReported_)
            ports_.log.UpdateEventLog("X", "CORVEX", "Serial input discarded", "",
                                      "The interface unit's port received " +
                                          std::to_string(discarded) +
                                          " bytes without a line end; they were discarded");
        discardReported_ = true;
    }
    for (const auto& line : lines)
        replyLine(line);
}

void InterfaceUnitLink::replyLine(const std::string& line) {
    discardReported_ = false;
    if (settings_.serialTrace && monitoring())
        addDecoded("Line received = " + line);
    // A unit that answers on a port nobody has found yet is found: the port test's answer, a
    // late answer to a probe, or the saved port after the search gave up.
    if (startsWith(line, "PG=") && (portTestWaiting_ || !found_))
        found();
    if (settings_.testOn && !keepAliveWaiting_ && !startsWith(line, "CL="))
        setStatusText("serial port received: " +
                      line.substr(0, line.size() < 2 ? 0 : line.size() - 2));
    if (monitoring() &&
        (showPollTraffic_ == 1 || (showPollTraffic_ == 0 && !startsWith(line, "PG"))))
        addTraffic("IN  <<< " + line);
    ProcessComportCommand2(line);
}

void InterfaceUnitLink::ProcessComportCommand2(const std::string& line) {
    const std::string value = line.size() > 3 ? line.substr(3) : std::string();
    if (startsWith(line, "CL=")) {
        for (const auto& closure : corvex::decodeClosures(value.substr(0, 3)))
            ports_.closures.RespondToClosures(closure);
    } else if (startsWith(line, "PG=")) {
        // No reply flushes the port's input: closures right behind the answer are kept.
        keepAliveWaiting_ = false;
        corvexSwitcherState_ = value.substr(0, 2);
        corvexPresent_ = true;
        corvexRS232Connected_ = true;
        switcherOn_ = corvexSwitcherState_ != "00";
        if (corvexContactLost_) {
            corvexContactLost_ = false;
            ports_.log.UpdateEventLog(
                "X", "CORVEX", "Regained contact w Corvex", "All",
                "The Corvex lost RS232 contact with the PC but has now reestablished contact "
                "with the PC");
            setStatusText("Found Com port from PG command");
            Com1output(corvex::cueSwitcherCommand(0));
            Com1output(corvex::kShCommand);
            Com1output(corvex::kSilenceReports);
            SetRecordSwitcher(0);
        }
    } else if (startsWith(line, "QU=")) {
        // The editor reads the cue channel from this file; the same answer again (a unit
        // answering every query, or chattering) leaves the disk alone.
        platform::writeTextLinesIfChanged(places_.setupFolder / kCueChannelFile, {line});
    } else if (startsWith(line, "RS=")) {
        view_->showRecorderSwitcher(value.substr(0, 2));
    } else if (startsWith(line, "SL=")) {
        if (!value.empty() && value[0] == 'A') {
            unitHearsAudio_ = true;
            silenceReported_ = false;
        } else if (!value.empty() && value[0] == 'B') {
            unitHearsAudio_ = false;
            silenceReported_ = true;
        }
        ports_.sound.silenceSensorReported();
    }
    // "ST=", "OU=", "SH=", "ID=" and anything else: nothing to do.
}

// --- the link's start --------------------------------------------------------------------------

bool InterfaceUnitLink::CorvexUSBPresent() {
    int codecs = 0;
    for (const auto& name : ports_.sound.playDeviceNames())
        if (common::ThisIsOurCodec(name))
            ++codecs;
    corvexUSBConnected_ = codecs == 2;
    if (corvexUSBConnected_) {
        // The unit's codecs are there: the PC is not in a console mode.
        std::error_code ec;
        fs::remove(places_.setupFolder / "Zevra console mode.txt", ec);
        fs::remove(places_.setupFolder / "Ombrix Studios mode.txt", ec);
    }
    return corvexUSBConnected_;
}

std::optional<std::string> InterfaceUnitLink::savedPortLine() const {
    const fs::path file = places_.setupFolder / kSavedPortFile;
    std::error_code ec;
    if (!fs::exists(file, ec))
        return std::nullopt;
    return platform::readFirstLine(file).value_or(std::string());
}

void InterfaceUnitLink::writeSavedPort(int comNumber) {
    platform::writeTextLines(places_.setupFolder / kSavedPortFile, {std::to_string(comNumber)});
}

void InterfaceUnitLink::startLink() {
    ports_.startUp.add("Searching for Corvex USB");
    const bool usb = CorvexUSBPresent();
    if (!usb || ports_.sound.consoleMode()) {
        if (!ports_.sound.TestForAndSetupForZevraConsole()) {
            setStatusText("No Corvex sound cards found so setting up for local sound cards");
            ports_.startUp.add("No Corvex USB found, set up local sound");
            ports_.sound.SetupForLocalSoundCards();
        }
        return;
    }
    ports_.startUp.add("Corvex USB found");
    if (settings_.identitySearch) {
        startIdentitySearch();
        return;
    }
    if (const auto saved = savedPortLine()) {
        setStatusText("Using saved com port for Corvex on port " + *saved);
        ports_.startUp.add("Searching for Saved comport on " + *saved);
        view_->showComNumber(*saved);
        if (const auto n = platform::parseWholeNumber(*saved)) {
            testPort(*n, true);
        } else {
            setStatusText("Error on Saved Corvex Comport");
            ports_.startUp.add("Saved port error: Auto-search for Corvex Comport");
            startPortSearch();
        }
        return;
    }
    setStatusText("Searching for Corvex Comport");
    ports_.startUp.add("Auto-search for Corvex Comport");
    startPortSearch();
}

bool InterfaceUnitLink::openOn(int comNumber) {
    port_.close();
    // Bytes of the port before are no reply of this one.
    assembler_.clear();
    comNumber_ = comNumber;
    if (comNumber < 1)
        return false;
    return port_.open(registry_.serialPortDevice(comNumber), corvex::kBaud);
}

void InterfaceUnitLink::testPort(int comNumber, bool savedPort) {
    keptPort_.reset();
    corvexRS232Connected_ = false;
    corvexPresent_ = false;
    portTestWaiting_ = true;
    portTestStartMs_ = clock_.monotonicMs();
    if (!openOn(comNumber)) {
        portTestWaiting_ = false;
        testingSavedPort_ = false;
        ports_.startUp.add("Error on Saved com port");
        // A saved port that cannot be opened leads to the search; a port of the search that
        // cannot be opened again only spends its slot.
        if (savedPort)
            startPortSearch();
        return;
    }
    writeDirect(corvex::kPollCommand);
    testingSavedPort_ = savedPort;
}

void InterfaceUnitLink::found() {
    testingSavedPort_ = false;
    portTestWaiting_ = false;
    portSearchRunning_ = false;
    corvexRS232Connected_ = true;
    corvexPresent_ = true;
    found_ = true;
    keptPort_ = comNumber_;
    view_->showSearchPanel(false);
    setStatusText(std::to_string(clock_.monotonicMs() - portTestStartMs_));
    view_->showComNumber(std::to_string(comNumber_));
    ports_.startUp.add("Comport found on " + std::to_string(comNumber_));
    writeSavedPort(comNumber_);
    ports_.secondPort.SetupSecondComport();
    ports_.linkStart.requestLinkStart();
    ports_.nowPlayingPorts.openPorts();
}

void InterfaceUnitLink::startPortSearch() {
    corvexRS232Connected_ = false;
    ports_.startUp.add("Auto-find: start com port search");
    view_->searchDebugCleared();
    view_->searchDebugAdded("Start: " + std::to_string(clock_.monotonicMs()));
    keepAliveWaiting_ = false;
    found_ = false;
    keptPort_.reset();
    setUpRanAtGiveUp_ = false;
    // Every port the PC maps that can be opened is a candidate.
    port_.close();
    validPorts_.fill(false);
    validPortCount_ = 0;
    std::string valid;
    for (int n = 1; n <= kMaxComPort; ++n) {
        if (port_.open(registry_.serialPortDevice(n), corvex::kBaud)) {
            validPorts_[static_cast<std::size_t>(n)] = true;
            ++validPortCount_;
            valid += std::to_string(n) + ",";
        }
        port_.close();
    }
    ports_.startUp.add("Auto-find: Valid Ports: " + valid);
    view_->showComNumber("0");
    corvexPresent_ = false;
    slotTick_ = 0;
    nextPortIndex_ = 1;
    slotCount_ = 1;
    portSearchRunning_ = true;
    if (settings_.testOn)
        view_->showSearchPanel(true);
}

void InterfaceUnitLink::startIdentitySearch() {
    // Only the search's own port talks to the unit meanwhile.
    keptPort_.reset();
    port_.close();
    found_ = false;
    portTestStartMs_ = clock_.monotonicMs();
    view_->searchDebugCleared();
    view_->searchDebugAdded("Start: " + std::to_string(portTestStartMs_));
    if (settings_.testOn)
        view_->showSearchPanel(true);
    std::string error;
    if (!identity_.start(&error)) {
        view_->showSearchPanel(false);
        dialogs_.notify(error);
        // No port to find the unit on: the PC's own sound cards serve.
        ports_.sound.SetupForLocalSoundCards();
    }
}

void InterfaceUnitLink::identityTick() {
    const IdentitySearch::Outcome out = identity_.tick();
    switch (out.kind) {
    case IdentitySearch::Outcome::Kind::Nothing:
        if (!out.failureMessage.empty())
            dialogs_.notify(out.failureMessage);
        return;
    case IdentitySearch::Outcome::Kind::Found:
        writeSavedPort(out.comNumber);
        view_->showComNumber(std::to_string(out.comNumber));
        if (!openOn(out.comNumber)) {
            view_->showComNumber("");
            return;
        }
        found();
        return;
    case IdentitySearch::Outcome::Kind::GaveUp:
        view_->showSearchPanel(false);
        dialogs_.notify(out.failureMessage);
        // Without the unit's port its codecs cannot be set up: the PC's own sound cards serve
        // until the port is set by hand.
        ports_.sound.SetupForLocalSoundCards();
        return;
    }
}

void InterfaceUnitLink::presenceTick() {
    if (identity_.running())
        identityTick();
    if (portTestWaiting_ && clock_.monotonicMs() - portTestStartMs_ > kPortTestMs) {
        portTestWaiting_ = false;
        corvexRS232Connected_ = false;
        if (testingSavedPort_) {
            testingSavedPort_ = false;
            if (CorvexUSBPresent()) {
                ports_.startUp.add("Corvex not found on Saved com port");
                startPortSearch();
            }
        }
    }
    if (!corvexPresent_ && portSearchRunning_)
        searchStep();
}

void InterfaceUnitLink::searchStep() {
    // Each valid port has a slot of 30 ticks: probed at its first tick, answered by FOUND.
    if (slotTick_ == 0) {
        int a = nextPortIndex_;
        while (a <= kMaxComPort && !validPorts_[static_cast<std::size_t>(a)])
            ++a;
        if (a <= kMaxComPort) {
            testPort(a, false);
            view_->searchDebugAdded("!ID!: Port = " + std::to_string(a) + "  (" +
                                    std::to_string(clock_.monotonicMs()) + ")");
            ports_.startUp.add("Auto-find: testing port " + std::to_string(a));
            nextPortIndex_ = a + 1;
        }
    }
    if (++slotTick_ >= kPollTicks) {
        slotTick_ = 0;
        if (++slotCount_ > validPortCount_) {
            giveUpSearch();
            return;
        }
    }
    view_->showSearchProgress(std::to_string(slotCount_) + ", Testing Serial Port < " +
                              std::to_string(nextPortIndex_ - 1) + " > for Corvex " + " ( " +
                              std::to_string(slotTick_) + " ) ");
}

void InterfaceUnitLink::giveUpSearch() {
    ports_.startUp.add("Auto-find: could not find com port");
    portSearchRunning_ = false;
    setStatusText("Corvex not found");
    view_->showSearchPanel(false);
    if (!skipSoundSetup_) {
        ports_.sound.SetupSoundCards();
        setUpRanAtGiveUp_ = true;
    }
    // The saved port stays open: the keep-alive polls it, and a unit that answers there later
    // is found.
    if (const auto saved = savedPortLine()) {
        if (const auto n = platform::parseWholeNumber(*saved)) {
            openOn(*n);
            if (*n >= 1)
                keptPort_ = *n;
            view_->showComNumber(std::to_string(*n));
        } else {
            view_->showComNumber("");
        }
    }
}

void InterfaceUnitLink::linkStart() {
    Com1output(corvex::kShCommand);
    Com1output(corvex::kSilenceReports);
    SetRecordSwitcher(0);
    // The sound-card set-up already ran when the search gave up before this late find.
    if (!skipSoundSetup_ && !setUpRanAtGiveUp_)
        ports_.sound.SetupSoundCards();
    skipSoundSetup_ = false;
    setUpRanAtGiveUp_ = false;
}

// --- upkeep ------------------------------------------------------------------------------------

void InterfaceUnitLink::keepAliveTick() {
    if (portFailure_) {
        const std::string reason = *portFailure_;
        portFailure_.reset();
        portFailed(reason);
    }
    if (portTestWaiting_) {
        keepAliveWaiting_ = false;
        pollTicks_ = 0;
        answerTicks_ = 0;
        return;
    }
    // A device that went away is looked for on every tick (a failed open costs next to
    // nothing); back, it is polled at once, and its answer brings the link back.
    if (keptPort_ && !port_.isOpen() && !portSearchRunning_ && reopenKeptPort())
        pollTicks_ = kPollTicks - 1;
    if (++pollTicks_ >= kPollTicks) {
        pollTicks_ = 0;
        answerTicks_ = 0;
        Com1output(corvex::kPollCommand);
        keepAliveWaiting_ = true;
        corvexSwitcherState_.clear();
    }
    if (keepAliveWaiting_ && ++answerTicks_ >= kAnswerTicks) {
        loseContact();
        port_.flushInput();
        assembler_.clear();
        // The device may be another one now under the same name (a USB adapter that
        // re-enumerated): the port is opened on it afresh.
        if (keptPort_)
            reopenKeptPort();
    }
}

void InterfaceUnitLink::loseContact() {
    corvexPresent_ = false;
    switcherOn_ = false;
    corvexRS232Connected_ = false;
    keepAliveWaiting_ = false;
    pollTicks_ = 0;
    answerTicks_ = 0;
    corvexSwitcherState_.clear();
    // Logged once per loss, however long the silence lasts.
    if (!corvexContactLost_)
        ports_.log.UpdateEventLog("X", "CORVEX", "No contact with Corvex", "",
                                  "Ombrix lost RS232 comport contact with the Corvex");
    corvexContactLost_ = true;
}

void InterfaceUnitLink::portFailed(const std::string& reason) {
    // A port of the search or of a port test that fails only ends its own slot; a failure that
    // a port opened since has overtaken is over.
    if (!keptPort_ || portSearchRunning_ || portTestWaiting_ || port_.isOpen())
        return;
    assembler_.clear();
    if (!corvexContactLost_)
        ports_.log.UpdateEventLog("X", "CORVEX", "Corvex port went away", "",
                                  "The Corvex com port " + std::to_string(*keptPort_) +
                                      " failed (" + reason + "); it is opened again");
    loseContact();
    reopenKeptPort();
}

bool InterfaceUnitLink::reopenKeptPort() {
    if (!keptPort_)
        return false;
    return openOn(*keptPort_);
}

LinkStatus InterfaceUnitLink::linkStatus() const {
    LinkStatus s;
    s.usb = corvexUSBConnected_ ? "Corvex USB connected" : "Corvex USB disconnected";
    s.usbColour = corvexUSBConnected_ ? linkcolour::kAqua : linkcolour::kRed;
    s.rs232 =
        corvexRS232Connected_ ? "Corvex RS232 port connected" : "Corvex RS232 port disconnected";
    s.rs232Colour = corvexRS232Connected_ ? linkcolour::kAqua : linkcolour::kRed;
    s.connected = corvexUSBConnected_ && corvexRS232Connected_;
    return s;
}

void InterfaceUnitLink::statusTick() {
    // The status follows the two connections alone: its texts are made only when one changed.
    if (shownStatus_ && (shownStatus_->usbColour == linkcolour::kAqua) == corvexUSBConnected_ &&
        (shownStatus_->rs232Colour == linkcolour::kAqua) == corvexRS232Connected_)
        return;
    const LinkStatus s = linkStatus();
    if (shownStatus_ != s) {
        shownStatus_ = s;
        view_->showLinkStatus(s);
    }
}

void InterfaceUnitLink::portLabelsTick() {
    const std::pair<bool, bool> open{port_.isOpen(), ports_.secondPort.isOpen()};
    if (shownPortLabels_ != open) {
        shownPortLabels_ = open;
        view_->showPortLabels(open.first, open.second);
    }
}

// --- operator controls -------------------------------------------------------------------------

void InterfaceUnitLink::searchAgain() {
    if (settings_.identitySearch)
        startIdentitySearch();
    else
        startPortSearch();
}

void InterfaceUnitLink::findComPortStart() {
    if (!settings_.identitySearch) {
        startPortSearch();
        return;
    }
    // With the identity search a port search starts only when no port is saved.
    if (savedPortLine())
        return;
    ports_.startUp.add("Auto-find: could not find com port");
    portSearchRunning_ = false;
    portTestWaiting_ = false;
    corvexRS232Connected_ = false;
    corvexPresent_ = true;
    setStatusText("No Corvex com port set!");
    view_->showSearchPanel(false);
    ports_.sound.SetupForLocalSoundCards();
    dialogs_.message(linkTexts::kSetPortByHand);
    startIdentitySearch();
}

void InterfaceUnitLink::retestRs232() {
    view_->showRs232Testing();
    corvexRS232Connected_ = false;
    skipSoundSetup_ = true;
    // With the identity search a saved port would leave the search undone and the connection
    // shown lost while the unit answers: the test asks the unit again instead.
    if (settings_.identitySearch)
        startIdentitySearch();
    else
        startPortSearch();
}

void InterfaceUnitLink::retestUsb() {
    view_->showUsbTesting();
    corvexUSBConnected_ = false;
    // The codecs are counted again a second later, when a re-plugged unit is listed.
    timers_.singleShot(1000, [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired())
            CorvexUSBPresent();
    });
}

void InterfaceUnitLink::toggleClassicComport() {
    // The marker decides, not the box.
    const fs::path file = places_.setupFolder / kClassicFile;
    std::error_code ec;
    InterfaceUnitSettings s = settings_;
    if (fs::exists(file, ec)) {
        fs::remove(file, ec);
        s.classicComport = false;
        applySettings(s);
        view_->showClassicComport(false);
        dialogs_.message(linkTexts::kClassicOff);
    } else {
        platform::writeTextLines(file, {"Classic comport enabled"});
        s.classicComport = true;
        applySettings(s);
        view_->showClassicComport(true);
        dialogs_.message(linkTexts::kClassicOn);
    }
}

std::string InterfaceUnitLink::portIndicatorText() const {
    return std::string(port_.isOpen() ? "Com open: " : "Com closed, ") +
           "Com number: " + std::to_string(comNumber_) + ", Baud: " + std::to_string(corvex::kBaud);
}

void InterfaceUnitLink::clearTrafficLists() {
    traffic_.clear();
    decoded_.clear();
    unshownTraffic_.clear();
    unshownDecoded_.clear();
    view_->trafficCleared();
}

bool InterfaceUnitLink::sendFromTerminal(const std::string& text) {
    const bool ok = port_.write(text);
    addTraffic("OUT >>> " + text);
    if (!ok)
        dialogs_.message(linkTexts::kComError);
    return ok;
}

void InterfaceUnitLink::setComPortFromBox(const std::string& text) {
    const std::string number = platform::trim(text);
    const auto n = platform::parseWholeNumber(number);
    std::error_code ec;
    if (!n || *n < 1 || !fs::exists(registry_.serialPortDevice(*n), ec)) {
        dialogs_.message(std::string(linkTexts::kPortNotAvailable) + "\n\r\n\rCOM" + number +
                         " names no serial device on this PC.");
        return;
    }
    const bool wasOpen = port_.isOpen();
    const int old = comNumber_;
    if (!openOn(*n)) {
        dialogs_.message(linkTexts::kPortNotAvailable);
        // The unit stays reachable on the port it had.
        if (wasOpen)
            openOn(old);
        else
            comNumber_ = old;
        return;
    }
    keptPort_ = *n;
    view_->showComNumber(std::to_string(*n));
    if (!platform::writeTextLines(places_.setupFolder / kSavedPortFile, {std::to_string(*n)})) {
        dialogs_.message("Error: could not save com port number to file");
        return;
    }
    dialogs_.message("MESSAGE\n\r\n\rThe Corvex comport has been saved as number " +
                     std::to_string(*n) + " !" + "\n\r" +
                     "Please close and then reopen this software to complete" + "\n\r" +
                     "the changes." + "\n\r\n\r");
}

void InterfaceUnitLink::closeSerialPorts() {
    // Nothing opens the port again after shutdown closed it.
    keptPort_.reset();
    port_.close();
    ports_.secondPort.close();
    ports_.nowPlayingPorts.closePorts();
}

std::optional<int> InterfaceUnitLink::openPort() const {
    if (!port_.isOpen())
        return std::nullopt;
    return comNumber_;
}

} // namespace kestrane::links
