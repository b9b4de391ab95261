#pragma once

// The text-fit check (tests/support/TextFit.h) run over a program's screens at the screen sizes
// the stations use: each screen's shown windows checked and drawn as the operator sees them.

#include "tests/support/TextFit.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

namespace testsupport {

// The screen sizes of the stations: the smallest, the common one and the large one.
inline const QSize kStationScreens[] = {{1024, 768}, {1920, 1080}, {2560, 1440}};

// "1024x768"
inline std::string sizeName(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The texts of every window the program shows now that do not fit, added to `report` as seen on
// "<size> <screen>", and the screen drawn to build/screens/screen-<program>-<size>-<screen>.png
// (no program: screen-<size>-<screen>.png). `purposefullyCut` tells the controls whose text is
// cut on purpose.
inline void checkShownWindows(
    QSize size, const std::string& program, const std::string& screen, MisfitReport& report,
    const std::function<bool(const QWidget&)>& purposefullyCut = [](const QWidget&) {
        return false;
    }) {
    QApplication::processEvents();
    const std::string at = sizeName(size);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            report.add(at + " " + screen, textsThatDoNotFit(*w, purposefullyCut));
    std::string file = "screen-" + (program.empty() ? "" : program + "-") + at + "-" + screen;
    for (char& c : file)
        if (c == ' ' || c == ',')
            c = '-';
    saveProgramScreen(size, file);
}

} // namespace testsupport
