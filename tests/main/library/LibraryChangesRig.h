#pragma once

// A library wired as the station wires it, for the tests of single changes: the station
// tables, the naming with the station's tag readers, the checker, the views, the rotations,
// the change run, the update commands and the import folder, over a library folder in a
// temporary data root and a simulated clock. Row 1 is loaded from the files given, in name
// order, and closed with the pseudo carts, as a scan leaves it.

#include "common/CartFileName.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AudioFileProbe.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/ImportFolder.h"
#include "main/library/LibraryChanges.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibraryView.h"
#include "main/library/PseudoCarts.h"
#include "main/library/SearchViews.h"
#include "main/library/UpdateCommands.h"
#include "main/shell/StationState.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/LibraryStandIns.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace changestest {

namespace fs = std::filesystem;
using namespace kestrane::library;

// A coded library file name.
inline std::string coded(const std::string& cart, const std::string& title,
                         const std::string& text = "Artist", const std::string& runtime = "03_00_0",
                         const std::string& ext = ".wav", const std::string& type = "M") {
    return cart + "+" + title + "+" + text + "+00.0+00.0+" + type + "+12_31_2000+12_31_2099+0+" +
           runtime + "+" + ext;
}

// The library most tests start from: three coded files.
inline const std::vector<std::string> kThree = {coded("1000", "Apple"), coded("3000", "Cherry"),
                                                coded("5000", "Elder")};

// The scan's folder, the recorder and the windows as the tests see them: what they are told is
// recorded in order in `calls`, shared by the three.
struct RigFolder final : LibraryFolder {
    RigFolder(fs::path folder, std::vector<std::string>& log)
        : dir(std::move(folder)), calls(log) {}
    fs::path libraryDir() const override { return dir; }
    bool directoryLoadRunning() const override { return loading; }
    void relistLibraryFolder() override { calls.push_back("relist"); }
    fs::path dir;
    bool loading = false;
    std::vector<std::string>& calls;
};

struct RigRecorder final : RecorderState {
    explicit RigRecorder(std::vector<std::string>& log) : calls(log) {}
    bool recordingRunning() const override { return recording; }
    bool recorderBusy() const override { return false; }
    std::string recorderCart() const override { return cart; }
    void clearRecorder() override { calls.push_back("recorder cleared"); }
    void setRecorderEntry(int d) override { calls.push_back("recorder " + std::to_string(d)); }
    bool recording = false;
    std::string cart;
    std::vector<std::string>& calls;
};

struct RigView final : DetachedLibraryView {
    explicit RigView(std::vector<std::string>& log) : calls(log) {}
    void showImportColour(std::uint32_t c) override { colours.push_back(c); }
    void showImportIdleTicksLeft(int left) override { ticksLeft = left; }
    void showRecorderPanelEnabled(bool on) override {
        calls.push_back(on ? "panel on" : "panel off");
    }
    std::string cartDisplayCart() const override { return shownCart; }
    void showCartDisplayAt(int top) override { calls.push_back("display " + std::to_string(top)); }
    void redrawPlayList() override { calls.push_back("LoadStack"); }
    std::vector<std::uint32_t> colours;
    int ticksLeft = -1;
    std::string shownCart;
    std::vector<std::string>& calls;
};

// The Library Manager's lists: each reload is recorded with the other calls.
struct RigManagerLists final : LibraryManagerLists {
    explicit RigManagerLists(std::vector<std::string>& log) : calls(log) {}
    void reloadLibraryFileList() override { calls.push_back("file list"); }
    std::vector<std::string>& calls;
};

// An empty play list: the changes' cart checks find no slot filled.
struct RigSlots final : ScheduleSlots {
    int slotDirNumber(int) const override { return 0; }
    void setSlot1DirNumber(int) override {}
};

struct ChangesRig {
    explicit ChangesRig(int librarySize = 200)
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 10, 9, 0, 0)),
          dataRoot(root.dataRoot()), library(dataRoot / "Library"), mover(dataRoot, log),
          naming(sized(librarySize), numbers, usedNumbers, mover, inspector, clock, log),
          checker(state.Directory, naming, slots, log, clock, settings, random),
          views(state.Directory, arrays(), checker, settings),
          rotations(state.Directory, checker, log, settings, random,
                    dataRoot / "KestraneSetup" / "CartRotations.txt"),
          folder(library, calls), recorder(calls), view(calls), managerLists(calls),
          changes(state.Directory, views, arrays(), checker, rotations, folder, recorder,
                  managerLists, log),
          commands(changes, naming, state.Directory, folder, managerLists, log, dataRoot),
          import(changes, commands, naming, mover, state.Directory, folder, recorder, managerLists,
                 log, dialogs, clock, dataRoot) {
        fs::create_directories(library);
        fs::create_directories(dataRoot / "KestraneSetup");
        fs::create_directories(import.folder());
        fs::create_directories(commands.folder());
        checker.libraryDir = library;
        changes.attachView(view);
        import.attachView(view);
    }

    // How often `call` was recorded.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Directory& sized(int librarySize) {
        state.CreateArraysForFormCreate(librarySize);
        return state.Directory;
    }
    SearchViewArrays arrays() {
        return SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                state.titleListUpper, state.textListLower, state.textListUpper,
                                state.runTimeList,    state.titleList,     state.textList};
    }
    Directory& dir() { return state.Directory; }

    // Writes a library file (a short tone unless bytes are given).
    fs::path addFile(const fs::path& folder, const std::string& name,
                     const std::string& bytes = "") {
        const fs::path p = folder / name;
        if (bytes.empty()) {
            testsupport::ToneSpec tone;
            tone.seconds = 0.2;
            tone.channels = 1;
            tone.sampleRate = 8000;
            testsupport::writeToneWav(p, tone);
        } else {
            testsupport::TempDataRoot::writeFile(p, bytes);
        }
        return p;
    }

    // Row 1 as a scan leaves it: the coded files in name order (without regard to case), then
    // "END GAME" and "BREAK", and the views built.
    void load(const std::vector<std::string>& codedNames) {
        for (const auto& n : codedNames)
            addFile(library, n, "audio of " + n);
        Directory& d = dir();
        for (int i = 1; i <= d.LibrarySize(); ++i)
            d[i].clear();
        d.DirectoryCount = 0;
        for (const auto& name : GetFilenamesInDirectoryAsStringList(library))
            d[++d.DirectoryCount] = common::GetFilenameData(library / name, {});
        ++d.DirectoryCount;
        createENDGAME(d);
        ++d.DirectoryCount;
        createBREAK(d);
        views.buildAll();
    }

    // An entry for a coded name in the library folder (its file need not exist).
    DirectoryInfo entryFor(const std::string& codedName) {
        return common::GetFilenameData(library / codedName, {});
    }

    // The carts of row 1, trimmed, joined by "|".
    std::string carts() {
        std::string out;
        for (int k = 1; k <= dir().DirectoryCount; ++k)
            out += (k > 1 ? "|" : "") + platform::trim(dir()[k].Cart.str());
        return out;
    }
    int find(const std::string& cart) { return checker.FindDirectory(cart); }

    // Each of the five sorted views holds every Dir# 1..DirectoryCount once, in key order;
    // titleDirectory and textdirectory hold the upper-cased texts. Empty when so, else why not.
    std::string viewProblems() {
        const int count = dir().DirectoryCount;
        for (int k = 1; k <= count; ++k) {
            if (state.titleDirectory[static_cast<std::size_t>(k)] !=
                searchUpper(dir()[k].Title.str()))
                return "titleDirectory " + std::to_string(k);
            if (state.textdirectory[static_cast<std::size_t>(k)] !=
                searchUpper(dir()[k].Text.str()))
                return "textdirectory " + std::to_string(k);
        }
        auto check = [&](const std::vector<std::int32_t>& v, const std::string& name,
                         auto key) -> std::string {
            std::vector<std::int32_t> seen(v.begin() + 1, v.begin() + count + 1);
            for (int i = 1; i < count; ++i)
                if (key(v[static_cast<std::size_t>(i + 1)]) < key(v[static_cast<std::size_t>(i)]))
                    return name + " out of order at " + std::to_string(i);
            std::sort(seen.begin(), seen.end());
            for (int i = 0; i < count; ++i)
                if (seen[static_cast<std::size_t>(i)] != i + 1)
                    return name + " does not hold every entry once";
            return "";
        };
        const auto& d = dir();
        for (const auto& r :
             {check(state.runTimeList, "runTimeList", [&](int k) { return runtimeKey(d[k]); }),
              check(state.titleListLower, "titleListLower",
                    [&](int k) { return d[k].Title.str(); }),
              check(state.titleListUpper, "titleListUpper",
                    [&](int k) { return state.titleDirectory[static_cast<std::size_t>(k)]; }),
              check(state.textListLower, "textListLower", [&](int k) { return d[k].Text.str(); }),
              check(state.textListUpper, "textListUpper",
                    [&](int k) { return state.textdirectory[static_cast<std::size_t>(k)]; })})
            if (!r.empty())
                return r;
        return "";
    }

    std::vector<std::string> namesIn(const fs::path& folder) const {
        return platform::listRegularFiles(folder);
    }
    bool logged(const std::string& title) const {
        for (const auto& e : log.entries)
            if (e.title == title)
                return true;
        return false;
    }
    const testsupport::RecordingEventLog::Entry* logEntry(const std::string& title) const {
        for (const auto& e : log.entries)
            if (e.title == title)
                return &e;
        return nullptr;
    }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    platform::SimulatedClock clock;
    kestrane::shell::StationState state;
    fs::path dataRoot;
    fs::path library;
    TagReaderInspector inspector;
    AutoCartNumberTable numbers;
    UsedCartNumbers usedNumbers;
    DeletedFilesMover mover;
    AudioFileNaming naming;
    LibrarySettings settings;
    RandomSource random{4711};
    RigSlots slots;
    CartChecker checker;
    SearchViews views;
    CartRotations rotations;
    std::vector<std::string> calls;
    RigFolder folder;
    RigRecorder recorder;
    RigView view;
    RigManagerLists managerLists;
    LibraryChanges changes;
    UpdateCommands commands;
    ImportFolder import;
};

} // namespace changestest
