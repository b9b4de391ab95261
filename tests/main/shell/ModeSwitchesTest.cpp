/*
 * Drives a ModeSwitches object with clicks, typed text, key codes and start-up calls, then checks
 * what comes out: files in a temporary setup folder, values handed to ModeUsers, calls on
 * ModesView, and the scripted dialogs, event log and process control. The fakes keep the latest
 * state or a count, so a check has to follow directly on the call it concerns. Within a test the
 * steps build on the files and state left by earlier ones, so their order matters. Between tests
 * nothing carries over, because gtest builds a new fixture for each.
 */
#include "main/shell/ModeSwitches.h"

#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace modeswitchestest {

namespace {

namespace fs = std::filesystem;
using namespace kestrane::shell;
using testsupport::TempDataRoot;

struct RecordingUsers final : ModeUsers {
    void modesChanged(const ModeValues& v) override { last = v; }
    void pcOnlyAudio() override { ++audioSetUps; }
    void endProgram() override { ++ended; }
    // Holds default values until the first modesChanged, and each later call overwrites it whole.
    ModeValues last;
    int audioSetUps = 0;
    int ended = 0;
};

struct RecordingView final : ModesView {
    void showChecks(const ModeChecks& c) override { checks = c; }
    void showTestControls(bool shown, bool developer) override {
        testShown = shown;
        developerShown = developer;
    }
    void showAffinity(const std::string& text, bool white) override {
        affinity = text;
        affinityWhite = white;
    }
    void showDelayBoxes(const std::string& s, const std::string& p) override {
        shortBox = s;
        stopBox = p;
    }
    void showAirPcControls() override { ++airPcControls; }
    ModeChecks checks;
    int airPcControls = 0;
    bool testShown = false, developerShown = false;
    std::string affinity;
    bool affinityWhite = false;
    std::string shortBox, stopBox;
};

class ModeSwitchesTest : public ::testing::Test {
protected:
    ModeSwitchesTest() {
        fs::create_directories(store.setupFolder());
        modes.attachView(view);
    }
    // Runs while modes is being constructed and reads tmp, so tmp must stay declared above modes.
    // It returns a fresh value, which lets the remapping test change the role in its own copy.
    ModeSwitches::Places places() { return {"Sat", true, tmp.path() / "drive", tmp.dataRoot()}; }
    std::string fileText(OptionFile id) {
        // The placeholder keeps an absent file distinct from one that exists but is empty.
        return platform::readFile(store.pathOf(id)).value_or("<missing>");
    }

    TempDataRoot tmp;
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.path() / "drive", tmp.path()}};
    SetupOptions options;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    platform::FakeProcessControl process;
    RecordingUsers users;
    RecordingView view;
    // Must stay the last member: its initializer uses the ones above, and reverse destruction
    // takes it down before the fakes and the temporary folder.
    ModeSwitches modes{store, options, dialogs, log, process, users, places()};
};

TEST_F(ModeSwitchesTest, EachSwitchWritesOrDeletesItsFile) {
    struct Case {
        const char* name;
        OptionFile file;
        // A pointer to member lets one loop click a different switch for each row.
        void (ModeSwitches::*click)();
        std::string written;
    };
    const Case cases[] = {
        {"Tavrin", OptionFile::Tavrin, &ModeSwitches::tavrinClicked, "Start in Tavrin mode\r\n"},
        {"Windows 10", OptionFile::Windows10, &ModeSwitches::windows10Clicked,
         "Windows 10 enabled\r\n"},
        {"NormalPriority", OptionFile::NormalPriority, &ModeSwitches::priorityClicked,
         "Application priority set to NORMAL\r\n"},
        {"AirProtect", OptionFile::AirProtect, &ModeSwitches::airTestClicked,
         "On Air Protection\r\n"},
        {"EOM", OptionFile::EomIntroExtro, &ModeSwitches::classicInOutClicked,
         "If this file exists, Kestrane is using EOM times to start the \r\n"
         "next event in automation. If the file does not exist, then \r\n"
         "classic Kestrane Intro / extro calcultations are used \r\n"
         "(where the smaller of the two is the overlap time)\r\n"},
    };
    // Switching test mode on asks first, and a refusal leaves TestOn unwritten, so questions here
    // are answered yes.
    dialogs.defaultAnswer = true;
    for (const auto& c : cases) {
        (modes.*c.click)();
        EXPECT_EQ(fileText(c.file), c.written) << c.name;
        (modes.*c.click)();
        // The second click starts from the file the first one wrote, so the pair covers both
        // directions.
        EXPECT_FALSE(store.exists(c.file)) << c.name;
    }
    // Unlike the switches in the table, this one is told the wanted state instead of turning over
    // the present one.
    modes.testModeClicked(true);
    EXPECT_TRUE(store.exists(OptionFile::TestOn));
    modes.testModeClicked(false);
    EXPECT_FALSE(store.exists(OptionFile::TestOn));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ModeSwitchesTest, SwitchesActAtOnceOnTheValuesAndThePriority) {
    modes.classicInOutClicked();
    // Writing the EOM file turns the value to 0 and clears the classic box; without the file the
    // value is 1 and the box is checked.
    EXPECT_EQ(users.last.eomIntroExtro, 0);
    EXPECT_FALSE(view.checks.classicInOut);
    modes.airTestClicked();
    EXPECT_TRUE(users.last.airProtect);
    modes.priorityClicked(); // high -> normal
    EXPECT_EQ(process.niceValue, 0);
    EXPECT_FALSE(view.checks.highPriority);
    modes.priorityClicked(); // normal -> high
    // A lower nice value means a higher priority on Linux: high is -10, normal 0, and level 1
    // below gives 19, the weakest.
    EXPECT_EQ(process.niceValue, -10);
    EXPECT_TRUE(view.checks.highPriority);
    modes.SetApplicationPriority(1);
    EXPECT_EQ(process.niceValue, 19);
    // The calls are counted because niceValue alone could not tell an ignored level from a
    // repeated 19.
    const int calls = process.niceCalls;
    modes.SetApplicationPriority(4); // no real-time class
    EXPECT_EQ(process.niceCalls, calls);
}

// A PC that does not let the program raise its priority: the first refusal is logged and
// noticed (without holding up the start), later ones neither; the setup screen's box answers
// with the refusal, never with "increased ... to HIGH".
TEST_F(ModeSwitchesTest, RefusedPriorityIsLoggedAndSaidOnceAndNeverClaimed) {
    process.refuseNice = true;
    modes.SetApplicationPriority(3);
    modes.SetApplicationPriority(3);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "PRIORITY");
    EXPECT_NE(log.entries[0].message.find("Permission denied"), std::string::npos);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(dialogs.shown[0].text, modeTexts::priorityRefused(3, "Permission denied"));

    // The file's existence alone stands for normal priority, so an empty one is enough to make the
    // next click ask for high.
    TempDataRoot::writeFile(store.pathOf(OptionFile::NormalPriority), "");
    modes.priorityClicked(); // normal -> high, refused
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // A click is answered with a Message even though this refusal was already noticed; the direct
    // calls above gave a single Notify.
    EXPECT_EQ(dialogs.shown[1].kind, platform::ScriptedDialogs::Shown::Kind::Message);
    EXPECT_EQ(dialogs.shown[1].text, modeTexts::priorityRefused(3, "Permission denied"));
    EXPECT_FALSE(dialogs.sawText(modeTexts::kPriorityUp));
    // The choice is kept for the next start.
    EXPECT_FALSE(store.exists(OptionFile::NormalPriority));
    // The box shows the stored choice, not the priority the process really runs at.
    EXPECT_TRUE(view.checks.highPriority);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ModeSwitchesTest, MarkerThatCannotBeWrittenOrDeletedLeavesTheBoxAsTheFileIs) {
    // A marker that cannot be deleted (a folder of that name with a file in it, which stops
    // root as well as anyone).
    fs::create_directories(store.pathOf(OptionFile::AirProtect) / "held");
    modes.airTestClicked(); // on -> off asked; the marker stays
    // The folder still exists under the marker's name, so the switch still counts as on.
    EXPECT_TRUE(view.checks.airTest);
    EXPECT_TRUE(users.last.airProtect);
    // A setup folder that takes no file: the marker cannot be written.
    fs::remove_all(store.setupFolder());
    // With a plain file in the folder's place, no path below it can be created.
    TempDataRoot::writeFile(store.setupFolder(), "not a folder");
    modes.classicInOutClicked();
    EXPECT_TRUE(view.checks.classicInOut);
    EXPECT_EQ(users.last.eomIntroExtro, 1);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NE(log.entries[0].message.find("Could not delete"), std::string::npos);
    EXPECT_NE(log.entries[1].message.find("Could not write"), std::string::npos);
}

TEST_F(ModeSwitchesTest, DelaysAreLimitedWhileTypedAndStored) {
    struct Case {
        // Picks the box under test. Play-stop is capped at 10 and runs on the negated number;
        // play-short is capped at 1000 and keeps its sign.
        bool stop;
        const char* typed;
        const char* box;    // after typing
        const char* stored; // the file after the save
        int value;          // the value the station runs on
    };
    // For example, "12" typed as play-stop becomes "10" in the box, is stored as 10 and runs as
    // -10. Text without digits empties the box and is saved as 0.
    const Case cases[] = {
        {true, "7", "7", "7\r\n", -7},         {true, "abc", "", "0\r\n", 0},
        {true, "12", "10", "10\r\n", -10},     {false, "1001", "1000", "1000\r\n", 1000},
        {false, "250", "250", "250\r\n", 250}, {false, "x", "", "0\r\n", 0},
    };
    for (const auto& c : cases) {
        if (c.stop) {
            modes.typePlayStop(c.typed);
            EXPECT_EQ(modes.playStopBox(), c.box) << c.typed;
            modes.SavePlayStop();
            EXPECT_EQ(fileText(OptionFile::PlayStopTime), c.stored) << c.typed;
            EXPECT_EQ(modes.values().playStopTime, c.value) << c.typed;
            EXPECT_EQ(users.last.playStopTime, c.value) << c.typed;
            // An emptied box is filled with "0" by the save, not while typing.
            if (std::string(c.box).empty()) {
                EXPECT_EQ(modes.playStopBox(), "0");
            }
        } else {
            modes.typePlayShort(c.typed);
            EXPECT_EQ(modes.playShortBox(), c.box) << c.typed;
            modes.SavePlayshort();
            EXPECT_EQ(fileText(OptionFile::PlayShortAgain), c.stored) << c.typed;
            EXPECT_EQ(modes.values().playShortAgain, c.value) << c.typed;
        }
    }
    // The last play-stop row left -10, so 7 is saved again to give the dialog a value of its own.
    modes.typePlayStop("7");
    modes.SavePlayStop();
    modes.showPlayStopValue();
    EXPECT_EQ(dialogs.texts().back(), "-7");
}

TEST_F(ModeSwitchesTest, TestModeAsksOnlyWhenSwitchedOnByHand) {
    // Restored at start: nothing asked.
    modes.confirmTestMode = false;
    modes.SetupForTest(1);
    modes.confirmTestMode = true;
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(view.testShown);
    modes.testModeClicked(false);
    dialogs.answers = {false};
    modes.testModeClicked(true);
    // One question for two clicks: switching off just before asked nothing.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(modes.values().testOn);
    EXPECT_FALSE(store.exists(OptionFile::TestOn));
    dialogs.answers = {true};
    modes.testModeClicked(true);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(store.exists(OptionFile::TestOn));
    EXPECT_FALSE(view.developerShown);
    // The developer's button shows only with "Zarvik.txt" on the system drive.
    TempDataRoot::writeFile(tmp.path() / "drive" / "Zarvik.txt", "");
    // The file is looked for during this call, so it has to run again once the file is there.
    modes.SetupForTest(1);
    EXPECT_TRUE(view.developerShown);
}

TEST_F(ModeSwitchesTest, AffinityIsReadAndAppliedOnlyWithSeveralProcessors) {
    // The number is a bit mask: 6 is binary 110, the second and third processors, although the
    // label prints it as "processor 6".
    TempDataRoot::writeFile(store.pathOf(OptionFile::Affinity), "6\r\n");
    process.processors = 1;
    modes.SetProcessorAffinity();
    // With one processor the stored mask is not applied at all.
    EXPECT_EQ(process.affinityCalls, 0);
    EXPECT_EQ(view.affinity, "Single processor: Affinity not set");
    EXPECT_FALSE(view.affinityWhite);
    process.processors = 4;
    modes.SetProcessorAffinity();
    EXPECT_EQ(process.affinity, 6u);
    EXPECT_EQ(view.affinity, "Multi-processor: Affinity set to processor 6");
    TempDataRoot::writeFile(store.pathOf(OptionFile::Affinity), "junk\r\n");
    modes.SetProcessorAffinity();
    // Unreadable text falls back to mask 1, the first processor, and is not logged as an error.
    EXPECT_EQ(process.affinity, 1u);
    EXPECT_TRUE(log.entries.empty());
}

// A mask the system refuses, or one that names no processor: logged, and the about window says
// it was not set.
TEST_F(ModeSwitchesTest, AnAffinityNotSetIsNeverShownAsSet) {
    struct Case {
        const char* file;
        bool refused;
    };
    // 512 is a well-formed mask (bit 9) that the system turns down; 0 and -3 fail although the
    // fake is not told to refuse.
    for (const Case& c : {Case{"512\r\n", true}, Case{"0\r\n", false}, Case{"-3\r\n", false}}) {
        SCOPED_TRACE(c.file);
        // Clearing on each pass shows that every bad value gets its own entry, unlike a refused
        // priority, which is logged once.
        log.entries.clear();
        process.refuseAffinity = c.refused;
        TempDataRoot::writeFile(store.pathOf(OptionFile::Affinity), c.file);
        modes.SetProcessorAffinity();
        EXPECT_EQ(view.affinity, "Multi-processor: Affinity not set");
        EXPECT_FALSE(view.affinityWhite);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].code, "AFFINITY");
    }
}

TEST_F(ModeSwitchesTest, NameListKeysWalkNoFurtherThanIndexSixteen) {
    options.jocknamebox.clear();
    // Twenty names, so stopping at index 16 comes from the limit and not from the end of the list.
    // Index i holds "Jock i+1", hence "Jock 17" at 16.
    for (int i = 1; i <= 20; ++i)
        options.jocknamebox.push_back("Jock " + std::to_string(i) + " name");
    modes.nameLineClicked(NameListKind::JockNames, 0);
    modes.nameKey(NameListKind::JockNames, 38, ""); // Up on the first line stays
    EXPECT_EQ(modes.selectedName(NameListKind::JockNames), 0);
    // Down (40) and Enter (13) alternate. The 13 Downs alone would reach only 13, so arriving at
    // 16 shows that Enter moves on too; the remaining 9 presses change nothing.
    for (int i = 0; i < 25; ++i)
        modes.nameKey(NameListKind::JockNames, i % 2 ? 13 : 40, "");
    EXPECT_EQ(modes.selectedName(NameListKind::JockNames), 16);
    // Editing in place: typed keys, Backspace, Esc back to the copy, Delete.
    modes.nameKey(NameListKind::JockNames, 'X', "X");
    EXPECT_EQ(options.jocknamebox[16], "Jock 17 nameX");
    modes.nameKey(NameListKind::JockNames, 8, "");
    modes.nameKey(NameListKind::JockNames, 8, "");
    EXPECT_EQ(options.jocknamebox[16], "Jock 17 nam");
    modes.nameKey(NameListKind::JockNames, 27, "");
    // Esc undoes the whole edit, the typed X and both Backspaces, not just the last key.
    EXPECT_EQ(options.jocknamebox[16], "Jock 17 name");
    modes.nameKey(NameListKind::JockNames, 46, "");
    // Delete empties the text but keeps the entry, so the names after it hold their indexes.
    EXPECT_EQ(options.jocknamebox[16], "");
}

TEST_F(ModeSwitchesTest, PcOnlySetUpAndTavrinRemapping) {
    modes.SetupForOmbrixPC();
    EXPECT_TRUE(modes.values().modePCOnly);
    EXPECT_EQ(modes.values().playShortAgain, 100);
    EXPECT_EQ(modes.values().playStopTime, -10);
    // The box shows the delay without the sign that the running value carries.
    EXPECT_EQ(view.stopBox, "10");
    EXPECT_EQ(process.niceValue, -10);
    EXPECT_EQ(users.audioSetUps, 1);
    // On an air PC the re-mapping only explains itself.
    modes.remapTavrin();
    EXPECT_EQ(dialogs.texts().back(), modeTexts::kRemapOnAirPc);
    EXPECT_EQ(users.ended, 0);
    auto p = places();
    // Only the role differs from the fixture's places, so it is what lets the re-mapping go ahead.
    p.pcRole = "Sched";
    // Shares the store and fakes with the fixture's object but has no view attached.
    ModeSwitches sched{store, options, dialogs, log, process, users, p};
    // The path must exist beforehand, or its absence afterwards would prove nothing.
    ASSERT_TRUE(store.writeValue(OptionFile::RemoteSchedPath, "/mnt/air"));
    dialogs.answers = {true};
    sched.remapTavrin();
    EXPECT_FALSE(store.exists(OptionFile::RemoteSchedPath));
    // Ending goes through ModeUsers, so the fake can count it while the test keeps running.
    EXPECT_EQ(users.ended, 1);
}

} // namespace

} // namespace modeswitchestest
