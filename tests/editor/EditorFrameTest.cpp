#include "editor/EditorFrame.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using halvex::EditorFrame;
using testsupport::TempDataRoot;

// A start in its own lock folder and current folder, answering the set-up questions.
struct Start {
    TempDataRoot temp;
    platform::ScriptedDialogs dialogs;
    platform::NamedLocks locks{temp.path() / "locks"};
    fs::path current = temp.path() / "current";

    Start() {
        fs::create_directories(locks.folder());
        fs::create_directories(current);
    }
    std::unique_ptr<EditorFrame> frame() {
        return std::make_unique<EditorFrame>(dialogs, locks,
                                             halvex::EditorPlaces{current, temp.systemDrive()});
    }
    int questions() const {
        int n = 0;
        for (const auto& s : dialogs.shown)
            n += s.kind == platform::ScriptedDialogs::Shown::Kind::Question;
        return n;
    }
};

TEST(EditorFrame, OmbrixInTheCurrentFolderCreatesNothingOnTheSystemDrive) {
    Start s;
    fs::create_directories(s.current / "Ombrix");
    auto frame = s.frame();
    ASSERT_TRUE(frame->start());
    EXPECT_EQ(frame->paths().root, s.current / "Ombrix");
    EXPECT_TRUE(fs::is_directory(s.current / "Ombrix" / "TempFls"));
    EXPECT_FALSE(fs::is_directory(s.current / "Ombrix" / "TempFiles"));
    EXPECT_FALSE(fs::exists(s.temp.systemDrive() / "Velmora"));
}

TEST(EditorFrame, WithoutALocalRootTheSystemDriveRootIsMade) {
    Start s;
    auto frame = s.frame();
    ASSERT_TRUE(frame->start());
    const fs::path root = s.temp.systemDrive() / "Velmora" / "Ombrix";
    EXPECT_EQ(frame->paths().root, root);
    for (const char* folder :
         {"Library", "KestraneSetup", "KestraneHelp", "TempFls", "TempBedFiles", "TempMixFiles"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    // The fixed profile is 6.2: the checks run, but no version text is shown.
    EXPECT_EQ(frame->versionText(), "");
    EXPECT_TRUE(frame->holdsLock());
}

TEST(EditorFrame, NoToTheSetupQuestionWritesNoPathAndIsNotAskedAgain) {
    Start s;
    s.dialogs.answers = {false};
    ASSERT_TRUE(s.frame()->start());
    EXPECT_EQ(s.questions(), 1);
    const fs::path file =
        s.temp.systemDrive() / "Velmora/Ombrix/KestraneSetup/PathtoUpdateCommands";
    EXPECT_EQ(platform::readFirstLine(file).value_or(""), "No path");
    s.dialogs.shown.clear();
    auto second = s.frame();
    ASSERT_TRUE(second->start());
    EXPECT_EQ(s.questions(), 0);
    EXPECT_TRUE(second->paths().updateCommands.empty());
}

TEST(EditorFrame, OnlyAnAudioPickSetsTheLibraryPath) {
    const struct {
        const char* pick;
        bool taken;
    } cases[] = {{"notes.txt", false}, {"spot.WAV", true}, {"spot.mp2", true}, {"spot.Mp3", true}};
    for (const auto& c : cases) {
        Start s;
        const fs::path folder = s.temp.path() / "audio";
        s.dialogs.files = {(folder / c.pick).string()};
        auto frame = s.frame();
        ASSERT_TRUE(frame->start());
        const fs::path file =
            s.temp.systemDrive() / "Velmora/Ombrix/KestraneSetup/ProdEditorPathToAudio.txt";
        EXPECT_EQ(fs::exists(file), c.taken) << c.pick;
        EXPECT_EQ(frame->paths().library, c.taken ? folder : fs::path()) << c.pick;
        EXPECT_TRUE(s.dialogs.sawText(
            "SETUP MESSAGE\n\r\n\rPlease select a path to the audio\n\rlibrary that Halvex is to "
            "record, \n\rrename, and delete files from.\n\r\n\rThank you!"));
    }
}

TEST(EditorFrame, SecondInstanceIsTurnedAwayBeforeAnyFolderIsMade) {
    Start s;
    std::unique_ptr<platform::NamedLock> first;
    ASSERT_EQ(s.locks.tryAcquire("Halvex", first), platform::NamedLocks::Result::Acquired);
    auto frame = s.frame();
    EXPECT_FALSE(frame->start());
    EXPECT_TRUE(s.dialogs.sawText(EditorFrame::kAlreadyOpen));
    EXPECT_FALSE(fs::exists(s.temp.systemDrive() / "Velmora"));
    EXPECT_FALSE(frame->holdsLock());
}

TEST(EditorFrame, OtherProgramsAreOnlyProbed) {
    Start s;
    std::unique_ptr<platform::NamedLock> ombrix;
    ASSERT_EQ(s.locks.tryAcquire("Ombrix", ombrix), platform::NamedLocks::Result::Acquired);
    ASSERT_TRUE(s.frame()->start());
    EXPECT_TRUE(s.dialogs.sawText(EditorFrame::kOmbrixOpen));
    EXPECT_FALSE(s.dialogs.sawText(EditorFrame::kCorvexOpen));
    // The probe takes nothing: the main program's lock is still its own.
    EXPECT_TRUE(s.locks.isHeld("Ombrix"));
}

TEST(EditorFrame, MpegSaveNames) {
    EXPECT_EQ(halvex::mpegSaveName("spot"), "spot.mp3");
    EXPECT_EQ(halvex::mpegSaveName("spot.MP3"), "spot.MP3");
    EXPECT_EQ(halvex::mpegSaveName("spot.wav"), "spot.wav.mp3");
    EXPECT_EQ(halvex::mpegSaveName("/lib/spot.mp3"), "/lib/spot.mp3");
}

TEST(EditorFrame, DeleteTellsTheLibraryOnlyOnceTheFileIsGone) {
    Start s;
    const fs::path library = s.temp.path() / "audio";
    const fs::path update = s.temp.path() / "update";
    fs::create_directories(library);
    fs::create_directories(update);
    TempDataRoot::writeFile(s.temp.systemDrive() /
                                "Velmora/Ombrix/KestraneSetup/ProdEditorPathToAudio.txt",
                            library.string() + "\r\n");
    TempDataRoot::writeFile(s.temp.systemDrive() /
                                "Velmora/Ombrix/KestraneSetup/PathtoUpdateCommands",
                            update.string() + "\r\n");
    auto frame = s.frame();
    ASSERT_TRUE(frame->start());
    TempDataRoot::writeFile(library / "gone.wav", "x");
    s.dialogs.answers = {true, true};
    EXPECT_TRUE(frame->deleteLibraryFile("gone.wav"));
    EXPECT_FALSE(fs::exists(library / "gone.wav"));
    EXPECT_TRUE(fs::exists(update / "DEL-gone.wav"));
    // A file that is not there: no update command.
    EXPECT_FALSE(frame->deleteLibraryFile("missing.wav"));
    EXPECT_FALSE(fs::exists(update / "DEL-missing.wav"));
    EXPECT_TRUE(s.dialogs.sawText("Please select a file to delete"));
}

} // namespace
