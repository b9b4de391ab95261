#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The wave editors' view core, without widgets: the marks and the committed selection, the
// zoom (frames per view column), the scroll scale, column/frame conversion, mouse grabbing and
// dragging with their limits, drag scrolling, the overview reduction and the time texts. The
// audio editor and the phone recorder both draw from it. Positions are frames from the start
// of the audio data, 64-bit.
namespace common {

using Frames = std::int64_t;

// The scroll bar's range is 16-bit: the smallest scale >= 1 with total / scale <= 32767.
Frames scrollScaleFor(Frames totalFrames);
// Frames per column that show `totalFrames` in `columns` columns: total / columns + 0.5,
// rounded to the nearest integer (halves to even), at least 1.
Frames fullViewZoom(Frames totalFrames, int columns);
// A playing cursor pages the view only when a redraw is cheap: one block of 1024 output
// frames at this zoom stays within 64 KB.
bool cheapRedraw(Frames zoom, int frameBytes);

// "m:ss.zzz" below one hour, "h:mm:ss.zzz" below one day, else "d:hh:mm:ss.zzz".
std::string sampleToTimeText(Frames frames, int sampleRate);
// A time text as above as the cart runtime "mm:ss.t" (tenths cut, not rounded); minutes of an
// hour or more are counted on. Empty when the text is no time.
std::string convertMMTimetoOmbrixtime(std::string_view timeText);

enum class DragMode { None, Left, Right };

// What a press on the main view did.
enum class PressResult { Nothing, GrabbedLeft, GrabbedRight, MovedLeft, MovedRight };

// The audition range of the committed selection; empty when nothing is selected (an empty or
// inverted selection plays and saves nothing).
struct FrameRange {
    Frames first = 0;
    Frames count = 0;
};

class WaveView {
public:
    static constexpr int kGrabColumns = 5;
    static constexpr Frames kNudgeFrames = 1000;
    static constexpr Frames kPreviewFrames = 22000;

    // Opens the view onto a file of `totalFrames`, the selection as given (the whole file, or
    // the sound found by a trim), zoomed to the whole file.
    void load(Frames totalFrames, int sampleRate, int frameBytes, Frames selStart, Frames selEnd);
    // Sets the marks and the committed selection (a trim's finding once the file is read).
    void select(Frames selStart, Frames selEnd);
    // Empties the view; the marks span the last file's length.
    void clear();
    // The main view's and the overview's widths in columns (at least 4 each).
    void setColumns(int mainColumns, int overviewColumns);

    bool isLoaded() const { return loaded_; }
    Frames totalFrames() const { return total_; }
    int sampleRate() const { return rate_; }
    int frameBytes() const { return frameBytes_; }
    int columns() const { return columns_; }
    int overviewColumns() const { return overviewColumns_; }
    Frames scrollScale() const { return scrollScale_; }
    Frames zoom() const { return zoom_; }
    Frames zoomMax() const { return zoomMax_; }
    Frames overviewStep() const { return overviewStep_; }
    Frames viewStart() const { return viewStart_; }
    Frames leftMark() const { return leftMark_; }
    Frames rightMark() const { return rightMark_; }
    Frames selStart() const { return selStart_; }
    Frames selEnd() const { return selEnd_; }
    Frames lastLeftMark() const { return lastLeftMark_; }
    Frames playCursor() const { return playCursor_; }
    bool isDragging() const { return dragMode_ != DragMode::None; }
    DragMode dragMode() const { return dragMode_; }

    // The scroll bar: enabled when the file is longer than the view at this zoom.
    bool scrollEnabled() const;
    int scrollMax() const;
    int scrollSmallStep() const;
    int scrollLargeStep() const;
    int scrollPosition() const;

    // Column of a frame on the main view (clamped to -10..columns+10), and back (clamped to
    // the file).
    int sampleToColumn(Frames frame) const;
    Frames columnToSample(int column) const;
    int overviewColumn(Frames frame) const;

    // Zoom changes keep the start; the zoom is held to 1..zoomMax.
    void setZoom(Frames zoom);
    void fullView();
    void realView();
    void zoomToSelection();
    // A new start from the scroll bar's position.
    bool scrollTo(int position);

    // Mouse on the main view (the caller passes the column). Nothing while playing.
    PressResult leftPress(int column);
    bool rightPress(int column);
    // Near a marker line: the marker cursor shows.
    bool nearMarker(int column) const;
    // Moves the dragged marker; true when it moved. `wantScroll` tells whether the pointer
    // left the view on a side where the view can still scroll.
    bool dragTo(int column, bool* wantScroll = nullptr);
    // Commits the marks as the selection.
    void release();
    // One step of the drag scroll with the pointer at `column`; false when the view cannot
    // move further (the scroll timer then stops).
    bool dragScrollTick(int column);

    // The overview: a band from `bandStart` to `column` (a plain click when equal) zooms the
    // main view onto it.
    void overviewRelease(int bandStart, int column);

    // Nudges by kNudgeFrames, held to the file; the returned range is the preview to play.
    FrameRange nudgeLeft(int direction);
    FrameRange nudgeRight(int direction);
    // The nudge buttons by number (`BitBtn1Click`..`BitBtn4Click`): 1 "<<|" start mark back,
    // 2 "|>>" end mark on, 3 ">>|" start mark on, 4 "|<<" end mark back. Nullopt for another
    // number or with nothing loaded.
    std::optional<FrameRange> nudge(int which);

    // The committed selection as a play/save range; count 0 when empty or inverted.
    FrameRange selection() const;

    // Audition.
    void startPlaying();
    void stopPlaying();
    bool isPlaying() const { return playing_; }
    // The output's position `p` within the range: moves the cursor and returns true when the
    // view paged to follow it.
    bool playPosition(Frames p);

private:
    void updateZoomRange();
    Frames clampFrame(Frames f) const;

    bool loaded_ = false;
    Frames total_ = 0;
    Frames lastTotal_ = 0;
    int rate_ = 44100;
    int frameBytes_ = 4;
    int columns_ = 400;
    int overviewColumns_ = 400;
    Frames scrollScale_ = 1;
    Frames zoom_ = 1;
    Frames zoomMax_ = 1;
    Frames overviewStep_ = 1;
    Frames viewStart_ = 0;
    Frames leftMark_ = 0;
    Frames rightMark_ = 0;
    Frames selStart_ = 0;
    Frames selEnd_ = 0;
    Frames lastLeftMark_ = 0;
    Frames playCursor_ = -1;
    bool playing_ = false;
    DragMode dragMode_ = DragMode::None;
};

// Reduces interleaved PCM (8-bit unsigned or 16-bit signed, 1 or 2 channels) to overview
// columns of `step` frames: per channel the excursion from silence of larger magnitude (the
// positive one on a tie), with the silence value added back. Fed block by block; a group cut
// short by the end of the data is dropped.
class OverviewReducer {
public:
    OverviewReducer(int bitsPerSample, int channels, Frames step);
    void feed(const std::uint8_t* data, std::size_t bytes);
    // Column values per channel (8-bit: 0..255, 16-bit: signed).
    const std::vector<std::int32_t>& column(int channel) const { return columns_[channel]; }
    std::size_t columnCount() const { return columns_[0].size(); }

private:
    void takeFrames(const std::uint8_t* data, std::size_t frames);

    int bits_;
    int channels_;
    Frames step_;
    Frames inGroup_ = 0;
    std::int32_t low_[2] = {0, 0};
    std::int32_t high_[2] = {0, 0};
    std::vector<std::int32_t> columns_[2];
    std::vector<std::uint8_t> partial_; // bytes of a frame cut by a block edge
};

} // namespace common
