// The PC information window, the PC tools panel and the demo player's controls in the built
// program, offscreen: clicks reach the core's operations, the core's read-outs reach the
// controls, and Tpcinfoform and pcpnl are saved as screenshots under build/screens/.

#include "main/shell/windows/ProgramWindows.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

class PcToolsWindowsTest : public ::testing::Test {
protected:
    PcToolsWindowsTest()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)),
          locks(temp.path() / "run"), registry(temp.path() / "registry.ini"),
          cwd(temp.path() / "cwd") {
        fs::create_directories(temp.path() / "run");
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
        testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
        StationProgram::Services services{clock, clock, dialogs, pc, locks, registry, mixer, fonts};
        services.audio.kind = platform::audio::AudioSelection::Kind::Null;
        services.audioClockDriven = true;
        services.processes = &starter;
        program = std::make_unique<StationProgram>(services);
        program->creation().attachView(mainWindow);
        EXPECT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        windows = std::make_unique<ProgramWindows>(mainWindow, *program);
        mainWindow.resize(1024, 768);
        // Power-up and the first scan.
        for (int waited = 0; waited < 60000 && !program->scan->dirLoadedFlag; waited += 100)
            clock.advance(100);
    }

    template <typename T = QWidget> T* control(QWidget& in, const char* name) {
        T* w = in.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
    void tick() {
        clock.advance(100);
        QCoreApplication::processEvents();
    }
    int shown(const std::string& text) const {
        int n = 0;
        for (const auto& d : dialogs.shown)
            n += d.text == text;
        return n;
    }

    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    platform::audio::FakeSoundMixer mixer;
    platform::FakeFontLibrary fonts;
    platform::RecordingProcessStarter starter;
    testsupport::CurrentFolder cwd;
    MainWindow mainWindow;
    std::unique_ptr<StationProgram> program;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(PcToolsWindowsTest, TheAboutWindowOpensThePcInformationWindowAndItsButtonFillsTheList) {
    common::PcInfoWindow* info = windows->pcInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->objectName(), "Tpcinfoform");
    EXPECT_EQ(info->windowTitle(), "  PC Power Test");
    click(control(*windows->about(), "Label6"));
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(windows->about()->isVisible());

    auto* list = control<QListWidget>(*info, "ListBox1");
    list->clear();
    control<QPushButton>(*info, "Button1")->click();
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    for (const char* expected : {"PROCESSOR INFORMATION", "CPU speed: 3,000 MHz",
                                 "  OS: ", "AVAILABLE DRIVES", "COMPORTS", "CPU AFFINITY:"})
        EXPECT_TRUE(lines.contains(expected)) << expected;
    info->resize(900, 620);
    EXPECT_TRUE(testsupport::saveScreen(*info, "Tpcinfoform"));
}

TEST_F(PcToolsWindowsTest, ThePcToolsPanelShowsTheReadoutsAndForwardsItsButtons) {
    mainWindow.openPcToolsPanel();
    PcToolsPanel* panel = windows->pcTools();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), "pcpnl");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(program->upkeep->panelShown());
    EXPECT_NE(control<QLabel>(*panel, "cpualllbl")->text(), PcUpkeep::kPlaceholder);
    EXPECT_TRUE(control<QLabel>(*panel, "cpualllbl")->text().startsWith("TOTAL USED  - "));
    EXPECT_TRUE(control<QLabel>(*panel, "MEM1LBL")->text().startsWith("Total memory -     "));
    EXPECT_TRUE(control<QLabel>(*panel, "Label784")->text().startsWith("Commit (MB) = "));
    EXPECT_TRUE(control<QLabel>(*panel, "Label778")->text().startsWith("RUNNING PROCESSES = "));
    EXPECT_GT(control<QListWidget>(*panel, "processnamelistbox")->count(), 0);
    // The Windows shortcuts have no counterpart; no page is configured.
    EXPECT_FALSE(control<QPushButton>(*panel, "winbtn1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*panel, "webbtn1")->isEnabled());
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "pcpnl"));

    control<QPushButton>(*panel, "folderbtn7")->click();
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].program, "xdg-open");
    EXPECT_EQ(starter.starts[0].arguments,
              std::vector<std::string>{(program->paths.rootDir / "KestraneBackUps").string()});

    control<QPushButton>(*panel, "Button169")->click();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.shown.back().text.find("\n\rPC CONFIGURATION\n\r"), std::string::npos);

    control<QToolButton>(*panel, "Image171")->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(program->upkeep->panelShown());
}

TEST_F(PcToolsWindowsTest, TrainingStartsADemoThePointerStopsItAndF1StepsTheScript) {
    const fs::path file = temp.dataRoot() / "DemoMacros" / "Tour.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, {"600       Key       65"});
    dialogs.files = {file.string()};
    auto* training = control(mainWindow, "PlayaDemobtn");
    EXPECT_TRUE(training->isHidden());
    click(control(mainWindow, "Label297")); // MENU
    EXPECT_FALSE(training->isHidden()) << "shown with the main menu";
    click(training);
    EXPECT_TRUE(control(mainWindow, "MAINMENUPNL")->isHidden());
    EXPECT_TRUE(training->isHidden());
    EXPECT_TRUE(program->demo->playing());
    auto* pointer = control(mainWindow, "demopointer");
    EXPECT_FALSE(pointer->isHidden());

    const int step = program->demo->scriptStep();
    QKeyEvent f1Down(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent f1Up(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&mainWindow, &f1Down);
    QCoreApplication::sendEvent(&mainWindow, &f1Up);
    EXPECT_EQ(program->demo->scriptStep(), step + 1);

    click(pointer);
    EXPECT_FALSE(program->demo->playing());
    EXPECT_TRUE(pointer->isHidden());
    EXPECT_EQ(shown(DemoPlayer::kStopped), 1);
}

TEST_F(PcToolsWindowsTest, AKeyStepReachesTheFocusedWidget) {
    auto* edit = new QLineEdit(mainWindow.centralWidget());
    edit->setObjectName("demoTarget");
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    const fs::path file = temp.dataRoot() / "DemoMacros" / "Keys.txt";
    fs::create_directories(file.parent_path());
    platform::writeTextLines(file, {"0         Key       75", "0         Key       79"});
    dialogs.files = {file.string()};
    program->demo->PlayADemo("Start");
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(edit->text(), "KO");
    mainWindow.hide();
}

TEST_F(PcToolsWindowsTest, TheMonitorLampFollowsTheCompanion) {
    auto* lamp = control(mainWindow, "monitorLED");
    EXPECT_TRUE(lamp->isHidden());
    mainWindow.showMonitorLed(true);
    EXPECT_FALSE(lamp->isHidden());
    // Without the interface unit monitoring is off: the next tick hides it.
    platform::writeTextLines(program->paths.setupDir() / "Automation Monitor.txt", {""});
    tick();
    EXPECT_TRUE(lamp->isHidden());
}

TEST_F(PcToolsWindowsTest, CtrlF1SavesAJpegUnderTheChosenName) {
    const fs::path chosen = temp.path() / "shot.png";
    dialogs.saveFiles = {chosen.string()};
    QKeyEvent ctrlF1(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier);
    QCoreApplication::sendEvent(&mainWindow, &ctrlF1);
    EXPECT_TRUE(fs::exists(temp.path() / "shot.jpg"));
    EXPECT_FALSE(fs::exists(chosen));
    // Ctrl+Alt+F1 is not the picture key.
    QKeyEvent both(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&mainWindow, &both);
    EXPECT_TRUE(dialogs.saveFiles.empty());
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto& d) {
                                return d.kind == platform::ScriptedDialogs::Shown::Kind::FileDialog;
                            }),
              1);
}

} // namespace
