#pragma once

#include "common/windows/PcInfoWindow.h"
#include "main/automation/windows/AutomationTestPanel.h"
#include "main/automation/windows/GamePanel.h"
#include "main/automation/windows/MusicSchedulingPanel.h"
#include "main/automation/windows/RandomTemplatePanel.h"
#include "main/automation/windows/SatellitePanels.h"
#include "main/automation/windows/ScheduleGamesPanel.h"
#include "main/library/windows/LoadScreenWindow.h"
#include "main/librarymanager/windows/AudioEventList.h"
#include "main/librarymanager/windows/LibraryManagerWindow.h"
#include "main/librarymanager/windows/LibraryPickerWindow.h"
#include "main/links/FtpClientForm.h"
#include "main/links/HttpClientForm.h"
#include "main/links/windows/FtpClientWindow.h"
#include "main/links/windows/HttpClientWindow.h"
#include "main/links/windows/MusicLogWindow.h"
#include "main/playback/windows/BriselWindow.h"
#include "main/recording/windows/PhoneRecorderPanel.h"
#include "main/recording/windows/RecorderWindow.h"
#include "main/recording/windows/VoiceTrackPanel.h"
#include "main/schedules/windows/ImportWindow.h"
#include "main/schedules/windows/KN3ClockPage.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/PcToolsPanel.h"
#include "main/shell/windows/TaggedTextWindow.h"

#include <QPointer>

#include <memory>

namespace kestrane::library {
class MassRenamePanel;
class SearchPanel;
} // namespace kestrane::library

namespace kestrane::shell {

class LinkWindows;
class MainWindow;
class SetupPanel;
class SoundWindows;
class StationProgram;

// The windows created hidden with the main window, once the program has built the parts they
// show: the about window TfrmAbout, the load screen TfrmLoadScreen (the library scans'
// progress), the audio-engine window TfrmBriselPC (the engine's read-out), the tagged-text
// window TfrmTaggedText, the HTTP client window THTTPclientform, the PC information window and
// the schedule import's Timportform. It also hangs the main window on the station: the main
// window shows the display glue, the clocks, automation, the play list, power-up and the
// start-up log, and the library shows its scans, checks and search lines through the main
// window and the load screen; the sound set-up's panels hang in the main window. Everything is
// attached for as long as this lives; it must be destroyed before the program.
class ProgramWindows {
public:
    ProgramWindows(MainWindow& mainWindow, StationProgram& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The start-up's splash, once the main window shows: the about window over it for as long
    // as the start-up runs (the main window hides it when the opening screen closes). Not when
    // no start-up will run (no data root was found, or a wrong remote root keeps the station
    // idle): nothing would end it then.
    void showSplash();

    // Null when the program has not built the part (no data root was found).
    library::LoadScreenWindow* loadScreen() { return loadScreen_.get(); }
    playback::BriselWindow* engineWindow() { return engineWindow_.get(); }
    AboutWindow* about() { return about_.get(); }
    TaggedTextWindow* taggedText() { return taggedText_.get(); }
    links::HttpClientWindow* httpWindow() { return httpWindow_.get(); }
    links::FtpClientWindow* ftpWindow() { return ftpWindow_.get(); }
    links::UploadStatusPanel* uploadStatus() { return uploadStatus_; }
    common::PcInfoWindow* pcInfo() { return pcInfo_.get(); }
    PcToolsPanel* pcTools() { return pcTools_; }
    schedules::ImportWindow* importWindow() { return importWindow_.get(); }
    SoundWindows* sound() { return sound_.get(); }
    LinkWindows* links() { return links_.get(); }
    links::MusicLogWindow* musicLogWindow() { return musicLog_.get(); }
    automation::AutomationTestPanel* testScreen() { return testScreen_; }
    librarymanager::LibraryManagerWindow* libraryManager() { return libraryManager_.get(); }
    librarymanager::LibraryPickerWindow* libraryPicker() { return libraryPicker_.get(); }
    automation::SatelliteWindows* satellite() { return satellite_.get(); }
    // The game panel in the Games view.
    automation::GamePanel* gamePanel() { return gamePanel_; }
    // The recorder screen TACMForm, which the RECORDER button shows.
    recording::RecorderWindow* recorder() { return recorder_.get(); }
    // The voice-track panel VTpnl over the schedule screen.
    recording::VoiceTrackPanel* voiceTrackPanel() { return voiceTrackPanel_; }
    // The phone recorder's editor panel in the Phoners view.
    recording::PhoneRecorderPanel* phonePanel() { return phonePanel_; }

private:
    class LibraryScreens;
    class AboutLinks;
    class RecorderLinks;
    class PhoneHints;
    class PickerLists;
    class DemoKeys;
    class WindowShowWake;
    class CloseLinks;

    MainWindow& mainWindow_;
    StationProgram& program_;
    std::unique_ptr<library::LoadScreenWindow> loadScreen_;
    std::unique_ptr<playback::BriselWindow> engineWindow_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<TaggedTextWindow> taggedText_;
    std::unique_ptr<DemoKeys> demoKeys_; // made before the windows that pass keys to it
    std::unique_ptr<schedules::ImportWindow> importWindow_;
    // The music log report window TBMIform, opened from the LOG screen.
    std::unique_ptr<links::MusicLogWindow> musicLog_;
    std::unique_ptr<LibraryScreens> library_;
    // The HTTP client window THTTPclientform with its own client (requests made by hand).
    std::unique_ptr<platform::HttpClient> httpClient_;
    std::unique_ptr<links::HttpClientForm> httpForm_;
    std::unique_ptr<links::HttpClientWindow> httpWindow_;
    // The FTP window TFTPform with its own session, and the support upload's "Upload Status"
    // panel (a child of the main window).
    std::unique_ptr<platform::FtpSession> ftpSession_;
    std::unique_ptr<links::FtpClientForm> ftpForm_;
    std::unique_ptr<links::FtpClientWindow> ftpWindow_;
    QPointer<links::UploadStatusPanel> uploadStatus_;
    // The PC information window Tpcinfoform, the PC tools panel pcpnl (a child of the main
    // window) and the about window's way to the first.
    std::unique_ptr<common::PcInfoWindow> pcInfo_;
    QPointer<PcToolsPanel> pcTools_;
    QPointer<schedules::KN3ClockPage> kn3Clock_;
    std::unique_ptr<AboutLinks> aboutLinks_;
    std::unique_ptr<WindowShowWake> windowShowWake_;
    // What the station's close asks of the windows (the about box, the panels that save).
    std::unique_ptr<CloseLinks> closeLinks_;
    std::unique_ptr<SoundWindows> sound_;
    std::unique_ptr<SetupPanel> setupPanel_;
    std::unique_ptr<library::SearchPanel> searchPanel_;
    std::unique_ptr<library::MassRenamePanel> massRename_;
    // The Library Manager Tmusicform, which the main menu's "LIBRARY" shows, with the music
    // category panels; the library picker Taudiolistform.
    std::unique_ptr<librarymanager::LibraryManagerWindow> libraryManager_;
    std::unique_ptr<librarymanager::LibraryPickerWindow> libraryPicker_;
    // The event manager's audio-event list, over the right-hand list's rows while the scheduler
    // screen shows; it lists the picker's lines with the picker window.
    QPointer<librarymanager::AudioEventList> audioEvents_;
    std::unique_ptr<PickerLists> pickerLists_;
    // The interface unit's, the console's and the now-playing outputs' windows.
    std::unique_ptr<LinkWindows> links_;
    // The automation test screen AutomationTestSystem, a floating panel of the main window that
    // the SCHEDULER screen's total-time label opens.
    QPointer<automation::AutomationTestPanel> testScreen_;
    // Random play's template panel (the RANDOM label) and the music scheduling panel (the
    // options' "Music"), floating panels of the main window.
    QPointer<automation::RandomTemplatePanel> randomTemplate_;
    QPointer<automation::MusicSchedulingPanel> musicScheduling_;
    // The satellite status panel (opened from the air-schedule screen), the picker satpnl in
    // the right-hand display and the Satellite Player screen.
    std::unique_ptr<automation::SatelliteWindows> satellite_;
    // The game panel, a child of the main window's Games view.
    QPointer<automation::GamePanel> gamePanel_;
    QPointer<automation::ScheduleGamesPanel> scheduleGames_;
    // The recorder screen, its record switcher on the unit's link and its way back to the main
    // window.
    std::unique_ptr<RecorderLinks> recorderLinks_;
    std::unique_ptr<recording::RecorderWindow> recorder_;
    QPointer<recording::VoiceTrackPanel> voiceTrackPanel_;
    std::unique_ptr<PhoneHints> phoneHints_;
    QPointer<recording::PhoneRecorderPanel> phonePanel_;
    bool attached_ = false;
};

} // namespace kestrane::shell
