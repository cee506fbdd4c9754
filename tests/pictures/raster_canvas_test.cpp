// The raster canvas on its own: what thick lines and degenerate shapes paint, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "pictures/raster_canvas.h"
#include "tests/pictures/picture_fixtures.h"

namespace rovan {
namespace {

constexpr std::uint32_t kRed = 0xFF0000FF, kWhite = 0xFFFFFFFF;

double DistanceToSegment(PointF p, PointF a, PointF b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A line that goes back and forth four thousand times over the same two segments, 20 pixels wide:
// it covers the points within 10 pixels of them, ends and joins rounded, and paints each pixel of
// the target once however many pieces lie on it.
TEST(RasterCanvasTest, ThickLineCoversItsRoundedBandPaintingEachPixelOnce) {
  const PointF a{20, 30}, b{100, 60}, c{40, 80};
  PointList line;
  for (int i = 0; i < 2000; ++i) line.insert(line.end(), {a, b, c, b});
  RgbaImage image(128, 96);
  RasterCanvas canvas(image, {0, 0, 128, 96});
  canvas.Stroke(line, 20, 0xFF0000, false);
  std::size_t red = 0;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 128; ++x) {
      const PointF centre{x + 0.5, y + 0.5};
      const double distance = std::min(DistanceToSegment(centre, a, b), DistanceToSegment(centre, b, c));
      const std::uint32_t pixel = test::Rgba(image, x, y);
      red += pixel == kRed;
      if (distance < 9.5 || distance > 10.5) {
        EXPECT_EQ(pixel, distance < 10 ? kRed : kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(canvas.TEST_PixelsPainted(), red);
}

// Shapes without points, fills without area, shapes with coordinates no file means, and lines with
// an absurd pen paint nothing (and convert nothing out of range: the sanitizer build checks).
TEST(RasterCanvasTest, DegenerateShapesPaintNothing) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const PointList flat{{10, 10}, {50, 10}, {30, 10}};
  const PointList huge{{-4.3e9, -4.3e9}, {4.3e9, -4.3e9}, {4.3e9, 4.3e9}};
  const PointList unbounded{{0, 0}, {kInfinity, 5}, {5, kNaN}};
  RgbaImage image(64, 64);
  RasterCanvas canvas(image, {0, 0, 64, 64});
  canvas.Fill({}, 0xFF0000, true);
  canvas.Fill({PointList{}}, 0xFF0000, false);
  for (const PointList& shape : {flat, huge, unbounded}) canvas.Fill({shape}, 0xFF0000, true);
  for (const PointList& shape : {huge, unbounded}) canvas.Stroke(shape, 8, 0xFF0000, true);
  canvas.Fill({EllipsePoints(-2.1e9, -2.1e9, 2.1e9, 2.1e9)}, 0xFF0000, true);
  canvas.Stroke(PointList{}, 8, 0xFF0000, false);
  for (const double width : {kInfinity, kNaN, 1e300}) canvas.Stroke({{10, 10}, {20, 20}}, width, 0xFF0000, false);
  EXPECT_EQ(canvas.TEST_PixelsPainted(), 0u);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(test::Rgba(image, x, y), kWhite) << x << "," << y;
  }
}

// Ten thousand shapes each covering the whole target cost a bounded multiple of it: past its work
// bound a canvas draws nothing more (they would paint 41 million pixels).
TEST(RasterCanvasTest, WorkStopsAtTheCanvasBound) {
  RgbaImage image(64, 64);
  RasterCanvas canvas(image, {0, 0, 64, 64});
  const PointList square{{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  for (int i = 0; i < 10000; ++i) canvas.Fill({square}, 0xFF0000, false);
  EXPECT_EQ(test::Rgba(image, 63, 63), kRed);
  EXPECT_GE(canvas.TEST_PixelsPainted(), RasterCanvas::kMinWork / 2);
  EXPECT_LE(canvas.TEST_PixelsPainted(), RasterCanvas::kMinWork);
}

}  // namespace
}  // namespace rovan
