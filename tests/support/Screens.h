#pragma once

#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// Saves `window` as a person would see it on a 1024 x 768 screen: under a plain title bar with
// its caption (the platform of the tests draws no frames), as build/screens/<name>.png. These
// pictures are for looking at, never compared. False when the file could not be written.
bool saveScreen(QWidget& window, const std::string& name);

// Saves a 1024 x 768 screen with no window manager, as a station's kiosk shows it: each shown
// window of `windows` drawn at its place without a frame, the first at the bottom, as
// build/screens/<name>.png. False when the file could not be written.
bool saveDesktop(const std::vector<QWidget*>& windows, const std::string& name);

} // namespace testsupport
