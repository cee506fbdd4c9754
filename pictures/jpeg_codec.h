// JPEG files through libjpeg-turbo.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pictures/rgba_image.h"

namespace rovan {

// Decodes a JPEG at scaleEighths/8 of its size (1 to 8), using the decoder's DCT scaling so a small
// scale skips most of the work; the image holds the decoded pixels. Malformed or truncated data, which
// libjpeg would only warn about and fill in grey, gives nothing, and the decode stops at the first
// such warning. So do pictures with a side over kMaxPictureSide, pictures declaring more blocks than
// their bytes could code, more than kMaxJpegScans scans, or needing over kMaxJpegMemory of
// working memory (progressive pictures keep all their coefficients whatever the scale).
std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, int scaleEighths);

inline constexpr int kMaxJpegScans = 500;
inline constexpr long kMaxJpegMemory = 256L << 20;

// The smallest scale in eighths at which a width x height JPEG still decodes to at least
// targetWidth x targetHeight pixels (8 when nothing smaller will do), but none whose decode would
// exceed kMaxDecodedPixels: then the largest within it (at least 1).
int JpegScaleFor(int width, int height, int targetWidth, int targetHeight);

// A baseline JPEG of the image at the given quality (1-100); alpha is dropped. Empty on failure.
std::string EncodeJpeg(const RgbaImage& image, int quality);

}  // namespace rovan
