/*
 * Helpers for render tests that build model documents in code and probe PDF output with the
 * pdftotext, pdfinfo and pdftoppm command-line tools. The tools run through the shell, and
 * RunCapture collects what they print. Each probe first checks with HaveTool that its tool is on
 * the PATH. When the tool is missing, the probe returns an empty or unavailable result, so a test
 * can skip instead of failing. The pixel helpers scan a clipped rectangle of a page image that
 * PdfPageImage rasterised.
 */
#include "render_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/qt_environment.h"

namespace tav::render::test {

namespace {

// Fonts and painting need a QGuiApplication for the whole run, offscreen.
[[maybe_unused]] auto* const kQt = tav::test::AddQtEnvironment({"render_tests", false});

// Asks the shell whether `name` resolves. Exit status 0 means found, and the output is discarded
// so test logs stay quiet.
bool HaveTool(const char* name) {
  const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}


}  // namespace

std::string RunCapture(const std::string& command) {
  std::string out;
  // Using pclose as the deleter closes the pipe on every return. If popen fails, the pointer is
  // null and the result is an empty string. The command's exit status is never looked at.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

Paragraph Para(const std::string& text, int text_style, int para_style) {
  Paragraph p;
  p.style = para_style;
  p.runs.push_back(Run::Text(text, text_style));
  return p;
}

Document PagedDocument(int pages) {
  Document doc;
  // Drops whatever blocks a new Document starts with, so the first block is page 1's heading. With
  // pages = 3 the body is heading 1, text, break + heading 2, text, break + heading 3, text. With
  // pages <= 0 the body is empty.
  doc.body.blocks.clear();
  for (int n = 1; n <= pages; ++n) {
    Paragraph p;
    if (n > 1) p.runs.push_back(Run::PageBreak());
    p.runs.push_back(Run::Text("Página " + std::to_string(n) + " do corpo"));
    doc.body.blocks.push_back(p);
    doc.body.blocks.push_back(Para("Texto corrido da página."));
  }
  return doc;
}

PdfText ReadPdfPage(const std::string& pdf_path, int page) {
  PdfText result;
  if (!HaveTool("pdftotext")) return result;
  result.available = true;
  const std::string n = std::to_string(page);
  // `-f n -l n` limits extraction to that one page, and its whole output becomes the single entry,
  // not split on form feeds.
  result.pages.push_back(RunCapture("pdftotext -f " + n + " -l " + n + " '" + pdf_path + "' - 2>/dev/null"));
  return result;
}

PdfText ReadPdfText(const std::string& pdf_path) {
  PdfText result;
  if (!HaveTool("pdftotext")) return result;
  result.available = true;
  const std::string text = RunCapture("pdftotext -layout '" + pdf_path + "' - 2>/dev/null");
  // pdftotext ends every page with a form feed.
  size_t start = 0;
  // With output "A\fB\f" this yields {"A", "B"}. Any text after the last form feed is dropped, and
  // empty output leaves `available` true with no pages.
  for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    result.pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return result;
}

std::string PdfPageSize(const std::string& pdf_path) {
  if (!HaveTool("pdfinfo")) return {};
  const std::string info = RunCapture("pdfinfo '" + pdf_path + "' 2>/dev/null");
  const std::string key = "Page size:";
  const size_t at = info.find(key);
  if (at == std::string::npos) return {};
  // Skips the padding after the key. For "Page size:      595 x 842 pts (A4)" it returns "595 x
  // 842".
  size_t from = info.find_first_not_of(' ', at + key.size());
  const size_t pts = info.find(" pts", from);
  return info.substr(from, pts - from);
}

QImage PdfPageImage(const std::string& pdf_path, int page, int dpi) {
  if (!HaveTool("pdftoppm")) return {};
  // The PNG is written beside the PDF as "<pdf>.page<n>.png". `-singlefile` keeps pdftoppm from
  // appending its own page suffix to `base`.
  const std::string base = pdf_path + ".page" + std::to_string(page);
  const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " '" + pdf_path + "' '" + base + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  // Converting to RGB32 gives a fixed pixel format for the scans below. If the PNG cannot be read,
  // the image is null.
  return QImage(QString::fromStdString(base + ".png")).convertToFormat(QImage::Format_RGB32);
}

int CountPixels(const QImage& image, const QRect& rect, QRgb rgb) {
  // Clipping to the image keeps pixel() inside bounds. The loops are inclusive because QRect's
  // right() and bottom() are the last pixel.
  const QRect r = rect.intersected(image.rect());
  int count = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++count;
  return count;
}

std::pair<int, int> DarkExtent(const QImage& image, const QRect& rect) {
  const QRect r = rect.intersected(image.rect());
  int lo = -1, hi = -1;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      // A grey value under 128 counts as dark.
      if (qGray(image.pixel(x, y)) < 128) {
        if (lo < 0 || x < lo) lo = x;
        if (x > hi) hi = x;
      }
    }
  }
  // The x coordinates are image coordinates, not offsets within `rect`.
  return {lo, hi};
}

}  // namespace tav::render::test
