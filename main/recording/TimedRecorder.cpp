#include "main/recording/TimedRecorder.h"

#include "common/CartFileName.h"
#include "common/StationPath.h"
#include "common/TimeText.h"
#include "main/recording/RecordingNames.h"
#include "main/recording/TakeAudio.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kestrane::recording {
namespace {

namespace fs = std::filesystem;

constexpr int kPeakResetTicks = 300;
constexpr int kFirstLoadTicks = 30;
constexpr int kLongestWaitS = 1800;

std::string tenthsText(std::int64_t tenths) {
    return common::TenthsToRunTime(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(tenths, 0, INT32_MAX)));
}

using platform::twoFigures;

const char* const kTriggerCaptions[] = {"Timed Start", "Closure Start", "Timed Audio Start",
                                        "Closure Audio Start"};

// A cart number or title that would shift the fields of the file name, reach outside the library
// folder or hide control characters.
bool unsafeName(const trrecord& r, const std::string& name) {
    for (const std::string* field : {&r.cart.str(), &r.title.str(), &r.type.str()}) {
        if (common::ContainsIllegalFileChars(*field) || field->find('+') != std::string::npos)
            return true;
    }
    return platform::trim(r.cart.str()).empty() || !platform::isSafeFileName(name);
}

} // namespace

TimedRecorder::TimedRecorder(TimedRecordList& list, RecordSwitcher& switcher,
                             RecordingLibrary& library, RecorderAudio& audio,
                             const EncodingChainState& encoding, links::EventLog& log,
                             platform::Dialogs& dialogs, const platform::Clock& clock,
                             platform::TimerService& timers, TimedRecorderPlaces places)
    : list_(list), switcher_(switcher), library_(library), audio_(audio), encoding_(encoding),
      log_(log), dialogs_(dialogs), clock_(clock), timers_(timers), places_(std::move(places)) {
    timer_ = timers.createTimer("Timer1", kTickMs, [this] { Timer1Timer(); });
}

TimedRecorder::~TimedRecorder() {
    timer_->setEnabled(false);
}

void TimedRecorder::startTimer() {
    timer_->setEnabled(true);
}

void TimedRecorder::stopTimer() {
    timer_->setEnabled(false);
}

bool TimedRecorder::timerRunning() const {
    return timer_->enabled();
}

bool TimedRecorder::busy() const {
    return timedRecording_ || manualRecording_ || linerRecording_ || recorderBusy_ ||
           waitingForAudio_;
}

void TimedRecorder::log(const std::string& code, const std::string& title,
                        const std::string& message) {
    // A failing log step is skipped; the tick goes on.
    try {
        log_.UpdateEventLog("T", code, title, "", message);
    } catch (const std::exception&) {
    }
}

void TimedRecorder::Timer1Timer() {
    const platform::CivilTime now = clock_.localTime();
    const int nowS = now.hour * 3600 + now.minute * 60 + now.second;
    const int today = now.dayOfWeek;
    const std::int64_t nowMs = clock_.monotonicMs();

    // 1. The shown input peak restarts every 6 seconds. The ticks of a rest count as if they
    // had come.
    if (restedAtMs_) {
        tickCount_ += static_cast<int>(
            std::clamp<std::int64_t>((nowMs - *restedAtMs_) / kTickMs - 1, 0, kPeakResetTicks));
        restedAtMs_.reset();
    }
    if (++tickCount_ >= kPeakResetTicks) {
        tickCount_ = 0;
        peakHold_ = 0;
    }
    // 2. Audio arrived since the last tick.
    if (audioStartRequest_) {
        audioStartRequest_ = false;
        StartTimedRecordEvent();
    }
    // 3. The encoding chain's indicator and rate read-out.
    if (const bool running = encoding_.inputRunning(); shown_.encodingRunning != running) {
        shown_.encodingRunning = running;
        view_->showEncodingInputRunning(running);
    }
    const auto rate = encoding_.waveFileSampleRate();
    if (std::string text = rate ? std::to_string(*rate / 1000) + "k/s" : std::string();
        shown_.encodingRate != text) {
        shown_.encodingRate = text;
        view_->showEncodingRate(text);
    }
    // `Panel6`: the time of day, once a second.
    if (std::string time = common::pcLongTime(now); shown_.timeOfDay != time) {
        view_->showTimeOfDay(time);
        shown_.timeOfDay = std::move(time);
    }
    // 4. The first load of the list.
    if (reloadPending_ && ++reloadTicks_ >= kFirstLoadTicks) {
        reloadPending_ = false;
        list_.LoadTRArray();
    }
    // 5.-6.
    scan(nowS, today);
    // Also with no line left: a list deleted whole leaves nothing due, and the count-down must
    // not stand at the time it last showed.
    countdown(nowS, today);
    // 7.-9. The event due now, by its own copy's trigger.
    if (startDue_) {
        const int trigger = current_.trigger;
        if (trigger == 0)
            StartTimedRecordEvent();
        else if (trigger == 2 && !waitingForAudio_)
            startWait(false, nowS);
        else if ((trigger == 1 || trigger == 3) && !recorderBusy_)
            startWait(true, nowS);
    }
    // 10. A closure while waiting for one.
    if (recorderBusy_ && recordClosureFlag_) {
        recordClosureFlag_ = false;
        recorderBusy_ = false;
        const std::string cart = currentTRCart_;
        log("TREVENT", cart + ", closure rcvd",
            "A timed record event has received a closure to begin recording cart number: " + cart);
        if (current_.trigger == 3) {
            waitingForAudio_ = true;
            audioDetected_ = false;
            ResetPeakDetect();
            log("TREVENT", cart + ", wait for audio",
                "A timed record event has received a closure and is not waiting for audio for "
                "cart number: " +
                    cart);
        } else {
            StartTimedRecordEvent();
        }
    }
    // 11.
    if (recorderBusy_ || waitingForAudio_)
        timeOut(nowS);
    // 12. A closure or a peak that comes while nothing waits is dropped.
    recordClosureFlag_ = false;
    audioDetected_ = false;
    // 13.-14.
    showInputReadout();
    if (const bool recording = manualRecording_ || timedRecording_; shown_.recording != recording) {
        shown_.recording = recording;
        view_->showRecording(recording);
    }
    // 15. (manual and liner recordings count up)
    if (manualRecording_ || linerRecording_)
        view_->showRecordTime(tenthsText((nowMs - recordStartTick_) / 100));
    // 16.
    endOfRecording(nowMs);
    // A take copied in from another file system is filed once its copy is whole.
    filingTick();
    // The detector's blocks since this tick: audio that arrives starts the next tick. Nobody
    // looks at the level of an idle recorder: its monitor input sleeps.
    if (idle()) {
        audio_.restMonitor();
    } else {
        peakReady();
        showMeters();
    }
    lastTickSecond_ = nowS;
    lastTickDay_ = today;
    restWhileIdle();
}

bool TimedRecorder::idle() const {
    return !busy() && !audioStartRequest_ && !setupInProgress_ && !recordArmed_ && !startDue_ &&
           !reloadPending_ && !view_->readoutsShown();
}

void TimedRecorder::restWhileIdle() {
    if (!idle())
        return;
    restedAtMs_ = clock_.monotonicMs();
    timer_->restUntil(timers_.nextSecondMs());
}

void TimedRecorder::scan(int nowS, int today) {
    startDue_ = false;
    // The clock jumped ahead since the last tick: a start second it skipped is caught up while
    // the event's end is still ahead.
    const bool jumped = lastTickSecond_ && lastTickDay_ == today && nowS - *lastTickSecond_ > 1;
    const int last = std::min(list_.lineCount(), kMaxTimedEvents);
    for (int n = 1; n <= last; ++n) {
        const trrecord& r = list_.event(n);
        if (r.day != today)
            continue;
        const int s = r.startSecond();
        // Once per event: every tick of the set-up second comes here.
        if (s - 2 == nowS && !(skippedIndex_ == n && skippedDay_ == today))
            SetupTimedRecordEvent(n);
        const bool due = s == nowS;
        const bool skippedByJump =
            jumped && s < nowS && s > *lastTickSecond_ && s + r.length > nowS;
        if (due || skippedByJump) {
            if (startedThisSecond_)
                return;
            startedThisSecond_ = true;
            // An event skipped at its set-up is passed over: no start, no wait, no recording.
            if (skippedIndex_ == n && skippedDay_ == today)
                return;
            const bool armedForThis =
                recordArmed_ && !setupInProgress_ && !busy() && current_ == list_.event(n);
            if (!armedForThis) {
                if (busy()) {
                    // A recording runs (or an event waits): it goes on unchanged.
                    const std::string cart = platform::trim(r.cart.str());
                    log("TREVENT", cart + ", skipped busy",
                        "The timed record event for cart number: " + cart +
                            " was skipped because the recorder was busy");
                    return;
                }
                // Set up first: the event never records into another's file.
                if (!SetupTimedRecordEvent(n))
                    return;
            }
            startDue_ = true;
            currentTRCart_ = platform::trim(current_.cart.str());
            log("TREVENT", currentTRCart_ + ", begin TR event",
                "A timed record event was started for cart number: " + currentTRCart_);
            return;
        }
        if (s > nowS) {
            startedThisSecond_ = false;
            return;
        }
    }
}

void TimedRecorder::countdown(int nowS, int today) {
    if (!recorderBusy_ && !waitingForAudio_) {
        std::string text = "00:00:00.0";
        const int last = std::min(list_.lineCount(), kMaxTimedEvents);
        for (int n = 1; n <= last; ++n) {
            const trrecord& r = list_.event(n);
            if (r.day != today || r.startSecond() < nowS)
                continue;
            const int away = r.startSecond() - nowS;
            if (away >= 1 && away <= 86399)
                text = tenthsText(std::int64_t{away} * 10);
            break;
        }
        view_->showCountdown(text);
        const int trigger = current_.trigger;
        if (trigger >= 0 && trigger <= 3)
            view_->showNextRecordCaption(kTriggerCaptions[trigger]);
    } else {
        const std::int64_t left = waitDeadline_ - nowS;
        view_->showCountdown(left >= kSecondsPerDay ? ">>>>>"
                             : left <= 0            ? "00:00:00.0"
                                                    : tenthsText(left * 10));
        view_->showNextRecordCaption(recorderBusy_ ? "Waiting for Closure" : "Waiting for Audio");
    }
}

bool TimedRecorder::SetupTimedRecordEvent(int index) {
    if (setupInProgress_)
        return false;
    // A recording runs or an event waits: it goes on unchanged (no new length, no new target).
    if (busy())
        return false;
    // Set up already (every tick of the set-up second comes here).
    if (recordArmed_ && current_ == list_.event(index))
        return true;
    setupInProgress_ = true;
    recordArmed_ = true;
    currentTRIndex_ = index;
    current_ = list_.event(index);
    current_.type = typeOrDefault(current_.type.str());
    const std::string cart = platform::trim(current_.cart.str());
    skippedIndex_ = 0;
    duplicate_.clear();

    view_->showEvent(cart, current_.title.str(), current_.type.str());
    recordSource_ = current_.source;
    recordLengthMs_ = std::int64_t{current_.length} * 1000;
    recordRuntimeText_ = recordRuntimeText(std::int64_t{current_.length} * 10);

    // The record switcher, whatever was sent last.
    const std::string command = "!RS " + twoFigures(current_.source) + "!";
    view_->showSwitcherCommand(command);
    try {
        switcher_.forceRecordSwitcher(current_.source);
    } catch (const std::exception&) {
    }

    auto skip = [&] {
        setupInProgress_ = false;
        recordArmed_ = false;
        skippedIndex_ = index;
        skippedDay_ = current_.day;
        return false;
    };
    const std::string name = ConvertTRRecordToNolvofilename(
        current_, std::int64_t{current_.length} * 10, library_.directory());
    if (unsafeName(current_, name)) {
        log("TR-ST-E3", cart + ", unsafe name",
            "The recording for cart number: " + cart +
                " could not be set up because its file name is not safe: " + name);
        return skip();
    }
    const fs::path target = library_.libraryFolder() / name;
    // Counted as the station spells the path ("C:\Velmora\Ombrix\Library\..."), not on
    // this PC's data root, as for recordings made by hand.
    if (common::stationPathChars(target, places_.dataRoot) > common::kMaxStationPathChars) {
        log("TR-ST-E2", cart + ", path too long",
            "The recording for cart number: " + cart +
                " could not be started because the record path was too long");
        return skip();
    }
    std::error_code ec;
    if (fs::exists(target, ec))
        log("TREVENT", cart + ", setup re-record",
            "The timed RE-record for cartnumber: " + cart + " was setup");
    else
        log("TREVENT", cart + ", setup new-record",
            "The timed NEW-record for cartnumber: " + cart + " was setup");
    target_ = target;
    take_ = places_.tempFolder / name;

    // Another file of the same cart is retired with the old audio once the take is in.
    if (const fs::path present = presentFileOf(cart); present != target_)
        duplicate_ = present;
    setupInProgress_ = false;
    return true;
}

bool TimedRecorder::startTake(std::string* error) {
    std::error_code ec;
    fs::create_directories(places_.tempFolder, ec);
    // A take left from an interrupted recording of the same name is not ours to keep.
    fs::remove(take_, ec);
    try {
        return audio_.startRecording(take_, error);
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

void TimedRecorder::StartTimedRecordEvent() {
    recordArmed_ = false;
    recordStartTick_ = clock_.monotonicMs();
    std::string error;
    if (!startTake(&error)) {
        log("TR-ST-E1", currentTRCart_ + ", not started",
            "The recording for cart number: " + currentTRCart_ + " could not be started: " + error);
        return;
    }
    ResetPeakDetect();
    recordStartTick_ = clock_.monotonicMs();
    timedRecording_ = true;
}

std::int64_t TimedRecorder::waitDeadlineFor(int nowS) const {
    // The recording, started at the deadline, ends 5 seconds before the next event of the day.
    std::int64_t deadline = nowS + kLongestWaitS;
    const int start = current_.startSecond();
    std::optional<int> next;
    const int last = std::min(list_.lineCount(), kMaxTimedEvents);
    for (int n = 1; n <= last; ++n) {
        const trrecord& r = list_.event(n);
        if (r.day == current_.day && r.startSecond() > start && (!next || r.startSecond() < *next))
            next = r.startSecond();
    }
    if (next)
        deadline = *next - (current_.length + 5);
    return std::min<std::int64_t>(deadline, nowS + kLongestWaitS);
}

void TimedRecorder::startWait(bool closure, int nowS) {
    const std::string cart = currentTRCart_;
    if (closure) {
        recorderBusy_ = true;
        waitingForAudio_ = false;
        waitDeadline_ = waitDeadlineFor(nowS);
        log("TREVENT", cart + ", wait for closure",
            "A timed record event is waiting for a closure for cart number: " + cart);
    } else {
        waitingForAudio_ = true;
        audioDetected_ = false;
        ResetPeakDetect();
        waitDeadline_ = waitDeadlineFor(nowS);
        log("TREVENT", cart + ", wait for audio",
            "A timed record event is waiting for audio for cart number: " + cart);
    }
}

void TimedRecorder::timeOut(int nowS) {
    if (waitDeadline_ > kSecondsPerDay)
        waitDeadline_ -= kSecondsPerDay;
    const std::int64_t over = nowS - waitDeadline_;
    if (over <= 0 || over >= 43200)
        return;
    recorderBusy_ = false;
    waitingForAudio_ = false;
    setupInProgress_ = false;
    recordArmed_ = false;
    try {
        switcher_.SetRecordSwitcher(0);
    } catch (const std::exception&) {
    }
    view_->showNote("Record switcher source: Off");
    waitDeadline_ = 0;
    log("TREVENT", currentTRCart_ + ", rec timed out",
        "The timed record event for " + currentTRCart_ +
            " has timed out waiting for a closure of audio");
}

void TimedRecorder::endOfRecording(std::int64_t nowMs) {
    if (!timedRecording_ || manualRecording_)
        return;
    const std::int64_t remaining = recordLengthMs_ + recordStartTick_ - nowMs;
    view_->showRecordTime(remaining < 0 ? "00:00:00.0" : tenthsText(remaining / 100));
    if (remaining > 0 || setupInProgress_)
        return;
    timedRecording_ = false;
    try {
        audio_.stopRecording();
    } catch (const std::exception&) {
    }
    std::int64_t recordedMs = 0;
    try {
        recordedMs = audio_.recordedMs();
    } catch (const std::exception&) {
    }
    ResetPeakDetect();
    recordStartTick_ = 0;
    setupInProgress_ = false;
    recordArmed_ = false;
    log("TREVENT", currentTRCart_ + ", time stop",
        "The timed record for cart number " + currentTRCart_ +
            " has stopped at the end of the recording");
    fileTake(recordedMs);
}

fs::path TimedRecorder::stagingOf(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".take");
}

fs::path TimedRecorder::presentFileOf(const std::string& cart) const {
    const auto& directory = library_.directory();
    const int last = std::min(directory.DirectoryCount, directory.LibrarySize());
    for (int k = 1; k <= last; ++k)
        if (platform::trim(directory[k].Cart.str()) == cart)
            return platform::trim(directory[k].Path.str());
    // A file the directory does not know yet (added by hand since the last scan) is the cart's
    // audio all the same: the next scan would keep it and drop a take filed beside it.
    try {
        return library_.GetFilePathByCartno(cart);
    } catch (const std::exception&) {
        return {};
    }
}

void TimedRecorder::fileTake(std::int64_t recordedMs, TakeKind kind, const fs::path& alsoRetire) {
    if (const auto why = takeWithoutAudio(take_)) {
        refuseTake(kind, currentTRCart_, *why);
        return;
    }
    Filing filing;
    filing.kind = kind;
    filing.cart = currentTRCart_;
    filing.recordedMs = recordedMs;
    filing.take = take_;
    filing.target = target_;
    for (const fs::path& older : {duplicate_, alsoRetire})
        if (!older.empty() && older != target_)
            filing.retire.push_back(older);
    bringIn(std::move(filing));
}

void TimedRecorder::refuseTake(TakeKind kind, const std::string& cart, const std::string& why) {
    // Nothing was recorded: the take is dropped, and the cart (or liner) keeps the audio it
    // had. The log says it failed, never that a cart was filed.
    std::error_code ec;
    fs::remove(take_, ec);
    std::string message;
    switch (kind) {
    case TakeKind::Timed:
        message = "The timed record for cart number " + cart + " has failed: " + why +
                  "; the cart was not changed";
        break;
    case TakeKind::TimedStoppedByHand:
        message = "The recording for cartnumber: " + cart +
                  " that was manually stopped has failed: " + why + "; the cart was not changed";
        break;
    case TakeKind::Manual:
        message = "The manual recording for cart number " + cart + " has failed: " + why +
                  "; the cart was not changed";
        break;
    case TakeKind::Liner:
        message = "The liner " + cart + " has failed: " + why + "; the liner was not changed";
        break;
    }
    log("TR-FAIL", cart + ", no audio", message);
    // The operator who pressed stop hears of it at once; a timed take is the log's alone.
    if (kind != TakeKind::Timed)
        dialogs_.notify(message);
}

void TimedRecorder::bringIn(Filing filing) {
    std::error_code ec;
    if (!fs::is_regular_file(filing.take, ec)) {
        completeFiling(filing, filing.take, "the take is missing");
        return;
    }
    // A liner folder removed by hand is made again.
    fs::create_directories(filing.target.parent_path(), ec);
    if (platform::sameFileSystem(filing.take.parent_path(), filing.target.parent_path())) {
        completeFiling(filing, filing.take, {});
        return;
    }
    // Another file system: the take is copied beside its target on the worker, so an hour's
    // take never holds up the timer. Until it is filed it takes a name of its own, which the
    // next recording of the same cart cannot overwrite.
    const fs::path waiting =
        filing.take.parent_path() /
        ("." + filing.take.filename().string() + ".filing" + std::to_string(++filingCount_));
    if (platform::renameNoReplace(filing.take, waiting))
        filing.take = waiting;
    filings_.push_back(std::move(filing));
    if (filings_.size() == 1) {
        fs::remove(stagingOf(filings_.front().target), ec);
        copy_.start(filings_.front().take, stagingOf(filings_.front().target));
    }
}

void TimedRecorder::filingTick() {
    if (filings_.empty())
        return;
    const auto result = copy_.takeResult();
    if (!result)
        return;
    const Filing filing = std::move(filings_.front());
    filings_.pop_front();
    completeFiling(filing, stagingOf(filing.target), *result);
    if (!filings_.empty()) {
        std::error_code ec;
        fs::remove(stagingOf(filings_.front().target), ec);
        copy_.start(filings_.front().take, stagingOf(filings_.front().target));
    }
}

void TimedRecorder::completeFiling(const Filing& filing, const fs::path& in,
                                   const std::string& copyError) {
    const std::string& cart = filing.cart;
    const bool copied = in != filing.take;
    std::error_code ec;
    auto failed = [&](const std::string& why) {
        // The take stays in the temporary folder; the cart keeps its old audio.
        if (copied)
            fs::remove(in, ec);
        switch (filing.kind) {
        case TakeKind::Liner:
            log("TREVENT", cart + ", no file",
                "The liner " + cart + " could not be filed in " +
                    filing.target.parent_path().string() + ": " + why);
            break;
        case TakeKind::Manual:
            log("TREVENT", cart + ", no file",
                "The manual recording for cart number " + cart + " could not be filed" +
                    (why.empty() ? std::string() : " (" + why + ")"));
            break;
        case TakeKind::TimedStoppedByHand:
            log("TREVENT", cart + ", no file",
                "The audio file for cartnumber: " + cart +
                    " that was manually stopped DOES NOT exist." +
                    (why.empty() ? std::string() : " (" + why + ")"));
            break;
        case TakeKind::Timed:
            log("TREVENT", cart + ", no file",
                "The timed record for cart number " + cart +
                    " has been completed but the cart DOES NOT exists" +
                    (why.empty() ? std::string() : " (" + why + ")"));
            break;
        }
    };
    if (!copyError.empty()) {
        failed(copyError);
        return;
    }
    // The take goes in before the old audio goes out: the cart is never without a file.
    std::string why;
    bool oldAside = false;
    if (fs::exists(filing.target, ec)) {
        if (!platform::exchangeFiles(in, filing.target, &why)) {
            failed(why);
            return;
        }
        oldAside = true; // the old audio now stands at `in`
    } else if (!platform::renameNoReplace(in, filing.target, &why)) {
        failed(why);
        return;
    }
    if (copied)
        fs::remove(filing.take, ec);
    if (filing.kind == TakeKind::Liner) {
        // A liner's older take is no cart: it is not kept.
        if (oldAside)
            fs::remove(in, ec);
        return;
    }
    if (oldAside)
        library_.moveToDeletedFiles(in, "TR old: ", filing.target.filename().string());
    for (const fs::path& older : filing.retire) {
        if (fs::exists(older, ec) &&
            !library_.moveToDeletedFiles(older, "TR dup: ", older.filename().string()))
            library_.requestRescan();
    }
    switch (filing.kind) {
    case TakeKind::Manual:
        log("TREVENT", cart + ", file exists",
            "The manual recording for cart number " + cart + " has been filed in the library");
        break;
    case TakeKind::TimedStoppedByHand:
        log("TREVENT", cart + ", file exists",
            "The audio file for cartnumber: " + cart + " that was manually stopped exists.");
        break;
    default:
        log("TREVENT", cart + ", file exists",
            "The timed record for cart number " + cart + " has been completed and the cart exists");
        break;
    }
    library_.addRecording(recordedEntry(filing.target, filing.recordedMs / 100));
}

// --- recordings by hand ------------------------------------------------------------------------

LinerTarget linerTargetOf(std::string_view cart) {
    LinerTarget t;
    const bool jock = cart.substr(0, 2) == "JK";
    if (!jock && cart.substr(0, 2) != "ID")
        return t;
    auto digit = [&](std::size_t i) -> std::optional<int> {
        if (i >= cart.size() || cart[i] < '0' || cart[i] > '9')
            return std::nullopt;
        return cart[i] - '0';
    };
    bool valid = cart.size() > 4 && cart[4] == 'L';
    if (cart.find('-') != std::string_view::npos) {
        t.messages.push_back("Liners and IDs must NOT be cart rotations (with dashs)");
        valid = false;
    }
    int liner = 0;
    if (jock) {
        if (const auto m = digit(5)) {
            liner = *m;
            if (liner < 1 || liner > 4) {
                t.messages.push_back("The liner number must be between 1 and 4");
                valid = false;
            }
        } else {
            valid = false;
        }
    }
    int jockNumber = 0;
    const auto j1 = digit(2);
    const auto j2 = digit(3);
    if (j1 && j2) {
        jockNumber = *j1 * 10 + *j2;
        if (jockNumber < 1 || jockNumber > 20) {
            t.messages.push_back("The jock number must be between 1 and 20");
            valid = false;
        }
    } else {
        valid = false;
    }
    if (cart.size() > 8)
        valid = false;
    if (!valid) {
        constexpr std::string_view kCrLf = "\n\r";
        t.messages.push_back(
            "CART NAMING ERROR: liners and IDs are named by their jock number." +
            std::string(kCrLf) + std::string(kCrLf) + "Liners: JKnnLmXX" + std::string(kCrLf) +
            "IDs: IDnnLXXX" + std::string(kCrLf) + std::string(kCrLf) +
            "nn is the jock number 01-20, m the liner number 1-4, XX any letters." +
            std::string(kCrLf) + "At most 8 characters; liners and IDs are never cart rotations.");
        return t;
    }
    t.folder =
        "Jock" + std::to_string(jockNumber) + (jock ? "Liner" + std::to_string(liner) : "ID");
    return t;
}

void TimedRecorder::startManualRecording(const ManualRecordBoxes& boxes) {
    timer_->wake();
    if (timedRecording_) {
        dialogs_.message("MESSAGE\n\r\n\rCan NOT start a Manual recording because a Timed "
                         "Recording is in progress !!!");
        return;
    }
    // One take at a time: a second press while one records does nothing at all.
    if (manualRecording_ || linerRecording_)
        return;
    const std::string cart = platform::trim(boxes.cart);
    for (const std::string* field : {&boxes.cart, &boxes.title, &boxes.type}) {
        if (unsafeNameField(platform::trim(*field))) {
            dialogs_.message(illegalCharactersMessage("This recording can not be started."));
            return;
        }
    }
    if (cart.empty()) {
        dialogs_.message("Please enter a cart number to record.");
        return;
    }
    const LinerTarget liner = linerTargetOf(cart);
    if (liner.liner() && !liner.valid()) {
        for (const std::string& text : liner.messages)
            dialogs_.message(text);
        return;
    }
    current_ = trrecord{};
    current_.cart = cart;
    current_.title = platform::trim(boxes.title);
    current_.type = typeOrDefault(platform::trim(boxes.type));
    current_.length = 3540;
    if (liner.valid()) {
        const fs::path folder = places_.linersFolder / liner.folder;
        const fs::path path =
            folder / MakeNolvoFilename(cart, current_.title.str(), current_.type.str(),
                                       recordRuntimeText(35400));
        const std::size_t chars = common::stationPathChars(path, places_.dataRoot);
        if (chars > common::kMaxStationPathChars) {
            dialogs_.message("The Filepath (" + common::stationPath(path, places_.dataRoot) +
                             ") is \n\r" + std::to_string(chars) +
                             " characters long. The max length is 129 characters.");
            return;
        }
        // A liner never takes a library cart's audio: the library keeps its carts.
        StartManualRecord(folder);
        return;
    }
    StartManualRecord({});
}

void TimedRecorder::StartManualRecord(const fs::path& linerFolder) {
    setupInProgress_ = true;
    const std::string cart = platform::trim(current_.cart.str());
    currentTRCart_ = cart;
    duplicate_.clear();
    linerFolder_ = linerFolder;
    recordLengthMs_ = std::int64_t{current_.length} * 1000;
    recordRuntimeText_ = recordRuntimeText(std::int64_t{current_.length} * 10);
    const std::string name =
        linerFolder.empty() ? ConvertTRRecordToNolvofilename(current_, 35400, library_.directory())
                            : MakeNolvoFilename(cart, current_.title.str(), current_.type.str(),
                                                recordRuntimeText_);
    const fs::path target = (linerFolder.empty() ? library_.libraryFolder() : linerFolder) / name;
    if (common::stationPathChars(target, places_.dataRoot) > common::kMaxStationPathChars) {
        log("TR-ST-E2", cart + ", path too long",
            "The recording for cart number: " + cart +
                " could not be started because the record path was too long");
        setupInProgress_ = false;
        return;
    }
    // The cart's present audio, retired once the new take is in the library.
    if (linerFolder.empty())
        duplicate_ = presentFileOf(cart);
    target_ = target;
    take_ = places_.tempFolder / name;
    std::string error;
    const bool started = startTake(&error);
    setupInProgress_ = false;
    if (!started) {
        // Nothing records: the button and the hour loads are free again.
        log("TR-ST-E1", cart + ", not started",
            "The manual recording for cart number: " + cart + " could not be started: " + error);
        dialogs_.message("The recording of cart " + cart + " could not be started: " + error);
        return;
    }
    if (linerFolder.empty())
        manualRecording_ = true;
    else
        linerRecording_ = true;
    ResetPeakDetect();
    recordStartTick_ = clock_.monotonicMs();
}

void TimedRecorder::offerChoices(const RecordChoices& choices) {
    if (choices == choices_)
        return;
    choices_ = choices;
    list_.settings.testSource = choices_.switcherSources ? "01" : "0";
    view_->showRecordChoices(choices_);
}

void TimedRecorder::findNextEvent() {
    list_.GoToNowInList(clock_.localTime());
}

EventEntry TimedRecorder::testEventForNow() const {
    const platform::CivilTime now = clock_.localTime();
    int at = now.hour * 3600 + now.minute * 60 + now.second + 10;
    int day = now.dayOfWeek;
    if (at >= kSecondsPerDay) {
        at -= kSecondsPerDay;
        day = day % 7 + 1;
    }
    EventEntry e;
    e.day = kDayEntries[static_cast<std::size_t>(day - 1)];
    e.hour = twoFigures(at / 3600);
    e.minute = twoFigures(at / 60 % 60);
    e.second = twoFigures(at % 60);
    // The second source and the third trigger of the full lists; a PC without the unit offers
    // one source, and "2-(T) w audio" is its second trigger.
    e.source = list_.settings.testSource;
    e.trigger = kTriggerEntries[2];
    e.length = "00:15";
    e.cart = "TestR";
    e.title = "test title";
    e.type = "X";
    return e;
}

void TimedRecorder::showRecordSwitcherSource() {
    const int source = switcher_.lastRecordSource();
    if (shown_.recordSwitcherSource == source)
        return;
    shown_.recordSwitcherSource = source;
    view_->showRecordSwitcher("Record Switcher: " + std::to_string(source));
}

void TimedRecorder::stopShownRecordingOnRequest() {
    if (!timedRecording_ && !manualRecording_)
        return;
    if (dialogs_.ask("Do you want to STOP this Recording?"))
        stopRecordingByHand();
}

void TimedRecorder::stopRecordingByHand() {
    setupInProgress_ = false;
    recordArmed_ = false;
    const std::string cart = platform::trim(current_.cart.str());
    if (timedRecording_ || waitingForAudio_ || recorderBusy_)
        log("TREVENT", cart + ", manual stop",
            "The recording for cartnumber: " + cart + " was manually stopped");
    waitingForAudio_ = false;
    recorderBusy_ = false;
    if (!timedRecording_ && !manualRecording_ && !linerRecording_)
        return;
    std::int64_t recordedMs = 0;
    try {
        recordedMs = audio_.recordedMs();
        audio_.stopRecording();
    } catch (const std::exception&) {
    }
    ResetPeakDetect();
    recordStartTick_ = 0;
    recordRuntimeText_ = recordRuntimeText(recordedMs / 100);
    if (linerRecording_) {
        linerRecording_ = false;
        timedRecording_ = manualRecording_ = recordClosureFlag_ = audioDetected_ = false;
        // The liner is named with the length it recorded; the library is not told.
        target_ = linerFolder_ / MakeNolvoFilename(cart, current_.title.str(), current_.type.str(),
                                                   recordRuntimeText_);
        duplicate_.clear();
        fileTake(recordedMs, TakeKind::Liner);
        return;
    }
    // Named with the length it recorded, the take replaces the cart's audio.
    const fs::path planned = target_;
    target_ = target_.parent_path() /
              ConvertTRRecordToNolvofilename(current_, recordedMs / 100, library_.directory());
    const bool manual = manualRecording_;
    manualRecording_ = false;
    timedRecording_ = false;
    if (manual) {
        fileTake(recordedMs, TakeKind::Manual);
        return;
    }
    fileTake(recordedMs, TakeKind::TimedStoppedByHand, planned);
}

void TimedRecorder::StartRecord() {
    if (recorderBusy_)
        recordClosureFlag_ = true;
}

void TimedRecorder::ResetPeakDetect() {
    try {
        audio_.resetPeakDetect();
    } catch (const std::exception&) {
    }
    peakHold_ = 0;
}

void TimedRecorder::togglePeakPercent() {
    settings.showPeakPercent = !settings.showPeakPercent;
    showInputReadout();
}

void TimedRecorder::showInputReadout() {
    std::string level =
        settings.showPeakPercent
            ? "Input  Peak= " +
                  std::to_string(static_cast<std::int64_t>(peakHold_) * 100 / kFullScalePeak) + "%"
            : "Input level= " + std::to_string(peakHold_);
    if (shown_.inputLevel != level) {
        view_->showInputLevel(level);
        shown_.inputLevel = std::move(level);
    }
}

void TimedRecorder::showMeters() {
    if (!view_->readoutsShown())
        return;
    RecorderMeters meters;
    try {
        meters.input = audio_.takeInputLevels();
    } catch (const std::exception&) {
    }
    // A meter falls by a quarter a tick from what it showed: the input's blocks come in steps
    // longer than a tick, and a meter that dropped to nothing between them would flicker.
    const RecorderMeters before = shown_.meters.value_or(RecorderMeters{});
    for (std::size_t c = 0; c < meters.input.size(); ++c)
        meters.input[c] = std::max(meters.input[c], before.input[c] * 3 / 4);
    // The take's meters listen to the recorder's input while it writes a take.
    if (audio_.recording())
        meters.take = meters.input;
    if (shown_.meters != meters) {
        shown_.meters = meters;
        view_->showMeters(meters);
    }
}

void TimedRecorder::peakReady() {
    std::optional<int> peak;
    try {
        peak = audio_.takeMonitorPeak();
    } catch (const std::exception&) {
    }
    if (!peak)
        return;
    peakHold_ = std::max(peakHold_, *peak);
    audioDetected_ = waitingForAudio_ && peakHold_ > settings.audioThreshold;
    view_->showAboveThreshold(peakHold_ > settings.audioThreshold);
    if (waitingForAudio_ && audioDetected_) {
        waitingForAudio_ = false;
        audioDetected_ = false;
        audioStartRequest_ = true;
        log("TREVENT", currentTRCart_ + ", audio rcvd",
            "A timed record was triggered by audio for cart number: " + currentTRCart_);
    }
}

void TimedRecorder::closeRecorder() {
    stopTimer();
    if (audio_.recording())
        audio_.stopRecording();
    timedRecording_ = false;
    // Takes on their way into the library are filed before the program ends.
    while (!filings_.empty()) {
        copy_.wait();
        filingTick();
    }
}

} // namespace kestrane::recording
