// The setup screen, its password panel, the menu, the search keyboard and the mass rename on
// the running station, driven by object name as an operator drives them, and pictured for a
// person to look at.

#include "common/TimeText.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/FontLibrary.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/SoundMixer.h"
#include "platform/widgets/LedDigit.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/TempDataRoot.h"
#include "utilities/demostation/DemoStation.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// The station's program, its main window and the windows created with it, on the simulated
// clock in a temporary data root. Built in the program's order and taken down in reverse.
class Frame {
public:
    // `demo`: the demo station a new user starts with; otherwise an installed PC with a few
    // carts and, when given, this setup file.
    // `markers`: files made in the setup folder before the start.
    Frame(QSize screen, bool demo, const std::vector<std::string>& setupLines = {},
          const std::vector<std::string>& markers = {})
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 58, 40)),
          locks(temp.path() / "run"), registry(temp.path() / "registry.ini"),
          cwd(temp.path() / "cwd") {
        fs::create_directories(temp.path() / "run");
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        if (demo) {
            std::string error;
            EXPECT_TRUE(kestrane::demo::createDemoStation(
                temp.dataRoot(), kestrane::demo::defaultDemoStation(), &error))
                << error;
        } else {
            testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
            testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
            kestrane::demo::ToneCart cart;
            cart.seconds = 2;
            cart.sampleRate = 8000;
            for (const char* c : {"0101", "0102", "0103"}) {
                cart.cart = c;
                cart.title = std::string("Title ") + c;
                cart.artist = "Band";
                EXPECT_FALSE(
                    kestrane::demo::writeToneCart(temp.dataRoot() / "Library", cart).empty());
            }
        }
        for (const auto& m : markers)
            testsupport::TempDataRoot::writeFile(setup / m, "");
        if (!setupLines.empty()) {
            EXPECT_TRUE(platform::writeTextLines(setup / "KestraneSetup.kst", setupLines));
        }
        window = std::make_unique<MainWindow>(screen);
        StationProgram::Services services{clock, clock, dialogs, pc, locks, registry, mixer, fonts};
        services.audio.kind = platform::audio::AudioSelection::Kind::Null;
        services.audioClockDriven = true;
        program = std::make_unique<StationProgram>(services);
        program->creation().attachView(*window);
        EXPECT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        windows = std::make_unique<ProgramWindows>(*window, *program);
        window->closeQuery = [this] { return program->closeQuery(); };
    }
    ~Frame() {
        windows.reset();
        program.reset();
        window.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    // Runs the station until `done` holds (at most `limitMs` of simulated time).
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 100)
            clock.advance(100);
        return done();
    }
    // Power-up, the first main-clock tick and the sound set-up.
    void startUp() {
        ASSERT_TRUE(runUntil([&] { return program->scan->dirLoadedFlag; }, 60000));
        ASSERT_TRUE(runUntil([&] { return !program->scan->directoryLoadRunning(); }, 60000));
        clock.advance(3000);
    }
    // A mouse button pressed and released on `control`.
    static void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(2, 2);
        const QPointF global = control->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(control, &release);
    }
    // A key pressed and released on the window.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, k, modifiers);
        QCoreApplication::sendEvent(window.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, modifiers);
        QCoreApplication::sendEvent(window.get(), &up);
    }
    // The mouse reaches `control`.
    void hover(QWidget* control) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(control, &enter);
    }
    // The clock's figures as the LED digits show them.
    std::string clockFigures() const {
        std::string out;
        for (int i = 1; i <= 6; ++i)
            out += static_cast<char>(
                '0' +
                find<platform::LedDigit>(("LEDDigitClock" + std::to_string(i)).c_str())->value());
        return out;
    }
    // Saves the window drawn on its screen as build/screens/<name>.png.
    void saveScreen(const char* name) {
        const char* build = std::getenv("KESTRANE_BUILD_DIR");
        const QString folder = QString(build ? build : ".") + "/screens";
        QDir().mkpath(folder);
        QImage screen(window->screenSize(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            QPainter painter(&screen);
            painter.drawPixmap(0, 0, window->grab());
        }
        EXPECT_TRUE(screen.save(folder + "/" + name + ".png")) << name;
    }

    // Saves a window of its own drawn on a 1024 x 768 screen as build/screens/<name>.png.
    static void saveWindow(QWidget& w, const char* name) {
        const char* build = std::getenv("KESTRANE_BUILD_DIR");
        const QString folder = QString(build ? build : ".") + "/screens";
        QDir().mkpath(folder);
        QImage screen(1024, 768, QImage::Format_RGB32);
        screen.fill(QColor(0x3A, 0x6E, 0xA5));
        {
            QPainter painter(&screen);
            painter.drawPixmap(40, 40, w.grab());
        }
        EXPECT_TRUE(screen.save(folder + "/" + name + ".png")) << name;
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    platform::audio::FakeSoundMixer mixer;
    platform::FakeFontLibrary fonts;
    testsupport::CurrentFolder cwd;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<StationProgram> program;
    std::unique_ptr<ProgramWindows> windows;
};

class SetupWindows : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
};

bool visible(Frame& f, const char* name) {
    return f.find(name)->isVisibleTo(f.window.get());
}

TEST_F(SetupWindows, MenuSetupPasswordSearchAndMassRenameAsAnOperatorUsesThem) {
    Frame f(QSize(1024, 768), true);
    f.startUp();
    auto& p = *f.program;
    const fs::path setup = f.temp.dataRoot() / "KestraneSetup";

    // A new station starts with the manual's help panel over the list: closed first.
    Frame::click(f.find("lblHelp"));
    // The menu with SETUP, HELP and LIBRARY usable.
    Frame::click(f.find("Label297"));
    ASSERT_TRUE(visible(f, "MAINMENUPNL"));
    for (const char* name : {"setuppnlbtn", "helppnlbtn", "exitpnlbtn"})
        EXPECT_TRUE(f.find(name)->isEnabled()) << name;
    f.saveScreen("menu");

    // No password: SETUP opens the setup screen at once.
    Frame::click(f.find("setuppnlbtn"));
    ASSERT_TRUE(visible(f, "pnlOptions"));
    EXPECT_FALSE(visible(f, "MAINMENUPNL"));
    f.find<QCheckBox>("CheckBox5")->click();
    EXPECT_TRUE(fs::exists(setup / "AirProtect"));
    EXPECT_TRUE(p.engine->settings.airProtect);
    auto* stop = f.find<QLineEdit>("playstopbox");
    stop->setText("7");
    emit stop->textEdited("7");
    EXPECT_EQ(p.engine->settings.playStopTime, -7);
    f.saveScreen("setup");

    // A password typed into the box and the screen closed: the lock is set, as a hash.
    auto* box = f.find<QLineEdit>("enterpasswordbox");
    box->setText("Studio7");
    emit box->textEdited("Studio7");
    Frame::click(f.find("Image18"));
    EXPECT_FALSE(visible(f, "pnlOptions"));
    const std::string stored = platform::readFile(setup / "Setup Password").value_or("");
    EXPECT_EQ(stored.find("Studio7"), std::string::npos);
    EXPECT_EQ(stored.find("STUDIO7"), std::string::npos);
    EXPECT_TRUE(p.setupOptions.setupPassword.matches("studio7"));

    // SETUP now asks for the password; a wrong one by Enter keeps the panel open.
    Frame::click(f.find("Label297"));
    Frame::click(f.find("setuppnlbtn"));
    ASSERT_TRUE(visible(f, "passwordpnl"));
    f.saveScreen("password-panel");
    auto* typed = f.find<QLineEdit>("passwordbox");
    typed->setText("wrong");
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(typed, &enter);
    EXPECT_TRUE(f.dialogs.sawText("Incorrect password. Please enter the password again"));
    EXPECT_TRUE(visible(f, "passwordpnl"));
    typed->setText("STUDIO7");
    Frame::click(f.find("Image28"));
    EXPECT_TRUE(visible(f, "pnlOptions"));
    EXPECT_TRUE(f.find<QLineEdit>("enterpasswordbox")->text().isEmpty())
        << "the password is never shown";
    Frame::click(f.find("Image18"));
    EXPECT_TRUE(p.setupOptions.setupPassword.matches("studio7")) << "untouched: the lock stays";

    // The search keyboard in the sort TIME: 0 2, then 7 refused at the tens of seconds, 0.
    Frame::click(f.find("pnlTimeSearch"));
    ASSERT_TRUE(visible(f, "pnlKeyboardSearch"));
    for (const char* key : {"lbl0", "lbl2", "lbl7", "lbl0"})
        Frame::click(f.find(key));
    EXPECT_EQ(p.views->runTimeFigures, (std::array<std::string, 4>{"0", "2", "0", "0"}));
    EXPECT_EQ(f.find<QLabel>("lblRunTime3")->text(), "0");
    f.saveScreen("search-time");

    // LIBRARY: the Library Manager; its naming view opens the mass rename panel, in which the
    // library's files are listed.
    Frame::click(f.find("Label297"));
    Frame::click(f.find("exitpnlbtn"));
    EXPECT_EQ(p.setupScreen->currentScreen(), "Library");
    EXPECT_FALSE(fs::exists(setup / "Opening Ombrix.txt"));
    QWidget* manager = nullptr;
    QWidget* library = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "Tmusicform")
            manager = w;
        if (w->objectName() == "massrenamepnl")
            library = w;
    }
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    manager->findChild<QPushButton*>("SpeedButton29")->click();
    manager->findChild<QPushButton*>("massrenamebtn")->click();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    library->findChild<QPushButton*>("addlibrarybtn")->click();
    EXPECT_GT(library->findChild<QListWidget*>("massrenamelistbox")->count(), 0);
    library->findChild<QLineEdit*>("typebox")->setText("S");
    Frame::saveWindow(*library, "mass-rename");
    library->hide();
    manager->hide();
}

} // namespace
