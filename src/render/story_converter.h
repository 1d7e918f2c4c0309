// A story of the document model as a QTextDocument: text and paragraph
// styles become char and block formats, tables become QTextTables (nested
// ones too), pictures become image resources of the QTextDocument, and page
// breaks become "page break before" on the next block. A run's link
// becomes an anchor with its href on the run's char format.
//
// A long table without a frame or repeated heading rows goes in as a stack
// of short QTextTables (Qt lays a long table out far slower than its rows
// apart); callers that walk the QTextDocument see several tables.
//
// What QTextDocument cannot hold is left out: keep-with-next, exact row
// heights, and different horizontal and vertical cell spacings (the smaller
// one is used between cells, the rest goes into the cell padding).
#pragma once

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include "doc/document.h"

class QPaintDevice;
class QTextDocument;

namespace tav::render {

QColor ToQColor(Color c);

// The device every layout of this folder measures against: 96 dots per
// inch, whatever the screen says, so that pages break the same on screen,
// in images and in PDF.
QPaintDevice* LayoutDevice();

// Pages laid out for painting (PageLayout) measure against a device of
// kFineLayoutScale times the layout's resolution. Qt sizes a font in whole
// device pixels, so at 96 dots per inch a 10 pt font shrinks to 9.75 pt and
// its lines to 11.25 pt, and pages hold more than the same text elsewhere.
// At 432 dots per inch every size of half a point is whole, and a line's
// pitch (ascent, descent and line gap of the font, as word processors space
// lines, rounded up to a device pixel) is right to a sixth of a point.
// Finer devices cost more: Qt keeps no glyph metrics for fonts of 64
// pixels and up, and text up to 10.5 pt stays below that here.
constexpr double kFineLayoutScale = 4.5;
QPaintDevice* FineLayoutDevice();

// The font of a text style, sized in points.
QFont FontOf(const TextStyle& style);

// The char format of a text style (font, decorations, colours, caps, script).
QTextCharFormat CharFormatOf(const TextStyle& style);

// Fills `target`, which must be empty, with `story` formatted by `styles`.
// Edits run in one edit block, so the layout (if any) runs once at the end.
// A story that begins or ends with a table keeps the empty block Qt puts
// before or after it, collapsed to no height.
void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story);
// The same for a layout device of `device_scale` times kLayoutDpi. Qt
// scales the lengths of formats to the device itself, except paragraph
// indents, which are scaled here.
void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story,
                      double device_scale);

}  // namespace tav::render
