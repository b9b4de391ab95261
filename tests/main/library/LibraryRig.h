#pragma once

// A library as the station wires it, for tests: the directory and view arrays of the station
// tables, the naming with a fake inspector, the checker, the views, the rotations and the
// scan, over a library folder in a temporary data root and a simulated clock.

#include "common/CartFileName.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibraryScan.h"
#include "main/library/SearchViews.h"
#include "main/shell/StationState.h"
#include "platform/BackgroundWork.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/LibraryStandIns.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace librarytest {

namespace fs = std::filesystem;
using namespace kestrane::library;

// Lengths by file name; a name not listed measures `defaultMs` (nullopt: cannot be measured).
class FakeInspector final : public AudioFileProbe {
public:
    std::map<std::string, std::int64_t> lengths;
    std::optional<std::int64_t> defaultMs = 65000;
    int asked = 0;

    // Runs at each measure once the length is read, on the thread that measures (a test holds
    // the scan's worker there).
    std::function<void()> onMeasure;

    std::optional<std::int64_t> lengthMs(const fs::path& p) override {
        ++asked;
        const auto it = lengths.find(p.filename().string());
        const std::optional<std::int64_t> length =
            it != lengths.end() ? std::optional<std::int64_t>(it->second) : defaultMs;
        if (onMeasure)
            onMeasure();
        return length;
    }
    std::optional<TitleArtist> id3v1(const fs::path&) override { return std::nullopt; }
    std::optional<BsiData> bsi(const fs::path&) override { return std::nullopt; }
    std::optional<CartChunkData> cartChunk(const fs::path&) override { return std::nullopt; }
    std::optional<TitleArtist> audioVault(const fs::path&) override { return std::nullopt; }
    bool hasId3v1Tag(const fs::path&) override { return false; }
    common::VelmoraAudioRecord rawFileRecord(const fs::path&) override { return {}; }
};

// The scan's worker: the work runs at once, on the test's thread, until useThread() gives it a
// worker thread polled on `timers` as the program's is.
struct RigWork final : platform::BackgroundWork {
    bool run(std::function<void()> work, std::function<void()> done) override {
        return to->run(std::move(work), std::move(done));
    }
    void cancel() override { to->cancel(); }
    void useThread(platform::TimerService& timers) {
        thread.emplace(timers, "test scan");
        to = &*thread;
    }
    platform::InlineWork inlineWork;
    std::optional<platform::ThreadWork> thread;
    platform::BackgroundWork* to = &inlineWork;
};

// A coded library file name.
inline std::string coded(const std::string& cart, const std::string& title,
                         const std::string& text = "Artist", const std::string& type = "M",
                         const std::string& runtime = "03_00_0",
                         const std::string& start = "12_31_2000",
                         const std::string& kill = "12_31_2099", const std::string& ext = ".wav") {
    return cart + "+" + title + "+" + text + "+00.0+00.0+" + type + "+" + start + "+" + kill +
           "+0+" + runtime + "+" + ext;
}

// The play list's slots, the start-up log, the audio engine's reader, the music categories, the
// sound set-up, random play and the Library Manager's lists as the library sees them: what they are
// told is recorded.
struct RigPorts final : ScheduleSlots,
                        StartUpNotes,
                        ScanFileReader,
                        DirectoryReloadListener,
                        SoundSetUp,
                        kestrane::library::RandomPlay, // automation has a RandomPlay too
                        LibraryManagerLists {
    int slotDirNumber(int slot) const override {
        return slot >= 1 && slot < static_cast<int>(slots.size()) ? slots[slot] : 0;
    }
    void setSlot1DirNumber(int d) override { slots[1] = d; }
    void add(const std::string& line) override { startUp.push_back(line); }
    void releaseFile() override { ++filesReleased; }
    void onDirectoryReloaded(const Directory&) override { ++directoryReloads; }
    void setUpSoundDevices() override { ++soundSetUps; }
    void reloadLibraryFileList() override { ++managerListReloads; }
    void setRandomListPlay(bool ticked, bool on) override {
        randomListPlay.emplace_back(ticked, on);
    }
    std::vector<int> slots = std::vector<int>(501, 0);
    std::vector<std::string> startUp;
    int filesReleased = 0;
    int directoryReloads = 0;
    int soundSetUps = 0;
    int managerListReloads = 0;
    std::vector<std::pair<bool, bool>> randomListPlay; // (ticked, random play on)
};

// The windows as the library tests see them.
struct RigView final : DetachedLibraryView {
    void showLoadProgress(const LoadProgress& p) override {
        lastProgress = p;
        ++progressCalls;
    }
    void showPanelsEnabled(bool on) override {
        panels.push_back(on);
        if (!on && onPanelsLocked)
            onPanelsLocked();
    }
    void showMessagePanel(const std::string& text, int style) override {
        messages.push_back(text + "/" + std::to_string(style));
    }
    void showSearchLineDateMark(int line, const std::string& m) override {
        dateMarks.push_back(std::to_string(line) + ":" + m);
    }
    void deselectCartDisplay() override { ++deselected; }
    void showSearchLine(int d, int line) override {
        drawn.resize(30);
        drawn[static_cast<std::size_t>(line - 1)] = d;
    }
    void blankSearchLine(int line) override {
        drawn.resize(30);
        drawn[static_cast<std::size_t>(line - 1)] = 0;
    }
    int cartMachineLinesPlaying() const override { return linesPlaying; }
    void showBusyCursor() override { busy = true; }
    bool cursorBusy() const override { return busy; }
    void restoreCursor() override { busy = false; }
    bool busy = false;
    void pressKeyboardKey(const std::string& k) override { keys.push_back(k); }

    LoadProgress lastProgress;
    int progressCalls = 0;
    // Runs when a check locks the main window's panels (a timer firing during the check).
    std::function<void()> onPanelsLocked;
    std::vector<bool> panels;           // every lock (false) and unlock (true) in turn
    std::vector<std::string> messages;  // text/style of the message panel
    std::vector<std::string> dateMarks; // line:mark of the search lines
    int deselected = 0;
    std::vector<int> drawn; // Dir# per search line of the draws so far (0: blanked)
    int linesPlaying = 0;
    std::vector<std::string> keys;
};

struct LibraryRig {
    explicit LibraryRig(int librarySize = 100)
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 10, 9, 0, 0)),
          library(root.dataRoot() / "Library"), setup(root.dataRoot() / "KestraneSetup"),
          mover(root.dataRoot(), log),
          naming(directory(librarySize), numbers, usedCartNumbers, mover, inspector, clock, log),
          checker(state.Directory, naming, ports, log, clock, settings, random),
          views(state.Directory,
                SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                 state.titleListUpper, state.textListLower, state.textListUpper,
                                 state.runTimeList, state.titleList, state.textList},
                checker, settings),
          rotations(state.Directory, checker, log, settings, random, setup / "CartRotations.txt"),
          scan(state.Directory, views, checker, rotations, naming, numbers, mover, log, dialogs,
               clock, clock, settings,
               LibraryScan::Ports{ports, ports, recorder, cartWall, ports, ports, ports, ports,
                                  work},
               LibraryScan::Places{setup}) {
        fs::create_directories(library);
        fs::create_directories(setup);
        checker.libraryDir = library;
        scan.libraryDir = library;
        checker.attachView(view);
        views.attachView(view);
        scan.attachView(view);
    }

    // Sizes the station tables first, so the directory exists before the naming takes it.
    Directory& directory(int librarySize) {
        state.CreateArraysForFormCreate(librarySize);
        return state.Directory;
    }
    Directory& dir() { return state.Directory; }
    const Directory& dir() const { return state.Directory; }

    fs::path add(const std::string& name, const std::string& bytes = "audio") {
        testsupport::TempDataRoot::writeFile(library / name, bytes);
        return library / name;
    }

    // Puts entries straight into row 1 (with the pseudo carts after them), each backed by a
    // file unless its Path is given empty.
    void setRow(const std::vector<DirectoryInfo>& entries) {
        Directory& d = dir();
        for (int i = 1; i <= d.LibrarySize(); ++i)
            d[i].clear();
        int k = 0;
        for (const DirectoryInfo& e : entries)
            d[++k] = e;
        d.DirectoryCount = k;
    }

    // An entry whose file exists in the library folder under its coded name.
    DirectoryInfo entry(const std::string& cart, const std::string& title = "Title",
                        const std::string& type = "M", const std::string& runtime = "03:00.0",
                        bool withFile = true) {
        DirectoryInfo e;
        e.Cart = cart;
        e.Title = title;
        e.Text = "Artist";
        e.Runtime = runtime;
        e.Intro = "00.0";
        e.Extro = "00.0";
        e.Type = type;
        e.StartDate = "36891";
        e.KillDate = "73050";
        e.Flag = "0";
        const std::string rt =
            runtime.substr(0, 2) + "_" + runtime.substr(3, 2) + "_" + runtime.substr(6, 1);
        const std::string name = coded(cart, title, "Artist", type, rt);
        e.Path = (library / name).string();
        if (withFile)
            add(name);
        return e;
    }

    int today() const { return checker.today(); }
    std::string dateText(int day) const { return *common::DateFromDayNumber(day, '_'); }

    std::vector<std::string> namesOnDisk(const fs::path& folder) const {
        return platform::listRegularFiles(folder);
    }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    platform::SimulatedClock clock;
    kestrane::shell::StationState state;
    fs::path library;
    fs::path setup;
    FakeInspector inspector;
    AutoCartNumberTable numbers;
    UsedCartNumbers usedCartNumbers;
    DeletedFilesMover mover;
    AudioFileNaming naming;
    LibrarySettings settings;
    RandomSource random{12345};
    // The options as the tests switch them.
    bool& startKillDate = settings.startKillDate;
    bool& randomRotation = settings.randomCartRotation;
    bool& upperCase = settings.upperCaseSearch;
    RigPorts ports;
    testsupport::NoRecorder recorder;
    testsupport::NoCartWall cartWall;
    RigView view;
    std::vector<int>& slots = ports.slots;
    std::vector<std::string>& messages = view.messages;
    CartChecker checker;
    SearchViews views;
    CartRotations rotations;
    RigWork work;
    LibraryScan scan;
};

// A sorted view built the slow way: Dir# 1..count inserted one by one, each before the first
// element whose key is equal or greater.
template <class Key> std::vector<std::int32_t> insertOneByOne(int count, const Key& key) {
    std::vector<std::int32_t> v;
    for (int k = 1; k <= count; ++k) {
        auto it = v.begin();
        while (it != v.end() && key(*it) < key(k))
            ++it;
        v.insert(it, k);
    }
    return v;
}

} // namespace librarytest
