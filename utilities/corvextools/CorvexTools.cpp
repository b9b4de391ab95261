#include "utilities/corvextools/CorvexTools.h"

#include <sstream>

namespace kestrane::corvextools {

// --- the test window's devices
// ---------------------------------------------------------------------

TestDevices::TestDevices(platform::audio::AudioSystem& audio) : audio_(audio), monitor_(audio) {}

std::vector<std::string> TestDevices::playCards() const {
    return audio_.outputDevices();
}

std::vector<std::string> TestDevices::recordCards() const {
    auto names = audio_.inputDevices();
    if (names.size() > 10)
        names.resize(10);
    return names;
}

int TestDevices::defaultPlayCard() const {
    return audio_.defaultOutputDevice();
}

int TestDevices::defaultRecordCard() const {
    return audio_.defaultInputDevice();
}

void TestDevices::stopAll() {
    monitor_.stop();
}

bool TestDevices::setProgramCard(int card) {
    if (card < 0 || card >= static_cast<int>(audio_.outputDevices().size()))
        return false;
    program_ = card;
    return true;
}

bool TestDevices::setCueCard(int card) {
    if (card < 0 || card >= static_cast<int>(audio_.outputDevices().size()))
        return false;
    cue_ = card;
    return true;
}

bool TestDevices::setRecordCard(int card) {
    monitor_.stop();
    return monitor_.setDevice(card);
}

bool TestDevices::startMonitor() {
    return monitor_.start();
}

void TestDevices::stopMonitor() {
    monitor_.stop();
}

// --- the program
// -------------------------------------------------------------------------------------

CorvexTools::CorvexTools(Services services, Places places)
    : services_(services), settings_(readCorvexSettings(services.registry)),
      pcCheck_(services.pc, settings_.overrideCodes),
      link_(*this, services.registry, services.dialogs, services.clock, services.timers,
            {places.toolFolder, places.dataRoot}),
      tone_(services.audio, services.clock, services.timers, services.log),
      devices_(services.audio), codecs_(*this, devices_, tone_, services.dialogs),
      hid_(services.hid, services.dialogs, services.timers), mixerDialogs_(services.log),
      mixers_(services.mixer, services.audio.outputDevices(), mixerDialogs_, services.log) {}

CorvexTools::~CorvexTools() = default;

namespace {

constexpr const char* kVersion = "Version 4.0.1";
constexpr const char* kRevision = "Rev Date: 7-28-2016";

} // namespace

std::string CorvexTools::testWindowCaption() {
    return std::string("  VELMORA CORVEX TOOLS (") + kVersion + ", " + kRevision + ")";
}

std::string CorvexTools::aboutText() {
    return std::string("Velmora Corvex Tools\n") + kVersion + "\n" + kRevision +
           "\n\nTests the Velmora Corvex interface unit: its serial link, switchers, logic "
           "inputs and outputs, USB codecs and HID reports.";
}

void CorvexTools::start() {
    hid_.start();
    link_.open();
    switchTicks_ = 0;
    switchTimer_ = services_.timers.createTimer("Corvex window switch", kSwitchTickMs, [this] {
        if (++switchTicks_ < kSwitchTicks)
            return;
        switchTimer_->setEnabled(false);
        view_->showTestWindow();
    });
    switchTimer_->setEnabled(true);
}

bool CorvexTools::openSoundManager() {
    std::istringstream words(settings_.soundManagerCommand);
    std::vector<std::string> parts;
    for (std::string w; words >> w;)
        parts.push_back(w);
    if (!parts.empty()) {
        const std::string program = parts.front();
        parts.erase(parts.begin());
        if (services_.launcher.startDetached(program, parts))
            return true;
    }
    services_.dialogs.message("The sound manager \"" + settings_.soundManagerCommand +
                              "\" could not be started.");
    return false;
}

void CorvexTools::close() {
    if (switchTimer_)
        switchTimer_->setEnabled(false);
    link_.close();
    tone_.StopGenerator();
    devices_.stopAll();
}

void CorvexTools::queryCueCodec() {
    hid_.forgetCueIndex();
    view_->showHidStatus("HID: testing");
    link_.writeUnlogged("!MU!");
}

void CorvexTools::runPcCheck() {
    pcReport_ = pcCheck_.GetBasicPC();
}

bool CorvexTools::pcBlocked() {
    return pcCheck_.blocked();
}

void CorvexTools::resetMixers() {
    // The cards as they are now; every destination and every wave line unmuted at full volume.
    mixers_.LoadSoundcardList(services_.audio.outputDevices());
    mixers_.ResetAudioMixers(0);
}

void CorvexTools::testUsbCodecs() {
    codecs_.TestForVelmoraSoundCards();
}

void CorvexTools::startCodecSearch() {
    codecs_.start();
}

void CorvexTools::codecSearchStep() {
    codecs_.step();
}

void CorvexTools::defaultDeviceStep() {
    codecs_.TestForDefaultSoundCardConflicts();
}

void CorvexTools::refreshEachSecond() {
    view_->showHidStatus(hid_.statusText());
}

bool CorvexTools::linkUp() const {
    return link_.linkUp();
}

bool CorvexTools::hearsAudio() const {
    return link_.hearsAudio();
}

int CorvexTools::testToneHz() const {
    return link_.testToneHz();
}

void CorvexTools::showStartUpText(const std::string& text) {
    link_.setStartUpText(text);
}

void CorvexTools::closeStartUpPanel() {
    link_.closeStartUpPanel();
}

} // namespace kestrane::corvextools
