#pragma once

#include <QString>

#include <string>

namespace kestrane::shell {

// A text of the station (UTF-8) for Qt.
inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace kestrane::shell
