#pragma once

#include "editor/EditorRecorder.h"
#include "editor/HalvexProgram.h"
#include "editor/WaveEditor.h"
#include "editor/windows/WaveScope.h"

#include <QMainWindow>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QWidget;

namespace halvex {

class CueSwitcherPanel;
class DisplayPanels;
class FilenameDataPanel;
class MassConvertPanel;
class LibraryPanel;
class MixPanel;
class SplicePanel;

// The editor window `TMainForm`: the main view and the overview over the edit session, the
// transport and nudge buttons, the marker read-outs, the recorder panel and the status bar. It
// shows the session through its views and forwards clicks to session operations.
class HalvexWindow final : public QMainWindow, public EditView, public RecorderView {
    Q_OBJECT
public:
    // `timers`: the recorder panel's level meters and spectrum refresh on them. `screen`: the
    // size of the screen the window is scaled to and sized for (none: the primary screen's
    // available area).
    HalvexWindow(HalvexProgram& program, platform::TimerService& timers, QSize screen = {},
                 QWidget* parent = nullptr);

    // EditView
    void showStatus(const StatusTexts& status) override;
    void showStereo(bool stereo) override;
    void showOverview() override;
    void showMainView() override;
    void showSelection() override;
    void showPlayCursor(common::Frames frame) override;
    void showGauge(int percent, int left, int width) override;
    void showBusy(bool busy, const std::string& text) override;
    void showPlaying(bool playing) override;
    void showMarkerTimes(const MarkerTimes& times) override;
    void showEncodeProgress(bool shown, const std::string& seconds,
                            const std::string& percent) override;
    void showSourceFile(const std::string& text) override;
    // RecorderView
    void showPeak(const std::string& text) override;
    void showRecordTime(const std::string& text) override;
    void showRecordingPanels(bool shown) override;
    void showFileLabel(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildEditor(QWidget* panel);
    void buildRecorder(QWidget* panel, platform::TimerService& timers);
    void buildSpectrumPanel(platform::TimerService& timers);
    void layoutScopes();
    void placeGauge();
    void updateButtons();
    void openFile();
    void selectRecordFormat();
    void saveFile();           // fcImageBtn12Click
    void selectSaveFormat();   // SetACMRecordFormat
    void showSaveFormatName(); // extlbl shows ACMFormatLabel
    void showWaveFormat();     // wavefilelblClick, Label7Click
    void showMixPanel();       // the Mix mode's panel mixpnl over the list area
    void toggleMassConvert();  // the menu "Mass Convert"
    void toggleLibrary();      // Library1Click
    void showSplicePanel();    // the Splice mode's list panel listpnl over the list area
    // The Splice or Mix mode's panel shown in the list area (none: the Edit mode).
    void showModePanel(QWidget* panel);
    void addModePanel(QWidget& panel);
    // The least heights of the main view in the Edit mode and beside a mode's panel, and of the
    // overview, in design pixels: with them the window's 800 x 600 design holds all its rows.
    static constexpr int kWaveViewHeight = 110;
    static constexpr int kModeWaveViewHeight = 70;
    static constexpr int kOverviewHeight = 50;
    void togglePopUp(QWidget& panel); // TogglePanel (centred)
    void showModeCaption();
    void about();
    // The Filename Data panel shown in front or put away.
    void showFilenameData(bool shown);
    // A click on the library path `Label9`: after the question, "Set Audio Library Path".
    void changeLibraryPath(); // Label9Click

    HalvexProgram& program_;
    platform::TimerService& timers_;
    WaveEditor& editor_;
    EditorRecorder& recorder_;
    WaveScope* scopes_[4] = {};
    QWidget* mainPanel_ = nullptr;     // MMPanel1
    QWidget* overviewPanel_ = nullptr; // MMPanel2
    QWidget* gaugeStrip_ = nullptr;
    QProgressBar* gauge_ = nullptr; // Gauge1
    int gaugeLeft_ = 0;
    int gaugeWidth_ = -1; // -1: over the whole strip
    QScrollBar* scroll_ = nullptr;
    QPushButton* viewButtons_[3] = {};
    QPushButton* play_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    std::vector<QPushButton*> nudges_;
    QPushButton* trim_ = nullptr;   // Button7
    QPushButton* normal_ = nullptr; // Button16: "Normal" to full scale
    QLabel* panel1_ = nullptr;
    QLabel* panel5_ = nullptr;
    QLabel* panel7_ = nullptr;
    QLineEdit* e10_ = nullptr;
    QLabel* status_[6] = {};
    QLabel* busy_ = nullptr;          // Panel8
    QWidget* encode_ = nullptr;       // Panel9
    QLabel* encodeSeconds_ = nullptr; // Label5
    QLabel* encodePercent_ = nullptr; // Label22
    QLabel* source_ = nullptr;
    QLabel* waveFormat_ = nullptr;  // wavefilelbl
    QLabel* library_ = nullptr;     // Label9
    QLabel* comment_ = nullptr;     // mycommentpnl
    QListWidget* levels_ = nullptr; // ListBox2
    // Recorder
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QLineEdit* countDown_ = nullptr; // rectimebox
    QLineEdit* silence_ = nullptr;   // MaskEdit1
    QLabel* recordTime_ = nullptr;   // Label3
    QLabel* peak_ = nullptr;         // peaklbl
    QLabel* recordTimer_ = nullptr;  // recordtimerpnl
    QWidget* spectrum_ = nullptr;    // specropnl: MMLevel1, MMLevel2, MMSpectrum1
    FilenameDataPanel* filenameData_ = nullptr;
    MixPanel* mixPanel_ = nullptr;
    MassConvertPanel* massPanel_ = nullptr;
    LibraryPanel* libraryPanel_ = nullptr;
    SplicePanel* splicePanel_ = nullptr;
    QWidget* popUp_ = nullptr;  // the pop-up panel shown last
    QWidget* shadow_ = nullptr; // schadowpnl
    CueSwitcherPanel* cuePanel_ = nullptr;
    DisplayPanels* display_ = nullptr;
    QLabel* peakLabel_ = nullptr; // Label29: a click shows the open file's peak
    int bandStart_ = -1;
};

} // namespace halvex
