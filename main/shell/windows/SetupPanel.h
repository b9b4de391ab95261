#pragma once

#include "main/links/ConsoleStartUp.h"
#include "main/shell/ModeSwitches.h"
#include "main/shell/SetupFile.h"
#include "main/shell/SetupScreen.h"
#include "main/shell/SoundCards.h"
#include "platform/widgets/SavingPanel.h"

#include <QFrame>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::links {
class BackupArchives;
}
namespace kestrane::recording {
class SessionFormatPicker;
}

namespace platform {
class PathLabel;
}

namespace kestrane::shell {

class AboutWindow;
class MainWindow;

// The setup screen pnlOptions ("Ombrix Setup", page "Basic Setup") with the operating modes'
// check boxes, the switcher source and satellite jock name lists, the number of full-logic
// satellite channels (fulllogicbox), the library folder, the password box enterpasswordbox, the
// play-mode button, the openers of the Sound Cards panel ("Sound Cards"), the audio-parameter
// panel ("Set Sound") and the PC tools panel ("PC Config", Label781), and the password panel
// passwordpnl. Both float on the main window's centre. The panel shows the setup screen's and
// the modes' state through their views and hands every click to their operations. As the modes'
// and the console start-up's view it also shows what the modes change on the program's other
// screens: the test controls, the event editor's air-PC controls and the console's screen.
class SetupPanel final : public QFrame,
                         public SetupScreenView,
                         public ModesView,
                         public links::ConsoleModeView,
                         public platform::SavingPanel {
    Q_OBJECT
public:
    SetupPanel(MainWindow& mainWindow, SetupScreen& screen, ModeSwitches& modes);
    ~SetupPanel() override;

    // The close picture's work (`Image18`): the setup saved and the screen closed; Escape does
    // the same.
    void closeByPicture();

    QFrame& passwordPanel() { return *passwordpnl_; }

    // --- the setup screen's view ------------------------------------------------------------
    void showMainMenu(bool shown) override;
    void showPasswordPanel(bool shown) override;
    void showSetupScreen(bool shown) override;
    void showLibraryFolder(const std::string& folder, const std::string& lengthText) override;
    void showPasswordBox(bool locked) override;
    void showPlayModeCaption(const std::string& caption) override;
    void showSchedulePath(const std::string& file) override;
    void showLibraryWindow() override;
    void showMainWindowOn(const std::string& screen) override;
    void openAddress(const std::string& address) override;
    void programEnded() override;
    void focusHiddenButton() override;

    // --- the program's close: as the close picture, the password box taken and the setup saved
    bool panelOpen() const override { return screen_.setupShown(); }
    void closeForProgramClose() override;

    // --- the modes' view ----------------------------------------------------------------------
    void showChecks(const ModeChecks& checks) override;
    void showPcOnlySetup() override;
    void showAffinity(const std::string& text, bool white) override;
    void showNameList(NameListKind kind, const std::vector<std::string>& lines,
                      int selected) override;
    void showTestControls(bool shown, bool developerButton) override;
    void showAirPcControls() override;
    void showDelayBoxes(const std::string& playShort, const std::string& playStop) override;

    // --- the console start-up's view ------------------------------------------------------------
    // SetupForAdvancedZevraConsole: the page titled for the console, and what console operation
    // does not use hidden here, on the main window, the Sound Cards panel and the Library
    // Manager.
    void showConsoleMode(bool randomListPlay) override;

    // The program's other windows whose controls the modes show and hide (the Library Manager's
    // test picture and console fields); set by the program's windows.
    QPointer<QWidget> libraryWindow;
    // The modes as the station has them now, shown on every screen: called once every window
    // of the program is made (the start may have set them before).
    void showModesOfStation(bool airPc, bool consoleMode, bool randomListPlay);

    // The about window whose status label shows the processor affinity (set by the program's
    // windows; null: not shown).
    AboutWindow* aboutWindow = nullptr;
    // What "Sound Cards" and "Set Sound" open (set by the program's windows; null: nothing).
    SoundCards* soundCards = nullptr;
    AudioParameters* audioParameters = nullptr;
    // What the backup tiles call (set by the program's windows; null: nothing).
    links::BackupArchives* archives = nullptr;
    // The values the "Record Options" page's boxes show and edit (set by the program's windows;
    // null: the page shows the defaults and keeps nothing).
    SetupOptions* recordOptions = nullptr;
    // What the page's "Select Format" picks for (set by the program's windows; null: nothing).
    recording::SessionFormatPicker* voiceTrackFormat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h,
                  const QString& text);
    QCheckBox* check(const char* name, int x, int y, const QString& text);
    platform::PathLabel* pathLabel(const char* name, int x, int y, int w, int h);
    QLabel* button(QWidget* parent, const char* name, int x, int y, int w, int h,
                   const QString& text);
    int s(int units) const;
    QString panelStyle() const;
    void refreshNames();
    // A name list's edit box, one pixel under the list's corner.
    QLineEdit* nameEditBox(const char* name, QListWidget& list);
    NameListKind kindOf(const QObject* control) const;
    // A key released in a name list's edit box.
    void nameKeyReleased(QLineEdit& box, int qtKey);
    // `pnlRecordingOptionsClick`: the recording page in place of the library folder's, or back.
    void toggleRecordOptions();
    // Closes up the empty bands the hidden controls leave: what lies below moves up and the
    // page shrinks by the room freed.
    void closeUpEmptyBands();
    // The height the closed-up bands gave back.
    int freedHeight_ = 0;
    void buildRecordOptions();
    // revpnl, the software revisions, with its close picture Image174.
    void buildRevisionsPanel();
    // The password box as the close picture takes it.
    PasswordBoxEntry passwordBoxEntry() const;
    // The older "Sound Cards" page of the setup pages: its program and cue output boxes, which
    // a click marks white, and its list of the play devices.
    void buildSoundCardsPage();
    void showPage(bool soundCards);
    void outputBoxClicked(QLabel& box);
    QFrame* soundCardsPage_ = nullptr;
    QLabel* programOutput_ = nullptr;
    QLabel* cueOutput_ = nullptr;
    QListWidget* pageDevices_ = nullptr;

    MainWindow& mainWindow_;
    SetupScreen& screen_;
    ModeSwitches& modes_;
    double scale_ = 1.0;
    QFrame* passwordpnl_ = nullptr;
    QLineEdit* passwordbox_ = nullptr;
    QLineEdit* enterpasswordbox_ = nullptr;
    bool passwordEdited_ = false;
    platform::PathLabel* audiofiledirmemo_ = nullptr;
    QLabel* dirlengthpnl_ = nullptr;
    platform::PathLabel* schedpathmemo_ = nullptr;
    QLabel* playModeButton_ = nullptr;
    // fulllogicbox: the number of full-logic satellite channels, as typed.
    QLineEdit* fulllogicbox_ = nullptr;
    // The box shows the setup's value unless the operator is typing in it.
    void showFullLogicChannels();
    QLabel* setSound_ = nullptr;
    QLabel* title_ = nullptr;
    QCheckBox* tavrin_ = nullptr;
    QCheckBox* test_ = nullptr;
    QCheckBox* windows10_ = nullptr;
    QCheckBox* priority_ = nullptr;
    QCheckBox* airTest_ = nullptr;
    QCheckBox* classic_ = nullptr;
    QCheckBox* console_ = nullptr;
    QListWidget* namelistbox_ = nullptr;
    QListWidget* jocknamebox_ = nullptr;
    QLineEdit* nameeditbox_ = nullptr;
    QLineEdit* jocknameeditbox_ = nullptr;
    // A child of the main window's centre area, deleted with this panel.
    QPointer<QPushButton> focusbtn_;
    QFrame* recoptionspnl_ = nullptr;
    QFrame* revpnl_ = nullptr;
    // The page's boxes and the option each edits.
    std::vector<std::pair<QLineEdit*, std::string SetupOptions::*>> recordBoxes_;
};

} // namespace kestrane::shell
