/*
 * Turns the setup page's clicks and typed text into marker files, value files and in-memory mode
 * values, then tells the station and the page. A switch usually asks or informs through the
 * dialogs, changes its marker in the option store and redraws from checks(), which rereads several
 * markers. Switches that act within this run also update values_ and call announce(), which hands
 * the values to the mode users before the redraw. takeStartValues seeds that state at power-up.
 * The name lists work apart from this: keys edit one buffer that is written straight into the
 * setup options.
 */
#include "main/shell/ModeSwitches.h"

#include "platform/Text.h"

#include <algorithm>
#include <system_error>

namespace kestrane::shell {
namespace fs = std::filesystem;

namespace modeTexts {
// A const pointer at namespace scope is private to its source file by default; the extern
// declarations in the header are what let other files link to these texts, so the header must stay
// included above.
const char* const kTavrinOff = "IMPORTANT\n\r\n\r  You have de-selected the Tavrin mode.\n\r  You "
                               "must close and reopen Ombrix for\n\r  the changes to take effect.";
const char* const kTavrinQuestion =
    "QUESTION ?\n\r\n\r  Are you certain that you wish to select this option?!   \n\r\n\r  You "
    "have selected the Tavrin mode for Kestrane-Ombrix!  \n\r  This mode supports remote "
    "scheduling of a PC running    \n\r  Kestrane-Ombrix. You must close and reopen Ombrix for   "
    "\n\r  this option to take effect!\n\r";
const char* const kLeaveTavrinQuestion =
    "QUESTION ?\n\r\n\r  Are you certain that you wish to exit the Tavrin mode?!   \n\r\n\r  You "
    "will be returning to the Studios mode or On Air mode.  \n\r  You must close and reopen "
    "Ombrix for this change to \n\r  take effect!\n\r";
const char* const kRemapOnAirPc =
    "This feature is used the the Tavrin scheduling mode (Menu\\Setup\\Tavrin mode)";
const char* const kRemapQuestion =
    "QUESTION?\n\r\n\rWould you like to map Tavrin to another Ombrix on air PC?\n\rIf Yes, then "
    "this software will automatically close.\n\rReopen this software and it will ask for a new "
    "path.\n\rSelect the new on air PC and begin scheduling again.\n\r\n\r";
const char* const kTestQuestion =
    "Test mode should only be used when an Velmora technician\n\rrequests that you enter this "
    "mode.\n\rDo you want to enter the Test mode?";
const char* const kWindows10On =
    "IMPORTANT\n\r\n\rYou have selected Windows 10 mode in Ombrix !\n\rThe software must be "
    "closed and then reopened for this to take effect.\n\r";
const char* const kWindows10Off =
    "IMPORTANT\n\r\n\rYou have DE-selected Windows 10 mode in Ombrix !\n\rThe software must be "
    "closed and then reopened for this to take effect.\n\r";
const char* const kPriorityNotAvailable =
    "This feature is available only on PCs with Windows XP or newer";
const char* const kPriorityUp =
    "IMPORTANT:\n\r\n\rBy changing this option you have increased the\n\rWindows priority for "
    "this application from NORMAL\n\rto HIGH.\n\r";
const char* const kPriorityDown =
    "IMPORTANT:\n\r\n\rBy changing this option you have decreased the\n\rWindows priority for "
    "this application from HIGH\n\rto NORMAL.\n\r";

// Uses the same level numbers as applyPriority: 3 is HIGH, 1 is IDLE and anything else reads as
// NORMAL.
std::string priorityRefused(int level, const std::string& error) {
    return std::string("WARNING:\n\r\n\rThe priority of this application could not be set to ") +
           (level == 3   ? "HIGH"
            : level == 1 ? "IDLE"
                         : "NORMAL") +
           " (" + error +
           ").\n\rIt runs on at the priority it had. Raising it needs the right to do so\n\r(the "
           "CAP_SYS_NICE capability or a nice limit for the station's user).\n\r";
}
} // namespace modeTexts

namespace {
// These are the Windows virtual key codes, which nameKey compares with the key it is given.
constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeyDelete = 46, kKeyBackspace = 8, kKeyUp = 38,
              kKeyDown = 40;
// Down and Enter walk a name list no further than this index; lines below are reached by
// clicking.
constexpr int kLastLineByKey = 16;

// A box's number: nullopt when it holds none.
std::optional<int> boxNumber(const std::string& text) {
    return platform::parseWholeNumber(platform::trim(text));
}

// Limits only from above and keeps accepted text exactly as typed, so the operator can go on
// typing. With a maximum of 1000, "1500" becomes "1000", "250" stays "250" and text without a
// number becomes empty. The lower bound of 0 is applied when the box is saved.
std::string limitBox(const std::string& text, int maximum) {
    const auto n = boxNumber(text);
    if (!n)
        return {};
    if (*n > maximum)
        return std::to_string(maximum);
    return text;
}
} // namespace

// Everything but places is held by reference, so the store, options, dialogs, log, process control
// and users must outlive this object.
ModeSwitches::ModeSwitches(OptionStore& store, SetupOptions& options, platform::Dialogs& dialogs,
                           links::EventLog& log, platform::ProcessControl& process,
                           ModeUsers& users, Places places)
    : store_(store), options_(options), dialogs_(dialogs), log_(log), process_(process),
      users_(users), places_(std::move(places)) {}

// Mixes two sources: the Tavrin, Windows 10 and Console boxes are read from the folder on each
// call, while the others show the state held in memory for this run.
ModeChecks ModeSwitches::checks() const {
    ModeChecks c;
    c.tavrin = store_.exists(OptionFile::Tavrin);
    c.test = values_.testOn;
    c.windows10 = store_.exists(OptionFile::Windows10);
    c.highPriority = highPriority_;
    c.airTest = values_.airProtect;
    c.classicInOut = values_.eomIntroExtro == 1;
    c.console = store_.exists(OptionFile::Console);
    return c;
}

void ModeSwitches::showChecks() {
    view_->showChecks(checks());
}

// The users get the new values before the page is redrawn, so values_ must be complete when this
// is called.
void ModeSwitches::announce() {
    users_.modesChanged(values_);
    showChecks();
}

// A failure is logged here, so callers need not report it; those that must know the outcome look
// at the folder again.
bool ModeSwitches::setMarker(OptionFile id, bool on) {
    const bool ok = store_.setMarker(id, on);
    if (!ok)
        log_.UpdateEventLog("X", "SETUP", "Setup file failed", "",
                            std::string(on ? "Could not write " : "Could not delete ") +
                                store_.pathOf(id).string());
    return ok;
}

// Expects playStopTime already negated, as values_ keeps it: -7 is shown in the box as "7". The
// mode users are not told from here; only the view is updated.
void ModeSwitches::takeStartValues(bool testOn, bool airProtect, int eomIntroExtro,
                                   int playShortAgain, int playStopTime, bool highPriority) {
    values_.testOn = testOn;
    values_.airProtect = airProtect;
    values_.eomIntroExtro = eomIntroExtro;
    values_.playShortAgain = playShortAgain;
    values_.playStopTime = playStopTime;
    highPriority_ = highPriority;
    playShortBox_ = std::to_string(playShortAgain);
    playStopBox_ = std::to_string(-playStopTime);
    view_->showDelayBoxes(playShortBox_, playStopBox_);
    showChecks();
}

// ---- the ports ------------------------------------------------------------------------------

void ModeSwitches::SetupForCompileOption(int) {
    // The option number is ignored; only the PC's role decides.
    if (airPc())
        view_->showAirPcControls();
}

// The file is looked for only while test mode is on. With the error_code overload a drive that
// cannot be read counts as no file instead of throwing.
bool ModeSwitches::developerButton() const {
    std::error_code ec;
    return values_.testOn && fs::exists(places_.systemDrive / "Zarvik.txt", ec);
}

void ModeSwitches::SetupForTest(int on) {
    values_.testOn = on != 0;
    // values_.testOn has to be set before this line, because developerButton() reads it.
    view_->showTestControls(values_.testOn, developerButton());
    announce();
}

// No click handler answers for this call, so a first refusal raises the notice; the returned
// reason is dropped.
void ModeSwitches::SetApplicationPriority(int level) {
    applyPriority(level, true);
}

// Maps the level to a nice value, where a lower number means a higher priority: level 3 gives -10.
// An empty result means either that the system accepted it or that the level is unknown and
// nothing was tried.
std::optional<std::string> ModeSwitches::applyPriority(int level, bool notice) {
    int nice = 0;
    switch (level) {
    case 1:
        nice = 19;
        break;
    case 2:
        nice = 0;
        break;
    case 3:
        nice = -10;
        break;
    default:
        // No real-time class: a station PC must stay usable whatever the program does.
        return std::nullopt;
    }
    std::string error;
    if (process_.setNice(nice, &error))
        return std::nullopt;
    // The reason is never left blank, since it is put into the log line and the operator's text.
    if (error.empty())
        error = "refused";
    // Logged and said once a run, without holding up the start: a PC that never grants the
    // right would otherwise repeat it at every console set-up.
    if (!priorityRefusalLogged_) {
        priorityRefusalLogged_ = true;
        log_.UpdateEventLog("X", "PRIORITY", "Priority not set", "",
                            "The process priority could not be set to " + std::to_string(nice) +
                                ": " + error);
        if (notice)
            dialogs_.notify(modeTexts::priorityRefused(level, error));
    }
    // Returned on every refusal, also when the log entry was skipped, so priorityClicked can still
    // explain a later one.
    return error;
}

// Takes the number from the box, not from an argument. An empty box saves 0, and the result is
// kept within 0 to 1000. The box is rewritten first so that the file, the box and the value agree.
// A failed write is logged, but the new delay still holds for this run.
void ModeSwitches::SavePlayshort() {
    const auto n = boxNumber(playShortBox_);
    values_.playShortAgain = std::clamp(n.value_or(0), 0, 1000);
    playShortBox_ = std::to_string(values_.playShortAgain);
    if (!store_.writeValue(OptionFile::PlayShortAgain, playShortBox_))
        log_.UpdateEventLog("X", "SETUP", "Setup file failed", "",
                            "Could not write " +
                                store_.pathOf(OptionFile::PlayShortAgain).string());
    view_->showDelayBoxes(playShortBox_, playStopBox_);
    announce();
}

// The box and the file hold positive tenths while values_ holds them negated: "7" is written as
// "7" and kept as -7. Anything above 10 becomes 10, and an empty box becomes 0.
void ModeSwitches::SavePlayStop() {
    const auto n = boxNumber(playStopBox_);
    const int tenths = std::clamp(n.value_or(0), 0, 10);
    values_.playStopTime = -tenths;
    playStopBox_ = std::to_string(tenths);
    if (!store_.writeValue(OptionFile::PlayStopTime, playStopBox_))
        log_.UpdateEventLog("X", "SETUP", "Setup file failed", "",
                            "Could not write " + store_.pathOf(OptionFile::PlayStopTime).string());
    view_->showDelayBoxes(playShortBox_, playStopBox_);
    announce();
}

// ---- the switches ---------------------------------------------------------------------------

void ModeSwitches::tavrinClicked() {
    // The marker's presence is the current state, so a click reverses it. Only switching on asks
    // first; switching off is done and then announced.
    if (store_.exists(OptionFile::Tavrin)) {
        setMarker(OptionFile::Tavrin, false);
        dialogs_.message(modeTexts::kTavrinOff);
    } else if (dialogs_.ask(modeTexts::kTavrinQuestion)) {
        setMarker(OptionFile::Tavrin, true);
    }
    // Also runs after a declined question, which puts the box back to what the folder holds.
    showChecks();
}

void ModeSwitches::leaveTavrin() {
    if (!dialogs_.ask(modeTexts::kLeaveTavrinQuestion))
        return;
    // With no marker there is nothing to delete, so the operator is told which path was expected.
    if (!store_.exists(OptionFile::Tavrin))
        dialogs_.message("Cant not delete " +
                         (places_.localRootDir / "KestraneSetup" / "Tavrin").string());
    else
        setMarker(OptionFile::Tavrin, false);
    showChecks();
}

void ModeSwitches::remapTavrin() {
    // Only a scheduling PC has a remote path to forget; elsewhere this ends before anything is
    // asked or deleted.
    if (places_.pcRole != "Sched") {
        dialogs_.message(modeTexts::kRemapOnAirPc);
        return;
    }
    if (!dialogs_.ask(modeTexts::kRemapQuestion))
        return;
    if (!store_.remove(OptionFile::RemoteSchedPath))
        log_.UpdateEventLog("X", "SETUP", "Setup file failed", "",
                            "Could not delete " +
                                store_.pathOf(OptionFile::RemoteSchedPath).string());
    // The new path is asked for at the next start, so the program ends here, through the users'
    // orderly shutdown.
    users_.endProgram();
}

// Sets the flags, view, priority, delays and audio first and announces once at the end, so the
// users see the finished set-up and not its steps. No option file is written.
void ModeSwitches::SetupForOmbrixPC() {
    values_.modePCOnly = true;
    values_.modeConsole = false;
    view_->showPcOnlySetup();
    highPriority_ = places_.osModern;
    SetApplicationPriority(places_.osModern ? 3 : 2);
    // Calls takePlayDelays rather than setPlayDelays to avoid an extra announcement halfway. The
    // boxes then show "100" and "10".
    takePlayDelays(100, -10);
    users_.pcOnlyAudio();
    announce();
}

// Console mode and PC-only mode exclude each other, so switching on clears the other; switching
// off does not bring PC-only back.
void ModeSwitches::setConsoleMode(bool on) {
    values_.modeConsole = on;
    if (on)
        values_.modePCOnly = false;
    announce();
}

void ModeSwitches::setPlayDelays(int playShortAgain, int playStopTime) {
    takePlayDelays(playShortAgain, playStopTime);
    announce();
}

// Changes the values and boxes without announcing or saving; the caller must announce once its own
// changes are complete.
void ModeSwitches::takePlayDelays(int playShortAgain, int playStopTime) {
    values_.playShortAgain = playShortAgain;
    playShortBox_ = std::to_string(playShortAgain);
    values_.playStopTime = playStopTime;
    playStopBox_ = std::to_string(-playStopTime);
    view_->showDelayBoxes(playShortBox_, playStopBox_);
}

void ModeSwitches::testModeClicked(bool checked) {
    if (checked) {
        // A declined question changes nothing, but the page is redrawn so that the box no longer
        // shows the click.
        if (confirmTestMode && !dialogs_.ask(modeTexts::kTestQuestion)) {
            showChecks();
            return;
        }
        SetupForTest(1);
        setMarker(OptionFile::TestOn, true);
    } else {
        SetupForTest(0);
        setMarker(OptionFile::TestOn, false);
    }
    showChecks();
}

void ModeSwitches::windows10Clicked() {
    // Read at the next start; the mode changes nothing else here.
    if (store_.exists(OptionFile::Windows10)) {
        setMarker(OptionFile::Windows10, false);
        dialogs_.message(modeTexts::kWindows10Off);
    } else {
        setMarker(OptionFile::Windows10, true);
        dialogs_.message(modeTexts::kWindows10On);
    }
    showChecks();
}

// The NormalPriority marker decides: present means normal, absent means high. A click tries the
// opposite priority on the running process, reports what came of it, and then changes the marker
// for the next start.
void ModeSwitches::priorityClicked() {
    if (!places_.osModern) {
        dialogs_.message(modeTexts::kPriorityNotAvailable);
        return;
    }
    // The choice is kept for the next start either way; the message says what this run got.
    if (store_.exists(OptionFile::NormalPriority)) {
        // Passes false for the notice because the message below already gives the reason;
        // otherwise a first refusal would be told twice.
        const auto refused = applyPriority(3, false);
        dialogs_.message(refused ? modeTexts::priorityRefused(3, *refused)
                                 : modeTexts::kPriorityUp);
        setMarker(OptionFile::NormalPriority, false);
    } else {
        const auto refused = applyPriority(2, false);
        dialogs_.message(refused ? modeTexts::priorityRefused(2, *refused)
                                 : modeTexts::kPriorityDown);
        setMarker(OptionFile::NormalPriority, true);
        // The two markers contradict each other, so choosing normal also clears a HighPriority
        // marker.
        if (store_.exists(OptionFile::HighPriority))
            setMarker(OptionFile::HighPriority, false);
    }
    // The box shows what the folder holds.
    highPriority_ = !store_.exists(OptionFile::NormalPriority);
    showChecks();
}

void ModeSwitches::SetProcessorAffinity() {
    const auto line = store_.readFirstLine(OptionFile::Affinity);
    const auto parsed = line ? platform::parseWholeNumber(platform::trim(*line)) : std::nullopt;
    // A missing file or a line without a number gives mask 1, which is the first processor alone.
    const std::int64_t mask = parsed.value_or(1);
    if (process_.processorCount() < 2) {
        view_->showAffinity(modeTexts::kSingleProcessor, false);
        return;
    }
    std::string error;
    // Tested before the cast to unsigned, where a negative number would turn into a huge mask;
    // zero would name no processor.
    if (mask <= 0)
        error = "no processor in the mask";
    else if (!process_.setAffinity(static_cast<std::uint64_t>(mask), &error) && error.empty())
        error = "refused";
    if (!error.empty()) {
        // The label says what the process runs on, never what was only asked for.
        log_.UpdateEventLog("X", "AFFINITY", "Affinity not set", "",
                            "The processor affinity " + std::to_string(mask) +
                                " could not be set: " + error);
        view_->showAffinity(modeTexts::kAffinityNotSet, false);
        return;
    }
    view_->showAffinity("Multi-processor: Affinity set to processor " + std::to_string(mask), true);
}

void ModeSwitches::airTestClicked() {
    setMarker(OptionFile::AirProtect, !store_.exists(OptionFile::AirProtect));
    // Read back from the folder instead of assumed, so a marker that could not be changed leaves
    // the value as the folder has it.
    values_.airProtect = store_.exists(OptionFile::AirProtect);
    announce();
}

void ModeSwitches::classicInOutClicked() {
    // The marker stands for end-of-message segues, the opposite of the check box. With the value
    // at 1 the marker is written and the value becomes 0; if the write fails, the marker is still
    // absent and the value stays 1.
    setMarker(OptionFile::EomIntroExtro, values_.eomIntroExtro == 1);
    values_.eomIntroExtro = store_.exists(OptionFile::EomIntroExtro) ? 0 : 1;
    announce();
}

void ModeSwitches::consoleOptionClicked() {
    setMarker(OptionFile::Console, !store_.exists(OptionFile::Console));
    showChecks();
}

// ---- the delays -----------------------------------------------------------------------------

void ModeSwitches::typePlayShort(const std::string& text) {
    // Changes only the box; the delay in use stays as it was until SavePlayshort runs.
    playShortBox_ = limitBox(text, 1000);
    view_->showDelayBoxes(playShortBox_, playStopBox_);
}

void ModeSwitches::typePlayStop(const std::string& text) {
    playStopBox_ = limitBox(text, 10);
    view_->showDelayBoxes(playShortBox_, playStopBox_);
}

void ModeSwitches::showPlayShortValue() {
    dialogs_.message(std::to_string(values_.playShortAgain));
}

void ModeSwitches::showPlayStopValue() {
    // Shows the value as kept, so a box of "7" that was saved appears here as -7.
    dialogs_.message(std::to_string(values_.playStopTime));
}

// ---- the name lists -------------------------------------------------------------------------

std::vector<std::string>& ModeSwitches::lines(NameListKind kind) {
    // Returns the setup options' own list, not a copy, so an edit through it changes the shared
    // options at once.
    return kind == NameListKind::JockNames ? options_.jocknamebox : options_.namelistbox;
}

const std::vector<std::string>& ModeSwitches::nameLines(NameListKind kind) const {
    return kind == NameListKind::JockNames ? options_.jocknamebox : options_.namelistbox;
}

int ModeSwitches::selectedName(NameListKind kind) const {
    return kind == NameListKind::JockNames ? selectedJock_ : selectedSource_;
}

// Selects the line and loads its trimmed text into the edit buffer, with a copy for Esc. The list
// itself is untouched until a key edits it. An index outside the list loads "1" instead of reading
// past the end.
void ModeSwitches::takeLine(NameListKind kind, int index) {
    auto& list = lines(kind);
    (kind == NameListKind::JockNames ? selectedJock_ : selectedSource_) = index;
    nameBuffer_ = index >= 0 && index < static_cast<int>(list.size())
                      ? platform::trim(list[static_cast<std::size_t>(index)])
                      : "1";
    nameCopy_ = nameBuffer_;
    view_->showNameList(kind, list, index);
}

void ModeSwitches::nameLineClicked(NameListKind kind, int index) {
    takeLine(kind, index);
}

// Up, Down and Enter only move the selection; any other key changes the buffer and writes it to
// the selected line. Both lists share that buffer, so a line of this list must have been taken
// before its text is edited.
void ModeSwitches::nameKey(NameListKind kind, int key, const std::string& typed) {
    auto& list = lines(kind);
    const int selected = selectedName(kind);
    if (key == kKeyUp) {
        if (selected > 0)
            takeLine(kind, selected - 1);
        return;
    }
    if (key == kKeyDown || key == kKeyEnter) {
        // Index 16 is the last one reached by key: from 15 the selection moves to 16, and from 16
        // it stays, however long the list is.
        if (selected < kLastLineByKey && selected + 1 < static_cast<int>(list.size()))
            takeLine(kind, selected + 1);
        return;
    }
    // Since each keystroke already went into the list, Esc undoes by putting back the text from
    // when the line was taken.
    if (key == kKeyEsc)
        nameBuffer_ = nameCopy_;
    else if (key == kKeyDelete)
        nameBuffer_.clear();
    else if (key == kKeyBackspace) {
        // Counts characters, not bytes, so an accented letter goes as a whole and the name stays
        // valid UTF-8. The empty check keeps the length from dropping below zero.
        if (!nameBuffer_.empty())
            nameBuffer_ = platform::cutChars(nameBuffer_, platform::utf8Length(nameBuffer_) - 1);
    } else
        nameBuffer_ += typed;
    // The selection may lie outside the list, as takeLine stores the index it is given; then
    // nothing is written.
    if (selected >= 0 && selected < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(selected)] = nameBuffer_;
    view_->showNameList(kind, list, selected);
}

} // namespace kestrane::shell
