// The library scan is the longest wait of a start: 20,000 coded files scanned into the
// directory, set against a plain listing of the same folder, and the sorted views rebuilt.

#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibraryScan.h"
#include "main/library/SearchKeyboard.h"
#include "main/library/SearchViews.h"
#include "platform/BackgroundWork.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/LibraryStandIns.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::library;

constexpr int kFiles = 20000;
constexpr int kLibrarySize = kFiles + 1000;

class NullLog final : public kestrane::links::EventLog {
public:
    void UpdateEventLog(const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) override {}
    void UpdateError(const std::string&, int, int) override {}
};

// Coded names carry everything, so the naming opens no file: short files do.
class NoAudio final : public AudioFileProbe {
public:
    std::optional<std::int64_t> lengthMs(const fs::path&) override { return std::nullopt; }
    std::optional<TitleArtist> id3v1(const fs::path&) override { return std::nullopt; }
    std::optional<BsiData> bsi(const fs::path&) override { return std::nullopt; }
    std::optional<CartChunkData> cartChunk(const fs::path&) override { return std::nullopt; }
    std::optional<TitleArtist> audioVault(const fs::path&) override { return std::nullopt; }
    bool hasId3v1Tag(const fs::path&) override { return false; }
    common::VelmoraAudioRecord rawFileRecord(const fs::path&) override { return {}; }
};

// A data root with a library of kFiles coded names, made once for the program.
struct Library {
    Library() {
        std::string tmpl = (fs::temp_directory_path() / "kestrane-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        root = tmpl;
        folder = root / "Library";
        fs::create_directories(folder);
        fs::create_directories(root / "KestraneSetup");
        std::mt19937 gen(42);
        // Titles of three words from forty, artists from two thousand: few titles repeat,
        // artists repeat as they do in a station's library.
        const char* words[] = {"Love",   "Night",  "Blue",   "River",  "Heart", "Summer", "Road",
                               "Fire",   "Rain",   "Dream",  "Gold",   "Light", "Home",   "Wild",
                               "Sky",    "Train",  "Moon",   "Sun",    "Girl",  "Boy",    "Time",
                               "Dance",  "Angel",  "Baby",   "City",   "Soul",  "Stone",  "Star",
                               "Memory", "Window", "Sister", "Doctor", "Money", "Ocean",  "Wind",
                               "Shadow", "Paper",  "Radio",  "Silver", "Tiger"};
        const char* types[] = {"M", "M", "M", "S", "O", "A"};
        for (int n = 0; n < kFiles; ++n) {
            const std::string title =
                std::string(words[gen() % 40]) + " " + words[gen() % 40] + " " + words[gen() % 40];
            const std::string text =
                std::string(words[gen() % 40]) + " " + std::to_string(gen() % 50) + " Band";
            char runtime[16];
            std::snprintf(runtime, sizeof runtime, "%02u_%02u_%u", unsigned(1 + gen() % 7),
                          unsigned(gen() % 60), unsigned(gen() % 10));
            const std::string type = types[gen() % 6];
            const std::string name = std::to_string(10000 + n) + "+" + title + "+" + text +
                                     "+00.0+00.0+" + type + "+12_31_2000+12_31_2099+0+" +
                                     (type == "S" ? std::string("00_30_0") : runtime) + "+.wav";
            // Four bytes, no RIFF header to read: the scan looks at every file (an empty one
            // would stay out of the directory), and the naming opens none.
            std::ofstream(folder / name) << "RIFF";
        }
    }
    ~Library() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root, folder;
};

Library& library() {
    static Library lib;
    return lib;
}

// The rest of the station, as quiet as it can be: an empty play list, no log, no sound set-up.
struct Quiet final : ScheduleSlots,
                     StartUpNotes,
                     ScanFileReader,
                     DirectoryReloadListener,
                     SoundSetUp,
                     RandomPlay,
                     LibraryManagerLists {
    int slotDirNumber(int) const override { return 0; }
    void setSlot1DirNumber(int) override {}
    void add(const std::string&) override {}
    void releaseFile() override {}
    void onDirectoryReloaded(const Directory&) override {}
    void setUpSoundDevices() override {}
    void setRandomListPlay(bool, bool) override {}
    void reloadLibraryFileList() override {}
};

// The station's library objects over the generated folder.
struct Rig {
    explicit Rig(int size = kLibrarySize)
        : size(size), clock(std::chrono::system_clock::now()), directory(size),
          mover(library().root, log),
          naming(directory, numbers, usedCartNumbers, mover, inspector, clock, log),
          checker(directory, naming, ports, log, clock, settings, random),
          views(directory,
                SearchViewArrays{titleDirectory, textdirectory, titleListLower, titleListUpper,
                                 textListLower, textListUpper, runTimeList, titleList, textList},
                checker, settings),
          rotations(directory, checker, log, settings, random,
                    library().root / "KestraneSetup" / "CartRotations.txt"),
          scan(directory, views, checker, rotations, naming, numbers, mover, log, dialogs, clock,
               clock, settings,
               LibraryScan::Ports{ports, ports, recorder, cartWall, ports, ports, ports, ports,
                                  work},
               LibraryScan::Places{library().root / "KestraneSetup"}) {
        checker.libraryDir = library().folder;
        scan.libraryDir = library().folder;
    }

    int size;
    std::vector<std::string> titleDirectory = std::vector<std::string>(size + 1);
    std::vector<std::string> textdirectory = std::vector<std::string>(size + 1);
    std::vector<std::int32_t> titleListLower = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> titleListUpper = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> textListLower = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> textListUpper = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> runTimeList = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> titleList = std::vector<std::int32_t>(size + 1);
    std::vector<std::int32_t> textList = std::vector<std::int32_t>(size + 1);

    NullLog log;
    platform::ScriptedDialogs dialogs;
    platform::SimulatedClock clock;
    Directory directory;
    NoAudio inspector;
    AutoCartNumberTable numbers;
    UsedCartNumbers usedCartNumbers;
    DeletedFilesMover mover;
    AudioFileNaming naming;
    LibrarySettings settings;
    RandomSource random{1};
    Quiet ports;
    testsupport::NoRecorder recorder;
    testsupport::NoCartWall cartWall;
    CartChecker checker;
    SearchViews views;
    CartRotations rotations;
    // The scan's work at once: the benchmark times the whole scan as one step.
    platform::InlineWork work;
    LibraryScan scan;
};

void BM_PlainListing(benchmark::State& state) {
    library();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::listRegularFiles(library().folder));
}
BENCHMARK(BM_PlainListing)->Unit(benchmark::kMillisecond);

void BM_SortedListing(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFilenamesInDirectoryAsStringList(library().folder));
}
BENCHMARK(BM_SortedListing)->Unit(benchmark::kMillisecond);

void BM_LibraryScan(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.scan.LoadDirectory(false);
        rig.clock.advance(2000); // the wait before the sound set-up is a timer step
    }
    if (rig.directory.DirectoryCount != kFiles + 2)
        state.SkipWithError("the scan did not load every file");
}
BENCHMARK(BM_LibraryScan)->Unit(benchmark::kMillisecond);

// A rescan of the unchanged library against a plain listing of its folder, the two taken in
// turn in one run so that both meet the same machine: the figure is the ratio of their times.
void BM_RescanOverListing(benchmark::State& state) {
    Rig rig;
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    using Clock = std::chrono::steady_clock;
    Clock::duration listing{}, rescan{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(platform::listRegularFiles(library().folder));
        const auto t1 = Clock::now();
        rig.scan.LoadDirectory(false);
        const auto t2 = Clock::now();
        rig.clock.advance(2000);
        listing += t1 - t0;
        rescan += t2 - t1;
    }
    state.counters["rescan_over_listing"] =
        std::chrono::duration<double>(rescan) / std::chrono::duration<double>(listing);
}
BENCHMARK(BM_RescanOverListing)->Unit(benchmark::kMillisecond);

void BM_ViewRebuild(benchmark::State& state) {
    Rig rig;
    rig.scan.LoadDirectory(false);
    rig.clock.advance(2000);
    for (auto _ : state)
        rig.views.buildAll();
}
BENCHMARK(BM_ViewRebuild)->Unit(benchmark::kMillisecond);

// One key of the search screen's keyboard in the sort "Title": the walk to the first title not
// smaller than the search text ("Z" walks past nearly every cart) and the 30 lines drawn.
void BM_SearchKey(benchmark::State& state) {
    struct Display final : CartDisplay {
        bool cartDisplayIdle() const override { return true; }
        void showCartDisplayEntry(int) override {}
    } display;
    // 40,000 carts in the directory (no files: the walk reads only the directory).
    constexpr int kCarts = 40000;
    Rig rig(kCarts + 1000);
    std::mt19937 random(7);
    for (int i = 1; i <= kCarts; ++i) {
        auto& e = rig.directory[i];
        e.Cart = std::to_string(100000 + i).substr(1);
        e.Title = "Title " + std::to_string(random() % 100000);
        e.Text = "Artist " + std::to_string(random() % 5000);
        e.Runtime = "03:00.0";
    }
    rig.directory.DirectoryCount = kCarts;
    rig.views.buildAll();
    SearchKeyboard keyboard(rig.directory, rig.views, rig.checker, rig.settings, display);
    for (auto _ : state) {
        state.PauseTiming();
        rig.views.searchMode = "Title";
        keyboard.startSearchAgain();
        keyboard.MoveSearch("start");
        state.ResumeTiming();
        keyboard.pressKey("Z");
    }
}
BENCHMARK(BM_SearchKey)->Unit(benchmark::kMillisecond);

// "Audio Library.txt": the folder's names written safely (temporary file, flush, rename).
void BM_AudioLibraryText(benchmark::State& state) {
    const auto names = GetFilenamesInDirectoryAsStringList(library().folder);
    for (auto _ : state)
        platform::writeTextLines(library().root / "KestraneSetup" / "Audio Library.txt", names);
}
BENCHMARK(BM_AudioLibraryText)->Unit(benchmark::kMillisecond);

// One coded name turned into its entry, as the load pass does for every file.
void BM_ProcessCodedFile(benchmark::State& state) {
    Rig rig;
    const auto names = platform::listRegularFiles(library().folder);
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rig.naming.ProcessAudioFileForDirectory(library().folder / names[n++ % names.size()]));
}
BENCHMARK(BM_ProcessCodedFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
