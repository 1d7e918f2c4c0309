// Documents built in code and a few probes of rendered output.
#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "doc/document.h"

namespace tav::render::test {

// A paragraph of one text run.
Paragraph Para(const std::string& text, int text_style = 0, int para_style = 0);

// `pages` pages of body text, each starting with "Página <n> do corpo"
// after a page break.
Document PagedDocument(int pages);

// What `command` prints on its standard output (popen).
std::string RunCapture(const std::string& command);

// The PDF's text, one entry per page (pdftotext), or nullopt-like empty
// vector with `available` false when pdftotext is not installed.
struct PdfText {
  bool available = false;
  std::vector<std::string> pages;
};
PdfText ReadPdfText(const std::string& pdf_path);
// Only page `page` (1-based) of the PDF.
PdfText ReadPdfPage(const std::string& pdf_path, int page);

// "W x H" of page 1 in points as pdfinfo prints it, or empty without pdfinfo.
std::string PdfPageSize(const std::string& pdf_path);

// Page `page` (1-based) of the PDF at `dpi` (pdftoppm); a null image when
// pdftoppm is not installed or fails.
QImage PdfPageImage(const std::string& pdf_path, int page, int dpi);

// Pixels of `image` inside `rect` (clipped) that equal `rgb`.
int CountPixels(const QImage& image, const QRect& rect, QRgb rgb);
// The horizontal extent of pixels darker than mid-grey inside `rect`;
// {-1, -1} when there are none.
std::pair<int, int> DarkExtent(const QImage& image, const QRect& rect);

}  // namespace tav::render::test
