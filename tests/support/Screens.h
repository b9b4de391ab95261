#pragma once

#include <string>

class QWidget;

namespace testsupport {

// Saves `window` as a person would see it on a 1024 x 768 screen: under a plain title bar with
// its caption (the platform of the tests draws no frames), as build/screens/<name>.png. These
// pictures are for looking at, never compared. False when the file could not be written.
bool saveScreen(QWidget& window, const std::string& name);

} // namespace testsupport
