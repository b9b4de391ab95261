/*
 * Shows a small panel while a voice track records and passes the operator's abort back to the
 * recorder. The constructor builds the panel hidden and attaches it as the recorder's view. From
 * then on the recorder drives it through showRecordingPanel and showTimes, until the destructor
 * detaches it.
 */
#include "main/recording/windows/VoiceTrackPanel.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QPushButton>

namespace kestrane::recording {

namespace {

QLabel* centredLabel(QWidget* parent, const char* name, QRect place, const char* text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

VoiceTrackPanel::VoiceTrackPanel(VoiceTrackRecorder& recorder, const platform::Clock& clock,
                                 QWidget* parent)
    : QFrame(parent), recorder_(recorder), clock_(clock) {
    setObjectName("VTpnl");
    setGeometry(0, 0, 260, 130);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The object name limits the background to the panel; a bare QFrame rule would also match the
    // labels, since QLabel derives from QFrame.
    setStyleSheet("QFrame#VTpnl { background: #202040; } QLabel { color: white; }");
    centredLabel(this, "Label600", {8, 6, 244, 22}, "Voice Tracking");
    centredLabel(this, "Label602", {8, 32, 120, 18}, "Elapsed");
    centredLabel(this, "Label603", {132, 32, 120, 18}, "Minimum left");
    elapsed_ = centredLabel(this, "Label601", {8, 52, 120, 26}, "00:00.0");
    remaining_ = centredLabel(this, "label599", {132, 52, 120, 26}, "00:00.0");
    for (QLabel* readout : {elapsed_, remaining_}) {
        QFont font = readout->font();
        font.setPointSize(14);
        font.setBold(true);
        readout->setFont(font);
    }
    auto* abort = new QPushButton("Abort", this);
    abort->setObjectName("Panel180");
    abort->setGeometry(80, 90, 100, 30);
    connect(abort, &QPushButton::clicked, this,
            [this] { recorder_.VTRecorder("Abort", clock_.monotonicMs()); });
    // An explicit hide keeps the panel from appearing along with its parent.
    hide();
    // Attached last, when both read-out labels exist for showTimes to write to.
    recorder_.attachView(*this);
}

VoiceTrackPanel::~VoiceTrackPanel() {
    // The recorder is held by reference, so it must outlive the panel.
    recorder_.detachView();
}

// The position is worked out at each show: a parent 800 wide gives x = (800 - 260) / 2 = 270.
void VoiceTrackPanel::showRecordingPanel(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // Centred over the schedule screen, near its top.
    if (QWidget* screen = parentWidget())
        move((screen->width() - width()) / 2, 40);
    raise();
    show();
}

void VoiceTrackPanel::showTimes(const std::string& elapsed, const std::string& remaining) {
    elapsed_->setText(QString::fromStdString(elapsed));
    remaining_->setText(QString::fromStdString(remaining));
}

} // namespace kestrane::recording
