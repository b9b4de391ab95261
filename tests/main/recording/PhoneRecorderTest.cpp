// The phone-call recorder in the station as the one builder makes it: the console line's phone
// input (DSR of a fake serial port) records a call and saves it as cart "ZTEMPREC"; the editor's
// "Save as" files the marked part under the boxes' cart and text, or says why it does not.

#include "main/recording/PhoneRecorder.h"
#include "main/links/ConsoleLine.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace kestrane::recording;
using testsupport::CartSpec;
using testsupport::StationScenario;
namespace fs = std::filesystem;

class PhoneRecorderScenario : public ::testing::Test {
protected:
    void SetUp() override {
        port.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
        StationScenario::Options o;
        o.consolePort = &port;
        o.setupFiles = {{"Zevra Comport.txt", "1\r\n38400\r\n"}};
        station = std::make_unique<StationScenario>(o);
    }
    PhoneRecorder& phone() { return *station->program->phoneRecorder; }
    std::vector<std::string> filesOf(const std::string& cart) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(station->libraryFolder()))
            if (e.path().filename().string().rfind(cart + "+", 0) == 0)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A call of `ms` on the console's phone input, a second "on" status half-way.
    void call(std::int64_t ms) {
        port.state.dataSetReady = true;
        station->advance(ms / 2);
        port.state.dataSetReady = true;
        station->advance(ms / 2);
        port.state.dataSetReady = false;
        station->advance(300);
    }

    testsupport::FakeModemPort port;
    std::unique_ptr<StationScenario> station;
};

TEST_F(PhoneRecorderScenario, TheConsolesPhoneInputRecordsACallAndSavesItWhole) {
    station->addCart(CartSpec("ZTEMPREC", 2.0));
    station->scanLibrary();
    ASSERT_EQ(filesOf("ZTEMPREC").size(), 1u);
    const std::string old = filesOf("ZTEMPREC")[0];

    port.state.dataSetReady = true;
    station->advance(300);
    ASSERT_TRUE(phone().recording()) << "the input on starts the recorder";
    call(6000);
    EXPECT_FALSE(phone().recording());

    // The library names the saved file fully when it learns the cart from it.
    const auto now = filesOf("ZTEMPREC");
    ASSERT_EQ(now.size(), 1u) << "the old ZTEMPREC file was replaced";
    EXPECT_EQ(now[0].rfind("ZTEMPREC+Edited Record+", 0), 0u) << now[0];
    EXPECT_NE(now[0], old);
    const auto saved = testsupport::readWav(station->libraryFolder() / now[0]);
    const auto take = testsupport::readWav(phone().takeFile());
    ASSERT_TRUE(saved.ok);
    ASSERT_TRUE(take.ok);
    EXPECT_EQ(saved.frames(), take.frames()) << "the whole take, not restarted half-way";
    EXPECT_GE(take.frames(), 6 * 44100);
    EXPECT_TRUE(station->dialogs.shown.empty()) << "the console's save shows no message";
    // The directory learns the new file.
    for (int waited = 0; waited < 10000 && station->dirOf("ZTEMPREC") == 0; waited += 100)
        station->advance(100);
    const int d = station->dirOf("ZTEMPREC");
    ASSERT_NE(d, 0);
    EXPECT_EQ(fs::path(station->directory[d].Path.str()).filename(), now[0]);
}

TEST_F(PhoneRecorderScenario, SaveAsFilesTheSelectionOrSaysWhyNot) {
    station->addCart(CartSpec("CALL1", 2.0));
    station->scanLibrary();
    phone().record();
    station->advance(4000);
    phone().stop();
    ASSERT_TRUE(phone().editor().isLoaded());
    const auto total = phone().editor().totalFrames();
    phone().editor().select(total / 4, total / 2);

    struct Case {
        const char* cart;
        const char* text;
        const char* message; // the start of the one message shown
        const char* written; // the start of the file's name, or nullptr
    };
    for (const Case& c : {
             Case{"  ", "Caller", "ERROR: please enter a cart number below", nullptr},
             Case{"CA/LL", "Caller", "A filename cannot contain", nullptr},
             Case{"CALL2", "a+b", "A filename cannot contain", nullptr},
             Case{"CALL2", "  ", "The file was saved with cart number:  CALL2", "CALL2+Text+"},
             Case{"CALL3", "Caller", "The file was saved with cart number:  CALL3",
                  "CALL3+Caller+"},
         }) {
        SCOPED_TRACE(std::string(c.cart) + "/" + c.text);
        station->dialogs.shown.clear();
        phone().saveAs(c.cart, c.text);
        ASSERT_EQ(station->dialogs.shown.size(), 1u);
        EXPECT_EQ(station->dialogs.shown[0].text.rfind(c.message, 0), 0u)
            << station->dialogs.shown[0].text;
        if (!c.written)
            continue;
        const auto names = filesOf(std::string(c.cart));
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind(c.written, 0), 0u) << names[0];
        const fs::path file = station->libraryFolder() / names[0];
        const auto wav = testsupport::readWav(file);
        ASSERT_TRUE(wav.ok);
        EXPECT_EQ(wav.frames(), total / 2 - total / 4) << "the marked part only";
    }
}

TEST_F(PhoneRecorderScenario, AnExistingCartIsReplacedOnlyWhenTheOperatorSaysSo) {
    const fs::path old = station->addCart(CartSpec("CALL1", 2.0));
    station->scanLibrary();
    phone().record();
    station->advance(3000);
    phone().stop();
    for (bool yes : {false, true}) {
        station->dialogs.shown.clear();
        station->dialogs.answers.push_back(yes);
        phone().saveAs("CALL1", "New call");
        ASSERT_FALSE(station->dialogs.shown.empty());
        EXPECT_EQ(station->dialogs.shown[0].text,
                  "WARNING: this cart already exists. Continue with Save ???");
        EXPECT_EQ(fs::exists(old), !yes);
        const auto names = filesOf("CALL1");
        ASSERT_EQ(names.size(), 1u) << "one file of the cart, old or new";
        EXPECT_EQ(names[0].rfind("CALL1+New call+", 0) == 0, yes) << names[0];
    }
}

// The exit hides the phone recorder's panel once the operator has said Yes, and so does a close
// without the question; a No leaves it in view.
TEST_F(PhoneRecorderScenario, TheExitHidesThePanelOnlyWhenTheProgramCloses) {
    struct HideCount final : PhoneRecorderView {
        void hidePanel() override { ++hidden; }
        int hidden = 0;
    };
    struct Case {
        const char* how;
        void (*close)(StationScenario&);
        int hidden;
    };
    const Case cases[] = {
        {"No to the exit question",
         [](StationScenario& s) {
             s.dialogs.answers = {false};
             s.program->shutdown_->FormCloseQuery();
         },
         0},
        {"Yes to the exit question",
         [](StationScenario& s) {
             s.dialogs.answers = {true};
             s.program->shutdown_->FormCloseQuery();
         },
         1},
        {"closed without the question",
         [](StationScenario& s) { s.program->shutdown_->closeWithoutQuestion(); }, 1},
    };
    for (const Case& c : cases) {
        station.reset();
        SetUp();
        HideCount view;
        phone().attachView(view);
        c.close(*station);
        EXPECT_EQ(view.hidden, c.hidden) << c.how;
        phone().detachView();
    }
}

} // namespace

// The player auditions the marked part of the loaded take on the cue device the sound-card
// search assigns: on either codec, the marked two seconds and nothing else sound there, and
// nothing of it sounds on the program device. Stop ends the audition at once.
TEST(PhoneTakePlayer, TheSelectionPlaysOnTheCueDeviceTheSearchAssigns) {
    for (const int cueCodec : {1, 2}) {
        SCOPED_TRACE(cueCodec);
        StationScenario::Options o;
        o.unit = true;
        o.cueLoopCodec = cueCodec;
        StationScenario s(o);
        s.addCart(CartSpec("CALL1", 4.0).withFrequency(1000.0));
        s.scanLibrary();
        auto& p = *s.program;
        const int cue = p.audioEngine->waveOutQ().device();
        const int program = p.audioEngine->waveOut().device();
        ASSERT_NE(cue, program);
        EXPECT_EQ(p.phoneAudio->playerDevice(), cue);

        auto& phone = *p.phoneRecorder;
        const int d = s.dirOf("CALL1");
        ASSERT_NE(d, 0);
        ASSERT_TRUE(phone.openWaveFile(fs::path(s.directory[d].Path.str())));
        phone.editor().select(44100, 3 * 44100);
        phone.playSelection();
        ASSERT_TRUE(phone.playing());
        for (int waited = 0; waited < 20000 && phone.playing(); waited += 10)
            s.advance(10);
        EXPECT_FALSE(phone.playing()) << "the audition ends at the selection's end";

        // A second audition stopped at once leaves no second tone.
        phone.playSelection();
        phone.stopPlay();
        EXPECT_FALSE(phone.playing());
        s.advance(3000);

        p.audioEngine->shutdown();
        p.phoneAudio->closePlayer();
        const auto heard = testsupport::readWav(platform::audio::fileOfDevice(s.programFile, cue));
        ASSERT_TRUE(heard.ok);
        int auditions = 0;
        for (const auto& span : heard.loudSpans(0.0, heard.frames() / 44100.0, 0.05f))
            if (span.seconds() > 1.0) {
                ++auditions;
                EXPECT_NEAR(span.seconds(), 2.0, 0.1) << "the marked part, not the whole file";
            }
        EXPECT_EQ(auditions, 1);
        const auto air =
            testsupport::readWav(platform::audio::fileOfDevice(s.programFile, program));
        if (air.ok) {
            for (const auto& span : air.loudSpans(0.0, air.frames() / 44100.0, 0.05f)) {
                // The search's test tone may sound there, never the two seconds of the take.
                EXPECT_GT(std::abs(span.seconds() - 2.0), 0.1) << "the take on the program device";
            }
        }
    }
}
