#pragma once

// The recorder screen `TACMForm` (" Ombrix Segmented Recorder"): the engine's read-outs and the
// time of day, the record boxes with the start and stop buttons, the record format set-up and
// the audio-threshold panel, the record-switcher picker, and the "Timed Record Schedule": the
// day, hour, minute, second, source, trigger and duration lists, the length box and the event's
// cart, title and type boxes, the list buttons and the list itself under its heading in a
// fixed-pitch font. The screen covers the whole screen: a black background behind a centre
// panel of the 800 x 600 design, scaled and centred. Every control forwards to the timed
// recorder, its list or its set-up; what they show comes back through their views.

#include "main/links/SourcePicker.h"
#include "main/recording/RecorderSetup.h"
#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"

#include <QSize>
#include <QWidget>

#include <array>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace platform {
class Dialogs;
class DemoKeyReleases;
} // namespace platform

namespace kestrane::recording {

class PanelButton;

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
    // The technician test mode is on: the hints speak of the threshold file and the test
    // schedule buttons show.
    virtual bool inTestMode() const = 0;
    // Ctrl+F1 or Alt+F1: a picture of the screen saved (`SaveScreenToJpeg`).
    virtual void saveScreenPicture() = 0;
    // The signal-generator image (test mode): the main window's signal generator opened
    // (`OpenGenPnl`) with its panel moved into `host`, the recorder screen's centre panel.
    virtual void openSignalGenerator(QWidget& host) = 0;
};

// The choices the window is made with.
struct RecorderWindowSettings {
    links::SourceTitles titles; // the switcher's source names the picker offers
    double scale = 1.0;         // the main window's screen scale over the 800 x 600 design
    // The screen the window covers; empty: the scaled design's size.
    QSize screen;
    // The main window's caption up to the hint ("<title>" + blanks + "Help: ").
    std::string captionPrefix;
};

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
        platform::Dialogs& dialogs;
        // The main window's screen demo, which every key released here reaches.
        platform::DemoKeyReleases& demoKeys;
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
    void showMeters(const RecorderMeters& meters) override;
    void showAboveThreshold(bool above) override;
    void showRecording(bool on) override;
    void showEvent(const std::string& cart, const std::string& title,
                   const std::string& type) override;
    void showSwitcherCommand(const std::string& command) override;
    void showNote(const std::string& text) override;
    void showRecordSwitcher(const std::string& caption) override;
    void showEncodingInputRunning(bool running) override;
    void showEncodingRate(const std::string& text) override;
    void showTimeOfDay(const std::string& text) override;
    void showRecordChoices(const RecordChoices& choices) override;

    // --- RecorderSetupView --------------------------------------------------------------------
    void showRecorderFormat(const std::string& caption) override;
    void showThresholdPanel(const std::string& value) override;
    void hideThresholdPanel() override;

    // --- TimedRecordListView ------------------------------------------------------------------
    void showLines(const std::vector<std::string>& lines) override;
    void selectLine(int line, bool toTop) override;

    // The switcher display's caption: the source an "RS=" reply names.
    void showRecordSource(const std::string& twoDigits);

    // The event as the editing controls give it (the lists' chosen entries, the length box and
    // the cart, title and type boxes).
    EventEntry entryFromControls() const;
    // The editing controls set to `entry` (an entry no list holds leaves that list as it is).
    void showEntry(const EventEntry& entry);

protected:
    // The window never closes: it lives as long as the program.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The mouse over a control shows its hint; the clickable captions act.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(const RecorderWindowSettings& settings);
    void buildReadouts();
    void buildRecordBoxes();
    void buildScheduleEditor();
    void buildPanels(const RecorderWindowSettings& settings);
    // `ScaleRecForm`: every control of the design moved and sized by the screen scale, then the
    // window over the whole screen and the centre panel centred 2 pixels from its top.
    void scaleTo(double scale, QSize screen);
    void showHint(const QString& hint);
    // A screen button of the menu panel: the window hides and `screen` shows.
    void leaveFor(const std::string& screen);
    void toggleSwitcherPicker();
    void pickRecordSource(int source);
    // `displayTR`: the list's selected line into the editing controls.
    void displaySelectedEvent();
    // The test aids show only in the technician test mode.
    void showTestControls();

    Parts parts_;
    QWidget* background_ = nullptr;
    QWidget* centre_ = nullptr;
    QLabel* heading_ = nullptr;
    QListWidget* events_ = nullptr;
    QLineEdit* cart_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* type_ = nullptr;
    QLabel* countdown_ = nullptr;
    QLabel* nextCaption_ = nullptr;
    QLabel* recordTime_ = nullptr;
    QLabel* inputLevel_ = nullptr;
    // `MMLevel1` .. `MMLevel4`.
    std::array<QProgressBar*, 4> meters_{};
    QLabel* aboveThreshold_ = nullptr;
    QLabel* switcherCommand_ = nullptr;
    QLabel* recordSwitcher_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* format_ = nullptr;
    QLabel* recordingLamp_ = nullptr;
    QLabel* encodingLamp_ = nullptr;
    QLabel* encodingRate_ = nullptr;
    QLabel* extension_ = nullptr;
    QLabel* clock_ = nullptr;
    std::string timeOfDay_; // the last time of day told, shown while the window shows
    QLabel* timeOfDayCaption_ = nullptr;
    QLabel* audioFileDataCaption_ = nullptr;
    // The editing lists: day, hour, minute, second, source, trigger, duration.
    QListWidget* days_ = nullptr;
    QListWidget* hours_ = nullptr;
    QListWidget* minutes_ = nullptr;
    QListWidget* seconds_ = nullptr;
    QListWidget* sources_ = nullptr;
    QListWidget* triggers_ = nullptr;
    QListWidget* durations_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLineEdit* eventCart_ = nullptr;
    QLineEdit* eventTitle_ = nullptr;
    QLineEdit* eventType_ = nullptr;
    std::vector<QWidget*> testControls_;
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
