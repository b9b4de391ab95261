/*
 * Runs the search for the data root against a temporary folder tree and checks which root wins,
 * what is stored, what the user is asked and what the view is told. Each test lays out its files,
 * calls find(), and then reads the result from the paths, the scripted dialogs, the recording view
 * and the disk. The paths persist between calls, so a test can search several times and see what
 * the previous search left. The folder tree tests call CreateFolderTree after find(), because it
 * works from the paths that the search filled in.
 */
#include "main/shell/DataRoot.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dataroottest {

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// The folder test comes first because is_empty throws on a missing path and is also true for an
// empty plain file. Both give false here.
bool emptyFolder(const fs::path& p) {
    return fs::is_directory(p) && fs::is_empty(p);
}

// What the root search shows, recorded.
class RecordingView final : public DataRootView {
public:
    void applySchedulingLayout() override { calls.push_back("schedulingLayout"); }
    void pressModeButton(ModeButton b) override { pressed.push_back(b); }
    void setKeyboardOptionCaptions(const std::string& c) override { captions = c; }
    void showRemoteRoot(const std::string& t) override { calls.push_back("show " + t); }
    void hideRemoteRoot() override { calls.push_back("hide"); }

    // Layout, show and hide share one list so that tests can check their order. Button presses are
    // kept apart, and `captions` holds only the last text set.
    std::vector<std::string> calls;
    std::vector<ModeButton> pressed;
    std::string captions;
};

class DataRootTest : public ::testing::Test {
protected:
    // The start folder gets no "Ombrix" folder, so a search falls through to the system drive
    // unless a test adds one.
    DataRootTest() {
        paths.startDir = temp.path() / "programs";
        fs::create_directories(paths.startDir);
    }

    bool find() { return FindAllDirectoryPathsForFormCreate(paths, dialogs, view); }
    fs::path root() const { return temp.dataRoot(); }
    // A scheduling PC with its local root on the system drive.
    void makeSchedulingPc() {
        // An empty file is enough: its presence makes the PC a scheduling one, whatever it
        // contains.
        testsupport::TempDataRoot::writeFile(root() / "KestraneSetup" / "Tavrin", "");
    }
    // An air PC's data root elsewhere ("on the network").
    fs::path makeRemoteRoot() {
        // The returned root lies two levels above PCSched.kst, which is the relation the search
        // has to undo when the user picks that file.
        const fs::path remote = temp.path() / "net" / "Velmora" / "Ombrix";
        fs::create_directories(remote / "KestraneSetup");
        testsupport::TempDataRoot::writeFile(remote / "KestraneSchdl" / "PCSched.kst", "");
        return remote;
    }

    testsupport::TempDataRoot temp;
    platform::ScriptedDialogs dialogs;
    StartupPaths paths;
    RecordingView view;
    // Short names for the view's lists. They are bound in declaration order, so `view` has to stay
    // above them.
    std::vector<std::string>& calls = view.calls;
    std::vector<ModeButton>& pressed = view.pressed;
    std::string& captions = view.captions;
};

TEST_F(DataRootTest, AnOmbrixFolderBesideTheStartFolderWinsAndNothingIsCreatedOnTheDrive) {
    const fs::path beside = paths.startDir / "Ombrix";
    // The opening marker goes into this folder. The search does not create the folder itself: in
    // the next test the new root stays empty and gets no marker.
    fs::create_directories(beside / "KestraneSetup");
    ASSERT_TRUE(find());
    EXPECT_EQ(paths.rootDir, beside);
    EXPECT_EQ(paths.localRootDir, beside);
    EXPECT_TRUE(emptyFolder(temp.systemDrive()));
    EXPECT_TRUE(fs::exists(beside / "KestraneSetup" / "Opening Ombrix.txt"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DataRootTest, ElsewhereTheRootIsCreatedOnTheSystemDrive) {
    ASSERT_TRUE(find());
    EXPECT_EQ(paths.rootDir, root());
    EXPECT_EQ(paths.localRootDir, root());
    EXPECT_EQ(paths.programFilesRoot, temp.systemDrive());
    EXPECT_TRUE(emptyFolder(root())); // the setup folder comes with the tree at power-up
    EXPECT_EQ(paths.pcRole, "Sat");
    EXPECT_EQ(paths.modeFileFound, 1);
    EXPECT_EQ(captions, "----------------------");
    EXPECT_TRUE(paths.modeText.empty());
    // True without any remote root: the flag turns false when a wrong file is chosen, so it does
    // not tell whether a remote root is in use.
    EXPECT_TRUE(paths.remotePathValid);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DataRootTest, ARootThatCannotBeCreatedIsAFailure) {
    // A plain file stands where the system drive should be, so no folder can be created below it,
    // whatever rights the test runs with.
    testsupport::TempDataRoot::writeFile(temp.path() / "afile", "x");
    ::setenv("KESTRANE_SYSTEM_DRIVE", (temp.path() / "afile").c_str(), 1);
    // Failure to get a local root is reported by the return value. A refused remote file is not:
    // find() then returns true and clears remotePathValid.
    EXPECT_FALSE(find());
}

TEST_F(DataRootTest, TheOpeningMarkerIsWrittenAtEveryStart) {
    testsupport::TempDataRoot::writeFile(root() / "KestraneSetup" / "Opening Ombrix.txt", "old");
    ASSERT_TRUE(find());
    EXPECT_EQ(platform::readFile(root() / "KestraneSetup" / "Opening Ombrix.txt"), "");
}

TEST_F(DataRootTest, ModeFilePressesTheButtonOfItsExactValue) {
    const struct {
        const char* content;
        std::string modeText;
        std::vector<ModeButton> pressed;
    } cases[] = {
        {"CORVEX\r\n", "CORVEX", {ModeButton::Corvex}},
        {"STUDIOS\r\nignored\r\n", "STUDIOS", {ModeButton::Studios}},
        {"ZEVRA", "ZEVRA", {ModeButton::Zevra}},
        {"corvex\r\n", "corvex", {}},
        {"CORVEX \r\n", "CORVEX ", {}},
        {"", "", {}},
    };
    // Only the first line counts and its line ending is dropped, but a trailing space stays:
    // "CORVEX " is kept in modeText and presses nothing. The paths carry over from case to case,
    // so the last one also shows that an empty file clears the earlier text.
    for (const auto& c : cases) {
        testsupport::TempDataRoot::writeFile(root() / "KestraneSetup" / "Mode.txt", c.content);
        // The view only appends, so without this a case would also see the buttons of the cases
        // before it.
        pressed.clear();
        ASSERT_TRUE(find());
        EXPECT_EQ(paths.modeText, c.modeText) << c.content;
        EXPECT_EQ(pressed, c.pressed) << c.content;
    }
}

TEST_F(DataRootTest, AStoredRemoteRootIsUsedOnASchedulingPc) {
    makeSchedulingPc();
    const fs::path remote = makeRemoteRoot();
    ASSERT_TRUE(
        platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath", {remote.string()}));
    ASSERT_TRUE(find());
    EXPECT_EQ(paths.pcRole, "Sched");
    EXPECT_EQ(paths.rootDir, remote);
    EXPECT_EQ(paths.localRootDir, root());
    // The comparison covers the order too: the layout is switched before the remote root is shown.
    EXPECT_EQ(calls, (std::vector<std::string>{"schedulingLayout", "show " + remote.string()}));
    EXPECT_TRUE(dialogs.shown.empty());
    // The opening marker is the local PC's.
    EXPECT_TRUE(fs::exists(root() / "KestraneSetup" / "Opening Ombrix.txt"));
}

TEST_F(DataRootTest, ABlankStoredRemoteRootKeepsTheRootLocalWithoutAQuestion) {
    makeSchedulingPc();
    // A file holding only spaces counts as an answer already given. Without the file the user
    // would be asked, as the test of the cancelled choice shows.
    ASSERT_TRUE(platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath", {"   "}));
    ASSERT_TRUE(find());
    EXPECT_EQ(paths.rootDir, root());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DataRootTest, AVanishedRemoteRootFallsBackToTheLocalOneWithAWarning) {
    makeSchedulingPc();
    // The stored path names a folder that was never made. The search still succeeds, and only the
    // root falls back: the stored path itself is left alone.
    ASSERT_TRUE(platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath",
                                         {(temp.path() / "gone").string()}));
    ASSERT_TRUE(find());
    EXPECT_EQ(paths.rootDir, root());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "WARNING\n\r\n\rOmbrix is setting up for Tavrin mode.\n\rA path to a remote "
                  "Ombrix application exists but\n\rthe actual application can not be found at "
                  "that path.\n\r\n\rPlease select a new path for Tavrin mode to work "
                  "with!\n\r\n\r"});
    EXPECT_TRUE(fs::exists(root() / "KestraneSetup" / "RemoteSchedPath")); // kept
}

TEST_F(DataRootTest, TheRemoteRootIsTheFolderHoldingTheChosenFilesScheduleFolder) {
    makeSchedulingPc();
    const fs::path remote = makeRemoteRoot();
    // Queued as the answer to the next file dialog; with an empty queue the dialog counts as
    // cancelled.
    dialogs.files.push_back((remote / "KestraneSchdl" / "PCSched.kst").string());
    ASSERT_TRUE(find());
    // The explanation, the file dialog and the message with the resulting path. From
    // ".../Ombrix/KestraneSchdl/PCSched.kst" the search takes ".../Ombrix" as the root.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text.rfind("This button maps this software to a remote PC. \n\r"
                                          "Please browse for and click on a PCSched.kst file in "
                                          "\n\rthe ...\\Ombrix\\KestraneSchdl folder",
                                          0),
              0u);
    EXPECT_EQ(dialogs.shown[1].kind, platform::ScriptedDialogs::Shown::Kind::FileDialog);
    EXPECT_EQ(dialogs.shown[2].text, "Path to Ombrix is: " + remote.string());
    EXPECT_EQ(paths.rootDir, remote);
    EXPECT_TRUE(paths.remotePathValid);
    // The folder is stored, not the chosen file, in the same form that the tests of a stored root
    // write by hand.
    EXPECT_EQ(platform::readTextLines(root() / "KestraneSetup" / "RemoteSchedPath"),
              std::vector<std::string>{remote.string()});
    EXPECT_FALSE(paths.remotePathAsk);
}

TEST_F(DataRootTest, AWrongRemoteFileIsRefusedAndStopsPowerUp) {
    makeSchedulingPc();
    const fs::path remote = makeRemoteRoot();
    testsupport::TempDataRoot::writeFile(remote / "PCSched.kst", "");
    const fs::path wrong[] = {
        remote / "KestraneSchdl" / "pcsched.kst", // the name is compared exactly
        remote / "KestraneSchdl" / "Other.kst",
        remote / "PCSched.kst", // the right name outside a schedule folder
    };
    // A refusal stores nothing, so each pass finds no stored path and asks again. The lists are
    // cleared so that back() can only see entries of the current pass.
    for (const auto& file : wrong) {
        dialogs.shown.clear();
        calls.clear();
        dialogs.files.push_back(file.string());
        // The search itself succeeds even with a refused file, so a caller has to look at
        // remotePathValid as well.
        ASSERT_TRUE(find());
        EXPECT_FALSE(paths.remotePathValid) << file;
        EXPECT_EQ(dialogs.shown.back().text, "You must select a PCSched.kst filename");
        EXPECT_EQ(calls.back(), "hide");
        EXPECT_EQ(paths.rootDir, root());
        EXPECT_FALSE(fs::exists(root() / "KestraneSetup" / "RemoteSchedPath"));
    }
}

TEST_F(DataRootTest, ACancelledChoiceKeepsTheRootLocalAndAsksAgainNextTime) {
    makeSchedulingPc();
    ASSERT_TRUE(find()); // the script has no file: cancelled
    EXPECT_EQ(paths.rootDir, root());
    EXPECT_TRUE(paths.remotePathValid);
    // Explanation and file dialog, with no message about a wrong file: a cancelled choice is not
    // an error. Nothing is remembered, so the second search adds the same two, and `shown` grows
    // to four.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    ASSERT_TRUE(find());
    EXPECT_EQ(dialogs.shown.size(), 4u);
}

TEST_F(DataRootTest, TheRemotePathButtonMakesTheNextSearchAskAgain) {
    makeSchedulingPc();
    const fs::path remote = makeRemoteRoot();
    ASSERT_TRUE(
        platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath", {remote.string()}));
    // The request outranks the stored path, which would otherwise be used without a question. The
    // search clears the flag, so one press asks once.
    paths.remotePathAsk = true;
    ASSERT_TRUE(find());
    EXPECT_EQ(dialogs.shown.size(), 2u); // explanation and the file dialog
    EXPECT_FALSE(paths.remotePathAsk);
}

TEST_F(DataRootTest, ARootSwitchedToWhileRunningIsTakenAsItIsWithoutAQuestion) {
    const fs::path remote = makeRemoteRoot();
    const fs::path other = temp.path() / "other" / "Ombrix";
    fs::create_directories(other / "KestraneSetup");
    const struct {
        const char* pc;
        bool scheduling;
        bool storedRemote; // "RemoteSchedPath" names `remote`
        fs::path switched;
        std::vector<std::string> calls;
    } cases[] = {
        {"air PC, to a remote root", false, false, other, {"show " + other.string()}},
        {"air PC, back to its own", false, true, root(), {}},
        {"scheduling PC, to another root than the stored one",
         true,
         true,
         other,
         {"schedulingLayout", "show " + other.string()}},
        {"scheduling PC, back to its own", true, true, root(), {"schedulingLayout"}},
        {"scheduling PC without a stored root",
         true,
         false,
         other,
         {"schedulingLayout", "show " + other.string()}},
    };
    // Made here because the air PC cases skip makeSchedulingPc, and the second of them stores a
    // remote path in this folder.
    fs::create_directories(root() / "KestraneSetup");
    for (const auto& c : cases) {
        // Takes away what the previous case left. Removing a file that does not exist is no error,
        // so the first pass works too.
        fs::remove(root() / "KestraneSetup" / "Tavrin");
        fs::remove(root() / "KestraneSetup" / "RemoteSchedPath");
        if (c.scheduling)
            makeSchedulingPc();
        if (c.storedRemote) {
            ASSERT_TRUE(platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath",
                                                 {remote.string()}));
        }
        // A fresh object keeps the role and roots of the previous case out of this one. It also
        // empties startDir, which therefore has to be set again before the search.
        paths = StartupPaths{};
        paths.startDir = temp.path() / "programs";
        paths.switchedRoot = c.switched;
        dialogs.shown.clear();
        calls.clear();
        ASSERT_TRUE(find()) << c.pc;
        EXPECT_EQ(paths.rootDir, c.switched) << c.pc;
        EXPECT_EQ(paths.localRootDir, root()) << c.pc;
        // The root is shown only when it differs from the PC's own. Going back to the local root
        // leaves no "show" and no "hide", just the layout call on a scheduling PC.
        EXPECT_EQ(calls, c.calls) << c.pc;
        EXPECT_TRUE(dialogs.shown.empty()) << c.pc;
        // The stored remote root is left for the next ordinary start.
        EXPECT_EQ(fs::exists(root() / "KestraneSetup" / "RemoteSchedPath"), c.storedRemote) << c.pc;
    }
}

TEST_F(DataRootTest, TheFolderTreeHasAllThirtyFoldersUnderTheTreeRoot) {
    ASSERT_TRUE(find());
    EXPECT_EQ(CreateFolderTree(paths), root());
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        // No plain file may turn up. The search ran before the setup folder existed and so wrote
        // no opening marker; another find() after the tree is made would add one and break this
        // check.
        EXPECT_TRUE(entry.is_directory()) << entry.path();
        ++count;
    }
    // The walk is recursive, so nested folders count as well as their parents. Together with the
    // loop below, an extra folder fails the test just as a missing one does.
    EXPECT_EQ(count, 30u);
    for (auto folder : kFolderTree)
        EXPECT_TRUE(fs::is_directory(root() / fs::path(folder)));
    EXPECT_TRUE(fs::is_directory(root() / "Traffic and Billing" / "Rate Cards"));
    EXPECT_TRUE(fs::is_directory(root() / "!!! Import Audio"));
    EXPECT_EQ(kFolderTree.front(), "KestraneLogs");
    EXPECT_EQ(kFolderTree.back(), "Traffic and Billing/Templates");
    // Created again over an existing tree: nothing fails, nothing changes.
    EXPECT_EQ(CreateFolderTree(paths), root());
}

TEST_F(DataRootTest, OnASchedulingPcTheTreeGrowsUnderTheLocalRoot) {
    makeSchedulingPc();
    const fs::path remote = makeRemoteRoot();
    ASSERT_TRUE(
        platform::writeTextLines(root() / "KestraneSetup" / "RemoteSchedPath", {remote.string()}));
    ASSERT_TRUE(find());
    // The tree goes under localRootDir although rootDir now names the remote root, so the other
    // PC's folders are not touched.
    EXPECT_EQ(CreateFolderTree(paths), root());
    EXPECT_TRUE(fs::is_directory(root() / "KestraneLogs"));
    EXPECT_FALSE(fs::exists(remote / "KestraneLogs"));
}

} // namespace

} // namespace dataroottest
