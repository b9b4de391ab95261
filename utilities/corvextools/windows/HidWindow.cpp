/*
 * Shows the HID devices and the log of their data in two lists, and passes the two buttons on. The
 * window holds no data of its own: HidWatch is given the window as its view and hands it complete
 * sets of lines through showDevices() and showLog(). The watch is kept by reference, so it must
 * outlive the window.
 */
#include "utilities/corvextools/windows/HidWindow.h"

#include "common/windows/ScaledWindow.h"
#include "platform/widgets/ListLines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::corvextools {
namespace {} // namespace

HidWindow::HidWindow(HidWatch& watch, std::function<void()> queryCueCodec, QWidget* parent)
    : QWidget(parent), watch_(watch), devices_(new QListWidget(this)),
      history_(new QListWidget(this)) {
    setObjectName("THIDform");
    setWindowTitle("  Velmora HID Test");
    devices_->setObjectName("devlistbox");
    history_->setObjectName("historylistbox");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel("Testing USB HID devices", this);
    heading->setAlignment(Qt::AlignCenter);
    top->addWidget(heading, 1);
    // The close picture hides the window (the test window's menu opens it again).
    auto* closePicture = new QPushButton(QString::fromUtf8("\u2715"), this);
    closePicture->setObjectName("Image1");
    closePicture->setToolTip("Close");
    closePicture->setFlat(true);
    closePicture->setCursor(Qt::PointingHandCursor);
    connect(closePicture, &QPushButton::clicked, this, &QWidget::hide);
    top->addWidget(closePicture);
    layout->addLayout(top);
    layout->addWidget(new QLabel("HID Devices", this));
    layout->addWidget(devices_);
    layout->addWidget(new QLabel("Log (data from HID device)", this));
    layout->addWidget(history_);
    auto* clear = new QPushButton("Clear", this);
    clear->setObjectName("clearbtn");
    auto* query = new QPushButton("Query Cue codec", this);
    query->setObjectName("querybtn");
    layout->addWidget(clear);
    layout->addWidget(query);
    // The log belongs to the watch, so Clear asks it to empty the log and does not touch the list
    // here.
    connect(clear, &QPushButton::clicked, this, [this] { watch_.clearLog(); });
    // The callback is copied into the connection, since the constructor's parameter is gone by the
    // time of a click.
    connect(query, &QPushButton::clicked, this, [queryCueCodec] { queryCueCodec(); });
    // Attached after both lists exist, because the watch may call back into them from here on.
    watch_.attachView(*this);
    resize(480, 520);
    // Drawn for a 1024 x 768 screen; larger with a larger screen.
    common::scaleWindow(*this, common::companionPermille(nullptr));
}

void HidWindow::showDevices(const std::vector<std::string>& lines) {
    platform::setListLines(*devices_, lines);
    // The first device is selected so that the list has a current row; an empty list is left
    // without one.
    if (devices_->count() > 0)
        devices_->setCurrentRow(0);
}

void HidWindow::showLog(const std::vector<std::string>& lines) {
    platform::setListLines(*history_, lines);
}

} // namespace kestrane::corvextools
