/*
 * Plays the shared drawing operations: each logical point passes through the current state's
 * mapping to device units, then through scale and offset into target pixels, and the resulting
 * point lists go to the canvas to fill and stroke. Pen, brush, current position, fill rule and
 * mapping all live in one State, so Save copies all of them onto a stack and Restore brings a copy
 * back. Positions are kept in logical units and mapped only when something is drawn.
 */
#include "pictures/gdi_player.h"

#include <algorithm>
#include <cmath>

namespace rovan {
namespace {

// Millimetres per logical unit of the metric mapping modes; their y axis points up.
double MillimetresPerUnit(MapMode mode) {
  // Twips are 1/1440 inch, so 25.4 / 1440 mm. Non-metric modes get 0, but ToDevice handles those
  // before it calls this.
  switch (mode) {
    case MapMode::LoMetric: return 0.1;
    case MapMode::HiMetric: return 0.01;
    case MapMode::LoEnglish: return 0.254;
    case MapMode::HiEnglish: return 0.0254;
    case MapMode::Twips: return 25.4 / 1440;
    default: return 0;
  }
}

}  // namespace

PointF GdiMapping::ToDevice(PointF logical) const {
  // For every mode the window origin is subtracted first, so that origin lands on the viewport
  // origin.
  const double dx = logical.x - windowOrg.x, dy = logical.y - windowOrg.y;
  switch (mode) {
    case MapMode::Text:
      return {dx + viewportOrg.x, dy + viewportOrg.y};
    case MapMode::Isotropic:  // drawn as anisotropic: the window already has the picture's proportions
    case MapMode::Anisotropic: {
      // A window extent of 0 counts as scale 1. Example: window extent 1000 and viewport extent
      // 500 give 0.5 device units per logical unit.
      const double sx = windowExt.x != 0 ? viewportExt.x / windowExt.x : 1;
      const double sy = windowExt.y != 0 ? viewportExt.y / windowExt.y : 1;
      return {dx * sx + viewportOrg.x, dy * sy + viewportOrg.y};
    }
    default: {
      const double k = MillimetresPerUnit(mode) * pixelsPerMm;
      // Example in HiMetric at 96 dpi: 100 units are 1 mm, about 3.78 pixels, and y = 100 ends
      // 3.78 pixels above the viewport origin, because y is negated.
      return {dx * k + viewportOrg.x, -dy * k + viewportOrg.y};
    }
  }
}

std::uint32_t FromColorRef(std::uint32_t colorRef) {
  // The low and high colour bytes swap places and the top byte is dropped: 0x000000FF becomes
  // 0xFF0000.
  return (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

GdiPlayer::GdiPlayer(RgbaImage& target, const PixelRect& clip, const GdiMapping& mapping, PointF scale, PointF offset)
    : canvas_(target, clip), scale_(scale), offset_(offset) {
  state_.mapping = mapping;
}

PointF GdiPlayer::ToTarget(PointF logical) const {
  const PointF device = state_.mapping.ToDevice(logical);
  return {device.x * scale_.x + offset_.x, device.y * scale_.y + offset_.y};
}

PointList GdiPlayer::ToTarget(const PointList& logical) const {
  PointList points;
  points.reserve(logical.size());
  for (const PointF& p : logical) points.push_back(ToTarget(p));
  return points;
}

double GdiPlayer::PenWidthInPixels() const {
  // Width 0 or less always draws one pixel. Otherwise the width is measured as a logical x
  // distance through the full mapping. Example: width 10, a mapping that halves x and a scale of 2
  // give 10 pixels.
  if (state_.pen.width <= 0) return 1;
  const PointF a = ToTarget({0, 0}), b = ToTarget({state_.pen.width, 0});
  return std::hypot(b.x - a.x, b.y - a.y);
}

void GdiPlayer::LineTo(PointF p) { PolylineTo({p}); }

void GdiPlayer::PolylineTo(const PointList& points) {
  if (points.empty()) return;
  // The line starts at the current position; both are logical points, mapped together in Polyline.
  PointList line{state_.position};
  line.insert(line.end(), points.begin(), points.end());
  Polyline(line);
  state_.position = points.back();
}

void GdiPlayer::Polyline(const PointList& points) {
  if (state_.pen.visible) canvas_.Stroke(ToTarget(points), PenWidthInPixels(), state_.pen.colour, false);
}

void GdiPlayer::Polygons(const std::vector<PointList>& polygons) {
  std::vector<PointList> target;
  target.reserve(polygons.size());
  for (const PointList& polygon : polygons) target.push_back(ToTarget(polygon));
  FillAndStroke(target);
}

void GdiPlayer::FillAndStroke(const std::vector<PointList>& target) {
  // All polygons are filled together as one shape under the current fill rule, then each is
  // outlined separately.
  if (state_.brush.visible) canvas_.Fill(target, state_.brush.colour, state_.winding);
  if (!state_.pen.visible) return;
  const double width = PenWidthInPixels();
  for (const PointList& polygon : target) canvas_.Stroke(polygon, width, state_.pen.colour, true);
}

void GdiPlayer::Rectangle(double left, double top, double right, double bottom) {
  Polygons({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

// Curved shapes are flattened in target pixels, so that a small logical ellipse drawn large stays
// round. The mapping only scales and moves, so corners map to corners.
void GdiPlayer::Ellipse(double left, double top, double right, double bottom) {
  const PointF a = ToTarget({left, top}), b = ToTarget({right, bottom});
  FillAndStroke({EllipsePoints(a.x, a.y, b.x, b.y)});
}

void GdiPlayer::RoundRect(double left, double top, double right, double bottom, double cornerWidth,
                          double cornerHeight) {
  const PointF a = ToTarget({left, top}), b = ToTarget({right, bottom});
  const PointF origin = ToTarget({0, 0}), corner = ToTarget({cornerWidth, cornerHeight});
  // min and max order the corners even when the mapping swaps them. The corner size is taken
  // relative to the mapped origin, so origins and offsets cancel and only the scaling is left.
  FillAndStroke({RoundRectPoints(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y),
                                 corner.x - origin.x, corner.y - origin.y)});
}

// The whole state is copied, mapping and position included.
void GdiPlayer::Save() { saved_.push_back(state_); }

void GdiPlayer::Restore(int which) {
  std::size_t keep;  // saved states left after the one restored is taken
  if (which < 0) {
    // Negating through long long keeps the most negative int from overflowing.
    if (static_cast<std::size_t>(-static_cast<long long>(which)) > saved_.size()) return;
    keep = saved_.size() - static_cast<std::size_t>(-static_cast<long long>(which));
  } else {
    if (which == 0 || static_cast<std::size_t>(which) > saved_.size()) return;
    keep = static_cast<std::size_t>(which) - 1;
  }
  // Example with three saves: -1 leaves keep = 2 and restores the newest, leaving two saves; 1
  // restores the first and clears the stack. 0 and out-of-range values change nothing.
  state_ = saved_[keep];
  saved_.resize(keep);
}

PointList FlattenBeziers(PointF start, const PointList& points) {
  // Each full group of three points becomes 16 segments, with each curve's end point included at t
  // = 1; a short trailing group is ignored. Seven points give two curves and 32 points.
  constexpr int kSteps = 16;
  PointList out;
  PointF p0 = start;
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
    const PointF p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
    for (int s = 1; s <= kSteps; ++s) {
      const double t = static_cast<double>(s) / kSteps, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    // The next curve starts where this one ended.
    p0 = p3;
  }
  return out;
}

}  // namespace rovan
