/*
 * Tests page numbering at three levels: the text PageNumberText makes from a NumeroPagina setting,
 * the page and the page count; the text pdftotext reads back from exported PDFs; and where the
 * number and the background band land on rendered page images. The PDF and image tests lay out
 * test::PagedDocument, whose pages each carry the sentence "Página N do corpo", and hand a
 * PageNumbering to ExportPdf through PdfOptions or to RenderPageImage. The PDF test skips itself
 * when pdftotext is not installed.
 */
#include "render/page_number.h"

#include <gtest/gtest.h>

#include "render/export.h"
#include "render/page_layout.h"
#include "render/units.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

using test::PagedDocument;

// "0" gives no text, "1" only the page, and "2" the page and the count: page 3 of 10 gives "3 de
// 10". A one-page document still reads "1 de 1". An empty or unknown setting such as "3" gives
// empty text.
TEST(PageNumberText, FollowsNumeroPagina) {
  struct Case {
    const char* numero;
    int page, count;
    const char* expected;
  } cases[] = {
      {"0", 3, 10, ""},       {"1", 3, 10, "3"},  {"2", 3, 10, "3 de 10"},
      {"2", 1, 1, "1 de 1"},  {"", 3, 10, ""},    {"3", 3, 10, ""},
  };
  for (const Case& c : cases) {
    // The setting goes into the failure message so that a failing row can be told apart.
    EXPECT_EQ(PageNumberText(c.numero, c.page, c.count), c.expected) << "NumeroPagina " << c.numero;
  }
}

// The PDF's text, page by page, for a three-page document.
struct PdfCase {
  const char* name;
  PageNumbering numbering;
  std::vector<std::string> expected;  // per page; empty: no number anywhere
};

// Each setting is a copy of `two` with one field changed, so each case differs from "2" in that
// field alone; both procurement and an unknown position letter must leave every page unnumbered.
TEST(PageNumberPdf, NumbersEachPageAsTheSettingsSay) {
  PageNumbering two;
  two.numero_pagina = "2";
  PageNumbering one = two;
  one.numero_pagina = "1";
  one.posicao_numero = "D";
  PageNumbering none = two;
  none.numero_pagina = "0";
  PageNumbering procurement = two;
  procurement.procurement = true;
  PageNumbering bad_position = two;
  bad_position.posicao_numero = "X";
  const PdfCase cases[] = {
      {"two", two, {"1 de 3", "2 de 3", "3 de 3"}},
      {"one", one, {"1", "2", "3"}},
      {"none", none, {}},
      {"procurement", procurement, {}},
      {"bad_position", bad_position, {}},
  };
  // Three pages, so the expected numbers are "1 de 3" to "3 de 3".
  const PageLayout layout(PagedDocument(3));
  ASSERT_EQ(layout.page_count(), 3);
  tav::test::TempDir dir;
  for (const PdfCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = (dir / (std::string(c.name) + ".pdf")).string();
    PdfOptions options;
    options.numbering = c.numbering;
    ASSERT_TRUE(ExportPdf(layout, pdf, options).ok());
    const test::PdfText text = test::ReadPdfText(pdf);
    // The skip sits inside the loop, but it fires on the first case, so the whole test is skipped.
    if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(text.pages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const std::string& page = text.pages[i];
      // Numbering must never push out or hide the body's own sentence.
      EXPECT_NE(page.find("Página " + std::to_string(i + 1) + " do corpo"), std::string::npos) << page;
      if (c.expected.empty()) {
        EXPECT_EQ(page.find(" de 3"), std::string::npos) << page;
        // The only digit on the page is the one in the body's sentence.
        std::string rest = page;
        // Erasing 9 bytes removes "Página " (8 bytes in UTF-8, since á takes two) and the single
        // digit after it; pages here run 1 to 3, so one digit is enough.
        rest.erase(rest.find("Página "), 9);
        EXPECT_EQ(rest.find_first_of("0123456789"), std::string::npos) << page;
      } else {
        // The number stands alone on the last line of the page.
        const size_t last = page.find_last_not_of(" \n");
        const size_t line = page.find_last_of('\n', last);
        std::string tail = page.substr(line == std::string::npos ? 0 : line + 1, last - line);
        tail.erase(0, tail.find_first_not_of(' '));
        EXPECT_EQ(tail, c.expected[i]) << page;
      }
    }
  }
}

// Where the number lands on a page image, at 96 dpi.
TEST(PageNumberImage, PositionsAgainstMarginsAndPageEdges) {
  Document doc = PagedDocument(1);
  // Unequal side margins keep a centred number apart from a margin-aligned one: centring on the
  // text area would sit (40 − 20) / 2 = 10 mm, about 38 px, right of the page's centre.
  doc.page.margin_left_mm = 40;
  doc.page.margin_right_mm = 20;
  doc.page.margin_bottom_mm = 30;
  const PageLayout layout(doc);
  const QSizeF page = layout.page_size();
  const double bottom = MmToPx(doc.page.margin_bottom_mm);
  // The band is the lower half of the bottom margin, one pixel up from the sheet's edge; 30 mm at
  // 96 dpi is about 113 px, so the band is about 56 px tall.
  const QRect band(0, static_cast<int>(page.height() - bottom / 2) - 1, static_cast<int>(page.width()),
                   static_cast<int>(bottom / 2));
  const double left = MmToPx(doc.page.margin_left_mm);
  const double right = page.width() - MmToPx(doc.page.margin_right_mm);

  PageNumbering n;
  n.numero_pagina = "2";
  for (const char* where : {"E", "C", "D"}) {
    SCOPED_TRACE(where);
    n.posicao_numero = where;
    const QImage image = RenderPageImage(layout, 0, kLayoutDpi, n);
    // DarkExtent gives the leftmost and rightmost dark columns in the rectangle, with -1 as the
    // first value when nothing is dark, as the checks below rely on.
    const auto [lo, hi] = test::DarkExtent(image, band);
    ASSERT_GE(lo, 0) << "no number drawn";
    // Wider than 10 px: the whole "1 de 1" text, not a stray pixel.
    EXPECT_GT(hi - lo, 10);
    // The text's top is at the middle of the bottom margin: nothing above it.
    const QRect above(0, static_cast<int>(page.height() - bottom), static_cast<int>(page.width()),
                      static_cast<int>(bottom / 2) - 2);
    EXPECT_EQ(test::DarkExtent(image, above).first, -1);
    // "E" aligns with the left margin, "D" with the right margin, and "C" centres on the sheet's
    // full width, not on the text area.
    if (std::string(where) == "E") EXPECT_NEAR(lo, left, 3);
    if (std::string(where) == "D") EXPECT_NEAR(hi, right, 3);
    if (std::string(where) == "C") EXPECT_NEAR((lo + hi) / 2.0, page.width() / 2, 3);
  }
}

// With NumeroPagina "0" no number is drawn, yet the background colour still fills the
// bottom-margin band unless procurement is set.
TEST(PageNumberImage, BandTakesTheBackgroundColourButNotInProcurement) {
  Document doc = PagedDocument(1);
  doc.footer.blocks = {test::Para("Rodapé do modelo")};
  doc.page.footer_mm = 8;  // the footer lies inside the bottom margin
  const PageLayout layout(doc);
  const QSizeF page = layout.page_size();
  const double bottom = MmToPx(doc.page.margin_bottom_mm);
  // The band covers the whole bottom margin, inset one pixel at its top and at its bottom.
  const QRect band(0, static_cast<int>(page.height() - bottom) + 1, static_cast<int>(page.width()),
                   static_cast<int>(bottom) - 2);
  const QRgb tint = qRgb(255, 255, 200);

  PageNumbering n;
  n.numero_pagina = "0";
  n.background = Color{255, 255, 200};
  QImage image = RenderPageImage(layout, 0, kLayoutDpi, n);
  // More than 90% of the band is tinted; the footer's text takes up the rest.
  EXPECT_GT(test::CountPixels(image, band, tint), band.width() * band.height() * 9 / 10);
  // The footer is painted over the band, not wiped out by it.
  EXPECT_GE(test::DarkExtent(image, band).first, 0);

  // Procurement turns the band off entirely, so not one tinted pixel is left, while the footer is
  // still drawn.
  n.procurement = true;
  image = RenderPageImage(layout, 0, kLayoutDpi, n);
  EXPECT_EQ(test::CountPixels(image, band, tint), 0);
  EXPECT_GE(test::DarkExtent(image, band).first, 0);
}

}  // namespace
}  // namespace tav::render
