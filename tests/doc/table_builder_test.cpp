#include "doc/table_builder.h"

#include <gtest/gtest.h>

#include "doc/edit.h"

namespace tav {
namespace {

std::vector<std::string> Lines(const Cell& cell) {
  std::vector<std::string> out;
  for (const Block& b : cell.content.blocks) out.push_back(b.paragraph().PlainText());
  return out;
}

TEST(TableBuilderTest, PlainGridCellsStartEmptyTopAlignedWithTheirWidths) {
  Table t = MakeTable(2, {40, 120, 40});
  EXPECT_EQ(t.width, PreferredWidth::Percent(100));
  EXPECT_FALSE(t.border.visible());
  EXPECT_FALSE(t.cell_border.visible());
  EXPECT_EQ(t.cell_padding_h, 1);
  EXPECT_EQ(t.cell_padding_v, 0);
  EXPECT_EQ(t.cell_spacing_h, 1);
  EXPECT_EQ(t.cell_spacing_v, 0);
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.column_count(), 3u);
  EXPECT_EQ(t.rows[1].cells[1].width, PreferredWidth::Pixels(120));
  for (const Row& r : t.rows) {
    for (const Cell& c : r.cells) {
      EXPECT_TRUE(c.content.empty());
      EXPECT_EQ(c.valign, VerticalAlignment::kTop);
    }
  }
  // Text goes in as the first line; a cell never written gets one empty line.
  AddCellText(t, 0, 0, "Item\nCódigo", 4, kParaCentered);
  Finish(t);
  EXPECT_EQ(Lines(t.rows[0].cells[0]), (std::vector<std::string>{"Item", "Código"}));
  EXPECT_EQ(t.rows[0].cells[0].content.blocks[1].paragraph().style, kParaCentered);
  EXPECT_EQ(t.rows[0].cells[0].content.blocks[1].paragraph().runs[0].style, 4);
  EXPECT_EQ(Lines(t.rows[1].cells[2]), (std::vector<std::string>{""}));

  Table ruled = MakeTable(1, {10}, TableGrid::kRuled);
  EXPECT_EQ(ruled.cell_border, (Border{BorderStyle::kSingle, 1, Color::Grey()}));
  EXPECT_FALSE(ruled.border.visible());
  Table black = MakeTable(1, {10}, TableGrid::kBlackRules);
  EXPECT_EQ(black.cell_border, (Border{BorderStyle::kSingle, 1, Color::Black()}));
}

TEST(TableBuilderTest, CellTextLineBreaks) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"1\n00042", {"1", "00042"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n", {"a", ""}},
      {"a\n\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    Cell cell;
    cell.content.blocks.clear();
    AddCellText(cell, c.text, 0);
    EXPECT_EQ(Lines(cell), c.lines) << c.text;
  }
}

TEST(TableBuilderTest, IncluirLinhaClearsOnlyTheFirstColumns) {
  Table t = MakeTable(1, {10, 20, 30, 40, 50, 60});
  IncluirLinha(t, 3, true);
  IncluirLinha(t, 3, false);
  ASSERT_EQ(t.rows.size(), 3u);
  const Row& cleared = t.rows[1];
  ASSERT_EQ(cleared.cells.size(), 6u);
  for (size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(cleared.cells[c].content.empty(), c < 3) << c;
    EXPECT_EQ(cleared.cells[c].width, PreferredWidth::Pixels(10.0 * (c + 1)));
  }
  // Without clearing, text lands on the second line.
  AddCellText(t, 2, 0, "x", 0);
  EXPECT_EQ(Lines(t.rows[2].cells[0]), (std::vector<std::string>{"", "x"}));
}

TEST(TableBuilderTest, StandardLayoutShrinksTheTagStyleEverywhere) {
  Document doc;
  TextStyle big;
  big.size_pt = 12;
  const int tag = doc.styles.FindOrAddTextStyle(big);
  ApplyStandardLayoutSize(doc.styles, tag, false);
  EXPECT_EQ(doc.styles.text_styles[tag].size_pt, 12);
  ApplyStandardLayoutSize(doc.styles, tag, true);
  EXPECT_EQ(doc.styles.text_styles[tag].size_pt, 7);
  EXPECT_EQ(doc.styles.text_styles[0].size_pt, 10);
  ApplyStandardLayoutSize(doc.styles, 99, true);  // no such style: nothing happens
}

TEST(TableBuilderTest, WidthsAreSharedInProportion) {
  EXPECT_EQ(ShareWidths({50, 100, 50}, 400), (std::vector<double>{100, 200, 100}));
  EXPECT_EQ(ShareWidths({100, 0}, 300), (std::vector<double>{150, 150}));
  EXPECT_TRUE(ShareWidths({}, 100).empty());
}

TEST(TableBuilderTest, EverySecondDataRowIsShaded) {
  RowShading shading;
  std::vector<bool> got;
  for (int i = 0; i < 5; ++i) got.push_back(shading.NextDataRow());
  EXPECT_EQ(got, (std::vector<bool>{false, true, false, true, false}));
}

std::string Plan(const std::vector<GroupedRow>& rows) {
  std::string out;
  for (const GroupedRow& r : rows) {
    if (!out.empty()) out += ' ';
    switch (r.kind) {
      case GroupedRowKind::kHeading: out += "H" + std::to_string(r.record); break;
      case GroupedRowKind::kData: out += "D" + std::to_string(r.record); break;
      case GroupedRowKind::kTotal: out += "T" + std::to_string(static_cast<int>(r.total)); break;
    }
  }
  return out;
}

TEST(TableBuilderTest, GroupedRowPlans) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::vector<double> values;
    bool totals;
    const char* plan;
  } cases[] = {
      {"no_records", {}, {}, true, ""},
      {"one_record", {"A"}, {4}, false, "H0 D0"},
      {"two_groups", {"A", "A", "B"}, {1, 2, 5}, true, "H0 D0 D1 T3 H2 D2 T5"},
      {"keys_compared_trimmed", {" A", "A  ", "B"}, {0, 0, 0}, false, "H0 D0 D1 H2 D2"},
      {"empty_first_key_has_no_heading", {"", "A"}, {0, 0}, false, "D0 H1 D1"},
      // The initial group's total takes a row too: no row of the last group
      // is lost for it.
      {"empty_first_key_with_totals", {"", "A"}, {5, 3}, true, "D0 T5 H1 D1 T3"},
      {"group_without_positive_total", {"A", "B"}, {0, 2}, true, "H0 D0 H1 D1 T2"},
      {"key_coming_back_opens_again", {"A", "B", "A"}, {0, 0, 0}, false, "H0 D0 H1 D1 H2 D2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Plan(PlanGroupedRows(c.keys, c.values, c.totals)), c.plan) << c.name;
  }
}

TEST(TableBuilderTest, BuiltTableGoesInAtTheCaret) {
  Document doc;
  doc.body.blocks[0].paragraph().runs.push_back(Run::Text("antes"));
  DocCursor editor(doc);
  Position end = editor.caret();
  end.offset = 5;
  editor.SetCaret(end);
  Table t = MakeTable(2, {10, 30});
  AddCellText(t, 0, 0, "Item", 0, kParaCentered);
  ShadeRow(t, 0);
  editor.InsertTable(t);  // the cells never written get their empty line here
  ASSERT_EQ(doc.body.blocks.size(), 3u);
  const Table& in = doc.body.blocks[1].table();
  EXPECT_EQ(in.rows[0].cells[1].background, Color::Grey());
  EXPECT_FALSE(in.rows[1].cells[0].background.has_value());
  EXPECT_EQ(in.rows[1].cells[1].content.blocks.size(), 1u);
}

// ---------------------------------------------------------------- column fitting

TEST(TableBuilderTest, TextWidthsHaveHelveticaMetrics) {
  const struct {
    const char* texto;
    double size_pt;
    bool bold;
    bool all_caps;
    double pontos;
  } casos[] = {
      // C722 l222 a556 s500 s500 i222 f278 i222 c500 a556 d556 o556 = 5390/1000 em.
      {"Classificado", 7, false, false, 37.73},
      // Bold: C722 l278 a556 s556 s556 i278 f333 i278 c556 a556 d611 o611.
      {"Classificado", 7, true, false, 41.237},
      // Latin-1 letters have their own widths: ç500 ã556 (bold ç556 ã556).
      {"ção", 10, false, false, 16.12},
      {"ÇÃO", 10, false, false, 21.67},
      {"ção", 10, false, true, 21.67},
      // Digits, separators and the blank: 9 x 556 + 3 x 278 (".", ".", ",").
      {"1.234.567,89", 10, false, false, 58.38},
      {"a b", 10, false, false, 13.9},
      // Beyond Latin-1 a character counts as a digit; bad UTF-8 too.
      {"\u20ac", 10, false, false, 5.56},
      {"\xff", 10, false, false, 5.56},
      {"", 10, false, false, 0},
  };
  for (const auto& c : casos) {
    EXPECT_NEAR(TextWidthPt(c.texto, c.size_pt, c.bold, c.all_caps), c.pontos, 1e-9) << c.texto;
  }
}

// A table of one row whose cells hold `textos` in text style `style`, with
// preferred widths `widths`.
Table OneRow(const std::vector<double>& widths, const std::vector<std::string>& textos, int style = 0) {
  Table t = MakeTable(1, widths);
  for (size_t c = 0; c < textos.size(); ++c) AddCellText(t, 0, c, textos[c], style);
  return t;
}

std::vector<double> RowWidths(const Table& t, size_t row = 0) {
  std::vector<double> out;
  for (const Cell& c : t.rows.at(row).cells) out.push_back(c.width.value);
  return out;
}

double Sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

TEST(TableBuilderTest, ColumnsWidenToTheirWidestWordFromTheWrappingColumns) {
  StyleSheet styles;  // style 0: Arial 10 points
  // Laid out in 400 px the preferred widths are pixels as they are. Column
  // 0's status word does not fit; column 1 wraps anyway; column 2's date
  // fits and keeps its width.
  const std::string descricao = "uma descrição comprida que quebra de qualquer modo em várias linhas da coluna";
  Table t = OneRow({40, 280, 80}, {"Classificado", descricao, "01/02/2026"});
  const std::vector<ColumnNeed> needs = MeasureColumns(t, styles);
  ASSERT_EQ(needs.size(), 3u);
  // Padding 1 + 1, spacing 1, no rules, one pixel of slack.
  EXPECT_NEAR(needs[0].word, TextWidthPt("Classificado", 10) * 96 / 72 + 4, 1e-9);
  EXPECT_NEAR(needs[1].line, TextWidthPt(descricao, 10) * 96 / 72 + 4, 1e-9);
  EXPECT_NEAR(needs[1].word, TextWidthPt("descrição", 10) * 96 / 72 + 4, 1e-9);

  FitColumnsToWords(t, styles, 400);
  const std::vector<double> w = RowWidths(t);
  EXPECT_NEAR(w[0], needs[0].word, 1e-9);
  EXPECT_NEAR(w[1], 280 - (needs[0].word - 40), 1e-9);
  EXPECT_EQ(w[2], 80);
  EXPECT_NEAR(Sum(w), 400, 1e-9);

  // The preferred widths are proportions: in 800 px nothing needs to change.
  Table wide = OneRow({40, 280, 80}, {"Classificado", descricao, "01/02/2026"});
  const Table before = wide;
  FitColumnsToWords(wide, styles, 800);
  EXPECT_EQ(wide, before);
}

TEST(TableBuilderTest, FittingTakesFromSpareRoomThenShares) {
  StyleSheet styles;
  const double sim = TextWidthPt("Classificado", 10) * 96 / 72 + 4;
  const struct {
    const char* name;
    std::vector<double> widths;
    std::vector<std::string> textos;
    double total;
    // Expected laid-out widths; empty: check only that every word fits.
    std::vector<double> expected;
  } cases[] = {
      // No column wraps: the spare room of the others goes, down to their
      // widest lines, in proportion to it.
      {"spare_room", {40, 180, 180}, {"Classificado", "Sim", "Sim"}, 400,
       {sim, 180 - (sim - 40) / 2, 180 - (sim - 40) / 2}},
      // Not every word fits side by side: each column gets its share of
      // what all need.
      {"too_narrow", {10, 10}, {"Classificado", "Classificado"}, 60, {30, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = OneRow(c.widths, c.textos);
    FitColumnsToWords(t, styles, c.total);
    const std::vector<double> got = ShareWidths(RowWidths(t), c.total);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6) << i;
    EXPECT_NEAR(Sum(RowWidths(t)), Sum(c.widths), 1e-6);
  }

  // Cells not sized in pixels are laid out another way: left alone.
  Table auto_width = OneRow({40, 300}, {"Classificado", "x"});
  auto_width.rows[0].cells[1].width = PreferredWidth::Auto();
  const Table before = auto_width;
  FitColumnsToWords(auto_width, styles, 100);
  EXPECT_EQ(auto_width, before);
}

TEST(TableBuilderTest, LineTablesOfOneLayoutGetTheSameWidths) {
  StyleSheet styles;
  std::vector<Table> lines;
  lines.push_back(OneRow({40, 320, 40}, {"Item", "Descrição", "Situação"}));
  lines.push_back(OneRow({40, 320, 40}, {"1", "ARROZ", "Classificado"}));
  lines.push_back(OneRow({400}, {"Lote 1 - LOTE UM"}));
  lines.push_back(OneRow({40, 320, 40}, {"Código", "BETA", "S"}));
  FitColumnsToWords(lines, styles, 400);
  EXPECT_EQ(RowWidths(lines[0]), RowWidths(lines[1]));
  EXPECT_EQ(RowWidths(lines[0]), RowWidths(lines[3]));
  EXPECT_EQ(RowWidths(lines[2]), std::vector<double>{400});
  const std::vector<double> w = RowWidths(lines[0]);
  EXPECT_GE(w[0], TextWidthPt("Código", 10) * 96 / 72 + 4);
  EXPECT_GE(w[2], TextWidthPt("Classificado", 10) * 96 / 72 + 4);
  EXPECT_NEAR(Sum(w), 400, 1e-9);
}

}  // namespace
}  // namespace tav
