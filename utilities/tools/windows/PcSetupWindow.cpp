/*
 * Builds a one-button window whose click is passed to the setup object, with the system drive as
 * tooltip.
 */
#include "utilities/tools/windows/PcSetupWindow.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::tools {

PcSetupWindow::PcSetupWindow(PcSetup& setup, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TPCSetupform");
    setWindowTitle("PCSetupform");
    auto* layout = new QVBoxLayout(this);
    auto* explorer = new QPushButton("Windows Explorer", this);
    explorer->setObjectName("Button1");
    explorer->setToolTip(QString::fromStdString(setup.systemDrive().string()));
    layout->addWidget(explorer);
    // The lambda refers to the caller's object, not the parameter, so `setup` must outlive the
    // window.
    connect(explorer, &QPushButton::clicked, this, [&setup] { setup.openFileManager(); });
    resize(220, 60);
}

} // namespace kestrane::tools
