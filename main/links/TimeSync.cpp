/*
 * Sets the PC's clock from an external time mark, in two steps. An accepted mark is stored with
 * both its wall time and its monotonic time, and a timer is asked to call back; that callback
 * works out the corrected time and hands it to the clock setter, whose answer is logged. The
 * stored mark links the two steps: a new mark replaces it, and the callback or switching time sync
 * off clears it. The set-up lives in a two-line file, minute then second, whose existence means
 * that time sync is on.
 */
#include "main/links/TimeSync.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::links {

namespace timeSyncTexts {
const char* const kInvalid = "ERROR: minutes and seconds must be between 0-59";
} // namespace timeSyncTexts

namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

const char* const kTimeSyncFile = "Time Sync";

std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::optional<int> number(const std::string& text) {
    return platform::parseWholeNumber(platform::trim(text));
}

} // namespace

bool isTimeSyncMinute(int minute) {
    return minute == 0 || minute == 29 || minute == 30 || minute == 54 || minute == 59;
}

bool acceptsTimeMark(int mark, int current) {
    if (!isTimeSyncMinute(mark) || current < 0 || current > 59)
        return false;
    // Distance around the hour, kept in 0..59 because % can be negative in C++. Mark 59 with
    // current minute 0 gives -59, then 1, and is accepted; mark 30 with minute 32 gives 2 and is
    // refused.
    const int distance = ((current - mark) % 60 + 60) % 60;
    return distance == 0 || distance == 1 || distance == 59;
}

system_clock::time_point nearestMark(system_clock::time_point closure, int minute, int second) {
    const platform::CivilTime local = platform::Clock::toLocal(closure);
    // The hour of the closure began this long before it (local minutes and seconds; zones and
    // clock changes move whole hours or half hours, never the minutes of an hour's inside).
    const auto intoHour =
        milliseconds((local.minute * 60 + local.second) * 1000LL + local.millisecond);
    const auto hourStart = closure - intoHour;
    const auto inHour = hourStart + milliseconds((minute * 60 + second) * 1000LL);
    system_clock::time_point best = inHour;
    // The neighbouring hours matter near the hour's edge: for a closure at 11:00:10 and a mark of
    // 59:00, 11:59:00 is almost an hour away but 10:59:00 only 70 seconds, so the earlier one
    // wins. On a tie the closure's own hour stays.
    for (const auto candidate : {inHour - std::chrono::hours(1), inHour + std::chrono::hours(1)}) {
        const auto d = candidate > closure ? candidate - closure : closure - candidate;
        const auto b = best > closure ? best - closure : closure - best;
        if (d < b)
            best = candidate;
    }
    return best;
}

ClockSync::ClockSync(Ports ports, const platform::Clock& clock, platform::Dialogs& dialogs,
                     std::filesystem::path setupFolder)
    : ports_(ports), clock_(clock), dialogs_(dialogs), file_(setupFolder / kTimeSyncFile) {}

ClockSync::~ClockSync() = default;

void ClockSync::attachView(TimeSyncView& view) {
    view_ = &view;
    view_->showSettings(settings_, ticked_);
}

void ClockSync::applySettings(const TimeSyncSettings& settings) {
    settings_ = settings;
    std::error_code ec;
    // The box follows the file's existence, not the texts passed in.
    ticked_ = std::filesystem::exists(file_, ec);
    view_->showSettings(settings_, ticked_);
}

void ClockSync::TimeSync() {
    // Empty or unreadable minute text means no mark is taken. The second isn't looked at until the
    // clock is set.
    const auto m = number(settings_.minute);
    if (!m)
        return;
    const auto now = clock_.now();
    if (!acceptsTimeMark(*m, platform::Clock::toLocal(now).minute))
        return;
    // A further mark inside the wait restarts it: one clock change follows the last mark.
    closure_ = Closure{now, clock_.monotonicMs()};
    ports_.timer.requestTimeSync();
}

void ClockSync::SetTimeSync() {
    if (!closure_)
        return;
    // Taken out before anything can fail, so one mark leads to at most one clock change and a
    // further timer call does nothing.
    const Closure closure = *closure_;
    closure_.reset();
    // Read before the change, since afterwards the old time is gone and the log needs it.
    const platform::CivilTime old = clock_.localTime();
    const std::string oldText =
        twoDigits(old.hour) + ":" + twoDigits(old.minute) + ":" + twoDigits(old.second);
    // Parsed again because the set-up may have changed during the wait.
    const auto m = number(settings_.minute);
    const auto s = number(settings_.second);
    if (!m || !s || *s < 0 || *s > 59 || !isTimeSyncMinute(*m)) {
        ports_.log.UpdateEventLog("X", "TSYNCERR", "Time sync set-up unreadable", "",
                                  "The time sync was not done: the minute '" + settings_.minute +
                                      "' and second '" + settings_.second +
                                      "' of the time mark are not valid");
        return;
    }
    const auto mark = nearestMark(closure.civil, *m, *s);
    // The monotonic difference adds the real wait, unaffected by changes to the wall clock. A
    // closure at 10:58:40 for mark 59:00, handled 90.2 seconds later, gives 10:59:00 plus 90.2
    // seconds, or 11:00:30.2.
    const auto target = mark + milliseconds(clock_.monotonicMs() - closure.monotonicMs);
    // Set before the call, so an answer that arrives during it still leaves the flag cleared.
    settingClock_ = true;
    ports_.setter.setTime(target, [this, alive = std::weak_ptr<int>(alive_), oldText,
                                   target](bool ok, const std::string& reason) {
        // Must come before any use of the object, which may have been destroyed while the answer
        // was pending.
        if (alive.expired())
            return;
        finished(ok, reason, oldText, target);
    });
}

void ClockSync::finished(bool ok, const std::string& reason, const std::string& oldText,
                         system_clock::time_point target) {
    // Cleared on success and failure alike, as the request has been answered.
    settingClock_ = false;
    const platform::CivilTime t = platform::Clock::toLocal(target);
    const std::string newText =
        std::to_string(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
    if (!ok) {
        ports_.log.UpdateEventLog("X", "TSYNCERR", "Time sync failed", "",
                                  "The clock could not be set from " + oldText + " to " + newText +
                                      ": " + reason);
        return;
    }
    const std::string title = oldText + " to " + newText;
    ports_.log.UpdateEventLog("X", "TIMESYNC", title, "", "A time sync was intiated at: " + title);
    view_->showHint("Time Sync: " + title);
}

void ClockSync::timeSyncBoxClicked(bool ticked) {
    view_->showSetupPanel(ticked);
}

void ClockSync::saveSettings(const std::string& minute, const std::string& second) {
    // Boxes holding only spaces count as empty, which leads to the switch-off path below.
    if (!platform::trim(minute).empty() && !platform::trim(second).empty()) {
        const auto m = number(minute);
        const auto s = number(second);
        if (!m || !s || *s < 0 || *s > 59 || !isTimeSyncMinute(*m)) {
            settings_ = {};
            view_->showSettings(settings_, ticked_);
            dialogs_.message(timeSyncTexts::kInvalid);
            return;
        }
        std::string error;
        // The file is written before the settings in memory change, so a failed save leaves the
        // previous ones in force. The numbers are written back from their parsed form, so "07" is
        // stored as "7".
        if (!platform::writeTextLines(file_, {std::to_string(*m), std::to_string(*s)}, &error)) {
            ports_.log.UpdateEventLog("X", "TSYNCERR", "Time sync not saved", "",
                                      "The time sync set-up could not be saved: " + error);
            dialogs_.message("ERROR: the time sync could not be saved\n\r\n\r" + error);
            return;
        }
        settings_ = {std::to_string(*m), std::to_string(*s)};
        ticked_ = true;
        view_->showSettings(settings_, ticked_);
        return;
    }
    std::error_code ec;
    // Removing a file that doesn't exist isn't an error, so switching off twice logs nothing.
    std::filesystem::remove(file_, ec);
    if (ec)
        ports_.log.UpdateEventLog("X", "TSYNCERR", "Time sync not removed", "",
                                  "\"Time Sync\" could not be deleted: " + ec.message());
    ticked_ = false;
    // Time sync is off: a mark no longer counts.
    settings_ = {};
    // With the mark dropped, a timer call already on its way finds nothing to do.
    closure_.reset();
    view_->showSettings(settings_, ticked_);
    view_->showSetupPanel(false);
}

} // namespace kestrane::links
