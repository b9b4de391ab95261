#pragma once

#include "utilities/tools/PcSetup.h"

#include <QWidget>

namespace kestrane::tools {

// The PC setup window TPCSetupform ("PCSetupform"): "Windows Explorer" (`Button1`) opens the
// system drive's folder in the desktop's file manager. The Windows settings applets and the
// task manager have no counterpart on Linux and have no buttons here.
class PcSetupWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PcSetupWindow(PcSetup& setup, QWidget* parent = nullptr);
};

} // namespace kestrane::tools
