// PNG files through libpng.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pictures/rgba_image.h"

namespace rovan {

// Decodes any PNG (palette, grey, 16-bit, with or without alpha, interlaced or not) to RGBA, row by
// row: pictures over kMaxDecodedPixels come out reduced, and a size the compressed data could not
// hold, a side over kMaxPictureSide, or a malformed or truncated file gives nothing.
std::optional<DecodedImage> DecodePng(std::string_view bytes);

// An RGBA PNG file of the image; empty when libpng refuses it.
std::string EncodePng(const RgbaImage& image);

}  // namespace rovan
