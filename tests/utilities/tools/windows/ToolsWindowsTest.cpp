// The station PC tools as the program builds them (ToolsProgram with the start window and its
// five tool windows) on the simulated clock: the tone on the file output, two fake sound cards
// behind the system's virtual devices, and COM3 on a pseudo-terminal.

#include "utilities/tools/windows/ToolsStartWindow.h"

#include "common/windows/PcInfoWindow.h"
#include "common/windows/ScaledWindow.h"
#include "platform/FontLibrary.h"
#include "platform/SimulatedClock.h"
#include "platform/widgets/AudioDisplays.h"
#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>

using namespace kestrane::tools;
using platform::audio::FakeSoundMixer;
using platform::audio::MixerSide;
using testsupport::click;
using testsupport::findNamed;
using testsupport::typeKey;

namespace {

class ToolsWindowsTest : public ::testing::Test {
protected:
    // On the test platform's screen, or on one of `screen`'s size.
    explicit ToolsWindowsTest(QSize screen = {})
        : app_(screen), clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10)),
          audio(platform::audio::createNullAudioSystem(
              {&clock, &clock, true}, toneFile(),
              {{"default", "pulse", "HDA Intel: ALC887 Analog (hw:0,0)",
                "USB Audio CODEC: USB Audio (hw:1,0)"},
               {},
               {}})),
          registry(temp.path() / "registry.ini") {
        // Card 0 with a master, a "Wave" line, a "CD" line without volume and a capture side;
        // card 1 (a USB codec) with "Wave" and "Mic".
        mixer.cardList = {
            {0,
             "HDA Intel",
             {{"Master", true, true},
              {"Wave", true, true},
              {"CD", false, true},
              {"Capture", false, false, true, true}}},
            {1, "USB Audio CODEC", {{"Wave", true, true}, {"Mic", false, false, true, true}}}};
        mixer.lines[{0, "Wave", MixerSide::Playback}] = {40000, 40000, 1};
        registry.setSerialPortDevice(3, unit.device());
        registry.setSerialPortDevice(5, temp.path() / "no-such-port");
        program = std::make_unique<ToolsProgram>(
            ToolsProgram::Services{clock, clock, dialogs, *audio, mixer, launcher, registry, facts,
                                   log, temp.path() / "cwd", temp.path() / "drive"});
        window = std::make_unique<ToolsStartWindow>(*program, dialogs, clock);
        window->show();
        program->open();
    }

    std::filesystem::path toneFile() const { return temp.path() / "tone.wav"; }
    QWidget& tool(Tool t) { return *window->toolWindow(t); }
    template <class W = QWidget> W* in(Tool t, const char* name) {
        return findNamed<W>(tool(t), name);
    }
    int visibleTools() {
        int n = 0;
        for (int i = 0; i < kToolCount; ++i)
            n += tool(static_cast<Tool>(i)).isVisible();
        return n;
    }
    void press(const char* startButton) { click(findNamed<QPushButton>(*window, startButton)); }
    // The sound mixers window's menu item with the caption `text` chosen with the mouse.
    void chooseSoundMenu(const char* text) {
        QWidget& sound = tool(Tool::Sound);
        for (QAction* a : sound.findChildren<QAction*>())
            if (a->text() == text) {
                testsupport::chooseMenuAction(sound, sound.findChild<QMenuBar*>(), a);
                return;
            }
        ADD_FAILURE() << text;
    }
    void reply(std::string_view bytes) {
        unit.send(bytes);
        clock.advance(platform::SerialPort::kPollMs * 2);
    }
    std::string label(Tool t, const char* name) {
        return in<QLabel>(t, name)->text().toStdString();
    }

    testsupport::OwnApplication app_;
    testsupport::TempDataRoot temp;
    testsupport::PseudoTerminal unit;
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    FakeSoundMixer mixer;
    platform::Registry registry;
    platform::ScriptedDialogs dialogs;
    platform::RecordingProcessStarter launcher;
    common::FakePcFacts facts;
    std::ostringstream log;
    std::unique_ptr<ToolsProgram> program;
    std::unique_ptr<ToolsStartWindow> window;
};

} // namespace

TEST_F(ToolsWindowsTest, StartWindowIsShapedAt25And25AndShowsAtMostOneToolWindow) {
    EXPECT_EQ(window->pos(), QPoint(25, 25));
    EXPECT_EQ(window->size(), QSize(180, 400));
    const QRegion shape = window->mask();
    EXPECT_TRUE(shape.contains(QPoint(90, 200)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the corner lies outside the picture";
    EXPECT_EQ(visibleTools(), 0);

    // Each click: the button, then the one tool window that shows (none: -1).
    const std::vector<std::pair<const char*, int>> clicks{
        {"button1", 0}, {"button3", 2}, {"button3", -1}, {"button5", 4},
        {"button2", 1}, {"button4", 3}, {"button1", 0},  {"button1", -1}};
    for (const auto& [button, shown] : clicks) {
        press(button);
        EXPECT_EQ(visibleTools(), shown < 0 ? 0 : 1) << button;
        if (shown >= 0) {
            EXPECT_TRUE(tool(static_cast<Tool>(shown)).isVisible()) << button;
        }
    }

    // "PC Info" is the shared PC information window with the PC's report.
    press("button1");
    ASSERT_EQ(tool(Tool::PcInfo).objectName(), "Tpcinfoform");
    click(in<QPushButton>(Tool::PcInfo, "Button1"));
    EXPECT_EQ(in<QListWidget>(Tool::PcInfo, "ListBox1")->count(),
              static_cast<int>(common::GetComputerAssets(facts).size()));
    // "PC Setup": "Windows Explorer" opens the system drive's folder with xdg-open.
    press("button2");
    click(in<QPushButton>(Tool::PcSetup, "Button1"));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "xdg-open");
    EXPECT_EQ(launcher.starts[0].arguments,
              std::vector<std::string>{(temp.path() / "drive").string()});

    // A tool window closed by its own close button opens again with one click.
    tool(Tool::PcSetup).close();
    EXPECT_EQ(visibleTools(), 0);
    press("button2");
    EXPECT_TRUE(tool(Tool::PcSetup).isVisible());
    press("button1");

    EXPECT_TRUE(testsupport::saveScreen(*window, "velmora-tools-start"));

    // The close picture ends the program.
    bool ended = false;
    QObject::connect(window.get(), &ToolsStartWindow::closeRequested, [&ended] { ended = true; });
    click(findNamed<QToolButton>(*window, "Image1"));
    EXPECT_TRUE(ended);
}

// With no file manager to start (none installed, or no desktop), "Windows Explorer" tells the
// engineer on the screen, not only in the log.
// With no window manager each tool window opens beside the start window, whose buttons (the
// way to every tool and to the end) stay in reach; Escape puts a tool window away as its close
// box would, and the start window's button opens it again.
TEST_F(ToolsWindowsTest, ToolWindowsOpenBesideTheStartWindowAndCloseByEscape) {
    const char* buttons[kToolCount] = {"button1", "button2", "button3", "button4", "button5"};
    for (int i = 0; i < kToolCount; ++i) {
        const auto t = static_cast<Tool>(i);
        SCOPED_TRACE(buttons[i]);
        press(buttons[i]);
        ASSERT_TRUE(tool(t).isVisible());
        EXPECT_GE(tool(t).x(), window->x() + window->width());
        for (const char* name : buttons)
            EXPECT_EQ(testsupport::namesOfWindowsOver(findNamed<QWidget>(*window, name)), "")
                << name;
        EXPECT_EQ(testsupport::namesOfWindowsOver(findNamed<QWidget>(*window, "Image1")), "");
        testsupport::keyThrough(&tool(t), Qt::Key_Escape);
        EXPECT_FALSE(tool(t).isVisible());
        press(buttons[i]);
        EXPECT_TRUE(tool(t).isVisible()) << "the switch knows it was closed";
        press(buttons[i]);
        EXPECT_FALSE(tool(t).isVisible());
    }
}

TEST_F(ToolsWindowsTest, PcSetupSaysOnScreenWhenNoFileManagerStarts) {
    launcher.succeed = false;
    testsupport::click(findNamed<QPushButton>(*window, "button2"));
    ASSERT_TRUE(tool(Tool::PcSetup).isVisible());
    testsupport::click(in<QPushButton>(Tool::PcSetup, "Button1"));
    ASSERT_EQ(launcher.starts.size(), 1u);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::Message);
    EXPECT_EQ(dialogs.shown.back().text, std::string(kestrane::tools::PcSetup::kNoFileManager) +
                                             (temp.path() / "drive").string() + ".");
    EXPECT_NE(log.str().find("the file manager could not be started"), std::string::npos);
}

TEST_F(ToolsWindowsTest, SigGenTwiceHidesTheGeneratorWhileTheTonePlaysOn) {
    press("button4");
    click(in<QPushButton>(Tool::SigGen, "Button1")); // "Start": the box's 1000 Hz sine
    clock.advance(600);
    ASSERT_TRUE(program->signalGenerator().playing());
    press("button4");
    EXPECT_FALSE(tool(Tool::SigGen).isVisible());
    EXPECT_EQ(visibleTools(), 0);
    clock.advance(1000);
    EXPECT_TRUE(program->signalGenerator().playing());
    // Its own close stops the tone.
    press("button4");
    tool(Tool::SigGen).close();
    EXPECT_FALSE(program->signalGenerator().playing());
    const auto w = testsupport::readWav(toneFile());
    ASSERT_TRUE(w.ok);
    EXPECT_NEAR(w.toneFrequency(0.9, 1.0), 1000.0, 5.0) << "still playing after the hide";
}

// The spectrum at the top of the generator window follows the tone as the wave-out plays it:
// the 1 kHz sine peaks in the bar of 1 kHz. Hidden, the display neither listens nor refreshes.
TEST_F(ToolsWindowsTest, SigGenSpectrumShowsTheTonePeakAtItsFrequencyWhileShown) {
    auto* spectrum = in<platform::SpectrumDisplay>(Tool::SigGen, "MMSpectrum1");
    ASSERT_NE(spectrum, nullptr);
    EXPECT_FALSE(spectrum->following());
    press("button4");
    EXPECT_TRUE(spectrum->following());
    EXPECT_EQ(spectrum->settings().fftLength, 256);
    EXPECT_TRUE(spectrum->settings().logarithmic);
    click(in<QPushButton>(Tool::SigGen, "Button1")); // "Start": the box's 1000 Hz sine
    clock.advance(1500);
    ASSERT_TRUE(program->signalGenerator().playing());
    const auto& bars = spectrum->bars().bars();
    const auto loudest = std::max_element(bars.begin(), bars.end());
    const int bar = static_cast<int>(loudest - bars.begin());
    EXPECT_NEAR(spectrum->barHz(bar), 1000.0, 44100.0 / 256 / 2) << "bar " << bar;
    EXPECT_GT(*loudest, 0.9f) << "a full-scale tone reaches the top";
    EXPECT_LT(bars[static_cast<std::size_t>(bar) * 4], *loudest - 0.3f) << "4 kHz lies far below";
    EXPECT_TRUE(testsupport::saveScreen(tool(Tool::SigGen), "Tsiggenform-spectrum"));

    press("button4"); // hidden: the tone plays on, the display stops looking
    EXPECT_FALSE(spectrum->following());
    EXPECT_FALSE(program->signalGenerator().displayTap().listened());
    EXPECT_TRUE(program->signalGenerator().playing());
}

TEST_F(ToolsWindowsTest, SquareStartsAfterHalfASecondSliderRestartsOnceAndABadNumberNothing) {
    press("button4");
    const auto t0 = clock.monotonicMs();
    click(in<QToolButton>(Tool::SigGen, "SpeedButton2")); // "Square"
    clock.advance(499);
    EXPECT_FALSE(program->signalGenerator().playing());
    clock.advance(1);
    ASSERT_TRUE(program->signalGenerator().playing()) << "500 ms after the press";
    EXPECT_EQ(clock.monotonicMs() - t0, 500);
    clock.advance(500);

    // Three slider drags, 200 ms apart: one restart (the tone stops for its 500 ms wait), on the
    // first 100 ms tick more than 500 ms after the last move. The last leaves it near a quarter.
    auto* slider = in<QSlider>(Tool::SigGen, "TrackBar1");
    std::int64_t lastMove = 0;
    int volume = 0;
    for (int position : {12000, 8000, 4096}) {
        volume = testsupport::slideThrough(slider, position);
        EXPECT_NEAR(volume, position, kUnityVolume / 50);
        lastMove = clock.monotonicMs();
        clock.advance(200);
    }
    std::vector<std::int64_t> stops;
    bool was = program->signalGenerator().playing();
    for (int ms = 0; ms < 3000; ms += 10) {
        clock.advance(10);
        const bool now = program->signalGenerator().playing();
        if (was && !now)
            stops.push_back(clock.monotonicMs());
        was = now;
    }
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_GT(stops[0] - lastMove, SignalGenerator::kSliderSettleMs);
    EXPECT_LE(stops[0] - lastMove, SignalGenerator::kSliderSettleMs + SignalGenerator::kTickMs);
    EXPECT_TRUE(program->signalGenerator().playing());
    EXPECT_EQ(program->signalGenerator().volume(), volume);

    // "12a" and Enter: the error box, and the tone plays on unbroken.
    auto* box = in<QLineEdit>(Tool::SigGen, "freqbox");
    testsupport::typeInto(box, "12a");
    typeKey(box, Qt::Key_Return);
    EXPECT_TRUE(dialogs.sawText("'12a' is not a valid integer value"));
    for (int ms = 0; ms < 1000; ms += 10) {
        clock.advance(10);
        ASSERT_TRUE(program->signalGenerator().playing()) << "no restart";
    }
    click(in<QPushButton>(Tool::SigGen, "Button2")); // "Stop"
    EXPECT_FALSE(program->signalGenerator().playing());
    // A 1000 Hz square at unity, then after the restart at the slider's share of unity.
    const auto w = testsupport::readWav(toneFile());
    ASSERT_TRUE(w.ok);
    const long long third = w.sampleRate * 3 / 10;
    EXPECT_NEAR(w.toneFrequency(0.0, 0.3), 1000.0, 5.0);
    EXPECT_NEAR(w.peak(0, third), 1.0f, 0.01f);
    EXPECT_NEAR(w.peak(w.frames() - third, w.frames()), static_cast<float>(volume) / kUnityVolume,
                0.01f);
}

TEST_F(ToolsWindowsTest, MixersShowTheReportAndWriteTheCardOfTheChosenDevice) {
    press("button3");
    auto* report = in<QListWidget>(Tool::Sound, "ListBox1");
    const auto& lines = program->soundMixers().report();
    ASSERT_EQ(report->count(), static_cast<int>(lines.size()));
    for (int i = 0; i < report->count(); ++i)
        EXPECT_EQ(report->item(i)->text().toStdString(), lines[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(
        report
            ->findItems("          CD                  , Volume= n.a., Not muted", Qt::MatchExactly)
            .size() == 1);

    // The device list starts with the system's virtual devices; the USB codec is device 3.
    auto* cards = in<QComboBox>(Tool::Sound, "ComboBox3");
    ASSERT_EQ(cards->count(), 4);
    testsupport::chooseInCombo(cards, 3);
    testsupport::chooseInCombo(in<QComboBox>(Tool::Sound, "ComboBox2"), 1); // "Wave"
    auto* slider = in<QSlider>(Tool::Sound, "TrackBar");
    EXPECT_EQ(slider->value(), 0) << "65535 - its full volume";
    mixer.lineWrites.clear();
    const int position = testsupport::slideThrough(slider, 5535);
    EXPECT_NEAR(position, 5535, 65535 / 50);
    ASSERT_FALSE(mixer.lineWrites.empty());
    const int level = 65535 - position;
    for (const auto& write : mixer.lineWrites)
        EXPECT_EQ(write.control, "Wave") << "the chosen line only";
    EXPECT_EQ(mixer.lineWrites.back(),
              (FakeSoundMixer::LineWrite{1, "Wave", MixerSide::Playback, level, level, -1}));

    // The first card's "CD" line has no volume control.
    testsupport::chooseInCombo(cards, 2);
    testsupport::chooseInCombo(in<QComboBox>(Tool::Sound, "ComboBox2"), 2);
    EXPECT_TRUE(slider->isHidden());
    EXPECT_TRUE(in<QLabel>(Tool::Sound, "novolumelbl")->isVisible()) << "Cannot set volume";

    // The advanced data twice: a second copy below the first.
    chooseSoundMenu("Get Advanced Sound Card Data");
    auto* advanced = in<QListWidget>(Tool::Sound, "ListBox2");
    const int once = advanced->count();
    ASSERT_GT(once, 0);
    EXPECT_TRUE(in<QWidget>(Tool::Sound, "advancedpnl")->isVisible());
    chooseSoundMenu("Get Advanced Sound Card Data");
    ASSERT_EQ(advanced->count(), 2 * once);
    for (int i = 0; i < once; ++i)
        EXPECT_EQ(advanced->item(i)->text(), advanced->item(once + i)->text());
    EXPECT_TRUE(testsupport::saveScreen(tool(Tool::Sound), "velmora-tools-mixers-advanced"));
    // A click on the panel beside its list, in its margin, hides it.
    auto* advancedPanel = in<QWidget>(Tool::Sound, "advancedpnl");
    const QPoint besideTheList(3, advancedPanel->height() / 2);
    ASSERT_EQ(testsupport::widgetHitAt(advancedPanel, besideTheList), advancedPanel);
    testsupport::clickAt(advancedPanel, besideTheList);
    EXPECT_FALSE(advancedPanel->isVisible());

    // The reset, answered Yes, at the slider's level: the destinations and "Wave" lines only.
    testsupport::chooseInCombo(cards, 3);
    testsupport::chooseInCombo(in<QComboBox>(Tool::Sound, "ComboBox2"), 1);
    mixer.lineWrites.clear();
    dialogs.answers = {true};
    chooseSoundMenu("Set all Wave Channels to Default settings");
    for (const auto& w : mixer.lineWrites)
        EXPECT_TRUE(w.control == "Master" || w.control == "Capture" || w.control == "Wave")
            << w.control;
    EXPECT_FALSE(mixer.lineWrites.empty());
    EXPECT_TRUE(testsupport::saveScreen(tool(Tool::Sound), "velmora-tools-mixers"));
}

TEST_F(ToolsWindowsTest, TerminalSendsTheCommandAloneAndShowsTheReplyWithItsTime) {
    press("button5");
    click(in<QToolButton>(Tool::Com, "com3btn"));
    clock.advance(1000);
    EXPECT_EQ(label(Tool::Com, "openpnl"), "No Port Conflict");

    auto* single = in<QLineEdit>(Tool::Com, "singlecommandbox");
    testsupport::typeInto(single, "!ID! \\ 28");
    typeKey(single, Qt::Key_Return);
    EXPECT_EQ(unit.take(), "!ID!");
    EXPECT_EQ(label(Tool::Com, "commandpnl"), "Command sent- !ID!");
    EXPECT_EQ(label(Tool::Com, "returnpnl"), "Expecting Raturn of 28 characters");
    clock.advance(40);
    reply("VELMORA CORVEX UNIT");
    EXPECT_EQ(label(Tool::Com, "returnpnl"), "Expecting Raturn of 28 characters")
        << "19 of 28 characters";
    reply(" V2.01 OK");
    EXPECT_EQ(label(Tool::Com, "returnpnl"), "VELMORA CORVEX UNIT V2.01 OK");
    EXPECT_EQ(label(Tool::Com, "Label11"), "70 millisecs");
    EXPECT_TRUE(in<QPlainTextEdit>(Tool::Com, "AdTerminal1")
                    ->toPlainText()
                    .contains("VELMORA CORVEX UNIT V2.01 OK"));
    EXPECT_TRUE(testsupport::saveScreen(tool(Tool::Com), "velmora-tools-terminal"));

    // A later line without "\" still waits for 28; a reply of 300 shows its first 255.
    testsupport::typeInto(single, "!ST!");
    click(in<QPushButton>(Tool::Com, "sendcommandbtn"));
    EXPECT_EQ(unit.take(), "!ST!");
    reply(std::string(27, 'x'));
    EXPECT_EQ(label(Tool::Com, "commandpnl"), "Command sent- !ST!");
    EXPECT_EQ(label(Tool::Com, "returnpnl"), "VELMORA CORVEX UNIT V2.01 OK") << "27 of 28";
    testsupport::typeInto(single, "!LONG! \\ 300");
    typeKey(single, Qt::Key_Return);
    unit.take();
    reply(std::string(300, 'z'));
    EXPECT_EQ(label(Tool::Com, "returnpnl"), QString(255, 'z').toStdString());

    // Repeat on: each full reply sends again; a short one ends the run.
    click(in<QToolButton>(Tool::Com, "SpeedButton2"));
    testsupport::typeInto(single, "!ID! \\ 4");
    typeKey(single, Qt::Key_Return);
    EXPECT_EQ(unit.take(), "!ID!");
    reply("OK!!");
    EXPECT_EQ(unit.take(), "!ID!") << "sent again on the full reply";
    EXPECT_EQ(label(Tool::Com, "Label10"), "1");
    reply("OK");
    clock.advance(2000);
    EXPECT_EQ(unit.take(), "") << "the short reply ends the run";

    // The displays empty five seconds after the last send.
    clock.advance(5000);
    EXPECT_EQ(label(Tool::Com, "commandpnl"), "");
    EXPECT_EQ(label(Tool::Com, "returnpnl"), "");

    // A port that does not open is a port conflict.
    click(in<QToolButton>(Tool::Com, "com5btn"));
    clock.advance(1000);
    EXPECT_EQ(label(Tool::Com, "openpnl"), "Port Conflict");
    EXPECT_TRUE(dialogs.sawText("Com port could not be opened. Choose another port"));
    EXPECT_FALSE(in<QToolButton>(Tool::Com, "com5btn")->isChecked());
}

TEST_F(ToolsWindowsTest, CommandListEditsNeedASelectedLine) {
    press("button5");
    click(in<QPushButton>(Tool::Com, "newlistbtn"));
    EXPECT_TRUE(in<QWidget>(Tool::Com, "editpnl")->isVisible());
    auto* edit = in<QLineEdit>(Tool::Com, "editcommandbox");
    testsupport::typeInto(edit, "!ST! \\ 22");
    click(in<QPushButton>(Tool::Com, "addbtn"));
    testsupport::typeInto(edit, "!ID! \\ 28");
    click(in<QPushButton>(Tool::Com, "addbtn"));
    const std::vector<std::string> two{"!ST! \\ 22", "!ID! \\ 28"};
    ASSERT_EQ(program->terminal().commandList(), two);
    testsupport::typeInto(edit, "other");
    for (const char* b : {"insertbtn", "changebtn", "deletebtn"}) {
        click(in<QPushButton>(Tool::Com, b));
        EXPECT_EQ(program->terminal().commandList(), two) << b << " with no line selected";
    }
    // A line clicked comes into the box; the new text is typed over it.
    auto* list = in<QListWidget>(Tool::Com, "COMMANDLISTBOX");
    testsupport::clickLine(list, 1);
    EXPECT_EQ(edit->text().toStdString(), "!ID! \\ 28");
    testsupport::typeInto(edit, "other");
    click(in<QPushButton>(Tool::Com, "changebtn"));
    EXPECT_EQ(program->terminal().commandList(), (std::vector<std::string>{"!ST! \\ 22", "other"}));
    // A click below the last line, where no line is, sends nothing and says so.
    dialogs.shown.clear();
    testsupport::clickAt(list->viewport(), QPoint(10, list->viewport()->height() - 5));
    EXPECT_TRUE(dialogs.sawText("Failed send test routine"));
}

// The tools' texts fit where they are drawn at the stations' screen sizes: the start window and
// each tool window as its button opens it, with the mixers' advanced data and help and the
// terminal's help.
class ToolsTextFit : public ToolsWindowsTest, public ::testing::WithParamInterface<QSize> {
protected:
    ToolsTextFit() : ToolsWindowsTest(GetParam()) {}
    void check(const char* screen) {
        testsupport::checkShownWindows(GetParam(), "velmora-tools", screen, report);
    }
    testsupport::MisfitReport report;
};

TEST_P(ToolsTextFit, EveryTextOfTheToolsFits) {
    check("start");
    const std::pair<const char*, const char*> tools[] = {{"button1", "pc info"},
                                                         {"button2", "pc setup"},
                                                         {"button3", "sound mixers"},
                                                         {"button4", "tone generator"},
                                                         {"button5", "terminal"}};
    for (const auto& [button, screen] : tools) {
        press(button);
        check(screen);
        if (std::string(button) == "button3") {
            chooseSoundMenu("Get Advanced Sound Card Data");
            check("sound mixers, advanced data");
            chooseSoundMenu("&About Soundcards");
            check("sound mixers, help");
        }
        if (std::string(button) == "button5") {
            click(in<QPushButton>(Tool::Com, "helpbtn"));
            check("terminal, help");
            click(in<QPushButton>(Tool::Com, "closehelpbtn"));
            click(in<QPushButton>(Tool::Com, "newlistbtn"));
            check("terminal, command list");
        }
        press(button);
    }
    EXPECT_EQ(report.text(), "");
}

INSTANTIATE_TEST_SUITE_P(StationScreens, ToolsTextFit,
                         ::testing::ValuesIn(testsupport::kStationScreens),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

// Drawn for a 1024 x 768 screen, the start window and its tool windows grow with a larger one as
// the main program's window does: the start window at 25, 25 and 180 x 400 scaled, its shape cut
// from its picture at that size, its buttons' bold face larger, and a tool window beside it at
// its own scaled size.
class ToolsOnScreen : public ToolsWindowsTest, public ::testing::WithParamInterface<QSize> {
protected:
    ToolsOnScreen() : ToolsWindowsTest(GetParam()) {}
};

TEST_P(ToolsOnScreen, StartWindowAndToolWindowsGrowWithTheScreen) {
    const bool large = GetParam().width() == 2560;
    EXPECT_EQ(window->pos(), large ? QPoint(47, 47) : QPoint(25, 25));
    EXPECT_EQ(window->size(), large ? QSize(338, 750) : QSize(180, 400));
    const QRegion shape = window->mask();
    EXPECT_TRUE(shape.contains(QPoint(window->width() / 2, window->height() / 2)));
    EXPECT_FALSE(shape.contains(QPoint(2, 2))) << "the corner lies outside the picture";
    EXPECT_TRUE(shape.contains(findNamed<QWidget>(*window, "Image1")->geometry().center()));
    auto* pcInfo = findNamed<QPushButton>(*window, "button1");
    EXPECT_EQ(pcInfo->font().pixelSize(), large ? 28 : 15);
    EXPECT_TRUE(pcInfo->font().bold());

    press("button4");
    QWidget& sigGen = tool(Tool::SigGen);
    ASSERT_TRUE(sigGen.isVisible());
    EXPECT_EQ(sigGen.width(), large ? 411 : 219);
    EXPECT_EQ(sigGen.x(), window->x() + window->width() + (large ? 19 : 10));
    EXPECT_EQ(in<QLineEdit>(Tool::SigGen, "freqbox")->font().pixelSize(), large ? 23 : 12);
    testsupport::saveProgramScreen(GetParam(),
                                   "velmora-tools-sig-gen-" + testsupport::sizeName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolsOnScreen,
                         ::testing::Values(QSize(1024, 768), QSize(2560, 1440)),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

// A PC whose sound cards have no mixer: the box that says so opens in the middle of the screen
// at the program's start, not against the screen's edge beside the start window; a termination
// request while it waits closes it unanswered, and the program's loop then ends the program as
// the close picture would.
class ToolsProgramEnd : public ::testing::TestWithParam<QSize> {};

TEST_P(ToolsProgramEnd, NoMixerBoxOpensMidScreenAndATerminationRequestWhileItWaitsEndsTheProgram) {
    const QSize screen = GetParam();
    testsupport::OwnApplication app(screen);
    platform::ClosesOnTermination termination(nullptr, true);
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10));
    auto audio =
        platform::audio::createNullAudioSystem({&clock, &clock, true}, temp.path() / "tone.wav",
                                               {{"HDA Intel: ALC887 Analog (hw:0,0)"}, {}, {}});
    FakeSoundMixer mixer; // no card has a mixer
    platform::Registry registry(temp.path() / "registry.ini");
    platform::RecordingProcessStarter launcher;
    common::FakePcFacts facts;
    std::ostringstream log;
    platform::QtDialogs dialogs(nullptr, true);
    ToolsProgram program({clock, clock, dialogs, *audio, mixer, launcher, registry, facts, log,
                          temp.path() / "cwd", temp.path() / "drive"});
    ToolsStartWindow window(program, dialogs, clock);
    dialogs.setParent(&window);
    termination.setWindow(window);
    // As the program does: its boxes at the screen's scale, as its windows are.
    common::useScreenFont();
    window.show();

    QString text;
    QRect placed;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = testsupport::openBox();
        ASSERT_NE(box, nullptr);
        text = box->text();
        placed = box->geometry();
        testsupport::saveProgramScreen(screen,
                                       "velmora-tools-no-mixer-" + testsupport::sizeName(screen));
        ASSERT_EQ(::raise(SIGTERM), 0);
    });
    program.open();
    EXPECT_EQ(text.toStdString(), "No mixer present in the system !");
    // Within a few pixels: the box may settle its size once more after it shows.
    EXPECT_LE(std::abs(placed.center().x() - screen.width() / 2), 4) << placed.x();
    EXPECT_LE(std::abs(placed.center().y() - screen.height() / 2), 4) << placed.y();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
    EXPECT_TRUE(window.isVisible()) << "ended before the program's loop ran";

    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(60000);
    EXPECT_EQ(termination.exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolsProgramEnd,
                         ::testing::Values(QSize(1024, 768), QSize(2560, 1440)),
                         [](const auto& info) { return testsupport::sizeName(info.param); });
