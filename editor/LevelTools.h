#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The editor's offline level tools on PCM wave files (8 or 16 bit, one or two channels): where
// the sound starts and ends, trimming the quiet ends off, normalizing the peak, the peak itself
// and the intro and extro texts of a cart. Each reads its file in blocks, one pass a scan, and
// replaces a file only once the new one is fully written beside it (".TRP", ".TXP"), by a
// rename over it. They run on a file worker; failures go to the conversion log and leave the
// file as it was.
//
// Thresholds are amplitudes on the 16-bit scale. An 8-bit sample's distance from 128 counts 256
// times (its place on that scale), so one Silence box serves both sizes.
namespace halvex {

// Where the tools report a failure (the mass conversion's error log).
class ConversionLog {
public:
    virtual ~ConversionLog() = default;
    virtual void logConversionError(const std::string& text) = 0; // LogConversionError
};

// Collects a worker's log lines; the GUI thread passes them on to the conversion log.
struct CollectedLog final : ConversionLog {
    void logConversionError(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// The window's two level boxes as typed: the Silence box (`MaskEdit1`), whose level in dB below
// full scale the trims cut at, and the Norm box (`MaskEdit2`), the level the normalizing aims at.
class LevelBoxes {
public:
    virtual ~LevelBoxes() = default;
    virtual std::string silenceBox() const = 0;
    virtual std::string normBox() const = 0;
};

inline constexpr int kIntroThreshold = 1000;

// The sound of a file against a threshold: frames before the first loud frame, and the frame
// just after the last one. A file without a loud frame has start = total and end = 0.
struct SoundSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t total = 0;
    int sampleRate = 0;
    bool quiet() const { return end <= start; }
};
std::optional<SoundSpan> findSound(const std::filesystem::path& file, int threshold,
                                   std::string* error = nullptr); // FindSoundStart, FindSoundEnd

// Cuts the file to its loud part. A file that cannot be read, or one without a loud frame, is
// left unchanged and logged ("Trim silence: find end pts"); a failed write is logged ("Trim
// silence: overall") and leaves the file too.
bool trimSilence(const std::filesystem::path& file, int threshold, ConversionLog& log);

// The Norm box: "0" exactly means full scale; any other text is a level in dB below it, as an
// amplitude through the level rule.
std::optional<int> normTarget(const std::string& normText);

enum class NormalizeResult { Done, AlreadyNormal, Failed };
// Scales the file so its peak reaches the target (full scale when none). A file whose peak is
// within one step of full scale with no target is already normal and untouched; an all-quiet
// file, a file that is not PCM or a failed write is logged and left unchanged.
NormalizeResult normalizeFile(const std::filesystem::path& file, std::optional<int> target,
                              ConversionLog& log); // NormalizeFile

// The normalize and trim steps in one pass: `source` normalized as `normalizeFile` does and cut
// to its loud part as `trimSilence` then does (judged on the normalized samples), written as
// `target` (which may be `source`) in one write: the same file the two steps give one after the
// other, with the trim's log line. False, with nothing written and nothing logged, when the
// file needs the steps one by one (it cannot be read or normalized, or it is already normal and
// has no sound to trim to).
bool normalizeAndTrim(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::optional<int> normTarget, int threshold, ConversionLog& trimLog);

// The sample of largest magnitude (16-bit: the signed sample; 8-bit: the byte); -1 when the
// file is no PCM wave.
int peakLevel(const std::filesystem::path& file); // GetPeakLevel

// Milliseconds as "ss.t": 5300 -> "05.3"; 99.9 seconds at most.
std::string thousandthsToInOut(std::int64_t ms); // thousandthstoinout
// The cart's intro: the time to the start of sound above 1000; the extro: the time from the end
// of that sound to the end of the file. Empty when the file cannot be read.
std::string introText(const std::filesystem::path& file); // GetIntro
std::string extroText(const std::filesystem::path& file); // GetXtro

} // namespace halvex
