#pragma once

#include "main/shell/ColourText.h"

#include <array>
#include <cstdint>
#include <optional>

// The seven-segment read-outs of the main window: the clock, the schedule time, the three
// players' times, indicators and intros. Each read-out is a row of the LED table; a row has ten
// positions, each one digit control (or a separator, or a spare that shows nothing). The
// operations write a time into a row, colour it, size and place its digits inside a panel and
// toggle the indicators' idle look; the window draws the table as it stands.
namespace kestrane::shell {

inline constexpr int kLedRows = 12;
inline constexpr int kLedPositions = 10;

// The rows of the table.
enum LedRow : int {
    kLedEngineRow = 1, // the playing time on the audio-engine window
    kLedClockRow = 2,  // hh:mm:ss
    kLedScheduleRow = 3,
    kLedPlayer1Time = 4,   // players 1..3: 4..6, mm:ss.t
    kLedPlayer1Ind = 7,    // players 1..3: 7..9, mm:ss
    kLedPlayer1Intro = 10, // players 1..3: 10..12, ss.t
};

// The panels an LED row is shown on.
enum class LedPanel {
    Time1, // pnlLEDTime1 .. pnlLEDTime3
    Time2,
    Time3,
    Ind1, // pnlPlayOneInd, pnlPlayTwoInd, pnlPlayThreeInd
    Ind2,
    Ind3,
    Intro1, // pnlLEDIntro1 .. pnlLEDIntro3
    Intro2,
    Intro3,
    Other,
};
// The row a panel shows; 0 for any other panel.
int ledRowOf(LedPanel panel);

// What a position of a row shows.
enum class LedKind { Spare, Digit, Colon, Point };
LedKind ledKindOf(int row, int position);

struct LedDigit {
    int value = 0; // 0..9
    bool visible = true;
    ColourValue lit = kAqua;      // the lit segments
    ColourValue unlit = 0x202020; // the unlit segments
    ColourValue background = kBlack;
    bool operator==(const LedDigit&) const = default;
};

// The digit sizes 0..12 of the LED digit control: the width and height in pixels of a digit
// of each size.
inline constexpr std::array<int, 13> kLedSizeWidths{6,  7,  8,  11, 13, 13, 15,
                                                    15, 17, 18, 19, 21, 23};
inline constexpr std::array<int, 13> kLedSizeHeights{7,  11, 13, 19, 20, 21, 24,
                                                     25, 29, 25, 33, 37, 41};

// `LEDSizes`: where the positions `first`..`last` of a row go inside a panel of the given size.
struct LedPlacement {
    int digitWidth = 0; // w, the space for one digit
    int size = 0;       // the digit size 0..12
    int top = 0;
    // The left of each position of the range, by position (1..10); none for a position that
    // gets only the size and the top.
    std::array<std::optional<int>, kLedPositions + 1> left{};
};
LedPlacement LEDSizes(int panelWidth, int panelHeight, int row, int first, int last);
// The largest digit size whose width does not exceed `digitWidth` (size 0 when none does).
int ledSizeFor(int digitWidth);

class LedReadouts {
public:
    LedReadouts();

    const LedDigit& digit(int row, int position) const;

    // `LEDDigits`: shows `tenths` (a negative time as 0) as hh:mm:ss.t on positions
    // first..last of the row, figure k on position k. A time that does not fit (100 hours and
    // more) leaves the row as it was. True when the row changed.
    bool LEDDigits(std::int32_t tenths, int row, int first, int last);
    // `LEDColors`: the lit-segment colour of positions first..last.
    void LEDColors(ColourValue colour, int row, int first, int last);
    // `LEDTimeColors`: the row of the panel takes `colour` as background and unlit colour on
    // positions first..last (the unlit segments disappear into the panel; the window gives the
    // panel its colour). Any other panel changes nothing. The row, or 0.
    int LEDTimeColors(LedPanel panel, ColourValue colour, int first, int last);

private:
    LedDigit& at(int row, int position);
    std::array<std::array<LedDigit, kLedPositions + 1>, kLedRows + 1> table_{};
};

} // namespace kestrane::shell
