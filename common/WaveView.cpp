/*
 * Maps a loaded file's frames to view columns and back, and lets mouse, scroll, nudge and playback
 * calls move the view and two marks over it. load() sets up the scales from the widths that
 * setColumns() stored, and updateZoomRange() works them out again when the widths change. A drag
 * runs from leftPress() through dragTo() or dragScrollTick() to release(): it moves the marks
 * alone, and release() copies them into the committed selection that selection() and
 * playPosition() read. Presses without a drag and nudges write mark and selection together.
 * OverviewReducer stands apart and folds raw PCM blocks into one peak per channel and column.
 */
#include "common/WaveView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

constexpr Frames kScrollRange = 32767;

// nearbyint follows the current floating-point rounding mode; halves go to even in the default
// mode, so 2.5 gives 2 and 3.5 gives 4.
Frames roundHalfEven(double value) {
    return static_cast<Frames>(std::nearbyint(value));
}

// Clamped while still 64-bit, so a large frame count cannot wrap when narrowed to int.
int clampInt(Frames v, Frames lo, Frames hi) {
    return static_cast<int>(std::clamp(v, lo, hi));
}

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Frames scrollScaleFor(Frames totalFrames) {
    if (totalFrames <= kScrollRange)
        return 1;
    // Division rounded up: 32767 frames keep scale 1, 32768 give 2, so the scaled length stays
    // within the range.
    return (totalFrames + kScrollRange - 1) / kScrollRange;
}

Frames fullViewZoom(Frames totalFrames, int columns) {
    if (columns <= 0)
        return 1;
    // Adding 0.5 before rounding keeps zoom * columns from falling short of the file: 1000 frames
    // in 400 columns give 2.5 + 0.5 = 3. An exact quotient goes to the even neighbour, so 800
    // frames give 2 but 1200 give 4.
    return std::max<Frames>(1, roundHalfEven(static_cast<double>(totalFrames) / columns + 0.5));
}

bool cheapRedraw(Frames zoom, int frameBytes) {
    // With 4-byte frames, zoom 15 passes (61440 bytes) and zoom 16 does not (65536).
    return zoom * frameBytes * 1024 <= 65535;
}

std::string sampleToTimeText(Frames frames, int sampleRate) {
    if (sampleRate <= 0)
        sampleRate = 44100;
    // Multiplied before dividing to keep the milliseconds, which are cut, not rounded. Negative
    // positions read as zero. At 44100 Hz, 161472150 frames are 3661500 ms, shown as
    // "1:01:01.500".
    const Frames ms = std::max<Frames>(0, frames) * 1000 / sampleRate;
    const long long milli = ms % 1000;
    const long long seconds = ms / 1000 % 60;
    const long long minutes = ms / 60000 % 60;
    const long long hours = ms / 3600000 % 24;
    const long long days = ms / 86400000;
    char text[64];
    if (ms < 3600000)
        std::snprintf(text, sizeof text, "%lld:%2.2lld.%3.3lld", static_cast<long long>(ms / 60000),
                      seconds, milli);
    else if (ms < 86400000)
        std::snprintf(text, sizeof text, "%lld:%2.2lld:%2.2lld.%3.3lld",
                      static_cast<long long>(ms / 3600000), minutes, seconds, milli);
    else
        std::snprintf(text, sizeof text, "%lld:%2.2lld:%2.2lld:%2.2lld.%3.3lld", days, hours,
                      minutes, seconds, milli);
    return text;
}

std::string convertMMTimetoOmbrixtime(std::string_view timeText) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    while (true) {
        const auto colon = timeText.find(':', from);
        // For the last field npos is passed on as the length, which takes the rest of the text.
        fields.push_back(
            timeText.substr(from, colon == std::string_view::npos ? colon : colon - from));
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    if (fields.size() < 2 || fields.size() > 4)
        return {};
    const std::string_view last = fields.back();
    const auto dot = last.find('.');
    if (dot == std::string_view::npos)
        return {};
    const std::string_view secondsText = last.substr(0, dot);
    const std::string_view milliText = last.substr(dot + 1);
    // allDigits also refuses empty text, so milliText[0] below has a character to read.
    if (!allDigits(secondsText) || !allDigits(milliText))
        return {};
    long long minutes = 0;
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        // At most nine digits per field keeps the value, even times 1440, well inside 64 bits.
        if (!allDigits(fields[i]) || fields[i].size() > 9)
            return {};
        const long long value = std::atoll(std::string(fields[i]).c_str());
        const std::size_t fromEnd = fields.size() - 1 - i; // 1 minutes, 2 hours, 3 days
        // Hours and days are folded into minutes by their distance from the seconds field:
        // "1:01:01.500" gives 1 * 60 + 1 = 61 minutes and the text "61:01.5".
        minutes += fromEnd == 1 ? value : fromEnd == 2 ? value * 60 : value * 1440;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%2.2lld:%2.2d.%c", minutes,
                  std::atoi(std::string(secondsText).c_str()), milliText[0]);
    return text;
}

void WaveView::load(Frames totalFrames, int sampleRate, int frameBytes, Frames selStart,
                    Frames selEnd) {
    // The total comes first because the scroll scale and the zoom below are derived from it. The
    // selection is stored as given; clampFrame() holds it to the file when it is read.
    total_ = std::max<Frames>(0, totalFrames);
    lastTotal_ = total_;
    rate_ = sampleRate > 0 ? sampleRate : 44100;
    frameBytes_ = frameBytes > 0 ? frameBytes : 4;
    scrollScale_ = scrollScaleFor(total_);
    leftMark_ = selStart_ = selStart;
    rightMark_ = selEnd_ = selEnd;
    lastLeftMark_ = selStart;
    viewStart_ = 0;
    playCursor_ = -1;
    playing_ = false;
    dragMode_ = DragMode::None;
    zoomMax_ = zoom_ = fullViewZoom(total_, columns_);
    // Set before updateZoomRange(), which returns at once while nothing is loaded and would leave
    // overviewStep_ at the previous file's value.
    loaded_ = true;
    updateZoomRange();
}

void WaveView::select(Frames selStart, Frames selEnd) {
    leftMark_ = selStart_ = lastLeftMark_ = selStart;
    rightMark_ = selEnd_ = selEnd;
}

void WaveView::clear() {
    loaded_ = false;
    leftMark_ = selStart_ = viewStart_ = 0;
    rightMark_ = selEnd_ = lastTotal_;
    playCursor_ = -1;
    playing_ = false;
    dragMode_ = DragMode::None;
}

void WaveView::setColumns(int mainColumns, int overviewColumns) {
    // At least 4 columns keeps the divisors above zero and the range 0..columns_ - 1 valid for the
    // clamps. Widths set before a load are kept and used by it.
    columns_ = std::max(4, mainColumns);
    overviewColumns_ = std::max(4, overviewColumns);
    if (loaded_)
        updateZoomRange();
}

void WaveView::updateZoomRange() {
    if (!loaded_)
        return;
    zoomMax_ = fullViewZoom(total_, columns_);
    overviewStep_ = fullViewZoom(total_, overviewColumns_);
    // A wider view lowers the limit and may pull the zoom down; a narrower one leaves the zoom
    // alone. With 1000 frames, going from 400 to 200 columns raises the limit from 3 to 6 while
    // the zoom stays 3.
    zoom_ = std::clamp<Frames>(zoom_, 1, zoomMax_);
}

bool WaveView::scrollEnabled() const {
    return loaded_ && columns_ < total_ / scrollScale_ && zoom_ < zoomMax_;
}
int WaveView::scrollMax() const {
    return static_cast<int>(total_ / scrollScale_);
}
int WaveView::scrollSmallStep() const {
    // One column's worth of frames; dragScrollTick() uses it and the large step, 50 columns, as
    // frame counts.
    return clampInt(zoom_, 1, kScrollRange);
}
int WaveView::scrollLargeStep() const {
    return clampInt(50 * zoom_, 1, kScrollRange);
}
int WaveView::scrollPosition() const {
    return static_cast<int>(viewStart_ / scrollScale_);
}

Frames WaveView::clampFrame(Frames f) const {
    return std::clamp<Frames>(f, 0, total_);
}

int WaveView::sampleToColumn(Frames frame) const {
    // Division cuts toward zero, so frames less than one column left of the view still give column
    // 0: at zoom 10 and start 100, frame 95 gives 0 and frame 90 gives -1.
    const Frames column = (clampFrame(frame) - viewStart_) / zoom_;
    // The ten spare columns exceed kGrabColumns, so a mark far outside the view cannot be grabbed
    // from inside it.
    return clampInt(column, -10, columns_ + 10);
}

Frames WaveView::columnToSample(int column) const {
    // Gives the first frame of the column, and a pointer outside the view counts as its nearest
    // edge column. Going from frame to column and back can therefore lose up to zoom_ - 1 frames.
    return clampFrame(std::clamp(column, 0, columns_ - 1) * zoom_ + viewStart_);
}

int WaveView::overviewColumn(Frames frame) const {
    return static_cast<int>(clampFrame(frame) / overviewStep_);
}

void WaveView::setZoom(Frames zoom) {
    if (!loaded_ || zoom <= 0)
        return;
    zoom_ = std::clamp<Frames>(zoom, 1, zoomMax_);
    updateZoomRange();
}

void WaveView::fullView() {
    viewStart_ = 0;
    setZoom(zoomMax_);
}

void WaveView::realView() {
    setZoom(1);
}

void WaveView::zoomToSelection() {
    if (!loaded_)
        return;
    const Frames span = std::max<Frames>(0, selEnd_ - selStart_);
    const Frames zoom =
        std::max<Frames>(1, roundHalfEven(static_cast<double>(span) / columns_ + 0.5));
    // Tested with the new zoom, so the view stays put if the selection will fit from the present
    // start. For 10000..12000 in 400 columns the zoom is 6, covering 2400 frames: a start of 9800
    // is kept, 9500 moves to 10000.
    if (selEnd_ > viewStart_ + zoom * columns_ || selStart_ < viewStart_)
        viewStart_ = clampFrame(selStart_);
    setZoom(zoom);
}

bool WaveView::scrollTo(int position) {
    // Positions count in steps of scrollScale_, so sending scrollPosition() back may move the
    // start slightly: at scale 3, start 100 reads as 33 and returns as 99.
    const Frames start = clampFrame(static_cast<Frames>(std::max(0, position)) * scrollScale_);
    if (start == viewStart_)
        return false;
    viewStart_ = start;
    return true;
}

bool WaveView::nearMarker(int column) const {
    if (!loaded_)
        return false;
    return std::abs(column - sampleToColumn(leftMark_)) <= kGrabColumns ||
           std::abs(column - sampleToColumn(rightMark_)) <= kGrabColumns;
}

PressResult WaveView::leftPress(int column) {
    if (!loaded_ || isDragging() || playing_)
        return PressResult::Nothing;
    const int left = sampleToColumn(leftMark_);
    const int right = sampleToColumn(rightMark_);
    // The left marker is tried first but only left of the right one, which settles overlapping
    // grab zones: with markers at 100 and 103, a press at 101 takes the left and one at 103 the
    // right.
    if (std::abs(column - left) <= kGrabColumns && column < right) {
        dragMode_ = DragMode::Left;
        return PressResult::GrabbedLeft;
    }
    if (std::abs(column - right) <= kGrabColumns) {
        dragMode_ = DragMode::Right;
        return PressResult::GrabbedRight;
    }
    if (column < right) {
        // No drag begins here, so the selection is committed at once instead of waiting for
        // release().
        leftMark_ = selStart_ = columnToSample(column);
        return PressResult::MovedLeft;
    }
    return PressResult::Nothing;
}

bool WaveView::rightPress(int column) {
    if (!loaded_ || isDragging() || playing_)
        return false;
    if (column <= sampleToColumn(leftMark_))
        return false;
    rightMark_ = selEnd_ = columnToSample(column);
    return true;
}

bool WaveView::dragTo(int column, bool* wantScroll) {
    if (wantScroll)
        *wantScroll = false;
    if (!isDragging())
        return false;
    // Scrolling is asked for only while the marks are more than one frame apart; otherwise the
    // dragged mark would have no room to follow.
    if (column < 0 && viewStart_ > 0 && leftMark_ + 1 < rightMark_) {
        if (wantScroll)
            *wantScroll = true;
        column = 0;
    }
    if (column >= columns_ && leftMark_ < rightMark_ - 1) {
        column = columns_ - 1;
        if (wantScroll)
            *wantScroll = zoom_ * columns_ + viewStart_ < total_;
    }
    int low = 0;
    int high = 0;
    if (dragMode_ == DragMode::Left) {
        low = 0;
        high = sampleToColumn(rightMark_) - 1;
    } else {
        low = sampleToColumn(leftMark_) + 1;
        high = sampleToColumn(total_);
    }
    // This check must precede the clamp below, whose result is undefined when low exceeds high.
    if (high < low)
        return false; // the other marker is off this side of the view: nowhere to go
    column = std::clamp(column, low, high);
    Frames& mark = dragMode_ == DragMode::Left ? leftMark_ : rightMark_;
    // Compared by column so that a resting pointer does not snap the mark: at zoom 10 and start 0,
    // a mark at 1234 stays there while the pointer is in column 123.
    if (column == sampleToColumn(mark))
        return false;
    const Frames frame = columnToSample(column);
    // The marks stay at least one frame apart whatever the rounding of the columns.
    if (dragMode_ == DragMode::Left ? frame >= rightMark_ : frame <= leftMark_)
        return false;
    mark = frame;
    return true;
}

void WaveView::release() {
    if (!isDragging())
        return;
    dragMode_ = DragMode::None;
    selStart_ = lastLeftMark_ = leftMark_;
    selEnd_ = rightMark_;
}

bool WaveView::dragScrollTick(int column) {
    if (!isDragging())
        return false;
    // Distance from the first column's frame to the last column's. The limits below use it so that
    // the edge column under the pointer keeps to its own side of the other mark and within the
    // file: at zoom 10 and 400 columns it is 3990, so a right drag in 100000 frames stops at start
    // 96010.
    const Frames span = zoom_ * (columns_ - 1);
    Frames low = 0;
    Frames high = 0;
    if (dragMode_ == DragMode::Left) {
        low = 0;
        high = rightMark_ - span - 1;
    } else {
        low = leftMark_ + 1;
        high = total_ - span;
    }
    const Frames small = scrollSmallStep();
    const Frames large = scrollLargeStep();
    Frames start = viewStart_;
    if (column < 0) {
        // Speed grows with the distance outside: columns -1 and -2 take the small step, -3 to -5
        // the large one, and beyond that four times the large one. At zoom 10 these are 10, 500
        // and 2000 frames.
        const Frames step = column < -5 ? 4 * large : column < -2 ? large : small;
        start = std::max(viewStart_ - step, low);
        // The limit may already lie on the wrong side of the start, so a result that would not
        // move left ends the scroll instead of jumping right.
        if (start >= viewStart_)
            return false;
    } else if (column >= columns_) {
        const Frames step = column > columns_ + 4   ? 4 * large
                            : column > columns_ + 1 ? large
                                                    : small;
        start = std::min(viewStart_ + step, high);
        if (start <= viewStart_)
            return false;
    } else {
        return false;
    }
    viewStart_ = clampFrame(start);
    // The view has moved under a still pointer, so the mark is brought to the edge column again.
    // The tick counts as a success even if the mark stays.
    dragTo(std::clamp(column, 0, columns_ - 1));
    return true;
}

void WaveView::overviewRelease(int bandStart, int column) {
    if (!loaded_ || playing_)
        return;
    column = std::clamp(column, 0, overviewColumns_);
    bandStart = std::clamp(bandStart, 0, overviewColumns_);
    const Frames start = clampFrame(std::min(bandStart, column) * overviewStep_);
    Frames zoom = 1;
    if (column != bandStart) {
        // A forward band counts both end columns, a backward one takes one more. With 400000
        // frames and 400 columns in both views, 100 to 199 gives n = 100 and zoom 250; 199 to 100
        // gives n = 101 and zoom 253. A plain click skips this and shows single frames.
        const Frames n = std::abs(column - bandStart) + (column > bandStart ? 1 : 2);
        const double perColumn = static_cast<double>(total_) / overviewColumns_;
        zoom = std::max<Frames>(1, roundHalfEven(perColumn * n / columns_ + 0.5));
    }
    viewStart_ = start;
    setZoom(zoom);
}

FrameRange WaveView::nudgeLeft(int direction) {
    if (!loaded_)
        return {};
    // Held to the file: a mark outside it would reach the readers as a negative position.
    leftMark_ = selStart_ = clampFrame(leftMark_ + direction * kNudgeFrames);
    lastLeftMark_ = leftMark_;
    // The preview runs forward from the new start mark and is cut at the end of the file. The end
    // mark is not consulted; if the marks cross, selection() reports an empty range.
    return {leftMark_, std::min(kPreviewFrames, total_ - leftMark_)};
}

FrameRange WaveView::nudgeRight(int direction) {
    if (!loaded_)
        return {};
    rightMark_ = selEnd_ = clampFrame(rightMark_ + direction * kNudgeFrames);
    // The preview leads up to the end mark: a mark at 50000 plays from 28000, one at 5000 plays
    // from 0 with 5000 frames.
    const Frames first = std::max<Frames>(0, rightMark_ - kPreviewFrames);
    return {first, rightMark_ - first};
}

std::optional<FrameRange> WaveView::nudge(int which) {
    if (!loaded_)
        return std::nullopt;
    switch (which) {
    case 1:
        return nudgeLeft(-1);
    case 2:
        return nudgeRight(+1);
    case 3:
        return nudgeLeft(+1);
    case 4:
        return nudgeRight(-1);
    default:
        return std::nullopt;
    }
}

FrameRange WaveView::selection() const {
    if (!loaded_ || selEnd_ <= selStart_)
        return {};
    // Both ends are clamped before subtracting: 900..1500 in a 1000-frame file gives 100 frames
    // from 900, and 1200..1500 gives none.
    const Frames first = clampFrame(selStart_);
    return {first, std::max<Frames>(0, clampFrame(selEnd_) - first)};
}

void WaveView::startPlaying() {
    playing_ = true;
    playCursor_ = -1;
}

void WaveView::stopPlaying() {
    playing_ = false;
    playCursor_ = -1;
}

bool WaveView::playPosition(Frames p) {
    if (!playing_ || p <= 0)
        return false;
    // The output counts from the start of the selection, while the view needs a position in the
    // file.
    const Frames at = p + selStart_;
    const int column = sampleToColumn(at);
    bool paged = false;
    // Pages only when the cursor enters a new column past the right edge; the new page then starts
    // at the cursor. A cursor left of the view does not page.
    if (column != sampleToColumn(playCursor_) && column >= columns_ &&
        cheapRedraw(zoom_, frameBytes_)) {
        viewStart_ = clampFrame(at);
        paged = true;
    }
    playCursor_ = at;
    return paged;
}

// Depths other than 8 are read as 16-bit, and the channel count is held to the size of the
// two-element arrays. A step of zero would keep takeFrames() looping without using up frames.
OverviewReducer::OverviewReducer(int bitsPerSample, int channels, Frames step)
    : bits_(bitsPerSample == 8 ? 8 : 16), channels_(std::clamp(channels, 1, 2)),
      step_(std::max<Frames>(1, step)) {}

// Blocks may end inside a frame. With 4-byte frames, a 10-byte block yields two frames and keeps 2
// bytes; the next block's first 2 bytes complete that frame before the rest is read in place.
void OverviewReducer::feed(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t frameBytes = static_cast<std::size_t>(bits_ / 8 * channels_);
    std::size_t at = 0;
    if (!partial_.empty()) {
        while (partial_.size() < frameBytes && at < bytes)
            partial_.push_back(data[at++]);
        if (partial_.size() < frameBytes)
            return;
        takeFrames(partial_.data(), 1);
        partial_.clear();
    }
    const std::size_t whole = (bytes - at) / frameBytes;
    takeFrames(data + at, whole);
    at += whole * frameBytes;
    partial_.assign(data + at, data + bytes);
}

void OverviewReducer::takeFrames(const std::uint8_t* data, std::size_t frames) {
    // The per-frame work is a min and a max per channel: the loop below is the whole cost of
    // the overview beyond reading the file.
    const std::int32_t silence = bits_ == 8 ? 128 : 0;
    const std::size_t frameBytes = static_cast<std::size_t>(bits_ / 8 * channels_);
    while (frames > 0) {
        // Stops at the end of the input or of the current column, whichever is nearer; inGroup_,
        // low_ and high_ carry an unfinished column into the next call.
        const std::size_t n = static_cast<std::size_t>(
            std::min<Frames>(static_cast<Frames>(frames), step_ - inGroup_));
        for (int c = 0; c < channels_; ++c) {
            std::int32_t low = low_[c];
            std::int32_t high = high_[c];
            if (bits_ == 8) {
                const std::uint8_t* p = data + c;
                for (std::size_t f = 0; f < n; ++f, p += frameBytes) {
                    const std::int32_t v = static_cast<std::int32_t>(*p) - 128;
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            } else {
                const std::uint8_t* p = data + 2 * c;
                for (std::size_t f = 0; f < n; ++f, p += frameBytes) {
                    // Built from bytes, low byte first, so the data needs no alignment; the cast
                    // through 16 bits restores the sign, so FF FF becomes -1.
                    const std::int32_t v =
                        static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            low_[c] = low;
            high_[c] = high;
        }
        inGroup_ += static_cast<Frames>(n);
        data += n * frameBytes;
        frames -= n;
        if (inGroup_ == step_) {
            for (int c = 0; c < channels_; ++c) {
                // Negating in 32 bits keeps -32768 representable as 32768. In 8-bit data, samples
                // 100 and 140 are -28 and 12 from silence, so -28 wins and is stored as 100.
                const std::int32_t peak = -low_[c] > high_[c] ? low_[c] : high_[c];
                columns_[c].push_back(peak + silence);
                // Zero is silence here, so the next column's extremes start from it and a
                // one-sided group leaves the other at zero.
                low_[c] = high_[c] = 0;
            }
            inGroup_ = 0;
        }
    }
}

} // namespace common
