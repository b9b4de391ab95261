#include "main/library/windows/LoadScreenWindow.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kestrane::library {

namespace {
// The progress panel's light grey, 0xEAEAEA.
constexpr const char* kPanelStyle = "background-color: #EAEAEA;";
constexpr const char* kBarStyle = "background-color: #000080;";
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 20;
} // namespace

LoadScreenWindow::LoadScreenWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("TfrmLoadScreen");
    setWindowTitle("Loading Directory");
    setFixedSize(340, 140);

    caption_ = new QLabel("Loading Directory", this);
    caption_->setObjectName("lblLoadingDirectory");
    caption_->setGeometry(20, 8, 300, 20);

    lblLoading_ = new QLabel(this);
    lblLoading_->setObjectName("lblLoading");
    lblLoading_->setGeometry(20, 32, 220, 20);

    for (int i = 0; i < 3; ++i) {
        dots_[i] = new QLabel(".", this);
        dots_[i]->setObjectName(QString("lblLoading%1").arg(i + 1));
        dots_[i]->setGeometry(240 + 10 * i, 32, 10, 20);
        dots_[i]->hide();
    }

    pnlLoadScreenInd_ = new QFrame(this);
    pnlLoadScreenInd_->setObjectName("pnlLoadScreenInd");
    pnlLoadScreenInd_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlLoadScreenInd_->setLineWidth(kBevelWidth);
    pnlLoadScreenInd_->setStyleSheet(kPanelStyle);
    pnlLoadScreenInd_->setGeometry(20, 60, kPanelWidth, kPanelHeight);

    imgLoadScreenInd_ = new QFrame(pnlLoadScreenInd_);
    imgLoadScreenInd_->setObjectName("imgLoadScreenInd");
    imgLoadScreenInd_->setStyleSheet(kBarStyle);
    imgLoadScreenInd_->setGeometry(2 * kBevelWidth, kBevelWidth, 0, kPanelHeight - 2 * kBevelWidth);

    auto* countCaption = new QLabel("number of carts:", this);
    countCaption->setObjectName("lblNumberOfCarts");
    countCaption->setGeometry(20, 90, 130, 20);
    lblCartNumber_ = new QLabel("0", this);
    lblCartNumber_->setObjectName("lblCartNumber");
    lblCartNumber_->setGeometry(150, 90, 170, 20);
}

void LoadScreenWindow::showEvent(QShowEvent* event) {
    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        const QPoint at(area.x() + (area.width() - width()) / 2,
                        area.y() + (area.height() - height()) / 2);
        if (pos() != at)
            move(at);
    }
    QWidget::showEvent(event);
}

int LoadScreenWindow::barWidthFor(const LoadProgress& progress) const {
    if (progress.fileCount <= 0)
        return 0;
    const int inner = pnlLoadScreenInd_->width() - 4 * kBevelWidth;
    return static_cast<int>(static_cast<long long>(progress.filesDone) * inner /
                            progress.fileCount);
}

void LoadScreenWindow::showLoadProgress(const LoadProgress& progress) {
    if (!progress.windowVisible) {
        hide();
        sincePaint_.invalidate(); // the next scan's first report is painted at once
        return;
    }
    if (!isVisible())
        show();
    lblLoading_->setText(QString::fromStdString(progress.stage));
    lblCartNumber_->setText(QString::number(std::max(progress.filesDone, 0)));
    imgLoadScreenInd_->resize(barWidthFor(progress), imgLoadScreenInd_->height());
    // The scan holds the window thread, so the window is painted here and now; but a scan of an
    // unchanged library reports a thousand dots in a few milliseconds, and showing and hiding
    // the dots (and painting) at each would cost more than the scan. The texts and the bar
    // follow every report; the dots and the paint at most every kPaintEveryMs, the last report
    // shown as soon as the window thread is free again.
    pendingDots_ = progress.dots;
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintEveryMs) {
        paintNow();
    } else if (!paintQueued_) {
        paintQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            paintQueued_ = false;
            if (isVisible())
                paintNow();
        });
    }
}

void LoadScreenWindow::paintNow() {
    for (int i = 0; i < 3; ++i)
        dots_[i]->setVisible(i < pendingDots_);
    repaint();
    sincePaint_.start();
}

} // namespace kestrane::library
