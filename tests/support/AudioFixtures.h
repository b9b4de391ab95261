#pragma once

#include <filesystem>
#include <string>

// Audio fixtures made in the test: tones and silence as PCM WAV, MPEG layer 3 (LAME) and
// layer 2 (twolame), and MPEG data inside a RIFF WAVE file.
namespace testsupport {

struct ToneSpec {
    double seconds = 1.0;
    int sampleRate = 44100;
    int channels = 2;
    int bits = 16;             // 8, 16 or 24 for WAV
    double frequency = 1000.0; // 0 gives silence
    double amplitude = 0.5;    // of full scale
};

// PCM WAV through libsndfile.
void writeToneWav(const std::filesystem::path& path, const ToneSpec& audioSpec);
// Raw MPEG layer 3 frames (no tags) through LAME, constant bit rate.
std::string encodeMp3(const ToneSpec& audioSpec, int kbps = 128);
// Raw MPEG layer 3 frames at a variable bit rate, the first half second silent; with
// `frameCountHeader` the stream starts with LAME's header frame that counts the frames.
std::string encodeMp3Vbr(const ToneSpec& audioSpec, bool frameCountHeader);
// Raw MPEG layer 2 frames through twolame.
std::string encodeMp2(const ToneSpec& audioSpec, int kbps = 192);
// A RIFF WAVE file carrying MPEG data: format tag 0x50 (layer 2) or 0x55 (layer 3).
std::string wrapMpegInWav(const std::string& mpeg, int formatTag, const ToneSpec& audioSpec,
                          int kbps);
// Writes bytes to a file, creating its folders.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
// An ID3v1.1 tag as other taggers write it: zero-padded texts, a zero byte, the track, then
// the genre byte `genre`.
std::string foreignId3v1Tag(const std::string& title, const std::string& artist,
                            const std::string& album, unsigned char genre);

} // namespace testsupport
