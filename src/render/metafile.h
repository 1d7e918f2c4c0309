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

// Largest image (area in pixels) a metafile is drawn into by PictureImage.
inline constexpr qint64 kMaxMetafilePixels = 4096LL * 4096LL;

// The EMF `emf` as an SVG document `size` pixels large; empty when the
// bytes are not a well-framed EMF or the library cannot convert them.
std::string EmfToSvg(std::string_view emf, QSize size);

// Draws the metafile picture `pic` (kEmf or kWmf) stretched over `rect`
// of `painter` (clipped to the painter's device); false, drawing nothing,
// when it cannot be drawn: not a metafile, bytes refused, no running
// QGuiApplication (text needs Qt's fonts), the library failing.
bool DrawMetafile(const Picture& pic, QPainter& painter, const QRectF& rect);

}  // namespace tav::render
