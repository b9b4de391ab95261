/*
 * Turns a closure, given as two digits for bank and input, into actions on the game, satellite,
 * recorder, liner and play list ports. RespondToClosures offers it to five groups in a fixed
 * order, and more than one may act on the same closure. The groups share one label, where a later
 * group can replace an earlier one's text, and the final label goes to the event log and the hint.
 * The setting fullServiceSatChannels divides the banks that serve one channel from the shared
 * banks that serve four.
 */
#include "main/links/ClosureActions.h"

#include "platform/Text.h"

namespace kestrane::links {
namespace {

int digitOf(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Indexed by input - 1, so input 6 gives "Return to Game". The caller checks that the input is 1
// to 8 before a group reads this table or the next.
const char* const kGameLabels[] = {"Game Break", "Game ID",        "Game Liner 1", "Game Liner 2",
                                   "Game Delay", "Return to Game", "Start Game",   "Stop Game"};
const char* const kChannelLabels[] = {"Sat Break", "Sat ID",  "Liner 1", "Liner 2",
                                      "Liner 3",   "Liner 4", "nc",      "Start Record"};

// What a satellite or record closure stands for when the long-form recorder takes it.
std::string longFormCommand(int input) {
    // Input 4 gives "PlayLiner(2)". Inputs 7 and 8 give an empty command, which fullServiceBank
    // still hands to the recorder.
    if (input == 1)
        return "StartBreak()";
    if (input >= 2 && input <= 6)
        return "PlayLiner(" + std::to_string(input - 2) + ")";
    return "";
}

} // namespace

// Game mode A alone blocks satellite actions; with A off, or with both modes on, the game does not
// stand in their way.
bool ClosureActions::satelliteActionsAllowed() const {
    return !ports_.recorder.playEventRequest() && ports_.satellite.satActive() &&
           (!ports_.game.gameModeA() || ports_.game.gameModeB());
}

void ClosureActions::RespondToClosures(const std::string& closure) {
    // "25" is bank 2, input 5. A missing character counts as 0, and characters after the second
    // are ignored.
    const int bank = closure.empty() ? 0 : digitOf(closure[0]);
    const int input = closure.size() < 2 ? 0 : digitOf(closure[1]);
    std::string label;
    // A bank has eight inputs; anything else (a character that is no digit) acts on nothing.
    if (input >= 1 && input <= 8) {
        gameBank(bank, input, label);
        fullServiceBank(bank, input, label);
        sharedBank(bank, input, label);
        channel16(bank, input, label);
        if (bank == 7)
            generalBank(input, label);
    }
    // Input 9 gets past this point: it acts on nothing but is still shown, with an empty label.
    if (input == 0)
        return;
    const std::string where = "C" + std::to_string(bank) + "/P" + std::to_string(input);
    const std::string message =
        "This is a satellite hour and a satellite closure has been received: " + where + ", " +
        label;
    // This condition and the next exclude each other through testOn, so a closure gives at most
    // one entry here. Outside a test, a closure that no group labelled is not logged.
    if (ports_.satellite.satActive() && !settings.testOn && !platform::trim(label).empty())
        log_.UpdateEventLog("9", "SATCLOSR", label, "", message);
    if (settings.testOn)
        log_.UpdateEventLog("9", "SATCLOSR", where + ", " + label, "", message);
    view_->showHint("Port Received: Closure= " + where + ", " + label);
}

// 1. The ball game's bank.
void ClosureActions::gameBank(int bank, int input, std::string& label) {
    BallGame& game = ports_.game;
    const int g = game.gameChannel();
    if (g < 1 || bank != g || bank > settings.fullServiceSatChannels)
        return;
    label = kGameLabels[input - 1];
    // Tested ahead of the modes, so a game can be started while neither is on. The branches below
    // do nothing for input 7.
    if (game.gameClosuresOn() && input == 7)
        game.startGameFromClosure();
    if (game.gameModeA() && !game.gameModeB()) {
        switch (input) {
        case 1:
            game.gameBreakButton();
            break;
        case 2:
        case 3:
        case 4:
            ports_.liners.PlayLiner(input - 2);
            break;
        case 5:
            game.autoButtonFromClosure();
            break;
        case 6:
            game.gameButtonFromClosure();
            break;
        case 8:
            game.stopGameFromClosure(true);
            break;
        default:
            break;
        }
    } else if (game.gameModeA() && game.gameModeB()) {
        // With both modes on only these two inputs act, and stopping passes false where mode A
        // alone passes true.
        if (input == 6)
            game.gameButtonFromClosure();
        else if (input == 8)
            game.stopGameFromClosure(false);
    }
}

// 2. The bank of a full-service satellite channel or of the timed recorder's channel.
void ClosureActions::fullServiceBank(int bank, int input, std::string& label) {
    const int p = ports_.satellite.satChannel();
    ClosureRecorder& rec = ports_.recorder;
    const int r = rec.recordChannel();
    if (bank > settings.fullServiceSatChannels)
        return;
    // One bank can be both, and then both parts below run; input 1 is labelled "Sat Break (P)
    // (R)".
    const bool sat = p >= 1 && bank == p;
    const bool record = r >= 1 && bank == r;
    if (!sat && !record)
        return;
    label = kChannelLabels[input - 1];
    if (sat)
        label += " (P)";
    if (record)
        label += " (R)";
    if (sat && satelliteActionsAllowed()) {
        if (input == 1)
            ports_.automation.StartBreak();
        else if (input >= 2 && input <= 6)
            ports_.liners.PlayLiner(input - 2);
    }
    if (record && !rec.recordEventRequest() && input == 8)
        rec.StartRecord();
    if (record && rec.recordEventRequest())
        rec.ProcessLongTR("Record Event", longFormCommand(input));
}

// 3. The shared banks above the full-service ones: an odd input is a channel's break, the
// even input after it the same channel's liner (or its record start).
void ClosureActions::sharedBank(int bank, int input, std::string& label) {
    const int f = settings.fullServiceSatChannels;
    if (bank <= f || bank >= 7)
        return;
    // With 4 full-service channels, bank 5 holds channels 5 to 8 and bank 6 starts at 9: bank 6,
    // input 3 is 4 + 1 + 4 + 1 = channel 10.
    const int channel = f + 1 + 4 * (bank - f - 1) + (input - 1) / 2;
    const bool odd = input % 2 == 1;
    if (channel == ports_.satellite.satChannel()) {
        label = odd ? "Sat Break (P)" : "Liner 1 (P)";
        if (satelliteActionsAllowed()) {
            if (odd)
                ports_.automation.StartBreak();
            else
                ports_.liners.PlayLiner(1);
        }
    }
    ClosureRecorder& rec = ports_.recorder;
    if (channel == rec.recordChannel()) {
        // An odd input keeps the label set by the satellite part above, or stays without one.
        if (!odd)
            label = "Start Record (R)";
        if (!rec.recordEventRequest() && rec.recorderBusy() && !odd)
            rec.StartRecord();
        if (rec.recordEventRequest())
            rec.ProcessLongTR("Record Event", odd ? "StartBreak()" : "PlayLiner(1)");
    }
}

// 4. Channel 16, whose break and liner are inputs 6 and 7 of bank 7.
void ClosureActions::channel16(int bank, int input, std::string& label) {
    const int p = ports_.satellite.satChannel();
    ClosureRecorder& rec = ports_.recorder;
    const int r = rec.recordChannel();
    if (bank != 7 || (p != 16 && r != 16))
        return;
    if (input == 6)
        label = "Sat Break (P)";
    else if (input == 7)
        label = "Liner 1 (P)";
    // When satellite and recorder are both on channel 16, a busy recorder keeps the closure from
    // the satellite side.
    if (p == 16 && satelliteActionsAllowed() && (r != 16 || !rec.recorderBusy())) {
        if (input == 6)
            ports_.automation.StartBreak();
        else if (input == 7)
            ports_.liners.PlayLiner(1);
    }
    if (!rec.recordEventRequest() && r == 16 && rec.recorderBusy() && input == 7)
        rec.StartRecord();
    // While a record event is requested, the other inputs of bank 7 reach the recorder too, with
    // an empty command.
    if (r == 16 && rec.recordEventRequest())
        rec.ProcessLongTR("Record Event", input == 6   ? "StartBreak()"
                                          : input == 7 ? "PlayLiner(1)"
                                                       : "");
}

// 5. The station's general inputs on bank 7.
void ClosureActions::generalBank(int input, std::string& label) {
    // These inputs act without asking satelliteActionsAllowed(), and their labels replace those
    // channel16 set for inputs 6 and 7. Input 8 does nothing and leaves the label as it was.
    switch (input) {
    case 1:
        ports_.recorder.StartRecord();
        label = "Start Record";
        break;
    case 2:
        ports_.automation.GoToNextEvent();
        label = "Go to next";
        break;
    case 3:
        ports_.timeMark.TimeSync();
        label = "Time sync";
        break;
    case 4:
        ports_.automation.StartBreak();
        label = "Start Sat Break";
        break;
    case 5:
        ports_.automation.LivePlay();
        label = "Live Break";
        break;
    case 6:
        ports_.mute.MutePlayList(true);
        label = "Mute play list";
        break;
    case 7:
        ports_.mute.MutePlayList(false);
        label = "Un-mute play list";
        break;
    default:
        break;
    }
}

} // namespace kestrane::links
