/*
 * Fills the sample values the wave views draw, one vector per channel, from PCM frames fetched
 * through a PcmFrameReader. The main view picks single frames by position, packs them into one
 * buffer and then decodes that buffer; the overview passes the file in order through an
 * OverviewReducer. Both reset the caller's columns before checking that the view and the reader
 * are ready, so values from an earlier call never remain.
 */
#include "common/WaveColumns.h"

#include <algorithm>
#include <cstring>

namespace common {

void readMainViewColumns(PcmFrameReader& reader, const WaveView& view, ViewColumns& columns) {
    const int count = view.columns();
    for (auto& c : columns)
        c.assign(static_cast<std::size_t>(count), 0);
    if (!view.isLoaded() || !reader.isOpen())
        return;
    const auto& info = reader.info();
    const int frameBytes = info.frameBytes();
    const Frames zoom = view.zoom();
    const Frames total = reader.totalFrames();
    const std::int32_t silence = info.bitsPerSample == 8 ? 128 : 0;
    std::vector<std::uint8_t> frames(static_cast<std::size_t>(count) * frameBytes, 0);
    int filled = 0;
    Frames at = view.viewStart();
    if (zoom == 1) {
        // The columns are adjacent frames here, so one read fetches them; a negative result
        // becomes 0 and leaves the columns at silence.
        filled = static_cast<int>(std::max<Frames>(0, reader.read(at, count, frames.data())));
    } else if (!cheapRedraw(zoom, frameBytes)) {
        for (; filled < count && at < total; ++filled, at += zoom)
            if (reader.read(at, 1, frames.data() + filled * frameBytes) != 1)
                break;
    } else {
        // A block spans zoom * 1024 frames, so each one starts on a column's frame and yields up
        // to 1024 columns. At zoom 4 that is 4096 frames; a short read of 10 gives frames 0, 4 and
        // 8.
        std::vector<std::uint8_t> scratch(static_cast<std::size_t>(zoom * frameBytes * 1024));
        while (filled < count && at < total) {
            std::fill(scratch.begin(), scratch.end(), 0);
            const Frames got = reader.read(at, zoom * 1024, scratch.data());
            if (got <= 0)
                break;
            for (Frames f = 0; f < got && filled < count; f += zoom)
                std::memcpy(frames.data() + filled++ * frameBytes, scratch.data() + f * frameBytes,
                            static_cast<std::size_t>(frameBytes));
            at += zoom * 1024;
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 2; ++c) {
            const int channel = info.channels == 2 ? c : 0;
            std::int32_t v = silence;
            if (i < filled) {
                const std::uint8_t* p = frames.data() + i * frameBytes;
                // 16-bit samples are little-endian: bytes 00 80 join to 0x8000, which the int16_t
                // cast turns into -32768.
                v = info.bitsPerSample == 8 ? p[channel]
                                            : static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                                  p[2 * channel] | (p[2 * channel + 1] << 8)));
            }
            columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = v;
        }
    }
}

void readOverviewColumns(PcmFrameReader& reader, const WaveView& view, ViewColumns& columns) {
    for (auto& c : columns)
        c.clear();
    if (!view.isLoaded() || !reader.isOpen())
        return;
    const auto& info = reader.info();
    OverviewReducer reducer(info.bitsPerSample, info.channels, view.overviewStep());
    constexpr Frames kBlockFrames = 16384;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kBlockFrames * info.frameBytes()));
    for (Frames at = 0;;) {
        const Frames got = reader.read(at, kBlockFrames, block.data());
        if (got <= 0)
            break;
        reducer.feed(block.data(), static_cast<std::size_t>(got * info.frameBytes()));
        // Advancing by the frames received lets a short read continue where it stopped.
        at += got;
    }
    columns[0] = reducer.column(0);
    columns[1] = reducer.column(info.channels == 2 ? 1 : 0);
}

} // namespace common
