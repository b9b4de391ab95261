/*
 * Keeps a table of LED cells for times and colours, and works out where a row's digits go in a
 * panel. Figures keep one numbering in the rows that LEDDigits fills: hours at positions 1 and 2,
 * minutes at 3 and 4, seconds at 5 and 6, tenths at 7. A row without hours therefore starts at 3.
 * The constructor fixes from ledKindOf which cells show, and later calls change only figures and
 * colours. LEDDigits and LEDTimeColors report through their return value whether there is
 * something to redraw. LEDSizes works from its arguments alone and leaves the table untouched.
 */
#include "main/shell/LedReadouts.h"

#include "common/TimeText.h"

#include <algorithm>
#include <string>

namespace kestrane::shell {

namespace {

// Rows count from 1. The table has an extra row 0 so that LedRow values index it directly, and
// this test keeps that row out of use.
bool validRow(int row) {
    return row >= 1 && row <= kLedRows;
}

// The digits and separator gaps of a row: row 2 hh:mm:ss, row 3 hh:mm:ss.t, rows 4-6 mm:ss.t,
// rows 10-12 ss.t, the others mm:ss.
struct RowShape {
    int digits;
    int gaps;
};
RowShape shapeOf(int row) {
    if (row == kLedClockRow)
        return {6, 2};
    if (row == kLedScheduleRow)
        return {7, 3};
    // The ranges are tested in ascending order, so the intro test below needs no upper bound and
    // the indicator rows fall through to the last return.
    if (row >= kLedPlayer1Time && row < kLedPlayer1Ind)
        return {5, 2};
    if (row >= kLedPlayer1Intro)
        return {3, 1};
    return {4, 1};
}

// The slot of the k-th position of a placed range (k from 1), by row; 0 for none.
int slotOf(int row, int k) {
    // Each table lists the figures first and the separators last, as the positions do, while slots
    // run from left to right. In the clock row k = 3, the tens of minutes, goes to slot 4, and k =
    // 7, the first colon, goes to slot 3.
    static constexpr int kClock[] = {1, 2, 4, 5, 7, 8, 3, 6};
    static constexpr int kSchedule[] = {1, 2, 4, 5, 7, 8, 10, 3, 6, 9};
    static constexpr int kTime[] = {1, 2, 4, 5, 7, 3, 6};
    static constexpr int kIntro[] = {1, 2, 4, 3};
    static constexpr int kOther[] = {1, 2, 4, 5, 3};
    auto pick = [k](const auto& table) {
        const int n = static_cast<int>(std::size(table));
        return k >= 1 && k <= n ? table[k - 1] : 0;
    };
    if (row == kLedClockRow)
        return pick(kClock);
    if (row == kLedScheduleRow)
        return pick(kSchedule);
    if (row >= kLedPlayer1Time && row < kLedPlayer1Ind)
        return pick(kTime);
    if (row >= kLedPlayer1Intro)
        return pick(kIntro);
    return pick(kOther);
}

} // namespace

int ledRowOf(LedPanel panel) {
    switch (panel) {
    case LedPanel::Time1:
    case LedPanel::Time2:
    case LedPanel::Time3:
        // The sums here rely on the three enumerators of each group being consecutive and in
        // player order: Ind2 gives 7 + 4 - 3 = row 8.
        return kLedPlayer1Time + static_cast<int>(panel) - static_cast<int>(LedPanel::Time1);
    case LedPanel::Ind1:
    case LedPanel::Ind2:
    case LedPanel::Ind3:
        return kLedPlayer1Ind + static_cast<int>(panel) - static_cast<int>(LedPanel::Ind1);
    case LedPanel::Intro1:
    case LedPanel::Intro2:
    case LedPanel::Intro3:
        return kLedPlayer1Intro + static_cast<int>(panel) - static_cast<int>(LedPanel::Intro1);
    case LedPanel::Other:
        break;
    }
    return 0;
}

LedKind ledKindOf(int row, int position) {
    if (!validRow(row) || position < 1 || position > kLedPositions)
        return LedKind::Spare;
    switch (row) {
    case kLedEngineRow:
        return position >= 3 && position <= 7 ? LedKind::Digit : LedKind::Spare;
    case kLedClockRow:
        if (position <= 6)
            return LedKind::Digit;
        return position <= 8 ? LedKind::Colon : LedKind::Spare;
    case kLedScheduleRow:
        if (position <= 7)
            return LedKind::Digit;
        // Only positions 8 to 10 get this far: two colons, then the point before the tenths.
        return position == 10 ? LedKind::Point : LedKind::Colon;
    default:
        break;
    }
    if (row >= kLedPlayer1Time && row < kLedPlayer1Ind) {
        if (position >= 3 && position <= 7)
            return LedKind::Digit;
        if (position == 8)
            return LedKind::Colon;
        return position == 9 ? LedKind::Point : LedKind::Spare;
    }
    if (row >= kLedPlayer1Intro) {
        if (position >= 5 && position <= 7)
            return LedKind::Digit;
        return position == 8 ? LedKind::Point : LedKind::Spare;
    }
    if (position >= 3 && position <= 6)
        return LedKind::Digit;
    return position == 7 ? LedKind::Colon : LedKind::Spare;
}

// Scans all the sizes and keeps the last that fits, which relies on the widths never decreasing.
// Of two sizes with equal width the later wins: 13 gives size 5, not 4, and 12 gives size 3, whose
// width is 11.
int ledSizeFor(int digitWidth) {
    int size = 0;
    for (int s = 0; s < static_cast<int>(kLedSizeWidths.size()); ++s)
        if (kLedSizeWidths[static_cast<std::size_t>(s)] <= digitWidth)
            size = s;
    return size;
}

LedPlacement LEDSizes(int panelWidth, int panelHeight, int row, int first, int last) {
    LedPlacement out;
    const RowShape shape = shapeOf(row);
    if (row == kLedClockRow)
        out.digitWidth = panelWidth / 9;
    else if (row == kLedScheduleRow)
        out.digitWidth = panelWidth / 12;
    else
        out.digitWidth = (panelWidth - 2) / (shape.digits + shape.gaps);
    // A negative width counts as 0 for the layout, while out.digitWidth keeps the computed figure.
    const int w = std::max(0, out.digitWidth);
    out.size = ledSizeFor(w);
    const int digitHeight = kLedSizeHeights[static_cast<std::size_t>(out.size)];
    if (row == kLedClockRow)
        out.top = panelHeight / 6;
    else if (row == kLedScheduleRow)
        out.top = panelHeight / 4;
    else if (row >= kLedPlayer1Ind && row < kLedPlayer1Intro)
        // The indicators are centred by the panel's width, as they always were.
        out.top = (panelWidth - digitHeight) / 2;
    else
        out.top = (panelHeight - digitHeight) / 2;

    // The slots from the row's start: a digit's slot is w wide; slots 3, 6 and 9 (the gaps)
    // start three quarters of a digit after the slot before them.
    const int margin = (4 * panelWidth - 4 * w * shape.digits - 3 * w * shape.gaps) / 8;
    // A range whose last lies before its first has no positions, so only the size and the top are
    // filled in.
    const int count = std::max(0, last - first + 1);
    std::array<int, 12> slot{};
    // The margin is half of what the digits and the three-quarter gaps leave free. Scaling by 4
    // keeps the quarters whole until the single division.
    slot[1] = margin;
    // A clock panel 90 wide has w = 10 and margin (360 - 240 - 60) / 8 = 7. Its slots then start
    // at 7, 17, 24, 34, 44, 51, 61 and 71.
    for (int s = 2; s <= std::min(count, 11); ++s)
        slot[static_cast<std::size_t>(s)] =
            slot[static_cast<std::size_t>(s - 1)] + ((s == 3 || s == 6 || s == 9) ? 3 * w / 4 : w);
    // The slot depends on k, the place within the range, and not on the position itself. A
    // player's time row placed from first = 3 thus has position 3 in slot 1.
    for (int k = 1; k <= count; ++k) {
        const int position = first + k - 1;
        if (position < 1 || position > kLedPositions)
            continue;
        const int s = slotOf(row, k);
        // Slots beyond the count were not computed above, so a position that maps to one keeps no
        // left.
        if (s >= 1 && s <= std::min(count, 11))
            out.left[static_cast<std::size_t>(position)] = slot[static_cast<std::size_t>(s)];
    }
    return out;
}

// Visibility follows from the row's layout alone, and no other method here changes it.
LedReadouts::LedReadouts() {
    for (int row = 1; row <= kLedRows; ++row)
        for (int p = 1; p <= kLedPositions; ++p)
            at(row, p).visible = ledKindOf(row, p) != LedKind::Spare;
}

LedDigit& LedReadouts::at(int row, int position) {
    return table_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(position));
}

// An index outside the table throws std::out_of_range, and a negative one does too, since it
// becomes a huge unsigned number.
const LedDigit& LedReadouts::digit(int row, int position) const {
    return table_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(position));
}

bool LedReadouts::LEDDigits(std::int32_t tenths, int row, int first, int last) {
    if (!validRow(row))
        return false;
    // "hh:mm:ss.t": the figures are characters 1, 2, 4, 5, 7, 8 and 10. A time of 100 hours
    // or more has a colon where the fourth figure should be, and changes nothing.
    const std::string text = common::TenthsToRunTime(tenths);
    static constexpr std::size_t kPlaces[] = {0, 1, 3, 4, 6, 7, 9};
    // All seven figures are parsed before any cell is written, so a text that fails halfway leaves
    // the row whole. The array counts from 1 to match the positions: 00:03:25.4 puts 3 at position
    // 4 and the tenths, 4, at 7.
    std::array<int, 8> value{};
    for (std::size_t k = 0; k < 7; ++k) {
        const std::size_t at = kPlaces[k];
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return false;
        value[k + 1] = text[at] - '0';
    }
    bool changed = false;
    // Positions above 7 hold no figures, so the range is cut there whatever the caller asks for.
    for (int p = std::max(first, 1); p <= std::min(last, 7); ++p) {
        LedDigit& d = at(row, p);
        if (d.value != value[static_cast<std::size_t>(p)]) {
            d.value = value[static_cast<std::size_t>(p)];
            changed = true;
        }
    }
    return changed;
}

void LedReadouts::LEDColors(ColourValue colour, int row, int first, int last) {
    if (!validRow(row))
        return;
    // Spare positions take the colour as well, and unlit and background stay as they are.
    for (int p = std::max(first, 1); p <= std::min(last, kLedPositions); ++p)
        at(row, p).lit = colour;
}

int LedReadouts::LEDTimeColors(LedPanel panel, ColourValue colour, int first, int last) {
    const int row = ledRowOf(panel);
    if (row == 0)
        return 0;
    for (int p = std::max(first, 1); p <= std::min(last, kLedPositions); ++p) {
        // Giving both fields the same colour hides the unlit segments, while the lit ones keep the
        // colour set by LEDColors.
        at(row, p).background = colour;
        at(row, p).unlit = colour;
    }
    return row;
}

} // namespace kestrane::shell
