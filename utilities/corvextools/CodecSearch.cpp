/*
 * Finds which sound cards belong to the unit by playing a tone on one play card after another and
 * watching whether the unit reports audio. start() reads the card lists and tests card 0; step(),
 * called at a steady interval, assigns the cards once audio is heard or moves to the next card
 * when the wait runs out. Both outcomes end in DisplayTestResults(), which sets the flag that the
 * default-device warnings wait for. Card numbers are indexes into play_ and record_, so they hold
 * only for the lists as last read.
 */
#include "utilities/corvextools/CodecSearch.h"

#include "common/SoundDeviceNames.h"
#include "platform/PcProfile.h"

namespace kestrane::corvextools {
namespace {

constexpr const char* kNoCodecs = "Error: could not find Corvex USB AUDIO CODECs";

constexpr const char* kRecordDefaultWarning =
    "IMPORTANT\n\r\n\rThe Windows default record sound card is set to a Corvex sound card !!!\n\r"
    "The Windows default record sound card should be set to the PCs internal sound card.\n\r"
    "Kestrane-Ombrix requires this for proper setup. \n\r"
    "This change can be made with the Windows Sound Manager control panel.\n\r\n\r";
constexpr const char* kPlayDefaultWarning =
    "IMPORTANT\n\r\n\rThe Windows default play sound card is set to a Corvex sound card !!!\n\r"
    "The Windows default play sound card should be set to the PCs internal sound card.\n\r"
    "The PC's Windows sounds may play on air.\n\r"
    "This change can be made with the Windows Sound Manager control panel.\n\r\n\r";

// The range check comes first, so -1 (no default device) and an index past the end both count as
// no codec.
bool isCodec(const std::vector<std::string>& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) &&
           common::ThisIsOurCodec(names[static_cast<std::size_t>(i)]);
}

} // namespace

CodecSearch::CodecSearch(CodecUnit& unit, CodecDevices& devices, TestTone& tone,
                         platform::Dialogs& dialogs)
    : unit_(unit), devices_(devices), tone_(tone), dialogs_(dialogs) {}

// Presence is judged from the play list alone; a codec that appears just among the record cards
// does not count.
void CodecSearch::fillLists() {
    reloadCardLists();
    codecsPresent_ = false;
    for (std::size_t i = 0; i < play_.size(); ++i)
        codecsPresent_ = codecsPresent_ || isCodec(play_, static_cast<int>(i));
}

void CodecSearch::showLabels() {
    view_->showCodecLabels(programLabel_, cueLabel_, recordLabel_);
}

void CodecSearch::start() {
    testing_ = true;
    wait_ = 0;
    devices_.stopMonitor();
    unit_.showStartUpText("\n\r\n\r\n\rLoading Sound card names");
    fillLists();
    if (!codecsPresent_)
        dialogs_.notify(kNoCodecs);
    programLabel_.clear();
    cueLabel_.clear();
    recordLabel_.clear();
    showLabels();
    // With fewer than two play cards there is nothing to tell apart, so card 0 gets every role
    // without a tone. codecsPresent_ is cleared as well, so the report gives the USB part as
    // failed. With no card at all the labels are empty while the numbers are still 0.
    if (play_.size() < 2) {
        // One card (or none) can only be all three.
        testing_ = false;
        codecsPresent_ = false;
        devices_.stopAll();
        devices_.setProgramCard(0);
        devices_.setCueCard(0);
        devices_.setRecorderCard(0);
        devices_.setMonitorCard(0);
        programCard_ = cueCard_ = recordCard_ = 0;
        const std::string name = play_.empty() ? std::string() : play_.front();
        programLabel_ = cueLabel_ = recordLabel_ = name;
        showLabels();
        devices_.startMonitor();
        DisplayTestResults();
        return;
    }
    testCard(0);
}

// `card` must be a valid index into play_. Clearing wait_ gives each card its full waiting time.
void CodecSearch::testCard(int card) {
    card_ = card;
    wait_ = 0;
    unit_.showStartUpText("\n\r\n\rTesting for Program sound card as... \n\r\n\r" +
                          play_[static_cast<std::size_t>(card)]);
    tone_.Sendpulse(card, unit_.testToneHz());
}

void CodecSearch::step() {
    if (!testing_)
        return;
    // Counted before the checks: on one card, steps 1 to 29 wait and the 30th moves on. Audio is
    // looked at before the limit, so a tone heard on the 30th step still counts for the current
    // card.
    ++wait_;
    if (unit_.hearsAudio()) {
        testing_ = false;
        assign();
        return;
    }
    if (wait_ < kWaitSteps)
        return;
    // With three cards, 0 and 1 lead on to the next; at card 2 the test 3 < 3 fails and the search
    // ends without a result.
    if (card_ + 1 < static_cast<int>(play_.size())) {
        testCard(card_ + 1);
        return;
    }
    // No card reached the unit.
    testing_ = false;
    // Overrides what the names suggested: a codec that is listed but was not heard is reported as
    // a failed USB connection.
    codecsPresent_ = false;
    devices_.stopAll();
    DisplayTestResults();
}

std::string CodecSearch::failureText(const char* code) const {
    return std::string(code) +
           "\n\r\n\rUnable to start the Corvex Record codec.\n\rPlease close this software.\n\r"
           "Turn the Corvex power off and then on.\n\rLast, reopen this software.\n\r";
}

// Called with card_ on the card that was heard. The Cue and Record cards are found by name, with
// no further tone.
void CodecSearch::assign() {
    const std::string programShort =
        common::GetSoundcardName(play_[static_cast<std::size_t>(card_)]);
    programCard_ = card_;
    cueCard_ = -1;
    // The first codec other than the Program card wins: with codecs at 1 and 3 and the tone heard
    // on 3, Cue becomes 1. The loop ends as soon as cueCard_ is no longer negative.
    for (std::size_t i = 0; i < play_.size() && cueCard_ < 0; ++i) {
        if (static_cast<int>(i) == card_ || !isCodec(play_, static_cast<int>(i)))
            continue;
        unit_.showStartUpText("\n\r\n\r\n\rTesting for Cue sound card");
        cueLabel_ = "Testing " + std::to_string(i);
        showLabels();
        cueCard_ = static_cast<int>(i);
    }
    devices_.stopAll();
    bool ok = devices_.setProgramCard(programCard_);
    programLabel_ = play_[static_cast<std::size_t>(programCard_)];
    if (cueCard_ >= 0) {
        // The call stands left of `&& ok` so that it runs even after an earlier failure; the other
        // way round, one failure would leave the remaining cards unassigned.
        ok = devices_.setCueCard(cueCard_) && ok;
        cueLabel_ = play_[static_cast<std::size_t>(cueCard_)];
    } else {
        ok = false;
    }
    // Play and record devices are numbered separately, so the Program card's number is no use
    // here; the first record card with the same short name is taken.
    recordCard_ = -1;
    for (std::size_t i = 0; i < record_.size() && recordCard_ < 0; ++i)
        if (common::GetSoundcardName(record_[i]) == programShort)
            recordCard_ = static_cast<int>(i);
    if (recordCard_ >= 0) {
        ok = devices_.setRecorderCard(recordCard_) && ok;
        ok = devices_.setMonitorCard(recordCard_) && ok;
        recordLabel_ = record_[static_cast<std::size_t>(recordCard_)];
    } else {
        ok = false;
    }
    unit_.setCodecRecordLevels();
    showLabels();
    if (!ok)
        dialogs_.notify(failureText("ERROR #101"));
    // Tried even when an assignment failed, so both messages can appear: #101 for a missing or
    // refused card, #102 for a monitor that does not start.
    if (!devices_.startMonitor())
        dialogs_.notify(failureText("ERROR #102"));
    DisplayTestResults();
}

// Judges by card names only and plays no tone, but it does rewrite the start-up text, and with the
// link up it can complete the setup.
bool CodecSearch::TestForVelmoraSoundCards() {
    fillLists();
    DisplayTestResults();
    return codecsPresent_;
}

// Success needs both the serial link and the codecs. The retest button is offered only when the
// link is down, because it repeats the port search.
void CodecSearch::DisplayTestResults() {
    if (unit_.linkUp() && codecsPresent_) {
        unit_.showStartUpText("\n\r\n\rSETUP COMPLETE\n\r\n\rThe Corvex is ready for Test");
        view_->showRetestButton(false);
        unit_.closeStartUpPanel();
        setupComplete_ = true;
        return;
    }
    std::string text = "\n\r\n\rTEST COMPLETED (Failed!)\n\r\n\r";
    if (unit_.linkUp()) {
        text += "(1) RS232 Com port connection to Corvex GOOD.\n\r";
    } else {
        text += "(1) RS232 Com port connection to Corvex FAILED.\n\r"
                "  ...check wiring and retest Com port\n\r";
        view_->showRetestButton(true);
    }
    if (codecsPresent_)
        text += "(2) USB connection to Corvex sound cards is GOOD.\n\r";
    else
        text += "(2) USB connection to Corvex sound cards FAILED\n\r"
                "  ...check wiring, close and reopen this software\n\r";
    unit_.showStartUpText(text);
}

void CodecSearch::TestForDefaultSoundCardConflicts() {
    if (!setupComplete_ || warned_)
        return;
    // Set before the boxes are raised, so a later periodic call finds it and does not warn again.
    warned_ = true;
    // Read afresh, so that the default device numbers are compared with the devices as they are
    // now and not with the lists of the last search.
    const auto record = devices_.recordCards();
    const auto play = devices_.playCards();
    if (isCodec(record, devices_.defaultRecordCard()))
        dialogs_.notify(kRecordDefaultWarning);
    if (isCodec(play, devices_.defaultPlayCard()))
        dialogs_.notify(kPlayDefaultWarning);
}

void CodecSearch::reloadCardLists() {
    play_ = devices_.playCards();
    record_ = devices_.recordCards();
    // Holds the list to record devices 0 to 9; a later entry can be neither matched by name nor
    // chosen by the operator.
    if (record_.size() > 10)
        record_.resize(10);
    view_->showCardLists(play_, record_);
}

namespace {

bool inList(const std::vector<std::string>& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size());
}

} // namespace

void CodecSearch::assignProgramCard(int selected) {
    // The range check keeps an empty selection (-1) from reaching the device. On failure the
    // previous number and label stay.
    if (!inList(play_, selected) || !devices_.setProgramCard(selected)) {
        dialogs_.message("No card chosen");
        return;
    }
    programCard_ = selected;
    programLabel_ = play_[static_cast<std::size_t>(selected)];
    showLabels();
}

void CodecSearch::assignCueCard(int selected) {
    if (!inList(play_, selected) || !devices_.setCueCard(selected)) {
        dialogs_.message("No card chosen");
        return;
    }
    cueCard_ = selected;
    cueLabel_ = play_[static_cast<std::size_t>(selected)];
    showLabels();
}

void CodecSearch::assignRecordCard(int selected) {
    devices_.stopInputs();
    // Bit 1 stands for the recorder and bit 2 for the monitor, and the sum picks the message: an
    // invalid selection fails both, 1 | 2 = 3, "Record & Peak assignment error".
    int failed = 0;
    if (inList(record_, selected) && devices_.setRecorderCard(selected)) {
        recordCard_ = selected;
        recordLabel_ = record_[static_cast<std::size_t>(selected)];
        showLabels();
    } else {
        failed |= 1;
    }
    // Tried whether or not the recorder took the card, so one input can work while the other is
    // reported.
    if (!inList(record_, selected) || !devices_.setMonitorCard(selected) ||
        !devices_.startMonitor())
        failed |= 2;
    static constexpr const char* kFailures[] = {
        "", "Record assignment error", "Peak assignment error", "Record & Peak assignment error"};
    if (failed != 0)
        dialogs_.message(kFailures[failed]);
}

} // namespace kestrane::corvextools
