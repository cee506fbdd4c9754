// Decoding large raster pictures at a reduced size. The decoder hands over pixels as it decodes them
// and the reducer averages them into blocks of factor x factor, so memory follows the reduced size and
// never the size the file declares.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/rgba_image.h"

namespace rovan {

class ImageReducer {
 public:
  // The smallest factor that brings a width x height picture within maxPixels (1 when it already is).
  static int FactorFor(int width, int height, std::int64_t maxPixels);

  // A picture of width x height (each at least 1) reduced by factor. rowsInOrder: the pixels of each
  // block row all come before those of the next (any sequential decode); otherwise (interlaced passes)
  // the sums of the whole reduced picture are kept until Finish.
  ImageReducer(int width, int height, int factor, bool rowsInOrder);

  int ReducedWidth() const { return image_.width; }
  int ReducedHeight() const { return image_.height; }

  // count RGBA pixels of row y, placed at x = first, first + step, first + 2 * step... (step >= 1).
  void Add(int y, int first, int step, const std::uint8_t* rgba, int count);

  // The reduced picture: each pixel the average of its block, colours weighted by alpha. The
  // reducer is spent afterwards.
  RgbaImage Finish();

 private:
  void FlushBand(int band);

  int width_, height_, factor_;
  bool rowsInOrder_;
  int band_ = 0;                     // the block row the sums hold, when rowsInOrder_
  std::vector<std::uint32_t> sums_;  // per reduced pixel: red, green, blue times alpha, and alpha
  RgbaImage image_;
};

}  // namespace rovan
