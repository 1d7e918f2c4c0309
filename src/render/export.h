// Laid-out pages written out: a PDF file with one page per laid-out page,
// or one page as an image (thumbnails, screenshots, tests).
#pragma once

#include <string>

#include <QImage>

#include "common/result.h"
#include "render/page_layout.h"

namespace tav::render {

struct PdfOptions {
  PageNumbering numbering;
  int resolution = 1200;  // dots per inch of the PDF's drawing space
  std::string title;      // the PDF's title, none when empty
  std::string author;     // the PDF's author (XMP dc:creator), none when empty
  // PDF/A-1b for archiving: fonts embedded, colours calibrated, and the
  // title and author in the document's XMP metadata.
  bool pdfa = false;
};

// Writes every page of `layout` to the PDF file `path` (replaced when it
// exists); the PDF's page size and margins are those of the page set-up.
// The file is replaced whole (common/safe_file.h): when it cannot be
// written the earlier file stays and the message names it and the reason.
Status ExportPdf(const PageLayout& layout, const std::string& path, const PdfOptions& options = {});

// Lays `doc` out and exports it.
Status ExportPdf(const Document& doc, const std::string& path, const PdfOptions& options = {});

// Page `index` (0-based) at `dpi` dots per inch, on white. A null image
// when the page does not exist.
QImage RenderPageImage(const PageLayout& layout, int index, double dpi,
                       const PageNumbering& numbering = {});

}  // namespace tav::render
