#pragma once

// The air check of a program output written by the `file` output: where the air was silent and
// where two carts sounded at once, sample by sample, and when each sound began. The carts of
// the scenarios are tones of one level (about half of full scale), so a sample at or below
// kAirSilent (the 16-bit output's zero or its least step) three times running is true silence and
// one above kAirTwoCarts is two carts together.

#include "tests/support/AudioReadback.h"

#include <vector>

namespace testsupport {

inline constexpr float kAirSilent = 1.5f / 32768.0f; // 16-bit silence: 0 or one step
inline constexpr float kAirTwoCarts = 0.8f;

struct AirFigures {
    // Silences between the first and the last sound, in seconds from the file's start: runs of
    // at least three samples at or below kAirSilent (a sine passes zero in one sample).
    std::vector<WavContents::Span> quiet;
    // Stretches of two carts at once (samples above kAirTwoCarts less than 10 ms apart counted
    // as one stretch), in seconds.
    std::vector<WavContents::Span> overlaps;
    double firstSound = -1.0;
    double lastSound = -1.0;

    double longestOverlapMs() const;
    // The longest silence that none of `holds` explains: a hold is a silence the station means
    // (a timed break holding the air, a wait for a timed event), given as [from, to) seconds;
    // a silence explained by a hold must begin and end within `toleranceMs` of it.
    double longestGapMs(const std::vector<WavContents::Span>& holds = {},
                        double toleranceMs = 5.0) const;
};

AirFigures airCheck(const WavContents& w);

// The first sound at or after `from` seconds, in seconds; -1 when there is none.
double soundFrom(const WavContents& w, double from);

// Where a tone of `frequency` begins within [from, to) seconds: the zero crossing (or the end
// of a silence) that opens the first run of four half periods of that tone, in seconds; -1 when
// the tone does not sound there. The scenarios' carts are sines that begin at phase 0, so a
// cart's first sample is such a crossing, and carts of other frequencies around it have half
// periods of other lengths.
double toneStart(const WavContents& w, double frequency, double from, double to);

} // namespace testsupport
