/*
 * Checks footnote and endnote numbering and copying. Footnote labels are decimal and endnote
 * labels lower-case roman. NotesInOrder collects note references from paragraphs and table cells
 * in reading order, and NoteLabels counts each kind separately. Copies of a document must own
 * separate note objects and compare by note content and kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"

namespace tav {
namespace {

TEST(NoteLabelTest, FootnotesArabicEndnotesLowerRoman) {
  struct Case {
    NoteKind kind;
    int number;
    const char* label;
  };
  const Case cases[] = {
      {NoteKind::kFootnote, 1, "1"},     {NoteKind::kFootnote, 12, "12"},  {NoteKind::kEndnote, 1, "i"},
      {NoteKind::kEndnote, 4, "iv"},     {NoteKind::kEndnote, 9, "ix"},    {NoteKind::kEndnote, 14, "xiv"},
      {NoteKind::kEndnote, 49, "xlix"},  {NoteKind::kEndnote, 1994, "mcmxciv"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteLabel(c.kind, c.number), c.label) << c.number;
}

// A one-paragraph story holding the text, used as note content.
Story OneLine(const std::string& text) {
  Story s;
  Paragraph p;
  p.runs.push_back(Run::Text(text));
  s.blocks.emplace_back(std::move(p));
  return s;
}

TEST(NoteTest, NumbersCountEachKindApartInDocumentOrder) {
  // Body: F, table [E | F], E, F  ->  1, i, 2, ii, 3
  Story body;
  Paragraph p1;
  p1.runs.push_back(Run::NoteRef(NoteKind::kFootnote, OneLine("a")));
  body.blocks.emplace_back(p1);
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  t.rows[0].cells[0].content.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kEndnote, OneLine("b")));
  t.rows[0].cells[1].content.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kFootnote, OneLine("c")));
  body.blocks.emplace_back(std::move(t));
  Paragraph p2;
  p2.runs.push_back(Run::Text("x"));
  p2.runs.push_back(Run::NoteRef(NoteKind::kEndnote, OneLine("d")));
  p2.runs.push_back(Run::NoteRef(NoteKind::kFootnote, OneLine("e")));
  body.blocks.emplace_back(std::move(p2));

  // Cells are visited row by row between the paragraphs around the table, and references inside
  // one paragraph in run order, so the contents read "abcde".
  const std::vector<const tav::Run*> notes = NotesInOrder(body);
  ASSERT_EQ(notes.size(), 5u);
  std::string texts;
  for (const tav::Run* r : notes) texts += r->note->content.blocks[0].paragraph().PlainText();
  EXPECT_EQ(texts, "abcde");
  // Each kind has its own counter, so footnotes 1, 2, 3 and endnotes i, ii interleave in the order
  // they are met.
  EXPECT_EQ(NoteLabels(notes), (std::vector<std::string>{"1", "i", "2", "ii", "3"}));
}

TEST(NoteTest, CopiesAreDeepAndCompareByContent) {
  Document a;
  a.body.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kFootnote, OneLine("nota")));
  Document b = a;
  EXPECT_TRUE(a == b);
  Note& copy = *b.body.blocks[0].paragraph().runs[0].note;
  // The note is held through a pointer, and the copy must point at a different object, so editing
  // the copy leaves the text of a as "nota".
  EXPECT_NE(&copy, a.body.blocks[0].paragraph().runs[0].note.get());
  copy.content.blocks[0].paragraph().runs[0].text = "outra";
  EXPECT_EQ(a.body.blocks[0].paragraph().runs[0].note->content.blocks[0].paragraph().PlainText(), "nota");
  EXPECT_FALSE(a == b);
  b = a;
  // A difference in kind alone also makes the documents unequal.
  b.body.blocks[0].paragraph().runs[0].note->kind = NoteKind::kEndnote;
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace tav
