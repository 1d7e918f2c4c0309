// List labels on the pages: drawn once, at the first line's indent, in both
// paginations, and counted again after an edit.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "formats/rtf/rtf_reader.h"
#include "render/export.h"
#include "render/list_labels.h"
#include "render/page_layout.h"
#include "render/story_converter.h"
#include "render/units.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

// Reads the hand-made RTF fixture; a failed read is recorded as a non-fatal failure and an empty
// document is returned, so the tests that use it still run and report their own mismatches.
Document WordLists() {
  Result<Document> doc = ReadRtf(tav::test::ReadFile(tav::test::Fixture("rtf/handmade_word_lists.rtf")));
  EXPECT_TRUE(doc.ok());
  return doc.ok() ? *doc : Document{};
}

// Counts overlapping matches because each search restarts one character past the last hit: "aa" in
// "aaaa" counts 3.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ListLabels, PdfShowsEachLabelOnceBeforeItsText) {
  // Both paginations must give the same PDF text.
  for (Pagination pagination : {Pagination::kQt, Pagination::kOwn}) {
    tav::test::TempDir dir;
    const std::string pdf = (dir / "listas.pdf").string();
    const PageLayout layout(WordLists(), pagination);
    ASSERT_TRUE(ExportPdf(layout, pdf).ok());
    const test::PdfText text = test::ReadPdfText(pdf);
    if (!text.available) GTEST_SKIP() << "pdftotext is not installed";
    std::string all;
    for (const std::string& page : text.pages) all += page;
    // Label and text are matched as one string, so a count of 1 shows the label was drawn once and
    // right before its text.
    for (const char* line : {"1. Objeto do contrato.", "a) Primeiro item.", "i. Subitem.", "2. Prazo.",
                             "Art. 1\u00BA Fica aprovado", "3. Na c\u00E9lula.", "1. Reiniciado.", "2. Continua."}) {
      EXPECT_EQ(Count(all, line), 1u) << line << "\n" << all;
    }
    EXPECT_EQ(Count(all, "Art. 2\u00BA"), 1u) << all;
    // Only one bulleted item, so exactly one bullet mark in all the pages.
    EXPECT_EQ(Count(all, "\u2022"), 1u) << all;
  }
}

TEST(ListLabels, LabelsFollowEditsAndTheTextStartsAtTheHangingIndent) {
  Document doc;
  doc.lists = {NumberedList()};
  doc.list_overrides = {ListOverride{}};
  ParaStyle hanging;
  hanging.left_indent = 720;
  hanging.first_indent = -360;
  const int ps = doc.styles.FindOrAddParaStyle(hanging);
  doc.body.blocks.clear();
  for (const char* t : {"um", "dois", "tr\u00EAs"}) {
    Paragraph p = test::Para(t, 0, ps);
    p.list = 1;
    doc.body.blocks.emplace_back(p);
  }
  QTextDocument qdoc;
  SetLists(qdoc, doc);
  FillTextDocument(qdoc, doc.styles, doc.body);
  EXPECT_EQ(ListLabelOf(qdoc.findBlockByNumber(2)), "3.");
  // The first line's text starts where the others do: at the left indent.
  const QTextBlockFormat f = qdoc.firstBlock().blockFormat();
  // Text indent zero means the label takes no room in the line, and the label's own x is kept in
  // the property instead.
  EXPECT_NEAR(f.textIndent(), 0, 0.01);
  EXPECT_NEAR(f.doubleProperty(kListLabelXProperty), -TwipsToPx(360), 0.01);
  // A new item after the first: the numbers after it move on.
  QTextCursor c(qdoc.firstBlock());
  c.movePosition(QTextCursor::EndOfBlock);
  // The new block takes the first block's format, so the later items shift: block 1 becomes "2."
  // and "três", now block 3, becomes "4.".
  c.insertBlock();
  c.insertText(QStringLiteral("novo"));
  EXPECT_EQ(ListLabelOf(qdoc.findBlockByNumber(1)), "2.");
  EXPECT_EQ(ListLabelOf(qdoc.findBlockByNumber(3)), "4.");
}

}  // namespace
}  // namespace tav::render
