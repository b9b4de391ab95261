#pragma once

#include <memory>
#include <vector>

namespace platform::audio {

// The window a block is shaped with before its transform: rectangular (the block as it is)
// or Hann (lower side lobes: a tone between two bins spreads less).
enum class FftWindow { Rectangular, Hann };

// The amplitude spectrum of blocks of `length` mono samples (length a power of two, 4..8192),
// through FFTW. Bin k lies at k x 44100 / length Hz, k = 0 .. length / 2. A sine of amplitude A
// whose frequency is that of a bin reads A there, whatever the window. Window thread only (the
// transform's plan is made here; FFTW's planner is not for threads).
class FrequencyAnalyser {
public:
    explicit FrequencyAnalyser(int length, FftWindow window = FftWindow::Rectangular);
    ~FrequencyAnalyser();
    FrequencyAnalyser(const FrequencyAnalyser&) = delete;
    FrequencyAnalyser& operator=(const FrequencyAnalyser&) = delete;

    int length() const { return length_; }
    int bins() const { return length_ / 2 + 1; }
    // The frequency of bin k at the output rate.
    double binHz(int bin) const;
    // The amplitudes of `length()` samples into `amplitudes` (bins() values).
    void amplitudes(const float* samples, float* amplitudes);

private:
    struct Plan;
    int length_;
    std::vector<float> window_;
    float scale_ = 1.0f; // 2 / (sum of the window): a bin's amplitude from its magnitude
    std::unique_ptr<Plan> plan_;
};

} // namespace platform::audio
