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

TEST(EditorFrame, YesToTheSetupQuestionTakesTheMainProgramsFile) {
    // The first file dialog is the library's (cancelled here), the second the main program's.
    const struct {
        const char* pick;
        bool taken;
    } cases[] = {{"Velmora/Kestrane-Ombrix", true},
                 {"Velmora/Kestrane-Ombrix.exe", false},
                 {"Velmora/Ombrix/Library/spot.wav", false}};
    for (const auto& c : cases) {
        Start s;
        const fs::path program = s.temp.systemDrive() / c.pick;
        s.dialogs.answers = {true};
        s.dialogs.files = {std::nullopt, program.string()};
        auto frame = s.frame();
        ASSERT_TRUE(frame->start());
        const fs::path file =
            s.temp.systemDrive() / "Velmora/Ombrix/KestraneSetup/PathtoUpdateCommands";
        const fs::path commands = s.temp.systemDrive() / "Velmora/Ombrix/UpdateCommands";
        EXPECT_EQ(frame->paths().updateCommands, c.taken ? commands : fs::path()) << c.pick;
        EXPECT_EQ(platform::readFirstLine(file).value_or(""), c.taken ? commands.string() : "")
            << c.pick;
        EXPECT_EQ(s.dialogs.sawText("Please select a file named Kestrane-Ombrix.exe"), !c.taken)
            << c.pick;
        // Taken, the next start reads it; not taken, the question comes back.
        frame.reset();
        s.dialogs.shown.clear();
        s.dialogs.files = {std::nullopt};
        auto next = s.frame();
        ASSERT_TRUE(next->start());
        EXPECT_EQ(s.questions(), c.taken ? 0 : 1) << c.pick;
        EXPECT_EQ(next->paths().updateCommands, c.taken ? commands : fs::path()) << c.pick;
        if (c.taken) {
            next->viewPathToMainProgram();
            EXPECT_TRUE(s.dialogs.sawText(program.string()));
        }
    }
}

// The main program's data root is found from the pick as the main program finds its own:
// "Ombrix" beside the program, else the root on the system drive, or a data root picked into
// directly. A program folder with neither is refused plainly, and the old path stays.
TEST(EditorFrame, TheMainProgramsDataRootIsFoundAsItFindsItself) {
    Start s;
    // Halvex's own root is its current folder's: the system drive has no root yet.
    fs::create_directories(s.current / "Ombrix");
    s.dialogs.answers = {false};
    auto frame = s.frame();
    ASSERT_TRUE(frame->start());
    const fs::path build = s.temp.path() / "build" / "bin";
    fs::create_directories(build);
    const fs::path driveRoot = s.temp.systemDrive() / "Velmora" / "Ombrix";
    const fs::path stationRoot = s.temp.path() / "station" / "Ombrix";
    const fs::path pathFile = s.current / "Ombrix" / "KestraneSetup" / "PathtoUpdateCommands";

    // No root anywhere: said plainly, nothing written.
    s.dialogs.files = {(build / "Kestrane-Ombrix").string()};
    EXPECT_FALSE(frame->setPathToMainProgram());
    ASSERT_FALSE(s.dialogs.shown.empty());
    EXPECT_NE(s.dialogs.shown.back().text.find("No Kestrane-Ombrix data folder was found"),
              std::string::npos);
    EXPECT_NE(s.dialogs.shown.back().text.find((build / "Ombrix").string()), std::string::npos);
    EXPECT_TRUE(frame->paths().updateCommands.empty());
    EXPECT_EQ(platform::readFirstLine(pathFile).value_or(""), "No path");

    // The program's folder without "Ombrix": the main program runs on the system drive's root.
    fs::create_directories(driveRoot / "KestraneSetup");
    fs::create_directories(driveRoot / "UpdateCommands");
    s.dialogs.files = {(build / "Kestrane-Ombrix").string()};
    EXPECT_TRUE(frame->setPathToMainProgram());
    EXPECT_EQ(frame->paths().updateCommands, driveRoot / "UpdateCommands");
    EXPECT_EQ(platform::readFirstLine(pathFile), (driveRoot / "UpdateCommands").string());

    // "Ombrix" beside the program wins, as it does for the main program.
    fs::create_directories(build / "Ombrix");
    s.dialogs.files = {(build / "Kestrane-Ombrix").string()};
    EXPECT_TRUE(frame->setPathToMainProgram());
    EXPECT_EQ(frame->paths().updateCommands, build / "Ombrix" / "UpdateCommands");

    // A file picked in a data root names that root itself, whatever the file.
    fs::create_directories(stationRoot / "KestraneSetup");
    fs::create_directories(stationRoot / "UpdateCommands");
    TempDataRoot::writeFile(stationRoot / "Temp.wav", "");
    s.dialogs.files = {(stationRoot / "Temp.wav").string()};
    EXPECT_TRUE(frame->setPathToMainProgram());
    EXPECT_EQ(frame->paths().updateCommands, stationRoot / "UpdateCommands");
    // A file in a folder that is no data root is not the program.
    s.dialogs.files = {(stationRoot / "KestraneSetup" / "KestraneSetup.kst").string()};
    EXPECT_FALSE(frame->setPathToMainProgram());
    EXPECT_EQ(s.dialogs.shown.back().text, "Please select a file named Kestrane-Ombrix.exe");
    EXPECT_EQ(frame->paths().updateCommands, stationRoot / "UpdateCommands");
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

// A termination request that closes the start-up questions unanswered (the dialogs are then
// closing: every question reads No, every pick is cancelled) ends the start with nothing kept of
// them: neither the library path nor the "No path" of the setup question, which both come again
// at the next start. An answer given before the request is kept.
TEST(EditorFrame, AStartEndedDuringItsQuestionsKeepsNothingUnanswered) {
    {
        Start s;
        s.dialogs.closingNow = true;
        auto frame = s.frame();
        EXPECT_FALSE(frame->start());
        const fs::path setup = s.temp.systemDrive() / "Velmora" / "Ombrix" / "KestraneSetup";
        EXPECT_FALSE(fs::exists(setup / "ProdEditorPathToAudio.txt"));
        EXPECT_FALSE(fs::exists(setup / "PathtoUpdateCommands"));
        // Nothing set: the path read-out says so.
        frame->viewAudioLibraryPath();
        EXPECT_EQ(s.dialogs.shown.back().text,
                  "PATH TO AUDIO DIRECTORY\n\r\n\r   No Path selected");
    }
    {
        Start s;
        s.dialogs.answers = {false}; // "No" to the setup question, before the request
        auto frame = s.frame();
        ASSERT_TRUE(frame->start());
        const fs::path setup = s.temp.systemDrive() / "Velmora" / "Ombrix" / "KestraneSetup";
        EXPECT_EQ(platform::readFirstLine(setup / "PathtoUpdateCommands"), "No path");
    }
}

TEST(EditorFrame, WindowFitsTheScreenKeepingItsShape) {
    const struct {
        int width, height;
        halvex::WindowSize expected;
    } cases[] = {
        {1024, 768, {1024, 768}},   // 4:3: by width
        {1280, 1024, {1280, 960}},  // 5:4 is higher than 4:3: by width
        {1920, 1080, {1440, 1080}}, // wide: by height
        {2560, 1440, {1920, 1440}}, // wide: by height
        {768, 1024, {768, 576}},    // upright: by width
        {640, 300, {480, 300}},     // wide and low: by height, held to the smallest window
        {0, 0, {800, 600}},         // no screen size known
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvex::windowSizeForScreen(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
    // The factor in thousandths, as the main window takes it: the cut keeps what the figure
    // names (1.28 is not 1.279).
    EXPECT_EQ(halvex::windowPermille(1024, 768), 1280);
    EXPECT_EQ(halvex::windowPermille(1920, 1080), 1800);
    EXPECT_EQ(halvex::windowPermille(2560, 1440), 2400);
    EXPECT_EQ(halvex::windowPermille(800, 600), 1000);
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
