/*
 * Puts five view interfaces onto one Qt main window, so the tool's logic reaches the screen
 * through strings, numbers and lists and needs no widget type. State comes in through the show
 * overrides, and the window keeps references to the tools, the HID window and the dialogs for the
 * way back. The builders split the layout by panel, and the widgets that later calls must find
 * again are kept as pointers. QMainWindow stands first among the bases because Qt's moc needs the
 * QObject base there.
 */
#pragma once

#include "platform/Dialogs.h"
#include "utilities/corvextools/CorvexTools.h"

#include <QMainWindow>

#include <array>
#include <map>

// Forward declarations are enough here because the class holds these only as pointers. Code that
// calls into them, or converts them to QWidget, needs the real Qt headers.
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestrane::corvextools {

class HidWindow;

// `Ttestform`, the test window: the three switchers with their source labels, the 56 closure
// lamps, the logic outputs and their timed test, the unit's identity, the sound cards and the
// codec labels, the start-up panel, the port log panel and the hint line. It shows the link's
// and the codec search's views; its clicks call the tool's operations.
class TestWindow final : public QMainWindow,
                         public PcCheckView,
                         public LinkView,
                         public CodecSearchView,
                         public CorvexToolsView,
                         public TestRecorderView {
    Q_OBJECT
public:
    // The three references are kept, not owned, so their objects must outlive the window. In main
    // they are declared before it and are therefore destroyed after it.
    TestWindow(CorvexTools& tools, HidWindow& hidWindow, platform::Dialogs& dialogs,
               QWidget* parent = nullptr);

    // PcCheckView
    void showHeading(const std::string& text) override;
    void showErrors(const std::vector<std::string>& lines) override;
    void showErrorPanel(bool shown) override;
    // LinkView
    void showStartUpText(const std::string& text) override;
    void showStartUpPanel(bool shown) override;
    void showPortLabel(const std::string& text) override;
    void showSwitcher(Switcher which, int state) override;
    void showIndicator() override;
    // An empty optional stands for no lamp lit, so a caller needs no special lamp value for that
    // case.
    void showLamps(std::optional<Lamp> lit) override;
    void showOutputPin(int pin) override;
    void showEventLog(const std::vector<std::string>& lines) override;
    void showPortLog(const std::vector<std::string>& lines) override;
    void showSerialNumber(const std::string& text) override;
    void showCallLetters(const std::string& text) override;
    void showCustomerName(const std::string& text) override;
    void showSilenceSensor(bool audio) override;
    void showHint(const std::string& text) override;
    void showSourceLabels(const std::vector<std::string>& labels, bool custom) override;
    void showTestSeconds(const std::string& text) override;
    // CodecSearchView
    void showCardLists(const std::vector<std::string>& play,
                       const std::vector<std::string>& record) override;
    void showCodecLabels(const std::string& program, const std::string& cue,
                         const std::string& record) override;
    void showRetestButton(bool shown) override;
    // CorvexToolsView
    void showTestWindow() override;
    void showHidStatus(const std::string& text) override;
    void showPlayerTimes(const std::string& program, const std::string& cue) override;
    void showLevels(int program, int cue, int input) override;
    // TestRecorderView
    void showRecordTime(const std::string& text) override;
    void showRecordFormat(const std::string& text) override;
    void showRecordLevel(int peak) override;

protected:
    // Qt calls this only for objects on which the filter was installed. Returning true stops the
    // event there; returning false lets the widget have it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // These four return their panel for the caller to place; the void builders below hand nothing
    // back.
    QWidget* buildSwitchers();
    QWidget* buildLogic();
    QWidget* buildCodecs();
    QWidget* buildAudio();
    void buildPortLog();
    void buildStartUpPanel();
    void buildErrorPanel();
    void buildMenus();
    void hint(QWidget* widget, const QString& text);

    CorvexTools& tools_;
    HidWindow& hidWindow_;
    platform::Dialogs& dialogs_;
    bool hidNumbered_ = false;

    // The braces make the pointers null until a widget is assigned. A switcher row has 17 places
    // but there are 16 source labels, so index 16 is valid in a row here and past the end of
    // sourceLabels_.
    std::array<std::array<QPushButton*, 17>, 3> switchers_{};
    std::array<QLabel*, 16> sourceLabels_{};
    QListWidget* labelsList_ = nullptr;
    QPushButton* saveLabels_ = nullptr;
    QLabel* labelsCaption_ = nullptr;
    // Seven rows of eight give the 56 lamps: rows run 0 to 6, columns 0 to 7.
    std::array<std::array<QLabel*, 8>, 7> lamps_{};
    std::array<QPushButton*, 8> outputs_{};
    QListWidget* eventLog_ = nullptr;
    QLineEdit* testSeconds_ = nullptr;
    QPushButton* portLabel_ = nullptr;
    QLabel* serial_ = nullptr;
    QLabel* callLetters_ = nullptr;
    QLabel* customer_ = nullptr;
    QLabel* silence_ = nullptr;
    QLabel* hintLine_ = nullptr;
    QListWidget* playCards_ = nullptr;
    QListWidget* recordCards_ = nullptr;
    QPushButton* programCodec_ = nullptr;
    QPushButton* cueCodec_ = nullptr;
    QPushButton* recordCodec_ = nullptr;
    QPushButton* hidLabel_ = nullptr;
    QWidget* portLogPanel_ = nullptr;
    QListWidget* portLog_ = nullptr;
    QLabel* heading_ = nullptr;        // Label49
    QLabel* indicator_ = nullptr;      // testpnl
    QWidget* errorPanel_ = nullptr;    // errorpnl
    QListWidget* errorList_ = nullptr; // errorlistbox
    QLineEdit* overrideBox_ = nullptr; // Edit4
    QWidget* startUpPanel_ = nullptr;
    QPlainTextEdit* startUpText_ = nullptr;
    QPushButton* retest_ = nullptr;
    QPushButton* format_ = nullptr;
    QLabel* formatText_ = nullptr;
    QLabel* recordTime_ = nullptr;
    std::array<QLabel*, 2> playerTimes_{};
    // MMLevel1..MMLevel6: Program left/right, Cue left/right, record left/right; MMLevel7 "In".
    std::array<QProgressBar*, 7> meters_{};
    // Keyed by QObject pointer, the type eventFilter receives, so a lookup needs no cast. The keys
    // are bare addresses: the map neither owns the objects nor notices when one is destroyed.
    std::map<QObject*, QString> hints_;
};

} // namespace kestrane::corvextools
