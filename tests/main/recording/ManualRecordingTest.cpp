// Recordings made by hand with the recorder's start and stop buttons, in the station as the one
// builder makes it, on the simulated clock with the null record input: where a library cart, a
// liner or an ID lands, what a refused cart number says and leaves alone, and how the take is
// named and filed once it stops.

#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"
#include "platform/Files.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/FolderFiles.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace {

using namespace kestrane::recording;
using testsupport::CartSpec;
using testsupport::filesIn;
using testsupport::StationScenario;
namespace fs = std::filesystem;

class ManualRecording : public ::testing::Test {
protected:
    void SetUp() override {
        StationScenario::Options o;
        // This date is a Tuesday, and the timed recording test depends on both the day and the
        // hour: its event is set for "3-Tuesday" at 10:00:10.
        o.start = platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0);
        station = std::make_unique<StationScenario>(o);
    }
    TimedRecorder& recorder() { return *station->program->timedRecorder; }
    // The texts come back as a copy, in the order shown, and cover what has been shown since the
    // list was last cleared. Tests that count messages clear it first.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : station->dialogs.shown)
            texts.push_back(shown.text);
        return texts;
    }

    std::unique_ptr<StationScenario> station;
};

TEST_F(ManualRecording, LinersAndIdsGoToTheirJocksFolderAndLeaveTheLibraryAlone) {
    struct Case {
        const char* cart;
        const char* folder;
    };
    // These library carts carry the same numbers as the liner and the ID recorded below, so a take
    // filed by number in the wrong place would disturb them.
    station->addCart(CartSpec("JK05L2AB"));
    station->addCart(CartSpec("ID12LXYZ"));
    station->scanLibrary();
    const auto library = filesIn(station->libraryFolder());
    // The folder comes from the digits of the cart number, without leading zeros: "JK05L2AB" gives
    // jock 5 and liner 2, "ID12LXYZ" gives jock 12.
    for (const Case& c : {Case{"JK05L2AB", "Jock5Liner2"}, Case{"ID12LXYZ", "Jock12ID"}}) {
        SCOPED_TRACE(c.cart);
        recorder().startManualRecording({c.cart, "Liner", "L"});
        ASSERT_TRUE(recorder().linerRecording()) << ::testing::PrintToString(messages());
        EXPECT_TRUE(messages().empty());
        station->advance(5000);
        recorder().stopRecordingByHand();
        EXPECT_FALSE(recorder().linerRecording());
        const auto files = filesIn(station->dataRoot() / "Liners" / c.folder);
        ASSERT_EQ(files.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(files[0].rfind(std::string(c.cart) + "+Liner+", 0), 0u) << files[0];
        // The length in the name is minutes, seconds and tenths: 5000 ms becomes "00_05_0".
        EXPECT_NE(files[0].find("+00_05_0+.wav"), std::string::npos) << files[0];
        EXPECT_EQ(filesIn(station->libraryFolder()), library)
            << "the library cart of the same number keeps its audio";
        EXPECT_TRUE(filesIn(station->dataRoot() / "TempFiles").empty());
    }
}

TEST_F(ManualRecording, AMisnamedLinerShowsWhyAndRecordsNothing) {
    struct Case {
        const char* cart;
        // The naming rules come last, so a case with one earlier message shows two in all, and a
        // case with none shows just the rules.
        std::vector<std::string> before; // messages before the naming rules
    };
    station->addCart(CartSpec("JK05L7AB"));
    station->scanLibrary();
    const auto library = filesIn(station->libraryFolder());
    // Each number breaks one rule: liner 7 is above 4, jock 25 is above 20, "X" is neither a liner
    // nor an ID mark, and a dash makes a rotation.
    for (const Case& c :
         {Case{"JK05L7AB", {"The liner number must be between 1 and 4"}},
          Case{"JK25L1AB", {"The jock number must be between 1 and 20"}}, Case{"JK05X1AB", {}},
          Case{"JK05L1-2",
               {"Liners and IDs must NOT be cart rotations (with "
                "dashs)"}}}) {
        SCOPED_TRACE(c.cart);
        station->dialogs.shown.clear();
        recorder().startManualRecording({c.cart, "A", "L"});
        const auto shown = messages();
        // This has to stop the test on a mismatch, because the loop and the call to back() below
        // rely on the number of messages.
        ASSERT_EQ(shown.size(), c.before.size() + 1);
        for (std::size_t i = 0; i < c.before.size(); ++i)
            EXPECT_EQ(shown[i], c.before[i]);
        EXPECT_EQ(shown.back().rfind("CART NAMING ERROR: ", 0), 0u);
        EXPECT_FALSE(recorder().linerRecording());
        EXPECT_FALSE(recorder().manualRecording());
        // A refused start must not leave the recorder marked busy, or hour loads would wait for a
        // recording that does not exist.
        EXPECT_FALSE(recorder().busyForHourLoad());
    }
    // The folders are compared after the loop, so one check covers all four refusals.
    EXPECT_EQ(filesIn(station->libraryFolder()), library);
    EXPECT_TRUE(filesIn(station->dataRoot() / "Liners").empty());
    EXPECT_TRUE(filesIn(station->dataRoot() / "TempFiles").empty());
}

TEST_F(ManualRecording, ALibraryCartIsNamedWithItsRecordedLengthAndReplacesTheOldAudio) {
    const fs::path old = station->addCart(CartSpec("NEW1", 4.0));
    station->scanLibrary();
    recorder().startManualRecording({"NEW1", "Interview", "S"});
    ASSERT_TRUE(recorder().manualRecording());
    EXPECT_TRUE(recorder().busyForHourLoad()) << "hour loads wait for the recording";
    station->advance(60000);
    EXPECT_TRUE(fs::exists(old)) << "the old audio stays while the new take records";
    EXPECT_EQ(filesIn(station->deletedFolder()).size(), 0u);
    // Together with the first minute this makes 60000 + 90400 = 150400 ms, which is the 02:30.4
    // expected in both the file name and the directory.
    station->advance(90400);
    recorder().stopRecordingByHand();
    EXPECT_FALSE(recorder().manualRecording());

    EXPECT_FALSE(fs::exists(old)) << "the old audio moved aside once the take was in";
    EXPECT_EQ(filesIn(station->deletedFolder()).size(), 1u);
    const auto files = filesIn(station->libraryFolder());
    // The take is looked up by cart and title only, so a wrong length shows up in its own check
    // instead of as a missing file.
    const auto take = std::find_if(files.begin(), files.end(), [](const std::string& f) {
        return f.rfind("NEW1+Interview+", 0) == 0;
    });
    ASSERT_NE(take, files.end());
    EXPECT_NE(take->find("+02_30_4+.wav"), std::string::npos) << *take;
    const int d = station->dirOf("NEW1");
    // An index of 0 means that the directory does not know the cart, so it must be ruled out
    // before the entry is read.
    ASSERT_NE(d, 0);
    EXPECT_EQ(station->directory[d].Runtime.str(), "02:30.4");
    // The directory has to point at the very file found on disk, otherwise the cart would have a
    // length but no audio to play.
    EXPECT_EQ(fs::path(station->directory[d].Path.str()).filename().string(), *take);
    EXPECT_TRUE(filesIn(station->dataRoot() / "TempFiles").empty());
}

TEST_F(ManualRecording, TheStartButtonRefusesWhatItCannotRecord) {
    station->scanLibrary();
    // A cart, title or type that would break the file name.
    for (const ManualRecordBoxes& boxes :
         {ManualRecordBoxes{"NE/W1", "t", "S"}, ManualRecordBoxes{"NEW1", "a+b", "S"},
          ManualRecordBoxes{"NEW1", "t", "*"}}) {
        // Each case spoils one box: a slash in the cart, a plus in the title, which is the
        // separator between the parts of a file name, and an asterisk in the type.
        station->dialogs.shown.clear();
        recorder().startManualRecording(boxes);
        ASSERT_EQ(messages().size(), 1u) << boxes.cart << " " << boxes.title;
        EXPECT_EQ(messages()[0].rfind("A filename cannot contain", 0), 0u);
        EXPECT_FALSE(recorder().manualRecording());
    }
    // A second press while a take records does nothing.
    station->dialogs.shown.clear();
    recorder().startManualRecording({"NEW2", "One", "S"});
    ASSERT_TRUE(recorder().manualRecording());
    recorder().startManualRecording({"NEW3", "Two", "S"});
    EXPECT_TRUE(messages().empty());
    // The running take keeps its own record. If the second press replaced it, the audio of NEW2
    // would be filed as NEW3.
    EXPECT_EQ(recorder().currentTRRecord().cart.str(), "NEW2");
    // No time has passed since the start, so this also covers a stop straight after it: the
    // temporary folder must still end up empty.
    recorder().stopRecordingByHand();
    EXPECT_TRUE(filesIn(station->dataRoot() / "TempFiles").empty());
}

TEST_F(ManualRecording, TheRecordLampStopsTheRecordingItShowsWhenTheOperatorSaysYes) {
    station->scanLibrary();
    // This call must come before any recording starts, as it checks the lamp in the idle state.
    recorder().stopShownRecordingOnRequest();
    EXPECT_TRUE(messages().empty()) << "no recording: the lamp asks nothing";
    recorder().startManualRecording({"NEW1", "Lamp", "S"});
    ASSERT_TRUE(recorder().manualRecording());
    station->advance(3000);
    // No comes before Yes because a Yes ends the recording, and there would be nothing left to ask
    // about.
    for (bool yes : {false, true}) {
        station->dialogs.shown.clear();
        // The answer is queued before the call, since the question is asked and answered inside
        // it.
        station->dialogs.answers.push_back(yes);
        recorder().stopShownRecordingOnRequest();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "Do you want to STOP this Recording?");
        // After a No the take goes on, and after a Yes it has stopped by the time the call
        // returns.
        EXPECT_EQ(recorder().manualRecording(), !yes);
    }
    EXPECT_NE(station->dirOf("NEW1"), 0) << "the stopped take is filed";
}

TEST_F(ManualRecording, AStartDuringATimedRecordingIsRefused) {
    station->scanLibrary();
    EventEntry e;
    e.day = "3-Tuesday";
    e.hour = "10";
    e.minute = "00";
    e.second = "10";
    e.source = "00";
    e.trigger = "0-Timed (T)";
    e.length = "01:00";
    e.cart = "NEWS1";
    e.title = "Feed";
    e.type = "O";
    ASSERT_TRUE(station->program->timedRecordList->add(e));
    // The time is counted in tenths of a second since midnight, so 10 * 36000 is 10:00:00 and the
    // limit is 10:00:30. The event is due at 10:00:10; the limit keeps a start that never comes
    // from looping for ever.
    while (!recorder().timedRecording() && station->tenthsNow() < 10 * 36000 + 300)
        station->advance(100);
    ASSERT_TRUE(recorder().timedRecording());
    station->dialogs.shown.clear();
    recorder().startManualRecording({"NEW1", "Interview", "S"});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("Can NOT start a Manual recording"), std::string::npos);
    EXPECT_FALSE(recorder().manualRecording());
    // The refusal must leave the timed take's record in place, because the stop below files the
    // take by it.
    EXPECT_EQ(recorder().currentTRRecord().cart.str(), "NEWS1");

    // Stopped by hand after 20 s, the timed take carries the length it recorded.
    station->advance(20000);
    recorder().stopRecordingByHand();
    EXPECT_FALSE(recorder().timedRecording());
    const auto files = filesIn(station->libraryFolder());
    const auto take = std::find_if(files.begin(), files.end(), [](const std::string& f) {
        return f.rfind("NEWS1+Feed+", 0) == 0;
    });
    ASSERT_NE(take, files.end());
    // Tenths are left out, here and in the directory check, because the loop above sees the start
    // only in steps of 100 ms. The planned length was 01:00, so 20 seconds can only come from the
    // recording itself.
    EXPECT_NE(take->find("+00_20_"), std::string::npos) << *take;
    const int d = station->dirOf("NEWS1");
    ASSERT_NE(d, 0);
    EXPECT_EQ(station->directory[d].Runtime.str().substr(0, 5), "00:20");
}

// A cart whose file the directory does not know (dropped into the library folder since the
// last scan) is recorded again by hand: its old file is found in the library folder and goes to
// "Deleted Files" once the take is in, so the next scan finds one file of the cart, the take.
TEST_F(ManualRecording, AFileTheDirectoryDoesNotKnowIsReplacedAndTheRescanKeepsTheTake) {
    station->addCart(CartSpec("OTHER1", 3.0));
    station->scanLibrary();
    ASSERT_EQ(station->dirOf("NEW1"), 0);
    // The file is added after the scan and no second scan follows, which is what keeps it out of
    // the directory.
    const fs::path old = station->addCart(CartSpec("NEW1", 4.0));
    ASSERT_EQ(station->dirOf("NEW1"), 0) << "the directory does not know the file";

    recorder().startManualRecording({"NEW1", "Interview", "S"});
    ASSERT_TRUE(recorder().manualRecording());
    EXPECT_TRUE(fs::exists(old)) << "the old audio stays while the take records";
    // 12300 ms is the "00_12_3" looked for in the file name after the rescan.
    station->advance(12300);
    recorder().stopRecordingByHand();
    EXPECT_FALSE(fs::exists(old));
    const auto deleted = filesIn(station->deletedFolder());
    EXPECT_EQ(deleted, std::vector<std::string>{old.filename().string()})
        << "the old file keeps its own name there";

    // The directory is read again from the folder, and the clock then moves on 5 seconds to let
    // the scan run. An old file still in the library could now compete with the take for the cart.
    station->program->scan->LoadDirectory(false);
    station->advance(5000);
    const int d = station->dirOf("NEW1");
    ASSERT_NE(d, 0);
    const std::string cartFile = fs::path(station->directory[d].Path.str()).filename().string();
    EXPECT_EQ(cartFile.rfind("NEW1+Interview+", 0), 0u) << cartFile;
    EXPECT_NE(cartFile.find("+00_12_3+.wav"), std::string::npos) << cartFile;
    EXPECT_TRUE(fs::exists(station->libraryFolder() / cartFile));
    EXPECT_EQ(filesIn(station->deletedFolder()), deleted) << "the rescan kept the take";
    // The folder itself is counted, as the directory holds one entry for the cart and would not
    // reveal a second file.
    std::vector<std::string> carts;
    for (const auto& f : filesIn(station->libraryFolder()))
        if (f.rfind("NEW1", 0) == 0)
            carts.push_back(f);
    EXPECT_EQ(carts, std::vector<std::string>{cartFile});
}

// Where the temporary folder lies on another file system than the library (here a tmpfs), the
// take is copied in on a worker, synced, and filed by a later tick: the stop button returns at
// once, the old audio stays the cart's until the copy is whole, and then goes to "Deleted
// Files" under its own name. Nothing is left behind in either folder.
TEST_F(ManualRecording, ATakeFromAnotherFileSystemIsCopiedOffTheWindowThread) {
    const fs::path shm = "/dev/shm";
    const fs::path temp = station->dataRoot() / "TempFiles";
    // On a single file system the take could simply be moved and the copy would not be tested, so
    // the test is skipped.
    if (!fs::is_directory(shm) || platform::sameFileSystem(shm, station->dataRoot()))
        GTEST_SKIP() << "no second file system to record on";
    // The process number and the time keep runs on the same machine out of each other's folder.
    const fs::path elsewhere = shm / ("kestrane-takes-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(::time(nullptr)));
    fs::create_directories(elsewhere);
    // The folder lies outside the station's data, so the test removes it itself. A destructor does
    // this even when an ASSERT leaves early, and the error code form keeps it from throwing.
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{elsewhere};
    // The real folder has to go before a link can take its name, and both steps come before the
    // recording so that the take is written through the link.
    fs::remove_all(temp);
    fs::create_directory_symlink(elsewhere, temp);

    const fs::path old = station->addCart(CartSpec("NEW1", 4.0));
    station->scanLibrary();
    recorder().startManualRecording({"NEW1", "Interview", "S"});
    ASSERT_TRUE(recorder().manualRecording());
    station->advance(20000);
    recorder().stopRecordingByHand();
    EXPECT_FALSE(recorder().manualRecording());
    EXPECT_TRUE(fs::exists(old)) << "filed by a later tick, not inside the stop";

    // Knowing the cart is not enough, since the scan has already entered its old 4 second file.
    // Only the recorded length in the path shows that the take has replaced it.
    const auto filed = [&] {
        const int d = station->dirOf("NEW1");
        return d != 0 && station->directory[d].Path.str().find("+00_20_0+") != std::string::npos;
    };
    // The limit is in real time because the copy runs on a real thread, which the simulated clock
    // does not drive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!filed() && std::chrono::steady_clock::now() < deadline) {
        // Both steps are needed: the advance gives the station the tick that files the take, and
        // the sleep gives the worker time to copy.
        station->advance(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(filed());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(filesIn(station->deletedFolder()), std::vector<std::string>{old.filename().string()});
    const int d = station->dirOf("NEW1");
    const fs::path take = station->directory[d].Path.str();
    const auto wav = testsupport::readWav(take);
    ASSERT_TRUE(wav.ok);
    // The length is worked out from the frames in the file, not from its name, so a copy cut short
    // would be noticed.
    EXPECT_NEAR(static_cast<double>(wav.frames()) / wav.sampleRate, 20.0, 0.05);
    // The target of the link is checked directly, as that is where the take was written.
    EXPECT_TRUE(filesIn(elsewhere).empty()) << "the take left the temporary folder";
    // A leading dot marks a copy still in progress, so no such name may remain once the take is
    // filed.
    for (const auto& e : fs::directory_iterator(station->libraryFolder()))
        EXPECT_NE(e.path().filename().string()[0], '.') << "no copy left half-way";
}

} // namespace
