#pragma once

#include "platform/Clock.h"
#include "platform/audio/DisplayBars.h"
#include "platform/audio/FrequencyAnalyser.h"
#include "platform/audio/SampleTap.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A visual display of a stream: level bars, oscilloscope, spectrum, spectrogram. It follows its
// sample tap only while it is on the screen: shown, it listens to the tap and refreshes on a
// timer of its own at its refresh period (one output buffer's time: it has new frames at each
// look); hidden, it stops listening and its timer stops, so the audio thread copies nothing for
// it and the window thread neither wakes nor transforms. With nothing new to show (the stream
// stopped and everything has fallen) its timer rests until the next second; wake() ends that.
class AudioDisplay : public QWidget {
    Q_OBJECT
public:
    AudioDisplay(audio::SampleTap& tap, TimerService& timers, QWidget* parent = nullptr);
    ~AudioDisplay() override;

    void setRefreshMs(int ms);
    int refreshMs() const { return refreshMs_; }
    // Shown: listening to the tap and refreshing.
    bool following() const { return listening_; }
    // Shown with nothing to show: the timer rests until the next second or a wake().
    bool resting() const { return timer_->resting(); }
    // The stream may have started again: a resting display looks at once.
    void wake();
    // One refresh: the frames written since the last one are taken and the picture redrawn when
    // it changed (the timer's work).
    void refresh();

protected:
    // The frames that came since the last refresh (interleaved stereo, -1..1). `frames` is 0
    // when nothing came for a while: the display lets its picture fall. True when the picture
    // changed.
    virtual bool take(const float* stereo, int frames) = 0;
    // Nothing moves until frames come.
    virtual bool settled() const = 0;
    // Hidden: the display forgets what it showed.
    virtual void forget() = 0;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(bool on);

    audio::SampleTap& tap_;
    TimerService& timers_;
    std::unique_ptr<Timer> timer_;
    int refreshMs_ = 23;
    bool listening_ = false;
    std::int64_t cursor_ = 0;
    int quietRefreshes_ = 0;
    std::vector<float> frames_;
};

// Settings of a spectrum display: the transform's length and window, the gain, the amplitude
// scale, and how its bars fall (DisplayBars).
struct SpectrumSettings {
    int fftLength = 32;
    audio::FftWindow window = audio::FftWindow::Rectangular;
    double gainDb = 0.0;
    // A logarithmic scale shows 0 dB (full scale) at the top and kFloorDb at the bottom; the
    // linear scale shows the amplitude itself.
    bool logarithmic = false;
    int decay = 16;
    int peakSpeed = 5;
    QColor bars{0, 210, 0};
    QColor peaks{255, 255, 255};
};

// The spectrum: one bar per bin of the transform above 0 Hz (length / 2 bars), the power of the
// blocks that came since the last refresh averaged, lowest frequency at the left.
class SpectrumDisplay final : public AudioDisplay {
    Q_OBJECT
public:
    static constexpr double kFloorDb = -90.0;

    SpectrumDisplay(audio::SampleTap& tap, TimerService& timers, const SpectrumSettings& settings,
                    QWidget* parent = nullptr);

    const SpectrumSettings& settings() const { return settings_; }
    const audio::DisplayBars& bars() const { return bars_; }
    // The frequency at the middle of bar i.
    double barHz(int bar) const { return analyser_.binHz(bar + 1); }

protected:
    bool take(const float* stereo, int frames) override;
    bool settled() const override { return bars_.settled(); }
    void forget() override;
    void paintEvent(QPaintEvent* event) override;

private:
    float barHeight(float amplitude) const;

    SpectrumSettings settings_;
    audio::FrequencyAnalyser analyser_;
    audio::DisplayBars bars_;
    float gain_ = 1.0f;
    std::vector<float> history_; // the latest fftLength mono samples, oldest first
    std::vector<float> block_;
    std::vector<float> amplitudes_;
    std::vector<double> power_;
    std::vector<float> heights_;
};

// The oscilloscope's drawing kinds.
enum class ScopeDrawing { ConnectedLines, Dots, MirroredLines, Spikes, VerticalLines };

// The oscilloscope: the latest kSpan frames (an output buffer, what a refresh brings) across
// its width, the left channel in the upper half and the right in the lower, each amplified by
// the gain and held to its half.
class ScopeDisplay final : public AudioDisplay {
    Q_OBJECT
public:
    static constexpr int kSpan = 1024;

    ScopeDisplay(audio::SampleTap& tap, TimerService& timers, double gain,
                 QWidget* parent = nullptr);

    void setDrawing(ScopeDrawing drawing);
    ScopeDrawing drawing() const { return drawing_; }

protected:
    bool take(const float* stereo, int frames) override;
    bool settled() const override { return flat_; }
    void forget() override;
    void paintEvent(QPaintEvent* event) override;

private:
    double gain_;
    ScopeDrawing drawing_ = ScopeDrawing::ConnectedLines;
    std::vector<float> trace_; // kSpan interleaved stereo frames, oldest first
    bool flat_ = true;
};

// The spectrogram: time runs from right to left, one column per `kColumnFrames` frames (an
// output buffer, transformed whole), frequency from the bottom (43 Hz, the first bin) to the
// top (22 kHz) on a scale of octaves, as the ear hears them, the level of each band a colour
// from black (kFloorDb and below) through blue, red and yellow to white (full scale).
class SpectrogramDisplay final : public AudioDisplay {
    Q_OBJECT
public:
    static constexpr int kColumnFrames = 1024;
    static constexpr int kFftLength = kColumnFrames;
    static constexpr double kFloorDb = -90.0;

    SpectrogramDisplay(audio::SampleTap& tap, TimerService& timers, QWidget* parent = nullptr);

    // Columns drawn since it was last shown.
    std::int64_t columns() const { return columns_; }
    // The colour of a level in dB.
    static QRgb colourOfDb(double db);

protected:
    bool take(const float* stereo, int frames) override;
    bool settled() const override { return true; }
    void forget() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addColumn();

    audio::FrequencyAnalyser analyser_;
    QImage image_;
    std::vector<float> pending_; // mono samples of the column being gathered
    std::vector<float> amplitudes_;
    std::int64_t columns_ = 0;
};

// A level bar of one channel (0 left, 1 right): the channel's highest sample since the last
// refresh, from the bottom, green to 70 %, yellow to 90 %, red above, with its peak mark.
class LevelDisplay final : public AudioDisplay {
    Q_OBJECT
public:
    LevelDisplay(audio::SampleTap& tap, TimerService& timers, int channel, int decay, int peakSpeed,
                 QWidget* parent = nullptr);

    float level() const { return bars_.bars()[0]; }
    float peak() const { return bars_.peaks()[0]; }

protected:
    bool take(const float* stereo, int frames) override;
    bool settled() const override { return bars_.settled(); }
    void forget() override { bars_.clear(); }
    void paintEvent(QPaintEvent* event) override;

private:
    int channel_;
    audio::DisplayBars bars_;
};

} // namespace platform
