// The fonts check and the decoder check: a fake font library and a decoder check that fails.

#include "main/shell/StartChecks.h"

#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// The system's fonts: everything the screens need but Westminster.
const Texts kAllButWestminster = {"arialn.ttf", "LHANDW.TTF", "l_10646.ttf", "DejaVuSans.ttf"};

// Each test gets its own temporary data root, fake font library and scripted dialogs. The check
// reads all three when it is called, so a test sets up the installed fonts and the folder files
// first.
class FontCheckTest : public ::testing::Test {
protected:
    fs::path root() const { return temp.dataRoot(); }
    void fontFile(const fs::path& folder, const std::string& name) {
        testsupport::TempDataRoot::writeFile(folder / name, "font");
    }
    testsupport::TempDataRoot temp;
    platform::FakeFontLibrary fonts;
    platform::ScriptedDialogs dialogs;
};

TEST_F(FontCheckTest, AllFontsPresentLoadNothing) {
    fonts.files = kAllButWestminster;
    // Blanks around the name and its lower case must not hide an installed font.
    fonts.files.push_back(" westm.ttf ");
    // The file is there to be loaded, so a failed name match would show up in `loaded`.
    fontFile(root() / "Fonts", "WESTM.TTF");
    EXPECT_TRUE(AutoTestAndInstallFonts2(fonts, dialogs, root()).empty());
    EXPECT_TRUE(fonts.loaded.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FontCheckTest, AMissingFontIsLoadedForTheProgramFromTheDataFolderWithoutARestart) {
    fonts.files = kAllButWestminster;
    // Both folders exist: the one inside the data root wins.
    fontFile(root().parent_path() / "Fonts", "OTHER.TTF");
    fontFile(root() / "Fonts", "WESTM.TTF");
    fontFile(root() / "Fonts", "broken.ttf");
    // A file that cannot be loaded neither stops the run nor reaches the operator; `loaded` then
    // holds WESTM.TTF alone, without OTHER.TTF from the outer folder.
    fonts.unreadable = {"broken.ttf"};
    EXPECT_TRUE(AutoTestAndInstallFonts2(fonts, dialogs, root()).empty());
    EXPECT_EQ(fonts.loaded, (std::vector<fs::path>{root() / "Fonts" / "WESTM.TTF"}));
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing to tell: the program has its font";
}

TEST_F(FontCheckTest, AFontTheFolderLacksIsNamedToTheOperator) {
    fonts.files = kAllButWestminster;
    // Only the folder beside the data root gets a file here. It holds no Westminster, so the font
    // is named, but the message about a missing font source stays away.
    fontFile(root().parent_path() / "Fonts", "ARIALN.TTF");
    EXPECT_EQ(AutoTestAndInstallFonts2(fonts, dialogs, root()), Texts{"    Westminster"});
    EXPECT_EQ(dialogs.texts(),
              Texts{"MESSAGE: The following font(s) were not found: \n\r\n\r    Westminster\n\r"});
}

TEST_F(FontCheckTest, NoFontFolderIsReportedAndTheProgramGoesOn) {
    // Four fonts are looked for and one is installed, which leaves three. DejaVuSans.ttf is absent
    // too, yet it is not reported. With no folder made, a second message follows the list.
    fonts.files = {"ARIALN.TTF"};
    EXPECT_EQ(AutoTestAndInstallFonts2(fonts, dialogs, root()).size(), 3u);
    EXPECT_EQ(dialogs.texts(),
              (Texts{"MESSAGE: The following font(s) were not found: \n\r\n\r    Lucida "
                     "Handwriting Italic\n\r    Lucida Sans Unicode\n\r    Westminster\n\r",
                     startCheckTexts::kFontSourceMissing}));
}

bool decoderWorks(std::string*) {
    return true;
}
// Writes through `error` unconditionally, so the caller must pass a string; its text ends the
// logged message.
bool decoderMissing(std::string* error) {
    *error = "library not found";
    return false;
}

TEST(DecoderCheck, AMissingDecoderIsToldWithoutAWaitAndLogged) {
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    // The working decoder goes first on the same log and dialogs, so the single entries counted
    // below come from the failing call.
    EXPECT_TRUE(TestForAndMessageAboutMMMPEG32DLL(log, dialogs, decoderWorks));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(TestForAndMessageAboutMMMPEG32DLL(log, dialogs, decoderMissing));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "X");
    EXPECT_EQ(log.entries[0].code, "mmmpeg32");
    EXPECT_EQ(log.entries[0].message,
              "The MPEG audio decoder could not be started: library not found");
}

} // namespace
