// Where our own pages break: the paragraph and table rules word processors
// apply, long documents, long words and relayout after edits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include "formats/rtf/rtf_reader.h"
#include "render/export.h"
#include "render/page_layout.h"
#include "render/paged_layout.h"
#include "render/story_converter.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

using test::Para;

// The page of the line that holds the first `marker` of the body.
int PageOfText(const PageLayout& layout, const std::string& marker) {
  // Pages are stacked one under the next in the body document, each one pageSize().height() tall,
  // so a page index is a y coordinate divided by that pitch.
  const QTextDocument& body = layout.body();
  const int position = body.toPlainText().indexOf(QString::fromStdString(marker));
  EXPECT_GE(position, 0) << marker;
  const QTextBlock block = body.findBlock(position);
  double top = body.documentLayout()->blockBoundingRect(block).top();
  // The line is looked up by the marker's offset inside its block; blockBoundingRect gives the
  // block's top and line.y() is relative to that top.
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  if (line.isValid()) top += line.y();
  // The 1/128 nudge counts a line that starts at a page's top but comes out a hair above it from
  // rounding on that page: with a pitch of 1000, a top of 999.995 gives floor(1000.003 / 1000) =
  // 1.
  return static_cast<int>(std::floor((top + 1.0 / 128) / body.pageSize().height()));
}

// How far below its page's text top the line holding `marker` starts
// (layout pixels).
double OffsetOnPage(const PageLayout& layout, const std::string& marker) {
  const QTextDocument& body = layout.body();
  const int position = body.toPlainText().indexOf(QString::fromStdString(marker));
  const QTextBlock block = body.findBlock(position);
  double top = body.documentLayout()->blockBoundingRect(block).top();
  top += block.layout()->lineForTextPosition(position - block.position()).y();
  const double pitch = body.pageSize().height();
  // Subtracts the top of the line's page and then body_top, the text area's start inside the page,
  // and divides by device_scale to turn device units into layout pixels.
  return (top - std::floor((top + 1.0 / 128) / pitch) * pitch - layout.body_top()) / layout.device_scale();
}

// A paragraph of `lines` short lines "<tag>l<i>w0 <tag>l<i>w1", cut by
// line breaks.
Paragraph Lines(const std::string& tag, int lines) {
  Paragraph p;
  for (int l = 0; l < lines; ++l) {
    // Line breaks rather than separate paragraphs keep every line in one block, so widow and keep
    // rules see a single paragraph; Lines("corpo", 3) gives the markers "corpol0w0" to
    // "corpol2w0".
    if (l > 0) p.runs.push_back(Run::LineBreak());
    const std::string line = tag + "l" + std::to_string(l);
    p.runs.push_back(Run::Text(line + "w0 " + line + "w1"));
  }
  return p;
}

// One-line paragraphs "f0".."f<n-1>".
std::vector<Block> Filler(int n) {
  std::vector<Block> out;
  for (int i = 0; i < n; ++i) out.push_back(Para("f" + std::to_string(i)));
  return out;
}

// How many one-line filler paragraphs the first page holds.
int LinesPerPage() {
  Document doc;
  doc.body.blocks = Filler(200);
  const PageLayout layout(doc, Pagination::kOwn);
  int n = 0;
  while (PageOfText(layout, "f" + std::to_string(n) + "\n") == 0) ++n;
  return n;
}

TEST(Pagination, ParagraphRules) {
  const int per_page = LinesPerPage();
  ASSERT_GT(per_page, 10);
  struct Case {
    const char* name;
    std::function<Document()> make;
    std::function<void(const PageLayout&)> check;
  };
  // Appends the style and returns its index, which paragraphs then refer to.
  auto with_style = [](Document& doc, const ParaStyle& style) {
    doc.styles.para_styles.push_back(style);
    return static_cast<int>(doc.styles.para_styles.size()) - 1;
  };
  const Case cases[] = {
      {"a heading that keeps with the next paragraph is not left alone at a page's foot",
       [&] {
         Document doc;
         // One line is left free on page 0; the heading alone would fit there, so only
         // keep_with_next can move it to page 1 with the body.
         doc.body.blocks = Filler(per_page - 1);
         ParaStyle heading;
         heading.keep_with_next = true;
         const int style = with_style(doc, heading);
         doc.body.blocks.push_back(Para("TITULO", 0, style));
         doc.body.blocks.push_back(Lines("corpo", 3));
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "TITULO"), 1);
         EXPECT_EQ(PageOfText(layout, "corpol0w0"), 1);
       }},
      {"a chain of headings moves together",
       [&] {
         Document doc;
         // Two free lines would hold both headings, but the chain must go along with the body; f0
         // staying on page 0 shows the move stays local.
         doc.body.blocks = Filler(per_page - 2);
         ParaStyle heading;
         heading.keep_with_next = true;
         const int style = with_style(doc, heading);
         doc.body.blocks.push_back(Para("CAPITULO", 0, style));
         doc.body.blocks.push_back(Para("SECAO", 0, style));
         doc.body.blocks.push_back(Lines("corpo", 3));
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "CAPITULO"), 1);
         EXPECT_EQ(PageOfText(layout, "SECAO"), 1);
         EXPECT_EQ(PageOfText(layout, "f0\n"), 0);
       }},
      {"a first line alone at a page's foot goes on with its paragraph",
       [&] {
         Document doc;
         // One free line would take only the four-line paragraph's first line, so widow control
         // carries that line over.
         doc.body.blocks = Filler(per_page - 1);
         doc.body.blocks.push_back(Lines("orfa", 4));
         doc.body.blocks.back().paragraph().style = with_style(doc, ParaStyle{.widow_control = true});
         return doc;
       },
       [](const PageLayout& layout) { EXPECT_EQ(PageOfText(layout, "orfal0w0"), 1); }},
      {"a last line alone at a page's top takes the line before along",
       [&] {
         Document doc;
         // Four free lines for a five-line paragraph would leave l4 alone on page 1, so l3 joins
         // it and l0–l2 stay behind.
         doc.body.blocks = Filler(per_page - 4);
         doc.body.blocks.push_back(Lines("viuva", 5));
         doc.body.blocks.back().paragraph().style = with_style(doc, ParaStyle{.widow_control = true});
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "viuval2w0"), 0);
         EXPECT_EQ(PageOfText(layout, "viuval3w0"), 1);
         EXPECT_EQ(PageOfText(layout, "viuval4w0"), 1);
       }},
      {"a three-line paragraph that would leave one line on either page moves whole",
       [&] {
         Document doc;
         // With two free lines for three lines, any split leaves one line alone on one of the
         // pages, so the paragraph moves whole.
         doc.body.blocks = Filler(per_page - 2);
         doc.body.blocks.push_back(Lines("tres", 3));
         doc.body.blocks.back().paragraph().style = with_style(doc, ParaStyle{.widow_control = true});
         return doc;
       },
       [](const PageLayout& layout) { EXPECT_EQ(PageOfText(layout, "tresl0w0"), 1); }},
      {"without widow control the lines fill the page",
       [&] {
         Document doc;
         // The same layout without widow control splits two and one: l0 and l1 on page 0, l2 on
         // page 1.
         doc.body.blocks = Filler(per_page - 2);
         doc.body.blocks.push_back(Lines("livre", 3));
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "livrel1w0"), 0);
         EXPECT_EQ(PageOfText(layout, "livrel2w0"), 1);
       }},
      {"a paragraph kept together moves whole",
       [&] {
         Document doc;
         // Three free lines, six kept-together lines: all six start page 1.
         doc.body.blocks = Filler(per_page - 3);
         doc.body.blocks.push_back(Lines("junto", 6));
         doc.body.blocks.back().paragraph().style = with_style(doc, ParaStyle{.keep_together = true});
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "juntol0w0"), 1);
         EXPECT_EQ(PageOfText(layout, "juntol5w0"), 1);
       }},
      {"page break before starts a page, keeping the space before",
       [&] {
         Document doc;
         doc.body.blocks = Filler(3);
         ParaStyle style;
         style.page_break_before = true;
         // An offset of 32 layout pixels means 480 here is 24 pt, which is 32 px at 96 dpi; a
         // forced break keeps this space.
         style.space_before = 480;
         doc.body.blocks.push_back(Para("QUEBRA", 0, with_style(doc, style)));
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "QUEBRA"), 1);
         EXPECT_NEAR(OffsetOnPage(layout, "QUEBRA"), 32, 0.1);
       }},
      {"space before is dropped at the top of a page the text flowed onto",
       [&] {
         Document doc;
         // The filler fills page 0 exactly, so ESPACO flows onto page 1, where its space before is
         // dropped and it sits at offset 0.
         doc.body.blocks = Filler(per_page);
         ParaStyle style;
         style.space_before = 480;
         doc.body.blocks.push_back(Para("ESPACO", 0, with_style(doc, style)));
         return doc;
       },
       [](const PageLayout& layout) {
         EXPECT_EQ(PageOfText(layout, "ESPACO"), 1);
         EXPECT_NEAR(OffsetOnPage(layout, "ESPACO"), 0, 0.1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageLayout layout(c.make(), Pagination::kOwn);
    c.check(layout);
  }
}

// A two-column table of `rows` rows, each cell ruled, as RTF; `row` goes
// after each \trowd (row properties), `first` only after the first one.
std::string RuledTableRtf(int rows, const std::string& row, const std::string& first = "",
                          const std::function<std::string(int)>& text = {}) {
  // A4 (11906 × 16838 twips) with one-inch (1440 twip) margins, leaving 13958 twips, about 698 pt,
  // of text height.
  std::string out =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
      "\\margl1440\\margr1440\\margt1440\\margb1440 ";
  // All four cell edges are single rules 10 twips wide, half a point.
  const std::string ruled = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                            "\\clbrdrr\\brdrs\\brdrw10";
  for (int r = 0; r < rows; ++r) {
    // `first` goes only into row 0 so that \trhdr can mark just that row as a heading; the cells
    // end at 4500 and 9000 twips.
    out += "\\trowd\\trgaph108" + (r == 0 ? first : std::string()) + row + ruled + "\\cellx4500" + ruled +
           "\\cellx9000\n";
    const std::string body = text ? text(r) : "linha " + std::to_string(r) + " b";
    // Every row's first cell reads "linha R a", the marker the tests locate rows by.
    out += "\\pard\\intbl\\f0\\fs20 linha " + std::to_string(r) + " a\\cell " + body + "\\cell\\row\n";
  }
  return out + "\\pard\\par}";
}

Document FromRtf(const std::string& rtf) {
  Result<Document> doc = ReadRtf(rtf);
  // A parse failure is recorded and an empty document returned, so the test goes on and reports
  // the failure rather than crashing.
  EXPECT_TRUE(doc.ok());
  return doc.ok() ? std::move(*doc) : Document{};
}

TEST(Pagination, RowHeights) {
  // 1,000 rows of at least 21 pt on A4 with inch margins: LibreOffice puts
  // 33 on a page, 31 pages.
  {
    // \trrh420 asks for at least 420 twips (21 pt) per row; 33 rows to a page gives ceil(1000 /
    // 33) = 31 pages, rows 0–32 on page 0.
    const PageLayout layout(FromRtf(RuledTableRtf(1000, "\\trrh420")), Pagination::kOwn);
    EXPECT_EQ(layout.page_count(), 31);
    EXPECT_EQ(PageOfText(layout, "linha 32 a"), 0);
    EXPECT_EQ(PageOfText(layout, "linha 33 a"), 1);
  }
  // Rows of exactly half an inch hold no more than their height, however
  // much text they have: 698 pt of text area take 19 such rows.
  {
    auto tall = [](int r) {
      std::string text;
      for (int i = 0; i < 5; ++i) text += "linha " + std::to_string(r) + " parte " + std::to_string(i) + "\\line ";
      return text;
    };
    // A negative \trrh fixes the height at 720 twips (36 pt); 698 / 36 holds 19 rows, so rows 0–18
    // go on page 0 and 100 rows take ceil(100 / 19) = 6 pages.
    const PageLayout layout(FromRtf(RuledTableRtf(100, "\\trrh-720", "", tall)), Pagination::kOwn);
    EXPECT_EQ(layout.page_count(), 6);
    EXPECT_EQ(PageOfText(layout, "linha 18 a"), 0);
    EXPECT_EQ(PageOfText(layout, "linha 19 a"), 1);
  }
}

TEST(Pagination, RowsSplitAtALineAndHeadingRowsRepeat) {
  // A row of 30 lines under 20 short ones goes on at a line boundary on the
  // next page. LibreOffice cuts it after line 22; with the rules at their
  // true half point, line 23 fits here with 1.6 pt to spare, which
  // LibreOffice keeps free (why is not known yet).
  auto long_cell = [](int r) {
    // Only row 20 is long; every other row keeps one line per cell.
    if (r != 20) return "linha " + std::to_string(r) + " b";
    std::string text;
    for (int i = 0; i < 30; ++i) text += "longa " + std::to_string(i) + "\\line ";
    return text;
  };
  {
    const PageLayout layout(FromRtf(RuledTableRtf(40, "\\trrh420", "", long_cell)), Pagination::kOwn);
    EXPECT_EQ(layout.page_count(), 2);
    EXPECT_EQ(PageOfText(layout, "linha 20 a"), 0);
    // Row 20 starts on page 0 and is cut between "longa 23" and "longa 24".
    EXPECT_EQ(PageOfText(layout, "longa 23"), 0);
    EXPECT_EQ(PageOfText(layout, "longa 24"), 1);
  }
  // With \trkeep it may not break: it starts the next page.
  {
    // \trkeep on every row stops row 20 from splitting, so it moves whole and row 19 ends page 0.
    const PageLayout layout(FromRtf(RuledTableRtf(40, "\\trrh420\\trkeep", "", long_cell)), Pagination::kOwn);
    EXPECT_EQ(PageOfText(layout, "linha 19 a"), 0);
    EXPECT_EQ(PageOfText(layout, "linha 20 a"), 1);
    EXPECT_EQ(PageOfText(layout, "longa 0"), 1);
  }
  // The heading row heads each page the table runs onto.
  const PageLayout layout(FromRtf(RuledTableRtf(151, "", "\\trhdr")), Pagination::kOwn);
  ASSERT_GE(layout.page_count(), 3);
  tav::test::TempDir dir;
  const std::string pdf = (dir / "rows.pdf").string();
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  const test::PdfText text = test::ReadPdfText(pdf);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(static_cast<int>(text.pages.size()), layout.page_count());
  for (size_t p = 0; p < text.pages.size(); ++p) {
    SCOPED_TRACE(p);
    const std::string& page = text.pages[p];
    const size_t heading = page.find("linha 0 a");
    ASSERT_NE(heading, std::string::npos);
    // The heading's text appears once per page: repeated, but never doubled.
    EXPECT_EQ(page.find("linha 0 a", heading + 1), std::string::npos);
    // Above the page's own rows.
    const size_t first_row = page.find("linha ", heading + 1);
    ASSERT_NE(first_row, std::string::npos);
    EXPECT_LT(heading, first_row);
  }
}

TEST(Pagination, TwentyThousandPages) {
  const Document doc = test::PagedDocument(20000);
  const PageLayout layout(doc, Pagination::kOwn);
  // Every page of PagedDocument comes out as one page of the layout, so page N's sentence lies on
  // index N − 1.
  ASSERT_EQ(layout.page_count(), 20000);
  EXPECT_EQ(PageOfText(layout, "Página 20000 do corpo"), 19999);
  tav::test::TempDir dir;
  const std::string pdf = (dir / "long.pdf").string();
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  // Only page 20000 is extracted; its text is the single entry pages.front().
  const test::PdfText text = test::ReadPdfPage(pdf, 20000);
  if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
  const std::string& last = text.pages.front();
  EXPECT_NE(last.find("Página 20000 do corpo"), std::string::npos) << last;
  EXPECT_NE(last.find("Texto corrido da página."), std::string::npos) << last;
}

TEST(Pagination, AWordLongerThanAPageKeepsAllItsText) {
  // A 1 MiB word without a space, so the line breaker must cut inside it; every 997th character is
  // a 'y'.
  std::string word(1 << 20, 'x');
  for (size_t i = 0; i < word.size(); i += 997) word[i] = 'y';
  Document doc;
  doc.body.blocks = {Para("antes"), Para(word), Para("depois")};
  const PageLayout layout(doc, Pagination::kOwn);
  // The second block is the long word's paragraph.
  const QTextBlock block = layout.body().firstBlock().next();
  const QTextLayout* lines = block.layout();
  ASSERT_GT(lines->lineCount(), 1000);
  int length = 0;
  for (int i = 0; i < lines->lineCount(); ++i) {
    const QTextLine line = lines->lineAt(i);
    // Each line must start where the one before ended, and the lengths must add up to the word's
    // size, so no character is lost or repeated across the more than 1000 lines.
    EXPECT_EQ(line.textStart(), length);
    length += line.textLength();
  }
  EXPECT_EQ(length, static_cast<int>(word.size()));
  EXPECT_GT(layout.page_count(), 10);
  // The paragraph after the word still comes out, on the last page.
  EXPECT_EQ(PageOfText(layout, "depois"), layout.page_count() - 1);
}

// Where every line of `doc` lies: block by block, line by line.
std::vector<std::vector<double>> LineTops(const QTextDocument& doc) {
  std::vector<std::vector<double>> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QRectF box = doc.documentLayout()->blockBoundingRect(b);
    std::vector<double> tops;
    // Tops are absolute, the block's top plus the line's offset, so equal results mean every line
    // sits at the same place in both documents.
    for (int i = 0; i < b.layout()->lineCount(); ++i) tops.push_back(box.top() + b.layout()->lineAt(i).y());
    out.push_back(std::move(tops));
  }
  return out;
}

TEST(Pagination, EditsGiveThePagesOfAFreshLayout) {
  Document model;
  // Sixty filler paragraphs, a table whose right-hand cells have one to three lines, and forty
  // more fillers: edits land both in the body and in cells.
  model.body.blocks = Filler(60);
  Table t;
  for (int r = 0; r < 30; ++r) {
    Row row;
    row.cells.resize(2);
    row.cells[0].content.blocks = {Para("celula " + std::to_string(r))};
    row.cells[1].content.blocks = {Lines("c" + std::to_string(r), r % 3 + 1)};
    t.rows.push_back(row);
  }
  model.body.blocks.push_back(t);
  for (Block& b : Filler(40)) model.body.blocks.push_back(b);
  const PageLayout reference(model, Pagination::kOwn);
  // The width and height are scaled to device units, followed by body_top and the page pitch, the
  // order PageGeometry takes.
  const PageGeometry geometry{reference.body_rect().width() * reference.device_scale(),
                              reference.body_rect().height() * reference.device_scale(), reference.body_top(),
                              reference.body().pageSize().height()};
  auto laid_out = [&](QTextDocument& doc) {
    // setDocumentLayout gives the document ownership of the layout, so the raw new is freed along
    // with its document.
    auto* layout = new PagedLayout(&doc, geometry);
    layout->setPaintDevice(FineLayoutDevice());
    doc.setDocumentLayout(layout);
    return layout;
  };
  QTextDocument doc;
  doc.setDocumentMargin(0);
  doc.setUseDesignMetrics(true);
  PagedLayout* layout = laid_out(doc);
  // The layout is installed first, so filling the document is already laid out by PagedLayout.
  FillTextDocument(doc, model.styles, model.body, reference.device_scale());
  ASSERT_GT(layout->page_count(), 2);

  // Puts a cursor at the first occurrence of the text: "f3" finds f3 itself, since f30 comes
  // later.
  auto at = [&](const QString& text) {
    QTextCursor c(&doc);
    c.setPosition(doc.toPlainText().indexOf(text));
    return c;
  };
  // The edits pile up on one document, each starting from the state the previous edit left behind.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"a character in the body", [&] { at("f3").insertText("x"); }},
      {"Enter in the body", [&] { at("f5").insertBlock(); }},
      {"Backspace joining paragraphs", [&] { at("f7").deletePreviousChar(); }},
      {"a paragraph pasted", [&] { at("f9").insertText(QString("palavra ").repeated(60)); }},
      {"text deleted", [&] {
         QTextCursor c = at("f10");
         c.setPosition(c.position() + 40, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"a line typed in a cell", [&] { at("celula 4").insertText(QString("mais texto ").repeated(30)); }},
      {"Enter in a cell", [&] { at("celula 6").insertBlock(); }},
      {"Backspace in a cell", [&] { at("celula 8").deletePreviousChar(); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    // Forcing layout before the edit makes the edit go through the incremental relayout, not a
    // first layout.
    layout->page_count();  // laid out before the edit, as a view would be
    edit();
    // The clone has the same content but no layout history; laid_out lays it out from scratch to
    // serve as the reference.
    std::unique_ptr<QTextDocument> fresh(doc.clone());
    PagedLayout* fresh_layout = laid_out(*fresh);
    EXPECT_EQ(layout->page_count(), fresh_layout->page_count());
    EXPECT_EQ(LineTops(doc), LineTops(*fresh));
  }
}

// Sections of a heading kept with the next paragraph, text and a table, on
// some `sections` * 0.4 pages; and a QTextDocument filled with it that our
// pages lay out.
Document Sections(int sections) {
  Document model;
  // Headings get 240 of space before and stay with their body text; FindOrAddParaStyle returns the
  // style's index.
  const int heading = model.styles.FindOrAddParaStyle(ParaStyle{.space_before = 240, .keep_with_next = true});
  model.body.blocks.clear();
  for (int s = 0; s < sections; ++s) {
    model.body.blocks.push_back(Paragraph{heading, {Run::Text("Seção " + std::to_string(s))}});
    // Section text runs 8 to 12 lines, and the cells below it 1 to 3, so sections vary in height
    // and cross page ends at different points.
    model.body.blocks.push_back(Lines("s" + std::to_string(s), 8 + s % 5));
    Table t;
    for (int r = 0; r < 6; ++r) {
      Row row;
      row.cells.resize(2);
      row.cells[0].content.blocks = {Para("celula " + std::to_string(s) + "." + std::to_string(r))};
      row.cells[1].content.blocks = {Lines("c" + std::to_string(s) + "." + std::to_string(r), r % 3 + 1)};
      t.rows.push_back(row);
    }
    t.cell_border = Border{BorderStyle::kSingle, 1};
    model.body.blocks.push_back(t);
  }
  return model;
}

struct Laid {
  explicit Laid(const Document& model) {
    // A document holding only the page settings is laid out to derive the same geometry that a
    // full PageLayout would use.
    Document sheet;
    sheet.page = model.page;
    const PageLayout pages(sheet, Pagination::kOwn);
    const double k = pages.device_scale();
    doc.setDocumentMargin(0);
    doc.setUseDesignMetrics(true);
    layout = new PagedLayout(&doc, PageGeometry{pages.body_rect().width() * k, pages.body_rect().height() * k,
                                                pages.body_top(), pages.body().pageSize().height()});
    layout->setPaintDevice(FineLayoutDevice());
    doc.setDocumentLayout(layout);
    // Filling comes after the layout is installed, so the content is laid out by PagedLayout, and
    // doc owns that layout.
    FillTextDocument(doc, model.styles, model.body, k);
  }
  QTextCursor At(const QString& text) {
    QTextCursor c(&doc);
    c.setPosition(doc.toPlainText().indexOf(text));
    return c;
  }
  QTextDocument doc;
  PagedLayout* layout = nullptr;
};

TEST(Pagination, PagesOnDemandAreThePagesOfAWholeLayout) {
  const Document model = Sections(100);
  Laid whole(model);
  // page_count lays out the whole document, giving the page total and shaped_paragraphs() for a
  // full layout.
  const int pages = whole.layout->page_count();
  ASSERT_GT(pages, 30);
  const long shaped_all = whole.layout->shaped_paragraphs();
  const double pitch = whole.layout->geometry().pitch;
  // The first paragraph of page 20.
  QTextBlock on_20 = whole.doc.begin();
  while (whole.layout->PageOfPosition(on_20.position()) < 20) on_20 = on_20.next();

  const struct {
    const char* name;
    std::function<void(Laid&)> ask;
    int page;  // the last page the question needs
  } questions[] = {
      {"page 3 painted",
       [](Laid& l) {
         QImage image(100, 100, QImage::Format_RGB32);
         QPainter painter(&image);
         l.layout->PaintPage(painter, 2);
       },
       2},
      {"a click on page 12",
       [&](Laid& l) {
         // x = 10 and y ten pixels into page 12's text area; the position hit must lie on page 12.
         const int at = l.layout->hitTest(QPointF(10, 12 * pitch + l.layout->geometry().top + 10), Qt::FuzzyHit);
         EXPECT_EQ(l.layout->PageOfPosition(at), 12);
       },
       12},
      {"a paragraph's rectangle on page 20",
       [&](Laid& l) {
         const QTextBlock b = l.doc.findBlockByNumber(on_20.blockNumber());
         // The same block number in a document laid out only as far as needed must get the
         // rectangle of the fully laid-out one.
         EXPECT_EQ(l.layout->blockBoundingRect(b), whole.layout->blockBoundingRect(on_20));
       },
       20},
  };
  for (const auto& q : questions) {
    SCOPED_TRACE(q.name);
    // A fresh Laid for each question, so nothing is laid out before the question asks.
    Laid laid(model);
    q.ask(laid);
    EXPECT_FALSE(laid.layout->complete());
    // Laying out may run at most two pages past the last page needed.
    EXPECT_GE(laid.layout->pages_laid_out(), q.page + 1);
    EXPECT_LE(laid.layout->pages_laid_out(), q.page + 3);
    // Only the paragraphs of those pages (and a few after) were shaped.
    EXPECT_LT(laid.layout->shaped_paragraphs(), shaped_all * (q.page + 4) / pages);
    // Edits in the part laid out and past it, then the rest on demand.
    laid.At("s1l2w0").insertText(QString("palavra ").repeated(40));
    // The first edit falls in the laid-out part (section 1) and this one far past it (section 50);
    // the loop then runs LayOutMore until it returns true.
    laid.At("celula 50.2").insertBlock();
    while (!laid.layout->LayOutMore(3)) {
    }
    std::unique_ptr<QTextDocument> fresh(laid.doc.clone());
    // Laid out from scratch with the same geometry, as the reference for page count and line
    // places.
    auto* fresh_layout = new PagedLayout(fresh.get(), laid.layout->geometry());
    fresh_layout->setPaintDevice(FineLayoutDevice());
    fresh->setDocumentLayout(fresh_layout);
    EXPECT_EQ(laid.layout->page_count(), fresh_layout->page_count());
    EXPECT_EQ(LineTops(laid.doc), LineTops(*fresh));
  }
}

// A relayout after typing places the pages again from the lines it had:
// only the paragraphs the edit touched are broken into lines again.
TEST(Pagination, TypingShapesOnlyTheParagraphsItTouches) {
  Laid laid(Sections(100));
  ASSERT_GT(laid.layout->page_count(), 30);
  const struct {
    const char* name;
    std::function<void()> edit;
    // The number of paragraphs the edit may break into lines again: Enter splits one paragraph
    // into two, and Backspace merges two into one.
    long shaped;
  } edits[] = {
      {"a character", [&] { laid.At("s30l1w0").insertText("x"); }, 1},
      {"Enter", [&] { laid.At("s31l1w0").insertBlock(); }, 2},
      {"Backspace joining paragraphs", [&] { laid.At("s33l0w0").deletePreviousChar(); }, 1},
      {"a character in a cell", [&] { laid.At("celula 40.3").insertText("x"); }, 1},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    // Ensures the document is fully laid out, so the difference counts only the edit's relayout.
    laid.layout->page_count();
    const long before = laid.layout->shaped_paragraphs();
    e.edit();
    laid.layout->page_count();
    // Edits in sections 30 to 40 must not reshape the many paragraphs after them, only the ones
    // they touch.
    EXPECT_EQ(laid.layout->shaped_paragraphs() - before, e.shaped);
  }
}

}  // namespace
}  // namespace tav::render
