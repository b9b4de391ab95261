/*
 * Puts a tone generator behind a window: the widgets start from the generator's present state, and
 * user input goes straight to it through signal handlers. The generator answers through
 * toneStarted(), which presses the matching wave-form button and wakes the spectrum. The
 * constructor creates the widgets before it attaches the window as the generator's view, and the
 * destructor detaches it, so the generator must outlive the window.
 */
#include "utilities/tools/windows/SigGenWindow.h"

#include "platform/audio/AudioFormat.h"
#include "platform/widgets/AudioDisplays.h"
#include "platform/widgets/FittedLabel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::tools {

namespace {

struct Shape {
    const char* name;
    const char* caption;
    int code;
};
constexpr Shape kShapes[] = {{"SpeedButton1", "Sine", kSineCode},
                             {"SpeedButton2", "Square", kSquareCode},
                             {"SpeedButton3", "Triangle", kTriangleCode},
                             {"SpeedButton4", "Noise", kNoiseCode}};

// The wave-out's buffers: 2000 bytes of the 16-bit generator, 1000 samples. The spectrum looks
// once per buffer played.
constexpr int kWaveOutBufferSamples = 2000 / 2;

} // namespace

SigGenWindow::SigGenWindow(SignalGenerator& generator, platform::TimerService& timers,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), generator_(generator) {
    setObjectName("Tsiggenform");
    setWindowTitle(" Sig Gen-X");
    auto* layout = new QVBoxLayout(this);

    platform::SpectrumSettings settings;
    settings.fftLength = 256;
    settings.window = platform::audio::FftWindow::Hann;
    settings.logarithmic = true;
    spectrum_ = new platform::SpectrumDisplay(generator.displayTap(), timers, settings, this);
    spectrum_->setObjectName("MMSpectrum1");
    // Integer milliseconds per buffer: at a rate of 44100, 1000 * 1000 / 44100 gives 22.
    spectrum_->setRefreshMs(kWaveOutBufferSamples * 1000 / platform::audio::kOutputRate);
    spectrum_->setFixedHeight(90);
    layout->addWidget(spectrum_);

    auto* shapes = new QGridLayout;
    shapes_ = new QButtonGroup(this);
    shapes_->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(kShapes[i].name);
        b->setText(kShapes[i].caption);
        b->setCheckable(true);
        b->setChecked(kShapes[i].code == generator.waveformCode());
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The wave-form code is the button's id, so idClicked delivers it ready for
        // chooseWaveform() and toneStarted() can find the button by it.
        shapes_->addButton(b, kShapes[i].code);
        // Two columns, filled row by row: index 2, "Triangle", lands in row 1, column 0.
        shapes->addWidget(b, i / 2, i % 2);
    }
    layout->addLayout(shapes);
    // idClicked comes from user clicks only, so the setChecked() in toneStarted() does not call
    // back into the generator. `frequency_` is still null here, but is read at click time, when
    // the box exists.
    connect(shapes_, &QButtonGroup::idClicked, this, [this](int code) {
        generator_.setFrequencyText(frequency_->text().toStdString());
        generator_.chooseWaveform(code);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Frequency:", this));
    frequency_ = new QLineEdit(QString::fromStdString(generator.frequencyText()), this);
    frequency_->setObjectName("freqbox");
    frequency_->installEventFilter(this);
    row->addWidget(frequency_);
    row->addWidget(new QLabel("Hz", this));
    layout->addLayout(row);
    // Connected after the box has its first text, so building the window does not write that text
    // back to the generator.
    connect(frequency_, &QLineEdit::textChanged, this,
            [this](const QString& text) { generator_.setFrequencyText(text.toStdString()); });

    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName("TrackBar1");
    // The range comes before the value: a new slider ends at 99 and would cut a larger volume down
    // to that.
    volume_->setRange(0, kUnityVolume);
    volume_->setValue(generator.volume());
    layout->addWidget(volume_);
    // The caption runs the slider's length; in a wider face than the window was drawn for, it
    // takes a smaller size rather than lose its ends ("Max") at the window's 219 pixels.
    auto* caption =
        new platform::FittedLabel("0...................Volume................Max", this);
    caption->setObjectName("volumelbl");
    caption->setAlignment(Qt::AlignCenter);
    // Ignored makes the layout disregard the caption's own width, so long text cannot demand more
    // than the fixed window width.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(caption);
    connect(volume_, &QSlider::valueChanged, this,
            [this](int position) { generator_.moveVolume(position); });

    auto* buttons = new QHBoxLayout;
    auto* stop = new QPushButton("Stop", this);
    stop->setObjectName("Button2");
    auto* start = new QPushButton("Start", this);
    start->setObjectName("Button1");
    buttons->addWidget(stop);
    buttons->addWidget(start);
    layout->addLayout(buttons);
    connect(stop, &QPushButton::clicked, this, [this] { generator_.stopOnRequest(); });
    connect(start, &QPushButton::clicked, this, [this] { generator_.startOnRequest(); });

    // Attached last, because toneStarted() uses `shapes_` and `spectrum_` without checking them
    // for null.
    generator_.attachView(*this);
    setFixedWidth(kWidth);
    resize(kWidth, sizeHint().height());
}

SigGenWindow::~SigGenWindow() {
    generator_.detachView();
}

void SigGenWindow::toneStarted(int code, int, int) {
    // button() returns null for a code without a button; the pressed button then stays as it is.
    if (auto* b = shapes_->button(code))
        b->setChecked(true);
    spectrum_->wake(); // resting since the tone stopped
}

bool SigGenWindow::eventFilter(QObject* watched, QEvent* event) {
    // `freqboxKeyUp`: Enter released in the frequency box starts the tone.
    if (watched == frequency_ && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            generator_.startOnRequest();
    }
    // The key is passed on even after a start, so the box still handles its own release event.
    return QWidget::eventFilter(watched, event);
}

void SigGenWindow::closeEvent(QCloseEvent* event) {
    // `FormClose`: the window's own close stops the tone (and only hides the window).
    generator_.stopOnRequest();
    // The base class accepts the event, and without Qt::WA_DeleteOnClose the window object
    // survives and can be shown again.
    QWidget::closeEvent(event);
}

} // namespace kestrane::tools
