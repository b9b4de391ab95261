// The screen demo's click script in the built program, offscreen: every step names a window
// and a control the running program really has, the control is the one the step describes, and
// the whole script played through the main clock reaches each of them in turn.

#include "main/shell/DemoPlayer.h"

#include "platform/Files.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/ProgramWithWindows.h"
#include "tests/support/Screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// Hears the program's event log. A base of the fixture made before the program, so it outlives
// the log it listens to.
struct DemoLogLines : kestrane::links::EventLogListener {
    void entryLogged(const std::string& /*type*/, const std::string& code,
                     const std::string& /*title*/, const std::string& /*scope*/,
                     const std::string& message) override {
        if (code == "DEMO")
            passedOver.push_back(message);
    }
    std::vector<std::string> passedOver;
};

class DemoScriptWindowsTest : public ::testing::Test,
                              protected DemoLogLines,
                              protected testsupport::ProgramWithWindows {
protected:
    DemoScriptWindowsTest()
        : ProgramWithWindows(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)) {
        program->eventLog->addListener(*this);
        // A few carts for the lists the script picks from; the first scan takes them in.
        testsupport::ToneSpec tone;
        tone.seconds = 0.5;
        tone.channels = 1;
        tone.sampleRate = 8000;
        for (const char* name : {"0101+Morning+Band A+X+Y+Z+01_02_2024+12_31_2030+A+00_00_5+.wav",
                                 "0102+Noon+Band B+X+Y+Z+01_02_2024+12_31_2030+A+00_00_5+.wav"})
            testsupport::writeToneWav(temp.dataRoot() / "Library" / name, tone);
        const auto ready = [this] {
            return program->scan->dirLoadedFlag && !program->scan->directoryLoadRunning() &&
                   program->soundCards->soundSetupDone();
        };
        for (int i = 0; i < 600 && !ready(); ++i)
            tick();
        EXPECT_TRUE(ready()) << "the start-up did not end";
    }

    void tick() {
        clock.advance(100);
        QCoreApplication::processEvents();
    }
};

// Every text a control shows: its caption, tooltip, first entry (a list) and the captions of
// the controls on it (a panel), in one string.
QString textsOf(QWidget& w) {
    QString out = w.toolTip() + "|";
    if (auto* label = qobject_cast<QLabel*>(&w))
        out += label->text() + "|";
    if (auto* button = qobject_cast<QAbstractButton*>(&w))
        out += button->text() + "|";
    if (auto* list = qobject_cast<QListWidget*>(&w); list && list->count() > 0)
        out += list->item(0)->text() + "|";
    for (QLabel* label : w.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        out += label->text() + "|";
    return out;
}

// What each step's control shows, as the step describes it ("" where the control shows no
// text of its own: list rows of an empty list, a window hidden whole). `onPanel`: the text is
// that of the panel a close picture sits on.
struct StepShows {
    const char* text;
    bool onPanel = false;
};
const std::array<StepShows, kDemoScriptSteps> kShows = {{
    {"DIRECTORY"},                     // 0
    {"JINGLES"},                       // 1
    {"GAMES"},                         // 2
    {"PHONERS"},                       // 3
    {"LOGS"},                          // 4
    {"DIRECTORY"},                     // 5
    {""},                              // 6 the bank indicator (naming the sort while carts show)
    {""},                              // 7
    {""},                              // 8 directory line 1 (an empty row before the demo fills it)
    {""},                              // 9
    {""},                              // 10
    {""},                              // 11
    {""},                              // 12
    {""},                              // 13
    {""},                              // 14
    {""},                              // 15
    {""},                              // 16 title of play-list line 4 (the play list is empty)
    {""},                              // 17
    {""},                              // 18
    {""},                              // 19
    {""},                              // 20
    {""},                              // 21
    {"START AUTOMATION"},              // 22
    {"START AUTOMATION"},              // 23
    {"PLAY"},                          // 24
    {"MENU"},                          // 25
    {"SCHEDULER"},                     // 26
    {"Audio Event (existing)"},        // 27 the event-type box
    {""},                              // 28 the event list (filled as the event-type box opens it)
    {"0101"},                          // 29 the audio list's first cart
    {""},                              // 30 the audio-list window
    {"Import"},                        // 31
    {"Find File to Import"},           // 32
    {"Select a File to Import", true}, // 33
    {""},                              // 34 the import window
    {"Air Sched"},                     // 35
    {"Air Schedule", true},            // 36
    {"GAMES"},                         // 37
    {"Close"},                         // 38
    {"MENU"},                          // 39
    {"RECORDER"},                      // 40
    {"select a new record channel"},   // 41
    {"OFF"},                           // 42
    {"MENU"},                          // 43
    {"LIBRARY"},                       // 44
    {"Naming Files"},                  // 45
    {"Windows Files"},                 // 46
    {"Audio Library"},                 // 47
    {"0101"},                          // 48 the library list's first cart
    {"Tag Text"},                      // 49
    {"Tag Text"},                      // 50
    {"Edit Data"},                     // 51
    {"Preview"},                       // 52
    {"Audio Player"},                  // 53 the preview panel's title
    {"Edit Audio File Data"},          // 54
    {"Naming Files"},                  // 55
    {"Windows Files"},                 // 56
    {"Audio Library"},                 // 57
    {"MENU"},                          // 58
    {"LOG"},                           // 59
    {"MENU"},                          // 60
    {"SETUP"},                         // 61
    {"Basic Setup", true},             // 62 the setup screen's close picture
    {"MENU"},                          // 63
    {"ON AIR"},                        // 64
}};

TEST_F(DemoScriptWindowsTest, EveryStepFindsTheControlItDescribes) {
    for (int n = 0; n < kDemoScriptSteps; ++n) {
        const DemoScriptStep& step = kDemoScript[static_cast<std::size_t>(n)];
        SCOPED_TRACE("step " + std::to_string(n) + ": " + step.window + " " + step.control);
        const MainWindow::DemoTarget target = mainWindow.demoTarget(step);
        ASSERT_EQ(target.outcome, DemoStepOutcome::Done) << demoStepOutcomeText(target.outcome);
        ASSERT_NE(target.control, nullptr);
        const StepShows& shows = kShows[static_cast<std::size_t>(n)];
        // The script's earlier steps bring a window up before its controls are used (the
        // Library Manager's lists, for one, are made when it shows): the step's window is shown
        // for the look, and hidden again.
        QWidget* window = target.control;
        while (window && window->objectName() != QString::fromLatin1(step.window))
            window = window->parentWidget();
        const bool wasHidden = window && window != &mainWindow && !window->isVisible();
        if (wasHidden)
            window->show();
        QWidget& where = shows.onPanel ? *target.control->parentWidget() : *target.control;
        EXPECT_TRUE(textsOf(where).contains(QString::fromUtf8(shows.text), Qt::CaseInsensitive))
            << "shows " << textsOf(where).toStdString();
        if (wasHidden)
            window->hide();
    }
}

// A window the program does not have, a control its window lacks: both are told apart.
TEST_F(DemoScriptWindowsTest, AStepOffTheProgramsWindowsSaysWhy) {
    using A = DemoScriptStep::Action;
    EXPECT_EQ(mainWindow.demoTarget({"Trecordform", "recswitcherimg", A::Click}).outcome,
              DemoStepOutcome::NoWindow);
    EXPECT_EQ(mainWindow.demoTarget({demoWindows::kRecorder, "recswitcherimg", A::Click}).outcome,
              DemoStepOutcome::NoControl);
    EXPECT_EQ(mainWindow.demoTarget({demoWindows::kMain, "Label297", A::SelectFirst}).outcome,
              DemoStepOutcome::NoEntry);
}

// The whole script as a demonstration of 65 clicks plays it: one step per main-clock tick, each
// on the screen the steps before it opened. No step is passed over, and the screens follow.
TEST_F(DemoScriptWindowsTest, TheWholeScriptPlaysThroughTheProgramsScreens) {
    const fs::path file = temp.dataRoot() / "DemoMacros" / "Tour.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, std::vector<std::string>(kDemoScriptSteps, "0         Mouse"));
    mainWindow.show(); // as the program shows it once it has started
    program->demo->startWith(file);
    ASSERT_TRUE(program->demo->playing());

    auto* recorder = windows->recorder();
    auto* library = windows->libraryManager();
    auto untilStep = [&](int n) {
        for (int i = 0; i < 50 && program->demo->scriptStep() < n; ++i)
            tick();
        ASSERT_EQ(program->demo->scriptStep(), n);
    };
    untilStep(2); // "Directory", "Jingles": the bank indicator names the bank
    EXPECT_EQ(mainWindow.findChild<QLabel*>("pnlJinglesInd")->text(), "JINGLES   1");
    untilStep(27); // through "SCHEDULER"
    EXPECT_EQ(mainWindow.currentScreen(), "Schedule");
    untilStep(28); // the event-type box opens the event list
    auto* events = mainWindow.findChild<QListWidget*>("eventlistbox");
    ASSERT_GT(events->count(), 0);
    EXPECT_EQ(events->item(0)->text(), "Audio Event (existing)");
    untilStep(41); // through "RECORDER": the recorder screen in place of the main window
    EXPECT_TRUE(recorder->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_NE(recorder->findChild<QWidget*>("demopointer"), nullptr) << "the pointer went along";
    EXPECT_TRUE(recorder->findChild<QWidget*>("selectrecordpnl")->isHidden());
    untilStep(42); // the record-switcher display opens its picker
    EXPECT_FALSE(recorder->findChild<QWidget*>("selectrecordpnl")->isHidden());
    untilStep(43); // "OFF" picked: the picker closes
    EXPECT_TRUE(recorder->findChild<QWidget*>("selectrecordpnl")->isHidden());
    untilStep(45); // the recorder's "MENU" and "LIBRARY"
    EXPECT_TRUE(library->isVisible());
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_NE(library->findChild<QWidget*>("demopointer"), nullptr);
    untilStep(55); // the Library Manager's views, a cart chosen, its data and its preview
    EXPECT_FALSE(library->findChild<QWidget*>("editpnl")->isHidden());
    EXPECT_FALSE(library->findChild<QWidget*>("previewpnl")->isHidden());
    EXPECT_TRUE(testsupport::saveScreen(*library, "Tmusicform-demo-step-54"));
    untilStep(60); // the Library Manager's "MENU" and "LOG"
    EXPECT_FALSE(library->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_NE(mainWindow.findChild<QWidget*>("demopointer"), nullptr);
    EXPECT_EQ(mainWindow.currentScreen(), "Log");
    EXPECT_EQ(program->setupScreen->currentScreen(), "Log");
    untilStep(62); // "MENU", "SETUP"
    EXPECT_FALSE(mainWindow.findChild<QWidget*>("pnlOptions")->isHidden());
    untilStep(63); // its close picture
    EXPECT_TRUE(mainWindow.findChild<QWidget*>("pnlOptions")->isHidden());
    untilStep(65);
    EXPECT_EQ(mainWindow.currentScreen(), "Air");

    EXPECT_EQ(passedOver, std::vector<std::string>{}) << "steps passed over";
}

// A demonstration that presses F1 (virtual key 112) itself once the recorder is in front and
// once the Library Manager is: each press is the next click of the script, performed in that
// window, and the demo plays through to its end. 41 clicks reach the recorder, F1 opens its
// switcher picker (step 41); three clicks reach the Library Manager, F1 is its "Naming Files"
// (step 45); 19 clicks end the script.
TEST_F(DemoScriptWindowsTest, F1PressedInTheRecorderAndTheLibraryManagerStepsTheDemo) {
    std::vector<std::string> lines(41, "0         Mouse");
    lines.push_back("0         Key       112");
    lines.insert(lines.end(), 3, "0         Mouse");
    lines.push_back("0         Key       112");
    lines.insert(lines.end(), 19, "0         Mouse");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDemoScriptSteps));
    const fs::path file = temp.dataRoot() / "DemoMacros" / "F1 Tour.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, lines);
    mainWindow.show();
    program->demo->startWith(file);
    ASSERT_TRUE(program->demo->playing());

    auto* recorder = windows->recorder();
    auto* library = windows->libraryManager();
    // The windows the pressed keys reached, as the program's key handling sees them.
    struct KeyWindows final : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::KeyRelease && widget &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
                (reached.empty() || reached.back() != widget->window()))
                reached.push_back(widget->window());
            return false;
        }
        std::vector<QWidget*> reached;
    } keyWindows;
    qApp->installEventFilter(&keyWindows);
    auto untilPerformed = [&](int n) {
        for (int i = 0; i < 50 && program->demo->performedSteps() < n; ++i)
            tick();
        ASSERT_EQ(program->demo->performedSteps(), n); // a key it pressed is delivered too
    };
    untilPerformed(41);
    ASSERT_TRUE(recorder->isVisible());
    ASSERT_EQ(program->demo->scriptStep(), 41);
    EXPECT_TRUE(recorder->findChild<QWidget*>("selectrecordpnl")->isHidden());
    untilPerformed(42); // F1 in the recorder: its switcher picker opens
    EXPECT_EQ(program->demo->scriptStep(), 42);
    EXPECT_FALSE(recorder->findChild<QWidget*>("selectrecordpnl")->isHidden());
    untilPerformed(45);
    ASSERT_TRUE(library->isVisible());
    ASSERT_EQ(program->demo->scriptStep(), 45);
    untilPerformed(46); // F1 in the Library Manager: "Naming Files"
    EXPECT_EQ(program->demo->scriptStep(), 46);
    EXPECT_EQ(program->libraryManager->page(), kestrane::librarymanager::ManagerPage::NamingFiles);
    EXPECT_TRUE(testsupport::saveScreen(*library, "Tmusicform-demo-f1-naming-files"));

    for (int i = 0; i < 100 && program->demo->playing(); ++i)
        tick();
    qApp->removeEventFilter(&keyWindows);
    EXPECT_EQ(keyWindows.reached, (std::vector<QWidget*>{recorder, library}))
        << "each F1 reached the window in front";
    EXPECT_FALSE(program->demo->playing());
    EXPECT_EQ(program->demo->scriptStep(), kDemoScriptSteps);
    EXPECT_TRUE(dialogs.sawText(DemoPlayer::kComplete));
    EXPECT_FALSE(dialogs.sawText(DemoPlayer::kKeyError));
    EXPECT_EQ(mainWindow.currentScreen(), "Air");
    EXPECT_EQ(passedOver, std::vector<std::string>{}) << "steps passed over";
}

// F1 an operator presses in the recorder's or the Library Manager's window while a demo plays
// is the next click of the script; with Ctrl or Alt it is the screen picture's key, and with no
// demo playing it steps nothing.
TEST_F(DemoScriptWindowsTest, F1OfTheOperatorInTheRecorderAndTheLibraryManagerStepsTheDemo) {
    const fs::path file = temp.dataRoot() / "DemoMacros" / "Wait.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, {"6000      Key       65"});
    mainWindow.show();
    program->demo->startWith(file);
    ASSERT_TRUE(program->demo->playing());
    struct Case {
        QWidget* window;
        Qt::KeyboardModifiers modifiers;
        int steps;
    };
    for (const Case& c : {Case{windows->recorder(), Qt::NoModifier, 1},
                          Case{windows->recorder(), Qt::ControlModifier, 0},
                          Case{windows->libraryManager(), Qt::NoModifier, 1},
                          Case{windows->libraryManager(), Qt::AltModifier, 0}}) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " modifiers " +
                     std::to_string(c.modifiers.toInt()));
        c.window->show();
        const int before = program->demo->scriptStep();
        QTest::keyClick(c.window, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(program->demo->scriptStep(), before + c.steps);
        c.window->hide();
    }
    program->demo->PlayADemo("Stop");
    const int stopped = program->demo->scriptStep();
    windows->recorder()->show();
    QTest::keyClick(windows->recorder(), Qt::Key_F1);
    EXPECT_EQ(program->demo->scriptStep(), stopped) << "no demo plays";
}

} // namespace
