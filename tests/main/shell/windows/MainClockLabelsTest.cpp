// Labels the main clock keeps in the windows of a started station, as the operator sees them.

#include "main/playback/windows/BriselWindow.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kestrane;
using testsupport::StationScenario;

namespace {

// A scenario station holding one cart, with its windows created. The constructor adds the cart
// before the library scan so that the scan can find it, and hangs the windows last, on a station
// already filled.
class StationWindows : public testsupport::WindowsOnScenario {
public:
    explicit StationWindows(StationScenario::Options o) : WindowsOnScenario(std::move(o)) {
        cartFile = s.addCart({"100"});
        s.scanLibrary();
        hangWindows();
    }
    // A missing label is recorded as a failure and read as empty text, so the test goes on instead
    // of dereferencing null.
    static QString text(QWidget& w, const char* name) {
        auto* label = w.findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    std::filesystem::path cartFile;
};

class MainClockLabelsTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so the application outlives the widgets
    // the body creates.
    testsupport::OwnApplication app_;
};

// The engine window names the file a player opened, its level and pitch, and the play-short
// delay automation plays with; the main clock keeps them as the decks change.
TEST_F(MainClockLabelsTest, TheEngineWindowShowsTheDecksFilesLevelsAndPlayShortDelay) {
    StationWindows w({});
    // The play-short delay as power-up takes it from "PlayShortAgain.txt".
    w.s.engine->settings.playShortAgain = 250;
    playback::BriselWindow& engineWindow = *w.windows->engineWindow();
    auto& deck1 = w.s.audioEngine->player(playback::EnginePlayer::File1);
    // Builds the exact text expected, spacing included: deck 2 at level 9000 gives "2: name  level
    // 9000  pitch 0.0%". Pitch comes as text because std::to_string would write -2.5 as
    // "-2.500000".
    auto line = [](int deck, const std::string& file, int level, const char* pitch) {
        return QString::fromStdString(std::to_string(deck) + ": " + file + "  level " +
                                      std::to_string(level) + "  pitch " + pitch + "%");
    };
    w.s.audioEngine->setWindowShown(true);
    // The labels are compared only after simulated time has passed, as the clock has to run to
    // refresh them.
    w.s.advance(200);
    EXPECT_EQ(StationWindows::text(engineWindow, "lblDeckInfo1"),
              line(1, "no file assigned", deck1.volume(), "0.0"));
    EXPECT_EQ(StationWindows::text(engineWindow, "lblPlayShort"), "Play short: 250");

    ASSERT_TRUE(w.s.audioEngine->loadPlayer(1, w.cartFile.string(), 250));
    deck1.setPitch(-2.5);
    deck1.setVolume(12000);
    w.s.advance(200);
    const std::string leaf = w.cartFile.filename().string();
    // Players count from 1 but this array from 0, so deck 1 is files[0]; the folder part of the
    // path is dropped.
    EXPECT_EQ(w.s.audioEngine->information().files[0], leaf);
    EXPECT_EQ(StationWindows::text(engineWindow, "lblDeckInfo1"), line(1, leaf, 12000, "-2.5"));
    // Deck 2 must stay unaffected by deck 1's changes.
    EXPECT_EQ(StationWindows::text(engineWindow, "lblDeckInfo2"),
              line(2, "no file assigned",
                   w.s.audioEngine->player(playback::EnginePlayer::File2).volume(), "0.0"));
    testsupport::saveWindowOnScreen(engineWindow, QSize(420, 220), "TfrmBriselPC-information");

    w.s.audioEngine->closePlayer(1);
    w.s.advance(200);
    // Closing drops only the file name: level 12000 and pitch -2.5 stay with the deck.
    EXPECT_EQ(StationWindows::text(engineWindow, "lblDeckInfo1"),
              line(1, "no file assigned", 12000, "-2.5"));
    w.s.audioEngine->setWindowShown(false);
}

} // namespace
