/*
 * Checks how the document walk splits text into words and where it reports them. It covers which
 * characters join or end a word, words spanning runs of different styles, and paragraphs inside
 * table cells located by a cell path. It also covers a resumable walk that a check dialog steps
 * through while the text changes. ForEachWord calls back for each word and goes on while the
 * callback returns true. MisspelledWords collects the words a check callback rejects, and
 * SpellingWalk hands them out one at a time.
 */
#include "spelling/word_walk.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Keeps only the word texts; returning true lets the walk continue to the end.
std::vector<std::string> Words(const Document& doc) {
  std::vector<std::string> out;
  ForEachWord(doc, [&](const WordRange& w) {
    out.push_back(w.word);
    return true;
  });
  return out;
}

// A default Document's body already holds one paragraph block, which this fills.
Document OneParagraph(std::vector<Run> runs) {
  Document doc;
  doc.body.blocks[0].paragraph().runs = std::move(runs);
  return doc;
}

TEST(WordWalk, WordRules) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"Art. 1º Fica instituído o guarda-chuva", {"Art", "Fica", "instituído", "o", "guarda-chuva"}},
      {"copo d'água e d’água", {"copo", "d'água", "e", "d’água"}},
      {"disse-lhe -traço- 'aspas' fim-", {"disse-lhe", "traço", "aspas", "fim"}},
      {"R$ 1.500,00 (mil e quinhentos reais)", {"R", "mil", "e", "quinhentos", "reais"}},
      {"2ª via, nº 12/2018, art5 e 3x", {"via", "nº", "e"}},
      {"AÇÃO ÔNIBUS çã", {"AÇÃO", "ÔNIBUS", "çã"}},
      {"—«Sim»… \t não!", {"Sim", "não"}},
      {"", {}},
  };
  // Per the cases: hyphens and apostrophes, straight or curly, join letters inside a word but are
  // dropped at its edges; a period ends a word; tokens holding digits are skipped whole, while
  // "nº" counts; dashes, guillemets, ellipsis and tabs separate words.
  for (const auto& c : cases) {
    EXPECT_EQ(Words(OneParagraph({Run::Text(c.text)})), c.words) << c.text;
  }
}

TEST(WordWalk, WordOverStyledRunsAndBreaks) {
  // "lici" + bold "tação" is one word; a line break ends one.
  Document doc = OneParagraph({Run::Text("a lici"), Run::Text("tação", 1), Run::LineBreak(), Run::Text("fim")});
  const auto text = [&] {
    std::vector<WordRange> out;
    ForEachWord(doc, [&](const WordRange& w) {
      out.push_back(w);
      return true;
    });
    return out;
  }();
  // "a", the joined word and "fim".
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[1].word, "licitação");
  EXPECT_EQ(text[1].range.start.run, 0u);
  // The range's start is two bytes into run 0 and its end is the byte length of "tação" in run 1,
  // so each end of a range names a run and a byte offset.
  EXPECT_EQ(text[1].range.start.offset, 2u);
  EXPECT_EQ(text[1].range.end.run, 1u);
  EXPECT_EQ(text[1].range.end.offset, std::string("tação").size());
  EXPECT_EQ(text[2].word, "fim");
  // Run 2 is the line break, so "fim" starts at run 3.
  EXPECT_EQ(text[2].range.start.run, 3u);
  EXPECT_EQ(text[2].range.start.offset, 0u);
}

TEST(WordWalk, TablesAreWalkedCellByCellWithTheirPaths) {
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("antes")};
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  t.rows[0].cells[0].content.blocks[0].paragraph().runs = {Run::Text("errro")};
  t.rows[0].cells[1].content.blocks[0].paragraph().runs = {Run::Text("certo")};
  doc.body.blocks.push_back(Block(t));
  Paragraph after;
  after.runs = {Run::Text("depois errro")};
  doc.body.blocks.push_back(after);

  const auto wrong = MisspelledWords(doc, [](std::string_view w) { return w != "errro"; });
  ASSERT_EQ(wrong.size(), 2u);
  // The cell path {1, 0, 0} leads through the table at body block 1 to row 0, cell 0, whose block
  // 0 holds the word.
  EXPECT_EQ(wrong[0].range.start.cells, (std::vector<CellStep>{{1, 0, 0}}));
  EXPECT_EQ(wrong[0].range.start.block, 0u);
  EXPECT_TRUE(wrong[1].range.start.cells.empty());
  // Outside tables the path is empty and the table counts as one block, so the last paragraph is
  // block 2; "errro" starts after the seven bytes of "depois ".
  EXPECT_EQ(wrong[1].range.start.block, 2u);
  EXPECT_EQ(wrong[1].range.start.offset, 7u);
  // Cells are walked in order, between the blocks around the table.
  EXPECT_EQ(Words(doc), (std::vector<std::string>{"antes", "errro", "certo", "depois", "errro"}));
}

TEST(WordWalk, CheckDialogWalksFromTheStartAndResumesAfterAReplacement) {
  Document doc = OneParagraph({Run::Text("um errro e outro errro")});
  const WordCheck check = [](std::string_view w) { return w != "errro"; };
  // The walk keeps its own position; each Next returns the next rejected word after it, or nothing
  // at the end.
  SpellingWalk walk(doc, check);
  auto first = walk.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->range.start.offset, 3u);
  // The dialog replaces the word: the text grows by one byte.
  doc.body.blocks[0].paragraph().runs[0].text = "um erro e outro errro";
  Position resume = first->range.start;
  // Resume past the four bytes of "erro": 3 + 4 = 7. The second "errro" now begins at byte 16, one
  // byte earlier than before.
  resume.offset += 4;
  walk.ResumeAt(resume);
  auto second = walk.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->range.start.offset, 16u);
  // No third word, so the walk reports its end.
  EXPECT_FALSE(walk.Next());
}

}  // namespace
}  // namespace tav
