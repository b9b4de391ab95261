#pragma once

// The main window laid out as the program's creation steps lay it out, for tests that hang it
// on a station scenario's program (which runs no creation of its own).

#include "main/shell/windows/MainWindow.h"

#include <QSize>

#include <memory>

namespace testsupport {

inline std::unique_ptr<kestrane::shell::MainWindow> laidOutMainWindow(QSize screen) {
    auto window = std::make_unique<kestrane::shell::MainWindow>(screen);
    window->AssignArraysInFormCreate();
    window->PositionObjectsInFormCreate();
    window->ScaleForm();
    window->PositionObjectsInFormCreateAfterScaleby();
    window->ChangeParents();
    window->useHighlightColorOnEditPanels();
    return window;
}

} // namespace testsupport
