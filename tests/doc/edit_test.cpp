/*
 * Exercises the editing cursor on documents built with the notation helpers: case-folded needle
 * matching, Find walking body paragraphs and table cells, inserting tables and text at the caret,
 * restyling and converting styles over ranges, style-sheet edits, and repairing a caret left stale
 * by edits made outside the cursor. Most expectations are notation dumps with "^" at the caret, so
 * one string checks text, style boundaries and caret together.
 */
#include "doc/edit.h"

#include <gtest/gtest.h>

#include "doc/edit_find.h"
#include "doc/doc_notation.h"

namespace tav {
namespace {

using test::DocFromNotation;
using test::DumpBody;

struct FoldCase {
  const char* needle;
  const char* hay;
  size_t at;  // npos: no match
};

TEST(CaseFoldedNeedleTest, FoldsAsciiAndPortugueseLettersOnly) {
  constexpr size_t npos = std::string_view::npos;
  const FoldCase cases[] = {
      {"{{prefeito}}", "Sr. {{PREFEITO}}", 4},
      {"prefeito", "o PrEfEiTo", 2},  // no single-form byte to anchor on
      {"áàâãéêíóôõúüç", "ÁÀÂÃÉÊÍÓÔÕÚÜÇ", 0},
      {"ÇÃO", "ação", 1},
      {"{{PAÇO}}", "{{PACO}}", npos},
      {"è", "È", npos},  // outside the letters of Portuguese
      {"ñ", "Ñ", npos},
      {"aa", "a", npos},
      {"", "abc", npos},
      {"x}}", "a}}x}}", 3},
  };
  for (const FoldCase& c : cases) {
    // FindIn gives the byte index of the first match in the hay, or npos when there is none.
    EXPECT_EQ(CaseFoldedNeedle(c.needle).FindIn(c.hay), c.at) << c.needle << " in " << c.hay;
  }
}

TEST(DocEditorFindTest, WalksTableCellsInReadingOrderAndNeverCrossesParagraphs) {
  Document doc = DocFromNotation("um alvo¶dois");
  Table t;
  t.rows.resize(2);
  for (Row& r : t.rows) r.cells.resize(2);
  t.rows[0].cells[1].content = DocFromNotation("b alvo").body;
  t.rows[1].cells[0].content = DocFromNotation("c alvo").body;
  // The table goes in as block 1. Reading order is therefore paragraph 0, then the cells row by
  // row (empty cells included), then "dois", then the appended paragraph.
  doc.body.blocks.insert(doc.body.blocks.begin() + 1, Block(t));
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("fim alvo")}});
  DocCursor editor(doc);

  std::vector<std::string> seen;
  // Each successful Find moves the caret past its match, and the search does not wrap, so the loop
  // ends after the last match instead of cycling.
  while (auto m = editor.Find("ALVO", FindScope::kWithinItem)) {
    const Paragraph* p = ParagraphAt(doc, m->start);
    ASSERT_NE(p, nullptr);
    seen.push_back(p->PlainText());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"um alvo", "b alvo", "c alvo", "fim alvo"}));

  editor.MoveToStart();
  // Across-items search joins items within one paragraph only. The "alvo" that ends one paragraph
  // and the "dois" of a later one never form a match.
  EXPECT_FALSE(editor.Find("alvodois", FindScope::kAcrossItems));
  EXPECT_EQ(editor.caret(), Position{});  // a failed search leaves the caret
}

TEST(DocEditorFindTest, AcrossItemsStopsAtPicturesAndBreaks) {
  Document doc = DocFromNotation("ab");
  Paragraph& p = doc.body.blocks[0].paragraph();
  p.runs.push_back(Run::LineBreak());
  p.runs.push_back(Run::Text("cd", 1));
  DocCursor editor(doc);
  // A line break between "b" and "c" stops an across-items match. Once the break is erased the two
  // items join, but a within-item search still will not span their style change.
  EXPECT_FALSE(editor.Find("bc", FindScope::kAcrossItems));
  p.runs.erase(p.runs.begin() + 1);
  EXPECT_TRUE(editor.Find("bc", FindScope::kAcrossItems));
  editor.MoveToStart();
  EXPECT_FALSE(editor.Find("bc", FindScope::kWithinItem));
}

// Builds a body position with no cells: paragraph block, run index and byte offset within that
// run.
Position At(size_t block, size_t run, size_t offset) {
  Position p;
  p.block = block;
  p.run = run;
  p.offset = offset;
  return p;
}

Table OneCell(const char* text) {
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(1);
  t.rows[0].cells[0].content.blocks[0].paragraph().runs.push_back(Run::Text(text));
  return t;
}

TEST(DocEditorTest, InsertTableSplitsTheParagraphAtTheCaret) {
  struct Case {
    const char* body;
    Position caret;
    const char* expected;
  } cases[] = {
      {"ab<1>cd", At(0, 1, 1), "ab<1>c¶{T x T}¶^<1>d"},
      {"abcd", At(0, 0, 0), "{T x T}¶^abcd"},
      {"<2>abcd", At(0, 0, 4), "<2>abcd¶{T x T}¶^"},
  };
  // In the first case the caret sits inside run 1 at "c|d". The paragraph splits there, the table
  // becomes its own block, and the caret starts the second half, which keeps style 1. At offset 0
  // the empty first half disappears, but at the end the empty second half stays.
  for (const Case& c : cases) {
    Document doc = DocFromNotation(c.body);
    DocCursor editor(doc);
    editor.SetCaret(c.caret);
    editor.InsertTable(OneCell("x"));
    EXPECT_EQ(DumpBody(editor), c.expected) << c.body;
  }
  // The half after a table cut at the end keeps the style of the line.
  Document doc = DocFromNotation("<2>abcd");
  DocCursor editor(doc);
  editor.SetCaret(At(0, 0, 4));
  editor.InsertTable(OneCell("x"));
  // The empty paragraph after the table still holds a run carrying style 2, so text typed there
  // continues in the style of the line.
  EXPECT_EQ(doc.body.blocks[2].paragraph().runs.at(0).style, 2);
}

TEST(DocEditorTest, InsertTextTakesTheStyleAtTheCaretUnlessTold) {
  Document doc = DocFromNotation("ab<1>cd");
  DocCursor editor(doc);
  editor.SetCaret(At(0, 1, 1));
  // With no style given, the inserted text joins the run the caret is in, style 1 here.
  editor.InsertText("X");
  EXPECT_EQ(DumpBody(editor), "ab<1>cX^d");
  // With style 2 and a CRLF, "Y" ends the current paragraph and "Z" starts a new one, also in
  // style 2. The rest of the split run, "d", keeps style 1.
  editor.InsertText("Y\r\nZ", 2);
  EXPECT_EQ(DumpBody(editor), "ab<1>cX<2>Y¶<2>Z^<1>d");
}

TEST(DocEditorTest, RestyleSplitsItemsAtTheRangeEnds) {
  Document doc = DocFromNotation("abc<1>def");
  DocCursor editor(doc);
  // The range runs from offset 1 of run 0 to offset 2 of run 1, so "bc" and "de" are cut out of
  // their runs and restyled. The returned position is the range end in the new run layout.
  const Position after = editor.ApplyTextStyle({At(0, 0, 1), At(0, 1, 2)}, 3);
  EXPECT_EQ(DumpBody(doc), "a<3>bcde<1>f");
  // The search goes on right after the range.
  editor.SetCaret(after);
  EXPECT_EQ(DumpBody(editor), "a<3>bcde^<1>f");
}

TEST(DocEditorTest, ConvertTextStyleSharesEqualResults) {
  Document doc = DocFromNotation("a<1>b<0>c");
  DocCursor editor(doc);
  auto red_bg = [](const TextStyle& s) {
    TextStyle out = s;
    out.background = Color{255, 0, 0};
    return out;
  };
  const size_t before = doc.styles.text_styles.size();
  // The conversion is done once per distinct source style. Runs 0 and 2 are both style 0 and share
  // the new style 6, bold becomes 7, and so only two styles are added.
  editor.ConvertTextStyle({At(0, 0, 0), At(0, 2, 1)}, red_bg);
  EXPECT_EQ(doc.styles.text_styles.size(), before + 2);  // plain and bold, each once
  EXPECT_EQ(DumpBody(doc), "<6>a<7>b<6>c");
}

TEST(StyleSheetEditTest, ClearAllCapsTakesOverlineOnlyWithCaps) {
  struct Case {
    bool caps, overline;
    bool caps_after, overline_after;
  } cases[] = {
      {true, true, false, false},
      {true, false, false, false},
      {false, true, false, true},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    StyleSheet s;
    s.text_styles[0].all_caps = c.caps;
    s.text_styles[0].overline = c.overline;
    // Clearing all caps also clears overline, but only when caps was set. A style number outside
    // the sheet, such as 1 or -1 on a fresh one-style sheet, reports false.
    EXPECT_TRUE(ClearAllCaps(s, 0));
    EXPECT_EQ(s.text_styles[0].all_caps, c.caps_after);
    EXPECT_EQ(s.text_styles[0].overline, c.overline_after);
  }
  StyleSheet s;
  EXPECT_FALSE(ClearAllCaps(s, 1));
  EXPECT_FALSE(ClearAllCaps(s, -1));
  EXPECT_FALSE(SetTextStyleSize(s, 3, 7));
  EXPECT_TRUE(SetTextStyleSize(s, 0, 7));
  EXPECT_EQ(s.text_styles[0].size_pt, 7);
}

TEST(DocEditorTest, StaleCaretIsPutRight) {
  Document doc = DocFromNotation("abc¶def");
  DocCursor editor(doc);
  editor.SetCaret(At(1, 0, 2));
  // The document shrinks to one paragraph while the caret still points at block 1. Find must first
  // bring the caret back to a valid place instead of indexing past the end.
  doc.body.blocks.pop_back();  // edited behind the editor's back
  EXPECT_TRUE(editor.Find("b", FindScope::kWithinItem));
  editor.SetCaret(At(7, 0, 0));
  // An out-of-range block is put at block 0. An out-of-range offset is clamped to the run's
  // length, which is 3 for "abc".
  EXPECT_EQ(editor.caret(), At(0, 0, 0));
  editor.SetCaret(At(0, 0, 99));
  EXPECT_EQ(editor.caret(), At(0, 0, 3));
}

TEST(DocEditorTest, BodyWithoutParagraphsGetsOneForTheCaret) {
  Document doc;
  doc.body.blocks.clear();
  Table t = OneCell("");
  t.rows[0].cells[0].content.blocks.clear();
  doc.body.blocks.emplace_back(std::move(t));
  // Constructing the cursor appends an empty paragraph after the table, so that the caret has a
  // paragraph to sit in, at block 1.
  DocCursor editor(doc);
  ASSERT_EQ(doc.body.blocks.size(), 2u);
  EXPECT_TRUE(doc.body.blocks[1].is_paragraph());
  EXPECT_EQ(editor.caret(), At(1, 0, 0));
}

}  // namespace
}  // namespace tav
