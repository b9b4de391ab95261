/*
 * Converts blocks of stereo to another rate and to one or two channels, handing each piece of
 * output to a callback. reset() starts a stream and creates a libsamplerate state only when the
 * rates differ; without one, convert() passes the samples straight on. The frame counts in and out
 * run across the calls, so that the last one can tell how much output is still owed.
 */
#include "platform/audio/FormatConverter.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

FormatConverter::~FormatConverter() {
    if (state_)
        src_delete(state_);
}

bool FormatConverter::reset(int sampleRate, int channels, std::string* error, int inputRate) {
    // The old state goes first, so no filter history of one stream reaches the next.
    if (state_) {
        src_delete(state_);
        state_ = nullptr;
    }
    if (sampleRate <= 0 || inputRate <= 0 || channels < 1 || channels > 2) {
        if (error)
            *error = "no conversion to " + std::to_string(sampleRate) + " Hz, " +
                     std::to_string(channels) + " channels";
        return false;
    }
    rate_ = sampleRate;
    inputRate_ = inputRate;
    channels_ = channels;
    framesIn_ = 0;
    framesOut_ = 0;
    if (rate_ != inputRate_) {
        int failure = 0;
        state_ = src_new(SRC_SINC_MEDIUM_QUALITY, channels_, &failure);
        if (!state_) {
            if (error)
                *error = std::string("no rate converter: ") + src_strerror(failure);
            return false;
        }
    }
    return true;
}

void FormatConverter::convert(const float* stereo, int frames, bool last, const Sink& out) {
    const float* samples = stereo;
    if (channels_ == 1 && frames > 0) {
        mixed_.resize(static_cast<std::size_t>(frames));
        // The halved sum keeps the mix within the range of its inputs. Mixing comes before the
        // rate change, so only one channel has to be filtered.
        for (int i = 0; i < frames; ++i)
            mixed_[static_cast<std::size_t>(i)] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        samples = mixed_.data();
    }
    if (!state_) {
        if (frames > 0)
            out(samples, frames);
        return;
    }
    framesIn_ += frames;
    const double ratio = static_cast<double>(rate_) / inputRate_;
    // From 44100 to 48000 Hz, 1000 frames give 1088 + 256 = 1344. The extra 256 also leaves room
    // to drain into when the last call brings no frames.
    const int room = static_cast<int>(frames * ratio) + 256;
    converted_.resize(static_cast<std::size_t>(room * channels_));
    SRC_DATA data{};
    data.data_in = samples;
    data.input_frames = frames;
    data.src_ratio = ratio;
    data.end_of_input = last ? 1 : 0;
    // The converter keeps a little of each block back; the last call drains it.
    do {
        data.data_out = converted_.data();
        data.output_frames = room;
        if (src_process(state_, &data) != 0)
            return;
        if (data.output_frames_gen > 0) {
            framesOut_ += data.output_frames_gen;
            out(converted_.data(), static_cast<int>(data.output_frames_gen));
        }
        data.data_in += data.input_frames_used * channels_;
        data.input_frames -= data.input_frames_used;
    } while (data.input_frames > 0 || (last && data.output_frames_gen > 0));
    if (!last)
        return;
    // The filter's last few milliseconds stay in the converter: they become silence.
    const auto due =
        static_cast<std::int64_t>(std::llround(static_cast<double>(framesIn_) * ratio));
    // If 44100 frames came in for 48000 Hz and 47980 have gone out, 20 frames of silence follow.
    // The limit of room keeps the count within converted_.
    const std::int64_t missing = std::min<std::int64_t>(due - framesOut_, room);
    if (missing > 0) {
        std::fill(converted_.begin(), converted_.end(), 0.0f);
        framesOut_ += missing;
        out(converted_.data(), static_cast<int>(missing));
    }
}

} // namespace platform::audio
