#include "render/page_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "formats/rtf/rtf_reader.h"
#include "render/export.h"
#include "render/story_converter.h"
#include "render/units.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

using test::PagedDocument;
using test::Para;

const QTextTable* FirstTable(const QTextDocument& doc) {
  for (QTextFrame* f : doc.rootFrame()->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(f)) return t;
  }
  return nullptr;
}

// The text of `layout` exported to PDF, page by page.
test::PdfText ExportedText(const PageLayout& layout) {
  tav::test::TempDir dir;
  const std::string pdf = (dir / "pages.pdf").string();
  EXPECT_TRUE(ExportPdf(layout, pdf).ok());
  return test::ReadPdfText(pdf);
}

// Where the layout put `table`, in layout pixels of the text area.
QRectF TableBox(const PageLayout& layout, const QTextTable* table) {
  const QRectF box = layout.body().documentLayout()->frameBoundingRect(const_cast<QTextTable*>(table));
  const double k = layout.device_scale();
  return QRectF(box.left() / k, (box.top() - layout.body_top()) / k, box.width() / k, box.height() / k);
}

Table TwoColumnTable(PreferredWidth left, PreferredWidth right, int rows = 1) {
  Table t;
  for (int r = 0; r < rows; ++r) {
    Row row;
    row.cells.resize(2);
    row.cells[0].width = left;
    row.cells[1].width = right;
    row.cells[0].content.blocks = {Para("esquerda " + std::to_string(r))};
    row.cells[1].content.blocks = {Para("direita " + std::to_string(r))};
    t.rows.push_back(row);
  }
  return t;
}

TEST(PageLayout, EmptyDocumentHasOnePage) {
  Document doc;
  doc.body.blocks.clear();
  const PageLayout layout(doc);
  EXPECT_EQ(layout.page_count(), 1);
  EXPECT_FALSE(RenderPageImage(layout, 0, 24).isNull());
  EXPECT_TRUE(RenderPageImage(layout, 1, 24).isNull());
}

TEST(PageLayout, LongTextFlowsOntoMorePagesAndBreaksStartPages) {
  Document doc;
  doc.body.blocks.clear();
  for (int i = 0; i < 200; ++i) doc.body.blocks.push_back(Para("Linha de texto número " + std::to_string(i)));
  const int flowing = PageLayout(doc).page_count();
  EXPECT_GE(flowing, 3);
  // A page break at the end of a paragraph starts the next paragraph on a new page.
  doc.body.blocks[0].paragraph().runs.push_back(Run::PageBreak());
  EXPECT_EQ(PageLayout(doc).page_count(), flowing + 1);
  // Smaller margins fit more on a page.
  doc.body.blocks[0].paragraph().runs.pop_back();
  doc.page.margin_top_mm = doc.page.margin_bottom_mm = 5;
  EXPECT_LT(PageLayout(doc).page_count(), flowing);
}

TEST(PageLayout, FontsKeepTheirSizeAndLinesTheFontsPitch) {
  // Word processors space single lines by the font's ascent, descent and
  // line gap, and draw a 10 pt font at 10 pt; the layout must do both for
  // the page breaks to fall where theirs do.
  for (const double size : {8.0, 9.0, 10.0, 12.0}) {
    SCOPED_TRACE(size);
    Document doc;
    doc.styles.text_styles[0].size_pt = size;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "Comissão ";
    doc.body.blocks = {Para(text), Para("Comissão")};
    const PageLayout layout(doc);
    const double k = layout.device_scale();
    const QTextLayout* lines = layout.body().firstBlock().layout();
    ASSERT_GE(lines->lineCount(), 3);

    // The font's own metrics, at a size large enough for rounding not to matter.
    QFont font = FontOf(doc.styles.text_styles[0]);
    font.setPixelSize(2048);
    const QRawFont raw = QRawFont::fromFont(font);
    const double px_per_pt = kLayoutDpi / 72;
    const double pitch = (raw.ascent() + raw.descent() + raw.leading()) / 2048 * size * px_per_pt;
    const double pitch_here = (lines->lineAt(2).y() - lines->lineAt(1).y()) / k;
    EXPECT_GE(pitch_here, pitch - 0.01);
    EXPECT_LE(pitch_here, pitch + 1 / k + 0.01);  // rounded up to a device pixel at most

    const QTextBlock word = layout.body().lastBlock();
    const double width = word.layout()->lineAt(0).naturalTextWidth() / k;
    const double expected = QFontMetricsF(font).horizontalAdvance("Comissão") / 2048 * size * px_per_pt;
    EXPECT_NEAR(width, expected, expected * 0.002);
  }
}

TEST(PageLayout, A5LandscapeGivesPagesOfThatSize) {
  Document doc = PagedDocument(2);
  doc.page.SetPaper(PaperSize::kA5);
  doc.page.orientation = Orientation::kLandscape;
  const PageLayout layout(doc);
  EXPECT_NEAR(layout.page_size().width(), MmToPx(210), 0.01);
  EXPECT_NEAR(layout.page_size().height(), MmToPx(148), 0.01);
  const QImage image = RenderPageImage(layout, 0, kLayoutDpi);
  EXPECT_NEAR(image.width(), MmToPx(210), 1);
  EXPECT_NEAR(image.height(), MmToPx(148), 1);

  tav::test::TempDir dir;
  const std::string pdf = (dir / "a5.pdf").string();
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  const std::string size = test::PdfPageSize(pdf);
  if (size.empty()) GTEST_SKIP() << "pdfinfo is not installed";
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &w, &h), 2) << size;
  EXPECT_NEAR(w, 210 / 25.4 * 72, 1);
  EXPECT_NEAR(h, 148 / 25.4 * 72, 1);
}

TEST(PageLayout, HeaderAndFooterOnEveryPage) {
  Document doc = PagedDocument(3);
  doc.header.blocks = {Para("Câmara Municipal de Exemplo"), Para("Secretaria Legislativa")};
  doc.footer.blocks = {Para("Rua das Flores, 100")};
  const PageLayout layout(doc);
  ASSERT_EQ(layout.page_count(), 3);
  // Header below the header distance and above the body; footer above the
  // footer distance and below the body.
  EXPECT_NEAR(layout.header_rect().top(), MmToPx(doc.page.header_mm), 0.01);
  EXPECT_LE(layout.header_rect().bottom(), layout.body_rect().top());
  EXPECT_NEAR(layout.footer_rect().bottom(), layout.page_size().height() - MmToPx(doc.page.footer_mm), 0.01);
  EXPECT_GE(layout.footer_rect().top(), layout.body_rect().bottom());

  const test::PdfText text = ExportedText(layout);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(text.pages.size(), 3u);
  for (const std::string& page : text.pages) {
    EXPECT_NE(page.find("Câmara Municipal de Exemplo"), std::string::npos) << page;
    EXPECT_NE(page.find("Secretaria Legislativa"), std::string::npos) << page;
    EXPECT_NE(page.find("Rua das Flores, 100"), std::string::npos) << page;
    // Header before body before footer.
    EXPECT_LT(page.find("Secretaria"), page.find("do corpo"));
    EXPECT_LT(page.find("do corpo"), page.find("Rua das Flores"));
  }
}

TEST(PageLayout, PixelCellWidthsShareTheTextWidthInProportion) {
  Document doc;
  doc.body.blocks = {TwoColumnTable(PreferredWidth::Pixels(100), PreferredWidth::Pixels(300)), Para("")};
  const PageLayout layout(doc);
  const QTextTable* table = FirstTable(layout.body());
  ASSERT_NE(table, nullptr);
  const QRectF box = TableBox(layout, table);
  const double width = layout.body_rect().width();
  EXPECT_NEAR(box.width(), width, 2);
  // A table at the start of the story starts at the top of the text area.
  EXPECT_LT(box.top(), 1);
  auto column_at = [&](double fraction) {
    const double k = layout.device_scale();
    const QPointF at = QPointF(width * fraction, box.top() + 5) * k + QPointF(0, layout.body_top());
    const int pos = layout.body().documentLayout()->hitTest(at, Qt::FuzzyHit);
    return table->cellAt(pos).column();
  };
  EXPECT_EQ(column_at(0.20), 0);
  EXPECT_EQ(column_at(0.30), 1);
}

TEST(PageLayout, MergedCellsSpanAndShortRowsFillTheGrid) {
  Table t;
  Row wide;
  wide.cells.resize(3);
  wide.cells[0].h_merge = CellMerge::kFirst;
  wide.cells[1].h_merge = CellMerge::kContinue;
  wide.cells[2].v_merge = CellMerge::kFirst;
  Row below;
  below.cells.resize(3);
  below.cells[2].v_merge = CellMerge::kContinue;
  Row short_row;
  short_row.cells.resize(1);
  t.rows = {wide, below, short_row};
  Document doc;
  doc.body.blocks = {Para("antes"), t, Para("depois")};
  const PageLayout layout(doc);
  const QTextTable* table = FirstTable(layout.body());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 2);
  EXPECT_EQ(table->cellAt(2, 0).columnSpan(), 3);
  // The paragraphs around the table stay where they were.
  EXPECT_EQ(layout.body().firstBlock().text(), "antes");
  EXPECT_EQ(layout.body().lastBlock().text(), "depois");
}

// Right edges that do not advance (hand-made files have them) give the
// narrowest cell, and the cells after it are measured from there: every cell
// stays on the page with its text in the PDF, as the text and HTML writers
// keep it. (One letter per cell: a narrow cell wraps at every letter.)
TEST(PageLayout, CellsWhoseEdgesDoNotAdvanceStayOnThePage) {
  const std::vector<std::string> rows = {
      "\\cellx65535\\cellx1000",
      "\\cellx6000\\cellx1000\\cellx8000",
      "\\trleft500\\cellx500\\cellx3000\\cellx3000",
  };
  const std::vector<std::string> letters = {"K", "W", "Z"};
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    std::string cells;
    std::vector<std::string> texts;
    for (size_t at = row.find("cellx"); at != std::string::npos; at = row.find("cellx", at + 1)) {
      texts.push_back(letters.at(texts.size()));
      cells += texts.back() + "\\cell ";
    }
    const Result<Document> doc = ReadRtf("{\\rtf1 \\trowd" + row + "\\pard\\intbl " + cells + "\\row}");
    ASSERT_TRUE(doc.ok()) << doc.message();
    const PageLayout layout(*doc);
    const QTextTable* table = FirstTable(layout.body());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), static_cast<int>(texts.size()));
    EXPECT_LE(TableBox(layout, table).right(), layout.body_rect().width() + 1);
    const test::PdfText pdf = ExportedText(layout);
    if (!pdf.available) GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pdf.pages.size(), 1u);
    for (const std::string& text : texts) EXPECT_NE(pdf.pages[0].find(text), std::string::npos) << text;
  }
}

// What the RTF reader makes of the inputs that once broke it lays out and
// paints too.
TEST(PageLayout, FormerCrashInputsOfTheRtfReaderLayOut) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tav::test::Fixture("rtf/crash"))) {
    const Result<Document> doc = ReadRtf(tav::test::ReadFile(entry.path()));
    if (!doc.ok()) continue;
    ++files;
    const PageLayout layout(*doc);
    EXPECT_FALSE(RenderPageImage(layout, 0, 24).isNull()) << entry.path();
  }
  EXPECT_GT(files, 0);
}

// The leftmost inked column of each band of inked rows inside `area`.
std::vector<int> LeftEdgesOfLines(const QImage& image, const QRect& area) {
  std::vector<int> edges;
  bool in_band = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int left = -1;
    for (int x = area.left(); x <= area.right() && left < 0; ++x)
      if (qGray(image.pixel(x, y)) < 128) left = x;
    if (left < 0) {
      in_band = false;
      continue;
    }
    if (!in_band) edges.push_back(left);
    edges.back() = std::min(edges.back(), left);
    in_band = true;
  }
  return edges;
}

TEST(PageLayout, IndentsMoveTheTextOnThePage) {
  Document doc;
  ParaStyle recuo;
  recuo.left_indent = 2835;  // 5 cm
  ParaStyle primeira;
  primeira.first_indent = 1134;  // 2 cm
  const int com_recuo = static_cast<int>(doc.styles.para_styles.size());
  doc.styles.para_styles.push_back(recuo);
  doc.styles.para_styles.push_back(primeira);
  doc.body.blocks = {Para("Recuado", 0, com_recuo), Para("Sem recuo"), Para("Primeira linha", 0, com_recuo + 1)};
  const PageLayout layout(doc);
  const QImage image = RenderPageImage(layout, 0, kLayoutDpi);
  const QRect body = layout.body_rect().toRect();
  const std::vector<int> edges = LeftEdgesOfLines(image, body.adjusted(-20, 0, 0, 0));
  ASSERT_EQ(edges.size(), 3u);
  const double cm = kLayoutDpi / 2.54;
  EXPECT_NEAR(edges[0] - body.left(), 5 * cm, 3);
  EXPECT_NEAR(edges[1] - body.left(), 0, 3);
  EXPECT_NEAR(edges[2] - body.left(), 2 * cm, 3);
}

TEST(PageLayout, GreyCellPaintsGreyWhereTheCellIs) {
  Table t = TwoColumnTable(PreferredWidth::Pixels(100), PreferredWidth::Pixels(100), 3);
  t.rows[1].cells[1].background = Color::Grey();
  t.rows[1].cells[1].content.blocks = {Para("")};
  Document doc;
  doc.body.blocks = {Para("Tabela:"), t, Para("")};
  const PageLayout layout(doc);
  const QImage image = RenderPageImage(layout, 0, kLayoutDpi);
  const QRectF body = layout.body_rect();
  const QTextTable* table = FirstTable(layout.body());
  ASSERT_NE(table, nullptr);
  const QRectF box = TableBox(layout, table);
  const double row_h = box.height() / 3;
  const QRgb grey = qRgb(240, 240, 240);
  auto cell_rect = [&](int r, int c) {
    return QRectF(body.left() + box.left() + c * box.width() / 2, body.top() + box.top() + r * row_h,
                  box.width() / 2, row_h)
        .adjusted(3, 2, -3, -2)
        .toRect();
  };
  const QRect grey_cell = cell_rect(1, 1);
  EXPECT_GT(test::CountPixels(image, grey_cell, grey), grey_cell.width() * grey_cell.height() * 9 / 10);
  // The other cells hold text: its anti-aliased edges may hit the shade on
  // a pixel or two, a filled cell would show thousands.
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {2, 1}}) {
    const QRect cell = cell_rect(r, c);
    EXPECT_LT(test::CountPixels(image, cell, grey), cell.width() * cell.height() / 100) << r << "," << c;
  }
}

TEST(PageLayout, LongTablesStayOneGridWithoutGaps) {
  // Every row grey: a gap between rows would show as a white line.
  Table t = TwoColumnTable(PreferredWidth::Pixels(100), PreferredWidth::Pixels(100), 300);
  for (Row& row : t.rows)
    for (Cell& cell : row.cells) cell.background = Color::Grey();
  Document doc;
  doc.body.blocks = {t, Para("fim")};
  const PageLayout layout(doc);
  EXPECT_GE(layout.page_count(), 3);
  EXPECT_NE(layout.body().toPlainText().indexOf("direita 299"), -1);
  const QRectF body = layout.body_rect();
  const QImage image = RenderPageImage(layout, 1, kLayoutDpi);
  // A strip at the right end of column 2 (no text there), down a full page.
  const QRect strip(static_cast<int>(body.right()) - 6, static_cast<int>(body.top()) + 2, 3,
                    static_cast<int>(body.height()) - 40);
  EXPECT_EQ(test::CountPixels(image, strip, qRgb(240, 240, 240)), strip.width() * strip.height());
  // Rows keep their order across pages.
  const test::PdfText text = ExportedText(layout);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  std::string all;
  for (const std::string& page : text.pages) all += page;
  size_t at = 0;
  for (int r = 0; r < 300; ++r) {
    const size_t next = all.find("direita " + std::to_string(r) + "\n", at);
    ASSERT_NE(next, std::string::npos) << r;
    at = next;
  }
}

TEST(PageLayout, HeadingRowsRepeatAtTheTopOfEachPage) {
  Table t = TwoColumnTable(PreferredWidth::Pixels(100), PreferredWidth::Pixels(100), 150);
  t.rows[0].header = true;
  t.rows[0].cells[0].content.blocks = {Para("Coluna A")};
  t.rows[0].cells[0].background = Color::Grey();
  Document doc;
  doc.body.blocks = {Para("antes"), t, Para("fim")};
  const PageLayout layout(doc);
  ASSERT_GE(layout.page_count(), 3);
  // The heading's grey at the top of the text area of a later page.
  const QRectF body = layout.body_rect();
  const QImage image = RenderPageImage(layout, 1, kLayoutDpi);
  const QRect heading(static_cast<int>(body.left()) + 80, static_cast<int>(body.top()) + 2, 10, 4);
  EXPECT_EQ(test::CountPixels(image, heading, qRgb(240, 240, 240)), heading.width() * heading.height());

  const test::PdfText text = ExportedText(layout);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  std::string all;
  for (size_t p = 0; p < text.pages.size(); ++p) {
    const std::string& page = text.pages[p];
    const size_t at = page.find("Coluna A");
    ASSERT_NE(at, std::string::npos) << "page " << p + 1;
    EXPECT_EQ(page.find("Coluna A", at + 1), std::string::npos) << "page " << p + 1;
    // Above the page's first row of the body.
    EXPECT_LT(at, page.find("esquerda")) << "page " << p + 1;
    all += page;
  }
  for (int r = 1; r < 150; ++r) {
    const std::string row = "direita " + std::to_string(r) + "\n";
    const size_t at = all.find(row);
    ASSERT_NE(at, std::string::npos) << r;
    EXPECT_EQ(all.find(row, at + 1), std::string::npos) << r;
  }
}

// A grid of thin black rules, as the procurement generators make them.
Table GridTable(int rows, const std::vector<PreferredWidth>& widths) {
  Table t;
  for (int r = 0; r < rows; ++r) {
    Row row;
    for (size_t c = 0; c < widths.size(); ++c) {
      Cell cell;
      cell.width = widths[c];
      cell.content.blocks = {Para("r" + std::to_string(r) + "c" + std::to_string(c))};
      row.cells.push_back(cell);
    }
    t.rows.push_back(row);
  }
  t.cell_border = Border{BorderStyle::kSingle, 1};
  t.cell_padding_h = 2;
  return t;
}

// The body of `doc` laid out as PageLayout lays it out, with the rules of
// plain grids left to the caller (`ruled`) or drawn by Qt (null).
std::unique_ptr<QTextDocument> LayBodyOut(const Document& doc, std::vector<PageTable>* ruled) {
  const PageLayout pages(doc);
  auto body = std::make_unique<QTextDocument>();
  body->setDocumentMargin(0);
  body->setUseDesignMetrics(true);
  body->documentLayout()->setPaintDevice(FineLayoutDevice());
  body->rootFrame()->setFrameFormat(pages.body().rootFrame()->frameFormat());
  body->setPageSize(pages.body().pageSize());
  FillTextDocument(*body, doc.styles, doc.body, kFineLayoutScale, ruled);
  return body;
}

// Grids whose rules pages draw themselves: the tables go in without
// borders, and every paragraph must still sit where Qt's collapsed borders
// put it, or rows and pages would break elsewhere.
std::vector<std::pair<const char*, Document>> RuledGrids() {
  std::vector<std::pair<const char*, Document>> out;
  auto with = [](Table t) {
    Document doc;
    doc.body.blocks = {Para("antes"), t, Para("depois")};
    return doc;
  };
  out.emplace_back("thin grid", with(GridTable(6, {PreferredWidth::Pixels(80), PreferredWidth::Pixels(200)})));
  {
    Table t = GridTable(5, {PreferredWidth::Pixels(60), PreferredWidth::Pixels(90), PreferredWidth::Pixels(70)});
    const Border thick{BorderStyle::kThick, 3, Color{200, 0, 0}};
    t.rows[2].cells[1].borders = CellBorders{thick, thick, thick, thick};
    t.rows[0].cells[0].borders = CellBorders{thick, thick, thick, thick};  // an outer edge too
    t.rows[4].cells[2].borders = CellBorders{Border{}, Border{BorderStyle::kSingle, 2}, Border{}, Border{}};
    out.emplace_back("thick and missing edges", with(t));
  }
  {
    Table t = GridTable(5, {PreferredWidth::Pixels(60), PreferredWidth::Pixels(90), PreferredWidth::Pixels(70)});
    t.rows[1].cells[0].h_merge = CellMerge::kFirst;
    t.rows[1].cells[1].h_merge = CellMerge::kContinue;
    t.rows[2].cells[2].v_merge = CellMerge::kFirst;
    t.rows[3].cells[2].v_merge = CellMerge::kContinue;
    t.rows[3].cells[2].content.blocks.clear();
    t.rows[4].cells[1].content.blocks = {Para("duas"), Para("linhas")};
    t.rows[0].cells.pop_back();  // a short row: its last cell fills the grid
    out.emplace_back("merged cells", with(t));
  }
  {
    Table t = GridTable(4, {PreferredWidth::Percent(30), PreferredWidth::Percent(70)});
    t.width = PreferredWidth::Percent(100);
    t.cell_padding_v = 3;
    t.cell_spacing_h = 2;
    t.rows[1].cells[1].padding = Padding{5, 1, 0, 7};
    t.rows[2].cells[0].valign = VerticalAlignment::kBottom;
    t.rows[2].cells[1].content.blocks = {Para("alta"), Para("célula"), Para("aqui")};
    out.emplace_back("percent widths, paddings, spacing", with(t));
  }
  return out;
}

TEST(PageLayout, RuledGridsKeepTheLayoutOfQtsBorders) {
  for (auto& [name, doc] : RuledGrids()) {
    SCOPED_TRACE(name);
    std::vector<PageTable> ruled;
    const auto ours = LayBodyOut(doc, &ruled);
    const auto qts = LayBodyOut(doc, nullptr);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_FALSE(ruled[0].table->format().borderCollapse());
    ASSERT_EQ(ours->blockCount(), qts->blockCount());
    QTextBlock a = ours->begin(), b = qts->begin();
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
      const QRectF ra = ours->documentLayout()->blockBoundingRect(a);
      const QRectF rb = qts->documentLayout()->blockBoundingRect(b);
      EXPECT_NEAR(ra.left(), rb.left(), 1.0 / 64) << a.text().toStdString();
      EXPECT_NEAR(ra.top(), rb.top(), 1.0 / 64) << a.text().toStdString();
      EXPECT_NEAR(ra.width(), rb.width(), 1.0 / 64) << a.text().toStdString();
    }
  }
}

// Middle lines of the bands of `image` whose pixels are dark along at
// least 90% of `span` (rows when `horizontal`, else columns).
std::vector<double> RuleLines(const QImage& image, const QRect& span, bool horizontal) {
  std::vector<double> lines;
  const int from = horizontal ? span.top() : span.left(), to = horizontal ? span.bottom() : span.right();
  int band = -1;
  for (int i = from; i <= to + 1; ++i) {
    int dark = 0, total = 0;
    if (i <= to) {
      const int lo = horizontal ? span.left() : span.top(), hi = horizontal ? span.right() : span.bottom();
      for (int j = lo; j <= hi; ++j, ++total)
        if (qGray(horizontal ? image.pixel(j, i) : image.pixel(i, j)) < 160) ++dark;
    }
    const bool rule = total > 0 && dark * 10 >= total * 9;
    if (rule && band < 0) band = i;
    if (!rule && band >= 0) {
      lines.push_back((band + i - 1) / 2.0);
      band = -1;
    }
  }
  return lines;
}

TEST(PageLayout, RulesAreDrawnWhereQtDrewThem) {
  // Ours against Qt's own drawing of the same grid with collapsed borders.
  for (auto& [name, doc] : RuledGrids()) {
    SCOPED_TRACE(name);
    const PageLayout layout(doc);
    const double dpi = 2 * kLayoutDpi, s = dpi / kLayoutDpi;
    const QImage ours = RenderPageImage(layout, 0, dpi);
    QImage qts(ours.size(), QImage::Format_RGB32);
    qts.fill(Qt::white);
    const auto body = LayBodyOut(doc, nullptr);
    {
      QPainter painter(&qts);
      painter.scale(s, s);
      painter.translate(layout.body_rect().topLeft());
      painter.scale(1 / kFineLayoutScale, 1 / kFineLayoutScale);
      painter.translate(0, -layout.body_top());
      body->documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
    }
    const QTextTable* table = FirstTable(*body);
    ASSERT_NE(table, nullptr);
    const QRectF box = TableBox(layout, table);  // starts at the first cell's text
    const QPointF origin = layout.body_rect().topLeft();
    // Across the middle of the table, away from the outer corners.
    const QRect rows_span(static_cast<int>((origin.x() + 3) * s), static_cast<int>((origin.y() + box.top() - 8) * s),
                          static_cast<int>(8 * s), static_cast<int>((box.height() + 12) * s));
    const QRect cols_span(static_cast<int>((origin.x() - 2) * s), static_cast<int>((origin.y() + box.top() + 2) * s),
                          static_cast<int>((box.width() + 8) * s), static_cast<int>(3 * s));
    for (const auto& [span, horizontal] : {std::pair{rows_span, true}, std::pair{cols_span, false}}) {
      const std::vector<double> want = RuleLines(qts, span, horizontal);
      const std::vector<double> got = RuleLines(ours, span, horizontal);
      ASSERT_FALSE(want.empty());
      ASSERT_EQ(got.size(), want.size()) << (horizontal ? "horizontal" : "vertical");
      for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.5) << i;
    }
  }
}

TEST(PageLayout, RowsCutByAPageKeepTheirSidesOnBothPages) {
  // A row longer than a page: its sides run to the first page's end and on
  // from the next page's top; neither page draws a rule across the cut.
  Table t = GridTable(3, {PreferredWidth::Pixels(100), PreferredWidth::Pixels(300)});
  std::string text;
  for (int i = 0; i < 900; ++i) text += "palavra ";
  t.rows[1].cells[1].content.blocks = {Para(text)};
  t.rows[1].cells[0].content.blocks.clear();
  Document doc;
  doc.body.blocks = {Para("antes"), t, Para("depois")};
  const PageLayout layout(doc);
  ASSERT_GE(layout.page_count(), 2);
  const QRectF body = layout.body_rect();
  for (const int page : {0, 1}) {
    SCOPED_TRACE(page);
    const QImage image = RenderPageImage(layout, page, kLayoutDpi);
    // Near the cut: the page's end, or the next page's top.
    const int y = page == 0 ? static_cast<int>(body.bottom()) - 2 : static_cast<int>(body.top()) + 1;
    // The three upright rules are there, and nothing runs across between
    // them (the first column is empty there).
    std::vector<int> rules;
    for (int x = static_cast<int>(body.left()) - 3; x < static_cast<int>(body.right()); ++x) {
      const bool dark = qGray(image.pixel(x, y)) < 160;
      if (dark && (rules.empty() || rules.back() < x - 1)) rules.push_back(x);
      if (dark) rules.back() = x;
    }
    ASSERT_EQ(rules.size(), 3u);
    const QRect across(rules[0] + 3, y - 1, rules[1] - rules[0] - 6, 3);
    EXPECT_EQ(test::CountPixels(image, across, qRgb(255, 255, 255)), across.width() * across.height());
  }
  // The last page closes the long row and the one after it.
  const QImage last = RenderPageImage(layout, layout.page_count() - 1, kLayoutDpi);
  const QRect column(static_cast<int>(body.left()) + 20, static_cast<int>(body.top()), 40,
                     static_cast<int>(body.height()));
  EXPECT_EQ(RuleLines(last, column, true).size(), 2u);
}

// The words of a PDF that are markers ("w<n>x<m>", "c<n>a"...), in the
// order pdftotext reads them.
std::vector<std::string> MarkerWords(const test::PdfText& text) {
  std::vector<std::string> words;
  for (const std::string& page : text.pages) {
    std::istringstream in(page);
    std::string word;
    while (in >> word)
      if (word.size() > 1 && (word[0] == 'w' || word[0] == 'c') && std::isdigit(static_cast<unsigned char>(word[1])))
        words.push_back(word);
  }
  return words;
}

TEST(PageLayout, EveryLineIsOnOnePageOnly) {
  // Paragraphs of several lines cut by page ends, then tables whose rows
  // run over pages: one long table stacked from short ones, and one with a
  // frame that stays a single table.
  Document doc;
  doc.header.blocks = {Para("Cabeçalho")};
  std::vector<std::string> expected;
  for (int n = 0; n < 60; ++n) {
    std::string text;
    for (int m = 0; m < 40; ++m) {
      const std::string word = "w" + std::to_string(n) + "x" + std::to_string(m);
      text += (m ? " " : "") + word;
      expected.push_back(word);
    }
    doc.body.blocks.push_back(Para(text));
  }
  for (const bool framed : {false, true}) {
    Table t = TwoColumnTable(PreferredWidth::Pixels(100), PreferredWidth::Pixels(100), 150);
    if (framed) t.border = Border{BorderStyle::kSingle, 1};
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const std::string tag = "c" + std::to_string(framed) + "r" + std::to_string(r);
      t.rows[r].cells[0].content.blocks = {Para(tag + "a")};
      t.rows[r].cells[1].content.blocks = {Para(tag + "b")};
      expected.push_back(tag + "a");
      expected.push_back(tag + "b");
    }
    doc.body.blocks.push_back(t);
  }
  doc.body.blocks.push_back(Para("fim"));
  const PageLayout layout(doc);
  ASSERT_GE(layout.page_count(), 8);

  const test::PdfText text = ExportedText(layout);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(static_cast<int>(text.pages.size()), layout.page_count());
  const std::vector<std::string> words = MarkerWords(text);
  ASSERT_EQ(words.size(), expected.size());
  EXPECT_EQ(words, expected);
  // The header stays alone in the top margin: nothing of the previous page
  // is drawn over it.
  for (const std::string& page : text.pages) {
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line) && line.find_first_not_of(' ') == std::string::npos) {
    }
    const size_t from = line.find_first_not_of(' ');
    EXPECT_EQ(from == std::string::npos ? "" : line.substr(from), "Cabeçalho");
  }
}

TEST(PageLayout, SpaceAfterAParagraphAtAPageFootDiesThere) {
  // Paragraphs of one to four lines, 6 pt apart: some end near a page's
  // foot with their space running past it, so the next one moves whole to
  // the next page. Every page still starts its first line at the top of its
  // text area, and every line is drawn.
  Document doc;
  doc.styles.para_styles[0].space_after = 120;
  doc.body.blocks.clear();
  std::vector<std::string> expected;
  for (int i = 0; i < 160; ++i) {
    std::string text;
    for (int w = 0; w < 1 + (i * 7) % 40; ++w) {
      expected.push_back("w" + std::to_string(i) + "x" + std::to_string(w));
      text += expected.back() + " ";
    }
    doc.body.blocks.push_back(Para(text));
  }
  const PageLayout layout(doc);
  ASSERT_GE(layout.page_count(), 5);
  const QTextDocument& body = layout.body();
  const double pitch = body.pageSize().height();
  std::vector<double> first_line_offset;
  for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
    const double top = body.documentLayout()->blockBoundingRect(b).top();
    for (int i = 0; i < b.layout()->lineCount(); ++i) {
      const double y = top + b.layout()->lineAt(i).y();
      const auto page = static_cast<size_t>(y / pitch);
      if (first_line_offset.size() <= page) first_line_offset.resize(page + 1, -1);
      if (first_line_offset[page] < 0) first_line_offset[page] = y - page * pitch;
    }
  }
  ASSERT_EQ(first_line_offset.size(), static_cast<size_t>(layout.page_count()));
  for (size_t page = 1; page < first_line_offset.size(); ++page) {
    SCOPED_TRACE(page);
    EXPECT_NEAR(first_line_offset[page], first_line_offset[0], 1.0 / 64);
  }

  const test::PdfText text = ExportedText(layout);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_EQ(MarkerWords(text), expected);
}

TEST(PageLayout, CellLinesCutByAPageAreDrawnOnce) {
  // Cells whose paragraphs wrap over several lines, so that page ends cut
  // rows in the middle of a paragraph: a long table stacked from short
  // ones, one with a frame, and cells of two paragraphs.
  struct Case {
    const char* name;
    bool framed;
    int paragraphs;
  } cases[] = {{"stacked", false, 1}, {"framed", true, 1}, {"two paragraphs", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    std::vector<std::string> expected;
    Table t = TwoColumnTable(PreferredWidth::Pixels(60), PreferredWidth::Pixels(160), 70);
    if (c.framed) t.border = Border{BorderStyle::kSingle, 1};
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const std::string tag = "c" + std::to_string(r) + "a";
      t.rows[r].cells[0].content.blocks = {Para(tag)};
      expected.push_back(tag);
      t.rows[r].cells[1].content.blocks.clear();
      for (int p = 0; p < c.paragraphs; ++p) {
        std::string text;
        for (int m = 0; m < 24 / c.paragraphs; ++m) {
          const std::string word = "w" + std::to_string(r) + "x" + std::to_string(p) + "y" + std::to_string(m);
          text += (m ? " " : "") + word;
          expected.push_back(word);
        }
        t.rows[r].cells[1].content.blocks.push_back(Para(text));
      }
    }
    doc.body.blocks = {Para("início"), t, Para("fim")};
    const PageLayout layout(doc);
    ASSERT_GE(layout.page_count(), 4);

    const test::PdfText text = ExportedText(layout);
    if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(MarkerWords(text), expected);
  }
}

TEST(PageLayout, NestedTablesAndTablesAtStoryEnds) {
  Table inner = TwoColumnTable(PreferredWidth::Percent(50), PreferredWidth::Percent(50));
  inner.rows[0].cells[0].content.blocks = {Para("aninhada")};
  Table outer = TwoColumnTable(PreferredWidth::Percent(30), PreferredWidth::Percent(70));
  outer.rows[0].cells[1].content.blocks = {inner};
  Document doc;
  doc.body.blocks = {outer};
  doc.footer.blocks = {TwoColumnTable(PreferredWidth::Auto(), PreferredWidth::Auto())};
  const PageLayout layout(doc);
  EXPECT_EQ(layout.page_count(), 1);
  EXPECT_NE(layout.body().toPlainText().indexOf("aninhada"), -1);
  // The footer table ends at the footer distance: the empty block Qt keeps
  // after it takes no room.
  const QTextTable* footer_table = FirstTable(layout.footer());
  ASSERT_NE(footer_table, nullptr);
  const QRectF box = layout.footer().documentLayout()->frameBoundingRect(const_cast<QTextTable*>(footer_table));
  EXPECT_NEAR(box.bottom(), layout.footer_rect().height(), 1);
}

TEST(PageLayout, PicturesAreDrawnFromTheirData) {
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  auto encode = [&](const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, format);
    return bytes.toStdString();
  };
  struct Case {
    const char* name;
    PictureFormat format;
    std::string data;
  } cases[] = {
      {"png", PictureFormat::kPng, encode("PNG")},
      {"jpeg", PictureFormat::kJpeg, encode("JPG")},
      {"dib", PictureFormat::kBmp, encode("BMP").substr(14)},  // RTF keeps the DIB only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture pic;
    pic.format = c.format;
    pic.data = c.data;
    pic.pixel_width = 20;
    pic.pixel_height = 10;
    pic.width_twips = 40 * 15;  // shown at twice its size
    pic.height_twips = 20 * 15;
    Paragraph p;
    p.runs = {Run::Image(pic)};
    Document doc;
    doc.body.blocks = {p};
    const PageLayout layout(doc);
    const QImage image = RenderPageImage(layout, 0, kLayoutDpi);
    const QRect area = layout.body_rect().toRect().adjusted(0, 0, 0, -layout.body_rect().toRect().height() + 40);
    int reddish = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb px = image.pixel(x, y);
        if (qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) < 60) ++reddish;
      }
    EXPECT_NEAR(reddish, 40 * 20, 80);
  }
}

// A coloured page is that colour all over: the margins, the band of the
// page number and the empty text area, on every page, in the page images
// (thumbnails) and in the PDF; a page without one stays white.
TEST(PageLayout, PageColourFillsTheWholeSheet) {
  PageNumbering numbering;
  numbering.numero_pagina = "1";
  const Color cream{255, 242, 204};
  for (const std::optional<Color>& colour : {std::optional<Color>(cream), std::optional<Color>()}) {
    Document doc = PagedDocument(2);
    doc.page_color = colour;
    const PageLayout layout(doc);
    ASSERT_EQ(layout.page_count(), 2);
    const QRgb expected = colour ? qRgb(colour->r, colour->g, colour->b) : qRgb(255, 255, 255);
    const QSizeF page = layout.page_size();
    const QRectF body = layout.body_rect();
    const PageSetup& pg = doc.page;
    // Places in layout pixels: left margin, top margin, the number's band
    // (away from the number), and the text area below the two lines.
    const std::pair<const char*, QPointF> spots[] = {
        {"left margin", {MmToPx(pg.margin_left_mm) / 2, page.height() / 2}},
        {"top margin", {page.width() / 2, MmToPx(pg.margin_top_mm) / 3}},
        {"number band", {page.width() * 0.1, page.height() - MmToPx(pg.margin_bottom_mm) / 3}},
        {"text area", {body.center().x(), body.bottom() - 20}},
    };
    auto check = [&](const QImage& image, double dpi, const std::string& what) {
      ASSERT_FALSE(image.isNull()) << what;
      for (const auto& [name, at] : spots) {
        const QPoint px = (at * dpi / kLayoutDpi).toPoint();
        const QRgb got = image.pixel(px);
        EXPECT_NEAR(qRed(got), qRed(expected), 2) << what << ", " << name;
        EXPECT_NEAR(qGreen(got), qGreen(expected), 2) << what << ", " << name;
        EXPECT_NEAR(qBlue(got), qBlue(expected), 2) << what << ", " << name;
      }
    };
    for (int i = 0; i < 2; ++i) {
      check(RenderPageImage(layout, i, 30, numbering), 30, "image of page " + std::to_string(i + 1));
    }

    tav::test::TempDir dir;
    const std::string pdf = (dir / "cor.pdf").string();
    PdfOptions options;
    options.numbering = numbering;
    ASSERT_TRUE(ExportPdf(layout, pdf, options).ok());
    for (int i = 1; i <= 2; ++i) {
      const QImage image = test::PdfPageImage(pdf, i, 30);
      if (image.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
      check(image, 30, "PDF page " + std::to_string(i));
    }
  }
}

TEST(PdfExport, UnwritablePathIsAnError) {
  const PageLayout layout(PagedDocument(1));
  const Status s = ExportPdf(layout, "/nonexistent-folder/x.pdf");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("/nonexistent-folder/x.pdf"), std::string::npos);
}

}  // namespace
}  // namespace tav::render
