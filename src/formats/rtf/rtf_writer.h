// Writes a Document as RTF that Word and LibreOffice open with the same text,
// styles, tables, header, footer, page size and margins, and that ReadRtf
// reads back into an equal Document.
//
// Text: ASCII as is, other Windows-1252 characters as \'hh, the rest as
// \uN? (with a "?" fallback for readers without Unicode).
// Styles: every paragraph style is written as \sN and every text style as a
// character style \csM, in number order, so our reader restores the numbers;
// each paragraph and run also spells its formatting out for other readers.
// Tables: Word 2000 form; nested tables with \itap, \nestcell, \nestrow and
// \nesttableprops. Each cell spells out the borders it shows. Two tables
// that follow each other are kept apart by a private mark that other readers
// skip (they join such tables, as RTF has no other way to part them).
// Links: neighbouring runs of one link in a paragraph are one HYPERLINK
// field around their runs; a "#name" link is written with \l "name".
// Page colour: \viewbksp1 and a \*\background shape filled with it, as
// Word writes it; nothing without one.
// Borders: a border that is not visible (style none or width 0) is written
// as \brdrnone; it reads back with style none and width 0.
#pragma once

#include <string>

#include "doc/document.h"

namespace tav {

struct RtfWriteOptions {
  // Write the header and footer stories (when not empty).
  bool header_footer = true;
  // Write paper size, orientation and margins.
  bool page_setup = true;
};

// The RTF text of `doc`. Never fails; style numbers outside the style sheet
// are written as style 0.
std::string WriteRtf(const Document& doc, const RtfWriteOptions& options = {});

}  // namespace tav
