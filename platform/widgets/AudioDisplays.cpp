/*
 * Draws live pictures of the sound passing through a SampleTap: spectrum bars, a scope, a
 * scrolling spectrogram and a level bar. The base class owns the timing: while its widget is
 * visible, a timer calls refresh(), which copies the frames written since the last call and hands
 * them to the subclass's take(). take() updates the picture's state and says whether it changed,
 * and only then is a repaint asked for; paintEvent() draws from that state alone. A take() with no
 * frames means the input has gone quiet, and forget() clears the state when the widget is hidden.
 */
#include "platform/widgets/AudioDisplays.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The most frames one refresh takes: a window thread held up longer shows only the latest.
constexpr int kMaxTake = 8192;
// Refreshes with no frames before the picture falls: a sound card whose buffers are longer than
// the refresh period leaves some refreshes empty while it plays.
constexpr int kQuietRefreshes = 4;
// The blocks a spectrum refresh averages at most: the latest 2048 frames (two output buffers).
constexpr int kSpectrumFrames = 2048;

// Averages left and right, so equal sound in opposite phase cancels to 0.
float monoAt(const float* stereo, int frame) {
    return (stereo[2 * frame] + stereo[2 * frame + 1]) * 0.5f;
}

// The lower limit keeps log10 away from zero: silence reads -240 dB instead of minus infinity.
double decibels(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

} // namespace

// --- AudioDisplay ------------------------------------------------------------------------------

AudioDisplay::AudioDisplay(audio::SampleTap& tap, TimerService& timers, QWidget* parent)
    : QWidget(parent), tap_(tap), timers_(timers) {
    // Qt no longer clears the widget before painting, so each paintEvent() has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Room for the largest take in stereo, so the resize in refresh() does not allocate.
    frames_.reserve(static_cast<std::size_t>(kMaxTake) * 2);
    timer_ = timers_.createTimer("audio display", refreshMs_, [this] { refresh(); });
}

AudioDisplay::~AudioDisplay() {
    if (listening_)
        tap_.unlisten();
}

void AudioDisplay::setRefreshMs(int ms) {
    // Periods under 10 ms are raised to 10.
    refreshMs_ = std::max(ms, 10);
    if (timer_->interval() != refreshMs_)
        timer_->setInterval(refreshMs_);
}

void AudioDisplay::wake() {
    if (listening_ && timer_->resting())
        timer_->wake();
}

void AudioDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow(isVisible());
}

void AudioDisplay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window stays visible: its displays go on (it comes back as it was).
    follow(isVisible());
}

// Both show and hide events end here. The early return pairs each listen() with one unlisten(),
// which the destructor relies on when it looks at listening_.
void AudioDisplay::follow(bool on) {
    if (on == listening_)
        return;
    listening_ = on;
    if (on) {
        tap_.listen();
        // Starts at the tap's present end, so sound from before the widget was shown is not drawn.
        cursor_ = tap_.written();
        quietRefreshes_ = 0;
        timer_->setEnabled(true);
    } else {
        tap_.unlisten();
        timer_->setEnabled(false);
        forget();
    }
}

void AudioDisplay::refresh() {
    if (!listening_)
        return;
    const std::int64_t end = tap_.written();
    // With the cursor at 1000 and the end at 20000, reading starts at 11808: the latest 8192
    // frames are taken and the 10808 before them are skipped.
    const std::int64_t from = std::max(cursor_, end - kMaxTake);
    int frames = static_cast<int>(end - from);
    // Moves on even if the copy below fails; those frames are given up rather than tried again.
    cursor_ = end;
    if (frames > 0) {
        frames_.resize(static_cast<std::size_t>(frames) * 2);
        if (!tap_.copy(from, frames, frames_.data()))
            frames = 0; // overwritten while copied: the next refresh has newer ones
    }
    bool changed = false;
    if (frames > 0) {
        quietRefreshes_ = 0;
        // The fifth empty refresh in a row is the first to pass nullptr and 0, so take() must
        // check the count before it touches the pointer. A failed copy counts as empty too.
        changed = take(frames_.data(), frames);
    } else if (++quietRefreshes_ > kQuietRefreshes) {
        changed = take(nullptr, 0);
    }
    if (changed)
        update();
    // The timer rests only once the input is quiet and the subclass reports its picture settled;
    // until then the falling bars still need their refreshes. wake() ends the rest early.
    if (frames == 0 && quietRefreshes_ > kQuietRefreshes && settled())
        timer_->restUntil(timers_.nextSecondMs());
}

// --- SpectrumDisplay ---------------------------------------------------------------------------

SpectrumDisplay::SpectrumDisplay(audio::SampleTap& tap, TimerService& timers,
                                 const SpectrumSettings& settings, QWidget* parent)
    : AudioDisplay(tap, timers, parent), settings_(settings),
      analyser_(settings.fftLength, settings.window),
      bars_(analyser_.length() / 2, settings.decay, settings.peakSpeed),
      gain_(static_cast<float>(std::pow(10.0, settings.gainDb / 20.0))) {
    // Buffer sizes follow the length the analyser reports, not the one in the settings, so they
    // fit what amplitudes() reads and writes.
    const auto length = static_cast<std::size_t>(analyser_.length());
    history_.assign(length, 0.0f);
    block_.assign(length, 0.0f);
    amplitudes_.assign(static_cast<std::size_t>(analyser_.bins()), 0.0f);
    power_.assign(static_cast<std::size_t>(analyser_.bins()), 0.0);
    heights_.assign(static_cast<std::size_t>(bars_.count()), 0.0f);
}

// Turns an amplitude into a share of the widget's height. On the logarithmic scale kFloorDb maps
// to 0 and 0 dB to 1, so a value halfway between them in decibels gives 0.5; anything outside is
// clamped.
float SpectrumDisplay::barHeight(float amplitude) const {
    const double a = static_cast<double>(amplitude) * gain_;
    if (!settings_.logarithmic)
        return static_cast<float>(std::clamp(a, 0.0, 1.0));
    return static_cast<float>(std::clamp((decibels(a) - kFloorDb) / -kFloorDb, 0.0, 1.0));
}

// Measures the newest sound in one of two ways: whole blocks when the refresh brings at least one,
// otherwise the sliding history. Both leave summed power in power_ and the number of blocks in
// `blocks`, so the bar heights come from one formula.
bool SpectrumDisplay::take(const float* stereo, int frames) {
    if (frames == 0)
        return bars_.fall();
    const int length = analyser_.length();
    std::fill(power_.begin(), power_.end(), 0.0);
    int blocks = 0;
    if (frames >= length) {
        // The power of the latest whole blocks, averaged: one block of 32 frames is a glimpse of
        // under a millisecond, the blocks of a refresh are what was heard.
        const int count = std::min(frames / length, std::max(1, kSpectrumFrames / length));
        for (int b = 0; b < count; ++b) {
            // Blocks are counted back from the end, so the remainder left out is the oldest: with
            // 1000 frames and a length of 512, the single block starts at frame 488.
            const int first = frames - (count - b) * length;
            for (int i = 0; i < length; ++i)
                block_[static_cast<std::size_t>(i)] = monoAt(stereo, first + i);
            analyser_.amplitudes(block_.data(), amplitudes_.data());
            for (std::size_t k = 0; k < power_.size(); ++k)
                power_[k] += static_cast<double>(amplitudes_[k]) * amplitudes_[k];
            ++blocks;
        }
    }
    // The latest `length` samples, for a refresh that brings less than a block.
    const int kept = std::min(frames, length);
    std::move(history_.begin() + kept, history_.end(), history_.begin());
    for (int i = 0; i < kept; ++i)
        history_[static_cast<std::size_t>(length - kept + i)] = monoAt(stereo, frames - kept + i);
    if (blocks == 0) {
        analyser_.amplitudes(history_.data(), amplitudes_.data());
        for (std::size_t k = 0; k < power_.size(); ++k)
            power_[k] = static_cast<double>(amplitudes_[k]) * amplitudes_[k];
        blocks = 1;
    }
    // Bar i shows bin i + 1: bin 0 is the constant offset of the signal and gets no bar. The root
    // turns the mean power back into an amplitude.
    for (std::size_t i = 0; i < heights_.size(); ++i)
        heights_[i] = barHeight(static_cast<float>(std::sqrt(power_[i + 1] / blocks)));
    return bars_.step(heights_.data());
}

// Clears the history as well as the bars, or the first short refresh after showing again would mix
// in samples from before the widget was hidden.
void SpectrumDisplay::forget() {
    bars_.clear();
    std::fill(history_.begin(), history_.end(), 0.0f);
}

void SpectrumDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int count = bars_.count();
    const int w = width();
    const int h = height();
    // The gradient spans the widget, not the bar, so a colour belongs to a height: only tall bars
    // reach the yellow at the top.
    QLinearGradient gradient(0, h, 0, 0);
    gradient.setColorAt(0.0, settings_.bars);
    gradient.setColorAt(0.7, settings_.bars.lighter(130));
    gradient.setColorAt(1.0, QColor(255, 220, 0));
    const QBrush brush(gradient);
    for (int i = 0; i < count; ++i) {
        // Both edges come from the same division, so the rounding spreads over the bars: 32 bars
        // on 100 pixels are 3 or 4 wide and end exactly at 100.
        const int left = i * w / count;
        const int right = (i + 1) * w / count;
        // Bars wider than 2 pixels give up one as a gap; with more bars than pixels each is still
        // drawn 1 wide.
        const int barWidth = right - left > 2 ? right - left - 1 : std::max(right - left, 1);
        const int bar =
            static_cast<int>(std::lround(bars_.bars()[static_cast<std::size_t>(i)] * h));
        if (bar > 0)
            painter.fillRect(QRect(left, h - bar, barWidth, bar), brush);
        const int peak =
            static_cast<int>(std::lround(bars_.peaks()[static_cast<std::size_t>(i)] * h));
        // The mark is 2 pixels high, so it is drawn only where it clears the top of the bar.
        if (peak > bar + 1)
            painter.fillRect(QRect(left, h - peak, barWidth, 2), settings_.peaks);
    }
}

// --- ScopeDisplay ------------------------------------------------------------------------------

ScopeDisplay::ScopeDisplay(audio::SampleTap& tap, TimerService& timers, double gain,
                           QWidget* parent)
    : AudioDisplay(tap, timers, parent), gain_(gain),
      trace_(static_cast<std::size_t>(kSpan) * 2, 0.0f) {}

// Repaints at once from the trace already held, so the new style shows even with no input.
void ScopeDisplay::setDrawing(ScopeDrawing drawing) {
    if (drawing_ == drawing)
        return;
    drawing_ = drawing;
    update();
}

// Slides the newest frames into the end of a trace of kSpan stereo frames; a longer refresh keeps
// only its last kSpan. No frames means a flat line at once, without a gradual fall.
bool ScopeDisplay::take(const float* stereo, int frames) {
    const bool wasFlat = flat_;
    if (frames == 0) {
        std::fill(trace_.begin(), trace_.end(), 0.0f);
    } else {
        const int fresh = std::min(frames, kSpan);
        std::move(trace_.begin() + 2 * fresh, trace_.end(), trace_.begin());
        std::copy(stereo + 2 * (frames - fresh), stereo + 2 * frames, trace_.end() - 2 * fresh);
    }
    flat_ = std::all_of(trace_.begin(), trace_.end(), [](float s) { return s == 0.0f; });
    // The change to flat is still painted once; after that, flat on flat asks for no repaint.
    return !(wasFlat && flat_);
}

void ScopeDisplay::forget() {
    std::fill(trace_.begin(), trace_.end(), 0.0f);
    flat_ = true;
}

void ScopeDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // At least 1, as the sample lookup divides by it.
    const int columns = std::max(width(), 1);
    const double half = height() / 2.0;
    const QColor colours[2] = {QColor(0, 255, 0), QColor(255, 220, 0)};
    for (int c = 0; c < 2; ++c) {
        // The left channel takes the upper half, the right channel the lower.
        const double top = c * half;
        const double mid = top + half / 2.0;
        const double reach = half / 2.0 - 1.0;
        painter.setPen(QColor(0, 70, 0));
        painter.drawLine(QPointF(0, mid), QPointF(width(), mid));
        painter.setPen(colours[c]);
        // Column x shows the frame at its place in the span.
        auto sample = [&](int x) {
            // Since x stays below columns, the result stays below kSpan. A widget narrower than
            // kSpan skips frames, a wider one repeats them.
            const auto frame =
                static_cast<std::size_t>(x) * kSpan / static_cast<std::size_t>(columns);
            // Clamped after the gain, so a loud signal flattens at the edge instead of running
            // into the other channel's half.
            return std::clamp(static_cast<double>(trace_[2 * frame + static_cast<std::size_t>(c)]) *
                                  gain_,
                              -1.0, 1.0);
        };
        switch (drawing_) {
        case ScopeDrawing::ConnectedLines:
        case ScopeDrawing::MirroredLines: {
            QPolygonF line;
            QPolygonF mirror;
            line.reserve(columns);
            for (int x = 0; x < columns; ++x) {
                line << QPointF(x, mid - sample(x) * reach);
                if (drawing_ == ScopeDrawing::MirroredLines)
                    mirror << QPointF(x, mid + sample(x) * reach);
            }
            painter.drawPolyline(line);
            // Only MirroredLines fills the second line; for ConnectedLines it stays empty.
            if (!mirror.isEmpty())
                painter.drawPolyline(mirror);
            break;
        }
        case ScopeDrawing::Dots: {
            QPolygonF dots;
            dots.reserve(columns);
            for (int x = 0; x < columns; ++x)
                dots << QPointF(x, mid - sample(x) * reach);
            painter.drawPoints(dots);
            break;
        }
        case ScopeDrawing::Spikes: // the magnitude, up from the bottom of the channel's half
            for (int x = 0; x < columns; ++x)
                painter.drawLine(QPointF(x, top + half - 1),
                                 QPointF(x, top + half - 1 - std::fabs(sample(x)) * (half - 2)));
            break;
        case ScopeDrawing::VerticalLines: // from the middle line to the sample
            for (int x = 0; x < columns; ++x)
                painter.drawLine(QPointF(x, mid), QPointF(x, mid - sample(x) * reach));
            break;
        }
    }
}

// --- SpectrogramDisplay ------------------------------------------------------------------------

SpectrogramDisplay::SpectrogramDisplay(audio::SampleTap& tap, TimerService& timers, QWidget* parent)
    : AudioDisplay(tap, timers, parent), analyser_(kFftLength, audio::FftWindow::Hann) {
    pending_.reserve(kColumnFrames);
    amplitudes_.assign(static_cast<std::size_t>(analyser_.bins()), 0.0f);
}

// Blends between the two stops around the level. For t = 0.4, between 0.3 and 0.55, f is 0.1 /
// 0.25 = 0.4 and the colour comes out as (80, 0, 128).
QRgb SpectrogramDisplay::colourOfDb(double db) {
    struct Stop {
        double at;
        int r, g, b;
    };
    static constexpr Stop kStops[] = {{0.0, 0, 0, 0},     {0.3, 0, 0, 160},
                                      {0.55, 200, 0, 80}, {0.75, 255, 140, 0},
                                      {0.9, 255, 255, 0}, {1.0, 255, 255, 255}};
    const double t = std::clamp((db - kFloorDb) / -kFloorDb, 0.0, 1.0);
    for (std::size_t i = 1; i < std::size(kStops); ++i) {
        if (t <= kStops[i].at) {
            const Stop& a = kStops[i - 1];
            const Stop& b = kStops[i];
            const double f = (t - a.at) / (b.at - a.at);
            auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
            return qRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
        }
    }
    return qRgb(255, 255, 255);
}

void SpectrogramDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize starts a new black picture. It is at least 1 by 1, so addColumn() has a last pixel
    // in every row, and Format_RGB32 gives the 32-bit pixels it writes as QRgb.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::black);
}

void SpectrogramDisplay::forget() {
    image_.fill(Qt::black);
    pending_.clear();
    columns_ = 0;
}

// Collects mono samples until a column is full and adds it; a remainder waits in pending_ for the
// next refresh. With no frames the picture stands still.
bool SpectrogramDisplay::take(const float* stereo, int frames) {
    if (frames == 0 || image_.isNull())
        return false;
    // Only the columns that still fit the picture are worth a transform.
    const std::int64_t room = static_cast<std::int64_t>(image_.width() + 1) * kColumnFrames;
    int first = 0;
    if (frames > room) {
        first = frames - static_cast<int>(room);
        // The waiting samples no longer join up with the first frame kept, so they must not share
        // a column with it.
        pending_.clear();
    }
    const std::int64_t before = columns_;
    for (int i = first; i < frames; ++i) {
        pending_.push_back(monoAt(stereo, i));
        if (static_cast<int>(pending_.size()) == kColumnFrames) {
            addColumn();
            pending_.clear();
        }
    }
    return columns_ != before;
}

// Scrolls the picture one pixel to the left and paints the newest spectrum into the last column,
// low frequencies at the bottom.
void SpectrogramDisplay::addColumn() {
    analyser_.amplitudes(pending_.data(), amplitudes_.data());
    const int w = image_.width();
    const int h = image_.height();
    const double top = analyser_.bins() - 1; // bins 1..length/2
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        // Source and target overlap, which memmove allows and memcpy does not.
        std::memmove(line, line + 1, static_cast<std::size_t>(w - 1) * sizeof(QRgb));
        // The row's band of bins, an equal share of the octaves from bin 1 to the last (one bin
        // or more), the loudest of them shown.
        const int row = h - 1 - y;
        // Equal steps up the picture multiply the bin number. With top = 512 and h = 100, row 0
        // shows bin 1, row 50 shows bins 22 and 23, and row 99 starts at bin 481. As lo is at
        // least 1, bin 0 is never shown.
        const int lo = static_cast<int>(std::pow(top, static_cast<double>(row) / h));
        // Near the bottom several rows fall on the same bin; the lower limit of lo + 1 keeps them
        // from being empty.
        const int hi = std::max(lo + 1, static_cast<int>(std::pow(top, (row + 1.0) / h)));
        float amplitude = 0.0f;
        for (int k = lo; k < hi && k <= top; ++k)
            amplitude = std::max(amplitude, amplitudes_[static_cast<std::size_t>(k)]);
        line[w - 1] = colourOfDb(decibels(amplitude));
    }
    ++columns_;
}

void SpectrogramDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn unscaled, as resizeEvent() keeps the image at the widget's size.
    painter.drawImage(0, 0, image_);
}

// --- LevelDisplay ------------------------------------------------------------------------------

LevelDisplay::LevelDisplay(audio::SampleTap& tap, TimerService& timers, int channel, int decay,
                           int peakSpeed, QWidget* parent)
    : AudioDisplay(tap, timers, parent), channel_(std::clamp(channel, 0, 1)),
      bars_(1, decay, peakSpeed) {}

// Passes the largest magnitude among the refresh's frames to a single bar, so a short click
// between two refreshes still counts.
bool LevelDisplay::take(const float* stereo, int frames) {
    if (frames == 0)
        return bars_.fall();
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i)
        peak = std::max(peak, std::fabs(stereo[2 * i + channel_]));
    return bars_.step(&peak);
}

void LevelDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    const int h = height();
    const int lit = static_cast<int>(std::lround(level() * h));
    // Green to 70 %, yellow to 90 %, red above, each lit up to the level.
    struct Band {
        double from, to;
        QColor colour;
    };
    const Band bands[] = {{0.0, 0.7, QColor(0, 200, 0)},
                          {0.7, 0.9, QColor(230, 210, 0)},
                          {0.9, 1.0, QColor(230, 0, 0)}};
    for (const Band& b : bands) {
        // A band's bottom uses the same rounding as the top of the band below, so they meet
        // without a gap.
        const int bottom = h - static_cast<int>(std::lround(b.from * h));
        const int top = h - static_cast<int>(std::lround(b.to * h));
        // With h = 100 and a level of 0.8, green is lit in full from row 30 to 100, yellow from
        // row 20 to 30, and red, which ends at row 10, stays dark.
        const int litTop = std::max(top, h - lit);
        painter.fillRect(QRect(1, top, width() - 2, bottom - top), b.colour.darker(400));
        if (litTop < bottom)
            painter.fillRect(QRect(1, litTop, width() - 2, bottom - litTop), b.colour);
    }
    const int peak = static_cast<int>(std::lround(this->peak() * h));
    if (peak > lit + 1)
        painter.fillRect(QRect(1, h - peak, width() - 2, 2), Qt::white);
}

} // namespace platform
