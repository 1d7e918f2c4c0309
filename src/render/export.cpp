#include "render/export.h"

#include <cmath>

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QDateTime>
#include <QPdfWriter>

#include "common/safe_file.h"
#include "render/units.h"

namespace tav::render {

namespace {

QPageLayout PdfPageLayout(const PageSetup& page) {
  // The sheet goes in upright and the orientation turns it; an exact match
  // keeps odd sizes from being snapped to a neighbouring standard one.
  const QPageSize size(QSizeF(page.paper_width_mm, page.paper_height_mm), QPageSize::Millimeter,
                       QString(), QPageSize::ExactMatch);
  const auto orientation = page.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait;
  QPageLayout layout(size, orientation,
                     QMarginsF(page.margin_left_mm, page.margin_top_mm, page.margin_right_mm,
                               page.margin_bottom_mm),
                     QPageLayout::Millimeter);
  // The pages paint their margins themselves (header, footer, number).
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

// QPdfWriter and QPainter do not report a failed write: the PDF goes
// through this device into the safe file layer, which keeps the first
// failure for the export to check once the painter has ended.
class SafeFileDevice final : public QIODevice {
 public:
  explicit SafeFileDevice(AtomicFileWriter& file) : file_(file) {}
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (!file_.Append(std::string_view(data, static_cast<size_t>(size))).ok()) {
      setErrorString(QString::fromStdString(file_.status().message()));
      return -1;
    }
    return size;
  }

 private:
  AtomicFileWriter& file_;
};

// Qt writes no author of its own; a PDF/A file then carries our XMP
// packet, with the title and creator Qt puts in the Info dictionary too.
QByteArray XmpPdfA(const PdfOptions& options) {
  const auto escaped = [](const std::string& t) { return QString::fromStdString(t).toHtmlEscaped(); };
  const QString now = QDateTime::currentDateTime().toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                          .toString(Qt::ISODate);
  QString xmp = QStringLiteral(
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n");
  if (!options.title.empty())
    xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n")
               .arg(escaped(options.title));
  if (!options.author.empty())
    xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(escaped(options.author));
  xmp += QStringLiteral(
             "</rdf:Description>\n"
             "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
             "<xmp:CreatorTool>Tavernel</xmp:CreatorTool>\n"
             "<xmp:CreateDate>%1</xmp:CreateDate>\n"
             "<xmp:ModifyDate>%1</xmp:ModifyDate>\n"
             "</rdf:Description>\n"
             "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
             "<pdf:Producer>Qt %2</pdf:Producer>\n"
             "</rdf:Description>\n"
             "<rdf:Description rdf:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>\n"
             "<pdfaid:part>1</pdfaid:part>\n"
             "<pdfaid:conformance>B</pdfaid:conformance>\n"
             "</rdf:Description>\n"
             "</rdf:RDF>\n"
             "</x:xmpmeta>\n"
             "<?xpacket end='w'?>\n")
             .arg(now, QString::fromLatin1(qVersion()));
  return xmp.toUtf8();
}

}  // namespace

Status ExportPdf(const PageLayout& layout, const std::string& path, const PdfOptions& options) {
  AtomicFileWriter file(path);
  if (Status s = file.Open(); !s.ok()) return s;
  SafeFileDevice device(file);
  if (!device.open(QIODevice::WriteOnly)) return Status::Error("não foi possível gravar \"" + path + "\"");
  const auto failed = [&]() -> Status {
    return file.status().ok() ? Status::Error("não foi possível gravar \"" + path + "\"") : file.status();
  };
  {
    QPdfWriter writer(&device);
    writer.setResolution(options.resolution);
    writer.setPageLayout(PdfPageLayout(layout.page_setup()));
    if (!options.title.empty()) writer.setTitle(QString::fromStdString(options.title));
    writer.setCreator(QStringLiteral("Tavernel"));
    if (options.pdfa) {
      writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
      writer.setDocumentXmpMetadata(XmpPdfA(options));
    }

    QPainter painter;
    if (!painter.begin(&writer)) return failed();
    const double scale = writer.resolution() / kLayoutDpi;
    for (int i = 0; i < layout.page_count(); ++i) {
      // A disk that is full stays full: the pages after it are not drawn.
      if (!file.status().ok() || (i > 0 && !writer.newPage())) {
        painter.end();
        return failed();
      }
      painter.save();
      painter.scale(scale, scale);
      layout.PaintPage(painter, i, options.numbering);
      painter.restore();
    }
    if (!painter.end()) return failed();
  }
  device.close();
  if (!file.status().ok()) return file.status();
  return file.Commit();
}

Status ExportPdf(const Document& doc, const std::string& path, const PdfOptions& options) {
  const PageLayout layout(doc);
  return ExportPdf(layout, path, options);
}

QImage RenderPageImage(const PageLayout& layout, int index, double dpi,
                       const PageNumbering& numbering) {
  if (index < 0 || index >= layout.page_count() || dpi <= 0) return {};
  const double scale = dpi / kLayoutDpi;
  const QSizeF size = layout.page_size() * scale;
  QImage image(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())),
               QImage::Format_RGB32);
  const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Shapes stay aliased: cell fills at fractional rows (pages break at
  // fractions of a pixel) would otherwise show seams between grey rows.
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  layout.PaintPage(painter, index, numbering);
  painter.end();
  return image;
}

}  // namespace tav::render
