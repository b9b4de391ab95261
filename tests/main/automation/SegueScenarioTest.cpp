// Air check of back-to-back carts: the station on the simulated clock with the file output,
// read back sample by sample.

#include "tests/support/AirCheck.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// The station's program output read back: every cart's segue within 5 ms, no gap and no
// overlap longer. Returns the recording for the test's own checks.
testsupport::WavContents expectSeamlessAir(const StationScenario& s) {
    auto w = testsupport::readWav(s.programFile);
    EXPECT_TRUE(w.ok);
    if (!w.ok)
        return w;
    const testsupport::AirFigures check = testsupport::airCheck(w);
    EXPECT_LT(check.longestGapMs(), 5.0) << "longest gap, ms";
    EXPECT_LT(check.longestOverlapMs(), 5.0) << "longest overlap, ms";
    ::testing::Test::RecordProperty("longest_overlap_ms", std::to_string(check.longestOverlapMs()));
    ::testing::Test::RecordProperty("longest_gap_ms", std::to_string(check.longestGapMs()));
    return w;
}

} // namespace

// Carts of whole tenths back to back: each starts where the one before ends (the end cut of
// every file included), to the sample, not on the players' next 60 ms tick. (WAV carts: an MPEG
// file without its encoder's tag starts with the encoder's own silence.)
TEST(SegueScenario, BackToBackCartsLeaveNeitherGapNorOverlap) {
    // A station that never tests for the console (its marker) plays with the stored delays: each
    // file to its run time less the 10 ms end cut. The PC-only set-up's delays start the next cart
    // 100 ms before the end by their rule, an overlap asked for, not the one checked here.
    StationScenario::Options options;
    options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
    StationScenario s(options);
    const struct {
        const char* cart;
        double seconds;
        double frequency;
    } carts[] = {{"S101", 3.0, 440.0},
                 {"S102", 2.5, 660.0},
                 {"S103", 4.2, 550.0},
                 {"S104", 2.0, 770.0},
                 {"S105", 3.3, 495.0}};
    for (const auto& c : carts)
        s.addCart(CartSpec(c.cart, c.seconds).withFrequency(c.frequency));
    s.scanLibrary();
    for (const auto& c : carts)
        s.appendCart(c.cart);

    s.startAutomation();
    s.advance(25000);
    for (const auto& c : carts)
        EXPECT_EQ(s.log->withMessage(std::string("Cart number: ") + c.cart + " played in play list")
                      .size(),
                  1u)
            << c.cart;

    const auto w = expectSeamlessAir(s);
    ASSERT_TRUE(w.ok);
    // Each cart plays at its own speed (its file is as long as its run time): a segue that
    // started it a little ahead of its event does not shift its pitch to fit what is left.
    double at = static_cast<double>(w.firstAbove(testsupport::kAirSilent)) / w.sampleRate;
    for (const auto& c : carts) {
        EXPECT_NEAR(w.toneFrequency(at + 0.2, at + c.seconds - 0.2), c.frequency,
                    c.frequency * 0.001)
            << c.cart;
        at += c.seconds - 0.01; // the end cut
    }
}

// Carts no longer than the play-list stop delay (1 s on a station without the console, the
// PC-only set-up), back to back: the player a segue has freed takes the cart after next at once,
// not when its stop delay is over, so every segue is cued ahead and no cart starts a tick late.
TEST(SegueScenario, OneSecondCartsOfThePcOnlySetUpLeaveNoGap) {
    StationScenario s;
    constexpr int kCarts = 10;
    for (int i = 0; i < kCarts; ++i)
        s.addCart(CartSpec("S2" + std::to_string(10 + i), 1.0).withFrequency(440.0 + 30 * i));
    s.scanLibrary();
    ASSERT_EQ(s.engine->settings.playStopTime, -10) << "the PC-only set-up's delay";
    for (int i = 0; i < kCarts; ++i)
        s.appendCart("S2" + std::to_string(10 + i));

    s.startAutomation();
    s.advance(15000);
    for (int i = 0; i < kCarts; ++i) {
        const std::string cart = "S2" + std::to_string(10 + i);
        EXPECT_EQ(s.log->withMessage("Cart number: " + cart + " played in play list").size(), 1u)
            << cart;
    }
    const auto w = expectSeamlessAir(s);
    ASSERT_TRUE(w.ok);
    // Ten carts on the air back to back, each cut 100 ms before its end by the PC-only set-up.
    const auto quiet = w.quietSpans(0.0, w.frames() / double(w.sampleRate), 0.005);
    ASSERT_FALSE(quiet.empty());
    const double first = static_cast<double>(w.firstAbove(testsupport::kAirSilent)) / w.sampleRate;
    EXPECT_NEAR(quiet.back().from - first, kCarts * 0.9, 0.02);
}

// The editor saves a new file for the cart that waits cued in the other player and announces it
// with an update command: the player opens the new file as the change arrives, so the segue to
// it is as seamless as any, and it is the new file that airs.
TEST(SegueScenario, CartReplacedWhileCuedAirsItsNewFileWithoutGap) {
    StationScenario::Options options;
    options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
    StationScenario s(options);
    s.addCart(CartSpec("S301", 3.0).withFrequency(440.0));
    CartSpec before("S302", 2.5);
    before.withFrequency(660.0);
    const auto oldFile = s.addCart(before);
    s.scanLibrary();
    s.appendCart("S301");
    s.appendCart("S302");
    s.startAutomation();
    ASSERT_TRUE(testsupport::advanceUntil(
        s, [&] { return s.engine->LoadSchedule(2) == s.dirOf("S302"); }, 2000));
    s.advance(500);

    // As the editor saves: the new file under its new coded name, the old one gone, then the
    // command.
    CartSpec after("S302", 2.5);
    after.title = "New take S302";
    after.withFrequency(880.0);
    const auto newFile = s.addCart(after);
    std::filesystem::remove(oldFile);
    testsupport::TempDataRoot::writeFile(
        s.dataRoot() / "UpdateCommands" / ("REN-" + newFile.filename().string()), "");
    s.program->updateCommands->CheckLibraryUpdateCommands();
    EXPECT_EQ(s.log
                  ->withMessage("An external program forced a RENAME cart directory update "
                                "for: S302: New take S302")
                  .size(),
              1u);
    EXPECT_EQ(s.log
                  ->withMessage("The file of cart number: S302 changed while it was cued in "
                                "Play 2; its new file " +
                                newFile.filename().string() + " was cued in its place")
                  .size(),
              1u);

    s.advance(6000);
    EXPECT_EQ(s.log->withMessage("Cart number: S302 played in play list").size(), 1u);
    const auto w = expectSeamlessAir(s);
    ASSERT_TRUE(w.ok);
    const double first = static_cast<double>(w.firstAbove(testsupport::kAirSilent)) / w.sampleRate;
    const double second = first + 3.0 - 0.01;
    EXPECT_NEAR(w.toneFrequency(second + 0.2, second + 2.3), 880.0, 1.0)
        << "the new file is on the air";
}
