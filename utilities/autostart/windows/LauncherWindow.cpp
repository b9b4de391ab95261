/*
 * Sets up a small fixed-size green window with one centred label and lets its owner replace the
 * title and the label text. The constructor lays everything out in unscaled client units and
 * scales the finished window as its last step. Centring is a separate call, as it works from the
 * size the window has at that moment.
 */
#include "utilities/autostart/windows/LauncherWindow.h"

#include "common/windows/ScaledWindow.h"

#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QString>

namespace kestrane::autostart {

LauncherWindow::LauncherWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // A title bar without the close, minimise and maximise buttons: the launcher ends itself.
    setObjectName("TForm1");
    setWindowTitle(QString::fromUtf8(Autostart::kCaption.data(), Autostart::kCaption.size()));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    // The selector matches the object name set above, so the two must change together or the green
    // is lost.
    setStyleSheet("QWidget#TForm1 { background-color: #008000; }");

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setText(
        QString::fromUtf8(Autostart::kDesignLabel.data(), Autostart::kDesignLabel.size()));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(0, 0, kClientWidth, kClientHeight);
    QFont font("Arial");
    font.setPointSize(12);
    label1_->setFont(font);
    label1_->setStyleSheet("color: #FFFFFF; background: transparent;");
    // Drawn for a 1024 x 768 screen; larger with a larger screen.
    common::scaleWindow(*this, common::companionPermille(nullptr));
}

void LauncherWindow::showCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void LauncherWindow::showStarting(const std::string& text) {
    label1_->setText(QString::fromStdString(text));
}

void LauncherWindow::centreOnScreen() {
    if (const QScreen* s = screen())
        move(common::centredOn(s->availableGeometry(), size()));
}

} // namespace kestrane::autostart
