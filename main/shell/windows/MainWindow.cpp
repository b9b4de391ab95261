#include "main/shell/windows/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

namespace kestrane::shell {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TfrmKestrane");
    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    setCentralWidget(central);

    // Controls of screens that are laid out later; they exist from the start because the
    // creation steps fill them.
    cbports_ = new QComboBox(central);
    cbports_->setObjectName("cbports");
    cbports_->hide();
    Label662_ = new QLabel(central);
    Label662_->setObjectName("Label662");
    Label662_->hide();
    Label597_ = new QLabel(central);
    Label597_->setObjectName("Label597");
    Label597_->hide();
}

void MainWindow::fillPortList(const std::vector<std::string>& names) {
    cbports_->clear();
    for (const auto& n : names)
        cbports_->addItem(QString::fromStdString(n));
    if (cbports_->count() > 0)
        cbports_->setCurrentIndex(0);
}

void MainWindow::showLibrarySize(const std::string& text) {
    Label662_->setText(QString::fromStdString(text));
}

void MainWindow::showRemoteRoot(const std::string& text) {
    Label597_->setText(QString::fromStdString(text));
    Label597_->show();
}

void MainWindow::hideRemoteRoot() {
    Label597_->hide();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closeQuery || closeQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace kestrane::shell
