/*
 * Runs Corvex-Tools against a simulated unit, sound cards, mixer, HID devices and PC profile and
 * checks what it sends, shows, stores and logs. A test first lays out the rig's ports, files and
 * devices; build() then makes the tool, attaches the lamp view and starts it, and bringUp() goes
 * on until the start-up sequence is over. The tool's timing follows the rig's simulated clock, so
 * a test advances that clock and then reads the unit's command list, the dialogs or the log. The
 * start lock and some of the PC check are tested directly, without a rig.
 */
#include "utilities/corvextools/CorvexTools.h"
#include "utilities/corvextools/CorvexStart.h"

#include "common/SaltedSecret.h"
#include "common/TimeText.h"
#include "common/WaveFormat.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"
#include "tests/utilities/corvextools/CorvexOnClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <tuple>

using namespace kestrane::corvextools;
namespace fs = std::filesystem;

namespace {

// The two lists hold the USB cards in opposite order: play index 1 is hw:1,0, which is record
// index 2. A mix-up of play and record indexes therefore shows in the tests.
const std::vector<std::string>& kPlay = testsupport::kCorvexPlay;
const std::vector<std::string>& kRecord = testsupport::kCorvexRecord;

struct LinkRecorder : NoLinkView {
    void showLamps(std::optional<Lamp> l) override { lit = l; }
    // Empty before the first report and also after a report that puts the lamp out, so a test has
    // to see a lamp lit before an empty value proves anything.
    std::optional<Lamp> lit;
};

// The tool with a view of its link's lamps.
struct Rig : testsupport::CorvexOnClock {
    using CorvexOnClock::CorvexOnClock;
    // The tool goes before the view it shows on.
    ~Rig() override { tools.reset(); }
    // Kept out of the constructor so that a test can change the PC, mixer, registry and files
    // first. After tools.reset() it can be called again as the next start on the same folders and
    // registry.
    void build() {
        makeTools();
        tools->link().attachView(view);
        tools->start();
    }
    // Holds the port number as text: "3" with a line end means COM3.
    fs::path savedPort() const { return temp.dataRoot() / "KestraneSetup" / "CorvexComport.txt"; }
    // Found, started and through the start-up sequence.
    void bringUp() {
        build();
        // A failed ASSERT in there leaves that function alone: the test itself goes on after
        // bringUp(), with the failure already recorded.
        runStartUpSequence();
    }
    std::size_t count(const std::string& command) const {
        // Unsigned, so that comparisons with literals such as 1u do not mix signs.
        return static_cast<std::size_t>(unit.count(command));
    }
    // Searches the text of every dialog so far, not just the last one, and a part of the text is
    // enough.
    bool shown(const std::string& text) const {
        return std::any_of(dialogs.shown.begin(), dialogs.shown.end(),
                           [&](const auto& s) { return s.text.find(text) != std::string::npos; });
    }

    LinkRecorder view;
};

TEST(CorvexStart, RefusedBesideItselfTheMainProgramOrTheEditor) {
    testsupport::TempDataRoot temp;
    const platform::NamedLocks locks(temp.path());
    struct Case {
        const char* heldByOther;
        const char* message;
    };
    // Each case takes a lock under the other program's name, as that program would hold it, and
    // expects the message for that program.
    for (const Case c : {Case{"Corvex", kSecondInstance}, Case{"Ombrix", kMainProgramOpen},
                         Case{"Halvex", kEditorOpen}}) {
        // Lives for one pass of the loop, so the next case and the start after the loop do not
        // meet this lock.
        std::unique_ptr<platform::NamedLock> other;
        ASSERT_EQ(locks.tryAcquire(c.heldByOther, other), platform::NamedLocks::Result::Acquired);
        std::unique_ptr<platform::NamedLock> mine;
        // An allowed start gives no message; value_or turns that into an empty text, which fails
        // the comparison instead of reading an empty optional.
        EXPECT_EQ(takeStartLock(locks, mine).value_or(""), c.message) << c.heldByOther;
        EXPECT_EQ(mine, nullptr);
        // Refused beside the others, the tool holds nothing: "Corvex" is free again.
        EXPECT_EQ(locks.isHeld("Corvex"), std::string(c.heldByOther) == "Corvex");
    }
    std::unique_ptr<platform::NamedLock> mine;
    // No message means the tool may start. It then holds its own lock, while "Ombrix" was just
    // looked at and is not kept.
    EXPECT_FALSE(takeStartLock(locks, mine).has_value());
    EXPECT_TRUE(locks.isHeld("Corvex"));
    EXPECT_FALSE(locks.isHeld("Ombrix"));
}

TEST(CorvexLinkSearch, SilentSavedPortIsForgottenAndTheUnitFoundByIdentity) {
    Rig rig;
    // COM3 is saved but silent: a device that reads and never answers.
    testsupport::SimulatedUnit silent(rig.clock, rig.clock);
    // The device still takes in commands, which is how the test can count the "!ID!" sent to it.
    silent.answers = false;
    ASSERT_TRUE(rig.registry.setSerialPortDevice(3, silent.device()));
    testsupport::TempDataRoot::writeFile(rig.savedPort(), "3\r\n");
    rig.build();
    // Being openable says nothing about an answer: the silent COM3 is listed beside the unit's
    // COM5.
    EXPECT_EQ(rig.tools->link().openablePorts(), (std::vector<int>{3, 5}));

    rig.clock.advance(2000); // the PC check, then the search
    // No query is out at exactly two seconds; the first one follows within the next 20 ms, and the
    // saved port stays on disk while its answer is awaited.
    ASSERT_EQ(silent.count("!ID!"), 0);
    rig.clock.advance(20);
    EXPECT_EQ(silent.count("!ID!"), 1);
    EXPECT_TRUE(fs::exists(rig.savedPort()));
    // About a second later the saved port is forgotten and every port tried from the first.
    rig.clock.advance(1200);
    EXPECT_FALSE(fs::exists(rig.savedPort()));
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->link().linkUp(); }, 3000));
    // At least one: the test does not fix how often the search asks the unit before the link is
    // up.
    EXPECT_GE(rig.count("!ID!"), 1u);
    EXPECT_NE(rig.tools->link().startUpText().find("Found on: COM5"), std::string::npos);

    // The start-up sequence on the found port: call 1 right away, then every 5th call.
    ASSERT_TRUE(rig.runUntil([&] { return rig.count("!SL +!") > 0; }, 500));
    // runUntil sees the command after the 10 ms step in which it was sent, so stepping back 10 ms
    // puts t0 just before the command. The division by 100 below then counts it as call 1.
    const std::int64_t t0 = rig.clock.monotonicMs() - 10;
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->codecs().testing(); }, 12000));
    const std::int64_t codecSearchAt = rig.clock.monotonicMs();
    std::vector<std::pair<std::string, int>> calls;
    for (const auto& c : rig.unit.commands())
        for (const char* cmd : {"!SL +!", "!SR 1+!", "!SR 2+!", "!SR 3+!", "!SR 4+!", "!SR 5+!",
                                "!SR 6+!", "!SR 7+!", "!SN ?!", "!Cl ?!", "!CN ?!", "!MU +!"})
            if (c.text == cmd)
                calls.push_back({c.text, static_cast<int>((c.atMs - t0) / 100) + 1});
    // The numbers are calls of 100 ms each, counted from 1: "!SR 1+!" at call 5 went out about 400
    // ms after t0.
    const std::vector<std::pair<std::string, int>> expected = {
        {"!SL +!", 1},   {"!SR 1+!", 5},  {"!SR 2+!", 10}, {"!SR 3+!", 15},
        {"!SR 4+!", 20}, {"!SR 5+!", 25}, {"!SR 6+!", 30}, {"!SR 7+!", 35},
        {"!SN ?!", 40},  {"!Cl ?!", 45},  {"!CN ?!", 50},  {"!MU +!", 60}};
    // Comparing the whole list also proves the order, and that each of these commands was sent
    // just once since the tool started.
    EXPECT_EQ(calls, expected);
    // Call 95 means that the codec search begins between 9400 and 9499 ms after t0.
    EXPECT_EQ((codecSearchAt - t0) / 100 + 1, 95);
}

TEST(CorvexLinkSearch, EachSearchResetsEveryDestinationAndWaveLineQuietly) {
    using platform::audio::MixerSide;
    Rig rig;
    rig.mixer.cardList = {
        {0, "HDA Intel PCH", {{"Master", true, true}, {"PCM", true, true}, {"Mic", true, true}}}};
    // The line starts low and muted, so the writes expected below are a real change for it.
    rig.mixer.lines[{0, "PCM", MixerSide::Playback}] = {1000, 1000, 1};
    rig.build();
    // Past the PC check in the first second and the start of the search after the second one.
    rig.clock.advance(2100);
    using W = platform::audio::FakeSoundMixer::LineWrite;
    std::vector<W> writes = rig.mixer.lineWrites;
    // The order of the writes is left open, so they are sorted by control. Within a control the
    // volume write comes first, as its muted field is -1 and that of the unmuting write is 0.
    std::sort(writes.begin(), writes.end(), [](const W& a, const W& b) {
        return std::tie(a.control, a.muted) < std::tie(b.control, b.muted);
    });
    // Volume and mute arrive as separate writes, with -1 in the fields a write does not carry.
    // "Mic" gets no write, although the card lists it.
    EXPECT_EQ(writes, (std::vector<W>{{0, "Master", MixerSide::Playback, 65535, 65535, -1},
                                      {0, "Master", MixerSide::Playback, -1, -1, 0},
                                      {0, "PCM", MixerSide::Playback, 65535, 65535, -1},
                                      {0, "PCM", MixerSide::Playback, -1, -1, 0}}));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST(CorvexLinkSearch, StatusPollChainsTheThreeSwitchersFromTheReplies) {
    Rig rig;
    // Set before bringUp(), so the unit has these sources from its first reply on. All three
    // differ, so a reply put down to the wrong switcher would show.
    rig.unit.programSource = 3;
    rig.unit.cueSource = 7;
    rig.unit.recordSource = 12;
    rig.bringUp();
    rig.clock.advance(2000);
    EXPECT_EQ(rig.tools->link().switcherState(Switcher::Program), 3);
    EXPECT_EQ(rig.tools->link().switcherState(Switcher::Cue), 7);
    EXPECT_EQ(rig.tools->link().switcherState(Switcher::Record), 12);
    // The chain is not logged.
    const auto& log = rig.tools->link().portLog();
    EXPECT_EQ(std::find(log.begin(), log.end(), "OUT >>>!PG ?!"), log.end());
    // The start-up commands do not include this query, so two of them mean that the poll goes
    // round again after its first chain.
    EXPECT_GE(rig.unit.count("!QU ?!"), 2);
    EXPECT_GE(rig.unit.count("!RS ?!"), 2);
}

TEST(CorvexLinkLogic, ClosureReportsLightOneLampAndLogTheLowestPin) {
    Rig rig;
    rig.bringUp();
    // The first digit is the logic and the other two a hexadecimal mask of its pins: 105 is logic
    // 1 with mask 05, which is pins 1 and 3, and the lowest of them is lit and logged.
    rig.unit.sendRaw("CL=105\n\r");
    rig.clock.advance(50);
    ASSERT_TRUE(rig.view.lit.has_value());
    EXPECT_EQ(*rig.view.lit, (Lamp{1, 1}));
    const std::string last = rig.tools->link().eventLog().back();
    // The first 13 characters are the time, such as "10:00:12 AM" and two spaces.
    EXPECT_EQ(last.substr(13), ", < IN  < Sat Logic 1, Pin#1");
    // The seconds are taken from the line itself, since they depend on how long the start-up took;
    // the hour and minute are fixed by the rig's start at 10:00.
    EXPECT_EQ(last.substr(0, 13), "10:00:" + last.substr(6, 2) + " AM  ");

    // Half a reply: it has to be kept until the rest comes, and may not change the lamp before
    // that.
    rig.unit.sendRaw("CL=7");
    rig.clock.advance(50);
    EXPECT_EQ(*rig.view.lit, (Lamp{1, 1})) << "no reply before LF CR";
    // Completes CL=780: logic 7 with mask 80, whose single bit is pin 8.
    rig.unit.sendRaw("80\n\r");
    rig.clock.advance(50);
    EXPECT_EQ(*rig.view.lit, (Lamp{7, 8}));

    // Logic 1 with mask 00: no pin is closed, so the lamp goes out.
    rig.unit.sendRaw("CL=100\n\r");
    rig.clock.advance(50);
    EXPECT_FALSE(rig.view.lit.has_value());
}

TEST(CorvexLinkLogic, PulseIsAScheduledStepAndManualPulsesDoNotOverlap) {
    Rig rig;
    rig.bringUp();
    // Marks the end of the start-up traffic, so that just the commands sent after it are compared.
    const std::size_t from = rig.unit.commands().size();
    rig.tools->link().pulseOnRequest(3);
    // Output 3 is bit 2 of a hexadecimal mask, hence "!OU 04!". At 290 ms the pulse is still on,
    // and by 320 ms "!OU 00!" has ended it.
    rig.clock.advance(290);
    EXPECT_EQ(rig.unit.commandTexts(from), (std::vector<std::string>{"!OU 04!"}));
    rig.clock.advance(30);
    // Filtered to output commands, as the status poll may send its own queries in the meantime.
    std::vector<std::string> sent;
    for (const auto& c : rig.unit.commandTexts(from))
        if (c.rfind("!OU", 0) == 0)
            sent.push_back(c);
    EXPECT_EQ(sent, (std::vector<std::string>{"!OU 04!", "!OU 00!"}));
    const auto& log = rig.tools->link().portLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "OUT >>> !OU 04!"), log.end());

    // A second press within about three seconds is ignored; later it pulses again.
    rig.tools->link().pulseOnRequest(5);
    // Output 5 would be bit 4, "!OU 10!". The press came 320 ms after the first one, and waiting
    // longer than a pulse shows that it was dropped and not just put off.
    rig.clock.advance(400);
    EXPECT_EQ(rig.unit.count("!OU 10!"), 0);
    rig.clock.advance(3000);
    // About 3.7 seconds after the first pulse, so this press counts.
    rig.tools->link().pulseOnRequest(5);
    rig.clock.advance(400);
    EXPECT_EQ(rig.unit.count("!OU 10!"), 1);
}

TEST(CorvexLinkLogic, OutputTestPeriodComesFromTheSecondsBox) {
    struct Case {
        const char* box;
        int periodMs;
    };
    // An empty box and one that holds no number both fall back to three seconds.
    for (const Case c : {Case{"1", 1000}, Case{"", 3000}, Case{"abc", 3000}}) {
        Rig rig;
        rig.bringUp();
        rig.tools->link().setTestSecondsText(c.box);
        rig.tools->link().startOutputTest();
        std::vector<std::int64_t> at;
        // Taken after the test was started: its first output is expected with a later step of the
        // clock, not within startOutputTest().
        const std::size_t from = rig.unit.commands().size();
        // Three periods and a margin of 50 ms, so the third output falls inside and a fourth does
        // not: 3050 ms for "1". The loop below skips "!OU 00!", which switches the outputs off.
        rig.clock.advance(3 * c.periodMs + 50);
        for (std::size_t i = from; i < rig.unit.commands().size(); ++i)
            if (rig.unit.commands()[i].text != "!OU 00!" &&
                rig.unit.commands()[i].text.rfind("!OU", 0) == 0)
                at.push_back(rig.unit.commands()[i].atMs);
        // Asserted, because the intervals below read all three times.
        ASSERT_EQ(at.size(), 3u) << c.box;
        EXPECT_NEAR(at[1] - at[0], c.periodMs, 20) << c.box;
        EXPECT_NEAR(at[2] - at[1], c.periodMs, 20) << c.box;
        // The test moves from output to output: mask 01 is the first and 02 the second, each
        // switched on once in these three periods.
        EXPECT_EQ(rig.unit.count("!OU 01!"), 1);
        EXPECT_EQ(rig.unit.count("!OU 02!"), 1);
        rig.tools->link().stopOutputTest();
    }
}

TEST(CorvexLinkLogic, AnEndlessLineIsCappedAndTheNextReplyStillCounts) {
    Rig rig;
    rig.bringUp();
    // Sent without any line end, so the tool cannot tell where this text stops.
    rig.unit.sendRaw(std::string(6000, 'x'));
    rig.clock.advance(50);
    // Follows the x's directly. It counts only if the tool does not take them and the reply
    // together as one unknown line.
    rig.unit.sendRaw("RS=09\n\r");
    rig.clock.advance(50);
    EXPECT_EQ(rig.tools->link().switcherState(Switcher::Record), 9);
}

TEST(CorvexPcCheck, SlowPcBlocksThePortSearchUntilAnOverrideCode) {
    Rig rig;
    rig.pc.mhz = 900;
    rig.build();
    // The check is made one second after the start, so its report and errors are there now.
    rig.clock.advance(1010);
    EXPECT_NE(rig.tools->pcReport().find("CPU SPEED: 900MHz"), std::string::npos);
    EXPECT_EQ(rig.tools->pcCheck().errors(),
              (std::vector<std::string>{
                  "ERROR(2): this PC has a 900 MHz processor. The minimum is 1000MHz !"}));
    // Far beyond the two seconds after which the port search would begin on a PC that passes.
    rig.clock.advance(5000);
    EXPECT_EQ(rig.unit.count("!ID!"), 0);
    // A word that is no code leaves the check blocked, so the search stays off for the next three
    // seconds too.
    rig.tools->pcCheck().enterOverride("wolkx");
    rig.clock.advance(3000);
    EXPECT_EQ(rig.unit.count("!ID!"), 0);
    // Spaces around a code are ignored. Accepting it lifts the block at once, and the search then
    // starts without a restart of the tool.
    rig.tools->pcCheck().enterOverride(" trapmelo ");
    EXPECT_FALSE(rig.tools->pcCheck().blocked());
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->link().linkUp(); }, 4000));
}

// Only a known speed under 1000 MHz fails the check; a PC that reports none (no "cpu MHz"
// line, or 0) passes with its speed said to be unknown.
TEST(CorvexPcCheck, OnlyAKnownSpeedUnder1000MhzFails) {
    // The rows lie on both sides of the limit: 999 fails and 1000 passes. 0 and no value at all
    // are treated alike.
    const struct {
        std::optional<std::int64_t> mhz;
        bool blocked;
        const char* speed;
    } cases[] = {{800, true, "CPU SPEED: 800MHz"},
                 {999, true, "CPU SPEED: 999MHz"},
                 {1000, false, "CPU SPEED: 1000MHz"},
                 {0, false, "CPU SPEED: unknown"},
                 {std::nullopt, false, "CPU SPEED: unknown"}};
    for (const auto& c : cases) {
        platform::FakePcProfile pc;
        pc.mhz = c.mhz;
        // With no registry file behind it, the settings hold the built-in override codes.
        PcCheck check(
            pc, readCorvexSettings(platform::Registry("/nonexistent/registry.ini")).overrideCodes);
        const std::string report = check.GetBasicPC();
        EXPECT_EQ(check.blocked(), c.blocked) << c.speed;
        EXPECT_EQ(check.errors().empty(), !c.blocked) << c.speed;
        // The speed has to start a line of its own after an empty one; the line ends are LF CR.
        EXPECT_NE(report.find(std::string("\n\r\n\r") + c.speed), std::string::npos) << report;
    }
}

// An override code lets a failed PC through for good: the check made again ("Get PC data")
// lists the fault but does not stop the tests a second time.
TEST(CorvexPcCheck, AnOverrideHoldsWhenTheCheckIsMadeAgain) {
    platform::FakePcProfile pc;
    pc.mhz = 700;
    PcCheck check(
        pc, readCorvexSettings(platform::Registry("/nonexistent/registry.ini")).overrideCodes);
    check.GetBasicPC();
    ASSERT_TRUE(check.blocked());
    check.enterOverride("porv927");
    ASSERT_FALSE(check.blocked());
    check.GetBasicPC();
    EXPECT_FALSE(check.blocked());
    // One error after two checks: the second check starts its list afresh and does not add to the
    // first one's.
    EXPECT_EQ(check.errors().size(), 1u);
}

TEST(CorvexPcCheck, OverrideCodesFromTheSettingsReplaceTheBuiltInOnes) {
    testsupport::TempDataRoot temp;
    platform::Registry registry(temp.path() / "registry.ini");
    // Stored as a salted form, the way the tool expects to read it; the other override codes are
    // not set.
    ASSERT_TRUE(registry.writeString(kSettingsKey, "Override code 1",
                                     common::SaltedSecret::fromTyped("bench", 1000).storedForm()));
    const CorvexSettings s = readCorvexSettings(registry);
    platform::FakePcProfile pc;
    pc.mhz = 500;
    PcCheck check(pc, s.overrideCodes);
    check.GetBasicPC();
    // A built-in code, accepted in any PC check whose settings hold none. One code in the settings
    // is enough to switch it off.
    check.enterOverride("TRAPMELO");
    EXPECT_TRUE(check.blocked());
    // Typed with another case than the code that was stored, and still accepted.
    check.enterOverride("Bench");
    EXPECT_FALSE(check.blocked());
    // No code stands in the settings file in plain text.
    EXPECT_EQ(registry.readString(kSettingsKey, "Override code 1")->find("BENCH"),
              std::string::npos);
}

TEST(CorvexCodecs, TheCardTheUnitHearsIsProgramItsTwinCueAndItsRecordCard) {
    Rig rig;
    rig.bringUp();
    ASSERT_TRUE(rig.tools->codecs().testing());
    // The unit hears card 1's tone (and only it).
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->tone().device() == 1; }, 4000));
    // This is the unit's report that it hears audio. It comes while the tone is on card 1, so the
    // search takes card 1 as the one wired to the unit.
    rig.unit.send("SL=A");
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->codecs().setupComplete(); }, 1000));
    EXPECT_EQ(rig.tools->codecs().programCard(), 1);
    // The twin is the other play card named "USB Audio CODEC", which is index 2.
    EXPECT_EQ(rig.tools->codecs().cueCard(), 2);
    EXPECT_EQ(rig.tools->codecs().recordCard(), 2); // "USB Audio CODEC (card 1)" is record 2
    EXPECT_EQ(rig.tools->devices().recordCard(), 2);
    EXPECT_TRUE(rig.tools->devices().monitoring());
    EXPECT_NE(rig.tools->link().startUpText().find("SETUP COMPLETE"), std::string::npos);
}

// Once the codecs are assigned, the record input of each of the unit's cards that the PC
// records from is set to 2050 of 65535: the card's first control with a capture volume. The
// PC's own card and a codec card with no record device are left as they are.
TEST(CorvexCodecs, AssignedCodecsRecordAt2050OfTheirFirstCaptureControl) {
    Rig rig(kPlay,
            {"HDA Intel PCH: ALC892 Analog (hw:0,0)", "USB Audio CODEC: USB Audio (hw:1,0)"});
    // "PCM" has no capture volume, so "Mic" is the first capture control of card 1 and "Line"
    // stays as it is. Cards 0 and 2 have capture controls as well, so a write to the wrong card
    // would show.
    rig.mixer.cardList = {{0, "HDA Intel PCH", {{"Capture", false, false, true, true}}},
                          {1,
                           "USB Audio CODEC",
                           {{"PCM", true, true},
                            {"Mic", false, false, true, true},
                            {"Line", false, false, true, true}}},
                          {2, "USB Audio CODEC", {{"Mic", false, false, true, true}}}};
    rig.bringUp();
    ASSERT_TRUE(rig.runUntil([&] { return rig.tools->tone().device() == 1; }, 4000));
    rig.mixer.settings.clear(); // the search's own mixer reset
    rig.unit.send("SL=A");
    rig.clock.advance(300);
    using Setting = platform::audio::FakeSoundMixer::Setting;
    // The whole list is this one write: nothing for card 0, nothing for card 2, which has no
    // record device here, and nothing for "Line".
    EXPECT_EQ(rig.mixer.settings,
              (std::vector<Setting>{{1, "Mic", platform::audio::MixerSide::Capture, 2050}}));
}

TEST(CorvexCodecs, AudioBeforeTheFirstTonePicksCardZero) {
    Rig rig;
    rig.unit.hearsAudio = true; // the start-up's "!SL +!" is answered "SL=A"
    rig.bringUp();
    rig.clock.advance(200);
    // Card 0 is the PC's own sound card here. The answer came before any tone, so no card has been
    // told apart and the first one is taken.
    EXPECT_EQ(rig.tools->codecs().programCard(), 0);
    EXPECT_EQ(rig.tools->codecs().recordCard(), 0);
}

TEST(CorvexCodecs, OnePlayCardTakesAllThreeAndNoRecordTwinIsError101) {
    {
        // With a single play card there is nothing to search for: all three roles take index 0 and
        // show that card's name, even though the record card is named "Mic".
        Rig rig({"USB Audio CODEC: USB Audio (hw:1,0)"}, {"Mic (hw:0,0)"});
        rig.bringUp();
        rig.clock.advance(200);
        EXPECT_EQ(rig.tools->codecs().programLabel(), "USB Audio CODEC: USB Audio (hw:1,0)");
        EXPECT_EQ(rig.tools->codecs().cueLabel(), rig.tools->codecs().programLabel());
        EXPECT_EQ(rig.tools->codecs().recordLabel(), rig.tools->codecs().programLabel());
        EXPECT_EQ(rig.tools->devices().programCard(), 0);
        EXPECT_EQ(rig.tools->devices().cueCard(), 0);
        EXPECT_EQ(rig.tools->devices().recordCard(), 0);
    }
    {
        // No USB card among the record devices, so the program card is found but has no partner to
        // record from, and the operator is told.
        Rig rig(kPlay, {"HDA Intel PCH: ALC892 Analog (hw:0,0)"});
        rig.bringUp();
        ASSERT_TRUE(rig.runUntil([&] { return rig.tools->tone().device() == 1; }, 4000));
        rig.unit.send("SL=A");
        rig.clock.advance(300);
        EXPECT_TRUE(rig.shown("ERROR #101\n\r\n\rUnable to start the Corvex Record codec."));
    }
}

TEST(CorvexTone, OneSecondToneStopsWithinATenthAfterASecond) {
    Rig rig;
    rig.build();
    TestTone& tone = rig.tools->tone();
    // Card 1 for 1000 ms. The tool is built but not brought up, so the codec search has no tone of
    // its own running.
    ASSERT_TRUE(tone.Sendpulse(1, 1000));
    const std::int64_t start = rig.clock.monotonicMs();
    ASSERT_TRUE(rig.runUntil([&] { return !tone.running(); }, 2000));
    const std::int64_t length = rig.clock.monotonicMs() - start;
    EXPECT_GE(length, 1000);
    EXPECT_LE(length, 1100);
    // These values fit 164 for each level with a top of 16384: 10 gives 1640 and 99 gives 16236,
    // while 100 would give 16400 and is cut, as is 250.
    EXPECT_EQ(TestTone::volumeOfLevel(10), 1640);
    EXPECT_EQ(TestTone::volumeOfLevel(99), 16236);
    EXPECT_EQ(TestTone::volumeOfLevel(100), 16384);
    EXPECT_EQ(TestTone::volumeOfLevel(250), 16384);
}

TEST(CorvexHid, DevicesListedWatchedAndReportsIndexTheCueCodec) {
    Rig rig;
    // The second device has no name, so its line is made from its ids, as four hexadecimal digits
    // each, and its serial.
    rig.hid.devices = {{"/dev/hidraw0", "Keyboard", 0x046d, 0xc31c, ""},
                       {"/dev/hidraw1", "", 0x04d8, 0x000a, "A17"}};
    rig.build();
    HidWatch& hid = rig.tools->hid();
    EXPECT_EQ(hid.deviceLines(),
              (std::vector<std::string>{"Keyboard", "Device VID=04d8 PID=000a (Serial=A17)"}));
    EXPECT_EQ(hid.statusText(), "HID: no data");

    // Both reports are handed over in one read. The device is second in the list, so its index is
    // 1, and each byte of a report becomes a BUTTON entry in the log.
    rig.hid.reports.push_back({"/dev/hidraw1", {0x01, 0xff}, false});
    rig.hid.reports.push_back({"/dev/hidraw1", {0x02}, false});
    rig.clock.advance(100);
    EXPECT_EQ(hid.cueIndex(), 1);
    EXPECT_EQ(hid.statusText(), "HID Cue Codec Dev ID: 01");
    EXPECT_EQ(hid.log().at(0), "DEV ID: 01  BUTTON: 01 BUTTON: ff ");
    // A report from a device not in the list takes the list's length.
    rig.hid.reports.push_back({"/dev/hidraw9", {0x00}, false});
    rig.clock.advance(100);
    EXPECT_EQ(hid.cueIndex(), 2);

    // Unplugs the second device. The watch notices when it lists the devices again, at the latest
    // after the second that follows, and logs the removal under the line it showed.
    rig.hid.devices.pop_back();
    rig.clock.advance(1000);
    EXPECT_EQ(hid.log().back(), "Removal of Device VID=04d8 PID=000a (Serial=A17)");
    // Puts each device's index in front of its line, the same number that the log and the status
    // text use.
    hid.numberLines();
    EXPECT_EQ(hid.deviceLines(), (std::vector<std::string>{"(DEV ID: 00) Keyboard"}));
}

TEST(CorvexLabels, SavedWholeAndReadAtTheNextStart) {
    Rig rig;
    rig.build();
    std::vector<std::string> labels = rig.tools->link().sourceLabels();
    labels[0] = "Network";
    labels[15] = "Studio B";
    rig.tools->link().setSourceLabels(labels);
    ASSERT_TRUE(rig.tools->link().saveSourceLabels());
    // The first tool has to be gone before the next start; build() alone would make the new one
    // while the old one still existed. The rig's folders stay, so what was saved is there to be
    // read.
    rig.tools.reset();
    rig.build();
    EXPECT_EQ(rig.tools->link().sourceLabels(), labels);
}

} // namespace

namespace {

// Counts how often the test window is asked for and keeps each HID status in order, so a test can
// read the latest with back().
struct FrameRecorder : NoCorvexToolsView {
    void showTestWindow() override { ++testWindowShown; }
    void showHidStatus(const std::string& text) override { hidStatus.push_back(text); }
    int testWindowShown = 0;
    std::vector<std::string> hidStatus;
};

} // namespace

TEST(CorvexFrame, TestWindowComesUpOnceAfterTheHidWindowsFirstSecond) {
    Rig rig;
    FrameRecorder frame;
    rig.build();
    rig.tools->attachView(frame);
    // Just short of the first second; the next 100 ms complete it, and the five seconds after that
    // may not bring the window up again.
    rig.clock.advance(900);
    EXPECT_EQ(frame.testWindowShown, 0);
    rig.clock.advance(100);
    EXPECT_EQ(frame.testWindowShown, 1);
    rig.clock.advance(5000);
    EXPECT_EQ(frame.testWindowShown, 1);
    // Each second after the PC check, the HID label; the label click asks the Cue codec.
    ASSERT_FALSE(frame.hidStatus.empty());
    EXPECT_EQ(frame.hidStatus.back(), "HID: no data");
    // The new status is there without a step of the clock.
    rig.tools->queryCueCodec();
    EXPECT_EQ(frame.hidStatus.back(), "HID: testing");
}

TEST(CorvexFrame, SoundManagerIsTheConfiguredCommandAndAFailureIsSaid) {
    struct Case {
        std::string setting; // empty: not set
        bool starts;
        std::string program;
        std::vector<std::string> arguments;
        bool messaged;
    };
    // A setting is split at its spaces into program and arguments, and spaces around it are
    // dropped. Without a setting the program is pavucontrol.
    const std::vector<Case> cases = {
        {"", true, "pavucontrol", {}, false},
        {"  pavucontrol --tab=4 ", true, "pavucontrol", {"--tab=4"}, false},
        {"no-such-mixer", false, "no-such-mixer", {}, true},
    };
    for (const auto& c : cases) {
        Rig rig;
        if (!c.setting.empty())
            rig.registry.writeString(kSettingsKey, "Sound manager", c.setting);
        // Decides what the starter reports. A failure has to reach the caller as false and the
        // operator as a message.
        rig.launcher.succeed = c.starts;
        rig.build();
        EXPECT_EQ(rig.tools->openSoundManager(), c.starts) << c.setting;
        // Exactly one attempt, also when it fails: no other program is tried in its place.
        ASSERT_EQ(rig.launcher.starts.size(), 1u) << c.setting;
        EXPECT_EQ(rig.launcher.starts[0].program, c.program);
        EXPECT_EQ(rig.launcher.starts[0].arguments, c.arguments);
        EXPECT_EQ(rig.shown("could not be started"), c.messaged) << c.setting;
    }
}

namespace {

// The fmt chunk of a RIFF WAVE file (the first chunk after the header); empty when there is none.
std::vector<std::uint8_t> fmtChunkOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The RIFF header takes 12 bytes, the chunk's name the next 4 and its length 4 more, so a file
    // under 20 bytes cannot hold a chunk header.
    if (bytes.size() < 20 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "fmt ")
        return {};
    // The length has its low byte first: bytes 16, 0, 0 give 16, and the chunk's data then runs
    // from byte 20 to byte 35.
    const std::size_t size = bytes[16] | (bytes[17] << 8) | (bytes[18] << 16);
    // A file cut off inside the chunk gives an empty result instead of a read past its end.
    if (bytes.size() < 20 + size)
        return {};
    return {bytes.begin() + 20, bytes.begin() + 20 + static_cast<std::ptrdiff_t>(size)};
}

// A 1 kHz tone at half scale on every record card.
void feedTone(platform::audio::AudioSystem& audio) {
    // `first` is the number of the block's first frame in the whole stream. Counting from it keeps
    // the wave unbroken from block to block, which the pitch measured in the takes depends on.
    platform::audio::setNullInputSignal(audio, [](float* stereo, int frames, std::int64_t first) {
        for (int i = 0; i < frames; ++i) {
            // One wave takes 44.1 frames at 44100 frames a second, and its peaks lie at 0.5 and
            // -0.5.
            const float v =
                0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 *
                                                   static_cast<double>(first + i) / 44100.0));
            stereo[2 * i] = stereo[2 * i + 1] = v;
        }
    });
}

} // namespace

TEST(CorvexRecorder, TakesAreWrittenInTheToolsOwnStoredFormat) {
    struct Case {
        const char* name;
        std::optional<common::WaveFormatRecord> stored; // under the tool's own key
        std::vector<std::uint8_t> rawStored;            // or these bytes
        std::string text;
        std::string extension;
        common::WaveFormatRecord written;
    };
    const auto pcm441 = common::pcmFormat(44100, 16, 2);
    const std::vector<Case> cases = {
        // The converter's default is named, never the label's design text, and gives takes
        // its extension.
        {"nothing stored", std::nullopt, {}, "PCM - 44.100 kHz, 16 Bit, Stereo", ".wav", pcm441},
        {"PCM mono",
         common::pcmFormat(22050, 16, 1),
         {},
         "PCM - 22.050 kHz, 16 Bit, Mono",
         ".wav",
         common::pcmFormat(22050, 16, 1)},
        {"layer 2",
         common::mpegLayer2Format(48000, 192, 2),
         {},
         "MPEG Layer-2 - 192 kBit/s, 48.000 kHz, Stereo",
         ".mp2",
         common::mpegLayer2Format(48000, 192, 2)},
        {"layer 3",
         common::mpegLayer3Format(44100, 128, 2),
         {},
         "MPEG Layer-3 - 128 kBit/s, 44.100 kHz, Stereo",
         ".mp3",
         common::mpegLayer3Format(44100, 128, 2)},
        {"no record of the table",
         std::nullopt,
         {1, 0, 2, 0},
         "PCM - 44.100 kHz, 16 Bit, Stereo",
         ".wav",
         pcm441},
    };
    // Each row gets a rig of its own, so a format stored for one row cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The main program's value is not the tool's.
        ASSERT_TRUE(common::writeStoredFormat(rig.registry, common::kWaveFormatValue,
                                              common::mpegLayer3Format(32000, 64, 1)));
        // A row sets either a good record or raw bytes, or neither; both go under the same key and
        // value, where the later one would win.
        if (c.stored) {
            ASSERT_TRUE(common::writeStoredFormatAt(rig.registry, kTestFormatsKey,
                                                    common::kWaveFormatValue, *c.stored));
        }
        if (!c.rawStored.empty()) {
            ASSERT_TRUE(
                rig.registry.writeBinary(kTestFormatsKey, common::kWaveFormatValue, c.rawStored));
        }
        feedTone(*rig.audio);
        rig.build();
        TestRecorder& recorder = rig.tools->recorder();
        EXPECT_EQ(recorder.formatText(), c.text);
        EXPECT_EQ(recorder.extension(), c.extension);
        // The log may speak of an ignored format just when bytes were stored that are no known
        // format. Finding nothing stored is normal and is not logged.
        EXPECT_EQ(!c.rawStored.empty(),
                  rig.log.str().find("stored format is ignored") != std::string::npos);

        const fs::path take = rig.temp.path() / "tool" / ("take" + c.extension);
        ASSERT_TRUE(recorder.StartRecord(take));
        EXPECT_TRUE(recorder.recording());
        rig.clock.advance(2500);
        EXPECT_EQ(recorder.timeText(), "00:00:02.5");
        ASSERT_TRUE(recorder.Stoprecord());
        EXPECT_FALSE(recorder.recording());
        EXPECT_EQ(recorder.timeText(), "00:00:02.5") << "the last take's time stays";
        // Compared byte for byte for the MPEG formats too: a take named .mp2 or .mp3 is still a
        // RIFF file with a fmt chunk.
        EXPECT_EQ(fmtChunkOf(take), common::writeWaveFormat(c.written));
        if (c.written.isPcm()) {
            const auto wav = testsupport::readWav(take);
            ASSERT_TRUE(wav.ok);
            EXPECT_EQ(wav.sampleRate, static_cast<int>(c.written.samplesPerSec));
            // The length may be off by 0.15 s, but the pitch has to be right, which shows that the
            // samples were converted to the take's own rate: 22050 for the mono row.
            EXPECT_NEAR(static_cast<double>(wav.frames()) / wav.sampleRate, 2.5, 0.15);
            EXPECT_NEAR(wav.toneFrequency(0.5, 2.0), 1000.0, 5.0);
        } else {
            // At 128 kBit/s a second is 16000 bytes, so the file has to hold more than 32000 of
            // the roughly 40000 that 2.5 s would give.
            EXPECT_GT(fs::file_size(take), 2u * c.written.avgBytesPerSec)
                << "about 2.5 s of coded audio";
        }
    }
}

TEST(CorvexRecorder, FormatChosenIsStoredUnderTheToolsKeyAndReadAtTheNextStart) {
    Rig rig;
    rig.build();
    const auto& table = common::formatTable();
    const auto wanted = common::mpegLayer3Format(44100, 128, 2);
    // If the format were not in the table, this would be the table's size, which the next line
    // rejects before it is used as a pick.
    const auto at =
        static_cast<std::size_t>(std::find(table.begin(), table.end(), wanted) - table.begin());
    ASSERT_LT(at, table.size());

    // "No" keeps the format without a list.
    rig.dialogs.answers = {false, true};
    // An index into the format table. The first call is answered with "No" and never reaches the
    // list, so this pick is left for the second call.
    rig.dialogs.picks = {at};
    EXPECT_FALSE(rig.tools->changeRecordFormat());
    EXPECT_TRUE(rig.shown("The current record format is:     PCM - 44.100 kHz, 16 Bit, Stereo  "
                          "!\n\rDo you want to "
                          "change this format?"));
    EXPECT_TRUE(rig.dialogs.offered.empty());
    EXPECT_TRUE(rig.tools->changeRecordFormat());
    EXPECT_EQ(rig.tools->recorder().formatText(), "MPEG Layer-3 - 128 kBit/s, 44.100 kHz, Stereo");
    EXPECT_EQ(rig.tools->recorder().extension(), ".mp3");
    // Read straight from the registry, before any restart: the choice is stored when it is made,
    // not when the tool ends.
    EXPECT_EQ(common::readStoredFormatAt(rig.registry, kTestFormatsKey, common::kWaveFormatValue,
                                         nullptr),
              wanted);
    EXPECT_FALSE(common::readStoredFormat(rig.registry, common::kWaveFormatValue, nullptr))
        << "the main program's format is left alone";

    rig.tools.reset();
    rig.build();
    EXPECT_EQ(rig.tools->recorder().format(), wanted);
    EXPECT_EQ(rig.tools->recorder().extension(), ".mp3");
}

TEST(CorvexRecorder, RecordNamesTheFileInTheFormatsExtension) {
    struct Case {
        fs::path chosen;
        std::string extension;
        fs::path target;
    };
    // Everything from the first dot of the file name is replaced, so "take.one.two" becomes
    // "take.wav". A dot in a folder's name, as in "b.c", does not count, and an empty extension
    // leaves the bare name.
    for (const Case& c :
         {Case{"/a/b/take.wav", ".mp3", "/a/b/take.mp3"},
          Case{"/a/b/take.one.two", ".wav", "/a/b/take.wav"},
          Case{"/a/b.c/take", ".mp2", "/a/b.c/take.mp2"}, Case{"/a/take.wav", "", "/a/take"}})
        EXPECT_EQ(CorvexTools::recordTarget(c.chosen, c.extension), c.target) << c.chosen;

    // A take typed as `typed` in the tool folder, half a second long; `stored`: the tool has a
    // PCM format stored (else it never stored one).
    struct Take {
        std::string typed, saved, absent;
        bool stored;
    };
    // In the first row the typed ending is not that of the stored PCM format, so the take is saved
    // as morning.wav and nothing appears under the typed name. The second row shows that a tool
    // without a stored format still gives its takes an extension.
    for (const Take& t : {Take{"morning.test.mp3", "morning.wav", "morning.test.mp3", true},
                          Take{"corvex_rec.wav", "corvex_rec.wav", "corvex_rec", false}}) {
        Rig rig;
        if (t.stored) {
            ASSERT_TRUE(common::writeStoredFormatAt(rig.registry, kTestFormatsKey,
                                                    common::kWaveFormatValue,
                                                    common::pcmFormat(44100, 16, 2)));
        }
        rig.build();
        const fs::path folder = rig.temp.path() / "tool";
        rig.dialogs.saveFiles = {(folder / t.typed).string()};
        ASSERT_TRUE(rig.tools->recordFile());
        rig.clock.advance(500);
        ASSERT_TRUE(rig.tools->stopRecording());
        EXPECT_TRUE(testsupport::readWav(folder / t.saved).ok) << t.typed;
        EXPECT_FALSE(fs::exists(folder / t.absent)) << t.typed;
    }
}

TEST(CorvexRecorder, AFileThatCannotBeMadeStillStartsTheInput) {
    Rig rig;
    feedTone(*rig.audio);
    rig.build();
    TestRecorder& recorder = rig.tools->recorder();
    // The folder does not exist, so the file cannot be made. The call returns false, and yet the
    // recorder counts as recording and its time runs.
    EXPECT_FALSE(recorder.StartRecord(rig.temp.path() / "no such folder" / "take.wav"));
    EXPECT_TRUE(recorder.recording());
    EXPECT_TRUE(recorder.input().recording()) << "the input listens for the meters";
    EXPECT_NE(rig.log.str().find("cannot be recorded"), std::string::npos);
    rig.clock.advance(300);
    EXPECT_EQ(recorder.timeText(), "00:00:00.3");
    // Stopping succeeds without a file and also stops the input.
    EXPECT_TRUE(recorder.Stoprecord());
    EXPECT_FALSE(recorder.input().recording());

    // A read-only take of an earlier run is written over.
    const fs::path old = rig.temp.path() / "tool" / "old.wav";
    testsupport::writeToneWav(old, {0.2});
    // Without its write permissions the file cannot simply be opened for writing by an ordinary
    // user, so the recorder has to deal with that itself.
    fs::permissions(old, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(recorder.StartRecord(old));
    rig.clock.advance(1000);
    ASSERT_TRUE(recorder.Stoprecord());
    // One second is about 44100 frames, give or take a tenth. The old take of 0.2 s would fall far
    // short, so this proves that the file was replaced.
    EXPECT_NEAR(static_cast<double>(testsupport::readWav(old).frames()), 44100.0, 4410.0);
}

TEST(CorvexManual, CodecLabelsTakeTheSelectedCardOrSayWhy) {
    Rig rig;
    rig.mixer.cardList = {{0, "HDA Intel PCH", {{"Master", true, true}}}};
    rig.build();
    CodecSearch& codecs = rig.tools->codecs();
    // Fills the card lists from which the assignments below take their index and name.
    rig.tools->reloadSoundCards();
    EXPECT_FALSE(rig.mixer.lineWrites.empty()) << "the caption also resets the mixers";

    // Program and cue are indexes into the play list, record one into the record list: play 2 and
    // record 1 are the same card, hw:2,0.
    codecs.assignProgramCard(2);
    codecs.assignCueCard(1);
    codecs.assignRecordCard(1);
    EXPECT_EQ(rig.tools->devices().programCard(), 2);
    EXPECT_EQ(rig.tools->devices().cueCard(), 1);
    EXPECT_EQ(rig.tools->devices().recorderCard(), 1);
    EXPECT_EQ(rig.tools->devices().recordCard(), 1);
    EXPECT_TRUE(rig.tools->devices().monitoring());
    EXPECT_EQ(codecs.programLabel(), kPlay[2]);
    EXPECT_EQ(codecs.cueLabel(), kPlay[1]);
    EXPECT_EQ(codecs.recordLabel(), kRecord[1]);
    EXPECT_TRUE(rig.dialogs.shown.empty());

    // Nothing selected (or a card gone): the choice stays and the operator is told.
    codecs.assignProgramCard(-1);
    // The play list has three cards, so 7 lies past its end, like a card that has gone since it
    // was selected.
    codecs.assignCueCard(7);
    codecs.assignRecordCard(-1);
    EXPECT_EQ(rig.tools->devices().programCard(), 2);
    EXPECT_EQ(codecs.cueLabel(), kPlay[1]);
    ASSERT_EQ(rig.dialogs.shown.size(), 3u);
    EXPECT_EQ(rig.dialogs.shown[0].text, "No card chosen");
    EXPECT_EQ(rig.dialogs.shown[1].text, "No card chosen");
    EXPECT_EQ(rig.dialogs.shown[2].text, "Record & Peak assignment error");
    // Program and cue keep their cards after a failed choice, but a failed record choice ends the
    // monitoring that was on before.
    EXPECT_FALSE(rig.tools->devices().monitoring());

    // "Pulse": a second of 1 kHz on the selected card.
    EXPECT_FALSE(rig.tools->pulse(-1));
    ASSERT_TRUE(rig.tools->pulse(2));
    EXPECT_TRUE(rig.tools->tone().running());
    EXPECT_EQ(rig.tools->tone().device(), 2);
}

TEST(CorvexManual, PlayersPlayOnTheirCardsAndShowTimeLeftAndLevel) {
    // Keeps the highest level of each player and leaves the third value alone. It is declared
    // before the rig, so it outlives the tool that shows levels on it.
    struct Frame : NoCorvexToolsView {
        void showLevels(int p, int c, int) override {
            programPeak = std::max(programPeak, p);
            cuePeak = std::max(cuePeak, c);
        }
        int programPeak = 0, cuePeak = 0;
    } frame;
    Rig rig;
    const fs::path song = rig.temp.path() / "tool" / "song.wav";
    testsupport::writeToneWav(song, {3.0});
    rig.build();
    rig.tools->attachView(frame);
    // The rig is not brought up, so the card lists are loaded by hand before a card can be
    // assigned.
    rig.tools->codecs().reloadCardLists();
    rig.tools->codecs().assignProgramCard(1);

    rig.dialogs.files = {song.string()};
    ASSERT_TRUE(rig.tools->playFile(TestPlayer::Program));
    EXPECT_TRUE(rig.tools->devices().playing(TestPlayer::Program));
    EXPECT_FALSE(rig.tools->devices().playing(TestPlayer::Cue));
    rig.clock.advance(1000);
    // A file of 3 s after one second of playing leaves about 20 tenths; the range allows for
    // buffering.
    const auto left = common::RunTimeToTenths(rig.tools->playerTimeText(TestPlayer::Program));
    EXPECT_GE(left, 18);
    EXPECT_LE(left, 21);
    EXPECT_GT(frame.programPeak, 10000);
    EXPECT_EQ(frame.cuePeak, 0);
    // The sound went to card 1, which was assigned to the program player, and card 0 was not even
    // opened for it.
    EXPECT_GT(rig.audio->bus(1)->framesRendered(), 0);
    EXPECT_FALSE(rig.audio->bus(0)->running());

    rig.tools->stopPlayer(TestPlayer::Program);
    EXPECT_FALSE(rig.tools->devices().playing(TestPlayer::Program));
    // A cancelled dialog or a file that is no audio plays nothing.
    EXPECT_FALSE(rig.tools->playFile(TestPlayer::Cue));
    // The file was never written, so here the dialog does give a name and it is the playing that
    // fails.
    rig.dialogs.files = {(rig.temp.path() / "tool" / "missing.wav").string()};
    EXPECT_FALSE(rig.tools->playFile(TestPlayer::Cue));
    EXPECT_FALSE(rig.tools->devices().playing(TestPlayer::Cue));
    // The file dialogs are recorded in the same list, so it is not empty. What is checked is that
    // no message stands among them.
    EXPECT_TRUE(std::all_of(rig.dialogs.shown.begin(), rig.dialogs.shown.end(),
                            [](const auto& shown) {
                                return shown.kind ==
                                       platform::ScriptedDialogs::Shown::Kind::FileDialog;
                            }))
        << "failures are logged, not shown";
    EXPECT_NE(rig.log.str().find("missing.wav does not play"), std::string::npos);
}
