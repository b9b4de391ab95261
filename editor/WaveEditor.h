#pragma once

#include "common/PcmFrameReader.h"
#include "common/WaveView.h"
#include "editor/CartSave.h"
#include "editor/EditorRecorder.h"
#include "editor/LevelTools.h"
#include "editor/MpegJobs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Deck.h"
#include "platform/audio/WaveOut.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The edit session of Halvex's window: one PCM wave file drawn in the main view and the
// overview, the marks and selection of the shared view core, audition of the selection through
// a deck on a wave output, the MPEG-to-wave decode for opening MPEG files and the MP3 save.
namespace halvex {

// The file information of the status bar.
struct StatusTexts {
    std::string file;   // StatusFile
    std::string mode;   // StatusMode
    std::string time;   // StatusTime
    std::string rate;   // StatusRate
    std::string size;   // StatusSize
    std::string sample; // StatusSample
};

// The marker read-outs, refreshed every 100 ms.
struct MarkerTimes {
    std::string left;    // Panel1
    std::string right;   // Panel5
    std::string length;  // Panel7
    std::string runtime; // e10
};

class EditView {
public:
    virtual ~EditView() = default;
    virtual void showStatus(const StatusTexts& status) {}
    virtual void showStereo(bool stereo) {} // Oscope2 / Oscope4 shown
    virtual void showOverview() {}          // the overview columns are new
    virtual void showMainView() {}          // the main view columns or the view moved
    virtual void showSelection() {}         // marks or selection moved
    virtual void showPlayCursor(common::Frames frame) {}
    virtual void showGauge(int percent, int left, int width) {}  // Gauge1; width -1: full
    virtual void showBusy(bool busy, const std::string& text) {} // Panel8, Label4
    virtual void showPlaying(bool playing) {}
    virtual void showMarkerTimes(const MarkerTimes& times) {}
    virtual void showEncodeProgress(bool shown, const std::string& seconds,
                                    const std::string& percent) {} // Panel9, Label5, Label22
    virtual void showSourceFile(const std::string& text) {}
};

// Told when a playback reaches its end by itself (not when it is stopped).
class PlayEndListener {
public:
    virtual ~PlayEndListener() = default;
    virtual void playEnded() = 0;
};

class WaveEditor final : public RecordingHandOver {
public:
    static constexpr int kOverviewBlockBytes = 65532;

    WaveEditor(platform::audio::AudioSystem& audio, platform::Clock& clock,
               platform::TimerService& timers, platform::Dialogs& dialogs, ConversionLog& log,
               platform::Registry& registry, std::filesystem::path tempFolder,
               std::filesystem::path libraryFolder, std::filesystem::path dataRoot);
    ~WaveEditor() override;

    void attachView(EditView& view) { view_ = &view; }
    void setLibraryFolder(std::filesystem::path folder) { library_ = std::move(folder); }

    common::WaveView& view() { return view_state_; }
    const common::WaveView& view() const { return view_state_; }
    const StatusTexts& status() const { return status_; }
    // The marker read-outs and the runtime as the window shows them.
    const MarkerTimes& markerTimes() const { return times_; }
    bool stereo() const { return reader_.info().channels == 2; }
    bool isLoaded() const { return view_state_.isLoaded(); }
    const std::filesystem::path& currentFile() const { return current_; }
    const std::string& sourceName() const { return sourceName_; }

    // Opening. `openWaveFile` takes PCM only ("Invalid wave file..." otherwise);
    // `openWaveFileTrimmed` tests the content and sends anything that is not 8/16-bit PCM of
    // one or two channels through the decoder; the selection is then the sound in the file.
    bool openWaveFile(const std::filesystem::path& file);
    bool openWaveFileTrimmed(const std::filesystem::path& file);
    void displaySelectedFile(const std::filesystem::path& file);
    bool decoding() const { return decode_.running() || decode_.finished(); }

    // RecordingHandOver
    void clearView() override { clearScopes(); }
    void openRecording(const std::filesystem::path& file) override;
    void clearScopes();

    // The views' widths; a change rebuilds (MMPanel1Resize).
    void setColumns(int mainColumns, int overviewColumns);
    // Reads the overview in timer steps; the main view is drawn when it is done.
    void rebuildViews(); // RebuildViews
    bool rebuilding() const { return rebuilding_; }
    void drawMainView(); // DrawZoomView
    // Column values per channel (8-bit 0..255, 16-bit signed).
    const std::vector<std::int32_t>& mainColumns(int channel) const { return main_[channel]; }
    const std::vector<std::int32_t>& overviewColumns(int channel) const {
        return overview_[channel];
    }

    // View operations the window forwards.
    void fullView();                   // FullViewBtnClick
    void realView();                   // RealViewBtnClick
    void zoomToSelection();            // ZoomInBtnClick
    void setZoom(common::Frames zoom); // ZoomSpinChange
    void scrollTo(int position);       // ScrollBar1Scroll
    void leftPress(int column);
    void rightPress(int column);
    void dragTo(int column);
    void release();
    void overviewRelease(int bandStart, int column);
    void nudge(int which); // BitBtn1Click..BitBtn4Click: 1 <<|, 2 |>>, 3 >>|, 4 |<<

    // Audition of the selection.
    void play();  // playbtnClick
    void pause(); // pausebtnClick
    void stop();  // StopBtnClick
    bool isPlaying() const { return view_state_.isPlaying(); }
    // Plays a whole file from its start through the same chain, whatever the view shows (the
    // splice list's audition); its end reaches the play-end listener.
    bool playWholeFile(const std::filesystem::path& file);
    void setPlayEndListener(PlayEndListener& listener) { playEnd_ = &listener; }
    bool isPaused() const { return paused_; }

    // The selection written as a PCM wave of the file's own layout (the target replaced in one
    // step); false with the reason when nothing is open or the write fails.
    bool saveSelectionAs(const std::filesystem::path& file, std::string* error);

    // "Save as MPEG File": the selection to TempFls/Temp.wav, then MP3 into the chosen name.
    void saveAsMpegFile(); // SaveAsMpegFile
    bool encoding() const { return encode_.running() || encode_.finished(); }

    // "Save File": the selection saved as a library cart named from the boxes, through the
    // encoding chain in the save format; the library's commands go to `updateCommands` (none
    // when empty). The session then stands for the saved file.
    bool saveCart(const CartBoxes& boxes, const std::filesystem::path& updateCommands);
    // "Save as" (the stored save format) and the mix mode's "File" and "Bed" (the stored PCM
    // format): the save dialog in `startFolder`, then the selection through the chain into the
    // chosen name; a save into the library folder writes "NEW-" into `updateCommands`.
    bool saveBlockAs(const std::filesystem::path& startFolder, bool mixFormat,
                     const std::filesystem::path& updateCommands); // SaveBlockViaSAVEAS
    // "Save as Wave file" / "Save": the selection as a PCM wave into the chosen name, replacing
    // a file of that name only once the new one is whole. No conversion and no command.
    bool saveAsWaveFile(); // SaveasWavefile1Click
    CartSave& cartSave() { return cartSave_; }

    // The level tools on the open file, run on the file worker: the file is replaced only once
    // the new one is written, and opens again trimmed when the result is posted; failures go to
    // the conversion log and leave the file as it was. Refused while playing, rebuilding or
    // while another file job runs. `trim` returns the Silence box's text as it should read.
    std::string trim(const std::string& silenceText); // Button7Click
    bool normalize(const std::string& normText);      // Normal1Click
    bool levelToolBusy() const { return levels_.running() || levels_.finished(); }

    // The timer steps, public for tests of one step.
    void auditionTick();   // Timer1Timer
    void dragScrollTick(); // DragScrollTick
    void markerTick();     // Timer3Timer

private:
    bool openFile(const std::filesystem::path& file, bool trimmed);
    void rebuildStep();
    bool writeSelection(const std::filesystem::path& wave, std::string* error);
    SaveSource saveSource();
    void saveStarted();
    void playRange(common::Frames first, common::Frames count);
    void audioEvents();
    void jobsTick();
    void gaugeUnderSelection();
    bool levelToolMayStart();

    class DeckSource;

    platform::audio::AudioSystem& audio_;
    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    std::filesystem::path temp_;
    std::filesystem::path library_;
    // The editor's root: save paths under it are measured as the station spells them.
    std::filesystem::path dataRoot_;
    EditView defaultView_;
    EditView* view_ = &defaultView_;
    common::WaveView view_state_;
    common::PcmFrameReader reader_;
    StatusTexts status_;
    MarkerTimes times_;
    std::filesystem::path current_;
    std::string sourceName_;
    std::array<std::vector<std::int32_t>, 2> main_;
    std::array<std::vector<std::int32_t>, 2> overview_;
    std::vector<std::uint8_t> displayBuffer_;
    bool rebuilding_ = false;
    bool trimPending_ = false;
    common::Frames soundFirst_ = -1;
    common::Frames soundEnd_ = 0;
    common::Frames lastLength_ = -1;
    bool rebuildAgain_ = false;
    std::int64_t rebuildAt_ = 0;
    std::unique_ptr<common::OverviewReducer> reducer_;
    platform::TimerService& timers_;

    platform::audio::AudioEventQueue events_;
    std::unique_ptr<platform::audio::Deck> deck_;
    std::unique_ptr<DeckSource> source_;
    std::unique_ptr<platform::audio::WaveOut> out_;
    common::FrameRange playing_;
    bool paused_ = false;
    bool wholeFile_ = false;
    PlayEndListener* playEnd_ = nullptr;
    std::unique_ptr<platform::Timer> auditionTimer_; // Timer1
    std::unique_ptr<platform::Timer> markerTimer_;   // Timer3
    std::unique_ptr<platform::Timer> jobTimer_;
    std::unique_ptr<platform::Timer> dragScrollTimer_; // 50 ms while a marker is dragged out
    int dragColumn_ = 0;

    ConversionLog& log_;
    FileJob decode_;
    FileJob encode_;
    FileJob levels_;
    CartSave cartSave_;
    std::pair<int, int> saveGauge_{0, -1}; // Gauge1's left and width during a save
    std::filesystem::path encodeTarget_;
    std::int64_t encodeStartMs_ = 0;
};

} // namespace halvex
