/*
 * Ties the test tool together: TestDevices plays, records and meters on the chosen sound cards,
 * and CorvexTools holds the tool's parts and passes calls between them. The link's ticks come back
 * through methods such as runPcCheck and codecSearchStep, which hand them on to the PC check, the
 * codec search or the view. State such as linkUp is read through to the link rather than copied.
 * start() sets the HID part, the link and two timers going; close() halts the timers and the link
 * before it silences the sound.
 */
#include "utilities/corvextools/CorvexTools.h"

#include "common/SoundDeviceNames.h"
#include "common/TimeText.h"
#include "platform/PcProfile.h"

#include <algorithm>
#include <sstream>

namespace kestrane::corvextools {

// --- the test window's devices
// ---------------------------------------------------------------------

TestDevices::TestDevices(platform::audio::AudioSystem& audio, TestRecorder& recorder)
    : audio_(audio), recorder_(recorder), monitor_(audio), program_(audio, 1, 1),
      cue_(audio, 1, 2) {}

std::vector<std::string> TestDevices::playCards() const {
    return audio_.outputDevices();
}

std::vector<std::string> TestDevices::recordCards() const {
    auto names = audio_.inputDevices();
    // Cutting from the end leaves the remaining indices as the audio system numbers them: of 12
    // inputs, 0 to 9 stay and 10 and 11 are not offered.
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
    stop(TestPlayer::Program);
    stop(TestPlayer::Cue);
    stopInputs();
}

void TestDevices::stopInputs() {
    // A running recording is ended through the recorder before its input is stopped beneath it.
    // The input is stopped in either case.
    if (recorder_.recording())
        recorder_.Stoprecord();
    recorder_.input().stop();
    monitor_.stop();
}

// Changing the card ends playback: the output is closed before its device is switched, and nothing
// here starts it again, so play() has to follow.
bool TestDevices::setCard(TestPlayer which, int card) {
    stop(which);
    return chain(which).output().setDevice(card);
}

bool TestDevices::setProgramCard(int card) {
    return setCard(TestPlayer::Program, card);
}

bool TestDevices::setCueCard(int card) {
    return setCard(TestPlayer::Cue, card);
}

bool TestDevices::setRecorderCard(int card) {
    recorder_.input().stop();
    return recorder_.input().setDevice(card);
}

bool TestDevices::setMonitorCard(int card) {
    monitor_.stop();
    return monitor_.setDevice(card);
}

bool TestDevices::startMonitor() {
    return monitor_.start();
}

void TestDevices::stopMonitor() {
    monitor_.stop();
}

// The output is closed first, so the deck's file is not exchanged while the output is drawing from
// it, and started last, once the file is loaded and the mixer input is open. When the file cannot
// be opened, the player stays stopped and the earlier sound does not resume.
bool TestDevices::play(TestPlayer which, const std::string& file, std::string* error) {
    auto& c = chain(which);
    c.output().close();
    if (!c.deck(0).openNow(file, error))
        return false;
    c.mixer().openInput(0);
    return c.output().start(error);
}

void TestDevices::stop(TestPlayer which) {
    chain(which).output().close();
}

bool TestDevices::playing(TestPlayer which) const {
    return chain(which).output().running();
}

std::int64_t TestDevices::remainingMs(TestPlayer which) const {
    auto& deck = chain(which).deck(0);
    if (!deck.hasFile())
        return 0;
    // A position past the end counts as nothing left: length 5000 and position 5020 give 0, not
    // -20.
    return std::max<std::int64_t>(0, deck.lengthMs() - deck.positionMs());
}

// A player that is not running reads 0 without its mixer being asked, so the meter drops once
// playing ends.
int TestDevices::takePeak(TestPlayer which) {
    return playing(which) ? chain(which).mixer().takePeak() : 0;
}

int TestDevices::takeInputPeak() {
    return monitor_.recording() ? monitor_.takePeak() : 0;
}

// Empties both players' event queues without acting on them. The meter timer calls this on each
// tick, so events do not pile up; whether a player runs is asked of its output instead.
void TestDevices::dropEvents() {
    for (auto* c : {&program_, &cue_})
        c->pollEvents([](const platform::audio::AudioEvent&) {});
}

// --- the program
// -------------------------------------------------------------------------------------

CorvexTools::CorvexTools(Services services, Places places)
    : services_(services), settings_(readCorvexSettings(services.registry)),
      pcCheck_(services.pc, settings_.overrideCodes),
      link_(*this, services.registry, services.dialogs, services.clock, services.timers,
            {places.toolFolder, places.dataRoot}),
      tone_(services.audio, services.clock, services.timers, services.log),
      formatChooser_(services.dialogs), recorder_(services.audio, services.registry, formatChooser_,
                                                  services.clock, services.timers, services.log),
      devices_(services.audio, recorder_), codecs_(*this, devices_, tone_, services.dialogs),
      hid_(services.hid, services.dialogs, services.timers), mixerDialogs_(services.log),
      mixers_(services.mixer, services.audio.outputDevices(), mixerDialogs_, services.log),
      toolFolder_(places.toolFolder) {}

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
    // A repeating timer used once: it counts its ticks and, at kSwitchTicks, disables itself
    // before the test window is shown. The counter is reset above so that another start() waits
    // the full time again.
    switchTimer_ = services_.timers.createTimer("Corvex window switch", kSwitchTickMs, [this] {
        if (++switchTicks_ < kSwitchTicks)
            return;
        switchTimer_->setEnabled(false);
        view_->showTestWindow();
    });
    switchTimer_->setEnabled(true);
    meterTimer_ = services_.timers.createTimer("Corvex meters", kMeterTickMs, [this] {
        devices_.dropEvents();
        view_->showLevels(devices_.takePeak(TestPlayer::Program),
                          devices_.takePeak(TestPlayer::Cue), devices_.takeInputPeak());
    });
    meterTimer_->setEnabled(true);
}

void CorvexTools::reloadSoundCards() {
    codecs_.reloadCardLists();
    resetMixers();
}

bool CorvexTools::pulse(int selected) {
    // The card list is fetched anew for this check, so an index from an older, longer list is
    // refused. With three cards, 0 to 2 pass, while -1 and 3 return false without a tone.
    if (selected < 0 || selected >= static_cast<int>(devices_.playCards().size()))
        return false;
    return tone_.Sendpulse(selected, kPulseHz);
}

// False means either a cancelled dialog or a file that did not play; only the second is logged.
bool CorvexTools::playFile(TestPlayer which) {
    const auto file = services_.dialogs.chooseFile("Open", toolFolder_.string());
    if (!file)
        return false;
    std::string error;
    if (devices_.play(which, *file, &error))
        return true;
    services_.log << "Corvex-Tools: " << *file << " does not play: " << error << '\n';
    return false;
}

std::filesystem::path CorvexTools::recordTarget(const std::filesystem::path& chosen,
                                                const std::string& extension) {
    const std::string name = chosen.filename().string();
    // The name is cut at its first dot and the given extension added: "take.1.wav" with ".mp3"
    // becomes "take.mp3". A name without a dot is kept whole, because substr then runs to the end.
    return chosen.parent_path() / (name.substr(0, name.find('.')) + extension);
}

bool CorvexTools::recordFile() {
    const auto chosen = services_.dialogs.chooseSaveFile(
        "Save As", toolFolder_.string(),
        "Audio files (*.wav);;MPEG2 files (*.mp2);;MPEG3 files (*.mp3)");
    if (!chosen)
        return false;
    // The recorder's current format decides the extension, whatever file type was picked in the
    // dialog.
    return recorder_.StartRecord(recordTarget(*chosen, recorder_.extension()));
}

bool CorvexTools::changeRecordFormat() {
    if (!services_.dialogs.ask("The current record format is:     " + recorder_.formatText() +
                               "  !\n\rDo you want to change this format?"))
        return false;
    return recorder_.SetFormat();
}

std::string CorvexTools::playerTimeText(TestPlayer which) const {
    // Milliseconds become whole tenths of a second, the rest dropped: 83450 ms is passed on as
    // 834.
    return common::TenthsToRunTime(static_cast<std::int32_t>(devices_.remainingMs(which) / 100));
}

bool CorvexTools::openSoundManager() {
    // The command is split at white space, with no treatment of quotes: the first word is the
    // program, the others its arguments. An empty command and a failed start both end in the
    // message below.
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

// The timers are tested for null because they exist only after start(). The link closes before the
// tone and the devices stop, since its ticks drive the codec search, which works with both and
// could otherwise make sound again.
void CorvexTools::close() {
    if (switchTimer_)
        switchTimer_->setEnabled(false);
    if (meterTimer_)
        meterTimer_->setEnabled(false);
    link_.close();
    tone_.StopGenerator();
    devices_.stopAll();
}

void CorvexTools::queryCueCodec() {
    // The cue index is forgotten before the query goes out, so an earlier result cannot pass for
    // the answer to this one.
    hid_.forgetCueIndex();
    view_->showHidStatus("HID: testing");
    link_.writeUnlogged("!MU!");
}

// Sends the same query but leaves the cue index and the HID label alone, and tells the user when
// the port did not take it.
bool CorvexTools::sendCueCodecQuery() {
    if (link_.writeUnlogged("!MU!"))
        return true;
    services_.dialogs.message("COM port error");
    return false;
}

void CorvexTools::runPcCheck() {
    pcReport_ = pcCheck_.GetBasicPC();
}

void CorvexTools::showPcData() {
    // The check runs again here, so the report shown is current and also replaces the one kept
    // from the first poll tick.
    pcReport_ = pcCheck_.GetBasicPC();
    services_.dialogs.message(pcReport_);
}

bool CorvexTools::pcBlocked() {
    return pcCheck_.blocked();
}

void CorvexTools::resetMixers() {
    // The cards as they are now; every destination and every wave line unmuted at full volume.
    mixers_.LoadSoundcardList(services_.audio.outputDevices());
    // The reset comes after the list is loaded, so that it works from the present cards.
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
    view_->showPlayerTimes(playerTimeText(TestPlayer::Program), playerTimeText(TestPlayer::Cue));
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

void CorvexTools::setCodecRecordLevels() {
    // Windows 6.x set the codecs' record level here; Linux counts as 6.2.
    if (platform::comparedWindowsVersion().major != 6)
        return;
    const auto cards = services_.mixer.cards();
    // The call sets the levels and returns the cards concerned; the loop only logs them. Inputs
    // beyond the tenth are not among the names passed, because recordCards() leaves them out.
    for (const int card :
         common::SetWindows7MixerVolume(services_.mixer, cards, devices_.recordCards()))
        services_.log << "Corvex-Tools: the record level of card " << card << " is set to "
                      << common::kCodecRecordLevel << " of 65535\n";
}

// The link keeps the panel's text, so the port search and the codec search report in one place.
void CorvexTools::showStartUpText(const std::string& text) {
    link_.setStartUpText(text);
}

void CorvexTools::closeStartUpPanel() {
    link_.closeStartUpPanel();
}

} // namespace kestrane::corvextools
