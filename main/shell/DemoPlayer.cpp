#include "main/shell/DemoPlayer.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::shell {
namespace {

using A = DemoScriptStep::Action;
using namespace demoWindows;

std::string column(std::string_view line, std::size_t from, std::size_t width) {
    if (from >= line.size())
        return {};
    return platform::trim(line.substr(from, width));
}

} // namespace

// The script the demonstrations are made in step with: step n is what the n-th click of a demo
// operates.
const std::array<DemoScriptStep, kDemoScriptSteps> kDemoScript = {{
    {kMain, "D1PNLBTN", A::Click},                 // 0 "Directory" view
    {kMain, "D2PNLBTN", A::Click},                 // 1 "Jingles"
    {kMain, "eventsbtnpnl", A::Click},             // 2 "Games"
    {kMain, "d5pnlbtn", A::Click},                 // 3 "Phoners"
    {kMain, "d6pnlbtn", A::Click},                 // 4 "Logs"
    {kMain, "D1PNLBTN", A::Click},                 // 5 "Directory"
    {kMain, "pnlJinglesInd", A::Click},            // 6 jingle bank "JINGLES   1"
    {kMain, "pnlJinglesInd", A::Click},            // 7
    {kMain, "pnl1List", A::Click},                 // 8 directory line 1
    {kMain, "pnl1List", A::Click},                 // 9
    {kMain, "pnl4List", A::Click},                 // 10 directory line 4
    {kMain, "pnl5List", A::Click},                 // 11
    {kMain, "pnl6List", A::Click},                 // 12
    {kMain, "pnl6List", A::Click},                 // 13
    {kMain, "pnl5List", A::Click},                 // 14
    {kMain, "pnl4List", A::Click},                 // 15
    {kMain, "lblTitle4", A::Click},                // 16 title of play-list line 4
    {kMain, "pnl4List", A::Click},                 // 17
    {kMain, "lblTitle5", A::Click},                // 18
    {kMain, "pnl5List", A::Click},                 // 19
    {kMain, "lblTitle6", A::Click},                // 20
    {kMain, "pnl6List", A::Click},                 // 21
    {kMain, "pnlAutomation", A::Click},            // 22 "START AUTOMATION"
    {kMain, "pnlAutomation", A::Click},            // 23
    {kMain, "pnlPlay1", A::Click},                 // 24 "PLAY" of player 1
    {kMain, "Label297", A::Click},                 // 25 "MENU"
    {kMain, "schedpnlbtn", A::Click},              // 26 "SCHEDULER"
    {kMain, "eventtypebox", A::Click},             // 27 event-type box of the event manager
    {kMain, "eventlistbox", A::SelectFirst},       // 28 "Audio Event (existing)", applied
    {kAudioList, "ListBox1", A::SelectFirst},      // 29
    {kAudioList, kAudioList, A::Hide},             // 30
    {kMain, "importbtn", A::Click},                // 31 "Import"
    {kImport, "findfilebtn", A::Click},            // 32 "Find File to Import"
    {kImport, "Image5", A::Click},                 // 33 the file finder's close picture
    {kImport, kImport, A::Hide},                   // 34
    {kMain, "airschedlbl", A::Click},              // 35 "Air Schedule"
    {kMain, "Image9", A::Click},                   // 36 its save picture
    {kMain, "eventsbtnpnl", A::Click},             // 37 "Games"
    {kMain, "gameclosebtn", A::Click},             // 38 the game panel closed
    {kMain, "Label297", A::Click},                 // 39 "MENU"
    {kMain, "recordpnlbtn", A::Click},             // 40 "RECORDER"
    {kRecorder, "getswitcherpnl", A::Click},       // 41 record-switcher picker
    {kRecorder, "ListBox11", A::DoubleClickFirst}, // 42 "OFF", applied
    {kRecorder, "Label1", A::Click},               // 43 "MENU"
    {kRecorder, "libbtn", A::Click},               // 44 "LIBRARY"
    {kLibrary, "SpeedButton29", A::Click},         // 45 "Naming Files"
    {kLibrary, "SpeedButton3", A::Click},          // 46 "Windows Files"
    {kLibrary, "SpeedButton6", A::Click},          // 47 "Audio Library"
    {kLibrary, "filenamelistbox", A::SelectFirst}, // 48
    {kLibrary, "tagtextbtn", A::Click},            // 49 "Tag Text"
    {kLibrary, "tagtextbtn", A::Click},            // 50
    {kLibrary, "editdatabtn", A::Click},           // 51 "Edit Data"
    {kLibrary, "previewbtn", A::Click},            // 52 the intro/extro editor, file cued
    {kLibrary, "previewpnl", A::Click},            // 53
    {kLibrary, "editpnl", A::Click},               // 54 "Edit Audio File Data"
    {kLibrary, "SpeedButton29", A::Click},         // 55
    {kLibrary, "SpeedButton3", A::Click},          // 56
    {kLibrary, "SpeedButton6", A::Click},          // 57
    {kLibrary, "menubtn", A::Click},               // 58 "MENU"
    {kLibrary, "logbtn", A::Click},                // 59 "LOG"
    {kMain, "Label297", A::Click},                 // 60 "MENU"
    {kMain, "setuppnlbtn", A::Click},              // 61 "SETUP"
    {kMain, "Image18", A::Click},                  // 62 the setup screen's close picture
    {kMain, "Label297", A::Click},                 // 63 "MENU"
    {kMain, "airpnlbtn", A::Click},                // 64 "ON AIR"
}};

const char* demoStepOutcomeText(DemoStepOutcome outcome) {
    switch (outcome) {
    case DemoStepOutcome::Done:
        return "done";
    case DemoStepOutcome::NoWindow:
        return "no such window";
    case DemoStepOutcome::NoControl:
        return "no such control";
    case DemoStepOutcome::NotEnabled:
        return "control disabled";
    case DemoStepOutcome::NoEntry:
        return "no entry to choose";
    }
    return "";
}

DemoStep parseDemoStep(std::string_view line) {
    DemoStep s;
    if (const auto t = platform::parseWholeNumber(column(line, 0, 10)); t && *t >= 0)
        s.tenths = *t;
    const std::string kind = column(line, 10, 10);
    if (kind == "Move")
        s.kind = DemoStep::Kind::Move;
    else if (kind == "Mouse")
        s.kind = DemoStep::Kind::Mouse;
    else if (kind == "Key")
        s.kind = DemoStep::Kind::Key;
    const auto first = platform::parseWholeNumber(column(line, 20, 10));
    if (s.kind == DemoStep::Kind::Key) {
        s.key = first;
    } else {
        s.x = first;
        s.y = platform::parseWholeNumber(column(line, 30, 5));
    }
    return s;
}

DemoPlayer::DemoPlayer(std::filesystem::path rootDir, const platform::Clock& clock,
                       DemoStation& station, platform::Dialogs& dialogs, links::EventLog& log)
    : rootDir_(std::move(rootDir)), clock_(clock), station_(station), dialogs_(dialogs), log_(log) {
}

void DemoPlayer::PlayADemo(std::string_view command) {
    if (busy_)
        return;
    busy_ = true;
    const std::string cmd = platform::toUpperAscii(command);
    if (cmd == "START") {
        // An operator's choice: the open-file dialog in the demonstrations' folder.
        busy_ = false;
        if (const auto file = dialogs_.chooseFile("Open", (rootDir_ / "DemoMacros").string()))
            startWith(*file);
        return;
    }
    if (cmd == "STOP") {
        stop();
        dialogs_.message(kStopped);
    } else if (playing_) {
        tickPlaying();
    }
    pointerTick();
    busy_ = false;
}

void DemoPlayer::startWith(const std::filesystem::path& file) {
    view_->setScreensToAir();
    station_.SetScreensToAir();
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        playing_ = false;
        return;
    }
    lines_ = *lines;
    position_ = 0;
    startMs_ = clock_.monotonicMs();
    playing_ = true;
    performed_ = 0;
    // A missing voice-over leaves the demo silent.
    station_.playVoiceOver(rootDir_ / "DemoAudio" / file.filename());
    view_->showPointerCentred();
    pointerShown_ = true;
}

void DemoPlayer::stop() {
    playing_ = false;
    view_->hidePointer();
    pointerShown_ = false;
    station_.stopVoiceOver();
}

void DemoPlayer::tickPlaying() {
    if (lines_.empty()) {
        playing_ = false; // no line to move to
        return;
    }
    const DemoStep step = parseDemoStep(lines_[position_]);
    if ((clock_.monotonicMs() - startMs_) / 100 < step.tenths)
        return;
    ++performed_;
    // The list position stops at the last line: the next call sees that line due again and
    // ends the demo.
    position_ = std::min(position_ + 1, lines_.size() - 1);
    if (performed_ > static_cast<int>(lines_.size())) {
        stop();
        // Raised on the main clock: a notice, never a box that holds the station.
        dialogs_.notify(kComplete);
        return;
    }
    switch (step.kind) {
    case DemoStep::Kind::Mouse:
        PlayDemoEvent();
        break;
    case DemoStep::Kind::Move:
        if (!step.x || !step.y || !view_->movePointer(*step.x, *step.y))
            dialogs_.notify(kMouseError);
        view_->pointerToFront();
        break;
    case DemoStep::Kind::Key:
        if (!step.key || !view_->pressKey(*step.key))
            dialogs_.notify(kKeyError);
        view_->pointerToFront();
        break;
    case DemoStep::Kind::Other:
        break;
    }
}

void DemoPlayer::pointerTick() {
    if (!pointerShown_) {
        flashCounter_ = 0;
        return;
    }
    view_->pointerToFront();
    if (++flashCounter_ >= 10) {
        flashCounter_ = 0;
        flashRed_ = !flashRed_;
        view_->pointerColour(flashRed_);
    }
}

void DemoPlayer::PlayDemoEvent() {
    if (scriptStep_ < kDemoScriptSteps) {
        const DemoScriptStep& step = kDemoScript[static_cast<std::size_t>(scriptStep_)];
        // The demo goes on either way; the line tells the engineer which click missed.
        if (const DemoStepOutcome outcome = view_->operate(step); outcome != DemoStepOutcome::Done)
            log_.UpdateEventLog("X", "DEMO", kPassedOverTitle, "",
                                "Screen demo step " + std::to_string(scriptStep_) + " (" +
                                    step.window + " " + step.control +
                                    ") passed over: " + demoStepOutcomeText(outcome));
    }
    ++scriptStep_;
}

void DemoPlayer::f1Released() {
    if (playing_)
        PlayDemoEvent();
}

} // namespace kestrane::shell
