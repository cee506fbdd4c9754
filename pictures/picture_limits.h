// Bounds on the memory and work one picture may cost. Pictures come from price lists and hosts, so a
// size written in a file or asked by a caller is only a claim: decoders refuse or reduce what the
// data cannot back, and renderings refuse sizes no thumbnail needs.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace rovan {

// Pictures declaring a larger side are refused by every decoder.
inline constexpr int kMaxPictureSide = 1 << 15;
// Raster pictures holding more pixels are decoded at a reduced size (averaging blocks of pixels), so
// that a decoded picture takes at most 64 MB whatever its declared size.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 24;
// Renderings asked for beyond these are refused: a side, and the whole area (64 MB of RGBA).
inline constexpr int kMaxRenderSide = 8192;
inline constexpr std::int64_t kMaxRenderPixels = std::int64_t{1} << 24;

// A double as an int, saturating at the ends of the range; NaN gives 0. Every conversion of a computed
// coordinate or count goes through here, since corrupt files reach any value, infinity included.
inline int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace rovan
