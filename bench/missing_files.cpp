// The missing-files report over a full week (16800 used slots) against a library of 20,000
// carts: the report's index, built once per report, set against the slot-by-slot walk of the
// directory it replaces.

#include "main/schedules/MissingFilesReport.h"
#include "platform/Text.h"
#include "tests/support/CartWalk.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kestrane::schedules;
using kestrane::library::Directory;

constexpr int kCarts = 20000;

struct Fixture {
    Fixture() : directory(kCarts + 1000) {
        std::mt19937 random(16800);
        for (int i = 1; i <= kCarts; ++i) {
            // Every tenth cart a rotation member "R<n>-<m>".
            directory[i].Cart = i % 10 == 0
                                    ? "R" + std::to_string(i / 30) + "-" + std::to_string(i % 3 + 1)
                                    : std::to_string(10000 + i);
            directory[i].StartDate = "";
            directory[i].KillDate = std::to_string(46000 + static_cast<int>(random() % 2000));
        }
        directory.DirectoryCount = kCarts;
        for (int slot = 1; slot <= 16800; ++slot) {
            const int pick = static_cast<int>(random() % 12);
            std::string cart;
            if (pick == 0)
                cart = "GONE" + std::to_string(slot); // missing
            else if (pick == 1)
                cart = "R" + std::to_string(random() % (kCarts / 30)); // a rotation
            else
                cart = std::to_string(10000 + 1 + static_cast<int>(random() % kCarts));
            week[slot].cartNo = cart;
        }
        request.scope = MissingFilesScope::Week;
        request.today = 46100;
        request.testDates = true;
    }
    Directory directory;
    WeekSchedule week;
    MissingFilesRequest request;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_MissingFilesWeekReport(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        auto r = missingFilesReport(f.week, f.directory, f.request);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MissingFilesWeekReport)->Unit(benchmark::kMillisecond);

// The walk the index replaces: every slot compared with the directory from its first entry.
void BM_MissingFilesWeekLinearWalk(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        int found = 0;
        for (int slot = 1; slot <= 16800; ++slot) {
            const std::string key =
                platform::toUpperAscii(platform::trim(f.week[slot].cartNo.str()));
            found += testsupport::findCartByWalk(f.directory, key) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MissingFilesWeekLinearWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
