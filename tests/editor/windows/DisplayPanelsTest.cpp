/*
 * Operates the program's window as a user would: menus, help and flash panels, hints, graph
 * styles, level buttons, save format and mass conversion. Each test starts the program through a
 * fixture, finds widgets by object name, sends clicks, keys or mouse moves, and compares the
 * texts, visibility, files and dialogs that result. Scripted dialog choices are set before the
 * click that uses them, and the list of shown dialogs is cleared where an action's own messages
 * are to be counted. Effects that come with a tick or from a worker are read after running the
 * clock.
 */
#include "editor/windows/DisplayPanels.h"
#include "editor/windows/WaveScope.h"

#include "common/Id3Tag.h"
#include "common/WaveFormat.h"
#include "editor/LevelCommands.h"
#include "editor/LevelTools.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Screens.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::Halvex;

// Adds the short forms these tests share to the program fixture.
struct Display : Halvex {
    void menu(const char* name) {
        EXPECT_TRUE(testsupport::chooseMenuItem(*window, name));
        // Delivers the events that the menu choice posted, so the caller can check its effect
        // straight away.
        QApplication::processEvents();
    }
    // The mouse moved onto the middle of `w` through the window.
    void enter(QWidget* w) { testsupport::hoverThrough(w); }
    // The name must belong to an existing label, since the result of find() is used directly.
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    // A second of tone at `amplitude` opened as "tone.wav" in the audio folder.
    void openTone(double amplitude) {
        // The base method is named in full because this one hides it. A failed ASSERT leaves this
        // function alone; the test that called it goes on.
        ASSERT_FALSE(
            Halvex::openTone("tone.wav", {.seconds = 1.0, .amplitude = amplitude}).empty());
    }
};

TEST(DisplayPanels, HelpShowsTheCurrentModesPageAndInstallHelpTheInstallation) {
    Display h;
    auto* help = h.find<QWidget>("helppnl");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    const struct {
        const char* mode; // the Mode menu's item, or null to stay
        const char* title;
    } cases[] = {{nullptr, "Using the Edit-mode"},
                 {"Splice1", "Using the Splice-mode"},
                 {"Mix1", "Using the Mix-mode"},
                 {"Edit1", "Using the Edit-mode"}};
    // The order of the rows counts: the first relies on the program starting in Edit mode, and the
    // last shows that the Edit page returns after other modes.
    for (const auto& c : cases) {
        if (c.mode)
            h.menu(c.mode);
        h.menu("Help1");
        EXPECT_TRUE(help->isVisible()) << c.title;
        EXPECT_EQ(h.text("helptitlelbl").toStdString(), c.title);
        EXPECT_FALSE(h.text("helptextlbl").isEmpty()) << c.title;
        // The same menu item closes the panel again, so each round starts with it hidden.
        h.menu("Help1");
        EXPECT_FALSE(help->isVisible()) << c.title;
    }
    h.menu("InstallHelp1");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(h.text("helptitlelbl").toStdString(), "Installing Halvex-pro");
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-help"));
    testsupport::click(h.find<QPushButton>("helpclosebtn"));
    EXPECT_FALSE(help->isVisible());
}

TEST(DisplayPanels, TheFlashPanelCountsDownThenHidesUnlessPinnedAndAClickHidesIt) {
    Display h;
    auto* flash = h.find<QWidget>("flashpnl");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isVisible());
    // The flash panel is up from the start, and its countdown text is read after a first short run
    // of the clock.
    h.runMs(100);
    EXPECT_EQ(h.text("countdownlbl").toStdString(), "17 seconds");
    const QString firstPage = h.text("flashheadinglbl");
    h.runMs(3000);
    EXPECT_EQ(h.text("countdownlbl").toStdString(), "14 seconds");
    EXPECT_NE(h.text("flashheadinglbl"), firstPage) << "the pages turn every 3 seconds";
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-flash"));
    // By the end of this step 100 + 3000 + 14000 = 17100 ms have passed, just over the 17 seconds
    // of the countdown.
    h.runMs(14000);
    EXPECT_FALSE(flash->isVisible());

    h.menu("ShowFlashscreen1");
    EXPECT_TRUE(flash->isVisible());
    // Opened from the menu, the panel shows no countdown, and the 20 seconds below are longer than
    // the 17 after which it hid before.
    EXPECT_FALSE(h.find<QLabel>("countdownlbl")->isVisible());
    h.runMs(20000);
    EXPECT_TRUE(flash->isVisible()) << "pinned from the menu";
    // The click lands on the text inside the panel, so the labels that cover it must not swallow
    // the click.
    testsupport::click(h.find<QLabel>("flashtextlbl"));
    QApplication::processEvents();
    EXPECT_FALSE(flash->isVisible());
}

TEST(DisplayPanels, HintsGoToTheirLabelAndTheTitleRepeatsTheEditorsHint) {
    Display h;
    h.enter(h.find<QLineEdit>("MaskEdit2"));
    const std::string norm =
        "enter 0 for max level, another number for dB below max level (ie- 10)";
    EXPECT_EQ(h.text("mycommentpnl").toStdString(), norm);
    // The label has the hint at once, but the window title is renewed on a tick, so the clock has
    // to run before the title is read.
    h.runMs(100);
    EXPECT_EQ(h.window->windowTitle().toStdString(), " Halvex-pro  (Edit mode)...   Help: " + norm);
    // The cart box's hint depends on whether it may be changed.
    auto* cart = h.find<QLineEdit>("e1");
    // Disabled before the mouse enters, because the hint is written on entering. A box that takes
    // no input must still explain why.
    cart->setEnabled(false);
    h.enter(cart);
    EXPECT_EQ(h.text("mycommentpnl").toStdString(),
              "You can NOT change the cart number while renaming a file!");
    // The library panel's controls write into its own instruction label.
    h.menu("Library1");
    auto* list = h.find<QWidget>("FileListBox1");
    h.enter(list);
    EXPECT_EQ(h.text("Label28").toStdString(),
              "double click on a line to open the file into the edit window");
    // The editor's own label still holds the cart hint, which shows that the library panel did not
    // write there.
    EXPECT_EQ(h.text("mycommentpnl").toStdString(),
              "You can NOT change the cart number while renaming a file!");
    // A mode change reaches the title on the next tick.
    h.menu("Splice1");
    h.runMs(100);
    // The title combines the current mode with the last editor hint. In Splice mode it begins with
    // two spaces, in Edit mode with one, and the comparison is exact.
    EXPECT_EQ(h.window->windowTitle().toStdString(),
              "  Halvex-pro  (Splice mode)...   Help: You can NOT change the cart number while "
              "renaming a file!");
}

TEST(DisplayPanels, TheGraphMenuDrawsBothWaveViewsInTheChosenStyle) {
    Display h;
    h.openTone(0.5);
    using Style = halvex::WaveScope::Style;
    // Menu names and style names do not match up: "Line1" selects Mirrored, while "Wav1" selects
    // Lines.
    const struct {
        const char* item;
        Style style;
    } cases[] = {{"Bar1", Style::Bars}, {"Line1", Style::Mirrored}, {"Wav1", Style::Lines}};
    auto* main = h.find<halvex::WaveScope>("Oscope1");
    for (const auto& c : cases) {
        h.menu(c.item);
        // One menu choice must reach all four scopes.
        for (const char* scope : {"Oscope1", "Oscope2", "Oscope3", "Oscope4"})
            EXPECT_EQ(h.find<halvex::WaveScope>(scope)->style(), c.style) << c.item << scope;
    }
    // The styles draw differently: spikes leave the half of the view away from each sample
    // dark, mirrored lines fill both halves.
    const auto lit = [&](Style style) {
        main->setStyle(style);
        // grab() paints the widget into a picture on the spot, so the new style is measured
        // without waiting for a screen update. Pixels with green above 200 count as lit.
        const QImage image = main->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGreen(image.pixel(x, y)) > 200 ? 1 : 0;
        return n;
    };
    const int bars = lit(Style::Bars);
    const int mirrored = lit(Style::Mirrored);
    // Rules out a blank picture, which would make the comparison below say little about the bars.
    EXPECT_GT(bars, 0);
    EXPECT_GT(mirrored, bars);
}

TEST(DisplayPanels, TheNormBoxNormalizesOnEnterAndTheFormatLabelShowsThePeak) {
    Display h;
    h.openTone(0.25);
    auto* norm = h.find<QLineEdit>("MaskEdit2");
    // Text that is no number has to be answered with a message when Return is pressed.
    testsupport::typeInto(norm, "x");
    testsupport::typeKey(norm, Qt::Key_Return);
    ASSERT_FALSE(h.dialogs.shown.empty());
    EXPECT_EQ(h.dialogs.shown.back().text, halvex::LevelCommands::kNotANumber);

    // Emptied so that the count of 1 below covers the label's message alone and not the refusal
    // before it.
    h.dialogs.shown.clear();
    testsupport::click(h.find<QLabel>("Label29"));
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    // The tone has a quarter of full scale, so the message should begin with a number near 32767 /
    // 4 = 8191.
    EXPECT_NEAR(std::stoi(h.dialogs.shown[0].text), 32767 / 4, 40);

    testsupport::typeInto(norm, "0");
    testsupport::typeKey(norm, Qt::Key_Return);
    auto& editor = h.program->editor();
    // The level tool runs on a worker and replaces the open file, so the test waits until the tool
    // is done and a file is loaded before asking for the peak again.
    ASSERT_TRUE(h.runUntil([&] { return !editor.levelToolBusy() && editor.isLoaded(); }));
    h.dialogs.shown.clear();
    testsupport::click(h.find<QLabel>("Label29"));
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    // 0 in the box means full scale, so the peak has gone from about 8191 to about 32767.
    EXPECT_NEAR(std::stoi(h.dialogs.shown[0].text), 32767, 40);
}

// "Normal" beside "Trim" takes the file to full scale whatever the norm box holds and leaves
// the box as typed; "Normal" of the Filename Data panel takes it to the box's level, refusing a
// box that holds no number. Both take input only while a file is open.
TEST(DisplayPanels, TheEditorsNormalGoesToFullScaleAndTheFilenameDataNormalToTheBox) {
    Display h;
    auto* full = h.find<QPushButton>("Button16");
    auto* toBox = h.find<QPushButton>("Button8");
    auto* norm = h.find<QLineEdit>("MaskEdit2");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(toBox, nullptr);
    ASSERT_NE(norm, nullptr);
    EXPECT_EQ(full->text(), "Normal");
    EXPECT_EQ(toBox->text(), "Normal");
    // Both buttons read "Normal", so the panel that holds them is what tells them apart.
    EXPECT_TRUE(h.find<QWidget>("editpnl2")->isAncestorOf(toBox));
    EXPECT_TRUE(h.find<QWidget>("editpnl2")->isAncestorOf(norm));
    EXPECT_FALSE(full->isEnabled());
    EXPECT_FALSE(toBox->isEnabled());
    // No file is open yet and both buttons are disabled, but they must give their hint all the
    // same.
    for (QWidget* button : {static_cast<QWidget*>(full), static_cast<QWidget*>(toBox)}) {
        // Both buttons give the same hint, so without clearing, the text left by the first would
        // pass for that of the second.
        h.find<QLabel>("mycommentpnl")->clear();
        h.enter(button);
        EXPECT_EQ(h.text("mycommentpnl").toStdString(),
                  "click to automatically Normalize the audio level on the file")
            << button->objectName().toStdString();
    }

    h.openTone(0.25);
    const fs::path file = h.root.path() / "audio" / "tone.wav";
    auto& editor = h.program->editor();
    // The rows work on one file in turn, each starting from the level the row before left. The
    // refused row therefore expects the 32767 of the first, and "Button16" with "6" has to bring
    // 14640 back up. Of the levels set from the box, 14640 is about 7 dB below 32767 and 2930
    // about 21 dB below, one more than the number typed.
    const struct {
        const char* button;
        const char* box;
        int peak;            // of the file afterwards
        const char* refusal; // the message, or null when the file is normalized
    } cases[] = {
        {"Button16", "x", 32767, nullptr},
        {"Button8", "x", 32767, halvex::LevelCommands::kNotANumber},
        {"Button8", "6", 14640, nullptr},
        {"Button16", "6", 32767, nullptr},
        {"Button8", "20", 2930, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.button) + " with \"" + c.box + "\"";
        // Disabled before a file was open, the buttons must now take clicks.
        ASSERT_TRUE(h.find<QPushButton>(c.button)->isEnabled()) << what;
        testsupport::typeInto(norm, c.box);
        h.dialogs.shown.clear();
        testsupport::click(h.find<QPushButton>(c.button));
        // The peak is read from the file on disk, which the worker replaces, so the job has to be
        // over first. After a refusal there is no job to wait for.
        ASSERT_TRUE(h.runUntil([&] { return !editor.levelToolBusy() && editor.isLoaded(); }))
            << what;
        if (c.refusal) {
            ASSERT_EQ(h.dialogs.shown.size(), 1u) << what;
            EXPECT_EQ(h.dialogs.shown[0].text, c.refusal) << what;
        } else {
            EXPECT_TRUE(h.dialogs.shown.empty()) << what;
        }
        // The margin is one percent plus 40, so it shrinks with the level: 367 at 32767, but 69 at
        // 2930.
        EXPECT_NEAR(halvex::peakLevel(file), c.peak, c.peak / 100 + 40) << what;
        EXPECT_EQ(norm->text().toStdString(), c.box) << what << ": the box keeps its text";
    }
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-normal-buttons"));
}

// The format label names the chosen save format; its hint names the details of the format a
// save uses at the moment the mouse enters it, also after "Selection" made the mix folders' PCM
// format the save format.
TEST(DisplayPanels, TheFormatLabelsHintNamesTheSaveFormatsDetails) {
    Display h;
    auto* format = h.find<QLabel>("extlbl");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->text(), "MPEG Layer-3");
    h.enter(format);
    EXPECT_EQ(h.text("mycommentpnl").toStdString(),
              "displays the ACM save audio format. Click to change the ACM format. (128 kBit/s, "
              "44.100 kHz, Stereo)");
    h.runMs(100);
    EXPECT_NE(h.window->windowTitle().toStdString().find("Help: displays the ACM save audio "
                                                         "format."),
              std::string::npos)
        << h.window->windowTitle().toStdString();

    // This click makes 44100 Hz 16-bit stereo PCM the save format while the label keeps the MPEG
    // name, so from here on the label's text and its hint describe different formats.
    testsupport::click(h.find<QLabel>("Label45"));
    ASSERT_EQ(h.program->editor().cartSave().format(), common::pcmFormat(44100, 16, 2));
    EXPECT_EQ(format->text(), "MPEG Layer-3") << "the label names the chosen format";
    // The mouse enters again because the hint is made on entering; the text from the first visit
    // would still give the MPEG details.
    h.enter(format);
    EXPECT_EQ(h.text("mycommentpnl").toStdString(),
              "displays the ACM save audio format. Click to change the ACM format. (44.100 kHz, "
              "16 Bit, Stereo)");
}

// The mass-conversion panel: a double click on a file of either list shows its coded-name
// data and its tag; "Select Format" chooses the save format and refreshes the format line.
TEST(DisplayPanels, MassConvertShowsAFilesDataOnDoubleClickAndSelectsTheFormat) {
    Display h;
    const fs::path source = h.root.path() / "library";
    const testsupport::ToneSpec tone{0.5, 22050, 1, 16, 440.0, 0.3};
    testsupport::writeToneWav(source / "a.wav", tone);
    // The file name itself carries data, in fields joined by plus signs; "a.wav" has none, so each
    // list entry exercises one side of the check.
    const fs::path coded = source / "1234+Song+Artist+05.0.mp3";
    testsupport::writeBytes(coded, testsupport::encodeMp3(tone));
    common::ID3TagRecord tag;
    tag.title = "Tagged Song";
    tag.artist = "Band";
    tag.album = "Album";
    tag.year = "1999";
    // An ID3v1 tag sits at the very end of a file, so the audio is written first and the tag after
    // it.
    ASSERT_TRUE(common::BlockWriteID3Tag(coded, tag));

    h.menu("MassConvert1");
    auto* panel = h.find<QWidget>("massencodepnl");
    ASSERT_NE(panel, nullptr);
    // One file is picked, but the list then holds both files of its folder, hence the count of 2.
    h.dialogs.files = {(source / "a.wav").string()};
    testsupport::click(panel->findChild<QPushButton*>("selectdirbtn"));
    auto* sources = panel->findChild<QListWidget*>("massencodelistbox");
    ASSERT_EQ(sources->count(), 2);
    // A double click gives two messages, first on the file name and then on the tag. Each has its
    // own wording when the data is absent, so both files produce two.
    const struct {
        const char* file;
        std::vector<std::string> starts; // the messages, each by its beginning
    } cases[] = {
        {"a.wav",
         {"MESSAGE: \n\r\n\r This file does not have Filename data!",
          "MESSAGE: \n\r\n\r This file does not have an ID3V1 tag!"}},
        {"1234+Song+Artist+05.0.mp3",
         {"Filename Data\n\r\n\rSong+Artist",
          "ID3V1 Tag Data\n\r\n\rCD title:    Album\n\rCD artist:   Band\n\rTrack title: "
          "Tagged Song\n\r"}},
    };
    for (const auto& c : cases) {
        const auto found = sources->findItems(c.file, Qt::MatchExactly);
        // An ASSERT, as the line below uses the first match without looking.
        ASSERT_EQ(found.size(), 1) << c.file;
        h.dialogs.shown.clear();
        testsupport::clickLine(sources, sources->row(found[0]), true);
        ASSERT_EQ(h.dialogs.shown.size(), c.starts.size()) << c.file;
        // Compares beginnings alone, so text after the listed part may vary.
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(h.dialogs.shown[i].text.rfind(c.starts[i], 0), 0u)
                << c.file << ": " << h.dialogs.shown[i].text;
    }

    // "Select Format": the chosen MPEG layer 2 format is the save format and the line shows it.
    const auto& table = common::formatTable();
    const auto layer2 = common::mpegLayer2Format(48000, 192, 2);
    // The scripted pick is a position in the format table. It is looked up from the format, so the
    // test does not depend on where in the table that entry stands.
    h.dialogs.picks = {
        static_cast<std::size_t>(std::find(table.begin(), table.end(), layer2) - table.begin())};
    h.dialogs.answers = {true, true};
    testsupport::click(panel->findChild<QPushButton*>("selectformatbtn"));
    EXPECT_EQ(h.program->editor().cartSave().format(), layer2);
    const auto line = panel->findChild<QLabel*>("Label23")->text().toStdString();
    EXPECT_EQ(line, h.program->massConversion().formatLine());
    // The comparison above would also hold if the label and formatLine() were out of date
    // together, so the 48 of 48000 Hz is looked for in the text itself.
    EXPECT_NE(line.find("48"), std::string::npos) << line;

    // The mouse over its comment line empties it.
    auto* comment = panel->findChild<QLabel*>("convertcommentpnl");
    // Filled first, so that an empty label afterwards can be put down to the mouse entering it.
    comment->setText("an old hint");
    h.enter(comment);
    EXPECT_TRUE(comment->text().isEmpty());
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mass-convert-format"));
}

} // namespace
