// A story of the document model as a QTextDocument: text and paragraph
// styles become char and block formats, tables become QTextTables (nested
// ones too), pictures become image resources of the QTextDocument, and page
// breaks become "page break before" on the next block. A run's link
// becomes an anchor with its href on the run's char format. A note run
// becomes its mark (see note_marks.h), numbered in the order of the story.
//
// A long table without a frame or repeated heading rows goes in as a stack
// of short QTextTables (Qt lays a long table out far slower than its rows
// apart); callers that walk the QTextDocument see several tables.
//
// Keep-with-next and row heights, which Qt's formats have no field for, go
// into user properties (format_properties.h) that our own pages read; Qt's
// layout ignores them. Different horizontal and vertical cell spacings are
// left out (the smaller one is used between cells, the rest goes into the
// cell padding).
#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include "doc/document.h"
#include "render/format_properties.h"

class QPaintDevice;
class QTextCursor;
class QTextDocument;
class QTextTable;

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

// Makes the block at `cursor` take no room: the empty block Qt keeps next to
// a table, or between two tables.
void CollapseBlock(QTextCursor& cursor);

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

// A table of the page's top level that the page draws itself (cell
// backgrounds, text line by line, rules): Qt lays a table with borders out
// and draws it far slower than one without (it weighs every cell's edges
// against its neighbours' at each step), and draws any table cell by cell,
// looking each one's format up. Bordered ones go in without borders; the
// cells keep the room the rules take: each cell's padding holds half of the
// wider of its own and its neighbour's edge, and the table's margins (left,
// right, bottom) and its first row's padding the outer half, as Qt's
// collapsed borders take it; rows and pages break where they did.
struct PageTable {
  struct Edge {
    double width = 0;  // layout pixels; 0: no rule
    QColor color;
  };
  struct Cell {
    int row = 0, column = 0, row_span = 1, column_span = 1;
    // The wider of the cell's edge and its neighbour's, as Qt weighs them.
    Edge top, left, bottom, right;
    // From the rule's middle line to the cell's text, layout pixels.
    double inset_top = 0, inset_bottom = 0, inset_left = 0;
    QColor background;  // invalid: none
  };
  QTextTable* table = nullptr;
  int rows = 0, columns = 0;
  // The table's margins, layout pixels: the outer halves of the rules.
  double left_margin = 0, right_margin = 0, bottom_margin = 0;
  double outer_top = 0;  // layout pixels of the first row's padding above its top rule
  std::vector<Cell> cells;  // row by row, one per cell (merged ones once)
};

// As above; with `ruled`, tables of the story's top level without tables
// in their cells, a frame border or heading rows, and whose rules are all
// solid, go in as PageTables (appended to `ruled`). Others keep Qt's
// borders and drawing.
void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story,
                      double device_scale, std::vector<PageTable>* ruled);

// Adds `story` at the end of `target` (filled before) in a new paragraph
// of its own, its pictures named `picture_prefix` + a number (apart from the
// names of target's own pictures). Returns where the added text starts.
// Note runs in `story` get no marks.
int AppendStory(QTextDocument& target, const StyleSheet& styles, const Story& story, double device_scale,
                const QString& picture_prefix);

}  // namespace tav::render
