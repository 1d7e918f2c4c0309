// Windows metafiles drawn with QPainter: an EMF through SVG (libemf2svg
// writes it, Qt SVG paints it); a WMF, also as RTF keeps it, played by
// libwmf onto a device of ours that paints each shape (libwmf's own SVG
// device rounds colours to named ones).
// The libraries see only bytes whose record framing was checked here
// first (each record inside the data, an end record, a bounded count), so
// a truncated or made-up metafile is refused instead of being played.
#pragma once

#include <string>
#include <string_view>

#include <QPainter>
#include <QRectF>
#include <QSize>

#include "doc/document.h"

namespace tav::render {

// Largest image a metafile is drawn into, in pixels (area); bigger
// requests are refused, not shrunk, so the caller decides the size.
inline constexpr qint64 kMaxMetafilePixels = 4096LL * 4096LL;

// The EMF `emf` as an SVG document `size` pixels large; empty when the
// bytes are not a well-framed EMF or the library cannot convert them.
std::string EmfToSvg(std::string_view emf, QSize size);

// Draws the metafile picture `pic` (kEmf or kWmf) stretched over `rect`
// of `painter`; false, drawing nothing, when it cannot be drawn (not a
// metafile, bytes refused, SVG that does not parse, a rect wider or
// higher than 32767 pixels or larger than kMaxMetafilePixels).
bool DrawMetafile(const Picture& pic, QPainter& painter, const QRectF& rect);

}  // namespace tav::render
