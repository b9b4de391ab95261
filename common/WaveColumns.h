#pragma once

#include "common/PcmFrameReader.h"
#include "common/WaveView.h"

#include <array>
#include <cstdint>
#include <vector>

// The values the editors' wave views draw, read from the open PCM file: a value a column and a
// channel (8-bit 0..255, 16-bit signed; a mono file's one channel in both).
namespace common {

using ViewColumns = std::array<std::vector<std::int32_t>, 2>;

// The main view (`DrawZoomView`): `view.columns()` frames from `view.viewStart()`, every
// zoom-th frame; silence past the end of the file. A far zoomed view reads one frame a column
// and seeks over the rest, so a long file is never read whole for it.
void readMainViewColumns(PcmFrameReader& reader, const WaveView& view, ViewColumns& columns);

// The overview: the whole file reduced to groups of `view.overviewStep()` frames, each the
// excursion of larger magnitude (OverviewReducer).
void readOverviewColumns(PcmFrameReader& reader, const WaveView& view, ViewColumns& columns);

} // namespace common
