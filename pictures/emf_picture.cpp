// Enhanced metafiles (EMF) played record by record onto the target. Drawn: lines, polylines,
// polygons, poly-polygons and Bézier curves (32- and 16-bit forms), rectangles, rounded rectangles,
// ellipses, with pens (plain and extended), solid brushes (hatched ones fill solid), stock objects,
// the fill mode, saved states, the mapping modes with window and viewport. Text, bitmaps, paths,
// world transforms, arcs and clipping are skipped.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/byte_reader.h"
#include "pictures/gdi_player.h"
#include "pictures/metafile_objects.h"
#include "pictures/metafile_picture.h"

namespace rovan {
namespace {

// The high bit of an object index in a select record marks a stock object; the rest of the index
// is its stock number, passed to SelectStock.
constexpr std::uint32_t kStockObject = 0x80000000u;
// Every header field LoadEmfPicture reads ends by offset 84, so a header of at least this size
// holds them all.
constexpr std::size_t kMinHeaderSize = 88;

// Record type numbers: Draw acts on these, and any other type falls to its default case and
// changes nothing.
enum : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetMapMode = 17,
  kSetPolyFillMode = 19,
  kMoveTo = 27,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kLineTo = 54,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kExtCreatePen = 95,
};

// The stock pens and brushes (GetStockObject numbers 0 to 8).
void SelectStock(std::uint32_t index, GdiPlayer& player) {
  // Numbers 0 to 4 are solid brushes from white to black (2 gives 0xFF808080's colour 0x808080), 5
  // the null brush, 6 and 7 white and black pens of width 0 (one pixel), 8 the null pen; any
  // higher number selects nothing.
  static constexpr std::uint32_t kBrushGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  if (index < 5) player.SelectBrush({true, kBrushGreys[index]});
  if (index == 5) player.SelectBrush({false, 0});
  if (index == 6) player.SelectPen({true, 0, 0xFFFFFF});
  if (index == 7) player.SelectPen({true, 0, 0x000000});
  if (index == 8) player.SelectPen({false, 0, 0});
}

// Keeps the parsed record list and replays all of it on each Draw, with a fresh player and a fresh
// object table each time, so repeated draws start from the same state.
class EmfPicture : public MetafilePicture {
 public:
  EmfPicture(std::string_view bytes, std::vector<MetafileRecord> records, int width, int height, double frame[4],
             double pixelsPerMm, std::size_t objects)
      : MetafilePicture(bytes, std::move(records), width, height, objects),
        frame_{frame[0], frame[1], frame[2], frame[3]}, pixelsPerMm_(pixelsPerMm) {}

  void Draw(RgbaImage& target, const PixelRect& rect) override;

 private:
  double frame_[4];     // left, top, right, bottom in device pixels: what rect shows
  double pixelsPerMm_;  // of the reference device
};

// Device pixels of the frame are mapped onto rect: the frame's width and height are stretched to
// rect.w and rect.h, and its left and top land on rect.x and rect.y.
void EmfPicture::Draw(RgbaImage& target, const PixelRect& rect) {
  const ByteReader in(bytes_);
  GdiMapping mapping;
  mapping.pixelsPerMm = pixelsPerMm_;
  // Example: a frame from 20 to 220 drawn into a rect 100 wide at x = 10 gives scale 0.5 and
  // offset 10 - 20 * 0.5 = 0, so device x 20 lands on 10.
  const PointF scale{rect.w / (frame_[2] - frame_[0]), rect.h / (frame_[3] - frame_[1])};
  const PointF offset{rect.x - frame_[0] * scale.x, rect.y - frame_[1] * scale.y};
  GdiPlayer player(target, rect, mapping, scale, offset);
  // The object table is sized by the handle count read from the header.
  MetafileObjects objects(objects_);

  // Two signed 32-bit values, x then y; a read past the buffer yields 0 for that value.
  auto point = [&](std::size_t at) { return PointF{static_cast<double>(in.I32(at)), static_cast<double>(in.I32(at + 4))}; };
  // count points from `at`, of 32-bit or 16-bit coordinates; nothing when they overrun the record.
  auto points = [&](const MetafileRecord& r, std::size_t at, std::size_t count, bool small) {
    PointList list;
    const std::size_t each = small ? 4 : 8;
    // Testing count against r.size / each first keeps count * each from overflowing. An overrun
    // gives an empty list, never a partial one. Example: 20 bytes of parameters with points at
    // params + 20 leave room for none, so one point is refused.
    if (count > r.size / each || at + count * each > r.params + r.size) return list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t q = at + i * each;
      list.push_back(small ? PointF{static_cast<double>(in.I16(q)), static_cast<double>(in.I16(q + 2))} : point(q));
    }
    return list;
  };
  // Poly-polylines and poly-polygons: bounds, number of figures, number of points, counts, points.
  auto figures = [&](const MetafileRecord& r, bool small) {
    std::vector<PointList> list;
    const std::size_t count = in.U32(r.params + 16);
    // A count above the record size in 32-bit words cannot fit, so it is refused before the loop
    // uses it.
    if (count > r.size / 4) return list;
    std::size_t at = r.params + 24 + 4 * count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t n = in.U32(r.params + 24 + 4 * i);
      PointList figure = points(r, at, n, small);
      // The figures that fit are kept; reading stops at the first whose points overrun the record.
      if (figure.size() != n) break;
      list.push_back(std::move(figure));
      at += n * (small ? 4 : 8);
    }
    return list;
  };

  for (const MetafileRecord& r : records_) {
    const std::size_t p = r.params;
    switch (r.type) {
      case kPolyBezier:
      case kPolyBezier16: {
        // Points follow the 16 bytes of bounds and the 4-byte count. The first point is where the
        // curves start; FlattenBeziers leaves it out of its result, so it is put in front by hand.
        const PointList list = points(r, r.params + 20, in.U32(r.params + 16), r.type == kPolyBezier16);
        if (list.empty()) break;
        PointList line{list.front()};
        const PointList curve = FlattenBeziers(list.front(), PointList(list.begin() + 1, list.end()));
        line.insert(line.end(), curve.begin(), curve.end());
        player.Polyline(line);
        break;
      }
      case kPolyBezierTo:
      case kPolyBezierTo16: {
        const PointList list = points(r, r.params + 20, in.U32(r.params + 16), r.type == kPolyBezierTo16);
        // Curves start at the current position, so three points make one full curve. The new
        // position is the end point of the last full group, set exactly rather than taken from the
        // flattened curve. Example: 7 points give 7 - 1 - 1 = 5, the end of the second group.
        if (list.size() >= 3) {
          player.PolylineTo(FlattenBeziers(player.Position(), list));
          player.MoveTo(list[list.size() - list.size() % 3 - 1]);
        }
        break;
      }
      case kPolygon:
      case kPolygon16: player.Polygons({points(r, r.params + 20, in.U32(r.params + 16), r.type == kPolygon16)}); break;
      case kPolyline:
      case kPolyline16: player.Polyline(points(r, r.params + 20, in.U32(r.params + 16), r.type == kPolyline16)); break;
      case kPolylineTo:
      case kPolylineTo16: player.PolylineTo(points(r, r.params + 20, in.U32(r.params + 16), r.type == kPolylineTo16)); break;
      case kPolyPolygon:
      case kPolyPolygon16: player.Polygons(figures(r, r.type == kPolyPolygon16)); break;
      case kPolyPolyline:
      case kPolyPolyline16:
        for (const PointList& figure : figures(r, r.type == kPolyPolyline16)) player.Polyline(figure);
        break;
      // These change the mapping held in the player's current state, so Save and Restore cover
      // window and viewport settings too.
      case kSetWindowExt: player.Mapping().windowExt = point(p); break;
      case kSetWindowOrg: player.Mapping().windowOrg = point(p); break;
      case kSetViewportExt: player.Mapping().viewportExt = point(p); break;
      case kSetViewportOrg: player.Mapping().viewportOrg = point(p); break;
      case kSetMapMode: {
        const std::uint32_t mode = in.U32(p);
        // Values outside the eight modes leave the previous mode in place.
        if (mode >= 1 && mode <= 8) player.Mapping().mode = static_cast<MapMode>(mode);
        break;
      }
      // Only 2 selects the winding rule; 1 or any other value clears it.
      case kSetPolyFillMode: player.SetWinding(in.U32(p) == 2); break;
      case kMoveTo: player.MoveTo(point(p)); break;
      case kLineTo: player.LineTo(point(p)); break;
      case kSaveDc: player.Save(); break;
      // Signed: negative counts back from the newest save, positive names a save by number.
      case kRestoreDc: player.Restore(in.I32(p)); break;
      case kRectangle: player.Rectangle(in.I32(p), in.I32(p + 4), in.I32(p + 8), in.I32(p + 12)); break;
      case kEllipse: player.Ellipse(in.I32(p), in.I32(p + 4), in.I32(p + 8), in.I32(p + 12)); break;
      case kRoundRect:
        player.RoundRect(in.I32(p), in.I32(p + 4), in.I32(p + 8), in.I32(p + 12), in.I32(p + 16), in.I32(p + 20));
        break;
      case kCreatePen: {
        GdiPen pen;
        // Parameters: object index at 0, style at 4, width at 8 (the second width value at 12 is
        // not read), colour reference at 16; the pen style is the low four bits of the style.
        pen.visible = (in.U32(p + 4) & 0x0F) != kPenStyleNull;
        pen.width = in.I32(p + 8);
        pen.colour = FromColorRef(in.U32(p + 16));
        objects.Put(in.U32(p), pen);
        break;
      }
      case kExtCreatePen: {
        constexpr std::uint32_t kGeometric = 0x00010000;
        GdiPen pen;
        const std::uint32_t style = in.U32(p + 20);
        // Style at 20 follows four 32-bit bitmap fields; the pen's brush style is at 28. A pen is
        // hidden by a null pen style or by a null brush style. Without the geometric bit the width
        // is 0, drawn as one pixel.
        pen.visible = (style & 0x0F) != kPenStyleNull && in.U32(p + 28) != kBrushStyleNull;
        pen.width = (style & kGeometric) != 0 ? in.U32(p + 24) : 0;
        pen.colour = FromColorRef(in.U32(p + 32));
        objects.Put(in.U32(p), pen);
        break;
      }
      case kCreateBrushIndirect: {
        GdiBrush brush;
        // Only the style and colour are read and the hatch value is ignored, which is why hatched
        // brushes fill solid.
        brush.visible = in.U32(p + 4) != kBrushStyleNull;
        brush.colour = FromColorRef(in.U32(p + 8));
        objects.Put(in.U32(p), brush);
        break;
      }
      case kSelectObject: {
        const std::uint32_t index = in.U32(p);
        if ((index & kStockObject) != 0) {
          SelectStock(index & ~kStockObject, player);
        } else {
          objects.Select(index, player);
        }
        break;
      }
      case kDeleteObject: objects.Delete(in.U32(p)); break;
      default: break;  // records that change nothing drawn here
    }
  }
}

}  // namespace

// Checks the header, works out the picture's size and frame, and splits the rest of the file into
// records; any failure gives nullptr.
std::unique_ptr<Picture> LoadEmfPicture(std::string_view bytes) {
  const ByteReader in(bytes);
  const std::size_t headerSize = in.U32(4);
  // The header must be the first record, at least the minimum size, and lie wholly inside the
  // bytes.
  if (in.U32(0) != kHeader || headerSize < kMinHeaderSize || !in.Has(0, headerSize)) return nullptr;
  // Bounds: the drawing in device pixels, inclusive; frame: the picture in 0.01 mm, inclusive.
  const double bounds[4] = {static_cast<double>(in.I32(8)), static_cast<double>(in.I32(12)),
                            static_cast<double>(in.I32(16)) + 1, static_cast<double>(in.I32(20)) + 1};
  const double frameMm[4] = {in.I32(24) / 100.0, in.I32(28) / 100.0, in.I32(32) / 100.0, in.I32(36) / 100.0};
  const std::size_t objects = in.U16(56);
  // Device size in pixels at 72 and in millimetres at 80. Without both, 96 pixels per inch (96 /
  // 25.4, about 3.78 per mm) is assumed.
  const double deviceWidth = in.I32(72), deviceWidthMm = in.I32(80);

  const bool hasFrame = frameMm[2] > frameMm[0] && frameMm[3] > frameMm[1];
  const double pixelsPerMm = deviceWidth > 0 && deviceWidthMm > 0 ? deviceWidth / deviceWidthMm : 96 / 25.4;
  double frame[4], width, height;
  if (hasFrame) {
    // The frame goes into reference-device pixels, but the picture's own size is always taken at
    // 96 pixels per inch. Example: a frame 5080 hundredths wide is 50.8 mm, so 50.8 * 96 / 25.4 =
    // 192 pixels.
    for (int i = 0; i < 4; ++i) frame[i] = frameMm[i] * pixelsPerMm;
    width = std::round((frameMm[2] - frameMm[0]) * 96 / 25.4);
    height = std::round((frameMm[3] - frameMm[1]) * 96 / 25.4);
  } else {
    for (int i = 0; i < 4; ++i) frame[i] = bounds[i];
    width = bounds[2] - bounds[0];
    height = bounds[3] - bounds[1];
  }
  constexpr double kMaxSide = 1 << 20;
  // Sides must be from 1 to 1048576 pixels, and the frame must have positive width and height,
  // since Draw divides by them.
  if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) || frame[2] <= frame[0] ||
      frame[3] <= frame[1]) {
    return nullptr;
  }

  std::vector<MetafileRecord> records;
  // Records begin after the header, so the header is never replayed. Each starts with its type and
  // its total size (8 header bytes included); records keep the offset and size of their parameters
  // only.
  std::size_t at = headerSize;
  bool ended = false;
  while (!ended) {
    const std::uint32_t type = in.U32(at), size = in.U32(at + 4);
    // A size under 8, not a multiple of 4, or past the end refuses the whole file. A file with no
    // end record runs past its bytes, where the size reads as 0, and is refused here.
    if (size < 8 || size % 4 != 0 || !in.Has(at, size)) return nullptr;
    ended = type == kEof;
    records.push_back({type, at + 8, size - 8});
    at += size;
  }
  return std::make_unique<EmfPicture>(bytes, std::move(records), static_cast<int>(width), static_cast<int>(height),
                                      frame, pixelsPerMm, objects);
}

}  // namespace rovan
