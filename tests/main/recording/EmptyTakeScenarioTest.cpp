// Takes from a record input that delivers nothing: the station's only record device is joined
// to a play device that never plays (as a loopback pair of a PC-only station can be), so the
// recorder writes a header and no frame. Such a take is logged as failed and never becomes a
// cart: the cart's audio stays as it was, byte for byte.

#include "main/recording/PhoneRecorder.h"
#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"
#include "platform/Files.h"
#include "tests/support/Bytes.h"
#include "tests/support/FolderFiles.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::recording;
using testsupport::CartSpec;
using testsupport::filesIn;
using testsupport::StationScenario;
namespace fs = std::filesystem;

class EmptyTakeScenario : public ::testing::Test {
protected:
    void SetUp() override {
        StationScenario::Options o;
        o.start = platform::SimulatedClock::localDateTime(2026, 3, 17, 9, 59, 0);
        o.playDevices = {"Speakers", "Line out"};
        o.recordDevices = {"Line in"};
        // The record input hears "Line out", which nothing plays on.
        o.loopbacks = {{1, 0}};
        station = std::make_unique<StationScenario>(o);
        cart = station->addCart(CartSpec("NEWS1", 6.0).withFrequency(440));
        zTemp = station->libraryFolder() / "ZTEMPREC+Edited Record+.wav";
        platform::atomicWrite(zTemp, testsupport::fileBytes(cart));
        station->scanLibrary();
        before = testsupport::fileBytes(cart);
        library = filesIn(station->libraryFolder());
    }
    TimedRecorder& recorder() { return *station->program->timedRecorder; }
    std::vector<testsupport::TeeEventLog::Entry> failures(const std::string& code) const {
        return station->log->withCode(code);
    }
    int timesLogged(const std::string& title) const {
        int n = 0;
        for (const auto& e : station->log->entries)
            n += e.title == title ? 1 : 0;
        return n;
    }
    // The library as it was: no file came or went, and the cart's audio is unchanged.
    void expectLibraryUnchanged() {
        EXPECT_EQ(filesIn(station->libraryFolder()), library);
        EXPECT_EQ(testsupport::fileBytes(cart), before) << "the cart keeps its audio";
        EXPECT_TRUE(filesIn(station->deletedFolder()).empty());
        EXPECT_TRUE(filesIn(station->dataRoot() / "TempFiles").empty());
        const int d = station->dirOf("NEWS1");
        ASSERT_NE(d, 0);
        EXPECT_EQ(station->directory[d].Path.str(), cart.string());
        EXPECT_EQ(station->directory[d].Runtime.str(), "00:06.0");
    }

    std::unique_ptr<StationScenario> station;
    fs::path cart;
    fs::path zTemp;
    std::string before;
    std::vector<std::string> library;
};

TEST_F(EmptyTakeScenario, ATimedTakeWithoutAudioFailsAndLeavesTheCartAlone) {
    const EventEntry e{.day = "3-Tuesday",
                       .hour = "10",
                       .trigger = "0-Timed (T)",
                       .length = "01:00",
                       .cart = "NEWS1",
                       .title = "Noon feed",
                       .type = "O"};
    ASSERT_TRUE(station->program->timedRecordList->add(e));
    while (station->tenthsNow() < 10 * 36000 + 650)
        station->advance(100);
    EXPECT_FALSE(recorder().timedRecording());
    ASSERT_EQ(timesLogged("NEWS1, time stop"), 1) << "the take ran";
    EXPECT_EQ(timesLogged("NEWS1, file exists"), 0);
    const auto failed = failures("TR-FAIL");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].type, "T");
    EXPECT_EQ(failed[0].title, "NEWS1, no audio");
    EXPECT_EQ(failed[0].message,
              "The timed record for cart number NEWS1 has failed: the take holds no audio (the "
              "record input delivered nothing); the cart was not changed");
    expectLibraryUnchanged();
    EXPECT_TRUE(station->dialogs.shown.empty()) << "a timed take is the log's alone";
}

TEST_F(EmptyTakeScenario, ATakeByHandWithoutAudioFailsAndTheOperatorIsTold) {
    struct Case {
        const char* cart;
        const char* message;
    };
    const Case cases[] = {
        {"NEWS1", "The manual recording for cart number NEWS1 has failed: the take holds no "
                  "audio (the record input delivered nothing); the cart was not changed"},
        {"JK05L2AB", "The liner JK05L2AB has failed: the take holds no audio (the record input "
                     "delivered nothing); the liner was not changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cart);
        station->log->entries.clear();
        station->dialogs.shown.clear();
        recorder().startManualRecording({c.cart, "Interview", "S"});
        ASSERT_TRUE(recorder().manualRecording() || recorder().linerRecording());
        station->advance(20000);
        recorder().stopRecordingByHand();
        EXPECT_FALSE(recorder().manualRecording() || recorder().linerRecording());
        const auto failed = failures("TR-FAIL");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].message, c.message);
        EXPECT_EQ(timesLogged(std::string(c.cart) + ", file exists"), 0);
        ASSERT_EQ(station->dialogs.shown.size(), 1u);
        EXPECT_EQ(station->dialogs.shown[0].text, c.message);
        expectLibraryUnchanged();
        EXPECT_TRUE(filesIn(station->dataRoot() / "Liners").empty());
    }
}

// The console's phone input on, then off: a take without audio is not saved as "ZTEMPREC" (nor
// is any file the editor holds), and the previous ZTEMPREC stays.
TEST_F(EmptyTakeScenario, APhoneTakeWithoutAudioIsNotSavedOverZtemprec) {
    auto& phone = *station->program->phoneRecorder;
    const std::string zBefore = testsupport::fileBytes(zTemp);
    ASSERT_TRUE(phone.openWaveFile(cart)) << "the operator had a cart open in the editor";
    phone.startPhoneRecording();
    ASSERT_TRUE(phone.recording());
    station->advance(5000);
    phone.stopAndSavePhoneRecording(PhoneRecorder::kTempCart);
    EXPECT_FALSE(phone.recording());
    const auto failed = failures("PH-FAIL");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].message, "The phone recording has failed: the take holds no audio (the "
                                 "record input delivered nothing); the take was not kept");
    EXPECT_EQ(testsupport::fileBytes(zTemp), zBefore);
    expectLibraryUnchanged();
    for (const auto& shown : station->dialogs.shown)
        EXPECT_EQ(shown.kind, platform::ScriptedDialogs::Shown::Kind::Notify)
            << "no box waits on the console's path: " << shown.text;
}

} // namespace
