// What damaged and large pictures may cost: each load or rendering runs in a child process under a
// memory limit, and the growth of its resident memory is checked against what its data backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/ImageDB.h"
#include "pictures/picture_limits.h"
#include "pictures/png_codec.h"
#include "tests/pictures/large_pictures.h"
#include "tests/pictures/memory_limit.h"

namespace rovan {
namespace {

constexpr std::size_t kMemoryLimit = 512u << 20;

// A field of at least 64 bytes, as the control examines them.
std::string Field(std::string bytes) {
  bytes.resize(std::max<std::size_t>(bytes.size(), 64), '\0');
  return bytes;
}

// Small files declaring a size their data cannot back are refused before anything of that size is
// taken; so is a progressive JPEG whose coefficients alone would take more than the decoder's limit.
TEST(PictureLimitsTest, DamagedPicturesAreRefusedWithoutTheirDeclaredMemory) {
  test::Deflater fewRows;
  fewRows.Add(std::string(16, '\0'));
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"PNG 32768 x 32768 RGBA in a few bytes", test::PngFile(32768, 32768, 8, 6, false, fewRows.Finish())},
      {"progressive JPEG 32767 x 32767", test::DcOnlyProgressiveJpeg(32767, 32767, 400)},
      {"progressive JPEG 8000 x 8000", test::DcOnlyProgressiveJpeg(8000, 8000, 400)},
      {"progressive JPEG 16384 x 16384 in full", test::DcOnlyProgressiveJpeg(16384, 16384, test::DcOnlyBytes(16384, 16384))},
  };
  for (const Case& c : cases) {
    const std::string field = Field(c.bytes);
    const test::ChildOutcome outcome = test::RunUnderMemoryLimit([&] { return TImageDB().LoadFromField(field); }, kMemoryLimit);
    EXPECT_TRUE(outcome.finished) << c.name;
    EXPECT_FALSE(outcome.result) << c.name;
    EXPECT_LT(outcome.grownKb, 32 * 1024) << c.name;
  }
}

// Large pictures whose data backs their size load with their own size and decode reduced: 6144 x 6144
// pixels would take 151 MB as RGBA; reduced they take a quarter of it or less.
TEST(PictureLimitsTest, LargePicturesBackedByTheirDataDecodeReduced) {
  constexpr int kSide = 6144;
  const auto rightWhite = [](int x, int) { return x >= kSide / 2; };
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"PNG", test::GreyBitsPng(kSide, kSide, false, rightWhite)},
      {"interlaced PNG", test::GreyBitsPng(kSide, kSide, true, rightWhite)},
      {"BMP", test::BitsBmp(kSide, kSide, rightWhite)},
  };
  for (const Case& c : cases) {
    const test::ChildOutcome outcome = test::RunUnderMemoryLimit(
        [&] {
          TImageDB image;
          RgbaImage bitmap;
          return image.LoadFromField(c.bytes) && image.PictureWidth() == kSide && image.PictureHeight() == kSide &&
                 image.GetBitmapBmp(64, 64, bitmap) && test::Rgba(bitmap, 10, 32) == 0x000000FFu &&
                 test::Rgba(bitmap, 53, 32) == 0xFFFFFFFFu;
        },
        kMemoryLimit);
    EXPECT_TRUE(outcome.finished) << c.name;
    EXPECT_TRUE(outcome.result) << c.name;
    EXPECT_LT(outcome.grownKb, 96 * 1024) << c.name;
  }
}

// A progressive JPEG whose data codes every block is not taken for a damaged one.
TEST(PictureLimitsTest, ProgressiveJpegBackedByItsDataLoads) {
  for (const int side : {8, 200, 1000}) {
    TImageDB image;
    ASSERT_TRUE(image.LoadFromField(Field(test::DcOnlyProgressiveJpeg(side, side, test::DcOnlyBytes(side, side))))) << side;
    EXPECT_EQ(image.PictureWidth(), side);
    RgbaImage bitmap;
    ASSERT_TRUE(image.GetBitmapBmp(16, 16, bitmap));
    EXPECT_NEAR(bitmap.Pixel(8, 8)[0], 128, 2) << side;  // a DC of zero is mid grey
  }
}

// Renderings of a size no thumbnail needs are refused before they are allocated.
TEST(PictureLimitsTest, RenderingsBeyondTheBoundAreRefused) {
  const std::string png = EncodePng(RgbaImage(30, 20, 0xFF0000FF));
  const struct Case {
    int height, width;
    bool rendered;
  } cases[] = {
      {20000, 20000, false},
      {10, kMaxRenderSide + 1, false},
      {kMaxRenderSide + 1, 10, false},
      {4097, 4097, false},  // each side allowed, the area not
      {static_cast<int>(kMaxRenderPixels / kMaxRenderSide), kMaxRenderSide, true},
  };
  for (const Case& c : cases) {
    const test::ChildOutcome outcome = test::RunUnderMemoryLimit(
        [&] {
          TImageDB image;
          RgbaImage bitmap;
          std::string stream;
          const bool rendered = image.LoadFromField(png) && image.GetBitmapBmp(c.height, c.width, bitmap);
          return rendered == image.GetPngStream(c.height, c.width, stream) && rendered == !stream.empty() && rendered;
        },
        kMemoryLimit);
    EXPECT_TRUE(outcome.finished) << c.width << "x" << c.height;
    EXPECT_EQ(outcome.result, c.rendered) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace rovan
