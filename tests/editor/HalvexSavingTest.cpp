/*
 * Drives the library panel and the save commands of a whole editor program on the simulated clock,
 * and checks what ends up on disk, in the dialogs and among the command files for the main
 * program. The Halvex fixture writes the settings before it starts the program, and PanelSpy takes
 * the place of the panel's window, keeping the last values pushed to it. Dialog answers and file
 * names are queued before the call that asks for them. Loading and block saving end on a later
 * clock step, so a test waits with runUntil before it reads their result.
 */
#include "editor/HalvexProgram.h"

#include "common/PcmFrameReader.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

namespace halvexsavingtest {

namespace {

namespace fs = std::filesystem;
using halvex::CartBoxes;
using halvex::LibraryList;

// Halvex over a data root whose settings name a library folder and the main program's command
// folder.
struct Halvex : testsupport::HalvexOnClock {
    // start() comes last because it builds the program, which must find the settings files and the
    // folders they name in place.
    Halvex() {
        library = root.dataRoot() / "Library";
        commands = root.path() / "Ombrix" / "UpdateCommands";
        const fs::path setup = root.systemDrive() / "Velmora" / "Ombrix" / "KestraneSetup";
        for (const auto& f : {library, commands, setup})
            fs::create_directories(f);
        platform::writeTextLines(setup / "ProdEditorPathToAudio.txt", {library.string()});
        platform::writeTextLines(setup / "PathtoUpdateCommands", {commands.string()});
        start();
    }
    // The content is a half-second wave tone whatever the name says, so kOld is wave data under an
    // .mp3 name.
    fs::path libraryFile(const std::string& name) {
        testsupport::writeToneWav(library / name, {.seconds = 0.5});
        return library / name;
    }
    std::vector<std::string> commandFiles() const { return platform::listPlainFiles(commands); }

    fs::path library;
    fs::path commands;
};

// Records what the library panel is told to show.
struct PanelSpy final : halvex::LibraryListView {
    void showPanel(bool s) override { shown = s; }
    void showFiles(const std::vector<std::string>& f, const std::string& folder,
                   const std::string& count) override {
        files = f;
        countText = count;
        folderText = folder;
    }
    void showMode(bool rename, const std::string& text) override {
        legend = rename;
        instruction = text;
    }
    void showBoxes(const CartBoxes& b, bool enabled) override {
        boxes = b;
        cartEnabled = enabled;
    }
    void showTopEntry(int index) override { top = index; }
    bool shown = false;
    std::vector<std::string> files;
    std::string countText, folderText, instruction;
    bool legend = false;
    CartBoxes boxes;
    bool cartEnabled = true;
    int top = -1;
};

// The fields stand between plus signs: cart number 1234, title Song, then the artist with the
// categories 12 in brackets. The later 03_25_4 is the run time, shown in its box as 03:25.4.
const std::string kOld = "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";

// click fills the boxes from the entry's name, and renameSelected builds the new name from the
// boxes it is given. kOld is entry 0 because the list is in byte order and 1234 comes before 5555.
TEST(HalvexSaving, RenameModeReadsTheClickedNameAndSaveFileRenamesItWithRenAfter) {
    Halvex h;
    ASSERT_TRUE(h.program->started());
    h.libraryFile(kOld);
    h.libraryFile("5555+Other+X+00.0+00.0+S+01_01_2000+12_31_2020+0+00_01_0+.wav");
    PanelSpy spy;
    auto& list = h.program->library();
    list.attachView(spy);
    list.toggle();
    EXPECT_TRUE(spy.shown);
    EXPECT_EQ(spy.countText, "No of Files: 2");
    EXPECT_EQ(spy.folderText, "Directory path: " + h.library.string());

    // Rename mode closes the edit file, so the file to rename is not held open.
    h.program->editor().displaySelectedFile(h.library / kOld);
    list.setMode(LibraryList::Mode::Rename);
    EXPECT_FALSE(h.program->editor().isLoaded());
    EXPECT_TRUE(spy.legend);
    EXPECT_FALSE(spy.cartEnabled) << "a rename keeps the cart number";
    // The 00:00.0 passed here does not end up in the run time box, which shows the 03_25_4 of the
    // name instead.
    list.click(0, "00:00.0");
    EXPECT_EQ(spy.boxes.cart, "1234");
    EXPECT_EQ(spy.boxes.categories, "12");
    EXPECT_EQ(spy.boxes.runtime, "03:25.4");

    CartBoxes boxes = spy.boxes;
    boxes.title = "New Song";
    // The file's own cart number asks once; Yes renames.
    h.dialogs.answers = {true};
    ASSERT_TRUE(list.renameSelected(boxes));
    const std::string renamed =
        "1234+New Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";
    EXPECT_FALSE(fs::exists(h.library / kOld));
    EXPECT_TRUE(fs::exists(h.library / renamed));
    EXPECT_EQ(h.commandFiles(), std::vector<std::string>{"REN-" + renamed});
    EXPECT_EQ(list.files().size(), 2u);
    EXPECT_EQ(spy.top, list.selected());
}

TEST(HalvexSaving, ARefusedOrFailedRenameLeavesTheFileAndWritesNoCommand) {
    struct Case {
        const char* what;
        std::string title;
        std::deque<bool> answers;
        bool otherFileHasTheName;
        std::string message;
    };
    const Case cases[] = {
        {"No to the cart question", "New", {false}, false, "Save aborted"},
        {"illegal character", "Wh?t", {}, false, halvex::kIllegalNameMessage},
        {"target name taken",
         "Taken",
         {true, true},
         true,
         "The rename could not be completed. The file may be open!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Halvex h;
        h.libraryFile(kOld);
        // Exactly the name built from kOld's boxes with the title Taken, so in the last case the
        // rename finds its target already there.
        const std::string taken =
            "1234+Taken+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";
        if (c.otherFileHasTheName)
            h.libraryFile(taken);
        auto& list = h.program->library();
        list.toggle();
        list.setMode(LibraryList::Mode::Rename);
        list.click(0);
        CartBoxes boxes = halvex::cartBoxesFromName(kOld, {});
        boxes.title = c.title;
        h.dialogs.answers = c.answers;
        // Drops what earlier steps showed, so the message found below was raised by the rename
        // itself.
        h.dialogs.shown.clear();
        EXPECT_FALSE(list.renameSelected(boxes));
        EXPECT_TRUE(fs::exists(h.library / kOld));
        EXPECT_TRUE(h.commandFiles().empty());
        const auto texts = h.dialogs.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end());
    }
}

TEST(HalvexSaving, RenameNeedsASelectedFileAndTheBoxChecks) {
    Halvex h;
    h.libraryFile(kOld);
    auto& list = h.program->library();
    list.toggle();
    list.setMode(LibraryList::Mode::Rename);
    CartBoxes boxes = halvex::cartBoxesFromName(kOld, {});
    // The boxes are valid here, so the refusal comes from the missing click alone. After the
    // click, the letter in 1A is the one thing left to refuse.
    EXPECT_FALSE(list.renameSelected(boxes));
    EXPECT_EQ(h.dialogs.texts().back(), "Please select an audio file in the List!");
    list.click(0);
    boxes.categories = "1A";
    EXPECT_FALSE(list.renameSelected(boxes));
    EXPECT_EQ(h.dialogs.texts().back(),
              "The Music category field can not contain ... A,B,C,D,E,F,G,H,L,M, or S");
    EXPECT_TRUE(fs::exists(h.library / kOld));
}

TEST(HalvexSaving, LoadFileModeOpensTheDoubleClickedFileWithItsBoxes) {
    Halvex h;
    h.libraryFile(kOld);
    PanelSpy spy;
    auto& list = h.program->library();
    list.attachView(spy);
    list.toggle();
    // A double click does nothing in rename mode.
    list.setMode(LibraryList::Mode::Rename);
    list.doubleClick(0);
    EXPECT_FALSE(h.program->editor().isLoaded());
    list.setMode(LibraryList::Mode::LoadFile);
    EXPECT_TRUE(spy.cartEnabled);
    EXPECT_EQ(spy.instruction, LibraryList::kLoadInstruction);
    list.doubleClick(0, "00:00.0");
    // The panel closes at once, while the file may still be loading; hence the wait that follows.
    EXPECT_FALSE(spy.shown);
    ASSERT_TRUE(h.runUntil([&] { return h.program->editor().isLoaded(); }));
    EXPECT_EQ(h.program->editor().sourceName(), kOld);
    EXPECT_EQ(spy.boxes.cart, "1234");
    EXPECT_EQ(spy.boxes.title, "Song");
}

// The comparison ignores case and outer blanks, while the list itself is in byte order, and entry
// 0 is not looked at. So " alpha " passes over ALPHA and stops at CHARLIE, 1. BR stops there too,
// as charlie is not smaller than br, though bravo is entry 2. CZ passes charlie and bravo and
// stops at delta, 3, and zz finds nothing, -1.
TEST(HalvexSaving, SearchScrollsFromTheSecondEntryToTheFirstNotSmaller) {
    Halvex h;
    for (const char* name : {"ALPHA.wav", "bravo.wav", "CHARLIE.wav", "delta.wav"})
        h.libraryFile(name);
    auto& list = h.program->library();
    list.toggle();
    struct Case {
        const char* typed;
        int top;
    };
    // Byte-wise list order: ALPHA, CHARLIE, bravo, delta.
    const Case cases[] = {{" alpha ", 1}, {"ch", 1}, {"BR", 1}, {"CZ", 3}, {"D", 3}, {"zz", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(list.search(c.typed), c.top);
    }
}

// The session's file: a 2-second 16-bit stereo tone opened in the edit view.
void openTake(Halvex& h) {
    const fs::path take = h.root.path() / "take.wav";
    testsupport::writeToneWav(take, {.seconds = 2.0});
    h.program->editor().displaySelectedFile(take);
    ASSERT_TRUE(h.runUntil([&] { return h.program->editor().isLoaded(); }));
}

TEST(HalvexSaving, SaveAsWaveFileWritesTheSelectionOverAnOldFileOnlyWhenWhole) {
    Halvex h;
    openTake(h);
    const fs::path target = h.library / "copy.wav";
    // Not a wave file: if the save left it alone, opening it below would fail.
    testsupport::TempDataRoot::writeFile(target, "old");
    h.dialogs.saveFiles = {target.string()};
    // This save is finished when the call returns, so the file is read without a wait, unlike
    // after saveBlockAs in the next test.
    ASSERT_TRUE(h.program->editor().saveAsWaveFile());
    common::PcmFrameReader saved;
    std::string error;
    ASSERT_TRUE(saved.open(target, &error)) << error;
    // 2 s at 44100 Hz are 88200 frames; the 441 allowed either way are 10 ms.
    EXPECT_NEAR(saved.totalFrames(), 2 * 44100, 441) << "the selection: the sound of the take";
    EXPECT_TRUE(h.commandFiles().empty()) << "a wave save tells the library nothing";
    // Cancelled dialog: nothing; playing: refused before the dialog.
    h.dialogs.saveFiles.clear();
    EXPECT_FALSE(h.program->editor().saveAsWaveFile());
}

TEST(HalvexSaving, FileAndBedSaveInTheStoredPcmFormatIntoTheMixFolders) {
    Halvex h;
    openTake(h);
    auto& editor = h.program->editor();
    const auto& paths = h.program->frame().paths();
    // The name has no extension: with true as the second argument the save adds .wav, with false,
    // further down, it adds .mp3.
    const fs::path chosen = paths.bed / "new bed";
    h.dialogs.saveFiles = {chosen.string()};
    ASSERT_TRUE(editor.saveBlockAs(paths.bed, true, paths.updateCommands));
    // True from saveBlockAs does not yet mean a finished file; that is there when cartSave is no
    // longer busy.
    ASSERT_TRUE(h.runUntil([&] { return !editor.cartSave().busy(); }));
    common::PcmFrameReader saved;
    std::string error;
    ASSERT_TRUE(saved.open(paths.bed / "new bed.wav", &error)) << error;
    EXPECT_EQ(saved.info().sampleRate, 44100);
    EXPECT_TRUE(h.commandFiles().empty());

    // "Save as" in the save format into the library tells the main program.
    h.dialogs.saveFiles = {(h.library / "promo").string()};
    ASSERT_TRUE(editor.saveBlockAs(h.library, false, paths.updateCommands));
    ASSERT_TRUE(h.runUntil([&] { return !editor.cartSave().busy(); }));
    EXPECT_TRUE(fs::exists(h.library / "promo.mp3"));
    EXPECT_EQ(h.commandFiles(), std::vector<std::string>{"NEW-promo.mp3"});
}

} // namespace

} // namespace halvexsavingtest
