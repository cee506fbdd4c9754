/*
 * Decoders pass pixels to Add as they decode them. For factors above 1, Add sums colour times
 * alpha and alpha per reduced pixel, and FlushBand turns a row of sums into averaged pixels of
 * image_. With rowsInOrder only one row of sums is kept and is flushed whenever a new block row
 * starts; otherwise sums for the whole reduced picture stay until Finish. Finish must come last,
 * once, because it moves the image out.
 */
#include "pictures/image_reducer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rovan {
namespace {

// Division rounding up: Blocks(10, 3) is 4.
int Blocks(int size, int factor) { return (size + factor - 1) / factor; }

}  // namespace

int ImageReducer::FactorFor(int width, int height, std::int64_t maxPixels) {
  int factor = 1;
  while (static_cast<std::int64_t>(Blocks(width, factor)) * Blocks(height, factor) > maxPixels) ++factor;
  return factor;
}

// The sums stay in 32 bits: a block of factor² pixels adds at most factor² * 255 * 255, which fits
// for any factor up to 256 (a side of 32768 over a budget of 16384 pixels or more).
ImageReducer::ImageReducer(int width, int height, int factor, bool rowsInOrder)
    : width_(width), height_(height), factor_(factor), rowsInOrder_(rowsInOrder),
      image_(Blocks(width, factor), Blocks(height, factor), 0) {
  if (factor_ > 1) {
    // In order, one row of reduced pixels of sums is enough; otherwise every reduced row needs its
    // own.
    const std::size_t rows = rowsInOrder_ ? 1 : static_cast<std::size_t>(image_.height);
    sums_.assign(rows * static_cast<std::size_t>(image_.width) * 4, 0);
  }
}

void ImageReducer::Add(int y, int first, int step, const std::uint8_t* rgba, int count) {
  if (factor_ == 1) {  // nothing to average: the pixels go straight to their place
    for (int i = 0; i < count; ++i, rgba += 4) std::copy(rgba, rgba + 4, image_.Pixel(first + i * step, y));
    return;
  }
  const int band = y / factor_;
  // Moving to a new block row means the previous one is complete, so it is averaged before its
  // sums are reused.
  if (rowsInOrder_ && band != band_) {
    FlushBand(band_);
    band_ = band;
  }
  const std::size_t row = rowsInOrder_ ? 0 : static_cast<std::size_t>(band);
  std::uint32_t* sums = sums_.data() + row * static_cast<std::size_t>(image_.width) * 4;
  for (int i = 0; i < count; ++i, rgba += 4) {
    std::uint32_t* cell = sums + static_cast<std::size_t>((first + i * step) / factor_) * 4;
    const std::uint32_t alpha = rgba[3];
    // Colours are weighted by alpha, so transparent pixels add nothing to the block's colour.
    for (int c = 0; c < 3; ++c) cell[c] += rgba[c] * alpha;
    cell[3] += alpha;
  }
}

void ImageReducer::FlushBand(int band) {
  const std::size_t row = rowsInOrder_ ? 0 : static_cast<std::size_t>(band);
  std::uint32_t* sums = sums_.data() + row * static_cast<std::size_t>(image_.width) * 4;
  // Edge blocks can be partial: a height of 10 with factor 3 leaves 1 row in band 3, and the alpha
  // average divides by the pixels actually covered.
  const std::uint32_t blockHeight = static_cast<std::uint32_t>(std::min(factor_, height_ - band * factor_));
  for (int x = 0; x < image_.width; ++x, sums += 4) {
    const std::uint32_t blockWidth = static_cast<std::uint32_t>(std::min(factor_, width_ - x * factor_));
    const std::uint32_t count = blockWidth * blockHeight, alpha = sums[3];
    std::uint8_t* out = image_.Pixel(x, band);
    // Example: an opaque red pixel and a fully transparent one in a block of 2 give red (65025 +
    // 127) / 255 = 255 and alpha (255 + 1) / 2 = 128. A block with no alpha gets black.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(alpha == 0 ? 0 : (sums[c] + alpha / 2) / alpha);
    out[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
    // Cleared so the same row of sums can serve the next band.
    std::fill(sums, sums + 4, 0u);
  }
}

RgbaImage ImageReducer::Finish() {
  if (factor_ > 1) {
    if (rowsInOrder_) {
      // The last block row is still in the sums, since no later row came to flush it.
      FlushBand(band_);
    } else {
      for (int band = 0; band < image_.height; ++band) FlushBand(band);
    }
  }
  return std::move(image_);
}

}  // namespace rovan
