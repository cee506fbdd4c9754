#include "pictures/image_reducer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/pictures/picture_fixtures.h"

namespace rovan {
namespace {

// A 5 x 3 picture: red 10 * x + 60 * y, opaque, but for a transparent white pixel at (1, 0) that
// must lend its block no colour.
std::vector<std::uint8_t> Row(int y, int first, int step) {
  std::vector<std::uint8_t> row(static_cast<size_t>((5 - first + step - 1) / step) * 4);
  std::uint8_t* p = row.data();
  for (int x = first; x < 5; x += step, p += 4) {
    const bool clear = x == 1 && y == 0;
    p[0] = static_cast<std::uint8_t>(clear ? 255 : 10 * x + 60 * y);
    p[1] = clear ? 255 : 0;
    p[2] = clear ? 255 : 0;
    p[3] = clear ? 0 : 255;
  }
  return row;
}

// Reduced by 2, row by row or as two passes of alternate columns: blocks averaged with their colour
// weighted by alpha, the blocks at the right and bottom edges over the pixels they have.
TEST(ImageReducerTest, BlocksAverageTheirPixelsInEitherOrder) {
  for (const bool rowsInOrder : {true, false}) {
    ImageReducer reducer(5, 3, 2, rowsInOrder);
    ASSERT_EQ(reducer.ReducedWidth(), 3);
    ASSERT_EQ(reducer.ReducedHeight(), 2);
    for (int y = 0; y < 3; ++y) {
      if (rowsInOrder) {
        reducer.Add(y, 0, 1, Row(y, 0, 1).data(), 5);
      } else {
        reducer.Add(y, 0, 2, Row(y, 0, 2).data(), 3);
      }
    }
    if (!rowsInOrder) {
      for (int y = 0; y < 3; ++y) reducer.Add(y, 1, 2, Row(y, 1, 2).data(), 2);
    }
    const RgbaImage image = reducer.Finish();
    // (0 + 60 + 70) / 3 with the clear pixel out of the colour, alpha 3 * 255 / 4.
    EXPECT_EQ(test::Rgba(image, 0, 0), 0x2B0000BFu) << rowsInOrder;
    EXPECT_EQ(test::Rgba(image, 1, 0), 0x370000FFu) << rowsInOrder;  // (20 + 30 + 80 + 90) / 4 = 55
    EXPECT_EQ(test::Rgba(image, 2, 1), 0xA00000FFu) << rowsInOrder;  // the lone pixel (4, 2): 160
  }
}

TEST(ImageReducerTest, FactorOneKeepsEveryPixelAsItIs) {
  ImageReducer reducer(5, 3, 1, true);
  for (int y = 0; y < 3; ++y) reducer.Add(y, 0, 1, Row(y, 0, 1).data(), 5);
  const RgbaImage image = reducer.Finish();
  ASSERT_EQ(image.width, 5);
  EXPECT_EQ(test::Rgba(image, 1, 0), 0xFFFFFF00u);
  EXPECT_EQ(test::Rgba(image, 4, 2), 0xA00000FFu);
}

TEST(ImageReducerTest, FactorBringsThePictureWithinTheBudget) {
  EXPECT_EQ(ImageReducer::FactorFor(100, 100, 10000), 1);
  EXPECT_EQ(ImageReducer::FactorFor(101, 100, 10000), 2);
  EXPECT_EQ(ImageReducer::FactorFor(32768, 32768, std::int64_t{1} << 24), 8);
  EXPECT_EQ(ImageReducer::FactorFor(32768, 1, 100), 328);
}

}  // namespace
}  // namespace rovan
