#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The encoder's gap of an MPEG layer 2 stream, said by the stream itself. An encoder's output
// starts later than its input (the analysis and synthesis filter banks delay the sound by 481
// samples) and ends on a whole frame; played as it is, a cart would start with 11 ms of silence.
// Layer 3 streams say their gap in LAME's info tag, which the decoder library reads; layer 2 has
// no such tag of its own, so the station's layer 2 streams begin with an info frame of the same
// layout: a layer 2 frame whose bit allocations are all zero (every decoder plays it as 1152
// samples of silence) and whose ancillary bytes hold the "Info" tag with the frame and byte
// counts and the LAME extension's delay and padding. The station's decoder skips the info frame
// and the delay and stops before the padding, so the sound starts and ends where it was fed in.
namespace platform::audio {

inline constexpr int kLayer2FrameSamples = 1152;
// The delay of a layer 2 stream through the standard analysis and synthesis filter banks.
inline constexpr int kLayer2FilterDelay = 481;

struct EncoderGap {
    std::int64_t frames = 0; // the stream's frames after the info frame
    int delay = 0;           // decoded samples before the first sample fed in
    int padding = 0;         // decoded samples after the last sample fed in

    // The samples fed in: what a decoder that honours the gap delivers.
    std::int64_t samples() const {
        const std::int64_t n = frames * kLayer2FrameSamples - delay - padding;
        return n > 0 ? n : 0;
    }
};

// The size in bytes of the layer 2 frame that begins with the header at `header` (4 bytes); 0
// when the bytes are no MPEG layer 2 frame header.
int layer2FrameBytes(const unsigned char* header);

// The info frame for a stream whose first frame begins with `firstHeader`: the same stream
// parameters, no CRC and no padding slot; the counts and the gap are filled in from `gap` and
// `streamBytes` (the bytes of the whole stream, info frame included). Empty when the frame of
// that bit rate is too small to hold the tag (it then has none).
std::vector<unsigned char> layer2InfoFrame(const unsigned char* firstHeader, const EncoderGap& gap,
                                           std::int64_t streamBytes);

// The gap said by the info frame at the start of `bytes` (the first frame of a layer 2 stream);
// nullopt when that frame is an ordinary audio frame.
std::optional<EncoderGap> readLayer2InfoFrame(const unsigned char* bytes, std::size_t size);

} // namespace platform::audio
