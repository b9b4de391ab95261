#pragma once

// The recorder screen `TACMForm` (" Ombrix Segmented Recorder"): the timed-record list with its
// heading in a fixed-pitch font, the record boxes with the start and stop buttons, the record
// format set-up and the audio-threshold panel, the record-switcher picker and the engine's
// read-outs. Every control forwards to the timed recorder, its list or its set-up; what they
// show comes back through their views.

#include "main/links/SourcePicker.h"
#include "main/recording/RecorderSetup.h"
#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"

#include <QWidget>

#include <span>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::recording {

// Where the recorder screen sends the operator: the main window's screens, and its picture of
// the screen.
class RecorderScreens {
public:
    virtual ~RecorderScreens() = default;
    // The screen buttons: the recorder window hides and the main window shows `screen`
    // ("Air", "Schedule", "Recorder", "Log") as its own button of that screen does.
    virtual void showMainScreen(const std::string& screen) = 0;
    // LIBRARY: the recorder window hides and the library window shows.
    virtual void showLibrary() = 0;
    // The technician test mode is on: the hints speak of the threshold file.
    virtual bool inTestMode() const = 0;
    // Ctrl+F1 or Alt+F1: a picture of the screen saved (`SaveScreenToJpeg`).
    virtual void saveScreenPicture() = 0;
};

// The choices the window is made with.
struct RecorderWindowSettings {
    bool pcOnly = false;        // no interface unit: timed triggers and source "0" only
    links::SourceTitles titles; // the switcher's source names the picker offers
    double scale = 1.0;         // the main window's screen scale over the 800 x 600 design
    // The main window's caption up to the hint ("<title>" + blanks + "Help: ").
    std::string captionPrefix;
};

// The hint each control of the screen puts in the hint panel, by object name.
struct RecorderHint {
    const char* control;
    const char* text;
};
std::span<const RecorderHint> recorderHints();

class RecorderWindow final : public QWidget,
                             public RecorderView,
                             public RecorderSetupView,
                             public TimedRecordListView {
    Q_OBJECT
public:
    struct Parts {
        TimedRecorder& recorder;
        TimedRecordList& list;
        RecorderSetup& setup;
        EncodingChain& encoding;
        RecordSwitcher& switcher;
        RecorderScreens& screens;
    };
    RecorderWindow(Parts parts, const RecorderWindowSettings& settings, QWidget* parent = nullptr);
    ~RecorderWindow() override;

    // The RECORDER button: the window shown over the whole screen.
    void open();

    // --- RecorderView -------------------------------------------------------------------------
    bool readoutsShown() const override { return isVisible(); }
    void showCountdown(const std::string& text) override;
    void showNextRecordCaption(const std::string& text) override;
    void showRecordTime(const std::string& text) override;
    void showInputLevel(const std::string& text) override;
    void showAboveThreshold(bool above) override;
    void showRecording(bool on) override;
    void showEvent(const std::string& cart, const std::string& title,
                   const std::string& type) override;
    void showSwitcherCommand(const std::string& command) override;
    void showNote(const std::string& text) override;
    void showRecordSwitcher(const std::string& caption) override;
    void showEncodingInputRunning(bool running) override;
    void showEncodingRate(const std::string& text) override;

    // --- RecorderSetupView --------------------------------------------------------------------
    void showRecorderFormat(const std::string& caption) override;
    void showThresholdPanel(const std::string& value) override;
    void hideThresholdPanel() override;

    // --- TimedRecordListView ------------------------------------------------------------------
    void showLines(const std::vector<std::string>& lines) override;
    void selectLine(int line, bool toTop) override;

    // The switcher display's caption: the source an "RS=" reply names.
    void showRecordSource(const std::string& twoDigits);

protected:
    // The window never closes: it lives as long as the program.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The mouse over a control shows its hint.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const RecorderWindowSettings& settings);
    // Every control laid out at 800 x 600 is moved and sized by the screen scale.
    void scaleTo(double scale);
    void showHint(const QString& hint);
    // A screen button of the menu panel: the window hides and `screen` shows.
    void leaveFor(const std::string& screen);
    void toggleSwitcherPicker();
    void pickRecordSource(int source);

    Parts parts_;
    QLabel* heading_ = nullptr;
    QListWidget* events_ = nullptr;
    QLineEdit* cart_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* type_ = nullptr;
    QLabel* countdown_ = nullptr;
    QLabel* nextCaption_ = nullptr;
    QLabel* recordTime_ = nullptr;
    QLabel* inputLevel_ = nullptr;
    QLabel* aboveThreshold_ = nullptr;
    QLabel* switcherCommand_ = nullptr;
    QLabel* recordSwitcher_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* format_ = nullptr;
    QLabel* recordingLamp_ = nullptr;
    QLabel* encodingLamp_ = nullptr;
    QLabel* encodingRate_ = nullptr;
    QComboBox* triggers_ = nullptr;
    QComboBox* sources_ = nullptr;
    QPushButton* switcherDisplay_ = nullptr;
    QFrame* picker_ = nullptr;
    QListWidget* pickerList_ = nullptr;
    QFrame* thresholdPanel_ = nullptr;
    QLineEdit* thresholdBox_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QFrame* menuPanel_ = nullptr;
    QString captionPrefix_;
};

} // namespace kestrane::recording
