// The Library Manager's two lists over a library of 20,000 carts: the library list of every
// type (LoadFilenametype, with its lines for the window) and the all-files list of the library
// folder (UpdateDeleteaudiofilelist, which lists the folder of 20,000 files). Both run after
// every scan and every change run; the target is under 50 ms each.

#include "main/librarymanager/LibraryManager.h"
#include "platform/Dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::librarymanager;
using kestrane::library::Directory;
using kestrane::library::DirectoryInfo;

constexpr int kCarts = 20000;

// The directory is held by reference and must outlive this object, while the folder is a copy. The
// answers are fixed: an empty entry for a processed file and no cart on air.
struct BenchLibrary final : ManagerLibrary {
    BenchLibrary(Directory& d, fs::path f) : dir(d), folder(std::move(f)) {}
    const Directory& directory() const override { return dir; }
    fs::path libraryDir() const override { return folder; }
    DirectoryInfo ProcessAudioFileForDirectory(const fs::path&) override { return {}; }
    DirectoryInfo AutoNameNewAudioFile(const fs::path&) override { return {}; }
    // The fixture fills its entries from index 1, so 0 points at none of them.
    int FindDirectory(const std::string&) const override { return 0; }
    void ZarviksUpdateDirectory(kestrane::library::ChangeKind, const DirectoryInfo&) override {}
    bool cartOnAir(const std::string&) const override { return false; }
    Directory& dir;
    fs::path folder;
};
struct NoHistory final : PlayHistory {
    LastPlay SongLastPlayed(const std::string&) override { return {}; }
    LastPlay ArtistLastPlayed(const std::string&) override { return {}; }
};
struct NoShell final : ManagerShell {
    void requestExit() override {}
    bool consoleMode() const override { return false; }
    void showMainScreen(MainScreenChoice) override {}
};
struct NoPreview final : PreviewPlayer {
    // Reports failure at once and leaves the callback uncalled, which agrees with playing()
    // staying false.
    bool load(const fs::path&, std::function<void(bool)>) override { return false; }
    void unload() override {}
    std::int64_t lengthMs() const override { return 0; }
    void setEndBeforeEnd(std::int64_t) override {}
    void playFrom(std::int64_t) override {}
    void playFromBeforeEnd(std::int64_t) override {}
    void stop() override {}
    bool playing() const override { return false; }
    std::int64_t positionMs() const override { return 0; }
};
struct NoLog final : kestrane::links::EventLog {
    void UpdateEventLog(const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) override {}
    void UpdateError(const std::string&, int, int) override {}
};

// A window that keeps what it is shown, as a list box does.
struct KeepingView final : DetachedLibraryManagerView {
    // The assignment copies the strings, so that copy is part of the measured time.
    void showLibraryList(const std::vector<std::string>& l, const std::string&) override {
        lines = l;
    }
    void showAllFiles(const std::vector<std::string>& n, std::optional<std::size_t>) override {
        names = n;
    }
    std::vector<std::string> lines;
    std::vector<std::string> names;
};

struct Fixture {
    Fixture() : directory(kCarts + 1000) {
        // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kestrane-bench-manager-XXXXXX";
        folder = ::mkdtemp(pattern);
        // Picked by i % 7, so entry 1 is "S" and entry 7 is "M"; the seven types share the library
        // evenly, about 2,857 carts each.
        const char* types = "MSOJNTC";
        for (int i = 1; i <= kCarts; ++i) {
            const std::string cart = std::to_string(10000 + i);
            // For i = 1 the name is "10001+Title 1+Artist
            // 1[AB]+00.0+00.0+S+12_31_2000+12_31_2099+0+03_00_0+.wav". The 700 artists come round
            // again about 28 times; the cart number keeps the names unique.
            const std::string name = cart + "+Title " + std::to_string(i) + "+Artist " +
                                     std::to_string(i % 700) + "[AB]+00.0+00.0+" + types[i % 7] +
                                     "+12_31_2000+12_31_2099+0+03_00_0+.wav";
            // The temporary stream closes at the end of the statement, so the loop holds one file
            // open at a time.
            std::ofstream(folder / name).put('x');
            // The entry is written by hand to agree with the file's name, as no scan runs here. A
            // change to the name's fields belongs in both places.
            auto& e = directory[i];
            e.Path = (folder / name).string();
            e.Cart = cart;
            e.Title = "Title " + std::to_string(i);
            e.Text = "Artist " + std::to_string(i % 700) + "[AB]";
            e.Runtime = "03:00.0";
            e.Type = std::string(1, types[i % 7]);
        }
        directory.DirectoryCount = kCarts;
        manager.attachView(view);
        // The members, the manager among them, are constructed before this body runs, so the new
        // folder's path is handed over here.
        manager.audioFilesFolder = folder;
    }
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Members are constructed in this order and destroyed in reverse. The library refers to the
    // directory and the manager is given the objects above it, so the manager stays last.
    Directory directory;
    fs::path folder;
    BenchLibrary library{directory, folder};
    NoHistory history;
    NoShell shell;
    NoPreview preview;
    NoLog log;
    platform::ScriptedDialogs dialogs;
    KeepingView view;
    kestrane::library::UsedCartNumbers usedNumbers;
    LibraryManager manager{
        library, history, shell, preview, log, dialogs, fs::temp_directory_path(), usedNumbers};
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timed loops,
// so making 20,000 files is not measured. The folder goes when the static is destroyed at exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadFilenametypeAllTypes(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        f.manager.LoadFilenametype("");
        benchmark::DoNotOptimize(f.view.lines.data());
    }
    // Taken from the last round's list, this shows how many lines the time paid for.
    state.counters["lines"] = static_cast<double>(f.view.lines.size());
}
BENCHMARK(BM_LoadFilenametypeAllTypes)->Unit(benchmark::kMillisecond);

void BM_UpdateDeleteaudiofilelist(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        f.manager.UpdateDeleteaudiofilelist();
        benchmark::DoNotOptimize(f.view.names.data());
    }
    state.counters["files"] = static_cast<double>(f.view.names.size());
}
BENCHMARK(BM_UpdateDeleteaudiofilelist)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
