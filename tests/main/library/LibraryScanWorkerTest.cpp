// The scan lists the library folder and reads its uncoded files on a worker thread: the window
// thread's timers keep firing while the worker is held on a slow file, the directory in use
// stays the one of the last scan until the worker reports, and the directory then built is the
// one a scan done in one step builds.

#include "main/library/LibraryScan.h"

#include "platform/BackgroundWork.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace libraryscanworkertest {

namespace {

using namespace librarytest;

constexpr int kSize = 60;

void fill(LibraryRig& rig) {
    for (int n = 0; n < 20; ++n)
        rig.add(coded(std::to_string(20000 + n), "Song " + std::to_string(n), "Band"));
}

// Files the scan must open: no coded name (a tag-less file named by the operator), and a
// coded-looking name without its runtime.
void addUncoded(LibraryRig& rig) {
    rig.add("New song.wav");
    rig.add("Jingle for the morning.mp3");
    rig.add(coded("30001", "No runtime", "Band", "S", "00_00_0"));
    rig.inspector.lengths["Jingle for the morning.mp3"] = 12'300;
}

// Advances the simulated clock until `ready` holds, as the window thread's event loop would
// turn; fails after a generous real-time deadline.
template <class Ready> bool turnUntil(LibraryRig& rig, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        rig.clock.advance(platform::ThreadWork::kPollMs);
        std::this_thread::yield();
    }
    return true;
}

TEST(LibraryScanWorkerTest, TimersFireAndTheOldDirectoryStaysWhileTheWorkerReadsASlowFile) {
    // The same folder scanned in one step, for the result to compare with.
    LibraryRig reference(kSize);
    fill(reference);
    ASSERT_TRUE(reference.scan.LoadDirectory(false));
    reference.clock.advance(2000);
    addUncoded(reference);
    ASSERT_TRUE(reference.scan.LoadDirectory(false));
    reference.clock.advance(2000);

    LibraryRig rig(kSize);
    fill(rig);
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    rig.clock.advance(2000);
    const int oldCount = rig.dir().DirectoryCount;
    const DirectoryInfo oldFirst = rig.dir()[1];
    const std::vector<std::string> oldList = rig.scan.dirFileList();

    addUncoded(rig);
    rig.work.useThread(rig.clock);
    // The first file measured holds the worker until the test lets it go.
    std::promise<void> letGo;
    std::shared_future<void> gate = letGo.get_future().share();
    std::atomic<bool> held{false};
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> measuredOnWindowThread{false};
    rig.inspector.onMeasure = [&] {
        held = true;
        // A file opened on the window thread would hold it here for good: it is noted instead.
        if (std::this_thread::get_id() == windowThread)
            measuredOnWindowThread = true;
        else
            gate.wait();
    };
    int ticks = 0;
    auto timer = rig.clock.createTimer("station tick", 100, [&] { ++ticks; });
    timer->setEnabled(true);

    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    ASSERT_TRUE(turnUntil(rig, [&] { return held.load(); }));
    const int ticksBefore = ticks;
    rig.clock.advance(1000);
    EXPECT_GE(ticks - ticksBefore, 10) << "the window thread's timers wait for the scan";
    EXPECT_TRUE(rig.scan.directoryLoadRunning());
    // A second scan asked for meanwhile is refused, and the directory in use is the old one.
    EXPECT_FALSE(rig.scan.LoadDirectory(false));
    EXPECT_EQ(rig.dir().DirectoryCount, oldCount);
    EXPECT_EQ(rig.dir()[1], oldFirst);
    EXPECT_EQ(rig.scan.dirFileList(), oldList);
    EXPECT_TRUE(fs::exists(rig.library / "New song.wav"));

    letGo.set_value();
    ASSERT_TRUE(turnUntil(rig, [&] { return rig.dir().DirectoryCount != oldCount; }));
    rig.clock.advance(2000);
    EXPECT_FALSE(rig.scan.directoryLoadRunning());
    EXPECT_FALSE(measuredOnWindowThread) << "a file was opened again on the window thread";

    // The same directory, list and files as the scan in one step (the paths differ only in
    // their library folder).
    ASSERT_EQ(rig.dir().DirectoryCount, reference.dir().DirectoryCount);
    for (int k = 1; k <= rig.dir().DirectoryCount; ++k) {
        DirectoryInfo a = rig.dir()[k];
        DirectoryInfo b = reference.dir()[k];
        a.Path = fs::path(a.Path.str()).filename().string();
        b.Path = fs::path(b.Path.str()).filename().string();
        EXPECT_EQ(a, b) << "Dir# " << k;
    }
    EXPECT_EQ(rig.scan.dirFileList(), reference.scan.dirFileList());
    EXPECT_EQ(rig.namesOnDisk(rig.library), reference.namesOnDisk(reference.library));
    EXPECT_EQ(rig.inspector.asked, reference.inspector.asked);
}

TEST(LibraryScanWorkerTest, AFileChangedAfterTheWorkerReadItIsMeasuredAgain) {
    LibraryRig rig(kSize);
    fill(rig);
    rig.add("Promo.wav", "short");
    rig.inspector.lengths["Promo.wav"] = 5'000;
    rig.work.useThread(rig.clock);
    std::promise<void> letGo;
    std::shared_future<void> gate = letGo.get_future().share();
    std::atomic<int> measures{0};
    const std::thread::id windowThread = std::this_thread::get_id();
    rig.inspector.onMeasure = [&] {
        if (++measures == 1 && std::this_thread::get_id() != windowThread)
            gate.wait();
    };

    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    ASSERT_TRUE(turnUntil(rig, [&] { return measures.load() == 1; }));
    // The operator's copy of the longer take lands while the worker measures the old one.
    rig.add("Promo.wav", "the longer take of the promo");
    rig.inspector.lengths["Promo.wav"] = 31'000;
    letGo.set_value();
    ASSERT_TRUE(turnUntil(rig, [&] { return rig.dir().DirectoryCount > 2; }));
    rig.clock.advance(2000);

    bool found = false;
    for (int k = 1; k <= rig.dir().DirectoryCount; ++k) {
        if (rig.dir()[k].Cart.str() == "Promo") {
            found = true;
            EXPECT_EQ(rig.dir()[k].Runtime.str(), "00:31.0");
        }
    }
    EXPECT_TRUE(found);
}

TEST(LibraryScanWorkerTest, AFileThatFailsToBeReadEndsTheScanWithALogLine) {
    LibraryRig rig(kSize);
    fill(rig);
    rig.add("Broken.wav");
    rig.work.useThread(rig.clock);
    rig.inspector.onMeasure = [] { throw std::runtime_error("read error"); };

    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    ASSERT_TRUE(turnUntil(rig, [&] { return !rig.scan.directoryLoadRunning(); }));
    bool logged = false;
    for (const auto& e : rig.log.entries)
        logged = logged || (e.code == "LOAD DIR" &&
                            e.message == "The directory could not be rebuilt: read error");
    EXPECT_TRUE(logged);
    // The next scan is not refused, and with the file readable it builds the directory.
    rig.inspector.onMeasure = nullptr;
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    ASSERT_TRUE(turnUntil(rig, [&] { return !rig.scan.directoryLoadRunning(); }));
    EXPECT_EQ(rig.dir().DirectoryCount, 21 + 2);
}

} // namespace

} // namespace libraryscanworkertest
