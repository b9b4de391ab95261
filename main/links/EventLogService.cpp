#include "main/links/EventLogService.h"

#include "common/Id3Tag.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>

namespace kestrane::links {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayLogFile = "PCLog.kst";
constexpr const char* kPlainLogFile = "PCPlainLog.kst";
constexpr const char* kSpotLogFile = "SpotLog.kst";
constexpr const char* kMusicLogFile = "MusicLog.kst";
constexpr const char* kId3LogFile = "ID3 Music Log.txt";

// The eight cart types that go on the air with a now-playing text.
bool isOnAirType(const std::string& type) {
    return type.size() == 1 && std::string_view("SMNWROPJ").find(type[0]) != std::string::npos;
}

bool isSpotType(const std::string& type) {
    return type == "S" || type == "C";
}

// Runs one step of a log call; a failing step is reported and the call goes on.
template <typename F>
void guarded(const std::function<void(const std::string&)>& fault, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        fault(std::string("event log step '") + step + "' failed: " + e.what());
    } catch (...) {
        fault(std::string("event log step '") + step + "' failed");
    }
}

// Splits a spot log at CR LF only: each spot line carries LF CR inside, and the entry is the
// whole line with them, as it was logged.
std::vector<std::string> splitAtCrLf(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(platform::toUtf8Lenient(std::string_view(bytes).substr(start)));
            break;
        }
        out.push_back(platform::toUtf8Lenient(std::string_view(bytes).substr(start, end - start)));
        start = end + 2;
    }
    return out;
}

void keepNewest(std::vector<std::string>& lines, std::size_t capacity) {
    if (lines.size() > capacity)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(capacity));
}

} // namespace

std::string clockSysTimeText(const platform::Clock& clock) {
    const auto t = clock.localTime();
    return platform::lastTwoFigures(t.hour) + ":" + platform::lastTwoFigures(t.minute) + ":" +
           platform::lastTwoFigures(t.second) + "." + std::to_string(t.millisecond / 100);
}

std::optional<Id3Fields> FileId3Reader::readId3(const fs::path& file) {
    common::id3v1datarecord tag;
    common::GetID3V1Data(file, tag);
    return Id3Fields{tag.cartNumber.str(), tag.title.str(), tag.artist.str(), tag.album.str(),
                     tag.comment.str()};
}

void StderrLogFaults::reportFault(const std::string& text) {
    std::cerr << "Kestrane-Ombrix event log: " << text << '\n';
}

EventLogService::EventLogService(platform::Clock& clock, platform::Dialogs& dialogs,
                                 EventLogPlaces places, CartFinder& carts, const LogTimes& times,
                                 Id3Reader& id3)
    : clock_(clock), dialogs_(dialogs), places_(std::move(places)), carts_(carts), times_(times),
      id3_(id3) {}

void EventLogService::fault(const std::string& text) {
    try {
        faults_->reportFault(text);
        return;
    } catch (...) {
    }
    stderrFaults_.reportFault(text);
}

std::string EventLogService::currentSysTimeText() const {
    try {
        return times_.sysTimeText();
    } catch (...) {
    }
    return clockSysTimeText(clock_);
}

bool EventLogService::append(const fs::path& file, std::string_view line) {
    // The logs are read by the log viewers of older installations and by billing tools in
    // Windows-1252, and their columns are counted in its bytes.
    const std::string bytes = platform::utf8ToCp1252(line);
    platform::clearReadOnly(file);
    std::string error;
    if (platform::appendLine(file, bytes, &error))
        return true;
    // A log folder that went missing is made again rather than losing the line.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    error.clear();
    if (platform::appendLine(file, bytes, &error))
        return true;
    // The line itself goes with the fault, so what a full disk kept from the file still
    // reaches the system's log.
    fault((error.empty() ? "cannot append to " + file.string() : error) +
          "; the line: " + std::string(line));
    return false;
}

void EventLogService::addToLog(std::vector<std::string>& log, std::string line) {
    // Only a log whose roll-over keeps failing comes this far; the file keeps every line.
    if (log.size() >= kLogCapacity)
        log.erase(log.begin());
    log.push_back(std::move(line));
}

void EventLogService::UpdateEventLog(const std::string& type, const std::string& code,
                                     const std::string& title, const std::string& scope,
                                     const std::string& message) {
    for (auto* l : listeners_)
        l->entryLogged(type, code, title, scope, message);
    if (writing_) {
        if (queued_.size() >= kMaxQueued) {
            fault("too many log calls made while logging; dropped: " + code + " " + message);
            return;
        }
        queued_.push_back({type, code, title, scope, message});
        return;
    }
    writing_ = true;
    try {
        writeEntry({type, code, title, scope, message}, true);
        while (!queued_.empty()) {
            const Call next = std::move(queued_.front());
            queued_.pop_front();
            writeEntry(next, false);
        }
    } catch (...) {
        fault("a log call failed");
    }
    queued_.clear();
    writing_ = false;
}

void EventLogService::writeEntry(const Call& call, bool feedOutputs) {
    const auto onFault = [this](const std::string& t) { fault(t); };

    // 1. The fields: a typed call as given, a play from the cart's directory entry. Every field
    // is made safe for the line-based, fixed-width log files here, whoever called: a control
    // character becomes a blank (a line feed in a command file's name must not split a record),
    // and a character Windows-1252 lacks becomes "?", so each character is one byte of the file.
    // A field that quotes a damaged file (binary bytes) keeps its printable ASCII only: the
    // logs carry printable text, never the damage's bytes.
    using platform::logFieldText;
    const std::string typeArg = platform::trim(logFieldText(call.type));
    const bool play = typeArg.empty();
    library::DirectoryInfo cart;
    if (play) {
        guarded(onFault, "cart lookup", [&] {
            if (const auto* e = carts_.findCart(call.code))
                cart = *e;
        });
    }
    std::string type;
    if (!play)
        type = platform::cutChars(typeArg, 1);
    else {
        const std::string cartType = platform::cutChars(logFieldText(cart.Type.str()), 1);
        type = platform::trim(cartType).empty() ? "N" : cartType;
    }
    const std::string code = platform::fitChars(logFieldText(call.code), 8);
    const std::string title =
        platform::fitChars(logFieldText(play ? cart.Title.str() : call.title), 24);
    // The artist goes to the now-playing outputs only: their own one-line rule.
    const std::string artist = play ? platform::lineFieldText(cart.Text.str()) : std::string();
    const std::string message = logFieldText(call.message);
    std::string runtime = "00:00.0";
    if (play)
        runtime = logFieldText(call.code.rfind("SOURCE", 0) == 0 ? call.title : cart.Runtime.str());

    // 2. Date, time and the three fixed-column lines.
    const platform::CivilTime now = clock_.localTime();
    const TimeParts sys = sysTimeParts(currentSysTimeText());
    LogFields f{type,
                code,
                title,
                secondsText(runtime),
                platform::lastTwoFigures(now.month),
                platform::lastTwoFigures(now.day),
                platform::lastTwoFigures(now.year),
                sys.hour,
                sys.minute,
                sys.second};
    const std::string eventLine = eventLogLine(f);
    std::string scheduled;
    guarded(onFault, "scheduled time", [&] { scheduled = times_.nowPlayingLogTime(); });
    const std::string spotLine = spotLogLine(f, scheduled);
    const std::string musicLine = musicLogLine(eventLine);

    // 3, 4. The recent list and, on request, the on-air log list.
    recent_.push_back(eventLine);
    while (recent_.size() > kRecentLines)
        recent_.pop_front();
    guarded(onFault, "recent view", [&] { view_->recentEventAdded(); });
    if (platform::toUpperAscii(call.scope) == "ALL") {
        std::string shown =
            platform::fitChars(pcLongTime(now), 11) + "   " + type + " " + code + " " + title;
        airLog_.push_back(std::move(shown));
        while (airLog_.size() > kAirListLines)
            airLog_.pop_front();
        guarded(onFault, "on-air log view", [&] { view_->airLogChanged(); });
    }

    // 5, 6. The log folder; the log screen's live total view.
    const fs::path folder = places_.logFolder();
    guarded(onFault, "live total view", [&] {
        if (view_->shown() == EventLogView::Shown::TotalLog && view_->lineCount() > 1)
            view_->addLine(eventLine);
    });

    // 7, 8. The event log and the plain log; a missing file is created, never skipped.
    guarded(onFault, "play log", [&] { append(folder / kPlayLogFile, eventLine); });
    guarded(onFault, "plain log", [&] {
        if (append(folder / kPlainLogFile, plainLogLine(now, type, play, title, message)))
            ++plainLogLines_;
    });

    // 9. The spot log.
    if (isSpotType(type)) {
        guarded(onFault, "live spot view", [&] {
            if (view_->shown() == EventLogView::Shown::SpotLog && view_->lineCount() > 1)
                view_->addLine(spotLine);
        });
        guarded(onFault, "spot log", [&] { append(folder / kSpotLogFile, spotLine); });
    }

    // 10, 11. The in-memory logs and their roll-over; the line that reaches the log size is
    // in the file before the file rolls over.
    addToLog(playLog_, eventLine);
    guarded(onFault, "play log roll-over", [&] { rollOverIfDue(LogKind::Play); });
    if (isSpotType(type))
        addToLog(spotLog_, spotLine);
    guarded(onFault, "spot log roll-over", [&] { rollOverIfDue(LogKind::Spot); });
    // The plain log rolls over with the play log; should that have been cut short (the program
    // killed between the two), it rolls over on its own when it reaches the log size.
    guarded(onFault, "plain log roll-over", [&] { rollPlainLogIfDue(); });

    // 12, 13. RDS and streaming lines, the song service.
    if (feedOutputs && isOnAirType(type))
        guarded(onFault, "RDS output",
                [&] { outputs_->RBDSOut("", type, code, title, artist, runtime); });
    if (feedOutputs && type == "M")
        guarded(onFault, "song service",
                [&] { outputs_->TuneGenieOut(type, code, title, artist, runtime); });

    // 14. The ID3 music log.
    std::string album;
    if (type == "M") {
        guarded(onFault, "ID3 music log", [&] {
            Id3Fields id3;
            if (!cart.Path.empty())
                if (auto read = id3_.readId3(fs::path(cart.Path.str())))
                    id3 = *read;
            // A tag is outside input: its fields are held to one line like the call's.
            for (std::string* field :
                 {&id3.cart, &id3.title, &id3.artist, &id3.album, &id3.comment})
                *field = logFieldText(*field);
            if (id3.cart.empty())
                id3.cart = platform::trim(logFieldText(call.code));
            album = id3.album;
            append(folder / kId3LogFile, id3MusicLogLine(now, id3));
        });
    }

    // 15. The streaming-service files.
    if (feedOutputs) {
        guarded(onFault, "streaming files", [&] {
            NowPlayingEntry entry{
                type, code, title, artist, runtime, play ? cart.Runtime.str() : "", album, play};
            outputs_->writeStreamingFiles(entry);
        });
    }

    // 16. The music play record and the music log.
    if (type == "M") {
        if (feedOutputs)
            guarded(onFault, "music play record",
                    [&] { outputs_->WriteToMusicLog(platform::trim(code)); });
        guarded(onFault, "music log", [&] { append(folder / kMusicLogFile, musicLine); });
    }
}

void EventLogService::rollOverIfDue(LogKind kind) {
    auto& log = kind == LogKind::Play ? playLog_ : spotLog_;
    if (log.size() < static_cast<std::size_t>(kLogSize))
        return;
    if (!RenameLog(kind == LogKind::Play ? "PCLog" : "SpotLog"))
        return;
    log.clear();
    const auto view =
        kind == LogKind::Play ? EventLogView::Shown::TotalLog : EventLogView::Shown::SpotLog;
    if (view_->shown() == view)
        view_->clear();
}

bool EventLogService::RenameLog(const std::string& name) {
    const std::string upper = platform::toUpperAscii(platform::trim(name));
    const bool playLog = upper == "PCLOG";
    if (!playLog && upper != "SPOTLOG") {
        fault("no log named " + name);
        return false;
    }
    // One spelling for the live and the dated files: on a case-sensitive file system "PClog"
    // would be another file.
    const std::string base = playLog ? "PCLog" : "SpotLog";
    const int slot = playLog ? 0 : 1;
    const fs::path folder = places_.logFolder();
    const fs::path source = folder / (base + ".kst");
    const fs::path plainSource = folder / kPlainLogFile;

    const std::string stamp = rollOverStamp();
    const auto datedName = [&](const std::string& stem, int n) {
        return datedLogName(stem, stamp, n);
    };

    for (int n = 1; n <= kMaxTries; ++n) {
        const fs::path dated = folder / datedName(base, n);
        const fs::path plainDated = folder / datedName("PCPlainLog", n);
        std::error_code ec;
        if (fs::exists(dated, ec) || (playLog && fs::exists(plainDated, ec)))
            continue;

        try {
            view_->showHint("Play log renamed to " + dated.filename().string());
        } catch (...) {
        }
        // The live file itself becomes the dated copy: the copy is complete the moment the
        // rename succeeds, and the live log is only replaced by an empty one after that.
        std::string error;
        if (!platform::renameNoReplace(source, dated, &error)) {
            if (fs::exists(dated, ec))
                continue; // taken meanwhile: try the next number
            if (!rollOverFailed_[slot])
                fault("roll-over of " + source.string() + " failed, log kept: " + error);
            rollOverFailed_[slot] = true;
            return false;
        }
        rollOverFailed_[slot] = false;
        if (!platform::writeMarker(source, &error))
            fault("cannot create the new " + source.string() + ": " + error);

        if (playLog && fs::exists(plainSource, ec)) {
            if (platform::renameNoReplace(plainSource, plainDated, &error)) {
                plainLogLines_ = 0;
                if (!platform::writeMarker(plainSource, &error))
                    fault("cannot create the new " + plainSource.string() + ": " + error);
            } else {
                fault("roll-over of " + plainSource.string() + " failed, log kept: " + error);
            }
        }
        return true;
    }
    if (!rollOverFailed_[slot])
        fault("roll-over of " + source.string() + " failed, log kept: no free dated name");
    rollOverFailed_[slot] = true;
    return false;
}

std::string EventLogService::rollOverStamp() const {
    const platform::CivilTime now = clock_.localTime();
    return "-" + platform::lastTwoFigures(now.month) + "-" + platform::lastTwoFigures(now.day) +
           "-" + platform::lastTwoFigures(now.year) + "(" +
           sysTimeParts(currentSysTimeText()).second + ")";
}

std::string EventLogService::datedLogName(const std::string& stem, const std::string& stamp,
                                          int n) {
    // Two roll-overs in the same second of a minute on one day would share a name; a later
    // copy gets a number instead of replacing the earlier one.
    return stem + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".kst";
}

void EventLogService::rollPlainLogIfDue() {
    if (plainLogLines_ < static_cast<std::size_t>(kLogSize))
        return;
    const fs::path folder = places_.logFolder();
    const fs::path source = folder / kPlainLogFile;
    const std::string stamp = rollOverStamp();
    std::string error = "no free dated name";
    for (int n = 1; n <= kMaxTries; ++n) {
        const fs::path dated = folder / datedLogName("PCPlainLog", stamp, n);
        std::error_code ec;
        if (fs::exists(dated, ec))
            continue;
        // As for the play log: the live file becomes the dated copy whole, and only then is an
        // empty live file made, so no line is lost whenever the program ends.
        error.clear();
        if (!platform::renameNoReplace(source, dated, &error)) {
            if (fs::exists(dated, ec))
                continue; // taken meanwhile: try the next number
            break;
        }
        plainLogLines_ = 0;
        rollOverFailed_[2] = false;
        if (!platform::writeMarker(source, &error))
            fault("cannot create the new " + source.string() + ": " + error);
        return;
    }
    if (!rollOverFailed_[2])
        fault("roll-over of " + source.string() + " failed, log kept: " + error);
    rollOverFailed_[2] = true;
}

void EventLogService::loadLogsAtStart() {
    const fs::path folder = places_.logFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const char* name :
         {kPlayLogFile, kPlainLogFile, kSpotLogFile, kMusicLogFile, kId3LogFile}) {
        const fs::path file = folder / name;
        std::string error;
        if (!fs::exists(file, ec) && !platform::writeMarker(file, &error))
            fault("cannot create " + file.string() + ": " + error);
    }

    playLog_.clear();
    if (auto lines = platform::readTextLines(folder / kPlayLogFile)) {
        playLog_ = std::move(*lines);
        keepNewest(playLog_, kLogCapacity);
    } else {
        fault("cannot read " + (folder / kPlayLogFile).string());
    }

    // The plain log is not held in memory: its lines are counted, and one that reached the log
    // size while the play log rolled over without it rolls over now.
    plainLogLines_ = 0;
    if (auto bytes = platform::readFile(folder / kPlainLogFile)) {
        plainLogLines_ = static_cast<std::size_t>(std::count(bytes->begin(), bytes->end(), '\n'));
        if (!bytes->empty() && bytes->back() != '\n')
            ++plainLogLines_;
        rollPlainLogIfDue();
    } else {
        fault("cannot read " + (folder / kPlainLogFile).string());
    }

    spotLog_.clear();
    if (auto bytes = platform::readFile(folder / kSpotLogFile)) {
        if (bytes->find("\r\n") != std::string::npos || bytes->empty())
            spotLog_ = splitAtCrLf(*bytes);
        else if (auto lines = platform::readTextLines(folder / kSpotLogFile))
            spotLog_ = std::move(*lines);
        keepNewest(spotLog_, kLogCapacity);
    } else {
        fault("cannot read " + (folder / kSpotLogFile).string());
    }
}

std::string EventLogService::CreateMaxSizeLogForTest(int lines) {
    const int count = std::clamp(lines, 0, static_cast<int>(kLogCapacity));
    std::vector<std::string> content;
    try {
        playLog_.clear();
        content.assign(static_cast<std::size_t>(count), kTestLine);
    } catch (const std::exception& e) {
        fault(std::string("the test log's lines could not be made: ") + e.what());
        return "Error creating log (0)";
    }
    const fs::path file = places_.logFolder() / kPlayLogFile;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    platform::clearReadOnly(file);
    std::string error;
    if (!platform::writeTextLines(file, content, &error)) {
        fault(error);
        // Written but not closed or put in place: the old log stays.
        const bool closing =
            error.rfind("cannot close", 0) == 0 || error.rfind("cannot replace", 0) == 0;
        return closing ? "Error creating test log (2)" : "Error creating test log (1)";
    }
    playLog_ = std::move(content);
    return "PCLog.kst file has been created with " + std::to_string(count) + " records";
}

void EventLogService::createTestLogClicked(const std::string& countText) {
    const std::string text = platform::trim(countText);
    int count = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
        dialogs_.message("Error: please enter a number in the edit box!");
        return;
    }
    if (!dialogs_.ask(kTestLogQuestion))
        return; // the log of what played stays as it is
    std::string outcome;
    try {
        outcome = CreateMaxSizeLogForTest(count);
    } catch (const std::exception& e) {
        fault(std::string("the test log could not be made: ") + e.what());
        outcome = "Error creating test log (x)";
    }
    dialogs_.message(outcome);
}

void EventLogService::UpdateError(const std::string& cartNumber, int context, int reason) {
    ErrorPageContext ctx;
    try {
        ctx = view_->errorPageContext();
    } catch (...) {
    }
    const int w = context;
    std::string what;
    std::string because;
    bool automationLine = false;
    if (w == 1 && ctx.playListCheckRunning)
        what = "was removed from the schedule";
    else if (w == 1 || w == 5)
        what = "could not play in Play 1";
    else if (w == 2 || w == 6)
        what = "could not play in Play 2";
    else if ((w == 3 || w == 7) && ctx.previewWhite && ctx.previewLastWhite)
        what = "could not play in Play 3";
    else if ((w == 7 || w == 4) && ctx.previewLastWhite)
        what = "could not cue the first five seconds";
    else if ((w == 7 || w == 4) && ctx.previewWhite)
        what = "could not cue the last five seconds";
    else if ((w >= 8 && w <= 10) && ctx.manualLoad)
        what = "was not loaded into the Stack";
    else if ((w >= 8 && w <= 10) && ctx.manualList)
        what = "was not loaded into the schedule";
    else if (w == 11 || w == 12) {
        what = "was removed from the schedule";
        automationLine = true;
    } else if (w == 20) {
        what = "was dropped";
        because = "was before a Timed Event";
    }
    static constexpr const char* kReasons[] = {
        "was not on the Hard Disk", "was not in the Directory", "was before the start date",
        "was after the kill date", "had an incorrect runtime"};
    if (reason >= 1 && reason <= 5)
        because = kReasons[reason - 1];

    const std::string b(platform::utf8Length(cartNumber), ' ');
    const std::string first = "Cart Number: " + cartNumber + " " + what;
    errorPage_.push_back(first);
    if (automationLine)
        errorPage_.push_back(std::string(14, ' ') + b + "and not played in automation");
    errorPage_.push_back(std::string(13, ' ') + b + " because it " + because);
    errorPage_.push_back(std::string(13, ' ') + b + " at " + currentSysTimeText());
    errorPage_.push_back(" ");
    while (errorPage_.size() > kErrorPageLines)
        errorPage_.pop_front();

    airErrors_.push_front(pcLongTime(clock_.localTime()) + first);
    while (airErrors_.size() > kAirListLines)
        airErrors_.pop_back();
    view_->errorPageChanged();
}

} // namespace kestrane::links
