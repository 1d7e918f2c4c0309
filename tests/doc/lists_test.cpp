/*
 * Checks list numbering: how one number is rendered in each format, how labels are built from
 * level templates with "%k" placeholders, and how ListLabels walks a story keeping counters per
 * list definition. Overrides choose the definition and may restart it. The law document sets up
 * two definitions plus the bullet list, and overrides that exercise sharing, restarting and a
 * missing definition.
 */
#include "doc/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"

namespace tav {
namespace {

TEST(ListNumberTest, FormatsAsWordDoes) {
  struct Case {
    int number;
    NumberFormat format;
    const char* text;
  };
  // Past Z the letter repeats once for each pass through the alphabet: 27 is "aa" and 54 is "BBB".
  // Roman zero falls back to decimal, ordinal appends the ordinal sign, and bullet and none give
  // no number text.
  const Case cases[] = {
      {7, NumberFormat::kDecimal, "7"},          {1, NumberFormat::kLowerLetter, "a"},
      {26, NumberFormat::kUpperLetter, "Z"},     {27, NumberFormat::kLowerLetter, "aa"},
      {54, NumberFormat::kUpperLetter, "BBB"},   {4, NumberFormat::kLowerRoman, "iv"},
      {1994, NumberFormat::kUpperRoman, "MCMXCIV"}, {0, NumberFormat::kUpperRoman, "0"},
      {2, NumberFormat::kOrdinal, "2\u00BA"},    {3, NumberFormat::kBullet, ""},
      {3, NumberFormat::kNone, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatListNumber(c.number, c.format), c.text) << c.number;
}

// In the template, %k stands for the current number of level k of the same list, counted from 1.
// The value start is where the counter of this level begins.
ListLevel Level(NumberFormat f, std::string text, int start = 1) {
  ListLevel l;
  l.format = f;
  l.text = std::move(text);
  l.start = start;
  return l;
}

Paragraph Item(int list, int level, const char* text = "x") {
  Paragraph p;
  p.runs.push_back(Run::Text(text));
  p.list = list;
  p.list_level = level;
  return p;
}

// A law: "Art. 1º" articles, "I -" items under them, "a)" under those.
Document LawDocument() {
  Document doc;
  ListDefinition law;
  law.levels = {Level(NumberFormat::kDecimal, "Art. %1\u00BA"), Level(NumberFormat::kUpperRoman, "%2 -"),
                Level(NumberFormat::kLowerLetter, "%3)")};
  ListDefinition outline;
  outline.levels = {Level(NumberFormat::kDecimal, "%1."), Level(NumberFormat::kDecimal, "%1.%2."),
                    Level(NumberFormat::kDecimal, "(%3%%)", 5)};
  // Level 3 of the outline keeps counting through new level-1 items, which is why "(5%)" is
  // followed by "(6%)". The "%%" in its template prints a literal percent sign.
  outline.levels[2].restart = false;
  doc.lists = {law, outline, BulletList()};
  ListOverride restart;
  restart.definition = 0;
  // start_at lists first values by level, so this override begins level 0 at 10.
  restart.start_at = {10};
  // 1: the law; 2: the outline; 3: bullets; 4: the law again, from 10;
  // 5: an override of a missing definition.
  doc.list_overrides = {ListOverride{0, {}}, ListOverride{1, {}}, ListOverride{2, {}}, restart, ListOverride{9, {}}};
  return doc;
}

TEST(ListNumberingTest, LabelsFollowCountersLevelsAndOverrides) {
  Document doc = LawDocument();
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  t.rows[0].cells[0].content.blocks = {Item(1, 0)};
  t.rows[0].cells[1].content.blocks = {Item(1, 1)};
  // A paragraph's list number indexes list_overrides counting from 1, and 0 means no list. Items
  // naming override 5 (missing definition 9), 99 or -1 get empty labels, while level 50 of the law
  // is labelled like its deepest level.
  doc.body.blocks = {
      Item(1, 0), Item(1, 1), Item(1, 2), Item(1, 2), Item(1, 1),
      Item(2, 0),  // another list between items does not disturb theirs
      Item(1, 2), Item(1, 0), Item(1, 2),
      Item(0, 0),  // a plain paragraph
      Block(t),    // cells count in the text's order
      Item(2, 0), Item(2, 1), Item(2, 2), Item(2, 0), Item(2, 1), Item(2, 2),
      Item(3, 0), Item(3, 1), Item(3, 0),
      Item(4, 0), Item(1, 0),  // a start override restarts the list shared by both
      Item(5, 0), Item(99, 0), Item(-1, 0), Item(1, 50),
  };
  // A lower level restarts whenever a higher level of the same list advances: "a)" comes back
  // after "II -" and again after "Art. 2º". The two table cells continue the law as "Art. 3º" and
  // "I -".
  const std::vector<std::string> expected = {
      "Art. 1\u00BA", "I -", "a)", "b)", "II -",
      "1.",
      "a)", "Art. 2\u00BA", "a)",
      "",
      "Art. 3\u00BA", "I -",
      "2.", "2.1.", "(5%)", "3.", "3.1.", "(6%)",
      "\u2022", "o", "\u2022",
      "Art. 10\u00BA", "Art. 11\u00BA",
      "", "", "", "a)",
  };
  EXPECT_EQ(ListLabels(doc, doc.body), expected);
}

TEST(ListNumberingTest, SymbolFontBulletsShowWhatTheyDraw) {
  ListLevel l = Level(NumberFormat::kBullet, "\uF0B7");
  // Bullet templates written as Symbol-font private-use characters come out as the Unicode glyph
  // they draw. A legal level prints every level in decimal, whatever the formats of those levels.
  EXPECT_EQ(ListLabelText(l, {1}, {NumberFormat::kBullet}), "\u2022");
  l.text = "\uF0A7";
  EXPECT_EQ(ListLabelText(l, {1}, {NumberFormat::kBullet}), "\u25AA");
  l = Level(NumberFormat::kLowerRoman, "%1.%2");
  l.legal = true;
  EXPECT_EQ(ListLabelText(l, {3, 4}, {NumberFormat::kUpperRoman, NumberFormat::kLowerRoman}), "3.4");
}

}  // namespace
}  // namespace tav
