#include "platform/audio/Deck.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

constexpr int kBlock = 441;

// Waits for the deck's worker thread, which the test cannot step; bounded so a fault fails
// the test instead of hanging it.
bool waitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

std::vector<float> render(Deck& deck, int blocks, std::int64_t& frame) {
    std::vector<float> out;
    std::vector<float> buf(2 * kBlock);
    for (int b = 0; b < blocks; ++b) {
        std::fill(buf.begin(), buf.end(), 0.0f);
        deck.renderAdd(buf.data(), kBlock, frame);
        frame += kBlock;
        out.insert(out.end(), buf.begin(), buf.end());
    }
    return out;
}

// Renders block by block until the deck has played to its end point, each block once its
// worker (if it has one) has something decoded for it: a worker slowed down (a sanitizer, a
// busy machine) would otherwise fall behind the render, and the silence of that wait would be
// counted as the file's.
std::vector<float> renderToEnd(Deck& deck, DecodeMode mode, std::int64_t& frame) {
    std::vector<float> out;
    for (int b = 0; b < 5000 && !deck.ended(); ++b) {
        if (mode == DecodeMode::Worker &&
            !waitFor([&] { return deck.decodedAhead() > 0 || deck.ended(); }))
            break;
        const auto block = render(deck, 1, frame);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

std::filesystem::path makeTone(const testsupport::TempDataRoot& root, int rate, int channels,
                               double seconds) {
    testsupport::ToneSpec audioSpec;
    audioSpec.sampleRate = rate;
    audioSpec.channels = channels;
    audioSpec.seconds = seconds;
    const auto path = root.path() / ("tone-" + std::to_string(rate) + ".wav");
    testsupport::writeToneWav(path, audioSpec);
    return path;
}

// Holds one thread of this process where it is (in a read, in its decoding, asleep), as storage
// that stops answering would, until released: the thread takes a signal whose handler waits.
class ThreadStall {
public:
    ThreadStall() {
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            entered().store(true);
            while (sem_wait(&held()) != 0) {
            }
        };
        sigemptyset(&sa.sa_mask);
        sigaction(SIGUSR2, &sa, &previous_);
        sem_init(&held(), 0, 0);
    }
    ~ThreadStall() {
        release();
        sigaction(SIGUSR2, &previous_, nullptr);
    }
    // The thread named `name` (its system name), held from now on. False when none is found.
    bool hold(const std::string& name) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
            std::ifstream comm(entry.path() / "comm");
            std::string n;
            std::getline(comm, n);
            if (n != name)
                continue;
            // Taken while it sleeps (its ring full, or waiting for room), never inside an
            // allocation whose lock the test's thread would then wait for.
            const auto sleeping = [&] {
                std::ifstream stat(entry.path() / "stat");
                const std::string text((std::istreambuf_iterator<char>(stat)),
                                       std::istreambuf_iterator<char>());
                const auto paren = text.rfind(')');
                return paren != std::string::npos && paren + 2 < text.size() &&
                       text[paren + 2] == 'S';
            };
            if (!waitFor(sleeping))
                return false;
            entered().store(false);
            const auto tid = std::stoi(entry.path().filename().string());
            held_ = syscall(SYS_tgkill, getpid(), tid, SIGUSR2) == 0;
            return held_ && waitFor([] { return entered().load(); });
        }
        return false;
    }
    void release() {
        if (held_)
            sem_post(&held());
        held_ = false;
    }

private:
    static sem_t& held() {
        static sem_t s;
        return s;
    }
    static std::atomic<bool>& entered() {
        static std::atomic<bool> e{false};
        return e;
    }
    struct sigaction previous_ {};
    bool held_ = false;
};

// The file a deck is given after the first: five seconds (or `seconds`) of another tone.
std::filesystem::path makeSecondFile(const testsupport::TempDataRoot& root, double seconds = 5.0) {
    testsupport::ToneSpec tone;
    tone.seconds = seconds;
    tone.frequency = 660.0;
    const auto path = root.path() / "second.wav";
    testsupport::writeToneWav(path, tone);
    return path;
}

} // namespace

// The worker thread and the inline decoding of the simulated clock give the same audio,
// sample for sample, through the resampler and after a seek.
TEST(Deck, WorkerAndInlineDecodingPlayTheSameSamples) {
    testsupport::TempDataRoot root;
    const auto file = makeTone(root, 22050, 1, 2.0); // 44 chunks: fits the ring whole
    AudioEventQueue qa, qb;
    Deck inlineDeck(1, DecodeMode::Inline, qa);
    Deck workerDeck(2, DecodeMode::Worker, qb);
    inlineDeck.setAheadChunks(Deck::kMaxChunks);
    workerDeck.setAheadChunks(Deck::kMaxChunks);
    ASSERT_TRUE(inlineDeck.setFileName(file.string()));
    ASSERT_TRUE(workerDeck.setFileName(file.string()));
    ASSERT_TRUE(waitFor([&] { return workerDeck.decodedAhead() >= 44; }));

    std::int64_t fa = 0, fb = 0;
    const auto a = render(inlineDeck, 50, fa);
    const auto b = render(workerDeck, 50, fb);
    ASSERT_EQ(a, b);
    EXPECT_EQ(inlineDeck.positionMs(), workerDeck.positionMs());
    EXPECT_NEAR(static_cast<double>(workerDeck.positionMs()), 500.0, 5.0);

    // A seek drops what was decoded ahead; the position reads the target at once. The whole
    // file is decoded (the worker is idle), so the ring holds exactly the stale chunks.
    const int stale = workerDeck.decodedAhead();
    inlineDeck.seekMs(1500);
    workerDeck.seekMs(1500);
    EXPECT_EQ(workerDeck.positionMs(), 1500);
    ASSERT_TRUE(waitFor([&] { return workerDeck.decodedAhead() >= stale + 11; }));
    const auto c = render(inlineDeck, 60, fa); // the last 500 ms and some silence
    const auto d = render(workerDeck, 60, fb);
    ASSERT_EQ(c, d);
    EXPECT_TRUE(inlineDeck.ended());
    EXPECT_TRUE(workerDeck.ended());
}

// A file stopped half way (its input closed: the deck is no longer rendered) leaves its ring
// full. Given a new file while it rests, the deck lets the old chunks go, so the new file is
// decoded ahead in full before it starts: its first half second plays without a break.
TEST(Deck, ANewFileGivenWhileTheDeckRestsIsDecodedAheadInFull) {
    testsupport::TempDataRoot root;
    const auto first = makeTone(root, 44100, 2, 30.0);
    const auto second = makeSecondFile(root, 20.0); // longer than the ring
    AudioEventQueue events;
    Deck deck(4, DecodeMode::Worker, events);
    deck.setAheadChunks(Deck::kMaxChunks);
    ASSERT_TRUE(deck.setFileName(first.string()));
    ASSERT_TRUE(waitFor([&] { return deck.decodedAhead() >= Deck::kMaxChunks; }));
    std::int64_t frame = 0;
    render(deck, 20, frame); // the first file plays a little, then its input closes

    ASSERT_TRUE(deck.setFileName(second.string()));
    // The worker fills the room the first file left, and the ring is full again (old chunks
    // and new) long before the mixer's next block.
    ASSERT_TRUE(waitFor([&] { return deck.decodedAhead() >= Deck::kMaxChunks; }));
    // The mixer lets the deck drop its stale chunks at its next block while the input is
    // closed; the worker hears of the room at once, not at the new file's first chunk played.
    deck.dropStale();
    ASSERT_TRUE(waitFor([&] { return deck.decodedAhead() >= Deck::kMaxChunks; }))
        << "the new file is decoded ahead in full";
    const auto out = render(deck, 50, frame); // half a second, at once
    int longestQuiet = 0;
    int quiet = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        quiet = std::fabs(out[i]) < 1e-4f ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, 3) << "no dropout in the new file's start";
}

TEST(Deck, StarvedDeckReportsUnderrunsAtMostOnceASecond) {
    testsupport::TempDataRoot root;
    const auto file = makeTone(root, 44100, 2, 30.0);
    AudioEventQueue events;
    Deck deck(3, DecodeMode::Worker, events);
    deck.setAheadChunks(1); // never more than one chunk ahead: every big block runs dry
    ASSERT_TRUE(deck.setFileName(file.string()));
    ASSERT_TRUE(waitFor([&] { return deck.decodedAhead() >= 1; }));
    // Held where it is, as a reader on storage that stopped answering: a worker that runs
    // above the test's thread would otherwise refill the chunk as soon as it is played.
    ThreadStall stall;
    ASSERT_TRUE(stall.hold("deck 3"));
    std::vector<float> buf(2 * Deck::kMaxBlock);
    std::int64_t frame = 0;
    for (int i = 0; i < 30; ++i) { // 30 x 4096 frames: 2.8 s of output
        deck.renderAdd(buf.data(), Deck::kMaxBlock, frame);
        frame += Deck::kMaxBlock;
    }
    int underruns = 0;
    AudioEvent e;
    while (events.pop(e))
        if (e.kind == AudioEvent::Kind::DeckUnderrun)
            ++underruns;
    EXPECT_GE(underruns, 1);
    EXPECT_LE(underruns, 3);
    EXPECT_FALSE(deck.ended());
}

TEST(Deck, ControlsClampToTheFile) {
    testsupport::TempDataRoot root;
    const auto file = makeTone(root, 44100, 2, 1.0);
    AudioEventQueue events;
    Deck deck(1, DecodeMode::Inline, events);
    EXPECT_EQ(deck.lengthMs(), 0);
    EXPECT_EQ(deck.bitRate(), -1);
    EXPECT_FALSE(deck.ended());
    int loaded = 0;
    deck.onFileLoaded = [&] { ++loaded; };
    ASSERT_TRUE(deck.setFileName(file.string()));
    EXPECT_EQ(loaded, 0) << "told when the deck is settled";
    EXPECT_TRUE(deck.settleOpen());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(deck.endPointMs(), 1000);
    deck.setEndPointMs(5000);
    EXPECT_EQ(deck.endPointMs(), 1000);
    deck.setEndPointMs(-3);
    EXPECT_EQ(deck.endPointMs(), 0);
    deck.seekMs(9000);
    EXPECT_EQ(deck.positionMs(), 1000);
    deck.setVolume(40000);
    EXPECT_EQ(deck.volume(), 32768);
    EXPECT_FALSE(deck.setFileName((root.path() / "nothing.wav").string()));
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(deck.hasFile());
    EXPECT_EQ(deck.lengthMs(), 0);
}

// A file given to the deck is opened by its producer (its worker, or inline the call itself),
// never by the caller's thread unless inline; the caller's continuation runs when the owner
// settles the deck, never inside the call, and an open given up for a later file never reports.
// An end point and a seek asked while it opens, counted back from the end, apply as the file
// opens, whenever the worker's answer comes. A file that does not open leaves no file and a
// reason: known at once inline (the call says so and the continuation never runs), told by the
// continuation from the worker.
TEST(Deck, AFileOpensOffTheCallersThreadAndIsSettledByItsOwner) {
    testsupport::TempDataRoot root;
    const auto file = makeTone(root, 44100, 2, 3.0);
    const auto second = makeSecondFile(root);
    for (const DecodeMode mode : {DecodeMode::Worker, DecodeMode::Inline}) {
        SCOPED_TRACE(mode == DecodeMode::Worker ? "worker" : "inline");
        AudioEventQueue events;
        Deck deck(3, mode, events);
        int asked = 0;
        deck.onOpenAsked = [&] { ++asked; };
        // Settles on the deck's DeckOpened event, as a chain's watch does.
        const auto settle = [&] {
            return waitFor([&] {
                AudioEvent e;
                while (events.pop(e))
                    if (e.kind == AudioEvent::Kind::DeckOpened && e.source == 3)
                        deck.settleOpen();
                return !deck.settlePending();
            });
        };
        std::vector<std::string> outcomes;
        ASSERT_TRUE(deck.setFileName(file.string(),
                                     [&](bool ok) { outcomes.push_back(ok ? "first" : "x"); }));
        // Given up at once for the second file: only the second reports.
        ASSERT_TRUE(deck.setFileName(second.string(),
                                     [&](bool ok) { outcomes.push_back(ok ? "second" : "x"); }));
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(deck.hasFile());
        EXPECT_EQ(deck.fileName(), second.string());
        if (mode == DecodeMode::Inline) {
            EXPECT_FALSE(deck.opening()) << "opened by the call";
            EXPECT_EQ(deck.lengthMs(), 5000);
        }
        deck.setEndPointBeforeEndMs(1000);
        deck.seekBeforeEndMs(2000);
        EXPECT_TRUE(outcomes.empty()) << "never inside the call";
        ASSERT_TRUE(settle());
        EXPECT_EQ(outcomes, std::vector<std::string>{"second"});
        EXPECT_EQ(deck.lengthMs(), 5000);
        EXPECT_EQ(deck.endPointMs(), 4000);
        EXPECT_EQ(deck.positionMs(), 3000);
        // What plays: from 3 s to the end point at 4 s, a second of the second file's tone.
        std::int64_t frame = 0;
        const auto out = renderToEnd(deck, mode, frame);
        long long heard = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            heard += std::fabs(out[i]) > 0.01f ? 1 : 0;
        EXPECT_NEAR(static_cast<double>(heard), 44100.0, 1000.0); // less its zero crossings
        EXPECT_TRUE(deck.ended());

        int loaded = 0;
        deck.onFileLoaded = [&] { ++loaded; };
        std::optional<bool> opened;
        const bool asking =
            deck.setFileName((root.path() / "nothing.wav").string(), [&](bool ok) { opened = ok; });
        EXPECT_EQ(asking, mode == DecodeMode::Worker);
        ASSERT_TRUE(settle());
        EXPECT_EQ(opened, mode == DecodeMode::Worker ? std::optional<bool>(false) : std::nullopt);
        EXPECT_EQ(loaded, 0);
        EXPECT_FALSE(deck.hasFile());
        EXPECT_EQ(deck.lengthMs(), 0);
        EXPECT_NE(deck.openError().find("cannot open file"), std::string::npos) << deck.openError();
    }
}

// A fade belongs to its file. A play-out asked for in the last moment before the file's input
// closes (the timed event it makes way for starts) is never rendered; the next file given to
// the deck must play at full level, not fade out and end a few seconds in.
TEST(Deck, AFadeAskedForAFileThatStoppedDoesNotFadeTheNextFile) {
    testsupport::TempDataRoot root;
    const auto first = makeTone(root, 44100, 2, 30.0);
    const auto second = makeSecondFile(root);
    AudioEventQueue events;
    Deck deck(2, DecodeMode::Inline, events);
    ASSERT_TRUE(deck.setFileName(first.string()));
    std::int64_t frame = 0;
    render(deck, 10, frame);
    deck.fadeOutMs(300); // the input closes before the deck renders again

    ASSERT_TRUE(deck.setFileName(second.string()));
    const auto out = render(deck, 100, frame); // a second of the new file
    float lastPeak = 0.0f;
    for (std::size_t i = out.size() - 2 * 4410; i < out.size(); i += 2)
        lastPeak = std::max(lastPeak, std::fabs(out[i]));
    EXPECT_GT(lastPeak, 0.2f) << "the new file still plays at its level after a second";
    EXPECT_FALSE(deck.ended());

    // A fade asked for the file that plays fades it.
    deck.fadeOutMs(300);
    render(deck, 40, frame);
    EXPECT_TRUE(deck.ended());
}

// The output frame a file is heard from: the first block rendered with its audio, after each
// new file or seek; unknown until then. Its events count from there.
TEST(Deck, TellsTheOutputFrameTheCurrentFileIsHeardFrom) {
    testsupport::TempDataRoot root;
    const auto first = makeTone(root, 44100, 2, 30.0);
    const auto second = makeSecondFile(root);
    AudioEventQueue events;
    Deck deck(2, DecodeMode::Inline, events);
    EXPECT_FALSE(deck.startedAtOutputFrame());
    ASSERT_TRUE(deck.setFileName(first.string()));
    EXPECT_FALSE(deck.startedAtOutputFrame()) << "given, not yet rendered";

    std::int64_t frame = 1000;
    render(deck, 5, frame);
    EXPECT_EQ(deck.startedAtOutputFrame(), 1000);

    deck.seekMs(10000);
    EXPECT_FALSE(deck.startedAtOutputFrame());
    frame = 5000;
    render(deck, 5, frame);
    EXPECT_EQ(deck.startedAtOutputFrame(), 5000);

    ASSERT_TRUE(deck.setFileName(second.string()));
    EXPECT_FALSE(deck.startedAtOutputFrame());
    frame = 9000;
    render(deck, 2, frame);
    EXPECT_EQ(deck.startedAtOutputFrame(), 9000);
    render(deck, 2, frame);
    EXPECT_EQ(deck.startedAtOutputFrame(), 9000) << "it keeps the frame it started at";
}

// The deck's reader stalls (its storage stops answering, its processor is taken) with the deck
// decoded ahead: the output plays on from what was decoded, eight seconds without a break or an
// underrun, and the deck catches up once the reader runs again.
TEST(Deck, AStalledReaderDoesNotStarveTheOutputWhileTheBufferHolds) {
    testsupport::TempDataRoot root;
    const auto file = makeTone(root, 44100, 2, 40.0);
    AudioEventQueue events;
    Deck deck(9, DecodeMode::Worker, events);
    ASSERT_TRUE(deck.setFileName(file.string()));
    ASSERT_TRUE(waitFor([&] { return deck.decodedAhead() >= Deck::kMaxChunks; }))
        << "decoded ahead by the whole ring with no setting";
    EXPECT_GE(static_cast<double>(Deck::kMaxChunks) * Deck::kChunkFrames / 44100.0, 10.0)
        << "seconds decoded ahead";

    ThreadStall stall;
    ASSERT_TRUE(stall.hold("deck 9"));
    std::int64_t frame = 0;
    const auto out = render(deck, 800, frame); // 800 x 441 frames: 8 s at once
    stall.release();

    int longestQuiet = 0;
    int quiet = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        quiet = std::fabs(out[i]) < 1e-4f ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, 3) << "no dropout while the reader was held";
    AudioEvent e;
    while (events.pop(e))
        EXPECT_NE(e.kind, AudioEvent::Kind::DeckUnderrun);
    EXPECT_NEAR(static_cast<double>(deck.positionMs()), 8000.0, 20.0);
    // Running again, the reader fills the ring again.
    EXPECT_TRUE(waitFor([&] { return deck.decodedAhead() >= Deck::kMaxChunks; }));
}
