#include "pictures/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/picture_limits.h"

namespace rovan {
namespace {

// Coordinates past this are corrupt data; shapes holding them are not drawn.
constexpr double kFarAway = 1e7;
// A thick line's points closer than this to the previous one (in pixels) change nothing it shows.
constexpr double kMinStep = 0.25;

// Points of the arc of the ellipse centred at (cx, cy) from angle a0 to a1 (radians, y down).
void AppendArc(PointList& points, double cx, double cy, double rx, double ry, double a0, double a1) {
  const int steps = std::clamp(ClampToInt((std::abs(rx) + std::abs(ry)) * std::abs(a1 - a0) / 4), 2, 256);
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

bool Drawable(const PointList& points) {
  return std::all_of(points.begin(), points.end(),
                     [](const PointF& p) { return std::abs(p.x) < kFarAway && std::abs(p.y) < kFarAway; });
}

// The part of segment a-b inside the box (Liang-Barsky); false when none is.
bool ClipSegment(PointF& a, PointF& b, double x0, double y0, double x1, double y1) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  b = {a.x + dx * t1, a.y + dy * t1};
  a = {a.x + dx * t0, a.y + dy * t0};
  return true;
}

// A run of x along one row, ends included; empty when from > to.
struct Range {
  double from = -INFINITY;
  double to = INFINITY;
  bool empty() const { return !(from <= to); }
};

// Narrows r to the x where lo <= slope * x + offset <= hi.
void Restrict(Range& r, double slope, double offset, double lo, double hi) {
  if (slope == 0) {
    if (offset < lo || offset > hi) r = {1, 0};
    return;
  }
  double a = (lo - offset) / slope, b = (hi - offset) / slope;
  if (a > b) std::swap(a, b);
  r.from = std::max(r.from, a);
  r.to = std::min(r.to, b);
}

// One piece of a thick line: the points within half a width of segment a-b, its ends rounded, so
// that consecutive pieces join round as well.
struct Capsule {
  PointF a, b;
  double top, bottom;  // the rows it reaches
};

// The part of the row at height cy a capsule covers: it is convex, so the union of what its two end
// discs and its body cover is one run.
Range CapsuleRow(const Capsule& c, double half, double cy) {
  Range all{INFINITY, -INFINITY};
  const auto unite = [&all](const Range& r) {
    if (r.empty()) return;
    all.from = std::min(all.from, r.from);
    all.to = std::max(all.to, r.to);
  };
  for (const PointF& end : {c.a, c.b}) {
    const double dy = cy - end.y;
    if (std::abs(dy) > half) continue;
    const double dx = std::sqrt(half * half - dy * dy);
    unite({end.x - dx, end.x + dx});
  }
  const double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, length2 = dx * dx + dy * dy;
  if (length2 > 0) {
    const double length = std::sqrt(length2);
    Range body;
    // Along the segment, from a (0) to b (1).
    Restrict(body, dx / length2, ((cy - c.a.y) * dy - c.a.x * dx) / length2, 0, 1);
    // Across it, within half a width.
    Restrict(body, -dy / length, ((cy - c.a.y) * dx + c.a.x * dy) / length, -half, half);
    unite(body);
  }
  return all;
}

}  // namespace

RasterCanvas::RasterCanvas(RgbaImage& target, const PixelRect& clip)
    : target_(target),
      left_(std::max(0, clip.x)),
      top_(std::max(0, clip.y)),
      right_(std::min(target.width, clip.x + clip.w)),
      bottom_(std::min(target.height, clip.y + clip.h)),
      budget_(std::max(kMinWork, kWorkPerPixel * static_cast<std::size_t>(std::max(0, right_ - left_)) *
                                     static_cast<std::size_t>(std::max(0, bottom_ - top_)))) {}

void RasterCanvas::Plot(int x, int y, std::uint32_t colour) {
  ++work_;
  if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return;
  std::uint8_t* p = target_.Pixel(x, y);
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
  p[3] = 255;
  ++painted_;
}

void RasterCanvas::PaintSpan(int y, double from, double to, std::uint32_t colour) {
  // Pixels whose centre lies in [from, to).
  const int first = std::max(left_, ClampToInt(std::ceil(from - 0.5)));
  const int end = std::min(right_, ClampToInt(std::ceil(to - 0.5)));
  for (int x = first; x < end; ++x) Plot(x, y, colour);
}

void RasterCanvas::Fill(const std::vector<PointList>& polygons, std::uint32_t colour, bool winding) {
  if (Spent() || !std::all_of(polygons.begin(), polygons.end(), Drawable)) return;
  struct Edge {
    PointF top, bottom;
    int direction;  // 1 when the polygon runs down along it
  };
  std::vector<Edge> edges;
  for (const PointList& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const PointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if (a.y == b.y) continue;
      edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
    }
  }
  if (edges.empty()) return;  // no points, or no area
  // Rows are swept top down with the edges that cross them, so an edge costs only its own rows.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top.y < r.top.y; });
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::size_t next = 0;
  for (int y = std::max(top_, ClampToInt(std::floor(edges.front().top.y))); y < bottom_ && !Spent(); ++y) {
    const double cy = y + 0.5;
    while (next < edges.size() && edges[next].top.y <= cy) active.push_back(&edges[next++]);
    std::erase_if(active, [cy](const Edge* e) { return e->bottom.y <= cy; });
    work_ += active.size() + 1;
    if (active.empty()) {
      if (next == edges.size()) break;
      continue;
    }
    crossings.clear();
    for (const Edge* e : active) {
      crossings.push_back({e->top.x + (cy - e->top.y) * (e->bottom.x - e->top.x) / (e->bottom.y - e->top.y), e->direction});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int inside = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      inside = winding ? inside + crossings[i].direction : inside ^ 1;
      if (inside != 0) PaintSpan(y, crossings[i].x, crossings[i + 1].x, colour);
    }
  }
}

void RasterCanvas::ThinSegment(PointF a, PointF b, std::uint32_t colour) {
  // Only the visible part is stepped through: a corrupt coordinate far away costs nothing.
  if (!ClipSegment(a, b, left_ - 1, top_ - 1, right_ + 1, bottom_ + 1)) return;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const int steps = ClampToInt(std::max(std::abs(dx), std::abs(dy)));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    Plot(ClampToInt(std::floor(a.x + dx * t)), ClampToInt(std::floor(a.y + dy * t)), colour);
  }
}

void RasterCanvas::Stroke(const PointList& points, double width, std::uint32_t colour, bool closed) {
  if (Spent() || points.empty() || !Drawable(points) || !(width < kFarAway)) return;
  if (width <= 1.5) {
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    if (points.size() == 1) ThinSegment(points[0], points[0], colour);
    for (std::size_t i = 0; i < segments && !Spent(); ++i) ThinSegment(points[i], points[(i + 1) % points.size()], colour);
    return;
  }
  const double half = width / 2;
  PointList line{points.front()};
  for (const PointF& p : points) {
    if (std::hypot(p.x - line.back().x, p.y - line.back().y) >= kMinStep) line.push_back(p);
  }
  if (closed && line.size() > 2) line.push_back(line.front());
  // The pieces that reach the clip. The line is drawn as their union, row by row, each row painted
  // once: a long line costs its pieces' rows, never its pieces' areas.
  std::vector<Capsule> capsules;
  for (std::size_t i = 0; i == 0 || i + 1 < line.size(); ++i) {
    const PointF a = line[i], b = line[std::min(i + 1, line.size() - 1)];
    const Capsule c{a, b, std::min(a.y, b.y) - half, std::max(a.y, b.y) + half};
    if (std::max(a.x, b.x) + half < left_ || std::min(a.x, b.x) - half > right_ || c.bottom < top_ || c.top > bottom_) {
      continue;
    }
    capsules.push_back(c);
  }
  if (capsules.empty()) return;
  std::sort(capsules.begin(), capsules.end(), [](const Capsule& l, const Capsule& r) { return l.top < r.top; });
  std::vector<const Capsule*> active;
  std::vector<Range> runs;
  std::size_t next = 0;
  for (int y = std::max(top_, ClampToInt(std::floor(capsules.front().top))); y < bottom_ && !Spent(); ++y) {
    const double cy = y + 0.5;
    while (next < capsules.size() && capsules[next].top <= cy) active.push_back(&capsules[next++]);
    std::erase_if(active, [cy](const Capsule* c) { return c->bottom < cy; });
    work_ += active.size() + 1;
    if (active.empty() && next == capsules.size()) break;
    runs.clear();
    for (const Capsule* c : active) {
      if (const Range run = CapsuleRow(*c, half, cy); !run.empty()) runs.push_back(run);
    }
    if (runs.empty()) continue;
    std::sort(runs.begin(), runs.end(), [](const Range& l, const Range& r) { return l.from < r.from; });
    Range merged = runs.front();
    for (const Range& run : runs) {
      if (run.from > merged.to) {
        PaintSpan(y, merged.from, merged.to, colour);
        merged = run;
      } else {
        merged.to = std::max(merged.to, run.to);
      }
    }
    PaintSpan(y, merged.from, merged.to, colour);
  }
}

PointList EllipsePoints(double left, double top, double right, double bottom) {
  PointList points;
  AppendArc(points, (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2, 0,
            2 * std::numbers::pi);
  points.pop_back();  // the closing point repeats the first
  return points;
}

PointList RoundRectPoints(double left, double top, double right, double bottom, double cornerWidth,
                          double cornerHeight) {
  const double rx = std::min(std::abs(cornerWidth), std::abs(right - left)) / 2;
  const double ry = std::min(std::abs(cornerHeight), std::abs(bottom - top)) / 2;
  constexpr double kPi = std::numbers::pi;
  PointList points;
  AppendArc(points, right - rx, top + ry, rx, ry, -kPi / 2, 0);
  AppendArc(points, right - rx, bottom - ry, rx, ry, 0, kPi / 2);
  AppendArc(points, left + rx, bottom - ry, rx, ry, kPi / 2, kPi);
  AppendArc(points, left + rx, top + ry, rx, ry, kPi, 3 * kPi / 2);
  return points;
}

}  // namespace rovan
