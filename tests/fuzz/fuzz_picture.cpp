// Pictures as price lists store them, in any format the picture control recognises, rendered as the
// host asks for thumbnails. Input: two bytes choosing the thumbnail's height and width (1 to 96), then
// the stored field. The memory budget of the run (-malloc_limit_mb, -rss_limit_mb) catches a picture
// whose declared size is allocated before its data proves it.
#include <optional>
#include <string>

#include "pictures/ImageDB.h"
#include "pictures/rgba_image.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int h = 1 + data[0] % 96;
  const int w = 1 + data[1] % 96;
  rovan::TImageDB picture;
  if (picture.LoadFromField(std::string(rovan::fuzz::AsText(data + 2, size - 2)))) {
    rovan::RgbaImage bitmap;
    picture.GetBitmapBmp(h, w, bitmap);
  }
  return 0;
}
