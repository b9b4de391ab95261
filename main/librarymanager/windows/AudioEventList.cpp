#include "main/librarymanager/windows/AudioEventList.h"
#include "platform/widgets/FixedPitchFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrane::librarymanager {

namespace {
struct SortButton {
    const char* name;
    const char* caption;
    PickerSort sort;
};
constexpr std::array<SortButton, 4> kSortButtons = {
    SortButton{"SpeedButton2", "Cart #", PickerSort::Cartno},
    SortButton{"SpeedButton3", "Title", PickerSort::Title},
    SortButton{"SpeedButton4", "Text", PickerSort::Text},
    SortButton{"SpeedButton5", "Run time", PickerSort::Runtime}};
constexpr const char* kStyle =
    "QFrame#existingsongspnl { background: #000040; border: 2px outset #5060A0; }"
    "QPushButton { background: #404878; color: white; border: 1px outset #8090C0; "
    "font-weight: bold; font-size: %3px; }"
    "QPushButton:checked { background: #C00000; border: 1px inset #8090C0; }"
    "QLineEdit { background: white; color: black; font-size: %3px; }"
    "QListWidget { background: white; color: black; %1 font-size: %2px; }";
// The sort buttons' and the search box's text size, in design units: it grows with the window,
// as the sheet that sets their colours would otherwise hold it at the application's size.
constexpr int kButtonFontUnits = 9;
// A line's four columns, each with its two blanks before it (cart 8, title 26, text 23, run
// time 7).
constexpr int kLineCharacters = 2 + 8 + 2 + 26 + 2 + 23 + 2 + 7;
} // namespace

AudioEventList::AudioEventList(LibraryPicker& picker, double scale, QWidget* parent)
    : QFrame(parent), picker_(picker), scale_(scale > 0 ? scale : 1.0) {
    setObjectName("existingsongspnl");
    setGeometry(s(12), s(70), s(378), s(440));
    // It lies over the whole directory area under the player row, from edge to edge and down
    // to the bottom: no sliver of the on-air directory or of its sort bar shows beside it.
    if (parent)
        setGeometry(0, s(70), std::max(width(), parent->width()),
                    std::max(height(), parent->height() - s(70)));
    searchbox_ = new QLineEdit(this);
    searchbox_->setObjectName("searchbox");
    searchbox_->setPlaceholderText("SEARCH");
    for (std::size_t i = 0; i < kSortButtons.size(); ++i) {
        const SortButton& b = kSortButtons[i];
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        button->setCheckable(true);
        const PickerSort sort = b.sort;
        connect(button, &QPushButton::clicked, this, [this, sort] { sortBy(sort); });
        sortButtons_.push_back(button);
    }
    list_ = new QListWidget(this);
    list_->setObjectName("existingsongslistbox");
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layOut();

    // The search box takes its input in capitals; every change searches again.
    connect(searchbox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = searchbox_->cursorPosition();
            searchbox_->setText(upper);
            searchbox_->setCursorPosition(at);
        }
        picker_.searchAndTake(upper.toStdString()); // searchboxKeyUp
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        picker_.lineClicked(
            static_cast<std::size_t>(list_->row(item))); // existingsongslistboxClick
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (lineDoubleClicked)
            lineDoubleClicked(); // existingsongslistboxDblClick
    });
    hide();
}

void AudioEventList::layOut() {
    searchbox_->setGeometry(s(4), s(4), s(110), s(20));
    // The four sort buttons share what the search box leaves of the row (at most 63 units
    // each).
    const int left = s(116);
    const int gap = s(2);
    const int buttonWidth = std::clamp((width() - s(4) - left - 3 * gap) / 4, 1, s(63));
    for (std::size_t i = 0; i < sortButtons_.size(); ++i)
        sortButtons_[i]->setGeometry(left + static_cast<int>(i) * (buttonWidth + gap), s(4),
                                     buttonWidth, s(20));
    list_->setGeometry(s(4), s(28), width() - s(8), height() - s(32));
    // The lines are columns of fixed widths: a fixed-pitch face, as large as lets a whole line
    // show beside the scroll bar (the window's face, set on the panel, would misalign them).
    // Set in the panel's style sheet, which the window's own font rule comes before.
    QFont mono = platform::fixedPitchFont();
    mono.setPixelSize(100);
    const double perPixel =
        QFontMetricsF(mono).horizontalAdvance(QString(kLineCharacters, QLatin1Char('0'))) / 100.0;
    const int room = list_->width() - 2 * list_->frameWidth() -
                     list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 6;
    const int px = std::clamp(static_cast<int>(room / perPixel), 6, std::max(6, s(10)));
    const QString sheet =
        QString(kStyle).arg(platform::fixedPitchFamilyRule()).arg(px).arg(s(kButtonFontUnits));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void AudioEventList::hangIn(QWidget& parent, QRect place) {
    const bool shown = !isHidden();
    if (parentWidget() != &parent)
        setParent(&parent);
    setGeometry(place);
    layOut();
    setVisible(shown);
}

int AudioEventList::s(int units) const {
    return static_cast<int>(std::lround(units * scale_));
}

void AudioEventList::sortBy(PickerSort sort) {
    for (std::size_t i = 0; i < kSortButtons.size(); ++i)
        sortButtons_[i]->setChecked(kSortButtons[i].sort == sort);
    picker_.sortBy(sort);
    searchbox_->clear();
    searchbox_->setFocus();
}

void AudioEventList::PlaceSearchpnl() {
    for (std::size_t i = 0; i < kSortButtons.size(); ++i)
        sortButtons_[i]->setChecked(kSortButtons[i].sort == PickerSort::Cartno);
    picker_.sortBy(PickerSort::Cartno);
}

void AudioEventList::showLines(const std::vector<std::string>& lines) {
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(QString::fromStdString(line));
}

void AudioEventList::showFoundLine(std::size_t row) {
    if (row >= static_cast<std::size_t>(list_->count()))
        return;
    list_->setCurrentRow(static_cast<int>(row));
    list_->scrollToItem(list_->item(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
}

} // namespace kestrane::librarymanager
