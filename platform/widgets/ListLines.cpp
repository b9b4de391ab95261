/*
 * Converts the lines first, then hands them to the list box in one call; none leaves it empty.
 */
#include "platform/widgets/ListLines.h"

namespace platform {

void setListLines(QListWidget& list, const std::vector<std::string>& lines) {
    list.clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        items << QString::fromStdString(line);
    list.addItems(items);
}

} // namespace platform
