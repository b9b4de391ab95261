#include "main/recording/windows/PhoneRecorderPanel.h"

#include "main/recording/windows/Placing.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrane::recording {

namespace {

// Frames at `rate` as m:ss.mmm.
std::string framesText(std::int64_t frames, int rate) {
    if (rate <= 0)
        return "0:00.000";
    return phoneRecordTime(frames * 1000 / rate);
}

} // namespace

PhoneRecorderPanel::PhoneRecorderPanel(PhoneRecorder& recorder, platform::Dialogs& dialogs,
                                       QWidget* host)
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
    selection_ = placed(new QLabel(this), "selectionlbl", {10, 104, 440, 22});

    placed(new QLabel("Cart #:", this), "cartlbl", {10, 140, 60, 24});
    cart_ = placed(new QLineEdit(this), "cartedit", {72, 140, 110, 24});
    cart_->setMaxLength(8);
    placed(new QLabel("Title:", this), "textlbl", {190, 140, 50, 24});
    text_ = placed(new QLineEdit(this), "textedit", {242, 140, 210, 24});
    auto* open = placed(new QPushButton(" Open", this), "fcImageBtn3", {10, 176, 100, 30});
    auto* save = placed(new QPushButton("  Save", this), "fcImageBtn11", {116, 176, 100, 30});
    auto* saveAs = placed(new QPushButton(" Save as", this), "fcImageBtn9", {222, 176, 100, 30});

    connect(record, &QPushButton::clicked, this, [this] { recorder_.record(); });
    connect(stop, &QPushButton::clicked, this, [this] { recorder_.stop(); });
    connect(pause, &QPushButton::clicked, this,
            [this] { dialogs_.message("Pause is not active in this mode"); });
    connect(open, &QPushButton::clicked, this, [this] {
        if (const auto file = dialogs_.chooseFile("Open Wave File", "*.wav"))
            recorder_.openWaveFile(*file);
    });
    connect(save, &QPushButton::clicked, this, [this] { recorder_.SaveTempRecordCart(true); });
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
