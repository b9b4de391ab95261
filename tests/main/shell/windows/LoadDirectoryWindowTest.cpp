// "Load Directory" on the setup screen and the option menu's load-directory button, clicked as
// the operator clicks them: through the main window's hit-testing. The label asks first; Yes
// loads the library folder again, so a cart copied into the folder behind the program's back is
// found, and the reload is told and logged. The option menu's button rescans at once.

#include "tests/main/shell/windows/MainWindowFrame.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Frame = testsupport::MainWindowFrame;
using testsupport::click;

class LoadDirectoryWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

bool shown(Frame& f, const char* name) {
    QWidget* w = f.find(name);
    return w && w->isVisibleTo(f.window.get());
}

int lastShownCount(const platform::ScriptedDialogs& d, platform::ScriptedDialogs::Shown::Kind kind,
                   const std::string& text) {
    int n = 0;
    for (const auto& s : d.shown)
        n += s.kind == kind && s.text.find(text) != std::string::npos;
    return n;
}

// A cart copied into the library folder by hand under cart number `cart`.
void copyCart(Frame& f, const std::string& cart) {
    const fs::path library = f.temp.dataRoot() / "Library";
    fs::path first;
    for (const auto& e : fs::directory_iterator(library))
        if (e.path().filename().string().rfind("0101+", 0) == 0)
            first = e.path();
    ASSERT_FALSE(first.empty());
    fs::copy_file(first, library / (cart + "+" + first.filename().string().substr(5)));
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LoadDirectoryWindowTest, LoadDirectoryAsksThenReloadsTheLibraryFolder) {
    using Kind = platform::ScriptedDialogs::Shown::Kind;
    Frame f(QSize(1024, 768), false);
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    if (shown(f, "pnlHelp"))
        click(f.find("lblHelp"));
    click(f.find("Label297"));
    ASSERT_TRUE(shown(f, "MAINMENUPNL"));
    click(f.find("setuppnlbtn"));
    ASSERT_TRUE(shown(f, "pnlOptions"));
    ASSERT_TRUE(shown(f, "Label792"));
    EXPECT_EQ(f.text("Label792"), "Load Directory");

    // A fourth cart put into the library folder by hand: the directory does not know it yet.
    copyCart(f, "0199");
    auto known = [&] {
        return f.program->checker->FindDirectoryEntry("0199") <=
               f.program->station->state.Directory.DirectoryCount;
    };
    ASSERT_FALSE(known());

    // No: nothing is loaded.
    f.dialogs.answers = {false};
    click(f.find("Label792"));
    EXPECT_EQ(
        lastShownCount(f.dialogs, Kind::Question, "Would you like to re-Load the Audio Directory?"),
        1);
    EXPECT_FALSE(known());

    // Yes: the folder is loaded again, said in a message and logged.
    f.dialogs.answers = {true};
    click(f.find("Label792"));
    EXPECT_TRUE(known());
    EXPECT_EQ(
        lastShownCount(f.dialogs, Kind::Message, "MESSAGE:  4 audio files loaded to Directory"), 1);
    const std::string log = fileText(f.temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst");
    EXPECT_NE(log.find("Setup Load Directory Button clicked: "), std::string::npos);
    EXPECT_NE(log.find("Start = 3, End = 4"), std::string::npos);
    f.saveScreen("setup-screen-load-directory");

    // While the record options cover the folder page, the label is hidden with the page.
    click(f.find("pnlRecordingOptions"));
    EXPECT_FALSE(shown(f, "Label792"));
}

TEST_F(LoadDirectoryWindowTest, TheOptionMenusLoadDirectoryRescansTheLibraryFolder) {
    Frame f(QSize(1024, 768), false);
    f.startUp();
    testsupport::showAtScreenSize(*f.window);
    if (shown(f, "pnlHelp"))
        click(f.find("lblHelp"));
    copyCart(f, "0198");
    auto known = [&] {
        return f.program->checker->FindDirectoryEntry("0198") <=
               f.program->station->state.Directory.DirectoryCount;
    };
    ASSERT_FALSE(known());

    click(f.find("pnlStackButton"));
    ASSERT_TRUE(shown(f, "pnlOptionsSelect"));
    QWidget* button = f.find("pnlOptionsSelect")->findChild<QWidget*>("pnlOptionsLoadDirectory");
    ASSERT_NE(button, nullptr);
    // The first scan left no hourglass behind, nor does the rescan once its directory is built
    // (the import would wait for ever); the hidden load-time label tells how long it took.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto* loadTime = f.window->findChild<QLabel*>("Label608");
    ASSERT_NE(loadTime, nullptr);
    EXPECT_FALSE(loadTime->isVisible());
    loadTime->clear();
    click(button);
    ASSERT_TRUE(f.runUntil([&] { return !f.program->scan->directoryLoadRunning(); }, 60000));
    EXPECT_TRUE(known());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(loadTime->text().endsWith(" tenths")) << loadTime->text().toStdString();
}

} // namespace
