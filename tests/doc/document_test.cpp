/*
 * Checks the document model's basic guarantees: a new style sheet's fixed styles, equal formatting
 * folding into one style number, deep copying and value comparison of blocks and pictures, paper
 * names with orientation, and the ordering and resolving of positions that go down through table
 * cells. Each test builds its model by hand and asserts on public fields and free functions, so
 * the tests share no state.
 */
#include "doc/document.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(StyleSheetTest, NewSheetHasTheFixedStyles) {
  StyleSheet s;
  // A fresh sheet holds exactly one text style and three paragraph styles. The later check that
  // TextStyle{} folds to 0 depends on that single entry being the default.
  ASSERT_EQ(s.text_styles.size(), 1u);
  ASSERT_EQ(s.para_styles.size(), 3u);
  EXPECT_EQ(s.para_styles[0].alignment, Alignment::kLeft);
  EXPECT_EQ(s.para_styles[1].name, "Centered");
  EXPECT_EQ(s.para_styles[1].alignment, Alignment::kCenter);
  EXPECT_EQ(s.para_styles[2].name, "Right");
  EXPECT_EQ(s.para_styles[2].alignment, Alignment::kRight);
}

TEST(StyleSheetTest, EqualFormattingFoldsIntoOneNumber) {
  StyleSheet s;
  TextStyle bold;
  bold.bold = true;
  const int a = s.FindOrAddTextStyle(bold);
  // Bold is not in the sheet yet, so it is appended after the one fixed style and gets number 1.
  // Asking again returns 1 instead of adding a duplicate.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(s.FindOrAddTextStyle(bold), a);
  TextStyle shaded = bold;
  shaded.background = Color{0, 128, 0};
  // One differing field, the background, is enough to make a new entry, number 2.
  EXPECT_EQ(s.FindOrAddTextStyle(shaded), 2);
  EXPECT_EQ(s.FindOrAddTextStyle(TextStyle{}), 0);

  // Paragraph styles fold on formatting; the name does not count.
  ParaStyle centred;
  centred.name = "Whatever";
  centred.alignment = Alignment::kCenter;
  // Folds onto the fixed centred style 1 despite its different name. Justify matches none of the
  // three fixed styles, so it is appended as 3.
  EXPECT_EQ(s.FindOrAddParaStyle(centred), 1);
  centred.alignment = Alignment::kJustify;
  EXPECT_EQ(s.FindOrAddParaStyle(centred), 3);
}

TEST(BlockTest, CopiesAreDeepAndCompareByValue) {
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  Block a(t);
  Block b = a;
  ASSERT_TRUE(b.is_table());
  EXPECT_EQ(a, b);
  // Changing the copy must leave the original untouched, which shows that the table inside the
  // block is not shared.
  b.table().rows[0].cells[1].background = Color::Grey();
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.table().rows[0].cells[1].background.has_value());
  EXPECT_NE(Block(Paragraph{}), a);
}

TEST(RunTest, PicturesCompareByContent) {
  Picture p;
  // The picture data is arbitrary bytes. Equality takes in these bytes and the size fields, and a
  // picture never equals a text run, not even an empty one.
  p.data = "\x89PNG";
  EXPECT_EQ(Run::Image(p), Run::Image(p));
  Picture q = p;
  q.width_twips = 100;
  EXPECT_NE(Run::Image(p), Run::Image(q));
  EXPECT_NE(Run::Image(p), Run::Text(""));
}

TEST(PageSetupTest, NamedPapersAndOrientation) {
  PageSetup page;
  EXPECT_EQ(page.paper(), PaperSize::kA4);
  page.SetPaper(*PaperSizeByName("a5"));
  page.orientation = Orientation::kLandscape;
  EXPECT_EQ(page.paper(), PaperSize::kA5);
  // Landscape swaps the sides of A5, so 148 by 210 paper reads as 210 wide and 148 high.
  EXPECT_DOUBLE_EQ(page.page_width_mm(), 210);
  EXPECT_DOUBLE_EQ(page.page_height_mm(), 148);
  page.paper_width_mm = 100;
  // A hand-set width that no longer matches a named paper reports kCustom. Name lookup accepts
  // "a5" but has no entry for B5.
  EXPECT_EQ(page.paper(), PaperSize::kCustom);
  EXPECT_FALSE(PaperSizeByName("B5").has_value());
}

TEST(PositionTest, OrdersInDocumentOrderThroughCells) {
  auto at = [](std::vector<CellStep> cells, size_t block, size_t run, size_t offset) {
    Position p;
    p.cells = std::move(cells);
    p.block = block;
    p.run = run;
    p.offset = offset;
    return p;
  };
  // In document order.
  const std::vector<Position> ordered = {
      at({}, 0, 0, 0),
      at({}, 0, 0, 5),
      at({}, 0, 1, 0),
      at({{1, 0, 0}}, 0, 0, 0),
      at({{1, 0, 0}}, 1, 0, 0),
      at({{1, 0, 0}, {1, 2, 0}}, 0, 0, 0),
      at({{1, 0, 1}}, 0, 0, 0),
      at({{1, 1, 0}}, 0, 0, 0),
      at({}, 2, 0, 0),
  };
  for (size_t i = 0; i < ordered.size(); ++i) {
    for (size_t j = 0; j < ordered.size(); ++j) {
      // Every pair is checked, not just neighbours, so < is a strict order that agrees with ==.
      // Positions in cells of the table at block 1 sort after body block 0 and before body block
      // 2. Cells sort row by row, and a nested cell sorts after the earlier blocks of its parent
      // cell.
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " vs " << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " vs " << j;
    }
  }
  Position header;
  header.story = StoryKind::kHeader;
  // Story kind outranks everything else: the last body position still sorts before a default
  // header position.
  EXPECT_LT(ordered.back(), header);
}

TEST(PositionTest, ResolvesParagraphsInsideNestedCells) {
  Document doc;
  Table inner;
  inner.rows.resize(1);
  inner.rows[0].cells.resize(1);
  inner.rows[0].cells[0].content.blocks[0].paragraph().runs.push_back(Run::Text("deep"));
  Table outer;
  outer.rows.resize(1);
  outer.rows[0].cells.resize(2);
  outer.rows[0].cells[1].content.blocks.push_back(Block(inner));
  doc.body.blocks.push_back(Block(outer));

  Position p;
  // Each CellStep is (block, row, column). Body block 1 is the outer table, and its cell (0,1)
  // holds the inner table at block 1, behind the cell's initial empty paragraph. The inner cell
  // (0,0) holds "deep".
  p.cells = {{1, 0, 1}, {1, 0, 0}};
  const Paragraph* para = ParagraphAt(doc, p);
  ASSERT_NE(para, nullptr);
  EXPECT_EQ(para->PlainText(), "deep");

  p.cells = {{1, 0, 2}};  // no such column
  EXPECT_EQ(ParagraphAt(doc, p), nullptr);
  p.cells = {{0, 0, 0}};  // block 0 is a paragraph, not a table
  // A step that names a paragraph block yields null rather than being read as a table.
  EXPECT_EQ(StoryAt(doc, p), nullptr);
}

}  // namespace
}  // namespace tav
