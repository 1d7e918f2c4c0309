// Notes on the pages: footnotes at the foot of the page of their reference,
// below the body's text there; endnotes after the body's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace tav::render
