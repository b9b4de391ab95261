#pragma once

#include <vector>

namespace platform::audio {

// The bars of a level meter or a spectrum between two refreshes of the display: a bar rises at
// once to a higher value and otherwise falls at a uniform rate, and above it a peak mark holds
// the highest value and sinks more slowly. Heights are fractions of the display, 0..1.
//
// `decay`: a bar falls its full height in that many refreshes (uniform decay 16: 1/16 a
// refresh). `peakSpeed`: a peak mark sinks peakSpeed / 200 of the height a refresh (speed 5:
// 2.5 %, so it trails the bars and shows where they were).
class DisplayBars {
public:
    DisplayBars(int count, int decay, int peakSpeed);

    int count() const { return static_cast<int>(bars_.size()); }
    // One refresh with the new values (count() of them, held to 0..1). True when a bar or a
    // peak mark moved.
    bool step(const float* values);
    // One refresh with no new values: everything falls. True when anything moved.
    bool fall();
    const std::vector<float>& bars() const { return bars_; }
    const std::vector<float>& peaks() const { return peaks_; }
    // Everything has fallen to the bottom.
    bool settled() const;
    void clear();

private:
    float barFall_;
    float peakFall_;
    std::vector<float> bars_;
    std::vector<float> peaks_;
};

} // namespace platform::audio
