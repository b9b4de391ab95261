#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// Streaming readers for the station's audio files: PCM WAV (libsndfile) and MPEG layer 2/3,
// as plain files or inside WAV with format tags 0x50 / 0x55 (libmpg123). A file is read a
// block at a time, so an hour-long file costs no more memory than a jingle. Tags that are not
// audio (ID3v2 at the start, ID3v1 or the 400-byte "VLMR" footer at the end) are never played.
namespace platform::audio {

enum class AudioFileKind { PcmWave, MpegFile, MpegInWave };

struct AudioFileInfo {
    AudioFileKind kind = AudioFileKind::PcmWave;
    int sampleRate = 0;
    int channels = 0;        // channels in the file; decoders always deliver stereo
    int bitsPerSample = 0;   // PCM only; 0 for MPEG
    int mpegLayer = 0;       // 2 or 3 for MPEG, 0 for PCM
    std::int64_t frames = 0; // playing length in frames at sampleRate
    int bitRateKbps = -1;    // MPEG bit rate in kbit/s; -1 for PCM, as the play log expects

    std::int64_t lengthMs() const { return sampleRate > 0 ? frames * 1000 / sampleRate : 0; }
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    const AudioFileInfo& info() const { return info_; }
    // Reads up to `frames` frames as interleaved stereo float. Returns the frames read; 0 at
    // the end of the audio; -1 on a read error (the rest of the file is then unplayable).
    virtual int read(float* stereo, int frames) = 0;
    // Moves to `frame` (clamped to the audio's length). False when the file cannot seek.
    virtual bool seek(std::int64_t frame) = 0;

protected:
    AudioFileInfo info_;
};

struct OpenedAudioFile {
    std::unique_ptr<AudioDecoder> decoder; // null on failure
    std::string error;                     // why it failed, for the log
};

// Opens a file for playing. The kind is taken from the content, not the file-name ending.
OpenedAudioFile openAudioFile(const std::filesystem::path& path);

// The MPEG decoder library starts and makes a decoder; false, with the library's reason, when
// it does not (MPEG carts then cannot play).
bool checkMpegDecoder(std::string* error);

} // namespace platform::audio
