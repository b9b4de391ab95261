#include "common/windows/PcInfoWindow.h"

#include "platform/widgets/FixedPitchFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace common {

PcInfoWindow::PcInfoWindow(PcInformationList& report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(report) {
    setObjectName("Tpcinfoform");
    setWindowTitle("  PC Power Test");
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    // "Courier New" on the station PCs: the report's columns line up only in a fixed pitch.
    list_->setFont(platform::fixedPitchFont());
    layout->addWidget(list_);
    button_ = new QPushButton("Get All PC Information", this);
    button_->setObjectName("Button1");
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { report_.GetComputerAssets(); });
    report_.attachView(*this);
}

PcInfoWindow::~PcInfoWindow() {
    report_.detachView();
}

void PcInfoWindow::showReport(const std::vector<std::string>& lines) {
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(QString::fromStdString(line));
}

void PcInfoWindow::keyPressEvent(QKeyEvent* event) {
    // Closed, not only hidden: the window that opened it learns it went, as from a close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PcInfoWindow::showBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace common
