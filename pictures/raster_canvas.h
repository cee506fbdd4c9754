// Filling and stroking polygons on an RGBA image, for the metafile players. Opaque colours, no
// anti-aliasing: a pixel is painted when its centre lies inside the shape. The work of a shape
// follows the rows it covers inside the clip, never its coordinates: corrupt files reach any value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/rgba_image.h"

namespace rovan {

struct PointF {
  double x = 0;
  double y = 0;
};
using PointList = std::vector<PointF>;

// A canvas does a bounded amount of work, kWorkPerPixel for each pixel of its clip but at least
// kMinWork (a unit is a pixel painted or stepped through, or an edge or line piece met on a row);
// once spent, later shapes are not drawn. A file of thousands of shapes each covering the whole target
// then costs a bounded multiple of the target, while a thumbnail still has room for dense drawings.
class RasterCanvas {
 public:
  static constexpr std::size_t kWorkPerPixel = 64;
  static constexpr std::size_t kMinWork = std::size_t{1} << 24;

  // Paints only inside clip (itself clipped to the image).
  RasterCanvas(RgbaImage& target, const PixelRect& clip);

  // Fills the polygons as one shape: alternate (even-odd) or winding (non-zero) rule. colour 0xRRGGBB.
  void Fill(const std::vector<PointList>& polygons, std::uint32_t colour, bool winding);
  // Strokes the line through points, closing it back to the first when closed; width in pixels, at
  // least one pixel is drawn. Wide lines have round joins and ends, and paint each pixel once.
  void Stroke(const PointList& points, double width, std::uint32_t colour, bool closed);

  // For tests only: the pixel writes so far, the work a drawing cost.
  std::size_t TEST_PixelsPainted() const { return painted_; }

 private:
  void Plot(int x, int y, std::uint32_t colour);
  // The pixels of row y whose centre lies in [from, to).
  void PaintSpan(int y, double from, double to, std::uint32_t colour);
  void ThinSegment(PointF a, PointF b, std::uint32_t colour);

  bool Spent() const { return work_ >= budget_; }

  RgbaImage& target_;
  int left_, top_, right_, bottom_;  // clip, right and bottom exclusive
  std::size_t budget_;               // units of work allowed
  std::size_t work_ = 0;             // units of work done
  std::size_t painted_ = 0;
};

// The points of an ellipse inscribed in the box, clockwise from the right, enough for its size.
PointList EllipsePoints(double left, double top, double right, double bottom);
// A rectangle with its corners rounded by quarter ellipses of the given width and height.
PointList RoundRectPoints(double left, double top, double right, double bottom, double cornerWidth,
                          double cornerHeight);

}  // namespace rovan
