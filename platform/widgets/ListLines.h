#pragma once

#include <QListWidget>

#include <string>
#include <vector>

namespace platform {

// Replaces the items of a list box with `lines` (UTF-8), one item a line.
void setListLines(QListWidget& list, const std::vector<std::string>& lines);

} // namespace platform
