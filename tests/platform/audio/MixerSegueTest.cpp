#include "platform/audio/AudioFormat.h"
#include "platform/audio/Mixer.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform::audio;

namespace {

constexpr int kMixBlock = 441; // 10 ms, as the file output renders

std::filesystem::path toneFile(const testsupport::TempDataRoot& root, const std::string& name,
                               double seconds, double frequency) {
    testsupport::ToneSpec shape;
    shape.seconds = seconds;
    shape.frequency = frequency;
    const auto path = root.path() / (name + ".wav");
    testsupport::writeToneWav(path, shape);
    return path;
}

// Two decks on a mixer, decoded inline so every run is the same sample for sample.
struct TwoDecks {
    AudioEventQueue events;
    Deck a{1, DecodeMode::Inline, events};
    Deck b{2, DecodeMode::Inline, events};
    Mixer mixer{{&a, &b}};
    std::vector<float> out;

    void render(int blocks) {
        std::vector<float> buf(2 * kMixBlock);
        for (int i = 0; i < blocks; ++i) {
            std::fill(buf.begin(), buf.end(), 0.0f);
            mixer.renderAdd(buf.data(), kMixBlock);
            out.insert(out.end(), buf.begin(), buf.end());
        }
    }
};

std::int64_t frames(std::int64_t ms) {
    return ms * kOutputRate / 1000;
}

} // namespace

// The next deck opens on the render thread at the sample the rule gives, or where the current
// file ends when that is only a little before it; its audio is on the air from that sample.
TEST(MixerSegue, NextInputOpensAtTheSegueSample) {
    struct Case {
        const char* what;
        double fileSeconds;   // the current deck's file
        std::int64_t endMs;   // its end point (the end cut)
        std::int64_t dueMs;   // the segue after the current input opened
        std::int64_t startMs; // where the next deck must start
    };
    const Case cases[] = {
        {"file ends at its time", 1.0, 1000, 1000, 1000},
        {"the end cut: starts where the audio ends", 1.0, 990, 1000, 990},
        {"a file cut short waits for its time", 1.0, 400, 1000, 1000},
        {"a file longer than its time: starts at the time", 2.0, 2000, 1000, 1000},
        {"a time inside a block", 2.0, 2000, 1003, 1003},
    };
    testsupport::TempDataRoot root;
    const auto next = toneFile(root, "next", 3.0, 660.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto current =
            toneFile(root, "current" + std::to_string(c.fileSeconds), c.fileSeconds, 440.0);
        TwoDecks t;
        ASSERT_TRUE(t.a.setFileName(current.string()));
        t.a.setEndPointMs(c.endMs);
        ASSERT_TRUE(t.b.setFileName(next.string()));
        t.mixer.openInput(0);
        ASSERT_TRUE(t.mixer.cueSegue(1, 0, frames(c.dueMs), frames(500)));
        EXPECT_FALSE(t.mixer.inputFinished(1)) << "an input a segue opens counts as playing";
        t.render(50);
        EXPECT_EQ(t.mixer.segueWaiting(), 1);
        t.render(160); // 4.9 s in all
        EXPECT_EQ(t.mixer.segueWaiting(), -1);
        EXPECT_TRUE(t.mixer.inputOpen(1));
        const std::int64_t start = frames(c.startMs);
        EXPECT_EQ(t.mixer.openedAtFrame(1), start);

        // From its start the output is the current file's rest plus the next file from its
        // first sample: the next deck alone where the current one has ended.
        TwoDecks solo;
        ASSERT_TRUE(solo.b.setFileName(next.string()));
        solo.mixer.openInput(1);
        const std::int64_t currentEnd =
            frames(std::min(c.endMs, static_cast<std::int64_t>(c.fileSeconds * 1000)));
        const std::int64_t from = std::max(start, currentEnd);
        solo.render(static_cast<int>((from - start) / kMixBlock) + 4);
        for (std::int64_t f = from; f < from + 2 * kMixBlock; ++f)
            ASSERT_FLOAT_EQ(t.out[static_cast<std::size_t>(2 * f)],
                            solo.out[static_cast<std::size_t>(2 * (f - start))])
                << "frame " << f;
    }
}

TEST(MixerSegue, WithdrawnSegueNeverOpensAndAHappenedOneStays) {
    testsupport::TempDataRoot root;
    const auto current = toneFile(root, "current", 1.0, 440.0);
    const auto next = toneFile(root, "next", 1.0, 660.0);
    TwoDecks t;
    ASSERT_TRUE(t.a.setFileName(current.string()));
    ASSERT_TRUE(t.b.setFileName(next.string()));
    t.mixer.openInput(0);
    ASSERT_TRUE(t.mixer.cueSegue(1, 0, frames(500), 0));
    t.render(10);
    EXPECT_FALSE(t.mixer.cancelSegue()) << "it had not happened";
    EXPECT_TRUE(t.mixer.inputFinished(1));
    t.render(100);
    EXPECT_FALSE(t.mixer.inputOpen(1));
    EXPECT_EQ(t.mixer.openedAtFrame(1), -1);

    // Cued again, it happens; a new cue cannot move it, and withdrawing it says it happened.
    TwoDecks u;
    ASSERT_TRUE(u.a.setFileName(current.string()));
    ASSERT_TRUE(u.b.setFileName(next.string()));
    u.mixer.openInput(0);
    ASSERT_TRUE(u.mixer.cueSegue(1, 0, frames(300), 0));
    ASSERT_TRUE(u.mixer.cueSegue(1, 0, frames(200), 0)) << "a waiting segue is moved";
    u.render(30);
    EXPECT_EQ(u.mixer.openedAtFrame(1), frames(200));
    EXPECT_FALSE(u.mixer.cueSegue(1, 0, frames(900), 0));
    EXPECT_TRUE(u.mixer.cancelSegue());
    EXPECT_TRUE(u.mixer.inputOpen(1));
}

// Closing either input while the segue waits (a deck paused or stopped from outside) withdraws
// it: the next deck stays silent, the output too. Cued while the current input is closed, the
// segue counts from where that input opens.
TEST(MixerSegue, ClosingAnInputWithdrawsTheSegue) {
    testsupport::TempDataRoot root;
    const auto current = toneFile(root, "current", 2.0, 440.0);
    const auto next = toneFile(root, "next", 1.0, 660.0);
    for (const int closed : {0, 1}) {
        SCOPED_TRACE(closed == 0 ? "the current input" : "the next input");
        TwoDecks t;
        ASSERT_TRUE(t.a.setFileName(current.string()));
        ASSERT_TRUE(t.b.setFileName(next.string()));
        t.mixer.openInput(0);
        ASSERT_TRUE(t.mixer.cueSegue(1, 0, frames(500), 0));
        t.render(20);
        t.mixer.closeInput(closed);
        EXPECT_EQ(t.mixer.segueWaiting(), -1);
        t.render(100);
        EXPECT_EQ(t.mixer.openedAtFrame(1), -1);
        if (closed == 0) {
            float peak = 0.0f;
            for (std::size_t f = 2 * 21 * kMixBlock; f < t.out.size(); ++f)
                peak = std::max(peak, std::abs(t.out[f]));
            EXPECT_EQ(peak, 0.0f) << "nothing on the air after the current deck closed";
        }
    }

    TwoDecks u;
    ASSERT_TRUE(u.a.setFileName(current.string()));
    ASSERT_TRUE(u.b.setFileName(next.string()));
    ASSERT_TRUE(u.mixer.cueSegue(1, 0, frames(300), 0));
    u.render(50);
    EXPECT_EQ(u.mixer.segueWaiting(), 1) << "waits for its current input";
    u.mixer.openInput(0);
    u.render(50);
    EXPECT_EQ(u.mixer.openedAtFrame(1), 50 * kMixBlock + frames(300));
}

// A player stopped and started again at once (automation started anew) closes and opens its
// input between two blocks: the segue from it counts from the new open, so the new file plays
// its time before the next deck takes over, instead of being cut at once because the file it
// played before has long run its time.
TEST(MixerSegue, AnInputClosedAndOpenedBetweenTwoBlocksCountsFromTheNewOpen) {
    testsupport::TempDataRoot root;
    const auto before = toneFile(root, "before", 1.0, 440.0);
    const auto current = toneFile(root, "current", 2.0, 550.0);
    const auto next = toneFile(root, "next", 1.0, 660.0);
    TwoDecks t;
    ASSERT_TRUE(t.a.setFileName(before.string()));
    t.mixer.openInput(0);
    t.render(150); // 1.5 s: the first file has played out, its input still open
    t.mixer.closeInput(0);
    ASSERT_TRUE(t.a.setFileName(current.string()));
    ASSERT_TRUE(t.b.setFileName(next.string()));
    t.mixer.openInput(0);
    ASSERT_TRUE(t.mixer.cueSegue(1, 0, frames(1000), 0, true));
    t.render(1);
    EXPECT_EQ(t.mixer.openedAtFrame(0), 150 * kMixBlock);
    EXPECT_EQ(t.mixer.segueWaiting(), 1) << "the new file has not run its time";
    t.render(150);
    EXPECT_EQ(t.mixer.openedAtFrame(1), 150 * kMixBlock + frames(1000));
    // The new file is on the air from the re-open on.
    float peak = 0.0f;
    for (std::size_t f = 2 * 151 * kMixBlock; f < 2 * 160 * kMixBlock; ++f)
        peak = std::max(peak, std::abs(t.out[f]));
    EXPECT_GT(peak, 0.1f);
}

// A segue that stops its current input cuts it at the segue's sample, inside a block or at its
// start; from there only the next deck is on the air. Without the stop both play on.
TEST(MixerSegue, AStoppingSegueCutsTheCurrentDeckAtItsSample) {
    struct Case {
        const char* what;
        std::int64_t dueMs;
        bool stop;
    };
    const Case cases[] = {
        {"inside a block", 1003, true},
        {"at a block's start", 1000, true},
        {"not stopped: both play", 1003, false},
    };
    testsupport::TempDataRoot root;
    const auto current = toneFile(root, "current", 3.0, 440.0);
    const auto next = toneFile(root, "next", 3.0, 660.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoDecks t;
        ASSERT_TRUE(t.a.setFileName(current.string()));
        ASSERT_TRUE(t.b.setFileName(next.string()));
        t.mixer.openInput(0);
        ASSERT_TRUE(t.mixer.cueSegue(1, 0, frames(c.dueMs), 0, c.stop));
        t.render(150);
        const std::int64_t start = frames(c.dueMs);
        EXPECT_EQ(t.mixer.openedAtFrame(1), start);
        EXPECT_NE(t.mixer.inputOpen(0), c.stop);

        TwoDecks solo;
        ASSERT_TRUE(solo.b.setFileName(next.string()));
        solo.mixer.openInput(1);
        solo.render(20);
        bool same = true;
        for (std::int64_t f = start; f < start + 2 * kMixBlock; ++f)
            same = same && t.out[static_cast<std::size_t>(2 * f)] ==
                               solo.out[static_cast<std::size_t>(2 * (f - start))];
        EXPECT_EQ(same, c.stop);
        // Up to the segue's sample the current deck plays as it would alone.
        EXPECT_NE(t.out[static_cast<std::size_t>(2 * (start - 1))], 0.0f);
    }
}
