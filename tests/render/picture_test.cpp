// Pictures as they are shown: EMF and WMF drawn, crops and scales applied,
// on their own, in the QTextDocument the pages come from, in the PDF and on
// HTML pages; broken metafiles leave an empty frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include "formats/html/html_writer.h"
#include "metafile_samples.h"
#include "render/export.h"
#include "render/picture_image.h"
#include "render/story_converter.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

// The colours the sample metafiles paint their shapes in. Extent searches whole rendered pages for
// them, so any other pixel of a close colour would widen the measured shape.
constexpr uint32_t kEmfColour = 0x2060C0;
constexpr uint32_t kWmfColour = 0x20A040;

// True for an opaque pixel (alpha above 250) whose channels are each within 6 of rgb. For kRed,
// (250, 4, 0) at full alpha passes and the same pixel at alpha 200 does not, so transparent areas
// never count as a colour.
bool Near(QRgb pixel, uint32_t rgb) {
  const QColor c = QColor::fromRgba(pixel);
  return c.alpha() > 250 && std::abs(c.red() - static_cast<int>(rgb >> 16 & 0xFF)) <= 6 &&
         std::abs(c.green() - static_cast<int>(rgb >> 8 & 0xFF)) <= 6 &&
         std::abs(c.blue() - static_cast<int>(rgb & 0xFF)) <= 6;
}

// The pixels of `image` near `rgb`, as their bounding rectangle.
QRect Extent(const QImage& image, uint32_t rgb) {
  // A default QRect is null, and uniting it with each matching 1 x 1 rect grows it to the bounding
  // box. When nothing matches it stays equal to QRect(), which the tests compare against to prove
  // a colour is absent.
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Near(image.pixel(x, y), rgb)) r |= QRect(x, y, 1, 1);
  return r;
}

// 100 x 50 px at 96 dpi; \picw/\pich in HIMETRIC as Word writes them.
Picture Metafile(PictureFormat format, std::string data) {
  Picture p;
  p.format = format;
  p.data = std::move(data);
  // The four size fields agree. 2646 HIMETRIC is 2646/2540 in, which at 96 dpi is 100 px, and 1500
  // twips is 1500/1440 in, also 100 px. The heights are half of each.
  p.pixel_width = 2646;
  p.pixel_height = 1323;
  p.width_twips = 1500;
  p.height_twips = 750;
  return p;
}

Picture Emf() { return Metafile(PictureFormat::kEmf, test::SampleEmf(kEmfColour)); }
Picture Wmf() { return Metafile(PictureFormat::kWmf, test::SampleWmf(kWmfColour)); }

// A 40 x 20 PNG in quadrants: red, green over blue, yellow.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
Picture Quadrants() {
  // RGB32 makes every pixel opaque, so a transparent pixel in a result can only come from cropping
  // or margins.
  QImage image(40, 20, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, 20, 10, QColor::fromRgb(kRed));
  p.fillRect(20, 0, 20, 10, QColor::fromRgb(kGreen));
  p.fillRect(0, 10, 20, 10, QColor::fromRgb(kBlue));
  p.fillRect(20, 10, 20, 10, QColor::fromRgb(kYellow));
  // Painting must end before save so that all four fills are in the image that is encoded.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  Picture pic;
  pic.format = PictureFormat::kPng;
  pic.data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  // 600 x 300 twips is 40 x 20 px at 96 dpi, the bitmap's own size, so at 100 % the picture shows
  // one screen pixel per source pixel.
  pic.pixel_width = 40;
  pic.pixel_height = 20;
  pic.width_twips = 600;
  pic.height_twips = 300;
  return pic;
}

TEST(MetafilePicture, DrawnAtItsShownSizeWithTheShapeInItsColourAndNothingElsewhere) {
  struct Case {
    const char* name;
    Picture pic;
    uint32_t colour;
    bool corner_filled;  // the rectangle fills its corner, the ellipse does not
  };
  // The rectangle fills the whole 100 x 100 square in the left half of the frame. The ellipse
  // leaves the corner at (4, 4) transparent.
  const Case cases[] = {{"EMF rectangle", Emf(), kEmfColour, true}, {"WMF ellipse", Wmf(), kWmfColour, false}};
  for (const Case& c : cases) {
    // 1500 x 750 twips at 192 dpi.
    const QImage image = PictureImage(c.pic);
    ASSERT_FALSE(image.isNull()) << c.name;
    // 1500 twips is 1500/1440 in, which at 192 dpi is 200 px; 750 twips gives 100 px.
    EXPECT_EQ(image.size(), QSize(200, 100)) << c.name;
    EXPECT_TRUE(Near(image.pixel(50, 50), c.colour)) << c.name << " centre of the shape";
    EXPECT_EQ(Near(image.pixel(4, 4), c.colour), c.corner_filled) << c.name << " corner of the shape";
    EXPECT_EQ(qAlpha(image.pixel(4, 4)) == 0, !c.corner_filled) << c.name;
    // Points spread over the right half, x from 110 to 195, must be fully transparent, since the
    // shape lies only in the left 100 px.
    for (const QPoint at : {QPoint(110, 50), QPoint(150, 10), QPoint(195, 95)}) {
      EXPECT_EQ(qAlpha(image.pixel(at)), 0) << c.name << " right half at " << at.x() << "," << at.y();
    }
    const QRect shape = Extent(image, c.colour);
    // The 3 px tolerance allows for antialiased edges on either side of the 100 px square.
    EXPECT_NEAR(shape.width(), 100, 3) << c.name;
    EXPECT_NEAR(shape.height(), 100, 3) << c.name;
  }
}

TEST(PictureCrop, ShowsOnlyTheCroppedPartAtTheScaledSize) {
  struct Sample {
    double x, y;  // fractions of the image
    std::optional<uint32_t> colour;  // nullopt: transparent
  };
  struct Case {
    const char* name;
    int left, top, right, bottom, scale_x, scale_y;
    QSize shown_twips;
    QSize pixels;
    std::vector<Sample> samples;
  };
  // The shown size is the cropped twips times the scale percent. In "bottom half at 50 % by 200
  // %", 150 of 300 twips are cropped from the top, leaving 600 x 150, and the scales then give 300
  // x 300. The bitmap keeps the source pixels that remain, 40 x 10, whatever the scale.
  const Case cases[] = {
      {"top left quarter", 0, 0, 300, 150, 100, 100, {300, 150}, {20, 10}, {{0.1, 0.1, kRed}, {0.9, 0.9, kRed}}},
      {"right half", 300, 0, 0, 0, 100, 100, {300, 300}, {20, 20}, {{0.5, 0.25, kGreen}, {0.5, 0.75, kYellow}}},
      {"bottom half at 50 % by 200 %", 0, 150, 0, 0, 50, 200, {300, 300}, {40, 10},
       {{0.25, 0.5, kBlue}, {0.75, 0.5, kYellow}}},
      {"negative left crop: a margin", -300, 0, 0, 0, 100, 100, {900, 300}, {60, 20},
       {{0.1, 0.5, std::nullopt}, {0.45, 0.25, kRed}, {0.9, 0.75, kYellow}}},
      {"inner part", 150, 75, 150, 75, 100, 100, {300, 150}, {20, 10},
       {{0.1, 0.1, kRed}, {0.9, 0.1, kGreen}, {0.1, 0.9, kBlue}, {0.9, 0.9, kYellow}}},
  };
  for (const Case& c : cases) {
    Picture pic = Quadrants();
    pic.crop_left = c.left, pic.crop_top = c.top, pic.crop_right = c.right, pic.crop_bottom = c.bottom;
    pic.scale_x = c.scale_x, pic.scale_y = c.scale_y;
    // Shown size and bitmap are checked separately. One is in twips after scaling, the other in
    // source pixels after cropping.
    EXPECT_EQ(QSize(pic.ShownWidthTwips(), pic.ShownHeightTwips()), c.shown_twips) << c.name;
    const QImage image = PictureImage(pic);
    ASSERT_EQ(image.size(), c.pixels) << c.name;
    for (const Sample& s : c.samples) {
      // Samples are fractions of the result. In the negative-crop case, 0.1 of 60 px is x = 6,
      // inside the 20 px transparent margin that the -300 twips crop adds on the left.
      const QRgb px = image.pixel(static_cast<int>(s.x * image.width()), static_cast<int>(s.y * image.height()));
      if (s.colour) {
        EXPECT_TRUE(Near(px, *s.colour)) << c.name << " at " << s.x << "," << s.y << ": " << std::hex << px;
      } else {
        EXPECT_EQ(qAlpha(px), 0) << c.name << " at " << s.x << "," << s.y;
      }
    }
  }
  // A metafile cut to its left half at half width: all shape, 375 x 750 twips.
  Picture emf = Emf();
  emf.crop_right = 750;
  emf.scale_x = 50;
  const QImage half = PictureImage(emf);
  // 375 twips at 192 dpi is 50 px and 750 twips is 100 px, so metafiles are drawn at the shown
  // size, not at source pixels. All five points, corners included, must be in the shape's colour.
  ASSERT_EQ(half.size(), QSize(50, 100));
  for (const QPoint at : {QPoint(3, 3), QPoint(46, 3), QPoint(3, 96), QPoint(46, 96), QPoint(25, 50)}) {
    EXPECT_TRUE(Near(half.pixel(at), kEmfColour)) << "cropped EMF at " << at.x() << "," << at.y();
  }
  Picture none = Quadrants();
  // Crops of 300 on both sides of a picture 600 twips wide leave zero width, and PictureImage then
  // gives a null image.
  none.crop_left = none.crop_right = 300;
  EXPECT_EQ(none.ShownWidthTwips(), 0);
  EXPECT_TRUE(PictureImage(none).isNull()) << "crops that leave nothing";
}

// Sets a record's 32-bit field in place.
std::string With32(std::string s, size_t at, uint32_t v) {
  // Writes v little-endian, lowest byte at s[at]. at + 4 must not exceed s.size(), since
  // operator[] does not check bounds.
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

TEST(MetafilePicture, BrokenOrHostileBytesGiveAnEmptyFrameOfTheShownSize) {
  const std::string emf = test::SampleEmf(kEmfColour);
  const std::string wmf = test::SampleWmf(kWmfColour);
  // A well-framed EMF whose EMR_POLYGON16 claims far more points than it holds.
  std::string lying_polygon = emf.substr(0, emf.size() - 20);
  for (uint32_t v : {86u, 32u, 0u, 0u, 50u, 50u, 0x7FFFFFFFu, 0x00050005u}) {
    for (int i = 0; i < 4; ++i) lying_polygon += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  lying_polygon += emf.substr(emf.size() - 20);
  // The same for a WMF META_POLYGON.
  std::string lying_wmf_polygon = wmf.substr(0, wmf.size() - 6);
  for (uint16_t v : {5, 0, 0x0324, 0x7FFF, 5}) {
    lying_wmf_polygon += static_cast<char>(v & 0xFF);
    lying_wmf_polygon += static_cast<char>(v >> 8);
  }
  lying_wmf_polygon += wmf.substr(wmf.size() - 6);
  struct Case {
    const char* name;
    PictureFormat format;
    std::string data;
    bool refused;  // turned away before the library sees it
  };
  // Refused cases must give a null image from PictureImage. For the two lying-count cases the
  // image is not checked, only the frame built for them.
  const Case cases[] = {
      {"EMF cut in half", PictureFormat::kEmf, emf.substr(0, emf.size() / 2), true},
      {"EMF without its end record", PictureFormat::kEmf, emf.substr(0, emf.size() - 20), true},
      {"EMF record running past the end", PictureFormat::kEmf, With32(emf, 88 + 4, 0x10000), true},
      {"EMF record of size 0", PictureFormat::kEmf, With32(emf, 88 + 4, 0), true},
      {"EMF without its signature", PictureFormat::kEmf, With32(emf, 40, 0), true},
      {"garbage as EMF", PictureFormat::kEmf, std::string(300, '\xA5'), true},
      {"empty EMF", PictureFormat::kEmf, "", true},
      {"EMF polygon with a lying count", PictureFormat::kEmf, lying_polygon, false},
      {"WMF cut in half", PictureFormat::kWmf, wmf.substr(0, wmf.size() / 2), true},
      {"WMF record of size 0", PictureFormat::kWmf, With32(wmf, 18, 0), true},
      {"WMF record running past the end", PictureFormat::kWmf, With32(wmf, 18, 0x8000), true},
      {"garbage as WMF", PictureFormat::kWmf, std::string(300, '\x5A'), true},
      {"WMF polygon with a lying count", PictureFormat::kWmf, lying_wmf_polygon, false},
  };
  for (const Case& c : cases) {
    const Picture pic = Metafile(c.format, c.data);
    const QImage image = PictureImage(pic);
    if (c.refused) EXPECT_TRUE(image.isNull()) << c.name;

    Document doc;
    // Replaces the runs of the first block, which a default Document already holds as a paragraph,
    // with the picture alone.
    doc.body.blocks[0].paragraph().runs = {Run::Image(pic)};
    QTextDocument q;
    FillTextDocument(q, doc.styles, doc.body);
    std::optional<QTextImageFormat> frame;
    // Walks the fragments of the first block and keeps the last image format found. If there is
    // none, the ASSERT below fails.
    for (auto it = q.begin().begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat()) frame = it.fragment().charFormat().toImageFormat();
    }
    ASSERT_TRUE(frame) << c.name;
    // The frame keeps the shown size in 96 dpi pixels, 100 x 50, even when the bytes were refused.
    EXPECT_DOUBLE_EQ(frame->width(), 100) << c.name;
    EXPECT_DOUBLE_EQ(frame->height(), 50) << c.name;
    if (c.refused) {
      // For a refused picture the document still holds a non-null image under the frame's name. It
      // must contain no shape colour and must be transparent a quarter of the way across, where a
      // drawn shape would be.
      const QImage shown = q.resource(QTextDocument::ImageResource, QUrl(frame->name())).value<QImage>();
      ASSERT_FALSE(shown.isNull()) << c.name;
      EXPECT_EQ(Extent(shown, kEmfColour), QRect()) << c.name;
      EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 4, shown.height() / 2)), 0) << c.name << ": an empty frame";
    }
  }
}

// One picture per paragraph, with text between so each sits on its own line.
Document WithPictures(const std::vector<Picture>& pictures) {
  Document doc;
  // Cleared first, because a default Document starts with a paragraph that would otherwise come
  // before the first picture.
  doc.body.blocks.clear();
  for (const Picture& p : pictures) {
    Paragraph para;
    para.runs = {Run::Image(p)};
    doc.body.blocks.push_back(para);
    Paragraph text;
    text.runs = {Run::Text("texto")};
    doc.body.blocks.push_back(text);
  }
  return doc;
}

TEST(MetafilePicture, PdfShowsMetafilesAndCroppedScaledPicturesAtTheirSize) {
  Picture cropped = Quadrants();  // the green quarter, twice as wide and three times as high
  cropped.crop_left = 300;
  cropped.crop_bottom = 150;
  cropped.scale_x = 200;
  cropped.scale_y = 300;
  const PageLayout layout(WithPictures({Emf(), Wmf(), cropped}));
  tav::test::TempDir dir;
  const std::string pdf = (dir / "figuras.pdf").string();
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  // Renders page 1 at 96 dpi through pdftoppm. A null image means the tool did not run, and the
  // test is skipped rather than failed.
  const QImage page = test::PdfPageImage(pdf, 1, 96);
  if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
  struct Expect {
    const char* name;
    uint32_t colour;
    QSize size;  // pixels at 96 dpi
  };
  // At 96 dpi each metafile shows at 100 x 50 px, with its shape in the left 50 x 50. The green
  // quarter of the cropped PNG is 300 x 150 twips, scaled to 600 x 450, which is 40 x 30 px.
  for (const Expect& e : {Expect{"EMF rectangle", kEmfColour, {50, 50}}, Expect{"WMF ellipse", kWmfColour, {50, 50}},
                          Expect{"cropped PNG", kGreen, {40, 30}}}) {
    const QRect r = Extent(page, e.colour);
    EXPECT_NEAR(r.width(), e.size.width(), 2) << e.name;
    EXPECT_NEAR(r.height(), e.size.height(), 2) << e.name;
  }
  // The other three quadrants were cropped away, so none of their colours may appear anywhere on
  // the page.
  for (uint32_t cut : {kRed, kBlue, kYellow}) {
    EXPECT_EQ(Extent(page, cut), QRect()) << "a cropped-off quarter shows: " << std::hex << cut;
  }
}

TEST(MetafilePicture, HtmlPagesGetMetafilesAsPngAtTheirShownSize) {
  const Document doc = WithPictures({Emf(), Wmf()});
  HtmlWriteOptions options;
  // PicturePng is the converter RenderHtml is given for pictures. The files it makes come back
  // through the pictures vector.
  options.picture_to_png = PicturePng;
  std::vector<HtmlPicture> pictures;
  const std::string page = RenderHtml(doc, options, "", &pictures);
  ASSERT_EQ(pictures.size(), 2u);
  const uint32_t colours[] = {kEmfColour, kWmfColour};
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Files are numbered from 1 in document order. The img tag carries the shown size, 100 x 50,
    // not the PNG's own pixel size.
    const std::string name = "picture_" + std::to_string(i + 1) + ".png";
    EXPECT_EQ(pictures[i].file_name, name);
    EXPECT_NE(page.find("<img src=\"" + name + "\" alt=\"\" width=\"100\" height=\"50\">"), std::string::npos)
        << page;
    QImage png;
    ASSERT_TRUE(png.loadFromData(reinterpret_cast<const uchar*>(pictures[i].bytes.data()),
                                 static_cast<int>(pictures[i].bytes.size()), "PNG"))
        << name;
    // A quarter of the way across is inside the shape. Three quarters across is in the empty right
    // half, which must stay transparent in the PNG.
    EXPECT_TRUE(Near(png.pixel(png.width() / 4, png.height() / 2), colours[i])) << name;
    EXPECT_EQ(qAlpha(png.pixel(png.width() * 3 / 4, png.height() / 2)), 0) << name;
  }
}

}  // namespace
}  // namespace tav::render
