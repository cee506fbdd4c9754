// Metafiles drawn by our players, checked on the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pictures/ImageDB.h"
#include "tests/pictures/picture_fixtures.h"

namespace rovan {
namespace {

using test::Rgba;

constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kBlack = 0x000000FF, kWhite = 0xFFFFFFFF;

RgbaImage Rendered(const std::string& metafile, int H, int W) {
  TImageDB image;
  RgbaImage bitmap;
  EXPECT_TRUE(image.LoadFromField(metafile));
  EXPECT_EQ(image.tipo(), imdbMetafile);
  EXPECT_TRUE(image.GetBitmapBmp(H, W, bitmap));
  return bitmap;
}

// Window 0..200 x 0..100 drawn at 100 x 50: a blue rectangle over the left half with the default
// black pen, a red ellipse with no outline in the right half.
TEST(MetafileRenderTest, WindowsMetafileShapesPensAndBrushes) {
  const std::string wmf = test::WmfBuilder(0, 0, 200, 100, 192)
                              .Record(0x02FC, {0, 0x0000, 0x00FF, 0})  // brush 0: blue
                              .Record(0x02FC, {0, 0x00FF, 0x0000, 0})  // brush 1: red
                              .Record(0x02FA, {5, 0, 0, 0, 0})        // pen 2: null
                              .Record(0x012D, {0})
                              .Record(0x041B, {100, 100, 0, 0})  // rectangle
                              .Record(0x012D, {1})
                              .Record(0x012D, {2})
                              .Record(0x0418, {100, 200, 0, 100})  // ellipse
                              .Bytes();
  const RgbaImage bitmap = Rendered(wmf, 50, 100);
  EXPECT_EQ(Rgba(bitmap, 25, 25), kBlue);
  EXPECT_EQ(Rgba(bitmap, 0, 25), kBlack);  // the outline
  EXPECT_EQ(Rgba(bitmap, 75, 25), kRed);   // the ellipse's centre
  EXPECT_EQ(Rgba(bitmap, 52, 1), kWhite);  // outside the ellipse, near its box corner
  EXPECT_EQ(Rgba(bitmap, 99, 49), kWhite);
}

// Frame 96 x 48 pixels drawn at 192 x 96: a red rectangle 0..48, a thick blue polyline, and a square
// with a hole by the alternate fill rule.
TEST(MetafileRenderTest, EnhancedMetafileShapesScaleWithTheFrame) {
  const std::string emf = test::EmfBuilder(96, 48)
                              .Record(39, {1, 0, 0x0000FF, 0})   // brush 1: red
                              .Record(38, {2, 0, 4, 0, 0xFF0000})  // pen 2: 4 units, blue
                              .Record(37, {1})
                              .Record(37, {0x80000008})  // stock null pen
                              .Record(43, {0, 0, 48, 48})
                              .Record(37, {2})
                              .Record(4, {0, 0, 0, 0, 2, 60, 10, 90, 10})  // polyline
                              .Record(37, {0x80000008})
                              .Record(8, {0, 0, 0, 0, 2, 8, 4, 4, 60, 20, 80, 20, 80, 40, 60, 40, 65, 25, 75, 25, 75, 35, 65, 35})
                              .Bytes();
  const RgbaImage bitmap = Rendered(emf, 96, 192);
  EXPECT_EQ(Rgba(bitmap, 40, 40), kRed);
  EXPECT_EQ(Rgba(bitmap, 100, 40), kWhite);
  EXPECT_EQ(Rgba(bitmap, 150, 17), kBlue);   // 8 pixels wide at twice the size: rows 16..23
  EXPECT_EQ(Rgba(bitmap, 150, 24), kWhite);
  EXPECT_EQ(Rgba(bitmap, 124, 44), kRed);    // the square's ring
  EXPECT_EQ(Rgba(bitmap, 140, 60), kWhite);  // its hole
}

// Records with coordinates near the ends of the 32-bit range, and shapes without points, draw
// nothing, and the records after them still draw (the sanitizer build checks every conversion).
TEST(MetafileRenderTest, AbsurdCoordinatesAndEmptyShapesDrawNothing) {
  constexpr std::int64_t kFar = 2147483000;
  const auto emf = [](std::uint32_t type, std::initializer_list<std::int64_t> params) {
    return test::EmfBuilder(96, 48)
        .Record(39, {1, 0, 0xFF0000, 0})  // brush 1: blue
        .Record(37, {1})
        .Record(type, params)
        .Record(39, {2, 0, 0x0000FF, 0})  // brush 2: red
        .Record(37, {2})
        .Record(43, {0, 0, 48, 48})
        .Bytes();
  };
  const auto wmf = [](std::uint16_t function, std::initializer_list<std::uint16_t> words) {
    return test::WmfBuilder(0, 0, 200, 100, 192)
        .Record(0x02FC, {0, 0x0000, 0x00FF, 0})  // brush 0: blue
        .Record(0x012D, {0})
        .Record(function, words)
        .Record(0x02FC, {0, 0x00FF, 0x0000, 0})  // brush 1: red
        .Record(0x012D, {1})
        .Record(0x041B, {100, 100, 0, 0})
        .Bytes();
  };
  const struct Case {
    const char* name;
    std::string metafile;
  } cases[] = {
      {"EMF ellipse", emf(42, {-kFar, -kFar, kFar, kFar})},
      {"EMF rectangle", emf(43, {-kFar, -kFar, kFar, kFar})},
      {"EMF round rectangle", emf(44, {-kFar, -kFar, kFar, kFar, kFar, kFar})},
      {"EMF polygon of no points", emf(3, {0, 0, 0, 0, 0})},
      {"EMF 16-bit polygon of no points", emf(86, {0, 0, 0, 0, 0})},
      {"EMF poly-polygon of no points", emf(8, {0, 0, 0, 0, 1, 0, 0})},
      {"EMF thick polyline far away", emf(4, {0, 0, 0, 0, 2, -kFar, 0, kFar, 10})},
      {"WMF polygon of no points", wmf(0x0324, {0})},
      {"WMF poly-polygon of no points", wmf(0x0538, {1, 0})},
  };
  for (const Case& c : cases) {
    const RgbaImage bitmap = Rendered(c.metafile, 50, 100);
    EXPECT_EQ(Rgba(bitmap, 20, 25), kRed) << c.name;
    EXPECT_EQ(Rgba(bitmap, 75, 25), kWhite) << c.name;
  }
}

// A long polyline drawn with a pen wider than the thumbnail: the thumbnail is filled with the pen's
// colour, as far as the line reaches.
TEST(MetafileRenderTest, LongPolylineWithAWidePen) {
  test::EmfBuilder builder(1000, 1000);
  builder.Record(38, {1, 0, 200, 0, 0x0000FF}).Record(37, {1});  // pen 1: 200 units, red
  std::vector<std::int64_t> polyline{0, 0, 0, 0, 10000};
  for (int i = 0; i < 10000; ++i) {
    polyline.push_back(100 + (i * 37) % 800);
    polyline.push_back(100 + (i * 53) % 800);
  }
  builder.Record(4, polyline);
  const RgbaImage bitmap = Rendered(builder.Bytes(), 96, 96);
  for (const auto& [x, y] : {std::pair{48, 48}, {20, 20}, {75, 75}}) EXPECT_EQ(Rgba(bitmap, x, y), kRed) << x << "," << y;
  EXPECT_EQ(Rgba(bitmap, 1, 1), kWhite);  // the pen reaches 100 - 100 units: not the corner pixel's centre
}

}  // namespace
}  // namespace rovan
