// The random next song over a library folder of 2,000 files of which one in twenty qualifies
// (longer than two and a half minutes, a coded name): each pick lists the folder and measures
// drawn files until one is accepted. Aim: under 100 ms a pick. The files are hard links to two
// generated WAV files (8 kHz mono 8-bit), so the folder costs no disk space.

#include "main/librarymanager/NextSong.h"
#include "tests/support/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace kestrane;
namespace fs = std::filesystem;

struct Folder final : librarymanager::SongFolder {
    fs::path dir;
    fs::path libraryDir() const override { return dir; }
};

struct Library {
    fs::path root;
    Folder folder;

    Library() {
        std::string pattern = (fs::temp_directory_path() / "next-song-XXXXXX").string();
        root = mkdtemp(pattern.data());
        folder.dir = root / "library";
        fs::create_directories(folder.dir);
        const fs::path longSong = root / "long.wav";
        const fs::path shortSong = root / "short.wav";
        testsupport::writeToneWav(longSong, {150.5, 8000, 1, 8, 440.0, 0.3});
        testsupport::writeToneWav(shortSong, {2.0, 8000, 1, 8, 440.0, 0.3});
        for (int i = 0; i < 2000; ++i) {
            const std::string cart = "C" + std::to_string(10000 + i);
            const fs::path name = folder.dir / (cart + "+Song " + std::to_string(i) +
                                                "+Artist+05.0+04.0+M+12_31_2000+12_31_2099+0+"
                                                "02_30_5+.wav");
            fs::create_hard_link(i % 20 == 0 ? longSong : shortSong, name);
        }
    }
    ~Library() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_NextSongPick(benchmark::State& state) {
    static Library library;
    library::TagReaderInspector probe;
    library::RandomSource random(2000);
    librarymanager::NextSongPicker picker(library.folder, probe, random);
    int blank = 0;
    for (auto _ : state) {
        const auto pick = picker.GetNextSong();
        blank += pick.path.empty() ? 1 : 0;
        benchmark::DoNotOptimize(pick);
    }
    state.counters["blank"] = blank;
}
BENCHMARK(BM_NextSongPick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
