/*
 * Connects each button's click, and the right-click on `remove`, to one operation of `list`,
 * reading the current row of `shown` at click time where a line number is needed.
 */
#include "main/automation/windows/GameListButtons.h"

#include <optional>

namespace kestrane::automation {

void connectGameListButtons(const GameListButtons& b, GameList& list, QListWidget& shown) {
    // Row -1 means no current line and becomes nullopt, so `insert` passes on an empty position
    // and `remove` does nothing.
    const auto selected = [&shown]() -> std::optional<int> {
        const int row = shown.currentRow();
        return row >= 0 ? std::optional<int>(row) : std::nullopt;
    };
    b.remove->setToolTip("Delete the selected line; right-click to clear the list");
    b.remove->setContextMenuPolicy(Qt::CustomContextMenu);
    // `shown` is the context object: its destruction ends these connections, and `list` must live
    // until then.
    QObject::connect(b.add, &QPushButton::clicked, &shown, [&list] { list.addPickedCart(); });
    QObject::connect(b.insert, &QPushButton::clicked, &shown,
                     [&list, selected] { list.addPickedCart(selected()); });
    QObject::connect(b.remove, &QPushButton::clicked, &shown, [&list, selected] {
        if (const auto line = selected())
            list.deleteLine(*line);
    });
    QObject::connect(b.remove, &QWidget::customContextMenuRequested, &shown,
                     [&list] { list.clearOnRequest(); });
    QObject::connect(b.addBreak, &QPushButton::clicked, &shown, [&list] { list.addBreak(); });
    QObject::connect(b.addEnd, &QPushButton::clicked, &shown, [&list] { list.addEnd(); });
    QObject::connect(b.save, &QPushButton::clicked, &shown, [&list] { list.saveOnRequest(); });
}

} // namespace kestrane::automation
