// Bitmaps and PNG pictures: decoded once at load (reduced when large) and scaled at each drawing.
#include <optional>
#include <utility>

#include "pictures/bmp_codec.h"
#include "pictures/image_resample.h"
#include "pictures/picture.h"
#include "pictures/png_codec.h"

namespace rovan {
namespace {

class RasterPicture : public Picture {
 public:
  explicit RasterPicture(DecodedImage decoded) : decoded_(std::move(decoded)) {}
  int Width() const override { return decoded_.width; }
  int Height() const override { return decoded_.height; }
  void Draw(RgbaImage& target, const PixelRect& rect) override { DrawScaled(decoded_.image, target, rect); }

 private:
  DecodedImage decoded_;  // its image is smaller than the picture when it was decoded reduced
};

std::unique_ptr<Picture> Wrap(std::optional<DecodedImage> image) {
  if (!image) return nullptr;
  return std::make_unique<RasterPicture>(std::move(*image));
}

}  // namespace

std::unique_ptr<Picture> LoadBmpPicture(std::string_view bytes) { return Wrap(DecodeBmp(bytes)); }
std::unique_ptr<Picture> LoadPngPicture(std::string_view bytes) { return Wrap(DecodePng(bytes)); }

}  // namespace rovan
