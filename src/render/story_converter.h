// A story of the document model as a QTextDocument: text and paragraph
// styles become char and block formats, tables become QTextTables (nested
// ones too), pictures become image resources of the QTextDocument, and page
// breaks become "page break before" on the next block.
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

// The font of a text style, sized in points.
QFont FontOf(const TextStyle& style);

// The char format of a text style (font, decorations, colours, caps, script).
QTextCharFormat CharFormatOf(const TextStyle& style);

// Fills `target`, which must be empty, with `story` formatted by `styles`.
// Edits run in one edit block, so the layout (if any) runs once at the end.
// A story that begins or ends with a table keeps the empty block Qt puts
// before or after it, collapsed to no height.
void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story);

}  // namespace tav::render
