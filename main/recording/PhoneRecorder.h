#pragma once

#include "common/PcmFrameReader.h"
#include "common/WaveColumns.h"
#include "common/WaveView.h"
#include "main/links/ConsoleLine.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Dialogs;
} // namespace platform

// The phone-call recorder ("Phoner Editor"): a call or other live input is recorded into
// "TempPhoner.wav", shown in a small wave editor where the operator marks the part to keep, and
// the marked part is saved into the library as a cart: "ZTEMPREC" by the "Save" button and by
// the mixing console's phone input, any cart by "Save as".
namespace kestrane::recording {

// The phone recorder's wave recorder.
class PhoneRecorderAudio {
public:
    virtual ~PhoneRecorderAudio() = default;
    // Starts writing `file` (an existing file is overwritten); false with the reason.
    virtual bool startRecording(const std::filesystem::path& file, std::string* error) = 0;
    virtual void stopRecording() = 0;
    virtual bool recording() const = 0;
    // Milliseconds recorded so far.
    virtual std::int64_t positionMs() const = 0;
};

// The player that auditions the marked part of the loaded take (on the cue device the sound
// set-up gives it).
class PhoneTakePlayer {
public:
    virtual ~PhoneTakePlayer() = default;
    // Plays `file` from `fromMs` up to `toMs`; false with the reason.
    virtual bool play(const std::filesystem::path& file, std::int64_t fromMs, std::int64_t toMs,
                      std::string* error) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

// The library the calls are saved into.
class PhoneRecorderLibrary {
public:
    virtual ~PhoneRecorderLibrary() = default;
    virtual std::filesystem::path libraryFolder() const = 0;
    // `GetRealFilenameByCartnoFromLibraryFolder`: the file of the cart; nullopt when none.
    virtual std::optional<std::filesystem::path> cartFile(const std::string& cart) const = 0;
    // `DirectoryUpdateFromFilepath`: the directory learns the cart from its file.
    virtual void updateFromFile(const std::filesystem::path& file) = 0;
};

// What the phone recorder's panel shows.
class PhoneRecorderView {
public:
    virtual ~PhoneRecorderView() = default;
    // `Label3`: the elapsed record time.
    virtual void showRecordTime(const std::string& /*text*/) {}
    // The editor loaded a file (or was cleared): the wave views are redrawn.
    virtual void showLoadedFile(const std::filesystem::path& /*file*/) {}
    // The main view's columns changed (zoom, scroll).
    virtual void showMainView() {}
    // The marks or the selection moved.
    virtual void showSelection() {}
    virtual void showRecording(bool /*on*/) {}
    virtual void showPlaying(bool /*on*/) {}
    // The program is closing: the panel goes out of sight.
    virtual void hidePanel() {}
};

class PhoneRecorder final : public links::PhoneRecorder {
public:
    static constexpr std::int64_t kLongestTakeMs = 600000; // 10 minutes
    static constexpr const char* kTempCart = "ZTEMPREC";

    PhoneRecorder(PhoneRecorderAudio& audio, PhoneTakePlayer& player, PhoneRecorderLibrary& library,
                  platform::Dialogs& dialogs, links::EventLog& log,
                  std::filesystem::path tempFolder);

    void attachView(PhoneRecorderView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    // At shutdown the panel is hidden; a take in progress is left to the recorder's own close.
    void hide() { view_->hidePanel(); }

    // `btnrecordClick`: records into "TempPhoner.wav". A take that records goes on.
    void record();
    // `btnstopClick`: stops, then loads "TempPhoner.wav" when it exists. A take that recorded
    // no audio is logged as failed and not kept.
    void stop();
    // `OpenWaveFile`: a PCM wave file into the editor, selected whole. A name that does not
    // exist changes nothing; a file that is no PCM wave is refused ("Invalid wave file...").
    bool openWaveFile(const std::filesystem::path& file);
    // `playbtnClick`: plays the selection of the loaded file. Nothing plays while a take
    // records, when nothing is loaded or the selection is empty; a second press goes on.
    void playSelection();
    // `stopbtnClick`: the audition stops.
    void stopPlay();
    bool playing() const { return player_.playing(); }
    // `Timer2`: the first tick loads the last take; every tick shows the record time and ends a
    // take at the 10-minute limit.
    void displayTick();
    // --- the wave views: the editor core Halvex uses, on the loaded take ---------------------
    // The main view's and the overview's widths in columns (one a pixel); a change redraws.
    void setColumns(int mainColumns, int overviewColumns);
    const common::ViewColumns& mainColumns() const { return main_; }
    const common::ViewColumns& overviewColumns() const { return overview_; }
    bool stereo() const { return reader_.isOpen() && reader_.info().channels == 2; }
    bool eightBit() const { return reader_.isOpen() && reader_.info().bitsPerSample == 8; }
    // "Full", "Zoom" (the selection only), "Real" (a frame a column); the scroll bar.
    void fullView();
    void zoomToSelection();
    void realView();
    void scrollTo(int position);
    // The mouse on the main view, by column (nothing while the audition plays): the left button
    // sets or grabs the start mark, the right one sets the end mark; a drag moves the grabbed
    // mark; the release makes the marks the selection. `wantScroll` tells that the pointer left
    // the view where it can still scroll (the drag scroll then steps every 50 ms).
    void leftPress(int column);
    void rightPress(int column);
    void dragTo(int column, bool* wantScroll = nullptr);
    bool dragScrollTick(int column);
    void release();
    // A band dragged (or a click) on the overview zooms the main view onto it.
    void overviewRelease(int bandStart, int column);
    // The nudges: 1 "<<|" start mark back, 3 ">>|" start mark on, 4 "|<<" end mark back,
    // 2 "|>>" end mark on, 1000 frames each; the moved mark's 22000 frames are auditioned.
    void nudge(int which);

    // `SaveTempRecordCart`: the selection saved as cart "ZTEMPREC".
    bool SaveTempRecordCart(bool withMessage);
    // " Save as" (`fcImageBtn9Click`): the selection saved under the boxes' cart and text.
    bool saveAs(const std::string& cart, const std::string& text);

    // --- the console's phone input ---------------------------------------------------------
    void startPhoneRecording() override { record(); }
    void stopAndSavePhoneRecording(const std::string& cart) override;

    bool recording() const;
    common::WaveView& editor() { return editor_; }
    const common::WaveView& editor() const { return editor_; }
    const std::filesystem::path& loadedFile() const { return loaded_; }
    std::filesystem::path takeFile() const { return tempFolder_ / "TempPhoner.wav"; }

private:
    // Writes the selection of the loaded file, frame for frame in its own format, as a new
    // wave file put in place of `target`; `old`, another file of the cart, is removed only
    // afterwards.
    bool writeSelection(const std::filesystem::path& target,
                        const std::optional<std::filesystem::path>& old);
    // Lets go of the loaded file (its reader closed, the views emptied).
    void unload();
    void redrawMainView();
    bool mouseAllowed() const { return editor_.isLoaded() && !player_.playing(); }

    PhoneRecorderAudio& audio_;
    PhoneTakePlayer& player_;
    PhoneRecorderLibrary& library_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::filesystem::path tempFolder_;
    PhoneRecorderView noView_;
    PhoneRecorderView* view_ = &noView_;
    common::WaveView editor_;
    common::PcmFrameReader reader_;
    common::ViewColumns main_;
    common::ViewColumns overview_;
    std::filesystem::path loaded_;
    bool loadOnStart_ = true;
};

// "%d:%2.2d.%3.3d", from an hour on "%d:%2.2d:%2.2d.%3.3d".
std::string phoneRecordTime(std::int64_t ms);

} // namespace kestrane::recording
