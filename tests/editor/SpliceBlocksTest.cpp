/*
 * Checks the list of ten splice blocks: selecting, moving, gluing, auditioning, saving and
 * deleting them, and what the list displays. Most tests build a Rig, which connects a real
 * SpliceBlocks to a temporary folder, scripted dialogs, a FakeEditor that logs requests and a
 * SeenList that keeps what was shown. Commands number the blocks from 1, whereas blocks(), list
 * lines, captions and colours are indexed from 0. The last two tests use the whole Halvex program
 * to follow a recording into its block and an audition from one block to the next.
 */
#include "editor/SpliceBlocks.h"

#include "common/PcmFrameReader.h"
#include "editor/HalvexProgram.h"
#include "platform/Files.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace spliceblockstest {

namespace {

namespace fs = std::filesystem;
using halvex::BlockColour;
using halvex::EditMode;
using halvex::SpliceBlocks;

// The edit session as the block list sees it: records what it was asked to do.
struct FakeEditor final : halvex::SpliceEditor {
    bool holdsFile() const override { return holding; }
    bool openBlock(const fs::path& file) override {
        opened.push_back(file);
        return true;
    }
    void clearDisplay() override { ++clears; }
    // Writes a real, short wave file, so whatever reads the saved block afterwards finds valid
    // audio. The braces give seconds, sample rate, channels and bits per sample.
    bool saveSelection(const fs::path& file, std::string*) override {
        saved.push_back(file);
        testsupport::writeToneWav(file, {0.1, 8000, 1, 8});
        return true;
    }
    void makeStandardWave(const fs::path& file) override { standardized.push_back(file); }
    // Playback begins here but never ends by itself. A test has to clear playing and call
    // playbackEnded() to act out the end of a file.
    bool playWholeFile(const fs::path& file) override {
        played.push_back(file);
        playing = true;
        return true;
    }
    bool isPlaying() const override { return playing; }
    void stopPlaying() override { playing = false; }

    // Set to false by a test that needs an editor with nothing loaded.
    bool holding = true;
    bool playing = false;
    int clears = 0;
    std::vector<fs::path> opened, saved, standardized, played;
};

struct SeenList final : halvex::SpliceView {
    void showList(const halvex::SpliceListLines& l) override { list = l; }
    void showColours(const halvex::SpliceColours& c) override { colours.push_back(c); }
    void showAuditionCaption(const std::string& c) override { audition = c; }
    // Blank texts and the call that hides the display are left out, so progress.back() is the last
    // real progress text and not the clean-up after it.
    void showGlueProgress(bool shown, const std::string& text) override {
        if (shown && !text.empty())
            progress.push_back(text);
    }
    halvex::SpliceListLines list;
    std::vector<halvex::SpliceColours> colours;
    std::string audition;
    std::vector<std::string> progress;
};

struct Rig {
    // The initial list goes straight into the SpliceBlocks constructor, so files that should exist
    // must be written before the Rig is built. Tests use a first Rig to write them and pass their
    // paths to a second.
    explicit Rig(std::array<std::string, halvex::kSpliceBlocks> initial = {}) {
        paths.root = root.path() / "Ombrix";
        paths.setup = paths.root / "KestraneSetup";
        paths.temp = paths.root / "TempFls";
        paths.mix = paths.root / "TempMixFiles";
        // The mix folder is not among those created here. The test of saveTempMixFiles expects to
        // find it as a directory afterwards.
        for (const auto& f : {paths.setup, paths.temp})
            fs::create_directories(f);
        blocks = std::make_unique<SpliceBlocks>(dialogs, editor, paths, initial);
        blocks->attachView(seen);
    }
    // Blocks 1..10 named "b1".."b10" (the files need not exist).
    static std::array<std::string, halvex::kSpliceBlocks> fullList() {
        std::array<std::string, halvex::kSpliceBlocks> names;
        for (int i = 0; i < halvex::kSpliceBlocks; ++i)
            names[i] = "/blocks/b" + std::to_string(i + 1) + ".wav";
        return names;
    }
    // Reads the number out of each name: "/blocks/b10.wav" has the stem "b10", which gives 10. It
    // works only on lists made by fullList, since std::stoi throws when an empty slot leaves it no
    // digits.
    std::vector<int> order() const {
        std::vector<int> out;
        for (const auto& b : blocks->blocks())
            out.push_back(std::stoi(fs::path(b).stem().string().substr(1)));
        return out;
    }
    // The file lies in this Rig's own temporary folder, so the Rig has to stay alive for as long
    // as another one uses the path.
    fs::path tone(const std::string& name, testsupport::ToneSpec shape) {
        const fs::path file = paths.mix / name;
        testsupport::writeToneWav(file, shape);
        return file;
    }
    testsupport::TempDataRoot root;
    halvex::EditorPaths paths;
    platform::ScriptedDialogs dialogs;
    FakeEditor editor;
    SeenList seen;
    // Declared last and so destroyed first, while the dialogs, editor, view and folder it was
    // given still exist.
    std::unique_ptr<SpliceBlocks> blocks;
};

TEST(SpliceBlocks, MoveTakesTheSelectedBlockToTheClickedOneAndShiftsTheOthers) {
    // Moving 2 to 5 takes block 2 out, lets 3, 4 and 5 close up by one, and puts it into slot 5.
    // Moving 5 to 2 pushes 2, 3 and 4 down instead. In both directions the moved block ends in
    // exactly the slot that was clicked.
    const struct {
        int from;
        int to;
        bool byListLine;
        std::vector<int> order;
    } cases[] = {
        {2, 5, false, {1, 3, 4, 5, 2, 6, 7, 8, 9, 10}},
        {5, 2, false, {1, 5, 2, 3, 4, 6, 7, 8, 9, 10}},
        {10, 1, false, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 10, true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {4, 4, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, // onto itself: no move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Rig rig(Rig::fullList());
        rig.blocks->clickBlock(c.from);
        rig.blocks->toggleMove();
        ASSERT_TRUE(rig.blocks->movePending());
        // Read only after the first click, because selecting a block clears the display too and
        // would otherwise be counted with the move.
        const int clears = rig.editor.clears;
        if (c.byListLine)
            rig.blocks->clickListLine(c.to - 1);
        else
            rig.blocks->clickBlock(c.to);
        EXPECT_EQ(rig.order(), c.order);
        EXPECT_EQ(rig.blocks->selectedBlock(), c.to);
        EXPECT_FALSE(rig.blocks->movePending());
        EXPECT_EQ(rig.seen.list.selectedLine, c.to - 1);
        // A real move leaves the display alone; a cancelled one is a plain selection.
        EXPECT_EQ(rig.editor.clears - clears, c.from == c.to ? 1 : 0);
    }
}

TEST(SpliceBlocks, MoveCancelledOnItselfMovesNothingOnTheNextClick) {
    Rig rig(Rig::fullList());
    rig.blocks->clickBlock(3);
    rig.blocks->toggleMove();
    rig.blocks->clickBlock(3);
    // Must be a plain selection. If the cancelled move were still pending, this click would carry
    // block 3 to slot 6.
    rig.blocks->clickBlock(6);
    EXPECT_EQ(rig.order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // "Move" twice is no move either.
    rig.blocks->toggleMove();
    rig.blocks->toggleMove();
    // Block 6 is selected by now, so a move still pending after the second toggle would show up as
    // 6 landing in slot 8.
    rig.blocks->clickBlock(8);
    EXPECT_EQ(rig.order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(SpliceBlocks, ButtonCaptionsDropTheExtensionAndKeepTenCharacters) {
    // "Intro Take One" is cut after ten characters, folders and surrounding blanks are dropped,
    // and empty input stays empty. The last case has no extension and is expected to give an empty
    // caption, so the caption is not simply the file's stem.
    const struct {
        const char* file;
        const char* caption;
    } cases[] = {
        {"/x/TempMixFiles/Intro Take One.wav", "Intro Take"},
        {"Intro Take One.wav", "Intro Take"},
        {"/x/a.wav", "a"},
        {"  /x/short.wav  ", "short"},
        {"", ""},
        {"/x/ab", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvex::blockCaption(c.file), c.caption) << c.file;
}

TEST(SpliceBlocks, ListShowsNamesBlanksAndTheRunningLength) {
    Rig rig;
    auto names = Rig::fullList();
    // Empties all ten slots, so that only the three assigned below are in the list.
    names.fill({});
    // 30.0 s and 45.5 s make 755 tenths: 01:15.5. A block whose file is gone counts 0.
    names[1] = rig.tone("Intro Take One.wav", {30.0, 8000, 1, 8}).string();
    names[4] = rig.tone("second.wav", {45.5, 8000, 1, 8}).string();
    names[6] = (rig.paths.mix / "gone.wav").string();
    Rig filled(names);
    filled.blocks->displayList();
    EXPECT_EQ(filled.blocks->listLength(), 755);
    EXPECT_EQ(filled.seen.list.length, "01:15.5");
    // An empty slot is shown as five blanks in the list line, but its button caption is truly
    // empty.
    EXPECT_EQ(filled.seen.list.lines[0], "     ");
    EXPECT_EQ(filled.seen.list.lines[1], "Intro Take One.wav");
    EXPECT_EQ(filled.seen.list.captions[1], "Intro Take");
    EXPECT_EQ(filled.seen.list.captions[0], "");
    // The hint names the file without its folder, just as the list line does.
    EXPECT_EQ(filled.seen.list.hints[4], "Assigned file is: second.wav");
}

TEST(SpliceBlocks, GlueJoinsTheBlocksInTheFirstNonEmptyBlocksFormat) {
    // This Rig only supplies files. Its folder must last until the glue has been compared with the
    // originals at the end.
    Rig probe;
    std::array<std::string, halvex::kSpliceBlocks> names{};
    // Slots 3 and 6 are used so that the glue has to skip empty slots before, between and after
    // the blocks.
    names[2] = probe.tone("a.wav", {30.0, 8000, 1, 8}).string();
    names[5] = probe.tone("b.wav", {45.5, 8000, 1, 8}).string();
    Rig rig(names);
    ASSERT_TRUE(rig.blocks->glueFiles(rig.blocks->spliceFile()));
    common::PcmWaveInfo glued, a, b;
    ASSERT_TRUE(common::readWaveHeader(rig.blocks->spliceFile(), glued, nullptr));
    ASSERT_TRUE(common::readWaveHeader(names[2], a, nullptr));
    ASSERT_TRUE(common::readWaveHeader(names[5], b, nullptr));
    EXPECT_EQ(glued.sampleRate, 8000);
    EXPECT_EQ(glued.channels, 1);
    EXPECT_EQ(glued.bitsPerSample, 8);
    // One byte per sample at 8000 Hz makes 240000 bytes for 30 s and 364000 for 45.5 s, so the
    // glue should hold 604000. The sum also shows that the second block's header was not copied in
    // as sound.
    EXPECT_EQ(glued.dataBytes, a.dataBytes + b.dataBytes);
    // The glued samples are the blocks' bytes, in slot order.
    const auto out = platform::readFile(rig.blocks->spliceFile()).value();
    const auto first = platform::readFile(names[2]).value();
    const auto second = platform::readFile(names[5]).value();
    EXPECT_EQ(out.substr(glued.dataOffset, a.dataBytes), first.substr(a.dataOffset, a.dataBytes));
    // The left side runs to the end of the file, so anything written after the last block's
    // samples would make this fail.
    EXPECT_EQ(out.substr(glued.dataOffset + a.dataBytes), second.substr(b.dataOffset, b.dataBytes));
    EXPECT_EQ(rig.editor.opened.back(), rig.blocks->spliceFile());
    EXPECT_EQ(rig.seen.progress.back(), "b.wav   (100 %)");
    // No unfinished file may be left beside the result once the glue has succeeded.
    EXPECT_FALSE(fs::exists(rig.blocks->spliceFile().string() + ".part"));

    rig.blocks->createTempMix();
    EXPECT_TRUE(rig.dialogs.sawText(SpliceBlocks::kTempMixShown));

    // "Save File" glues the list first in Splice mode only.
    rig.blocks->glueBeforeSave();
    // The Rig starts in Single mode, where glueBeforeSave must leave the disk alone. The same call
    // after selectSpliceMode writes the file.
    EXPECT_FALSE(fs::exists(rig.blocks->glueTempFile()));
    rig.blocks->selectSpliceMode();
    rig.blocks->glueBeforeSave();
    // The same list is glued to another target, so the two files must match byte for byte.
    EXPECT_EQ(platform::readFile(rig.blocks->glueTempFile()),
              platform::readFile(rig.blocks->spliceFile()));
    EXPECT_EQ(rig.editor.opened.back(), rig.blocks->glueTempFile());
}

TEST(SpliceBlocks, GlueRefusesABlockOfAnotherFormatAndNamesIt) {
    Rig probe;
    std::array<std::string, halvex::kSpliceBlocks> names{};
    names[0] = probe.tone("first.wav", {0.5, 44100, 2, 16}).string();
    // Differs from the first block in sample rate, channels and sample size. It sits at index 3,
    // and the message is expected to call it Block 4, as the user counts.
    names[3] = probe.tone("odd one.wav", {0.5, 22050, 1, 8}).string();
    Rig rig(names);
    testsupport::TempDataRoot::writeFile(rig.blocks->spliceFile(), "old glue");
    EXPECT_FALSE(rig.blocks->glueFiles(rig.blocks->spliceFile()));
    // Has to stop the test if no dialog was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(rig.dialogs.shown.empty());
    const std::string& message = rig.dialogs.shown.back().text;
    EXPECT_NE(message.find("Block 4 (odd one.wav)"), std::string::npos) << message;
    EXPECT_NE(message.find("8-bit"), std::string::npos) << message;
    // A refused glue must not reach the editor, where a half-joined file would pass for a finished
    // one.
    EXPECT_TRUE(rig.editor.opened.empty());
    EXPECT_FALSE(fs::exists(rig.blocks->spliceFile().string() + ".part"));
    // A list with no block at all writes nothing either.
    Rig empty;
    EXPECT_FALSE(empty.blocks->glueFiles(empty.blocks->glueTempFile()));
    EXPECT_FALSE(fs::exists(empty.blocks->glueTempFile()));
}

TEST(SpliceBlocks, TinyBlocksGlueWithoutDividingByZero) {
    // The result is not the exact ratio everywhere: 8100 of 8192 is about 99 % and 200 of 250 is
    // 80 %, yet both are expected as 100, while 20 of 40 gives 50. Zero of zero counts as done,
    // which keeps an empty block from causing a division by zero.
    const struct {
        std::int64_t copied;
        std::int64_t size;
        int percent;
    } cases[] = {{4096, 8192, 50}, {8100, 8192, 100}, {8192, 8192, 100}, {200, 250, 100},
                 {40, 40, 100},    {20, 40, 50},      {0, 0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(halvex::gluePercent(c.copied, c.size), c.percent) << c.copied << " of " << c.size;

    Rig probe;
    std::array<std::string, halvex::kSpliceBlocks> names{};
    names[0] = probe.tone("tiny.wav", {0.005, 8000, 1, 8}).string(); // 40 bytes of data
    names[1] = probe.tone("tiny2.wav", {0.0, 8000, 1, 8}).string();  // no data at all
    Rig rig(names);
    ASSERT_TRUE(rig.blocks->glueFiles(rig.blocks->glueTempFile()));
    common::PcmWaveInfo glued;
    ASSERT_TRUE(common::readWaveHeader(rig.blocks->glueTempFile(), glued, nullptr));
    // 0.005 s at 8000 Hz is 40 one-byte samples, and the empty second block adds none. That block
    // also reports no progress, so the last text is still the first block's.
    EXPECT_EQ(glued.dataBytes, 40);
    EXPECT_EQ(rig.seen.progress.back(), "tiny.wav   (100 %)");
}

TEST(SpliceBlocks, TempMixKeepsTenLinesForTheNextStart) {
    auto names = Rig::fullList();
    names[2].clear();
    names[9].clear();
    Rig rig(names);
    ASSERT_TRUE(rig.blocks->saveTempMixFiles());
    const auto lines = platform::readTextLines(rig.paths.setup / "TempMix.txt").value();
    // Each line belongs to the slot at its position, so empty slots need lines of their own.
    // Without the blank third line, later blocks would move up by one, and the blank last line
    // keeps the count at ten.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], names[0]);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[9], "");
    EXPECT_TRUE(fs::is_directory(rig.paths.mix));
    // The list is written under a temporary name first, and no such file may remain in the setup
    // folder.
    for (const auto& e : fs::directory_iterator(rig.paths.setup))
        EXPECT_FALSE(platform::isAtomicWriteTemporary(e.path().filename().string()));
}

TEST(SpliceBlocks, SaveToAnotherBlockStoresTheSelectionThereAndKeepsTheDisplay) {
    Rig rig(Rig::fullList());
    rig.blocks->clickBlock(2);
    // Counted after block 2 was selected, so only what the save itself opens would change the
    // number.
    const auto opened = rig.editor.opened.size();
    rig.blocks->saveToAnotherBlock();
    EXPECT_TRUE(rig.dialogs.sawText(SpliceBlocks::kChooseDestination));
    // The name is given without an extension, and the block is expected to get ".wav" added. The
    // click on block 7 is what brings up this dialog, because the save was left waiting for a
    // destination.
    rig.dialogs.saveFiles = {(rig.paths.mix / "chosen").string()};
    rig.blocks->clickBlock(7);
    const fs::path chosen = rig.paths.mix / "chosen.wav";
    EXPECT_EQ(rig.blocks->blocks()[6], chosen.string());
    EXPECT_EQ(rig.blocks->selectedBlock(), 7);
    EXPECT_EQ(rig.editor.saved, std::vector<fs::path>{chosen});
    EXPECT_EQ(rig.editor.standardized, std::vector<fs::path>{chosen});
    EXPECT_EQ(rig.editor.opened.size(), opened); // the old block stays in the editor
    EXPECT_TRUE(rig.dialogs.sawText(SpliceBlocks::kOriginalStays));
    EXPECT_FALSE(rig.blocks->saveToAnotherPending());

    // A cancelled dialog leaves the slot; an editor without a file saves nothing.
    rig.blocks->saveCut();
    EXPECT_EQ(rig.blocks->blocks()[6], chosen.string());
    rig.editor.holding = false;
    rig.dialogs.saveFiles = {(rig.paths.mix / "empty.wav").string()};
    rig.blocks->saveCut();
    EXPECT_TRUE(rig.dialogs.sawText(SpliceBlocks::kNoFileToSave));
    // Still the single save from before: neither the cancelled dialog nor the editor without a
    // file has reached saveSelection.
    EXPECT_EQ(rig.editor.saved.size(), 1u);
}

TEST(SpliceBlocks, AuditionPlaysTheNonEmptyBlocksOneAfterTheOther) {
    std::array<std::string, halvex::kSpliceBlocks> names{};
    names[1] = "/blocks/two.wav";
    names[4] = "/blocks/five.wav";
    Rig rig(names);
    rig.blocks->auditionList();
    EXPECT_EQ(rig.seen.audition, "Stop Audition");
    EXPECT_TRUE(rig.blocks->auditioning());
    EXPECT_EQ(rig.blocks->auditionBlock(), 2);
    // Colours are sent out by the display tick, so one is needed before they can be read.
    rig.blocks->displayTick();
    // Blue marks the block being played, Aqua another block that has a file, and Normal an empty
    // slot.
    EXPECT_EQ(rig.seen.colours.back().blocks[1], BlockColour::Blue);
    EXPECT_EQ(rig.seen.colours.back().blocks[4], BlockColour::Aqua);
    EXPECT_EQ(rig.seen.colours.back().blocks[0], BlockColour::Normal);
    // The order matters: playback is already off when the list is told of the end, so the list can
    // start the next block and see playing go up again.
    const auto ended = [&rig] {
        rig.editor.playing = false;
        rig.blocks->playbackEnded();
    };
    ended();
    EXPECT_EQ(rig.blocks->auditionBlock(), 5);
    // No block with a file follows block 5, so this end closes the audition and restores the
    // button's caption instead of starting over.
    ended();
    EXPECT_FALSE(rig.blocks->auditioning());
    EXPECT_EQ(rig.seen.audition, "Audition List");
    EXPECT_EQ(rig.editor.played, (std::vector<fs::path>{names[1], names[4]}));

    // A click on a block ends a running audition.
    rig.blocks->auditionList();
    EXPECT_EQ(rig.editor.played.size(), 3u);
    rig.blocks->clickBlock(5);
    EXPECT_FALSE(rig.blocks->auditioning());
    EXPECT_FALSE(rig.editor.playing);
    // An end reported after the audition was cancelled must be ignored. If it were not, the list
    // would start the next block and the count would rise above 3.
    ended();
    EXPECT_EQ(rig.editor.played.size(), 3u);
}

TEST(SpliceBlocks, ColoursMarkTheSelectionAndBlinkWhileMoving) {
    Rig rig(Rig::fullList());
    rig.blocks->clickBlock(3);
    rig.blocks->displayTick();
    // Outside an audition the selected block is Red and the other filled ones are Yellow. The Move
    // button rests in Navy and blinks only while a move is pending.
    EXPECT_EQ(rig.seen.colours.back().blocks[2], BlockColour::Red);
    EXPECT_EQ(rig.seen.colours.back().blocks[0], BlockColour::Yellow);
    EXPECT_EQ(rig.seen.colours.back().move, BlockColour::Navy);
    rig.blocks->toggleMove();
    std::vector<BlockColour> moves;
    // Twelve ticks give eleven neighbouring pairs, enough for at least two changes at one every
    // four ticks, wherever in its cycle the blinking starts.
    for (int i = 0; i < 12; ++i) {
        rig.blocks->displayTick();
        moves.push_back(rig.seen.colours.back().move);
    }
    // The colour changes on every 4th tick.
    std::vector<int> changes;
    for (int i = 1; i < static_cast<int>(moves.size()); ++i)
        if (moves[i] != moves[i - 1])
            changes.push_back(i);
    ASSERT_GE(changes.size(), 2u);
    // Only the distance between changes is checked, not the tick of the first one, so the test
    // does not depend on the counter's starting value.
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i] - changes[i - 1], 4);
    for (auto m : moves)
        EXPECT_TRUE(m == BlockColour::Red || m == BlockColour::Yellow);
}

TEST(SpliceBlocks, ModesSetTheirCaptions) {
    Rig rig;
    EXPECT_EQ(rig.blocks->mode(), EditMode::Single);
    // The caption at start has no leading blank, while those set by the mode commands below do.
    // The strings are compared whole, so the blank counts.
    EXPECT_EQ(rig.blocks->modeCaption(), "Halvex-pro  (Edit mode)");
    const struct {
        // A pointer to the member function under test, so that one loop can run all four commands.
        // It is called through get() because std::unique_ptr has no ->* operator.
        void (SpliceBlocks::*command)();
        EditMode mode;
        const char* caption;
    } cases[] = {
        {&SpliceBlocks::selectSpliceMode, EditMode::Splice, " Halvex-pro  (Splice mode)"},
        {&SpliceBlocks::selectMixMode, EditMode::Mix, " Halvex-pro  (Mix mode)"},
        {&SpliceBlocks::selectEditMode, EditMode::Single, " Halvex-pro  (Edit mode)"},
        {&SpliceBlocks::selectInstallMode, EditMode::Install, " Halvex-pro  (Edit mode)"},
    };
    for (const auto& c : cases) {
        (rig.blocks.get()->*c.command)();
        EXPECT_EQ(rig.blocks->mode(), c.mode) << c.caption;
        EXPECT_EQ(rig.blocks->modeCaption(), c.caption);
    }
}

TEST(SpliceBlocks, DeleteAndClearRemoveTheAudioOnlyWhenConfirmed) {
    Rig probe;
    std::array<std::string, halvex::kSpliceBlocks> names{};
    names[0] = probe.tone("one.wav", {0.1, 8000, 1, 8}).string();
    names[1] = probe.tone("two.wav", {0.1, 8000, 1, 8}).string();
    Rig rig(names);
    rig.dialogs.answers = {false};
    // Nothing has been clicked, so this acts on block 1, which is selected from the start.
    rig.blocks->deleteBlock();
    EXPECT_TRUE(fs::exists(names[0]));
    rig.dialogs.answers = {true};
    rig.blocks->deleteBlock();
    EXPECT_FALSE(fs::exists(names[0]));
    EXPECT_TRUE(rig.blocks->blocks()[0].empty());
    rig.dialogs.answers = {true};
    // Deletes the audio files of the list as well as its entries, and puts the selection back on
    // block 1.
    rig.blocks->clearList();
    EXPECT_FALSE(fs::exists(names[1]));
    for (const auto& b : rig.blocks->blocks())
        EXPECT_TRUE(b.empty());
    EXPECT_EQ(rig.blocks->selectedBlock(), 1);
}

struct Program : testsupport::HalvexOnClock {
    Program() { start(); }
};

TEST(SpliceBlocksInHalvex, ARecordingInSpliceModeBecomesTheSelectedBlock) {
    Program p;
    ASSERT_TRUE(p.program->started());
    const auto& paths = p.program->frame().paths();
    auto& splice = p.program->splice();
    splice.selectSpliceMode();
    splice.clickBlock(4);
    // Puts a finished take where the recorder would leave one, so stop() has a file to hand over
    // without anything being recorded.
    testsupport::writeToneWav(paths.temp / "TempRecord.wav", {0.5, 44100, 2, 16});
    p.dialogs.saveFiles = {(paths.mix / "Voice Take").string()};
    p.program->recorder().stop(); // the recorder's stop hands its file over
    const fs::path block = paths.mix / "Voice Take.wav";
    EXPECT_EQ(splice.blocks()[3], block.string());
    EXPECT_TRUE(fs::exists(block));
    // The take is moved into the block, not copied, so the temporary recording must be gone.
    EXPECT_FALSE(fs::exists(paths.temp / "TempRecord.wav"));
    EXPECT_EQ(p.program->editor().currentFile(), block);

    // In Edit mode the same hand-over opens the recording and leaves the list alone.
    splice.selectEditMode();
    testsupport::writeToneWav(paths.temp / "TempRecord.wav", {0.5, 44100, 2, 16});
    p.program->recorder().stop();
    // Outside Splice mode the file stays where it was recorded and is opened from there, with no
    // dialog for a name.
    EXPECT_EQ(p.program->editor().currentFile(), paths.temp / "TempRecord.wav");
    EXPECT_EQ(splice.blocks()[3], block.string());

    // The list is kept at the program's end and read back by the next start.
    p.program->close();
    const auto lines = platform::readTextLines(paths.setup / "TempMix.txt").value();
    ASSERT_EQ(lines.size(), 10u);
    // Block 4 is at index 3 of the ten saved lines, the same position it has in blocks().
    EXPECT_EQ(lines[3], block.string());
}

TEST(SpliceBlocksInHalvex, TheAuditionFollowsThePlayChainsEndToTheNextBlock) {
    Program p;
    ASSERT_TRUE(p.program->started());
    const auto& paths = p.program->frame().paths();
    auto& splice = p.program->splice();
    // Fills two blocks the way a user would, with a recording handed over in Splice mode: "a" goes
    // to block 2 and "b" to block 6. The gap makes the audition skip empty slots.
    for (const char* name : {"a", "b"}) {
        testsupport::writeToneWav(paths.temp / "TempRecord.wav", {0.3, 44100, 2, 16});
        p.dialogs.saveFiles = {(paths.mix / name).string()};
        splice.selectSpliceMode();
        splice.clickBlock(name[0] == 'a' ? 2 : 6);
        p.program->recorder().stop();
    }
    splice.auditionList();
    ASSERT_TRUE(splice.auditioning());
    EXPECT_EQ(splice.auditionBlock(), 2);
    // Nobody calls playbackEnded() here. The step to block 6 has to come from the program's own
    // playback reaching the end of the 0.3 s file as the clock runs.
    ASSERT_TRUE(p.runUntil([&] { return splice.auditionBlock() == 6; }));
    EXPECT_TRUE(p.program->editor().isPlaying());
    ASSERT_TRUE(p.runUntil([&] { return !splice.auditioning(); }));
    EXPECT_FALSE(p.program->editor().isPlaying());
}

} // namespace

} // namespace spliceblockstest
