/*
 * Works out which play devices are the Corvex unit's two codecs, tells cue from program by test
 * tones, and hands the device numbers to the engine, players and recorders. A search lists the
 * devices, then plays a tone on each codec in turn while mainClockTick watches the cue input. If
 * neither tone is heard, the silence-sense search plays the tones again and asks the unit whether
 * it hears them; failing that, the PC's own devices are used. These steps share the codec indexes,
 * the tone countdown and the silence-sense state, and they need mainClockTick to keep being
 * called.
 */
#include "main/shell/SoundCards.h"

#include "common/SoundDeviceNames.h"
#include "main/shell/GuardedStep.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace kestrane::shell {

namespace soundTexts {
// The closing line breaks keep this text apart from the record warning, which
// EnumeratePlayRecordSoundCards may append to it in the same notice.
const char* const kPlayDefaultIsCodec =
    "ERROR\n\r\n\rA Corvex Play sound card is assigned as the Windows default sound card !!!\n\r"
    "The Cue and Program play outputs may be reversed.\n\rAlso, Windows may play sounds out the "
    "Corvex Program output to Air.\n\rPlease use the Windows sound play control panel to deselect "
    "the Corvex codec.\n\r\n\r";
const char* const kRecordDefaultIsCodec =
    "ERROR\n\r\n\rA Corvex Record sound card is assigned as the Windows default sound card !!!\n\r"
    "The Cue and Program play outputs may be reversed.\n\rPlease use the Windows sound record "
    "control panel to deselect the Corvex codec.\n\r\n\r";
// Raised by silenceSenseTimer when the audio sensor has sent no report within one step's time.
const char* const kSerialLinkMissing =
    "ERROR: the USB connection from the PC to the Corvex is functional. \n\rHowever, the RS232 "
    "serial connection to the Corvex is NOT functional!\n\rThe Corvex codecs can not be "
    "identified so the local PC sound card will be used.\n\r\n\rClose Ombrix, turn the Corvex "
    "off and then on again, then reopen Ombrix.\n\r";
// Raised by silenceSenseTimer when the tones on both codecs have run their time and the unit heard
// neither.
const char* const kCodecsNotOperational =
    "ERROR: \n\r\n\r       The Velmora Corvex Codecs are listed by Windows but not "
    "operational.\n\r       Close Ombrix, turn the Corvex off and then on again, then reopen "
    "Ombrix.\n\r\n\r       The local PC sound card will be used until the Corvex codecs can be "
    "found.";
// Shown by SendGenPulse when the tone cannot be started on the wanted device.
const char* const kTrigger = "Trigger";
const char* const kAutoAssignQuestion =
    "Would you like to Auto-assign the Windows sound cards ? This will stop all audio playback !";
const char* const kLedSearch = "The system will search for Velmora Corvex sound cards.";
const char* const kChangeProgramQuestion =
    "Would you like to change the Program sound card\n\rto the sound card selected in the list "
    "below?";
const char* const kChangeCueQuestion =
    "Would you like to change the Cue sound card\n\rto the sound card selected in the list below?";
const char* const kSelectFromList = "Please select a sound card from the list below";
const char* const kSelectForPulse = "Please select a sound card in the Play Sound Card list";
const char* const kSetDefaultPlayQuestion =
    "Would you like to change the selected sound card to the Windows Default sound card?\n\rIf "
    "you do, Ombrix will make the change and then automatically shut down !!!";
const char* const kDefaultCannotBeCodec =
    "The Windows default sound card can not be set to a Corvex codec";
const char* const kRecordDefaultCannotBeCodec =
    "You can not select a Corvex sound card for the default record codec";
const char* const kSelectInList = "Please select a sound card in the list";
} // namespace soundTexts

namespace {

// The values "Playback" and "Record" under this key hold device names, not numbers, so they have
// to be looked up in the current device list.
const char* const kSoundMapper = "HKEY_CURRENT_USER\\Software\\Microsoft\\Multimedia\\Sound Mapper";
// Stands in for a missing registry value. Looked up as a device name it normally matches nothing,
// which sends defaultDevice on to the system's default.
const char* const kNotFound = "Not Found";
// A cue peak level that repeats unchanged for this many ticks reads 0 once: a stalled input
// must not count as a tone heard.
constexpr int kRepeatTicks = 10;
// Ticks the codec panel stays after a silence-sense find.
constexpr int kDonePanelTicks = 30;

// The index of the first name in `names` that matches `name` after trimming; -1 when none.
int indexOfName(const std::vector<std::string>& names, const std::string& name) {
    // Both sides are trimmed, so padding in the registry or in a device name does not matter. An
    // empty wanted name matches only a device whose own name is blank.
    const std::string wanted = platform::trim(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (platform::trim(names[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

// Program 4, cue 3 and record 2 give "PGM:4 CUE:3 REC:2"; -1 stands for no device.
std::string assignmentText(int program, int cue, int record) {
    return "PGM:" + std::to_string(program) + " CUE:" + std::to_string(cue) +
           " REC:" + std::to_string(record);
}

} // namespace

// The folder watched is the one that holds the ZarvikCurrentFolder option file; mainClockTick asks
// it for a change before it looks for the file itself.
SoundCards::SoundCards(Ports ports, AudioParameters& parameters,
                       platform::audio::TestSignalPath& testSignals, OptionStore& store,
                       platform::Registry& registry, platform::Dialogs& dialogs,
                       const platform::Clock& clock, platform::TimerService& timers)
    : ports_(ports), parameters_(parameters), signals_(testSignals), store_(store),
      registry_(registry), dialogs_(dialogs), clock_(clock), timers_(timers),
      developerFileFolder_(store.pathOf(OptionFile::ZarvikCurrentFolder).parent_path()) {
    readout_.cuePeak = "Cue peak detect max = 0";
}

// Timer steps still pending after this hold just a weak reference to alive_, so they find it
// expired and do not touch the destroyed object.
SoundCards::~SoundCards() {
    // The test tone and its recorder go with the search.
    guarded([&] { signals_.closePlayer(); });
    guarded([&] { signals_.closeRecorder(); });
}

// Every device, registry, port and file step is guarded on its own: a failing step is skipped
// and the search goes on.

template <typename F> void SoundCards::later(int ms, F&& f) {
    // The generation is taken when the step is scheduled, not when it runs. A step scheduled in
    // generation 3 is dropped once SetupSoundCards has moved the counter to 4, so two searches
    // cannot mix their steps.
    timers_.singleShot(ms, [this, alive = std::weak_ptr<int>(alive_),
                            generation = searchGeneration_, step = std::forward<F>(f)]() mutable {
        if (!alive.expired() && generation == searchGeneration_)
            step();
    });
}

void SoundCards::setStatus(const std::string& text) {
    if (readout_.status == text)
        return;
    readout_.status = text;
    changed();
}

void SoundCards::setCodecStatus(const std::string& text) {
    // silenceSenseTimer sets the same text on each tick while a codec is tested; without this test
    // the view would be told of a change every time.
    if (readout_.codecStatus == text)
        return;
    readout_.codecStatus = text;
    changed();
}

// AssignDeviceIDs ends here as well, so the port hears of a finished set-up again after each later
// assignment, not just at start-up.
void SoundCards::finishStartUp() {
    guarded([&] { ports_.end.soundSetUpFinished(); });
}

// --- the device lists ------------------------------------------------------------------------

std::vector<std::string> SoundCards::GetPlaySoundCardNamesAsStringList() const {
    // A device's number is its position in this list. The list is taken afresh on each call, so a
    // number kept from an earlier call can point elsewhere once a device has come or gone.
    return signals_.system().outputDevices();
}

std::vector<std::string> SoundCards::GetRecordSoundCardNamesAsStringList() const {
    auto names = signals_.system().inputDevices();
    // Record devices past the first kRecordDevices are dropped here, so they can neither be paired
    // with a codec nor picked as the default.
    if (names.size() > static_cast<std::size_t>(kRecordDevices))
        names.resize(static_cast<std::size_t>(kRecordDevices));
    return names;
}

std::string SoundCards::shortNameOfPlayDevice(int device) const {
    const auto names = GetPlaySoundCardNamesAsStringList();
    // A device of -1, meaning none, ends here too and gives an empty name.
    if (device < 0 || device >= static_cast<int>(names.size()))
        return {};
    // A device whose name carries no card in parentheses ("default", a sound server's, the
    // file output's) is named whole: the panel would otherwise show the device it uses as
    // none.
    const std::string& name = names[static_cast<std::size_t>(device)];
    const std::string shortName = common::GetSoundcardName(name);
    return shortName.empty() ? platform::trim(name) : shortName;
}

// Picks the device named in the registry, else the system's default, else the first one; -1 just
// for an empty list. With three devices, a name matching the second gives 1; with no match, a
// system default of 2 gives 2 and one of 5 gives 0.
int SoundCards::defaultDevice(const std::vector<std::string>& names, const std::string& named,
                              int systemDefault) {
    if (names.empty())
        return -1;
    if (const int i = indexOfName(names, named); i >= 0)
        return i;
    // The range test matters for record devices: their list is cut short, so the system's default
    // input can lie past its end.
    return systemDefault >= 0 && systemDefault < static_cast<int>(names.size()) ? systemDefault : 0;
}

int SoundCards::defaultPlayDevice() const {
    return defaultDevice(GetPlaySoundCardNamesAsStringList(),
                         registry_.readString(kSoundMapper, "Playback").value_or(""),
                         signals_.system().defaultOutputDevice());
}

std::string SoundCards::defaultPlayName() {
    // The list is taken once, so the index found and the name returned belong to the same state of
    // the system.
    const auto names = GetPlaySoundCardNamesAsStringList();
    const int d = defaultDevice(names, GetDefaultPlaySoundCard(false),
                                signals_.system().defaultOutputDevice());
    return d >= 0 ? names[static_cast<std::size_t>(d)] : std::string(kNotFound);
}

std::string SoundCards::defaultRecordName() {
    const auto names = GetRecordSoundCardNamesAsStringList();
    const int d = defaultDevice(names, GetDefaultRecordSoundCard(false),
                                signals_.system().defaultInputDevice());
    return d >= 0 ? names[static_cast<std::size_t>(d)] : std::string(kNotFound);
}

// Finds the codecs by their short names and pairs each with the first record device that
// soundCardsPair accepts. With codecs at play positions 1 and 2, paired with record positions 1
// and 2, the log reads "P1:1 P2:2 R1:1 R2:2". The result is true as soon as one codec is found; a
// codec without a partner keeps -1 as its record index.
bool SoundCards::EnumeratePlayRecordSoundCards() {
    soundCardIndex1_ = soundCardIndex2_ = recordCardIndex1_ = recordCardIndex2_ = -1;
    const auto play = GetPlaySoundCardNamesAsStringList();
    const auto record = GetRecordSoundCardNamesAsStringList();
    readout_.playList = play;
    readout_.recordList = record;
    changed();

    // The short names stay in the order of the full lists, so an index into either is also the
    // device number. The default-device test below relies on this as well.
    std::vector<std::string> playShort, recordShort;
    for (const auto& n : play)
        playShort.push_back(common::GetSoundcardName(n));
    for (const auto& n : record)
        recordShort.push_back(common::GetSoundcardName(n));

    for (std::size_t i = 0; i < playShort.size(); ++i) {
        if (!common::ThisIsOurCodec(playShort[i]))
            continue;
        int paired = -1;
        for (std::size_t j = 0; j < recordShort.size() && paired < 0; ++j)
            if (common::soundCardsPair(playShort[i], recordShort[j]))
                paired = static_cast<int>(j);
        // A third codec takes the second one's place.
        if (soundCardIndex1_ == -1) {
            soundCardIndex1_ = static_cast<int>(i);
            recordCardIndex1_ = paired;
        } else {
            soundCardIndex2_ = static_cast<int>(i);
            recordCardIndex2_ = paired;
        }
    }

    // The PC's default devices are what other programs play on and record from: on a codec,
    // their sounds would go to air and the search's test could be misled. The devices are the
    // ones the unit's status panel names (defaultPlayName, defaultRecordName), and what is
    // wrong with them is said in one notice: a search raises one box, never a stack of them.
    const int defaultPlay = defaultDevice(play, GetDefaultPlaySoundCard(false),
                                          signals_.system().defaultOutputDevice());
    const int defaultRecord = defaultDevice(record, GetDefaultRecordSoundCard(false),
                                            signals_.system().defaultInputDevice());
    std::string warning;
    // An empty list gives -1, which must not reach the index into the short names.
    if (defaultPlay >= 0 &&
        common::ThisIsOurCodec(playShort[static_cast<std::size_t>(defaultPlay)]))
        warning += soundTexts::kPlayDefaultIsCodec;
    if (defaultRecord >= 0 &&
        common::ThisIsOurCodec(recordShort[static_cast<std::size_t>(defaultRecord)]))
        warning += soundTexts::kRecordDefaultIsCodec;
    if (!warning.empty())
        dialogs_.notify(warning);

    const std::string text =
        "P1:" + std::to_string(soundCardIndex1_) + " P2:" + std::to_string(soundCardIndex2_) +
        " R1:" + std::to_string(recordCardIndex1_) + " R2:" + std::to_string(recordCardIndex2_);
    ports_.log.UpdateEventLog("1", "SNDENUM", text, "", "Sound cards enumerated as: " + text);
    // The first codec found fills the first index, so testing that one is enough.
    return soundCardIndex1_ != -1;
}

// --- the search ------------------------------------------------------------------------------

void SoundCards::SetupSoundCards() {
    // A search started while another waits takes over: the older one's steps do nothing.
    ++searchGeneration_;
    // Keeps tickIdle false during the wait, when neither a tone nor the detector shows that a
    // search is under way.
    searchWaiting_ = true;
    guarded([&] { ports_.unit.zeroSwitchers(); });
    // The search goes on from a timer, so this method returns before anything is known; callers
    // cannot read a result straight after it.
    later(500, [this] { continueSearch(); });
}

// Chooses the way to search: silence sense alone if its option file exists, otherwise the cue
// tones first, and the PC's own devices if no codec is listed.
void SoundCards::continueSearch() {
    searchWaiting_ = false;
    readout_.programCard = "--------------";
    readout_.cueCard = "--------------";
    changed();
    guarded([&] { ports_.recorders.stopMonitorInput(); });
    // Cleared before the guarded call, so that a listing that throws counts as no codecs found and
    // leads to the local devices instead of reusing an earlier search's answer.
    codecsFound_ = false;
    guarded([&] { codecsFound_ = EnumeratePlayRecordSoundCards(); });
    if (!store_.exists(OptionFile::DisableAutoAdjustRecordLevel))
        guarded([&] { parameters_.ResetAudioMixers(); });

    if (codecsFound_ && store_.exists(OptionFile::SilenceSenseOnly)) {
        ports_.startUp.add("Searching... using Silence Sense Only");
        ports_.log.UpdateEventLog("1", "FNDCODEC", "Using Silence Sense Only", "",
                                  "Using Silence Sense only to Find Corvex sound cards");
        silenceSenseStart();
    } else if (codecsFound_) {
        // Clears what an earlier search left behind. cuePeakMax_ is not among these: the highest
        // level shown, from which the test level can be saved, carries on across searches.
        cueToneHeard_ = false;
        cueTestCodec_ = 0;
        cuePeakLevel_ = 0;
        lastLevel_ = 0;
        repeatCount_ = kRepeatTicks;
        cueTestTicks_ = 0;
        guarded([&] { signals_.startRecorder(); });
        guarded([&] { signals_.closePlayer(); });
        setStatus("Corvex sound cards: FOUND");
        // Tells mainClockTick which codec is under test: 1, 2, or 0 for none. It is set before the
        // tone starts, because the tick uses it to decide both the assignment and what follows an
        // unheard tone.
        cueTestCodec_ = 1;
        ports_.startUp.add("Searching... cue on Codec One");
        SendGenPulse(soundCardIndex1_, kTestToneHz, kTestToneLength);
        ports_.log.UpdateEventLog(
            "1", "FNDCODEC", "Start to Look for Audio codecs", "",
            "Total search to Find Corvex sound cards (Pulse then Silence sense)");
    } else {
        SetupForLocalSoundCards();
        ports_.log.UpdateEventLog("1", "FNDCODEC", "Silence Sense: no Sound Cards", "",
                                  "Using Silence Sense only finds NO Corvex sound cards");
    }
}

// Starts a tone on one device and the countdown that ends it; it does not wait for the tone. The
// cue search, the silence-sense search and the panel's test pulse share it, so a new tone replaces
// the one playing. When it returns false, "Trigger" has been shown and no new countdown is set.
bool SoundCards::SendGenPulse(int device, int hz, int lengthTicks) {
    guarded([&] { signals_.closePlayer(); });
    guarded([&] { signals_.closeRecorder(); });
    // The test recorder listens on the codec's own record input; for another device it keeps
    // the input it has.
    if (device != -1 && device == soundCardIndex1_)
        guarded([&] { signals_.setRecorderDevice(recordCardIndex1_); });
    else if (device != -1 && device == soundCardIndex2_)
        guarded([&] { signals_.setRecorderDevice(recordCardIndex2_); });
    guarded([&] { signals_.startRecorder(); });
    // What the input heard before this tone started is not this tone.
    cueToneHeard_ = false;

    bool started = false;
    // A refused device, a failed start and an exception all end as not started. Frequency and
    // amplitude are set before the player starts, so the tone begins with the right values.
    try {
        signals_.closePlayer();
        if (signals_.setPlayerDevice(device)) {
            signals_.generator().setFrequency(hz);
            signals_.generator().setAmplitude(kToneAmplitude);
            started = signals_.startPlayer();
        }
    } catch (const std::exception&) {
        started = false;
    }
    if (!started) {
        dialogs_.notify(soundTexts::kTrigger);
        return false;
    }
    // The ten extra ticks are part of the countdown: a length of 20 sets 30, shown at first as
    // "3.0 secs", and the 30th tick from there ends the tone.
    cueTestTicks_ = lengthTicks + 10;
    showCountdown();
    return true;
}

// Reads ticks as tenths of a second: 7 gives "0.7 secs" and 23 gives "2.3 secs". There is one
// digit for whole seconds, so the text suits counts below 100.
void SoundCards::showCountdown() {
    const int t = cueTestTicks_;
    const std::string text =
        t < 10 ? "0." + std::to_string(t) + " secs"
               : std::to_string(t / 10 % 10) + "." + std::to_string(t % 10) + " secs";
    if (readout_.countdown != text) {
        readout_.countdown = text;
        changed();
    }
}

// Stops the tone and clears the countdown but leaves cueTestCodec_ as it is, since mainClockTick
// still needs it to choose the next step.
void SoundCards::endTestTone() {
    cueTestTicks_ = 0;
    guarded([&] { signals_.closePlayer(); });
    guarded([&] { signals_.closeRecorder(); });
    signals_.resetDetector();
    readout_.autoAssignEnabled = true;
    changed();
}

// This is where the threshold for a heard tone is loaded. cueTestLevelClicked changes just the
// file, so a new value has no effect until this runs again.
void SoundCards::readCueTestLevel() {
    cueTestLevel_ = store_.readNumber(OptionFile::CueCodecTestLevel);
}

// The order of the parts matters. The level is read first so that the later parts judge a fresh
// value, and an expired tone is dealt with before the countdown and the heard test. If the second
// codec's tone starts in this tick, SendGenPulse has cleared cueToneHeard_, so a level left from
// the first codec cannot be credited to the second.
void SoundCards::mainClockTick() {
    // 1. The cue input's peak level.
    if (signals_.detectorEnabled()) {
        const int current = signals_.detectorLevel();
        // A level of 500 first seen sets the count to 0; its tenth repeat brings the count to 10,
        // the peak reads 0 for that tick and the count starts again. A changing level passes
        // straight through.
        repeatCount_ = current == lastLevel_ ? repeatCount_ + 1 : 0;
        lastLevel_ = current;
        if (repeatCount_ >= kRepeatTicks) {
            cuePeakLevel_ = 0;
            repeatCount_ = 0;
        } else {
            cuePeakLevel_ = current;
        }
        // The level must exceed the threshold; a level equal to it is not a tone.
        cueToneHeard_ = cuePeakLevel_ > cueTestLevel_;
        if (cuePeakLevel_ > cuePeakMax_) {
            cuePeakMax_ = cuePeakLevel_;
            readout_.cuePeak = "Cue peak detect max = " + std::to_string(cuePeakMax_);
            changed();
        }
    } else {
        cueToneHeard_ = false;
    }
    // Once the peak is shown the folder is no longer asked. Until then, the file is looked for
    // just when its folder reports a change.
    if (!readout_.cuePeakShown && developerFileFolder_.changed() &&
        store_.exists(OptionFile::ZarvikCurrentFolder)) {
        readout_.cuePeakShown = true;
        changed();
    }

    // 2. The tone's end: the next codec, or the silence sensor.
    if (cueTestTicks_ > 0 && readout_.autoAssignEnabled) {
        // Holds for a tone from any source, the panel's test pulse included; endTestTone makes the
        // button available again.
        readout_.autoAssignEnabled = false;
        changed();
    }
    // The tone ends at 1 and not at 0, because 0 already means that no tone is running.
    if (cueTestTicks_ == 1) {
        endTestTone();
        if (cueTestCodec_ == 2) {
            // With no codec marked as under test, the end of a silence-sense tone, which uses the
            // same countdown, does not start this cue sequence again.
            cueTestCodec_ = 0;
            ports_.log.UpdateEventLog("X", "SOUNDCRD", "Cards found but not IDed", "All", "");
            ports_.startUp.add("Searching... with Silence Sense");
            silenceSenseStart();
            readout_.cuePeakShown = true;
            changed();
        } else if (cueTestCodec_ == 1) {
            // The second codec is marked before its tone starts, so that its end leads to the
            // silence sensor and not to another tone on the same codec.
            cueTestCodec_ = 2;
            ports_.startUp.add("Searching... cue on Codec2");
            SendGenPulse(soundCardIndex2_, kTestToneHz, kTestToneLength);
        }
    }

    // 3. The countdown.
    if (cueTestTicks_ > 0) {
        // A tone started just above loses its first tick here, in the same call.
        --cueTestTicks_;
        showCountdown();
    }

    // 4. A tone heard on the cue input: the codec under test is the cue codec, the other one
    // goes to air.
    if (cueTestTicks_ > 0 && cueToneHeard_) {
        // Here the codec that is heard is the cue one. With codecs 3 and 4, a tone heard while the
        // first is tested makes 3 the cue and 4 the program device. A test pulse sent outside a
        // search has cueTestCodec_ 0: hearing it ends the tone and assigns nothing.
        if (cueTestCodec_ == 1) {
            ports_.startUp.add("Found cue on Codec1");
            AssignDeviceIDs(soundCardIndex2_, soundCardIndex1_);
        } else if (cueTestCodec_ == 2) {
            ports_.startUp.add("Found cue on Codec2");
            AssignDeviceIDs(soundCardIndex1_, soundCardIndex2_);
        }
        cueTestCodec_ = 0;
        cueToneHeard_ = false;
        endTestTone();
    }

    // Runs on each tick, and returns at once unless the silence-sense scan has listed a codec.
    silenceSenseTimer();
}

// --- the silence-sense search ------------------------------------------------------------------

void SoundCards::silenceSenseStart() {
    // Locks the panels, shows the codec panel and gives the sensor its set-up time;
    // silenceSenseScan does the actual looking afterwards. The ways out that give the panels back
    // are the scan finding no codec, the fallback to local devices, and the end of the panel's
    // display after a find.
    view_->hideOpeningPanel();
    readout_.codecCloseImageShown = false;
    guarded([&] { store_.remove(OptionFile::OpeningOmbrix); });
    view_->showPanelsEnabled(false);
    ports_.log.UpdateEventLog(
        "X", "FNDCODEC", "Test for Codec w Silence sense", "",
        "Started looking for the Velmora sound codec with the Corvex silence sensor");
    readout_.codecPanelShown = true;
    // A find from an earlier search must not go on counting down and close the panel that has just
    // been opened.
    silenceSenseDone_ = false;
    silenceSenseDoneTicks_ = 0;
    guarded([&] { ports_.unit.writeToPort("!PG 00!"); });
    setCodecStatus("Waiting for 10 seconds for Audio sensor to initialize");

    // The sensor's set-up time, counted down on the codec panel while it shows.
    searchWaiting_ = true;
    // All the countdown's steps are scheduled at once, each through later, so a newer search
    // silences them together. With a set-up time of 10000 ms the text says 10 seconds now and 1 at
    // 9000 ms, and the scan follows at 10000 ms.
    for (int s = 0; s < kSensorSetUpMs / 1000; ++s) {
        auto count = [this, s] {
            // Closing the panel stops the text but not the search: the scan below is scheduled
            // independently of it.
            if (!readout_.codecPanelShown)
                return;
            readout_.codecCountdown =
                "Preparing for Test  ( " + std::to_string(kSensorSetUpMs / 1000 - s) + " seconds )";
            changed();
        };
        if (s == 0)
            count();
        else
            later(s * 1000, count);
    }
    later(kSensorSetUpMs, [this] { silenceSenseScan(); });
    changed();
}

// Lists the play devices again after the wait, since they may have changed. The record indexes are
// not looked for again; those paired by EnumeratePlayRecordSoundCards stay in use.
void SoundCards::silenceSenseScan() {
    searchWaiting_ = false;
    guarded([&] { ports_.recorders.stopMonitorInput(); });
    setCodecStatus("Testing Windows for Velmora Sound cards");
    try {
        soundCardIndex1_ = soundCardIndex2_ = -1;
        codecsFound_ = false;
        // silenceSenseReturn and silenceSenseTimer do nothing while this is false, so a stale
        // value would let them work with indexes that were just cleared.
        silenceSenseListed_ = false;
        readout_.silenceSenseList.clear();
        const auto play = GetPlaySoundCardNamesAsStringList();
        for (std::size_t i = 0; i < play.size(); ++i) {
            readout_.silenceSenseList.push_back(play[i]);
            if (!common::ThisIsOurCodec(play[i]))
                continue;
            if (soundCardIndex1_ == -1)
                soundCardIndex1_ = static_cast<int>(i);
            else
                soundCardIndex2_ = static_cast<int>(i);
            codecsFound_ = true;
            silenceSenseListed_ = true;
        }
        changed();
    } catch (const std::exception&) {
        setCodecStatus("Error while testing Windows for codec");
    }

    if (silenceSenseListed_) {
        // From here the unit's first report moves the search on, through silenceSenseReturn; if
        // none comes, silenceSenseTimer gives up after kSilenceStepMs.
        silenceSenseState_ = SilenceSense::WaitingForSensor;
        for (const char* command : {"!PG 00!", "!QU 00!", "!SL +!"})
            guarded([&] { ports_.unit.writeToPort(command); });
        // Taken after the commands are written, so the time spent on the port is not counted
        // against the sensor.
        silenceSenseTime_ = clock_.monotonicMs();
        setCodecStatus("Turning Audio sensor on");
        return;
    }
    setCodecStatus("Velmora Sound Cards not Found by Windows");
    ports_.log.UpdateEventLog("X", "FNDCODEC", "Silence sense found no Sound Cards", "",
                              "Corvex silence sense function found no Corvex sound cards");
    readout_.codecCloseImageShown = true;
    changed();
    // The screen was locked for the search: it works again, and the start-up ends with the
    // devices the outputs have, rather than wait for a codec that is not there.
    view_->showPanelsEnabled(true);
    finishStartUp();
}

// Handles a report from the unit's sensor. Reports start the first codec's test and end either
// test with a find; moving from the first codec to the second, and giving up, are left to
// silenceSenseTimer.
void SoundCards::silenceSenseReturn() {
    if (!silenceSenseListed_)
        return;
    // This test stands before the change from WaitingForSensor, so the report that starts the
    // first tone cannot also count as having heard it.
    if (ports_.unit.hearsAudio()) {
        // In contrast to the cue test, the codec heard here is the program one: with codecs 3 and
        // 4, sound during the first test gives program 3 and cue 4.
        auto found = [&](int codec, int program, int cue) {
            // Idle is set before the devices are handed out, so that a further report or tick
            // finds no test left to act on.
            silenceSenseState_ = SilenceSense::Idle;
            AssignDeviceIDs(program, cue);
            const std::string n = std::to_string(codec);
            setCodecStatus("Found Program on Codec " + n + ". Assigned codecs");
            ports_.log.UpdateEventLog(
                "X", "FNDCODEC", "found on Codec " + n + " w Silence Sense", "",
                "The Velmora sound codec was found on Codec " + n + " by Silence Sense function");
            // Starts the count in silenceSenseTimer that closes the panel and unlocks the others.
            // The tone itself is left to end with its own countdown.
            silenceSenseDone_ = true;
        };
        if (silenceSenseState_ == SilenceSense::TestingCodec1)
            found(1, soundCardIndex1_, soundCardIndex2_);
        else if (silenceSenseState_ == SilenceSense::TestingCodec2)
            found(2, soundCardIndex2_, soundCardIndex1_);
    }
    // The sensor's first report: it works, the first codec's tone begins.
    if (silenceSenseState_ == SilenceSense::WaitingForSensor) {
        silenceSenseState_ = SilenceSense::TestingCodec1;
        SendGenPulse(soundCardIndex1_, kTestToneHz, kTestToneLength);
        // The time is taken after the tone has been set up, so a slow device does not shorten its
        // test.
        silenceSenseTime_ = clock_.monotonicMs();
        setCodecStatus("Testing Codec 1");
    }
}

// True when no tone, level reading or search step depends on the next tick. A find that still
// shows its panel counts as busy, because the ticks are what close it.
bool SoundCards::tickIdle() const {
    return !signals_.detectorEnabled() && cueTestTicks_ == 0 && !searchWaiting_ &&
           (!silenceSenseListed_ ||
            (!silenceSenseDone_ && silenceSenseState_ == SilenceSense::Idle));
}

void SoundCards::silenceSenseTimer() {
    if (!silenceSenseListed_)
        return;
    if (silenceSenseDone_) {
        // With 30 ticks to wait, the 30th call after the find closes the panel and unlocks the
        // others. Clearing silenceSenseDone_ makes this happen once.
        if (++silenceSenseDoneTicks_ >= kDonePanelTicks) {
            silenceSenseDone_ = false;
            readout_.codecPanelShown = false;
            changed();
            view_->hideShadow();
            view_->showPanelsEnabled(true);
        }
    } else {
        silenceSenseDoneTicks_ = 0;
    }
    // One reading of the clock serves all the steps below, so they agree on how much time has
    // passed within a tick.
    const std::int64_t now = clock_.monotonicMs();
    if (silenceSenseState_ == SilenceSense::WaitingForSensor &&
        now - silenceSenseTime_ >= kSilenceStepMs) {
        // Idle is set first, so that this failure is handled once and a late report cannot start a
        // test after the local devices were chosen.
        silenceSenseState_ = SilenceSense::Idle;
        dialogs_.notify(soundTexts::kSerialLinkMissing);
        SetupForLocalSoundCards();
        setCodecStatus("  could not find Velmora codecs");
        // The panel stays with what it found; its close image lets the operator put it away.
        readout_.codecCloseImageShown = true;
        changed();
    }
    if (silenceSenseState_ == SilenceSense::TestingCodec1) {
        setCodecStatus("  searching for Velmora codec " + std::to_string(soundCardIndex1_));
        if (now - silenceSenseTime_ >= kSilenceStepMs) {
            silenceSenseState_ = SilenceSense::TestingCodec2;
            SendGenPulse(soundCardIndex2_, kTestToneHz, kTestToneLength);
            // Uses the same reading as the test below, which runs in this very tick: it sees 0 ms
            // elapsed and does not give up on the second codec at once.
            silenceSenseTime_ = now;
            setCodecStatus("Testing Codec 2");
        }
    }
    if (silenceSenseState_ == SilenceSense::TestingCodec2) {
        setCodecStatus("  searching for Velmora codec " + std::to_string(soundCardIndex2_));
        if (now - silenceSenseTime_ >= kSilenceStepMs) {
            readout_.codecPanelShown = false;
            changed();
            view_->hideShadow();
            silenceSenseState_ = SilenceSense::Idle;
            SetupForLocalSoundCards();
            setCodecStatus("  could not find Velmora codecs");
            dialogs_.notify(soundTexts::kCodecsNotOperational);
        }
    }
}

// --- the assignment ----------------------------------------------------------------------------

bool SoundCards::AssignDeviceIDs(int program, int cue) {
    guarded(
        [&] { parameters_.SetWindowsRecordMixerVolumes(GetRecordSoundCardNamesAsStringList()); });

    // The record device goes with the program codec.
    std::string text;
    // The record device follows from the program device alone. With codecs 3 and 4 paired with
    // records 1 and 2, program 4 gives record 2. A program device that is neither codec leaves -1,
    // and the recording input and wave recorder keep what they have.
    int record = -1;
    if (program == soundCardIndex1_) {
        text = assignmentText(soundCardIndex1_, soundCardIndex2_, recordCardIndex1_);
        record = recordCardIndex1_;
    }
    if (program == soundCardIndex2_) {
        text = assignmentText(soundCardIndex2_, soundCardIndex1_, recordCardIndex2_);
        record = recordCardIndex2_;
    }
    ports_.log.UpdateEventLog("1", "SNDASSGN", text, "",
                              "The Velmora Corvex sound cards have been assigned as: " + text);

    guarded([&] { parameters_.SetUpAudio(false); });
    view_->clearUnitProgramLabel();
    ports_.startUp.add("Assigned Sound device IDs");
    view_->showHint("Corvex Program sound assigned to Codec " + std::to_string(program));

    std::string errors;
    // Runs one hand-over if its condition holds. Returning false and throwing both add the tag,
    // and the steps after it still run, so one failing device does not keep the others from being
    // set.
    auto step = [&](bool when, const char* tag, auto&& take) {
        if (!when)
            return;
        bool ok = false;
        try {
            ok = take();
        } catch (const std::exception&) {
        }
        if (!ok)
            errors += tag;
    };
    const bool hasRecord = record != -1;
    const bool console = ports_.modes.consoleMode();
    // A program or cue of -1 means leave that side as it is, which is how the panel changes one
    // without the other.
    step(program != -1, "1,", [&] { return ports_.engine.setProgramDevice(program); });
    step(cue != -1, "2,", [&] { return ports_.engine.setCueDevice(cue); });
    step(program != -1, "3,", [&] { return ports_.players.setMainPlayerDevice(program); });
    step(cue != -1, "5,", [&] { return ports_.players.setPcInformationPlayerDevice(cue); });
    step(cue != -1, "6,", [&] { return ports_.players.setPreviewPlayerDevice(cue); });
    step(cue != -1, "7,", [&] { return ports_.players.setPhonePlayerDevice(cue); });
    // Runs even without a record device: the monitor input is closed in any case, and opened again
    // below unless in console mode.
    step(true, "9,", [&] { return ports_.recorders.closeMonitorInput(record); });
    if (!console)
        guarded([&] { ports_.recorders.startMonitorInput(); });
    step(hasRecord, "10,", [&] { return ports_.recorders.setRecordingInputDevice(record); });
    step(hasRecord, "10b,", [&] { return ports_.recorders.setWaveRecorderDevice(record); });
    // These two conditions exclude each other, so the phone recorder is set once and both can
    // share the tag 11.
    step(console, "11,", [&] { return ports_.recorders.setPhoneRecorderDevice(record, true); });
    step(!console, "11,", [&] { return ports_.recorders.setPhoneRecorderDevice(0, false); });

    bool ok = errors.empty();
    if (!ok) {
        // Drops the last comma: failures in steps 2 and 5 give "2,5,", shown as "2,5".
        errors.pop_back();
        if (ports_.unit.present())
            view_->showHint("Error assigning sound card device IDs: (" + errors + ")");
    }
    try {
        // The names are read back from the engine, so the panel shows the device the engine
        // reports and not merely the one asked for. A side passed as -1 keeps its text.
        if (program != -1)
            readout_.programCard = shortNameOfPlayDevice(ports_.engine.programDevice());
        if (cue != -1)
            readout_.cueCard = shortNameOfPlayDevice(ports_.engine.cueDevice());
        changed();
    } catch (const std::exception&) {
        ok = false;
    }

    // Set even when steps failed, so the start-up is not held up by a device that could not be
    // assigned; the return value carries the failure.
    soundSetupDone_ = true;
    finishStartUp();
    return ok;
}

// Enters the console's card as the first codec so that AssignDeviceIDs finds its record device:
// program 2 with record 1 matches the first index and takes 1. The second pair is cleared so that
// nothing of an earlier search can match.
bool SoundCards::assignConsoleDevices(int program, int record, int cue) {
    soundCardIndex1_ = program;
    recordCardIndex1_ = record;
    soundCardIndex2_ = -1;
    recordCardIndex2_ = -1;
    setStatus("Zevra console sound card: FOUND");
    return AssignDeviceIDs(program, cue);
}

// The last resort of both searches. Two devices are split, with 1 for program and 0 for cue; a
// single one serves both; more than two put both on the default device.
void SoundCards::SetupForLocalSoundCards() {
    setStatus("Corvex sound cards: NOT FOUND");
    const int count = static_cast<int>(GetPlaySoundCardNamesAsStringList().size());
    if (count == 2) {
        AssignDeviceIDs(1, 0);
    } else if (count == 1) {
        AssignDeviceIDs(0, 0);
    } else if (count > 2) {
        // A PC with more devices (on Linux every PC lists its cards' devices and the sound
        // server's) plays on its default device, so the start-up ends with sound.
        const int d = defaultPlayDevice();
        AssignDeviceIDs(d, d);
    }
    view_->hideOpeningPanel();
    guarded([&] { store_.remove(OptionFile::OpeningOmbrix); });
    // Undoes the lock set by silenceSenseStart; without it the panels would stay disabled after a
    // failed search.
    view_->showPanelsEnabled(true);
    // No play device at all: nothing to hand out, and the start-up ends all the same.
    if (count == 0)
        finishStartUp();
}

// autoAssignSoundCards calls this before its search. Each stop is guarded separately, so a
// recorder that fails to close does not leave the engine playing.
void SoundCards::StopAllAudioForFindingSoundCards() {
    guarded([&] { ports_.recorders.closeRecordingInput(); });
    guarded([&] { ports_.players.stopLibraryPreview(); });
    guarded([&] { ports_.engine.stopAllAudio(); });
}

// --- the default devices in the registry ---------------------------------------------------------

std::string SoundCards::GetDefaultPlaySoundCard(bool show) {
    // A missing value comes back as the text "Not Found", not as an empty string, so callers must
    // not take a non-empty result as proof of a setting.
    const std::string name = registry_.readString(kSoundMapper, "Playback").value_or(kNotFound);
    if (show)
        dialogs_.message("The CURRENT default Play sound card is: " + name);
    return name;
}

std::string SoundCards::GetDefaultRecordSoundCard(bool show) {
    const std::string name = registry_.readString(kSoundMapper, "Record").value_or(kNotFound);
    if (show)
        dialogs_.message("The CURRENT default Record sound card is: " + name);
    return name;
}

// An empty result means no error, which includes a blank name, where nothing is written. The text
// "Error 5" reports a failed write.
std::string SoundCards::SetDefaultPlaySoundCard(const std::string& name) {
    if (platform::trim(name).empty())
        return {};
    return registry_.writeString(kSoundMapper, "Playback", name) ? std::string() : "Error 5";
}

std::string SoundCards::SetDefaultRecordSoundCard(const std::string& name) {
    if (platform::trim(name).empty())
        return {};
    return registry_.writeString(kSoundMapper, "Record", name) ? std::string() : "Error 6";
}

// Returns the name that was set before, or an empty text if the new one is a codec. The change
// itself follows a second later from a timer, so the result says nothing about its success.
std::string SoundCards::ReadWriteDefaultSoundCard(const std::string& name) {
    if (common::ThisIsOurCodec(name)) {
        dialogs_.message(soundTexts::kDefaultCannotBeCodec);
        return {};
    }
    const std::string current = registry_.readString(kSoundMapper, "Playback").value_or("");
    if (!dialogs_.ask("The current Windows default sound card is : " + current + "." + "\n\r" +
                      "Would you like to change it to (" + name + ") ?"))
        return current;
    view_->showHourglass(true);
    // A second before the change and a second after it, as the sound system takes its time to
    // follow; the station's timers run meanwhile.
    timers_.singleShot(1000, [this, alive = std::weak_ptr<int>(alive_), name] {
        if (alive.expired())
            return;
        if (!SetDefaultPlaySoundCard(name).empty())
            ports_.log.UpdateEventLog("1", "SOUNDCRD", "Default play card", "",
                                      "Error 3: the default play sound card could not be "
                                      "written to the registry");
        timers_.singleShot(1000, [this, alive] {
            if (alive.expired())
                return;
            view_->showHourglass(false);
            // Read back from the registry, so the message names what is stored there even if the
            // write failed.
            const std::string now = registry_.readString(kSoundMapper, "Playback").value_or("");
            dialogs_.message("The NEW default sound card is: " + now + "." + "\r\n" +
                             "Ombrix must be closed and then reopened to reflect the changes.");
        });
    });
    return current;
}

// --- the Sound Cards panel -----------------------------------------------------------------------

void SoundCards::openSoundCardsPanel() {
    // The lists are taken afresh at each opening, so the positions shown match the current device
    // numbers.
    readout_.playList = GetPlaySoundCardNamesAsStringList();
    readout_.recordList = GetRecordSoundCardNamesAsStringList();
    // The list the default-device buttons pick from shows the same play devices.
    readout_.silenceSenseList = readout_.playList;
    changed();
    std::optional<std::string> help;
    // A missing help file, or one that cannot be read, leaves the help empty and the panel opens
    // all the same.
    guarded([&] {
        const auto file = store_.pathOf(OptionFile::SoundCardsHelp);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            help = platform::readFile(file);
    });
    view_->showSoundCardsPanel(help);
}

void SoundCards::closeSoundCardsPanel() {
    view_->hideSoundCardsPanel();
}

void SoundCards::autoAssignSoundCards() {
    // The question comes before anything is touched; a refusal leaves the lists, the assignment
    // and the playback as they were.
    if (!dialogs_.ask(soundTexts::kAutoAssignQuestion))
        return;
    readout_.programCard = "----";
    readout_.cueCard = "----";
    readout_.playList.clear();
    readout_.recordList.clear();
    readout_.status = "Corvex sound cards: ----";
    changed();
    // Playback stops before the search, because its tests listen for sound and other audio could
    // be taken for the test tone.
    StopAllAudioForFindingSoundCards();
    SetupSoundCards();
}

void SoundCards::searchFromLed() {
    dialogs_.message(soundTexts::kLedSearch);
    SetupSoundCards();
}

void SoundCards::searchFromUnitPanel() {
    readout_.programCard = "----";
    readout_.cueCard = "----";
    readout_.status = "Corvex sound cards: ----";
    changed();
    SetupSoundCards();
}

void SoundCards::assignProgramFromList(int selected) {
    assignFromList(selected, true);
}

void SoundCards::assignCueFromList(int selected) {
    assignFromList(selected, false);
}

void SoundCards::assignFromList(int selected, bool program) {
    if (!dialogs_.ask(program ? soundTexts::kChangeProgramQuestion
                              : soundTexts::kChangeCueQuestion))
        return;
    // Counted again here, since the devices may have changed after the panel was filled.
    const int count = static_cast<int>(GetPlaySoundCardNamesAsStringList().size());
    try {
        // Throwing leads a missing selection and a failure during the assignment to the same
        // message. Choosing entry 2 for program calls AssignDeviceIDs(2, -1), which leaves the cue
        // devices alone.
        if (selected < 0 || selected >= count)
            throw std::out_of_range("no play device selected");
        AssignDeviceIDs(program ? selected : -1, program ? -1 : selected);
    } catch (const std::exception&) {
        dialogs_.message(soundTexts::kSelectFromList);
    }
}

void SoundCards::testPulse(int selected, const std::string& frequencyText) {
    // Text that is not a whole number gives no value and is refused below together with a missing
    // selection.
    const auto hz = platform::parseWholeNumber(platform::trim(frequencyText));
    const int count = static_cast<int>(GetPlaySoundCardNamesAsStringList().size());
    if (selected < 0 || selected >= count || !hz) {
        dialogs_.message(soundTexts::kSelectForPulse);
        return;
    }
    SendGenPulse(selected, *hz, kPulseLength);
}

void SoundCards::setDefaultPlayFromList(const std::string& entry) {
    if (dialogs_.ask(soundTexts::kSetDefaultPlayQuestion))
        ReadWriteDefaultSoundCard(platform::trim(entry));
}

// Checks for an empty choice and for a codec before asking, so the question is put just for a
// device that may be set. In contrast to the play default, the value is written at once, without a
// delay.
void SoundCards::setDefaultRecordFromList(const std::string& entry) {
    const std::string current = GetDefaultRecordSoundCard(false);
    const std::string chosen = platform::trim(entry);
    if (chosen.empty()) {
        dialogs_.message(soundTexts::kSelectInList);
        return;
    }
    if (common::ThisIsOurCodec(chosen)) {
        dialogs_.message(soundTexts::kRecordDefaultCannotBeCodec);
        return;
    }
    if (!dialogs_.ask("The default Windows Record sound card is " + current + "\n\r" +
                      "Would you like to change it to the selected card (" + chosen + ") ?"))
        return;
    if (!SetDefaultRecordSoundCard(chosen).empty())
        dialogs_.message(soundTexts::kSelectInList);
}

void SoundCards::setMainPlayerDeviceFromBox(const std::string& text) {
    // Text that is not a whole number selects device 0.
    const auto device = platform::parseWholeNumber(platform::trim(text));
    guarded([&] { ports_.players.setMainPlayerDevice(device.value_or(0)); });
}

// One click does one of two things: with a saved level it offers to delete the file, without one
// it saves a new level.
void SoundCards::cueTestLevelClicked() {
    if (store_.exists(OptionFile::CueCodecTestLevel)) {
        const std::string saved =
            platform::trim(store_.readFirstLine(OptionFile::CueCodecTestLevel).value_or(""));
        if (dialogs_.ask("MESSAGE: would you like to delete the 'Cue Codec Test Level.txt' file "
                         "?\n\rThe saved value is currently = " +
                         (saved.empty() ? std::string("No value") : saved) + "." + "\n\r" +
                         "This will return the default level to 1000 after the application is "
                         "restarted." +
                         "\n\r"))
            store_.remove(OptionFile::CueCodecTestLevel);
        return;
    }
    // Seventy per cent of the highest level seen leaves room for a weaker tone to pass. The
    // fraction is cut off: a maximum of 1501 gives 1050.7 and saves 1050.
    const int level = static_cast<int>(cuePeakMax_ * 0.7);
    store_.writeValue(OptionFile::CueCodecTestLevel, std::to_string(level));
    dialogs_.message("Saved " + std::to_string(level) + " as the Cue codec test value");
}

// Puts the panel away and nothing more; a silence-sense search still running carries on without
// it.
void SoundCards::closeCodecPanel() {
    readout_.codecPanelShown = false;
    readout_.codecCloseImageShown = false;
    changed();
}

} // namespace kestrane::shell
