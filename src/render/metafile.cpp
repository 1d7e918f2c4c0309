/*
 * Draws WMF and EMF pictures with QPainter after first checking that the bytes form complete,
 * bounded record sequences. A WMF is given a placeable header when it has none and is played
 * through libwmf, whose drawing callbacks are routed to a WmfDevice that maps libwmf's point
 * coordinates onto the target rectangle. An EMF is converted to SVG text by emf2svg and drawn with
 * QSvgRenderer. DrawMetafile is the entry point: it picks the path by the picture's format and
 * needs a running QGuiApplication.
 */
#include "render/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgRenderer>

#include <emf2svg.h>
extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>
}

namespace tav::render {
namespace {

// More records than any letterhead needs; bounds the libraries' work.
constexpr uint32_t kMaxRecords = 1'000'000;
// Inputs larger than 64 MiB are rejected before any record is read.
constexpr size_t kMaxMetafileBytes = 64u << 20;
// Longest side, in pixels, of the size handed to emf2svg.
constexpr double kMaxSvgSide = 4096;

// Little-endian; the caller makes sure four bytes exist at `at`.
uint32_t Le32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

uint16_t Le16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Appends low byte first, matching Le16.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// An EMF whose records all lie inside the data and end with EMR_EOF: the
// header record first (" EMF" signature), each record at least 8 bytes and
// a multiple of 4. Returns the data up to the end record.
std::optional<std::string_view> FramedEmf(std::string_view emf) {
  constexpr uint32_t kHeader = 1, kEof = 14, kSignature = 0x464D4520;
  // 88 bytes is the smallest header record accepted here.
  if (emf.size() < 88 || emf.size() > kMaxMetafileBytes) return std::nullopt;
  if (Le32(emf, 0) != kHeader || Le32(emf, 40) != kSignature) return std::nullopt;
  size_t at = 0;
  // Stops after kMaxRecords records or when fewer than 8 bytes remain; both cases return nullopt
  // because no end record was seen.
  for (uint32_t n = 0; n < kMaxRecords && at + 8 <= emf.size(); ++n) {
    const uint32_t type = Le32(emf, at), size = Le32(emf, at + 4);
    // Comparing against size - at rather than at + size keeps a huge size field from wrapping
    // around.
    if (size < 8 || size % 4 != 0 || size > emf.size() - at) return std::nullopt;
    if (n == 0 && size < 88) return std::nullopt;
    at += size;
    // Bytes after the end record are dropped.
    if (type == kEof) return emf.substr(0, at);
  }
  return std::nullopt;
}

// The same for WMF records (sizes in 16-bit words, end record of function
// 0), after the 18-byte header. Also finds the window the metafile sets.
struct WmfFrame {
  std::string_view bits;  // header and records up to the end record
  // From the first window origin and extent records only; later ones are ignored.
  std::optional<int16_t> org_x, org_y, ext_x, ext_y;
};

std::optional<WmfFrame> FramedWmf(std::string_view wmf) {
  constexpr uint16_t kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C;
  // At least the header plus one minimal record.
  if (wmf.size() < 18 + 6 || wmf.size() > kMaxMetafileBytes) return std::nullopt;
  const uint16_t type = Le16(wmf, 0), header_words = Le16(wmf, 2);
  // Only types 1 and 2 with a 9-word header are accepted.
  if ((type != 1 && type != 2) || header_words != 9) return std::nullopt;
  WmfFrame f;
  size_t at = 18;
  for (uint32_t n = 0; n < kMaxRecords && at + 6 <= wmf.size(); ++n) {
    // The size field counts 16-bit words; widening to 64 bits keeps the doubling from overflowing.
    const uint64_t size = uint64_t{Le32(wmf, at)} * 2;
    const uint16_t function = Le16(wmf, at + 4);
    // A record shorter than its size and function fields is rejected, which also keeps a zero size
    // from looping in place.
    if (size < 6 || size > wmf.size() - at) return std::nullopt;
    if (function == 0) {
      f.bits = wmf.substr(0, at + size);
      return f;
    }
    // Parameters come last first: y then x.
    if (size >= 10 && (function == kSetWindowOrg || function == kSetWindowExt)) {
      const auto y = static_cast<int16_t>(Le16(wmf, at + 6)), x = static_cast<int16_t>(Le16(wmf, at + 8));
      if (function == kSetWindowOrg && !f.org_x) f.org_x = x, f.org_y = y;
      if (function == kSetWindowExt && !f.ext_x) f.ext_x = x, f.ext_y = y;
    }
    at += size;
  }
  return std::nullopt;
}

// The 22-byte header a WMF file starts with and RTF leaves out: the
// picture's frame in metafile units and 1440 of them to the inch.
constexpr uint16_t kWmfUnitsPerInch = 1440;

// Layout: two fixed key words, a zero handle, the four frame coordinates as signed 16-bit values
// (others wrap), units per inch, a zero 32-bit reserved field and a checksum, 22 bytes in all.
std::string PlaceableHeader(int left, int top, int right, int bottom) {
  std::string h;
  Put16(h, 0xCDD7);
  Put16(h, 0x9AC6);
  Put16(h, 0);
  for (int v : {left, top, right, bottom}) Put16(h, static_cast<uint16_t>(static_cast<int16_t>(v)));
  Put16(h, kWmfUnitsPerInch);
  Put16(h, 0);
  Put16(h, 0);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten words written before it.
  for (size_t i = 0; i < h.size(); i += 2) sum ^= Le16(h, i);
  Put16(h, sum);
  return h;
}

// libwmf plays the records (state, mapping, objects) and calls back with
// shapes in its device space, the frame `bbox`; this device paints them
// with QPainter over `rect`, in the metafile's own colours.
struct WmfDevice {
  QPainter* painter = nullptr;
  // Target rectangle in the painter's coordinates.
  QRectF rect;
  // The frame libwmf plays into, in points; PlayWmf sets it before playing.
  wmfD_Rect bbox{};

  // Pixels per libwmf unit; the divisor is at least 1e-6 so an empty frame cannot divide by zero.
  // A 200-pixel-wide rect over a 100-point frame gives 2.
  double Sx() const { return rect.width() / std::max(1e-6f, bbox.BR.x - bbox.TL.x); }
  double Sy() const { return rect.height() / std::max(1e-6f, bbox.BR.y - bbox.TL.y); }
  QPointF At(wmfD_Coord p) const {
    return {rect.left() + (p.x - bbox.TL.x) * Sx(), rect.top() + (p.y - bbox.TL.y) * Sy()};
  }
  // Normalized so that flipped corners still give a positive size.
  QRectF Box(wmfD_Coord tl, wmfD_Coord br) const { return QRectF(At(tl), At(br)).normalized(); }
};

// device_data is set by PlayWmf for the time of playing.
WmfDevice& Device(wmfAPI* api) { return *static_cast<WmfDevice*>(api->device_data); }

QColor Rgb(const wmfRGB* c) { return QColor(c->r, c->g, c->b); }

QPen PenOf(wmfAPI* api, wmfDC* dc) {
  const wmfPen* pen = WMF_DC_PEN(dc);
  // A missing pen or a null pen style draws no outline.
  if (!pen || WMF_PEN_STYLE(pen) == PS_NULL) return Qt::NoPen;
  QPen out(Rgb(WMF_PEN_COLOR(pen)));
  const double width = WMF_PEN_WIDTH(pen) * Device(api).Sx();
  // Width scales with the horizontal factor only; a non-finite result becomes 0 and others are
  // clamped to 0 to 1e4.
  out.setWidthF(std::isfinite(width) ? std::clamp(width, 0.0, 1e4) : 0.0);  // 0: a hairline
  switch (WMF_PEN_STYLE(pen)) {
    case PS_DASH: out.setStyle(Qt::DashLine); break;
    case PS_DOT: case PS_ALTERNATE: out.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: out.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: out.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  switch (WMF_PEN_ENDCAP(pen)) {
    case PS_ENDCAP_SQUARE: out.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: out.setCapStyle(Qt::FlatCap); break;
    default: out.setCapStyle(Qt::RoundCap); break;
  }
  switch (WMF_PEN_JOIN(pen)) {
    case PS_JOIN_BEVEL: out.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: out.setJoinStyle(Qt::MiterJoin); break;
    default: out.setJoinStyle(Qt::RoundJoin); break;
  }
  return out;
}

QBrush BrushOf(wmfDC* dc) {
  const wmfBrush* brush = WMF_DC_BRUSH(dc);
  if (!brush || WMF_BRUSH_STYLE(brush) == BS_NULL) return Qt::NoBrush;
  const QColor colour = Rgb(WMF_BRUSH_COLOR(brush));
  // Solid and pattern brushes both fill with the brush's plain colour; only hatches keep a
  // pattern.
  if (WMF_BRUSH_STYLE(brush) != BS_HATCHED) return QBrush(colour);  // patterns: their colour
  switch (WMF_BRUSH_HATCH(brush)) {
    case HS_HORIZONTAL: return QBrush(colour, Qt::HorPattern);
    case HS_VERTICAL: return QBrush(colour, Qt::VerPattern);
    case HS_FDIAGONAL: return QBrush(colour, Qt::FDiagPattern);
    case HS_BDIAGONAL: return QBrush(colour, Qt::BDiagPattern);
    case HS_CROSS: return QBrush(colour, Qt::CrossPattern);
    // Unknown hatch styles fall back to the diagonal cross.
    default: return QBrush(colour, Qt::DiagCrossPattern);
  }
}

// Sets up the painter for a shape: its pen, and its brush when filled.
QPainter& Shape(wmfAPI* api, wmfDC* dc, bool filled) {
  QPainter& p = *Device(api).painter;
  p.setPen(PenOf(api, dc));
  // Unfilled shapes get an empty brush, so no brush from an earlier shape carries over.
  p.setBrush(filled ? BrushOf(dc) : QBrush(Qt::NoBrush));
  return p;
}

QPolygonF Points(wmfAPI* api, const wmfD_Coord* pt, U16 count) {
  QPolygonF out;
  out.reserve(count);
  for (U16 i = 0; i < count; ++i) out << Device(api).At(pt[i]);
  return out;
}

// Callbacks for floods, raster operations, regions and user data do nothing, so those records draw
// nothing.
void NoOp(wmfAPI*) {}
void NoOpUser(wmfAPI*, wmfUserData_t*) {}
void NoOpFlood(wmfAPI*, wmfFlood_t*) {}
void NoOpRop(wmfAPI*, wmfROP_Draw_t*) {}
void NoOpRegion(wmfAPI*, wmfPolyRectangle_t*) {}

// One metafile pixel becomes a filled rectangle of its scaled width and height.
void DrawPixel(wmfAPI* api, wmfDrawPixel_t* d) {
  const WmfDevice& dev = Device(api);
  dev.painter->fillRect(QRectF(dev.At(d->pt), QSizeF(d->pixel_width * dev.Sx(), d->pixel_height * dev.Sy())),
                        Rgb(&d->color));
}

// Degrees, counterclockwise as Qt counts them, of `p` on the ellipse `box`.
double AngleOn(const QRectF& box, QPointF p) {
  const QPointF c = box.center();
  const double rx = std::max(box.width() / 2, 1e-6), ry = std::max(box.height() / 2, 1e-6);
  // The y difference is negated because device y grows downward, and both differences are divided
  // by the radii so the angle is taken on the ellipse; a point at the top centre gives atan2(1, 0)
  // = 90.
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

enum class ArcKind { kArc, kPie, kChord };
// Qt takes angles in sixteenths of a degree. A span of zero or less gets 360 added, so the arc
// always runs counterclockwise from start to end: from 350 to 10 gives -340 + 360 = 20, drawn as a
// = 5600 and b = 320. Equal start and end give a full 360.
void DrawArcKind(wmfAPI* api, wmfDrawArc_t* d, ArcKind kind) {
  const WmfDevice& dev = Device(api);
  const QRectF box = dev.Box(d->TL, d->BR);
  const double from = AngleOn(box, dev.At(d->start));
  double span = AngleOn(box, dev.At(d->end)) - from;
  if (span <= 0) span += 360;
  QPainter& p = Shape(api, d->dc, kind != ArcKind::kArc);
  const int a = static_cast<int>(std::lround(from * 16)), b = static_cast<int>(std::lround(span * 16));
  if (kind == ArcKind::kArc) p.drawArc(box, a, b);
  if (kind == ArcKind::kPie) p.drawPie(box, a, b);
  if (kind == ArcKind::kChord) p.drawChord(box, a, b);
}
void DrawPie(wmfAPI* api, wmfDrawArc_t* d) { DrawArcKind(api, d, ArcKind::kPie); }
void DrawChord(wmfAPI* api, wmfDrawArc_t* d) { DrawArcKind(api, d, ArcKind::kChord); }
void DrawArc(wmfAPI* api, wmfDrawArc_t* d) { DrawArcKind(api, d, ArcKind::kArc); }

void DrawEllipse(wmfAPI* api, wmfDrawArc_t* d) { Shape(api, d->dc, true).drawEllipse(Device(api).Box(d->TL, d->BR)); }

void DrawLine(wmfAPI* api, wmfDrawLine_t* d) {
  Shape(api, d->dc, false).drawLine(Device(api).At(d->from), Device(api).At(d->to));
}

void PolyLine(wmfAPI* api, wmfPolyLine_t* d) {
  // Polylines with fewer than two points are skipped, as are such polygons below.
  if (d->count >= 2) Shape(api, d->dc, false).drawPolyline(Points(api, d->pt, d->count));
}

Qt::FillRule FillRule(wmfDC* dc) { return WMF_DC_POLYFILL(dc) == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

void DrawPolygon(wmfAPI* api, wmfPolyLine_t* d) {
  if (d->count >= 2) Shape(api, d->dc, true).drawPolygon(Points(api, d->pt, d->count), FillRule(d->dc));
}

// All polygons go into one path, so the fill rule works across them and inner polygons can cut
// holes; null or too-short polygons are skipped.
void DrawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* d) {
  QPainterPath path;
  path.setFillRule(FillRule(d->dc));
  for (U16 i = 0; i < d->npoly; ++i) {
    if (d->pt[i] && d->count[i] >= 2) path.addPolygon(Points(api, d->pt[i], d->count[i]));
  }
  path.closeSubpath();
  Shape(api, d->dc, true).drawPath(path);
}

void DrawRectangle(wmfAPI* api, wmfDrawRectangle_t* d) {
  const WmfDevice& dev = Device(api);
  QPainter& p = Shape(api, d->dc, true);
  const QRectF box = dev.Box(d->TL, d->BR);
  // Non-zero width or height are the corner ellipse's sizes; halving gives Qt's radii.
  if (d->width > 0 || d->height > 0) {
    p.drawRoundedRect(box, d->width * dev.Sx() / 2, d->height * dev.Sy() / 2);
  } else {
    p.drawRect(box);
  }
}

// Bitmaps: libwmf decodes the DIB and writes it as a base64 PNG.
void BmpDraw(wmfAPI* api, wmfBMP_Draw_t* d) {
  // Empty data or an empty crop draws nothing.
  if (!d->bmp.data || d->crop.w == 0 || d->crop.h == 0) return;
  wmfStream* stream = wmf_stream_create(api, nullptr);
  if (!stream) return;
  wmf_ipa_bmp_b64(api, d, stream);
  char* text = nullptr;
  unsigned long length = 0;
  wmf_stream_destroy(api, stream, &text, &length);
  if (!text) return;
  // Decodes the base64 text back to PNG bytes; a failed decode draws nothing.
  const QImage image = QImage::fromData(QByteArray::fromBase64(QByteArray(text, static_cast<qsizetype>(length))), "PNG");
  if (image.isNull()) return;
  const WmfDevice& dev = Device(api);
  // The image is stretched to the crop's size in metafile pixels, scaled to the target.
  const QRectF target(dev.At(d->pt),
                      QSizeF(d->crop.w * d->pixel_width * dev.Sx(), d->crop.h * d->pixel_height * dev.Sy()));
  dev.painter->drawImage(target, image);
}

void BmpRead(wmfAPI* api, wmfBMP_Read_t* d) { wmf_ipa_bmp_read(api, d); }
void BmpFree(wmfAPI* api, wmfBMP* b) { wmf_ipa_bmp_free(api, b); }

// Draws nothing without a string, a device context or a font.
void DrawText(wmfAPI* api, wmfDrawText_t* d) {
  if (!d->str || !d->dc || !WMF_DC_FONT(d->dc)) return;
  const WmfDevice& dev = Device(api);
  const wmfFont* font = WMF_DC_FONT(d->dc);
  // Font names are read as Latin-1; "Sans" stands in when the font has no name.
  QFont f(QString::fromLatin1(WMF_FONT_NAME(font) ? WMF_FONT_NAME(font) : "Sans"));
  // Pixel size follows the vertical scale and is at least 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(d->font_height * dev.Sy()))));
  f.setBold(WMF_FONT_WEIGHT(font) >= 600);
  f.setItalic(WMF_FONT_ITALIC(font) != 0);
  f.setUnderline(WMF_TEXT_UNDERLINE(font) != 0);
  f.setStrikeOut(WMF_TEXT_STRIKEOUT(font) != 0);
  QPainter& p = *dev.painter;
  p.save();
  p.setFont(f);
  p.setPen(Rgb(WMF_DC_TEXTCOLOR(d->dc)));
  p.translate(dev.At(d->pt));
  // The angle is converted from radians to degrees and negated, because Qt's rotation turns
  // clockwise in y-down coordinates.
  p.rotate(-WMF_TEXT_ANGLE(font) * 180.0 / M_PI);
  // The point is taken as the start of the baseline, as QPainter::drawText uses it.
  p.drawText(QPointF(0, 0), QString::fromLatin1(d->str));
  p.restore();
}

// Fills libwmf's table of device functions; called by wmf_api_create.
void QtDevice(wmfAPI* api) {
  // Every callback is set, so no slot is left to libwmf's defaults.
  auto* fr = static_cast<wmfFunctionReference*>(api->function_reference);
  fr->device_open = NoOp;
  fr->device_close = NoOp;
  fr->device_begin = NoOp;
  fr->device_end = NoOp;
  fr->flood_interior = NoOpFlood;
  fr->flood_exterior = NoOpFlood;
  fr->draw_pixel = DrawPixel;
  fr->draw_pie = DrawPie;
  fr->draw_chord = DrawChord;
  fr->draw_arc = DrawArc;
  fr->draw_ellipse = DrawEllipse;
  fr->draw_line = DrawLine;
  fr->poly_line = PolyLine;
  fr->draw_polygon = DrawPolygon;
  fr->draw_polypolygon = DrawPolyPolygon;
  fr->draw_rectangle = DrawRectangle;
  fr->rop_draw = NoOpRop;
  fr->bmp_draw = BmpDraw;
  fr->bmp_read = BmpRead;
  fr->bmp_free = BmpFree;
  fr->draw_text = DrawText;
  fr->udata_init = NoOpUser;
  fr->udata_copy = NoOpUser;
  fr->udata_set = NoOpUser;
  fr->udata_free = NoOpUser;
  fr->region_frame = NoOpRegion;
  fr->region_paint = NoOpRegion;
  fr->region_clip = NoOpRegion;
}

// Plays the WMF `wmf` (placeable header first) onto `painter` over `rect`.
bool PlayWmf(std::string& wmf, int frame_w, int frame_h, int units_per_inch, QPainter& painter,
             const QRectF& rect) {
  // `wmf` must start with a placeable header; the frame sizes are in `units_per_inch` units.
  WmfDevice device{&painter, rect, {}};
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = QtDevice;
  // Non-fatal errors are ignored and libwmf prints no error or debug output.
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    // A partly created API is destroyed before returning.
    if (api) wmf_api_destroy(api);
    return false;
  }
  // From here every return destroys the API.
  const std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> owned_api(api, &wmf_api_destroy);
  api->device_data = &device;
  bool played = false;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(wmf.data()), static_cast<long>(wmf.size())) ==
      wmf_E_None) {
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
      // The frame, not the drawn extent, is what the picture shows: blank
      // space around a drawing stays. libwmf measures in points.
      const float points = 72.0f / static_cast<float>(units_per_inch);
      bbox.TL.x = 0;
      bbox.TL.y = 0;
      bbox.BR.x = static_cast<float>(std::abs(frame_w)) * points;
      bbox.BR.y = static_cast<float>(std::abs(frame_h)) * points;
      device.bbox = bbox;
      painter.save();
      // Intersected with any clip already set, so nothing is drawn outside `rect`; the save and
      // restore leave the painter's clip as before.
      painter.setClipRect(rect, Qt::IntersectClip);
      played = wmf_play(api, 0, &bbox) == wmf_E_None;
      painter.restore();
    }
    wmf_mem_close(api);
  }
  api->device_data = nullptr;  // ours, not the library's to free
  return played;
}

// Chooses the frame in order: the file's own placeable header, then the first window origin and
// extent records, then `himetric` in hundredths of a millimetre. Returns false for malformed bits
// or a frame without width or height.
bool DrawWmf(std::string_view wmf, QSize himetric, QPainter& painter, const QRectF& rect) {
  // A whole .wmf file: its own header stays, the bits follow it.
  constexpr size_t kPlaceable = 22;
  const bool placeable = wmf.size() >= kPlaceable && Le32(wmf, 0) == 0x9AC6CDD7;
  // The framing check runs on the bits after a placeable header, which must still begin with their
  // own 18-byte header.
  const std::optional<WmfFrame> frame = FramedWmf(placeable ? wmf.substr(kPlaceable) : wmf);
  if (!frame) return false;

  int left = 0, top = 0, right = 0, bottom = 0;
  if (placeable) {
    left = static_cast<int16_t>(Le16(wmf, 6));
    top = static_cast<int16_t>(Le16(wmf, 8));
    right = static_cast<int16_t>(Le16(wmf, 10));
    bottom = static_cast<int16_t>(Le16(wmf, 12));
  } else if (frame->ext_x && frame->ext_y && *frame->ext_x != 0 && *frame->ext_y != 0) {
    left = frame->org_x.value_or(0);
    top = frame->org_y.value_or(0);
    // Kept within the signed 16-bit range the placeable header stores.
    right = std::clamp(left + *frame->ext_x, -32768, 32767);
    bottom = std::clamp(top + *frame->ext_y, -32768, 32767);
  } else if (himetric.width() > 0 && himetric.height() > 0) {
    // No window: the metafile draws in units of its own, \picw x \pich.
    right = std::min(himetric.width() * int{kWmfUnitsPerInch} / 2540, 32767);
    bottom = std::min(himetric.height() * int{kWmfUnitsPerInch} / 2540, 32767);
  }
  if (right == left || bottom == top) return false;
  // A placeable file's own units per inch, at least 1; otherwise the 1440 written into the made-up
  // header.
  const int units_per_inch = placeable ? std::max<int>(1, Le16(wmf, 14)) : kWmfUnitsPerInch;
  // The header is followed by the framed bits, that is the 18-byte header and the records up to
  // the end record.
  std::string bytes = placeable ? std::string(wmf.substr(0, kPlaceable)) : PlaceableHeader(left, top, right, bottom);
  bytes.append(frame->bits);
  return PlayWmf(bytes, right - left, bottom - top, units_per_inch, painter, rect);
}

// emf2svg's output buffer is released with free.
struct Freer {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

// Returns an empty string for an empty size, malformed EMF bytes or a failed conversion; `size`
// sets the SVG's width and height.
std::string EmfToSvg(std::string_view emf, QSize size) {
  if (size.isEmpty()) return {};
  const std::optional<std::string_view> framed = FramedEmf(emf);
  if (!framed) return {};
  std::string bytes(*framed);  // the library's interface takes a mutable buffer
  generatorOptions options{};
  char no_prefix[] = "";
  options.nameSpace = no_prefix;
  options.svgDelimiter = true;
  // EMF+ records are converted too.
  options.emfplus = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  char* out = nullptr;
  size_t out_length = 0;
  const int ok = emf2svg(bytes.data(), bytes.size(), &out, &out_length, &options);
  const std::unique_ptr<char, Freer> owned(out);
  // The buffer is freed by `owned` on every return, including failure.
  if (!ok || !out) return {};
  return std::string(out, out_length);
}

// Returns false when nothing was drawn: not a metafile, an invalid or non-finite rectangle, no
// QGuiApplication, or data that fails to frame or convert.
bool DrawMetafile(const Picture& pic, QPainter& painter, const QRectF& rect) {
  // Text in the SVG needs Qt's fonts, so a running QGuiApplication.
  if (!pic.is_metafile() || !rect.isValid() || !QGuiApplication::instance()) return false;
  if (!std::isfinite(rect.width()) || !std::isfinite(rect.height())) return false;
  if (pic.format == PictureFormat::kWmf) {
    // The picture's pixel width and height are passed as its himetric size, used only when the WMF
    // gives no frame of its own.
    return DrawWmf(pic.data, QSize(pic.pixel_width, pic.pixel_height), painter, rect);
  }
  // The SVG's own size only sets its numbers' scale; the renderer fits it
  // to `rect` (which may reach far past the image when crops cut a lot).
  const double fit = std::min(1.0, kMaxSvgSide / std::max(rect.width(), rect.height()));
  const QSize size(std::max(1, static_cast<int>(rect.width() * fit)), std::max(1, static_cast<int>(rect.height() * fit)));
  const std::string svg = EmfToSvg(pic.data, size);
  if (svg.empty()) return false;
  // fromRawData does not copy; `svg` outlives the renderer because both are locals and the
  // renderer is destroyed first.
  QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) return false;
  // The renderer scales the SVG to fill `rect` whatever size it was converted at.
  renderer.render(&painter, rect);
  return true;
}

}  // namespace tav::render
