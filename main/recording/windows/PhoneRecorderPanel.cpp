#include "main/recording/windows/PhoneRecorderPanel.h"

#include "common/PcmFrameReader.h"
#include "main/recording/windows/Placing.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace kestrane::recording {

namespace {

// Frames at `rate` as m:ss.mmm.
std::string framesText(std::int64_t frames, int rate) {
    if (rate <= 0)
        return "0:00.000";
    return phoneRecordTime(frames * 1000 / rate);
}

constexpr std::int64_t kReadFrames = 16384;

} // namespace

PhoneWaveDisplay::PhoneWaveDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PhoneWaveDisplay::showFile(const std::filesystem::path& file, const common::WaveView& view) {
    peaks_.clear();
    common::PcmFrameReader reader;
    if (!file.empty() && view.isLoaded() && reader.open(file)) {
        const auto& info = reader.info();
        common::OverviewReducer reducer(info.bitsPerSample, info.channels, view.overviewStep());
        std::vector<std::uint8_t> block(static_cast<std::size_t>(kReadFrames * info.frameBytes()));
        for (std::int64_t at = 0;;) {
            const std::int64_t got = reader.read(at, kReadFrames, block.data());
            if (got <= 0)
                break;
            reducer.feed(block.data(), static_cast<std::size_t>(got * info.frameBytes()));
            at += got;
        }
        eightBit_ = info.bitsPerSample == 8;
        const int silence = eightBit_ ? 128 : 0;
        for (std::size_t k = 0; k < reducer.columnCount(); ++k) {
            std::int32_t peak = std::abs(reducer.column(0)[k] - silence);
            if (info.channels == 2)
                peak = std::max(peak, std::abs(reducer.column(1)[k] - silence));
            peaks_.push_back(peak);
        }
    }
    showSelection(view);
}

void PhoneWaveDisplay::showSelection(const common::WaveView& view) {
    selFrom_ = selTo_ = 0;
    if (view.isLoaded() && view.selEnd() > view.selStart()) {
        selFrom_ = view.overviewColumn(view.selStart());
        selTo_ = view.overviewColumn(view.selEnd());
    }
    update();
}

void PhoneWaveDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (selTo_ > selFrom_)
        painter.fillRect(selFrom_, 0, selTo_ - selFrom_, height(), QColor(0x20, 0x30, 0x80));
    const int mid = height() / 2;
    const double full = eightBit_ ? 128.0 : 32768.0;
    painter.setPen(QColor(0x40, 0xE0, 0x40));
    for (std::size_t k = 0; k < peaks_.size() && static_cast<int>(k) < width(); ++k) {
        const int reach = static_cast<int>(peaks_[k] / full * mid);
        painter.drawLine(static_cast<int>(k), mid - reach, static_cast<int>(k), mid + reach);
    }
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawLine(0, mid, width(), mid);
}

PhoneRecorderPanel::PhoneRecorderPanel(PhoneRecorder& recorder, SessionFormatPicker& format,
                                       platform::Dialogs& dialogs, QWidget* host)
    : QFrame(host), recorder_(recorder), dialogs_(dialogs) {
    setObjectName("editorpnl");
    setAutoFillBackground(true);
    setStyleSheet("QFrame#editorpnl { background: #101830; } QLabel { color: white; }"
                  "QLineEdit { background: white; color: black; }");
    if (host)
        setGeometry(0, 0, host->width(), host->height());

    placed(new QLabel("Phoner Editor", this), "Label4", {10, 8, 200, 22});
    auto* record = placed(new QPushButton("RECORD", this), "btnrecord", {10, 40, 90, 30});
    auto* stop = placed(new QPushButton("STOP", this), "btnstop", {106, 40, 90, 30});
    auto* pause = placed(new QPushButton("PAUSE", this), "btnpause", {202, 40, 90, 30});
    lamp_ = placed(new QLabel(this), "recordlamp", {300, 46, 18, 18});
    time_ = placed(new QLabel("00:00.000", this), "Label3", {326, 40, 140, 30});
    QFont big = time_->font();
    big.setPointSize(16);
    big.setBold(true);
    time_->setFont(big);
    file_ = placed(new QLabel(this), "filelbl", {10, 80, 440, 22});
    selection_ = placed(new QLabel(this), "selectionlbl", {10, 104, 330, 22});
    // The audition of the selection on the cue device.
    auto* play = placed(new QPushButton("PLAY", this), "playbtn", {346, 102, 52, 26});
    auto* stopPlay = placed(new QPushButton("STOP", this), "stopbtn", {402, 102, 50, 26});
    play->setToolTip("click to begin Play");
    stopPlay->setToolTip("click to Stop play");
    wave_ = placed(new PhoneWaveDisplay(this), "wavepnl", {10, 214, 440, 90});
    // The overview fills the display's width.
    recorder_.editor().setColumns(wave_->width(), wave_->width());

    placed(new QLabel("Cart #:", this), "cartlbl", {10, 140, 60, 24});
    cart_ = placed(new QLineEdit(this), "cartedit", {72, 140, 110, 24});
    cart_->setMaxLength(8);
    placed(new QLabel("Title:", this), "textlbl", {190, 140, 50, 24});
    text_ = placed(new QLineEdit(this), "textedit", {242, 140, 210, 24});
    auto* open = placed(new QPushButton(" Open", this), "fcImageBtn3", {10, 176, 100, 30});
    auto* save = placed(new QPushButton("  Save", this), "fcImageBtn11", {116, 176, 100, 30});
    auto* saveAs = placed(new QPushButton(" Save as", this), "fcImageBtn9", {222, 176, 100, 30});
    auto* setup = placed(new QPushButton("Setup", this), "fcImageBtn1", {352, 176, 100, 30});
    setup->setToolTip("click to select Record format. Use wav format only");

    connect(record, &QPushButton::clicked, this, [this] { recorder_.record(); });
    connect(stop, &QPushButton::clicked, this, [this] { recorder_.stop(); });
    connect(play, &QPushButton::clicked, this, [this] { recorder_.playSelection(); });
    connect(stopPlay, &QPushButton::clicked, this, [this] { recorder_.stopPlay(); });
    connect(pause, &QPushButton::clicked, this,
            [this] { dialogs_.message("Pause is not active in this mode"); });
    connect(open, &QPushButton::clicked, this, [this] {
        if (const auto file = dialogs_.chooseFile("Open Wave File", "*.wav"))
            recorder_.openWaveFile(*file);
    });
    connect(save, &QPushButton::clicked, this, [this] { recorder_.SaveTempRecordCart(true); });
    connect(setup, &QPushButton::clicked, this, [&format] { format.choose(); });
    connect(saveAs, &QPushButton::clicked, this,
            [this] { recorder_.saveAs(cart_->text().toStdString(), text_->text().toStdString()); });
    showRecording(recorder_.recording());
    showLoadedFile(recorder_.loadedFile());
    recorder_.attachView(*this);
}

PhoneRecorderPanel::~PhoneRecorderPanel() {
    recorder_.detachView();
}

void PhoneRecorderPanel::showRecordTime(const std::string& text) {
    time_->setText(q(text));
}

void PhoneRecorderPanel::showLoadedFile(const std::filesystem::path& file) {
    file_->setText(file.empty() ? QString("No take loaded")
                                : "Loaded: " + QString::fromStdString(file.filename().string()));
    wave_->showFile(file, recorder_.editor());
    showSelection();
}

void PhoneRecorderPanel::showRecording(bool on) {
    lamp_->setStyleSheet(on ? "background: red; border-radius: 9px"
                            : "background: #363A5C; border-radius: 9px");
}

void PhoneRecorderPanel::showSelection() {
    const common::WaveView& view = recorder_.editor();
    if (!view.isLoaded()) {
        selection_->clear();
        return;
    }
    selection_->setText(q("Selection: " + framesText(view.selStart(), view.sampleRate()) + " - " +
                          framesText(view.selEnd(), view.sampleRate())));
}

} // namespace kestrane::recording
