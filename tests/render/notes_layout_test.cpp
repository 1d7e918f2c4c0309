// Notes on the pages: footnotes at the foot of the page of their reference,
// below the body's text there; endnotes after the body's end.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "render/export.h"
#include "render/page_layout.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

using test::Para;

Story NoteText(const std::string& text, int lines) {
  Story s;
  for (int i = 0; i < lines; ++i) s.blocks.push_back(Para(text + " linha " + std::to_string(i + 1) + "."));
  return s;
}

// `count` one-line paragraphs "Linha <n> do corpo."; paragraph `with_ref`
// (1-based) holds a footnote reference after its text.
Document Lines(int count, int with_ref, const std::string& note, int note_lines) {
  Document doc;
  doc.body.blocks.clear();
  for (int n = 1; n <= count; ++n) {
    Paragraph p = Para("Linha " + std::to_string(n) + " do corpo.");
    if (n == with_ref) p.runs.push_back(Run::NoteRef(NoteKind::kFootnote, NoteText(note, note_lines)));
    doc.body.blocks.push_back(p);
  }
  return doc;
}

std::vector<std::string> PdfPages(const PageLayout& layout, bool& available) {
  tav::test::TempDir dir;
  const std::string pdf = (dir / "notas.pdf").string();
  EXPECT_TRUE(ExportPdf(layout, pdf).ok());
  const test::PdfText text = test::ReadPdfText(pdf);
  available = text.available;
  return text.pages;
}

// The last place of "Linha <n> do corpo" on `page`; npos when none.
size_t LastBodyLine(const std::string& page) {
  size_t last = std::string::npos;
  for (size_t at = page.find(" do corpo."); at != std::string::npos; at = page.find(" do corpo.", at + 1)) last = at;
  return last;
}

TEST(NotesLayout, FootnoteLandsOnThePageOfItsReferenceBelowTheBody) {
  // One line per paragraph, some 60 to an A4 page: references well inside
  // the first page, right at its foot (the note pushes lines on), and on a
  // later page; the note is long enough to need room.
  struct Case {
    int with_ref;
    int note_lines;
  };
  const Case cases[] = {{5, 3}, {52, 6}, {56, 6}, {59, 4}, {61, 2}, {100, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("reference in line " + std::to_string(c.with_ref));
    const Document doc = Lines(130, c.with_ref, "NOTAX", c.note_lines);
    const PageLayout layout(doc);
    bool available = false;
    const std::vector<std::string> pages = PdfPages(layout, available);
    if (!available) GTEST_SKIP() << "pdftotext is not installed";
    const std::string ref = "Linha " + std::to_string(c.with_ref) + " do corpo.";
    int ref_page = -1, note_page = -1;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i].find(ref) != std::string::npos) ref_page = static_cast<int>(i);
      if (pages[i].find("NOTAX linha 1.") != std::string::npos) {
        EXPECT_EQ(note_page, -1) << "the note is printed twice";
        note_page = static_cast<int>(i);
      }
    }
    ASSERT_GE(ref_page, 0);
    ASSERT_EQ(note_page, ref_page);
    const std::string& page = pages[ref_page];
    // Every line of the note, after the body's last line there.
    const size_t body_end = LastBodyLine(page);
    for (int i = 1; i <= c.note_lines; ++i) {
      const size_t at = page.find("NOTAX linha " + std::to_string(i) + ".");
      ASSERT_NE(at, std::string::npos) << page;
      EXPECT_GT(at, body_end) << page;
    }
    // No body line is lost or printed twice.
    std::string all;
    for (const std::string& p : pages) all += p;
    for (int n : {1, c.with_ref - 1, c.with_ref + 1, 130}) {
      if (n < 1) continue;
      const std::string line = "Linha " + std::to_string(n) + " do corpo.";
      const size_t first = all.find(line);
      EXPECT_NE(first, std::string::npos) << line;
      EXPECT_EQ(all.find(line, first + 1), std::string::npos) << line;
    }
    // The notes' room lies inside the text area, above the bottom margin.
    const QRectF area = layout.footnote_rect(ref_page);
    EXPECT_FALSE(area.isEmpty());
    EXPECT_LE(area.bottom(), layout.body_rect().bottom() + 0.01);
  }
}

TEST(NotesLayout, ParagraphRunningIntoTheNotesGoesOnOnTheNextPage) {
  // A long paragraph over the first page's foot, its reference in its first
  // line: the paragraph is cut where the notes begin.
  Document doc = Lines(45, 0, "", 0);
  Paragraph p;
  p.runs.push_back(Run::Text("INICIO"));
  p.runs.push_back(Run::NoteRef(NoteKind::kFootnote, NoteText("NOTAY", 8)));
  std::string words;
  for (int i = 1; i <= 400; ++i) words += " palavra" + std::to_string(i);
  p.runs.push_back(Run::Text(words + " FIM"));
  doc.body.blocks.push_back(p);
  const PageLayout layout(doc);
  bool available = false;
  const std::vector<std::string> pages = PdfPages(layout, available);
  if (!available) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_GE(pages.size(), 2u);
  const std::string& first = pages[0];
  ASSERT_NE(first.find("INICIO"), std::string::npos);
  const size_t note = first.find("NOTAY linha 1.");
  ASSERT_NE(note, std::string::npos) << first;
  EXPECT_NE(first.find("NOTAY linha 8."), std::string::npos);
  // The words of the paragraph before the note, the rest on the next page.
  const size_t last_word = first.rfind("palavra");
  ASSERT_NE(last_word, std::string::npos);
  EXPECT_LT(last_word, note);
  EXPECT_NE(pages[1].find("FIM"), std::string::npos);
  EXPECT_EQ(pages[1].find("NOTAY"), std::string::npos);
}

TEST(NotesLayout, NotesOfOnePageInOrderAndEndnotesAfterTheBody) {
  Document doc = Lines(20, 3, "PRIMEIRA", 1);
  TextStyle raised;
  raised.script = Script::kSuperscript;  // as Word's reference style has it
  doc.body.blocks[9].paragraph().runs.push_back(
      Run::NoteRef(NoteKind::kFootnote, NoteText("SEGUNDA", 1), doc.styles.FindOrAddTextStyle(raised)));
  doc.body.blocks[12].paragraph().runs.push_back(Run::NoteRef(NoteKind::kEndnote, NoteText("FINAL", 2)));
  const PageLayout layout(doc);
  EXPECT_EQ(layout.page_count(), 1);
  bool available = false;
  const std::vector<std::string> pages = PdfPages(layout, available);
  if (!available) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(pages.size(), 1u);
  const std::string& page = pages[0];
  const size_t body_end = page.find("Linha 20 do corpo.");
  const size_t endnote = page.find("FINAL linha 1.");
  const size_t first = page.find("PRIMEIRA linha 1.");
  const size_t second = page.find("SEGUNDA linha 1.");
  ASSERT_NE(body_end, std::string::npos);
  ASSERT_NE(endnote, std::string::npos) << page;
  ASSERT_NE(first, std::string::npos) << page;
  ASSERT_NE(second, std::string::npos) << page;
  EXPECT_LT(body_end, endnote);  // endnotes follow the body
  EXPECT_LT(endnote, first);     // footnotes at the page's foot
  EXPECT_LT(first, second);
}

// How a long table looks, which decides who draws it: the page (a plain
// ruled grid), Qt (a framed one, or one whose heading row repeats on each
// page), or the page again for a stack of short tables (fixed widths).
enum class Look { kRuled, kFramed, kHeaded, kStacked };

// `rows` rows of "t<r>a" | "t<r>b", every other one grey; a heading row
// "cabeca" | "cabecb" first when `look` is kHeaded.
Table LongTable(int rows, Look look) {
  Table t;
  for (int r = 0; r < rows; ++r) {
    Row row;
    row.cells.resize(2);
    for (int c = 0; c < 2; ++c) {
      Cell& cell = row.cells[c];
      const std::string side = c == 0 ? "a" : "b";
      cell.content.blocks = {Para(look == Look::kHeaded && r == 0 ? "cabec" + side : "t" + std::to_string(r) + side)};
      if (look == Look::kStacked) cell.width = PreferredWidth::Pixels(200);
      if (r % 2 == 1) cell.background = Color::Grey();
    }
    row.header = look == Look::kHeaded && r == 0;
    t.rows.push_back(row);
  }
  t.cell_border = Border{BorderStyle::kSingle, 1};
  t.cell_padding_h = 2;
  if (look == Look::kFramed) t.border = Border{BorderStyle::kSingle, 1};
  return t;
}

// The lines of the body that reach into the footnotes' room of their page,
// as "<text> (page <n>)".
std::vector<std::string> LinesUnderTheNotes(const PageLayout& layout) {
  const QTextDocument& body = layout.body();
  const double k = layout.device_scale();
  const double pitch = body.pageSize().height();  // a page and its margins
  std::vector<std::string> out;
  for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* lines = b.layout();
    if (!lines || b.length() <= 1) continue;
    const QRectF box = body.documentLayout()->blockBoundingRect(b);
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const double top = box.top() + line.y();
      const int page = static_cast<int>(std::floor((top + 1.0 / 128) / pitch));
      const QRectF notes = layout.footnote_rect(page);
      if (notes.isEmpty()) continue;
      const double bottom = layout.body_rect().top() + (top + line.height() - page * pitch - layout.body_top()) / k;
      if (bottom > notes.top() + 0.5) {
        out.push_back(b.text().mid(line.textStart(), line.textLength()).toStdString() + " (page " +
                      std::to_string(page) + ")");
      }
    }
  }
  return out;
}

// The row markers of `page` ("t12a"), in the order pdftotext reads them; a
// note's mark right after one is left out.
std::vector<std::string> RowMarkers(const std::string& page) {
  std::vector<std::string> out;
  std::istringstream in(page);
  std::string word;
  while (in >> word) {
    size_t end = 1;
    while (end < word.size() && std::isdigit(static_cast<unsigned char>(word[end]))) ++end;
    if (word[0] != 't' || end == 1 || end >= word.size() || (word[end] != 'a' && word[end] != 'b')) continue;
    out.push_back(word.substr(0, end + 1));
  }
  return out;
}

// The page of the body's text `marker` in `layout`.
int PageOf(const PageLayout& layout, const std::string& marker) {
  const QTextDocument& body = layout.body();
  const QTextBlock block = body.findBlock(body.toPlainText().indexOf(QString::fromStdString(marker)));
  const double top = body.documentLayout()->blockBoundingRect(block).top();
  return static_cast<int>(std::floor((top + 1.0 / 128) / body.pageSize().height()));
}

// How far below the text area's top the lowest line of page `page` ends,
// in layout pixels.
double LowestLine(const PageLayout& layout, int page) {
  const QTextDocument& body = layout.body();
  const double pitch = body.pageSize().height();
  double lowest = 0;
  for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* lines = b.layout();
    if (!lines || b.length() <= 1) continue;
    const double top = body.documentLayout()->blockBoundingRect(b).top();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const double y = top + line.y() - page * pitch - layout.body_top();
      if (y < 0 || y >= layout.body_rect().height() * layout.device_scale()) continue;
      lowest = std::max(lowest, (y + line.height()) / layout.device_scale());
    }
  }
  return lowest;
}

TEST(NotesLayout, RowsOfATableFromThePageBeforeGoOnBelowTheNotes) {
  // A table that starts on the first page and ends low on the second, and a
  // footnote referenced in a row of the first page, in the middle of the
  // second, in one of the last rows, or right after the table. The rows
  // after a reference that would lie under its note go on to the next page,
  // with the reference when it is below them (its note then goes there
  // too). A note referenced after the table moves no row: the rows lie
  // where they lie without it, as word processors have them.
  const struct {
    const char* name;
    Look look;
    int rows;  // the second page repeats the heading row
  } looks[] = {{"ruled", Look::kRuled, 112},
               {"framed", Look::kFramed, 112},
               {"headed", Look::kHeaded, 111},
               {"stacked", Look::kStacked, 112}};
  const struct {
    const char* name;
    int row;        // counted from the first row, or from the last when negative
    int stays_on;   // the page the reference keeps; -1: it may go on
    bool rows_go_on;  // rows give way to the note
  } places[] = {{"a row of the first page", 30, 0, true},
                {"a row in the middle of the second page", -40, 1, true},
                {"one of the last rows", -6, -1, true},
                {"the paragraph after the table", 0, -1, false}};
  for (const auto& l : looks) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(l.name) + ", reference in " + place.name);
      const int kRows = l.rows;
      const int ref_row = place.row > 0 ? place.row : place.row < 0 ? kRows + place.row : -1;
      Table t = LongTable(kRows, l.look);
      Document plain;  // the same without the note
      plain.body.blocks = {Para("Antes da tabela."), t, Para("Depois da tabela.")};
      Paragraph after = Para("Depois da tabela.");
      const tav::Run ref = tav::Run::NoteRef(NoteKind::kFootnote, NoteText("NOTAT", 8));
      if (ref_row >= 0) t.rows[ref_row].cells[1].content.blocks[0].paragraph().runs.push_back(ref);
      else after.runs.push_back(ref);
      Document doc;
      doc.body.blocks = {Para("Antes da tabela."), t, after};
      const PageLayout layout(doc);
      const std::string ref_text = ref_row >= 0 ? "t" + std::to_string(ref_row) + "b" : "Depois da tabela.";

      // Without the note, the table ends low on the second page, and the
      // reference's page holds text where the notes go.
      const PageLayout without(plain);
      ASSERT_EQ(without.page_count(), 2);
      const int ref_page = PageOf(layout, ref_text);
      const QRectF notes = layout.footnote_rect(ref_page);
      ASSERT_FALSE(notes.isEmpty());
      ASSERT_GT(LowestLine(without, PageOf(without, ref_text)), without.body_rect().height() - notes.height() + 20)
          << "the text ends too high on its page to meet the notes";
      if (place.stays_on >= 0) EXPECT_EQ(ref_page, place.stays_on) << "the reference fits above its note";

      EXPECT_EQ(LinesUnderTheNotes(layout), std::vector<std::string>{});
      bool available = false;
      const std::vector<std::string> pages = PdfPages(layout, available);
      if (!available) GTEST_SKIP() << "pdftotext is not installed";
      ASSERT_EQ(static_cast<int>(pages.size()), layout.page_count());
      // Every row once, in order, over the pages.
      std::vector<std::string> rows, expected;
      for (const std::string& page : pages) {
        for (std::string& w : RowMarkers(page)) rows.push_back(std::move(w));
      }
      for (int r = l.look == Look::kHeaded ? 1 : 0; r < kRows; ++r) {
        expected.push_back("t" + std::to_string(r) + "a");
        expected.push_back("t" + std::to_string(r) + "b");
      }
      EXPECT_EQ(rows, expected);
      // The note on its reference's page, below the rows there; rows go on
      // on the next page (under the repeated heading row, when there is one).
      const std::string& here = pages[ref_page];
      const size_t note = here.find("NOTAT linha 1.");
      ASSERT_NE(note, std::string::npos) << here;
      EXPECT_NE(here.find("NOTAT linha 8."), std::string::npos) << here;
      EXPECT_NE(here.find(ref_text), std::string::npos) << here;
      const std::vector<std::string> on_page = RowMarkers(here);
      if (place.rows_go_on) ASSERT_FALSE(on_page.empty());
      if (!on_page.empty()) EXPECT_LT(here.rfind(on_page.back()), note);
      if (place.rows_go_on && ref_page + 1 < static_cast<int>(pages.size())) {
        EXPECT_FALSE(RowMarkers(pages[ref_page + 1]).empty());
      }
      if (!place.rows_go_on) {
        bool plain_available = false;
        const std::vector<std::string> plain_pages = PdfPages(without, plain_available);
        ASSERT_EQ(plain_pages.size(), 2u);
        for (size_t p = 0; p < pages.size(); ++p) {
          EXPECT_EQ(RowMarkers(pages[p]), p < plain_pages.size() ? RowMarkers(plain_pages[p]) : std::vector<std::string>{})
              << "page " << p;
        }
      }
      for (const std::string& page : pages) {
        if (&page != &here) EXPECT_EQ(page.find("NOTAT"), std::string::npos);
      }
      if (l.look == Look::kHeaded) {
        for (size_t p = 0; p < pages.size(); ++p) {
          const std::vector<std::string> markers = RowMarkers(pages[p]);
          if (markers.empty()) continue;
          const size_t heading = pages[p].find("cabeca");
          EXPECT_NE(heading, std::string::npos) << "page " << p;
          EXPECT_LT(heading, pages[p].find(markers.front())) << "page " << p;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tav::render
