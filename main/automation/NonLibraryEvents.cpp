/*
 * Carries out play list entries that make the station act instead of playing audio.
 * special_play_event is the way in: it reads the entry's cart and title, takes the kind from the
 * cart and passes source, satellite and serial events to their own methods, which read their
 * settings from fixed character positions or from the title. The resulting state lies in public
 * fields shared with other station code. A running ball game can hold a source start back;
 * midEventSource remembers the source until StartSourceMidEventIfChannelNotZero puts it on the
 * air.
 */
#include "main/automation/NonLibraryEvents.h"

#include "main/playback/PlayListEventKinds.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cstdio>
#include <system_error>

namespace kestrane::automation {

namespace {

// Characters `from`..`from + count - 1` (counted from 1) of a text; shorter when it ends.
std::string chars(std::string_view text, std::size_t from, std::size_t count) {
    // A position of 0 would wrap round in the subtraction below, and substr throws when it starts
    // beyond the end. For "SOURCE07", position 7 and count 2 give "07".
    if (from < 1 || from > text.size())
        return {};
    return std::string(text.substr(from - 1, count));
}

using platform::twoFigures;

} // namespace

SpecialEvents::SpecialEvents(const playback::PlayList& playList, InterfaceUnit& unit,
                             BallGameState& games, SatelliteControl& satellite,
                             links::EventLog& log, const platform::Clock& clock,
                             std::filesystem::path dataRoot)
    : list_(playList), unit_(unit), games_(games), satellite_(satellite), log_(log), clock_(clock),
      dataRoot_(std::move(dataRoot)) {}

SpecialEvents::EntryTexts SpecialEvents::entryTexts(std::int32_t dirNumber) const {
    EntryTexts t;
    const auto ref = library::decodeDirNumber(dirNumber, list_.librarySize());
    // Only a row 4 number is looked up; any other kind takes the same error path as an entry with
    // a blank cart, with readable and special left false.
    const library::DirectoryInfo* e =
        ref.kind == library::DirKind::Row4 ? list_.entryOf(dirNumber) : nullptr;
    if (!e || platform::trim(e->Cart.str()).empty()) {
        t.cart = "SE ERROR";
        t.title = "Dir #:" + std::to_string(dirNumber);
        return t;
    }
    t.cart = platform::toUpperAscii(platform::trim(e->Cart.str()));
    t.title = e->Title.str();
    t.readable = true;
    t.special = list_.isSpecialEntry(dirNumber);
    return t;
}

std::optional<int> SpecialEvents::sourceNumber(std::string_view cart) {
    // "SOURCE 7" gives " 7", read as "07" and so 7; "SOURCE7" has one character left and is
    // refused.
    std::string nn = chars(cart, 7, 2);
    if (nn.size() != 2)
        return std::nullopt;
    if (nn[0] == ' ')
        nn[0] = '0';
    if (nn[0] < '0' || nn[0] > '9' || nn[1] < '0' || nn[1] > '9')
        return std::nullopt;
    return (nn[0] - '0') * 10 + (nn[1] - '0');
}

bool SpecialEvents::gameOn() const {
    return games_.ballGameOn();
}

bool SpecialEvents::gameDelayed() const {
    return games_.ballGameDelayed();
}

void SpecialEvents::action(const std::string& text) {
    // Kept here as well as shown, so the text is still at hand when no window is attached.
    lastActionText = text;
    view_->showActionText(text);
}

std::string SpecialEvents::timeText() const {
    const auto t = clock_.localTime();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    char padded[32];
    // Pads the eight-character time to twelve, so the texts after it in satlog line up.
    std::snprintf(padded, sizeof padded, "%-12s", buf);
    return padded;
}

bool SpecialEvents::isPlayable(std::int32_t dirNumber) const {
    const EntryTexts e = entryTexts(dirNumber);
    // All three must hold: a special-looking cart name is not enough unless the play list also
    // allocated the entry as special.
    return e.readable && e.special && playback::isPlayableKind(playback::specialKindOf(e.cart));
}

bool SpecialEvents::special_play_event(std::int32_t dirNumber, int phase) {
    const EntryTexts e = entryTexts(dirNumber);
    if (!isPlayable(dirNumber))
        return false;

    using playback::SpecialKind;
    const SpecialKind kind = playback::specialKindOf(e.cart);
    switch (kind) {
    case SpecialKind::EndGame:
        // End-game and break events answer true to phase 0 only; in phase 1 they act and still
        // return false.
        if (phase == 1) {
            games_.EndGameEventInPlaylist();
            action("End Game Event");
        }
        return phase == 0;
    case SpecialKind::TimedBreak:
    case SpecialKind::FloatingBreak:
        if (phase == 1)
            action(kind == SpecialKind::TimedBreak ? "Timed Break" : "Floating Break");
        return phase == 0;
    case SpecialKind::Source:
        return phase == 0 ? true : sourceEvent(e, phase);
    case SpecialKind::SatelliteStart:
    case SpecialKind::SatelliteStop:
        if (phase == 0)
            return true;
        // Satellite start and stop are separate entries, each carried out at its own phase 1, so
        // the end of either entry changes nothing.
        if (phase != 1)
            return false;
        return kind == SpecialKind::SatelliteStop ? satelliteStop() : satelliteStart(e);
    case SpecialKind::SerialString:
        return phase == 0 ? true : serialString(e, phase);
    case SpecialKind::Custom:
        // The custom command itself does nothing in this station.
        action(platform::cutChars("Executed special command " + e.title, 51));
        return true;
    case SpecialKind::None:
    case SpecialKind::Drop:
    case SpecialKind::Marker:
        break;
    }
    return false;
}

bool SpecialEvents::sourceEvent(const EntryTexts& e, int phase) {
    const std::optional<int> nn = sourceNumber(e.cart);
    bool fileFound = false;
    if (phase == 1) {
        // Remembered even though the game keeps the air, so that the source can be switched on
        // when the game hands it back.
        if (gameOn() && nn)
            midEventSource = *nn;
        // Cleared at each start, so a cart found for an earlier source or hour does not linger.
        gameFileCart.clear();
        // The ball-game file of this source for the current hour: when it exists the game
        // takes the air over. The name is built only from a two-figure source number.
        if (nn) {
            const auto t = clock_.localTime();
            char stamp[32];
            // Source 7 on 4 March of a year ending in 25, at any minute past 15 hours, looks for
            // "SOURCE07-03-04-25-15".
            std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d-%02d", t.month, t.day, t.year % 100,
                          t.hour);
            const std::string cart = "SOURCE" + twoFigures(*nn);
            const std::string name = cart + "-" + stamp;
            std::error_code ec;
            if (platform::isSafeFileName(name) &&
                std::filesystem::exists(dataRoot_ / "SpecialEvents" / name, ec)) {
                gameFileCart = cart;
                fileFound = true;
            }
        }
    }
    // A start or a stop leaves the switcher alone while an undelayed game is on. The file test can
    // only hold back a start, since fileFound is set in phase 1 alone.
    if ((gameOn() && !gameDelayed()) || fileFound)
        return false;

    if (phase == 1) {
        if (!nn) {
            // A source number that cannot be read switches nothing on.
            unit_.setProgramSource(0);
            midEventSource = 0;
            log_.UpdateEventLog("E", "SOURCE", e.cart + " not valid", "",
                                "The source event " + e.cart +
                                    " has no two-figure source number; the program switcher "
                                    "was switched off");
            return false;
        }
        pgmSourceInProgress = *nn;
        sourceEventOn = true;
        sourceEventChannel = *nn;
        unit_.setProgramSource(*nn);
        action("Started switcher source " + twoFigures(*nn));
        return true;
    }
    // The stop does not depend on the source number: an unreadable one still switches the source
    // off, and the action text then shows the cart's raw characters.
    sourceEventOn = false;
    sourceEventChannel = 0;
    unit_.setProgramSource(0);
    midEventSource = 0;
    pgmSourceInProgress = 0;
    action("Stopped switcher source " + (nn ? twoFigures(*nn) : chars(e.cart, 7, 2)));
    return true;
}

// Cart characters 4-5 are the channel and 7-8 the jock; title character 11 is the mode and 13-15
// the minutes. "SAT12-34" with "R" and "120" in those title places gives channel 12, jock 34,
// random order and 7200 seconds.
bool SpecialEvents::satelliteStart(const EntryTexts& e) {
    playlistSatMode = true;
    satActive = true;
    const auto channel = platform::parseWholeNumber(chars(e.cart, 4, 2));
    satChannel = channel ? *channel : 1;
    const auto jock = platform::parseWholeNumber(chars(e.cart, 7, 2));
    satSetting2 = jock ? *jock : 1;
    const auto minutes = platform::parseWholeNumber(chars(e.title, 13, 3));
    // Unreadable minutes fall back to 300 seconds, while a written zero means a whole day, 86400
    // seconds.
    if (!minutes)
        satDurationSec = 300;
    else if (*minutes * 60 == 0)
        satDurationSec = 86400;
    else
        satDurationSec = *minutes * 60;
    const std::string mode = chars(e.title, 11, 1);
    satOrderMode = mode == "R" ? 1 : 0;
    // Called after the fields are filled, so satellite code that reads them finds the new
    // settings.
    satellite_.StartSatellite();
    action("Started Satellite mode");
    satlog.push_front(timeText() + ", Start Sat" + ", Ch=" + std::to_string(satChannel) +
                      ", Jock=" + std::to_string(satSetting2) +
                      ", Var=" + std::to_string(satDurationSec) + ", Mode=" + mode);
    log_.UpdateEventLog("", "MANULSAT", "Started Sat in Play list", "ALL",
                        "The SAT mode was started in the play list: Ch=" +
                            std::to_string(satChannel) + ", Jock=" + std::to_string(satSetting2));
    return true;
}

void SpecialEvents::startSatelliteByHand(int channel, int jock, int durationSec) {
    // Only the shared fields change here: playlistSatMode keeps its value, and StartSatellite, the
    // action text and the logs are left out.
    satActive = true;
    satChannel = channel;
    satSetting2 = jock;
    satDurationSec = durationSec;
    satOrderMode = 1;
}

bool SpecialEvents::satelliteStop() {
    playlistSatMode = false;
    satActive = false;
    // These are the fields' initial values, so a stopped satellite mode looks the same as one
    // never started.
    satSetting2 = 0;
    satChannel = 0;
    satDurationSec = 300;
    satOrderMode = 2;
    satellite_.StopSatellite();
    action("Stopped Satellite mode");
    satlog.push_front(timeText() + ", Stopped Satellite mode");
    log_.UpdateEventLog("", "MANULSAT", "Sat Stopped in Play List", "ALL",
                        "The Play List SAT mode was stopped in the Play list");
    return true;
}

bool SpecialEvents::serialString(const EntryTexts& e, int phase) {
    const std::string text = unit_.GetSpecialCOMstring(e.title);
    // Only the start sends. An empty string means there is nothing to send and is passed over
    // without a log entry, unlike a failed send.
    if (phase != 1 || text.empty())
        return false;
    if (!unit_.sendSerialString(text)) {
        log_.UpdateEventLog("E", "COM2OUT", "COM evented output failed", "",
                            "The com event " + e.cart + " could not be sent on COM2");
        return false;
    }
    action("Send Serial output " + text);
    log_.UpdateEventLog("", "COM2OUT", "COM evented output", "ALL",
                        "A com event was outputed from COM2: " + text);
    return true;
}

void SpecialEvents::StartSourceMidEventIfChannelNotZero() {
    // Zero stands for no source waiting. The number is kept after the switch, so a further call
    // selects the same source again until something clears it.
    if (midEventSource == 0)
        return;
    pgmSourceInProgress = midEventSource;
    sourceEventChannel = midEventSource;
    sourceEventOn = true;
    unit_.setProgramSource(midEventSource);
}

} // namespace kestrane::automation
