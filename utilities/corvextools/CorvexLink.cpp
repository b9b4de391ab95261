/*
 * Runs the serial link to the unit from timers: it finds the port, steps through a start-up
 * sequence, then polls the status and decodes the replies. pollTick() starts the search; an answer
 * lets searchTick() open the main port and start GetAllInfo2(), whose last step hands over to the
 * codec search. Replies are put together in received() and sorted by ProcessComportCommand(),
 * which also sends the next query of a status poll. statusChain_ keeps poll traffic out of the
 * port log, and sequenceBlocksPoll_ keeps polls from mixing with the start-up commands.
 */
#include "utilities/corvextools/CorvexLink.h"

#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cstdio>
#include <system_error>

namespace kestrane::corvextools {
namespace {

namespace corvex = common::corvex;

constexpr const char* kThreeBreaks = "\n\r\n\r\n\r";
constexpr const char* kTwoBreaks = "\n\r\n\r";
constexpr const char* kNotFound =
    "\n\r\n\rCorvex NOT found on Com port. \n\r\n\rTesting USB connection to Corvex Sound Cards";
constexpr const char* kBankNames[7] = {"Sat Logic 1", "Sat Logic 2", "Sat Logic 3", "Logic In 1",
                                       "Logic In 2",  "Logic In 3",  "Rec Logic"};

std::string comName(int number) {
    return "COM" + std::to_string(number);
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Two decimal figures at `at` as a number; nullopt when they are not figures.
std::optional<int> figuresAt(const std::string& text, std::size_t at) {
    // "PG=07" read at 3 has exactly the five characters needed and passes "07" on; "PG=7" is too
    // short and gives nullopt.
    if (text.size() < at + 2)
        return std::nullopt;
    return platform::parseWholeNumber(text.substr(at, 2));
}

} // namespace

CorvexLink::CorvexLink(LinkPartners& partners, platform::Registry& registry,
                       platform::Dialogs& dialogs, const platform::Clock& clock,
                       platform::TimerService& timers, Places places)
    : partners_(partners), registry_(registry), dialogs_(dialogs), clock_(clock), timers_(timers),
      places_(std::move(places)), port_(timers, "Corvex test port"),
      searchPort_(timers, "Corvex search port") {
    // Each source is labelled with its own number until Labels.txt replaces it.
    for (int i = 1; i <= 16; ++i)
        labels_.push_back(std::to_string(i));
    // The port handlers and timer callbacks below hold `this`, so the object has to stay at one
    // address while they exist.
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
    searchPort_.setDataHandler([this](std::string_view bytes) { searchReceived(bytes); });
    timer1_ = timers_.createTimer("Corvex status poll", kPollMs, [this] { pollTick(); });
    timer2_ = timers_.createTimer("Corvex start-up steps", kStepMs, [this] { stepTick(); });
    timer3_ = timers_.createTimer("Corvex logic-out test", kStepMs, [this] { testTick(); });
    timer4_ = timers_.createTimer("Corvex port search", kStepMs, [this] { searchTick(); });
}

CorvexLink::~CorvexLink() = default;

// Replays the stored state, so a window that attaches late shows the same logs, texts and
// switchers as one that was there from the start.
void CorvexLink::attachView(LinkView& view) {
    view_ = &view;
    view_->showSourceLabels(labels_, false);
    view_->showPortLog(portLog_);
    view_->showEventLog(eventLog_);
    view_->showStartUpText(startUpText_);
    view_->showTestSeconds(testSecondsText_);
    for (int s = 0; s < 3; ++s)
        view_->showSwitcher(static_cast<Switcher>(s), switchers_[static_cast<std::size_t>(s)]);
}

void CorvexLink::open() {
    eventLog_ = {"Logic Event Log:"};
    view_->showEventLog(eventLog_);
    const std::filesystem::path labelsFile = places_.toolFolder / "Labels.txt";
    std::error_code ec;
    if (std::filesystem::is_regular_file(labelsFile, ec)) {
        if (auto lines = platform::readTextLines(labelsFile)) {
            // A shorter file replaces only the first labels: with five lines, sources 6 to 16 keep
            // what they had. Lines beyond the labels are ignored.
            for (std::size_t i = 0; i < labels_.size() && i < lines->size(); ++i)
                labels_[i] = (*lines)[i];
            view_->showSourceLabels(labels_, true);
        }
    } else {
        view_->showSourceLabels(labels_, false);
    }
    // The ports that open now are the ones the search may try.
    openable_.clear();
    // Each port is opened and closed again at once, which leaves openable_ as an ascending list of
    // port numbers. The search works with indexes into this list, and a port that is busy now is
    // not tried until open() runs again.
    for (int n = 1; n <= kHighestPort; ++n) {
        if (port_.open(registry_.serialPortDevice(n), corvex::kBaud))
            openable_.push_back(n);
        port_.close();
    }
    // The search timer is not among these; startPortSearch() enables it when it is needed.
    timer1_->setEnabled(true);
    timer2_->setEnabled(true);
    timer3_->setEnabled(true);
}

void CorvexLink::close() {
    port_.close();
    searchPort_.close();
    timer1_->setEnabled(false);
    timer2_->setEnabled(false);
    timer3_->setEnabled(false);
    timer4_->setEnabled(false);
}

// --- sending -----------------------------------------------------------------------------------

void CorvexLink::Comout(const std::string& command) {
    port_.write(command); // a unit that does not take it simply does not answer
    // pollTick() sets statusChain_ before its command and an "RS=" reply clears it. Whatever is
    // sent in between stays out of the log, or every poll would fill it.
    if (logging_ && !statusChain_)
        logPort("OUT >>>" + command);
}

void CorvexLink::sendFromLog(const std::string& text) {
    // Switched on before sending, so that the command itself can appear in the log.
    logging_ = true;
    Comout(text);
}

void CorvexLink::clearPortLog() {
    portLog_.clear();
    view_->showPortLog(portLog_);
}

bool CorvexLink::writeUnlogged(const std::string& command) {
    return port_.write(command);
}

void CorvexLink::logPort(const std::string& line) {
    portLog_.push_back(line);
    view_->showPortLog(portLog_);
}

// --- receiving ---------------------------------------------------------------------------------

void CorvexLink::received(std::string_view bytes) {
    for (const std::string& reply : assembler_.feed(bytes)) {
        // Checked before the reply is handled: "RS=" clears statusChain_, so in the other order
        // the last reply of a poll would be logged.
        if (logging_ && !statusChain_)
            logPort("IN  <<< " + reply);
        ProcessComportCommand(reply);
    }
    if (const std::size_t lost = assembler_.takeDiscarded(); lost > 0)
        logPort("Receive buffer full: " + std::to_string(lost) +
                " bytes without a line end dropped");
}

// During a poll each reply triggers the next query: "PG=" or "G=" sends "!QU ?!", "QU=" sends the
// record query, and "RS=" ends the chain. A Program or Cue reply without two figures sends nothing
// further, and the next poll starts the chain again.
void CorvexLink::ProcessComportCommand(const std::string& reply) {
    auto program = [&](std::size_t valueAt) {
        const auto state = figuresAt(reply, valueAt);
        if (!state)
            return;
        switchers_[0] = *state;
        view_->showSwitcher(Switcher::Program, *state);
        if (statusChain_)
            Comout("!QU ?!");
    };
    if (startsWith(reply, "PG=")) {
        program(3);
    } else if (startsWith(reply, "G=")) {
        view_->showIndicator();
        program(2);
    } else if (startsWith(reply, "QU=")) {
        const auto state = figuresAt(reply, 3);
        if (!state)
            return;
        switchers_[1] = *state;
        view_->showSwitcher(Switcher::Cue, *state);
        if (statusChain_)
            Comout(corvex::kRecordQuery);
    } else if (startsWith(reply, "RS=")) {
        // Cleared before the figures are read, so an unreadable record state ends the chain too.
        statusChain_ = false;
        const auto state = figuresAt(reply, 3);
        if (!state)
            return;
        switchers_[2] = *state;
        view_->showSwitcher(Switcher::Record, *state);
    } else if (startsWith(reply, "CL=")) {
        DecodeClosures(reply.substr(3, 3));
    } else if (startsWith(reply, "SL=")) {
        // Only 'A' and 'B' change the state; a missing or different character keeps the last one.
        const char v = reply.size() > 3 ? reply[3] : ' ';
        if (v == 'A')
            silenceSensor_ = true;
        else if (v == 'B')
            silenceSensor_ = false;
    } else if (startsWith(reply, "ID=")) {
        // A box raised from the port: the dialogs never stack two of the same text.
        if (reply.find("PG=") == std::string::npos)
            dialogs_.notify("CORVEX ID = " + reply.substr(3));
    } else if (startsWith(reply, "SN=")) {
        view_->showSerialNumber("Ser #: " + reply.substr(3, 8));
    } else if (startsWith(reply, "CI=")) {
        view_->showCallLetters("Call: " + reply.substr(3, 8));
    } else if (startsWith(reply, "CN=")) {
        std::string name = reply.substr(3, 32);
        // The name ends at the first '['; without one, all of the up to 32 characters are kept.
        name = platform::trim(name.substr(0, name.find('[')));
        view_->showCustomerName("Name: " + (name.empty() ? std::string("none assigned") : name));
    } else if (startsWith(reply, "ER=")) {
        if (reply.substr(3, 2) == "02")
            dialogs_.notify("EEPROM invalid");
    }
}

std::string CorvexLink::timeColumn() const {
    char buf[64];
    // Left-aligned in 13 places so that the log columns line up: a time of 10 characters gets
    // three spaces after it.
    std::snprintf(buf, sizeof buf, "%-13s", common::pcLongTime(clock_.localTime()).c_str());
    return buf;
}

void CorvexLink::logEvent(const std::string& line) {
    eventLog_.push_back(line);
    view_->showEventLog(eventLog_);
}

// Takes one bank figure and two hexadecimal figures, and fills a short reply with zeros on the
// right: "4" becomes "400", an empty one "000". Bank 0, also used when the first character is no
// figure, names no bank, so it logs nothing and lights no lamp.
void CorvexLink::DecodeClosures(const std::string& bankAndBits) {
    const std::string text =
        bankAndBits + std::string(3 - std::min<std::size_t>(3, bankAndBits.size()), '0');
    const int bank = text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
    // Pins 8 down to 1; a figure that is no upper-case hexadecimal figure counts as all zero.
    const std::string bits = corvex::HextoBinary(text[1]) + corvex::HextoBinary(text[2]);
    int pin = 0;
    // The string runs from pin 8 to pin 1, so pin p is at 8 - p, and the lowest closed pin wins.
    // "406" gives 00000110: pin 1 at index 7 is 0, pin 2 at index 6 is 1, so the log shows "Logic
    // In 1", pin 2.
    for (int p = 1; p <= 8 && pin == 0; ++p)
        if (bits[static_cast<std::size_t>(8 - p)] == '1')
            pin = p;
    if (pin > 0 && bank >= 1 && bank <= 7)
        logEvent(timeColumn() + ", < IN  < " + kBankNames[bank - 1] + ", Pin#" +
                 std::to_string(pin));
    // Only the latest closure shows, whichever bank it came from.
    if (text.substr(1, 2) != "00" && pin > 0 && bank >= 1 && bank <= 7)
        lit_ = Lamp{bank, pin};
    else
        lit_.reset();
    view_->showLamps(lit_);
    // Any closure reply, even one with no pin closed, lets the next requested pulse through before
    // the timeout in pollTick().
    pulseBusy_ = false;
}

// --- switchers and logic -------------------------------------------------------------------------

void CorvexLink::selectSource(Switcher which, const std::string& caption) {
    // The command carries two figures: "Off" becomes "00" and "7" becomes "07", so Cue source 7
    // sends "!QU 07!".
    std::string figures = caption == "Off" ? "00" : caption;
    if (figures.size() == 1)
        figures = "0" + figures;
    // Indexed by the value of Switcher, so the order must stay Program, Cue, Record, as in
    // switchers_.
    static constexpr const char* kVerbs[3] = {"!PG ", "!QU ", "!RS "};
    Comout(kVerbs[static_cast<int>(which)] + figures + "!");
}

void CorvexLink::PulseOutputLogic(int pin) {
    if (pin < 1 || pin > 8)
        return;
    // One bit per pin: pin 1 is 1, pin 3 is 4, pin 8 is 128. Pulses go straight to the port and
    // are logged whatever the log setting or a running poll says.
    const std::string on = corvex::outputCommand(1u << (pin - 1));
    port_.write(on);
    logPort("OUT >>> " + on);
    // The reset can come due after this object is gone; the weak pointer is tested before any
    // member is touched.
    std::weak_ptr<int> alive = alive_;
    timers_.singleShot(kPulseResetMs, [this, alive] {
        if (alive.expired())
            return;
        const std::string off = corvex::outputCommand(0);
        port_.write(off);
        logPort("OUT >>> " + off);
    });
}

// A request that comes while another is pending is dropped, not queued. pulseBusy_ is released by
// a closure reply or by the third poll tick, whichever comes first.
void CorvexLink::pulseOnRequest(int pin) {
    if (pulseBusy_)
        return;
    pulseBusy_ = true;
    pulseBusyTicks_ = 0;
    logEvent(timeColumn() + ", > OUT > Logic Out,  Pin#" + std::to_string(pin));
    PulseOutputLogic(pin);
}

void CorvexLink::startOutputTest() {
    outputTest_ = true;
    // The count starts from zero, so the first pulse comes after a full period and not at once.
    testTicks_ = 0;
}

void CorvexLink::stopOutputTest() {
    outputTest_ = false;
    testPin_ = 0;
    view_->showOutputPin(0);
}

void CorvexLink::clearEventLog() {
    eventLog_.clear();
    view_->showEventLog(eventLog_);
}

void CorvexLink::testTick() {
    if (outputTest_) {
        // Read on every tick, so a new time takes effect during the test. Ten ticks make a second:
        // "3" gives 30. "0" gives a period of 0 and so a pulse on each tick; text that is no
        // number, or a negative one, is replaced by "3".
        const auto seconds = platform::parseWholeNumber(platform::trim(testSecondsText_));
        int period = 30;
        if (seconds && *seconds >= 0) {
            period = *seconds * 10;
        } else {
            testSecondsText_ = "3";
            view_->showTestSeconds(testSecondsText_);
        }
        if (++testTicks_ >= period) {
            testTicks_ = 0;
            // Walks through pins 1 to 8 and round again: 0 gives 1, 7 gives 8, and 8 gives 8 % 8 +
            // 1 = 1.
            testPin_ = testPin_ % 8 + 1;
            PulseOutputLogic(testPin_);
            view_->showOutputPin(testPin_);
            // A full log stops only the entries; the pulses go on and the hint takes the place of
            // the line.
            if (eventLog_.size() >= kEventLogLimit)
                view_->showHint("  LOG LIST BOX IS FULL !!!!!!!!!!!!!!!!!");
            else
                logEvent(timeColumn() + ", > OUT > Logic Out,  Pin#" + std::to_string(testPin_));
        }
    }
    // Outside the test condition, because the default-device check depends on this timer whether
    // or not a test runs.
    partners_.defaultDeviceStep();
}

// --- the status poll and the start-up sequence
// -----------------------------------------------------

void CorvexLink::pollTick() {
    if (!pcChecked_) {
        // Set before the call, so a tick that arrives while the check is still running does not
        // start a second one.
        pcChecked_ = true;
        partners_.runPcCheck();
    }
    // Comes before the tick count, so on a blocked PC the port search waits until the block is
    // lifted.
    if (partners_.pcBlocked())
        return;
    ++pollTicks_;
    // Tested for equality so that the search starts on this one tick only; later searches come
    // from the retest methods.
    if (pollTicks_ == 2) {
        openStartUpPanel();
        setStartUpText(std::string(kThreeBreaks) + "Looking for Corvex serial port");
        startPortSearch();
    }
    partners_.refreshEachSecond();
    view_->showSilenceSensor(silenceSensor_);
    if (linkUp_ && !sequenceBlocksPoll_ && !searching() && port_.isOpen()) {
        // Unread bytes and a half-received line are dropped first, so an old fragment cannot join
        // the first reply of the new poll.
        port_.flushInput();
        assembler_.clear();
        statusChain_ = true;
        Comout(corvex::kPollCommand);
    }
    // Frees the pulse on the third tick when no closure reply has done so; otherwise a silent unit
    // would block further requests.
    if (pulseBusy_ && ++pulseBusyTicks_ >= 3) {
        pulseBusy_ = false;
        pulseBusyTicks_ = 0;
    }
}

void CorvexLink::stepTick() {
    if (sequenceCall_ > 0)
        GetAllInfo2(false);
    partners_.codecSearchStep();
}

// Call 1 is the start, and each step tick adds one. Apart from call 1 only multiples of five act,
// which spaces the commands out: call 5 switches on logic bank 1, call 15 bank 3 and call 35 bank
// 7. Multiples without a branch of their own, such as 55 or 70, just let time pass.
void CorvexLink::GetAllInfo2(bool start) {
    if (start) {
        sequenceCall_ = 1;
        sequenceBlocksPoll_ = true;
    } else {
        ++sequenceCall_;
    }
    const int call = sequenceCall_;
    auto step = [&](const std::string& command, const std::string& text) {
        if (!command.empty())
            Comout(command);
        setStartUpText(std::string(kThreeBreaks) + text);
    };
    if (call == 1) {
        step(corvex::kSilenceReports, "Turning Silence Sensor on");
    } else if (call % 5 != 0) {
        return;
    } else if (call <= 35) {
        const std::string bank = std::to_string(call / 5);
        step("!SR " + bank + "+!", "Turning Logic " + bank + " on");
    } else if (call == 40) {
        step("!SN ?!", "Getting Serial number");
    } else if (call == 45) {
        step("!Cl ?!", "Getting Call letters");
    } else if (call == 50) {
        step("!CN ?!", "Getting Customer name");
    } else if (call == 60) {
        step("!MU +!", "Getting HID status");
    } else if (call == 80) {
        // No command goes out here: lifting the block lets the next poll tick fetch the switcher
        // states.
        sequenceBlocksPoll_ = false;
        step("", "Getting Switcher status");
    } else if (call >= kSequenceEnd) {
        sequenceCall_ = 0;
        sequenceBlocksPoll_ = false;
        partners_.startCodecSearch();
    }
}

// --- the port search by identity -----------------------------------------------------------------

std::filesystem::path CorvexLink::savedPortFile() const {
    return places_.dataRoot / "KestraneSetup" / "CorvexComport.txt";
}

// Tries the saved port first if it is among the openable ones, otherwise all of them from the
// first. A missing, empty or unreadable file leaves savedNumber_ at -1, which matches no port.
// Clearing linkUp_ holds back the status poll during the search.
void CorvexLink::startPortSearch() {
    partners_.resetMixers();
    savedNumber_ = -1;
    const std::filesystem::path saved = savedPortFile();
    std::error_code ec;
    if (std::filesystem::exists(saved, ec)) {
        const auto lines = platform::readTextLines(saved).value_or(std::vector<std::string>{});
        // The file's lines replace the port log shown so far.
        portLog_ = lines;
        view_->showPortLog(portLog_);
        if (!lines.empty())
            savedNumber_ = platform::parseWholeNumber(platform::trim(lines[0])).value_or(-1);
    }
    std::optional<std::size_t> savedIndex;
    for (std::size_t i = 0; i < openable_.size(); ++i)
        if (openable_[i] == savedNumber_)
            savedIndex = i;
    foundNumber_ = -1;
    searchIndex_ = 0;
    searchTries_ = 0;
    searchPort_.close();
    linkUp_ = false;
    searchMode_ = savedIndex ? SearchMode::Saved : SearchMode::Testing;
    timer4_->setEnabled(true);
    // tryPort() indexes openable_, so an empty list has to end here; searchNotFound() also
    // switches the timer off again.
    if (openable_.empty()) {
        searchNotFound();
        return;
    }
    // A port that does not open does not end the search: the timer keeps running, and searchTick()
    // moves on once the tries are used up.
    if (!tryPort(savedIndex.value_or(0)))
        setStartUpText(std::string(kThreeBreaks) + "ERROR: starting to look for comport!");
}

bool CorvexLink::tryPort(std::size_t index) {
    // `index` must lie within openable_. It is stored before the port is opened, so a failed
    // attempt still counts as the current position.
    searchIndex_ = index;
    searchTries_ = 0;
    const int number = openable_[index];
    std::string error;
    if (!searchPort_.open(registry_.serialPortDevice(number), corvex::kBaud, &error)) {
        setStartUpText(std::string(kThreeBreaks) + "Error looking for " + comName(number));
        return false;
    }
    searchPort_.write(corvex::kIdentify);
    setStartUpText(std::string(kThreeBreaks) +
                   (searchMode_ == SearchMode::Saved ? "Saved: " : "Testing: ") + comName(number));
    return true;
}

void CorvexLink::searchReceived(std::string_view bytes) {
    if (searchMode_ != SearchMode::Saved && searchMode_ != SearchMode::Testing)
        return;
    const std::string text = platform::trim(bytes);
    // An echo of the command itself is no answer.
    if (text.empty() || text.front() == '!')
        return;
    // The first answer settles the search, and the mode change makes later bytes ignored. The port
    // stays open here; searchTick() closes it outside the port's own data callback.
    foundNumber_ = openable_[searchIndex_];
    searchMode_ = SearchMode::Found;
    linkUp_ = true;
    setStartUpText(std::string(kThreeBreaks) + "Found on: " + comName(foundNumber_));
}

void CorvexLink::searchTick() {
    if (searchMode_ == SearchMode::Found) {
        // Must come before port_ opens, since both would use the same device.
        searchPort_.close();
        searchMode_ = SearchMode::Idle;
        timer4_->setEnabled(false);
        if (!port_.open(registry_.serialPortDevice(foundNumber_), corvex::kBaud)) {
            // searchReceived() had already declared the link up, so this is taken back or the
            // report would call the connection good.
            linkUp_ = false;
            setStartUpText(std::string(kThreeBreaks) + "Error opening apd comport!");
            return;
        }
        assembler_.clear();
        view_->showPortLabel("Com port= " + std::to_string(foundNumber_));
        GetAllInfo2(true);
        return;
    }
    if (searchMode_ == SearchMode::Idle)
        return;
    ++searchTries_;
    const std::string mode = searchMode_ == SearchMode::Saved ? "Saved: " : "Testing: ";
    setStartUpText(std::string(kThreeBreaks) + mode + comName(openable_[searchIndex_]) + " (" +
                   std::to_string(searchTries_) + ")");
    // The port is given up on the tick after kTriesPerPort, as the count is raised before this
    // test.
    if (searchTries_ <= kTriesPerPort)
        return;
    if (searchMode_ == SearchMode::Saved) {
        // The saved port did not answer: it is forgotten and every port is tried.
        std::error_code ec;
        std::filesystem::remove(savedPortFile(), ec);
        // Set before tryPort(), which takes its "Saved" or "Testing" text from the mode. The scan
        // starts at the first port and can meet the saved one again.
        searchMode_ = SearchMode::Testing;
        tryPort(0);
        return;
    }
    // A port that fails to open is passed over like one that does not answer.
    while (searchIndex_ + 1 < openable_.size()) {
        // tryPort() advances searchIndex_ even when it fails, which is what brings this loop to an
        // end.
        if (tryPort(searchIndex_ + 1))
            return;
    }
    searchNotFound();
}

void CorvexLink::searchNotFound() {
    searchPort_.close();
    searchMode_ = SearchMode::Idle;
    timer4_->setEnabled(false);
    view_->showPortLabel("Port not found");
    setStartUpText(std::string(kThreeBreaks) + "Could not find Corvex!" + kNotFound);
    // The start-up sequence is not reached without a port, so the USB check is requested from
    // here.
    partners_.testUsbCodecs();
}

void CorvexLink::retestPort() {
    // The search opens the same devices through its own port object, so the main port has to
    // release its device first.
    port_.close();
    startPortSearch();
}

void CorvexLink::retestPortAudibly() {
    testToneHz_ =
        dialogs_.ask("Would you like the test to be audible at 1000 hertz?") ? 1000 : 15000;
    openStartUpPanel();
    port_.close();
    startPortSearch();
}

void CorvexLink::setStartUpText(const std::string& text) {
    startUpText_ = text;
    view_->showStartUpText(startUpText_);
}

void CorvexLink::openStartUpPanel() {
    view_->showStartUpPanel(true);
}

void CorvexLink::closeStartUpPanel() {
    view_->showStartUpPanel(false);
}

bool CorvexLink::saveSourceLabels() {
    std::vector<std::string> lines = labels_;
    // Works on a copy, so the file always gets sixteen lines while labels_ keeps its own size.
    lines.resize(16);
    std::string error;
    // Replaced whole: a failed write leaves the old labels in place.
    if (!platform::writeTextLines(places_.toolFolder / "Labels.txt", lines, &error)) {
        view_->showHint("  Labels not saved: " + error);
        return false;
    }
    view_->showSourceLabels(labels_, true);
    return true;
}

} // namespace kestrane::corvextools
