// The library scan as the running program makes it: the whole station built by its one builder,
// with its main window and every window hung on it (offscreen), tables sized for the library.
// Its library folder, empty at the start, then receives 20,000 coded names (hard links of small
// files: a coded name carries everything a scan reads). Timed on this thread's processor
// clock, against an unsorted listing of the same folder (opendir/readdir, the floor under any
// scan):
//
// - the first scan of those names: the option menu's load-directory rescan (the directory, its
//   sorted views, the search lists, the Library Manager's lists, the windows told) and the
//   cart wall's reload two seconds later, with the window's events handled;
// - the rescan of the unchanged folder, the same way;
// - last, the rescan of an empty folder, the library's folder changed to it: what a scan costs
//   the windows (the panels locked and unlocked, the load window, the cart wall and the search
//   lines drawn) with no entry to write, the part of any rescan that does not grow with the
//   library.
//
// With "worker" the scan lists the folder on the program's own worker thread, as the program
// runs it: the window thread then turns (timer steps of 10 ms) while the worker reads, and the
// longest single step it was held for is printed too.
//
// Usage: bench_program_scan [files] [rescans] [worker]

#include "tests/support/MainWindowOnStation.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double timedMs(const std::function<void()>& f) {
    const double before = threadCpuMs();
    f();
    return threadCpuMs() - before;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Names in the folder, in the order the file system gives them.
int listFolder(const fs::path& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return -1;
    int n = 0;
    while (const dirent* e = ::readdir(d))
        n += e->d_name[0] != '.';
    ::closedir(d);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rescans = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool onWorker = argc > 3 && std::string(argv[3]) == "worker";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    testsupport::StationScenario::Options options;
    options.librarySize = files + 1000; // the size rule: the folder's files plus 1000
    options.scanOnWorker = onWorker;
    testsupport::WindowsOnScenario w(options);
    w.hangWindows();
    auto& s = w.s;
    s.scanLibrary(); // the start, on an empty library
    QCoreApplication::processEvents();

    const fs::path folder = s.libraryFolder();
    const int before = listFolder(folder);
    // A file takes at most 65,000 names on ext4: a fresh original every 50,000 names.
    fs::path original;
    const auto originalFor = [&](int n) {
        if (n % 50000 == 0) {
            original = s.dataRoot() / ("one" + std::to_string(n / 50000) + ".wav");
            std::ofstream(original) << "RIFF";
        }
        return original;
    };
    std::mt19937 gen(42);
    const char* words[] = {"Love", "Night", "Blue", "River", "Heart", "Summer", "Road", "Fire",
                           "Rain", "Dream", "Gold", "Light", "Home",  "Wild",   "Sky",  "Train"};
    const char* types[] = {"M", "M", "M", "S", "O", "A"};
    for (int n = 0; n < files; ++n) {
        const std::string type = types[gen() % 6];
        const std::string name = std::to_string(10000 + n) + "+" + words[gen() % 16] + " " +
                                 words[gen() % 16] + " " + words[gen() % 16] + "+" +
                                 words[gen() % 16] + " " + std::to_string(gen() % 50) +
                                 " Band+00.0+00.0+" + type + "+12_31_2000+12_31_2099+0+03_" +
                                 std::to_string(10 + gen() % 50) + "_0+.wav";
        fs::create_hard_link(originalFor(n), folder / name);
    }

    std::vector<double> listings;
    for (int i = 0; i < 5; ++i)
        listings.push_back(timedMs([&] {
            if (listFolder(folder) != before + files)
                std::abort();
        }));
    const double listing = median(listings);

    // One scan as the option menu's button makes it, to the cart wall's reload.
    double scanPart = 0;
    double longestStep = 0;
    auto scan = [&] {
        scanPart = timedMs([&] { s.program->scan->LoadDirectory(false); });
        longestStep = std::max(longestStep, scanPart);
        if (!onWorker) {
            s.clock.advance(2100);
            QCoreApplication::processEvents();
            return;
        }
        // The window thread turns while the worker reads; its report is taken at a step.
        while (s.program->scan->directoryLoadRunning()) {
            longestStep = std::max(longestStep, timedMs([&] {
                                       s.clock.advance(10);
                                       QCoreApplication::processEvents();
                                   }));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    double firstScanPart = 0;
    const double first = timedMs([&] { scan(); });
    firstScanPart = scanPart;
    if (s.directory.DirectoryCount < files + 2) {
        std::fprintf(stderr, "the scan found %d carts of %d\n", s.directory.DirectoryCount - 2,
                     files);
        return 1;
    }
    // A library stands unchanged between two rescans for longer than the file system's time
    // resolution, after which a scan trusts the folder's stamps: so it stands here too.
    const auto standUnchanged = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    };
    standUnchanged();
    std::vector<double> again, againScanPart;
    for (int i = 0; i < rescans; ++i) {
        again.push_back(timedMs([&] { scan(); }));
        againScanPart.push_back(scanPart);
    }
    const double rescan = median(again);

    // The folder changed to an empty one: its first scan empties the directory, the ones after
    // it are rescans of an unchanged, empty library.
    const fs::path emptyFolder = s.dataRoot() / "empty library";
    fs::create_directories(emptyFolder);
    s.program->scan->libraryDir = emptyFolder;
    scan();
    standUnchanged();
    std::vector<double> empty;
    for (int i = 0; i < rescans; ++i)
        empty.push_back(timedMs([&] { scan(); }));

    std::printf("library of %d coded names, processor ms of the window thread\n", files);
    std::printf("  unsorted listing (median of 5)           %8.1f\n", listing);
    std::printf("  first scan, to the cart wall's reload    %8.1f  (the scan call alone %.1f)\n",
                first, firstScanPart);
    std::printf("  rescan, unchanged (median of %d)          %8.1f  (the scan call alone %.1f)\n",
                rescans, rescan, median(againScanPart));
    // On a shared machine one process's rescans vary: their spread says how far to trust it.
    std::printf("  rescans' least and most                  %8.1f  %.1f\n",
                *std::min_element(again.begin(), again.end()),
                *std::max_element(again.begin(), again.end()));
    std::printf("  rescan of an empty folder (median of %d)  %8.1f\n", rescans, median(empty));
    std::printf("  longest single step of the window thread %8.1f\n", longestStep);
    std::printf("  first scan / listing                     %8.2f\n", first / listing);
    std::printf("  rescan / listing                         %8.2f\n", rescan / listing);
    std::printf("  empty folder's rescan / listing          %8.2f\n", median(empty) / listing);
    return 0;
}
