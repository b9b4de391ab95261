/*
 * Makes test audio from the description of a sine tone, as WAV files on disk or as MPEG bytes in
 * memory. WAV tones go through a cache held for the life of the process: the first request for a
 * shape writes it, later ones copy that file. The encoders compute the samples themselves and take
 * their library through settings, encode, flush and close; a rejected setup or failed encode
 * closes the encoder and throws. The resulting bytes can be wrapped in a RIFF header, which needs
 * the same tone description they were encoded from, or written out unchanged.
 */
#include "tests/support/AudioFixtures.h"

#include "utilities/demostation/DemoStation.h"

#include <lame/lame.h>
#include <sndfile.h>
#include <twolame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace {

// Interleaved 16-bit samples of the tone.
std::vector<short> toneSamples(const ToneSpec& audioSpec) {
    // Rounded, not truncated, so a product just under a whole number does not lose a frame. Half a
    // second at 44100 Hz is 22050 frames, or 44100 values in stereo.
    const auto frames =
        static_cast<std::size_t>(std::llround(audioSpec.seconds * audioSpec.sampleRate));
    std::vector<short> pcm(frames * static_cast<std::size_t>(audioSpec.channels));
    const double twoPi = 6.283185307179586;
    for (std::size_t i = 0; i < frames; ++i) {
        const double v =
            audioSpec.frequency > 0
                ? audioSpec.amplitude * std::sin(twoPi * audioSpec.frequency *
                                                 static_cast<double>(i) / audioSpec.sampleRate)
                : 0.0;
        // Amplitude 0.5 peaks near 16384. Amplitudes above 1.0 would not fit a short.
        const auto s = static_cast<short>(std::lround(v * 32767.0));
        for (int c = 0; c < audioSpec.channels; ++c)
            pcm[i * static_cast<std::size_t>(audioSpec.channels) + static_cast<std::size_t>(c)] = s;
    }
    return pcm;
}

// Appends the low `bytes` bytes of `v`, least significant first: 0x55 in two bytes becomes 55 00.
// `bytes` may be at most 4, since a 32-bit value cannot be shifted by 32 or more.
void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Tones already made by this process, one file per tone shape in a temporary folder of its own: a
// test's library often holds many carts of one tone, and copying a file is much cheaper than
// computing its samples again. The folder goes when the process ends.
class ToneCache {
public:
    // Gives the name only; the caller makes the file when it does not exist. Call it with `mutex`
    // held, because the first call creates the shared folder.
    std::filesystem::path fileFor(const ToneSpec& audioSpec) {
        std::ostringstream name;
        // Seventeen digits tell any two doubles apart. With the default six, 1000.0001 and
        // 1000.0002 Hz would both be named 1000 and share one file.
        name.precision(17);
        name << audioSpec.seconds << '_' << audioSpec.sampleRate << '_' << audioSpec.channels << '_'
             << audioSpec.bits << '_' << audioSpec.frequency << '_' << audioSpec.amplitude
             << ".wav";
        return folder() / name.str();
    }
    std::mutex mutex;

    ~ToneCache() {
        // Only the process that made the folder removes it (not a forked child that exits).
        if (!folder_.empty() && ::getpid() == owner_) {
            // The error code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

private:
    // Creates the folder on first use. The members are set only after mkdtemp succeeds, so a
    // failure leaves them empty and the next call tries again.
    const std::filesystem::path& folder() {
        if (folder_.empty()) {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "kestrane-tones-XXXXXX").string();
            // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
            if (!::mkdtemp(tmpl.data()))
                throw std::runtime_error("cannot make a folder for the tones");
            folder_ = tmpl;
            owner_ = ::getpid();
        }
        return folder_;
    }
    std::filesystem::path folder_;
    pid_t owner_ = 0;
};

void makeToneWav(const std::filesystem::path& path, const ToneSpec& audioSpec) {
    // The one tone writer of the project, shared with the demo station.
    kestrane::demo::ToneSpec tone;
    tone.seconds = audioSpec.seconds;
    tone.sampleRate = audioSpec.sampleRate;
    tone.channels = audioSpec.channels;
    tone.bits = audioSpec.bits;
    tone.frequency = audioSpec.frequency;
    tone.amplitude = audioSpec.amplitude;
    std::string error;
    if (!kestrane::demo::writeToneWav(path, tone, &error))
        throw std::runtime_error(error);
}

} // namespace

void writeToneWav(const std::filesystem::path& path, const ToneSpec& audioSpec) {
    // Built on the first call and destroyed at normal process exit, which is when the folder is
    // removed.
    static ToneCache cache;
    std::filesystem::path made;
    {
        // Held while the tone is made, so two threads asking for the same shape cannot both write
        // it. The copy below runs outside the lock because a finished file is not written again.
        const std::lock_guard lock(cache.mutex);
        made = cache.fileFor(audioSpec);
        if (!std::filesystem::exists(made)) {
            // Written under another name and renamed when complete. If the writer throws halfway,
            // the final name does not exist and the next request starts over instead of copying a
            // partial file.
            const std::filesystem::path part = made.string() + ".part";
            makeToneWav(part, audioSpec);
            std::filesystem::rename(part, made);
        }
    }
    // A bare file name has an empty parent, and there is no folder to create for it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::error_code ec;
    std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
}

namespace {

// MPEG layer 3 through LAME: `rate` sets the bit rate (constant or variable); `pcm` is the
// tone's samples; with `frameCountHeader` the header frame LAME leaves room for at the start is
// filled in once the frames are counted.
std::string encodeWithLame(const ToneSpec& audioSpec, std::vector<short> pcm,
                           const std::function<void(lame_global_flags*)>& rate,
                           bool frameCountHeader) {
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, audioSpec.channels);
    lame_set_in_samplerate(gf, audioSpec.sampleRate);
    lame_set_out_samplerate(gf, audioSpec.sampleRate);
    // The caller's rate settings must come before lame_init_params, which checks the settings and
    // fixes them for the encoder.
    rate(gf);
    lame_set_mode(gf, audioSpec.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(gf, frameCountHeader ? 1 : 0);
    lame_set_quality(gf, 7);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("LAME rejected the parameters");
    }
    const int frames = static_cast<int>(pcm.size() / static_cast<std::size_t>(audioSpec.channels));
    // LAME's worst case for one call, as the whole tone is encoded at once: 44100 frames reserve
    // 55125 + 7200 = 62325 bytes.
    std::vector<unsigned char> buf(static_cast<std::size_t>(1.25 * frames + 7200));
    // The interleaved call expects two channels, so mono passes the same samples as left and right
    // to the planar one.
    const int n = audioSpec.channels == 1
                      ? lame_encode_buffer(gf, pcm.data(), pcm.data(), frames, buf.data(),
                                           static_cast<int>(buf.size()))
                      : lame_encode_buffer_interleaved(gf, pcm.data(), frames, buf.data(),
                                                       static_cast<int>(buf.size()));
    if (n < 0) {
        lame_close(gf);
        throw std::runtime_error("LAME failed");
    }
    std::string out(reinterpret_cast<char*>(buf.data()), static_cast<std::size_t>(n));
    std::vector<unsigned char> tail(7200);
    // LAME holds back samples until a frame is full; without the flush the end of the tone would
    // be missing.
    const int m = lame_encode_flush(gf, tail.data(), static_cast<int>(tail.size()));
    if (m > 0)
        out.append(reinterpret_cast<char*>(tail.data()), static_cast<std::size_t>(m));
    if (frameCountHeader) {
        std::vector<unsigned char> header(2880);
        // Must follow the flush, when the frame count is final, and precede lame_close, which
        // frees the encoder. The header overwrites exactly as many bytes as it has, so the frames
        // after it do not move.
        const std::size_t h = lame_get_lametag_frame(gf, header.data(), header.size());
        if (h > 0 && h <= out.size())
            out.replace(0, h, reinterpret_cast<char*>(header.data()), h);
    }
    lame_close(gf);
    return out;
}

} // namespace

std::string encodeMp3(const ToneSpec& audioSpec, int kbps) {
    return encodeWithLame(
        audioSpec, toneSamples(audioSpec),
        [kbps](lame_global_flags* gf) { lame_set_brate(gf, kbps); }, false);
}

std::string encodeMp3Vbr(const ToneSpec& audioSpec, bool frameCountHeader) {
    // The first half a second silent: its frames take the lowest bit rate, the tone's many
    // times more, so a length guessed from the first frame is several times too long.
    auto pcm = toneSamples(audioSpec);
    // Halving before multiplying keeps the count on a frame boundary: 11025 Hz stereo gives 5512 *
    // 2 = 11024 values, where the other order would give an odd 11025. A tone shorter than half a
    // second becomes silent throughout, since the fill stops at its end.
    const auto quiet = static_cast<std::size_t>(audioSpec.sampleRate / 2 * audioSpec.channels);
    std::fill(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(std::min(quiet, pcm.size())),
              short{0});
    return encodeWithLame(
        audioSpec, std::move(pcm),
        [](lame_global_flags* gf) {
            lame_set_VBR(gf, vbr_default);
            lame_set_VBR_q(gf, 4);
        },
        frameCountHeader);
}

// Follows the same steps as the LAME encoder, with no header frame to fill in. twolame_close takes
// the address of the pointer, and each way out after setup calls it once.
std::string encodeMp2(const ToneSpec& audioSpec, int kbps) {
    twolame_options* opts = twolame_init();
    twolame_set_num_channels(opts, audioSpec.channels);
    twolame_set_in_samplerate(opts, audioSpec.sampleRate);
    twolame_set_out_samplerate(opts, audioSpec.sampleRate);
    twolame_set_bitrate(opts, kbps);
    twolame_set_mode(opts, audioSpec.channels == 1 ? TWOLAME_MONO : TWOLAME_STEREO);
    if (twolame_init_params(opts) != 0) {
        twolame_close(&opts);
        throw std::runtime_error("twolame rejected the parameters");
    }
    auto pcm = toneSamples(audioSpec);
    const int frames = static_cast<int>(pcm.size() / static_cast<std::size_t>(audioSpec.channels));
    std::vector<unsigned char> buf(static_cast<std::size_t>(frames) * 2 + 16384);
    int n;
    if (audioSpec.channels == 1)
        n = twolame_encode_buffer(opts, pcm.data(), pcm.data(), frames, buf.data(),
                                  static_cast<int>(buf.size()));
    else
        n = twolame_encode_buffer_interleaved(opts, pcm.data(), frames, buf.data(),
                                              static_cast<int>(buf.size()));
    if (n < 0) {
        twolame_close(&opts);
        throw std::runtime_error("twolame failed");
    }
    std::string out(reinterpret_cast<char*>(buf.data()), static_cast<std::size_t>(n));
    std::vector<unsigned char> tail(16384);
    // Collects the samples still waiting for a full frame, so the end of the tone is kept.
    const int m = twolame_encode_flush(opts, tail.data(), static_cast<int>(tail.size()));
    if (m > 0)
        out.append(reinterpret_cast<char*>(tail.data()), static_cast<std::size_t>(m));
    twolame_close(&opts);
    return out;
}

// Builds from the inside out, because each RIFF size precedes the bytes it counts. Any tag other
// than 0x55 gets the layer 2 extension. For 417 bytes of layer 3 data the body is 4 + 38 + 12 + 8
// + 418 = 480 bytes and the result 488.
std::string wrapMpegInWav(const std::string& mpeg, int formatTag, const ToneSpec& audioSpec,
                          int kbps) {
    std::string fmt;
    putLe(fmt, static_cast<std::uint32_t>(formatTag), 2);
    putLe(fmt, static_cast<std::uint32_t>(audioSpec.channels), 2);
    putLe(fmt, static_cast<std::uint32_t>(audioSpec.sampleRate), 4);
    putLe(fmt, static_cast<std::uint32_t>(kbps * 1000 / 8), 4); // average bytes per second
    putLe(fmt, 1, 2);                                           // block align
    putLe(fmt, 0, 2);                                           // bits per sample
    if (formatTag == 0x55) {
        // MPEG layer 3 extension: id, flags, block size, frames per block, codec delay.
        putLe(fmt, 12, 2);
        putLe(fmt, 1, 2);
        putLe(fmt, 2, 4);
        // Bytes in one frame without padding, rounded down: 144 * 128000 / 44100 gives 417.
        putLe(fmt, static_cast<std::uint32_t>(144 * kbps * 1000 / audioSpec.sampleRate), 2);
        putLe(fmt, 1, 2);
        putLe(fmt, 1393, 2);
    } else {
        // MPEG layer 1/2 extension: layer, bit rate, modes, emphasis, flags, time stamps.
        putLe(fmt, 22, 2);
        putLe(fmt, 2, 2); // layer 2
        putLe(fmt, static_cast<std::uint32_t>(kbps * 1000), 4);
        putLe(fmt, audioSpec.channels == 1 ? 8 : 1, 2);
        putLe(fmt, 0, 2);
        putLe(fmt, 1, 2);
        putLe(fmt, 0, 2);
        putLe(fmt, 0, 4);
        putLe(fmt, 0, 4);
    }
    std::string body = "WAVE";
    body += "fmt ";
    putLe(body, static_cast<std::uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "fact";
    putLe(body, 4, 4);
    // Frames per channel, rounded as in toneSamples, so it matches the samples encoded and not the
    // encoder's padded length.
    putLe(body, static_cast<std::uint32_t>(std::llround(audioSpec.seconds * audioSpec.sampleRate)),
          4);
    body += "data";
    putLe(body, static_cast<std::uint32_t>(mpeg.size()), 4);
    body += mpeg;
    // RIFF chunks start on even offsets. The pad byte is left out of the data chunk's size but
    // counted in the outer one, which is taken from the finished body.
    if (mpeg.size() % 2)
        body.push_back('\0');
    std::string out = "RIFF";
    putLe(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps newline bytes unchanged, and an existing file is replaced, not appended
    // to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string foreignId3v1Tag(const std::string& title, const std::string& artist,
                            const std::string& album, unsigned char genre) {
    // Cuts as well as pads: a 31-byte title loses its last byte. Fixed widths matter because
    // readers find the fields by offset.
    auto field = [](std::string text, std::size_t width) {
        text.resize(width, '\0');
        return text;
    };
    // 3 + 90 + 4 + 28 = 125 bytes; the three pushed below complete the 128 that ID3v1 requires.
    std::string tag =
        "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + "1999" + field("", 28);
    tag.push_back('\0');
    tag.push_back(static_cast<char>(4));
    tag.push_back(static_cast<char>(genre));
    return tag;
}

} // namespace testsupport
